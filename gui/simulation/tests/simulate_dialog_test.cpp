#include "gui/simulation/simulate_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "gui/pickers/category_list.h"
#include "gui/pickers/category_picker.h"
#include "gui/pickers/master_pickers.h"
#include "gui/simulation/companions.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"

namespace gui::simulation {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

// A blue-green curve per geometry, darker towards the far angles.
core::AngleSpectra Curve(double level) {
  core::AngleSpectra a{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b)
      a[g][b] = level * (0.15 + 0.35 * std::exp(-std::pow((b - 9) / 7.0, 2))) / (1.0 + 0.6 * g);
  return a;
}

class SimulateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetSimulationStateForTests();
    core::ClearWorkSlot(0);
    for (auto& h : core::HistoryTable) {
      h = core::HistoryRecord{};
      for (auto& id : h.Formula.Ids) id = -1;
      for (auto& id : h.Slots.Ids) id = -1;
      for (auto& id : h.ExtraIds) id = -1;
    }
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    const float angles[5] = {15, 25, 45, 75, 110};
    std::copy(angles, angles + 5, core::MeasureConditions.AspecularAngles);
    core::WorkTable[0].TargetSpectra = Curve(1.0);
    core::HistoryTable[0].TrialSpectra = Curve(0.9);
  }

  // The prediction follows the formula's total so that an edit moves the curve.
  static void Fake(CZQSimulate& dlg) {
    dlg.core().SetPredictor([](core::ManualSimulationState& s, int) {
      double total = 0.0;
      for (double p : s.SlotPercent) total += p;
      s.PredictedOnMeasured = s.PredictedOnWhite = Curve(0.7 + total / 100.0);
      s.PredictedOnBlack = Curve(0.6 + total / 100.0);
    });
  }
};

TEST_F(SimulateDialogTest, TypedAmountMovesItsBarAndOkStoresTheTrial) {
  core::WorkTable[0].CoatType = 0;
  core::HistoryTable[0].Formula.Ids[0] = 3;
  core::HistoryTable[0].Formula.Amounts[0] = 10.0;
  core::HistoryTable[0].Formula.Ids[1] = 4;
  core::HistoryTable[0].Formula.Amounts[1] = 40.0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;  // nothing measured yet: no question
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(1001), " 10.000");
    EXPECT_FALSE(d.Enabled(sim::kAddOnly));
    EXPECT_FALSE(d.Enabled(sim::kMinimumDe));
    // Loaded: the RESET lamp green, the other origins black; percent mode lit.
    EXPECT_EQ(d.Pixel(1061, 2, 2), platform::gfx::RGB(0, 220, 0));
    EXPECT_EQ(d.Pixel(1062, 2, 2), platform::gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(1050, 2, 2), platform::gfx::RGB(255, 255, 0));
    d.Type(1001, "25");
    d.Leave(1001);
    for (int lamp : {1061, 1062, 1063}) EXPECT_EQ(d.Pixel(lamp, 2, 2), platform::gfx::RGB(50, 150, 130)) << lamp;
    EXPECT_EQ(d.Get<ui::ScrollBar>(1000).GetScrollPos(), 5000);
    EXPECT_EQ(d.Text(1030), " 65.000");
    d.Enter();  // the hidden default button does nothing
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_TRUE(d.Screenshot("simulation_two_coat.png"));
    d.Click(sim::kStore);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 25.0);
  EXPECT_NEAR(core::HistoryTable[0].TrialSpectra[0][9], Curve(1.35)[0][9], 1e-12);
}

