#pragma once
// The reading-data-file picker's state (CFileList2): the opener's protocol, the file shown
// and the folder tree of the last build, which the picker's tree control mirrors. Used on
// the user-interface thread.

#include <cstdint>
#include <string_view>

namespace core {

// The path of the picked data file after OK, empty when none.
extern char PickedDataFilePath[256];
// Set by an opener; 12 makes the picker's folder text read "BYK Mac".
extern std::int32_t DataFilePickerMode;

struct DataFileSelectionRecord {
  std::int32_t selected;  // 0 no file, 1 a file is selected
  std::int32_t top;       // record in the first row, 0..19,999
  char path[256];
  std::int32_t count;  // records of the file (its size / 19,404)
};
extern DataFileSelectionRecord DataFileSelection;
extern std::int32_t DataFileListKind;  // 0 "CSV File", 1 "TMP FIle"

// One folder's qualifying entries: 1 folder, 2 CSV file (the path holds ".csv"), 3 measure-data
// file (the path holds ".mdat"; wins over ".csv"); 0 a slot not taken.
inline constexpr int kFolderListingSlots = 1000;
struct FolderListingEntry {
  char path[256];
  std::int32_t kind;
};
extern FolderListingEntry FolderListing[kFolderListingSlots];

// Lists `folder` into FolderListing and returns the count. A folder is descended into only
// when it is a plain one: neither a link nor hidden; such an entry counts as a data file
// when its path names one. Links are skipped, and so are paths of more than 255 characters;
// the listing stops at its capacity. The order is the folder's by name, case ignored.
int ListDataFolder(std::string_view folder);

// The tree of one build, breadth first from node 0 (the start folder); a parent always has a
// lower index than its children.
inline constexpr int kDataTreeNodes = 500;
struct DataTreeNode {
  std::int32_t is_file;    // 0 folder, 1 data file
  std::int32_t file_kind;  // 0 CSV file, 1 measure-data file
  std::int32_t parent;     // -1 for the root
  char path[256];
  char label[256];  // the path behind its last backslash (or slash)
};
struct DataFolderTreeRecord {
  DataTreeNode nodes[kDataTreeNodes];
  std::intptr_t items[kDataTreeNodes];  // the tree control's item of each node
  std::int32_t node_count;
};
extern DataFolderTreeRecord DataFolderTree;

// Rebuilds the node table from `start_folder` (the items are cleared); nodes past the
// table's capacity are left out. Returns the node count.
int BuildDataFolderNodes(std::string_view start_folder);

}  // namespace core
