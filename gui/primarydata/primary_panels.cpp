/*
 * Paints one panel of the primary data editor: rows of reflectance curves over white and over
 * black, with L* a* b* lists and flake images, and histograms, bars or sparkle diagrams where the
 * layout asks for them. Kind and mode pick a constant PanelLayout, which holds the positions, the
 * scale steps and a function turning a row number into byte offsets of the stored record. The
 * spectra are read from the record through these offsets on each paint, and nothing is kept
 * between paints. PaintPrimaryPanel draws all rows first, then the second image pass of the effect
 * panels, then the level graphs of the flop panel. These painters share one canvas, so each sets
 * its own mapping before it draws.
 */
#include "gui/primarydata/primary_panels.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/primary_rows.h"
#include "core/data/settings_block.h"
#include "core/data/spectra.h"
#include "core/data/state/primary_editor_state.h"
#include "engine/recipe/histogram_profiles.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "gui/primarydata/record_fields.h"
#include "platform/bytes/bytes.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace {

namespace gfx = platform::gfx;
using P = RecordPart;
using gfx::RGB;

// Where a row's spectra over white and over black lie, and the grid row whose image and
// texture data it shows.
struct RowSource {
  P part;
  // Byte offsets from the start of `part`, each to a full block of ten geometries by 31 bands.
  std::uint32_t white, black;
  // Not an offset: the number handed to the core readers of image and texture data.
  int word = 0;
};

struct Point2 {
  int x, y;
};

// Where the histograms and bars of a panel are drawn: with each row, after all rows, or not.
enum class ImagePass { kNone, kInRow, kAfterRows };

// The sparkle diagrams of an effect panel.
struct SparkleLayout {
  // Window extent in both directions, separate from the row's own wx and wy.
  int extent = 0;
  float a = 0, b = 0;      // viewport origin (W (0.56 + 0.22 s), H (a r + b))
  bool any_grade = false;  // marked when any of Sg15, Sg45, Sg75, G is set, else when Sg15 is
};

// One panel: its rows, mapping and the positions of its texts.
struct PanelLayout {
  // The members without a default, from here to `text`, are filled by position in the layout
  // functions below, so a member added or moved among them shifts every value after it.
  int rows;
  int wx, wy;
  float fx, a, b;  // viewport origin (W fx, H (a r + b))
  int plot_height;
  // Only a view, so the table of steps has to outlive the layout.
  std::span<const double> steps;
  graphs::SteppedScaleRule scale;
  int font_height;
  bool scale_text;
  Point2 scale_at;
  Point2 white_list, black_list;  // line 0; lines go down by list_step
  int list_step;
  // Does no range check of its own; callers pass rows from 0 to rows - 1, since any other row
  // would compute offsets outside the intended blocks.
  RowSource (*source)(int row);
  int flake_y0, flake_y1;  // the flake images' y range
  gfx::Color white_pen;
  gfx::Color text;  // scale text and histogram titles
  ImagePass image = ImagePass::kNone;
  bool normalised_profiles = false;  // the largest profile reaches the box top, else factor 0.009
  float bar_factor = 1.5f;
  int title_y = 0;
  SparkleLayout sparkle{};
  int shared_scale_row = -1;  // this row and the next share one scale
  // Null draws no labels; otherwise the table is indexed by row and needs at least `rows` entries.
  const char* const* labels = nullptr;
  Point2 label_at{};
  bool level_graphs = false;
};

// Bytes of one stored spectra block: 10 geometries x 31 bands x 8 bytes per double.
constexpr std::uint32_t kBlock = 2480;

// The main part starts its spectra at 72 with three white blocks, then three black ones (72 + 3 x
// 2480 = 7512), then the pair of row 0 at 14952 and 17432. Row 2, for example, reads white at 2552
// and black at 9992.
RowSource ColorOrdinary(int r) {
  if (r == 0) return {P::kMain, 14952, 17432, 0};
  return {P::kMain, 72 + kBlock * (r - 1), 7512 + kBlock * (r - 1), r};
}
// Two white and two black blocks come first, then seven white and seven black (9920 + 7 x 2480 =
// 27280). The image numbers jump between the groups: rows 0 and 1 use 4 and 5, rows 2 to 8 use 10
// to 16.
RowSource AbsorptionSolid(int r) {
  if (r < 2) return {P::kMix, kBlock * r, 4960 + kBlock * r, 4 + r};
  return {P::kMix, 9920 + kBlock * (r - 2), 27280 + kBlock * (r - 2), 8 + r};
}
// Rows 4 and 5 store white and black side by side, hence the step of two blocks: row 5 reads white
// at 24944 and black at 27424. Rows from 6 on lie in another part, where the black blocks start
// after room for ten white ones.
RowSource EffectOrdinary(int r) {
  if (r < 4) return ColorOrdinary(r);
  if (r < 6) return {P::kMain, 19984 + 2 * kBlock * (r - 4), 22464 + 2 * kBlock * (r - 4), r};
  return {P::kExtra, kBlock * (r - 6), 24800 + kBlock * (r - 6), r};
}
// Row 0 is the same data as row 0 of the ordinary panel; rows 1 to 3 repeat the main part's block
// arrangement in the second part and use image numbers 10 to 12.
RowSource EffectSolid(int r) {
  if (r == 0) return {P::kMain, 14952, 17432, 0};
  return {P::kSecond, 72 + kBlock * (r - 1), 7512 + kBlock * (r - 1), 9 + r};
}
// Row 0 lies at 34792, directly behind the seven white and seven black level blocks that
// DrawLevelGraphs reads from 72 and 17432.
RowSource FlopRows(int r) {
  if (r == 0) return {P::kMain, 34792, 37272, 0};
  return {P::kMain, 39976 + kBlock * (r - 1), 47416 + kBlock * (r - 1), r};
}

