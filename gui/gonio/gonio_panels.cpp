/*
 * Draws ten of the graph kinds of an appearance measurement area, from hue panels and histograms
 * to a calibration map and the LED mix's figures. PaintPanelKind picks one painter by kind, and
 * that painter reads its measured values straight from the global data objects. The sample images
 * are laid out in pixels and the vector graph goes through the area's 3D view; the others draw in
 * logical units, y upwards, that a PlotMap turns into pixels. Drawing order counts throughout:
 * backgrounds first, then grid and labels, then data over them. An automatic scale is written back
 * to AreaScaleSettings while painting, and the costly fixed backgrounds are kept in function
 * statics between paints.
 */
#include "gui/gonio/gonio_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/munsell_notation.h"
#include "core/colour/munsell_tables.h"
#include "core/colour/screen_colours.h"
#include "core/data/global_objects.h"
#include "core/data/settings_block.h"
#include "core/data/state/led_mixer_state.h"
#include "core/data/state/measure_var_state.h"
#include "core/data/state/side_images.h"
#include "core/data/texture_values.h"
#include "engine/recipe/histogram_profiles.h"
#include "gui/gonio/area_views.h"
#include "gui/gonio/graph_areas.h"
#include "gui/gonio/led_mixer.h"
#include "gui/gonio/measure_var_pages.h"
#include "gui/gonio/painter_support.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::gonio {

namespace gfx = platform::gfx;
using namespace painter;
using platform::text::Format;