// Enter never ends the dialog: not from an amount box, nor from the focused "OK" or another
// button, which it does not press either; Esc leaves like "Return", storing nothing.
TEST_F(SimulateDialogTest, EnterPressesNoButtonAndEscLeavesWithoutStoring) {
  core::WorkTable[0].CoatType = 0;
  core::HistoryTable[0].Formula.Ids[0] = 3;
  core::HistoryTable[0].Formula.Amounts[0] = 10.0;
  core::HistoryTable[0].Formula.Ids[1] = 4;
  core::HistoryTable[0].Formula.Amounts[1] = 40.0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(1001, "25");
    d.Enter();  // the amount is taken
    EXPECT_EQ(d.Get<ui::ScrollBar>(1000).GetScrollPos(), 5000);
    for (const int button : {sim::kStore, sim::kOnWhite, static_cast<int>(ui::IDCANCEL)}) {
      ASSERT_TRUE(d.Focus(button));
      d.Enter();
      ASSERT_TRUE(d.dialog().IsModalRunning()) << button;
    }
    EXPECT_EQ(dlg.core().state().BackgroundMode, 0) << "On White was not pressed";
    d.Escape();
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].Formula.Amounts[0], 10.0);
  EXPECT_EQ(prompts.Count(), 0u);
}

// The graph-type lamps stand left of their buttons, not under them.
TEST_F(SimulateDialogTest, GraphTypeLampsShowBesideTheirButtons) {
  core::WorkTable[0].CoatType = 0;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const std::pair<int, int> pairs[] = {{1076, sim::kSpectrum}, {1077, sim::kColour}, {1078, sim::kTexture}};
    for (const auto& [lamp, button] : pairs) {
      const ui::Rect l = d.Control(lamp).GetWindowRect(), b = d.Control(button).GetWindowRect();
      EXPECT_LE(l.right, b.left) << lamp;
      EXPECT_EQ(l.top, b.top) << lamp;
    }
    d.Click(ui::IDCANCEL);
  });
}

// Amount bars page by 10 positions and a slot row's right end asks for 1.5 times its full
// scale; the geometry bar pages two geometries, the image bar ignores its top and bottom keys.
TEST_F(SimulateDialogTest, BarsStepAsTheirKeysAsk) {
  core::WorkTable[0].CoatType = 0;
  core::HistoryTable[0].Formula.Ids[0] = 3;
  core::HistoryTable[0].Formula.Amounts[0] = 10.0;
  core::HistoryTable[0].Formula.Ids[1] = 4;
  core::HistoryTable[0].Formula.Amounts[1] = 30.0;  // the full scale is the colorant total, 40
  core::MeasureConditions.GeometryCount = 10;
  const int measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 6;  // three image angles
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const core::ManualSimulationState& s = core::SimulationState;
    d.Scroll(1007, ui::SB_PAGERIGHT);
    EXPECT_NEAR(s.SlotPercent[1], 7510 * 40.0 / 10000.0, 1e-9);
    d.Scroll(1000, ui::SB_RIGHT);
    EXPECT_NEAR(s.SlotPercent[0], 60.0, 1e-9);
    EXPECT_EQ(d.Get<ui::ScrollBar>(1000).GetScrollPos(), d.Get<ui::ScrollBar>(1000).GetScrollLimit());

    d.Scroll(2129, ui::SB_PAGEDOWN);
    EXPECT_EQ(s.FirstShownGeometry, 2);
    d.Scroll(2129, ui::SB_BOTTOM);
    EXPECT_EQ(s.FirstShownGeometry, 5);
    d.Scroll(2215, ui::SB_PAGEDOWN);
    EXPECT_EQ(s.ShownImageAngle, 1);
    d.Scroll(2215, ui::SB_BOTTOM);
    EXPECT_EQ(s.ShownImageAngle, 1);
    d.Scroll(2215, ui::SB_TOP);
    EXPECT_EQ(s.ShownImageAngle, 1);
    d.Click(ui::IDCANCEL);
  });
  core::MeasureConditions.MeasureType = measure_type;
}