constexpr const char* kEffectLabels[8] = {"SUB", "  1", "  2", "  3", "EB1", "EB2", "EB3", "EB4"};
constexpr gfx::Color kRed = RGB(255, 0, 0), kAmber = RGB(255, 200, 80);
constexpr gfx::Color kAbsorptionWhite = RGB(230, 230, 20), kEffectWhite = RGB(220, 220, 0);
constexpr graphs::SteppedScaleRule kAllSteps16{0, 15, 16}, kAllSteps14{0, 13, 14};
// The flop-control rows never choose 350: their search stops below it.
constexpr graphs::SteppedScaleRule kFlopRowSteps{0, 11, 14};

// The row origin is the plot's bottom edge. Row 0 sits at 0.2 of the client height and its plot
// takes 200 of 1220 units, about 0.16 of the height, so it reaches up to about 0.04.
PanelLayout AbsorptionOrdinaryLayout() {
  PanelLayout l{
      4,        2015,       1220,      0.19f, 0.22f,         0.2f, 200, kReflectanceScaleSteps, kAllSteps16, 18, true,
      {0, 230}, {330, 208}, {330, 88}, 22,    ColorOrdinary, 0,    240, kAbsorptionWhite,       kRed};
  l.image = ImagePass::kInRow;
  l.normalised_profiles = true;
  l.title_y = 230;
  return l;
}
PanelLayout AbsorptionSolidLayout() {
  return {9,
          2015,
          1900,
          0.19f,
          0.109f,
          0.116f,
          200,
          kReflectanceScaleSteps,
          kAllSteps16,
          32,
          false,
          {0, 0},
          {330, 184},
          {1000, 184},
          36,
          AbsorptionSolid,
          0,
          180,
          kAbsorptionWhite,
          kRed};
}
// Holds what the effect panels have in common; the callers add sparkle positions, labels and the
// shared scale. The plot is 100 units high here, not 200, so text and list positions are on that
// smaller measure.
PanelLayout EffectLayout(int rows, int wy, float a, float b, int text_y, Point2 white, Point2 black,
                         RowSource (*source)(int), int flake_y0, int flake_y1) {
  PanelLayout l{rows, 2215,        wy,    0.175f, a,  b,      100,      kEffectScaleSteps, kAllSteps14,  11,
                true, {0, text_y}, white, black,  11, source, flake_y0, flake_y1,          kEffectWhite, kAmber};
  l.image = ImagePass::kAfterRows;
  l.title_y = text_y;
  return l;
}
PanelLayout MetallicOrdinaryLayout() {
  PanelLayout l = EffectLayout(7, 830, 0.14f, 0.142f, 112, {330, 104}, {330, 44}, EffectOrdinary, -5, 105);
  l.sparkle = {1630, 0.14f, 0.142f, false};
  l.shared_scale_row = 4;
  l.labels = kEffectLabels;
  l.label_at = {1770, 55};
  return l;
}
PanelLayout PearlOrdinaryLayout() {
  PanelLayout l = EffectLayout(8, 910, 0.124f, 0.127f, 111, {330, 106}, {330, 51}, EffectOrdinary, -2, 102);
  l.sparkle = {1750, 0.124f, 0.127f, true};
  l.shared_scale_row = 4;
  l.labels = kEffectLabels;
  l.label_at = {1750, 55};
  return l;
}
PanelLayout EffectSolidLayout() {
  PanelLayout l = EffectLayout(4, 800, 0.16f, 0.17f, 115, {330, 104}, {330, 44}, EffectSolid, 0, 120);
  l.sparkle = {1500, 0.16f, 0.18f, false};
  return l;
}
PanelLayout FlopLayout() {
  PanelLayout l{
      4,        2015,       1350,      0.19f, 0.19f,    0.18f, 200, kEffectScaleSteps, kFlopRowSteps, 20, true,
      {0, 230}, {330, 208}, {330, 88}, 22,    FlopRows, 0,     240, kEffectWhite,      kRed};
  l.image = ImagePass::kInRow;
  l.bar_factor = 2.5f;
  l.title_y = 230;
  l.level_graphs = true;
  return l;
}

