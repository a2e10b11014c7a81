#pragma once
// The CALCULATION step rules of the touch job screens: which trial states refuse it (with the
// texts in the user's language), and the volumes a step starts from.

#include <optional>
#include <string>

#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "engine/recipe/layer_plan.h"
#include "engine/recipe/touch_correction.h"

namespace engine {

struct TrialState {
  int step = -1;       // -1 no trial yet
  int kind = 0;        // TrialKind: 2 the trial colour is present
  int base_state = 0;  // weigh state of the (base) can
  int top_state = 0;   // the top can's (work screen)
  bool unsaved_edits = false;
};

// The refusal of CALCULATION for a trial, nullopt when it may run.
std::optional<core::LocalText> CalculationRefusal(JobScreen screen, bool append_mode, const TrialState& trial);

// The volumes of a step before its correction. The first calculation (no trial or trial 0)
// starts every can of a remake, append or initial-formula job from its target with nothing in
// it; a later append step's batch comes from `adjust` (the batch rule of the step).
struct StepTargets {
  double target = 0, base_target = 0;
};
void StartStepVolumes(int step, CorrectionMode mode, const StepTargets& targets, StepVolumes& volumes,
                      double (*adjust)(double target, double start, int step));

// Sparkle grades a target lacks: at each angle whose intensity and area are both set but whose
// grade is 0, the grade from the two.
void CompleteSparkleGrades(float (&texture)[10]);

// The texture kind CALCULATION runs with: for the effect instruments (12, 41, 42) 3 when the
// target has a 15-degree sparkle grade (else `current` stays), 0 for any other instrument; then
// lowered to what the starting formula (the candidate, or the current step) carries.
int CalculationTextureKind(int current, int instrument_model, float target_sg15, bool start_has_bands,
                           bool start_has_texture);

// The angle, priority and texture weights of an instrument (12 all angles and texture, 19, 33
// and 34 three angles, 41 and 42 three angles and sparkle); other instruments change nothing.
void ApplyInstrumentWeights(int instrument_model, core::WorkRecord& work);

// The job condition CALCULATION sets for the instrument in use: the weighted objective, the
// CIE 1994 difference, the angle, priority and texture weights of the instrument (other
// instruments keep theirs); an append job may correct every class (on the work screen in
// both layers).
void PresetTouchJobCondition(int instrument_model, bool append_job, bool two_layers, core::WorkRecord& work);

// The default flop-control colorant a step is corrected with. A solid step of screen three
// takes it in its empty first flop-control position for good; a three-coat step (4, 5) of the
// work screen likewise, but as a filler. A 109 step takes it as a filler in its first empty
// slot, base layer, unless a slot outside the top layer holds a flop control of kind 4
// (`flop_kinds`, per flop-control id) already. Without a default colorant nothing changes.
struct FlopFiller {
  int grouped_position = -1;  // the filled position of the grouped formula
  int slot = -1;              // the filled slot
};
FlopFiller PlaceDefaultFlopColorant(JobScreen screen, int coat_type, int default_flop,
                                    const std::int16_t (&flop_kinds)[100], StepFormula& f);
// A filler the correction gave no amount is taken out again.
void RemoveFlopFiller(const FlopFiller& filler, StepFormula& f);

}  // namespace engine
