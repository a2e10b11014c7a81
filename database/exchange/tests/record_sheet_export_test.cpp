/*
 * Checks the tab-separated record sheet that WriteRecordSheet builds from the global result
 * record, the measuring conditions and the colorant names. Each test fills those globals first,
 * then writes the sheet and splits it into rows and cells. With the header flag set, row 0 is the
 * header and data starts at row 1; without it data starts at row 0. The cases cover cell
 * positions, component numbering, coat codes and growth past the usual 18 data rows.
 */
#include "database/exchange/record_sheet_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/result_export_record.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "database/exchange/tests/export_fixture.h"
#include "platform/text/text.h"

namespace database {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Sheet reads the globals at the moment of the call, so a test has to finish its setup before
// calling it.
class RecordSheetExportTest : public testing::ResultExportTest {
 protected:
  std::vector<std::vector<std::string>> Sheet(int header_flag) {
    std::string text;
    WriteRecordSheet(text, header_flag);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(text)) rows.push_back(Cells(line));
    return rows;
  }
  // Column `cell` of data rows 1..n (row 0 the header).
  static std::vector<std::string> Column(const std::vector<std::vector<std::string>>& rows, std::size_t cell,
                                         std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t row = 1; row <= n && row < rows.size(); ++row) out.push_back(rows[row][cell]);
    return out;
  }
};

TEST_F(RecordSheetExportTest, EveryRowHas55TabEndedCellsAndTheHeaderIsFixed) {
  // No texts, coat code, components or colours: only the texture rows carry values.
  core::ResultExportRecord.CoatKind = 9;
  core::MeasureConditions.GeometryCount = 0;
  std::string text;
  WriteRecordSheet(text, 1);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(text.substr(text.size() - 3), "\t\r\n");
  const std::string zero = "    0.00\t";
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const bool texture_row = (row >= 1 && row <= 3) || (row >= 7 && row <= 9);
    // The three angles take one row each and fill S_G, S_a and S_i. G has no angle, so it stands
    // only in the first row of the target block (row 1) and of the trial block (row 7).
    const std::string values =
        texture_row ? zero + zero + zero + (row == 1 || row == 7 ? zero : "\t") : std::string(4, '\t');
    // 51 empty cells and 4 texture cells make 55. The texture rows keep their places even with no
    // geometries.
    EXPECT_EQ(lines[row], std::string(51, '\t') + values) << row;
  }
  const std::vector<std::string> header = Cells(lines[0]);
  ASSERT_EQ(header.size(), 55u);
  EXPECT_THAT(
      std::vector<std::string>(header.begin(), header.begin() + 21),
      ElementsAre("Unique Code:", "Color Name:", "Color Code:", "Car Maker:", "ID:", "COMMENT:", "Coat Type",
                  "Component", "NAME", "FORMULATION", "ITEM", "L*", "a*", "b*", "X", "Y", "Z", "R", "G", "B", "400nm"));
  // Band cells start at 20 and step by 10 nm: 400 + 30 * 10 = 700 puts the last of 31 bands in
  // cell 50.
  EXPECT_EQ(header[50], "700nm");
  EXPECT_THAT(std::vector<std::string>(header.begin() + 51, header.end()), ElementsAre("S_G", "S_a", "S_i", "G"));

  // Without the header flag only the data rows are written.
  std::string data;
  WriteRecordSheet(data, 0);
  EXPECT_EQ(data, text.substr(lines[0].size() + 2));
}

