// Dialog 167 and its headless copy: the state cycles, the OK checks, the sorts and scales, and
// that only OK reaches the work (Return leaves the tables and the stored record alone).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data/capture_scores.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/selection/colorant_selection_dialog.h"
#include "gui/selection/detail_selection_dialog.h"
#include "gui/selection/detail_selection_model.h"
#include "gui/selection/tests/selection_fixture.h"
#include "platform/testkit/driver.h"

namespace gui::selection {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;

class DetailTest : public testing::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    core::SelectionDetailState = core::SelectionDetailRecord{};
    std::memset(&core::CaptureScores, 0, sizeof core::CaptureScores);
  }
  void OpenCategory(int category) {
    OpenDetail(kWork, category, [this](int c, int, int id) { return incomplete_.count({c, id}) ? -1 : 0; });
  }
  CompletenessCheck Check() {
    return [this](int c, int, int id) { return incomplete_.count({c, id}) ? -1 : 0; };
  }
  static core::SelectionDetailRecord& D() { return core::SelectionDetailState; }
  static std::int32_t& Stored(int c, int id) { return core::WorkTable[kWork].SelectionStates[c][id]; }
};

TEST_F(DetailTest, RowClicksCycleByTheManualFlag) {
  struct Case {
    int mode, category, start;
    int after[3];
  } const cases[] = {
      {0, 0, 0, {1, 2, 0}},                           // 0, 1, 2, 0
      {1, 0, 0, {2, 0, 2}},                           // manual: 0, 2, 0
      {1, 0, 1, {1, 1, 1}},                           // manual leaves a selected colorant alone
      {1003, 1, 0, {2, 0, 2}}, {0, 3, 3, {3, 3, 3}},  // the upper coat's top-coat state stays
  };
  for (const Case& c : cases) {
    core::WorkTable[kWork].CalculationMode = static_cast<std::int16_t>(c.mode);
    Stored(c.category, 0) = c.start;
    Store(0);
    OpenCategory(c.category);
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(ToggleDetailRow(0));
      EXPECT_EQ(D().states[0], c.after[k]) << "mode " << c.mode << " click " << k;
    }
    EXPECT_EQ(Stored(c.category, 0), c.start) << "the work changes only with OK";
  }
  // An unnamed colorant ignores the click.
  OpenCategory(0);
  EXPECT_FALSE(ToggleDetailRow(20));
  EXPECT_EQ(D().states[20], 0);
}

TEST_F(DetailTest, OkRefusesByTheCategoryCountsAndWritesNothing) {
  struct Case {
    int selected, essential, combination, code;
  } const cases[] = {
      {0, 2, 1, 2},  // "Essencial Numbers are larger than Combination."
      {1, 0, 2, 1},  // "Total Selection Numbers are smaller than Combination."
      {0, 0, 0, 3},  // nothing chosen, even with Combination 0
      {1, 2, 6, 4},  // a Combination set above 3 in the page
      {2, 1, 3, 0},
  };
  for (const Case& c : cases) {
    core::ClearWorkSlot(kWork);
    Store(0);
    OpenCategory(0);
    for (int i = 0; i < c.selected; ++i) D().states[i] = 1;
    for (int i = 0; i < c.essential; ++i) D().states[4 + i] = 2;
    D().combination = c.combination;
    EXPECT_EQ(CommitDetail(), c.code) << c.selected << "/" << c.essential << "/" << c.combination;
    const bool written = c.code == 0;
    EXPECT_EQ(core::WorkTable[kWork].ColorantCounts[0], written ? c.combination : 0);
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);  // what the file holds
    EXPECT_EQ(Stored(0, 4), written && c.essential > 0 ? 2 : 0);
  }
}

TEST_F(DetailTest, ManualFlagOneForcesTheCombinationAndStepsStopAtTheirLimits) {
  core::WorkTable[kWork].CalculationMode = 1;
  Store(0);
  OpenCategory(0);
  for (int row = 0; row < 4; ++row) ToggleDetailRow(row);
  EXPECT_EQ(RefreshDetailCounters().combination, 4);
  EXPECT_EQ(CommitDetail(), 4);
  D().manual = 0;
  D().combination = 6;
  DetailCombinationDown();
  EXPECT_EQ(D().combination, 5);
  D().combination = 3;
  DetailCombinationUp();
  EXPECT_EQ(D().combination, 3);
  D().combination = 0;
  DetailCombinationDown();
  EXPECT_EQ(D().combination, 0);
}

