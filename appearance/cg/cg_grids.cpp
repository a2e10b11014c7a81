/*
 * Samples a colour model over incidence angle, viewing angle and viewing azimuth and stores the
 * cells behind a header described as data. The grid writers pick a CgGridFormat and a model and
 * hand both to WriteCgGrid, which completes the image in memory before the output file is opened.
 * WriteGbrdfFile goes on to paint noisy patches into six bitmaps and a table of the same noise,
 * while WriteNbrdfLFile computes its rows from the texture values without a model. The five-angle
 * models are sampled at incidence azimuth 0, the others at kPi.
 */
#include "appearance/cg/cg_grids.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "appearance/cg/cg_file.h"
#include "appearance/five_angle_tables.h"
#include "core/data/texture_values.h"
#include "platform/crt/crt.h"
#include "platform/gfx/bmp_codec.h"

namespace appearance {

namespace {

// As a float this lies just below pi, so cos(kPi / 2) is a tiny positive number and the last
// viewing angle does not turn a channel's sign.
constexpr float kPi = 3.1415926f;

// Four groups of count, first and last value in degrees, 12 bytes each, which puts the cells at
// offset 48.
constexpr CgField kGbrdfHeader[] = {
    I32(0, 91), F32(4, 0.0f),  F32(8, 90.0f), I32(12, 91), F32(16, 0.0f), F32(20, 90.0f),
    I32(24, 1), F32(28, 0.0f), F32(32, 0.0f), I32(36, 91), F32(40, 0.0f), F32(44, 180.0f),
};
// DDS: caps, height, width, pixel format and depth; RGB with alpha; a volume texture.
constexpr CgField kNbrdfHeader[] = {
    Tag(0, "DDS "),      I32(4, 124),          I32(8, 0x00801007),   I32(12, 64),          I32(16, 64),
    I32(24, 64),         I32(76, 32),          I32(80, 0x41),        I32(88, 32),          I32(92, 0x00FF0000),
    I32(96, 0x0000FF00), I32(100, 0x000000FF), I32(104, 0xFF000000), I32(108, 0x00001002), I32(112, 0x00200000),
};
// The same four axis groups as in .gbrdf, moved up by a leading integer: 4 + 4 x 12 = 52, the
// cells offset.
constexpr CgField kPbrdfHeader[] = {
    I32(0, 3),  I32(4, 64),    F32(8, 0.0f),  F32(12, 90.0f), I32(16, 64),   F32(20, 0.0f),   F32(24, 90.0f),
    I32(28, 1), F32(32, 0.0f), F32(36, 0.0f), I32(40, 64),    F32(44, 0.0f), F32(48, 180.0f),
};
// Here the axis counts are numbers of steps: 61 samples each.
constexpr CgField kRbrdfHeader[] = {
    Text(0, "KVRRTT20130717"),
    Text(64, "Corvane for RTT format Color ERDF"),
    I32(128, 3),
    I32(132, 60),
    F32(136, 0.0f),
    F32(140, 90.0f),
    I32(144, 60),
    F32(148, 0.0f),
    F32(152, 90.0f),
    I32(156, 1),
    F32(160, 0.0f),
    F32(164, 0.0f),
    I32(168, 60),
    F32(172, 0.0f),
    F32(176, 180.0f),
};

// Bytes per cell. It has to match what the switch in FillCgGrid writes, because the output pointer
// advances by this amount; a new CgCell needs a case in both.
std::size_t CellSize(CgCell cell) {
  switch (cell) {
    case CgCell::kCosineFloat:
      return 12;
    case CgCell::kBgra8:
      return 4;
    case CgCell::kUint16:
      return 6;
  }
  return 0;
}

// Truncates, does not round: 0.5 gives 127.5 and so 127, while 1.2 gives 306 and is cut to 255.
std::uint8_t Byte255(float v) {
  const double b = std::trunc(255.0 * v);
  return static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0));
}

