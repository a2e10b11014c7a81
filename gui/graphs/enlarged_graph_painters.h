#pragma once
// The pages of the enlarged graph window, each drawn whole into the window's graph frame:
// shared conventions (black fill, angle labels, a y-up logical mapping, the scale-step
// rule) and the two colour-difference pages. The spectral and trend pages are in
// trend_status_painters.h. Every paint recomputes everything from the work tables; bad data
// (NaN, out-of-range values) is clipped to the plot rather than drawn wrong.

#include <span>

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

// Full-scale tables; entry 0 is only the lower bound of the first interval.
inline constexpr double kPlaneScaleSteps[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100};
inline constexpr double kTextureScaleSteps[] = {0, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100};
inline constexpr double kSpectralScaleSteps[] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300, 350, 400};
inline constexpr double kTrendScaleSteps[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100, 150};

// The top steps of the tables (the texture table holds one entry above its top step).
inline constexpr int kPlaneTopStep = 16, kTextureTopStep = 11, kSpectralTopStep = 14, kTrendTopStep = 17;

// The step of maximum m in a table: the first i with table[i-1] < m <= table[i], else the
// top step. With zoom, ExGraphZoomStep is added when ExGraphAutoScale is 0 and written back
// when it would leave steps 1 to top.
int ScaleStep(std::span<const double> table, int top, double m, bool zoom);

// The shown sample: history step CurrentHistoryStep, or candidate CurrentOutput when it is -1.
struct ShownSample {
  const core::AngleSpectra* spectra = nullptr;
  core::TextureValues texture{};
  float gloss = 0;
  const double (*colour_block)[4] = nullptr;  // per geometry dL*, da*, db*, dE
};
ShownSample CurrentShownSample();

// Helpers every page uses.
namespace graph_paint {
// The frame filled black; pen, brush and text state reset.
void Begin(platform::gfx::Canvas& canvas, platform::gfx::Size frame);
// The six angle labels of the window's angle rows, in pixels, before the mapping is set.
void AngleLabels(platform::gfx::Canvas& canvas, int font_height, int x);
// Anisotropic mapping, logical y up, origin at fractions of the frame (truncated to pixels).
void Mapping(platform::gfx::Canvas& canvas, platform::gfx::Size frame, int wx, int wy, double fx, double fy);
void Line(platform::gfx::Canvas& canvas, platform::gfx::Color c, int x0, int y0, int x1, int y1);
void Text(platform::gfx::Canvas& canvas, int height, platform::gfx::Color c, int x, int y, const std::string& text,
          bool transparent = false);
// A value turned into a plot coordinate: 400 + int(v x 400 / s), NaN at the zero line and
// values far outside limited so that nothing wraps.
int Plot(double v, double s, int zero = 400, int half = 400);
// The display colour of an L*a*b* value (working-space RGB, channels 0..255).
platform::gfx::Color LabDisplayColour(const core::ColourTriple& lab);
// A flake strip of a sample in the current (y-up) mapping over x0..x1 and y0..y1: colours
// from the spectra (colour_source 0) or from the XYZ of each geometry (1).
void FlakeStrip(platform::gfx::Canvas& canvas, const core::AngleSpectra& spectra, const core::ColourTriple* xyz,
                int colour_source, int x0, int x1, int y0, int y1, int bands);
// Grid lines every dx (nx of them, 0..height) and every dy (ny, 0..width), and a frame of width x height.
void Grid(platform::gfx::Canvas& canvas, platform::gfx::Color c, int dx, int nx, int dy, int ny, int width, int height);
void Frame(platform::gfx::Canvas& canvas, platform::gfx::Color c, int width, int height);
// The image statistics graphs, 140 units wide from the current origin. Series: four series of
// seven positions, target in bright and sample in dark pens, y = value x factor; the series-3
// difference is hatched about y 165 when the sample's first series-3 value is not 0.
void SeriesGraph(platform::gfx::Canvas& canvas, int height, double factor, const double (&target)[4][7],
                 const double (&sample)[4][7]);
// The L*, a*, b* profiles of image angle k's histograms, 320 high.
void HistogramProfileGraph(platform::gfx::Canvas& canvas, const core::ImageStatFields& target,
                           const core::ImageStatFields& sample, int k);
// Value 12 of each band, and the level rows, of image angle k.
void BandStatSeries(const core::ImageStatFields& stats, int k, double (&out)[4][7]);
void LevelSeries(const core::ImageStatFields& stats, int k, double (&out)[4][7]);
}  // namespace graph_paint

void PaintColourDifference(platform::gfx::Canvas& canvas, platform::gfx::Size frame);
void PaintTextureDifference(platform::gfx::Canvas& canvas, platform::gfx::Size frame);
// Kind 2: the colour or the texture page by ExGraphTexturePage; nothing for another value.
void PaintDifferencePage(platform::gfx::Canvas& canvas, platform::gfx::Size frame);

}  // namespace gui::graphs
