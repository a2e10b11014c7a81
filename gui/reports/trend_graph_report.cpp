// Report types 17 to 20: the trend graph page. Graph bands stacked down the page, the items
// along each band, one policy per type for its graphs, lines and labels; under the last band
// a colour patch and a flake strip of the standard and of the compare for every item.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/state/colour_diff_state.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/trend_data.h"
#include "gui/colordiff/trend_views.h"
#include "gui/graphs/flake_painters.h"
#include "gui/reports/colour_data_layouts.h"
#include "gui/reports/colour_data_report.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
namespace cd = gui::colordiff;
using platform::text::Format;

namespace {

using ScaleTable = std::array<double, 12>;
// The chosen entry is the divisor s of the plotted values, so it is the value at full deflection:
// with s = 5 a DL* of 2.5 lies 250 units above the middle of its band. One stored index serves all
// three tables, so they keep the same length, and index 6 means 5 here, 25 in kLabSteps and 20 in
// kSparkleSteps.
constexpr ScaleTable kDeltaSteps = {0, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100};
constexpr ScaleTable kLabSteps = {0, 1, 2.5, 5, 10, 20, 25, 50, 80, 100, 120, 150};
constexpr ScaleTable kSparkleSteps = {0, 1, 2.5, 5, 10, 15, 20, 25, 30, 50, 80, 100};

gfx::Pen Solid(int r, int g, int b, int width = 1) { return gfx::Pen{gfx::PS_SOLID, width, gfx::RGB(r, g, b)}; }

const gfx::Color kScaleText = gfx::RGB(150, 255, 150), kNameText = gfx::RGB(150, 255, 255);

// The mapping of one band: u across (0..2000), v down from the band's top (0..1000).
struct Band {
  // x0 and y0 are twips added after scaling; xi and yi are added to plot units before scaling, as
  // PatchAndStrip does, so the two pairs cannot be exchanged.
  float x0, y0, xi, yi;
  int X(double u) const { return static_cast<int>(u * 1.5 * 3.0 + x0); }
  // MM_TWIPS counts y upwards, hence the minus sign: a growing v runs down the page. A band is
  // 2000 * 4.5 = 9000 twips wide and 1000 * 1.5 = 1500 high.
  int Y(double v) const { return -static_cast<int>(v * 1.5 + y0); }
  // Text hangs from its top edge, so it is raised by 100 twips, half the page font's height of
  // 200, to centre it on v.
  int LabelY(double v) const { return -static_cast<int>(v * 1.5 + y0 - 100); }
};

// The pitch follows the client height while the band height stays fixed. With rc.cy = 1000, band 0
// has down = 160 * 12 = 1920 and starts at 2720 twips, and band 1 starts at 4640, leaving 420
// between them. The divisor stays 5 on pages of four graphs too, so their bands keep the same
// places.
Band BandOf(int k, gfx::Size rc, int image_lift) {
  const float left = static_cast<float>(rc.cx * 0.08);
  const float down = static_cast<float>(rc.cy * ((k + 1) * 0.8 / 5)) * 12;
  return Band{left + 1200, down + 800, left + 200, down - static_cast<float>(image_lift)};
}

// A polyline through the valid items of one line of one band.
class Trace {
 public:
  // Draws with the pen in use, so the caller selects it first. The first point is only stored, and
  // a lone item therefore leaves no line. Skipped items never get here, so the line runs straight
  // across their gap. The MoveTo is repeated each time because other traces and dots move the
  // canvas position in between.
  void To(gfx::Canvas& dc, const Band& band, double u, int v) {
    if (started_) {
      dc.MoveTo(band.X(u_), band.Y(v_));
      dc.LineTo(band.X(u), band.Y(v));
    }
    started_ = true, u_ = u, v_ = v;
  }

