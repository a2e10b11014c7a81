/*
 * Turns a colorant combination into first amounts by comparing model predictions with the target.
 * The entry points pack grouped or slot arrays into StartAmountLists, run one of two solvers and
 * copy the amounts back. Both solvers predict a base with the absorption amounts at 0, lift it
 * above the target, predict each absorption colorant alone on that base, fit multiples at each
 * geometry and average them over the geometries. The predictions read the amounts held in the
 * lists at that moment, so the order in which a solver sets amounts and predicts matters. Targets,
 * settings and reference amounts come from the shared core tables.
 */
#include "engine/optimise/start_amounts.h"

#include <algorithm>
#include <cmath>

#include "core/colour/colour_types.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "core/numeric/matrix_inversion.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_model.h"

namespace engine {

namespace {

// Keeps a zero or negative target above 0, so that its logarithm in the fit stays finite.
constexpr double kTargetFloor = 1e-5;
constexpr double kLogFloor = 1e-10;  // keeps a logarithm of a zero prediction finite

using Components = double[10][31];

// The upper limits here and in Geometries match the 10 by 31 size of Components, so a count from
// the settings cannot index past those arrays. A count of 0 is allowed and leaves the loops empty.
int Clamp31(int n) { return std::clamp(n, 0, 31); }
int Geometries() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10); }
int WorkIndex(int w) { return std::clamp(w, 0, core::kWorkCount - 1); }

// Turns a table percentage into a factor, so 80 gives 0.8. An entry of 0 means no ratio is stored
// and counts as 1.0, as does an id outside the table.
double ContentsFactor(int category, int id) {
  if (id < 0 || id >= core::kColorantSlots) return 1.0;
  const double r = core::ContentsRatioTable[category][id];
  return r != 0.0 ? r / 100.0 : 1.0;
}

// An entry of 0 means no limit is stored, not a limit of 0, so the caller's fallback applies. Ids
// outside the table, including -1, take the fallback too.
double MaximumLimitOf(int category, int id, double fallback) {
  if (id < 0 || id >= core::kColorantSlots) return fallback;
  const double m = core::MaximumAmountTable[category][id];
  return m != 0.0 ? m : fallback;
}

// The sizes are the caller's choice and need not equal the list counts: entries past a count have
// an amount of 0 unless a solver sets them.
GroupedFormula ListView(const StartAmountLists& l, int abs_size, int met_size, int pearl_size, int flop_size) {
  return {{l.ids[0], l.amounts[0], abs_size},
          {l.ids[1], l.amounts[1], met_size},
          {l.ids[2], l.amounts[2], pearl_size},
          {l.ids[3], l.amounts[3], flop_size}};
}

// Absorbance of the first value relative to the second: 0.1 against 1.0 gives 1, equal values give
// 0, and a value brighter than its reference gives a negative result.
double SafeLog(double ratio_numerator, double ratio_denominator) {
  return -std::log10(std::max(ratio_numerator, kLogFloor) / std::max(ratio_denominator, kLogFloor));
}

// Raises the base so that at the last geometry whose target exceeds it somewhere the
// largest-gap component of the base becomes 1.1 times the target; every geometry moves by
// the same factor of its own largest-gap base value.
void Lift(Components& base, const Components& target, int geometries, int components) {
  double tm[10] = {}, bm[10] = {};
  int last = -1;
  for (int g = 0; g < geometries; ++g) {
    double largest = 0.0;
    for (int k = 0; k < components; ++k) {
      const double d = target[g][k] - base[g][k];
      // The k == 0 case takes the first component even when its gap is negative, so bm[g] is
      // filled for each geometry, including those already brighter than the target. The final loop
      // needs it there.
      if (k == 0 || d > largest) largest = d, tm[g] = target[g][k], bm[g] = base[g][k];
    }
    if (components > 0 && largest > 0.0) last = g;
  }
  // With no target above the base there is nothing to lift, and a zero base value would make the
  // division below fail.
  if (last < 0 || bm[last] == 0.0) return;
  // With a base of 0.4 and a target of 0.5, r is 1.375 and each component of that geometry gains
  // 0.375 x 0.4 = 0.15, which takes 0.4 to 0.55. A geometry whose own value is 0.2 gains 0.075.
  // The shift is the same for all components of a geometry, so differences between bands are kept.
  const double r = 1.1 * tm[last] / bm[last];
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < components; ++k) base[g][k] += (r - 1.0) * bm[g];
}

