/*
 * Paints the spectral plot, the slot or calibration panel, the values table and the sample images
 * onto a canvas supplied by the caller. Each painter first fills its area black, then reads the
 * shared measurement state afresh; none of them changes that state, so they can be called in any
 * order. The device operation code decides between slot list and calibration steps, and the
 * instrument's traits decide which block stands under the values table. Slot grades and slot use
 * control which curves are drawn and how the rows are coloured.
 */
#include "gui/measurement/measure_value_panels.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_side_inputs.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/texture_values.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::measurement {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// A zero in the first band of the first geometry stands for "no spectra"; the rest is not looked
// at.
bool HasSpectra(const core::AngleSpectra& s) { return s[0][0] != 0.0; }

// The acquire load lets a writer that stores the grade with release publish the slot's data first.
// With a weaker load a nonzero grade could be seen before the spectrum it announces.
int Grade(int slot) { return core::MeasurementBuffer.SlotFilled[slot].load(std::memory_order_acquire); }

constexpr double kSpectralScaleTable[16] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300, 350, 400, 500};

// Curves above the full scale run on above the plot: nothing clips them.
void DrawCurves(gfx::Canvas& dc, const core::AngleSpectra& s, int geometries, double full_scale) {
  // Reflectance is stored as a fraction and the scale is in percent; the plot is 250 units high. A
  // value of 0.5 at full scale 100 gives 125, half the height.
  auto y = [&](double r) { return static_cast<int>(r * 25000.0 / full_scale); };
  for (int g = 0; g < geometries; ++g) {
    // 31 bands make 30 segments of 15 units, which fill the plot's width of 450.
    for (int k = 0; k < 30; ++k) {
      // A segment with a NaN or infinite end is left out, which leaves a gap in the curve.
      // Converting such a value to int would be undefined.
      if (!std::isfinite(s[g][k]) || !std::isfinite(s[g][k + 1])) continue;
      dc.MoveTo(15 * k, y(s[g][k]));
      dc.LineTo(15 * (k + 1), y(s[g][k + 1]));
    }
  }
}

// The row counts in eighths of the panel height and may be fractional, so that continuation lines
// sit closer together: row 1.7 with rows of 20 pixels starts at 34 + 3 = 37.
struct CalibrationLine {
  int model;
  double row;
  const char* text;
  int step;  // 1 or 2: coloured by the calibration flags of that step
};
// How a model's calibration steps are marked: whether its step lines take the colour of the
// calibration flags, and where the frame around the current step stands (the CM-3600d shows
// its first step on the row of the second).
enum class StepFrame { kNone, kCurrent, kSecondStepLower };
// In the table below, models whose step lines are coloured by the flags have no frame, and the
// others have a frame and plain lines.
struct CalibrationView {
  int model;
  bool flags_colour_steps;
  StepFrame frame;
};
constexpr CalibrationView kCalibrationViews[] = {
    {4, false, StepFrame::kCurrent}, {9, true, StepFrame::kNone},      {25, false, StepFrame::kSecondStepLower},
    {26, true, StepFrame::kNone},    {45, false, StepFrame::kCurrent},
};
// Stands in for models without an entry: no colouring by flags and no frame. Its model number is
// not meant to match anything.
constexpr CalibrationView kNoCalibrationView{-1, false, StepFrame::kNone};
const CalibrationView& CalibrationViewOf(int model) {
  for (const CalibrationView& view : kCalibrationViews)
    if (view.model == model) return view;
  return kNoCalibrationView;
}
// PaintSlotPanel runs through the whole table and draws the lines of its model, so a new model
// needs its lines here and, for colours or a frame, an entry in kCalibrationViews.
constexpr CalibrationLine kCalibrationLines[] = {
    {4, 0, "---CALIBRATION MODE---", 0},
    {4, 1, "  1:WHITE CALIBRATION", 0},
    {4, 2, "    (SET WHITE TILE)", 0},
    {4, 4, "  2:BLACK CALIBRATION", 0},
    {4, 5, "    (OPEN APARTURE)", 0},
    {9, 0, "   ---CALIBRATION MODE---", 0},
    {9, 1, "  [1]:WHITE CALIB.", 1},
    {9, 1.7, "      (Plezse Set", 0},
    {9, 2.2, "       White Calib. Plate.", 0},
    {9, 3.2, "  [2]:ZERO CALIB.", 2},
    {9, 3.9, "      (Please Set", 0},
    {9, 4.4, "       Light Trap)", 0},
    {9, 5.9, " If you Crick Calibration Button,", 0},
    {9, 6.4, " System terminate Calib. Mode", 0},
    {25, 0, "---CALIBRATION MODE---", 0},
    {25, 1, "  1:ZERO CALIBRATION", 0},
    {25, 2, "    (SET ZERO TRAP)", 0},
    {25, 4, "  2:WHITE CALIBRATION", 0},
    {25, 5, "    (SET WHITE TILE)", 0},
    {26, 0, "   ---CALIBRATION MODE---", 0},
    {26, 1, "  [1]:ZERO CALIB.", 1},
    {26, 1.7, "  (Open Aparture)", 0},
    {26, 3.2, "  [2]:WHITE CALIB.", 2},
    {26, 3.9, "  (Plezse Set     ", 0},
    {26, 4.4, "   White Plate.)  ", 0},
    {26, 5.9, "If Crick Calibration Button,", 0},
    {26, 6.4, "System terminate Calib. Mode", 0},
    {45, 0, " ----CALIBRATION MODE----", 0},
    {45, 1, "1:ZERO CALIB. (SET ZERO TRAP )", 0},
    {45, 2, "2:WHITE CALIB.(SET WHITE TILE)", 0},
    {45, 3, "3:GLOSS CALIB.(SET GLOSS TILE)", 3},  // reflectance only
};

