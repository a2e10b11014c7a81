#include "gui/pickers/work_deletion.h"

#include <algorithm>
#include <memory>

#include "core/data/edition.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"

namespace gui::pickers {

namespace {

// The job values an emptied work starts from in the editions that set them.
void EditionDefaults(core::WorkRecord& w) {
  const int edition = core::EditionCode;
  const int paint = core::CurrentPaintSystem;
  if (edition == 5) engine::JobRatioPercent(w) = paint == 2 ? 100.0 : 40.0;
  if (edition == 13) {
    engine::JobRatioPercent(w) = paint <= 2 ? 40.0 : 0.0;
    if (paint == 1) w.CoatType = 3;  // solid
  }
  engine::BatchSize(w) = 100.0;
}

struct CurrentWorkTables {
  std::unique_ptr<core::OutputRecord[]> outputs{new core::OutputRecord[core::kOutputCount]};
  std::unique_ptr<core::HistoryRecord[]> history{new core::HistoryRecord[core::kHistorySteps]};
  std::int32_t step = core::CurrentHistoryStep, output = core::CurrentOutput;

  CurrentWorkTables() {
    std::copy_n(core::OutputTable, core::kOutputCount, outputs.get());
    std::copy_n(core::HistoryTable, core::kHistorySteps, history.get());
  }
  void PutBack() const {
    std::copy_n(outputs.get(), core::kOutputCount, core::OutputTable);
    std::copy_n(history.get(), core::kHistorySteps, core::HistoryTable);
    core::CurrentHistoryStep = step;
    core::CurrentOutput = output;
  }
};

}  // namespace

DeletionResult DeleteMarkedWorks(const std::int32_t (&marks)[200]) {
  DeletionResult result;
  if (std::none_of(std::begin(marks), std::end(marks), [](std::int32_t m) { return m == 1; })) return result;
  const CurrentWorkTables kept;
  bool current_deleted = false;
  for (int j = 0; j < core::kWorkCount; ++j) {
    if (marks[j] != 1) continue;
    core::ClearWorkSlot(j);
    core::ClearTargetData(1);
    EditionDefaults(core::WorkTable[j]);
    core::ClearOutputData(0);
    core::ClearOutputData(1);
    core::ClearHistoryData(0);
    core::ClearHistoryData(1);
    bool ok = core::AccessTargetData(j, core::kTargetWrite) == 0;
    ok = core::AccessOutputData(j, core::kOutputWriteAll, 0) == 0 && ok;
    for (int k = 0; k < core::kHistorySteps; ++k) ok = core::AccessHistoryData(j, k, core::kHistoryWrite) == 0 && ok;
    ok = core::AccessTargetData(j, core::kTargetWrite) == 0 && ok;
    ++result.deleted;
    if (!ok) ++result.failed;
    current_deleted = current_deleted || j == core::CurrentWork;
  }
  if (current_deleted) {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
  } else {
    kept.PutBack();
  }
  return result;
}

}  // namespace gui::pickers
