// The formula reports, the sticker and the barcode: the blocks as text rows, the drawing
// through a recording canvas, and a headless print of the page from the print frame.

#include "gui/reports/formula_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/illuminant_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/main_window_title.h"
#include "core/data/state/report_type.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/child_frame.h"
#include "gui/common/main_frame.h"
#include "gui/common/orbanth_doc.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/reports/code39.h"
#include "gui/reports/orbanth_view.h"
#include "gui/reports/sticker.h"
#include "gui/reports/tests/report_frame.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/frame_wnd.h"

namespace gui::reports {
namespace {

// The date the reports print, fixed so that every run draws the same page.
constexpr std::time_t kReportDate = 1767225600;  // 2026-01-01 00:00 UTC

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

std::vector<int> LineXs(const std::vector<std::string>& calls) {
  std::vector<int> xs;
  for (const std::string& c : calls)
    if (c.rfind("MoveTo(", 0) == 0) xs.push_back(std::stoi(c.substr(7)));
  return xs;
}

TEST(Code39, StartCharacterAndDigitInFourHundredUnits) {
  EXPECT_EQ(CountCode39Modules("*1*"), 39);
  auto dc = gfx::Canvas::Recording();
  DrawCode39Barcode(*dc, 0, 100, 400, 0, "*1*");
  const std::vector<int> xs = LineXs(dc->Calls());
  ASSERT_GE(xs.size(), 8u);
  EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 7), (std::vector<int>{5, 35, 55, 65, 85, 95, 115}));
  EXPECT_EQ(xs[7], 135);  // "1" = BwbWbwbwB begins with a wide bar
  // Each bar is a pen one module (10) wide.
  const auto calls = dc->Calls();
  EXPECT_NE(std::find_if(
                calls.begin(), calls.end(),
                [](const std::string& c) { return c.find("SelectPen") == 0 && c.find(",10,") != std::string::npos; }),
            calls.end());

  // A lower-case letter has no bars, only its gap; a rectangle narrower than the modules draws nothing.
  EXPECT_EQ(CountCode39Modules("a"), 1);
  auto narrow = gfx::Canvas::Recording();
  DrawCode39Barcode(*narrow, 0, 100, 38, 0, "*1*");
  EXPECT_TRUE(LineXs(narrow->Calls()).empty());
}

TEST(Code39, StickerTextDropsTheStopCharacterAndReportsTheRest) {
  std::string refused;
  EXPECT_EQ(Code39Text("ab-1", &refused), "*AB-1*");
  EXPECT_TRUE(refused.empty());
  EXPECT_EQ(Code39Text("A*B#", &refused), "*AB#*");  // '*' inside would end the code at the scanner
  EXPECT_EQ(refused, "*#");
}

