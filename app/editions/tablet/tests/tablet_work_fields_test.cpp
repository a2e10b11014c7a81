// The tablet window's work fields: coat-type and master combos, "New", the pagers and their
// button states, and the right-click deletion of the last trial.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/editions/tablet/tablet_window.h"
#include "app/editions/tablet/tests/tablet_window_fixture.h"
#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace id = kvrs_ids;
using platform::text::CopyToField;
using platform::text::FromField;

// The three helpers run here without a window. The slot search reads the global work table, so the
// test fills that table itself and empties it again at the end.
TEST(TabletWorkFields, CoatKindsFreeSlotsAndHitAreas) {
  struct Kind {
    int coat_type, kind;
  };
  // The second argument is the answer for a coat type that has no kind of its own: 109 and 200
  // give back the 7 passed in. The coat type 7 in the list is a real one and gives 3, so the two
  // sevens are unrelated. The free type -1 gives 9 and does not fall back.
  for (const Kind& k : {Kind{0, 1}, Kind{2, 1}, Kind{3, 0}, Kind{5, 2}, Kind{7, 3}, Kind{108, 4}, Kind{-1, 9},
                        Kind{109, 7}, Kind{200, 7}})
    EXPECT_EQ(TabletCoatKindOf(k.coat_type, 7), k.kind) << k.coat_type;

  // Slots after the current one first, then the ones before it; from the last slot the search
  // starts at 0, so the last slot is taken only when every other one is in use.
  const auto use = [](int slot, bool used) {
    // A slot counts as free only when its name is empty and its first target value is 0. Both are
    // written each time, so a value left from before cannot decide the result.
    core::WorkTable[slot].Name[0] = used ? 'W' : '\0';
    core::WorkTable[slot].TargetSpectra[0][0] = 0.0;
  };
  for (int slot = 0; slot < core::kWorkCount; ++slot) use(slot, true);
  EXPECT_EQ(TabletFreeWorkSlot(5), -1);
  use(0, false);
  // From slot 5 the search passes 6 to 199, all in use, and then wraps round to find 0.
  EXPECT_EQ(TabletFreeWorkSlot(5), 0);
  use(199, false);
  // Slots 0 and 199 are both free now, so the answer depends on where the search starts: from 199
  // it meets 0 first, from 5 it meets 199 before it wraps.
  EXPECT_EQ(TabletFreeWorkSlot(199), 0);
  EXPECT_EQ(TabletFreeWorkSlot(5), 199);
  use(0, true);
  // The current slot itself is the answer when it is the only free one.
  EXPECT_EQ(TabletFreeWorkSlot(199), 199);
  core::WorkTable[199].TargetSpectra[0][0] = 0.3;  // a measured target without a name is in use
  EXPECT_EQ(TabletFreeWorkSlot(5), -1);
  // The table outlives the test, so each slot is left without a name and without a target value.
  for (int slot = 0; slot < core::kWorkCount; ++slot) use(slot, false);

  EXPECT_EQ(TabletHitArea({433, 8}), kTabletColourGraphArea);
  EXPECT_EQ(TabletHitArea({804, 258}), kTabletColourGraphArea);
  EXPECT_EQ(TabletHitArea({15, 254}), kTabletSummaryArea);
  EXPECT_EQ(TabletHitArea({270, 625}), kTabletSummaryArea);
  // The trial bar gives its base number plus the index of the step column, so a caller gets the
  // column by subtracting the base: x 450 is column 0, 612 is column 1 and 779 is column 3.
  EXPECT_EQ(TabletHitArea({450, 290}), kTabletTrialBarArea);
  EXPECT_EQ(TabletHitArea({612, 410}), kTabletTrialBarArea + 1);
  EXPECT_EQ(TabletHitArea({779, 410}), kTabletTrialBarArea + 3);
  EXPECT_EQ(TabletHitArea({531, 300}), -1) << "between two step columns";
  EXPECT_EQ(TabletHitArea({100, 100}), -1) << "the customer picture";
}

