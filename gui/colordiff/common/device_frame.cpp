/*
 * Lets painting code set viewports in its own units on a canvas that already has an offset and
 * scale. The constructor measures that mapping, the setters and Device apply it, and Restore puts
 * it back.
 */
#include "gui/colordiff/common/device_frame.h"

#include <cmath>

namespace gui::colordiff {

namespace gfx = platform::gfx;

namespace {
constexpr int kUnit = 4096;
int Scaled(int v, double s) { return static_cast<int>(std::lround(v * s)); }
}  // namespace

// Device points are whole numbers, so the scale is measured over 4096 units to keep its fraction:
// a span of 6144 gives 1.5.
DeviceFrame::DeviceFrame(const gfx::Canvas& dc) : origin_(dc.LPtoDP(gfx::Point{0, 0})) {
  const gfx::Point unit = dc.LPtoDP(gfx::Point{kUnit, kUnit});
  sx_ = static_cast<double>(unit.x - origin_.x) / kUnit;
  sy_ = static_cast<double>(unit.y - origin_.y) / kUnit;
}

void DeviceFrame::SetViewportOrg(gfx::Canvas& dc, int x, int y) const {
  dc.SetViewportOrg(origin_.x + Scaled(x, sx_), origin_.y + Scaled(y, sy_));
}

void DeviceFrame::SetViewportExt(gfx::Canvas& dc, int cx, int cy) const {
  dc.SetViewportExt(Scaled(cx, sx_), Scaled(cy, sy_));
}

gfx::Rect DeviceFrame::Device(const gfx::Rect& r) const {
  return gfx::Rect{origin_.x + Scaled(r.left, sx_), origin_.y + Scaled(r.top, sy_), origin_.x + Scaled(r.right, sx_),
                   origin_.y + Scaled(r.bottom, sy_)};
}

void DeviceFrame::Restore(gfx::Canvas& dc) const {
  if (sx_ == 1 && sy_ == 1) {
    dc.SetMapMode(gfx::MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(origin_.x, origin_.y);
    return;
  }
  // The window of 4096 units and its scaled viewport reproduce the measured ratio; a scale of 1.5
  // gives an extent of 6144.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowOrg(0, 0);
  dc.SetWindowExt(kUnit, kUnit);
  dc.SetViewportExt(Scaled(kUnit, sx_), Scaled(kUnit, sy_));
  dc.SetViewportOrg(origin_.x, origin_.y);
}

}  // namespace gui::colordiff
