/*
 * Draws, on axes running from -200 to 200, the paths of the marked colorants together with the
 * trial's deviation from the target at the origin. Both drawing functions first measure that
 * deviation, derive one scale from it and then turn every value into chart units with the same
 * `at` function. PathPen decides for both which colorants appear and in what colour. The data come
 * from the global work, history and effect tables, and the source's states pointer must be set
 * because it is read without a test.
 */
#include "gui/selection/effect_charts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "engine/texture/image_band_values.h"
#include "gui/selection/correction_selection_model.h"
#include "gui/selection/selection_chart.h"

namespace gui::selection {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kOtherCategory = gfx::RGB(50, 50, 50);

void EffectGrid(Chart& ch) {
  ch.Pen(gfx::RGB(50, 50, 200));
  // Zero is skipped because EffectFrame draws the two axes in their own colour, and the border at
  // 200 is its box.
  for (int v = -180; v <= 180; v += 20) {
    if (v == 0) continue;
    ch.Line(v, -200, v, 200);
    ch.Line(-200, v, 200, v);
  }
}
void EffectFrame(Chart& ch) {
  ch.Pen(gfx::RGB(0, 255, 255));
  ch.Box(-200, -200, 200, 200);
  ch.Pen(gfx::RGB(150, 150, 150));
  ch.Line(-200, 0, 200, 0);
  ch.Line(0, -200, 0, 200);
}

// Whether a marked colorant's path is drawn, and with which pen: none for a state of its own (a
// flop-control 3), which draws with the pen in use.
bool PathPen(const EffectChartSource& s, int category, int state, gfx::Color candidate, gfx::Color essential,
             std::optional<gfx::Color>& pen) {
  // The pen is emptied first so that a colour from an earlier call cannot remain. The category
  // test precedes the state test, so with a category shown, a marked colorant of another one is
  // grey whatever its state.
  pen.reset();
  if (state == 0) return false;
  if (s.shown_category >= 0 && category != s.shown_category) {
    pen = kOtherCategory;
  } else if (state == 1 || state == 2) {
    pen = state == 1 ? candidate : essential;
  }
  return true;
}

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

}  // namespace

const core::HistoryRecord* CorrectedTrial() {
  // The step is counted from 1 and the table from 0, so step 3 yields entry 2. Step 0 has no
  // predecessor and gives null, which callers must test. The pointer refers to the global table
  // and is not owned.
  const int t = core::CurrentHistoryStep;
  return t >= 1 && t <= core::kHistorySteps ? &core::HistoryTable[t - 1] : nullptr;
}

void DrawLabEffectCharts(platform::ui::Window panel, const EffectChartSource& s) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(s.work, 0, core::kWorkCount - 1)];
  const core::HistoryRecord* trial = CorrectedTrial();
  const int geometries = Geometries();
  core::ColourTriple diff[10] = {};
  double spread = 0;
  for (int g = 0; g < geometries && trial; ++g) {
    const core::ColourTriple t = core::SpectrumToLab(w.TargetSpectra[g]),
                             m = core::SpectrumToLab(trial->TrialSpectra[g]);
    for (int k = 0; k < 3; ++k) {
      diff[g][k] = m[k] - t[k];
      // The largest absolute difference over all geometries and all three components sets a common
      // scale, so the three charts can be compared directly. Without a trial it stays 0 and the
      // scale comes from that.
      spread = std::max(spread, std::fabs(diff[g][k]));
    }
  }
  const double scale = LabEffectScale(1.1 * spread);
  // Maps the scale value to 200 units, the chart's edge: at scale 10 a difference of 2.5 lands at
  // 50. The cast drops the fraction towards zero.
  auto at = [scale](double v) { return static_cast<int>(v * 200 / scale); };
  static constexpr gfx::Color kCandidate[5] = {gfx::RGB(200, 100, 50), gfx::RGB(150, 100, 75), gfx::RGB(100, 100, 100),
                                               gfx::RGB(75, 100, 150), gfx::RGB(50, 100, 200)};
  static constexpr gfx::Color kEssential[5] = {gfx::RGB(0, 255, 255), gfx::RGB(0, 220, 220), gfx::RGB(0, 190, 190),
                                               gfx::RGB(0, 160, 160), gfx::RGB(0, 130, 130)};
  // Chart i: a* across, b* up; a* and L*; b* and L*.
  static constexpr int kAcross[3] = {1, 1, 2}, kUp[3] = {2, 0, 0};
  const gfx::Rect r = panel.GetClientRect();
  Chart ch(panel, 1360, 420, 0.167, 0.5);
  for (int i = 0; i < 3; ++i) {
    // Moves the origin to 0.167, 0.5 and 0.833 of the panel's width in turn, so the same
    // coordinates serve all three charts.
    ch.dc().SetViewportOrg(static_cast<int>((r.right - r.left) * (0.167 + 0.333 * i)), (r.bottom - r.top) / 2);
    ch.Pen(gfx::RGB(50, 50, 200));
    for (int radius = 200; radius >= 20; radius -= 20) ch.dc().Ellipse(-radius, radius, radius, -radius);
    EffectGrid(ch);
    for (int g = 0; g < geometries; ++g) {
      // The g >= 5 test must stand before the flag is read, since the flags are taken to cover
      // five geometries.
      if (s.angle_flags && (g >= 5 || s.angle_flags[g] == 0)) continue;
      // Positions past the fifth take the last pens.
      const int p = std::min(g, 4);
      for (int c = 0; c < 4; ++c)
        for (int id = 0; id < 100; ++id) {
          std::optional<gfx::Color> pen;
          if (!PathPen(s, c, s.states[c][id], kCandidate[p], kEssential[p], pen)) continue;
          // An empty pen leaves the previous one selected, so such a path takes the colour of
          // whatever was drawn just before it.
          if (pen) ch.Pen(*pen);
          const auto& e = core::ColorantEffectTable[c][id][g];
          for (int k = 0; k + 1 < core::kEffectSteps; ++k)
            ch.Line(at(e[kAcross[i]][k]), at(e[kUp[i]][k]), at(e[kAcross[i]][k + 1]), at(e[kUp[i]][k + 1]));
        }
      if (trial) {
        ch.Pen(gfx::RGB(255, 10, 10));
        const int x = at(diff[g][kAcross[i]]), y = at(diff[g][kUp[i]]);
        ch.dc().Ellipse(x - 4, y - 4, x + 4, y + 4);
      }
    }
    // Drawn after the paths, so the axes and border stay visible on top of them; the flop chart
    // draws its frame before the paths.
    EffectFrame(ch);
  }
}

