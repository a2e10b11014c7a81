/*
 * Checks the file of user illuminants, from single records up to the table loaded from it. Records
 * pass through one global buffer: a read fills it and the field functions decode it, while a write
 * stores what was last set there. Loading goes through the file, copies names and spectra into a
 * global table and derives a white point per observer. The tests build their own file under a
 * temporary drive root and capture the messages shown to the user.
 */
#include "core/colour/illuminant_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/colour/colour_matching_tables.h"
#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace core {
namespace {

class IlluminantFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep the folders of parallel test processes apart; a folder left by
    // an earlier run is removed first.
    root_ = std::filesystem::temp_directory_path() / ("orbanth_illuminant_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::fs::SetDriveRoot(root_);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    // The folders must be set before BuildDataPaths, which takes no arguments and fills the path
    // table that the tests use.
    DataFolder = "C:\\Corvane\\RiVodi";
    PrimaryDataFolder = DataFolder;
    BuildDataPaths();
    std::memset(IlluminantRecordBuffer, 0, kIlluminantRecordSize);
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    std::filesystem::remove_all(root_);
  }

  // A file of `rows` records: row n named "L<n>" with SPD value n + 1 + k/100 at point k.
  void WriteFile(int rows) {
    // Record layout: name at byte 0, spectrum from byte 64 as 8-byte doubles, extra value at 712.
    // Point 80 starts at 64 + 640 = 704 and so ends right where the extra value begins. The zero
    // fill also terminates the name.
    std::vector<std::uint8_t> bytes(rows * kIlluminantRecordSize, 0);
    for (int n = 0; n < rows; ++n) {
      std::uint8_t* r = bytes.data() + n * kIlluminantRecordSize;
      const std::string name = "L" + std::to_string(n);
      std::memcpy(r, name.data(), name.size());
      for (int k = 0; k < kSpdPoints; ++k) {
        const double v = n + 1 + k / 100.0;
        std::memcpy(r + 64 + 8 * k, &v, 8);  // the test host is little-endian, as the file
      }
      const double extra = 0.5 * n;
      std::memcpy(r + 712, &extra, 8);
    }
    const auto path = platform::fs::HostPath(DataPathTable.IlluminantPath);
    std::filesystem::create_directories(path.parent_path());
    // A failed ASSERT in a helper leaves the helper but not the calling test, which then runs on
    // without the file.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(DataPathTable.IlluminantPath, bytes));
  }

  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

TEST_F(IlluminantFileTest, RecordFieldsAtTheirOffsets) {
  WriteFile(100);
  // Op 0 reads a record into the buffer and op 1 writes the buffer out. Record 42 holds 42 + 1 +
  // 0.80 = 43.8 at point 80 and 0.5 * 42 = 21 as its extra value.
  ASSERT_EQ(AccessIlluminantRecord(42, 0), 0);
  EXPECT_EQ(IlluminantRecordName(), "L42");
  double spd[kSpdPoints];
  IlluminantRecordSpd(spd);
  EXPECT_EQ(spd[0], 43.0);
  EXPECT_EQ(spd[80], 43.8);
  EXPECT_EQ(IlluminantRecordExtra(), 21.0);
  // Written back as record 7: only that record changes, byte for byte.
  for (double& v : spd) v = 2.0;
  SetIlluminantRecord("Written", spd, 9.0);
  ASSERT_EQ(AccessIlluminantRecord(7, 1), 0);
  const auto bytes = platform::fs::ReadWholeFile(DataPathTable.IlluminantPath).value();
  // An unchanged size shows that the record was replaced in place, neither appended nor the file
  // cut short; record 8 below shows that the write stopped at its own end.
  ASSERT_EQ(bytes.size(), 100 * kIlluminantRecordSize);
  const std::uint8_t* r7 = bytes.data() + 7 * kIlluminantRecordSize;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r7)), "Written");
  double v;
  std::memcpy(&v, r7 + 64 + 8 * 80, 8);
  EXPECT_EQ(v, 2.0);
  std::memcpy(&v, r7 + 712, 8);
  EXPECT_EQ(v, 9.0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 8 * kIlluminantRecordSize)), "L8");
  EXPECT_EQ(prompter_->Texts().size(), 0u);
  EXPECT_EQ(AccessIlluminantRecord(7, 5), 0);  // another op does nothing
}