// Per geometry, the multiples x[g][i] of each colorant's reference amount that reproduce
// the target's absorbance from the colorants' absorbances. A singular geometry gives 0 to
// every colorant, which the callers' floors then lift.
void FitPerGeometry(int n, const Components* single, const Components& base, const Components& target, int geometries,
                    int components, double x[10][10]) {
  for (int g = 0; g < geometries; ++g) {
    double s[10][31] = {}, y[31] = {};
    for (int k = 0; k < components; ++k) {
      y[k] = SafeLog(target[g][k], base[g][k]);
      for (int i = 0; i < n; ++i) s[i][k] = SafeLog(single[i][g][k], base[g][k]);
    }
    double normal[100] = {}, inverse[100] = {}, b[10] = {};
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int k = 0; k < components; ++k) sum += s[i][k] * s[j][k];
        // The row stride stays 10 for smaller n as well, and the inverse is read with the same
        // stride.
        normal[i * 10 + j] = sum;
      }
      for (int k = 0; k < components; ++k) b[i] += y[k] * s[i][k];
    }
    const bool solved = n > 0 && core::InvertMatrix10(n, normal, inverse) == 0;
    for (int i = 0; i < n; ++i) {
      double v = 0.0;
      if (solved)
        for (int j = 0; j < n; ++j) v += inverse[i * 10 + j] * b[j];
      // An overflow in the inverse must not reach the averages, where one infinite or undefined
      // value would spoil the colorant's amount for all geometries.
      x[g][i] = std::isfinite(v) ? v : 0.0;
    }
  }
}

