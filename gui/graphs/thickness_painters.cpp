/*
 * Paints panels that compare spectra and colours as flake images, tables of figures and difference
 * planes. The painters set an anisotropic mapping, mostly with its origin at a fraction of the
 * window's size, and draw in logical units; flake images get the same extents and fractions
 * through a layout, so the two have to be changed together. For the cost panels, CompareCostPair
 * first works out the figures, which the image panel and the colour plane then print. The bare
 * substrate strips and the colour plane's field are kept in static caches between paints and made
 * again when their keys change.
 */
#include "gui/graphs/thickness_painters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/screen_colours.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "gui/common/script_font.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "platform/text/text.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

constexpr int kImageRows = 500;

// Converts the spectrum at index 2, so one geometry stands for the whole set. Channels are limited
// to 0..255, so that values outside the display's range cannot wrap when packed into a colour.
gfx::Color DisplayColour(const core::AngleSpectra& a) {
  int rgb[3] = {};
  core::SpectrumToDisplayRGB(a[2].data(), rgb);
  return gfx::RGB(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255));
}

// A logical rectangle of the current mapping filled in device pixels, whichever way the
// mapping turns y.
void FillLogical(gfx::Canvas& dc, int left, int top, int right, int bottom, gfx::Color c) {
  // Converted first, while the caller's mapping is still in force; after that the mapping becomes
  // plain pixels. A mapping with y upwards returns top and bottom exchanged, hence the swaps.
  // RestoreDC brings the caller's mapping back, so calls can follow one another.
  gfx::Rect d = dc.LPtoDP(gfx::Rect{left, top, right, bottom});
  if (d.left > d.right) std::swap(d.left, d.right);
  if (d.top > d.bottom) std::swap(d.top, d.bottom);
  const int saved = dc.SaveDC();
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(d, c);
  dc.RestoreDC(saved);
}

// Describes a flake image in the terms of a context's mapping: the logical size of the window, the
// origin as fractions of its width and height, and the rectangle in logical units. Fractions 0 and
// 0.5 correspond to a viewport origin of (0, h / 2).
FlakeImageLayout Layout(platform::ui::Window window, int extent_x, int extent_y, float ox, float oy, int x0, int x1,
                        int y0, int y1) {
  FlakeImageLayout layout;
  layout.target = window.GetClientRect();
  layout.logical_width = extent_x;
  layout.logical_height = extent_y;
  layout.placement = 0;
  layout.origin_x = ox;
  layout.origin_y = oy;
  layout.x_left = x0;
  layout.x_right = x1;
  layout.y0 = y0;
  layout.y1 = y1;
  layout.band_count = kImageRows;
  return layout;
}

struct FlakeXyz {
  // Room for 10 geometries; the painters clamp their count to 0..10 before they get here, and
  // entries past the count stay zero.
  core::ColourTriple xyz[10] = {};
  FlakeXyz(const core::AngleSpectra& spectra, int geometries) {
    for (int g = 0; g < geometries; ++g)
      core::SpectrumToXYZ(spectra[g], xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
  }
};

void Flake(platform::ui::Window window, int extent_x, int extent_y, float ox, float oy, int x0, int x1, int y0, int y1,
           const core::AngleSpectra& spectra, int geometries) {
  const FlakeXyz colours(spectra, geometries);
  PaintFlakeImage(window, Layout(window, extent_x, extent_y, ox, oy, x0, x1, y0, y1),
                  std::span<const core::Spectrum31>(spectra.data(), geometries),
                  std::span<const core::ColourTriple>(colours.xyz, geometries), 1, 0);
}

// The bare substrates' strips change only with a substrate or the panel's size, not with
// the formula: each is rendered once and copied on every later paint.
struct StripCache {
  core::AngleSpectra spectra{};
  // -1 can never equal a clamped count, so the first call finds a mismatch and renders.
  int geometries = -1;
  FlakeImageLayout layout;
  gfx::Image image;
  gfx::Rect box;
};

// Leaves out placement, which Layout sets to 0 throughout. A field that Layout starts to vary has
// to be added here, or a strip made for the old value would be reused.
bool SameLayout(const FlakeImageLayout& a, const FlakeImageLayout& b) {
  return a.target == b.target && a.logical_width == b.logical_width && a.logical_height == b.logical_height &&
         a.origin_x == b.origin_x && a.origin_y == b.origin_y && a.x_left == b.x_left && a.x_right == b.x_right &&
         a.y0 == b.y0 && a.y1 == b.y1 && a.band_count == b.band_count;
}

void SubstrateStrip(StripCache& cache, platform::ui::Window window, float ox, int x0, int x1,
                    const core::AngleSpectra& spectra, int geometries) {
  const FlakeImageLayout layout = Layout(window, 6000, 4000, ox, 1.0f, x0, x1, 300, 1700);
  if (cache.geometries != geometries || cache.spectra != spectra || !SameLayout(cache.layout, layout)) {
    const FlakeXyz colours(spectra, geometries);
    cache.image = RenderFlakeImage(layout, std::span<const core::Spectrum31>(spectra.data(), geometries),
                                   std::span<const core::ColourTriple>(colours.xyz, geometries), 1, 0, cache.box);
    cache.spectra = spectra;
    cache.geometries = geometries;
    cache.layout = layout;
  }
  if (cache.image.IsNull()) return;
  if (auto dc = window.GetDC())
    dc->BitBlt(cache.box.left, cache.box.top, cache.box.Width(), cache.box.Height(), cache.image, 0, 0, gfx::SRCCOPY);
}

}  // namespace

