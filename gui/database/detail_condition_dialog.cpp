/*
 * Shows and edits the detailed conditions of a colour search in a modal dialog: limits, coat
 * types, material classes and marked colorants. The values live in shared state, chiefly
 * DetailConditionSet, and the dialog's strings are just the texts of its edits. A typed value
 * takes effect when its edit loses the focus: it is checked, rounded, stored and shown again, and
 * the tolerance graph is redrawn from the stored set. Graph, list and lamps are drawn by direct
 * calls on their controls as well as from the paint handler. Mouse and view bars go to a view
 * helper, which asks for redraws through a callback.
 */
#include "gui/database/detail_condition_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/geometry_angles.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/detail_conditions.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/view3d_state.h"
#include "gui/panels/formula_list_panel.h"
#include "instruments/model_traits.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace text = platform::text;
using ui::ControlKind;
using namespace condition_id;

float CommittedConditionValue(const std::string& t, bool whole_number) {
  // Goes through text and back, so that the stored value matches the two decimals the edit shows:
  // 1.239 becomes 1.24.
  const double rounded = text::LeadingDouble(text::Format("%6.2f", text::LeadingDouble(t)));
  // Drops the fraction after the rounding: 4.70 gives 4, but 4.999 has become 5.00 and gives 5.
  // The number must fit 16 bits, which the InShort range from NumberText is there to ensure before
  // OnCommit gets here.
  if (whole_number) return static_cast<float>(static_cast<std::int16_t>(rounded));
  return static_cast<float>(rounded);
}

