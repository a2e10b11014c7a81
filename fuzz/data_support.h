#pragma once
// The data folder of the record readers' targets: "C:\Corvane\RiVodi" under the private
// drive root, with the paths built from it and a measure type that takes every file.

#include <filesystem>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "fuzz/fuzz_support.h"
#include "platform/fs/fs.h"
#include "platform/secret/secret.h"

namespace fuzz {

inline void ResetDataFolderSettings() {
  core::MeasureConditions = core::MeasureConditionsRecord{};
  core::MeasureConditions.MeasureType = 8;
  core::MeasureConditions.GeometryCount = 10;
  core::DataFolder = "C:\\Corvane\\RiVodi";
  core::PrimaryDataFolder = core::DataFolder;
  core::BuildDataPaths();
}

inline void DataFolder() {
  static const bool ready = [] {
    PrivateRoot();
    platform::secret::SetHashCost(platform::secret::HashCost::kFast);
    core::SettingsBlock = core::SettingsRecord{};
    ResetDataFolderSettings();
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\WorkData"));
    return true;
  }();
  (void)ready;
}

}  // namespace fuzz
