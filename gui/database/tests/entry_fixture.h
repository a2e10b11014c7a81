/*
 * Builds a small stored set on top of the database test fixture and reads entries back from it.
 * Setup runs the base fixture first, then writes the settings file, stores the entries and fills
 * the hit table. Tests change the set and call Stored to compare what was actually written.
 */
#pragma once
// Three stored entries (two grouped, one slot step), each with its own extra-header item,
// and DBHitTable listing them, for the editor, pop-up and scatter-view tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/scatter_state.h"
#include "database/hit_list.h"
#include "database/store/tests/db_entries.h"
#include "gui/database/scatter_points.h"

namespace gui::database::testing {

using ::database::DBHitTable;
using ::database::testing::StepSpec;

class StoredEntriesTest : public ::database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    std::filesystem::create_directories(Host(core::DataFolder + "\\WorkData"));
    // The folder has to exist before this write. A failed assertion leaves only this SetUp; a
    // derived SetUp still continues, and gtest then skips the test body.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                  std::string(core::kSettingsBlockSize, '\0')));
    std::strcpy(core::SettingsBlock.TermCaptions[0], "Color Code");
    std::strcpy(core::SettingsBlock.TermCaptions[1], "Product Name");
    for (int i = 0; i < 3; ++i) {
      StepSpec s;
      s.status = 1;
      s.coat_code = i == 2 ? 104 : 0;
      // Each entry gets its own arguments, so a mix-up shows: entry 0 uses 0.1 and 8.0, entry 2
      // uses 0.2 and 10.0.
      s.spectra = ::database::testing::Sample(0.1 + 0.05 * i, 0.6, 8.0 + i);
      if (i == 2) s.formula = {{0, 1, 30.0f, 0}, {1, 2, 20.0f, 1}};
      s.comment = "entry " + std::to_string(i);
      static ::database::DBHeader3Record items;
      // The record is static and shared by the passes, so it is cleared before each entry's item
      // is set.
      std::memset(&items, 0, sizeof items);
      std::snprintf(items.item16[0], sizeof items.item16[0], "H3-%d", i);
      ::database::testing::PutEntry(
          i, {"P-10" + std::to_string(i), "R-" + std::to_string(i), "N" + std::to_string(i), "B", "MK"}, {s}, &items);
    }
    core::ScatterTarget = core::ScatterTargetRecord{};  // left by an earlier view's opener
    ::database::ClearHitTable();
    for (int i = 0; i < 3; ++i) DBHitTable.entry[i] = i, DBHitTable.step[i] = 0, DBHitTable.set_code[i] = 0;
    DBHitTable.count = 3;
  }
  void TearDown() override {
    ::database::CloseHitList();
    DatabaseTest::TearDown();
  }
  // Reads through the global record buffers and leaves them filled, so a caller can unpack the
  // extra-header buffer afterwards. It also resets the set selector to 0. A failed read is
  // reported but does not stop the unpacking.
  static ::database::LoadedRecords Stored(int entry) {
    core::DBSetSelector = 0;
    EXPECT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, entry, 0), 0);
    ::database::LoadedRecords r;
    ::database::UnpackLoadedRecords(r);
    return r;
  }
};

}  // namespace gui::database::testing
