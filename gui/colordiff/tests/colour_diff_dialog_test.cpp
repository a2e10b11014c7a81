// CColorDiff headless on the five-angle work: opening, mode changes and marks, the scale
// buttons, the view presets, drags and the wheel, the "Angle" bar and the difference graphs.

#include "gui/colordiff/colour_diff_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/data/state/explanation_state.h"
#include "core/data/state/report_type.h"
#include "core/data/texture_values.h"
#include "gui/colordiff/common/delta_lab_graph.h"
#include "gui/colordiff/common/reflectance_contour.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/tests/colour_diff_fixture.h"
#include "gui/common/explanation.h"
#include "gui/graphs/tests/picture_digest.h"
#include "gui/graphs/view3d_state.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::colordiff {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

// Viewer tests drive a live dialog and look at the shared core state it leaves behind. Helpers in
// this class hide the two steps that are easy to get wrong: closing the modal loop, and turning a
// place in the picture into the dialog's own coordinates.
class ColourDiffDialogTest : public testing::ColourDiffTest {
 protected:
  // Builds a new viewer per call, so a test that calls it in a loop sees a full opening each time
  // while the core globals carry over from the run before. The script runs inside the modal loop
  // and has to leave the dialog open, because the click on "Return" comes after it and ends the
  // loop.
  void Run(const std::function<void(testkit::Driver&, CColorDiff&)>& script) {
    CColorDiff viewer;
    testkit::RunModal(viewer, [&](testkit::Driver& d) {
      script(d, viewer);
      d.Click(ui::IDOK);  // "Return"
    });
  }
  // A point inside the picture, in client pixels.
  static ui::Point InPicture(testkit::Driver& d, int dx, int dy) {
    // The control reports its rectangle in screen coordinates, while the driver's mouse calls take
    // the dialog's client coordinates, hence the conversion through the dialog window. Nothing
    // clamps dx and dy, so the caller keeps them inside the picture.
    ui::Rect r = d.Control(kPicture).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    return {r.left + dx, r.top + dy};
  }
};

// The stale values set first differ from those expected after opening (mode 12 against 0, first
// geometry 3 against 0), so the checks can pass only if opening writes them itself.
TEST_F(ColourDiffDialogTest, OpeningSetsTheViewerStateAndTheReport) {
  core::ColorDiffScaleIndex = 7;  // kept from an earlier opening
  core::ColourDiffDisplayMode = 12;
  core::FirstShownGeometry = 3;
  Run([&](testkit::Driver& d, CColorDiff&) {
    EXPECT_EQ(core::ReportType, 1);
    EXPECT_EQ(core::ColourDiffDisplayMode, 0);
    EXPECT_EQ(core::FirstShownGeometry, 0);
    EXPECT_EQ(core::ColorDiffAutoScale, 1);
    EXPECT_EQ(core::SampleImageWidth, 512);
    EXPECT_EQ(core::SampleImageHeight, 384);
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(core::ColorDiffToggles[slot], 1) << slot;
    EXPECT_EQ(core::ColorDiffToggles[0], 0);
    EXPECT_TRUE(core::ColorDiffData().Compared);
    EXPECT_EQ(core::ColorDiffData().TargetImagePresent, 0);  // the work has no images
    // The TRI view of mode 0.
    EXPECT_EQ(core::View3DState.viewerDistance, 6000);
    EXPECT_EQ(core::View3DState.turnAngle, -45);
    EXPECT_EQ(core::View3DState.tiltAngle, 15);
    d.Paint();
    // Three mark colours are told apart here: yellow for the chosen mode (1478 belongs to mode 0),
    // black for a mode not chosen (1481 belongs to mode 1) and blue-green for a display toggle
    // that is on. The marks are read after a paint, at a pixel just inside the control.
    EXPECT_EQ(d.Pixel(1478, 3, 3), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(1481, 3, 3), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(1043, 3, 3), gfx::RGB(100, 200, 200));
  });
  EXPECT_NE(core::ColorDiffScaleIndex, 7);  // the automatic scale chose its own step
}

TEST_F(ColourDiffDialogTest, RunningTheViewerLeavesTheFormulaReport) {
  // The answer must be registered before the viewer is started: RunColourDifferenceViewer blocks
  // until its dialog ends, so nothing after that call could close it.
  testkit::OnNextModal([](testkit::Driver& d) {
    EXPECT_EQ(core::ReportType, 1);
    d.dialog().EndDialog(ui::IDOK);
  });
  RunColourDifferenceViewer();
  EXPECT_EQ(core::ReportType, core::kFormulaReport);
}

// A main window's button opens the viewer only once the measurement conditions are started,
// between the window's own steps, and leaves the formula report as the print layout.
TEST_F(ColourDiffDialogTest, AMainWindowOpensTheViewerOnlyOnceTheConditionsAreStarted) {
  // Exactly 1 counts as started. The values 2 and -1 are there to catch a condition that merely
  // tests for non-zero.
  for (const int started : {0, 1, 2, -1}) {
    core::MeasureConditions.Started = started;
    // A value that differs both from the viewer's 1 and from the formula report, so a run that
    // opens nothing can be shown to have left the print layout alone.
    core::ReportType = 5;
    std::string steps;
    testkit::ModalAnswers answers;
    // Takes the place of the dialog and sets the report type to 1 as a real opening does. The
    // return to the formula report must then come from OpenFromMainWindow and not from the answer.
    answers.Answer(kColourDiffDialogId, [&] {
      steps += "viewer ";
      core::ReportType = 1;
      return ui::IDOK;
    });
    const bool opened = OpenFromMainWindow([&] { steps += "before "; },
                                           [&] {
                                             steps += "after";
                                             // Checked inside the callback to fix the order: the
                                             // print layout is already back when the window's
                                             // closing step runs, not merely by the time the
                                             // function returns.
                                             EXPECT_EQ(core::ReportType, core::kFormulaReport);
                                           });
    const bool runs = started == 1;
    EXPECT_EQ(opened, runs) << started;
    EXPECT_EQ(steps, runs ? "before viewer after" : "") << started;
    EXPECT_EQ(core::ReportType, runs ? core::kFormulaReport : 5) << started;
  }
}

TEST_F(ColourDiffDialogTest, ImageBarFollowsTheImageVariation) {
  // Highest bar position for each MeasureType from 0 to 8; 0 means there is nothing to scroll
  // through.
  const int kMax[9] = {0, 0, 0, 1, 1, 1, 2, 1, 2};
  for (int variation = 0; variation <= 8; ++variation) {
    core::MeasureConditions.MeasureType = variation;
    Run([&](testkit::Driver& d, CColorDiff&) {
      ui::ScrollInfo info;
      info.fMask = ui::SIF_RANGE;
      d.Get<ui::ScrollBar>(kImageBar).GetScrollInfo(&info);
      EXPECT_EQ(info.nMax, kMax[variation]) << variation;
      d.Scroll(kImageBar, ui::SB_LINERIGHT);
      // One step lands on 1 even where the bar reaches 2. Variation 5 leaves the index at 1, so
      // variation 6 would end on 2 if the index were not back at 0 before its step.
      EXPECT_EQ(core::ShownImageIndex, kMax[variation] > 0 ? 1 : 0) << variation;
    });
  }
}

TEST_F(ColourDiffDialogTest, ModeChangeResetsScaleViewAndMarks) {
  Run([&](testkit::Driver& d, CColorDiff&) {
    // A manual step is what switches the automatic scale off; without it the later check for 1
    // would pass whether or not the mode change did anything.
    d.Click(kScaleUp);
    EXPECT_EQ(core::ColorDiffAutoScale, 0);
    // Written straight into the shared view state in place of a drag, so that the mode change has
    // a turned view to undo.
    core::View3DState.turnAngle = 10;
    d.Click(1480);  // mode 1
    EXPECT_EQ(core::ColourDiffDisplayMode, 1);
    EXPECT_EQ(core::ColorDiffAutoScale, 1);
    EXPECT_EQ(core::View3DState.turnAngle, -45);
    d.Paint();
    int yellow = 0;
    // Each comparison adds 0 or 1, so the sum counts the lit marks. A total of 1 shows that the
    // old mode's mark went out when the new one came on.
    for (const ModeButton& m : kModeButtons) yellow += d.Pixel(m.mark, 3, 3) == gfx::RGB(255, 255, 0);
    EXPECT_EQ(yellow, 1);
    EXPECT_EQ(d.Pixel(1481, 3, 3), gfx::RGB(255, 255, 0));
    // A mode without a view keeps the view and only sets the scales to 1.
    core::View3DState.scaleX = 2;
    // The -45 degrees and the distance 6000 are those mode 1 set just before, and mode 19 leaves
    // them. The stretch of 2 along x is the one part of the view seen to change here, back to 1.
    d.Click(1516);  // mode 19
    EXPECT_EQ(core::View3DState.turnAngle, -45);
    EXPECT_EQ(core::View3DState.viewerDistance, 6000);
    EXPECT_EQ(core::View3DState.scaleX, 1);
    // Button 1061 switches toggle slot 4, whose mark is 1060. Mark 1062 belongs to another toggle
    // and is checked to show that its neighbour stays lit.
    d.Click(1061);  // "Line" off
    d.Paint();
    EXPECT_EQ(core::ColorDiffToggles[4], 0);
    EXPECT_EQ(d.Pixel(1060, 3, 3), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(1062, 3, 3), gfx::RGB(100, 200, 200));
  });
}

