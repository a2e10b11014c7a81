/*
 * Paints the separate panels of a measurement window: mode banner with colour strips, spectral
 * curves, gloss profiles, image bands, a topography map and a map of wavelength against
 * wavelength. The painters work from the data passed in, plus the shared measuring conditions for
 * the number of angles and bands, and change no measurement data. Those that take a canvas begin
 * with StartPanel, which resets the mapping and fills the background, and then set a scale of
 * their own if they need one. LoadPreviewImages has to fill the image slots before PaintImagePanel
 * reads them with the same measure type.
 */
#include "gui/readings/identifier_panels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/flake_painters.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::readings::id_panels {

namespace gfx = platform::gfx;
namespace codec = core::measure_codec;
using platform::text::Format;

namespace {

constexpr double kReflectanceScaleTable[15] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300, 350, 400};
constexpr float kGlossScaleTable[16] = {0, 1, 2.5f, 5, 7.5f, 10, 15, 20, 25, 40, 50, 75, 100, 125, 150, 200};
// Grid row of each of the 12 data rows in PaintGuideMap. A grid step is 5 nm counted from 360 nm,
// so entry 25 lies at 485 nm and 58 at 650 nm. The values must rise and stay below 69.
constexpr int kFlMapRowTable[12] = {0, 5, 10, 15, 20, 25, 31, 37, 42, 47, 52, 58};

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void Line(gfx::Canvas& dc, gfx::Color c, int x0, int y0, int x1, int y1) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c});
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void Frame(gfx::Canvas& dc, gfx::Color c, int x0, int y0, int x1, int y1) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c});
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y0);
  dc.LineTo(x1, y1);
  dc.LineTo(x0, y1);
  dc.LineTo(x0, y0);
}

int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }
// The rows the appearance strip reads: those of the geometry table in use.
int UsedGeometries() {
  return std::clamp(std::max(core::MeasureConditions.MeasuredGeometryCount, core::MeasureConditions.GeometryCount), 0,
                    10);
}

void StartPanel(gfx::Canvas& dc, gfx::Size client, gfx::Color fill) {
  // Undoes a mapping left on the canvas by an earlier painter; otherwise the fill, given in
  // pixels, could miss part of the panel.
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, fill);
}

}  // namespace

// Picks the first table value at or above the peak: 35 gives 40, 50 stays 50 and 50.1 gives 80. A
// peak of 0 or above 400 falls through to 400, so the result is never 0 and callers can divide by
// it.
double ReflectanceFullScale(double peak_percent) {
  for (int i = 0; i < 14; ++i)
    if (kReflectanceScaleTable[i] < peak_percent && peak_percent <= kReflectanceScaleTable[i + 1])
      return kReflectanceScaleTable[i + 1];
  return 400;
}

float GlossFullScale(float peak) {
  if (!(peak > 0)) return 1;
  for (int i = 0; i < 15; ++i)
    if (kGlossScaleTable[i] <= peak && peak <= kGlossScaleTable[i + 1]) return kGlossScaleTable[i + 1];
  return peak;
}

// Runs from black through blue, cyan, green, yellow, red and magenta to white, one leg per 10
// units, with one channel moving per leg. Values of 70 and more are white; negative values and NaN
// are black.
gfx::Color FalseColourRamp(double x) {
  // Moves the channel in steps of 16: 5 gives 16 * 8 = 128, and 10 would give 256, which the clamp
  // holds at 255. So x = 25 becomes (0, 255, 128).
  auto r = [](double t) { return std::clamp(16 * static_cast<int>(16 * t / 10), 0, 255); };
  if (!(x >= 0)) return gfx::RGB(0, 0, 0);
  if (x < 10) return gfx::RGB(0, 0, r(x));
  if (x < 20) return gfx::RGB(0, r(x - 10), 255);
  if (x < 30) return gfx::RGB(0, 255, r(30 - x));
  if (x < 40) return gfx::RGB(r(x - 30), 255, 0);
  if (x < 50) return gfx::RGB(255, r(50 - x), 0);
  if (x < 60) return gfx::RGB(255, 0, r(x - 50));
  if (x < 70) return gfx::RGB(255, r(x - 60), 255);
  return gfx::RGB(255, 255, 255);
}

