/*
 * Draws one work's spectral curves and three image-statistics graphs beside them, and fills the
 * text fields of the dialog around the panel. DrawSpectralGraph leads the way: it paints, gathers
 * the work's texts and then puts them into the parent window's controls. The trial compared with
 * the work comes from global state, the current history step or else the current output, and the
 * geometries, bands and angle toggles are globals too, so they must be up to date before a
 * repaint. A work index outside the table clears the panel and leaves the texts as they were.
 */
#include "gui/panels/spectral_graph_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/screen_colours.h"
#include "core/colour/spectrum_locus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "platform/text/text.h"
#include "platform/ui/dialog.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using namespace graphs::graph_paint;

constexpr gfx::Color kBlack = RGB(0, 0, 0);
// Passed as both illuminant and observer it asks for the current ones; stored in a work record it
// means that the work follows the settings.
constexpr int kCurrentSettings = 99;

// A reflectance (fraction) as a curve height; NaN on the bottom line, huge values limited so
// that nothing wraps.
int CurveY(double r, double scale) {
  // Infinity goes to the bottom line as well; the limit of a million acts on finite values. A
  // reflectance of 0.4 at a scale of 80 gives 500, half of the 1000 units.
  if (!std::isfinite(r)) return 0;
  return static_cast<int>(std::clamp(r * 100000.0 / scale, -1.0e6, 1.0e6));
}

// A valid history step wins over the current output, and with neither the curves are zero. The
// result refers straight into the tables, and the fallback is static so that its reference
// outlives the call.
const core::AngleSpectra& ShownSpectra() {
  static const core::AngleSpectra kNone{};
  const int step = core::CurrentHistoryStep;
  if (step >= 0 && step < core::kHistorySteps) return core::HistoryTable[step].TrialSpectra;
  if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount)
    return core::OutputTable[core::CurrentOutput].PredictedSpectra;
  return kNone;
}

// Must choose its source in the same order as ShownSpectra, or the curves and the image graphs
// would show different trials.
const core::ImageStatFields& ShownImageStats() {
  static const core::ImageStatFields kNone{};
  const int step = core::CurrentHistoryStep;
  if (step >= 0 && step < core::kHistorySteps) return core::HistoryTable[step].ImageStats;
  if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount)
    return core::OutputTable[core::CurrentOutput].ImageStats;
  return kNone;
}

// Paints the spectrum's colours from left to right behind the curves, taking every second point of
// the locus. The 321 here must match the offset at which SpectralLocusTable starts its y values.
void SpectrumBackground(gfx::Canvas& dc) {
  const SpectralLocus& locus = SpectralLocusTable();
  for (int e = 0; e <= 160; ++e) {
    const double x = locus[2 * e], y = locus[321 + 2 * e];
    // Converts chromaticity x, y to u', v': x and y of 1/3 give d = 6.33, u' = 0.211 and v' =
    // 0.474.
    const double d = -2 * x + 12 * y + 3;
    const core::ColourTriple luv{100.0, 4 * x / d, 9 * y / d};
    core::ColourTriple xyz{};
    core::LuvToXYZ(luv, xyz, kCurrentSettings, kCurrentSettings);
    // Scales the colour so that its largest component is 100; the test avoids dividing by zero.
    const double top = std::max({xyz[0], xyz[1], xyz[2]});
    if (top > 0)
      for (double& c : xyz) c *= 100.0 / top;
    float rgb[3];
    core::XYZToWorkingRGB(xyz, rgb);
    double c[3];
    // Spectral colours lie outside what a screen can show, so components can be negative; these
    // and values that are not finite become 0.
    for (int i = 0; i < 3; ++i) c[i] = std::isfinite(rgb[i]) ? std::max(0.0, static_cast<double>(rgb[i])) * 0.7 : 0.0;
    // Columns start 2.8 units apart on average and are 3 wide, so no gaps show between them.
    const int left = e * 450 / 160;
    // The rows brighten upwards, from 50 / 1200 of the colour at the bottom to 545 / 1200 at the
    // top, which keeps the background dark behind the curves.
    for (int k = 0; k < 100; ++k) {
      int v[3];
      for (int i = 0; i < 3; ++i)
        v[i] = std::min(255, static_cast<int>(std::min(c[i] * 255 * (5 * k + 50) / 1200, 1e6)));
      dc.FillSolidRect(gfx::Rect{left, 10 * k, left + 3, 10 * k + 10}, RGB(v[0], v[1], v[2]));
    }
  }
}

// Thirty segments of 15 units join 31 bands over the graph's width of 450. A pen of width 0 is one
// pixel thick under any mapping. The caller limits the geometry count to the ten that exist.
void Curves(gfx::Canvas& dc, const core::AngleSpectra& spectra, gfx::Color colour, int geometries, double scale) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, colour});
  for (int g = 0; g < geometries; ++g) {
    if (core::AngleToggles[g] == 0) continue;
    for (int b = 0; b < 30; ++b) {
      dc.MoveTo(15 * b, CurveY(spectra[g][b], scale));
      dc.LineTo(15 * b + 15, CurveY(spectra[g][b + 1], scale));
    }
  }
}