// The largest difference at each effect position between a slot that measured it and the result.
void EffectSpread(const core::TextureValues& result, float spread[10]) {
  for (int p = 0; p < 10; ++p) {
    spread[p] = 0;
    // A zero means the slot did not measure this effect; counting it would make the spread as
    // large as the result itself. With a result of 5.0 and slots of 4.6, 5.3 and 0 the spread is
    // 0.4.
    for (int s = 0; s < core::kMeasurementSlots; ++s)
      if (core::SlotEffectValues[s][p] != 0.0f)
        spread[p] = std::max(spread[p], std::fabs(core::SlotEffectValues[s][p] - result[p]));
  }
}

// The effect rows of the first `rows` angles: S_G, S_i, S_a by their meaning.
void EffectRows(gfx::Canvas& dc, int y, int rows, const float* values, const float* ext) {
  static constexpr int sg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  static constexpr int si[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  static constexpr int sa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  static constexpr const char* angles[3] = {"15", "45", "75"};
  // Two rows leave out the 75 degree line. When ext is given it must hold at least as many values
  // as there are rows.
  for (int a = 0; a < rows; ++a) {
    std::string line = Format("%s: %5.2f  %5.2f  %5.2f", angles[a], values[sg[a]], values[si[a]], values[sa[a]]);
    if (ext) line += Format("  %7.2f", ext[a]);
    dc.TextOut(20, y + 16 * a, line);
  }
}

void BykMacBlock(gfx::Canvas& dc, const core::TextureValues& effects, bool tri_effect) {
  const int type = core::MeasureConditions.MeasureType;
  // Other measure types skip the effect figures, but the text at the bottom is drawn for all of
  // them.
  if (type == 1 || type == 3 || type == 4) {
    float spread[10];
    EffectSpread(effects, spread);
    dc.SetTextColor(RGB(70, 180, 180));
    dc.TextOut(20, 111, tri_effect ? "     S_G    S_i    S_a     Ext" : "     S_G    S_i    S_a");
    // The Micro Tri Effect keeps the Ext values of 15 and 45 degrees where the 75 degree
    // S_G and S_a would be.
    const float ext[2] = {effects[core::kTextureSg75], effects[core::kTextureSa75]};
    EffectRows(dc, 127, tri_effect ? 2 : 3, effects.data(), tri_effect ? ext : nullptr);
    // G has no angle of its own and stands on the row after the third angle: 127 + 3 * 16 = 175.
    // The spread block repeats this from 215, giving 263.
    if (!tri_effect) dc.TextOut(20, 175, Format(" G: %5.2f", effects[core::kTextureG]));
    dc.SetTextColor(RGB(80, 120, 80));
    dc.TextOut(20, 199, "     S_G    S_i    S_a");
    EffectRows(dc, 215, tri_effect ? 2 : 3, spread, nullptr);
    if (!tri_effect) dc.TextOut(20, 263, Format(" G: %5.2f", spread[core::kTextureG]));
    if (!tri_effect) {
      dc.SetTextColor(RGB(150, 150, 70));
      dc.TextOut(200, 111, "  ExT.  Pos.   DC ");
      for (int m = 0; m < 4; ++m)
        dc.TextOut(200, 127 + 16 * m,
                   Format(" %5.0f %5.1f %5.1f", core::ImageExposureTable[0][m], core::ImageExposureTable[1][m],
                          core::ImageExposureTable[2][m]));
    }
  }
  dc.SetTextColor(RGB(20, 250, 100));
  dc.TextOut(160, 266, platform::text::FromField(core::MeasurementResult.FurtherTexts[0]));
}

void ProfilerBlock(gfx::Canvas& dc) {
  // The values are taken by position, 0 to 14, so the order of the captions below must match the
  // order in which the array is filled.
  const float* v = core::ProfilerValues;
  dc.SetTextColor(RGB(100, 200, 200));
  dc.TextOut(10, 111, Format("Cn:%6.2f  Cs:%6.2f  Ca:%6.2f", v[0], v[1], v[2]));
  dc.TextOut(10, 127, Format("R :%6.2f  Rc:%6.2f  Rh:%6.2f  Rv:%6.2f", v[3], v[4], v[5], v[6]));
  dc.TextOut(10, 143, Format("Hs:%6.2f  FF:%6.2f", v[7], v[8]));
  dc.SetTextColor(RGB(100, 200, 100));
  dc.TextOut(10, 199, Format("CsMin:%6.2f  CsMax:%6.2f  CsDev:%6.2f", v[9], v[10], v[11]));
  dc.TextOut(10, 215, Format("mRc  :%6.2f  mPd  :%6.2f  mA   :%6.2f", v[12], v[13], v[14]));
  if (!core::VrFilePath.empty()) {
    dc.SetTextColor(RGB(200, 100, 200));
    dc.TextOut(10, 271, "VR File:" + core::VrFilePath);
  }
}

}  // namespace

