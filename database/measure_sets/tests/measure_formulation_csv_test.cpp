// The measure-and-formulation list's CSV import: each six-line group appended as a record's
// target side with its images under the target names, and files it refuses left without a
// trace.

#include "database/measure_sets/measure_formulation_csv.h"

#include <gtest/gtest.h>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/texture_values.h"
#include "database/measure_sets/measured_csv_reader.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace database::testing {
namespace {

namespace codec = core::measure_codec;
using platform::text::Format;

constexpr const char* kFile = "C:\\m\\Pairs.mdat";
constexpr std::size_t kRecord = 41200, kImageRecord = 70880;

class MeasureFormulationCsvTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    core::MeasureConditions.MeasureType = 3;  // four views and the image companion
    core::MeasureConditions.InstrumentBandCount = 31;
    platform::text::CopyToField(kFile, core::SettingsBlock.MeasureDataFilePath);
    // One record there already, named so that it can be told apart.
    std::vector<std::uint8_t> first(kRecord, 0);
    codec::PutText("OLD", first, 0, 64);
    Put(kFile, first);
    Zeros(core::CompanionPath(kFile, "mdat2"), kImageRecord, 1);
    core::MeasureDataRecordCount = 1;
    core::ClearMarks(core::MatchFileMarks);
    // With one record, at index 0, mark 1 is the place after the last record. The import test
    // expects the mark to move with the count, to 3.
    core::MatchFileMarks[1] = core::kMarkSelected;
  }

  // Value v of group r, geometry g, band b, as Export A prints it (percent, three decimals).
  static double Printed(int r, int g, int b) { return 10.0 + 20.0 * r + 1.5 * g + 0.123 * b; }
  // An Export A file of groups numbered `numbers`, with ID "R-<n>" and texture values.
  static std::string Csv(std::initializer_list<int> numbers) {
    // The first three lines are filler to the reader; the fourth must name the columns, and it
    // also has some the reader does not look up by name.
    std::string csv = "Lot,Sun Dec 27 09:05:07 2026\r\nD65,10\r\n\r\nNo.,ID,COMMENT,Angle,S_G,S_i,S_a,G";
    for (int b = 0; b < 31; ++b) csv += Format(",%dnm", 400 + 10 * b);
    csv += "\r\n";
    int r = 0;
    for (int n : numbers) {
      for (int g = 0; g < 6; ++g) {
        // The number, ID and comment stand on a group's first line; the other lines begin with
        // empty fields, so that the angle keeps its column.
        csv += g == 0 ? Format("No.%d,R-%d,note %d", n, n, n) : std::string(",,");
        csv += ", 15.0";
        if (g == 1)
          csv += Format(",%5.2f,%5.2f,%5.2f,%5.2f", 1.1 + r, 1.2 + r, 1.3 + r, 4.0 + r);
        else if (g == 3)
          csv += Format(",%5.2f,%5.2f,%5.2f,", 2.1 + r, 2.2 + r, 2.3 + r);
        else if (g == 4)
          csv += Format(",%5.2f,%5.2f,%5.2f,", 3.1 + r, 3.2 + r, 3.3 + r);
        else
          csv += ",,,,";
        // For r = 1, g = 2, b = 10 this prints 34.230, which the import must store as 0.3423.
        for (int b = 0; b < 31; ++b) csv += Format(",%7.3f", Printed(r, g, b));
        csv += "\r\n";
      }
      ++r;
    }
    return csv;
  }
  static void PutText(const std::string& path, const std::string& text) {
    Put(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  static std::string Image(int record, int side, int view) {
    // The record comes first in this helper but the side first in the call; side 0 is the target,
    // 1 the trial.
    return core::BuildSampleImagePath(core::kImageSourceMeasureFile, side, record, 0, 0, view);
  }
  // The width is an image's identity in these tests: a copied file is recognised by the width it
  // was made with.
  static void Picture(const std::string& path, int width) {
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(width, 2).Save(Host(path)));
  }
  static int PictureWidth(const std::string& path) {
    platform::gfx::Image image;
    return image.Load(Host(path)) ? image.Width() : 0;
  }
  // Record i, read on its own (a full list is 824 MB).
  static codec::MeasureFormulationSummary Stored(int i) {
    // A record that cannot be read whole comes back empty, so a check on its name fails.
    codec::MeasureFormulationSummary m{};
    platform::fs::RecordFile file;
    std::vector<std::uint8_t> bytes(kRecord);
    if (file.Open(kFile, kRecord, platform::fs::RecordFile::Access::Read) &&
        file.Read(static_cast<std::uint64_t>(i), bytes) == static_cast<long long>(kRecord))
      codec::Unpack(bytes, m);
    return m;
  }
};