class ReportTest : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::CurrentWork = 0;
    core::WorkTable[0] = core::WorkRecord{};
    for (auto& h : core::HistoryTable) Empty(h.Formula, h.Slots, h.ExtraIds);
    for (auto& o : core::OutputTable) Empty(o.Formula, o.Slots, o.ExtraIds);
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = -1;
    core::ReportType = 0;
    core::PrintVariant = 0;
    core::SetMainWindowTitle("");
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 3;
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    platform::text::CopyToField("  Red Oxide ", core::ColorantName[core::kAbsorption][3]);
    platform::text::CopyToField("Alu Fine", core::ColorantName[core::kMetallic][1]);
    platform::text::CopyToField("White", core::ColorantName[core::kFlopControl][2]);
    platform::text::CopyToField("Thinner", core::ColorantName[core::kFlopControl][7]);
    platform::text::CopyToField("Metallic Silver <2>", core::WorkTable[0].Name);
    const float detection[3] = {30, 0, -65};
    for (int g = 0; g < 3; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = detection[g];
      for (int b = 0; b < 31; ++b) {
        core::WorkTable[0].TargetSpectra[g][b] = 0.5 - 0.12 * g + 0.004 * b;
        core::WorkTable[0].SubstrateSpectra[g][b] = 0.8;
      }
    }
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.IlluminantIndexSetting = -1;
  }
  static void Empty(core::GroupedFormula& f, core::SlotFormula& s, std::int16_t* extras) {
    f = core::GroupedFormula{};
    std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
    s = core::SlotFormula{};
    std::fill(std::begin(s.Ids), std::end(s.Ids), -1);
    std::fill(extras, extras + core::kExtraMaterials, std::int16_t{-1});
  }
  // Trial t of a two-coat correction: red oxide and aluminium.
  static void Trial(int t, double red, double alu) {
    auto& h = core::HistoryTable[t];
    h.Formula.Ids[0] = 3;
    h.Formula.Amounts[0] = red;
    h.Formula.Ids[core::kMetallicSlot0] = 1;
    h.Formula.Amounts[core::kMetallicSlot0] = alu;
    for (int g = 0; g < 3; ++g)
      for (int b = 0; b < 31; ++b) h.TrialSpectra[g][b] = core::WorkTable[0].TargetSpectra[g][b] * (1.02 - 0.01 * t);
  }
  static std::string RowText(const FormulaBlock& block, int row) {
    for (const ReportLine& l : block.lines)
      if (l.row == row) return l.text;
    return "<none>";
  }
};

TEST_F(ReportTest, TwoCoatAppendAtStepTwoPrintsTheAdditionLayout) {
  auto& w = core::WorkTable[0];
  w.CoatType = 1;
  w.CorrectionType = 1;            // APPEND
  engine::CorrectionBasis(w) = 0;  // weights already in the can from trial 0
  engine::BatchSize(w) = 1000;
  engine::JobRatioPercent(w) = 35;
  Trial(0, 18, 9);
  Trial(1, 19, 9.5);
  Trial(2, 20, 10);
  auto& h = core::HistoryTable[2];
  engine::WeightBeforeAdding(h) = 1000;
  engine::FinalWeight(h) = 1050;
  engine::GroupedAdditions(h)[0] = 30;
  engine::GroupedAdditions(h)[core::kMetallicSlot0] = 20;
  core::CurrentHistoryStep = 2;

  const auto sample = CurrentReportSample();
  ASSERT_TRUE(sample);
  const FormulaBlock block = BuildFormulaBlock(w, *sample);
  const std::pair<int, const char*> expected[] = {
      {6, "  Absorption:"},
      {7, "        01: Red Oxide                   20.000(%)   180.00 +  30.00"},
      {8, "        02: --------------------------   0.000(%)     0.00 +   0.00"},
      {14, "  Effects:"},
      {15, "        01: Alu Fine                    10.000(%)    90.00 +  20.00"},
      {24, "  Flop Agents:"},
      {29, "  Others  :                             70.000(%)   730.00 +   0.00"},
      {30, "  C.A.M   :                             30.000(%)   270.00 +  50.00"},
      {31, "  Total   :                            100.000(%)  1000.00 +  50.00"},
      {32, "          :                                      ( 1050.00)"},
      {33, "  Target  :                             35.000(%)  1000.00"},
  };
  for (const auto& [row, text] : expected) EXPECT_EQ(RowText(block, row), text) << row;
  EXPECT_EQ(RowText(block, 34), "<none>");
  EXPECT_EQ(block.rules.size(), 18u);

  // The whole page through a recording canvas: heading, four lines per geometry, footer.
  auto dc = gfx::Canvas::Recording();
  COrbanthView view;
  view.DrawFormulaReport(*dc, kReportDate);
  const auto calls = dc->Calls();
  const auto has = [&](const std::string& s) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(s) != std::string::npos; });
  };
  EXPECT_TRUE(has("TextOut(200,-1960,\"        01: Red Oxide"));
  EXPECT_TRUE(has("TextOut(400,-10600,\" Correction 2\")"));
  EXPECT_TRUE(has("PDT.("));
  EXPECT_TRUE(has("Target Name   :Metallic Silver <2>"));
  EXPECT_TRUE(has("SCALE:"));

  // REMAKE prints the plain layout from the same trial: the whole batch is made again, so
  // every gram is a share of the batch the Total prints.
  w.CorrectionType = 0;
  const FormulaBlock plain = BuildFormulaBlock(w, *sample);
  EXPECT_EQ(RowText(plain, 7), "        01: Red Oxide                   20.000(%)   210.00");
  EXPECT_EQ(RowText(plain, 31), "  Total   :                            100.000(%)  1050.00");
}

