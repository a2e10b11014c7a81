// The print text and the formula file of the eight-language window: one fixture formula
// against golden files and back through the import, the binder threshold, the layer
// numbering, the import's verdicts and bounds, and file names from imported headers.

#include "database/exchange/formula_exchange.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/data/state/formula_export.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/exchange/tests/exchange_test_support.h"
#include "engine/recipe/job_fields.h"

namespace database::testing {
namespace {

constexpr std::time_t kNow = 1700000000;  // Tue Nov 14 22:13:20 2023 UTC

// Each test starts from the same named colorants in the global core tables. Formulas refer to a
// colorant by its id within a category, while the CSV refers to it by name, so the names given
// here are what lets an exported line find its id again on import.
class FormulaExchangeTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Ten colorants per category cover the ids used below, which run from 0 to 7.
    for (int c = 0; c < core::kColorantCategories; ++c) core::ColorantCount[c] = 10;
    Name(core::kAbsorption, 2, "Red 02");
    Name(core::kAbsorption, 5, "Yellow 05");
    Name(core::kAbsorption, 7, "Orange 07");
    Name(core::kMetallic, 1, "Silver 01");
    Name(core::kPearl, 3, "Mica 03");
    Name(core::kFlopControl, 0, "Flop 00");
    Name(core::kFlopControl, 6, "Clear 06");
    // Id 6 is also the id that the fixture trial puts in ExtraIds, so this role belongs to "Clear
    // 06" and to no other colorant here.
    core::FfLayerRole[6] = 3;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
  }
  void TearDown() override {
    // The role table is global, so the entry goes back to 0 for tests that run later in the same
    // process.
    core::FfLayerRole[6] = 0;
    DatabaseTest::TearDown();
  }
  static void Name(int category, int id, const char* name) { std::strcpy(core::ColorantName[category][id], name); }
  // An empty slot is marked by -1 because 0 is a real id: "Flop 00" uses it.
  static void Clear(core::HistoryRecord& h) {
    for (int s = 0; s < core::kGroupedSlots; ++s) h.Formula.Ids[s] = -1, h.Formula.Amounts[s] = 0.0;
    for (int k = 0; k < core::kExtraMaterials; ++k) h.ExtraIds[k] = -1, h.ExtraAmounts[k] = 0.0f;
    for (int s = 0; s < core::kSlotCount; ++s) h.Slots.Ids[s] = -1;
  }
  // Work 4 (number 5), two-coat, trial 1 of 500 g: two absorption colorants, a metallic, a
  // flop-control agent and a clear aux.
  static void FixtureTrial() {
    core::WorkRecord& w = core::WorkTable[4];
    std::strcpy(w.Name, "RDM B-102");
    std::strcpy(w.HeaderText1, "RDM");
    std::strcpy(w.HeaderText3, "B-102");
    w.CoatType = 0;
    core::HistoryRecord& h = core::HistoryTable[1];
    Clear(h);
    // The grouped amounts come to 20 + 12.5 + 30 + 7.5 = 70 and the aux below adds 30. The total
    // of 100 matters for the round trip: the import stores shares of the total in percent, so
    // these amounts come back as the same numbers.
    h.Formula.Ids[0] = 2, h.Formula.Amounts[0] = 20.0;
    h.Formula.Ids[1] = 5, h.Formula.Amounts[1] = 12.5;
    h.Formula.Ids[core::kMetallicSlot0] = 1, h.Formula.Amounts[core::kMetallicSlot0] = 30.0;
    h.Formula.Ids[core::kFlopSlot0] = 0, h.Formula.Amounts[core::kFlopSlot0] = 7.5;
    h.ExtraIds[0] = 6, h.ExtraAmounts[0] = 30.0f;
    h.TrialKind = 2;
    engine::FinalWeight(h) = 500.0;
  }
  // Builds a file with CRLF after every line, the last one included; an empty string gives the
  // blank third line. The pointers are read before the call returns, so c_str() of a temporary in
  // the argument list may be passed.
  static std::string Csv(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(l) + "\r\n";
    return out;
  }

