#pragma once
// A new data folder: its tree of 19 folders, the installation's template files and the
// empty work files, and the copies of the previous folder's primary data, work data and
// database that the user asks for. The windows ask their questions and call these steps;
// each step answers what it could not do (paths), empty when everything went.

#include <string>
#include <vector>

namespace core {

// Creates the tree under `folder`, copies the files of "<drive>\RiVodi\DataType" and of its
// DataBase, ImageData, Master and PrimaryData folders (existing files overwritten) and writes
// the empty work files of the folder.
std::vector<std::string> BuildDataFolderTree(const std::string& folder);

enum class DataFolderPart { kPrimaryData, kWorkData, kDatabase };
// Every file directly in the part's folders of `from` into those of `to` (primary data with
// its masters).
std::vector<std::string> CopyDataFolderPart(const std::string& from, const std::string& to, DataFolderPart part);

}  // namespace core