// One constant object per panel; LayoutOf hands out their addresses, which stay valid for the
// whole run. They are built by ordinary functions, so no static initialiser elsewhere should rely
// on them.
const PanelLayout kAbsorptionOrdinary = AbsorptionOrdinaryLayout();
const PanelLayout kAbsorptionSolid = AbsorptionSolidLayout();
const PanelLayout kMetallicOrdinary = MetallicOrdinaryLayout();
const PanelLayout kPearlOrdinary = PearlOrdinaryLayout();
const PanelLayout kEffectSolid = EffectSolidLayout();
const PanelLayout kFlopPanel = FlopLayout();

// Kinds 1 and 2 share one solid panel, and kind 3 shows the same panel in both modes. Null means
// there is nothing to draw, and each caller has to test for it.
const PanelLayout* LayoutOf(int kind, int mode) {
  if (mode != 0 && mode != 1) return nullptr;
  switch (kind) {
    case 0:
      return mode == 0 ? &kAbsorptionOrdinary : &kAbsorptionSolid;
    case 1:
      return mode == 0 ? &kMetallicOrdinary : &kEffectSolid;
    case 2:
      return mode == 0 ? &kPearlOrdinary : &kEffectSolid;
    case 3:
      return &kFlopPanel;
    default:
      return nullptr;
  }
}

// The counts come from the settings and bound every loop over spectra, so they are limited here to
// what a block holds: ten geometries and 31 bands.
int GeometryCount() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int BandCount() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// `all_geometries`: the stored spectra of all ten geometries, also those beyond the count.
core::AngleSpectra ReadSpectra(int kind, P part, std::uint32_t offset, bool all_geometries = false) {
  core::AngleSpectra s{};
  platform::bytes::ByteReader in(RecordPartBytes(kind, part));
  const int geometries = all_geometries ? 10 : GeometryCount(), bands = BandCount();
  // The stride is 31 bands even when fewer are measured, so geometry 2, band 3 is at (2 x 31 + 3)
  // x 8 = 520 bytes past the offset. Geometries and bands that are not read stay zero.
  for (int g = 0; g < geometries; ++g)
    for (int l = 0; l < bands; ++l) s[g][l] = in.F64(offset + (g * 31 + l) * 8u);
  return s;
}

// Starts from `m`, so calls can be nested to take one maximum over several spectra. A reflectance
// of 0.42 counts as 42. With `m` as the first argument of std::max, a NaN sample is passed over
// instead of becoming the maximum.
double LargestPercent(const core::AngleSpectra& s, double m) {
  const int geometries = GeometryCount(), bands = BandCount();
  for (int g = 0; g < geometries; ++g)
    for (int l = 0; l < bands; ++l) m = std::max(m, 100.0 * s[g][l]);
  return m;
}

// A plot coordinate of a value; non-finite and huge values stay inside the integer range.
int PlotY(double reflectance, double full_scale, int height) {
  // Reflectance 0.5 at a full scale of 100 in a plot 200 high gives 100. The finite test has to
  // come before the clamp and the cast, because a NaN passes through std::clamp and cannot be
  // converted to int.
  const double y = full_scale > 0 ? reflectance * 100.0 * height / full_scale : 0.0;
  if (!std::isfinite(y)) return 0;
  return static_cast<int>(std::clamp(y, -32767.0, 32767.0));
}

// A value drawn at trunc(v f) in single precision, kept inside the integer range.
int ScaledY(float v, float f) {
  const float y = v * f;
  if (!std::isfinite(y)) return 0;
  return static_cast<int>(std::clamp(y, -32767.0f, 32767.0f));
}