// Moves the origin and keeps the extents, so each small graph draws from its own 0, 0 at the same
// scale, in the column right of the spectral graph.
void Origin(gfx::Canvas& dc, gfx::Size client, int y) {
  dc.SetViewportOrg(client.cx * 470 / 620, client.cy * y / 1160);
}

}  // namespace

double PanelSpectralScale(double m) {
  return PanelSpectralScaleSteps[graphs::ScaleStep(PanelSpectralScaleSteps, 15, m, false)];
}

const SpectralLocus& SpectralLocusTable() {
  // Filled on the first call and then kept. The x values come first and the y values follow from
  // kLocusPoints on.
  static const SpectralLocus table = [] {
    SpectralLocus t{};
    const core::SpectrumLocusLine& locus = core::SpectrumLocus(0);
    for (int i = 0; i < core::kLocusPoints; ++i) {
      t[i] = locus[i].x;
      t[core::kLocusPoints + i] = locus[i].y;
    }
    return t;
  }();
  return table;
}

// Gives a zero-based index and asks for the highest angle first: a measure type with angle 3 gives
// 2, one that stops at angle 2 gives 1.
int LastImageAngle(int measure_type) {
  if (core::MeasureTypeHasImageAngle(measure_type, 3)) return 2;
  if (core::MeasureTypeHasImageAngle(measure_type, 2)) return 1;
  return 0;
}

int ScrollImageAngle(int index, int scroll_code, int thumb, int measure_type) {
  namespace ui = platform::ui;
  switch (scroll_code) {
    case ui::SB_LINERIGHT:
    case ui::SB_PAGERIGHT:
      ++index;
      break;
    case ui::SB_LINELEFT:
    case ui::SB_PAGELEFT:
      --index;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      index = thumb;
      break;
    default:
      break;
  }
  // One clamp bounds steps, thumb positions and an index left from another measure type: 2 becomes
  // 0 where a single angle is offered. Other scroll codes keep the index but are bounded as well.
  return std::clamp(index, 0, LastImageAngle(measure_type));
}

// A text is replaced only when the work has a value for it: an invalid index changes nothing, and
// the illuminant and coat type labels keep their old text when no case matches.
void FillWorkFields(int work, WorkFieldTexts& f) {
  if (work < 0 || work >= core::kWorkCount) return;
  const core::WorkRecord& w = core::WorkTable[work];
  // The name may fill its array without a closing zero, so the search for its end is limited to
  // the array's size.
  f.name.assign(w.Name, ::strnlen(w.Name, sizeof w.Name));
  f.colour_material[0] = Format("%6.2f", w.JobDouble5208);
  f.colour_material[1] = Format("%6.2f", w.JobDouble5248);
  // Either weight edit sets the batch of both coats: both show the one batch they set.
  f.target_weight_base = f.target_weight_top = Format("%6.2f", w.JobDouble5216);
  f.hiding_power = Format("%6.2f", w.HidingPowerValue);
  f.thickness[0] = Format("%6.2f", w.JobFloats5240[0]);
  f.thickness[1] = Format("%6.2f", w.JobFloats5240[1]);

  static const char* const kIlluminants[5][2] = {{"A    2 Deg.", "A   10 Deg."},
                                                 {"C    2 Deg.", "C   10 Deg."},
                                                 {"D65  2 Deg.", "D65 10 Deg."},
                                                 {"F6   2 Deg.", "F6  10 Deg."},
                                                 {"F10  2 Deg.", "F10 10 Deg."}};
  const int illuminant = w.Illuminant;
  int observer = w.Observer;
  // Fixed codes index the table directly: illuminant 2 with observer 1 reads "D65 10 Deg.". The
  // range test must come first, as 99 would run past the table.
  if (illuminant >= 0 && illuminant <= 4 && (observer == 0 || observer == 1)) {
    f.illuminant_label = kIlluminants[illuminant][observer];
  } else if (illuminant == kCurrentSettings) {
    // The record's observer may itself defer to the settings, so it is resolved before the label's
    // 2 or 10 degrees is chosen.
    if (observer == kCurrentSettings) observer = core::SettingsBlock.ObserverSetting;
    if (observer == 0 || observer == 1) {
      const std::string name = core::CurrentIlluminantName();
      f.illuminant_label = Format(observer == 0 ? "%s  2 Deg." : "%s 10 Deg.", name.c_str());
    }
  }

  // The principal type of each structure a work holds is named by its display group.
  if (core::IsCodeNamedType(w.CoatType) &&
      (core::IsGroupedCoatType(w.CoatType) || core::IsWorkSlotCoatType(w.CoatType)))
    f.coat_type_label = Format("Type %d", core::CoatLayoutOf(w.CoatType).display_group + 1);
}

