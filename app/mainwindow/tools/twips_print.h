#pragma once
// The one-page formula prints of the edition windows: a sheet of text lines on a fixed grid in
// twips (y grows upwards, so line k lies at -k x its font's pitch), in a 20-point heading font
// and a 14-point body font. The sheets are built as lines first, so they can be checked without
// a printer; PrintTwipsSheet runs the printer dialog and draws them.

#include <cstddef>
#include <string>
#include <vector>

namespace app {

struct TwipsPrintLine {
  int k = 0;     // line index: y = -k x the font's line pitch
  int x = 0;     // twips
  int font = 0;  // 0 the heading font (400 twips, pitch + 100), 1 the body font (280 twips, pitch + 80)
  std::string text;
  friend bool operator==(const TwipsPrintLine&, const TwipsPrintLine&) = default;
};

// `text` left-aligned in `width` printed columns, as "%-*s" pads in the printer's code page
// (CP932, where a half-width katakana is one column though it is three bytes here).
std::string PadToColumns(const std::string& text, std::size_t width);

// The printer dialog, then one page of `lines` in "MS Gothic". A cancelled dialog prints
// nothing and says nothing; each failure says so in a "PRINT OUT" box. False when nothing was
// printed or the document could not be ended.
bool PrintTwipsSheet(const std::vector<TwipsPrintLine>& lines, const char* document);

}  // namespace app