// The image bar spans the measure type's image angles; a type without a known set of angles
// (a negative one included) spans the geometries, as the geometry bar does.
TEST_F(SimulateDialogTest, ImageBarSpansTheMeasureTypesAngles) {
  core::WorkTable[0].CoatType = 0;
  core::MeasureConditions.GeometryCount = 5;
  const int measure_type = core::MeasureConditions.MeasureType;
  for (const auto& [type, last] : {std::pair{-1, 4}, {0, 0}, {2, 0}, {3, 1}, {7, 1}, {8, 2}, {9, 4}}) {
    core::MeasureConditions.MeasureType = type;
    CZQSimulate dlg;
    Fake(dlg);
    testkit::RunModal(dlg, [&, type = type, last = last](testkit::Driver& d) {
      ui::ScrollInfo info;
      d.Get<ui::ScrollBar>(2215).GetScrollInfo(&info);
      EXPECT_EQ(info.nMax, last) << type;
      d.Get<ui::ScrollBar>(2129).GetScrollInfo(&info);
      EXPECT_EQ(info.nMax, 4) << type;
      EXPECT_EQ(info.nPage, 5u) << type;
      d.Click(ui::IDCANCEL);
    });
  }
  core::MeasureConditions.MeasureType = measure_type;
}

TEST_F(SimulateDialogTest, ThreeCoatInQuantitiesWithTheUpperCoatShown) {
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 4;
  w.CorrectionType = 1;
  engine::BatchSize(w) = 600.0;
  engine::BaseBatchSize(w) = 400.0;
  core::HistoryRecord& h = core::HistoryTable[0];
  const int slots[4] = {0, 12, 4, 6};
  const double amounts[4] = {10.0, 5.0, 20.0, 10.0};
  for (int k = 0; k < 4; ++k) {
    h.Formula.Ids[slots[k]] = k + 1;
    h.Formula.Amounts[slots[k]] = amounts[k];
  }
  engine::BaseFinalWeight(h) = 400.0;
  engine::FinalWeight(h) = 600.0;
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Enabled(sim::kUpperCoat));
    EXPECT_EQ(d.Text(1005), " 20.000") << "row 5 shows the lower flop slot's 5 % of 400";
    EXPECT_EQ(d.Pixel(1054, 2, 2), platform::gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(1055, 2, 2), platform::gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(1050, 2, 2), platform::gfx::RGB(0, 0, 0));
    d.Click(sim::kUpperCoat);
    EXPECT_EQ(d.Pixel(1819, 2, 2), platform::gfx::RGB(0, 200, 200));
    EXPECT_EQ(d.Text(1030), "120.000") << "the upper coat's absorption";
    EXPECT_TRUE(d.Screenshot("simulation_three_coat.png"));
    d.Click(sim::kImageGraph);
    EXPECT_TRUE(d.Screenshot("simulation_three_coat_sparkle.png"));
    d.Click(ui::IDCANCEL);
  });
}

// A slot formula on its lower layer alone fills the single batch; one that uses the upper
// layer is gauged against the lower coat's batch while the lower coat is shown.
TEST_F(SimulateDialogTest, BatchGaugeOfASlotFormulaFollowsTheLayersItUses) {
  const struct {
    std::uint8_t layer;
    platform::gfx::Color current_bar_at_875;
  } cases[] = {{0, platform::gfx::RGB(100, 100, 100)}, {1, platform::gfx::RGB(120, 50, 80)}};
  for (const auto& c : cases) {
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 108;
    w.CorrectionType = 1;
    engine::BatchSize(w) = 200.0;
    engine::BaseBatchSize(w) = 100.0;
    core::HistoryRecord& h = core::HistoryTable[0];
    h.Slots.Ids[0] = 5;
    h.Slots.Layers[0] = c.layer;
    h.Slots.Amounts[0] = 10.0;
    engine::FinalWeight(h) = 150.0;
    engine::BaseFinalWeight(h) = 100.0;
    testkit::Prompts prompts;
    CZQSimulate dlg;
    Fake(dlg);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      const platform::gfx::Rect r = dlg.GetDlgItem(sim::kImageFrame).GetClientRect();
      // Logical x 875, y 270: past the single batch's current 150 of 200 (x 750), short of
      // the lower coat's full 100 of 100 (x 1000).
      const int x = static_cast<int>(r.right * 0.1 / 2.2 + 875.0 * r.right / 2200.0);
      const int y = r.bottom - 270 * r.bottom / 300;
      EXPECT_EQ(d.Pixel(sim::kImageFrame, x, y), c.current_bar_at_875) << int{c.layer};
      d.Click(ui::IDCANCEL);
    });
  }
}

