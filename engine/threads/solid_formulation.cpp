/*
 * Supplies the steps for building a solid formula: picking a white, setting starting amounts,
 * swapping colorants by amount, testing the series rule and searching for the best total amount.
 * Colorant limits, substitutes and job records come from the global tables in core, so results
 * depend on what those hold at the time of the call. The search ties the optimiser to the optical
 * model: it rescales a formula to a trial total, optimises it on one job, then scores it on that
 * job and a linked one, where lower is better.
 */
#include "engine/threads/solid_formulation.h"

#include <algorithm>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/amount_search_tables.h"
#include "core/data/colorant_substitutes.h"
#include "core/data/colorant_tables.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/recipe/formula_objectives.h"

namespace engine {

namespace {

constexpr int kAbs = core::kAbsorption, kFlop = core::kFlopControl;
constexpr int kTouchEdition = 3, kLimitEdition = 12, kCommandEdition = 17;
constexpr int kSearchSteps = 10;
constexpr int kSearchIterations = 50;

// Guards the table lookups below, which index by id. The category is not checked, so callers must
// pass a valid one.
bool IsColorant(int category, int id) { return id >= 0 && id < core::ColorantCount[category] && id < 100; }

// The substitute of `id` in `table`, or -1 when there is none that names a colorant.
int SubstituteOf(const core::SubstituteTable& table, int category, int id) {
  if (!IsColorant(category, id)) return -1;
  const int s = table[category][id];
  return IsColorant(category, s) ? s : -1;
}

double HighLimit(int category, int id) { return IsColorant(category, id) ? core::HighAmountLimit[category][id] : 0.0; }

// Replaces the id at `slot` by its low-amount substitute when the amount is below `limit`.
bool SubstituteLow(TwoCoatFormula& f, int category, int slot, double limit) {
  // The comparison is strict, so an amount equal to the limit keeps its id. Only the id changes;
  // the amount carries over to the substitute.
  const int s = SubstituteOf(core::LowAmountSubstitute, category, f.ids[category][slot]);
  if (s < 0 || !(f.amounts[category][slot] < limit)) return false;
  f.ids[category][slot] = s;
  return true;
}

bool SubstituteHigh(TwoCoatFormula& f, int category, int slot) {
  const int id = f.ids[category][slot];
  const int s = SubstituteOf(core::HighAmountSubstitute, category, id);
  if (s < 0 || !(f.amounts[category][slot] > HighLimit(category, id))) return false;
  f.ids[category][slot] = s;
  return true;
}

double LowLimit(int category, int id) { return IsColorant(category, id) ? core::ColorantSubNameLimit[category][id] : 0.0; }

void LabOf(const core::Spectrum31& curve, double lab[3]) {
  core::ColourTriple xyz{}, l{};
  core::SpectrumToXYZ(curve, xyz, 99, 99);
  core::XYZToLab(xyz, l, 99, 99);
  for (int c = 0; c < 3; ++c) lab[c] = l[c];
}

// Simulates the formula over one substrate and reduces the colour differences per geometry to one
// number. `geometries` may not exceed 10, the size of `de`; entries past it stay zero.
double ObjectiveOver(const GroupedFormula& view, const core::AngleSpectra& substrate, const core::AngleSpectra& target,
                     const double (*lab)[3], int geometries) {
  core::AngleSpectra prediction{};
  SimulateFormulaReflectance(view, prediction, substrate);
  double de[10] = {};
  for (int g = 0; g < geometries; ++g) {
    double p[3];
    LabOf(prediction[g], p);
    de[g] = core::DeltaEab(core::ColourTriple{p[0], p[1], p[2]}, core::ColourTriple{lab[g][0], lab[g][1], lab[g][2]});
  }
  return FormulaObjective(de, target, prediction);
}

void Scale(TwoCoatFormula& f, double factor) {
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < f.counts[g]; ++k) f.amounts[g][k] *= factor;
}

void Optimize(int work, double total, TwoCoatFormula& f, int iterations) {
  OptimizeFormula(work, total, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1], f.ids[2],
                  f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3], iterations);
}

}  // namespace

// Returns the lowest id in the flop category whose selection state is 1 or 2, or -1 when there is
// none.
int SolidWhite(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  const int n = std::clamp(core::ColorantCount[kFlop], 0, core::kColorantSlots);
  for (int id = 0; id < n; ++id)
    if (w.SelectionStates[kFlop][id] == 1 || w.SelectionStates[kFlop][id] == 2) return id;
  return -1;
}

// Gives white what the absorption colorants leave of the total. With total 100, black_factor 2,
// white_factor 0.5 and amounts summing to 100, the rest is (100 - 50) * 0.5 = 25.
void SolidStartRule(double* absorption, int count, double& white, double total, double black_factor,
                    double white_factor) {
  double s = 0.0;
  for (int k = 0; k < count; ++k) s += absorption[k];
  const double rest = (total - s / black_factor) * white_factor;
  if (rest < 0.0) {
    // A negative rest needs s > 0, so the scaling is defined.
    for (int k = 0; k < count; ++k) absorption[k] *= total * white_factor / s;
    white = 0.0;
  } else {
    white = rest;
  }
}

