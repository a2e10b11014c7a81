/*
 * Draws the panels of the check window: result list, statistics, optical quantities, difference
 * plots, image bands and record sheet. Most painters fill the panel black, choose a mapping of
 * logical units onto the client size and then place text and shapes at fixed coordinates. The
 * optical quantities run through one table, which CheckKinds() binds to the spectra of the entry
 * under check, so that legend and graph use the same curves, captions and colours. The difference
 * plots compute simulated against stored values here and leave rings, points and bars to the
 * shared graph helpers. The record sheet counts in text rows instead, and the coat code decides
 * which formula slots it prints and in what order.
 */
#include "gui/database/database_check_painters.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/colour/flop_match_score.h"
#include "core/colour/geometry_angles.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "database/maintenance/entry_check.h"
#include "gui/common/script_font.h"
#include "gui/database/database_check_core.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/image_band_bars.h"
#include "gui/graphs/quantity_panels.h"
#include "gui/graphs/ring_target.h"
#include "gui/panels/formula_list_panel.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::database {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

const ::database::EntryCheckState& Check() { return ::database::EntryCheck(); }

// The result bounds loops over ten-element arrays such as mean[10] in the statistics, so a setting
// outside 0 to 10 is cut to that range.
int Geometries() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10); }

void Text(gfx::Canvas& dc, gfx::Color colour, int x, int y, const std::string& text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

// The geometry at which the five-angle strips begin. A model number outside the flop angle table
// falls back to geometry 0 instead of indexing past the table.
int FirstFlopGeometry() {
  const int model = core::CurrentInstrumentModel;
  return model >= 0 && model < core::kFlopAngleModels ? core::FlopAngleIndexTable[model][0] : 0;
}

// --- result list

struct ClassWord {
  const char* word;
  gfx::Color colour;
};
// Indexed directly by an entry's status, so the order of the rows is fixed by the status values.
// Statuses 4 and 5 show the same word.
constexpr ClassWord kClassWords[6] = {{"Not Yet", RGB(150, 150, 150)}, {"PASS", RGB(0, 255, 255)},
                                      {"CAUTION", RGB(255, 255, 0)},   {"FAIL", RGB(255, 0, 0)},
                                      {"ERROR", RGB(255, 0, 255)},     {"ERROR", RGB(255, 0, 255)}};

using Rgb = std::array<int, 3>;

// From the 110-degree geometry down to 15 degrees and back up to 45, in 100 bands a step.
void ColourStrip(gfx::Canvas& dc, int x0, int x1, const Rgb (&c)[5]) {
  // Each pair gives the start and end colour of one run as indexes into c. A run starts with the
  // colour at which the previous one ended, which keeps the strip free of jumps.
  constexpr int kRuns[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
  for (int run = 0; run < 6; ++run)
    for (int k = 0; k < 100; ++k) {
      const Rgb& a = c[kRuns[run][0]];
      const Rgb& b = c[kRuns[run][1]];
      int v[3];
      // Integer mix in hundredths: from 200 to 100 at k = 25 gives (200 * 75 + 100 * 25) / 100 =
      // 175. k stops at 99, and the end colour itself comes from the first band of the next run.
      for (int ch = 0; ch < 3; ++ch) v[ch] = (a[ch] * (100 - k) + b[ch] * k) / 100;
      // The six runs fill y = 100 to 699. The caller's mapping has y growing upwards, so the first
      // run lies at the bottom.
      const int y = 100 + 100 * run + k;
      dc.FillSolidRect({x0, y, x1, y + 1}, RGB(v[0], v[1], v[2]));
    }
}

// --- optical quantities

enum Source { kStandard = -2, kTrial = -1 };  // otherwise an optics block

using graphs::QuantityGroup;

// One plotted line. The source is kStandard, kTrial or an index into the optics blocks of the
// check state; the right flag only moves the legend text from x = 10 to x = 350.
struct Curve {
  int source;
  const char* caption;
  bool right;  // legend column
  int legend_y;
  gfx::Color colour;
};

// One switchable quantity with up to three curves. Only the first curve_count elements are filled;
// the others are zero with a null caption and must not be read.
struct Quantity {
  std::array<Curve, 3> curves;
  int curve_count;
  QuantityGroup group;
  int label_x;
  gfx::Color label_colour;
};

// The row number is the quantity's number: the bound kinds, the maxima, the scales and the labels
// are all indexed by it, so a row can't be moved on its own.
const std::array<Quantity, kCheckQuantities> kQuantities = {{
    {{{{kStandard, "Std Ref.", false, 20, RGB(80, 80, 0)},
       {kTrial, "Tri Ref.", false, 50, RGB(180, 180, 0)},
       {0, "Sim Ref.", false, 80, RGB(255, 255, 0)}}},
     3,
     QuantityGroup::kReflectance,
     0,
     RGB(255, 255, 0)},
    {{{{1, "Std OD.", false, 110, RGB(0, 80, 80)},
       {2, "Tri OD.", false, 140, RGB(0, 180, 180)},
       {3, "Sim OD.", false, 170, RGB(0, 255, 255)}}},
     3,
     QuantityGroup::kOwn,
     40,
     RGB(0, 255, 255)},
    {{{{4, "Sd.", false, 200, RGB(255, 100, 255)}}}, 1, QuantityGroup::kScatterAbsorb, 80, RGB(255, 100, 255)},
    {{{{5, "Kd.", false, 230, RGB(100, 255, 100)}}}, 1, QuantityGroup::kScatterAbsorb, 120, RGB(100, 255, 100)},
    {{{{6, "Front Light Path.", false, 260, RGB(90, 90, 255)}}}, 1, QuantityGroup::kLightPath, 160, RGB(90, 90, 255)},
    {{{{7, "Back Light Path.", false, 290, RGB(80, 80, 180)}}}, 1, QuantityGroup::kLightPath, 160, RGB(90, 90, 255)},
    {{{{13, "Metallic Ref.", true, 20, RGB(100, 100, 100)}}}, 1, QuantityGroup::kReflectance, 200, RGB(210, 210, 210)},
    {{{{14, "Pearl Ref.", true, 50, RGB(150, 150, 150)}}}, 1, QuantityGroup::kReflectance, 200, RGB(210, 210, 210)},
    {{{{15, "Effect Ref.", true, 80, RGB(210, 210, 210)}}}, 1, QuantityGroup::kReflectance, 200, RGB(210, 210, 210)},
    {{{{8, "Orient Coef.", true, 110, RGB(255, 100, 100)}}}, 1, QuantityGroup::kOrientation, 240, RGB(255, 100, 100)},
    {{{{9, "Trans Met.", true, 140, RGB(180, 0, 0)}, {10, "Trans Pearl.", true, 170, RGB(255, 0, 0)}}},
     2,
     QuantityGroup::kOwn,
     240,
     RGB(255, 0, 0)},
    {{{{11, "K/S", true, 200, RGB(0, 255, 0)}}}, 1, QuantityGroup::kOwn, 240, RGB(0, 255, 0)},
}};

// Candidate full scales in ascending order. CheckQuantityScale() handles values up to the first
// step itself and passes larger ones on with the whole list.
constexpr double kQuantitySteps[] = {1,   2,   5,   10,  20,  30,   40,   50,   80,    100,   120,  150,
                                     200, 250, 300, 400, 500, 1000, 2000, 5000, 10000, 20000, 50000};

// The negative sources are sorted out before the cast, because -1 or -2 would turn into a huge
// index. The result refers into the check state and is not a copy.
const core::AngleSpectra& SourceOf(int source) {
  const ::database::EntryCheckState& s = Check();
  if (source == kStandard) return s.entry.standard;
  if (source == kTrial) return s.entry.trial;
  return s.optics[static_cast<std::size_t>(source)];
}

// The check's quantities bound to the entry under check.
graphs::QuantityKinds CheckKinds() {
  graphs::QuantityKinds kinds{};
  for (int k = 0; k < kCheckQuantities; ++k) {
    const Quantity& q = kQuantities[static_cast<std::size_t>(k)];
    graphs::QuantityKind& out = kinds[static_cast<std::size_t>(k)];
    out.count = q.curve_count;
    out.group = q.group;
    out.label_x = q.label_x;
    out.label_colour = q.label_colour;
    for (int c = 0; c < q.curve_count; ++c) {
      const Curve& curve = q.curves[static_cast<std::size_t>(c)];
      // The series keeps the address of the spectra, so the kinds are good only while the check
      // state stays in place. The painters therefore build them anew for each drawing.
      out.series[static_cast<std::size_t>(c)] = {&SourceOf(curve.source), curve.caption, curve.colour,
                                                 curve.right ? 350 : 10, curve.legend_y};
    }
  }
  return kinds;
}

// --- record sheet

struct SheetBlock {
  // A run of formula slots of one category, printed one row per slot. The category also indexes
  // kCategoryColours and kGroupFirstSlot and so has to lie between 0 and 3.
  int category;
  int first, last;  // slots counted from 1 within the category
};

// Chooses the order of the formula rows by coat code. An empty span means that the code has no
// grouped formula, and the record sheet then tries the layered layout. The arrays are static, so
// the returned span outlives the call.
std::span<const SheetBlock> GroupedBlocks(int coat_code) {
  using core::kAbsorption, core::kMetallic, core::kPearl, core::kFlopControl;
  static constexpr SheetBlock kTwoCoat[] = {
      {kAbsorption, 1, 6}, {kMetallic, 1, 3}, {kPearl, 1, 3}, {kFlopControl, 1, 3}};
  static constexpr SheetBlock kSolid[] = {{kAbsorption, 1, 6}, {kFlopControl, 1, 3}};
  // The same fifteen slots as the two-coat list, split differently: absorption slots 5 and 6 and
  // flop control slots 2 and 3 are printed apart from the earlier slots of their category. The
  // candy list below splits them in its own way.
  static constexpr SheetBlock kThreeCoat[] = {{kAbsorption, 1, 4}, {kFlopControl, 1, 1}, {kAbsorption, 5, 6},
                                              {kMetallic, 1, 3},   {kPearl, 1, 3},       {kFlopControl, 2, 3}};
  static constexpr SheetBlock kCandy[] = {{kAbsorption, 1, 4},  {kMetallic, 1, 3},   {kPearl, 1, 3},
                                          {kFlopControl, 1, 2}, {kAbsorption, 5, 6}, {kFlopControl, 3, 3}};
  if (core::IsTwoCoatCode(coat_code)) return kTwoCoat;
  if (core::IsSolidCode(coat_code)) return kSolid;
  if (core::IsThreeCoatCode(coat_code)) return kThreeCoat;
  if (core::IsCandyCode(coat_code)) return kCandy;
  return {};
}

bool LayeredCode(int code) { return core::IsSlotCoatCode(code); }

constexpr gfx::Color kCategoryColours[4] = {RGB(210, 210, 90), RGB(90, 210, 210), RGB(210, 90, 210),
                                            RGB(150, 150, 150)};
constexpr int kGroupFirstSlot[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// Decides whether a formula slot is occupied. Id 0 is a colorant like the others; a negative id or
// one past the table means an empty slot.
bool KnownColorant(int id) { return id >= 0 && id < core::kColorantSlots; }

// Places text lines and colorant strips on a grid of 25 rows over the client height, so the sheet
// grows and shrinks with its control.
class Sheet {
 public:
  Sheet(gfx::Canvas& dc, gfx::Size client) : dc_(dc), h_(static_cast<float>(client.cy) / 25.0f) {}

  float pitch() const { return h_; }
  // Moves the rows down by 0.7 of a row as a top margin. With a client height of 525 the pitch is
  // 21, and row 6 starts at 6.7 * 21 = 140.7, cut to 140.
  int Top(int row) const { return static_cast<int>((row + 0.7) * h_); }
  void Line(int x, int row, gfx::Color colour, const std::string& text) {
    // Set again for each line, since the solid fills of a strip drawn in between leave their own
    // colour as the text background.
    dc_.SetBkColor(RGB(0, 0, 0));
    dc_.SetTextColor(colour);
    dc_.TextOut(x, Top(row), text);
  }
  void Strip(int category, int id, int row) {
    const int first = instruments::FirstStandardGeometry(core::CurrentInstrumentModel);
    const panels::FormulaStripStyle style{h_, 4, 30, first, 5, RGB(0, 0, 0), 10};
    panels::PaintFormulaStrip(dc_, &panels::FormulaStripSet(category, id, false), row, style);
  }

 private:
  gfx::Canvas& dc_;
  float h_;
};

std::string ColorantNameOf(int category, int id) { return panels::FormulaColorantName(category, id); }

}  // namespace

// --- result list, statistics

void PaintCheckResultList(gfx::Canvas& dc, gfx::Size client) {
  const ::database::EntryCheckState& s = Check();
  const DatabaseCheckView& v = CheckView();
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(180));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  const int first = FirstFlopGeometry();
  for (int r = 0; r < kCheckListRows; ++r) {
    // The index in the whole hit list of the entry shown in row r. It can run past the end of the
    // list; such a row still gets its strips, in black.
    const int e = v.list_top + r;
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(300, 10800);
    dc.SetViewportExt(client.cx, -client.cy);
    // Each row moves the origin, so the same logical coordinates serve all rows. With a client
    // height of 1000 row 0 sits at 76 and row 1 at 141, and the negative extent lets y grow
    // upwards from there.
    dc.SetViewportOrg(static_cast<int>(client.cx * 0.1), static_cast<int>(client.cy * (r * 0.0654 + 0.076)));
    // Guards the reads below. The trial colours, names and statuses are indexed with the same e
    // and have to be at least as long as the standard colours.
    const bool listed = e >= 0 && e < s.entry_count && e < static_cast<int>(s.standard_colours.size());
    Rgb standard[5] = {}, trial[5] = {};
    for (int a = 0; a < 5 && listed; ++a) {
      // Five consecutive geometries are taken; if the first lies too far along, the last geometry
      // repeats instead of the index leaving the array.
      const int g = std::clamp(first + a, 0, 9);
      for (int c = 0; c < 3; ++c) {
        standard[a][static_cast<std::size_t>(c)] = s.standard_colours[static_cast<std::size_t>(e)][g][c];
        trial[a][static_cast<std::size_t>(c)] = s.trial_colours[static_cast<std::size_t>(e)][g][c];
      }
    }
    ColourStrip(dc, 0, 40, standard);
    ColourStrip(dc, 40, 80, trial);
    dc.SetBkColor(RGB(0, 0, 0));  // the fills leave their colour as the text background
    if (listed) {
      // Five digits and the colon leave 12 of the 18 characters for the name: entry 0 with a
      // longer name reads "00001:" and its first 12 characters.
      const std::string label = Format("%05d:%s", e + 1, s.names[static_cast<std::size_t>(e)].c_str()).substr(0, 18);
      Text(dc, RGB(255, 255, 0), 120, 600, label);
      const int status = s.status[static_cast<std::size_t>(e)];
      if (status >= 0 && status <= 5) Text(dc, kClassWords[status].colour, 120, 400, kClassWords[status].word);
    }
    // The frame spans y = 40 to 740 around strips that fill 100 to 699. Its left edge at x = -20
    // is visible because the origin lies a tenth of the width inside the panel.
    if (e == s.current_entry) {
      dc.SelectPen({gfx::PS_SOLID, 1, RGB(255, 255, 0)});
      const gfx::Point frame[] = {{-20, 40}, {-20, 740}, {260, 740}, {260, 40}, {-20, 40}};
      dc.Polyline(frame);
    }
  }
}

void PaintCheckStatistics(gfx::Canvas& dc, gfx::Size client) {
  const ::database::EntryCheckState& s = Check();
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(16));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(200, 230);
  dc.SetViewportExt(client.cx, client.cy);
  dc.SetViewportOrg(0, 0);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  const int n = Geometries();
  double mean[10] = {};
  double all = 0;
  for (int i = 0; i < n; ++i) {
    // The sums run over the accepted entries. Before the first of them the means read 0 rather
    // than dividing by zero.
    mean[i] = s.accepted == 0 ? 0.0 : s.angle_de_sum[i] / s.accepted;
    all += mean[i];
    Text(dc, RGB(255, 255, 0), 10, 22 * i + 10, Format(" %3d:%6.2f", core::WholeAspecularAngle(i), mean[i]));
  }
  // An average of the geometry means, each weighing the same; with no geometry it reads 0.
  Text(dc, RGB(255, 255, 0), 10, 22 * n + 20, Format("AVT:%6.2f", n > 0 ? all / n : 0.0));
  // With more than five geometries a second average covers just the five flop angles of the model.
  // The clamps keep both table index and mean index in range, and a geometry past n adds 0.
  if (n > 5) {
    const int model = std::clamp(core::CurrentInstrumentModel, 0, core::kFlopAngleModels - 1);
    double five = 0;
    for (int k = 0; k < 5; ++k) five += mean[std::clamp(core::FlopAngleIndexTable[model][k], 0, 9)];
    Text(dc, RGB(255, 255, 0), 10, 22 * n + 42, Format("AV5:%6.2f", five / 5));
  }
  const gfx::Color green = RGB(150, 250, 150);
  Text(dc, green, 90, 10, Format("PASS   :%5d", s.pass));
  Text(dc, green, 90, 32, Format("CAUTION:%5d", s.caution));
  Text(dc, green, 90, 54, Format("FAIL   :%5d", s.fail));
  Text(dc, green, 90, 76, Format("ERROR  :%5d", s.error));
  // Adds up the four classes, so entries not yet checked are missing from the total.
  Text(dc, green, 90, 120, Format("TOTAL  :%5d", s.pass + s.caution + s.fail + s.error));
}