// The upper half shows the three films over the substrate, the lower half the same films over
// white and black. In variants[k], index 0 is the film on the substrate, 1 on white and 2 on
// black. Nothing is painted if one of the pointers is null.
void PaintThicknessImages(platform::ui::Window window, const ThicknessImagesInput& in) {
  if (!in.variants || !in.substrate || !in.white || !in.black) return;
  const int geometries = std::clamp(in.geometries, 0, 10);
  const gfx::Rect client = window.GetClientRect();
  const int w = client.right, h = client.bottom;
  {
    auto dc = window.GetDC();
    if (!dc) return;
    if (in.clear) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
    dc->SetBkColor(gfx::RGB(0, 0, 0));
    dc->SetMapMode(gfx::MM_ANISOTROPIC);
    dc->SetWindowExt(5000, 2000);
    // The negative extent turns y upwards, and the origin sits at mid height. In a window 400
    // pixels high, logical 100 and 900 become 200 - 20 = 180 and 200 - 180 = 20, so the frame
    // stays in the upper half.
    dc->SetViewportExt(w, -h);
    dc->SetViewportOrg(0, static_cast<int>(h * 0.5));
    FillLogical(*dc, 500, 100, 4500, 900, DisplayColour(*in.substrate));
  }
  // The three films over the measured substrate, on a frame of the substrate's colour.
  static constexpr int kSpan[4] = {700, 1900, 3100, 4300};
  // The context above ended with its block, because Flake paints through the window and not
  // through a context of this function; a new one is taken for the text and bars.
  for (int k = 0; k < 3; ++k)
    Flake(window, 5000, 2000, 0.0f, 0.5f, kSpan[k], kSpan[k + 1], 200, 800, in.variants[k][0], geometries);
  {
    auto dc = window.GetDC();
    if (!dc) return;
    gfx::Font font;
    font.face = "MS Gothic";
    font.height = 64;
    font.weight = gfx::FW_NORMAL;
    font.charset = gfx::SHIFTJIS_CHARSET;
    dc->SelectFont(font);
    dc->SetMapMode(gfx::MM_ANISOTROPIC);
    dc->SetWindowExt(5000, 2000);
    dc->SetViewportExt(w, -h);
    dc->SetViewportOrg(0, static_cast<int>(h * 0.5));
    dc->SetBkColor(gfx::RGB(0, 0, 0));
    dc->SetTextColor(gfx::RGB(200, 200, 200));
    // Centred on its width in half-width characters of 32 units (a full-width one counts two,
    // as in the code page the names are typed in), not on its UTF-8 bytes.
    const std::optional<std::string> cp932 = platform::text::Utf8ToCp932(in.substrate_name);
    // If the name cannot be converted, its character count is used. Ten half-width characters are
    // 320 units wide and start at 2500 - 160 = 2340.
    const int length = static_cast<int>(cp932 ? cp932->size() : platform::text::CharacterCount(in.substrate_name));
    dc->TextOut(2500 - 16 * length, 60, in.substrate_name);
    // Each film between bars of the bare white and black substrate.
    for (int m = 0; m < 3; ++m) {
      // Now 6000 by 4000 units fill the window from its bottom left corner. The origin moves right
      // by a third of the width, 2000 units, per film, so bars from 100 to 1900 leave a gap of 200
      // between films.
      dc->SetWindowExt(6000, 4000);
      dc->SetViewportExt(w, -h);
      dc->SetViewportOrg(w * m / 3, h);
      const gfx::Color white = DisplayColour(*in.white), black = DisplayColour(*in.black);
      FillLogical(*dc, 100, 100, 1000, 300, white);
      FillLogical(*dc, 100, 1700, 1000, 1900, white);
      FillLogical(*dc, 1000, 100, 1900, 300, black);
      FillLogical(*dc, 1000, 1700, 1900, 1900, black);
    }
  }
  // One cache per film and side, because the horizontal origin is part of the layout: a shared one
  // would be rendered again for each film in every paint.
  static StripCache white_strips[3], black_strips[3];
  for (int m = 0; m < 3; ++m) {
    const float ox = static_cast<float>(m) / 3.0f;
    SubstrateStrip(white_strips[m], window, ox, 100, 300, *in.white, geometries);
    Flake(window, 6000, 4000, ox, 1.0f, 300, 1000, 300, 1700, in.variants[m][1], geometries);
    Flake(window, 6000, 4000, ox, 1.0f, 1000, 1700, 300, 1700, in.variants[m][2], geometries);
    SubstrateStrip(black_strips[m], window, ox, 1700, 1900, *in.black, geometries);
  }
}