// The brackets exclude their lower end: 62 and 80 both give 80. A largest value of 0 fits no
// bracket and gets 500, as does anything above 500.
double SpectralFullScale(double largest) {
  for (int i = 0; i < 15; ++i)
    if (kSpectralScaleTable[i] < largest && largest <= kSpectralScaleTable[i + 1]) return kSpectralScaleTable[i + 1];
  return kSpectralScaleTable[15];
}

// Returns the full scale it used, in percent, so that the caller knows what the height of the plot
// stands for.
double PaintSpectralPlot(gfx::Canvas& dc, gfx::Size size) {
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(12));
  // The extents take effect only in a mapping mode that allows them, so the mode comes first. The
  // canvas becomes 500 by 410 units with y pointing up, and the origin lies 5 % from the left and
  // 96 % down. The 450 by 250 plot thus leaves room above for curves beyond the scale.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(500, 410);
  dc.SetViewportExt(size.cx, -size.cy);
  dc.SetViewportOrg(static_cast<int>(0.05 * size.cx), static_cast<int>(0.96 * size.cy));

  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(50, 50, 200)});
  // A vertical line at every second band and a horizontal one at every tenth of the full scale.
  for (int x = 30; x <= 420; x += 30) dc.MoveTo(x, 0), dc.LineTo(x, 250);
  for (int y = 25; y <= 225; y += 25) dc.MoveTo(0, y), dc.LineTo(450, y);

  const int geometries = core::SlotGeometryCount(), bands = core::SlotBandCount();
  double largest = 0.0;
  for (int j = 0; j < core::kMeasurementSlots; ++j) {
    // Unfilled slots count neither for the scale nor among the curves. The result is not included
    // in the search either, so it is drawn at the scale of the slots.
    if (Grade(j) == 0) continue;
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) largest = std::max(largest, core::MeasurementBuffer.Slots[j][g][b] * 100.0);
  }
  const double full_scale = SpectralFullScale(largest);

  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(150, 150, 150)});
  // The slots are drawn in grey before the result, so that its yellow curve lies on top.
  for (int j = 0; j < core::kMeasurementSlots; ++j)
    if (Grade(j) != 0) DrawCurves(dc, core::MeasurementBuffer.Slots[j], geometries, full_scale);
  const core::AngleSpectra& result = core::MeasurementResult.Spectra;
  if (HasSpectra(result)) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(220, 220, 0)});
    DrawCurves(dc, result, geometries, full_scale);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(0, 255, 255)});
  dc.MoveTo(0, 0);
  dc.LineTo(0, 250);
  dc.LineTo(450, 250);
  dc.LineTo(450, 0);
  dc.LineTo(0, 0);
  dc.SetTextColor(RGB(255, 0, 255));
  dc.SetBkColor(RGB(0, 0, 0));
  // With y pointing up, -2 puts the text just below the base line.
  dc.TextOut(0, -2, Format("SCALE:%4.1f", full_scale));
  // Puts the canvas back to one unit per pixel for whatever is drawn next.
  dc.SetMapMode(gfx::MM_TEXT);
  return full_scale;
}

