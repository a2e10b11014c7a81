// "Data Export": which rows a colorant exports in each panel mode, the header's formulation
// positions and code name, and the file the writer makes of them.

#include "gui/primarydata/primary_record_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/data/settings_block.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/primarydata/tests/primary_folder_fixture.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::primarydata {
namespace {

// The colorant tables are process-wide arrays, so this fixture empties them before and after each
// test. Lines and Cells take the written file apart again, so the expectations can address it by
// line and cell.
class PrimaryExportTest : public testing::PrimaryFolderTest {
 protected:
  // Other tests leave colorant tables filled; these read only what they set.
  void SetUp() override {
    PrimaryFolderTest::SetUp();
    ClearColorants();
  }
  void TearDown() override {
    ClearColorants();
    PrimaryFolderTest::TearDown();
  }
  // Spectra are cleared for colorant 3 alone, the only one whose spectra a test here fills. A test
  // that fills another colorant's spectra has to extend these loops, or its values stay behind for
  // the next test.
  static void ClearColorants() {
    for (auto& l : core::ClLevelConc) std::fill(std::begin(l), std::end(l), 0.0);
    for (auto& l : core::ClStepShare1) std::fill(std::begin(l), std::end(l), 0.0);
    for (auto& l : core::ClStepShare2) std::fill(std::begin(l), std::end(l), 0.0);
    for (auto& l : core::ClEbShare1) std::fill(std::begin(l), std::end(l), 0.0);
    for (auto& l : core::ClLevelSpectraW[3]) l = {};
    for (auto& l : core::ClLevelSpectraB[3]) l = {};
    for (auto& l : core::ClEbShare2) std::fill(std::begin(l), std::end(l), 0.0);
    for (auto& l : core::FfStepConc2) std::fill(std::begin(l), std::end(l), 0.0);
    for (auto& l : core::FfLevelConc) std::fill(std::begin(l), std::end(l), 0.0);
    for (auto& t : core::EffectTables) t = core::EffectColorantTables{};
    for (auto& l : core::FfStepConc) std::fill(std::begin(l), std::end(l), 0.0);
    // A zero first byte is enough to make a name empty; the bytes behind it remain.
    for (auto& c : core::ColorantName)
      for (auto& n : c) n[0] = 0;
    // Index 0 is a valid colorant, so -1 stands for "no standard colorant chosen".
    core::StdBlackIndex = core::StdMetallicIndex = core::StdTiO2Index = -1;
  }
  // An unreadable file gives no lines at all, which a check of the line count then reports. Each
  // line is cut at its carriage return, so CRLF files compare as plain text.
  static std::vector<std::string> Lines(const std::string& path) {
    const auto bytes = platform::fs::ReadWholeFile(path);
    std::vector<std::string> lines;
    if (!bytes) return lines;
    std::string text(bytes->begin(), bytes->end()), line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line.substr(0, line.find('\r')));
    return lines;
  }
  // Splits at every comma without regard to quotes. Empty cells in the middle are kept, but
  // nothing is added after a trailing comma, and an empty line has no cells.
  static std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    return cells;
  }
};

