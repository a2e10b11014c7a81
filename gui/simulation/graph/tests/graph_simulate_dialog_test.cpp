#include "gui/simulation/graph/graph_simulate_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "gui/common/script_font.h"
#include "gui/graphs/appearance_renderer.h"
#include "gui/graphs/tests/picture_digest.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/pickers/colorant_picker.h"
#include "gui/pickers/master_pickers.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "gui/simulation/graph/colour_space_graph.h"
#include "gui/simulation/graph/tests/coat_type_without_form.h"
#include "platform/testkit/driver.h"

namespace gui::simulation {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

// The demo colorants with their base data; work 0 a two-coat target made from a formula near
// the trial's, so the simulated points lie close around the target.
class GraphDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The base data are computed once for the suite: from the settings a fresh program has,
    // not from what an earlier suite left.
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;
    engine::synthetic::SetFiveAngleInstrument();
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(5));
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }

  void SetUp() override {
    // The pictures depend on the settings and the shared 3-D view: start from those a fresh
    // program has, whatever an earlier test left.
    core::SettingsBlock = core::SettingsRecord{};
    core::View3DState = core::View3DStateRecord{};
    core::ResetGraphViewStateForTests();
    // An instrument with images (left by an earlier test) would give the image bar more angles.
    core::MeasureConditions = core::MeasureConditionsRecord{};
    engine::synthetic::SetFiveAngleInstrument();
    core::ResetGraphSimulationStateForTests();
    // Predictions bent by the references another test evaluated would move every point.
    core::ReferenceCorrectionSwitch.store(0);
    core::ClearWorkSlot(0);
    for (auto& h : core::HistoryTable) {
      h = core::HistoryRecord{};
      for (auto& id : h.Formula.Ids) id = -1;
      for (auto& id : h.Slots.Ids) id = -1;
    }
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = 0;
    static const char* const kNames[4] = {"Red Oxide", "Alu Fine", "Pearl Blue", "Flop White"};
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < 5; ++i) std::snprintf(core::ColorantName[c][i], 64, "%s %d", kNames[c], i + 1);
    core::SettingsBlock.IlluminantIndexSetting = -1;                       // the built-in D65 as the current illuminant
    for (int g = 0; g < 5; ++g) core::SettingsBlock.GeometryKinds[g] = 3;  // matching, in the reflectance graph
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 0;
    w.Illuminant = 2;
    w.Observer = 1;
    w.SubstrateSpectra = core::StdSubstrateSpectraW;
    core::GroupedFormula target{};
    for (auto& id : target.Ids) id = -1;
    Put(target, 0, 0, 30.0);
    Put(target, 1, 1, 9.0);
    Put(target, core::kMetallicSlot0, 0, 8.0);
    engine::SimulateReflectanceByCoatType(engine::GroupsOf(target), w.TargetSpectra, w.SubstrateSpectra, 0);
    core::GroupedFormula& trial = core::HistoryTable[0].Formula;
    Put(trial, 0, 0, 28.0);
    Put(trial, 1, 1, 11.0);
    Put(trial, core::kMetallicSlot0, 0, 8.0);
  }

  static void Put(core::GroupedFormula& f, int entry, int id, double amount) {
    f.Ids[entry] = id;
    f.Amounts[entry] = amount;
  }

  // A left drag over the graph, pressed at `from`, `dx` pixels to the right.
  static void LeftDrag(testkit::Driver& d, ui::Point from, int dx) {
    d.Mouse(ui::WM_LBUTTONDOWN, from);
    d.Mouse(ui::WM_MOUSEMOVE, {from.x + dx, from.y});
    d.Mouse(ui::WM_LBUTTONUP, {from.x + dx, from.y});
  }
  static int TurnBar(testkit::Driver& d) { return d.Get<ui::ScrollBar>(graphs::kView3DBarHorizontal).GetScrollPos(); }
};