namespace {

constexpr double kPi = 3.1415926;

// One panel of the graph: where 0 lies, and the mapping of the whole picture.
struct Panel {
  gfx::Rect rect;
  // The logical extents cover the whole rect even when the panel takes up just a part of it; ox
  // and oy place the zero point as fractions of the rect.
  int range_x, range_y;
  float ox, oy;
  // x and y are this function's own copies. False means that there is no pixel to draw at, and p
  // must then not be used.
  bool Map(double x, double y, gfx::Point& p) const {
    graphs::MapToPlotRect(rect, range_x, range_y, 1, -1, ox, oy, 1, x, y);
    return graphs::ToPixel(x, y, p);
  }
  // The first coordinate is b*, the second a* and the third L*, as DrawBodies and the arrows pass
  // them; swapping the first two would mirror the picture.
  bool Map3(double a, double b, double c, gfx::Point& p) const {
    double u, v;
    graphs::ProjectViewPoint(a, b, c, u, v);
    return Map(u, v, p);
  }
  void Line(gfx::Canvas& dc, double a1, double b1, double c1, double a2, double b2, double c2) const {
    gfx::Point p, q;
    // A stroke with an end that cannot be mapped is dropped whole, not cut at the edge.
    if (!Map3(a1, b1, c1, p) || !Map3(a2, b2, c2, q)) return;
    dc.MoveTo(p);
    dc.LineTo(q);
  }
  void Text(gfx::Canvas& dc, double x, double y, const std::string& s) const {
    gfx::Point p;
    if (Map(x, y, p)) dc.TextOut(p.x, p.y, s);
  }
};

// Looks at the measured geometries together, not just at the one on show, so the scale stays the
// same when leafing through them. The offsets are left out: a body that is moved far enough can
// leave the cube.
double LargestLimit(int geometries) {
  static constexpr int kScaled[] = {core::kDetailDEab,    core::kDetailDEcmc,  core::kDetailDE94, core::kDetailDE2000,
                                    core::kDetailDin6175, core::kDetailCustom, core::kDetailDa,   core::kDetailDb,
                                    core::kDetailDC,      core::kDetailDH,     core::kDetailDab,  core::kDetailDL};
  double m = 0;
  for (int g = 0; g < geometries; ++g)
    for (int f : kScaled) m = std::max(m, static_cast<double>(core::DetailConditionSet.per_geometry[f][g]));
  return m;
}

// Draws the tolerance bodies of geometry g around the target, which lies at the origin until the
// offsets move the centre. k turns colour units into picture units, and a limit of 0 means that
// its body is not drawn.
void DrawBodies(gfx::Canvas& dc, const Panel& pn, int g, const double* lab, double k) {
  const auto& set = core::DetailConditionSet;
  auto at = [&](int f) { return static_cast<double>(set.per_geometry[f][g]); };
  // The target's hue angle in the a*b* plane; the chroma and hue directions below are turned by
  // it.
  double h = std::atan2(lab[2], lab[1]);
  if (h < 0) h += 6.2831852;
  const double sh = std::sin(h), ch = std::cos(h);
  // Turns the offsets along chroma and hue into b* and a* and adds the direct ones. For a target
  // with a* 0 and b* 10 the hue is 90 degrees, so sh is 1 and ch is 0: an offset C of 2 moves the
  // centre by 2 along b*, and an offset H of 2 moves it by -2 along a*.
  const double cx = (at(core::kDetailOffsetC) * sh + at(core::kDetailOffsetH) * ch + at(core::kDetailOffsetB)) * k;
  const double cy = (at(core::kDetailOffsetC) * ch - at(core::kDetailOffsetH) * sh + at(core::kDetailOffsetA)) * k;
  const double cz = at(core::kDetailOffsetL) * k;
  // Makes the same turn for a point given by chroma, hue and lightness from the centre; the
  // lengths must already be multiplied by k.
  auto chroma_hue = [&](double c, double hh, double l, double& x, double& y, double& z) {
    x = cx + c * sh + hh * ch, y = cy + c * ch - hh * sh, z = cz + l;
  };
  // Steps of 4 degrees, so 90 of them close the circle.
  auto theta = [](int j) { return (2 * kPi / 360) * 4 * j; };
  struct Formula {
    // field picks the limit out of per_geometry, and code is the formula number handed to the
    // colour difference functions.
    int field, code;
    gfx::Color colour;
    const char* label;
  };
  static constexpr Formula kFormulas[6] = {
      {core::kDetailDEab, 0, gfx::RGB(255, 0, 0), "--- DEab ----"},
      {core::kDetailDEcmc, 1, gfx::RGB(255, 255, 0), "--- DEcmc ---"},
      {core::kDetailDE94, 2, gfx::RGB(0, 255, 0), "--- DE94 ----"},
      {core::kDetailDE2000, 3, gfx::RGB(255, 0, 255), "-- DE2000 ---"},
      {core::kDetailDin6175, 4, gfx::RGB(110, 110, 110), "- DIN6175-2 -"},
      {core::kDetailCustom, 6, gfx::RGB(255, 255, 255), "-- CUSTOM ---"},
  };
  const core::ColourTriple target{lab[0], lab[1], lab[2]};
  // Counts the labels written, so a formula without a limit leaves no gap in the column: the first
  // label stands at 1500, the next at 1350.
  int labels = 0;
  for (const Formula& f : kFormulas) {
    const double limit = at(f.field);
    if (limit == 0) continue;
    dc.SetTextColor(f.colour);
    pn.Text(dc, -2400, 1500 - 150 * labels, f.label);
    ++labels;
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, f.colour});
    const double r = limit * k;
    for (int j = 0; j < 90; ++j) {
      const double a = theta(j), b = theta(j + 1);
      // DEab weighs the three directions alike, so its body is a sphere, shown as three circles:
      // in the b*a*, the b*L* and the a*L* plane.
      if (f.code == 0) {
        pn.Line(dc, cx + r * std::sin(a), cy + r * std::cos(a), cz, cx + r * std::sin(b), cy + r * std::cos(b), cz);
        pn.Line(dc, cx + r * std::sin(a), cy, cz + r * std::cos(a), cx + r * std::sin(b), cy, cz + r * std::cos(b));
        pn.Line(dc, cx, cy + r * std::sin(a), cz + r * std::cos(a), cx, cy + r * std::sin(b), cz + r * std::cos(b));
        continue;
      }
      // The target is compared with itself below, because the weights are wanted here and not a
      // difference.
      core::ColourTriple w{1, 1, 1};
      if (f.code == 4) {
        // Code 4 depends on the aspecular angle, so it goes through the core function, which takes
        // the angle as an argument.
        const double aspecular = -core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] -
                                 core::SettingsBlock.WorkingGeometry.DetectionTheta[g];
        core::ColourDifferenceCore(target, target, w, 4, g, aspecular);
      } else {
        core::ColourDifference(target, target, w, f.code, g);
      }
      // Half axes of the ellipsoid along lightness, chroma and hue: a limit of 1.5 with k = 200
      // and a chroma weight of 2 reaches 600 units along chroma.
      const double sl = r * w[0], sc = r * w[1], shh = r * w[2];
      double x1, y1, z1, x2, y2, z2;
      // Three ellipses make up the body: chroma with hue, chroma with lightness, and hue with
      // lightness. chroma_hue turns them to the target's hue.
      chroma_hue(sc * std::cos(a), shh * std::sin(a), 0, x1, y1, z1);
      chroma_hue(sc * std::cos(b), shh * std::sin(b), 0, x2, y2, z2);
      pn.Line(dc, x1, y1, z1, x2, y2, z2);
      chroma_hue(sc * std::cos(a), 0, sl * std::sin(a), x1, y1, z1);
      chroma_hue(sc * std::cos(b), 0, sl * std::sin(b), x2, y2, z2);
      pn.Line(dc, x1, y1, z1, x2, y2, z2);
      chroma_hue(0, shh * std::cos(a), sl * std::sin(a), x1, y1, z1);
      chroma_hue(0, shh * std::cos(b), sl * std::sin(b), x2, y2, z2);
      pn.Line(dc, x1, y1, z1, x2, y2, z2);
    }
  }
  const double dl = at(core::kDetailDL) * k;
  // This pen serves both the box and the cylinder; the last body selects its own.
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 0, 0)});
  // The box needs its three limits together and is left out when one of them is 0. Limits are half
  // widths, so a Da of 1 reaches from -1 to 1 around the centre.
  if (at(core::kDetailDL) != 0 && at(core::kDetailDa) != 0 && at(core::kDetailDb) != 0) {
    const double bx = at(core::kDetailDb) * k, by = at(core::kDetailDa) * k;
    // The corners go round the rectangle in order, so i and (i + 1) % 4 are neighbours and the
    // last one joins the first.
    const double corners[4][2] = {{-bx, -by}, {-bx, by}, {bx, by}, {bx, -by}};
    for (double z : {-dl, dl})
      for (int i = 0; i < 4; ++i)
        pn.Line(dc, cx + corners[i][0], cy + corners[i][1], cz + z, cx + corners[(i + 1) % 4][0],
                cy + corners[(i + 1) % 4][1], cz + z);
    for (const auto& c : corners) pn.Line(dc, cx + c[0], cy + c[1], cz - dl, cx + c[0], cy + c[1], cz + dl);
  }
  // A cylinder standing along L*: Dab is its radius and DL half its height.
  if (at(core::kDetailDL) != 0 && at(core::kDetailDab) != 0) {
    const double r = at(core::kDetailDab) * k;
    for (double z : {-dl, dl})
      for (int j = 0; j < 90; ++j)
        pn.Line(dc, cx + r * std::sin(theta(j)), cy + r * std::cos(theta(j)), cz + z, cx + r * std::sin(theta(j + 1)),
                cy + r * std::cos(theta(j + 1)), cz + z);
    // Two upright rectangles through the axis, each closed by the diameters of both ends.
    for (double z : {-dl, dl}) {
      pn.Line(dc, cx - r, cy, cz + z, cx + r, cy, cz + z);
      pn.Line(dc, cx, cy - r, cz + z, cx, cy + r, cz + z);
    }
    pn.Line(dc, cx - r, cy, cz - dl, cx - r, cy, cz + dl);
    pn.Line(dc, cx + r, cy, cz - dl, cx + r, cy, cz + dl);
    pn.Line(dc, cx, cy - r, cz - dl, cx, cy - r, cz + dl);
    pn.Line(dc, cx, cy + r, cz - dl, cx, cy + r, cz + dl);
  }
  // A box like the one above, but turned by chroma_hue, so that its sides follow the target's
  // chroma and hue directions instead of a* and b*.
  if (at(core::kDetailDL) != 0 && at(core::kDetailDC) != 0 && at(core::kDetailDH) != 0) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
    const double c = at(core::kDetailDC) * k, hh = at(core::kDetailDH) * k;
    const double corners[4][2] = {{-c, -hh}, {-c, hh}, {c, hh}, {c, -hh}};
    for (double l : {-dl, dl})
      for (int i = 0; i < 4; ++i) {
        double x1, y1, z1, x2, y2, z2;
        chroma_hue(corners[i][0], corners[i][1], l, x1, y1, z1);
        chroma_hue(corners[(i + 1) % 4][0], corners[(i + 1) % 4][1], l, x2, y2, z2);
        pn.Line(dc, x1, y1, z1, x2, y2, z2);
      }
    for (const auto& cc : corners) {
      double x1, y1, z1, x2, y2, z2;
      chroma_hue(cc[0], cc[1], -dl, x1, y1, z1);
      chroma_hue(cc[0], cc[1], dl, x2, y2, z2);
      pn.Line(dc, x1, y1, z1, x2, y2, z2);
    }
  }
}

}  // namespace

namespace {

// The spectra a list row's strip shows: absorption its first level with the empty bands taken
// from the third step of its series, metallic and pearl their third level, flop control its
// first.
core::AngleSpectra ColorantListStripSet(int cls, int id) {
  switch (cls) {
    case core::kAbsorption: {
      // Worked on as a copy, so filling the gaps leaves the shared table as it is. A value of
      // exactly 0 counts as an empty band.
      core::AngleSpectra set = core::ClLevelSpectraW[id][0];
      const core::AngleSpectra& fill = core::ClStepSpectraW[id][2];
      for (std::size_t g = 0; g < set.size(); ++g)
        for (std::size_t b = 0; b < set[g].size(); ++b)
          if (set[g][b] == 0) set[g][b] = fill[g][b];
      return set;
    }
    case core::kMetallic:
      return core::EmLevelSpectraW[id][2];
    case core::kPearl:
      return core::EpLevelSpectraW[id][2];
    default:
      return core::FfLevelSpectraW[id][0];
  }
}

}  // namespace

