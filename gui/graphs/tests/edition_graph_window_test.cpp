// The edition's information window: its status line, scale, texts and plot-mode switch.

#include "gui/graphs/edition_graph_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/colour/delta_e.h"
#include "core/data/state/result_graph_state.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::graphs {
namespace {

namespace gfx = platform::gfx;

// The state tables are global and shared by all tests, so SetUp resets each record it uses before
// filling it. The starting case is a non-solid work with a candidate, no history step and plot
// mode 0.
class EditionGraphTest : public testing::FiveAngleTest {
 protected:
  void SetUp() override {
    FiveAngleTest::SetUp();
    core::CurrentWork = 7;
    core::WorkTable[7] = core::WorkRecord{};
    core::WorkTable[7].TargetSpectra = BlueMetallic();
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 4;
    core::OutputTable[4] = core::OutputRecord{};
    core::OutputTable[4].PredictedSpectra = BlueMetallic(1.05);
    core::HistoryTable[0] = core::HistoryRecord{};
    core::HistoryTable[0].StepValue = 4;
    core::DifferencePlotMode = 0;
    core::CurrentInstrumentModel = 20;
  }
  // Each call records on a new canvas, so the list holds the calls of this paint only.
  std::vector<std::string> Paint() {
    auto canvas = gfx::Canvas::Recording({1043, 764});
    PaintEditionGraphs(*canvas, {1043, 764});
    return canvas->Calls();
  }
  // Searches for part of a call. Expected texts that include their quotation marks must match the
  // whole drawn text, not just a piece of it.
  static bool Has(const std::vector<std::string>& calls, const std::string& text) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(text) != std::string::npos; });
  }
};

TEST_F(EditionGraphTest, ScaleIsTwoStepsAboveTheLargestDifference) {
  struct Case {
    double m;
    int mode;
    bool solid;
    double full;
  };
  // The same difference of 0.8 gives a full scale of 3, but 2 for a solid work. A difference of 0
  // selects 50, as 26 and 40 do, and plot mode 1 raises 0.5 to 8.
  for (const Case& c : {Case{0.8, 0, false, 3}, Case{0.8, 0, true, 2}, Case{40, 0, false, 50}, Case{0, 0, false, 50},
                        Case{0.5, 0, true, 2}, Case{4.5, 0, false, 8}, Case{26, 0, false, 50}, Case{35, 1, false, 50},
                        Case{0.5, 1, false, 8}}) {
    EXPECT_EQ(kDifferenceScaleSteps[EditionScaleIndex(c.m, c.mode, c.solid)], c.full) << c.m << " mode " << c.mode;
  }
}

TEST_F(EditionGraphTest, StatusLineFollowsTheShownSample) {
  auto calls = Paint();
  // The candidate number is shown counting from 1, so output 4 appears as 05.
  EXPECT_TRUE(Has(calls, "\"CANDIDATE: 05\""));
  EXPECT_TRUE(Has(calls, "\"HISTORY: --\""));
  // Without a history step the field is overwritten with 18 blanks instead of being left out.
  EXPECT_TRUE(Has(calls, "TextOut(220,1920,\"" + std::string(18, ' ') + "\")"));

  core::CurrentHistoryStep = 0;
  core::HistoryTable[0].TrialKind = 2;
  calls = Paint();
  EXPECT_TRUE(Has(calls, "\"HISTORY: F\""));
  EXPECT_TRUE(Has(calls, "\"CALCULATE: ACTUAL\""));
  // Step 0 is shown as F and later steps as C with their number; the text after CALCULATE follows
  // the TrialKind of the selected record.
  core::CurrentHistoryStep = 3;
  core::HistoryTable[3].TrialKind = 1;
  calls = Paint();
  EXPECT_TRUE(Has(calls, "\"HISTORY: C3\""));
  EXPECT_TRUE(Has(calls, "\"CALCULATE: FINISHED\""));
}

