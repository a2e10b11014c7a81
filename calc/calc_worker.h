#pragma once
// The one worker of every calculation thread (formulations, and later corrections): at most
// one runs at a time. CalcStatus is 1 before the thread exists, so a poller never reads the
// last run's 0 while the new one starts; the body writes the run's last status itself.
//
// A job that cannot run (its counts do not fit the formula, see formulation_frame.h) ends
// with CalcStatus -2 and a reason the user interface shows.

#include <functional>
#include <stop_token>
#include <string>

namespace calc {

// Starts `body` on the worker thread; false, with nothing changed, while one runs.
bool StartCalcWorker(std::function<void(std::stop_token)> body);
bool CalcWorkerRunning();
void StopCalcWorker();  // requests a cooperative stop; the body ends at its next check
void WaitCalcWorker();  // joins the worker

// Ends a calculation that cannot run: stores `reason` and writes CalcStatus -2.
void RefuseCalculation(std::string reason);
// The reason of the last refusal, empty when the last run was not refused.
std::string CalcRefusalReason();
void ClearCalcRefusal();

}  // namespace calc
