/*
 * Samples an appearance model over a grid of half and difference angles and writes it as a binary
 * .brdf file. WriteChunkFile lays down a fixed header, then one RGB float triple per grid point;
 * HalfDifferenceToDirections turns each point into the two directions the model is asked for. The
 * grid must be walked in file order, both because the offset simply advances and because a point
 * without a valid colour repeats the one before it.
 */
#include "appearance/cg/brdf_chunk.h"

#include <cmath>

#include "appearance/cg/cg_file.h"
#include "appearance/cg/cg_image.h"

namespace appearance {

namespace {

constexpr double kPi = 3.1415926;
// 32 x 26 x 72 cells of 12 bytes make the 718,848 bytes given under CVOF, so a new axis size also
// changes that number.
constexpr int kHalfAngles = 32, kDifferenceAngles = 26, kDifferenceAzimuths = 72;

constexpr float kHalfAxis[kHalfAngles] = {0,  0.5f, 1,  1.5f, 2,  2.5f, 3,  3.5f, 4,  4.5f, 5,  6,  7,  8,  9,  10,
                                          15, 20,   25, 30,   35, 40,   45, 50,   55, 60,   65, 70, 75, 80, 85, 90};
constexpr float kDifferenceAxis[kDifferenceAngles] = {0,  10, 20, 30, 40, 50, 55, 60, 65, 70, 75, 76, 77,
                                                      78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90};

// Each length counts the bytes after itself: the AXIS at 28 states 144, and 36 + 144 = 180 is
// where the next one starts. Offsets 24, 52 and 236 are left for WriteChunkFile to fill.
constexpr CgField kChunkHeader[] = {
    Tag(0, "OGMD"),   I32(4, kBrdfChunkFileSize - 8),
    Tag(8, "BRDF"),   I32(12, kBrdfChunkFileSize - 80),
    Tag(16, "TYPE"),  I32(20, 4),
    Tag(28, "AXIS"),  I32(32, 144),
    I32(36, 0),       I32(40, kHalfAngles),
    Tag(44, "CSTM"),  I32(48, 4 * kHalfAngles),
    Tag(180, "AXIS"), I32(184, 24),
    I32(188, 1),      I32(192, 1),
    Tag(196, "ARNG"), I32(200, 8),
    F32(204, 0.0f),   F32(208, 0.0f),
    Tag(212, "AXIS"), I32(216, 120),
    I32(220, 2),      I32(224, kDifferenceAngles),
    Tag(228, "CSTM"), I32(232, 4 * kDifferenceAngles),
    Tag(340, "AXIS"), I32(344, 24),
    I32(348, 3),      I32(352, kDifferenceAzimuths),
    Tag(356, "ARNG"), I32(360, 8),
    F32(364, 0.0f),   F32(368, 360.0f),
    Tag(372, "CVOF"), I32(376, 718848),
};
constexpr std::size_t kCellsOffset = 380;

// Rotates v about the unit axis k by angle t (right-hand rule).
void Rotate(const double k[3], const double v[3], double t, double out[3]) {
  // Rodrigues' rotation formula; k must have length 1, or the result is scaled and skewed.
  const double c = std::cos(t), s = std::sin(t);
  const double kv = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
  const double cross[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
  for (int i = 0; i < 3; ++i) out[i] = v[i] * c + cross[i] * s + k[i] * kv * (1.0 - c);
}

void Direction(const double p[3], float& polar, float& azimuth) {
  // Rounding can push p[2] slightly past 1 or -1, where acos would give NaN.
  polar = p[2] >= 1.0 ? 0.0f : p[2] <= -1.0 ? 180.0f : static_cast<float>(std::acos(p[2]) * 180.0 / kPi);
  azimuth = static_cast<float>(std::atan2(p[1], p[0]) * 180.0 / kPi);
}

enum class ChunkModel { kFiveAngle, kIncidence };

void WriteChunkFile(const CgSample& sample, std::string_view name, ChunkModel kind, bool gloss) {
  if (name.empty()) return;
  std::unique_ptr<CgColourModel> model;
  if (kind == ChunkModel::kFiveAngle)
    model = std::make_unique<FiveAngleCgModel>(sample.spectra, 0, 2);
  else
    model = std::make_unique<IncidenceCgModel>(sample.spectra, 3);

  CgImage image(kBrdfChunkFileSize);
  image.Fill(kChunkHeader);
  image.PutInt32(24, gloss ? 301120821 : 300120821);
  image.PutFloats(52, kHalfAxis, kHalfAngles);
  image.PutFloats(236, kDifferenceAxis, kDifferenceAngles);

  const float to_radians = static_cast<float>(kPi / 180.0);
  const float q = sample.image_bands != nullptr ? sample.image_bands[0] : 0.0f;
  // A first image band of 40 gives 0.05 and one of 20 gives 0.0125; without image bands the term
  // is 0.
  const double gloss_term = (q / 40.0) * (q / 40.0) * 0.05;
  float kept[3] = {0.0f, 0.0f, 0.0f};  // the last valid colour: cells below the horizon repeat it
  std::size_t offset = kCellsOffset;
  for (int a = 0; a < kHalfAngles; ++a) {
    for (int b = 0; b < kDifferenceAngles; ++b) {
      // The azimuth runs fastest, so one step of b moves 72 x 12 = 864 bytes: cell (0, 1, 0) lies
      // at 380 + 864 = 1244.
      for (int c = 0; c < kDifferenceAzimuths; ++c, offset += 12) {
        const float record[4] = {kHalfAxis[a], 0.0f, kDifferenceAxis[b], 5.0f * c};
        float d[4];
        HalfDifferenceToDirections(record, d);
        // Turns the first direction half round so that a mirror pair coincides: half angle 0 with
        // difference 30 gives azimuths of about 0 and 180, and both are 180 after this step.
        d[1] += 180.0f;
        if (d[1] > 360.0f) d[1] -= 360.0f;
        float ti = (90.0f - d[0]) * to_radians, pi = d[1] * to_radians;
        const float to = (90.0f - d[2]) * to_radians, po = d[3] * to_radians;
        // The incidence model gets the first azimuth without that half turn, so it is undone here:
        // 180 degrees becomes 360 and wraps to 0.
        if (kind == ChunkModel::kIncidence) {
          pi += static_cast<float>(kPi);
          if (pi > static_cast<float>(kPi)) pi -= static_cast<float>(2.0 * kPi);
        }
        float v[4] = {};
        model->Colour(ti, pi, to, po, v);
        // A zero fourth value marks a colour that is not valid. Negative channels are raised to 0
        // because pow of a negative base with exponent 2.2 is NaN.
        if (v[3] != 0.0f)
          for (int k = 0; k < 3; ++k) kept[k] = v[k] < 0.0f ? 0.0f : v[k];
        float cell[3];
        for (int k = 0; k < 3; ++k) {
          // A channel of 1.0 is stored as 1 / pi, about 0.318. The gloss term is added after the
          // power and at half angle 0 alone.
          double value = std::pow(static_cast<double>(kept[k]), 2.2) / kPi;
          if (gloss && a == 0) value += gloss_term;
          cell[k] = static_cast<float>(value);
        }
        image.Put(offset, cell, 12);
      }
    }
  }
  WriteCgFileImage(BrdfFilePath(name, ".brdf"), image.bytes());
}

}  // namespace

void HalfDifferenceToDirections(const float half_difference[4], float directions[4]) {
  const double th = half_difference[0] * kPi / 180.0, ph = half_difference[1] * kPi / 180.0;
  const double td = half_difference[2] * kPi / 180.0;
  double pd_degrees = half_difference[3];
  const double h[3] = {std::sin(th) * std::cos(ph), std::sin(th) * std::sin(ph), std::cos(th)};
  // v lies td away from the half vector h. Rotating it about h by the difference azimuth, and by
  // 180 degrees more, gives two directions with h midway between them.
  const double v[3] = {std::sin(th + td) * std::cos(ph), std::sin(th + td) * std::sin(ph), std::cos(th + td)};
  double out[3];
  Rotate(h, v, pd_degrees * kPi / 180.0, out);
  Direction(out, directions[0], directions[1]);
  pd_degrees += 180.0;
  if (pd_degrees > 360.0) pd_degrees -= 360.0;
  Rotate(h, v, pd_degrees * kPi / 180.0, out);
  Direction(out, directions[2], directions[3]);
}

void WriteBrdfFiveAngle(const CgSample& sample, std::string_view name, bool gloss) {
  WriteChunkFile(sample, name, ChunkModel::kFiveAngle, gloss);
}

void WriteBrdfByIncidence(const CgSample& sample, std::string_view name) {
  WriteChunkFile(sample, name, ChunkModel::kIncidence, false);
}

}  // namespace appearance
