#pragma once
// The settings part of a main window's start-up, in one order for every window: the system
// copy of the settings, the folders, the system copy written back, the data-folder copy, the
// live values, the trace log, the measurement geometry, the data paths and the default term
// captions. Each window says which of the steps it takes and how it chooses its folders; the
// data loads that follow are its own.

#include <functional>

namespace core {

// The steps, in the order they run.
enum class StartupStep {
  kSystemCopy,       // AccessSettingsFile(kSettingsReadSystem)
  kFolders,          // DataFolder and PrimaryDataFolder
  kWriteSystemCopy,  // the folder choice goes back to the system copy
  kDataCopy,         // AccessSettingsFile(kSettingsReadData)
  kLiveValues,       // the words taken from the settings once
  kTraceLog,         // the trace log opens in the data folder
  kGeometry,         // UpdateMeasureGeometry
  kDataPaths,        // BuildDataPaths
  kTermCaptions,     // FillEmptyTermCaptions
};

struct StartupSettingsSteps {
  bool read_system_copy = true;
  // Sets DataFolder and PrimaryDataFolder (the system copy, when read, is in SettingsBlock);
  // false: there is no folder, and start-up stops there. Empty: the folders the system copy
  // names (SetFolderGlobalsFromSettings).
  std::function<bool()> choose_folders = {};
  bool write_system_copy = false;
  // A data-folder copy that cannot be read stops start-up; otherwise the block goes on with
  // what it holds, the settings routine having told the user.
  bool stop_without_data_copy = false;
  // All the words TakeStartupLiveValues takes; otherwise DeltaEVariant alone.
  bool all_live_values = false;
  std::function<void()> more_live_values = {};  // after those, still in the live-values step
  bool open_trace_log = false;
  bool fill_term_captions = false;
  // Told before each step that runs (a window's log of its start-up, or its own word that
  // must be in place before a step).
  std::function<void(StartupStep)> before_step = {};
};

enum class StartupSettingsResult {
  kRead,
  kSystemCopyUnreadable,  // the steps went on without the system copy
  kDataCopyUnreadable,    // stopped, or went on, as stop_without_data_copy says
  kNoFolder,              // stopped: choose_folders found none
};

// Runs the steps; the first failure is the result.
StartupSettingsResult ReadStartupSettings(const StartupSettingsSteps& steps);

}  // namespace core
