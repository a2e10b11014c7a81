#include "app/mainwindow/calc_preparation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "calc/candidate_output.h"
#include "calc/correction_flow.h"
#include "calc/three_coat_variant_formulation.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/evaluation/trial_residuals.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/converted_search.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/colorant_selection.h"
#include "engine/recipe/formula_objectives.h"
#include "instruments/model_traits.h"
#include "platform/bytes/bytes.h"
#include "platform/prompt/prompt.h"

namespace app {

namespace {

constexpr int kGroups = 4;
constexpr int kGroupSize[kGroups] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots,
                                     core::kEffectSlots};
constexpr int kFirstSlot[kGroups] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kAbs = 0, kMet = 1, kPearl = 2, kFlop = 3;

constexpr int kGroupedIterations = 50;
constexpr int kSolidIterations = 1000;
constexpr int kConvertIterations = 1000;
constexpr double kLowestStartAmount = 0.01;

// Who else watches the stages and the TCAM steps: only the tests do (calc_preparation_watch.h).
using PreparationStageObserver = std::function<void(std::string_view title, bool slot_form)>;
using TcamStepObserver = std::function<void(const TcamStepTable& steps, int chosen)>;

PreparationStageObserver& StageObserver() {
  static PreparationStageObserver observer;
  return observer;
}

TcamStepObserver& StepObserver() {
  static TcamStepObserver observer;
  return observer;
}

// The open windows' listeners, in the order they were registered.
std::vector<const std::function<void(std::string_view, bool)>*>& StageListeners() {
  static std::vector<const std::function<void(std::string_view, bool)>*> listeners;
  return listeners;
}

void TellStage(std::string_view title, bool slot_form) {
  if (StageObserver()) StageObserver()(title, slot_form);
  // A listener may open or close a window while it draws; tell those registered now.
  const auto listeners = StageListeners();
  for (const auto* show : listeners)
    if (*show) (*show)(title, slot_form);
}

void ShowStage(std::string_view title, const calc::WorkingFormula& f) { ShowPreparationStage(title, f); }

void ShowSlotStage(std::string_view title, const core::SlotFormula& s) {
  calc::ShowSlotFormula(s);
  TellStage(title, true);
}

PreparationResult Failed(std::string message) { return {PreparationOutcome::kFailed, std::move(message)}; }

// The checks every preparation makes before it touches a table.
std::optional<PreparationResult> RefuseJob(int job) {
  if (job < 0 || job >= core::kWorkCount) return Failed("The work number " + std::to_string(job) + " is out of range.");
  if (job != core::CurrentWork) return Failed("Only the current work can be calculated.");
  return std::nullopt;
}

// A selection the selection dialogs would refuse never reaches the combination search.
std::optional<PreparationResult> RefuseSelection(int mode, int job) {
  if (mode != kCalcModeCombinationSearch) return std::nullopt;
  CountSolidFlopControl(job);
  if (const int code = engine::ValidateWorkSelection(job); code != 0) return Failed(engine::SelectionRefusalText(code));
  return std::nullopt;
}

// The reference formulas of the job (evaluation `kind`), and the switch that makes the predictions use them.
void RefreshReferences(int job, const PreparationRules& rules, int kind = 1) {
  core::ReferenceCorrectionSwitch = 0;
  if (database::EvaluateSlot(job, kind) > 0) {
    if (rules.trial_textures) database::PredictTrialTextures(job, kind);
    core::ReferenceCorrectionSwitch = 1;
  }
}

// The candidates a one combination replaces: every output, or output 0 alone. Output 0 goes whole,
// not only its spectra: the image bands, texture values and texts of the candidate it replaces
// would otherwise stay beside the new formula wherever the run predicts none of its own.
void ClearOutputsForOneCombination(const PreparationRules& rules) {
  if (rules.clear_all_outputs) {
    core::ClearOutputData(0);
    return;
  }
  core::ClearOutputEntry(core::OutputTable[0]);
  core::CandidateTargetSpectra[0] = {};
  core::CandidateTargetTexture[0] = {};
}

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 1, 31); }

double TotalOrDefault(double total, double fallback) { return total != 0.0 ? total : fallback; }

// The used places of each group of a stored formula, moved to the front in their order. The layered grouped codes
// keep the base layer's absorption in places 0..3 and the top layer's in 4 and 5, so they keep every place.
calc::WorkingFormula WorkingFormulaOf(const core::GroupedFormula& stored, bool keep_places) {
  calc::WorkingFormula f;
  for (int g = 0; g < kGroups; ++g) {
    int n = 0;
    for (int k = 0; k < kGroupSize[g]; ++k) {
      const std::int32_t id = stored.Ids[kFirstSlot[g] + k];
      const double amount = stored.Amounts[kFirstSlot[g] + k];
      if (keep_places) {
        f.ids[g][k] = id;
        f.amounts[g][k] = id >= 0 ? amount : 0.0;
        if (id >= 0) n = k + 1;
      } else if (id >= 0) {
        f.ids[g][n] = id;
        f.amounts[g][n++] = amount;
      }
    }
    f.counts[g] = n;
  }
  return f;
}

