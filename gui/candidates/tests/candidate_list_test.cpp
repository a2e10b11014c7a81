/*
 * Tests the list logic behind the candidate dialogs without opening a window, mostly by running
 * the same steps for each edition and comparing where the editions differ. Opening a list sets the
 * choice, page, marks and count; paging and selecting change those globals; accepting adopts the
 * chosen row into the work or a history step, or keeps the marks in history mode. The state is
 * global and not held by the list objects, so tests reset the tables or set the globals between
 * cases.
 */
#include "gui/candidates/candidate_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/tests/candidate_test_support.h"

namespace gui::candidates {
namespace {

using testing::CandidateTest;

// Gives the adoption tests a view of the files beside the tables in memory, so they can tell
// whether an adoption was stored or only made.
class AdoptionTest : public CandidateTest {
 protected:
  // The work as its files hold it, read back into a cleared slot.
  static core::WorkRecord StoredWork() {
    // The record is kept aside and the slot cleared before the read, so nothing still in memory
    // can pass for stored data. Putting it back leaves the test's own state as it was.
    const core::WorkRecord kept = core::WorkTable[0];
    core::ClearWorkSlot(0);
    core::AccessTargetData(0, core::kTargetRead);
    const core::WorkRecord stored = core::WorkTable[0];
    core::WorkTable[0] = kept;
    return stored;
  }
  // Works like `StoredWork`, but saves and puts back only step `t`; checks on other steps belong
  // before the call.
  static core::HistoryRecord StoredStep(int t) {
    const core::HistoryRecord kept = core::HistoryTable[t];
    core::ClearHistoryData(0);
    core::AccessHistoryData(0, t, core::kHistoryRead);
    const core::HistoryRecord stored = core::HistoryTable[t];
    core::HistoryTable[t] = kept;
    return stored;
  }
};

TEST_F(AdoptionTest, EveryEditionRefusesEmptyRowsAndTakesTheWholeFormulaIntoTheWork) {
  for (const CandidateEdition* edition : kEditions) {
    SCOPED_TRACE(edition->name);
    core::ClearOutputData(0);
    core::ClearWorkSlot(0);
    core::WorkTable[0].CoatType = 0;
    // 7 matches no row used here, so finding it unchanged proves that a refusal leaves the current
    // output alone.
    core::CurrentOutput = 7;
    // A cleared row (ids -1, no prediction) and a row no run filled (all zero) are refused.
    std::memset(&core::OutputTable[9], 0, sizeof core::OutputTable[9]);
    for (int empty : {3, 9}) {
      EXPECT_EQ(AdoptCandidate(edition->adoption, empty), Adoption::kRefused) << empty;
      EXPECT_EQ(core::CurrentOutput, 7);
      EXPECT_EQ(core::WorkTable[0].TargetFormula.Ids[0], -1);
    }
    // The furthest page starts at 95 and its five panels end at row 99, so 100 is one past that.
    EXPECT_EQ(AdoptCandidate(edition->adoption, 100), Adoption::kRefused);

    // A multi-layer row brings its slots, additives and coat type, and the work is stored.
    SlotRow(2);
    ASSERT_EQ(AdoptCandidate(edition->adoption, 2), Adoption::kIntoWork);
    EXPECT_EQ(core::CurrentOutput, 2);
    // The checks read the stored record and not the table, so they also prove that adopting wrote
    // the work's files.
    const core::WorkRecord after_slots = StoredWork();
    EXPECT_EQ(after_slots.SelectedOutput, 2);
    EXPECT_EQ(after_slots.CoatType, 108);
    EXPECT_EQ(after_slots.TargetSlotFormula.Ids[1], 7);
    EXPECT_EQ(after_slots.TargetSlotFormula.Classes[1], 2);
    EXPECT_EQ(after_slots.TargetSlotFormula.Layers[2], 1);
    EXPECT_DOUBLE_EQ(after_slots.TargetSlotFormula.Amounts[2], 7.0);
    EXPECT_EQ(after_slots.ExtraIds[6], 9);
    EXPECT_FLOAT_EQ(after_slots.ExtraAmounts[6], 0.25f);

    // A grouped row after it leaves no slot or additive of the multi-layer formula behind,
    // and a row without a coat type of its own keeps the work's.
    core::WorkTable[0].CoatType = 4;
    // Plants slots that the adoption has to clear. If it copied only the grouped formula, the -1
    // checks below would fail.
    StaleSlots(core::WorkTable[0]);
    GroupedRow(5, 10);
    ASSERT_EQ(AdoptCandidate(edition->adoption, 5), Adoption::kIntoWork);
    const core::WorkRecord after_grouped = StoredWork();
    EXPECT_EQ(after_grouped.CoatType, 4);
    // Ids count up from the second argument of `GroupedRow`, so index 2 holds 10 + 2 = 12.
    EXPECT_EQ(after_grouped.TargetFormula.Ids[2], 12);
    EXPECT_DOUBLE_EQ(after_grouped.TargetFormula.Amounts[3], 40.0);
    for (int s = 0; s < core::kSlotCount; ++s) EXPECT_EQ(after_grouped.TargetSlotFormula.Ids[s], -1) << s;
    for (int a = 0; a < core::kExtraMaterials; ++a) EXPECT_EQ(after_grouped.ExtraIds[a], -1) << a;
  }
}

TEST_F(AdoptionTest, ACorrectionGoesIntoTheCurrentStepAndOnlyTheStandardListNeedsATrial) {
  for (const CandidateEdition* edition : kEditions) {
    SCOPED_TRACE(edition->name);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::ClearWorkSlot(0);
    // Value 1 directs the adoption at a history step instead of the work.
    core::WorkTable[0].CorrectionAutoMode = 1;
    core::CurrentHistoryStep = -1;
    SlotRow(4, 109);
    const Adoption without_trial = AdoptCandidate(edition->adoption, 4);
    // With no current step the standard list falls back to the work and leaves the step at -1. The
    // other editions take step 0 and make it current.
    if (edition == &kStandardEdition) {
      EXPECT_EQ(without_trial, Adoption::kIntoWork);
      EXPECT_EQ(core::CurrentHistoryStep, -1);
    } else {
      EXPECT_EQ(without_trial, Adoption::kIntoStep);
      EXPECT_EQ(core::CurrentHistoryStep, 0);
    }
    core::CurrentHistoryStep = 3;
    // Differs from the adopted row 4, so a change to the work's own choice would show.
    core::WorkTable[0].SelectedOutput = 1;
    // Gives the now current step 3 a trial, which is what the standard list was lacking above.
    core::HistoryTable[3].TrialKind = 1;
    ASSERT_EQ(AdoptCandidate(edition->adoption, 4), Adoption::kIntoStep);
    EXPECT_EQ(core::CurrentOutput, 4);
    EXPECT_EQ(core::WorkTable[0].SelectedOutput, 1);  // the work's own choice stays
    EXPECT_EQ(core::WorkTable[0].CoatType, 109);
    const core::HistoryRecord step = StoredStep(3);
    // Row 4 carries five geometries, so spectra 0 to 4 are filled and the sixth stays zero.
    EXPECT_DOUBLE_EQ(step.TrialSpectra[4][30], 0.3);
    EXPECT_EQ(step.TrialSpectra[5][0], 0.0);  // five geometries
    EXPECT_EQ(step.Slots.Ids[0], 4);
    EXPECT_EQ(step.ExtraIds[0], 3);
    EXPECT_EQ(step.TrialKind, 1);
  }
}

TEST_F(AdoptionTest, TheDatabaseEditModeMakesTheEntryAMarkedTrialWithoutWritingFiles) {
  for (const CandidateEdition* edition : kEditions) {
    SCOPED_TRACE(edition->name);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::ClearWorkSlot(0);
    // The step weights checked below must all come out as this batch quantity.
    database::WorkBatchQuantity(core::WorkTable[0]) = 250.0;
    database::UserDbEditMode = 1;
    core::CurrentHistoryStep = -1;
    GroupedRow(1, 20, 4);
    core::OutputTable[1].OutputMark2 = 17;  // the entry
    core::OutputTable[1].OutputMark3 = 6;   // its step
    std::strcpy(core::OutputTable[1].HeaderText3, "RED-77");
    core::CandidateTargetSpectra[1][2].fill(0.55);
    // A kind left on another step, which the adoption must clear so that only the new trial
    // remains.
    core::HistoryTable[2].TrialKind = 2;
    const Adoption a = AdoptCandidate(edition->adoption, 1);
    // Editions without the edit mode adopt into the work as usual, and the step checks do not
    // apply to them.
    if (!edition->adoption.edit_mode_applies) {
      EXPECT_EQ(a, Adoption::kIntoWork);  // the others know no edit mode
      continue;
    }
    ASSERT_EQ(a, Adoption::kIntoStep);
    // The tablet list puts the trial at the entry's own step, 6 from `OutputMark3`; any other
    // edition with the edit mode uses step 0.
    const int t = edition == &kTabletEdition ? 6 : 0;
    EXPECT_EQ(core::CurrentHistoryStep, t);
    core::HistoryRecord& step = core::HistoryTable[t];
    EXPECT_EQ(step.TrialKind, 2);
    EXPECT_EQ(HistoryStepMark(core::HistoryTable[t]), 1);
    EXPECT_EQ(core::HistoryTable[2].TrialKind, 0);  // every other step's kind is cleared
    // The list and the main panel show the step on its batch after the step, for both coats.
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(step), 250.0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(step), 250.0);
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(step), 250.0);
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(step), 250.0);
    EXPECT_DOUBLE_EQ(step.StepDoubles[1], 0.0);  // no other materials
    EXPECT_EQ(step.Formula.Ids[0], 20);
    // The target spectra come from the candidate's row: row 1, geometry 2 was filled with 0.55
    // above.
    EXPECT_DOUBLE_EQ(core::WorkTable[0].TargetSpectra[2][0], 0.55);
    EXPECT_STREQ(core::WorkTable[0].HeaderText3, "RED-77");
    EXPECT_EQ(core::WorkTable[0].CoatType, 4);
    EXPECT_EQ(StoredStep(t).TrialKind, 0);  // nothing stored: the window stores the work afterwards
  }
}

