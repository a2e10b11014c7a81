#include "app/editions/command_file/command_protocol.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/editions/command_file/result_file.h"
#include "app/editions/command_file/tests/protocol_fixture.h"
#include "core/data/state/command_loop.h"
#include "core/data/work_tables.h"
#include "database/store/search_index.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace app::commandfile {
namespace {

using testing::ProtocolTest;
using Log = std::vector<std::string>;

const std::string kCompleted = "S:3:COMPLETED";
const std::string kIdleCompleted = "S:1:IDLE\r\n(3:COMPLETED)";
const std::string kError = "S:5:ERROR";
const std::string kIdleError = "S:1:IDLE\r\n(5:ERROR)";
const std::string kProgress = "S:2:PROGRESS";

// The steps of each command between the poll's own reload and paint and the final repaint.
struct AcceptedCase {
  const char* content;
  Log steps;
};

class AcceptedCommandTest : public ProtocolTest {
 protected:
  void SetUp() override {
    ProtocolTest::SetUp();
    // CORRECTION needs a measured target and a measured previous step.
    core::WorkTable[6].TargetSpectra[0][0] = 0.3;
    core::HistoryTable[1].TrialSpectra[0][0] = 0.3;
    core::HistoryTable[2].TrialSpectra[0][0] = 0.0;  // step 2 unmeasured, whatever ran before
    database::DBSearchIndex.private_set.count = 5;
  }
  void TearDown() override {
    core::WorkTable[6].TargetSpectra[0][0] = 0.0;
    core::HistoryTable[1].TrialSpectra[0][0] = 0.0;
    database::DBSearchIndex.private_set.count = 0;
    ProtocolTest::TearDown();
  }
};

TEST_F(AcceptedCommandTest, EachCommandRunsItsStepsAndAnswersInItsOwnStatusFile) {
  const AcceptedCase cases[] = {
      {"SET_TARGET\r\n", {"Reload", "Paint", "SetSample(0)", "Paint"}},
      {"SET_TRIAL\r\n3\r\n", {"Reload", "SetSample(1)", "Reload", "Paint", "SetTrialFormula(0)", "Paint"}},
      {"SEARCH\r\n", {"Reload", "Paint", kProgress, "Search(0)", "Paint"}},
      {"CORRECTION\r\n2\r\n", {"Reload", kProgress, "Correction(0)"}},
      {"SET_HISTORY_DB\r\n0\r\n", {"Reload", "Paint", "SetHistoryDatabase"}},
      {"SET_HISTORY_DATA\r\n9\r\n", {"Reload", "Paint", "SetTrialFormula(1)", "Paint"}},
      {"SET_COMMAND_DB\r\n", {"SetCommandDatabase"}},
      {"DELETE_ALL\r\n", {"Reload", kProgress, "DataClear", "Reload", "Paint"}},
      {"DELETE\r\n4\r\n", {"Reload", "Paint", "DeleteHistoryStep", "Reload", "Paint"}},
      {"DELETE_DB\r\n4\r\n", {"DeleteDatabaseEntry"}},
      {"READ_HISTORY\r\n1\r\n", {"Reload", "Paint", "ReadHistory"}},
      {"CCM\r\n", {"Reload", "Paint", kProgress, "Formulate", "Paint"}},
      {"SIM_POPUP\r\n1\r\n0\r\n3\r\n", {"Reload", "Paint", "Simulation", "Paint"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    ops_.log.clear();
    Drop("COM007.txt", c.content);
    protocol_->OnTimer();
    EXPECT_EQ(core::CommandState, core::kCommandReadDone);
    EXPECT_EQ(core::CurrentWork, 6);
    EXPECT_FALSE(std::filesystem::exists(CommandHost("COM007.txt")));  // deleted once read
    protocol_->OnTimer();
    Log expected = {"Reload", "Paint"};
    expected.insert(expected.end(), c.steps.begin(), c.steps.end());
    expected.insert(expected.end(), {kCompleted, kIdleCompleted, "Paint"});
    EXPECT_EQ(ops_.log, expected);
    EXPECT_EQ(Status(7), "1:IDLE\r\n(3:COMPLETED)");
    EXPECT_EQ(core::CommandState, core::kCommandIdle);
    EXPECT_EQ(core::CurrentWork, 6);
  }
  EXPECT_EQ(core::CurrentHistoryStep, 1);  // READ_HISTORY's step; DELETE_ALL had made it -1
  EXPECT_EQ(ops_.shown, "1:IDLE");
}

TEST_F(AcceptedCommandTest, FailedChecksAndStepsGiveErrorThenIdle) {
  struct Case {
    const char* file;
    const char* content;
    const char* failing_op;  // an operation that returns -1, or ""
    Log steps;               // what runs before the error
  };
  const Case cases[] = {
      {"COM007.txt", "SET_TRIAL\r\n10\r\n", "", {}},
      {"COM007.txt", "SET_TRIAL\r\n-1\r\n", "", {}},
      {"COM007.txt", "SET_TRIAL\r\nx\r\n", "", {}},  // not read as step 0
      {"COM007.txt", "SET_TRIAL\r\n", "", {}},
      {"COM007.txt", "CORRECTION\r\n0\r\n", "", {}},
      {"COM007.txt", "CORRECTION\r\n3\r\n", "", {}},  // step 2, the one corrected, is not measured
      {"COM200.txt", "SEARCH\r\n", "", {}},           // the poll takes 200, no command does
      {"COM007.txt", "DELETE_DB\r\n5\r\n", "", {}},   // 5 entries: 0..4
      {"COM007.txt", "DELETE_DB\r\n-1\r\n", "", {}},
      {"COM007.txt", "SIM_POPUP\r\n1\r\n2\r\n1\r\n", "", {"Reload", "Paint"}},
      {"COM007.txt", "SIM_POPUP\r\n1\r\n0\r\n0\r\n", "", {"Reload", "Paint"}},
      {"COM007.txt", "SET_TARGET\r\n", "SetSample", {"Reload", "Paint", "SetSample(0)"}},
      {"COM007.txt", "CCM\r\n", "Formulate", {"Reload", "Paint", kProgress, "Formulate"}},
      {"COM007.txt",
       "SET_TRIAL\r\n2\r\n",
       "SetTrialFormula",
       {"Reload", "SetSample(1)", "Reload", "Paint", "SetTrialFormula(0)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    ops_.log.clear();
    ops_.results.clear();
    if (*c.failing_op) ops_.results[c.failing_op] = -1;
    Drop(c.file, c.content);
    RunOne();
    Log expected = {"Reload", "Paint"};
    expected.insert(expected.end(), c.steps.begin(), c.steps.end());
    expected.insert(expected.end(), {kError, kIdleError});
    EXPECT_EQ(ops_.log, expected);
    EXPECT_EQ(core::CommandState, core::kCommandIdle);
  }
}

TEST_F(ProtocolTest, UnrecognisedAndOverflowingFilesGiveErrorWithoutIdle) {
  const std::string line127(127, 'x'), line128(128, 'x');
  std::string sixty, sixty_one;
  for (int i = 0; i < 60; ++i) sixty += (i == 0 ? std::string("SEARCH") : std::to_string(i)) + "\r\n";
  sixty_one = sixty + "61\r\n";
  std::string binary;
  for (int b = 0; b < 256; ++b) binary += static_cast<char>((b + 128) % 256);
  struct Case {
    const char* what;
    std::string content;
    bool accepted;
  };
  const Case cases[] = {
      {"trailing blanks", "SEARCH  \r\n", false},
      {"lower case", "search\r\n", false},
      {"bare LF", "SEARCH\n", false},
      {"no line end", "SEARCH", true},
      {"61 lines", sixty_one, false},
      {"60 lines", sixty, true},
      {"128 characters", "SEARCH\r\n" + line128 + "\r\n", false},
      {"127 characters", "SEARCH\r\n" + line127 + "\r\n" + line127, true},
      {"empty", "", false},
      {"binary bytes", binary, false},
      {"NUL right after the name", std::string("SEARCH\0\r\n", 9), true},
      {"10 MB of text", std::string(10 * 1024 * 1024, 'a'), false},
      {"a line of 100,000 characters", "SEARCH\r\n" + std::string(100000, 'b') + "\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ops_.log.clear();
    Drop("COM012.txt", c.content);
    RunOne();
    EXPECT_FALSE(std::filesystem::exists(CommandHost("COM012.txt")));
    EXPECT_EQ(core::CommandState, core::kCommandIdle);
    if (c.accepted) {
      EXPECT_EQ(Status(12), "1:IDLE\r\n(3:COMPLETED)");
      EXPECT_EQ(ops_.log.at(4), kProgress);
      if (c.content.find(line127) != std::string::npos) {
        EXPECT_EQ(std::string(core::CommandTable[1]), line127);  // kept whole
        EXPECT_EQ(std::string(core::CommandTable[2]), line127);
      }
    } else {
      EXPECT_EQ(ops_.log, (Log{"Reload", "Paint", kError}));
      EXPECT_EQ(Status(12), "5:ERROR");
    }
  }
}

TEST_F(ProtocolTest, RowsEndAtTheirCarriageReturnAndKeepABareLineFeed) {
  Drop("COM001.txt", "A\tB\r\nC\nD\r\nE\rrest\r\n\r\nlast");
  ASSERT_EQ(protocol_->PollCommandFile(), 0);
  EXPECT_STREQ(core::CommandTable[0], "A\tB");
  EXPECT_STREQ(core::CommandTable[1], "C\n");  // the read ends at the LF, the row at the next CR
  EXPECT_STREQ(core::CommandTable[2], "D");
  EXPECT_STREQ(core::CommandTable[3], "E");  // what follows a lone CR in the same read is dropped
  EXPECT_STREQ(core::CommandTable[4], "");
  EXPECT_STREQ(core::CommandTable[5], "last");
  EXPECT_EQ(core::CommandTable[59][0], '\0');

  // A line longer than one read goes on in the next rows, and overflows.
  Drop("COM001.txt", "X" + std::string(5000, 'y') + "\r\n");
  ASSERT_EQ(protocol_->PollCommandFile(), 0);
  EXPECT_EQ(std::string(core::CommandTable[0]), "X" + std::string(126, 'y'));
  EXPECT_EQ(std::string(core::CommandTable[1]), std::string(127, 'y'));
  EXPECT_EQ(core::CommandTable[59][0], '1');
}

TEST_F(ProtocolTest, OutOfRangeNumbersAreSetAsideAndTheFilesBehindThemServed) {
  Drop("COM000.txt", "SEARCH\r\n");
  Drop("COM201.txt", "SEARCH\r\n");
  Drop("COM007.txt", "SEARCH\r\n");

  // Listing order: COM000, COM007, COM201. The poll answers COM000 and goes on to COM007.
  EXPECT_EQ(protocol_->PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 7);
  EXPECT_EQ(Status(0), "1:IDLE\r\n(5:ERROR)");
  EXPECT_FALSE(std::filesystem::exists(CommandHost("COM000.txt")));
  EXPECT_TRUE(std::filesystem::exists(CommandHost(std::string("COM000.txt") + kRejectedSuffix)));
  EXPECT_EQ(ops_.log, (Log{kError, kIdleError, "Reload", "Paint"}));

  ops_.log.clear();
  EXPECT_EQ(protocol_->ExecuteCommand(), 0);
  EXPECT_EQ(Status(7), "1:IDLE\r\n(3:COMPLETED)");
  EXPECT_EQ(ops_.log.at(2), kProgress);

  EXPECT_EQ(protocol_->PollCommandFile(), -1);
  EXPECT_EQ(Status(201), "1:IDLE\r\n(5:ERROR)");
  EXPECT_EQ(protocol_->PollCommandFile(), -1);  // nothing left that the pattern finds
  EXPECT_EQ(platform::fs::FindFiles(CommandFolder() + "COM*.txt").size(), 0u);
}

// Every name the pattern "COM*.txt" finds is a command file numbered by the three characters
// after "COM", as the other program's own system lists them. On Linux a name may also hold
// backslashes, which the drive mapping of system paths would take apart into a path outside
// the folder: such a file is never read, deleted or renamed, nor is the file it would map to.
TEST_F(ProtocolTest, EveryNameThePatternFindsIsACommandAndNoNameReachesOutsideTheFolder) {
  const std::filesystem::path victim = Host("C:\\Corvane\\victim.txt");
  std::filesystem::create_directories(victim.parent_path());
  std::ofstream(victim, std::ios::binary) << "DELETE_ALL\r\n";
  const char* const separators[] = {"COM003\\..\\..\\..\\victim.txt", "COM000\\..\\..\\..\\victim.txt",
                                    "COM2\\..\\..\\..\\victim.txt"};
  for (const char* name : separators) std::ofstream(CommandHost("") / name, std::ios::binary) << "SEARCH\r\n";
  Advance(kSettle);
  for (int poll = 0; poll < 3; ++poll) EXPECT_EQ(protocol_->PollCommandFile(), -1);
  EXPECT_TRUE(ops_.log.empty());
  for (const char* name : separators) EXPECT_TRUE(std::filesystem::exists(CommandHost("") / name)) << name;
  EXPECT_EQ(std::filesystem::file_size(victim), 12u);
  EXPECT_FALSE(std::filesystem::exists(victim.string() + kRejectedSuffix));
  for (int number : {0, 2, 3}) EXPECT_EQ(Status(number), "<none>") << number;

  // A name without digits after "COM" is number 0 and refused like COM000.txt; the others
  // are taken by the number their first three characters after "COM" give.
  const std::pair<const char*, int> refused[] = {{"COMX.txt", 0}, {"COM.txt", 0}, {"COM-05.txt", -5}};
  for (const auto& [name, number] : refused) {
    Drop(name, "SEARCH\r\n");
    EXPECT_EQ(protocol_->PollCommandFile(), -1) << name;
    EXPECT_EQ(Status(number), "1:IDLE\r\n(5:ERROR)") << name;
    EXPECT_TRUE(std::filesystem::exists(CommandHost(std::string(name) + kRejectedSuffix))) << name;
    std::filesystem::remove(Host(StatusFilePath(number)));
  }
  const std::pair<const char*, int> taken[] = {
      {"COM0071.txt", 7}, {"COM 07.txt", 7}, {"COM7a.txt", 7}, {"COM007.txt.txt", 7}, {"COM1000.txt", 100}};
  for (const auto& [name, number] : taken) {
    Drop(name, "CCM\r\n");
    core::CommandNumber = 0;
    EXPECT_EQ(protocol_->PollCommandFile(), 0) << name;
    EXPECT_EQ(core::CommandNumber, number) << name;
    EXPECT_STREQ(core::CommandTable[0], "CCM") << name;
    EXPECT_FALSE(std::filesystem::exists(CommandHost(name))) << name;
  }
  EXPECT_EQ(std::filesystem::file_size(victim), 12u);

  // The letters' case is the pattern's: either.
  Drop("com008.TXT", "CCM\r\n");
  EXPECT_EQ(protocol_->PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 8);
  EXPECT_FALSE(std::filesystem::exists(CommandHost("com008.TXT")));
}

TEST(IsCommandFileName, WhatThePatternFindsWithoutAPathSeparator) {
  const std::pair<const char*, bool> cases[] = {
      {"COM007.txt", true},          {"COM7.txt", true},      {"com012.TXT", true},     {"COM200.txt", true},
      {"COM000.txt", true},          {"COM.txt", true},       {"COMX.txt", true},       {"COM0071.txt", true},
      {"COM-05.txt", true},          {"COM 07.txt", true},    {"COM007.txt.txt", true}, {"COM007.txt ", false},
      {"COM007.tx", false},          {"COM00\\7.txt", false}, {"COM00/7.txt", false},   {"XCOM07.txt", false},
      {"COM007.txt.rejected", false}};
  for (const auto& [name, command] : cases) EXPECT_EQ(IsCommandFileName(name), command) << name;
}

// What is no regular file is answered as a failed command and set aside, so that it blocks no
// file behind it and never hangs the loop: a FIFO (whose open would wait for a writer) and
// links (followed, they would read a file outside the folder). A regular file the open refuses
// may still be in the other program's hands: it stays, unanswered, for the next poll.
class RefusingFolder : public CommandFolderAccess {
 public:
  Opened Open(const std::filesystem::path& path) override {
    if (refuse && path.filename() == "COM004.txt") return {};  // as for a file without read permission
    return CommandFolderAccess::Open(path);
  }
  bool refuse = true;
};

TEST_F(ProtocolTest, WhatCannotBeReadIsSetAsideWithAnErrorAndTheNextServed) {
  RefusingFolder refusing;
  CommandProtocol protocol(ops_, refusing);
  Configure(protocol);
  const std::filesystem::path outside = root_ / "outside.txt";
  std::ofstream(outside, std::ios::binary) << "DELETE_ALL\r\n";
  ASSERT_EQ(::mkfifo(CommandHost("COM001.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink(outside, CommandHost("COM002.txt"));
  std::filesystem::create_symlink(root_ / "missing.txt", CommandHost("COM003.txt"));
  Drop("COM004.txt", "SEARCH\r\n");
  std::filesystem::create_directories(CommandHost("COM005.txt"));  // a folder is no file at all
  Drop("COM006.txt", "CCM\r\n");

  ASSERT_EQ(protocol.PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 6);
  EXPECT_STREQ(core::CommandTable[0], "CCM");
  for (int number = 1; number <= 3; ++number) {
    const std::string name = "COM00" + std::to_string(number) + ".txt";
    EXPECT_EQ(Status(number), "1:IDLE\r\n(5:ERROR)") << name;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(CommandHost(name)))) << name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(CommandHost(name + kRejectedSuffix)))) << name;
  }
  EXPECT_EQ(std::filesystem::file_size(outside), 12u);
  EXPECT_EQ(Status(4), "<none>");
  EXPECT_TRUE(std::filesystem::exists(CommandHost("COM004.txt")));
  EXPECT_TRUE(std::filesystem::is_directory(CommandHost("COM005.txt")));
  EXPECT_EQ(Status(5), "<none>");
  EXPECT_EQ(std::count(ops_.log.begin(), ops_.log.end(), "Reload"), 1) << "only COM006 touched a work";
  // Tried again at each poll, and taken once it can be opened.
  ASSERT_EQ(protocol.ExecuteCommand(), 0);
  EXPECT_EQ(protocol.PollCommandFile(), -1);
  EXPECT_TRUE(std::filesystem::exists(CommandHost("COM004.txt")));
  refusing.refuse = false;
  ASSERT_EQ(protocol.PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 4);
  EXPECT_STREQ(core::CommandTable[0], "SEARCH");

  // A file without read permission for real; root reads it all the same.
  if (::geteuid() != 0) {
    Drop("COM008.txt", "SEARCH\r\n");
    std::filesystem::permissions(CommandHost("COM008.txt"), std::filesystem::perms::none);
    Drop("COM009.txt", "CCM\r\n");
    ASSERT_EQ(protocol.ExecuteCommand(), 0);
    ASSERT_EQ(protocol.PollCommandFile(), 0);
    EXPECT_EQ(core::CommandNumber, 9);
    EXPECT_EQ(Status(8), "<none>");
    EXPECT_TRUE(std::filesystem::exists(CommandHost("COM008.txt")));
  }
}

// A folder whose files can be neither renamed nor deleted, and one whose file vanishes
// between the listing and the open.
class StuckFolder : public CommandFolderAccess {
 public:
  bool Rename(const std::filesystem::path&, const std::filesystem::path&) override { return false; }
  bool Remove(const std::filesystem::path& path) override {
    return path.string().find("COM000") == std::string::npos && CommandFolderAccess::Remove(path);
  }
};
class VanishingFolder : public CommandFolderAccess {
 public:
  Opened Open(const std::filesystem::path& path) override {
    std::filesystem::remove(path);
    return CommandFolderAccess::Open(path);
  }
};

TEST_F(ProtocolTest, AFileThatCannotBeMovedIsPassedOverAndOneThatVanishesIsForgotten) {
  StuckFolder stuck;
  CommandProtocol protocol(ops_, stuck);
  Configure(protocol);
  Drop("COM000.txt", "SEARCH\r\n");
  Drop("COM009.txt", "CCM\r\n");
  EXPECT_EQ(protocol.PollCommandFile(), 0);  // COM000 stays, but does not block COM009
  EXPECT_EQ(core::CommandNumber, 9);
  EXPECT_STREQ(core::CommandTable[0], "CCM");
  EXPECT_EQ(protocol.ExecuteCommand(), 0);
  ops_.log.clear();
  EXPECT_EQ(protocol.PollCommandFile(), -1);
  EXPECT_TRUE(ops_.log.empty()) << "answered once, then passed over";

  std::filesystem::remove(CommandHost("COM000.txt"));
  VanishingFolder vanishing;
  CommandProtocol other(ops_, vanishing);
  Configure(other);
  Drop("COM005.txt", "SEARCH\r\n");
  EXPECT_EQ(other.PollCommandFile(), -1);
  EXPECT_EQ(core::CommandState, core::kCommandIdle);
  EXPECT_EQ(Status(5), "<none>");
  other.OnTimer();  // nothing to do now, and nothing is executed
  EXPECT_TRUE(ops_.log.empty());
}

class LockedFolder : public CommandFolderAccess {
 public:
  bool Rename(const std::filesystem::path&, const std::filesystem::path&) override { return false; }
  bool Remove(const std::filesystem::path&) override { return false; }
};

TEST_F(ProtocolTest, ACommandFileThatCannotBeDeletedRunsOnce) {
  LockedFolder locked;
  CommandProtocol protocol(ops_, locked);
  Configure(protocol);
  const auto formulations = [&] { return std::count(ops_.log.begin(), ops_.log.end(), "Formulate"); };
  Drop("COM009.txt", "CCM\r\n");
  for (int step = 0; step < 4; ++step) {
    protocol.OnTimer();
    Advance(kSettle);
  }
  EXPECT_EQ(formulations(), 1);
  EXPECT_EQ(Status(9), "1:IDLE\r\n(3:COMPLETED)");

  // Once the other program has removed it, a new file of that name is served.
  std::filesystem::remove(CommandHost("COM009.txt"));
  protocol.OnTimer();
  Drop("COM009.txt", "CCM\r\n");
  protocol.OnTimer();
  protocol.OnTimer();
  EXPECT_EQ(formulations(), 2);
}

// The other program writes a command file in place through one handle, in pieces 2.5 s
// apart: until it has closed the file the poll leaves it, however long it pauses; after the
// close, until it has stayed closed and unchanged for the settle time. A writer that closes
// between pieces and comes back within the settle time is read whole too.
TEST_F(ProtocolTest, AFileWrittenInPlaceIsTakenOnceItHasStayedClosed) {
  using std::chrono::milliseconds;
  std::string rows = "SET_TRIAL\r\n2\r\n";
  for (int band = 0; band < 31; ++band) rows += "40.0\t30.0\t20.0\r\n";
  const std::string first = rows + "L\tSYN-A04\t8\r\n", second = "L\tSYN-M01\t20\r\n", rest = "L\tSYN-P02\t5\r\n";
  std::FILE* file = std::fopen(CommandHost("COM007.txt").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  for (const std::string& piece : {first, second}) {
    std::fwrite(piece.data(), 1, piece.size(), file);
    std::fflush(file);
    EXPECT_EQ(protocol_->OnTimer(), kWritingExpiry) << "written to: it waits for the close";
    Advance(milliseconds(2500));
    EXPECT_EQ(protocol_->OnTimer(), kWritingExpiry - milliseconds(2500)) << "held open, unchanged: still waiting";
    EXPECT_EQ(core::CommandState, core::kCommandIdle);
  }
  std::fclose(file);
  EXPECT_EQ(protocol_->OnTimer(), kSettle) << "closed: the loop wants to look again once it has settled";

  // The last piece, appended and closed within the settle time, starts it anew.
  Advance(kSettle - milliseconds(1));
  EXPECT_EQ(protocol_->PollCommandFile(), -1);
  std::ofstream(CommandHost("COM007.txt"), std::ios::binary | std::ios::app) << rest;
  EXPECT_EQ(protocol_->OnTimer(), kSettle);
  Advance(kSettle - milliseconds(1));
  EXPECT_EQ(protocol_->OnTimer(), milliseconds(1));
  EXPECT_TRUE(ops_.log.empty());
  EXPECT_TRUE(std::filesystem::exists(CommandHost("COM007.txt")));

  Advance(milliseconds(1));
  EXPECT_EQ(protocol_->OnTimer(), milliseconds(0)) << "read: the execution follows at once";
  EXPECT_STREQ(core::CommandTable[33], "L\tSYN-A04\t8");
  EXPECT_STREQ(core::CommandTable[34], "L\tSYN-M01\t20");
  EXPECT_STREQ(core::CommandTable[35], "L\tSYN-P02\t5") << "the whole file was read";
  EXPECT_EQ(protocol_->OnTimer(), milliseconds(0)) << "run: the files behind it are looked for";
  EXPECT_EQ(Status(7), "1:IDLE\r\n(3:COMPLETED)");
  EXPECT_EQ(protocol_->OnTimer(), std::nullopt);
}

// A file delivered by link(2), a hard link or written aside, linked in and unlinked: the watch
// tells of its creation and never of a write or a close. It is served once it has stayed the
// same for the creation mark's expiry, and so are the files behind it meanwhile.
TEST_F(ProtocolTest, ACommandDeliveredByALinkIsServedOnceItsWritingMarkExpires) {
  const std::filesystem::path aside = root_ / "aside.tmp";
  std::ofstream(aside, std::ios::binary) << "SEARCH\r\n";
  ASSERT_EQ(::link(aside.c_str(), CommandHost("COM003.txt").c_str()), 0);
  ASSERT_EQ(::unlink(aside.c_str()), 0);
  ASSERT_TRUE(std::filesystem::copy_file(CommandHost("COM003.txt"), root_ / "second.tmp"));
  ASSERT_EQ(::link((root_ / "second.tmp").c_str(), CommandHost("COM004.txt").c_str()), 0);  // a hard link, kept
  EXPECT_EQ(protocol_->OnTimer(), kCreationExpiry);
  Drop("COM005.txt", "CCM\r\n");  // moved in behind them: taken at once
  EXPECT_EQ(protocol_->PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 5);
  EXPECT_EQ(protocol_->ExecuteCommand(), 0);
  Advance(kCreationExpiry - std::chrono::milliseconds(1));
  EXPECT_EQ(protocol_->OnTimer(), std::chrono::milliseconds(1));
  Advance(std::chrono::milliseconds(1));
  RunOne();
  EXPECT_EQ(Status(3), "1:IDLE\r\n(3:COMPLETED)");
  RunOne();
  EXPECT_EQ(Status(4), "1:IDLE\r\n(3:COMPLETED)");
  EXPECT_TRUE(std::filesystem::exists(root_ / "second.tmp")) << "only the folder's link was removed";
}

// A system without the folder's news.
class UnwatchedFolder : public CommandFolderAccess {
 public:
  platform::fs::FolderWatch Watch(const std::filesystem::path&) override { return {}; }
};

// Files that were there before the watch began, or all files where there is no watch, are
// taken once their size and last write stayed the same for the settle time.
TEST_F(ProtocolTest, AFileWithoutNewsIsTakenOnceItStaysTheSame) {
  protocol_.reset();
  Drop("COM003.txt", "SEARCH\r\n");
  Drop("COM004.txt", "CCM\r\n");
  CommandProtocol watched(ops_);
  Configure(watched);
  EXPECT_EQ(watched.OnTimer(), kSettle);  // first seen
  Advance(kSettle);
  EXPECT_EQ(watched.PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 3);
  EXPECT_EQ(watched.ExecuteCommand(), 0);
  EXPECT_EQ(watched.PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 4);
  EXPECT_EQ(watched.ExecuteCommand(), 0);

  UnwatchedFolder unwatched;
  CommandProtocol protocol(ops_, unwatched);
  Configure(protocol);
  Drop("COM005.txt", "SEAR");  // still being written
  Drop("COM006.txt", "CCM\r\n");
  EXPECT_EQ(protocol.PollCommandFile(), -1);
  Advance(kSettle);
  std::ofstream(CommandHost("COM005.txt"), std::ios::binary | std::ios::app) << "CH\r\n";
  EXPECT_EQ(protocol.PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 6) << "COM005 changed within the settle time";
  EXPECT_STREQ(core::CommandTable[0], "CCM");
  EXPECT_EQ(protocol.ExecuteCommand(), 0);
  EXPECT_EQ(protocol.PollCommandFile(), -1);
  Advance(kSettle);
  EXPECT_EQ(protocol.PollCommandFile(), 0);
  EXPECT_EQ(core::CommandNumber, 5);
  EXPECT_STREQ(core::CommandTable[0], "SEARCH");
}

// A command cut off by a crash or a kill: at the next start its status file ends as a command
// ends, "1:IDLE" with its outcome in brackets. A status of its own tells the outcome (it had
// finished at "3:COMPLETED", not at "2:PROGRESS"); a command taken whose mark still stands
// with only what stood before it in its status file failed.
TEST_F(ProtocolTest, AtStartACommandCutOffIsGivenItsFinalStatus) {
  const std::string kIdleDone = "1:IDLE\r\n(3:COMPLETED)", kIdleFailed = "1:IDLE\r\n(5:ERROR)";
  const struct {
    int number;
    const char* status;  // nullptr: no status file
    const char* mark;    // the command file taken, nullptr: none
    std::string after;
  } cases[] = {
      {7, "2:PROGRESS", nullptr, kIdleFailed},
      {17, "1:IDLE\r\n(2:PROGRESS)", nullptr, kIdleFailed},  // a CCM between its own idle and its end
      {6, "3:COMPLETED", nullptr, kIdleDone},
      {5, "3:COMPLETED", "CCM\r\n", kIdleDone},
      {4, "2:PROGRESS", "SEARCH\r\n", kIdleFailed},
      {3, "1:IDLE\r\n(3:COMPLETED)", "SET_TARGET\r\n", kIdleFailed},  // the command before it finished
      {2, nullptr, "SET_HISTORY_DB\r\n0\r\n", kIdleFailed},
      {10, "5:ERROR", "CCM \r\n", kIdleFailed},  // refused before the mark went
      {14, "8:EXIT", "EXIT\r\n", "8:EXIT"},      // answered: the program was ending
      {15, "8:EXIT", "CCM\r\n", kIdleFailed},    // the EXIT before it
      {8, "1:IDLE\r\n(3:COMPLETED)", nullptr, kIdleDone},
      {9, "5:ERROR", nullptr, "5:ERROR"},
      {0, "1:IDLE\r\n(4:WAKEUP)", nullptr, "1:IDLE\r\n(4:WAKEUP)"},
  };
  for (const auto& c : cases) {
    const std::string name = platform::text::Format("COM%03d.txt", c.number);
    if (c.status) {
      ASSERT_TRUE(platform::fs::WriteFileAtomically(StatusFilePath(c.number), c.status));
    }
    if (c.mark) Drop(platform::fs::TakenName(name), c.mark);
  }
  ASSERT_EQ(::mkfifo(CommandHost(platform::fs::TakenName("COM016.txt")).c_str(), 0600), 0);  // not this program's
  ASSERT_TRUE(protocol_->Start());
  for (const auto& c : cases) {
    EXPECT_EQ(Status(c.number), c.after) << c.number;
    EXPECT_FALSE(
        std::filesystem::exists(CommandHost(platform::fs::TakenName(platform::text::Format("COM%03d.txt", c.number)))))
        << c.number << ": the mark goes once answered";
  }
  EXPECT_EQ(Status(16), "<none>");
  EXPECT_EQ(std::filesystem::symlink_status(CommandHost(platform::fs::TakenName("COM016.txt"))).type(),
            std::filesystem::file_type::fifo);
  EXPECT_TRUE(ops_.log.empty());

  // What the other program may leave under a status file's name is never opened: a FIFO (whose
  // open would hang the start) and a link (whose target lies outside the folders).
  const std::filesystem::path outside = root_ / "outside.txt";
  std::ofstream(outside, std::ios::binary) << "2:PROGRESS";
  ASSERT_EQ(::mkfifo(Host(StatusFilePath(11)).c_str(), 0600), 0);
  std::filesystem::create_symlink(outside, Host(StatusFilePath(12)));
  std::filesystem::create_symlink("/dev/zero", Host(StatusFilePath(13)));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(StatusFilePath(7), "2:PROGRESS"));
  std::filesystem::remove_all(CommandHost(""));
  ASSERT_TRUE(protocol_->Start());
  EXPECT_TRUE(std::filesystem::is_directory(CommandHost("")));
  EXPECT_EQ(std::filesystem::symlink_status(Host(StatusFilePath(11))).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink(Host(StatusFilePath(12))));
  EXPECT_EQ(Status(7), "1:IDLE\r\n(5:ERROR)");
  std::ifstream in(outside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "2:PROGRESS");

  // The command folder made again at start is watched.
  Drop("COM005.txt", "SEARCH\r\n");
  EXPECT_EQ(protocol_->PollCommandFile(), 0);
}

TEST_F(ProtocolTest, ExitAnswersEightExitAndEndsTheProgramFromAnyNumber) {
  Drop("COM200.txt", "EXIT\r\n");
  RunOne();
  EXPECT_EQ(Status(200), "8:EXIT");
  EXPECT_EQ(ops_.exit_codes, std::vector<int>{1});
  EXPECT_EQ(ops_.log.back(), "S:8:EXIT");
}

TEST_F(ProtocolTest, TheLoopTakesOneFileAtATimeAndWaitsWhileBusyOrNested) {
  Drop("COM002.txt", "CCM\r\n");
  Drop("COM001.txt", "SEARCH\r\n");
  ops_.busy = true;
  RunOne();
  EXPECT_TRUE(ops_.log.empty());
  EXPECT_TRUE(std::filesystem::exists(CommandHost("COM001.txt")));
  ops_.busy = false;

  protocol_->OnTimer();
  EXPECT_EQ(core::CommandNumber, 1);
  EXPECT_TRUE(std::filesystem::exists(CommandHost("COM002.txt")));
  // A nested timer call while executing or polling does nothing.
  for (int state : {core::kCommandExecuting, core::kCommandPolling}) {
    core::CommandState = state;
    ops_.log.clear();
    protocol_->OnTimer();
    EXPECT_TRUE(ops_.log.empty());
  }
  core::CommandState = core::kCommandReadDone;
  protocol_->OnTimer();
  EXPECT_EQ(Status(1), "1:IDLE\r\n(3:COMPLETED)");
  RunOne();
  EXPECT_EQ(Status(2), "1:IDLE\r\n(3:COMPLETED)");
}

// The read, the run and the next read keep a tick apart, however soon the folder's news or a
// step timer wakes the loop.
TEST_F(ProtocolTest, AReadCommandRunsATickLaterAndTheNextFileIsTakenATickAfterTheRun) {
  using std::chrono::milliseconds;
  protocol_->set_step_ms(kDefaultStepMs);
  const milliseconds tick(kDefaultStepMs);
  Drop("COM001.txt", "SEARCH\r\n");
  Drop("COM002.txt", "CCM\r\n");

  EXPECT_EQ(protocol_->OnTimer(), tick) << "read: the run is wanted a tick later";
  EXPECT_EQ(core::CommandState, core::kCommandReadDone);
  Advance(tick - milliseconds(1));
  EXPECT_EQ(protocol_->OnTimer(), milliseconds(1)) << "too soon: nothing runs";
  EXPECT_EQ(core::CommandState, core::kCommandReadDone);
  EXPECT_EQ(Status(1), "<none>");

  Advance(milliseconds(1));
  EXPECT_EQ(protocol_->OnTimer(), tick) << "run: the next look a tick after the run began";
  EXPECT_EQ(Status(1), "1:IDLE\r\n(3:COMPLETED)");
  Advance(tick / 2);
  EXPECT_EQ(protocol_->OnTimer(), tick / 2);
  EXPECT_TRUE(std::filesystem::exists(CommandHost("COM002.txt"))) << "not taken before the tick";

  Advance(tick / 2);
  EXPECT_EQ(protocol_->OnTimer(), tick);
  EXPECT_EQ(core::CommandNumber, 2);
  EXPECT_FALSE(std::filesystem::exists(CommandHost("COM002.txt")));
  Advance(tick);
  protocol_->OnTimer();
  EXPECT_EQ(Status(2), "1:IDLE\r\n(3:COMPLETED)");
}

TEST(CommandNumberOfName, ReadsTheThreeCharactersAfterCom) {
  const std::pair<const char*, int> cases[] = {{"COM007.txt", 7},    {"COM7.txt", 7},    {"COMX.txt", 0},
                                               {"COM1000.txt", 100}, {"com012.TXT", 12}, {"COM-05.txt", -5}};
  for (const auto& [name, number] : cases) EXPECT_EQ(CommandNumberOfName(name), number) << name;
}

TEST_F(ProtocolTest, StatusTextsAndTheRememberedLine) {
  EXPECT_EQ(StatusLine(kStatusCommandError1, kDetailNoCandidateReflectance),
            "6:COMMAND_ERROR1=No Candidate Reflectance");
  EXPECT_EQ(StatusLine(kStatusError, 1), "5:ERROR=command invalidate");
  EXPECT_EQ(StatusLine(kStatusWakeup, 10), "4:WAKEUP");
  EXPECT_EQ(StatusLine(8, 9), "=No Target Reflectance");

  // Start: wake-up then idle in STATUS000.txt; the remembered line is repeated by every idle.
  ASSERT_EQ(protocol_->WriteStatus(kStatusWakeup, 0), 0);
  EXPECT_EQ(Status(0), "4:WAKEUP");
  ASSERT_EQ(protocol_->WriteStatus(kStatusIdle, 0), 0);
  EXPECT_EQ(Status(0), "1:IDLE\r\n(4:WAKEUP)");
  core::CommandNumber = 3;
  ASSERT_EQ(protocol_->WriteStatus(kStatusIdle, 0), 0);
  EXPECT_EQ(Status(3), "1:IDLE\r\n(4:WAKEUP)");

  // No temporary file is left beside the status files.
  for (const auto& f : std::filesystem::directory_iterator(Host(OutputFolder())))
    EXPECT_EQ(f.path().filename().string().rfind("STATUS", 0), 0u) << f.path();

  // An output folder that is missing: -1, and nothing remembered or shown.
  std::filesystem::remove_all(Host(OutputFolder()));
  ops_.shown.clear();
  EXPECT_EQ(protocol_->WriteStatus(kStatusError, 0), -1);
  EXPECT_EQ(protocol_->remembered_status(), "4:WAKEUP");
  EXPECT_EQ(ops_.shown, "");
}

TEST_F(ProtocolTest, TheOldResultFileIsRemovedBeforeACommandThatAnswersInIt) {
  core::CommandNumber = 7;
  const std::string result = ResultFilePath();
  for (const char* command : {"CCM\r\n", "SEARCH\r\n", "READ_HISTORY\r\n1\r\n"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(platform::fs::WriteFileAtomically(result, "CCM RESULT\r\n01\r\n\r\n"));
    ops_.results = {{"Formulate", -1}, {"Search", -1}, {"ReadHistory", -1}};
    Drop("COM007.txt", command);
    RunOne();
    EXPECT_FALSE(platform::fs::FileExists(result));
    EXPECT_EQ(Status(7), "1:IDLE\r\n(5:ERROR)");
  }
  // Commands without an answer leave it.
  ASSERT_TRUE(platform::fs::WriteFileAtomically(result, "x"));
  Drop("COM007.txt", "SET_TARGET\r\n");
  RunOne();
  EXPECT_TRUE(platform::fs::FileExists(result));
}

TEST_F(ProtocolTest, APaintLineOutsideZeroToFourHasNoCommandFolderAndWritesInTheWorkingFolder) {
  Drop("COM007.txt", "SEARCH\r\n");
  core::PaintLine = 5;
  EXPECT_EQ(CommandFolder(), "");
  EXPECT_EQ(StatusFilePath(7), "STATUS007.txt");
  core::CommandNumber = 7;
  EXPECT_EQ(ResultFilePath(), "DATA007.txt");
  EXPECT_EQ(protocol_->PollCommandFile(), -1);
  core::PaintLine = 0;
  EXPECT_EQ(CommandFolder(), "C:\\Corvane\\Connection\\Command_1\\");
  EXPECT_EQ(StatusFilePath(12), "C:\\Corvane\\Connection\\Output_1\\STATUS012.txt");
}

}  // namespace
}  // namespace app::commandfile
