/*
 * Moves the job settings of a target between a record buffer, where each sits at a fixed byte
 * offset, and a working copy that is edited through small rule functions. Loading also takes the
 * snapshot that resetting the weights returns to, so it has to come first. Committing patches the
 * buffer in place and reads the old calculation mode from it, so the buffer must still hold the
 * record's earlier content. Flags for the offered choices are derived from the coat type,
 * correction type and batch switch, and are recomputed after a load or a rule.
 */
#include "engine/recipe/job_condition.h"

#include <algorithm>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "platform/bytes/bytes.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace engine {

namespace {

// Offsets in the target record.
constexpr std::size_t kHidingPowerTarget = 5232;
constexpr std::size_t kClassMin = 5256;
constexpr std::size_t kDumper = 5274;
constexpr std::size_t kDualCondition = 5276;
constexpr std::size_t kSparkleWeights = 5278;
constexpr std::size_t kBatchCorrection = 5319;
constexpr std::size_t kSelfLearningOff = 5328;
constexpr std::size_t kCalcMode = 5334;
constexpr std::size_t kAngleWeights = 5932;
constexpr std::size_t kPriorityEffective = 5972;
constexpr std::size_t kPriorityWeights = 5973;
constexpr std::size_t kCoatType = 5992;
constexpr std::size_t kCorrectionType = 5996;
constexpr std::size_t kAppendMethod = 6000;
constexpr std::size_t kWarningMessage = 6002;
// Four lists of five 16-bit values, 10 bytes per list: list 2, position 3 lies at 6004 + 20 + 6 =
// 6030.
constexpr std::size_t kClassLists = 6004;  // base classes, base Add, top classes, top Add
constexpr std::size_t kMinDeOptimize = 6046;
constexpr std::size_t kHidingPowerOptimize = 6048;
constexpr std::size_t kClassMax = 6052;
constexpr std::size_t kTcamKeepRatio = 6072;

// Every stored mode from this value up counts as convert mode, not just the value itself.
constexpr std::int16_t kConvertModeBase = 1000;
constexpr std::int16_t kHidingSimulationMode = 2;

constexpr int kMaxWeight = 100;
constexpr int kMaxSparkle = 10;
constexpr int kResetRows = 5;  // the geometry rows "Reset" and "Initialise" act on

// Returns a pointer into jc, so callers can read or write through it. The order 0..3 matches both
// the record's layout and the rule groups kRuleBaseClass..kRuleTopAdd; changing it would break
// both.
std::int16_t (*ClassList(JobCondition& jc, int list))[kJobClassPositions] {
  switch (list) {
    case 0:
      return &jc.baseClasses;
    case 1:
      return &jc.baseAdd;
    case 2:
      return &jc.topClasses;
    default:
      return &jc.topAdd;
  }
}

// Any non-zero value switches to 0, so a flag loaded as 2 goes off at the first toggle.
template <class T>
void Toggle(T& flag) {
  flag = flag == 0 ? 1 : 0;
}

// Depends on coat_index, correctionType and batchCorrection, so it must run after any of them
// changes.
void UpdateAvailability(JobCondition& jc) {
  JobChoiceAvailability& a = jc.available;
  const bool batch = jc.batchCorrection != 0;
  switch (jc.correctionType) {
    case 0:  // REMAKE
      a.methods = batch, a.scale_up = false, a.warning = false;
      break;
    case 1:  // APPEND
      a.methods = true, a.scale_up = batch, a.warning = true;
      break;
    case 2:
    case 3:
      a.methods = a.scale_up = a.warning = false;
      break;
    // An unlisted correction type keeps the flags of the previous update.
    default:
      break;
  }
  const auto& row = DefaultClassTable[std::clamp(jc.coat_index, 0, kCoatTypeChoiceCount - 1)];
  for (int p = 0; p < kJobClassPositions; ++p) {
    // The base coat's Clear is always there to choose.
    a.base_classes[p] = p == kJobClassPositions - 1 || row[0][p] == 1;
    a.top_classes[p] = row[1][p] == 1;
  }
}

bool AllZero(const std::int32_t* values, int n) {
  return std::all_of(values, values + n, [](int v) { return v == 0; });
}

}  // namespace