// The last usable step depends on the mode: 11 for mode 0, 15 for mode 2 and 22 for modes 3 and
// 14. A limit shared by all modes would fail at least one of the cases.
TEST_F(ColourDiffDialogTest, ScaleButtonsStopAtTheModesLastStep) {
  struct Case {
    int button, mode, last;
  } cases[] = {{1479, 0, 11}, {1482, 2, 15}, {1506, 14, 22}, {1484, 3, 22}};
  Run([&](testkit::Driver& d, CColorDiff&) {
    for (const Case& c : cases) {
      d.Click(c.button);
      ASSERT_EQ(core::ColourDiffDisplayMode, c.mode);
      // Starting one below the end makes the first click reach the last step and the next two run
      // into the limit. For mode 0 that is 10, then 11, 11, 11. The same is done downwards from 1
      // to 0.
      core::ColorDiffScaleIndex = c.last - 1;
      for (int i = 0; i < 3; ++i) d.Click(kScaleUp);
      EXPECT_EQ(core::ColorDiffScaleIndex, c.last) << c.mode;
      core::ColorDiffScaleIndex = 1;
      for (int i = 0; i < 3; ++i) d.Click(kScaleDown);
      EXPECT_EQ(core::ColorDiffScaleIndex, 0) << c.mode;
      d.Click(kScaleAuto);
      EXPECT_EQ(core::ColorDiffAutoScale, 1);
    }
    // Modes without a scale ignore the buttons.
    for (const int button : {1486, 1516}) {
      d.Click(button);
      // The index is set after the mode click, and the automatic flag is still 1 from that choice.
      // Both must survive the two clicks, which shows that these modes touch neither the index nor
      // the flag.
      core::ColorDiffScaleIndex = 4;
      d.Click(kScaleUp);
      d.Click(kScaleDown);
      EXPECT_EQ(core::ColorDiffScaleIndex, 4);
      EXPECT_EQ(core::ColorDiffAutoScale, 1);
    }
  });
}

// One preset button gives different views depending on the class of the mode: "AB" turns to 90
// degrees at distance 6000 in mode 0, but to 270 degrees at 1500 with a shifted z in mode 16. The
// mode is therefore clicked before the view button in each case.
TEST_F(ColourDiffDialogTest, PresetsOfTheModeClasses) {
  struct Case {
    int mode_button, view_button;
    double turn, tilt, distance, offset_z;
    int bar_h;
  } cases[] = {
      {1479, 1053, 90, 90, 6000, 0, 495},      // AB of mode 0
      {1510, 1053, 270, 90, 1500, -150, 315},  // AB of mode 16
      {1482, 1054, 270, 0, 5000, -1000, 315},  // LA of mode 2
      {1527, 1055, 0, 0, 6000, 0, 405},        // LB of mode 24
  };
  Run([&](testkit::Driver& d, CColorDiff&) {
    for (const Case& c : cases) {
      d.Click(c.mode_button);
      d.Click(c.view_button);
      const auto& v = core::View3DState;
      EXPECT_EQ(v.turnAngle, c.turn) << c.mode_button;
      EXPECT_EQ(v.tiltAngle, c.tilt) << c.mode_button;
      EXPECT_EQ(v.viewerDistance, c.distance) << c.mode_button;
      EXPECT_EQ(v.offsetZ, c.offset_z) << c.mode_button;
      // The turn bar has to follow the preset, or the next scroll would start from an old angle.
      // The positions fit 405 plus the turn, with 270 counted as -90: 90 gives 495, 270 gives 315
      // and 0 gives 405.
      EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTurn).GetScrollPos(), c.bar_h) << c.mode_button;
    }
  });
}

TEST_F(ColourDiffDialogTest, DragAndWheelTurnAndZoomOnlyOverTheIn3DModes) {
  Run([&](testkit::Driver& d, CColorDiff&) {
    const double turn = core::View3DState.turnAngle;
    // A move of 25 pixels to the right adds 2 degrees. The mouse capture taken for the drag has to
    // be gone after the button is released, or the dialog would keep receiving the mouse.
    d.Drag(InPicture(d, 3, 100), InPicture(d, 28, 100));
    EXPECT_EQ(core::View3DState.turnAngle, turn + 2);
    EXPECT_FALSE(d.HasCapture());
    d.Wheel(InPicture(d, 100, 100), 120);
    // One wheel notch (120) multiplies the distance by 1.025 to the power 410/120, about 1.088,
    // which takes 6000 to roughly 6528. The same notch stretches the x scale by about 1.0074. The
    // tolerances allow for rounding in the powers.
    EXPECT_NEAR(core::View3DState.viewerDistance, 6000 * std::pow(1.025, 410.0 / 120), 1e-6);
    EXPECT_NEAR(core::View3DState.scaleX, std::pow(1.025, 0.3), 1e-12);
    // Outside the picture, or in a 2D mode, nothing turns.
    d.Drag({1100, 770}, {1150, 770});
    EXPECT_EQ(core::View3DState.turnAngle, turn + 2);
    d.Click(1486);  // mode 4
    // Read again after the mode click, because choosing a mode can reset the view. Comparing with
    // the angle from before the click would mix that reset with the effect of the drag.
    const double before = core::View3DState.turnAngle;
    d.Drag(InPicture(d, 3, 100), InPicture(d, 60, 100));
    EXPECT_EQ(core::View3DState.turnAngle, before);
  });
}

// A right click during a turn leaves the turn going; a left release ends a zoom as well.
TEST_F(ColourDiffDialogTest, ARightReleaseEndsOnlyAZoom) {
  Run([&](testkit::Driver& d, CColorDiff&) {
    const double turn = core::View3DState.turnAngle;
    // The messages are sent one at a time instead of through Drag, since the case is about a
    // release of the other button arriving between press and move. The turn goes on: the following
    // 25 pixels still add 2 degrees.
    d.Mouse(ui::WM_LBUTTONDOWN, InPicture(d, 100, 100));
    d.Mouse(ui::WM_RBUTTONUP, InPicture(d, 100, 100));
    d.Mouse(ui::WM_MOUSEMOVE, InPicture(d, 125, 100));
    EXPECT_EQ(core::View3DState.turnAngle, turn + 2);
    d.Mouse(ui::WM_LBUTTONUP, InPicture(d, 125, 100));
    EXPECT_FALSE(d.HasCapture());

    // Pressing the right button starts a zoom, and 30 pixels downwards bring the zoom bar to 110.
    // The left release that follows must end it and give up the capture.
    d.Mouse(ui::WM_RBUTTONDOWN, InPicture(d, 100, 100));
    d.Mouse(ui::WM_MOUSEMOVE, InPicture(d, 100, 130));
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarZoom).GetScrollPos(), 110);
    d.Mouse(ui::WM_LBUTTONUP, InPicture(d, 100, 130));
    EXPECT_FALSE(d.HasCapture());
    // Another 30 pixels with no gesture running. The bar staying at 110 shows that the zoom has
    // really ended, which the released capture alone would not prove.
    d.Mouse(ui::WM_MOUSEMOVE, InPicture(d, 100, 160));
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarZoom).GetScrollPos(), 110);
  });
}

