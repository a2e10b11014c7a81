/*
 * Mirrors the shared folder nodes into a tree control and maps a tree item back to its node.
 */
#include "gui/readings/folder_tree_dialog.h"

#include "core/data/state/data_file_picker.h"

namespace gui::readings {

void BuildDataFolderTree(platform::ui::TreeView tree, std::string_view start_folder) {
  tree.DeleteAllItems();
  const int count = core::BuildDataFolderNodes(start_folder);
  core::DataFolderTreeRecord& t = core::DataFolderTree;
  t.items[0] = tree.InsertItem(t.nodes[0].path, kTreeClosedFolder, kTreeOpenFolder, platform::ui::TVI_ROOT);
  // Nodes come breadth first, so a parent's item is already stored in t.items when its child is
  // inserted.
  for (int k = 1; k < count; ++k) {
    const core::DataTreeNode& n = t.nodes[k];
    const int image = n.is_file == 0 ? kTreeClosedFolder : n.file_kind == 0 ? kTreeCsvFile : kTreeDataFile;
    t.items[k] = tree.InsertItem(n.label, image, kTreeOpenFolder, t.items[n.parent]);
  }
}

int NodeOfTreeItem(platform::ui::TreeItem item) {
  // A zero handle means no item and must not match an unset entry.
  if (item == 0) return -1;
  for (int k = 0; k < core::DataFolderTree.node_count; ++k)
    if (core::DataFolderTree.items[k] == item) return k;
  return -1;
}

}  // namespace gui::readings