// Operation 0 shows the slot list, 1 the calibration steps of the model, and any other code leaves
// the panel black.
void PaintSlotPanel(gfx::Canvas& dc, gfx::Size size, int model, bool vexa) {
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
  const double r = size.cy / 8.0;
  const int operation = core::DeviceOperationCode.load();
  // The slot is read once and limited to the list, so the frame stays on a slot row whatever the
  // shared value is.
  const int current = std::clamp(core::CurrentSlot.load(), 0, core::kMeasurementSlots - 1);
  dc.SelectFont(GothicFont(static_cast<int>(0.5 * r)));
  dc.SetBkColor(RGB(0, 0, 0));
  // Top and bottom are given in rows. The null brush leaves the text inside the frame visible.
  auto frame = [&](double top, double bottom) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(220, 220, 0)});
    dc.SelectBrush(gfx::Brush::Null());
    dc.Rectangle(4, static_cast<int>(top * r), size.cx - 4, static_cast<int>(bottom * r));
  };
  if (operation == 0) {
    dc.SetTextColor(RGB(0, 255, 0));
    dc.TextOut(4, 3, "       max.   min.   ave.");
    // The lower limit keeps the average below from dividing by zero, and the upper one ends the
    // loop at the tenth angle.
    const int angles = std::clamp(core::MeasureConditions.MeasuredGeometryCount, 1, 10);
    gfx::Color colour = RGB(0, 255, 0);
    for (int i = 0; i < core::kMeasurementSlots; ++i) {
      const int grade = Grade(i);
      if (grade == 0) colour = RGB(100, 100, 100);
      if (grade == 1) colour = RGB(0, 255, 255);
      if (grade == 2) colour = RGB(255, 255, 0);
      if (grade == 3 || grade == 4) colour = RGB(255, 0, 0);
      // A slot switched off by a click (use 2) gets the muted colour whatever its grade.
      dc.SetTextColor(core::SlotUse[i] == 2 ? RGB(180, 140, 140) : colour);
      dc.SetBkColor(RGB(0, 0, 0));  // a filled box of the row above leaves its colour behind
      // Starting from the first angle, not from zero, keeps the signs right: deviations of -0.3
      // and -0.1 have a maximum of -0.1.
      double maximum = core::SlotDeviation[i][0], minimum = core::SlotDeviation[i][0], sum = 0.0;
      for (int k = 0; k < angles; ++k) {
        maximum = std::max(maximum, core::SlotDeviation[i][k]);
        minimum = std::min(minimum, core::SlotDeviation[i][k]);
        sum += core::SlotDeviation[i][k];
      }
      // Row 0 holds the header, so slot i stands on row i + 1; OnLButtonDown in the graph view
      // subtracts the same one when it looks up a click.
      dc.TextOut(4, static_cast<int>((i + 1) * r),
                 Format("  %02d: %5.2f  %5.2f  %5.2f", i + 1, maximum, minimum, sum / angles));
      const gfx::Rect box{static_cast<int>(0.94 * size.cx), static_cast<int>((i + 0.97) * r),
                          static_cast<int>(0.98 * size.cx), static_cast<int>((i + 1.51) * r)};
      // The box shows the use: green when counted, red when counted with grade 4, grey when
      // switched off, black for 0.
      const int use = core::SlotUse[i];
      if (use == 0) dc.FillSolidRect(box, RGB(0, 0, 0));
      if (use == 1 && grade >= 1 && grade <= 3) dc.FillSolidRect(box, RGB(0, 255, 0));
      if (use == 1 && grade == 4) dc.FillSolidRect(box, RGB(255, 0, 0));
      if (use == 2) dc.FillSolidRect(box, RGB(70, 70, 70));
    }
    // The offsets enclose one line of half-row text: with rows of 20 pixels, slot index 2 is
    // framed from 58 to 70.
    frame(current + 0.92, current + 1.53);
    return;
  }
  // The Vexa window has no CM36-dG steps.
  if (operation != 1 || (vexa && instruments::TraitsOf(model).family == instruments::ModelFamily::kCm36dg)) return;
  const bool reflectance = core::Cm36dgMeasurementType == 0;
  const CalibrationView& view = CalibrationViewOf(model);
  for (const CalibrationLine& line : kCalibrationLines) {
    // The gloss step appears only when reflectance is being measured.
    if (line.model != model || (line.step == 3 && !reflectance)) continue;
    gfx::Color colour = RGB(200, 200, 70);
    if (view.flags_colour_steps && (line.step == 1 || line.step == 2)) {
      // Flag 0 colours the step red and 1 green; with any other value the line keeps the plain
      // colour.
      const int done = core::CalibrationDone[line.step - 1].load();
      if (done == 0) colour = RGB(250, 20, 20);
      if (done == 1) colour = RGB(20, 250, 20);
    }
    dc.SetTextColor(colour);
    dc.TextOut(4, static_cast<int>(line.row * r) + 3, line.text);
  }
  if (view.frame == StepFrame::kCurrent) frame(current + 0.92, current + 1.53);
  if (view.frame == StepFrame::kSecondStepLower) {
    // During calibration the current slot number counts the steps. The second step's text is on
    // row 4, so number 1 is moved to 3 and the frame runs from 3.92 to 4.53.
    const double c = current == 1 ? 3.0 : current;
    frame(c + 0.92, c + 1.53);
  }
}

