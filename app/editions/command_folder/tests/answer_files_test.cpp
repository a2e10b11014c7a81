// The result files' formula block and texts: the coat kinds' layouts with the balance line, a
// coat kind without a layout, and the history mode of the correction result.

#include "app/editions/command_folder/answer_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/command_folder/tests/command_folder_fixture.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "database/store/trial_fields.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace app::vld::testing {
namespace {

class AnswerFilesTest : public CommandFolderTest {
 protected:
  void SetUp() override {
    CommandFolderTest::SetUp();
    std::memcpy(saved_, core::ColorantName, sizeof saved_);
    std::strcpy(core::ColorantName[0][1], "AB-RED");
    std::strcpy(core::ColorantName[0][2], "AB-BLUE");
    std::strcpy(core::ColorantName[1][3], "EM-ALU");
    core::CurrentWork = 4;
    Fill(core::WorkTable[4].TargetSpectra, 0.5);
  }
  void TearDown() override {
    std::memcpy(core::ColorantName, saved_, sizeof saved_);
    CommandFolderTest::TearDown();
  }
  static void Output(int c, int coat_type, const char* notes) {
    core::OutputRecord& o = core::OutputTable[c];
    Fill(o.PredictedSpectra, 0.45);
    std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), std::int16_t{-1});
    database::OutputCoatType(o) = static_cast<std::int16_t>(coat_type);
    std::strcpy(o.Comment, notes);
    std::strcpy(o.HeaderText3, "MAKER");
  }
  std::vector<std::vector<std::string>> Rows(const std::string& name) const {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(File(name))) rows.push_back(Cells(line));
    return rows;
  }
  // The picture template; without it no picture is made.
  void Blank() const {
    platform::gfx::Image blank = platform::gfx::Image::Create(4, 300);
    blank.Fill(platform::gfx::RGB(255, 255, 255));
    ASSERT_TRUE(blank.Save((folder_ / "BLANK.bmp").string()));
  }
  char saved_[core::kColorantCategories][core::kColorantSlots][64];
};

constexpr int kF = 7 + 31;  // the first formula row with 31 bands

TEST_F(AnswerFilesTest, FormulaBlocksFollowTheCoatKinds) {
  Output(0, 4, "three coats");  // base absorption 1-4, top absorption 5-6 and metallic
  core::OutputTable[0].Formula.Ids[0] = 1, core::OutputTable[0].Formula.Amounts[0] = 30.0;
  core::OutputTable[0].Formula.Ids[4] = 2, core::OutputTable[0].Formula.Amounts[4] = 50.0;
  core::OutputTable[0].Formula.Ids[6] = 3, core::OutputTable[0].Formula.Amounts[6] = 10.0;
  Output(1, 5, "no layout");
  core::OutputTable[1].Formula.Ids[0] = 1, core::OutputTable[1].Formula.Amounts[0] = 20.0;
  ASSERT_EQ(WriteM3File(CommandFolderPath(), SplitRequestLine("3,5,P"), 2), 0);
  const auto rows = Rows("M3_005.txt");
  ASSERT_EQ(rows.size(), 68u);
  EXPECT_EQ(rows[kF][4], "AB-RED");
  EXPECT_EQ(rows[kF][5], "  30.000");
  EXPECT_EQ(rows[kF + 1][4], "");  // the base holds one line
  EXPECT_EQ(rows[kF + 12][4], "AB-BLUE");
  EXPECT_EQ(rows[kF + 13][4], "EM-ALU");
  EXPECT_EQ(rows[kF + 14][4], "37 465");  // paint line 2's balance: 100 - 60
  EXPECT_EQ(rows[kF + 14][5], "  40.000");
  EXPECT_EQ(rows[kF + 26][4], "P");
  // Coat kind 5 has no layout and no letter, but its texts and values.
  EXPECT_EQ(rows[kF][7], "");
  EXPECT_EQ(rows[kF + 26][7], "");
  EXPECT_EQ(rows[kF + 21][7], "MAKER");
  EXPECT_NE(rows[kF + 25][7], "");
  // The notes row always has the three outputs' notes.
  EXPECT_EQ(rows[kF + 24], (std::vector<std::string>{"Comment", "three coats", "no layout", ""}));

  // A top coat of 99.98 % or more gets no balance line.
  core::OutputTable[0].Formula.Amounts[4] = 89.99;
  ASSERT_EQ(WriteM3File(CommandFolderPath(), SplitRequestLine("3,5,P"), 2), 0);
  EXPECT_EQ(Rows("M3_005.txt")[kF + 14][4], "");
}

