#pragma once
// The words that the calculation workers and the user-interface thread share about the
// state of the optics engine. Each is a 32-bit flag (0 or 1 unless noted). A worker's last
// store is a release and a poller loads with acquire; a model that reads a flag inside its
// loops loads it once, relaxed, before them.

#include <atomic>
#include <cstdint>

namespace core {

// 1 when the optical-constant tables belong to the primary data now loaded. Written by the
// base-data run (worker or user-interface thread: 1 when it finishes, 0 when it is stopped)
// and by the main windows (0 when they reload the primary data); callers that need the
// constants run the base-data calculation while it is 0.
extern std::atomic<std::int32_t> BaseDataReady;

// 1 while a base-data calculation runs; the models then use the formula amounts without
// the amount factors of the parameter table. Written by the base-data run only.
extern std::atomic<std::int32_t> BaseDataInProgress;

// 1 while the primary-data check dialog is open (user-interface thread): the one-geometry
// and the alternative two-coat models then leave out the flop-control colorant that the
// current work selects.
extern std::atomic<std::int32_t> PrimaryDataCheckActive;

// 1 while predictions are to be corrected by the job's reference formulas; the models
// correct only when it is exactly 1. The calculation set-ups (worker or user-interface
// thread) clear it, evaluate the references and set it when that succeeds; the base-data
// run and the three-coat model hold it at 0 for their inner predictions and restore it.
extern std::atomic<std::int32_t> ReferenceCorrectionSwitch;

// The colour-difference level of a freely re-optimised formula that the correction by
// added weight leaves for the initial-charge warning; written by that worker before its
// status leaves 1, read by the warning dialog on the user-interface thread afterwards.
extern double FinalDeLevel;

// The objective that the freely re-optimised copy of an add-only correction reaches, written
// by the synchronous correction when the work asks for it (IdealPredictionFlag) and left as
// it was otherwise.
extern double CalcObjectiveValue;

}  // namespace core