// The components of a prediction: its bands, or X, Y, Z per geometry.
void ToComponents(const core::AngleSpectra& p, bool spectral, int geometries, int bands, Components& out) {
  for (int g = 0; g < geometries; ++g) {
    if (spectral) {
      for (int k = 0; k < bands; ++k) out[g][k] = p[g][k];
    } else {
      core::ColourTriple xyz{};
      core::SpectrumToXYZ(p[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      out[g][0] = xyz[0], out[g][1] = xyz[1], out[g][2] = xyz[2];
    }
  }
}

}  // namespace

StartAmountLists::StartAmountLists() {
  // Empty is -1 because 0 is a valid index into the colorant tables.
  for (auto& row : ids)
    for (auto& id : row) id = -1;
  for (auto& row : amounts)
    for (auto& a : row) a = 0.0;
  for (int& c : counts) c = 0;
}

// Two work records take part: the coat type and the target spectra come from the current work, the
// target colour values and the substrate from the given job.
void SolveStartAmounts(int effectMode, int job, StartAmountLists& lists) {
  const int w = WorkIndex(job);
  const core::WorkRecord& current = core::WorkTable[WorkIndex(core::CurrentWork)];
  const core::WorkRecord& work = core::WorkTable[w];
  const int geometries = Geometries();
  const int floor_bands = Clamp31(core::MeasureConditions.BandCount);
  const int fit_bands = Clamp31(core::MeasureConditions.InstrumentBandCount);
  const int coat_type = current.CoatType;

  // For a call with another effect mode the standard metallic stands alone.
  StartAmountLists own = lists;
  // With another effect mode the solver works on a copy, so replacing the metallic ids and the
  // counts below does not reach the caller's lists.
  StartAmountLists& l = effectMode == 1 ? lists : own;
  const int std_metallic = core::StdMetallicIndex;
  if (effectMode != 1) {
    for (int k = 0; k < 15; ++k) l.ids[1][k] = -1;
    l.ids[1][0] = std_metallic;
    l.counts[1] = 1, l.counts[2] = 0, l.counts[3] = 0;
  }
  // The limit of 6 is the size of the array of single-colorant predictions below.
  const int abs_count = std::clamp(l.counts[0], 0, 6);
  const int met_count = std::clamp(l.counts[1], 0, 15);
  const int pearl_count = std::clamp(l.counts[2], 0, 15);

  // 1. The floored target.
  Components floored = {};
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < floor_bands; ++k) floored[g][k] = std::max(current.TargetSpectra[g][k], kTargetFloor);
  // Continues from where the first loop stopped, so the fit bands are filled even when the
  // instrument has more bands than BandCount. Otherwise this loop does nothing.
  for (int g = 0; g < geometries; ++g)
    for (int k = floor_bands; k < fit_bands; ++k) floored[g][k] = std::max(current.TargetSpectra[g][k], kTargetFloor);

  // 2. Reference amounts.
  const bool metallic_valid = std_metallic >= 0 && std_metallic < core::kColorantSlots;
  // aref is the amount at which each absorption colorant is predicted alone, eref the amount
  // shared by the effect colorants. Without a valid standard metallic both are 0, and so are the
  // resulting amounts.
  const double aref = metallic_valid ? core::EmEbConc[std_metallic][3] * ContentsFactor(0, core::StdBlackIndex) : 0.0;
  const double eref = metallic_valid ? core::EmEbConc[std_metallic][2] * ContentsFactor(1, std_metallic) : 0.0;
  for (auto& row : l.amounts)
    for (auto& a : row) a = 0.0;

  // 3. Mode.
  const bool spectral = current.TargetSpectra[2][0] != 0.0 || core::WorkTable[w].TargetColourValues[2][0] == 0.0;
  const int components = spectral ? fit_bands : 3;
  Components target = {};
  if (spectral) {
    for (int g = 0; g < geometries; ++g)
      for (int k = 0; k < components; ++k) target[g][k] = floored[g][k];
  } else {
    for (int g = 0; g < geometries; ++g)
      for (int k = 0; k < 3; ++k) target[g][k] = std::max(core::WorkTable[w].TargetColourValues[g][k], kTargetFloor);
  }

  // 4. Effect start amounts.
  double darkness = 1.0;
  if (!spectral) {
    double a = 0.0;
    for (int k = 0; k < 3; ++k)
      a += -2.0 * std::log10(std::max(1.2 * core::WorkTable[w].TargetColourValues[2][k], kLogFloor));
    // The mean over X, Y, Z sets how much effect colorant to start with. Values of 1/12 give a
    // mean of 2, so s is 0.5 and the factor 0.125; a mean of 4 would give about 0.016 and is held
    // at 0.05.
    a /= 3.0;
    double s = a == 0.0 ? 1.0 : 1.0 / a;
    s = std::min(s, 1.0);
    darkness = std::max(s * s * s, 0.05);
  }
  if (met_count + pearl_count > 0) {
    if (effectMode == 1) {
      const double share = eref / (met_count + pearl_count) * darkness;
      for (int k = 0; k < met_count; ++k) l.amounts[1][k] = share;
      for (int k = 0; k < pearl_count; ++k) l.amounts[2][k] = share;
    } else {
      l.amounts[1][0] = spectral ? eref : eref * 0.5;
    }
  }
  double effect_amounts[2][15];
  for (int k = 0; k < 15; ++k) effect_amounts[0][k] = l.amounts[1][k], effect_amounts[1][k] = l.amounts[2][k];

  // Captures the lists by reference, so each call predicts whatever amounts they hold at that
  // time. Slot coat types go to the two-coat model with three absorption entries and one metallic,
  // the others to the general model with the full group sizes.
  auto predict = [&](Components& out) {
    core::AngleSpectra p{};
    if (core::IsSlotCoatType(coat_type))
      ComputeTwoCoatReflectance(ListView(l, 3, 1, 0, 0), p, work.SubstrateSpectra, 0);
    else
      SimulateFormulaReflectance(ListView(l, 6, 3, 3, 3), p, work.SubstrateSpectra);
    ToComponents(p, spectral, geometries, components, out);
  };

  // 5. and 6. The base and its lift.
  Components base = {};
  // The absorption amounts are still 0 here, so this is the effects alone. It has to run before
  // the loop below starts to set them.
  predict(base);
  Lift(base, target, geometries, components);

  // 7. Each absorption colorant alone at the reference amount.
  Components single[6] = {};
  for (int i = 0; i < abs_count; ++i) {
    // The effect amounts stay in place, so a prediction differs from the unlifted base only
    // through colorant i.
    for (int k = 0; k < abs_count; ++k) l.amounts[0][k] = k == i ? aref : 0.0;
    predict(single[i]);
  }
  for (int k = 0; k < abs_count; ++k) l.amounts[0][k] = 0.0;

  // 8. and 9. The fit per geometry.
  double x[10][10] = {};
  FitPerGeometry(abs_count, single, base, target, geometries, components, x);

  // 10. Amounts.
  for (int i = 0; i < 15; ++i) l.amounts[0][i] = 0.0;
  for (int i = 0; i < abs_count; ++i) {
    if (l.ids[0][i] == -1) continue;
    double mean = 0.0;
    // Flooring each geometry before averaging stops a negative fit at one angle from cancelling
    // the others. Multiples of 0.5, -0.3 and 0.09 count as 0.5, 0.01 and 0.09, with a mean of 0.2;
    // the factor 0.8 below makes that 0.16 x aref.
    for (int g = 0; g < geometries; ++g) mean += std::max(x[g][i], 0.01);
    mean = geometries > 0 ? mean / geometries : 0.01;
    const double a = std::max(mean * 0.8, 0.01) * aref;
    l.amounts[0][i] = std::min(a, MaximumLimitOf(0, l.ids[0][i], 100.0));
  }
  for (int k = 0; k < 15; ++k) l.amounts[1][k] = effect_amounts[0][k], l.amounts[2][k] = effect_amounts[1][k];

  // 11. Normalisation to the reference total.
  double total = 0.0;
  for (int i = 0; i < abs_count; ++i) total += l.amounts[0][i];
  for (int i = 0; i < met_count; ++i) total += l.amounts[1][i];
  for (int i = 0; i < pearl_count; ++i) total += l.amounts[2][i];
  if (total != 0.0) {
    // Keeps the proportions and brings the sum to eref + aref: with 20 and 5 as references and a
    // sum of 50, each amount is halved.
    const double f = (eref + aref) / total;
    for (int i = 0; i < abs_count; ++i) l.amounts[0][i] *= f;
    for (int i = 0; i < met_count; ++i) l.amounts[1][i] *= f;
    for (int i = 0; i < pearl_count; ++i) l.amounts[2][i] *= f;
  } else {
    // A total of 0 cannot be scaled, so each group's reference amount is split evenly over its
    // entries.
    if (abs_count != 0)
      for (int i = 0; i < abs_count; ++i) l.amounts[0][i] = aref / abs_count;
    if (met_count != 0)
      for (int i = 0; i < met_count; ++i) l.amounts[1][i] = eref / met_count;
    if (pearl_count != 0)
      for (int i = 0; i < pearl_count; ++i) l.amounts[2][i] = eref / pearl_count;
  }
  // Flop control gets no start amount from this solver, unlike the solid one, which puts its base
  // there.
  for (auto& a : l.amounts[3]) a = 0.0;

  if (effectMode != 1) {
    // The lists keep their own ids; the amounts are those of the call with the stand-in.
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 15; ++k) lists.amounts[c][k] = l.amounts[c][k];
  }
}

