#include "app/editions/command_folder/command_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/editions/command_folder/answer_files.h"
#include "app/editions/command_folder/tests/command_folder_fixture.h"
#include "platform/fs/fs.h"
#include "platform/fs/peer_folder.h"
#include "platform/fs/tests/crash_harness.h"

namespace app::vld::testing {
namespace {

TEST(RequestLineTest, SplitsFieldsAndMarksLinesTooLong) {
  const std::string f29(29, 'x'), f30(30, 'x');
  struct Case {
    std::string line;
    bool invalid;
    std::string field0, field_last;  // fields 0 and 9
  };
  const Case cases[] = {
      {"4,5,C3\r\n", false, "4", ""},
      {"3," + f29 + "\r\n", false, "3", ""},
      {"3," + f30 + "\r\n", true, "3", "1"},
      {"0,1,2,3,4,5,6,7,8,9,\r\n", false, "0", "9"},  // an empty eleventh field is dropped
      {"0,1,2,3,4,5,6,7,8,9,x\r\n", true, "0", "1"},
      {"5,3,,,,,,,,1\r\n", true, "5", "1"},  // a tenth field beginning with "1" is the mark itself
      {"5,3\n", false, "5", ""},
  };
  for (const Case& c : cases) {
    const CommandFields f = SplitRequestLine(c.line);
    EXPECT_EQ(f.Invalid(), c.invalid) << c.line;
    EXPECT_EQ(f[0], c.field0) << c.line;
    EXPECT_EQ(f[9], c.field_last) << c.line;
  }
  // A bare line feed stays in the last field and a number there still reads.
  EXPECT_EQ(SplitRequestLine("5,3\n")[1], "3\n");
  EXPECT_EQ(FieldNumber("3\n"), 3);
  EXPECT_EQ(FieldNumber("  -12x"), -12);
  EXPECT_EQ(FieldNumber("R4"), 0);
}

TEST_F(CommandFolderTest, RequestsAnswerWithStatusAndErrorLines) {
  Fill(core::WorkTable[6].TargetSpectra, 0.5);  // work 7 is measured
  struct Case {
    std::string request;
    std::string status;
    std::string error;  // "<none>": no error file
  };
  const Case cases[] = {
      {"4,5,C3\r\n", "5:Error Command", "4-0:4-5-C3-------"},
      {"1,L,205,T\r\n", "5:Error Command", "4-0:1-L-205-T------"},
      {"1,R4,12,2\r\n", "6:Error Process=Spectrophotometer read data empty", "5-5:1-R4-12-2------"},
      {"1,R31,5,T\r\n", "5:Error Command=command invalidate", "4-1:1-R31-5-T------"},
      {"4,7,C1,4\r\n", "5:Error Command=command invalidate", "4-1:4-7-C1-4------"},
      {"4,8,C1,1\r\n", "5:Error Command", "4-0:4-8-C1-1------"},  // work 8 has no target
      {"4,7,C1,1\r\n", "6:Error Process=No Candidate Reflectance", "5-7:4-7-C1-1------"},
      {"3," + std::string(30, 'x') + "\r\n", "5:Error Command", "4-0:3-" + std::string(30, 'x') + "--------1"},
      {"X,1,2\r\n", "1:Idling", "<none>"},
      {"7\r\n", "1:Idling", "<none>"},
      {"0,1,2,3,4,5,6,7,8,9,\r\n", "1:Idling", "<none>"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(folder_ / "VLD_ErroCmnd.txt");
    Run(c.request);
    EXPECT_EQ(Status(), c.status) << c.request;
    EXPECT_EQ(Error(), c.error) << c.request;
    EXPECT_FALSE(Exists("Command.txt")) << c.request;
    EXPECT_EQ(loop_->state(), kLoopPoll);
  }
  // The work number is checked before the instrument is asked.
  EXPECT_FALSE(actions_.Logged("Memory 0"));
}

TEST_F(CommandFolderTest, OnlyWholeRequestsAreTaken) {
  Drop("");
  loop_->OnTimer();
  EXPECT_EQ(loop_->state(), kLoopPoll);
  EXPECT_TRUE(Exists("Command.txt"));

  Drop("5,3");  // still being written: no line end yet
  loop_->OnTimer();
  EXPECT_EQ(loop_->state(), kLoopPoll);
  EXPECT_TRUE(Exists("Command.txt"));

  // Held open by its writer, which pauses between pieces as long as it likes: the line is
  // whole only at its line end.
  std::FILE* writer = std::fopen((folder_ / "Command.txt").c_str(), "wb");
  ASSERT_NE(writer, nullptr);
  for (const char* piece : {"5,", "1"}) {
    std::fputs(piece, writer);
    std::fflush(writer);
    for (int tick = 0; tick < 3; ++tick) loop_->OnTimer();
    EXPECT_EQ(loop_->state(), kLoopPoll) << piece;
  }
  std::fputs("2\r\n", writer);
  std::fflush(writer);
  loop_->OnTimer();
  EXPECT_EQ(loop_->state(), kLoopExecute);
  std::fclose(writer);
  loop_->OnTimer();
  EXPECT_TRUE(actions_.Logged("DataClear 12"));

  Drop("5,3\n");  // a bare line feed ends the line and stays in the field
  loop_->OnTimer();
  EXPECT_EQ(loop_->state(), kLoopExecute);
  EXPECT_FALSE(Exists("Command.txt"));
  loop_->OnTimer();
  EXPECT_TRUE(actions_.Logged("DataClear 3"));
  EXPECT_EQ(Status(), "1:Idling");

  // The request's name in any case, as a system that ignores case may write it.
  for (const char* name : {"COMMAND.TXT", "command.txt"}) {
    actions_.log.clear();
    std::ofstream(folder_ / name, std::ios::binary) << "5,2\r\n";
    loop_->OnTimer();
    EXPECT_EQ(loop_->state(), kLoopExecute) << name;
    EXPECT_FALSE(Exists(name)) << name;
    loop_->OnTimer();
    EXPECT_TRUE(actions_.Logged("DataClear 2")) << name;
  }
}

// What the other program may leave under the request's name. Nothing blocks the tick, no link
// is followed, and no more than the 999 characters a request line can be is read.
TEST_F(CommandFolderTest, OnlyARegularRequestFileIsReadAndOnlyItsLine) {
  const std::filesystem::path outside = root_ / "outside.txt";
  std::ofstream(outside, std::ios::binary) << "5,3\r\n";
  const auto fifo = [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
  const auto link_to = [](const std::filesystem::path& to) {
    return [to](const std::filesystem::path& p) { std::filesystem::create_symlink(to, p); };
  };
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"a FIFO", fifo},
      {"a link to a request outside the folder", link_to(outside)},
      {"a link to an endless device", link_to("/dev/zero")},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }},
  };
  for (const auto& c : cases) {
    c.make(folder_ / "Command.txt");
    loop_->OnTimer();
    EXPECT_EQ(loop_->state(), kLoopPoll) << c.what;
    EXPECT_TRUE(actions_.log.empty()) << c.what;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder_ / "Command.txt"))) << c.what;
    std::filesystem::remove(folder_ / "Command.txt");
  }
  EXPECT_TRUE(std::filesystem::exists(outside));

  // A huge file: its first 999 characters are its line, the rest is never read.
  {
    std::ofstream huge(folder_ / "Command.txt", std::ios::binary);
    huge << "5,4," << std::string(2000, 'x') << "\r\n";
    huge.seekp(64 << 20);
    huge << "end";
  }
  loop_->OnTimer();
  EXPECT_EQ(loop_->state(), kLoopExecute);
  EXPECT_TRUE(loop_->fields().Invalid()) << "the line reaches past what a request can hold";
  EXPECT_FALSE(Exists("Command.txt"));
  EXPECT_TRUE(Exists(platform::fs::TakenName("Command.txt"))) << "its mark, until it is answered";
  loop_->OnTimer();
  EXPECT_EQ(Status(), "5:Error Command");
  EXPECT_FALSE(Exists(platform::fs::TakenName("Command.txt")));
}