void Segment(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void Outline(gfx::Canvas& dc, int x0, int x1, int height) {
  dc.MoveTo(x0, 0);
  dc.LineTo(x0, height);
  dc.LineTo(x1, height);
  dc.LineTo(x1, 0);
  dc.LineTo(x0, 0);
}

gfx::Pen SolidPen(gfx::Color c, int width = 1) { return gfx::Pen{gfx::PS_SOLID, width, c}; }

void SetAnisotropic(gfx::Canvas& dc, int wx, int wy, const gfx::Rect& client, int ox, int oy) {
  // GDI takes the extents into account only in this kind of mapping mode, so it is set first. The
  // negative viewport height turns y upwards: positive y lies above the origin, and text lists go
  // down by subtracting.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(wx, wy);
  dc.SetViewportExt(client.Width(), -client.Height());
  dc.SetViewportOrg(ox, oy);
}

void MapRow(gfx::Canvas& dc, const PanelLayout& layout, int row, const gfx::Rect& client) {
  const int w = client.Width(), h = client.Height();
  SetAnisotropic(dc, layout.wx, layout.wy, client, static_cast<int>(static_cast<float>(w) * layout.fx),
                 static_cast<int>(static_cast<float>(h) * (layout.a * static_cast<float>(row) + layout.b)));
}

// The histogram and bar boxes of a row: white histogram, white bars, black histogram, black bars.
constexpr struct {
  // `step` is the spacing of the vertical grid lines; the bars in ImageData are spaced by the same
  // 15 units.
  int x0, x1, step;
} kImageBoxes[4] = {{910, 1110, 20}, {1130, 1250, 15}, {1280, 1480, 20}, {1500, 1620, 15}};

// `height` must be at least 10, because height / 10 is the step of the horizontal lines and a step
// of zero would never end. The layouts use 100 and 200.
void ImageGrids(gfx::Canvas& dc, int height) {
  for (const auto& box : kImageBoxes) {
    for (int x = box.x0 + box.step; x < box.x1; x += box.step) Segment(dc, x, 0, x, height);
    for (int y = height / 10; y < height; y += height / 10) Segment(dc, box.x0, y, box.x1, y);
  }
}

void ImageData(gfx::Canvas& dc, const PanelLayout& layout, const PanelRowImage& image) {
  const float f = layout.normalised_profiles ? NormalisedProfileFactor(image) : 0.009f;
  const gfx::Color pens[3] = {RGB(200, 200, 200), RGB(255, 100, 100), layout.white_pen};
  constexpr int kHistogramX[2] = {910, 1280}, kBarX[2] = {1132, 1502};
  for (int p = 0; p < 3; ++p) {
    dc.SelectPen(SolidPen(pens[p]));
    for (int side = 0; side < 2; ++side) {
      // A profile has 100 points, drawn as 99 segments of 2 units, so it spans 198 of the 200
      // units of its box.
      const std::int32_t* v = image.profiles[side][p];
      for (int l = 0; l < 99; ++l)
        Segment(dc, kHistogramX[side] + 2 * l, ScaledY(static_cast<float>(v[l]), f), kHistogramX[side] + 2 * l + 2,
                ScaledY(static_cast<float>(v[l + 1]), f));
    }
  }
  // Seven bars of width 10 start 2 units inside the box; over white the last one covers 1222 to
  // 1232. A value of 61 with the factor 1.5 becomes 91, as the fraction is cut off.
  for (int side = 0; side < 2; ++side)
    for (int b = 0; b < 7; ++b)
      dc.FillSolidRect(kBarX[side] + 15 * b, 0, 10, ScaledY(image.bands[side][b], layout.bar_factor),
                       RGB(100, 200, 100));
}

void ImageOutlines(gfx::Canvas& dc, int height) {
  dc.SelectPen(SolidPen(RGB(150, 150, 150)));
  for (const auto& box : kImageBoxes) Outline(dc, box.x0, box.x1, height);
}

void ImageTitles(gfx::Canvas& dc, const PanelLayout& layout) {
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(layout.text);
  dc.TextOut(910, layout.title_y, "HISTOGRAM (WHITE)");
  dc.TextOut(1280, layout.title_y, "HISTOGRAM (BLACK)");
}

void DrawRow(gfx::Canvas& dc, const PanelLayout& layout, const core::PrimaryEditorWords& view, int row,
             const gfx::Rect& client) {
  const int kind = view.Kind;
  MapRow(dc, layout, row, client);
  const int ph = layout.plot_height;
  const bool image = layout.image == ImagePass::kInRow;

  // The order gives the layering: grid first, curves and histograms over it, the frames last so
  // that no curve covers them.
  dc.SelectPen(SolidPen(RGB(50, 50, 200)));
  for (int x = 20; x <= 280; x += 20) Segment(dc, x, 0, x, ph);
  for (int y = ph / 10; y < ph; y += ph / 10) Segment(dc, 0, y, 300, y);
  if (image) ImageGrids(dc, ph);

  const RowSource src = layout.source(row);
  const core::AngleSpectra white = ReadSpectra(kind, src.part, src.white);
  const core::AngleSpectra black = ReadSpectra(kind, src.part, src.black);
  double m = LargestPercent(black, LargestPercent(white, 0));
  const int pair = layout.shared_scale_row;
  if (pair >= 0 && (row == pair || row == pair + 1)) {
    // Both rows of the pair work out the same joint maximum, each reading the other's spectra. If
    // one peaks at 60 percent and the other at 130, both are scaled for 130 and can be compared by
    // eye.
    const RowSource other = layout.source(row == pair ? pair + 1 : pair);
    m = LargestPercent(ReadSpectra(kind, other.part, other.black),
                       LargestPercent(ReadSpectra(kind, other.part, other.white), m));
  }
  const int k = graphs::SteppedScaleIndex(layout.steps, m, layout.scale);
  // The percentage that lies at the top edge of the plot, also printed as the scale text.
  const double full = layout.steps[static_cast<std::size_t>(k)];
  const int geometries = GeometryCount(), bands = BandCount();

  // Each band takes 10 units, so 31 bands fill the 300 units of the frame. With fewer than two
  // bands no segment is drawn.
  auto curves = [&](const core::AngleSpectra& s, gfx::Color colour) {
    dc.SelectPen(SolidPen(colour));
    for (int g = 0; g < geometries; ++g)
      for (int l = 0; l + 1 < bands; ++l)
        Segment(dc, 10 * l, PlotY(s[g][l], full, ph), 10 * (l + 1), PlotY(s[g][l + 1], full, ph));
  };
  curves(white, layout.white_pen);
  curves(black, RGB(200, 200, 200));
  if (image) ImageData(dc, layout, ReadPanelRowImage(view, row));
  dc.SelectPen(SolidPen(RGB(0, 255, 255)));
  Outline(dc, 0, 300, ph);
  if (image) ImageOutlines(dc, ph);

  dc.SetBkColor(RGB(0, 0, 0));
  if (layout.scale_text) {
    dc.SetTextColor(layout.text);
    dc.TextOut(layout.scale_at.x, layout.scale_at.y, platform::text::Format("SCALE:%4.1f", full));
  }
  if (image) ImageTitles(dc, layout);
  // The list shows five geometries from here on; a first index of at most 5 keeps the last one at
  // 9, the end of the ten stored.
  const int first = std::clamp(view.ListFirstAngle, 0, 5);
  auto list = [&](const core::AngleSpectra& s, Point2 at, gfx::Color colour) {
    dc.SetTextColor(colour);
    for (int j = 0; j < 5; ++j) {
      const int g = first + j;
      core::ColourTriple xyz{}, lab{};
      core::SpectrumToXYZ(s[g], xyz, 99, 99);
      core::XYZToLab(xyz, lab, 99, 99);
      const double angle = static_cast<double>(core::MeasureConditions.AspecularAngles[g]);
      dc.TextOut(at.x, at.y - layout.list_step * j,
                 platform::text::Format("%3.0f: L* %6.2f a* %6.2f b* %6.2f", angle, lab[0], lab[1], lab[2]));
    }
  };
  // The five lines always show what the record holds, also for geometries beyond the count.
  list(ReadSpectra(kind, src.part, src.white, true), layout.white_list, RGB(220, 220, 220));
  list(ReadSpectra(kind, src.part, src.black, true), layout.black_list, RGB(160, 160, 160));

  // The flake images over white and over black, left of the plot, in the row's mapping.
  auto flake = [&](const core::AngleSpectra& s, int x_left) {
    graphs::FlakeImageLayout f;
    f.target = client;
    f.logical_width = layout.wx;
    f.logical_height = layout.wy;
    f.x_left = x_left;
    f.x_right = x_left + 150;
    f.y0 = layout.flake_y0;
    f.y1 = layout.flake_y1;
    f.band_count = 500;
    // One entry per measured geometry, the same length as the span of spectra passed beside it.
    std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(geometries));
    graphs::PaintFlakeBands(dc, f, std::span<const core::Spectrum31>(s.data(), static_cast<std::size_t>(geometries)),
                            xyz, 0, 0);
  };
  // Each image is 150 units wide: white covers -350 to -200, black -200 to -50, which leaves a gap
  // of 50 before the plot.
  flake(white, -350);
  flake(black, -200);
  if (layout.labels) {
    MapRow(dc, layout, row, client);  // the flake images leave their own mapping
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(RGB(250, 250, 250));
    dc.TextOut(layout.label_at.x, layout.label_at.y, layout.labels[row]);
  }
}

