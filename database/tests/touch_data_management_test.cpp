// The touch edition's user data: backup folder names, the backup copy and its drive checks,
// the restore that adds only entries with a new formula, and the deletion of the private set.

#include "database/maintenance/touch_data_management.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/data/program_exit.h"
#include "core/data/records/file_utilities.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

class RecordedExit final : public core::ProgramExit {
 public:
  void Exit(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

TEST(UserDataBackupNames, FolderAndNameCheck) {
  EXPECT_EQ(UserDataBackupFolder("D:\\Save", "ORL", 2024, 3, 5), "D:\\Save\\ORL_20240305_DataBaseP");
  const struct {
    const char* path;
    bool ok;
  } cases[] = {
      {"D:\\Save\\ORL_20240305_DataBaseP", true},  {"ORL_2024XYZW_DataBaseP", true},  // the date is not examined
      {"D:\\Save\\ORL_20240305_databasep", false}, {"D:\\Save\\XRL_20240305_DataBaseP", false},
      {"D:\\Save\\ORL_202403_DataBaseP", false},   {"_DataBaseP", false},
  };
  for (auto c : cases) EXPECT_EQ(IsUserDataBackupName(c.path, "ORL"), c.ok) << c.path;
  EXPECT_EQ(BackupDriveFreeMegabytes("\\\\server\\share"), 0u);
  EXPECT_EQ(BackupDriveFreeMegabytes("K:\\x"), 0u);
}

class TouchDataManagementTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::CurrentLanguage = 0;
    core::ProgramExitService().Install(exit_);
  }
  void TearDown() override {
    core::ProgramExitService().Reset();
    DatabaseTest::TearDown();
  }
  static StepSpec Formula(int id, float amount) {
    StepSpec s;
    s.formula = {{0, id, amount}, {1, 2, 100.0f - amount}};
    return s;
  }
  // The private set's files copied into a backup folder, then the set emptied.
  std::string BackupOfPrivateSet() {
    const std::string backup = "D:\\Save\\ORL_20240305_DataBaseP";
    std::filesystem::create_directories(Host("D:\\Save"));
    EXPECT_EQ(core::CopyFolderTree(core::DataFolder + "\\DataBaseP", backup), 1);
    std::filesystem::remove_all(Host(core::DataFolder + "\\DataBaseP"));
    for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
      Touch(SetFile(file, "DataBaseP"));
    return backup;
  }
  std::shared_ptr<RecordedExit> exit_ = std::make_shared<RecordedExit>();
};

TEST_F(TouchDataManagementTest, BackupCopiesThePrivateFilesAndReplacesTheSameDaysBackup) {
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"P", "1"}, {Formula(1, 40)});
  std::filesystem::create_directories(Host("D:\\Save\\ORL_20240305_DataBaseP"));
  Touch("D:\\Save\\ORL_20240305_DataBaseP\\stale.dat");
  EXPECT_EQ(BackupUserData("D:\\Save", "ORL", 2024, 3, 5), BackupResult::kDone);
  const std::string target = "D:\\Save\\ORL_20240305_DataBaseP";
  EXPECT_FALSE(platform::fs::FileExists(target + "\\stale.dat"));
  for (const char* file : {"DBT.dat", "DBH.dat", "DBCM.dat", "DB000000000.dat"})
    EXPECT_EQ(Bytes(target + "\\" + file), Bytes(SetFile(file, "DataBaseP"))) << file;
  EXPECT_EQ(prompter_->Texts().back(), "user data backup finished. \nTo:" + target);

  EXPECT_EQ(BackupUserData("\\\\server\\share", "ORL", 2024, 3, 5), BackupResult::kDriveNotCorrespond);
  EXPECT_EQ(prompter_->Texts().back(), "Backup Drive is not correspond.");
  EXPECT_EQ(BackupUserData("D:\\Save", "", 2024, 3, 5), BackupResult::kNoCode);
}

