/*
 * Coordinate search over the amounts of up to fifteen slots in two layers. It first sorts the
 * slots into eight groups and fills one SlotTrialFrame with fix modes, flags, limits, start
 * amounts and reference sums; later steps read what earlier ones stored, so their order matters.
 * RunCoordinatePasses then steps the slots: BuildSlotTrial turns a step into a whole formula,
 * score rates it, and an accepted trial becomes the current formula. The best amounts go back to
 * the caller's array after the last pass.
 */
#include "engine/optimise/slot_search.h"

#include <algorithm>

#include "core/data/flop_target.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optimise/layered_search_support.h"
#include "engine/optimise/slot_trial.h"

namespace engine {
namespace {

constexpr int kSlots = 15;

bool IsEffectClass(int c) { return c == 1 || c == 2; }

}  // namespace

void SlotAmountSearch(int job, double total, double /*layerRatio*/, const std::int16_t ids[kSlots],
                      double amounts[kSlots], const std::uint8_t layers[kSlots], const std::uint8_t classes[kSlots],
                      int iterationLimit, int enforceLower) {
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  core::WorkRecord& cw = core::WorkTable[core::CurrentWork];
  const SearchTarget target = PrepareSearchTarget(job);
  // Two records are in use: the fix settings and the flop target of the presets come from the
  // current work, the coat type, class limits and scored flop target from the work named by the
  // search target.
  core::WorkRecord& jw = core::WorkTable[target.job];
  const core::SlotModel model = SlotModelOf(jw.CoatType);
  if (model == core::SlotModel::kNone) return;  // nothing could score a trial

  // Slot groups.
  SlotTrialFrame f;
  f.enforce_lower = enforceLower == 1;
  int group_of[kSlots];
  for (int s = 0; s < kSlots; ++s) {
    group_of[s] = -1;
    // Slots outside the two layers or four classes must be dropped before SlotGroupOf, whose
    // result indexes arrays of eight groups: layer 1 with class 3 gives 7, the last index.
    if (ids[s] == -1 || layers[s] > 1 || classes[s] > 3) continue;
    const int g = SlotGroupOf(layers[s], classes[s]);
    group_of[s] = g;
    f.group_slots[g][f.group_count[g]++] = s;
  }

  // Fix modes and flags: the base layer's from the current work, the top layer's from 0.
  for (int m = 0; m < 5; ++m) f.modes[0][m] = core::FixControl(cw)[m];
  for (auto& modes : f.modes)
    if (modes[kModeEffect] != 0) modes[kModeMetallic] = modes[kModePearl] = 0;
  int marked[kSlotGroups] = {};  // slots flagged by SlotFixFlags
  for (int s = 0; s < kSlots; ++s) {
    if (ids[s] == -1) continue;
    f.flagged[s] = core::SlotFixFlags(cw)[s] != 0;
    if (f.flagged[s] && group_of[s] >= 0) ++marked[group_of[s]];
  }
  // A group mode flags all slots of its group. The marks were counted before this, so a metallic
  // group fixed by its mode alone does not switch on the joint effect mode below.
  for (int g = 0; g < kSlotGroups; ++g) {
    const int layer = g / 4, c = g % 4;
    for (int i = 0; i < f.group_count[g]; ++i) {
      const int s = f.group_slots[g][i];
      if (f.modes[layer][c] != 0 || (IsEffectClass(c) && f.modes[layer][kModeEffect] != 0)) f.flagged[s] = true;
    }
  }
  // Single flagged slots in a group without a mode are held by value. This must follow the
  // flagging above: otherwise the new mode would flag the unmarked slots of the group too.
  for (int layer = 0; layer < 2; ++layer) {
    for (int c = 0; c < 4; ++c)
      if (f.modes[layer][c] == 0 && marked[SlotGroupOf(layer, c)] > 0) f.modes[layer][c] = core::kFixValue;
    if (f.modes[layer][kModeEffect] == 0 && (marked[SlotGroupOf(layer, 1)] > 0 || marked[SlotGroupOf(layer, 2)] > 0))
      f.modes[layer][kModeEffect] = core::kFixValue;
  }

  // Base total.
  double given_base = 0;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < f.group_count[c]; ++i) given_base += amounts[f.group_slots[c][i]];
  const double T = total != 0 ? total : (given_base != 0 ? given_base : 100);
  f.base_total = T;

  // Flop-adjuster presets of the top layer.
  double preset[kSlots] = {};
  bool collected[kSlots] = {};
  const double F = core::FlopTarget(cw);
  // The presets apply when the top-layer adjusters of kind 7 all stand at 0; one amount already
  // given cancels them. With two adjusters, each starts at half of its own value.
  if (f.group_count[7] > 0 && F != 0) {
    int n = 0;
    for (int i = 0; i < f.group_count[7]; ++i) {
      const int s = f.group_slots[7][i];
      if (FlopKindOf(ids[s]) != 7) continue;
      if (amounts[s] != 0) {
        for (bool& c : collected) c = false;
        n = 0;
        break;
      }
      collected[s] = true;
      ++n;
    }
    for (int s = 0; s < kSlots; ++s)
      if (collected[s]) preset[s] = FlopAdjusterStartOf(ids[s], F) / n;
  }

