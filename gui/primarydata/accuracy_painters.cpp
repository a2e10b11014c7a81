/*
 * Paints the panels of the accuracy dialog from the state behind Accuracy() and the measured data
 * in core::AccuracyInput. Standard, trial and simulation appear side by side, and delta_reference
 * chooses whether the standard or the trial is the reference in the charts. Two painters also
 * change state: the curve panel refreshes the scale steps before reading them, and the flake panel
 * clears its pending flag. Measured sparkle values and the coat type come from the current entries
 * of the work and history tables, so those indices have to be set before painting.
 */
#include "gui/primarydata/accuracy_painters.h"

#include <algorithm>
#include <cmath>

#include "core/colour/flop_match_score.h"
#include "core/colour/geometry_angles.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "gui/common/script_font.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/image_band_bars.h"
#include "gui/graphs/quantity_panels.h"
#include "gui/graphs/ring_target.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/primarydata/accuracy_check.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace gfx = platform::gfx;
using gfx::RGB;
using graphs::QuantityGroup;
using platform::text::Format;

namespace {

// The count bounds loops over per-geometry arrays, so it is held to 0..10: a stored 12 gives 10.
int Geometries() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10); }

// Clears the panel and makes black the opaque text background. It has to run before a painter sets
// a logical mapping, because the client size is in pixels.
void Fill(gfx::Canvas& dc, gfx::Size client) {
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
}

void Text(gfx::Canvas& dc, gfx::Color colour, int x, int y, const std::string& text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// The twelve graph kinds bound to the input and the results.
graphs::QuantityKinds AccuracyKinds() {
  // The series hold addresses into the input block and the results, not copies, so the curves show
  // whatever the latest simulation left there.
  const core::AccuracyInputRecord& in = core::AccuracyInput;
  const AccuracyResults& r = Accuracy().results;
  using S = graphs::QuantitySeries;
  graphs::QuantityKinds k{};
  // The position i is the identity of a kind: the shown flags, scales and labels use the same
  // index, so moving a kind means moving it in all of them.
  auto set = [&](int i, std::initializer_list<S> series, QuantityGroup group, int label_x, gfx::Color label) {
    graphs::QuantityKind& q = k[static_cast<std::size_t>(i)];
    q.count = 0;
    for (const S& s : series) q.series[static_cast<std::size_t>(q.count++)] = s;
    q.group = group;
    q.label_x = label_x;
    q.label_colour = label;
  };
  set(0,
      {S{&in.StandardSpectra, "Std Ref.", RGB(80, 80, 0), 20, 20},
       S{&in.TrialSpectra, "Tri Ref.", RGB(180, 180, 0), 20, 50},
       S{&r.Simulated, "Sim Ref.", RGB(255, 255, 0), 20, 80}},
      QuantityGroup::kReflectance, 0, RGB(255, 255, 0));
  set(1,
      {S{&r.Density[0], "Std OD.", RGB(0, 80, 80), 20, 110}, S{&r.Density[1], "Tri OD.", RGB(0, 180, 180), 20, 140},
       S{&r.Density[2], "Sim OD.", RGB(0, 255, 255), 20, 170}},
      QuantityGroup::kOwn, 40, RGB(0, 255, 255));
  set(2, {S{&r.Scattering, "Sd.", RGB(255, 100, 255), 250, 20}}, QuantityGroup::kScatterAbsorb, 80, RGB(255, 100, 255));
  set(3, {S{&r.Absorption, "Kd.", RGB(100, 255, 100), 250, 50}}, QuantityGroup::kScatterAbsorb, 120,
      RGB(100, 255, 100));
  set(4, {S{&r.FrontPath, "Front Light Path.", RGB(90, 90, 255), 250, 80}}, QuantityGroup::kLightPath, 160,
      RGB(90, 90, 255));
  set(5, {S{&r.BackPath, "Back Light Path.", RGB(80, 80, 180), 250, 110}}, QuantityGroup::kLightPath, 160,
      RGB(90, 90, 255));
  set(6, {S{&r.MetallicOnly, "Metallic Ref.", RGB(100, 100, 100), 250, 140}}, QuantityGroup::kReflectance, 200,
      RGB(210, 210, 210));
  set(7, {S{&r.PearlOnly, "Pearl Ref.", RGB(150, 150, 150), 250, 170}}, QuantityGroup::kReflectance, 200,
      RGB(210, 210, 210));
  set(8, {S{&r.EffectOnly, "Effect Ref.", RGB(210, 210, 210), 500, 20}}, QuantityGroup::kReflectance, 200,
      RGB(210, 210, 210));
  set(9, {S{&r.Orientation, "Orient Coef.", RGB(255, 100, 100), 500, 50}}, QuantityGroup::kOrientation, 240,
      RGB(255, 100, 100));
  set(10,
      {S{&r.Hiding[0], "Hiding Met.", RGB(180, 0, 0), 500, 80},
       S{&r.Hiding[1], "Hiding Pearle.", RGB(255, 0, 0), 500, 110}},
      QuantityGroup::kOwn, 240, RGB(255, 0, 0));
  set(11, {S{&r.KS, "K/S", RGB(0, 255, 0), 500, 140}}, QuantityGroup::kOwn, 240, RGB(0, 255, 0));
  return k;
}

// The reference of the differences: the trial, or with "Target DE" the standard.
int Reference() { return Accuracy().delta_reference == 1 ? 0 : 1; }

// Follows the same choice as Reference(). The image index is used unchecked, so the caller clamps
// it to 0..2 first.
const float (&ReferenceBands(int image))[7] {
  return Reference() == 0 ? core::AccuracyInput.StandardBands[image] : core::AccuracyInput.TrialBands[image];
}

// The standard's sparkle values come from the current work and the trial's from the current
// history step. Both indices are clamped, so -1 reads entry 0 instead of memory before the table.
const float* MeasuredTexture(bool standard) {
  if (standard) return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].TextureValues;
  return core::HistoryTable[std::clamp(core::CurrentHistoryStep, 0, core::kHistorySteps - 1)].TextureValues;
}

