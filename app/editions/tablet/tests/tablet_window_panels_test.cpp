// The tablet window's panels: the formula list of a candidate (its comment, its terms, none
// chosen), the trial graph's flake strips and the panels of a candidate of its own coat type.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/editions/tablet/tablet_print.h"
#include "app/editions/tablet/tests/tablet_window_fixture.h"
#include "database/store/trial_fields.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = kvrs_ids;

using tablet_testing::TabletWindowTest;

// Drawing a candidate leaves its stored comment clean past the comment's end.
TEST_F(TabletWindowTest, TheShownCandidatesCommentIsLeftCleanPastItsEnd) {
  RunTablet([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    char* comment = core::OutputTable[0].Comment;
    std::fill(comment, comment + sizeof core::OutputTable[0].Comment, 'x');
    comment[0] = 'a', comment[1] = 'b', comment[2] = '\0';
    dlg.DrawFormulaList();
    EXPECT_EQ(std::string(comment), "ab");
    EXPECT_TRUE(
        std::all_of(comment + 2, comment + sizeof core::OutputTable[0].Comment, [](char ch) { return ch == 0; }));
  });
}

// With no candidate chosen the list shows none: not candidate 0's formula under its number.
TEST_F(TabletWindowTest, WithoutAChosenCandidateTheFormulaListShowsNoOther) {
  RunTablet([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    core::CurrentHistoryStep = -1;
    core::OutputTable[0].Formula.Ids[0] = 4;
    core::OutputTable[0].Formula.Amounts[0] = 30.0;
    for (int candidate : {-1, core::kOutputCount}) {
      core::CurrentOutput = candidate;
      const gui::panels::TabletFormulaView v = dlg.FormulaListView();
      EXPECT_EQ(v.shown_step, -1) << candidate;
      EXPECT_EQ(v.candidate, -1) << candidate;
      EXPECT_TRUE(std::all_of(std::begin(v.formula.Ids), std::end(v.formula.Ids), [](int id) { return id == -1; }))
          << candidate;
      EXPECT_TRUE(std::all_of(std::begin(v.slots.Ids), std::end(v.slots.Ids), [](int id) { return id == -1; }))
          << candidate;
    }
    core::CurrentOutput = 0;
    EXPECT_EQ(dlg.FormulaListView().formula.Ids[0], 4);
  });
}

// The candidate's database texts stand under the same captions on the formula list as on the
// print: the third header text (the code a search found) is the first term.
TEST_F(TabletWindowTest, TheFormulaListShowsTheCandidatesTermsInThePrintsOrder) {
  RunTablet([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::OutputRecord& o = core::OutputTable[0];
    platform::text::CopyToField("Orange red solid", o.HeaderText1);
    platform::text::CopyToField("", o.HeaderText2);
    platform::text::CopyToField("DEMO-001", o.HeaderText3);
    platform::text::CopyToField("MAKER", o.HeaderText4);
    platform::text::CopyToField("M-7", o.HeaderText5);
    const std::array<std::string, 5> terms = dlg.FormulaListView().terms;
    EXPECT_EQ(terms, (std::array<std::string, 5>{"DEMO-001", "Orange red solid", "", "MAKER", "M-7"}));
    o.PredictedSpectra[0][0] = 0.3;  // with results the print's foot takes the candidate's terms
    const std::vector<TwipsPrintLine> sheet = BuildTabletPrintSheet();
    std::vector<std::string> foot;
    for (const TwipsPrintLine& l : sheet)
      if (l.k >= 34 && l.k < 39) foot.push_back(l.text.substr(l.text.find(": ") + 2));
    EXPECT_EQ(foot, std::vector<std::string>(terms.begin(), terms.end()));
  });
}

