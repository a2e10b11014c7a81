#pragma once
// The weighing edition's graph panel: the colour-difference view (a* b* vectors per geometry
// over the hue field, dL* bars beside a lightness strip, a flop bar) and the texture view (dSa
// against dSi per angle class, dSg bars and the texture tolerance contours), each on one
// stepped scale chosen from the largest value it plots. Logical units, y up, plot 0..400 with
// its centre at 200. The colour view's hue field does not depend on the data, so it is rendered
// once per panel size (the tablet graph's field) and copied on every paint.

#include <span>

#include "core/colour/cielab.h"
#include "core/data/texture_values.h"
#include "gui/panels/tablet_difference_graph.h"
#include "platform/gfx/canvas.h"

namespace gui::panels {

inline constexpr double kWpxColourScales[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100, 150, 200};
inline constexpr double kWpxTextureScales[] = {0, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80};

// The scale top for the largest plotted value m: the first T[c + 1] with T[c] < m <= T[c + 1],
// else (m = 0, m above the table, NaN) the table's last value.
double WpxScaleTop(std::span<const double> table, double m);

struct WpxColourInput {
  int geometry_count = 0;  // at most 10
  core::ColourTriple target[10]{};
  core::ColourTriple sample[10]{};
  int language = 0;
};

// The differences as drawn: all 0, flop included, when either side has no L* at geometry 0.
TabletDifferences ComputeWpxColourDifferences(const WpxColourInput& in);
// The colour view's scale: the largest |dL*|, |da*|, |db*| of the geometries other than 0, 2
// and 4, and |dFlop|.
double WpxColourScale(const TabletDifferences& d, int geometry_count);

struct WpxTextureInput {
  core::TextureValues target{};
  core::TextureValues sample{};
  float tolerance[2] = {};  // 15 and 45 degrees; both 0: no contours
};
// dSg15, dSi15, dSa15, dSg45, dSi45, dSa45: all 0 unless the sample has a texture value above 0.
std::array<double, 6> ComputeWpxTextureDifferences(const WpxTextureInput& in);
double WpxTextureScale(const std::array<double, 6>& d);

// Paint the views over `client` (device pixels from 0, 0); each returns the scale it drew.
double PaintWpxColourDifferenceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const WpxColourInput& in,
                                     TabletDifferenceField& field);
double PaintWpxTextureDifferenceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const WpxTextureInput& in);

}  // namespace gui::panels
