#pragma once
// The start-up loader of the standard and tablet main windows: it loads the working data in
// the background while the window is already on the screen, and signals its progress
// through core::StartupStage (core/data/state/startup_stage.h), which the window's timer follows.
//
// The stages run strictly in their order; a stage starts only after the previous one is
// marked. A stage whose load fails is marked failed (-2), its loader having reported the
// failure in its own message box, and the next stage still runs. The loader may be stopped
// between stages and inside the optical-constant calculation; it then marks word 9 stopped
// (-1), the stage it was in stays 1 and the stages it did not reach stay 0. It never writes
// CalcStatus.

#include <cstdint>
#include <functional>
#include <stop_token>

namespace calc {

// CalcStatus while the start-up loader runs (set by its window).
inline constexpr std::int32_t kCalcStartupLoading = 999;

// The loads of the stages (words 0 to 4; word 5 has no load of its own: the window builds
// the database master data after the loader). Each returns true when its data are in.
struct StartupLoads {
  std::function<bool(std::stop_token)> work_data;          // the 200 targets, the current work's outputs, history
  std::function<bool(std::stop_token)> primary_data;       // colorants of the four categories, parameters
  std::function<bool(std::stop_token)> optical_constants;  // the base-data calculation
  std::function<bool(std::stop_token)> gamut;              // mixing loci, colour solids, model grid
  std::function<bool(std::stop_token)> database_index;     // search index of every set, cost data
};

// The system's loaders.
StartupLoads SystemStartupLoads();

// Runs the stages with `loads` on the caller's thread: clears the ten words, marks every
// stage 1 and then 2 or -2, and word 9 2 at the end (or -1 when stopped). A run that was not
// stopped sets the started flag of MeasureConditions, failed stages or not: they have told
// the user, and the window goes on with what it holds.
void RunStartupLoads(std::stop_token stop, const StartupLoads& loads);

// The worker body: RunStartupLoads with the system's loaders.
void StartupLoadThread(std::stop_token stop, int threads = 0);

// Starts the loader with `loads` on the one calculation worker (calc_worker.h: stopped with
// StopCalcWorker, joined with WaitCalcWorker) and sets CalcStatus to 999; false, with
// nothing changed, while a worker runs, so a second paint never starts a second loader.
bool StartStartupLoader(StartupLoads loads = SystemStartupLoads());

}  // namespace calc