// The second pass of an effect row without the toggle: its histograms and bars.
void DrawImageRow(gfx::Canvas& dc, const PanelLayout& layout, const core::PrimaryEditorWords& view, int row,
                  const gfx::Rect& client) {
  // The first pass has drawn all rows by now and left the mapping of a later step, so the row's
  // mapping is set again.
  MapRow(dc, layout, row, client);
  const int ph = layout.plot_height;
  dc.SelectPen(SolidPen(RGB(50, 50, 200)));
  ImageGrids(dc, ph);
  ImageData(dc, layout, ReadPanelRowImage(view, row));
  ImageOutlines(dc, ph);
  ImageTitles(dc, layout);
}

// The map's green of cell (p, q): the product of its two fractions, raised to 0.6.
int SparkleGreen(int p, int q) {
  // Cell (50, 50) gives 0.25 to the power 0.6, about 0.435, then 13 of 32 steps and a green of
  // 104. The coarse steps of 8 are what lets DrawSparkle join neighbouring cells.
  const double v = 100.0 * std::pow((p / 100.0) * (q / 100.0), 0.6);
  return std::clamp(8 * static_cast<int>(32.0 * v / 100.0), 0, 255);
}

void DrawSparkle(gfx::Canvas& dc, const PanelLayout& layout, int kind, int mode, int row, int side,
                 const core::TextureValues& t, const gfx::Rect& client) {
  const SparkleLayout& s = layout.sparkle;
  const int w = client.Width(), h = client.Height();
  SetAnisotropic(dc, s.extent, s.extent, client,
                 static_cast<int>(static_cast<float>(w) * (0.56f + 0.22f * static_cast<float>(side))),
                 static_cast<int>(static_cast<float>(h) * (s.b + s.a * static_cast<float>(row))));
  // Neighbouring cells of one colour are filled as one rectangle; the pixels are the same.
  for (int q = 0; q < 100; ++q)
    for (int p = 0; p < 100;) {
      const int green = SparkleGreen(p, q);
      // Extends the run while the colour stays the same; `end` starts at p + 1, so the loop always
      // moves on. In row q = 0 every cell is 0 and one rectangle covers the whole row.
      int end = p + 1;
      while (end < 100 && SparkleGreen(end, q) == green) ++end;
      dc.FillSolidRect(gfx::Rect{2 * p, 2 * q, 2 * end, 2 * q + 2}, RGB(0, green, 0));
      p = end;
    }
  // The strip beside the map, blue rising with height in the same steps of 8: c = 50 gives 16
  // steps, a blue of 128.
  for (int c = 0; c < 100; ++c)
    dc.FillSolidRect(gfx::Rect{220, 2 * c, 300, 2 * c + 2}, RGB(0, 0, std::clamp(8 * (32 * c / 100), 0, 255)));
  dc.SelectPen(SolidPen(RGB(150, 150, 150)));
  for (int j = 1; j <= 9; ++j) {
    Segment(dc, 20 * j, 0, 20 * j, 200);
    Segment(dc, 0, 20 * j, 200, 20 * j);
    Segment(dc, 220, 20 * j, 300, 20 * j);
  }
  dc.SelectPen(SolidPen(RGB(200, 200, 200)));
  Outline(dc, 0, 200, 200);
  Outline(dc, 220, 300, 200);
  // The map, strip and grids are drawn in any case; only the markers depend on the stored values.
  if (!SparkleMarked(kind, mode, t)) return;
  const gfx::Color markers[3] = {RGB(255, 100, 100), RGB(150, 150, 10), RGB(90, 90, 0)};
  auto circle = [&](float x, float y) {
    // The cut to integers comes first, then the radius of 7 is applied, so every marker has the
    // same size.
    const int cx = ScaledY(x, 1.0f), cy = ScaledY(y, 1.0f);
    dc.Ellipse(cx - 7, cy - 7, cx + 7, cy + 7);
  };
  for (int a = 0; a < 3; ++a) {
    dc.SelectPen(SolidPen(markers[a]));
    const float sg = t[static_cast<std::size_t>(3 * a)], si = t[static_cast<std::size_t>(3 * a + 1)],
                sa = t[static_cast<std::size_t>(3 * a + 2)];
    // On the map 50 is full scale for both axes, so a value of 25 lies in the middle at 100. On
    // the strip 20 is full scale, and the three angles stand at x = 230, 250 and 270, with G at
    // 290.
    circle(si * 200 / 50, sa * 200 / 50);
    circle(static_cast<float>(230 + 20 * a), sg * 200 / 20);
  }
  dc.SelectPen(SolidPen(RGB(0, 255, 255)));
  circle(290, t[core::kTextureG] * 200 / 20);
}

