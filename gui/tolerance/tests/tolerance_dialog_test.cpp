// CTolerance headless: its cells, lamps and view controls, on a five-angle blue metallic.

#include "gui/tolerance/tolerance_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/state/graph_view_state.h"
#include "core/data/tolerance_editor_state.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "gui/graphs/tests/picture_digest.h"
#include "gui/tolerance/tolerance_cells.h"
#include "platform/testkit/driver.h"

namespace gui::tolerance {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

class ToleranceDialogTest : public gui::testing::FiveAngleTest {
 protected:
  void SetUp() override {
    FiveAngleTest::SetUp();
    core::ResetGraphViewStateForTests();
    target_ = BlueMetallic();
    for (int g = 0; g < 5; ++g) {
      record_.DeltaEab[g] = 1.0f + 0.2f * g;
      record_.DeltaECmc[g] = 1.2f;
      record_.DeltaL[g] = 0.8f;
      record_.DeltaAbRadius[g] = 0.6f;
    }
    record_.DeltaEFormula = 2;
  }
  void TearDown() override { core::ResetGraphViewStateForTests(); }

  int Run(const std::function<void(testkit::Driver&, CTolerance&)>& script) {
    CTolerance dlg(record_, {&target_, 99, 99});
    return testkit::RunModal(dlg, [&](testkit::Driver& d) { script(d, dlg); });
  }

