/*
 * Draws the weight gauge onto a canvas and chooses the layout and scale it is drawn with.
 * StandardGaugeLayout picks from a table built on first use, GaugeScaleOf derives the full scale
 * and its divisions from the gauge's state, and PaintWeightGauge turns weights into heights
 * between y 440 (zero) and y 40 (full). The caller's GaugeMemory is read to erase the last paint's
 * labels and target line before the new positions are stored in it, so one memory has to follow
 * one panel from paint to paint.
 */
#include "gui/weighing/gauge_painter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "gui/weighing/weighing_session.h"
#include "platform/text/text.h"

namespace gui::weighing {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kLabel = gfx::RGB(220, 220, 220);

// 40 one-pixel columns from `top` down to the base line, shaded like a cylinder; black above.
void Bar(gfx::Canvas& dc, int x, int top, gfx::Color colour) {
  dc.FillSolidRect(gfx::Rect{x, 40, x + 40, top}, kBlack);
  for (int i = 0; i < 40; ++i) {
    // The sine runs from 45 to 162 degrees: the left edge gets 0.71 of the colour, column 15 all
    // of it and the right edge 0.31, which puts the highlight left of the middle.
    const double shade = std::sin((i + 15) / 60.0 * 3.1415926);
    dc.FillSolidRect(gfx::Rect{x + i, top, x + i + 1, 440}, gfx::RGB(static_cast<int>(gfx::GetRValue(colour) * shade),
                                                                     static_cast<int>(gfx::GetGValue(colour) * shade),
                                                                     static_cast<int>(gfx::GetBValue(colour) * shade)));
  }
}

// The previous label of a bar, overdrawn with blanks.
void EraseLabel(gfx::Canvas& dc, int x, int top) {
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  // A label stands 15 pixels above its bar's top. The second row of blanks reaches into the bar,
  // so this has to run before Bar, which draws the columns again.
  dc.TextOut(x, top - 15, "          ");
  dc.TextOut(x, top + 5, "          ");
}

gfx::Font Font(int height) {
  gfx::Font f;
  f.face = "MS Gothic";
  f.height = height;
  return f;
}

}  // namespace

namespace {
const GaugeLayout& LanguageGaugeLayout(int language) {
  // scale_format is not given here and keeps its member default, "%6.1f".
  static constexpr GaugeLayout kJapanese{"%7.1fg",
                                         "目標   %7.1f g",
                                         "目標   ------- g",
                                         "計量値 %7.1f g",
                                         "差分  %+8.1f g",
                                         "差分   ------- g",
                                         80,
                                         470,
                                         505,
                                         540,
                                         400};
  static constexpr GaugeLayout kChinese{"%7.1fg",
                                        "目標   %7.1f g",
                                        "目標   ------- g",
                                        "称重値 %7.1f g",
                                        "差分  %+8.1f g",
                                        "差分   ------- g",
                                        80,
                                        470,
                                        505,
                                        540,
                                        400};
  static constexpr core::LocalChoice<const GaugeLayout*> kLayouts{
      .english = &kStandardGauge, .japanese = &kJapanese, .chinese = &kChinese};
  return *kLayouts.For(language);
}

// A weight format with `digits` decimals in place of its one.
std::string WithDecimals(const char* format, int digits) {
  std::string f = format;
  // Only the digit after the point changes, so the field width stays: "%7.1fg" with 2 becomes
  // "%7.2fg". `digits` has to be a single digit, and a format without ".1f" comes back as it was.
  if (const std::size_t at = f.find(".1f"); at != std::string::npos) f[at + 1] = static_cast<char>('0' + digits);
  return f;
}

// Each language's layout in one, two and three decimals; built once, its texts kept in place.
struct DecimalLayouts {
  static constexpr int kLanguages[3] = {0, core::kLanguageJapanese, core::kLanguageChinese};
  std::string texts[3][3][6];
  GaugeLayout layouts[3][3];
  DecimalLayouts() {
    for (int l = 0; l < 3; ++l)
      for (int d = 0; d < 3; ++d) {
        const GaugeLayout& base = LanguageGaugeLayout(kLanguages[l]);
        std::string(&t)[6] = texts[l][d];
        t[0] = WithDecimals(base.bar_format, d + 1);
        t[1] = WithDecimals(base.target_format, d + 1);
        t[2] = WithDecimals(base.actual_format, d + 1);
        t[3] = WithDecimals(base.delta_format, d + 1);
        t[4] = WithDecimals(base.scale_format, d + 1);
        // The copy brings the positions and the two dash texts, which have no decimals; the five
        // formats are then pointed at this entry's own strings. Those pointers hold only while the
        // strings stay where they are, so a DecimalLayouts must not be copied or moved.
        layouts[l][d] = base;
        layouts[l][d].bar_format = t[0].c_str();
        layouts[l][d].target_format = t[1].c_str();
        layouts[l][d].actual_format = t[2].c_str();
        layouts[l][d].delta_format = t[3].c_str();
        layouts[l][d].scale_format = t[4].c_str();
      }
  }
};
}  // namespace

