/*
 * Paints how far the shown sample lies from a work's target, as numbered points, bars and
 * tolerance outlines on a colour page or a texture page. PaintDifferencePlot checks the work and
 * page, and the page painter lays the field, computes the differences, takes the scale from the
 * largest one and draws points, bars, limits and frames in that order. Everything is placed in one
 * logical space with y upwards, where 200 is zero and a full-scale difference reaches 0 or 400.
 * Zoom, page and the optional cached field live in the caller's DifferencePlotDisplay; the two
 * button functions change only that state and paint nothing.
 */
#include "gui/panels/difference_plot_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

constexpr double kPi = 3.1415926;
constexpr int kCentre = 200;  // the zero of every difference, across and up

// The charset is fixed to Shift-JIS, whatever language the display uses; a positive GDI height
// counts the whole character cell.
gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void Pen(gfx::Canvas& dc, gfx::Color c) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); }

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// A coordinate that cannot overflow: far-out values are drawn beyond the field, up to the
// control's edge, which the clip keeps.
int Coord(double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -100000.0, 100000.0)) : kCentre; }

// 200 + trunc(v x 200 / S).
int Plot(double v, double s) { return graphs::graph_paint::Plot(v, s, kCentre, kCentre); }

// A negative difference ends below the zero line, so the two ends are put in order first: y_end
// 140 fills 140 to 200, y_end 260 fills 200 to 260. A zero difference leaves an empty bar.
void Bar(gfx::Canvas& dc, gfx::Color c, int x0, int x1, int y_end) {
  dc.FillSolidRect(gfx::Rect{x0, std::min(kCentre, y_end), x1, std::max(kCentre, y_end)}, c);
}

// Leaves the canvas in the plot's logical space, which all later drawing relies on, so it has to
// run before anything else is drawn on a canvas.
void Frame(gfx::Canvas& dc, gfx::Size client, const DifferenceFieldLayout& layout, const gfx::Image* ground = nullptr) {
  dc.SelectFont(GothicFont(layout.label_font));
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  // The ground is laid in plain pixels, before the scaled mapping is set, so it covers the whole
  // client area and a cached image is copied one to one.
  if (ground)
    dc.BitBlt(0, 0, client.cx, client.cy, *ground, 0, 0, gfx::SRCCOPY);
  else
    dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  // The mode is changed before the extents because GDI ignores extents in MM_TEXT. The negative
  // viewport height turns y upwards, so positive differences go up.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(layout.window_width, layout.window_height);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * layout.origin_x), static_cast<int>(client.cy * layout.origin_y));
  dc.SelectClipRect(gfx::Rect{0, 0, client.cx, client.cy});
}

// The hue directions of the a*-b* plane at L* 50; it does not follow the scale.
void HueBackground(gfx::Canvas& dc) {
  // Cells of 4 units cover the 400-unit square: i = 0 gives a* -40, i = 50 gives 0 at x 200, and i
  // = 99 gives 39.2. Only the direction from the centre can be read from the colours, not the size
  // of a difference.
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      const core::ColourTriple lab{50.0, (2.0 * i - 100) / 2.5, (2.0 * j - 100) / 2.5};
      dc.FillSolidRect(gfx::Rect{4 * i, 4 * j, 4 * i + 4, 4 * j + 4}, graphs::graph_paint::LabDisplayColour(lab));
    }
  }
}

void LightnessRamp(gfx::Canvas& dc) {
  // 200 grey strips of 2 units run from L* 0 at the bottom to about 66 at the top. Like the hue
  // field, they are a backdrop that the scale does not touch.
  for (int i = 0; i < 200; ++i) {
    dc.FillSolidRect(gfx::Rect{420, 2 * i, 540, 2 * i + 2}, graphs::graph_paint::LabDisplayColour({i / 3.0, 0.0, 0.0}));
  }
}

