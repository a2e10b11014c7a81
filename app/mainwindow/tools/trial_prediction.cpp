#include "app/mainwindow/tools/trial_prediction.h"

#include <algorithm>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "engine/optics/models/prediction_by_coat_type.h"

namespace app {

namespace {

core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

}  // namespace

void PredictTrialFormula(const core::WorkRecord& w, const core::GroupedFormula& formula, core::HistoryRecord& h,
                         double de[10]) {
  engine::SimulateStoredFormulaReflectance(w.CoatType, formula, h.Slots, h.TrialSpectra, w.SubstrateSpectra);
  h.TrialKind = 1;
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < n; ++g) {
    const core::ColourTriple s = LabOf(h.TrialSpectra[g]), t = LabOf(w.TargetSpectra[g]);
    for (int c = 0; c < 3; ++c) h.ColourValues[g][c] = s[c] - t[c];
    h.ColourValues[g][3] = de[g] = core::DeltaEab(s, t);
  }
}

core::GroupedFormula GroupedFormulaOf(const std::array<std::int32_t, core::kGroupedSlots>& ids,
                                      const std::array<double, core::kGroupedSlots>& amounts) {
  core::GroupedFormula f{};
  std::copy(ids.begin(), ids.end(), f.Ids);
  std::copy(amounts.begin(), amounts.end(), f.Amounts);
  return f;
}

}  // namespace app
