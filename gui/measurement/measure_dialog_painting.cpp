// The measurement window's painting: the status message, the instrument picture, the
// spectral, slot and values panels, the equipment settings and the selector lamps.

#include <span>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/asc_measurement.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/work_tables.h"
#include "gui/graphs/flake_painters.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/measure_dialog_shared.h"
#include "gui/measurement/measure_value_panels.h"
#include "instruments/cm36dg_driver.h"
#include "instruments/device_object.h"
#include "platform/text/text.h"

namespace gui::measurement {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using namespace measure_window;

namespace {

// Zero means the slot holds no usable reading. The acquire load orders the later reads of the
// slot's spectra after the flag.
int Grade(int slot) { return core::MeasurementBuffer.SlotFilled[slot].load(std::memory_order_acquire); }

}  // namespace

// The base class runs first, so the colours set here for static controls override its own. Other
// control types keep the brush the base chose.
gfx::Brush CZQMeasureDlg::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  gfx::Brush brush = Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color == ui::CTLCOLOR_DLG) return background_brush_;
  if (ctl_color == ui::CTLCOLOR_STATIC) {
    dc.SetBkColor(RGB(95, 95, 95));
    dc.SetTextColor(RGB(255, 255, 255));
    return background_brush_;
  }
  return brush;
}

// The panels draw through device contexts of their own panes, yet the PaintDC is needed:
// constructing it marks the dialog's update region as painted, without which paint messages would
// keep coming. OnTimer also calls this directly after a reading.
void CZQMeasureDlg::OnPaint() {
  ui::PaintDC paint(*this);
  DrawInstrumentPicture();
  DrawSpectralPanel();
  DrawSlotPanel();
  DrawValuesPanel();
  RedrawGraph();
  DrawImagePanel();
  DrawAnalysisPanel();
  DrawSelectorLamps();
  // A one-shot request, reset once served. While another model is chosen it stays pending.
  if (IsCm36dg(Model()) && core::FinderClearRequest == 1) {
    DrawFinderImage(4);
    core::FinderClearRequest = 0;
  }
}

// Kinds other than 0 draw nothing.
void CZQMeasureDlg::DrawStatusMessage(int kind) {
  if (kind != 0) return;
  ui::ClientDC dc(image_pane_);
  const gfx::Size size = ClientSize(image_pane_);
  // Centres a box of 500 by 110: a pane 640 wide puts left at 70. A pane narrower than 500 gives a
  // negative left, and the box is cut off equally on both sides.
  const int left = (size.cx - 500) / 2, top = (size.cy - 110) / 2;
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(200, 220, 220)});
  dc.SelectBrush(gfx::Brush::Solid(RGB(50, 50, 50)));
  dc.Rectangle(left, top, left + 500, top + 110);
  dc.SelectFont(GothicFont(24));
  dc.SetTextColor(RGB(240, 240, 60));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.TextOut(left + 20, top + 40, "__________Measure Progressing._________");
}

void CZQMeasureDlg::DrawInstrumentPicture() {
  ui::ClientDC dc(picture_pane_);
  PaintInstrumentPicture(dc, ClientSize(picture_pane_), Model(), vexa_window_);
}