 private:
  bool started_ = false;
  double u_ = 0;
  int v_ = 0;
};

void Frame(gfx::Canvas& dc, const Band& band, const gfx::Pen& frame, const std::vector<int>& positions) {
  dc.SelectPen(frame);
  dc.MoveTo(band.X(0), band.Y(0));
  dc.LineTo(band.X(0), band.Y(1000));
  dc.LineTo(band.X(2000), band.Y(1000));
  dc.LineTo(band.X(2000), band.Y(0));
  dc.LineTo(band.X(0), band.Y(0));
  // The grid goes in dark grey over the border; the frame pen then comes back for the ticks and
  // for the middle line, which must be drawn after the grid line at 500 to cover it.
  dc.SelectPen(Solid(50, 50, 50));
  for (int v = 100; v <= 900; v += 100) dc.MoveTo(band.X(0), band.Y(v)), dc.LineTo(band.X(2000), band.Y(v));
  for (const int u : positions) dc.MoveTo(band.X(u), band.Y(0)), dc.LineTo(band.X(u), band.Y(1000));
  dc.SelectPen(frame);
  for (const int v : {0, 1000}) dc.MoveTo(band.X(-10), band.Y(v)), dc.LineTo(band.X(0), band.Y(v));
  dc.MoveTo(band.X(-10), band.Y(500));
  dc.LineTo(band.X(2000), band.Y(500));
}

struct PagePolicy {
  int graphs;
  const ScaleTable* steps;
  // Subtracted from yi before the 1.5 scaling, so a larger value moves the patches up. The images
  // of a fifth band need more lift than those of a fourth: with rc.cy = 1000 the fifth band ends
  // at 11900 twips and its patches start at (180 + 8100) * 1.5 = 12420.
  int image_lift;
  gfx::Pen frame;
  const char* names[5];
};

// A type outside 17 to 20 takes the nearest policy. The table is built once, on the first call,
// and the reference stays valid afterwards.
const PagePolicy& PolicyOf(int type) {
  static const PagePolicy kPolicies[4] = {
      {5, &kDeltaSteps, 1500, Solid(100, 100, 100), {"DL*", "Da*", "Db*", "DC*", "DH*"}},
      {5, &kLabSteps, 1500, Solid(100, 100, 100, 10), {"L*", "a*", "b*", "C*", "h Dg."}},
      {4, &kSparkleSteps, 1000, Solid(100, 100, 100), {"S_a", "S_i", "S_g", "G", ""}},
      {4, &kSparkleSteps, 1000, Solid(100, 100, 100), {"DS_a", "DS_i", "DS_g", "DG", ""}},
  };
  return kPolicies[std::clamp(type - 17, 0, 3)];
}

void Label(gfx::Canvas& dc, gfx::Color colour, int x, int y, const std::string& text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// The patch and flake strip of one side of an item: the colour of `patch_row` and the
// geometries of set rows `strip_first` onwards, between u pair `x` under the band.
void PatchAndStrip(gfx::Canvas& dc, const Band& band, const core::TrendDataSetRecord& t, int patch_row, int strip_first,
                   const int (&x)[2]) {
  const core::ColourTriple xyz{t.XYZTable[patch_row][0], t.XYZTable[patch_row][1], t.XYZTable[patch_row][2]};
  int rgb[3] = {};
  core::XYZToDisplayRGB(xyz, rgb);
  const int xi = static_cast<int>(band.xi), yi = static_cast<int>(band.yi);
  dc.SetMapMode(gfx::MM_TWIPS);
  // The patch covers 180 to 650 units below yi and the flake strip 700 to 1400, both with the same
  // offsets and factors, so a change to one has to be made to the other.
  dc.FillSolidRect(gfx::Rect{static_cast<int>((x[0] + xi) * 1.5 * 3.0), -static_cast<int>((180 + yi) * 1.5),
                             static_cast<int>((x[1] + xi) * 1.5 * 3.0), -static_cast<int>((650 + yi) * 1.5)},
                   gfx::RGB(rgb[0], rgb[1], rgb[2]));
  std::array<core::ColourTriple, 10> strip{};
  std::array<core::Spectrum31, 10> none{};
  // The strip holds ten colours, so further geometries are dropped. Entries that are not filled,
  // or whose row falls outside the table, stay at zero XYZ.
  const int geometries = std::min(static_cast<int>(t.GeometryCount), 10);
  for (int g = 0; g < geometries; ++g) {
    const int row = strip_first + g;
    if (row < 0 || row >= core::kTrendRows) continue;
    strip[static_cast<std::size_t>(g)] = {t.XYZTable[row][0], t.XYZTable[row][1], t.XYZTable[row][2]};
  }
  graphs::FlakeImageLayout layout;
  layout.x_left = x[0], layout.x_right = x[1];
  layout.y0 = 700, layout.y1 = 1400;
  layout.band_count = 500;
  graphs::PrintFlakeImage(dc, band.xi, band.yi, layout, none, strip, 1, 0, 1.5f, 3.0f);
}

// The rows of the item at position `item` of the page: the sparkle graphs' items are the sets
// whatever the mode, at the current geometry.
cd::TrendRows ItemRows(const core::TrendDataSetRecord& t, int item, bool sets) {
  const int G = t.GeometryCount;
  cd::TrendRows rows;
  if (sets) {
    // The whole set must fit in the table, not just the row at the current geometry.
    rows.valid = item < t.SetCount && G > 0 && (item + 1) * G <= core::kTrendRows;
    // Rows run set by set, with G geometries in each: with G = 5, current geometry 2 and standard
    // set 0, item 3 gives standard row 2 and sample row 17. Both are range checked below because
    // PatchAndStrip indexes XYZTable with them.
    rows.standard = t.StandardSet * G + t.CurrentGeometry;
    rows.sample = item * G + t.CurrentGeometry;
    rows.valid = rows.valid && rows.standard >= 0 && rows.standard < core::kTrendRows && rows.sample >= 0 &&
                 rows.sample < core::kTrendRows;
  } else {
    rows = cd::TrendPositionRows(t, item);
  }
  return rows;
}

// One item's place on one band: its position across, its dot's radius (larger for the
// highlighted item), the band's traces, and the page's scale.
struct ItemMark {
  // Band and traces are borrowed from the page loop, so a mark must not outlive the band it was
  // made for.
  const Band& band;
  Trace* traces;
  int k;
  double u;
  int r;
  double s;
  bool dots;
};

// The dots' width factor (right / width) / (bottom / height) is 1 for a client rectangle at
// the origin, which the view's always is.
constexpr double kDotAspect = 1.0;

// v counts down from the band's top, so callers pass 1000 minus the height. The radius is added
// after scaling and is in twips: 50 gives a dot 100 twips across. Outline and fill are the pen and
// brush in use.
void Dot(gfx::Canvas& dc, const ItemMark& m, double v) {
  const int w = static_cast<int>(m.r * kDotAspect);
  dc.Ellipse(static_cast<int>(m.u * 4.5 - w + m.band.x0), -static_cast<int>(v * 1.5 - m.r + m.band.y0),
             static_cast<int>(m.u * 4.5 + w + m.band.x0), -static_cast<int>(v * 1.5 + m.r + m.band.y0));
}

// The compare's L*a*b* (lc) less the standard's (ls), and their DE*ab.
struct ItemDifference {
  // Both point into the record's LabTable, so they are valid only as long as the record is
  // unchanged.
  const float* ls;
  const float* lc;
  float dl, da, db;
  double de;
};

// The rows index the tables unchecked; call it only with rows marked valid.
ItemDifference DifferenceOf(const core::TrendDataSetRecord& t, const cd::TrendRows& rows) {
  const float* ls = t.LabTable[rows.standard];
  const float* lc = t.LabTable[rows.sample];
  const float dl = lc[0] - ls[0], da = lc[1] - ls[1], db = lc[2] - ls[2];
  const double de =
      std::sqrt(static_cast<double>(dl) * dl + static_cast<double>(da) * da + static_cast<double>(db) * db);
  return {ls, lc, dl, da, db, de};
}

// Type 17: the colour difference's envelope, the item's verdict dot and the band's difference.
void DrawDeltaItem(gfx::Canvas& dc, const ItemMark& m, const core::TrendDataSetRecord& t, const cd::TrendRows& rows) {
  const Band& band = m.band;
  Trace* traces = m.traces;
  const double u = m.u, s = m.s;
  const int k = m.k;
  const auto [ls, lc, dl, da, db, de] = DifferenceOf(t, rows);
  // Column 0 of LChTable is C* and column 1 the hue angle, the order in which DrawLabItem reads
  // them with k - 3.
  const float dc_ = t.LChTable[rows.sample][0] - t.LChTable[rows.standard][0];
  // The envelope mirrors DE about the middle and is the same on every band: DE 2 at scale 5 gives
  // 700 and 300.
  const int e1 = static_cast<int>(de * 500 / s + 500), e2 = static_cast<int>(-de * 500 / s + 500);
  dc.SelectPen(Solid(30, 80, 30, 10));
  traces[0].To(dc, band, u, e1);
  traces[1].To(dc, band, u, e2);
  if (m.dots) {
    // Limits are kept for ten geometries: an item past them keeps the pen in use.
    const int verdict = rows.geometry < 10 ? engine::JudgeTolerance(t.Tolerance, {ls[0], ls[1], ls[2]},
                                                                    {lc[0], lc[1], lc[2]}, rows.geometry)
                                           : 0;
    // Any other verdict leaves the envelope's green pen and whichever brush was selected last.
    if (verdict == -1) dc.SelectPen(Solid(255, 0, 0, 10)), dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(250, 50, 50)));
    if (verdict == 1) dc.SelectPen(Solid(50, 200, 200, 10)), dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(50, 250, 250)));
    // 1000 - e1 is the upper side of the envelope, because v runs downwards.
    Dot(dc, m, 1000 - e1);
  }
  static const gfx::Pen kPens[5] = {Solid(200, 220, 220, 10), Solid(255, 100, 100, 10), Solid(255, 255, 0, 10),
                                    Solid(50, 200, 200, 10), Solid(250, 30, 250, 10)};
  // DH comes from what DL and DC leave of DE, so it has no sign: DE 3, DL 1 and DC 2 give sqrt(9 -
  // 1 - 4) = 2. Rounding can take the remainder just below zero, and the max keeps the root from
  // becoming NaN.
  const double dh = std::sqrt(std::max(0.0, de * de - static_cast<double>(dl) * dl - static_cast<double>(dc_) * dc_));
  const double d[5] = {dl, da, db, dc_, dh};
  dc.SelectPen(kPens[k]);
  // Zero lies in the middle and positive values go up: -1 at scale 5 gives 400, drawn at v = 600.
  traces[2].To(dc, band, u, 1000 - static_cast<int>(d[k] * 500 / s + 500));
}