void PaintValuesPanel(gfx::Canvas& dc, gfx::Size size, int model, bool vexa) {
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(12));
  dc.SetBkColor(RGB(0, 0, 0));
  const int geometries = core::SlotGeometryCount();
  const core::AngleSpectra& result = core::MeasurementResult.Spectra;
  dc.SetTextColor(RGB(30, 120, 30));
  dc.TextOut(10, 3, "Thi  Phi   Tho  Pho");
  dc.SetTextColor(RGB(55, 240, 55));
  dc.TextOut(150, 3, "As    L*     a*     b*");
  const auto& geometry = core::SettingsBlock.WorkingGeometry;
  for (int j = 0; j < geometries; ++j) {
    // The stored L*a*b* values are the fallback; when there are spectra they are replaced by
    // values worked out under the current illuminant and observer.
    core::ColourTriple lab{core::ResultLab[j][0], core::ResultLab[j][1], core::ResultLab[j][2]};
    if (HasSpectra(result)) {
      core::ColourTriple xyz{};
      core::SpectrumToXYZ(std::span<const double>(result[j].data(), 31), xyz, core::kIlluminantCurrent,
                          core::kObserverCurrent);
      core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
    }
    const int y = 16 + 14 * j;
    dc.SetTextColor(RGB(120, 120, 80));
    dc.TextOut(10, y,
               Format("%3.0f  %4.0f  %3.0f  %4.0f", geometry.IncidenceTheta[j], geometry.IncidencePhi[j],
                      geometry.DetectionTheta[j], geometry.DetectionPhi[j]));
    // The same formula as the labels in the L*a*b* view: incidence -45 and detection 30 give 15.
    const double aspecular = -geometry.IncidenceTheta[j] - geometry.DetectionTheta[j];
    dc.SetTextColor(RGB(240, 240, 30));
    dc.TextOut(150, y, Format("%3.0f:%6.2f %6.2f %6.2f", aspecular, lab[0], lab[1], lab[2]));
  }
  const core::TextureValues& effects = core::MeasurementResult.TextureValues;
  // Tested before the exit for the Vexa window, which therefore shows this block but none of those
  // further down.
  if (instruments::TraitsOf(model).texture == instruments::TextureFigures::kFull) {
    dc.SelectFont(GothicFont(14));
    BykMacBlock(dc, effects, false);
    return;
  }
  if (vexa) return;
  // The tests run in order and the first match is drawn, so a model that meets several of them
  // gets one block.
  if (instruments::TraitsOf(model).texture == instruments::TextureFigures::kTriEffect) {
    dc.SelectFont(GothicFont(14));
    BykMacBlock(dc, effects, true);
  } else if (instruments::DeliversSurfaceMaps(model)) {
    dc.SelectFont(GothicFont(14));
    ProfilerBlock(dc);
  } else if (instruments::DeliversBispectralMatrix(model)) {
    const auto guide = core::GuideValues();
    dc.SetTextColor(RGB(100, 200, 200));
    dc.TextOut(10, 111, Format("Gloss:%6.2f  Fl:%6.2f  woFl:%6.2f", guide[0], guide[1], guide[2]));
  } else if (instruments::TraitsOf(model).family == instruments::ModelFamily::kCm36dg) {
    dc.SetTextColor(RGB(100, 200, 200));
    dc.TextOut(10, 111, Format("Gloss:%6.2f", core::SurfaceResult.gloss60));
  }
}

