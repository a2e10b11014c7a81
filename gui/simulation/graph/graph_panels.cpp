/*
 * Builds and paints the formula panels, the sparkle chart and the flake pair, and passes simulated
 * spectra on to the colorant pickers, the shader viewer and the CG export. A formula panel takes
 * two steps: a function without drawing turns the simulation state into positioned text and rules,
 * and a painter draws those and then adds the colour strips at the same row pitch. Row mappings
 * come from the caller, while instrument, character set and measuring conditions are read from
 * global settings at the moment of the call. The spectra copies share one rule: counts are clamped
 * to 10 geometries and 31 bands, and what lies beyond them reads as zero.
 */
#include "gui/simulation/graph/graph_panels.h"

#include <algorithm>
#include <cmath>

#include "appearance/cg/cg_output.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/script_font.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/pickers/open.h"
#include "gui/simulation/graph/graph_support.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::simulation {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// Indexed by colorant class 0 to 3, in the same order as the class sum labels: absorption,
// metallic, pearl, flop control. An index from stored data has to be brought into that range
// first.
constexpr gfx::Color kClassColour[4] = {gfx::RGB(200, 200, 200), gfx::RGB(200, 200, 150), gfx::RGB(220, 120, 220),
                                        gfx::RGB(170, 170, 170)};
constexpr gfx::Color kTotalColour = gfx::RGB(255, 255, 0), kCoatColour = gfx::RGB(200, 50, 100);

// A class or number outside the name table gives an empty name, so a row with such an id prints
// blank instead of reading past the table.
const char* Name(int cls, int id) {
  if (cls < 0 || cls >= core::kColorantCategories || id < 0 || id >= core::kColorantSlots) return "";
  return core::ColorantName[cls][id];
}

}  // namespace

namespace {

// 15 colorant rows, then the class sums, the total and the film thickness, at a pitch held in
// single precision.
constexpr float kCoatWisePitch = 19.4f;
// Computed from the row number each time and then cut to a whole pixel, so the rounding does not
// add up: rows 0 to 3 lie at 8, 27, 46 and 66, with gaps of 19, 19 and 20.
int CoatWiseRowY(int r) { return static_cast<int>(static_cast<float>(r) * kCoatWisePitch + 8.0f); }

// From the fifth geometry's colour at the top through the first back to the third.
constexpr int kInwardSegments[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};

void PaintRowStrips(gfx::Canvas& dc, double pitch, int top, const int (&cls)[15], const int (&id)[15]) {
  const bool leading = instruments::LeadsWithMinus15Geometry(core::CurrentInstrumentModel);
  const panels::FormulaStripStyle style{pitch, 4, 30, leading ? 1 : 0, 5, gfx::RGB(0, 0, 0), top, kInwardSegments};
  // The row number goes into the call, so a skipped row leaves a gap and the later strips stay
  // beside their own lines. Empty rows (-1) and classes outside 0 to 3 are skipped before the
  // strip set is looked up.
  for (int i = 0; i < 15; ++i)
    if (id[i] >= 0 && id[i] < core::kColorantSlots && cls[i] >= 0 && cls[i] <= 3)
      panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(cls[i], id[i], false), i, style);
}

// Row i's class and colorant in the coat-wise panel.
struct CoatWiseRows {
  // An id of -1 marks an empty row; the class is still set then, as the line's colour and the
  // class sums use it.
  int cls[15], id[15];
};
// The slot form reads row i directly, while the grouped form goes through the entry the row shows.
// Both the text lines and the strips take their rows from here, which keeps name and strip in
// step.
CoatWiseRows RowsOf(const core::GraphSimulationState& s, bool slots, const int (&entry_of_row)[15]) {
  CoatWiseRows r{};
  for (int i = 0; i < 15; ++i) {
    // The row map can hold a negative entry for a coat type without formula rows; the clamp turns
    // it into entry 0 so that the arrays below are not read in front of their start.
    const int e = std::clamp(entry_of_row[i], 0, core::kGroupedSlots - 1);
    r.cls[i] = slots ? s.SimSlots.Classes[i] : graph_support::ClassOfEntry(e);
    r.id[i] = slots ? s.SimSlots.Ids[i] : s.SimFormula.Ids[e];
  }
  return r;
}

}  // namespace