  // The expected texts spell kNow as 22:13:20, its UTC time, so they match only while local time
  // is UTC.
  ScopedUtc utc_;
};

TEST_F(FormulaExchangeTest, FixtureFormulaMatchesBothGoldenFilesAndImportsBackUnchanged) {
  FixtureTrial();
  core::CurrentWork = 4;
  core::CurrentHistoryStep = 1;
  std::filesystem::create_directories(Host("C:\\Corvane\\TL_RDM"));
  // An empty string is the success result here; the CSV export further down reports success with
  // an empty message list.
  ASSERT_EQ(WriteFormulationText(kNow), "");
  EXPECT_EQ(TextOf(std::string(kFormulationTextPath)), Golden("formulation_print_two_coat.txt"));
  // The export's working record holds the shown step's formula, its additives too.
  const core::FormulaExportRecordType& record = core::FormulaExportRecord;
  for (int s = 0; s < core::kGroupedSlots; ++s) {
    EXPECT_EQ(record.Grouped.Ids[s], core::HistoryTable[1].Formula.Ids[s]) << s;
    EXPECT_EQ(record.Grouped.Amounts[s], core::HistoryTable[1].Formula.Amounts[s]) << s;
  }
  for (int k = 0; k < core::kExtraMaterials; ++k) {
    EXPECT_EQ(record.AdditiveIds[k], core::HistoryTable[1].ExtraIds[k]) << k;
    EXPECT_EQ(record.AdditiveAmounts[k], core::HistoryTable[1].ExtraAmounts[k]) << k;
  }

  std::filesystem::create_directories(Host(std::string(kFormulaCsvOutFolder)));
  ASSERT_TRUE(ExportFormulaCsvFile(4).empty());
  const std::string exported = TextOf(std::string(kFormulaCsvOutFolder) + "RDM B-102 CCM.csv");
  EXPECT_EQ(exported, Golden("formula_exchange_two_coat.csv"));

  // Copied by value, because the import writes to the same global history table that holds the
  // source trial.
  const core::HistoryRecord source = core::HistoryTable[1];
  // Work 9 gets the coat type of work 4, so that its export at the end can equal the first one.
  core::WorkTable[9].CoatType = 0;
  const FormulaCsvImportResult r = ImportFormulaCsvText(9, exported);
  ASSERT_TRUE(r.imported) << (r.messages.empty() ? "" : r.messages[0]);
  // The import puts the formula in trial 0 and makes that the current step.
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  EXPECT_STREQ(core::WorkTable[9].Name, "RDM B-102");
  const core::HistoryRecord& h = core::HistoryTable[0];
  // Ids must match exactly. The amounts went through text and a division by the total, so they are
  // compared with a tolerance of a few units in the last place.
  for (int s = 0; s < core::kGroupedSlots; ++s) {
    EXPECT_EQ(h.Formula.Ids[s], source.Formula.Ids[s]) << s;
    EXPECT_DOUBLE_EQ(h.Formula.Amounts[s], source.Formula.Amounts[s]) << s;
  }
  for (int k = 0; k < core::kExtraMaterials; ++k) {
    EXPECT_EQ(h.ExtraIds[k], source.ExtraIds[k]) << k;
    EXPECT_FLOAT_EQ(h.ExtraAmounts[k], source.ExtraAmounts[k]) << k;
  }
  // Exporting the imported work again must give the same bytes, which also covers the two header
  // lines that are not compared field by field.
  EXPECT_EQ(FormulaCsvText(9, 0), exported);
}

