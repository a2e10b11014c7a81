// The tablet window's measurement, colorant selection, formula-edit, simulation and Copy To
// buttons, with their dialogs answered by stand-ins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editions/tablet/tablet_window.h"
#include "app/editions/tablet/tests/tablet_window_fixture.h"
#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/pickers/master_pickers.h"
#include "gui/primarydata/accuracy_dialog.h"
#include "gui/readings/compact_measure_byk3.h"
#include "gui/selection/colorant_selection_dialog.h"
#include "gui/selection/correction_selection_dialog.h"
#include "gui/simulation/compact/compact_dialogs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = kvrs_ids;
using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using tablet_testing::TabletWindowTest;

// The dialog ids are the keys under which the tests register their answers; Answered() then lists
// the ids in the order the dialogs were opened.
constexpr int kCompactMeasure = gui::readings::kCompactByk3DialogId;
constexpr int kSimulate = gui::simulation::kCompactTabletDialogId;

// The same reflectance at each wavelength of all geometries, so the order of two lightnesses can
// be read from the arguments: Flat(0.3) is darker than Flat(0.45).
core::AngleSpectra Flat(double v) {
  core::AngleSpectra s{};
  for (auto& g : s) g.fill(v);
  return s;
}

// A measurement dialog that reads `spectra`.
std::function<int()> Reads(const core::AngleSpectra& spectra) {
  // The spectra are captured by copy. Callers pass a temporary such as Flat(0.45), which is gone
  // by the time the dialog opens and the answer runs.
  return [spectra] {
    core::MeasurementResult.Spectra = spectra;
    return IDOK;
  };
}

// Clears the tables in memory before reading, so that what a test checks afterwards comes from the
// store and not from what the window left behind. A failed ASSERT ends this helper alone; the
// calling test goes on.
void ReadWork0() {
  core::ClearTargetData(0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  for (int step = 0; step < core::kHistorySteps; ++step)
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryRead), 0);
}

// The builders that store records are called before RunTablet, so the window opens on them.
// Whatever a test assigns inside RunTablet changes the tables in memory and reaches the store only
// if the pressed button writes it.
class TabletButtonsTest : public TabletWindowTest {
 protected:
  // Work 0 with only its first step, measured at 0.3, of 640 g.
  static void MeasuredFirstStepOf640Grams() {
    ClearStoredHistory();
    core::HistoryRecord& first = core::HistoryTable[0];
    first.TrialKind = 2;
    first.TrialSpectra = Flat(0.3);
    // FinalWeight returns a reference into the record, so this assignment has to come before the
    // write that stores the step.
    engine::FinalWeight(first) = 640.0;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  }
  // Work 0: a target of 0.5, steps 0 and 1 measured at 0.3 and 0.4 with stale colour blocks, an
  // empty step 2 and a step 3 beyond the gap.
  static void ThreeStoredSteps(int correction_type) {
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra = Flat(0.5);
    w.CorrectionType = static_cast<std::int16_t>(correction_type);
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    // Step 2 is skipped on purpose: a walk from step 0 stops there, while step 3 is stored and can
    // show whether something went past the gap.
    for (int step : {0, 1, 3}) {
      core::HistoryRecord& h = core::HistoryTable[step];
      h.TrialSpectra = Flat(step == 0 ? 0.3 : 0.4);
      h.TrialKind = 2;
      // Entry 3 of a geometry's block is its colour difference. 99.0 marks the block as stale: if
      // it is still there after a press, the step was not compared again.
      h.ColourValues[0][3] = 99.0;
      ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryWrite), 0);
    }
  }

  // Work 0 with a measured target, CoatType -1, 500 g, and candidate 5 of coat type 4 with a
  // formula of colorant 7.
  static void CandidateFive(int step0_kind) {
    // Work and candidate differ wherever a test must tell them apart: coat type -1 against 4, and
    // colorant 2 in step 0 against colorant 7 in the candidate.
    core::WorkRecord& w = core::WorkTable[0];
    w.TargetSpectra = Flat(0.5);
    w.CoatType = -1;
    engine::BatchSize(w) = 500.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ClearStoredHistory();
    // Kind 0 leaves step 0 unwritten, so a first batch has to take its formula from the candidate.
    // Another kind stores a step 0 that already has a formula, with colorant 2.
    if (step0_kind != 0) {
      core::HistoryRecord& first = core::HistoryTable[0];
      for (auto& i : first.Formula.Ids) i = -1;
      first.Formula.Ids[0] = 2;
      first.TrialKind = step0_kind;
      ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    }
    core::ClearOutputData(0);
    core::OutputRecord& o = core::OutputTable[5];
    // A slot holding -1 is empty. The ids are emptied first so that colorant 7 is the candidate's
    // one colorant.
    for (auto& i : o.Formula.Ids) i = -1;
    o.Formula.Ids[0] = 7;
    o.Formula.Amounts[0] = 30.0;
    database::OutputCoatType(o) = 4;
    ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  }

  // A history step of -1 means that no step is shown, and the buttons then act on the candidate.
  // Both values are set directly, without paging through the window's controls.
  static void ShowCandidate(int c) {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = c;
  }
};

