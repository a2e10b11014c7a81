#pragma once
// The eight-language window's comparison panels of the work's target against the shown sample:
// the colour-difference panel (DE*rdm at the highlight, face and shade geometries, or DT*rdm of
// the sparkle at 15 and 45 degrees, each with its leader) beside the flake images of target,
// sample and substrate, and the spectral reflectance graph with its stepped full scale. Each is
// a model built from plain values and a painter of that model over a logical mapping.

#include <array>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::panels {

// What the panels compare.
struct RdSampleView {
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* sample = nullptr;
  const float* target_texture = nullptr;  // ten values in the in-memory order
  const float* sample_texture = nullptr;
  bool solid = false;
  int geometries = 0;
  int bands = 31;
  std::array<int, 10> shown{};  // the geometries the graphs show (1)
  int mode = 0;                 // 0 colour differences, 1 texture differences
};

struct RdDifferenceLine {
  std::string text;
  platform::gfx::Color colour;
  int x, y;    // the text, logical
  int yl, xe;  // the leader's height and its end
};

struct RdDifferencePanel {
  std::string heading;  // "DE*rdm" or "DT*rdm"; empty with nothing to compare
  platform::gfx::Color heading_colour{};
  std::vector<RdDifferenceLine> lines;
};

// DE*rdm of sample against target at geometry g (the installation's own difference formula, in
// the current illuminant and observer).
double RdColourDifference(const core::Spectrum31& sample, const core::Spectrum31& target, int g);

RdDifferencePanel BuildRdDifferencePanel(const RdSampleView& view);

// The panel's texts on an 800 x 800 mapping (origin 0.05, 0.9 of the client), after "Number:
// %03d"; the flake images are the window's.
void PaintRdDifferencePanel(platform::gfx::Canvas& dc, platform::gfx::Size client, int work_number,
                            const RdDifferencePanel& panel);

// The full scale of the spectral graph for a largest reflectance `m` in percent: the first step
// of 10 .. 400 whose interval holds m, 400 when none does.
double RdSpectralScale(double m);

// The spectral graph (480 x 1050, origin 15/480, 1025/1050): grid, target and sample curves of
// the shown geometries but 1 and 3, frame. Returns the full scale.
double PaintRdSpectralGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const RdSampleView& view);

// The difference graph: dL*, da*, db* of the shown sample against the target per geometry
// (all 0 unless both have a lightness at the first geometry), the lightness-flop difference and
// the full scale that the largest shown difference asks for.
struct RdDifferenceGraph {
  double dl[10] = {}, da[10] = {}, db[10] = {};
  double flop = 0.0;
  double scale = 40.0;
};

// The first step of 1 .. 40 whose interval holds m, 40 when none does (m of 0 or above 40).
double RdDifferenceScale(double m);

RdDifferenceGraph BuildRdDifferenceGraph(const RdSampleView& view);

// The hue plane, lightness strip and grid under the marks, rendered once for a client size.
struct RdDifferenceFieldCache {
  platform::gfx::Image image;
  platform::gfx::Size client{};
  int renders = 0;  // how often the field was drawn afresh
};

// The graph (640 x 470, origin 0.03, 0.95): the field, a point with its vector per shown
// geometry, the dL* bars and the flop bar, the outlines and the labels.
void PaintRdDifferenceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const RdSampleView& view,
                            const RdDifferenceGraph& graph, RdDifferenceFieldCache* cache = nullptr);

// The trend graph's steps 0 to 5 against the target.
struct RdTrendStep {
  const core::AngleSpectra* spectra = nullptr;
  const float* texture = nullptr;    // ten values in the in-memory order
  bool measured = false;             // the step holds a measured trial
  bool measurement_current = false;  // and its measurement has not been edited since
};

struct RdTrendView {
  RdSampleView work;  // the target, the coat, the geometries and the mode; no sample
  std::array<RdTrendStep, 6> steps{};
  int current_step = -1;
};

struct RdTrend {
  double de[6][5] = {};  // DE*rdm of each step at geometries 0 to 4
  double dt[6][2] = {};  // DT*rdm of each step at 15 and 45 degrees
  double scale = 0.0;
  int divisions = 0;
  double pass = 0.0, near = 0.0;  // the tops of the pass and near bands
};

RdTrend BuildRdTrend(const RdTrendView& view);

// The trend graph (360 x 400, origin 0.05, 0.97): the pass, near and fail bands, the grid, the
// lines of the highlight, face and shade (or of the two sparkle angles), the scale, the step
// labels and marks, and the colour strips of target and step.
void PaintRdTrendGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const RdTrendView& view,
                       const RdTrend& trend);

}  // namespace gui::panels