// Colorants come from the working formula (Sim...) but amounts from the one held at opening
// (Open...). After a new pick a row therefore shows the new name beside the opening amount, and
// the sums stay those of the opening.
graphs::FormulaPanelLines CoatWiseFormulaLines(const core::GraphSimulationState& s, int coat_type,
                                               const int (&entry_of_row)[15], const int (&layer_of_entry)[15]) {
  graphs::FormulaPanelLines panel;
  panel.font_region = core::CurrentCharacterSet;
  const bool slots = core::IsWorkSlotCoatType(coat_type);
  if (!slots && !core::IsGroupedCoatType(coat_type)) return panel;
  const CoatWiseRows rows = RowsOf(s, slots, entry_of_row);
  // Single-layer types use layer 0 whatever is selected. The result also indexes the film
  // thickness, so it has to stay 0 or 1.
  const int layer = core::IsSingleLayerGrouped(coat_type) ? 0 : std::clamp(s.SelectedLayer, 0, 1);
  double sums[4] = {};
  bool held[4] = {};
  for (int i = 0; i < 15; ++i) {
    // A class out of range is counted under the nearest one, as it indexes the sums and the
    // colours.
    const int cls = std::clamp(rows.cls[i], 0, 3);
    const int e = std::clamp(entry_of_row[i], 0, core::kGroupedSlots - 1);
    const double amount = slots ? s.OpenSlots.Amounts[i] : s.OpenFormula.Amounts[e];
    const int row_layer = slots ? (s.SimSlots.Layers[i] != 0 ? 1 : 0) : layer_of_entry[e];
    // This runs before the test for an empty row. An empty row on the layer thus marks its class
    // as held, and the class shows a figure, 0.00 if nothing was stored, instead of dashes.
    if (row_layer == layer) {
      sums[cls] += amount;
      held[cls] = true;
    }
    // The dashes stand in for name and amount. In the slot form they are grey; in the grouped form
    // the entry fixes the class, so they keep its colour.
    if (rows.id[i] == -1) {
      panel.lines.push_back({40, CoatWiseRowY(i), slots ? gfx::RGB(150, 150, 150) : kClassColour[cls],
                             "--------------------------   0.00"});
      continue;
    }
    if (slots && i > 0 && s.SimSlots.Layers[i] != s.SimSlots.Layers[i - 1])
      panel.rules.push_back({0, -1, CoatWiseRowY(i) - 4, gfx::RGB(220, 220, 220)});
    // A name of more than 56 characters is cut, so that the amount stays on the line.
    panel.lines.push_back(
        {40, CoatWiseRowY(i), kClassColour[cls], Format("%-26.56s %6.2f", Name(cls, rows.id[i]), amount)});
  }
  // A solid shows no effect classes, and its flop-control sum is the white; so is the base
  // layer's single flop-control entry of a three-coat.
  if (core::IsSolid(coat_type)) held[1] = held[2] = false;
  const bool white = core::IsSolid(coat_type) || (core::IsThreeCoat(coat_type) && layer == 0);
  static constexpr const char* kLabels[4] = {"Absorption                     ", "Metallic                       ",
                                             "Pearl                          ", "Flop Controler                 "};
  double total = 0.0;
  // For a solid with sums 40, 1, 0 and 20, metallic and pearl show dashes, yet the total reads
  // 61.00.
  for (int k = 0; k < 4; ++k) {
    const std::string label = k == 3 && white ? "Solid White                    " : kLabels[k];
    // The dashes are six characters wide, like a figure printed with %6.2f, so the line keeps its
    // length either way.
    panel.lines.push_back(
        {12, CoatWiseRowY(15 + k), kTotalColour, held[k] ? label + Format("%6.2f", sums[k]) : label + "---.--"});
    // A solid's dashed effect classes still count: only a class the layer holds no row of adds 0.
    total += sums[k];
  }
  panel.lines.push_back({12, CoatWiseRowY(19), kTotalColour, Format("Total                          %6.2f", total)});
  panel.lines.push_back(
      {12, CoatWiseRowY(20), kCoatColour, Format("Thickness                      %6.2f", s.FilmThickness[layer])});
  // The layered types: a rule where the top layer's rows begin and, in a three-coat, one under
  // the base absorption rows, above the white.
  if (core::IsLayeredGrouped(coat_type)) {
    // The slot ranges are half open, so a block's rows are to minus from. With base blocks of 5
    // and 4 slots the rule belongs above row 9: 9 * 19.4 + 8 gives 182, less 2 is 180. This relies
    // on the base layer's rows being shown first.
    const core::FormulaBlocks blocks = core::FormulaLayoutBlocks(coat_type);
    int base_rows = 0;
    for (int k = 0; k < blocks.count; ++k)
      if (blocks.block[k].layer == 0) base_rows += blocks.block[k].slots.to - blocks.block[k].slots.from;
    const int right = core::IsThreeCoat(coat_type) ? 277 : 260;
    if (core::IsThreeCoat(coat_type)) {
      // Takes the first block of the layout as the base layer's absorption block; a layout in
      // another order would move this rule.
      const core::CoatRange absorption = blocks.block[0].slots;
      panel.rules.push_back({3, right, CoatWiseRowY(absorption.to - absorption.from) - 2, gfx::RGB(80, 80, 80)});
    }
    panel.rules.push_back({3, right, CoatWiseRowY(base_rows) - 2, gfx::RGB(150, 150, 150)});
  }
  return panel;
}