// Sort puts the geometry and image bars back to 0 and leaves the graphs on what they show.
TEST_F(SimulateDialogTest, SortPutsTheViewBarsBackTo0) {
  core::WorkTable[0].CoatType = 108;
  const int measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 6;  // three image angles
  core::HistoryRecord& h = core::HistoryTable[0];
  h.Slots.Ids[0] = 5, h.Slots.Layers[0] = 0, h.Slots.Amounts[0] = 10.0;
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto position = [&](int id) { return d.Get<ui::ScrollBar>(id).GetScrollPos(); };
    d.Scroll(sim::kImageAngleBar, ui::SB_LINEDOWN);
    ASSERT_EQ(position(sim::kImageAngleBar), 1);
    const int shown = core::SimulationState.ShownImageAngle;
    d.Click(sim::kSort);
    EXPECT_EQ(position(sim::kImageAngleBar), 0);
    EXPECT_EQ(position(sim::kGeometryBar), 0);
    EXPECT_EQ(core::SimulationState.ShownImageAngle, shown);
    d.Click(ui::IDCANCEL);
  });
  core::MeasureConditions.MeasureType = measure_type;
}

// RESET and PREVIOUS reload the formula with the first geometry and image angle, and the view
// bars return with them.
TEST_F(SimulateDialogTest, ResetAndPreviousPutTheViewBarsBackWithTheirViews) {
  const int measure_type = core::MeasureConditions.MeasureType;
  core::MeasureConditions.MeasureType = 6;  // three image angles
  for (int t = 0; t < 2; ++t) core::HistoryTable[t].Formula.Ids[0] = 5, core::HistoryTable[t].Formula.Amounts[0] = 10.0;
  core::CurrentHistoryStep = 1;  // PREVIOUS acts from the second trial on
  for (const int button : {sim::kReset, sim::kPrevious}) {
    testkit::Prompts prompts;
    CZQSimulate dlg;
    Fake(dlg);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      auto position = [&](int id) { return d.Get<ui::ScrollBar>(id).GetScrollPos(); };
      d.Scroll(sim::kImageAngleBar, ui::SB_LINEDOWN);
      ASSERT_EQ(position(sim::kImageAngleBar), 1);
      ASSERT_EQ(core::SimulationState.ShownImageAngle, 1);
      d.Click(button);
      EXPECT_EQ(core::SimulationState.ShownImageAngle, 0) << button;
      EXPECT_EQ(position(sim::kImageAngleBar), 0) << button;
      // A step from there moves on from angle 0, as the bar shows.
      d.Scroll(sim::kImageAngleBar, ui::SB_LINEDOWN);
      EXPECT_EQ(core::SimulationState.ShownImageAngle, 1) << button;
      d.Click(ui::IDCANCEL);
    });
  }
  core::MeasureConditions.MeasureType = measure_type;
}