int UsedPlaces(const calc::WorkingFormula& f) {
  int n = 0;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k) n += f.ids[g][k] >= 0 ? 1 : 0;
  return n;
}

template <typename Each>
void EachUsed(calc::WorkingFormula& f, Each each) {
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < f.counts[g]; ++k)
      if (f.ids[g][k] >= 0) each(f.amounts[g][k]);
}

double UsedSum(calc::WorkingFormula& f) {
  double s = 0.0;
  EachUsed(f, [&](double& a) { s += a; });
  return s;
}

void Optimize(int job, double total, calc::WorkingFormula& f, int iterations) {
  engine::OptimizeFormula(job, total, f.ids[kAbs], f.amounts[kAbs], f.counts[kAbs], f.ids[kMet], f.amounts[kMet],
                          f.counts[kMet], f.ids[kPearl], f.amounts[kPearl], f.counts[kPearl], f.ids[kFlop],
                          f.amounts[kFlop], f.counts[kFlop], iterations);
}

// The job's target as the objectives take it.
struct PreparedTarget {
  core::AngleSpectra spectra{};
  double lab[10][3] = {};
};

PreparedTarget TargetOf(int job) {
  PreparedTarget t;
  calc::PrepareTargetCopy(job, Geometries(), t.spectra, t.lab);
  return t;
}

// The prediction of a formula over the job's substrate with its per-geometry values and objective; the appearance
// values when `appearance`.
void Evaluate(int job, const engine::FormulaPredictor& formula, const PreparedTarget& target, bool appearance,
              calc::CandidateRow& row, const PreparationRules& rules = {}) {
  const core::WorkRecord& w = core::WorkTable[job];
  row.spectra = core::AngleSpectra{};
  formula.Reflectance(w.SubstrateSpectra, row.spectra);
  double de[10] = {};
  calc::CompareToTarget(row.spectra, target.lab, Geometries(), de, row.delta);
  row.score = engine::FormulaObjective(de, target.spectra, row.spectra);
  row.has_bands = row.has_texture = false;
  if (!appearance) return;
  const int kind = core::TextureKind;
  const double* substrate = w.SubstrateSpectra[2].data();
  if (kind == 1 || kind == 2) {
    row.bands = engine::ImageBandValues{};
    formula.ImageBands(row.bands, substrate);
    row.has_bands = true;
  }
  const bool texture = rules.texture_with_image_bands ? kind == 1 || kind == 2 : kind == 2 || kind == 3;
  if (texture && instruments::TraitsOf(core::CurrentInstrumentModel).texture == instruments::TextureFigures::kFull) {
    row.texture = core::TextureValues{};
    formula.Texture(row.texture, substrate);
    row.has_texture = true;
  }
}

double HidingDifference(const calc::WorkingFormula& f) {
  core::AngleSpectra white{}, black{};
  const engine::GroupedPredictor p(f.View());
  p.Reflectance(engine::ConditionedStdSubstrateSpectraW(), white);
  p.Reflectance(engine::ConditionedStdSubstrateSpectraB(), black);
  double worst = 0.0;
  for (int g = 0; g < Geometries(); ++g) {
    double lw[3], lb[3];
    calc::LabOf(white[g], lw);
    calc::LabOf(black[g], lb);
    worst = std::max(worst, calc::DeltaEOf(lw, lb));
  }
  return worst;
}

// Output 0 from `row`, every earlier value of its spectra replaced; then the stored outputs and CurrentOutput 0.
PreparationResult StoreOutputZero(int job, const calc::CandidateRow& row, calc::RowFormula form,
                                  const SolidReduction* reduce = nullptr) {
  core::OutputTable[0].PredictedSpectra = core::AngleSpectra{};
  calc::WriteCandidateRow(row, 0, Geometries(), Bands(), false, form);
  if (reduce && reduce->additive >= 0) {
    core::OutputTable[0].ExtraIds[0] = static_cast<std::int16_t>(reduce->additive);
    core::OutputTable[0].ExtraAmounts[0] = reduce->additive_amount;
  }
  core::CurrentOutput = 0;
  // Written under the set-up's own image variation, not that of the first image angle alone:
  // angle 1 alone would leave the other angles' records of the earlier candidates beside the
  // new ones for the reload to read back, and with no image angle in use it would create image
  // files that nothing reads.
  if (core::AccessOutputData(job, core::kOutputWriteAll, 0) != 0)
    return Failed("The formula was calculated, but it could not be stored in the output file.");
  return {PreparationOutcome::kComputed, {}};
}

bool RefuseMode(int mode) { return mode != kCalcModeCombinationSearch && mode != kCalcModeOneCombination; }