void Grid(gfx::Canvas& dc) {
  Pen(dc, RGB(100, 100, 100));
  // Ten rings 20 units apart, so each marks a tenth of the full scale: at scale 5 the third ring
  // stands for a difference of 1.5. They are built from 2-degree chords.
  for (int k = 1; k <= 10; ++k) {
    const double r = 20.0 * k;
    for (int s = 0; s <= 180; ++s) {
      const double a0 = 2.0 * s * kPi / 180.0, a1 = (2.0 * s + 2.0) * kPi / 180.0;
      Line(dc, static_cast<int>(kCentre + r * std::cos(a0)), static_cast<int>(kCentre + r * std::sin(a0)),
           static_cast<int>(kCentre + r * std::cos(a1)), static_cast<int>(kCentre + r * std::sin(a1)));
    }
  }
  for (int v = 20; v <= 380; v += 20) {
    // The zero lines are left out here and drawn last in a lighter grey, so they stay on top of
    // the rings and grid lines.
    if (v == kCentre) continue;
    Line(dc, v, 0, v, 400);
    Line(dc, 0, v, 400, v);
    Line(dc, 420, v, 540, v);
    Line(dc, 560, v, 605, v);
  }
  Pen(dc, RGB(150, 150, 150));
  Line(dc, kCentre, 0, kCentre, 400);
  Line(dc, 0, kCentre, 400, kCentre);
  Line(dc, 420, kCentre, 540, kCentre);
  Line(dc, 560, kCentre, 605, kCentre);
}

// The frame and the field under the points, from the cache when it holds this client, page
// and layout.
void Field(gfx::Canvas& dc, gfx::Size client, const DifferenceFieldLayout& layout, int page,
           DifferenceFieldCache* cache) {
  auto draw = [&](gfx::Canvas& c) {
    Frame(c, client, layout);
    if (page == 0) HueBackground(c);
    LightnessRamp(c);
    Grid(c);
  };
  // Without a cache, or with an empty client area for which no image can be kept, the field is
  // drawn straight onto the canvas.
  if (!cache || client.cx <= 0 || client.cy <= 0) return draw(dc);
  // The layout is compared by address, not by content. A layout object must therefore stay
  // unchanged while a cache refers to it, or the old field would go on being shown.
  if (cache->image.IsNull() || cache->client.cx != client.cx || cache->client.cy != client.cy || cache->page != page ||
      cache->layout != &layout) {
    cache->image = gfx::Image::Create(client.cx, client.cy);
    gfx::Canvas c(cache->image);
    draw(c);
    // The key is stored only after the image is drawn, and all three parts must be updated
    // together, since the next call trusts the image on their word.
    cache->client = client, cache->page = page, cache->layout = &layout;
    ++cache->renders;
  }
  // The cached image was drawn through its own canvas, so the mapping, clip and font still have to
  // be set on this one; Frame does that and lays the image as the ground.
  Frame(dc, client, layout, &cache->image);
}

// A difference point with its projections onto the axes, its vector and its number.
void Point(gfx::Canvas& dc, int x, int y, int number) {
  Pen(dc, RGB(150, 150, 150));
  Line(dc, x, kCentre, x, y);
  Line(dc, kCentre, y, x, y);
  Pen(dc, RGB(0, 255, 0));
  Line(dc, kCentre, kCentre, x, y);
  Pen(dc, RGB(255, 5, 5));
  dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));
  dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
  dc.SetBkMode(gfx::TRANSPARENT);
  const std::string text = Format("%d", number);
  // The number is written twice, a dark copy two units away from the white one, because white
  // alone would vanish on the white disc.
  dc.SetTextColor(RGB(50, 50, 50));
  dc.TextOut(x - 7, y - 7, text);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(x - 5, y - 5, text);
}

// Runs last on both pages so that frames and captions lie over points, bars and outlines. The null
// brush matters: a filled rectangle would wipe out the plot inside it.
void Closing(gfx::Canvas& dc, const DifferenceFieldLayout& layout, double scale, bool texture) {
  Pen(dc, RGB(0, 255, 255));
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(0, 0, 400, 400);
  dc.Rectangle(420, 0, 540, 400);
  dc.Rectangle(560, 0, 605, 400);
  dc.SelectFont(GothicFont(layout.label_font));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(0, 435, Format("SCALE:%4.1f", scale));
  dc.SetTextColor(RGB(255, 255, 0));
  dc.TextOut(300, 435, texture ? "DSa-DSi" : "Da*-Db*");
  dc.TextOut(425, 435, texture ? "DSg" : "DL*");
  dc.TextOut(558, 435, texture ? "DG" : "DF,G");
  if (texture) {
    dc.TextOut(365, 225, "Sa");
    dc.TextOut(210, 390, "Si");
  }
}

core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