// The sparkle panel states the texture distance of the prediction from the target beside the
// per-angle differences, and honours the angles switched off in the graph settings.
TEST_F(SimulateDialogTest, SparklePanelCarriesTheTextureDistance) {
  core::WorkRecord& w = core::WorkTable[0];
  core::ManualSimulationState s{};
  for (int k = 0; k < 10; ++k) {
    w.TextureValues[k] = 10.0f + k;
    s.PredictedTexture[0][k] = 12.0f + 0.5f * k;
  }
  w.ToleranceExt.Values[0] = 1.5f;
  const std::int32_t toggles[3] = {core::AngleToggles[0], core::AngleToggles[1], core::AngleToggles[2]};
  core::AngleToggles[0] = core::AngleToggles[2] = 1;
  core::AngleToggles[1] = 0;
  const graphs::SparkleDifferenceInput in = SparkleDifferenceOf(s, w);
  std::copy(toggles, toggles + 3, core::AngleToggles);
  const double expected = engine::TextureValuesDistance(in.target, in.predicted);
  EXPECT_GT(expected, 0.0);
  EXPECT_DOUBLE_EQ(in.distance, expected);
  EXPECT_FLOAT_EQ(in.target[9], 19.0f);
  EXPECT_FLOAT_EQ(in.predicted[9], 16.5f);
  EXPECT_FLOAT_EQ(in.tolerance[0], 1.5f);
  EXPECT_TRUE(in.angle_shown[0]);
  EXPECT_FALSE(in.angle_shown[1]);
  EXPECT_TRUE(in.angle_shown[2]);
}

// A colorant button opens the picker of its slot's category (the all-material picker for a
// slot formula); the pick replaces the colorant and re-predicts, Cancel changes nothing.
TEST_F(SimulateDialogTest, ColorantButtonsPickIntoTheirSlot) {
  std::strcpy(core::ColorantName[1][4], "ALU FINE");
  std::strcpy(core::ColorantName[2][3], "PEARL");
  core::WorkTable[0].CoatType = 0;
  core::HistoryTable[0].Formula.Ids[0] = 3;
  core::HistoryTable[0].Formula.Amounts[0] = 10.0;
  core::HistoryTable[0].Formula.Amounts[6] = 5.0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
  testkit::Prompts prompts;
  testkit::ModalAnswers answers;
  CZQSimulate dlg;
  Fake(dlg);
  int kind_asked = -1;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    answers.AnswerNext(pickers::kMasterDialogId, [] { return ui::IDCANCEL; });
    d.Focus(sim::kFirstPick + 6);  // leaving an amount box predicts on its own
    const int opened = dlg.core().predictions();
    d.Click(sim::kFirstPick + 6);  // row 6 of a two-coat work: metallic 0
    EXPECT_EQ(core::SimulationState.SlotIds[6], -1);
    EXPECT_EQ(dlg.core().predictions(), opened);
    answers.AnswerNext(pickers::kMasterDialogId, [&] {
      kind_asked = core::MasterPickerArgs.Kind;
      core::MasterPickerArgs.PickedNumber = 4;
      return ui::IDOK;
    });
    const int predictions = dlg.core().predictions();
    d.Click(sim::kFirstPick + 6);
    EXPECT_EQ(kind_asked, 1);
    EXPECT_EQ(dlg.core().predictions(), predictions + 1);
    EXPECT_EQ(core::SimulationState.SlotIds[6], 4);
    d.Click(ui::IDCANCEL);
  });
  core::WorkTable[0].CoatType = 108;
  core::HistoryTable[0].Slots.Ids[2] = 7;
  core::HistoryTable[0].Slots.Amounts[2] = 8.0;
  CZQSimulate slots;
  Fake(slots);
  testkit::RunModal(slots, [&](testkit::Driver& d) {
    answers.AnswerNext(pickers::kKvrsDialogId, [&] {
      kind_asked = core::MasterPickerArgs.Kind;
      core::MasterPickerArgs.PickedNumber = 3;
      core::MasterPickerArgs.PickedKind = 2;
      return ui::IDOK;
    });
    d.Click(sim::kFirstPick + 14);
    EXPECT_EQ(kind_asked, pickers::kCategoryAll);
    EXPECT_EQ(core::SimulationState.SlotFormulaIds[14], 3);
    EXPECT_EQ(core::SimulationState.SlotFormulaClass[14], 2);
    d.Click(ui::IDCANCEL);
  });
  core::ColorantName[1][4][0] = core::ColorantName[2][3][0] = 0;
}

