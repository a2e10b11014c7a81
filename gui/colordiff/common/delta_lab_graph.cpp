/*
 * Draws the sample-minus-standard differences of five consecutive geometries as points in space,
 * either in one graph with a value table or in one cell each with values and verdict.
 * PaintDeltaLabGraph computes the values of all slots first, because a point may be joined to the
 * next one, then paints slot by slot through a mapping that sets origin and range. Each slot has
 * its own saved clip state, nested in the one that restores the canvas at the end. In the single
 * graph the frame is drawn with the first slot and the table after the last.
 */
#include "gui/colordiff/common/delta_lab_graph.h"

#include <algorithm>
#include <cmath>

#include "core/colour/colour_types.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/graphs/tolerance_solids.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

const gfx::Color kConnect = gfx::RGB(50, 250, 10);
const gfx::Color kRed = gfx::RGB(255, 0, 0), kCyan = gfx::RGB(0, 255, 255), kHeader = gfx::RGB(50, 200, 200),
                 kGrey = gfx::RGB(200, 200, 200), kGreen = gfx::RGB(50, 200, 50);

bool On(const int* toggles, int slot) { return toggles && toggles[slot] == 1; }

// The working values of one geometry.
struct Values {
  double dl = 0, da = 0, db = 0, dc = 0, dh = 0, de_ab = 0, de = 0;
  int label = 0;
  std::string angle;
};

// The chroma difference is computed from a* and b*, not read from the stored C*. Without a judging
// formula `de` falls back to the plain CIELAB distance, and without angles the label is 0.
Values ValuesOf(const DeltaLabInput& in, int g) {
  Values v;
  const double* t = in.target[g];
  const double* s = in.trial[g];
  v.dl = s[0] - t[0], v.da = s[1] - t[1], v.db = s[2] - t[2];
  v.de_ab = std::sqrt(v.dl * v.dl + v.da * v.da + v.db * v.db);
  v.dc = std::hypot(s[1], s[2]) - std::hypot(t[1], t[2]);
  v.dh = SignedHueDifference(t, s);
  v.de = in.formula_difference ? in.formula_difference[g] : v.de_ab;
  const float angle = in.angles ? in.angles[g] : 0.0f;
  // Truncates for the table heading: 14.9 becomes 14, while the text beside it keeps one decimal.
  v.label = static_cast<std::int16_t>(angle);
  v.angle = Format("%6.1f", angle);
  return v;
}

}  // namespace

// Hue is what remains of the total difference after lightness and chroma. From a* = 10, b* = 0 (h
// 0) to a* = 0, b* = 10 (h 90), r is 100 + 100 - 0 = 200, so the result is +14.14; swapping the
// two samples gives -14.14.
double SignedHueDifference(const double target[5], const double trial[5]) {
  const double dl = trial[0] - target[0], da = trial[1] - target[1], db = trial[2] - target[2];
  const double dc = std::hypot(trial[1], trial[2]) - std::hypot(target[1], target[2]);
  const double r = dl * dl + da * da + db * db - dl * dl - dc * dc;
  // Rounding can leave r slightly below 0 for equal hues, and its square root would be NaN.
  const double size = r > 0 ? std::sqrt(r) : 0.0;
  const double turn = trial[4] - target[4];
  return turn > 0 && turn <= 180 ? size : -size;
}

// Two cells on top, one centred in the middle and two at the bottom. In an 800 x 600 client cell 2
// is 200..600 by 200..400. Outer cells end at the client's own edges, so pixels lost in the
// divisions leave no gap there.
gfx::Rect DeltaLabCell(const gfx::Rect& c, int k) {
  const int w = c.right - c.left, h = c.bottom - c.top;
  switch (k) {
    case 0:
      return {c.left, c.top, c.left + w / 2, c.top + h / 3};
    case 1:
      return {c.left + w / 2, c.top, c.right, c.top + h / 3};
    case 2:
      return {c.left + w / 4, c.top + h / 3, c.left + 3 * w / 4, c.top + 2 * h / 3};
    case 3:
      return {c.left, c.top + 2 * h / 3, c.left + w / 2, c.bottom};
    default:
      return {c.left + w / 2, c.top + 2 * h / 3, c.right, c.bottom};
  }
}

