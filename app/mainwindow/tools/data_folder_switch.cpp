#include "app/mainwindow/tools/data_folder_switch.h"

#include <utility>
#include <vector>

#include "app/mainwindow/tools/data_folder_change.h"
#include "core/data/records/data_folder_tree.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app {

namespace {

namespace prompt = platform::prompt;

void TakeFolder(const std::string& folder) {
  core::DataFolder = folder;
  // Without a primary-data folder of its own the installation reads the data folder's.
  if (core::SettingsBlock.PrimaryDataFolderSetting[0] == 0) core::PrimaryDataFolder = folder;
  platform::text::CopyToField(folder, core::SettingsBlock.DataFolderSetting);
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  core::BuildDataPaths();
}

bool Ask(const char* question) { return prompt::MessageBox(question, "", prompt::MB_YESNO) == prompt::IDYES; }

}  // namespace

bool SwitchDataFolder(const std::string& folder) {
  const std::string previous = platform::text::FromField(core::SettingsBlock.DataFolderSetting);
  TakeFolder(folder);
  // The folder's own absorption data tell a data folder; their absence is no error to report.
  if (HoldsPrimaryData(folder)) return true;
  if (!Ask("Nothing Data Path. Do you want to create new Data File?")) {
    TakeFolder(previous);
    return false;
  }
  std::vector<std::string> failed = core::BuildDataFolderTree(folder);
  const std::pair<const char*, core::DataFolderPart> copies[] = {
      {"Do you want to copy Primary Data File?", core::DataFolderPart::kPrimaryData},
      {"Do you want to copy Work Data File?", core::DataFolderPart::kWorkData},
      {"Do you want to copy Data Base File?", core::DataFolderPart::kDatabase}};
  for (const auto& [question, part] : copies)
    if (Ask(question)) {
      const std::vector<std::string> not_copied = core::CopyDataFolderPart(previous, folder, part);
      failed.insert(failed.end(), not_copied.begin(), not_copied.end());
    }
  // Said at once: a folder left half made would otherwise pass for a data folder, and its
  // missing files would surface only later, as read errors of unrelated windows.
  if (!failed.empty())
    prompt::MessageBox("Not made or copied: " + failed.front() + (failed.size() > 1 ? " and others" : ""), "",
                       prompt::MB_OK | prompt::MB_ICONERROR);
  return true;
}

}  // namespace app