// Each row gives a shown step, a candidate and a correction kind, followed by the states expected
// for them. Step -1 stands for no trial: the coat type can then be changed, and the candidate
// pager stops at 0 and at 99. With a trial shown the coat type is locked, and step 9 has no next
// trial.
TEST(TabletWorkFields, ButtonStatesFollowTheShownStepAndTheCorrectionKind) {
  using B = std::optional<bool>;
  struct Case {
    int step, candidate, kind;
    // These are optional because there are three answers: on, off, and leave the control as it is.
    // An empty B is not equal to false, so the row with step 2, candidate 5 and kind 1 fails if
    // the helper switches those controls off instead of leaving them alone.
    B coat, edit, prev_trial, next_trial, prev_candidate, next_candidate, list;
  } const cases[] = {
      {-1, 0, 0, true, true, false, true, false, true, true},
      {-1, 99, 0, true, true, false, true, true, false, true},
      {2, 5, 0, false, true, true, true, false, false, false},
      {9, 5, 0, false, true, true, false, false, false, false},
      {2, 0, 1, false, true, true, true, false, false, true},
      {2, 5, 1, false, true, true, true, B{}, B{}, B{}},  // kept as they are
      {9, 5, 1, false, true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    const TabletButtonStates s = TabletButtonStatesFor(c.step, c.candidate, c.kind);
    EXPECT_EQ(s.coat_type, c.coat) << c.step << " " << c.candidate << " " << c.kind;
    EXPECT_EQ(s.formula_edit, c.edit);
    EXPECT_EQ(s.previous_trial, c.prev_trial);
    EXPECT_EQ(s.next_trial, c.next_trial);
    EXPECT_EQ(s.previous_candidate, c.prev_candidate);
    EXPECT_EQ(s.next_candidate, c.next_candidate);
    EXPECT_EQ(s.candidate_list, c.list);
  }
}

// The tests below set the global tables directly, act through the window's controls, and then
// check the tables, the combos and the recorded prompts. Since the tables are shared with the
// window, a step or candidate assigned inside a script takes effect at the next click.
class TabletWorkFieldsTest : public tablet_testing::TabletWindowTest {
 protected:
  void Run(const std::function<void(testkit::Driver&, COrbanthDlgKVRS&)>& script) { RunTablet(script); }
  // The texts come back exactly as the list holds them, padding included, so expected entries need
  // their trailing blanks, as in "SOLID  ".
  static std::vector<std::string> Entries(testkit::Driver& d, int combo) {
    ui::ComboBox box(d.Control(combo));
    std::vector<std::string> texts;
    for (int i = 0; i < box.GetCount(); ++i) texts.push_back(box.GetLBText(i));
    return texts;
  }
  static int Selected(testkit::Driver& d, int combo) { return ui::ComboBox(d.Control(combo)).GetCurSel(); }
  // A failed ASSERT in a helper leaves only the helper. The calling test goes on, and its later
  // expectations may then fail as well.
  static void Choose(testkit::Driver& d, int combo, int row) { ASSERT_TRUE(d.Choose(combo, row)); }
  // Reads the work back from its file over the table entry and returns that live entry. An
  // expectation on the result therefore shows that the value was saved, not just set in memory. It
  // also means that unsaved changes to the stored fields are lost, and that later checks on the
  // same table entry see the stored values.
  static core::WorkRecord& Stored(int work) {
    core::AccessTargetData(work, core::kTargetRead);
    return core::WorkTable[work];
  }
};

// A work corrected through its formula keeps the candidate pager while a trial is shown, and
// the pager then moves the candidate under the trial.
TEST_F(TabletWorkFieldsTest, TheCandidatePagerMovesWhileATrialIsShownWhereItStaysEnabled) {
  Run([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    // The first click comes while no trial is shown, where the pager is enabled. The trial is then
    // set directly in the table, and with the correction mode on the buttons keep the state they
    // had.
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 3;
    d.Click(id::kNextCandidate);
    ASSERT_EQ(core::CurrentOutput, 4);
    core::WorkTable[0].CorrectionAutoMode = 1;
    core::CurrentHistoryStep = 0;
    d.Click(id::kNextCandidate);
    d.Click(id::kNextCandidate);
    d.Click(id::kPreviousCandidate);
    // From 4, two steps forward and one back give 5.
    EXPECT_EQ(core::CurrentOutput, 5);
    EXPECT_EQ(core::CurrentHistoryStep, 0) << "the trial stays shown";
    EXPECT_TRUE(d.Enabled(id::kNextCandidate));
  });
}

TEST_F(TabletWorkFieldsTest, TheCoatTypeComboGivesTheWorkItsTypeOutsideACorrectionStep) {
  core::WorkTable[0].CoatType = 5;
  // Type 5 is put in the file as well as in the table, so the window finds it whichever of the two
  // it takes the work from.
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    EXPECT_EQ(Entries(d, id::kCoatType),
              (std::vector<std::string>{"SOLID  ", "METALLIC", "3-COAT ", "CANDY  ", "Double E", "=FREE= "}));
    EXPECT_EQ(Selected(d, id::kCoatType), 2) << "coat type 5 shows as 3-COAT";
    // Rows and coat types are numbered differently: row 3 gives type 6, row 5 the free type -1 and
    // row 0 type 3. The solid choice must stay last, because the refusal below expects row 0 and
    // type 3 to be kept.
    for (const auto& [row, coat] : {std::pair{3, 6}, {5, -1}, {0, 3}}) {
      Choose(d, id::kCoatType, row);
      EXPECT_EQ(Stored(0).CoatType, coat) << row;
    }
    prompts_.Clear();
    // A shown trial is what makes the next choice a refused one. The combo has already moved to
    // row 1 by then, so the window has to put the selection back as well as leave the work alone.
    core::CurrentHistoryStep = 0;
    Choose(d, id::kCoatType, 1);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Can not change coat type during correction step."});
    EXPECT_EQ(Selected(d, id::kCoatType), 0) << "back to the work's kind";
    EXPECT_EQ(Stored(0).CoatType, 3);
  });
}