TEST_F(GraphDialogTest, ControlRangeDragsAndOkOfTheCoatWiseSimulation) {
  testkit::Prompts prompts;
  CZQSimulate2 dlg(0);
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(graph::kFirstAmountEdit), " 28.000");
    EXPECT_FALSE(d.Enabled(graph::kUpperLayer));
    EXPECT_FALSE(d.Enabled(graph::kSort));
    d.Click(graph::kControlRange);
    EXPECT_EQ(core::ControlRangePoints.Count, 19);
    EXPECT_NE(core::ControlRangePoints.Lab[1][0], core::ControlRangePoints.Lab[0][0]);
    EXPECT_TRUE(d.Screenshot("graph_simulation_single_de.png"));
    // The patch panel: the backing's colour round the target's and the trial's flakes.
    EXPECT_NE(d.Pixel(graph::kPatchFrame, 20, 50), platform::gfx::RGB(0, 0, 0));
    EXPECT_NE(d.Pixel(graph::kPatchFrame, 60, 50), d.Pixel(graph::kPatchFrame, 20, 50));

    // Nine pixels turn nothing, ten turn by one position.
    EXPECT_EQ(TurnBar(d), 360);
    LeftDrag(d, {300, 300}, 9);
    EXPECT_EQ(TurnBar(d), 360);
    LeftDrag(d, {300, 300}, 10);
    EXPECT_EQ(TurnBar(d), 361);
    EXPECT_DOUBLE_EQ(core::View3DState.turnAngle, 361 - 405);

    // The pop-up's copy-data message moves the three view bars; its redraw request repaints.
    dlg.view().Popup()->SendViewSettings({300, 400, 150, 200});
    EXPECT_EQ(TurnBar(d), 300);
    EXPECT_EQ(d.Get<ui::ScrollBar>(graphs::kView3DBarVertical).GetScrollPos(), 400);
    EXPECT_EQ(d.Get<ui::ScrollBar>(graphs::kView3DBarMagnification).GetScrollPos(), 150);

    d.Click(graph::kMultiDe);
    EXPECT_TRUE(d.Screenshot("graph_simulation_multi_de.png"));
    d.Click(graph::kRef2);
    // The upper map's colour bar: 36.5 about 239 of its 500 steps down is orange-green.
    EXPECT_EQ(d.Pixel(graph::kGraphFrame, 515, 146), platform::gfx::RGB(160, 255, 0));
    EXPECT_TRUE(d.Screenshot("graph_simulation_ref2.png"));
    d.Click(graph::kRef1);
    EXPECT_TRUE(d.Screenshot("graph_simulation_ref1.png"));
    d.Click(graph::kSingleDe);
    d.Type(graph::kFirstAmountEdit, "25");
    d.Leave(graph::kFirstAmountEdit);
    EXPECT_EQ(core::ControlRangePoints.Count, 0) << "an edit clears the range";
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 25.0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].TrialSpectra[2][10], core::GraphSimulation.SimSpectra[2][10]);
  EXPECT_GT(core::HistoryTable[0].TrialSpectra[2][10], 0.0);
}

// The formula panel beside the graph is painted again after every change: a typed thickness
// shows in its thickness line, and an arrow of a slot bar or a class bar repaints it (over
// what stood there). A typed amount follows the rule of typed numbers.
TEST_F(GraphDialogTest, FormulaPanelIsRepaintedAfterEveryChangeAndTypedNumbersFollowTheRule) {
  testkit::Prompts prompts;
  CZQSimulate2 dlg(0);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const platform::gfx::Rect r = dlg.GetDlgItem(graph::kFormulaFrame).GetClientRect();
    auto picture = [&] {
      std::vector<platform::gfx::Color> pixels;
      for (int y = 2; y < r.bottom - 2; y += 2)
        for (int x = 2; x < r.right - 2; x += 2) pixels.push_back(d.Pixel(graph::kFormulaFrame, x, y));
      return pixels;
    };
    constexpr platform::gfx::Color kMark = platform::gfx::RGB(255, 0, 0);
    auto marked = [&] {
      {
        ui::ClientDC dc(dlg.GetDlgItem(graph::kFormulaFrame));
        dc.FillSolidRect(r, kMark);
      }
      return d.Pixel(graph::kFormulaFrame, 3, 3) == kMark;
    };
    const auto before = picture();
    d.Type(graph::kThicknessEdit, "7.5");
    d.Leave(graph::kThicknessEdit);
    EXPECT_NE(picture(), before) << "the thickness line still shows the old thickness";
    for (int bar : {graph::kFirstAmountBar, graph::kClassBar[0]}) {
      SCOPED_TRACE(bar);
      ASSERT_TRUE(marked());
      d.Scroll(bar, ui::SB_LINERIGHT);
      EXPECT_NE(d.Pixel(graph::kFormulaFrame, 3, 3), kMark) << "the panel was not painted again";
    }

    const std::string shown = d.Text(graph::kFirstAmountEdit);
    const double amount = core::GraphSimulation.SimFormula.Amounts[0];
    d.Type(graph::kFirstAmountEdit, "abc");
    d.Leave(graph::kFirstAmountEdit);
    EXPECT_EQ(d.Text(graph::kFirstAmountEdit), shown);
    EXPECT_DOUBLE_EQ(core::GraphSimulation.SimFormula.Amounts[0], amount);
    d.Paint();  // the closed message box's repaint first
    ASSERT_TRUE(marked());
    d.Type(graph::kFirstAmountEdit, "11,5");
    d.Leave(graph::kFirstAmountEdit);
    EXPECT_EQ(d.Text(graph::kFirstAmountEdit), " 11.500");
    EXPECT_DOUBLE_EQ(core::GraphSimulation.SimFormula.Amounts[0], 11.5);
    EXPECT_NE(d.Pixel(graph::kFormulaFrame, 3, 3), kMark);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Enter a number."});
}

// A layer button repaints when it changes the layer shown; pressing the shown layer's button
// again leaves the dialog as it stands.
TEST_F(GraphDialogTest, ALayerButtonRepaintsOnlyWhenItChangesTheLayer) {
  core::WorkTable[0].CoatType = 4;
  CZQSimulate2 dlg(4);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const platform::gfx::Rect r = dlg.GetDlgItem(graph::kFormulaFrame).GetClientRect();
    constexpr platform::gfx::Color kMark = platform::gfx::RGB(255, 0, 0);
    auto press = [&](int button) {
      {
        ui::ClientDC dc(dlg.GetDlgItem(graph::kFormulaFrame));
        dc.FillSolidRect(r, kMark);
      }
      d.Click(button);
      return d.Pixel(graph::kFormulaFrame, 3, 3) != kMark;
    };
    ASSERT_TRUE(d.Enabled(graph::kUpperLayer));
    EXPECT_TRUE(press(graph::kUpperLayer));
    EXPECT_EQ(core::GraphSimulation.SelectedLayer, 1);
    EXPECT_FALSE(press(graph::kUpperLayer)) << "the second press repainted";
    EXPECT_TRUE(press(graph::kLowerLayer));
    EXPECT_EQ(core::GraphSimulation.SelectedLayer, 0);
    EXPECT_FALSE(press(graph::kLowerLayer));
    d.Click(ui::IDCANCEL);
  });
}