std::string UnknownMode(int mode) { return "There is no calculation mode " + std::to_string(mode) + "."; }

constexpr const char* kEmptyFormula = "There is no colorant in the formula.";

// A formula left empty by a job that selects no colorant at all: the colorants of a new
// formulation come from the selection, so the selection's own caution says what is missing.
std::string EmptyFormulaText(int job) {
  const core::WorkRecord& w = core::WorkTable[job];
  for (const auto& category : w.SelectionStates)
    for (std::int32_t state : category)
      if (state == 1 || state == 2) return kEmptyFormula;
  return engine::SelectionRefusalText(3);
}

}  // namespace

void CountSolidFlopControl(int job) {
  if (job < 0 || job >= core::kWorkCount) return;
  core::WorkRecord& w = core::WorkTable[job];
  if (!core::IsSolid(w.CoatType)) return;
  const std::int32_t* states = w.SelectionStates[core::kFlopControl];
  const bool selected =
      std::any_of(states, states + core::kColorantSlots, [](std::int32_t s) { return s == 1 || s == 2; });
  w.ColorantCounts[core::kFlopControl] = selected ? 1 : 0;
}

void ShowPreparationStage(std::string_view title, const calc::WorkingFormula& f) {
  calc::ShowFormula(f);
  TellStage(title, false);
}

StageListener::StageListener(std::function<void(std::string_view, bool)> show) : show_(std::move(show)) {
  StageListeners().push_back(&show_);
}
StageListener::~StageListener() { std::erase(StageListeners(), &show_); }

void SetPreparationStageObserver(std::function<void(std::string_view, bool)> observer) {
  StageObserver() = std::move(observer);
}
void SetTcamStepObserver(std::function<void(const TcamStepTable&, int)> observer) {
  StepObserver() = std::move(observer);
}

// ---- TCAM.

double TcamStepTotal(double start_total, int step) { return (10 - step) * start_total / 10.0; }

int ChooseTcamStep(const TcamStepTable& steps, bool minimum_de, bool hiding_power, double hiding_limit) {
  int by_objective = 0;
  for (int i = 1; i < kTcamSteps; ++i)
    if (steps[i].objective < steps[by_objective].objective) by_objective = i;
  int by_hiding = 0;
  for (int i = 1; i < kTcamSteps; ++i)
    if (steps[i].hiding > hiding_limit) {
      by_hiding = i - 1;
      break;
    }
  if (minimum_de && hiding_power) return std::min(by_objective, by_hiding);
  if (hiding_power) return by_hiding;
  if (minimum_de) return by_objective;
  return 0;
}

// ---- Grouped.

PreparationResult PrepareGroupedCalculation(int mode, int job, const PreparationRules& rules) {
  if (RefuseMode(mode)) return Failed(UnknownMode(mode));
  if (auto refused = RefuseJob(job)) return *refused;
  if (auto refused = RefuseSelection(mode, job)) return *refused;
  core::WorkRecord& w = core::WorkTable[job];

  // The TCAM gate; a hiding-power switch without a limit asks first.
  bool gate = !rules.without_tcam && w.MinimumDeOptimize == 1;
  if (!rules.without_tcam && w.HidingPowerOptimize == 1) {
    gate = w.HidingPowerValue != 0.0;
    if (!gate && platform::prompt::MessageBox(kTcamSettingQuestion, "",
                                              platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION) !=
                     platform::prompt::IDYES)
      return {PreparationOutcome::kNothing, {}};
  }
  if (mode == kCalcModeCombinationSearch) {
    RefreshReferences(job, rules);
    return {PreparationOutcome::kStartWorker, {}};
  }

  // The formula, its start amounts and the total they are brought to.
  calc::WorkingFormula f = WorkingFormulaOf(w.TargetFormula, core::IsLayeredGrouped(w.CoatType));
  if (UsedPlaces(f) == 0) return Failed(EmptyFormulaText(job));
  ShowStage(kManualInitialStage, f);
  RefreshReferences(job, rules);
  engine::EstimateStartAmounts(1, job, f.ids[kAbs], f.amounts[kAbs], f.counts[kAbs], f.ids[kMet], f.amounts[kMet],
                               f.counts[kMet], f.ids[kPearl], f.amounts[kPearl], f.counts[kPearl], f.ids[kFlop],
                               f.amounts[kFlop], f.counts[kFlop]);
  ShowStage(kManualFinalStage, f);
  EachUsed(f, [](double& a) { a = std::max(a, kLowestStartAmount); });
  const double sum = UsedSum(f);
  double total = TotalOrDefault(core::FormulaTotal(w), 100.0);
  if (gate) {
    // Without a standard metallic's panel the job's own total stands.
    const double panel = calc::SweepStartTotal();
    if (panel > 0.0) total = panel;
  }
  // The optimiser keeps the total it starts from: the start amounts are brought to the total first.
  if (total != sum && sum > 0.0) EachUsed(f, [&](double& a) { a *= total / sum; });

  // The optimised formula and its step-0 values.
  ClearOutputsForOneCombination(rules);
  Optimize(job, total, f, rules.grouped_iterations);
  const PreparedTarget target = TargetOf(job);
  calc::CandidateRow row;
  row.f = f;
  Evaluate(job, engine::GroupedPredictor(row.f.View()), target, false, row);

  // The TCAM steps and the one the switches choose.
  if (gate) {
    TcamStepTable steps;
    steps[0] = {f, row.score, HidingDifference(f)};
    for (int i = 1; i < kTcamSteps; ++i) {
      const double step_total = TcamStepTotal(total, i);
      calc::WorkingFormula s = steps[i - 1].f;
      EachUsed(s, [&](double& a) { a *= step_total / total; });
      Optimize(job, step_total, s, kGroupedIterations);
      calc::CandidateRow r;
      r.f = s;
      Evaluate(job, engine::GroupedPredictor(r.f.View()), target, false, r);
      steps[i] = {s, r.score, HidingDifference(s)};
    }
    const int chosen = ChooseTcamStep(steps, w.MinimumDeOptimize == 1, w.HidingPowerOptimize == 1, w.HidingPowerValue);
    if (StepObserver()) StepObserver()(steps, chosen);
    row.f = steps[chosen].f;
  }

  // Output 0 with its appearance, stored.
  Evaluate(job, engine::GroupedPredictor(row.f.View()), target, true, row, rules);
  return StoreOutputZero(job, row, calc::RowFormula::All);
}