// The accuracy check judges a work of no coat type yet by the two-coat structure.
TEST_F(TabletButtonsTest, AccuracyOfAWorkWithoutCoatTypeIsTheTwoCoatStructure) {
  CandidateFive(2);
  RunTablet([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    core::CurrentHistoryStep = 0;
    core::HistoryTable[0].TrialKind = 2;
    core::WorkTable[0].CoatType = -1;
    testkit::ModalAnswers answers;
    // 99 is a start value the check cannot accept, so the test also fails if the dialog never
    // opens and the answer never runs.
    int code = 99;
    answers.AnswerNext(gui::primarydata::kAccuracyDialogId, [&] {
      // Read while the dialog is up, when the button handler has already filled the dialog's
      // input.
      code = core::AccuracyInput.StructureCode;
      return IDOK;
    });
    dlg.OnAccuracy();  // the button stays hidden in this window's template
    EXPECT_EQ(code, 0);
  });
}

TEST_F(TabletButtonsTest, TargetColorComparesTheStepsUpToTheGapAndWithTypeTwoMakesTheFirstTrial) {
  // Both correction types start from freshly stored steps. With type 0 the trials stay and are
  // compared with the new target; with type 2 the reading also becomes step 0's trial.
  for (int type : {0, 2}) {
    SCOPED_TRACE(type);
    ThreeStoredSteps(type);
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
      // Model 19 measures through the compact dialog. Further tests below use model 12, which
      // opens the general measurement dialog, and model 7, which opens neither.
      core::CurrentInstrumentModel = 19;
      testkit::ModalAnswers answers;
      // 0.45 lies below the old target of 0.5 and above both trials of 0.3 and 0.4, so the new
      // target can be told from the old one and the trials remain the darker side.
      answers.Answer(kCompactMeasure, Reads(Flat(0.45)));
      d.Click(id::kTargetColor);
      EXPECT_EQ(answers.Answered(), std::vector<int>{kCompactMeasure});
      if (type == 2) {
        EXPECT_EQ(core::CurrentHistoryStep, 0);
      }
    });
    ReadWork0();
    EXPECT_FLOAT_EQ(core::WorkTable[0].TargetSpectra[2][10], 0.45f) << "the target is stored";
    const core::HistoryRecord& first = core::HistoryTable[0];
    if (type == 2) {
      // Trial and target are the same reading, so they match exactly and the differences below are
      // exactly zero, not merely small.
      EXPECT_EQ(first.TrialSpectra, core::WorkTable[0].TargetSpectra);
      EXPECT_EQ(first.TrialKind, 2);
      for (const auto& g : first.ColourValues)
        for (double v : g) EXPECT_EQ(v, 0.0);
    } else {
      // With type 0 step 0 keeps its own 0.3. Against the new 0.45 its lightness difference, entry
      // 0, is negative and its total difference, entry 3, is positive.
      EXPECT_FLOAT_EQ(first.TrialSpectra[0][0], 0.3f);
      EXPECT_GT(first.ColourValues[0][3], 0.0);
      EXPECT_LT(first.ColourValues[0][0], 0.0) << "the darker trial minus the target";
    }
    EXPECT_NE(core::HistoryTable[1].ColourValues[0][3], 99.0) << "step 1 compared with the new target";
    EXPECT_EQ(core::HistoryTable[3].ColourValues[0][3], 99.0) << "a step beyond the gap keeps its block";
  }
}

