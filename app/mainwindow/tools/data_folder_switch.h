#pragma once
// The data-folder edits of the edition windows: the system moves to the typed folder, and a
// folder that holds no data yet is built on the user's word (the tree, the installation's
// templates, the empty work files, and the previous folder's primary data, work data and
// database as asked). The folder only ever reaches file-system calls.

#include <string>

namespace app {

// Takes `folder` as DataFolder: into the settings block and the settings file, the data paths
// rebuilt. A folder without primary data is offered for building ("Nothing Data Path. ..."):
// No puts the previous folder back the same way and answers false; Yes builds it, asks the
// three copy questions and says once what could not be made or copied. The caller opens its
// window again on the folder in use.
bool SwitchDataFolder(const std::string& folder);

}  // namespace app
