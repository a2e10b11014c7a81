/*
 * Gives each test its own goniometer: shared state reset to known values, two data files on a
 * temporary drive root, and a simulated board. SetUp writes both files and loads them back through
 * the production readers, so a test starts from state that came in by the normal route. A test
 * then fills geometry rows with Rudu and calls Run, which rebuilds the angle tables, starts the
 * worker and waits for it. The core globals outlive a test, so one that a test changes has to be
 * reset in SetUp.
 */
#pragma once
// A goniometer on the simulator: settings, a neutral machine-parameter file and CLB file
// in a data folder under the test's drive root, and the simulator bound to the GP-IB layer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/gonio_state.h"
#include "core/data/state/gonio_table_sets.h"
#include "core/data/state/measure_sides.h"
#include "instruments/gonio/gonio_angle_tables.h"
#include "instruments/gonio/gonio_files.h"
#include "instruments/gonio/gonio_sequence.h"
#include "instruments/gonio/gpib_layer.h"
#include "instruments/sim/goniometer_sim.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace instruments::gonio_testing {

inline std::vector<char> HostBytes(const std::string& path) {
  std::ifstream in(platform::fs::HostPath(path), std::ios::binary);
  // The stream-buffer iterator keeps whitespace bytes, and a file that cannot be opened gives an
  // empty vector.
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteHostBytes(const std::string& path, const std::vector<char>& bytes) {
  const auto host = platform::fs::HostPath(path);
  std::filesystem::create_directories(host.parent_path());
  // Opening truncates, so the file ends up exactly as long as `bytes`. The temporary stream closes
  // at the end of the statement, so the next reader sees everything.
  std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A machine-parameter record that changes no reading: unity corrections, nominal tilts.
inline void NeutralMachineParams() {
  auto& p = core::RuduMachineParams;
  // Fields not set below stay zero, and SetUp writes them to the file that way.
  std::memset(&p, 0, sizeof p);
  // Runs from -70 at i = 0 through 0 at i = 7 to 70 at i = 14.
  for (int i = 0; i < 15; ++i) p.TiltCompensation[i] = static_cast<float>(10 * i - 70);
  const double nd[4] = {0.333333, 0.1, 0.033333, 0.01};
  for (int i = 0; i < 4; ++i) p.SampleNdFactor[i] = p.ReferenceNdFactor[i] = nd[i];
  p.G1Factor = 0.01;
  // The reference keeps the array type, so sizeof covers the whole table whatever its dimensions.
  // Passed by value it would decay to a pointer. Fits only tables made up of doubles.
  auto ones = [](auto& table) {
    double* v = reinterpret_cast<double*>(&table);
    std::fill(v, v + sizeof table / sizeof(double), 1.0);
  };
  ones(p.McCorrection);
  ones(p.PtbCorrection);
  ones(p.PtbTransferFactors);
}

class GonioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A drive root of the test's own, so that the data folder never touches the user's.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's full name keep tests in parallel processes out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("orbanth_gonio_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::fs::SetDriveRoot(root_);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::DataFolder = "C:\\GonioData";
    core::DataPathTable.CalibPath = core::DataFolder + "\\Calibration\\Calib.dat";
    core::GonioMachineState = core::GonioMachineStateRecord{};
    // A window a test painted after closing it leaves the drawing flag set for the next test.
    core::GonioGraphSettings = core::GonioGraphSettingsRecord{};
    core::MeasureKind = core::kMeasureTransmissionAir;
    core::CalibrationKind = core::kCalibrationNormal;
    core::CurrentSide = 0;
    core::SequenceProgress = 0;
    core::MeasureRunState = 0;
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    std::memset(core::SideFilterCode, 0, sizeof core::SideFilterCode);
    std::memset(core::SideFilled, 0, sizeof core::SideFilled);
    std::memset(core::SideOverRange, 0, sizeof core::SideOverRange);
    std::memset(core::SideRowTime, 0, sizeof core::SideRowTime);
    std::memset(core::SideDate, 0, sizeof core::SideDate);
    std::memset(core::SideColourValues, 0, sizeof core::SideColourValues);
    std::memset(core::SideReceiveReading, 0, sizeof core::SideReceiveReading);
    std::memset(core::SideIlluminantReading, 0, sizeof core::SideIlluminantReading);
    std::memset(core::GeometryErrorFlags, 0, sizeof core::GeometryErrorFlags);
    // Set before the files are read: the record is zero where the third offset is stored, so that
    // one is 0 after SetUp, not 25.
    core::AxisHomeOffsets[0] = 31, core::AxisHomeOffsets[1] = 1, core::AxisHomeOffsets[2] = 25;
    core::CsvAutoSave = 0;
    core::CsvSavePath[0] = 0;
    NeutralMachineParams();
    // Takes the record's bytes straight from memory, so its layout there must match the file's.
    WriteHostBytes(
        gonio::MachineParamPath(),
        std::vector<char>(reinterpret_cast<const char*>(&core::RuduMachineParams),
                          reinterpret_cast<const char*>(&core::RuduMachineParams) + core::kMachineParamFileSize));
    std::vector<char> clb(core::kClbFileSize);
    double ones[40][35];
    std::fill(&ones[0][0], &ones[0][0] + 40 * 35, 1.0);
    // The array holds 40 * 35 * 8 = 11200 bytes, so kClbFileSize must not exceed that.
    std::memcpy(clb.data(), ones, clb.size());
    WriteHostBytes(core::DataPathTable.CalibPath, clb);
    // A failed load ends SetUp here; the test body is skipped, but TearDown still runs.
    ASSERT_EQ(gonio::RUDU_Read_Write_MachineParam(0), 0);
    ASSERT_EQ(gonio::ReadWriteClbFile(0), 0);
    sim_ = std::make_shared<sim::GoniometerSim>();
    gonio::InstallGpibBoard(sim_);
  }
  void TearDown() override {
    // The worker may still be using the board, so it has to end before the board is removed.
    gonio::JoinGonioRun();
    gonio::InstallGpibBoard(nullptr);
    platform::prompt::InstallPrompter(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Rows in RUDU coordinates: illuminant arm, receiver arm, tilt, rotation.
  static void Rudu(int row, float illuminant, float receiver, float tilt = 0, float rotation = 0) {
    // Setting 1 makes the rows count as arm and stage settings instead of polar angles, so the
    // theta and phi fields below carry other quantities than their names say.
    core::SettingsBlock.GeometryCoordinateSetting = 1;
    auto& w = core::SettingsBlock.WorkingGeometry;
    w.IncidenceTheta[row] = illuminant;
    w.IncidencePhi[row] = receiver;
    w.DetectionTheta[row] = tilt;
    w.DetectionPhi[row] = rotation;
  }

  // Runs a measurement (or simulation) to its end on its worker.
  void Run(bool simulate = false) {
    gonio::RebuildAngleTables();
    ASSERT_EQ(gonio::StartGonioRun(simulate), gonio::GonioRunRefusal::kNone);
    gonio::JoinGonioRun();
    // Reaching the end is not success: a run whose goniometer stops answering passes this check
    // too, so tests look at the stored data or LastGonioRunError.
    ASSERT_EQ(core::SequenceProgress.load(), core::kSequenceEnded);
  }

  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
  std::shared_ptr<sim::GoniometerSim> sim_;
};

}  // namespace instruments::gonio_testing