// Group numbers 3 and 8 differ from the record indices 1 and 2 they land on, which shows that the
// source images go by the number in the file and the targets by the record.
TEST_F(MeasureFormulationCsvTest, TwoGroupsAppendTwoTargetsWithTheirImagesUnderTheTargetNames) {
  PutText("C:\\in\\Two.csv", Csv({3, 8}));
  // Group No.3 has three of its four images beside the file; No.8 has none.
  Picture("C:\\in\\IMD_Two_00003_M.bmp", 31);
  Picture("C:\\in\\IMD_Two_00003_S15.bmp", 32);
  Picture("C:\\in\\IMD_Two_00003_S45.bmp", 33);
  // Images left at the positions the import fills, on both sides.
  Picture(Image(1, 0, 4), 9);
  Picture(Image(1, 1, 1), 9);
  Picture(Image(2, 0, 1), 9);

  ASSERT_EQ(ImportMeasureFormulationCsv("C:\\in\\Two.csv"), 0);
  EXPECT_EQ(core::MeasureDataRecordCount, 3);
  EXPECT_EQ(Bytes(kFile).size(), 3 * kRecord);
  EXPECT_EQ(Bytes(core::CompanionPath(kFile, "mdat2")).size(), 3 * kImageRecord);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(core::MatchFileMarks[i], i == 3 ? core::kMarkSelected : core::kMarkNone) << i;
  EXPECT_EQ(Stored(0).name, "OLD");

  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    const codec::MeasureFormulationSummary m = Stored(1 + r);
    EXPECT_EQ(m.name, r == 0 ? "R-3" : "R-8");
    EXPECT_EQ(m.comment, r == 0 ? "note 3" : "note 8");
    using namespace core;
    const int order[10] = {kTextureSg15, kTextureSi15, kTextureSa15, kTextureG,    kTextureSg45,
                           kTextureSi45, kTextureSa45, kTextureSg75, kTextureSi75, kTextureSa75};
    const double expected[10] = {1.1, 1.2, 1.3, 4.0, 2.1, 2.2, 2.3, 3.1, 3.2, 3.3};
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(m.target_texture[order[k]], expected[k] + r, 1e-5) << k;
    // A printed step of 0.001 percent is 1e-5 as a fraction, so the tolerance of 5e-7 catches an
    // error in the last printed digit.
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 31; ++b) EXPECT_NEAR(m.target[g][b], Printed(r, g, b) / 100.0, 5e-7) << g << " " << b;
    for (int g = 6; g < 10; ++g) EXPECT_EQ(m.target[g][0], 0.0f);
    // The trial side and the formula stay empty.
    EXPECT_EQ(m.trial[0][0], 0.0f);
    EXPECT_EQ(m.trial_texture[0], 0.0f);
    // Empty formula slots hold -1 and not 0, so a record of plain zeros would not pass.
    EXPECT_EQ(m.group_ids[0], -1);
    EXPECT_EQ(m.slot_ids[14], -1);
  }

  // Widths 31, 32 and 33 show that _M, _S15 and _S45 became views 1, 2 and 3.
  EXPECT_EQ(PictureWidth(Image(1, 0, 1)), 31);
  EXPECT_EQ(PictureWidth(Image(1, 0, 2)), 32);
  EXPECT_EQ(PictureWidth(Image(1, 0, 3)), 33);
  EXPECT_FALSE(platform::fs::FileExists(Image(1, 0, 4)));  // its source is missing
  EXPECT_FALSE(platform::fs::FileExists(Image(1, 1, 1)));
  EXPECT_FALSE(platform::fs::FileExists(Image(2, 0, 1)));
  EXPECT_EQ(Image(1, 0, 1), "C:\\m\\IMD_Pairs._00001_MS.bmp");

  // A second run appends the groups again.
  ASSERT_EQ(ImportMeasureFormulationCsv("C:\\in\\Two.csv"), 0);
  EXPECT_EQ(core::MeasureDataRecordCount, 5);
  EXPECT_EQ(Stored(4).name, "R-8");
  EXPECT_EQ(PictureWidth(Image(3, 0, 2)), 32);
}

