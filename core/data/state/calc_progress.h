#pragma once
// The progress record of a threaded calculation, shared by the set-up (user-interface
// thread, before the worker starts), the worker and the progress displays (user-interface
// timers while the worker runs).
//
// Everything the worker writes while a display may read it is atomic: a display may see
// the formula of two neighbouring combinations for a moment, never a torn value. The
// worker's last store of CalcStatus is a release; the poller loads it with acquire before
// it reads the candidate tables.

#include <atomic>
#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"

namespace core {

// The stage counts, by what they count (the confirmation table labels in brackets).
enum StageSlot : int {
  AbsorptionLower = 0,  // "Absorption" ("Solid Coat" for the three-coat lower coat)
  AbsorptionUpper = 1,
  MetallicPre = 2,  // single metallic colorants screened first
  MetallicLower = 3,
  MetallicUpper = 4,
  PearlPre = 5,
  PearlLower = 6,
  PearlUpper = 7,
  FlopLower = 8,  // "Flop CAG"
  FlopUpper = 9,
  FinalMatch = 10,
  DatabaseCheck = 11,  // "VUV"
  kStageSlotCount = 12,
};

struct StageCount {
  std::atomic<std::int32_t> total{0};  // foreseen by the set-up
  std::atomic<std::int32_t> done{0};   // finished by the worker
};

// CalcStatus values.
inline constexpr std::int32_t kCalcRunning = 1;
inline constexpr std::int32_t kCalcDone = 0;
inline constexpr std::int32_t kCalcStopped = -1;  // stopped by the user
inline constexpr std::int32_t kCalcFailed = -2;

struct CalcProgressRecord {
  // By kind (0 absorption, 1 metallic, 2 pearl, 3 flop control) and layer (0 lower or only, 1 upper).
  std::int32_t combination[4][2];  // colorants per formula; a correction set-up: 1 = may be added
  std::int32_t selected[4][2];     // colorants in state 1, may use
  std::int32_t essential[4][2];    // colorants in state 2, must use
  StageCount stageCount[kStageSlotCount];
  std::int32_t totalCalculationNumber;
  std::int32_t totalCalculationLoad;
  std::atomic<std::int32_t> calculationsDone;
  std::atomic<std::int32_t> CalcStage;
  std::atomic<std::int32_t> CalcStatus;
  std::atomic<std::int32_t> workIndex;  // the job, written by the launcher after the confirmation
  std::int32_t secondTrialIndex;
  std::atomic<std::int32_t> trialIndex;  // the trial a by-weight correction works on
  // The formula being worked on, grouped form (-1 empty) and slot form.
  std::atomic<std::int32_t> absorptionIds[6], metallicIds[3], pearlIds[3], flopIds[3];
  std::atomic<std::int16_t> slotIds[15];
  std::atomic<std::uint8_t> slotLayers[15], slotClasses[15];
  std::atomic<double> absorptionAmounts[6], metallicAmounts[3], pearlAmounts[3], flopAmounts[3];
  std::atomic<double> slotAmounts[15];
  std::atomic<double> bestScore;              // the first candidate's score after sorting
  std::atomic<std::int32_t> correctionPhase;  // the layered correction workers' phase, 0 when done
  std::atomic<std::int32_t> correctionStep;   // one-based candidate of the correction worker
  std::atomic<float> currentSpectra[10][31];  // prediction of the candidate being corrected
};

extern CalcProgressRecord CalcProgressBlock;

// Sets every field of the block to zero, as a set-up does before it counts.
void ClearCalcProgress();

// Counts one finished combination of `slot`: the stage's done and the overall counter.
inline void CountCalculation(int slot) {
  CalcProgressBlock.stageCount[slot].done.fetch_add(1, std::memory_order_relaxed);
  CalcProgressBlock.calculationsDone.fetch_add(1, std::memory_order_relaxed);
}

// Shows a formula as the one being worked on, in its grouped or its slot form.
void ShowCalcFormula(const GroupedFormula& f);
void ShowCalcFormula(const SlotFormula& f);

// The colorants a correction may add: the correction set-up's copy of the job's
// ColorantSelectionState with the trial's colorants taken out. The correction workers read
// this copy; the job's own selection stays as the user set it, also when the correction is
// cancelled at the confirmation or ends.
struct CorrectionSelectionRecord {
  std::int32_t work = -1;            // the job the copy was made for, -1 none
  std::int32_t states[8][100] = {};  // [layer * 4 + kind][colorant], as WorkRecord::SelectionStates
};

extern CorrectionSelectionRecord CorrectionSelection;

// The current spectra as an AngleSpectra, and their store.
AngleSpectra CurrentCalcSpectra();
void SetCurrentCalcSpectra(const AngleSpectra& spectra);

}  // namespace core
