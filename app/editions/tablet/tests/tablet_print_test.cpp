// The tablet window's formulation sheet: the weight formats, the clear line, the fixed rows,
// the slot layout's coat switch, the terms and comment at the foot, and a print to PDF.
#include "app/editions/tablet/tablet_print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/print_dialog.h"

namespace app {
namespace {

// Exercises the printed formulation sheet through global state: a work, a candidate and colorant
// names go into the core tables, and BuildTabletPrintSheet turns them into positioned lines whose
// row numbers and text are compared. Names have the form C<category>-<id>, so an expected line
// also shows which table entry was looked up. The helpers rebuild the sheet on each call, so a
// test can change one global and ask again. The last two tests go on to PrintTabletFormulation,
// with an installed chooser standing in for the print dialog. Because the tables, settings and
// installed hooks outlive a test, whatever a test changes has to be put back.
class TabletPrintSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ClearTargetData(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentWork = 0;
    core::CurrentOutput = 0;
    // -1 means that no history step is chosen, so the sheet is built from the candidate itself.
    core::CurrentHistoryStep = -1;
    core::CurrentLanguage = 0;
    core::CurrentWeightDecimals = 0;
    for (int c = 0; c < core::kColorantCategories; ++c)
      for (int id = 0; id < 20; ++id) std::snprintf(core::ColorantName[c][id], 64, "C%d-%02d", c, id);
    platform::text::CopyToField("Demo", core::WorkTable[0].Name);
    // A batch of 400 g makes one percent weigh 4 g, which is the factor behind most of the
    // expected weights below.
    engine::BatchSize(core::WorkTable[0]) = 400.0;
    core::OutputRecord& o = core::OutputTable[0];
    // -1 marks an empty entry. Zero will not do, because it is a usable index into the name table.
    for (int& id : o.Formula.Ids) id = -1;
    for (auto& id : o.Slots.Ids) id = -1;
    for (auto& id : o.ExtraIds) id = -1;
    core::HistoryRecord& h = core::HistoryTable[1];
    for (int& id : h.Formula.Ids) id = -1;
    for (auto& id : h.ExtraIds) id = -1;
  }
  // SetUp puts the selections and settings back, but it also leaves the -1 marks and the test
  // names behind. The second round of clearing removes those, so it has to come after SetUp.
  void TearDown() override {
    SetUp();
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  }
  // A candidate of coat type `coat` with absorption colorants at `amounts` percent.
  static core::OutputRecord& Candidate(int coat, const std::vector<double>& amounts) {
    // Entry i gets id i + 1, so the fifth amount prints as C0-05. Entries past the given amounts
    // keep the -1 from SetUp, and an empty list therefore leaves the formula empty.
    core::OutputRecord& o = core::OutputTable[0];
    o.OutputMark1 = static_cast<std::int16_t>(coat);
    for (std::size_t i = 0; i < amounts.size(); ++i)
      o.Formula.Ids[i] = static_cast<int>(i + 1), o.Formula.Amounts[i] = amounts[i];
    return o;
  }
  // Keeps the lines between the title and the foot: the title rows are set in another font, and
  // the foot begins at row 34. The row number is put in front of the text so that a comparison
  // also pins the placement. Lines stay in the order they were built, which need not be row order.
  static std::vector<std::string> Body() {
    std::vector<std::string> out;
    for (const TwipsPrintLine& l : BuildTabletPrintSheet())
      if (l.font == 1 && l.k < 34) out.push_back(std::to_string(l.k) + "|" + l.text);
    return out;
  }
  static std::vector<std::string> Foot() {
    std::vector<std::string> out;
    for (const TwipsPrintLine& l : BuildTabletPrintSheet())
      if (l.k >= 34) out.push_back(l.text);
    return out;
  }
  // Returns the first line built at row k, whatever its font. The placeholder makes a missing row
  // show up as a readable mismatch.
  static std::string Row(int k) {
    for (const TwipsPrintLine& l : BuildTabletPrintSheet())
      if (l.k == k) return l.text;
    return "(none)";
  }
};

TEST_F(TabletPrintSheet, WeightsTakeTheDecimalsOfTheSettingAndOnlyAClearOfMoreThanAPoint05GramIsPrinted) {
  Candidate(1, {12.5});
  struct Case {
    int decimals;
    const char* line;
  } const cases[] = {
      {0, "  01 : C0-01                      50.0(g)"},
      {1, "  01 : C0-01                     50.00(g)"},
      {2, "  01 : C0-01                    50.000(g)"},
      {7, "  01 : C0-01                      50.0(g)"},
  };
  // 12.5 percent of 400 g is 50 g. The setting counts from one decimal place, so 0, 1 and 2 give
  // one, two and three places, and the out-of-range 7 falls back to one.
  for (const Case& c : cases) {
    core::CurrentWeightDecimals = c.decimals;
    EXPECT_EQ(Row(10), c.line) << c.decimals;
  }
  core::CurrentWeightDecimals = 1;
  engine::BatchSize(core::WorkTable[0]) = 50.0;
  // 99.95 percent of 50 g is 49.975 g, printed as 49.98. The remaining 0.025 g gets no line and is
  // left out of the total too, while the current weight still shows the full batch.
  core::OutputTable[0].Formula.Amounts[0] = 99.95;  // 0.025 g of clear
  EXPECT_EQ(Body(),
            (std::vector<std::string>{"9|" + std::string(45, '_'), "10|  01 : C0-01                     49.98(g)",
                                      "24|" + std::string(45, '_'), "25|                   Total      49.98(g)",
                                      "26|          Current Weight      50.00(g)"}));
  // Now the colorant weighs 49.90 g and the remaining 0.10 g is printed, which brings the total up
  // to 50.00.
  core::OutputTable[0].Formula.Amounts[0] = 99.8;  // 0.10 g
  EXPECT_EQ(Row(11), "  02 : Mixing Clear" + std::string(15, ' ') + "0.10(g)");
  EXPECT_EQ(Row(25), "                   Total      50.00(g)");
}

TEST_F(TabletPrintSheet, ASingleCoatOfManyLinesRunsIntoTheFixedRuleAndTheTotalsStayAtRows24To26) {
  core::OutputRecord& o = Candidate(1, {5, 5, 5, 5, 5, 5});
  // The nine further entries all use id 1 and still get a line each. Fifteen entries at 5 percent
  // make 300 g and three additives at 1 percent make 12 g, so the clear is 400 - 312 = 88 g.
  for (int i = 6; i < 15; ++i) o.Formula.Ids[i] = 1, o.Formula.Amounts[i] = 5;
  for (int i = 0; i < 3; ++i) o.ExtraIds[i] = static_cast<std::int16_t>(i + 1), o.ExtraAmounts[i] = 1.0f;
  o.ExtraIds[3] = 0, o.ExtraAmounts[3] = 0.0f;  // an empty additive 0 prints nothing
  const std::vector<std::string> body = Body();
  // 15 colorants, 3 additives and the clear line from row 10: the last ones lie on 24 and 25.
  ASSERT_EQ(body.size(), 23u);
  // Index 0 is the rule at row 9, so index 19 is the 19th numbered line, at row 10 + 18 = 28. The
  // closing rule follows it in the list but keeps row 24, which shows that the totals do not move
  // down with the lines.
  EXPECT_EQ(body[19], "28|  19 : Mixing Clear" + std::string(15, ' ') + "88.0(g)") << "(the 19th line is at row 28)";
  EXPECT_EQ(body[20], "24|" + std::string(45, '_'));
  EXPECT_EQ(body[22], "26|          Current Weight      400.0(g)");
}

TEST_F(TabletPrintSheet, LayeredCoatsPrintTwoBlocksThatEachCountAndTotalAlone) {
  // The ids of the two zero amounts are emptied afterwards, leaving entries 1, 2, 5 and 6. The
  // first coat weighs 40 + 80 = 120 g and gets no clear line although 280 g are missing. The
  // second weighs 120 + 160 = 280 g and is filled up with 120 g of clear. Its numbering restarts
  // at 01, and its rows follow the first block after one blank row.
  core::OutputRecord& o = Candidate(4, {10, 20, 0, 0, 30, 40});  // absorption 1-2 first coat, 5-6 second
  o.Formula.Ids[2] = o.Formula.Ids[3] = -1;
  // Language 5 selects the Japanese labels, so the padding around wide characters is checked as
  // well.
  core::CurrentLanguage = 5;
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        "9|ベースコート", "10|" + std::string(45, '_'), "11|  01 : C0-01                      40.0(g)",
                        "12|  02 : C0-02                      80.0(g)", "13|" + std::string(45, '_'),
                        "14|                   合計       120.0(g)", "15|          現時点での重量      400.0(g)",
                        "17|トップコート", "18|" + std::string(45, '_'), "19|  01 : C0-05                     120.0(g)",
                        "20|  02 : C0-06                     160.0(g)",
                        "21|  03 : ｸﾘﾔｰ" + std::string(22, ' ') + "120.0(g)", "22|" + std::string(45, '_'),
                        "23|                   合計       400.0(g)", "24|          現時点での重量      400.0(g)"}));
}

