#pragma once
// The job condition of a target: how the calculation treats one work (coating type, correction
// type and method, the classes each layer may use, limits, weights and a few switches). It is
// edited as one working copy loaded from a target record buffer, changed only through the
// rules below, and committed back into a record buffer; storing the buffer is the caller's step.

#include <cstdint>
#include <span>
#include <string>

#include "core/data/work_tables.h"

namespace engine {

inline constexpr int kCoatTypeChoiceCount = 6;
inline constexpr int kJobClassPositions = 5;  // Absorption, Metallic, Pearl, Flop, Clear
inline constexpr int kJobWeightCount = 10;    // priority and sparkle weights, geometries
inline constexpr int kJobLimitClasses = 4;    // Absorption, Metallic, Pearl, Flop

struct CoatTypeChoice {
  const char* button;
  std::int32_t code;  // the CoatType written to the record
  const char* note;
  const char* base_note;
  const char* top_note;
};
extern const CoatTypeChoice kCoatTypeChoices[kCoatTypeChoiceCount];

// [coating-type index][0 base coat, 1 top coat][class position]
extern const std::int32_t DefaultClassTable[kCoatTypeChoiceCount][2][kJobClassPositions];

// The coating-type index of a record's code; a code no choice maps leaves `previous`.
int CoatTypeIndexOf(std::int32_t code, int previous);

// Groups of ApplyJobConditionRule.
enum JobRuleGroup : int {
  kRuleRefresh = -1,
  kRuleCoatType = 0,
  kRuleCorrectionType = 1,
  kRuleAppendMethod = 2,
  kRuleBaseClass = 3,
  kRuleBaseAdd = 4,
  kRuleTopClass = 5,
  kRuleTopAdd = 6,
  kRuleWarning = 7,
  kRuleBatch = 8,
};

// Which choices the editor offers; a class position's button, its Add button and both lamps
// go together.
struct JobChoiceAvailability {
  bool methods = false;  // Append with Limit .. Up to Limit with Dump
  bool scale_up = false;
  bool warning = false;
  bool base_classes[kJobClassPositions] = {true, true, true, true, true};
  bool top_classes[kJobClassPositions] = {true, true, true, true, true};
};

struct JobCondition {
  int coat_index = 0;
  std::int32_t correctionType = 0;
  std::int32_t appendMethod = 0;
  std::int32_t warningMessage = 0;
  std::int32_t selfLearningOff = 0;
  std::int32_t batchCorrection = 0;
  std::int32_t minDeOptimize = 0;
  std::int32_t hidingPowerOptimize = 0;
  std::int32_t dualCondition = 0;
  std::int16_t baseClasses[kJobClassPositions] = {};
  std::int16_t baseAdd[kJobClassPositions] = {};
  std::int16_t topClasses[kJobClassPositions] = {};
  std::int16_t topAdd[kJobClassPositions] = {};
  double tcamKeepRatio = 0;
  float classMax[kJobLimitClasses] = {};
  float classMin[kJobLimitClasses] = {};
  bool convert_mode = false;
  bool hiding_simulation = false;
  std::int32_t angleWeights[kJobWeightCount] = {};
  std::int32_t priorityEffective = 0;
  std::int32_t priorityWeights[kJobWeightCount] = {};
  std::int32_t sparkleWeights[kJobWeightCount] = {};
  std::int32_t dumper_shown = 50;  // damping value + 50
  double hidingPowerTarget = 0;

  // As loaded, for "Reset".
  std::int32_t saved_priorityEffective = 0;
  std::int32_t saved_angleWeights[kJobWeightCount] = {};
  std::int32_t saved_priorityWeights[kJobWeightCount] = {};
  std::int32_t saved_sparkleWeights[kJobWeightCount] = {};

  JobChoiceAvailability available;
};

// The program's one working copy: it outlives the editor, so a record with an unknown coating
// type opens with the index of the last load.
JobCondition& EditedJobCondition();

// Record buffer (a whole target record) into the working copy; `geometries` weights are read.
// For a work's record the damping value and the hiding-power value are the work's per-work
// values (`work`); for the default record (`work` null) the record's own.
void LoadJobCondition(JobCondition& jc, std::span<const std::uint8_t> record, const core::WorkRecord* work,
                      int geometries);

// The working copy into the record buffer, and the damping value into `work` when one is
// given. Fields the editor does not own are left as they are.
void CommitJobCondition(const JobCondition& jc, std::span<std::uint8_t> record, core::WorkRecord* work, int geometries);

// The hiding-power value typed for `work`, saved at once into that work's target record alone
// (read, patched and written through a buffer of its own: the shared record buffers may hold
// another record being edited). False after a read or write failure, which has been reported.
bool SaveHidingPowerValue(int work, double value);

// One change through the rules, then availability. A coating-type change on a work that has a
// trial (`has_trial`) is refused with a message; false then, and nothing changed.
bool ApplyJobConditionRule(JobCondition& jc, int group, int value, bool has_trial);

// The switches of the editor.
void ToggleSelfLearning(JobCondition& jc);
void ToggleConvertMode(JobCondition& jc);
void ToggleHidingSimulation(JobCondition& jc);
enum class TcamSwitch { kMinDeOptimize, kHidingPowerOptimize, kDualCondition };
// While `dualCondition` is 2 the three are locked; Dual Condition pairs the work with the next
// one, so the last work cannot take it. Both refusals say so and answer false.
bool ToggleTcamSwitch(JobCondition& jc, TcamSwitch which, bool last_work);
void ToggleEffective(JobCondition& jc);

// Typed weights are kept within their sliders' ranges.
void SetPriorityWeight(JobCondition& jc, int index, int value);
void SetSparkleWeight(JobCondition& jc, int index, int value);
void SetDumperShown(JobCondition& jc, int value);

// "Reset": the weights and the priority switch as loaded (geometries 1..5 only).
void ResetJobWeights(JobCondition& jc);
// "Initialise": priority off, geometries 1..5 and the priority weights 100.
void InitialiseJobWeights(JobCondition& jc);

// A typed number rounded through its display format ("%7.3f", "%6.2f"): what the edit shows
// and what is stored. Text that does not parse gives 0.
double RoundedThrough(const std::string& text, const char* format, std::string* shown = nullptr);

}  // namespace engine
