/*
 * Draws a shaded box with two lines of text, the box also being available alone for callers that
 * write their own.
 */
#include "gui/panels/totals_box.h"

namespace gui::panels {

namespace gfx = platform::gfx;

void PaintTotalsBoxFrame(gfx::Canvas& dc, int left, int right, int top) {
  // Strip q has the grey 30 + 3q, from 30 at the top to 177 at q = 49.
  for (int q = 0; q < 50; ++q)
    dc.FillSolidRect(gfx::Rect{left, top + q, right, top + q + 1}, gfx::RGB(30 + 3 * q, 30 + 3 * q, 30 + 3 * q));
  const gfx::Pen old = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 255, 255)});
  dc.MoveTo(left, top);
  dc.LineTo(right, top);
  dc.LineTo(right, top + 50);
  dc.LineTo(left, top + 50);
  dc.LineTo(left, top);
  dc.MoveTo(left, top + 25);
  dc.LineTo(right, top + 25);
  dc.SelectPen(old);
  dc.SetBkMode(gfx::TRANSPARENT);
}

void PaintTotalsBox(gfx::Canvas& dc, int left, int right, int top, const TotalsBoxText& text) {
  // The frame goes first: its strips would cover the texts, and its transparent background mode
  // keeps the shading visible behind them.
  PaintTotalsBoxFrame(dc, left, right, top);
  dc.SetTextColor(gfx::RGB(240, 240, 240));
  dc.TextOut(text.label_x, top + 7, text.total_label);
  dc.TextOut(310, top + 7, text.total);
  dc.SetTextColor(text.dark_basis ? gfx::RGB(10, 10, 10) : gfx::RGB(0, 0, 0));
  dc.TextOut(text.label_x, top + 32, text.basis_label);
  dc.TextOut(310, top + 32, text.basis);
}

}  // namespace gui::panels
