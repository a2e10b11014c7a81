#include "platform/fs/peer_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/fs.h"

namespace platform::fs {
namespace {
namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

class PeerFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = stdfs::temp_directory_path() / ("orbanth_peer_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(root_);
    stdfs::create_directories(root_ / "in");
    stdfs::create_directories(root_ / "elsewhere");
    SetDriveRoot(root_);
  }
  void TearDown() override {
    SetDriveRoot({});
    std::error_code ec;
    stdfs::remove_all(root_, ec);
  }
  stdfs::path In(const std::string& name) const { return root_ / "in" / name; }
  static void Put(const stdfs::path& p, std::string_view text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string Text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

  stdfs::path root_;
};

// What a peer can leave under a file's name, and what each reader makes of it. None blocks.
TEST_F(PeerFolderTest, OnlyARegularFileIsReadAndNeverPastItsLimit) {
  Put(In("plain.txt"), "0123456789");
  Put(root_ / "elsewhere" / "victim.txt", "secret");
  ASSERT_EQ(::mkfifo(In("fifo.txt").c_str(), 0600), 0);
  stdfs::create_symlink(root_ / "elsewhere" / "victim.txt", In("link.txt"));
  stdfs::create_symlink("/dev/zero", In("zero.txt"));
  stdfs::create_directories(In("folder.txt"));
  struct Case {
    const char* name;
    PeerOpen peer;
    bool whole;  // ReadWholeFile gives the file: it follows a link to a regular file, nothing else
  };
  for (const Case& c : {
           Case{"plain.txt", PeerOpen::kOpened, true},
           Case{"fifo.txt", PeerOpen::kNotRegular, false},
           Case{"link.txt", PeerOpen::kNotRegular, true},
           Case{"zero.txt", PeerOpen::kNotRegular, false},
           Case{"folder.txt", PeerOpen::kNotRegular, false},
           Case{"missing.txt", PeerOpen::kGone, false},
       }) {
    const PeerRead read = ReadPeerFile(In(c.name), 4);
    EXPECT_EQ(read.result, c.peer) << c.name;
    EXPECT_EQ(ReadWholeFile(In(c.name).string()).has_value(), c.whole) << c.name;
  }
  const PeerRead read = ReadPeerFile(In("plain.txt"), 4);
  EXPECT_EQ(Text(read.bytes), "0123");
  EXPECT_TRUE(read.more);
  const PeerRead exact = ReadPeerFile(In("plain.txt"), 10);
  EXPECT_EQ(Text(exact.bytes), "0123456789");
  EXPECT_FALSE(exact.more);
  EXPECT_EQ(ReadWholeFile(In("plain.txt").string(), 10), std::vector<std::uint8_t>(exact.bytes));
  EXPECT_FALSE(ReadWholeFile(In("plain.txt").string(), 9)) << "a file over the limit is not read";
}

TEST_F(PeerFolderTest, AListingPassesOverFoldersAndNamesWithASeparator) {
  Put(In("COM002.txt"), "b");
  Put(In("com001.TXT"), "a");
  Put(In("x\\..\\..\\victim.txt"), "c");
  Put(In("other.dat"), "d");
  stdfs::create_directories(In("COM003.txt"));
  ASSERT_EQ(::mkfifo(In("COM004.txt").c_str(), 0600), 0);
  const auto listed = ListPeerFolder(root_ / "in", "COM*.txt");
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, "com001.TXT");
  EXPECT_EQ(listed[1].name, "COM002.txt");
  EXPECT_EQ(listed[1].size, 1u);
  EXPECT_EQ(listed[2].name, "COM004.txt");
  EXPECT_FALSE(listed[2].regular);
  EXPECT_FALSE(IsPeerName("x\\..\\victim.csv"));
  EXPECT_FALSE(IsPeerName("a/b"));
  EXPECT_FALSE(IsPeerName(".."));
  EXPECT_TRUE(IsPeerName("a.csv"));
}

// The settle rule with the folder's own watch and a clock stepped by hand.
class PeerIntakeTest : public PeerFolderTest {
 protected:
  void SetUp() override {
    PeerFolderTest::SetUp();
    intake_.set_clock([this] { return now_; });
    intake_.set_settle(250ms);
    intake_.set_creation_expiry(1000ms);
    intake_.set_writing_expiry(30000ms);
    intake_.Watch(FolderWatch((root_ / "in").string()));
    ASSERT_TRUE(intake_.watch().Watching());
  }
  std::vector<std::string> Complete() {
    intake_.TakeNews();
    std::vector<std::string> names;
    for (const auto& e : intake_.Complete(ListPeerFolder(root_ / "in", "*.txt"))) names.push_back(e.name);
    return names;
  }
  PeerIntake intake_;
  PeerIntake::Clock::time_point now_{};
};

TEST_F(PeerIntakeTest, AFileCountsOnceClosedAndUnchangedOrMovedIn) {
  using Names = std::vector<std::string>;
  // Being written: open, part written. It waits however long it stays open and changes.
  const int fd = ::open(In("a.txt").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "part", 4), 4);
  EXPECT_EQ(Complete(), Names{});
  ASSERT_TRUE(intake_.next_complete());
  now_ += 900ms;
  ASSERT_EQ(::write(fd, " more", 5), 5);
  EXPECT_EQ(Complete(), Names{}) << "written to again: its mark starts afresh";
  ::close(fd);
  EXPECT_EQ(Complete(), Names{}) << "closed just now";
  now_ += 250ms;
  EXPECT_EQ(Complete(), Names{"a.txt"});

