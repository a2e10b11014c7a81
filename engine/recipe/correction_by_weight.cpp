#include "engine/recipe/correction_by_weight.h"

#include <algorithm>
#include <cstdio>

#include "core/data/tables/coat_layout.h"
#include "engine/recipe/amount_conversion.h"
#include "engine/recipe/append_corrections.h"

namespace engine {

namespace {

using core::kFlopSlot0;
using core::kGroupedSlots;
using core::kMetallicSlot0;
using core::kPearlSlot0;

// The add-only conversion of the whole grouped formula from `start`: additions into `out`.
int AddOnly(const WeightCorrectionInput& in, double start, WeightCorrection& out) {
  SlotValues new_percent = in.new_percent, old_percent = in.old_percent;
  double total = 0.0, base_addition = 0.0;
  const int r = ConvertFormulaAmounts(
      in.ids.data(), new_percent.data(), old_percent.data(), out.additions.data(), in.ids.data() + kMetallicSlot0,
      new_percent.data() + kMetallicSlot0, old_percent.data() + kMetallicSlot0, out.additions.data() + kMetallicSlot0,
      in.ids.data() + kPearlSlot0, new_percent.data() + kPearlSlot0, old_percent.data() + kPearlSlot0,
      out.additions.data() + kPearlSlot0, in.ids.data() + kFlopSlot0, new_percent.data() + kFlopSlot0,
      old_percent.data() + kFlopSlot0, out.additions.data() + kFlopSlot0, 0.0, start, total, base_addition,
      kAmountAddOnly);
  if (r != 0) return r;
  for (int i = 0; i < kGroupedSlots; ++i)
    if (in.ids[i] == -1 || out.additions[i] < 0.0) out.additions[i] = 0.0;
  out.batch_total = total;
  // Base can only be added to the can, never weighed out of it.
  out.dump_weight = std::max(0.0, base_addition);
  out.start_weight = start;
  return 0;
}

// Below this (grams) an addition is a real removal, not rounding.
constexpr double kNegativeAdditionGrams = -1e-6;

// Additions from the start weight to `total` at the new percents, none negative; the rest of
// the way to `total` is base. False when an addition came out below zero.
bool ToTotal(const WeightCorrectionInput& in, double total, WeightCorrection& out) {
  double sum = 0.0;
  bool all_added = true;
  for (int i = 0; i < kGroupedSlots; ++i) {
    const double a = in.ids[i] == -1 ? 0.0 : (total * in.new_percent[i] - in.start_weight * in.old_percent[i]) / 100.0;
    if (a < kNegativeAdditionGrams) all_added = false;
    out.additions[i] = std::max(0.0, a);
    sum += out.additions[i];
  }
  out.dump_weight = std::max(0.0, total - in.start_weight - sum);
  out.batch_total = total;
  return all_added;
}

WeightCorrection Refused(WeightCorrectionStatus status, std::string_view text, const WeightCorrectionInput& in) {
  WeightCorrection out;
  out.status = status;
  out.message = std::string(text);
  out.start_weight = in.start_weight;
  return out;
}

}  // namespace

SlotBlocks BlocksOfCoatType(int coat_type) {
  SlotBlocks b;
  for (int i = 0; i < kGroupedSlots; ++i) {
    const int layer = core::StructureSlotLayer(coat_type, i);
    b.first[i] = layer == 0;
    b.second[i] = layer == 1;
  }
  return b;
}

void BlendFirstRemake(const CorrectionPolicy& policy, int coat_type, const SlotIds& ids, const SlotValues& before,
                      const std::array<bool, kGroupedSlots>& fixed, double total, SlotValues& amounts) {
  const SlotBlocks blocks = BlocksOfCoatType(coat_type);
  const double w = core::IsSolid(coat_type) || core::IsThreeCoat(coat_type) ? policy.remake.weight_solid_and_three_coat
                                                                            : policy.remake.weight_other;
  SlotValues blended{};
  double s = 0.0, f = 0.0;
  for (int i = 0; i < kGroupedSlots; ++i) {
    if (!blocks.first[i] || ids[i] == -1) continue;
    blended[i] = w * before[i] + (1.0 - w) * amounts[i];
    s += blended[i];
    if (fixed[i]) f += blended[i];
  }
  if (s - f == 0.0) return;  // no unfixed share to scale
  for (int i = 0; i < kGroupedSlots; ++i)
    if (blocks.first[i] && ids[i] != -1 && !fixed[i]) amounts[i] = (total - f) * blended[i] / (s - f);
}

void ShareSlotRemainder(double second_block_sum, const std::int16_t* slot_ids, double* slot_amounts) {
  const double room = 100.0 - std::min(second_block_sum, 100.0);
  int n = 0;
  double sum = 0.0;
  for (int i = 6; i <= 10; ++i) {
    if (slot_ids[i] == -1) continue;
    ++n;
    sum += slot_amounts[i];
  }
  if (n == 0) return;
  for (int i = 6; i <= 10; ++i) {
    if (slot_ids[i] == -1) continue;
    slot_amounts[i] = sum == 0.0 ? room / n : slot_amounts[i] * room / sum;
  }
}

WeightCorrection CorrectionByWeight(const CorrectionPolicy& policy, const WeightCorrectionInput& in) {
  const double a = in.start_weight, l = in.batch_limit;
  if (policy.require_start_weight && !(a > 0.0))
    return Refused(WeightCorrectionStatus::kWeightWrong, policy.weight_wrong, in);
  WeightCorrection out;
  out.start_weight = a;
  bool all_added = true;
  switch (in.append_kind) {
    case kAppendWithLimit: {
      const double c = in.new_total;
      if (c <= l) {
        all_added = ToTotal(in, c, out);
        break;
      }
      if (l <= a) {  // no room left in the can: nothing is added
        out.batch_total = a;
        break;
      }
      // Within the limit: every addition and the base shrink alike, so the shares added
      // keep their proportions and A plus all of it is L.
      all_added = ToTotal(in, c, out);
      double added = out.dump_weight;
      for (double x : out.additions) added += x;
      const double k = added > l - a ? (l - a) / added : 1.0;
      for (double& x : out.additions) x *= k;
      out.dump_weight *= k;
      out.batch_total = l;
      break;
    }
    case kAppendWithoutLimit:
      if (AddOnly(in, a, out) != 0) return Refused(WeightCorrectionStatus::kWeightWrong, policy.weight_wrong, in);
      break;
    case kUpToLimit:
      all_added = ToTotal(in, l, out);
      break;
    case kUpToLimitWithDump: {
      if (a > l) return Refused(WeightCorrectionStatus::kVolumeWrong, policy.volume_wrong, in);
      if (AddOnly(in, a, out) != 0) return Refused(WeightCorrectionStatus::kWeightWrong, policy.weight_wrong, in);
      if (out.batch_total > l) {
        const double scaled = a * l / out.batch_total;
        if (AddOnly(in, scaled, out) != 0)
          return Refused(WeightCorrectionStatus::kWeightWrong, policy.weight_wrong, in);
      }
      break;
    }
    case kScaleUp: {
      if (a > l) return Refused(WeightCorrectionStatus::kVolumeWrong, policy.volume_wrong, in);
      // A x p / 100 x (L / A - 1) written without the division, so an empty can scales too.
      double sigma = 0.0;
      for (int i = 0; i < kGroupedSlots; ++i) {
        if (in.ids[i] == -1) continue;
        const double x = in.new_percent[i] / 100.0 * (l - a);
        if (x < kNegativeAdditionGrams) all_added = false;
        out.additions[i] = std::max(0.0, x);
        sigma += in.new_percent[i];
      }
      // A formula above 100 % (both coats of a layered type) would ask for base to be taken
      // out; nothing can be weighed out of the can, so no base is added.
      out.dump_weight = std::max(0.0, (1.0 - sigma / 100.0) * (l - a));
      out.batch_total = l;
      break;
    }
    default:
      return Refused(WeightCorrectionStatus::kWeightWrong, policy.weight_wrong, in);
  }
  if (policy.refuse_negative_additions && !all_added)
    return Refused(WeightCorrectionStatus::kNegativeAddition, policy.weight_wrong, in);
  return out;
}

std::string FinalDeLevelText(double final_de_level) {
  char text[48];
  std::snprintf(text, sizeof text, "FINAL DE LEVEL is %4.1f", final_de_level);
  return text;
}

}  // namespace engine
