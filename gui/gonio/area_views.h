#pragma once
// The per-area 3D views of the appearance measurement window (AppearanceViewSets[slot][area]),
// their defaults, the projection of its 3D painters, and the view changes of the mouse and
// of the 3D settings pop-up. The bars (the graph page's angle and magnification bars, the
// pop-up's perspective bar) are the caller's: these functions take their positions and give
// the new ones.

#include <cstdint>

#include "core/data/state/graph_view_state.h"

namespace gui::gonio {

// The window's pi: its 3D pictures depend on it.
inline constexpr double kAreaPi = 3.14159265359;
inline constexpr int kViewSlots = 11;

// The defaults of a slot (0..10) for one area; a slot outside changes nothing.
void ResetAreaView(int slot, int area);
void ResetAllAreaViews();
core::View3DStateRecord& AreaView(int slot, int area);

// Model point to view coordinates relative to the projection centre.
void ProjectAreaPoint(int slot, int area, double x, double y, double z, double& sx, double& sy);
// The same with the depth after the rotations (the eye sits at depth viewerDistance).
void ProjectAreaPoint(int slot, int area, double x, double y, double z, double& sx, double& sy, double& depth);

// A drag step: s = (now - anchor) / divisor truncated; the new bar position is bar + s - step,
// and step becomes s. Moving back to the anchor undoes every step exactly.
int DragBarPosition(int anchor, int now, int divisor, std::int16_t& step, int bar);

// The view of `kind` (a 3D kind, else nothing) in `area` after its bars moved.
void ApplyTurnBar(int kind, int area, int h);           // angleZ: h - 255 (slots 0, 1, 2, 7), h - 405
void ApplyTiltBar(int kind, int area, int v);           // angleX: v - 360
void ApplyMagnificationBar(int kind, int area, int m);  // scales m / 100
void ApplyPerspectiveBar(int kind, int area, int p);    // scales (f/400)^0.3, distance by the slot
// The pop-up's message: its horizontal bar maps with - 405 for every slot.
void ApplyViewMessage(int kind, int area, int h, int v, int m);

// The left and right drags of the window.
struct AreaDragState {
  std::uint8_t rotateDragging = 0, zoomDragging = 0;
  std::int16_t rotateAnchorX = 0, rotateAnchorY = 0, zoomAnchorY = 0;
  std::int16_t rotateStepX = 0, rotateStepY = 0, zoomStep = 0;
};

}  // namespace gui::gonio
