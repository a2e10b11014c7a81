#pragma once
// The panels of the manual simulations, each one painter over a parameter record so that the
// standard window and its edition forks share them: the spectral graph, the batch gauge and
// the sparkle difference panel. Each fills its client area black and draws in logical units
// of its own mapping; plotted values are truncated toward zero through one clamp.

#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

// A plotted logical coordinate: truncated toward zero, non-finite values at 0 and the rest
// held inside the int range the canvas takes.
int ToPixel(double v);

// Scale tops: percent (100 for 0, 500 from 500 on), the logarithmic graph's (1 for 0, 5 from
// 5 on), both as the step above m (a value on a step takes the next); the sparkle panel's
// full scale (the step at or above m, 80 when none or m is 0).
double SpectralPercentTop(double m);
double SpectralLogTop(double m);
double SparkleScale(double m);

struct SpectralGraphInput {
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* start = nullptr;       // the loaded formula's spectra
  const core::AngleSpectra* prediction = nullptr;  // by background
  const core::AngleSpectra* black = nullptr;       // only for white against black
  int geometries = 0;
  int bands = 31;
  int first_geometry = 0;
  const float* angles = nullptr;  // aspecular angle of each geometry
  int font_region = 0;            // 1 "Dotumche", 2 "SimSun", else "MS Gothic"
};
void PaintSpectralGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const SpectralGraphInput& in);

struct BatchGaugeValues {
  bool quantity_mode = false;  // in percent mode the panel stays black
  double target = 0.0;         // the full batch
  double current = 0.0;
  double next = 0.0;
  double classes[4] = {};  // Color, Metallic, Pearl, Flop
  double other = 0.0;
  double dump = 0.0;
};
void PaintBatchGauge(platform::gfx::Canvas& dc, platform::gfx::Size client, const BatchGaugeValues& v);

struct SparkleDifferenceInput {
  core::TextureValues predicted{};
  core::TextureValues target{};
  bool angle_shown[3] = {true, true, true};
  double distance = 0.0;    // DT
  float tolerance[2] = {};  // the work's texture tolerances at 15 and 45 degrees; both 0: no contours
};
void PaintSparkleDifference(platform::gfx::Canvas& dc, platform::gfx::Size client, const SparkleDifferenceInput& in);

// Seven image bands of target and prediction at one image angle with their differences, and
// the gloss beside them; a target without bands (first value 0) or gloss leaves its bars out.
struct ImageBandPanelInput {
  float target[7] = {};
  float prediction[7] = {};
  float target_gloss = 0.0f;
  float predicted_gloss = 0.0f;
};
void PaintImageBandPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const ImageBandPanelInput& in);

// The formula panel as lines of text at their pixel rows, with the separators between coats;
// the caller composes the lines (which slots, amounts and totals), the painter only draws.
struct PanelLine {
  int x = 0, y = 0;
  platform::gfx::Color colour = 0;
  std::string text;
};
struct PanelRule {
  int x0 = 0, x1 = 0, y = 0;
  platform::gfx::Color colour = 0;
};
struct FormulaPanelLines {
  std::vector<PanelLine> lines;
  std::vector<PanelRule> rules;  // drawn last; x1 < 0 runs to the client's right edge
  int font_region = 0;
};
void PaintFormulaPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const FormulaPanelLines& panel);

}  // namespace gui::graphs
