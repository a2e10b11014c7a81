/*
 * Runs the gamut dialog in scripted modal sessions and checks what its buttons, bars and wheel
 * leave in the shared core state. The fixture fills work record 0 and the colorant tables with
 * synthetic spectra; a lambda passed to RunModal then clicks controls and reads the globals while
 * the dialog is open. Pigment buttons take their picks from queued picker answers, and Calculation
 * turns the selection into the gamut tables. Because the state is global, teardown resets it, and
 * the answers must be queued before the pigment buttons are clicked.
 */
#include "gui/images/gamut_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/data/state/gamut_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/images/tests/image_test_state.h"
#include "gui/pickers/master_pickers.h"
#include "platform/testkit/driver.h"

namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace synthetic = engine::testing;
using core::GamutViewState;
using gui::images::CZQGamut;
using gui::images::GamutAmountsOf;
using gui::images::GamutCoatingOf;
using gui::images::GamutGeometryOffset;
using gui::images::GamutTables;

// Calculation carries the IDOK id, so Enter reaches it as well as a click. It must leave the
// dialog open, which is why the tests end their sessions with IDCANCEL.
constexpr int kCalculation = ui::IDOK;

class GamutDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::images::testing::UseSyntheticColorants();
    // Record 0 is the one the tests edit and TearDown clears, so the current work has to point at
    // it.
    core::CurrentWork = 0;
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = 4;
    // The sine keeps the target between 0.05 and 0.45, hence positive, and adding g shifts the
    // curve so that the geometries differ.
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) w.TargetSpectra[g][b] = 0.25 + 0.2 * std::sin(b / 5.0 + g);
    // The legend's names and reference panels.
    const struct {
      int category, id;
      const char* name;
      double centre;
    } legend[4] = {{core::kAbsorption, synthetic::kBlue, "Blue", 450},
                   {core::kAbsorption, synthetic::kYellow, "Yellow", 600},
                   {core::kAbsorption, synthetic::kRed, "Red", 680},
                   {core::kMetallic, synthetic::kAluminium, "Aluminium", 0}};
    for (const auto& c : legend) {
      std::snprintf(core::ColorantName[c.category][c.id], 64, "%s", c.name);
      auto& set = c.category == core::kMetallic ? core::EmLevelSpectraW[c.id][0] : core::ClLevelSpectraW[c.id][0];
      // A centre of 0 is a marker and not a wavelength: it selects a spectrum that is flat over
      // the bands, while the absorption pigments get a bell around their centre on a floor of
      // 0.05.
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b)
          set[g][b] = c.centre == 0
                          ? 0.9 - 0.15 * g
                          : 0.05 + 0.8 * synthetic::Bell(synthetic::Wavelength(b), c.centre, 40) / (1 + 0.2 * g);
    }
  }
  // Tests change the coat type and the layer total of record 0, so a fresh record is assigned to
  // keep those values out of the next test.
  void TearDown() override {
    gui::images::testing::ResetTestState();
    core::WorkTable[0] = core::WorkRecord{};
  }

  // The three absorption pigments and a metallic, as the picker would store them; the newest
  // answer serves first.
  static void ChooseDemoPigments(testkit::ModalAnswers& answers) {
    const int picks[4] = {synthetic::kBlue, synthetic::kYellow, synthetic::kRed, synthetic::kAluminium};
    // Queued backwards, aluminium first and blue last, so that the clicks receive blue, yellow,
    // red and aluminium in that order. The number is captured by value because the answer runs
    // after this loop has ended.
    for (int k = 3; k >= 0; --k)
      answers.AnswerNext(gui::pickers::kMasterDialogId, [n = picks[k]] {
        core::MasterPickerArgs.PickedNumber = n;
        return ui::IDOK;
      });
  }

  static ui::Point PlotCentre(testkit::Driver& d) {
    // The control's rectangle comes in screen coordinates, while the driver's mouse calls take
    // points in the dialog's client area. Reading it from the live control keeps the tests
    // independent of the layout.
    ui::Rect r = d.Control(gui::images::kGamutPlot).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(GamutDialogTest, OpeningResetsTheStateAndLightsTheWorksCoating) {
  // Leftovers are planted in the selection and in the point table, so the checks for -1 and 0
  // below can pass only if opening the dialog clears them.
  core::GamutSelection picked;
  picked.metallic = 3;
  core::SetGamutPigments(picked);
  GamutTables().point[0][1][1][0][0] = 42;
  core::WorkTable[0].CoatType = 4;
  CZQGamut first;
  testkit::RunModal(first, [](testkit::Driver& d) {
    EXPECT_EQ(core::GamutViewState.coating, 2);
    EXPECT_EQ(core::GamutPigments().metallic, -1);
    EXPECT_EQ(GamutTables().point[0][1][1][0][0], 0);
    // With light coming in at -45 the mirror direction is +45, and a detector at 30 stands 15
    // degrees away from it.
    EXPECT_EQ(d.Text(2192), "Angle: 15");  // incidence -45, detection 30 on the fixture instrument
    EXPECT_EQ(d.Text(2196), "Angle:110");
    EXPECT_EQ(core::View3DState.offsetZ, -750);
    EXPECT_EQ(core::View3DState.turnAngle, -45);
    // Moves the coating from 2 to 1. The second dialog must then find 1, which shows that the
    // user's last choice is kept and not the value derived from coat type 4.
    d.Click(2198);  // Solid
    d.Click(ui::IDCANCEL);
  });
  core::WorkTable[0].CoatType = 108;
  CZQGamut second;
  testkit::RunModal(second, [](testkit::Driver& d) {
    EXPECT_EQ(core::GamutViewState.coating, 1);  // an unknown coat type keeps the last coating
    d.Click(ui::IDCANCEL);
  });
}

// The four coating marks by coat type (-1 keeps the last), and the first geometry the legend
// reads past a leading -15 degree one.
TEST(GamutMarksTest, CoatingByCoatTypeAndFirstGeometryByModel) {
  const int coatings[][2] = {{0, 0}, {1, 0},  {2, 0},   {3, 1},    {4, 2},    {5, 2},   {6, 3},
                             {7, 3}, {8, -1}, {-1, -1}, {108, -1}, {109, -1}, {201, -1}};
  for (const auto& [coat_type, coating] : coatings) EXPECT_EQ(GamutCoatingOf(coat_type), coating) << coat_type;
  // The range runs past the low end to include -1. The conditional binds more loosely than the ||,
  // so models 12, 15, 16 and 17 expect 1 and the rest expect 0.
  for (int model = -1; model <= 46; ++model)
    EXPECT_EQ(GamutGeometryOffset(model), model == 12 || (model >= 15 && model <= 17) ? 1 : 0) << model;
}

TEST_F(GamutDialogTest, TheTotalIsTheWorksTotalColorMaterialOrElseTheStandardMetallics) {
  core::GamutSelection s;
  s.absorption[0] = synthetic::kBlue;
  s.absorption[1] = synthetic::kYellow;
  s.absorption[2] = synthetic::kRed;
  s.metallic = synthetic::kAluminium;
  // Read before the test writes a total to the work record, so it holds the fallback amount that a
  // total of 0 must bring back at the end.
  const double standard = GamutAmountsOf(s).total;
  database::WorkLayerTotal1(core::WorkTable[0]) = 42.5;
  EXPECT_EQ(GamutAmountsOf(s).total, 42.5);
  database::WorkLayerTotal1(core::WorkTable[0]) = 0;
  EXPECT_EQ(GamutAmountsOf(s).total, standard);
}

TEST_F(GamutDialogTest, CalculationRefusesAnIncompleteSelectionAndKeepsTheGamut) {
  testkit::Prompts prompts;
  testkit::ModalAnswers answers;
  ChooseDemoPigments(answers);
  CZQGamut dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    // The ids are clicked in the order of the queued answers: three absorption pigments, then the
    // metallic.
    for (int id : {2285, 2286, 2287, 2288}) d.Click(id);
    EXPECT_EQ(core::GamutPigments().absorption[0], synthetic::kBlue);
    EXPECT_EQ(core::GamutPigments().metallic, synthetic::kAluminium);
    // The picks stand in the Re-Input record's first places of their classes.
    EXPECT_EQ(core::ReinputExchange.ids[0], synthetic::kBlue);
    EXPECT_EQ(core::ReinputExchange.ids[core::kMetallicSlot0], synthetic::kAluminium);
    d.Click(kCalculation);
    // One point of the finished gamut serves as a fingerprint: the refused calculations and Clear
    // below must leave exactly this value.
    const double l = GamutTables().point[3][10][5][2][0];
    EXPECT_GT(l, 5);
    EXPECT_LT(l, 100);
    // The lightness is cut to a whole number to index the crossing table, so 62.7 would look at
    // level 62. A crossing under either first index, 0 or 3, is enough.
    EXPECT_GT(GamutTables().crossing_count[0][static_cast<int>(l)][2] +
                  GamutTables().crossing_count[3][static_cast<int>(l)][2],
              0);
    core::GamutSelection sel = core::GamutPigments();
    sel.absorption[2] = -1;  // two absorption pigments
    core::SetGamutPigments(sel);
    d.Click(kCalculation);
    sel.absorption[2] = synthetic::kRed;
    sel.pearl = synthetic::kPearlId;  // a metallic and a pearl
    core::SetGamutPigments(sel);
    // Enter replaces the click here, so the keyboard route is shown to refuse a bad selection too.
    d.Enter();
    EXPECT_EQ(GamutTables().point[3][10][5][2][0], l);
    d.Click(1147);  // Clear: the selection goes, the gamut stays
    EXPECT_EQ(core::GamutPigments().absorption[0], -1);
    EXPECT_EQ(GamutTables().point[3][10][5][2][0], l);
    d.Click(ui::IDCANCEL);
  });
  // One message for each of the two refused selections; the complete one before them must add
  // none.
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Check Selection.", "Check Selection."}));
}