TEST_F(TabletWorkFieldsTest, MasterCombosShowAndSetTheWorksCarMakerAndColourCode) {
  // The maker list names each maker once however many pairs it has: these four pairs give AUDI and
  // BMW after the free entry. The code list holds only the codes of the chosen maker.
  maker_pairs_ = {{"AUDI", "A1"}, {"AUDI", "A2"}, {"BMW", "B1"}, {"BMW", "B2"}};
  core::WorkRecord& w = core::WorkTable[0];
  // HeaderText5 holds the car maker and HeaderText3 the colour code.
  CopyToField("BMW", w.HeaderText5);
  CopyToField("B2", w.HeaderText3);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    EXPECT_EQ(Entries(d, id::kCarMaker), (std::vector<std::string>{"=FREE=", "AUDI", "BMW"}));
    EXPECT_EQ(Selected(d, id::kCarMaker), 2);
    EXPECT_EQ(Entries(d, id::kColorCode), (std::vector<std::string>{"=FREE=", "B1", "B2"}));
    EXPECT_EQ(Selected(d, id::kColorCode), 2);

    // Another maker: its codes, the free code entry chosen, the work's code kept until one is picked.
    Choose(d, id::kCarMaker, 1);
    EXPECT_EQ(FromField(Stored(0).HeaderText5), "AUDI");
    EXPECT_EQ(Entries(d, id::kColorCode), (std::vector<std::string>{"=FREE=", "A1", "A2"}));
    EXPECT_EQ(Selected(d, id::kColorCode), 0);
    EXPECT_EQ(FromField(core::WorkTable[0].HeaderText3), "B2");
    // The row counts within the chosen maker's list, so row 2 is now A2, where it was B2 under
    // BMW.
    Choose(d, id::kColorCode, 2);
    EXPECT_EQ(FromField(Stored(0).HeaderText3), "A2");

    // The free maker clears both texts; a code the maker does not have selects the free code.
    Choose(d, id::kCarMaker, 0);
    EXPECT_EQ(FromField(Stored(0).HeaderText5), "");
    EXPECT_EQ(FromField(core::WorkTable[0].HeaderText3), "");
    EXPECT_EQ(Entries(d, id::kColorCode), std::vector<std::string>{"=FREE="});
  });
}

