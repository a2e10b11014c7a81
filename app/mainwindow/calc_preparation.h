#pragma once
// Preparations that run before a calculation of a main window starts: by coat type for a new formulation
// (combination search or one combination), for convert mode and before a correction worker. They work on the data
// model's tables for one job.
//
// The job must be the current work: the OutputTable holds the current work's outputs, and the optimisers and the
// reference evaluation read the current work's coat type. A one-combination or convert run computes on the calling
// (user-interface) thread and leaves output 0 of the job stored in the output files with CurrentOutput 0; the window
// then reloads the work and repaints.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/formulation_frame.h"
#include "core/data/formula_types.h"
#include "core/data/records/record_buffers.h"
#include "engine/recipe/convert_rule.h"

namespace app {

// Calculation modes handed to the dispatch.
inline constexpr int kCalcModeCombinationSearch = 0;  // a worker searches the combinations
inline constexpr int kCalcModeOneCombination = 1;     // the selected colorants are the formula; computed at once
inline constexpr int kCalcModeConvert = 2;            // an existing formula is reproduced in the current system
// Not a mode: the window refused the request with its own message over the panels as they stand,
// so nothing is launched and nothing redrawn.
inline constexpr int kCalcModeRefused = -2;

enum class PreparationOutcome {
  kStartWorker,  // mode 0: the job's reference data are refreshed; the launcher starts the formulation worker
  kComputed,     // the formula was computed at once and stored as output 0 of the job
  kNothing,      // nothing to do (e.g. convert mode on a job that is not in convert mode)
  kFailed,       // the job cannot be prepared; message says why
};

struct PreparationResult {
  PreparationOutcome outcome = PreparationOutcome::kNothing;
  std::string message;  // for kFailed: what the window shows; empty when the failing read has said why
};

// A solid formula holds its one flop-control colorant (the white) whatever its Combination
// says: a solid job with a flop-control colorant selected counts 1 in that Combination, one
// without counts 0, so that the selection rules and the formulation counts meet what the
// formulation uses (a job formulated by the command file carries its white as must-use with a
// Combination of 0). Other coat types are left alone.
void CountSolidFlopControl(int job);

// What a stored one-combination solid formula is made of beside the optimised amounts: every
// colorant amount times `factor`, and `additive` (none below 0) in the first additive place.
struct SolidReduction {
  double factor = 1.0;
  int additive = -1;
  float additive_amount = 0.0f;
};

// What a window's preparations do besides the common rules.
struct PreparationRules {
  // After a reference evaluation that found references, their image-band and texture
  // residuals are rebuilt from the trials before anything is predicted with them.
  bool trial_textures = false;
  // Output 0's texture values come with its image bands (a target with image bands) on an
  // instrument that measures texture, instead of with a target that carries texture.
  bool texture_with_image_bands = false;
  // One combination runs without the TCAM steps, whatever the job's switches say.
  bool without_tcam = false;
  // The optimiser's limit for the one combination of a grouped job.
  int grouped_iterations = 50;
  // One combination of a grouped or slot job starts from empty candidates; otherwise only
  // output 0 is emptied, and the other candidates (a search's, a search and correction's) are
  // stored again as they are.
  bool clear_all_outputs = true;
  // The optimiser's limit for the one combination of a slot job.
  int slot_iterations = 100;
  // A correction through the formula makes the optical constants current and evaluates the
  // job's trials (trial_textures applies) before it is confirmed.
  bool correction_evaluates_trials = false;
  // The one combination of a solid job keeps the flop-control colorants of its formula (not
  // the standard white as the one flop-control place), starts every present amount at least
  // at the lowest start amount and stores output 0 reduced by `solid_reduction`.
  bool solid_keeps_flop_control = false;
  SolidReduction solid_reduction{};
  // With solid_keeps_flop_control, output 0 also becomes the job's chosen candidate.
  bool solid_chooses_output_zero = false;
  // Every convert run starts from the source amounts; otherwise a run over the black
  // substrate goes on from the amounts its white run found (the effect stage's pearl from 0).
  bool convert_runs_start_from_source = false;
};

PreparationResult PrepareGroupedCalculation(int mode, int job, const PreparationRules& rules = {});
PreparationResult PrepareSlotCalculation(int mode, int job, const PreparationRules& rules = {});
PreparationResult PrepareSolidCalculation(int mode, int job, const PreparationRules& rules = {});
PreparationResult PrepareConvertCalculation(int job, const PreparationRules& rules = {});
// What precedes the confirmation of a correction worker for `job`: nothing unless
// rules.correction_evaluates_trials.
void PrepareCorrectionLaunch(int job, const PreparationRules& rules = {});

// ---- Stages shown while a preparation computes.
//
// Before each stage the formula is written into CalcProgressBlock (grouped or slot form), under these titles.
inline constexpr std::string_view kManualInitialStage = "MANUAL MODE INITIAL STG.";
inline constexpr std::string_view kManualFinalStage = "MANUAL MODE FINAL STG.";
inline constexpr std::string_view kConvertPrepareStage = "CONVERT MODE PREPARE STG.";
inline constexpr std::string_view kConvertInitialStage = "CONVERT MODE INITIAL STG.";

// Writes `f` into CalcProgressBlock and tells the stage's title to whoever watches: the way
// every preparation reports a stage in grouped form.
void ShowPreparationStage(std::string_view title, const calc::WorkingFormula& f);

// A window that shows the stages on its own panel while it is open: from construction to
// destruction, every stage reaches `show` with its title and whether the formula went in slot
// form. Several may be registered at once; each is told.
class StageListener {
 public:
  explicit StageListener(std::function<void(std::string_view title, bool slot_form)> show);
  ~StageListener();
  StageListener(const StageListener&) = delete;
  StageListener& operator=(const StageListener&) = delete;