namespace {

gfx::Pen PenOf(gfx::Color c, int width = 1) { return gfx::Pen{gfx::PS_SOLID, width, c}; }

// A font of `height` logical units of `m`'s vertical scale.
void PanelFont(gfx::Canvas& dc, const PlotMap& m, double height, gfx::Color text) {
  // On a small area the scaled height would give labels no one can read.
  LabelFont(dc, std::max(6, static_cast<int>(height * m.sy)));
  dc.SetTextColor(text);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
}

// The offsets that callers add to x and y, such as -55 or +5, are logical units too, so a label
// keeps its place beside its tick when the area changes size.
void TextAt(gfx::Canvas& dc, const PlotMap& m, double x, double y, const std::string& text) {
  const gfx::Point p = m.P(x, y);
  dc.TextOut(p.x, p.y, text);
}

void LineAt(gfx::Canvas& dc, const PlotMap& m, double x0, double y0, double x1, double y1) {
  Line(dc, m.P(x0, y0), m.P(x1, y1));
}

// The first corner is repeated as the fifth point because a polyline does not close itself.
void BoxAt(gfx::Canvas& dc, const PlotMap& m, double x0, double y0, double x1, double y1) {
  const gfx::Point p[5] = {m.P(x0, y0), m.P(x0, y1), m.P(x1, y1), m.P(x1, y0), m.P(x0, y0)};
  dc.Polyline(p);
}

// A dot of half-size `d` logical units (at least a pixel) on each axis: on an area that is
// not kept square the two scales differ, and the dot stretches with the plot.
void DotAt(gfx::Canvas& dc, const PlotMap& m, gfx::Point p, double d) {
  // With d = 6 and scales of 0.5 and 0.2 the half-sizes are 3 and 1 pixels, the 1.2 being
  // truncated. Without the lower bound of 1 a dot on a small area would shrink to an empty
  // ellipse.
  const int dx = std::max(1, static_cast<int>(d * m.sx)), dy = std::max(1, static_cast<int>(d * m.sy));
  dc.Ellipse(p.x - dx, p.y - dy, p.x + dx, p.y + dy);
}

// A largest value of 0, from no rows or from rows of zeros, gives a span of 100, so the divisions
// by the span stay finite.
double AutoStep(double largest) { return largest == 0 ? 100.0 : PickScaleStep(largest); }

// The L* of row 0 stands for the whole side: a side whose first row has an L* of exactly 0 counts
// as empty and its curves are not drawn.
bool SideHolds(int side) { return Colour(side, 0, core::kSideL) != 0; }

// A fixed picture of cells drawn once and kept while the current light and observer stay.
struct CachedPicture {
  std::vector<gfx::Image> images;
  // The start value of -1 can't match the key of a white with positive X, Y and Z, so the first
  // use builds the pictures.
  double key = -1;
};

// The white of the current light and observer, which the fixed backgrounds depend on.
double ConditionsKey() {
  // Packs X, Y and Z of the white into one number that can be compared in one step: a white of 95,
  // 100, 108 gives 95100108. A change of light or observer moves at least one of the three and so
  // changes the key.
  core::ColourTriple xyz{};
  core::LabToXYZ({100, 0, 0}, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  return xyz[0] * 1e6 + xyz[1] * 1e3 + xyz[2];
}

// Converts under the current light and observer, which is why pictures made from it have to be
// rebuilt when ConditionsKey changes. Channels are scaled from 0..1 to 0..255 and clamped, since
// many L*C*h combinations lie outside what the working RGB space can hold.
gfx::Color LChColour(double l, double c, double h) {
  core::ColourTriple lab{}, xyz{};
  core::LChToLab({l, c, h}, lab);
  core::LabToXYZ(lab, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  float rgb[3];
  core::XYZToWorkingRGB(xyz, rgb);
  auto ch = [](float v) { return std::clamp(static_cast<int>(v * 255), 0, 255); };
  return gfx::RGB(ch(rgb[0]), ch(rgb[1]), ch(rgb[2]));
}

// --- hue-angle panels (kinds 4 and 25)

// The fixed backgrounds: [0] kind 4 left, [1] kind 4 right, [2] kind 25 left, [3] kind 25
// right, 500 x 500 cells with row p at the bottom for p = 0.
const gfx::Image& HueBackground(int which) {
  // Filling the four pictures takes a million colour conversions, so they are made again only when
  // the white changes. The reference handed out points into the cache and lasts until a later call
  // rebuilds it; callers draw from it at once and don't keep it.
  static CachedPicture cache;
  const double key = ConditionsKey();
  if (cache.key != key || cache.images.size() != 4) {
    cache.images.clear();
    for (int k = 0; k < 4; ++k) {
      gfx::Image image = gfx::Image::Create(500, 500);
      for (int p = 0; p < 500; ++p)
        for (int j = 0; j < 500; ++j) {
          // Column 250 is hue 180. The right picture of kind 25 has no hue axis and uses j as
          // chroma instead.
          const double hue = j / 500.0 * 360;
          gfx::Color c;
          // Picture 0 is chroma 0..50 over hue at L* 50. Pictures 1 and 2 are alike, lightness
          // over hue at chroma 30, because the right panel of kind 4 and the left one of kind 25
          // have the same axes. The last is lightness over chroma at a fixed hue of 270.
          switch (k) {
            case 0:
              c = LChColour(50, p / 10.0, hue);
              break;
            case 1:
            case 2:
              c = LChColour(p / 5.0, 30, hue);
              break;
            default:
              c = LChColour(p / 5.0, j / 5.0, 270);
              break;
          }
          // Image rows run downwards while the plot's values grow upwards, so p = 0 goes to row
          // 499.
          image.SetPixel(j, 499 - p, c);
        }
      cache.images.push_back(std::move(image));
    }
    // The key is stored after all four pictures are in place, so a matching key means a complete
    // set.
    cache.key = key;
  }
  return cache.images[static_cast<std::size_t>(which)];
}

// Kind 4 shows chroma over hue on the left and lightness over hue on the right; kind 25 shows
// lightness over hue and lightness over chroma. Both share one grid and one drawing loop, and
// lh_lc selects what differs.
void PaintHuePanels(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  const int area = a.area_index;
  const bool lh_lc = a.kind == 25;
  // Each panel is 1000 units wide, at 0 and at 1100. The 100 units between them hold the second
  // panel's value labels, so moving a panel means moving its labels, grid and data offset of 1100
  // together.
  const PlotMap m(w, h, 2300, 1100, 0.06, 0.95, core::GonioGraphSettings.aspectMode[area] == 0);
  double largest_c = 0, largest_l = 0;
  ForCountedValues(a, [&](int s, int r) {
    largest_c = std::max(largest_c, Colour(s, r, core::kSideC));
    largest_l = std::max(largest_l, Colour(s, r, core::kSideL));
  });
  auto& st = core::AreaScaleSettings;
  double rc = AutoStep(largest_c), rl = AutoStep(largest_l), ol = 0;
  // Axis 1 of the area's scale entries is chroma here and axis 2 is lightness. An automatic span
  // is stored back, so the settings hold the scale that was really drawn.
  if (st.scaleFixed[area][1]) {
    rc = st.scaleSpan[area][1];
  } else {
    st.scaleSpan[area][1] = static_cast<float>(rc);
  }
  if (st.scaleFixed[area][2]) {
    rl = st.scaleSpan[area][2];
    ol = st.scaleStart[area][2] / 1000.0 * st.scaleSpan[area][2];
  } else {
    st.scaleSpan[area][2] = static_cast<float>(rl);
    st.scaleStart[area][2] = 0;
  }
  if (rc <= 0) rc = 100;  // a fixed span of 0 would put every row at infinity
  if (rl <= 0) rl = 100;

  HueBackground(lh_lc ? 2 : 0).Draw(dc, m.Cell(0, 0, 1000, 1000));
  HueBackground(lh_lc ? 3 : 1).Draw(dc, m.Cell(1100, 0, 2100, 1000));

  dc.SelectPen(PenOf(kGridColour));
  for (int i = 1; i <= 23; ++i) {
    // The factor is 1000 / 24, so on a hue axis one line stands for 15 degrees; i = 6 gives 250,
    // which is hue 90.
    const int x = static_cast<int>(i * 41.666666666666664);
    LineAt(dc, m, x, 0, x, 1000);
    LineAt(dc, m, x + 1100, 0, x + 1100, 1000);
  }
  for (int i = 1; i <= 19; ++i) {
    LineAt(dc, m, 0, 50 * i, 1000, 50 * i);
    LineAt(dc, m, 1100, 50 * i, 2100, 50 * i);
  }
  PanelFont(dc, m, 20, kLabelColour);
  for (int p = 0; p <= 1000; p += 50)
    TextAt(dc, m, -55, p + 5, lh_lc ? Format("%5.1f", p * rl / 1000) : Format("%4.1f", p / 20.0));
  for (int d = 0; d <= 360; d += 15) {
    // Shifted 15 units left so that the text sits about centred under its line: 90 degrees is at
    // 250 and its label starts at 235.
    const int x = static_cast<int>(d / 360.0 * 1000 - 15);
    TextAt(dc, m, x, -5, Format("%3.0f", static_cast<double>(d)));
    if (!lh_lc) TextAt(dc, m, x + 1100, -5, Format("%3.0f", static_cast<double>(d)));
  }
  for (int p = 0; p <= 1000; p += 50)
    TextAt(dc, m, 1040, p + 5, lh_lc ? Format("%5.1f", p * rl / 1000) : Format("%5.1f", p / 10.0));
  if (lh_lc)  // every 100 units: five-character labels every 50 would run into each other
    for (int p = 0; p <= 1000; p += 100)
      TextAt(dc, m, static_cast<int>(p - 15) + 1100, -5, Format("%5.1f", p * rc / 1000));
  dc.SelectPen(PenOf(kWhite));
  BoxAt(dc, m, 0, 0, 1000, 1000);
  BoxAt(dc, m, 1100, 0, 2100, 1000);
  // Without rows the panels still show their background, grid, labels and frame.
  if (a.rows <= 0) return;

  // Maps a row into the left panel. Hue 90 goes to x = 250, and a value equal to its span reaches
  // the top edge at 1000.
  auto left = [&](int s, int r) {
    const double hue = Colour(s, r, core::kSideH);
    const double up = lh_lc ? Colour(s, r, core::kSideL) * 1000 / rl : Colour(s, r, core::kSideC) * 1000 / rc;
    return m.P(static_cast<int>(hue * 1000 / 360), static_cast<int>(up));
  };
  auto right = [&](int s, int r) {
    const double across = lh_lc ? Colour(s, r, core::kSideC) * 1000 / rc : Colour(s, r, core::kSideH) * 1000 / 360;
    return m.P(static_cast<int>(across) + 1100, static_cast<int>((Colour(s, r, core::kSideL) - ol) * 1000 / rl));
  };
  const int selected = SelectedRow(a.rows);
  for (int side = 0; side < 2; ++side) {
    // Checked per side, so with both sides selected an empty one is left out. Side B is drawn
    // second and covers side A where they meet.
    if (!SideHolds(side) || !(a.sides == side || a.sides == 2)) continue;
    const SideStyle& style = kSideStyles[side];
    dc.SelectPen(PenOf(style.line));
    dc.SelectBrush(gfx::Brush::Solid(style.dot));
    // Lines come before dots so that the dots cover the line ends. The loop stops one row short
    // because it joins r to r + 1; a single row gives a dot and no line.
    for (int r = 0; r + 1 < a.rows; ++r) Line(dc, left(side, r), left(side, r + 1));
    for (int r = 0; r < a.rows; ++r) DotAt(dc, m, left(side, r), 6);
    for (int r = 0; r + 1 < a.rows; ++r) Line(dc, right(side, r), right(side, r + 1));
    for (int r = 0; r < a.rows; ++r) DotAt(dc, m, right(side, r), 6);
    // The selected row is marked last and larger, 10 units against 6, so that neither curve nor
    // dots of its own side hide it.
    if (selected >= 0) {
      dc.SelectPen(PenOf(kWhite));
      dc.SelectBrush(gfx::Brush::Solid(style.mark));
      DotAt(dc, m, left(side, selected), 10);
      DotAt(dc, m, right(side, selected), 10);
    }
  }
}

// --- histograms, particles and fractal dimensions (kind 18)

int ImageAngles() {
  // Adds up which of the three image angles the current measure type has. PaintHistogram uses the
  // sum as a bound for indices starting at 0, so the statistics are read from the first slots,
  // whichever angle numbers are present.
  int n = 0;
  for (int angle = 1; angle <= 3; ++angle)
    n += core::MeasureTypeHasImageAngle(core::MeasureConditions.MeasureType, angle);
  return n;
}

void PaintHistogram(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  // The left panel is 500 units for 100 histogram bins, 5 units each. The right one runs from 530
  // to 1130, six steps of 100. The space above 1000 holds the titles and the figures.
  const PlotMap m(w, h, 1190, 1300, 30.0 / 1190, 1270.0 / 1300, false);
  dc.SelectPen(PenOf(gfx::RGB(50, 50, 200)));
  for (int x = 50; x <= 450; x += 50) LineAt(dc, m, x, 0, x, 1000);
  for (int y = 100; y <= 900; y += 100) LineAt(dc, m, 0, y, 500, y);
  for (int x = 580; x <= 1080; x += 50) LineAt(dc, m, x, 0, x, 1000);
  for (int y = 100; y <= 900; y += 100) LineAt(dc, m, 530, y, 1130, y);
  const int angles = ImageAngles();
  static std::int32_t profiles[2][3][3][100];
  for (int side = 0; side < 2; ++side)
    for (int g = 0; g < angles; ++g) {
      // The buffer is static and keeps the last paint's numbers, so the three profiles of 100
      // entries are cleared before they are filled again.
      std::fill(&profiles[side][g][0][0], &profiles[side][g][0][0] + 300, 0);
      engine::HistogramToLabProfiles(core::SideImageStats[side].Histogram[g],
                                     core::SideImageStats[side].HistogramRanges[g], profiles[side][g]);
    }
  // Runs draw once for each side on show: for one side with 0 or 1, for both with 2, and not at
  // all with -1.
  auto sides = [&](auto draw) {
    for (int side = 0; side < 2; ++side)
      if (a.sides == side || a.sides == 2) draw(side);
  };
  static constexpr gfx::Color kProfilePens[3] = {gfx::RGB(130, 130, 130), gfx::RGB(255, 100, 100),
                                                 gfx::RGB(220, 220, 0)};
  for (int g = 0; g < angles; ++g)
    for (int k = 0; k < 3; ++k) {
      dc.SelectPen(PenOf(kProfilePens[k]));
      sides([&](int side) {
        const std::int32_t* p = profiles[side][g][k];
        // Stops at 98 because each segment also reads bin d + 1. A bin of 10000 stands 360 units
        // high.
        for (int d = 0; d < 99; ++d)
          LineAt(dc, m, 5 * d, static_cast<int>(p[d] * 0.036), 5 * d + 5, static_cast<int>(p[d + 1] * 0.036));
      });
    }
  // Draws four families of curves, one pen each. Each curve has six segments that read entries i
  // and i + 1, so value has to be valid for i from 0 to 6. A value of 25 lands at mid height, 500.
  // The value callbacks return double, which keeps the division by 50 from dropping fractions.
  auto series = [&](const gfx::Color(&pens)[4], auto value) {
    for (int k = 0; k < 4; ++k) {
      dc.SelectPen(PenOf(pens[k]));
      for (int i = 0; i < 6; ++i)
        for (int g = 0; g < angles; ++g)
          sides([&](int side) {
            LineAt(dc, m, 530 + 100 * i, static_cast<int>(value(side, g, k, i) / 50 * 1000), 630 + 100 * i,
                   static_cast<int>(value(side, g, k, i + 1) / 50 * 1000));
          });
    }
  };
  static constexpr gfx::Color kParticlePens[4] = {gfx::RGB(200, 200, 200), gfx::RGB(255, 100, 100),
                                                  gfx::RGB(220, 220, 0), gfx::RGB(0, 255, 0)};
  static constexpr gfx::Color kScalePens[4] = {gfx::RGB(130, 130, 130), gfx::RGB(180, 50, 50), gfx::RGB(180, 180, 50),
                                               gfx::RGB(50, 180, 50)};
  series(kParticlePens,
         [](int side, int g, int k, int i) { return static_cast<double>(core::SideImageStats[side].Rows[g][k][i]); });
  series(kScalePens, [](int side, int g, int k, int i) {
    return static_cast<double>(core::SideImageStats[side].BandStats[g][k][i][12]);
  });
  dc.SelectPen(PenOf(gfx::RGB(0, 255, 255)));
  BoxAt(dc, m, 0, 0, 500, 1000);
  BoxAt(dc, m, 530, 0, 1130, 1000);
  PanelFont(dc, m, 36, gfx::RGB(240, 50, 50));
  TextAt(dc, m, 10, 1050, "Histgram");
  TextAt(dc, m, 570, 1050, "Particle");
  dc.SetTextColor(gfx::RGB(220, 100, 220));
  const char* const labels[4] = {"FRACTAL DIM  L:", "             A:", "             B:", "             E:"};
  const int label_y[4] = {1240, 1200, 1160, 1120};
  for (int k = 0; k < 4; ++k) TextAt(dc, m, 30, label_y[k], labels[k]);
  // With no image angle there are no figures to print, and the text lines below would hold nothing
  // but the side's name.
  if (angles == 0) return;
  for (int side = 0; side < 2; ++side) {
    if (!(a.sides == side || a.sides == 2)) continue;
    dc.SetTextColor(side == 0 ? gfx::RGB(220, 220, 100) : gfx::RGB(100, 220, 220));
    for (int k = 0; k < 4; ++k) {
      std::string text = side == 0 ? "Side A " : "Side B ";
      // The figures beside the labels are element 13 of band entry 0, one per image angle, while
      // the curves above take element 12 of the successive entries.
      for (int g = 0; g < angles; ++g)
        text += Format(g == 0 ? "%6.4f" : ", %8.4f",
                       static_cast<double>(core::SideImageStats[side].BandStats[g][k][0][13]));
      TextAt(dc, m, side == 0 ? 230 : 730, label_y[k], text);
    }
  }
}

// --- the sides' sample images (kind 17)

void PaintImageGraph(gfx::Canvas& dc, int w, int h) {
  // Counts the images of each side first, because the cell height depends on how many have to fit
  // below each other.
  int held[2] = {0, 0};
  for (int side = 0; side < 2; ++side)
    for (int slot = 0; slot < core::kSideImageSlots; ++slot) held[side] += core::SideImagePresent[side][slot] == 1;
  // Returning here also guarantees that rows is at least 1 where the height is divided by it
  // below.
  if (held[0] == 0) return;
  // Rows for the side with more images, so that neither runs out of the area.
  const int rows = std::max(held[0], held[1]);
  // An area of 1000 x 500 with two rows gives cells of 400 x 200 starting at y = 50, with the
  // columns at x = 100 and 499.
  const int cw = static_cast<int>(0.4 * w), ch = static_cast<int>(0.8 * h / rows), y0 = static_cast<int>(0.1 * h);
  const int column[2] = {static_cast<int>(0.1 * w), static_cast<int>(0.5 * w) - 1};
  for (int side = 0; side < 2; ++side) {
    int k = 0;
    for (int slot = 0; slot < core::kSideImageSlots; ++slot) {
      if (core::SideImagePresent[side][slot] == 0) continue;
      const gfx::Image& image = core::SideImages[side][slot];
      // The centre of a larger image; a smaller one from its top left corner.
      const int sx = std::max(0, (image.Width() - cw) / 2), sy = std::max(0, (image.Height() - ch) / 2);
      // Limits the copy to what the image holds: one 300 pixels wide in a 400 pixel cell starts at
      // 0 and copies 300, while one 640 wide starts at 120 and copies 400.
      const int cx = std::min(cw, image.Width() - sx), cy = std::min(ch, image.Height() - sy);
      if (cx > 0 && cy > 0) dc.BitBlt(column[side], y0 + k * ch, cx, cy, image, sx, sy, gfx::SRCCOPY);
      // Counts present images and not slots, so gaps between slots close up. The numbers at the
      // edges are therefore positions in the column, not slot numbers.
      ++k;
    }
  }
  LabelFont(dc, 14);
  dc.SetTextColor(kWhite);
  dc.TextOut(static_cast<int>(0.1 * w), y0 / 2, " Side A");
  dc.TextOut(static_cast<int>(0.5 * w), y0 / 2, " Side B");
  for (int j = 0; j < rows; ++j) {
    dc.TextOut(static_cast<int>(0.05 * w), y0 + j * ch, Format("%d", j + 1));
    dc.TextOut(static_cast<int>(0.95 * w), y0 + j * ch, Format("%d", j + 1));
  }
}

// --- the sparkle plane with its grade and graininess bars (kind 21)

const gfx::Image& SparkleBackground() {
  // Depends on no setting or light, so one picture made at first use serves until the program
  // ends.
  static const gfx::Image image = [] {
    gfx::Image i = gfx::Image::Create(500, 500);
    for (int x = 0; x < 500; ++x)
      for (int y = 0; y < 500; ++y)
        i.SetPixel(x, 499 - y, gfx::RGB(0, 8 * static_cast<int>(32 * std::pow((x / 500.0) * (y / 500.0), 0.6)), 0));
    return i;
  }();
  return image;
}

double PanelAxisSpanOf(int area, int axis, double largest) { return PanelAxisSpan(area, axis, largest); }

void PaintSparklePlane(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  const int area = a.area_index;
  const PlotMap m(w, h, 1400, 1100, 80.0 / 1200, 1050.0 / 1100, core::GonioGraphSettings.aspectMode[area] == 0);
  PanelFont(dc, m, 28, gfx::RGB(220, 220, 150));
  TextAt(dc, m, 0, 1035, "(S_i)");
  TextAt(dc, m, 1013, 25, "(S_a)");
  TextAt(dc, m, 1170, 1035, "(S_g)");
  TextAt(dc, m, 1350, 1035, "(G)");
  SparkleBackground().Draw(dc, m.Cell(0, 0, 1000, 1000));
  for (int j = 0; j < 500; ++j) {
    // The integer division turns 500 strips into 32 flat steps: j = 250 gives step 16 and a blue
    // of 128, j = 499 gives step 31 and 248. The grey bar uses the same steps times 6 and ends at
    // 186.
    dc.FillSolidRect(m.Cell(1170, 2 * j, 1270, 2 * j + 2), gfx::RGB(0, 0, 8 * (32 * j / 500)));
    const int grey = 6 * (32 * j / 500);
    dc.FillSolidRect(m.Cell(1350, 2 * j, 1410, 2 * j + 2), gfx::RGB(grey, grey, grey));
  }
  dc.SelectPen(PenOf(gfx::RGB(110, 110, 110)));
  for (int i = 1; i <= 9; ++i) {
    LineAt(dc, m, 100 * i, 0, 100 * i, 1000);
    LineAt(dc, m, 0, 100 * i, 1000, 100 * i);
    LineAt(dc, m, 1170, 100 * i, 1270, 100 * i);
    LineAt(dc, m, 1350, 100 * i, 1410, 100 * i);
  }
  dc.SelectPen(PenOf(gfx::RGB(170, 170, 170)));
  BoxAt(dc, m, 0, 0, 1000, 1000);
  BoxAt(dc, m, 1170, 0, 1270, 1000);
  BoxAt(dc, m, 1350, 0, 1410, 1000);

  static constexpr int kArea[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  static constexpr int kIntensity[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  static constexpr int kGrade[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  auto value = [](int side, int k) { return static_cast<double>(core::SideEffectValues[side].texture_values[k]); };
  // The largest values are taken over both sides even when one is shown, so automatic axes don't
  // jump when the selection changes. S_a and S_i share l1, so the plane has the same scale in both
  // directions.
  double l1 = 0, l2 = 0, l3 = 0;
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < 3; ++g) {
      l1 = std::max({l1, value(side, kArea[g]), value(side, kIntensity[g])});
      l2 = std::max(l2, value(side, kGrade[g]));
    }
    l3 = std::max(l3, value(side, core::kTextureG));
  }
  double s1 = PanelAxisSpanOf(area, 0, l1), s2 = PanelAxisSpanOf(area, 1, l2), s3 = PanelAxisSpanOf(area, 2, l3);
  // A fixed span of 0 would put every circle at infinity and label every tick 0.
  if (s1 <= 0) s1 = 100;
  if (s2 <= 0) s2 = 100;
  if (s3 <= 0) s3 = 100;
  PanelFont(dc, m, 28, gfx::RGB(120, 120, 150));
  for (int g = 0; g <= 10; ++g) {
    TextAt(dc, m, 100 * g - 20, -10, Format("%4.1f", g / 10.0 * s1));
    TextAt(dc, m, -70, 100 * g + 10, Format("%4.1f", g / 10.0 * s1));
    TextAt(dc, m, 1100, 100 * g + 10, Format("%4.1f", g / 10.0 * s2));
    TextAt(dc, m, 1280, 100 * g + 10, Format("%4.1f", g / 10.0 * s3));
  }
  static constexpr gfx::Color kPens[2][3] = {{gfx::RGB(255, 255, 30), gfx::RGB(150, 150, 10), gfx::RGB(90, 90, 0)},
                                             {gfx::RGB(30, 255, 255), gfx::RGB(10, 150, 150), gfx::RGB(0, 90, 90)}};
  // The circles' outline is 10 units wide but at least one pixel, following the horizontal scale.
  const int ring = std::max(1, static_cast<int>(10 * m.sx));
  gfx::Point plane[2][3], grade[2][3], grain[2];
  dc.SelectBrush(gfx::Brush::Solid(kWhite));
  for (int side = 0; side < 2; ++side) {
    for (int g = 0; g < 3; ++g) {
      // A value of 25 on a span of 100 goes to 250. Points are cut to whole logical units before
      // they are mapped to pixels.
      plane[side][g] = m.P(static_cast<int>(value(side, kArea[g]) * 1000 / s1),
                           static_cast<int>(value(side, kIntensity[g]) * 1000 / s1));
      grade[side][g] = m.P(side == 0 ? 1200 : 1240, static_cast<int>(value(side, kGrade[g]) * 1000 / s2));
    }
    grain[side] = m.P(1380, static_cast<int>(value(side, core::kTextureG) * 1000 / s3));
    // Placed after the points are computed, so the arrays are filled for both sides and the
    // connecting lines below can use them.
    if (!(a.sides == side || a.sides == 2)) continue;
    for (int g = 0; g < 3; ++g) {
      dc.SelectPen(PenOf(kPens[side][g], ring));
      DotAt(dc, m, plane[side][g], 10);
      DotAt(dc, m, grade[side][g], 10);
    }
    dc.SelectPen(PenOf(kPens[side][1], ring));
    DotAt(dc, m, grain[side], 10);
  }
  if (a.sides == 2) {
    dc.SelectPen(PenOf(gfx::RGB(200, 220, 220)));
    // Joins side A to side B for the same angle, so a line's length shows how far the two sides
    // differ there.
    for (int g = 0; g < 3; ++g) {
      Line(dc, plane[0][g], plane[1][g]);
      Line(dc, grade[0][g], grade[1][g]);
    }
    Line(dc, grain[0], grain[1]);
  }
}

// --- the colour image and the colour value table (kinds 19 and 20)

gfx::Color DisplayColour(int side, int row) {
  // The conversion writes plain integers, and each is clamped so that no channel can spill over
  // when they are packed into one colour.
  int rgb[3];
  core::XYZToDisplayRGB(
      {Colour(side, row, core::kSideX), Colour(side, row, core::kSideY), Colour(side, row, core::kSideZ)}, rgb);
  return gfx::RGB(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255));
}

void PaintColourImage(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  const PlotMap m(w, h, 1100, 1000, 0, 1, false);
  // The flake pictures group the rows of the working geometry: every grouped row gets its own
  // measured colour (the first hundred rows).
  constexpr int kRows = 100;
  // Nothing here writes to these spectra; they go to the band painter in their initial state
  // beside the measured colours in xyz. Being static, they are allocated once.
  static std::vector<core::Spectrum31> spectra(kRows);
  std::vector<core::ColourTriple> xyz(kRows);
  for (int side = 0; side < 2; ++side) {
    for (int r = 0; r < kRows; ++r)
      xyz[static_cast<std::size_t>(r)] = {Colour(side, r, core::kSideX), Colour(side, r, core::kSideY),
                                          Colour(side, r, core::kSideZ)};
    // Side A takes x from 100 to 300 and side B from 300 to 500, both from y = 100 to 900, to line
    // up with the row swatches on the right.
    const graphs::FlakeImageLayout layout = graphs::FlakeStripLayout(
        {0, 0, w, h}, 1100, 1000, 0.0f, 1.0f, side == 0 ? 100 : 300, side == 0 ? 300 : 500, 100, 900, 500);
    // The band painter draws in logical units through the canvas's own mapping, with y upwards: y
    // = 900 lands a tenth of the height below the top. The state has to be restored afterwards,
    // because PlotMap already yields pixels and they would otherwise be scaled a second time.
    const int saved = dc.SaveDC();
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(1100, 1000);
    dc.SetViewportExt(w, -h);
    dc.SetViewportOrg(0, h);
    graphs::PaintFlakeBands(dc, layout, spectra, xyz, 1, 0);
    dc.RestoreDC(saved);
  }
  // At most 30 swatches a side. With no rows n is 0 and the loop is not entered, so the divisions
  // by n below are never reached.
  const int n = std::min(a.rows, 30);
  PanelFont(dc, m, 24, kWhite);
  for (int side = 0; side < 2; ++side)
    for (int r = 0; r < n; ++r) {
      // The list's scroll position is added, so the swatches follow the rows listed on the page.
      // The loop ends at the first index outside the side's storage.
      const int g = core::PageListTop + r;
      if (g < 0 || g >= core::kSideRows) break;
      // The 800 units are shared evenly. A row's bottom uses the same formula as the next row's
      // top, so rounding leaves no gaps: with 30 rows the first spans 900 to 874 and the second
      // starts at 874.
      const int top = 900 - static_cast<int>(800.0f / n * r), bottom = 900 - static_cast<int>(800.0f / n * (r + 1));
      dc.FillSolidRect(m.Cell(side == 0 ? 600 : 800, bottom, side == 0 ? 800 : 1000, top), DisplayColour(side, g));
      // Set again after the fill so that the label has a black background whatever background
      // colour the fill leaves on the canvas.
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      TextAt(dc, m, 550, top, Format("%03d", g + 1));
      TextAt(dc, m, 1050, top, Format("%03d", g + 1));
    }
  TextAt(dc, m, 100, 950, "Side A");
  TextAt(dc, m, 600, 950, "Side A");
  TextAt(dc, m, 300, 950, "Side B");
  TextAt(dc, m, 800, 950, "Side B");
}

void PaintColourValues(gfx::Canvas& dc, int w, int h) {
  const PlotMap m(w, h, 1100, 1000, 0, 1, false);
  PanelFont(dc, m, 24, kWhite);
  TextAt(dc, m, 20, 970,
         "      L*     a*     b*     C*     h      X      Y      Z     R   G   B     Hue  Value Chroma");
  // The table holds ten rows a side; a longer measurement shows its first ten.
  const int n = std::clamp(static_cast<int>(core::MeasureConditions.MeasuredGeometryCount), 0, 10);
  for (int side = 0; side < 2; ++side)
    for (int r = 0; r < n; ++r) {
      core::ColourTriple xyz{Colour(side, r, core::kSideX), Colour(side, r, core::kSideY),
                             Colour(side, r, core::kSideZ)};
      int rgb[3];
      core::XYZToDisplayRGB(xyz, rgb);
      char hue[core::kNotationTextSize] = {};
      core::ColourTriple hvc{};
      // A row with Y = 0, such as an unmeasured one, skips the conversion to chromaticity and
      // keeps an empty hue text with zeros for the other two numbers.
      if (xyz[1] != 0) {
        core::ColourTriple yxy{};
        core::XYZToYxy(xyz, yxy, 0);
        // A result of -1 means that no notation was found. The row then shows "OR." and hvc is
        // cleared, so that value and chroma print as 0.00 and not as leftovers.
        if (core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantD65, 0, 0) == -1) {
          std::snprintf(hue, sizeof hue, "OR.");
          hvc = {};
        } else {
          core::MunsellNotationText(hvc, hue, core::kHueTextFormat);
        }
      }
      const int top = 930 - static_cast<int>(900.0f / n * r), bottom = 930 - static_cast<int>(900.0f / n * (r + 1));
      // Side B's text starts half a row below side A's: with ten rows the first row spans 930 to
      // 840 and its middle is 885.
      const int middle = 930 - static_cast<int>(900.0f / n * (r + 0.5f));
      dc.FillSolidRect(m.Cell(side == 0 ? 1000 : 1041, bottom + 3, side == 0 ? 1040 : 1080, top - 3),
                       gfx::RGB(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255)));
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      dc.SetTextColor(side == 0 ? gfx::RGB(200, 200, 50) : gfx::RGB(50, 200, 200));
      // The text prints rgb as converted, while the swatch uses clamped copies, so the numbers may
      // lie outside 0..255.
      TextAt(dc, m, 20, side == 0 ? top : middle,
             Format("%02d %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f %3d %3d %3d %8s %5.2f %5.2f", r + 1,
                    Colour(side, r, core::kSideL), Colour(side, r, core::kSideA), Colour(side, r, core::kSideB),
                    Colour(side, r, core::kSideC), Colour(side, r, core::kSideH), xyz[0], xyz[1], xyz[2], rgb[0],
                    rgb[1], rgb[2], hue, hvc[1], hvc[2]));
    }
}

// --- the direction-vector graph (kind 22)

// Incidence, aspecular angle and azimuth (degrees) of the nineteen geometries it sums.
constexpr double kXdnaGeometries[19][3] = {
    {45, -15, 0},  {45, 15, 0},     {45, 25, 0},      {45, 45, 0},       {45, 75, 0},       {45, 110, 0}, {45, 25, 90},
    {45, 25, -90}, {45, 60, 125.3}, {45, 60, -125.3}, {15, -45, 0},      {15, -15, 0},      {15, 15, 0},  {15, 45, 0},
    {15, 80, 0},   {15, 38.3, 43},  {15, 38.3, -43},  {15, 46.9, 104.5}, {15, 46.9, -104.5}};

void PaintDirectionVectors(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  const int area = a.area_index;
  constexpr int kSlot = 7;
  double curves[2][2][31][3];
  // Computed for both sides before the scales are chosen, since these depend on the curves. Side A
  // counts towards the scales in every case, side B only when it is shown.
  for (int side = 0; side < 2; ++side) DirectionVectorCurves(side, curves[side]);
  double largest[3] = {};
  for (int side = 0; side < 2; ++side) {
    if (side == 1 && a.sides != 1 && a.sides != 2) continue;
    for (const auto& set : curves[side])
      for (const auto& p : set)
        for (int k = 0; k < 3; ++k) largest[k] = std::max(largest[k], std::fabs(p[k]));
  }
  double scale[3];
  for (int k = 0; k < 3; ++k) {
    scale[k] = PanelAxisSpan(area, k, largest[k]);
    // A stored fixed span can be 0; 100 takes its place so that the divisions below stay finite.
    if (scale[k] <= 0) scale[k] = 100;
  }
  // Places a point of the flat 3600 x 3600 plane, centred in the area, on the canvas.
  // MapToPlotRect changes x and y in place, hence the parameters by value. A false result means
  // that p must not be used.
  auto plane_pixel = [&](double x, double y, gfx::Point& p) {
    graphs::MapToPlotRect({0, 0, w, h}, 3600, 3600, 1, -1, 0.5f, 0.5f, 1, x, y);
    return graphs::ToPixel(x, y, p);
  };
  // First the area's view turns the 3D point into plane coordinates, then plane_pixel turns those
  // into a pixel. All axes, grids and curves pass through here, so they turn together.
  auto pixel = [&](double x, double y, double z, gfx::Point& p) {
    double u = 0, v = 0;
    ProjectAreaPoint(kSlot, area, x, y, z, u, v);
    return plane_pixel(u, v, p);
  };
  // Both ends must map to a pixel; otherwise the whole segment is left out instead of being cut.
  auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point p, q;
    if (pixel(x0, y0, z0, p) && pixel(x1, y1, z1, q)) Line(dc, p, q);
  };
  dc.SelectPen(PenOf(gfx::RGB(60, 60, 100)));
  // The grid of the three coordinate planes stops at 950 on both sides because the edges at 1000
  // are drawn as squares in another colour.
  for (int g = -950; g <= 950; g += 50) {
    line(g, -1000, 0, g, 1000, 0);
    line(-1000, g, 0, 1000, g, 0);
    line(0, g, -1000, 0, g, 1000);
    line(0, -1000, g, 0, 1000, g);
    line(g, 0, -1000, g, 0, 1000);
    line(-1000, 0, g, 1000, 0, g);
  }
  dc.SelectPen(PenOf(gfx::RGB(50, 200, 200)));
  const double squares[3][4][3] = {{{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}},
                                   {{0, -1000, -1000}, {0, -1000, 1000}, {0, 1000, 1000}, {0, 1000, -1000}},
                                   {{-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, -1000}}};
  for (const auto& sq : squares)
    for (int i = 0; i < 4; ++i) {
      const auto& p = sq[i];
      // The remainder leads from the fourth corner back to the first and closes the square.
      const auto& q = sq[(i + 1) % 4];
      line(p[0], p[1], p[2], q[0], q[1], q[2]);
    }
  line(-1000, 0, 0, 1000, 0, 0);
  line(0, -1000, 0, 0, 1000, 0);
  line(0, 0, -1000, 0, 0, 1000);
  struct Arrow {
    gfx::Color pen;
    double tip[3], shaft[3], head[2][3];
  };
  const Arrow arrows[5] = {{kWhite, {0, 0, 1200}, {0, 0, 1050}, {{20, -20, 1150}, {-20, 20, 1150}}},
                           {gfx::RGB(255, 0, 0), {0, 1200, 0}, {0, 1050, 0}, {{20, 1150, 0}, {-20, 1150, 0}}},
                           {gfx::RGB(0, 255, 0), {0, -1200, 0}, {0, -1050, 0}, {{20, -1150, 0}, {-20, -1150, 0}}},
                           {gfx::RGB(255, 255, 0), {1200, 0, 0}, {1050, 0, 0}, {{1150, 20, 0}, {1150, -20, 0}}},
                           {gfx::RGB(0, 100, 255), {-1200, 0, 0}, {-1050, 0, 0}, {{-1150, 20, 0}, {-1150, -20, 0}}}};
  for (const Arrow& ar : arrows) {
    dc.SelectPen(PenOf(ar.pen));
    line(ar.tip[0], ar.tip[1], ar.tip[2], ar.shaft[0], ar.shaft[1], ar.shaft[2]);
    for (const auto& e : ar.head) line(ar.tip[0], ar.tip[1], ar.tip[2], e[0], e[1], e[2]);
  }
  LabelFont(dc, 14);
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  const struct {
    const char* name;
    double p[3];
  } letters[3] = {{"X", {1350, 0, 0}}, {"Y", {0, 1350, 0}}, {"Z", {0, 0, 1350}}};
  for (const auto& l : letters) {
    gfx::Point p;
    if (pixel(l.p[0], l.p[1], l.p[2], p)) dc.TextOut(p.x, p.y, l.name);
  }
  if (a.rows <= 0) return;
  static constexpr gfx::Color kCurvePens[2][2] = {{kWhite, gfx::RGB(170, 170, 170)},
                                                  {gfx::RGB(220, 220, 0), gfx::RGB(120, 120, 0)}};
  static constexpr gfx::Color kCurveBrushes[2][2] = {{gfx::RGB(150, 50, 50), gfx::RGB(110, 30, 30)},
                                                     {gfx::RGB(50, 150, 150), gfx::RGB(30, 110, 110)}};
  for (int side = 0; side < 2; ++side) {
    if (!SideHolds(side) || !(a.sides == side || a.sides == 2)) continue;
    for (int set = 0; set < 2; ++set) {
      dc.SelectPen(PenOf(kCurvePens[side][set]));
      dc.SelectBrush(gfx::Brush::Solid(kCurveBrushes[side][set]));
      gfx::Point points[31];
      bool shown[31];
      for (int b = 0; b < 31; ++b) {
        const auto& v = curves[side][set][b];
        // A component equal to its scale reaches 1000, the edge of the axis squares; negative ones
        // run the other way from the centre.
        shown[b] = pixel(v[0] * 1000 / scale[0], v[1] * 1000 / scale[1], v[2] * 1000 / scale[2], points[b]);
      }
      // A band that can't be mapped breaks the curve there, and its neighbours are not joined
      // across the gap.
      for (int b = 0; b + 1 < 31; ++b)
        if (shown[b] && shown[b + 1]) Line(dc, points[b], points[b + 1]);
      for (int b = 0; b < 31; ++b)
        if (shown[b]) Dot(dc, points[b], 3);
    }
  }
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  const char* const names[3] = {"SCALE X:%4.1f", "SCALE Y:%4.1f", "SCALE Z:%4.1f"};
  for (int k = 0; k < 3; ++k) {
    gfx::Point p;
    // Uses the plane directly and not the 3D view, so the scale texts stay in the upper left while
    // the picture turns.
    if (plane_pixel(-1800, 1750 - 100 * k, p)) dc.TextOut(p.x, p.y, Format(names[k], scale[k]));
  }
}

