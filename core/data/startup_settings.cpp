/*
 * Runs a window's start-up steps in one fixed order, skipping those it did not ask for and calling
 * before_step ahead of each one that runs. The order carries data: the folder choice can draw on
 * the system copy, and the trace log needs DataFolder. Two failures can end the run early, no
 * folder and, on request, an unreadable data copy.
 */
#include "core/data/startup_settings.h"

#include "core/data/measure_geometry.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"

namespace core {

StartupSettingsResult ReadStartupSettings(const StartupSettingsSteps& steps) {
  StartupSettingsResult result = StartupSettingsResult::kRead;
  auto step = [&](StartupStep s) {
    if (steps.before_step) steps.before_step(s);
  };
  // Keeps the first failure: after an unreadable system copy, a stop for want of a folder still
  // returns kSystemCopyUnreadable.
  auto failed = [&](StartupSettingsResult r) {
    if (result == StartupSettingsResult::kRead) result = r;
  };

  if (steps.read_system_copy) {
    step(StartupStep::kSystemCopy);
    if (AccessSettingsFile(kSettingsReadSystem) != 0) failed(StartupSettingsResult::kSystemCopyUnreadable);
  }
  step(StartupStep::kFolders);
  if (!steps.choose_folders) {
    SetFolderGlobalsFromSettings();
  } else if (!steps.choose_folders()) {
    failed(StartupSettingsResult::kNoFolder);
    return result;
  }
  if (steps.write_system_copy) {
    step(StartupStep::kWriteSystemCopy);
    AccessSettingsFile(kSettingsWriteSystem);
  }
  step(StartupStep::kDataCopy);
  if (AccessSettingsFile(kSettingsReadData) != 0) {
    failed(StartupSettingsResult::kDataCopyUnreadable);
    if (steps.stop_without_data_copy) return result;
  }
  // Follows the data-copy read, so the live values come from the block as that read left it.
  step(StartupStep::kLiveValues);
  if (steps.all_live_values)
    TakeStartupLiveValues();
  else
    DeltaEVariant = SettingsBlock.DeltaEVariantSetting;
  if (steps.more_live_values) steps.more_live_values();
  if (steps.open_trace_log) {
    step(StartupStep::kTraceLog);
    WriteTraceLog(kTraceOpen, 0, 0, 0, DataFolder.c_str());
  }
  step(StartupStep::kGeometry);
  UpdateMeasureGeometry();
  step(StartupStep::kDataPaths);
  BuildDataPaths();
  if (steps.fill_term_captions) {
    step(StartupStep::kTermCaptions);
    FillEmptyTermCaptions();
  }
  return result;
}

}  // namespace core
