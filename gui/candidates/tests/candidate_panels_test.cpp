/*
 * Checks what the candidate panels show: ratings and bar colours, formula lines, texture and
 * colour difference drawings, value lists and the reflectance view. Most tests fill the global
 * tables in core, such as OutputTable, WorkTable and HistoryTable, then call a function that
 * returns text lines, or paint on a recording canvas and compare the logged calls. The expected
 * strings hold their exact padding, so a changed column width fails here. Those tables outlive a
 * test: the CandidateTest fixture resets part of them in SetUp, and some tests put back by hand
 * what they changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/colour/colour_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/texture_values.h"
#include "gui/candidates/difference_views.h"
#include "gui/candidates/formula_panels.h"
#include "gui/candidates/list_panels.h"
#include "gui/candidates/match_indicators.h"
#include "gui/candidates/tests/candidate_test_support.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::candidates {
namespace {

namespace gfx = platform::gfx;
using testing::CandidateTest;

TEST(MatchIndicators, BarColourSparkleClassAndTrafficLight) {
  // Green climbs from 37 to 255 between 60 and 80 percent, so 70 gives (37 + 255) / 2 = 146; from
  // 80 to 100 red falls from 255 to 39. A value under the range, 45, takes the colour of 60.
  EXPECT_EQ(PercentBarColour(45.0), gfx::RGB(255, 37, 40));
  EXPECT_EQ(PercentBarColour(60.0), gfx::RGB(255, 37, 40));
  EXPECT_EQ(PercentBarColour(80.0), gfx::RGB(255, 255, 40));
  EXPECT_EQ(PercentBarColour(100.0), gfx::RGB(39, 255, 40));
  EXPECT_EQ(PercentBarColour(70.0), gfx::RGB(255, 146, 40));

  // A class begins at its lower limit: 1.99 is N but 2.0 is A or F, and 9.49 and 9.5 part A from
  // B. The five-class scale splits the four-class B into M and C, so the letter C stands for 19.5
  // on one scale and for 25.0 on the other.
  const struct {
    double v;
    const char *four, *five;
  } classes[] = {{1.99, "N", "N"}, {2.0, "A", "F"},  {9.49, "A", "F"}, {9.5, "B", "M"},
                 {19.5, "B", "C"}, {24.9, "B", "C"}, {25.0, "C", "X"}};
  for (const auto& c : classes) {
    EXPECT_STREQ(SparkleClass(c.v, SparkleScale::kFour), c.four) << c.v;
    EXPECT_STREQ(SparkleClass(c.v, SparkleScale::kFive), c.five) << c.v;
  }

  // With coat type 0 the three geometries have limits of their own: lowering e4 from 3.0 to 2.9
  // alone moves the picture from W1S to W2S. With coat type 3 equal values change picture at 0.6
  // and at 1.5, both limits belonging to the worse side.
  const struct {
    double e0, e2, e4;
    int coat;
    const char* picture;
  } lights[] = {{1.9, 0.9, 3.0, 0, "W1S.bmp"},    {1.9, 0.9, 2.9, 0, "W2S.bmp"}, {1.0, 0.5, 0.5, 0, "W3S.bmp"},
                {0.59, 0.59, 0.59, 3, "W3S.bmp"}, {0.6, 0.6, 0.6, 3, "W2S.bmp"}, {1.5, 1.5, 1.5, 3, "W1S.bmp"}};
  for (const auto& l : lights) {
    // The rating must read entries 0, 2 and 4. Entries 1 and 3 hold 9, so a rating that took them
    // in would spoil the W3S cases.
    double de[10] = {l.e0, 9, l.e2, 9, l.e4};
    EXPECT_STREQ(TrafficLightPicture(TrafficLightRating(de, l.coat)), l.picture) << l.e0 << " " << l.coat;
  }
}

class FormulaPanelTest : public CandidateTest {
 protected:
  static std::string LineText(const FormulaPanelText& p, int line, int x = 29) {
    for (const PanelLine& l : p.lines)
      if (l.line == line && l.x == x) return l.text;
    return "<none>";
  }
};

TEST_F(FormulaPanelTest, TwoCoatPanelNumbersEachGroupAndTotalsTheFilledSlots) {
  GroupedRow(0, 1);
  core::OutputTable[0].Formula.Ids[6] = 2;  // metallic 1
  core::OutputTable[0].Formula.Amounts[6] = 5.5;
  core::OutputTable[0].Formula.Ids[7] = 250;  // an id outside the tables: an empty line
  core::OutputTable[0].Formula.Amounts[7] = 99.0;
  const FormulaPanelText p = StandardFormulaPanel(0);
  ASSERT_EQ(p.layout, PanelLayout::kTwoCoat);
  EXPECT_EQ(LineText(p, 1, 13), "CANDIDATE NO:01 General");
  EXPECT_EQ(LineText(p, 3), "1C0-1                     10.00%");
  EXPECT_EQ(LineText(p, 7), "5 ----------------------   0.00%");
  EXPECT_EQ(LineText(p, 10), "1C1-2                      5.50%");
  EXPECT_EQ(LineText(p, 11), "2 ----------------------   0.00%");
  for (int line : {14, 15, 16})
    EXPECT_EQ(LineText(p, line), std::to_string(line - 13) + " ----------------------   0.00%");
  // GroupedRow gives 10 + 20 + 30 + 40, and the metallic adds 5.5. The 99.0 of slot 7 stays out of
  // the sum, in step with the 0.00% on its line.
  EXPECT_EQ(LineText(p, 21), "              total 105.50%");
  EXPECT_EQ(LineText(p, 29, 0), "Comment:");
}

TEST_F(FormulaPanelTest, LayeredLayoutsAndTheSlotOrder) {
  // Candy: base absorption 1-4, top absorption 5 and 6 empty, top flop control 3.
  GroupedRow(1, 1, 6);
  // Slot 14 is the third flop control slot. In the candy layout it belongs to the top layer, so
  // its 2.00 goes into the second total and leaves the base at 100.00.
  core::OutputTable[1].Formula.Ids[14] = 3;
  core::OutputTable[1].Formula.Amounts[14] = 2.0;
  const FormulaPanelText candy = StandardFormulaPanel(1);
  ASSERT_EQ(candy.layout, PanelLayout::kCandy);
  EXPECT_EQ(LineText(candy, 17), "1 -----------------   0.00%");
  EXPECT_EQ(LineText(candy, 18), "2 -----------------   0.00%");
  EXPECT_EQ(LineText(candy, 19), "1              C3-3   2.00%");
  EXPECT_EQ(LineText(candy, 15), "              total 100.00%");
  EXPECT_EQ(LineText(candy, 20), "              total   2.00%");

  // Slots: two base slots of class 2 and one of class 0 list the class-0 slot first.
  core::OutputRecord& o = core::OutputTable[2];
  for (int g = 0; g < 10; ++g) o.PredictedSpectra[g].fill(0.3);
  o.OutputMark1 = 108;
  const std::int16_t ids[3] = {9, 4, 12};
  const std::uint8_t classes[3] = {2, 2, 0};
  // Ids, classes and amounts run side by side by slot: C2-9 with 1.0, C2-4 with 2.0 and C0-12 with
  // 3.0, all in layer 0.
  for (int s = 0; s < 3; ++s) o.Slots.Ids[s] = ids[s], o.Slots.Classes[s] = classes[s], o.Slots.Amounts[s] = s + 1.0;
  // The fourth slot goes to layer 1, which starts its own numbering at 1 and its own total of
  // 4.00.
  o.Slots.Ids[3] = 1, o.Slots.Layers[3] = 1, o.Slots.Amounts[3] = 4.0;
  const FormulaPanelText slots = StandardFormulaPanel(2);
  ASSERT_EQ(slots.layout, PanelLayout::kSlots);
  EXPECT_EQ(LineText(slots, 3), "1:C0-12                   3.00%");
  // Inside class 2 the slot order does not hold either: C2-4 from the second slot stands before
  // C2-9 from the first.
  EXPECT_EQ(LineText(slots, 4), "2:C2-4                    2.00%");
  EXPECT_EQ(LineText(slots, 5), "3:C2-9                    1.00%");
  EXPECT_EQ(LineText(slots, 7), "              total   6.00%");
  EXPECT_EQ(LineText(slots, 9), "1:C0-1                    4.00%");
  EXPECT_EQ(LineText(slots, 11), "              total   4.00%");
}

TEST_F(FormulaPanelTest, TitlesBySetAndModeAndUnknownCoatTypesShowOnlyTheTitle) {
  // Coat type 42 has no layout, so the panel keeps its title and drops the formula rows and the
  // total. The title counts from 1: row 3 is shown as 04.
  GroupedRow(3, 1, 42);
  core::OutputTable[3].OutputMark5 = 1;
  core::OutputTable[3].OutputMark4 = 1;
  const FormulaPanelText unknown = StandardFormulaPanel(3);
  EXPECT_EQ(unknown.layout, PanelLayout::kNone);
  ASSERT_EQ(unknown.lines.size(), 1u);
  EXPECT_EQ(unknown.lines[0].text, "CANDIDATE NO:04 Private");

  // In mode 1 the same function titles its panel as history. Step 0 is named F and step 7 is C7,
  // so steps are not shifted by one as candidate rows are.
  core::CandidateDialogMode = 1;
  std::strcpy(core::HistoryTable[0].Comment, "first batch, sprayed twice and dried overnight at 40 degrees");
  const FormulaPanelText first = StandardFormulaPanel(0);
  EXPECT_EQ(LineText(first, 1, 13), "HISTORY NO:F");
  // The comment line is cut after 40 characters, here in the middle of "overnight".
  EXPECT_EQ(LineText(first, 30, 0), "first batch, sprayed twice and dried ove");
  EXPECT_EQ(LineText(StandardFormulaPanel(7), 1, 13), "HISTORY NO:C7");
}

TEST_F(FormulaPanelTest, PaintFramesTheExportSelection) {
  GroupedRow(0, 1);
  auto dc = gfx::Canvas::Recording({247, 400});
  PaintStandardFormulaPanel(*dc, {247, 400}, 0);
  // This is a copy of the log, and the lambda below looks at the variable by reference. Assigning
  // the second log to it is therefore enough for later checks to see the second paint.
  auto calls = dc->Calls();
  const auto has = [&](const std::string& s) {
    for (const auto& c : calls)
      if (c.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_FALSE(has("Polyline"));
  EXPECT_TRUE(has("CANDIDATE NO:01 General"));
  core::CandidateExportSelection[0] = 1;
  // Without clearing, the log would still hold the first paint, and a match could no longer be
  // tied to the second one.
  dc->ClearCalls();
  PaintStandardFormulaPanel(*dc, {247, 400}, 0);
  calls = dc->Calls();
  EXPECT_TRUE(has("Polyline"));
}

}  // namespace
}  // namespace gui::candidates

namespace gui::candidates {
namespace {

// Target Sg 1.0, Sa 2.0, Si 3.0 and a sample 1.0625, 2.25, 2.875 in the 15-degree class,
// the 45-degree class equal: the scale is 0.25, the point stands at (1000, 250) and the
// grade's bar ends at 625.
TEST(DifferenceViews, TextureDeltaScaleAndPositions) {
  // In the texture values' own order: Sg, Si, Sa per class.
  float target[10] = {1.0f, 3.0f, 2.0f, 4, 5, 6, 0, 0, 0, 7};
  // The largest difference in the first class is Sa with 0.25, which becomes the scale. The 9s of
  // the third class count when the last argument is true and give 10.0; the last entry differs by
  // 13 and would not fit that scale, so it is evidently left out.
  float sample[10] = {1.0625f, 2.875f, 2.25f, 4, 5, 6, 9, 9, 9, 20};
  const double s = TextureDeltaScale(target, sample, false);
  EXPECT_DOUBLE_EQ(s, 0.25);
  // A position is 500 + 500 * difference / scale: 0.25 gives 1000, -0.125 gives 250 and 0.0625
  // gives 625.
  EXPECT_EQ(TextureDeltaPosition(0.25, s), 1000);
  EXPECT_EQ(TextureDeltaPosition(-0.125, s), 250);
  EXPECT_EQ(TextureDeltaPosition(0.0625, s), 625);
  // The 75-degree class counts on the BYK mac i only; graininess never sets the scale.
  EXPECT_DOUBLE_EQ(TextureDeltaScale(target, sample, true), 10.0);
  const float none[10] = {};
  EXPECT_DOUBLE_EQ(TextureDeltaScale(none, none, false), 100.0);
}

// A sample standing on the drawn contour, offset by its ΔSa across and ΔSi up, is exactly at the
// tolerance from the target: the formula weighs Sa and Si differently, so a swap misses it.
TEST(DifferenceViews, TextureDeltaContourIsTheToleranceAboutTheTarget) {
  float target[10] = {};
  // The classes lie three entries apart, hence the 3 * c. Class 0 gets Si 4 and Sa 9, class 1 gets
  // Si 12 and Sa 3, so Si and Sa differ strongly in both and cannot be exchanged unnoticed.
  for (int c = 0; c < 2; ++c) {
    target[core::kTextureSg15 + 3 * c] = 1.0f + c;
    target[core::kTextureSi15 + 3 * c] = 4.0f + 8 * c;
    target[core::kTextureSa15 + 3 * c] = 9.0f - 6 * c;
  }
  target[core::kTextureG] = 5.0f;
  for (int c = 0; c < 2; ++c) {
    core::ContourPoint points[180];
    TextureDeltaContour(target, 1.5, c, points);
    // Twelve of the 180 points are tried per class, spread evenly over the array.
    for (int i = 0; i < 180; i += 15) {
      const core::TextureTriple t{target[core::kTextureSi15 + 3 * c], target[core::kTextureSa15 + 3 * c], 0.0};
      const core::TextureTriple s{t.si + points[i].y, t.sa + points[i].x, 0.0};
      EXPECT_NEAR(core::TextureDifference(t, s, c), 1.5, 0.02) << "class " << c << " point " << i;
    }
  }
}

TEST(DifferenceViews, DeltaLabScaleSteps) {
  // The scale is the first step that holds the value, a step holding its own limit: 5 stays at 5
  // and 5.01 goes to 8. The top step 40 also serves larger values such as 41, and 0 gets 40 as
  // well.
  const struct { double m, scale; } cases[] = {{0.8, 1}, {5, 5}, {5.01, 8}, {41, 40}, {0, 40}};
  for (const auto& c : cases) EXPECT_EQ(DeltaLabScale(c.m), c.scale) << c.m;
}

// The a*-b* map behind the Delta L*a*b* points follows the working RGB space it is shown in.
TEST(DifferenceViews, DeltaLabMapFollowsTheWorkingRgbSpace) {
  // This test has no fixture, so the whole settings record is saved here and written back at the
  // end. The checks between are EXPECT, which lets a failed one still reach that last line.
  const core::SettingsRecord saved = core::SettingsBlock;
  core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
  core::SettingsBlock.ObserverSetting = core::kObserver10;
  auto paint = [](std::int16_t space) {
    core::SettingsBlock.RgbWorkingSpaceSetting = space;
    gfx::Image image = gfx::Image::Create(320, 235);
    {
      // The canvas lives in its own block so that it is destroyed before the image it draws on is
      // returned.
      gfx::Canvas dc(image);
      PaintDeltaLabView(dc, {320, 235}, 0);
    }
    return image;
  };
  // The three paints run from left to right. Returning to space 0 after 14 shows that the map
  // follows a change in both directions and keeps nothing of the space before.
  const gfx::Image adobe = paint(0), srgb = paint(14), again = paint(0);
  int differing = 0;
  for (int x = 20; x < 200; x += 17)
    for (int y = 20; y < 210; y += 19) {
      differing += adobe.GetPixel(x, y) != srgb.GetPixel(x, y) ? 1 : 0;
      EXPECT_EQ(again.GetPixel(x, y), adobe.GetPixel(x, y)) << x << "," << y;
    }
  // The grid has 11 columns and 10 rows, 110 points. More than 20 must differ, so a few odd pixels
  // are not enough to pass.
  EXPECT_GT(differing, 20);
  core::SettingsBlock = saved;
}

class ValueViewTest : public testing::CandidateTest {};

// The lists label each geometry by minus its illumination elevation minus its detection
// elevation in whole degrees, as typed into the instrument's geometry, not by a rounded arc cosine.
TEST_F(ValueViewTest, GeometriesAreLabelledByTheirWholeElevationDifference) {
  GroupedRow(0, 1);
  FillTarget();
  const float illumination[6] = {-45, -45, -45, -45, -45, -45}, detection[6] = {60, 30, 20, 0, -30, -65};
  auto& geometry = core::SettingsBlock.WorkingGeometry;
  for (int g = 0; g < 6; ++g) {
    geometry.IncidenceTheta[g] = illumination[g], geometry.DetectionTheta[g] = detection[g];
    geometry.IncidencePhi[g] = geometry.DetectionPhi[g] = 0;
  }
  core::MeasureConditions.GeometryCount = 6;
  // Each label is -illumination - detection: 45 - 60 = -15, 45 - 30 = 15, and on to 45 + 65 = 110.
  // The sign matters, as -15 and 15 are different geometries.
  const int angles[6] = {-15, 15, 25, 45, 75, 110};
  const std::vector<std::string> value = ValueViewLines(0);
  MetamerismPage page;
  const std::vector<std::string> list = ListPanelLines(0, 0, 0, page);
  ASSERT_EQ(value.size(), 11u);
  ASSERT_EQ(list.size(), 15u);
  for (int g = 0; g < 6; ++g) {
    const std::string label = platform::text::Format("%3d:", angles[g]);
    EXPECT_EQ(value[1 + g].substr(0, 4), label) << g;
    EXPECT_EQ(list[2 + g].substr(0, 4), label) << g;
    EXPECT_EQ(list[9 + g].substr(0, 4), label) << g;
  }
}

TEST_F(ValueViewTest, ASampleLikeItsTargetShowsZerosAndNoSpectrumShowsNothing) {
  GroupedRow(0, 1);
  // Equal spectra on both sides make the differences exactly zero, so the rows can be compared as
  // text.
  core::WorkTable[0].TargetSpectra = core::OutputTable[0].PredictedSpectra;
  const std::vector<std::string> lines = ValueViewLines(0);
  ASSERT_EQ(lines.size(), 11u);
  // The first four characters are the angle label, which depends on the geometry in force and is
  // skipped.
  EXPECT_EQ(lines[1].substr(4), "  0.00    0.00    0.00    0.00");
  EXPECT_EQ(lines[7], " DF:  0.00");
  EXPECT_EQ(lines[9], "15:  0.00    0.00    0.00       ");
  EXPECT_TRUE(ValueViewLines(5).empty());  // a row no run filled
  // The texture-difference line only for the custom colour-difference variant.
  const int variant = core::DeltaEVariant;
  // The variant is global and is put back at the end. Even with variant 3, row 5 gives an empty
  // line because it holds no prediction.
  core::DeltaEVariant = 0;
  EXPECT_EQ(ValueViewTextureLine(0), "");
  core::DeltaEVariant = 3;
  EXPECT_EQ(ValueViewTextureLine(0), "DTrdm 15:0.00 45:0.00");
  EXPECT_EQ(ValueViewTextureLine(5), "");
  core::DeltaEVariant = variant;
}

class ReflectanceViewTest : public CandidateTest {};

// Below the curves: the image profiles and the seven image bands of the chosen image, the
// difference drawn only where the shown formula holds the band.
TEST_F(ReflectanceViewTest, ImageBandBarsOfTheChosenImage) {
  GroupedRow(0, 1);
  core::CandidateImageIndex = 1;
  // The first index is the chosen image, the last one the band. Band 0 compares 20 with 22, band 1
  // compares 10 with -4, and band 2 has a target of 5 and no output value.
  core::WorkTable[0].ImageStats.Rows[1][3][0] = 20.0f;
  core::OutputTable[0].ImageStats.Rows[1][3][0] = 22.0f;
  core::WorkTable[0].ImageStats.Rows[1][3][1] = 10.0f;
  core::OutputTable[0].ImageStats.Rows[1][3][1] = -4.0f;  // a negative value counts as 0
  core::WorkTable[0].ImageStats.Rows[1][3][2] = 5.0f;
  auto dc = gfx::Canvas::Recording({200, 300});
  PaintReflectanceView(*dc, {200, 300}, 0);
  const auto calls = dc->Calls();
  auto has = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); };
  EXPECT_TRUE(has("FillSolidRect(5,0,11,150,RGB(50,150,50))"));
  // The target's 20 reaches 150 and the sample's 22 reaches 150 * 22 / 20 = 165. The difference
  // bar starts from 150 and rises 60 for this surplus of 2. The next band's bars stand 30 further
  // right.
  EXPECT_TRUE(has("FillSolidRect(15,0,21,165,RGB(150,50,50))"));
  EXPECT_TRUE(has("FillSolidRect(10,150,20,210,RGB(220,220,100))"));
  EXPECT_TRUE(has("FillSolidRect(45,0,51,0,RGB(150,50,50))"));
  EXPECT_TRUE(has("FillSolidRect(40,150,50,0,RGB(220,220,100))")) << "held at -150";
  EXPECT_TRUE(has("FillSolidRect(70,150,80,150,RGB(220,220,100))")) << "the shown output holds band 2 at 0";
  core::CandidateImageIndex = 0;
}

TEST_F(ReflectanceViewTest, ImageProfilesCompareTheTargetWithTheCurrentSampleInEveryColumn) {
  // Two candidates alike but for their histograms; output 1 is the current one.
  GroupedRow(0, 1);
  GroupedRow(1, 1);
  // GroupedRow gives row 1 slightly higher spectra than row 0. Copying them leaves the histograms
  // as the one difference, so unequal logs could come from nothing else.
  core::OutputTable[1].PredictedSpectra = core::OutputTable[0].PredictedSpectra;
  for (int r = 0; r < 2; ++r) {
    auto& stats = core::OutputTable[r].ImageStats;
    stats.HistogramRanges[0][0][1] = 100.0f;
    stats.HistogramRanges[0][1][0] = stats.HistogramRanges[0][2][0] = -50.0f;
    stats.HistogramRanges[0][1][1] = stats.HistogramRanges[0][2][1] = 50.0f;
    // Row 0 has its count in bin 4 and row 1 in bin 12, which makes the two profiles
    // distinguishable.
    stats.Histogram[0][4 + 8 * r][10][10] = 400;
  }
  core::CurrentOutput = 1;
  auto calls_of = [](int e) {
    auto dc = gfx::Canvas::Recording({200, 300});
    PaintReflectanceView(*dc, {200, 300}, e);
    return dc->Calls();
  };
  const std::vector<std::string> first = calls_of(0), second = calls_of(1);
  EXPECT_EQ(first, second);
  // With the trial current, its histogram replaces the output's.
  core::CurrentHistoryStep = 0;
  // The trial takes the histogram of output 0, bin 4, while output 1 with bin 12 was drawn before.
  // Copying output 1 instead would leave the drawing unchanged and the check would fail.
  core::HistoryTable[0].ImageStats = core::OutputTable[0].ImageStats;
  EXPECT_NE(calls_of(0), first);
  core::HistoryTable[0].ImageStats = core::ImageStatFields{};
}

}  // namespace
}  // namespace gui::candidates