// Copies full groups whatever the counts are, so the arrays must hold 6, 3, 3 and 3 entries. The
// incoming amounts are not read, and entries past a count are overwritten with 0.
void EstimateStartAmounts(int effectMode, int job, const std::int32_t* absIds, double* absAmounts, int absCount,
                          const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                          double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                          int flopCount) {
  StartAmountLists l;
  const std::int32_t* ids[4] = {absIds, metIds, pearlIds, flopIds};
  double* amounts[4] = {absAmounts, metAmounts, pearlAmounts, flopAmounts};
  const int sizes[4] = {6, 3, 3, 3};
  const int counts[4] = {absCount, metCount, pearlCount, flopCount};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < sizes[c]; ++k) l.ids[c][k] = ids[c][k];
    l.counts[c] = counts[c];
  }
  SolveStartAmounts(effectMode, job, l);
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < sizes[c]; ++k) amounts[c][k] = l.amounts[c][k];
}

namespace {

// Splits slots by class into the lists; `from` remembers each entry's slot.
void SlotsToLists(const std::int16_t ids[15], const std::uint8_t classes[15], StartAmountLists& l, int from[4][15],
                  int absorption_limit) {
  for (int s = 0; s < 15; ++s) {
    if (ids[s] == -1 || classes[s] > 3) continue;
    const int c = classes[s];
    if (c == 0 && l.counts[0] >= absorption_limit) continue;
    from[c][l.counts[c]] = s;
    l.ids[c][l.counts[c]++] = ids[s];
  }
}

// The counts must be those that SlotsToLists produced, since `from` is meaningful only up to them.
void ListsToSlots(const StartAmountLists& l, const int from[4][15], double amounts[15]) {
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < l.counts[c]; ++k) amounts[from[c][k]] = l.amounts[c][k];
}

}  // namespace

void EstimateStartAmountsSlots(int effectMode, int job, const std::int16_t ids[15], const std::uint8_t layers[15],
                               const std::uint8_t classes[15], double amounts[15]) {
  static_cast<void>(layers);
  StartAmountLists l;
  int from[4][15] = {};
  SlotsToLists(ids, classes, l, from, 6);
  const StartAmountLists given = l;
  SolveStartAmounts(effectMode, job, l);
  // The solver may have taken the lists' counts for its stand-in metallic.
  StartAmountLists back = given;
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 15; ++k) back.amounts[c][k] = l.amounts[c][k];
  ListsToSlots(back, from, amounts);
}

