/*
 * Paints the panels that compare a measured standard ("Before") with the simulated colour
 * ("After"), drawing from one shared SimState. A typical painter takes the client rectangle, sets
 * up a logical drawing space, turns L*a*b* values into XYZ and then screen colours, and fills
 * bands, curves or tables for the chosen layer. Flake pictures are delegated to painters that take
 * the window itself, so device contexts are obtained around those calls and not held across them.
 * Most painters only read the state, but the L*a*b* diagram may store its scale and hover progress
 * there, and it also fills the global pick rectangles. The hit test reads those rectangles, so it
 * answers for the diagram as last painted.
 */
#include "gui/appearance/simulation_painters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "appearance/layer_simulation.h"
#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/simulation_pick_state.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/view3d_state.h"
#include "instruments/model_traits.h"
#include "platform/crt/crt.h"
#include "platform/text/text.h"

namespace gui::appearance {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr double kPi = 3.1415926;

// MS Gothic is a fixed-pitch face, which the tables and scale lines rely on: their columns are
// lined up with padded number formats and runs of spaces. A proportional font would break that
// alignment.
gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void SolidPen(gfx::Canvas& dc, gfx::Color c, int width = 1) { dc.SelectPen({gfx::PS_SOLID, width, c}); }

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// Truncated toward zero; values that are not finite or far off land on the panel's floor.
int Px(double v) {
  // NaN and both infinities become 0. Finite values are limited before the cast, because
  // converting a double outside int's range is undefined behaviour: 1e9 becomes 32767 and -3.7
  // becomes -3.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -32767.0, 32767.0));
}

// Uses the illuminant and observer currently in force, so the colours follow those settings.
// DrawColorScales does not go through here and fixes its own pair.
core::ColourTriple LabXyz(double L, double a, double b) {
  core::ColourTriple xyz;
  core::LabToXYZ({L, a, b}, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  return xyz;
}

gfx::Color DisplayColour(double L, double a, double b) {
  int rgb[3];
  core::XYZToDisplayRGB(LabXyz(L, a, b), rgb);
  return gfx::RGB(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
}

// The anisotropic space of the band pictures: window w x h over the client, y upwards.
void LogicalSpace(gfx::Canvas& dc, const gfx::Rect& client, int w, int h, double fx, double fy) {
  // The negative viewport height makes y grow upwards, and the origin is given as fractions of the
  // client. With h = 725 and fy = 1.065 the origin lies 0.065 * 725, about 47 units, below the
  // bottom edge, so y of roughly 47 to 772 is visible. Callers bracket this with SaveDC and
  // RestoreDC, since the mapping stays in the context.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(w, h);
  dc.SetViewportExt(client.Width(), -client.Height());
  dc.SetViewportOrg(static_cast<int>(client.Width() * fx), static_cast<int>(client.Height() * fy));
}

// The label is the negated sum of the two polar angles, cut to a whole number: an incidence of 45
// and a detection of -60 give 15.
int AngleLabel(int geometry) {
  const auto& w = core::SettingsBlock.WorkingGeometry;
  return static_cast<int>(-(w.IncidenceTheta[geometry] + w.DetectionTheta[geometry]));
}

// An index outside the ten stored angles reads as 0 instead of running off the array.
float Aspecular(int j) { return j >= 0 && j < 10 ? core::MeasureConditions.AspecularAngles[j] : 0.0f; }

// The index order differs between the two sources: the standard is stored as layer, angle, plane
// and the simulation as plane, layer, angle. Reading through this pair keeps the order the same
// for callers. Planes 0 to 2 are L*, a* and b*.
double StdPlane(const SimState& s, int layer, int j, int p) { return s.SimStandardLab[layer][j][p]; }
double SimPlane(const SimState& s, int layer, int j, int p) { return s.SimLab[p][layer][j]; }

// Since atan2 yields -180 to 180 degrees, negative results are moved up one turn: a = 0, b = -1
// gives -90 and so 270. A neutral colour with a = b = 0 gives 0.
double Hue360(double a, double b) {
  double h = std::atan2(b, a) * 180.0 / kPi;
  if (h < 0) h += 360.0;
  return h;
}

void Circle(gfx::Canvas& dc, int x, int y, int r) { dc.Ellipse(x - r, y - r, x + r, y + r); }

// Hands one vertical flake picture to the shared painter. The size and origin fractions must equal
// those given to LogicalSpace by the caller, otherwise the strip and the text or chips drawn
// around it no longer line up.
void FlakeStrip(platform::ui::Window picture, const gfx::Rect& client, int w, int h, float fx, float fy, int x0, int x1,
                int y0, int y1, std::span<const core::ColourTriple> xyz) {
  graphs::FlakeImageLayout layout;
  layout.target = client;
  layout.logical_width = w;
  layout.logical_height = h;
  layout.origin_x = fx;
  layout.origin_y = fy;
  layout.x_left = x0;
  layout.x_right = x1;
  layout.y0 = y0;
  layout.y1 = y1;
  layout.band_count = 500;
  graphs::PaintFlakeImage(picture, layout, {}, xyz, 1, 0);
}

// Replaces the settings' flake light angle for one painter call and puts it back.
class ScopedLightAngle {
 public:
  explicit ScopedLightAngle(float angle) : saved_(core::SettingsBlock.GradationAngle) {
    core::SettingsBlock.GradationAngle = angle;
  }
  ~ScopedLightAngle() { core::SettingsBlock.GradationAngle = saved_; }
  ScopedLightAngle(const ScopedLightAngle&) = delete;
  ScopedLightAngle& operator=(const ScopedLightAngle&) = delete;

 private:
  float saved_;
};

}  // namespace

// Returns an index from 1 to 14 into kSimDiagramScaleSteps. Mode 1 picks the step automatically
// and stores it in the state; modes 0 and 2 use the stored index and ignore the data; other modes
// use the automatic step without storing it.
int DiagramScaleIndex(SimState& s, double largest) {
  int automatic = 14;
  // Looks for the step interval that holds the value, open below and closed above, so a value
  // equal to a step takes that step. Anything that fits no interval keeps the preset 14, as does a
  // value above step 13.
  for (int k = 1; k <= 13; ++k)
    if (kSimDiagramScaleSteps[k - 1] < largest && largest <= kSimDiagramScaleSteps[k]) {
      automatic = k;
      break;
    }
  int index = automatic;
  if (s.SimScaleMode == 1) {
    s.SimScaleIndex = automatic;
  } else if (s.SimScaleMode == 0 || s.SimScaleMode == 2) {
    index = s.SimScaleIndex;
  }
  // The index word is shared with the L*a*b* graph, whose table is longer.
  return std::clamp(index, 1, 14);
}

// Returns the lowest-numbered database point with a mark under p in either half of the diagram, or
// -1. The rectangles are in device pixels, and a position exactly on an edge does not count as a
// hit.
int FindDbPointAt(const SimState& s, gfx::Point p, int n) {
  const auto inside = [&](const gfx::Rect& r) {
    // Ordering top and bottom here makes the test independent of which way up the rectangle was
    // stored.
    const int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
    return r.left < p.x && p.x < r.right && top < p.y && p.y < bottom;
  };
  // The count is limited to the size of the pick arrays, the same limit the diagram applies when
  // it fills them.
  const int count = std::clamp(s.SimDbPointCount, 0, core::kSimDbPointsMax);
  for (int k = 0; k < count; ++k)
    for (int g = 0; g < n; ++g)
      if (inside(core::SimDbPickRects.ab[k][g]) || inside(core::SimDbPickRects.lc[k][g])) return k;
  return -1;
}

namespace {

// The All view's mosaic: six panels comparing base, final and the colours over the white and
// the black calibration substrates, Before against After.
void DrawColorMosaic(platform::ui::Window picture, const SimState& s, int n) {
  const gfx::Rect client = picture.GetClientRect();
  using Column = std::array<core::ColourTriple, core::kSimAngles>;
  enum { kStdBase, kSimBase, kStdFinal, kSimFinal, kWhite, kBlack, kStdWhite, kStdBlack, kSimWhite, kSimBlack, kSets };
  // Zero-initialised, so angles from n upwards hold defined values. Layer 1 supplies the base sets
  // and layer 0 the final ones.
  Column sets[kSets] = {};
  for (int i = 0; i < n; ++i) {
    sets[kStdBase][i] = LabXyz(StdPlane(s, 1, i, 0), StdPlane(s, 1, i, 1), StdPlane(s, 1, i, 2));
    sets[kSimBase][i] = LabXyz(SimPlane(s, 1, i, 0), SimPlane(s, 1, i, 1), SimPlane(s, 1, i, 2));
    sets[kStdFinal][i] = LabXyz(StdPlane(s, 0, i, 0), StdPlane(s, 0, i, 1), StdPlane(s, 0, i, 2));
    sets[kSimFinal][i] = LabXyz(SimPlane(s, 0, i, 0), SimPlane(s, 0, i, 1), SimPlane(s, 0, i, 2));
    core::SpectrumToXYZ(std::span<const double>(core::StdSubstrateSpectraW[i].data(), 31), sets[kWhite][i], 99, 99);
    core::SpectrumToXYZ(std::span<const double>(core::StdSubstrateSpectraB[i].data(), 31), sets[kBlack][i], 99, 99);
  }
  // The layers composed over each substrate by the standard and by the current transparences.
  const auto composed = [&](bool simulated, int substrate, Column& out) {
    ::appearance::ComposeBuffer buffer{};
    for (int l = 0; l < core::kSimLayers; ++l)
      for (int i = 0; i < n && i < 20; ++i)
        for (int c = 0; c < 3; ++c) buffer[l][i][c] = simulated ? SimPlane(s, l, i, c) : StdPlane(s, l, i, c);
    ::appearance::ComposeLayers(s, substrate, simulated ? 1 : 0, buffer, std::min(n, 20));
    for (int i = 0; i < n && i < 20; ++i) out[i] = LabXyz(buffer[0][i][0], buffer[0][i][1], buffer[0][i][2]);
  };
  composed(false, 1, sets[kStdWhite]);
  composed(false, 2, sets[kStdBlack]);
  composed(true, 1, sets[kSimWhite]);
  composed(true, 2, sets[kSimBlack]);

  // Each panel names two frame sets and two inner sets by their index in the enumeration. The
  // first two compare base and final colours, the next two show the white and the black substrate
  // before and after, and the last two set white beside black for one state at a time.
  const struct {
    int frame1, frame2, inner1, inner2;
    const char *title1, *title2;
  } panels[6] = {
      {kStdBase, kSimBase, kStdBase, kSimBase, "Before", "After"},
      {kStdBase, kSimBase, kStdFinal, kSimFinal, "Before", "After"},
      {kWhite, kWhite, kStdWhite, kSimWhite, "Before", "After"},
      {kBlack, kBlack, kStdBlack, kSimBlack, "Before", "After"},
      {kWhite, kBlack, kStdWhite, kStdBlack, "Before", "Before"},
      {kWhite, kBlack, kSimWhite, kSimBlack, "After", "After"},
  };
  // The span is cut to n angles, because the column behind it has room for kSimAngles and its tail
  // holds only zeros.
  const auto strip = [&](int set, int x0, int x1, int y0, int y1) {
    FlakeStrip(picture, client, 300, 725, 0.0f, 1.065f, x0, x1, y0, y1,
               std::span<const core::ColourTriple>(sets[set].data(), static_cast<std::size_t>(n)));
  };
  for (int k = 0; k < 6; ++k) {
    // Panels go two to a row with rows stacked upwards: k = 3 gets dx = 75 and dy = 235, so its
    // first frame strip covers x 77 to 112 and y 305 to 505.
    const int dx = 75 * (k % 2), dy = 235 * (k / 2);
    const auto& p = panels[k];
    // Opens and releases its own context, so none is held when the next flake strip is painted
    // through the window.
    const auto titles = [&](int x1, int x2) {
      auto dc = picture.GetDC();
      if (!dc) return;
      dc->SaveDC();
      LogicalSpace(*dc, client, 300, 725, 0.0, 1.065);
      dc->SelectFont(Gothic(12));
      dc->SetBkMode(gfx::OPAQUE);
      dc->SetBkColor(gfx::RGB(0, 0, 0));
      dc->SetTextColor(gfx::RGB(200, 200, 50));
      dc->TextOut(x1 + dx, 288 + dy, p.title1);
      dc->TextOut(x2 + dx, 288 + dy, p.title2);
      dc->RestoreDC(-1);
    };
    // The frame strips must come before the inner ones, which are inset and cover their middle.
    // Inner strips span x 7 to 67 and y 80 to 260 within a frame of 2 to 72 and 70 to 270, leaving
    // a border 5 units wide at the sides and 10 at top and bottom. The same layout repeats 150
    // units to the right for the flat chips.
    strip(p.frame1, 2 + dx, 37 + dx, 70 + dy, 270 + dy);
    titles(2, 37);
    strip(p.frame1, 152 + dx, 187 + dx, 70 + dy, 270 + dy);
    titles(152, 187);
    strip(p.frame2, 37 + dx, 72 + dx, 70 + dy, 270 + dy);
    strip(p.frame2, 187 + dx, 222 + dx, 70 + dy, 270 + dy);
    for (int q = 0; q < 2; ++q) {
      const int set = q == 0 ? p.inner1 : p.inner2;
      strip(set, (q == 0 ? 7 : 37) + dx, (q == 0 ? 37 : 67) + dx, 80 + dy, 260 + dy);
      auto dc = picture.GetDC();
      if (!dc) continue;
      dc->SaveDC();
      LogicalSpace(*dc, client, 300, 725, 0.0, 1.065);
      const int cx = (q == 0 ? 157 : 187) + dx;
      // Flat chips run downwards from the first angle, 30 units each: angle 0 fills 260 to 230,
      // and six angles reach 80, level with the flake strip beside them.
      for (int i = 0; i < n; ++i) {
        int rgb[3];
        core::XYZToDisplayRGB(sets[set][i], rgb);
        dc->FillSolidRect(gfx::Rect{cx, 260 - 30 * i + dy, cx + 30, 260 - 30 * (i + 1) + dy},
                          gfx::RGB(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255)));
      }
      dc->SelectFont(Gothic(10));
      dc->SetBkMode(gfx::TRANSPARENT);
      // Each label is written twice, in black and then in yellow one unit up and to the left. The
      // black copy shows as a shadow and keeps the number readable on light and dark chips alike.
      for (int i = 0; i < n; ++i) {
        const std::string label = Format("%3d", AngleLabel(i));
        dc->SetTextColor(gfx::RGB(0, 0, 0));
        dc->TextOut(cx + 3, 257 - 30 * i + dy, label);
        dc->SetTextColor(gfx::RGB(255, 255, 0));
        dc->TextOut(cx + 2, 258 - 30 * i + dy, label);
      }
      dc->RestoreDC(-1);
    }
  }
}

}  // namespace

// Shows the standard and the simulation side by side, as flake bands on the left and as flat chips
// on the right. The layer argument is ignored when SimDisplayLayer is 3, as the mosaic takes over
// the whole panel.
void DrawColorImage(platform::ui::Window picture, const SimState& s, int layer, int n) {
  const gfx::Rect client = picture.GetClientRect();
  // Keeps n within the fixed arrays declared below, and within those of the mosaic, which relies
  // on this limit.
  n = std::clamp(n, 0, core::kSimAngles);
  // Only pass 1 clears the panel; on other passes the new picture is drawn over the old one.
  if (s.SimPaintPass == 1) {
    auto dc = picture.GetDC();
    if (!dc) return;
    dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  }
  if (s.SimDisplayLayer == 3) return DrawColorMosaic(picture, s, n);
  core::ColourTriple xyz[2][core::kSimAngles];
  gfx::Color colour[2][core::kSimAngles];
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < n; ++i) {
      const double L = p == 0 ? StdPlane(s, layer, i, 0) : SimPlane(s, layer, i, 0);
      const double a = p == 0 ? StdPlane(s, layer, i, 1) : SimPlane(s, layer, i, 1);
      const double b = p == 0 ? StdPlane(s, layer, i, 2) : SimPlane(s, layer, i, 2);
      xyz[p][i] = LabXyz(L, a, b);
      colour[p][i] = DisplayColour(L, a, b);
    }
  // The flake bands are painted through the window first, and the context for chips and text is
  // opened afterwards.
  for (int p = 0; p < 2; ++p)
    FlakeStrip(picture, client, 300, 725, 0.0f, 1.065f, p == 0 ? 10 : 75, p == 0 ? 75 : 140, 100, 700,
               std::span<const core::ColourTriple>(xyz[p], static_cast<std::size_t>(n)));
  auto dc = picture.GetDC();
  if (!dc) return;
  dc->SaveDC();
  LogicalSpace(*dc, client, 300, 725, 0.0, 1.065);
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < n; ++i) {
      const int x0 = p == 0 ? 160 : 225;
      // One chip is 100 units high, with the first angle at the top: i = 0 covers 700 to 600, and
      // six angles fill the same 700 to 100 as the flake bands.
      dc->FillSolidRect(gfx::Rect{x0, 700 - 100 * i, x0 + 65, 600 - 100 * i}, colour[p][i]);
    }
  dc->SelectFont(Gothic(16));
  dc->SetBkMode(gfx::TRANSPARENT);
  for (int i = 0; i < n; ++i) {
    const std::string label = Format("%3d", AngleLabel(i));
    dc->SetTextColor(gfx::RGB(0, 0, 0));
    dc->TextOut(170, 695 - 100 * i, label);
    dc->SetTextColor(gfx::RGB(255, 255, 0));
    dc->TextOut(169, 696 - 100 * i, label);
  }
  dc->SetTextColor(gfx::RGB(200, 200, 50));
  dc->TextOut(20, 730, "Before");
  dc->TextOut(85, 730, "After");
  dc->TextOut(170, 730, "Before");
  dc->TextOut(235, 730, "After");
  dc->RestoreDC(-1);
}

