/*
 * Collects a colorant's measured and derived curves into a list of upper and lower pairs and
 * paints them for five geometries at a time. Building only reads tables, engine results and
 * selectors. The painter then takes the largest value, turns it into a scale step and draws, in
 * that order, because every height is divided by the full scale. A curve's flags decide separately
 * whether it is drawn and whether its upper and lower parts count for the scale. Finding the step
 * can also correct the user's stored scale step.
 */
#include "gui/primarydata/check_measured.h"

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/optical_tables.h"
#include "gui/primarydata/check_core.h"
#include "gui/primarydata/check_panels.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace gfx = platform::gfx;
using core::AngleSpectra;
using gfx::RGB;
using platform::text::Format;

namespace {

// Geometries considered at a time when the scale is sought, so the scale follows what is on view.
constexpr int kShown = 5;

gfx::Pen PenOf(gfx::Color c, int width = 1) { return {gfx::PS_SOLID, width, c}; }

// Normal-form pens of curves 0..8.
const gfx::Color kNormalPens[9] = {RGB(200, 200, 200), RGB(150, 150, 150), RGB(150, 150, 80),
                                   RGB(255, 255, 0),   RGB(255, 100, 100), RGB(235, 80, 80),
                                   RGB(220, 50, 50),   RGB(30, 150, 150),  RGB(50, 200, 200)};

// Works on a copy and leaves the source table as it is. A factor of 100 turns a reflectance of
// 0.85 into 85.
AngleSpectra Scaled(const AngleSpectra& a, double k) {
  AngleSpectra r = a;
  for (auto& g : r)
    for (double& v : g) v *= k;
  return r;
}

// Fills a curve per geometry from an engine operation over (geometry) -> curve.
template <typename F>
AngleSpectra PerGeometry(F&& f) {
  // Geometries from n upward stay zero. The function f writes straight into the result through its
  // second argument.
  AngleSpectra r{};
  const int n = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < n; ++g) f(g, r[static_cast<std::size_t>(g)]);
  return r;
}

double Cap100(double c) { return std::min(c, 100.0); }

// Pointers into the colorant tables for three levels over white and over black. They stay null for
// a kind that MeasuredPanels does not know, so the kind must be checked before they are followed.
struct Panels {
  const AngleSpectra *w[3] = {}, *b[3] = {};
};
Panels MeasuredPanels(int kind, int n) {
  Panels p;
  for (int l = 0; l < 3; ++l) {
    // The comma keeps both assignments under the single if.
    if (kind == core::kAbsorption) p.w[l] = &core::ClLevelSpectraW[n][l], p.b[l] = &core::ClLevelSpectraB[n][l];
    if (kind == core::kMetallic || kind == core::kPearl) {
      // Effect tables are indexed by kind less one, since absorption, the first kind, has none.
      const core::EffectColorantTables& t = core::EffectTables[kind - 1];
      p.w[l] = &t.LevelSpectraW[n][l], p.b[l] = &t.LevelSpectraB[n][l];
    }
    if (kind == core::kFlopControl) p.w[l] = &core::FfLevelSpectraW[n][l], p.b[l] = &core::FfLevelSpectraB[n][l];
  }
  return p;
}

// The last series level whose concentration and first white reading are not 0, else 1.
int SeriesLevel(int n) {
  // The loop does not stop at a gap: if indices 0, 1 and 3 are filled, the result is 3. Index 0 is
  // returned when none is.
  int level = 0;
  for (int l = 0; l < 7; ++l)
    if (core::ClStepShare1[n][l] != 0 && core::ClStepSpectraW[n][l][0][0] != 0) level = l;
  return level;
}

// Appends a pair that counts for the scale on both sides. A curve with drawn set to false still
// raises the scale. Callers clear the scale flags afterwards on the last element.
void Add(CheckMeasuredGraph& g, const AngleSpectra& upper, const AngleSpectra& lower, gfx::Pen pen, bool drawn = true) {
  g.curves.push_back({upper, lower, pen, drawn, true, true});
}

