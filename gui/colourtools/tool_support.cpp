#include "gui/colourtools/tool_support.h"

#include "core/data/state/measured_lists.h"

namespace gui::colourtools {

namespace ui = platform::ui;

void SetToolScrollBar(ui::ScrollBar bar, int max, int page, int position, bool disable_when_full) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | (disable_when_full ? ui::SIF_DISABLENOSCROLL : 0u);
  info.nMin = 0;
  info.nMax = max;
  info.nPage = static_cast<unsigned>(page);
  info.nPos = position;
  bar.SetScrollInfo(info);
}

int StepToolScroll(int position, int code, int thumb, int page, int right_end) {
  switch (code) {
    case ui::SB_LINELEFT:
      return position - 1;
    case ui::SB_LINERIGHT:
      return position + 1;
    case ui::SB_PAGELEFT:
      return position - page;
    case ui::SB_PAGERIGHT:
      return position + page;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      return thumb;
    case ui::SB_LEFT:
      return 0;
    case ui::SB_RIGHT:
      return right_end;
    default:
      return position;
  }
}

void WidenSpectra(const float (&from)[10][31], core::AngleSpectra& to) {
  for (int g = 0; g < 10; ++g)
    for (int j = 0; j < 31; ++j) to[g][j] = from[g][j];
}

bool SelectedListMark(std::int8_t mark) { return mark == core::kMarkSelected || mark == core::kMarkSelectedHit; }

}  // namespace gui::colourtools