void PaintModeAndAppearance(platform::ui::Window panel, int mode, int index, const Curves& curves) {
  const gfx::Rect client = panel.GetClientRect();
  {
    platform::ui::ClientDC dc(panel);
    dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
    dc.SelectFont(GothicFont(12));
    static constexpr const char* kBanner[3] = {"APPEND: %05d", "OVER WRITE: %05d", "EDIT: %05d"};
    static constexpr gfx::Color kColour[3] = {gfx::RGB(120, 255, 120), gfx::RGB(255, 120, 120),
                                              gfx::RGB(255, 255, 120)};
    const int m = std::clamp(mode, 0, 2);
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(kColour[m]);
    dc.TextOut(30, 5, Format(kBanner[m], index + 1));
  }
  if (curves.toggles[kMeasureDelete] != 0) return;
  graphs::FlakeImageLayout layout;
  layout.target = client;
  layout.logical_width = 600;
  layout.logical_height = 700;
  layout.placement = 0;
  layout.origin_x = 0.1f;
  layout.origin_y = 0.95f;
  layout.x_left = 20;
  layout.x_right = 460;
  layout.y0 = 0;
  layout.y1 = 600;
  layout.band_count = 500;
  auto strip = [&](auto rows) {
    std::vector<core::Spectrum31> spectra(static_cast<std::size_t>(UsedGeometries()));
    for (std::size_t g = 0; g < spectra.size(); ++g)
      for (int b = 0; b < Bands(); ++b) spectra[g][static_cast<std::size_t>(b)] = rows[g][b];
    // The strips have no texture values: the plain painter draws no grain or sparkle.
    graphs::PaintFlakeImage(panel, layout, spectra, {}, 0, 0);
  };
  strip(curves.record);
  if (curves.toggles[kMeasureReload] != 0) {
    // The staged strip starts at the middle of 20 to 460 and is painted second, so it covers the
    // right half of the record's strip and the two can be compared side by side.
    layout.x_left = 240;
    strip(curves.staged);
  }
}

// Draws in a plot area of 450 by 250 units: 31 points, 15 units apart. The record is grey and the
// staged reading yellow on top; the delete toggle hides both but leaves grid and scale.
void PaintSpectralGraph(gfx::Canvas& dc, gfx::Size client, const Curves& curves) {
  StartPanel(dc, client, gfx::RGB(0, 0, 0));
  dc.SelectFont(GothicFont(12));
  graphs::graph_paint::Mapping(dc, client, 500, 275, 0.05, 0.933);
  const gfx::Color grid = gfx::RGB(50, 50, 200);
  for (int x = 30; x <= 420; x += 30) Line(dc, grid, x, 0, x, 250);
  for (int y = 25; y <= 225; y += 25) Line(dc, grid, 0, y, 450, y);

  const bool reload = curves.toggles[kMeasureReload] != 0, erase = curves.toggles[kMeasureDelete] != 0;
  double peak = 0;
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < Bands(); ++b) {
      peak = std::max(peak, curves.record[g][b] * 100.0);
      if (reload) peak = std::max(peak, curves.staged[g][b] * 100.0);
    }
  const double scale = ReflectanceFullScale(peak);
  // Values are fractions of 1, so the factor 25000 / scale turns them into percent of full scale
  // on a height of 250: 0.4 at scale 80 lands at 125.
  auto draw = [&](auto rows, gfx::Color c) {
    for (int g = 0; g < 5; ++g)
      for (int k = 0; k < 30; ++k)
        Line(dc, c, 15 * k, static_cast<int>(rows[g][k] * 25000.0 / scale), 15 * k + 15,
             static_cast<int>(rows[g][k + 1] * 25000.0 / scale));
  };
  if (!erase) draw(curves.record, gfx::RGB(150, 150, 150));
  if (reload && !erase) draw(curves.staged, gfx::RGB(220, 220, 0));
  Frame(dc, gfx::RGB(0, 255, 255), 0, 0, 450, 250);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 0, 255));
  dc.TextOut(0, -5, Format("SCALE:%4.1f", scale));
}