// ---- Slots.

const std::array<ClassShareRow, 16> kClassShareTable = {{
    {{true, true, true, true}, {0.3, 0.3, 0.3, 0.1}},
    {{true, true, true, false}, {0.4, 0.3, 0.3, 0.0}},
    {{true, true, false, true}, {0.3, 0.6, 0.0, 0.1}},
    {{true, true, false, false}, {0.4, 0.6, 0.0, 0.0}},
    {{true, false, true, true}, {0.3, 0.0, 0.6, 0.1}},
    {{true, false, true, false}, {0.4, 0.0, 0.6, 0.0}},
    {{true, false, false, true}, {0.9, 0.0, 0.0, 0.1}},
    {{true, false, false, false}, {1.0, 0.0, 0.0, 0.0}},
    {{false, true, true, true}, {0.0, 0.5, 0.4, 0.1}},
    {{false, true, true, false}, {0.0, 0.5, 0.5, 0.0}},
    {{false, true, false, true}, {0.0, 0.9, 0.0, 0.1}},
    {{false, true, false, false}, {0.0, 1.0, 0.0, 0.0}},
    {{false, false, true, true}, {0.0, 0.0, 0.9, 0.1}},
    {{false, false, true, false}, {0.0, 0.0, 1.0, 0.0}},
    {{false, false, false, true}, {0.0, 0.0, 0.0, 1.0}},
    {{false, false, false, false}, {0.0, 0.0, 0.0, 1.0}},
}};

const ClassShareRow& ClassSharesFor(const bool present[4]) {
  // The rows run from every class present down to none, absorption the highest bit.
  int index = 0;
  for (int c = 0; c < 4; ++c) index = index * 2 + (present[c] ? 0 : 1);
  return kClassShareTable[static_cast<std::size_t>(index)];
}

namespace {

bool SlotUsed(const core::SlotFormula& s, int i) { return s.Ids[i] >= 0 && s.Layers[i] <= 1 && s.Classes[i] <= 3; }

}  // namespace

void SlotStartAmounts(int coat_type, double first_total, double second_total, core::SlotFormula& slots) {
  int counts[2][4] = {};
  for (int i = 0; i < core::kSlotCount; ++i)
    if (SlotUsed(slots, i)) ++counts[slots.Layers[i]][slots.Classes[i]];
  double shares[2][4] = {};
  for (int layer = 0; layer < 2; ++layer) {
    const bool present[4] = {counts[layer][0] > 0, counts[layer][1] > 0, counts[layer][2] > 0, counts[layer][3] > 0};
    if (core::IsThreeCoatVariant(coat_type) && layer == 0) {
      shares[0][kAbs] = present[kAbs] ? 0.1 : 0.0;
      shares[0][kFlop] = present[kAbs] ? 0.9 : 1.0;
      continue;
    }
    const ClassShareRow& row = ClassSharesFor(present);
    for (int c = 0; c < 4; ++c) shares[layer][c] = row.share[c];
  }
  const double totals[2] = {first_total, second_total};
  for (int i = 0; i < core::kSlotCount; ++i) {
    slots.Amounts[i] = 0.0;
    if (!SlotUsed(slots, i)) continue;
    const int layer = slots.Layers[i], cls = slots.Classes[i];
    slots.Amounts[i] = totals[layer] * shares[layer][cls] / counts[layer][cls];
  }
}