// Factors are stored in hundredths, and 0 means not set: 150 gives 1.5, while 0 gives 1.0 so that
// an empty record does not shrink the ellipse to nothing.
double Factor(std::int16_t stored) { return stored == 0 ? 1.0 : stored / 100.0; }

// The tolerance figures of geometry g around the target moved by the record's offsets.
void ToleranceFigures(gfx::Canvas& dc, const core::ToleranceRecord& tol, const core::ColourTriple& sample, int g, int n,
                      double s) {
  // Plot units per unit of difference: at scale 5 a limit of 1.5 becomes 60 units.
  const double unit = 200.0 / s;
  double h = std::atan2(sample[2], sample[1]);
  if (h < 0) h += 6.2831852;
  const double ch = std::cos(h), sh = std::sin(h);
  // Chroma and hue offsets are turned into a* and b* by the sample's hue angle, then the direct a*
  // and b* offsets are added. At a hue of 90 degrees, OffsetC moves the centre purely along b* and
  // OffsetH purely along negative a*.
  const double a = (tol.OffsetC[g] * ch - tol.OffsetH[g] * sh + tol.OffsetA[g]) * unit;
  const double b = (tol.OffsetC[g] * sh + tol.OffsetH[g] * ch + tol.OffsetB[g]) * unit;
  const double l0 = tol.OffsetL[g] * unit;
  const double cx = kCentre + a, cy = kCentre + b;
  // The middle of this geometry's lightness bar, so the limit line stands on its bar. With 5
  // geometries, g = 0 gives 440, the middle of the bar from 432 to 448.
  const int xs = 430 + static_cast<int>(static_cast<float>(g) * (100.0f / n) + 50.0f / n);
  auto lightness = [&](double d) { Line(dc, xs, Coord(kCentre + l0 - d), xs, Coord(kCentre + l0 + d)); };
  // 90 chords of 4 degrees through the points at(t).
  auto closed = [&](auto at) {
    // The last step wraps 360 back to 0, so the outline ends exactly where it began. The first
    // point must be a MoveTo, or a line would run in from the previous figure.
    for (int t = 0; t <= 360; t += 4) {
      const auto [x, y] = at((t % 360) * kPi / 180.0);
      if (t == 0) {
        dc.MoveTo(Coord(x), Coord(y));
      } else {
        dc.LineTo(Coord(x), Coord(y));
      }
    }
  };
  auto circle = [&](double r) {
    closed([&](double t) { return std::pair{cx + r * std::cos(t), cy + r * std::sin(t)}; });
  };

  // A limit of 0 means the tolerance is not used, here and for the figures below. This formula
  // weighs all directions alike, so its outline is a circle.
  if (tol.DeltaEab[g] != 0) {
    Pen(dc, RGB(255, 0, 0));
    const double r = tol.DeltaEab[g] * unit;
    circle(r);
    lightness(r);
  }
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  const struct {
    float limit;
    int code;
    gfx::Color colour;
  } weighted[] = {{tol.DeltaECmc[g], core::kDeltaECmc, RGB(255, 255, 0)},
                  {tol.DeltaE94[g], core::kDeltaE94, RGB(0, 255, 0)},
                  {tol.DeltaE00[g], core::kDeltaE2000, RGB(255, 0, 255)},
                  {tol.Din6175[g], core::kDeltaEDin6175, RGB(150, 150, 150)},
                  {tol.FlopLimit1[g], 5, RGB(255, 255, 255)}};  // the custom-formula row
  const double fl = Factor(tol.LightnessFactor[g]), fc = Factor(tol.ChromaFactor[g]), fh = Factor(tol.HueFactor[g]);
  for (const auto& w : weighted) {
    if (w.limit == 0) continue;
    // The sample is compared with itself because only the weights are wanted; the returned
    // difference is dropped. Their order is lightness, chroma, hue.
    core::ColourTriple weights{1, 1, 1};
    if (w.code == core::kDeltaEDin6175) {
      core::ColourDifferenceCore(sample, sample, weights, w.code, g, -wg.IncidenceTheta[g] - wg.DetectionTheta[g]);
    } else {
      core::ColourDifference(sample, sample, weights, w.code, g);
    }
    const double r = w.limit * unit;
    Pen(dc, w.colour);
    // An ellipse whose axes follow the sample's chroma and hue directions. With limit 1.5 at scale
    // 5, a chroma weight of 2 and a factor of 1, the chroma half-axis is 1.5 x 40 x 2 = 120 units.
    closed([&](double t) {
      const double m = r * weights[1] * fc * std::cos(t), nh = r * weights[2] * fh * std::sin(t);
      return std::pair{cx + m * ch - nh * sh, cy + m * sh + nh * ch};
    });
    lightness(r * weights[0] * fl);
  }
  const double dl = tol.DeltaL[g] * unit;
  // The three box and radius figures need every one of their limits; if one part is 0, the whole
  // figure is left out, including its lightness line.
  if (tol.DeltaL[g] != 0 && tol.DeltaA[g] != 0 && tol.DeltaB[g] != 0) {
    Pen(dc, RGB(255, 0, 0));
    dc.SelectBrush(gfx::Brush::Null());
    dc.Rectangle(Coord(cx - tol.DeltaA[g] * unit), Coord(cy - tol.DeltaB[g] * unit), Coord(cx + tol.DeltaA[g] * unit),
                 Coord(cy + tol.DeltaB[g] * unit));
    lightness(dl);
  }
  if (tol.DeltaL[g] != 0 && tol.DeltaAbRadius[g] != 0) {
    Pen(dc, RGB(255, 0, 0));
    circle(tol.DeltaAbRadius[g] * unit);
    lightness(dl);
  }
  if (tol.DeltaL[g] != 0 && tol.DeltaC[g] != 0 && tol.DeltaH[g] != 0) {
    Pen(dc, RGB(255, 255, 255));
    const double c = tol.DeltaC[g] * unit, hh = tol.DeltaH[g] * unit;
    // This box is turned to the sample's hue, so it cannot be a Rectangle and is drawn as lines;
    // the fifth corner repeats the first to close it.
    const double corners[5][2] = {{-c, -hh}, {-c, hh}, {c, hh}, {c, -hh}, {-c, -hh}};
    for (int k = 0; k < 5; ++k) {
      const int x = Coord(cx + corners[k][0] * ch - corners[k][1] * sh);
      const int y = Coord(cy + corners[k][0] * sh + corners[k][1] * ch);
      if (k == 0) {
        dc.MoveTo(x, y);
      } else {
        dc.LineTo(x, y);
      }
    }
    lightness(dl);
  }
}

