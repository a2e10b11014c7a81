/*
 * Reduces multi-angle colour data to single figures by two routes. FlopIndex takes L*a*b* values
 * and relates the 15° and 110° colours to the 45° one, finding them through the index table for
 * the global instrument model. MatchScore takes spectra, builds one weighted difference over the
 * geometries of the global measuring conditions, and turns it into a score and colour with the
 * lookup that DifferenceToScore also uses, each with its own table.
 */
#include "core/colour/flop_match_score.h"

#include <cmath>
#include <cstdint>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"

namespace core {

namespace {

struct Breakpoint {
  double x;
  double s;
  int r, g, b;
};

// 18 rows written out in each table plus 41 in the shared tail. Missing rows would compile as
// zeros and break the strictly rising x that ScoreLookup needs, since it divides by the gap
// between neighbours.
constexpr int kBreakpoints = 59;

// Rows 18..58, shared by both score tables; all red.
#define ORBANTH_SCORE_TAIL                                                                                           \
  {4.2, 39, 255, 0, 0}, {4.4, 37, 255, 0, 0}, {4.6, 36, 255, 0, 0}, {4.8, 35, 255, 0, 0}, {5.0, 34, 255, 0, 0},      \
      {5.2, 33, 255, 0, 0}, {5.4, 33, 255, 0, 0}, {5.6, 32, 255, 0, 0}, {5.8, 31, 255, 0, 0}, {6.0, 30, 255, 0, 0},  \
      {6.2, 30, 255, 0, 0}, {6.4, 29, 255, 0, 0}, {6.6, 29, 255, 0, 0}, {6.8, 28, 255, 0, 0}, {7.0, 28, 255, 0, 0},  \
      {7.2, 27, 255, 0, 0}, {7.4, 27, 255, 0, 0}, {7.6, 26, 255, 0, 0}, {7.8, 26, 255, 0, 0}, {8.0, 26, 255, 0, 0},  \
      {8.2, 25, 255, 0, 0}, {8.4, 25, 255, 0, 0}, {8.6, 25, 255, 0, 0}, {8.8, 24, 255, 0, 0}, {9.0, 24, 255, 0, 0},  \
      {9.2, 24, 255, 0, 0}, {9.4, 24, 255, 0, 0}, {9.6, 23, 255, 0, 0}, {9.8, 23, 255, 0, 0}, {10.0, 23, 255, 0, 0}, \
      {11, 22, 255, 0, 0}, {12, 21, 255, 0, 0}, {13, 20, 255, 0, 0}, {14, 20, 255, 0, 0}, {15, 19, 255, 0, 0},       \
      {16, 19, 255, 0, 0}, {17, 18, 255, 0, 0}, {18, 18, 255, 0, 0}, {19, 17, 255, 0, 0}, {20, 17, 255, 0, 0}, {     \
    50, 14, 255, 0, 0                                                                                                \
  }

constexpr Breakpoint kMatchScoreTable[kBreakpoints] = {
    {0.3, 100, 0, 255, 0},  {0.5, 98, 0, 255, 0},   {0.7, 97, 0, 255, 0},   {0.9, 96, 36, 255, 0},
    {1.0, 92, 72, 255, 0},  {1.1, 88, 108, 255, 0}, {1.2, 84, 144, 255, 0}, {1.4, 80, 180, 255, 0},
    {1.6, 76, 216, 255, 5}, {1.8, 72, 255, 255, 0}, {2.0, 68, 255, 216, 0}, {2.2, 64, 255, 180, 0},
    {2.4, 60, 255, 144, 0}, {2.6, 56, 255, 108, 0}, {2.8, 52, 255, 72, 0},  {3.0, 48, 255, 36, 0},
    {3.2, 44, 255, 0, 0},   {3.8, 40, 255, 0, 0},   ORBANTH_SCORE_TAIL,
};

// Used by DifferenceToScore and more lenient at the start than the match table: 1.0 still scores
// 100 here but 92 there. From 4.2 on the two agree.
constexpr Breakpoint kDifferenceScoreTable[kBreakpoints] = {
    {0.6, 100, 0, 176, 80},  {0.8, 100, 0, 176, 80},  {1.0, 100, 0, 176, 80},  {1.2, 96, 36, 190, 70},
    {1.4, 92, 72, 200, 60},  {1.6, 88, 108, 210, 50}, {1.8, 84, 144, 220, 40}, {2.0, 80, 180, 230, 30},
    {2.2, 76, 216, 240, 15}, {2.4, 72, 255, 255, 0},  {2.6, 68, 255, 216, 0},  {2.8, 64, 255, 180, 0},
    {3.0, 60, 255, 144, 0},  {3.2, 56, 255, 108, 0},  {3.4, 52, 255, 72, 0},   {3.6, 48, 255, 36, 0},
    {3.8, 44, 255, 0, 0},    {4.0, 40, 255, 0, 0},    ORBANTH_SCORE_TAIL,
};

#undef ORBANTH_SCORE_TAIL

// Piecewise-linear lookup; at a breakpoint the later segment wins (with the same value).
// Colour components are truncated toward zero.
double ScoreLookup(const Breakpoint (&t)[kBreakpoints], double d, int colour[3]) {
  // Outside the table the nearest end row is returned unchanged, so a difference of 0 scores 100
  // and one of 80 scores 14.
  const Breakpoint* row = nullptr;
  if (d < t[0].x) row = &t[0];
  if (d > t[kBreakpoints - 1].x) row = &t[kBreakpoints - 1];
  if (row != nullptr) {
    colour[0] = row->r;
    colour[1] = row->g;
    colour[2] = row->b;
    return row->s;
  }
  double score = 0.0;
  // Halfway between 20 and 50, d = 35 gives f = 0.5 and a score of 17 - 1.5 = 15.5. NaN fits no
  // segment: the score stays 0 and colour is not written.
  for (int k = 0; k + 1 < kBreakpoints; ++k) {
    if (t[k].x <= d && d <= t[k + 1].x) {
      const double f = (d - t[k].x) / (t[k + 1].x - t[k].x);
      score = t[k].s + (t[k + 1].s - t[k].s) * f;
      colour[0] = static_cast<int>(t[k].r + (t[k + 1].r - t[k].r) * f);
      colour[1] = static_cast<int>(t[k].g + (t[k + 1].g - t[k].g) * f);
      colour[2] = static_cast<int>(t[k].b + (t[k + 1].b - t[k].b) * f);
    }
  }
  return score;
}

// The numerator must not be negative, because pow with a fractional exponent then yields NaN, and
// the denominator must not be 0.
double FlopTerm(double numerator, double denominator) {
  return 2.69 * std::pow(numerator, 1.11) / std::pow(denominator, 0.85);
}

}  // namespace

// Models whose geometry list begins with a -15° geometry have the row (1, 2, 3, 4, 5).
const int FlopAngleIndexTable[kFlopAngleModels][5] = {
#define R0 \
  { 0, 1, 2, 3, 4 }
#define R1 \
  { 1, 2, 3, 4, 5 }
    R0, R0, R0, R0, R0, R0, R0, R0, R0, R0,  // 0..9
    R0, R0, R1, R0, R1, R1, R1, R1, R0, R1,  // 10..19
    R0, R1, R0, R0, R1, R0, R0, R0, R1, R1,  // 20..29
    R0, R1, R1, R1, R0, R1, R1, R1, R1, R0,  // 30..39
    R0, R1, R0, R0, R0, R0,                  // 40..45
#undef R0
#undef R1
};

double FlopIndex(const ColourTriple* block, int mode) {
  if (mode != 0 && mode != 1) return 0.0;
  // A model outside the table is read as model 0. Rows that start at position 1 reach position 5,
  // so block must hold six colours for those models.
  const int model = CurrentInstrumentModel >= 0 && CurrentInstrumentModel < kFlopAngleModels
                        ? static_cast<int>(CurrentInstrumentModel)
                        : 0;
  const int* p = FlopAngleIndexTable[model];
  const ColourTriple& c15 = block[p[0]];
  const ColourTriple& c45 = block[p[2]];
  const ColourTriple& c110 = block[p[4]];
  const double l15 = c15[0];
  const double l45 = c45[0];
  double l110 = c110[0];
  // A 110° colour lighter than the 15° one counts as no lightness flop; the clamp also keeps the
  // base of pow from going negative.
  if (l110 > l15) l110 = l15;
  if (l45 == 0.0) return 0.0;
  // With L* of 100, 50 and 20 at 15°, 45° and 110° this is 2.69 * 80^1.11 / 50^0.85, about 12.5.
  const double fl = FlopTerm(l15 - l110, l45);
  if (mode == 0) return fl;
  const double ch15 = std::sqrt(c15[1] * c15[1] + c15[2] * c15[2]);
  const double ch45 = std::sqrt(c45[1] * c45[1] + c45[2] * c45[2]);
  const double ch110 = std::sqrt(c110[1] * c110[1] + c110[2] * c110[2]);
  // A neutral 45° colour leaves the chroma term without a scale; it then counts as 0.
  const double fc = ch45 > 0.0 ? FlopTerm(std::fabs(ch15 - ch110), ch45) : 0.0;
  // Distances from the 45° colour in the a*b* plane; taking the chroma difference out of their
  // squares leaves the hue difference. For (3, 4) against (5, 0) both chromas are 5, so the
  // squared distance 20 is all hue, about 4.47.
  const double dab15 = std::sqrt((c15[1] - c45[1]) * (c15[1] - c45[1]) + (c15[2] - c45[2]) * (c15[2] - c45[2]));
  const double dab110 = std::sqrt((c110[1] - c45[1]) * (c110[1] - c45[1]) + (c110[2] - c45[2]) * (c110[2] - c45[2]));
  // Hue-stable colours round these radicands below 0: clamped, as ΔH is.
  const double r15 = dab15 * dab15 - (ch15 - ch45) * (ch15 - ch45);
  const double r110 = dab110 * dab110 - (ch110 - ch45) * (ch110 - ch45);
  const double h15 = r15 > 0.0 ? std::sqrt(r15) : 0.0;
  const double h110 = r110 > 0.0 ? std::sqrt(r110) : 0.0;
  const double fh = 2.69 * (std::pow(h15, 1.11) + std::pow(h110, 0.85));
  return std::sqrt(fl * fl + fc * fc + fh * fh);
}

float MatchScore(int formula, const AngleSpectra& standard, const AngleSpectra& sample, int colour[3],
                 double& difference) {
  int n = MeasureConditions.GeometryCount;
  // Held to 0..10 because w has ten entries. With no geometry s stays 0, which the lookup scores
  // as 100.
  if (n > 10) n = 10;
  if (n < 0) n = 0;
  const WorkRecord* work = CurrentWork >= 0 && CurrentWork < kWorkCount ? &WorkTable[CurrentWork] : nullptr;
  std::int16_t sum = 0;
  for (int g = 0; g < n; ++g) sum = static_cast<std::int16_t>(sum + (work ? work->AngleWeights[g] : 0));
  double w[10];
  // Weights are scaled to add up to 1: 2, 1, 1 become 0.5, 0.25, 0.25. Without a valid work the
  // sum is 0, so equal shares are taken and the null pointer is not followed.
  for (int g = 0; g < n; ++g) w[g] = sum > 0 ? static_cast<double>(work->AngleWeights[g]) / sum : 1.0 / n;

  double s = 0.0;
  for (int g = 0; g < n; ++g) {
    ColourTriple xyz, lab_std, lab_smp, scratch;
    SpectrumToXYZ(standard[g], xyz, kIlluminantCurrent, kObserverCurrent);
    XYZToLab(xyz, lab_std, kIlluminantCurrent, kObserverCurrent);
    SpectrumToXYZ(sample[g], xyz, kIlluminantCurrent, kObserverCurrent);
    XYZToLab(xyz, lab_smp, kIlluminantCurrent, kObserverCurrent);
    // ColourDifference takes the sample first, the reverse of this function's parameters; swapping
    // them would change formulas that depend on the standard's position.
    s += w[g] * ColourDifference(lab_smp, lab_std, scratch, formula, 0);
  }
  // One value, the first band of the standard's first geometry, decides whether the spectral terms
  // are added for all geometries; if it is 0, the colour differences alone count.
  if (standard[0][0] != 0.0) {
    int bands = MeasureConditions.BandCount;
    if (bands > 31) bands = 31;
    // The absorbance of a zero or negative reflectance has no value: such bands are
    // taken at the reflectance floor the optics use.
    constexpr double kFloor = 0.0001;
    for (int g = 0; g < n; ++g) {
      double dr = 0.0, da = 0.0;
      for (int i = 0; i < bands; ++i) {
        const double rs = standard[g][i];
        const double rm = sample[g][i];
        dr += (rs - rm) * (rs - rm);
        // The divisor 350 cancels when as and am are subtracted, leaving the log of the ratio:
        // reflectances 0.5 and 0.05 differ by 1 here, but by 0.45 in dr before squaring.
        const double as = -std::log10((rs > kFloor ? rs : kFloor) / 350.0);
        const double am = -std::log10((rm > kFloor ? rm : kFloor) / 350.0);
        da += (as - am) * (as - am);
      }
      s += w[g] * std::sqrt(dr);
      s += w[g] * std::sqrt(da);
    }
  }
  // The caller's difference is the value after this division, the same one the table sees: a sum
  // of 6.0 gives 5.0 and a score of 34.
  s = s / 1.2;
  difference = s;
  return static_cast<float>(ScoreLookup(kMatchScoreTable, s, colour));
}

// The cast drops the fraction, so 35 scores 15. As a float, 1.2 lies just above the table's 1.2,
// so it interpolates to slightly under 96 and returns 95.
int DifferenceToScore(float difference, int colour[3]) {
  return static_cast<int>(ScoreLookup(kDifferenceScoreTable, difference, colour));
}

// Filled slots need not be adjacent, as rows 19 and 20 show, so counting up to the first 0 does
// not give the number of geometries.
const int InstrumentGeometryFlags[kFlopAngleModels][10] = {
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 0
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 1
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 2
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 3
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 4
    {5, 5, 5, 5, 0, 0, 0, 0, 0, 0},  // 5
    {5, 5, 5, 5, 0, 0, 0, 0, 0, 0},  // 6
    {5, 5, 5, 5, 0, 0, 0, 0, 0, 0},  // 7
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 8
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 9
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 10
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 11
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 12
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 13
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 14
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5},  // 15
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5},  // 16
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 17
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 18
    {0, 5, 0, 5, 0, 5, 0, 0, 0, 0},  // 19
    {5, 0, 5, 0, 5, 0, 0, 0, 0, 0},  // 20
    {0, 5, 0, 5, 0, 5, 0, 0, 0, 0},  // 21
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 22
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 23
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5},  // 24
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 25
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 26
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 27
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 28
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 29
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 30
    {0, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 31
    {0, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 32
    {0, 5, 0, 5, 0, 5, 0, 0, 0, 0},  // 33
    {0, 0, 5, 5, 5, 0, 0, 0, 0, 0},  // 34
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5},  // 35
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 36
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5},  // 37
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 38
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 39
    {5, 5, 5, 5, 5, 0, 0, 0, 0, 0},  // 40
    {0, 5, 0, 5, 0, 5, 0, 0, 0, 0},  // 41
    {0, 0, 5, 5, 0, 0, 0, 0, 0, 0},  // 42
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 43
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 44
    {5, 5, 5, 5, 5, 5, 0, 0, 0, 0},  // 45
};

// Looks at slot 5 alone, not at how many are filled: model 19 has three filled slots and still
// answers true. A model outside the table answers false.
bool InstrumentHasSixthGeometry(int model) {
  return model >= 0 && model < kFlopAngleModels && InstrumentGeometryFlags[model][5] != 0;
}

}  // namespace core
