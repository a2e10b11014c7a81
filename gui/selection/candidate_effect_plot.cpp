#include "gui/selection/candidate_effect_plot.h"

#include <algorithm>
#include <cmath>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/work_tables.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/graphs/tolerance_solids.h"
#include "gui/graphs/view3d_state.h"
#include "gui/selection/effect_charts.h"
#include "platform/text/text.h"

namespace gui::selection {

namespace gfx = platform::gfx;
using colordiff::PlotPen;

namespace {

constexpr int kSteps = static_cast<int>(core::ColorDiffScaleSteps.size()) - 1;  // 11

gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

}  // namespace

double CandidateEffectScale(double largest_de) {
  if (core::ColorDiffAutoScale == 1) {
    int step = kSteps;
    for (int i = 0; i < kSteps; ++i)
      if (core::ColorDiffScaleSteps[i] <= largest_de && largest_de <= core::ColorDiffScaleSteps[i + 1]) {
        step = i + 1;
        break;
      }
    core::ColorDiffScaleIndex = step;
  }
  // Step 0 is only the search's lower bound: a scale of 0 would put every point at infinity.
  return core::ColorDiffScaleSteps[std::clamp(core::ColorDiffScaleIndex, 1, kSteps)];
}

void DrawCandidateEffectPlot(gfx::Canvas& dc, const gfx::Rect& client, const CandidateEffectPlotInput& in) {
  const gfx::Color black = gfx::RGB(0, 0, 0);
  dc.FillSolidRect(client, black);
  dc.SetBkColor(black);
  const core::WorkRecord& w = core::WorkTable[std::clamp(in.work, 0, core::kWorkCount - 1)];
  const core::HistoryRecord* trial = CorrectedTrial();
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);

  core::ColourTriple target[10] = {}, diff[10] = {};
  double de[10] = {}, largest = 0;
  for (int g = 0; g < geometries; ++g) {
    target[g] = core::SpectrumToLab(w.TargetSpectra[g]);
    if (!trial) continue;
    const core::ColourTriple m = core::SpectrumToLab(trial->TrialSpectra[g]);
    for (int k = 0; k < 3; ++k) diff[g][k] = m[k] - target[g][k];
    de[g] = std::sqrt(diff[g][0] * diff[g][0] + diff[g][1] * diff[g][1] + diff[g][2] * diff[g][2]);
    largest = std::max(largest, de[g]);
  }
  const double scale = CandidateEffectScale(largest);
  const double unit = 1000.0 / scale;

  dc.SelectFont(GothicFont(12));
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(client.left + 15, client.top + 15, platform::text::Format("SCALE:%4.1f", scale));

  dc.IntersectClipRect(client);
  // The control is taller than wide: each axis spans it on its own, so the text rows at the
  // foot land where they belong.
  const colordiff::PlotMapping mapping{client, 3600, 3600, 0.5f, 0.5f, 0};
  PlotPen pen(dc, mapping);
  colordiff::DrawSpaceGrid(pen);
  colordiff::DrawSpaceOutlines(pen);
  colordiff::DrawSpaceArrows(pen);

  // Pixels per plot unit across and down, for the marks and texts given in plot units.
  gfx::Point o, e;
  const bool measured = pen.PlanePixel(0, 0, o) && pen.PlanePixel(1000, 1000, e);
  const double pixels_x = measured ? std::fabs(e.x - o.x) / 1000.0 : 0.0;
  const double pixels_y = measured ? std::fabs(e.y - o.y) / 1000.0 : 0.0;
  const int text_height = std::max(1, static_cast<int>(50 * pixels_y));