// The order of the Add calls is the curve number, and each curve takes the pen of that number.
// Absorption fills all nine, flop control seven, and the effect colorants four.
void NormalReflectance(CheckMeasuredGraph& g, int kind, int n, double c1, double c2) {
  const Panels p = MeasuredPanels(kind, n);
  const auto pen = [](int i) { return PenOf(kNormalPens[i]); };
  Add(g, Scaled(core::StdSubstrateSpectraW, 100), Scaled(core::StdSubstrateSpectraB, 100), pen(0));
  for (int l = 0; l < 2; ++l) Add(g, Scaled(*p.w[l], 100), Scaled(*p.b[l], 100), pen(l + 1));
  if (kind == core::kAbsorption) {
    const int level = SeriesLevel(n);
    Add(g, Scaled(core::ClStepSpectraW[n][level], 100), Scaled(core::ClStepSpectraB[n][level], 100), pen(3));
    for (int l = 0; l < 3; ++l) {
      // The same curve goes to the upper and the lower row, as at infinite thickness the substrate
      // no longer shows.
      const AngleSpectra r = Scaled(engine::AbsorptionRInfinityTable[n][l], 100);
      Add(g, r, r, pen(4 + l));
    }
    // c1 = 0.5 gives 5. With c1 = 0 and c2 = 3 it is 12, and c1 = 20 gives 200, capped to 100.
    const double cmax = Cap100(c1 * 10 != 0 ? c1 * 10 : 4 * c2);
    for (int i = 0; i < 2; ++i) {
      const double c = i == 0 ? 0 : cmax;
      const AngleSpectra r = Scaled(
          PerGeometry([&](int geo, core::Spectrum31& out) { engine::ColorantConstantCurve(out, n, geo, c, 0); }), 100);
      Add(g, r, r, pen(7 + i));
      // Both curves are drawn but do not influence the scale.
      g.curves.back().scale_upper = g.curves.back().scale_lower = false;
    }
  } else if (kind == core::kFlopControl) {
    // Here c2 comes first, and 2.5 c1 is used only when c2 is 0: c1 = 4 then gives 10.
    const double cmax = Cap100(c2 != 0 ? c2 : 2.5 * c1);
    const auto hiding = [&](double c) {
      return Scaled(
          PerGeometry([&](int geo, core::Spectrum31& out) { engine::ColorantConstantCurve(out, n, geo, c, 1); }), 100);
    };
    // This pair is not white against black: the upper curve is for concentration 0 and the lower
    // for cmax. It is not drawn but counts for the scale.
    Add(g, hiding(0), hiding(cmax), pen(3), false);
    Add(g, Scaled(engine::FlopControlRInfinityTable[n][0], 100), Scaled(engine::FlopControlRInfinityTable[n][1], 100),
        pen(4));
    // Empty pairs fill numbers 5 and 6. Their zeros add nothing to the scale and plot at height 0.
    Add(g, {}, {}, pen(5));
    Add(g, {}, {}, pen(6));
  } else {
    Add(g, Scaled(*p.w[2], 100), Scaled(*p.b[2], 100), pen(3));
  }
}

