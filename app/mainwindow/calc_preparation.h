#pragma once
// Preparations that run before a calculation of a main window starts: by coat type for a new formulation
// (combination search or one combination) and for convert mode. They work on the data model's tables for one job.

#include <string>

namespace app {

// Calculation modes handed to the dispatch.
inline constexpr int kCalcModeCombinationSearch = 0;  // a worker searches the combinations
inline constexpr int kCalcModeOneCombination = 1;     // the selected colorants are the formula; computed at once
inline constexpr int kCalcModeConvert = 2;            // an existing formula is reproduced in the current system

enum class PreparationOutcome {
  kStartWorker,  // mode 0: the job's reference data are refreshed; the launcher starts the formulation worker
  kComputed,     // the formula was computed at once and stored as output 0 of the job
  kNothing,      // nothing to do (e.g. convert mode on a job that is not in convert mode)
  kFailed,       // the job cannot be prepared; message says why
};

struct PreparationResult {
  PreparationOutcome outcome = PreparationOutcome::kNothing;
  std::string message;  // for kFailed: what the window shows
};

PreparationResult PrepareGroupedCalculation(int mode, int job);
PreparationResult PrepareSlotCalculation(int mode, int job);
PreparationResult PrepareSolidCalculation(int mode, int job);
PreparationResult PrepareConvertCalculation(int job);

}  // namespace app