const GaugeLayout& StandardGaugeLayout(int language, int decimals) {
  static const DecimalLayouts table;
  // The table's rows follow DecimalLayouts::kLanguages.
  static constexpr core::LocalChoice<int> kRow{.english = 0, .japanese = 1, .chinese = 2};
  const int l = kRow.For(language);
  // Column d holds d + 1 decimals. A setting outside 0 to 2, such as 7 or -1, falls back to column
  // 0.
  const int d = decimals == 1 || decimals == 2 ? decimals : 0;
  return table.layouts[l][d];
}

GaugeScale GaugeScaleOf(const Gauge& g) {
  // The full scale of a step is kept in single precision: 0.6 g gives 6 divisions, 50 g a full
  // 55 g.
  if (g.mode == 2 && g.target >= 1.0) return {static_cast<float>(1.1 * g.target), 11};
  if (g.mode == 2) {
    const float full = static_cast<float>(g.target + 0.1);
    // At least one division, because PaintWeightGauge divides by the count. A target of 0.35 g
    // gives a full scale of 0.45 g and 4 divisions.
    return {full, std::max(1, static_cast<int>(full / 0.1))};
  }
  constexpr double kList[17] = {0,    10,   20,   30,   50,    100,   200,   300,  500,
                                1000, 2000, 3000, 5000, 10000, 20000, 30000, 50000};
  const double v = std::fabs(g.displayed);
  // The first list value above the weight's magnitude is the full scale. A weight exactly on a
  // value moves up: 9.9 g reads on 10 g, 10 g on 20 g. From 50000 g on, the scale stays at 50000
  // g.
  for (int i = 0; i + 1 < 17; ++i)
    if (kList[i] <= v && v < kList[i + 1]) return {kList[i + 1], 10};
  return {50000.0, 10};
}