// The emptied work names no car maker: Delete leaves both master combos on their free entries
// and the coat-type combo on the emptied work's two-coat kind.
TEST_F(TabletWorkFieldsTest, DeleteLeavesTheMasterCombosOnTheirFreeEntries) {
  maker_pairs_ = {{"AUDI", "A1"}, {"BMW", "B1"}, {"BMW", "B2"}};
  core::WorkRecord& w = core::WorkTable[0];
  // Solid is row 0 of the coat-type combo and the emptied work's kind is row 1, so the last
  // expectation can hold only if Delete refreshes the combo.
  w.CoatType = 3;
  CopyToField("BMW", w.HeaderText5);
  CopyToField("B2", w.HeaderText3);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  Run([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    ASSERT_EQ(Selected(d, id::kCarMaker), 2);
    // The answer is set before the click because the question is asked and answered while the
    // click is being handled.
    prompts_.Answer(platform::prompt::IDYES);
    d.Click(id::kDelete);
    EXPECT_EQ(Selected(d, id::kCarMaker), 0);
    EXPECT_EQ(Entries(d, id::kColorCode), std::vector<std::string>{"=FREE="});
    EXPECT_EQ(Selected(d, id::kColorCode), 0);
    EXPECT_EQ(Selected(d, id::kCoatType), 1) << "METALLIC";
  });
}

// "New" moves to the first free slot, or says there is none; ">" of the trial pager takes the
// candidate's coat type even when the question is declined, and opens the first batch from it.
TEST_F(TabletWorkFieldsTest, NewWorkAndTheFirstBatchFromTheShownCandidate) {
  Run([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    // Only slot 7 is left without a name, so the search from work 2 passes 3 to 6 and stops there.
    for (int slot = 0; slot < core::kWorkCount; ++slot)
      CopyToField(slot == 7 ? "" : "used", core::WorkTable[slot].Name);
    core::CurrentWork = 2;
    d.Click(id::kNewWork);
    EXPECT_EQ(core::CurrentWork, 7);
    // Moving to a slot does not name it. With this name every slot is in use, and the next "New"
    // has nowhere to go.
    CopyToField("used", core::WorkTable[7].Name);
    prompts_.Clear();
    d.Click(id::kNewWork);
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"All Work Area are Occupied."});
    EXPECT_EQ(core::CurrentWork, 7);

    // Step 0 already holds an unmeasured batch, kind -1, made from candidate 7, while candidate 8
    // is the one shown. Declining the question keeps the window at step -1, yet the work's coat
    // type has by then gone from 0 to the candidate's 4 and been stored.
    core::HistoryRecord& first = core::HistoryTable[0];
    core::ClearHistoryStep(first);
    StepSourceCandidate(first) = 7;
    first.TrialKind = -1;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 8;
    core::OutputRecord& candidate = core::OutputTable[8];
    database::OutputCoatType(candidate) = 4;
    candidate.Formula.Ids[0] = 3, candidate.Formula.Amounts[0] = 40.0;
    core::WorkTable[7].CoatType = 0;
    prompts_.Answer(platform::prompt::IDNO);
    d.Click(id::kNextHistory);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(Stored(7).CoatType, 4) << "taken before the question";

    // Kind 0 marks an empty step. Opening the batch fills it from candidate 8 and turns the kind
    // to -1, made but not yet measured.
    first.TrialKind = 0;
    // The batch weight comes from the work and not from the candidate: the candidate's only amount
    // is 40, but the final weight must be 250.
    engine::BatchSize(core::WorkTable[7]) = 250.0;
    prompts_.Answer(platform::prompt::IDYES);
    d.Click(id::kNextHistory);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(first.TrialKind, -1);
    EXPECT_EQ(first.Formula.Ids[0], 3);
    EXPECT_EQ(StepSourceCandidate(first), 8);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(first), 250.0);
    d.Click(id::kNextHistory);
    EXPECT_EQ(core::CurrentHistoryStep, 0) << "an unmeasured first batch opens no correction";
    // The names go again, or later tests would find every slot in use.
    for (int slot = 0; slot < core::kWorkCount; ++slot) core::WorkTable[slot].Name[0] = '\0';
  });
}

