#include "engine/optics/models/three_coat_model.h"

#include "core/data/state/calculation_state.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_kernel.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/reference_correction.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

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
  for (int i = first; i <= last; ++i) {
    if (!detail::ValidColorant(from.ids[i])) continue;
    w.top_ids[group][w.top_counts[group]] = from.ids[i];
    w.top_amounts[group][w.top_counts[group]] = from.amounts[i] * scale;
    ++w.top_counts[group];
  }
}

}  // namespace

void ComputeThreeCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                 const core::AngleSpectra& substrate, int curve_mode) {
  detail::RunTwoCoatKernel(formula, result, substrate, curve_mode, true);
}

void SimulateThreeCoatReflectance(const GroupedFormula& formula, core::AngleSpectra& result,
                                  const core::AngleSpectra& substrate, int variant) {
  if (variant < 0 || variant > 2) return;
  const std::int32_t* absorption_ids = formula.absorption.ids;
  const double* absorption_amounts = formula.absorption.amounts;
  ThreeCoatWorkArea& w = detail::ThreadWorkArea<ThreeCoatWorkArea>();
  const std::int32_t saved_switch = core::ReferenceCorrectionSwitch.load(std::memory_order_relaxed);
  core::ReferenceCorrectionSwitch.store(0, std::memory_order_relaxed);

  if (variant == 0 || variant == 2) {
    for (int i = 0; i < 6; ++i) {
      w.base_abs_ids[i] = i < 4 ? absorption_ids[i] : -1;
      w.base_abs_amounts[i] = i < 4 ? absorption_amounts[i] : 0.0;
    }
    for (int i = 0; i < 3; ++i) {
      w.base_met_ids[i] = w.base_prl_ids[i] = -1;
      w.base_met_amounts[i] = w.base_prl_amounts[i] = 0.0;
      w.base_flop_ids[i] = i == 0 ? formula.flop_control.ids[0] : -1;
      w.base_flop_amounts[i] = i == 0 ? formula.flop_control.amounts[0] : 0.0;
    }
    const GroupedFormula base{{w.base_abs_ids, w.base_abs_amounts, 6},
                              {w.base_met_ids, w.base_met_amounts, 3},
                              {w.base_prl_ids, w.base_prl_amounts, 3},
                              {w.base_flop_ids, w.base_flop_amounts, 3}};
    SimulateSolidReflectance(base, w.base, substrate);
  }
  if (variant == 2) {
    const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) result[g][b] = w.base[g][b];
    core::ReferenceCorrectionSwitch.store(saved_switch, std::memory_order_relaxed);
    return;
  }

  for (int group = 0; group < 4; ++group) w.top_counts[group] = 0;
  Append(w, 0, formula.absorption, 4, 5, 0.9);
  Append(w, 1, formula.metallic, 0, 2, 1.0);
  Append(w, 2, formula.pearl, 0, 2, 1.0);
  Append(w, 3, formula.flop_control, 1, 2, 1.0);
  const GroupedFormula top{{w.top_ids[0], w.top_amounts[0], w.top_counts[0]},
                           {w.top_ids[1], w.top_amounts[1], w.top_counts[1]},
                           {w.top_ids[2], w.top_amounts[2], w.top_counts[2]},
                           {w.top_ids[3], w.top_amounts[3], w.top_counts[3]}};
  ComputeThreeCoatReflectance(top, result, variant == 0 ? w.base : substrate, 1);

  core::ReferenceCorrectionSwitch.store(saved_switch, std::memory_order_relaxed);
  if (ReferenceCorrectionOn()) {
    CorrectPredictionByReferences(formula, result, substrate, kReferenceWeighingThreeCoat);
  }
}

}  // namespace engine
