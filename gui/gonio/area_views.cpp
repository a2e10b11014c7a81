/*
 * Sets, changes and applies the 3D views kept in core::AppearanceViewSets. The reset functions
 * write a slot's defaults, the bar functions turn a kind into its slot and overwrite single
 * angles, the scales or the distance, and the projection reads the stored view afresh for each
 * point. Nothing here redraws, so a change shows when the caller next paints.
 */
#include "gui/gonio/area_views.h"

#include <cmath>

#include "gui/gonio/graph_areas.h"

namespace gui::gonio {

// Does not check the indices; callers must pass a valid slot and area.
core::View3DStateRecord& AreaView(int slot, int area) { return core::AppearanceViewSets[slot][area]; }

void ResetAreaView(int slot, int area) {
  if (slot < 0 || slot >= kViewSlots || area < 0 || area >= core::kAppearancePanes) return;
  core::View3DStateRecord v;
  v.scaleX = v.scaleY = v.scaleZ = 1;
  v.rollAngle = 0;
  v.viewerDistance = 5000;
  switch (slot) {
    case 0:
    case 1:
    case 2:
      v.offsetZ = -1000;
      v.tiltAngle = 15;
      v.turnAngle = 105;
      break;
    case 3:
    case 6:
      // Offsets are added before the rotations, so these views turn about the model point (1500,
      // 1500, 1500).
      v.offsetX = v.offsetY = v.offsetZ = -1500;
      v.tiltAngle = 15;
      v.turnAngle = -45;
      v.viewerDistance = 15000;
      break;
    case 4:
    case 5:
      v.tiltAngle = 15;
      v.turnAngle = -45;
      break;
    case 7:
      v.tiltAngle = 15;
      v.turnAngle = 105;
      break;
    default:
      break;
  }
  AreaView(slot, area) = v;
}

void ResetAllAreaViews() {
  for (int slot = 0; slot < kViewSlots; ++slot)
    for (int area = 0; area < core::kAppearancePanes; ++area) ResetAreaView(slot, area);
}

void ProjectAreaPoint(int slot, int area, double x, double y, double z, double& sx, double& sy, double& depth) {
  const core::View3DStateRecord& e = AreaView(slot, area);
  const double x1 = (x + e.offsetX) * e.scaleX, y1 = (y + e.offsetY) * e.scaleY, z1 = (z + e.offsetZ) * e.scaleZ;
  const double a = e.turnAngle * kAreaPi / 180, b = e.rollAngle * kAreaPi / 180, c = e.tiltAngle * kAreaPi / 180;
  const double x2 = std::cos(a) * x1 + std::sin(a) * y1;
  const double y2 = -std::sin(a) * x1 + std::cos(a) * y1;
  const double x3 = std::cos(b) * x2 + std::sin(b) * z1;
  const double z2 = -std::sin(b) * x2 + std::cos(b) * z1;
  depth = std::cos(c) * y2 + std::sin(c) * z2;
  const double y3 = -std::sin(c) * y2 + std::cos(c) * z2;
  const double d = e.viewerDistance;
  // Perspective division: with viewerDistance 5000, a point at depth 1000 grows by 5000 / 4000 =
  // 1.25. The depth must stay below the distance, since the divisor is zero where they meet.
  sx = x3 * d / (d - depth);
  sy = y3 * d / (d - depth);
}

void ProjectAreaPoint(int slot, int area, double x, double y, double z, double& sx, double& sy) {
  double depth = 0;
  ProjectAreaPoint(slot, area, x, y, z, sx, sy, depth);
}

int DragBarPosition(int anchor, int now, int divisor, std::int16_t& step, int bar) {
  // Anchor 100, now 130, divisor 10, step 0 and bar 50 give s = 3 and position 53; back at 100, s
  // = 0 gives 53 - 3 = 50.
  const int s = (now - anchor) / divisor;
  const int p = bar + s - step;
  step = static_cast<std::int16_t>(s);
  return p;
}

namespace {
core::View3DStateRecord* ViewOf(int kind, int area) {
  const int slot = ViewSlotOfKind(kind);
  if (slot < 0 || area < 0 || area >= core::kAppearancePanes) return nullptr;
  return &AreaView(slot, area);
}
}  // namespace

void ApplyTurnBar(int kind, int area, int h) {
  if (auto* v = ViewOf(kind, area)) {
    const int slot = ViewSlotOfKind(kind);
    // For slots 0 to 7 both shifts put the reset angle at bar position 360: 360 - 255 = 105 and
    // 360 - 405 = -45.
    v->turnAngle = h - (slot <= 2 || slot == 7 ? 255 : 405);
  }
}

void ApplyTiltBar(int kind, int area, int vpos) {
  if (auto* v = ViewOf(kind, area)) v->tiltAngle = vpos - 360;
}

void ApplyMagnificationBar(int kind, int area, int m) {
  if (auto* v = ViewOf(kind, area)) v->scaleX = v->scaleY = v->scaleZ = m / 100.0;
}

void ApplyPerspectiveBar(int kind, int area, int p) {
  auto* v = ViewOf(kind, area);
  if (!v) return;
  const double f = p + 200;
  // Writes the same scales as the magnification bar, so the later move wins. At p = 200, f / 400
  // is 1, giving scales of 1 and a distance of 15000 in slot 6 or 6000 elsewhere.
  v->scaleX = v->scaleY = v->scaleZ = std::pow(f / 400, 0.3);
  v->viewerDistance = ViewSlotOfKind(kind) == 6 ? std::pow(f / 400, 5) * 15000 : std::pow(f / 400, f / 120) * 6000;
}

void ApplyViewMessage(int kind, int area, int h, int vpos, int m) {
  auto* v = ViewOf(kind, area);
  if (!v) return;
  v->turnAngle = h - 405;
  v->tiltAngle = vpos - 360;
  v->scaleX = v->scaleY = v->scaleZ = m / 100.0;
}

}  // namespace gui::gonio
