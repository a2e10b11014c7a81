#pragma once
// The regular appearance grids over incidence angle, viewing angle and viewing azimuth, and
// their writers. Each file type is a row of a layout table; one loop fills them all.

#include <span>
#include <string_view>

#include "appearance/cg/cg_image.h"
#include "appearance/cg/cg_models.h"

namespace appearance {

enum class CgCell {
  kCosineFloat,  // float32 R, G, B of colour x cos(viewing angle) x 255, negatives 0, no upper limit
  kBgra8,        // bytes B, G, R, A of trunc(255 v) cut to 0..255; A from the validity or 0
  kUint16,       // uint16 R, G, B of trunc(255 v), negatives 0, saturated at 65535
};

struct CgGridFormat {
  const char* extension;
  std::size_t file_size;
  std::size_t cells_offset;
  int samples;  // on each of the three axes; index i is i / (samples - 1) of the axis range
  CgCell cell;
  bool alpha_from_validity;
  std::span<const CgField> header;
};

extern const CgGridFormat kGbrdfFormat;  // .gbrdf, 91 x 91 x 91
extern const CgGridFormat kNbrdfFormat;  // .nbrdf, 64 x 64 x 64 DDS volume
extern const CgGridFormat kPbrdfFormat;  // .pbrdf, 64 x 64 x 64
extern const CgGridFormat kRbrdfFormat;  // .rbrdf, 61 x 61 x 61 behind a tagged header

// Fills the image: incidence theta a and viewing theta b over 0..pi/2, viewing azimuth c over
// 0..pi, the incidence azimuth fixed.
void FillCgGrid(const CgGridFormat& format, const CgColourModel& model, float incidence_azimuth, CgImage& image);
// Fills and writes BrdfFolder()/name + extension; false after a failure (its message shown).
bool WriteCgGrid(const CgGridFormat& format, const CgColourModel& model, float incidence_azimuth,
                 std::string_view name);

// The writers of the grid files. An empty name writes nothing.
void WriteGbrdfFile(const CgSample& sample, std::string_view name);  // .gbrdf, bitmaps, .gtbrdf
void WriteNbrdfFiveAngle(const CgSample& sample, std::string_view name);
void WriteNbrdfByIncidence(const CgSample& sample, std::string_view name);
void WriteNbrdfGonio(const CgSample& sample, std::string_view name);
void WriteNbrdfGonioElevation(const CgSample& sample, std::string_view name);  // selected by no output type
void WriteNbrdfLFile(const CgSample& sample, std::string_view name);
void WritePbrdfFiveAngle(const CgSample& sample, std::string_view name);
void WritePbrdfByIncidence(const CgSample& sample, std::string_view name);
void WritePbrdfGonio(const CgSample& sample, std::string_view name);
void WriteRbrdfFile(const CgSample& sample, std::string_view name);

// The bitmaps' random brightness factors: the counts of factors 0.0, 0.1, ... 5.0.
extern const int PixelFactorHistogram[51];

}  // namespace appearance