TEST_F(DetailTest, OpeningClearsIncompleteColorantsInTheCopyAndTheBulkStepCarriesOver) {
  Stored(1, 6) = 1;
  Stored(1, 40) = 2;  // no name, no data
  Store(0);
  incomplete_ = {{1, 6}};
  OpenCategory(1);
  EXPECT_EQ(D().states[6], 0);
  EXPECT_EQ(Stored(1, 6), 1) << "the work keeps it until OK";
  EXPECT_EQ(D().available[5], 1);
  EXPECT_EQ(D().available[6], 0);
  DetailBulkStep();  // every available colorant selected
  EXPECT_EQ(D().states[0], 1);
  EXPECT_EQ(D().states[6], 0);
  OpenCategory(2);  // another category continues the cycle: essential
  DetailBulkStep();
  EXPECT_EQ(D().states[3], 2);
  DetailBulkStep();  // then every state cleared, available or not
  for (int id = 0; id < 100; ++id) ASSERT_EQ(D().states[id], 0);
  EXPECT_EQ(D().bulkStep, 0);
}

TEST_F(DetailTest, SortsAndScrolling) {
  Store(0);
  OpenCategory(0);
  EXPECT_TRUE(SortDetail(0));
  EXPECT_EQ(DetailColorantAtRow(0), 0);
  EXPECT_TRUE(SortDetail(0));
  EXPECT_EQ(DetailColorantAtRow(0), 99);
  // Score keys: unscored colorants last, smaller scores first; none at all keeps the order.
  EXPECT_TRUE(SortDetail(3));
  for (int p = 0; p < 100; ++p) ASSERT_EQ(D().listOrder[p], p);
  core::CaptureScores.absorptionTotal[5] = 0.8;
  core::CaptureScores.absorptionTotal[2] = 0.3;
  core::CaptureScores.absorptionDirection[2][0] = 0.1;
  EXPECT_TRUE(SortDetail(3));
  EXPECT_EQ(D().listOrder[0], 2);
  EXPECT_EQ(D().listOrder[1], 5);
  EXPECT_EQ(D().listOrder[2], 0);
  // Name: ascending with the unnamed last, then descending with the unnamed still last.
  EXPECT_TRUE(SortDetail(1));
  EXPECT_EQ(D().listOrder[0], 0);  // "CA0"
  EXPECT_EQ(D().listOrder[7], 7);
  EXPECT_TRUE(SortDetail(1));
  EXPECT_EQ(D().listOrder[0], 7);
  EXPECT_EQ(D().listOrder[7], 0);
  // The flop-control list has no scores: its score keys do nothing. Its colour sort goes by hue
  // group like the others: the two grey agents (group 9) lead, the lighter first.
  OpenCategory(3);
  EXPECT_TRUE(SortDetail(2));
  EXPECT_EQ(D().listOrder[0], 7);
  EXPECT_EQ(D().listOrder[1], 3);
  EXPECT_TRUE(SortDetail(2));  // reversed: the greys close the agents with data, the darker first
  EXPECT_EQ(D().listOrder[6], 3);
  EXPECT_EQ(D().listOrder[7], 7);
  EXPECT_GE(D().listOrder[8], 8);
  SortDetail(0);
  SortDetail(0);
  EXPECT_FALSE(SortDetail(5));
  EXPECT_EQ(D().listOrder[0], 99);
  // "bottom" shows positions 70 to 99.
  OpenCategory(0);
  EXPECT_EQ(ScrollDetailList(7, 0, 0), 70);
  EXPECT_EQ(DetailColorantAtRow(0), 70);
  EXPECT_EQ(DetailColorantAtRow(29), 99);
  EXPECT_EQ(ScrollDetailGeometry(7, 0, 0, 10), 0);
  EXPECT_EQ(ScrollDetailGeometry(1, 0, 1, 13), 2);
  EXPECT_EQ(ScrollDetailGeometry(1, 0, 3, 13), 3);
}