  static constexpr gfx::Color kCandidate[5] = {gfx::RGB(200, 100, 50), gfx::RGB(150, 100, 75), gfx::RGB(100, 100, 100),
                                               gfx::RGB(75, 100, 150), gfx::RGB(50, 100, 200)};
  static constexpr gfx::Color kEssential[5] = {gfx::RGB(0, 255, 255), gfx::RGB(0, 220, 220), gfx::RGB(0, 190, 190),
                                               gfx::RGB(0, 160, 160), gfx::RGB(0, 130, 130)};
  const std::int32_t* marks = core::ColorDiffToggles;
  auto point = [&](int g) { return colordiff::SpacePoint{diff[g][2] * unit, diff[g][1] * unit, diff[g][0] * unit}; };
  const int shown = std::min(geometries, 5);
  for (int g = 0; g < shown; ++g) {
    if (!in.angle_flags || in.angle_flags[g] == 0) continue;
    if (marks[core::kToggleLimit] != 0 && in.shown_angle_count == 1) {
      colordiff::DrawHuePlane(pen, target[g][1], target[g][2]);
      // The work's own limits: a tolerance edit that was not confirmed never shows here.
      graphs::ToleranceSolidInput solids{&w.Tolerance, g, geometries, target[g]};
      // This plot knows the sphere, the CMC and CIE 1994 bodies and the three boxes. The CMC
      // body takes its terms from the target with the trial in the sample's place: with the
      // viewer's trial as the standard it would not be the region the verdicts judge by. Both
      // bodies take the target's colour as this plot computes it, not the colour-difference
      // viewer's last standard, which belongs to whatever work that viewer showed last.
      graphs::ToleranceSolidOptions options;
      options.printed_bodies = true;
      options.pair_terms_cmc_din_only = true;
      core::ColourTriple sample{target[g][0] + diff[g][0], target[g][1] + diff[g][1], target[g][2] + diff[g][2]};
      if (trial) options.sample_lab = &sample;
      graphs::DrawToleranceBodies(dc, client, solids, {3600, 3600, 0.5f, 0.5f, 0}, scale, options);
    }
    for (int c = 0; c < 4; ++c)
      for (int id = 0; id < 100; ++id) {
        const int state = in.states[c][id];
        if (state == 0) continue;
        // A state of its own (a flop-control 3) has no pen: it draws with the one in use.
        if (c != in.shown_category) {
          pen.Select(gfx::RGB(50, 50, 50));
        } else if (state == 1 || state == 2) {
          pen.Select(state == 1 ? kCandidate[g] : kEssential[g]);
        }
        const auto& t = core::ColorantEffectTable[c][id][g];
        double path[core::kEffectSteps][3];
        for (int k = 0; k < core::kEffectSteps; ++k)
          path[k][0] = t[2][k] * unit, path[k][1] = t[1][k] * unit, path[k][2] = t[0][k] * unit;
        pen.Chain(path, core::kEffectSteps);
      }
    if (!trial) continue;
    const colordiff::SpacePoint p = point(g);
    colordiff::DrawPointBox(pen, p, marks[core::kToggleFlame] != 0, marks[core::kToggleLine] != 0);
    // A join to a geometry the instrument does not measure would run to the target.
    if (marks[core::kToggleConnect] != 0 && g < 4 && g + 1 < geometries) {
      const colordiff::SpacePoint q = point(g + 1);
      pen.Select(gfx::RGB(50, 250, 10));
      pen.Line(p[0], p[1], p[2], q[0], q[1], q[2]);
    }
    double u = 0, v = 0;
    graphs::ProjectViewPoint(p[0], p[1], p[2], u, v);
    gfx::Point centre;
    if (marks[core::kToggleDot] != 0 && pen.PlanePixel(u, v, centre)) {
      const int rx = std::max(1, static_cast<int>(20 * pixels_x)), ry = std::max(1, static_cast<int>(20 * pixels_y));
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 0, gfx::RGB(255, 100, 100)});
      dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 255, 255)));
      dc.Ellipse(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
    }
    if (marks[core::kToggleNumber] != 0) {
      static constexpr const char* kLabels[5] = {"15", "25", "45", "75", "110"};
      dc.SelectFont(GothicFont(text_height));
      colordiff::PlotText(dc, pen, u + 15, v + 12, gfx::RGB(200, 200, 200), kLabels[g]);
    }
  }

  // The viewer's last comparison gives the component rows; DE is always this trial's.
  const core::ColorDiffDataRecord& cd = core::ColorDiffData();
  auto row = [&](const char* head, int k) {
    double v[5];
    for (int g = 0; g < 5; ++g) v[g] = cd.TrialLabCh[g][k] - cd.TargetLabCh[g][k];
    return platform::text::Format("%s%6.2f %6.2f %6.2f %6.2f %6.2f", head, v[0], v[1], v[2], v[3], v[4]);
  };
  dc.SelectFont(GothicFont(text_height));
  colordiff::PlotText(dc, pen, 730, -1480, gfx::RGB(50, 200, 200), "      15     25     45     75    110");
  colordiff::PlotText(dc, pen, 730, -1540, gfx::RGB(200, 200, 200), row("DL:", 0));
  colordiff::PlotText(dc, pen, 730, -1600, gfx::RGB(200, 200, 200), row("Da:", 1));
  colordiff::PlotText(dc, pen, 730, -1660, gfx::RGB(200, 200, 200), row("Db:", 2));
  colordiff::PlotText(dc, pen, 730, -1720, gfx::RGB(50, 200, 50),
                      platform::text::Format("DE:%6.2f %6.2f %6.2f %6.2f %6.2f", de[0], de[1], de[2], de[3], de[4]));
}

}  // namespace gui::selection
