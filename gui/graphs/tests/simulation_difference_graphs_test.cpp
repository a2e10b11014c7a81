/*
 * Checks the colour and texture difference graphs by painting them on a recording canvas and
 * reading back the calls. The tests get their numbers from CompareSimulation or
 * TextureDifferences, work out the expected scale and positions from them, and compare these with
 * what the painter returns and draws. SimulationDifferenceScale links the two sides, because both
 * painters return the scale they used. Spectra and settings come from the five-angle fixture,
 * which resets the global settings before each test.
 */
#include "gui/graphs/simulation_difference_graphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/data/settings_block.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/tests/graph_test_support.h"

namespace gui::graphs {
namespace {
namespace gfx = platform::gfx;

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}
// Looks for the text at any position, but the quotes on both sides make it match the whole string,
// so "No.01" is not found inside a longer label.
bool HasText(const std::vector<std::string>& calls, const std::string& text) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
    return c.rfind("TextOut(", 0) == 0 && c.find("\"" + text + "\"") != std::string::npos;
  });
}

TEST(SimulationDifferenceScale, TheStepAboveTheLargestDifference) {
  // Upper bounds are inclusive: 5.0 stays at 5 while 5.01 moves up to 8. Zero, NaN and values
  // above 100 give 100.
  const double cases[][2] = {{0.0, 100.0}, {0.4, 1.0},     {5.0, 5.0},     {5.01, 8.0},
                             {80.0, 80.0}, {100.0, 100.0}, {100.5, 100.0}, {NAN, 100.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(SimulationDifferenceScale(c[0]), c[1]) << c[0];
}

// Adds nothing to the base; it gives these tests a suite name of their own while keeping its SetUp
// and spectra.
class SimulationDifferenceTest : public testing::FiveAngleTest {};

TEST_F(SimulationDifferenceTest, EqualSamplesShowNoDifferenceAndAnUnmeasuredTargetPlotsAtTheCentre) {
  const core::AngleSpectra blue = BlueMetallic();
  const SimulationComparison same = CompareSimulation({&blue, &blue, 5, 0, 99, 99, 0});
  ASSERT_EQ(same.count, 5);
  EXPECT_TRUE(same.has_data);
  for (int g = 0; g < 5; ++g) {
    EXPECT_DOUBLE_EQ(same.rows[g].de, 0.0);
    EXPECT_DOUBLE_EQ(same.rows[g].de_ab, 0.0);
  }
  EXPECT_DOUBLE_EQ(same.flop_sample, same.flop_standard);

  // No target: every point at the centre, the component lines still the raw differences.
  const core::AngleSpectra none{};
  const core::AngleSpectra lighter = BlueMetallic(1.2);
  ColourDifferenceGraphInput in;
  in.compare = {&none, &lighter, 5, 0, 99, 99, 0};
  const SimulationComparison c = CompareSimulation(in.compare);
  EXPECT_FALSE(c.has_data);
  auto dc = gfx::Canvas::Recording({400, 1000});
  // Only the flop difference is left to scale by.
  EXPECT_DOUBLE_EQ(PaintColourDifferenceGraph(*dc, {400, 1000}, in),
                   SimulationDifferenceScale(std::fabs(c.flop_sample - c.flop_standard)));
  const auto calls = dc->Calls();
  // The field's centre is (200, 200) on a canvas 400 wide, and a point is a circle of radius 5,
  // hence 195 to 205.
  EXPECT_TRUE(Has(calls, "Ellipse(195,195,205,205)"));
  char line[32];
  // The expected value is the sample's first component alone, with nothing subtracted for the
  // missing target. The width and decimals must match the painter's text exactly.
  std::snprintf(line, sizeof line, "DL=%6.2f", c.rows[0].sample[0]);
  EXPECT_TRUE(HasText(calls, line)) << line;
}

TEST_F(SimulationDifferenceTest, ColourGraphPlotsOnTheCommonScaleAndHidesUnshownGeometries) {
  const core::AngleSpectra target = BlueMetallic(), sample = BlueMetallic(1.05);
  ColourDifferenceGraphInput in;
  in.compare = {&target, &sample, 5, 0, 99, 99, 0};
  // Only the third geometry is hidden among the five compared; the five entries not listed are
  // zero as well.
  const std::int32_t shown[10] = {1, 1, 0, 1, 1};
  in.shown = shown;
  const SimulationComparison c = CompareSimulation(in.compare);
  // The loop takes in the hidden third geometry too, so hiding a geometry must not change the
  // common scale.
  double m = std::fabs(c.flop_sample - c.flop_standard);
  for (int g = 0; g < 5; ++g)
    for (int i = 0; i < 3; ++i) m = std::max(m, std::fabs(c.rows[g].sample[i] - c.rows[g].standard[i]));
  auto dc = gfx::Canvas::Recording({400, 1000});
  const double s = PaintColourDifferenceGraph(*dc, {400, 1000}, in);
  EXPECT_DOUBLE_EQ(s, SimulationDifferenceScale(m));
  const auto calls = dc->Calls();
  // A difference equal to the scale lies 200 pixels from the centre: 1.5 at scale 5 gives 1.5 x
  // 200 / 5 = 60, so x = 260. The cast truncates the offset before 200 is added, which rounds
  // toward the centre on both sides. y is not flipped, so positive values go down.
  const int x = 200 + static_cast<int>((c.rows[0].sample[1] - c.rows[0].standard[1]) * 200 / s);
  const int y = 200 + static_cast<int>((c.rows[0].sample[2] - c.rows[0].standard[2]) * 200 / s);
  EXPECT_TRUE(Has(calls, "Ellipse(" + std::to_string(x - 5) + "," + std::to_string(y - 5) + "," +
                             std::to_string(x + 5) + "," + std::to_string(y + 5) + ")"));
  EXPECT_TRUE(HasText(calls, "No.01"));
  EXPECT_FALSE(HasText(calls, "No.03")) << "an unshown geometry keeps only its field and grid";
  EXPECT_TRUE(HasText(calls, "No.05"));
  EXPECT_FALSE(HasText(calls, "DE=  0.00(DE_Rdm)"));
}

TEST_F(SimulationDifferenceTest, ColourFieldFollowsTheObserverChosenSinceTheLastPaint) {
  // Cell (0, 0) is a* = b* = -40 at L* 50; the 10-degree white point has less blue in it.
  const auto cell = [] {
    // The colour is worked out under the observer set at the moment of the call, so the setting
    // must be changed before cell() is called.
    const gfx::Color c = graph_paint::LabDisplayColour({50.0, -40.0, -40.0});
    return "FillSolidRect(0,0,4,4,RGB(" + std::to_string(gfx::GetRValue(c)) + "," + std::to_string(gfx::GetGValue(c)) +
           "," + std::to_string(gfx::GetBValue(c)) + "))";
  };
  const core::AngleSpectra target = BlueMetallic(), sample = BlueMetallic(1.05);
  ColourDifferenceGraphInput in;
  in.compare = {&target, &sample, 5, 0, 99, 99, 0};
  // Both paints run in one process, so a field kept from the first observer would fail on the
  // second pass.
  for (const int observer : {core::kObserver2, core::kObserver10}) {
    core::SettingsBlock.ObserverSetting = observer;
    auto dc = gfx::Canvas::Recording({400, 1000});
    PaintColourDifferenceGraph(*dc, {400, 1000}, in);
    EXPECT_TRUE(Has(dc->Calls(), cell())) << "observer " << observer << ": " << cell();
  }
  core::SettingsBlock.ObserverSetting = core::kObserver2;
  // Kept as a string before the setting changes, since a later call would give the other
  // observer's colour.
  const std::string two = cell();
  core::SettingsBlock.ObserverSetting = core::kObserver10;
  ASSERT_NE(two, cell()) << "the cell must tell the two observers apart";
}

TEST_F(SimulationDifferenceTest, TextureGraphOnInstrumentsWithoutTheFarAngle) {
  TextureDifferenceGraphInput in;
  // Entry i differs by exactly i, so each result shows which entry it came from.
  for (int i = 0; i < 10; ++i) in.standard[i] = 10.0f, in.sample[i] = 10.0f + i;
  in.instrument_model = 41;
  const auto d = TextureDifferences(in);
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(d[i], i < 6 ? i : 0.0) << i;
  auto dc = gfx::Canvas::Recording({400, 1000});
  // Entries 6 to 9 count as zero for this instrument, leaving 5 as the largest difference, which
  // is a step of the scale itself.
  EXPECT_DOUBLE_EQ(PaintTextureDifferenceGraph(*dc, {400, 1000}, in), 5.0);
  const auto calls = dc->Calls();
  EXPECT_TRUE(HasText(calls, "DG:  0.0"));
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.find("DT_15 = ") != std::string::npos; }));
  EXPECT_FALSE(HasText(calls, "DGloss =    0.0")) << "no target gloss";
  in.instrument_model = 0;
  in.delta_e_variant = 3;
  in.target_gloss = 80.0;
  in.predicted_gloss = 82.5;
  auto all = gfx::Canvas::Recording({400, 1000});
  // With model 0 all ten entries count; the largest is 9, and the next step is 10.
  EXPECT_DOUBLE_EQ(PaintTextureDifferenceGraph(*all, {400, 1000}, in), 10.0);
  const auto more = all->Calls();
  EXPECT_TRUE(HasText(more, "DG:  9.0"));
  // 82.5 - 80.0 = 2.5; the gloss line appears now that a target gloss is set.
  EXPECT_TRUE(HasText(more, "DGloss =    2.5"));
  EXPECT_TRUE(std::any_of(more.begin(), more.end(),
                          [](const std::string& c) { return c.find("DT_rdm 45=") != std::string::npos; }));
}

}  // namespace
}  // namespace gui::graphs
