/*
 * Samples a colorant's simulated curves at evenly spaced amounts and draws them as two rows of
 * five wire meshes. The key is a snapshot of the selection and the measuring conditions. The
 * painter takes its indices back from the key stored in the grid, so they match the data that was
 * computed. All ten boxes share one vertical scale, found from the largest computed value. Drawing
 * goes to an off-screen picture, which is copied to the target in one step at the end.
 */
#include "gui/primarydata/check_geometry_curves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/curve_by_mode.h"
#include "gui/common/script_font.h"
#include "gui/graphs/view3d_state.h"
#include "gui/primarydata/check_box_3d.h"
#include "gui/primarydata/check_core.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

// Whatever the computation takes from the selection must be a member of the key, or a kept grid
// would go on being used after that input changed. The angle index belongs here because
// flop-control colorants are computed for the shown geometries only.
CheckCurvesKey CurrentCheckCurvesKey() {
  CheckCurvesKey k;
  k.kind = core::CheckKind;
  k.number = core::CheckNumber;
  k.ratio_step = core::CheckRatioStep;
  k.angle_index = core::CheckAngleIndex;
  // The limits 10 and 31 are also the bounds of the loops that index the spectra by geometry and
  // band.
  k.geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  k.bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  return k;
}

double CheckCurvesConcentration(int kind, double p1, double p2, double p3) {
  double c = 0;
  if (kind == core::kAbsorption) {
    c = 10 * p1;
    if (c == 0) c = 4 * p2;
  } else if (kind == core::kMetallic || kind == core::kPearl) {
    c = p3;
  } else if (kind == core::kFlopControl) {
    c = 2.5 * p1;
    if (c == 0) c = p2;
  }
  // Written as a negated test so that NaN also becomes 100. For absorption, p1 = 0.5 gives 5; p1 =
  // 0 with p2 = 3 gives 12; p1 = 20 gives 200 and is cut to 100.
  if (!(c > 0) || c > 100) c = 100;
  return c;
}

void ComputeCheckCurvesGrid(const CheckCurvesKey& key, CheckCurvesGrid& grid) {
  grid.key = key;
  // Refilling with zeros matters because some geometries are not computed below and would
  // otherwise keep values of an earlier key.
  grid.upper.assign(kCheckLevels, core::AngleSpectra{});
  grid.lower.assign(kCheckLevels, core::AngleSpectra{});
  grid.largest = 0;
  grid.engine_calls = 0;
  double p3 = 0;
  CheckCalibrationConcentrations(key.kind, key.number, grid.p1, grid.p2, p3);
  grid.concentration = CheckCurvesConcentration(key.kind, grid.p1, grid.p2, p3);
  grid.factor = CheckRangeFactor(key.ratio_step);
  // Concentration and factor are already set here, so the painter can still work out its amount
  // axis for an invalid colorant, whose curves stay zero.
  if (key.kind < core::kAbsorption || key.kind > core::kFlopControl || key.number < 0 ||
      key.number >= core::kColorantSlots)
    return;
  core::AngleSpectra scratch{};
  for (int s = 0; s < kCheckLevels; ++s) {
    // The last step, s = 60, reaches the full amount: with concentration 50 and factor 1, s = 6
    // stands for 5.
    const double c = grid.concentration * grid.factor * s / 60;
    if (key.kind == core::kAbsorption) {
      for (int g = 0; g < key.geometries; ++g, ++grid.engine_calls)
        engine::ColorantCurvesAtConcentration(grid.upper[s][g], grid.lower[s][g], key.number, g, c, 0);
    } else if (key.kind == core::kFlopControl) {
      // Only the shown geometries that exist are computed: angle index 7 gives 7, 8 and 9. The
      // others stay zero.
      for (int g = std::max(key.angle_index, 0); g < std::min(key.angle_index + 5, 10); ++g, ++grid.engine_calls)
        engine::ColorantCurvesAtConcentration(grid.upper[s][g], grid.lower[s][g], key.number, g, c, 1);
    } else {
      // One call fills the geometries of a step together, so it counts once. The curve put in
      // scratch is not used.
      engine::ColorantCurveByMode(key.kind - 1, key.number, c, scratch, grid.upper[s], grid.lower[s],
                                  core::StdSubstrateSpectraW, 0);
      ++grid.engine_calls;
    }
    for (int g = 0; g < key.geometries; ++g)
      for (int b = 0; b < key.bands; ++b)
        for (double v : {grid.upper[s][g][b], grid.lower[s][g][b]})
          if (v > grid.largest) grid.largest = v;
  }
}