// The input is lab[set][angle][component]; set 1 is the standard, 0 and 2 are trials. Unlike in
// the other panels y points down here, so later rows have larger y.
void PaintTrialStandardTable(gfx::Canvas& dc, gfx::Size client,
                             const std::array<std::array<core::ColourTriple, 3>, 3>& lab) {
  gfx::Font font;
  font.face = "MS Gothic";
  font.height = 24;
  font.weight = gfx::FW_BOLD;
  font.charset = gfx::SHIFTJIS_CHARSET;
  dc.SelectFont(font);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(1000, 400);
  dc.SetViewportExt(client.cx, client.cy);
  dc.SetViewportOrg(0, 0);

  const gfx::Color grid = gfx::RGB(150, 150, 200);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 5, grid});
  const gfx::Point frame[] = {{50, 20}, {950, 20}, {950, 380}, {50, 380}, {50, 20}};
  dc.Polyline(frame);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, grid});
  // The header ends at 56, and each angle takes 108 units, three lines of 36.
  for (int y : {56, 164, 272}) {
    dc.MoveTo(50, y);
    dc.LineTo(950, y);
  }
  dc.MoveTo(150, 20);
  dc.LineTo(150, 380);

  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  dc.TextOut(70, 30, "Angle");
  dc.TextOut(65, 102, "25 Deg.");
  dc.TextOut(65, 210, "45 Deg.");
  dc.TextOut(65, 318, "75 Deg.");
  dc.TextOut(155, 30, "    TRIAL        DELTA         STD         TRIAL        DELTA");

  static constexpr const char* kFormat[3] = {"  %7.2f      %7.2f   L*;%7.2f      %7.2f      %7.2f",
                                             "  %7.2f      %7.2f   a*:%7.2f      %7.2f      %7.2f",
                                             "  %7.2f      %7.2f   b*:%7.2f      %7.2f      %7.2f"};
  static constexpr gfx::Color kBlock[3] = {gfx::RGB(180, 230, 230), gfx::RGB(180, 180, 230), gfx::RGB(180, 230, 230)};
  // n counts the printed lines. For n = 5, a = 1 and c = 1: a* at 45 degrees, printed at 36 * 5 +
  // 30 = 210, level with its angle label.
  for (int n = 1; n <= 9; ++n) {
    const int a = (n - 1) / 3, c = (n - 1) % 3;
    char line[128];
    std::snprintf(line, sizeof line, kFormat[c], lab[0][a][c], lab[0][a][c] - lab[1][a][c], lab[1][a][c], lab[2][a][c],
                  lab[2][a][c] - lab[1][a][c]);
    dc.SetTextColor(kBlock[a]);
    dc.TextOut(155, 36 * n + 30, line);
  }
}

}  // namespace gui::graphs