// A remake step keeps no weight before adding (re-input leaves it 0): each colorant still
// weighs its share of the batch, and the grams add up to the Total, on every coat type's page.
TEST_F(ReportTest, ARemakeStepWeighsEachColorantAsItsShareOfTheBatch) {
  auto& w = core::WorkTable[0];
  w.CorrectionType = 0;  // REMAKE
  engine::BatchSize(w) = engine::BaseBatchSize(w) = 1000;
  Trial(0, 18, 9);
  Trial(1, 20, 10);
  auto& h = core::HistoryTable[1];
  engine::WeightBeforeAdding(h) = engine::BaseWeightBeforeAdding(h) = 0;
  engine::FinalWeight(h) = engine::BaseFinalWeight(h) = 500;
  core::CurrentHistoryStep = 1;
  struct Case {
    int coat;
    int red_row, alu_row, cam_row;
    const char *red, *alu, *cam;
  };
  const Case cases[] = {
      {1, 7, 15, 30, "        01: Red Oxide                   20.000(%)   100.00",
       "        01: Alu Fine                    10.000(%)    50.00",
       "  C.A.M   :                             30.000(%)   150.00"},
      {4, 7, 23, 14, "        01: Red Oxide                   20.000(%)  100.00",
       "        01: Alu Fine                    10.000(%)   50.00",
       "  C.A.M   :                             20.000(%)  100.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coat);
    w.CoatType = c.coat;
    const FormulaBlock block = BuildFormulaBlock(w, *CurrentReportSample());
    EXPECT_EQ(RowText(block, c.red_row), c.red);
    EXPECT_EQ(RowText(block, c.alu_row), c.alu);
    EXPECT_EQ(RowText(block, c.cam_row), c.cam);
  }
  // Additives weigh the same way.
  w.CoatType = 1;
  h.ExtraIds[0] = 7;
  h.ExtraAmounts[0] = 4;
  const FormulaBlock block = BuildFormulaBlock(w, *CurrentReportSample());
  EXPECT_EQ(RowText(block, 30).substr(38), "   4.000(%)    20.00");
}

// The on-screen view scrolls over 1200 x 1280 pixels, which holds the whole formula page.
TEST_F(ReportTest, TheViewScrollsOverTheWholePage) {
  COrbanthView view;
  view.OnUpdate(nullptr, 0);
  EXPECT_EQ(view.GetTotalSize().cx, 1200);
  EXPECT_EQ(view.GetTotalSize().cy, 1280);
}

// The footer carries the caption the running main window set last, cut as the caption
// store cuts it.
TEST_F(ReportTest, TheFooterPrintsTheMainWindowTitle) {
  Trial(0, 18, 9);
  core::CurrentHistoryStep = 0;
  const auto footer_title = [] {
    auto dc = gfx::Canvas::Recording();
    COrbanthView view;
    view.DrawFormulaReport(*dc, kReportDate);
    for (const std::string& c : dc->Calls())
      if (c.rfind("TextOut(3700,-16200,", 0) == 0) return c;
    return std::string("<none>");
  };
  core::SetMainWindowTitle("Tessaline Version C 2.1.7.8 2-Coat [Auto Mode]    DE:CIE DE*ab  REMAKE for Labo.");
  EXPECT_EQ(
      footer_title(),
      "TextOut(3700,-16200,\"Tessaline Version C 2.1.7.8 2-Coat [Auto Mode]    DE:CIE DE*ab  REMAKE for Labo.\")");
  core::SetMainWindowTitle(std::string(300, 'T'));
  EXPECT_EQ(footer_title(), "TextOut(3700,-16200,\"" + std::string(255, 'T') + "\")");
}

// On the drawn page the footer's date stands in its own place left of the caption: the
// three tabs in front of it are blanks, not tab stops that push it under the caption.
TEST_F(ReportTest, TheFooterDateIsDrawnBetweenTheMarginAndTheTitle) {
  Trial(0, 18, 9);
  core::CurrentHistoryStep = 0;
  core::SetMainWindowTitle("Tessaline Version C 2.1.7.8 Solid [Auto Mode]");
  gfx::Image page = gfx::Image::Create(850, 1150);
  gfx::Canvas dc(page);
  dc.FillSolidRect(gfx::Rect{0, 0, 850, 1150}, gfx::RGB(255, 255, 255));
  COrbanthView view;
  view.DrawFormulaReport(dc, kReportDate);
  dc.Flush();
  // Twips to pixels at 96 dots an inch: 15 twips a pixel.
  const auto ink = [&](int x0_twips, int x1_twips) {
    int n = 0;
    for (int x = x0_twips / 15; x < x1_twips / 15; ++x)
      for (int y = 16200 / 15; y < (16200 + 160) / 15; ++y) n += page.GetPixel(x, y) != gfx::RGB(255, 255, 255);
    return n;
  };
  // The date's 24 characters of 80 twips follow three blanks from x 500.
  EXPECT_GT(ink(500 + 3 * 80, 500 + 3 * 80 + 24 * 80), 100);
  EXPECT_EQ(ink(500 + 27 * 80 + 80, 3700), 0) << "nothing between the date and the caption";
}

// Under the current illuminant the parameter block names it as the main window does: the
// chosen row of the illuminant file, or with none chosen the built-in D65.
TEST_F(ReportTest, TheLightSourceOfTheCurrentIlluminantIsNamed) {
  Trial(0, 18, 9);
  core::CurrentHistoryStep = 0;
  core::WorkTable[0].Illuminant = 99;
  const auto light_source = [] {
    auto dc = gfx::Canvas::Recording();
    COrbanthView view;
    view.DrawFormulaReport(*dc, kReportDate);
    for (const std::string& c : dc->Calls())
      if (c.rfind("TextOut(300,-740,", 0) == 0) return c;
    return std::string("<none>");
  };
  core::SettingsBlock.IlluminantIndexSetting = -1;
  EXPECT_EQ(light_source(), "TextOut(300,-740,\"  Light Source:D65\")");
  platform::text::CopyToField("F11 shop light", core::UserIlluminantTable.Name[4]);
  core::SettingsBlock.IlluminantIndexSetting = 4;
  EXPECT_EQ(light_source(), "TextOut(300,-740,\"  Light Source:F11 shop light\")");
  core::SettingsBlock.IlluminantIndexSetting = -1;
  std::memset(core::UserIlluminantTable.Name[4], 0, sizeof core::UserIlluminantTable.Name[4]);
}

TEST_F(ReportTest, AdditivesMoveTheTotalsAndThreeCoatBlocksUseTheirOwnTotals) {
  auto& w = core::WorkTable[0];
  w.CoatType = 0;
  engine::BatchSize(w) = 100;
  Trial(0, 10, 5);
  auto& h = core::HistoryTable[0];
  for (int k = 0; k < 3; ++k) {
    h.ExtraIds[k] = 7;
    h.ExtraAmounts[k] = 2;
  }
  core::CurrentHistoryStep = 0;
  FormulaBlock block = BuildFormulaBlock(w, *CurrentReportSample());
  EXPECT_EQ(RowText(block, 29), "  Others:");
  EXPECT_EQ(RowText(block, 34).rfind("  C.A.M   :", 0), 0u);

  // Three-coat: a base slot of 10 % weighs 5.00 against a base target weight of 50, a top
  // slot of 10 % 10.00 against the target weight of 100.
  w.CoatType = 4;
  engine::BaseBatchSize(w) = 50;
  h.Formula.Ids[4] = 3;  // absorption slot 5: the top coat's first
  h.Formula.Amounts[4] = 10;
  h.Formula.Amounts[0] = 10;
  block = BuildFormulaBlock(w, *CurrentReportSample());
  EXPECT_EQ(RowText(block, 6), "Base Coat  Absorption Pigment");
  EXPECT_EQ(RowText(block, 7), "        01: Red Oxide                   10.000(%)    5.00");
  EXPECT_EQ(RowText(block, 20), "        01: Red Oxide                   10.000(%)   10.00");
  EXPECT_EQ(RowText(block, 16).rfind("  Target  :", 0), 0u);

  // In the addition layout Others carries A - sum of additions, Total A (never both).
  w.CorrectionType = 1;
  Trial(1, 10, 5);
  core::HistoryTable[1].Formula.Ids[4] = 3;
  core::HistoryTable[1].Formula.Amounts[4] = 12;
  engine::BaseWeightBeforeAdding(core::HistoryTable[1]) = 50;
  engine::BaseFinalWeight(core::HistoryTable[1]) = 60;
  engine::GroupedAdditions(core::HistoryTable[1])[0] = 4;
  core::CurrentHistoryStep = 1;
  block = BuildFormulaBlock(w, *CurrentReportSample());
  EXPECT_EQ(RowText(block, 13), "  Others  :                             90.000(%)   45.00 +   6.00");
  EXPECT_EQ(RowText(block, 15), "  Total   :                            100.000(%)   50.00 +  10.00");
  EXPECT_EQ(RowText(block, 16), "          :                                      (  60.00)");
}

TEST_F(ReportTest, MultiLayerRowsArePackedByLayer) {
  auto& w = core::WorkTable[0];
  w.CoatType = 108;
  engine::BatchSize(w) = 100;
  engine::BaseBatchSize(w) = 40;
  auto& s = core::HistoryTable[0].Slots;
  const int layer[5] = {0, 0, 1, 0, 1}, slot[5] = {0, 1, 2, 4, 6};
  for (int k = 0; k < 5; ++k) {
    s.Ids[slot[k]] = 3;
    s.Layers[slot[k]] = static_cast<std::uint8_t>(layer[k]);
    s.Amounts[slot[k]] = 10;
  }
  core::CurrentHistoryStep = 0;
  const FormulaBlock block = BuildFormulaBlock(w, *CurrentReportSample());
  EXPECT_EQ(RowText(block, 7).substr(0, 12), "        01: ");
  EXPECT_EQ(RowText(block, 9).substr(0, 12), "        05: ");
  EXPECT_EQ(RowText(block, 9).substr(50), "   4.00");  // base weights from the base target weight
  EXPECT_EQ(RowText(block, 10), "<none>");
  EXPECT_EQ(RowText(block, 11).rfind("  Others  :", 0), 0u);
  EXPECT_EQ(RowText(block, 14).rfind("  Target  :", 0), 0u);
  EXPECT_EQ(RowText(block, 16), "Top Coat");
  EXPECT_EQ(RowText(block, 17).substr(0, 12), "        03: ");
  EXPECT_EQ(RowText(block, 18).substr(50), "  10.00");
  EXPECT_EQ(RowText(block, 23), "  Target  :                                        100.00");
}

TEST_F(ReportTest, ChipsTakeThePearlsSecondSetOnGroupedPagesOnly) {
  auto& w = core::WorkTable[0];
  auto& h = core::HistoryTable[0];
  h.Formula.Ids[core::kPearlSlot0 + 1] = 4;
  h.Slots.Ids[3] = 4;
  h.Slots.Classes[3] = core::kPearl;
  core::CurrentHistoryStep = 0;
  // A red pearl: its second set is the one the grouped page shows.
  for (int g = 0; g < 3; ++g) {
    core::EpLevelSpectraW[4][1][g].fill(0.05);
    for (int b = 20; b < 31; ++b) core::EpLevelSpectraW[4][1][g][b] = 0.7;
  }
  using Chip = FormulaBlock::Chip;
  const auto same = [](const Chip& a, const Chip& b) {
    return a.row == b.row && a.category == b.category && a.id == b.id && a.set == b.set;
  };
  w.CoatType = 2;
  auto chips = BuildFormulaBlock(w, *CurrentReportSample()).chips;
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_TRUE(same(chips[0], Chip{21, core::kPearl, 4, 1}));
  w.CoatType = 109;
  chips = BuildFormulaBlock(w, *CurrentReportSample()).chips;
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_TRUE(same(chips[0], Chip{7, core::kPearl, 4, 0}));

  // On the page the chip is red in front of row 21 (at 96 dots an inch: twips / 15).
  w.CoatType = 2;
  gfx::Image page = gfx::Image::Create(850, 1200);
  gfx::Canvas dc(page);
  COrbanthView view;
  view.DrawFormulaReport(dc, kReportDate);
  dc.Flush();
  const gfx::Color chip = page.GetPixel(950 / 15, 280 * 21 / 15 + 4);
  EXPECT_GT(gfx::GetRValue(chip), 150);
  EXPECT_LT(gfx::GetGValue(chip), 120);
  for (auto& set : core::EpLevelSpectraW[4]) set = core::AngleSpectra{};
}

TEST_F(ReportTest, NoTrialAndNoCandidateReadsNoOutputRow) {
  core::WorkTable[0].CoatType = 0;
  EXPECT_FALSE(CurrentReportSample());
  auto dc = gfx::Canvas::Recording();
  COrbanthView view;
  view.DrawFormulaReport(*dc, kReportDate);
  const auto calls = dc->Calls();
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                           [](const std::string& c) { return c.find("STD.") != std::string::npos; }));
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.find(" First Matching") != std::string::npos; }));
}