// Draws 12 rows from DetailListTop on, with cyan text for the colorants marked for the search. The
// marks are read afresh, so a caller changes them first and then redraws.
void DrawColorantList(gfx::Canvas& dc, gfx::Size size) {
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, gfx::RGB(0, 0, 0));
  // Slightly more than 12 rows, which leaves a narrow margin at the foot: a height of 242 gives
  // rows of 20.
  const double h = size.cy / 12.1;
  dc.SelectFont(gfx::Font::Create(static_cast<int>(h * 0.9), 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET,
                                  "MS Gothic"));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  // Indexes the name, mark and spectra tables below, so it is held inside them.
  const int cls = std::clamp(core::DetailMaterialClass, 0, 3);
  for (int r = 0; r < 12; ++r) {
    const int id = core::DetailListTop + r;
    if (id < 0 || id > 99) continue;  // past the last colorant: an empty row
    const bool marked = ::database::DBSearchColorantFlags[cls][id] == 1;
    dc.SetTextColor(marked ? gfx::RGB(0, 255, 255) : gfx::RGB(150, 150, 150));
    // Read with its field size of 64, so no ending null is relied on.
    const std::string name = text::FromField(std::span<const char>(core::ColorantName[cls][id], 64));
    // The number on screen is one more than the index.
    dc.TextOut(4, static_cast<int>(r * h) + 2, text::Format("%03d: %s", id + 1, name.c_str()));
    // From 110 degrees up to 15 and back to 45, over the upper 60/65 of the row.
    static constexpr int kSegments[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
    // Kept in a local, because PaintFormulaStrip is given its address.
    const core::AngleSpectra strip = ColorantListStripSet(cls, id);
    panels::FormulaStripStyle style{
        h, 230, 260, instruments::FirstStandardGeometry(core::CurrentInstrumentModel), 5, gfx::RGB(0, 0, 0)};
    style.segments = kSegments;
    style.steps_per_row = 65;
    panels::PaintFormulaStrip(dc, &strip, r, style);
  }
}

// Maps a click to a row and flips that colorant's mark; y counts from the list's top edge. With a
// height of 240, y = 50 gives row 2, and with DetailListTop at 10 that is index 12. Returns false
// when nothing was changed.
bool ToggleColorantRow(int y, int list_height) {
  if (list_height <= 0 || y < 0) return false;
  const int r = static_cast<int>(static_cast<float>(y) / static_cast<float>(list_height) * 12.0f);
  const int id = r + core::DetailListTop;
  if (r < 0 || r > 11 || id < 0 || id > 99) return false;
  const int cls = std::clamp(core::DetailMaterialClass, 0, 3);
  // A place without a name holds no colorant to search for and cannot be marked.
  if (core::ColorantName[cls][id][0] == '\0') return false;
  auto& mark = ::database::DBSearchColorantFlags[cls][id];
  mark = mark == 0 ? 1 : 0;
  return true;
}

