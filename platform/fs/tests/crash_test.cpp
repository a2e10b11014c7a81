/*
 * Kills a child process at a chosen write of a file operation, then opens the files again and
 * checks what recovery made of them. The fixture maps drive C: into a temporary folder, and the
 * crash harness runs the operation, counts its writes and lists the journals left behind. The next
 * open of a record file settles its journal, so the kill tests seed, kill, reopen and compare in
 * that order. The last test needs no kill: it follows how long journals live inside and outside a
 * DurableOperation.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/fs/tests/crash_harness.h"

namespace platform::fs {
namespace {
namespace stdfs = std::filesystem;
namespace ch = crash_harness;

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = stdfs::temp_directory_path() / ("orbanth_crash_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(root_);
    stdfs::create_directories(root_ / "C" / "D");
    SetDriveRoot(root_);
  }
  void TearDown() override {
    SetRecoveryReporter(nullptr);
    SetDriveRoot({});
    std::error_code ec;
    stdfs::remove_all(root_, ec);
  }
  // Byte i is fill + i, modulo 256: Record(100, 1) holds 1 to 100. Two different fills below 256
  // differ at every position, so a record mixed from old and new bytes equals neither.
  static std::vector<std::uint8_t> Record(std::size_t size, int fill) {
    std::vector<std::uint8_t> r(size);
    std::iota(r.begin(), r.end(), static_cast<std::uint8_t>(fill));
    return r;
  }
  stdfs::path root_;
};

constexpr std::size_t kSize = 100;

// Overwrites, appends and cuts in two record files and replaces a whole file: every kind of
// write the stores make.
bool MixedOperation() {
  // Declared before the files, so it is destroyed after both have closed; their journals last to
  // the end of the whole operation.
  DurableOperation op;
  RecordFile a, b;
  if (!a.Open("C:\\D\\a.dat", kSize, RecordFile::Access::ReadWrite)) return false;
  if (!b.Open("C:\\D\\b.dat", kSize, RecordFile::Access::ReadWriteCreate)) return false;
  // a.dat starts with records 0 to 5, so this cuts record 5 and the loop then overwrites three of
  // the five that stay.
  if (!a.SetLength(5)) return false;
  for (int n : {1, 3, 4}) {
    std::vector<std::uint8_t> r(kSize, static_cast<std::uint8_t>(0x40 + n));
    if (!a.Write(static_cast<std::uint64_t>(n), r)) return false;
  }
  std::vector<std::uint8_t> r(kSize, 0x77);
  if (!b.Write(0, r) || !b.Write(1, r)) return false;
  if (!WriteFileAtomically("C:\\D\\whole.txt", std::string(300, 'n'))) return false;
  return b.Write(2, r);
}

TEST_F(CrashTest, EveryKillLeavesTheOldOrTheNewBytesOfEveryRecord) {
  {
    RecordFile a;
    ASSERT_TRUE(a.Open("C:\\D\\a.dat", kSize, RecordFile::Access::ReadWriteCreate));
    for (int n = 0; n < 6; ++n) ASSERT_TRUE(a.Write(static_cast<std::uint64_t>(n), Record(kSize, n)));
  }
  // The old text is 200 letters o and the new one 300 letters n, so a mixed or cut file matches
  // neither.
  ASSERT_TRUE(WriteFileAtomically("C:\\D\\whole.txt", std::string(200, 'o')));
  ch::Run run;
  run.name = "record writes, a cut and a whole file";
  run.folder = root_ / "C" / "D";
  run.operation = MixedOperation;
  // Opening a.dat is what triggers its recovery. b.dat is not opened, since a kill before the
  // operation creates it leaves no such file.
  run.read_back = [] {
    RecordFile a;
    return a.Open("C:\\D\\a.dat", kSize, RecordFile::Access::Read) && ReadWholeFile("C:\\D\\whole.txt").has_value();
  };
  run.record_size = [](const std::string& rel) { return rel == "whole.txt" ? std::size_t{0} : kSize; };
  const ch::Table t = ch::RunKillPoints(run);
  EXPECT_GE(t.kill_points, 30);
  EXPECT_EQ(t.corrupt, 0);
  EXPECT_GT(t.torn_detected, 0) << "some kills tear a record, and its journal must complete it";
  EXPECT_GT(t.between, 0);
}

TEST_F(CrashTest, ATornRecordIsCompletedFromItsJournalAndReportedOnce) {
  // Static, so the reporter can reach it without a capture; cleared because it outlives one run of
  // the test.
  static std::vector<std::string> reports;
  reports.clear();
  SetRecoveryReporter([](const std::string& text) { reports.push_back(text); });
  {
    RecordFile f;
    ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWriteCreate));
    ASSERT_TRUE(f.Write(0, Record(kSize, 1)));
    ASSERT_TRUE(f.Write(1, Record(kSize, 2)));
  }
  const auto new_record = Record(kSize, 9);
  const auto write = [&] {
    RecordFile f;
    return f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWrite) && f.Write(1, new_record);
  };
  // Writes: the journal's creation, the journal entry, the record.
  EXPECT_EQ(ch::RunChild(write, 0, 0).writes, 4u) << "and the journal's removal";
  EXPECT_TRUE(ch::Journals(root_ / "C" / "D").empty());

  // A kill at write 2 hits the journal entry, so the old fill 2 stays; with tear 5 the broken
  // entry is reported. A kill at write 3 finds a whole entry, and the reopen brings record 1 to
  // fill 9 whether or not the record was torn. At write 4 the record is already complete and just
  // the journal's removal is lost, so nothing is reported.
  struct Case {
    std::uint64_t kill_at, tear;
    int expect_fill;  // what record 1 holds after the reopen
    bool reported;
  };
  for (const Case& c :
       {Case{2, 0, 2, false}, Case{2, 5, 2, true}, Case{3, 0, 9, true}, Case{3, 5, 9, true}, Case{4, 0, 9, false}}) {
    RecordFile f;
    ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWrite));
    ASSERT_TRUE(f.Write(1, Record(kSize, 2)));
    f.Close();
    reports.clear();
    ASSERT_TRUE(ch::RunChild(write, c.kill_at, c.tear).killed);
    std::vector<std::uint8_t> got(kSize);
    // Read access is enough: this open runs the recovery before the record is read.
    ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::Read));
    EXPECT_EQ(f.Read(1, got), static_cast<long long>(kSize));
    EXPECT_EQ(got, Record(kSize, c.expect_fill)) << "kill at " << c.kill_at << " tear " << c.tear;
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u) << "kill at " << c.kill_at << " tear " << c.tear;
    f.Close();
    reports.clear();
    ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::Read));
    EXPECT_TRUE(reports.empty()) << "reported once only";
    EXPECT_TRUE(ch::Journals(root_ / "C" / "D").empty());
  }
}

TEST_F(CrashTest, AFileCutAfterAWriteIsNotGrownAgainByTheWritesJournal) {
  {
    RecordFile f;
    ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWriteCreate));
    ASSERT_TRUE(f.SetLength(4));
  }
  // Killed as the journal goes: its last entry is the cut, not the write before it.
  const auto write_then_cut = [] {
    RecordFile f;
    return f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWrite) && f.Write(5, Record(kSize, 5)) &&
           f.SetLength(4);
  };
  const ch::ChildEnd clean = ch::RunChild(write_then_cut, 0, 0);
  ASSERT_TRUE(clean.succeeded);
  // The clean run's count is the number of its last write, the journal's removal. The journal left
  // here holds the write of record 5 and then the cut; replaying the write alone would bring the
  // file back to six records.
  ASSERT_TRUE(ch::RunChild(write_then_cut, clean.writes, 0).killed);
  ASSERT_EQ(ch::Journals(root_ / "C" / "D").size(), 1u);
  RecordFile f;
  ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::Read));
  EXPECT_EQ(f.Count(), 4u);
  EXPECT_TRUE(ch::Journals(root_ / "C" / "D").empty());
}

TEST_F(CrashTest, AWholeFileThatReplacesARecordFileIsNeverOverwrittenByItsOldJournal) {
  {
    RecordFile f;
    ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWriteCreate));
    ASSERT_TRUE(f.Write(0, Record(kSize, 1)));
  }
  // Killed after the journal entry: a whole entry waits for the next open.
  ASSERT_TRUE(ch::RunChild(
                  [] {
                    RecordFile f;
                    return f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWrite) && f.Write(0, Record(kSize, 5));
                  },
                  3, 0)
                  .killed);
  ASSERT_EQ(ch::Journals(root_ / "C" / "D").size(), 1u);
  // Exactly one record long, so the stale entry for record 0 would fit over it and length alone
  // could not tell the two files apart.
  const std::string whole(kSize, 'w');
  ASSERT_TRUE(WriteFileAtomically("C:\\D\\r.dat", whole));
  RecordFile f;
  ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::Read));
  EXPECT_EQ(ReadWholeFile("C:\\D\\r.dat"), std::vector<std::uint8_t>(whole.begin(), whole.end()));
  EXPECT_TRUE(ch::Journals(root_ / "C" / "D").empty());
}

TEST_F(CrashTest, AnOperationKeepsItsJournalsUntilItEndsAndThenRemovesThem) {
  const stdfs::path folder = root_ / "C" / "D";
  {
    DurableOperation op;
    for (int i = 0; i < 3; ++i) {
      RecordFile f;  // opened and closed per record, as the stores do
      ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWriteCreate));
      ASSERT_TRUE(f.Write(static_cast<std::uint64_t>(i), Record(kSize, i)));
    }
    {
      DurableOperation nested;
      RecordFile g;
      ASSERT_TRUE(g.Open("C:\\D\\s.dat", kSize, RecordFile::Access::ReadWriteCreate));
      ASSERT_TRUE(g.Write(0, Record(kSize, 7)));
    }
    // One journal for r.dat, though it was opened three times, and one for s.dat.
    EXPECT_EQ(ch::Journals(folder).size(), 2u) << "the nested operation joins the outer one";
    // A reader inside the operation takes the journal for the writer's, not a killed one's.
    RecordFile r;
    ASSERT_TRUE(r.Open("C:\\D\\r.dat", kSize, RecordFile::Access::Read));
    EXPECT_EQ(ch::Journals(folder).size(), 2u);
  }
  EXPECT_TRUE(ch::Journals(folder).empty());
  EXPECT_EQ(FileSize("C:\\D\\r.dat"), 3 * kSize);
  {
    RecordFile f;  // outside an operation the journal goes with the file's close
    ASSERT_TRUE(f.Open("C:\\D\\r.dat", kSize, RecordFile::Access::ReadWrite));
    ASSERT_TRUE(f.Write(0, Record(kSize, 4)));
    EXPECT_EQ(ch::Journals(folder).size(), 1u);
  }
  EXPECT_TRUE(ch::Journals(folder).empty());
}

}  // namespace
}  // namespace platform::fs