TEST_F(FormulaExchangeTest, BinderLineOnlyWhenTheLayerLeavesRoomAtTheFourthDecimal) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 3;
  engine::BatchSize(w) = 0.0;  // the values are the percentages
  struct Case {
    double first, second;
    bool binder;
  };
  // The room left is 0, -5, 0.00005 and 0.0002 percent. Only the last shows at the fourth decimal
  // and gets a binder line, so the limit lies between 0.00005 and 0.0002. The line still prints
  // 0.000, as the amount has three decimals.
  for (const Case c :
       {Case{60.0, 40.0, false}, Case{60.0, 45.0, false}, Case{60.0, 39.99995, false}, Case{60.0, 39.9998, true}}) {
    core::OutputRecord& o = core::OutputTable[0];
    for (int s = 0; s < core::kGroupedSlots; ++s) o.Formula.Ids[s] = -1;
    o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = c.first;
    o.Formula.Ids[core::kFlopSlot0] = 0, o.Formula.Amounts[core::kFlopSlot0] = c.second;
    const std::string text = FormulationText(0, 0, -1, kNow);
    EXPECT_NE(text.find("NO.1:CANDIDATE1:"), std::string::npos);
    EXPECT_EQ(text.find("3:Binder\t   0.000(g)\t") != std::string::npos, c.binder) << c.second << "\n" << text;
    // The check above looks for one exact line. This one rules out a binder line in another form,
    // such as a negative amount for the sum of 105.
    if (!c.binder) {
      EXPECT_EQ(text.find("Binder"), std::string::npos) << c.second;
    }
  }
}

TEST_F(FormulaExchangeTest, LayeredFormulasNumberTheLowerLayerThenRestartTheUpperAtOne) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 4;
  // Each layer is worked out against the full 200 g. The lower layer has 40 + 10 percent, so 80 g
  // and 20 g, and binder fills the other 100 g; the upper has 30 + 70 percent, so 60 g and 140 g
  // with no room for binder.
  engine::BatchSize(w) = 200.0;
  core::OutputRecord& o = core::OutputTable[0];
  for (int s = 0; s < core::kGroupedSlots; ++s) o.Formula.Ids[s] = -1, o.Formula.Amounts[s] = 0.0;
  o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 40.0;                                  // lower
  o.Formula.Ids[1] = 5, o.Formula.Amounts[1] = 0.0;                                   // no amount: no line
  o.Formula.Ids[core::kFlopSlot0] = 0, o.Formula.Amounts[core::kFlopSlot0] = 10.0;    // lower
  o.Formula.Ids[4] = 7, o.Formula.Amounts[4] = 30.0;                                  // upper
  o.Formula.Ids[core::kPearlSlot0] = 3, o.Formula.Amounts[core::kPearlSlot0] = 70.0;  // upper
  const std::string text = FormulationText(0, 0, -1, kNow);
  const std::string expected =
      "NAME\tFORMULATION\t\r\n"
      "L1:Red 02\t  80.000(g)\t\r\nL2:Flop 00\t  20.000(g)\t\r\nL3:Binder\t 100.000(g)\t\r\n"
      "U1:Orange 07\t  60.000(g)\t\r\nU2:Mica 03\t 140.000(g)\t\r\n\r\n";
  // Without this check a shorter text would make the unsigned subtraction below wrap, and substr
  // would throw instead of the test failing plainly.
  ASSERT_GE(text.size(), expected.size());
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);

  w.CoatType = 1;  // no layout: the time, the title and the end only
  // The "\n" after the year ends the time text, as with ctime; the CRLF after it is a separate
  // line end.
  EXPECT_EQ(FormulationText(0, 0, -1, kNow), "Tue Nov 14 22:13:20 2023\n\r\nNO.1:CANDIDATE1:\r\n\r\n");
}