TEST_F(TabletPrintSheet, ASlotFormulaSwitchesToTheSecondCoatOnceWhereTheLayerChanges) {
  core::OutputRecord& o = Candidate(108, {});
  // Class 0 makes the slot's name come from category 0, while additives are named from category 3.
  const auto slot = [&](int i, int id, int layer, double pct) {
    o.Slots.Ids[i] = static_cast<std::int16_t>(id), o.Slots.Layers[i] = static_cast<std::uint8_t>(layer);
    o.Slots.Classes[i] = 0, o.Slots.Amounts[i] = pct;
  };
  o.ExtraIds[0] = 7, o.ExtraAmounts[0] = 5.0f;  // additive 1: the first coat's
  o.ExtraIds[5] = 8, o.ExtraAmounts[5] = 5.0f;  // additive 6: the second coat's
  // One layer throughout: one block, without additives 1-5, ending with 6-10 and the wide totals.
  slot(0, 1, 0, 50), slot(1, 2, 0, 50);
  EXPECT_EQ(Body(),
            (std::vector<std::string>{
                "9|FIRST COAT", "10|" + std::string(45, '_'), "11|  01 : C0-01                     200.0(g)",
                "12|  02 : C0-02                     200.0(g)", "13|  03 : C3-08                      20.0(g)",
                "14|                      Total      420.0(g)", "15|             Current Weight      400.0(g)"}));
  // Layers 0, 0, 1, 1 and empty slots of layer 0 behind them: one switch, before the third slot.
  slot(2, 3, 1, 60), slot(3, 4, 1, 40);
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 14u);
  EXPECT_EQ(body[4], "13|  03 : C3-07                      20.0(g)");
  EXPECT_EQ(body[5], "14|                      Total      420.0(g)");
  EXPECT_EQ(body[7], "17|SECOND COAT");
  EXPECT_EQ(body[9], "19|  01 : C0-03                     240.0(g)");
  EXPECT_EQ(body[12], "22|                      Total      420.0(g)");
}