TEST_F(TouchDataManagementTest, RestoreAddsOnlyEntriesWithANewFormulaAndEnds) {
  core::DBSetSelector = kPrivateSet;
  StepSpec deleted = Formula(7, 30);
  deleted.status = 9;
  const std::vector<StepSpec> late(10, Formula(1, 40));
  PutEntry(0, {"P", "present"}, {Formula(1, 40)});
  PutEntry(1, {"P", "new"}, {Formula(1, 40), Formula(3, 25)});
  PutEntry(2, {"P", "deleted"}, {deleted});
  PutEntry(3, {"P", "late"}, late);
  const std::string backup = BackupOfPrivateSet();
  {
    // An eleventh step with a new formula, past the ten an entry has: never read.
    const auto fresh = Bytes(backup + "\\DB000000001.dat");
    const std::string extra(fresh.begin() + kDBStepRecordSize, fresh.end());
    ASSERT_TRUE(platform::fs::AppendToFile(backup + "\\DB000000003.dat", extra));
  }
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"P", "mine"}, {Formula(1, 40.004f)});  // equal within 0.01
  BuildSearchIndex(0);

  const RestoreReport report = RestoreUserData(backup, "ORL");
  EXPECT_EQ(report.added, 1);
  EXPECT_EQ(exit_->codes, std::vector<int>{0});
  EXPECT_EQ(prompter_->Texts().back(), "1 data has been added, Tavrin need to be restarted");
  core::DBSetSelector = kPrivateSet;
  ASSERT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 2);
  ASSERT_EQ(AccessDatabaseRecord(kDbCount, 1, 1, 0), 2);  // both steps of the new entry
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 1, 0), 0);
  DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  EXPECT_STREQ(header.headerText2, "new");

  // A folder of another name is refused before anything is read; the program goes on.
  exit_->codes.clear();
  EXPECT_EQ(RestoreUserData("D:\\Save\\ORL_20240305_databasep", "ORL").added, 0);
  EXPECT_TRUE(exit_->codes.empty());
  EXPECT_EQ(prompter_->Texts().back(), "backup folder name should be ORL_20XXXXXX_DataBaseP.");
}

TEST_F(TouchDataManagementTest, RestoreIntoAnEmptySetTakesEveryEntryWithALiveStep) {
  core::DBSetSelector = kPrivateSet;
  StepSpec deleted = Formula(7, 30);
  deleted.status = 9;
  PutEntry(0, {"P", "a"}, {Formula(1, 40)});
  PutEntry(1, {"P", "gone"}, {deleted});
  PutEntry(2, {"P", "a again"}, {Formula(1, 40)});
  const std::string backup = BackupOfPrivateSet();
  std::filesystem::remove(Host(backup + "\\DB000000002.dat"));  // an entry without steps
  BuildSearchIndex(0);
  EXPECT_EQ(RestoreUserData(backup, "ORL").added, 1);
}

// The folder picker hands back a folder outside the drives as its host path, longer than the
// store's own paths may be: the name check reads its last name as it reads a drive path's,
// and the entries come from there.
TEST_F(TouchDataManagementTest, ABackupNamedByItsLongHostPathRestores) {
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"P", "a"}, {Formula(1, 40)});
  PutEntry(1, {"P", "b"}, {Formula(3, 25)});
  const std::filesystem::path host =
      root_ / "a host folder outside the drives" / "further down than the store's own paths" / "ORL_20240305_DataBaseP";
  ASSERT_GT(host.string().size(), kMaxDatabasePath);
  std::filesystem::create_directories(host.parent_path());
  std::filesystem::rename(Host(BackupOfPrivateSet()), host);
  BuildSearchIndex(0);
  EXPECT_EQ(RestoreUserData(host.string(), "ORL").added, 2);
  EXPECT_EQ(prompter_->Texts().back(), "2 data has been added, Tavrin need to be restarted");
}

// A slot-form step comes back as 105 without a metallic or pearl in its base layer and as 104
// with one, whatever code it was stored with; a grouped step keeps its code.
TEST_F(TouchDataManagementTest, RestoredSlotStepsTakeTheirCodeFromTheBaseLayer) {
  core::DBSetSelector = kPrivateSet;
  StepSpec plain_base, effect_base;
  plain_base.coat_code = 104;
  plain_base.formula = {{0, 1, 60.0f, 0}, {1, 2, 40.0f, 1}};  // the metallic in the top
  effect_base.coat_code = 105;
  effect_base.formula = {{2, 3, 30.0f, 0}, {0, 1, 70.0f, 1}};  // a pearl in the base
  PutEntry(0, {"P", "plain"}, {plain_base});
  PutEntry(1, {"P", "effect"}, {effect_base});
  PutEntry(2, {"P", "grouped"}, {Formula(1, 40)});
  const std::string backup = BackupOfPrivateSet();
  BuildSearchIndex(0);
  ASSERT_EQ(RestoreUserData(backup, "ORL").added, 3);
  core::DBSetSelector = kPrivateSet;
  const std::int16_t expected[3] = {105, 104, 0};
  for (int e = 0; e < 3; ++e) {
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, e, 0), 0) << e;
    EXPECT_EQ(LoadedStepCoatCode(), expected[e]) << e;
  }
}

// A header the private set cannot take: the store says so, and the entry leaves no step or
// index record behind and is not counted as added.
TEST_F(TouchDataManagementTest, AnEntryWhoseHeaderCannotBeWrittenLeavesNothingAndIsNotCounted) {
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"P", "a"}, {Formula(1, 40)});
  const std::string backup = BackupOfPrivateSet();
  const auto header = Host(SetFile("DBH.dat", "DataBaseP"));
  std::filesystem::remove(header);
  std::filesystem::create_directory(header);  // a folder: no record can be written into it
  BuildSearchIndex(0);
  EXPECT_EQ(RestoreUserData(backup, "ORL").added, 0);
  const auto texts = prompter_->Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Can not Open DBH File."), texts.end());
  EXPECT_EQ(texts.back(), "0 data has been added, Tavrin need to be restarted");
  core::DBSetSelector = kPrivateSet;
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 0);
  EXPECT_FALSE(platform::fs::FileExists(StepFile(0, "DataBaseP")));
}

