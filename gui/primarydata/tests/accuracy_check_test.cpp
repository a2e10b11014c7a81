// The accuracy check window: the working formula the sliders move (grouped and regrouped
// slots), Reset, the full-scale steps with and without Scale Fix, the bars' scroll rules,
// the openers' structure codes, and the window on the synthetic colorant set.

#include "gui/primarydata/accuracy_check.h"

#include <gtest/gtest.h>

#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "gui/primarydata/accuracy_data.h"
#include "gui/primarydata/accuracy_dialog.h"
#include "gui/primarydata/accuracy_painters.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/ui/styles.h"

namespace gui::primarydata {
namespace {

namespace synthetic = engine::testing;
namespace testkit = platform::testkit;
namespace ui = platform::ui;

// The accuracy check keeps its state in globals, the view in Accuracy() and the opener's data in
// core::AccuracyInput, so each test has to start from a known setting of both.
class AccuracyCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    synthetic::BuildKnownState();
    core::SettingsBlock.IlluminantIndexSetting = -1;
    Accuracy() = AccuracyView{};
    core::AccuracyInput = core::AccuracyInputRecord{};
    // -1 marks an empty slot. It is filled in explicitly so that a test names only the slots it
    // uses.
    std::fill(std::begin(core::AccuracyInput.GroupedIds), std::end(core::AccuracyInput.GroupedIds), -1);
    std::fill(std::begin(core::AccuracyInput.SlotIds), std::end(core::AccuracyInput.SlotIds), std::int16_t{-1});
    core::AccuracyInput.Texts[2] = "ID-7";
  }
  // The view is not reset here but in SetUp; a test outside this fixture has to clear Accuracy()
  // itself.
  void TearDown() override {
    synthetic::ResetAll();
    core::SettingsBlock = core::SettingsRecord{};
    core::AccuracyInput = core::AccuracyInputRecord{};
  }
  // A three-colorant formula whose amounts add up to 100, so an amount is also its percentage and
  // a slider position is a hundred times the amount. Call it before the check is opened, which
  // takes the formula over.
  static void Grouped() {
    core::AccuracyInput.StructureCode = 0;
    core::AccuracyInput.GroupedIds[0] = synthetic::kBlue, core::AccuracyInput.GroupedAmounts[0] = 30;
    core::AccuracyInput.GroupedIds[1] = synthetic::kYellow, core::AccuracyInput.GroupedAmounts[1] = 10;
    core::AccuracyInput.GroupedIds[core::kMetallicSlot0] = synthetic::kAluminium;
    core::AccuracyInput.GroupedAmounts[core::kMetallicSlot0] = 60;
  }
};

// The hand-over copies the measured geometries and bands only; the rest stay cleared.
TEST_F(AccuracyCheckTest, TheHandOverCopiesTheMeasuredGeometriesAndBands) {
  // The test changes global conditions and work 0, so they are copied here and put back at the
  // end. The checks are EXPECT and not ASSERT, so a failing one still reaches the restoring lines.
  const auto conditions = core::MeasureConditions;
  const int work = core::CurrentWork, step = core::CurrentHistoryStep;
  core::CurrentWork = 0, core::CurrentHistoryStep = 0;
  const core::WorkRecord saved = core::WorkTable[0];
  // Three geometries and 16 bands make [2][15] the last element to be copied; the checks look at
  // it and at the next one in each direction.
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 16;
  // Every source element is filled, so a zero in the copy can only mean that copying stopped at
  // the counts.
  for (auto& row : core::WorkTable[0].TargetSpectra) row.fill(0.5);
  FillAccuracyFromWork();
  const core::AngleSpectra& s = core::AccuracyInput.StandardSpectra;
  EXPECT_EQ(s[2][15], 0.5);
  EXPECT_EQ(s[2][16], 0.0) << "a band past the count";
  EXPECT_EQ(s[3][0], 0.0) << "a geometry past the count";
  core::WorkTable[0] = saved;
  core::MeasureConditions = conditions;
  core::CurrentWork = work, core::CurrentHistoryStep = step;
}