namespace gui::graphs {

namespace {

// Full-scale values of the difference planes. Entry 0 would make the plots divide by zero; the two
// index functions below return at least 1 and 6, so the painters do not reach it.
constexpr double kCostScales[14] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 50};
constexpr gfx::Color kPanelBlack = gfx::RGB(0, 0, 0);

void SelectPanelFont(gfx::Canvas& dc, int height) { dc.SelectFont(GothicFont(height)); }

void Print(gfx::Canvas& dc, int x, int y, gfx::Color colour, const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// Puts the origin at the fractions ox and oy of the window, with y upwards. The colour field and
// the plot over it pass the same arguments and would come apart if one were changed alone.
void Anisotropic(gfx::Canvas& dc, int ext_x, int ext_y, int w, int h, double ox, double oy) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(ext_x, ext_y);
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(ToPixel(w * ox), ToPixel(h * oy));
}

void Segment(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The sample on a difference plane: its projections onto the axes through the centre, the
// vector from the centre and a red ring on white.
struct PointStyle {
  gfx::Color projections, vector;
  int vector_width, ring_width, radius;
};
// The ring comes last so that it covers the vector's end. The white brush stays selected, so
// callers must choose another before they draw a frame.
void SamplePoint(gfx::Canvas& dc, gfx::Point centre, gfx::Point p, const PointStyle& style) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, style.projections});
  Segment(dc, p.x, centre.y, p.x, p.y);
  Segment(dc, centre.x, p.y, p.x, p.y);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, style.vector_width, style.vector});
  Segment(dc, centre.x, centre.y, p.x, p.y);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, style.ring_width, gfx::RGB(255, 5, 5)});
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
  dc.Ellipse(p.x - style.radius, p.y - style.radius, p.x + style.radius, p.y + style.radius);
}

gfx::Color LabColour(const core::ColourTriple& lab) {
  core::ColourTriple xyz{};
  core::LabToXYZ(lab, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  float rgb[3] = {};
  core::XYZToWorkingRGB(xyz, rgb);
  int c[3];
  for (int k = 0; k < 3; ++k) c[k] = std::clamp(ToPixel(rgb[k] * 255.0), 0, 255);
  return gfx::RGB(c[0], c[1], c[2]);
}

// The figures of the compared pair beside the panel's pictures, in the control's pixels.
void PrintCostFigures(gfx::Canvas& dc, const char* title, const double* values, int count, const char* const names[3],
                      const double (*rows)[3], int references) {
  const gfx::Color grey = gfx::RGB(200, 200, 200), yellow = gfx::RGB(200, 200, 90), cyan = gfx::RGB(90, 200, 200);
  // Opaque text on black overwrites the previous figures, which matters when the panel is
  // repainted without clearing.
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kPanelBlack);
  SelectPanelFont(dc, 18);
  dc.SetTextColor(grey);
  dc.TextOut(235, 5, title);
  SelectPanelFont(dc, 14);
  for (int n = 0; n < count; ++n) {
    char text[48];
    std::snprintf(text, sizeof text, "No.%d:%5.2f", n + 1, values[n]);
    dc.SetTextColor(grey);
    dc.TextOut(230, 30 + 20 * n, text);
  }
  for (int n = 0; n < references; ++n) {
    const int y = 150 + 100 * n;
    char label[16];
    std::snprintf(label, sizeof label, " No.%d", n + 1);
    dc.SetTextColor(yellow);
    dc.TextOut(230, y, label);
    for (int k = 0; k < 3; ++k) Print(dc, 230, y + 20 * (k + 1), cyan, names[k], rows[n][k]);
  }
}

void PrintColourFigures(gfx::Canvas& dc, const CostDifferenceFigures& f) {
  static constexpr const char* kNames[3] = {" DL=%6.2f", " Da=%6.2f", " Db=%6.2f"};
  // The three rows come from geometries 0, 2 and 4; the same choice, 2 * m, is made where the
  // points are plotted.
  const double de[3] = {f.de[0], f.de[2], f.de[4]};
  double rows[3][3];
  for (int n = 0; n < 3; ++n)
    for (int k = 0; k < 3; ++k) rows[n][k] = f.delta[2 * n][k];
  PrintCostFigures(dc, "⊿E*rdm", de, 3, kNames, rows, 3);
  dc.SetTextColor(gfx::RGB(200, 200, 90));
  dc.TextOut(230, 450, "Flop Value.");
  const gfx::Color cyan = gfx::RGB(90, 200, 200);
  Print(dc, 230, 470, cyan, " STD=%6.2f", f.flop_standard);
  Print(dc, 230, 490, cyan, " CMP=%6.2f", f.flop_sample);
  Print(dc, 230, 510, cyan, " DLT=%6.2f", f.flop_sample - f.flop_standard);
}

// The colour plane's fixed field and lightness bar of one row, as the control's pixels show
// them: 30,600 colours, converted once for the control's size and the colour settings.
struct PlaneField {
  // A starting value that no client area matches, so the first call builds the picture.
  gfx::Size size{-1, -1};
  int illuminant = -2, observer = -2;
  gfx::Image image;
};

