// The LCTF angle files: names from the chosen path, the kept part of each record, and the
// ends of a read (a short file, a stop).

#include "core/data/records/lctf_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace core {
namespace {

TEST(LctfFiles, NamesAndAngleCounts) {
  EXPECT_EQ(LctfBaseName("/data/run.spi"), "/data/run");
  EXPECT_EQ(LctfBaseName("/data/run.spi.spi"), "/data/run");
  EXPECT_EQ(LctfBaseName("/data/run"), "/data/run");
  const std::string deep = std::string(130, 'a') + ".spi";  // beyond the first 124 characters
  EXPECT_EQ(LctfBaseName(deep), deep);
  EXPECT_EQ(LctfAngleFilePath("/data/run", 0), "/data/run-1.spd");
  EXPECT_EQ(LctfAngleFilePath("/data/run", 2), "/data/run-3.spd");
  const int expected[] = {0, 0, 0, 0, 0, 2, 3, 2, 3, 0};
  for (int t = 0; t < 10; ++t) EXPECT_EQ(LctfAngleFileCount(t), expected[t]) << t;
}

class LctfRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // One file per process: ctest runs this suite's tests side by side.
    path_ = std::filesystem::temp_directory_path() / ("lctf-read-test-" + std::to_string(::getpid()) + "-1.spd");
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }
  // Records 0 and 1 carry value 100 r + p + v / 100 at pixel p, value v; the rest of a full
  // file is zeros.
  void Write(std::uintmax_t size) {
    {
      std::ofstream out(path_, std::ios::binary);
      for (int r = 0; r < 2; ++r) {
        std::vector<float> record(kLctfPixels * kLctfValues);
        for (int p = 0; p < kLctfPixels; ++p)
          for (int v = 0; v < kLctfValues; ++v) record[p * kLctfValues + v] = 100.0f * r + p + v / 100.0f;
        out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(kLctfRecordBytes));
      }
    }
    std::filesystem::resize_file(path_, size);
  }
  std::filesystem::path path_;
};

TEST_F(LctfRead, EveryRecordInOrderWithItsKeptValues) {
  Write(kLctfRecordBytes * kLctfRecords);
  int count = 0;
  float r1p579v28 = 0, r0p3v0 = -1, last = -1;
  const auto result = ReadLctfAngleFile(path_.string(), [&](int r, const LctfRecord& v) {
    EXPECT_EQ(r, count++);
    if (r == 0) r0p3v0 = v[3][0];
    if (r == 1) r1p579v28 = v[579][28];
    if (r == kLctfRecords - 1) last = v[10][10];
    return true;
  });
  EXPECT_EQ(result, LctfReadResult::kDone);
  EXPECT_EQ(count, kLctfRecords);
  EXPECT_FLOAT_EQ(r0p3v0, 3.0f);
  EXPECT_FLOAT_EQ(r1p579v28, 100.0f + 579 + 0.28f);
  EXPECT_EQ(last, 0.0f);
}

TEST_F(LctfRead, ShortFileMissingFileAndStop) {
  Write(kLctfRecordBytes * 5 + 100);
  int seen = 0;
  EXPECT_EQ(ReadLctfAngleFile(path_.string(), [&](int, const LctfRecord&) { return ++seen, true; }),
            LctfReadResult::kReadFailed);
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(ReadLctfAngleFile(path_.string(), [](int r, const LctfRecord&) { return r < 2; }),
            LctfReadResult::kCancelled);
  EXPECT_EQ(
      ReadLctfAngleFile((path_.parent_path() / "none-1.spd").string(), [](int, const LctfRecord&) { return true; }),
      LctfReadResult::kCannotOpen);
}

}  // namespace
}  // namespace core