double PaintColourPage(gfx::Canvas& dc, gfx::Size client, const core::WorkRecord& work, DifferencePlotDisplay& display,
                       const DifferenceFieldLayout& layout) {
  Field(dc, client, layout, 0, display.field_cache);

  // The local arrays hold ten geometries, so the count is bounded before it is used as a loop
  // limit.
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const graphs::ShownSample sample = graphs::CurrentShownSample();
  core::ColourTriple target[10] = {}, shown[10] = {};
  for (int g = 0; g < n; ++g) {
    target[g] = LabOf(work.TargetSpectra[g]);
    shown[g] = LabOf((*sample.spectra)[g]);
  }
  // Without a target or a sample at the first geometry every difference is 0.
  const bool measured = n > 0 && target[0][0] != 0 && shown[0][0] != 0;
  double dl[10] = {}, da[10] = {}, db[10] = {};
  double m = 0;
  // Non-finite values are passed over, so one unusable figure cannot decide the scale for all the
  // others.
  auto widen = [&m](double v) {
    if (std::isfinite(v)) m = std::max(m, std::fabs(v));
  };
  for (int g = 0; g < n && measured; ++g) {
    dl[g] = shown[g][0] - target[g][0];
    da[g] = shown[g][1] - target[g][1];
    db[g] = shown[g][2] - target[g][2];
    widen(dl[g]);
    widen(da[g]);
    widen(db[g]);
  }
  const double flop = core::FlopIndex(shown, 0) - core::FlopIndex(target, 0);
  widen(flop);
  // A target gloss of 0 means there is none: the gloss bar is omitted and has no say in the scale.
  const bool gloss_used = work.ImageValues[0] != 0;
  const double gloss = gloss_used ? sample.gloss - work.ImageValues[0] : 0.0;
  if (gloss_used) widen(gloss);

  const std::span<const double> steps = layout.colour_steps;
  const double s = steps[DifferenceScaleIndex(steps, m, display)];

  dc.SelectFont(GothicFont(layout.number_font));
  for (int g = 0; g < n; ++g) {
    // A switched-off geometry is only hidden. It was already counted in the largest difference, so
    // toggling angles does not make the scale jump.
    if (core::AngleToggles[g] == 0) continue;
    Point(dc, Plot(da[g], s), Plot(db[g], s), g + 1);
    const float pitch = 100.0f / static_cast<float>(n);
    // Each geometry gets an equal share of 100 units with a gap of 4 between neighbours: with 5
    // geometries the bars span 432 to 448, 452 to 468 and so on.
    Bar(dc, RGB(0, 255, 0), 432 + static_cast<int>(g * pitch), 428 + static_cast<int>((g + 1) * pitch), Plot(dl[g], s));
  }
  Bar(dc, RGB(150, 150, 150), 572, 585, Plot(flop, s));
  if (gloss_used) Bar(dc, RGB(200, 200, 0), 587, 600, Plot(gloss, s));

  // A second pass, so that no point or bar drawn for a later geometry covers the limits of an
  // earlier one.
  for (int g = 0; g < n; ++g) {
    if (core::AngleToggles[g] != 0) ToleranceFigures(dc, work.Tolerance, shown[g], g, n, s);
  }
  Closing(dc, layout, s, false);
  return s;
}

