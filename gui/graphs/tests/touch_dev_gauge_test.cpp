// The weighing gauge on the recording canvas: the range a weight picks, the target line and
// bars, the colours, and the over-weight report; one picture for a person to look at.

#include "gui/graphs/touch_dev_gauge.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(WeighingGauge, AutomaticRangeOfTenGramsIsTwenty) {
  auto dc = gfx::Canvas::Recording({1280, 768});
  WeighingGaugeBars bars;
  WeighingGaugeInput in;
  in.weight = 10.0;
  EXPECT_FALSE(PaintWeighingGauge(*dc, {}, in, bars));
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "TextOut(550,135,\"  20.0\")"));   // the top tick
  EXPECT_TRUE(Has(calls, "TextOut(620,325,\"  10.0g\")"));  // half-way up
  EXPECT_EQ(bars.bar1, 340);
  EXPECT_TRUE(Has(calls, "TextOut(580,570,\"TARGET ------g\")"));
}

TEST(WeighingGauge, TargetStepBarsLineAndOverWeight) {
  WeighingGaugeInput in;
  in.gaugeMode = 2;
  in.step = 1;
  in.target = 100.0;
  in.lowerLimit = 90.0;
  in.tolerance = 0.1;
  in.weight = 95.0;
  in.scaleActive = true;
  auto dc = gfx::Canvas::Recording({1280, 768});
  WeighingGaugeBars bars;
  EXPECT_FALSE(PaintWeighingGauge(*dc, {}, in, bars));
  auto calls = dc->Calls();
  // Range 110 g in 11 ticks; the target line at 540 - 400 x 100 / 110.
  EXPECT_TRUE(Has(calls, "TextOut(550,135,\" 110.0\")"));
  EXPECT_TRUE(Has(calls, "MoveTo(600,176)"));
  EXPECT_EQ(bars.bar2, 358);  // half the stretch from 90 to 100 of the 364-pixel target height
  EXPECT_TRUE(Has(calls, "SetTextColor(RGB(200,200,80))"));
  EXPECT_TRUE(Has(calls, "TextOut(580,650,\"DELTA    -5.0g\")"));
  EXPECT_TRUE(Has(calls, "TextOut(550,610,\"*\")"));

  in.weight = 100.2;
  dc = gfx::Canvas::Recording({1280, 768});
  EXPECT_TRUE(PaintWeighingGauge(*dc, {}, in, bars));
  calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "TextOut(580,650,\"DELTA  +  0.2g\")"));
  EXPECT_TRUE(Has(calls, "SetTextColor(RGB(200,80,80))"));

  // The end position: target 0, one tick of 0.1 g, the second bar at the bottom.
  in.target = in.lowerLimit = in.tolerance = 0.0;
  in.weight = 0.0;
  dc = gfx::Canvas::Recording({1280, 768});
  PaintWeighingGauge(*dc, {}, in, bars);
  EXPECT_EQ(bars.bar2, 540);
  EXPECT_TRUE(Has(dc->Calls(), "TextOut(550,135,\"   0.1\")"));
}

TEST(WeighingStatus, LinesByStatusAndLanguage) {
  using Lines = std::pair<std::string, std::string>;
  EXPECT_EQ(WeighingStatusLines(3, "WHITE", 0), (Lines{"Weighing WHITE.....", "Press NEXT button after finished"}));
  EXPECT_EQ(WeighingStatusLines(4, "WHITE", 12), (Lines{"WHITE la qua nhieu !!", ""}));
  EXPECT_EQ(WeighingStatusLines(4, "WHITE", 5), (Lines{"[WHITE]は", "計量オーバーです。"}));
  EXPECT_EQ(WeighingStatusLines(0, "WHITE", 0), (Lines{}));
  EXPECT_EQ(WeighingStatusLines(5, "", 3), (Lines{}));  // another language draws nothing
  auto dc = gfx::Canvas::Recording({1280, 768});
  PaintWeighingStatus(*dc, {}, 4, "WHITE", 5);
  EXPECT_TRUE(Has(dc->Calls(), "SetTextColor(RGB(255,0,0))"));  // Japanese "too much" in red
  EXPECT_TRUE(Has(dc->Calls(), "TextOut(30,640,\"計量オーバーです。\")"));
}

TEST(WeighingGauge, Picture) {
  gfx::Image image = gfx::Image::Create(800, 700);
  {
    gfx::Canvas dc(image);
    dc.FillSolidRect(gfx::Rect{0, 0, 800, 700}, gfx::RGB(55, 52, 52));
    WeighingGaugeInput in{.weight = 46.3,
                          .gaugeMode = 2,
                          .target = 50.0,
                          .lowerLimit = 45.0,
                          .tolerance = 0.1,
                          .step = 2,
                          .scaleActive = true,
                          .gaugeUsed = true};
    WeighingGaugeBars bars;
    PaintWeighingGauge(dc, {}, in, bars);
    dc.Flush();
  }
  EXPECT_EQ(image.GetPixel(630, 530), gfx::RGB(200, 200, 80));
  EXPECT_TRUE(image.Save(platform::testkit::ScreenshotDir() / "touch_weighing_gauge.png"));
}

}  // namespace
}  // namespace gui::graphs
