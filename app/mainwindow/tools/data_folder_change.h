#pragma once
// A data folder typed or chosen in an edition window: checked before anything is stored, and
// when it holds no data, built as a new data folder on the user's word (the tree, the
// installation's template files, empty work files and the copies of the previous folder's parts
// the user asks for). A folder is taken only when it holds data or was built; the system copy of
// the settings is written after that, never before.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct DataFolderPrompts {
  std::function<bool(std::string_view question)> ask;  // true for Yes
  std::function<void(std::string_view text)> tell;
};

// Whether `folder` holds data: the first record of its first absorption colorant's file is
// there. A folder without that file, or with one cut short of it, offers to be built.
bool HoldsPrimaryData(const std::string& folder);

// True when `folder` may become the data folder. It holds data when its first absorption
// colorant's file is there; otherwise "Nothing Data Path. Do you want to create new Data File?" and, on
// Yes, the build and the three copy questions. Failures are told and keep the previous folder.
// DataFolder and the data paths are left as they were.
bool PrepareDataFolder(const std::string& folder, const std::string& previous, const DataFolderPrompts& prompts);

// A typed folder taken as the data folder when PrepareDataFolder allows it: the settings as they
// stand in memory written as the system copy, DataFolder and the data paths. False, with nothing taken, otherwise.
bool TakeTypedDataFolder(const std::string& folder, const std::string& previous, const DataFolderPrompts& prompts);

// `folder` as the data folder in the system copy of the settings (read, set, written); false
// when the copy cannot be written.
bool StoreSystemDataFolder(const std::string& folder);
// The same from the settings block as it stands in memory, which is written whole, so settings
// changed since the system copy was read reach it too.
bool WriteSystemDataFolder(const std::string& folder);
// The paint line in the system copy of the settings.
bool StoreSystemPaintSystem(int paint_system);

// "Paint Type": a data folder's reference file (*.pit) picked from the current data folder; the
// folder that holds it, at most 255 characters, or nothing when the pick is cancelled or names
// no such file (said).
std::optional<std::string> PickMarkedDataFolder();

}  // namespace app