double PaintTexturePage(gfx::Canvas& dc, gfx::Size client, const core::WorkRecord& work, DifferencePlotDisplay& display,
                        const DifferenceFieldLayout& layout) {
  Field(dc, client, layout, 1, display.field_cache);

  // Positions by meaning (the in-memory order is Sg, Si, Sa per class).
  constexpr int kSg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  constexpr int kSa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  constexpr int kSi[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  const graphs::ShownSample sample = graphs::CurrentShownSample();
  const core::TextureValues& ts = sample.texture;
  const float* tw = work.TextureValues;
  double dsg[3] = {}, dsa[3] = {}, dsi[3] = {}, dg = 0;
  // When no texture figure of the sample is above 0 it counts as not measured, and all differences
  // stay 0 instead of showing the negated target.
  if (std::any_of(ts.begin(), ts.end(), [](float v) { return v > 0; })) {
    // The 75-degree class and the graininess only from the instruments that measure them.
    const bool all = instruments::TraitsOf(core::CurrentInstrumentModel).texture == instruments::TextureFigures::kFull;
    for (int c = 0; c < (all ? 3 : 2); ++c) {
      dsg[c] = ts[kSg[c]] - tw[kSg[c]];
      dsa[c] = ts[kSa[c]] - tw[kSa[c]];
      dsi[c] = ts[kSi[c]] - tw[kSi[c]];
    }
    if (all) dg = ts[core::kTextureG] - tw[core::kTextureG];
  }
  double m = 0;
  for (double v : {dsg[0], dsa[0], dsi[0], dsg[1], dsa[1], dsi[1], dsg[2], dsa[2], dsi[2], dg}) {
    if (std::isfinite(v)) m = std::max(m, std::fabs(v));
  }
  const std::span<const double> steps = layout.texture_steps;
  const double s = steps[DifferenceScaleIndex(steps, m, display)];

  dc.SelectFont(GothicFont(layout.number_font));
  for (int c = 0; c < 3; ++c) {
    // On this page the first three angle toggles switch the three texture classes.
    if (core::AngleToggles[c] == 0) continue;
    Point(dc, Plot(dsa[c], s), Plot(dsi[c], s), c + 1);
    Bar(dc, RGB(0, 255, 0), 434 + static_cast<int>(c * 33.333332f), 426 + static_cast<int>((c + 1) * 33.333332f),
        Plot(dsg[c], s));
  }
  Bar(dc, RGB(150, 150, 150), 572, 593, Plot(dg, s));

  const float* limits = work.ToleranceExt.Values;
  // The contours are drawn when the first or second class has a limit; a class whose own limit is
  // 0 is then passed over.
  if (limits[0] != 0 || limits[1] != 0) {
    constexpr gfx::Color kClassPen[3] = {RGB(0, 255, 255), RGB(0, 255, 0), RGB(220, 220, 0)};
    for (int c = 0; c < 3; ++c) {
      if (limits[c] == 0) continue;
      const core::TextureTriple standard{tw[kSi[c]], tw[kSa[c]], tw[core::kTextureG]};
      core::ContourPoint points[180];
      // Si against Sa: x holds the Si offset, y the Sa offset; the page plots Sa across.
      core::TextureToleranceContour(standard, limits[c], points, c, 0);
      Pen(dc, kClassPen[c]);
      dc.MoveTo(Plot(points[0].y, s), Plot(points[0].x, s));
      for (int i = 1; i < 180; ++i) dc.LineTo(Plot(points[i].y, s), Plot(points[i].x, s));
      // The 180 points stop one step short of a full turn, so the last one is joined to the first
      // here.
      Line(dc, Plot(points[0].y, s), Plot(points[0].x, s), Plot(points[179].y, s), Plot(points[179].x, s));
      // Sa against G: the graininess reach at 90 and 270 degrees.
      core::TextureToleranceContour(standard, limits[c], points, c, 2);
      // The points are 2 degrees apart, so index 45 is 90 degrees and 135 is 270. Which of the two
      // plots higher is not assumed, hence the min and max below.
      const int g90 = Plot(points[45].y, s), g270 = Plot(points[135].y, s);
      dc.SelectBrush(gfx::Brush::Null());
      dc.Rectangle(569, std::min(g90, g270), 596, std::max(g90, g270));
    }
  }
  Closing(dc, layout, s, true);
  return s;
}

}  // namespace