  // Slot limits.
  double cap[3] = {100, 100, 100};  // the metallic and pearl caps
  // The smallest non-zero level over both layers sets the cap of a class: levels 10 and 20 give
  // 15, a single level of 80 gives 100. Only top-layer slots are held to it.
  for (int c : {1, 2}) {
    double smallest = 0;
    for (int layer = 0; layer < 2; ++layer) {
      const int g = SlotGroupOf(layer, c);
      for (int i = 0; i < f.group_count[g]; ++i) {
        const double v = EffectVariantLevel(c, ids[f.group_slots[g][i]]);
        if (v != 0 && (smallest == 0 || v < smallest)) smallest = v;
      }
    }
    if (smallest != 0) cap[c] = std::min(1.5 * smallest, 100.0);
  }
  for (int s = 0; s < kSlots; ++s) {
    if (group_of[s] < 0) continue;
    const int c = classes[s], id = ids[s];
    f.minimum[s] = MinimumLimitOf(c, id);
    f.no_amount[s] = c == core::kFlopControl && FlopKindOf(id) == 2;
    double maximum = MaximumLimitOf(c, id);
    if (layers[s] == 0) {
      f.maximum[s] = maximum != 0 ? maximum : 100;
      continue;
    }
    // A top-layer slot without a table maximum takes one derived from its colorant's levels, where
    // the base layer falls back to 100.
    if (maximum == 0) {
      if (c == core::kAbsorption) {
        maximum = AbsorptionLevelMaximum(id);
      } else if (c == core::kFlopControl) {
        const double* levels = ValidColorant(id) ? core::FfLevelConc[id] : nullptr;
        maximum = !levels ? 0 : levels[1] != 0 ? 4 * levels[1] : 4 * levels[0];
      } else {
        maximum = EffectLevelMaximum(c, id);
      }
    }
    f.maximum[s] = std::min(maximum, IsEffectClass(c) ? cap[c] : T);
  }

  // The given base amounts brought to T by contents-corrected sums, in the caller's array.
  double weighted = 0, flagged_base = 0;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < f.group_count[c]; ++i) {
      const int s = f.group_slots[c][i];
      weighted += amounts[s] / ContentsFactorOf(classes[s], ids[s]);
      if (f.flagged[s]) flagged_base += amounts[s];
    }
  // Flagged amounts stay and the others fill the rest: with T 100, a weighted sum of 80 and 20
  // flagged, the others are multiplied by 80/60, so 30 becomes 40. The tests keep the divisor from
  // being 0 and skip amounts already at T.
  if (weighted != T && weighted != 0 && weighted != flagged_base) {
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < f.group_count[c]; ++i) {
        const int s = f.group_slots[c][i];
        if (!f.flagged[s]) amounts[s] = (T - flagged_base) * amounts[s] / (weighted - flagged_base);
      }
  }

  // Start amounts.
  for (int s = 0; s < kSlots; ++s) {
    if (group_of[s] < 0) continue;
    if (layers[s] == 0) {
      f.start[s] = std::min(amounts[s], f.maximum[s]);
    } else if (collected[s]) {
      f.start[s] = preset[s];
    } else {
      f.start[s] = f.maximum[s] != 0 ? std::min(amounts[s], f.maximum[s]) : amounts[s];
    }
  }
  // Has to come after the flags and start amounts are final, since the sums are built from both.
  SetSlotReferenceSums(f);
  for (int c = 0; c < 4; ++c)
    f.class_maximum[c] = core::ClassMaximum(jw)[c], f.class_minimum[c] = core::ClassMinimum(jw)[c];

  double current[kSlots], trial[kSlots];
  std::copy(f.start, f.start + kSlots, current);
  std::copy(f.start, f.start + kSlots, trial);
  const AppearanceWeights weights = LayeredWeights(target.job);
  const double flop_target = core::FlopTarget(jw);
  bool adjuster_on_top = false;
  for (int i = 0; i < f.group_count[7]; ++i) adjuster_on_top |= FlopKindOf(ids[f.group_slots[7][i]]) == 7;
  AmountScore spare;
  const AmountScore* scored = &spare;  // the last score, scored in place where it is kept
  RecentScores recent;                 // trials clamped to a bound come back
  auto score = [&](const double* x) {
    scored = &recent.FindOrMake(x, kSlots, kScoreAll, spare, [&](AmountScore* out) {
      ScoreLayered(
          SlotPredictor(ids, x, layers, classes, model == core::SlotModel::kSolidBase), target, weights,
          adjuster_on_top ? flop_target : 0, [&] { return FlopControlFactorOfSlots(ids, x, layers, classes); }, out);
    });
    return scored->score;
  };
  const double best = score(current);

  int components[kSlots], count = 0;
  for (int g = 0; g < kSlotGroups; ++g) {
    const int layer = g / 4, c = g % 4;
    for (int i = 0; i < f.group_count[g]; ++i) {
      const int s = f.group_slots[g][i];
      if (g == 7 && f.no_amount[s]) continue;
      // A Value slot is put back to its start amount when the trial is built, so a step on it
      // would be wasted.
      if (f.flagged[s] && f.modes[layer][c] == 3) continue;
      if (f.flagged[s] && IsEffectClass(c) && f.modes[layer][kModeEffect] == 3) continue;
      components[count++] = s;
    }
  }
  RunCoordinatePasses(
      components, count, iterationLimit, best, PassRules{},
      [&](int slot, double step) {
        BuildSlotTrial(f, current, group_of[slot], slot, step, trial);
        return score(trial);
      },
      [&] {
        // The accepted formula is the one scored last, so trial and scored must still hold that
        // step's results when this runs.
        std::copy(trial, trial + kSlots, current);
        PublishLivePrediction(*scored);
      });

  for (int s = 0; s < kSlots; ++s)
    if (ids[s] != -1) amounts[s] = current[s];
}

}  // namespace engine