// Positions are in ten-thousandths of the opening total: 30 of 100 stands at 3000. The test moves
// a used slot and an empty one, then expects Reset to undo both.
TEST_F(AccuracyCheckTest, SlidersMoveTheGroupedAmountsAndResetRestoresThem) {
  Grouped();
  OpenAccuracy();
  AccuracyView& v = Accuracy();
  EXPECT_EQ(v.shown[0], 1);
  EXPECT_EQ(v.shown[1], 1);
  EXPECT_EQ(v.shown[2], 0);
  EXPECT_DOUBLE_EQ(v.total, 100);
  EXPECT_EQ(AccuracySliderPosition(0), 3000);
  EXPECT_EQ(AccuracySliderPosition(core::kMetallicSlot0), 6000);
  EXPECT_TRUE(v.results.simulated);
  // A copy, because the next slider move replaces the curves in the view.
  const core::AngleSpectra opened = v.results.Simulated;

  MoveAccuracySlider(0, kAccuracySliderRange);
  EXPECT_DOUBLE_EQ(v.formula.Amounts[0], 150) << "15000 is one and a half times the total";
  EXPECT_DOUBLE_EQ(v.formula.Amounts[1], 10) << "the others stay";
  EXPECT_NE(v.results.Simulated[2][10], opened[2][10]);
  // The scale is still the opening total of 100, giving 5000 / 10000 * 100 = 50. The amounts now
  // add up to 220, which would have given 110.
  MoveAccuracySlider(3, 5000);
  EXPECT_DOUBLE_EQ(v.formula.Amounts[3], 50) << "an empty position takes an amount";

  ResetAccuracy();
  EXPECT_DOUBLE_EQ(v.formula.Amounts[0], 30);
  EXPECT_DOUBLE_EQ(v.formula.Amounts[3], 0);
  EXPECT_EQ(v.results.Simulated, opened) << "exactly the opening's curves";
}

// Covers two edge cases of the totals: a formula that has a colorant but no amount, and a slot
// list that must be sorted by layer and class before the sliders can use it.
TEST_F(AccuracyCheckTest, ZeroTotalAndTheRegroupedSlotList) {
  core::AccuracyInput.StructureCode = 0;
  core::AccuracyInput.GroupedIds[0] = synthetic::kBlue;
  OpenAccuracy();
  // With a total of 0 the position is 0 and not the result of a division by zero.
  EXPECT_EQ(AccuracySliderPosition(0), 0);
  MoveAccuracySlider(0, 9000);
  EXPECT_DOUBLE_EQ(Accuracy().formula.Amounts[0], 0) << "nothing to scale by";

  // Slots in mixed order: top metallic, base absorption, layer 2, base class 4, top absorption.
  core::AccuracyInput = core::AccuracyInputRecord{};
  // The fresh record has lost the marks made in SetUp, so the slot ids are set to empty again
  // before five of them are filled.
  std::fill(std::begin(core::AccuracyInput.SlotIds), std::end(core::AccuracyInput.SlotIds), std::int16_t{-1});
  core::AccuracyInput.StructureCode = 104;
  // Layer 0 is the base and layer 1 the top. The amounts make each total tell which slots were
  // counted.
  const struct {
    std::int16_t id;
    std::uint8_t layer, cls;
    double amount;
  } slots[] = {{synthetic::kAluminium, 1, 1, 20},
               {synthetic::kBlue, 0, 0, 40},
               {synthetic::kYellow, 2, 0, 7},
               {synthetic::kYellow, 0, 4, 10},
               {synthetic::kYellow, 1, 0, 30}};
  for (int k = 0; k < 5; ++k) {
    core::AccuracyInput.SlotIds[k] = slots[k].id;
    core::AccuracyInput.SlotLayers[k] = slots[k].layer;
    core::AccuracyInput.SlotClasses[k] = slots[k].cls;
    core::AccuracyInput.SlotAmounts[k] = slots[k].amount;
  }
  OpenAccuracy();
  const AccuracyView& v = Accuracy();
  // 40 + 10 for the base, although the slot of 10 does not appear in the working formula below.
  // The top has 20 + 30, and the 7 of layer 2 enters neither total.
  EXPECT_DOUBLE_EQ(v.base_total, 50) << "the class-4 slot counts to its layer";
  EXPECT_DOUBLE_EQ(v.top_total, 50);
  EXPECT_EQ(v.formula.SlotIds[0], synthetic::kBlue) << "base absorption first";
  EXPECT_EQ(v.formula.SlotIds[1], synthetic::kYellow) << "then top absorption";
  EXPECT_EQ(v.formula.SlotIds[2], synthetic::kAluminium) << "then top metallic";
  EXPECT_EQ(v.formula.SlotIds[3], -1) << "layer 2 and class 4 are left out";
  // Blue holds 40 of the base layer's 50, so it stands at 8000; measured against both layers
  // together it would stand at 4000.
  EXPECT_EQ(AccuracySliderPosition(0), 8000);
  // Position 15000 is 1.5 times the top layer's 50, hence 75.
  MoveAccuracySlider(2, 15000);
  EXPECT_DOUBLE_EQ(v.formula.SlotAmounts[2], 75) << "by the top layer's total";
}

