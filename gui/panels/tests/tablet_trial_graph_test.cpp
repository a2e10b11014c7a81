/*
 * Checks the graph's arithmetic through two helpers and its drawing through a recording canvas,
 * which keeps the draw calls as text in the order they were made. Text colour is canvas state, so
 * a label's colour is read from the call directly before its TextOut.
 */
#include "gui/panels/tablet_trial_graph.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

TEST(TabletTrialGraph, BarsAndScales) {
  EXPECT_EQ(TabletHitBarTop(115), 200);
  EXPECT_EQ(TabletHitBarTop(69), 120);  // the first level line
  EXPECT_EQ(TabletHitBarTop(92), 160);
  const struct { double m, scale; } cases[] = {{0.0, 4.0}, {4.0, 4.0}, {4.5, 5.0}, {100.0, 100.0}, {250.0, 100.0}};
  for (const auto& c : cases) EXPECT_EQ(TabletTrialScale(c.m), c.scale) << c.m;
}

TEST(TabletTrialGraph, LabelsMarkTheCurrentStepAndTheSelection) {
  TabletTrialView view;
  view.indicator = 7;  // neither graph
  view.current_trial = 2;
  view.steps[1].kind = 2;
  view.steps[1].selected = true;
  view.steps[3].kind = 2;
  const auto recording = gfx::Canvas::Recording({320, 320});
  PaintTabletTrialGraph(*recording, {320, 320}, view);
  const auto calls = recording->Calls();
  // Gives an empty string when the call is missing or is the first one, so a lost label fails the
  // comparison instead of reading before the list.
  const auto after = [&](const std::string& call) {
    const auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.begin() || it == calls.end() ? std::string() : *(it - 1);
  };
  EXPECT_EQ(after("TextOut(235,382,\"C2\")"), "SetTextColor(RGB(255,0,0))");
  EXPECT_EQ(after("TextOut(135,382,\"C1\")"), "SetTextColor(RGB(150,150,150))");
  const auto filled = [&](const std::string& text) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(filled("FillSolidRect(100,230,194,234,RGB(50,200,50))") || filled("RGB(50,200,50)"));
  EXPECT_TRUE(filled("RGB(25,25,25)"));
}

}  // namespace
}  // namespace gui::panels
