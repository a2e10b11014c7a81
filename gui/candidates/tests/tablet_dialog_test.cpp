#include "gui/candidates/tablet_dialog.h"

#include <gtest/gtest.h>

#include "core/data/edition.h"
#include "core/data/state/candidate_words.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "database/store/control_state.h"
#include "database/store/search_types.h"
#include "gui/candidates/tablet_panels.h"
#include "gui/candidates/tests/candidate_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::candidates {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace byk;

class TabletListTest : public testing::CandidateTest {
 protected:
  void SetUp() override {
    CandidateTest::SetUp();
    FillTarget();
    for (int r = 0; r < 6; ++r) GroupedRow(r, r);
    core::CurrentWeightDecimals = 0;
    core::CurrentLanguage = 0;
  }
  void TearDown() override {
    core::CurrentWeightDecimals = 0;
    CandidateTest::TearDown();
  }
  // A weight row's name in its 22-character field and the blank after it.
  static std::string Row(const std::string& name) { return name + std::string(22 - name.size(), ' ') + " "; }
  static std::string TextAt(const TabletPanel& p, int x, int y) {
    for (const TabletLine& l : p.lines)
      if (l.x == x && l.y == y) return l.text;
    return "<none>";
  }
};

TEST_F(TabletListTest, SelectAdoptsItsPanelsEntryAndEndsTheList) {
  CZQCandidateByk dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kPageForward5);  // six rows: the last page starts at 2
    EXPECT_EQ(core::CandidatePageFirst, 2);
    d.Click(kSelect[3]);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::CurrentOutput, 5);
  EXPECT_EQ(core::WorkTable[0].TargetFormula.Ids[0], 5);
}

