// The MZ-R import on a small fixture folder: pairs, tables, reflectance files and the
// entries it registers.

#include "database/maintenance/mzr_import.h"

#include <gtest/gtest.h>

#include <cctype>
#include <utility>

#include "core/data/program_exit.h"
#include "core/data/records/record_buffers.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/search_index.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

class RecordedExit final : public core::ProgramExit {
 public:
  void Exit(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

// A haigo.csv row: the VOR number, then 15 groups of six fields with the code and the
// amount in the ORL column (kind 3).
std::string HaigoRow(const std::string& vor, std::vector<std::pair<std::string, double>> materials) {
  std::string row = vor;
  for (int g = 0; g < 15; ++g) {
    const bool used = g < static_cast<int>(materials.size());
    std::string fields[6] = {
        used ? materials[g].first : "", "", "", used ? std::to_string(materials[g].second) : "0", "", ""};
    for (const auto& f : fields) row += "," + f;
  }
  return row + "\r\n";
}
std::string KihonRow(const std::string& vor, const std::string& colour) {
  return "7,Maker," + vor + ",Model,,,Year,,Code" + vor + "," + colour + ",SILVER,MET\r\n";
}
std::string Reflectance(const std::string& vor, double level) {
  std::string text = "VOR," + vor + "\r\nline2\r\nline3\r\n";
  for (int g = 1; g <= 5; ++g) {
    std::string values;
    for (int b = 0; b < 31; ++b) values += (b ? "," : "") + std::to_string(level + g + b / 10.0);
    text += values + "\r\n" + (g < 5 ? "between\r\n" : "");
  }
  return text;
}

class MzrImportTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::CurrentLanguage = 0;
    core::MeasureConditions.InstrumentBandCount = 31;
    core::ProgramExitService().Install(exit_);
    Name(0, 1, " 101 WHITE");
    Name(0, 5, "A050 BLUE");
    Name(2, 2, "P220 PEARL");
    Put("C:\\mzr\\haigo.csv", HaigoRow("B1", {{"3101", 30}, {"A050", 10}}) + HaigoRow("T1", {{"P220", 5}}) +
                                  HaigoRow("S1", {{"A050", 12}}) + "S2,short,row\r\n");
    Put("C:\\mzr\\kihon.csv", KihonRow("B1", "BASE") + KihonRow("T1", "TOP") + KihonRow("S1", "SOLID"));
    Put("C:\\mzr\\chk2\\B1.dat", std::string("\0T1\0", 4));
    Put("C:\\mzr\\chk2\\T1.dat", std::string("\1\0\0B1\0", 6));
    Put("C:\\mzr\\ref2\\B1.csv", Reflectance("B1", 10));
    Put("C:\\mzr\\ref2\\T1.csv", Reflectance("T1", 20));
    Put("C:\\mzr\\ref12\\sub\\S1.csv", Reflectance("S1", 30));
    Put("C:\\mzr\\ref12\\S2.csv", "VOR,S2\r\n1,2,3\r\n");  // too short: skipped
  }
  void TearDown() override {
    core::ProgramExitService().Reset();
    DatabaseTest::TearDown();
  }
  static void Put(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, text));
  }
  std::shared_ptr<RecordedExit> exit_ = std::make_shared<RecordedExit>();
};

