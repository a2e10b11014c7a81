// Dialog 137 headless: clicks, counters, OK's refusals and commit, Return, the coat buttons,
// and a screenshot with loci for a person to look at.

#include "gui/selection/colorant_selection_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/state/explanation_state.h"
#include "gui/common/explanation.h"
#include "gui/images/image_capture_dialog.h"
#include "gui/selection/detail_selection_dialog.h"
#include "gui/selection/tests/selection_fixture.h"
#include "platform/testkit/driver.h"

namespace gui::selection {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;

// Run shows the dialog modally under a scripted driver and returns its result; the prompt and
// answer recorders take the place of messages and nested dialogs.
class SelectDialogTest : public testing::SelectionTest {
 protected:
  int Run(const std::function<void(testkit::Driver&)>& script) {
    // The injected check reports a colorant incomplete when its category and id are in
    // incomplete_, whatever the requirement.
    CZQSelectDlg dialog({}, [this](int c, int, int id) { return incomplete_.count({c, id}) ? -1 : 0; });
    return testkit::RunModal(dialog, script);
  }
  // Straight loci fanning out from the origin, one direction per colorant, so the charts show.
  static void FanLoci() {
    for (int b = 0; b < 4; ++b)
      for (int id = 0; id < 8; ++id) {
        // Ids lie 0.8 rad apart and each category is turned by 1 rad more: category 1, id 2 points
        // to 2.6 rad.
        const double angle = 0.8 * id + b;
        for (int g = 0; g < 10; ++g)
          for (int k = 0; k < 51; ++k) {
            auto& l = core::ColorantMixingLoci[b];
            l.lab[id][g][0][k] = 30 + k * (1.0 + 0.1 * g);
            l.lab[id][g][1][k] = k * 0.7 * std::cos(angle) * (1.0 - 0.1 * g);
            l.lab[id][g][2][k] = k * 0.7 * std::sin(angle) * (1.0 - 0.1 * g);
            l.flop[id][k] = 5 + k * 0.3 * (id + 1);
            l.image[id][k] = 10 + k * 0.5 * (id + 1);
          }
      }
  }
  // The loci are global, so a test that fills them has to empty them again for the tests that
  // follow.
  static void ClearLoci() { std::memset(core::ColorantMixingLoci, 0, sizeof core::ColorantMixingLoci); }
  testkit::Prompts prompts_;
  testkit::ModalAnswers answers_;
};

TEST_F(SelectDialogTest, EssentialsAboveTheCombinationAreRefusedUntilTheCountFits) {
  Store(0);
  const int result = Run([&](testkit::Driver& d) {
    // Manual mode is off here, so two clicks take a state from 0 through 1 to 2.
    for (int cell : {1011, 1011, 1012, 1012}) d.Click(cell);  // ids 0 and 1 essential
    EXPECT_EQ(d.Text(1136), "2");
    EXPECT_EQ(d.Text(1137), "2");
    d.Click(1156);  // ">": Combination 1
    EXPECT_EQ(d.Text(1151), "1");
    // A combination of 1 against two essentials is refused; the dialog stays open, as the script
    // goes on clicking.
    d.Click(ui::IDOK);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"CAUTION: Essencial Numbers are larger than Combination."});
    EXPECT_EQ(core::WorkTable[kWork].SelectionStates[0][0], 0) << "nothing written";
    // A flop-control row cycles 0, 1, 2, 3, 0; state 3 is not counted.
    for (int i = 0; i < 3; ++i) d.Click(1101);
    EXPECT_EQ(State(0, 3, 0), 3);
    EXPECT_EQ(d.Text(1146), "0");
    d.Click(1101);
    EXPECT_EQ(State(0, 3, 0), 0);
    // Raises the combination to 2, equal to the essentials, so the next OK commits.
    d.Click(1156);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  const core::WorkRecord& w = core::WorkTable[kWork];
  EXPECT_EQ(w.SelectionStates[0][1], 2);
  EXPECT_EQ(w.ColorantCounts[0], 2);
  // Wiped in memory first, so the 2 read back can only come from the stored record.
  core::WorkTable[kWork].SelectionStates[0][1] = 0;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  EXPECT_EQ(w.SelectionStates[0][1], 2) << "the target record holds the commit";
}

TEST_F(SelectDialogTest, ReturnLeavesTheStoredSelectionAndCoatButtonsFollowTheType) {
  // Set before Store, so the stored record holds it too and Return can read it back.
  core::WorkTable[kWork].SelectionStates[core::kPearl][2] = 1;
  Store(0);
  const int result = Run([&](testkit::Driver& d) {
    EXPECT_FALSE(d.Visible(1302));
    d.Click(1073);  // pearl id 2: 1 -> 2
    d.Click(1292);  // All Clear
    EXPECT_EQ(State(0, 2, 2), 0);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  // The dialog's 2 and 0 existed only in the working copy, so the table still shows 1.
  EXPECT_EQ(core::WorkTable[kWork].SelectionStates[core::kPearl][2], 1);

  // The second run uses a type with an upper coat, where button 1302 is shown.
  Store(6);
  Run([&](testkit::Driver& d) {
    EXPECT_TRUE(d.Visible(1302));
    d.Click(1302);  // upper coat
    EXPECT_EQ(core::SelectionWorkState.layer, 1);
    // The same cell now changes layer 1; layer 0 keeps its 0.
    d.Click(1011);
    EXPECT_EQ(State(1, 0, 0), 1);
    EXPECT_EQ(State(0, 0, 0), 0);
    d.Click(1293);  // Manual Mode on: the twelve step buttons go grey
    EXPECT_FALSE(d.Enabled(1147));
    EXPECT_FALSE(d.Enabled(1162));
    d.Click(1293);
    EXPECT_TRUE(d.Enabled(1147));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SelectDialogTest, AutoCaptureGoesOnOnlyAfterTheImageDialogAndDetailOpensItsDialog) {
  Store(0);
  testkit::ModalAnswers answers;
  // Nested modals are answered at once instead of shown. Cancel from the image capture must leave
  // the selection as it was.
  answers.Answer(gui::images::kImageCaptureDialogId, [] { return ui::IDCANCEL; });
  answers.Answer(kDetailSelectDialogId, [] { return ui::IDCANCEL; });
  Run([&](testkit::Driver& d) {
    d.Click(1295);  // the image capture returns: nothing changes
    EXPECT_EQ(core::SelectionWorkState.autoCaptured, 0);
    d.Click(1733);
    EXPECT_EQ(core::SelectionDetailArgs.category, 0);
    d.Click(ui::IDCANCEL);
  });
  // The recorded order proves that each button opened its own dialog.
  EXPECT_EQ(answers.Answered(), (std::vector<int>{gui::images::kImageCaptureDialogId, kDetailSelectDialogId}));
  EXPECT_TRUE(prompts_.Texts().empty());
}

// A right double-click opens the picture of the chart area under it, edges included; between
// two areas nothing opens.
TEST_F(SelectDialogTest, RightDoubleClickExplainsTheChartUnderThePointer) {
  Store(0);
  answers_.Answer(kExplanationDialogId, [] { return ui::IDOK; });
  std::vector<std::string> pictures;
  Run([&](testkit::Driver& d) {
    for (const ui::Point pt : {ui::Point{260, 754}, ui::Point{263, 600}, ui::Point{911, 502}}) {
      // A double-click that opens nothing leaves the name alone, so without this the second point
      // would report the first picture.
      core::ExplanationFileName[0] = '\0';
      d.RightDoubleClickAt(pt);
      pictures.emplace_back(core::ExplanationFileName);
    }
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(pictures, (std::vector<std::string>{"COMPO-CCM-1.bmp", "", "COMPO-CCM-5.bmp"}));
  // Three double-clicks but two dialogs: the middle point lies between two areas.
  EXPECT_EQ(answers_.Answered(), (std::vector<int>{kExplanationDialogId, kExplanationDialogId}));
}

TEST_F(SelectDialogTest, Screenshot) {
  FanLoci();
  core::WorkRecord& w = core::WorkTable[kWork];
  // Together with essential id 3 below, this category counts 3 selected and 1 essential, total 4,
  // against a combination of 3.
  for (int id : {0, 2, 5}) w.SelectionStates[core::kAbsorption][id] = 1;
  w.SelectionStates[core::kAbsorption][3] = 2;
  w.SelectionStates[core::kMetallic][1] = 1;
  w.SelectionStates[core::kPearl][4] = 2;
  w.SelectionStates[core::kFlopControl][6] = 3;
  w.ColorantCounts[core::kAbsorption] = 3;
  w.JobFlags[0] = 1;
  Store(0);
  Run([&](testkit::Driver& d) {
    // Only the making of the picture is asserted, not its content.
    EXPECT_TRUE(d.Screenshot("colorant_selection_137.png"));
    d.Click(ui::IDCANCEL);
  });
  ClearLoci();
}

}  // namespace
}  // namespace gui::selection