// The grouped formula panel lists the originating amounts in the active mode: a mode switch
// redraws it (10 % of the default 1000 batch reads 100.000), and switching back restores the
// percent picture.
TEST_F(SimulateDialogTest, ModeSwitchRedrawsTheFormulaPanel) {
  core::WorkTable[0].CoatType = 0;
  core::WorkTable[0].CorrectionType = 0;
  core::HistoryTable[0].Formula.Ids[0] = 3;
  core::HistoryTable[0].Formula.Amounts[0] = 10.0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const platform::gfx::Rect r = dlg.GetDlgItem(sim::kFormulaFrame).GetClientRect();
    // Inside the frame's edge, which the panel's own painting may cover.
    auto picture = [&] {
      std::vector<platform::gfx::Color> pixels;
      for (int y = 2; y < r.bottom - 2; y += 2)
        for (int x = 2; x < r.right - 2; x += 2) pixels.push_back(d.Pixel(sim::kFormulaFrame, x, y));
      return pixels;
    };
    d.Paint();
    const auto percent = picture();
    d.Click(sim::kQuantityMode);
    const auto quantity = picture();
    EXPECT_NE(quantity, percent) << "the panel still lists percentages";
    d.Click(sim::kPercentMode);
    EXPECT_EQ(picture(), percent);
    d.Click(ui::IDCANCEL);
  });
}

// Every change repaints the formula panel: a typed thickness shows in its thickness row, and
// an arrow of a slot bar or a class bar paints the panel again (over what stood there).
TEST_F(SimulateDialogTest, FormulaPanelIsRepaintedAfterEveryChange) {
  core::WorkTable[0].CoatType = 0;
  core::HistoryTable[0].Formula.Ids[0] = 3;
  core::HistoryTable[0].Formula.Amounts[0] = 10.0;
  core::HistoryTable[0].Formula.Ids[1] = 4;
  core::HistoryTable[0].Formula.Amounts[1] = 40.0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const platform::gfx::Rect r = dlg.GetDlgItem(sim::kFormulaFrame).GetClientRect();
    auto picture = [&] {
      std::vector<platform::gfx::Color> pixels;
      for (int y = 2; y < r.bottom - 2; y += 2)
        for (int x = 2; x < r.right - 2; x += 2) pixels.push_back(d.Pixel(sim::kFormulaFrame, x, y));
      return pixels;
    };
    constexpr platform::gfx::Color kMark = platform::gfx::RGB(255, 0, 0);
    auto mark = [&] {
      ui::ClientDC dc(dlg.GetDlgItem(sim::kFormulaFrame));
      dc.FillSolidRect(r, kMark);
    };
    d.Paint();
    const auto before = picture();
    d.Type(1070, "7.5");  // the thickness box
    d.Leave(1070);
    EXPECT_NE(picture(), before) << "the thickness row still shows the old thickness";
    for (int bar : {1000, 1031}) {  // slot bar 1, the absorption class bar
      SCOPED_TRACE(bar);
      mark();
      ASSERT_EQ(d.Pixel(sim::kFormulaFrame, 3, 3), kMark);
      d.Scroll(bar, ui::SB_LINERIGHT);
      EXPECT_NE(d.Pixel(sim::kFormulaFrame, 3, 3), kMark) << "the panel was not painted again";
    }
    mark();
    d.Type(1001, "12");
    d.Leave(1001);
    EXPECT_NE(d.Pixel(sim::kFormulaFrame, 3, 3), kMark);
    d.Click(ui::IDCANCEL);
  });
}