// The bottom of the flop-control panel: reflectance of five geometries against the
// concentrations of C01 to C07, and the levels' image values and gloss.
void DrawLevelGraphs(gfx::Canvas& dc, const core::PrimaryEditorWords& view, const gfx::Rect& client) {
  const int kind = view.Kind;
  platform::bytes::ByteReader main(RecordPartBytes(kind, P::kMain));
  double c[7], cmax = 0;
  float gloss[7];
  core::AngleSpectra white[7], black[7];
  double m = 0;
  for (int p = 0; p < 7; ++p) {
    c[p] = main.F64(39752u + 8u * static_cast<std::uint32_t>(p));
    // Stays 0 when no concentration is positive; the curves are then left out, because x_of
    // divides by it.
    if (c[p] > cmax) cmax = c[p];
    gloss[p] = main.F32(39892u + 4u * static_cast<std::uint32_t>(p));
    // Graphs of geometries beyond the count show what the record holds; the scale below
    // takes only the measured geometries.
    white[p] = ReadSpectra(kind, P::kMain, 72 + kBlock * static_cast<std::uint32_t>(p), true);
    black[p] = ReadSpectra(kind, P::kMain, 17432 + kBlock * static_cast<std::uint32_t>(p));
    m = LargestPercent(black[p], LargestPercent(white[p], m));
  }
  // One scale for all five graphs, taken over the seven levels on both white and black although
  // only the white curves are drawn here.
  const double full = kEffectScaleSteps[graphs::SteppedScaleIndex(kEffectScaleSteps, m, kAllSteps14)];
  const int w = client.Width(), h = client.Height(), bands = BandCount();
  const int first = std::clamp(view.ListFirstAngle, 0, 5);
  // The largest concentration lies at the right edge: with 1, 5 and 10 and a width of 240 the
  // levels stand at 24, 120 and 240. Must not be called while cmax is 0.
  auto x_of = [&](int p, int width) { return static_cast<int>(width * c[p] / cmax); };

  for (int i = 0; i < 5; ++i) {
    const int g = first + i;
    // The five graphs start 0.135 of the width apart, and each takes 240 of 1900 units, about
    // 0.126, so they do not overlap. The bottom edge at 0.97 of the height puts them below the
    // last row of the panel.
    SetAnisotropic(dc, 1900, 1400, client, static_cast<int>(w * (0.135 * i + 0.012)), static_cast<int>(h * 0.97));
    dc.SelectPen(SolidPen(RGB(50, 50, 200)));
    for (int x = 40; x <= 200; x += 40) Segment(dc, x, 0, x, 200);
    for (int y = 20; y <= 180; y += 20) Segment(dc, 0, y, 240, y);
    if (cmax != 0) {
      dc.SelectPen(SolidPen(kEffectWhite));
      for (int p = 0; p < 6; ++p) {
        // A zero concentration ends the curve before that level, as a segment to it would run back
        // to x = 0. The test looks only at the right end, so a first level of zero still starts a
        // curve at the left edge.
        if (c[p + 1] == 0) continue;
        // One line per wavelength band across the levels, not one spectrum per level as in the
        // rows above.
        for (int l = 0; l < bands; ++l)
          Segment(dc, x_of(p, 240), PlotY(white[p][g][l], full, 200), x_of(p + 1, 240),
                  PlotY(white[p + 1][g][l], full, 200));
      }
    }
    dc.SelectPen(SolidPen(RGB(0, 255, 255)));
    Outline(dc, 0, 240, 200);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(kRed);
    dc.TextOut(0, 230,
               platform::text::Format("SCALE:%4.1f %3.0f deg.", full,
                                      static_cast<double>(core::MeasureConditions.AspecularAngles[g])));
  }

  SetAnisotropic(dc, 1900, 1400, client, static_cast<int>(w * 0.7), static_cast<int>(h * 0.97));
  dc.SelectPen(SolidPen(RGB(50, 50, 200)));
  for (int x = 90; x <= 450; x += 90) Segment(dc, x, 0, x, 200);
  for (int y = 20; y <= 180; y += 20) Segment(dc, 0, y, 540, y);
  // Joins a value of the seven levels by the same rules for zero concentrations as the reflectance
  // graphs. `value` is called with levels 0 to 6; with factor 5 the box top stands for 40.
  auto polyline = [&](auto value, float f) {
    if (cmax == 0) return;
    for (int p = 0; p < 6; ++p)
      if (c[p + 1] != 0) Segment(dc, x_of(p, 540), ScaledY(value(p), f), x_of(p + 1, 540), ScaledY(value(p + 1), f));
  };
  const bool texture = view.ImageToggle != 0;
  // Black is drawn first, so the curves over white lie on top where they cross.
  for (int side : {1, 0}) {
    const gfx::Color pen = side == 1 ? RGB(255, 100, 100) : kEffectWhite;
    if (!texture) {
      float bands_of[7][7];
      for (int p = 0; p < 7; ++p) {
        // The levels' image data have the numbers 10 to 16, whichever row of the panel is shown.
        core::PrimaryRowImage parts;
        core::ReadPrimaryRowImage(kind, 10 + p, side == 1, 0, parts);
        std::copy(parts.stats[3], parts.stats[3] + 7, bands_of[p]);
      }
      dc.SelectPen(SolidPen(pen));
      for (int b = 0; b < 7; ++b) polyline([&](int p) { return bands_of[p][b]; }, 5.0f);
    } else {
      core::TextureValues values[7];
      for (int p = 0; p < 7; ++p) core::ReadPrimaryRowTexture(kind, 10 + p, side == 1, values[p]);
      for (int v = 0; v < 10; ++v) {
        if (v == core::kTextureG)
          dc.SelectPen(SolidPen(side == 1 ? RGB(250, 50, 250) : RGB(50, 250, 250), 3));
        else
          dc.SelectPen(SolidPen(pen));
        polyline([&](int p) { return values[p][static_cast<std::size_t>(v)]; }, 5.0f);
      }
    }
  }
  dc.SelectPen(SolidPen(RGB(255, 255, 255)));
  // Gloss has its own factor: 100 reaches the box top at 200.
  polyline([&](int p) { return gloss[p]; }, 2.0f);
  dc.SelectPen(texture ? SolidPen(RGB(50, 250, 50), 2) : SolidPen(RGB(150, 150, 150)));
  Outline(dc, 0, 540, 200);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(kRed);
  dc.TextOut(0, 230, "Image Parameter & Gloss.");
}

}  // namespace

