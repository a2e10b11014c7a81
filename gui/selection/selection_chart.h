#pragma once
// A chart's device context over its panel for the selection dialogs: filled black, clipped to
// the panel, anisotropic logical units with y upwards and the origin at a fraction of the panel.

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::selection {

class Chart {
 public:
  Chart(platform::ui::Window panel, int window_w, int window_h, double origin_x, double origin_y)
      : panel_(panel), dc_(panel), rect_(panel.GetClientRect()) {
    namespace gfx = platform::gfx;
    const gfx::Color black = gfx::RGB(0, 0, 0);
    dc_.FillSolidRect(rect_, black);
    dc_.SetBkColor(black);
    dc_.IntersectClipRect(rect_);
    dc_.SelectBrush(gfx::Brush::Solid(black));
    dc_.SetMapMode(gfx::MM_ANISOTROPIC);
    dc_.SetWindowExt(window_w, window_h);
    dc_.SetViewportExt(rect_.right - rect_.left, -(rect_.bottom - rect_.top));
    dc_.SetViewportOrg(static_cast<int>((rect_.right - rect_.left) * origin_x),
                       static_cast<int>((rect_.bottom - rect_.top) * origin_y));
  }
  platform::gfx::Canvas& dc() { return dc_; }
  void Pen(platform::gfx::Color c) { dc_.SelectPen(platform::gfx::Pen{platform::gfx::PS_SOLID, 0, c}); }
  void Line(double x0, double y0, double x1, double y1) {
    dc_.MoveTo(static_cast<int>(x0), static_cast<int>(y0));
    dc_.LineTo(static_cast<int>(x1), static_cast<int>(y1));
  }
  void Box(int l, int b, int r, int t) {
    const platform::gfx::Point p[5] = {{l, b}, {r, b}, {r, t}, {l, t}, {l, b}};
    dc_.Polyline(p);
  }

 private:
  platform::ui::Window panel_;
  platform::ui::ClientDC dc_;
  platform::gfx::Rect rect_;
};

}  // namespace gui::selection
