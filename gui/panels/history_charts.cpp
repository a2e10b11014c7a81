/*
 * Paints the trend chart of a work's history steps, as a colour page or a texture page. Each page
 * painter saves the canvas state, lets Begin clear the control and set up logical units with y up,
 * takes the largest finite absolute value to choose the scale, draws its curves with Lines and
 * ends with Closing, which adds frame, labels, markers and flake strips. Begin has to run first,
 * since the later parts draw in the units it sets. The data are read from the global tables on
 * each call, and the layout supplies the positions.
 */
#include "gui/panels/history_charts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using namespace graphs::graph_paint;

constexpr int kHidingPowerMode = 2;

// The pens and legend of one page: pens[group], and the group of each charted quantity.
struct PageStyle {
  // Used for the inner grid only; the box around it is drawn by Closing in a fixed cyan.
  gfx::Color grid;
  gfx::Color zero_line;
  // Indexed by the group that Lines gets from its group function, and again by the legend strokes,
  // so the order has to follow the names in the legend text.
  gfx::Color pens[4];
  const char* legend;
};

constexpr PageStyle kColourPage{RGB(50, 50, 200),
                                RGB(180, 180, 180),
                                {RGB(180, 180, 180), RGB(220, 50, 30), RGB(220, 220, 0), RGB(30, 240, 20)},
                                "     DL*      Da*      Db*      DE*"};
// The pens follow the legend, not the order in memory: sparkle area is group 1 although it is
// stored third, so kTextureGroup translates between the two.
constexpr PageStyle kTexturePage{RGB(100, 100, 100),
                                 RGB(150, 150, 150),
                                 {RGB(220, 50, 30), RGB(220, 220, 0), RGB(150, 150, 150), RGB(30, 240, 20)},
                                 "     DSg      DSa      DSi      DG"};

// Texture-page group of each in-memory texture value: sparkle grade, sparkle area, sparkle
// intensity, graininess.
constexpr int kTextureGroup[10] = {0, 2, 1,  // 15 degrees: Sg, Si, Sa
                                   0, 2, 1,  // 45
                                   0, 2, 1,  // 75
                                   3};
// Ties kTextureGroup to the order in memory. If the values were reordered, curves would take the
// pen of another quantity without any other sign.
static_assert(core::kTextureSi15 == 1 && core::kTextureSa15 == 2 && core::kTextureG == 9);

// A step counts as filled when the first band of its first geometry is nonzero; no other field is
// looked at.
bool StepHasData(int s) { return core::HistoryTable[s].TrialSpectra[0][0] != 0; }

// Follows CurrentWork, not the work index handed to the painters. An index outside the table gives
// false, so the table is not read with it.
bool HidingPowerMode() {
  const int w = core::CurrentWork;
  return w >= 0 && w < core::kWorkCount && core::WorkTable[w].CalculationMode == kHidingPowerMode;
}

// Keeps a layout from charting more steps than HistoryTable holds; a negative count charts none.
int Steps(const TrendChartLayout& l) { return std::clamp(l.steps, 0, core::kHistorySteps); }

// The limit of 10 matches the ten rows of the local XYZ arrays in Closing.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// Returns the value that stands for the full half height. The last index is passed as the upper
// limit, so a layout must supply at least one scale step; an empty span would make it -1.
double ChartScale(const TrendChartLayout& l, double m) {
  const int top = static_cast<int>(l.scale_steps.size()) - 1;
  return l.scale_steps[graphs::ScaleStep(l.scale_steps, top, m, false)];
}

// The background is filled in MM_TEXT with both origins at zero, where the client rectangle is in
// pixels; only then is the chart's mapping set. With the default layout and a client of 900 x 400,
// a logical unit is 2 pixels and the origin lies at pixel (45, 388), so the box top at y = 100
// falls on pixel row 188.
void Begin(gfx::Canvas& dc, gfx::Size client, const TrendChartLayout& l, const PageStyle& style) {
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  // The extents count only in a scalable mapping mode, so the mode is set before them. The
  // negative viewport height turns y upwards.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(l.window_width, l.window_height);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(static_cast<float>(client.cx) * l.origin_x),
                    static_cast<int>(static_cast<float>(client.cy) * l.origin_y));
  for (int x = l.grid_dx; x < l.box_width; x += l.grid_dx) Line(dc, style.grid, x, 0, x, l.box_height);
  // The zero line is left out here because Closing draws it in its own colour after the curves.
  for (int y = l.grid_dy; y < l.box_height; y += l.grid_dy)
    if (y != l.zero_y) Line(dc, style.grid, 0, y, l.box_width, y);
}

