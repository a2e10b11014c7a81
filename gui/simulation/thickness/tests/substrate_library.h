#pragma once
// A substrate library for the tests: flat grey records of given lightness in a library file
// under a drive root of its own, removed again with the fixture.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "gui/simulation/thickness/thickness_edition.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"

namespace gui::simulation::thickness::testing {

// The reflectance of a flat curve of lightness L* (Y/Yn = r).
inline double FlatReflectance(double lightness) { return std::pow((lightness + 16.0) / 116.0, 3.0); }

class SubstrateLibrary {
 public:
  // Records "Panel 0", "Panel 1", ... of the lightness given, in that order.
  explicit SubstrateLibrary(std::initializer_list<double> levels)
      : old_root_(platform::fs::DriveRoot()), old_folder_(core::PrimaryDataFolder) {
    root_ = std::filesystem::temp_directory_path() / ("orbanth-sub-library-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    platform::fs::SetDriveRoot(root_);
    core::PrimaryDataFolder = "C:\\Lib";
    const std::string path = SubstrateLibraryPath();
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    ok_ = core::AccessMdFile(path, core::kMdCountOrCreate, 0) == 0 &&
          core::AccessMdFile(path, core::kMdSetLength, static_cast<std::int64_t>(levels.size())) == 0;
    int r = 0;
    for (double level : levels) {
      std::fill(std::begin(core::MeasureDataSetRecordBuffer), std::end(core::MeasureDataSetRecordBuffer), 0);
      platform::bytes::ByteWriter record(core::MeasureDataSetRecordBuffer);
      const std::string name = "Panel " + std::to_string(r);
      std::copy(name.begin(), name.end(), core::MeasureDataSetRecordBuffer);
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b) record.F32(64 + (g * 31 + b) * 4, static_cast<float>(FlatReflectance(level)));
      ok_ = ok_ && core::AccessMdFile(path, core::kMdWrite, r++) == 0;
    }
  }
  ~SubstrateLibrary() {
    core::PrimaryDataFolder = old_folder_;
    platform::fs::SetDriveRoot(old_root_);
    std::filesystem::remove_all(root_);
  }
  SubstrateLibrary(const SubstrateLibrary&) = delete;
  SubstrateLibrary& operator=(const SubstrateLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  std::filesystem::path old_root_, root_;
  std::string old_folder_;
  bool ok_ = false;
};

}  // namespace gui::simulation::thickness::testing