// The pictures a drag, the wheel, a view preset and the tilt bar leave, as they have always been.
TEST_F(ColourDiffDialogTest, ViewChangesDrawTheirKnownPictures) {
  // The steps build on each other: every digest is taken from the view the earlier steps left, so
  // a change in the drag can alter the later digests too. When one fails, look at the first
  // failing step before the others.
  Run([&](testkit::Driver& d, CColorDiff&) {
    d.Drag(InPicture(d, 100, 100), InPicture(d, 160, 130), 3);
    EXPECT_EQ(gui::testing::PictureDigest(d, kPicture), 13875537307311037072ull);
    d.Wheel(InPicture(d, 100, 100), -120);
    EXPECT_EQ(gui::testing::PictureDigest(d, kPicture), 17732121453130112808ull);
    d.Click(kButtonTri + 1);  // the a*b* view
    d.Scroll(kBarTilt, ui::SB_PAGEDOWN);
    EXPECT_EQ(gui::testing::PictureDigest(d, kPicture), 12689479470676385701ull);
  });
}

TEST_F(ColourDiffDialogTest, AngleBarShiftsTheShownGeometries) {
  for (const int count : {3, 5, 10}) {
    core::MeasureConditions.GeometryCount = count;
    // Supplies directions for geometries 5 to 9, which the five-angle work does not have;
    // detection runs from -5 degrees at index 5 to -45 at index 9. With a count of 3 or 5 the loop
    // does nothing.
    for (int g = 5; g < count; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - 10.0f * g;
    }
    Run([&](testkit::Driver& d, CColorDiff&) {
      d.Scroll(kAngleBar, ui::SB_RIGHT);
      // Five geometries are shown at a time, so the furthest start is the count less five: 5 for
      // ten geometries. With three or five there is nothing to shift, and the maximum keeps the
      // result from going below 0. One step left from the end then gives 4, or stays at 0.
      EXPECT_EQ(core::FirstShownGeometry, std::max(0, count - 5)) << count;
      d.Scroll(kAngleBar, ui::SB_LINELEFT);
      EXPECT_EQ(core::FirstShownGeometry, std::max(0, count - 6)) << count;
    });
  }
}

TEST_F(ColourDiffDialogTest, RightDoubleClickNamesTheHelpPictureOfTheRegion) {
  Run([&](testkit::Driver& d, CColorDiff&) {
    // Built inside the script because InPicture needs the open dialog. The order of the cases
    // matters: mode 20 sets no name of its own and shows the one left by the mode 4 case just
    // above it.
    struct Case {
      int mode_button;
      ui::Point pt;
      const char* name;
    } cases[] = {{1479, InPicture(d, 50, 50), "COLDIFF-1-1.bmp"},
                 {1480, InPicture(d, 50, 50), "MEASURE-1-2.bmp"},
                 {1486, InPicture(d, 50, 50), "MEASURE-1-3.bmp"},
                 {1518, InPicture(d, 50, 50), "MEASURE-1-3.bmp"},  // mode 20 keeps the last name
                 {1518, {800, 100}, "MEASURE-2.bmp"},
                 {1479, {776, 749}, "COLDIFF-1-1.bmp"},  // the picture region's last pixel
                 {1479, {982, 412}, "MEASURE-2.bmp"}};
    for (const Case& c : cases) {
      d.Click(c.mode_button);
      std::string shown;
      // The help picture opens as a modal dialog from within the double click, so its answer is
      // registered first. The file name is copied while that dialog is up; if none opened, `shown`
      // would stay empty and the comparison would fail.
      testkit::OnNextModal([&](testkit::Driver& e) {
        shown = core::ExplanationFileName;
        e.dialog().EndDialog(ui::IDCANCEL);
      });
      d.RightDoubleClickAt(c.pt);
      EXPECT_EQ(shown, c.name);
    }
  });
}

// --- the difference graphs through a recording canvas

class DifferenceGraphTest : public testing::ColourDiffTest {
 protected:
  // Target and trial with the differences (dl, da, db) at every geometry.
  void Fill(double dl, double da, double db) {
    // Writes straight into the shared comparison record, bypassing the preparation from spectra,
    // so each graph can be tested with differences known in advance. All ten geometries get the
    // same values, whatever number is shown.
    core::ColorDiffDataRecord& d = core::ColorDiffData();
    d.Compared = true;
    for (int g = 0; g < 10; ++g) {
      // Order of the five components: L*, a*, b*, chroma, hue in degrees. Chroma and hue have to
      // agree with a* and b*: (10, 20) gives a chroma of 22.36 and a hue of 63.43.
      const double t[5] = {50, 10, 20, std::hypot(10.0, 20.0), 63.43};
      for (int c = 0; c < 5; ++c) d.TargetLabCh[g][c] = t[c];
      d.TrialLabCh[g][0] = 50 + dl, d.TrialLabCh[g][1] = 10 + da, d.TrialLabCh[g][2] = 20 + db;
      d.TrialLabCh[g][3] = std::hypot(10 + da, 20 + db);
      d.TrialLabCh[g][4] = std::atan2(20 + db, 10 + da) * 180 / 3.141592502593994;
      // Only formula 0, the plain CIE distance, is filled; (0.3, -0.4, 0) gives 0.5. Tests that
      // print or judge a difference through this record therefore select formula 0 or rely on it.
      d.FormulaDifferences[0][g] = std::sqrt(dl * dl + da * da + db * db);
    }
  }
  // Draws one mode without a dialog and returns the canvas calls as text. Painting is not free of
  // side effects: with the automatic scale on, the chosen step is stored in
  // core::ColorDiffScaleIndex, which the tests read afterwards. The list is returned by value and
  // so outlives the canvas.
  std::vector<std::string> Paint(int mode) {
    auto dc = gfx::Canvas::Recording({kWidth, kHeight});
    dc->SetRecording(true);
    core::ColourDiffDisplayMode = mode;
    view_ = core::View3DState;
    PaintComparisonMode(*dc, {0, 0, kWidth, kHeight}, mode);
    return dc->Calls();
  }
  // Compares the whole call, so position, padding and quotes must all match. A text that moves by
  // one pixel counts as missing.
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  static constexpr int kWidth = 768, kHeight = 742;
  core::View3DStateRecord view_;
};

TEST_F(DifferenceGraphTest, AutomaticScaleTakesTheFirstStepThatHoldsTheLargestDifference) {
  struct Case {
    double m;
    int index;
    const char* text;
  } cases[] = {{0, 1, "SCALE: 0.1"}, {0.5, 3, "SCALE: 0.5"}, {0.6, 4, "SCALE: 1.0"}, {150, 11, "SCALE:100.0"}};
  // The view that opening mode 0 would set: no offset, scales of 1, tilt 15, turn -45, distance
  // 6000. No dialog runs here, so the test has to provide it.
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
  for (const Case& c : cases) {
    // With a* and b* unchanged, the total difference equals the L* difference, so m is the largest
    // value to be held. A value equal to a step keeps that step: 0.5 takes 0.5, while 0.6 needs
    // 1.0. Beyond the table, 150 stays on the last step, 100.0.
    Fill(c.m, 0, 0);
    const auto calls = Paint(0);
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.m;
    EXPECT_TRUE(Has(calls, std::string("TextOut(15,15,\"") + c.text + "\")")) << c.m;
  }
  // Switched off, the stored step serves, 0 read as 1.
  core::ColorDiffAutoScale = 0;
  core::ColorDiffScaleIndex = 0;
  EXPECT_TRUE(Has(Paint(0), "TextOut(15,15,\"SCALE: 0.1\")"));
  core::ColorDiffScaleIndex = 7;
  EXPECT_TRUE(Has(Paint(0), "TextOut(15,15,\"SCALE:10.0\")"));
}