TEST_F(TabletWorkFieldsTest, OnlyTheLastTrialIsDeletedAfterTheQuestion) {
  Run([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    core::ClearHistoryData(0);
    // Three measured trials, each with a spectrum, a formula and a source candidate, so that every
    // field cleared by the deletion differs from its cleared value beforehand.
    for (int k : {0, 1, 2}) {
      core::HistoryRecord& h = core::HistoryTable[k];
      h.TrialKind = 2;
      h.TrialSpectra[0][0] = 0.3;
      h.Formula.Ids[0] = 3, h.Formula.Amounts[0] = 10.0 + k;
      StepSourceCandidate(h) = 4;
    }
    // 7 is a marker in all the flags. Entry 14 is the one watched: it keeps the 7 through each
    // refusal and drops to 0 with the deletion.
    std::fill(std::begin(core::FixFlags(core::WorkTable[0])), std::end(core::FixFlags(core::WorkTable[0])), 7);
    struct Case {
      int shown, k, button;
      std::vector<std::string> texts;
      bool deleted;
    } const cases[] = {
        {2, 2, platform::prompt::IDNO, {"Are you sure delete C2? (y/n)"}, false},
        {-1,
         2,
         platform::prompt::IDYES,
         {"Are you sure delete C2? (y/n)", "This is not histry actual data. Operation Invalidate."},
         false},
        {2,
         1,
         platform::prompt::IDYES,
         {"Are you sure delete C1? (y/n)", "This is not latest data. Operation Invalidate."},
         false},
        {2, 2, platform::prompt::IDYES, {"Are you sure delete C2? (y/n)"}, true},
    };
    // The refused cases run first because they need all three trials in place; the one real
    // deletion comes last. Both refusals by message follow a Yes, so the question is asked before
    // the checks that the shown step is a trial and that the trial is the latest.
    for (const Case& c : cases) {
      prompts_.Clear();
      core::CurrentHistoryStep = c.shown;
      prompts_.Answer(c.button);
      // Called directly, so the trial to delete can differ from the one shown, as in the cases
      // with -1 and 2 and with 2 and 1.
      dlg.DeleteLastTrial(c.k);
      EXPECT_EQ(prompts_.Texts(), c.texts) << c.k;
      EXPECT_EQ(core::HistoryTable[c.k].TrialKind == 0, c.deleted) << c.k;
      EXPECT_EQ(core::FixFlags(core::WorkTable[0])[14], c.deleted ? 0 : 7) << "the weight entries go with the trial";
    }
    // With C2 gone the window falls back to the trial before it.
    EXPECT_EQ(core::CurrentHistoryStep, 1);
    const core::HistoryRecord& cleared = core::HistoryTable[2];
    EXPECT_EQ(cleared.Formula.Ids[0], -1);
    EXPECT_EQ(StepSourceCandidate(core::HistoryTable[2]), -1);
    EXPECT_EQ(cleared.TrialSpectra[0][0], 0.0);
    // A wrong kind is put in memory first, so only a 0 read from the file can satisfy the
    // expectation. The flag below is checked in the same way.
    core::HistoryTable[2].TrialKind = 5;
    ASSERT_EQ(core::AccessHistoryData(0, 2, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[2].TrialKind, 0) << "stored";
    core::FixFlags(core::WorkTable[0])[14] = 7;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::FixFlags(core::WorkTable[0])[14], 0) << "stored with the work";
  });
}