TEST_F(TabletButtonsTest, AMeasurementCancelledOrOnAnotherInstrumentStoresNothing) {
  ThreeStoredSteps(2);
  // CandidateFive does not touch the correction type, so the 2 set just before stays in the work:
  // a reading wrongly accepted as a target would also make a first trial.
  CandidateFive(0);
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    testkit::ModalAnswers answers;
    answers.Answer(kCompactMeasure, [] {
      // The reading is left in the shared result although the dialog is cancelled. A handler that
      // looked at the spectra and not at the return code would store 0.1.
      core::MeasurementResult.Spectra = Flat(0.1);
      return IDCANCEL;
    });
    // This answer accepts its reading, so if either model opened the general dialog by mistake,
    // 0.1 would be stored and the checks at the end would fail.
    answers.Answer(gui::measurement::kMeasureDialogId, Reads(Flat(0.1)));
    for (int model : {19, 7}) {
      core::CurrentInstrumentModel = model;
      ShowCandidate(5);
      d.Click(id::kTargetColor);
      d.Click(id::kTrialColor);
      EXPECT_EQ(core::CurrentHistoryStep, -1);
    }
    // Both entries come from model 19, one for the target button and one for the trial button.
    EXPECT_EQ(answers.Answered(), (std::vector<int>{kCompactMeasure, kCompactMeasure})) << "model 7 opens none";
  });
  ReadWork0();
  // 0.5 and -1 are the values CandidateFive stored. A trial taken from the candidate would have
  // changed the coat type to 4 and given step 0 a kind.
  EXPECT_FLOAT_EQ(core::WorkTable[0].TargetSpectra[0][0], 0.5f);
  EXPECT_EQ(core::WorkTable[0].CoatType, -1);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
}

TEST_F(TabletButtonsTest, TrialColorFromACandidateMakesTheFirstBatch) {
  struct Case {
    int step0_kind;
    int formula_id;  // what step 0 holds afterwards
  } const cases[] = {{0, 7}, {-1, 2}};
  // With kind 0 the batch takes the candidate's formula, colorant 7, and remembers candidate 5 as
  // its source. With kind -1 step 0 already holds colorant 2, which stays, and the source is -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step0_kind);
    CandidateFive(c.step0_kind);
    RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
      core::CurrentInstrumentModel = 12;
      ShowCandidate(5);
      testkit::ModalAnswers answers;
      std::string name;
      answers.Answer(gui::measurement::kMeasureDialogId, [&] {
        // The sample name is taken while the dialog is open, since the handler passes it in the
        // same shared block that receives the result.
        name = platform::text::FromField(core::MeasurementResult.Texts[0]);
        core::MeasurementResult.Spectra = Flat(0.35);
        return IDOK;
      });
      d.Click(id::kTrialColor);
      EXPECT_NE(name.find("IWO000_C005T"), std::string::npos) << name;
      EXPECT_EQ(core::CurrentHistoryStep, 0);
      // Once the first batch exists the window shows a history step, so the candidate controls are
      // off and the formula edit is on.
      EXPECT_FALSE(d.Enabled(id::kPreviousCandidate));
      EXPECT_FALSE(d.Enabled(id::kNextCandidate));
      EXPECT_FALSE(d.Enabled(id::kCandidate));
      EXPECT_TRUE(d.Enabled(id::kFormulaEdit));
    });
    ReadWork0();
    core::HistoryRecord& first = core::HistoryTable[0];
    EXPECT_EQ(core::WorkTable[0].CoatType, 4) << "the candidate's coat type for good";
    EXPECT_EQ(first.Formula.Ids[0], c.formula_id);
    EXPECT_EQ(StepSourceCandidate(first), c.step0_kind == 0 ? 5 : -1);
    // 500 g is the batch size CandidateFive gave the work. Neither case stores a final weight in
    // step 0, so the value must have come from the work.
    EXPECT_DOUBLE_EQ(engine::FinalWeight(first), 500.0) << "the work's amount in any case";
    EXPECT_EQ(first.TrialKind, 2);
    EXPECT_EQ(core::TrialMeasuredMark(first), 1);
    EXPECT_FLOAT_EQ(first.TrialSpectra[1][3], 0.35f);
  }
}