// `m` is a percentage, not a reflectance. For two rows that share a scale the caller must pass
// their joint maximum, because this function looks only at `m`; without a panel the result is 0.
double PanelRowFullScale(int kind, int mode, double m) {
  const PanelLayout* layout = LayoutOf(kind, mode);
  if (!layout) return 0;
  return layout->steps[static_cast<std::size_t>(graphs::SteppedScaleIndex(layout->steps, m, layout->scale))];
}

PanelRowImage ReadPanelRowImage(const core::PrimaryEditorWords& view, int row) {
  PanelRowImage out;
  const PanelLayout* layout = LayoutOf(view.Kind, view.PanelMode);
  // The row is tested before the layout's source function runs, since that function accepts any
  // number.
  if (!layout || row < 0 || row >= layout->rows) return out;
  const int word = layout->source(row).word;
  for (int side = 0; side < 2; ++side) {
    core::PrimaryRowImage parts;
    // When this read fails, the side keeps the profiles and bands it began with, and the other
    // side and the texture values are still read.
    if (core::ReadPrimaryRowImage(view.Kind, word, side == 1, view.ImageAngle, parts)) {
      engine::HistogramToLabProfiles(parts.histogram, parts.ranges, out.profiles[side]);
      std::copy(parts.stats[3], parts.stats[3] + 7, out.bands[side]);
    }
    core::ReadPrimaryRowTexture(view.Kind, word, side == 1, out.texture[side]);
  }
  return out;
}