 private:
  std::function<void(std::string_view, bool)> show_;
};

// The question asked when hiding-power TCAM is switched on without a limit.
inline constexpr std::string_view kTcamSettingQuestion =
    "TCAM auto calc setting parameter is wrong. Do you want to Progress? (Yes/No)";

// ---- The TCAM automatic calculation of the grouped preparation.

inline constexpr int kTcamSteps = 10;

// One step: the formula at that step's total, its objective against the target and its hiding difference (the
// largest ΔE*ab over the geometries between the predictions over the white and the black calibration substrate).
struct TcamStep {
  calc::WorkingFormula f;
  double objective = 0.0;
  double hiding = 0.0;
};
using TcamStepTable = std::array<TcamStep, kTcamSteps>;

// The step the job's switches choose: with `minimum_de` the smallest objective (the earlier of equal ones); with
// `hiding_power` the step before the first of steps 1..9 whose hiding difference exceeds `hiding_limit`, step 0 when
// none does; with both the earlier of the two; with neither step 0.
int ChooseTcamStep(const TcamStepTable& steps, bool minimum_de, bool hiding_power, double hiding_limit);

// The total of TCAM step `step` (0..9) from the start total: (10 - step) x start / 10.
double TcamStepTotal(double start_total, int step);

// ---- Start amounts of the slot preparation.

// The shares a layer's total is split by, by which classes (absorption, metallic, pearl, flop control) have at
// least one slot in the layer.
struct ClassShareRow {
  bool present[4];
  double share[4];
};
extern const std::array<ClassShareRow, 16> kClassShareTable;

// The row of kClassShareTable for the classes present.
const ClassShareRow& ClassSharesFor(const bool present[4]);

// Every used slot gets its layer's total x its class's share / the number of slots of that class in the layer; for
// coat code 109 layer 0 takes absorption 0.1 and flop control 0.9 (flop control 1 without absorption), and its
// metallic and pearl slots get 0. Empty slots keep amount 0.
void SlotStartAmounts(int coat_type, double first_total, double second_total, core::SlotFormula& slots);

// ---- Convert mode.

// The target candidates of the rule read last (core::ConvertRuleRecordBuffer) for the used source colorants of group
// `group` (0 absorption .. 3 flop control): every candidate but -1, ascending, each once, at most 6 for absorption and
// 3 for the other groups (the lowest kept).
inline std::vector<int> MapConvertGroup(int group, const std::vector<int>& source_ids) {
  return engine::MapConvertGroup(core::ConvertRuleRecordBuffer, group, source_ids);
}

// The optimiser runs (1..9) a source formula takes, by the groups it uses.
std::vector<int> ConvertRuns(const bool groups_used[4]);

}  // namespace app