std::uint16_t Word255(float v) {
  // Written as a negated comparison so that a NaN also gives 0 and never reaches the integer cast.
  // 1.0 maps to 255, not to 65535, so saturation starts at v = 257.
  if (!(v > 0.0f)) return 0;
  return static_cast<std::uint16_t>(std::min(std::trunc(static_cast<double>(v) * 255.0), 65535.0));
}

// A negative channel becomes 0; times cos(viewing angle), times 255; no upper limit.
float CosineChannel(float v, float viewing) {
  const float c = v * std::cos(viewing) * 255.0f;
  return c < 0.0f ? 0.0f : c;
}

}  // namespace

// The file size has to cover cells_offset + samples cubed x cell size, here 48 + 753571 x 12 =
// 9042900.
const CgGridFormat kGbrdfFormat{".gbrdf", 9042900, 48, 91, CgCell::kCosineFloat, false, kGbrdfHeader};
const CgGridFormat kNbrdfFormat{".nbrdf", 1048704, 128, 64, CgCell::kBgra8, false, kNbrdfHeader};
const CgGridFormat kPbrdfFormat{".pbrdf", 1572916, 52, 64, CgCell::kUint16, false, kPbrdfHeader};
// The cells end at 180 + 226981 x 6 = 1362066, so the last two bytes of the image stay zero.
const CgGridFormat kRbrdfFormat{".rbrdf", 1362068, 180, 61, CgCell::kUint16, false, kRbrdfHeader};

// The image must hold at least format.file_size bytes, as nothing here checks bounds. The azimuth
// c runs fastest and the incidence a slowest, so a cell has index (a x n + b) x n + c. In .nbrdf,
// a = 1, b = 2, c = 3 is cell 4227, at byte 128 + 4 x 4227 = 17036.
void FillCgGrid(const CgGridFormat& format, const CgColourModel& model, float incidence_azimuth, CgImage& image) {
  image.Clear();
  image.Fill(format.header);
  const int n = format.samples;
  const std::size_t cell = CellSize(format.cell);
  std::uint8_t* out = image.data() + format.cells_offset;
  for (int a = 0; a < n; ++a) {
    // Dividing by n - 1 puts samples on both ends of the range: 91 samples step by 1 degree, 64
    // samples by 90/63 degrees.
    const float ti = static_cast<float>(a) / static_cast<float>(n - 1) * (kPi / 2.0f);
    for (int b = 0; b < n; ++b) {
      const float to = static_cast<float>(b) / static_cast<float>(n - 1) * (kPi / 2.0f);
      for (int c = 0; c < n; ++c, out += cell) {
        const float po = static_cast<float>(c) / static_cast<float>(n - 1) * kPi;
        // Zeroed for each cell, so a value the model does not write comes out as 0 and not as the
        // previous cell's colour.
        float v[4] = {};
        model.Colour(ti, incidence_azimuth, to, po, v);
        switch (format.cell) {
          case CgCell::kCosineFloat: {
            const float rgb[3] = {CosineChannel(v[0], to), CosineChannel(v[1], to), CosineChannel(v[2], to)};
            std::memcpy(out, rgb, 12);
            break;
          }
          case CgCell::kBgra8:
            // Blue comes first because the DDS masks in the header put red in 0x00FF0000 of a
            // little-endian word.
            out[0] = Byte255(v[2]);
            out[1] = Byte255(v[1]);
            out[2] = Byte255(v[0]);
            out[3] = format.alpha_from_validity ? Byte255(v[3]) : 0;
            break;
          case CgCell::kUint16: {
            const std::uint16_t rgb[3] = {Word255(v[0]), Word255(v[1]), Word255(v[2])};
            std::memcpy(out, rgb, 6);
            break;
          }
        }
      }
    }
  }
}