// The rows of the sparkle values in their shown order, by meaning.
constexpr int kTextureRows[10] = {core::kTextureSg15, core::kTextureSa15, core::kTextureSi15, core::kTextureSg45,
                                  core::kTextureSa45, core::kTextureSi45, core::kTextureSg75, core::kTextureSa75,
                                  core::kTextureSi75, core::kTextureG};
// Runs parallel to kTextureRows. The G label is padded to four characters so that its numbers stay
// in the same columns as the others.
constexpr const char* kTextureLabels[10] = {"Sg15", "Sa15", "Si15", "Sg45", "Sa45",
                                            "Si45", "Sg75", "Sa75", "Si75", "   G"};

// The panel set of a colorant's ribbon.
const core::AngleSpectra& RibbonSet(int category, int id, bool solid) {
  // The id goes straight into a table, so callers test it with Known() first. The solid flag
  // matters for absorption colorants alone, and a category not named here falls to the last table.
  switch (category) {
    case core::kAbsorption:
      return solid ? core::ClStepSpectraW[id][2] : core::ClLevelSpectraW[id][0];
    case core::kMetallic:
      return core::EmLevelSpectraW[id][0];
    case core::kPearl:
      return core::EpLevelSpectraB[id][1];
    default:
      return core::FfLevelSpectraB[id][0];
  }
}

bool Known(int id) { return id >= 0 && id < core::kColorantSlots; }

}  // namespace

void PaintAccuracyLegend(gfx::Canvas& dc, gfx::Size client) {
  Fill(dc, client);
  dc.SelectFont(GothicFont(24));
  graphs::DrawQuantityLegend(dc, client, AccuracyKinds(), Accuracy().shown, 800, 200);
}

