/*
 * Paints a flake image as a stack of horizontal bands, each coloured for the view and light angles
 * that FlakeBandAngles gives for its index. A FlakeImageLayout says where they go: placement 0
 * scales logical units into a target rectangle, any other takes device pixels. The window painters
 * share one path, in which RenderIntoBox draws a memory image just large enough for the bands and
 * BlitIntoWindow copies it over. They differ in the source of the colours: spectra, grid spectra,
 * log tables or a colour table. Printing fills the bands straight onto the page.
 */
#include "gui/graphs/flake_painters.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "appearance/flake_colours.h"
#include "appearance/geometry_log_tables.h"
#include "appearance/incidence_group_tables.h"
#include "appearance/incidence_groups.h"
#include "core/data/settings_block.h"
#include "platform/crt/crt.h"
#include "platform/gfx/image.h"

namespace gui::graphs {

// The standard is painted at both ends, so the trial and the simulation each touch a strip of it
// and can be compared along a shared edge.
void PaintComparisonStrips(platform::ui::Window window, const core::AngleSpectra& standard,
                           const core::AngleSpectra& trial, const core::AngleSpectra& simulation, int geometries,
                           int bands) {
  const platform::gfx::Rect client = window.GetClientRect();
  {
    // The inner scope releases this device context before the strips take their own from the same
    // window.
    platform::ui::ClientDC dc(window);
    dc.FillSolidRect(client, platform::gfx::RGB(0, 0, 0));
  }
  const core::AngleSpectra* sources[4] = {&standard, &trial, &simulation, &standard};
  constexpr int kRanges[4][2] = {{40, 200}, {200, 500}, {500, 800}, {800, 960}};
  const int n = std::clamp(geometries, 0, 10), b = std::clamp(bands, 0, 31);
  for (int strip = 0; strip < 4; ++strip) {
    // Starts zeroed and receives only the geometries and bands in use, so leftover values beyond
    // them cannot reach the colours.
    core::AngleSpectra table{};
    for (int g = 0; g < n; ++g)
      std::copy_n((*sources[strip])[static_cast<std::size_t>(g)].begin(), b,
                  table[static_cast<std::size_t>(g)].begin());
    const FlakeImageLayout layout =
        FlakeStripLayout(client, 1000, 700, 0.0f, 1.0f, kRanges[strip][0], kRanges[strip][1], 50, 650, 500);
    core::ColourTriple scratch[10] = {};
    PaintFlakeImage(window, layout, std::span<const core::Spectrum31>(table),
                    std::span<const core::ColourTriple>(scratch), 0, 0);
  }
}

// The origin is given as fractions of the target, not in units: 0, 1 is its bottom left corner.
// Placement 0 makes SetMapping use the target and the logical size.
FlakeImageLayout FlakeStripLayout(platform::gfx::Rect target, int logical_width, int logical_height, float origin_x,
                                  float origin_y, int x0, int x1, int y0, int y1, int band_count) {
  FlakeImageLayout layout;
  layout.target = target;
  layout.logical_width = logical_width;
  layout.logical_height = logical_height;
  layout.placement = 0;
  layout.origin_x = origin_x;
  layout.origin_y = origin_y;
  layout.x_left = x0;
  layout.x_right = x1;
  layout.y0 = y0;
  layout.y1 = y1;
  layout.band_count = band_count;
  return layout;
}

namespace gfx = platform::gfx;
using appearance::kGroupTableSteps;
using appearance::kMaxIncidenceGroups;

namespace {

constexpr double kPi = 3.1415926;
constexpr int kGridMembersUsed = 100;

using FlakeTables = appearance::FlakeColourTables;

int Clamp255(int v) { return std::clamp(v, 0, 255); }
// Clamps each channel, so callers may pass sums that overshoot: 300 becomes 255 and -5 becomes 0.
gfx::Color Pack(const int v[3]) { return gfx::RGB(Clamp255(v[0]), Clamp255(v[1]), Clamp255(v[2])); }

// The three values belong to 15, 45 and 75 degrees, with straight lines between them and constant
// ends. For {2, 5, 8} an angle of 30 gives 2 + 3 / 30 * 15 = 3.5, and 100 gives 8.
double Interpolate(const float a[3], double angle) {
  if (angle < 15) return a[0];
  if (angle < 45) return a[0] + static_cast<float>(a[1] - a[0]) / 30.0 * (angle - 15);
  if (angle < 75) return a[1] + static_cast<float>(a[2] - a[1]) / 30.0 * (angle - 45);
  return a[2];
}

// The aspecular angle in degrees of a view at polar theta against a light at theta_light,
// both at azimuth 0.
double SparkleAspecular(double theta, double theta_light) {
  // A negative polar angle means the opposite side of the normal, so it is made positive and the
  // azimuth turned by half a circle. Without this the same direction would have two descriptions.
  auto unit = [](double polar, double azimuth, double v[3]) {
    if (polar < 0) {
      polar = -polar;
      azimuth += kPi;
      if (azimuth > kPi) azimuth -= 2 * kPi;
    }
    v[0] = std::sin(polar) * std::cos(azimuth);
    v[1] = std::sin(polar) * std::sin(azimuth);
    v[2] = std::cos(polar);
  };
  double view[3], mirror[3];
  unit(theta, 0, view);
  double light_polar = theta_light, light_azimuth = 0;
  if (light_polar < 0) {
    light_polar = -light_polar;
    light_azimuth = kPi;
  }
  // The mirror direction keeps the light's polar angle and lies half a turn away in azimuth. A
  // light at 45 degrees is thus mirrored to -45: a view at -45 gives 0 and a view at 45 gives 90.
  double mirror_azimuth = light_azimuth + kPi;
  if (mirror_azimuth > kPi) mirror_azimuth -= 2 * kPi;
  unit(light_polar, mirror_azimuth, mirror);
  // Rounding can carry the product of two unit vectors slightly past 1, where acos would return
  // NaN.
  const double dot = std::clamp(view[0] * mirror[0] + view[1] * mirror[1] + view[2] * mirror[2], -1.0, 1.0);
  return std::acos(dot) * 180.0 / kPi;
}

// `shift` is the device point that should fall on pixel 0, 0; RenderIntoBox passes the corner of
// its box, DeviceBox passes zero to get true positions.
void SetMapping(gfx::Canvas& dc, const FlakeImageLayout& l, gfx::Point shift) {
  if (l.placement != 0) {
    dc.SetViewportOrg(-shift.x, -shift.y);
    return;
  }
  const gfx::Rect& r = l.target;
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(l.logical_width, l.logical_height);
  // Top minus bottom is negative for an ordinary rectangle, which turns y upward. With a target
  // 350 pixels high, 700 logical units and origin_y 1, logical y 50 lands at 350 - 25 = 325.
  dc.SetViewportExt(r.right - r.left, r.top - r.bottom);
  const float ox = r.left + static_cast<float>(r.right - r.left) * l.origin_x;
  const float oy = r.top + static_cast<float>(r.bottom - r.top) * l.origin_y;
  dc.SetViewportOrg(static_cast<int>(ox) - shift.x, static_cast<int>(oy) - shift.y);
}

// The device pixels the bands cover.
gfx::Rect DeviceBox(const FlakeImageLayout& l) {
  // The 1 by 1 image is never drawn on; it only provides a canvas on which the mapping can be
  // evaluated.
  gfx::Image scratch = gfx::Image::Create(1, 1);
  gfx::Canvas dc(scratch);
  SetMapping(dc, l, {0, 0});
  const gfx::Rect logical{l.x_left, std::min(l.y0, l.y1), l.x_right, std::max(l.y0, l.y1)};
  return dc.LPtoDP(logical).Normalized();
}

void PaintBands(gfx::Canvas& dc, const FlakeImageLayout& layout, const FlakeTables& tables, int shading,
                const FlakeSparkle* sparkle);

// The bands in an image of the device pixels they cover; a null image when they cover none.
template <class Paint>
gfx::Image RenderIntoBox(const FlakeImageLayout& layout, Paint paint, gfx::Rect& box) {
  // An empty layout returns a null image and leaves `box` untouched, so callers have to test the
  // image before they use the box.
  if (layout.band_count <= 0 || layout.x_right <= layout.x_left || layout.y0 == layout.y1) return {};
  box = DeviceBox(layout);
  // Also bounds the memory that an extreme mapping could ask for: a box over 8192 pixels on a side
  // is not painted at all.
  if (box.IsEmpty() || box.Width() > 8192 || box.Height() > 8192) return {};
  gfx::Image image = gfx::Image::Create(box.Width(), box.Height());
  {
    gfx::Canvas memory(image);
    SetMapping(memory, layout, box.TopLeft());
    paint(memory);
  }
  return image;
}

// The image is complete before the window's device context is fetched, so the window receives the
// finished picture in one copy instead of band by band.
template <class Paint>
void BlitIntoWindow(platform::ui::Window window, const FlakeImageLayout& layout, Paint paint) {
  gfx::Rect box;
  const gfx::Image image = RenderIntoBox(layout, paint, box);
  if (image.IsNull()) return;
  auto dc = window.GetDC();
  if (dc) dc->BitBlt(box.left, box.top, box.Width(), box.Height(), image, 0, 0, gfx::SRCCOPY);
}

}  // namespace

// Placement 0 has y upward, so band 0 is put at the y1 end; otherwise it starts at y0. With y0 50,
// y1 650 and 500 bands, band 0 covers 648 to 650 and band 1 covers 647 to 648. Neighbours compute
// their common edge by the same expression, so rounding leaves neither gap nor overlap.
void FlakeBandBounds(int placement, int y0, int y1, int j, int h, int& first, int& second) {
  const float delta = static_cast<float>(y1 - y0);
  if (placement == 0) {
    first = y0 + static_cast<int>(delta * (h - j - 1) / h);
    second = y0 + static_cast<int>(delta * (h - j) / h);
  } else {
    first = y0 + static_cast<int>(delta * j / h);
    second = y0 + static_cast<int>(delta * (j + 1) / h);
  }
}

// Draws under whatever mapping dc already has; setting it is the caller's part, as RenderIntoBox
// does. The colour tables are built once here and serve all bands.
void PaintFlakeBands(gfx::Canvas& dc, const FlakeImageLayout& layout, std::span<const core::Spectrum31> spectra,
                     std::span<const core::ColourTriple> xyz, int colour_source, int shading,
                     const FlakeSparkle* sparkle) {
  if (layout.band_count <= 0 || layout.x_right <= layout.x_left) return;
  PaintBands(dc, layout, FlakeTables(spectra, xyz, colour_source), shading, sparkle);
}

namespace {

void PaintBands(gfx::Canvas& dc, const FlakeImageLayout& layout, const FlakeTables& tables, int shading,
                const FlakeSparkle* sparkle) {
  const int h = layout.band_count;
  if (h <= 0 || layout.x_right <= layout.x_left) return;
  for (int j = 0; j < h; ++j) {
    float theta = 0, theta_light = 0;
    FlakeBandAngles(j, h, theta, theta_light);
    int v[3];
    tables.BandColour(theta, theta_light, shading, v);
    int first = 0, second = 0;
    FlakeBandBounds(layout.placement == 0 ? 0 : 1, layout.y0, layout.y1, j, h, first, second);
    const int top = std::min(first, second), bottom = std::max(first, second);
    // Without sparkle one rectangle fills the band. With it the band is filled in columns one unit
    // wide, each with its own random change to the band colour.
    if (!sparkle) {
      dc.FillSolidRect(gfx::Rect{layout.x_left, top, layout.x_right, bottom}, Pack(v));
      continue;
    }
    const double angle = SparkleAspecular(theta, theta_light);
    const double si = Interpolate(sparkle->sparkle_intensity, angle);
    const double sa = Interpolate(sparkle->sparkle_area, angle);
    const double mix = 0.7 * si + 0.3 * sa;
    // A larger mix means a smaller exponent and so more bright specks. With si and sa both 10 the
    // exponent is 20 and the strength about 1.58: a draw of 0.9 then adds 6 to each channel, a
    // draw of 1.0 adds 55. A mix of zero gets a fixed exponent, which avoids the division.
    const double sharpness = mix == 0 ? 10000.0 : 200.0 / mix;
    const double strength = std::pow(sa * si, 0.1);
    // Grain grows with the square of graininess: 10 gives 0.25, and after the factor 0.8 below a
    // channel of 100 varies by up to 20 either way.
    const double noise = std::pow(sparkle->graininess / 20.0, 2.0);
    for (int x = layout.x_left; x < layout.x_right; ++x) {
      // Each column takes two random numbers, grain first and sparkle second, and all three
      // channels share them. Grain scales the channels in proportion, while sparkle adds the same
      // amount to each and so pulls the colour toward white. Swapping the two draws would change
      // the picture for a given random sequence.
      const double n = (2.0 * (platform::crt::CrtRand() / 32767.0) - 1.0) * noise * 0.8;
      const double s = std::pow(platform::crt::CrtRand() / 32767.0, sharpness) * strength;
      int c[3];
      for (int k = 0; k < 3; ++k) {
        c[k] = v[k] + static_cast<int>(v[k] * n);
        c[k] += static_cast<int>(35 * s);
      }
      dc.FillSolidRect(gfx::Rect{x, top, x + 1, bottom}, Pack(c));
    }
  }
}

}  // namespace

void PaintFlakeImage(platform::ui::Window window, const FlakeImageLayout& layout,
                     std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                     int colour_source, int shading) {
  BlitIntoWindow(window, layout,
                 [&](gfx::Canvas& dc) { PaintFlakeBands(dc, layout, spectra, xyz, colour_source, shading); });
}

namespace {

// A chip's strips in device pixels, 500 of them, over every geometry and band in use.
template <typename Paint>
void PaintChip(const core::AngleSpectra& reflectance, int x0, int x1, int y0, int y1, Paint paint) {
  // The counts come from the current measuring conditions, not from the caller, and are clamped to
  // the size of the tables they index.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  std::array<core::Spectrum31, 10> spectra{};
  for (int g = 0; g < geometries; ++g)
    std::copy_n(reflectance[static_cast<std::size_t>(g)].begin(), bands, spectra[static_cast<std::size_t>(g)].begin());
  core::ColourTriple xyz[10] = {};
  FlakeImageLayout layout;
  layout.target = gfx::Rect{0, 768, 1280, 0};
  layout.logical_width = layout.logical_height = 1;
  // Makes the chip's coordinates plain device pixels, since SetMapping then changes only the
  // viewport origin.
  layout.placement = 1;
  layout.origin_x = layout.origin_y = 1.0f;
  layout.x_left = x0;
  layout.x_right = x1;
  layout.y0 = y0;
  layout.y1 = y1;
  layout.band_count = 500;
  paint(layout, std::span<const core::Spectrum31>(spectra.data(), geometries),
        std::span<const core::ColourTriple>(xyz));
}

}  // namespace

void PaintFlakeChip(platform::ui::Window window, const core::AngleSpectra& reflectance, int x0, int x1, int y0,
                    int y1) {
  PaintChip(reflectance, x0, x1, y0, y1, [&](const FlakeImageLayout& layout, auto spectra, auto xyz) {
    PaintFlakeImage(window, layout, spectra, xyz, 0, 0);
  });
}

// Renders the chip to an image first and copies it through dc's own mapping, so dc should map one
// unit to one pixel if the chip is to appear at x0, y0 unscaled.
void PaintFlakeChip(gfx::Canvas& dc, const core::AngleSpectra& reflectance, int x0, int x1, int y0, int y1) {
  PaintChip(reflectance, x0, x1, y0, y1, [&](const FlakeImageLayout& layout, auto spectra, auto xyz) {
    gfx::Rect box;
    const gfx::Image image = RenderFlakeImage(layout, spectra, xyz, 0, 0, box);
    if (!image.IsNull()) dc.BitBlt(box.left, box.top, box.Width(), box.Height(), image, 0, 0, gfx::SRCCOPY);
  });
}

// `box` receives the device rectangle where the image belongs; it is meaningful only if the
// returned image is not null.
gfx::Image RenderFlakeImage(const FlakeImageLayout& layout, std::span<const core::Spectrum31> spectra,
                            std::span<const core::ColourTriple> xyz, int colour_source, int shading, gfx::Rect& box) {
  return RenderIntoBox(
      layout, [&](gfx::Canvas& dc) { PaintFlakeBands(dc, layout, spectra, xyz, colour_source, shading); }, box);
}

void PaintLitFlakeImage(platform::ui::Window window, const FlakeImageLayout& layout,
                        std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                        int colour_source, int shading, const FlakeSparkle& sparkle) {
  BlitIntoWindow(window, layout,
                 [&](gfx::Canvas& dc) { PaintFlakeBands(dc, layout, spectra, xyz, colour_source, shading, &sparkle); });
}

void PaintFlakeImageOnGrid(platform::ui::Window window, FlakeImageLayout layout, std::span<const GridSpectrum> spectra,
                           std::span<const core::ColourTriple> xyz, int colour_source, int shading) {
  layout.placement = 0;
  const auto& range = core::SettingsBlock.WavelengthRange;
  // The range holds first, last and step, with both ends counted: 400, 700 and 10 give 31. A step
  // of zero or less would make the division useless, so 31 is assumed.
  const int n = range[2] > 0 ? (range[1] - range[0]) / range[2] + 1 : 31;
  BlitIntoWindow(window, layout, [&](gfx::Canvas& dc) {
    // Rows are fetched through a callback that answers null past the end of `spectra`. The cast to
    // an unsigned type makes a negative row fail the same test.
    const FlakeTables tables(
        [&](int row) { return static_cast<std::size_t>(row) < spectra.size() ? spectra[row].data() : nullptr; }, xyz,
        colour_source, kGridMembersUsed, n);
    PaintBands(dc, layout, tables, shading, nullptr);
  });
}

// The tables are built once, before any painting, because the evaluation of every band needs the
// group counts and incidences they yield. `xyz` is passed on as a writable span, so callers should
// not count on it staying unchanged.
void PaintFlakeImageFromLogTables(platform::ui::Window window, FlakeImageLayout layout,
                                  std::span<const GridSpectrum> spectra, std::span<core::ColourTriple> xyz,
                                  int colour_source, int shading) {
  layout.placement = 0;
  struct LogGroups {
    float aspecular[kMaxIncidenceGroups][100] = {};
    int counts[kMaxIncidenceGroups] = {};
    float incidence[kMaxIncidenceGroups] = {};
    int order[100] = {};
    int rows[kMaxIncidenceGroups][100] = {};
  };
  // Kept on the heap because the arrays together are large for a stack frame; make_unique also
  // starts them at zero.
  auto groups = std::make_unique<LogGroups>();
  appearance::BuildGeometryLogTables(spectra, xyz, colour_source, groups->aspecular, groups->counts, groups->incidence,
                                     groups->order, groups->rows);
  // With no entry in the first group there is nothing to evaluate, and the window keeps its
  // content.
  if (groups->counts[0] <= 0) return;
  BlitIntoWindow(window, layout, [&](gfx::Canvas& dc) {
    const int h = layout.band_count;
    for (int j = 0; j < h; ++j) {
      float theta = 0, theta_light = 0;
      FlakeBandAngles(j, h, theta, theta_light);
      // Band angles are measured from the surface normal, while the evaluation is given their
      // complements: 30 degrees from the normal goes in as 60.
      const float half_pi = static_cast<float>(kPi / 2);
      float out[4];
      appearance::EvaluateGeometryLogTables(half_pi - theta_light, 0, half_pi - theta, 0, groups->counts,
                                            groups->incidence, out);
      const float cosine = std::cos(std::fabs(theta_light));
      int v[3];
      for (int c = 0; c < 3; ++c) {
        // The cosine of the light angle dims slanted light unless shading is 2. At 60 degrees an
        // output of 1.0 becomes about 127, with shading 2 it stays 255.
        const double x = shading == 2 ? out[c] * 255.0 : out[c] * 255.0 * cosine;
        // Converting a NaN, an infinity or a value beyond int's range is undefined in C++, so
        // those cases are settled before the cast. Pack then narrows the result to 0 to 255.
        v[c] = std::isfinite(x) ? static_cast<int>(std::clamp(x, -1e6, 1e6)) : 0;
      }
      int first = 0, second = 0;
      FlakeBandBounds(0, layout.y0, layout.y1, j, h, first, second);
      dc.FillSolidRect(gfx::Rect{layout.x_left, std::min(first, second), layout.x_right, std::max(first, second)},
                       Pack(v));
    }
  });
}

// Takes coordinates from the layout but neither its target nor its placement: band 0 is always at
// y0. The map mode stays at MM_TWIPS on return.
void PrintFlakeImage(gfx::Canvas& dc, float offset_x, float offset_y, const FlakeImageLayout& layout,
                     std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                     int colour_source, int shading, float scale, float extra_x_scale) {
  dc.SetMapMode(gfx::MM_TWIPS);
  const int h = layout.band_count;
  if (h <= 0 || layout.x_right <= layout.x_left) return;
  const FlakeTables tables(spectra, xyz, colour_source);
  const int ox = static_cast<int>(offset_x), oy = static_cast<int>(offset_y);
  const float delta = static_cast<float>(layout.y1 - layout.y0);
  // The offset is added before scaling, so it is in layout units like x_left, and extra_x_scale
  // stretches the width alone.
  const int left = static_cast<int>(static_cast<float>(layout.x_left + ox) * scale * extra_x_scale);
  const int right = static_cast<int>(static_cast<float>(layout.x_right + ox) * scale * extra_x_scale);
  for (int j = 0; j < h; ++j) {
    float theta = 0, theta_light = 0;
    FlakeBandAngles(j, h, theta, theta_light);
    int v[3];
    tables.BandColour(theta, theta_light, shading, v);
    // In MM_TWIPS y grows upward, so positions down the page are negative. With y0 100, an offset
    // of 20, 500 units in 500 bands and scale 10, band 0 runs from -1200 to -1210.
    const int first = -static_cast<int>((layout.y0 + oy + delta * j / h) * scale);
    const int second = -static_cast<int>((layout.y0 + oy + delta * (j + 1) / h) * scale);
    dc.FillSolidRect(gfx::Rect{left, std::min(first, second), right, std::max(first, second)}, Pack(v));
  }
}

void PaintFlakeImageFromColorTable(platform::ui::Window window, int width, int height, FlakeImageLayout layout,
                                   const float table61[61][3], int mode) {
  appearance::IncidenceGroupColorTable table{};
  // Spreads 61 rows over 181 by placing two interpolated rows between each pair: values 0.3 and
  // 0.6 in rows 10 and 11 become 0.3, 0.4, 0.5 and 0.6 in rows 30 to 33. The last row has no
  // successor to interpolate with and is copied separately.
  for (int i = 0; i < 60; ++i)
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c) table[3 * i + k][c] = table61[i][c] + (table61[i + 1][c] - table61[i][c]) * k / 3;
  for (int c = 0; c < 3; ++c) table[180][c] = table61[60][c];
  appearance::IncidenceGroupWeights weights[1];
  // A single group at incidence 0 with weight 1 at every step lets the one table stand for all
  // incidences.
  std::fill_n(weights[0], kGroupTableSteps, 1.0f);
  const float incidence[1] = {0};
  // The viewport is the drawing area from the window's client origin. A caller's own viewport
  // extent cannot reach the picture the image is drawn through, so every placement takes the
  // drawing area's (no caller asks for another placement); a 1 x 1 extent would draw nothing.
  layout.target = {0, 0, width, height};
  layout.placement = 0;
  BlitIntoWindow(window, layout, [&](gfx::Canvas& dc) {
    const int h = layout.band_count;
    for (int j = 0; j < h; ++j) {
      float theta = 0, theta_light = 0;
      FlakeBandAngles(j, h, theta, theta_light);
      float out[4] = {0, 0, 0, 0};
      const float half_pi = static_cast<float>(kPi / 2);
      // The size of each angle goes in as its complement to a right angle, and its sign as an
      // azimuth of 0 or pi, because the band angles can lie on either side of the normal.
      appearance::EvaluateBrdfColor(half_pi - std::fabs(theta_light), theta > 0 ? 0.0f : static_cast<float>(kPi),
                                    half_pi - std::fabs(theta), theta_light > 0 ? static_cast<float>(kPi) : 0.0f,
                                    &table, weights, incidence, 1, out, mode);
      int v[3];
      for (int c = 0; c < 3; ++c) {
        const double x = out[c] * 255.0;
        v[c] = std::isfinite(x) ? static_cast<int>(std::clamp(x, -1e6, 1e6)) : 0;
      }
      int first = 0, second = 0;
      FlakeBandBounds(0, layout.y0, layout.y1, j, h, first, second);
      dc.FillSolidRect(gfx::Rect{layout.x_left, std::min(first, second), layout.x_right, std::max(first, second)},
                       Pack(v));
    }
  });
}

}  // namespace gui::graphs