// The amount bars step by 10 in the trough, and their right end lies past what the bar shows:
// a slot's at 1.5 times the opening total, the layer total's at 150 %.
TEST_F(GraphDialogTest, AmountBarsPageByTenAndReachPastTheirScale) {
  CZQSimulate2 dlg(0);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const core::GraphSimulationState& s = core::GraphSimulation;
    ASSERT_DOUBLE_EQ(s.OpenBaseTotal, 47.0);  // 28 + 11 + 8
    const int start = d.Get<ui::ScrollBar>(graph::kFirstAmountBar).GetScrollPos();
    d.Scroll(graph::kFirstAmountBar, ui::SB_PAGERIGHT);
    EXPECT_EQ(d.Get<ui::ScrollBar>(graph::kFirstAmountBar).GetScrollPos(), start + 10);
    EXPECT_NEAR(s.SimFormula.Amounts[0], (start + 10) * 47.0 / 10000.0, 1e-9);
    d.Scroll(graph::kFirstAmountBar, ui::SB_BOTTOM);
    EXPECT_DOUBLE_EQ(s.SimFormula.Amounts[0], 70.5);
    d.Scroll(graph::kTotalBar, ui::SB_BOTTOM);
    EXPECT_DOUBLE_EQ(s.BaseTotal, 150.0);
    d.Click(ui::IDCANCEL);
  });
}

// A locked bar snaps back to 0, and the slot form's thickness bar waits for the next refresh:
// only the bar moves, no panel is painted and no edit written again. An empty slot of the slot
// form takes nothing from its edit, which keeps what was typed.
TEST_F(GraphDialogTest, ALockedBarAndTheSlotThicknessMoveOnlyThemselves) {
  constexpr platform::gfx::Color kMark = platform::gfx::RGB(255, 0, 0);
  const auto mark = [](CZQSimulate2& dlg) {
    ui::ClientDC dc(dlg.GetDlgItem(graph::kFormulaFrame));
    dc.FillSolidRect(dlg.GetDlgItem(graph::kFormulaFrame).GetClientRect(), kMark);
  };
  {
    CZQSimulate2 dlg(0);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      const int empty_slot = 2;  // absorption entry 2 holds no colorant
      ASSERT_EQ(core::GraphSimulation.SimFormula.Ids[dlg.model().EntryOfSlot(empty_slot)], -1);
      d.Type(graph::kClassEdit[0], "12");
      mark(dlg);
      d.Scroll(graph::kFirstAmountBar + empty_slot, ui::SB_PAGERIGHT);
      EXPECT_EQ(d.Get<ui::ScrollBar>(graph::kFirstAmountBar + empty_slot).GetScrollPos(), 0);
      EXPECT_EQ(d.Pixel(graph::kFormulaFrame, 3, 3), kMark) << "the panel was painted again";
      EXPECT_EQ(d.Text(graph::kClassEdit[0]), "12") << "the edits were written again";
      d.Click(ui::IDCANCEL);
    });
  }
  core::WorkTable[0].CoatType = 108;
  core::SlotFormula& slots = core::HistoryTable[0].Slots;
  slots.Ids[0] = 0, slots.Layers[0] = 0, slots.Classes[0] = 0, slots.Amounts[0] = 30.0;
  slots.Ids[1] = 1, slots.Layers[1] = 1, slots.Classes[1] = 1, slots.Amounts[1] = 10.0;
  testkit::Prompts prompts;
  CZQSimulate2 dlg(108);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const core::GraphSimulationState& s = core::GraphSimulation;
    int empty_slot = -1;
    for (int i = 0; i < core::kSlotCount && empty_slot < 0; ++i)
      if (s.SimSlots.Ids[i] == -1) empty_slot = i;
    ASSERT_GE(empty_slot, 0);
    const double amount = s.SimSlots.Amounts[empty_slot];
    d.Type(graph::kFirstAmountEdit + empty_slot, "abc");
    d.Leave(graph::kFirstAmountEdit + empty_slot);
    EXPECT_EQ(d.Text(graph::kFirstAmountEdit + empty_slot), "abc");
    EXPECT_DOUBLE_EQ(s.SimSlots.Amounts[empty_slot], amount);

    const int predictions = dlg.model().predictions();
    mark(dlg);
    d.Scroll(graph::kThicknessBar, ui::SB_LINERIGHT);
    EXPECT_FLOAT_EQ(s.FilmThickness[0],
                    static_cast<float>(d.Get<ui::ScrollBar>(graph::kThicknessBar).GetScrollPos() / 100.0));
    EXPECT_EQ(dlg.model().predictions(), predictions);
    EXPECT_EQ(d.Pixel(graph::kFormulaFrame, 3, 3), kMark) << "the panel was painted again";
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(prompts.Texts().empty()) << "the empty slot's text was judged";
}