// One paging run: the page starts at `start`, the commands are applied in order, and `expected` is
// the first row afterwards. `count` is the candidate count, which only some editions use as a
// bound.
struct PageCase {
  const CandidateEdition* edition;
  int mode, count, start;
  std::vector<int> commands;
  int expected;
};

TEST_F(CandidateTest, PagingStopsAtEachEditionsBounds) {
  // The standard list ends at 95 whatever the count, so 93 + 5 = 98 becomes 95. The tablet list
  // has four panels and stops at count less four: 6 - 4 = 2, and 0 for 3 candidates. The weighing
  // list lets the count hold back single steps only: with 7 candidates they stop at 3, while steps
  // of five run on to 95.
  const PageCase cases[] = {
      {&kStandardEdition, 0, 0, 0, {kPageForward5, kPageForward5, kPageForward5, kPageForward5}, 20},
      {&kStandardEdition, 0, 0, 93, {kPageForward5}, 95},
      {&kStandardEdition, 0, 0, 95, {kPageForward1}, 95},
      {&kStandardEdition, 1, 0, 0, {kPageForward5, kPageForward5}, 5},
      {&kStandardEdition, 0, 0, 3, {kPageBack5}, 0},
      {&kStandardEdition, 1, 0, 2, {kPageForward1}, 3},
      {&kTabletEdition, 0, 6, 0, {kPageForward5}, 2},
      {&kTabletEdition, 0, 6, 2, {kPageForward1}, 2},
      {&kTabletEdition, 0, 6, 2, {kPageBack5}, 0},
      {&kTabletEdition, 0, 3, 0, {kPageForward1, kPageForward5}, 0},
      {&kTabletEdition, 1, 0, 0, {kPageForward5, kPageForward5}, 4},
      {&kTabletEdition, 1, 0, 0, {kPageForward1}, 0},
      {&kCommandFileEdition, 0, 0, 95, {kPageForward1}, 95},
      {&kCommandFileEdition, 1, 0, 2, {kPageForward5}, 5},
      {&kWeighingEdition, 0, 7, 0, {kPageForward1, kPageForward1, kPageForward1, kPageForward1}, 3},
      {&kWeighingEdition, 0, 0, 0, {kPageForward1}, 0},
      {&kWeighingEdition, 0, 7, 90, {kPageForward5, kPageForward5}, 95},
      {&kWeighingEdition, 1, 0, 3, {kPageBack1, kPageForward1}, 3},
      {&kWeighingEdition, 1, 0, 3, {kPageForward5}, 5},
      {&kEightLanguageEdition, 1, 0, 3, {kPageForward5}, 5},
      {&kEightLanguageEdition, 0, 0, 3, {kPageBack1, kPageBack5}, 0},
  };
  for (const PageCase& c : cases) {
    // A fresh list needs no opening here, because paging works on the globals set next. Calling
    // `OpenList` would put the page back to 0.
    CandidateListBase list(*c.edition);
    core::CandidateDialogMode = c.mode;
    core::CandidateCount = c.count;
    core::CandidatePageFirst = c.start;
    for (int command : c.commands) list.Page(command);
    EXPECT_EQ(core::CandidatePageFirst, c.expected) << c.edition->name << " mode " << c.mode << " from " << c.start;
  }
}