// The sparkle rows name their values by meaning, whatever place the values hold in the record.
TEST_F(AnswerFilesTest, SparkleRowsReportIntensityAndAreaByName) {
  std::array<float, 10> texture{};
  texture[core::kTextureSi15] = 1.5f, texture[core::kTextureSa15] = 2.5f;
  texture[core::kTextureSi45] = 3.5f, texture[core::kTextureSa45] = 4.5f;
  Output(0, 0, "sparkle");
  std::copy(texture.begin(), texture.end(), core::OutputTable[0].TextureValues);
  ASSERT_EQ(WriteM3File(CommandFolderPath(), SplitRequestLine("3,5,M"), 0), 0);
  const auto m3 = Rows("M3_005.txt");
  EXPECT_EQ(m3[kF + 27][0], "Si");
  EXPECT_EQ((std::vector<std::string>{m3[kF + 27][4], m3[kF + 27][5]}), (std::vector<std::string>{"   1.5", "   3.5"}));
  EXPECT_EQ((std::vector<std::string>{m3[kF + 28][4], m3[kF + 28][5]}), (std::vector<std::string>{"   2.5", "   4.5"}));

  InstrumentMemoryTable memory{};
  Fill(memory[0].spectra, 0.4);
  memory[0].texture = texture;
  ASSERT_EQ(WriteM1File(CommandFolderPath(), memory, SplitRequestLine("1,L,5,T"), 0, 999), 0);
  const auto m1 = Rows("M1_005.txt");
  EXPECT_EQ((std::vector<std::string>{m1[8 + 31][0], m1[8 + 31][1], m1[8 + 31][2]}),
            (std::vector<std::string>{"Si/Sa15", "   1.5", "   2.5"}));
  EXPECT_EQ((std::vector<std::string>{m1[9 + 31][1], m1[9 + 31][2]}), (std::vector<std::string>{"   3.5", "   4.5"}));
}

TEST_F(AnswerFilesTest, HistoryModeRepeatsTheShownCandidatesTexts) {
  Output(0, 0, "first");
  Output(1, 0, "second");
  core::CurrentOutput = 1;
  for (int t = 0; t < 2; ++t) {
    core::HistoryRecord& h = core::HistoryTable[t];
    Fill(h.TrialSpectra, 0.46);
    std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
    std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
    h.Formula.Ids[0] = 1;
    h.Formula.Amounts[0] = 10.0 + t;
  }
  core::CurrentHistoryStep = 1;
  ASSERT_EQ(WriteM4File(CommandFolderPath(), SplitRequestLine("4,5,C2"), 0, "C2"), 0);
  const auto rows = Rows("M4_005_C2.txt");
  EXPECT_EQ(rows[kF][5], "  10.000");  // the columns are history steps 0, 1, 2
  EXPECT_EQ(rows[kF][8], "  11.000");
  EXPECT_EQ(rows[kF + 24], (std::vector<std::string>{"Comment", "second"}));
  EXPECT_EQ(rows[kF][10], "") << "step 2 is empty: the block stops";

  // The shown step empty: no answer at all.
  core::CurrentHistoryStep = 2;
  EXPECT_EQ(WriteM4File(CommandFolderPath(), SplitRequestLine("4,5,C2"), 0, "A"), -1);
  EXPECT_FALSE(Exists("M4_005_A.txt"));
}

