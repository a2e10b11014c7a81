/*
 * Paints a weighing screen's gauge and status lines straight onto a canvas that may still hold the
 * previous picture. PaintWeighingGauge takes a scale range from the weight or the target, turns
 * weights into heights on that scale, fills the bars and then writes the large texts. Old text
 * goes under opaque blanks or under the new text, so the caller must hand back the same
 * WeighingGaugeBars on each repaint. Font and pen are restored at the end; background mode and
 * colours are not. PaintWeighingStatus gets its two lines from WeighingStatusLines, which looks
 * them up by status and language.
 */
#include "gui/graphs/touch_dev_gauge.h"

#include <algorithm>
#include <cstdio>

#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_weighing_job.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kBack = gfx::RGB(55, 52, 52);
constexpr gfx::Color kText = gfx::RGB(220, 220, 220);
constexpr gfx::Color kNegative = gfx::RGB(50, 50, 220);
constexpr gfx::Color kUnder = gfx::RGB(180, 180, 180);
constexpr gfx::Color kShort = gfx::RGB(200, 200, 80);
constexpr gfx::Color kOnTarget = gfx::RGB(80, 200, 80);
constexpr gfx::Color kOver = gfx::RGB(200, 80, 80);

gfx::Color BandColour(core::GaugeBand band) {
  switch (band) {
    case core::GaugeBand::kUnder:
      return kUnder;
    case core::GaugeBand::kShort:
      return kShort;
    case core::GaugeBand::kOnTarget:
      return kOnTarget;
    default:
      return kOver;
  }
}

// The format must hold exactly one conversion, for a double; a result over 63 bytes is cut.
std::string Printf(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// A scale position clamped into the gauge; a zero range puts it at the bottom.
int Height(const WeighingGaugeLayout& l, double fraction) {
  // Clamped while still a double, since converting an out-of-range double to int is undefined.
  // With top 140 and bottom 540, a fraction of 0.25 gives 440, and 1.5 gives -60, which becomes
  // 140.
  const double y = l.bottom - (l.bottom - l.top) * fraction;
  return static_cast<int>(std::clamp(y, static_cast<double>(l.top), static_cast<double>(l.bottom)));
}

// The text colour of ACTUAL and DELTA: tested in this order, so a weight equal to
// target - tolerance is yellow here while the bar is green.
gfx::Color ValueColour(const WeighingGaugeInput& in) {
  const double w = in.weight;
  // Tested before the mode, so a negative weight has its own colour in every mode. In mode 2 from
  // step 1 on, with target 100, lower limit 90 and tolerance 0.5, a weight of 89 is grey, 99
  // yellow, 100.5 green and 101 red.
  if (w < 0) return kNegative;
  if (in.gaugeMode != 2) return kText;
  if (in.step < 1) return kUnder;
  if (w < in.lowerLimit) return kUnder;
  if (w <= in.target - in.tolerance) return kShort;
  if (w <= in.target + in.tolerance) return kOnTarget;
  return kOver;
}

// The status lines of statuses 1..6.
struct StatusLines {
  core::LocalText first, second;
};
// Indexed by status - 1. The Japanese text of status 4 is one sentence split over both lines, so
// its two halves must stay together.
constexpr StatusLines kStatusLines[6] = {
    {{"Tearing Please.....", "ゼロリセットして下さい。", "Hay set lai ve 0."}, {"", "", ""}},
    {{"Tearing Progressing.....", "ゼロリセット中。", "Dang set lai ve 0."}, {"", "", ""}},
    {{"Weighing %s.....", "[%s]の計量です。", "Can[%s]"},
     {"Press NEXT button after finished", "計量後は「次へ」ボタンを押して下さい。", "Nhan nut TIEP THEO sau khi do."}},
    {{"%s is too much!!", "[%s]は", "%s la qua nhieu !!"}, {"", "計量オーバーです。", ""}},
    {{"Weighing Completed.", "計量は完了しました。", "Can xong."}, {"", "", ""}},
    {{"Weighing Left Over......", "残塗料の計量です。", "Can con sot lai"},
     {"Press COMPLETE button after finished", "計量後は「計量完了」ボタンを押して下さい。",
      "sau khi can xong an nut CAN XONG."}},
};
constexpr core::LocalChoice<bool> kBlankSecondLine{false, true};
constexpr core::LocalChoice<bool> kTooMuchInRed{false, true};

}  // namespace