// The candy separator between the coats runs across the colour strip of the row above it.
TEST_F(SimulateDialogTest, CandySeparatorLiesOverTheColourStrips) {
  core::WorkTable[0].CoatType = 6;
  core::HistoryTable[0].Formula.Ids[13] = 2;  // the lower coat's second flop control, row 11
  core::HistoryTable[0].Formula.Amounts[13] = 5.0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Paint();
    // The strip runs on above the separator, in the colorant's colour, whatever that is.
    EXPECT_NE(d.Pixel(sim::kFormulaFrame, 10, 265), platform::gfx::RGB(150, 150, 150));
    EXPECT_EQ(d.Pixel(sim::kFormulaFrame, 10, 264), d.Pixel(sim::kFormulaFrame, 10, 265));
    EXPECT_EQ(d.Pixel(sim::kFormulaFrame, 10, 266), platform::gfx::RGB(150, 150, 150));
    EXPECT_EQ(d.Pixel(sim::kFormulaFrame, 100, 266), platform::gfx::RGB(150, 150, 150));
    d.Click(ui::IDCANCEL);
  });
}

// A typed amount follows the rule of typed numbers: a decimal comma reads as a point; a text
// that is no number, a negative amount and one the 64-character work buffer cannot show are
// refused with a message and the box shows the amount again. The boxes with limits of their
// own (a class percentage, the thickness) hold a typed number in them without a word.
TEST_F(SimulateDialogTest, TypedAmountsTakeADecimalCommaAndRefuseWhatNoAmountIs) {
  core::WorkTable[0].CoatType = 0;
  core::HistoryTable[0].Formula.Ids[0] = 3;
  core::HistoryTable[0].Formula.Amounts[0] = 10.0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
  const core::ManualSimulationState& s = core::SimulationState;
  struct Case {
    int box;
    const char* typed;
    const char* shown;    // nullptr: refused, the text before stays
    const char* message;  // the refusal's
    const double* value;
    double stored;
  };
  const char* const kNoNumber = "Enter a number.";
  const double* const slot = &s.SlotPercent[0];
  const double* const absorption = &s.ClassPercent[0][0];
  const Case cases[] = {
      {1001, "abc", nullptr, kNoNumber, slot, 10.0},
      {1001, "12abc", nullptr, kNoNumber, slot, 10.0},
      {1001, "1.2.3", nullptr, kNoNumber, slot, 10.0},
      {1001, "-2", nullptr, "Enter a number of at least 0.", slot, 10.0},
      {1001, "1e308", nullptr, kNoNumber, slot, 10.0},
      {1001, "11,5", " 11.500", "", slot, 11.5},
      {1001, "0", "  0.000", "", slot, 0.0},
      {1030, "-2", "  0.000", "", absorption, 0.0},  // held at 0
  };
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const std::string before = d.Text(c.box);
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts, c.box, c.typed);
      EXPECT_EQ(e.shown, c.shown ? c.shown : before);
      EXPECT_DOUBLE_EQ(*c.value, c.stored);
      EXPECT_EQ(e.said, testkit::Saying(c.message));
    }
    d.Type(1070, "-2");  // the thickness box holds its 0 to 100
    d.Leave(1070);
    EXPECT_FLOAT_EQ(s.CoatThickness[0], 0.0f);
    EXPECT_TRUE(prompts.Texts().empty());
    d.Click(ui::IDCANCEL);
  });
}

// A coat type the boxes have no layout for (a database code) leaves every box and the formula
// panel as they stand, through a typed entry and a mode switch alike.
TEST_F(SimulateDialogTest, BoxesOfACoatTypeWithoutLayoutAreLeftAlone) {
  core::WorkTable[0].CoatType = 200;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(1001, "12.5");
    d.Type(1030, "abc");
    d.Leave(1001);
    EXPECT_EQ(d.Text(1001), "12.5");
    EXPECT_EQ(d.Text(1030), "abc");
    // The formula panel's last picture stands as well.
    constexpr platform::gfx::Color kMark = platform::gfx::RGB(255, 0, 0);
    {
      ui::ClientDC dc(dlg.GetDlgItem(sim::kFormulaFrame));
      dc.FillSolidRect(dlg.GetDlgItem(sim::kFormulaFrame).GetClientRect(), kMark);
    }
    d.Click(sim::kQuantityMode);  // its refresh paints the formula panel
    EXPECT_EQ(d.Text(1001), "12.5");
    EXPECT_EQ(d.Text(1030), "abc");
    EXPECT_EQ(d.Pixel(sim::kFormulaFrame, 3, 3), kMark);
    d.Click(ui::IDCANCEL);
  });
}

