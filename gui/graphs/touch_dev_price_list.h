#pragma once
// The base-paint price panel of the touch configuration screen: 20 colorants a page with
// their price per kilogram, the selected row highlighted, the page indicator.

#include "core/data/touch_configuration.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

struct PriceListLayout {
  int headerX = 950, headerY = 48;
  int rowX = 867, rowY = 83, rowStep = 22;
  int unitX = 957, unitY = 563;
  int pageX = 1027, pageY = 528;
};

struct PriceListView {
  const core::PriceList* list = nullptr;
  int page = 0;
  int selected = 0;       // entry number (page x 20 + row)
  int language = 0;       // 0 English, 5 Japanese, 12 Vietnamese
  int layoutVersion = 0;  // 1: no highlight, no unit beside the edit
};

// One row's text: the mark, the name padded to 27 and the price ("%6.1f", Japanese "%6.0f").
std::string PriceRowText(const core::PriceListEntry* entry, int language);
void PaintPriceList(platform::gfx::Canvas& dc, const PriceListLayout& layout, const PriceListView& view);

}  // namespace gui::graphs