// Type 18: the colour difference, the item's pass or fail dot, and the band's value of the
// standard and of the compare.
void DrawLabItem(gfx::Canvas& dc, const ItemMark& m, const core::TrendDataSetRecord& t, const cd::TrendRows& rows) {
  const Band& band = m.band;
  Trace* traces = m.traces;
  const double u = m.u, s = m.s;
  const int k = m.k;
  const double de = DifferenceOf(t, rows).de;
  // DE rises from the bottom edge and reaches only half the band's height at full scale, unlike
  // the L* and C* values, which use all of it.
  const int d = static_cast<int>(de * 500 / s);
  dc.SelectPen(Solid(30, 80, 30));
  traces[0].To(dc, band, u, 1000 - d);
  if (m.dots) {
    const int failed = t.FailTable[rows.sample];
    if (failed == 0) dc.SelectPen(Solid(50, 200, 200, 10));
    if (failed == 1) dc.SelectPen(Solid(255, 0, 0));
    Dot(dc, m, 1000 - d);
  }
  // Indexed by band and side: the darker pen is the standard's, the brighter one the compare's.
  static const gfx::Pen kPens[5][2] = {{Solid(100, 100, 100, 10), Solid(200, 220, 220, 10)},
                                       {Solid(150, 50, 50, 10), Solid(255, 100, 100, 10)},
                                       {Solid(150, 150, 0, 10), Solid(255, 255, 0, 10)},
                                       {Solid(50, 120, 120, 10), Solid(50, 200, 200, 10)},
                                       {Solid(40, 40, 130, 10), Solid(0, 100, 255, 10)}};
  const int sides[2] = {rows.standard, rows.sample};
  for (int side = 0; side < 2; ++side) {
    const int row = sides[side];
    const double value = k < 3 ? t.LabTable[row][k] : t.LChTable[row][k - 3];
    // L* and C* run from 0 at the bottom to s at the top, a* and b* from -s/2 to s/2 about the
    // middle, and the hue over 360 degrees whatever the scale. With s = 100, L* 60 lands at v =
    // 400, a* -20 at v = 700 and a hue of 90 at v = 750. DrawBandLabels prints these same ranges,
    // so change them together.
    const int y = k == 0 || k == 3 ? static_cast<int>(value * 1000 / s)
                  : k < 3          ? static_cast<int>(value * 1000 / s + 500)
                                   : static_cast<int>(value * 1000 / 360);
    dc.SelectPen(kPens[k][side]);
    traces[1 + side].To(dc, band, u, 1000 - y);
  }
}