// Returns a reference to the static cache; the picture behind it is replaced when a later call
// finds another size, illuminant or observer.
const gfx::Image& ColourPlaneField(gfx::Size client) {
  static PlaneField cache;
  const int illuminant = core::SettingsBlock.IlluminantIndexSetting, observer = core::SettingsBlock.ObserverSetting;
  if (cache.size.cx == client.cx && cache.size.cy == client.cy && cache.illuminant == illuminant &&
      cache.observer == observer && !cache.image.IsNull())
    return cache.image;
  // At least one pixel each way, for a window whose client area is empty.
  cache.image = gfx::Image::Create(std::max(client.cx, 1), std::max(client.cy, 1));
  gfx::Canvas dc(cache.image);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kPanelBlack);
  // L* is fixed at 50. Column u gives a* = (2u - 100) / 2.5, which is -40 for 0, 0 for 50 and 39.2
  // for 99, and v gives b* in the same way. Converted once here and painted in all three rows.
  gfx::Color cells[100][100];
  for (int u = 0; u < 100; ++u)
    for (int v = 0; v < 100; ++v) cells[u][v] = LabColour({50.0, (2 * u - 100) / 2.5, (2 * v - 100) / 2.5});
  gfx::Color ramp[200];
  for (int w = 0; w < 200; ++w) ramp[w] = LabColour({w / 3.0, 0.0, 0.0});
  for (int m = 0; m < 3; ++m) {
    Anisotropic(dc, 1500, 2700, client.cx, client.cy, 0.02, 0.295 + 0.366 * m);
    for (int u = 0; u < 100; ++u)
      for (int v = 0; v < 100; ++v) FillLogical(dc, 8 * u, 8 * v, 8 * u + 8, 8 * v + 8, cells[u][v]);
    for (int w = 0; w < 200; ++w) FillLogical(dc, 840, 4 * w, 930, 4 * w + 4, ramp[w]);
  }
  cache.size = client;
  cache.illuminant = illuminant;
  cache.observer = observer;
  return cache.image;
}

}  // namespace

