/*
 * Charts the ratio of two formulas' weighting terms over a colour plane. ComputeSimulationGrid
 * collects the terms of both formulas at the target's geometries and at every grid colour, and
 * SimulationValue turns each pair of terms into a chart height. SimulationChart then lays out the
 * surface, map, picture and labels for one view, and marks the target with the heights computed
 * before. The grid spacing, the height scale, the labels and the mark coordinates all describe the
 * same axes, so they have to change together.
 */
#include "gui/tolerance/simulation_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/audi2000.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "platform/text/text.h"

namespace gui::tolerance {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr double kPi = 3.1415926;

// Without a target the count is 0, which also switches off the angular profile in GridTerms; the
// cap of 10 matches the fixed arrays.
int Geometries(const SimulationChartInput& in) { return in.target_lab ? std::clamp(in.geometry_count, 0, 10) : 0; }

// Only the weighting terms are wanted, so the difference itself is dropped. That is why the target
// can be compared with itself: its difference says nothing, but the terms still depend on the
// colour.
core::ColourTriple Terms(int formula, const core::ColourTriple& sample, const core::ColourTriple& standard,
                         double gamma) {
  core::ColourTriple w{};
  core::ColourDifferenceCore(sample, standard, w, formula, 0, gamma);
  return w;
}

// Audi 2000's terms of every geometry and at the aspecular angle.
void AudiTerms(const core::ColourTriple* samples, const core::ColourTriple* standards, double gamma,
               core::ColourTriple per_geometry[10], core::ColourTriple& at_angle) {
  // Required by the call and then discarded; callers use the weighting terms alone.
  double differences[10]{}, result[2]{};
  core::DeltaEAudi2000(differences, result, samples, standards, per_geometry, 0, gamma, at_angle);
}

// The terms of formula F at every grid colour: the colour itself for the other formulas,
// as one batch; for Audi 2000 the colour carried to every geometry along the target's angular
// profile, its fourth geometry the reference.
std::vector<core::ColourTriple> GridTerms(const SimulationChartInput& in, int formula,
                                          const std::vector<core::ColourTriple>& colours) {
  const int n = Geometries(in);
  const std::size_t count = colours.size();
  std::vector<core::ColourTriple> terms(count);
  // With no target there is no profile to carry a colour along, so Audi 2000 takes the batch path
  // too.
  if (formula != core::kDeltaEAudi2000 || n == 0) {
    std::vector<core::ColourTriple> samples(count), standards(count);
    for (std::size_t i = 0; i < count; ++i) {
      const core::ColourTriple& colour = colours[i];
      samples[i] = {colour[0] + 1, colour[1], colour[2]};
      // In plane 0 the sample, one L* unit above the grid colour, is compared with itself; in
      // plane 1 the standard is the grid colour, one unit darker than the sample.
      standards[i] = in.plane == 0 ? samples[i] : colour;
    }
    std::vector<double> differences(count);
    core::ColourDifferenceBatch(samples.data(), standards.data(), count, formula, 0, in.gamma, differences.data(),
                                terms.data());
    return terms;
  }
  core::ColourTriple ref_lch{};
  // With fewer than four geometries the reference stays zero, and the tests below then leave the
  // colour unscaled at every angle.
  if (n > 3) core::LabToLCh(in.target_lab[3], ref_lch);
  // The flop is a power of ten: 0 leaves the profile alone, 1 multiplies it by 10 and -1 divides
  // it by 10. It applies to the reference geometry as well.
  const double boost = std::pow(10.0, in.flop);
  for (std::size_t i = 0; i < count; ++i) {
    const core::ColourTriple& colour = colours[i];
    core::ColourTriple standards[10]{}, samples[10]{}, per_geometry[10]{};
    for (int g = 0; g < n; ++g) {
      core::ColourTriple lch{};
      core::LabToLCh(in.target_lab[g], lch);
      // Lightness follows the target's ratio to its reference geometry: a grid L* of 50 with
      // target L* 80 here and 40 at the reference becomes 100 at flop 0.
      const double l = ref_lch[0] != 0 ? colour[0] * in.target_lab[g][0] / ref_lch[0] * boost : colour[0];
      const double c = ref_lch[1] != 0 ? lch[1] / ref_lch[1] * boost : 1.0;
      // One factor on both a* and b* changes the chroma but keeps the hue.
      standards[g] = {l, colour[1] * c, colour[2] * c};
      samples[g] = {l + 1, colour[1] * c, colour[2] * c};
    }
    // The per-geometry terms are dropped; the grid keeps the set at the aspecular angle.
    AudiTerms(samples, standards, in.gamma, per_geometry, terms[i]);
  }
  return terms;
}

}  // namespace

