// The eight-language window's panels: the progress panel's lines, the judgement, the formula
// panel's texts, costs, kinds and weighing places, the stage panel, the busy dial, the coat-kind
// picture and the colour-difference panel's flakes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editions/eight_language/rd_click_regions.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "app/editions/eight_language/tests/rd_window_fixture.h"
#include "engine/recipe/formula_cost.h"
#include "platform/ui/dialog_template.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = rd_ids;
namespace ui = platform::ui;
using namespace rd_testing;

// The progress panel of a running worker: its formula lines at x 160 read "%-10s %6.2f", an
// empty slot ten hyphens and 0.00, in the grouped and the slot form; in the slot form each
// slot keeps its own row, whatever its layer.
TEST(RdProgressPanelTest, FormulaLinesWithTwoDecimals) {
  auto& b = core::CalcProgressBlock;
  core::ClearCalcProgress();
  for (auto& v : b.absorptionIds) v.store(-1);
  for (auto& v : b.metallicIds) v.store(-1);
  for (auto& v : b.pearlIds) v.store(-1);
  for (auto& v : b.flopIds) v.store(-1);
  for (auto& v : b.slotIds) v.store(-1);
  b.absorptionIds[0].store(3), b.absorptionAmounts[0].store(12.345);
  b.slotIds[0].store(3), b.slotClasses[0].store(0), b.slotAmounts[0].store(7.5);
  b.slotIds[2].store(3), b.slotLayers[2].store(1), b.slotAmounts[2].store(2.25);
  char saved[64];
  std::memcpy(saved, core::ColorantName[0][3], sizeof saved);
  platform::text::CopyToField("RED", core::ColorantName[0][3]);
  struct Case {
    bool slot_form;
    int row;
    std::string text;
  };
  const Case cases[] = {
      {false, 3, "RED         12.35"}, {false, 9, "----------   0.00"}, {true, 3, "RED          7.50"},
      {true, 4, "----------   0.00"},  {true, 5, "RED          2.25"},
  };
  for (const Case& c : cases) {
    auto dc = platform::gfx::Canvas::Recording({400, 400});
    gui::panels::PaintProgressPanel(*dc, {0, 0, 400, 400},
                                    platform::gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, 0, "MS Gothic"),
                                    RdProgressTable(c.slot_form), b, {"T"});
    const std::string call = "TextOut(160," + std::to_string(c.row * 12) + ",\"" + c.text + "\")";
    const std::vector<std::string> calls = dc->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
  }
  std::memcpy(core::ColorantName[0][3], saved, sizeof saved);
  core::ClearCalcProgress();
}

TEST(RdJudgementTest, ThresholdsAndBitmapNames) {
  struct Case {
    bool measured, solid;
    double worst;
    int judgement;
  };
  const Case cases[] = {{false, false, 0.1, 0}, {true, false, 0.99, 1}, {true, false, 1.0, 2}, {true, false, 1.5, 3},
                        {true, true, 0.49, 1},  {true, true, 0.5, 2},   {true, true, 1.0, 3}};
  for (const Case& c : cases) EXPECT_EQ(RdJudgement(c.measured, c.solid, c.worst), c.judgement) << c.worst;
  EXPECT_EQ(RdJudgementBitmap(1, 0), "C:\\Corvane\\TL_RDM\\GOOD_ENG.BMP");
  EXPECT_EQ(RdJudgementBitmap(0, 5), "C:\\Corvane\\TL_RDM\\SIMULATION RESULT_JPN.BMP");
  EXPECT_EQ(RdJudgementBitmap(3, 2), "C:\\Corvane\\TL_RDM\\BAD_ENG.BMP");
  EXPECT_EQ(RdCoatKind(5, 4, 0), 1);
  EXPECT_EQ(RdCoatKind(5, 0, 1), 3);
  EXPECT_EQ(RdCoatKind(13, 3, 0), 1);
  EXPECT_EQ(RdCoatKind(13, 4, 0), 0);
}