// Paints one geometry large or several in a grid of three by two. It works from back to front:
// grid, hue plane, square outlines, arrows and then the bodies. target_lab must have an entry for
// each geometry shown.
void DrawToleranceGraph(gfx::Canvas& dc, gfx::Size size, const double (*target_lab)[3]) {
  const gfx::Rect whole{0, 0, size.cx, size.cy};
  dc.FillSolidRect(whole, gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::TRANSPARENT);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // Without geometries there is nothing to index, and the black field stays empty.
  if (geometries == 0) return;
  // One scale for the panels together, so their bodies can be compared by size.
  const double scale = ToleranceGraphScale(LargestLimit(geometries));
  // The picture reaches 1000 from its centre and that length stands for the scale: at a scale of 5
  // a colour difference of 1 is 200 units long.
  const double k = 1000.0 / scale;
  const bool multi = core::DetailGraphLayout == 1;
  // The single layout is put as a set of one panel, so the loop below serves both layouts.
  const MultiPanels panels = multi ? MultiPanelsFor(core::DetailGeometryIndex, geometries)
                                   : MultiPanels{std::clamp(core::DetailGeometryIndex, 0, geometries - 1), 1, 0};
  const gfx::Font big = gfx::Font::Create(14, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font small = gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  for (int n = 0; n < panels.shown; ++n) {
    const int g = panels.first + n;
    Panel pn{whole, 3600, 3600, 0.5f, 0.5f};
    if (multi) {
      const int col = n % 3, row = n / 3;
      const double w = size.cx, h = size.cy;
      // Three by two panels of 3600 units make 10800 by 7200, so coordinates mean the same as in
      // the single layout. The origin goes to the panel's middle: in a picture 900 wide the second
      // column gives (300 + 150) / 900 = 0.5.
      pn = Panel{whole, 10800, 7200, static_cast<float>(((size.cx / 3) * col + w / 6) / w),
                 static_cast<float>(((size.cy / 2) * row + h / 4) / h)};
    }
    const auto& geo = core::SettingsBlock.WorkingGeometry;
    dc.SelectFont(big);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    pn.Text(dc, 900, 1700, text::Format("%03d As:%3.1f", g + 1, core::SignedAspecularAngle(g)));
    dc.SelectFont(small);
    dc.SetTextColor(gfx::RGB(255, 255, 155));
    pn.Text(dc, 900, 1500, text::Format("Thi:%5.1f  Phi:%5.1f", geo.IncidenceTheta[g], geo.IncidencePhi[g]));
    pn.Text(dc, 900, 1350, text::Format("Tho:%5.1f  Pho:%5.1f", geo.DetectionTheta[g], geo.DetectionPhi[g]));
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    pn.Text(dc, -2400, 1700, text::Format("SCALE:%4.1f", scale));
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(40, 40, 130)});
    for (int j = 1; j <= 39; ++j) {
      const double c = 50.0 * j - 1000;
      pn.Line(dc, c, -1000, 0, c, 1000, 0);
      pn.Line(dc, -1000, c, 0, 1000, c, 0);
      pn.Line(dc, 0, c, -1000, 0, c, 1000);
      pn.Line(dc, 0, -1000, c, 0, 1000, c);
      pn.Line(dc, c, 0, -1000, c, 0, 1000);
      pn.Line(dc, -1000, 0, c, 1000, 0, c);
    }
    const double* lab = target_lab[g];
    // The upright plane through the L* axis at the target's hue. It is drawn when neither a* nor
    // b* is 0, so m below is above 0 and can be divided by.
    if (lab[1] != 0 && lab[2] != 0) {
      // The larger of the two is brought to 1000, so the plane ends at the side of the cube: a* 10
      // and b* -5 give ha = 1000 and hb = -500.
      const double m = std::max(std::fabs(lab[1]), std::fabs(lab[2]));
      const double hb = 1000 * lab[2] / m, ha = 1000 * lab[1] / m;
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(30, 80, 30)});
      for (int j = 1; j <= 19; ++j) {
        // z runs from -900 to 900 for the level lines and u from -0.9 to 0.9 for the upright ones;
        // the rim is drawn afterwards with its own pen.
        const double z = 100.0 * j - 1000, u = (j - 10) / 10.0;
        pn.Line(dc, hb, ha, z, -hb, -ha, z);
        pn.Line(dc, u * hb, u * ha, 1000, u * hb, u * ha, -1000);
      }
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 0)});
      pn.Line(dc, hb, ha, -1000, -hb, -ha, -1000);
      pn.Line(dc, -hb, -ha, -1000, -hb, -ha, 1000);
      pn.Line(dc, -hb, -ha, 1000, hb, ha, 1000);
      pn.Line(dc, hb, ha, 1000, hb, ha, -1000);
    }
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 200, 200)});
    // Corners in order round a square; the loop draws it once in each of the three planes.
    const double sq[4][2] = {{-1000, -1000}, {-1000, 1000}, {1000, 1000}, {1000, -1000}};
    for (int i = 0; i < 4; ++i) {
      const auto& a = sq[i];
      const auto& b = sq[(i + 1) % 4];
      pn.Line(dc, 0, a[0], a[1], 0, b[0], b[1]);
      pn.Line(dc, a[0], 0, a[1], b[0], 0, b[1]);
      pn.Line(dc, a[0], a[1], 0, b[0], b[1], 0);
    }
    pn.Line(dc, -1000, 0, 0, 1000, 0, 0);
    pn.Line(dc, 0, -1000, 0, 0, 1000, 0);
    pn.Line(dc, 0, 0, -1000, 0, 0, 1000);
    struct Arrow {
      gfx::Color colour;
      double s;
      // 0 is b*, 1 is a* and 2 is L*; s gives the direction along it.
      int axis;
    };
    // White and grey point to higher and lower L*, red and green to +a* and -a*, yellow and blue
    // to +b* and -b*.
    const Arrow arrows[6] = {{gfx::RGB(255, 255, 255), 1, 2}, {gfx::RGB(110, 110, 110), -1, 2},
                             {gfx::RGB(255, 0, 0), 1, 1},     {gfx::RGB(0, 255, 0), -1, 1},
                             {gfx::RGB(255, 255, 0), 1, 0},   {gfx::RGB(0, 100, 255), -1, 0}};
    for (const Arrow& a : arrows) {
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, a.colour});
      double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
      // The tip lies at 1300, outside the cube; the shaft ends at 1150 and the barbs run back to
      // 1250.
      from[a.axis] = 1300 * a.s, to[a.axis] = 1150 * a.s;
      pn.Line(dc, from[0], from[1], from[2], to[0], to[1], to[2]);
      double h1[3] = {0, 0, 0}, h2[3] = {0, 0, 0};
      h1[a.axis] = h2[a.axis] = 1250 * a.s;
      // The L* barbs spread along both b* and a*, so the head keeps some width when the view looks
      // straight along either of them.
      if (a.axis == 2) h1[0] = 22, h1[1] = -22, h2[0] = -22, h2[1] = 22;
      if (a.axis == 1) h1[0] = 30, h2[0] = -30;
      if (a.axis == 0) h1[1] = 30, h2[1] = -30;
      pn.Line(dc, from[0], from[1], from[2], h1[0], h1[1], h1[2]);
      pn.Line(dc, from[0], from[1], from[2], h2[0], h2[1], h2[2]);
    }
    DrawBodies(dc, pn, g, lab, k);
    if (multi && n == panels.framed) {
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
      gfx::Point p[4];
      const double fr[4][2] = {{-2550, 1750}, {-2550, -1750}, {2550, -1750}, {2550, 1750}};
      bool ok = true;
      // Map stands before ok so that it runs for each corner even after one has failed; the frame
      // is drawn with four good corners or not at all.
      for (int i = 0; i < 4; ++i) ok = pn.Map(fr[i][0], fr[i][1], p[i]) && ok;
      if (ok) {
        // Starting at the last corner lets the four strokes close the frame.
        dc.MoveTo(p[3]);
        for (const auto& q : p) dc.LineTo(q);
      }
    }
  }
}