void PaintCoatWiseFormulaPanel(gfx::Canvas& dc, gfx::Size client, const core::GraphSimulationState& s, int coat_type,
                               const int (&entry_of_row)[15], const int (&layer_of_entry)[15]) {
  // A coat type without a layout leaves the panel as it was.
  const bool slots = core::IsWorkSlotCoatType(coat_type);
  if (!slots && !core::IsGroupedCoatType(coat_type)) return;
  // The slot form draws its separators with the lines; the layered types after the swatches.
  graphs::FormulaPanelLines panel = CoatWiseFormulaLines(s, coat_type, entry_of_row, layer_of_entry);
  graphs::FormulaPanelLines separators;
  // The swap empties the panel's own rules, so the first paint draws none and they come last, over
  // the strips. In the slot form the separators stay empty and the last call has no rule to add.
  if (!slots) separators.rules.swap(panel.rules);
  graphs::PaintFormulaPanel(dc, client, panel);
  const CoatWiseRows rows = RowsOf(s, slots, entry_of_row);
  // Text and strips must use the same pitch, or they drift apart further down the panel.
  PaintRowStrips(dc, kCoatWisePitch, 10, rows.cls, rows.id);
  graphs::PaintFormulaPanelRules(dc, client, separators);
}

namespace {
constexpr double kAppearancePitch = 19.5;
// The same scheme as the coat-wise rows but with a pitch of 19.5 held in double: rows 0, 1 and 2
// lie at 8, 27 and 47.
int AppearanceRowY(int i) { return static_cast<int>(kAppearancePitch * i + 8); }
}  // namespace

graphs::FormulaPanelLines AppearanceFormulaLines(const core::GraphSimState& s, bool slot_form) {
  graphs::FormulaPanelLines panel;
  panel.font_region = core::CurrentCharacterSet;
  const gfx::Color yellow = gfx::RGB(255, 255, 0);
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    const int cls = slot_form ? s.slotClass[i] : graph_support::ClassOfEntry(i);
    const int id = slot_form ? s.slotColorant[i] : s.colorant[i];
    // Exactly -1 counts as empty. Another number outside the name table prints as a blank name.
    if (id == -1) {
      panel.lines.push_back(
          {40, AppearanceRowY(i), slot_form ? gfx::RGB(150, 150, 150) : kClassColour[cls], "--------------------"});
      continue;
    }
    if (slot_form && i > 0 && s.slotLayer[i] != s.slotLayer[i - 1])
      panel.rules.push_back({0, -1, AppearanceRowY(i) - 4, gfx::RGB(220, 220, 220)});
    panel.lines.push_back({40, AppearanceRowY(i), kClassColour[std::clamp(cls, 0, 3)], Format("%20s", Name(cls, id))});
  }
  if (slot_form) {
    const gfx::Color thickness = gfx::RGB(200, 50, 100);
    panel.lines.push_back({12, AppearanceRowY(15), yellow, "  Base Total     "});
    panel.lines.push_back({12, AppearanceRowY(16), yellow, "  Top Total      "});
    panel.lines.push_back({12, AppearanceRowY(17), thickness, "  Base Thickness "});
    panel.lines.push_back({12, AppearanceRowY(18), thickness, "  Top Thickness  "});
  } else {
    static constexpr const char* kCaptions[5] = {"  Absorptions      ", "  Metallic       ", "  Pearl          ",
                                                 "  Flop Controler ", "  Total          "};
    for (int k = 0; k < 5; ++k) panel.lines.push_back({12, AppearanceRowY(15 + k), yellow, kCaptions[k]});
  }
  return panel;
}

