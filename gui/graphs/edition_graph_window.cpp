/*
 * Paints one fixed result page for the current work into the dialog's frame control and lets a
 * click swap its plots. PaintEditionGraphs clears the frame, draws the status line and flake
 * strips, then has EditionValues gather the differences and one common scale, so that texts,
 * planes and flop column agree. The drawing steps pass state through the canvas: DrawPlaneTexts
 * sets the mapping that DrawPlane and, after the last panel, DrawFlopColumn draw in, so their
 * order matters. Work, history, instrument and DifferencePlotMode come from shared core state;
 * OnLButtonUp changes the plot mode and repaints at once.
 */
#include "gui/graphs/edition_graph_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::graphs {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using ui::ControlKind;

namespace {

// The buttons are created hidden, which leaves the frame as the visible control. PaintGraphs draws
// into its client area, so the page takes its size from this frame.
constexpr ui::ControlTemplate kControls[] = {
    {kRdmExGraphFrameId, ControlKind::kFrame, "", 2, 2, 689, 470, ui::SS_BLACKFRAME},
    {ui::IDOK, ControlKind::kDefButton, "Zoom (+)", 639, 9, 33, 25, ui::WS_TABSTOP, 0, ui::kHidden},
    {3, ControlKind::kButton, "Zoom (-)", 639, 39, 33, 25, ui::WS_TABSTOP, 0, ui::kHidden},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 653, 443, 33, 20, ui::WS_TABSTOP, 0, ui::kHidden},
};
constexpr ui::DialogTemplate kTemplate{kRdmExGraphDialogId,
                                       "INFORMATION",
                                       695,
                                       477,
                                       "MS UI Gothic",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// Height and position are logical units of the mapping in force, so one height gives different
// pixel sizes under different mappings. The opaque mode paints a box behind the text that covers
// whatever lay there.
void Text(gfx::Canvas& c, int height, bool bold, gfx::Color colour, gfx::Color back, int x, int y,
          const std::string& text) {
  c.SelectFont(gfx::Font::Create(height, 0, 0, 0, bold ? gfx::FW_BOLD : gfx::FW_NORMAL, false, false, false,
                                 gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  c.SetTextColor(colour);
  c.SetBkColor(back);
  c.SetBkMode(gfx::OPAQUE);
  c.TextOut(x, y, text);
}

void Pen(gfx::Canvas& c, gfx::Color colour, int width) { c.SelectPen(gfx::Pen{gfx::PS_SOLID, width, colour}); }

void Segment(gfx::Canvas& c, int x0, int y0, int x1, int y1) {
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
}

// Cuts towards zero. NaN and infinity become 0, which the + 400 in PlotPoint turns into the zero
// line, and the limit of 100000 keeps the cast inside int, where an out-of-range double would be
// undefined behaviour.
int Trunc(double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -100000.0, 100000.0)) : 0; }

// The limits are exclusive: on a solid work 0.49 is green, 0.5 yellow and 1.0 red; on other works
// the steps lie at 1.0 and 1.5. NaN fails both comparisons and comes out red.
gfx::Color IndexColour(double v, bool solid) {
  const double green = solid ? 0.5 : 1.0, yellow = solid ? 1.0 : 1.5;
  if (v < green) return RGB(90, 220, 90);
  if (v < yellow) return RGB(220, 220, 90);
  return RGB(220, 90, 90);
}

// Sample point with its projections, vector and marker, and the bar beside the plane.
void PlotPoint(gfx::Canvas& c, double dx, double dy, double bar, double s) {
  // The plane is 800 units wide with zero at 400, and s is the difference at its edge: dx = 1.5 at
  // s = 3 gives 200 + 400 = 600.
  const int x = Trunc(dx * 400 / s) + 400, y = Trunc(dy * 400 / s) + 400;
  // Later strokes cover earlier ones, so the thin projections come first, the thick vector next
  // and the filled marker last.
  Pen(c, RGB(110, 110, 110), 1);
  Segment(c, x, 400, x, y);
  Segment(c, 400, y, x, y);
  Pen(c, RGB(50, 250, 10), 8);
  Segment(c, 400, 400, x, y);
  Pen(c, RGB(255, 5, 5), 4);
  c.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));
  c.Ellipse(x - 15, y - 15, x + 15, y + 15);
  // A negative difference puts yb below 400, so min and max put the bar's edges in order.
  const int yb = Trunc(bar * 400 / s) + 400;
  c.FillSolidRect(gfx::Rect{870, std::min(400, yb), 900, std::max(400, yb)}, RGB(50, 185, 30));
}

}  // namespace

