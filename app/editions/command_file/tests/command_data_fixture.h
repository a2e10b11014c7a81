/*
 * Builds a throwaway data folder and a known global program state for command tests, then drives a
 * real window's protocol with command text and hands back its status file. SetUp saves shared
 * globals first, then sets paths, files, colorant tables and current work, and creates the window
 * last, so that it starts on finished data. Run needs that started window, because the command
 * folder it writes to is made by the protocol's start. TearDown destroys the window before it
 * restores the saved globals. The free helpers at the end build command text: row lists are joined
 * by Concat and turned into file content by Lines.
 */
#pragma once
// A small data folder for the command-file window's commands: empty work files, empty
// database sets, D65/10 degree colorimetry and a named colorant set of every category. The
// window is not shown: command files are dropped into the command folder and the window's
// protocol polls and runs them. The colorant names and database indexes that other tests
// of this program share are put back afterwards.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/editions/command_file/command_window.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace app::testing {

// Colorants of the fixture: category, id, name; flop-control 5 and 6 are additives.
inline constexpr const char* kRed = "AB-RED01 iron oxide red";
inline constexpr const char* kBlue = "AB-BLU02 phthalo blue";
inline constexpr const char* kAlu = "EM-ALU01 aluminium fine";
inline constexpr const char* kMica = "EP-MIC01 white mica";
inline constexpr const char* kFlop = "FF-FLP01 flop control";
inline constexpr const char* kAux = "FF-AUX05 auxiliary";
inline constexpr const char* kClear = "FF-CLR06 clear binder";