// The same numbering by order of Add calls applies here. The upper part is scatter, or film
// reflectance for effect colorants, and the lower part is absorption.
void NormalConstants(CheckMeasuredGraph& g, int kind, int n, double c1, double c2, double c3) {
  const auto pen = [](int i) { return PenOf(kNormalPens[i]); };
  // Computes both curves at concentration c for the measured geometries, then divides them by
  // divisor; a divisor of 0 means no division. With c = 40 and divisor 0.4 the curves are
  // multiplied by 2.5, which refers them to an amount of 100.
  const auto sk = [&](double c, int selector, double divisor) {
    AngleSpectra s{}, k{};
    const int count = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
    for (int geo = 0; geo < count; ++geo) engine::ColorantCurvesAtConcentration(s[geo], k[geo], n, geo, c, selector);
    // A normalising concentration of 0 leaves the curve unnormalised rather than infinite.
    if (divisor != 0) s = Scaled(s, 1 / divisor), k = Scaled(k, 1 / divisor);
    return std::pair{s, k};
  };
  if (kind == core::kAbsorption) {
    for (double c : {0.0, c1, c2, c3}) {
      const auto [s, k] = sk(c, 0, 0);
      // The size is read before the curve is appended, so it equals the number the new curve will
      // get.
      Add(g, s, k, pen(g.curves.size()));
    }
    for (int l = 0; l < 3; ++l) {
      // Densities have only a lower part, so the empty upper part is taken out of the scale.
      Add(g, {}, engine::AbsorptionDensityTable[n][l], pen(4 + l));
      g.curves.back().scale_upper = false;
    }
    const double upper = Cap100(4 * c3);
    const double cmax = Cap100(c1 * 10 != 0 ? c1 * 10 : 4 * c2);
    // These become numbers 7 and 8, after four concentration curves and three densities.
    for (const auto& [c, divisor] : {std::pair{upper, upper / 100}, std::pair{cmax, cmax / 100}}) {
      const auto [s, k] = sk(c, 0, divisor);
      Add(g, s, k, pen(g.curves.size()));
      g.curves.back().scale_upper = g.curves.back().scale_lower = false;
    }
  } else if (kind == core::kMetallic || kind == core::kPearl) {
    const bool pearl = kind == core::kPearl;
    const auto& film = pearl ? engine::PearlFilmReflectanceTable : engine::MetallicFilmReflectanceTable;
    const auto& density = pearl ? engine::PearlDensityTable : engine::MetallicDensityTable;
    // An empty pair holds number 0, so that the three levels get numbers 1 to 3 and their pens.
    Add(g, {}, {}, pen(0));
    const double c[3] = {c1, c2, c3};
    for (int l = 0; l < 3; ++l) {
      // The upper curve comes from the stored film reflectance, while the lower one is computed at
      // the level's own concentration.
      const AngleSpectra a = PerGeometry([&](int geo, core::Spectrum31& out) {
        engine::ColorantConcentrationCurve(out, n, geo, c[l], pearl ? 1 : 0);
      });
      Add(g, film[n][l], a, pen(l + 1));
    }
    // The stored densities count for the scale without being drawn.
    for (int l = 0; l < 3; ++l) Add(g, {}, density[n][l], pen(4 + l), false);
  } else if (kind == core::kFlopControl) {
    Add(g, engine::ClearLayerScatterTable, engine::ClearLayerAbsorbTable, pen(0));
    // The third level is left out of the drawing but still counts for the scale.
    for (int l = 0; l < 3; ++l)
      Add(g, engine::FlopControlScatterTable[n][l], engine::FlopControlAbsorbTable[n][l], pen(l + 1), l < 2);
    // Fillers for numbers 4 to 6: the pens below are chosen by list size, which must be 7 and 8
    // there.
    for (int i = 4; i < 7; ++i) Add(g, {}, {}, pen(i));
    for (double c : {c1, c2}) {
      const auto [s, k] = sk(c, 1, c / 100);
      Add(g, s, k, pen(g.curves.size()), false);
      g.curves.back().scale_upper = g.curves.back().scale_lower = false;
    }
  }
}

