#include "gui/primarydata/accuracy_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/measured_part.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/three_coat_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/optical_tables.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace gui::primarydata {

namespace {

// Holds the reference correction off for the predictions of one run.
class CorrectionOff {
 public:
  CorrectionOff() : saved_(core::ReferenceCorrectionSwitch.load()) { core::ReferenceCorrectionSwitch.store(0); }
  ~CorrectionOff() { core::ReferenceCorrectionSwitch.store(saved_); }
  CorrectionOff(const CorrectionOff&) = delete;
  CorrectionOff& operator=(const CorrectionOff&) = delete;

 private:
  std::int32_t saved_;
};

engine::GroupedFormula GroupsFrom(const std::int32_t* ids, const double* amounts) {
  return {{&ids[0], &amounts[0], core::kAbsorptionSlots},
          {&ids[core::kMetallicSlot0], &amounts[core::kMetallicSlot0], core::kEffectSlots},
          {&ids[core::kPearlSlot0], &amounts[core::kPearlSlot0], core::kEffectSlots},
          {&ids[core::kFlopSlot0], &amounts[core::kFlopSlot0], core::kEffectSlots}};
}

bool IsSlotThreeCoat(int code) { return code == 105 || code == 201 || code == 202 || code == 205; }

// One run of the model that the structure code names; false when no model takes it.
bool Simulate(int code, const std::int32_t* ids, const double* amounts, const AccuracyFormula& slots,
              const double* slot_amounts, const core::AngleSpectra& substrate, core::AngleSpectra& out) {
  const engine::GroupedFormula f = GroupsFrom(ids, amounts);
  switch (code) {
    case 0:
      engine::SimulateTwoCoatReflectance(f, out, substrate, 0);
      return true;
    case 1:
      engine::SimulateSolidReflectance(f, out, substrate);
      return true;
    case 2:
      engine::SimulateThreeCoatReflectance(f, out, substrate, 0);
      return true;
    case 3:
      engine::SimulateCandyReflectance(f, out, substrate);
      return true;
    default:
      break;
  }
  if (IsSlotThreeCoat(code)) {
    engine::SimulateSlotsReflectanceThreeCoat(slots.SlotIds, slot_amounts, slots.SlotLayers, slots.SlotClasses, out,
                                              substrate);
    return true;
  }
  if (IsSlotStructure(code)) {
    engine::SimulateSlotsReflectance(slots.SlotIds, slot_amounts, slots.SlotLayers, slots.SlotClasses, out, substrate);
    return true;
  }
  return false;
}

void LabOf(const core::Spectrum31& s, core::ColourTriple& lab) {
  core::ColourTriple xyz{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
}

// The geometries and bands of the measuring conditions; the rest stay as the clearing left them.
void CopyMeasuredSpectra(core::AngleSpectra& to, const core::AngleSpectra& from) {
  core::CopyMeasuredPart(from, to, core::MeasureConditions.GeometryCount, core::MeasureConditions.BandCount);
}

}  // namespace

int AccuracyStructureOfCoatType(int coat_type) { return core::CoatCodeFromCoatType(coat_type); }

void FillAccuracyFromWork(const core::GroupedFormula* formula, const core::AngleSpectra* substrate) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const core::HistoryRecord& h = core::HistoryTable[std::clamp(core::CurrentHistoryStep, 0, core::kHistorySteps - 1)];
  core::AccuracyInputRecord& in = core::AccuracyInput;
  core::ClearAccuracyInput();
  const char* texts[5] = {w.HeaderText1, w.HeaderText2, w.HeaderText3, w.HeaderText4, w.HeaderText5};
  const std::size_t widths[5] = {64, 32, 64, 32, 30};
  for (int k = 0; k < 5; ++k) in.Texts[k] = std::string(texts[k], ::strnlen(texts[k], widths[k]));
  CopyMeasuredSpectra(in.StandardSpectra, w.TargetSpectra);
  CopyMeasuredSpectra(in.TrialSpectra, h.TrialSpectra);
  CopyMeasuredSpectra(in.SubstrateSpectra, substrate ? *substrate : w.SubstrateSpectra);
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 7; ++k) {
      in.StandardBands[a][k] = w.ImageStats.Rows[a][3][k];
      in.TrialBands[a][k] = h.ImageStats.Rows[a][3][k];
    }
  in.StandardImageStats = w.ImageStats;
  in.TrialImageStats = h.ImageStats;
  const core::GroupedFormula& f = formula ? *formula : h.Formula;
  for (int i = 0; i < core::kGroupedSlots; ++i) in.GroupedIds[i] = f.Ids[i], in.GroupedAmounts[i] = f.Amounts[i];
  for (int k = 0; k < core::kSlotCount; ++k) {
    in.SlotIds[k] = h.Slots.Ids[k];
    in.SlotLayers[k] = h.Slots.Layers[k];
    in.SlotClasses[k] = h.Slots.Classes[k];
    in.SlotAmounts[k] = h.Slots.Amounts[k];
  }
  in.StructureCode = AccuracyStructureOfCoatType(w.CoatType);
  FillAccuracyImagePaths(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1),
                         std::clamp(core::CurrentHistoryStep, 0, core::kHistorySteps - 1));
}