// --- the multi-position calibration map (kind 23)

void PaintCalibrationGrid(gfx::Canvas& dc, const PlotMap& m, const core::InPlaneScalarGrid& grid, int x0, int n) {
  // One cell of 10 x 5 units per pixel of a picture drawn into the panel in one transfer.
  const int rows = 1000 + (n - 100);  // the right map's extra sub-row reaches one row above
  // A picture pixel covers 10 x 5 logical units: two grid spans of 150 columns across, and ten
  // spans of 100 rows up. With n = 101 there are 1001 rows.
  gfx::Image image = gfx::Image::Create(300, rows);
  // Stretches the deviation from 1 tenfold: 1 becomes 100 and 1.02 becomes 120. With the factor 70
  // / 200 applied later, 0.9 falls on the ramp's start, 1 on its middle at 35 and 1.1 on its end.
  auto t = [](double g) { return ((g - 1) * 10 + 1) * 100; };
  for (int s = 0; s < 2; ++s)
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 150; ++i) {
        // The four corners of a grid cell, blended first across (lower and upper edge) and then
        // upwards. Since j + 1 reaches 10 and s + 1 reaches 2, the grid needs at least 11 rows and
        // 3 columns.
        const double a = t(grid[j][s]), b = t(grid[j][s + 1]), c = t(grid[j + 1][s]), d = t(grid[j + 1][s + 1]);
        const double lower = a + (b - a) * i / 150, upper = c + (d - c) * i / 150;
        for (int k = 0; k < n; ++k) {
          const double value = lower + (upper - lower) * k / n;
          // With 101 sub-rows, k = 100 of one span falls on the first row of the next, which then
          // overwrites it because j runs upwards. Only the top span's extra row remains, at row
          // 1000, and it fits because the picture is one row taller.
          const int row = static_cast<int>(j * 100.0f + k);  // 5-unit rows: 500j + 5k in units of 5
          image.SetPixel(150 * s + i, rows - 1 - row, ColourBandRamp(value * 70 / 200));
        }
      }
  // The top span's 101st sub-row of the right map lies just above the panel.
  image.Draw(dc, m.Cell(x0, 0, x0 + 3000, 5 * rows));
  // Frame and grid lines follow the picture, which would otherwise cover them.
  dc.SelectPen(PenOf(gfx::RGB(110, 110, 110)));
  BoxAt(dc, m, x0, 0, x0 + 3000, 5000);
  for (int c = 0; c < 3; ++c) LineAt(dc, m, x0 + 1500 * c, 0, x0 + 1500 * c, 5000);
  for (int r = 0; r <= 10; ++r) LineAt(dc, m, x0, 500 * r, x0 + 3000, 500 * r);
}