// The hidden value edits keep what is typed with two decimals and store it with the work.
TEST_F(TabletWorkFieldsTest, HiddenValueEditsStoreTwoDecimals) {
  // The edits are hidden and cannot lose the focus to a user's action, so the test sets each text
  // and calls the handler itself.
  Run([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    dlg.SetDlgItemText(id::kTotalColorMaterial, "12.345");
    dlg.OnKillFocusTotalColorMaterial();
    dlg.SetDlgItemText(id::kHidingPower, "7.891");
    dlg.OnKillFocusHidingPower();
    dlg.SetDlgItemText(id::kThickness, "18,5");  // a decimal comma reads as a point
    dlg.OnKillFocusThickness();
    // The handler also writes the kept value back to the edit, with two decimals and padded to six
    // characters: 12.345 becomes " 12.35".
    EXPECT_EQ(d.Text(id::kTotalColorMaterial), " 12.35");
    // This one read refreshes the whole work, so the three checks that follow all look at stored
    // values.
    const core::WorkRecord& w = Stored(0);
    EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(core::WorkTable[0]), 12.35);
    EXPECT_DOUBLE_EQ(w.HidingPowerValue, 7.89);
    EXPECT_FLOAT_EQ(w.JobFloats5240[0], 18.5f);
    EXPECT_EQ(d.Text(id::kThickness), " 18.50");
    // A text that is no number, a negative limit or total, or a number the field cannot keep
    // is refused: the message, and the value and the edit as they were.
    struct Case {
      // Each row pairs an edit with the handler that reads it; the two must belong together, or
      // the typed text is never looked at.
      int edit;
      void (COrbanthDlgKVRS::*leave)();
      const char* typed;
      const char* message;
    };
    const char* const kNoNumber = "Enter a number.";
    const char* const kNegative = "Enter a number of at least 0.";
    // The sign is judged apart from the number: "-1" gets the message about 0, while text, two
    // points and an empty edit get the other. Size counts too: 1e308 is still a valid double but
    // is refused, and 3.4e39 is past the largest float, about 3.4e38.
    const Case cases[] = {
        {id::kHidingPower, &COrbanthDlgKVRS::OnKillFocusHidingPower, "abc", kNoNumber},
        {id::kHidingPower, &COrbanthDlgKVRS::OnKillFocusHidingPower, "7.8.9", kNoNumber},
        {id::kHidingPower, &COrbanthDlgKVRS::OnKillFocusHidingPower, "", kNoNumber},
        {id::kHidingPower, &COrbanthDlgKVRS::OnKillFocusHidingPower, "-1", kNegative},
        {id::kHidingPower, &COrbanthDlgKVRS::OnKillFocusHidingPower, "1e308", kNoNumber},
        {id::kTotalColorMaterial, &COrbanthDlgKVRS::OnKillFocusTotalColorMaterial, "-2", kNegative},
        {id::kThickness, &COrbanthDlgKVRS::OnKillFocusThickness, "3.4e39", kNoNumber},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      prompts_.Clear();
      // Taken before the bad text goes in, since a refusal must bring back exactly this text, such
      // as "  7.89" for the hiding power.
      const std::string before = d.Text(c.edit);
      dlg.SetDlgItemText(c.edit, c.typed);
      (dlg.*c.leave)();
      EXPECT_EQ(d.Text(c.edit), before);
      EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{c.message});
    }
    // Read from the file once more, to show that none of the refused texts was stored.
    EXPECT_DOUBLE_EQ(Stored(0).HidingPowerValue, 7.89);
    EXPECT_DOUBLE_EQ(database::WorkLayerTotal1(core::WorkTable[0]), 12.35);
    EXPECT_FLOAT_EQ(Stored(0).JobFloats5240[0], 18.5f);
  });
}

}  // namespace
}  // namespace app