void PaintDeltaLabGraph(gfx::Canvas& dc, const gfx::Rect& client, int mode, const DeltaLabInput& in,
                        const DeltaLabLayout& layout) {
  const int width = client.right - client.left, height = client.bottom - client.top;
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  // Returns after the black fill but before SaveDC, so bad input leaves an empty area and no
  // unbalanced save. The size test also protects the divisions by width and height below.
  if (width <= 0 || height <= 0 || !in.target || !in.trial || (mode != 0 && mode != 1)) return;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(layout.font_height));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  const int count = std::clamp(in.geometry_count, 0, 10);
  const double s = in.scale > 0 ? in.scale : 1.0;
  dc.SetTextColor(kRed);
  dc.TextOut(client.left + layout.scale_text.x, client.top + layout.scale_text.y, Format("SCALE:%4.1f", s));

  Values values[5];
  bool shown[5] = {};
  for (int k = 0; k < 5; ++k) {
    const int g = in.first_shown + k;
    // A slot outside the measured geometries stays in the loop as hidden, so the others keep their
    // cell and table column.
    shown[k] = g >= 0 && g < count;
    if (shown[k]) values[k] = ValuesOf(in, g);
  }
  // Plot units per axis: with S = 2 a difference of 1 lies at 500, and one equal to S at 1000.
  auto point_of = [&](const Values& v) { return SpacePoint{v.db * 1000 / s, v.da * 1000 / s, v.dl * 1000 / s}; };
  const bool limit = mode == 1 && On(in.toggles, 6);

  for (int k = 0; k < 5; ++k) {
    const int g = in.first_shown + k;
    PlotMapping mapping{client, layout.one_range_x, layout.one_range_y, 0.5f, 0.5f};
    gfx::Rect cell = client;
    if (mode == 1) {
      cell = DeltaLabCell(client, k);
      mapping.range_x = layout.cell_range_x, mapping.range_y = layout.cell_range_y;
      // The origin is a fraction of the whole client, placed at the cell's centre: cell 0 of an
      // 800 x 600 client gives 200 / 800 = 0.25 and 100 / 600 = 0.167.
      mapping.origin_x = static_cast<float>(cell.left - client.left + (cell.right - cell.left) / 2.0f) / width;
      mapping.origin_y = static_cast<float>(cell.top - client.top + (cell.bottom - cell.top) / 2.0f) / height;
    }
    const int clip = dc.SaveDC();
    dc.IntersectClipRect(cell);
    PlotPen pen(dc, mapping);
    // The single graph draws its frame only once, with slot 0; repeating it would paint over
    // points already drawn. A cell gets its frame even when its slot is hidden.
    if (mode == 1 || k == 0) {
      DrawSpaceGrid(pen);
      if (limit && shown[k]) DrawHuePlane(pen, in.target[g][1], in.target[g][2]);
      DrawSpaceOutlines(pen);
      DrawSpaceArrows(pen);
    }
    if (shown[k]) {
      // The bodies come before the point and the texts, so that these stay on top.
      if (limit && in.tolerance) {
        const core::ColourTriple target{in.target[g][0], in.target[g][1], in.target[g][2]};
        const core::ColourTriple trial{in.trial[g][0], in.trial[g][1], in.trial[g][2]};
        graphs::ToleranceSolidOptions options;
        options.custom_body = true;
        options.de2000_colour = gfx::RGB(220, 20, 220);
        options.sample_lab = &trial;
        options.pair_terms_cmc_din_only = true;
        graphs::DrawToleranceBodies(dc, client, {in.tolerance, g, count, target},
                                    {mapping.range_x, mapping.range_y, mapping.origin_x, mapping.origin_y}, s, options);
      }
      const Values& v = values[k];
      const auto p = point_of(v);
      DrawPointBox(pen, p, On(in.toggles, 3), On(in.toggles, 4));
      // The test k < 4 must come before shown[k + 1], which would otherwise be read past the end.
      if (mode == 0 && On(in.toggles, 5) && k < 4 && shown[k + 1]) {
        const auto q = point_of(values[k + 1]);
        pen.Select(kConnect);
        pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
      }
      gfx::Point px;
      // `px` receives the dot's pixel position, used for the angle label only when the dot is
      // reported visible.
      const bool visible = DrawPointDot(dc, pen, p, On(in.toggles, 2), px);
      if (visible && mode == 0 && On(in.toggles, 1)) {
        dc.SetTextColor(kGrey);
        dc.TextOut(px.x + 15, px.y + 12, v.angle);
      }
      if (mode == 1) {
        const double ty = layout.cell_angle_y, dy = layout.cell_line_dy;
        PlotText(dc, pen, layout.cell_text_x, ty, kHeader, v.angle);
        PlotText(dc, pen, layout.cell_text_x, ty + dy, kGrey, Format("DL:%6.2f", v.dl));
        PlotText(dc, pen, layout.cell_text_x, ty + 2 * dy, kGrey, Format("Da:%6.2f", v.da));
        PlotText(dc, pen, layout.cell_text_x, ty + 3 * dy, kGrey, Format("Db:%6.2f", v.db));
        PlotText(dc, pen, layout.formula_x, layout.formula_y, kGreen,
                 Format("%10s:%6.2f(%6.2f)", in.formula_name.c_str(), v.de, v.de_ab));
        if (in.tolerance) {
          const core::ColourTriple standard{in.target[g][0], in.target[g][1], in.target[g][2]};
          const core::ColourTriple sample{in.trial[g][0], in.trial[g][1], in.trial[g][2]};
          // A verdict other than -1 or 1 writes nothing.
          const int verdict = engine::JudgeTolerance(*in.tolerance, standard, sample, g);
          if (verdict == -1) PlotText(dc, pen, layout.verdict_x, layout.verdict_y, kRed, "FAIL");
          if (verdict == 1) PlotText(dc, pen, layout.verdict_x, layout.verdict_y, kCyan, "PASS");
        }
      }
    }
    dc.RestoreDC(clip);
    // Stands outside the `shown` test, so the table appears even when the last slot is hidden.
    if (mode == 0 && k == 4) {
      PlotPen table(dc, mapping);
      // A hidden slot is filled with 6 or 7 blanks, the width of a formatted value, to keep later
      // columns in line. A value such as -100.00 needs 7 characters and shifts the rest of its
      // row.
      auto row = [&](int r, gfx::Color colour, const char* head, auto value) {
        std::string line = head;
        for (int j = 0; j < 5; ++j)
          line += shown[j] ? Format(j ? " %6.2f" : "%6.2f", value(values[j])) : std::string(j ? 7 : 6, ' ');
        PlotText(dc, table, layout.table_x, layout.table_y + r * layout.table_dy, colour, line);
      };
      std::string labels = "          ";
      for (int j = 0; j < 5; ++j)
        labels += shown[j] ? Format(j ? "    %3d" : "   %3d", values[j].label) : std::string(j ? 7 : 6, ' ');
      PlotText(dc, table, layout.table_x, layout.table_y, kHeader, labels);
      row(1, kGrey, "       DL*:", [](const Values& v) { return v.dl; });
      row(2, kGrey, "       Da*:", [](const Values& v) { return v.da; });
      row(3, kGrey, "       Db*:", [](const Values& v) { return v.db; });
      row(4, kGrey, "       DC*:", [](const Values& v) { return v.dc; });
      row(5, kGrey, "       DH*:", [](const Values& v) { return v.dh; });
      row(6, kGreen, Format("%10s:", in.formula_name.c_str()).c_str(), [](const Values& v) { return v.de; });
      row(7, kGreen, "       DE*:", [](const Values& v) { return v.de_ab; });
    }
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