// The graph frame's colour and texture views and the difference column beside them.
TEST_F(SimulateDialogTest, DifferenceViewsAndColumn) {
  const core::SettingsRecord settings = core::SettingsBlock;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  core::SettingsBlock.RgbWorkingSpaceSetting = 14;
  const float aspecular[5] = {15, 25, 45, 75, 110};
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - aspecular[g];
  }
  core::WorkTable[0].CoatType = 0;
  core::WorkTable[0].Illuminant = 99;
  core::WorkTable[0].Observer = 99;
  core::HistoryTable[0].Formula.Ids[0] = 3;
  core::HistoryTable[0].Formula.Amounts[0] = 10.0;
  core::HistoryTable[0].TrialSpectra[0][0] = 0.0;
  for (int i = 0; i < 10; ++i) core::WorkTable[0].TextureValues[i] = 5.0f + i;
  const int toggles[10] = {1, 1, 0, 1, 1};
  std::copy(toggles, toggles + 10, core::AngleToggles);
  testkit::Prompts prompts;
  CZQSimulate dlg;
  Fake(dlg);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(sim::kColour);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("simulation_colour_difference.png"));
    // The a*-b* field fills the rows of the colour view; the texture view's planes stay black.
    const platform::gfx::Color field = d.Pixel(sim::kGraphFrame, 60, 60);
    EXPECT_NE(field, platform::gfx::RGB(0, 0, 0));
    // A graph kind with no painter draws nothing: the colour view stays as it was.
    dlg.core().state().GraphMode = 3;
    d.Click(sim::kOnWhite);
    d.Paint();
    EXPECT_EQ(d.Pixel(sim::kGraphFrame, 60, 60), field);
    d.Click(sim::kTexture);
    d.Paint();
    EXPECT_EQ(d.Pixel(sim::kGraphFrame, 60, 60), platform::gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("simulation_texture_difference.png"));
    d.Click(ui::IDCANCEL);
  });
  core::SettingsBlock = settings;
  std::fill(core::AngleToggles, core::AngleToggles + 10, 0);
}

// Shader writes the measuring range's bands of the target and of the shown prediction; where the
// calculation range is the longer one, its bands past the instrument's stay 0.
TEST_F(SimulateDialogTest, ShaderHandsTheInstrumentsBands) {
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\Information"));
  const auto kept = core::MeasureConditions;
  core::MeasureConditions.InstrumentBandCount = 16;
  core::MeasureConditions.MeasuredGeometryCount = 5;
  core::ManualSimulationState s{};
  s.BackgroundMode = 1;
  s.PredictedOnWhite = Curve(0.8);
  testkit::Prompts prompts;  // no viewer is installed here
  LaunchSimulationShader(s);
  core::MeasureConditions = kept;
  const auto band_line = [](const char* file, const std::string& band) {
    std::ifstream in(platform::fs::HostPath(std::string("C:\\Corvane\\Information\\") + file));
    for (std::string line; std::getline(in, line);)
      if (line.rfind(band, 0) == 0) return line;
    return std::string();
  };
  for (const char* file : {"Rlzd_A.csv", "Rlzd_B.csv"}) {
    const std::string in_range = band_line(file, "550nm"), past = band_line(file, "560nm");
    ASSERT_FALSE(in_range.empty()) << file;
    ASSERT_FALSE(past.empty()) << file;
    EXPECT_EQ(in_range.find(",  0.000"), std::string::npos) << file << ": " << in_range;
    EXPECT_NE(past.find(",  0.000"), std::string::npos) << file << ": " << past;
    EXPECT_EQ(past.find_first_not_of(" ,.0\r", 5), std::string::npos) << file << ": " << past;
  }
}

}  // namespace
}  // namespace gui::simulation