// Copies the middle of the image, or centres it if it is smaller than the target. A 400 by 200
// image in a 320 by 240 place gives sx 40 and sy -20: 320 by 200 pixels are copied from column 40
// to 20 pixels below the top.
void DrawCentreCrop(gfx::Canvas& dc, const gfx::Image& image, int x, int y, int w, int h) {
  const int sx = (image.Width() - w) / 2, sy = (image.Height() - h) / 2;
  const int cx = std::max(0, -sx), cy = std::max(0, -sy);
  const int cw = std::min(w - cx, image.Width() - std::max(sx, 0));
  const int ch = std::min(h - cy, image.Height() - std::max(sy, 0));
  if (cw > 0 && ch > 0) dc.BitBlt(x + cx, y + cy, cw, ch, image, std::max(sx, 0), std::max(sy, 0), gfx::SRCCOPY);
}

void PaintTriEffectImages(gfx::Canvas& dc, gfx::Size size, const gfx::Image (&holders)[5]) {
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(12));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(RGB(240, 240, 60));
  // Four places of 320 by 240 form a centred block. In a panel smaller than 640 by 480 the origin
  // turns negative and the outer parts fall outside.
  const int x0 = (size.cx - 640) / 2, y0 = (size.cy - 480) / 2;
  struct Place {
    int dx, dy;
    const char* caption;
  };
  static constexpr Place kPlaces[4] = {{0, 0, "15 deg. Contour"},
                                       {0, 240, "15 deg. Monochromatic"},
                                       {320, 0, "45 deg. Contour"},
                                       {320, 240, "45 deg. Monochromatic"}};
  for (int h = 0; h < 4; ++h) {
    // A state of 0 or less leaves the place black without a caption. With a positive state the
    // caption is drawn even if the holder has no image.
    if (core::SampleImageState[h] <= 0) continue;
    const Place& p = kPlaces[h];
    if (!holders[h].IsNull()) DrawCentreCrop(dc, holders[h], x0 + p.dx, y0 + p.dy, 320, 240);
    dc.TextOut(x0 + p.dx + (p.dx ? 5 : 0), y0 + p.dy + 5, p.caption);
  }
}

}  // namespace gui::measurement
