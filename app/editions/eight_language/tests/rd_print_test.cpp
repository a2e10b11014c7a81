// The eight-language formulation print: its rows by coat layout and edition, the bar table, and
// the page through the printer dialog onto the PDF backend, and the window's PRT region, which
// writes the print-out text first.

#include "app/editions/eight_language/rd_print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editions/eight_language/tests/rd_window_fixture.h"
#include "core/data/edition.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/exchange/formula_exchange.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/print_dialog.h"

namespace app::rd {
namespace {

// The sheet takes nothing but the time as an argument and draws the rest from global tables: the
// current work, its candidate or history step, and the colorant names. Each test fills those by
// hand, builds the sheet and compares its lines and bars, so SetUp has to start from cleared
// slots.
class RdPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_edition_ = core::EditionCode;
    core::EditionCode = 5;
    core::CurrentWork = 0;
    core::CurrentOutput = 0;
    // -1 means that no history step is shown, and the sheet then prints candidate CurrentOutput;
    // with a step set it prints that history record instead.
    core::CurrentHistoryStep = -1;
    core::ClearWorkSlot(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    std::strcpy(core::WorkTable[0].Name, "Blue");
    // Each name spells its own class and index, so a printed C2-04 proves a lookup in class 2, id
    // 4.
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < 20; ++i) std::snprintf(core::ColorantName[c][i], 64, "C%d-%02d", c, i);
    // tm counts years from 1900 and months from 0, so 126 and 0 print as 2026-01.
    now_.tm_year = 126, now_.tm_mon = 0, now_.tm_mday = 5, now_.tm_hour = 9, now_.tm_min = 7;
  }
  void TearDown() override {
    core::EditionCode = saved_edition_;
    core::CurrentHistoryStep = -1;
  }
  // Marks the slots unused with -1. Zeroing the ids would not do, because 0 is a real colorant and
  // would print.
  static void Empty(core::GroupedFormula& f) {
    for (int s = 0; s < core::kGroupedSlots; ++s) f.Ids[s] = -1, f.Amounts[s] = 0.0;
  }
  std::vector<std::string> Texts(const RdPrintSheet& s) {
    std::vector<std::string> out;
    for (const TwipsSheetLine& l : s.lines) out.push_back(l.text);
    return out;
  }
  std::tm now_{};
  int saved_edition_ = 0;
};

// Amounts are percentages of the batch: 30 % of 200 g prints 60.00 and 10 % prints 20.00. The
// binder is the rest, 200 - 60 - 20 = 120, so the total comes back to the batch.
TEST_F(RdPrintTest, TwoCoatCandidateRowsBinderTotalsDateAndBars) {
  core::WorkTable[0].CoatType = 0;
  engine::BatchSize(core::WorkTable[0]) = 200.0;
  core::OutputRecord& o = core::OutputTable[0];
  Empty(o.Formula);
  o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 30.0;
  o.Formula.Ids[core::kPearlSlot0] = 4, o.Formula.Amounts[core::kPearlSlot0] = 10.0;
  std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), std::int16_t{0});  // additives: edition 13 only
  const RdPrintSheet s = BuildRdPrintSheet(now_);
  const std::vector<TwipsSheetLine> expected = {
      {2, 1000, kTitleFont, "RDM Velmora  Formulation"},
      {4, 1000, kTitleFont, " Number    : 001 Blue"},
      {5, 1000, kTitleFont, " CANDIDATE : 01"},
      {9, 1000, kBodyFont, "_____________________________________________"},
      {10, 1500, kBodyFont, "  01 : C0-02                    60.00(G)"},
      {11, 1500, kBodyFont, "  02 : C2-04                    20.00(G)"},
      {12, 1500, kBodyFont, "  03 : BINDER                  120.00(G)"},
      {13, 1000, kBodyFont, "_____________________________________________"},
      {14, 1500, kBodyFont, "                     Total     200.00(G)"},
      {15, 1500, kBodyFont, "            Current Weight     200.00(G)"},
      {17, 1500, kBodyFont, "2026-01-05  09:07 "},
  };
  EXPECT_EQ(s.lines, expected);
  // A bar is row, colorant class and id. The binder on row 12 is no colorant and gets none.
  EXPECT_EQ(s.bars, (std::vector<RdPrintBar>{{10, 0, 2}, {11, 2, 4}}));
}