TEST_F(DifferenceGraphTest, CellsJudgeAgainstTheWorksLimits) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
  // A reference into the work table, so the assignments below change the limits the painter reads.
  core::ToleranceRecord& t = core::WorkTable[0].Tolerance;
  for (int g = 0; g < 5; ++g) t.DeltaEab[g] = 1.0f;
  t.DeltaEab[2] = 5.0f;  // the third cell passes
  // A difference of 2 lies above the limit of 1 in four cells and below the limit of 5 in the
  // third, so both verdicts appear in one picture.
  Fill(2, 0, 0);
  const auto calls = Paint(1);
  // The verdict's place: (-1700, -1150) plot units from the centre of cell k.
  auto at = [&](int k) {
    // Works out the expected pixel instead of hard-coding it: the cell's centre becomes a fraction
    // of the picture, and MapToPlotRect replaces u and v, given in plot units, by pixel positions
    // in place. The truncation to int gives the whole numbers that appear in the recorded call.
    const gfx::Rect cell = DeltaLabCell({0, 0, kWidth, kHeight}, k);
    const float fx = static_cast<float>(cell.left + (cell.right - cell.left) / 2.0f) / kWidth;
    const float fy = static_cast<float>(cell.top + (cell.bottom - cell.top) / 2.0f) / kHeight;
    double u = -1700, v = -1150;
    graphs::MapToPlotRect({0, 0, kWidth, kHeight}, 10800, 7200, 1, -1, fx, fy, 1, u, v);
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d", static_cast<int>(u), static_cast<int>(v));
    return std::string(text);
  };
  for (int k = 0; k < 5; ++k) {
    const char* verdict = k == 2 ? "PASS" : "FAIL";
    EXPECT_TRUE(Has(calls, "TextOut(" + at(k) + ",\"" + verdict + "\")")) << k;
  }
  // With no limit set, no verdict.
  t = core::ToleranceRecord{};
  const auto plain = Paint(1);
  for (const std::string& c : plain) EXPECT_EQ(c.find("PASS"), std::string::npos);
  for (const std::string& c : plain) EXPECT_EQ(c.find("FAIL"), std::string::npos);
}

TEST_F(DifferenceGraphTest, CellBodiesOfTheTargetAloneKeepTheirShapeWhateverTheTrial) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
  core::ToleranceRecord& t = core::WorkTable[0].Tolerance;
  for (int g = 0; g < 5; ++g) t.DeltaE94[g] = 1.0f, t.DeltaE00[g] = 1.0f;
  core::ColorDiffToggles[6] = 1;
  // A fixed step is essential here. On automatic, the second trial's larger difference would
  // choose a coarser scale and shrink the bodies, and the two drawings would differ for a reason
  // that has nothing to do with their shape.
  core::ColorDiffAutoScale = 0, core::ColorDiffScaleIndex = 4;  // one scale for both trials
  // The lines drawn with one pen: its bodies (and, for green, the constant -a* arrow).
  auto with_pen = [](const std::vector<std::string>& calls, const std::string& pen) {
    std::vector<std::string> lines;
    bool on = false;
    for (const std::string& c : calls) {
      // Each pen selection switches collecting on or off, so a line belongs to the pen chosen last
      // before it. Testing rfind at position 0 asks whether the call begins with that name.
      if (c.rfind("SelectPen(", 0) == 0) on = c == "SelectPen(PS_SOLID,1," + pen + ")";
      if (on && (c.rfind("MoveTo(", 0) == 0 || c.rfind("LineTo(", 0) == 0)) lines.push_back(c);
    }
    return lines;
  };
  Fill(0, 0.5, 1);
  const auto near = Paint(1);
  // Both trials lie on the target's hue: (10.5, 21) has a chroma of about 23.5, and (15, 30) about
  // 33.5. A body whose size depended on the trial's chroma would therefore change between the two
  // drawings.
  Fill(0, 5, 10);  // a trial of far higher chroma
  const auto far = Paint(1);
  for (const char* pen : {"RGB(0,255,0)", "RGB(220,20,220)"}) {
    const auto body = with_pen(near, pen);
    // Guards the comparison below, which two empty lists would pass. Five cells of three ellipses
    // with 90 chords make 1350 segments, so 500 leaves ample room.
    EXPECT_GT(body.size(), 500u) << pen;  // five cells of three 90-chord ellipses
    EXPECT_EQ(body, with_pen(far, pen)) << pen;
  }
}

TEST_F(DifferenceGraphTest, ValueTableListsTheShownGeometries) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
  Fill(0.3, -0.4, 0);
  // Selects the CIE difference for the formula row, the one Fill has provided values for.
  core::WorkTable[0].Tolerance.DeltaEFormula = 0;
  const auto calls = Paint(0);
  auto has_text = [&](const std::string& needle) {
    // The needles carry their own quotes at both ends, so a whole table row has to match, column
    // widths included.
    for (const std::string& c : calls)
      if (c.rfind("TextOut(", 0) == 0 && c.find(needle) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has_text("\"              15     25     45     75    110\""));
  EXPECT_TRUE(has_text("\"       DL*:  0.30   0.30   0.30   0.30   0.30\""));
  EXPECT_TRUE(has_text("\"       Da*: -0.40  -0.40  -0.40  -0.40  -0.40\""));
  // Formula 0: its row and the DE* row show the same values.
  EXPECT_TRUE(has_text("\" CIE DE*ab:  0.50   0.50   0.50   0.50   0.50\""));
  EXPECT_TRUE(has_text("\"       DE*:  0.50   0.50   0.50   0.50   0.50\""));
}

// The side panel keeps five rows in every block below five geometries too (a solid has one).
TEST_F(DifferenceGraphTest, SidePanelShowsFiveRowsWhateverTheGeometryCount) {
  Fill(0.3, -0.4, 0);
  core::WorkTable[0].Tolerance.DeltaEFormula = 0;
  // Count and first geometry live in shared state, so they are saved here and put back at the end
  // for whatever runs next.
  const auto count = core::MeasureConditions.GeometryCount;
  const int first = core::FirstShownGeometry;
  for (const int geometries : {1, 5}) {
    SCOPED_TRACE(geometries);
    // The cast goes to the field's own type with const removed, since `count` was declared const
    // and decltype would carry that along.
    core::MeasureConditions.GeometryCount = static_cast<std::remove_cv_t<decltype(count)>>(geometries);
    core::FirstShownGeometry = 0;
    auto dc = gfx::Canvas::Recording({300, 600});
    dc->SetRecording(true);
    PaintAngleDifferenceText(*dc, {0, 0, 300, 600});
    auto rows = [&](const std::string& needle) {
      int n = 0;
      // Adds 1 for a text call that contains the needle and 0 otherwise; the conjunction is
      // evaluated before the addition.
      for (const std::string& c : dc->Calls()) n += c.rfind("TextOut(", 0) == 0 && c.find(needle) != std::string::npos;
      return n;
    };
    // Target, trial and difference stand side by side: 50.00, 50.30 and 0.30. Fill has written all
    // ten geometries, so the rows beyond a count of 1 have values to show as well.
    EXPECT_EQ(rows(" 50.00  50.30   0.30\""), 5);  // L* block
    EXPECT_EQ(rows(" 10.00   9.60  -0.40\""), 5);  // a* block
    EXPECT_EQ(rows("\"  0.50\""), 10);             // both difference columns of formula 0
    EXPECT_EQ(rows("\"CIE DE*ab\""), 1);
  }
  core::MeasureConditions.GeometryCount = count;
  core::FirstShownGeometry = first;
}

TEST(HueDifference, SignFollowsTheTurnUpTo180Degrees) {
  struct Case {
    double h_target, h_trial;
    bool positive;
  } cases[] = {{10, 190, true}, {20, 10, false}, {355, 5, false}, {0, 90, true}};
  for (const Case& c : cases) {
    // Target and trial are built from hue and chroma, with a*, b*, chroma and hue kept consistent.
    // The unequal chromas 10 and 12 add a chroma difference that must not be mistaken for hue.
    // Only the sign and a non-zero result are checked, and the pair 10 and 190 covers a turn of
    // exactly 180 degrees.
    const double t[5] = {50, 10 * std::cos(c.h_target * M_PI / 180), 10 * std::sin(c.h_target * M_PI / 180), 10,
                         c.h_target};
    const double s[5] = {50, 12 * std::cos(c.h_trial * M_PI / 180), 12 * std::sin(c.h_trial * M_PI / 180), 12,
                         c.h_trial};
    const double dh = SignedHueDifference(t, s);
    EXPECT_NE(dh, 0);
    EXPECT_EQ(dh > 0, c.positive) << c.h_target << " " << c.h_trial;
  }
}

TEST(ScaleChoice, ChooseScaleIndexKeepsTheStoredIndexInTheTable) {
  int stored = 40;
  // With the automatic scale off (the 0 before `stored`), the measured 3 plays no part. The stored
  // 40 is read as the last index, 11, but is not itself overwritten.
  EXPECT_EQ(ChooseScaleIndex(core::ColorDiffScaleSteps, 3, {0, 10, 11, true, true}, 0, stored), 11);
  EXPECT_EQ(stored, 40);
  // Not-a-number is below no step, so the search ends on the last one. With the automatic scale
  // on, the result is also written back, which is why `stored` changes only now.
  EXPECT_EQ(ChooseScaleIndex(core::ColorDiffScaleSteps, NAN, {0, 10, 11, true, true}, 1, stored), 11);
  EXPECT_EQ(stored, 11);
  EXPECT_TRUE(IsViewMode(25));
  EXPECT_FALSE(IsViewMode(23));
  EXPECT_TRUE(std::isnan(WheelDistance(24, 200)));
}

}  // namespace
}  // namespace gui::colordiff