void PaintCalibrationMap(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  const PlotMap m(w, h, 8000, 5500, 70.0 / 1200, 1050.0 / 1100, core::GonioGraphSettings.aspectMode[a.area_index] == 0);
  // The white standard's angular factors and the reference standard's correction, both over
  // the in-plane grid of the calibration run.
  const core::InPlaneScalarGrid* grids[2] = {&core::RuduMachineParams.BaSO4AngularFactorY,
                                             &core::RuduMachineParams.McCorrectionY};
  // The second map starts 500 units after the first one ends, which leaves room for its row labels
  // 330 units to the left.
  const int x0s[2] = {0, 3500}, subrows[2] = {100, 101};
  for (int p = 0; p < 2; ++p) {
    PanelFont(dc, m, 120, gfx::RGB(120, 120, 150));
    // The three grid columns are labelled -45, 0 and 45, and the eleven rows below run from -75 to
    // 75 in steps of 15.
    for (int c = 0; c < 3; ++c) TextAt(dc, m, x0s[p] + 1500 * c - 50, -120, Format("%5.1f", 45.0 * c - 45));
    for (int r = 0; r <= 10; ++r) TextAt(dc, m, x0s[p] - 330, 500 * r + 120, Format("%5.1f", 15.0 * r - 75));
    PaintCalibrationGrid(dc, m, *grids[p], x0s[p], subrows[p]);
  }
  // The colour bar runs through the same ramp as the maps, 0 at the bottom to just under 70 at the
  // top, so a map colour can be looked up by height: the middle, 35, is a factor of 1.
  for (int k = 0; k < 500; ++k)
    dc.FillSolidRect(m.Cell(6800, 10 * k, 7100, 10 * k + 10), ColourBandRamp(70.0 * k / 500));
  dc.SelectPen(PenOf(gfx::RGB(110, 110, 110)));
  BoxAt(dc, m, 6800, 0, 7100, 5000);
}

