/*
 * Tests the command file candidate dialog in two ways: CommandFilePanel is called directly and its
 * lines, picture and bar are compared, and the dialog itself is run with scripted clicks through
 * the testkit driver. Both read the global output, work and history tables that the fixture fills
 * first. Text is looked up by its pixel position, so the expected coordinates are part of what is
 * checked.
 */
#include "gui/candidates/command_file_dialog.h"

#include <gtest/gtest.h>

#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "gui/candidates/command_file_panels.h"
#include "gui/candidates/tests/candidate_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::candidates {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace qd;

class CommandFileListTest : public testing::CandidateTest {
 protected:
  void SetUp() override {
    CandidateTest::SetUp();
    FillTarget();
    // Row r starts with colorant r, so the rows can be told apart by their ids. The coat type is 0
    // here, not the helper's default of -1.
    for (int r = 0; r < 5; ++r) GroupedRow(r, r, 0);
    core::CurrentIndicator = 0;
    core::CurrentLanguage = 0;
  }
  // The indicator is global and other fixtures do not visibly reset it, so it goes back to 0
  // before the base class tears down.
  void TearDown() override {
    core::CurrentIndicator = 0;
    CandidateTest::TearDown();
  }
  static std::string TextAt(const QdPanel& p, int x, int y) {
    for (const QdLine& l : p.lines)
      if (l.x == x && l.y == y) return l.text;
    return "<none>";
  }
};

TEST_F(CommandFileListTest, AClickOnASelectStripAdoptsAndTheFirstBatchRecordsIt) {
  core::CurrentHistoryStep = -1;
  // The script must be registered before RunCommandFileCandidates, which opens its dialog itself
  // and returns after it has closed. The click is the whole choice; no OK follows.
  testkit::OnNextModal([](testkit::Driver& d) {
    EXPECT_TRUE(d.LeftClickAt({300, 60}));  // the right edge of strip 1 belongs to it
  });
  core::CurrentOutput = 3;
  RunCommandFileCandidates();
  EXPECT_EQ(core::CurrentOutput, 0);
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
  // The step in memory is cleared before it is read back, so the StepValue checked below comes
  // from the stored record. It names the adopted row, 0.
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].StepValue, 0);
}

TEST_F(CommandFileListTest, ReturnAreaAndDoubleClicksOutsideThePanels) {
  CZQCandidateQd dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) {
    // The sum covers both panels at once: neither mode may change when the click falls in the gap.
    d.DoubleClickAt({300, 300});  // between panels 1 and 2: no mode changes
    EXPECT_EQ(core::CandidatePanelMode[0] + core::CandidatePanelMode[1], 0);
    d.DoubleClickAt({60, 300});
    EXPECT_EQ(core::CandidatePanelMode[0], 1);
    d.LeftClickAt({415, 650});
  });
  EXPECT_EQ(result, ui::IDCANCEL);
}

TEST_F(CommandFileListTest, LayeredPanelsCloseTheTopCoatWithTheBalance) {
  // Base: absorption 1, 2 and flop control 1; top: absorption 5, metallic 1, pearl 1.
  core::ClearOutputData(0);
  core::OutputRecord& o = core::OutputTable[0];
  for (int g = 0; g < 10; ++g) o.PredictedSpectra[g].fill(0.2);
  o.OutputMark1 = 4;
  const int slots[6] = {0, 1, 12, 4, 6, 9};
  const double amounts[6] = {30, 20, 1, 2.5, 1.5, 0.8};
  // Colorant ids run from 1 in the order of the slot list: slot 12 holds id 3 and prints C3-3,
  // slot 9 holds id 6 and prints C2-6.
  for (int i = 0; i < 6; ++i) o.Formula.Ids[slots[i]] = i + 1, o.Formula.Amounts[slots[i]] = amounts[i];
  core::CurrentPaintSystem = 0;
  const QdPanel p = CommandFilePanel(0);
  ASSERT_TRUE(p.drawn);
  EXPECT_EQ(TextAt(p, 15, 6), "FORMULATION : 01");
  EXPECT_EQ(TextAt(p, 29, 15 * 16), "01:  C0-1  300.0(G)");
  EXPECT_EQ(TextAt(p, 29, 15 * 18), "03:  C3-3   10.0(G)");
  // Percent times 10 gives grams: 30 + 20 + 1 make 510.0. The top coat's 2.5 + 1.5 + 0.8 make
  // 48.0, and the balance line adds 1000 - 48 = 952.0 to reach 1000.0. The base gets no such line.
  EXPECT_EQ(TextAt(p, 29, 15 * 19), "    Total  510.0(G)");
  EXPECT_EQ(TextAt(p, 29, 15 * 22), "03:  C2-6    8.0(G)");
  EXPECT_EQ(TextAt(p, 29, 15 * 23), "04:QZ 739  952.0(G)");
  EXPECT_EQ(TextAt(p, 29, 15 * 24), "    Total 1000.0(G)");
  EXPECT_EQ(TextAt(p, 30, 430), "N");  // five sparkle classes; no Si at 15 degrees
  // The balance line is named by the paint system's code.
  core::CurrentPaintSystem = 2;
  // The weight stays the same; the paint system changes just the name on the balance line.
  EXPECT_EQ(TextAt(CommandFilePanel(0), 29, 15 * 23), "04:37 465  952.0(G)");
  core::CurrentPaintSystem = 0;
}

