// The RA-532H measurement window against the surface analyser's simulator on a pseudo-terminal.

#include "gui/instruments/ra532h_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/ra532h_state.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/state/vexa_view_state.h"
#include "instruments/sim/ra532h_device.h"
#include "platform/gfx/resources.h"
#include "platform/serial/serial.h"
#include "platform/testkit/driver.h"

namespace gui::instruments {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using ::instruments::sim::Ra532hSimulator;

// A glossy sample: a sharp peak at 20 degrees, a wider one at 60, both in the crop window.
std::vector<std::uint32_t> Table(double peak, double width) {
  // The raw table is row-major, 64 rows of 256. Where d2 is 0, at row 33 and column 128, the cell
  // holds 1000 * (peak + 0.4), so a peak of 90 is stored as 90400 and read back by the dialog as
  // 90.4.
  std::vector<std::uint32_t> values(64 * 256);
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 256; ++c) {
      // The bump is four times narrower across rows than across columns: with width 10 it falls to
      // 1/e at column 138 but already 2.5 rows from the centre.
      const double d2 = std::pow((c - 128) / width, 2) + std::pow((r - 33) / (width / 4), 2);
      values[r * 256 + c] = static_cast<std::uint32_t>(1000 * (peak * std::exp(-d2) + 0.4));
    }
  }
  return values;
}

class Ra532hDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These settings are globals that the dialog reads when it opens, so they must be in place
    // before a test constructs one.
    core::Ra532hWaitPercent = 0;
    device_.Start();
    // The port setting is one less than the COM number: 3 below reaches the simulator registered
    // as port 4.
    platform::serial::SetComPortPath(4, device_.path());
    core::CurrentSurfaceAnalyzer = 0;
    core::SettingsBlock.SurfaceAnalyzerPortSetting = 3;
    core::SurfaceResult = {};
    core::ResetGraphViewStateForTests();
    ::instruments::sim::Ra532hReading reading;
    reading.gloss[0] = 84.2f, reading.gloss[1] = 91.5f, reading.gloss[2] = 97.8f;
    reading.haze = 14.3f;
    reading.clarity = {42.0f, 61.5f, 78.2f, 88.9f};
    for (int n = 0; n < 200; ++n) {
      // The bell is centred on sample 100, with 1500 there and 551 at sample 112, one width away.
      reading.profile20[n] = static_cast<std::uint16_t>(1500 * std::exp(-std::pow((n - 100) / 12.0, 2)));
      reading.profile60[n] = static_cast<std::uint16_t>(900 * std::exp(-std::pow((n - 100) / 25.0, 2)));
    }
    // This has to follow the loop, which would put 1500 back into the sample.
    reading.profile20[100] = 2345;  // above the scale: 200.0
    reading.cs20 = 3.2f, reading.cs60 = 5.1f;
    // The simulator answers by command code: 0xA0 with the result block, 0xA4 with the 20-degree
    // table and 0xA5 with the 60-degree table. The two tables differ in height and width, so a
    // mix-up would show.
    device_.SetPayload(0xA0, ::instruments::sim::Ra532hResultBlock(reading));
    device_.SetPayload(0xA4, ::instruments::sim::Ra532hTable(Table(90, 10)));
    device_.SetPayload(0xA5, ::instruments::sim::Ra532hTable(Table(45, 24)));
    device_.SetPayload(0xAB, std::string(4, '\0'));
  }
  void TearDown() override {
    // The wait factor, port path and view state outlive the fixture, so they are put back here for
    // whatever test runs next in the process.
    core::Ra532hWaitPercent = 100;
    platform::serial::SetComPortPath(4, "");
    core::ResetGraphViewStateForTests();
  }
  // The codes of the commands the instrument received since the last call.
  std::vector<int> Codes() {
    std::vector<int> codes;
    // The code is the packet's second byte. The cast to unsigned matters where char is signed:
    // 0xA0 would otherwise come out as -96 and match no expected list.
    for (const std::string& packet : device_.Commands()) codes.push_back(static_cast<std::uint8_t>(packet[1]));
    // Clearing makes each call cover only what was sent since the call before, so a test can drop
    // earlier traffic by calling Codes and ignoring the answer.
    device_.ClearCommands();
    return codes;
  }
  Ra532hSimulator device_;
};

