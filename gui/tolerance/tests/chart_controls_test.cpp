// The chart parameters of the extended tolerance editor: typed values, bar positions and
// the Option page's chart choice.

#include "gui/tolerance/chart_controls.h"

#include <gtest/gtest.h>

#include "core/data/tolerance_editor_state.h"
#include "platform/ui/styles.h"

namespace gui::tolerance {
namespace {

namespace ui = platform::ui;

// Checks the functions behind the editor's chart controls: typed text becomes a limited value with
// its text and bar position, a bar position becomes a value, and a scroll code becomes a new
// position. These take the plane as an argument where it matters, since the section parameter's
// range depends on it. The last test presses a chart button, which works on program-wide values in
// core, so it sets them first and puts them back at its end.
TEST(ChartControls, ATypedValueIsLimitedShownWithTwoDecimalsAndMovesItsBar) {
  struct Case {
    int k;
    const char* typed;
    int plane;
    const char* text;
    float value;
    // On plane 0 the section bar has 2.4 positions a unit: 75 stands at 180, and the lower limit 1
    // at 2.4, which is held as 2.
    int position;
  } cases[] = {
      {0, "0", 0, " 0.10", 0.1f, 1},        {0, "1.234", 0, " 1.23", 1.23f, 12},  {2, "12", 0, "10.00", 10.0f, 100},
      {3, "200", 0, "110.00", 110.0f, 110}, {3, "-40", 0, "-15.00", -15.0f, -15}, {4, "75", 0, "75.00", 75.0f, 180},
      {4, "0", 0, " 1.00", 1.0f, 2},        {4, "400", 1, "360.00", 360.0f, 360}, {4, "0", 1, " 0.00", 0.0f, 0},
      {5, "abc", 0, " 0.00", 0.0f, 100},    {5, "-3", 0, "-1.00", -1.0f, 0},      {5, "0.5", 1, " 0.50", 0.5f, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.k << " '" << c.typed << "' plane " << c.plane);
    const CommittedChartValue v = CommitChartText(c.k, c.typed, c.plane);
    EXPECT_EQ(v.text, c.text);
    EXPECT_FLOAT_EQ(v.value, c.value);
    EXPECT_EQ(v.position, c.position);
  }
}

TEST(ChartControls, BarPositionsGiveValuesByPlaneAndStayInTheirRange) {
  EXPECT_FLOAT_EQ(ChartValueAt(kParamSection, 180, 0), 75.0f);
  EXPECT_FLOAT_EQ(ChartValueAt(kParamSection, 180, 1), 180.0f);  // the same bar, now a hue angle
  EXPECT_FLOAT_EQ(ChartValueAt(kParamSection, 364, 1), 360.0f);
  EXPECT_FLOAT_EQ(ChartValueAt(kParamFlop, 0, 0), -0.99f);  // the flop bar reads from 1
  EXPECT_FLOAT_EQ(ChartValueAt(kParamFlop, 100, 0), 0.0f);
  EXPECT_FLOAT_EQ(ChartValueAt(0, 0, 0), 0.1f);
  EXPECT_FLOAT_EQ(ChartValueAt(kParamGamma, 115, 0), 110.0f);

  // The page step is 5 for gamma (45 to 50) and 2 for the section (120 to 118). A push against the
  // end still counts as a move: line up at 1 returns true and gives 1 again.
  struct Case {
    int k, code, thumb, current;
    bool moves;
    int position;
  } cases[] = {{kParamGamma, ui::SB_BOTTOM, 0, 45, true, 110},
               {kParamGamma, ui::SB_TOP, 0, 45, true, -15},
               {kParamGamma, ui::SB_PAGEDOWN, 0, 45, true, 50},
               {0, ui::SB_LINEUP, 0, 1, true, 1},
               {0, ui::SB_PAGEDOWN, 0, 99, true, 100},
               {kParamFlop, ui::SB_THUMBTRACK, 0, 100, true, 1},
               {kParamSection, ui::SB_PAGEUP, 0, 120, true, 118},
               {0, ui::SB_ENDSCROLL, 0, 10, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.k << " code " << c.code);
    // No case expects -999, so a call that reports a move without writing the position fails.
    int position = -999;
    EXPECT_EQ(ScrolledChartPosition(c.k, c.code, c.thumb, c.current, &position), c.moves);
    if (c.moves) {
      EXPECT_EQ(position, c.position);
    }
  }
}

TEST(ChartControls, ButtonBStepsTheJudgeModeOnlyWhenItsChartIsShownOnTheOptionPage) {
  core::ToleranceChartPage = 4;
  core::ToleranceOptionChart = 0;
  core::ToleranceOptionJudgeMode = 3;
  // The first press shows chart B and puts the mode back from 3 to 0; the next five step it up to
  // 4 and round to 0.
  int modes[6];
  for (int& m : modes) {
    SelectOptionChartState(1);
    m = core::ToleranceOptionJudgeMode;
  }
  EXPECT_EQ(core::ToleranceOptionChart, 1);
  EXPECT_EQ(std::vector<int>(modes, modes + 6), (std::vector<int>{0, 1, 2, 3, 4, 0}));

  // Another page: B is chosen but its judge mode is left alone.
  core::ToleranceChartPage = 1;
  // Chart 3 is chosen in between so that B is newly chosen again. A reset would turn mode 2 into 0
  // and a step would turn it into 3, so either would be noticed.
  core::ToleranceOptionJudgeMode = 2;
  SelectOptionChartState(3);
  SelectOptionChartState(1);
  EXPECT_EQ(core::ToleranceOptionChart, 1);
  EXPECT_EQ(core::ToleranceOptionJudgeMode, 2);
  core::ToleranceChartPage = 0;
  core::ToleranceOptionChart = core::ToleranceOptionJudgeMode = 0;
}

}  // namespace
}  // namespace gui::tolerance