double SimulationValue(const SimulationChartInput& in, const core::ColourTriple& cmp, const core::ColourTriple& ref) {
  double r = 1;
  switch (in.term) {
    case 0:
      r = cmp[0] / ref[0] * in.weights[0];
      break;
    case 1:
      r = cmp[1] / ref[1] * in.weights[1];
      break;
    case 2:
      r = cmp[2] / ref[2] * in.weights[2];
      break;
    default:
      r = cmp[0] / ref[0] * in.weights[0] * (cmp[1] / ref[1] * in.weights[1]) * (cmp[2] / ref[2] * in.weights[2]);
      break;
  }
  // Heights are scaled so that 2 is the top of the scale: a ratio of 5 for a single term, 20 for
  // the total, or 10 on the log scale, where a ratio of 1 sits at 1.
  const float v =
      in.log_scale ? static_cast<float>(std::log10(r) + 1) : static_cast<float>((in.term == 3 ? 0.1 : 0.4) * r);
  return v;
}

void ComputeSimulationGrid(const SimulationChartInput& in, graphs::SurfaceGrid& grid, double target_values[10]) {
  const int n = Geometries(in);
  // Entries past the geometry count stay 0, so all ten are defined even without a target.
  for (int g = 0; g < 10; ++g) target_values[g] = 0;
  // The target's own terms.
  core::ColourTriple terms[2][10]{};
  // Index 0 is the reference and 1 the compared formula; SimulationValue takes them the other way
  // round.
  const int formulas[2] = {in.ref_formula, in.cmp_formula};
  for (int f = 0; f < 2 && n > 0; ++f) {
    if (formulas[f] == core::kDeltaEAudi2000) {
      core::ColourTriple at_angle{};
      AudiTerms(in.target_lab, in.target_lab, in.gamma, terms[f], at_angle);
    } else {
      for (int g = 0; g < n; ++g) terms[f][g] = Terms(formulas[f], in.target_lab[g], in.target_lab[g], in.gamma);
    }
  }
  for (int g = 0; g < n; ++g) target_values[g] = SimulationValue(in, terms[1][g], terms[0][g]);

  constexpr int size = graphs::kSurfaceGridSize;
  const double h = in.section * kPi / 180;
  std::vector<core::ColourTriple> colours(size * size);  // row j, column i at j * size + i
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      core::ColourTriple& colour = colours[j * size + i];
      if (in.plane == 0) {
        // The a* axis runs -100 to 100 and b* runs -80 to 120 in steps of 5; the section is the
        // lightness.
        colour = {in.section, 5.0 * i - 100, 5.0 * j - 80};
      } else {
        const double chroma = 3.0 * j;
        // L* and C* both run 0 to 120 in steps of 3; the section is the hue in degrees.
        colour = {3.0 * i, chroma * std::cos(h), chroma * std::sin(h)};
      }
    }
  const std::vector<core::ColourTriple> cmp = GridTerms(in, in.cmp_formula, colours),
                                        ref = GridTerms(in, in.ref_formula, colours);
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) grid[j][i] = SimulationValue(in, cmp[j * size + i], ref[j * size + i]);
}