bool ApplySubstitutionRule(int edition, TwoCoatFormula& f, int count) {
  bool changed = false;
  switch (edition) {
    case kTouchEdition:
      changed |= SubstituteHigh(f, kFlop, 0);
      for (int k = 0; k < count; ++k) {
        // Low runs before high, so an id swapped in here is tested against its own high limit
        // next, with the same amount.
        changed |= SubstituteLow(f, kAbs, k, 1.0);
        changed |= SubstituteHigh(f, kAbs, k);  // the colorant now at the position
      }
      changed |= SubstituteLow(f, kFlop, 0, 1.0);
      break;
    case kLimitEdition:
      for (int k = 0; k < count; ++k) changed |= SubstituteLow(f, kAbs, k, LowLimit(kAbs, f.ids[kAbs][k]));
      changed |= SubstituteLow(f, kFlop, 0, LowLimit(kFlop, f.ids[kFlop][0]));
      break;
    case kCommandEdition:
      for (int k = 0; k < count; ++k) changed |= SubstituteLow(f, kAbs, k, 1.0);
      changed |= SubstituteLow(f, kFlop, 0, 1.0);
      break;
    default:
      break;
  }
  return changed;
}

// Adds up the amounts of colorants whose name starts with '4', including flop slot 0. A sum of
// exactly 80 does not drop the formula, while one with no such colorant sums to 0 and passes the
// amount test.
bool SeriesRuleDrops(const TwoCoatFormula& f, int count, int work) {
  auto in_series = [](int category, int id) { return IsColorant(category, id) && core::ColorantName[category][id][0] == '4'; };
  double sum = 0.0;
  for (int k = 0; k < count; ++k)
    if (in_series(kAbs, f.ids[kAbs][k])) sum += f.amounts[kAbs][k];
  if (in_series(kFlop, f.ids[kFlop][0])) sum += f.amounts[kFlop][0];
  const int line = core::CurrentPaintSystem;
  return line >= 0 && line <= 2 && sum < 80.0 && core::SeriesRuleMode(core::WorkTable[work]) == 0;
}

// Pass 0 walks down in tens: step 1 gives 90, step 9 gives 10. Pass 1 refines around the chosen
// level in 2% steps: for 70, step 1 gives 75.6, step 5 gives 70 and step 9 gives 64.4.
double ConcentrationLevel(int pass, int step, double chosen_level) {
  if (pass == 0) return (10 - step) * 100.0 / 10.0;
  const double level = ((5 - step) / 50.0 + 1.0) * chosen_level;
  return std::clamp(level, 10.0, 100.0);
}

// On a tie the earlier step wins, because only a strictly lower score replaces the best.
int BestConcentrationStep(const double* scores, int n) {
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (scores[i] < scores[best]) best = i;
  return best;
}

// Judges one formula on both jobs, each over its own substrate and against its own target, and
// adds the two with equal weight.
double LinkedJobScore(const ConcentrationTargets& t, const TwoCoatFormula& f) {
  const GroupedFormula view = f.View();
  return ObjectiveOver(view, core::WorkTable[t.work].SubstrateSpectra, *t.target, t.target_lab, t.geometries) +
         ObjectiveOver(view, core::WorkTable[t.linked].SubstrateSpectra, *t.linked_target, t.linked_lab, t.geometries);
}

// Returns false when stopped. `f` is written only at the end of a pass, so a stop during the
// second pass leaves the first pass's best in it.
bool ConcentrationSearch(const ConcentrationTargets& t, TwoCoatFormula& f, const std::stop_token& stop) {
  double chosen = 100.0;   // L
  double from = t.total;   // the total step 0's amounts belong to
  for (int pass = 0; pass < 2; ++pass) {
    TwoCoatFormula steps[kSearchSteps];
    double scores[kSearchSteps];
    steps[0] = f;
    scores[0] = LinkedJobScore(t, f);
    for (int i = 1; i < kSearchSteps; ++i) {
      if (stop.stop_requested()) return false;
      const double level = ConcentrationLevel(pass, i, chosen);
      // Each trial starts from step 0 rather than from the previous trial, so `from` is the right
      // divisor for every step: going from 100 to 70 scales by 0.7.
      steps[i] = steps[0];
      Scale(steps[i], level / from);
      Optimize(t.work, level, steps[i], kSearchIterations);
      scores[i] = LinkedJobScore(t, steps[i]);
    }
    if (stop.stop_requested()) return false;
    const int best = BestConcentrationStep(scores, kSearchSteps);
    f = steps[best];
    chosen = (10 - best) * 100.0 / 10.0;
    from = chosen;
  }
  return true;
}

}  // namespace engine