TEST_F(EditionGraphTest, TextsByInstrumentModel) {
  auto calls = Paint();  // model 20: colour texts at the lower places, no texture texts
  EXPECT_TRUE(Has(calls, "TextOut(0,1290,\"Hilight\")"));
  EXPECT_FALSE(Has(calls, "Delta Si"));
  core::CurrentInstrumentModel = 42;
  calls = Paint();
  EXPECT_TRUE(Has(calls, "TextOut(0,1570,\"Face\")"));
  EXPECT_TRUE(Has(calls, "Delta Si"));
  core::CurrentInstrumentModel = 5;
  calls = Paint();
  EXPECT_FALSE(Has(calls, "Hilight"));
  EXPECT_TRUE(Has(calls, "SCALE:")) << "plots and bars are still drawn";
}

TEST_F(EditionGraphTest, SolidWorkColoursEveryPanelByTheMiddleGeometry) {
  core::DeltaEVariant = 0;  // the colour index is then the plain dE*ab
  // The colour of the text drawn last before `text`.
  auto colour_of = [](const std::vector<std::string>& calls, const std::string& text) {
    std::string colour;
    for (const std::string& c : calls) {
      if (c.rfind("SetTextColor(", 0) == 0) colour = c;
      if (c.find(text) != std::string::npos) return colour;
    }
    return std::string();
  };
  struct Case {
    int coat;
    double lift;
  };
  for (const Case& c : {Case{3, 1.03}, Case{0, 1.06}, Case{3, 1.2}}) {
    core::WorkTable[7].CoatType = c.coat;
    core::OutputTable[4].PredictedSpectra = BlueMetallic(c.lift);
    const auto calls = Paint();
    // The Face panel's dE*ab (the second of the three) decides a solid work's colour.
    std::vector<double> de;
    for (const std::string& call : calls) {
      const auto at = call.find("\"Delta E*:");
      // Skips the ten characters of the searched prefix, its opening quotation mark included; stod
      // then reads the number and stops at the closing mark.
      if (at != std::string::npos) de.push_back(std::stod(call.substr(at + 10)));
    }
    ASSERT_EQ(de.size(), 3u);
    const std::string hilight = colour_of(calls, "\"Hilight\""), face = colour_of(calls, "\"Face\"");
    const std::string shade = colour_of(calls, "\"Shade\"");
    if (c.coat == 3) {
      EXPECT_EQ(hilight, face);
      EXPECT_EQ(shade, face);
      // The limits are exclusive: below 0.5 is green, below 1 yellow, and exactly 1 already red.
      const char* want = de[1] < 0.5 ? "SetTextColor(RGB(90,220,90))"
                         : de[1] < 1 ? "SetTextColor(RGB(220,220,90))"
                                     : "SetTextColor(RGB(220,90,90))";
      EXPECT_EQ(face, want) << de[1];
    } else {
      EXPECT_NE(hilight, shade) << "each panel by its own geometry: " << de[0] << " / " << de[2];
    }
  }
}

TEST_F(EditionGraphTest, ClickSwitchesThePlotOnlyOnTextureInstruments) {
  struct Case {
    int model, coat, mode_after;
  };
  // Only model 42 with coat 0 switches. Model 20 stays at 0, and so does model 41 here because its
  // work has coat 3, the solid one.
  for (const Case& c : {Case{20, 0, 0}, Case{42, 0, 1}, Case{41, 3, 0}}) {
    core::CurrentInstrumentModel = c.model;
    core::WorkTable[7].CoatType = c.coat;
    // Reset for each case, since a click that switched the mode would otherwise carry over into
    // the next one.
    core::DifferencePlotMode = 0;
    CRdmExGraph dlg;
    platform::testkit::RunModal(dlg, [&](platform::testkit::Driver& d) {
      d.LeftClickAt({500, 500});
      // Closes the dialog so that RunModal returns; the mode is checked after that.
      d.Escape();
    });
    EXPECT_EQ(core::DifferencePlotMode, c.mode_after) << "model " << c.model << " coat " << c.coat;
  }
  // In the texture plane the shade panel shows texts only and no flop bar is drawn.
  core::DifferencePlotMode = 1;
  core::CurrentInstrumentModel = 42;
  core::WorkTable[7].CoatType = 0;
  const auto calls = Paint();
  EXPECT_FALSE(Has(calls, "DFI"));
  EXPECT_TRUE(Has(calls, "\"DSa\""));
  EXPECT_TRUE(Has(calls, "Shade"));
}

}  // namespace
}  // namespace gui::graphs
