/*
 * Measures how much the L*a*b* difference of two curves changes when the light changes. Both index
 * functions reduce each curve to L*a*b* per illuminant, subtract within the pair, subtract one
 * illuminant's difference from another's, and take the Euclidean length of what remains. They
 * differ in the source of the light: one looks up the SPD by settings index, the other passes
 * illuminant codes to the tristimulus functions.
 */
#include "core/colour/metamerism.h"

#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace core {

namespace {

double Length(const ColourTriple& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// (second - first) under one illuminant.
ColourTriple Difference(const ColourTriple& first, const ColourTriple& second) {
  return {second[0] - first[0], second[1] - first[1], second[2] - first[2]};
}

ColourTriple Residual(const ColourTriple& d, const ColourTriple& ref) {
  return {d[0] - ref[0], d[1] - ref[1], d[2] - ref[2]};
}

// L*a*b* of a curve under the illuminant that `setting` names: its SPD from the in-memory
// table (the index runs per database hit and in unattended formulation, so it never opens
// the file), or the built-in fallback table when the slot is empty.
ColourTriple LabUnder(int setting, int fallback_code, int observer, const double* curve) {
  ColourTriple xyz, lab;
  // Any index outside the table, not just -1, falls through to the built-in illuminant.
  if (setting >= 0 && setting < kUserIlluminantCount) {
    SpectrumToXYZLabUnderSPD(observer, UserIlluminantTable.Spd[setting], {curve, 31}, xyz, lab);
  } else {
    // Both steps take the same code and observer, so that the white point matches the weighting.
    SpectrumToXYZ({curve, 31}, xyz, fallback_code, observer);
    XYZToLab(xyz, lab, fallback_code, observer);
  }
  return lab;
}

ColourTriple LabOf(const double* curve, int illuminant) { return SpectrumToLab({curve, 31}, illuminant); }

// With one slot filled the index is still computed, and in MetamerismIndex the empty slot then
// takes its fallback.
bool BothTestSlotsEmpty() {
  return SettingsBlock.TestIlluminant1Setting == -1 && SettingsBlock.TestIlluminant2Setting == -1;
}

}  // namespace

double MetamerismIndex(int /*mode*/, int observer, const double* first, const double* second) {
  if (BothTestSlotsEmpty()) return 0.0;
  const int t1 = SettingsBlock.TestIlluminant1Setting;
  const int t2 = SettingsBlock.TestIlluminant2Setting;
  const int cur = SettingsBlock.IlluminantIndexSetting;
  const ColourTriple d1 =
      Difference(LabUnder(t1, kIlluminantA, observer, first), LabUnder(t1, kIlluminantA, observer, second));
  const ColourTriple d2 =
      Difference(LabUnder(t2, kIlluminantF10, observer, first), LabUnder(t2, kIlluminantF10, observer, second));
  const ColourTriple ref =
      Difference(LabUnder(cur, kIlluminantD65, observer, first), LabUnder(cur, kIlluminantD65, observer, second));
  // For d1 = (1, 2, 2), d2 = (0, 0, 0) and ref = (0, 0, 0) the lengths are 3 and 0, giving 1.5. A
  // pair whose difference is the same under all three lights gives 0, however large that
  // difference is.
  return (Length(Residual(d1, ref)) + Length(Residual(d2, ref))) / 2.0;
}

double MetamerismIndexPair(int mode, const double* first, const double* second) {
  if (BothTestSlotsEmpty()) return 0.0;
  if (mode == 0) {
    // This mode compares the test illuminants directly with each other, so the current illuminant
    // plays no part.
    const ColourTriple f101 = LabOf(first, kIlluminantTest2), s101 = LabOf(second, kIlluminantTest2);
    const ColourTriple f100 = LabOf(first, kIlluminantTest1), s100 = LabOf(second, kIlluminantTest1);
    // (first - second) at 101 minus (first - second) at 100.
    return Length(Residual(Difference(s101, f101), Difference(s100, f100)));
  }
  if (mode == 1) {
    const ColourTriple ref = Difference(LabOf(first, kIlluminantCurrent), LabOf(second, kIlluminantCurrent));
    const ColourTriple d1 = Difference(LabOf(first, kIlluminantTest1), LabOf(second, kIlluminantTest1));
    const ColourTriple d2 = Difference(LabOf(first, kIlluminantTest2), LabOf(second, kIlluminantTest2));
    return (Length(Residual(d1, ref)) + Length(Residual(d2, ref))) / 2.0;
  }
  return 0.0;
}

}  // namespace core