TEST_F(IlluminantFileTest, FailuresShowTheFileFamilysMessages) {
  EXPECT_EQ(AccessIlluminantRecord(0, 0), -1);
  EXPECT_EQ(AccessIlluminantRecord(0, 1), -1);  // a write never creates the file
  // This has to come before WriteFile, which creates the file itself.
  EXPECT_FALSE(platform::fs::FileExists(DataPathTable.IlluminantPath));
  WriteFile(3);
  // With the file now present it opens, so a negative index fails at the seek and gives the third
  // message instead of the open error.
  EXPECT_EQ(AccessIlluminantRecord(-1, 0), -1);
  const auto texts = prompter_->Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Can not open Illuminantr Data file.");
  EXPECT_EQ(texts[1], "Can not open Illuminantr Data file.");
  EXPECT_EQ(texts[2], "Seek error Illuminantr Data file.");
}

TEST_F(IlluminantFileTest, LoadFillsTheTableWithWhitePointsOverTheWeightedBands) {
  WriteFile(100);
  ASSERT_EQ(LoadUserIlluminants(), 0);
  EXPECT_STREQ(UserIlluminantTable.Name[99], "L99");
  EXPECT_EQ(UserIlluminantTable.Spd[5][10], 6.1);
  // The expected white is summed independently for both observers and scaled so that Y is 100,
  // which is why X and Z are divided by sy.
  for (int obs = 0; obs < 2; ++obs) {
    double sx = 0, sy = 0, sz = 0;
    for (int i = 0; i < 31; ++i) {
      const int k = 4 + 2 * i;  // 400..700 nm at 10 nm
      const double s = UserIlluminantTable.Spd[5][k];
      sx += s * ColourMatchingTables[obs][k][0];
      sy += s * ColourMatchingTables[obs][k][1];
      sz += s * ColourMatchingTables[obs][k][2];
    }
    EXPECT_NEAR(UserIlluminantTable.WhitePoint[obs][5][0], 100.0 * sx / sy, 1e-12);
    EXPECT_EQ(UserIlluminantTable.WhitePoint[obs][5][1], 100.0);
    EXPECT_NEAR(UserIlluminantTable.WhitePoint[obs][5][2], 100.0 * sz / sy, 1e-12);
  }
  // The bands that the tristimulus weighting uses, whatever range the instrument has: a
  // 380..780 nm range at 5 nm gives the same white points.
  const double before = UserIlluminantTable.WhitePoint[0][5][0];
  SettingsBlock.WavelengthRange[0] = 380;
  SettingsBlock.WavelengthRange[1] = 780;
  SettingsBlock.WavelengthRange[2] = 5;
  ASSERT_EQ(LoadUserIlluminants(), 0);
  // Exact equality is right here: the reload sums the same bands of the same data, so not even
  // rounding may differ.
  EXPECT_EQ(UserIlluminantTable.WhitePoint[0][5][0], before);
  EXPECT_EQ(prompter_->Texts().size(), 0u);
}

TEST_F(IlluminantFileTest, EmptyAndMissingRowsAreClearedNotCopied) {
  WriteFile(4);
  ASSERT_EQ(LoadUserIlluminants(), 0);  // a short file is no failure
  EXPECT_STREQ(UserIlluminantTable.Name[3], "L3");
  // The table is global and may still hold a row 4 from an earlier full load, so the loader has to
  // clear rows past the end of the file.
  EXPECT_STREQ(UserIlluminantTable.Name[4], "");
  EXPECT_EQ(UserIlluminantTable.Spd[4][0], 0.0);
  // Scaling by 100 / Y would divide zero by zero for this row; the white point has to stay 0, not
  // NaN.
  EXPECT_EQ(UserIlluminantTable.WhitePoint[1][4][0], 0.0);  // an all-zero SPD has no white
  EXPECT_EQ(prompter_->Texts().size(), 0u);
  // A missing file: one message, every row cleared.
  std::filesystem::remove(platform::fs::HostPath(DataPathTable.IlluminantPath));
  EXPECT_EQ(LoadUserIlluminants(), -1);
  // Row 3 was loaded above, so this shows that a failed load discards the old contents. The single
  // message shows that the failure is not reported again for every row.
  EXPECT_STREQ(UserIlluminantTable.Name[3], "");
  EXPECT_EQ(UserIlluminantTable.Spd[3][5], 0.0);
  EXPECT_EQ(prompter_->Texts().size(), 1u);
}

}  // namespace
}  // namespace core