// The chosen step divides each plotted value, so entry 0 of the table, which holds 0, must not be
// reached. The + 1 sees to that as long as SteppedScaleIndex returns no negative index.
int EditionScaleIndex(double m, int mode, bool solid) {
  // Two steps above the interval that holds m, at most the top step.
  int f = std::min(SteppedScaleIndex(kDifferenceScaleSteps, m, 12) + 1, 13);
  // Step 3 is a scale of 3, at which DrawPlane's outer ring for non-solid works, 1200 / 3 = 400,
  // just fills the half plane. A smaller scale would push the ring outside.
  if (mode == 0 && !solid) f = std::max(f, 3);
  // Step 6 is a scale of 8, so a texture difference of 1 moves the point by at most 50 units.
  if (mode == 1) f = std::max(f, 6);
  return f;
}

namespace {

// What the planes and the flop column show: each geometry's differences from the target, the
// tri-effect instruments' texture differences at 15 and 45 degrees, and the scale.
struct EditionGraphValues {
  // Geometries in use, at most the 10 rows below.
  int n = 0;
  bool solid = false;
  // Per geometry the differences in L*, a* and b*, the DE*ab and the edition's own index. Rows
  // past n, and all rows without data, stay 0.
  double rows[10][5] = {};
  // Row 0 is 15 degrees, row 1 is 45 degrees; the columns are the Sg, Sa and Si differences and
  // the texture index.
  double texture[2][4] = {};
  // Flop index of the target and of the sample.
  double flop_t = 0.0, flop_s = 0.0;
  int model = 0;
  bool texture_model = false;
  // 0 plots the colour differences, 1 the texture differences.
  int mode = 0;
  // The difference that lies 400 units from the zero line, at the edge of a plane, bar strip or
  // column.
  double scale = 0.0;
};

// The candidate and history the graphs show, and the state of the calculation.
void DrawEditionStatus(gfx::Canvas& c, gfx::Size frame) {
  // The height spans 2000 units from an origin 97 % down the frame, so y = 1920 lies 96 % above
  // it, 1 % below the top edge.
  graph_paint::Mapping(c, frame, 610, 2000, 0.025, 0.97);
  const int source = core::HistoryTable[0].StepValue;  // the candidate history step 0 was made from
  const int step = core::CurrentHistoryStep;
  // The stored index counts from 0 and -1 means none, so index 0 reads "CANDIDATE: 01".
  Text(c, 60, true, RGB(50, 255, 50), RGB(0, 0, 0), 0, 1920,
       source == -1 ? std::string("CANDIDATE: --") : Format("CANDIDATE: %02d", source + 1));
  Text(c, 60, true, RGB(50, 255, 255), RGB(0, 0, 0), 110, 1920,
       step == -1  ? std::string("HISTORY: --")
       : step == 0 ? std::string("HISTORY: F")
                   : Format("HISTORY: C%d", step));
  // The state stays blank when the step is outside the table, since there is then no entry whose
  // TrialKind could be read.
  std::string state(18, ' ');
  if (step >= 0 && step < core::kHistorySteps) {
    const int kind = core::HistoryTable[step].TrialKind;
    state = kind == 1 ? "CALCULATE: FINISHED" : kind == 2 ? "CALCULATE: ACTUAL" : "CALCULATE: UNFINISHED";
  }
  Text(c, 60, true, RGB(255, 255, 50), RGB(0, 0, 0), 220, 1920, state);
}

EditionGraphValues EditionValues(const core::WorkRecord& work, const ShownSample& sample) {
  EditionGraphValues v;
  // The local arrays and the rows hold 10 geometries, so the count is cut to that before any loop
  // uses it.
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const bool solid = core::IsSolid(work.CoatType);
  core::ColourTriple t[10] = {}, s[10] = {};
  auto& rows = v.rows;
  for (int k = 0; k < n; ++k) {
    t[k] = core::SpectrumToLab(work.TargetSpectra[k], 99, 99);
    s[k] = core::SpectrumToLab((*sample.spectra)[k], 99, 99);
  }
  // An L* of exactly 0 in the first geometry, of target or sample, counts as no data. The rows
  // then keep their zeros and the points sit at the centre, instead of showing a full distance to
  // black.
  if (n > 0 && t[0][0] != 0 && s[0][0] != 0) {
    for (int k = 0; k < n; ++k) {
      core::ColourTriple weights;
      rows[k][0] = s[k][0] - t[k][0];
      rows[k][1] = s[k][1] - t[k][1];
      rows[k][2] = s[k][2] - t[k][2];
      rows[k][3] = core::DeltaEab(s[k], t[k]);
      rows[k][4] = core::ColourDifference(s[k], t[k], weights, core::kDeltaECustom, k);
    }
  }
  const double flop_t = n > 0 ? core::FlopIndex(t, 0) : 0.0, flop_s = n > 0 ? core::FlopIndex(s, 0) : 0.0;
  const int model = core::CurrentInstrumentModel;
  const bool texture_model = instruments::TraitsOf(model).texture == instruments::TextureFigures::kTriEffect;
  const auto& tw = work.TextureValues;
  const auto& ts = sample.texture;
  auto& texture = v.texture;
  if (texture_model) {
    // Index 0 is the 15 degree class and 1 the 45 degree class, the order of the first two panels.
    const int sg[2] = {core::kTextureSg15, core::kTextureSg45}, sa[2] = {core::kTextureSa15, core::kTextureSa45};
    const int si[2] = {core::kTextureSi15, core::kTextureSi45};
    for (int r = 0; r < 2; ++r) {
      texture[r][0] = ts[sg[r]] - tw[sg[r]];
      texture[r][1] = ts[sa[r]] - tw[sa[r]];
      texture[r][2] = ts[si[r]] - tw[si[r]];
      // The triples are ordered (Si, Sa, G), unlike the columns of this table. G is 0 on both
      // sides, so it brings no difference into the index.
      texture[r][3] = core::TextureDifference({tw[si[r]], tw[sa[r]], 0.0}, {ts[si[r]], ts[sa[r]], 0.0}, r);
    }
  }

  // Any value but 1 counts as the colour view.
  const int mode = core::DifferencePlotMode == 1 ? 1 : 0;
  double m = 0.0;
  if (mode == 0) {
    for (int k = 0; k < n; ++k) {
      // The panels plot rows 0, 2 and 4. Rows 1 and 3 appear on no panel and must not widen the
      // scale; rows from 5 on still count.
      if (k == 1 || k == 3) continue;
      for (int j = 0; j < 3; ++j) {
        // Without the finite test a single infinite difference would become the maximum and
        // flatten the other plots.
        if (std::isfinite(rows[k][j])) m = std::max(m, std::fabs(rows[k][j]));
      }
    }
  } else {
    for (const auto& r : texture) {
      // Column 3, the index, is left out because it is printed and not plotted.
      for (int j = 0; j < 3; ++j) {
        if (std::isfinite(r[j])) m = std::max(m, std::fabs(r[j]));
      }
    }
  }
  const double scale = kDifferenceScaleSteps[EditionScaleIndex(m, mode, solid)];
  v.n = n;
  v.solid = solid;
  v.flop_t = flop_t;
  v.flop_s = flop_s;
  v.model = model;
  v.texture_model = texture_model;
  v.mode = mode;
  v.scale = scale;
  return v;
}

// Indexed by panel; a panel's geometry row is twice its number.
const char* const kLabels[3] = {"Hilight", "Face", "Shade"};

// Plane p's texts in the colour of its index.
void DrawPlaneTexts(gfx::Canvas& c, gfx::Size frame, const EditionGraphValues& values, int p) {
  const bool solid = values.solid;
  const auto& rows = values.rows;
  const auto& texture = values.texture;
  const int model = values.model;
  const bool texture_model = values.texture_model;
  const int k = 2 * p;
  // This mapping stays in force for DrawPlane. The panels' origins lie at 2, 31 and 60 % of the
  // width and 97 % of the height, with y upwards.
  graph_paint::Mapping(c, frame, 3400, 1900, 0.29 * p + 0.02, 0.97);
  // On a solid work all three panels take their colour from the Face row, so they cannot disagree.
  const double v = solid ? rows[2][4] : rows[k][4];
  const gfx::Color colour = IndexColour(v, solid);
  auto colour_texts = [&](int top) {
    Text(c, 54, true, colour, RGB(0, 0, 0), 0, top, kLabels[p]);
    const char* formats[5] = {"Delta L*:%6.2f", "Delta a*:%6.2f", "Delta b*:%6.2f", "Delta E*:%6.2f",
                              "\u22BFE*_rdm:%6.2f"};
    for (int j = 0; j < 5; ++j)
      Text(c, 54, true, colour, RGB(0, 0, 0), 0, top - 70 * (j + 1), Format(formats[j], rows[k][j]));
  };
  // The six lines are 70 units apart: from 1290 they end at 940, from 1570 at 1220, which leaves
  // 1080 to 940 for the three texture lines. An instrument of neither kind gets no texts.
  if (instruments::IsThreeAngleModel(model)) {
    colour_texts(1290);
  } else if (texture_model) {
    colour_texts(1570);
    if (!solid && p < 2) {
      const gfx::Color tc = IndexColour(texture[p][3], false);
      Text(c, 54, true, tc, RGB(0, 0, 0), 0, 1080, Format("Delta Si:%6.2f", texture[p][2]));
      Text(c, 54, true, tc, RGB(0, 0, 0), 0, 1010, Format("Delta Sa:%6.2f", texture[p][1]));
      Text(c, 54, true, tc, RGB(0, 0, 0), 0, 940, Format("\u22BFT*_rdm:%6.2f", texture[p][3]));
    }
  }
}

// Plane p: the colour or texture field, its grid, the tolerance rings and the sample's point.
void DrawPlane(gfx::Canvas& c, const EditionGraphValues& values, int p, const float* tw) {
  const bool solid = values.solid;
  const auto& rows = values.rows;
  const auto& texture = values.texture;
  const int mode = values.mode;
  const double scale = values.scale;
  const int k = 2 * p;
  // Cells of 8 units fill the 800-unit field. The colour field runs from -40 to 39.2 in a* and b*
  // at any scale; it is a backdrop, and positions on it are not to be read as the sample's colour.
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      gfx::Color cell;
      if (mode == 0) {
        cell = graph_paint::LabDisplayColour({50.0, (2.0 * i - 100) / 2.5, (2.0 * j - 100) / 2.5});
      } else {
        // Black along both axes and brighter towards the far corner in steps of 5. For i = j = 50
        // the value is 43.5, 32 * 43.5 / 100 is cut to 13, and green becomes 65; the brightest
        // cell has 155.
        const double value = 100.0 * std::pow((i / 100.0) * (j / 100.0), 0.6);
        cell = RGB(0, std::clamp(5 * static_cast<int>(32 * value / 100), 0, 255), 0);
      }
      c.FillSolidRect(gfx::Rect{8 * i, 8 * j, 8 * i + 8, 8 * j + 8}, cell);
    }
  }
  for (int i = 0; i < 200; ++i) {
    c.FillSolidRect(gfx::Rect{840, 4 * i, 930, 4 * i + 4}, graph_paint::LabDisplayColour({i / 3.0, 0.0, 0.0}));
  }
  Pen(c, RGB(70, 70, 70), 1);
  for (int g = 1; g <= 19; ++g) {
    // The middle is left to the white zero lines drawn at the end. Neighbouring lines are a tenth
    // of the scale apart, so 0.5 at a scale of 5.
    if (g == 10) continue;
    Segment(c, 40 * g, 0, 40 * g, 800);
    Segment(c, 0, 40 * g, 800, 40 * g);
    Segment(c, 840, 40 * g, 930, 40 * g);
  }
  if (mode == 0) {
    // Since 400 units stand for the scale, the radii mean differences of 1.5 and 3, or 0.5 and 1
    // on a solid work. At a scale of 5 the non-solid rings get 120 and 240 units.
    const double r1 = std::trunc((solid ? 200 : 600) / scale), r2 = std::trunc((solid ? 400 : 1200) / scale);
    for (int ring = 0; ring < 2; ++ring) {
      Pen(c, ring == 0 ? RGB(50, 200, 30) : RGB(220, 220, 0), 1);
      const double r = ring == 0 ? r1 : r2;
      for (int d = 0; d < 360; ++d) {
        const double a0 = d * 3.1415926 / 180, a1 = (d + 1) * 3.1415926 / 180;
        Segment(c, Trunc(r * std::cos(a0) + 400), Trunc(r * std::sin(a0) + 400), Trunc(r * std::cos(a1) + 400),
                Trunc(r * std::sin(a1) + 400));
      }
    }
    // a* runs across, b* upwards, and the L* difference goes to the bar.
    PlotPoint(c, rows[k][1], rows[k][2], rows[k][0], scale);
  } else {
    const int pos_sa = p == 0 ? core::kTextureSa15 : core::kTextureSa45;
    const int pos_si = p == 0 ? core::kTextureSi15 : core::kTextureSi45;
    const core::TextureTriple centre{tw[pos_si], tw[pos_sa], tw[core::kTextureG]};
    for (int ring = 0; ring < 2; ++ring) {
      core::ContourPoint points[180];
      core::TextureToleranceContour(centre, ring == 0 ? 1.0 : 1.5, points, p == 0 ? 0 : 2, 0);
      // The contour comes as (Si, Sa) offsets; the plane plots Sa across and Si up.
      auto at = [&](int i) {
        return gfx::Point{Trunc(points[i].y * 400 / scale) + 400, Trunc(points[i].x * 400 / scale) + 400};
      };
      Pen(c, ring == 0 ? RGB(50, 200, 30) : RGB(220, 220, 0), 1);
      for (int i = 0; i < 179; ++i) Segment(c, at(i).x, at(i).y, at(i + 1).x, at(i + 1).y);
      // The loop stops at point 179; this chord back to point 0 closes the contour.
      Segment(c, at(0).x, at(0).y, at(179).x, at(179).y);
      // The null brush keeps the rectangle from covering the lightness strip.
      c.SelectBrush(gfx::Brush::Null());
      c.Rectangle(ring == 0 ? 860 : 850, std::min(at(45).y, at(135).y), ring == 0 ? 910 : 920,
                  std::max(at(45).y, at(135).y));
    }
    // Sa across and Si upwards, to match the contours; the Sg difference is the bar.
    PlotPoint(c, texture[p][1], texture[p][2], texture[p][0], scale);
  }
  Pen(c, RGB(0, 255, 255), 1);
  // PlotPoint leaves a white brush selected, which would fill both frames and wipe the plots.
  c.SelectBrush(gfx::Brush::Null());
  c.Rectangle(0, 0, 800, 800);
  c.Rectangle(840, 0, 930, 800);
  Pen(c, RGB(255, 255, 255), 4);
  Segment(c, 0, 400, 800, 400);
  Segment(c, 400, 0, 400, 800);
  Segment(c, 840, 400, 930, 400);
  Text(c, 40, false, RGB(220, 120, 120), RGB(0, 0, 0), 0, 860, Format("SCALE:%4.1f", scale));
  const char* axes[3] = {mode == 0 ? "Db*" : "DSi", mode == 0 ? "Da*" : "DSa", mode == 0 ? "DL*" : "DSg"};
  Text(c, 40, false, RGB(255, 255, 255), RGB(80, 80, 80), 385, 785, axes[0]);
  Text(c, 40, false, RGB(255, 255, 255), RGB(80, 80, 80), 725, 415, axes[1]);
  Text(c, 40, false, RGB(255, 255, 255), RGB(80, 80, 80), 855, 785, axes[2]);
}