// The solid form: five curve pairs of nine curves; the pens by pair.
void SolidCurves(CheckMeasuredGraph& g, int kind, int n, int graph, double c1, double c2, double c3) {
  // Everything starts at zero, and all 45 pairs are appended at the end whatever was filled. A
  // pair left out by kind or selector is thus a line at height 0 that adds nothing to the scale.
  AngleSpectra up[5][9] = {}, low[5][9] = {};
  const Panels p = MeasuredPanels(kind, n);
  if (graph == 0) {
    up[0][0] = Scaled(core::StdSubstrateSpectraW, 100), low[0][0] = Scaled(core::StdSubstrateSpectraB, 100);
    if (kind == core::kAbsorption) {
      // Series levels take slots 1 to 6 and the two EB panels slots 7 and 8, which have their own
      // pen colour.
      for (int l = 0; l < 6; ++l)
        up[0][l + 1] = Scaled(core::ClStepSpectraW[n][l], 100), low[0][l + 1] = Scaled(core::ClStepSpectraB[n][l], 100);
      for (int e = 0; e < 2; ++e)
        up[0][7 + e] = Scaled(core::ClEbSpectraW[n][e], 100), low[0][7 + e] = Scaled(core::ClEbSpectraB[n][e], 100);
    } else {
      // Flop control shows two panels, leaves slot 3 empty and puts its infinite-thickness curves
      // in slot 4.
      const int panels = kind == core::kFlopControl ? 2 : 3;
      for (int l = 0; l < panels; ++l) up[0][l + 1] = Scaled(*p.w[l], 100), low[0][l + 1] = Scaled(*p.b[l], 100);
      if (kind == core::kFlopControl) {
        up[0][4] = Scaled(engine::FlopControlRInfinityTable[n][0], 100);
        low[0][4] = Scaled(engine::FlopControlRInfinityTable[n][1], 100);
      }
    }
  } else if (graph == 1) {
    if (kind == core::kAbsorption) {
      using Table = core::AngleSpectra[engine::kAbsorptionTableSlots][7];
      const Table* sets[3][2] = {{&engine::SolidScatterTable, &engine::SolidAbsorbTable},
                                 {&engine::SolidScatterOverWhiteTable, &engine::SolidAbsorbOverWhiteTable},
                                 {&engine::SolidScatterOverBlackTable, &engine::SolidAbsorbOverBlackTable}};
      // The first pair is always on; selectors 0 and 1 add the sets derived over white and over
      // black.
      const bool pair_on[3] = {true, core::CheckSelectors[0] == 1, core::CheckSelectors[1] == 1};
      for (int pair = 0; pair < 3; ++pair) {
        if (!pair_on[pair]) continue;
        // Index 1 depends on CheckSelectors[4] and index 3 on CheckSelectors[6]. Indices 0 and 4
        // to 6 have no switch.
        for (int l = 0; l < 7; ++l) {
          // Levels 2, 3 and 4 follow the selectors "1", "2" and "3".
          if (l >= 1 && l <= 3 && core::CheckSelectors[3 + l] != 1) continue;
          up[pair][l] = (*sets[pair][0])[n][l], low[pair][l] = (*sets[pair][1])[n][l];
        }
      }
    } else if (kind == core::kMetallic || kind == core::kPearl) {
      const double c[3] = {c1, c2, c3};
      // Only the lower part is filled for effect colorants; the upper stays at zero.
      for (int l = 0; l < 3; ++l)
        low[0][l + 1] = PerGeometry([&](int geo, core::Spectrum31& out) {
          engine::ColorantConcentrationCurve(out, n, geo, c[l], kind == core::kPearl ? 1 : 0);
        });
    } else if (kind == core::kFlopControl) {
      const double c[2] = {c1, c2};
      for (int i = 0; i < 2; ++i) {
        AngleSpectra s{}, k{};
        const int count = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
        for (int geo = 0; geo < count; ++geo) engine::ColorantCurvesAtConcentration(s[geo], k[geo], n, geo, c[i], 1);
        // Refers the curves to an amount of 100: at c = 25 they are multiplied by 4. A
        // concentration of 0 leaves them unchanged.
        if (c[i] != 0) s = Scaled(s, 100 / c[i]), k = Scaled(k, 100 / c[i]);
        up[0][7 + i] = s, low[0][7 + i] = k;
      }
    }
  }
  const gfx::Color pair_pens[5] = {RGB(210, 210, 0), RGB(210, 210, 0), RGB(210, 210, 0), RGB(235, 80, 80),
                                   RGB(50, 200, 200)};
  // Slot 0 and slots 7 and 8 keep one colour through all pairs. The slots between take the pair's
  // colour, with width 3 for the first three pairs.
  for (int pair = 0; pair < 5; ++pair)
    for (int c = 0; c < 9; ++c) {
      const gfx::Pen pen = c == 0   ? PenOf(RGB(200, 200, 200))
                           : c >= 7 ? PenOf(RGB(50, 200, 200))
                                    : PenOf(pair_pens[pair], pair < 3 ? 3 : 1);
      // The last pair's lower curves are slot 9, outside the scale's slots 0 to 8.
      g.curves.push_back({up[pair][c], low[pair][c], pen, true, true, pair < 4});
    }
}

}  // namespace