TEST_F(RecordSheetExportTest, TextsComponentsColoursAndTexturesGoToTheirCells) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.CoatKind = 0;
  platform::text::CopyToField("t1", r.HeaderText1);
  platform::text::CopyToField("t2", r.HeaderText2);
  platform::text::CopyToField("t3", r.HeaderText3);
  platform::text::CopyToField("t4", r.HeaderText4);
  platform::text::CopyToField(std::string(100, 'c'), r.Comment);
  // Slot 0 stays empty, so the colorant in slot 1 must move up to the first component row and be
  // numbered 1.
  r.AbsorptionMetallicIds[1] = 4;
  r.AbsorptionAmounts[1] = 12.345;
  // PearlFlopIds holds pearls in slots 0 to 2 and flop-control colorants in 3 to 5, while
  // FlopAmounts counts from 0: id slot 4 belongs to amount 1.
  r.PearlFlopIds[4] = 6;
  r.FlopAmounts[1] = 1.5;
  Name(core::kAbsorption, 4, "White");
  Name(core::kFlopControl, 6, "Flop");
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 16;  // only the first 16 band cells are filled
  r.TargetSpectra[0].fill(0.125);
  r.TrialSpectra[2].fill(0.5);
  for (int k = 0; k < 10; ++k) {
    // Each value equals its own index, plus 10 for the trial, so a cell shows which array element
    // it came from.
    r.TargetTexture[static_cast<std::size_t>(k)] = static_cast<float>(k);
    r.TrialTexture[static_cast<std::size_t>(k)] = static_cast<float>(10 + k);
  }

  const auto rows = Sheet(1);
  ASSERT_EQ(rows.size(), 19u);
  for (std::size_t row = 1; row <= 18; ++row) {
    ASSERT_EQ(rows[row].size(), 55u);
    // The texts repeat on each of the 18 rows and do not follow their numbering: text 3 comes
    // first, then 2 and 1, and cell 3 stays empty.
    EXPECT_THAT(std::vector<std::string>(rows[row].begin(), rows[row].begin() + 7),
                ElementsAre("t3", "t2", "t1", "", "t4", std::string(63, 'c'), "2M"))
        << row;
  }
  EXPECT_THAT(Column(rows, 7, 3), ElementsAre("1", "2", ""));
  EXPECT_THAT(Column(rows, 8, 3), ElementsAre("White", "Flop", ""));
  EXPECT_THAT(Column(rows, 9, 3), ElementsAre("  12.35(g)", "   1.50(g)", ""));

  // Three geometries: target, trial and substrate rows 1 to 9.
  EXPECT_THAT(Column(rows, 10, 10), ElementsAre("TARGET1", "TARGET2", "TARGET3", "TRIAL1", "TRIAL2", "TRIAL3", "SUB.1",
                                                "SUB.2", "SUB.3", ""));
  // A flat 0.125 spectrum gives L* = 116 * cbrt(0.125) - 16 = 42, and the 0.5 trial gives 116 *
  // 0.7937 - 16 = 76.07. TRIAL3 is row 6 because the three target rows come before the trial rows.
  EXPECT_EQ(rows[1][11], "   42.00");
  EXPECT_EQ(rows[1][12], "    0.00");
  EXPECT_EQ(rows[6][11], "   76.07");
  EXPECT_EQ(rows[1][15], platform::text::Format("%8.2f", 12.5));  // Y of a 1/8 grey
  // Reflectance is written in percent: 0.125 becomes 12.50. Sixteen bands fill cells 20 to 35, so
  // 36 is the first empty one.
  EXPECT_EQ(rows[1][20], "   12.50");
  EXPECT_EQ(rows[1][35], "   12.50");
  EXPECT_EQ(rows[1][36], "");
  EXPECT_EQ(rows[10][10], "");

  // Textures by meaning: S_G, S_a, S_i per angle, target from row 1 and trial from row 7.
  using core::kTextureG, core::kTextureSa15, core::kTextureSg45, core::kTextureSi75;
  EXPECT_EQ(rows[1][52], platform::text::Format("%8.2f", kTextureSa15 + 0.0));
  EXPECT_EQ(rows[2][51], platform::text::Format("%8.2f", kTextureSg45 + 0.0));
  EXPECT_EQ(rows[3][53], platform::text::Format("%8.2f", kTextureSi75 + 0.0));
  EXPECT_EQ(rows[1][54], platform::text::Format("%8.2f", kTextureG + 0.0));
  EXPECT_EQ(rows[9][53], platform::text::Format("%8.2f", 10.0 + kTextureSi75));
  EXPECT_EQ(rows[7][54], platform::text::Format("%8.2f", 10.0 + kTextureG));
  EXPECT_EQ(rows[2][54], "");
  EXPECT_EQ(rows[4][51], "");
}

TEST_F(RecordSheetExportTest, UpperAdditivesAreNumberedByTheirRow) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.CoatKind = 2;
  r.AbsorptionMetallicIds[0] = 1;
  r.AbsorptionMetallicIds[2] = 2;
  r.AdditiveIds[3] = 3;
  r.AbsorptionMetallicIds[5] = 4;
  r.AbsorptionMetallicIds[7] = 5;
  r.PearlFlopIds[0] = 6;
  r.AdditiveIds[9] = 7;
  const auto rows = Sheet(1);
  // Upper colorants count from U1, but an upper additive takes its row in the whole list: three
  // lower and three upper entries precede it, so it is U7 and not U4.
  EXPECT_THAT(Column(rows, 7, 8), ElementsAre("L1", "L2", "L3", "U1", "U2", "U3", "U7", ""));
  EXPECT_EQ(rows[1][6], "3C");
}

