/*
 * Writes the .pibrdf grid and the OPTIS text file. The grid is assembled in memory at fixed
 * offsets and written in one go, on the calling thread. The OPTIS text has one writer,
 * WriteOptisText, which asks a callback for the 31 bands of a direction; the five-angle and
 * goniometric exports differ in that callback. The five-angle export takes its sample from the
 * shared transfer block and runs through the progress runner, while the goniometric one bypasses
 * both.
 */
#include "appearance/cg/texture_exports.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "appearance/cg/cg_file.h"
#include "appearance/cg/cg_image.h"
#include "appearance/five_angle_tables.h"
#include "core/colour/gonio_tables.h"
#include "core/data/texture_values.h"
#include "platform/text/text.h"

namespace appearance {

namespace {

constexpr float kPi = 3.1415926f;

double Gaussian(double x, double m, double s) {
  return 1.0 / std::sqrt(2.0 * 3.1415926 * s * s) * std::exp(-(x - m) * (x - m) / (2.0 * s * s));
}

// Stores n Gaussian values and divides them by their single-precision sum (when not 0).
void GaussianRow(CgImage& image, std::size_t offset, int n, const std::function<double(int)>& x, double m, double s) {
  std::vector<float> v(n);
  // The float sum has the precision of the stored values; summing in double could change the last
  // digits in the file.
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) {
    v[i] = static_cast<float>(Gaussian(x(i), m, s));
    sum += v[i];
  }
  // A row whose values all underflow to 0 stays 0 instead of turning into NaN.
  if (sum != 0.0f)
    for (float& f : v) f /= sum;
  image.PutFloats(offset, v.data(), n);
}

constexpr CgFileMessages kOptisMessages{"Can't Open Result !!", "Can't Open Result !!", "Can't Open Result !!"};

// Writes the OPTIS text of `value(a, b, c, band)`; the values below 0 count as 0.
int WriteOptisText(std::string_view name, const std::function<void(int a, int b, int c, float out[31])>& value,
                   const CgProgressSink& progress) {
  using platform::text::Format;
  progress(0);
  CgFile file(kOptisMessages);
  if (!file.Open(BrdfFilePath(name, ".brdf"))) return -1;
  std::string head = "OPTIS - brdf surface file v3.0\r\nScattering surface\r\n1\t0\r\n1\r\n7\t31\r\n";
  for (int a = 0; a < 6; ++a) head += Format("%d\t", 15 * a);
  head += "90\r\n";
  for (int k = 0; k < 30; ++k) head += Format("%d\t", 400 + 10 * k);
  head += "700\r\n";
  if (!file.Append(head)) return -1;
  progress(1);
  std::string azimuths = "\t";
  for (int c = 0; c < 72; ++c) azimuths += Format("%d\t", 5 * c);
  azimuths += "360\r\n";
  // The model yields all bands of one direction, but the file wants all directions of one band, so
  // one incidence is buffered here. At 37 * 73 * 31 floats, about 335 KB, it is kept off the
  // stack, and each thread has its own. Each incidence overwrites all of it before reading, so
  // nothing carries over.
  static thread_local float table[37][73][31];
  int block = 0;
  for (int a = 0; a < 7; ++a) {
    double sums[31] = {};
    for (int b = 0; b < 37; ++b)
      for (int c = 0; c < 73; ++c) {
        float* v = table[b][c];
        value(a, b, c, v);
        for (int k = 0; k < 31; ++k) {
          v[k] = std::max(v[k], 0.0f);
          sums[k] += v[k];
        }
      }
    for (int k = 0; k < 31; ++k) {
      // Each band block opens with the plain mean over its 37 * 73 = 2701 directions in percent,
      // without solid-angle weights. The values below it stay fractions: if all are 0.5, the mean
      // reads 50.0000 and the entries 0.5000.
      std::string text = Format("%8.4f\r\n", sums[k] / 2701.0 * 100.0) + "37\t73\r\n" + azimuths;
      for (int b = 0; b < 37; ++b) {
        text += Format("%4.1f\t", b * 2.5);
        for (int c = 0; c < 73; ++c) text += Format(c < 72 ? "%8.4f\t" : "%8.4f\r\n", table[b][c][k]);
      }
      if (!file.Append(text)) return -1;
      ++block;
      // Block 216 gives 995 and block 217 would give 1000; the cap holds it at 999 until the end
      // mark is written and the file committed.
      progress(std::min(static_cast<int>(static_cast<double>(block) / kOptisBlocks * 1000.0), 999));
    }
  }
  if (!file.Append("End of File\r\n") || !file.Commit()) return -1;
  progress(1000);
  return 1;
}

}  // namespace