void PaintAppearanceFormulaPanel(gfx::Canvas& dc, gfx::Size client, const core::GraphSimState& s, bool slot_form) {
  graphs::PaintFormulaPanel(dc, client, AppearanceFormulaLines(s, slot_form));
  // PaintRowStrips reads all 15 elements, while the loop fills as many as there are grouped slots.
  // The two counts have to stay equal.
  int cls[15], id[15];
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    cls[i] = slot_form ? s.slotClass[i] : graph_support::ClassOfEntry(i);
    id[i] = slot_form ? s.slotColorant[i] : s.colorant[i];
  }
  PaintRowStrips(dc, kAppearancePitch, 10, cls, id);
}

void PaintTextureChart(gfx::Canvas& dc, gfx::Size client, const core::TextureValues& target,
                       const core::TextureValues& trial, bool with_75_degrees, bool clear) {
  dc.SaveDC();
  // Filled before the mapping changes, while the client rectangle still means pixels.
  if (clear) dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, gfx::RGB(0, 0, 0));
  // The mode has to come first, as the fixed mapping modes ignore extents. The plane is 1600 by
  // 1100 units, and the negative height makes y grow upwards. In a client of 280 x 162 the origin
  // lands at pixel (18, 154).
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(1600, 1100);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(client.cx * 80 / 1200, client.cy * 1050 / 1100);
  // Converts the corners to pixels and fills in pixel mode. Neighbouring cells share a logical
  // edge and so the same pixel edge, which leaves no seams between them. The swap is needed
  // because the upward y axis turns top and bottom round, and the inner save and restore bring the
  // chart's mapping back.
  auto fill = [&](int left, int bottom, int right, int top, gfx::Color c) {
    gfx::Rect d = dc.LPtoDP(gfx::Rect{left, bottom, right, top});
    if (d.top > d.bottom) std::swap(d.top, d.bottom);
    dc.SaveDC();
    dc.SetMapMode(gfx::MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.FillSolidRect(d, c);
    dc.RestoreDC(-1);
  };
  auto line = [&](int x0, int y0, int x1, int y1) {
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
  };
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      // The green grows with area times intensity, in steps of 8. In the middle (i = j = 50) p is
      // about 43.5, 32 * p / 100 is cut to 13, and the green is 104; at 99 and 99 it reaches 248.
      const double p = 100.0 * std::pow((i / 100.0) * (j / 100.0), 0.6);
      fill(10 * i, 10 * j, 10 * i + 10, 10 * j + 10,
           gfx::RGB(0, std::clamp(8 * static_cast<int>(32 * p / 100), 0, 255), 0));
    }
  // Whole-number steps again: k = 3 gives 0 and stays black, k = 50 gives 128 and k = 99 gives
  // 248.
  for (int k = 0; k < 100; ++k)
    fill(1200, 10 * k, 1450, 10 * k + 10, gfx::RGB(0, 0, std::clamp(8 * (32 * k / 100), 0, 255)));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  for (int v = 100; v <= 900; v += 100) {
    line(v, 0, v, 1000);
    line(0, v, 1000, v);
    line(1200, v, 1450, v);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
  const gfx::Point plane[5] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  const gfx::Point strip[5] = {{1200, 0}, {1450, 0}, {1450, 1000}, {1200, 1000}, {1200, 0}};
  dc.Polyline(plane);
  dc.Polyline(strip);
  dc.SelectFont(GothicFont(28));
  // The opaque black ground lets the labels overwrite themselves when the chart is repainted
  // without being cleared.
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(120, 120, 150));
  // One division of 100 units is 5 in area and intensity but 2 in graininess, matching the factors
  // 20 and 50 used for the points.
  for (int k = 0; k <= 10; ++k) {
    dc.TextOut(100 * k - 20, -10, Format("%4.1f", 5.0 * k));
    dc.TextOut(-80, 100 * k + 10, Format("%4.1f", 5.0 * k));
    dc.TextOut(1120, 100 * k + 10, Format("%4.1f", 2.0 * k));
  }
  // Per angle (sparkle area, intensity, grade) and G; the third angle only where measured.
  struct Point {
    int sa[3], si[3], sg[3], g;
  };
  // Each angle's three figures lie together, so 3 * a steps to the next angle. An area of 12.5
  // becomes x = 250 and a grade of 4 becomes 200 on the strip.
  auto points = [&](const core::TextureValues& t) {
    Point p{};
    for (int a = 0; a < 3; ++a) {
      const bool shown = a < 2 || with_75_degrees;
      p.sa[a] = shown ? graphs::ToPixel(20.0 * t[core::kTextureSa15 + 3 * a]) : 0;
      p.si[a] = shown ? graphs::ToPixel(20.0 * t[core::kTextureSi15 + 3 * a]) : 0;
      p.sg[a] = shown ? graphs::ToPixel(50.0 * t[core::kTextureSg15 + 3 * a]) : 0;
    }
    p.g = with_75_degrees ? graphs::ToPixel(50.0 * t[core::kTextureG]) : 0;
    return p;
  };
  const Point t = points(target), s = points(trial);
  // The joining lines are drawn before the circles, so the circles cover their ends. Where the
  // third angle is not measured both ends are 0 and the line has no length.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 255, 255)});
  for (int a = 0; a < 3; ++a) {
    line(t.sa[a], t.si[a], s.sa[a], s.si[a]);
    line(1250 + 50 * a, t.sg[a], 1250 + 50 * a, s.sg[a]);
  }
  line(1400, t.g, 1400, s.g);
  static constexpr gfx::Color kTargetPens[3] = {gfx::RGB(255, 55, 30), gfx::RGB(150, 30, 10), gfx::RGB(90, 10, 0)};
  static constexpr gfx::Color kTrialPens[3] = {gfx::RGB(255, 55, 255), gfx::RGB(150, 30, 150), gfx::RGB(90, 10, 90)};
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
  auto circle = [&](int x, int y, gfx::Color pen) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 10, pen});
    dc.Ellipse(x - 15, y - 15, x + 15, y + 15);
  };
  // The trial comes second and so lies on top where both circles fall on one place. The pens
  // darken from the first angle to the third, and G takes the darkest.
  for (const auto& [p, pens] : {std::pair{&t, kTargetPens}, std::pair{&s, kTrialPens}}) {
    for (int a = 0; a < 3; ++a) {
      circle(p->sa[a], p->si[a], pens[a]);
      circle(1250 + 50 * a, p->sg[a], pens[a]);
    }
    circle(1400, p->g, pens[2]);
  }
  dc.RestoreDC(-1);
}