bool WriteCgGrid(const CgGridFormat& format, const CgColourModel& model, float incidence_azimuth,
                 std::string_view name) {
  CgImage image(format.file_size);
  FillCgGrid(format, model, incidence_azimuth, image);
  return WriteCgFileImage(BrdfFilePath(name, format.extension), image.bytes());
}

// The entries after index 27 are zero by initialisation. The counts add up to 463 and peak at
// index 9, that is, at a factor of about 0.9.
const int PixelFactorHistogram[51] = {0,  0, 0, 1, 3, 5, 10, 30, 95, 99, 95, 35, 25, 18,
                                      13, 9, 6, 4, 3, 2, 2,  2,  1,  1,  1,  1,  1,  1};

namespace {

constexpr int kBitmapWidth = 704, kBitmapHeight = 256;
// 24 header bytes plus 6 images x 704 x 256 pixels x 3 floats: 24 + 12976128.
constexpr std::size_t kGtbrdfSize = 12976152;

// The template the bitmaps are painted over; a missing or too small one gives a black
// image of the painted size.
platform::gfx::DecodedBitmap LoadBitmapTemplate(const std::string& path, int width, int height) {
  // The size test protects the pixel writes of the caller, which cover width x height without
  // checking. A larger template is accepted and keeps its own width, so rows must be stepped by
  // bitmap.width and not by kBitmapWidth.
  if (auto bytes = platform::fs::ReadWholeFile(path)) {
    if (auto bitmap = platform::gfx::DecodeBmp(*bytes); bitmap && bitmap->width >= width && bitmap->height >= height)
      return *bitmap;
  }
  platform::gfx::DecodedBitmap blank;
  blank.width = width;
  blank.height = height;
  blank.bits_per_pixel = 24;
  blank.pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
  return blank;
}

void SaveBitmap(const platform::gfx::DecodedBitmap& bitmap, const std::string& path) {
  const auto file = platform::gfx::EncodeBmp24(bitmap.width, bitmap.height, [&](int y) {
    return bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width;
  });
  platform::fs::WriteFileAtomically(path, file);
}

float BandChannel(float v, float viewing) { return CosineChannel(v, viewing); }

}  // namespace