// A request taken and cut off by a kill before its final status: at the next start it is
// answered as failed, the error file naming it, before the wake-up status. Killed at each of
// its writes.
TEST_F(CommandFolderTest, ARequestCutOffByAKillIsAnsweredAsFailedAtTheNextStart) {
  const std::string before = "1:Idling";
  const std::string old_error = "4-0:4-5-C3--------";
  const auto seed = [&] {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "VLD_Status.txt", std::ios::binary) << before;
    std::ofstream(folder_ / "VLD_ErroCmnd.txt", std::ios::binary) << old_error;
    Drop("5,3\r\n");
  };
  const auto run = [this] {
    CommandLoop loop(actions_, memory_);
    return loop.ReadCommandFile() == 0 && loop.ExecuteCommand() == 0;
  };
  seed();
  const std::uint64_t writes = platform::fs::crash_harness::RunChild(run, 0, 0).writes;
  ASSERT_GT(writes, 0u);
  int untaken = 0, lost = 0;
  for (std::uint64_t n = 1; n <= writes; ++n) {
    seed();
    ASSERT_TRUE(platform::fs::crash_harness::RunChild(run, n, 0).killed) << n;
    CommandLoop restarted(actions_, memory_);
    restarted.AnswerCutOffRequest();
    EXPECT_FALSE(Exists(platform::fs::TakenName("Command.txt"))) << n;
    if (Exists("Command.txt")) {
      ++untaken;  // not taken yet: the next tick takes it
      EXPECT_EQ(Error(), old_error) << n;
    } else {
      ++lost;
      EXPECT_EQ(Status(), "6:Error Process") << n;
      EXPECT_EQ(Error(), "5-0:5-3--------") << n;
    }
  }
  EXPECT_GT(untaken, 0);
  EXPECT_GT(lost, 0);

  // Nothing cut off: nothing is written.
  seed();
  std::filesystem::remove(folder_ / "Command.txt");
  loop_->AnswerCutOffRequest();
  EXPECT_EQ(Status(), before);
  EXPECT_EQ(Error(), old_error);
}