TEST(RdFormulaPanelTest, CostCurrencyTotalsAndKinds) {
  namespace g = gui::panels;
  EXPECT_EQ(g::RdCostText(12.5, 9), "    12.50 CNY/Kg");
  EXPECT_EQ(g::RdCostText(12.5, 3), "    12.50 USD/Kg");
  g::RdFormulaInput in;
  for (int s = 0; s < core::kGroupedSlots; ++s) in.formula.Ids[s] = -1;
  in.formula.Ids[0] = 0, in.formula.Amounts[0] = 40.0;
  in.additive_ids.fill(-1);
  in.edition = 13;
  in.step = 0;
  in.basis = 250.0;
  in.quantity_before = 0.0;
  auto text_at = [](const g::RdFormulaModel& m, int panel, int y) {
    for (const g::RdPanelText& t : m.texts)
      if (t.panel == panel && t.y == y) return t.text;
    return std::string("<none>");
  };
  g::RdFormulaModel m = g::BuildRdFormulaPanel(in);
  ASSERT_TRUE(m.drawn);
  EXPECT_EQ(text_at(m, 0, 8).substr(0, 1), "F");
  EXPECT_EQ(text_at(m, 1, 25), "additional weight  250.00");  // the first batch adds its whole weight
  EXPECT_EQ(text_at(m, 1, 63), "     gross weight  250.00");
  EXPECT_EQ(text_at(m, 0, 17 * 20 + 5), "A:---------------      0.00");
  EXPECT_EQ(m.icon_tops, (std::array<int, 2>{370, 0}));

  in.edition = 5, in.kind = g::kRdThreeCoat;
  m = g::BuildRdFormulaPanel(in);
  EXPECT_EQ(m.icon_tops, (std::array<int, 2>{130, 370}));
  EXPECT_EQ(text_at(m, 0, 122), "           Binder   150.00(g)");  // row 7 at 17.5: 60 % of 250 g is binder
  // A remake step's totals: the added grams, the step's other materials and the step's batch.
  in.kind = g::kRdAppend, in.step = 1, in.work_quantity = 200.0;
  in.additions[0] = 3.5, in.aux_quantity = 12.0;
  m = g::BuildRdFormulaPanel(in);
  EXPECT_EQ(text_at(m, 1, 11), "  12.00(g)");
  EXPECT_EQ(text_at(m, 1, 30), "   3.50(g)");
  EXPECT_EQ(text_at(m, 1, 49), " 250.00(g)") << "the step's batch, not the work's";
  in.step = -1;
  EXPECT_EQ(text_at(g::BuildRdFormulaPanel(in), 1, 49), " 250.00(g)");
  // The R row's strip shows the source output's own prediction.
  const core::AngleSpectra source{};
  in.r_spectra = &source;
  m = g::BuildRdFormulaPanel(in);
  ASSERT_FALSE(m.strips.empty());
  EXPECT_EQ(m.strips.back().spectra, &source);
  EXPECT_EQ(static_cast<int>(m.strips.back().row * m.strips.back().pitch), 323);
  in.kind = 4;
  EXPECT_FALSE(g::BuildRdFormulaPanel(in).drawn) << "an unknown kind draws nothing";
  in.edition = 17, in.kind = 0;
  EXPECT_FALSE(g::BuildRdFormulaPanel(in).drawn);
}

// An id below -1 (a damaged file) is as empty as -1 in every kind: a dash row or no row, no
// colour strip (its spectra would be read before the table), and nothing summed.
TEST(RdFormulaPanelTest, NegativeIdsAreEmptyRows) {
  namespace g = gui::panels;
  struct Case {
    int edition, kind, panel, y;
    const char* text;
  };
  const Case cases[] = {
      {5, g::kRdTwoCoat, 0, 34, "1:---------------     0.00(g)"},
      {5, g::kRdTwoCoat, 1, 30, "   0.00(g)"},
      {5, g::kRdThreeCoat, 0, 140, "            Color     0.00(g)"},
      {5, g::kRdLayer, 0, 35, "           Binder   250.00(g)"},  // the slot takes no row
      {5, g::kRdAppend, 1, 30, "   0.00(g)"},
      {13, g::kRdTwoCoat, 0, 345, "A:---------------      0.00"},
      {13, g::kRdTwoCoat, 1, 25, "additional weight    0.00"},
  };
  for (const Case& c : cases) {
    g::RdFormulaInput in;
    in.edition = c.edition, in.kind = c.kind;
    for (int s = 0; s < core::kGroupedSlots; ++s) in.formula.Ids[s] = -1;
    for (int s = 0; s < core::kSlotCount; ++s) in.slots.Ids[s] = -1;
    in.formula.Ids[0] = -2, in.formula.Amounts[0] = 40.0;
    in.slots.Ids[0] = -2, in.slots.Amounts[0] = 40.0;
    in.additive_ids.fill(-1);
    in.additive_ids[0] = -2, in.additive_amounts[0] = 4.0f;
    in.basis = in.work_quantity = 250.0;
    const g::RdFormulaModel m = g::BuildRdFormulaPanel(in);
    ASSERT_TRUE(m.drawn);
    EXPECT_TRUE(m.strips.empty()) << c.edition << "/" << c.kind;
    const auto at = std::find_if(m.texts.begin(), m.texts.end(),
                                 [&](const g::RdPanelText& t) { return t.panel == c.panel && t.y == c.y; });
    ASSERT_NE(at, m.texts.end()) << c.text;
    EXPECT_EQ(at->text, c.text) << c.edition << "/" << c.kind;
  }
}

