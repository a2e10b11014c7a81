/*
 * Checks a folder proposed as the data folder, offers to build it when it holds no primary data,
 * and stores the choice in the system settings. PrepareDataFolder checks and builds and talks
 * through the caller's prompts; TakeTypedDataFolder runs it first and, on true, writes the
 * settings and then moves DataFolder and the paths. The writers share core::SettingsBlock, so a
 * field must be set in the block before the block is written.
 */
#include "app/mainwindow/tools/data_folder_change.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/data/records/data_folder_tree.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "database/maintenance/data_conversion.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app {

bool HoldsPrimaryData(const std::string& folder) {
  // A missing file gives no size and so false. A file of exactly kClMainSize bytes is enough.
  const std::optional<std::uint64_t> size = platform::fs::FileSize(folder + "\\PrimaryData\\cldata.dat");
  return size && *size >= core::kClMainSize;
}

bool PrepareDataFolder(const std::string& folder, const std::string& previous, const DataFolderPrompts& prompts) {
  // An empty name would turn the check below into a path from the root of the current drive.
  if (folder.empty()) return false;
  if (HoldsPrimaryData(folder)) return true;
  if (!prompts.ask("Nothing Data Path. Do you want to create new Data File?")) return false;
  std::vector<std::string> failed = core::BuildDataFolderTree(folder);
  // A failed tree ends the attempt, so from here on the list can gather copy failures alone.
  if (!failed.empty()) {
    prompts.tell("The new data folder could not be built: " + failed.front());
    return false;
  }
  const std::pair<const char*, core::DataFolderPart> copies[] = {
      {"Do you want to copy Primary Data File?", core::DataFolderPart::kPrimaryData},
      {"Do you want to copy Work Data File?", core::DataFolderPart::kWorkData},
      {"Do you want to copy Data Base File?", core::DataFolderPart::kDatabase}};
  for (auto [question, part] : copies)
    if (prompts.ask(question)) {
      const std::vector<std::string> not_copied = core::CopyDataFolderPart(previous, folder, part);
      failed.insert(failed.end(), not_copied.begin(), not_copied.end());
    }
  // Copy failures are told but don't refuse the folder, since its tree already stands. One name is
  // given: three failures read as the first "and others".
  if (!failed.empty()) prompts.tell("Not copied: " + failed.front() + (failed.size() > 1 ? " and others" : ""));
  return true;
}

bool TakeTypedDataFolder(const std::string& folder, const std::string& previous, const DataFolderPrompts& prompts) {
  if (!PrepareDataFolder(folder, previous, prompts)) return false;
  WriteSystemDataFolder(folder);
  core::DataFolder = folder;
  core::BuildDataPaths();
  return true;
}

bool StoreSystemDataFolder(const std::string& folder) {
  // The read comes before the field is set; the other way round it would put the stored folder
  // back over the new one.
  core::AccessSettingsFile(core::kSettingsReadSystem);
  platform::text::CopyToField(folder, core::SettingsBlock.DataFolderSetting);
  return core::AccessSettingsFile(core::kSettingsWriteSystem) >= 0;
}

bool WriteSystemDataFolder(const std::string& folder) {
  platform::text::CopyToField(folder, core::SettingsBlock.DataFolderSetting);
  return core::AccessSettingsFile(core::kSettingsWriteSystem) >= 0;
}

bool StoreSystemPaintSystem(int paint_system) {
  core::AccessSettingsFile(core::kSettingsReadSystem);
  core::SettingsBlock.PaintSystemSetting = static_cast<std::int16_t>(paint_system);
  return core::AccessSettingsFile(core::kSettingsWriteSystem) >= 0;
}

std::optional<std::string> PickMarkedDataFolder() {
  const std::optional<std::string> path =
      platform::prompt::PickFile({.initial_folder = platform::text::FromField(core::SettingsBlock.DataFolderSetting),
                                  .initial_name = "*.pit",
                                  .default_extension = "pit"});
  if (!path) return std::nullopt;
  // The folder that holds the marker; a path that names none changes nothing.
  const std::string folder = database::MarkerFolder(*path);
  if (folder.empty()) {
    platform::prompt::MessageBox("Choose the reference file of a data folder (*.pit).");
    return std::nullopt;
  }
  return folder.substr(0, 255);
}

}  // namespace app
