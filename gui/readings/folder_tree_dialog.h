#pragma once
// The data folder tree of the reading-data-file picker: the start folder, its sub-folders and
// their data files (".csv", ".mdat"), built breadth first into core::DataFolderTree and
// mirrored into the picker's tree control.

#include <string_view>

#include "platform/ui/controls.h"

namespace gui::readings {

// Tree pictures by index: open folder, closed folder, CSV file, measure-data file, ring.
inline constexpr int kTreeOpenFolder = 0, kTreeClosedFolder = 1, kTreeCsvFile = 2, kTreeDataFile = 3;

// Empties `tree` and fills it from `start_folder`: the root shows the start folder, every
// other item its node's label, each the last child of its parent.
void BuildDataFolderTree(platform::ui::TreeView tree, std::string_view start_folder);
// The node whose item is `item`, or -1.
int NodeOfTreeItem(platform::ui::TreeItem item);

}  // namespace gui::readings