TEST_F(TabletButtonsTest, SetComponentsChoosesTheSelectionAndRefusesACorrectionWithoutTarget) {
  ClearStoredHistory();
  for (int step : {0, 1}) {
    core::HistoryRecord& h = core::HistoryTable[step];
    h.TrialKind = 2;
    // Step 0 gets colorant 3 and step 1 colorant 4, so that the formula a correction starts from
    // names its step.
    h.Formula.Ids[0] = 3 + step;
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryWrite), 0);
  }
  RunTablet([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    testkit::ModalAnswers answers;
    answers.Answer(gui::selection::kSelectDialogId, [] { return IDCANCEL; });
    answers.Answer(gui::selection::kCorrectionSelectDialogId, [] { return IDCANCEL; });
    core::WorkTable[0].CoatType = 1;
    struct Case {
      int language;
      std::vector<std::string> texts;
    } const cases[] = {{0, {"Nothing Target Information."}}, {5, {"ターゲット情報が設定されていません."}}, {1, {}}};
    // Step 1 is shown, so the press asks for a correction, which a two-coat work without a target
    // is refused. Language 0 and 5 have a text; language 1 is refused silently.
    core::CurrentHistoryStep = 1;
    for (const Case& c : cases) {
      core::CurrentLanguage = c.language;
      prompts_.Clear();
      // 5 is none of the kinds expected here, so the -1 checked below proves that the press itself
      // set the value.
      core::TextureKind = 5;
      dlg.OnSetComponents();
      EXPECT_EQ(prompts_.Texts(), c.texts) << c.language;
      EXPECT_EQ(core::TextureKind, -1);
    }
    EXPECT_TRUE(answers.Answered().empty()) << "no dialog without a target";
    core::CurrentLanguage = 0;

    core::WorkTable[0].TargetSpectra = Flat(0.5);
    core::WorkTable[0].TextureValues[0] = 1.5f;  // texture without image bands
    dlg.OnSetComponents();
    // With step 1 shown the formula comes from step 0, colorant 3, and not from the shown step's
    // colorant 4.
    EXPECT_EQ(core::CorrectionTrialFormula.Ids[0], 3) << "the correction starts from the step before";
    EXPECT_EQ(core::TextureKind, 3);
    // At step 0 there is no earlier step to correct, so the same button opens the ordinary
    // colorant selection.
    core::CurrentHistoryStep = 0;
    dlg.OnSetComponents();
    EXPECT_EQ(answers.Answered(),
              (std::vector<int>{gui::selection::kCorrectionSelectDialogId, gui::selection::kSelectDialogId}));
  });
}

// A work of no coat type is a solid when its candidate is: its correction needs no target.
TEST_F(TabletButtonsTest, SetComponentsTakesAWorkWithoutCoatTypeAsItsSolidCandidate) {
  ClearStoredHistory();
  for (int step : {0, 1}) {
    core::HistoryTable[step].TrialKind = 2;
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryWrite), 0);
  }
  RunTablet([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    testkit::ModalAnswers answers;
    answers.Answer(gui::selection::kCorrectionSelectDialogId, [] { return IDCANCEL; });
    core::WorkRecord& w = core::WorkTable[0];
    // The work has neither coat type nor target, so the coat type 3 of the shown candidate is what
    // lets the press through. Without it the press would end in the missing-target refusal.
    w.CoatType = -1;
    w.TargetSpectra = core::AngleSpectra{};
    core::CurrentOutput = 2;
    database::OutputCoatType(core::OutputTable[2]) = 3;
    core::CurrentHistoryStep = 1;
    prompts_.Clear();
    core::TextureKind = 5;
    dlg.OnSetComponents();
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{});
    EXPECT_EQ(core::TextureKind, 0);
    EXPECT_EQ(answers.Answered(), std::vector<int>{gui::selection::kCorrectionSelectDialogId});
  });
}

// Leaving the batch edit with nothing typed keeps what the shown step weighed; a typed amount
// sets it.
TEST_F(TabletButtonsTest, LeavingTheBatchEditUntypedKeepsTheWeighedTotal) {
  MeasuredFirstStepOf640Grams();
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    // Changed after the window opened, so the edit still shows the older 640 g. If leaving the
    // edit took its text as input, the weighed 652.5 would fall back to 640.
    engine::FinalWeight(core::HistoryTable[0]) = 652.5;  // what the scale weighed
    ASSERT_TRUE(d.Focus(id::kBatchAmount));
    ASSERT_TRUE(d.Leave(id::kBatchAmount));
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 652.5);
    d.Type(id::kBatchAmount, "700");
    d.Leave(id::kBatchAmount);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 700.0);
    // No weight is negative, nor longer than the edit's 15 characters: refused, the batch kept.
    const std::string shown = d.Text(id::kBatchAmount);
    prompts_.Clear();
    // Each text fails in its own way: -2 is below zero, 1e308 is short enough but not accepted as
    // a weight, and the last one has 16 characters where 15 are allowed. The edit shows the former
    // amount again each time.
    for (const char* typed : {"-2", "1e308", "1234567890123456"}) {
      d.Type(id::kBatchAmount, typed);
      d.Leave(id::kBatchAmount);
      EXPECT_EQ(d.Text(id::kBatchAmount), shown) << typed;
      EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 700.0) << typed;
    }
    // One message for each refused text, in the order typed; the earlier prompts were cleared.
    EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{"Enter a number of at least 0.", "Enter a number.",
                                                          "Enter no more than 15 characters."}));
  });
}

