#include "platform/fs/folder_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/fs/fs.h"

namespace platform::fs {
namespace {
namespace stdfs = std::filesystem;
using Change = FolderWatch::Change;

class FolderWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = stdfs::temp_directory_path() / ("orbanth_watch_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(root_);
    stdfs::create_directories(root_ / "in");
  }
  void TearDown() override {
    std::error_code ec;
    stdfs::remove_all(root_, ec);
  }

  // The events of `name` only, as "created", "written", "closed", "moved in" and "gone"; "lost"
  // for kLost.
  static std::vector<std::string> Of(const std::vector<FolderWatch::Event>& events, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.change == Change::kLost) out.push_back("lost");
      if (e.name != name) continue;
      out.push_back(e.change == Change::kCreated   ? "created"
                    : e.change == Change::kWritten ? "written"
                    : e.change == Change::kClosed  ? "closed"
                    : e.change == Change::kMovedIn ? "moved in"
                                                   : "gone");
    }
    return out;
  }

  stdfs::path root_;
};

TEST_F(FolderWatchTest, AFileWrittenInPlaceIsClosedAndOneWrittenElsewhereMovedIn) {
  FolderWatch watch((root_ / "in").string());
  ASSERT_TRUE(watch.Watching());
  EXPECT_TRUE(watch.Take().empty());  // nothing happened: an empty answer, at once

  // Written in place: still open after the first half.
  const stdfs::path in_place = root_ / "in" / "a.txt";
  std::FILE* f = std::fopen(in_place.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("first half", f);
  std::fflush(f);
  EXPECT_EQ(Of(watch.Take(), "a.txt"), (std::vector<std::string>{"created", "written"}));
  std::fputs(" and the rest", f);
  std::fclose(f);
  EXPECT_EQ(Of(watch.Take(), "a.txt"), (std::vector<std::string>{"written", "closed"}));

  // Written elsewhere and renamed in; then deleted.
  ASSERT_TRUE(WriteFileAtomically((root_ / "in" / "b.txt").string(), "whole"));
  EXPECT_EQ(Of(watch.Take(), "b.txt"), std::vector<std::string>{"moved in"});
  std::FILE* g = std::fopen((root_ / "c.txt").c_str(), "wb");
  ASSERT_NE(g, nullptr);
  std::fclose(g);
  stdfs::rename(root_ / "c.txt", root_ / "in" / "c.txt");
  stdfs::rename(root_ / "in" / "b.txt", root_ / "b.txt");
  stdfs::remove(in_place);
  const auto events = watch.Take();
  EXPECT_EQ(Of(events, "c.txt"), std::vector<std::string>{"moved in"});
  EXPECT_EQ(Of(events, "b.txt"), std::vector<std::string>{"gone"});
  EXPECT_EQ(Of(events, "a.txt"), std::vector<std::string>{"gone"});

  // Made whole by a link: its creation, and no write or close ever.
  ASSERT_TRUE(WriteFileAtomically((root_ / "whole.tmp").string(), "whole"));
  ASSERT_EQ(::link((root_ / "whole.tmp").c_str(), (root_ / "in" / "e.txt").c_str()), 0);
  EXPECT_EQ(Of(watch.Take(), "e.txt"), std::vector<std::string>{"created"});

  // Sub-folders are not files.
  stdfs::create_directories(root_ / "in" / "sub");
  EXPECT_TRUE(watch.Take().empty());
}

TEST_F(FolderWatchTest, AFolderThatGoesEndsTheWatchAndOneThatIsMissingIsNotWatched) {
  FolderWatch watch((root_ / "in").string());
  ASSERT_TRUE(watch.Watching());
  stdfs::remove_all(root_ / "in");
  const auto events = watch.Take();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().change, Change::kLost);
  EXPECT_FALSE(watch.Watching());
  EXPECT_TRUE(watch.Take().empty());

  EXPECT_FALSE(FolderWatch((root_ / "missing").string()).Watching());
  EXPECT_FALSE(FolderWatch().Watching());
  EXPECT_FALSE(FolderWatch("").Watching());

  // A moved watch carries its events; the one moved from watches nothing.
  stdfs::create_directories(root_ / "in");
  FolderWatch first((root_ / "in").string());
  ASSERT_TRUE(WriteFileAtomically((root_ / "in" / "d.txt").string(), "d"));
  FolderWatch second = std::move(first);
  EXPECT_FALSE(first.Watching());
  EXPECT_EQ(Of(second.Take(), "d.txt"), std::vector<std::string>{"moved in"});
}

// The news comes from the watch's thread once per Take, so an owner that is told and then
// takes never misses a change and is never told twice for the same events.
TEST_F(FolderWatchTest, NewsIsToldOnceUntilTheEventsAreTaken) {
  FolderWatch watch((root_ / "in").string());
  ASSERT_TRUE(watch.Watching());
  std::mutex mutex;
  std::condition_variable told;
  int count = 0;
  watch.NotifyOnNews([&] {
    std::lock_guard lock(mutex);
    ++count;
    told.notify_all();
  });
  const auto wait_for = [&](int n) {
    std::unique_lock lock(mutex);
    return told.wait_for(lock, std::chrono::seconds(20), [&] { return count >= n; });
  };
  ASSERT_TRUE(WriteFileAtomically((root_ / "in" / "a.txt").string(), "a"));
  ASSERT_TRUE(wait_for(1));
  ASSERT_TRUE(WriteFileAtomically((root_ / "in" / "b.txt").string(), "b"));  // not taken yet: no second call
  const auto first = watch.Take();
  EXPECT_EQ(Of(first, "a.txt"), std::vector<std::string>{"moved in"});
  // What came after the first news may be in that Take or the next; either way it is told or taken.
  if (Of(first, "b.txt").empty()) {
    ASSERT_TRUE(wait_for(2));
    EXPECT_EQ(Of(watch.Take(), "b.txt"), std::vector<std::string>{"moved in"});
  }
  const int before = [&] {
    std::lock_guard lock(mutex);
    return count;
  }();
  ASSERT_TRUE(WriteFileAtomically((root_ / "in" / "c.txt").string(), "c"));
  ASSERT_TRUE(wait_for(before + 1));
  EXPECT_EQ(Of(watch.Take(), "c.txt"), std::vector<std::string>{"moved in"});

  // Moved with its notifier, and stopped with the watch.
  FolderWatch moved = std::move(watch);
  ASSERT_TRUE(WriteFileAtomically((root_ / "in" / "d.txt").string(), "d"));
  ASSERT_TRUE(wait_for(before + 2));
  moved = FolderWatch();
  EXPECT_FALSE(moved.Watching());
}

}  // namespace
}  // namespace platform::fs