TEST_F(ReportTest, DispatchByCustomerVariantAndCoatType) {
  struct Case {
    int customer, variant, coat;
    bool draws;
    int mapping;
  };
  const Case cases[] = {
      {12, 0, 108, true, gfx::MM_LOMETRIC},  // the sticker comes first
      {12, 1, 0, true, gfx::MM_LOMETRIC},    // the simple sticker
      {12, 2, 0, false, 0},
      {0, 0, 8, false, 0},
      {0, 0, -1, false, 0},
      {0, 0, 3, true, gfx::MM_TWIPS},
      {0, 0, 109, true, gfx::MM_TWIPS},
  };
  Trial(0, 10, 5);
  core::CurrentHistoryStep = 0;
  for (const Case& c : cases) {
    core::SettingsBlock.DeltaEVariantSetting = static_cast<std::int16_t>(c.customer);
    core::PrintVariant = c.variant;
    core::WorkTable[0].CoatType = c.coat;
    auto dc = gfx::Canvas::Recording();
    COrbanthView view;
    view.DrawFormulaReport(*dc, kReportDate);
    const auto calls = dc->Calls();
    EXPECT_EQ(calls.size() > 1, c.draws) << c.customer << "/" << c.variant << "/" << c.coat;
    if (c.draws) {
      EXPECT_EQ(calls.front(), "SetMapMode(" + std::to_string(c.mapping) + ")");
    }
  }
  // The sticker button does nothing for other customers; Print Out takes the formula report back.
  core::DeltaEVariant = 0;
  core::ReportType = 7;
  core::PrintVariant = 0;
  ShowFormulaPrint(1);
  EXPECT_EQ(core::ReportType, 7);
  ShowFormulaPrint(0);
  EXPECT_EQ(core::ReportType, 0);
}

