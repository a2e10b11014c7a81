#pragma once
// Reads a recording canvas's calls back as the line segments and texts they drew, each with
// the pen or text colour selected at the time.

#include <cstdio>
#include <string>
#include <vector>

namespace gui::testing {

struct Segment {
  std::string pen;  // "RGB(r,g,b)"
  int x0, y0, x1, y1;
};

struct DrawnText {
  std::string colour;
  int x, y;
  std::string text;
};

struct Drawing {
  std::vector<Segment> segments;
  std::vector<DrawnText> texts;
  std::vector<std::string> fills;  // the FillSolidRect calls

  explicit Drawing(const std::vector<std::string>& calls) {
    std::string pen, text_colour;
    int x = 0, y = 0;
    for (const std::string& c : calls) {
      int a = 0, b = 0;
      if (c.rfind("SelectPen(", 0) == 0) {
        pen = c.substr(c.find("RGB("));
        pen.pop_back();
      } else if (c.rfind("SetTextColor(", 0) == 0) {
        text_colour = c.substr(13, c.size() - 14);
      } else if (std::sscanf(c.c_str(), "MoveTo(%d,%d)", &a, &b) == 2) {
        x = a, y = b;
      } else if (std::sscanf(c.c_str(), "LineTo(%d,%d)", &a, &b) == 2) {
        segments.push_back({pen, x, y, a, b});
        x = a, y = b;
      } else if (c.rfind("TextOut(", 0) == 0 && std::sscanf(c.c_str(), "TextOut(%d,%d,", &a, &b) == 2) {
        const auto open = c.find('"');
        texts.push_back({text_colour, a, b, c.substr(open + 1, c.size() - open - 3)});
      } else if (c.rfind("FillSolidRect(", 0) == 0) {
        fills.push_back(c);
      }
    }
  }

  // The texts drawn at (x, y), in order.
  std::vector<DrawnText> TextsAt(int x, int y) const {
    std::vector<DrawnText> out;
    for (const auto& t : texts)
      if (t.x == x && t.y == y) out.push_back(t);
    return out;
  }
  bool HasText(const std::string& text) const {
    for (const auto& t : texts)
      if (t.text == text) return true;
    return false;
  }
  bool HasFill(const std::string& call) const {
    for (const auto& f : fills)
      if (f == call) return true;
    return false;
  }
};

}  // namespace gui::testing
