/*
 * Works out what to add to the left-over in a can to bring it to its step amount in the new
 * formula's proportions. The used colorants are sorted by layer into a base and a top list, and
 * one pass per can then computes the additions, scaling them down if the can's limit is exceeded.
 * A formula with a single layer uses the main can only and leaves the base can's fields as they
 * came in.
 */
#include "engine/recipe/batch_additions.h"

#include <algorithm>
#include <vector>

#include "core/data/tables/coat_layout.h"

namespace engine {

namespace {

// A used member of a pass: its new and current percent and its addition.
struct Member {
  double new_percent, current_percent;
  // Points into the caller's array, so a pass can write the result and rescale it in place.
  double* addition;
};

struct Additives {
  const std::int16_t* ids;
  const float* new_amounts;
  const float* current_amounts;
  float* additions;
};

// An addition is the amount wanted in the full step less the amount already in the left-over. With
// step 1000, left_over 200, 50 percent new and 30 percent current, it is 500 - 60 = 440. Where the
// left-over holds too much already, the addition is 0.
void Pass(const std::vector<Member>& members, const Additives& a, int first, int last, double limit, double left_over,
          double& step, double& remainder) {
  double sum = 0.0;
  for (const Member& m : members) {
    *m.addition = std::max(0.0, (step * m.new_percent - left_over * m.current_percent) / 100.0);
    sum += *m.addition;
  }
  for (int i = first; i <= last; ++i) {
    if (a.ids[i] == -1) continue;
    const double add = (step * a.new_amounts[i] - left_over * a.current_amounts[i]) / 100.0;
    a.additions[i] = add < 0.0 ? 0.0f : static_cast<float>(add);
    sum += a.additions[i];
  }
  // Additions raised to 0 can push the sum past the amount to be filled, hence the lower bound.
  remainder = std::max(0.0, (step - left_over) - sum);
  if (!(step > limit)) return;
  // Here step exceeds limit, so a positive e means a larger d and no division by zero. With step
  // 1000, limit 800 and left_over 200, f is 600 / 800 = 0.75 and an addition of 440 becomes 330.
  const double d = step - left_over, e = limit - left_over;
  const double f = e > 0.0 ? e / d : 0.0;
  for (const Member& m : members) *m.addition *= f;
  for (int i = first; i <= last; ++i)
    if (a.ids[i] != -1) a.additions[i] = a.additions[i] * static_cast<float>(f);
  remainder *= f;
  // A left-over at or above the limit gets no additions, and the step becomes the left-over
  // itself.
  step = e > 0.0 ? limit : left_over;
}

struct Group {
  const std::int32_t* ids;
  const double* new_percent;
  const double* current_percent;
  double* additions;
};

void Add(std::vector<Member>& members, const Group& g, int i) {
  if (g.ids[i] != -1) members.push_back({g.new_percent[i], g.current_percent[i], &g.additions[i]});
}

}  // namespace

void ComputeBatchAdditions(
    int coat_type, const std::int32_t (&absorption_ids)[6], const double (&absorption_new)[6],
    const double (&absorption_current)[6], double (&absorption_additions)[6], const std::int32_t (&metallic_ids)[3],
    const double (&metallic_new)[3], const double (&metallic_current)[3], double (&metallic_additions)[3],
    const std::int32_t (&pearl_ids)[3], const double (&pearl_new)[3], const double (&pearl_current)[3],
    double (&pearl_additions)[3], const std::int32_t (&flop_ids)[3], const double (&flop_new)[3],
    const double (&flop_current)[3], double (&flop_additions)[3], const std::int16_t (&slot_ids)[15],
    const double (&slot_new)[15], const double (&slot_current)[15], double (&slot_additions)[15],
    const std::uint8_t (&slot_layers)[15], const std::int16_t (&additive_ids)[10], const float (&additive_new)[10],
    const float (&additive_current)[10], float (&additive_additions)[10], BatchCans& cans) {
  // Unused slots keep these zeros, as does everything for a coat type that is neither grouped nor
  // slot-based.
  std::fill(std::begin(absorption_additions), std::end(absorption_additions), 0.0);
  for (double* additions : {metallic_additions, pearl_additions, flop_additions})
    std::fill(additions, additions + 3, 0.0);
  std::fill(std::begin(slot_additions), std::end(slot_additions), 0.0);
  std::fill(std::begin(additive_additions), std::end(additive_additions), 0.0f);

  const Group abs{absorption_ids, absorption_new, absorption_current, absorption_additions};
  const Group met{metallic_ids, metallic_new, metallic_current, metallic_additions};
  const Group pearl{pearl_ids, pearl_new, pearl_current, pearl_additions};
  const Group flop{flop_ids, flop_new, flop_current, flop_additions};
  const Additives a{additive_ids, additive_new, additive_current, additive_additions};
  std::vector<Member> base, top;
  auto base_pass = [&](int first, int last) {
    Pass(base, a, first, last, cans.base_limit, cans.base_left_over, cans.base_step, cans.base_remainder);
  };
  auto main_pass = [&](const std::vector<Member>& members, int first, int last) {
    Pass(members, a, first, last, cans.main_limit, cans.main_left_over, cans.main_step, cans.main_remainder);
  };

  if (core::IsGroupedCoatType(coat_type)) {
    // The members of each layer in slot order; a single-layer formula has only the main can.
    const Group* groups[4] = {&abs, &met, &pearl, &flop};
    const int first[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    const int count[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};
    const bool layered = core::IsLayeredGrouped(coat_type);
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < count[g]; ++i)
        Add(layered && core::GroupedSlotLayer(coat_type, first[g] + i) == 0 ? base : top, *groups[g], i);
    const core::CoatLayout& layout = core::CoatLayoutOf(coat_type);
    // These ranges end one past their last additive while Pass includes its last, hence the - 1
    // below; an empty range runs no iteration.
    const core::CoatRange base_additives = layout.layer[0].additives,
                          top_additives = layout.layer[layout.layers - 1].additives;
    if (layered) base_pass(base_additives.from, base_additives.to - 1);
    main_pass(top, top_additives.from, top_additives.to - 1);
  } else if (core::IsSlotCoatType(coat_type)) {
    // One used slot outside layer 0 makes the formula layered. A slot in a layer other than 0 or 1
    // joins neither list and keeps its zero addition.
    bool layered = false;
    for (int s = 0; s < 15; ++s) {
      if (slot_ids[s] == -1) continue;
      const Member m{slot_new[s], slot_current[s], &slot_additions[s]};
      if (slot_layers[s] == 0) base.push_back(m);
      if (slot_layers[s] != 0) layered = true;
      if (slot_layers[s] == 1) top.push_back(m);
    }
    // With every used slot in layer 0, the base list is the whole formula and goes to the main
    // can.
    if (!layered) {
      main_pass(base, 0, 4);
    } else {
      base_pass(0, 4);
      main_pass(top, 5, 9);
    }
  }
}

}  // namespace engine