// values(s, q) of quantity q at step s; group(q) its pen. Lines run only into steps with
// data; in the hiding-power mode steps 1 and 2 sit on the zero line.
template <class Values, class Group>
void Lines(gfx::Canvas& dc, const TrendChartLayout& l, const PageStyle& style, double scale, int quantities,
           Values values, Group group, bool hiding) {
  for (int b = 0; b + 1 < Steps(l); ++b) {
    // Only the end of a segment is tested. A segment that leaves an empty step starts at whatever
    // values returns for that step, which is 0 on the texture page.
    if (!StepHasData(b + 1)) continue;
    for (int q = 0; q < quantities; ++q) {
      int y0 = Plot(values(b, q), scale, l.zero_y, l.half_height);
      int y1 = Plot(values(b + 1, q), scale, l.zero_y, l.half_height);
      // Each end is replaced on its own, so for b = 2 only the start moves to the zero line and
      // the curve climbs from there to the real value of step 3.
      if (hiding && (b == 1 || b == 2)) y0 = l.zero_y;
      if (hiding && (b + 1 == 1 || b + 1 == 2)) y1 = l.zero_y;
      // Points lie in the middle of their columns: with the default layout, b = 1 runs from x = 60
      // to x = 100.
      Line(dc, style.pens[group(q)], l.step_width * b + l.point_offset, y0, l.step_width * (b + 1) + l.point_offset,
           y1);
    }
  }
}

void Closing(gfx::Canvas& dc, gfx::Size client, int work, const TrendChartLayout& l, const PageStyle& style,
             double scale, bool hiding) {
  // Polyline does not close a figure, so the first corner is repeated at the end.
  const gfx::Point box[] = {{0, 0}, {0, l.box_height}, {l.box_width, l.box_height}, {l.box_width, 0}, {0, 0}};
  // A width of 0 gives a line of one device pixel whatever the mapping; any other width would be
  // scaled with the chart.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, RGB(0, 255, 255)});
  dc.Polyline(box);
  Line(dc, style.zero_line, 0, l.zero_y, l.box_width, l.zero_y);

  // The inner max prevents a division by zero, the outer one a text height of 0 on a very low
  // control: 30 / 40 would truncate to 0 and becomes 1.
  const int font = std::max(1, client.cy / std::max(1, l.font_divisor));
  Text(dc, font, RGB(255, 0, 0), l.scale_x, l.text_y, Format("SCALE:%4.1f", scale));
  Text(dc, font, RGB(150, 150, 150), l.legend_x, l.text_y, style.legend);
  for (int g = 0; g < 4; ++g)
    Line(dc, style.pens[g], l.legend_strokes[g], l.legend_stroke_y, l.legend_strokes[g] + l.legend_stroke_length,
         l.legend_stroke_y);

  // Indexed by step number, so it needs as many entries as Steps can return.
  static const char* const kHidingLabels[10] = {"目標", "白地", "黒地", "薄白", "薄黒",
                                                "標白", "標黒", "厚白", "厚黒", "    "};
  for (int i = 0; i < Steps(l); ++i) {
    const int x0 = l.step_width * i;
    if (hiding) {
      // In this mode the colour separates the target and the two substrates from the panels; the
      // current step is not highlighted.
      Text(dc, font, i <= 2 ? RGB(200, 100, 100) : RGB(150, 150, 150), x0 + l.hiding_label_offset, l.label_y,
           kHidingLabels[i]);
    } else {
      const std::string label = i == 0 ? std::string("F") : Format("C%d", i);
      Text(dc, font, i == core::CurrentHistoryStep ? RGB(255, 0, 0) : RGB(150, 150, 150), x0 + l.label_offset,
           l.label_y, label);
    }
    // Only steps of this kind get a marker: bright green when flagged as measured, nearly black
    // otherwise.
    if (core::HistoryTable[i].TrialKind == 2) {
      const gfx::Color c = core::HistoryStepMeasured[i] == 1 ? RGB(0, 255, 0) : RGB(25, 25, 25);
      dc.FillSolidRect(gfx::Rect{x0, l.marker_y0, x0 + l.marker_width, l.marker_y1}, c);
    }
  }

  // Each step as two flake halves: the target from its spectra and XYZ (the substrate steps of
  // the hiding-power mode take their own XYZ), then the step.
  if (work < 0 || work >= core::kWorkCount) return;
  // Reached only for a valid work index. With an invalid one the chart still has its frame, labels
  // and markers, but no flake strips.
  const core::AngleSpectra& target = core::WorkTable[work].TargetSpectra;
  const int n = Geometries();
  // Rows beyond the measured geometries are set to zero, so FlakeStrip never receives
  // uninitialised triples.
  auto xyz_of = [n](const core::AngleSpectra& spectra, core::ColourTriple(&out)[10]) {
    for (int g = 0; g < 10; ++g) {
      out[g] = {};
      if (g < n) core::SpectrumToXYZ(spectra[g], out[g], 99, 99);
    }
  };
  core::ColourTriple target_xyz[10];
  xyz_of(target, target_xyz);
  for (int m = 0; m < Steps(l); ++m) {
    const core::AngleSpectra& step = core::HistoryTable[m].TrialSpectra;
    core::ColourTriple step_xyz[10];
    xyz_of(step, step_xyz);
    // With the default layout step 1 covers x = 40 to 59 with the target and 59 to 78 with the
    // step, which leaves 2 units before the next column.
    const int x0 = l.step_width * m;
    const bool substrate = hiding && (m == 1 || m == 2);
    FlakeStrip(dc, target, substrate ? step_xyz : target_xyz, 1, x0, x0 + l.flake_half, l.flake_y0, l.flake_y1,
               l.flake_bands);
    FlakeStrip(dc, step, step_xyz, 1, x0 + l.flake_half, x0 + 2 * l.flake_half, l.flake_y0, l.flake_y1, l.flake_bands);
  }
}

}  // namespace

