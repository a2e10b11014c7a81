#include "calc/calculation_setup.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/data/formula_types.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace calc {

bool PrepareCalculation(int mode) {
  if (core::CalcProgressBlock.CalcStatus.load(std::memory_order_acquire) == core::kCalcRunning) return false;
  if (mode == 0) PrepareFormulation();
  if (mode == 1) PrepareCorrectionProgress();
  return true;
}

void PrepareFormulation() {
  const int job = core::CurrentWork;
  if (job < 0 || job >= core::kWorkCount) return;
  const core::WorkRecord& w = core::WorkTable[job];
  int lower = 0, upper = 0;
  for (int kind = 0; kind < 4; ++kind) lower += w.ColorantCounts[kind], upper += w.ColorantCounts[4 + kind];
  if (lower == 0 && upper == 0) return;
  const bool joint = w.JobFlags[2] == 1;
  const int coat = w.CoatType;
  if (core::IsTwoCoat(coat)) {
    joint ? PrepareTwoCoatJointProgress() : PrepareTwoCoatProgress();
  } else if (core::IsSolid(coat)) {
    PrepareSolidProgress();
  } else if (core::IsThreeCoat(coat)) {
    PrepareThreeCoatProgress();
  } else if (core::IsCandy(coat)) {
    PrepareCandyProgress();
  } else if (core::IsMultiLayerSlotType(coat)) {
    if (lower == 0) return;
    if (upper == 0)
      joint ? PrepareTwoCoatJointProgress() : PrepareTwoCoatProgress();
    else
      joint ? PrepareMultiLayerJointProgress() : PrepareMultiLayerProgress();
  } else if (core::IsThreeCoatSlotType(coat)) {
    if (lower != 0 && upper == 0)
      PrepareSolidProgress();
    else
      PrepareThreeCoatProgress();
  }
}

namespace {

using States = std::int32_t[8][100];

bool HoldsColorant(std::int32_t id) { return id >= 0 && id < core::kColorantSlots; }

// Takes colorant `held` out of a kind's selection of a layer, with every colorant whose
// substitute it is. Must-use marks go the same way as may-use ones.
void RemoveColorant(States& states, int kind, int layer, std::int32_t held) {
  if (!HoldsColorant(held)) return;
  std::int32_t* row = states[layer * 4 + kind];
  for (int c = 0; c < core::kColorantSlots; ++c) {
    if (held == c || held == core::LowAmountSubstitute[kind][c]) row[c] = 0;
  }
}

void RemoveAll(States& states, int kind, int layer) {
  std::fill(std::begin(states[layer * 4 + kind]), std::end(states[layer * 4 + kind]), 0);
}

// A group of `count` places of the grouped formula from `first`, acting on a kind's
// selection of a layer: a full group leaves nothing of that kind to add, otherwise each
// held colorant is taken out.
struct GroupRemoval {
  int first, count, kind, layer;
};

void RemoveGroup(States& states, const core::GroupedFormula& f, const GroupRemoval& g) {
  bool full = true;
  for (int p = g.first; p < g.first + g.count; ++p) full = full && HoldsColorant(f.Ids[p]);
  if (full) {
    RemoveAll(states, g.kind, g.layer);
    return;
  }
  for (int p = g.first; p < g.first + g.count; ++p) RemoveColorant(states, g.kind, g.layer, f.Ids[p]);
}

constexpr int kAbs = 0, kMet = core::kMetallicSlot0, kPearl = core::kPearlSlot0, kFlop = core::kFlopSlot0;

// The trial being corrected: entry t - 1 of the history for trial index t; trial index 0
// reads the first batch rather than a row before the table.
const core::HistoryRecord* CorrectedTrialRecord() {
  const int t = core::CurrentHistoryStep;
  if (t < 0 || t > core::kHistorySteps) return nullptr;
  return &core::HistoryTable[t == 0 ? 0 : t - 1];
}

// Takes the trial's colorants out of the copied selection; the answer is whether the
// trial has an upper coat whose effect colorants count.
bool RemoveTrialColorants(States& states, int coat, const core::HistoryRecord& trial) {
  const core::GroupedFormula& f = trial.Formula;
  if (core::IsSolid(coat)) {
    RemoveGroup(states, f, {kAbs, 6, core::kAbsorption, 0});
    // A solid colour takes one flop-control colorant in its first place.
    if (HoldsColorant(f.Ids[kFlop])) {
      RemoveAll(states, core::kFlopControl, 0);
    } else {
      for (int p = kFlop; p < kFlop + 3; ++p) RemoveColorant(states, core::kFlopControl, 0, f.Ids[p]);
    }
    return false;
  }
  if (core::IsGroupedCoatType(coat)) {
    // Each group of a layer as the structure gives it.
    constexpr int kFirst[4] = {kAbs, kMet, kPearl, kFlop};
    const core::CoatLayout& layout = core::CoatLayoutOf(coat);
    for (int layer = 0; layer < layout.layers; ++layer)
      for (int kind = 0; kind < 4; ++kind) {
        const core::CoatRange r = layout.layer[layer].kinds[kind];
        if (!r.Empty()) RemoveGroup(states, f, {kFirst[kind] + r.from, r.to - r.from, kind, layer});
      }
    return core::IsLayeredGrouped(coat);
  }
  if (!core::IsSlotCoatType(coat)) return false;

  const core::SlotFormula& s = trial.Slots;
  bool full = true, upper = false;
  for (int i = 0; i < core::kSlotCount; ++i) {
    if (!HoldsColorant(s.Ids[i])) {
      full = false;
      continue;
    }
    upper = upper || s.Layers[i] == 1;
  }
  if (full) {
    for (int layer = 0; layer < 2; ++layer)
      for (int kind = 0; kind < 4; ++kind) RemoveAll(states, kind, layer);
    return upper;
  }
  for (int i = 0; i < core::kSlotCount; ++i) {
    if (s.Layers[i] > 1 || s.Classes[i] > 3) continue;
    RemoveColorant(states, s.Classes[i], s.Layers[i], s.Ids[i]);
  }
  return upper;
}

}  // namespace

