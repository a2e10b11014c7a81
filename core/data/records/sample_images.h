#pragma once
// The names of the sample image files: every image the system keeps on disk (a work's
// target, candidate and history images, database entries and steps, primary data,
// measured-data records, reference and view images) has the one path this routine gives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

// SampleImageSource.
inline constexpr int kImageSourceWork = 0;
inline constexpr int kImageSourceDatabase = 1;
inline constexpr int kImageSourcePrimary = 2;
inline constexpr int kImageSourceMeasureList = 3;
inline constexpr int kImageSourceBlank = 4;
inline constexpr int kImageSourceDefault = 5;
inline constexpr int kImageSourceSide = 6;
inline constexpr int kImageSourceDatabaseView = 7;
inline constexpr int kImageSourceMeasureFile = 8;

// Paths are never cut; one longer than this names no file.
inline constexpr std::size_t kMaxSampleImagePath = 4095;

// The path of the image (source, part, number, sub-number, variant, view kind), or an
// empty text when the combination names no file. The database forms lie in the image
// folder of the set that DBSetSelector names (0 general, 1 private, 2 user; any other
// value names no folder). View kinds 1..9 add the suffixes "_M",
// "_S15", "_S45", "_S75", "_C2", "_C3", "_LAB", "_15D", "_45D"; 7 gives ".lab" and 8 and
// 9 give ".dat" in place of ".bmp". Creates and checks no file.
std::string BuildSampleImagePath(int source, int part, int number, int sub_number, int variant, int view);

// The view kinds of a sample's pictures under a MeasureType, in picture order; -1 past the last
// (1: "_M"; 2: the plain picture; 3: "_M" and the three sparkle views; 4: the plain picture and
// the three sparkle views; 5, 7: plain, "_C2"; 6, 8: plain, "_C2", "_C3"; others none).
std::array<int, 4> SampleImageViews(int measure_type);

// The image viewer's selection: image source (0 target, 1 trial, 2 substrate, 3 metallic
// or other primary data, 4 the same over black, 5 database view, 7 comparison side), a
// flag, the colorant kind (for 5 and 7 the part), the image number and the colorant number.
// Written by the dialogs that open the viewer, on the user-interface thread.
struct ImageViewerArgsRecord {
  std::int32_t source;
  std::int32_t flag;
  std::int32_t colorant_kind;
  std::int32_t image_number;
  std::int32_t colorant_number;
};
extern ImageViewerArgsRecord ImageViewerArgs;
// The caption of the image views, as the image dialogs last set it; the parameter editor's
// capture panel prints it over the analysed image.
extern char ImageCaptionText[256];

// The image the viewer is set to show, for the current work, trial and output; a
// selection that names no image leaves `path` as it was.
void CurrentSampleImagePath(int unused, int view, std::string& path);

// Accepted and without effect.
void TouchSampleImage(int a, int b, int c, int d);

}  // namespace core