  // Moved in: whole at once.
  Put(root_ / "elsewhere" / "b.txt", "whole");
  stdfs::rename(root_ / "elsewhere" / "b.txt", In("b.txt"));
  EXPECT_EQ(Complete(), (Names{"a.txt", "b.txt"}));
}

// A writer that holds its file open and pauses: no pause of its own makes the file complete,
// only its close does (or, should it never close, the writing mark's long expiry).
TEST_F(PeerIntakeTest, AFileHeldOpenByItsWriterWaitsForItsCloseHoweverLongTheWriterPauses) {
  using Names = std::vector<std::string>;
  const auto take = [this](const std::string& name) {
    intake_.Forget(name);
    stdfs::remove(In(name));
  };
  const int fd = ::open(In("a.txt").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "SET_TRIAL\r\n", 11), 11);
  EXPECT_EQ(Complete(), Names{});
  const auto written = now_;
  now_ += 2500ms;
  EXPECT_EQ(Complete(), Names{}) << "held open unchanged past the creation mark";
  ASSERT_TRUE(intake_.next_complete());
  EXPECT_EQ(*intake_.next_complete(), written + 30000ms);
  ASSERT_EQ(::write(fd, "2\r\n", 3), 3);
  now_ += 2500ms;
  EXPECT_EQ(Complete(), Names{});
  ::close(fd);
  EXPECT_EQ(Complete(), Names{});
  now_ += 250ms;
  EXPECT_EQ(Complete(), Names{"a.txt"});
  take("a.txt");

  // Created and not written to yet (its first bytes still in the writer's buffer): empty, it
  // waits as one written to, and is no file made whole by a link.
  const int empty = ::open(In("b.txt").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(empty, 0);
  EXPECT_EQ(Complete(), Names{});
  now_ += 2500ms;
  EXPECT_EQ(Complete(), Names{});
  ::close(empty);
  take("b.txt");

  // News dropped (a queue overflow) forgets the closes it told, not the writing mark: the
  // close may be among what was dropped.
  const int held = ::open(In("c.txt").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::write(held, "part", 4), 4);
  EXPECT_EQ(Complete(), Names{});
  intake_.ForgetNews();
  now_ += 2500ms;
  EXPECT_EQ(Complete(), Names{});

  // A writer that never closes (it hangs; a truncate by path has no close either): taken once
  // it stayed the same for the writing mark's expiry.
  now_ += 27499ms;
  EXPECT_EQ(Complete(), Names{});
  now_ += 1ms;
  EXPECT_EQ(Complete(), Names{"c.txt"});
  ::close(held);
}

TEST_F(PeerIntakeTest, AFileDeliveredByALinkIsServedOnceItsMarkExpires) {
  using Names = std::vector<std::string>;
  // Written aside, linked in and the temporary name removed: news of a creation, of no close.
  Put(root_ / "in" / "tmp.part", "whole request");
  ASSERT_EQ(::link(In("tmp.part").c_str(), In("c.txt").c_str()), 0);
  ASSERT_EQ(::unlink(In("tmp.part").c_str()), 0);
  EXPECT_EQ(Complete(), Names{});
  now_ += 999ms;
  EXPECT_EQ(Complete(), Names{});
  ASSERT_TRUE(intake_.next_complete());
  EXPECT_EQ(*intake_.next_complete(), now_ + 1ms);
  now_ += 1ms;
  EXPECT_EQ(Complete(), Names{"c.txt"});
}

TEST_F(PeerIntakeTest, WithoutNewsAFileSettlesByStayingTheSame) {
  using Names = std::vector<std::string>;
  intake_.Watch(FolderWatch());
  Put(In("d.txt"), "one");
  EXPECT_EQ(Complete(), Names{});
  now_ += 200ms;
  Put(In("d.txt"), "one two");  // grew: the settle time starts again
  EXPECT_EQ(Complete(), Names{});
  now_ += 200ms;
  EXPECT_EQ(Complete(), Names{});
  now_ += 50ms;
  EXPECT_EQ(Complete(), Names{"d.txt"});
  // One that can never be moved is passed over while it is listed.
  intake_.PassOver("d.txt");
  EXPECT_EQ(Complete(), Names{});
  EXPECT_FALSE(intake_.next_complete());
  stdfs::remove(In("d.txt"));
  EXPECT_EQ(Complete(), Names{});
  EXPECT_FALSE(intake_.PassedOver("d.txt")) << "gone, then forgotten";
}

}  // namespace
}  // namespace platform::fs