TEST_F(CandidateTest, OpeningSetsTheChoiceTheMarksAndTheCount) {
  core::WorkTable[0].SelectedOutput = 4;
  core::CurrentOutput = 9;
  GroupedRow(0, 1);
  GroupedRow(1, 1);
  // The gap separates the two ways of counting: the tablet list counts up to the last filled row,
  // 5 + 1 = 6, while the weighing list stops at the first empty row and gets 2.
  GroupedRow(5, 1);  // row 2 to 4 empty
  CandidateListBase tablet(kTabletEdition), weighing(kWeighingEdition), standard(kStandardEdition);
  tablet.OpenList();
  EXPECT_EQ(core::CandidateCount, 6);  // over all rows
  weighing.OpenList();
  EXPECT_EQ(core::CandidateCount, 2);  // the leading rows
  EXPECT_EQ(core::CandidateChosen, 4);
  // With auto mode 1 the list opens at the current output, 9, and not at the work's selected
  // output, 4. Page 7 is there to show that opening returns to the first page.
  core::WorkTable[0].CorrectionAutoMode = 1;
  core::CurrentHistoryStep = 2;
  core::CandidatePageFirst = 7;
  standard.OpenList();
  EXPECT_EQ(core::CandidateChosen, 9);
  EXPECT_EQ(core::CandidatePageFirst, 0);
  core::WorkTable[0].CorrectionAutoMode = 2;  // only exactly 1 opens at the current output
  standard.OpenList();
  EXPECT_EQ(core::CandidateChosen, 4);

  // In history mode the choice is the current step, still 2 from above, and each step's mark is
  // copied into the working marks.
  core::CandidateDialogMode = 1;
  HistoryStepMark(core::HistoryTable[3]) = 1;
  standard.OpenList();
  EXPECT_EQ(core::CandidateChosen, 2);
  EXPECT_EQ(core::CandidateStepMarks[3], 1);
  EXPECT_EQ(core::CandidateStepMarks[4], -1);  // a cleared step's mark word
}