// Each coat is a formula of its own, so line numbers, binder and total start again with the second
// coat. Slot 0 prints under the first coat, slot 4 and the first metallic slot under the second.
TEST_F(RdPrintTest, ThreeCoatAndSlotBlocksEachHaveTheirBinderAndCandyPrintsTheHeaderOnly) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 4;
  core::HistoryRecord& h = core::HistoryTable[2];
  core::CurrentHistoryStep = 2;
  engine::FinalWeight(h) = 100.0;
  Empty(h.Formula);
  h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 100.0;  // the first coat's remainder is 0
  h.Formula.Ids[4] = 3, h.Formula.Amounts[4] = 70.0;
  h.Formula.Ids[core::kMetallicSlot0] = 5, h.Formula.Amounts[core::kMetallicSlot0] = 40.0;  // remainder -10
  std::vector<std::string> t = Texts(BuildRdPrintSheet(now_));
  ASSERT_EQ(t.size(), 19u);
  EXPECT_EQ(t[2], " HISTORY   : C2");
  EXPECT_EQ(t[3], "FIRST COAT");
  EXPECT_EQ(t[5], "  01 :        C0-01          100.00(G)");
  EXPECT_EQ(t[6], "  02 :       BINDER            0.00(G)");
  EXPECT_EQ(t[8], "                   Total     100.00(G)");
  EXPECT_EQ(t[10], "SECOND COAT");
  EXPECT_EQ(t[12], "  01 :        C0-03           70.00(G)") << "the numbers start again";
  // 70 + 40 is more than 100, and the binder prints the plain difference, -10, instead of stopping
  // at 0.
  EXPECT_EQ(t[14], "  03 :       BINDER          -10.00(G)");
  EXPECT_EQ(t[18], "2026-01-05  09:07 ");

  // Coat type 108 prints from the record's Slots, not from the grouped Formula, which still holds
  // the values from above. The layer picks the coat and the class picks the name table, whatever
  // the slot order: slot 3 is on layer 0 and prints first.
  w.CoatType = 108;
  core::SlotFormula& f = h.Slots;
  for (int k = 0; k < core::kSlotCount; ++k) f.Ids[k] = -1;
  f.Ids[0] = 7, f.Layers[0] = 1, f.Classes[0] = 1, f.Amounts[0] = 20.0;
  f.Ids[3] = 8, f.Layers[3] = 0, f.Classes[3] = 0, f.Amounts[3] = 50.0;
  t = Texts(BuildRdPrintSheet(now_));
  EXPECT_EQ(t[5], "  01 :        C0-08           50.00(G)") << "layer 0 under the first coat";
  EXPECT_EQ(t[12], "  01 :        C1-07           20.00(G)");

  // Coat type 6 ends after the title, number and history lines; not even the date follows.
  w.CoatType = 6;
  t = Texts(BuildRdPrintSheet(now_));
  EXPECT_EQ(t.size(), 3u);
}

// The source of the weights depends on the step. Step 0 prints shares of the final weight: 10 % of
// 300 is 30.00 and 2 % is 6.00. Step 1 prints the stored additions, 4.00 and 1.00, as they are.
TEST_F(RdPrintTest, PlantWeightsBlockByStepAndCorrectionType) {
  core::EditionCode = 13;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  engine::BatchSize(w) = 500.0;
  for (int step : {0, 1}) {
    core::HistoryRecord& h = core::HistoryTable[step];
    Empty(h.Formula);
    h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 10.0;
    std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
    h.ExtraIds[0] = 0, h.ExtraAmounts[0] = 2.0f;  // an additive with id 0 prints
    engine::GroupedAdditions(h)[0] = 4.0;
    engine::AdditiveAdditions(h)[0] = 1.0f;
    engine::FinalWeight(h) = 300.0;
    engine::WeightBeforeAdding(h) = 250.0;
    engine::OtherMaterialsWeight(h) = 20.0;
  }
  struct Case {
    int step, correction_type;
    std::vector<std::string> tail;  // from the first colorant line to the gross weight
  };
  // In the second case 4 + 1 + 20 = 25 joins the previous 250 for a gross weight of 275. In the
  // third the batch of 500 stands for both the other materials and the previous weight: 4 + 1 +
  // 500 = 505, and 500 + 505 = 1005.
  const Case cases[] = {
      {0,
       1,
       {"  01 : C0-01                     30.00   ", "  02 : C3-00                      6.00   ",
        "  03 : OTHER                     20.00", "_____________________________________________",
        "   additional total weight      300.00   ", "           previous weight      250.00   ",
        "              gross weight      300.00   "}},
      {1,
       1,  // APPEND: the step's additions and weights
       {"  01 : C0-01                      4.00   ", "  02 : C3-00                      1.00   ",
        "  03 : OTHER                     20.00", "_____________________________________________",
        "   additional total weight       25.00   ", "           previous weight      250.00   ",
        "              gross weight      275.00   "}},
      {1,
       0,  // REMAKE: the work's batch
       {"  01 : C0-01                      4.00   ", "  02 : C3-00                      1.00   ",
        "  03 : OTHER                    500.00", "_____________________________________________",
        "   additional total weight      505.00   ", "           previous weight      500.00   ",
        "              gross weight     1005.00   "}},
  };
  for (const Case& c : cases) {
    core::CurrentHistoryStep = c.step;
    w.CorrectionType = c.correction_type;
    const std::vector<std::string> t = Texts(BuildRdPrintSheet(now_));
    EXPECT_EQ(t[0], "RDM Draxel  Formulation");
    ASSERT_GE(t.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(t.begin() + 4, t.begin() + 11), c.tail) << c.step << " " << c.correction_type;
  }
}