void ShowWorkFields(platform::ui::Window dialog, const WorkFieldTexts& f) {
  platform::ui::Dialog* d = dialog.GetDialog();
  if (d == nullptr) return;
  const struct {
    int id;
    const std::string& text;
  } fields[] = {{1002, f.name},
                {1003, f.colour_material[0]},
                {1040, f.colour_material[1]},
                {1004, f.target_weight_base},
                {1045, f.target_weight_top},
                {1005, f.hiding_power},
                {1006, f.thickness[0]},
                {1043, f.thickness[1]},
                {1001, f.illuminant_label},
                {1053, f.coat_type_label}};
  // Controls the dialog does not have are passed over, so one list serves dialogs that hold just
  // some of these fields.
  for (const auto& field : fields)
    if (d->GetDlgItem(field.id)) d->SetDlgItemText(field.id, field.text);
}

void PaintSpectralPanel(gfx::Canvas& dc, gfx::Size client, int work, const ColourValuesDisplay& display) {
  const int saved = dc.SaveDC();
  const int w = client.cx, h = client.cy;
  // The background is cleared in pixels before the mapping is set. Right of x 300 the top 20
  // pixels are left untouched.
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(gfx::Rect{0, 0, std::min(300, w), h}, kBlack);
  if (w > 300) dc.FillSolidRect(gfx::Rect{300, 20, w, h}, kBlack);
  dc.IntersectClipRect(0, 0, w, h);
  // The panel is already cleared here, so an invalid work shows black; the saved canvas state has
  // to be restored on this path too.
  if (work < 0 || work >= core::kWorkCount) {
    dc.RestoreDC(saved);
    return;
  }
  const core::WorkRecord& record = core::WorkTable[work];
  const core::AngleSpectra& trial = ShownSpectra();

  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(620, 1160);
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(w * 10 / 620, h * 1090 / 1160);

  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  double m = 0;
  // Geometries count whether toggled on or not, so switching an angle does not change the scale.
  // The substrate is not part of the maximum, and its curve can rise above the frame.
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      for (double r : {record.TargetSpectra[g][b], trial[g][b]})
        if (std::isfinite(r)) m = std::max(m, r * 100);
  const double scale = PanelSpectralScale(m);

  // Later drawing covers earlier: background, grid, substrate, target, trial and then the frame.
  SpectrumBackground(dc);
  Grid(dc, RGB(110, 110, 110), 30, 14, 100, 9, 450, 1000);
  Curves(dc, record.SubstrateSpectra, RGB(170, 170, 170), geometries, scale);
  Curves(dc, record.TargetSpectra, RGB(50, 250, 10), geometries, scale);
  Curves(dc, trial, RGB(220, 220, 0), geometries, scale);
  const gfx::Point frame[] = {{0, 0}, {0, 1000}, {450, 1000}, {450, 0}, {0, 0}};
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(0, 255, 255)});
  dc.Polyline(frame);

  Text(dc, 50, RGB(200, 30, 30), 0, 1070, Format("SCALE:%4.1f", scale));
  Text(dc, 50, RGB(0, 255, 255), 140, 1070, Format("No:%02d", work + 1));
  Text(dc, 50, RGB(180, 230, 230), 0, -10, "400nm        <- Wave Length ->       700nm");
  Text(dc, 40, RGB(240, 240, 240), 240, 1060, "Trgt.     Trl.     Sub.");
  // The legend repeats the three curve colours given to Curves above, so they must be changed
  // together.
  Line(dc, RGB(50, 250, 10), 210, 1040, 235, 1040);
  Line(dc, RGB(220, 220, 0), 300, 1040, 325, 1040);
  Line(dc, RGB(170, 170, 170), 385, 1040, 410, 1040);

  // An index the measure type does not offer (a stale one after an instrument change) is
  // shown as the nearest one it does.
  const int k = std::clamp(display.image_angle_index, 0, LastImageAngle(core::MeasureConditions.MeasureType));
  const core::ImageStatFields& target_stats = record.ImageStats;
  const core::ImageStatFields& trial_stats = ShownImageStats();
  Origin(dc, client, 410);
  HistogramProfileGraph(dc, target_stats, trial_stats, k);
  // Both series graphs share these arrays, so each pair is filled just before the graph that reads
  // it.
  double target[4][7], sample[4][7];
  Origin(dc, client, 750);
  BandStatSeries(target_stats, k, target);
  BandStatSeries(trial_stats, k, sample);
  SeriesGraph(dc, 330, 2.5, target, sample);
  Origin(dc, client, 1090);
  LevelSeries(target_stats, k, target);
  LevelSeries(trial_stats, k, sample);
  SeriesGraph(dc, 330, 5, target, sample);
  dc.RestoreDC(saved);
}

void DrawSpectralGraph(platform::ui::Window panel, int work, const ColourValuesDisplay& display,
                       WorkFieldTexts& fields) {
  const gfx::Rect client = panel.GetClientRect();
  // The canvas lives for this statement alone and is released before the controls are updated.
  // Without one the painting is skipped, but the texts are still refreshed.
  if (auto dc = panel.GetDC()) PaintSpectralPanel(*dc, {client.Width(), client.Height()}, work, display);
  FillWorkFields(work, fields);
  ShowWorkFields(panel.GetParent(), fields);
}

}  // namespace gui::panels