TEST_F(GamutDialogTest, WheelTogglesAndCursor) {
  CZQGamut dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    auto* popup = dialog.View().Popup();
    // ASSERT leaves the lambda on failure, so the lines below cannot use a null popup.
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Positions().p, 200);
    d.Wheel(PlotCentre(d), 120);
    EXPECT_EQ(popup->Positions().p, 210);
    // One notch scales by (410/400)^0.3, about 1.0074. The viewer distance is written with two
    // decimals, hence its wider tolerance of 0.01.
    EXPECT_NEAR(core::View3DState.scaleX, std::pow(410.0 / 400.0, 0.3), 1e-12);
    EXPECT_NEAR(core::View3DState.viewerDistance, 6528.17, 0.01);
    d.Wheel({2, 2}, 120);  // off the plot
    EXPECT_EQ(popup->Positions().p, 210);

    d.Click(1148);  // Gamut off, then on again
    EXPECT_EQ(core::GamutViewState.displayFlags[1], 0);
    d.Click(1148);
    EXPECT_EQ(core::GamutViewState.displayFlags[1], 1);
    d.Click(2382);
    EXPECT_EQ(core::GamutViewState.faceShown[0], 0);
    d.Click(2193);  // Angle 2
    EXPECT_EQ(core::GamutViewState.angleShown[1], 0);

    // The bar and the cursor use different scales: thumb position 150 must arrive as lightness 50.
    d.Scroll(gui::images::kGamutLightnessBar, ui::SB_THUMBPOSITION, 150);
    EXPECT_EQ(core::GamutViewState.lightnessCursor, 50);
    // Five geometries: the angle window stays at the first.
    d.Scroll(gui::images::kGamutAngleBar, ui::SB_BOTTOM);
    EXPECT_EQ(core::GamutViewState.firstAngle, 0);
    // Starts close to the end of the travel and pages on from there. The expected 315 is the
    // opening angle of -45 plus one full turn of 360.
    d.Scroll(gui::images::kBarTurn, ui::SB_THUMBPOSITION, 718);
    d.Scroll(gui::images::kBarTurn, ui::SB_PAGERIGHT);
    EXPECT_EQ(core::View3DState.turnAngle, 315);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GamutDialogTest, Screenshot) {
  testkit::ModalAnswers answers;
  ChooseDemoPigments(answers);
  CZQGamut dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    for (int id : {2285, 2286, 2287, 2288}) d.Click(id);
    d.Click(kCalculation);
    d.Scroll(gui::images::kGamutLightnessBar, ui::SB_THUMBPOSITION, 150);
    d.Click(1151);  // hiding indicator
    // Painting comes after the last state change, so that the pixel read and the saved picture
    // show the calculated gamut.
    d.Paint();
    // The legend's first strip shows the blue pigment's colour.
    const gfx::Color strip = d.Pixel(gui::images::kGamutLegend, 10, 14);
    EXPECT_GT(gfx::GetBValue(strip), gfx::GetRValue(strip));
    EXPECT_TRUE(d.Screenshot("gamut_simulation.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