// --- the LED mix's figures (kind 24)

void PaintMixFigures(gfx::Canvas& dc, int w, int h) {
  const PlotMap m(w, h, 1300, 1000, 0, 1, false);
  PanelFont(dc, m, 32, kWhite);
  // The lines below print in their own order and not in the array's, so each index has to be
  // checked against this list when a figure is added or moved.
  const double* f = core::LedMixerState.ResultFigures;  // CT, Duv, Ra, x, y, Ga
  TextAt(dc, m, 40, 900, Format("  Ga:%5.3f", f[5]));
  TextAt(dc, m, 40, 850, Format("  CT:%5.0f K\xC2\xB0", f[0]));
  TextAt(dc, m, 40, 800, Format(" Duv:%5.3f", f[1]));
  TextAt(dc, m, 40, 750, Format("   x:%6.4f", f[3]));
  TextAt(dc, m, 40, 700, Format("   y:%6.4f", f[4]));
  TextAt(dc, m, 40, 650, Format("  Ra:%5.1f", f[2]));
}

}  // namespace

// Seven bands of 10 lead from black through blue, cyan, green, yellow, red and magenta to white.
// In each band one channel moves while the other two stand still, so neighbouring bands meet in
// nearly the same colour. Values below 0 are black; 70 and above are white.
gfx::Color ColourBandRamp(double c) {
  // Quantises a band into levels of 16: d = 5 gives 8 * 16 = 128. At d = 10 the product is 256,
  // which the limit brings back to 255.
  auto step = [](double d) { return std::min(255, 16 * static_cast<int>(1.6 * d)); };
  if (c < 0) return gfx::RGB(0, 0, 0);
  if (c < 10) return gfx::RGB(0, 0, step(c));
  if (c < 20) return gfx::RGB(0, step(c - 10), 255);
  if (c < 30) return gfx::RGB(0, 255, step(30 - c));
  if (c < 40) return gfx::RGB(step(c - 30), 255, 0);
  if (c < 50) return gfx::RGB(255, step(50 - c), 0);
  if (c < 60) return gfx::RGB(255, 0, step(c - 50));
  if (c < 70) return gfx::RGB(255, step(c - 60), 255);
  return gfx::RGB(255, 255, 255);
}

