/*
 * Paints one page of a colorant price list with its header, unit and page indicator.
 * PaintPriceList fetches each row's entry by page and row, and PriceRowText turns it into text
 * from the shared name and cost tables, so a changed cost shows at the next repaint.
 */
#include "gui/graphs/touch_dev_price_list.h"

#include <cstdio>
#include <cstring>

#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

// Prices in yen have no decimals.
constexpr core::LocalText kRowFormat{"● %-27s    %6.1f/Kg", "● %-27s    %6.0f/Kg"};
constexpr core::LocalText kHeader{" BASEPAINT/PRICE ", "使用原色/価格登録", "   SON/GIA BAN   "};

}  // namespace

std::string PriceRowText(const core::PriceListEntry* e, int language) {
  // An empty row has a null entry or a negative category; it must return before the category is
  // used as a table index.
  if (e == nullptr || e->category < 0) return "●                                      /Kg";
  const char* name = core::ColorantName[e->category][e->index];
  // The length is bounded, so a name that fills 64 bytes without a terminator is not read past
  // them.
  const std::string text(name, ::strnlen(name, 64));
  char row[160];
  std::snprintf(row, sizeof row, kRowFormat.For(language).data(), text.c_str(),
                static_cast<double>(core::ColorantCost[e->category][e->index]));
  return row;
}

void PaintPriceList(gfx::Canvas& dc, const PriceListLayout& l, const PriceListView& v) {
  if (v.list == nullptr) return;
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(52, 50, 50));
  const gfx::Font header = gfx::Font::Create(20, 0, 0, 0, 700, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font rows = gfx::Font::Create(16, 8, 0, 0, 500, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font old = dc.SelectFont(header);
  const gfx::Color normal = gfx::RGB(220, 220, 220);
  dc.SetTextColor(normal);
  dc.TextOut(l.headerX, l.headerY, kHeader.For(v.language));
  dc.SelectFont(rows);
  for (int i = 0; i < core::kPriceRows; ++i) {
    // Entry numbers run on across pages: with 20 rows, row 3 of page 2 is entry 43.
    const int n = v.page * core::kPriceRows + i;
    const bool highlight = v.layoutVersion == 0 && n == v.selected;
    dc.SetTextColor(highlight ? gfx::RGB(230, 200, 30) : normal);
    dc.TextOut(l.rowX, l.rowY + l.rowStep * i, PriceRowText(core::PriceEntryAt(*v.list, v.page, i), v.language));
  }
  dc.SetTextColor(normal);
  if (v.layoutVersion == 0) dc.TextOut(l.unitX, l.unitY, "/Kg");
  char page[32];
  // Page numbers count from zero: page 0 with lastPage 4 shows " 1/ 5".
  std::snprintf(page, sizeof page, "%2d/%2d", v.page + 1, v.list->lastPage + 1);
  dc.TextOut(l.pageX, l.pageY, page);
  dc.SelectFont(old);
}

}  // namespace gui::graphs
