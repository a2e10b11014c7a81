/*
 * Turns dialog units and point sizes into pixels without asking any installed font. A face name is
 * first folded to one canonical lower-case spelling, then looked up with its point size in a fixed
 * table; a pair the table lacks is estimated from the face's proportions. The resulting base units
 * scale the edges of control and dialog rectangles, a step that templates given in pixels skip.
 * Nothing is cached or changed between calls, so equal input gives equal geometry.
 */
#include <cctype>
#include <cmath>
#include <string>

#include "platform/ui/dialog_template.h"

namespace platform::ui {
namespace {

std::string Folded(std::string_view face) {
  std::string out;
  for (char c : face) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The canonical name of a face, with the Japanese spellings folded onto the Latin ones.
std::string CanonicalFace(std::string_view face) {
  std::string f = Folded(face);
  if (f == "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF")
    return "ms gothic";  // ＭＳ ゴシック
  if (f == "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF")
    return "ms p gothic";                                                        // ＭＳ Ｐゴシック
  if (f == "\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA") return "meiryo";  // メイリオ
  // The aliases share the rows of the name returned here, so a table row must carry the canonical
  // name: one spelled "ms sans serif" would never match.
  if (f == "ms sans serif") return "ms shell dlg";
  if (f == "ms shell dlg 2") return "tahoma";
  if (f == "ms pgothic") return "ms p gothic";
  return f;
}

struct Entry {
  const char* face;
  int points;
  BaseUnits units;
};

constexpr Entry kTable[] = {
    {"ms shell dlg", 8, {6, 13}},
    {"tahoma", 8, {6, 13}},
    {"ms ui gothic", 9, {7, 12}},
    {"ms ui gothic", 10, {8, 13}},
    {"ms ui gothic", 11, {9, 15}},
    {"ms ui gothic", 12, {9, 16}},
    {"ms ui gothic", 14, {11, 19}},
    {"ms gothic", 10, {7, 13}},
    {"ms gothic", 12, {8, 16}},
    {"ms gothic", 14, {10, 19}},
    {"ms gothic", 16, {11, 21}},
    {"ms gothic", 18, {12, 24}},
    {"ms gothic", 24, {16, 32}},
    {"ms gothic", 32, {22, 43}},
    {"ms p gothic", 26, {17, 35}},
    {"ms p gothic", 36, {24, 48}},
    {"meiryo ui", 9, {7, 15}},
    {"meiryo ui", 10, {8, 17}},
    {"meiryo ui", 11, {9, 19}},
    {"meiryo ui", 12, {10, 20}},
    {"meiryo ui", 18, {14, 30}},
    {"meiryo ui", 24, {19, 41}},
    {"meiryo", 10, {8, 20}},
    {"meiryo", 14, {11, 28}},
    {"arial", 10, {7, 15}},
    {"arial", 11, {8, 17}},
    {"arial", 12, {9, 18}},
    {"arial black", 10, {9, 18}},
    {"arial unicode ms", 12, {9, 21}},
    {"arial unicode ms", 14, {10, 25}},
    {"times new roman", 10, {6, 15}},
    {"times new roman", 12, {7, 18}},
    {"times new roman", 14, {9, 21}},
    {"dotum", 9, {6, 12}},
    {"dotum", 14, {10, 19}},
};

// Height and average width per pixel of em height, for sizes the table lacks.
struct Proportions {
  // Height comes before width here, the reverse of BaseUnits, which matters when a row is added.
  const char* face;
  double height;
  double width;
};

constexpr Proportions kProportions[] = {
    {"ms shell dlg", 1.18, 0.545},
    {"tahoma", 1.18, 0.545},
    {"ms ui gothic", 1.0, 0.583},
    {"ms gothic", 1.0, 0.5},
    {"ms p gothic", 1.0, 0.5},
    {"meiryo ui", 1.27, 0.6},
    {"meiryo", 1.5, 0.6},
    {"arial", 1.15, 0.55},
    {"arial black", 1.41, 0.69},
    {"arial unicode ms", 1.34, 0.56},
    {"times new roman", 1.15, 0.46},
    {"dotum", 1.0, 0.5},
};
constexpr Proportions kDefaultProportions{"", 1.17, 0.55};

// MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c) {
  // The product is widened before multiplying so that it cannot overflow an int. Division
  // truncates toward zero, so half of c is added with the sign of p: 2 / 4 gives 1 and -2 / 4
  // gives -1. c must be positive.
  const long long p = static_cast<long long>(a) * b;
  const long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return static_cast<int>(q);
}

}  // namespace

int PointsToPixels(int points) { return MulDiv(points, 96, 72); }

BaseUnits DialogBaseUnits(std::string_view face, int points) {
  const std::string f = CanonicalFace(face);
  for (const Entry& e : kTable) {
    if (f == e.face && points == e.points) return e.units;
  }
  Proportions p = kDefaultProportions;
  for (const Proportions& q : kProportions) {
    if (f == q.face) p = q;
  }
  // Tahoma at 10 points is not in the table: em 13, 13 * 0.545 = 7.09 and 13 * 1.18 = 15.34 give 7
  // x 15. Zero or negative points count as 8, and no result falls below 1.
  const int em = std::max(1, PointsToPixels(points <= 0 ? 8 : points));
  return {std::max(1, static_cast<int>(std::lround(em * p.width))),
          std::max(1, static_cast<int>(std::lround(em * p.height)))};
}

Rect MapDialogRect(const Rect& r, BaseUnits base) {
  // With base.cx 7, the units 1 to 2 become pixels 2 to 4 and 2 to 3 become 4 to 5: equal widths
  // may differ by a pixel, but the shared edge stays shared.
  return {MulDiv(r.left, base.cx, 4), MulDiv(r.top, base.cy, 8), MulDiv(r.right, base.cx, 4),
          MulDiv(r.bottom, base.cy, 8)};
}

Rect ControlRectPixels(const ControlTemplate& c, const DialogTemplate& d) {
  const Rect units{c.x, c.y, c.x + c.cx, c.y + c.cy};
  if (d.pixels || (c.flags & kPixels)) return units;
  return MapDialogRect(units, DialogBaseUnits(d.font_face, d.font_points));
}

Size DialogClientSize(const DialogTemplate& d) {
  if (d.pixels) return {d.cx, d.cy};
  const Rect r = MapDialogRect({0, 0, d.cx, d.cy}, DialogBaseUnits(d.font_face, d.font_points));
  return {r.Width(), r.Height()};
}

}  // namespace platform::ui