// The order is shared with DefaultClassTable and with the indices CoatTypeIndexOf returns; a new
// choice has to be added in all three.
const CoatTypeChoice kCoatTypeChoices[kCoatTypeChoiceCount] = {
    {"Type-1", 0, "2-Coat Metallic and Pearl", "C,M,P,F", ""},
    {"Type-2", 3, "Solid", "C,W", "C,F"},
    {"Type-3", 4, " 3-Coat Metallic and Pearl", "C,W", "C,M,P,F"},
    {"Type-4", 6, "Candy Tone", "C,M,P,F", "C,F"},
    {"Type-5", 108, "Double Effect", "C,M,P,F", "C,M,P,F"},
    {"Type-6", 109, "3-Coat Metallic and Pearl(Non Limited)", "C,W", "C,M,P,F"},
};

const std::int32_t DefaultClassTable[kCoatTypeChoiceCount][2][kJobClassPositions] = {
    {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}}, {{1, 0, 0, 1, 1}, {0, 0, 0, 0, 0}}, {{1, 0, 0, 1, 1}, {1, 1, 1, 1, 1}},
    {{1, 1, 1, 1, 1}, {1, 0, 0, 1, 1}}, {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}, {{1, 0, 0, 1, 1}, {1, 1, 1, 1, 1}},
};

// Several codes fold into one index, and CommitJobCondition writes that index's own code: a record
// loaded with 5 is stored as 4.
int CoatTypeIndexOf(std::int32_t code, int previous) {
  switch (code) {
    case 0:
    case 1:
    case 2:
      return 0;
    case 3:
      return 1;
    case 4:
    case 5:
      return 2;
    case 6:
    case 7:
      return 3;
    case 108:
      return 4;
    case 109:
      return 5;
    default:
      return previous;
  }
}

JobCondition& EditedJobCondition() {
  static JobCondition jc;
  return jc;
}

// Fills the whole working copy, replaces weight sets that are entirely zero with full weights,
// then takes the snapshot and derives the availability.
void LoadJobCondition(JobCondition& jc, std::span<const std::uint8_t> record, const core::WorkRecord* work,
                      int geometries) {
  platform::bytes::ByteReader r(record);
  // Keeps the loops over the geometries within the weight arrays, whatever count is passed.
  const int n = std::clamp(geometries, 0, kJobWeightCount);
  jc.coat_index = CoatTypeIndexOf(r.I32(kCoatType), jc.coat_index);
  jc.correctionType = r.I32(kCorrectionType);
  jc.appendMethod = r.I16(kAppendMethod);
  jc.warningMessage = r.I16(kWarningMessage);
  for (int list = 0; list < 4; ++list)
    for (int p = 0; p < kJobClassPositions; ++p) (*ClassList(jc, list))[p] = r.I16(kClassLists + 10 * list + 2 * p);
  jc.tcamKeepRatio = r.F64(kTcamKeepRatio);
  for (int c = 0; c < kJobLimitClasses; ++c) {
    jc.classMax[c] = r.F32(kClassMax + 4 * c);
    jc.classMin[c] = r.F32(kClassMin + 4 * c);
  }
  jc.selfLearningOff = r.I32(kSelfLearningOff);
  jc.batchCorrection = r.I8(kBatchCorrection);
  jc.minDeOptimize = r.I16(kMinDeOptimize);
  jc.hidingPowerOptimize = r.I16(kHidingPowerOptimize);
  jc.dualCondition = r.I16(kDualCondition);

  const std::int16_t calc_mode = r.I16(kCalcMode);
  // The one stored mode yields two flags that cannot both be true; a mode such as 1 sets neither.
  jc.convert_mode = calc_mode >= kConvertModeBase;
  jc.hiding_simulation = calc_mode == kHidingSimulationMode;

  // Weights past the geometry count stay 0 and do not keep values of the previous load.
  std::fill(std::begin(jc.angleWeights), std::end(jc.angleWeights), 0);
  for (int g = 0; g < n; ++g) jc.angleWeights[g] = std::clamp<int>(r.I16(kAngleWeights + 2 * g), 0, kMaxWeight);
  // With n = 0 the test holds for the empty range, but the fill then writes nothing.
  if (AllZero(jc.angleWeights, n)) std::fill(jc.angleWeights, jc.angleWeights + n, kMaxWeight);

  // The byte is unsigned, so only the upper bound needs a limit.
  for (int i = 0; i < kJobWeightCount; ++i)
    jc.priorityWeights[i] = std::min<int>(r.U8(kPriorityWeights + i), kMaxWeight);
  if (AllZero(jc.priorityWeights, kJobWeightCount)) std::fill_n(jc.priorityWeights, kJobWeightCount, kMaxWeight);
  jc.priorityEffective = r.U8(kPriorityEffective);

  for (int i = 0; i < kJobWeightCount; ++i) jc.sparkleWeights[i] = r.U8(kSparkleWeights + i);
  if (AllZero(jc.sparkleWeights, kJobWeightCount)) std::fill_n(jc.sparkleWeights, kJobWeightCount, kMaxSparkle);

  // Taken after the limits and defaults, so a reset returns to the weights as first shown, not to
  // the raw bytes: a record with all zeros resets to 100.
  std::copy_n(jc.angleWeights, kJobWeightCount, jc.saved_angleWeights);
  std::copy_n(jc.priorityWeights, kJobWeightCount, jc.saved_priorityWeights);
  std::copy_n(jc.sparkleWeights, kJobWeightCount, jc.saved_sparkleWeights);
  jc.saved_priorityEffective = jc.priorityEffective;

  // Shifts a signed value to a scale starting at 0: -20 is shown as 30. CommitJobCondition undoes
  // the shift.
  jc.dumper_shown = (work ? work->DumperSetting : r.I16(kDumper)) + 50;
  jc.hidingPowerTarget = work ? work->HidingPowerValue : r.F64(kHidingPowerTarget);
  UpdateAvailability(jc);
}