namespace {

// Positions are in dialog units. Plain labels and group boxes share the id -1, while controls that
// are drawn on, read or answered to have ids of their own.
std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kGraph, ControlKind::kFrame, "", 1, 3, 665, 361});
  c.push_back({kPrev, ControlKind::kButton, "<-", 670, 3, 40, 12, ui::WS_TABSTOP});
  c.push_back({kNext, ControlKind::kButton, "->", 712, 3, 40, 12, ui::WS_TABSTOP});
  c.push_back({-1, ControlKind::kStatic, "T-in   P-in   T-out  P-out", 668, 18, 86, 9});
  c.push_back({kAngles, ControlKind::kStatic, "", 668, 28, 86, 9});
  static constexpr const char* kLabels[19] = {
      "DE*ab", "DE*cmc", "DE*94", "DE*2000", "DIN 6175-2", "CUSTOM",   "DL*",      "Da*",      "Db*",     "Dab*",
      "DC*",   "DH*",    "ODR",   "DOD",     "Ofset L*",   "Ofset a*", "Ofset b*", "Ofset C*", "Ofset H*"};
  // The 31 rows share the column from "DE*ab" at 43 down to "G" at 449.
  int row = 0;
  // Multiplies before it divides, so the rounding does not add up: the first rows fall at 43, 56
  // and 70, and the last one exactly at 449.
  const auto next_y = [&row] { return 43 + row++ * 406 / 30; };
  int y = 0;
  for (int i = 0; i < 19; ++i) {
    y = next_y();
    c.push_back({-1, ControlKind::kStatic, kLabels[i], 668, y + 1, 44, 9});
    // The index in kLimitEdits is also the first index of per_geometry, which FillTexts and
    // OnCommit rely on. Labels, ids and stored fields must therefore keep the same order.
    c.push_back({kLimitEdits[i], ControlKind::kEdit, "", 712, y, 40, 11, ui::WS_TABSTOP | ui::WS_BORDER});
  }
  y = next_y();
  c.push_back({-1, ControlKind::kStatic, "Dupont Flop", 668, y + 1, 44, 9});
  c.push_back({kDupontFlop, ControlKind::kEdit, "", 712, y, 40, 11, ui::WS_TABSTOP | ui::WS_BORDER});
  y = next_y();
  c.push_back({-1, ControlKind::kStatic, "Color Flop", 668, y + 1, 44, 9});
  c.push_back({kColourFlop, ControlKind::kEdit, "", 712, y, 40, 11, ui::WS_TABSTOP | ui::WS_BORDER});
  static constexpr const char* kTextures[9] = {"S_G(15)", "S_a(15)", "S_i(15)", "S_G(45)", "S_a(45)",
                                               "S_i(45)", "S_G(75)", "S_a(75)", "S_i(75)"};
  for (int i = 0; i < 9; ++i) {
    y = next_y();
    c.push_back({-1, ControlKind::kStatic, kTextures[i], 668, y + 1, 44, 9});
    // These edits run parallel to the texture array in the condition set in the same way.
    c.push_back({kTextureEdits[i], ControlKind::kEdit, "", 712, y, 40, 11, ui::WS_TABSTOP | ui::WS_BORDER});
  }
  y = next_y();
  c.push_back({-1, ControlKind::kStatic, "G", 668, y + 1, 44, 9});
  c.push_back({kGraininess, ControlKind::kEdit, "", 712, y, 40, 11, ui::WS_TABSTOP | ui::WS_BORDER});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 668, 484, 40, 14, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 712, 484, 40, 14, ui::WS_TABSTOP});
  c.push_back({kTargetPanel, ControlKind::kFrame, "", 1, 367, 209, 133});
  static constexpr const char* kClasses[5] = {"Absorption", "Metallic", "Pearl", "Flop CTRL.", "Metallic and Pearl"};
  c.push_back({-1, ControlKind::kGroupBox, "Categorical Material", 214, 367, 132, 90});
  c.push_back({-1, ControlKind::kStatic, "MONO/LOWER", 220, 377, 60, 9});
  c.push_back({-1, ControlKind::kStatic, "UPPER", 284, 377, 60, 9});
  for (int i = 0; i < 5; ++i) {
    const int yy = 388 + 13 * i;
    // The ids of a column are consecutive: DrawConditionLamps and OnToggle work out the class from
    // the distance to the first one.
    c.push_back({kLowerLamps + i, ControlKind::kFrame, "", 218, yy + 2, 4, 8});
    c.push_back({kLowerButtons + i, ControlKind::kButton, kClasses[i], 224, yy, 56, 12, ui::WS_TABSTOP});
    c.push_back({kUpperLamps + i, ControlKind::kFrame, "", 282, yy + 2, 4, 8});
    c.push_back({kUpperButtons + i, ControlKind::kButton, kClasses[i], 288, yy, 56, 12, ui::WS_TABSTOP});
  }
  static constexpr const char* kCoats[6] = {"Solid", "2 Coat", "3 Coat", "Candy", "Super 3", "Complex"};
  c.push_back({-1, ControlKind::kGroupBox, "Coat Type", 350, 367, 64, 90});
  for (int i = 0; i < 6; ++i) {
    const int yy = 377 + 13 * i;
    // The coat ids are looked up in arrays, so they need not follow each other.
    c.push_back({kCoatLamps[i], ControlKind::kFrame, "", 354, yy + 2, 4, 8});
    c.push_back({kCoatButtons[i], ControlKind::kButton, kCoats[i], 360, yy, 50, 12, ui::WS_TABSTOP});
  }
  // The list wide enough for its names and the colour strip at its right; Single/Multi and
  // the view block beside it.
  c.push_back({kSingleLamp, ControlKind::kFrame, "", 590, 462, 4, 8});
  c.push_back({kSingle, ControlKind::kButton, "Single", 596, 460, 30, 12, ui::WS_TABSTOP});
  c.push_back({kMultiLamp, ControlKind::kFrame, "", 630, 462, 4, 8});
  c.push_back({kMulti, ControlKind::kButton, "Multi", 636, 460, 28, 12, ui::WS_TABSTOP});
  // The view presets take the size of their pictures: four in a row would not fit the block,
  // so they stand two by two above the bars.
  c.push_back({1052, ControlKind::kOwnerDrawButton, "TRI", 590, 368, 23, 26, ui::WS_TABSTOP});
  // OnViewPreset subtracts 1052 from the id, so the four buttons must keep their ids in this
  // order.
  c.push_back({1053, ControlKind::kOwnerDrawButton, "AB", 613, 368, 23, 26, ui::WS_TABSTOP});
  c.push_back({1054, ControlKind::kOwnerDrawButton, "LA", 590, 394, 23, 26, ui::WS_TABSTOP});
  c.push_back({1055, ControlKind::kOwnerDrawButton, "LB", 613, 394, 23, 26, ui::WS_TABSTOP});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", 590, 424, 62, 8, ui::SBS_HORZ});
  c.push_back({kBarMagnification, ControlKind::kScrollBar, "", 590, 438, 62, 8, ui::SBS_HORZ});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", 656, 368, 8, 86, ui::SBS_VERT});
  c.push_back({-1, ControlKind::kGroupBox, "Component", 416, 364, 170, 136});
  static constexpr const char* kClassNames[4] = {"Absorption", "Metallic", "Pearl", "Flop CTRL."};
  for (int i = 0; i < 4; ++i) {
    // Class i has lamp i and button i, and the same number is stored as DetailMaterialClass.
    c.push_back({kClassLamps + i, ControlKind::kFrame, "", 420 + 36 * i, 376, 4, 8});
    c.push_back({kClassButtons + i, ControlKind::kButton, kClassNames[i], 425 + 36 * i, 374, 30, 12, ui::WS_TABSTOP});
  }
  c.push_back({kClear, ControlKind::kButton, "Clear", 564, 374, 20, 12, ui::WS_TABSTOP});
  // The list keeps its foot at 498 but starts under the class buttons: at 378 its top rows
  // would lie under the buttons that the same group holds above it.
  c.push_back({kColorantList, ControlKind::kFrame, "", 419, 388, 154, 110});
  c.push_back({kBarListTop, ControlKind::kScrollBar, "", 574, 388, 8, 110, ui::SBS_VERT});
  return c;
}