// An empty reading keeps its column group at 0.000 but gets no picture; the status counts the
// readings taken so far; pictures are numbered only for a source "A".
TEST_F(AnswerFilesTest, MeasurementFileReportsEmptyReadingsAndCountsTheStatus) {
  Blank();
  InstrumentMemoryTable memory{};
  Fill(memory[0].spectra, 0.4);
  memory[0].name = "first";
  memory[2].name = "third";
  Fill(memory[2].spectra, 0.6);  // behind the empty reading 1
  ASSERT_EQ(WriteM1File(CommandFolderPath(), memory, SplitRequestLine("1,A,5,T"), 2, 5), 0);
  const auto rows = Rows("M1_005.txt");
  ASSERT_EQ(rows.size(), 41u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), 10u) << row[0];
  EXPECT_EQ(rows[1][1], "3-5");
  EXPECT_EQ((std::vector<std::string>{rows[3][1], rows[3][4], rows[3][7]}),
            (std::vector<std::string>{" 40.000", "  0.000", " 60.000"}));
  EXPECT_EQ((std::vector<std::string>{rows[34][4], rows[35][5], rows[36][6]}),
            (std::vector<std::string>{"   0.000", "   0.000", "   0.000"}));
  EXPECT_EQ((std::vector<std::string>{rows[37][1], rows[37][7]}), (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(Exists("M1_005_1.bmp"));
  EXPECT_FALSE(Exists("M1_005_2.bmp"));
  EXPECT_FALSE(Exists("M1_005_3.bmp")) << "the pictures stop at the first empty reading";

  // Any other source: every reading's picture takes the sample's name.
  ASSERT_EQ(WriteM1File(CommandFolderPath(), memory, SplitRequestLine("1,B,5,T"), 0, 999), 0);
  EXPECT_TRUE(Exists("M1_005_T.bmp"));
  EXPECT_EQ(Rows("M1_005.txt")[1][1], "Ok");
}

// The band rows run over the instrument's band count, the edition's, not the calculation range's.
TEST_F(AnswerFilesTest, MeasurementFileBandRowsFollowTheInstrumentsBands) {
  Blank();
  InstrumentMemoryTable memory{};
  Fill(memory[0].spectra, 0.4);
  for (const auto& [instrument, calculation] : {std::pair{16, 31}, std::pair{31, 16}}) {
    SCOPED_TRACE(instrument);
    core::MeasureConditions.InstrumentBandCount = instrument;
    core::MeasureConditions.BandCount = calculation;
    ASSERT_EQ(WriteM1File(CommandFolderPath(), memory, SplitRequestLine("1,A,5,T"), 0, 1), 0);
    const auto rows = Rows("M1_005.txt");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(instrument + 10));
    EXPECT_EQ(rows[2 + instrument][0], platform::text::Format("%3dnm", 400 + 10 * (instrument - 1)));
    EXPECT_EQ(rows[3 + instrument][0], "L*");
  }
}

// An empty target keeps its reflectance cells but no colour values; an empty output 1 ends the
// formula and text columns of M3 but not output 2's spectra, and only M4 makes its picture.
TEST_F(AnswerFilesTest, EmptySamplesInTheResultFiles) {
  Blank();
  core::WorkTable[4].TargetSpectra = core::AngleSpectra{};
  Output(0, 0, "one");
  Output(2, 0, "three");
  core::OutputTable[2].Formula.Ids[0] = 1, core::OutputTable[2].Formula.Amounts[0] = 5.0;
  ASSERT_EQ(WriteM3File(CommandFolderPath(), SplitRequestLine("3,5,M"), 0), 0);
  const auto m3 = Rows("M3_005.txt");
  EXPECT_EQ(m3[4][1], "  0.000");
  EXPECT_EQ(m3[4 + 31][1], "") << "no L* of an empty target";
  EXPECT_EQ(m3[4][10], " 45.000");
  EXPECT_NE(m3[4 + 31][10], "");
  EXPECT_EQ(m3[kF][10], "");
  EXPECT_EQ(m3[kF + 21][10], "");
  EXPECT_EQ(m3[kF + 25][10], "");
  EXPECT_EQ(m3[kF + 21][4], "MAKER");
  EXPECT_TRUE(Exists("M3_005_A1.bmp"));
  EXPECT_FALSE(Exists("M3_005_A3.bmp"));

  ASSERT_EQ(WriteM4File(CommandFolderPath(), SplitRequestLine("4,5,A"), 0, "A"), 0);
  EXPECT_TRUE(Exists("M4_005_A3.bmp"));
  EXPECT_FALSE(Exists("M4_005_A2.bmp"));
  EXPECT_EQ(Rows("M4_005_A.txt")[kF + 24], (std::vector<std::string>{"Comment", "one"}));
}

}  // namespace
}  // namespace app::vld::testing