void PaintToggleLamp(gfx::Canvas& dc, gfx::Size client, int on) {
  StartPanel(dc, client, on != 0 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
}

// Shows the measurement's own gloss data; the analyzer's result reaches it when the
// measurement is taken, never here, so a repaint cannot change what a save stores.
void PaintGlossPanel(gfx::Canvas& dc, gfx::Size client, const codec::GlossRecord& g) {
  const gfx::Color back = gfx::RGB(50, 50, 50);
  StartPanel(dc, client, back);
  graphs::graph_paint::Mapping(dc, client, 800, 720, 0.18, 0.96);
  // One peak over both profiles gives them a common scale, so their heights can be compared.
  float peak = 0;
  for (int m = 0; m < 200; ++m) peak = std::max({peak, g.profile20[m], g.profile60[m]});
  const float scale = GlossFullScale(peak);

  dc.SelectFont(GothicFont(32));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(back);
  auto text = [&](gfx::Color c, int x, int y, const char* format, double v) {
    dc.SetTextColor(c);
    dc.TextOut(x, y, Format(format, v));
  };
  const gfx::Color cyan = gfx::RGB(200, 250, 250), haze = gfx::RGB(250, 250, 200), cs = gfx::RGB(200, 200, 250),
                   white = gfx::RGB(250, 250, 250);
  text(cyan, -100, 670, "Gloss 20:%5.1f", g.gloss[0]);
  text(cyan, -100, 640, "Gloss 60:%5.1f", g.gloss[1]);
  text(cyan, -100, 610, "Gloss 85:%5.1f", g.gloss[2]);
  text(haze, -100, 570, "    Haze:%5.1f", g.haze);
  text(cs, -100, 530, "     C20:%5.1f", g.cs[0]);
  text(cs, -100, 500, "     C20:%5.1f", g.cs[1]);
  text(white, 210, 670, "Img.Clarity 0.25:%5.1f", g.clarity[0]);
  text(white, 210, 640, "Img.Clarity 0.50:%5.1f", g.clarity[1]);
  text(white, 210, 610, "Img.Clarity 1.00:%5.1f", g.clarity[2]);
  text(white, 210, 580, "Img.Clarity 2.00:%5.1f", g.clarity[3]);

  const gfx::Color grid = gfx::RGB(110, 110, 110);
  for (int x = 60; x <= 540; x += 60) Line(dc, grid, x, 0, x, 400);
  for (int y = 40; y <= 360; y += 40) Line(dc, grid, 0, y, 600, y);
  auto profile = [&](const float(&p)[200], gfx::Color c) {
    for (int m = 0; m < 199; ++m)
      Line(dc, c, 3 * m, static_cast<int>(p[m] * 400 / scale), 3 * m + 3, static_cast<int>(p[m + 1] * 400 / scale));
  };
  profile(g.profile20, gfx::RGB(255, 255, 0));
  profile(g.profile60, gfx::RGB(0, 255, 255));
  Frame(dc, gfx::RGB(200, 220, 220), 0, 0, 600, 400);
  dc.SelectFont(GothicFont(24));
  // Labels each fifth of the scale: with scale 50, i = 3 prints 30.0 beside the height 240.
  for (int i = 0; i <= 5; ++i) text(gfx::RGB(200, 250, 200), -110, 80 * i + 10, "%7.1f", i * scale * 0.2);
}

namespace {

// Which slot takes which source, by MeasureType: part 0 path indexes, part 1 view numbers.
struct SlotSource {
  int count;
  int source[4];
};
SlotSource CurrentSources(int measure_type) {
  switch (measure_type) {
    case 1:
    case 2:
      return {1, {0}};
    case 3:
    case 4:
      return {4, {0, 1, 2, 3}};
    case 5:
    case 7:
      return {2, {0, 2}};
    case 6:
    case 8:
      return {3, {0, 2, 3}};
    default:
      return {0, {}};
  }
}
// Each type must have as many views here as CurrentSources has paths, since BandsOf takes the band
// count for both halves of the panel from CurrentSources.
SlotSource StoredViews(int measure_type) {
  switch (measure_type) {
    case 1:
      return {1, {1}};
    case 2:
      return {1, {0}};
    case 3:
      return {4, {1, 2, 3, 4}};
    case 4:
      return {4, {0, 2, 3, 4}};
    case 5:
    case 7:
      return {2, {0, 5}};
    case 6:
    case 8:
      return {3, {0, 5, 6}};
    default:
      return {0, {}};
  }
}

int BandsOf(int measure_type) { return CurrentSources(measure_type).count; }

}  // namespace

void LoadPreviewImages(PreviewImages& previews, int part, int measure_type, int index) {
  const SlotSource s = part == 0 ? CurrentSources(measure_type) : StoredViews(measure_type);
  for (int k = 0; k < s.count; ++k) {
    // Current images use slots 0 to 3 and stored ones 4 to 7. The slot is emptied before the load,
    // so a failed load leaves it blank and not with the previous picture. Slots beyond the count
    // are left alone.
    const std::size_t slot = static_cast<std::size_t>(part == 0 ? k : 4 + k);
    previews.loaded[slot] = 0;
    previews.image[slot].Destroy();
    std::string path;
    if (part == 0) {
      const char* text = core::MeasurementImagePath(s.source[k] + 1);
      path.assign(text, strnlen(text, 128));
    } else {
      path = core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, index, 0, 0, s.source[k]);
    }
    if (!path.empty() && previews.image[slot].Load(platform::fs::HostPath(path))) previews.loaded[slot] = 1;
  }
}