// The flop index difference beside the planes.
void DrawFlopColumn(gfx::Canvas& c, const EditionGraphValues& values) {
  // Draws in the mapping left by the third panel, to the right of that panel's strip, so it has to
  // run after the panel loop.
  const double scale = values.scale, flop_t = values.flop_t, flop_s = values.flop_s;
  Pen(c, RGB(70, 70, 70), 1);
  for (int g = 1; g <= 19; ++g) {
    if (g != 10) Segment(c, 1120, 40 * g, 1280, 40 * g);
  }
  const int y = Trunc((flop_s - flop_t) * 400 / scale) + 400;
  c.FillSolidRect(gfx::Rect{1170, std::min(400, y), 1230, std::max(400, y)}, RGB(150, 150, 150));
  Pen(c, RGB(0, 255, 255), 1);
  c.SelectBrush(gfx::Brush::Null());
  c.Rectangle(1120, 0, 1280, 800);
  Pen(c, RGB(110, 110, 110), 1);
  Segment(c, 1120, 400, 1280, 400);
  Text(c, 40, false, RGB(255, 255, 255), RGB(80, 80, 80), 1170, 785, "DFI");
}

}  // namespace

void PaintEditionGraphs(gfx::Canvas& c, gfx::Size frame) {
  const int w = frame.cx, h = frame.cy;
  // The clear is given in pixels, so it has to happen before the first Mapping call.
  c.SetMapMode(gfx::MM_TEXT);
  c.FillSolidRect(gfx::Rect{0, 0, w, h}, RGB(0, 0, 0));

  DrawEditionStatus(c, frame);

  // Flake strips of the target and the sample, colours from their spectra.
  graph_paint::Mapping(c, frame, 1000, 1400, 0.02, 0.5);
  {
    // The clamp turns a CurrentWork of -1 into work 0, so the table is not read out of range.
    const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
    graph_paint::FlakeStrip(c, work.TargetSpectra, nullptr, 0, 740, 850, 0, 650, 600);
    graph_paint::FlakeStrip(c, *CurrentShownSample().spectra, nullptr, 0, 850, 960, 0, 650, 600);
  }

  // Back to pixels, y negative downward: the frame of the panel strip.
  c.SetWindowExt(w, h);
  c.SetViewportExt(w, -h);
  c.SetViewportOrg(0, 0);
  Pen(c, RGB(110, 110, 110), 1);
  c.SelectBrush(gfx::Brush::Null());
  c.Rectangle(10, -360, w - 10, -690);

  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const EditionGraphValues values = EditionValues(work, CurrentShownSample());

  for (int p = 0; p < 3; ++p) {
    // The texts go first because they set the panel's mapping.
    DrawPlaneTexts(c, frame, values, p);
    // Texture values are held for 15 and 45 degrees only, so in texture mode the third panel keeps
    // its texts but has no plane.
    if (values.mode == 1 && p == 2) continue;
    DrawPlane(c, values, p, work.TextureValues);
  }

  if (values.mode == 0) DrawFlopColumn(c, values);
}