// Takes one factor from both sides and all profiles, so their heights stay comparable. A largest
// value of 4000 gives 0.05, which puts it at 200, the plot height of the one layout that uses
// this. The fixed result for 0 avoids the division.
float NormalisedProfileFactor(const PanelRowImage& image) {
  std::int32_t largest = 0;
  for (const auto& side : image.profiles)
    for (const auto& profile : side)
      for (std::int32_t v : profile) largest = std::max(largest, v);
  return largest == 0 ? 0.018f : 200.0f / static_cast<float>(largest);
}

// Only the ordinary panel of kind 2 accepts any of the four values: a record with nothing but G
// set is marked there and left unmarked in the other panels.
bool SparkleMarked(int kind, int mode, const core::TextureValues& t) {
  if (kind == 2 && mode == 0)
    return t[core::kTextureSg15] != 0 || t[core::kTextureSg45] != 0 || t[core::kTextureSg75] != 0 ||
           t[core::kTextureG] != 0;
  return t[core::kTextureSg15] != 0;
}

void PaintPrimaryPanel(gfx::Canvas& dc, const gfx::Rect& client, const core::PrimaryEditorWords& view) {
  dc.FillSolidRect(client, RGB(0, 0, 0));
  const PanelLayout* layout = LayoutOf(view.Kind, view.PanelMode);
  // Leaves after the black fill and before SaveDC, so an unknown kind shows an empty panel and the
  // saved state stays balanced.
  if (!layout || client.Width() <= 0 || client.Height() <= 0) return;
  // The matching RestoreDC gives the caller back its mapping, font, pens and text colours, all of
  // which the painters change. A return added between the two would have to restore as well.
  const int saved = dc.SaveDC();
  dc.SelectFont(gfx::Font::Create(layout->font_height, 0, 0, 0, gfx::FW_NORMAL, false, false, false,
                                  gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  for (int r = 0; r < layout->rows; ++r) DrawRow(dc, *layout, view, r, client);
  if (layout->image == ImagePass::kAfterRows) {
    for (int r = 0; r < layout->rows; ++r) {
      // The toggle chooses between histograms and sparkle diagrams for the effect panels; panels
      // that draw their images within the rows do not reach this test.
      if (view.ImageToggle == 0) {
        DrawImageRow(dc, *layout, view, r, client);
        continue;
      }
      const PanelRowImage image = ReadPanelRowImage(view, r);
      for (int side = 0; side < 2; ++side)
        DrawSparkle(dc, *layout, view.Kind, view.PanelMode, r, side, image.texture[side], client);
    }
  }
  if (layout->level_graphs) DrawLevelGraphs(dc, view, client);
  dc.RestoreDC(saved);
}

}  // namespace gui::primarydata