// The panels and the window stand where template 222 puts them in dialog units of its "Arial"
// 11 point font; the page's weighing regions start one pixel right of the scale icons.
TEST_F(RdWindowTest, PanelsStandAtTheTemplatesDialogUnits) {
  struct Frame {
    int id;
    ui::Rect units;  // left, top, right, bottom
  };
  const Frame frames[] = {
      {id::kFormulaPanel, {467, 45, 635, 206}},   {id::kTotalsPanel, {580, 206, 635, 241}},
      {id::kNamesPanel, {541, 248, 632, 299}},    {id::kDifferencePanel, {4, 77, 206, 230}},
      {id::kSpectralGraph, {328, 205, 428, 289}}, {id::kJudgement, {237, 212, 325, 289}},
  };
  const ui::BaseUnits base = ui::DialogBaseUnits("Arial", 11);
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    const ui::Rect client = dlg.GetClientRect(), page = ui::MapDialogRect({0, 0, 635, 346}, base);
    EXPECT_EQ(client.Width(), page.Width());
    EXPECT_EQ(client.Height(), page.Height());
    for (const Frame& f : frames) {
      ui::Rect r = dlg.GetDlgItem(f.id).GetWindowRect();
      dlg.ScreenToClient(&r);
      const ui::Rect want = ui::MapDialogRect(f.units, base);
      EXPECT_EQ(r.left, want.left) << f.id;
      EXPECT_EQ(r.top, want.top) << f.id;
      EXPECT_EQ(r.right, want.right) << f.id;
      EXPECT_EQ(r.bottom, want.bottom) << f.id;
    }
    EXPECT_EQ(rd::kScaleIconX + 1, rd::kTwoBlockAreas[23].rect.left);
  });
}

// The formula panel's rows (ten-pixel characters, sixteen high) stay inside the window and
// clear of the totals panel's texts, in every kind of both editions and in the cost line.
TEST_F(RdWindowTest, FormulaRowsStayInsideTheWindowAndClearOfTheTotals) {
  namespace g = gui::panels;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    const auto rect_of = [&](int control) {
      ui::Rect r = dlg.GetDlgItem(control).GetWindowRect();
      dlg.ScreenToClient(&r);
      return r;
    };
    const ui::Rect client = dlg.GetClientRect(),
                   panels[2] = {rect_of(rd_ids::kFormulaPanel), rect_of(rd_ids::kTotalsPanel)};
    const auto box = [&](const g::RdPanelText& t) {
      const ui::Point at = panels[t.panel].TopLeft();
      return ui::Rect{at.x + t.x, at.y + t.y, at.x + t.x + 10 * static_cast<int>(t.text.size()), at.y + t.y + 16};
    };
    for (int edition : {5, 13})
      for (int kind = g::kRdTwoCoat; kind <= g::kRdAppend; ++kind) {
        g::RdFormulaInput in;
        in.edition = edition;
        in.kind = kind;
        in.additive_ids.fill(-1);
        for (int s = 0; s < core::kGroupedSlots; ++s) in.formula.Ids[s] = -1;
        for (int s = 0; s < core::kSlotCount; ++s) in.slots.Ids[s] = -1;
        in.basis = in.work_quantity = 1000.0;
        in.cost = 12.5;
        const g::RdFormulaModel m = g::BuildRdFormulaPanel(in);
        ASSERT_TRUE(m.drawn);
        for (const g::RdPanelText& t : m.texts) {
          if (t.panel > 1) continue;
          const ui::Rect r = box(t);
          EXPECT_LE(r.right, client.right) << edition << "/" << kind << ": " << t.text;
          EXPECT_LE(r.bottom, client.bottom) << edition << "/" << kind << ": " << t.text;
          if (t.panel == 1) continue;
          for (const g::RdPanelText& label : m.texts)
            if (label.panel == 1) {
              EXPECT_TRUE(r.Intersected(box(label)).IsEmpty()) << t.text << " / " << label.text;
            }
        }
        // The plant's weighing totals, which stand left of their panel, leave the page's
        // weighing region free.
        for (const g::RdPanelText& label : m.texts)
          if (label.panel == 1) {
            const gui::ClickRect& weigh = rd::kOneBlockAreas[23].rect;
            EXPECT_TRUE(box(label).Intersected({weigh.left, weigh.top, weigh.right + 1, weigh.bottom + 1}).IsEmpty())
                << label.text;
          }
      }
  });
}