CRdmExGraph::CRdmExGraph() : Dialog(kTemplate) {}

void CRdmExGraph::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kRdmExGraphFrameId, frame_);
}

bool CRdmExGraph::OnInitDialog() {
  Dialog::OnInitDialog();
  return true;
}

void CRdmExGraph::OnPaint() {
  // Nothing is drawn on the paint DC. Holding it marks the dialog's dirty area as repainted;
  // otherwise WM_PAINT would keep coming.
  ui::PaintDC paint(*this);
  PaintGraphs();
}

void CRdmExGraph::PaintGraphs() {
  // A client DC of the frame works outside WM_PAINT too, which OnLButtonUp relies on to repaint
  // directly.
  ui::ClientDC dc(frame_);
  const gfx::Rect r = frame_.GetClientRect();
  PaintEditionGraphs(dc, gfx::Size{r.Width(), r.Height()});
}

void CRdmExGraph::OnZoomOut() {}

void CRdmExGraph::OnLButtonUp(unsigned /*flags*/, ui::Point pt) {
  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const int model = core::CurrentInstrumentModel;
  // The limits are fixed pixels around the strip that PaintEditionGraphs frames at rows 360 to
  // 690; moving that strip means changing them as well.
  if (pt.x >= 17 && pt.x <= 1220 && pt.y >= 364 && pt.y <= 693 && !core::IsSolid(work.CoatType) &&
      instruments::TraitsOf(model).texture == instruments::TextureFigures::kTriEffect) {
    core::DifferencePlotMode = core::DifferencePlotMode == 0 ? 1 : 0;
    PaintGraphs();
  }
}

const ui::MessageMap* CRdmExGraph::GetMessageMap() const {
  using M = ui::MessageMapOf<CRdmExGraph>;
  // Built on the first call and chained to the dialog's own map for the messages not listed here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CRdmExGraph::OnPaint),
                                      M::Clicked(3, &CRdmExGraph::OnZoomOut),
                                      M::Mouse(ui::WM_LBUTTONUP, &CRdmExGraph::OnLButtonUp),
                                  });
  return &map;
}

}  // namespace gui::graphs