// Types 19 and 20: the set's sparkle values (or their differences) of the band.
void DrawSparkleItem(gfx::Canvas& dc, const ItemMark& m, const core::TrendDataSetRecord& t, int type, int item) {
  const Band& band = m.band;
  Trace* traces = m.traces;
  const double u = m.u, s = m.s;
  const int k = m.k;
  const bool delta = type == 20;
  const int set = item;
  // The order matches the band names of the policy. The last entry points at a single value per
  // set, which is why the loop below reads one line for k = 3 and three for the others.
  const float* values[4] = {delta ? t.DeltaSparkleArea[set] : t.SparkleArea[set],
                            delta ? t.DeltaSparkleIntensity[set] : t.SparkleIntensity[set],
                            delta ? t.DeltaSparkleGrade[set] : t.SparkleGrade[set],
                            delta ? &t.DeltaGraininess[set] : &t.Graininess[set]};
  static const gfx::Pen kPens[3] = {Solid(200, 220, 220), Solid(255, 100, 100), Solid(255, 255, 0)};
  for (int line = 0; line < (k == 3 ? 1 : 3); ++line) {
    const double x = values[k][line];
    // Differences are centred and plain values start at the bottom: 2.5 at scale 10 lands at v =
    // 375 for type 20 and at v = 750 for type 19.
    const int y = delta ? static_cast<int>(x * 500 / s + 500) : static_cast<int>(x * 1000 / s);
    dc.SelectPen(kPens[line]);
    traces[line].To(dc, band, u, 1000 - y);
  }
}