TEST_F(TabletPrintSheet, TheFootShowsTheWorksTermsUntilThereAreResultsAndTheCandidatesCommentAlways) {
  core::WorkRecord& w = core::WorkTable[0];
  core::OutputRecord& o = Candidate(99, {});  // no layout: heading and foot only
  // The first term is the third header text, as every panel of the window shows it.
  platform::text::CopyToField("TERM-OF-THE-WORK-LONGER-THAN-24", w.HeaderText3);
  // The sheet prints the header texts in the order 3, 1, 2. Each record gets its own wording, so
  // the foot reveals which one it was taken from.
  platform::text::CopyToField("NAME-OF-THE-WORK", w.HeaderText1);
  platform::text::CopyToField("CODE", w.HeaderText2);
  platform::text::CopyToField("TERM-OF-THE-CANDIDATE", o.HeaderText3);
  std::memset(o.Comment, 0, sizeof o.Comment);
  std::memcpy(o.Comment, "line one", 8);
  // The comment is one field cut into lines of 30 characters, so the second line starts at offset
  // 30. The third is left empty and prints as the bare indent.
  std::memcpy(o.Comment + 30, "line two", 8);
  char kept[5][64];
  // The captions belong to the settings, which SetUp does not reset, so this test keeps a copy and
  // restores it at the end.
  std::memcpy(kept, core::SettingsBlock.TermCaptions, sizeof kept);
  platform::text::CopyToField("Maker", core::SettingsBlock.TermCaptions[0]);

  std::vector<TwipsPrintLine> lines = BuildTabletPrintSheet();
  ASSERT_EQ(lines.size(), 3u + 8u) << "the title rows and the foot";
  // The caption is right-aligned to 20 characters and the term is cut to its first 24.
  EXPECT_EQ(lines[3], (TwipsPrintLine{34, 1500, 1, "               Maker: TERM-OF-THE-WORK-LONGER-"}));
  // Comparing from the colon on keeps the check independent of the captions currently in the
  // settings.
  EXPECT_EQ(lines[4].text.substr(lines[4].text.find(": ")), ": NAME-OF-THE-WORK");
  EXPECT_EQ(lines[5].text.substr(lines[5].text.find(": ")), ": CODE");
  EXPECT_EQ(lines[8].text, "COMMENT: line one");
  EXPECT_EQ(lines[9].text, "         line two");
  EXPECT_EQ(lines[10].text, "         ");

  o.PredictedSpectra[0][0] = 0.3;  // the work has results: the candidate's terms
  EXPECT_EQ(Foot()[0], "               Maker: TERM-OF-THE-CANDIDATE");
  // The result is taken away again so that the history step alone has to bring about the change to
  // the candidate's terms.
  o.PredictedSpectra[0][0] = 0.0;
  core::CurrentHistoryStep = 1;  // a step: the candidate's terms and comment too
  EXPECT_EQ(BuildTabletPrintSheet()[2].text, " HISTORY   : C1");
  EXPECT_EQ(Foot()[0], "               Maker: TERM-OF-THE-CANDIDATE");
  EXPECT_EQ(Foot()[5], "COMMENT: line one");
  std::memcpy(core::SettingsBlock.TermCaptions, kept, sizeof kept);
}

