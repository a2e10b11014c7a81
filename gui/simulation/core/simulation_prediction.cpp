// The prediction of the edited formula: each coat's amounts at its thickness factor, over the
// measured, white and black substrate, with the image bands, texture and gloss.

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "gui/simulation/core/core_support.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "instruments/model_traits.h"

namespace gui::simulation {

using core_support::OutputRecordOf;
using core_support::Trial;
using core_support::TrialRecord;
using core_support::Work;

bool TexturePredicted(int coat_type) {
  return !core::IsSolid(coat_type) && instruments::IsTriEffect(core::CurrentInstrumentModel);
}

CoatScaledFormula ScaleAmountsByCoat(const core::ManualSimulationState& s, int coat_type, float lower, float upper) {
  CoatScaledFormula out;
  const float factor[2] = {lower, upper};
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    const int coat = std::max(core::GroupedSlotLayer(coat_type, i), 0);
    out.grouped.Ids[i] = s.SlotIds[i];
    out.grouped.Amounts[i] = s.SlotPercent[i] * factor[coat];
  }
  for (int i = 0; i < core::kSlotCount; ++i)
    out.slots[i] = s.SlotFormulaPercent[i] * factor[s.SlotFormulaLayer[i] == 1];
  return out;
}

namespace {

// The image bands predicted over substrate k.
void StoreBands(core::ManualSimulationState& s, int k, const engine::ImageBandValues& bands) {
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < core::kImageBandCount; ++b) s.PredictedImageBands[k][a][b] = bands[a][b];
}

// The grouped formula over each substrate (a layered build's lower coat alone beside it), with
// its image bands, texture and gloss.
void PredictGrouped(core::ManualSimulationState& s, int coat_type, const core::GroupedFormula& scaled) {
  core::WorkRecord& work = Work();
  const core::AngleSpectra* substrates[3] = {&s.MeasuredSubstrate, &s.SubstrateA, &s.SubstrateB};
  core::AngleSpectra* outputs[3] = {&s.PredictedOnMeasured, &s.PredictedOnWhite, &s.PredictedOnBlack};
  const bool image_data = work.ImageStats.Rows[0][0][0] != 0.0f;
  core::GroupedFormula upper{}, lower{};
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    const int coat = std::max(core::GroupedSlotLayer(coat_type, i), 0);
    upper.Ids[i] = lower.Ids[i] = s.SlotIds[i];
    upper.Amounts[i] = coat == 1 ? scaled.Amounts[i] : 0.0;
    lower.Amounts[i] = coat == 0 ? scaled.Amounts[i] : 0.0;
  }
  const engine::GroupedFormula all = engine::GroupsOf(scaled), top = engine::GroupsOf(upper),
                               base = engine::GroupsOf(lower);
  if (core::IsThreeCoat(coat_type)) {
    engine::SimulateThreeCoatReflectance(all, s.PredictedOnMeasured, s.MeasuredSubstrate, 0);
    engine::SimulateThreeCoatReflectance(top, s.PredictedOnWhite, s.SubstrateA, 1);
    engine::SimulateThreeCoatReflectance(top, s.PredictedOnBlack, s.SubstrateB, 1);
    engine::SimulateThreeCoatReflectance(base, s.PredictedLayerSpectra, s.MeasuredSubstrate, 2);
  } else if (core::IsCandy(coat_type)) {
    for (int k = 0; k < 3; ++k) engine::SimulateCandyReflectance(all, *outputs[k], *substrates[k]);
    engine::SimulateCandyReflectance(base, s.PredictedLayerSpectra, s.MeasuredSubstrate);
  } else if (core::IsSolid(coat_type) && work.DualCondition != 0) {
    // A solid measured over a substrate pair is the two-coat model's, as the opener
    // predicts the stored formula after OK.
    for (int k = 0; k < 3; ++k) engine::SimulateTwoCoatReflectance(all, *outputs[k], *substrates[k], 0);
  } else {
    for (int k = 0; k < 3; ++k) engine::SimulateReflectanceByCoatType(all, *outputs[k], *substrates[k], coat_type);
  }
  for (int k = 0; k < 3; ++k) {
    if (image_data) {
      engine::ImageBandValues bands{};
      const bool three = core::IsThreeCoat(coat_type);
      const double* curve = three && k == 0 ? s.PredictedLayerSpectra[2].data() : (*substrates[k])[2].data();
      engine::PredictImageBands(three ? top : all, bands, curve);
      StoreBands(s, k, bands);
    }
    engine::PredictTexture(all, s.PredictedTexture[k], (*substrates[k])[2].data());
  }
  if (!core::IsCandy(coat_type)) {
    const core::HistoryRecord* trial = TrialRecord(Trial());
    const core::OutputRecord* output = OutputRecordOf(core::CurrentOutput);
    s.PredictedGloss[0] = trial ? trial->ImageValues[0] : output ? output->ImageValues[0] : 0.0f;
  } else if (work.ImageValues[0] != 0.0f) {
    s.PredictedGloss[0] = static_cast<float>(engine::FlopControlFactor(all));
  }
}