// --- optical quantities

double CheckQuantityScale(double largest) {
  // Values up to 1, including 0 for a quantity with nothing to plot, get full scale 1, so the
  // scale can't drop to zero.
  if (largest <= kQuantitySteps[0]) return kQuantitySteps[0];
  return graphs::RingTargetScale(largest, kQuantitySteps);
}

void PaintCheckQuantityLegend(gfx::Canvas& dc, gfx::Size client) {
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(24));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  graphs::DrawQuantityLegend(dc, client, CheckKinds(), CheckView().quantity, 700, 320);
}

void PaintCheckQuantityGraph(gfx::Canvas& dc, gfx::Size client) {
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SelectFont(GothicFont(14));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  const graphs::QuantityKinds kinds = CheckKinds();
  // A sixth panel appears only for instruments with a sixth geometry. The band count is capped at
  // 31, the number of bands a spectrum holds.
  const graphs::QuantityPanels panels{
      CheckView().first_geometry, core::InstrumentHasSixthGeometry(core::CurrentInstrumentModel) ? 6 : 5, Geometries(),
      std::clamp<int>(core::MeasureConditions.InstrumentBandCount, 0, 31)};
  const auto maximum = graphs::QuantityMaxima(kinds, CheckView().quantity, panels);
  std::array<double, graphs::kQuantityKinds> scale{};
  std::array<std::string, graphs::kQuantityKinds> labels;
  for (int k = 0; k < kCheckQuantities; ++k) {
    scale[static_cast<std::size_t>(k)] = CheckQuantityScale(maximum[static_cast<std::size_t>(k)]);
    // The orientation quantity has a fixed label; the others print their computed full scale.
    labels[static_cast<std::size_t>(k)] = kQuantities[static_cast<std::size_t>(k)].group == QuantityGroup::kOrientation
                                              ? std::string(" 200")
                                              : Format("%4.0f", scale[static_cast<std::size_t>(k)]);
  }
  graphs::DrawQuantityPanels(dc, client, kinds, CheckView().quantity, scale, labels, panels, {});
}

