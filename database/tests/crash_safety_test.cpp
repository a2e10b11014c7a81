// Kills in the middle of a registration with its index rebuild, and of a step's deletion and
// restoration: the set's files hold the old or the new bytes of every record, every entry
// that DBT.dat counts loads, and the rebuilt index agrees with the files.

#include <cstring>
#include <string>

#include "core/data/records/cabinet_packing.h"
#include "database/maintenance/database_record_checks.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_test_support.h"
#include "platform/fs/tests/crash_harness.h"

namespace database::testing {
namespace {

namespace ch = platform::fs::crash_harness;

class CrashSafetyTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // A set of three entries, two measured trials each.
    for (int e = 0; e < 3; ++e) {
      MakeWork(0, Sample(0.20 + 0.05 * e, 0.50, 12.0));
      MakeTrial(0, Sample(0.21 + 0.05 * e, 0.50, 12.0), 2);
      MakeTrial(1, Sample(0.20 + 0.05 * e, 0.52, 12.2), 3);
      const std::string code = "ENTRY " + std::to_string(e);
      Texts("2CM/P", "VOR-1", code.c_str(), "BASE", "MAKER");
      ASSERT_EQ(ManageDatabaseEntry(1, 0, 0), 0);
    }
    ASSERT_TRUE(Shown().empty());
  }

  static std::size_t RecordSize(const std::string& name) {
    if (name == "DBT.dat") return kDBIndexRecordSize;
    if (name == "DBH.dat") return kDBHeaderRecordSize;
    if (name == "DBH3.dat") return kDBHeader3RecordSize;
    if (name == "DBCM.dat") return kDBCommentRecordSize;
    if (name.size() == 15 && name.rfind("DB", 0) == 0) return kDBStepRecordSize;  // DB000000003.dat
    return 0;
  }

  // The program's view of the set: every counted entry loads, and the index built from the
  // files lists each counted entry's steps and only those.
  bool SetServes(int min_entries, int max_entries) {
    // Loading an entry fills a work and the steps; the next kill point registers them.
    const core::WorkRecord work = core::WorkTable[0], slot = core::WorkTable[5];
    const std::vector<core::HistoryRecord> steps(std::begin(core::HistoryTable), std::end(core::HistoryTable));
    const bool serves = Serves(min_entries, max_entries);
    core::WorkTable[0] = work;
    core::WorkTable[5] = slot;
    std::copy(steps.begin(), steps.end(), core::HistoryTable);
    return serves;
  }
  bool Serves(int min_entries, int max_entries) {
    const int entries = AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0);
    if (entries < min_entries || entries > max_entries) return false;
    for (int e = 0; e < entries; ++e)
      if (ManageDatabaseEntry(0, e, 5) != 0) return false;
    if (BuildSearchIndex(1) != 0) return false;
    for (int r = 0; r < DBSearchIndex.general.count; ++r)
      if (DBSearchIndex.general.rows[r].entry >= entries) return false;
    return DBSearchIndex.general.count >= 2 * entries && Shown().empty();
  }

  ch::Run SetRun(const char* name) {
    ch::Run run;
    run.name = name;
    run.folder = Host(SetFile(""));
    run.record_size = [](const std::string& rel) { return RecordSize(rel); };
    run.read_in_parent = true;
    run.kill_points = 100;
    return run;
  }
};

TEST_F(CrashSafetyTest, ARegistrationWithItsIndexRebuildLeavesASetThatServes) {
  MakeWork(0, Sample(0.40, 0.30, 20.0));
  MakeTrial(0, Sample(0.41, 0.30, 20.0), 4);
  MakeTrial(1, Sample(0.40, 0.31, 20.2), 5);
  MakeTrial(2, Sample(0.40, 0.30, 19.8), 6);
  Texts("2CM/P", "VOR-9", "NEW ENTRY", "BASE", "MAKER");
  ch::Run run = SetRun("registration and index rebuild (4th entry)");
  run.operation = [] {
    const bool ok = ManageDatabaseEntry(1, 0, 0) == 0;
    return ManageDatabaseEntry(4, 1, 0) == 0 && ok;
  };
  run.read_back = [this] { return SetServes(3, 4); };
  run.kill_points = 200;
  const ch::Table t = ch::RunKillPoints(run);
  EXPECT_GE(t.kill_points, 200);
  EXPECT_EQ(t.corrupt, 0);
  EXPECT_GT(t.torn_detected, 0);
  EXPECT_GT(t.new_state, 0);
}

TEST_F(CrashSafetyTest, DeletingAndRestoringAStepLeavesASetThatServes) {
  ch::Run deletion = SetRun("delete a step");
  deletion.operation = [] { return ManageDatabaseEntry(3, 1, 1) == 0 && ManageDatabaseEntry(4, 1, 0) == 0; };
  deletion.read_back = [this] { return SetServes(3, 3); };
  const ch::Table d = ch::RunKillPoints(deletion);
  EXPECT_EQ(d.corrupt, 0);
  EXPECT_GT(d.old_state, 0);
  EXPECT_GT(d.new_state, 0);

  ASSERT_EQ(ManageDatabaseEntry(3, 1, 1), 0);
  ch::Run restoration = SetRun("restore a deleted step");
  restoration.operation = deletion.operation;  // the same switch, back
  restoration.read_back = deletion.read_back;
  const ch::Table r = ch::RunKillPoints(restoration);
  EXPECT_EQ(r.corrupt, 0);
  EXPECT_GT(r.new_state, 0);
}

TEST_F(CrashSafetyTest, AMergePackRetagsTheSetAndLeavesAWholeCabinetOrNone) {
  // The merged set's tags were computed for the other observer: the re-tag rewrites them.
  core::SettingsBlock.ObserverSetting = core::kObserver2;
  const std::string cabinet = core::DataFolder + "\\DBU_20250101.cab";
  ch::Run run = SetRun("merge pack (re-tag the set, pack a cabinet)");
  run.folder = Host(core::DataFolder);
  run.operation = [cabinet] {
    return RecalculateDatabaseTags(0) == 1 && core::CompressToCab(SetFile(""), cabinet) == 1;
  };
  run.read_back = [this, cabinet] {
    core::DBSetSelector = 0;
    const bool whole = !platform::fs::FileExists(cabinet) || core::IsCabinetFile(cabinet, nullptr) == 1;
    return whole && SetServes(3, 3);
  };
  // The cabinet's bytes depend on the time it was made: the readers check it.
  run.checked_by_readers = [](const std::string& rel) { return rel == "DBU_20250101.cab"; };
  run.record_size = [](const std::string& rel) {
    const auto cut = rel.find_last_of('/');
    return RecordSize(cut == std::string::npos ? rel : rel.substr(cut + 1));
  };
  const ch::Table t = ch::RunKillPoints(run);
  EXPECT_GE(t.kill_points, 100);
  EXPECT_EQ(t.corrupt, 0);
  EXPECT_EQ(t.unreadable, 0);
  EXPECT_GT(t.torn_detected, 0);
  EXPECT_GT(t.between, 0);
}

}  // namespace
}  // namespace database::testing
