/*
 * Predicts a three-coat formula by splitting it into a base layer and a top layer and feeding the
 * first prediction into the second. The shared coat layout decides which entries belong to which
 * layer. The solid model computes the base over the real substrate, then the two-coat kernel
 * computes the top with that base as its substrate. Variant 0 runs both steps, variant 1 puts the
 * top straight on the substrate, and variant 2 returns the base alone. Reference correction is
 * held off during the layer predictions and applied at most once, to the finished stack.
 */
#include "engine/optics/models/three_coat_model.h"

#include "core/data/state/calculation_state.h"
#include "core/data/tables/coat_layout.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_kernel.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/reference_correction.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

// Backing storage for both split formulas: the GroupedFormula objects built below point into these
// arrays, so they must not outlive or overlap another use of the same work area.
struct ThreeCoatWorkArea {
  core::AngleSpectra base;
  std::int32_t base_abs_ids[6], base_met_ids[3], base_prl_ids[3], base_flop_ids[3];
  double base_abs_amounts[6], base_met_amounts[3], base_prl_amounts[3], base_flop_amounts[3];
  std::int32_t top_ids[4][detail::kGroupEntries];
  double top_amounts[4][detail::kGroupEntries];
  int top_counts[4];
};

// Appends the non-empty entries first..last of a group to a compacted group.
void Append(ThreeCoatWorkArea& w, int group, const ColorantGroup& from, int first, int last, double scale) {
  // Both bounds are inclusive. Skipped entries leave no gap, so a kept entry may land at a lower
  // index than it had in the source group.
  for (int i = first; i <= last; ++i) {
    if (!detail::ValidColorant(from.ids[i])) continue;
    w.top_ids[group][w.top_counts[group]] = from.ids[i];
    w.top_amounts[group][w.top_counts[group]] = from.amounts[i] * scale;
    ++w.top_counts[group];
  }
}

// The structure the three-coat types share: which entries make the base and which the top.
constexpr const core::CoatLayout& ThreeCoatLayout() {
  for (const core::CoatLayout& row : core::kCoatLayouts)
    if (core::IsThreeCoat(row.coat_type)) return row;
  return core::kNoCoatLayout;
}
constexpr const core::CoatLayout& kThreeCoat = ThreeCoatLayout();

// The entries of `from` that `range` holds, in their places; the others empty.
void Keep(const ColorantGroup& from, core::CoatRange range, int size, std::int32_t* ids, double* amounts) {
  // Positions are preserved rather than compacted because the solid model reads flop-control entry
  // 0 as the white and searches entries 0..2 for a top coat.
  for (int i = 0; i < size; ++i) {
    ids[i] = range.Contains(i) ? from.ids[i] : -1;
    amounts[i] = range.Contains(i) ? from.amounts[i] : 0.0;
  }
}

}  // namespace

void ComputeThreeCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                 const core::AngleSpectra& substrate, int curve_mode) {
  detail::RunTwoCoatKernel(formula, result, substrate, curve_mode, true, false);
}

void SimulateThreeCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                  const core::AngleSpectra& substrate, int variant) {
  // An unknown variant leaves the result untouched.
  if (variant < 0 || variant > 2) return;
  ThreeCoatWorkArea& w = detail::ThreadWorkArea<ThreeCoatWorkArea>();
  ScopedReferenceCorrectionOff uncorrected;

  if (variant == 0 || variant == 2) {
    const core::CoatLayer& base_layer = kThreeCoat.layer[0];
    Keep(formula.absorption, base_layer.kinds[0], 6, w.base_abs_ids, w.base_abs_amounts);
    Keep(formula.metallic, base_layer.kinds[1], 3, w.base_met_ids, w.base_met_amounts);
    Keep(formula.pearl, base_layer.kinds[2], 3, w.base_prl_ids, w.base_prl_amounts);
    Keep(formula.flop_control, base_layer.kinds[3], 3, w.base_flop_ids, w.base_flop_amounts);
    const GroupedFormula base{{w.base_abs_ids, w.base_abs_amounts, 6},
                              {w.base_met_ids, w.base_met_amounts, 3},
                              {w.base_prl_ids, w.base_prl_amounts, 3},
                              {w.base_flop_ids, w.base_flop_amounts, 3}};
    // The correction is off here: the prediction is the model's alone.
    if (variant == 0)
      ComputeSolidBaseReflectance(base, w.base, substrate);
    else
      SimulateSolidReflectance(base, w.base, substrate);
  }
  // The base alone is the answer here, and it leaves without the reference correction at the end.
  if (variant == 2) {
    const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) result[g][b] = w.base[g][b];
    return;
  }

  // The work area may still hold counts from an earlier call, and Append writes at the current
  // count, so they must start from zero.
  for (int group = 0; group < 4; ++group) w.top_counts[group] = 0;
  const ColorantGroup* groups[4] = {&formula.absorption, &formula.metallic, &formula.pearl, &formula.flop_control};
  for (int group = 0; group < 4; ++group) {
    // The range excludes its end while Append includes its last index, hence the minus one: a
    // range of 3 to 6 appends entries 3, 4 and 5, and an empty range appends nothing.
    const core::CoatRange r = kThreeCoat.layer[1].kinds[group];
    // The top layer's absorption colorants count at 0.9 of their amounts.
    Append(w, group, *groups[group], r.from, r.to - 1, group == 0 ? 0.9 : 1.0);
  }
  const GroupedFormula top{{w.top_ids[0], w.top_amounts[0], w.top_counts[0]},
                           {w.top_ids[1], w.top_amounts[1], w.top_counts[1]},
                           {w.top_ids[2], w.top_amounts[2], w.top_counts[2]},
                           {w.top_ids[3], w.top_amounts[3], w.top_counts[3]}};
  ComputeThreeCoatReflectance(top, result, variant == 0 ? w.base : substrate, 1);

  // The hold must end before the switch is queried. The correction then gets the full formula and
  // the real substrate, not the split layers.
  uncorrected.End();
  if (ReferenceCorrectionOn()) {
    CorrectPredictionByReferences(formula, result, substrate, kReferenceWeighingThreeCoat);
  }
}

}  // namespace engine