// The geometry bar repaints the graph only when it moves; the image-angle bar repaints it on
// every code, its ends and the end of a scroll included, without passing its maximum.
TEST_F(GraphDialogTest, TheGeometryBarRepaintsOnlyWhenItMovesTheImageBarOnEveryCode) {
  CZQSimulate2 dlg(0);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ASSERT_EQ(core::MeasureConditions.GeometryCount, 5);
    const platform::gfx::Rect r = dlg.GetDlgItem(graph::kGraphFrame).GetClientRect();
    constexpr platform::gfx::Color kMark = platform::gfx::RGB(255, 0, 0);
    auto scroll_keeps_mark = [&](int bar, int code) {
      {
        ui::ClientDC dc(dlg.GetDlgItem(graph::kGraphFrame));
        dc.FillSolidRect(r, kMark);
      }
      d.Scroll(bar, code);
      return d.Pixel(graph::kGraphFrame, r.right / 2, r.bottom / 2) == kMark;
    };
    for (int code : {ui::SB_LINEDOWN, ui::SB_BOTTOM, ui::SB_ENDSCROLL}) {
      SCOPED_TRACE(code);
      EXPECT_TRUE(scroll_keeps_mark(graph::kGeometryBar, code)) << "five geometries leave the bar at 0";
      EXPECT_EQ(core::GraphSimulation.FirstGeometryShown, 0);
    }
    for (int code : {ui::SB_TOP, ui::SB_BOTTOM, ui::SB_ENDSCROLL, ui::SB_LINEDOWN}) {
      SCOPED_TRACE(code);
      EXPECT_FALSE(scroll_keeps_mark(graph::kImageAngleBar, code)) << "the graph was not painted again";
      EXPECT_EQ(core::GraphSimulation.ImageAngleIndex, 0);
    }
    d.Click(ui::IDCANCEL);
  });
}

// A coat type without a formula form of this window: no horizontal bar moves, the view's
// included, and a refresh leaves the slot edits as they were typed.
TEST_F(GraphDialogTest, WithoutAFormulaFormNoHorizontalBarMovesAndTheSlotEditsStay) {
  const int other = graph_testing::CoatTypeWithoutAFormulaForm();
  ASSERT_NE(other, core::kNoCoatType);
  CZQSimulate2 dlg(other);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int turn = TurnBar(d);
    const double angle = core::View3DState.turnAngle;
    d.Scroll(graphs::kView3DBarHorizontal, ui::SB_PAGERIGHT);
    EXPECT_EQ(TurnBar(d), turn);
    EXPECT_DOUBLE_EQ(core::View3DState.turnAngle, angle);
    const int total = d.Get<ui::ScrollBar>(graph::kTotalBar).GetScrollPos();
    d.Scroll(graph::kTotalBar, ui::SB_PAGERIGHT);
    EXPECT_EQ(d.Get<ui::ScrollBar>(graph::kTotalBar).GetScrollPos(), total);

    d.Type(graph::kFirstAmountEdit, "12");
    d.Type(graph::kClassEdit[0], "5");
    d.Leave(graph::kClassEdit[0]);
    EXPECT_EQ(d.Text(graph::kClassEdit[0]), "  5.000") << "the edits were not written again";
    EXPECT_EQ(d.Text(graph::kFirstAmountEdit), "12");
    d.Click(ui::IDCANCEL);
  });
}

// A colorant button opens the picker marking the colorant it stands for (none for an empty
// entry), never one another window left marked; the characteristics chart the picker's Option
// opens centres on that colorant of that class.
TEST_F(GraphDialogTest, AColorantButtonMarksItsOwnColorantInThePicker) {
  testkit::ModalAnswers pickers;
  std::vector<std::vector<int>> marked;  // class, number
  pickers.Answer(pickers::kMasterDialogId, [&] {
    marked.push_back({core::CharactorState.pick[0], core::MarkedColorant});
    return static_cast<int>(ui::IDCANCEL);
  });
  core::MarkedColorant = 4;          // left by another window
  core::CharactorState.pick[0] = 2;  // a pearl picked in the chart before
  int metallic_row = -1;
  for (int row = 0; row < 15 && metallic_row < 0; ++row)
    if (core::AmountRowSlot(0, row) == core::kMetallicSlot0) metallic_row = row;
  ASSERT_GE(metallic_row, 0);
  CZQSimulate2 dlg(0);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::MarkedColorant, -1);
    // The first row's button is 1846, the next three 1843 to 1845.
    for (int row = 0; row < 4; ++row)
      EXPECT_EQ(d.Control(graph::kPick[row]).GetWindowRect().top,
                d.Control(graph::kFirstAmountEdit + row).GetWindowRect().top)
          << row;
    d.Click(graph::kPick[1]);             // absorption 1 holds colorant 1
    d.Click(graph::kPick[2]);             // absorption 2 is empty
    d.Click(graph::kPick[metallic_row]);  // the metallic holds colorant 0
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(marked, (std::vector<std::vector<int>>{{0, 1}, {0, -1}, {1, 0}}));
}