// --- difference plots

void PaintCheckSparkleDifference(gfx::Canvas& dc, gfx::Size client) {
  const ::database::EntryCheckState& s = Check();
  dc.SelectFont(GothicFont(26));
  const graphs::RingTargetLayout layout{680, 500, 0.03, 0.95, 420, 450};
  graphs::DrawRingTarget(dc, client, layout);
  // Simulated minus stored, so a positive value means that the simulation is higher: 12.5 against
  // a stored 10 gives 2.5.
  float d[10];
  for (int i = 0; i < 10; ++i)
    d[i] = s.sim_texture[static_cast<std::size_t>(i)] - s.entry.stored_texture[static_cast<std::size_t>(i)];
  constexpr int kSa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  constexpr int kSi[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  // A fixed scale, unlike the colour plot's, so the points of different entries can be compared by
  // eye.
  constexpr double kScale = 50;
  const gfx::Brush black = gfx::Brush::Solid(RGB(0, 0, 0));
  for (int a = 0; a < 3; ++a) graphs::PlotDifferencePoint(dc, d[kSa[a]], d[kSi[a]], kScale, &black);
  graphs::DrawDifferenceBar(dc, 435, d[core::kTextureG], kScale);
  // Drawn after the points and the bar, so that these can't cover the frames.
  graphs::DrawRingTargetFrames(dc, layout);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  Text(dc, RGB(255, 100, 100), 0, 450, Format("SCALE:%4.1f", kScale));
  const gfx::Color texts = RGB(200, 250, 250);
  const char* angles[3] = {"15", "45", "75"};
  for (int a = 0; a < 3; ++a) {
    Text(dc, texts, 470, 400 - 90 * a, Format("DSa:%s %4.1f", angles[a], d[kSa[a]]));
    Text(dc, texts, 470, 370 - 90 * a, Format("DSi:%s %4.1f", angles[a], d[kSi[a]]));
  }
  Text(dc, texts, 470, 160, Format("DG     %4.1f", d[core::kTextureG]));
  // The totals are sums over sparkle_error_count entries. The test keeps the averages from being
  // divided by zero and leaves the lines out until there is something to average.
  if (s.sparkle_error_count > 0) {
    const gfx::Color errors = RGB(250, 200, 200);
    const float count = static_cast<float>(s.sparkle_error_count);
    for (int a = 0; a < 3; ++a)
      Text(dc, errors, 470, 100 - 30 * a, Format("ER%d:   %4.2f", a + 1, s.sparkle_error_totals[a] / count));
    Text(dc, errors, 470, 10, Format("DER:   %4.2f", s.extrapolation_error_total / s.sparkle_error_count));
  }
}

void PaintCheckColourDifference(gfx::Canvas& dc, gfx::Size client) {
  const ::database::EntryCheckState& s = Check();
  const int first = CheckView().first_geometry;
  const int n = Geometries();
  dc.SelectFont(GothicFont(36));
  const graphs::RingTargetLayout layout{1300, 500, 0.03, 0.95, 430, 600};
  graphs::DrawRingTarget(dc, client, layout);
  // Rows past the measured geometries stay blank and out of the scale.
  double d[6][3] = {};
  bool row[6] = {};
  double largest = 0;
  for (int k = 0; k < 6; ++k) {
    const int g = first + k;
    row[k] = g >= 0 && g < n;
    if (!row[k]) continue;
    for (int c = 0; c < 3; ++c) {
      d[k][c] = s.sim_lab[g][c] - s.trial_lab[g][c];
      largest = std::max(largest, std::fabs(d[k][c]));
    }
  }
  // One scale for all components, taken from the largest absolute difference. The sixth row counts
  // here too, although only the first five are plotted as points and bars.
  const double scale = graphs::RingTargetScale(largest);
  const gfx::Brush black = gfx::Brush::Solid(RGB(0, 0, 0));
  for (int k = 0; k < 5; ++k)
    if (row[k]) graphs::PlotDifferencePoint(dc, d[k][1], d[k][2], scale, &black);
  for (int k = 0; k < 5; ++k)
    if (row[k]) graphs::DrawDifferenceBar(dc, 460 + 30 * k, d[k][0], scale);
  graphs::DrawRingTargetFrames(dc, layout);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  Text(dc, RGB(255, 0, 0), 0, 450, Format("SCALE:%4.1f", scale));
  Text(dc, RGB(255, 0, 0), 640, 440, "  ANGL   L*     a*     b*    DE*");
  for (int k = 0; k < 6; ++k) {
    if (!row[k]) continue;
    const int g = first + k;
    const gfx::Color colour = k % 2 == 0 ? RGB(100, 200, 200) : RGB(100, 200, 100);
    const double de = std::sqrt(d[k][0] * d[k][0] + d[k][1] * d[k][1] + d[k][2] * d[k][2]);
    // Must come before the D: line, which is written at the same position. The leading blanks are
    // painted opaquely and would wipe out that line if the order were reversed. As an example,
    // differences of 1, 2 and 2 give a DE of 3.
    Text(dc, RGB(255, 255, 0), 640, 364 - 66 * k, Format("                           %6.2f", de));
    Text(dc, colour, 640, 397 - 66 * k,
         Format("%3d T:%6.2f %6.2f %6.2f", core::WholeAspecularAngle(g), s.trial_lab[g][0], s.trial_lab[g][1],
                s.trial_lab[g][2]));
    Text(dc, colour, 640, 364 - 66 * k, Format("    D:%6.2f %6.2f %6.2f", d[k][0], d[k][1], d[k][2]));
  }
}

// --- appearance and image bands

void PaintCheckAppearanceStrips(platform::ui::Window panel) {
  const ::database::EntryCheckState& s = Check();
  // Optics block 0 is the simulated reflectance, the one the quantity table captions "Sim Ref.".
  graphs::PaintComparisonStrips(panel, s.entry.standard, s.entry.trial, s.optics[0], Geometries(),
                                core::MeasureConditions.BandCount);
}

void PaintCheckImageBands(gfx::Canvas& dc, gfx::Size client) {
  const ::database::EntryCheckState& s = Check();
  const int image = std::clamp(CheckView().image_index, 0, 2);
  float stored[7], sim[7];
  for (int i = 0; i < 7; ++i) {
    stored[i] = s.entry.image_bands[image][i];
    sim[i] = s.sim_bands[static_cast<std::size_t>(image)][i];
  }
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(460, 330);
  dc.SetViewportExt(client.cx, -client.cy);
  // The origin is the lower left corner of the left chart, with y growing upwards. Moving it from
  // 20 to 240 units further down lets the same helpers draw the difference chart beside it.
  dc.SetViewportOrg(static_cast<int>(client.cx * 20 / 460.0), static_cast<int>(client.cy * 0.95));
  graphs::DrawImageBandGrid(dc);
  graphs::DrawImageBandPair(dc, stored, sim);
  graphs::DrawImageBandOutline(dc);
  dc.SetViewportOrg(static_cast<int>(client.cx * 240 / 460.0), static_cast<int>(client.cy * 0.95));
  graphs::DrawImageBandGrid(dc);
  // Here the difference is stored minus simulated: 30 against 25 gives 5. A stored band of 0 gets
  // no bar height, whatever the simulation holds.
  for (int i = 0; i < 7; ++i) graphs::DrawImageBandDifference(dc, i, stored[i] == 0.0f ? 0.0f : stored[i] - sim[i]);
  graphs::DrawImageBandOutline(dc);
}

// --- record sheet

std::string CheckSheetLine(const char* name, double amount) {
  // The dashes take the 27 columns of a name, so empty and filled slots line up. A longer name is
  // not cut and pushes its amount to the right.
  if (!name) return ":---------------------------   0.00%";
  return Format(":%-27s %6.2f%%", name, amount);
}

void PaintCheckRecordSheet(gfx::Canvas& dc, gfx::Size client) {
  const ::database::CheckedEntry& e = Check().entry;
  const DatabaseCheckView& v = CheckView();
  Sheet sheet(dc, client);
  dc.SelectFont(ScriptFont(static_cast<int>(sheet.pitch() * 0.8f)));
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  const gfx::Color header = RGB(150, 200, 150), total_colour = RGB(150, 200, 200);
  constexpr int kDisplayOrder[5] = {2, 0, 1, 3, 4};
  for (int k = 0; k < 5; ++k)
    sheet.Line(10, k, header, Format("%d:%s", k + 1, e.header[static_cast<std::size_t>(kDisplayOrder[k])].c_str()));
  // Rows 0 to 4 hold the header texts and row 5 stays blank. A formula of fifteen slots then fills
  // rows 6 to 20, its total goes to row 21 and the page line to row 23, within the 25 rows.
  int r = 6;
  double total = 0;
  const int code = e.coat_code;
  if (const auto blocks = GroupedBlocks(code); !blocks.empty()) {
    for (const SheetBlock& b : blocks)
      for (int slot = b.first; slot <= b.last; ++slot) {
        // Turns a slot counted from 1 within its category into an index of the flat arrays:
        // metallic slot 2 becomes kMetallicSlot0 + 1.
        const int at = kGroupFirstSlot[b.category] + slot - 1;
        const int id = e.grouped.Ids[at];
        const bool used = KnownColorant(id);
        // Solid formulas print flop control slot 1 even when it is empty, but slots 2 and 3 only
        // when they are used. Skipping before ++r leaves no gap.
        if (core::IsSolidCode(code) && b.category == core::kFlopControl && slot > 1 && !used) continue;
        const std::string name = used ? ColorantNameOf(b.category, id) : std::string();
        sheet.Line(32, r, kCategoryColours[b.category],
                   CheckSheetLine(used ? name.c_str() : nullptr, e.grouped.Amounts[at]));
        // An amount left in an empty slot is neither shown nor added to the total.
        if (used) {
          sheet.Strip(b.category, id, r);
          total += e.grouped.Amounts[at];
        }
        ++r;
      }
    sheet.Line(32, r, total_colour, Format("                 Total %7.3f%%", total));
    r += 2;
  } else if (LayeredCode(code)) {
    // Layer 0 is the base and layer 1 the top, each with its own total. Within a layer the slots
    // are sorted by category and then by slot number, and unlike above, empty slots take no row.
    for (int layer = 0; layer < 2; ++layer) {
      total = 0;
      for (int category = 0; category < 4; ++category)
        for (int k = 0; k < core::kSlotCount; ++k) {
          const int id = e.slots.Ids[k];
          if (!KnownColorant(id) || e.slots.Layers[k] != layer || e.slots.Classes[k] != category) continue;
          const std::string name = ColorantNameOf(category, id);
          sheet.Line(32, r, kCategoryColours[0], CheckSheetLine(name.c_str(), e.slots.Amounts[k]));
          total += e.slots.Amounts[k];
          sheet.Strip(category, id, r);
          ++r;
        }
      sheet.Line(32, r, total_colour,
                 Format(layer == 0 ? "            Base Total %7.3f%%" : "             Top Total %7.3f%%", total));
      r += 2;
    }
  }
  // Follows the last row used. For a coat code without any formula layout that is row 6. A first
  // geometry of 0 prints as page 1-5.
  sheet.Line(
      10, r, RGB(250, 150, 150),
      Format("Image Page %d  Spectrum Page %d-%d  ", v.image_index + 1, v.first_geometry + 1, v.first_geometry + 5));
}

}  // namespace gui::database
