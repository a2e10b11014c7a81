/*
 * Judges a sample colour against tolerance limits and converts L*a*b* triples to and from chart
 * scale. The sample is first moved by the record's offsets; each test with its limits set then
 * leaves a verdict, and a single failure decides the result. The overload without a record reads
 * the one of the current work from the global table.
 */
#include "engine/texture/tolerance_judgement.h"

#include <algorithm>
#include <cmath>

#include "core/colour/delta_e.h"
#include "core/data/work_tables.h"

namespace engine {

namespace {

// A limit of exactly 0 means "not set"; NaN is set and fails every comparison.
inline bool Set(float limit) { return limit != 0.0f; }
inline bool Within(double value, float limit) { return value <= static_cast<double>(limit); }

}  // namespace

int JudgeTolerance(const core::ToleranceRecord& t, const core::ColourTriple& standard, const core::ColourTriple& sample,
                   int g) {
  if (g < 0 || g > 9) return 0;
  double h = std::atan2(standard[2], standard[1]);
  if (h < 0) h += 6.2831852;
  const double ch = std::cos(h), sh = std::sin(h);
  // Chroma offsets act along the standard's hue direction and hue offsets at right angles to it.
  // At a hue of 90 degrees a chroma offset of 1 lowers b by 1, and a hue offset of 1 raises a by
  // 1.
  const core::ColourTriple shifted = {sample[0] - t.OffsetL[g],
                                      sample[1] - (t.OffsetA[g] + t.OffsetC[g] * ch - t.OffsetH[g] * sh),
                                      sample[2] - (t.OffsetB[g] + t.OffsetC[g] * sh + t.OffsetH[g] * ch)};
  // A verdict of 0 means the test did not run.
  int verdicts[8] = {};
  auto difference = [&](int formula, float limit) {
    if (!Set(limit)) return 0;
    core::ColourTriple terms;
    return Within(core::ColourDifference(shifted, standard, terms, formula, g), limit) ? 1 : -1;
  };
  verdicts[0] = difference(core::kDeltaEab, t.DeltaEab[g]);
  verdicts[1] = difference(core::kDeltaECmc, t.DeltaECmc[g]);
  verdicts[2] = difference(core::kDeltaE94, t.DeltaE94[g]);
  verdicts[3] = difference(core::kDeltaE2000, t.DeltaE00[g]);
  verdicts[4] = difference(core::kDeltaEDin6175, t.Din6175[g]);
  const double dl = standard[0] - shifted[0], da = standard[1] - shifted[1], db = standard[2] - shifted[2];
  // The combined tests need all their limits, so a record with nothing but DeltaL set is not
  // judged and gives 0.
  if (Set(t.DeltaL[g]) && Set(t.DeltaA[g]) && Set(t.DeltaB[g]))
    verdicts[5] =
        Within(std::fabs(dl), t.DeltaL[g]) && Within(std::fabs(da), t.DeltaA[g]) && Within(std::fabs(db), t.DeltaB[g])
            ? 1
            : -1;
  if (Set(t.DeltaL[g]) && Set(t.DeltaAbRadius[g]))
    verdicts[6] =
        Within(std::fabs(dl), t.DeltaL[g]) && Within(std::sqrt(da * da + db * db), t.DeltaAbRadius[g]) ? 1 : -1;
  if (Set(t.DeltaL[g]) && Set(t.DeltaC[g]) && Set(t.DeltaH[g])) {
    // The a/b difference is turned onto the standard's hue direction: at hue 0, da = 3 and db = 4
    // give dc = 3 and dh = 4.
    const double dc = da * ch + db * sh, dh = -da * sh + db * ch;
    verdicts[7] =
        Within(std::fabs(dl), t.DeltaL[g]) && Within(std::fabs(dc), t.DeltaC[g]) && Within(std::fabs(dh), t.DeltaH[g])
            ? 1
            : -1;
  }
  if (std::find(std::begin(verdicts), std::end(verdicts), -1) != std::end(verdicts)) return -1;
  return std::find(std::begin(verdicts), std::end(verdicts), 1) != std::end(verdicts) ? 1 : 0;
}

int JudgeTolerance(const core::ColourTriple& standard, const core::ColourTriple& sample, int g) {
  return JudgeTolerance(core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].Tolerance, standard,
                        sample, g);
}

void ScaleLabTriple(float lab[3], float scaled[3], int direction) {
  // Lightness already runs from 0 to 100 and is copied; a* = 0 and b* = 20 both land on 50.
  if (direction == 0) {
    scaled[0] = lab[0];
    scaled[1] = (lab[1] + 70.0f) / 1.4f;
    scaled[2] = (lab[2] + 60.0f) / 1.6f;
  } else if (direction == 1) {
    lab[0] = scaled[0];
    lab[1] = scaled[1] * 1.4f - 70.0f;
    lab[2] = scaled[2] * 1.6f - 60.0f;
  }
}

}  // namespace engine