TEST_F(MzrImportTest, RegistersTheTwoLayerColourOnceAndTheSolidColour) {
  const MzrImportReport report = ImportMZRData("C:\\mzr", "ORL");
  EXPECT_EQ(report.inserted, 2);
  EXPECT_EQ(exit_->codes, std::vector<int>{0});
  EXPECT_EQ(prompter_->Texts().back(), "MZ-R data import finished, 2 records inserted. Tavrin need to be restarted");
  core::DBSetSelector = kPrivateSet;
  ASSERT_EQ(AccessDatabaseRecord(kDbCount, 0, 0, 0), 2);

  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, 0, 0), 0);
  DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  EXPECT_STREQ(header.headerText2, "B1");
  EXPECT_STREQ(header.headerText4, "T1");
  EXPECT_STREQ(header.headerText5, "07");
  EXPECT_EQ(LoadedStepCoatCode(), kCoatThreeCoat);  // effect only in the top
  DBStepRecord step;
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  EXPECT_EQ(step.absorptionIds[0], 1);
  EXPECT_NEAR(step.absorptionAmounts[0], 75.0, 1e-4);  // 30 of the base's 40 g
  EXPECT_EQ(step.absorptionIds[1], 5);
  EXPECT_EQ(step.pearlIds[0], 2);
  EXPECT_NEAR(step.pearlAmounts[0], 100.0, 1e-4);
  // Geometry 0 extrapolated from 1 and 2 (21 + 0.2 x (21 - 22)), as a fraction.
  EXPECT_NEAR(step.trialSpectra[0][0], 0.208, 1e-6);
  EXPECT_NEAR(step.trialSpectra[1][30], 0.24, 1e-6);
  DBCommentRecord comment;
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  EXPECT_STREQ(comment.comment, "BASE SILVER MET\nTOP SILVER MET");
  // The index's colour of the first step is that of geometries 1, 3 and 5, never the
  // extrapolated geometry 0.
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartIndex, 0, 0), 0);
  DBIndexRecord index;
  UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(index.stepColourTag[0][a][c], ColourTagValue(step.trialLab[1 + 2 * a][c])) << a << "," << c;
  EXPECT_NE(index.stepColourTag[0][0][0], ColourTagValue(step.trialLab[0][0]));

  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, 1, 0), 0);
  EXPECT_EQ(LoadedStepCoatCode(), kCoatSolid);

  // Again: every formula is present now.
  BuildSearchIndex(0);
  EXPECT_EQ(ImportMZRData("C:\\mzr", "ORL").inserted, 0);
}

// The folders' files are found whatever the case of their extensions: the top's pair file and
// reflectance file in upper case still bring the two-layer colour in.
TEST_F(MzrImportTest, FilesAreFoundWhateverTheCaseOfTheirExtensions) {
  // Renamed on the host's own names: the host path would match the old name whatever its case.
  const std::pair<const char*, const char*> renamed[] = {{"C:\\mzr\\chk2", "T1.dat"}, {"C:\\mzr\\ref2", "T1.csv"}};
  for (const auto& [folder, name] : renamed) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::filesystem::rename(Host(folder) / name, Host(folder) / upper);
    ASSERT_TRUE(std::filesystem::exists(Host(folder) / upper));
  }
  EXPECT_EQ(ImportMZRData("C:\\mzr", "ORL").inserted, 2);
  core::DBSetSelector = kPrivateSet;
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, 0, 0), 0);
  DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  EXPECT_STREQ(header.headerText2, "B1");
  EXPECT_STREQ(header.headerText4, "T1");
}

TEST_F(MzrImportTest, RefusedPaintTypeAndMissingTables) {
  EXPECT_EQ(ImportMZRData("C:\\mzr", "WBX").inserted, 0);
  EXPECT_EQ(prompter_->Texts().front(), "[WBX] cannot import data from MZ-R");
  EXPECT_EQ(exit_->codes, std::vector<int>{0});  // a refused paint type still ends the program
  exit_->codes.clear();
  EXPECT_FALSE(ImportMZRData("C:\\nowhere", "ORL").ended);
  EXPECT_TRUE(exit_->codes.empty());
  EXPECT_EQ(prompter_->Texts().back(), "FILE C:\\nowhere\\haigo.csv NOT FOUND.");
  // The import speaks Japanese and Vietnamese too, and English in every other language.
  const struct {
    int language;
    const char* text;
  } kCases[] = {{5, "ファイルがありません。\nC:\\nowhere\\haigo.csv"},
                {12, "Khong tim thay tep C:\\nowhere\\haigo.csv."},
                {9, "FILE C:\\nowhere\\haigo.csv NOT FOUND."}};
  for (const auto& c : kCases) {
    core::CurrentLanguage = c.language;
    ImportMZRData("C:\\nowhere", "ORL");
    EXPECT_EQ(prompter_->Texts().back(), c.text) << c.language;
  }
  core::CurrentLanguage = 0;
}

// A reflectance file is read as written: the VOR number keeps its blanks (it then matches no
// table row), a field of blanks holds a place read as 0, and only fields of no character are
// passed over.
TEST_F(MzrImportTest, AReflectanceFileIsReadAsWritten) {
  std::string text = "VOR, B1 \r\nline2\r\nline3\r\n";
  for (int g = 1; g <= 5; ++g) {
    std::string values = g == 1 ? " ,," : "";
    for (int b = 0; b < 31; ++b) values += (b ? "," : "") + std::to_string(g * 10 + b);
    text += values + "\r\n" + (g < 5 ? "between\r\n" : "");
  }
  Put("C:\\mzr\\blanks.csv", text);
  std::string vor;
  MzrSpectra spectra{};
  ASSERT_TRUE(ReadMzrReflectanceFile("C:\\mzr\\blanks.csv", vor, spectra));
  EXPECT_EQ(vor, " B1 ");
  EXPECT_EQ(spectra[1][0], 0.0);
  EXPECT_DOUBLE_EQ(spectra[1][1], 0.10);
  EXPECT_DOUBLE_EQ(spectra[1][30], 0.39);
  EXPECT_DOUBLE_EQ(spectra[2][0], 0.20);

  Put("C:\\mzr\\ref2\\T1.csv", Reflectance(" T1", 20));
  EXPECT_EQ(ImportMZRData("C:\\mzr", "ORL").inserted, 1);  // the solid colour; " T1" has no formula row
}