void PaintAccuracyCurves(gfx::Canvas& dc, gfx::Size client) {
  AccuracyView& v = Accuracy();
  Fill(dc, client);
  dc.SelectFont(GothicFont(18));
  const graphs::QuantityKinds kinds = AccuracyKinds();
  // The bands the preparation fills; the rest of a measured range holds nothing of this run.
  const graphs::QuantityPanels panels{v.angle_offset, v.angle_page, Geometries(),
                                      std::clamp<int>(core::MeasureConditions.BandCount, 0, 31)};
  // The maxima cover the kinds on show and the current angle page. This has to precede the loop
  // below, which reads scale_steps; otherwise the curves would be drawn with the steps of the
  // previous paint.
  UpdateAccuracyScales(graphs::QuantityMaxima(kinds, v.shown, panels));
  std::array<double, graphs::kQuantityKinds> scale{};
  std::array<std::string, graphs::kQuantityKinds> labels;
  for (int k = 0; k < graphs::kQuantityKinds; ++k) {
    // A kind with nothing to show has no step; its flat curves take the smallest scale.
    const int step = std::max(v.scale_steps[static_cast<std::size_t>(k)], 0);
    const double f = kAccuracyScaleTable[step];
    scale[static_cast<std::size_t>(k)] = f;
    // The orientation label is divided by 100 while the scale given to the curves is not: a scale
    // of 150 reads 1.5 there and 150 for another kind.
    labels[static_cast<std::size_t>(k)] = kinds[static_cast<std::size_t>(k)].group == QuantityGroup::kOrientation
                                              ? Format("%4.1f", f / 100)
                                              : Format("%4.0f", f);
  }
  graphs::DrawQuantityPanels(dc, client, kinds, v.shown, scale, labels, panels, {421, true, false});
}

void PaintAccuracyFlakes(platform::ui::Window panel) {
  AccuracyView& v = Accuracy();
  // A simulation made after the strips were drawn does not reach them through this function until
  // flakes_pending is set again.
  if (!v.flakes_pending) return;
  graphs::PaintComparisonStrips(panel, core::AccuracyInput.StandardSpectra, core::AccuracyInput.TrialSpectra,
                                v.results.Simulated, Geometries(), core::MeasureConditions.BandCount);
  v.flakes_pending = false;
}

// Mode 0 lists the seven bands of the selected image, another mode the ten sparkle values. In
// both, the last column is simulation minus trial, whatever delta_reference says.
void PaintAccuracyValueTable(gfx::Canvas& dc, gfx::Size client) {
  const AccuracyView& v = Accuracy();
  Fill(dc, client);
  dc.SelectFont(GothicFont(14));
  const gfx::Color colour = RGB(200, 200, 100);
  if (v.table_mode == 0) {
    const int i = std::clamp(v.image_index, 0, 2);
    Text(dc, colour, 20, 10, "   STD   TRI   SIM    DLT");
    for (int k = 0; k < 7; ++k) {
      const float sim = v.results.PredictedBands[static_cast<std::size_t>(i)][k];
      const float trial = core::AccuracyInput.TrialBands[i][k];
      Text(dc, colour, 20, 30 + 20 * k,
           Format("%d:%5.2f %5.2f %5.2f (%5.2f)", k + 1, core::AccuracyInput.StandardBands[i][k], trial, sim,
                  sim - trial));
    }
    return;
  }
  Text(dc, colour, 20, 10, "      STD   TRI   SIM    DLT");
  const float* standard = MeasuredTexture(true);
  const float* trial = MeasuredTexture(false);
  for (int r = 0; r < 10; ++r) {
    // r places the row and k finds the value: the value arrays are indexed by meaning, so
    // standard, trial and simulation have to be read with the same k.
    const int k = kTextureRows[r];
    const float sim = v.results.PredictedTexture[static_cast<std::size_t>(k)];
    Text(dc, colour, 20, 30 + 20 * r,
         Format("%s:%5.2f %5.2f %5.2f (%5.2f)", kTextureLabels[r], standard[k], trial[k], sim, sim - trial[k]));
  }
}