// Unlike SolveStartAmounts, this solver fits spectra only, takes the target from the given job and
// does not scale the result to a total.
void SolveStartAmountsSolid(int job, StartAmountLists& l) {
  const int w = WorkIndex(job);
  const core::WorkRecord& work = core::WorkTable[w];
  const int geometries = Geometries();
  const int bands = Clamp31(core::MeasureConditions.BandCount);
  const int black = core::StdBlackIndex;
  const bool black_valid = black >= 0 && black < core::kColorantSlots;

  // 1. Reference values.
  const double c = ContentsFactor(0, black);
  const double unit = black_valid ? core::ClStepShare1[black][1] * c : 0.0;
  const double base_amount = 100.0 * c;
  for (auto& row : l.amounts)
    for (auto& a : row) a = 0.0;
  // Has to follow the clearing above and precede the first prediction, because this entry alone
  // forms the base.
  l.amounts[3][0] = base_amount;
  const int abs_count = std::clamp(l.counts[0], 0, 10);

  auto predict = [&](Components& out) {
    core::AngleSpectra p{};
    // At least three flop-control entries are passed, so the base amount in entry 0 takes part
    // even when the formula has no flop-control colorant.
    ComputeSolidReflectance(ListView(l, abs_count, l.counts[1], l.counts[2], std::max(l.counts[3], 3)), p,
                            work.SubstrateSpectra);
    ToComponents(p, true, geometries, bands, out);
  };

  // 2. and 3. The base and its lift.
  Components target = {};
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < bands; ++k) target[g][k] = work.TargetSpectra[g][k];
  Components base = {};
  predict(base);
  Lift(base, target, geometries, bands);

  // 4. Each absorption colorant alone at the unit amount.
  Components single[10] = {};
  // Fitting stops at the first empty id, so ids must come first in the list; entries after a gap
  // keep an amount of 0.
  int n = 0;
  while (n < abs_count && l.ids[0][n] != -1) ++n;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < abs_count; ++k) l.amounts[0][k] = k == i ? unit : 0.0;
    predict(single[i]);
  }
  for (int k = 0; k < abs_count; ++k) l.amounts[0][k] = 0.0;

  // 5. and 6. The fit per geometry (a target band of 0 is taken at the floor).
  Components floored = {};
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < bands; ++k) floored[g][k] = std::max(target[g][k], kTargetFloor);
  double x[10][10] = {};
  FitPerGeometry(n, single, base, floored, geometries, bands, x);

  // 7. The fitted multiples are the amounts.
  for (int i = 0; i < n; ++i) {
    double mean = 0.0;
    // Negative multiples count in full here, so 0.4, -0.1 and 0.3 average to 0.2. Only the mean is
    // raised to 0.001, then capped at the colorant's maximum or, without one, at the base amount.
    for (int g = 0; g < geometries; ++g) mean += x[g][i];
    mean = geometries > 0 ? mean / geometries : 0.0;
    l.amounts[0][i] = std::min(std::max(mean, 0.001), MaximumLimitOf(0, l.ids[0][i], base_amount));
  }
}

// Counts are clamped to the group sizes, and entries beyond them are neither read nor written. The
// base amount therefore reaches the caller only when flopCount is at least 1.
void EstimateStartAmountsSolid(int job, const std::int32_t* absIds, double* absAmounts, int absCount,
                               const std::int32_t* metIds, double* metAmounts, int metCount,
                               const std::int32_t* pearlIds, double* pearlAmounts, int pearlCount,
                               const std::int32_t* flopIds, double* flopAmounts, int flopCount) {
  StartAmountLists l;
  const std::int32_t* ids[4] = {absIds, metIds, pearlIds, flopIds};
  double* amounts[4] = {absAmounts, metAmounts, pearlAmounts, flopAmounts};
  const int sizes[4] = {6, 3, 3, 3};
  const int counts[4] = {absCount, metCount, pearlCount, flopCount};
  for (int c = 0; c < 4; ++c) {
    l.counts[c] = std::clamp(counts[c], 0, sizes[c]);
    for (int k = 0; k < l.counts[c]; ++k) l.ids[c][k] = ids[c][k];
  }
  SolveStartAmountsSolid(job, l);
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < l.counts[c]; ++k) amounts[c][k] = l.amounts[c][k];
}

// The first flop-control slot receives the base amount. Without such a slot the fit still uses the
// base, but no slot reports it.
void EstimateStartAmountsSolidSlots(int job, const std::int16_t ids[15], const std::uint8_t layers[15],
                                    const std::uint8_t classes[15], double amounts[15]) {
  static_cast<void>(layers);
  StartAmountLists l;
  int from[4][15] = {};
  SlotsToLists(ids, classes, l, from, 10);
  SolveStartAmountsSolid(job, l);
  ListsToSlots(l, from, amounts);
}

}  // namespace engine
