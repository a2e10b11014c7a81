// The CM36-dG's panes in the measurement window, headless, against the instrument in memory
// behind the stand-in of its SDK: the live finder picture cropped and centred, the mirror
// reading, the measurement image, a finder that does not switch on, and the measuring type
// the settings report reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "gui/measurement/measure_dialog.h"
#include "instruments/cm36dg_driver.h"
#include "instruments/sim/cmmi_instrument.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::measurement {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// A picture whose every pixel tells where it lies: red the column's low byte, green the
// row's, blue the high bits of both (0x00RRGGBB). `tint` tells two pictures apart.
std::uint32_t At(int x, int y, int tint) {
  const std::uint32_t blue = static_cast<std::uint32_t>(((x >> 8) | ((y >> 8) << 3) | tint) & 0xFF);
  return (static_cast<std::uint32_t>(x & 0xFF) << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) | blue;
}
std::vector<std::uint32_t> Picture(int w, int h, int tint = 0) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = At(x, y, tint);
  return pixels;
}
gfx::Color Shown(int x, int y, int tint = 0) {
  const std::uint32_t p = At(x, y, tint);
  return gfx::RGB(static_cast<int>(p >> 16) & 0xFF, static_cast<int>(p >> 8) & 0xFF, static_cast<int>(p) & 0xFF);
}
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0), kFrame = gfx::RGB(100, 100, 100);

class FinderPane : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdk.installed());
    instruments::UnloadCmmiSdk();
    core::CurrentInstrumentModel = 45;
    core::SettingsBlock.InstrumentPortSetting = 0;
    core::SettingsBlock.MeasureTriggerSetting = 1;
    core::Cm36dgMeasurementType = 0;
    core::FinderCameraState = 0;
    core::FinderImage.Width = core::FinderImage.Height = 0;
    std::memset(core::FinderImage.Pixels, 0, sizeof core::FinderImage.Pixels);
  }
  void TearDown() override {
    instruments::UnloadCmmiSdk();
    core::FinderCameraState = 0;
    core::SettingsBlock.MeasureTriggerSetting = 0;
    core::CurrentInstrumentModel = 0;
    core::ClearMeasurementResult();
    core::DataReady = 0;
    core::CurrentSlot = 0;
  }
  static ui::Rect Pane(testkit::Driver& d) { return d.Control(kMeasureImagePane).GetClientRect(); }
  // "#" once: the camera on, the 100 ms timer running.
  static void SwitchOn(testkit::Driver& d) {
    d.Click(kMeasureViewToggle);
    ASSERT_EQ(core::FinderCameraState, 1);
    ASSERT_TRUE(d.TimerRunning(kMeasureTimer));
    EXPECT_EQ(d.TimerInterval(kMeasureTimer), 100u);
  }

  instruments::sim::CmmiInstrument sdk{CMMISDK_STANDIN};
  testkit::Prompts prompts;
};

TEST_F(FinderPane, LargePictureShowsItsTopLeft640x480Centred) {
  sdk.SetImage(700, 500, Picture(700, 500));
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    SwitchOn(d);
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));
    EXPECT_EQ(core::FinderImage.Width, 700);
    const ui::Rect pane = Pane(d);
    const int x0 = (pane.Width() - 640) / 2, y0 = (pane.Height() - 480) / 2;
    // Pane pixel (px, py) shows picture pixel (px - x0, py - y0) of the 700-pixel rows.
    const int points[][2] = {{0, 0}, {pane.Width() - 1, pane.Height() - 1}, {pane.Width() / 2, pane.Height() / 3}};
    for (const auto& p : points) {
      const int ix = p[0] - x0, iy = p[1] - y0;
      if (ix < 0 || iy < 0 || ix >= 640 || iy >= 480) continue;  // a pane larger than the crop
      EXPECT_EQ(d.Pixel(kMeasureImagePane, p[0], p[1]), Shown(ix, iy)) << p[0] << "," << p[1];
    }
    // Columns 640 and beyond and rows 480 and beyond are never drawn.
    if (x0 + 641 < pane.Width()) {
      EXPECT_EQ(d.Pixel(kMeasureImagePane, x0 + 641, pane.Height() / 2), kBlack);
    }
    ASSERT_TRUE(d.Screenshot("cm36dg_finder_large.png"));
    d.Click(kMeasureViewToggle);  // mirror: the shown 640 columns, right to left
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));
    const int px = pane.Width() / 2, py = pane.Height() / 2;
    if (px - x0 >= 0 && px - x0 < 640 && py - y0 >= 0 && py - y0 < 480) {
      EXPECT_EQ(d.Pixel(kMeasureImagePane, px, py), Shown(639 - (px - x0), py - y0));
    }
    d.Click(kMeasureViewToggle);  // off
    EXPECT_EQ(core::FinderCameraState, 0);
    EXPECT_FALSE(d.TimerRunning(kMeasureTimer));
    d.Click(ui::IDCANCEL);
  });
  const std::vector<std::string> calls = sdk.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetFinderEnable 1"), calls.end());
  // Off: the finder switched off, then the connection closed.
  const auto off = std::find(calls.rbegin(), calls.rend(), "SetFinderEnable 0");
  ASSERT_NE(off, calls.rend());
  ASSERT_NE(off, calls.rbegin());
  EXPECT_EQ(*std::prev(off), "Disconnect");
}