// A formula panel of another kind than the last one redraws the page first: the three-coat
// panel's black area left of and below the frame does not stay under a two-coat panel.
TEST_F(RdWindowTest, AnotherPanelKindRedrawsThePageAroundThePanel) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kFormulaPanel).GetClientRect();
    const int x = -20, y = r.bottom - r.top + 40;  // inside the wide black area only
    const platform::gfx::Color black = platform::gfx::RGB(0, 0, 0);
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    w.CoatType = 4;  // 3C
    dlg.DrawFormulaPanel();
    ASSERT_EQ(d.Pixel(id::kFormulaPanel, x, y), black) << "the three-coat panel clears past its frame";
    w.CoatType = 0;  // 2C
    dlg.DrawFormulaPanel();
    EXPECT_NE(d.Pixel(id::kFormulaPanel, x, y), black);
  });
}

// The plant's one painter shows one coat, and its cost is of that coat, a solid work's too:
// a second coat would add a kilogram of binder that the panel never lists.
TEST_F(RdWindowTest, ThePlantPricesASolidWorkAsItsOneCoat) {
  core::EditionCode = 13;
  float costs[core::kColorantCategories][106];
  std::memcpy(costs, core::ColorantCost, sizeof costs);
  const std::int32_t binder = core::BinderClearIndex;
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::CurrentHistoryStep = -1;
    core::WorkTable[core::CurrentWork].CoatType = 3;
    core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
    Empty(o.Formula);
    o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 40.0;
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), -1);
    o.ExtraIds[0] = 1, o.ExtraAmounts[0] = 5.0f;
    core::ColorantCost[core::kAbsorption][2] = 30.0f;
    core::ColorantCost[core::kFlopControl][1] = 8.0f;
    core::ColorantCost[core::kFlopControl][4] = 6.0f;
    core::BinderClearIndex = 4;
    const engine::GroupedFormula f = engine::GroupsOf(o.Formula);
    const double one_coat = engine::FormulaCost(f, o.ExtraIds, o.ExtraAmounts, 0);
    ASSERT_NE(one_coat, engine::FormulaCost(f, o.ExtraIds, o.ExtraAmounts, 4));
    dlg.DrawFormulaPanel();
    const std::vector<gui::panels::RdPanelText>& texts = dlg.LastFormulaPanel().texts;
    const auto cost = std::find_if(texts.begin(), texts.end(),
                                   [](const gui::panels::RdPanelText& t) { return t.x == 170 && t.y == 8; });
    ASSERT_NE(cost, texts.end());
    EXPECT_EQ(cost->text, gui::panels::RdCostText(one_coat, core::CurrentLanguage));
  });
  std::memcpy(core::ColorantCost, costs, sizeof costs);
  core::BinderClearIndex = binder;
}

