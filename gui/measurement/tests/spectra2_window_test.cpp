// The Spectra2 views inside the measurement window: the image pane follows "#", the
// analysis pane keeps its view, and a slot button without the measuring program says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/spectra2_views.h"
#include "instruments/instrument_models.h"
#include "platform/testkit/driver.h"

namespace gui::measurement {
namespace {

namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace ui = platform::ui;
using gfx::RGB;

class Spectra2Window : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ClearMeasurementResult();  // an earlier test may leave filled slots
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::MeasureConditions.MeasureType = 0;
    core::SpectralViewMode = 0;
    core::ClearMeasurementResult();  // the slots another test filled would count as measured
    core::DataReady = 0;
  }
  void TearDown() override {
    core::CurrentInstrumentModel = 0;
    core::SpectralViewMode = 0;
    core::ClearMeasurementResult();
    std::memset(core::DaBBuffer, 0, sizeof core::DaBBuffer);
    std::memset(core::DaCBuffer, 0, sizeof core::DaCBuffer);
    std::memset(core::DatSideBuffer, 0, sizeof core::DatSideBuffer);
  }
  static void FillFloats(std::uint8_t* bytes, std::size_t size, float v) {
    for (std::size_t i = 0; i + 4 <= size; i += 4) std::memcpy(bytes + i, &v, 4);
  }
  testkit::Prompts prompts;
};

TEST_F(Spectra2Window, ProfilerImagePaneFollowsTheToggleAndTheHistogramStays) {
  core::CurrentInstrumentModel = 44;
  instruments::LoadInstrumentGeometry();
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // A reading of the open window (the window opens without the last one).
    FillFloats(core::DaBBuffer, sizeof core::DaBBuffer, 1000.0f);  // 25 on the scale
    FillFloats(core::DaCBuffer, sizeof core::DaCBuffer, 50.0f);    // 52.5 on the scale
    dlg.Invalidate();
    d.Paint();
    const gfx::Rect image = d.Control(kMeasureImagePane).GetClientRect();
    const gfx::Rect analysis = d.Control(kMeasureAnalysisPane).GetClientRect();
    const int cx = image.Width() / 2, cy = image.Height() / 2;
    const int ox = static_cast<int>(0.22 * analysis.Width()), oy = static_cast<int>(0.85 * analysis.Height());
    EXPECT_EQ(d.Pixel(kMeasureImagePane, cx, cy), RainbowScale(25.0));
    EXPECT_EQ(d.Pixel(kMeasureAnalysisPane, ox + 10, oy), RGB(0, 255, 255));  // the histogram's frame
    d.Click(kMeasureViewToggle);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("measure_window_spectra2_profiler_topography.png"));
    EXPECT_EQ(core::SpectralViewMode, 1);
    EXPECT_EQ(d.Pixel(kMeasureImagePane, cx, cy), RainbowScale(52.5));
    EXPECT_EQ(d.Pixel(kMeasureAnalysisPane, ox + 10, oy), RGB(0, 255, 255));
    d.Click(kMeasureViewToggle);
    d.Paint();
    EXPECT_EQ(d.Pixel(kMeasureImagePane, cx, cy), RainbowScale(25.0));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(Spectra2Window, GuideWindowShowsTheReflectionGraphAndTheLinearMatrix) {
  core::CurrentInstrumentModel = 43;
  instruments::LoadInstrumentGeometry();
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int row = 0; row < 19; ++row)
      for (int n = 0; n <= 30; ++n) {
        const float v = static_cast<float>(30 + 2 * row + 25 * std::sin(n / 5.0));
        std::memcpy(core::DatSideBuffer + 576 + 4 * (62 * row + n), &v, 4);
      }
    for (int k = 0; k < 12; ++k)
      for (int j = 2; j <= 36; ++j) {
        const float v = static_cast<float>(std::max(0.0, 1.2 - 0.06 * std::abs(j - 4 - 3 * k)));
        std::memcpy(core::DatSideBuffer + 5288 + 4 * (43 * k + j), &v, 4);
      }
    dlg.Invalidate();
    d.Paint();
    EXPECT_TRUE(d.Screenshot("measure_window_spectra2_guide.png"));
    d.Click(kMeasureViewToggle);
    EXPECT_TRUE(d.Screenshot("measure_window_spectra2_guide_log_matrix.png"));
    // The slot button runs the measuring program; it is not installed here, so no reading
    // comes and the slot stays empty.
    d.Click(kMeasureSlotButton1);
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::measurement