// A one-layer colour without effect colorants but with two flop controls and seven
// additives: too many flop controls for a solid, so it goes to the slot form (105).
class MzrRegisterTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    core::MeasureConditions.InstrumentBandCount = 31;
    Name(3, 0, "F001 FLOP"), Name(3, 1, "F002 FLOP");
    for (int i = 0; i < 7; ++i) {
      Name(3, 10 + i, "X00" + std::to_string(i) + " ADD");
      core::FfLayerRole[10 + i] = i % 2 ? 5 : 3;
    }
    base_.codes[0] = "F001", base_.amounts[0] = 10.0f;
    base_.codes[1] = "F002", base_.amounts[1] = 20.0f;
    for (int i = 0; i < 7; ++i) base_.codes[2 + i] = "X00" + std::to_string(i), base_.amounts[2 + i] = 1.0f + i;
    for (auto& g : spectra_)
      for (int b = 0; b < 31; ++b) g[b] = 0.3 + b / 100.0;
  }
  int Register() {
    core::ClearDbHeaderBuffers();
    core::ClearDbCommentBuffer();
    FormulaKeyIndex keys(FormulaKeyList{});
    return RegistMZRData(keys, "ORL", 0, "S1", base_, "", MzrFormula{}, spectra_);
  }
  MzrFormula base_;
  MzrSpectra spectra_{};
};

TEST_F(MzrRegisterTest, AOneLayerSlotColourKeepsAllItsAdditives) {
  ASSERT_EQ(Register(), 1);
  core::DBSetSelector = kPrivateSet;
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, 0, 0), 0);
  ASSERT_EQ(LoadedStepCoatCode(), kCoatThreeCoatVariant);
  DBSlotView view;
  UnpackSlotView(core::DBStepRecordBuffer2, view);
  DBCommentRecord comment;
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  double sum = 0.0;
  for (int s = 0; s < 15; ++s)
    if (view.slotIds[s] >= 0) sum += view.slotAmounts[s];
  for (int a = 0; a < 10; ++a) {
    EXPECT_EQ(comment.auxMaterialIds[a], a < 7 ? 10 + a : -1) << a;
    if (comment.auxMaterialIds[a] >= 0) sum += comment.auxMaterialAmounts[a];
  }
  EXPECT_NEAR(comment.auxMaterialAmounts[6], 7.0 / 58.0 * 100.0, 1e-4);
  EXPECT_NEAR(sum, 100.0, 1e-3);
}

TEST_F(MzrRegisterTest, AnImportedColourCarriesNoImagesOfTheRecordReadBefore) {
  // Whatever was read last left its image statistics in the store's blocks.
  for (auto* blocks : {&DBEntryImageBlocks, &DBStepImageBlocks}) {
    blocks->Rows[0][3][0] = 42.0f;
    blocks->BandStats[0][1][2][3] = 7.0f;
    blocks->Histogram[0][1][2][3] = 9;
  }
  ASSERT_EQ(Register(), 1);
  ClearEntryAndStepImageBlocks();
  core::DBSetSelector = kPrivateSet;
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, 0, 0), 0);
  for (const auto* blocks : {&DBEntryImageBlocks, &DBStepImageBlocks}) {
    EXPECT_EQ(blocks->Rows[0][3][0], 0.0f);
    EXPECT_EQ(blocks->BandStats[0][1][2][3], 0.0f);
    EXPECT_EQ(blocks->Histogram[0][1][2][3], 0);
  }
}

TEST(MzrCodes, NormalisedPrimaryCodes) {
  const std::pair<const char*, const char*> cases[] = {{"3101", " 101"}, {"3A01", " A01"}, {" 31012 ", "31012"},
                                                       {"A05", " A05"},  {"4101", "4101"}, {"  ", ""}};
  for (auto [in, out] : cases) EXPECT_EQ(NormalizePrimaryCode(in), out) << in;
}

}  // namespace
}  // namespace database::testing