// Two charts share one logical grid. On the left the three values of a band stand side by side; on
// the right the simulation's difference from the reference rises or falls from a middle line.
void PaintAccuracyBandBars(gfx::Canvas& dc, gfx::Size client) {
  const AccuracyView& v = Accuracy();
  const int i = std::clamp(v.image_index, 0, 2);
  Fill(dc, client);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(460, 330);
  // The negative height turns y upward, so bars grow from an origin near the bottom edge.
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 20 / 460.0), static_cast<int>(client.cy * 0.95));
  graphs::DrawImageBandGrid(dc);
  const float* rows[3] = {core::AccuracyInput.StandardBands[i], core::AccuracyInput.TrialBands[i],
                          v.results.PredictedBands[static_cast<std::size_t>(i)].data()};
  constexpr gfx::Color kColours[3] = {RGB(50, 200, 200), RGB(50, 150, 50), RGB(150, 50, 50)};
  for (int k = 0; k < 7; ++k)
    for (int s = 0; s < 3; ++s) {
      // Bars are 4 wide and start 8 apart. For band index 1 the simulation (s = 2) starts at 28.57
      // + 5 + 16 = 49.57, cut to 49.
      const int x = static_cast<int>(200.0f * k / 7.0f + 5.0f + 8.0f * s);
      // Four units stand for 1, so 20 gives a height of 80, and values from 75 up stop at 300.
      dc.FillSolidRect({x, 0, x + 4, std::min(static_cast<int>(4 * rows[s][k]), 300)}, kColours[s]);
    }
  graphs::DrawImageBandOutline(dc);
  // Moving the origin alone repeats the chart in the right half, since the extents stay in force.
  dc.SetViewportOrg(static_cast<int>(client.cx * 240 / 460.0), static_cast<int>(client.cy * 0.95));
  graphs::DrawImageBandGrid(dc);
  const float(&reference)[7] = ReferenceBands(i);
  for (int k = 0; k < 7; ++k) {
    // Zero lies at y 150 with 12 units for 1, so the clamp is reached at a difference of 12.5. A
    // difference of -2 gives -24, and the bar runs from 150 down to 126.
    int d = static_cast<int>(std::clamp(12.0f * (rows[2][k] - reference[k]), -150.0f, 150.0f));
    // A trial band of exactly 0 leaves no bar, even when the standard is the reference.
    if (core::AccuracyInput.TrialBands[i][k] == 0.0f) d = 0;
    const int x = static_cast<int>(200.0f * k / 7.0f + 8.0f);
    dc.FillSolidRect({x, 150, x + 8, 150 + d}, RGB(220, 220, 100));
  }
  graphs::DrawImageBandOutline(dc);
}

