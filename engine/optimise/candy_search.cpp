#include "engine/optimise/candy_search.h"

#include <initializer_list>

#include "engine/optimise/layered_search_support.h"

namespace engine {
namespace {

constexpr int kSlots = core::kGroupedSlots;
constexpr int kMet0 = core::kMetallicSlot0, kPearl0 = core::kPearlSlot0, kFlop0 = core::kFlopSlot0;
constexpr int kTopFlop = kFlop0 + 2;

double Stepped(const double current[kSlots], int s, int moved, double step) {
  double t = current[s];
  if (s == moved) {
    t += step;
    if (t < 0) t = 0.001;
  }
  return t;
}

// A base group: the step, the floor, the slot maximum, the minimum with enforceLower, then
// the class maximum of the job.
void BuildBaseGroup(const CandyFrame& f, SlotRange r, int colorant_class, const double current[kSlots], int moved,
                    double step, double trial[kSlots]) {
  for (int s = r.first; s < r.first + r.count; ++s) {
    double t = Stepped(current, s, moved, step);
    if (t > f.maximum[s]) t = f.maximum[s];
    if (f.enforce_lower && t < f.minimum[s]) t = f.minimum[s];
    trial[s] = f.no_amount[s] ? 0 : t;
  }
  const double maximum = f.class_maximum[colorant_class];
  const double sum = RangeSum(r, trial);
  if (maximum != 0 && maximum < sum) ScaleRange(r, maximum / sum, trial);
  for (int s = r.first; s < r.first + r.count; ++s)
    if (f.no_amount[s]) trial[s] = 0;
}

}  // namespace

void BuildCandyTrial(const CandyFrame& f, const double current[kSlots], int moved, double step,
                     double trial[kSlots]) {
  const SlotRange top_abs{4, f.n_top_abs}, top_flop{kTopFlop, f.n_top_flop};
  const SlotRange base_groups[] = {{0, f.n_base}, {kMet0, f.n_met}, {kPearl0, f.n_pearl}, {kFlop0, f.n_base_flop}};

  // Top layer: at most 100 by contents-corrected amounts.
  double as_is = 0;
  for (SlotRange r : {top_abs, top_flop})
    for (int s = r.first; s < r.first + r.count; ++s) {
      trial[s] = f.no_amount[s] ? 0 : Stepped(current, s, moved, step);
      as_is += trial[s] / f.contents_factor[s];
    }
  if (as_is > 100) {
    ScaleRange(top_abs, 100 / as_is, trial);
    ScaleRange(top_flop, 100 / as_is, trial);
  }

  for (int c = 0; c < 4; ++c) BuildBaseGroup(f, base_groups[c], c, current, moved, step, trial);

  // Fixed slots back at their start; the free slots of each layer take up its total.
  double held[2] = {}, free_part[2] = {};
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
  if (held[1] + free_part[1] > 100 && free_part[1] != 0) {
    const double factor = (100 - held[1]) / free_part[1];
    scale_free(top_abs, factor);
    scale_free(top_flop, factor);
  }
}

}  // namespace engine