void PaintCheckCurvesByGeometry(gfx::Canvas& target, gfx::Size client, CheckCurvesCache& cache) {
  if (client.cx <= 0 || client.cy <= 0) return;
  const CheckCurvesGrid& grid = cache.For(CurrentCheckCurvesKey());
  const CheckCurvesKey& key = grid.key;
  gfx::Image picture = gfx::Image::Create(client.cx, client.cy);
  gfx::Canvas dc(picture);
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  const double top = CheckFullScale(kCheckFullScaleSteps, 27, grid.largest);
  dc.SelectFont(ScriptFont(12));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  const bool effect = key.kind == core::kMetallic || key.kind == core::kPearl;
  dc.SetTextColor(RGB(255, 255, 0));
  dc.TextOut(
      10, 10,
      effect ? "SIMURATED REFLECTANCE  UPPER:On White  LOWER:On Black" : "SIMURATED K and S     UPPER:S  LOWER:K");
  const bool named = key.kind >= 0 && key.kind < 4 && key.number >= 0 && key.number < core::kColorantSlots;
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(700, 10, Format("NO:%03d  %.63s", key.number + 1, named ? core::ColorantName[key.kind][key.number] : ""));

  const gfx::Rect rect{0, 0, client.cx, client.cy};
  // The index and the data maximum run over the computed bands, not the measuring range's:
  // the engine fills only the computed ones, so a longer measuring range would put its
  // never-computed zeros into the mesh and drop its first bands.
  const int N = key.bands, B = key.bands;
  // The amount at the far end of the X axis, 300 box units. The concentration is above 0 by
  // construction.
  const double span = grid.concentration * grid.factor;
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < 2; ++r) {
    const std::vector<core::AngleSpectra>& set = r == 0 ? grid.upper : grid.lower;
    for (int l = 0; l < 5; ++l) {
      const int g = key.angle_index + l;
      const float fx = 0.1f + 0.198f * static_cast<float>(l), fy = r == 0 ? 0.28f : 0.78f;
      const CheckBoxPlot plot(rect, 1680, 960, fx, fy);
      std::vector<gfx::Point> lines;
      auto segment = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
        plot.Segment(lines, x0, y0, z0, x1, y1, z1);
      };
      // Draws the collected segments in one colour and empties the list, so it must run before
      // segments of another colour are added.
      auto draw = [&](gfx::Color colour) {
        dc.SelectPen({gfx::PS_SOLID, 0, colour});
        if (!lines.empty()) dc.PolySegments(lines);
        lines.clear();
      };
      DrawCheckBox(dc, plot, std::max(N - 1, 0));
      for (double p : {grid.p1, grid.p2}) {
        // With p = 5 and a span of 50 the marker stands at X = 30, the same place as mesh step 6.
        const double X = std::trunc(300 * p / span);
        segment(X, 0, 0, X, 300, 0);
      }
      draw(RGB(255, 100, 100));
      // Two bands are the least that keep the division by N - 1 in y_of valid.
      if (g >= 0 && g < 10 && N >= 2) {
        auto y_of = [&](int i) { return 300.0 * i / (N - 1); };
        // Bands run backwards along Y: with 31 bands, i = 0 reads band 30 and i = 30 reads band 0.
        auto z_of = [&](int s, int i) { return 300 * set[static_cast<std::size_t>(s)][g][B - 1 - i] / top; };
        // Every third step is drawn, from 1 to 58, so s + 3 stays inside the computed steps.
        for (int i = 0; i < N; ++i)
          for (int s = 1; s <= 55; s += 3) segment(5 * s, y_of(i), z_of(s, i), 5 * (s + 3), y_of(i), z_of(s + 3, i));
        for (int s = 1; s <= 58; s += 3)
          for (int i = 0; i + 1 < N; ++i) segment(5 * s, y_of(i), z_of(s, i), 5 * s, y_of(i + 1), z_of(s, i + 1));
        draw(RGB(255, 255, 0));
      }
      dc.SetTextColor(RGB(255, 0, 255));
      // A box past the last geometry still gets its number and scale, with zero angles.
      const bool known = g >= 0 && static_cast<std::size_t>(g) < core::kGeometrySlots;
      const float thi = known ? wg.IncidenceTheta[g] : 0, phi = known ? wg.IncidencePhi[g] : 0;
      const float tho = known ? wg.DetectionTheta[g] : 0, pho = known ? wg.DetectionPhi[g] : 0;
      const std::pair<int, std::string> labels[4] = {{250, Format("No.%02d", g + 1)},
                                                     {230, Format("THI=%6.1f PHI=%6.1f", thi, phi)},
                                                     {210, Format("THO=%6.1f PHO=%6.1f", tho, pho)},
                                                     {190, Format("SCALE:%4.1f", top)}};
      for (const auto& [y, text] : labels) {
        const gfx::Point p = plot.Place(-155, y);
        dc.TextOut(p.x, p.y, text);
      }
    }
  }
  dc.Flush();
  target.BitBlt(0, 0, client.cx, client.cy, picture, 0, 0, gfx::SRCCOPY);
}

}  // namespace gui::primarydata