TEST_F(CommandFileListTest, IndicatorsByStyleAndTheHistoryDeltas) {
  // These are the limit values that rate as W1S for coat type 0: 1.9, 0.9 and 3.0 at geometries 0,
  // 2 and 4.
  double de[10] = {1.9, 9, 0.9, 9, 3.0};
  for (int g = 0; g < 10; ++g) core::OutputTable[1].ColourValues[g][3] = de[g];
  core::CurrentHistoryStep = -1;
  const QdPanel light = CommandFilePanel(1);
  EXPECT_EQ(light.picture, RatingPictureIndex("W1S.bmp"));
  core::CurrentIndicator = 1;
  for (int g = 0; g < 10; ++g) core::OutputTable[1].ColourValues[g][3] = 20.0;
  const QdPanel bar = CommandFilePanel(1);
  EXPECT_TRUE(bar.bar);
  EXPECT_EQ(bar.bar_colour, gfx::RGB(255, 37, 40));
  EXPECT_EQ(TextAt(bar, 80, 430), " 60%");
  // Clearing the first value of the first spectrum is enough to make the row count as not
  // predicted, and dashes replace the 60%.
  core::OutputTable[1].PredictedSpectra[0][0] = 0;  // no prediction
  EXPECT_EQ(TextAt(CommandFilePanel(1), 80, 430), "---%");

  core::CandidateDialogMode = 1;
  core::CurrentHistoryStep = 1;
  for (int s = 0; s < 2; ++s)
    core::HistoryTable[s].Formula.Ids[0] = 2, core::HistoryTable[s].Formula.Amounts[0] = 10.0 + s;
  core::CandidatePanelMode[1] = 1;
  const QdPanel delta = CommandFilePanel(1);
  EXPECT_EQ(TextAt(delta, 15, 6), "HISTORY    :C1");
  // Mode 1 of the panel shows the change against the step before: 11.0 - 10.0 = 1.0 percent, hence
  // 10.0 g. The step's own amount would read 110.0.
  EXPECT_EQ(TextAt(delta, 29, 18 * 13), "01:  C0-2   10.0(G)");
  EXPECT_EQ(TextAt(delta, 115, 467), "Delta Previous");
  for (const QdLine& l : delta.lines) {
    if (l.x == 115 && l.y == 467) {
      EXPECT_FALSE(l.transparent) << "the label moves with the formula lines";
    }
  }
  core::CandidatePanelMode[1] = 0;

  // Step 1 measured after a search result (kinds 2 then 1): no picture and no bar, also when
  // its spectra are missing.
  core::HistoryTable[0].TrialKind = 2;
  core::HistoryTable[1].TrialKind = 1;
  // Both indicator styles are crossed with a present and a missing spectrum, where a first value
  // of 0.0 means missing. All four must end with picture -1 and no bar.
  for (const int indicator : {0, 1}) {
    core::CurrentIndicator = indicator;
    for (const double first : {0.3, 0.0}) {
      core::HistoryTable[1].TrialSpectra[0][0] = first;
      const QdPanel p = CommandFilePanel(1);
      EXPECT_EQ(p.picture, -1) << indicator << " " << first;
      EXPECT_FALSE(p.bar) << indicator << " " << first;
    }
  }
  core::HistoryTable[0].TrialKind = core::HistoryTable[1].TrialKind = 0;
}

// With fifteen colorant lines the last swatches reach the info lines: the swatches are drawn
// after every text, so the info lines' background does not cut them.
TEST_F(CommandFileListTest, SwatchesStandOverTheInfoLines) {
  FullGroupedRow(0, 0);
  core::CurrentHistoryStep = -1;
  core::CurrentIndicator = 0;
  CZQCandidateQd dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The swatches are shifted by 2 percent of the panel's width, so the x to probe is worked out
    // from the real control.
    const int shift = static_cast<int>(0.02 * d.Control(kPanel[0]).GetClientRect().right);
    // Swatch 15 spans y 486-499; the fourth info line's cell is y 489-499 from x 0.
    EXPECT_NE(d.Pixel(kPanel[0], shift + 10, 493), gfx::RGB(39, 37, 40));
    EXPECT_TRUE(d.Escape());
  });
}

TEST_F(CommandFileListTest, Screenshot) {
  core::CurrentIndicator = 1;
  std::strcpy(core::OutputTable[1].HeaderText1, "MAKER-A");
  for (int g = 0; g < 10; ++g) core::OutputTable[1].ColourValues[g][3] = 0.3;
  CZQCandidateQd dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("candidate_command_file.png"));
    EXPECT_TRUE(d.Escape());
  });
}

}  // namespace
}  // namespace gui::candidates
