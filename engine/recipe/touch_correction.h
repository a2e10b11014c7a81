#pragma once
// The step correction of the touch job screens by the job's correction type (remake, the five
// append kinds, initial formula): blend and fit of the first step, refill and normalisation of
// the additives by layer, simple scale-up additions, and the rules around it (when the toner
// add-on follows, the progress panel's scale). The optimisers, the prediction and the panel are
// reached through hooks, so a screen passes the engine's entries and a test passes fakes.

#include <functional>

#include "engine/recipe/layer_plan.h"

namespace engine {

// The smallest of 2, 5, 10, 20, 50, 100, 200 not below m (2 for m <= 2, 200 above 200): the
// full scale of the touch difference charts and of the progress panel's plots.
double DifferenceScale(double m);

// Whether the toner add-on follows a correction: automatic add-on only, a nonzero mean colour
// difference before, after above 0.4 (solid) or 0.8 (others), and after / before above 0.5.
bool TonerAddOnRuns(bool automatic, bool solid, double mean_before, double mean_after);

// The two screens fit grouped formulas differently: screen three (one can) fits the one-layer
// coat types 0 to 3, the work screen (two cans) the two-layer types 4 to 7 by layer, and scales
// up each can with its own volumes. Slot formulas are fitted alike.
enum class JobScreen { kScreenThree, kWorkScreen };

enum class AppendKind { kWithLimit = 0, kWithoutLimit = 1, kUpToLimit = 2, kUpToLimitWithDump = 3, kSimpleScaleUp = 4 };
// kNone stands for any other correction type: the loaded formula goes to the finish unchanged.
enum class CorrectionMode { kRemake = 0, kAppend = 1, kInitialFormula = 2, kNone = 3 };

// Grams per entry of a step: what is added to the can, and the can's quantities.
struct StepAdditions {
  double grouped[core::kGroupedSlots]{};
  double slots[core::kSlotCount]{};
  float additives[core::kExtraMaterials]{};
};
struct StepVolumes {
  double start_weight = 0, current_volume = 0, rest_addition = 0;                 // the main (top) can
  double base_start_weight = 0, base_current_volume = 0, base_rest_addition = 0;  // the base can
};

struct CorrectionRequest {
  int coat_type = 0;
  int step = 0;  // 0..9
  CorrectionMode mode = CorrectionMode::kRemake;
  int append_kind = 0;
  double target_volume = 0, base_target_volume = 0;
  const StepFormula* loaded = nullptr;     // step - 1, or the candidate at step 0
  const StepFormula* step_zero = nullptr;  // for the initial formula
  const StepFormula* previous = nullptr;   // the previous step's stored amounts (batch additions)
  JobScreen screen = JobScreen::kScreenThree;
  // After an append with or up to limit: run the initial-charge check on the corrected formula.
  bool initial_charge_check = false;
};

// The searches a correction runs, from the calculation screens' composition. Every member but
// `initial_charge` must be given: a correction without its search is no correction.
struct CorrectionHooks {
  // Optimises the amounts in place with an iteration limit: OptimizeFormula / OptimizeSlotFormula.
  std::function<void(StepFormula&, int iterations)> optimise;
  // The add-only search (OptimizeCorrection / OptimizeSlotCorrection): -1 when no correction is
  // possible, else 0 with the new batch totals written.
  std::function<int(StepFormula&, StepVolumes&)> correct;
  // Makes the formula safe for add-only correction (UnderTintFormula).
  std::function<void(StepFormula&)> under_tint;
  // ComputeBatchAdditions for the append kind with limit.
  std::function<void(const StepFormula& corrected, const StepFormula& previous, StepAdditions&, StepVolumes&)>
      batch_additions;
  // The initial-charge check: how close a free re-optimisation of the corrected formula comes
  // (FinalDeLevel); the corrected formula itself stays as it is.
  std::function<void(const StepFormula& corrected)> initial_charge;
};

enum class CorrectionStatus {
  kDone,
  kWeightSettingWrong,         // with limit: the search found no solution
  kWeightSettingWrongEnglish,  // up to limit: the same text in every language
  kTargetBelowCurrent,         // dump or scale up: more in the can than the target
};
// The message of a refused correction in a language (5 Japanese, 12 Vietnamese, else English);
// empty for kDone.
const char* CorrectionMessage(CorrectionStatus status, int language);

// Corrects `working` (ids of step t, amounts loaded as the request says) in place and, for the
// append kinds, the step's additions and volumes. A refused correction changes none of them.
CorrectionStatus CorrectStepByType(const CorrectionRequest& request, const CorrectionHooks& hooks, StepFormula& working,
                                   StepAdditions& additions, StepVolumes& volumes);

// The parts, for the screens' own paths and the tests.
// The remake's fit: at the first step the optimised amounts are blended with the loaded ones,
// then fitted to the loaded totals, and the additives refilled from their loaded amounts.
void FitRemake(const LayerPlan& plan, JobScreen screen, bool first_step, const StepFormula& loaded,
               StepFormula& formula);
// Scales each layer's additives to 100 - its colorant total.
void NormaliseAdditives(const LayerPlan& plan, StepFormula& formula);
// Simple scale up from S grams in the can to the target V: every addition is its percentage of
// V - S, the rest the unlisted part, and the can ends at V.
// Screen three scales the whole formula with the main can's volumes, the work screen each layer
// with its own can.
void SimpleScaleUp(const LayerPlan& plan, JobScreen screen, const StepFormula& stored, double target_volume,
                   double base_target_volume, StepAdditions& additions, StepVolumes& volumes);

}  // namespace engine
