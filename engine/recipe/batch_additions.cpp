#include "engine/recipe/batch_additions.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// A used member of a pass: its new and current percent and its addition.
struct Member {
  double new_percent, current_percent;
  double* addition;
};

struct Additives {
  const std::int16_t* ids;
  const float* new_amounts;
  const float* current_amounts;
  float* additions;
};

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
  remainder = std::max(0.0, (step - left_over) - sum);
  if (!(step > limit)) return;
  const double d = step - left_over, e = limit - left_over;
  const double f = e > 0.0 ? e / d : 0.0;
  for (const Member& m : members) *m.addition *= f;
  for (int i = first; i <= last; ++i)
    if (a.ids[i] != -1) a.additions[i] = a.additions[i] * static_cast<float>(f);
  remainder *= f;
  step = e > 0.0 ? limit : left_over;
}

struct Group {
  const std::int32_t* ids;
  const double* new_percent;
  const double* current_percent;
  double* additions;
};

void Add(std::vector<Member>& members, const Group& g, int from, int to) {
  for (int i = from; i <= to; ++i)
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

  if (coat_type >= 0 && coat_type <= 3) {
    Add(top, abs, 0, 5), Add(top, met, 0, 2), Add(top, pearl, 0, 2), Add(top, flop, 0, 2);
    main_pass(top, 0, 9);
  } else if (coat_type == 4 || coat_type == 5) {
    Add(base, abs, 0, 3), Add(base, flop, 0, 0);
    Add(top, abs, 4, 5), Add(top, met, 0, 2), Add(top, pearl, 0, 2), Add(top, flop, 1, 2);
    base_pass(0, 4);
    main_pass(top, 5, 9);
  } else if (coat_type == 6 || coat_type == 7) {
    Add(base, abs, 0, 3), Add(base, met, 0, 2), Add(base, pearl, 0, 2), Add(base, flop, 0, 1);
    Add(top, abs, 4, 5), Add(top, flop, 2, 2);
    base_pass(0, 4);
    main_pass(top, 5, 9);
  } else if (coat_type == 108 || coat_type == 109 || (coat_type >= 200 && coat_type <= 205)) {
    bool layered = false;
    for (int s = 0; s < 15; ++s) {
      if (slot_ids[s] == -1) continue;
      const Member m{slot_new[s], slot_current[s], &slot_additions[s]};
      if (slot_layers[s] == 0) base.push_back(m);
      if (slot_layers[s] != 0) layered = true;
      if (slot_layers[s] == 1) top.push_back(m);
    }
    if (!layered) {
      main_pass(base, 0, 4);
    } else {
      base_pass(0, 4);
      main_pass(top, 5, 9);
    }
  }
}

}  // namespace engine
