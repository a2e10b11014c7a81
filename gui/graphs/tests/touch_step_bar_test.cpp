/*
 * Checks the step bar in two ways: the rule that decides which labels count as done, asked
 * directly for several trial states, and the drawing calls that come out of a state and a header
 * together. The drawing test reads text, position and colour order from a recording canvas, then
 * paints a second state into an image that is saved as a picture.
 */
#include "gui/graphs/touch_step_bar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;

// Each `done` row lists the labels in the order of the StepLabel values, because the loop casts
// its index to that type. The fourth state sets just its database-edit flag and gets the same
// labels done as the third.
TEST(TouchStepBar, DoneLabelsByTheTrialsState) {
  struct Case {
    StepBarState state;
    std::array<bool, kStepLabelCount> done;
  } cases[] = {
      {{}, {false, false, false, false, false, false, false, false}},
      {{true, false, 1}, {true, true, false, true, false, false, false, false}},
      {{true, true, 2, false, true}, {true, true, true, true, false, false, false, true}},
      {{false, false, 0, true}, {true, true, true, true, false, false, false, true}},  // database edit
  };
  for (const Case& c : cases)
    for (int k = 0; k < kStepLabelCount; ++k)
      EXPECT_EQ(StepLabelDone(static_cast<StepLabel>(k), c.state), c.done[k]) << k;
  // A default state hides this label. The drawing test below sets the state's fifth field and does
  // find the IN CUP text.
  EXPECT_FALSE(StepLabelShown(StepLabel::kWeighingInCup, {}));
}

TEST(TouchStepBar, PaintsLabelsHeaderAndMode) {
  auto dc = gfx::Canvas::Recording({1280, 768});
  StepBarHeader header{2, "BLUE", "MAKER", "B-1", true, 2};
  PaintStepBar(*dc, {true, false, 0, false, true}, header, 0, nullptr);
  const auto calls = dc->Calls();
  const auto has = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) != calls.end(); };
  EXPECT_TRUE(has("TextOut(42,480,\"CALCULATION\")"));
  EXPECT_TRUE(has("TextOut(615,540,\" IN CUP \")"));
  // The header's work index counts from 0, so 2 is shown as No.3.
  EXPECT_TRUE(has("TextOut(30,80,\"Work No.3:BLUE\")"));
  EXPECT_TRUE(has("TextOut(135,142,\": B-1\")"));
  EXPECT_TRUE(has("TextOut(40,230,\"DB Edit Mode       \")"));
  // The calculation label is done (yellow) and the weighing pending (grey): colours in order.
  const auto at = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) - calls.begin(); };
  // A search that finds nothing yields the number of calls, so a missing yellow also fails the
  // comparison below.
  const auto yellow = std::find(calls.begin(), calls.end(), "SetTextColor(RGB(255,255,0))") - calls.begin();
  EXPECT_LT(yellow, at("TextOut(42,480,\"CALCULATION\")"));

  gfx::Image page = gfx::Image::Create(1280, 768);
  page.Fill(gfx::RGB(120, 120, 130));
  {
    gfx::Canvas canvas(page);
    PaintStepBar(canvas, {true, true, 1, false, true}, header, 0, nullptr);
    canvas.Flush();
  }
  EXPECT_TRUE(page.Save(platform::testkit::ScreenshotDir() / "touch_step_bar.png"));
}

}  // namespace
}  // namespace gui::graphs