void WritePibrdfFile(const float texture[10], std::string_view name) {
  if (name.empty()) return;
  float t[10] = {};
  // A null texture leaves zeros, which LogOf and the power of ten carry through to a table of
  // zeros.
  if (texture != nullptr) std::copy_n(texture, 10, t);
  // The pair of each angle is its (Sa, Si); the builder takes channel 0 from record entries
  // 2, 8, 4 and channel 1 from 5, 1, 7 (at 15, 45, 75 degrees), so place them there.
  float record[9] = {};
  record[2] = t[core::kTextureSa15];
  record[8] = t[core::kTextureSa45];
  record[4] = t[core::kTextureSa75];
  record[5] = t[core::kTextureSi15];
  record[1] = t[core::kTextureSi45];
  record[7] = t[core::kTextureSi75];
  AspecularPairTable pairs{};
  BuildThreeAngleTable(record, 0, pairs);

  // The offsets must add up to the file size: 64 header bytes, 19 * 19 * 37 pairs of 8 bytes up to
  // 106,920, two rows of 400 bytes up to 107,720, and 50 rows of 184 bytes up to 116,920. Changing
  // a grid count means moving all offsets after it.
  CgImage image(kPibrdfFileSize);
  image.Fill({I32(0, 3), I32(4, 19), F32(8, 0.0f), F32(12, 90.0f), I32(16, 19), F32(20, 0.0f), F32(24, 90.0f),
              I32(28, 1), F32(32, 0.0f), F32(36, 0.0f), I32(40, 37), F32(44, 0.0f), F32(48, 180.0f)});
  image.PutFloat(52, t[core::kTextureG]);
  image.PutFloat(56, 20.0f);
  image.PutFloat(60, 3200.0f);
  std::size_t offset = 64;
  for (int a = 0; a < 19; ++a)
    for (int b = 0; b < 19; ++b)
      for (int c = 0; c < 37; ++c, offset += 8) {
        float v[2] = {};
        InterpolatePairByAspecular(a / 18.0f * (kPi / 2.0f), 0.0f, b / 18.0f * (kPi / 2.0f), c / 36.0f * kPi, pairs, v);
        for (float& x : v) x = std::max(x, 0.0f);
        image.PutFloats(offset, v, 2);
      }
  GaussianRow(
      image, 106920, 100, [](int i) { return i / 100.0; }, 0.5, 0.4);
  GaussianRow(
      image, 107320, 100, [](int i) { return i / 100.0; }, 0.4, 0.1);
  // Each row samples 0 to 1 in 46 steps around mean 0 and is narrower than the one before: the
  // deviation is 1 for n = 0, about 0.57 for n = 2 and about 0.075 for n = 49.
  for (int n = 0; n < 50; ++n)
    GaussianRow(
        image, 107720 + 46 * 4 * static_cast<std::size_t>(n), 46, [](int k) { return 2.0 * k / 90.0; }, 0.0,
        std::pow(2.0 / (n + 2), 0.8));
  WriteCgFileImage(BrdfFilePath(name, ".pibrdf"), image.bytes());
}

int WriteOptisBrdfFiveAngle(const CgProgressSink& progress) {
  CgTransferred in;
  TakeOverCgSample(in);
  // Returns before any progress call, so the position keeps the 0 that the wrapper set.
  if (in.name[0] == '\0') return 0;
  const FiveAngleSpectralModel model(in.spectra);
  return WriteOptisText(
      in.name,
      [&](int a, int b, int c, float out[31]) {
        model.Spectrum((1.0f - a / 6.0f) * (kPi / 2.0f), 0.0f, (1.0f - b / 36.0f) * (kPi / 2.0f),
                       c / 72.0f * 2.0f * kPi, 2, out);
      },
      progress);
}

void RunOptisBrdfExport(const CgSample& sample, std::string_view name) {
  HandOverCgSample(sample, name);
  StoreExportProgress(0);
  CgProgressRunners().Get()->Run(CgWorker::kOptisBrdf);
}

// Needs no reset of its own, since WriteOptisText reports 0 first. The result is dropped; after a
// failure the position stays below 1000.
void WriteOptisBrdfGonio(const CgSample& sample, std::string_view name) {
  if (name.empty()) return;
  const GonioCgModel model(sample.spectra);
  WriteOptisText(
      name,
      [&](int a, int b, int c, float out[31]) {
        // This evaluator gets degrees in double precision, where the five-angle model gets
        // radians: c = 18 becomes 90.0.
        double geometry[4] = {a / 6.0 * 90.0, 0.0, b / 36.0 * 90.0, c / 72.0 * 360.0};
        double spectrum[core::kGonioBands] = {};
        core::EvaluateGonioSpectrum(geometry, spectrum);
        for (int k = 0; k < 31; ++k) out[k] = static_cast<float>(spectrum[k]);
      },
      StoreExportProgress);
}

}  // namespace appearance