// Differences are sample less standard, both converted under the current illuminant and observer.
// The flop values are taken from the whole set of angles and skipped for a count of 0.
CostDifferenceFigures CompareCostPair(const core::AngleSpectra& standard, const core::AngleSpectra& sample,
                                      int geometries) {
  CostDifferenceFigures f;
  f.count = std::clamp(geometries, 0, 10);
  core::ColourTriple std_lab[10] = {}, sample_lab[10] = {};
  for (int g = 0; g < f.count; ++g) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(standard[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, std_lab[g], core::kIlluminantCurrent, core::kObserverCurrent);
    core::SpectrumToXYZ(sample[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, sample_lab[g], core::kIlluminantCurrent, core::kObserverCurrent);
    core::ColourTriple weights{};
    f.de[g] = core::ColourDifference(sample_lab[g], std_lab[g], weights, core::kDeltaECustom, g);
    for (int k = 0; k < 3; ++k) f.delta[g][k] = sample_lab[g][k] - std_lab[g][k];
  }
  if (f.count > 0) {
    f.flop_standard = core::FlopIndex(std_lab, 0);
    f.flop_sample = core::FlopIndex(sample_lab, 0);
  }
  return f;
}

int CostColourScaleIndex(double largest) {
  const int k = SteppedScaleIndex(kCostScales, largest, SteppedScaleRule{0, 12, -1});
  // One entry further up the table than the index found. A negative index, or a step past the end,
  // gives 13, the scale of 50.
  return k < 0 ? 13 : std::min(k + 1, 13);
}

// The result is at least 6, so the scale is 8 or more. The negated comparison also sends NaN to 6.
int CostTextureScaleIndex(double largest) {
  // No difference is shown on the finest scale, not the coarsest.
  if (!(largest > 0.0)) return 6;
  const int k = SteppedScaleIndex(kCostScales, largest, SteppedScaleRule{0, 12, 13});
  return std::max(k, 6);
}

double CostScale(int index) { return kCostScales[std::clamp(index, 0, 13)]; }

void PaintCostImagePanel(platform::ui::Window window, const CostDifferenceFigures& f, const CostImageInput& in,
                         bool clear) {
  if (!in.target || !in.on_white || !in.on_black || !in.white || !in.black) return;
  const gfx::Rect client = window.GetClientRect();
  const int w = client.right, h = client.bottom;
  const int geometries = std::clamp(in.geometries, 0, 10);
  {
    auto dc = window.GetDC();
    if (!dc) return;
    dc->IntersectClipRect(client);  // the rows' outer bars reach past the panel
    if (clear) dc->FillSolidRect(client, kPanelBlack);
    PrintColourFigures(*dc, f);
    const gfx::Color white = DisplayColour(*in.white), black = DisplayColour(*in.black);
    for (int m = 0; m < 3; ++m) {
      // Row origins lie at 0.32, 0.68 and 1.04 of the height, with y upwards. The third is below
      // the window, so its lower bar, y 20 to 100, runs from 1.032 up to 0.998 of the height and
      // is nearly all clipped.
      Anisotropic(*dc, 300, 2400, w, h, 0.1, 0.32 + 0.36 * m);
      // One bar below and one above the flake strips, which take y 100 to 700. In the third row
      // the bars change colour at 70, where the two middle strips meet.
      for (int y : {20, 700}) {
        if (m == 2) {
          FillLogical(*dc, -20, y, 70, y + 80, white);
          FillLogical(*dc, 70, y, 160, y + 80, black);
        } else {
          FillLogical(*dc, -20, y, 160, y + 80, m == 0 ? white : black);
        }
      }
    }
  }
  // Bare substrates stand outside and the compared pair inside; kEdges gives the outer strips 20
  // units and the inner ones 70.
  const core::AngleSpectra* strips[3][4] = {{in.white, in.target, in.on_white, in.white},
                                            {in.black, in.target, in.on_black, in.black},
                                            {in.white, in.on_white, in.on_black, in.black}};
  static constexpr int kEdges[5] = {-20, 0, 70, 140, 160};
  for (int m = 0; m < 3; ++m)
    for (int k = 0; k < 4; ++k)
      Flake(window, 300, 2400, 0.1f, static_cast<float>(0.32 + 0.36 * m), kEdges[k], kEdges[k + 1], 100, 700,
            *strips[m][k], geometries);
}

void PaintCostColourPlane(platform::ui::Window window, const CostDifferenceFigures& f, bool clear) {
  auto dc = window.GetDC();
  if (!dc) return;
  const gfx::Rect client = window.GetClientRect();
  const int w = client.right, h = client.bottom;
  dc->IntersectClipRect(client);
  const gfx::Image& field = ColourPlaneField({w, h});
  // Cleared, the panel takes its black and the rows' fields from one picture, so that goes
  // down before the figures, which its black would cover; the fields end left of the figures.
  if (clear) dc->BitBlt(0, 0, w, h, field, 0, 0, gfx::SRCCOPY);
  PrintColourFigures(*dc, f);
  if (!clear) {
    // Only the fields and bars, after the figures.
    for (int m = 0; m < 3; ++m) {
      // The mapping is needed just to find the field's pixels. RestoreDC(-1) undoes the latest
      // SaveDC, so the copy runs in pixel coordinates; source and target corners agree because the
      // picture is as large as the control.
      dc->SaveDC();
      Anisotropic(*dc, 1500, 2700, w, h, 0.02, 0.295 + 0.366 * m);
      gfx::Rect r = dc->LPtoDP(gfx::Rect{0, 0, 930, 800});
      dc->RestoreDC(-1);
      if (r.left > r.right) std::swap(r.left, r.right);
      if (r.top > r.bottom) std::swap(r.top, r.bottom);
      dc->BitBlt(r.left, r.top, r.Width() + 1, r.Height() + 1, field, r.left, r.top, gfx::SRCCOPY);
    }
  }
  // One scale serves the three rows, taken from the largest component of the geometries present,
  // so that distances can be compared between rows.
  double largest = 0.0;
  for (int g = 0; g < 5 && g < f.count; g += 2)
    for (int k = 0; k < 3; ++k) largest = std::max(largest, std::abs(f.delta[g][k]));
  const double s = CostScale(CostColourScaleIndex(largest));
  for (int m = 0; m < 3; ++m) {
    const int g = 2 * m;
    dc->SaveDC();
    Anisotropic(*dc, 1500, 2700, w, h, 0.02, 0.295 + 0.366 * m);
    SelectPanelFont(*dc, 48);
    dc->SetBkColor(kPanelBlack);
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(70, 70, 70)});
    for (int i = 1; i <= 19; ++i) {
      if (i != 10) Segment(*dc, 40 * i, 0, 40 * i, 800);
      Segment(*dc, 0, 40 * i, 800, 40 * i);
      Segment(*dc, 840, 40 * i, 930, 40 * i);
    }
    // A geometry past the count has no difference, which puts its point at the centre.
    const core::ColourTriple d = g < f.count ? f.delta[g] : core::ColourTriple{};
    // The centre is 400 and full scale another 400 units: with s = 5, a difference of 2.5 lands at
    // 600.
    const int xa = 400 + ToPixel(d[1] * 400 / s), yb = 400 + ToPixel(d[2] * 400 / s),
              yl = 400 + ToPixel(d[0] * 400 / s);
    SamplePoint(*dc, {400, 400}, {xa, yb}, {gfx::RGB(110, 110, 110), gfx::RGB(50, 250, 10), 8, 4, 15});
    FillLogical(*dc, 870, std::min(400, yl), 900, std::max(400, yl), gfx::RGB(50, 185, 30));
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
    // SamplePoint left a white brush selected; a filled rectangle would cover the whole plot.
    dc->SelectBrush(gfx::Brush{gfx::BS_NULL});
    dc->Rectangle(0, 0, 800, 800);
    dc->Rectangle(840, 0, 930, 800);
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 4, gfx::RGB(255, 255, 255)});
    Segment(*dc, 0, 400, 800, 400);
    Segment(*dc, 400, 0, 400, 800);
    Segment(*dc, 840, 400, 930, 400);
    dc->SetBkMode(gfx::OPAQUE);
    Print(*dc, 0, 860, gfx::RGB(220, 120, 120), "SCALE:%4.1f", s);
    dc->SetBkColor(gfx::RGB(80, 80, 80));
    dc->SetTextColor(gfx::RGB(255, 255, 255));
    dc->TextOut(385, 785, "Db*");
    dc->TextOut(725, 415, "Da*");
    dc->TextOut(855, 785, "DL*");
    dc->RestoreDC(-1);
  }
}