TEST_F(TabletWindowTest, UnderTheTrialGraphEachStepShowsTheTargetBesideItsTrial) {
  core::WorkRecord& w = core::WorkTable[0];
  for (auto& g : w.TargetSpectra) g.fill(0.8);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ClearStoredHistory();
  for (int k = 0; k < 2; ++k) {
    core::HistoryRecord& h = core::HistoryTable[k];
    for (auto& g : h.TrialSpectra) g.fill(0.04);
    h.TrialKind = 2;
    h.StepValue = 1;  // step 0: made from candidate 1; step 1: its trial is marked
    ASSERT_EQ(core::AccessHistoryData(0, k, core::kHistoryWrite), 0);
  }
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    d.Paint();
    const platform::gfx::Rect r = dlg.GetDlgItem(id::kGraphPanel2).GetClientRect();
    // The middle of a strip (graph units: x to the right, y upwards from 5 % and 97 % of the panel).
    const auto at = [&](int x, int y) {
      const platform::gfx::Color c =
          d.Pixel(id::kGraphPanel2, static_cast<int>(0.05 * r.Width() + x * r.Width() / 450.0),
                  static_cast<int>(0.97 * r.Height() - y * r.Height() / 400.0));
      return platform::gfx::GetRValue(c) + platform::gfx::GetGValue(c) + platform::gfx::GetBValue(c);
    };
    for (int k = 0; k < 2; ++k) {
      EXPECT_GT(at(100 * k + 23, 300), 300) << "the light target of step " << k;
      EXPECT_GT(at(100 * k + 23, 300), at(100 * k + 70, 300) + 200) << "beside the dark trial of step " << k;
    }
    // The selection bar of a measured step: lit for the marked correction only.
    const auto green = [&](int k) {
      return platform::gfx::GetGValue(d.Pixel(id::kGraphPanel2,
                                              static_cast<int>(0.05 * r.Width() + (100 * k + 47) * r.Width() / 450.0),
                                              static_cast<int>(0.97 * r.Height() - 232 * r.Height() / 400.0)));
    };
    EXPECT_EQ(green(0), 25) << "the first batch's source candidate is no mark";
    EXPECT_EQ(green(1), 200);
    d.Screenshot("tablet-trial-graph-strips.png");
  });
}

// A candidate shows as the coat type it was found for; one without a coat type as the work's;
// a work without a coat type takes its candidate's formula panel; a slot nothing has filled yet
// shows as the work's.
TEST_F(TabletWindowTest, PanelsOfACandidateFollowTheCandidatesCoatType) {
  struct Case {
    int work_coat, candidate_coat;
    bool flop_column;  // the difference graph's lightness-flop column (not for a solid)
    bool coat_titles;  // the formula panel of two coats
    bool filled = true;
  };
  const Case cases[] = {{3, 0, true, false},
                        {0, 3, false, false},
                        {3, -1, false, false},
                        {-1, 4, true, true},
                        {3, 0, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.work_coat << " " << c.candidate_coat << " " << c.filled);
    core::WorkRecord& w = core::WorkTable[0];
    w.CoatType = c.work_coat;
    for (auto& g : w.TargetSpectra) g.fill(0.5);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    core::ClearOutputData(0);
    database::OutputCoatType(core::OutputTable[0]) = static_cast<std::int16_t>(c.candidate_coat);
    if (c.filled)
      for (auto& g : core::OutputTable[0].PredictedSpectra) g.fill(0.4);
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
      ASSERT_EQ(core::CurrentHistoryStep, -1);
      d.Paint();
      const auto count = [&](int control, int x0, int y0, int x1, int y1, platform::gfx::Color colour) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) n += d.Pixel(control, x, y) == colour;
        return n;
      };
      // Right of the lightness column, which ends at x 580 of the graph's 640 x 470.
      const platform::gfx::Rect g = dlg.GetDlgItem(id::kGraphPanel1).GetClientRect();
      const double scale = std::min(g.Width() / 640.0, g.Height() / 470.0);
      const int flop_x = static_cast<int>(0.03 * g.Width() + 595 * scale);
      EXPECT_EQ(count(id::kGraphPanel1, flop_x, 0, g.Width(), g.Height(), platform::gfx::RGB(200, 220, 220)) > 0,
                c.flop_column);
      EXPECT_EQ(count(id::kInformationPanel, 58, 18, 118, 34, platform::gfx::RGB(170, 170, 170)) > 0, c.coat_titles);
    });
  }
}

}  // namespace
}  // namespace app