TEST_F(ReportTest, StickerWithTwentyFiveEntriesShowsEighteenRowsAndNoTotal) {
  auto& w = core::WorkTable[0];
  w.CoatType = 0;
  engine::BatchSize(w) = 0;  // unset: weights for 1000
  auto& h = core::HistoryTable[0];
  for (int k = 0; k < core::kGroupedSlots; ++k) {
    h.Formula.Ids[k] = 3;
    h.Formula.Amounts[k] = 1 + k;
  }
  for (int k = 0; k < core::kExtraMaterials; ++k) {
    h.ExtraIds[k] = 7;
    h.ExtraAmounts[k] = 0.5f;
  }
  core::CurrentHistoryStep = 0;
  auto rows = BuildTinterRows(w, *CurrentReportSample());
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const TinterRow& r) { return r.name == "TOTAL"; }));
  EXPECT_EQ(rows[0].value, "10.00");
  EXPECT_EQ(rows[15].name, "Thinner");
  EXPECT_EQ(rows[15].value, "5.00");

  // A three-coat formula: base rows, BASE TOTAL, one blank row, top rows, TOP TOTAL of the top alone.
  w.CoatType = 4;
  engine::BatchSize(w) = 500;
  for (int k = 0; k < core::kGroupedSlots; ++k) h.Formula.Ids[k] = -1;
  for (int k = 0; k < core::kExtraMaterials; ++k) h.ExtraIds[k] = -1;
  h.Formula.Ids[0] = 3;
  h.Formula.Amounts[0] = 10;
  h.Formula.Ids[core::kMetallicSlot0] = 1;
  h.Formula.Amounts[core::kMetallicSlot0] = 4;
  rows = BuildTinterRows(w, *CurrentReportSample());
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].name, "BASE TOTAL");
  EXPECT_EQ(rows[1].value, "50.00");
  EXPECT_TRUE(rows[2].name.empty());
  EXPECT_EQ(rows[3].name, "Alu Fine");
  EXPECT_EQ(rows[4].name, "TOP TOTAL");
  EXPECT_EQ(rows[4].value, "20.00");
}

