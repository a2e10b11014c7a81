#pragma once
// What the tab pages of the appearance measurement window share, read by them only (graph
// options in measure_var_pages.cpp, then measure_var_measure_page.cpp, _config_page.cpp,
// _data_page.cpp and _led_page.cpp): the styles of their templates, a scroll bar set in one
// call, the lamps filled in one colour and the lamps' two colours.

#include <cstdint>

#include "platform/gfx/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/styles.h"

namespace gui::gonio::var_pages {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

inline constexpr std::uint32_t kPageStyle = ui::WS_CHILD | ui::DS_CONTROL;
inline constexpr std::uint32_t kEditStyle = ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;

inline void SetBar(ui::ScrollBar bar, int max, int page, int position) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = page;
  info.nPos = position;
  bar.SetScrollInfo(info);
}

inline void FillLamp(ui::Window lamp, gfx::Color colour) {
  if (!lamp) return;
  auto dc = lamp.GetDC();
  if (!dc) return;
  dc->FillSolidRect(lamp.GetClientRect(), colour);
}

inline constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
inline constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0);

}  // namespace gui::gonio::var_pages
