/*
 * Draws the simulated graphs of the primary-data check: two rows of five geometry panels, each
 * plotting one curve per band against concentration. The three graph families share one path. A
 * Current...Key function snapshots the check state, the painter asks its cache for the grid of
 * that key, and a Compute... function holds the engine calls that fill such a grid. The painter
 * then picks one full scale from the grid's largest value and passes callbacks to PaintCheckFrame.
 * That function owns the coordinate mapping, so callbacks draw in panel units of 300 by 400 with y
 * upwards.
 */
#include "gui/primarydata/check_panels.h"

#include <algorithm>
#include <cmath>

#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/coefficient_curves.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/flop_control_spectra.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "gui/common/script_font.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/primarydata/check_core.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

// Shared by the frame loop and the Compute functions, so the geometries computed are those
// painted. The panel spacing in PaintCheckFrame is laid out for five, so a change here needs new
// spacing there.
constexpr int kShownGeometries = 5;
// Below this a reflectance has no R-density; it is taken at the floor.
constexpr double kReflectanceFloor = 1e-4;

// Draws with whatever pen is selected and leaves the current position at the end point.
void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The density is counted from a reflectance of 4, not 1: v = 4 gives 0, v = 1 gives 0.602, and the
// floor of 0.0001 gives 4.602, the highest value possible.
double RDensity(double v) { return -std::log10(std::max(v, kReflectanceFloor) / 4); }

}  // namespace

// Expects v already in panel units, 0 at the bottom edge and 400 at the top; fitting a value to
// the full scale is up to the caller.
int CheckPlotY(double v) { return graphs::ToPixel(v); }

// Divided last, so that a value on the full scale reaches the top exactly.
int CheckPercentY(double fraction, double full_scale) { return CheckPlotY(fraction * 40000 / full_scale); }