bool PaintWeighingGauge(gfx::Canvas& dc, const WeighingGaugeLayout& l, const WeighingGaugeInput& in,
                        WeighingGaugeBars& bars) {
  const gfx::Font small =
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font large =
      gfx::Font::Create(24, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Pen old_pen = dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(250, 250, 250)});
  const gfx::Font old_font = dc.SelectFont(small);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBack);
  if (in.gaugeUsed) dc.FillSolidRect(l.area, kBack);
  dc.SetBkColor(kBack);

  const core::GaugeRange r =
      in.gaugeMode == 0 ? core::AutomaticGaugeRange(in.weight) : core::TargetGaugeRange(in.target);
  const int span = l.bottom - l.top;
  // The tick count is a divisor below, so it must not be zero.
  const int ticks = std::max(r.ticks, 1);
  dc.MoveTo(l.axisX, l.top);
  dc.LineTo(l.axisX, l.bottom);
  dc.SetTextColor(gfx::RGB(155, 155, 155));
  for (int i = 0; i <= ticks; ++i) {
    // Multiplying before dividing spreads the rounding: a span of 400 with 3 ticks gives offsets
    // 0, 133, 266 and 400.
    const int y = i * span / ticks + l.top;
    dc.MoveTo(l.axisX, y);
    dc.LineTo(l.axisX + 5, y);
    dc.TextOut(l.labelX, l.bottom - i * span / ticks - 5, Printf("%6.1f", i * r.range / ticks));
  }
  dc.MoveTo(l.baseLeft, l.bottom);
  dc.LineTo(l.baseRight, l.bottom);

  const gfx::Color band = BandColour(core::BarBand(in.weight, in.target, in.lowerLimit, in.tolerance));
  dc.SetTextColor(kText);
  // bars.bar1 still holds the height of the last repaint here. The blanks come before the fills,
  // which repaint whatever part of the bar the blanks cut into.
  dc.TextOut(l.bar1Left, bars.bar1 - 15, "       ");
  dc.TextOut(l.bar1Left, bars.bar1 + 5, "       ");
  const int y1 = r.range > 0 ? Height(l, in.weight / r.range) : l.bottom;
  dc.FillSolidRect(gfx::Rect{l.bar1Left, l.top, l.bar1Right, y1}, kBack);
  dc.FillSolidRect(gfx::Rect{l.bar1Left, y1, l.bar1Right, l.bottom}, band);
  dc.SetBkColor(kBack);  // a solid fill leaves its colour as the text background
  dc.TextOut(l.bar1Left, y1 - 15, Printf("%6.1fg", in.weight));
  bars.bar1 = y1;

  if (in.gaugeMode == 2) {
    dc.TextOut(l.bar2Left, bars.bar2 - 15, "       ");
    dc.TextOut(l.bar2Left, bars.bar2 + 5, "       ");
    // This bar magnifies the stretch from the lower limit to the target and reaches the target
    // line exactly at the target. With range 200, target 100 and lower limit 80, a weight of 90
    // gives 0.5 * 10 / 20 = 0.25 of the scale, while the first bar stands at 0.45. A weight below
    // 80 gives a negative fraction, which Height clamps to the bottom.
    int y2 = l.bottom;
    // A target at its own lower limit has no stretch to show.
    if (in.target != 0 && in.target != in.lowerLimit && r.range > 0)
      y2 = Height(l, (in.target / r.range) * (in.weight - in.lowerLimit) / (in.target - in.lowerLimit));
    if (in.step >= 1) {
      dc.FillSolidRect(gfx::Rect{l.bar2Left, l.top, l.bar2Right, y2}, kBack);
      dc.FillSolidRect(gfx::Rect{l.bar2Left, y2, l.bar2Right, l.bottom}, band);
      dc.SetBkColor(kBack);
      dc.TextOut(l.bar2Left, y2 - 15, Printf("%6.1fg", in.weight));
    }
    bars.bar2 = y2;
    // The target line crosses both bars, so it has to follow their fills.
    const int yt = r.range > 0 ? Height(l, in.target / r.range) : l.bottom;
    dc.MoveTo(l.baseLeft, yt);
    dc.LineTo(l.baseRight, yt);
  }

  dc.SelectFont(large);
  dc.SetTextColor(kText);
  // The six dashes of the no-target text are as wide as the %6.1f number, so either text covers
  // the other.
  dc.TextOut(l.textX, l.targetY,
             in.step >= 1 ? Printf(kGaugeTarget.For(in.language).data(), in.target)
                          : std::string(kGaugeNoTarget.For(in.language)));
  dc.SetTextColor(ValueColour(in));
  dc.TextOut(l.textX, l.actualY, Printf(kGaugeActual.For(in.language).data(), in.weight));
  if (in.gaugeMode == 2) {
    if (in.step >= 1) {
      // A difference of exactly zero takes the format without the plus sign.
      const double d = in.weight - in.target;
      dc.TextOut(l.textX, l.deltaY, Printf((d > 0 ? kGaugeOver : kGaugeUnder).For(in.language).data(), d));
    } else {
      dc.TextOut(l.textX, l.deltaY, kGaugeNoDelta.For(in.language));
    }
  }
  dc.SetTextColor(kText);
  dc.TextOut(l.activeX, l.actualY, in.scaleActive ? "*" : " ");
  dc.SelectFont(old_font);
  dc.SelectPen(old_pen);
  // Strictly above, to agree with ValueColour: with target 100 and tolerance 0.5, a weight of
  // 100.5 is still on target.
  return in.gaugeMode == 2 && in.step >= 1 && in.weight > in.target + in.tolerance;
}