void DrawParticleImage(platform::ui::Window picture, const SimState& s, int layer) {
  const gfx::Rect client = picture.GetClientRect();
  const int W = client.Width(), H = client.Height();
  // An empty client, as with a minimised window, has nothing to copy, so the rendering is skipped.
  if (W <= 0 || H <= 0) return;
  const gfx::Image image = RenderParticleImage(s, layer, W, H);
  if (auto out = picture.GetDC()) out->BitBlt(0, 0, W, H, image, 0, 0, gfx::SRCCOPY);
}

// Builds four tiles of random grey noise: Si and Sa at 15, 45 and 75 go top left, top right and
// bottom left, and graininess goes bottom right. The noise comes from the shared CrtRand sequence,
// so a changed loop order gives a different picture for the same seed. The image is at least 1 by
// 1 even for a zero size.
gfx::Image RenderParticleImage(const SimState& s, int layer, int W, int H) {
  gfx::Image image = gfx::Image::Create(std::max(W, 1), std::max(H, 1));
  // Leaves a 15-pixel margin on each side for the frame and captions. Below 32 pixels of width or
  // height the tiles shrink to nothing and their loops do not run.
  const int w = std::max(0, (W - 30) / 2), h = std::max(0, (H - 30) / 2);
  const auto grey = [](int g) { return gfx::RGB(g, g, g); };
  for (int q = 0; q < 3; ++q) {
    const double sa = s.SimSa[layer][q], si = s.SimSi[layer][q];
    const double weight = 0.7 * sa + 0.3 * si;
    // The exponent sets how rare bright pixels are: a larger weight gives a smaller exponent and
    // so more of them. The zero case avoids a division by zero.
    const double e = weight == 0 ? 10000 : 200 / weight;
    // A zero in either value makes the amplitude 0 and the tile black. A negative product makes
    // pow return NaN, which Px turns into 0, so that tile is black too.
    const double amplitude = std::pow(si * sa, 0.1);
    const int dx = q == 1 ? w : 0, dy = q == 2 ? h : 0;
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        const double r = platform::crt::CrtRand() / 32767.0;
        // Traced with Si = Sa = 10: the weight is 10, the exponent 20 and the amplitude about
        // 1.585, so r = 0.9 gives 255 * 1.585 * 0.1216, or grey 49. The amplitude can exceed 1,
        // hence the limit at 255.
        const int g = std::min(255, Px(255 * amplitude * std::pow(r, e)));
        image.SetPixel(x + 15 + dx, y + 15 + dy, grey(std::max(0, g)));
      }
  }
  // The spread grows with the square of graininess. A value of 10 gives a = 0.25 and greys from 96
  // to 160 around the middle 128; 0 gives an even grey; from 20 upwards the range is cut at black
  // and white.
  const double a = std::pow(s.SimGraininess[layer] / 20.0, 2);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const double r = platform::crt::CrtRand();
      image.SetPixel(x + 15 + w, y + 15 + h, grey(std::clamp(128 + Px((2 * r / 32767 - 1) * a * 128), 0, 255)));
    }
  gfx::Canvas dc(image);
  dc.SelectFont(Gothic(12));
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.TextOut(15, 0, "Si,Sa:15");
  dc.TextOut(w + 15, 0, "Si,Sa:45");
  dc.TextOut(15, 2 * h + 16, "Si,Sa:75");
  dc.TextOut(w + 15, 2 * h + 16, "G");
  SolidPen(dc, gfx::RGB(110, 110, 110));
  const gfx::Point frame[5] = {{14, 14}, {14, 2 * h + 15}, {2 * w + 15, 2 * h + 15}, {2 * w + 15, 14}, {14, 14}};
  dc.Polyline(frame);
  // Completes any queued drawing, so the captions and the frame are in the bitmap before it is
  // handed to the caller.
  dc.Flush();
  return image;
}