TEST_F(RecordSheetExportTest, CoatCodes) {
  std::memcpy(core::SolidBinderCodes[0], "1STG1", 6);
  std::memcpy(core::SolidBinderCodes[1], "1STG2", 6);
  std::memcpy(core::SolidBinderCodes[2], "2STG1", 6);
  std::memcpy(core::SolidBinderCodes[3], "2STG2", 6);
  Name(core::kFlopControl, 1, "1STG2 binder");
  Name(core::kFlopControl, 2, "2STG1 binder");
  Name(core::kFlopControl, 3, "plain");
  Name(core::kFlopControl, 4, "1STG");  // shorter than a code: no match
  struct Case {
    int coat_kind;
    std::vector<int> additives;
    int metallic, pearl;
    const char* code;
  };
  // For a solid the last additive whose name begins with a binder code decides: {1, 2} ends on
  // 2STG1 and gives 2S, {2, 1, 3} gives 1S because 3 matches nothing. No match gives 2S. For coat
  // kinds 2 and 3 an id of 0 counts as filled, while -1 and the out-of-range 100 do not.
  const Case cases[] = {
      {0, {}, -1, -1, "2M"},     {1, {3}, -1, -1, "2S"},       {1, {}, -1, -1, "2S"},  {1, {3, 1}, -1, -1, "1S"},
      {1, {1, 2}, -1, -1, "2S"}, {1, {2, 1, 3}, -1, -1, "1S"}, {1, {4}, -1, -1, "2S"}, {2, {}, 0, -1, "3C"},
      {2, {}, -1, -1, "CM"},     {3, {}, -1, 0, "CD"},         {3, {}, -1, -1, "CM"},  {4, {}, -1, -1, "3D"},
      {5, {}, -1, -1, "3L"},     {2, {}, 100, -1, "CM"},       {9, {}, -1, -1, ""},
  };
  for (const Case& c : cases) {
    core::ResultExportBlock r{};
    r.CoatKind = c.coat_kind;
    for (std::size_t i = 0; i < c.additives.size(); ++i) r.AdditiveIds[i] = static_cast<std::int16_t>(c.additives[i]);
    r.AbsorptionMetallicIds[6] = c.metallic;
    r.PearlFlopIds[0] = c.pearl;
    core::ResultExportRecord = r;
    EXPECT_EQ(RecordSheetCoatCode(), c.code)
        << "coat kind " << c.coat_kind << ", " << c.additives.size() << " additives";
  }
}

TEST_F(RecordSheetExportTest, ResultsBeyondEighteenRowsGetFurtherRows) {
  core::ResultExportBlock& r = core::ResultExportRecord;
  r.CoatKind = 5;
  for (int i = 0; i < 15; ++i) {
    r.Slots.Ids[i] = static_cast<std::int16_t>(i);
    // Eight lower and seven upper slots, with five lower and five upper additives, give 8 + 5 + 7
    // + 5 = 25 components.
    r.Slots.Layers[i] = i < 8 ? 0 : 1;
    r.Slots.Classes[i] = static_cast<std::uint8_t>(i % 4);
    r.Slots.Amounts[i] = 1.0;
  }
  for (int i = 0; i < 10; ++i) r.AdditiveIds[i] = static_cast<std::int16_t>(90 + i);
  for (int c = 0; c < 4; ++c)
    for (int id = 0; id < 15; ++id) Name(c, id, platform::text::Format("K%d-%d", c, id));
  for (int id = 90; id < 100; ++id) Name(core::kFlopControl, id, platform::text::Format("A%d", id));
  core::MeasureConditions.GeometryCount = 10;

  const auto rows = Sheet(0);
  // 30 colour rows outnumber the 25 components.
  ASSERT_EQ(rows.size(), 30u);
  std::vector<std::string> expected_numbers;
  for (int i = 1; i <= 13; ++i) expected_numbers.push_back(platform::text::Format("L%d", i));
  for (int i = 1; i <= 7; ++i) expected_numbers.push_back(platform::text::Format("U%d", i));
  // Upper additives take their row number: 8 + 5 lower and 7 upper entries fill rows 1 to 20, so
  // the first is U21.
  for (int row = 21; row <= 25; ++row) expected_numbers.push_back(platform::text::Format("U%d", row));
  for (int row = 26; row <= 30; ++row) expected_numbers.push_back("");
  std::vector<std::string> numbers;
  for (const auto& row : rows) numbers.push_back(row[7]);
  EXPECT_THAT(numbers, ElementsAreArray(expected_numbers));
  EXPECT_EQ(rows[0][8], "K0-0");
  EXPECT_EQ(rows[1][8], "K1-1");
  EXPECT_EQ(rows[24][8], "A99");
  EXPECT_EQ(rows[29][10], "SUB.10");
  EXPECT_EQ(rows[29][6], "3L");
}

}  // namespace
}  // namespace database