std::pair<std::string, std::string> WeighingStatusLines(int status, const std::string& item, int language) {
  // A language the edition does not speak shows no status.
  if (status < 1 || status > 6 || !core::IsTouchLanguage(language)) return {};
  const StatusLines& lines = kStatusLines[status - 1];
  auto fill = [&](const core::LocalText& pattern) {
    std::string text(pattern.For(language));
    // The name is inserted as plain text, not through printf, so a percent sign in it does no
    // harm. It is limited to 64 bytes, and a pattern without %s stays as it is.
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, item.substr(0, 64));
    return text;
  };
  return {fill(lines.first), fill(lines.second)};
}

void PaintWeighingStatus(gfx::Canvas& dc, const WeighingStatusLayout& l, int status, const std::string& item,
                         int language) {
  if (!core::IsTouchLanguage(language)) return;
  const gfx::Font font =
      gfx::Font::Create(24, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  const gfx::Font old_font = dc.SelectFont(font);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kBack);
  dc.SetTextColor(kText);
  const std::string_view blank = kStatusBlank.For(language);
  dc.TextOut(l.x, l.firstY, blank);
  if (kBlankSecondLine.For(language)) dc.TextOut(l.x, l.secondY, blank);
  // Status 0 yields two empty lines, so only the blanking above takes effect and the old message
  // disappears.
  const auto [first, second] = WeighingStatusLines(status, item, language);
  if (kTooMuchInRed.For(language) && status == 4) dc.SetTextColor(gfx::RGB(255, 0, 0));
  if (!first.empty()) dc.TextOut(l.x, l.firstY, first);
  if (!second.empty()) dc.TextOut(l.x, l.secondY, second);
  dc.SelectFont(old_font);
}

}  // namespace gui::graphs