gfx::Point TexturePlanePoint(double d_sa, double d_si, double scale) {
  return {200 + ToPixel(d_sa * 200 / scale), 200 + ToPixel(d_si * 200 / scale)};
}

// The contour's offsets are Si first and Sa second; the plane shows Sa across.
gfx::Point TextureContourPoint(const core::ContourPoint& offset, double scale) {
  return TexturePlanePoint(offset.y, offset.x, scale);
}

void PaintCostTexturePanel(platform::ui::Window window, const core::TextureValues& standard,
                           const core::TextureValues& sample, bool clear) {
  auto dc = window.GetDC();
  if (!dc) return;
  const gfx::Rect client = window.GetClientRect();
  const int w = client.right, h = client.bottom;
  dc->IntersectClipRect(client);
  if (clear) dc->FillSolidRect(client, kPanelBlack);
  // Per class (15 and 45 degrees): dSg, dSa, dSi and the edition's texture difference.
  double rows[2][3] = {}, dt[2] = {};
  double largest = 0.0;
  core::TextureTriple centres[2];
  for (int c = 0; c < 2; ++c) {
    // The 45 degree fields follow the 15 degree ones three places on, so c = 1 adds 3 to each
    // index.
    const int sg = core::kTextureSg15 + 3 * c, si = core::kTextureSi15 + 3 * c, sa = core::kTextureSa15 + 3 * c;
    rows[c][0] = sample[sg] - standard[sg];
    rows[c][1] = sample[sa] - standard[sa];
    rows[c][2] = sample[si] - standard[si];
    // The order here is Si, then Sa, matching the sample passed to TextureDifference, while rows
    // holds Sg, Sa, Si.
    centres[c] = {standard[si], standard[sa], 0.0};
    dt[c] = core::TextureDifference(centres[c], {sample[si], sample[sa], 0.0}, c);
    for (double v : rows[c]) largest = std::max(largest, std::abs(v));
  }
  static constexpr const char* kNames[3] = {" DSg=%6.2f", " DSa=%6.2f", " DSi=%6.2f"};
  PrintCostFigures(*dc, "⊿T*rdm", dt, 2, kNames, rows, 2);
  const double s = CostScale(CostTextureScaleIndex(largest));
  for (int c = 0; c < 2; ++c) {
    dc->SaveDC();
    Anisotropic(*dc, 800, 1500, w, h, 0.02, 0.29 + 0.365 * c);
    // Blanks the row whether or not the panel was cleared, captions at 435 included, so that an
    // old plot does not show through.
    FillLogical(*dc, 0, -10, 520, 460, kPanelBlack);
    for (int i = 0; i < 200; ++i) FillLogical(*dc, 420, 2 * i, 500, 2 * i + 2, LabColour({i / 3.0, 0.0, 0.0}));
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(100, 100, 100)});
    for (int r = 1; r <= 10; ++r) {
      for (int j = 0; j <= 180; ++j) {
        const double a0 = 2.0 * j * 3.1415926 / 180.0, a1 = (2.0 * j + 2.0) * 3.1415926 / 180.0;
        Segment(*dc, 200 + ToPixel(20.0 * r * std::cos(a0)), 200 + ToPixel(20.0 * r * std::sin(a0)),
                200 + ToPixel(20.0 * r * std::cos(a1)), 200 + ToPixel(20.0 * r * std::sin(a1)));
      }
    }
    for (int i = 1; i <= 19; ++i) {
      if (i != 10) Segment(*dc, 20 * i, 0, 20 * i, 400);
      Segment(*dc, 0, 20 * i, 400, 20 * i);
      Segment(*dc, 420, 20 * i, 500, 20 * i);
    }
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
    Segment(*dc, 0, 200, 400, 200);
    Segment(*dc, 200, 0, 200, 400);
    Segment(*dc, 420, 200, 500, 200);
    static constexpr double kTolerances[2] = {1.0, 1.5};
    static constexpr gfx::Color kContours[2] = {gfx::RGB(0, 255, 0), gfx::RGB(220, 220, 0)};
    for (int t = 0; t < 2; ++t) {
      core::ContourPoint points[180];
      // The contour points are offsets from the standard, so they are plotted round the plane's
      // centre: green for tolerance 1, yellow for 1.5. The index (p + 1) % 180 joins the last
      // point to the first.
      core::TextureToleranceContour(centres[c], kTolerances[t], points, c, 0);
      dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kContours[t]});
      for (int p = 0; p < 180; ++p) {
        const gfx::Point a = TextureContourPoint(points[p], s), b = TextureContourPoint(points[(p + 1) % 180], s);
        Segment(*dc, a.x, a.y, b.x, b.y);
      }
    }
    const gfx::Point sample_at = TexturePlanePoint(rows[c][1], rows[c][2], s);
    const int xs = sample_at.x, ys = sample_at.y;
    SelectPanelFont(*dc, 28);
    SamplePoint(*dc, {200, 200}, {xs, ys}, {gfx::RGB(150, 150, 150), gfx::RGB(0, 255, 0), 1, 1, 5});
    const char* label = c == 0 ? "15°" : "45°";
    // Transparent, so that the light copy does not blot out the dark one drawn 2 units beside it
    // as a shadow.
    dc->SetBkMode(gfx::TRANSPARENT);
    dc->SetTextColor(gfx::RGB(50, 50, 50));
    dc->TextOut(xs - 7, ys - 7, label);
    dc->SetTextColor(gfx::RGB(255, 255, 255));
    dc->TextOut(xs - 5, ys - 5, label);
    // Two columns inside 420..500: 434 to 459 for 15 degrees and 467 to 492 for 45.
    const int x0 = static_cast<int>(c * 33.333332f) + 434, x1 = static_cast<int>((c + 1) * 33.333332f) + 426;
    const int yg = 200 + ToPixel(rows[c][0] * 200 / s);
    FillLogical(*dc, x0, std::min(200, yg), x1, std::max(200, yg), gfx::RGB(0, 255, 0));
    // Text hangs down from its y, so a label above a rising bar needs 30 units for its height of
    // 28; for a falling bar it goes just below the end.
    const int ly = yg > 200 ? yg + 30 : yg - 7;
    dc->SetTextColor(gfx::RGB(50, 50, 50));
    dc->TextOut(x0, ly, label);
    dc->SetTextColor(gfx::RGB(255, 255, 255));
    dc->TextOut(x0 - 2, ly + 2, label);
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
    // Again replaces SamplePoint's white brush, which would fill the frames over the finished
    // plot.
    dc->SelectBrush(gfx::Brush{gfx::BS_NULL});
    dc->Rectangle(0, 0, 400, 400);
    dc->Rectangle(420, 0, 500, 400);
    dc->SetBkMode(gfx::OPAQUE);
    dc->SetBkColor(kPanelBlack);
    Print(*dc, 0, 435, gfx::RGB(255, 0, 0), "SCALE:%4.1f", s);
    dc->SetTextColor(gfx::RGB(255, 255, 0));
    dc->TextOut(300, 435, "DSa-DSi");
    dc->TextOut(425, 435, "DSg");
    dc->TextOut(365, 225, "DSa");
    dc->TextOut(210, 390, "DSi");
    dc->RestoreDC(-1);
  }
}

}  // namespace gui::graphs
