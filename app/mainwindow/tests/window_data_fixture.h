#pragma once
// The main windows' test fixture: a private drive root with a data folder of empty work files
// and both settings copies, and the start-up loads with the colorant loads left out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/mainwindow/work_context.h"
#include "calc/calc_worker.h"
#include "calc/startup_loader.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace app::window_testing {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace prompt = platform::prompt;
using platform::text::CopyToField;
using platform::text::FromField;

inline constexpr const char* kFolder = "C:\\Std\\Data";

inline void Sized(const std::string& path, std::size_t record_size, std::uint64_t records) {
  std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
  platform::fs::RecordFile f;
  ASSERT_TRUE(f.Open(path, record_size, platform::fs::RecordFile::Access::ReadWriteCreate));
  ASSERT_TRUE(f.SetLength(records));
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
  std::ofstream(platform::fs::HostPath(path), std::ios::binary) << text;
}

// An instrument of `geometries` matching geometries over 400..700 nm.
inline void SetGeometries(int geometries) {
  core::SettingsRecord& s = core::SettingsBlock;
  std::fill(std::begin(s.GeometryKinds), std::end(s.GeometryKinds), 0);
  for (int g = 0; g < geometries; ++g) {
    s.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    s.WorkingGeometry.DetectionTheta[g] = static_cast<float>(30 - 15 * g);
    s.GeometryKinds[g] =
        1 + core::kGeometryFlagMatching + core::kGeometryFlagReflectanceGraph + core::kGeometryFlagLabGraph;
  }
  for (std::int32_t(*range)[3] : {&s.WavelengthRange, &s.DataWavelengthRange})
    (*range)[0] = 400, (*range)[1] = 700, (*range)[2] = 10;
}

class MainWindowTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentInstrumentModel = 0;  // what measures and which texture panels show follow it
    core::CurrentWork = 0;             // the windows open on the first work, whatever a test before chose
    core::CurrentLanguage = 0;         // English texts, whatever language a test before chose
    core::CurrentWeightDecimals = 0;   // one decimal, whatever settings a test before loaded
    core::SettingsBlock.WeightDecimalsSetting = 0;
    CopyToField(kFolder, core::SettingsBlock.DataFolderSetting);
    SetGeometries(5);
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = 1;
    core::DataFolder = kFolder;
    core::PrimaryDataFolder = kFolder;
    core::BuildDataPaths();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    Sized(core::DataFolder + "\\Master\\Illuminant.dat", 720, 100);
    Sized("C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat", core::kSettingsBlockSize, 1);
    Sized(core::DataFolder + "\\WorkData\\OCdata.dat", core::kSettingsBlockSize, 1);
    WriteSettings();
    core::ClearTargetData(0);
    core::ClearHistoryData(0);
    core::ClearOutputData(0);
  }
  void TearDown() override {
    calc::StopCalcWorker();
    calc::WaitCalcWorker();
    core::ClearTargetData(0);
    core::ClearHistoryData(0);
    core::ClearOutputData(0);
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::CurrentInstrumentModel = 0;
    core::DeltaEVariant = 0;
    // The settings the window and the demo folder read stay with this test.
    core::SettingsBlock = core::SettingsRecord{};
    DriveRootTest::TearDown();
  }

  // Both settings copies from the block as it stands.
  static void WriteSettings() {
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  }
  // No step of work 0 in its files or in memory.
  static void ClearStoredHistory() {
    core::ClearHistoryData(0);
    for (int step = 0; step < core::kHistorySteps; ++step)
      ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryWrite), 0);
  }
  // Step `step` of work 0 stored with that kind and a measured first value.
  static void StoreStep(int step, int kind, int source = -1) {
    core::HistoryRecord& h = core::HistoryTable[step];
    h.TrialKind = kind;
    h.TrialSpectra[0][0] = 0.25;
    StepSourceCandidate(h) = source;
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryWrite), 0);
  }

  // The system's start-up loads, counted in loads_: only the work files are read for real; the
  // colorant set, its constants and the database indexes are shared with the other tests of
  // this program.
  calc::StartupLoads StartupLoads() {
    calc::StartupLoads loads = calc::SystemStartupLoads();
    const auto recorded = [this](std::function<bool(std::stop_token)> inner) {
      return [this, inner](std::stop_token stop) {
        ++loads_;
        return inner ? inner(stop) : true;
      };
    };
    loads.work_data = recorded(loads.work_data);
    loads.primary_data = recorded(nullptr);
    loads.optical_constants = recorded(nullptr);
    loads.gamut = recorded(nullptr);
    loads.database_index = recorded(nullptr);
    return loads;
  }

  testkit::Prompts prompts_;
  // Stands in for the dialogs the window opens.
  testkit::ModalAnswers answers_;
  int loads_ = 0;
};

}  // namespace app::window_testing