// A band's scale and name at its left; under the last band, the numbers of the page's first
// and last items.
void DrawBandLabels(gfx::Canvas& dc, const Band& band, const PagePolicy& policy, int type, int k, double s,
                    const gfx::Font& font) {
  dc.SetMapMode(gfx::MM_TWIPS);
  dc.SelectFont(font);
  dc.SetBkColor(gfx::RGB(255, 255, 255));
  const std::string name = Format("%2s", policy.names[k]);
  if (type == 17) {
    Label(dc, kScaleText, band.X(-125), band.LabelY(0), Format("%5.1f", s));
    Label(dc, kScaleText, band.X(-125), band.LabelY(500), "  0.0");
    Label(dc, kScaleText, band.X(-125), band.LabelY(960), Format("%5.1f", -s));
    Label(dc, kNameText, band.X(-165), band.LabelY(500), name);
  } else if (type == 18) {
    const int x = band.X(-150);
    if (k == 0 || k == 3) {
      Label(dc, kScaleText, x, band.Y(-50), Format(" %5.1f", s));
      Label(dc, kScaleText, x, band.Y(950), "   0.0");
    } else if (k < 3) {
      Label(dc, kScaleText, x, band.Y(-50), Format(" %5.1f", s / 2));
      Label(dc, kScaleText, x, band.Y(450), "   0.0");
      // The minus sign is part of the format, so it stands before the padding: a scale of 10
      // prints "-  5.0", where type 17 would print " -5.0" for the same value.
      Label(dc, kScaleText, x, band.Y(950), Format("-%5.1f", s / 2));
    } else {
      Label(dc, kScaleText, x, band.Y(-50), " 360.0");
      Label(dc, kScaleText, x, band.Y(950), "   0.0");
    }
    Label(dc, kNameText, x, band.Y(450), name);
  } else {
    Label(dc, kScaleText, band.X(-150), band.LabelY(0), Format(" %5.1f", s));
    Label(dc, kScaleText, band.X(-150), band.LabelY(type == 20 ? 500 : 960), "   0.0");
    Label(dc, kNameText, band.X(-165), band.LabelY(500), name);
  }
}

}  // namespace

// The index is shared state that CandidateEffectScale also reads and writes, so drawing a page can
// change the scale other plots use. It goes through a local copy and is written back before the
// step is looked up.
double TrendGraphPageScale(int type, double largest) {
  const ScaleTable& steps = *PolicyOf(type).steps;
  int stored = core::ColorDiffScaleIndex;
  const int index = cd::ChooseScaleIndex(steps, largest, {0, 10, 11, true, true}, core::ColorDiffAutoScale, stored);
  core::ColorDiffScaleIndex = stored;
  return steps[static_cast<std::size_t>(index)];
}