TEST_F(DetailTest, RowTextShowsScoresOnlyOnceAColorantHasOne) {
  EXPECT_EQ(DetailRowText(0, 0), "001:                  CA0");
  EXPECT_EQ(DetailRowText(0, 30), "031:                     ");
  core::CaptureScores.metallicTotal[1] = 1.5;
  core::CaptureScores.metallicDirection[1][5] = 0.25;
  core::CaptureScores.metallicImage[1][1] = 2;
  EXPECT_EQ(DetailRowText(1, 1), "002:                  CB1        1.500 0.250 0.000 0.000 0.000 0.000 2.000");
  core::CaptureScores.metallicTotal[3] = 1.5;
  EXPECT_EQ(DetailRowText(3, 3), "004:                  CD3") << "flop control never shows values";
}

TEST_F(DetailTest, ChartScalesFollowTheirStepTables) {
  struct Case {
    double (*scale)(double);
    double m, expected;
  } const cases[] = {
      {FlopChartScale, 22, 150}, {FlopChartScale, 27, 30},    {FlopChartScale, 150, 150}, {ImageChartScale, 10, 25},
      {ImageChartScale, 0, 120}, {ImageChartScale, 151, 120}, {ImageChartScale, 80, 80},
  };
  for (const Case& c : cases) EXPECT_EQ(c.scale(c.m), c.expected) << c.m;
  std::int32_t zoom = 0;
  EXPECT_EQ(AbChartScale(0.8, zoom), 1);
  zoom = -1;  // "▼" cannot go below the first step
  EXPECT_EQ(AbChartScale(0.8, zoom), 1);
  EXPECT_EQ(zoom, 0);
  zoom = 20;  // "▲" twenty times stops at 150
  EXPECT_EQ(AbChartScale(0.8, zoom), 150);
  EXPECT_EQ(zoom, 13);
  zoom = 0;
  EXPECT_EQ(AbChartScale(30, zoom), 30);
}

class DetailDialogTest : public DetailTest {
 protected:
  testkit::Prompts prompts_;
};