// Overwrites only the fields at the offsets used here; the rest of the buffer keeps its content.
void CommitJobCondition(const JobCondition& jc, std::span<std::uint8_t> record, core::WorkRecord* work,
                        int geometries) {
  platform::bytes::ByteWriter w(record);
  const int n = std::clamp(geometries, 0, kJobWeightCount);
  w.I32(kCoatType, kCoatTypeChoices[std::clamp(jc.coat_index, 0, kCoatTypeChoiceCount - 1)].code);
  w.I32(kCorrectionType, jc.correctionType);
  w.I16(kAppendMethod, static_cast<std::int16_t>(jc.appendMethod));
  w.I16(kWarningMessage, static_cast<std::int16_t>(jc.warningMessage));
  JobCondition& lists = const_cast<JobCondition&>(jc);  // read only: ClassList serves both ways
  for (int list = 0; list < 4; ++list)
    for (int p = 0; p < kJobClassPositions; ++p) w.I16(kClassLists + 10 * list + 2 * p, (*ClassList(lists, list))[p]);
  w.F64(kTcamKeepRatio, jc.tcamKeepRatio);
  for (int c = 0; c < kJobLimitClasses; ++c) {
    w.F32(kClassMax + 4 * c, jc.classMax[c]);
    w.F32(kClassMin + 4 * c, jc.classMin[c]);
  }
  w.I32(kSelfLearningOff, jc.selfLearningOff);
  w.I8(kBatchCorrection, static_cast<std::int8_t>(jc.batchCorrection));
  w.I16(kMinDeOptimize, static_cast<std::int16_t>(jc.minDeOptimize));
  w.I16(kHidingPowerOptimize, static_cast<std::int16_t>(jc.hidingPowerOptimize));
  w.I16(kDualCondition, static_cast<std::int16_t>(jc.dualCondition));
  w.U8(kPriorityEffective, static_cast<std::uint8_t>(jc.priorityEffective));
  for (int i = 0; i < kJobWeightCount; ++i) {
    // The clamp comes before the narrowing to a byte, where 300 would otherwise wrap to 44.
    w.U8(kPriorityWeights + i, static_cast<std::uint8_t>(std::clamp(jc.priorityWeights[i], 0, kMaxWeight)));
    // Edits keep sparkle weights within 0..10 already; one loaded above that goes back as it came.
    w.U8(kSparkleWeights + i, static_cast<std::uint8_t>(jc.sparkleWeights[i]));
  }

  // A mode the editor does not offer (such as 1) stays as it is.
  const std::int16_t stored = platform::bytes::ByteReader(record).I16(kCalcMode);
  std::int16_t calc_mode = stored;
  // Hiding simulation wins. Otherwise the mode changes only if it disagrees with the flags: 1200
  // with convert mode on stays 1200 and drops to 0 with it off; 2 with both flags off becomes 0,
  // while 1 stays 1.
  if (jc.hiding_simulation)
    calc_mode = kHidingSimulationMode;
  else if (jc.convert_mode && stored < kConvertModeBase)
    calc_mode = kConvertModeBase;
  else if (!jc.convert_mode && stored >= kConvertModeBase)
    calc_mode = 0;
  else if (stored == kHidingSimulationMode)
    calc_mode = 0;
  w.I16(kCalcMode, calc_mode);

  // Weights of geometries from n up keep their stored values.
  for (int g = 0; g < n; ++g) w.I16(kAngleWeights + 2 * g, static_cast<std::int16_t>(jc.angleWeights[g]));

  // The shown 0..100 becomes -50..50, and the work and the record receive the same value.
  const auto damping = static_cast<std::int16_t>(std::clamp(jc.dumper_shown, 0, kMaxWeight) - 50);
  if (work) work->DumperSetting = damping;
  w.I16(kDumper, damping);
}

