/*
 * Clears the progress block, publishes the formula in work to it and copies the current spectra in
 * and out. A set-up clears the block before it counts; the worker's values then pass through it to
 * the displays. The field stores are relaxed, so each value is whole but a group of them is no
 * snapshot.
 */
#include "core/data/state/calc_progress.h"

namespace core {

CalcProgressRecord CalcProgressBlock;
CorrectionSelectionRecord CorrectionSelection;

namespace {

// Takes N from the field itself, 6 for absorptionIds and 3 for metallicIds, so a resized field is
// still cleared whole. currentSpectra has two dimensions and goes in row by row.
template <typename T, std::size_t N>
void Zero(std::atomic<T> (&fields)[N]) {
  for (auto& f : fields) f.store(T{}, std::memory_order_relaxed);
}

}  // namespace

void ClearCalcProgress() {
  CalcProgressRecord& b = CalcProgressBlock;
  // These counts are plain integers, so clearing them while another thread reads them would be a
  // data race.
  for (int k = 0; k < 4; ++k) {
    for (int l = 0; l < 2; ++l) b.combination[k][l] = b.selected[k][l] = b.essential[k][l] = 0;
  }
  for (auto& s : b.stageCount) {
    s.total.store(0, std::memory_order_relaxed);
    s.done.store(0, std::memory_order_relaxed);
  }
  b.totalCalculationNumber = b.totalCalculationLoad = 0;
  b.calculationsDone.store(0, std::memory_order_relaxed);
  b.CalcStage.store(0, std::memory_order_relaxed);
  b.workIndex.store(0, std::memory_order_relaxed);
  b.secondTrialIndex = 0;
  b.trialIndex.store(0, std::memory_order_relaxed);
  Zero(b.absorptionIds), Zero(b.metallicIds), Zero(b.pearlIds), Zero(b.flopIds);
  Zero(b.slotIds), Zero(b.slotLayers), Zero(b.slotClasses);
  Zero(b.absorptionAmounts), Zero(b.metallicAmounts), Zero(b.pearlAmounts), Zero(b.flopAmounts);
  Zero(b.slotAmounts);
  b.bestScore.store(0.0, std::memory_order_relaxed);
  b.correctionPhase.store(0, std::memory_order_relaxed);
  b.correctionStep.store(0, std::memory_order_relaxed);
  for (auto& row : b.currentSpectra) Zero(row);
  // Last, so a poller that sees the cleared status sees the cleared block.
  b.CalcStatus.store(0, std::memory_order_release);
}

void ShowCalcFormula(const GroupedFormula& f) {
  CalcProgressRecord& b = CalcProgressBlock;
  std::atomic<std::int32_t>* ids[4] = {b.absorptionIds, b.metallicIds, b.pearlIds, b.flopIds};
  std::atomic<double>* amounts[4] = {b.absorptionAmounts, b.metallicAmounts, b.pearlAmounts, b.flopAmounts};
  // Place k of group g is read from kFirst[g] + k: metallicIds[1] comes from f.Ids[kMetallicSlot0
  // + 1]. The sizes must not exceed the block's arrays, 6 for absorption and 3 for the others.
  constexpr int kFirst[4] = {0, kMetallicSlot0, kPearlSlot0, kFlopSlot0};
  constexpr int kSize[4] = {kAbsorptionSlots, kEffectSlots, kEffectSlots, kEffectSlots};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kSize[g]; ++k) {
      ids[g][k].store(f.Ids[kFirst[g] + k], std::memory_order_relaxed);
      amounts[g][k].store(f.Amounts[kFirst[g] + k], std::memory_order_relaxed);
    }
}

// Leaves the grouped fields alone, so they keep whatever formula was shown there before.
void ShowCalcFormula(const SlotFormula& f) {
  CalcProgressRecord& b = CalcProgressBlock;
  for (int s = 0; s < kSlotCount; ++s) {
    b.slotIds[s].store(f.Ids[s], std::memory_order_relaxed);
    b.slotLayers[s].store(f.Layers[s], std::memory_order_relaxed);
    b.slotClasses[s].store(f.Classes[s], std::memory_order_relaxed);
    b.slotAmounts[s].store(f.Amounts[s], std::memory_order_relaxed);
  }
}

// Loads value by value, so a copy made during a store can mix two candidates.
AngleSpectra CurrentCalcSpectra() {
  AngleSpectra out{};
  for (int g = 0; g < 10; ++g) {
    for (int b = 0; b < 31; ++b) out[g][b] = CalcProgressBlock.currentSpectra[g][b].load(std::memory_order_relaxed);
  }
  return out;
}

void SetCurrentCalcSpectra(const AngleSpectra& spectra) {
  for (int g = 0; g < 10; ++g) {
    for (int b = 0; b < 31; ++b) {
      // Narrowing to float keeps about seven digits: 0.1 reads back as 0.100000001.
      CalcProgressBlock.currentSpectra[g][b].store(static_cast<float>(spectra[g][b]), std::memory_order_relaxed);
    }
  }
}

}  // namespace core