TEST_F(DetailDialogTest, ReturnChangesNothingAndTheOkSavedCategoryReachesThePage) {
  Stored(1, 2) = 1;
  core::WorkTable[kWork].ColorantCounts[1] = 1;
  Store(0);
  // The detail's Return: nothing in the work or the page changes.
  testkit::OnNextModal([&](testkit::Driver& d) {
    d.Click(1041);  // id 0 selected
    d.Click(1043);  // id 2 essential
    d.Click(ui::IDCANCEL);
  });
  CZQSelectDlg page({}, Check());
  testkit::RunModal(page, [&](testkit::Driver& d) {
    d.Click(1728);  // metallic detail
    EXPECT_EQ(Stored(1, 0), 0);
    EXPECT_EQ(Stored(1, 2), 1);
    EXPECT_EQ(State(0, 1, 2), 1);
    // Then an OK: it stays open and its save reaches the page's copy when it closes.
    testkit::OnNextModal([&](testkit::Driver& dd) {
      EXPECT_EQ(dd.Text(1752), "Metallic");
      EXPECT_EQ(dd.Text(1138), "1");
      dd.Click(1043);  // id 2 essential
      dd.Click(1041);  // id 0 selected
      dd.Click(1158);  // Combination 2
      dd.Click(ui::IDOK);
      EXPECT_TRUE(dd.dialog().IsModalRunning());
      EXPECT_EQ(dd.Text(1139), "1");
      dd.Click(ui::IDCANCEL);
    });
    d.Click(1728);
    EXPECT_EQ(Stored(1, 2), 2);
    EXPECT_EQ(core::WorkTable[kWork].ColorantCounts[1], 2);
    EXPECT_EQ(State(0, 1, 2), 2);
    EXPECT_EQ(State(0, 1, 0), 1);
    EXPECT_EQ(d.Text(1152), "2");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(prompts_.Texts().empty());
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
}

TEST_F(DetailDialogTest, LayoutArrowsBesideTheLayerCaptionsDoNothing) {
  Stored(1, 2) = 1;
  core::WorkTable[kWork].ColorantCounts[1] = 1;
  Store(0);
  core::SelectionDetailArgs = {kWork, 1};
  CZQSelectDlg2 dialog({}, Check());
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    for (const auto& [up, down] : {std::pair{1345, 1346}, std::pair{1334, 1335}, std::pair{1340, 1341}}) {
      EXPECT_EQ(d.Text(up), "\xE2\x96\xB3");
      EXPECT_EQ(d.Text(down), "\xE2\x96\xBD");
      d.Click(up);
      d.Click(down);
    }
    EXPECT_EQ(d.Text(1138), "1");
    EXPECT_EQ(d.Text(1152), "1");
    EXPECT_EQ(core::SelectionDetailState.states[2], 1);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(prompts_.Texts().empty());
}

TEST_F(DetailDialogTest, RefusalIsShownAndScreenshot) {
  for (int b = 0; b < 4; ++b)
    for (int id = 0; id < 8; ++id)
      for (int g = 0; g < 10; ++g)
        for (int k = 0; k < 51; ++k) {
          auto& l = core::ColorantMixingLoci[b];
          const double angle = 0.8 * id + b;
          l.lab[id][g][0][k] = 30 + k * (1.0 + 0.1 * g);
          l.lab[id][g][1][k] = k * 0.7 * std::cos(angle) * (1.0 - 0.1 * g);
          l.lab[id][g][2][k] = k * 0.7 * std::sin(angle) * (1.0 - 0.1 * g);
          l.flop[id][k] = 5 + k * 0.3 * (id + 1);
          l.image[id][k] = 10 + k * 0.5 * (id + 1);
        }
  for (int id : {0, 2, 5}) Stored(1, id) = 1;
  Stored(1, 3) = 2;
  core::CaptureScores.metallicTotal[2] = 0.75;
  core::CaptureScores.metallicDirection[2][5] = 0.5;
  Store(0);
  const core::MeasureConditionsRecord conditions = core::MeasureConditions;
  const core::WorkingGeometryArrays geometry = core::SettingsBlock.WorkingGeometry;
  core::MeasureConditions.GeometryCount = 5;
  const float detection[5] = {15, 25, 45, 75, 110};
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = 45;
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = detection[g];
  }
  core::SelectionDetailArgs = {kWork, 1};
  CZQSelectDlg2 dialog({}, Check());
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Click(ui::IDOK);  // Combination 0 with one essential
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"CAUTION: Essencial Numbers are larger than Combination."});
    EXPECT_TRUE(d.Screenshot("detail_selection_167.png"));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_FALSE(dialog.saved());
  core::MeasureConditions = conditions;
  core::SettingsBlock.WorkingGeometry = geometry;
  std::memset(core::ColorantMixingLoci, 0, sizeof core::ColorantMixingLoci);
}

// The new formulation's detail list, too, starts its strips at the first geometry on an
// instrument whose list starts with an extra geometry.
TEST_F(DetailTest, ListStripsStartAtTheFirstGeometryOnEveryInstrument) {
  core::CurrentInstrumentModel = 12;
  core::AngleSpectra blue{};
  FillCurve(blue, testing::Hue::kBlue, 0.6);
  const core::Spectrum31 kept = core::ClLevelSpectraW[0][0][5];
  core::ClLevelSpectraW[0][0][5] = blue[0];  // the first colorant, at the sixth geometry only
  core::SelectionDetailArgs = {kWork, 0};
  CZQSelectDlg2 dialog({}, Check());
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    const platform::gfx::Rect rc = dialog.GetDlgItem(1132).GetClientRect();
    int low = 255, high = 0;
    for (int y = 1; y < rc.Height() / 30; ++y)
      for (int x = 0; x < rc.Width(); ++x) {
        const platform::gfx::Color c = d.Pixel(1132, x, y);
        if (platform::gfx::GetRValue(c) == platform::gfx::GetGValue(c) &&
            platform::gfx::GetGValue(c) == platform::gfx::GetBValue(c))
          continue;
        low = std::min(low, int{platform::gfx::GetBValue(c)});
        high = std::max(high, int{platform::gfx::GetBValue(c)});
      }
    EXPECT_LE(low, high) << "the strip is drawn";
    EXPECT_LE(high - low, 3) << "no blue of the sixth geometry";
    d.Click(ui::IDCANCEL);
  });
  core::ClLevelSpectraW[0][0][5] = kept;
  core::CurrentInstrumentModel = 0;
}

}  // namespace
}  // namespace gui::selection