// Positions take one row each from row 10 on, so the fifteenth and last one with a bar is on row
// 10 + 14 = 24.
TEST_F(RdPrintTest, OnlyTheFirstFifteenPositionsGetBarsAndThePagePrintsToPdf) {
  core::EditionCode = 13;
  core::WorkTable[0].CoatType = 0;
  engine::BatchSize(core::WorkTable[0]) = 100.0;
  core::OutputRecord& o = core::OutputTable[0];
  for (int s = 0; s < core::kGroupedSlots; ++s) o.Formula.Ids[s] = s, o.Formula.Amounts[s] = 1.0;
  for (int k = 0; k < core::kExtraMaterials; ++k)
    o.ExtraIds[k] = static_cast<std::int16_t>(k), o.ExtraAmounts[k] = 1.0f;
  RdPrintSheet s = BuildRdPrintSheet(now_);
  ASSERT_EQ(s.bars.size(), 15u);
  EXPECT_EQ(s.bars.back(), (RdPrintBar{24, 3, 14}));
  // A damaged id still prints its line and takes its position, without a bar.
  o.Formula.Ids[1] = 250;
  const RdPrintSheet damaged = BuildRdPrintSheet(now_);
  // The limit counts positions, not bars drawn. Row 11 loses its bar, so the second bar is on row
  // 12, and no sixteenth position moves up to fill the gap.
  EXPECT_EQ(damaged.bars.size(), 14u);
  EXPECT_EQ(damaged.bars[1].row, 12);
  EXPECT_EQ(damaged.bars.back(), (RdPrintBar{24, 3, 14}));
  o.Formula.Ids[1] = 1;

  // The bars cover the upper three quarters of their rows, 60 strips each.
  s.bars.resize(1);
  auto dc = platform::gfx::Canvas::Recording({800, 800});
  dc->SetMapMode(platform::gfx::MM_TWIPS);
  dc->SetRecording(true);
  DrawRdPrintSheet(*dc, s);
  int fills = 0;
  // rfind at position 0 tests for a prefix, and each match adds 1. With a single bar left on the
  // sheet, the 60 fills are its strips.
  for (const std::string& call : dc->Calls()) fills += call.rfind("FillSolidRect", 0) == 0;
  EXPECT_EQ(fills, 60);

  const std::filesystem::path pdf =
      std::filesystem::temp_directory_path() / ("rd-print-test-" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(pdf);
  platform::ui::InstallPrinterChooser([&](const platform::ui::PrintRequest&) {
    platform::ui::PrintChoice c;
    c.print_to_file = true;
    c.output_file = pdf.string();
    return std::optional<platform::ui::PrintChoice>(c);
  });
  EXPECT_EQ(PrintRdFormulation(now_), SheetPrint::kPrinted);
  // The chooser is installed globally and captures pdf by reference, so it has to go before this
  // test's locals do.
  platform::ui::InstallPrinterChooser({});
  // The file was removed before printing, so a size above 0 comes from this print; file_size
  // throws if there is no file.
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
  std::filesystem::remove(pdf);
}

}  // namespace
}  // namespace app::rd

namespace app {
namespace {

namespace testkit = platform::testkit;
using namespace rd_testing;

// PRT writes the print-out text before it asks for a printer, so a cancelled dialog still
// leaves a new one.
TEST_F(RdWindowTest, ACancelledPrintStillRewritesThePrintOutText) {
  const std::filesystem::path text = platform::fs::HostPath(std::string(database::kFormulationTextPath));
  std::filesystem::create_directories(text.parent_path());
  // A text left by an earlier run would satisfy the exists checks by itself.
  std::filesystem::remove(text);
  // Counts the dialogs, because the check inside the chooser proves nothing if the chooser is
  // never called.
  int asked = 0;
  platform::ui::InstallPrinterChooser([&](const platform::ui::PrintRequest&) {
    ++asked;
    EXPECT_TRUE(std::filesystem::exists(text)) << "written before the dialog";
    return std::optional<platform::ui::PrintChoice>();
  });
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) { Press(d, dlg, id::kPrint); });
  platform::ui::InstallPrinterChooser({});
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::exists(text));
}

}  // namespace
}  // namespace app
