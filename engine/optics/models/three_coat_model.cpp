#include "engine/optics/models/three_coat_model.h"

#include "core/data/calculation_state.h"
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
void Append(ThreeCoatWorkArea& w, int group, const std::int32_t* ids, const double* amounts, int first, int last,
            double scale) {
  for (int i = first; i <= last; ++i) {
    if (!detail::ValidColorant(ids[i])) continue;
    w.top_ids[group][w.top_counts[group]] = ids[i];
    w.top_amounts[group][w.top_counts[group]] = amounts[i] * scale;
    ++w.top_counts[group];
  }
}

}  // namespace

void ComputeThreeCoatReflectance(const std::int32_t* absorption_ids, const double* absorption_amounts,
                                 int absorption_count, const std::int32_t* metallic_ids,
                                 const double* metallic_amounts, int metallic_count, const std::int32_t* pearl_ids,
                                 const double* pearl_amounts, int pearl_count, const std::int32_t* flop_ids,
                                 const double* flop_amounts, int flop_count, core::AngleSpectra& result,
                                 const core::AngleSpectra& substrate, int curve_mode) {
  detail::RunTwoCoatKernel({absorption_ids, absorption_amounts, absorption_count},
                           {metallic_ids, metallic_amounts, metallic_count}, {pearl_ids, pearl_amounts, pearl_count},
                           {flop_ids, flop_amounts, flop_count}, result, substrate, curve_mode, true);
}

void SimulateThreeCoatReflectance(const std::int32_t absorption_ids[6], const double absorption_amounts[6],
                                  const std::int32_t metallic_ids[3], const double metallic_amounts[3],
                                  const std::int32_t pearl_ids[3], const double pearl_amounts[3],
                                  const std::int32_t flop_ids[3], const double flop_amounts[3],
                                  core::AngleSpectra& result, const core::AngleSpectra& substrate, int variant) {
  if (variant < 0 || variant > 2) return;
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
      w.base_flop_ids[i] = i == 0 ? flop_ids[0] : -1;
      w.base_flop_amounts[i] = i == 0 ? flop_amounts[0] : 0.0;
    }
    SimulateSolidReflectance(w.base_abs_ids, w.base_abs_amounts, w.base_met_ids, w.base_met_amounts, w.base_prl_ids,
                             w.base_prl_amounts, w.base_flop_ids, w.base_flop_amounts, w.base, substrate);
  }
  if (variant == 2) {
    const int geometries = OpticsGeometryCount(), bands = OpticsBandCount();
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) result[g][b] = w.base[g][b];
    core::ReferenceCorrectionSwitch.store(saved_switch, std::memory_order_relaxed);
    return;
  }

  for (int group = 0; group < 4; ++group) w.top_counts[group] = 0;
  Append(w, 0, absorption_ids, absorption_amounts, 4, 5, 0.9);
  Append(w, 1, metallic_ids, metallic_amounts, 0, 2, 1.0);
  Append(w, 2, pearl_ids, pearl_amounts, 0, 2, 1.0);
  Append(w, 3, flop_ids, flop_amounts, 1, 2, 1.0);
  ComputeThreeCoatReflectance(w.top_ids[0], w.top_amounts[0], w.top_counts[0], w.top_ids[1], w.top_amounts[1],
                              w.top_counts[1], w.top_ids[2], w.top_amounts[2], w.top_counts[2], w.top_ids[3],
                              w.top_amounts[3], w.top_counts[3], result, variant == 0 ? w.base : substrate, 1);

  core::ReferenceCorrectionSwitch.store(saved_switch, std::memory_order_relaxed);
  if (ReferenceCorrectionOn()) {
    CorrectPredictionByReferences(absorption_ids, absorption_amounts, metallic_ids, metallic_amounts, pearl_ids,
                                  pearl_amounts, flop_ids, flop_amounts, result, substrate, 2);
  }
}

}  // namespace engine
