// The Spectra2 instruments through their companion programs (a stub program installed at the
// programs' paths under a private drive root).
#include "instruments/spectra2_companions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "instruments/tests/instrument_test_support.h"
#include "platform/fs/fs.h"

namespace instruments {
namespace {

namespace fs = std::filesystem;

// Each test gets a private drive root holding the stub under both program names. Script tells the
// stub what to do on its next start, and Args returns the arguments it was started with.
class Spectra2 : public testing_support::InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    // The process id keeps test processes running at the same time out of each other's files.
    root_ = fs::temp_directory_path() / ("orbanth_spectra2_" + std::to_string(::getpid()));
    // Clears what an aborted run may have left; copy_file fails if its target already exists.
    fs::remove_all(root_);
    old_root_ = platform::fs::DriveRoot();
    // Must come before the HostPath calls below, which resolve the C: paths under this root.
    platform::fs::SetDriveRoot(root_);
    for (const char* name : {"Brisko", "Tandor"}) {
      const fs::path program = platform::fs::HostPath(std::string("C:\\Corvane\\Tessaline10\\") + name);
      fs::create_directories(program.parent_path());
      fs::copy_file(SPECTRA2_STUB, program);
    }
    fs::create_directories(root_ / "images");
    // File names are appended directly to this prefix, so it has to end in a slash.
    core::DataPathTable.ImageDataPrefix = (root_ / "images").string() + "/";
    core::CurrentSlot = 2;
    core::MeasureConditions.GeometryCount = 5;
  }
  void TearDown() override {
    core::DataPathTable.ImageDataPrefix.clear();
    core::MeasureConditions.GeometryCount = 0;
    platform::fs::SetDriveRoot(old_root_);
    fs::remove_all(root_);
    InstrumentTest::TearDown();
  }
  // Opening the file truncates it, so each call replaces the earlier script. The temporary stream
  // closes at the end of the statement, and the text is complete before the program starts.
  void Script(const char* program, const std::string& text) {
    std::ofstream(platform::fs::HostPath(std::string("C:\\Corvane\\Tessaline10\\") + program).string() + ".script")
        << text;
  }
  // Returns one entry per line, or an empty list if the file does not exist.
  std::vector<std::string> Args(const char* base) {
    std::ifstream in(root_ / "images" / (std::string(base) + ".args"));
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
  }
  fs::path root_, old_root_;
};

TEST_F(Spectra2, GuideFillsSixGeometriesFromItsFourRows) {
  Script("Brisko", "percent 40\n");
  ASSERT_EQ(MeasureWithSpectra2Guide("31M"), 0);
  const std::string base = core::DataPathTable.ImageDataPrefix + "S2G_Data";
  // The mode text is passed on as one argument per character, followed by the path the program
  // builds its output names from.
  EXPECT_EQ(Args("S2G_Data"), (std::vector<std::string>{"3", "1", "M", base}));
  const core::AngleSpectra& slot = core::MeasurementBuffer.Slots[2];
  EXPECT_DOUBLE_EQ(slot[0][0], 0.40);
  EXPECT_DOUBLE_EQ(slot[2][0], 0.50);
  EXPECT_DOUBLE_EQ(slot[3][7], 0.60);
  EXPECT_DOUBLE_EQ(slot[5][30], 0.70);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  // The reading is complete when the call returns, and DataReady is not raised for it.
  EXPECT_EQ(core::DataReady.load(), 0);

  // A second set that is not a number: geometries 3..5 from the first set at that band.
  Script("Brisko", "percent 40\nnan 1\n");
  ASSERT_EQ(MeasureWithSpectra2Guide("310"), 0);
  EXPECT_DOUBLE_EQ(slot[3][5], 0.40);
  EXPECT_DOUBLE_EQ(slot[4][5], 0.50);
  // The fallback works band by band: band 5 takes the first set's values, while band 6 keeps 0.60
  // from the second.
  EXPECT_DOUBLE_EQ(slot[3][6], 0.60);
  EXPECT_EQ(core::DatSideBuffer[80 + 2 * 124 + 4], 0);
}