// The sticker's fonts are the canvas's selected font made Arial of their size and weight: its
// other attributes (here italic and the Japanese character set) stay, and the values are underlined.
TEST_F(ReportTest, StickerFontsKeepTheSelectedFontsOtherAttributes) {
  auto& w = core::WorkTable[0];
  w.CoatType = 0;
  core::CurrentHistoryStep = 0;
  auto dc = platform::gfx::Canvas::Recording({800, 600});
  dc->SelectFont(
      platform::gfx::Font::Create(-10, 4, 0, 0, 400, true, false, false, platform::gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  DrawSimpleSticker(*dc, false);
  bool plain = false, underlined = false;
  for (const std::string& c : dc->Calls()) {
    if (!c.starts_with("SelectFont(") || c.find("\"Arial\"") == std::string::npos) continue;
    EXPECT_NE(c.find(",0,0,0,400,1,"), std::string::npos) << c;  // width 0, italic kept
    EXPECT_NE(c.find(",128,\"Arial\""), std::string::npos) << c;
    (c.find(",400,1,1,") != std::string::npos ? underlined : plain) = true;
  }
  EXPECT_TRUE(plain);
  EXPECT_TRUE(underlined);
}

// Each sticker line pairs caption k with the text it names: the product ID the work keeps in
// its third header text, then the name, the colour code, the car maker and its colour code.
TEST_F(ReportTest, StickerTermsFollowTheirCaptions) {
  auto& w = core::WorkTable[0];
  platform::text::CopyToField("Pearl white", w.HeaderText1);
  platform::text::CopyToField("PW-7", w.HeaderText2);
  platform::text::CopyToField("ID-0042", w.HeaderText3);
  platform::text::CopyToField("Maker", w.HeaderText4);
  platform::text::CopyToField("M-99", w.HeaderText5);
  const std::vector<std::string> terms = {StickerTerm(w, 1), StickerTerm(w, 2), StickerTerm(w, 3),
                                          StickerTerm(w, 4), StickerTerm(w, 5), StickerTerm(w, 6)};
  EXPECT_EQ(terms, (std::vector<std::string>{"ID-0042", "Pearl white", "PW-7", "Maker", "M-99", ""}));
}

// The print frame as start-up builds it, with the report view.
class ReportPrintTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(print_.Open());
    frame_ = &print_.frame();
    view_ = &print_.view();
  }
  void TearDown() override {
    print_.Close();
    ReportTest::TearDown();
  }
  int PrintToPdf(const std::filesystem::path& pdf) { return print_.PrintToPdf(pdf); }
  // The page as the printer gets it, rendered at 96 dots an inch into a PNG for a person to look at.
  static void RenderPage(COrbanthView& view, const std::string& name) {
    gfx::Image page = gfx::Image::Create(850, 1650);
    gfx::Canvas dc(page);
    dc.FillSolidRect(gfx::Rect{0, 0, 850, 1650}, gfx::RGB(255, 255, 255));
    view.DrawFormulaReport(dc, kReportDate);
    dc.Flush();
    EXPECT_TRUE(page.Save(testkit::ScreenshotDir() / name));
  }

  testing::ReportFrame print_;
  CMainFrame* frame_ = nullptr;
  COrbanthView* view_ = nullptr;
};