// Without the installation's scale icon the kinds that clear around their panel draw the
// weighing places again where they are clicked; the two-coat panel leaves the page's own.
TEST_F(RdWindowTest, TheWeighingPlacesStayVisibleAroundAThreeCoatPanel) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const platform::gfx::Color stand_in = platform::gfx::RGB(70, 70, 90);
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    w.CoatType = 4;  // 3C: two blocks
    dlg.DrawFormulaPanel();
    int weigh_places = 0;
    for (const gui::ClickArea& a : rd::kTwoBlockAreas) {
      if (a.action != id::kWeighFirst && a.action != id::kWeighSecond) continue;
      EXPECT_EQ(d.Pixel(a.rect.left + 1, a.rect.bottom - 1), stand_in) << a.action;
      ++weigh_places;
    }
    EXPECT_EQ(weigh_places, 2);
    w.CoatType = 0;  // 2C: one block, below the panel
    dlg.DrawFormulaPanel();
    dlg.Invalidate();
    d.Paint();
    const gui::ClickArea& first = rd::kOneBlockAreas[23];
    ASSERT_EQ(first.action, id::kWeighFirst);
    EXPECT_EQ(d.Pixel(first.rect.left + 1, first.rect.bottom - 1), stand_in);
  });
}

// A slot formula's panel puts each layer's scale icon under that layer's rows: the weighing
// places follow the icons, so the icon weighs its layer and no place lies over a row.
TEST_F(RdWindowTest, TheWeighingPlacesOfASlotFormulaFollowItsLayers) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    w.CoatType = 108;  // DE
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::SlotFormula& s = core::OutputTable[0].Slots;
    std::fill(std::begin(s.Ids), std::end(s.Ids), std::int16_t{-1});
    const int layers[] = {0, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i) s.Ids[i] = 1, s.Layers[i] = static_cast<std::uint8_t>(layers[i]), s.Amounts[i] = 5.0;
    dlg.DrawFormulaPanel();
    // Lower rows 2-4 and the binder at 5: the icon at trunc(6 x 17.5) - 15 = 90; the upper block
    // from row 9, its binder at 11: 195.
    EXPECT_EQ(dlg.Blocks().first_y, 90);
    EXPECT_EQ(dlg.Blocks().second_y, 195);
    const auto hit = [&](int y) { return gui::HitArea(dlg.ClickAreas(), {930, y}); };
    EXPECT_EQ(hit(200), id::kWeighFirst);
    EXPECT_EQ(hit(305), id::kWeighSecond);
    EXPECT_EQ(hit(240), 0) << "the three-coat panel's first place lies over the upper rows here";
    EXPECT_EQ(hit(480), 0);
    const platform::gfx::Color stand_in = platform::gfx::RGB(70, 70, 90);
    EXPECT_EQ(d.Pixel(922, 329), stand_in) << "drawn where it is clicked";
    w.CoatType = 4;  // 3C: the fixed blocks again
    dlg.DrawFormulaPanel();
    EXPECT_EQ(hit(240), id::kWeighFirst);
    EXPECT_EQ(hit(480), id::kWeighSecond);
  });
}

// The manual mode's stage panel: its PROC line at y 336 reaches past the frame's bottom and
// shows there whole, over the page.
TEST_F(RdWindowTest, ManualStagePanelShowsItsProcLineBelowTheFrame) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kFormulaPanel).GetClientRect();
    const int h = r.bottom - r.top;
    ASSERT_LT(h, 336 + 14) << "the line must reach past the frame for the case to tell";
    calc::WorkingFormula f;
    dlg.DrawStageFormula(f, "MANUAL MODE FINAL STG.", 1, 1);
    const platform::gfx::Color cyan = platform::gfx::RGB(0, 230, 230);
    int inside = 0, below = 0;
    for (int x = 16; x < 120; ++x)
      for (int y = 336; y < 352; ++y) (y < h ? inside : below) += d.Pixel(id::kFormulaPanel, x, y) == cyan;
    EXPECT_GT(inside, 0);
    EXPECT_GT(below, 0) << "the part below the frame is drawn too";
  });
}