// The square on the left plots Si over Sa for three angles, 0 to 50 on both axes; the panel on the
// right has one column for each Sg value and one for G, 0 to 20. A white line joins reference and
// simulation, so its length shows how far the prediction is off.
void PaintAccuracySparkleChart(gfx::Canvas& dc, gfx::Size client) {
  const AccuracyView& v = Accuracy();
  Fill(dc, client);
  dc.SelectFont(GothicFont(28));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(2000, 1100);
  dc.SetViewportExt(client.cx, -client.cy);
  // The origin sits in from the left and bottom edges to leave room for axis labels at negative
  // coordinates.
  dc.SetViewportOrg(static_cast<int>(client.cx * 80 / 1200.0), static_cast<int>(client.cy * 1050 / 1100.0));
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) {
      // The green grows with the product of both axes, in 32 steps of 8. At x = y = 50, 0.25 to
      // the power 0.6 is 0.435, so j is 43.5, the step 13 and the green 104.
      const double j = 100 * std::pow((x / 100.0) * (y / 100.0), 0.6);
      const int k = std::clamp(8 * static_cast<int>(32 * j / 100), 0, 255);
      dc.FillSolidRect({10 * x, 10 * y, 10 * x + 10, 10 * y + 10}, RGB(0, k, 0));
    }
  // Integer division gives 32 steps here too: h = 50 yields 16 and a blue of 128.
  for (int h = 0; h < 100; ++h)
    dc.FillSolidRect({1200, 10 * h, 1800, 10 * h + 10}, RGB(0, 0, std::clamp(8 * (32 * h / 100), 0, 255)));
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(110, 110, 110)});
  for (int g = 1; g <= 9; ++g) {
    Line(dc, 100 * g, 0, 100 * g, 1000);
    Line(dc, 0, 100 * g, 1000, 100 * g);
    Line(dc, 1200, 100 * g, 1800, 100 * g);
  }
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(170, 170, 170)});
  const gfx::Point box[] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}};
  const gfx::Point bar[] = {{1200, 0}, {1200, 1000}, {1800, 1000}, {1800, 0}, {1200, 0}};
  dc.Polyline(box);
  dc.Polyline(bar);
  // The fills above leave their colour as the text background; the labels stand on black.
  dc.SetBkColor(RGB(0, 0, 0));
  for (int d = 0; d <= 10; ++d) {
    Text(dc, RGB(120, 120, 150), 100 * d - 20, -10, Format("%4.1f", 5.0 * d));
    Text(dc, RGB(120, 120, 150), -80, 100 * d + 10, Format("%4.1f", 5.0 * d));
    Text(dc, RGB(120, 120, 150), 1120, 100 * d + 10, Format("%4.1f", 2.0 * d));
  }
  const float* reference = MeasuredTexture(v.delta_reference == 1);
  const auto& sim = v.results.PredictedTexture;
  constexpr int kSa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  constexpr int kSi[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  constexpr int kSg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  // Twenty units stand for 1, matching the axis labels: Sa 12.5 and Si 8 give the point 250, 160.
  auto at = [](double a, double b) { return gfx::Point{static_cast<int>(a * 20), static_cast<int>(b * 20)}; };
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(255, 255, 255)});
  for (int p = 0; p < 3; ++p) {
    // The joining lines are drawn before the discs, which then cover their ends.
    const gfx::Point from = at(reference[kSa[p]], reference[kSi[p]]), to = at(sim[kSa[p]], sim[kSi[p]]);
    Line(dc, from.x, from.y, to.x, to.y);
    Line(dc, 1300 + 140 * p, static_cast<int>(50 * reference[kSg[p]]), 1300 + 140 * p,
         static_cast<int>(50 * sim[kSg[p]]));
  }
  Line(dc, 1720, static_cast<int>(50 * reference[core::kTextureG]), 1720, static_cast<int>(50 * sim[core::kTextureG]));
  // The first row colours the reference, the second the simulation; both darken from the 15 values
  // to the 75 values.
  const gfx::Color pens[2][3] = {{RGB(255, 255, 30), RGB(150, 150, 10), RGB(90, 90, 0)},
                                 {RGB(55, 255, 255), RGB(30, 150, 150), RGB(10, 90, 90)}};
  // The simulation is drawn second and so lies on top where the two agree.
  for (int who = 0; who < 2; ++who) {
    auto value = [&](int k) {
      return who == 0 ? static_cast<double>(reference[k]) : static_cast<double>(sim[static_cast<std::size_t>(k)]);
    };
    for (int p = 0; p < 3; ++p) {
      dc.SelectPen({gfx::PS_SOLID, 10, pens[who][p]});
      const gfx::Point c = at(value(kSa[p]), value(kSi[p]));
      dc.Ellipse(c.x - 15, c.y - 15, c.x + 15, c.y + 15);
      const int y = static_cast<int>(50 * value(kSg[p]));
      dc.Ellipse(1300 + 140 * p - 15, y - 15, 1300 + 140 * p + 15, y + 15);
    }
    // The G disc uses the pen left selected by the last turn of the loop above, the darkest shade.
    const int g = static_cast<int>(50 * value(core::kTextureG));
    dc.Ellipse(1720 - 15, g - 15, 1720 + 15, g + 15);
  }
}