namespace gui::colordiff {
namespace {

// For a person to look at: the viewer on the demo work in the built modes.
TEST_F(ColourDiffDialogTest, Screenshots) {
  core::ToleranceRecord& t = core::WorkTable[0].Tolerance;
  for (int g = 0; g < 5; ++g) {
    t.DeltaEab[g] = 1.5f;
    t.DeltaE94[g] = 1.0f;
    t.DeltaL[g] = 1.0f, t.DeltaC[g] = 0.8f, t.DeltaH[g] = 0.6f;
  }
  t.DeltaEFormula = 2;
  // Ten texture values a sample, copied to the work as target and to the first history entry as
  // trial. They differ in every place, so the texture views have something to draw.
  const float target_texture[10] = {3.1f, 2.0f, 4.2f, 2.4f, 1.5f, 3.3f, 1.2f, 0.8f, 2.1f, 4.0f};
  const float trial_texture[10] = {3.5f, 2.3f, 4.0f, 2.9f, 1.4f, 3.8f, 1.0f, 1.1f, 2.5f, 3.6f};
  std::copy(target_texture, target_texture + 10, core::WorkTable[0].TextureValues);
  std::copy(trial_texture, trial_texture + 10, core::HistoryTable[0].TextureValues);
  Run([&](testkit::Driver& d, CColorDiff&) {
    d.Paint();
    // Checks only that the picture was written. How it looks is left to the person who opens it,
    // so a failure here says nothing about the drawing.
    EXPECT_TRUE(d.Screenshot("colordiff_mode0.png"));
    d.Click(1480);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("colordiff_mode1.png"));
    // The picture is drawn: something other than black lies in the first cell.
    bool lit = false;
    // Samples every third pixel in both directions and stops at the first one that is not black, a
    // cheap guard against a viewer that draws nothing at all.
    for (int x = 40; x < 360 && !lit; x += 3)
      for (int y = 40; y < 240 && !lit; y += 3) lit = d.Pixel(kPicture, x, y) != gfx::RGB(0, 0, 0);
    EXPECT_TRUE(lit);
    for (const auto& [button, name] :
         {std::pair{1482, "colordiff_mode2.png"}, std::pair{1484, "colordiff_mode3.png"},
          std::pair{1486, "colordiff_mode4.png"}, std::pair{1488, "colordiff_mode5.png"},
          std::pair{1494, "colordiff_mode8.png"}, std::pair{1496, "colordiff_mode9.png"},
          std::pair{1500, "colordiff_mode11.png"}, std::pair{1502, "colordiff_mode12.png"},
          std::pair{1506, "colordiff_mode14.png"}, std::pair{1516, "colordiff_mode19.png"},
          std::pair{1520, "colordiff_mode21.png"}, std::pair{1522, "colordiff_mode22.png"},
          std::pair{1527, "colordiff_mode24.png"}, std::pair{1528, "colordiff_mode25.png"}}) {
      d.Click(button);
      d.Paint();
      EXPECT_TRUE(d.Screenshot(name));
    }
  });
}

}  // namespace
}  // namespace gui::colordiff

namespace gui::colordiff {
namespace {

// Adds flat spectra to the graph fixture, so that peaks and differences in reflectance are known
// exactly. Recording and painting are inherited.
class DiffReflectance3DTest : public DifferenceGraphTest {
 protected:
  // Gives every wavelength of all ten geometries one reflectance and resets the two ratings to
  // their neutral values, ODR 100 and DOD 0. It also marks the comparison as made, so a test of
  // the state before a comparison must clear that flag afterwards. Lab values and formula
  // differences are left as they were.
  void SetSpectra(double target, double trial) {
    core::ColorDiffDataRecord& d = core::ColorDiffData();
    d.Compared = true;
    for (int g = 0; g < 10; ++g) {
      d.TargetSpectra[g].fill(target);
      d.TrialSpectra[g].fill(trial);
      d.OdrValues[g] = 100, d.DodValues[g] = 0;
    }
  }
  static int CountText(const std::vector<std::string>& calls, const std::string& text) {
    int n = 0;
    // The quotes are part of the search, so the text has to match from end to end: " 25" does not
    // count the list entry " 25:103.50".
    for (const std::string& c : calls)
      n += c.rfind("TextOut(", 0) == 0 && c.find("\"" + text + "\"") != std::string::npos;
    return n;
  }
};

TEST_F(DiffReflectance3DTest, AutomaticScaleOfTheSpectraAndTheirDifference) {
  core::View3DState = {-150, -150, -150, 1, 1, 1, 15, 0, -45, 1500};
  struct Case {
    int mode;
    double target, trial;
    int index;
    const char* text;
  } cases[] = {
      {3, 0.0, 0.0, 22, "SCALE:300.0"},                                      // nothing above the first step
      {3, 1.0, 1.0, 17, "SCALE:100.0"},                                      // on a step: that step
      {3, 3.5, 1.0, 22, "SCALE:300.0"},                                      // above the last step
      {16, 0.5, 0.5, 22, "SCALE:300.0"}, {16, 0.5, 0.535, 8, "SCALE: 4.0"},  // a difference of 3.5 %
  };
  for (const Case& c : cases) {
    // Reflectance is stored as a fraction and scaled in percent. In mode 3 a value of 1.0 is 100 %
    // and sits exactly on step 17, while 3.5 is 350 % and stays at the last step, 300. Mode 16
    // measures the difference instead: 0.535 less 0.5 is 3.5 %, which takes the step 4.0.
    SetSpectra(c.target, c.trial);
    core::ColorDiffAutoScale = 1;
    const auto calls = Paint(c.mode);
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.mode << " " << c.target;
    EXPECT_EQ(CountText(calls, c.text), 1) << c.mode << " " << c.target;
  }
  // Switched off, index 0 is the first step itself.
  core::ColorDiffAutoScale = 0;
  core::ColorDiffScaleIndex = 0;
  EXPECT_EQ(CountText(Paint(3), "SCALE: 0.1"), 1);
}

TEST_F(DiffReflectance3DTest, OdrAndDodVerdictsNeedBothSpectraAndALimit) {
  core::View3DState = {-150, -150, -150, 1, 1, 1, 15, 0, -45, 1500};
  SetSpectra(0.4, 0.4);
  core::ToleranceRecord& t = core::WorkTable[0].Tolerance;
  core::ColorDiffData().OdrValues[0] = 103;    // on the edge: passes
  core::ColorDiffData().OdrValues[1] = 103.5;  // beyond: fails
  core::ColorDiffData().OdrValues[2] = NAN;    // not a number: fails
  // ODR is limited at all five geometries, DOD only at the first and the fifth. A limit left at 0
  // brings no verdict, which is what makes the counts below come out.
  for (int g = 0; g < 5; ++g) t.Odr[g] = 3.0f;
  t.Dod[4] = 1.0f;
  core::ColorDiffData().DodValues[4] = 1.0;  // equal: passes
  t.Dod[0] = 2.0f;
  core::ColorDiffData().DodValues[0] = -5.0;     // judged with its sign: passes
  // A zero in the first sample marks the trial's spectrum as absent for this geometry, so its ODR
  // limit goes unjudged.
  core::ColorDiffData().TrialSpectra[3][0] = 0;  // no verdict at 75 degrees
  const auto calls = Paint(3);
  EXPECT_EQ(CountText(calls, "PASS"), 4);  // ODR of 15 and 110, DOD of 15 and 110
  // The two failures are the ODR values 103.5 and not-a-number. Together with the four passes that
  // makes six verdicts: four of the five ODR geometries and two for DOD.
  EXPECT_EQ(CountText(calls, "FAIL"), 2);
  EXPECT_EQ(CountText(calls, " 25:103.50"), 1);
  EXPECT_EQ(CountText(calls, " 25"), 1) << "the second geometry's label";

  // The angle check names the geometries by number: labels "%02d", lists "%2d:".
  auto dc = gfx::Canvas::Recording({kWidth, kHeight});
  dc->SetRecording(true);
  PaintComparisonMode(*dc, {0, 0, kWidth, kHeight}, 3, true);
  const auto numbered = dc->Calls();
  // Numbers count from 1, so index 1 is listed as 2 and index 4 as 5. The values are the same as
  // in the list by angle.
  EXPECT_EQ(CountText(numbered, " 2:103.50"), 1);
  EXPECT_EQ(CountText(numbered, " 5:  1.00"), 1) << "DOD of the fifth geometry";
  EXPECT_EQ(CountText(numbered, "02"), 1);
  EXPECT_EQ(CountText(numbered, " 25:103.50"), 0);
  EXPECT_EQ(CountText(numbered, "PASS"), 4) << "the verdicts stay";
}

TEST_F(DiffReflectance3DTest, AngleCheckBeforeAnyComparisonShowsAFlatBox) {
  core::View3DState = {-150, -150, -150, 1, 1, 1, 15, 0, -45, 1500};
  SetSpectra(0.4, 0.6);  // left from before; no comparison now
  core::ColorDiffData().OdrValues[0] = 150;
  core::ColorDiffData().Compared = false;
  for (int g = 0; g < 5; ++g) core::WorkTable[0].Tolerance.Odr[g] = 3.0f;
  // Differs from the fixture's Paint in passing on the flag for numbered geometries, which decides
  // whether a picture appears without a comparison.
  auto paint = [](bool numbered) {
    auto dc = gfx::Canvas::Recording({kWidth, kHeight});
    dc->SetRecording(true);
    PaintComparisonMode(*dc, {0, 0, kWidth, kHeight}, 3, numbered);
    return dc->Calls();
  };
  struct Case {
    int automatic, index;
    const char* scale;
  } cases[] = {{1, 5, "SCALE:300.0"}, {0, 0, "SCALE: 0.1"}};
  for (const Case& c : cases) {
    // Step 5 is left over on purpose: with the automatic scale on, the flat box must choose 300.0
    // by itself. With it off, the stored 0 is taken as the first step, 0.1.
    core::ColorDiffAutoScale = c.automatic;
    core::ColorDiffScaleIndex = c.index;
    const auto calls = paint(true);
    EXPECT_EQ(CountText(calls, c.scale), 1) << c.automatic;
    EXPECT_EQ(CountText(calls, " 1:  0.00"), 2) << "ODR and DOD of the first geometry read zero";
    EXPECT_EQ(CountText(calls, " 1:150.00"), 0) << "nothing of the old comparison";
    EXPECT_EQ(CountText(calls, "PASS") + CountText(calls, "FAIL"), 0) << "no verdict";
    EXPECT_EQ(CountText(calls, "400nm"), 1);
  }
  // Flat: every curve lies on the floor, the same picture as a comparison of zero spectra.
  core::ColorDiffAutoScale = 1;
  const auto empty = paint(true);
  SetSpectra(0, 0);
  // SetSpectra puts ODR back to 100, but the empty box reads zero there, so the values are cleared
  // to make the two call lists comparable.
  for (double& v : core::ColorDiffData().OdrValues) v = 0;
  // Compares all drawing calls in order, not just the texts. It also shows that zero spectra bring
  // no verdict, although ODR limits of 3 are still set.
  EXPECT_EQ(paint(true), empty);
  // The viewer itself draws nothing until its data are in.
  core::ColorDiffData().Compared = false;
  const auto viewer = paint(false);
  EXPECT_EQ(CountText(viewer, "SCALE:300.0"), 0);
}

}  // namespace
}  // namespace gui::colordiff