TEST_F(PrimaryExportTest, RowsByKindAndMode) {
  core::ClLevelConc[3][0] = 2, core::ClLevelConc[3][1] = 10, core::ClLevelConc[3][2] = 0;
  // EB2 is row 4 of the colorant: rows 0 to 2 are the levels, 3 and 4 are EB1 and EB2, and the
  // steps start with C01 at row 5.
  core::ClEbShare1[3][1] = 5;  // EB2 only
  // C01 has only its second share, 80, and still counts: a row is exported when either share is
  // set. With C02 this makes the absorption rows 4, 5 and 6 in mode 1.
  core::ClStepShare2[3][0] = 80, core::ClStepShare1[3][1] = 1, core::ClStepShare2[3][1] = 79;
  core::EffectTables[0].LevelConc[4][0] = 5, core::EffectTables[0].EbConc[4][0] = 3;
  // C03 is filled behind an empty C02, so the metallic colorant exports only row 5 in mode 1: a
  // gap ends the run of steps.
  core::EffectTables[0].StepConc[4][0] = 1, core::EffectTables[0].StepConc[4][2] = 3;  // C02 empty
  core::FfLevelConc[5][0] = 1, core::FfStepConc2[5][0] = 10;
  struct Case {
    int kind, number, mode;
    std::vector<int> rows;
  };
  // Flop control gives the same rows in both modes, while metallic and absorption split theirs
  // between mode 0 and mode 1. An unknown mode and a colorant number of 200 both have to give an
  // empty list.
  const Case cases[] = {
      {core::kAbsorption, 3, 0, {0, 1}}, {core::kAbsorption, 3, 1, {4, 5, 6}}, {core::kMetallic, 4, 0, {0, 3}},
      {core::kMetallic, 4, 1, {5}},      {core::kFlopControl, 5, 0, {0, 5}},   {core::kFlopControl, 5, 1, {0, 5}},
      {core::kAbsorption, 3, 2, {}},     {core::kPearl, 200, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrimaryExportRows(c.kind, c.number, c.mode), c.rows) << c.kind << "/" << c.number << " mode " << c.mode;
  core::ClLevelConc[3][2] = 7;  // level 3 after an empty level 2 stays out
  core::ClLevelConc[3][1] = 0;
  EXPECT_EQ(PrimaryExportRows(core::kAbsorption, 3, 0), (std::vector<int>{0}));
}

TEST_F(PrimaryExportTest, CodeNameAndFormulationPositions) {
  EXPECT_EQ(ExportCodeName("C:\\data\\PR001.csv"), "PR001");
  // The name ends at the first dot of the whole path, even one in a folder name:
  // "C:\lab.old\a.csv" is cut to "C:\lab", and what follows the last backslash is "lab".
  EXPECT_EQ(ExportCodeName("C:\\lab.old\\a.csv"), "lab");
  EXPECT_EQ(ExportCodeName("plain"), "plain");

  // Names are stored by kind, then colorant number. The standard black is looked up among the
  // names of kind 0 and the standard TiO2 among those of kind 3, so the indices 8 and 1 set below
  // refer to different lists.
  std::snprintf(core::ColorantName[0][3], 64, "Blue 3");
  std::snprintf(core::ColorantName[0][8], 64, "Std Black");
  std::snprintf(core::ColorantName[3][1], 64, "TiO2");
  std::snprintf(core::ColorantName[1][4], 64, "Alu 4");
  core::StdBlackIndex = 8, core::StdTiO2Index = 1;
  // C01 has no first share, so its formulation lists TiO2 alone at 80 and dashes at the next
  // position. C02 has both shares and lists the colorant at 1.50 before TiO2 at 79.00.
  core::ClStepShare2[3][0] = 80, core::ClStepShare1[3][1] = 1.5, core::ClStepShare2[3][1] = 79;
  auto h = BuildExportBlock(core::kAbsorption, 3, 5, 0, "C:\\x\\PR.csv");  // C01
  EXPECT_EQ((std::vector<std::string>{h[1][7], h[1][8], h[1][9], h[2][8]}),
            (std::vector<std::string>{"Base", "TiO2", " 80.00", "----------"}));
  h = BuildExportBlock(core::kAbsorption, 3, 6, 1, "C:\\x\\PR.csv");  // C02 over black
  EXPECT_EQ((std::vector<std::string>{h[1][8], h[1][9], h[2][8], h[2][9], h[6][5]}),
            (std::vector<std::string>{"Blue 3", "  1.50", "TiO2", " 79.00", "Black"}));
  core::EffectTables[0].EbConc[4][0] = 3, core::EffectTables[0].EbConc[4][1] = 97;
  h = BuildExportBlock(core::kMetallic, 4, 3, 0, "C:\\x\\PR.csv");  // EB1
  EXPECT_EQ((std::vector<std::string>{h[1][8], h[2][8], h[2][9], h[5][5]}),
            (std::vector<std::string>{"Alu 4", "Std Black", " 97.00", "Metallic"}));
  // The standard metallic is not marked: its position carries no name.
  h = BuildExportBlock(core::kAbsorption, 3, 4, 0, "C:\\x\\PR.csv");
  EXPECT_EQ(h[2][8], "");
}

TEST_F(PrimaryExportTest, LevelsTwoTenZeroGiveFourBlocks) {
  core::ClLevelConc[3][0] = 2, core::ClLevelConc[3][1] = 10, core::ClLevelConc[3][2] = 0;
  std::snprintf(core::ColorantName[0][3], 64, "Blue 3");
  for (int l = 0; l < 2; ++l)
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) {
        // White depends on level and geometry but not on the band, so one cell is enough to tell
        // which level and geometry a line came from. Black has other values, so a swapped
        // substrate would show too.
        core::ClLevelSpectraW[3][l][g][b] = 0.6 - 0.2 * l - 0.01 * g;
        core::ClLevelSpectraB[3][l][g][b] = 0.1 + 0.001 * b;
      }
  const std::string path = "C:\\Corvane\\RiVodi\\Export\\PR001.csv";
  std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
  ASSERT_TRUE(ExportPrimaryRecord(path, core::kAbsorption, 3, 0));
  const std::vector<std::string> lines = Lines(path);
  // Each block: 7 header lines, the column header, five geometries, an empty line.
  ASSERT_EQ(lines.size(), 4u * 14);
  // Two filled levels over two substrates give the four blocks. The level changes slowest, with
  // white before black inside each level; the third level is zero and adds no block.
  const char* substrates[4] = {"White", "Black", "White", "Black"};
  const char* concentrations[4] = {"  2.00", "  2.00", " 10.00", " 10.00"};
  for (int k = 0; k < 4; ++k) {
    const auto head = Cells(lines[14 * k]);
    ASSERT_GE(head.size(), 4u);
    EXPECT_EQ(head[1], "PR001");
    EXPECT_EQ(head[3], "Blue 3");
    EXPECT_EQ(Cells(lines[14 * k + 6])[5], substrates[k]);
    EXPECT_EQ(Cells(lines[14 * k + 1])[9], concentrations[k]);
    EXPECT_EQ(lines[14 * k + 7].rfind("Number,Time,", 0), 0u);
    EXPECT_EQ(lines[14 * k + 13], "");
  }
  // The 400 nm reflectance of level 2 over white at geometry 3, in the column after h.
  const auto row = Cells(lines[14 * 2 + 8 + 2]);
  ASSERT_GT(row.size(), 27u);
  EXPECT_EQ(row[27], platform::text::Format("%9.5f", 0.6 - 0.2 - 0.02));
  // The texture values stand on the first data line only.
  EXPECT_EQ(Cells(lines[8]).size(), row.size() + 10);
}

}  // namespace
}  // namespace gui::primarydata