// Collects the rows from angle_offset on, derives one scale from the largest difference, and then
// draws in layers: ring target, clipped points and bars, frames, text.
void PaintAccuracyLabTable(gfx::Canvas& dc, gfx::Size client) {
  const AccuracyView& v = Accuracy();
  dc.SelectFont(GothicFont(36));
  const graphs::RingTargetLayout layout{640, 1280, 0.03, 0.37, 430, 600};
  graphs::DrawRingTarget(dc, client, layout);
  const int n = Geometries(), ref = Reference();
  const auto& lab = v.results.Lab;
  struct Row {
    int g;
    double d[3], de;
  };
  std::vector<Row> rows;
  double largest = 0;
  // An angle_offset at or past the geometry count gives no rows; largest stays 0 and the table has
  // headings alone.
  for (int g = v.angle_offset; g < n; ++g) {
    Row r{g, {}, 0};
    for (int c = 0; c < 3; ++c) {
      // The first index of lab is 0 for the standard, 1 for the trial and 2 for the simulation, so
      // a positive difference means that the simulation lies above the reference.
      r.d[c] = lab[2][g][c] - lab[ref][g][c];
      largest = std::max(largest, std::fabs(r.d[c]));
    }
    // The total difference is the length of the three components together: 1, 2 and 2 give 3.
    r.de = std::sqrt(r.d[0] * r.d[0] + r.d[1] * r.d[1] + r.d[2] * r.d[2]);
    rows.push_back(r);
  }
  const double scale = graphs::RingTargetScale(largest);
  const gfx::Brush black = gfx::Brush::Solid(RGB(0, 0, 0));
  // A difference beyond the largest full scale stays inside its own box (one pixel spare).
  const int ox = static_cast<int>(client.cx * layout.origin_x), oy = static_cast<int>(client.cy * layout.origin_y);
  // Converts layout units to client pixels. With a client of 640 by 1280 the box from 0 to 400
  // covers x 18 to 420 and y 72 to 474.
  const auto box = [&](int x0, int x1) {
    const double sx = static_cast<double>(client.cx) / layout.window_width;
    const double sy = static_cast<double>(client.cy) / layout.window_height;
    return gfx::Rect{ox + static_cast<int>(sx * x0) - 1, oy - static_cast<int>(sy * 400) - 1,
                     ox + static_cast<int>(sx * x1) + 1, oy + 1};
  };
  dc.SelectClipRect(box(0, 400));
  // The a* and b* differences make the point on the target; L* gets its own bar below, on the same
  // scale.
  for (const Row& row : rows) graphs::PlotDifferencePoint(dc, row.d[1], row.d[2], scale, &black);
  dc.SelectClipRect(box(layout.bar_left, layout.bar_right));
  for (std::size_t r = 0; r < rows.size(); ++r)
    graphs::DrawDifferenceBar(dc, 460 + 30 * static_cast<int>(r), rows[r].d[0], scale);
  // Clipping has to end before the text, because the table lies below both boxes and would be cut
  // away.
  dc.ResetClip();
  graphs::DrawRingTargetFrames(dc, layout);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  Text(dc, RGB(255, 0, 0), 0, 450, Format("SCALE:%4.1f", scale));
  Text(dc, RGB(255, 0, 0), 0, -20, "ANGL   Actual Simlate Delta DE");
  // Lists at most six geometries when more than five are measured, otherwise at most five. With n
  // = 6 and an offset of 1, five rows exist and five are shown.
  const std::size_t shown = std::min<std::size_t>(rows.size(), n > 5 ? 6 : 5);
  int j = 0;
  for (std::size_t r = 0; r < shown; ++r) {
    const Row& row = rows[r];
    const gfx::Color colour = r % 2 == 0 ? RGB(100, 200, 200) : RGB(100, 200, 100);
    const auto& t = lab[ref][row.g];
    const auto& s = lab[2][row.g];
    // j counts text lines, three to a geometry and 36 units apart: the first L* line is at -66,
    // the next geometry's at -174.
    Text(dc, colour, 0, -30 - 36 * ++j,
         Format("%3d:L* %6.2f %6.2f %6.2f", core::WholeAspecularAngle(row.g), t[0], s[0], row.d[0]));
    Text(dc, colour, 0, -30 - 36 * ++j, Format("    a* %6.2f %6.2f %6.2f", t[1], s[1], row.d[1]));
    Text(dc, colour, 0, -30 - 36 * ++j, Format("    b* %6.2f %6.2f %6.2f %5.2f", t[2], s[2], row.d[2], row.de));
  }
}