void DrawFlopEffectChart(platform::ui::Window panel, const EffectChartSource& s) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(s.work, 0, core::kWorkCount - 1)];
  const core::HistoryRecord* trial = CorrectedTrial();
  const int geometries = Geometries();
  double flop = 0, image = 0;
  if (trial) {
    core::ColourTriple t[10] = {}, m[10] = {};
    for (int g = 0; g < geometries; ++g) {
      t[g] = core::SpectrumToLab(w.TargetSpectra[g]);
      m[g] = core::SpectrumToLab(trial->TrialSpectra[g]);
    }
    // Both differences are trial minus target, so a positive value means the trial lies above the
    // target. The Lab arrays start zeroed, and entries past the measured geometries stay 0.
    flop = core::FlopIndex(m, 0) - core::FlopIndex(t, 0);
    image =
        engine::ImageBandsFromRows(trial->ImageStats.Rows)[0][0] - engine::ImageBandsFromRows(w.ImageStats.Rows)[0][0];
  }
  // Both axes share the scale of the larger deviation, with a fifth added as margin so that the
  // trial's mark does not sit at the edge.
  const double scale = FlopEffectScale(1.2 * std::max(std::fabs(flop), std::fabs(image)));
  auto at = [scale](double v) { return static_cast<int>(v * 200 / scale); };
  Chart ch(panel, 460, 420, 0.5, 0.5);
  EffectGrid(ch);
  EffectFrame(ch);
  for (int c = 0; c < 4; ++c)
    for (int id = 0; id < 100; ++id) {
      std::optional<gfx::Color> pen;
      if (!PathPen(s, c, s.states[c][id], gfx::RGB(150, 100, 75), gfx::RGB(0, 190, 190), pen)) continue;
      if (pen) ch.Pen(*pen);
      // Row 1 is the image value and goes across, row 0 is the flop and goes up, matching the x
      // and y of the trial's mark below.
      const auto& e = core::FlopEffectTable[c][id];
      for (int k = 0; k + 1 < core::kEffectSteps; ++k)
        ch.Line(at(e[1][k]), at(e[0][k]), at(e[1][k + 1]), at(e[0][k + 1]));
    }
  // Drawn last so that no path covers the mark. With scale 10, an image difference of 3 and a flop
  // difference of -1.5 put it at 60, -30.
  if (trial) {
    const gfx::Color mark = gfx::RGB(255, 10, 255);
    ch.Pen(mark);
    ch.dc().SelectBrush(gfx::Brush::Solid(mark));
    const int x = at(image), y = at(flop);
    ch.dc().Ellipse(x - 6, y - 6, x + 6, y + 6);
  }
}

}  // namespace gui::selection