// The same for a slot formula.
void PredictSlots(core::ManualSimulationState& s, int coat_type, const double* scaled) {
  core::WorkRecord& work = Work();
  const core::AngleSpectra* substrates[3] = {&s.MeasuredSubstrate, &s.SubstrateA, &s.SubstrateB};
  core::AngleSpectra* outputs[3] = {&s.PredictedOnMeasured, &s.PredictedOnWhite, &s.PredictedOnBlack};
  const bool image_data = work.ImageStats.Rows[0][0][0] != 0.0f;
  double lower[core::kSlotCount];
  for (int i = 0; i < core::kSlotCount; ++i) lower[i] = s.SlotFormulaLayer[i] == 1 ? 0.0 : scaled[i];
  for (int k = 0; k < 3; ++k) {
    // The three-coat variant by its own model, as its candidates were computed and as the
    // other simulations predict it: the plain slot model would show another colour than the
    // formula the work carries.
    if (core::IsThreeCoatVariant(coat_type))
      engine::SimulateSlotsReflectanceThreeCoat(s.SlotFormulaIds, scaled, s.SlotFormulaLayer, s.SlotFormulaClass,
                                                *outputs[k], *substrates[k]);
    else
      engine::SimulateSlotsReflectance(s.SlotFormulaIds, scaled, s.SlotFormulaLayer, s.SlotFormulaClass, *outputs[k],
                                       *substrates[k]);
  }
  engine::SimulateSlotsReflectance(s.SlotFormulaIds, lower, s.SlotFormulaLayer, s.SlotFormulaClass,
                                   s.PredictedLayerSpectra, s.MeasuredSubstrate);
  for (int k = 0; k < 3; ++k) {
    if (image_data) {
      engine::ImageBandValues bands{};
      engine::PredictImageBandsSlots(s.SlotFormulaIds, s.SlotFormulaPercent, s.SlotFormulaLayer, s.SlotFormulaClass,
                                     bands, (*substrates[k])[2].data());
      StoreBands(s, k, bands);
    }
    engine::PredictTextureSlots(s.SlotFormulaIds, s.SlotFormulaPercent, s.SlotFormulaLayer, s.SlotFormulaClass,
                                s.PredictedTexture[k], (*substrates[k])[2].data());
  }
  if (work.ImageValues[0] != 0.0f)
    s.PredictedGloss[0] = static_cast<float>(engine::FlopControlFactorOfSlots(s.SlotFormulaIds, s.SlotFormulaPercent,
                                                                              s.SlotFormulaLayer, s.SlotFormulaClass));
}

}  // namespace

// The prediction of the edited formula over the three substrates: thickness against the
// work's scales the amounts; the three-coat build shows its upper coat alone over white and
// black; the lower coat alone is kept for the layered builds.
void PredictSimulation(core::ManualSimulationState& s, int coat_type, bool thickness_factors) {
  core::WorkRecord& work = Work();
  float factor[2] = {1.0f, 1.0f};
  for (int c = 0; c < 2 && thickness_factors; ++c) {
    const float own = work.JobFloats5240[c];
    factor[c] = s.CoatThickness[c] / (own != 0.0f ? own : 20.0f);
  }
  const CoatScaledFormula scaled_formula = ScaleAmountsByCoat(s, coat_type, factor[0], factor[1]);
  if (core::IsGroupedCoatType(coat_type))
    PredictGrouped(s, coat_type, scaled_formula.grouped);
  else if (core::IsWorkSlotCoatType(coat_type))
    PredictSlots(s, coat_type, scaled_formula.slots);
}

}  // namespace gui::simulation
