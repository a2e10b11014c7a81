#include "gui/simulation/compact/weighing_opener.h"

#include <algorithm>

#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/compact/compact_dialogs.h"
#include "gui/simulation/open.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {

namespace {

namespace prompt = platform::prompt;

core::HistoryRecord* ShownStep() {
  const int t = core::CurrentHistoryStep;
  return t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t] : nullptr;
}

core::OutputRecord& ShownCandidate() {
  return core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
}

// The work keeps its own coat type while a candidate is shown: a database hit of another
// coat type would otherwise turn the work into that type for good, as the record saved
// after OK. The dialog reads the candidate's code where the work's would stand; a candidate
// without a code of its own is read with the work's.
int ShownCoatType() {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  if (ShownStep() != nullptr) return w.CoatType;
  const int c = database::OutputCoatType(ShownCandidate());
  return c == -1 ? w.CoatType : c;
}

// Per geometry: L*, a*, b* of the sample less the target's, and their ΔE*ab.
void StoreColourDifferences(const core::AngleSpectra& sample, double (&block)[10][4]) {
  const core::AngleSpectra& target = core::WorkTable[core::CurrentWork].TargetSpectra;
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < n; ++g) {
    const core::ColourTriple s = core::SpectrumToLab(sample[g]), t = core::SpectrumToLab(target[g]);
    for (int c = 0; c < 3; ++c) block[g][c] = s[c] - t[c];
    block[g][3] = core::DeltaEab(s, t);
  }
}

void SetTextureKind() {
  core::TextureKind = core::WorkTable[core::CurrentWork].TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
}

}  // namespace

std::optional<std::string> WeighingSimulationRefusal() {
  // The refusal of a frequency formula is said in English and Japanese; the other languages
  // refuse silently.
  static constexpr core::LocalText kFrequencyFormula{"Can not use this function.",
                                                     "規定周波数対応配合の為、調色機能は使用できません。"};
  static constexpr core::LocalText kAppendAtFirst{"You cannot simulation operation by append mode at initial position.",
                                                  "初回は追加調合モードでのシミュレーションはできません。"};
  if (core::WorkTable[core::CurrentWork].WorkEditionFlag == 1) return std::string(kFrequencyFormula.Spoken());
  if (core::CurrentHistoryStep < 1 && core::CurrentCorrectionMix == 1 && core::AmountDisplayMode == 2)
    return std::string(kAppendAtFirst.Current());
  return {};
}

bool WeighingFormulaLayered(int coat_type) {
  if (core::IsMultiLayer(coat_type)) {
    int kinds[2] = {};
    const int r = ShownStep() != nullptr
                      ? core::CountSlotsByClass(core::kSlotSourceHistory, core::CurrentHistoryStep, kinds)
                      : core::CountSlotsByClass(core::kSlotSourceOutput, core::CurrentOutput, kinds);
    return !(r == 0 || r == 1);
  }
  return core::IsLayeredGrouped(coat_type) || core::IsThreeCoatVariant(coat_type);
}

int RunWeighingSimulation(const std::function<int()>& run) {
  if (const std::optional<std::string> refusal = WeighingSimulationRefusal()) {
    if (!refusal->empty()) prompt::MessageBox(*refusal, "", prompt::MB_OK | prompt::MB_ICONERROR);
    return platform::ui::IDCANCEL;
  }
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  core::HistoryRecord* step = ShownStep();
  const int t = core::CurrentHistoryStep;

  SetTextureKind();
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  core::ReferenceCorrectionSwitch.store(0);
  const bool first_calculated = t >= 0 && core::HistoryTable[0].TrialKind == 2;
  if (database::EvaluateSlot(work, first_calculated ? 0 : 5) != 0) core::ReferenceCorrectionSwitch.store(1);
  // The evaluated reference serves this dialog only, whatever its end.
  struct ClearReference {
    ~ClearReference() { core::ReferenceCorrectionSwitch.store(0); }
  } clear_reference;

  // A calculated step, or one without a colour of its own, is edited as a formula; a
  // candidate is simulated.
  core::SimulationEditMode = step != nullptr && (step->TrialKind == 2 || step->TrialSpectra[0][0] == 0.0) ? 1 : 0;

  core::CompactSimulationTables& tables = core::CompactSimulation;
  const core::AngleSpectra& stored = step != nullptr ? step->TrialSpectra : ShownCandidate().PredictedSpectra;
  const float* texture = step != nullptr ? step->TextureValues : ShownCandidate().TextureValues;
  const bool with_texture = core::TextureKind == 2 || core::TextureKind == 3;
  for (int k = 0; k < 3; ++k) {
    tables.FormulaEditSpectra[k] = stored;
    if (with_texture)
      for (int v = 0; v < 10; ++v) tables.FormulaEditTexture[k][v] = texture[v];
  }

  const bool append = core::CurrentCorrectionMix == 1;
  int mode = core::AmountDisplayMode;
  if (append) {
    if (t > 0) mode = core::kAmountAppend;
    if (t < 1 && mode == core::kAmountAppend) mode = core::kAmountCurrent;
  }
  tables.SimAmountMode = mode;

  // An append candidate is weighed from the default batch quantities while the dialog runs.
  // The work's own come back before anything is saved, so the file keeps them too.
  const double kept_single = engine::BatchSize(w), kept_base = engine::BaseBatchSize(w);
  const bool defaults = step == nullptr && append;
  if (defaults) {
    if (WeighingFormulaLayered(ShownCoatType())) {
      engine::BaseBatchSize(w) = core::SettingsBlock.DefaultQuantity;
      engine::BatchSize(w) = core::SettingsBlock.SecondDefaultQuantity;
    } else {
      engine::BatchSize(w) = core::SettingsBlock.DefaultQuantity;
    }
  }

  SetTextureKind();
  const int answer = run ? run() : [] {
    CZQSimulateWpx dialog;
    return dialog.DoModal();
  }();
  if (defaults) {
    engine::BatchSize(w) = kept_single;
    engine::BaseBatchSize(w) = kept_base;
  }
  if (answer != platform::ui::IDOK) return answer;

  core::AccessTargetData(work, core::kTargetWrite);
  const bool simulated = core::SimulationEditMode == 0;
  if (step == nullptr) {
    core::OutputRecord& o = ShownCandidate();
    if (simulated) StoreColourDifferences(o.PredictedSpectra, o.ColourValues);
    const std::int32_t kept_type = core::MeasureConditions.MeasureType;
    core::MeasureConditions.MeasureType = 1;
    core::AccessOutputData(work, core::kOutputWriteAll, 0);
    core::MeasureConditions.MeasureType = kept_type;
  } else {
    if (simulated) StoreColourDifferences(step->TrialSpectra, step->ColourValues);
    if (step->TrialKind == 2) step->TrialKind = 1;
    core::AccessHistoryData(work, t, core::kHistoryWrite);
  }
  return answer;
}

}  // namespace gui::simulation
