/*
 * Checks the weighing edition's formula sheet twice over: as the list of text lines
 * BuildWpxPrintSheet makes, and as the PDF that PrintWpxFormula writes through a printer chooser.
 * Both take their input from the global core tables, so the fixture clears those and puts the
 * shown candidate and history step back before a test changes them. A test fills a candidate or a
 * history step, builds the sheet and compares its body lines together with their row numbers. The
 * amounts follow from percentages of a batch weight, with clear making up whatever the colorants
 * leave short of 100.
 */
#include "app/editions/weighing/wpx_print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"
#include "platform/ui/print_dialog.h"

namespace app {
namespace {

class WpxPrintSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ClearTargetData(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentWork = 0;
    core::CurrentOutput = 0;
    // Step -1 selects the candidate view, so the sheet is built from the output record; the append
    // test sets step 1 to print a history step instead.
    core::CurrentHistoryStep = -1;
    // Whatever an earlier test left: English, REMAKE, one decimal, amounts as calculated.
    core::CurrentLanguage = 0;
    core::CurrentCorrectionMix = 0;
    core::CurrentWeightDecimals = 0;
    core::AmountDisplayMode = 0;
    // The three characters before the name are not printed: "cl-Red" appears on the sheet as
    // "Red".
    std::snprintf(core::ColorantName[0][1], 64, "cl-Red");
    std::snprintf(core::ColorantName[0][2], 64, "cl-Blue");
    // The candidate sheet's percentages are taken of this weight: 30 % of 500 g prints as
    // 150.0(g).
    engine::BatchSize(core::WorkTable[0]) = 500.0;
    platform::text::CopyToField("MAKER", core::WorkTable[0].HeaderText4);
  }
  // Clears again afterwards, since the tables outlive the test and a left-over candidate or step
  // would show up in the next one.
  void TearDown() override {
    SetUp();
    core::CurrentCorrectionMix = 0;
    core::CurrentWeightDecimals = 0;
  }
  // Amounts are percentages. Every id is first set to -1, the mark of an empty entry, so that only
  // the two colorants count.
  static void Formula(core::GroupedFormula& f, double red, double blue) {
    for (int& id : f.Ids) id = -1;
    f.Ids[0] = 1, f.Amounts[0] = red;
    f.Ids[1] = 2, f.Amounts[1] = blue;
  }
  static core::OutputRecord& Candidate(double red, double blue) {
    core::OutputRecord& o = core::OutputTable[0];
    Formula(o.Formula, red, blue);
    for (auto& id : o.ExtraIds) id = -1;
    o.OutputMark1 = 3;
    // The test without a candidate leaves this value cleared.
    o.PredictedSpectra[0][0] = 0.3;
    return o;
  }
  // Keeps the lines in font 1 and puts the row number before the text, so a line that moves to
  // another row fails as surely as a wrong text. The candidate heading is in another font and is
  // checked by itself.
  static std::vector<std::string> Body(const std::vector<WpxPrintLine>& lines) {
    std::vector<std::string> out;
    for (const WpxPrintLine& l : lines)
      if (l.font == 1) out.push_back(std::to_string(l.k) + "|" + l.text);
    return out;
  }
};

// Of 500 g, red takes 30 % or 150 g and blue 20 % or 100 g; the missing 50 % becomes the 250 g
// clear line. The maker is the candidate's own ABC, not the work's MAKER.
TEST_F(WpxPrintSheet, SingleCoatCandidateWithItsClearLineTotalAndFoot) {
  core::OutputRecord& o = Candidate(30.0, 20.0);
  platform::text::CopyToField("ABC", o.HeaderText4);
  // The 44 characters fill one piece of 30 and put 14 on the second; the third notes line is still
  // printed, empty.
  platform::text::CopyToField(std::string(40, 'n') + "tail", o.Comment);
  const std::vector<WpxPrintLine> lines = BuildWpxPrintSheet();
  // Candidates are counted from 1 on paper, so output 0 reads 01.
  EXPECT_EQ(lines[2], (WpxPrintLine{5, 1000, 0, " CANDIDATE : 01"}));
  const std::vector<std::string> expected = {
      "9|_______________________________________________________________",
      "10|  01 : Red                           150.0(g)",
      "11|  02 : Blue                          100.0(g)",
      "12|  03 : Mixing Clear" + std::string(14, ' ') + "250.0(g)",
      "13|_______________________________________________________________",
      "14|                         Total       500.0(g)",
      "17|   CAR MAKER: ABC",
      "18|  COLOR CODE: ",
      "19|   ID NUMBER: ",
      "20|       NOTES: " + std::string(30, 'n'),
      "21|            " + std::string(10, 'n') + "tail",
      "22|            ",
  };
  EXPECT_EQ(Body(lines), expected);
}

// A Japanese note is cut into its pieces between characters, 30 characters a piece.
TEST_F(WpxPrintSheet, TheNotesPiecesCountCharacters) {
  core::OutputRecord& o = Candidate(30.0, 20.0);
  std::string notes;
  // Each character takes three bytes in UTF-8, so a cut after 30 bytes would keep ten of them
  // instead of thirty.
  for (int i = 0; i < 35; ++i) notes += "色";
  platform::text::CopyToField(notes, o.Comment);
  const std::vector<std::string> body = Body(BuildWpxPrintSheet());
  std::string first, second;
  for (int i = 0; i < 30; ++i) first += "色";
  for (int i = 0; i < 5; ++i) second += "色";
  // Guards the subtraction below: size() is unsigned and would wrap on a shorter list.
  ASSERT_GE(body.size(), 3u);
  EXPECT_EQ(body[body.size() - 3], "20|       NOTES: " + first);
  EXPECT_EQ(body[body.size() - 2], "21|            " + second);
}

// A colour code of two-byte characters keeps 24 characters, not 24 bytes.
TEST_F(WpxPrintSheet, TheFootTextsKeep24Characters) {
  core::OutputRecord& o = Candidate(30.0, 20.0);
  std::string colour, kept;
  for (int i = 0; i < 30; ++i) colour += "\u00e9";
  for (int i = 0; i < 24; ++i) kept += "\u00e9";
  platform::text::CopyToField(colour, o.HeaderText3);
  platform::text::CopyToField(std::string(30, 'm'), o.HeaderText4);
  // The foot is six lines, maker, colour code, id number and three notes lines, so counting from
  // the end finds them however many formula lines come before.
  const std::vector<std::string> body = Body(BuildWpxPrintSheet());
  ASSERT_GE(body.size(), 6u);
  EXPECT_EQ(body[body.size() - 6], "17|   CAR MAKER: " + std::string(24, 'm'));
  EXPECT_EQ(body[body.size() - 5], "18|  COLOR CODE: " + kept);
}

TEST_F(WpxPrintSheet, AnAppendCorrectionBracketsTheBatchAndTheClearLineNeedsMoreThanAPoint05Gram) {
  core::CurrentCorrectionMix = 1;
  // A setting of 1 prints two decimals, which the 0.06 g of clear needs to be seen.
  core::CurrentWeightDecimals = 1;
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  core::WorkTable[0].CoatType = 3;
  Formula(h.Formula, 60.0, 39.99);  // 0.01 % of 600 g: 0.06 g of clear
  for (auto& id : h.ExtraIds) id = -1;
  // The bracketed amounts are shares of this final weight, not of the 500 g batch: 60 % of 600 g
  // is 360.00. The figure before the bracket is what is added in this step.
  engine::FinalWeight(h) = 600.0;
  engine::GroupedAdditions(h)[0] = 12.5;
  std::vector<std::string> body = Body(BuildWpxPrintSheet());
  EXPECT_EQ(body[1], "10|  01 : Red                           12.50(g) [  360.00(g)]");
  EXPECT_EQ(body[3], "12|  03 : Mixing Clear" + std::string(15, ' ') + "0.06(g)");
  EXPECT_EQ(body[5], "14|                         Total       12.50(g) [  600.00(g)]");
  // Now the colorants reach 100 %, no clear is left, and the closing rule moves up into row 12.
  h.Formula.Amounts[1] = 40.0;
  body = Body(BuildWpxPrintSheet());
  EXPECT_EQ(body[3], "12|_______________________________________________________________") << "no clear line";
}

// Without formula lines the foot starts at row 11, and the maker comes from the work record.
TEST_F(WpxPrintSheet, WithoutACandidateOnlyTheHeadingAndTheWorksTextsArePrinted) {
  const std::vector<WpxPrintLine> lines = BuildWpxPrintSheet();
  const std::vector<std::string> body = Body(lines);
  ASSERT_EQ(body.size(), 6u);
  EXPECT_EQ(body[0], "11|   CAR MAKER: MAKER");
}

TEST_F(WpxPrintSheet, PrintsOnePageToAPdfAndACancelledDialogPrintsNothing) {
  Candidate(30.0, 20.0);
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("wpx-print-test-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  platform::ui::InstallPrinterChooser([](const platform::ui::PrintRequest&) { return std::nullopt; });
  EXPECT_FALSE(PrintWpxFormula());
  EXPECT_FALSE(std::filesystem::exists(pdf));
  platform::ui::InstallPrinterChooser([&](const platform::ui::PrintRequest&) {
    platform::ui::PrintChoice c;
    c.print_to_file = true;
    c.output_file = pdf.string();
    return std::optional<platform::ui::PrintChoice>(c);
  });
  EXPECT_TRUE(PrintWpxFormula());
  // The chooser above holds a reference to the local path, so it must not stay installed once this
  // test returns.
  platform::ui::InstallPrinterChooser({});
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 500u);
  if (!std::getenv("ORBANTH_KEEP_PRINTS")) std::filesystem::remove(pdf);
}

}  // namespace
}  // namespace app
