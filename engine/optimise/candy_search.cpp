/*
 * Searches the amounts of a two-layer candy formula by coordinate steps on one array of grouped
 * slots. CandyAmountSearch maps the caller's four id and amount arrays onto those slots, gathers
 * limits, fixed flags and start amounts into a CandyFrame, and hands RunGroupedSlotPasses a
 * callback to BuildCandyTrial. That function derives a complete trial from the accepted amounts,
 * the moved slot and the step. The frame must be complete before the passes start, because it is
 * the only state a trial reads besides those arguments. The amounts left in `current` go back to
 * the caller's arrays.
 */
#include "engine/optimise/candy_search.h"

#include <algorithm>
#include <initializer_list>

#include "core/data/flop_target.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optimise/layered_search_support.h"

namespace engine {
namespace {

constexpr int kSlots = core::kGroupedSlots;
constexpr int kMet0 = core::kMetallicSlot0, kPearl0 = core::kPearlSlot0, kFlop0 = core::kFlopSlot0;
constexpr int kTopFlop = kFlop0 + 2;

// A base group: the step, the floor, the slot maximum, the minimum with enforceLower, then
// the class maximum of the job.
void BuildBaseGroup(const CandyFrame& f, SlotRange r, int colorant_class, const double current[kSlots], int moved,
                    double step, double trial[kSlots]) {
  for (int s = r.first; s < r.first + r.count; ++s) {
    const double t = MovedAmount(current[s], s == moved, step, f.maximum[s], f.minimum[s], f.enforce_lower);
    trial[s] = f.no_amount[s] ? 0 : t;
  }
  // A class maximum of 0 means no limit. Otherwise the group shrinks in proportion: 30 and 20
  // under a maximum of 40 give the factor 0.8 and become 24 and 16.
  const double maximum = f.class_maximum[colorant_class];
  const double sum = RangeSum(r, trial);
  if (maximum != 0 && maximum < sum) ScaleRange(r, maximum / sum, trial);
  for (int s = r.first; s < r.first + r.count; ++s)
    if (f.no_amount[s]) trial[s] = 0;
}

}  // namespace

void BuildCandyTrial(const CandyFrame& f, const double current[kSlots], int moved, double step, double trial[kSlots]) {
  const SlotRange top_abs{4, f.n_top_abs}, top_flop{kTopFlop, f.n_top_flop};
  const SlotRange base_groups[] = {{0, f.n_base}, {kMet0, f.n_met}, {kPearl0, f.n_pearl}, {kFlop0, f.n_base_flop}};

  // Top layer: at most 100 by contents-corrected amounts.
  double as_is = 0;
  for (SlotRange r : {top_abs, top_flop})
    for (int s = r.first; s < r.first + r.count; ++s) {
      // Top-layer slots are stepped without a slot or class maximum; only the layer sum limits
      // them.
      trial[s] = f.no_amount[s] ? 0 : SteppedAmount(current[s], s == moved, step);
      // Dividing by the contents factor gives the corrected amount: 30 at factor 0.5 counts as 60.
      as_is += trial[s] / f.contents_factor[s];
    }
  // Both top groups take the same factor, so their proportions stay. A corrected sum of 125 gives
  // 0.8, which brings it to exactly 100.
  if (as_is > 100) {
    ScaleRange(top_abs, 100 / as_is, trial);
    ScaleRange(top_flop, 100 / as_is, trial);
  }

  // `c` indexes both base_groups and class_maximum, so the groups must stay in the order
  // absorption, metallic, pearl, flop control.
  for (int c = 0; c < 4; ++c) BuildBaseGroup(f, base_groups[c], c, current, moved, step, trial);

  // Fixed slots back at their start; the free slots of each layer take up its total.
  double held[2] = {}, free_part[2] = {};
  // The limits above may have scaled a fixed slot too, so it is reset before the sums are taken.
  // With a base total of 100, a fixed 30 and free slots adding up to 56, the free ones are later
  // multiplied by 70 / 56 = 1.25.
  auto split = [&](SlotRange r, int layer) {
    for (int s = r.first; s < r.first + r.count; ++s) {
      if (f.fixed[s]) trial[s] = f.start[s];
      (f.fixed[s] ? held[layer] : free_part[layer]) += trial[s];
    }
  };
  for (SlotRange r : base_groups) split(r, 0);
  split(top_abs, 1);
  split(top_flop, 1);
  auto scale_free = [&](SlotRange r, double factor) {
    for (int s = r.first; s < r.first + r.count; ++s)
      if (!f.fixed[s]) trial[s] *= factor;
  };
  // A base layer without free amount has nothing to scale; it is left as built.
  if (free_part[0] != 0)
    for (SlotRange r : base_groups) scale_free(r, (f.base_total - held[0]) / free_part[0]);
  // This second check uses plain amounts, without the contents factor, since restoring fixed slots
  // can raise the layer again. Held 40 and free 80 give 60 / 80 = 0.75, so the free part becomes
  // 60.
  if (held[1] + free_part[1] > 100 && free_part[1] != 0) {
    const double factor = (100 - held[1]) / free_part[1];
    scale_free(top_abs, factor);
    scale_free(top_flop, factor);
  }
}

void CandyAmountSearch(int job, double total, double /*layerRatio*/, const std::int32_t* absIds, double* absAmounts,
                       int /*absCount*/, const std::int32_t* metIds, double* metAmounts, int /*metCount*/,
                       const std::int32_t* pearlIds, double* pearlAmounts, int /*pearlCount*/,
                       const std::int32_t* flopIds, double* flopAmounts, int /*flopCount*/, int iterationLimit,
                       int enforceLower) {
  // CurrentWork indexes WorkTable on the next line; out of range, the call returns with the
  // amounts untouched.
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  core::WorkRecord& cw = core::WorkTable[core::CurrentWork];
  const SearchTarget target = PrepareLayeredTarget(job);
  core::WorkRecord& jw = core::WorkTable[target.job];

  CandyFrame f;
  f.enforce_lower = enforceLower == 1;
  f.n_base = LeadingCount(absIds, 0, 4);
  f.n_met = LeadingCount(metIds, 0, 3);
  f.n_pearl = LeadingCount(pearlIds, 0, 3);
  f.n_base_flop = LeadingCount(flopIds, 0, 2);
  f.n_top_abs = LeadingCount(absIds, 4, 2);
  // The third flop-control entry belongs to the top layer, and -1 marks it empty. It is read on
  // every search, so flopIds needs three entries even when fewer are used.
  f.n_top_flop = flopIds[2] != -1 ? 1 : 0;
  f.base_total = total != 0 ? total : 100;
  const SlotRange base{0, f.n_base}, met{kMet0, f.n_met}, pearl{kPearl0, f.n_pearl}, base_flop{kFlop0, f.n_base_flop},
      top_abs{4, f.n_top_abs}, top_flop{kTopFlop, f.n_top_flop};
  const SlotRange groups[] = {base, met, pearl, base_flop, top_abs, top_flop};  // the order a pass moves them
  // Runs parallel to `groups`: the two top groups share the colorant categories of the base
  // absorption and flop-control groups.
  constexpr int kCategory[] = {0, 1, 2, 3, 0, 3};

  std::int32_t ids[kSlots];
  double start[kSlots] = {};
  for (int i = 0; i < kSlots; ++i) ids[i] = -1;
  const std::int32_t* group_ids[] = {absIds, metIds, pearlIds, flopIds, absIds, flopIds};
  const double* group_amounts[] = {absAmounts, metAmounts, pearlAmounts, flopAmounts, absAmounts, flopAmounts};
  // Offsets are class starts, not group starts. Slot 4 therefore reads absIds[4], and kTopFlop
  // reads flopIds[2].
  const int offset[] = {0, kMet0, kPearl0, kFlop0, 0, kFlop0};
  for (int g = 0; g < 6; ++g)
    for (int s = groups[g].first; s < groups[g].first + groups[g].count; ++s)
      ids[s] = group_ids[g][s - offset[g]], start[s] = group_amounts[g][s - offset[g]];

  // The metallic and pearl caps: 100, lowered to each colorant's third variant level; a
  // colorant without that level sets no cap rather than holding its class at 0.
  double cap[3] = {100, 100, 100};
  // Here `c` is both the group index and the effect category. Levels of 60 and 45 in one class
  // lower its cap to 45 for all its colorants.
  for (int c : {1, 2})
    for (int i = 0; i < groups[c].count; ++i) {
      const double v = EffectVariantLevel(c, ids[groups[c].first + i]);
      if (v != 0 && v < cap[c]) cap[c] = v;
    }
  for (int g = 0; g < 6; ++g) {
    const int cat = kCategory[g];
    for (int s = groups[g].first; s < groups[g].first + groups[g].count; ++s) {
      const int id = ids[s];
      f.contents_factor[s] = ContentsFactorOf(cat, id);
      f.no_amount[s] = cat == core::kFlopControl && FlopKindOf(id) == 2;
      f.fixed[s] = core::FixFlags(cw)[s] != 0;
      if (g >= 4) continue;  // the top layer has no slot limits
      f.minimum[s] = MinimumLimitOf(cat, id);
      // The colorant's own limit comes first, and 0 means none is set, so a level or step table
      // fills in. The result is then held to the base total, or to the class cap for metallic and
      // pearl: 70 under a cap of 45 becomes 45.
      double maximum = MaximumLimitOf(cat, id);
      if (cat == core::kAbsorption) {
        if (maximum == 0) maximum = AbsorptionLevelMaximum(id);
        maximum = std::min(maximum, f.base_total);
      } else if (cat == core::kFlopControl) {
        if (maximum == 0) maximum = 1.5 * FlopStepMaximum(id);
        maximum = std::min(maximum, f.base_total);
      } else {
        if (maximum == 0) maximum = EffectLevelMaximum(cat, id);
        maximum = std::min(maximum, cap[cat]);
      }
      f.maximum[s] = maximum;
    }
  }
  for (int c = 0; c < 4; ++c) f.class_maximum[c] = core::ClassMaximum(jw)[c];

  // The top flop adjuster starts from the flop target when it is given no amount.
  const double F = core::FlopTarget(cw);
  if (f.n_top_flop && F != 0 && start[kTopFlop] == 0)
    start[kTopFlop] = FlopKindOf(ids[kTopFlop]) == 7 ? FlopAdjusterStartOf(ids[kTopFlop], F) : 0;
  // Copied only after the top flop start is set, because BuildCandyTrial returns fixed slots to
  // f.start. A fixed top flop adjuster is thus held at its derived start rather than at 0.
  std::copy(start, start + kSlots, f.start);

  double current[kSlots];
  std::copy(start, start + kSlots, current);
  int components[kSlots], count = 0;
  for (int g = 0; g < 6; ++g)
    for (int s = groups[g].first; s < groups[g].first + groups[g].count; ++s) {
      // Slots left out here are never stepped themselves, yet a free one among them is still
      // rebuilt in every trial.
      if (f.fixed[s] || (g == 3 && f.no_amount[s])) continue;
      components[count++] = s;
    }
  RunGroupedSlotPasses(
      ids, current, target, core::FlopTarget(jw), components, count, iterationLimit,
      [&](const double* from, int slot, double step, double* trial) { BuildCandyTrial(f, from, slot, step, trial); });

  // Absorption array indices equal their grouped slots, so no offset is needed; the other classes
  // subtract their first slot.
  for (int s = 0; s < f.n_base; ++s) absAmounts[s] = current[s];
  for (int s = 4; s < 4 + f.n_top_abs; ++s) absAmounts[s] = current[s];
  for (int i = 0; i < f.n_met; ++i) metAmounts[i] = current[kMet0 + i];
  for (int i = 0; i < f.n_pearl; ++i) pearlAmounts[i] = current[kPearl0 + i];
  for (int i = 0; i < f.n_base_flop; ++i) flopAmounts[i] = current[kFlop0 + i];
  // Written even without a top flop colorant, so an unused third entry ends at 0.
  flopAmounts[2] = f.n_top_flop ? current[kTopFlop] : 0;
}

}  // namespace engine
