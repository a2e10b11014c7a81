#pragma once
// Names for the job and trial fields that the recipe utilities read and write, over the
// work and history tables, whose records keep these values in positional fields.

#include <algorithm>

#include "core/data/work_tables.h"

namespace engine {

inline core::WorkRecord& CurrentJob() {
  return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
}

// The three job doubles that follow each other at target-record offsets 5,208 to 5,224.
inline double& JobRatioPercent(core::WorkRecord& w) { return w.JobDouble5208; }
inline double& BatchSize(core::WorkRecord& w) { return w.JobDouble5216; }        // one layer or top layer
inline double& BaseBatchSize(core::WorkRecord& w) { return w.JobDouble5224; }    // base layer
inline std::int32_t& CorrectionBasis(core::WorkRecord& w) { return w.JobMode; }  // 0 laboratory, 1 batch
inline double& TcamKeepRatio(core::WorkRecord& w) { return w.KeepRatio; }

// The batch weights of a trial: the three step doubles for a one-layer formula or the top
// layer, the three side doubles for the base layer of a two-layer formula.
inline double& WeightBeforeAdding(core::HistoryRecord& h) { return h.StepDoubles[0]; }
inline double& OtherMaterialsWeight(core::HistoryRecord& h) { return h.StepDoubles[1]; }
inline double& FinalWeight(core::HistoryRecord& h) { return h.StepDoubles[2]; }
inline double& BaseWeightBeforeAdding(core::HistoryRecord& h) { return h.SideDoubles[0]; }
inline double& BaseOtherMaterialsWeight(core::HistoryRecord& h) { return h.SideDoubles[1]; }
inline double& BaseFinalWeight(core::HistoryRecord& h) { return h.SideDoubles[2]; }

// The amounts to add, laid out like the formula: the second amount set for the grouped
// form, the second slot amounts for the slot form, the extra values for the additives.
inline double* GroupedAdditions(core::HistoryRecord& h) { return h.SecondAmounts; }
inline double* SlotAdditions(core::HistoryRecord& h) { return h.SecondSlotAmounts; }
inline float* AdditiveAdditions(core::HistoryRecord& h) { return h.ExtraValues; }

}  // namespace engine