graphs::SurfaceMapChart SimulationChart(const SimulationChartInput& in, const graphs::SurfaceGrid& grid,
                                        const double target_values[10], int view, bool mark_target,
                                        const gfx::Image* picture) {
  graphs::SurfaceMapChart chart;
  // Held by address, so the grid must live as long as the chart.
  chart.main = &grid;
  chart.plane = in.plane;
  graphs::SurfaceMapLayout& layout = chart.layout;
  // The view indexes kViews, so it is limited first.
  view = std::clamp(view, 0, 3);
  static constexpr struct {
    int x, y;
    bool bright;
    int plot;
    bool map;
    int map_x, map_y;
    double scale;
    bool picture;
  } kViews[4] = {{10, 10, false, 1, true, 630, 20, 1, false},
                 {10, 10, false, 1, false, 0, 0, 1, true},
                 {40, 50, true, 0, true, 30, 20, 1, true},
                 {410, 10, false, 2, true, 340, 255, 0.5, true}};
  const auto& v = kViews[view];
  layout.parameters_x = v.x, layout.parameters_y = v.y;
  layout.parameters_colour = v.bright ? gfx::RGB(250, 250, 250) : gfx::RGB(220, 220, 50);
  layout.plot = v.plot;
  layout.map = v.map;
  layout.map_left = v.map_x, layout.map_top = v.map_y, layout.map_scale = v.scale;
  layout.right_ticks_dx = 502;
  layout.inner_lines = 9;
  layout.bar_row_shift = -1;
  layout.zero_axes = in.plane == 0;
  layout.zero_x = 240;  // b* = 0 in the a*-b* plane (x = 240 - 2 b*)
  if (v.picture) chart.picture = picture;

  const float values[6] = {in.weights[0], in.weights[1], in.weights[2], in.gamma, in.section, in.flop};
  const char* const names[6] = {"Kl:", "Kc:", "Kh:", "Gm:", "St:", "St:"};
  for (int k = 0; k < 6; ++k) chart.parameters.push_back(names[k] + Format("%5.2f", values[k]));

  const gfx::Color scale_colour = gfx::RGB(150, 200, 200);
  if (in.plane == 0) {
    for (int k = 0; k <= 10; ++k) {
      chart.labels.push_back({Format("%d", 100 - 20 * k), 400, 40.0 * k, 0, 5, 10, gfx::RGB(180, 220, 150)});
      chart.labels.push_back({Format("%d", 120 - 20 * k), 40.0 * k, 400, 0, -15, 10, scale_colour});
    }
    chart.labels.push_back({"a*", 450, 100, 0, 5, 10, gfx::RGB(180, 220, 150)});
    chart.labels.push_back({"b*", 100, 450, 0, -15, 10, scale_colour});
  } else {
    for (int k = 0; k <= 12; ++k)
      chart.labels.push_back({Format("%d", 120 - 10 * k), 400, 33.33 * k, 0, 0, 10, layout.parameters_colour});
    // Stops at 10, one short of the loop above: both axes have their 0 in the same corner, and it
    // is labelled once.
    for (int k = 0; k <= 11; ++k)
      chart.labels.push_back({Format("%d", 120 - 10 * k), 33.33 * k, 400, 0, -10, 10, layout.parameters_colour});
    chart.labels.push_back({"C*", 450, 100, 0, 0, 10, layout.parameters_colour});
    chart.labels.push_back({"L*", 100, 450, 0, -10, 10, layout.parameters_colour});
  }
  for (int k = 0; k <= 10; ++k) {
    // Undoes the scaling in SimulationValue for height 0.2 * k: at k = 10 the top tick reads 1.0
    // on the log scale, 20.0 for the total and 5.0 for a single term.
    const double tick = in.log_scale ? k / 5.0 - 1 : in.term == 3 ? 2.0 * k : 0.5 * k;
    chart.labels.push_back({Format("%4.1f", tick), 415, -50, 40.0 * k, -30, 0, scale_colour});
  }
  chart.labels.push_back({in.log_scale ? "Log(C/S)" : "   C/S  ", 415, -50, 420, -40, 0, scale_colour});

  if (in.plane == 0) {
    for (int k = 0; k <= 10; ++k) {
      chart.map_x_ticks.push_back(Format("%4.0f", 20.0 * k - 100));
      chart.map_y_ticks.push_back(Format("%4.0f", 120.0 - 20 * k));
    }
  } else {
    // Twelve intervals of 41.67 fill about 500, in place of the ten intervals of the other plane.
    layout.tick_pitch = 41.67;
    for (int k = 0; k <= 12; ++k) {
      chart.map_x_ticks.push_back(Format("%4.0f", 10.0 * k));
      chart.map_y_ticks.push_back(Format("%4.0f", 120.0 - 10 * k));
    }
  }

  if (mark_target && in.target_lab) {
    for (int g = 0; g < std::clamp(in.geometry_count, 0, 10); ++g) {
      const core::ColourTriple& lab = in.target_lab[g];
      double x = 0, y = 0;
      if (in.plane == 0) {
        // Must agree with the grid and labels: a* 10, b* 20 lands at x 200, y 180, and b* 120 at x
        // 0.
        x = 240 - 2 * lab[2], y = 200 - 2 * lab[1];
      } else {
        core::ColourTriple lch{};
        core::LabToLCh(lab, lch);
        x = 400 - 3.333 * lch[0], y = 400 - 3.333 * lch[1];
      }
      // One mark floats at the value's height, where 200 per unit puts the top value 2 at 400; the
      // other marks the same colour on the base plane. The values must come from
      // ComputeSimulationGrid with the same input.
      chart.marks.push_back({x, y, 200 * target_values[g], gfx::RGB(255, 100, 100)});
      chart.marks.push_back({x, y, 0, gfx::RGB(50, 250, 10)});
    }
  }
  return chart;
}

std::string SimulationPicturePath(int cmp_formula, int term) {
  // The range keeps the letter within A to F and the digit within 1 to 4; formula 1 with term 3
  // gives B4.bmp.
  if (cmp_formula < 0 || cmp_formula > 5 || term < 0 || term > 3) return {};
  return Format("C:\\Corvane\\Information\\Graph\\%c%d.bmp", 'A' + cmp_formula, term + 1);
}

}  // namespace gui::tolerance
