#include "gui/simulation/thickness/cost_edition.h"

#include <algorithm>
#include <cstdio>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/slot_models.h"
#include "engine/recipe/formula_cost.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "instruments/model_traits.h"

namespace gui::simulation::thickness {

int HitArea(int x, int y) {
  for (int k = 0; k < 19; ++k) {
    const ClickArea& a = kClickAreas[k];
    if (a.left <= x && x <= a.right && a.top <= y && y <= a.bottom) return k + 1;
  }
  return 0;
}

int NextDifferenceView(int view, int coat_type, int instrument) {
  const bool three = !core::IsSolid(coat_type) && instruments::IsTriEffect(instrument);
  if (!three) return view == 0 ? 1 : 0;
  return view >= 0 && view < 2 ? view + 1 : 0;
}

std::string FacePath(int language) {
  return std::string("C:\\Corvane\\TL_RDM\\SIMULATION_") + core::LanguagePictureSuffix(language) + ".BMP";
}

const char* CostFormat(int language) {
  static constexpr const char* kFormat[11] = {"%9.2f USD/Kg", "%9.2f USD/Kg", "%9.2f USD/Kg", "%9.2f USD/Kg",
                                              "%9.2f EUR/Kg", "%9.2f YEN/Kg", "%9.2f KRW/Kg", "%9.2f RUB/Kg",
                                              "%9.2f TLY/Kg", "%9.2f CNY/Kg", "%9.2f AED/Kg"};
  return core::IsListedLanguageCode(language) ? kFormat[language] : kFormat[0];
}

double SimulationCost(const core::ManualSimulationState& s, int coat_type) {
  std::int16_t no_ids[core::kExtraMaterials];
  std::fill(std::begin(no_ids), std::end(no_ids), std::int16_t{-1});
  const float no_amounts[core::kExtraMaterials] = {};
  if (core::IsGroupedCoatType(coat_type)) {
    const core::GroupedFormula* listed = ListedFormula();
    core::GroupedFormula f{};
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      f.Ids[i] = s.SlotIds[i];
      f.Amounts[i] = listed ? listed->Amounts[i] : 0.0;
    }
    return engine::FormulaCost(engine::GroupsOf(f), no_ids, no_amounts, 0);
  }
  if (!core::IsSlotCoatType(coat_type)) return 0.0;
  // A layer that holds nothing costs nothing (the shared price routine).
  return engine::SlotFormulaCost(s.SlotFormulaIds, s.SlotFormulaLayer, s.SlotFormulaClass, s.SlotFormulaStartPercent,
                                 no_ids, no_amounts);
}

std::optional<graphs::FormulaPanelLines> CostFormulaPanelLines(const core::ManualSimulationState& s, int coat_type) {
  if (!core::IsGroupedCoatType(coat_type) && !SlotFormOf(coat_type, kCostFormulaPanel.database_codes))
    return std::nullopt;
  graphs::FormulaPanelLines panel = SimulationFormulaLines(s, coat_type, kCostFormulaPanel);
  char line[48];
  std::snprintf(line, sizeof line, CostFormat(core::CurrentLanguage), SimulationCost(s, coat_type));
  panel.lines.insert(panel.lines.begin(), graphs::PanelLine{120, -14, platform::gfx::RGB(30, 250, 250), line});
  return panel;
}

bool ClassRowsAvailable(const core::ManualSimulationState& s, int coat_type) {
  if (core::IsLayeredGrouped(coat_type)) return false;
  return !core::IsSlotCoatType(coat_type) || core::SlotLayerMask(s.SlotFormulaIds, s.SlotFormulaLayer) == 1;
}

bool RestBarLocked(int row, int coat_type) {
  if (core::CurrentPaintSystem != kPaintLineWithoutOther || !core::IsGroupedCoatType(coat_type)) return false;
  return row == kOtherRow || (row == kThicknessRow && core::IsLayeredGrouped(coat_type));
}

void ApplyCostTextRules(std::array<std::string, kAmountRows>& texts, const core::ManualSimulationState& s,
                        int coat_type) {
  if (!ClassRowsAvailable(s, coat_type))
    for (int k = 0; k < 4; ++k) texts[kClassRow0 + k] = "---.---";
  if (OtherRowHidden(coat_type)) texts[kOtherRow].clear();
}

bool OtherRowHidden(int coat_type) { return OtherHidden() && core::IsGroupedCoatType(coat_type); }

bool OtherHidden() {
  for (const CostEditionRow& row : kCostEditionRows)
    if (row.edition == core::EditionCode) return core::CurrentPaintSystem == row.paint_type_without_other;
  return false;
}

float StoredFlopFactor() {
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) return core::HistoryTable[t].ImageValues[0];
  const int o = core::CurrentOutput;
  return o >= 0 && o < core::kOutputCount ? core::OutputTable[o].ImageValues[0] : 0.0f;
}

void PredictCostEdition(core::ManualSimulationState& s, int coat_type) {
  // The databases' slot codes take the model of the work's slot type of their kind.
  if (core::IsSlotCoatType(coat_type) && !core::IsWorkSlotCoatType(coat_type))
    coat_type = core::WorkSlotTypeOfModel(coat_type);
  // The cost simulation does not simulate film thickness: its thickness row is a figure of
  // the formula, not a factor on the amounts.
  PredictSimulation(s, coat_type, false);
  if (core::IsThreeCoatVariant(coat_type)) {
    // The lower layer of a three-coat build alone is predicted by the three-coat model too,
    // as the build itself is.
    double lower[core::kSlotCount];
    for (int i = 0; i < core::kSlotCount; ++i)
      lower[i] = s.SlotFormulaIds[i] != -1 && s.SlotFormulaLayer[i] == 0 ? s.SlotFormulaPercent[i] : 0.0;
    engine::SimulateSlotsReflectanceThreeCoat(s.SlotFormulaIds, lower, s.SlotFormulaLayer, s.SlotFormulaClass,
                                              s.PredictedLayerSpectra, s.MeasuredSubstrate);
  }
  // This edition shows no predicted grades beside the target's.
  std::fill(&s.PredictedImageBands[0][0][0], &s.PredictedImageBands[0][0][0] + 3 * 3 * core::kImageBandCount, 0.0f);
  // Texture the edition does not predict reads as none rather than as the previous work's:
  // the shader viewer and the CG export take it from here.
  if (!TexturePredicted(coat_type))
    for (core::TextureValues& t : s.PredictedTexture) t.fill(0.0f);
  // Those two also take the gloss from here: the stored trial's flop-control factor, as the
  // edition predicts none.
  s.PredictedGloss[0] = StoredFlopFactor();
}

}  // namespace gui::simulation::thickness
