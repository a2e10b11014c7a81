#pragma once
// Where the caller's mapping puts a painter's picture on the device. The painters that set a
// mapping of their own place their viewport (given in the caller's logical units) through
// it, so that a picture drawn pixel for pixel on the screen lands scaled on a printed page.
// Under the screen's plain mapping it changes nothing.

#include "platform/gfx/canvas.h"

namespace gui::colordiff {

class DeviceFrame {
 public:
  // Captures the caller's mapping; call it before the painter changes the mapping.
  explicit DeviceFrame(const platform::gfx::Canvas& dc);

  void SetViewportOrg(platform::gfx::Canvas& dc, int x, int y) const;
  void SetViewportExt(platform::gfx::Canvas& dc, int cx, int cy) const;
  // The caller's logical rectangle in device units (for SelectClipRect).
  platform::gfx::Rect Device(const platform::gfx::Rect& r) const;
  // The caller's mapping back, one unit a caller's logical unit.
  void Restore(platform::gfx::Canvas& dc) const;

 private:
  platform::gfx::Point origin_;
  double sx_ = 1, sy_ = 1;
};

}  // namespace gui::colordiff
