/*
 * Creates the folders of a data folder, fills them with templates and empty work files, and copies
 * chosen parts from one data folder to another. A failure does not stop the remaining steps; the
 * paths concerned are collected and returned. Building a tree points the global folders and the
 * path table at the new folder for a while, so nothing else may use them meanwhile.
 */
#include "core/data/records/data_folder_tree.h"

#include "core/data/records/data_paths.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"

namespace core {

namespace {

// The templates come with the installation, on the program's drive, whichever drive the new
// folder is made on.
constexpr const char* kTemplateFolder = "C:\\RiVodi\\DataType";

void CopyFolderFiles(const std::string& from, const std::string& to, std::vector<std::string>& failed) {
  for (const platform::fs::FoundFile& f : platform::fs::FindFiles(from + "\\*.*"))
    if (!f.is_folder && !platform::fs::CopyFile(from + "\\" + f.name, to + "\\" + f.name))
      failed.push_back(to + "\\" + f.name);
}

}  // namespace

std::vector<std::string> BuildDataFolderTree(const std::string& d) {
  static constexpr const char* kFolders[] = {
      "",
      "\\Csv",
      "\\DataBase",
      "\\ImageData",
      "\\ImageData\\DataBase",
      "\\ImageData\\MeasureData",
      "\\ImageData\\PrimaryData",
      "\\ImageData\\PrimaryData\\CL",
      "\\ImageData\\PrimaryData\\EM",
      "\\ImageData\\PrimaryData\\EP",
      "\\ImageData\\PrimaryData\\FF",
      "\\ImageData\\WorkData",
      "\\ImageData\\WorkData\\HD",
      "\\ImageData\\WorkData\\OD",
      "\\ImageData\\WorkData\\TD",
      "\\Master",
      "\\Measure",
      "\\PrimaryData",
      "\\WorkData",
  };
  std::vector<std::string> failed;
  // Each parent stands before its children in the list, and the empty entry is the folder itself,
  // so no folder is asked for before the one that holds it.
  for (const char* sub : kFolders)
    if (!platform::fs::CreateFolder(d + sub)) failed.push_back(d + sub);
  const std::string templates = kTemplateFolder;
  CopyFolderFiles(templates, d, failed);
  for (const char* sub : {"\\DataBase", "\\ImageData", "\\Master", "\\PrimaryData"})
    CopyFolderFiles(templates + sub, d + sub, failed);
  // The empty primary-data files go into the new folder: a primary-data folder of its own
  // keeps its colorants.
  const std::string primary = PrimaryDataFolder;
  const std::string data = DataFolder;
  // CreateEmptyWorkFiles takes no folder, so the globals and the path table are redirected around
  // the call.
  DataFolder = d;
  PrimaryDataFolder = d;
  BuildDataPaths();
  if (CreateEmptyWorkFiles() != 0) failed.push_back(d + "\\WorkData");
  // Both folders must be back before the table is rebuilt from them; without the rebuild it would
  // go on naming files in the new folder.
  DataFolder = data;
  PrimaryDataFolder = primary;
  BuildDataPaths();
  return failed;
}

std::vector<std::string> CopyDataFolderPart(const std::string& from, const std::string& to, DataFolderPart part) {
  std::vector<std::string> failed;
  switch (part) {
    case DataFolderPart::kPrimaryData:
      CopyFolderFiles(from + "\\PrimaryData", to + "\\PrimaryData", failed);
      CopyFolderFiles(from + "\\Master", to + "\\Master", failed);
      break;
    case DataFolderPart::kWorkData:
      CopyFolderFiles(from + "\\WorkData", to + "\\WorkData", failed);
      break;
    case DataFolderPart::kDatabase:
      CopyFolderFiles(from + "\\DataBase", to + "\\DataBase", failed);
      break;
  }
  return failed;
}

}  // namespace core