// A refused file must leave records, count, marks and images alone. The last case spells the known
// column names in another case, which shows that the header is matched exactly. Of the three, just
// the file that does not open gives a message.
TEST_F(MeasureFormulationCsvTest, RefusedFilesChangeNothing) {
  const struct {
    const char* name;
    std::string text;  // empty: no file at all
    bool message;
  } cases[] = {
      {"missing", "", true},
      {"three lines", "a\r\nb\r\nc\r\n", false},
      {"no known column", "a\r\nb\r\nc\r\nNo.,Id,Comment,S_g,400NM\r\nNo.1,x,y,1,2\r\n", false},
  };
  // Lies at the position the import would fill next, so it shows whether images are touched before
  // the file is accepted.
  Picture(Image(1, 1, 0), 5);
  const auto before = Bytes(kFile);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Format("C:\\in\\%s.csv", c.name);
    if (!c.text.empty()) PutText(path, c.text);
    const std::size_t shown = Shown().size();
    EXPECT_EQ(ImportMeasureFormulationCsv(path), -1);
    EXPECT_EQ(Shown().size(), shown + (c.message ? 1 : 0));
    if (c.message) {
      EXPECT_EQ(Shown().back(), "Can not open csv file " + path);
    }
    EXPECT_EQ(Bytes(kFile), before);
    EXPECT_EQ(core::MeasureDataRecordCount, 1);
    EXPECT_EQ(core::MatchFileMarks[1], core::kMarkSelected);
    EXPECT_EQ(PictureWidth(Image(1, 1, 0)), 5);
  }
}

TEST_F(MeasureFormulationCsvTest, StopsAtTheListsCapacity) {
  core::MeasureConditions.MeasureType = 0;
  // 19,999 records leave one free place for two groups: the first lands at index 19,999, the
  // second is left out with a message, and the call still returns 0.
  Zeros(kFile, kRecord, 19999);
  PutText("C:\\in\\Two.csv", Csv({1, 2}));
  ASSERT_EQ(ImportMeasureFormulationCsv("C:\\in\\Two.csv"), 0);
  EXPECT_EQ(core::MeasureDataRecordCount, 20000);
  EXPECT_EQ(Stored(19999).name, "R-1");
  EXPECT_NE(Shown().back().find("full"), std::string::npos);
}

// The header has 400nm in columns 2 and 4, where the first line holds 1 and 50: 0.5 proves that
// the later column was used, as the earlier would give 0.01. The next band would be field 5, past
// the line's end. Six lines form the one group; the two after them are dropped.
TEST_F(MeasureFormulationCsvTest, ReaderTakesGroupsOfSixAndTheLaterOfTwiceNamedColumns) {
  const std::string text =
      "1\r\n2\r\n3\r\nNo.,ID,400nm,COMMENT,400nm\r\n"
      "Nox,a,1,c,50\r\n,\r\n,\r\n,\r\n,\r\n,\r\n"  // no digits after the third character: image 0
      "No.12,b\r\n,\r\n";                          // a short last group
  Put("C:\\in\\r.csv", std::vector<std::uint8_t>(text.begin(), text.end()));
  const auto csv = ReadMeasuredCsv("C:\\in\\r.csv");
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->folder, "C:\\in\\");
  EXPECT_EQ(csv->name, "r");
  ASSERT_EQ(csv->groups.size(), 1u);
  const MeasuredCsvGroup& g = csv->groups[0];
  EXPECT_EQ(g.number, 0);
  EXPECT_EQ(g.id, "a");
  EXPECT_EQ(g.comment, "c");
  EXPECT_FLOAT_EQ(g.spectra[0][0], 0.5f);
  EXPECT_EQ(g.spectra[0][1], 0.0f);  // beyond the line's end
  EXPECT_FALSE(g.has_texture);
}

}  // namespace
}  // namespace database::testing