TEST_F(TabletButtonsTest, SimulationOnAMeasuredStepMakesItAFormulaAndTakesItsAmount) {
  MeasuredFirstStepOf640Grams();
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    testkit::ModalAnswers answers;
    std::vector<int> modes;
    answers.Answer(kSimulate, [&] {
      // The mode is recorded while the dialog is open: 0 from the simulation button, 1 from the
      // formula edit, and 1 again from the second simulation, which leaves the value set before
      // it.
      modes.push_back(core::SimulationEditMode);
      return IDOK;
    });
    d.Click(id::kSimulation);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 1) << "the measurement no longer belongs to the formula";
    EXPECT_EQ(d.Text(id::kBatchAmount), " 640.0");
    // After the dialog the amount has one decimal whatever the amount format.
    const int decimals = core::CurrentWeightDecimals;
    core::CurrentWeightDecimals = 1;
    d.Click(id::kFormulaEdit);
    core::CurrentWeightDecimals = decimals;
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 1);
    EXPECT_EQ(d.Text(id::kBatchAmount), " 640.0");
    // Simulation 2 keeps whichever mode the dialog was left in.
    core::SimulationEditMode = 1;
    dlg.OnSimulation2();
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 1}));
  });
  ReadWork0();
  // Kind 1 and the 640 g are read back from the store. The work's batch size was never set by this
  // test, so it can only have come from the step's final weight.
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 1);
  EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 640.0) << "the work is stored with the step's amount";
}

// The grams typed for a candidate set the work's batch; it is stored with the candidate, so the
// candidate reads the same grams when the work is opened again. A cancelled edit stores nothing.
TEST_F(TabletButtonsTest, FormulaEditOfACandidateKeepsTheBatchItLeaves) {
  CandidateFive(0);
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS&) {
    testkit::ModalAnswers answers;
    ShowCandidate(5);
    answers.AnswerNext(kSimulate, [] {
      // The grams change in memory before the dialog is cancelled, so the check that follows shows
      // whether the cancelled press wrote them.
      engine::BatchSize(core::WorkTable[0]) = 502.0;
      return IDCANCEL;
    });
    d.Click(id::kFormulaEdit);
    // Reading the work again also replaces the cancelled 502 in memory with the stored 500, so the
    // second edit starts clean.
    ReadWork0();
    EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 500.0) << "cancelled";
    ShowCandidate(5);
    answers.AnswerNext(kSimulate, [] {
      engine::BatchSize(core::WorkTable[0]) = 502.0;  // what the dialog's OK leaves
      return IDOK;
    });
    d.Click(id::kFormulaEdit);
  });
  ReadWork0();
  EXPECT_DOUBLE_EQ(engine::BatchSize(core::WorkTable[0]), 502.0);
}