// Works on the copy in memory only. kRuleRefresh matches no case, so it just recomputes the
// availability.
bool ApplyJobConditionRule(JobCondition& jc, int group, int value, bool has_trial) {
  // Choosing the type already set is no change and passes even with a trial.
  if (group == kRuleCoatType && has_trial && value != jc.coat_index) {
    platform::prompt::MessageBox("Coat type can NOT be changed to a target in which data is already set", "",
                                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    return false;
  }
  // Used only as a class position; the other groups take the raw value.
  const int p = std::clamp(value, 0, kJobClassPositions - 1);
  switch (group) {
    case kRuleCoatType:
      if (value != jc.coat_index && value >= 0 && value < kCoatTypeChoiceCount) {
        jc.coat_index = value;
        // The new type's defaults replace the user's choice of classes, and both Add lists are
        // cleared. Index 1, for example, gives base 1,0,0,1,1 and an empty top coat.
        for (int i = 0; i < kJobClassPositions; ++i) {
          jc.baseClasses[i] = static_cast<std::int16_t>(DefaultClassTable[value][0][i]);
          jc.topClasses[i] = static_cast<std::int16_t>(DefaultClassTable[value][1][i]);
          jc.baseAdd[i] = jc.topAdd[i] = 0;
        }
      }
      break;
    case kRuleCorrectionType:
      jc.correctionType = value;
      break;
    case kRuleAppendMethod:
      jc.appendMethod = value;
      break;
    case kRuleBaseClass:
    case kRuleBaseAdd:
    case kRuleTopClass:
    case kRuleTopAdd:
      // Groups 3..6 become lists 0..3: group 5 with value 1 toggles topClasses[1].
      Toggle((*ClassList(jc, group - kRuleBaseClass))[p]);
      break;
    case kRuleWarning:
      Toggle(jc.warningMessage);
      break;
    case kRuleBatch:
      jc.batchCorrection = value != 0 ? 1 : 0;
      break;
    default:
      break;
  }
  UpdateAvailability(jc);
  return true;
}

void ToggleSelfLearning(JobCondition& jc) { Toggle(jc.selfLearningOff); }

// Convert mode and hiding simulation share one stored mode, so switching either on switches the
// other off. Switching one off leaves the other alone.
void ToggleConvertMode(JobCondition& jc) {
  jc.convert_mode = !jc.convert_mode;
  if (jc.convert_mode) jc.hiding_simulation = false;
}

void ToggleHidingSimulation(JobCondition& jc) {
  jc.hiding_simulation = !jc.hiding_simulation;
  if (jc.hiding_simulation) jc.convert_mode = false;
}

// Keeps Dual Condition and the two optimise switches exclusive: turning on one side clears the
// other, while the two optimise switches may be on together.
bool ToggleTcamSwitch(JobCondition& jc, TcamSwitch which, bool last_work) {
  if (jc.dualCondition == 2) {
    platform::prompt::MessageBox("Can not Change. Setting is already Dual Condition-2.");
    return false;
  }
  if (which == TcamSwitch::kDualCondition) {
    // Only switching on is refused; a last work that already has the condition can still drop it.
    if (jc.dualCondition == 0 && last_work) {
      platform::prompt::MessageBox(
          "Dual Condition can NOT be set on the last target: it has no next target to pair with.");
      return false;
    }
    jc.dualCondition = jc.dualCondition == 0 ? 1 : 0;
    if (jc.dualCondition == 1) jc.minDeOptimize = jc.hidingPowerOptimize = 0;
    return true;
  }
  std::int32_t& flag = which == TcamSwitch::kMinDeOptimize ? jc.minDeOptimize : jc.hidingPowerOptimize;
  Toggle(flag);
  // Runs only when the flag was just switched on; switching it off never brings Dual Condition
  // back.
  if (flag == 1 && jc.dualCondition == 1) jc.dualCondition = 0;
  return true;
}

void ToggleEffective(JobCondition& jc) { Toggle(jc.priorityEffective); }

// An index out of range is ignored, while a value out of range is moved to the nearest limit.
void SetPriorityWeight(JobCondition& jc, int index, int value) {
  if (index >= 0 && index < kJobWeightCount) jc.priorityWeights[index] = std::clamp(value, 0, kMaxWeight);
}

void SetSparkleWeight(JobCondition& jc, int index, int value) {
  if (index >= 0 && index < kJobWeightCount) jc.sparkleWeights[index] = std::clamp(value, 0, kMaxSparkle);
}

void SetDumperShown(JobCondition& jc, int value) { jc.dumper_shown = std::clamp(value, 0, kMaxWeight); }

// Needs an earlier LoadJobCondition on the same copy, which fills the saved values. Angle weights
// after the fifth keep their current values.
void ResetJobWeights(JobCondition& jc) {
  jc.priorityEffective = jc.saved_priorityEffective;
  std::copy_n(jc.saved_angleWeights, kResetRows, jc.angleWeights);
  std::copy_n(jc.saved_priorityWeights, kJobWeightCount, jc.priorityWeights);
  std::copy_n(jc.saved_sparkleWeights, kJobWeightCount, jc.sparkleWeights);
}

// Leaves the sparkle weights and the saved copies alone, so a reset can still follow.
void InitialiseJobWeights(JobCondition& jc) {
  jc.priorityEffective = 0;
  std::fill_n(jc.angleWeights, kResetRows, kMaxWeight);
  std::fill_n(jc.priorityWeights, kJobWeightCount, kMaxWeight);
}

// Reads the whole record, replaces the one double and writes the whole record back, so the other
// fields survive. A work number out of range returns false before any file access and without a
// message.
bool SaveHidingPowerValue(int work, double value) {
  if (work < 0 || work >= core::kWorkCount) return false;
  static const core::record_io::Messages kMessages{"", "見本データファイルが異常です。",
                                                   "見本データファイルを書き込めません。"};
  std::vector<std::uint8_t> record(core::kTargetRecordSize);
  const std::string& path = core::DataPathTable.TDdataPath;
  if (!core::record_io::ReadOne(path, static_cast<std::uint64_t>(work), record, kMessages)) return false;
  platform::bytes::ByteWriter(record).F64(kHidingPowerTarget, value);
  return core::record_io::WriteOne(path, static_cast<std::uint64_t>(work), record, false, kMessages);
}

// Parsing the formatted text again makes the returned number agree with the display: with "%6.2f",
// 12.347 is shown as 12.35 and returned as 12.35. The format must take exactly one double; `shown`
// may be null.
double RoundedThrough(const std::string& text, const char* format, std::string* shown) {
  const std::string formatted = platform::text::Format(format, platform::text::LeadingDouble(text));
  if (shown) *shown = formatted;
  return platform::text::LeadingDouble(formatted);
}

}  // namespace engine