void PaintAccuracyFormula(gfx::Canvas& dc, gfx::Size client) {
  const AccuracyView& v = Accuracy();
  const core::AccuracyInputRecord& in = core::AccuracyInput;
  Fill(dc, client);
  // The panel height is split into 24.1 rows and the font takes three quarters of one, so the
  // listing scales with the window. Headings fill rows 0 to 4 and colorants start at row 6.
  const float line = static_cast<float>(client.cy) / 24.1f;
  dc.SelectFont(ScriptFont(static_cast<int>(0.75f * line)));
  auto y_of = [&](double n) { return static_cast<int>((n + 0.7) * line); };
  const char* heads[5] = {"  ProductID:%s", "ProductName:%s", "  ColorCode:%s", "   CarMaker:%s", "  MakerCode:%s"};
  // The stored order differs from the shown one, so each index here has to match the heading at
  // the same place in heads.
  const std::string texts[5] = {in.Texts[2], in.Texts[0], in.Texts[1], in.Texts[3], in.Texts[4]};
  for (int k = 0; k < 5; ++k) Text(dc, RGB(150, 200, 150), 10, y_of(k), Format(heads[k], texts[k].c_str()));
  const int model = core::CurrentInstrumentModel;
  // On a model that leads with the minus 15 geometry the ribbons start at index 1 and leave it
  // out.
  const int first = instruments::LeadsWithMinus15Geometry(model) ? 1 : 0;
  const bool solid = core::IsSolid(core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType);
  // Passing the set by address works because RibbonSet returns a reference into the tables. Slot
  // structures pass grouped as false and so keep the non-solid set even on a solid coat.
  auto ribbon = [&](int category, int id, int n, bool grouped) {
    const panels::FormulaStripStyle style{line, 4, 30, first, 5, RGB(0, 0, 0), 10};
    panels::PaintFormulaStrip(dc, &RibbonSet(category, id, grouped && solid), n, style);
  };
  const std::string page =
      Format("IMAGE PAGE:P%d  SPECTRO:No.%d-%d", v.image_index + 1, v.angle_offset + 1, v.angle_offset + 5);
  const int code = in.StructureCode;
  if (code >= 0 && code <= 3) {
    constexpr gfx::Color kColours[4] = {RGB(210, 210, 90), RGB(90, 210, 210), RGB(210, 90, 210), RGB(150, 150, 150)};
    constexpr int kFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    // The groups hold 6 + 3 + 3 + 3 = 15 slots, which fill rows 6 to 20 and leave 21 for the total
    // and 22 for the page line. The group index c also goes out as the colorant category, so these
    // arrays have to keep category order.
    constexpr int kCount[4] = {6, 3, 3, 3};
    double total = 0;
    int n = 6;
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < kCount[c]; ++k, ++n) {
        const int at = kFirst[c] + k;
        const int id = in.GroupedIds[at];
        const double amount = v.formula.Amounts[at];
        // An empty slot still takes its row, as n advances in the loop header, but adds nothing to
        // the total.
        if (!Known(id)) {
          Text(dc, kColours[c], 32, y_of(n), ":--------------------------   0.000%");
          continue;
        }
        Text(dc, kColours[c], 32, y_of(n),
             Format(":%-26s %7.3f%%", panels::FormulaColorantName(c, id).c_str(), amount));
        ribbon(c, id, n, true);
        total += amount;
      }
    Text(dc, RGB(150, 200, 200), 32, y_of(21), Format("                      Total %7.3f%%", total));
    Text(dc, RGB(250, 50, 50), 32, y_of(22), page);
  } else if (IsSlotStructure(code)) {
    // Here empty slots are skipped and n advances after a printed row, so the list closes up.
    // Amounts of layer 0 go to the base total, those of another layer to the top total.
    double base = 0, top = 0;
    int n = 6;
    for (int k = 0; k < kAccuracySliders; ++k) {
      const int id = v.formula.SlotIds[k];
      if (!Known(id)) continue;
      const int cls = std::clamp<int>(v.formula.SlotClasses[k], 0, 3);
      const double amount = v.formula.SlotAmounts[k];
      Text(dc, RGB(210, 210, 90), 32, y_of(n),
           Format(":%-26s %7.3f%%", panels::FormulaColorantName(cls, id).c_str(), amount));
      ribbon(cls, id, n, false);
      (v.formula.SlotLayers[k] == 0 ? base : top) += amount;
      ++n;
    }
    // The closing lines stand 0.8 of a row apart, at 21.6, 22.4 and 23.2, so that three of them
    // fit into the 24.1 rows.
    Text(dc, RGB(150, 200, 200), 32, static_cast<int>(21.6 * line),
         Format("                 Base Total %7.3f%%", base));
    Text(dc, RGB(150, 200, 200), 32, static_cast<int>(22.4 * line), Format("                  Top Total %7.3f%%", top));
    Text(dc, RGB(250, 50, 50), 32, static_cast<int>(23.2 * line), page);
  }
}

}  // namespace gui::primarydata