// The busy dial: a grey cross under a black disc, and a hand that turns; each call covers the
// hands before it inside the disc, so only their tips outside it stay.
TEST_F(RdWindowTest, BusyDialKeepsOnlyTheTipsOfEarlierHands) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kJudgement).GetClientRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    ASSERT_GT(w, 40);
    // A point of the dial's 400 x 200 field, y up from the centre.
    auto at = [&](int x, int y) { return d.Pixel(id::kJudgement, w / 2 + x * w / 400, h / 2 - y * h / 200); };
    const platform::gfx::Color blue = platform::gfx::RGB(50, 50, 200), black = platform::gfx::RGB(0, 0, 0);
    dlg.DrawBusyIndicator();  // the first hand, straight up, in the first turn's blue
    EXPECT_EQ(at(0, 40), blue) << "the hand inside the disc";
    EXPECT_EQ(at(-85, 0), platform::gfx::RGB(100, 100, 100)) << "the cross beyond the disc";
    EXPECT_EQ(at(30, 30), black);
    dlg.DrawBusyIndicator();  // six degrees on
    EXPECT_EQ(at(0, 40), black) << "covered by the disc";
    dlg.DrawBusyIndicator();
    // The tips of the hands at 6 and 12 degrees cross the row 80 up, right of the cross.
    int tips = 0;
    for (int x = w / 2 + 2; x <= w / 2 + 30 * w / 400; ++x)
      tips += d.Pixel(id::kJudgement, x, h / 2 - 80 * h / 200) == blue;
    EXPECT_GE(tips, 2) << "the earlier tips stay";
    EXPECT_EQ(at(0, 40), black);
  });
}

// A plain red picture of `width` x `height` saved as `name` in the edition folder.
bool SaveRedPicture(const std::string& name, int width, int height) {
  platform::gfx::Image red = platform::gfx::Image::Create(width, height);
  {
    platform::gfx::Canvas c(red);
    c.FillSolidRect(platform::gfx::Rect{0, 0, width, height}, platform::gfx::RGB(255, 0, 0));
  }
  const std::filesystem::path file = platform::fs::HostPath(std::string("C:\\Corvane\\TL_RDM\\") + name);
  std::filesystem::create_directories(file.parent_path());
  return red.Save(file);
}

// The scale icon is drawn before the rows: where it reaches under a row, the row's text on its
// black background stands over it (the three-coat icon at 130 under the binder line at 122).
TEST_F(RdWindowTest, TheRowsStandOverTheScaleIcon) {
  ASSERT_TRUE(SaveRedPicture("SCALE_ICON BUTTON.BMP", 90, 40));
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    core::WorkTable[core::CurrentWork].CoatType = 4;  // 3C
    dlg.DrawFormulaPanel();
    ASSERT_EQ(dlg.LastFormulaPanel().icon_tops[0], 130);
    const platform::gfx::Color red_px = platform::gfx::RGB(255, 0, 0);
    EXPECT_NE(d.Pixel(id::kFormulaPanel, 50, 133), red_px) << "the binder line's background covers the icon";
    EXPECT_EQ(d.Pixel(id::kFormulaPanel, 0, 160), red_px) << "the icon shows beside and below the rows";
    // A DE formula's icon comes between its coat's binder and colour lines: over the first,
    // under the second.
    core::WorkTable[core::CurrentWork].CoatType = 108;
    dlg.DrawFormulaPanel();
    const int top = dlg.LastFormulaPanel().icon_tops[0];
    ASSERT_GT(top, 0);
    EXPECT_EQ(d.Pixel(id::kFormulaPanel, 50, top + 3), red_px) << "the icon stands over the binder line";
    EXPECT_NE(d.Pixel(id::kFormulaPanel, 50, top + 20), red_px) << "the colour line covers the icon";
  });
}

// The coat kind's picture from the edition folder stands over the top of the formula panel
// after a paint; a kind whose picture is missing draws none. The formula painter alone does not
// draw it again: its black panel covers what of the picture reaches into the panel.
TEST_F(RdWindowTest, CoatKindPictureStandsOverTheFormulaPanel) {
  ASSERT_TRUE(SaveRedPicture("3C.BMP", 8, 110));  // from y -91 to 19 of the panel
  for (const int coat : {4, 0}) {                 // three-coat has its picture, two-coat's is not there
    core::WorkTable[0].CoatType = coat;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
      dlg.Invalidate();
      const platform::gfx::Color red = platform::gfx::RGB(255, 0, 0);
      EXPECT_EQ(d.Pixel(rd_ids::kFormulaPanel, 142, -88) == red, coat == 4) << coat;
      EXPECT_EQ(d.Pixel(rd_ids::kFormulaPanel, 142, 10) == red, coat == 4) << "the paint draws it last";
      dlg.DrawFormulaPanel();  // the same kind: no redraw of the window
      EXPECT_NE(d.Pixel(rd_ids::kFormulaPanel, 142, 10), red) << coat;
    });
  }
}

