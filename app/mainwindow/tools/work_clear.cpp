/*
 * Empties the shared tables first and then writes them over one work's files, so the clears have
 * to come before the writes: a file routine called earlier would store the old contents again.
 */
#include "app/mainwindow/tools/work_clear.h"

#include <cstdint>
#include <optional>

#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/touch_device_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"

namespace app {

void ClearStoredWork(int work, double batch_quantity, bool every_image_angle) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::ClearWorkSlot(work);
  core::ClearTargetData(1);
  core::ClearOutputData(0);
  core::ClearOutputData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  core::WorkRecord& w = core::WorkTable[work];
  if (batch_quantity > 0.0) engine::BatchSize(w) = engine::BaseBatchSize(w) = batch_quantity;
  core::AccessTargetData(work, core::kTargetWrite);
  {
    // The optional holds the override only when one angle is enough, and the braces end its life
    // before the history steps are written.
    std::optional<core::ScopedMeasureType> first_image;
    if (!every_image_angle) first_image.emplace(1);
    core::AccessOutputData(work, core::kOutputWriteAll, 0);
  }
  for (int step = 0; step < core::kHistorySteps; ++step) core::AccessHistoryData(work, step, core::kHistoryWrite);
  core::DeleteWorkSamplePictures(work);
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
}

}  // namespace app
