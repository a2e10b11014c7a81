#pragma once
// The axis and view controls of the appearance window's graph page without its window: the
// axis ranges of every graph kind, how a start or delta bar's thumb (0..1000) maps to the
// axis's start and span and back, and the standard views of the 3D kinds.

#include <cstdint>
#include <optional>

#include "core/data/state/graph_view_state.h"

namespace gui::gonio {

struct AxisRange {
  float range_min = 0, range_max = 0, default_delta = 0, default_start = 0, min_delta = 0;
};
struct GraphAxisRow {
  AxisRange axis[3];
  std::int16_t scale_kind[3] = {};  // 0: the kind has no such axis to set
};
inline constexpr int kGraphAxisRows = 24;  // kinds 24 and 25 have no row

// The row of a graph kind, or null for a kind without one.
const GraphAxisRow* GraphAxisRowOf(int kind);
// The sequence kinds' X range follows the geometry rows (n - 1) and the REF kinds' the
// wavelength bands (w, the intervals of the range); once, when the page opens.
void InitSequenceAxisRanges(int geometry_rows, int band_intervals);
// Back to the table as built (for tests).
void ResetGraphAxisTable();

float StartFromThumb(const AxisRange& r, int t);
float DeltaFromThumb(const AxisRange& r, int scale_kind, int t);
int StartThumb(const AxisRange& r, double start);
int DeltaThumb(const AxisRange& r, int scale_kind, double delta);

// A typed axis value: the C library's decimal conversion (0 for text that is no number),
// kept to two decimals.
float TypedAxisValue(const char* text);

enum class ViewPresetButton { kTri, kAb, kLa, kLb };
struct AreaViewPreset {
  core::View3DStateRecord view;
  int turn_bar = 360, tilt_bar = 360, zoom_bar = 100;
};
// The preset view of a 3D kind (1, 3, 6, 8, 9, 10, 16, 22); nothing for the others.
std::optional<AreaViewPreset> AreaViewPresetFor(int kind, ViewPresetButton button);

}  // namespace gui::gonio
