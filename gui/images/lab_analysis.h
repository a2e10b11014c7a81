#pragma once
// The CIELAB analysis of a measurement's Lab images (up to three images of 720 rows of 520
// pixels) for the topography and colour-analysis viewer: joint and per-image histograms,
// per-level and per-band counts, colour entropies of every image, level and 90-row window,
// level means and ranges. The tables (about 460 MB) are allocated at first use and cleared
// before every analysis, also one that fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/records/measurement_files.h"

namespace gui::images::topography {

inline constexpr int kLabImages = 3;
inline constexpr int kBands = 8;      // of 90 rows
inline constexpr int kWindows = 631;  // start rows 0..630 of 90-row windows
inline constexpr int kImagePixels = 374400;
inline constexpr int kWindowPixels = 46800;

// The L*a*b* planes are the Lab file's own, apart from those of the bitmap's colour analysis,
// which clears and refills its planes right after loading: the graphs show the Lab file's
// counts beside the Lab file's own pixel total, not another image's.
struct LabAnalysisTables {
  std::int32_t LabHistogramAB[151][151];
  std::int32_t LabHistogramLA[101][151];
  std::int32_t LabHistogramLB[101][151];
  std::int32_t LabVolumeHistogram[kLabImages][201][301][301];
  std::int32_t ImageLAHistogram[kLabImages][201][301];
  std::int32_t ColorAreaCount[kLabImages];
  std::int32_t LevelPixelCount[kLabImages][201];
  float ImageColourEntropy[kLabImages];
  std::int32_t ImageColourCount[kLabImages];
  float ImageLabMin[kLabImages][3];
  float ImageLabMax[kLabImages][3];
  std::int32_t BandLabHistogram[kLabImages][kBands][101][151][151];
  std::int32_t BandLAHistogram[kLabImages][kBands][101][151];
  std::int32_t BandLevelPixelCount[kLabImages][kBands][201];
  std::int32_t WindowColourCount[kLabImages][kWindows];
  float WindowColourEntropy[kLabImages][kWindows];
  float WindowMeanLab[kLabImages][kWindows][3];
  float LevelMeanAB[kLabImages][201][2];
  float LevelColourEntropy[kLabImages][201];
  std::int32_t LevelColourCount[kLabImages][201];
};

LabAnalysisTables& LabTables();
void ClearLabTables();

// The Lab file of a measurement bitmap: its last ".bmp", in any case, replaced by
// "_LAB.lab"; none for a path without one.
std::optional<std::string> LabImagePath(std::string_view bitmap_path);

// Analyses the first `image_count` (0..3) images of `images`; pixels with a component that
// is not finite are left out of every table.
void AnalyseLabImages(const core::MeasurementImage* images, int image_count, LabAnalysisTables& t);

// Reads the Lab file of `bitmap_path` into core::MeasurementImageTable and analyses
// `image_count` images of it. The tables are cleared first; false (nothing analysed) when the
// path names no Lab file or it cannot be read.
bool LoadLabAnalysis(std::string_view bitmap_path, int image_count);

// The entropies and cell counts of the first `image_count` images at the slider level's L
// cell, over the eight bands and the a-b cells 0..79; other entries are left as they are.
void SliceColourEntropy(const LabAnalysisTables& t, int image_count, int level, double (&entropy)[3], int (&count)[3]);

// The same over the whole L*a*b* volume (L cells 0..59, a-b cells 0..79, the eight bands
// summed) per image.
void LabColourEntropy(const LabAnalysisTables& t, int image_count, double (&entropy)[3], int (&count)[3]);
// Per image and band, at entry band x 3 + image, of each band's own cells (over its 46,800
// pixels): the whole volume, and the slider level's L cell.
void BandColourEntropy(const LabAnalysisTables& t, int image_count, double (&entropy)[kBands * 3],
                       int (&count)[kBands * 3]);
void BandSliceColourEntropy(const LabAnalysisTables& t, int image_count, int level, double (&entropy)[kBands * 3],
                            int (&count)[kBands * 3]);

}  // namespace gui::images::topography