const ui::DialogTemplate& Template() {
  // Built on the first call and kept; the list is static too, so it lasts as long as the template
  // made from it.
  static const std::vector<ui::ControlTemplate> controls = Controls();
  static const ui::DialogTemplate t{372,
                                    "Tolerance",
                                    754,
                                    501,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The target's L*a*b* per geometry under its own illuminant and observer.
void TargetLab(double (&lab)[10][3]) {
  const auto& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  // Fills ten entries whatever the number of measured geometries, so callers can index up to 9.
  for (int g = 0; g < 10; ++g) {
    core::ColourTriple xyz{}, l{};
    // The same illuminant and observer go into both steps, as the white that XYZToLab refers to
    // must belong to the light used for the XYZ values.
    core::SpectrumToXYZ(work.TargetSpectra[static_cast<std::size_t>(g)], xyz, work.Illuminant, work.Observer);
    core::XYZToLab(xyz, l, work.Illuminant, work.Observer);
    for (int c = 0; c < 3; ++c) lab[g][c] = l[static_cast<std::size_t>(c)];
  }
}

}  // namespace

// The view helper turns to the dialog through two callbacks, one to ask whether a point lies on
// the graph and one to have it redrawn. Both hold this, so the dialog must stay where it is in
// memory while they are in use.
CDBctlDialogSub::CDBctlDialogSub()
    : Dialog(Template()),
      view_(
          *this, View3DWindow::kTolerance, [this](ui::Point pt) { return InsideGraph(pt); },
          [this] { RedrawToleranceGraph(); }) {}

// pt is in the dialog's client pixels. The test takes the graph's size and shifts it by a fixed 10
// and 25 pixels: with a graph 900 wide, x counts from 11 to 909.
bool CDBctlDialogSub::InsideGraph(ui::Point pt) {
  const ui::Window g = GetDlgItem(kGraph);
  const gfx::Rect r = g.GetClientRect();
  return pt.x > 10 && pt.x < r.right + 10 && pt.y > 25 && pt.y < r.bottom + 25;
}

// Moves the texts between edits and members in the direction UpdateData sets. They travel as
// strings, so a wrong number gets through here and is judged in OnCommit.
void CDBctlDialogSub::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  for (int i = 0; i < 19; ++i) ui::DDX_Text(dx, kLimitEdits[i], limit_text_[i]);
  for (int i = 0; i < 9; ++i) ui::DDX_Text(dx, kTextureEdits[i], texture_text_[i]);
  ui::DDX_Text(dx, kDupontFlop, dupont_text_);
  ui::DDX_Text(dx, kColourFlop, colour_flop_text_);
  ui::DDX_Text(dx, kGraininess, graininess_text_);
  ui::DDX_Text(dx, kAngles, angles_text_);
}

// Refills the members from the stored conditions; the edits change when the caller then calls
// UpdateData(false). Limits and angles depend on the current geometry, while texture, flop and
// graininess values do not.
void CDBctlDialogSub::FillTexts() {
  const auto& s = core::DetailConditionSet;
  const int g = std::clamp(core::DetailGeometryIndex, 0, 9);
  for (int i = 0; i < 19; ++i) limit_text_[i] = text::Format("%6.2f", s.per_geometry[i][g]);
  for (int i = 0; i < 9; ++i) texture_text_[i] = text::Format("%6.2f", s.texture[i]);
  dupont_text_ = text::Format("%6.2f", s.dupont_flop);
  colour_flop_text_ = text::Format("%6.2f", s.colour_flop);
  graininess_text_ = text::Format("%6.2f", s.graininess);
  const auto& geo = core::SettingsBlock.WorkingGeometry;
  angles_text_ = text::Format("%6.1f : %6.1f : %6.1f : %6.1f", geo.IncidenceTheta[g], geo.IncidencePhi[g],
                              geo.DetectionTheta[g], geo.DetectionPhi[g]);
}

bool CDBctlDialogSub::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create(18);
  // A double click brings the pop-up beside the tolerance graph, at its top-right corner.
  view_.SetPopupCorner([this] {
    const ui::Rect r = GetDlgItem(kGraph).GetWindowRect();
    return ui::Point{r.right, r.top};
  });
  // These are shared globals that outlive the dialog, so each opening puts them back to the first
  // geometry, the single layout and the first class.
  core::DetailGeometryIndex = 0;
  core::DetailGraphLayout = core::DetailMaterialClass = 0;
  // The image viewers draw nothing until they load an image again.
  core::SampleImageWidth = core::SampleImageHeight = 0;
  SetViewBar(GetDlgItem<ui::ScrollBar>(kBarListTop), 99, 12, 0);
  // The members must be filled before UpdateData(false) copies them into the edits.
  FillTexts();
  UpdateData(false);
  view_.Preset(graphs::ViewButton::kTri);
  return true;
}

// Rebuilds the graph from shared state and puts it on the control without waiting for a paint
// message, so handlers call it right after they change a condition or the view.
void CDBctlDialogSub::RedrawToleranceGraph() {
  ui::Window picture = GetDlgItem(kGraph);
  if (!picture) return;
  double lab[10][3];
  TargetLab(lab);
  const gfx::Rect r = picture.GetClientRect();
  const gfx::Size size{r.right - r.left, r.bottom - r.top};
  // An empty control has no picture to build, so it is left alone.
  if (size.cx <= 0 || size.cy <= 0) return;
  // Drawn off the screen and copied at once: the thousands of strokes never show half done.
  gfx::Image image = gfx::Image::Create(size.cx, size.cy);
  {
    // The block ends this canvas before the copy, because GDI lets a bitmap be selected into just
    // one device context at a time.
    gfx::Canvas off(image);
    DrawToleranceGraph(off, size, lab);
  }
  {
    ui::ClientDC dc(picture);
    dc.BitBlt(0, 0, size.cx, size.cy, image, 0, 0, gfx::SRCCOPY);
  }
  // An open pop-up shows the view too, so its axes are drawn again along with the graph.
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

void CDBctlDialogSub::DrawConditionLamps() {
  const auto& s = core::DetailConditionSet;
  // Fills the lamp at once, so a click shows without a paint; OnPaint runs the same code again
  // after the dialog was covered.
  auto lamp = [&](int id, bool on) {
    ui::Window w = GetDlgItem(id);
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), on ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  };
  // A flag counts as on at exactly 1, the same test that OnToggle uses.
  for (int i = 0; i < 6; ++i) lamp(kCoatLamps[i], s.coat_types[i] == 1);
  for (int i = 0; i < 5; ++i) {
    lamp(kLowerLamps + i, s.lower_classes[i] == 1);
    lamp(kUpperLamps + i, s.upper_classes[i] == 1);
  }
  lamp(kSingleLamp, core::DetailGraphLayout == 0);
  lamp(kMultiLamp, core::DetailGraphLayout == 1);
  for (int i = 0; i < 4; ++i) lamp(kClassLamps + i, core::DetailMaterialClass == i);
}

// The angle text is set with the edits when the geometry changes; a paint pushes no members,
// since an expose would otherwise throw away a value being typed into an edit.
void CDBctlDialogSub::OnPaint() {
  // Needed although nothing is drawn through it: it marks the window as painted, and without it
  // Windows would keep sending paint messages.
  ui::PaintDC dc(*this);
  RedrawToleranceGraph();
  DrawTargetPanel();
  DrawConditionLamps();
  RedrawColorantList();
}