// The grid comes first, and its failure ends the export before any bitmap is painted. Each bitmap
// then belongs to one incidence angle, 0 to 75 degrees in steps of 15, and holds 11 patches of 64
// columns, one for each viewing angle.
void WriteGbrdfFile(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  const IncidenceCgModel model(sample.spectra, 1);
  if (!WriteCgGrid(kGbrdfFormat, model, kPi, name)) return;

  int total = 0;
  for (int h : PixelFactorHistogram) total += h;
  float cumulative[51];
  int running = 0;
  // Turns the counts into a running share that reaches 1.0 at index 27, so that a uniform number
  // can be looked up in it.
  for (int k = 0; k < 51; ++k) {
    running += PixelFactorHistogram[k];
    cumulative[k] = static_cast<float>(running) / static_cast<float>(total);
  }

  CgImage offsets(kGtbrdfSize);
  offsets.Fill({I32(0, 6), F32(4, 0.0f), F32(8, 75.0f), I32(12, 11), F32(16, -75.0f), F32(20, 75.0f)});
  const std::string template_path = BrdfFolder() + "GBRDFSTD.bmp";
  for (int r = 0; r < 6; ++r) {
    auto bitmap = LoadBitmapTemplate(template_path, kBitmapWidth, kBitmapHeight);
    const float ti = static_cast<float>(15 * r) * kPi / 180.0f;
    for (int s = 0; s <= 10; ++s) {
      // Viewing angles run from 75 down to -75 degrees; the sign picks the side, as the viewing
      // azimuth stays 0 in the call below.
      const float to = static_cast<float>(75 - 15 * s) * kPi / 180.0f;
      float v[4] = {};
      model.Colour(ti, kPi, to, 0.0f, v);
      const float k[3] = {BandChannel(v[0], to), BandChannel(v[1], to), BandChannel(v[2], to)};
      for (int m = 0; m < 64; ++m) {
        const int x = 64 * s + m;
        for (int y = 0; y < kBitmapHeight; ++y) {
          // One draw serves all three channels, so the noise changes a pixel's brightness and not
          // its hue, apart from the cut at 255.
          const float u = static_cast<float>(platform::crt::CrtRand()) / 32767.0f;
          // Finds the first bin whose cumulative share reaches u, stopping at 49. For u = 0.5 the
          // shares are 144/463 = 0.311 at bin 8 and 243/463 = 0.525 at bin 9, so bin 9 is taken
          // and the factor below is 0.9 + 0.05 = 0.95.
          int bin = 0;
          while (bin < 49 && cumulative[bin] < u) ++bin;
          const double factor = bin / 10.0 + 0.1 * u;
          float cell[3];
          std::uint32_t channel[3];
          for (int q = 0; q < 3; ++q) {
            // The table keeps the deviation from the patch colour, the bitmap the resulting value:
            // k = 100 with factor 0.95 stores -5 here and paints 95.
            cell[q] = static_cast<float>(k[q] * (factor - 1.0));
            channel[q] = static_cast<std::uint32_t>(std::min(std::trunc(k[q] * factor), 255.0));
          }
          // The table runs down the columns (256 * x + y) while the bitmap runs along its rows;
          // pixel x = 1, y = 0 of the first image lies at byte 24 + 12 x 256 = 3096.
          offsets.Put(24 + 12 * (180224 * static_cast<std::size_t>(r) + 256 * x + y), cell, 12);
          bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x] =
              0xFF000000u | channel[0] << 16 | channel[1] << 8 | channel[2];
        }
      }
    }
    SaveBitmap(bitmap, BrdfFolder() + std::string(name) + "_" + std::to_string(r + 1) + ".bmp");
  }
  if (WriteCgFileImage(BrdfFilePath(name, ".gtbrdf"), offsets.bytes())) ShowCgMessage("Output completed.");
}

void WriteNbrdfFiveAngle(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  // A copy, because the shared format keeps alpha at 0 for the other .nbrdf writers.
  CgGridFormat format = kNbrdfFormat;
  format.alpha_from_validity = true;
  WriteCgGrid(format, FiveAngleCgModel(sample.spectra, 0, 1), 0.0f, name);
}

void WriteNbrdfByIncidence(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  WriteCgGrid(kNbrdfFormat, IncidenceCgModel(sample.spectra, 3), kPi, name);
}

void WriteNbrdfGonio(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  WriteCgGrid(kNbrdfFormat, GonioCgModel(sample.spectra), kPi, name);
}

void WriteNbrdfGonioElevation(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  WriteCgGrid(kNbrdfFormat, GonioCgModel(sample.spectra, true), kPi, name);
}

void WritePbrdfFiveAngle(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  // From the spectra when there are any, else from the caller's XYZ; with neither the table
  // stays zero (a mode the builder does not know writes no entry).
  core::ColourTriple triples[5]{};
  // The first value of the first row decides whether a source counts as present, and spectra win
  // over colours.
  int mode = 99;
  if (sample.spectra[0][0] != 0.0) {
    mode = 0;
  } else if (sample.colours != nullptr && sample.colours[0][0] != 0.0) {
    mode = 1;
    // The five triples come from consecutive rows beginning here; a row outside 0..kCgRows - 1
    // leaves its triple at zero.
    const int first = FiveAngleColourFirstRow();
    for (int k = 0; k < 5; ++k)
      if (first + k >= 0 && first + k < kCgRows) triples[k] = sample.colours[first + k];
  }
  WriteCgGrid(kPbrdfFormat, FiveAngleCgModel(sample.spectra, mode, 1, triples), 0.0f, name);
}

void WritePbrdfByIncidence(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  WriteCgGrid(kPbrdfFormat, IncidenceCgModel(sample.spectra, 3), kPi, name);
}

