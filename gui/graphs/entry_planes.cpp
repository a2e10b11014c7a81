/*
 * Paints three small graphs that compare a reference with a trial in fixed logical units: grid and
 * frame lines, the marks, and in two of them a coloured background field. Those fields hold
 * thousands of cells, so PaintCachedField draws each once into an image at device resolution and
 * afterwards only copies it. The cell colours of the colour plane come from CurrentColourField,
 * whose generation number is part of the image's key, so a new white point or RGB space leads to a
 * redraw. Function-local statics keep the caches between calls, shared by every caller.
 */
#include "gui/graphs/entry_planes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "platform/gfx/image.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

const gfx::Pen kDarkGrid{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
const gfx::Pen kLightGrid{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)};
const gfx::Pen kFrame{gfx::PS_SOLID, 1, gfx::RGB(200, 220, 220)};
const gfx::Pen kTrialCurve{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)};
const gfx::Pen kWhite{gfx::PS_SOLID, 1, gfx::RGB(255, 255, 255)};
const gfx::Pen kTrialMark{gfx::PS_SOLID, 10, gfx::RGB(255, 55, 255)};
// Indexed by the angle number k from brightest to darkest, so the three angles can be told apart
// while the hue still shows the side.
const gfx::Pen kTextureTrial[3] = {
    kTrialMark, {gfx::PS_SOLID, 10, gfx::RGB(150, 30, 150)}, {gfx::PS_SOLID, 10, gfx::RGB(90, 10, 90)}};
const gfx::Pen kTextureReference[3] = {{gfx::PS_SOLID, 10, gfx::RGB(255, 55, 30)},
                                       {gfx::PS_SOLID, 10, gfx::RGB(150, 30, 10)},
                                       {gfx::PS_SOLID, 10, gfx::RGB(90, 10, 0)}};
const gfx::Pen kTextureDifference{gfx::PS_SOLID, 10, gfx::RGB(255, 255, 30)};