TEST(Ra532hPlotScale, FullScaleAndColours) {
  EXPECT_EQ(BrdfFullScale(0), 1);
  // A value between two scales goes up to the next one, 2.2 to 2.5, while 250 is itself a scale
  // and stays. Zero still gets a scale of 1.
  EXPECT_EQ(BrdfFullScale(2.2), 2.5);
  EXPECT_EQ(BrdfFullScale(250), 250);
  EXPECT_EQ(BrdfColourMap(120), gfx::RGB(0, 50, 250));
  EXPECT_EQ(BrdfColourMap(0), gfx::RGB(0, 0, 0));
  EXPECT_EQ(BrdfColourMap(650), gfx::RGB(100, 40, 20));
  EXPECT_EQ(BrdfColourMap(450), gfx::RGB(125, 215, 0));
}

TEST_F(Ra532hDialogTest, MeasureShowsTheSimulatedSampleAndOkHandsItOver) {
  core::SurfaceResult.gloss60 = 12.5f;                  // left by an earlier measurement
  core::PictureWidth = 640, core::PictureHeight = 480;  // left by another picture window
  testkit::Prompts prompts;
  CZQMeasureDialogRA532H dialog;
  // The lambda runs while the window is open and drives it; RunModal returns the code the dialog
  // closed with. Checks on what is handed over therefore come after this call.
  const int result = testkit::RunModal(dialog, [&](testkit::Driver& d) {
    EXPECT_EQ(core::Ra532hDialogState.online, 1);
    EXPECT_EQ(core::PictureWidth, 0);
    EXPECT_EQ(core::PictureHeight, 0);
    // Opening copies the current result into the work record, so the window starts from the values
    // of the earlier measurement.
    EXPECT_EQ(core::Ra532hWorkRecord.values.gloss60, 12.5f);
    EXPECT_EQ(Codes(), std::vector<int>{0x22});
    d.Click(kRa532hMeasure);
    // One click runs the whole sequence in this order: result block, 20-degree table, 60-degree
    // table, then 0xAB.
    EXPECT_EQ(Codes(), (std::vector<int>{0xA0, 0xA4, 0xA5, 0xAB}));
    const core::SurfaceResultRecord& w = core::Ra532hWorkRecord.values;
    EXPECT_EQ(w.gloss60, 91.5f);
    EXPECT_EQ(w.brdf1d20[100], 200.0f);
    // Raw row 33, column 128 is row 25, column 100 of the 50 by 200 crop, which thus starts at row
    // 8, column 28. The turn then moves it to [24][99].
    EXPECT_FLOAT_EQ(w.brdf2d20[49 - 25][199 - 100], 90.4f);  // the peak, turned by 180 degrees
    EXPECT_EQ(core::Ra532hDialogState.status, core::Ra532hStatus::kStandBy);
    EXPECT_EQ(core::SurfaceResult.gloss60, 12.5f);  // not before OK
    d.Paint();
    EXPECT_TRUE(d.Screenshot("ra532h_dialog_measured.png"));
    // Log scale, then the 20-degree surface alone by a double click in the upper left.
    d.Click(kRa532hLog);
    EXPECT_EQ(core::Ra532hDialogState.logScale, 1);
    // GetWindowRect answers in screen coordinates, but DoubleClickAt takes points relative to the
    // dialog, hence the conversion.
    const ui::Rect plot = d.Get<ui::Window>(kRa532hPlot).GetWindowRect();
    ui::Rect client = plot;
    dialog.ScreenToClient(&client);
    d.DoubleClickAt({client.left + 20, client.top + 20});
    EXPECT_EQ(core::Ra532hDialogState.plotLayout, 1);
    d.DoubleClickAt({client.left + 300, client.top + 300});
    EXPECT_EQ(core::Ra532hDialogState.plotLayout, 0);
    EXPECT_TRUE(d.Screenshot("ra532h_dialog_log.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::SurfaceResult.gloss60, 91.5f);
  EXPECT_FLOAT_EQ(core::SurfaceResult.haze, 14.3f);
  // The whole run, from opening to OK, raised no message box.
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(Ra532hDialogTest, FailedMeasureKeepsTheOldValuesAndReturnHandsNothingBack) {
  core::SurfaceResult.gloss20 = 33.0f;
  // One single value and one table cell are seeded, so a partial takeover of either sort would be
  // noticed.
  core::SurfaceResult.brdf2d20[3][3] = 7.0f;
  device_.SetPayload(0xA5, "");
  // Eight bytes are announced and none follow, so the failure comes after 0xA0 and 0xA4 were
  // answered in full. The new gloss20 of 84.2 has arrived by then and still must not show up.
  device_.AnnounceLength(0xA5, 8);  // the 60-degree table never comes
  CZQMeasureDialogRA532H dialog;
  const int result = testkit::RunModal(dialog, [&](testkit::Driver& d) {
    Codes();
    d.Click(kRa532hMeasure);
    // The sequence stops at the failed table: 0xAB is not sent.
    EXPECT_EQ(Codes(), (std::vector<int>{0xA0, 0xA4, 0xA5}));
    // No mixture of new values and old tables.
    EXPECT_EQ(core::Ra532hWorkRecord.values.gloss20, 33.0f);
    EXPECT_EQ(core::Ra532hWorkRecord.values.brdf2d20[3][3], 7.0f);
    EXPECT_EQ(core::Ra532hDialogState.status, core::Ra532hStatus::kStandBy);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(core::SurfaceResult.gloss20, 33.0f);
}

TEST_F(Ra532hDialogTest, LedsCameraAndViewControls) {
  CZQMeasureDialogRA532H dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    Codes();
    d.Click(kRa532hLed20);
    // Camera light off, the other two LEDs off, then its own on.
    EXPECT_EQ(Codes(), (std::vector<int>{0x0A, 0x0E, 0x0F, 0x0D}));
    EXPECT_EQ(core::Ra532hDialogState.ledSelection, 1);
    EXPECT_EQ(d.Pixel(kRa532hLed20Lamp, 1, 1), gfx::RGB(0, 255, 255));
    d.Click(kRa532hLed20);
    // 0x0D is sent both for on and for off, and Codes keeps only the code byte, so the change of
    // state is checked through ledSelection. The other two LEDs need no command this time.
    EXPECT_EQ(Codes(), (std::vector<int>{0x0A, 0x0D}));
    EXPECT_EQ(core::Ra532hDialogState.ledSelection, 0);

    // Red and blue change with the row and green with the column, so the frame is a visible
    // gradient. The cast keeps the low byte: green would start again from 0 at column 128.
    device_.SetPayload(0xA3, ::instruments::sim::Ra532hFrame([](int r, int c) -> std::array<std::uint8_t, 3> {
                         return {static_cast<std::uint8_t>(60 + r), static_cast<std::uint8_t>(2 * c),
                                 static_cast<std::uint8_t>(90 + r / 2)};
                       }));
    d.Click(kRa532hViewCamera);
    EXPECT_EQ(Codes(), (std::vector<int>{0x0C, 0x0A}));
    EXPECT_EQ(core::Ra532hDialogState.cameraOn, 1);
    // The timer is fired by hand instead of waiting for it, and one tick fetches one frame. ASSERT
    // ends the test here if no timer is running, as the picture checks below depend on it.
    ASSERT_TRUE(d.FireTimer(1));
    EXPECT_EQ(Codes(), std::vector<int>{0xA3});
    EXPECT_NE(d.Pixel(kRa532hCamera, 100, 100), gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("ra532h_dialog_camera.png"));
    d.Click(kRa532hViewCamera);
    // Switching off sends the same two codes as switching on, so the flag and the stopped timer
    // are what tell the two apart.
    EXPECT_EQ(Codes(), (std::vector<int>{0x0C, 0x0A}));
    EXPECT_EQ(core::Ra532hDialogState.cameraOn, 0);
    EXPECT_FALSE(d.TimerRunning(1));

    // The view presets are picture buttons, TRI up and down among them.
    for (int id : {kRa532hViewTri, kRa532hViewAb, kRa532hViewLa, kRa532hViewLb})
      EXPECT_EQ(d.Get<ui::Button>(id).GetButtonStyle() & ui::BS_TYPEMASK, ui::BS_OWNERDRAW) << id;
    EXPECT_TRUE(gfx::LoadResource("TRIU") && gfx::LoadResource("LBD"));
    d.Click(kRa532hViewTri);
    d.Scroll(kRa532hZoomBar, ui::SB_LINERIGHT);
    // The TRI preset puts the zoom bar at 80, and one line step adds 1, which is 0.01 of scale.
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 0.81);
    EXPECT_EQ(core::View3DState.turnAngle, -45);
    d.Click(kRa532hViewAb);
    EXPECT_EQ(core::View3DState.tiltAngle, 90);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(Ra532hDialogTest, PlotMouseTurnsZoomsAndPicksTheLayout) {
  CZQMeasureDialogRA532H dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    ui::Rect plot = d.Control(kRa532hPlot).GetWindowRect();
    dialog.ScreenToClient(&plot);
    const int hw = plot.Width() / 2, hh = plot.Height() / 2;
    const ui::Point centre{plot.left + hw, plot.top + hh};
    auto at = [&](int x, int y) { return ui::Point{plot.left + x, plot.top + y}; };
    // A reference, so each check below reads the layout as it is at that moment.
    auto& layout = core::Ra532hDialogState.plotLayout;

    // Quadrants of the four-part view pick one picture; any double-click over it returns.
    struct Case {
      // The cases form a chain: each one starts in the layout the one before it left, so their
      // order can't be changed freely.
      ui::Point pt;
      int from, to;
    } cases[] = {{at(hw / 2, hh / 2), 0, 1},      {at(3, 3), 1, 0},
                 {at(hw / 2, hh + hh / 2), 0, 2}, {centre, 2, 0},
                 {at(hw + hw / 2, hh / 2), 0, 3}, {at(2, plot.Height() - 3), 3, 0},
                 {at(hw + 5, hh + 5), 0, 4},      {at(hw, hh / 2), 4, 0},
                 {at(hw, hh / 2), 0, 0}};  // on the half line: stays
    for (const Case& c : cases) {
      // ASSERT stops the chain at the first case out of step, since the later ones would start
      // from the wrong layout.
      ASSERT_EQ(layout, c.from);
      d.DoubleClickAt(c.pt);
      EXPECT_EQ(layout, c.to) << c.pt.x << "," << c.pt.y;
    }
    d.DoubleClickAt({plot.right + 5, plot.top + 5});  // beside the plot
    EXPECT_EQ(layout, 0);

    // A left drag turns by one bar step per ten pixels, a right drag zooms by one per three.
    d.Click(kRa532hViewTri);
    // 25 pixels make two whole steps and the remaining five don't count: the turn goes from the
    // preset's -45 to -43. The 20 pixels upwards are two steps of elevation.
    d.Drag(centre, {centre.x + 25, centre.y - 20});
    EXPECT_EQ(d.Get<ui::ScrollBar>(kRa532hAzimuthBar).GetScrollPos(), 362);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kRa532hElevationBar).GetScrollPos(), 373);
    EXPECT_EQ(core::View3DState.turnAngle, -43);
    EXPECT_EQ(core::View3DState.tiltAngle, 13);
    EXPECT_FALSE(d.HasCapture());
    // Nine pixels at three per step are three steps, from the preset's 80 to 83.
    d.Drag(centre, {centre.x, centre.y + 9}, 3, true);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kRa532hZoomBar).GetScrollPos(), 83);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 0.83);

    // The wheel changes the perspective: scale and viewer distance together, over all of the
    // plot wherever the window stands on the screen.
    dialog.SetWindowPos(ui::ZOrder::kTop, 240, 160, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOZORDER);
    d.Pump(50);
    // The point is relative to the dialog, so moving the window leaves it valid.
    const ui::Point corner = at(20, 20);
    d.Wheel(corner, 120);
    // One notch of 120 gives the base 410 / 400 = 1.025: the scale becomes about 1.0074 and the
    // distance about 6528.
    EXPECT_DOUBLE_EQ(core::View3DState.scaleY, std::pow(410.0 / 400, 0.3));
    EXPECT_DOUBLE_EQ(core::View3DState.viewerDistance, 6000 * std::pow(410.0 / 400, 410.0 / 120));
    // A notch beside the plot must change nothing, so the expected scale is the same as before.
    d.Wheel({plot.right + 5, plot.top + 5}, -120);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleY, std::pow(410.0 / 400, 0.3));
    d.Wheel(centre, -120);
    // The opposite notch divides by the same factors, which brings scale and distance back to
    // where they began.
    EXPECT_DOUBLE_EQ(core::View3DState.scaleZ, 1.0);
    EXPECT_DOUBLE_EQ(core::View3DState.viewerDistance, 6000);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(Ra532hDialogTest, OfflineWindowStillRunsItsSequences) {
  core::CurrentSurfaceAnalyzer = 0;
  core::SettingsBlock.SurfaceAnalyzerPortSetting = 45;  // no such port
  CZQMeasureDialogRA532H dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    EXPECT_EQ(core::Ra532hDialogState.online, 0);
    EXPECT_EQ(core::Ra532hDialogState.status, core::Ra532hStatus::kConnectionError);
    d.Click(kRa532hMeasure);
    // Offline, the sequence still runs to its end, and the status moves from the connection error
    // to stand-by.
    EXPECT_EQ(core::Ra532hDialogState.status, core::Ra532hStatus::kStandBy);
    d.Click(ui::IDOK);
  });
  // The simulator is running on port 4 all the while, so an empty list shows that nothing was sent
  // to it by mistake.
  EXPECT_TRUE(device_.Commands().empty());
}

}  // namespace
}  // namespace gui::instruments