void PaintFlakePair(platform::ui::Window frame, const core::AngleSpectra& target, const core::AngleSpectra& trial,
                    const core::AngleSpectra& backing, bool full_repaint) {
  const gfx::Rect r = frame.GetClientRect();
  // The backing colour is laid down here and nowhere else in this function, so a caller that
  // changes the backing must ask for a full repaint.
  if (full_repaint) {
    if (auto dc = frame.GetDC()) {
      dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
      int rgb[3];
      core::SpectrumToDisplayRGB(backing[2].data(), rgb);
      // (-20, 20)-(260, 780) of the plane.
      const double sx = r.Width() / 300.0, sy = r.Height() / 800.0, x0 = static_cast<int>(0.1 * r.Width());
      // Plane to pixels with y turned round. A frame of 280 x 100 gives x0 = 28 and an area from
      // (9, 2) to (270, 97).
      const gfx::Rect area{static_cast<int>(x0 - 20 * sx), static_cast<int>(r.Height() - 780 * sy),
                           static_cast<int>(x0 + 260 * sx), static_cast<int>(r.Height() - 20 * sy)};
      dc->FillSolidRect(area, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
  }
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int side = 0; side < 2; ++side) {
    // Only the measured geometries and the calculated bands; the rest reads as zero.
    core::AngleSpectra spectra{};
    core::ColourTriple xyz[10]{};
    const core::AngleSpectra& from = side == 0 ? target : trial;
    for (int g = 0; g < geometries; ++g) {
      std::copy_n(from[g].begin(), bands, spectra[g].begin());
      core::SpectrumToXYZ(from[g], xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
    }
    // The target takes x 0 to 120 of the plane and the trial 120 to 240, so the two pictures touch
    // without overlapping.
    const graphs::FlakeImageLayout layout =
        graphs::FlakeStripLayout(r, 300, 800, 0.1f, 1.0f, 120 * side, 120 * side + 120, 100, 700, 500);
    graphs::PaintFlakeImage(frame, layout, spectra, xyz, 1, 0);
  }
}

std::optional<int> PickColorantOfClass(int cls, std::optional<int> current, bool ten_rows) {
  if (cls < 0 || cls >= core::kColorantCategories) return std::nullopt;
  core::MasterPickerArgs.Kind = cls;
  // The picker's arguments are global and serve both ways. Without a current colorant the number
  // left there earlier stays in place.
  if (current) core::MasterPickerArgs.PickedNumber = *current;
  int answer = platform::ui::IDCANCEL;
  if (ten_rows) {
    answer = pickers::RunColorantPicker();
  } else {
    answer = pickers::RunMasterPicker();
  }
  if (answer != platform::ui::IDOK) return std::nullopt;
  const int picked = core::MasterPickerArgs.PickedNumber;
  // The range is tested before the name is read. The answer -1 is a made choice and differs from
  // no value, so callers must test the optional itself before its number.
  if (picked < 0 || picked >= core::kColorantSlots || core::ColorantName[cls][picked][0] == '\0') return -1;
  return picked;
}

namespace {

// The rows the instrument measures; the rest stay 0.
template <typename Row>
void CopyMeasured(const core::AngleSpectra& from, Row* to) {
  // The clamps bound the writes: the target needs room for 10 rows of 31 bands and has to be
  // zeroed beforehand, since the remaining cells are not touched.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) to[g][b] = from[g][b];
}

}  // namespace

void ShowInShaderViewer(const core::AngleSpectra& sample, const core::TextureValues& texture, float gloss) {
  const core::WorkRecord& w = engine::CurrentJob();
  core::AngleSpectra target{}, shown{};
  CopyMeasured(w.TargetSpectra, target.data());
  CopyMeasured(sample, shown.data());
  core::TextureValues target_texture{};
  std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), target_texture.begin());
  database::LaunchShaderViewer(target, shown, target_texture, texture, w.ImageValues[0], gloss);
}

void ExportToCg(const core::AngleSpectra& spectra, const core::GraphImageBands& bands, float gloss,
                const core::TextureValues& texture) {
  std::vector<appearance::MeasurementRow> rows(appearance::kCgRows, appearance::MeasurementRow{});
  CopyMeasured(spectra, rows.data());
  float image_bands[3][7];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 7; ++b) image_bands[a][b] = bands[a][b];
  // The gloss replaces the first band of the first angle, so that band's own value is not
  // exported.
  image_bands[0][0] = gloss;
  float effects[10];
  std::copy(texture.begin(), texture.end(), effects);
  appearance::CgSample sample;
  // The sample merely points into the local arrays, which end with this function; the export has
  // to be finished with them when it returns.
  sample.spectra = rows.data();
  sample.image_bands = &image_bands[0][0];
  sample.texture = effects;
  appearance::ExportCgMaterial(sample);
}

}  // namespace gui::simulation