// Exit codes 1, 2 and 3 map to -11, -12 and -13, each with its own message; another nonzero code,
// here 9, becomes -14.
TEST_F(Spectra2, ExitCodesAndModes) {
  struct Case {
    int exit_code, result;
    const char* text;
  } cases[] = {{1, -11, "NG. No instrument found"},
               {2, -12, "NG. arguments for tandor invalid"},
               {3, -13, "NG. error on measuring"},
               {9, -14, "NG. unknown error"}};
  for (const Case& c : cases) {
    Script("Tandor", "exit " + std::to_string(c.exit_code) + "\n");
    EXPECT_EQ(MeasureWithSpectra2Profiler("C"), c.result);
    EXPECT_EQ(prompter->Texts().back(), c.text);
  }
  EXPECT_EQ(Args("S2P_Data"), (std::vector<std::string>{"7", "C", core::DataPathTable.ImageDataPrefix + "S2P_Data"}));
  Script("Tandor", "exit 2\n");
  EXPECT_EQ(MeasureWithSpectra2Profiler("12"), -12);
  // Unlike the guide's mode, a number is handed over whole, not split into digits.
  EXPECT_EQ(Args("S2P_Data")[1], "12");
  // A negative number, or a text that is no mode, starts nothing.
  fs::remove(root_ / "images" / "S2P_Data.args");
  EXPECT_EQ(MeasureWithSpectra2Profiler("-3"), -1);
  EXPECT_EQ(MeasureWithSpectra2Profiler("x"), -1);
  // The stub writes this file when it runs, so its absence shows that no program was started.
  EXPECT_FALSE(fs::exists(root_ / "images" / "S2P_Data.args"));
  // No slot of the buffer is current.
  core::CurrentSlot = 7;
  EXPECT_EQ(MeasureWithSpectra2Guide("31M"), -1);
}

TEST_F(Spectra2, MissingProgramIsNamedToTheUser) {
  fs::remove(platform::fs::HostPath("C:\\Corvane\\Tessaline10\\Brisko"));
  fs::remove(platform::fs::HostPath("C:\\Corvane\\Tessaline10\\Tandor"));
  // A program that cannot be started gives -2, distinct from the -1 for a bad mode or slot and
  // from the exit code results.
  EXPECT_EQ(MeasureWithSpectra2Guide("31M"), -2);
  EXPECT_EQ(MeasureWithSpectra2Profiler("A"), -2);
  EXPECT_EQ(prompter->Texts(),
            (std::vector<std::string>{"Brisko could not be started.", "Tandor could not be started."}));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);
}

TEST_F(Spectra2, ProfilerFillsEveryGeometryAndTheLevelHistogram) {
  Script("Tandor", "percent 30\n");
  // Stale files of an earlier reading are removed before the program starts.
  std::ofstream(root_ / "images" / "S2P_Data.daA") << "stale";
  // Geometry 5 lies beyond the GeometryCount of 5, so this value has to survive the reading.
  core::MeasurementBuffer.Slots[2][5][0] = 0.9;
  ASSERT_EQ(MeasureWithSpectra2Profiler("A"), 0);
  for (int g = 0; g < 5; ++g) EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[2][g][10], 0.30);
  EXPECT_EQ(core::MeasurementBuffer.Slots[2][5][0], 0.9);
  // The spectrum also goes to the measurement result, in the row of the current slot.
  EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[2][10], 0.30);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  // Pixels p % 3000: levels 0..254 take ten values each per cycle, 255 all from 2550 on.
  float total = 0;
  for (float n : core::ImageLevelHistogram) total += n;
  // Every pixel of the 512 by 512 image is counted once. Whole numbers of this size are exact in a
  // float, so comparing for equality works.
  EXPECT_EQ(total, 512.0f * 512.0f);
  // 262144 pixels are 87 full cycles and 1144 more. Level 100 gets 88 * 10 = 880 of them, level
  // 255 gets 87 * 450 = 39150.
  EXPECT_GT(core::ImageLevelHistogram[255], core::ImageLevelHistogram[100]);

  // Pixels beyond every level count at the top one; a pixel of -5 truncates to level 0 and
  // still counts there.
  Script("Tandor", "extreme 1\n");
  // The counts of the previous run serve as the baseline, so they have to be copied before the
  // next run replaces them.
  const float top = core::ImageLevelHistogram[255], bottom = core::ImageLevelHistogram[0];
  ASSERT_EQ(MeasureWithSpectra2Profiler("A"), 0);
  EXPECT_EQ(core::ImageLevelHistogram[255], top + 2);
  // Two pixels leave level 0 for the top level. The one of -5 stays, because -5 / 10 truncates
  // toward zero.
  EXPECT_EQ(core::ImageLevelHistogram[0], bottom - 2);
  total = 0;
  for (float n : core::ImageLevelHistogram) total += n;
  EXPECT_EQ(total, 512.0f * 512.0f);

  // The program writes nothing: -1 after the polls, slot untouched.
  Script("Tandor", "nodata 1\n");
  // Cleared because the earlier readings set it to 1, which would hide whether the failed run
  // touched it.
  core::MeasurementBuffer.SlotFilled[2] = 0;
  EXPECT_EQ(MeasureWithSpectra2Profiler("L"), -1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);
}

}  // namespace
}  // namespace instruments
