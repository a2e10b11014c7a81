#pragma once
// The work the simulation benchmarks start from: the synthetic colorant set on a five-angle
// instrument, work 0 at trial 0 of `coat_type` with an empty trial whose formula slots the
// benchmark fills.

#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/synthetic_colorants.h"

inline core::HistoryRecord& SimulationBenchWork(int coat_type) {
  engine::synthetic::SetFiveAngleInstrument();
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(8));
  engine::CalculateBaseData();
  core::ClearWorkSlot(0);
  core::CurrentWork = 0;
  core::CurrentHistoryStep = 0;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = coat_type;
  w.CorrectionType = 0;
  core::HistoryRecord& h = core::HistoryTable[0];
  h = core::HistoryRecord{};
  for (auto& id : h.Formula.Ids) id = -1;
  for (auto& id : h.ExtraIds) id = -1;
  return h;
}