TEST_F(TabletPrintSheet, PrintsOnePageToAPdfAndACancelledDialogPrintsNothing) {
  Candidate(1, {40, 60});
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("tablet-print-test-" + std::to_string(::getpid()) + ".pdf");
  // A file left from an earlier run would make both existence checks meaningless.
  std::filesystem::remove(pdf);
  // The work's coat type differs from the candidate's 1, so a print that left the candidate's type
  // in the work would be noticed.
  const int coat = core::WorkTable[0].CoatType = 6;
  platform::ui::InstallPrinterChooser([](const platform::ui::PrintRequest&) { return std::nullopt; });
  EXPECT_FALSE(PrintTabletFormulation());
  EXPECT_FALSE(std::filesystem::exists(pdf));
  platform::ui::InstallPrinterChooser([&](const platform::ui::PrintRequest&) {
    platform::ui::PrintChoice c;
    c.print_to_file = true;
    c.output_file = pdf.string();
    return std::optional<platform::ui::PrintChoice>(c);
  });
  EXPECT_TRUE(PrintTabletFormulation());
  // The chooser holds a reference to the local path, so it must be uninstalled before the test
  // ends.
  platform::ui::InstallPrinterChooser({});
  EXPECT_EQ(core::WorkTable[0].CoatType, coat) << "the work keeps its coat type";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 500u);
  // Setting ORBANTH_KEEP_PRINTS leaves the PDF in the temporary directory so it can be looked at.
  if (!std::getenv("ORBANTH_KEEP_PRINTS")) std::filesystem::remove(pdf);
}

// A printer that cannot be set up and a document that cannot start both give the printer-setup
// advice, once, and print nothing.
TEST_F(TabletPrintSheet, APrinterThatCannotPrintGetsThePrinterSetupAdvice) {
  Candidate(1, {40, 60});
  auto prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
  platform::prompt::InstallPrompter(prompter);
  // The parent directory is never created, so the output file cannot be opened.
  const std::filesystem::path missing = std::filesystem::temp_directory_path() /
                                        ("tablet-print-test-" + std::to_string(::getpid()) + "-none") / "sheet.pdf";
  platform::ui::PrintChoice no_printer, no_file;
  no_printer.printer_name = "orbanth-test-no-such-printer";
  no_file.print_to_file = true;
  no_file.output_file = missing.string();
  for (const platform::ui::PrintChoice& choice : {no_printer, no_file}) {
    SCOPED_TRACE(choice.print_to_file ? "file" : "printer");
    // Emptying the record each round lets the count of one prove that this choice alone gave a
    // single message.
    prompter->Clear();
    platform::ui::InstallPrinterChooser(
        [&](const platform::ui::PrintRequest&) { return std::optional<platform::ui::PrintChoice>(choice); });
    EXPECT_FALSE(PrintTabletFormulation());
    ASSERT_EQ(prompter->Texts().size(), 1u);
    // A match at position 0 pins only the opening sentence and leaves the rest of the advice open.
    EXPECT_EQ(prompter->Texts()[0].rfind("Cannot print due to a problem with the current printer setup.\n", 0), 0u)
        << prompter->Texts()[0];
    EXPECT_EQ(prompter->Captions()[0], "PRINT OUT");
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  platform::ui::InstallPrinterChooser({});
  platform::prompt::InstallPrompter(nullptr);
}

}  // namespace
}  // namespace app