TEST_F(CommandFolderTest, MeasurementReadsAndApplies) {
  Run("1,L,12,T\r\n");
  EXPECT_EQ(Status(), "1:Idling");
  EXPECT_TRUE(actions_.Logged("Memory 0"));
  EXPECT_TRUE(actions_.Logged("MeasureTarget"));
  EXPECT_EQ(core::CurrentWork, 11);
  EXPECT_EQ(Lines(File("M1_012.txt")).size(), 41u);

  // A stored reading by number that holds nothing is refused with the message.
  actions_.read_value = 0.0;
  Run("1,4,12,2\r\n");
  EXPECT_EQ(Status(), "5:Error Command=command invalidate");
  EXPECT_TRUE(actions_.Logged("NoData"));

  // An empty reading is never stored as the work's trial.
  actions_.read_value = 0.35;
  actions_.results["MeasureTrial 1"] = -1;
  Run("1,L,12,2\r\n");
  EXPECT_EQ(Status(), "6:Error Process=Spectrophotometer read data empty");

  actions_.memory_result = -1;
  Run("1,L,12,T\r\n");
  EXPECT_EQ(Status(), "6:Error Process=Spectrophotometer communication error");
  actions_.memory_result = -4;
  Run("1,D\r\n");
  EXPECT_EQ(Status(), "6:Error Process=Spectrophotometer connection error");
}

TEST_F(CommandFolderTest, AllStoredReadingsCountUpInTheMeasurementFile) {
  std::vector<std::string> progress;
  actions_.on_close = [&] { progress.push_back(Lines(File("M1_001.txt"))[1]); };
  actions_.stored = 3;
  Run("1,A\r\n");
  // Every row has 3 x readings + 1 fields.
  EXPECT_EQ(progress, (std::vector<std::string>{"Status\t1-3\t\t\t", "Status\t2-3\t" + std::string(5, '\t'),
                                                "Status\t3-3\t" + std::string(8, '\t')}));
  const std::vector<std::string> m1 = Lines(File("M1_001.txt"));
  ASSERT_EQ(m1.size(), 41u);
  EXPECT_EQ(m1[1], "Status\tOk\t" + std::string(8, '\t'));
  EXPECT_EQ(std::count(m1[2].begin(), m1[2].end(), '\t'), 10);  // 3 readings x 3 + 1
  EXPECT_EQ(Cells(m1[37])[7], "Reading 3");
  EXPECT_EQ(Status(), "1:Idling");

  actions_.stored = 0;
  Run("1,A\r\n");
  EXPECT_EQ(Status(), "6:Error Process=Spectrophotometer memory empty");
}

TEST_F(CommandFolderTest, SearchWithoutHitsLeavesNoOldAnswer) {
  Fill(core::WorkTable[11].TargetSpectra, 0.5);
  actions_.hits = 2;
  Run("3,12,S,MAKER,CODE\r\n");
  EXPECT_EQ(Status(), "1:Idling");
  EXPECT_EQ(core::WorkTable[11].CoatType, 3);
  EXPECT_EQ(core::FinishKind, 1);
  EXPECT_STREQ(core::WorkTable[11].HeaderText3, "MAKER");
  EXPECT_STREQ(core::WorkTable[11].HeaderText2, "CODE");
  const std::vector<std::string> m3 = Lines(File("M3_012.txt"));
  ASSERT_EQ(m3.size(), 68u);
  for (const std::string& line : m3) {
    const auto tabs = std::count(line.begin(), line.end(), '\t');
    EXPECT_EQ(tabs, line.rfind("Comment", 0) == 0 ? 4 : 13) << line;
  }

  for (auto& o : core::OutputTable) o = core::OutputRecord{};
  actions_.hits = 0;
  Run("3,12,S\r\n");
  EXPECT_EQ(Status(), "1:Idling");
  EXPECT_FALSE(Exists("M3_012.txt"));
  EXPECT_EQ(Error(), "<none>");
}