void PaintImagePanel(gfx::Canvas& dc, gfx::Size client, int measure_type, const PreviewImages& previews,
                     bool image_reload, bool image_delete) {
  StartPanel(dc, client, gfx::RGB(0, 0, 0));
  const int n = BandsOf(measure_type);
  // Returning on no bands also protects the divisions by n below.
  if (image_delete || n == 0) return;
  const gfx::Image& first = previews.image[0];
  // Slot 0 sets the size of the whole block, at most 512 by 384; if it is not loaded, width and
  // height are 0 and no current band shows.
  const int width0 = previews.loaded[0] ? first.Width() : 0, height0 = previews.loaded[0] ? first.Height() : 0;
  const int w = std::min(width0, 512), h = std::min(height0, 384);
  const int x0 = (client.cx - w) / 2, y0 = (client.cy - h) / 2;
  const int b = h / n;
  for (int k = 0; k < n; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    if (!previews.loaded[slot]) continue;
    // Four-band sets centre each image on its own size; the others use slot 0's.
    const gfx::Image& img = previews.image[slot];
    const int sw = n == 4 ? img.Width() : width0, sh = n == 4 ? img.Height() : height0;
    // Band 0 lies at the bottom, and each band shows the centre of its image. With four 640 by 480
    // images b is 96: band 0 goes to y0 + 288 and is cut from x 64, y 192.
    dc.BitBlt(x0, y0 + (n - 1 - k) * b, w, b, img, std::max(0, (sw - w) / 2), std::max(0, (sh - b) / 2), gfx::SRCCOPY);
  }
  if (!image_reload) return;
  const int sb = 384 / n;
  for (int k = 0; k < n; ++k) {
    const auto slot = static_cast<std::size_t>(4 + k);
    if (!previews.loaded[slot]) continue;
    // Without a current image the stored ones are shown from their top left.
    dc.BitBlt(client.cx / 2, y0 + (n - 1 - k) * sb, 256, sb, previews.image[slot], std::max(0, (width0 - 256) / 2),
              std::max(0, (height0 - sb) / 2), gfx::SRCCOPY);
  }
}

void PaintProfilerMap(gfx::Canvas& dc, gfx::Size client, std::span<const std::uint8_t> topography, bool image_delete) {
  StartPanel(dc, client, gfx::RGB(0, 0, 0));
  if (image_delete) return;
  namespace topo = codec::topography;
  platform::bytes::ByteReader in(topography);
  gfx::Image map = gfx::Image::Create(512, -512, 24);
  // The factor 0.025 puts a stored value of 2800 at the white end of the ramp; 1000 becomes 25, a
  // green with some blue.
  for (int i = 0; i < 512; ++i)
    for (int j = 0; j < 512; ++j)
      map.SetPixel(i, j,
                   FalseColourRamp(in.F32(topo::MapAt(topo::kReflection, static_cast<std::size_t>(i),
                                                      static_cast<std::size_t>(j))) *
                                   0.025));
  const int ox = (client.cx - 512) / 2, oy = (client.cy - 512) / 2;
  dc.BitBlt(ox, oy, 512, 512, map, 0, 0, gfx::SRCCOPY);
  Frame(dc, gfx::RGB(110, 110, 110), ox - 1, oy - 1, ox + 512, oy + 512);
}