TEST_F(TouchDataManagementTest, DeleteAllRecreatesTheEmptySetAndEnds) {
  core::DBSetSelector = kPrivateSet;
  PutEntry(0, {"P", "1"}, {Formula(1, 40)});
  ASSERT_TRUE(platform::fs::FileExists(StepFile(0, "DataBaseP")));
  EXPECT_EQ(InitializeUserData(), 0);
  EXPECT_FALSE(platform::fs::FileExists(StepFile(0, "DataBaseP")));
  EXPECT_FALSE(platform::fs::FileExists(SetFile("DBT2.dat", "DataBaseP")));
  for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat"})
    EXPECT_EQ(platform::fs::FileSize(SetFile(file, "DataBaseP")), 0u) << file;
  EXPECT_EQ(platform::fs::FileSize(SetFile("DBCM.dat", "DataBaseP")), 204800000u);
  EXPECT_EQ(exit_->codes, std::vector<int>{0});
  EXPECT_EQ(prompter_->Texts().back(), "All user data deleted, this application will exit.");
}

TEST_F(TouchDataManagementTest, UpdaterOfTheTouchEdition) {
  PaintTypeTable = {{"RiVodi", "KST"}};
  const std::string updater = core::DataFolder + "\\TL_HRW\\kvrupdate";
  Touch(updater);
  std::filesystem::permissions(Host(updater), std::filesystem::perms::owner_all);
  const auto launch = PrepareUpdater('R', {"id", "pw"}, TouchUpdaterEdition(false));
  ASSERT_TRUE(launch.has_value());
  EXPECT_EQ(launch->program, Host(updater).string());
  EXPECT_EQ(launch->arguments, (std::vector<std::string>{"FQN", "R", "KST", core::DataFolder}));
  EXPECT_EQ(launch->credential_arguments, (std::vector<std::string>{"--store-credentials", "FQN"}));
  EXPECT_EQ(PrepareUpdater('L', {}, TouchUpdaterEdition(true))->arguments[0], "WQB");
  PaintTypeTable.clear();
  // The touch paint line's own code is used where the weighing edition's table has no row.
  EXPECT_EQ(PrepareUpdater('R', {}, TouchUpdaterEdition(false), "ORL")->arguments[2], "ORL");
  EXPECT_FALSE(StartTouchDataUpdate(false, false));
  EXPECT_EQ(prompter_->Captions().back(), "Tavrin");
  EXPECT_EQ(prompter_->Texts().back(), "Update failed. PaintType C:\\Corvane\\RiVodi is not supported");
}

// The updater logs in to its server with its own settings: an update starts it without a
// credential run, and only the upload hands it the page's log-in first.
TEST_F(TouchDataManagementTest, OnlyTheUploadHandsTheUpdaterALogIn) {
  const std::filesystem::path folder = Host(core::DataFolder + "\\TL_HRW");
  std::filesystem::create_directories(folder);
  const std::filesystem::path stub = folder / "kvrupdate";
  // A credential run appends its arguments to stored.txt; an update run writes its arguments
  // into a file named after its mode, complete once it appears.
  std::ofstream(stub) << "#!/bin/sh\n"
                      << "d=$(dirname \"$0\")\n"
                      << "if [ \"$1\" = --store-credentials ]; then\n"
                      << "  printf '%s\\n' \"$*\" >> \"$d/stored.txt\"; cat > /dev/null; exit 0\n"
                      << "fi\n"
                      << "printf '%s\\n' \"$*\" > \"$d/$2.tmp\"; mv \"$d/$2.tmp\" \"$d/$2.txt\"\n";
  std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
  const auto await_run = [&](const char* mode) {
    const std::filesystem::path file = folder / (std::string(mode) + ".txt");
    for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string folder_item = core::DataFolder + "\n";

  ASSERT_TRUE(StartTouchDataUpdate(false, false, "KST"));
  EXPECT_EQ(await_run("R"), "FQN R KST " + folder_item);
  ASSERT_TRUE(StartTouchDataUpdate(true, true, "PLV"));
  EXPECT_EQ(await_run("L"), "WQB L PLV " + folder_item);
  EXPECT_FALSE(std::filesystem::exists(folder / "stored.txt"));

  ASSERT_TRUE(StartTouchUserDataUpload(false, "KST"));
  EXPECT_EQ(await_run("U"), "FQN U KST " + folder_item);
  std::ifstream stored(folder / "stored.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), "--store-credentials FQN\n");
}

}  // namespace
}  // namespace database::testing
