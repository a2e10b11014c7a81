#pragma once
// What the compact simulation core's pieces share: the work, trial and output it edits, the
// measured angles and bands, and the prediction it re-runs after every change.

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/compact/compact_simulation_core.h"

namespace gui::simulation::compact_detail {

inline core::WorkRecord& Work() { return engine::CurrentJob(); }
inline int Trial() { return core::CurrentHistoryStep; }
inline core::HistoryRecord* TrialRecord() {
  const int t = Trial();
  return t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t] : nullptr;
}
inline core::OutputRecord* OutputRecordOf() {
  const int o = core::CurrentOutput;
  return o >= 0 && o < core::kOutputCount ? &core::OutputTable[o] : nullptr;
}
inline int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
inline int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

inline void CopySpectra(const core::AngleSpectra& from, core::AngleSpectra& to) {
  for (int g = 0; g < Geometries(); ++g)
    for (int b = 0; b < Bands(); ++b) to[g][b] = from[g][b];
}

inline bool IsSlotForm(int coat_type, const CompactPolicy& policy) {
  if (!core::IsSlotCoatType(coat_type)) return false;
  return policy.database_slot_codes || core::IsWorkSlotCoatType(coat_type);
}

// The prediction the core runs unless a test gives its own (compact_prediction.cpp).
void DefaultPredict(core::CompactSimulationTables& t, int coat_type, const CompactPolicy& policy, int mode);

}  // namespace gui::simulation::compact_detail