PreparationResult PrepareSlotCalculation(int mode, int job, const PreparationRules& rules) {
  if (RefuseMode(mode)) return Failed(UnknownMode(mode));
  if (auto refused = RefuseJob(job)) return *refused;
  if (auto refused = RefuseSelection(mode, job)) return *refused;
  core::WorkRecord& w = core::WorkTable[job];
  if (mode == kCalcModeCombinationSearch) {
    RefreshReferences(job, rules);
    return {PreparationOutcome::kStartWorker, {}};
  }
  if (!core::IsWorkSlotCoatType(w.CoatType)) return Failed("The work is not a multi-layer work.");

  core::SlotFormula s = w.TargetSlotFormula;
  bool any = false;
  for (int i = 0; i < core::kSlotCount; ++i) {
    if (!SlotUsed(s, i)) s.Ids[i] = -1, s.Amounts[i] = 0.0;
    any = any || s.Ids[i] >= 0;
  }
  if (!any) return Failed(EmptyFormulaText(job));

  // The TCAM switches only replace the first total (by the standard metallic's panel total).
  const bool gate = w.MinimumDeOptimize == 1 || (w.HidingPowerValue != 0.0 && w.HidingPowerOptimize == 1);
  const double first = calc::VariantTotal(job);
  const double second = gate ? core::LayerRatio(w) : TotalOrDefault(core::LayerRatio(w), 20.0);

  ShowSlotStage(kManualInitialStage, s);
  RefreshReferences(job, rules);
  SlotStartAmounts(w.CoatType, first, second, s);
  ShowSlotStage(kManualFinalStage, s);
  double sums[2] = {};
  for (int i = 0; i < core::kSlotCount; ++i)
    if (s.Ids[i] >= 0) sums[s.Layers[i]] += s.Amounts[i];
  if (sums[0] != first) {
    const double factors[2] = {sums[0] > 0.0 ? first / sums[0] : 1.0, sums[1] > 0.0 ? second / sums[1] : 1.0};
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s.Ids[i] >= 0) s.Amounts[i] *= factors[s.Layers[i]];
  }

  ClearOutputsForOneCombination(rules);
  engine::OptimizeSlotFormula(job, first, second, s.Ids, s.Layers, s.Classes, s.Amounts, rules.slot_iterations);
  calc::CandidateRow row;
  row.slots = s;
  row.slot_form = true;
  const engine::SlotPredictor predictor(row.slots.Ids, row.slots.Amounts, row.slots.Layers, row.slots.Classes,
                                        core::IsThreeCoatVariant(w.CoatType));
  Evaluate(job, predictor, TargetOf(job), true, row, rules);
  return StoreOutputZero(job, row, calc::RowFormula::Slots);
}

// ---- Solid.

PreparationResult PrepareSolidCalculation(int mode, int job, const PreparationRules& rules) {
  if (RefuseMode(mode)) return Failed(UnknownMode(mode));
  if (auto refused = RefuseJob(job)) return *refused;
  if (auto refused = RefuseSelection(mode, job)) return *refused;
  core::WorkRecord& w = core::WorkTable[job];
  if (mode == kCalcModeCombinationSearch) {
    RefreshReferences(job, rules);
    return {PreparationOutcome::kStartWorker, {}};
  }

  // The absorption places of the formula with the standard white as the one flop-control
  // place, or with the formula's own flop-control colorants; every amount starts at 0.
  calc::WorkingFormula f;
  const bool own_flop = rules.solid_keeps_flop_control;
  {
    const calc::WorkingFormula stored = WorkingFormulaOf(w.TargetFormula, false);
    for (int g : {kAbs, kFlop}) {
      if (g == kFlop && !own_flop) break;
      for (int k = 0; k < stored.counts[g]; ++k) f.ids[g][k] = stored.ids[g][k];
      f.counts[g] = stored.counts[g];
    }
  }
  if (f.counts[kAbs] == 0) return Failed(EmptyFormulaText(job));
  const int white = core::StdTiO2Index;
  if (!own_flop && white >= 0 && white < core::kColorantSlots) f.PutOnly(kFlop, white, 0.0);

  ShowStage(kManualInitialStage, f);
  RefreshReferences(job, rules);
  // A solid has no effect base to fit around: its start amounts come from the white reference,
  // whichever window asks.
  engine::EstimateStartAmountsSolid(job, f.ids[kAbs], f.amounts[kAbs], f.counts[kAbs], f.ids[kMet], f.amounts[kMet],
                                    f.counts[kMet], f.ids[kPearl], f.amounts[kPearl], f.counts[kPearl], f.ids[kFlop],
                                    f.amounts[kFlop], f.counts[kFlop]);
  ShowStage(kManualFinalStage, f);
  double s = 0.0;
  if (own_flop) {
    EachUsed(f, [](double& a) { a = std::max(a, kLowestStartAmount); });
  } else {
    for (int k = 0; k < f.counts[kAbs]; ++k) s += f.amounts[kAbs][k] = std::max(f.amounts[kAbs][k], kLowestStartAmount);
  }
  if (!own_flop && f.counts[kFlop] > 0) {
    const double total = TotalOrDefault(core::FormulaTotal(w), 100.0);
    const double c1 = calc::StartFactor(kAbs, core::StdBlackIndex);
    const double c2 = calc::StartFactor(kFlop, white);
    f.amounts[kFlop][0] = std::max((total - s / c1) * c2, kLowestStartAmount);
  }

  // The other outputs stay as they are: only output 0 is replaced.
  Optimize(job, core::FormulaTotal(w), f, kSolidIterations);
  calc::CandidateRow row;
  row.f = f;
  Evaluate(job, engine::GroupedPredictor(row.f.View()), TargetOf(job), false, row);
  if (!own_flop) return StoreOutputZero(job, row, calc::RowFormula::All);
  // The prediction is of the optimised amounts; the reduction is what goes into the cup.
  const SolidReduction& reduce = rules.solid_reduction;
  EachUsed(row.f, [&](double& a) { a *= reduce.factor; });
  const PreparationResult stored = StoreOutputZero(job, row, calc::RowFormula::All, &reduce);
  if (stored.outcome != PreparationOutcome::kComputed || !rules.solid_chooses_output_zero) return stored;
  w.SelectedOutput = 0;
  core::AccessTargetData(job, core::kTargetWrite);
  return stored;
}