  core::ToleranceRecord record_{};
  core::AngleSpectra target_{};
};

TEST_F(ToleranceDialogTest, CellsShowTheRecordAndCommitOnlyIntoTheCopyUntilOk) {
  const core::ToleranceRecord before = record_;
  const int result = Run([&](testkit::Driver& d, CTolerance& dlg) {
    EXPECT_EQ(d.Text(ToleranceCellId(kRowDeltaEab, 2)), "  1.40");
    EXPECT_EQ(d.Text(1385 + 16 * 4), "  1.80") << "slot 4 is the 110 degree column";
    EXPECT_EQ(d.Text(1466), "  0.00");
    d.Type(1466, "0.29");  // "Sl" of 15 degrees
    d.Focus(1385);
    EXPECT_EQ(dlg.Draft().LightnessFactor[0], 29);
    EXPECT_EQ(d.Text(1466), "  0.29");
    d.Type(1385, "1.5");
    d.Focus(1386);  // leaving a cell rewrites it in the display format
    EXPECT_EQ(d.Text(1385), "  1.50");
    d.Type(1491, "3");  // "Dupont Flop"
    d.Focus(1492);
    EXPECT_EQ(dlg.Draft().EditorValues[0], 3.0f);
    EXPECT_EQ(record_.DeltaEab[0], before.DeltaEab[0]) << "the caller's record waits for OK";
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(std::memcmp(&record_, &before, sizeof before), 0);
}

TEST_F(ToleranceDialogTest, EnterStoresTheValueBeingTyped) {
  const int result = Run([&](testkit::Driver& d, CTolerance&) {
    d.Type(ToleranceCellId(kRowDeltaE2000, 3), "2.345");
    d.Enter();
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(record_.DeltaE00[3], 2.35f);
  EXPECT_EQ(record_.DeltaEab[1], 1.2f);
}

// A typed tolerance follows the rule of typed numbers: a decimal comma reads as a point; a
// text that is no number is refused with the message, the cell and the copy as they were.
// A tolerance cell takes a typed number by the rule of typed numbers: a decimal comma reads as
// a point; no number, a negative limit, a number past the float (or past a factor's int16 of
// hundredths) is refused with the message and the cell keeps its value. An offset may be
// negative.
TEST_F(ToleranceDialogTest, TypedCellsTakeADecimalCommaAndRefuseWhatTheCellCannotKeep) {
  struct Case {
    int row;
    const char* typed;
    const char* shown;    // nullptr: refused
    const char* message;  // the refusal's
    double stored;
  };
  const char* const kNoNumber = "Enter a number.";
  const Case cases[] = {
      {kRowDeltaE2000, "2,345", "  2.35", "", 2.35},
      {kRowDeltaE2000, "two", nullptr, kNoNumber, 2.35},
      {kRowDeltaE2000, "2.3e", nullptr, kNoNumber, 2.35},
      {kRowDeltaE2000, "-1,5", nullptr, "Enter a number of at least 0.", 2.35},
      {kRowDeltaE2000, "1e308", nullptr, kNoNumber, 2.35},
      {kRowDeltaE2000, "3.4e39", nullptr, kNoNumber, 2.35},
      {kRowDeltaE2000, "0", "  0.00", "", 0.0},
      {kRowOffsetL, "-1,5", " -1.50", "", -1.5},
      {kRowOffsetL, "-1e308", nullptr, kNoNumber, -1.5},
      {kRowLightnessFactor, "327,67", "327.67", "", 327.67},
      {kRowLightnessFactor, "400", nullptr, kNoNumber, 327.67},
      {kRowLightnessFactor, "-1,25", " -1.25", "", -1.25},
  };
  testkit::Prompts prompts;
  Run([&](testkit::Driver& d, CTolerance& dlg) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const int cell = ToleranceCellId(c.row, 3);
      const std::string before = d.Text(cell);
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts, cell, c.typed);
      EXPECT_EQ(e.shown, c.shown ? c.shown : before);
      const core::ToleranceRecord& r = dlg.Draft();
      const double stored = c.row == kRowDeltaE2000 ? r.DeltaE00[3]
                            : c.row == kRowOffsetL  ? r.OffsetL[3]
                                                    : r.LightnessFactor[3] / 100.0;
      EXPECT_NEAR(stored, c.stored, 1e-6);
      EXPECT_EQ(e.said, testkit::Saying(c.message));
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ToleranceDialogTest, LampsShowTheDisplayedTypeWithoutChangingTheRecord) {
  Run([&](testkit::Driver& d, CTolerance&) {
    auto lit = [&](int t) { return d.Pixel(1493 + t, 4, 4) == gfx::RGB(255, 255, 0); };
    EXPECT_TRUE(lit(2));
    EXPECT_FALSE(lit(0));
    d.Click(1597);  // "DE*ab"
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(2));
    EXPECT_EQ(core::DisplayedDeltaEType, 0);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(record_.DeltaEFormula, 2);
  record_.DeltaEFormula = 5;  // no lamp of its own
  Run([&](testkit::Driver& d, CTolerance&) {
    for (int t = 0; t < 5; ++t) EXPECT_NE(d.Pixel(1493 + t, 4, 4), gfx::RGB(255, 255, 0)) << t;
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ToleranceDialogTest, ViewButtonsBarsAndTheWheelSetTheSharedView) {
  Run([&](testkit::Driver& d, CTolerance& dlg) {
    auto& v = core::View3DState;
    EXPECT_EQ(v.turnAngle, -45);
    EXPECT_EQ(v.tiltAngle, 15);
    d.Click(1053);  // "AB"
    EXPECT_EQ(v.tiltAngle, 90);
    EXPECT_EQ(dlg.GetDlgItem<ui::ScrollBar>(1050).GetScrollPos(), 495);
    d.Scroll(1050, ui::SB_THUMBTRACK, 405);
    EXPECT_EQ(v.turnAngle, 0);
    d.Scroll(1051, ui::SB_THUMBTRACK, 345);
    EXPECT_EQ(v.tiltAngle, 0);
    d.Click(1052);  // "TRI"
    // A wheel notch over a chart from the pop-up's perspective 200.
    d.Wheel({100, 100}, 120);
    EXPECT_NEAR(v.scaleX, 1.0074, 5e-5);
    EXPECT_NEAR(v.viewerDistance, 6528, 1);
    const double distance = v.viewerDistance;
    d.Wheel({100, 300}, 120);  // below the charts: nothing
    EXPECT_EQ(v.viewerDistance, distance);
    // A long magnification drag stops at the bar's end instead of passing the eye.
    d.Drag({100, 20}, {100, 5000}, 3, true);
    EXPECT_LE(v.scaleX, 4.0);
    d.Click(ui::IDCANCEL);
  });
}

// A right release while only the turn drag runs leaves it running; its own release ends it.
TEST_F(ToleranceDialogTest, AReleaseWithoutItsOwnDragLeavesTheOtherRunning) {
  Run([&](testkit::Driver& d, CTolerance& dlg) {
    auto turn_bar = [&] { return dlg.GetDlgItem<ui::ScrollBar>(1050).GetScrollPos(); };
    d.Mouse(ui::WM_LBUTTONDOWN, {60, 60});
    d.Mouse(ui::WM_RBUTTONUP, {60, 60});
    const int before = turn_bar();
    d.Mouse(ui::WM_MOUSEMOVE, {120, 60});
    EXPECT_NE(turn_bar(), before);
    d.Mouse(ui::WM_LBUTTONUP, {120, 60});
    const int after = turn_bar();
    d.Mouse(ui::WM_MOUSEMOVE, {180, 60});
    EXPECT_EQ(turn_bar(), after);
    d.Click(ui::IDCANCEL);
  });
}

// The pictures a drag, the wheel, the tilt bar (its end of scrolling too) and a view button
// leave, as they have always been.
TEST_F(ToleranceDialogTest, ViewChangesDrawTheirKnownPictures) {
  Run([&](testkit::Driver& d, CTolerance& dlg) {
    d.Drag({60, 60}, {120, 90}, 3);
    EXPECT_EQ(gui::testing::PictureDigest(d, 1380), 17887519205408361588ull);
    d.Wheel({100, 100}, -120);
    EXPECT_EQ(gui::testing::PictureDigest(d, 1380), 9627022131142058106ull);
    d.Scroll(1051, ui::SB_PAGEDOWN);
    d.Scroll(1051, ui::SB_ENDSCROLL);
    EXPECT_EQ(core::View3DState.tiltAngle, dlg.GetDlgItem<ui::ScrollBar>(1051).GetScrollPos() - 345);
    EXPECT_EQ(gui::testing::PictureDigest(d, 1380), 2679543116190104120ull);
    d.Click(1054);  // "LA"
    EXPECT_EQ(gui::testing::PictureDigest(d, 1380), 18085200502858782864ull);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ToleranceDialogTest, Screenshot) {
  record_.DeltaC[2] = 0.7f, record_.DeltaH[2] = 0.5f;
  record_.DeltaA[2] = 0.5f, record_.DeltaB[2] = 0.5f;
  record_.DeltaE00[2] = 1.0f;
  Run([&](testkit::Driver& d, CTolerance&) {
    d.Paint();
    // Five charts with the red sphere, the yellow CMC ellipsoid and the cylinder around the
    // target; below them the cells, the colour table with its strip, the factors and the view.
    EXPECT_TRUE(d.Screenshot("tolerance_editor.png"));
    EXPECT_EQ(d.Pixel(1380, 1, 1), gfx::RGB(0, 0, 0));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::tolerance