// In the edit mode an entry that could not be read shows its heading alone: no pictures either.
TEST_F(TabletListTest, AnUnreadEditEntryShowsItsHeadingOnly) {
  database::UserDbEditMode = 1;
  // No stored database targets: a drawn standard picture is the dark placeholder.
  for (int r = 0; r < 2; ++r) core::OutputTable[r].OutputMark2 = 5 + r;
  core::OutputTable[0].OutputMark2 = -1;
  EXPECT_TRUE(TabletFormulaPanel(0, {190, 380}).heading_only);
  EXPECT_FALSE(TabletFormulaPanel(1, {190, 380}).heading_only);
  CZQCandidateByk dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    dlg.Invalidate();
    // The two pictures stand between 4 % and 31 % of the panel's height.
    const auto lit = [&](int k) {
      const gfx::Rect r = dlg.GetDlgItem(kPanel[k]).GetClientRect();
      int n = 0;
      for (int y = r.Height() * 6 / 100; y < r.Height() * 30 / 100; y += 3)
        for (int x = 3; x < r.Width() - 3; x += 3) n += d.Pixel(kPanel[k], x, y) == gfx::RGB(39, 37, 40);
      return n;
    };
    EXPECT_EQ(lit(0), 0);
    EXPECT_GT(lit(1), 0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(TabletListTest, HistorySelectFlipsACalculatedMarkAndEnds) {
  core::CandidateDialogMode = 1;
  core::CurrentHistoryStep = 0;
  for (auto& h : core::HistoryTable) h.StepValue = 0;
  core::HistoryTable[2].TrialKind = 2;
  CZQCandidateByk dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "History");
    d.Click(kPageForward1);  // nothing in history mode
    d.Click(kSelect[2]);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(HistoryStepMark(core::HistoryTable[2]), 1);
}

TEST_F(TabletListTest, GraphHandsEachHitOverWithItsOwnSet) {
  for (int r = 0; r < 3; ++r) {
    core::OutputTable[r].OutputMark2 = 10 + r;
    core::OutputTable[r].OutputMark3 = static_cast<std::int16_t>(r);
    core::OutputTable[r].OutputMark4 = static_cast<std::int16_t>(r == 1 ? 0 : 1);
    core::OutputTable[r].OutputMark5 = 1;
  }
  core::CandidateExportSelection[2] = 1;
  EXPECT_EQ(HandOverToScatterView(), 2);
  EXPECT_EQ(database::DBHitTable.count, 3);
  EXPECT_EQ(database::DBHitTable.entry[1], 11);
  EXPECT_EQ(database::DBHitTable.set_code[0], 1);
  EXPECT_EQ(database::DBHitTable.set_code[1], 0);
  EXPECT_EQ(database::DBHitTable.selected[2], 1);
  core::OutputTable[0].OutputMark2 = -1;  // a computed list: the filled rows
  HandOverToScatterView();
  EXPECT_EQ(database::DBHitTable.count, 6);
}

TEST_F(TabletListTest, PanelWeightsFollowTheScaleResolution) {
  core::CandidateCount = 6;
  core::OutputTable[0].Formula.Amounts[0] = 12.3456;
  const struct {
    int decimals;
    const char* row;
  } cases[] = {{0, " 123.5g"}, {1, " 123.46g"}, {2, " 123.456g"}, {7, " 123.5g"}};
  for (const auto& c : cases) {
    core::CurrentWeightDecimals = c.decimals;
    const TabletPanel p = TabletFormulaPanel(0, {285, 468});
    EXPECT_EQ(TextAt(p, 15, -24), "FORMULATION : 1/6");
    EXPECT_EQ(TextAt(p, 29, 180), Row("C0-0") + c.row) << c.decimals;
  }
  // An empty formula shows a zero total on its first row.
  core::ClearOutputData(0);
  core::CurrentWeightDecimals = 0;
  EXPECT_EQ(TextAt(TabletFormulaPanel(0, {285, 468}), 29, 180), "    Total    0.0g");
}

TEST_F(TabletListTest, MultiLayerPanelListsOnlyTheLayersInUse) {
  SlotRow(1);
  core::OutputRecord& o = core::OutputTable[1];
  for (int s = 0; s < 3; ++s) o.Slots.Layers[s] = 1;  // the top layer only
  const TabletPanel p = TabletFormulaPanel(1, {285, 468});
  EXPECT_EQ(TextAt(p, 15, 6), "FORMULATION : 2/0");
  int rows = 0, totals = 0;
  for (const TabletLine& l : p.lines) {
    if (l.colour == gfx::RGB(80, 200, 200)) ++rows;  // base rows
    if (l.text.find("Total") != std::string::npos) ++totals;
  }
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(totals, 1);
  EXPECT_EQ(TextAt(p, 29, 13 * 15), Row("C0-4") + "  50.0g");
  EXPECT_EQ(TextAt(p, 29, 16 * 15), Row("C3-9") + "   2.5g");  // additive 7 of the top layer
}

// The cost line of the priced edition: the listed rows at their prices, no line for the
// three-coat panel or when one listed row has no price.
TEST_F(TabletListTest, CostLineByLayoutAndOnlyWhenEveryRowIsPriced) {
  const std::int32_t edition = core::EditionCode, option = core::TabletOptionSwitches[5];
  float prices[core::kColorantCategories][106];
  std::copy(&core::ColorantCost[0][0], &core::ColorantCost[0][0] + sizeof prices / sizeof(float), &prices[0][0]);
  core::EditionCode = 8;
  core::TabletOptionSwitches[5] = 1;
  for (auto& category : core::ColorantCost) std::fill(std::begin(category), std::end(category), 50.0f);
  const struct {
    int coat_type;
    int x;
    const char* text;
  } cases[] = {{0, 190, "COST:   50"}, {6, 70, "    COST:   50"}, {4, 0, nullptr}, {108, 70, "    COST:   10"}};
  for (const auto& c : cases) {
    if (c.coat_type == 108)
      SlotRow(0);  // 5 + 6 + 7 % and additives of 1.5 and 0.25 %
    else
      GroupedRow(0, 0, c.coat_type);  // 10 + 20 + 30 + 40 %
    const TabletPanel p = TabletFormulaPanel(0, {285, 468});
    if (c.text) {
      EXPECT_EQ(TextAt(p, c.x, 438), c.text) << c.coat_type;
    } else {
      EXPECT_EQ(TextAt(p, 70, 438), "<none>");
      EXPECT_EQ(TextAt(p, 190, 438), "<none>");
    }
  }
  GroupedRow(0, 0, 0);
  core::ColorantCost[0][2] = 0.0f;
  EXPECT_EQ(TextAt(TabletFormulaPanel(0, {285, 468}), 190, 438), "<none>") << "one colorant without a price";
  std::copy(&prices[0][0], &prices[0][0] + sizeof prices / sizeof(float), &core::ColorantCost[0][0]);
  core::EditionCode = edition;
  core::TabletOptionSwitches[5] = option;
}

// The panel speaks Japanese and Chinese besides English; any other language reads English.
TEST_F(TabletListTest, PanelTextsInJapaneseChineseOrElseEnglish) {
  const std::int32_t edition = core::EditionCode, option = core::TabletOptionSwitches[5];
  const float price = core::ColorantCost[0][0];
  core::EditionCode = 8;
  core::TabletOptionSwitches[5] = 1;
  core::ColorantCost[0][0] = 50.0f;
  core::CandidateCount = 6;
  for (int s = 1; s < core::kGroupedSlots; ++s) core::OutputTable[0].Formula.Ids[s] = -1;
  core::OutputTable[0].Formula.Amounts[0] = 100.0;  // colorant 0 alone, priced
  const struct {
    int language;
    const char *heading, *total, *cost;
  } cases[] = {
      {core::kLanguageJapanese, "配合 : 1/6", "    合計  1000.0g", " ｺｽﾄ:   50"},
      {core::kLanguageChinese, "配方 : 1/6", "    合計  1000.0g", "成本:   50"},
      {core::kLanguageKorean, "FORMULATION : 1/6", "    Total 1000.0g", "COST:   50"},
  };
  for (const auto& c : cases) {
    core::CurrentLanguage = c.language;
    const TabletPanel p = TabletFormulaPanel(0, {285, 468});
    EXPECT_EQ(TextAt(p, 15, -24), c.heading) << c.language;
    EXPECT_EQ(TextAt(p, 29, 11 * 18), c.total) << c.language;
    EXPECT_EQ(TextAt(p, 190, 438), c.cost) << c.language;
  }
  core::CurrentLanguage = core::kLanguageEnglish;
  core::ColorantCost[0][0] = price;
  core::EditionCode = edition;
  core::TabletOptionSwitches[5] = option;
}

// The status line names the candidate's own coat code; a computed candidate without one is
// drawn with the two-coat panel but named nothing.
TEST_F(TabletListTest, StatusLineNamesOnlyTheRowsOwnCoatCode) {
  const struct {
    int coat_type;
    const char* name;
  } cases[] = {{-1, ""}, {0, "METALLIC"}, {1, ""}, {3, "SOLID"}, {4, "3-COAT"}, {6, "CANDY"}, {7, ""}};
  for (const auto& c : cases) {
    GroupedRow(0, 0, c.coat_type);
    const TabletPanel p = TabletFormulaPanel(0, {285, 468});
    EXPECT_EQ(TextAt(p, 100, 438), c.name) << c.coat_type;
  }
  GroupedRow(0, 0, -1);
  EXPECT_NE(TextAt(TabletFormulaPanel(0, {285, 468}), 29, 180), "<none>") << "still the two-coat rows";
}

// A layered formula lists each layer's colorants and additives in its own block.
TEST_F(TabletListTest, LayeredPanelsListEachLayersColorants) {
  for (const LayerNames& c : LayeredCases()) {
    FullGroupedRow(0, c.coat_type);
    std::vector<std::string> base, top;
    for (const TabletLine& l : TabletFormulaPanel(0, {285, 468}).lines) {
      if (l.colour == gfx::RGB(80, 200, 200)) base.push_back(NameOf(l.text));
      if (l.colour == gfx::RGB(200, 200, 80)) top.push_back(NameOf(l.text));
    }
    EXPECT_EQ(base, c.base) << c.coat_type;
    EXPECT_EQ(top, c.top) << c.coat_type;
  }
}

// In a solid work the absorption swatches of the two-coat and three-coat panels come from the
// solid set; a candy or multi-layer row keeps the first set, and another work never takes it.
TEST_F(TabletListTest, SolidSwatchesOnlyInTheTwoCoatAndThreeCoatPanels) {
  GroupedRow(0, 1, 0);
  GroupedRow(1, 1, 4);
  GroupedRow(2, 1, 6);
  SlotRow(3, 108);
  struct Case {
    int work_coat, row;
    bool solid;
  };
  for (const Case& c : {Case{3, 0, true}, Case{3, 1, true}, Case{3, 2, false}, Case{3, 3, false}, Case{0, 0, false},
                        Case{4, 1, false}}) {
    core::WorkTable[0].CoatType = c.work_coat;
    EXPECT_EQ(TabletSwatchesUseSolidSet(c.row), c.solid) << c.work_coat << " " << c.row;
  }
  core::WorkTable[0].CoatType = 0;
}

// The tablet editions paint the list and its owner-drawn buttons in their own colours; any
// other edition keeps the system background and a light grey button face.
TEST_F(TabletListTest, TabletEditionsPaintInTheirColours) {
  const std::int32_t saved = core::EditionCode;
  struct Case {
    std::int32_t edition;
    bool own_background;
    gfx::Color background, face;
  };
  for (const Case& c :
       {Case{8, true, gfx::RGB(105, 105, 105), gfx::RGB(240, 240, 240)},
        Case{10, true, gfx::RGB(233, 239, 244), gfx::RGB(77, 124, 168)}, Case{5, false, 0, gfx::RGB(240, 240, 240)}}) {
    core::EditionCode = c.edition;
    CZQCandidateByk dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      const gfx::Color back = d.Pixel(2, 2);
      if (c.own_background)
        EXPECT_EQ(back, c.background) << c.edition;
      else
        EXPECT_NE(back, gfx::RGB(105, 105, 105)) << c.edition;
      EXPECT_EQ(d.Pixel(kSelect[0], 1, 1), c.face) << c.edition;
      d.Click(ui::IDCANCEL);
    });
  }
  core::EditionCode = saved;
}

TEST_F(TabletListTest, Screenshot) {
  core::EditionCode = 8;
  core::TabletOptionSwitches[6] = 1;
  SlotRow(2);
  std::strcpy(core::OutputTable[1].HeaderText3, "BLUE-12");
  CZQCandidateByk dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Visible(kGraph[0]));
    EXPECT_TRUE(d.Screenshot("candidate_tablet.png"));
    d.Click(ui::IDCANCEL);
  });
  core::TabletOptionSwitches[6] = 0;
}

}  // namespace
}  // namespace gui::candidates