TEST_F(TabletButtonsTest, SimulationsOfACandidateUseItsCoatTypeExceptTheThirdWhichHidesTheWindow) {
  CandidateFive(0);
  // The work has its own coat type 1 here, against the candidate's 4, so that the value recorded
  // in the dialog tells whose coat type was used.
  core::WorkTable[0].CoatType = 1;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::MeasureConditions.MeasureType = 3;
  RunTablet([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    // Set again once the window is open, so that the value compared at the end is known whatever
    // the opening did to it.
    core::MeasureConditions.MeasureType = 3;
    const platform::gfx::Rect placed = dlg.GetWindowRect();
    testkit::ModalAnswers answers;
    std::vector<int> coats, measure_types;
    platform::gfx::Rect during{};
    answers.Answer(kSimulate, [&] {
      coats.push_back(core::WorkTable[0].CoatType);
      // Each dialog overwrites this rectangle, so a check sees the window as it stood during the
      // latest simulation: the second one first, then the third.
      during = dlg.GetWindowRect();
      core::OutputTable[5].Formula.Amounts[0] = 40.0;  // the edit
      return IDOK;
    });
    ShowCandidate(5);
    dlg.OnSimulation();
    dlg.OnSimulation2();
    EXPECT_EQ(during.right - during.left, placed.right - placed.left) << "the window stays";
    dlg.OnSimulation3();
    // Moved to the corner at the least size the frame allows.
    EXPECT_EQ(during.left, 0);
    EXPECT_EQ(during.top, 0);
    EXPECT_LT(during.right - during.left, 10);
    EXPECT_LT(during.bottom - during.top, 10);
    // The first two simulations run with the candidate's coat type 4 and the third with the work's
    // own 1.
    EXPECT_EQ(coats, (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(core::WorkTable[0].CoatType, 1) << "the work's own coat type back";
    const platform::gfx::Rect after = dlg.GetWindowRect();
    EXPECT_EQ(after.left, placed.left);
    EXPECT_EQ(after.top, placed.top);
    EXPECT_EQ(after.right, placed.right);
    EXPECT_EQ(after.bottom, placed.bottom);
    EXPECT_EQ(core::MeasureConditions.MeasureType, 3) << "restored after the outputs' write";
  });
  // The candidate's amount was stored as 30 and set to 40 in memory. Clearing the table before
  // reading makes the 40 below come from the store.
  core::ClearOutputData(0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputReadAll, 0), 0);
  EXPECT_DOUBLE_EQ(core::OutputTable[5].Formula.Amounts[0], 40.0) << "the edited candidate is stored";
}

TEST_F(TabletButtonsTest, CopyToAsksWithTheDestinationNumberAndCopiesTheWork) {
  core::WorkRecord& w = core::WorkTable[0];
  platform::text::CopyToField("source work", w.Name);
  w.TargetSpectra = Flat(0.5);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  RunTablet([&](testkit::Driver&, COrbanthDlgKVRS& dlg) {
    testkit::ModalAnswers answers;
    answers.Answer(gui::pickers::kMasterBykDialogId, [] {
      // The picker returns a number counted from 0 while the question shows it counted from 1:
      // picking 11 asks about Number 12 and writes record 11.
      core::MasterPickerArgs.PickedNumber = 11;
      return IDOK;
    });
    // The first round is declined and must end with the question; the second is accepted and adds
    // the completion message. That gives the three texts checked below.
    prompts_.Answer(platform::prompt::IDNO);
    dlg.OnCopyTo();
    prompts_.Answer(platform::prompt::IDYES);
    dlg.OnCopyTo();
    EXPECT_EQ(core::MasterPickerArgs.Kind, core::kMasterPickTarget);
  });
  const std::string question = "This data copy to Number 12. Previous Number 12 data will be over writed. Are you OK?";
  EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{question, question, "Copy Completed."}));
  core::ClearTargetData(0);
  // The copy is read back from its own record, so the name found there was stored and not merely
  // set in memory.
  ASSERT_EQ(core::AccessTargetData(11, core::kTargetRead), 0);
  EXPECT_EQ(platform::text::FromField(core::WorkTable[11].Name), "source work");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Convert mode loads the other paint system and then the current one, each with its own base
// data; the launch readies none of its own first, which the conversion would only overwrite.
TEST_F(TabletButtonsTest, ConvertModeIsLaunchedWithoutReadyingTheBaseDataFirst) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra = Flat(0.5);
  w.CoatType = 1;
  w.CalculationMode = 1003;  // rule 3, which this data folder does not hold
  // The target formula has one colorant, 2 at 5.0, with the other slots emptied, so there is
  // something to convert.
  for (auto& i : w.TargetFormula.Ids) i = -1;
  w.TargetFormula.Ids[0] = 2;
  w.TargetFormula.Amounts[0] = 5.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ClearStoredHistory();
  RunTablet([&](testkit::Driver& d, COrbanthDlgKVRS& dlg) {
    core::CurrentHistoryStep = -1;
    // Cleared after the window opened, so that a launch which readied the base data would leave 1
    // here and be noticed.
    core::BaseDataReady.store(0);
    d.Click(id::kCalculation);
    EXPECT_EQ(core::BaseDataReady.load(), 0);
    EXPECT_FALSE(dlg.Core().Calc().Active());
  });
  // The rule file's own message, and no second one after it.
  ASSERT_FALSE(prompts_.Texts().empty());
  // The last prompt is compared, so a further message after the failed rule file would fail the
  // test.
  EXPECT_EQ(prompts_.Texts().back(), "Can not Open CTB File.");
}

}  // namespace
}  // namespace app