// The image-band chart compares the target with the film over the measured substrate, on
// whatever background the graph and the patches show.
TEST_F(GraphDialogTest, TheBandChartStaysOnTheMeasuredSubstrate) {
  core::GraphSimulation.ImageGraphOn = 0;
  for (int k = 0; k < core::kGraphImageBands; ++k) core::WorkTable[0].ImageStats.Rows[0][3][k] = 20.0f;
  CZQSimulate2 dlg(0);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::GraphSimulationState& s = core::GraphSimulation;
    for (int k = 0; k < core::kGraphImageBands; ++k) {
      s.SimImageBands[0][k] = 10.0f;
      s.SimImageBandsOnWhite[0][k] = 40.0f;
    }
    const platform::gfx::Rect r = dlg.GetDlgItem(graph::kImageFrame).GetClientRect();
    auto picture = [&] {
      std::vector<platform::gfx::Color> pixels;
      for (int y = 0; y < r.bottom; y += 2)
        for (int x = 0; x < r.right; x += 2) pixels.push_back(d.Pixel(graph::kImageFrame, x, y));
      return pixels;
    };
    d.Click(graph::kOnMeasured);
    const auto measured = picture();
    d.Click(graph::kOnWhite);
    EXPECT_EQ(picture(), measured);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GraphDialogTest, AnAcceptedSubstrateIsTakenAndTheViewComesBack) {
  testkit::Prompts prompts;
  testkit::ModalAnswers answers;
  int answer = ui::IDOK;
  answers.Answer(measurement::kMeasureDialogId, [&] {
    for (auto& row : core::MeasurementResult.Spectra) row.fill(0.66);
    std::snprintf(core::MeasurementResult.Texts[0], 64, "%s", "Panel 7");
    core::View3DState.turnAngle = 99;  // a view button of the measurement window
    return answer;
  });
  CZQSimulate2 dlg(0);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const double turn = core::View3DState.turnAngle;
    d.Click(graph::kSubstrate);
    EXPECT_DOUBLE_EQ(core::WorkTable[0].SubstrateSpectra[2][5], 0.66);
    EXPECT_STREQ(core::WorkTable[0].SubstrateName, "Panel 7");
    EXPECT_DOUBLE_EQ(core::View3DState.turnAngle, turn);
    EXPECT_EQ(core::WorkTable[0].CoatType, 0);
    // A cancelled measurement changes nothing of the work and keeps the window's view.
    answer = ui::IDCANCEL;
    for (auto& row : core::MeasurementResult.Spectra) row.fill(0.1);
    d.Click(graph::kSubstrate);
    EXPECT_DOUBLE_EQ(core::WorkTable[0].SubstrateSpectra[2][5], 0.66);
    EXPECT_DOUBLE_EQ(core::View3DState.turnAngle, 99);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GraphDialogTest, TheAppearanceSimulationsGraphStartsAtItsOwnCorner) {
  testkit::Prompts prompts;
  testkit::ModalAnswers pickers;  // each picker keeps the number the test puts in
  pickers.Answer(pickers::kMasterDialogId, [] { return static_cast<int>(ui::IDOK); });
  pickers.Answer(pickers::kColorantPickerDialogId, [] { return static_cast<int>(ui::IDOK); });
  CZQSimulate4 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(appearance_graph::kFirstAmountEdit), " 28.000");
    EXPECT_FALSE(d.Enabled(appearance_graph::kSort));
    EXPECT_EQ(TurnBar(d), 360);
    LeftDrag(d, {189, 450}, 20);  // on the graph's border: no drag
    EXPECT_EQ(TurnBar(d), 360);
    LeftDrag(d, {300, 400}, 20);
    EXPECT_EQ(TurnBar(d), 360);
    LeftDrag(d, {190, 401}, 20);
    EXPECT_EQ(TurnBar(d), 362);
    // Either picker column exchanges the row's colorant and predicts again; a colorant without
    // a name empties the row.
    const double before = core::GraphSim.predicted[2][10];
    core::MasterPickerArgs.PickedNumber = 2;
    d.Click(appearance_graph::kPickTen[1]);
    EXPECT_EQ(core::GraphSim.colorant[1], 2);
    EXPECT_DOUBLE_EQ(core::GraphSim.amount[1], 11.0);
    const double exchanged = core::GraphSim.predicted[2][10];
    EXPECT_NE(exchanged, before);
    core::MasterPickerArgs.PickedNumber = 7;
    d.Click(appearance_graph::kPick[1]);
    EXPECT_EQ(core::GraphSim.colorant[1], -1);
    EXPECT_DOUBLE_EQ(core::GraphSim.amount[1], 0.0);
    EXPECT_NE(core::GraphSim.predicted[2][10], exchanged);
    d.Click(appearance_graph::kReset);

    // The whole-formula commands are not shown: their handlers run as the dialog's own.
    EXPECT_FALSE(d.Click(appearance_graph::kControlRange));
    dlg.OnControlRange();
    EXPECT_EQ(core::ControlRangePoints.Count, 19);
    EXPECT_TRUE(d.Screenshot("graph_simulation_appearance.png"));
    // REF.1's wheel: the far view of this dialog, its scales half a unit smaller.
    d.Click(appearance_graph::kRef1);
    d.Wheel({500, 650}, 120);
    const double q = 410.0 / 400.0;
    EXPECT_NEAR(core::View3DState.viewerDistance, 1500.0 * std::pow(q, 5.0), 1e-9);
    EXPECT_NEAR(core::View3DState.scaleX, std::pow(q, 0.3) - 0.5, 1e-9);
    // REF.2: the upper colour bar from 70 down to 0 over 475 steps is green-to-yellow between
    // 40 and 30, about a quarter of the graph down.
    d.Click(appearance_graph::kRef2);
    const platform::gfx::Color bar = d.Pixel(appearance_graph::kGraphFrame, 479, 114);
    EXPECT_EQ(platform::gfx::GetGValue(bar), 255);
    EXPECT_EQ(platform::gfx::GetBValue(bar), 0);
    EXPECT_TRUE(d.Screenshot("graph_simulation_appearance_ref2.png"));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 28.0);
}

