#pragma once
// Code 39 barcodes drawn with lines one module wide (ISO/IEC 16388 patterns, wide : narrow 2 : 1).

#include <string>
#include <string_view>

#include "platform/gfx/canvas.h"

namespace gui::reports {

// Nine letters alternating bar and space: "b" narrow bar, "w" narrow space, "B" wide bar,
// "W" wide space; empty for a character outside the table.
std::string_view Code39Pattern(char c);
// Modules of the text: each character's pattern (13 with its gap; 1 for an unknown one).
int CountCode39Modules(std::string_view text);
// Draws the text's bars from y = top to y = bottom, centred between left and right. A
// rectangle narrower than the text's modules draws nothing.
void DrawCode39Barcode(platform::gfx::Canvas& dc, int left, int top, int right, int bottom, std::string_view text);

// The sticker's barcode text for a term: upper case between start and stop characters. An
// asterisk inside would end the code early, so it is dropped; `refused` receives the
// characters left out for having no pattern (the caption still shows the whole term).
std::string Code39Text(std::string_view term, std::string* refused = nullptr);

}  // namespace gui::reports