// ---- Correction through the formula.

void PrepareCorrectionLaunch(int job, const PreparationRules& rules) {
  if (!rules.correction_evaluates_trials || job < 0 || job >= core::kWorkCount) return;
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  RefreshReferences(job, rules, 0);
}

// ---- Convert mode.

namespace {

// The five parts of a source formula that are predicted, in order.
enum SourcePart { kWhole = 0, kEffects, kMetallicOnly, kPearlOnly, kAbsorptionAndFlop, kSourceParts };
constexpr bool kPartGroups[kSourceParts][kGroups] = {{true, true, true, true},
                                                     {false, true, true, false},
                                                     {false, true, false, false},
                                                     {false, false, true, false},
                                                     {true, false, false, true}};

// Puts the job's target and substrate and the primary-data folder back on every path.
class ConvertState {
 public:
  explicit ConvertState(int job)
      : job_(job), target_(core::WorkTable[job].TargetSpectra), substrate_(core::WorkTable[job].SubstrateSpectra) {}
  ~ConvertState() { RestoreJob(); }
  ConvertState(const ConvertState&) = delete;
  ConvertState& operator=(const ConvertState&) = delete;
  void RestoreJob() {
    core::WorkTable[job_].TargetSpectra = target_;
    core::WorkTable[job_].SubstrateSpectra = substrate_;
  }