TEST_F(CommandFolderTest, CorrectionsRunToTheEndOrReportTheirFailure) {
  core::WorkRecord& work = core::WorkTable[6];
  Fill(work.TargetSpectra, 0.5);
  Fill(core::OutputTable[0].PredictedSpectra, 0.45);
  core::OutputTable[0].Formula.Ids[0] = 1;
  core::OutputTable[0].Formula.Amounts[0] = 40.0;

  // The first batch was never measured: no correction against an empty trial.
  Run("4,7,C1,1\r\n");
  EXPECT_EQ(Status(), "5:Error Command=No History Reflectance");
  EXPECT_FALSE(actions_.Logged("Correct 1"));

  Fill(core::HistoryTable[0].TrialSpectra, 0.44);
  std::ofstream(folder_ / "M4_007_C1.txt") << "old";
  actions_.results["Correct 1"] = -1;
  Run("4,7,C1,1\r\n");
  EXPECT_EQ(Status(), "6:Error Process");
  EXPECT_FALSE(Exists("M4_007_C1.txt"));

  actions_.results.clear();
  Run("4,7,C1,1\r\n");
  EXPECT_EQ(Status(), "1:Idling");
  EXPECT_EQ(core::HistoryTable[1].Formula.Amounts[0], 40.0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 2);
  const std::vector<std::string> m4 = Lines(File("M4_007_C1.txt"));
  EXPECT_EQ(m4.size(), 68u);

  // "C2" is recognised by its first two characters; the file is named from the code only.
  Run("4,7,C2/../../x\r\n");
  EXPECT_EQ(Status(), "5:Error Command");  // step 1 was corrected, not made by a calculation
  core::HistoryTable[1].TrialKind = 2;
  Run("4,7,C2/../../x\r\n");
  EXPECT_EQ(Status(), "1:Idling");
  EXPECT_TRUE(Exists("M4_007_C2.txt"));
  EXPECT_TRUE(actions_.Logged("Correct 2"));

  actions_.results["SearchAndCorrect"] = -1;
  Run("4,7,A\r\n");
  EXPECT_EQ(Status(), "6:Error Process");
  EXPECT_FALSE(Exists("M4_007_A.txt"));
}

TEST_F(CommandFolderTest, InstrumentChoiceAndTerminate) {
  int closes = 0;
  actions_.on_close = [&closes] { ++closes; };
  Run("6,2,2,192,168,1,256\r\n");
  EXPECT_EQ(Status(), "5:Error Command");
  EXPECT_TRUE(actions_.Logged("Instrument 2"));  // stored before the address was refused
  EXPECT_FALSE(actions_.Logged("Link 2 192"));
  EXPECT_EQ(closes, 1);  // the old connection is gone all the same
  Run("6,2,2,192,168,1,20\r\n");
  EXPECT_EQ(Status(), "1:Idling");
  EXPECT_TRUE(actions_.Logged("Link 2 192"));

  Run("9\r\n");
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(actions_.Logged("Terminate"));
}

TEST_F(CommandFolderTest, WorkListHasTwoLinesPerWork) {
  // Work 4 has candidates but no target; work 9 has a target and a close candidate. The
  // outputs follow the work that is loaded.
  actions_.on_load = [] {
    for (auto& o : core::OutputTable) o = core::OutputRecord{};
    if (core::CurrentWork == 3 || core::CurrentWork == 8) Fill(core::OutputTable[0].PredictedSpectra, 0.5);
  };
  Fill(core::WorkTable[8].TargetSpectra, 0.5);
  core::WorkTable[8].CoatType = 3;
  core::CurrentWork = 20;
  Run("2\r\n");
  const std::vector<std::string> list = Lines(File("WorkList.txt"));
  ASSERT_EQ(list.size(), 402u);
  EXPECT_EQ(list[1], "NO\tCT\tTC\tSC\tC1M\tC2M\tC3M\tSR1\tSR2\tSR3\tC1C\tC2C\tC3C");
  EXPECT_EQ(list[2 + 2 * 3], "4\tM\t\tC\t\t\t\t\t\t\t\t\t");
  EXPECT_EQ(list[2 + 2 * 8], "9\tS\tC\tC\t\t\t\t100\t\t\t\t\t");
  EXPECT_EQ(list[3 + 2 * 8], "\t\t\t\t\t");
  EXPECT_EQ(core::CurrentWork, 20);
  EXPECT_EQ(actions_.log.back(), "Paint");
  EXPECT_EQ(Status(), "1:Idling");
}

}  // namespace
}  // namespace app::vld::testing