TEST_F(FormulaExchangeTest, ImportVerdicts) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> messages;
  };
  const std::string seven_absorption = Csv(
      {"A", "B", "", "Red 02,1", "Red 02,1", "Red 02,1", "Red 02,1", "Red 02,1", "Red 02,1", "Red 02,1", "Mystery,1"});
  std::string too_many_lines = Csv({"A", "B", ""});
  // Three opening lines and 18 materials make 21, one over the limit.
  for (int i = 0; i < 18; ++i) too_many_lines += "Red 02,1\r\n";
  // The limits are tested just past their edge: four metallics against three, six fields against
  // five. A zero total is refused too, as no share could be worked out from it.
  const Case cases[] = {
      {"three lines", Csv({"A", "B", ""}), {"Illigal Data."}},
      {"unknown beats the limit", seven_absorption, {"Included Unknown material.", "Mystery"}},
      {"aux only", Csv({"A", "B", "", "Clear 06,5"}), {"No color appearance material."}},
      {"metallic limit",
       Csv({"A", "B", "", "Silver 01,1", "Silver 01,1", "Silver 01,1", "Silver 01,1"}),
       {"Metallic Pigment is more than 3."}},
      {"zero total", Csv({"A", "B", "", "Red 02,0"}), {"Illigal Data."}},
      {"over 20 lines", too_many_lines, {"Illigal Data."}},
      {"over 5 fields", Csv({"A", "B", "", "Red 02,1,2,3,4,5"}), {"Illigal Data."}},
      {"overlong field", Csv({"A", "B", "", (std::string(256, 'x') + ",1").c_str()}), {"Illigal Data."}},
  };
  for (const Case& c : cases) {
    core::HistoryRecord& first = core::HistoryTable[0];
    Clear(first);
    // Trial 0 is set afresh for every case with id 5, which none of the files name, so a formula
    // stored by mistake would show.
    first.Formula.Ids[0] = 5, first.Formula.Amounts[0] = 100.0;
    const FormulaCsvImportResult r = ImportFormulaCsvText(0, c.file);
    EXPECT_FALSE(r.imported) << c.what;
    EXPECT_EQ(r.messages, c.messages) << c.what;
    EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 5) << c.what << ": trial 0 stays";
  }
}

TEST_F(FormulaExchangeTest, ImportStoresProportionsAndAFourLineFileIsEnough) {
  // Parts 2 and 6 make a total of 8, so the stored shares are 2/8 = 25 and 6/8 = 75 percent.
  ASSERT_TRUE(ImportFormulaCsvText(0, Csv({"A", "B", "", "Red 02,2", "Yellow 05,6"})).imported);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 25.0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[1], 75.0);
  // LF-only lines and a last line without an end read the same.
  ASSERT_TRUE(ImportFormulaCsvText(1, "A\nB\n\nRed 02,3").imported);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 2);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 100.0);
}

TEST_F(FormulaExchangeTest, ExportNeedsATrialAndNamesTheFileInsideItsFolder) {
  core::CurrentHistoryStep = -1;
  EXPECT_EQ(ExportFormulaCsvFile(0), std::vector<std::string>{"Histry position is wrong."});
  std::strcpy(core::WorkTable[3].Name, "..\\..\\Windows\\x");
  const std::string path = FormulaCsvExportPath(3);
  // rfind with position 0 tests that the path starts with the folder. The next check finds no
  // further backslash, so the name cannot lead out of it.
  EXPECT_EQ(path.rfind(std::string(kFormulaCsvOutFolder), 0), 0u);
  EXPECT_EQ(path.find('\\', kFormulaCsvOutFolder.size()), std::string::npos) << path;
  // A name of dots alone gives no usable file name, so the work number stands in: index 3 becomes
  // 004, counted from one.
  std::strcpy(core::WorkTable[3].Name, "..");
  EXPECT_EQ(FormulaCsvExportPath(3), std::string(kFormulaCsvOutFolder) + "Work004 CCM.csv");
  core::CurrentHistoryStep = 0;  // no output folder: reported, nothing created
  EXPECT_EQ(ExportFormulaCsvFile(3), std::vector<std::string>{"Can't Open Export File !!"});
  // Commas and line ends in a header would split the file's lines.
  std::strcpy(core::WorkTable[3].HeaderText1, "a,b\r\nc");
  // The comma, the CR and the LF each become one blank, so "a,b\r\nc" turns into the six
  // characters "a b  c", and the line's own CRLF makes eight.
  EXPECT_EQ(FormulaCsvText(3, 0).substr(0, 8), "a b  c\r\n");
}

}  // namespace
}  // namespace database::testing