namespace gui::colordiff {
namespace {

TEST_F(DifferenceGraphTest, LabGraphScaleHoldsTheLargestComponent) {
  core::View3DState = {0, 0, -1000, 1, 1, 1, 15, 0, -45, 5000};
  struct Case {
    double l;
    int index;
    const char* text;
  } cases[] = {{0, 1, "L* SCALE =   1, a*,b* SCALE =   1"},
               {100, 12, "L* SCALE = 100, a*,b* SCALE =  75"},
               {250, 15, "L* SCALE = 200, a*,b* SCALE = 150"}};
  for (const Case& c : cases) {
    core::ColorDiffDataRecord& d = core::ColorDiffData();
    d.Compared = true;
    for (int g = 0; g < 10; ++g)
      for (int k = 0; k < 5; ++k) d.TargetLabCh[g][k] = d.TrialLabCh[g][k] = 0;
    // One value at the third geometry is the only difference in the data, so the scale can be
    // right only if the search goes past the first geometry. An L* of 100 fits its step exactly;
    // 250 exceeds the table and stays at 200, with 150 for a* and b*.
    d.TrialLabCh[2][0] = c.l;
    core::ColorDiffAutoScale = 1;
    const auto calls = Paint(2);
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.l;
    EXPECT_TRUE(Has(calls, std::string("TextOut(10,5,\"") + c.text + "\")")) << c.l;
  }
  core::ColorDiffAutoScale = 0;
  core::ColorDiffScaleIndex = 0;  // read as the first step
  EXPECT_TRUE(Has(Paint(2), "TextOut(10,5,\"L* SCALE =   1, a*,b* SCALE =   1\")"));
}

}  // namespace
}  // namespace gui::colordiff

namespace gui::colordiff {
namespace {

TEST_F(DiffReflectance3DTest, ReflectancePanelsScaleAndValueList) {
  SetSpectra(0.3, 0.3);
  // Sample 15 is 550 nm, as the samples start at 400 nm and lie 10 nm apart. Target and trial
  // share this peak, so it sets the reflectance scale without adding to the difference.
  core::ColorDiffData().TargetSpectra[1][15] = core::ColorDiffData().TrialSpectra[1][15] = 0.5;  // the peak: 50 %
  core::ColorDiffData().TargetSpectra[0][15] = 0.4567;
  // The trial lies 1.23 % below the target at this one wavelength. The value list shows the
  // difference as trial less target, hence -1.23 beside 45.67.
  core::ColorDiffData().TrialSpectra[0][15] = 0.4567 - 0.0123;
  core::ColorDiffAutoScale = 1;
  // All five panels share one scale, so the peak of the second geometry also sets the top label of
  // the four whose curves stay lower.
  EXPECT_EQ(CountText(Paint(14), "50.0"), 5);  // the top label of every panel
  EXPECT_EQ(core::ColorDiffScaleIndex, 15);
  // A delta graph of one difference of 1.23 % takes the step 2 %.
  EXPECT_EQ(CountText(Paint(15), "2.0 "), 5);
  EXPECT_EQ(CountText(Paint(13), "550nm: 45.67  -1.23"), 1);
  core::ColorDiffAutoScale = 0;
  core::ColorDiffScaleIndex = 0;
  EXPECT_EQ(CountText(Paint(14), " 0.1"), 5);
}

}  // namespace
}  // namespace gui::colordiff

