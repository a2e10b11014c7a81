#pragma once
// Database entries in a window test's data folder, for the windows' searches.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/mainwindow/tests/window_data_fixture.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"
#include "platform/fs/fs.h"

namespace app::testing {

// The three sets in core::DataFolder, with `count` general entries of colorants 3 (absorption)
// and 2 (metallic), entry i at a distance from Sample(0.2, 0.5, 12.0) that falls with i, and
// the index built. The colorants are named in the colour data while the object lives, since a
// search passes by formulas of colorants the data do not hold.
class StoredEntries {
 public:
  explicit StoredEntries(int count) {
    std::memcpy(saved_[0], core::ColorantName[0][3], 64);
    std::memcpy(saved_[1], core::ColorantName[1][2], 64);
    std::strcpy(core::ColorantName[0][3], "RED");
    std::strcpy(core::ColorantName[1][2], "ALU");
    for (const char* set : {"DataBase", "DataBaseP", "DataBaseU"})
      for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
        window_testing::Sized(core::DataFolder + "\\" + set + "\\" + file, 1, 0);
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\ImageData\\DataBase"));
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\Information"));
    for (int i = 0; i < count; ++i) {
      database::testing::StepSpec s;
      s.spectra = database::testing::Sample(0.2 + 0.002 * (count - i), 0.5, 12.0);
      s.formula = {{0, 3, 70.0f}, {1, 2, 30.0f}};
      s.comment = "entry " + std::to_string(i);
      core::DBSetSelector = 0;
      database::testing::PutEntry(i, {"", "", "", "", ""}, {s});
    }
    EXPECT_EQ(database::ManageDatabaseEntry(4, 0, 0), 0);
  }
  ~StoredEntries() {
    std::memcpy(core::ColorantName[0][3], saved_[0], 64);
    std::memcpy(core::ColorantName[1][2], saved_[1], 64);
  }
  StoredEntries(const StoredEntries&) = delete;
  StoredEntries& operator=(const StoredEntries&) = delete;

 private:
  char saved_[2][64];
};

}  // namespace app::testing