// Paints the plot first and the colour strips over it, since both share the pane. The result's
// strip comes from its spectra if it has them, otherwise from its Lab values.
void CZQMeasureDlg::DrawSpectralPanel() {
  ui::ClientDC dc(spectral_pane_);
  const gfx::Size size = ClientSize(spectral_pane_);
  PaintSpectralPlot(dc, size);
  const int geometries = core::SlotGeometryCount();
  const core::AngleSpectra& result = core::MeasurementResult.Spectra;

  // The appearance strips of the result and of each measured slot.
  graphs::FlakeImageLayout layout;
  // The strips are placed in a logical space of 500 by 410 that is mapped onto the pane, so the x
  // positions below do not depend on the window size.
  layout.target = gfx::Rect{0, 0, size.cx, size.cy};
  layout.logical_width = 500;
  layout.logical_height = 410;
  layout.placement = 0;
  layout.origin_x = 0.05f;
  layout.origin_y = 0.96f;
  layout.y0 = 260;
  layout.y1 = 380;
  layout.band_count = 500;
  // The painter takes spectra as well as colours; these blank ones fill that argument while the
  // strip's colours come in through xyz.
  const std::array<core::Spectrum31, 10> no_spectra{};
  auto strip = [&](int left, int right, const std::array<core::ColourTriple, 10>& xyz) {
    layout.x_left = left;
    layout.x_right = right;
    graphs::PaintFlakeImage(spectral_pane_, layout, std::span<const core::Spectrum31>(no_spectra.data(), 10),
                            std::span<const core::ColourTriple>(xyz.data(), 10), 1, 0);
  };
  // Converts with the current illuminant and observer, so the strips follow that choice. Entries
  // past the geometry count stay zero, and the count must not exceed the ten the array holds.
  auto xyz_of = [&](const core::AngleSpectra& s) {
    std::array<core::ColourTriple, 10> xyz{};
    for (int g = 0; g < geometries; ++g)
      core::SpectrumToXYZ(std::span<const double>(s[g].data(), 31), xyz[g], core::kIlluminantCurrent,
                          core::kObserverCurrent);
    return xyz;
  };
  if (HasSpectra(result)) {
    strip(0, 100, xyz_of(result));
  } else if (core::ResultLab[0][0] != 0.0) {
    // Same layout as xyz_of, but starting from Lab for results that carry no spectra.
    std::array<core::ColourTriple, 10> xyz{};
    for (int g = 0; g < geometries; ++g)
      core::LabToXYZ({core::ResultLab[g][0], core::ResultLab[g][1], core::ResultLab[g][2]}, xyz[g],
                     core::kIlluminantCurrent, core::kObserverCurrent);
    strip(0, 100, xyz);
  }
  // Each slot owns a fixed place 30 units wide, starting at 105: slot index 0 covers 105 to 135,
  // index 2 covers 165 to 195. Unmeasured slots leave a gap, so the others do not shift.
  for (int n = 1; n <= kSlots; ++n)
    if (Grade(n - 1) != 0) strip(105 + 30 * (n - 1), 105 + 30 * n, xyz_of(core::MeasurementBuffer.Slots[n - 1]));
}

void CZQMeasureDlg::DrawSlotPanel() {
  ui::ClientDC dc(slot_pane_);
  PaintSlotPanel(dc, ClientSize(slot_pane_), Model(), vexa_window_);
}

void CZQMeasureDlg::DrawValuesPanel() {
  ui::ClientDC dc(values_pane_);
  PaintValuesPanel(dc, ClientSize(values_pane_), Model(), vexa_window_);
}