namespace gui::colordiff {
namespace {

// The contour maps at one logical unit a pixel: the trial against the target's highest
// reflectance above (that peak reads 50, red), the difference below (none is blue, a tenth of
// the peak saturates), each with its colour bar; a black target counts as a peak of 1 %.
TEST_F(DiffReflectance3DTest, ContourMapsScaleTheTrialAndTheDifferenceToTheTargetsPeak) {
  static const float kAngles[10] = {15, 25, 45, 75, 110, -30};
  struct Case {
    double target, trial;
    gfx::Color upper, lower;
  } cases[] = {
      {0.5, 0.5, gfx::RGB(255, 0, 0), gfx::RGB(0, 0, 255)},
      {0.5, 0.53, gfx::RGB(255, 0, 64), gfx::RGB(144, 144, 255)},
      {0.5, 0.47, gfx::RGB(255, 64, 0), gfx::RGB(0, 0, 96)},
      {0.5, 0.56, gfx::RGB(255, 0, 144), gfx::RGB(255, 255, 255)},
      {0.5, 0.44, gfx::RGB(255, 144, 0), gfx::RGB(0, 0, 0)},
      {0.5, 0.72, gfx::RGB(255, 255, 255), gfx::RGB(255, 255, 255)},  // above 1.4 times the peak
      {0.0, 0.0047, gfx::RGB(0, 255, 160), gfx::RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    // Upper map: the trial over the target's peak, times 50, so 0.53 against 0.5 reads 53. Lower
    // map: the difference as a share of the peak, so 0.53 is 6 % above it and drawn pale blue,
    // 0.47 is 6 % below and dark blue, while 12 % either way has reached white or black. A black
    // target with a trial of 0.0047 reads 23.5 above and saturates below.
    SetSpectra(c.target, c.trial);
    gfx::Image picture = gfx::Image::Create(600, 1100);
    gfx::Canvas dc(picture);
    PaintReflectanceContour(dc, {0, 0, 600, 1100}, {&core::ColorDiffData(), kAngles, 5, 0, 31}, true);
    // Drawing has to be flushed to the image before its pixels are read, as the canvas is still
    // alive at that point.
    dc.Flush();
    // Off the grid lines, inside the cells of the first geometry interval.
    EXPECT_EQ(picture.GetPixel(150 + 105, 30 + 60), c.upper) << c.target << " " << c.trial;
    EXPECT_EQ(picture.GetPixel(150 + 105, 560 + 60), c.lower) << c.target << " " << c.trial;
    // The bars: 35 halfway down the upper one; near white, blue and black down the lower one.
    EXPECT_EQ(picture.GetPixel(150 + 365, 30 + 250), gfx::RGB(128, 255, 0));
    // The lower bar runs from the largest excess at the top to the largest shortfall at the
    // bottom, with no difference, pure blue, in the middle.
    EXPECT_EQ(picture.GetPixel(150 + 365, 560 + 2), gfx::RGB(240, 240, 255));
    EXPECT_EQ(picture.GetPixel(150 + 365, 560 + 250), gfx::RGB(0, 0, 255));
    EXPECT_EQ(picture.GetPixel(150 + 365, 560 + 499), gfx::RGB(0, 0, 0));
  }

  // Both maps label the five shown geometries from the first shown one; only the upper one
  // carries the wavelengths.
  auto dc = gfx::Canvas::Recording({600, 1100});
  dc->SetRecording(true);
  // Six geometries starting from index 1: 15 degrees drops out and -30 comes in as the fifth. Each
  // remaining angle is counted twice because both maps carry it.
  PaintReflectanceContour(*dc, {0, 0, 600, 1100}, {&core::ColorDiffData(), kAngles, 6, 1, 31}, true);
  const auto calls = dc->Calls();
  EXPECT_EQ(CountText(calls, " 15"), 0);
  for (const char* label : {" 25", " 45", " 75", "110", "-30"}) EXPECT_EQ(CountText(calls, label), 2) << label;
  for (const char* nm : {"400nm", "500nm", "600nm", "700nm"}) EXPECT_EQ(CountText(calls, nm), 1) << nm;
}

}  // namespace
}  // namespace gui::colordiff

namespace gui::colordiff {
namespace {

TEST_F(DifferenceGraphTest, SparkleDifferencesByMeaningAndTheirScale) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
  core::ColorDiffDataRecord& d = core::ColorDiffData();
  d.Compared = true;
  struct Case {
    float sa15, g;
    int index;
    const char* scale;
  } cases[] = {
      {0, 0, 1, "SCALE: 0.1"}, {2.5f, 0, 5, "SCALE: 2.5"}, {0, -2.6f, 6, "SCALE: 5.0"}, {150, 0, 11, "SCALE:100.0"}};
  for (const Case& c : cases) {
    // Both samples are made equal again in each pass, so the changes of the previous case do not
    // add up.
    for (int k = 0; k < 10; ++k) d.TargetTexture[k] = d.TrialTexture[k] = 3.0f;
    d.TrialTexture[core::kTextureSa15] += c.sa15;
    d.TrialTexture[core::kTextureG] += c.g;
    core::ColorDiffAutoScale = 1;
    const auto calls = Paint(24);
    // The scale goes by the size of the difference whatever its sign: -2.6 is too large for 2.5
    // and takes 5.0, while exactly 2.5 stays on its step. The text beside the graph keeps the
    // sign.
    EXPECT_EQ(core::ColorDiffScaleIndex, c.index) << c.sa15 << " " << c.g;
    EXPECT_TRUE(Has(calls, std::string("TextOut(15,15,\"") + c.scale + "\")")) << c.sa15;
    EXPECT_TRUE(Has(calls, "TextOut(675,280,\"" + platform::text::Format("D G:%6.2f", c.g) + "\")"));
  }
  // The area difference at 15 degrees is listed as D S_a, not as D S_i.
  d.TrialTexture[core::kTextureSa15] = 4.0f;
  d.TrialTexture[core::kTextureG] = 3.0f;
  bool listed = false;
  for (const std::string& c : Paint(24))
    listed = listed || c.find("\"               D S_a :  1.00   0.00   0.00\"") != std::string::npos;
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace gui::colordiff

namespace gui::colordiff {
namespace {

TEST_F(DifferenceGraphTest, MetamerismViewsUseEveryIlluminantAndObserver) {
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
  core::ColorDiffDataRecord& d = core::ColorDiffData();
  d.Compared = true;
  for (int o = 0; o < 2; ++o)
    for (int i = 0; i < 5; ++i)
      for (int g = 0; g < 10; ++g)
        for (int c = 0; c < 5; ++c) d.MetamerismLabCh[o][0][i][g][c] = d.MetamerismLabCh[o][1][i][g][c] = 40 + c;
  // The indices are observer, target or trial, illuminant, geometry and Lab component. Both
  // samples start out equal, so the two changed L* values are the only differences in the data.
  d.MetamerismLabCh[1][1][3][4][0] += 0.5;  // F6, 10 degrees, at 110: the largest difference
  d.MetamerismLabCh[0][1][0][0][0] += 3;    // A, 2 degrees: not in the 10 degree graph's scale
  core::ColorDiffAutoScale = 1;
  const auto cells = Paint(8);
  // The 10 degree graph must not see the difference of 3 under the other observer; with it the
  // scale would have to rise above 2.5 instead of stopping at 0.5.
  EXPECT_TRUE(Has(cells, "TextOut(15,15,\"SCALE: 0.5\")"));
  EXPECT_EQ(core::ColorDiffScaleIndex, 3);
  int f6 = 0;
  for (const std::string& c : cells) f6 += c.find("\" F6:  0.50\"") != std::string::npos;
  EXPECT_EQ(f6, 1);
  // The value panels number the DE* lines from 1 and list the 2 degree difference under A.
  int numbered = 0, lightness = 0;
  for (const std::string& c : Paint(12)) {
    numbered += c.find("\"  5:  0.50\"") != std::string::npos;
    // The row for 15 degrees gives the target's L* of 40 and then the difference of 3, not the
    // trial's 43.
    lightness += c.find("\" 15: 40.00   3.00\"") != std::string::npos;
  }
  EXPECT_EQ(numbered, 1);
  EXPECT_EQ(lightness, 1);
}

}  // namespace
}  // namespace gui::colordiff

#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/sample_image_views.h"

namespace gui::colordiff {
namespace {

TEST_F(ColourDiffDialogTest, MissingImagesAreReportedOncePerModeChoice) {
  // Has to exist before the viewer runs in order to collect its message boxes, and it outlives the
  // run so that the text can be read at the end.
  testkit::Prompts prompts;
  Run([&](testkit::Driver& d, CColorDiff&) {
    d.Click(1490);  // "Pixel Image"
    d.Paint();      // the repaint that closing the box causes
    d.Click(kVariantButton);
    // Click, repaint and variant change together give one message. Without a memory of having
    // reported, the repaint after the box closes would bring up the next box again and again.
    // Choosing the mode anew clears that memory, so the second click reports once more.
    EXPECT_EQ(prompts.Texts().size(), 1u);
    d.Click(1490);
    EXPECT_EQ(prompts.Texts().size(), 2u);
    d.Click(1488);  // "Color Image" needs no image
    d.Paint();
    EXPECT_EQ(prompts.Texts().size(), 2u);
  });
  ASSERT_FALSE(prompts.Texts().empty());
  EXPECT_EQ(prompts.Texts()[0], " Image Data is not Complete.");
}

TEST_F(ColourDiffDialogTest, PixelImageViewsOfTheSampleImages) {
  gfx::Image grey = gfx::Image::Create(512, 384), halves = gfx::Image::Create(512, 384);
  grey.Fill(gfx::RGB(90, 90, 90));
  // The trial is split by height, with the first 100 rows red and the rest blue, so a picture
  // drawn upside down or with the samples exchanged would be noticed.
  for (int x = 0; x < 512; ++x)
    for (int y = 0; y < 384; ++y) halves.SetPixel(x, y, y < 100 ? gfx::RGB(200, 20, 20) : gfx::RGB(20, 20, 200));
  const gfx::Image* images[2] = {&grey, &halves};
  const auto item = CurrentWorkComparison();
  core::ColorDiffDataRecord& data = core::ColorDiffData();
  // Fills the shared record with both samples, target image first and trial second. The pointer is
  // taken from the current work's comparison, so the fixture must have set up a work.
  PrepareComparisonData(&*item, images, data);
  ASSERT_TRUE(ImagesComplete(data));
  gfx::Image picture = gfx::Image::Create(768, 742);
  {
    gfx::Canvas dc(picture);
    PaintPixelImage(dc, {0, 0, 768, 742}, data, 0);
  }
  // The two halves meet in the middle of the picture: the target's begins at x = 128 and the
  // trial's at 384, both 36 pixels from the top.
  const int xt = (768 - 512) / 2, xs = 768 / 2;
  EXPECT_EQ(picture.GetPixel(xt + 10, 36 + 10), gfx::RGB(90, 90, 90));
  EXPECT_EQ(picture.GetPixel(xs + 10, 36 + 10), gfx::RGB(200, 20, 20));
  EXPECT_EQ(picture.GetPixel(xs + 10, 36 + 200), gfx::RGB(20, 20, 200));
  {
    gfx::Canvas dc(picture);
    PaintPixelImage(dc, {0, 0, 768, 742}, data, 1);  // brightness: a uniform half is all black
  }
  EXPECT_EQ(picture.GetPixel(xt + 10, 36 + 10), gfx::RGB(0, 0, 0));
  // The two colours have the same channel sum, 240, so equal greys mean that brightness weighs red
  // and blue alike instead of by how light they look.
  EXPECT_EQ(picture.GetPixel(xs + 10, 36 + 10), picture.GetPixel(xs + 10, 36 + 200));  // same grey
}

}  // namespace
}  // namespace gui::colordiff

#include "gui/colordiff/common/pixel_distributions.h"

namespace gui::colordiff {
namespace {

TEST_F(ColourDiffDialogTest, PixelDistributionsOfTwoUniformImages) {
  gfx::Image a = gfx::Image::Create(512, 384), b = gfx::Image::Create(512, 384);
  a.Fill(gfx::RGB(120, 120, 120));
  b.Fill(gfx::RGB(200, 60, 60));
  const gfx::Image* images[2] = {&a, &b};
  const auto item = CurrentWorkComparison();
  core::ColorDiffDataRecord& data = core::ColorDiffData();
  // Each image has one colour, so every pixel maps to a single place in colour space and the
  // expected drawing is known without a reference picture.
  PrepareComparisonData(&*item, images, data);
  core::View3DState = {0, 0, -1000, 1, 1, 1, 15, 0, -45, 5000};
  gfx::Image picture = gfx::Image::Create(768, 742);
  PaintPixel3DDistribution(picture, 17, data, 0, 0);
  // The last pass, the points in space, shows in the pictures' pixels.
  int target = 0, trial_floor = 0;
  for (int x = 0; x < 768; ++x)
    for (int y = 0; y < 742; ++y) {
      const gfx::Color c = picture.GetPixel(x, y);
      target += c == gfx::RGB(120, 120, 0);
      trial_floor += c == gfx::RGB(255, 100, 100);
    }
  EXPECT_GT(target, 0);
  EXPECT_GT(trial_floor, 0);
  EXPECT_LE(trial_floor, 4);  // one colour: every pixel lands on the same cross
  // One colour per image: each histogram is a single peak at 400 units.
  auto dc = gfx::Canvas::Recording({768, 742});
  dc->SetRecording(true);
  PaintPixelLabHistograms(*dc, {0, 0, 768, 742}, data);
  int peaks = 0;
  // Looks for line ends at the height 400, the full height of a histogram. With a single colour
  // the whole count falls into one class, so each channel reaches it.
  for (const std::string& c : dc->Calls()) peaks += c.find(",400)") != std::string::npos && c.rfind("LineTo", 0) == 0;
  EXPECT_GE(peaks, 6);  // three channels of two images
}

}  // namespace
}  // namespace gui::colordiff

#include "gui/colordiff/common/image_graph.h"

namespace gui::colordiff {
namespace {

// A value on a step keeps it, and one just above takes the next: 5 stays 5, while 5.01 becomes 8.
// Zero is a case of its own and gives 100, a negative value gives the smallest step, 0.1, and 9e6
// stays at the largest, 8e6.
TEST(ImageGraph, FullScaleRule) {
  struct Case {
    double m, scale;
  } cases[] = {{0, 100}, {5, 5}, {5.01, 8}, {0.05, 0.1}, {0.1, 0.1}, {9e6, 8e6}, {150, 150}, {-3, 0.1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ImageGraphScale(c.m), c.scale) << c.m;
}

}  // namespace
}  // namespace gui::colordiff

#include "gui/colordiff/common/total_image_views.h"

namespace gui::colordiff {
namespace {

TEST(AngleProfile, PassesThroughItsSevenNodes) {
  const double q[5] = {80, 60, 35, 20, 12};  // geometries 0 (highlight) .. 4
  const auto c = AngleProfile(q);
  // The seven nodes are q read from geometry 4 down to the highlight and then two steps back:
  // indices 4, 3, 2, 1, 0, 1, 2. The position runs from 0 to 1 in sixths, which places the
  // highlight's 80 at 4/6.
  const double nodes[7] = {12, 20, 35, 60, 80, 60, 35};
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(AngleProfileAt(c, k / 6.0), nodes[k], 1e-6) << k;
}

TEST_F(ColourDiffDialogTest, TotalImagesNeedBothImagesAndColourTheirPanels) {
  gfx::Image black = gfx::Image::Create(512, 384), noisy = gfx::Image::Create(512, 384);
  for (int x = 0; x < 512; ++x)
    for (int y = 0; y < 384; ++y) noisy.SetPixel(x, y, (x + y) % 2 ? gfx::RGB(180, 180, 180) : gfx::RGB(60, 60, 60));
  const auto item = CurrentWorkComparison();
  core::ColorDiffDataRecord& data = core::ColorDiffData();
  const gfx::Image* both[2] = {&black, &noisy};
  PrepareComparisonData(&*item, both, data);
  gfx::Image picture = gfx::Image::Create(768, 742);
  // Cleared by hand after the data are complete, so the missing flag alone must keep the picture
  // black. Setting it again below makes the same data paint.
  data.TrialImagePresent = 0;
  {
    gfx::Canvas dc(picture);
    PaintTotalImage(dc, {0, 0, 768, 742}, data);
  }
  EXPECT_EQ(picture.GetPixel(384, 371), gfx::RGB(0, 0, 0));  // one image missing: nothing
  data.TrialImagePresent = 1;
  {
    gfx::Canvas dc(picture);
    PaintTotalImage(dc, {0, 0, 768, 742}, data);
  }
  // The black image has no texture: its rows are one colour; the trial's rows vary.
  const int x0 = (768 - 350) / 2, y0 = (742 - 480) / 2, row = 742 - (y0 + 300);
  // The panels form a block of 350 by 480 centred in the picture, which gives x0 = 209 and y0 =
  // 131. Heights count from the bottom, so the row read is 742 - 431 = 311. The trial's panel
  // begins 175 pixels further right.
  EXPECT_EQ(picture.GetPixel(x0 + 10, row), picture.GetPixel(x0 + 11, row));
  EXPECT_NE(picture.GetPixel(x0 + 175 + 10, row), picture.GetPixel(x0 + 175 + 11, row));
  // Separates a plain panel from one that was not drawn: even a black sample's panel takes a
  // colour here.
  EXPECT_NE(picture.GetPixel(x0 + 10, row), gfx::RGB(0, 0, 0));
  float angles[10] = {15, 25, 45, 75, 110};
  auto dc = gfx::Canvas::Recording({768, 742});
  dc->SetRecording(true);
  PaintImageMetamerism(*dc, {0, 0, 768, 742}, 9, {&data, angles, 5, 0, core::ColorDiffToggles});
  int index_lines = 0;
  // The text begins with 15 degrees, the first shown geometry, and the search takes in the
  // observer, so the match is the one line for 2 degrees.
  for (const std::string& c : dc->Calls()) index_lines += c.find("\"MI( 2 Deg.)     15:") != std::string::npos;
  EXPECT_EQ(index_lines, 1);
}

}  // namespace
}  // namespace gui::colordiff