// The result indexes steps directly, so steps must not be empty. Manual zoom counts from the step
// that the largest difference m would select, not from a fixed one, so the shown scale still
// follows the data.
int DifferenceScaleIndex(std::span<const double> steps, double m, DifferencePlotDisplay& display) {
  const int top = static_cast<int>(steps.size()) - 1;
  const int k = graphs::SteppedScaleIndex(steps, m, top);
  return display.auto_scale == 0 ? graphs::ZoomScaleIndex(k, top, display.zoom_step) : k;
}

// Zooming either way leaves automatic scaling, and reset restores it and clears the count. The
// count is not bounded here. Returns false, with nothing changed, for any other control.
bool ApplyDifferenceZoomButton(DifferencePlotDisplay& display, int control_id) {
  switch (control_id) {
    case kDifferenceZoomUpId:
      display.auto_scale = 0;
      ++display.zoom_step;
      return true;
    case kDifferenceZoomDownId:
      display.auto_scale = 0;
      --display.zoom_step;
      return true;
    case kDifferenceZoomResetId:
      display.auto_scale = 1;
      display.zoom_step = 0;
      return true;
    default:
      return false;
  }
}

// Leaving the texture page works for every instrument, so a change of model cannot trap the user
// there; entering it needs a model that reports texture. False means the page stayed as it was.
bool SwitchDifferencePage(DifferencePlotDisplay& display, int instrument_model) {
  if (display.page == 1) {
    display.page = 0;
    return true;
  }
  const bool texture = instruments::ReportsTexture(instruments::TraitsOf(instrument_model));
  if (display.page == 0 && texture) {
    display.page = 1;
    return true;
  }
  return false;
}

// Returns the full-scale value that was drawn, or 0 when the work index or page is out of range
// and the canvas was left untouched.
double PaintDifferencePlot(gfx::Canvas& dc, gfx::Size client, int work, DifferencePlotDisplay& display,
                           const DifferenceFieldLayout& layout) {
  if (work < 0 || work >= core::kWorkCount) return 0;
  if (display.page != 0 && display.page != 1) return 0;
  // The page painters change the mapping, clip, pens and fonts without undoing them; the save and
  // restore pair gives the caller's canvas its state back.
  const int saved = dc.SaveDC();
  const core::WorkRecord& record = core::WorkTable[work];
  const double s = display.page == 0 ? PaintColourPage(dc, client, record, display, layout)
                                     : PaintTexturePage(dc, client, record, display, layout);
  dc.RestoreDC(saved);
  return s;
}

void DrawDifferencePlot(platform::ui::Window panel, int work, DifferencePlotDisplay& display) {
  const gfx::Rect client = panel.GetClientRect();
  // If no drawing context is obtained, nothing is painted. The layout is left to the default
  // argument.
  if (auto dc = panel.GetDC()) PaintDifferencePlot(*dc, {client.Width(), client.Height()}, work, display);
}

}  // namespace gui::panels