TEST(AccuracyCheckRules, ScalesBarsAndStructureCodes) {
  // A maximum of 0 has no step (-1), and 1e9 still gets one, 26. The pair 95 and 100 lies on
  // either side of a change of step.
  const std::pair<double, int> steps[] = {{0, -1},  {0.1, 0},  {0.2, 0},  {0.5, 2}, {63, 10},
                                          {95, 11}, {100, 12}, {150, 14}, {1e9, 26}};
  for (const auto& [m, step] : steps) EXPECT_EQ(AccuracyScaleStep(m), step) << m;

  // There is no fixture here, so steps left by an earlier test have to be cleared first.
  Accuracy() = AccuracyView{};
  std::array<double, graphs::kQuantityKinds> maxima{};
  maxima[0] = 63;
  UpdateAccuracyScales(maxima);
  EXPECT_EQ(Accuracy().scale_steps[0], 10);
  EXPECT_EQ(Accuracy().scale_steps[1], -1);
  // Fixing holds the steps already chosen, but a kind still at -1 takes one from its maximum.
  Accuracy().scale_fixed = 1;
  maxima[0] = 500, maxima[1] = 2;
  UpdateAccuracyScales(maxima);
  EXPECT_EQ(Accuracy().scale_steps[0], 10) << "a fixed scale stays";
  EXPECT_EQ(Accuracy().scale_steps[1], 4) << "a kind without one gets one";

  // A page is ten positions, so 14995 would go to 15005 and is held at the range's end.
  EXPECT_EQ(AccuracySliderTarget(ui::SB_PAGERIGHT, 0, 14995), kAccuracySliderRange);
  EXPECT_EQ(AccuracySliderTarget(ui::SB_LINELEFT, 0, 0), 0);
  EXPECT_EQ(AccuracySliderTarget(ui::SB_RIGHT, 0, 7), kAccuracySliderRange);
  // The end of a scroll gives no target at all, so the slider is not moved.
  EXPECT_FALSE(AccuracySliderTarget(ui::SB_ENDSCROLL, 0, 7));
  EXPECT_EQ(AccuracyPageTarget(ui::SB_LINERIGHT, 0, 3, 3), 3) << "eight geometries on five panels end at 3";
  // Unlike the sliders, whose SB_RIGHT jumps to the end, the page bar stays at 1 although 3 is its
  // maximum.
  EXPECT_EQ(AccuracyPageTarget(ui::SB_RIGHT, 0, 1, 3), 1) << "the ends do nothing";

  // Several coat types may share a structure code, as 0 and 2 do. A type without an entry of its
  // own, such as 42, comes back unchanged.
  const std::pair<int, int> codes[] = {{0, 0}, {2, 0}, {3, 1}, {5, 2}, {7, 3}, {108, 104}, {109, 105}, {42, 42}};
  for (const auto& [coat, code] : codes) EXPECT_EQ(AccuracyStructureOfCoatType(coat), code) << coat;
}

TEST_F(AccuracyCheckTest, ADifferenceBeyondTheLargestScaleStaysInsideTheDiagram) {
  core::MeasureConditions.GeometryCount = 1;
  // Delta a* 60 (above the last full scale of 40) and delta b* -30 against the trial: the
  // point falls at logical (500, 50), inside the lightness bars' box.
  Accuracy().results.Lab[1][0] = {50, 0, 0};
  Accuracy().results.Lab[2][0] = {50, 60, -30};
  platform::gfx::Image picture = platform::gfx::Image::Create(640, 1280);
  {
    // The canvas is flushed and goes out of scope before the picture's pixels are read.
    platform::gfx::Canvas dc(picture);
    PaintAccuracyLabTable(dc, {640, 1280});
    dc.Flush();
  }
  // One unit a pixel: logical (x, y) is device (19 + x, 473 - y).
  int red = 0;
  // Searches a 15 x 15 square around device (519, 423), which is logical (500, 50), for the
  // circle's colour.
  for (int x = 519 - 7; x <= 519 + 7; ++x)
    for (int y = 423 - 7; y <= 423 + 7; ++y) red += picture.GetPixel(x, y) == platform::gfx::RGB(255, 5, 5);
  EXPECT_EQ(red, 0) << "the point's circle is clipped to the a*b* diagram";
  EXPECT_EQ(picture.GetPixel(19 + 420, 473 - 200), platform::gfx::RGB(0, 0, 0)) << "no line reaches past the box";
}