void CDBctlDialogSub::DrawTargetPanel() {
  ui::Window panel = GetDlgItem(kTargetPanel);
  if (!panel) return;
  const gfx::Rect client = panel.GetClientRect();
  {
    // This canvas is given back at the end of the block, before the flake image is drawn on the
    // same panel.
    ui::ClientDC pdc(panel);
    pdc.FillSolidRect(client, gfx::RGB(0, 0, 0));
    double lab[10][3];
    // The numbers use the illuminant and observer stored with the work, whereas the flakes below
    // use the current ones, so the two may describe different conditions.
    TargetLab(lab);
    const int g = std::clamp(core::DetailGeometryIndex, 0, 9);
    pdc.SetBkColor(gfx::RGB(0, 0, 0));
    pdc.SetTextColor(gfx::RGB(50, 230, 50));
    pdc.SelectFont(gfx::Font::Create(14, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
    pdc.TextOut(160, 20, text::Format("L*:%6.2f", lab[g][0]));
    pdc.TextOut(160, 35, text::Format("a*:%6.2f", lab[g][1]));
    pdc.TextOut(160, 50, text::Format("b*:%6.2f", lab[g][2]));
  }
  // The target's flake image, its colours under the current illuminant and observer.
  const core::AngleSpectra& target =
      core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].TargetSpectra;
  core::ColourTriple xyz[10] = {};
  for (std::size_t g = 0; g < 10; ++g)
    core::SpectrumToXYZ(target[g], xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
  graphs::PaintFlakeImage(panel, graphs::FlakeStripLayout(client, 300, 800, 0.03f, 1.0f, 0, 100, 80, 720, 500),
                          std::span<const core::Spectrum31>(target), std::span<const core::ColourTriple>(xyz), 1, 0);
}

void CDBctlDialogSub::RedrawColorantList() {
  ui::Window list = GetDlgItem(kColorantList);
  if (!list) return;
  ui::ClientDC dc(list);
  const gfx::Rect r = list.GetClientRect();
  DrawColorantList(dc, gfx::Size{r.right - r.left, r.bottom - r.top});
}

void CDBctlDialogSub::OnSelectMaterialClass(int id) {
  // The class buttons have consecutive ids, so the distance from the first one is the class.
  const int cls = id - kClassButtons;
  if (cls < 0 || cls > 3 || cls == core::DetailMaterialClass) return;
  core::DetailMaterialClass = cls;
  GetDlgItem<ui::ScrollBar>(kBarListTop).SetScrollRange(0, 99);  // the position stays
  DrawConditionLamps();
  RedrawToleranceGraph();
  DrawTargetPanel();
  RedrawColorantList();
}

// Clears the marks of the class on show; the other classes keep theirs.
void CDBctlDialogSub::OnClearMaterials() {
  const int cls = std::clamp(core::DetailMaterialClass, 0, 3);
  std::fill(std::begin(::database::DBSearchColorantFlags[cls]), std::end(::database::DBSearchColorantFlags[cls]),
            std::int16_t{0});
  RedrawColorantList();
}

// Finds the text behind an edit and the range its number has to lie in, and OnCommit uses both to
// check what was typed. A null result means that the id belongs to none of these edits.
std::string* CDBctlDialogSub::NumberText(int id, ui::NumberRange& range) {
  // The five offsets (the last edits) move the tolerance body either way; the rest are limits.
  range = ui::kLimitRange.InFloat().Shown("%6.2f");
  for (int i = 0; i < 19; ++i)
    if (kLimitEdits[i] == id) {
      // Entry 14 is the first offset in the order of the labels.
      if (i >= 14) range = ui::kAnyNumber.InFloat().Shown("%6.2f");
      return &limit_text_[i];
    }
  for (int i = 0; i < 9; ++i)
    if (kTextureEdits[i] == id) return &texture_text_[i];
  if (id == kDupontFlop) return &dupont_text_;
  if (id == kColourFlop) return &colour_flop_text_;
  // Narrowed after the other edits have returned, so the 16-bit bound applies to graininess alone.
  range = range.InShort();  // "G" keeps a 16-bit whole number
  if (id == kGraininess) return &graininess_text_;
  return nullptr;
}

// Runs when an edit loses the focus. The text goes from the edit to its member, is checked and
// stored, and comes back to the edit in the %6.2f form.
void CDBctlDialogSub::OnCommit(int id) {
  ui::NumberRange range;
  std::string* const typed = NumberText(id, range);
  // Has to be taken before UpdateData(true), which overwrites the member with the raw text of the
  // edit.
  const std::string before = typed ? *typed : std::string();
  UpdateData(true);
  // A text that is no number, or none the field keeps, is refused and the condition stays.
  if (typed && !ui::TakeTypedText(*typed, before, range)) {
    // Writes the members back, so that the edits show them again in place of what was typed.
    UpdateData(false);
    return;
  }
  auto& s = core::DetailConditionSet;
  const int g = std::clamp(core::DetailGeometryIndex, 0, 9);
  for (int i = 0; i < 19; ++i)
    if (kLimitEdits[i] == id) {
      // Stored for the geometry on show: 1.239 is kept as 1.24 under this g, and the other
      // geometries keep their own limits.
      s.per_geometry[i][g] = CommittedConditionValue(limit_text_[i], false);
      limit_text_[i] = text::Format("%6.2f", s.per_geometry[i][g]);
    }
  for (int i = 0; i < 9; ++i)
    if (kTextureEdits[i] == id) {
      // Stored without g, so the same value holds whichever geometry is on show.
      s.texture[i] = CommittedConditionValue(texture_text_[i], false);
      texture_text_[i] = text::Format("%6.2f", s.texture[i]);
    }
  // The assignment inside the call stores the value and passes it on to be formatted.
  if (id == kDupontFlop)
    dupont_text_ = text::Format("%6.2f", s.dupont_flop = CommittedConditionValue(dupont_text_, false));
  if (id == kColourFlop)
    colour_flop_text_ = text::Format("%6.2f", s.colour_flop = CommittedConditionValue(colour_flop_text_, false));
  if (id == kGraininess) {
    // The edit shows the rounded number; the stored one is whole.
    s.graininess = CommittedConditionValue(graininess_text_, true);
    // An entry of 4.7 is stored as 4 and shown as 4.70 until FillTexts next writes the stored
    // value.
    graininess_text_ = text::Format("%6.2f", CommittedConditionValue(graininess_text_, false));
  }
  // A changed limit can alter the common scale, so the whole graph is drawn again and not just one
  // body.
  RedrawToleranceGraph();
  UpdateData(false);
}

void CDBctlDialogSub::OnNextGeometry() {
  // Stops at the last measured geometry; with a count of 0 the bound is -1 and the index stays
  // where it is.
  if (core::DetailGeometryIndex >= core::MeasureConditions.GeometryCount - 1) return;
  ++core::DetailGeometryIndex;
  // The new geometry's limits replace the texts in the edits. A mouse click on the button first
  // takes the focus from the edit, so a value being typed has already been committed under the old
  // geometry.
  FillTexts();
  UpdateData(false);
  // Brings on a paint, in which the graph and the target panel follow the new geometry.
  Invalidate();
}

void CDBctlDialogSub::OnPrevGeometry() {
  if (core::DetailGeometryIndex <= 0) return;
  --core::DetailGeometryIndex;
  // Same order as in OnNextGeometry: the index, the members, the edits and then the paint. Filling
  // before the index changes would show the old geometry's limits.
  FillTexts();
  UpdateData(false);
  Invalidate();
}

// Turns a button id into the flag behind it. An id that belongs to no flag leaves the pointer
// null, and nothing changes.
void CDBctlDialogSub::OnToggle(int id) {
  auto& s = core::DetailConditionSet;
  std::int16_t* flag = nullptr;
  for (int i = 0; i < 6; ++i)
    if (kCoatButtons[i] == id) flag = &s.coat_types[i];
  if (id >= kLowerButtons && id < kLowerButtons + 5) flag = &s.lower_classes[id - kLowerButtons];
  if (id >= kUpperButtons && id < kUpperButtons + 5) flag = &s.upper_classes[id - kUpperButtons];
  if (flag == nullptr) return;
  *flag = *flag == 1 ? 0 : 1;
  // Graph and list do not depend on these flags, so the lamps are the one thing to redraw.
  DrawConditionLamps();
}

void CDBctlDialogSub::OnSingle() {
  // A click on the layout already chosen does nothing and so causes no repaint; OnMulti works the
  // same way.
  if (core::DetailGraphLayout != 1) return;
  core::DetailGraphLayout = 0;
  Invalidate();
}

void CDBctlDialogSub::OnMulti() {
  if (core::DetailGraphLayout != 0) return;
  core::DetailGraphLayout = 1;
  Invalidate();
}

void CDBctlDialogSub::OnViewPreset(int id) {
  static constexpr graphs::ViewButton kButtons[4] = {graphs::ViewButton::kTri, graphs::ViewButton::kAb,
                                                     graphs::ViewButton::kLa, graphs::ViewButton::kLb};
  // Id 1053 gives entry 1, the kAb view; the clamp keeps other ids inside the array.
  view_.Preset(kButtons[std::clamp(id - 1052, 0, 3)]);
}

// Serves both scroll directions. The list's bar is handled here, and the bars for turn, tilt and
// magnification are passed on to the view.
void CDBctlDialogSub::OnScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() == kBarListTop) {
    const ViewBarStep step = StepViewBar(View3DWindow::kTolerance, kBarListTop, code, bar.GetScrollPos(), pos);
    // Windows does not keep the thumb at a new place unless the program sets it, so the position
    // goes to the bar as well as to DetailListTop, the index of the top row.
    bar.SetScrollPos(step.position, true);
    core::DetailListTop = step.position;
    RedrawColorantList();
    return;
  }
  view_.Scroll(code, pos, bar);
}
void CDBctlDialogSub::OnLButtonDown(unsigned, ui::Point pt) {
  if (view_.LeftDown(pt)) RedrawToleranceGraph();
}
void CDBctlDialogSub::OnRButtonDown(unsigned, ui::Point pt) {
  if (view_.RightDown(pt)) RedrawToleranceGraph();
}
void CDBctlDialogSub::OnButtonUp(unsigned, ui::Point pt) {
  // A left release ends the turn drag (and a magnifying one running with it); with only the
  // magnifying drag on it is still the list's click.
  if (view_.LeftDragging()) {
    view_.Release(true);
    return;
  }
  // A release over the colorant list with no drag on: that row's mark.
  ui::Window list = GetDlgItem(kColorantList);
  gfx::Rect r = list.GetWindowRect();
  // The list's rectangle comes in screen coordinates and the mouse point in the dialog's client
  // coordinates, so the rectangle is converted before the two are compared.
  ScreenToClient(&r);
  if (pt.x <= r.left || pt.x >= r.right || pt.y <= r.top || pt.y >= r.bottom) return;
  // ToggleColorantRow counts y from the list's top edge, so the edge is subtracted; the redraw
  // after it shows the new mark.
  ToggleColorantRow(pt.y - r.top, r.bottom - r.top);
  RedrawColorantList();
}
// false stands for the right button, as true does for the left one in OnButtonUp.
void CDBctlDialogSub::OnRButtonUp(unsigned, ui::Point) { view_.Release(false); }
void CDBctlDialogSub::OnMouseMove(unsigned, ui::Point pt) { view_.Move(pt); }
void CDBctlDialogSub::OnLButtonDblClk(unsigned, ui::Point pt) { view_.ShowPopup(pt); }
bool CDBctlDialogSub::OnMouseWheel(unsigned, short delta, ui::Point pt) { return view_.Wheel(delta, pt); }
bool CDBctlDialogSub::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}
std::intptr_t CDBctlDialogSub::OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
void CDBctlDialogSub::OnDestroy() { view_.Destroy(); }