TEST_F(FinderPane, SmallPictureIsCentredInAGreyFrame) {
  constexpr int w = 100, h = 60;
  sdk.SetImage(w, h, Picture(w, h));
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    SwitchOn(d);
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));
    const ui::Rect pane = Pane(d);
    ASSERT_GT(pane.Width(), w + 4);
    ASSERT_GT(pane.Height(), h + 4);
    const int x0 = (pane.Width() - w) / 2, y0 = (pane.Height() - h) / 2;
    ASSERT_TRUE(d.Screenshot("cm36dg_finder_small.png"));
    EXPECT_EQ(d.Pixel(kMeasureImagePane, x0 + 5, y0 + 7), Shown(5, 7));
    EXPECT_EQ(d.Pixel(kMeasureImagePane, x0 + w - 1, y0 + h - 1), Shown(w - 1, h - 1));
    // The frame runs from (x0, y0) to (x0 + w, y0 + h), one pixel wide.
    EXPECT_EQ(d.Pixel(kMeasureImagePane, x0 + w / 2, y0), kFrame);
    EXPECT_EQ(d.Pixel(kMeasureImagePane, x0 + w, y0 + h / 2), kFrame);
    EXPECT_EQ(d.Pixel(kMeasureImagePane, x0 + w / 2, y0 + h), kFrame);
    EXPECT_EQ(d.Pixel(kMeasureImagePane, x0, y0 + h / 2), kFrame);
    for (const auto& outside : {ui::Point{x0 - 1, y0 - 1}, ui::Point{x0 + w + 1, y0 + h / 2},
                                ui::Point{x0 + w / 2, y0 + h + 1}, ui::Point{2, 2}}) {
      EXPECT_EQ(d.Pixel(kMeasureImagePane, outside.x, outside.y), kBlack) << outside.x << "," << outside.y;
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(FinderPane, MirrorReadingMirrorsTheLivePictureOnlyAndAMeasurementStopsTheFinder) {
  constexpr int w = 120, h = 80;
  sdk.SetImage(w, h, Picture(w, h));
  sdk.SetSpectrum(10, 4000);
  sdk.SetSpectrum(11, 2000);
  sdk.SetSpectrum(0, 87, 1);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    SwitchOn(d);
    const ui::Rect pane = Pane(d);
    const int x0 = (pane.Width() - w) / 2, y0 = (pane.Height() - h) / 2;
    const auto pixel = [&](int x, int y) { return d.Pixel(kMeasureImagePane, x0 + x, y0 + y); };
    d.Click(kMeasureViewToggle);
    ASSERT_EQ(core::FinderCameraState, 2);
    EXPECT_TRUE(d.TimerRunning(kMeasureTimer));
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));
    EXPECT_EQ(pixel(3, 10), Shown(w - 1 - 3, 10));
    EXPECT_EQ(pixel(w - 2, 20), Shown(1, 20));
    // The picture held, drawn again, is never mirrored.
    EXPECT_EQ(dlg.DrawFinderImage(2), 0);
    EXPECT_EQ(pixel(3, 10), Shown(3, 10));

    // A reading switches the finder off first and shows the measurement image as it is.
    sdk.SetImage(w, h, Picture(w, h, 0x40));
    d.Click(kMeasureSlotButton1);
    EXPECT_EQ(core::FinderCameraState, 0);
    EXPECT_FALSE(d.TimerRunning(kMeasureTimer));
    EXPECT_EQ(core::SlotUse[0], 1);
    EXPECT_EQ(pixel(3, 10), Shown(3, 10, 0x40));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

TEST_F(FinderPane, FinderThatCannotSwitchOnLeavesTheCameraOffWithoutTimer) {
  sdk.SetImage(10, 10, Picture(10, 10));
  sdk.SetStatus("SetFinderEnable", 5);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kMeasureViewToggle);
    EXPECT_EQ(prompts.Texts().back(), "Finder ON Error.");
    EXPECT_EQ(core::FinderCameraState, 0);
    EXPECT_FALSE(d.TimerRunning(kMeasureTimer));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts().size(), 1u);
  // No picture was asked for.
  const std::vector<std::string> calls = sdk.Calls();
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "GetImage"), calls.end());
  EXPECT_EQ(core::FinderImage.Width, 0);
}

TEST_F(FinderPane, AnotherInstrumentsPaneIsNotOverwrittenByTheFinder) {
  sdk.SetImage(10, 10, Picture(10, 10));
  const auto captures = [&] {
    const std::vector<std::string> calls = sdk.Calls();
    return std::count(calls.begin(), calls.end(), "GetImage");
  };
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    SwitchOn(d);
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));
    EXPECT_EQ(captures(), 1);
    d.Choose(kMeasureInstrumentCombo, 24);
    ASSERT_EQ(core::CurrentInstrumentModel, 24);
    ASSERT_TRUE(d.FireTimer(kMeasureTimer));  // the camera is still on
    EXPECT_EQ(captures(), 1);
    d.Click(ui::IDCANCEL);
  });
}

