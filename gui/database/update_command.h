#pragma once
// The "Update" command of the eight-language database window: starts the installed
// updater for the current paint system's data folder, without waiting for it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gui::database {

// The paint-type word the update server knows a data folder by: its last component
// (after the last separator), compared with exact case. Empty when the folder is none of
// the edition's paint-system folders, also for a folder that ends with a separator.
std::string UpdatePaintType(std::string_view data_folder);

struct UpdateStart {
  bool started = false;
  std::filesystem::path program;  // the updater that was (or would have been) started
  std::vector<std::string> args;  // its arguments
  std::string failure;            // the text shown and logged when it was not started
};

// Starts `updater` (empty: the installed kvrupdate beside this program, run in place,
// never a copy in a shared folder) with the arguments RDM, R, the paint type and the data
// folder as an argument vector, and the drive root and edition in its environment. A
// failure is shown in a stop box captioned `caption` and written to the user operation log.
UpdateStart StartEditionUpdate(const std::string& data_folder, const std::string& caption,
                               const std::filesystem::path& updater = {});

}  // namespace gui::database