const ui::MessageMap* CDBctlDialogSub::GetMessageMap() const {
  using M = ui::MessageMapOf<CDBctlDialogSub>;
  // Built once and shared by the dialogs of this class. Edits reach OnCommit through the
  // kill-focus ranges, so a new edit needs an id inside one of them or its text would not be
  // stored. The same holds for condition buttons and the two ranges that lead to OnToggle.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CDBctlDialogSub::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, 1385, 1400, &CDBctlDialogSub::OnCommit),
          M::CommandRange(ui::Notify::kKillFocus, 1470, 1474, &CDBctlDialogSub::OnCommit),
          M::CommandRange(ui::Notify::kKillFocus, 1481, 1498, &CDBctlDialogSub::OnCommit),
          M::CommandRange(ui::Notify::kKillFocus, 1524, 1524, &CDBctlDialogSub::OnCommit),
          M::CommandRange(ui::Notify::kKillFocus, 2669, 2673, &CDBctlDialogSub::OnCommit),
          M::Clicked(kNext, &CDBctlDialogSub::OnNextGeometry),
          M::Clicked(kPrev, &CDBctlDialogSub::OnPrevGeometry),
          M::ClickedRange(1597, 1611, &CDBctlDialogSub::OnToggle),
          M::ClickedRange(1627, 1627, &CDBctlDialogSub::OnToggle),
          M::Clicked(kSingle, &CDBctlDialogSub::OnSingle),
          M::Clicked(kMulti, &CDBctlDialogSub::OnMulti),
          M::ClickedRange(1052, 1055, &CDBctlDialogSub::OnViewPreset),
          M::HScroll(&CDBctlDialogSub::OnScroll),
          M::VScroll(&CDBctlDialogSub::OnScroll),
          M::Mouse(ui::WM_LBUTTONDOWN, &CDBctlDialogSub::OnLButtonDown),
          M::Mouse(ui::WM_RBUTTONDOWN, &CDBctlDialogSub::OnRButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &CDBctlDialogSub::OnButtonUp),
          M::Mouse(ui::WM_RBUTTONUP, &CDBctlDialogSub::OnRButtonUp),
          M::ClickedRange(kClassButtons, kClassButtons + 3, &CDBctlDialogSub::OnSelectMaterialClass),
          M::Clicked(kClear, &CDBctlDialogSub::OnClearMaterials),
          M::Mouse(ui::WM_MOUSEMOVE, &CDBctlDialogSub::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CDBctlDialogSub::OnLButtonDblClk),
          M::MouseWheel(&CDBctlDialogSub::OnMouseWheel),
          M::CopyData(&CDBctlDialogSub::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &CDBctlDialogSub::OnViewChanged),
          M::Destroy(&CDBctlDialogSub::OnDestroy),
      });
  return &map;
}

int RunDetailConditionDialog() {
  CDBctlDialogSub dialog;
  // The conditions are written while they are edited, so the result tells how the dialog was
  // closed and not whether anything changed.
  return dialog.DoModal();
}

}  // namespace gui::database
