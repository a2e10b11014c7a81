#pragma once
// The history-step fields that a registration reads and a load writes, where the work
// tables keep them under record-offset names.

#include <cstdint>

#include "core/data/texture_values.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"

namespace database {

// The trial's self-learning flag: the measured mark the registration stores as the step's status.
inline std::int16_t& TrialSelfLearningFlag(core::HistoryRecord& h) { return core::TrialMeasuredMark(h); }
// The trial's batch total (the first of the history record's three step doubles).
inline double& TrialBatchTotal(core::HistoryRecord& h) { return h.StepDoubles[0]; }
// The film thickness of the trial's two coats (the two side doubles).
inline double& TrialFilmThickness(core::HistoryRecord& h, int coat) { return h.SideDoubles2[coat]; }
// The work's comment, filled from the database comment when an entry is loaded.
inline char (&WorkComment(core::WorkRecord& w))[128] { return w.LongText; }
// The work's layer totals and batch quantity (job doubles at 5,208, 5,248 and 5,216).
inline double& WorkLayerTotal1(core::WorkRecord& w) { return w.JobDouble5208; }
inline double& WorkLayerTotal2(core::WorkRecord& w) { return w.JobDouble5248; }
inline double& WorkBatchQuantity(core::WorkRecord& w) { return w.JobDouble5216; }
// The coat type of an output (int16 at output-complex offset 824).
inline std::int16_t& OutputCoatType(core::OutputRecord& o) { return o.OutputMark1; }
inline std::int16_t OutputCoatType(const core::OutputRecord& o) { return o.OutputMark1; }

}  // namespace database
