#pragma once
// What the manual simulation core's files read alike: the slot groups of the grouped form, the
// records the simulation edits, the control range it empties, and the amount boxes' format.

#include <cstdio>
#include <string>

#include "core/data/state/graph_simulation_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/rounded_zero.h"

namespace gui::simulation::core_support {

inline int ClassOfSlot(int slot) {
  return slot < core::kMetallicSlot0 ? 0 : slot < core::kPearlSlot0 ? 1 : slot < core::kFlopSlot0 ? 2 : 3;
}

inline core::WorkRecord& Work() { return engine::CurrentJob(); }

// The control range the graph simulations draw (their text's shared colour path) belongs to
// the formula it was computed from; a rearranged or rebalanced formula leaves none behind.
inline void EmptyControlRange() { core::ControlRangePoints.Count = 0; }

inline int Trial() { return core::CurrentHistoryStep; }

inline core::HistoryRecord* TrialRecord(int t) {
  return t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t] : nullptr;
}

inline core::OutputRecord* OutputRecordOf(int o) {
  return o >= 0 && o < core::kOutputCount ? &core::OutputTable[o] : nullptr;
}

// A remainder that rounds to nothing, such as 100 % less amounts that fill the coat, shows as
// 0.000, not "-0.000".
inline std::string Format(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%7.3f", platform::text::RoundedZero(v, 3));
  return text;
}

}  // namespace gui::simulation::core_support