void PaintColourDifferenceHistory(gfx::Canvas& dc, gfx::Size client, int work, const TrendChartLayout& l) {
  const int saved = dc.SaveDC();
  Begin(dc, client, l, kColourPage);
  const bool hiding = HidingPowerMode();
  const int n = Geometries();
  double m = 0;
  // The hiding-power mode leaves out steps 0 to 2, so the target and the substrates do not stretch
  // the scale for the panels.
  for (int s = hiding ? 3 : 0; s < Steps(l); ++s) {
    if (!StepHasData(s)) continue;
    // Geometries that are switched off count as well, so toggling an angle does not change the
    // scale. Values that are not finite are skipped, and with no data m stays 0.
    for (int g = 0; g < n; ++g)
      for (double v : core::HistoryTable[s].ColourValues[g])
        if (std::isfinite(v)) m = std::max(m, std::fabs(v));
  }
  const double scale = ChartScale(l, m);
  for (int g = 0; g < n; ++g) {
    if (core::AngleToggles[g] == 0) continue;
    Lines(
        dc, l, kColourPage, scale, 4, [g](int s, int q) { return core::HistoryTable[s].ColourValues[g][q]; },
        [](int q) { return q; }, hiding);
  }
  Closing(dc, client, work, l, kColourPage, scale, hiding);
  dc.RestoreDC(saved);
}

void PaintTextureDifferenceHistory(gfx::Canvas& dc, gfx::Size client, int work, const TrendChartLayout& l) {
  const int saved = dc.SaveDC();
  Begin(dc, client, l, kTexturePage);
  const bool hiding = HidingPowerMode();
  // The tri-effect instruments measure no 75-degree sparkle and no graininess.
  const int model = core::CurrentInstrumentModel;
  // Limits the loop below to the values before the 75-degree group, that is the 15 and 45 degree
  // triples.
  const int measured =
      instruments::TraitsOf(model).texture == instruments::TextureFigures::kTriEffect ? core::kTextureSg75 : 10;
  // Starts at zero, so empty steps, values that are not measured and an invalid work all plot on
  // the zero line.
  double d[core::kHistorySteps][10] = {};
  if (work >= 0 && work < core::kWorkCount) {
    const float* own = core::WorkTable[work].TextureValues;
    for (int s = 0; s < Steps(l); ++s) {
      if (!StepHasData(s)) continue;
      for (int k = 0; k < measured; ++k) d[s][k] = core::HistoryTable[s].TextureValues[k] - own[k];
    }
  }
  double m = 0;
  for (int s = hiding ? 3 : 0; s < Steps(l); ++s)
    for (double v : d[s])
      if (std::isfinite(v)) m = std::max(m, std::fabs(v));
  const double scale = ChartScale(l, m);
  // All ten values are drawn, with the three angles of a sparkle quantity sharing one pen.
  Lines(
      dc, l, kTexturePage, scale, 10, [&d](int s, int k) { return d[s][k]; }, [](int k) { return kTextureGroup[k]; },
      hiding);
  Closing(dc, client, work, l, kTexturePage, scale, hiding);
  dc.RestoreDC(saved);
}

// The clearing is part of the page painters, so another page number leaves the old picture
// untouched.
void PaintDifferenceHistory(gfx::Canvas& dc, gfx::Size client, int work, const ColourValuesDisplay& display) {
  if (display.difference_panel_page == 0) PaintColourDifferenceHistory(dc, client, work);
  if (display.difference_panel_page == 1) PaintTextureDifferenceHistory(dc, client, work);
}

void DrawDifferenceHistory(platform::ui::Window chart, int work, const ColourValuesDisplay& display) {
  const gfx::Rect client = chart.GetClientRect();
  if (auto dc = chart.GetDC()) PaintDifferenceHistory(*dc, {client.Width(), client.Height()}, work, display);
}

}  // namespace gui::panels