// Paints the background and header texts in client pixels, then each panel under its own mapping.
// Within a panel the order is the layering: grid, marks, curves, box, label, with later items
// covering earlier ones. The curves callback gets the row (0 upper, 1 lower) and the column t, not
// a geometry index; callers add their angle index.
void PaintCheckFrame(gfx::Canvas& dc, gfx::Size client, const CheckFrame& frame, const CheckPanelCurves& curves) {
  const int w = client.cx, h = client.cy;
  dc.FillSolidRect({0, 0, w, h}, RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SelectFont(frame.gothic ? GothicFont(16) : ScriptFont(16));
  if (!frame.title.empty()) {
    dc.SetTextColor(RGB(255, 255, 0));
    dc.TextOut(10, 10, frame.title);
  }
  if (!frame.colorant_line.empty()) {
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(700, 10, frame.colorant_line);
  }
  for (const CheckFrame::Text& t : frame.texts) {
    dc.SetTextColor(t.colour);
    dc.TextOut(t.x, t.y, t.text);
  }
  // Panel size in device pixels, needed only for the clip rectangles. It has to match 300 by 400
  // units of the 1680 by 960 window set below: a client 840 wide gives panels 150 pixels wide.
  const int panel_w = static_cast<int>(static_cast<float>(w) * 300.0f / 1680.0f);
  const int panel_h = static_cast<int>(static_cast<float>(h) * 400.0f / 960.0f);
  for (int row = 0; row < 2; ++row) {
    for (int t = 0; t < kShownGeometries; ++t) {
      // Origin of the panel's lower left corner in client pixels. The last column starts at 0.782
      // of the width and ends near 0.961; the upper row spans about 0.093 to 0.51 of the height
      // and the lower 0.563 to 0.98, which leaves room for the label above each panel.
      const int x0 = static_cast<int>(w * (0.03 + 0.188 * t));
      const int y0 = static_cast<int>(h * (row == 0 ? 0.51 : 0.98));
      // Paired with RestoreDC at the end of the loop body, so that mapping, clip, pen and colours
      // set for one panel, also by its callbacks, do not carry over into the next.
      dc.SaveDC();
      // The mode has to come before the extents, which GDI ignores in its fixed mapping modes.
      // Anisotropic lets width and height follow the client separately.
      dc.SetMapMode(gfx::MM_ANISOTROPIC);
      dc.SetWindowOrg(0, 0);
      dc.SetWindowExt(1680, 960);
      // The negative height turns the y axis upwards, so larger values plot higher and y = 430
      // lies above the panel top at 400.
      dc.SetViewportExt(w, -h);
      dc.SetViewportOrg(x0, y0);
      // Given in device pixels, unlike the drawing calls that follow. The margin of 2 keeps the
      // box lines on the panel edge from being cut.
      if (frame.clip) dc.SelectClipRect({x0 - 2, y0 - panel_h - 2, x0 + panel_w + 2, y0 + 2});
      dc.SelectPen({gfx::PS_SOLID, 0, RGB(50, 50, 200)});
      // grid_step_x must be positive, since the loop advances by it; a step of 60 draws lines at
      // 60, 120, 180 and 240, leaving the edges to the box.
      for (int x = frame.grid_step_x; x < 300; x += frame.grid_step_x) Line(dc, x, 0, x, 400);
      for (int y = 40; y < 400; y += 40) Line(dc, 0, y, 300, y);
      dc.SelectPen({gfx::PS_SOLID, 0, RGB(170, 170, 80)});
      for (int x : frame.effect_marks) Line(dc, x, 0, x, 400);
      dc.SelectPen({gfx::PS_SOLID, 0, RGB(255, 100, 100)});
      for (int x : frame.marks) Line(dc, x, 0, x, 400);
      if (curves) curves(dc, row, t);
      // The box is drawn after the curves so that its outline stays whole where curves run along
      // the floor or the top.
      dc.SelectPen({gfx::PS_SOLID, 0, RGB(0, 255, 255)});
      const gfx::Point box[5] = {{0, 0}, {0, 400}, {300, 400}, {300, 0}, {0, 0}};
      dc.Polyline(box);
      dc.SetBkColor(RGB(0, 0, 0));
      if (frame.labels) {
        // The label sits at y = 430, outside the clip used for the curves, so the clip is widened
        // before it is drawn.
        if (frame.clip) dc.SelectClipRect({x0 - 2, y0 - panel_h - 100, x0 + panel_w + 2, y0 + 100});
        frame.labels(dc, row, t);
      } else {
        if (frame.clip) dc.SelectClipRect({x0 - 2, y0 - panel_h - 30, x0 + panel_w + 2, y0 + 2});
        dc.SetTextColor(RGB(255, 0, 255));
        dc.TextOut(0, 430, Format("SCALE:%4.1f", frame.scale));
      }
      dc.RestoreDC();
    }
  }
}

// Collects every setting the reflectance grid is looked up by. The cache is given nothing but this
// key, so a new setting that changes the grid must be added here as well. The clamps keep the loop
// limits within the 10 geometries and 31 bands of a stored spectrum set.
CheckReflectanceKey CurrentCheckReflectanceKey(bool density) {
  CheckReflectanceKey k;
  k.kind = core::CheckKind;
  k.number = core::CheckNumber;
  k.density = density;
  k.ratio_step = core::CheckRatioStep;
  k.angle_index = core::CheckAngleIndex;
  k.solid_mode = core::CheckSolidMode;
  k.geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  k.bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  return k;
}

// Predicts the colorant at evenly spaced amounts from zero to full concentration, over white and
// over black. All results are reset first, so an invalid kind or number leaves zero curves and a
// largest value of 0 instead of those of an earlier key.
void ComputeCheckReflectanceGrid(const CheckReflectanceKey& key, CheckReflectanceGrid& grid) {
  grid.key = key;
  grid.white.assign(kCheckLevels, core::AngleSpectra{});
  grid.black.assign(kCheckLevels, core::AngleSpectra{});
  grid.fitted.assign(kCheckLevels, core::AngleSpectra{});
  grid.predictions = 0;
  grid.largest = 0;
  double p3 = 0;
  CheckCalibrationConcentrations(key.kind, key.number, grid.p1, grid.p2, p3);
  grid.concentration = CheckFullConcentration(key.kind, grid.p1, grid.p2, p3);
  grid.factor = CheckRangeFactor(key.ratio_step);
  if (key.kind < core::kAbsorption || key.kind > core::kFlopControl || key.number < 0 ||
      key.number >= core::kColorantSlots)
    return;
  const double ratio = core::ContentsRatioTable[key.kind][key.number];

  core::GroupedFormula stored{};
  // Colorant 0 is a valid number, so unused slots need -1 to count as empty.
  std::fill(std::begin(stored.Ids), std::end(stored.Ids), -1);
  // Indexed by kind, so the entries must stay in the order of the kind constants.
  static constexpr int kFirstSlot[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  const int slot = kFirstSlot[key.kind];
  stored.Ids[slot] = key.number;
  const engine::GroupedFormula formula = engine::GroupsOf(stored);
  const bool effect = key.kind == core::kMetallic || key.kind == core::kPearl;
  // Stops at the tenth geometry: an angle index of 7 computes 7, 8 and 9 and leaves two columns
  // without curves.
  const int last_geometry = std::min(key.angle_index + kShownGeometries, 10);

  for (int s = 0; s < kCheckLevels; ++s) {
    // Level 60 is the full concentration. A nonzero contents ratio is a percentage of it: with
    // concentration 50, ratio 80 and factor 1, level 30 gives 25 and then 20. A ratio of 0 means
    // no conversion.
    double a = s * grid.concentration / 60;
    if (ratio != 0) a = a * ratio / 100;
    stored.Amounts[slot] = a * grid.factor;
    // The colorant alone in clear over each substrate, also for absorption colorants: the
    // solid model takes amounts as shares of a white mixture, so a colorant without white
    // is all colorant at every amount, the top of its let-down series on either substrate.
    engine::SimulateTwoCoatReflectance(formula, grid.white[s], core::StdSubstrateSpectraW, 0);
    engine::SimulateTwoCoatReflectance(formula, grid.black[s], core::StdSubstrateSpectraB, 0);
    grid.predictions += 2;
    for (int g = key.angle_index; g < last_geometry; ++g) {
      // Only metallic and pearl colorants have a fit, taken at the same amount as the prediction
      // so both curves share the x axis. It stays a plain reflectance, since the density graph
      // does not draw it, and it does not count for the scale. kind - 1 turns the kind into the
      // effect index.
      if (effect) engine::ColorantQuadraticFit(grid.fitted[s][g], key.number, g, stored.Amounts[slot], key.kind - 1);
      for (int i = 0; i < key.bands; ++i) {
        double& vw = grid.white[s][g][i];
        double& vb = grid.black[s][g][i];
        if (key.density) {
          // Density replaces the reflectance in place, so the grid holds one quantity or the
          // other; this is why density is part of the key.
          vw = RDensity(vw), vb = RDensity(vb);
          // Density counts tenfold and reflectance a hundredfold, to match the factors of 4000 and
          // 40000 in the painter. A value that equals the full scale then lands on 400 in both
          // cases.
          grid.largest = std::max({grid.largest, 10 * vw, 10 * vb});
        } else {
          grid.largest = std::max({grid.largest, 100 * vw, 100 * vb});
        }
      }
    }
  }
}

// Graph 2 shows reflectance; the other graph numbers show density.
void PaintCheckSimulatedReflectance(gfx::Canvas& dc, gfx::Size client, CheckReflectanceCache& cache) {
  const int graph = core::CheckGraphNumber;
  const bool density = graph != 2;
  const CheckReflectanceGrid& grid = cache.For(CurrentCheckReflectanceKey(density));
  // One scale serves all ten panels, so curves can be compared between geometries and substrates.
  const double top = CheckFullScale(kCheckPercentScaleSteps, 17, grid.largest);

  CheckFrame frame;
  if (graph == 2) frame.title = "SIMURATED REFLECTANCE   UPPER:ON WHITE  LOWER:ON BLACK";
  if (graph == 3) frame.title = "SIMURATED R-DENCITY     UPPER:ON WHITE  LOWER:ON BLACK";
  const int number = grid.key.number;
  const int kind = grid.key.kind;
  const char* name =
      kind >= 0 && kind < 4 && number >= 0 && number < core::kColorantSlots ? core::ColorantName[kind][number] : "";
  frame.colorant_line = Format("NO:%03d  %.63s", number + 1, name);
  frame.scale = top;
  const double span = grid.concentration * grid.factor;
  // Calibration concentrations placed on the x axis, whose 300 units cover the concentration times
  // the range factor. With p1 = 10 and a span of 50 the mark is at 60; halving the range to 25
  // moves it to 120.
  for (double p : {grid.p1, grid.p2}) frame.marks.push_back(graphs::ToPixel(p / span * 300));

  const double factor = (density ? 4000.0 : 40000.0) / top;
  // Bands 1 to 30 have curves whatever the range: the 31st (700 nm) is predicted and counted
  // for the scale but not drawn, and a band beyond a shorter range lies on the bottom edge.
  const int drawn = 30;
  // Draws one curve per band along the levels, 5 units per step, so 60 steps fill the panel width
  // of 300. k converts stored values to panel units.
  const auto curve = [&](gfx::Canvas& c, const std::vector<core::AngleSpectra>& set, int g, double k) {
    for (int i = 0; i < drawn; ++i)
      for (int s = 0; s + 1 < kCheckLevels; ++s) {
        c.MoveTo(5 * s, CheckPlotY(set[s][g][i] * k));
        c.LineTo(5 * s + 5, CheckPlotY(set[s + 1][g][i] * k));
      }
  };
  PaintCheckFrame(dc, client, frame, [&](gfx::Canvas& c, int row, int t) {
    const int g = grid.key.angle_index + t;
    // Columns past the last geometry keep their frame and label but get no curves.
    if (g < 0 || g >= 10) return;
    // Both rows show the same fit, drawn first so the yellow prediction covers it. For colorants
    // without a fit it is a line along the floor.
    if (!density) {
      c.SelectPen({gfx::PS_SOLID, 0, RGB(150, 150, 150)});
      curve(c, grid.fitted, g, 40000.0 / top);
    }
    c.SelectPen({gfx::PS_SOLID, 0, RGB(255, 255, 0)});
    curve(c, row == 0 ? grid.white : grid.black, g, factor);
  });
}

// Flop-control agents run to twice p2, or to four times p1 when p2 is 0; a result that is not
// above 0 or exceeds 100 becomes 100. So p1 = 5 with p2 = 0 gives 20, while p2 = 60 gives 120 and
// thus 100. Other kinds use the common rule.
double CheckConstantConcentration(int kind, double p1, double p2, double p3) {
  if (kind != core::kFlopControl) return CheckFullConcentration(kind, p1, p2, p3);
  double c = 2 * p2;
  if (c == 0) c = 4 * p1;
  return c > 0 && c <= 100 ? c : 100;
}

// The graph number belongs in the key because graphs 4 and 5 store different quantities in the
// same arrays.
CheckConstantKey CurrentCheckConstantKey() {
  CheckConstantKey k;
  k.kind = core::CheckKind;
  k.number = core::CheckNumber;
  k.graph = core::CheckGraphNumber;
  k.ratio_step = core::CheckRatioStep;
  k.angle_index = core::CheckAngleIndex;
  k.geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  k.bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  return k;
}

// Fills the upper and lower row for each level straight from the engine's concentration curves,
// without a layer prediction. Other than graph 5, effect colorants get two coefficient curves and
// the rest S and K; graph 5 derives K/S with reflectance, or A with transmittance, in place.
void ComputeCheckConstantGrid(const CheckConstantKey& key, CheckConstantGrid& grid) {
  grid.key = key;
  for (auto* set : {&grid.upper, &grid.lower, &grid.upper_grey, &grid.lower_grey})
    set->assign(kCheckLevels, core::AngleSpectra{});
  grid.largest = 0;
  double p3 = 0;
  CheckCalibrationConcentrations(key.kind, key.number, grid.p1, grid.p2, p3);
  grid.concentration = CheckConstantConcentration(key.kind, grid.p1, grid.p2, p3);
  grid.factor = CheckRangeFactor(key.ratio_step);
  if (key.kind < core::kAbsorption || key.kind > core::kFlopControl || key.number < 0 ||
      key.number >= core::kColorantSlots)
    return;
  const bool effect = key.kind == core::kMetallic || key.kind == core::kPearl;
  // Effect and other colorants go to different engine functions, so c only has to tell pearl from
  // metallic in one group and flop control from absorption in the other.
  const int c = key.kind == core::kFlopControl || key.kind == core::kPearl ? 1 : 0;
  const bool ratio_graph = key.graph == 5;
  const int last_geometry = std::min(key.angle_index + kShownGeometries, 10);
  for (int s = 0; s < kCheckLevels; ++s) {
    // The contents ratio is not applied here, unlike in the reflectance grid, so amounts are the
    // nominal concentrations.
    const double a = grid.concentration * grid.factor * s / 60;
    for (int g = std::max(key.angle_index, 0); g < last_geometry; ++g) {
      core::Spectrum31& u = grid.upper[s][g];
      core::Spectrum31& l = grid.lower[s][g];
      if (!effect) {
        engine::ColorantCurvesAtConcentration(u, l, key.number, g, a, c);
        if (ratio_graph) {
          engine::ColorantConstantCurve(grid.upper_grey[s][g], key.number, g, a, c);
          engine::ColorantAbsorbanceCurve(grid.lower_grey[s][g], key.number, g, a, c);
        }
      } else if (!ratio_graph) {
        engine::ColorantCoefficientCurves(u, key.number, g, a, c, 0);
        engine::ColorantCoefficientCurves(l, key.number, g, a, c, 1);
      } else {
        engine::ColorantConcentrationCurve(u, key.number, g, a, c);
      }
      for (int i = 0; i < key.bands; ++i) {
        if (ratio_graph && !effect) {
          grid.upper_grey[s][g][i] *= 100;
          // K/S and the complete hiding it gives as a fraction, on the scale of the K/S; the
          // engine's own complete hiding, in percent, is the upper row's grey and sets no scale.
          // S of 0 leaves both undefined: such values neither count for the scale nor are
          // plotted above the floor.
          const double q = l[i] / u[i];
          // q has to be taken before these two lines, as they overwrite S and K. The second is the
          // Kubelka-Munk reflectance at complete hiding: q = 0 gives 1, and q = 0.5 gives 1.5 -
          // 1.118 = 0.382.
          u[i] = q;
          l[i] = 1 + q - std::sqrt(q * q + 2 * q);
        } else if (ratio_graph) {
          // Transmittance from absorbance: A = 0 gives 1 and A = 2 gives 0.01.
          l[i] = std::pow(0.1, u[i]);
        }
        for (double v : {u[i], l[i]})
          if (std::isfinite(v) && v > grid.largest) grid.largest = v;
      }
    }
  }
}

void PaintCheckOpticalConstants(gfx::Canvas& dc, gfx::Size client, CheckConstantCache& cache) {
  const CheckConstantGrid& grid = cache.For(CurrentCheckConstantKey());
  const CheckConstantKey& key = grid.key;
  const double top = CheckFullScale(kCheckFullScaleSteps, 27, grid.largest);
  const bool effect = key.kind == core::kMetallic || key.kind == core::kPearl;
  CheckFrame frame;
  if (key.graph == 4)
    frame.title = effect ? "SIMURATED LW and LB   UPPER:LW  LOWER:LB" : "SIMURATED K and S     UPPER:S  LOWER:K";
  else
    frame.title = effect ? "SIMURATED A and TRANSMITTANCE  UPPER:A    LOWER:TRANSMITTANCE"
                         : "SIMURATED K/S and REFLECTANCE  UPPER:K/S  LOWER:REFLECTANCE";
  const char* name = key.kind >= 0 && key.kind < 4 && key.number >= 0 && key.number < core::kColorantSlots
                         ? core::ColorantName[key.kind][key.number]
                         : "";
  frame.colorant_line = Format("NO:%03d  %.63s", key.number + 1, name);
  frame.clip = false;
  const double span = grid.concentration * grid.factor;
  for (double p : {grid.p1, grid.p2}) frame.marks.push_back(graphs::ToPixel(p / span * 300));
  // Replaces the default scale label to add the geometry's angle. It captures locals by reference,
  // which holds because PaintCheckFrame calls it before this function returns.
  frame.labels = [&](gfx::Canvas& c, int, int t) {
    const int g = key.angle_index + t;
    c.SetTextColor(RGB(255, 0, 255));
    c.TextOut(
        0, 430,
        Format("SCALE:%4.1f %3.0f deg.", top, g >= 0 && g < 10 ? core::MeasureConditions.AspecularAngles[g] : 0.0f));
  };
  // Thirty curves whatever the measuring conditions' band count: the 700 nm band only sets the
  // scale, and under a shorter range the bands past it lie zero on the floor.
  const int drawn = 30;
  // These quantities are plotted as stored, not as percentages: a value of 2 on a full scale of 5
  // reaches 160.
  const double k = 400 / top;
  // Segments start at level 1, so the stretch from x = 0 to 5 stays empty and the values at zero
  // concentration are not drawn. K/S there would be 0/0 wherever both curves vanish with the
  // amount.
  const auto curve = [&](gfx::Canvas& c, const std::vector<core::AngleSpectra>& set, int g) {
    for (int i = 0; i < drawn; ++i)
      for (int s = 1; s + 1 < kCheckLevels; ++s) {
        c.MoveTo(5 * s, CheckPlotY(set[s][g][i] * k));
        c.LineTo(5 * s + 5, CheckPlotY(set[s + 1][g][i] * k));
      }
  };
  PaintCheckFrame(dc, client, frame, [&](gfx::Canvas& c, int row, int t) {
    const int g = key.angle_index + t;
    if (g < 0 || g >= 10) return;
    c.SelectPen({gfx::PS_SOLID, 0, RGB(200, 200, 200)});
    // The grey sets are filled just for graph 5 of absorption and flop-control colorants;
    // otherwise they are zero and lie on the floor.
    curve(c, row == 0 ? grid.upper_grey : grid.lower_grey, g);
    c.SelectPen({gfx::PS_SOLID, 0, RGB(255, 255, 0)});
    curve(c, row == 0 ? grid.upper : grid.lower, g);
  });
}

namespace {

// Guards the name, ratio and spectra tables, which are indexed by kind and number directly.
bool ValidColorant(int kind, int n) { return kind >= 0 && kind < 4 && n >= 0 && n < core::kColorantSlots; }

// A colorant counts as measured when the very first value of its first panel over white is
// nonzero. The order matters: the range test must come before the table access.
bool HasPanels(int kind, int n) {
  if (!ValidColorant(kind, n)) return false;
  if (kind == core::kAbsorption) return core::ClLevelSpectraW[n][0][0][0] != 0;
  if (kind == core::kFlopControl) return core::FfLevelSpectraW[n][0][0][0] != 0;
  return core::EffectTables[kind - 1].LevelSpectraW[n][0][0][0] != 0;
}

const char* NameOf(int kind, int n) { return ValidColorant(kind, n) ? core::ColorantName[kind][n] : ""; }

}  // namespace

// Adds the partner and its category to the settings, since the mixture depends on two colorants.
CheckMixtureKey CurrentCheckMixtureKey() {
  CheckMixtureKey k;
  k.kind = core::CheckKind;
  k.number = core::CheckNumber;
  k.graph = core::CheckGraphNumber;
  k.partner = core::CheckPartnerNumber;
  k.partner_category = core::CheckPartnerCategory;
  k.ratio_step = core::CheckRatioStep;
  k.angle_index = core::CheckAngleIndex;
  k.solid_mode = core::CheckSolidMode;
  k.geometries = std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10);
  k.bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  return k;
}

// Predicts an effect colorant together with a base colorant, and the effect colorant alone, at
// each level over both substrates. Whichever of the two is under check, they are first sorted into
// effect and base roles, and the rest of the function works by role. On a missing or invalid
// partner it returns with present false and zero spectra.
void ComputeCheckMixtureGrid(const CheckMixtureKey& key, CheckMixtureGrid& grid) {
  grid = CheckMixtureGrid{};
  grid.key = key;
  for (auto* set : {&grid.mixture_white, &grid.mixture_black, &grid.effect_white, &grid.effect_black})
    set->assign(kCheckLevels, core::AngleSpectra{});
  const int n = key.partner;
  bool tested = true;
  if (key.kind == core::kAbsorption || key.kind == core::kFlopControl) {
    // Category 0 means a metallic partner and any other value a pearl one.
    grid.effect_kind = key.partner_category == 0 ? core::kMetallic : core::kPearl;
    grid.effect = n;
    grid.base_kind = key.kind, grid.base = key.number;
    // Only the metallic and pearl rows test their partner's data.
    tested = key.partner_category == 0 || key.partner_category == 1;
    grid.present = !tested || HasPanels(grid.effect_kind, n);
  } else if (key.kind == core::kMetallic || key.kind == core::kPearl) {
    grid.effect_kind = key.kind, grid.effect = key.number;
    // An effect colorant is always paired with an absorption colorant, whatever the partner
    // category says.
    grid.base_kind = core::kAbsorption, grid.base = n;
    grid.present = HasPanels(core::kAbsorption, n);
  }
  if (!grid.present || !ValidColorant(grid.effect_kind, grid.effect) || !ValidColorant(grid.base_kind, grid.base)) {
    grid.present = false;
    return;
  }
  CheckCalibrationConcentrations(grid.effect_kind, grid.effect, grid.e1, grid.e2, grid.e3);
  const double effect_ratio = core::ContentsRatioTable[grid.effect_kind][grid.effect];
  const double base_ratio = core::ContentsRatioTable[grid.base_kind][grid.base];
  const bool flop_base = grid.base_kind == core::kFlopControl;
  if (!flop_base) {
    double b3 = 0;
    CheckCalibrationConcentrations(core::kAbsorption, grid.base, grid.b1, grid.b2, b3);
    // The base runs to ten times b1, or four times b2 if b1 is 0, at most 100: b1 = 5 gives 50 and
    // b1 = 20 gives 100. A nonzero contents ratio replaces this result altogether.
    double full = 10 * grid.b1;
    if (full == 0) full = 4 * grid.b2;
    full = std::min(full, 100.0);
    if (base_ratio != 0) full = base_ratio;
    grid.base_full = full;
  } else {
    double full = 0;
    // A flop-control base runs to the highest of its concentration steps 1 to 6. Here the contents
    // ratio scales the result instead of replacing it: 40 with a ratio of 50 gives 20.
    for (int l = 1; l < 7; ++l) full = std::max(full, core::FfStepConc[grid.base][l]);
    if (base_ratio != 0) full = full * base_ratio / 100;
    grid.base_full = full;
  }
  grid.factor = CheckRangeFactor(key.ratio_step);

  core::GroupedFormula stored{};
  std::fill(std::begin(stored.Ids), std::end(stored.Ids), -1);
  const int effect_slot = grid.effect_kind == core::kMetallic ? core::kMetallicSlot0 : core::kPearlSlot0;
  const int base_slot = flop_base ? core::kFlopSlot0 : 0;
  stored.Ids[effect_slot] = grid.effect;
  stored.Ids[base_slot] = grid.base;
  const engine::GroupedFormula formula = engine::GroupsOf(stored);
  // Graph 9 of a flop-control agent shows its flop-control factor in place of reflectance.
  const bool flop_factor = key.graph == 8 && key.kind == core::kFlopControl && key.solid_mode != 1;
  // Copies the factor from an array shared across the engine, so it must run right after the
  // predictions it belongs to. Zeroing the black set leaves those curves on the floor and out of
  // the scale.
  const auto take_factor = [&](core::AngleSpectra& white, core::AngleSpectra& black) {
    for (int g = 0; g < key.geometries; ++g)
      for (int i = 0; i < key.bands; ++i) white[g][i] = engine::FlopControlSpectra[g][i], black[g][i] = 0;
  };
  const int last_geometry = std::min(key.angle_index + kShownGeometries, 10);
  for (int step = 0; step < kCheckLevels; ++step) {
    const double s = step * grid.factor;
    // The effect amount falls as the base rises, except with a flop-control base, where it stays
    // at e2. With factor 1, e3 = 40 and base_full = 50, step 15 gives 30 of effect and 12.5 of
    // base, before the effect's contents ratio.
    double e = flop_base ? grid.e2 : (60 - s) * grid.e3 / 60;
    if (effect_ratio != 0) e = e * effect_ratio / 100;
    stored.Amounts[effect_slot] = e;
    // The effect alone is predicted first with the base amount at 0; then only the base amount
    // changes, so both results share the same effect amount.
    stored.Amounts[base_slot] = 0;
    engine::SimulateTwoCoatReflectance(formula, grid.effect_white[step], core::StdSubstrateSpectraW, 0);
    engine::SimulateTwoCoatReflectance(formula, grid.effect_black[step], core::StdSubstrateSpectraB, 0);
    if (flop_factor) take_factor(grid.effect_white[step], grid.effect_black[step]);
    stored.Amounts[base_slot] = grid.base_full * s / 60;
    engine::SimulateTwoCoatReflectance(formula, grid.mixture_white[step], core::StdSubstrateSpectraW, 0);
    engine::SimulateTwoCoatReflectance(formula, grid.mixture_black[step], core::StdSubstrateSpectraB, 0);
    if (flop_factor) take_factor(grid.mixture_white[step], grid.mixture_black[step]);
    grid.predictions += 4;
    for (int g = std::max(key.angle_index, 0); g < last_geometry; ++g)
      for (int i = 0; i < key.bands; ++i)
        for (const auto* set : {&grid.mixture_white, &grid.mixture_black, &grid.effect_white, &grid.effect_black})
          grid.largest = std::max(grid.largest, 100 * (*set)[step][g][i]);
  }
}

void PaintCheckEffectMixture(gfx::Canvas& dc, gfx::Size client, CheckMixtureCache& cache) {
  const CheckMixtureGrid& grid = cache.For(CurrentCheckMixtureKey());
  const CheckMixtureKey& key = grid.key;
  // Without usable partner data just the black background is painted, with no frame or titles.
  if (!grid.present) {
    dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
    return;
  }
  const double top = CheckFullScale(kCheckPercentScaleSteps, 17, grid.largest);
  const bool solid = key.solid_mode == 1;
  const bool flop = key.kind == core::kFlopControl;
  CheckFrame frame;
  frame.title = key.graph == 7 ? "SIMURATED REFLECTANCE WITH EFFECT MATERIALS     UPPER:WHITE  LOWER:BLACK"
                               : "SIMURATED REFLECTANCE WITH EFFECT MATERIALS     UPPER:MIXED  LOWER:EFFECT";
  frame.clip = false;
  frame.gothic = solid;
  if (solid) frame.colorant_line = Format("NO:%03d  %.63s", key.number + 1, NameOf(key.kind, key.number));
  if (!solid || !flop) {
    // The colorant under check first, except for a flop-control agent, whose effect partner leads.
    const int partner_kind = flop                            ? grid.effect_kind
                             : key.kind == core::kAbsorption ? grid.effect_kind
                                                             : grid.base_kind;
    std::pair<int, int> lines[2] = {{key.kind, key.number}, {partner_kind, key.partner}};
    if (flop) std::swap(lines[0], lines[1]);
    for (int i = 0; i < 2; ++i)
      frame.texts.push_back({600, 10 + 15 * i, RGB(0, 255, 0),
                             Format("No:%2d %.63s", lines[i].second + 1, NameOf(lines[i].first, lines[i].second))});
  }
  const double f = grid.factor;
  // The effect falls from left to right, so its marks are measured from the right: e1 = 10 with e3
  // = 40 lies at 225 for f = 1. Dividing by f follows the zoom of the axis, and the zero test
  // avoids the division when there is no e3.
  const auto effect_marks = [&](std::vector<int>& out) {
    if (grid.e3 != 0)
      for (double e : {grid.e1, grid.e2}) out.push_back(graphs::ToPixel((1 - e / grid.e3) * 300 / f));
  };
  // The base rises from the left: b1 = 5 with base_full = 50 lies at 30, or at 60 when f is 0.5.
  const auto base_marks = [&](std::vector<int>& out) {
    if (grid.base_full != 0)
      for (double b : {grid.b1, grid.b2}) out.push_back(graphs::ToPixel(b / grid.base_full * 300 / f));
  };
  // The normal form marks both colorants in separate colours, the solid form only the partner's
  // concentrations. Flop-control agents get no marks in either form.
  if (!solid && !flop) {
    effect_marks(frame.effect_marks);
    base_marks(frame.marks);
  } else if (solid && key.kind == core::kAbsorption) {
    effect_marks(frame.marks);
  } else if (solid && !flop) {
    base_marks(frame.marks);
  }
  frame.labels = [&](gfx::Canvas& c, int, int t) {
    const int g = key.angle_index + t;
    c.SetTextColor(RGB(255, 0, 0));
    c.TextOut(0, 430,
              Format("SCALE:%4.1f %3.0f", top, g >= 0 && g < 10 ? core::MeasureConditions.AspecularAngles[g] : 0.0f));
  };
  // Thirty curves whatever the band count: the 700 nm band only sets the scale, and under a
  // shorter range the bands past it lie zero on the floor.
  const int drawn = 30;
  const auto curve = [&](gfx::Canvas& c, const std::vector<core::AngleSpectra>& set, int g) {
    for (int i = 0; i < drawn; ++i)
      for (int s = 0; s + 1 < kCheckLevels; ++s) {
        c.MoveTo(5 * s, CheckPercentY(set[s][g][i], top));
        c.LineTo(5 * s + 5, CheckPercentY(set[s + 1][g][i], top));
      }
  };
  PaintCheckFrame(dc, client, frame, [&](gfx::Canvas& c, int row, int t) {
    const int g = key.angle_index + t;
    if (g < 0 || g >= 10) return;
    // In graph 7 the rows are the substrates, with the mixture yellow over the effect alone in
    // grey. Otherwise the rows are mixture and effect alone, with yellow for white and grey for
    // black, as the two titles say.
    const bool by_substrate = key.graph == 7;
    const auto& grey = by_substrate ? (row == 0 ? grid.effect_white : grid.effect_black)
                                    : (row == 0 ? grid.mixture_black : grid.effect_black);
    const auto& yellow = by_substrate ? (row == 0 ? grid.mixture_white : grid.mixture_black)
                                      : (row == 0 ? grid.mixture_white : grid.effect_white);
    c.SelectPen({gfx::PS_SOLID, 0, RGB(150, 150, 150)});
    curve(c, grey, g);
    c.SelectPen({gfx::PS_SOLID, 0, RGB(255, 255, 0)});
    curve(c, yellow, g);
  });
}

}  // namespace gui::primarydata