// Kind and number are checked only after the title is chosen, so an invalid colorant gives a
// titled graph without curves. The check must stay ahead of the calls below, which index tables by
// number and follow the panel pointers.
CheckMeasuredGraph BuildCheckMeasuredGraph(int kind, int number, int graph_number, bool solid) {
  CheckMeasuredGraph g;
  g.solid = solid;
  const bool effect = kind == core::kMetallic || kind == core::kPearl;
  if (graph_number == 0 || graph_number == 9) {
    g.title = solid && graph_number == 0 ? "MEASURED REFLECTANCE   3-COAT SOLID MODE  UPPER:ON WHITE  LOWER:ON BLACK"
                                         : "MEASURED REFLECTANCE   UPPER:ON WHITE  LOWER:ON BLACK";
  } else if (graph_number == 1) {
    if (effect)
      g.title = solid
                    ? "MEASURED Unique Reflectance and Absorbance   3-COAT SOLID MODE    UPPER:Unique Reflectance     "
                      "LOWER:Absorbance"
                    : "MEASURED Unique Reflectance and Absorbance  UPPER:Unique Ref.  LOWER:Abs.";
    else
      g.title = solid ? "MEASURED K and S       3-COAT SOLID MODE  UPPER:S         LOWER:K       "
                      : "MEASURED K and S       UPPER:S         LOWER:K       ";
  }
  if (kind < core::kAbsorption || kind > core::kFlopControl || number < 0 || number >= core::kColorantSlots) return g;
  double c1 = 0, c2 = 0, c3 = 0;
  CheckCalibrationConcentrations(kind, number, c1, c2, c3);
  if (solid) {
    SolidCurves(g, kind, number, graph_number, c1, c2, c3);
  } else if (graph_number == 9) {
    // Graph number 9 gets four zero curves, which appear as lines at height 0.
    for (int i = 0; i < 4; ++i) Add(g, {}, {}, PenOf(kNormalPens[i]));
  } else if (graph_number == 0) {
    NormalReflectance(g, kind, number, c1, c2);
  } else if (graph_number == 1) {
    NormalConstants(g, kind, number, c1, c2, c3);
  }
  return g;
}

// Picks the first step not below m and shifts it by the user's stored step. The result is always
// within 0 and last, so it can index the step table directly.
int CheckMeasuredScaleIndex(double m, bool solid) {
  const double* t = kCheckMeasuredScaleSteps;
  const int last = solid ? 27 : 25;
  int k = -1;
  // The upper bound belongs to the interval: if neighbouring steps were 20 and 50, a maximum of 50
  // would still take the 50 step.
  for (int i = 0; i < last; ++i)
    if (t[i] < m && m <= t[i + 1]) {
      k = i + 1;
      break;
    }
  // No interval matched: m is either above the last step or not above the first.
  if (k < 0) k = m > t[last] ? last : 0;
  // The stored step itself is corrected, not just the result. With k = 3 and a step of -5 it
  // becomes -3, so the next change starts from the limit.
  if (k + core::CheckScaleStep < 0) core::CheckScaleStep = -k;
  if (k + core::CheckScaleStep > last) core::CheckScaleStep = last - k;
  return k + core::CheckScaleStep;
}