// The far view of the appearance simulation is drawn at half size with its zoom bar at 50;
// the spectral and shading graphs leave a magnified view as it stands, and only a colour-space
// graph chosen again starts from the standard view.
TEST_F(GraphDialogTest, ViewPresetsKeepEachModesScales) {
  {
    CZQSimulate4 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(appearance_graph::kRef1);
      EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 0.5);
      EXPECT_EQ(d.Get<ui::ScrollBar>(graphs::kView3DBarMagnification).GetScrollPos(), 50);
      d.Wheel({500, 650}, 120);
      const double magnified = core::View3DState.scaleX;
      d.Click(appearance_graph::kRef2);
      d.Click(graphs::kView3DButtonTri);  // REF.2 has no view: the press only redraws
      EXPECT_DOUBLE_EQ(core::View3DState.scaleX, magnified);
      d.Click(appearance_graph::kRef1);
      EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 0.5);
      d.Click(ui::IDCANCEL);
    });
  }
  CZQSimulate2 dlg(0);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Wheel({400, 350}, 120);
    const double magnified = core::View3DState.scaleX;
    ASSERT_NE(magnified, 1.0);
    for (int mode : {graph::kRef2, graph::kShading}) {
      d.Click(mode);
      EXPECT_DOUBLE_EQ(core::View3DState.scaleX, magnified) << mode;
    }
    d.Click(graph::kMultiDe);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 1.0);
    d.Click(ui::IDCANCEL);
  });
}

// Releasing the tilt bar puts the view back at the bar's angle and redraws; the end of a turn
// bar's scroll does nothing. Both simulation dialogs.
TEST_F(GraphDialogTest, TheEndOfATiltScrollAppliesTheBarAgain) {
  constexpr platform::gfx::Color kMark = platform::gfx::RGB(1, 2, 3);
  auto script = [&](GraphViewDialog& dlg, int frame_id) {
    return [&dlg, frame_id, kMark](testkit::Driver& d) {
      ui::Window frame = dlg.GetDlgItem(frame_id);
      auto mark = [&] {
        if (auto dc = frame.GetDC()) dc->FillSolidRect(frame.GetClientRect(), kMark);
      };
      const int tilt_bar = d.Get<ui::ScrollBar>(graphs::kView3DBarVertical).GetScrollPos();
      core::View3DState.tiltAngle = 70;  // as the 3D settings pop-up leaves it
      core::View3DState.turnAngle = 20;
      mark();
      d.Scroll(graphs::kView3DBarHorizontal, ui::SB_ENDSCROLL);
      EXPECT_EQ(core::View3DState.turnAngle, 20);
      EXPECT_EQ(d.Pixel(frame_id, 1, 1), kMark) << "no redraw at the end of a turn";
      d.Scroll(graphs::kView3DBarVertical, ui::SB_ENDSCROLL);
      EXPECT_EQ(d.Get<ui::ScrollBar>(graphs::kView3DBarVertical).GetScrollPos(), tilt_bar);
      EXPECT_EQ(core::View3DState.tiltAngle, tilt_bar - 360);
      EXPECT_NE(d.Pixel(frame_id, 1, 1), kMark) << "the graph is drawn again";
      d.Click(ui::IDCANCEL);
    };
  };
  CZQSimulate2 coat_wise(0);
  testkit::RunModal(coat_wise, script(coat_wise, graph::kGraphFrame));
  CZQSimulate4 appearance;
  testkit::RunModal(appearance, script(appearance, appearance_graph::kGraphFrame));
}