void PaintGuideMap(gfx::Canvas& dc, gfx::Size client, std::span<const std::uint8_t> gonio, bool image_delete) {
  StartPanel(dc, client, gfx::RGB(0, 0, 0));
  if (image_delete) return;
  dc.SetMapMode(gfx::MM_ISOTROPIC);
  // In isotropic mode the window extent has to be set before the viewport extent, which is then
  // adjusted to equal units on both axes.
  dc.SetWindowExt(640, 540);
  dc.SetViewportExt(client.cx, client.cy);
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SelectFont(GothicFont(12));

  platform::bytes::ByteReader in(gonio);
  auto fl = [&](int i, int j) { return in.F32(codec::gonio::kFlSpectra + 4 * static_cast<std::size_t>(43 * i + j)); };
  static float grid[69][69];
  // The grid is static and zero marks a cell without data, so values from the previous paint have
  // to go first.
  std::memset(grid, 0, sizeof grid);
  for (int i = 0; i < 12; ++i) {
    float* row = grid[kFlMapRowTable[i]];
    // The 35 values go to the even columns and the mean of each neighbouring pair to the odd ones
    // between.
    for (int j = 0; j <= 34; ++j) row[2 * j] = fl(i, j + 2);
    for (int j = 0; j <= 33; ++j) row[2 * j + 1] = (fl(i, j + 2) + fl(i, j + 3)) / 2;
  }
  for (int i = 0; i < 11; ++i) {
    const int a = kFlMapRowTable[i], b = kFlMapRowTable[i + 1];
    for (int k = 0; k < 69; ++k) {
      // Rows between two data rows are filled in linearly, t / (b - a) of the way; where the later
      // row holds 0 the gap stays empty.
      if (grid[b][k] == 0) continue;
      for (int t = 1; t < b - a; ++t) grid[a + t][k] = grid[a][k] + (grid[b][k] - grid[a][k]) * t / (b - a);
    }
  }
  // Marks the diagonal, where both wavelengths are equal: 10 * 7 = 70 paints it white. It comes
  // after the interpolation, which would otherwise take it for data.
  for (int k = 0; k < 69; ++k) grid[k][k] = 10.0f;
  for (int r = 0; r < 69; ++r)
    for (int c = 0; c < 69; ++c) {
      const double v = grid[r][c] * 7.0;
      if (v == 0) continue;
      // Row 0 is at the bottom. Neighbouring cells compute their common edge from the same value,
      // so rounding 7.5 leaves no gaps: columns 0 and 1 cover 50 to 57 and 57 to 65.
      dc.FillSolidRect(gfx::Rect{static_cast<int>(50 + 7.5 * c), static_cast<int>(50 + (68 - r) * 7.5),
                                 static_cast<int>(50 + 7.5 * c + 7.5), static_cast<int>(50 + (69 - r) * 7.5)},
                       FalseColourRamp(v));
    }
  dc.SetBkMode(gfx::TRANSPARENT);
  for (int i = 0; i <= 34; ++i) {
    const int at = 50 + 15 * i + 4;
    // Wavelengths rise to the right and upward. Each line runs through the middle of an even cell,
    // for example 500 nm at i = 14 and x 264.
    const int vertical_nm = 360 + 10 * i, horizontal_nm = 700 - 10 * i;
    auto colour = [](int nm) {
      return nm == 400 || nm == 500 || nm == 600 ? gfx::RGB(50, 180, 50) : gfx::RGB(110, 110, 110);
    };
    Line(dc, colour(vertical_nm), at, 50, at, 568);
    Line(dc, colour(horizontal_nm), 50, at, 568, at);
  }
  dc.SetTextColor(gfx::RGB(240, 240, 60));
  for (int nm : {360, 400, 500, 600, 700}) {
    const int vi = (nm - 360) / 10, hi = (700 - nm) / 10;
    dc.TextOut(static_cast<int>(15 * vi - 4) + 50, 572, Format("%dnm", nm));
    dc.TextOut(10, static_cast<int>(15 * hi - 4) + 50, Format("%dnm", nm));
  }
  Frame(dc, gfx::RGB(170, 170, 170), 50, 50, 568, 568);
  // The bar runs down the ramp from 70 at the top, and the ticks beside it use the same factor of
  // 7 as the cells: the tick for 5.0 is at y 260, where the ramp value is 35.
  for (int k = 0; k < 500; ++k)
    dc.FillSolidRect(gfx::Rect{613, k + 10, 628, k + 11}, FalseColourRamp((500 - k) * 70.0 / 500));
  Frame(dc, gfx::RGB(170, 170, 170), 613, 10, 628, 510);
  dc.SetTextColor(gfx::RGB(160, 160, 160));
  dc.SetBkMode(gfx::TRANSPARENT);
  for (int i = 0; i <= 20; ++i) {
    Line(dc, gfx::RGB(160, 160, 160), 605, 25 * i + 10, 611, 25 * i + 10);
    dc.TextOut(580, 25 * i + 7, Format("%4.1f", (20 - i) * 0.5));
  }
}

}  // namespace gui::readings::id_panels