 private:
  int job_;
  core::AngleSpectra target_, substrate_;
};

// Loads the primary data of `folder` and its base data; the folder name is put back afterwards, the data stay.
bool LoadPaintSystem(const std::string& folder) {
  const std::string kept = core::PrimaryDataFolder;
  core::PrimaryDataFolder = folder;
  const bool loaded = core::LoadAllPrimaryData() == 0;
  core::PrimaryDataFolder = kept;
  core::BuildDataPaths();
  if (loaded) engine::CalculateBaseData();
  return loaded;
}

bool ReloadCurrentPaintSystem() {
  const bool loaded = core::LoadAllPrimaryData() == 0;
  engine::CalculateBaseData();
  return loaded;
}

calc::WorkingFormula PartOf(const calc::WorkingFormula& f, SourcePart part) {
  calc::WorkingFormula p = f;
  for (int g = 0; g < kGroups; ++g)
    if (!kPartGroups[part][g]) p.ClearGroup(g);
  return p;
}

// What the conversion runs read: the source formula, its mapping into the current system
// with the amount factor, the source predictions and the calibration substrates.
struct ConvertRun {
  int job;
  core::WorkRecord& w;
  const calc::WorkingFormula& source;
  const calc::WorkingFormula& mapped;
  double factor;
  const core::AngleSpectra (&predictions)[kSourceParts][2];
  const core::AngleSpectra (&calibration)[2];
};

// The runs; each reproduces one source prediction over the matching calibration substrate.
// `f` ends with the last run's amounts, `second` with the whole formula's run over black.
void RunConversions(const ConvertRun& c, const bool used[kGroups], const PreparationRules& rules,
                    calc::WorkingFormula& f, calc::WorkingFormula& second) {
  const int job = c.job;
  core::WorkRecord& w = c.w;
  const calc::WorkingFormula& source = c.source;
  const calc::WorkingFormula& mapped = c.mapped;
  const double factor = c.factor;
  const auto& predictions = c.predictions;
  const auto& calibration = c.calibration;
  auto start_from_source = [&](calc::WorkingFormula& f, const bool groups[kGroups]) {
    for (int g = 0; g < kGroups; ++g) {
      for (int k = 0; k < mapped.counts[g]; ++k)
        f.amounts[g][k] = groups[g] && k < source.counts[g] ? source.amounts[g][k] * factor : 0.0;
    }
  };
  auto run = [&](calc::WorkingFormula& f, const bool groups[kGroups], SourcePart part, int side) {
    w.TargetSpectra = predictions[part][side];
    w.SubstrateSpectra = calibration[side];
    int counts[kGroups];
    for (int g = 0; g < kGroups; ++g) counts[g] = groups[g] ? mapped.counts[g] : 0;
    engine::OptimizeConvertedFormula(job, f.ids[kAbs], f.amounts[kAbs], counts[kAbs], f.ids[kMet], f.amounts[kMet],
                                     counts[kMet], f.ids[kPearl], f.amounts[kPearl], counts[kPearl], f.ids[kFlop],
                                     f.amounts[kFlop], counts[kFlop], kConvertIterations);
    // A stage's amounts are all that it hands on: the prediction that ends each run has no
    // place to go (the result is predicted afresh from the last two runs' amounts), so none is
    // made here.
    calc::WorkingFormula shown = f;
    for (int g = 0; g < kGroups; ++g)
      if (!groups[g]) shown.ClearGroup(g);
    calc::ShowFormula(shown);
  };
  static constexpr bool kMetallicGroup[kGroups] = {false, true, false, false};
  static constexpr bool kPearlGroup[kGroups] = {false, false, true, false};
  static constexpr bool kEffectGroups[kGroups] = {false, true, true, false};
  static constexpr bool kAbsorptionFlopGroups[kGroups] = {true, false, false, true};
  static constexpr bool kAllGroups[kGroups] = {true, true, true, true};
  for (int r : ConvertRuns(used)) {
    switch (r) {
      case 1:
        start_from_source(f, kMetallicGroup);
        run(f, kMetallicGroup, kMetallicOnly, 0);
        break;
      case 3:
        start_from_source(f, kPearlGroup);
        run(f, kPearlGroup, kPearlOnly, 0);
        break;
      case 5:
        start_from_source(f, kEffectGroups);
        run(f, kEffectGroups, kEffects, 0);
        break;
      case 2:
        if (rules.convert_runs_start_from_source) start_from_source(f, kMetallicGroup);
        run(f, kMetallicGroup, kMetallicOnly, 1);
        break;
      case 4:
        if (rules.convert_runs_start_from_source) start_from_source(f, kPearlGroup);
        run(f, kPearlGroup, kPearlOnly, 1);
        break;
      case 6:
        if (rules.convert_runs_start_from_source)
          start_from_source(f, kEffectGroups);
        else
          for (int k = 0; k < mapped.counts[kPearl]; ++k) f.amounts[kPearl][k] = 0.0;
        run(f, kEffectGroups, kEffects, 1);
        break;
      case 7:
        start_from_source(f, kAbsorptionFlopGroups);
        run(f, kAbsorptionFlopGroups, kAbsorptionAndFlop, 0);
        break;
      case 8:
        start_from_source(f, kAllGroups);
        run(f, kAllGroups, kWhole, 0);
        second = f;
        break;
      case 9:
        if (rules.convert_runs_start_from_source) start_from_source(second, kAllGroups);
        run(second, kAllGroups, kWhole, 1);
        break;
      default:
        break;
    }
  }
}

// The mean of the last two runs, at most 100 in all.
calc::CandidateRow MeanOfRuns(const calc::WorkingFormula& mapped, const bool used[kGroups],
                              const calc::WorkingFormula& f, const calc::WorkingFormula& second) {
  calc::CandidateRow row;
  row.f = mapped;
  double sum = 0.0;
  for (int g = 0; g < kGroups; ++g)
    for (int k = 0; k < mapped.counts[g]; ++k) {
      row.f.amounts[g][k] = used[g] ? (f.amounts[g][k] + second.amounts[g][k]) / 2.0 : 0.0;
      sum += row.f.amounts[g][k];
    }
  if (sum > 100.0)
    for (int g = 0; g < kGroups; ++g)
      for (int k = 0; k < mapped.counts[g]; ++k) row.f.amounts[g][k] *= 100.0 / sum;
  return row;
}

}  // namespace

std::vector<int> ConvertRuns(const bool groups_used[4]) {
  std::vector<int> runs;
  if (groups_used[kMet]) runs.insert(runs.end(), {1, 2});
  if (groups_used[kPearl]) runs.insert(runs.end(), {3, 4});
  if (groups_used[kMet] && groups_used[kPearl]) runs.insert(runs.end(), {5, 6});
  if (groups_used[kAbs] || groups_used[kFlop]) runs.push_back(7);
  runs.insert(runs.end(), {8, 9});
  return runs;
}