// A release ends its own drag, and the other drag with it when both run; the release of a
// button whose drag is not on ends nothing. Both simulation dialogs.
TEST_F(GraphDialogTest, AReleaseEndsItsOwnDragAndOnlyThenTheOther) {
  auto script = [](GraphViewDialog& dlg, ui::Point on) {
    return [&dlg, on](testkit::Driver& d) {
      GraphSimulationView& view = dlg.view();
      d.Mouse(ui::WM_LBUTTONDOWN, on);
      ASSERT_TRUE(view.LeftDragging());
      d.Mouse(ui::WM_RBUTTONUP, on);
      EXPECT_TRUE(view.LeftDragging()) << "no right drag ran";
      const int before = TurnBar(d);
      d.Mouse(ui::WM_MOUSEMOVE, {on.x + 20, on.y});
      EXPECT_NE(TurnBar(d), before);
      d.Mouse(ui::WM_LBUTTONUP, {on.x + 20, on.y});
      EXPECT_FALSE(view.Dragging());
      d.Mouse(ui::WM_RBUTTONDOWN, on);
      ASSERT_TRUE(view.RightDragging());
      d.Mouse(ui::WM_LBUTTONUP, on);
      EXPECT_TRUE(view.RightDragging()) << "no left drag ran";
      d.Mouse(ui::WM_LBUTTONDOWN, on);
      ASSERT_TRUE(view.LeftDragging() && view.RightDragging());
      d.Mouse(ui::WM_RBUTTONUP, on);
      EXPECT_FALSE(view.Dragging()) << "the right release ends the left drag too";
      d.Click(ui::IDCANCEL);
    };
  };
  CZQSimulate2 coat_wise(0);
  testkit::RunModal(coat_wise, script(coat_wise, {300, 300}));
  CZQSimulate4 appearance;
  testkit::RunModal(appearance, script(appearance, {300, 450}));
}

// In Multi DE every place of the appearance simulation's graph shows its DE row whole, inside
// the place's clip, at the graph's size in the dialog.
TEST_F(GraphDialogTest, EveryMultiDePlaceShowsItsDeRow) {
  CZQSimulate4 dlg;
  ui::Rect frame{};
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    frame = dlg.GetDlgItem(appearance_graph::kGraphFrame).GetClientRect();
    d.Click(ui::IDCANCEL);
  });
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  ASSERT_GT(w, 0);
  core::AngleSpectra target{}, sample{};
  for (auto& row : target) row.fill(0.3);
  for (auto& row : sample) row.fill(0.32);
  ColourSpaceGraphInput in;
  in.target = &target;
  in.sample = &sample;
  in.geometries = 5;
  in.multi = true;
  in.appearance = true;
  auto dc = platform::gfx::Canvas::Recording({w, h});
  dc->SetRecording(true);
  PaintColourSpaceGraph(*dc, {w, h}, in);
  const int bottoms[5] = {h / 3, h / 3, 2 * h / 3, h, h};
  int place = 0;
  for (const std::string& c : dc->Calls()) {
    if (c.rfind("TextOut(", 0) != 0 || c.find("\"DE:") == std::string::npos) continue;
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(c.c_str(), "TextOut(%d,%d", &x, &y), 2) << c;
    ASSERT_LT(place, 5);
    EXPECT_LE(y + 6, bottoms[place]) << "place " << place << ": " << c;
    ++place;
  }
  EXPECT_EQ(place, 5);
}

// The pictures a drag, the wheel, a view bar and a view preset leave, as they have always been;
// the appearance simulation's far-view wheel with its smaller scales (its angle numbers 6 pixels high).
TEST_F(GraphDialogTest, ViewChangesDrawTheirKnownPictures) {
  {
    CZQSimulate2 dlg(0);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(graph::kControlRange);
      d.Drag({300, 300}, {360, 330}, 3);
      EXPECT_NE(TurnBar(d), 360);
      EXPECT_EQ(gui::testing::PictureDigest(d, graph::kGraphFrame), 4667799253500231721ull);
      d.Wheel({400, 350}, -120);
      EXPECT_EQ(gui::testing::PictureDigest(d, graph::kGraphFrame), 5220056511615482012ull);
      d.Scroll(graphs::kView3DBarVertical, ui::SB_PAGEDOWN);
      EXPECT_EQ(gui::testing::PictureDigest(d, graph::kGraphFrame), 17553641089438986455ull);
      d.Click(graphs::kView3DButtonAb);
      EXPECT_EQ(gui::testing::PictureDigest(d, graph::kGraphFrame), 17523084901285854142ull);
      d.Click(ui::IDCANCEL);
    });
  }
  CZQSimulate4 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    dlg.OnControlRange();
    d.Drag({300, 450}, {340, 470}, 2);
    EXPECT_NE(TurnBar(d), 360);
    EXPECT_EQ(gui::testing::PictureDigest(d, appearance_graph::kGraphFrame), 12658355789914782235ull);
    d.Click(appearance_graph::kRef1);
    d.Wheel({500, 650}, 120);
    EXPECT_EQ(gui::testing::PictureDigest(d, appearance_graph::kGraphFrame), 7178406487852446615ull);
    d.Scroll(graphs::kView3DBarHorizontal, ui::SB_LINERIGHT);
    EXPECT_EQ(gui::testing::PictureDigest(d, appearance_graph::kGraphFrame), 90145236342354970ull);
    d.Click(ui::IDCANCEL);
  });
}

// "Contorole Range", "Std Reset" and "Aproached CCM" stand hidden. The optimiser changes only
// the amounts: the formula panel keeps its picture, and the lamps are painted again.
TEST_F(GraphDialogTest, TheWholeFormulaCommandsStandHiddenAndTheApproachKeepsThePanel) {
  constexpr platform::gfx::Color kMark = platform::gfx::RGB(1, 2, 3);
  CZQSimulate4 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int id : {appearance_graph::kControlRange, appearance_graph::kStdReset, appearance_graph::kApproach})
      EXPECT_FALSE(d.Visible(id)) << id;
    for (int id : {appearance_graph::kFormulaFrame, 1066}) {
      ui::Window frame = dlg.GetDlgItem(id);
      if (auto dc = frame.GetDC()) dc->FillSolidRect(frame.GetClientRect(), kMark);
    }
    dlg.OnApproachedCcm();
    EXPECT_EQ(d.Pixel(appearance_graph::kFormulaFrame, 1, 1), kMark);
    EXPECT_EQ(d.Pixel(1066, 1, 1), platform::gfx::RGB(0, 0, 255)) << "the view lamp lit again";
    EXPECT_EQ(core::GraphSim.fullRepaint, 0);
    d.Click(ui::IDCANCEL);
  });
}