TEST_F(ReportPrintTest, PrintOutShowsTheFormulaReportAndPrintWritesAPdf) {
  auto& w = core::WorkTable[0];
  w.CoatType = 1;
  w.CorrectionType = 1;
  engine::BatchSize(w) = 1000;
  Trial(0, 18, 9);
  Trial(1, 19, 9.5);
  Trial(2, 20, 10);
  engine::WeightBeforeAdding(core::HistoryTable[2]) = 1000;
  engine::FinalWeight(core::HistoryTable[2]) = 1050;
  core::CurrentHistoryStep = 2;
  core::ReportType = 3;  // left behind by a viewer
  core::SetMainWindowTitle("Tessaline Version C 2.1.7.8 2-Coat [Auto Mode]    DE:CIE DE*ab  APPEND for Labo.");
  ShowFormulaPrint(0);
  EXPECT_TRUE(ui::Window(*frame_).IsWindowVisible());
  EXPECT_EQ(core::ReportType, 0);
  EXPECT_EQ(PrintToPdf(root_ / "formula.pdf"), 1);
  EXPECT_EQ(view_->m_bPrinting, 0);
  RenderPage(*view_, "formula_report_page.png");
  EXPECT_TRUE(testkit::Screenshot(*frame_, "formula_report_frame.png"));
}

TEST_F(ReportPrintTest, StickerSheetPrintsAndRenders) {
  core::SettingsBlock.DeltaEVariantSetting = kStickerCustomer;
  auto& w = core::WorkTable[0];
  w.CoatType = 0;
  engine::BatchSize(w) = 500;
  platform::text::CopyToField("ab12", w.HeaderText3);
  platform::text::CopyToField("Customer", core::SettingsBlock.TermCaptions[0]);
  Trial(0, 18, 9);
  core::CurrentHistoryStep = 0;
  ShowFormulaPrint(0);
  EXPECT_EQ(PrintToPdf(root_ / "sticker.pdf"), 1);
  RenderPage(*view_, "sticker_sheet_page.png");
}

}  // namespace
}  // namespace gui::reports
