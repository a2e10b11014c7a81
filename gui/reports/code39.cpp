/*
 * Turns a term into Code 39 text and draws it as rows of vertical lines. One pattern table serves
 * the character check, the width count and the drawing, so the bars advance by exactly the modules
 * counted. Drawing neither folds case nor adds start and stop characters, so its text should come
 * from Code39Text.
 */
#include "gui/reports/code39.h"

#include <cctype>

namespace gui::reports {

namespace gfx = platform::gfx;

namespace {

struct Code39Entry {
  char c;
  const char* pattern;
};
constexpr Code39Entry kCode39[] = {
    {'0', "bwbWBwBwb"}, {'1', "BwbWbwbwB"}, {'2', "bwBWbwbwB"}, {'3', "BwBWbwbwb"}, {'4', "bwbWBwbwB"},
    {'5', "BwbWBwbwb"}, {'6', "bwBWBwbwb"}, {'7', "bwbWbwBwB"}, {'8', "BwbWbwBwb"}, {'9', "bwBWbwBwb"},
    {'A', "BwbwbWbwB"}, {'B', "bwBwbWbwB"}, {'C', "BwBwbWbwb"}, {'D', "bwbwBWbwB"}, {'E', "BwbwBWbwb"},
    {'F', "bwBwBWbwb"}, {'G', "bwbwbWBwB"}, {'H', "BwbwbWBwb"}, {'I', "bwBwbWBwb"}, {'J', "bwbwBWBwb"},
    {'K', "BwbwbwbWB"}, {'L', "bwBwbwbWB"}, {'M', "BwBwbwbWb"}, {'N', "bwbwBwbWB"}, {'O', "BwbwBwbWb"},
    {'P', "bwBwBwbWb"}, {'Q', "bwbwbwBWB"}, {'R', "BwbwbwBWb"}, {'S', "bwBwbwBWb"}, {'T', "bwbwBwBWb"},
    {'U', "BWbwbwbwB"}, {'V', "bWBwbwbwB"}, {'W', "BWBwbwbwb"}, {'X', "bWbwBwbwB"}, {'Y', "BWbwBwbwb"},
    {'Z', "bWBwBwbwb"}, {'-', "bWbwbwBwB"}, {'.', "BWbwbwBwb"}, {' ', "bWBwbwBwb"}, {'$', "bWbWbWbwb"},
    {'/', "bWbWbwbWb"}, {'+', "bWbwbWbWb"}, {'%', "bwbWbWbWb"}, {'*', "bWbwBwBwb"},
};

}  // namespace

// Lower case letters find nothing here; the returned view points at a string literal and stays
// valid.
std::string_view Code39Pattern(char c) {
  for (const Code39Entry& e : kCode39)
    if (e.c == c) return e.pattern;
  return {};
}

int CountCode39Modules(std::string_view text) {
  int modules = 0;
  for (char c : text) {
    for (char p : Code39Pattern(c)) modules += (p == 'B' || p == 'W') ? 2 : 1;
    modules += 1;  // the gap after every character
  }
  return modules;
}

void DrawCode39Barcode(gfx::Canvas& dc, int left, int top, int right, int bottom, std::string_view text) {
  const int modules = CountCode39Modules(text);
  // Empty text has no modules and would divide by zero below.
  if (modules == 0) return;
  const int m = (right - left) / modules;
  // Narrower than one unit per module the bars would fall on one another and read as nothing.
  if (m <= 0) return;
  const gfx::Pen previous = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, m, gfx::RGB(0, 0, 0)});
  // Whole-unit modules leave a remainder, halved here to centre the code: "*A*" has 39 modules, so
  // a width of 1000 gives m = 25 and starts 12 units in.
  int x = left + ((right - left) - m * modules) / 2;
  const auto bar = [&] {
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
    x += m;
  };
  for (char c : text) {
    for (char p : Code39Pattern(c)) {
      switch (p) {
        case 'b':
          bar();
          break;
        // Two lines m apart, drawn with a pen m wide, join into one wide bar.
        case 'B':
          bar();
          bar();
          break;
        case 'w':
          x += m;
          break;
        case 'W':
          x += 2 * m;
          break;
        default:
          break;
      }
    }
    x += m;
  }
  dc.SelectPen(previous);
}

std::string Code39Text(std::string_view term, std::string* refused) {
  std::string text = "*";
  for (char c : term) {
    // The cast keeps bytes above 127 from reaching toupper as negative values, which is undefined.
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The asterisk has a pattern of its own, so the empty test alone would let it through.
    if (u == '*' || Code39Pattern(u).empty()) {
      if (refused != nullptr) refused->push_back(c);
      if (u == '*') continue;
    }
    text.push_back(u);
  }
  text.push_back('*');
  return text;
}

}  // namespace gui::reports
