/*
 * Converts formula amounts between quantities and percents and works out what to add to a batch,
 * with one routine serving three argument layouts. Each public function gathers pointers to the
 * entries that take part into an EntryList, and Convert does the arithmetic for the chosen mode.
 * Because the list holds pointers, results land directly in the caller's arrays. The Form passed
 * along decides how empty entries and tiny rests are treated.
 */
#include "engine/recipe/amount_conversion.h"

#include <cmath>

namespace engine {

namespace {

// The pointers refer to single elements of the caller's arrays; filled is false for an empty id.
struct Entry {
  bool filled;
  double* a;
  double* b;
  double* c;
};

// The entries that take part, in processing order. At most 6 + 3 + 3 + 3 + 10 or 15 + 10.
struct EntryList {
  Entry e[25];
  int n = 0;
  void Add(bool filled, double* a, double* b, double* c, int i) { e[n++] = {filled, a + i, b + i, c + i}; }
};

enum class Form { Grouped, Layer, Slot };

// Rests this close to 0 count as 0.
double SettleRest(double rest, Form form) {
  // The layer form keeps a clearly negative rest, while the other forms turn every negative rest
  // into 0. Shares adding up to 103 thus give a rest of -3 for a layer and 0 for a grouped or slot
  // formula.
  if (form == Form::Layer) return std::fabs(rest) < 1e-5 ? 0.0 : rest;
  return rest < 1e-10 ? 0.0 : rest;
}

// Each refusal is decided before the first write, so a new check has to go ahead of the loops that
// fill A or C.
int Convert(const EntryList& list, Form form, double base_amount, double batch_amount, double& total,
            double& base_addition, int mode) {
  // Modes 0 and 1 write into empty grouped entries too (whatever their B holds); the slot
  // form lists only set components.
  auto covered = [form](const Entry& e) { return e.filled || form != Form::Slot; };
  switch (mode) {
    case kAmountQuantitiesToPercent: {
      // With a base of 50 and filled B values of 30 and 20, t is 100, the entries get 30 and 20
      // percent, and total becomes 50.
      double t = base_amount;
      for (int i = 0; i < list.n; ++i)
        if (list.e[i].filled) t += *list.e[i].b;
      if (t == 0.0) return -1;
      for (int i = 0; i < list.n; ++i)
        if (covered(list.e[i])) *list.e[i].a = *list.e[i].b / t * 100.0;
      total = (t - base_amount) / t * 100.0;
      return 0;
    }
    case kAmountPercentToQuantities:
      if (batch_amount <= 0.0) return -1;
      for (int i = 0; i < list.n; ++i)
        if (covered(list.e[i])) *list.e[i].a = *list.e[i].b * batch_amount / 100.0;
      return 0;
    case kAmountAddOnly: {
      // No share may need less material than is already there, so the largest current-to-new ratio
      // sets the new batch. With a batch of 100, one component going from 10 to 20 percent and the
      // base from 90 to 80, the ratios are 0.5 and 1.125; the batch grows to 112.5, the component
      // gets 12.5 and the base 0.
      double ratio = 0.0, current_sum = 0.0, new_sum = 0.0;
      for (int i = 0; i < list.n; ++i) {
        const Entry& e = list.e[i];
        if (!e.filled) continue;
        const double c = *e.b, n = *e.a;
        if (n == 0.0) {
          if (c > 0.0) return -1;  // the component would have to be taken out
          // A share of 0 on both sides is skipped, which avoids 0 / 0 below.
          if (c == 0.0) continue;
        }
        if (c / n > ratio) ratio = c / n;
        current_sum += c;
        new_sum += n;
      }
      const double current_rest = SettleRest(100.0 - current_sum, form);
      const double new_rest = SettleRest(100.0 - new_sum, form);
      if (new_rest == 0.0 && current_rest > 0.0) return -1;  // the base would have to be taken out
      // New shares above 100 % leave a negative base: it could only be reached by
      // removing base from the can.
      if (new_rest < 0.0) return -1;
      if (!(new_rest == 0.0 && current_rest == 0.0) && current_rest / new_rest > ratio) ratio = current_rest / new_rest;
      const double new_batch = ratio * batch_amount;
      for (int i = 0; i < list.n; ++i) {
        const Entry& e = list.e[i];
        if (e.filled) *e.c = new_batch * *e.a / 100.0 - batch_amount * *e.b / 100.0;
      }
      base_addition = new_batch * new_rest / 100.0 - batch_amount * current_rest / 100.0;
      total = new_batch;
      return 0;
    }
    case kAmountPercentAfterAdditions:
    case kAmountQuantitiesAfterAdditions: {
      double q[25], s = 0.0;
      for (int i = 0; i < list.n; ++i) {
        const Entry& e = list.e[i];
        if (!e.filled) continue;
        // Mode 3 first turns the percent into a quantity: 10 percent of a batch of 200 plus an
        // addition of 5 gives 25. Elements of q for empty entries stay unset, and the last loop
        // skips the same entries.
        q[i] = mode == kAmountPercentAfterAdditions ? *e.b * batch_amount / 100.0 + *e.c : *e.b + *e.c;
        s += q[i];
      }
      const double t = batch_amount + (s + base_amount);
      if (t == 0.0) return -1;
      for (int i = 0; i < list.n; ++i)
        if (list.e[i].filled) *list.e[i].a = q[i] / t * 100.0;
      total = t;
      return 0;
    }
    default:
      return 0;
  }
}

// Entry ranges [from, to) per group for each layer part: absorption, metallic, pearl,
// flop control, additives.
struct Range {
  int from, to;
};
// Rows 1 and 2 split every group without gap or overlap, and so do rows 3 and 4; a bound moved in
// one row has to move in its partner. MakePlan in append_corrections.cpp draws the same borders on
// its 25 entries.
constexpr Range kLayerParts[5][5] = {
    {{0, 6}, {0, 3}, {0, 3}, {0, 3}, {0, 10}},  // whole formula
    {{0, 4}, {0, 0}, {0, 0}, {0, 1}, {0, 5}},   // three-coat base
    {{4, 6}, {0, 3}, {0, 3}, {1, 3}, {5, 10}},  // three-coat top
    {{0, 4}, {0, 3}, {0, 3}, {0, 2}, {0, 5}},   // candy base
    {{4, 6}, {0, 0}, {0, 0}, {2, 3}, {5, 10}},  // candy top
};

void AddGroup(EntryList& list, const std::int32_t* ids, double* a, double* b, double* c, Range r) {
  // Empty entries are listed as well, marked as not filled, since modes 0 and 1 may write to them.
  for (int i = r.from; i < r.to; ++i) list.Add(ids[i] != -1, a, b, c, i);
}

}  // namespace

int ConvertFormulaAmounts(const std::int32_t* absorption_ids, double* absorption_a, double* absorption_b,
                          double* absorption_c, const std::int32_t* metallic_ids, double* metallic_a,
                          double* metallic_b, double* metallic_c, const std::int32_t* pearl_ids, double* pearl_a,
                          double* pearl_b, double* pearl_c, const std::int32_t* flop_ids, double* flop_a,
                          double* flop_b, double* flop_c, double base_amount, double batch_amount, double& total,
                          double& base_addition, int mode) {
  EntryList list;
  AddGroup(list, absorption_ids, absorption_a, absorption_b, absorption_c, {0, 6});
  AddGroup(list, metallic_ids, metallic_a, metallic_b, metallic_c, {0, 3});
  AddGroup(list, pearl_ids, pearl_a, pearl_b, pearl_c, {0, 3});
  AddGroup(list, flop_ids, flop_a, flop_b, flop_c, {0, 3});
  return Convert(list, Form::Grouped, base_amount, batch_amount, total, base_addition, mode);
}

int ConvertLayerFormulaAmounts(const std::int32_t* absorption_ids, double* absorption_a, double* absorption_b,
                               double* absorption_c, const std::int32_t* metallic_ids, double* metallic_a,
                               double* metallic_b, double* metallic_c, const std::int32_t* pearl_ids, double* pearl_a,
                               double* pearl_b, double* pearl_c, const std::int32_t* flop_ids, double* flop_a,
                               double* flop_b, double* flop_c, const std::int32_t* additive_ids, double* additive_a,
                               double* additive_b, double* additive_c, double base_amount, double batch_amount,
                               double& total, double& base_addition, int mode, int layer_part) {
  if (layer_part < 0 || layer_part > 4) return -1;
  const auto& r = kLayerParts[layer_part];
  EntryList list;
  AddGroup(list, absorption_ids, absorption_a, absorption_b, absorption_c, r[0]);
  AddGroup(list, metallic_ids, metallic_a, metallic_b, metallic_c, r[1]);
  AddGroup(list, pearl_ids, pearl_a, pearl_b, pearl_c, r[2]);
  AddGroup(list, flop_ids, flop_a, flop_b, flop_c, r[3]);
  AddGroup(list, additive_ids, additive_a, additive_b, additive_c, r[4]);
  return Convert(list, Form::Layer, base_amount, batch_amount, total, base_addition, mode);
}

int ConvertSlotFormulaAmounts(const std::int16_t* slot_ids, const std::uint8_t* layers, const std::uint8_t*,
                              double* slot_a, double* slot_b, double* slot_c, const std::int32_t* additive_ids,
                              double* additive_a, double* additive_b, double* additive_c, double base_amount,
                              double batch_amount, double& total, double& base_addition, int layer_selector, int mode) {
  if (layer_selector != 0 && layer_selector != 1) return -1;
  // Only the other layer's byte is excluded, so a slot whose byte is neither 0 nor 1 takes part
  // under both selectors.
  const std::uint8_t excluded = layer_selector == 0 ? 1 : 0;
  EntryList list;
  for (int i = 0; i < 15; ++i)
    if (slot_ids[i] != -1 && layers[i] != excluded) list.Add(true, slot_a, slot_b, slot_c, i);
  AddGroup(list, additive_ids, additive_a, additive_b, additive_c, layer_selector == 0 ? Range{0, 5} : Range{5, 10});
  return Convert(list, Form::Slot, base_amount, batch_amount, total, base_addition, mode);
}

}  // namespace engine