void Segment(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The first corner comes again as the fifth point because a polyline does not close itself.
void Outline(gfx::Canvas& dc, int l, int b, int r, int t) {
  const gfx::Point p[5] = {{l, b}, {r, b}, {r, t}, {l, t}, {l, b}};
  dc.Polyline(p);
}

void Circle(gfx::Canvas& dc, int x, int y, int radius) { dc.Ellipse(x - radius, y - radius, x + radius, y + radius); }

// Goes from Lab through XYZ to working RGB, where 1.0 becomes 255. Colours outside the RGB space
// can exceed 1.0, and the cap keeps them from spilling out of their channel: 1.2 gives about 306,
// capped to 255.
gfx::Color WorkingColour(const core::ColourTriple& lab) {
  core::ColourTriple xyz;
  core::LabToXYZ(lab, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  float rgb[3];
  core::XYZToWorkingRGB(xyz, rgb);
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = std::min(static_cast<int>(rgb[k] * 255.0f), 255);
  return gfx::RGB(c[0], c[1], c[2]);
}

// The field and strip colours of the colour plane under the current settings. The colours
// follow the current white point, which a user illuminant can change under the same index;
// `generation` names the colours for the cached field images.
struct ColourField {
  core::ColourTriple white{};
  int rgb_space = 0;
  int generation = 0;  // 0 while nothing is computed
  std::array<gfx::Color, 100 * 100> field{};
  std::array<gfx::Color, 200> strip{};
};

// The returned reference is to one static object that is refilled in place, so a later call under
// other settings changes what an earlier caller still holds.
const ColourField& CurrentColourField() {
  static ColourField cache;
  const core::ColourTriple white = core::IlluminantWhitePoint(core::kIlluminantCurrent, core::kObserverCurrent);
  const int rgb_space = static_cast<int>(core::SettingsBlock.RgbWorkingSpaceSetting);
  if (cache.generation != 0 && cache.white == white && cache.rgb_space == rgb_space) return cache;
  // Here i runs along a* and k along b*, and index 50 is neutral: 0 gives -40, 50 gives 0 and 99
  // gives 39.2. PaintEntryColourPlane must read the array in the same i * 100 + k order.
  for (int i = 0; i < 100; ++i)
    for (int k = 0; k < 100; ++k)
      cache.field[static_cast<std::size_t>(i * 100 + k)] =
          WorkingColour({50.0, (2.0 * i - 100.0) / 2.5, (2.0 * k - 100.0) / 2.5});
  for (int i = 0; i < 200; ++i) cache.strip[static_cast<std::size_t>(i)] = WorkingColour({i / 3.0, 0.0, 0.0});
  cache.white = white;
  cache.rgb_space = rgb_space;
  // The first fill takes this from 0 to 1; each later one makes the images drawn with the old
  // number stale.
  ++cache.generation;
  return cache;
}

// A field of cells drawn once per mapping into an image at device resolution, then copied on
// every paint: the lists paint two fields a row on every scroll step. `id` and `colours`
// name what the cells show.
struct CachedField {
  // Holds the colours' number, the window and viewport extents and the field's right and bottom
  // edges. The viewport origin is not part of it, so a field scrolled elsewhere still matches.
  std::tuple<int, int, int, int, int, int, int> key{};
  gfx::Image image;
  gfx::Point offset{};  // of the field's device rectangle from the viewport origin
  bool valid = false;
};

// Finds the field's device rectangle under dc's mapping, redraws the image if the key differs,
// then copies it to the present viewport origin. `draw` gets a canvas with dc's scaling and so
// uses the same logical coordinates. Each field needs a CachedField of its own: two sharing one
// would displace each other on every paint.
template <typename Draw>
void PaintCachedField(gfx::Canvas& dc, CachedField& cache, int colours_key, const gfx::Rect& logical, Draw draw) {
  const gfx::Point a = dc.LPtoDP(gfx::Point{logical.left, logical.top});
  const gfx::Point b = dc.LPtoDP(gfx::Point{logical.right, logical.bottom});
  // With y upward, logical 0 maps to the larger device y, so the corners have to be sorted. The
  // added pixel takes in the far edge: corners at 300 and 400 give a width of 101.
  const gfx::Rect device{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
  const gfx::Point origin = dc.GetViewportOrg();
  const gfx::Size window = dc.GetWindowExt(), viewport = dc.GetViewportExt();
  const auto key =
      std::make_tuple(colours_key, window.cx, window.cy, viewport.cx, viewport.cy, logical.right, logical.bottom);
  if (!cache.valid || cache.key != key) {
    cache.image = gfx::Image::Create(device.right - device.left, device.bottom - device.top);
    gfx::Canvas c(cache.image);
    // The mode has to come first, since GDI ignores extents set while the mode is MM_TEXT.
    c.SetMapMode(gfx::MM_ANISOTROPIC);
    c.SetWindowOrg(dc.GetWindowOrg().x, dc.GetWindowOrg().y);
    c.SetWindowExt(window.cx, window.cy);
    c.SetViewportExt(viewport.cx, viewport.cy);
    // Puts the field's top left device pixel on pixel 0, 0 of the image. With origin.x 300 and
    // device.left 406 the new origin is -106, and the offset kept below is 106, to be added to
    // whatever origin the next paint has.
    c.SetViewportOrg(origin.x - device.left, origin.y - device.top);
    draw(c);
    c.Flush();
    cache.offset = {device.left - origin.x, device.top - origin.y};
    cache.key = key;
    cache.valid = true;
  }
  dc.SaveDC();
  // One unit must be one pixel for the copy; under dc's own mapping the image size would be read
  // as logical units and the picture stretched. RestoreDC then brings back the mapping that the
  // caller's grid and marks rely on.
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.BitBlt(origin.x + cache.offset.x, origin.y + cache.offset.y, cache.image.Width(), cache.image.Height(),
            cache.image, 0, 0, gfx::SRCCOPY);
  dc.RestoreDC(-1);
}

// A cell of a logical canvas, given by its x and y ranges.
void Cell(gfx::Canvas& dc, int x0, int x1, int y0, int y1, gfx::Color c) {
  dc.FillSolidRect(gfx::Rect{x0, y0, x1, y1}, c);
}

}  // namespace

// A band step is 40 units, so 31 bands span 0 to 1200. Values are scaled by 400: 1.0 lies at 400
// and 2.5 at the top edge.
void PaintEntrySpectralGraph(gfx::Canvas& dc, const core::AngleSpectra& reference, const core::AngleSpectra& trial,
                             int geometries, int bands) {
  dc.SelectPen(kDarkGrid);
  for (int i = 1; i <= 14; ++i) Segment(dc, 80 * i, 0, 80 * i, 1000);
  for (int i = 1; i <= 9; ++i) Segment(dc, 0, 100 * i, 1200, 100 * i);
  const int n = std::clamp(bands, 0, 31);
  for (int g = 0; g < std::clamp(geometries, 0, 10); ++g) {
    for (int side = 0; side < 2; ++side) {
      const auto& s = (side == 0 ? reference : trial)[static_cast<std::size_t>(g)];
      std::vector<gfx::Point> points;
      for (int i = 0; i < n; ++i)
        points.push_back({40 * i, static_cast<int>(s[static_cast<std::size_t>(i)] * 100000.0 / 250.0)});
      // The reference is drawn first, so the trial curve of the same geometry lies over it. A
      // single band gives one point and therefore no curve.
      dc.SelectPen(side == 0 ? kLightGrid : kTrialCurve);
      if (points.size() > 1) dc.Polyline(points);
    }
  }
  dc.SelectPen(kFrame);
  Outline(dc, 0, 0, 1200, 1000);
}

// Both arrays must hold `geometries` entries, up to ten. On the strip each geometry has its own
// column, 40 units from the last.
void PaintEntryColourPlane(gfx::Canvas& dc, const core::ColourTriple* reference_lab,
                           const core::ColourTriple* trial_lab, int geometries, bool differences) {
  const ColourField& field = CurrentColourField();
  static CachedField cells, strip;
  const int colours = field.generation;
  PaintCachedField(dc, cells, colours, {0, 0, 1000, 1000}, [&](gfx::Canvas& c) {
    for (int i = 0; i < 100; ++i)
      for (int k = 0; k < 100; ++k)
        Cell(c, 10 * i, 10 * i + 10, 10 * k, 10 * k + 10, field.field[static_cast<std::size_t>(i * 100 + k)]);
  });
  PaintCachedField(dc, strip, colours, {1060, 0, 1300, 1000}, [&](gfx::Canvas& c) {
    for (int i = 0; i < 200; ++i) Cell(c, 1060, 1300, 5 * i, 5 * i + 5, field.strip[static_cast<std::size_t>(i)]);
  });
  dc.SelectPen(kLightGrid);
  for (int i = 1; i <= 19; ++i) {
    // The middle lines are left to the frame pen below, which draws them as axes.
    if (i == 10) continue;
    Segment(dc, 50 * i, 0, 50 * i, 1000);
    Segment(dc, 0, 50 * i, 1000, 50 * i);
    Segment(dc, 1060, 50 * i, 1300, 50 * i);
  }
  dc.SelectPen(kFrame);
  Segment(dc, 500, 0, 500, 1000);
  Segment(dc, 0, 500, 1000, 500);
  Segment(dc, 1060, 500, 1300, 500);
  Outline(dc, 0, 0, 1000, 1000);
  Outline(dc, 1060, 0, 1300, 1000);
  const int n = std::clamp(geometries, 0, 10);
  if (!differences) {
    auto marks = [&](const core::ColourTriple* lab, const gfx::Pen& pen, int radius) {
      dc.SelectPen(pen);
      for (int g = 0; g < n; ++g) {
        // Eight units stand for one unit of colour: a* 10 lies at 580 and b* -10 at 420. Lightness
        // counts from the bottom, so L* 50 is at 400.
        Circle(dc, 500 + static_cast<int>(lab[g][1] * 10 / 1.25), 500 + static_cast<int>(lab[g][2] * 10 / 1.25),
               radius);
        Circle(dc, 1080 + 40 * g, static_cast<int>(lab[g][0] * 10 / 1.25), radius);
      }
    };
    marks(reference_lab, kDarkGrid, 20);
    marks(trial_lab, kTrialMark, 25);
    return;
  }
  for (int g = 0; g < n; ++g) {
    const double dl = trial_lab[g][0] - reference_lab[g][0];
    const double da = trial_lab[g][1] - reference_lab[g][1];
    const double db = trial_lab[g][2] - reference_lab[g][2];
    // Differences are drawn five times larger than absolute values: a da of 1.5 puts the mark at x
    // 560, and 12.5 reaches the frame. The lightness difference has the same scale, with zero at
    // mid-height.
    const int x = 500 + static_cast<int>(da * 100 / 2.5), y = 500 + static_cast<int>(db * 100 / 2.5);
    dc.SelectPen(kLightGrid);
    Segment(dc, 500, 500, x, y);
    dc.SelectPen(kWhite);
    Circle(dc, x, y, 25);
    const int lx = 1080 + 40 * g, ly = 500 + static_cast<int>(dl * 100 / 2.5);
    dc.SelectPen(kLightGrid);
    Segment(dc, lx, 500, lx, ly);
    dc.SelectPen(kWhite);
    Circle(dc, lx, ly, 25);
  }
}

void PaintEntryTexturePlane(gfx::Canvas& dc, const core::TextureValues& r, const core::TextureValues& s,
                            bool differences, bool light_frames) {
  // Computed once and kept, since it depends on no setting; for the same reason both caches below
  // pass a fixed colours key of 0.
  static const auto field = [] {
    std::array<gfx::Color, 100 * 100> f{};
    for (int i = 0; i < 100; ++i)
      for (int k = 0; k < 100; ++k) {
        // Green grows with the product of both axes in steps of 8. At i = k = 50, v is about 43.5,
        // 32 * v / 100 is cut to 13 and the green is 104.
        const double v = 100.0 * std::pow((i / 100.0) * (k / 100.0), 0.6);
        f[static_cast<std::size_t>(i * 100 + k)] =
            gfx::RGB(0, std::clamp(8 * static_cast<int>(32 * v / 100), 0, 255), 0);
      }
    return f;
  }();
  static CachedField cells, strip;
  PaintCachedField(dc, cells, 0, {0, 0, 1000, 1000}, [&](gfx::Canvas& c) {
    for (int i = 0; i < 100; ++i)
      for (int k = 0; k < 100; ++k)
        Cell(c, 10 * i, 10 * i + 10, 10 * k, 10 * k + 10, field[static_cast<std::size_t>(i * 100 + k)]);
  });
  PaintCachedField(dc, strip, 0, {1100, 0, 1350, 1000}, [&](gfx::Canvas& c) {
    for (int k = 0; k < 100; ++k)
      Cell(c, 1100, 1350, 10 * k, 10 * k + 10, gfx::RGB(0, 0, std::clamp(8 * static_cast<int>(32 * k / 100), 0, 255)));
  });
  dc.SelectPen(kDarkGrid);
  for (int i = 1; i <= 9; ++i) {
    Segment(dc, 100 * i, 0, 100 * i, 1000);
    Segment(dc, 0, 100 * i, 1000, 100 * i);
    Segment(dc, 1100, 100 * i, 1350, 100 * i);
  }
  dc.SelectPen(kFrame);
  if (differences) {
    Segment(dc, 0, 500, 1000, 500);
    Segment(dc, 500, 0, 500, 1000);
    Segment(dc, 1100, 500, 1350, 500);
  }
  // Only the outlines follow light_frames; the centre lines above keep kFrame.
  dc.SelectPen(light_frames ? kLightGrid : kFrame);
  Outline(dc, 0, 0, 1000, 1000);
  Outline(dc, 1100, 0, 1350, 1000);
  struct Angle {
    float sg, sa, si;
  };
  // Each quantity recurs at a stride of 3 in the array, once for each angle, so k moves all three
  // on to the next angle together.
  auto angle = [](const core::TextureValues& t, int k) {
    return Angle{t[static_cast<std::size_t>(core::kTextureSg15 + 3 * k)],
                 t[static_cast<std::size_t>(core::kTextureSa15 + 3 * k)],
                 t[static_cast<std::size_t>(core::kTextureSi15 + 3 * k)]};
  };
  const float rg = r[core::kTextureG], sg = s[core::kTextureG];
  if (!differences) {
    // X gives 20 units for each unit of Sa or Si, so 50 fills the plane; Y gives 50 for each unit
    // of Sg or G, so 20 fills the strip. An Sa of 10 and an Sg of 4 both lie at 200.
    auto X = [](float v) { return static_cast<int>(v * 1000 / 50); };
    auto Y = [](float v) { return static_cast<int>(v * 1000 / 20); };
    dc.SelectPen(kWhite);
    for (int k = 0; k < 3; ++k) {
      const Angle a = angle(r, k), b = angle(s, k);
      // A zero on either side counts as no reading, so no line joins the pair; the circles further
      // down are drawn regardless.
      if (a.sa != 0 && b.sa != 0) Segment(dc, X(a.sa), X(a.si), X(b.sa), X(b.si));
      if (a.sg != 0 && b.sg != 0) Segment(dc, 1150 + 50 * k, Y(a.sg), 1150 + 50 * k, Y(b.sg));
    }
    if (rg != 0 && sg != 0) Segment(dc, 1300, Y(rg), 1300, Y(sg));
    for (int side = 0; side < 2; ++side) {
      const core::TextureValues& t = side == 0 ? r : s;
      const int radius = side == 0 ? 15 : 25;
      for (int k = 0; k < 3; ++k) {
        dc.SelectPen(side == 0 ? kTextureReference[k] : kTextureTrial[k]);
        const Angle a = angle(t, k);
        Circle(dc, X(a.sa), X(a.si), radius);
        Circle(dc, 1150 + 50 * k, Y(a.sg), radius);
      }
      Circle(dc, 1300, Y(t[core::kTextureG]), radius);
    }
    return;
  }
  for (int k = 0; k < 3; ++k) {
    const Angle a = angle(r, k), b = angle(s, k);
    // Without an Sa on both sides the mark is left out, or a missing reading would pass for a
    // large difference. Otherwise 40 units stand for one: a reference Sa of 6 and a sample Sa of
    // 8.5 put the mark at x 600.
    if (a.sa != 0 && b.sa != 0) {
      const int x = 500 + static_cast<int>((b.sa - a.sa) * 1000 / 25),
                y = 500 + static_cast<int>((b.si - a.si) * 1000 / 25);
      dc.SelectPen(kLightGrid);
      Segment(dc, 500, 500, x, y);
      dc.SelectPen(kTextureDifference);
      Circle(dc, x, y, 25);
    }
    if (a.sg != 0 && b.sg != 0) {
      // The strip has a larger scale than the plane, 100 units for each unit of Sg or G, so a
      // difference of 5 reaches its edge.
      const int y = 500 + static_cast<int>((b.sg - a.sg) * 1000 / 10);
      dc.SelectPen(kLightGrid);
      Segment(dc, 1150 + 50 * k, 500, 1150 + 50 * k, y);
      dc.SelectPen(kTextureDifference);
      Circle(dc, 1150 + 50 * k, y, 25);
    }
  }
  if (rg != 0 && sg != 0) {
    const int y = 500 + static_cast<int>((sg - rg) * 1000 / 10);
    dc.SelectPen(kLightGrid);
    Segment(dc, 1300, 500, 1300, y);
    dc.SelectPen(kTextureDifference);
    Circle(dc, 1300, y, 25);
  }
}

}  // namespace gui::graphs