// A colorant's name, right-aligned in 20 columns at x 40 of the formula panel, ends inside the
// panel, and the panel ends left of the amount edits that would cover its tail.
TEST_F(GraphDialogTest, TheAppearanceFormulaPanelHoldsItsNamesWhole) {
  CZQSimulate4 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ui::Window panel = dlg.GetDlgItem(appearance_graph::kFormulaFrame);
    auto dc = panel.GetDC();
    ASSERT_TRUE(dc);
    dc->SelectFont(gui::GothicFont(14));
    EXPECT_LE(40 + dc->GetTextExtent(std::string(20, '0')).cx, panel.GetClientRect().right);
    for (int row = 0; row < 15; ++row)
      EXPECT_LE(panel.GetWindowRect().right,
                dlg.GetDlgItem(appearance_graph::kFirstAmountEdit + row).GetWindowRect().left);
    d.Click(ui::IDCANCEL);
  });
}

// The amount edits and the total edits stand beside the panel's rows, down to the last.
TEST_F(GraphDialogTest, TheAppearanceEditsLineUpWithTheFormulaPanelRows) {
  CZQSimulate4 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int panel_top = dlg.GetDlgItem(appearance_graph::kFormulaFrame).GetWindowRect().top;
    int ids[20];
    for (int i = 0; i < 15; ++i) ids[i] = appearance_graph::kFirstAmountEdit + i;
    for (int k = 0; k < 4; ++k) ids[15 + k] = appearance_graph::kGroupEdit[k];
    ids[19] = appearance_graph::kTotalEdit;
    const auto offset = [&](int row) {
      return dlg.GetDlgItem(ids[row]).GetWindowRect().top - (panel_top + static_cast<int>(19.5 * row + 8));
    };
    for (int row = 1; row < 20; ++row) EXPECT_EQ(offset(row), offset(0)) << row;
    d.Click(ui::IDCANCEL);
  });
}

// Each lamp lights in its own colour while its option is on, and is black otherwise.
TEST_F(GraphDialogTest, IndicatorLampsLightInTheirOwnColours) {
  constexpr platform::gfx::Color kBlack = platform::gfx::RGB(0, 0, 0), kBlue = platform::gfx::RGB(0, 0, 255);
  constexpr platform::gfx::Color kStyle = platform::gfx::RGB(100, 200, 200);
  {
    CZQSimulate2 dlg(0);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      const bool number_on = core::GraphSimulation.PlotOptions[0] == 1;
      EXPECT_EQ(d.Pixel(1043, 1, 1), number_on ? kStyle : kBlack);
      d.Click(graph::kNumber);
      EXPECT_EQ(d.Pixel(1043, 1, 1), number_on ? kBlack : kStyle);
      EXPECT_EQ(d.Pixel(1810, 1, 1), kBlue);
      d.Click(graph::kMultiDe);
      EXPECT_EQ(d.Pixel(1810, 1, 1), kBlack);
      EXPECT_EQ(d.Pixel(1811, 1, 1), kBlue);
      const bool image_on = core::GraphSimulation.ImageGraphOn != 0;
      d.Click(graph::kImageGraph);
      EXPECT_EQ(d.Pixel(1814, 1, 1), image_on ? kBlack : platform::gfx::RGB(255, 50, 255));
      d.Click(ui::IDCANCEL);
    });
  }
  CZQSimulate4 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Pixel(1066, 1, 1), kBlue);
    d.Click(appearance_graph::kRef1);
    EXPECT_EQ(d.Pixel(1066, 1, 1), kBlack);
    EXPECT_EQ(d.Pixel(1070, 1, 1), kBlue);
    EXPECT_EQ(d.Pixel(1041, 1, 1), platform::gfx::RGB(255, 255, 0));
    // The style switches are hidden: every style stays on as the opening set it.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(core::GraphSim.plotStyle[k], 1) << k;
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
// The shading view is the ray-traced picture: the dialog prepares the renderer when it opens,
// so the view traces a picture, and gives it back when it goes.
TEST_F(GraphDialogTest, TheShadingViewTracesItsPictureWhileTheDialogIsOpen) {
  ASSERT_FALSE(graphs::AppearanceRendererReady());
  {
    CZQSimulate2 dlg(0);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_TRUE(graphs::AppearanceRendererReady());
      const int traces = graphs::AppearanceTraceCount();
      d.Click(graph::kShading);
      EXPECT_GT(graphs::AppearanceTraceCount(), traces);
      d.Click(ui::IDCANCEL);
    });
  }
  EXPECT_FALSE(graphs::AppearanceRendererReady());
}

}  // namespace gui::simulation
