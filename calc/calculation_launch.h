#pragma once
// Which worker a calculation runs: the formulation thread of the job's coat type, or the
// correction worker of its formula layout, started on the one calculation worker
// (calc_worker.h). The windows prepare the job and confirm it first; these only choose and
// start.

#include <stop_token>

namespace calc {

using CalcThreadBody = void (*)(std::stop_token stop, int threads);

// A worker with the name it goes by in logs and tests.
struct CalcThread {
  const char* name;
  CalcThreadBody body;
};

// The formulation thread of `coat_type`: 3 solid, 4 and 5 three-coat, 6 and 7 candy, 108
// multi-layer, 109 the three-coat variant; any other code the joint two-coat thread when
// `joint` (the job's joint-enumeration flag), else the staged two-coat thread.
CalcThread FormulationThreadFor(int coat_type, bool joint);

// The correction worker of `coat_type`: 3 solid, 4 and 5 three-coat, 6 and 7 candy, the
// slot codes (108, 109, 200 to 205) the multi-layer correction, any other code two-coat.
CalcThread CorrectionThreadFor(int coat_type);

// Start the worker for core::CurrentWork; false, with nothing changed, while one runs or
// when there is no current work. `threads` sizes the evaluation pool (0 the machine).
bool StartFormulation(int threads = 0);
bool StartCorrection(int threads = 0);
bool StartWeightCorrection(int threads = 0);  // the correction by added weight

}  // namespace calc
