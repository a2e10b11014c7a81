#pragma once
// The tablet main window's colour-difference graph (its first graph panel): per geometry the
// chroma difference as a vector in an a*b* plane painted in its own hues, the lightness
// difference as a bar per geometry, and the lightness-flop difference as a bar, on one scale
// chosen from the largest of them. Logical units, y up: the plane 0..400, the lightness
// column 420..580, the flop column 610..660. The plane's hues and the lightness ramp depend on
// neither the data nor the scale, so they are rendered once per panel size and colour settings
// (the light source and the screen's working space) and copied after.

#include <span>

#include "core/colour/cielab.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::panels {

inline constexpr double kTabletDifferenceScales[] = {0,  1,  2,  3,  4,  5,  8,   10,  12, 15,
                                                     20, 25, 30, 40, 50, 80, 100, 150, 200};

struct TabletDifferenceInput {
  int geometry_count = 0;  // at most 10
  core::ColourTriple target[10]{};
  core::ColourTriple sample[10]{};
  bool solid = false;       // the shown formula's coat type is 3: geometry 3 only, no flop column
  bool work_solid = false;  // the work's own coat type is 3: no "DF" label
  int language = 0;
};

// The differences as drawn (all 0 when either geometry 0 has L* 0), dF the flop difference.
struct TabletDifferences {
  core::ColourTriple d[10]{};
  double flop = 0.0;
};
TabletDifferences ComputeTabletDifferences(const TabletDifferenceInput& in);
// The scale for the largest of |dL*|, |da*|, |db*| over the geometries but 0, 2 and 4 and |dF|:
// the first table value T[c + 1] with T[c] < m <= T[c + 1], else 200.
double TabletDifferenceScale(const TabletDifferences& d, int geometry_count);

// The rendered hues and ramp of one panel size.
class TabletDifferenceField {
 public:
  // The background for `client`, rendered when the size or the colour settings changed since
  // the last call.
  const platform::gfx::Image& For(platform::gfx::Size client);
  int renders() const { return renders_; }

 private:
  platform::gfx::Image image_;
  platform::gfx::Size size_{};
  core::ColourTriple white_{};
  int working_space_ = 0;
  int renders_ = 0;
};

// Paints the graph over `client` (device pixels from 0, 0); returns the scale drawn.
double PaintTabletDifferenceGraph(platform::gfx::Canvas& dc, platform::gfx::Size client,
                                  const TabletDifferenceInput& in, TabletDifferenceField& field);

}  // namespace gui::panels
