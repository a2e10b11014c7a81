#pragma once
// The weighing screen's weight gauge: the scale axis by the weight or the target, a bar of
// the weight in its tolerance colour, the bar of the stretch from the lower limit to the
// target, the target line and the TARGET / ACTUAL / DELTA texts. Drawn over its own area
// (the gauge repaints every 100 ms tick without invalidating the window).

#include <string>
#include <utility>

#include "core/data/tables/local_text.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

// The gauge's texts, which the weighing screen's own gauge shares.
inline constexpr core::LocalText kGaugeTarget{"TARGET %6.1fg", " 目標  %6.1fg", "MUC TIEU %6.1fg"};
inline constexpr core::LocalText kGaugeNoTarget{"TARGET ------g", " 目標  ------g", "MUC TIEU ------g"};
inline constexpr core::LocalText kGaugeActual{"ACTUAL %6.1fg", " 計量  %6.1fg", "CAN  %6.1fg"};
inline constexpr core::LocalText kGaugeOver{"DELTA  +%5.1fg", " 差分  +%5.1fg"};
inline constexpr core::LocalText kGaugeUnder{"DELTA  %6.1fg", " 差分  %6.1fg"};
inline constexpr core::LocalText kGaugeNoDelta{"DELTA  ------g", " 差分  ------g"};
// The blanks that clear the status lines: two lines of half-width blanks under Japanese, the
// first line only (eighteen full-width blanks) else.
inline constexpr core::LocalText kStatusBlank{
    "\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80"
    "\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80"
    "\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80",
    "                                          "};

// Positions of the 1280 x 768 screen layout.
struct WeighingGaugeLayout {
  platform::gfx::Rect area{545, 140, 781, 551};
  int axisX = 590, top = 140, bottom = 540, labelX = 550;
  int baseLeft = 600, baseRight = 780;
  int bar1Left = 620, bar1Right = 660, bar2Left = 700, bar2Right = 740;
  int textX = 580, targetY = 570, actualY = 610, deltaY = 650, activeX = 550;
};

struct WeighingGaugeInput {
  double weight = 0.0;  // the displayed weight
  int gaugeMode = 0;    // 0 automatic range, 2 range from the target
  double target = 0.0, lowerLimit = 0.0, tolerance = 0.0;
  int step = -1;
  bool scaleActive = false;
  bool gaugeUsed = false;
  int language = 0;  // 0 English, 5 Japanese, 12 Vietnamese
};

// The label heights of the two bars, kept between repaints to erase the old labels.
struct WeighingGaugeBars {
  int bar1 = 540, bar2 = 540;
};

// Draws the gauge; true when the weight is above target + tolerance in a target step (the
// phase the screen then shows as "too much").
bool PaintWeighingGauge(platform::gfx::Canvas& dc, const WeighingGaugeLayout& layout, const WeighingGaugeInput& in,
                        WeighingGaugeBars& bars);

// The status line under the table: two lines by WeighingStatus (0 none .. 6 left over) in the
// screen's language, %s the item name; the old text blanked first.
struct WeighingStatusLayout {
  int x = 30, firstY = 610, secondY = 640;
};
// The two lines of a status (empty when it has none).
std::pair<std::string, std::string> WeighingStatusLines(int status, const std::string& item, int language);
void PaintWeighingStatus(platform::gfx::Canvas& dc, const WeighingStatusLayout& layout, int status,
                         const std::string& item, int language);

}  // namespace gui::graphs