void PrepareCorrectionProgress() {
  core::ClearCalcProgress();
  core::CalcProgressRecord& b = core::CalcProgressBlock;
  for (auto& id : b.absorptionIds) id.store(-1, std::memory_order_relaxed);
  for (auto& id : b.metallicIds) id.store(-1, std::memory_order_relaxed);
  for (auto& id : b.pearlIds) id.store(-1, std::memory_order_relaxed);
  for (auto& id : b.flopIds) id.store(-1, std::memory_order_relaxed);
  for (auto& id : b.slotIds) id.store(-1, std::memory_order_relaxed);

  core::CorrectionSelectionRecord& copy = core::CorrectionSelection;
  const int job = core::CurrentWork;
  if (job < 0 || job >= core::kWorkCount) {
    copy.work = -1;
    return;
  }
  const core::WorkRecord& w = core::WorkTable[job];
  copy.work = job;
  std::copy(&w.SelectionStates[0][0], &w.SelectionStates[0][0] + 8 * 100, &copy.states[0][0]);

  bool upper_coat = false;
  if (const core::HistoryRecord* trial = CorrectedTrialRecord())
    upper_coat = RemoveTrialColorants(copy.states, w.CoatType, *trial);
  else
    upper_coat = core::IsLayeredGrouped(w.CoatType);

  static constexpr int kSlots[4][2] = {{core::AbsorptionLower, core::AbsorptionUpper},
                                       {core::MetallicLower, core::MetallicUpper},
                                       {core::PearlLower, core::PearlUpper},
                                       {core::FlopLower, core::FlopUpper}};
  std::int32_t sum = 0;
  for (int layer = 0; layer < 2; ++layer) {
    for (int kind = 0; kind < 4; ++kind) {
      std::int32_t count = 0;
      // The upper effect counts belong only to coat types with an upper coat; a two-coat
      // job may carry upper selections from another coat type.
      if (layer == 0 || kind == core::kAbsorption || upper_coat) {
        const int ids = std::clamp(core::ColorantCount[kind], 0, core::kColorantSlots);
        for (int id = 0; id < ids; ++id) count += copy.states[layer * 4 + kind][id] == 1 ? 1 : 0;
      }
      b.selected[kind][layer] = count;
      b.essential[kind][layer] = 0;
      b.combination[kind][layer] = count > 0 ? 1 : 0;
      b.stageCount[kSlots[kind][layer]].total.store(count, std::memory_order_relaxed);
      sum += count;
    }
  }
  const std::int32_t final_match = std::min<std::int32_t>(sum, 20);
  b.stageCount[core::FinalMatch].total.store(final_match, std::memory_order_relaxed);
  b.totalCalculationNumber = b.totalCalculationLoad = sum + final_match;
}

}  // namespace calc