// The colour-difference panel draws the flakes of the target, the shown candidate and the
// substrate each in its strip, also of a reading whose first value is 0.
TEST_F(RdWindowTest, TheDifferencePanelDrawsTheFlakesOfEachSpectrumInItsStrip) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    core::AngleSpectra* const spectra[3] = {&w.TargetSpectra, &core::OutputTable[0].PredictedSpectra,
                                            &w.SubstrateSpectra};
    static constexpr int kSpans[3][2] = {{0, 195}, {195, 390}, {395, 490}};  // of 800, from 5 %
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kDifferencePanel).GetClientRect();
    const int width = r.right - r.left, height = r.bottom - r.top;
    const auto coloured = [&](int strip) {  // pixels of the strip's middle row that are not black
      int n = 0;
      const int y = static_cast<int>(0.9f * static_cast<float>(height)) - 300 * height / 800;
      for (int lx = kSpans[strip][0] + 5; lx < kSpans[strip][1] - 5; lx += 5)
        n += d.Pixel(id::kDifferencePanel, static_cast<int>(0.05f * static_cast<float>(width)) + lx * width / 800, y) !=
             platform::gfx::RGB(0, 0, 0);
      return n;
    };
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      for (core::AngleSpectra* s : spectra)
        for (core::Spectrum31& g : *s) std::fill(std::begin(g), std::end(g), 0.0);
      for (core::Spectrum31& g : *spectra[k]) std::fill(std::begin(g), std::end(g), 0.5);
      (*spectra[k])[0][0] = 0.0;
      dlg.DrawColourDifferencePanel();
      for (int strip = 0; strip < 3; ++strip) EXPECT_EQ(coloured(strip) > 0, strip == k) << "strip " << strip;
    }
  });
}

// The reflectance graph runs over the band count of the stored spectra, the instrument's:
// its scale and the end of its curves follow that count, not the calculation range's.
TEST_F(RdWindowTest, TheReflectanceGraphRunsOverTheInstrumentsBands) {
  RunRd([&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    const core::MeasureConditionsRecord conditions = core::MeasureConditions;
    core::MeasureConditions.GeometryCount = 5;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    // 25 % up to band 15, 90 % past it: a scale of 30 % over 16 bands, 100 % over 31.
    for (core::AngleSpectra* s : {&w.TargetSpectra, &core::OutputTable[0].PredictedSpectra})
      for (core::Spectrum31& g : *s)
        for (int b = 0; b < 31; ++b) g[static_cast<std::size_t>(b)] = b < 16 ? 0.25 : 0.9;
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kSpectralGraph).GetClientRect();
    const int width = r.right - r.left, height = r.bottom - r.top;
    // The height, in the graph's units, of the curve's highest point over x = 82 (band 5.5).
    const auto curve_top = [&] {
      const int x = static_cast<int>(15.0 / 480.0 * width + 82.0 * width / 480.0);
      for (int y = 0; y < height; ++y)
        if (d.Pixel(id::kSpectralGraph, x, y) == platform::gfx::RGB(220, 220, 0))
          return (1025.0 / 1050.0 * height - y) * 1050.0 / height;
      return -1.0;
    };
    struct Case {
      int instrument_bands, calculation_bands;
      double top;  // 25 % at full scale 30 or 100
    };
    for (const Case c : {Case{16, 31, 833.0}, Case{31, 16, 250.0}}) {
      SCOPED_TRACE(c.instrument_bands);
      core::MeasureConditions.InstrumentBandCount = c.instrument_bands;
      core::MeasureConditions.BandCount = c.calculation_bands;
      dlg.DrawSpectralGraph();
      EXPECT_NEAR(curve_top(), c.top, 40.0);
    }
    core::MeasureConditions = conditions;
  });
}

}  // namespace
}  // namespace app
