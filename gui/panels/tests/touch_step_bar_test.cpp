/*
 * Checks the step bar in two stages: first which labels count as done for a given state, without
 * any drawing, then the calls made when the bar is painted. Both stages run on the layouts of
 * screen three and the work screen, since the same functions serve both and the layout carries the
 * differences. The last part renders both layouts to images for screenshots.
 */
#include "gui/panels/touch_step_bar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

// Keeps the layout's label order, so a position in the result is a position in the layout's label
// list.
std::vector<bool> Done(const StepBarLayout& layout, const StepBarState& state) {
  std::vector<bool> out;
  for (const StepBarLabel& label : layout.labels) out.push_back(StepLabelDone(label, state));
  return out;
}

TEST(TouchStepBar, DoneLabelsByTheTrialsState) {
  using V = std::vector<bool>;
  // One can: calculation, weighing, reading, final weighing, reset, printing, label, in cup.
  EXPECT_EQ(Done(kScreenThreeStepBar, {}), V(8, false));
  // The states are filled by position. Here final weighing is done while reading, the label before
  // it, is not: done labels need not form an unbroken run.
  EXPECT_EQ(Done(kScreenThreeStepBar, {true, false, 1}), (V{true, true, false, true, false, false, false, false}));
  EXPECT_EQ(Done(kScreenThreeStepBar, {true, true, 2, false, true}),
            (V{true, true, true, true, false, false, false, true}));
  // The fourth value alone marks the same five labels as the state before it, although the first
  // three values are unset.
  EXPECT_EQ(Done(kScreenThreeStepBar, {false, false, 0, true}), (V{true, true, true, true, false, false, false, true}));
  // Two cans: the top can's labels follow the top can only.
  EXPECT_EQ(Done(kWorkScreenStepBar, {true, false, 0, false, true, 2}),
            (V{true, false, false, false, true, true, false, false, false, true, false}));
}

std::vector<std::string> Paint(const StepBarLayout& layout, const StepBarState& state, const StepBarHeader& header,
                               int language) {
  auto dc = gfx::Canvas::Recording({1280, 768});
  PaintStepBar(*dc, layout, state, header, language, nullptr);
  return dc->Calls();
}

TEST(TouchStepBar, PaintsLabelsHeaderAndModeOfBothScreens) {
  // The first value is a work index counted from zero: 2 is shown as "Work No.3".
  const StepBarHeader header{2, "BLUE", "MAKER", "B-1", true, 2, false};
  auto calls = Paint(kScreenThreeStepBar, {true, false, 0, false, true}, header, 0);
  // Captures calls by reference, so after the second painting replaces the list the same lambda
  // searches the new one. The toner box check below works the same way.
  const auto has = [&](const std::string& s) { return std::find(calls.begin(), calls.end(), s) != calls.end(); };
  EXPECT_TRUE(has("TextOut(42,480,\"CALCULATION\")"));
  EXPECT_TRUE(has("TextOut(615,540,\" IN CUP \")"));
  EXPECT_TRUE(has("TextOut(30,80,\"Work No.3:BLUE\")"));
  EXPECT_TRUE(has("TextOut(135,142,\": B-1\")"));
  EXPECT_TRUE(has("TextOut(40,171,\"Target Volume\")"));
  EXPECT_TRUE(has("TextOut(40,230,\"DB Edit Mode       \")"));
  const auto toner_box = [&] {
    return std::any_of(calls.begin(), calls.end(),
                       [](auto& c) { return c.rfind("FillSolidRect(770,9,890,29", 0) == 0; });
  };
  EXPECT_FALSE(toner_box());  // screen three has no box over its toner switch
  // Calculation is done in this state, so yellow must have been set before its label is written.
  // If yellow were never set, the search would give the end of the list and the comparison would
  // fail.
  const auto yellow = std::find(calls.begin(), calls.end(), "SetTextColor(RGB(255,255,0))");
  EXPECT_LT(yellow, std::find(calls.begin(), calls.end(), "TextOut(42,480,\"CALCULATION\")"));

  // An empty state in Vietnamese: the target caption now names the TOP can and sits at y 180
  // instead of 171.
  calls = Paint(kWorkScreenStepBar, {}, header, 12);
  EXPECT_TRUE(has("TextOut(40,180,\"Muc tieu(TOP)\")"));
  EXPECT_TRUE(has("TextOut(135,105,\": MAKER\")"));
  EXPECT_FALSE(has("TextOut(620,522,\"BASE CAN\")"));  // left-overs in append mode only
  EXPECT_TRUE(
      std::any_of(calls.begin(), calls.end(), [](auto& c) { return c.rfind("FillSolidRect(770,9,890,29", 0) == 0; }));

  for (const auto* layout : {&kScreenThreeStepBar, &kWorkScreenStepBar}) {
    gfx::Image page = gfx::Image::Create(1280, 768);
    page.Fill(gfx::RGB(120, 120, 130));
    {
      // The inner scope ends the canvas after its flush, before the page is saved.
      gfx::Canvas canvas(page);
      PaintStepBar(canvas, *layout, {true, true, 1, false, true, 2}, header, 0, nullptr);
      canvas.Flush();
    }
    // The layout's address selects the file name, so the second picture does not overwrite the
    // first.
    EXPECT_TRUE(page.Save(platform::testkit::ScreenshotDir() /
                          (layout == &kScreenThreeStepBar ? "touch_step_bar.png" : "touch_step_bar_work.png")));
  }
}

}  // namespace
}  // namespace gui::panels