void FillAccuracyImagePaths(int work, int trial) {
  constexpr int kTargetPart = 0, kTrialPart = 2;
  core::FillAccuracyImagePaths(core::kImageSourceWork, kTargetPart, kTrialPart, work, trial);
}

double AccuracyDensity(double reflectance) { return reflectance != 0.0 ? -std::log10(reflectance / 400.0) : 0.0; }

bool IsSlotStructure(int code) {
  return code == 104 || code == 200 || code == 203 || code == 204 || IsSlotThreeCoat(code);
}

void PrepareAccuracyData(const core::AccuracyInputRecord& input, const AccuracyFormula& formula,
                         AccuracyResults& results) {
  // Every figure is made afresh: a prediction that its condition skips, or a structure no model
  // takes, shows nothing rather than what an earlier formula left.
  results = AccuracyResults{};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);

  // A substrate whose first value is 0 stands for the white calibration substrate: passed on
  // as all zeros, every model and prediction takes that one, whatever the other values are.
  core::AngleSpectra substrate{};
  if (input.SubstrateSpectra[0][0] != 0.0)
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) substrate[g][b] = input.SubstrateSpectra[g][b];

  // The effect colorants alone: the working amounts of their groups, every other amount 0.
  double metallic[core::kGroupedSlots]{}, pearl[core::kGroupedSlots]{}, effect[core::kGroupedSlots]{};
  for (int i = core::kMetallicSlot0; i < core::kPearlSlot0; ++i) metallic[i] = effect[i] = formula.Amounts[i];
  for (int i = core::kPearlSlot0; i < core::kFlopSlot0; ++i) pearl[i] = effect[i] = formula.Amounts[i];
  double slot_metallic[core::kSlotCount]{}, slot_pearl[core::kSlotCount]{}, slot_effect[core::kSlotCount]{};
  for (int i = 0; i < core::kSlotCount; ++i) {
    if (formula.SlotIds[i] == -1) continue;
    if (formula.SlotClasses[i] == 1) slot_metallic[i] = slot_effect[i] = formula.SlotAmounts[i];
    if (formula.SlotClasses[i] == 2) slot_pearl[i] = slot_effect[i] = formula.SlotAmounts[i];
  }

  const CorrectionOff correction_off;
  const int code = input.StructureCode;
  // Only some models keep layer quantities; the others must not show an earlier prediction's.
  for (core::AngleSpectra& table : engine::PredictionLayerTables) table = {};
  results.simulated =
      Simulate(code, input.GroupedIds, formula.Amounts, formula, formula.SlotAmounts, substrate, results.Simulated);

  const core::AngleSpectra* spectra[3] = {&input.StandardSpectra, &input.TrialSpectra, &results.Simulated};
  const auto& layers = engine::PredictionLayerTables;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      for (int s = 0; s < 3; ++s) results.Density[s][g][b] = AccuracyDensity((*spectra[s])[g][b]);
      if (!results.simulated) continue;
      // The layer quantities of the main prediction, read before the component runs below
      // replace them.
      results.Scattering[g][b] = layers[engine::kRecordTopScatter][g][b];
      results.Absorption[g][b] = layers[engine::kRecordTopAbsorb][g][b];
      results.FrontPath[g][b] = layers[engine::kRecordTransmission][g][b];
      results.BackPath[g][b] = layers[engine::kRecordOneMinusTransmission][g][b];
      results.Orientation[g][b] = layers[engine::kRecordFlopFactor][g][b];
      results.Hiding[0][g][b] = layers[engine::kRecordMetallicHiding][g][b];
      results.Hiding[1][g][b] = layers[engine::kRecordPearlHiding][g][b];
      results.KS[g][b] = results.Scattering[g][b] != 0.0 ? results.Absorption[g][b] / results.Scattering[g][b] : 0.0;
    }
  for (int g = 0; g < geometries; ++g)
    for (int s = 0; s < 3; ++s) LabOf((*spectra[s])[g], results.Lab[s][g]);
  if (results.simulated) {
    Simulate(code, input.GroupedIds, effect, formula, slot_effect, substrate, results.EffectOnly);
    Simulate(code, input.GroupedIds, metallic, formula, slot_metallic, substrate, results.MetallicOnly);
    Simulate(code, input.GroupedIds, pearl, formula, slot_pearl, substrate, results.PearlOnly);
  }

  // The appearance predictions take a grouped formula and the work's own model, so they run for
  // a structure code that no reflectance model takes as well; a slot layout has no grouped
  // formula to give them.
  if (IsSlotStructure(code)) return;
  const engine::GroupedFormula f = GroupsFrom(input.GroupedIds, formula.Amounts);
  const core::WorkRecord& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  if (work.ImageStats.Rows[0][0][0] != 0.0f) engine::PredictImageBands(f, results.PredictedBands, &substrate[2][0]);
  if (work.TextureValues[0] != 0.0f) engine::PredictTexture(f, results.PredictedTexture, &substrate[2][0]);
}

}  // namespace gui::primarydata