void DrawTrendGraphReport(gfx::Canvas& dc, int type, gfx::Size rc, std::time_t now) {
  const core::TrendDataSetRecord& t = core::TrendDataSet();
  const PagePolicy& policy = PolicyOf(type);
  const auto font =
      gfx::Font::Create(200, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  // Filled before MM_TWIPS is set: rc is a size with y downwards, and in twips the same rectangle
  // would lie above the origin.
  dc.FillSolidRect(gfx::Rect{0, 0, rc.cx, rc.cy}, gfx::RGB(255, 255, 255));
  DrawReportHeader(dc, now);
  dc.SetMapMode(gfx::MM_TWIPS);
  const double largest = type == 17   ? t.MaxDeltaE
                         : type == 18 ? t.MaxLab
                         : type == 19 ? t.MaxTexture
                                      : t.MaxDeltaTexture;
  const double s = TrendGraphPageScale(type, largest);
  // The lower bound keeps the step below from dividing by zero.
  const int size = std::clamp(static_cast<int>(t.PageSize), 1, 50);
  const int first = colordiff::TrendReportFirstItem(t);
  const double step = 2000.0 / size;
  std::vector<int> positions(static_cast<std::size_t>(size));
  // Items sit in the middle of equal slots: ten per page gives a step of 200, with positions from
  // 100 to 1900.
  for (int j = 0; j < size; ++j) positions[static_cast<std::size_t>(j)] = static_cast<int>(j * step + step / 2);
  const bool sets = type >= 19;  // the sparkle graphs' items are the sets whatever the mode
  const int G = t.GeometryCount;
  const bool dots = core::ColorDiffToggles[core::kToggleDot] == 1;
  const int selected = cd::TrendHighlightedItem(t);

  for (int k = 0; k < policy.graphs; ++k) {
    const Band band = BandOf(k, rc, policy.image_lift);
    Frame(dc, band, policy.frame, positions);
    const bool last = k + 1 == policy.graphs;
    // New for each band but kept across its items; otherwise a line would run on from the previous
    // band or never join up.
    Trace traces[3];
    for (int j = 0; j < size; ++j) {
      const int item = first + j;
      const double u = positions[static_cast<std::size_t>(j)];
      const cd::TrendRows rows = ItemRows(t, item, sets);
      if (!rows.valid) continue;
      const ItemMark mark{band, traces, k, u, item == selected ? 50 : 25, s, dots};
      if (type == 17)
        DrawDeltaItem(dc, mark, t, rows);
      else if (type == 18)
        DrawLabItem(dc, mark, t, rows);
      else
        DrawSparkleItem(dc, mark, t, type, item);
      if (last) {
        // Slightly under half a step, so neighbours stay apart: a step of 200 gives h = 95, and a
        // pair fills 190.
        const int h = static_cast<int>(step / 2.1);
        const bool single = t.AxisMode == 0 && t.SetCount == 1;
        const int standard_strip = single ? 0 : t.StandardSet * G;
        // With a single set in AxisMode 0 the compare's strip starts at row G, straight after that
        // set. With more sets, AxisMode 0 repeats the compare set under every item; in other modes
        // each item shows its own set, so item 3 with G = 5 starts at row 15.
        const int compare_strip = single ? G : t.AxisMode == 0 ? t.CompareSet * G : item * G;
        const int iu = static_cast<int>(u);
        PatchAndStrip(dc, band, t, rows.standard, standard_strip, {iu - h, iu});
        // The outer edge comes first here too, so the compare's half mirrors the standard's and
        // the two meet at the item's position.
        PatchAndStrip(dc, band, t, rows.sample, compare_strip, {iu + h, iu});
      }
    }
    DrawBandLabels(dc, band, policy, type, k, s, font);
    if (last) {
      // Numbers are one-based and count the page's slots, whether or not they hold valid items:
      // first = 10 with a size of 10 prints 11 and 20.
      Label(dc, kNameText, band.X(50), band.Y(1050), Format("%d", first + 1));
      Label(dc, kNameText, band.X(1950), band.Y(1050), Format("%d", first + size));
    }
  }
}

}  // namespace gui::reports
