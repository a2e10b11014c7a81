/*
 * Holds the weighing dialog's shared state and resets the job to empty entries.
 */
#include "core/data/state/weighing_job.h"

#include <algorithm>

#include "core/data/work_tables.h"

namespace core {

WeighingJobRecord WeighingJob{};
std::int32_t ColourViewsEnabled = 1;
WeighingGaugeMarks EditionGaugeMarks{};

void ClearWeighingJob() {
  WeighingJob = WeighingJobRecord{};
  for (WeighingComponent& c : WeighingJob.components) c.colorant = -1;
  // The clamp keeps the index inside the table: a CurrentWork of -1 reads work 0.
  WeighingJob.coat_type = WorkTable[std::clamp(CurrentWork, 0, kWorkCount - 1)].CoatType;
}

}  // namespace core
