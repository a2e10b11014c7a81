/*
 * Lists the data files and subfolders of a folder and builds the picker's tree from such listings.
 * BuildDataFolderNodes calls ListDataFolder once per folder it visits and copies the result into
 * nodes before the next call, because every listing overwrites the shared FolderListing. Labels
 * and the node count are filled in last.
 */
#include "core/data/state/data_file_picker.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/fs/fs.h"

namespace core {

char PickedDataFilePath[256];
std::int32_t DataFilePickerMode;
DataFileSelectionRecord DataFileSelection;
std::int32_t DataFileListKind;
FolderListingEntry FolderListing[kFolderListingSlots];
DataFolderTreeRecord DataFolderTree;

namespace {

// The system's paths use backslashes; a host path keeps its own separator.
char SeparatorOf(std::string_view folder) {
  return folder.find('\\') == std::string_view::npos && folder.find('/') != std::string_view::npos ? '/' : '\\';
}

// Cuts the text at 255 characters, so the zero fill always leaves a NUL. The text must not lie
// inside the field, which is cleared before the copy.
void CopyText(char (&field)[256], std::string_view text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

}  // namespace

int ListDataFolder(std::string_view folder) {
  // The table is cleared before the folder name is used, so the argument must not view a path held
  // in FolderListing.
  std::memset(FolderListing, 0, sizeof FolderListing);
  const char sep = SeparatorOf(folder);
  std::string pattern(folder);
  pattern += sep;
  pattern += "*.*";
  int count = 0;
  for (const platform::fs::FoundFile& found : platform::fs::FindFiles(pattern)) {
    if (count == kFolderListingSlots) break;
    std::string path(folder);
    path += sep;
    path += found.name;
    // 255 characters plus the NUL fill the 256-byte path; a longer one would be cut and name
    // another file.
    if (path.size() > 255) continue;
    // With an error code the status call reports an unreadable entry instead of throwing, and the
    // entry is skipped.
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(platform::fs::HostPath(path), ec);
    // Links are never followed: a link to a parent would make the tree endless.
    if (ec || std::filesystem::is_symlink(st)) continue;
    int kind = 0;
    if (std::filesystem::is_directory(st) && found.name[0] != '.') {
      kind = 1;
    } else {
      // The whole path is searched, not just its ending: D:\a.csv\x.txt gets kind 2. The second
      // test runs regardless, which is how ".mdat" wins.
      if (path.find(".csv") != std::string::npos) kind = 2;
      if (path.find(".mdat") != std::string::npos) kind = 3;
    }
    if (kind == 0) continue;
    CopyText(FolderListing[count].path, path);
    FolderListing[count].kind = kind;
    ++count;
  }
  return count;
}

int BuildDataFolderNodes(std::string_view start_folder) {
  DataFolderTreeRecord& t = DataFolderTree;
  std::memset(t.items, 0, sizeof t.items);
  DataTreeNode& root = t.nodes[0];
  root = DataTreeNode{};
  root.parent = -1;
  CopyText(root.path, start_folder);
  int count = 1;
  // Holds the node indices of the folders at the current depth. A root with two folders and a file
  // takes nodes 1 to 3, and the folders' own entries follow from 4.
  std::vector<int> level{0};
  while (!level.empty() && count < kDataTreeNodes) {
    std::vector<int> next;
    for (int parent : level) {
      const int listed = ListDataFolder(t.nodes[parent].path);
      for (int e = 0; e < listed && count < kDataTreeNodes; ++e) {
        DataTreeNode& n = t.nodes[count];
        n = DataTreeNode{};
        n.parent = parent;
        std::memcpy(n.path, FolderListing[e].path, sizeof n.path);
        n.is_file = FolderListing[e].kind == 1 ? 0 : 1;
        n.file_kind = FolderListing[e].kind == 3 ? 1 : 0;
        if (n.is_file == 0) next.push_back(count);
        ++count;
      }
      // Leaves the loop over this level; the outer condition then ends the build.
      if (count == kDataTreeNodes) break;
    }
    level = std::move(next);
  }
  // Starts at 1, so the root's label stays empty. D:\data\a.csv gets the label a.csv.
  for (int k = 1; k < count; ++k) {
    const std::string_view path = t.nodes[k].path;
    const std::size_t cut = path.find_last_of("\\/");
    CopyText(t.nodes[k].label, cut == std::string_view::npos ? path : path.substr(cut + 1));
  }
  // Nodes from this index on may still hold an earlier build's entries, so readers must stop at
  // the count.
  t.node_count = count;
  return count;
}

}  // namespace core
