#pragma once
// The headless core of the database's 3D views (the coordinate and colour-difference scatter
// views and the tolerance graph of the detail conditions): the depth order of the plotted
// points, the item limits, the tolerance graph's scale and panels, and what the view bars do
// in each window.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace gui::database {

// Room of the point tables and drawing arrays.
inline constexpr int kScatterCapacity = 20000;

// Orders the plotted points far to near: `depth` and `order` (the plotted-point numbers in
// creation order) are permuted together. Up to 1000 points take the exchange sort pair by
// pair (a later point moves forward only when strictly deeper); above that the points are
// put in descending depth, points of equal depth keeping their creation order, which is what
// the twenty depth buckets give without their quadratic cost inside a crowded bucket.
inline constexpr int kExchangeSortLimit = 1000;
void OrderByDepth(std::span<float> depth, std::span<std::int16_t> order);

// The refusal of a source with more items than the tables hold: the text, or nothing when
// `count` fits.
std::optional<std::string> ScatterLimitMessage(int count);
// "ALL" geometries of `entries` points: the refusal text when they would not fit.
std::optional<std::string> AllGeometriesLimitMessage(int geometry_count, int entries);

// The tolerance graph's full scale S for the largest limit m: the smallest step above m of
// 0, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100, and 100 from 100 on. Graph units per
// colour-difference unit are 1000 / S.
double ToleranceGraphScale(double largest_limit);
inline double ToleranceGraphUnits(double value, double scale) { return value * 1000.0 / scale; }

// The six panels of "Multi": the first geometry shown, how many exist from there, and the
// panel (0..5) of the current geometry. Fewer than six geometries start at 0.
struct MultiPanels {
  int first = 0;
  int shown = 0;
  int framed = 0;
};
MultiPanels MultiPanelsFor(int current_geometry, int geometry_count);

// The windows that share the view bars; they differ in the bars they own, the vertical
// angle's offset, the offset limits and whether an end-scroll redraws.
enum class View3DWindow { kCoordinate, kDifference, kTolerance };

// Bar ids of the windows (the pop-up's own share the angle and magnification ids).
inline constexpr int kBarTurn = 1050;
inline constexpr int kBarTilt = 1051;
inline constexpr int kBarMagnification = 1058;
inline constexpr int kBarPointSize = 1059;
inline constexpr int kBarOffsetX = 1993;
inline constexpr int kBarOffsetY = 1994;
inline constexpr int kBarOffsetZ = 1499;
inline constexpr int kBarListTop = 2668;

// The visible width of a magnification choice 0..9 (out-of-range choices are clamped).
int VisibleWidth(int zoom_choice);
// The coordinate view's offset bar of an axis (0 x, 1 y, 2 z) at a magnification choice:
// its range and, as its page, the share of the axis the choice shows. The x bar of the
// graphs other than L*-a*-b* spans 0..1000 with the widths of their X:1.00..8.00 scales;
// L*-a*-b*'s x bar and every y and z bar span 0..2000 with those of the 0.50..5.00 scales.
struct OffsetBarRange {
  int max = 0, page = 0;
};
OffsetBarRange CoordinateOffsetBar(int axis, int zoom_choice, bool lab_graph);

// The largest offset of an axis (0 x, 1 y, 2 z) in a window.
int OffsetLimit(View3DWindow window, int axis);

struct ViewBarStep {
  bool handled = false;  // the window owns that bar
  int position = 0;      // the new, clamped position
  bool redraw = false;
};
// One scroll code on bar `bar_id` of `window` at `position` (`thumb` for the thumb codes).
ViewBarStep StepViewBar(View3DWindow window, int bar_id, int code, int position, int thumb);
// Stores the effect of a bar position: the view angles and scales, the point size, the
// offsets; the list top is the caller's.
void ApplyViewBar(View3DWindow window, int bar_id, int position);

}  // namespace gui::database