// A fixed span is returned just as stored, even when it is 0, so callers that divide by it put 100
// in its place. An automatic one comes from the largest value and is written back with a start of
// 0, which replaces whatever the entry held.
double PanelAxisSpan(int area, int axis, double largest) {
  auto& s = core::AreaScaleSettings;
  if (s.scaleFixed[area][axis]) return s.scaleSpan[area][axis];
  const double span = AutoStep(largest);
  s.scaleSpan[area][axis] = static_cast<float>(span);
  s.scaleStart[area][axis] = 0;
  return span;
}

// For each of 31 bands, adds up the direction vectors of a group of geometries, each weighted with
// its measured value. Set 0 takes the ten geometries at 45 degrees incidence, set 1 the nine at
// 15. The table index t is also the row in SideSpectra, so the table has to keep the order of the
// measured rows.
void DirectionVectorCurves(int side, double curves[2][31][3]) {
  constexpr double kPi = 3.1415926;
  for (int set = 0; set < 2; ++set) {
    const int first = set == 0 ? 0 : 10, last = set == 0 ? 10 : 19;
    double dir[19][3], sum[3] = {};
    for (int t = first; t < last; ++t) {
      // The vector has length 1 and uses the aspecular angle and azimuth but not the incidence. An
      // angle of 45 at azimuth 0 gives (0, 0.707, 0.707), so only geometries out of the plane add
      // to X, and a pair with opposite azimuths cancels there when its values are equal.
      const double an = kXdnaGeometries[t][1] / 180 * kPi, f = kXdnaGeometries[t][2] / 180 * kPi;
      dir[t][0] = std::sin(an) * std::sin(f);
      dir[t][1] = std::sin(an) * std::cos(f);
      dir[t][2] = std::cos(an);
      for (int k = 0; k < 3; ++k) sum[k] += dir[t][k];
    }
    const double n = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    for (int b = 0; b < 31; ++b)
      for (int k = 0; k < 3; ++k) {
        double v = 0;
        for (int t = first; t < last; ++t) v += dir[t][k] * core::SideSpectra[side][t][b];
        // Divides by the length of the unweighted sum: if every geometry measures 1, the result is
        // a vector of length 100, whichever set it is.
        curves[set][b][k] = 100 * v / n;
      }
  }
}

// Has to list the same kinds as the switch in PaintPanelKind, which draws nothing for a kind it
// doesn't know.
bool IsPanelKind(int kind) {
  switch (kind) {
    case 4:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
      return true;
    default:
      return false;
  }
}

// w and h are the area's size in pixels. Kinds 17, 20 and 24 are not given the arguments, so their
// pictures are the same whichever sides are selected.
void PaintPanelKind(gfx::Canvas& dc, int w, int h, const AreaPaintArgs& a) {
  switch (a.kind) {
    case 4:
    case 25:
      PaintHuePanels(dc, w, h, a);
      break;
    case 17:
      PaintImageGraph(dc, w, h);
      break;
    case 18:
      PaintHistogram(dc, w, h, a);
      break;
    case 19:
      PaintColourImage(dc, w, h, a);
      break;
    case 20:
      PaintColourValues(dc, w, h);
      break;
    case 21:
      PaintSparklePlane(dc, w, h, a);
      break;
    case 22:
      PaintDirectionVectors(dc, w, h, a);
      break;
    case 23:
      PaintCalibrationMap(dc, w, h, a);
      break;
    case 24:
      PaintMixFigures(dc, w, h);
      break;
    default:
      break;
  }
}

}  // namespace gui::gonio
