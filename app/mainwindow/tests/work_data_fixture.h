#pragma once
// The main windows' operations' tests: a private data folder with empty work files and the
// database sets.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "calc/calc_worker.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/tests/db_entries.h"
#include "database/store/tests/db_test_support.h"
#include "platform/testkit/driver.h"

namespace app::testing {

// A private data folder with empty work files, the three database sets and a five-geometry
// instrument; the colorant tables that the tests name are put back afterwards.
class WorkDataTest : public database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    std::memcpy(saved_names_, core::ColorantName, sizeof saved_names_);
    std::memcpy(saved_roles_, core::FfLayerRole, sizeof saved_roles_);
    std::memcpy(saved_counts_, core::ColorantCount, sizeof saved_counts_);
    DatabaseTest::SetUp();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    for (const char* f : {"TD", "OD", "HD"})
      std::filesystem::create_directories(Host(core::DataFolder + "\\ImageData\\WorkData\\" + f));
    std::filesystem::create_directories(Host("C:\\Corvane\\Communication\\Input"));
    std::filesystem::create_directories(Host("C:\\Corvane\\Communication\\Output"));
    core::ClearCalcProgress();
    core::WorkProgressKind = core::CalcLaunched = core::MultiSequenceMode = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::BaseDataReady.store(1);
    core::MeasureConditions.Started = 1;  // the fake window's data model is loaded
  }
  void TearDown() override {
    calc::StopCalcWorker();
    calc::WaitCalcWorker();
    core::ClearCalcProgress();
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    DatabaseTest::TearDown();
    std::memcpy(core::ColorantName, saved_names_, sizeof saved_names_);
    std::memcpy(core::FfLayerRole, saved_roles_, sizeof saved_roles_);
    std::memcpy(core::ColorantCount, saved_counts_, sizeof saved_counts_);
  }

  static void Name(int category, int id, const char* name) {
    std::memset(core::ColorantName[category][id], 0, 64);
    std::strncpy(core::ColorantName[category][id], name, 63);
  }

  // Stands in for the dialogs the operations open.
  platform::testkit::ModalAnswers answers_;

 private:
  decltype(core::ColorantName) saved_names_;
  decltype(core::FfLayerRole) saved_roles_;
  decltype(core::ColorantCount) saved_counts_;
};

}  // namespace app::testing
