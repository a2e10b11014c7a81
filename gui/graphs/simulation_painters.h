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

// Where the rows of the spectral graph lie and what they show. The default is the standard
// simulation's five rows of consecutive geometries.
struct SpectralGraphLayout {
  int rows = 5, row_step = 1;  // row r shows geometry first_geometry + r x row_step
  int window_height = 1220;
  double origin_y = 0.18, row_pitch = 0.2;  // row r's origin at client height x (origin_y + row_pitch x r x row_step)
  double second_divisor = 250.0;            // of geometry 1's logarithm (geometry 0 350, the rest 100)
  unsigned skipped = 0;                     // bit g: geometry g is neither in the ranges nor drawn
  platform::gfx::Color percent_frame = platform::gfx::RGB(0, 255, 255);
  const float* label_angles = nullptr;  // by geometry, five of them (else the input's angles)
  const char* percent_label = "%4.1f   %3.0f deg.";
  const char* log_label = "%4.2f   %3.0f deg.";
  int label_y = 218;
  platform::gfx::Color label_colour = platform::gfx::RGB(150, 150, 150);
  bool wavelength_axis = true;
  int font_height = 16;
};
// The cost simulation's three rows of every second geometry.
extern const SpectralGraphLayout kCostSpectralLayout;

struct SpectralGraphInput {
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* start = nullptr;       // the loaded formula's spectra
  const core::AngleSpectra* prediction = nullptr;  // by background
  const core::AngleSpectra* black = nullptr;       // only for white against black
  int geometries = 0;
  int bands = 31;
  int first_geometry = 0;
  const float* angles = nullptr;                // aspecular angle of each geometry
  int font_region = 0;                          // 1 "Dotumche", 2 "SimSun", else "MS Gothic"
  const SpectralGraphLayout* layout = nullptr;  // the standard layout when null
};
void PaintSpectralGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const SpectralGraphInput& in);

struct BatchGaugeValues {
  bool quantity_mode = false;  // in percent mode the panel stays black
  double target = 0.0;         // the full batch
  double current = 0.0;
  double next = 0.0;
  double classes[4] = {};  // Color, Metallic, Pearl, Flop
  double other = 0.0;
  bool other_shown = true;  // false: no Other bar or line (the paint line without Other)
  double dump = 0.0;
  const char* target_format = "Target  = %8.2f";  // the cost edition's line has one space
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
  // The graph simulations draw the same bars in a taller window (380 units, the base line at
  // nine tenths of the height, at `origin_x_fraction` of the width), the band differences at
  // twice the scale (a full bar is a difference of 7.5), with their captions higher up and darker
  // frames. The caption height is in window units, so a tall panel wants a smaller one.
  bool graph_simulation = false;
  float origin_x_fraction = 0.0f;
  int caption_height = 12;
  const char* band_caption = "Laplace Filter";
  const char* gloss_caption = "Grs.";
  // The cost simulation's chart: the seven bands alone in a window 240 units wide, framed,
  // without the gloss column, its captions and scales, whatever the target holds; its bars
  // are not held at the plot's top.
  bool bands_only = false;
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
  int font_height = 14;
};
void PaintFormulaPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const FormulaPanelLines& panel);
// The separators alone, for a caller that draws over the panel and keeps them on top.
void PaintFormulaPanelRules(platform::gfx::Canvas& dc, platform::gfx::Size client, const FormulaPanelLines& panel);

}  // namespace gui::graphs
