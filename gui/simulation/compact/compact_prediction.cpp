// The compact simulation's prediction: the working formula's colour over the substrate and over
// the white and black panels, its image bands and its texture, by the coat type's model.

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/prediction_substrate.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "gui/simulation/compact/compact_core_parts.h"
#include "gui/simulation/compact/compact_simulation_core.h"
#include "instruments/model_traits.h"

namespace gui::simulation::compact_detail {

namespace {

// The first layer alone or the second layer alone of a layered grouped formula.
core::GroupedFormula LayerPart(const core::GroupedFormula& f, int coat_type, int layer) {
  core::GroupedFormula part = f;
  for (int i = 0; i < core::kGroupedSlots; ++i)
    if (core::GroupedSlotLayer(coat_type, i) != layer) part.Amounts[i] = 0.0;
  return part;
}

}  // namespace

void DefaultPredict(core::CompactSimulationTables& t, int coat_type, const CompactPolicy& policy, int mode) {
  if (mode == 1) {
    CopySpectra(t.FormulaEditSpectra[0], t.SimSpectra);
    CopySpectra(t.FormulaEditSpectra[1], t.SimSpectraOverWhite);
    CopySpectra(t.FormulaEditSpectra[2], t.SimSpectraOverBlack);
    if (policy.weighing) {
      core::TextureValues* out[3] = {&t.SimTexture, &t.SimTextureWhite, &t.SimTextureBlack};
      for (int k = 0; k < 3; ++k)
        for (int v = 0; v < 10; ++v) (*out[k])[v] = static_cast<float>(t.FormulaEditTexture[k][v]);
    }
    return;
  }
  core::WorkRecord& work = Work();
  const core::AngleSpectra& measured = work.SubstrateSpectra;
  // A candidate's colour over the ground its formulation predicted it on, so that a candidate
  // opened unchanged shows the difference stored with it; a trial's over the work's substrate,
  // as the corrections predict trials.
  const core::AngleSpectra substrate = TrialRecord() == nullptr ? engine::PredictionSubstrate(measured) : measured;
  const core::AngleSpectra* backings[3] = {&substrate, &core::StdSubstrateSpectraW, &core::StdSubstrateSpectraB};
  core::AngleSpectra* outputs[3] = {&t.SimSpectra, &t.SimSpectraOverWhite, &t.SimSpectraOverBlack};
  const bool image_values = work.ImageStats.Rows[0][0][0] != 0.0f;
  engine::ImageBandValues bands{};
  // The prediction fills the band values; the image block and the second value set stay as the
  // opening cleared them.
  auto keep_bands = [&] {
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 7; ++b) t.SimImageValues[a][b] = bands[a][b];
  };
  const engine::GroupedFormula all = engine::GroupsOf(t.SimGrouped);
  if (core::IsGroupedCoatType(coat_type)) {
    if (core::IsThreeCoat(coat_type)) {
      const core::GroupedFormula top = LayerPart(t.SimGrouped, coat_type, 1),
                                 base = LayerPart(t.SimGrouped, coat_type, 0);
      engine::SimulateThreeCoatReflectance(all, t.SimSpectra, substrate, 0);
      engine::SimulateThreeCoatReflectance(engine::GroupsOf(top), t.SimSpectraOverWhite, core::StdSubstrateSpectraW, 1);
      engine::SimulateThreeCoatReflectance(engine::GroupsOf(top), t.SimSpectraOverBlack, core::StdSubstrateSpectraB, 1);
      engine::SimulateThreeCoatReflectance(engine::GroupsOf(base), t.SimBaseSpectra, substrate, 2);
      if (image_values && !policy.weighing) {
        engine::PredictImageBands(engine::GroupsOf(top), bands, t.SimBaseSpectra[2].data());
        keep_bands();
      }
    } else if (core::IsCandy(coat_type)) {
      for (int k = 0; k < 3; ++k) engine::SimulateCandyReflectance(all, *outputs[k], *backings[k]);
      const core::GroupedFormula base = LayerPart(t.SimGrouped, coat_type, 0);
      engine::SimulateCandyReflectance(engine::GroupsOf(base), t.SimBaseSpectra, substrate);
      if (image_values && !policy.weighing) {
        engine::PredictImageBands(engine::GroupsOf(base), bands, t.SimBaseSpectra[2].data());
        keep_bands();
      }
    } else {
      for (int k = 0; k < 3; ++k) engine::SimulateReflectanceByCoatType(all, *outputs[k], *backings[k], coat_type);
      if (image_values && !policy.weighing) {
        engine::PredictImageBands(all, bands, measured[2].data());
        keep_bands();
      }
    }
  } else if (IsSlotForm(coat_type, policy)) {
    const core::SlotFormula& s = t.SimSlotFormula;
    const bool three = core::IsThreeCoatSlotType(coat_type);
    double upper_only[core::kSlotCount];
    bool has_upper = false;
    for (int i = 0; i < core::kSlotCount; ++i) {
      has_upper = has_upper || (s.Ids[i] != -1 && s.Layers[i] != 0);
      upper_only[i] = s.Layers[i] != 0 ? s.Amounts[i] : 0.0;
    }
    for (int k = 0; k < 3; ++k) {
      // Over the panels the edition shows the upper layer alone when there is one.
      const double* amounts = k > 0 && policy.weighing && has_upper ? upper_only : s.Amounts;
      if (three)
        engine::SimulateSlotsReflectanceThreeCoat(s.Ids, amounts, s.Layers, s.Classes, *outputs[k], *backings[k]);
      else
        engine::SimulateSlotsReflectance(s.Ids, amounts, s.Layers, s.Classes, *outputs[k], *backings[k]);
    }
    if (image_values && !policy.weighing) {
      engine::PredictImageBandsSlots(s.Ids, s.Amounts, s.Layers, s.Classes, bands, measured[2].data());
      keep_bands();
    }
  } else {
    return;
  }
  // The tablet dialog predicts texture for the one sparkle model that reports the full figures.
  const int model = core::CurrentInstrumentModel;
  const bool texture = policy.weighing ? core::TextureKind == 3
                                       : instruments::DeliversSparkle(model) &&
                                             instruments::TraitsOf(model).texture == instruments::TextureFigures::kFull;
  if (!texture) return;
  core::TextureValues* out[3] = {&t.SimTexture, &t.SimTextureWhite, &t.SimTextureBlack};
  // Texture, as the formulation predicts it, over the measured substrate itself. A slot
  // formula leaves the grouped arguments empty, so its texture comes from the slot routine.
  const core::AngleSpectra* texture_backings[3] = {&measured, &core::StdSubstrateSpectraW, &core::StdSubstrateSpectraB};
  for (int k = 0; k < 3; ++k) {
    if (core::IsGroupedCoatType(coat_type))
      engine::PredictTexture(all, *out[k], (*texture_backings[k])[2].data());
    else
      engine::PredictTextureSlots(t.SimSlotFormula.Ids, t.SimSlotFormula.Amounts, t.SimSlotFormula.Layers,
                                  t.SimSlotFormula.Classes, *out[k], (*texture_backings[k])[2].data());
  }
}

}  // namespace gui::simulation::compact_detail