TEST_F(CandidateTest, HistorySelectionFlipsOnlyCalculatedStepsAndOkKeepsTheMarks) {
  core::CandidateDialogMode = 1;
  for (int s = 0; s < core::kHistorySteps; ++s) HistoryStepMark(core::HistoryTable[s]) = 0;
  // Step 1 has the kind whose mark can be flipped. Step 2 has the kind that can be chosen but not
  // marked.
  core::HistoryTable[1].TrialKind = 2;
  core::HistoryTable[2].TrialKind = 1;
  for (const CandidateEdition* edition : kEditions) {
    SCOPED_TRACE(edition->name);
    CandidateListBase list(*edition);
    list.OpenList();
    // The return value tells the caller whether choosing also adopts, which is a property of the
    // edition.
    EXPECT_EQ(list.Select(1), edition->select_adopts);
    EXPECT_EQ(core::CandidateChosen, 1);
    EXPECT_EQ(core::CandidateStepMarks[1], 1);
    list.Select(2);
    EXPECT_EQ(core::CandidateChosen, 2);
    EXPECT_EQ(core::CandidateStepMarks[2], 0);             // entered by hand: chosen, not marked
    EXPECT_EQ(HistoryStepMark(core::HistoryTable[1]), 0);  // nothing kept before OK
    // The mark of step 1 runs 1, 0, 1 over the three selections, so it is set when `Accept` copies
    // the working marks into the history.
    list.Select(1);
    EXPECT_EQ(core::CandidateStepMarks[1], 0);  // twice restores it
    list.Select(1);
    EXPECT_EQ(list.Accept(), Adoption::kMarksKept);
    EXPECT_EQ(HistoryStepMark(core::HistoryTable[1]), 1);
    // The history outlives the list, so the mark is cleared again for the next edition.
    HistoryStepMark(core::HistoryTable[1]) = 0;
  }
}

TEST_F(CandidateTest, SelectChoosesTheEntryOfItsPanel) {
  core::CandidatePageFirst = 2;
  CandidateListBase tablet(kTabletEdition);
  // The entry is the page's first row plus the panel index, 2 + 3 = 5. An index past the last
  // panel returns false and leaves the choice alone.
  EXPECT_TRUE(tablet.Select(3));
  EXPECT_EQ(core::CandidateChosen, 5);
  EXPECT_FALSE(tablet.Select(4));  // no fifth panel
  EXPECT_EQ(core::CandidateChosen, 5);
}

// Which editions each edition rule of the lists holds for; every other code has none.
TEST(CandidateEditionRulesTest, EachRuleHoldsForItsEditions) {
  // Names a rule by a pointer to its member, so one loop can test every flag against the edition
  // codes that should have it.
  struct Case {
    const char* rule;
    bool CandidateEditionRules::*field;
    std::set<int> editions;
  };
  const Case cases[] = {{"short names", &CandidateEditionRules::short_colorant_names, {12}},
                        {"weighing face", &CandidateEditionRules::weighing_face, {12}},
                        {"eight-language face", &CandidateEditionRules::eight_language_face, {5, 13}},
                        {"cost option", &CandidateEditionRules::cost_option, {8}},
                        {"graininess", &CandidateEditionRules::graininess_line, {8}},
                        {"grouped price", &CandidateEditionRules::grouped_price, {5}}};
  // Runs through the codes from -1 to 20, so a rule that also held for an unlisted code in that
  // range, negative or not, would fail.
  for (const Case& c : cases)
    for (int e = -1; e <= 20; ++e) EXPECT_EQ(CandidateRulesFor(e).*c.field, c.editions.count(e) == 1) << c.rule << e;
}

}  // namespace
}  // namespace gui::candidates