// Tells label pixels from fill pixels by colour in the strip left of the chart, where only labels
// belong.
TEST_F(AccuracyCheckTest, TheSparkleChartsLabelsStandOnBlack) {
  platform::gfx::Image picture = platform::gfx::Image::Create(600, 330);
  {
    platform::gfx::Canvas dc(picture);
    PaintAccuracySparkleChart(dc, {600, 330});
    dc.Flush();
  }
  // The left margin holds only the lightness labels; nothing of the fill colours is there.
  const int margin = 600 * 80 / 1200;
  // The margin is 40 pixels here, and the loop stops at column 38. Black is skipped; a remaining
  // pixel with neither red nor green is pure blue and counts as fill. Counting the text as well
  // keeps the test from passing on an empty strip.
  int coloured = 0, text = 0;
  for (int x = 0; x < margin - 1; ++x)
    for (int y = 0; y < 330; ++y) {
      const platform::gfx::Color c = picture.GetPixel(x, y);
      if (c == platform::gfx::RGB(0, 0, 0)) continue;
      ++text;
      coloured += platform::gfx::GetRValue(c) == 0 && platform::gfx::GetGValue(c) == 0;
    }
  EXPECT_GT(text, 0) << "the labels are drawn";
  EXPECT_EQ(coloured, 0) << "no label stands on a fill colour";
}

TEST_F(AccuracyCheckTest, CurvesAndTheirScaleStopAtTheCalculatedBands) {
  const core::MeasureConditionsRecord kept = core::MeasureConditions;
  core::MeasureConditions.GeometryCount = 5;
  // The instrument has 31 bands but only 16 are calculated. The bands beyond get a higher value,
  // so reading them would change the scale.
  core::MeasureConditions.InstrumentBandCount = 31;
  core::MeasureConditions.BandCount = 16;
  // 50 % in the calculated bands; what stands beyond them is not of this run.
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) core::AccuracyInput.StandardSpectra[g][b] = b < 16 ? 0.5 : 0.95;
  // The check is not opened in this test, so the kind to draw is switched on by hand.
  Accuracy().shown[0] = 1;
  platform::gfx::Image picture = platform::gfx::Image::Create(810, 220);
  {
    platform::gfx::Canvas dc(picture);
    PaintAccuracyCurves(dc, {810, 220});
    dc.Flush();
  }
  core::MeasureConditions = kept;
  // Had the 95 % beyond band 15 been read, the step would be 11, as the table of steps in
  // ScalesBarsAndStructureCodes shows.
  EXPECT_EQ(Accuracy().scale_steps[0], 10) << "full scale 80 from the largest calculated value, 50";
}

TEST_F(AccuracyCheckTest, WindowMovesASliderAndSwitchesItsPages) {
  Grouped();
  // Standard and trial differ, so the window has a real difference to show.
  core::AccuracyInput.StandardSpectra = synthetic::Filled(0.3);
  core::AccuracyInput.TrialSpectra = synthetic::Filled(0.35);
  // Collects the messages the window raises; the last check expects none.
  testkit::Prompts prompts;
  CZQAccuracy dialog;
  testkit::RunModal(dialog, [](testkit::Driver& d) {
    // One page moves the slider from 3000 to 3010, which is 30.1 of the total of 100.
    d.Scroll(accuracy_id::kSliders[0], ui::SB_PAGERIGHT);
    EXPECT_DOUBLE_EQ(Accuracy().formula.Amounts[0], 3010 * 100.0 / 10000);
    d.Click(accuracy_id::kGraphFirst + 11);  // K/S
    d.Click(accuracy_id::kTargetDe);
    d.Paint();
    EXPECT_EQ(d.Pixel(accuracy_id::kTargetLamp, 2, 2), platform::gfx::RGB(0, 255, 0));
    EXPECT_TRUE(d.Screenshot("accuracy_check.png"));
    d.Click(accuracy_id::kImageBp);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("accuracy_check_sparkle.png"));
    d.Click(accuracy_id::kReset);
    EXPECT_DOUBLE_EQ(Accuracy().formula.Amounts[0], 30);
    // Closes the window, which ends the modal run.
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(prompts.Texts().empty());
}

}  // namespace
}  // namespace gui::primarydata