class CommandDataTest : public gui::testing::DriveRootTest {
 protected:
  // The snapshot is complete before the first ASSERT that can leave this method. TearDown runs
  // even after a failed SetUp and copies the snapshot back, so a new global to restore must be
  // saved up here too.
  void SetUp() override {
    DriveRootTest::SetUp();
    saved_ = std::make_unique<Saved>();
    // The byte count comes from the snapshot's array, so the arrays in Saved must keep the same
    // dimensions as the tables they mirror.
    std::memcpy(saved_->names, core::ColorantName, sizeof saved_->names);
    std::memcpy(saved_->roles, core::FfLayerRole, sizeof saved_->roles);
    saved_->index = std::make_unique<database::DBSearchIndexRecord>(database::DBSearchIndex);
    saved_->selector = core::DBSetSelector;
    saved_->view_set = core::DBViewSet;
    saved_->measure = core::MeasureConditions;
    saved_->instrument = core::CurrentInstrumentModel;

    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = 1;          // 10 degrees
    core::SettingsBlock.TestIlluminant1Setting = -1;
    core::SettingsBlock.TestIlluminant2Setting = -1;
    // The record is reset as a whole first, so nothing an earlier test set remains beside the two
    // counts. Six matches the geometries a command sample is expanded to.
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 6;
    core::MeasureConditions.MeasuredGeometryCount = 6;
    core::PaintLine = core::kDeliveredPaintLine;
    core::CommandState = core::kCommandIdle;
    core::CommandNumber = 0;

    core::DataFolder = "C:\\Corvane\\Line4";
    // Path building and work file creation take no arguments and work from global state, so both
    // folder names must be set before them.
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    Zeros(core::DataFolder + "\\WorkData\\OCdata.dat", core::kSettingsBlockSize, 1);
    // Three sets of six files give 18 empty files, which agree with the zero index counts set
    // below.
    for (const char* set : {"DataBase", "DataBaseP", "DataBaseU"})
      for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
        Touch(core::DataFolder + "\\" + set + "\\" + file);
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\ImageData\\DataBase"));
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\ImageData\\DataBaseP"));
    database::DBSearchIndex.general.count = database::DBSearchIndex.private_set.count = 0;
    database::DBSearchIndex.user.count = database::DBSearchIndex.current.count = 0;
    std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
    core::DBSetSelector = 0;
    core::DBViewSet = 0;

    // Names are cleared first so that a lookup can only find colorants named below; an empty name
    // matches nothing.
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::memset(core::FfLayerRole, 0, sizeof core::FfLayerRole);
    Name(core::kAbsorption, 0, kRed);
    Name(core::kAbsorption, 1, kBlue);
    // Command files find a colorant by the first 8 characters of its name, so the number must fall
    // within them: id 2 becomes "AB-ABS02", unique in its category.
    for (int id = 2; id < 8; ++id) Name(core::kAbsorption, id, "AB-ABS0" + std::to_string(id) + " absorption");
    Name(core::kMetallic, 0, kAlu);
    for (int id = 1; id < 5; ++id) Name(core::kMetallic, id, "EM-ALU0" + std::to_string(id + 1) + " aluminium");
    Name(core::kPearl, 0, kMica);
    Name(core::kFlopControl, 0, kFlop);
    for (int id = 1; id < 5; ++id) Name(core::kFlopControl, id, "FF-FLP0" + std::to_string(id + 1) + " flop");
    // Only roles 3 and 5 make a flop-control colorant an additive. Id 0 gets role 1 and ids 1 to 4
    // keep the cleared 0, so none of these five counts as one.
    core::FfLayerRole[0] = 1;
    Name(core::kFlopControl, 5, kAux);
    core::FfLayerRole[5] = 5;
    Name(core::kFlopControl, 6, kClear);
    core::FfLayerRole[6] = 3;
    // Adding 10 keeps the number at two digits, so the distinguishing part still ends at character
    // 8: ids 7 to 17 become "FF-AUX17" to "FF-AUX27", clear of "FF-AUX05" above.
    for (int id = 7; id < 18; ++id) {
      Name(core::kFlopControl, id, "FF-AUX" + std::to_string(id + 10) + " additive");
      core::FfLayerRole[id] = 5;
    }

    core::ClearTargetData(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentWork = 0;
    // -1 stands for no current step, since 0 is a valid step.
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;

    COrbanthDlgTMB::Hooks hooks;
    // With both times at zero a read command may run on the very next timer call. With a step
    // time, the second OnTimer in Run would come too soon and execute nothing.
    hooks.status_pause_ms = 0;
    hooks.step_ms = 0;
    window_ = std::make_unique<COrbanthDlgTMB>(platform::ui::Window{}, hooks);
    ASSERT_TRUE(window_->protocol().Start());  // the folders, as the window makes them at start
  }

  void TearDown() override {
    // The window goes first, while the prompter and the tables it was started with are still in
    // place.
    window_.reset();
    platform::prompt::InstallPrompter(nullptr);
    core::ClearTargetData(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    std::memcpy(core::ColorantName, saved_->names, sizeof saved_->names);
    std::memcpy(core::FfLayerRole, saved_->roles, sizeof saved_->roles);
    database::DBSearchIndex = *saved_->index;
    core::DBSetSelector = saved_->selector;
    core::DBViewSet = saved_->view_set;
    core::MeasureConditions = saved_->measure;
    core::CurrentInstrumentModel = saved_->instrument;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::CommandNumber = 0;
    DriveRootTest::TearDown();
  }

  // Creates missing parent folders and sets the length in records, not bytes. A failed ASSERT
  // leaves only this helper; the caller goes on with the test marked as failed.
  static void Zeros(const std::string& path, std::size_t record_size, std::uint64_t records) {
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    platform::fs::RecordFile f;
    ASSERT_TRUE(f.Open(path, record_size, platform::fs::RecordFile::Access::ReadWriteCreate));
    ASSERT_TRUE(f.SetLength(records));
  }
  static void Touch(const std::string& path) {
    std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, std::string_view()));
  }
  static void Name(int category, int id, const std::string& name) {
    // Clearing the 64 bytes and copying at most 63 keeps a terminating NUL and leaves no tail of a
    // longer earlier name. A 23-character name is followed by 41 zero bytes.
    std::memset(core::ColorantName[category][id], 0, 64);
    std::memcpy(core::ColorantName[category][id], name.data(), std::min<std::size_t>(name.size(), 63));
  }
  static std::string Read(const std::string& path) {
    const auto bytes = platform::fs::ReadWholeFile(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }

  // The bytes of one work's records in its target and history files (and the files'
  // sizes): what a refused command must leave alone.
  static std::vector<std::string> WorkFiles(int work = 6) {
    // Call this before and after a command and compare the two vectors. The order of the table is
    // the order of the result, so a differing index names the file.
    const core::DataPathTableRecord& t = core::DataPathTable;
    const struct {
      const std::string* path;
      std::size_t record_size;
      int records_a_work;
    } files[] = {{&t.TDdataPath, core::kTargetRecordSize, 1},
                 {&t.TDCdataPath, core::kTargetComplexRecordSize, 1},
                 {&t.TDdataImagePath, core::kImageDataRecordSize, 1},
                 {&t.HSTdataPath, core::kHistoryRecordSize, core::kHistorySteps},
                 {&t.HSTSdataPath, core::kHistorySideRecordSize, core::kHistorySteps},
                 {&t.HSTdataImagePath, core::kImageDataRecordSize, core::kHistorySteps}};
    std::vector<std::string> bytes;
    for (const auto& f : files) {
      const std::filesystem::path host = platform::fs::HostPath(*f.path);
      std::ifstream in(host, std::ios::binary);
      // Prefilled with NULs, so a file that ends before this work's records still yields a string
      // of full length.
      std::string record(f.record_size * static_cast<std::size_t>(f.records_a_work), '\0');
      // Work is 0-based: for work 6 a file with one record a work is read from its seventh record,
      // a history file after 6 * kHistorySteps records.
      in.seekg(static_cast<std::streamoff>(f.record_size * static_cast<std::size_t>(work * f.records_a_work)));
      in.read(record.data(), static_cast<std::streamsize>(record.size()));
      // The size in front reveals a file that grew or shrank outside this work's records.
      // file_size throws if the file does not exist.
      bytes.push_back(std::to_string(std::filesystem::file_size(host)) + ":" + record);
    }
    return bytes;
  }

  // Runs one command file COM<number>.txt through the window's protocol (a poll and an
  // execution) and returns the status file.
  std::string Run(int number, const std::string& content) {
    char name[32];
    // Padded to three digits, as 7 gives COM007.txt; the protocol takes the number from the three
    // characters after "COM".
    std::snprintf(name, sizeof name, "COM%03d.txt", number);
    EXPECT_TRUE(platform::fs::WriteFileAtomically(commandfile::CommandFolder() + name, content));
    window_->protocol().OnTimer();
    window_->protocol().OnTimer();
    return Read(commandfile::StatusFilePath(number));
  }

  // Work w (0-based) with this coat type and, in step `step`, a stored trial.
  static void StoreWork(int work, int coat_type) {
    core::ClearWorkSlot(work);
    core::WorkTable[work].CoatType = coat_type;
    ASSERT_EQ(core::AccessTargetData(work, core::kTargetWrite), 0);
  }

  // Exact content of the status file, without a final line end. An unrecognised command ends at a
  // plain "5:ERROR" with no idle line, so it equals neither constant.
  static constexpr const char* kCompleted = "1:IDLE\r\n(3:COMPLETED)";
  static constexpr const char* kError = "1:IDLE\r\n(5:ERROR)";

  struct Saved {
    char names[core::kColorantCategories][core::kColorantSlots][64];
    std::int16_t roles[core::kColorantSlots];
    std::unique_ptr<database::DBSearchIndexRecord> index;
    std::int16_t selector = 0, view_set = 0;
    core::MeasureConditionsRecord measure;
    std::int32_t instrument = 0;
  };
  std::unique_ptr<Saved> saved_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
  std::unique_ptr<COrbanthDlgTMB> window_;
};

// Rows of a command file joined with CR LF.
inline std::string Lines(const std::vector<std::string>& rows) {
  std::string text;
  // The last row gets its CR LF too. An empty string becomes a blank row, which ends a list of
  // formula rows.
  for (const std::string& r : rows) text += r + "\r\n";
  return text;
}

// 31 reflectance rows: the first angle's percentage rises over the bands, the other two
// follow at fixed ratios.
inline std::vector<std::string> ReflectanceRows(double first = 40.0) {
  std::vector<std::string> rows;
  for (int b = 0; b < 31; ++b) {
    // From the default 40, band 0 gives 40.00, 32.00, 24.00 and band 30 gives 55.00, 44.00, 33.00.
    // The rise totals 15, so a start above 85 passes 100 percent.
    const double r1 = first + b * 0.5;
    char row[96];
    std::snprintf(row, sizeof row, "%.2f\t%.2f\t%.2f", r1, r1 * 0.8, r1 * 0.6);
    rows.push_back(row);
  }
  return rows;
}

// Keeps the order of the parts, which matters because commands address their rows by position: the
// command name must come first.
inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace app::testing