// Paints the lit flake picture twice, Before from the standard's texture values and After from the
// simulated ones, then adds the titles in the same 500 by 800 space.
void DrawTotalImage(platform::ui::Window picture, const SimState& s, int layer, int n) {
  const gfx::Rect client = picture.GetClientRect();
  n = std::clamp(n, 0, core::kSimAngles);
  if (s.SimPaintPass == 1)
    if (auto dc = picture.GetDC()) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  for (int p = 0; p < 2; ++p) {
    std::vector<core::ColourTriple> xyz;
    for (int i = 0; i < n; ++i)
      xyz.push_back(p == 0 ? LabXyz(StdPlane(s, layer, i, 0), StdPlane(s, layer, i, 1), StdPlane(s, layer, i, 2))
                           : LabXyz(SimPlane(s, layer, i, 0), SimPlane(s, layer, i, 1), SimPlane(s, layer, i, 2)));
    graphs::FlakeSparkle sparkle;
    const core::TextureValues& standard = s.SimSparkle[layer];
    // Maps position k, standing for 15, 45 and 75, to the standard's slots in its single texture
    // array. The simulated values are already indexed by k.
    const int sa_at[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
    const int si_at[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
    for (int k = 0; k < 3; ++k) {
      sparkle.sparkle_intensity[k] = p == 0 ? standard[si_at[k]] : s.SimSi[layer][k];
      sparkle.sparkle_area[k] = p == 0 ? standard[sa_at[k]] : s.SimSa[layer][k];
    }
    sparkle.graininess = p == 0 ? standard[core::kTextureG] : s.SimGraininess[layer];
    graphs::FlakeImageLayout layout;
    layout.target = client;
    layout.logical_width = 500;
    layout.logical_height = 800;
    layout.origin_x = 0.0f;
    layout.origin_y = 1.0f;
    layout.x_left = p == 0 ? 30 : 250;
    layout.x_right = p == 0 ? 250 : 470;
    layout.y0 = 100;
    layout.y1 = 700;
    layout.band_count = 600;
    // The flake painter reads the settings' light angle: the dialog's own stands in for this call.
    ScopedLightAngle light(s.SimIlluminationAngle);
    graphs::PaintLitFlakeImage(picture, layout, {}, xyz, 1, 0, sparkle);
  }
  if (auto dc = picture.GetDC()) {
    dc->SaveDC();
    LogicalSpace(*dc, client, 500, 800, 0.0, 1.0);
    dc->SelectFont(Gothic(16));
    dc->SetTextColor(gfx::RGB(200, 200, 50));
    dc->SetBkColor(gfx::RGB(0, 0, 0));
    dc->TextOut(30, 730, "Before");
    dc->TextOut(250, 730, "After");
    dc->RestoreDC(-1);
  }
}

// Formats simulation minus standard for one angle, so a positive DL* means the simulation is
// lighter. C* and h are derived from a* and b* for both sides before subtracting. The last column
// is the Euclidean distance: differences of 1, 2 and 2 give 6.2f text of 3.00.
std::string LabTableDifferenceRow(const SimState& s, int layer, int j) {
  double st[5], sm[5];
  for (int p = 0; p < 3; ++p) {
    st[p] = StdPlane(s, layer, j, p);
    sm[p] = SimPlane(s, layer, j, p);
  }
  for (double* v : {st, sm}) {
    v[3] = std::sqrt(v[1] * v[1] + v[2] * v[2]);
    v[4] = Hue360(v[1], v[2]);
  }
  const double de = std::sqrt((sm[0] - st[0]) * (sm[0] - st[0]) + (sm[1] - st[1]) * (sm[1] - st[1]) +
                              (sm[2] - st[2]) * (sm[2] - st[2]));
  return Format("%3.0f: %6.2f  %6.2f  %6.2f  %6.2f  %6.2f  %6.2f", Aspecular(j), sm[0] - st[0], sm[1] - st[1],
                sm[2] - st[2], sm[3] - st[3], sm[4] - st[4], de);
}

// Writes the standard's values in the upper block and the differences in the lower one, in plain
// pixels with y downwards, as no mapping mode is set here.
void DrawLabTable(platform::ui::Window picture, const SimState& s, int layer, int n) {
  auto dc = picture.GetDC();
  if (!dc) return;
  const gfx::Rect client = picture.GetClientRect();
  dc->SaveDC();
  dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SelectFont(Gothic(12));
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  dc->TextOut(5, 5, "     Std L*  Std a*  Sdt b*  Std C*  Std h  ");
  dc->TextOut(5, 100, "      DL*     Da*     Db*     DC*     Dh     DE*");
  dc->SetTextColor(gfx::RGB(50, 200, 200));
  // Row k shows angle k plus the scroll offset, and the rows end at the last angle. At 13 pixels a
  // row, the sixth standard row starts at 83, above the second heading at 100; both blocks use the
  // same k, so they scroll together.
  for (int k = 0; k + s.SimAngleScroll < n; ++k) {
    const int j = k + s.SimAngleScroll;
    const double L = StdPlane(s, layer, j, 0), a = StdPlane(s, layer, j, 1), b = StdPlane(s, layer, j, 2);
    dc->TextOut(5, 18 + 13 * k,
                Format("%3.0f: %6.2f  %6.2f  %6.2f  %6.2f  %6.2f", Aspecular(j), L, a, b, std::sqrt(a * a + b * b),
                       Hue360(a, b)));
    dc->TextOut(5, 113 + 13 * k, LabTableDifferenceRow(s, layer, j));
  }
  dc->RestoreDC(-1);
}

// Shows the colour's travel over five consecutive angles as a smooth vertical gradient, standard
// on the left and simulation on the right. The state must hold five angles starting at the first
// one used.
void DrawColorTravelStrip(platform::ui::Window picture, const SimState& s, int layer, int instrument_model) {
  auto dc = picture.GetDC();
  if (!dc) return;
  const gfx::Rect client = picture.GetClientRect();
  dc->SaveDC();
  if (s.SimPaintPass == 1) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  dc->SetWindowExt(300, 800);
  dc->SetViewportExt(client.Width(), -client.Height());
  dc->SetViewportOrg(client.Width() / 10, client.Height());
  // Models that lead with a -15 geometry have it at index 0; starting at 1 skips it, so c0 is the
  // next angle.
  const int first = instruments::LeadsWithMinus15Geometry(instrument_model) ? 1 : 0;
  // Bottom up: c4 to c3, c3 to c2, c2 to c1, c1 to c0, c0 to c1, c1 to c2.
  static constexpr int kSegments[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
  for (int p = 0; p < 2; ++p) {
    int c[5][3];
    for (int i = 0; i < 5; ++i) {
      const int j = first + i;
      const double L = p == 0 ? StdPlane(s, layer, j, 0) : SimPlane(s, layer, j, 0);
      const double a = p == 0 ? StdPlane(s, layer, j, 1) : SimPlane(s, layer, j, 1);
      const double b = p == 0 ? StdPlane(s, layer, j, 2) : SimPlane(s, layer, j, 2);
      core::XYZToDisplayRGB(LabXyz(L, a, b), c[i]);
    }
    const int x0 = p == 0 ? 0 : 120;
    for (int seg = 0; seg < 6; ++seg) {
      const int* A = c[kSegments[seg][0]];
      const int* B = c[kSegments[seg][1]];
      for (int k = 0; k < 100; ++k) {
        int ch[3];
        // Blends linearly in display RGB, not in L*a*b*. Because k stops at 99, the end colour is
        // not drawn here but as the first line of the next segment, which avoids a doubled line.
        // Halfway between 200 and 100, k = 50 gives 150.
        for (int q = 0; q < 3; ++q) ch[q] = static_cast<int>(A[q] * (100 - k) / 100.0 + B[q] * k / 100.0);
        const int y = 100 + 100 * seg + k;
        dc->FillSolidRect(gfx::Rect{x0, y, x0 + 120, y + 1}, gfx::RGB(ch[0] & 0xFF, ch[1] & 0xFF, ch[2] & 0xFF));
      }
    }
  }
  dc->RestoreDC(-1);
}

// Plots the colour values of six angles, with the angle running down the box and the value running
// across it. The frame, labels and legend are drawn even when there is no data for the curves.
void DrawAnglePlot(platform::ui::Window picture, const SimState& s, int layer, int n) {
  auto dc = picture.GetDC();
  if (!dc) return;
  const gfx::Rect client = picture.GetClientRect();
  dc->SaveDC();
  dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  dc->SetWindowExt(510, 750);
  dc->SetViewportExt(client.Width(), -client.Height());
  dc->SetViewportOrg(client.Width() * 30 / 510, client.Height() * 700 / 750);
  SolidPen(*dc, gfx::RGB(110, 110, 110));
  const gfx::Point box[5] = {{0, 0}, {400, 0}, {400, 625}, {0, 625}, {0, 0}};
  dc->Polyline(box);
  Line(*dc, 200, 0, 200, 625);
  for (int y : {475, 425, 325, 175}) Line(*dc, 0, y, 400, y);
  const int first = s.SimAngleScroll;
  dc->SelectFont(Gothic(18));
  dc->SetTextColor(gfx::RGB(200, 200, 50));
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  // Fixed heights that match the grid lines above and the curve points for angles -15, 15, 25, 45,
  // 75 and 110: their span of 125 over 625 units is 5 units a degree, so 15 lies 150 below the
  // top, at 475.
  static constexpr int kLabelY[6] = {625, 475, 425, 325, 175, 0};
  for (int k = 0; k < 6 && first + k < n; ++k) dc->TextOut(420, kLabelY[k] + 8, Format("%3.0f", Aspecular(first + k)));

  // The scale comes from L* and chroma over all n angles of both sides, not just the six in view,
  // so scrolling does not change it.
  double M = 0;
  for (int j = 0; j < n; ++j)
    for (bool standard : {true, false}) {
      const double L = standard ? StdPlane(s, layer, j, 0) : SimPlane(s, layer, j, 0);
      const double a = standard ? StdPlane(s, layer, j, 1) : SimPlane(s, layer, j, 1);
      const double b = standard ? StdPlane(s, layer, j, 2) : SimPlane(s, layer, j, 2);
      M = std::max({M, L, std::sqrt(a * a + b * b)});
    }
  // Dividing by 0.8 leaves headroom: the largest value lands at 80 percent of the box width. With
  // M = 80 the full scale is 100, and an L* of 80 is drawn at x = 320 of 400.
  const double R = M / 0.8;
  // Stays 0 when fewer than six angles remain from the scroll position, and the test below then
  // prevents a division by zero.
  const int span = first + 5 < n ? static_cast<int>(Aspecular(first + 5) - Aspecular(first)) : 0;
  // Six points with a span and a scale: fewer geometries, or a sample of no lightness, show the frame only.
  if (span != 0 && M > 0) {
    int y[6];
    for (int k = 0; k < 6; ++k) y[k] = 625 - static_cast<int>((Aspecular(first + k) - Aspecular(first)) * 625 / span);
    struct Curve {
      int kind;  // 0 L*, 1 a*, 2 b*, 3 C*, 4 h, 5 dE
      bool standard;
      gfx::Color pen;
    };
    // The standard has the darker pen of each pair and the simulation the brighter one. Later
    // entries are drawn over earlier ones. DE* has a single curve because it already compares the
    // two sides.
    static const Curve kCurves[11] = {
        {0, true, gfx::RGB(200, 220, 220)}, {0, false, gfx::RGB(255, 255, 255)}, {1, true, gfx::RGB(120, 0, 0)},
        {1, false, gfx::RGB(255, 0, 0)},    {2, true, gfx::RGB(120, 120, 0)},    {2, false, gfx::RGB(255, 255, 0)},
        {3, true, gfx::RGB(20, 120, 120)},  {3, false, gfx::RGB(50, 250, 250)},  {4, true, gfx::RGB(120, 20, 120)},
        {4, false, gfx::RGB(250, 50, 250)}, {5, false, gfx::RGB(0, 255, 0)},
    };
    const auto x_of = [&](const Curve& c, int j) {
      double st[3], sm[3];
      for (int p = 0; p < 3; ++p) {
        st[p] = StdPlane(s, layer, j, p);
        sm[p] = SimPlane(s, layer, j, p);
      }
      const double* v = c.standard ? st : sm;
      switch (c.kind) {
        case 0:
          return Px((v[0] * 0.8) / M * 400);
        case 1:
        case 2:
          // a* and b* are signed, so zero is placed at x = 200, on the vertical line in the middle
          // of the box.
          return Px((v[c.kind] * 0.8) / M * 200 + 200);
        case 3:
          return Px((std::sqrt(v[1] * v[1] + v[2] * v[2]) * 0.8) / M * 400);
        case 4:
          // Hues in 0..360 across the box, as its scale line reads.
          return Px(Hue360(v[1], v[2]) / 360.0 * 400);
        default: {
          const double de = std::sqrt((sm[0] - st[0]) * (sm[0] - st[0]) + (sm[1] - st[1]) * (sm[1] - st[1]) +
                                      (sm[2] - st[2]) * (sm[2] - st[2]));
          return Px((de * 0.8) / M * 400);
        }
      }
    };
    for (const Curve& c : kCurves) {
      SolidPen(*dc, c.pen);
      for (int k = 0; k < 5; ++k) Line(*dc, x_of(c, first + k), y[k], x_of(c, first + k + 1), y[k + 1]);
    }
  }
  dc->SelectFont(Gothic(14));
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  const char* names[6] = {"L*", "a*", "b*", "C*", "h ", "DE*"};
  const gfx::Color samples[6] = {gfx::RGB(255, 255, 255), gfx::RGB(255, 0, 0),    gfx::RGB(255, 255, 0),
                                 gfx::RGB(50, 250, 250),  gfx::RGB(250, 50, 250), gfx::RGB(0, 255, 0)};
  for (int i = 0; i < 6; ++i) {
    const int x = i < 3 ? 105 : 235, y = 690 - 15 * (i % 3);
    dc->TextOut(x, y, names[i]);
    SolidPen(*dc, samples[i]);
    Line(*dc, i < 3 ? 30 : 160, 685 - 15 * (i % 3), i < 3 ? 95 : 225, 685 - 15 * (i % 3));
  }
  dc->SetTextColor(gfx::RGB(150, 250, 150));
  dc->TextOut(-15, -5, Format("   0.0        %5.1f        %5.1f", R * 0.5, R));
  dc->SetTextColor(gfx::RGB(250, 150, 150));
  dc->TextOut(-15, -20, Format("%6.1f          0.0        %5.1f", -R * 0.5, R * 0.5));
  dc->SetTextColor(gfx::RGB(250, 150, 250));
  dc->TextOut(-15, -35, "   0.0        180.0        360.0");
  dc->RestoreDC(-1);
}

// Draws a*b* on the left and L* against C* on the right over a prepared background, and paints
// nothing without that background. The state is not const because the automatic scale and the
// hover state are written back.
void DrawLabDiagram(platform::ui::Window picture, SimState& s, int layer, int n, const gfx::Image* background) {
  if (!background) return;
  auto dc = picture.GetDC();
  if (!dc) return;
  const gfx::Rect client = picture.GetClientRect();
  const int W = client.Width(), H = client.Height();
  dc->SaveDC();
  // Copied before the logical space is set, while coordinates are still pixels; afterwards the
  // image would be scaled and flipped.
  dc->BitBlt(0, 0, background->Width(), background->Height(), *background, 0, 0, gfx::SRCCOPY);
  // Only the simulated colours set the scale. Database points do not take part, so their marks may
  // fall outside the plots.
  double M = 0;
  for (int j = 0; j < n; ++j) {
    const double a = s.SimLab[1][layer][j], b = s.SimLab[2][layer][j];
    M = std::max({M, static_cast<double>(s.SimLab[0][layer][j]), std::sqrt(a * a + b * b)});
  }
  const double S = kSimDiagramScaleSteps[DiagramScaleIndex(s, M)];
  // S is the value at the edge of the plots. With S = 50, k is 10: a* = -20 lands at x = 300,
  // while L* = 40 with C* = 30 lands at (1775, 800). The right plot uses twice the factor, as its
  // axes start at 0 and not at -S.
  const double k = 500.0 / S;
  const auto ab = [&](double a, double b) { return gfx::Point{Px(a * k + 500), Px(b * k + 500)}; };
  const auto lc = [&](double L, double C) { return gfx::Point{1175 + Px(C * 2 * k), Px(L * 2 * k)}; };

  LogicalSpace(*dc, client, 2360, 1100, 0.035, 0.95);
  dc->SelectFont(Gothic(32));
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  for (int i = 0; i <= 10; ++i) {
    const std::string v = Format("%4d", static_cast<int>((20 * i - 100) / 100.0 * S));
    const std::string w = Format("%4d", static_cast<int>(10 * i / 100.0 * S));
    dc->TextOut(-70, 100 * i + 10, v);
    dc->TextOut(100 * i - 30, -10, v);
    dc->TextOut(1100, 100 * i + 10, w);
    dc->TextOut(100 * i + 1130, -10, w);
  }
  dc->TextOut(500, 1040, "b*");
  dc->TextOut(1050, 510, "a*");
  dc->TextOut(1120, 1040, "L*");
  dc->TextOut(2220, -10, "C*");

  // The colour solid's boundary at each angle's lightness, clipped to the a*b* square.
  const int clip_left = static_cast<int>(0.045 * W);
  const int clip_bottom = static_cast<int>(0.95 * H);
  dc->SelectClipRect(gfx::Rect{clip_left, clip_bottom - H * 1000 / 1100, clip_left + W * 1000 / 2360, clip_bottom});
  for (int j = 0; j < n; ++j) {
    // SimAngleSelection is 0 when no single angle is picked and otherwise the angle's index plus
    // one, hence the -1 in the comparisons here and below.
    if (s.SimAngleSelection == 0) {
      SolidPen(*dc, gfx::RGB(200, 200, 200));
    } else if (j == s.SimAngleSelection - 1) {
      SolidPen(*dc, gfx::RGB(255, 255, 255));
    } else {
      SolidPen(*dc, gfx::RGB(230, 150, 120), 2);
    }
    std::vector<gfx::Point> curve;
    curve.reserve(361);
    // Runs from 0 to 360 inclusive, so the last point repeats the first direction and closes the
    // outline.
    for (int h = 0; h <= 360; ++h) {
      double limit[2] = {0, 0};
      core::GamutChromaLimit({s.SimLab[0][layer][j], 200.0, static_cast<double>(h)}, limit, 1);
      const double r = h * kPi / 180.0;
      curve.push_back(ab(std::cos(r) * limit[0], std::sin(r) * limit[0]));
    }
    dc->Polyline(curve);
  }
  // Lifts the clipping to the a*b* square; without this the grid and marks of the L*C* plot would
  // be cut away.
  dc->SelectClipRect(client);

  SolidPen(*dc, gfx::RGB(70, 80, 100), 2);
  for (int i = 1; i <= 9; ++i) {
    Line(*dc, 1175 + 100 * i, 0, 1175 + 100 * i, 1000);
    Line(*dc, 1175, 100 * i + 10, 2175, 100 * i + 10);
  }
  SolidPen(*dc, gfx::RGB(255, 255, 255));
  const gfx::Point frame[5] = {{1175, 0}, {2175, 0}, {2175, 1000}, {1175, 1000}, {1175, 0}};
  dc->Polyline(frame);

  // Converts logical points to window pixels with the same size and origin as LogicalSpace above.
  // The two must change together, or the pick rectangles drift away from the circles on screen.
  const auto device = [&](gfx::Point p) {
    double x = p.x, y = p.y;
    graphs::MapToPlotRect(client, 2360, 1100, 1, -1, 0.035f, 0.95f, 1, x, y);
    return gfx::Point{Px(x), Px(y)};
  };
  // Draws one database point as circles joined from angle to angle in both plots. With store set
  // it also saves the rectangles for FindDbPointAt; as y flips on the way to pixels, the logical
  // upper corner a1 supplies the top.
  const auto record = [&](int r, bool store) {
    const core::SimDbPoint& p = s.SimDbPoints[r];
    for (int j = 0; j < n; ++j) {
      const gfx::Point q = ab(p.Lab[j][1], p.Lab[j][2]);
      const gfx::Point m = lc(p.Lab[j][0], p.Lab[j][3]);
      Circle(*dc, q.x, q.y, 8);
      Circle(*dc, m.x, m.y, 8);
      if (store) {
        const gfx::Point a0 = device({q.x - 8, q.y - 8}), a1 = device({q.x + 8, q.y + 8});
        const gfx::Point l0 = device({m.x - 8, m.y - 8}), l1 = device({m.x + 8, m.y + 8});
        core::SimDbPickRects.ab[r][j] = gfx::Rect{a0.x, a1.y, a1.x, a0.y};
        core::SimDbPickRects.lc[r][j] = gfx::Rect{l0.x, l1.y, l1.x, l0.y};
      }
      if (j > 0) {
        Line(*dc, ab(p.Lab[j - 1][1], p.Lab[j - 1][2]).x, ab(p.Lab[j - 1][1], p.Lab[j - 1][2]).y, q.x, q.y);
        Line(*dc, lc(p.Lab[j - 1][0], p.Lab[j - 1][3]).x, lc(p.Lab[j - 1][0], p.Lab[j - 1][3]).y, m.x, m.y);
      }
    }
  };
  const int count = std::clamp(s.SimDbPointCount, 0, core::kSimDbPointsMax);
  SolidPen(*dc, gfx::RGB(200, 200, 200));
  for (int r = 0; r < count; ++r) record(r, true);
  // The selected point is drawn again over the others in a thick red pen. Its rectangles were
  // stored in the first round and have not moved, so they are not written again.
  if (s.SimDbSelected >= 0 && s.SimDbSelected < count) {
    SolidPen(*dc, gfx::RGB(255, 50, 0), 3);
    record(s.SimDbSelected, false);
  }

  // The simulation goes on top of the database points. The previous position is kept for each plot
  // to join neighbouring angles, and the line is skipped for the first angle, which has none.
  gfx::Point previous_ab{}, previous_lc{};
  for (int j = 0; j < n; ++j) {
    int radius = 8;
    if (s.SimAngleSelection == 0) {
      SolidPen(*dc, gfx::RGB(0, 255, 255), 2);
    } else if (j == s.SimAngleSelection - 1) {
      SolidPen(*dc, gfx::RGB(255, 0, 255));
      radius = 15;
    } else {
      SolidPen(*dc, gfx::RGB(220, 220, 0));
      radius = 6;
    }
    const gfx::Point q = ab(s.SimLab[1][layer][j], s.SimLab[2][layer][j]);
    const gfx::Point m = lc(s.SimLab[0][layer][j], s.SimLab[3][layer][j]);
    if (j > 0) {
      Line(*dc, previous_ab.x, previous_ab.y, q.x, q.y);
      Line(*dc, previous_lc.x, previous_lc.y, m.x, m.y);
    }
    Circle(*dc, q.x, q.y, radius);
    Circle(*dc, m.x, m.y, radius);
    previous_ab = q;
    previous_lc = m;
  }

  // State 1 asks for the information box of the selected point. It is drawn once and the state
  // moves to 2, so later calls leave it out until the state is 1 again.
  if (s.SimDbHoverState == 1 && s.SimDbSelected >= 0 && s.SimDbSelected < count) {
    const core::SimDbPoint& p = s.SimDbPoints[s.SimDbSelected];
    dc->SelectBrush(gfx::Brush::Solid(gfx::RGB(50, 50, 50)));
    SolidPen(*dc, gfx::RGB(200, 200, 200));
    dc->Rectangle(1900, 870, 2270, 1030);
    dc->SetTextColor(gfx::RGB(220, 220, 220));
    dc->SetBkColor(gfx::RGB(50, 50, 50));
    const int ys[5] = {1025, 995, 965, 935, 910};
    for (int t = 0; t < 5; ++t) dc->TextOut(1910, ys[t], platform::text::FromField(p.Texts[t]));
    // The context is restored and released before the flake strip is painted through the window.
    // The early return is needed because dc is empty from here on and the RestoreDC at the end
    // would use it.
    dc->RestoreDC(-1);
    dc.reset();
    std::vector<core::ColourTriple> xyz;
    for (int j = 0; j < n; ++j) xyz.push_back(LabXyz(p.Lab[j][0], p.Lab[j][1], p.Lab[j][2]));
    FlakeStrip(picture, client, 2360, 1100, 0.035f, 0.95f, 2200, 2260, 880, 1020, xyz);
    s.SimDbHoverState = 2;
    return;
  }
  dc->RestoreDC(-1);
}

// Places Si against Sa on a square map and Sg with G on a bar beside it. Database points come
// first, then the selected one, then the standard and the current simulation, so the later marks
// stay visible.
void DrawSparkleMap(platform::ui::Window picture, const SimState& s, int layer) {
  auto dc = picture.GetDC();
  if (!dc) return;
  const gfx::Rect client = picture.GetClientRect();
  dc->SaveDC();
  dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  dc->SetWindowExt(1500, 1200);
  dc->SetViewportExt(client.Width(), -client.Height());
  dc->SetViewportOrg(client.Width() / 19, client.Height() * 11 / 12);
  dc->SelectFont(Gothic(48));
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      // The background brightens with the product of Si and Sa in 32 steps of 8. At i = j = 50 the
      // value is about 43.5, which gives step 13 and a green of 104; the last cell reaches 248.
      const double v = 100 * std::pow((i / 100.0) * (j / 100.0), 0.6);
      const int g = std::clamp(8 * static_cast<int>(32 * v / 100), 0, 255);
      dc->FillSolidRect(gfx::Rect{10 * i, 10 * j, 10 * i + 10, 10 * j + 10}, gfx::RGB(0, g, 0));
    }
  for (int j = 0; j < 100; ++j)
    dc->FillSolidRect(gfx::Rect{1100, 10 * j, 1350, 10 * j + 10}, gfx::RGB(0, 0, 8 * static_cast<int>(32 * j / 100)));
  SolidPen(*dc, gfx::RGB(110, 110, 110));
  for (int i = 1; i <= 9; ++i) {
    Line(*dc, 100 * i, 0, 100 * i, 1000);
    Line(*dc, 0, 100 * i, 1000, 100 * i);
    Line(*dc, 1100, 100 * i, 1350, 100 * i);
  }
  SolidPen(*dc, gfx::RGB(170, 170, 170));
  const gfx::Point map_frame[5] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  const gfx::Point bar_frame[5] = {{1100, 0}, {1350, 0}, {1350, 1000}, {1100, 1000}, {1100, 0}};
  dc->Polyline(map_frame);
  dc->Polyline(bar_frame);
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  for (int i = 0; i <= 5; ++i) {
    const std::string t = Format("%3.0f", i / 5.0 * 50);
    dc->TextOut(200 * i - 40, -15, t);
    dc->TextOut(-70, 200 * i + 15, t);
    dc->TextOut(1030, 200 * i + 15, Format("%3.0f", i / 5.0 * 20));
  }
  dc->TextOut(-65, 510, "Si");
  dc->TextOut(490, -35, "Sa");
  dc->TextOut(1120, 1050, "  Sg   G");

  const int sa_at[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  const int si_at[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  const int sg_at[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  // The map covers 0 to 50 over 1000 units, 20 units for each step of 1, so an Sa of 12.5 is at x
  // = 250. The bar covers 0 to 20, so the same step takes 50 units there. Both factors must agree
  // with the scale texts above.
  const auto map_point = [](double sa, double si) { return gfx::Point{Px(sa * 1000 / 50), Px(si * 1000 / 50)}; };
  const auto bar_point = [](int k, double v) { return gfx::Point{1150 + 50 * k, Px(v * 1000 / 20)}; };
  const auto effects_marks = [&](const core::TextureValues& v, int radius, bool lines) {
    gfx::Point m[3], b[3];
    for (int k = 0; k < 3; ++k) {
      m[k] = map_point(v[sa_at[k]], v[si_at[k]]);
      b[k] = bar_point(k, v[sg_at[k]]);
    }
    if (lines) {
      dc->Polyline(m);
      dc->Polyline(b);
    }
    for (int k = 0; k < 3; ++k) {
      Circle(*dc, m[k].x, m[k].y, radius);
      Circle(*dc, b[k].x, b[k].y, radius);
    }
  };
  const int count = std::clamp(s.SimDbPointCount, 0, core::kSimDbPointsMax);
  SolidPen(*dc, gfx::RGB(110, 110, 110));
  for (int r = 0; r < count; ++r) effects_marks(s.SimDbPoints[r].Effects, 10, true);
  if (s.SimDbSelected >= 0 && s.SimDbSelected < count) {
    SolidPen(*dc, gfx::RGB(255, 55, 30), 10);
    effects_marks(s.SimDbPoints[s.SimDbSelected].Effects, 10, true);
  }
  // Packs the simulated values into the same layout as the standard's, so the loops below can
  // treat both alike.
  core::TextureValues current{};
  for (int k = 0; k < 3; ++k) {
    current[sa_at[k]] = s.SimSa[layer][k];
    current[si_at[k]] = s.SimSi[layer][k];
    current[sg_at[k]] = s.SimSg[layer][k];
  }
  current[core::kTextureG] = s.SimGraininess[layer];
  const core::TextureValues& standard = s.SimSparkle[layer];
  SolidPen(*dc, gfx::RGB(255, 255, 255));
  // The cast gives both list entries the same const pointer type; without it the type of the
  // braced list could not be deduced.
  for (const core::TextureValues* v : {&standard, static_cast<const core::TextureValues*>(&current)}) {
    gfx::Point m[3], b[3];
    for (int k = 0; k < 3; ++k) {
      m[k] = map_point((*v)[sa_at[k]], (*v)[si_at[k]]);
      b[k] = bar_point(k, (*v)[sg_at[k]]);
    }
    dc->Polyline(m);
    dc->Polyline(b);
  }
  // G has one value per side and so gets one vertical line from standard to current. A zero on
  // either side leaves the line out.
  if (standard[core::kTextureG] != 0 && current[core::kTextureG] != 0)
    Line(*dc, 1300, Px(standard[core::kTextureG] * 1000 / 20), 1300, Px(current[core::kTextureG] * 1000 / 20));
  const gfx::Color standard_pens[3] = {gfx::RGB(255, 55, 30), gfx::RGB(150, 30, 10), gfx::RGB(90, 10, 0)};
  const gfx::Color current_pens[3] = {gfx::RGB(255, 55, 255), gfx::RGB(150, 30, 150), gfx::RGB(90, 10, 90)};
  // The standard gets small red marks and the simulation larger magenta ones, so coinciding points
  // show as two rings. Pens darken from 15 to 75 to tell the angles apart.
  for (int pass = 0; pass < 2; ++pass) {
    const core::TextureValues& v = pass == 0 ? standard : current;
    const int radius = pass == 0 ? 15 : 25;
    for (int k = 0; k < 3; ++k) {
      SolidPen(*dc, (pass == 0 ? standard_pens : current_pens)[k], 10);
      const gfx::Point m = map_point(v[sa_at[k]], v[si_at[k]]), b = bar_point(k, v[sg_at[k]]);
      Circle(*dc, m.x, m.y, radius);
      Circle(*dc, b.x, b.y, radius);
    }
    Circle(*dc, 1300, Px(v[core::kTextureG] * 1000 / 20), radius);
  }
  dc->RestoreDC(-1);
}

// Paints a row of saved simulations, each as a standard strip beside its simulated strip, with its
// number below and a cursor bar above. The records sit in a ring buffer, read from oldest to
// newest.
void DrawHistoryStrip(platform::ui::Window picture, SimState& s, int layer, int n) {
  const gfx::Rect client = picture.GetClientRect();
  // A clearing request is honoured once and then reset; later calls paint over the existing row.
  if (s.SimHistoryPaint == 1) {
    if (auto dc = picture.GetDC()) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
    s.SimHistoryPaint = 0;
  }
  const int count = s.SimHistoryCount;
  // Counts the records already overwritten, so numbering continues once the ring is full. With
  // three more saves than slots and no scrolling, base is 3 and the first strip reads No:4.
  const int base = s.SimHistoryFirstShown + (count > core::kSimHistorySlots ? count - core::kSimHistorySlots : 0);
  int drawn = 0;
  for (int i = 0; i < core::kSimHistoryShown; ++i) {
    int slot;
    // Until the ring is full, slots are in order from 0 and unused ones are skipped. Once it is
    // full, the write position marks the oldest record, and an index past the end wraps round to
    // the start.
    if (count < core::kSimHistorySlots) {
      slot = s.SimHistoryFirstShown + i;
      if (slot >= count) continue;
    } else {
      slot = s.SimHistoryWrite + s.SimHistoryFirstShown + i;
      if (slot >= core::kSimHistorySlots) slot -= core::kSimHistorySlots;
    }
    if (slot < 0 || slot >= core::kSimHistorySlots) continue;
    const core::SimHistoryRecord& r = s.SimHistory[layer][slot];
    // Each record takes 100 of the 3000 units, a thirtieth of the width. Placing by the number
    // drawn, not by i, leaves no gap for skipped slots.
    const float fx = static_cast<float>(drawn) / 30.0f;
    std::vector<core::ColourTriple> standard, simulated;
    for (int j = 0; j < n; ++j) {
      standard.push_back(LabXyz(r.StandardLab[0][j], r.StandardLab[1][j], r.StandardLab[2][j]));
      simulated.push_back(LabXyz(r.Lab[0][j], r.Lab[1][j], r.Lab[2][j]));
    }
    FlakeStrip(picture, client, 3000, 400, fx, 0.75f, 10, 50, 0, 250, standard);
    FlakeStrip(picture, client, 3000, 400, fx, 0.75f, 50, 90, 0, 250, simulated);
    if (auto dc = picture.GetDC()) {
      dc->SaveDC();
      // The number and the cursor bar are placed with y downwards: the bar above the strips.
      dc->SetMapMode(gfx::MM_ANISOTROPIC);
      dc->SetWindowExt(3000, 400);
      dc->SetViewportExt(client.Width(), client.Height());
      dc->SetViewportOrg(static_cast<int>(client.Width() * fx), static_cast<int>(client.Height() * 0.75));
      dc->SelectFont(Gothic(40));
      dc->SetTextColor(gfx::RGB(220, 220, 20));
      dc->SetBkMode(gfx::OPAQUE);
      dc->SetBkColor(gfx::RGB(0, 0, 0));
      dc->TextOut(10, 50, Format("No:%d  ", base + i + 1));
      // The bar is painted black when the record is not at the cursor. That erases the green bar
      // of an earlier call, since the panel is not cleared each time.
      dc->FillSolidRect(gfx::Rect{10, -285, 90, -270},
                        base + i == s.SimHistoryCursor ? gfx::RGB(50, 180, 50) : gfx::RGB(0, 0, 0));
      dc->RestoreDC(-1);
    }
    ++drawn;
  }
}

// Fills five strips for L*, a*, b*, C* and h. Each varies its own value from cell to cell while
// the others stay at the held colour, showing what a change along that axis would do.
void DrawColorScales(platform::ui::Window (&strips)[5], const SimState& s, int layer, int n) {
  // The held values: the means over the angles (the hue as a plain number) or the selected angle's.
  double lab[3] = {}, lch[3] = {};
  const int g = s.SimAngleSelection - 1;
  // A selection beyond the available angles falls through to the means, and with no angles at all
  // the held values stay 0.
  if (s.SimAngleSelection > 0 && g < n) {
    for (int p = 0; p < 3; ++p) lab[p] = s.SimLab[p][layer][g];
    lch[0] = s.SimLab[0][layer][g], lch[1] = s.SimLab[3][layer][g], lch[2] = s.SimLab[4][layer][g];
  } else if (n > 0) {
    for (int a = 0; a < n; ++a) {
      for (int p = 0; p < 3; ++p) lab[p] += s.SimLab[p][layer][a] / n;
      lch[0] += s.SimLab[0][layer][a] / n, lch[1] += s.SimLab[3][layer][a] / n, lch[2] += s.SimLab[4][layer][a] / n;
    }
  }
  // Cell j's colour and the cell of the strip's marker, which stands at the scale's zero.
  struct Strip {
    int cells;
    int marker;
  };
  static constexpr Strip kStrips[5] = {{250, 0}, {250, 125}, {250, 125}, {250, 0}, {360, 0}};
  for (int k = 0; k < 5; ++k) {
    auto dc = strips[k].GetDC();
    if (!dc) continue;
    const gfx::Rect client = strips[k].GetClientRect();
    dc->SaveDC();
    dc->SetMapMode(gfx::MM_ANISOTROPIC);
    // Cells are 4 units wide, so 250 cells fill 1000 units and the hue strip's 360 cells, one per
    // degree, fill 1440.
    dc->SetWindowExt(k == 4 ? 1440 : 1000, 100);
    dc->SetViewportExt(client.Width(), client.Height());
    dc->SetViewportOrg(0, 0);
    for (int j = 0; j < kStrips[k].cells; ++j) {
      core::ColourTriple cell;
      if (k < 3) {
        cell = {lab[0], lab[1], lab[2]};
        // L* runs from 0 to 99.6, and a* and b* from -62.5 to 62. Cell 125 is exactly 0, which is
        // why the marker of those two strips is there.
        cell[static_cast<std::size_t>(k)] = k == 0 ? j / 2.5 : (j - 125) / 2.0;
      } else {
        core::ColourTriple polar = {lch[0], lch[1], lch[2]};
        // Index 1 of the polar triple is chroma, from 0 to 49.8, and index 2 is hue in whole
        // degrees.
        polar[k == 3 ? 1 : 2] = k == 3 ? j / 5.0 : j;
        core::LChToLab(polar, cell);
      }
      core::ColourTriple xyz;
      // The illuminant and observer are fixed at D65 and 10 degrees here, so these strips do not
      // follow the current settings as the other panels do.
      core::LabToXYZ(cell, xyz, core::kIlluminantD65, core::kObserver10);
      float rgb[3];
      core::XYZToWorkingRGB(xyz, rgb);
      int c[3];
      for (int q = 0; q < 3; ++q) c[q] = std::clamp(static_cast<int>(rgb[q] * 255), 0, 255);
      const gfx::Rect r{4 * j, 0, 4 * j + 4, 100};
      dc->FillSolidRect(r, gfx::RGB(c[0], c[1], c[2]));
      // The marker cell is filled again with the inverse of its own colour, so it stands out from
      // its neighbours in most hues.
      if (j == kStrips[k].marker) dc->FillSolidRect(r, gfx::RGB(255 - c[0], 255 - c[1], 255 - c[2]));
    }
    dc->RestoreDC(-1);
  }
}

}  // namespace gui::appearance