// Whether the band of the settings report's line at `y` (font height 14) holds `colour`.
bool LineHas(testkit::Driver& d, int y, gfx::Color colour) {
  const ui::Rect pane = d.Control(kMeasureAnalysisPane).GetClientRect();
  for (int row = y; row < y + 14 && row < pane.Height(); ++row)
    for (int x = 0; x < pane.Width(); ++x)
      if (d.Pixel(kMeasureAnalysisPane, x, row) == colour) return true;
  return false;
}

TEST_F(FinderPane, SettingsReportMarksTheAnswersOutsideTheirTablesAsFailed) {
  constexpr gfx::Color kNormal = gfx::RGB(180, 180, 180), kFailed = gfx::RGB(220, 80, 80);
  struct Case {
    const char* name;
    int connect_status;
    int type, mode, specular, averages, area, uv;  // the SDK's values
    bool failed[6];                                // type, mode, specular, averaging, lens, UV
  };
  const Case cases[] = {
      {"all known, 10 averages, lens moving", 0, 1, 0, 2, 10, -99, 0, {}},
      {"no averaging", 0, 0, 1, 0, 0, 2, 7, {false, false, false, true, false, false}},
      {"values outside the tables", 0, 5, 5, 5, 11, 7, 99, {true, true, true, true, true, true}},
      {"not connected", 10, 0, 0, 0, 1, 2, 0, {true, true, true, true, true, true}},
  };
  constexpr int kLineY[6] = {40, 55, 70, 85, 100, 115};
  for (const Case& c : cases) {
    sdk.SetStatus("Connect", c.connect_status);
    sdk.SetValue("GetMeasurementType", c.type);
    sdk.SetValue("GetMeasurementMode", c.mode);
    sdk.SetValue("GetSpecularComponent", c.specular);
    sdk.SetValue("GetAutoAverageTimes", c.averages);
    sdk.SetValue("GetMeasurementArea", c.area);
    sdk.SetValue("GetUv", c.uv);
    core::Cm36dgMeasurementType = 1;
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(LineHas(d, kLineY[i], kFailed), c.failed[i]) << c.name << " line " << i;
        EXPECT_EQ(LineHas(d, kLineY[i], kNormal), !c.failed[i]) << c.name << " line " << i;
      }
      EXPECT_TRUE(LineHas(d, 140, gfx::RGB(220, 220, 180))) << c.name;  // "CAMERA : OFF"
      d.Click(ui::IDCANCEL);
    });
    // Only a known answer changes the measuring type.
    EXPECT_EQ(core::Cm36dgMeasurementType, c.failed[0] ? 1 : c.type) << c.name;
  }
}

TEST_F(FinderPane, MirrorReadingDrawsOnlyTheCameraLineOverTheReport) {
  sdk.SetImage(10, 10, Picture(10, 10));
  const auto queries = [&] {
    const std::vector<std::string> calls = sdk.Calls();
    return std::count(calls.begin(), calls.end(), "GetMeasurementType");
  };
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    SwitchOn(d);
    EXPECT_TRUE(LineHas(d, 140, gfx::RGB(230, 230, 80)));  // "CAMERA : ON NORMAL READING"
    const auto before = queries();
    d.Click(kMeasureViewToggle);
    EXPECT_EQ(queries(), before);                          // not read again
    EXPECT_TRUE(LineHas(d, 140, gfx::RGB(80, 230, 80)));   // "CAMERA : ON MILLER READING"
    EXPECT_TRUE(LineHas(d, 40, gfx::RGB(180, 180, 180)));  // the report stays
    // ... also when a button draws the pane again.
    d.Click(kMeasureShowAngle1 + 1);
    EXPECT_EQ(queries(), before);
    EXPECT_TRUE(LineHas(d, 40, gfx::RGB(180, 180, 180)));
    EXPECT_TRUE(LineHas(d, 140, gfx::RGB(80, 230, 80)));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(FinderPane, MeasuringTypeTheReportReadsChoosesTheRoutineAndTheCalibrationSteps) {
  sdk.SetValue("GetMeasurementType", 1);  // the instrument is set to transmittance
  sdk.SetSpectrum(16, 3000);
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::Cm36dgMeasurementType, 1);
    d.Click(kMeasureSlotButton1);
    EXPECT_EQ(core::SlotUse[0], 1);
    EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][0][0], 30.04);
    d.Click(kMeasureCalibration);
    EXPECT_TRUE(d.Enabled(kMeasureSlotButton1 + 1));
    EXPECT_FALSE(d.Enabled(kMeasureSlotButton1 + 2));  // zero and white only
    d.Click(kMeasureCalibration);
    d.Click(ui::IDCANCEL);
  });
  const std::vector<std::string> calls = sdk.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Spectrum 16"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "Spectrum 10"), calls.end());
}

}  // namespace
}  // namespace gui::measurement
