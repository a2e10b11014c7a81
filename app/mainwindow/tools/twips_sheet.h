#pragma once
// A one-page formula print on the twips frame the edition windows share: the sheet is a list of
// text lines, each at a row of one of a few fonts (y = row x the font's pitch, negative as the
// twips mapping grows upwards), so that an edition builds and checks its rows without a printer
// and the same drawing goes to the page.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace app {

struct TwipsSheetLine {
  int row = 0;
  int x = 0;  // twips
  int font = 0;
  std::string text;
  friend bool operator==(const TwipsSheetLine&, const TwipsSheetLine&) = default;
};

struct TwipsSheetFont {
  const char* face;
  int height;      // twips
  int extra_lead;  // added to the height and external leading for the pitch
};

// The pitch of each font on `dc` (twips mapping set): -(height + external leading + extra).
std::vector<int> TwipsSheetPitches(platform::gfx::Canvas& dc, std::span<const TwipsSheetFont> fonts);

// Draws `lines` on `dc` (twips mapping set) and returns the pitches it used; the last font drawn
// stays selected.
std::vector<int> DrawTwipsSheet(platform::gfx::Canvas& dc, std::span<const TwipsSheetLine> lines,
                                std::span<const TwipsSheetFont> fonts);

enum class SheetPrint { kCancelled, kPrinted, kFailed };

// The printer dialog, then one page in the twips mapping drawn by `draw`. Nothing is shown: the
// caller decides whether a failure is reported.
SheetPrint PrintOnePage(const std::string& document, const std::function<void(platform::gfx::Canvas&)>& draw);

}  // namespace app