PreparationResult PrepareConvertCalculation(int job, const PreparationRules& rules) {
  if (job < 0 || job >= core::kWorkCount) return Failed("The work number " + std::to_string(job) + " is out of range.");
  core::WorkRecord& w = core::WorkTable[job];
  if (w.CalculationMode < 1000) return {PreparationOutcome::kNothing, {}};
  // The result is shown by reloading the current work: another work's output 0 would be
  // overwritten unseen.
  if (auto refused = RefuseJob(job)) return *refused;

  // The source formula, used places to the front. Nothing to convert would still store an empty
  // formula over output 0, losing the one there; say so instead.
  const calc::WorkingFormula source = WorkingFormulaOf(w.TargetFormula, false);
  if (UsedPlaces(source) == 0) return Failed(kEmptyFormula);
  bool used[kGroups];
  for (int g = 0; g < kGroups; ++g) used[g] = source.counts[g] > 0;

  // The rule; a rule that cannot be read converts nothing, and its routine has said why.
  const int rule = w.CalculationMode - 1000;
  if (core::AccessConvertRule(core::kConvertRuleRead, rule) != 0) return Failed({});
  const std::string source_folder = engine::RuleFolder(core::ConvertRuleRecordBuffer, 0);

  ConvertState state(job);

  // The source system's predictions of the five parts over white and black.
  if (!LoadPaintSystem(source_folder)) {
    ReloadCurrentPaintSystem();
    return Failed("The colorant data of the paint system to convert from could not be read.");
  }
  ShowStage(kConvertPrepareStage, source);
  core::AngleSpectra predictions[kSourceParts][2];
  for (int part = 0; part < kSourceParts; ++part) {
    const calc::WorkingFormula p = PartOf(source, static_cast<SourcePart>(part));
    const engine::GroupedPredictor predictor(p.View());
    predictor.Reflectance(engine::ConditionedStdSubstrateSpectraW(), predictions[part][0]);
    predictor.Reflectance(engine::ConditionedStdSubstrateSpectraB(), predictions[part][1]);
  }

  // Back to the current system.
  if (!ReloadCurrentPaintSystem())
    return Failed("The colorant data of the current paint system could not be read again.");
  const core::AngleSpectra calibration[2] = {engine::ConditionedStdSubstrateSpectraW(),
                                             engine::ConditionedStdSubstrateSpectraB()};

  // The mapped formula and the amount factor.
  calc::WorkingFormula mapped;
  for (int g = 0; g < kGroups; ++g) {
    const std::vector<int> ids(source.ids[g], source.ids[g] + source.counts[g]);
    const std::vector<int> candidates = MapConvertGroup(g, ids);
    for (std::size_t k = 0; k < candidates.size(); ++k) mapped.ids[g][k] = candidates[k];
    mapped.counts[g] = static_cast<int>(candidates.size());
  }
  double factor = 1.0;
  const int metallic = core::StdMetallicIndex;
  if (core::FormulaTotal(w) != 0.0 && metallic >= 0 && metallic < core::kColorantSlots)
    factor = core::EmLevelConc[metallic][2] / core::FormulaTotal(w);
  ShowStage(kConvertInitialStage, mapped);

  calc::WorkingFormula f = mapped, second = mapped;
  RunConversions({job, w, source, mapped, factor, predictions, calibration}, used, rules, f, second);

  calc::CandidateRow row = MeanOfRuns(mapped, used, f, second);

  // The prediction over the white calibration substrate, every geometry of the instrument, not
  // only the first five: the colour block compares each geometry with the target.
  const engine::GroupedPredictor predictor(row.f.View());
  w.SubstrateSpectra = calibration[0];
  core::AngleSpectra over_white{};
  predictor.Reflectance(w.SubstrateSpectra, over_white);

  // The job as it was, output 0's values against its target, and the appearance.
  state.RestoreJob();
  row.spectra = over_white;
  double target_lab[10][3] = {}, de[10] = {};
  for (int g = 0; g < Geometries(); ++g) calc::LabOf(w.TargetSpectra[g], target_lab[g]);
  calc::CompareToTarget(row.spectra, target_lab, Geometries(), de, row.delta);
  row.score = 0.0;
  {
    calc::CandidateRow appearance;
    appearance.f = row.f;
    Evaluate(job, engine::GroupedPredictor(appearance.f.View()), TargetOf(job), true, appearance, rules);
    row.bands = appearance.bands;
    row.texture = appearance.texture;
    row.has_bands = appearance.has_bands;
    row.has_texture = appearance.has_texture;
  }
  // The other outputs are stored again as they are.
  return StoreOutputZero(job, row, calc::RowFormula::All);
}

}  // namespace app