void WritePbrdfGonio(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  WriteCgGrid(kPbrdfFormat, GonioCgModel(sample.spectra), kPi, name);
}

void WriteRbrdfFile(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  WriteCgGrid(kRbrdfFormat, FiveAngleCgModel(sample.spectra, 0, 1), 0.0f, name);
}

// Writes a 2048 x 32 float image row by row, 128 + 32 x 8192 = 262272 bytes in all. An early
// return after a failed write skips Commit, so the CgFile destructor removes the partial file.
void WriteNbrdfLFile(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  CgImage header(128);
  // DDS: caps, height, width, pitch and pixel format; one 32-bit float channel.
  header.Fill({Tag(0, "DDS "), I32(4, 124), I32(8, 0x0000100F), I32(12, 32), I32(16, 2048), I32(20, 8192), I32(24, 1),
               I32(28, 1), I32(76, 32), I32(80, 4), I32(84, 114), I32(88, 32), I32(92, 0x000000FF), I32(96, 0x0000FF00),
               I32(100, 0x00FF0000), I32(104, 0xFF000000), I32(108, 0x00001000)});
  CgFile file(kBrdfLMessages);
  if (!file.Open(BrdfFilePath(name, ".nbrdf_l")) || !file.WriteAt(0, header.bytes())) return;

  // Without texture data the zeros are raised to the 0.1 floor below, which gives m = 0.1 and r =
  // 0.5 at all three angles, then w = 0.25 and amplitude = 4.
  double t[10] = {};
  if (sample.texture != nullptr)
    for (int k = 0; k < 10; ++k) t[k] = sample.texture[k];
  double m[3], r[3];  // at 15, 45 and 75 degrees
  for (int k = 0; k < 3; ++k) {
    // The floor keeps si + sa away from zero for the division in r. The three angles lie three
    // entries apart in the texture values.
    const double si = std::max(t[core::kTextureSi15 + 3 * k], 0.1), sa = std::max(t[core::kTextureSa15 + 3 * k], 0.1);
    m[k] = std::sqrt(si * sa);
    r[k] = si / (si + sa);
  }
  const double w = m[0] == 0.0 ? 1.0 : std::min(0.25 * m[1], m[0]) / m[0];
  const double amplitude = (0.25 * m[0] + 0.1 * m[1] + 0.05 * m[2]) * 100.0;
  std::vector<float> row(2048);
  std::vector<double> g(2048);
  for (int i = 0; i < 32; ++i) {
    // Row angles go from 0 to 174.375 degrees in steps of 5.625.
    const double a = 180.0 * i / 32.0;
    const double e = std::exp(-a * a / (w * w));
    // Linear between the values at 15, 45 and 75 degrees and constant outside them: a = 22.5 gives
    // r[0] plus a quarter of the way to r[1].
    const double s = a < 15.0   ? r[0]
                     : a < 45.0 ? r[0] + (r[1] - r[0]) * (a - 15.0) / 30.0
                     : a < 75.0 ? r[1] + (r[2] - r[1]) * (a - 45.0) / 30.0
                                : r[2];
    const double sigma = 0.4 * s + 0.1;
    double sum = 0.0;
    for (int c = 0; c < 2048; ++c) {
      const double x = c / 2048.0;
      g[c] = std::exp(-x * x / (sigma * sigma));
      sum += g[c];
    }
    // Subtracting the mean makes a row average zero up to rounding, so it modulates brightness
    // without shifting it.
    const double mean = sum / 2048.0;
    for (int c = 0; c < 2048; ++c) row[c] = static_cast<float>((g[c] - mean) * amplitude * e);
    if (!file.WriteAt(128 + 8192 * static_cast<std::uint64_t>(i),
                      std::span(reinterpret_cast<const std::uint8_t*>(row.data()), 8192)))
      return;
  }
  file.Commit();
}

}  // namespace appearance
