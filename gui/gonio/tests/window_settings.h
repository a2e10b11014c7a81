#pragma once
// The appearance measurement window reads its settings from the system copy and the
// data-folder copy when it opens; a test gives it both copies of the block as it set it up,
// naming the test's folders, and the empty tables that it loads (primary data, parameters,
// illuminants, Munsell pages), so that the loads have nothing to complain about.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/colour/munsell_tables.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/parameter_file.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::gonio::testing {

inline void EmptyFileUnlessThere(const std::string& path, std::size_t size) {
  const auto host = platform::fs::HostPath(path);
  if (std::filesystem::exists(host)) return;
  std::filesystem::create_directories(host.parent_path());
  ASSERT_TRUE(platform::fs::WriteFileAtomically(path, std::string(size, '\0'))) << path;
}

inline void SaveWindowSettings() {
  // The window takes the measuring type from the block: the one the test chose goes there.
  core::SettingsBlock.MeasureTypeSetting = core::MeasureConditions.MeasureType;
  if (core::PrimaryDataFolder.empty()) core::PrimaryDataFolder = core::DataFolder;
  platform::text::CopyToField(core::DataFolder, core::SettingsBlock.DataFolderSetting);
  platform::text::CopyToField(core::PrimaryDataFolder, core::SettingsBlock.PrimaryDataFolderSetting);
  // A write never creates a copy: both files are made first, empty.
  EmptyFileUnlessThere("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat", core::kSettingsBlockSize);
  EmptyFileUnlessThere(core::DataFolder + "\\WorkData\\OCdata.dat", core::kSettingsBlockSize);
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  if (!platform::fs::FileExists(core::PrimaryDataFolder + "\\PrimaryData\\cldata.dat")) {
    core::BuildDataPaths();
    ASSERT_TRUE(core::CreateEmptyPrimaryDataFiles());
  }
  core::BuildDataPaths();
  EmptyFileUnlessThere(core::DataPathTable.prdataPath, core::kParameterFileSize);
  EmptyFileUnlessThere(core::DataPathTable.prdataImgPath, core::kParameterImageFileSize);
  EmptyFileUnlessThere(core::DataPathTable.IlluminantPath, 100 * core::kIlluminantRecordSize);
  const std::string munsell(core::kMunsellFolder);
  for (const char* page : core::MunsellPageNames)
    for (const char* suffix : {"", "_D65"}) EmptyFileUnlessThere(munsell + "\\" + page + suffix + ".csv", 0);
  EmptyFileUnlessThere(munsell + "\\PCCS_colors.csv", 0);
}

}  // namespace gui::gonio::testing
