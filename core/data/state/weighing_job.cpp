#include "core/data/state/weighing_job.h"

namespace core {

WeighingJobRecord WeighingJob{};

void ClearWeighingJob() {
  WeighingJob = WeighingJobRecord{};
  for (WeighingComponent& c : WeighingJob.components) c.colorant = -1;
}

}  // namespace core