// Draws on the analysis pane, and not only paints: it queries the instrument and updates the
// measurement type. That happens in camera states 0 and 1; in state 2 the pane is not cleared and
// only the camera line is written.
void CZQMeasureDlg::DrawEquipmentSettings() {
  ui::ClientDC dc(analysis_pane_);
  const gfx::Size size = ClientSize(analysis_pane_);
  dc.SelectFont(GothicFont(14));
  dc.SetBkColor(RGB(0, 0, 0));
  const gfx::Color normal = RGB(180, 180, 180), failed = RGB(220, 80, 80);
  const int state = core::FinderCameraState;
  if (state == 0 || state == 1) {
    dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
    // Zero lies outside every range accepted below, so if the opening call fails, all six lines
    // report failure in the warning colour.
    int answers[6] = {};
    // The settings are asked for only if this call answers 0, and the matching call with 1 follows
    // once they are read.
    if (::instruments::CmmiSdkApplySetting(111, 0) == 0) {
      // The order of the codes fixes the meaning of the answers: code 51 fills answers[0], the
      // measure type, and code 56 fills answers[5], the UV setting.
      for (int k = 0; k < 6; ++k) answers[k] = ::instruments::CmmiSdkApplySetting(51 + k, 0);
      ::instruments::CmmiSdkApplySetting(111, 1);
    }
    dc.SetTextColor(normal);
    dc.TextOut(10, 20, "Equipment Settings are following.\r\n");
    const auto line = [&](int y, const std::string& text, bool ok) {
      dc.SetTextColor(ok ? normal : failed);
      dc.TextOut(10, y, text);
    };
    const int type = answers[0];
    // The calibration in MeasureSlot and OnCalibration takes its number of steps from this value.
    // An unrecognised answer keeps the previous one.
    if (type == 10) core::Cm36dgMeasurementType = 0;
    if (type == 11) core::Cm36dgMeasurementType = 1;
    line(40,
         type == 10   ? "Measure Type : Reflectance\r\n"
         : type == 11 ? "Measure Type : Transmittance\r\n"
                      : "Measure Type : Information Failed\r\n",
         type == 10 || type == 11);
    const int mode = answers[1];
    line(55,
         mode == 10   ? "Measure Mode : Color and Gloss\r\n"
         : mode == 11 ? "Measure Mode : Color Only\r\n"
                      : "Measure Mode : Information Failed\r\n",
         mode == 10 || mode == 11);
    static constexpr const char* kSpecular[3] = {"SCI", "SCE", "SCI and SCE"};
    const int specular = answers[2];
    line(70,
         specular >= 10 && specular <= 12 ? Format("Specula Component : %s\r\n", kSpecular[specular - 10])
                                          : std::string("Specula Component : Information Failed\r\n"),
         specular >= 10 && specular <= 12);
    const int averaging = answers[3];
    line(85,
         averaging >= 11 && averaging <= 20 ? Format("Automatic Averaging : %d Times\r\n", averaging - 10)
                                            : std::string("Automatic Averaging : Information Failed\r\n"),
         averaging >= 11 && averaging <= 20);
    static constexpr const char* kAreas[6] = {"LAV", "LMAV", "MAV", "SAV", "AUTO", "NONE"};
    const int area = answers[4];
    // 99 is valid but has no entry in kAreas; it must be caught before the subtraction, which
    // would give index 89.
    const bool area_ok = (area >= 10 && area <= 15) || area == 99;
    line(100,
         area_ok ? Format("Lens position : %s\r\n", area == 99 ? "Moving" : kAreas[area - 10])
                 : std::string("Lens position : Information Failed\r\n"),
         area_ok);
    static constexpr const char* kUv[9] = {"UV100(%)",
                                           "Cut 400nm",
                                           "Cut 420nm",
                                           "Cut 400nm Low",
                                           "Cut 420nm Low",
                                           "Cut 400nm Controled Normal",
                                           "Cut 402nm Controled Normal",
                                           "Cut 400nm Controled Low",
                                           "Cut 402nm Controled Low"};
    const int uv = answers[5];
    // Nine answers, 10 to 18, map onto kUv: 14 gives entry 4, "Cut 420nm Low".
    line(115, uv >= 10 && uv <= 18 ? Format("UV : %s\r\n", kUv[uv - 10]) : std::string("UV : Information Failed\r\n"),
         uv >= 10 && uv <= 18);
  }
  // Written in every camera state, at a height below the last settings line at 115.
  if (state == 0) {
    dc.SetTextColor(RGB(220, 220, 180));
    dc.TextOut(10, 140, "CAMERA : OFF");
  } else if (state == 1) {
    dc.SetTextColor(RGB(230, 230, 80));
    dc.TextOut(10, 140, "CAMERA : ON NORMAL READING");
  } else if (state == 2) {
    dc.SetTextColor(RGB(80, 230, 80));
    dc.TextOut(10, 140, "CAMERA : ON MILLER READING");
  }
}

// A value is the position of its lamp in the list: with three lamps, value 1 lights the middle one
// and blacks out the other two.
void CZQMeasureDlg::DrawSelectorLamps() {
  auto lamps = [&](std::initializer_list<int> ids, int value, gfx::Color lit) {
    if (value < 0 || value >= static_cast<int>(ids.size())) return;  // the group stays as it was
    int i = 0;
    for (int id : ids) {
      ui::Window lamp = GetDlgItem(id);
      ui::ClientDC dc(lamp);
      dc.FillSolidRect(lamp.GetClientRect(), i++ == value ? lit : RGB(0, 0, 0));
    }
  };
  lamps({kMeasureLampRef, kMeasureLampRef + 1}, core::MeasureGraphMode, RGB(255, 255, 0));
  // The third trigger lamp's id does not follow on from the first two, which is why the ids are
  // listed instead of counted up from a base.
  lamps({kMeasureLampBody, kMeasureLampBody + 1, 2194}, TriggerMode(), RGB(255, 255, 0));
  lamps({kMeasureLampRef + 2, kMeasureLampRef + 3, kMeasureLampRef + 4}, core::SelectedImageAngle, RGB(0, 255, 0));
}

}  // namespace gui::measurement
