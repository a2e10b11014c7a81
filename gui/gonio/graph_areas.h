#pragma once
// The graph frame of the appearance measurement window: the 31 graph kinds an area can
// show, the one- and four-area layouts, the hit tests of a mouse point, the split drag and
// the stepped scale the painters choose their axes with.

#include <cstdint>

#include "platform/gfx/types.h"

namespace gui::gonio {

struct GraphKindEntry {
  const char* name;
  int kind;     // dispatch case 0..25
  int variant;  // 0 reflectance, 1 K/S, 2 both
};
inline constexpr int kGraphKindEntries = 31;
extern const GraphKindEntry GraphKindList[kGraphKindEntries];
inline constexpr int kGraphKinds = 26;

// The view slot of a 3D kind (1, 3, 6, 8, 9, 10, 16, 22 -> 0..7); -1 for the others.
int ViewSlotOfKind(int kind);
inline bool Is3DKind(int kind) { return ViewSlotOfKind(kind) >= 0; }

// -1 no side, 0 A, 1 B, 2 both.
int SideSelectionOf(int show_a, int show_b);

// Rows of the working geometry before the first all-zero one (at most 5000).
int CountGeometryRows();

// Where the frame stands in the window's client area (its hit tests use these offsets).
inline constexpr int kFrameLeft = 353;
inline constexpr int kFrameTop = 2;
inline constexpr int kFrameBottomMargin = 8;
inline constexpr float kSplitMin = 0.07f, kSplitMax = 0.93f;

// The split position in pixels: the product taken in single precision, truncated.
int SplitPixels(int extent, float ratio);
// Area k (0..3) of the four-area layout in a frame of width R and height B.
platform::gfx::Rect FourAreaRect(int area, int right, int bottom, float split_x, float split_y);

// The area under a window-client point (-1 none, a border belongs to no area); in the one-area
// layout any hit gives 0.
int HitArea(int x, int y, int right, int bottom, bool multi_area, float split_x, float split_y);
// The crossing of the split lines within 5 pixels both ways (four-area layout only).
bool SplitHit(int x, int y, int graph_width, int graph_height, bool multi_area, float split_x, float split_y);
// The ratio of a split dragged from `start` to `now` pixels, clamped to 0.07..0.93.
float DraggedSplit(int extent, float start_ratio, int start, int now);

// 48 steps 0.1 .. 8,000,000 (mantissas 1, 1.5, 2, 3, 5, 8).
inline constexpr int kScaleSteps = 48;
extern const double ScaleStepTable[kScaleSteps];
// The smallest step not below v, bounded by the table's ends.
double PickScaleStep(double v);

}  // namespace gui::gonio
