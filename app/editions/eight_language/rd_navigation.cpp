#include "app/editions/eight_language/rd_navigation.h"

#include <algorithm>

#include "app/mainwindow/tools/trial_forward.h"
#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/work_tables.h"
#include "gui/pickers/work_deletion.h"
#include "platform/fs/fs.h"

namespace app::rd {

namespace {

void DeleteImage(int part, int work, int sub) {
  const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, work, sub, 0, 0);
  if (!path.empty()) platform::fs::DeleteFile(path);  // an absent picture is no error
}

}  // namespace

bool NextTrial(int work, int candidate, const std::function<bool()>& confirm_change) {
  if (!StepToNextTrial(work, candidate, {kRdLastTrial, true, false}, confirm_change)) return false;
  // A new step is corrected by added weight until the correction mode is set for it again.
  core::WorkTable[work].CorrectionAutoMode = 0;
  core::AccessTargetData(work, core::kTargetWrite);
  return true;
}

void DeleteWork(int work, int edition, int paint_system) {
  if (work < 0 || work >= core::kWorkCount) return;
  core::ClearWorkSlot(work);
  core::ClearTargetData(1);
  gui::pickers::SetEmptiedWorkDefaults(core::WorkTable[work], edition, paint_system);
  core::ClearOutputData(0);
  core::ClearOutputData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  core::AccessTargetData(work, core::kTargetWrite);
  DeleteImage(0, work, 0);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  for (int c = 0; c < core::kOutputCount; ++c) DeleteImage(1, work, c);
  for (int s = 0; s < core::kHistorySteps; ++s) {
    core::AccessHistoryData(work, s, core::kHistoryWrite);
    DeleteImage(2, work, s);
  }
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
}

}  // namespace app::rd