void PaintWeightGauge(gfx::Canvas& dc, const Gauge& g, int step, bool component, bool session, bool redraw,
                      const GaugeLayout& layout, GaugeMemory& memory) {
  const double v = g.displayed;
  const GaugeScale scale = GaugeScaleOf(g);
  const int n = scale.divisions;
  if (redraw) {
    dc.FillSolidRect(gfx::Rect{40, 40, 97, 451}, kBlack);
    // A remembered 0 means that no target line has been drawn yet.
    if (memory.target_y != 0) dc.FillSolidRect(gfx::Rect{90, memory.target_y, 281, memory.target_y + 1}, kBlack);
  }
  dc.SelectFont(Font(14));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(250, 250, 250)});
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBlack);
  dc.MoveTo(90, 40);
  dc.LineTo(90, 440);
  dc.SetTextColor(gfx::RGB(155, 155, 155));
  for (int i = 0; i <= n; ++i) {
    // Ticks are counted from the top and labels from the base line; with equal divisions they meet
    // to within a pixel.
    const int step_y = static_cast<int>(i * (400.0 / n));
    dc.MoveTo(90, 40 + step_y);
    dc.LineTo(95, 40 + step_y);
    dc.TextOut(40, 440 - step_y - 5, Format(layout.scale_format, i * scale.full / n));
  }
  dc.MoveTo(100, 440);
  dc.LineTo(280, 440);

  const gfx::Color zone = ZoneColour(ZoneOf(v, g));
  EraseLabel(dc, 115, memory.bar_top);
  // With a full scale of 55 g, 27.5 g gives 440 - 200 = 240. The clamp shows a negative weight as
  // an empty bar and an overload as a full one.
  const int r = std::clamp(static_cast<int>(440 - 400 * v / scale.full), 40, 440);
  Bar(dc, 120, r, zone);
  dc.SetBkColor(kBlack);
  dc.SetTextColor(kLabel);
  dc.TextOut(115, r - 15, Format(layout.bar_format, v));
  memory.bar_top = r;
  if (g.mode == 2) {
    EraseLabel(dc, 195, memory.approach_top);
    double r2 = 440.0;
    // The approach bar is empty at g.approach and reaches the target line at g.target. For a
    // target of 50 g, an approach of 45 g and a full scale of 55 g, 47.5 g gives 440 - 363.6 *
    // 0.5, so y 258. Without the test, equal target and approach would divide by zero.
    if (g.target != 0.0 && g.target != g.approach)
      r2 = 440.0 - (400.0 * g.target / scale.full) * (v - g.approach) / (g.target - g.approach);
    const int top2 = std::clamp(static_cast<int>(r2), 40, 440);
    if (component) {
      Bar(dc, 200, top2, zone);
      dc.SetBkColor(kBlack);
      dc.SetTextColor(kLabel);
      dc.TextOut(195, top2 - 15, Format(layout.bar_format, v));
    }
    memory.approach_top = top2;
    const int yt = static_cast<int>(440 - 400 * g.target / scale.full);
    dc.MoveTo(100, yt);
    dc.LineTo(280, yt);
    memory.target_y = yt;
  }

  dc.SelectFont(Font(24));
  dc.SetBkColor(kBlack);
  dc.SetTextColor(kLabel);
  // The value lines are overdrawn without being blanked, so a dash text has to be as wide as the
  // number it replaces: seven dashes for "%7.1f".
  dc.TextOut(layout.text_x, layout.target_y,
             step < 1 ? std::string(layout.no_target) : Format(layout.target_format, g.target));
  gfx::Color actual = v < 0.0 ? gfx::RGB(50, 50, 220) : kLabel;
  // The value line's own rule: exactly at the target minus the tolerance it is still
  // approaching (yellow), where the bar already turns green.
  if (g.mode == 2 && component && v >= 0.0)
    actual = v < g.approach                ? gfx::RGB(180, 180, 180)
             : v <= g.target - g.tolerance ? ZoneColour(GaugeZone::kApproach)
                                           : zone;
  // For the cup and for no step this replaces the colours chosen above.
  if (g.mode == 2 && step < 1) actual = v < 0.0 ? gfx::RGB(50, 150, 220) : gfx::RGB(180, 180, 180);
  dc.SetTextColor(actual);
  dc.TextOut(layout.text_x, layout.actual_y, Format(layout.actual_format, v));
  if (g.mode == 2)
    dc.TextOut(layout.text_x, layout.delta_y,
               step > 0 ? Format(layout.delta_format, v - g.target) : std::string(layout.no_delta));
  // The blank wipes the star once the session has ended; it needs the opaque background mode set
  // above.
  dc.TextOut(layout.star_x, 10, session ? "*" : " ");
}

}  // namespace gui::weighing