// Looks only at the shown geometries: a first geometry of 7 covers 7, 8 and 9. Starting from 0
// means negative values never set the scale. Curves that are not drawn take part if their flags
// say so.
double CheckMeasuredLargest(const CheckMeasuredGraph& graph, int first_geometry, int bands) {
  double m = 0;
  const int end = std::min(first_geometry + kShown, 10);
  bands = std::clamp(bands, 0, 31);
  for (const CheckCurve& c : graph.curves)
    for (int g = std::max(first_geometry, 0); g < end; ++g)
      for (int b = 0; b < bands; ++b) {
        if (c.scale_upper) m = std::max(m, c.upper[g][b]);
        if (c.scale_lower) m = std::max(m, c.lower[g][b]);
      }
  return m;
}

void PaintCheckMeasured(gfx::Canvas& dc, gfx::Size client) {
  const int kind = core::CheckKind, number = core::CheckNumber;
  const bool solid = core::CheckSolidMode == 1;
  const int graph = core::CheckGraphNumber;
  const CheckMeasuredGraph g = BuildCheckMeasuredGraph(kind, number, graph, solid);
  const int first = core::CheckAngleIndex;
  // At least two bands, because the horizontal step below divides by bands - 1.
  const int bands = std::clamp<int>(core::MeasureConditions.BandCount, 2, 31);
  // An empty graph (Graph 10) starts from the first step.
  const int k = CheckMeasuredScaleIndex(graph == 9 && !solid ? 0 : CheckMeasuredLargest(g, first, bands), solid);
  const double top = kCheckMeasuredScaleSteps[k];

  CheckFrame frame;
  frame.title = g.title;
  const char* name =
      kind >= 0 && kind < 4 && number >= 0 && number < core::kColorantSlots ? core::ColorantName[kind][number] : "";
  frame.colorant_line = Format("NO:%03d  %.63s", number + 1, name);
  frame.grid_step_x = 20;
  const auto& geometry = core::SettingsBlock.WorkingGeometry;
  // Captures local variables by reference, so the frame must be painted before this function
  // returns, as it is below. A geometry past the tenth gets its number but no angles.
  frame.labels = [&](gfx::Canvas& c, int, int t) {
    const int geo = first + t;
    c.SetTextColor(RGB(230, 100, 100));
    c.TextOut(0, 445, Format("No.%02d  SCL:%4.1f", geo + 1, top));
    if (geo >= 0 && geo < 10)
      c.TextOut(0, 428,
                Format("TI:%3.0f PI:%3.0f TO:%3.0f PO:%3.0f", geometry.IncidenceTheta[geo], geometry.IncidencePhi[geo],
                       geometry.DetectionTheta[geo], geometry.DetectionPhi[geo]));
  };
  // The plot is 300 units wide: 31 bands give a step of 10, and 17 bands one of 18.75.
  const float step = 300.0f / static_cast<float>(bands - 1);
  PaintCheckFrame(dc, client, frame, [&](gfx::Canvas& c, int row, int t) {
    const int geo = first + t;
    // Leaves that panel without curves instead of indexing outside the spectra.
    if (geo < 0 || geo >= 10) return;
    for (const CheckCurve& curve : g.curves) {
      if (!curve.drawn) continue;
      const core::Spectrum31& v = row == 0 ? curve.upper[geo] : curve.lower[geo];
      c.SelectPen(curve.pen);
      // A value equal to the full scale is 400 units high; 30 under a scale of 60 is 200.
      c.MoveTo(0, CheckPlotY(v[0] * 400 / top));
      // Each x is worked out from b instead of being added up, so rounding to whole units does not
      // accumulate across the bands.
      for (int b = 1; b < bands; ++b)
        c.LineTo(static_cast<int>(step * static_cast<float>(b)), CheckPlotY(v[b] * 400 / top));
    }
  });
}

}  // namespace gui::primarydata
