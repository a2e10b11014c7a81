// The touch job pages, screen three and the work screen, inside the menu window over a data
// folder: what a show settles, the release table, CALCULATION with its refusals and with the
// engine on a synthetic colorant set, the reading's first-step quantities, the thumb drag and
// the band's prompt; on an append job of the work screen the order of its weighings, the
// remains of each can, the step track and the base paints already in the can.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_history.h"
#include "app/editions/touch/hrw_master.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/touch_menu_window.h"
#include "app/editions/touch/touch_rules.h"
#include "app/mainwindow/tests/calc_test_support.h"
#include "app/mainwindow/tests/send_command.h"
#include "calc/tests/formulation_fixture.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/touch_state.h"
#include "core/data/touch_weighing_job.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/base_data_fixture.h"
#include "engine/recipe/batch_amounts.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/tests/click_table.h"
#include "gui/measurement/measure_dialog.h"
#include "instruments/model_traits.h"
#include "platform/dynlib/dynlib.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/cursor.h"
#include "platform/ui/user_input.h"

namespace app::touch {
namespace {

// The work with one weighed step: step 0 made from candidate `from` (its grouped formula), of
// `kind` (1 calculated, 2 its trial colour read), its only or base can in weigh state `state`
// holding `grams`, and shown. The step names the candidate it came from; made from none (-1) it
// holds candidate 0's formula.
core::HistoryRecord& OneWeighedStep(int kind, int state, double grams, int from = -1) {
  core::HistoryRecord& h0 = core::HistoryTable[0];
  h0.Formula = core::OutputTable[std::max(from, 0)].Formula;
  h0.TrialKind = kind;
  h0.StepValue = from;
  h0.SideInt16[1] = static_cast<std::int16_t>(state);
  (core::IsLayeredGrouped(core::WorkTable[core::CurrentWork].CoatType) ? engine::BaseFinalWeight(h0)
                                                                       : engine::FinalWeight(h0)) = grams;
  core::CurrentHistoryStep = 0;
  return h0;
}

// Whether the job was evaluated since MarkReferences(): an evaluation rebuilds the job's
// reference set from empty, which leaves no reference in the set's last place.
constexpr std::int16_t kMarkedReference = 777;
void MarkReferences() { core::ReferenceFormulaSet.topCoatMaterialId[core::kReferenceCapacity - 1] = kMarkedReference; }
bool EvaluatedSinceMark() {
  return core::ReferenceFormulaSet.topCoatMaterialId[core::kReferenceCapacity - 1] != kMarkedReference;
}

class TouchJobScreenTest : public app::testing::CalcFolderTest {
 protected:
  void SetUp() override {
    CalcFolderTest::SetUp();
    core::StartupLoaded = 1;
    core::CurrentLanguage = 0;
    core::CurrentScreen = core::PreviousScreen = 1;
    core::CurrentInstrumentModel = 0;  // no measuring screen: a reading takes the shown colour
    core::WorkDbMode.fill(0);
    core::CurrentOutput = 0;
    core::BaseDataReady.store(1);
  }
  void TearDown() override {
    core::StartupLoaded = 0;
    core::CurrentScreen = core::PreviousScreen = 0;
    // The window read its settings and a show may compute base data: the program's other
    // tests get the shared colorant set and its base data back, computed again only when
    // its tables changed and another test follows.
    if (calc::testing::MoreTestsFollow()) calc::testing::LoadSyntheticSet();
    CalcFolderTest::TearDown();
  }
  core::WorkRecord& Work() { return core::WorkTable[kJob]; }
  // Presses a command of the page's click table where its row acts.
  static void Press(TouchJobScreen& page, int command) {
    gui::testing::ClickCommand(page, page.Tables().hits, command);
  }
  // A release at one end of a command's area, where a track takes a tap as a step: the arrows of
  // the step track and of the thickness track.
  static void PressEnd(TouchJobScreen& page, int command, bool right) {
    const std::span<const gui::ClickArea> hits = page.Tables().hits;
    const auto p = gui::testing::PointOfCommand(hits, command);
    ASSERT_TRUE(p) << command;
    const auto row =
        std::find_if(hits.begin(), hits.end(), [&](const gui::ClickArea& a) { return a.action == command; });
    page.OnLButtonUp(0, {right ? row->rect.right - 1 : row->rect.left + 1, p->y});
  }
  static void StepTrack(TouchJobScreen& page, bool forward) { PressEnd(page, kStepTrack, forward); }
  // A point of the base-paint column at height y.
  static platform::ui::Point NameColumnAt(const TouchJobScreen& page, int y) {
    return {gui::testing::PointOfCommand(page.Tables().hits, kNameColumn).value_or(platform::ui::Point{}).x, y};
  }
  static void TapNameColumn(TouchJobScreen& page, int y) { page.OnLButtonUp(0, NameColumnAt(page, y)); }
  float default_quantity_ = 0;
  // Append mode with a first batch of 100 g, taken up by the page as a reset does.
  static void AppendFirstBatchOf100g(TouchJobScreen& page) {
    core::SettingsBlock.CorrectionMixSetting = 1;
    core::SettingsBlock.WorkScreenBytes[3] = 2;
    page.OnReset();
  }
  // The window with the job page of the work shown.
  void WithJobPage(const std::function<void(COrbanthDlgZQ&, TouchJobScreen&, platform::testkit::Driver&)>& body) {
    COrbanthDlgZQ window;
    platform::testkit::RunModal(window, [&](platform::testkit::Driver& d) {
      // The window read its settings and screen 1 chose work 0: the job's own come back.
      core::CurrentWork = kJob;
      core::SettingsBlock.CorrectionMixSetting = 0;
      core::SettingsBlock.DefaultQuantity = default_quantity_;
      core::SettingsBlock.SecondDefaultQuantity = 0;
      core::SettingsBlock.WorkScreenBytes[0] = 1;  // the toner add-on off
      core::SettingsBlock.WorkScreenBytes[3] = core::SettingsBlock.WorkScreenBytes[4] = 0;
      // A picked base paint without a name empties its row: every base paint has one.
      for (int id = 0; id < core::kColorantSlots; ++id)
        if (!core::ColorantName[0][id][0]) std::snprintf(core::ColorantName[0][id], 64, "BASE%02d", id);
      window.ShowScreen(3, 0);
      d.Pump();
      TouchJobScreen& page = window.Screen3B().IsWindowVisible() ? static_cast<TouchJobScreen&>(window.Screen3B())
                                                                 : static_cast<TouchJobScreen&>(window.Screen3());
      EXPECT_TRUE(page.IsWindowVisible());
      body(window, page, d);
      window.EndDialog(0);
    });
  }
  // Candidate 2 with a metallic colorant: a three-coat job shows it on the work screen.
  void SetWorkScreenCandidate() {
    SetCandidateFormula(2, 2, 3.0, 3, 1.5);
    core::OutputTable[2].Formula.Ids[core::kMetallicSlot0] = 1;
    core::OutputTable[2].Formula.Amounts[core::kMetallicSlot0] = 6.0;
  }
  void SetCandidateFormula(int out, int id0, double a0, int id1, double a1) {
    core::OutputRecord& o = core::OutputTable[out];
    for (int s = 0; s < core::kGroupedSlots; ++s) o.Formula.Ids[s] = -1, o.Formula.Amounts[s] = 0;
    for (int s = 0; s < core::kSlotCount; ++s) o.Slots.Ids[s] = -1;
    for (int k = 0; k < core::kExtraMaterials; ++k) o.ExtraIds[k] = -1, o.ExtraAmounts[k] = 0;
    o.Formula.Ids[0] = id0, o.Formula.Amounts[0] = a0;
    o.Formula.Ids[1] = id1, o.Formula.Amounts[1] = a1;
  }
};

TEST(TouchJobScreenRulesTest, JobsGoToTheWorkScreenByCoatTypeAndTopLayer) {
  core::SlotFormula base_only{};
  for (int s = 0; s < core::kSlotCount; ++s) base_only.Ids[s] = -1;
  base_only.Ids[0] = 3;
  core::SlotFormula with_top = base_only;
  with_top.Ids[4] = 2, with_top.Layers[4] = 1;
  struct Case {
    int coat;
    const core::SlotFormula* slots;
    bool work_screen;
  };
  const Case cases[] = {{0, &base_only, false}, {3, &with_top, false},    {4, &base_only, true},
                        {7, &base_only, true},  {108, &base_only, false}, {108, &with_top, true},
                        {109, &with_top, true}, {8, &with_top, false},    {200, &with_top, false}};
  for (const Case& c : cases) EXPECT_EQ(UsesWorkScreen(c.coat, *c.slots), c.work_screen) << c.coat;
}

TEST(TouchJobScreenRulesTest, TheWorkScreensCalculationTakesThePaintLinesBasePaints) {
  auto w = std::make_unique<core::WorkRecord>();
  w->CoatType = 6;
  w->SelectionStates[5][3] = 1;  // the second set is cleared
  const auto kept_costs = std::to_array(core::ColorantCost[0]);
  const auto kept_substitutes = core::LowAmountSubstitute;
  const std::int16_t kept_line = core::PaintType;
  core::PaintType = 4;
  for (float& c : core::ColorantCost[0]) c = 0;
  core::ColorantCost[0][1] = 12;          // priced: offered
  core::ColorantCost[0][22] = 9;          // the partner of 0
  core::LowAmountSubstitute[0][31] = 77;  // 23 has no price: the pair is not written
  SelectCalculationColorants(*w);
  EXPECT_EQ(w->SelectionStates[0][0], 2) << "a must-use base paint stays without a price";
  EXPECT_EQ(w->SelectionStates[0][1], 1);
  EXPECT_EQ(w->SelectionStates[0][5], 0) << "offered, but unpriced";
  EXPECT_EQ(w->SelectionStates[3][3], 2);
  EXPECT_EQ(w->SelectionStates[5][3], 0);
  EXPECT_EQ(core::LowAmountSubstitute[0][0], 22);
  EXPECT_EQ(core::LowAmountSubstitute[0][31], 77);
  EXPECT_EQ(core::LowAmountSubstitute[3][3], 1);
  std::copy(kept_costs.begin(), kept_costs.end(), core::ColorantCost[0]);
  core::LowAmountSubstitute = kept_substitutes;
  core::PaintType = kept_line;
}

TEST(TouchJobScreenRulesTest, TheTonerAddOnTakesALineZeroSolidsListByItsKindAndKeepsUnlistedPairs) {
  auto w = std::make_unique<core::WorkRecord>();
  w->CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  w->SolidCoatKind = 1;           // "Solid 2 Coat"
  w->SelectionStates[0][5] = 1;   // not on the line's list: cleared
  w->SelectionStates[4][13] = 1;  // the second set is not the add-on's
  const auto kept_costs = std::to_array(core::ColorantCost[0]);
  const auto kept_substitutes = core::LowAmountSubstitute;
  const std::int16_t kept_line = core::PaintType;
  core::PaintType = 0;
  for (float& c : core::ColorantCost[0]) c = 1;
  core::LowAmountSubstitute[0][90] = 7;  // a pair line 0 does not write
  PresetTonerColorants(*w);
  EXPECT_EQ(w->SelectionStates[0][13], 1) << "the list of the other solids";
  EXPECT_EQ(w->SelectionStates[0][80], 0);
  EXPECT_EQ(w->SelectionStates[0][5], 0);
  EXPECT_EQ(w->SelectionStates[4][13], 1);
  EXPECT_EQ(core::LowAmountSubstitute[0][14], 1);
  EXPECT_EQ(core::LowAmountSubstitute[0][90], 7);
  w->SolidCoatKind = 0;  // "Solid 1 Coat"
  PresetTonerColorants(*w);
  EXPECT_EQ(w->SelectionStates[0][80], 2);
  EXPECT_EQ(w->SelectionStates[0][13], 0);
  EXPECT_EQ(core::LowAmountSubstitute[0][90], 7);
  std::copy(kept_costs.begin(), kept_costs.end(), core::ColorantCost[0]);
  core::LowAmountSubstitute = kept_substitutes;
  core::PaintType = kept_line;
}

TEST_F(TouchJobScreenTest, AShowSettlesTargetsAndTheAmountView) {
  struct Case {
    int coat, mode, step;
    float default_quantity;
    const char* target_text;
    engine::AmountView view;
  };
  // Remake jobs show their target (1000 g where none was set); an append job past its first
  // batch edits additions.
  const Case cases[] = {{0, 0, -1, 0.0f, "1000.0", engine::AmountView::kActual},
                        {0, 0, -1, 750.0f, "750.0", engine::AmountView::kActual},
                        {3, 1, 2, 0.0f, "1000.0", engine::AmountView::kAddition},
                        {4, 0, -1, 0.0f, "1000.0", engine::AmountView::kActual}};
  for (const Case& c : cases) {
    Work().CoatType = c.coat;
    Work().CorrectionType = c.mode;
    engine::BatchSize(Work()) = engine::BaseBatchSize(Work()) = 0;
    default_quantity_ = c.default_quantity;
    core::CurrentHistoryStep = c.step;
    if (c.step >= 0) core::HistoryTable[c.step].TrialKind = 1;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      EXPECT_EQ(page.GetDlgItemText(page.Tables().target_edits[0]), c.target_text) << c.coat;
      EXPECT_EQ(page.State().view(), c.view) << c.coat;
      EXPECT_DOUBLE_EQ(engine::BatchSize(Work()), c.default_quantity != 0 ? c.default_quantity : 1000.0);
      EXPECT_EQ(page.Tables().kind == engine::JobScreen::kWorkScreen, c.coat == 4);
      // The header counts works from 1.
      auto dc = platform::gfx::Canvas::Recording({1280, 768});
      gui::panels::PaintStepBar(*dc, *page.Tables().step_bar, {}, page.Header(), 0, nullptr);
      const std::string work_line = platform::text::Format("TextOut(30,80,\"Work No.%d:", kJob + 1);
      const auto calls = dc->Calls();
      EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.rfind(work_line, 0) == 0;
      })) << work_line;
      // The amounts take typing in the view the job edits, never per 1000.
      const auto enabled = [&] {
        return page.GetDlgItem<platform::ui::Window>(page.Tables().row_edits[0]).IsWindowEnabled();
      };
      EXPECT_TRUE(enabled()) << c.coat;
      page.StepAmountView(c.view == engine::AmountView::kActual);
      EXPECT_EQ(page.State().view(), engine::AmountView::kPerMille);
      EXPECT_FALSE(enabled()) << c.coat;
    });
    core::HistoryTable[std::max(c.step, 0)].TrialKind = 0;
  }
}

// A remade can starts from its target as the screen keeps it, in single precision: a typed
// 333.3 g is 333.29998779 g, and the candidate's rows share that out.
TEST_F(TouchJobScreenTest, ARemadeCanStartsFromItsTargetInSinglePrecision) {
  Work().CoatType = 4;
  Work().CorrectionType = 0;
  core::CurrentHistoryStep = -1;
  engine::BaseBatchSize(Work()) = engine::BatchSize(Work()) = 333.3;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    const auto& rows = page.State().rows().rows();
    ASSERT_EQ(rows[0].colorant, 2);
    EXPECT_NEAR(rows[0].actual, 0.6 * static_cast<double>(333.3f), 1e-9);
    EXPECT_NEAR(page.State().rows().totals().actual[0], static_cast<double>(333.3f), 1e-9);
  });
}

TEST_F(TouchJobScreenTest, TheCalculationReleaseAreaIsInclusiveAndRefusalsChangeNothing) {
  Work().CoatType = 0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    // No step and a candidate without a prediction: CALCULATION says so and makes no step.
    for (const platform::ui::Point p : {platform::ui::Point{35, 465}, platform::ui::Point{159, 515}}) {
      const std::size_t before = Shown().size();
      page.OnLButtonUp(0, p);
      ASSERT_EQ(Shown().size(), before + 1);
      EXPECT_EQ(Shown().back(), "VUV or CCM not executed.");
      EXPECT_EQ(core::CurrentHistoryStep, -1);
    }
    const std::size_t before = Shown().size();
    page.OnLButtonUp(0, {34, 465});
    core::WorkDbMode[kJob] = 2;  // a database edit: the button does nothing
    Press(page, kCalculation);
    core::WorkDbMode[kJob] = 0;
    EXPECT_EQ(Shown().size(), before);

    // Neither a step nor a candidate: a reading or a weighing has nothing to work on.
    core::CurrentOutput = -1;
    Press(page, kReading);
    EXPECT_EQ(Shown().back(), "Candidate selection was not completed.");
    Press(page, kWeighing);
    EXPECT_EQ(Shown().back(), "Candidate selection was not completed.");
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    core::CurrentOutput = 0;

    // A weighed trial of a remake job is refused and stays as it was.
    core::CurrentHistoryStep = 0;
    core::HistoryTable[0].TrialKind = 1;
    core::HistoryTable[0].SideInt16[1] = 1;
    Press(page, kCalculation);
    EXPECT_EQ(Shown().back(), "Already Weighed.");
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 1);
  });
}

TEST_F(TouchJobScreenTest, ARefusedAppendCorrectionStoresNothingAndRestoresTheMode) {
  Work().CoatType = 0;
  Work().CorrectionType = 1;
  Work().AppendMode = 4;  // simple scale up
  engine::BatchSize(Work()) = 1000;
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  h.TrialKind = 0;
  engine::WeightBeforeAdding(h) = 1500;  // more in the can than the target
  for (int s = 0; s < core::kGroupedSlots; ++s) h.Formula.Ids[s] = core::HistoryTable[0].Formula.Ids[s] = -1;
  h.Formula.Ids[0] = core::HistoryTable[0].Formula.Ids[0] = 2;
  h.Formula.Amounts[0] = core::HistoryTable[0].Formula.Amounts[0] = 100;
  core::HistoryTable[0].TrialKind = 2;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    page.OnCalculationButton();
    EXPECT_FALSE(Shown().empty());
    EXPECT_EQ(h.TrialKind, 0) << "the step is not completed";
    EXPECT_EQ(Work().CorrectionType, 1);
    EXPECT_DOUBLE_EQ(h.SecondAmounts[0], 0) << "no additions for an uncorrected formula";
  });
}

TEST_F(TouchJobScreenTest, ABasePaintChangeKeepsTheCansComposition) {
  Work().CoatType = 0;
  SetCandidateFormula(0, 2, 3.0, 3, 1.5);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    platform::testkit::ModalAnswers answers;
    // The base-paint list answers OK with colorant `id` of the first category.
    const auto pick = [&answers](int id) {
      answers.AnswerNext(kMasterDialogId, [id] {
        core::MasterPickerArgs.PickedNumber = id;
        core::MasterPickerArgs.PickedKind = 0;
        return platform::ui::IDOK;
      });
    };
    const int row_y = page.Tables().row_cells[1].top + 2;
    EXPECT_EQ(page.BasePaintRow(), -1);
    // The colorant of row 0 again: refused, the row keeps its own.
    pick(2);
    const std::size_t before = Shown().size();
    TapNameColumn(page, row_y);
    EXPECT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(page.State().rows().rows()[1].colorant, 3);
    // Another colorant takes the row; a cancelled list changes nothing but the row remembered.
    pick(5);
    TapNameColumn(page, row_y);
    EXPECT_EQ(page.State().rows().rows()[1].colorant, 5);
    // The rows lie on the table's pitch of 21.7 pixels from y 77, without gaps: y 98 is row 0's.
    pick(6);
    TapNameColumn(page, 98);
    EXPECT_EQ(page.State().rows().rows()[0].colorant, 6);
    EXPECT_EQ(page.BasePaintRow(), 0);
    answers.AnswerNext(kMasterDialogId, [] { return platform::ui::IDCANCEL; });
    TapNameColumn(page, row_y);
    EXPECT_EQ(page.State().rows().rows()[1].colorant, 5);
    EXPECT_EQ(page.BasePaintRow(), 1);
    // A job opened for a database edit changes its base paints as well.
    core::WorkDbMode[kJob] = 2;
    pick(7);
    TapNameColumn(page, 98);
    EXPECT_EQ(page.State().rows().rows()[0].colorant, 7);
    core::WorkDbMode[kJob] = 0;
    // Changed base paints cannot be calculated before the first batch is weighed and read.
    Press(page, kCalculation);
    EXPECT_EQ(Shown().back(), "Formulation has been changed.Please weigh and measure the actual color!");
  });
}

// A candidate of another coat type (a database hit) fills the cans by its own slot map: a
// candy's metallic is in the base can, a three-coat's in the top can.
// A result chosen on screen two names the candidate the job starts from, before its first step.
TEST_F(TouchJobScreenTest, AJobBeforeItsFirstStepShowsTheCandidateChosenForIt) {
  Work().CoatType = 0;
  core::CurrentHistoryStep = -1;
  for (const int chosen : {3, -1}) {
    core::HistoryTable[0].StepValue = chosen;
    core::CurrentOutput = 7;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen&, platform::testkit::Driver&) {
      EXPECT_EQ(core::CurrentOutput, chosen == -1 ? 0 : chosen) << chosen;
    });
  }
  core::HistoryTable[0].StepValue = 0;
}

TEST_F(TouchJobScreenTest, ACandidateFillsTheCansByItsOwnCoatType) {
  Work().CoatType = 4;
  core::CurrentHistoryStep = -1;
  SetCandidateFormula(0, 2, 60.0, 3, 30.0);
  core::OutputTable[0].Formula.Ids[core::kMetallicSlot0] = 1;
  core::OutputTable[0].Formula.Amounts[core::kMetallicSlot0] = 10.0;
  for (const std::int16_t coat : {std::int16_t{6}, std::int16_t{-1}}) {
    database::OutputCoatType(core::OutputTable[0]) = coat;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
      const auto& rows = page.State().rows().rows();
      const auto metallic = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.category == 1; });
      ASSERT_NE(metallic, rows.end()) << coat;
      EXPECT_EQ(metallic->can, coat == 6 ? 0 : 1) << "none of its own: the job's coat type";
    });
  }
  database::OutputCoatType(core::OutputTable[0]) = -1;
}

TEST_F(TouchJobScreenTest, TheWorkScreensBasePaintsComeFromTheListByKindAndOnlyWhereEditsAre) {
  Work().CoatType = 4;  // three-coat: the base can holds one flop control and five additives
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  struct Material {
    int number;
    const char* name;
    std::int16_t kind;
  };
  const Material materials[] = {{7, "FF007 MATTING", 5}, {8, "FF008 FLOP", 0}, {9, "FF009 FLOP", 0}, {10, "", 0}};
  char names[4][64];
  std::int16_t kinds[4];
  for (int i = 0; i < 4; ++i) {
    std::memcpy(names[i], core::ColorantName[core::kFlopControl][materials[i].number], 64);
    kinds[i] = core::ColorantType[core::kFlopControl][materials[i].number];
    std::snprintf(core::ColorantName[core::kFlopControl][materials[i].number], 64, "%s", materials[i].name);
    core::ColorantType[core::kFlopControl][materials[i].number] = materials[i].kind;
  }
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    platform::testkit::ModalAnswers answers;
    auto pick = [&](int number, int row) {
      answers.AnswerNext(kMasterDialogId, [number] {
        core::MasterPickerArgs.PickedNumber = number;
        core::MasterPickerArgs.PickedKind = core::kFlopControl;
        return platform::ui::IDOK;
      });
      TapNameColumn(page, page.Tables().row_cells[static_cast<std::size_t>(row)].top + 2);
    };
    const auto& rows = page.State().rows().rows();
    pick(7, 2);  // a matting agent is an additive
    EXPECT_EQ(rows[2].colorant, 7);
    EXPECT_EQ(rows[2].category, 4);
    // The label names it as the list does, after the can's colorants.
    const gui::reports::PrintLines base = page.CollectPrint().pages[0].lines;
    ASSERT_EQ(base.count, 3);
    EXPECT_EQ(base.lines[2].code, "FF007");
    EXPECT_EQ(base.lines[2].name, " MATTING");
    pick(8, 3);  // the base can's one flop control
    EXPECT_EQ(rows[3].category, 3);
    pick(9, 4);  // a second one is refused
    EXPECT_EQ(rows[4].colorant, -1);
    EXPECT_EQ(Shown().back(), "Total Number of Base Paint is more than the prescribed.");
    pick(10, 2);  // an entry without a name empties the row
    EXPECT_EQ(rows[2].colorant, -1);
    EXPECT_DOUBLE_EQ(rows[2].actual, 0.0);
    // The per-mille view takes no edits, and no base paints either.
    page.State().SetView(engine::AmountView::kPerMille);
    const std::size_t asked = answers.Answered().size();
    pick(7, 2);
    EXPECT_EQ(answers.Answered().size(), asked) << "the list is not opened";
    EXPECT_EQ(rows[2].colorant, -1);
  });
  for (int i = 0; i < 4; ++i) {
    std::memcpy(core::ColorantName[core::kFlopControl][materials[i].number], names[i], 64);
    core::ColorantType[core::kFlopControl][materials[i].number] = kinds[i];
  }
}

TEST_F(TouchJobScreenTest, TheWorkScreensCalculationRefusalsUseItsOwnWordsInItsLanguagesOnly) {
  Work().CoatType = 4;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    Work().TargetSpectra = {};
    Press(page, kCalculation);  // a candidate without a prediction
    EXPECT_EQ(Shown().back(), "Search Operation not completed.");
    core::OutputTable[0].PredictedSpectra[0][0] = 0.4;  // and the job without a target
    page.OnReset();
    Press(page, kCalculation);
    EXPECT_EQ(Shown().back(), "Nothing Target Information.");
    core::CurrentLanguage = 1;
    const std::size_t shown = Shown().size();
    Press(page, kCalculation);
    core::OutputTable[0].PredictedSpectra[0][0] = 0;
    page.OnReset();
    Press(page, kCalculation);
    core::CurrentLanguage = 0;
    EXPECT_EQ(Shown().size(), shown);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
  });
}

// A remade job of screen three with one step: candidate 0, 60 : 40 of colorants 2 and 3, made
// step 0 of 1000 g, calculated and not yet weighed.
class ScreenThreeStepTest : public TouchJobScreenTest {
 protected:
  void SetUp() override {
    TouchJobScreenTest::SetUp();
    Work().CoatType = 0;
    engine::BatchSize(Work()) = 1000;
    SetCandidateFormula(0, 2, 60.0, 3, 40.0);
    OneWeighedStep(1, 0, 1000);
  }
  core::HistoryRecord& Step() { return core::HistoryTable[0]; }
};

TEST_F(ScreenThreeStepTest, ANewTargetOnAStepKeepsTheTypedAmountsAndOnACandidateRestartsTheCan) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const int row_edit = page.Tables().row_edits[0], target_edit = page.Tables().target_edits[0];
    page.SetDlgItemText(row_edit, "700.0");
    page.OnKillFocusRow(row_edit);
    ASSERT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 700.0);
    page.SetDlgItemText(target_edit, "1500");
    page.OnKillFocusTarget();
    EXPECT_DOUBLE_EQ(engine::BatchSize(Work()), 1500.0);
    EXPECT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 700.0) << "the typed amount stays";
    EXPECT_DOUBLE_EQ(page.State().FullScale(0), 1500.0) << "the can takes the new target";
    EXPECT_EQ(page.GetDlgItemText(target_edit), "1500.0");

    // Without a step the candidate is shown again at a new target; the focus passing through
    // the target edit, or a target refused, leaves the amounts typed on the candidate.
    core::CurrentHistoryStep = -1;
    page.OnReset();
    page.SetDlgItemText(target_edit, "2000");
    page.OnKillFocusTarget();
    EXPECT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 1200.0);
    page.SetDlgItemText(row_edit, "700.0");
    page.OnKillFocusRow(row_edit);
    ASSERT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 700.0);
    page.OnKillFocusTarget();  // "2000.0" as shown
    EXPECT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 700.0) << "an unchanged target";
    page.SetDlgItemText(target_edit, "2000.05");
    page.OnKillFocusTarget();
    EXPECT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 700.0) << "a target within 0.1";
    page.SetDlgItemText(target_edit, "2000.055");
    page.OnKillFocusTarget();
    EXPECT_EQ(page.GetDlgItemText(target_edit), "2000.1") << "a target within the threshold is only reformatted";
    EXPECT_DOUBLE_EQ(engine::BatchSize(Work()), 2000.0);
    const std::size_t said = Shown().size();
    page.SetDlgItemText(target_edit, "0");
    page.OnKillFocusTarget();
    ASSERT_EQ(Shown().size(), said + 1) << "a can of nothing is refused";
    EXPECT_DOUBLE_EQ(engine::BatchSize(Work()), 2000.0);
    EXPECT_EQ(page.GetDlgItemText(target_edit), "2000.0");
    EXPECT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 700.0) << "a refused target";

    // The candidate shown again at a new target keeps the amount view chosen.
    page.StepAmountView(true);
    ASSERT_EQ(page.State().view(), engine::AmountView::kPerMille);
    page.SetDlgItemText(target_edit, "2500");
    page.OnKillFocusTarget();
    EXPECT_DOUBLE_EQ(engine::BatchSize(Work()), 2500.0);
    EXPECT_EQ(page.State().view(), engine::AmountView::kPerMille);
  });
}

// A typed amount of a step is the step's quantity: stored with the step, it is what the step
// shows again and what its weighing is about.
TEST_F(ScreenThreeStepTest, ATypedAmountOfAStepStaysWhenTheStepIsShownAgain) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const int row = page.Tables().row_edits[0];
    page.SetDlgItemText(row, "800");
    page.OnKillFocusRow(row);
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] { return platform::ui::IDCANCEL; });
    Press(page, kWeighing);  // cancelled
    ASSERT_EQ(answers.Answered().size(), 1u);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(Step()), 1200.0);
    EXPECT_NEAR(Step().Formula.Amounts[0], 800.0 / 1200.0 * 100.0, 1e-9);
  });
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    EXPECT_NEAR(page.State().rows().rows()[0].actual, 800.0, 1e-9) << "not 666.7 g of the 1000 g before";
    EXPECT_NEAR(page.State().rows().rows()[1].actual, 400.0, 1e-9);
  });
}

// The amount, target and total fields follow the rule of typed numbers: a decimal comma reads
// as a point; a text that is no number, a negative amount or a number whose "%.1f" text no edit
// holds is refused with the message, the field showing its value again and the value kept. An
// emptied row amount is no such text but the amount cleared.
TEST_F(ScreenThreeStepTest, TypedAmountsTakeADecimalCommaAndRefuseWhatNoFieldKeeps) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const int row = page.Tables().row_edits[0], target = page.Tables().target_edits[0];
    const int total = page.Tables().total_edits[0];
    auto amount = [&] { return page.State().rows().rows()[0].actual; };
    auto batch = [&] { return engine::BatchSize(Work()); };
    auto can = [&] { return page.State().CanTotal(0); };
    struct Case {
      int edit;
      const char* typed;
      const char* shown;  // nullptr: refused, the text before stays
      std::function<double()> value;
      double stored;  // for a refusal the value before
      const char* message = "Enter a number.";
    };
    const Case cases[] = {
        {row, "700,5", "700.5", amount, 700.5},
        {row, "abc", nullptr, amount, 700.5},
        {row, "-2", nullptr, amount, 700.5, "Enter a number of at least 0."},  // it was made 0
        {row, "1e308", nullptr, amount, 700.5},                                // 309 digits
        {row, "700.55", "700.55", amount, 700.5},  // within 0.06 g of the amount: left as typed
        {row, "", "0.0", amount, 0.0},             // an emptied amount is 0
        {target, "1500,0", "1500.0", batch, 1500.0},
        {target, "1.5 kg", nullptr, batch, 1500.0},
        {target, "1e308", nullptr, batch, 1500.0},
        {total, "x", nullptr, can, 0.0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const std::string before = page.GetDlgItemText(c.edit);
      const double value = c.value();
      const std::size_t said = Shown().size();
      page.SetDlgItemText(c.edit, c.typed);
      if (c.edit == row) page.OnKillFocusRow(row);
      if (c.edit == target) page.OnKillFocusTarget();
      if (c.edit == total) page.OnKillFocusBaseTotal();
      EXPECT_EQ(page.GetDlgItemText(c.edit), c.shown ? c.shown : before);
      EXPECT_DOUBLE_EQ(c.value(), c.shown ? c.stored : value);
      ASSERT_EQ(Shown().size(), said + (c.shown ? 0 : 1));
      if (!c.shown) {
        EXPECT_EQ(Shown().back(), c.message);
      }
    }
  });
}

// On a step whose colour was read the typed can total changes nothing: the ACTUAL view puts
// its total back, the per-1000 view has none to put back and leaves the typed text.
TEST_F(ScreenThreeStepTest, ALockedStepsTypedTotalIsPutBackOnlyWhereTheViewHasATotal) {
  Step().TrialKind = 2;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const int total = page.Tables().total_edits[0];
    struct Case {
      engine::AmountView view;
      const char* shown;
    };
    for (const Case c : {Case{engine::AmountView::kActual, "1000.0"}, Case{engine::AmountView::kPerMille, "555"}}) {
      SCOPED_TRACE(static_cast<int>(c.view));
      if (page.State().view() != c.view) page.StepAmountView(true);
      ASSERT_EQ(page.State().view(), c.view);
      page.SetDlgItemText(total, "555");
      page.OnKillFocusBaseTotal();
      EXPECT_EQ(page.GetDlgItemText(total), c.shown);
      EXPECT_DOUBLE_EQ(page.State().rows().totals().actual[0], 1000.0);
    }
  });
}

TEST_F(TouchJobScreenTest, TheContextMenuDeletesAConfirmedTraceAndTheTotalRescalesTheRows) {
  Work().CoatType = 0;
  SetCandidateFormula(0, 2, 3.0, 3, 0.001);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    auto at = [&](int row) {
      platform::ui::Point p = NameColumnAt(page, page.Tables().row_cells[static_cast<std::size_t>(row)].top + 2);
      page.ClientToScreen(&p);
      return p;
    };
    // Row 0 holds the candidate's base paint: a remake job may drop it, after the question
    // (only an append job's corrections keep what is in the can); No keeps it.
    std::size_t before = Shown().size();
    prompter_->QueueAnswer(platform::prompt::IDNO);
    page.OnContextMenu(page, at(0));
    ASSERT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(Shown().back().rfind("Do you want to delete ", 0), 0u) << Shown().back();
    EXPECT_EQ(page.State().rows().rows()[0].colorant, 2);
    // Row 1 is a trace (1 mg in 1000 g): asked, and No keeps it.
    prompter_->QueueAnswer(platform::prompt::IDNO);
    page.OnContextMenu(page, at(1));
    EXPECT_EQ(Shown().back().rfind("Do you want to delete ", 0), 0u) << Shown().back();
    EXPECT_EQ(page.State().rows().rows()[1].colorant, 3);
    prompter_->QueueAnswer(platform::prompt::IDYES);
    page.OnContextMenu(page, at(1));
    EXPECT_EQ(page.State().rows().rows()[1].colorant, -1);
    // Outside the base-paint column nothing happens.
    before = Shown().size();
    platform::ui::Point elsewhere{900, page.Tables().row_cells[0].top + 2};
    page.ClientToScreen(&elsewhere);
    page.OnContextMenu(page, elsewhere);
    EXPECT_EQ(Shown().size(), before);

    // The typed total rescales the rows; within 0.06 it is kept.
    const int total = page.Tables().total_edits[0];
    ASSERT_EQ(page.GetDlgItemText(total), "30.0");
    page.SetDlgItemText(total, "600");
    page.OnKillFocusBaseTotal();
    EXPECT_NEAR(page.State().rows().rows()[0].actual, 600.0, 1e-9);
    EXPECT_EQ(page.GetDlgItemText(total), "600.0");
    page.SetDlgItemText(total, "600.05");
    page.OnKillFocusBaseTotal();
    EXPECT_NEAR(page.State().rows().rows()[0].actual, 600.0, 1e-9);
    EXPECT_EQ(page.GetDlgItemText(total), "600.05") << "no change: left as typed";
    // A read step's total cannot change: its text returns.
    core::CurrentHistoryStep = 0;
    core::HistoryTable[0].TrialKind = 2;
    page.SetDlgItemText(total, "300");
    page.OnKillFocusBaseTotal();
    EXPECT_NEAR(page.State().rows().rows()[0].actual, 600.0, 1e-9);
    EXPECT_EQ(page.GetDlgItemText(total), "600.0");
    core::CurrentHistoryStep = -1;
    core::HistoryTable[0] = {};
  });
}

// Held busy, the job page's weighing, base paint and step track actions and its amount fields
// are taken and do nothing (no weighing screen or list opens, nothing is said); free again the
// same total is taken.
TEST_F(TouchJobScreenTest, WhileBusyTheActionsThatWriteTheStepDoNothing) {
  Work().CoatType = 0;
  SetCandidateFormula(0, 2, 3.0, 3, 1.5);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  WithJobPage([&](COrbanthDlgZQ& window, TouchJobScreen& page, platform::testkit::Driver&) {
    const int total = page.Tables().total_edits[0];
    const double before = page.State().rows().rows()[0].actual;
    const std::size_t shown = Shown().size();
    page.SetDlgItemText(total, "600");
    {
      BusyGate::Hold hold(window.Core().Gate(), BusyActivity::kCommand);
      // Every gated area of the click table (the cans' weighing steps, the base paints, the
      // step track); the others act while busy.
      const std::span<const gui::ClickArea> hits = page.Tables().hits;
      std::vector<int> ungated;
      for (const gui::ClickArea& a : hits)
        if (a.action != kNameColumn && a.action != kStepTrack && (a.action < kWeighing || a.action > kTopLeftOver))
          ungated.push_back(a.action);
      gui::testing::ExpectRowsGated(page, hits, ungated);
      // Each gated command of the table is clicked where its row is the first to hold the point.
      std::set<int> clicked, gated;
      for (std::size_t row = 0; row < hits.size(); ++row) {
        if (std::find(ungated.begin(), ungated.end(), hits[row].action) == ungated.end())
          gated.insert(hits[row].action);
        const auto p = gui::testing::PointOfRow(hits, row);
        if (!p || !gui::testing::GatedAt(page, hits, *p)) continue;
        page.OnLButtonUp(0, *p);
        clicked.insert(gui::HitArea(hits, *p));
      }
      EXPECT_EQ(clicked, gated);
      EXPECT_GE(gated.size(), 5u);
      testing::SendCommand(page, total, platform::ui::EN_KILLFOCUS);
      EXPECT_EQ(Shown().size(), shown);
      EXPECT_EQ(core::CurrentHistoryStep, -1);
      EXPECT_DOUBLE_EQ(page.State().rows().rows()[0].actual, before);
    }
    testing::SendCommand(page, total, platform::ui::EN_KILLFOCUS);
    EXPECT_NEAR(page.State().rows().rows()[0].actual, 400.0, 1e-9) << "600 g shared 3 : 1.5";
  });
}

TEST_F(TouchJobScreenTest, WeighingACandidateMakesTheFirstStepOfWhatTheScaleSaid) {
  Work().CoatType = 0;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  core::OutputTable[0].Formula.Ids[2] = 4;  // listed with nothing of it: not weighed
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  core::OutputTable[0].ColourValues[1][3] = 2.5;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    platform::testkit::ModalAnswers answers;
    // A candidate whose weighing is cancelled makes no step.
    answers.AnswerNext(362, [] { return platform::ui::IDCANCEL; });
    Press(page, kWeighing);  // WEIGHING
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
    std::vector<double> targets;
    answers.AnswerNext(362, [&] {
      core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
      EXPECT_EQ(job.mode, core::kWeighFirstBatch);
      EXPECT_EQ(core::WeighingPrimaryCount(job), 2);
      targets = {job.target[0], job.target[1]};
      job.actual[0] = 600.0, job.actual[1] = 410.0;
      EXPECT_EQ(job.containerWeight, 0.0f) << "no can weighed yet";
      job.containerWeight = 42.5f;
      return platform::ui::IDOK;
    });
    Press(page, kWeighing);  // WEIGHING
    EXPECT_EQ(targets, (std::vector<double>{600.0, 400.0}));
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_EQ(h.StepValue, 0) << "the step names its candidate";
    EXPECT_EQ(h.ColourValues[1][3], 2.5) << "and takes its colour differences";
    EXPECT_EQ(h.SideInt16[1], 1) << "weighed";
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 1010.0);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), 1010.0) << "the next step starts from it";
    // A two-coat batch keeps its weighed percentages to single precision.
    EXPECT_NEAR(h.Formula.Amounts[0], 600.0 / 1010.0 * 100.0, 1e-5);
    EXPECT_EQ(h.Formula.Amounts[0], static_cast<float>(h.Formula.Amounts[0]));
    EXPECT_EQ(h.CupGrams[0], 42.5f) << "the step keeps its can's weight";
    // A remade batch has no remains to weigh.
    Press(page, kLeftOver);  // LEFT OVER
    EXPECT_EQ(Shown().back(), "Can not perform this operation.");
    // A remade batch may be weighed again, in the can weighed before; a cancelled weighing
    // screen leaves the step as it was.
    answers.AnswerNext(362, [] {
      EXPECT_EQ(core::TouchWeighingJob.containerWeight, 42.5f);
      return platform::ui::IDCANCEL;
    });
    Press(page, kWeighing);
    EXPECT_EQ(answers.Answered().size(), 3u);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), 1010.0);
    // An appended one waits for its colour and remains first, and nothing is handed to the scale.
    Work().CorrectionType = 1;
    Press(page, kWeighing);
    EXPECT_EQ(Shown().back(), "Already Weighed. Please measure the actural color and weigh the remains");
    EXPECT_EQ(answers.Answered().size(), 3u);
  });
}

// A final weighing adds a correction's additions only where an appended correction was
// calculated and not weighed; a remade step's leftover additions are not weighed again.
TEST_F(TouchJobScreenTest, AFinalWeighingAddsOnlyTheAdditionsOfAnUnweighedAppendedCorrection) {
  Work().CoatType = 0;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Work().CorrectionType = mode;
    core::HistoryRecord& h0 = core::HistoryTable[0];
    h0.Formula = core::OutputTable[0].Formula;
    h0.TrialKind = 2;
    h0.SideInt16[1] = 2;
    core::HistoryRecord& h1 = core::HistoryTable[1];
    h1 = h0;
    h1.TrialKind = 1;
    h1.SideInt16[1] = 0;
    engine::FinalWeight(h1) = engine::WeightBeforeAdding(h1) = 500;
    h1.SecondAmounts[0] = 50;  // grams of the first colorant to add
    core::CurrentHistoryStep = 1;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      platform::testkit::ModalAnswers answers;
      double target = 0;
      answers.AnswerNext(362, [&] {
        target = core::TouchWeighingJob.target[0];
        return platform::ui::IDCANCEL;
      });
      Press(page, kFinalWeighing);  // FINAL WEIGHING
      ASSERT_EQ(answers.Answered().size(), 1u);
      const double batch = mode == 0 ? 1000.0 : 500.0;  // a remake fills the target anew
      EXPECT_NEAR(target, 60.0 * batch / 100.0 + (mode == 1 ? 50.0 : 0.0), 1e-6);
    });
  }
}

// A final weighing takes a can less than a thousandth of a gram over its target, on either
// screen and in either mode; a can further over is refused before the optics are readied.
TEST_F(TouchJobScreenTest, AFinalWeighingTakesACanLessThanAThousandthOfAGramOverItsTarget) {
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  const struct { int coat, mode; } jobs[] = {{0, 0}, {0, 1}, {4, 1}};
  for (const auto& job : jobs) {
    SCOPED_TRACE(::testing::Message() << "coat " << job.coat << " mode " << job.mode);
    Work().CoatType = job.coat;
    Work().CorrectionType = job.mode;
    engine::BatchSize(Work()) = engine::BaseBatchSize(Work()) = 1000;
    for (const double over : {0.0005, 0.002}) {
      // Final weighed, not read: the page takes up what the can holds.
      core::HistoryRecord& h0 = OneWeighedStep(1, 3, 1000);
      (job.coat == 4 ? engine::BaseFinalWeight(h0) : engine::FinalWeight(h0)) = 1000 + over;
      WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
        ASSERT_DOUBLE_EQ(page.State().TargetVolume(0), 1000.0);
        platform::testkit::ModalAnswers answers;
        answers.Answer(362, [] { return platform::ui::IDCANCEL; });
        const bool refused = over >= 0.001;
        if (refused) core::BaseDataReady.store(0);
        const std::size_t shown = Shown().size();
        Press(page, kFinalWeighing);
        EXPECT_EQ(answers.Answered().size(), refused ? 0u : 1u) << over;
        ASSERT_EQ(Shown().size(), shown + (refused ? 1 : 0)) << over;
        if (refused) {
          EXPECT_EQ(Shown().back(), "Current Volume is bigger than Target Volume.");
          EXPECT_EQ(core::BaseDataReady.load(), 0) << "the refused can readies no optics";
        }
        core::BaseDataReady.store(1);
      });
    }
  }
}

// A final weighing of a candidate has its first step on file while the scale is open; the
// cancel gives the candidate back, on file too, and repaints the page.
TEST_F(TouchJobScreenTest, AFinalWeighingOfACandidateStoresItsFirstStepBeforeTheScale) {
  Work().CoatType = 0;
  Work().CorrectionType = 0;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  WithJobPage([&](COrbanthDlgZQ& window, TouchJobScreen& page, platform::testkit::Driver& d) {
    d.Paint();
    platform::testkit::ModalAnswers answers;
    int kind_on_file = -1, source_on_file = -1;
    answers.AnswerNext(362, [&] {
      const core::HistoryRecord shown = core::HistoryTable[0];
      core::AccessHistoryData(kJob, 0, core::kHistoryRead);
      kind_on_file = core::HistoryTable[0].TrialKind;
      source_on_file = core::HistoryTable[0].StepValue;
      core::HistoryTable[0] = shown;
      return platform::ui::IDCANCEL;
    });
    Press(page, kFinalWeighing);  // FINAL WEIGHING
    ASSERT_EQ(answers.Answered().size(), 1u);
    EXPECT_EQ(kind_on_file, 1);
    EXPECT_EQ(source_on_file, 0);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    core::AccessHistoryData(kJob, 0, core::kHistoryRead);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
    window.SetGuidanceStep(7, 9);  // only a repaint of the page sends its own
    d.Paint();
    EXPECT_EQ(window.GuidanceStep(), page.GuidanceStep());
  });
}

// The message rows of the weighing refusals: each screen's own words, the final weighing's
// beside the batch's, and under a language the edition does not speak the step order in English
// while the work screen's remains go unsaid.
TEST(TouchWeighingRefusalMessageTest, EachScreenSaysItsOwnRow) {
  constexpr engine::JobScreen k3 = engine::JobScreen::kScreenThree, kW = engine::JobScreen::kWorkScreen;
  constexpr engine::CanWeighStep kBatch = engine::CanWeighStep::kBatch, kFinal = engine::CanWeighStep::kFinal,
                                 kLeft = engine::CanWeighStep::kLeftOver;
  constexpr int kEn = core::kLanguageEnglish, kJa = core::kLanguageJapanese, kVi = core::kLanguageVietnamese,
                kDe = core::kLanguageGerman;
  using R = engine::WeighingRefusal;
  struct Case {
    engine::JobScreen screen;
    engine::CanWeighStep what;
    int can, language;
    engine::WeighingRefusal refusal;
    std::string_view says;
  };
  const Case cases[] = {
      {k3, kBatch, 0, kEn, R::kReadAndRemainsWeighed,
       "Actual color is already measured and the remains are already weighed. Please go next step."},
      {k3, kFinal, 0, kJa, R::kReadAndRemainsWeighed, "次の回に進んでから最終計量してください。"},
      {kW, kBatch, 1, kJa, R::kReadAndRemainsWeighed, "次の回に進んでから計量してください。"},
      {k3, kFinal, 0, kVi, R::kRemainsWeighed, "Da can. Vui long do mau thuc te va can trong buoc tiep theo."},
      {kW, kFinal, 0, kVi, R::kRemainsWeighed, "Vui long do mau thuc te va can trong buoc tiep theo."},
      {kW, kFinal, 1, kVi, R::kRead, "Hay can phan con lai va thuc hien buoc tiep theo."},
      {k3, kBatch, 0, kVi, R::kRead, "Can phan con lai va tinh toan trong buoc tiep theo."},
      {kW, kBatch, 0, kDe, R::kWeighed, "Already Weighed. Please measure the actural color and weigh the remains"},
      {kW, kFinal, 0, kVi, R::kNoTargetVolume, "Khoi luong muc tieu la Zero. Vui long dat Khoi luong Muc tieu."},
      {kW, kFinal, 1, kVi, R::kNoTargetVolume, "Muc tieu chua duoc dat. Vui long dat muc tieu."},
      {k3, kFinal, 0, kVi, R::kNoTargetVolume, "Muc tieu chua duoc dat. Vui long dat muc tieu."},
      {k3, kBatch, 0, kVi, R::kNoCandidate, "Chon CAND chua hoan thanh."},
      {kW, kFinal, 1, kVi, R::kNoCandidate, "Viec chon CAND chua hoan thanh."},
      // The work screen's candidate and zero-target refusals go unsaid under another language.
      {kW, kBatch, 0, kDe, R::kNoCandidate, ""},
      {kW, kFinal, 0, kDe, R::kNoTargetVolume, ""},
      {kW, kFinal, 1, kDe, R::kNoTargetVolume, ""},
      {k3, kBatch, 0, kDe, R::kNoCandidate, "Candidate selection was not completed."},
      {k3, kFinal, 0, kDe, R::kNoTargetVolume, "Target Volume is Zero. Please set Target Volume."},
      {k3, kLeft, 0, kVi, R::kNothingInCan, "Khong can."},
      {kW, kLeft, 0, kVi, R::kNothingInCan, "Trong luong hien tai bang knong."},
      {k3, kLeft, 0, kDe, R::kNotPossible, "Can not perform this operation."},
      {kW, kLeft, 1, kDe, R::kNotPossible, ""},
      {kW, kLeft, 1, kEn, R::kAfterLastCorrection, "Cannot weigh the remains after 9 correction steps."},
      {k3, kBatch, 0, kEn, R::kDatabaseEdit, ""},
      {k3, kFinal, 1, kEn, R::kNoSuchCan, ""},
  };
  for (const Case& c : cases) {
    core::CurrentLanguage = c.language;
    EXPECT_EQ(WeighingRefusalMessage(c.screen, c.what, c.can, c.refusal), c.says)
        << static_cast<int>(c.screen) << " " << static_cast<int>(c.what) << " can " << c.can << " language "
        << c.language << " refusal " << static_cast<int>(c.refusal);
  }
  core::CurrentLanguage = 0;
}

TEST_F(TouchJobScreenTest, AWeighedLeftOverStartsTheNextCorrection) {
  Work().CoatType = 0;
  Work().CorrectionType = 1;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  core::HistoryRecord& h0 = OneWeighedStep(2, 1, 500, 0);
  h0.CupGrams[0] = 42.5f;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    // Nothing moves on to the next correction before the left-over is weighed.
    StepTrack(page, true);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] {
      core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
      EXPECT_EQ(job.mode, core::kWeighLeftOver);
      // The scale is handed what the can held and each colorant's share of it, from nothing weighed.
      EXPECT_DOUBLE_EQ(job.batchTotal, 500.0);
      EXPECT_DOUBLE_EQ(job.target[0], 300.0);
      EXPECT_DOUBLE_EQ(job.target[1], 200.0);
      EXPECT_DOUBLE_EQ(job.actual[0], 0.0);
      EXPECT_EQ(job.containerWeight, 42.5f) << "the can weighed with the step";
      job.batchTotal = 350.0;  // what the screen read back as left over
      return platform::ui::IDOK;
    });
    Press(page, kLeftOver);  // LEFT OVER
    EXPECT_EQ(h0.SideInt16[1], 2);
    StepTrack(page, true);  // the step track's right end
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), 350.0);
    EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 2) << "the correction starts from the step before";
    EXPECT_EQ(page.State().view(), engine::AmountView::kAddition);
  });
}

// A three-coat append job on the work screen: step 0 with 500 g in the base can (60 : 40) and
// 200 g in the top can, both weighed.
class WorkScreenAppendTest : public TouchJobScreenTest {
 protected:
  void SetUp() override {
    TouchJobScreenTest::SetUp();
    MakeJob();
  }
  void MakeJob() {
    Work().CoatType = 4;
    Work().CorrectionType = 1;
    SetCandidateFormula(0, 2, 60.0, 3, 40.0);
    core::OutputTable[0].Formula.Ids[4] = 5, core::OutputTable[0].Formula.Amounts[4] = 100.0;
    for (int t = 0; t < core::kHistorySteps; ++t) core::ClearHistoryStep(core::HistoryTable[t]);
    core::HistoryRecord& h0 = OneWeighedStep(2, 1, 500, 0);
    h0.SideInt16[0] = 1;  // the top can too
    engine::FinalWeight(h0) = 200;
  }
};

// Screen three's label names the job's person in charge; the work screen's the person text
// it keeps, the originator beside the person.
TEST_F(TouchJobScreenTest, EachScreensLabelNamesThePersonItKeeps) {
  platform::text::CopyToField("BEN", std::span<char>(core::WorkPersonInCharge(kJob), 32));
  platform::text::CopyToField("BEN[ANN]", std::span<char>(core::WorkPersonText(kJob, 0), 32));
  for (const int coat : {0, 4}) {
    Work().CoatType = coat;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      ASSERT_EQ(page.Tables().kind == engine::JobScreen::kWorkScreen, coat == 4);
      EXPECT_EQ(page.CollectPrint().texts.person, coat == 4 ? "BEN[ANN]" : "BEN") << coat;
    });
  }
}

// The label and sheet of a three-coat job name the job's colour name (the candidate's Japanese
// one in Japanese), each can's comment, the car model and the coat type's display name.
TEST_F(WorkScreenAppendTest, ThePrintsCarryTheJobsAndTheCandidatesTexts) {
  std::strncpy(JobColorName(Work()), "PEARL WHITE", sizeof JobColorName(Work()));
  std::strncpy(JobColorCode(Work()), "R-123", sizeof JobColorCode(Work()));
  std::strncpy(Work().Name, "Work name", sizeof Work().Name);
  for (const int language : {0, 5}) {
    core::CurrentLanguage = language;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      std::string(&texts)[17] = core::HitDisplayRows[0];
      texts[6] = "JP NAME", texts[8] = "JP MODEL", texts[9] = "MODEL";
      texts[13] = "JP BASE NOTE", texts[14] = "BASE NOTE", texts[15] = "JP TOP NOTE", texts[16] = "TOP NOTE";
      const JobPrint print = page.CollectPrint();
      const bool jp = language == 5;
      EXPECT_EQ(print.texts.colour_name, jp ? "JP NAME" : "PEARL WHITE");
      EXPECT_EQ(print.texts.colour_code, "R-123");
      ASSERT_EQ(print.pages.size(), 2u);
      EXPECT_EQ(print.pages[0].comment, jp ? "JP BASE NOTE" : "BASE NOTE");
      EXPECT_EQ(print.pages[1].comment, jp ? "JP TOP NOTE" : "TOP NOTE");
      const gui::reports::SheetTexts sheet = page.CollectSheetTexts(print.texts);
      EXPECT_EQ(sheet.model, jp ? "JP MODEL" : "MODEL");
      EXPECT_EQ(sheet.coat_type, jp ? "３コート" : "3 Coat");
    });
  }
  core::CurrentLanguage = 0;
}

TEST_F(WorkScreenAppendTest, TheRemainsOfEachCanStartTheNextStep) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    platform::testkit::ModalAnswers answers;
    struct Line {
      int colorant, layer, place;  // place: within its group of the formula
      double target;
      bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
    double batch = 0;
    const auto weigh = [&](double remains) {
      return [&, remains] {
        const core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
        EXPECT_EQ(job.mode, core::kWeighLeftOver);
        lines.clear();
        for (int i = 0; i < core::WeighingPrimaryCount(job); ++i)
          lines.push_back(
              {job.colorantIndex[i], job.layer[i], job.sourceSlot[i], std::round(job.target[i] * 1000) / 1000});
        batch = job.batchTotal;
        core::TouchWeighingJob.batchTotal = remains;
        return platform::ui::IDOK;
      };
    };
    answers.AnswerNext(362, weigh(420.0));
    Press(page, kLeftOver);  // LEFT OVER of the base can
    EXPECT_DOUBLE_EQ(batch, 500.0);
    EXPECT_EQ(lines, (std::vector<Line>{{2, 0, 0, 300.0}, {3, 0, 1, 200.0}})) << "the can's share of what it holds";
    core::HistoryRecord& h0 = core::HistoryTable[0];
    core::HistoryRecord& h1 = core::HistoryTable[1];
    EXPECT_EQ(h0.SideInt16[1], 2);
    EXPECT_EQ(h0.SideInt16[0], 1) << "the top can is not touched";
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(h1), 420.0);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(h1), 0.0);
    // The table shows what remained in the base can only.
    gui::panels::FormulaTableState table = page.TableState();
    EXPECT_TRUE(table.remain_shown[0]);
    EXPECT_DOUBLE_EQ(table.remain[0], 420.0);
    EXPECT_FALSE(table.remain_shown[1]);
    // The top can; and a can already weighed for its remains may be weighed again.
    answers.AnswerNext(362, weigh(150.0));
    Press(page, kTopLeftOver);
    EXPECT_EQ(lines, (std::vector<Line>{{5, 1, 4, 200.0}})) << "the top can's rows are named by place, not row";
    EXPECT_EQ(h0.SideInt16[0], 2);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(h1), 150.0);
    table = page.TableState();
    EXPECT_TRUE(table.remain_shown[1]);
    EXPECT_DOUBLE_EQ(table.remain[1], 150.0);
    answers.AnswerNext(362, weigh(410.0));
    Press(page, kLeftOver);
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(h1), 410.0);
    // A cancelled weighing changes nothing.
    answers.AnswerNext(362, [] {
      core::TouchWeighingJob.batchTotal = 1.0;
      return platform::ui::IDCANCEL;
    });
    Press(page, kLeftOver);
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(core::HistoryTable[1]), 410.0);
    EXPECT_EQ(answers.Answered().size(), 4u);
    // A job whose coat type is not split over two cans hands its remains over as one quantity.
    Work().CoatType = 0;
    answers.AnswerNext(362, weigh(400.0));
    Press(page, kLeftOver);
    EXPECT_DOUBLE_EQ(batch, 500.0);
    EXPECT_TRUE(lines.empty());
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(core::HistoryTable[1]), 400.0);
  });
}

// The weighing buttons ask the rule of the weighings (its table of cases is the engine's) and
// say the refusal's row of the screen: nothing goes to the scale and the step stays as it was.
// Under a language the edition does not speak the step order is said in English, the work
// screen's remains not at all.
TEST_F(WorkScreenAppendTest, AWeighingTheRuleRefusesIsSaidAndOpensNoScale) {
  const struct {
    const char* what;
    int command, language;
    std::function<void()> setup;
    std::string says;
  } cases[] = {
      {"weighed and read", kWeighing, 0, [] {},
       "Actual color is already measured. Please weigh the remains and go next step."},
      {"the final weighing's own words", kFinalWeighing, core::kLanguageVietnamese, [] {},
       "Hay can phan con lai va thuc hien buoc tiep theo."},
      {"the top can's turn", kTopWeighing, core::kLanguageGerman, [] { core::HistoryTable[0].TrialKind = 1; },
       "Already Weighed. Please measure the actural color and weigh the remains"},
      {"the remains of a remade job", kTopLeftOver, 0, [&] { Work().CorrectionType = 0; },
       "Can not perform this operation."},
      {"the same, unsaid", kTopLeftOver, core::kLanguageGerman, [&] { Work().CorrectionType = 0; }, ""},
      {"the remains of the ninth correction", kLeftOver, 0,
       [] {
         core::HistoryTable[9] = core::HistoryTable[0];
         core::CurrentHistoryStep = 9;
       },
       "Cannot weigh the remains after 9 correction steps."},
      {"a job opened for a database edit", kFinalWeighing, 0, [] { core::WorkDbMode[kJob] = 2; }, ""},
  };
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    platform::testkit::ModalAnswers answers;
    answers.Answer(362, [] { return platform::ui::IDOK; });
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      MakeJob();
      c.setup();
      const int step = core::CurrentHistoryStep;
      core::HistoryRecord& h = core::HistoryTable[step];
      const auto held = [&h] {
        return std::tuple(h.TrialKind, h.SideInt16[0], h.SideInt16[1], engine::BaseFinalWeight(h),
                          engine::FinalWeight(h));
      };
      const auto before = held();
      const std::size_t shown = Shown().size();
      core::CurrentLanguage = c.language;
      Press(page, c.command);
      core::CurrentLanguage = 0;
      core::WorkDbMode[kJob] = 0;
      ASSERT_EQ(Shown().size(), shown + (c.says.empty() ? 0 : 1));
      if (!c.says.empty()) {
        EXPECT_EQ(Shown().back(), c.says);
      }
      EXPECT_TRUE(answers.Answered().empty());
      EXPECT_EQ(core::CurrentHistoryStep, step);
      EXPECT_EQ(held(), before) << "the step changed";
    }
  });
}

// The base can of a three-coat job is weighed as the solid colour it is; only the weighing of
// a correction's additions may be confirmed with nothing weighed, which keeps the can as it was.
TEST_F(WorkScreenAppendTest, TheBaseCanIsWeighedAsASolidAndAnEmptyCorrectionKeepsTheCan) {
  Work().CorrectionType = 0;  // no step order to keep
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const struct {
      const char* name;
      int command, coat_type, allow_zero;
    } cases[] = {
        {"base weighing", kWeighing, 3, 1},
        {"top weighing", kTopWeighing, 4, 1},
        {"base final", kFinalWeighing, 3, 0},
        {"top final", kTopFinalWeighing, 4, 0},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      platform::testkit::ModalAnswers answers;
      int coat_type = -1, allow_zero = -1;
      answers.AnswerNext(362, [&] {
        coat_type = core::WorkTable[kJob].CoatType;
        allow_zero = core::TouchWeighingJob.allowZeroResult;
        return platform::ui::IDCANCEL;
      });
      Press(page, c.command);
      ASSERT_EQ(answers.Answered().size(), 1u);
      EXPECT_EQ(coat_type, c.coat_type);
      EXPECT_EQ(allow_zero, c.allow_zero);
      EXPECT_EQ(Work().CoatType, 4) << "given back";
    }
  });
  MakeJob();
  core::HistoryTable[0].SideInt16[0] = core::HistoryTable[0].SideInt16[1] = 2;
  core::HistoryRecord& h1 = core::HistoryTable[1];
  h1 = core::HistoryTable[0];
  h1.TrialKind = 1;
  h1.SideInt16[0] = h1.SideInt16[1] = 0;
  engine::BaseWeightBeforeAdding(h1) = engine::BaseFinalWeight(h1) = 420;
  core::CurrentHistoryStep = 1;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] {
      EXPECT_EQ(core::TouchWeighingJob.mode, core::kWeighCorrectionAdditions);
      for (double& a : core::TouchWeighingJob.actual) a = 0;
      return platform::ui::IDOK;
    });
    Press(page, kWeighing);  // BASE WEIGHING
    ASSERT_EQ(answers.Answered().size(), 1u);
    EXPECT_EQ(core::HistoryTable[1].SideInt16[1], 1) << "weighed";
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(core::HistoryTable[1]), 420.0);
    EXPECT_NEAR(core::HistoryTable[1].Formula.Amounts[0], 60.0, 1e-9) << "the composition of the can before";
  });
}

// A refused reading says why in the edition's three languages only; under another language it
// is still refused, without a box.
TEST_F(WorkScreenAppendTest, AReadingOfAnUnusedStepIsRefusedAndSaidOnlyInTheEditionsLanguages) {
  core::CurrentHistoryStep = 1;  // step 1 holds nothing
  const int language = core::CurrentLanguage;
  for (const int code : {0, 12, 3}) {
    SCOPED_TRACE(code);
    core::CurrentLanguage = code;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      ASSERT_EQ(core::CurrentHistoryStep, 1);
      const std::size_t before = Shown().size();
      page.ReadTrialColour();
      EXPECT_EQ(Shown().size(), before + (code == 3 ? 0 : 1));
      if (code != 3) {
        EXPECT_EQ(Shown().back(), code == 0 ? "Not used." : "Khong su dung.");
      }
      EXPECT_EQ(core::HistoryTable[1].TrialKind, 0) << "refused";
    });
  }
  core::CurrentLanguage = language;
}

// The work screen's final weighing of a candidate starts from a can holding its first quantity:
// the whole target when remade, the smallest batch of the target when appended.
TEST_F(TouchJobScreenTest, AWorkScreenFinalWeighingOfACandidateStartsFromTheFirstQuantity) {
  Work().CoatType = 4;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    core::CurrentHistoryStep = -1;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      Work().CorrectionType = mode;  // the show gave a job without steps the settings' mode
      const double target = engine::BaseBatchSize(Work());
      ASSERT_GT(target, 0.0);
      platform::testkit::ModalAnswers answers;
      double in_can = 0.0;
      answers.AnswerNext(362, [&] {
        EXPECT_EQ(core::TouchWeighingJob.mode, core::kWeighFinal);
        for (const double a : core::TouchWeighingJob.inCan) in_can += a;
        return platform::ui::IDCANCEL;
      });
      Press(page, kFinalWeighing);  // BASE FINAL WEIGHING
      ASSERT_EQ(answers.Answered().size(), 1u);
      EXPECT_NEAR(in_can, mode == 0 ? target : engine::MinimumBatchAmount(target), 1e-9);
      EXPECT_EQ(core::CurrentHistoryStep, -1) << "a cancelled weighing leaves no step";
    });
  }
}

// A candidate whose first quantity already passes the can's target is refused on the scale,
// and stays taken over as the first step, stored.
TEST_F(TouchJobScreenTest, AWorkScreenFinalWeighingRefusedForAFullCanKeepsTheCandidateAsTheFirstStep) {
  Work().CoatType = 4;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  engine::BaseBatchSize(Work()) = 80;
  core::CurrentHistoryStep = -1;
  core::ClearHistoryStep(core::HistoryTable[0]);
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    Work().CorrectionType = 1;
    core::SettingsBlock.WorkScreenBytes[3] = 2;  // a first batch of 100 g
    platform::testkit::ModalAnswers answers;
    answers.Answer(362, [] { return platform::ui::IDCANCEL; });
    const std::size_t shown = Shown().size();
    core::BaseDataReady.store(0);
    Press(page, kFinalWeighing);  // BASE FINAL WEIGHING
    EXPECT_TRUE(answers.Answered().empty());
    ASSERT_EQ(Shown().size(), shown + 1);
    EXPECT_EQ(Shown().back(), "Current Volume is bigger than Target Volume.");
    EXPECT_EQ(core::BaseDataReady.load(), 0) << "the refused can readies no optics";
    core::BaseDataReady.store(1);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    core::ClearHistoryStep(core::HistoryTable[0]);
    core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryRead);
    core::HistoryRecord& h0 = core::HistoryTable[0];
    EXPECT_EQ(h0.TrialKind, 1);
    EXPECT_EQ(h0.StepValue, 0);
    EXPECT_EQ(h0.Formula.Ids[0], 2);
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h0), 100.0);
    // Under a language the edition does not speak the can is refused without a word.
    core::CurrentLanguage = core::kLanguageGerman;
    Press(page, kFinalWeighing);
    core::CurrentLanguage = core::kLanguageEnglish;
    EXPECT_TRUE(answers.Answered().empty());
    EXPECT_EQ(Shown().size(), shown + 1);
  });
  core::SettingsBlock.WorkScreenBytes[3] = 0;
}

// The base total's track lies over rows 11 and 12: off their thumbs a press takes the total's.
TEST_F(WorkScreenAppendTest, TheBaseTotalsThumbCanBeGrabbedOverTheRowsItCrosses) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const engine::JobLayout& l = *page.Tables().layout;
    const gui::ClickRect track = page.Tables().total_tracks[0];
    const int y = 306;
    ASSERT_TRUE(page.Tables().row_cells[11].Contains({1100, y}));
    std::set<int> grabbed;
    for (int px = l.row_cell_left; px <= l.row_cell_right; ++px) {
      page.OnLButtonDown(0, {px, y});
      grabbed.insert(page.PressedKnob());
      page.OnLButtonUp(0, {track.right + 100, y});  // outside every area: ends the press only
    }
    EXPECT_TRUE(grabbed.contains(100)) << "the base total's thumb";
    EXPECT_FALSE(grabbed.contains(12));
  });
}

// A batch puts on the scale only the rows its can's formula holds, each named by its place in its
// group; the top can's batch evaluates the job before the scale opens (with the weighing
// simulation on).
TEST_F(WorkScreenAppendTest, ABatchWeighsOnlyFilledRowsAndTheTopCanIsEvaluatedBeforeTheScale) {
  struct Case {
    int command;
    int indicator;
    bool evaluated;  // before the scale opens
  } cases[] = {{kTopWeighing, 0, true}, {kTopWeighing, 1, false}, {kWeighing, 1, false}};
  const std::vector<std::pair<int, int>> kBasePlaces{{2, 0}, {3, 1}}, kTopPlaces{{5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.command << " " << c.indicator);
    MakeJob();
    Work().CorrectionType = 0;  // no step order to keep
    core::HistoryRecord& h0 = core::HistoryTable[0];
    h0.TrialKind = 1;
    h0.SideInt16[0] = h0.SideInt16[1] = 0;
    // An empty row in each can.
    h0.Formula.Ids[2] = 7, h0.Formula.Amounts[2] = 0.0;
    h0.Formula.Ids[5] = 8, h0.Formula.Amounts[5] = 0.0;
    core::SettingsBlock.IndicatorSetting = static_cast<std::int16_t>(c.indicator);
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      MarkReferences();
      bool while_open = false;
      int lines = 0;
      std::vector<int> empty;
      std::vector<std::pair<int, int>> places;  // colorant and its place in its group
      platform::testkit::ModalAnswers answers;
      answers.AnswerNext(362, [&] {
        while_open = EvaluatedSinceMark();
        const core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
        lines = core::WeighingPrimaryCount(job);
        for (int i = 0; i < lines; ++i) {
          if (job.recipePercent[i] == 0.0) empty.push_back(job.colorantIndex[i]);
          places.emplace_back(job.colorantIndex[i], job.sourceSlot[i]);
        }
        return platform::ui::IDCANCEL;
      });
      Press(page, c.command);
      ASSERT_EQ(answers.Answered().size(), 1u);
      EXPECT_EQ(while_open, c.evaluated);
      EXPECT_GT(lines, 0);
      EXPECT_TRUE(empty.empty()) << "an empty row on the scale: " << empty.front();
      EXPECT_EQ(places, c.command == kTopWeighing ? kTopPlaces : kBasePlaces);
    });
  }
  core::SettingsBlock.IndicatorSetting = 0;
}

// A batch weighed from the candidate has its first step on file while the scale is open; a
// cancel leaves no step behind.
TEST_F(WorkScreenAppendTest, ABatchOfTheCandidateStoresItsFirstStepBeforeTheScale) {
  Work().CorrectionType = 0;  // no step order to keep
  core::ClearHistoryStep(core::HistoryTable[0]);
  ASSERT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryWrite), 0);
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    platform::testkit::ModalAnswers answers;
    core::HistoryRecord on_file{};
    answers.AnswerNext(362, [&] {
      const core::HistoryRecord shown = core::HistoryTable[0];
      EXPECT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryRead), 0);
      on_file = core::HistoryTable[0];
      core::HistoryTable[0] = shown;
      return platform::ui::IDCANCEL;
    });
    Press(page, kTopWeighing);  // TOP WEIGHING
    ASSERT_EQ(answers.Answered().size(), 1u);
    EXPECT_EQ(on_file.TrialKind, 1);
    EXPECT_EQ(on_file.StepValue, 0) << "the candidate it holds";
    EXPECT_EQ(on_file.Formula.Ids[4], 5);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    ASSERT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 0) << "cleared on the cancel";
  });
}

// Once weighed, the base can's batch is evaluated again for what its can now holds; the top
// can's, evaluated before the scale, is not.
// After the scale only a weighed base batch is evaluated again, within the weighing and before
// its colour is stored, with or without a target colour; nothing is left for the next paint.
TEST_F(WorkScreenAppendTest, OnlyAWeighedBaseBatchIsEvaluatedAfterTheScale) {
  core::SettingsBlock.IndicatorSetting = 0;
  const struct {
    int command;
    bool after;  // evaluated after the scale
  } cases[] = {{kWeighing, true}, {kTopWeighing, false}};
  for (const bool target : {true, false}) {
    for (auto& g : Work().TargetSpectra)
      for (double& r : g) r = target ? 0.5 : 0.0;
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.command << (target ? " with a target" : " without a target"));
      MakeJob();
      Work().CorrectionType = 0;  // no step order to keep
      core::HistoryRecord& h0 = core::HistoryTable[0];
      h0.TrialKind = 1;
      h0.SideInt16[0] = h0.SideInt16[1] = 0;
      WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
        d.Pump();
        platform::testkit::ModalAnswers answers;
        answers.AnswerNext(362, [&] {
          MarkReferences();
          core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
          for (int i = 0; i < core::WeighingPrimaryCount(job); ++i) job.actual[i] = job.target[i];
          return platform::ui::IDOK;
        });
        Press(page, c.command);
        ASSERT_EQ(answers.Answered().size(), 1u);
        ASSERT_EQ(h0.SideInt16[c.command == kWeighing ? 1 : 0], 1) << "weighed";
        EXPECT_EQ(EvaluatedSinceMark(), c.after);
        EXPECT_EQ(page.PendingEvaluation(), -1);
        MarkReferences();
        d.Pump();
        EXPECT_FALSE(EvaluatedSinceMark()) << "evaluated again at the paint";
      });
    }
  }
}

// An appended candidate's first batch stores its first step with the can's first quantity
// before the scale opens.
TEST_F(WorkScreenAppendTest, TheFirstStepOfAnAppendedBatchHoldsTheFirstQuantityWhileWeighed) {
  for (int t = 0; t < core::kHistorySteps; ++t) core::ClearHistoryStep(core::HistoryTable[t]);
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  engine::BaseBatchSize(Work()) = 1000;
  engine::BatchSize(Work()) = 1000;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    AppendFirstBatchOf100g(page);
    ASSERT_EQ(Work().CorrectionType, 1);
    platform::testkit::ModalAnswers answers;
    double held = -1, batch = -1;
    answers.AnswerNext(362, [&] {
      held = engine::BaseFinalWeight(core::HistoryTable[0]);
      batch = core::TouchWeighingJob.batchTotal;
      return platform::ui::IDCANCEL;
    });
    Press(page, kWeighing);  // BASE WEIGHING
    ASSERT_EQ(answers.Answered().size(), 1u);
    EXPECT_DOUBLE_EQ(batch, 100.0);
    EXPECT_DOUBLE_EQ(held, batch);
    EXPECT_EQ(core::CurrentHistoryStep, -1) << "the cancel gives the step back";
  });
}

// Before the scale opens the final weighing of either can evaluates the job for its step (with
// the weighing simulation on); the base can's optics are readied whatever the indicator.
TEST_F(WorkScreenAppendTest, AFinalWeighingEvaluatesTheStepAndReadiesTheBaseCansOptics) {
  engine::BaseBatchSize(Work()) = 600;
  engine::BatchSize(Work()) = 300;
  constexpr int kBase = kFinalWeighing, kTop = kTopFinalWeighing;
  struct Case {
    int command;
    int indicator;
    bool evaluated;  // before the scale opens
    int ready;       // the optics readied
  } cases[] = {{kBase, 0, true, 1}, {kTop, 0, true, 1}, {kBase, 1, false, 1}, {kTop, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.command << " " << c.indicator);
    MakeJob();
    core::HistoryRecord& h0 = core::HistoryTable[0];
    h0.TrialKind = 1;
    h0.SideInt16[0] = h0.SideInt16[1] = 3;
    core::SettingsBlock.IndicatorSetting = static_cast<std::int16_t>(c.indicator);
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      core::BaseDataReady.store(0);
      MarkReferences();
      bool while_open = false;
      platform::testkit::ModalAnswers answers;
      answers.AnswerNext(362, [&] {
        while_open = EvaluatedSinceMark();
        return platform::ui::IDCANCEL;
      });
      Press(page, c.command);
      ASSERT_EQ(answers.Answered().size(), 1u);
      EXPECT_EQ(while_open, c.evaluated);
      EXPECT_EQ(core::BaseDataReady.load(), c.ready);
    });
  }
  core::SettingsBlock.IndicatorSetting = 0;
  core::BaseDataReady.store(1);
}

// A final weighing on the work screen stores the weighed proportions and quantity with the
// colour the step had; the job is not evaluated once more after the scale.
TEST_F(WorkScreenAppendTest, AFinalWeighingKeepsTheStepsColourAndEvaluatesNothingAfterTheScale) {
  // The step's colour is predicted: the shared colorant set and its optics, whichever test ran
  // before (or none).
  calc::testing::LoadSyntheticSet();
  engine::BaseBatchSize(Work()) = 600;
  engine::BatchSize(Work()) = 300;
  for (auto& g : Work().TargetSpectra)
    for (double& r : g) r = 0.5;
  core::HistoryRecord& h0 = core::HistoryTable[0];
  h0.TrialKind = 1;
  h0.SideInt16[0] = h0.SideInt16[1] = 3;
  core::SettingsBlock.IndicatorSetting = 0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
    d.Pump();
    const auto colour = h0.TrialSpectra;
    ASSERT_GT(colour[1][10], 0.0) << "the step shows a predicted colour";
    const double amount = h0.Formula.Amounts[0];
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] {
      core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
      // Three times the planned grams of the first colorant: other proportions than planned.
      for (int i = 0; i < core::WeighingPrimaryCount(job); ++i) job.actual[i] = (i == 0 ? 3.0 : 1.0) * job.target[i];
      return platform::ui::IDOK;
    });
    Press(page, kFinalWeighing);  // BASE FINAL WEIGHING
    ASSERT_EQ(answers.Answered().size(), 1u);
    ASSERT_EQ(h0.SideInt16[0], 3);
    ASSERT_NE(h0.Formula.Amounts[0], amount) << "the weighed proportions are the step's";
    MarkReferences();
    d.Pump();
    EXPECT_FALSE(EvaluatedSinceMark());
    EXPECT_EQ(h0.TrialSpectra, colour);
    core::ClearHistoryStep(h0);
    ASSERT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryRead), 0);
    EXPECT_EQ(h0.TrialSpectra, colour) << "the colour stored";
  });
}

TEST_F(WorkScreenAppendTest, ATypedCanTotalIsWhatTheFirstBatchWeighs) {
  core::HistoryTable[0].TrialKind = 1;
  core::HistoryTable[0].SideInt16[0] = core::HistoryTable[0].SideInt16[1] = 0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const int total = page.Tables().total_edits[0];
    page.SetDlgItemText(total, "400");
    testing::SendCommand(page, total, platform::ui::EN_KILLFOCUS);
    platform::testkit::ModalAnswers answers;
    std::vector<double> targets;
    answers.AnswerNext(362, [&] {
      const core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
      for (int i = 0; i < core::WeighingPrimaryCount(job); ++i) targets.push_back(job.target[i]);
      return platform::ui::IDCANCEL;
    });
    Press(page, kWeighing);  // BASE WEIGHING
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(core::HistoryTable[0]), 400.0);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_NEAR(targets[0], 240.0, 1e-9);
    EXPECT_NEAR(targets[1], 160.0, 1e-9);
  });
}

TEST_F(WorkScreenAppendTest, TheStepTrackRefusesAtItsEndsAndPreparesACorrectionUntilItIsWeighed) {
  core::HistoryRecord& h0 = core::HistoryTable[0];
  core::HistoryRecord& h1 = core::HistoryTable[1];
  h0.SideInt16[0] = h0.SideInt16[1] = 2;
  engine::BaseWeightBeforeAdding(h1) = 420;  // the weighed remains of the base can
  h0.CupGrams[0] = 41.5f, h0.CupGrams[1] = 38.0f;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    StepTrack(page, false);
    EXPECT_EQ(Shown().back(), "Can not perform this operation.") << "no step before the first";
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    StepTrack(page, true);
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    EXPECT_EQ(h1.TrialKind, -1);
    {
      // Prepared in memory only: the move writes no file.
      const core::HistoryRecord prepared = h1;
      ASSERT_EQ(core::AccessHistoryData(kJob, 1, core::kHistoryRead), 0);
      EXPECT_EQ(h1.TrialKind, 0);
      h1 = prepared;
    }
    EXPECT_EQ(h1.CupGrams[0], 41.5f) << "mixed in the cans of the step before";
    EXPECT_EQ(h1.CupGrams[1], 38.0f);
    EXPECT_EQ(h1.Formula.Ids[4], 5);
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(h1), 420.0);
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h1), 420.0);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(h1), 200.0) << "the top can's quantity, its remains not stored";
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h1), 200.0);
    // Back and forward again: a prepared step starts from the step before once more.
    StepTrack(page, false);
    h1.Formula.Ids[4] = 7;
    StepTrack(page, true);
    EXPECT_EQ(h1.Formula.Ids[4], 5);
    // Weighed, it keeps what is in its cans.
    StepTrack(page, false);
    h1.SideInt16[1] = 1;
    h1.Formula.Ids[4] = 7;
    StepTrack(page, true);
    EXPECT_EQ(h1.Formula.Ids[4], 7);
  });
  // The ninth correction is the last.
  MakeJob();
  core::HistoryTable[9] = core::HistoryTable[0];
  core::HistoryTable[9].SideInt16[0] = core::HistoryTable[9].SideInt16[1] = 2;
  core::CurrentHistoryStep = 9;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const std::size_t shown = Shown().size();
    StepTrack(page, true);
    ASSERT_EQ(Shown().size(), shown + 1);
    EXPECT_EQ(Shown().back(), "Can not perform this operation.");
    EXPECT_EQ(core::CurrentHistoryStep, 9);
  });
}

TEST_F(WorkScreenAppendTest, LeavingTheCandidateKeepsAWeighedFirstStep) {
  core::HistoryTable[0].TrialKind = 1;
  core::CurrentHistoryStep = -1;
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  core::OutputTable[0].Formula.Ids[4] = 6;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    StepTrack(page, true);
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(core::HistoryTable[0].Formula.Ids[4], 5);
  });
}

TEST_F(WorkScreenAppendTest, AnAppendCorrectionKeepsTheBasePaintsInTheCan) {
  for (const int correction_type : {1, 0}) {
    SCOPED_TRACE(correction_type);
    MakeJob();
    Work().CorrectionType = correction_type;
    core::HistoryTable[1] = core::HistoryTable[0];
    core::HistoryTable[1].TrialKind = -1;
    core::HistoryTable[1].SideInt16[0] = core::HistoryTable[1].SideInt16[1] = 0;
    core::CurrentHistoryStep = 1;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      ASSERT_EQ(page.State().rows().rows()[0].colorant, 2);
      platform::testkit::ModalAnswers answers;
      answers.Answer(kMasterDialogId, [] { return platform::ui::IDCANCEL; });
      const std::size_t shown = Shown().size();
      TapNameColumn(page, page.Tables().row_cells[0].top + 2);  // row 0's base paint
      if (correction_type == 1) {
        ASSERT_EQ(Shown().size(), shown + 1);
        EXPECT_EQ(Shown().back(), "Cannot change the existed primary color!");
        EXPECT_TRUE(answers.Answered().empty());
      } else {
        EXPECT_EQ(answers.Answered().size(), 1u);
      }
      TapNameColumn(page, page.Tables().row_cells[2].top + 2);  // an empty row takes a new one
      EXPECT_EQ(answers.Answered().size(), correction_type == 1 ? 1u : 2u);
    });
  }
}

// Before the first step was taken from a candidate a typed amount is kept as typed; after,
// it is held to the can's full scale.
TEST_F(TouchJobScreenTest, ATypedAmountIsHeldToTheCanOnlyOnceTheFirstStepCameFromACandidate) {
  struct Case {
    const char* what;
    int step, source;
    bool held;
  };
  const Case cases[] = {
      {"a candidate shown, no step yet", -1, -1, false},
      {"the first step taken from candidate 0", 0, 0, true},
      {"a first step of no candidate", 0, -1, false},
      {"the candidate shown again after the first step was taken from it", -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Work().CoatType = 0;
    SetCandidateFormula(0, 2, 60.0, 3, 40.0);
    core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
    core::ClearHistoryData(0);
    if (c.step == 0 || c.source != -1) {
      core::HistoryRecord& h = core::HistoryTable[0];
      h.Formula = core::OutputTable[0].Formula;
      h.TrialKind = 1;
      h.StepValue = c.source;
    }
    core::CurrentHistoryStep = c.step;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      page.SetDlgItemText(page.Tables().row_edits[0], "5000");
      page.OnKillFocusRow(page.Tables().row_edits[0]);
      const double typed = page.State().rows().rows()[0].actual;
      if (c.held) {
        EXPECT_LT(typed, 5000.0);
        EXPECT_GT(typed, 0.0);
      } else {
        EXPECT_DOUBLE_EQ(typed, 5000.0);
      }
      // A typed amount leaves calculating open; only a step with a formula asks to weigh.
      EXPECT_EQ(page.GuidanceStep(), c.step == -1 ? 1 : 2);
    });
  }
}

// Screen three's row amount edits carry their ids in row order, each beside its row's slider, and
// leaving one through the focus takes its amount into that row.
TEST_F(TouchJobScreenTest, ScreenThreesRowEditsCarryTheirIdsInRowOrder) {
  Work().CoatType = 0;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    constexpr int kIds[] = {1000, 1002, 1003, 1004, 1005, 1006, 1039, 1043, 1040, 1935, 1936, 1937, 1938, 1939, 1940};
    ASSERT_EQ(page.Tables().row_cells.size(), std::size(kIds));
    platform::ui::Rect previous{};
    for (std::size_t r = 0; r < std::size(kIds); ++r) {
      const auto edit = page.GetDlgItem<platform::ui::Window>(kIds[r]);
      ASSERT_TRUE(edit.IsWindow()) << kIds[r];
      platform::ui::Rect at = edit.GetWindowRect();
      page.ScreenToClient(&at);
      if (r > 0) {
        EXPECT_GT(at.top, previous.top) << "row " << r << " lies below row " << r - 1;
      }
      previous = at;
    }
    platform::testkit::Driver d(page);
    ASSERT_TRUE(d.Type(1000, "650.0"));
    ASSERT_TRUE(d.Leave(1000));
    EXPECT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 650.0);
  });
}

TEST_F(TouchJobScreenTest, LeavingThePageAsksForEditsThatCannotBeKeptAndHidingItKeepsTheAmounts) {
  Work().CoatType = 0;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  WithJobPage([&](COrbanthDlgZQ& window, TouchJobScreen& page, platform::testkit::Driver& d) {
    // An amount typed into row 0: hiding the page asks, Yes stores it into the candidate.
    page.SetDlgItemText(page.Tables().row_edits[0], "650.0");
    page.OnKillFocusRow(page.Tables().row_edits[0]);
    ASSERT_DOUBLE_EQ(page.State().rows().rows()[0].actual, 650.0);
    prompter_->QueueAnswer(platform::prompt::IDYES);
    gui::testing::ClickCommand(d, kScreenTabRegions, 2);  // the SEARCH tab
    EXPECT_EQ(core::CurrentScreen, 2);
    EXPECT_EQ(Shown().back(), "Please confirm change of the amount of components?");
    EXPECT_NEAR(core::OutputTable[0].Formula.Amounts[0], 650.0 / 1050.0 * 100.0, 1e-9);  // of the can's total

    // A base paint changed on the candidate: the menu asks before it leaves, No stays.
    window.ShowScreen(3, 0);
    d.Pump();
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(kMasterDialogId, [] {
      core::MasterPickerArgs.PickedNumber = 7;
      core::MasterPickerArgs.PickedKind = 0;
      return platform::ui::IDOK;
    });
    TapNameColumn(page, page.Tables().row_cells[1].top + 2);
    ASSERT_EQ(page.State().rows().rows()[1].colorant, 7);
    prompter_->QueueAnswer(platform::prompt::IDNO);
    gui::testing::ClickCommand(d, kScreenTabRegions, 2);
    EXPECT_EQ(core::CurrentScreen, 3);
    EXPECT_EQ(Shown().back(), "Can not save the changes!Are you sure move to other window?");
    // Yes drops the change and goes.
    prompter_->QueueAnswer(platform::prompt::IDYES);
    gui::testing::ClickCommand(d, kScreenTabRegions, 2);
    EXPECT_EQ(core::CurrentScreen, 2);
    EXPECT_EQ(core::OutputTable[0].Formula.Ids[1], 3) << "the candidate keeps its base paints";
  });
}

TEST_F(TouchJobScreenTest, AReadingOfAnAppendedCandidateStartsTheFirstBatchAtItsFirstQuantity) {
  Work().CoatType = 0;
  engine::BatchSize(Work()) = 1000;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    AppendFirstBatchOf100g(page);
    ASSERT_EQ(Work().CorrectionType, 1);
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    Press(page, kReading);  // READING OF TRIAL COLOR, no measuring screen
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    core::HistoryRecord& h0 = core::HistoryTable[0];
    EXPECT_EQ(h0.TrialKind, 2);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(h0), 0.0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h0), 100.0) << "the first batch, not the 1000 g target";
    EXPECT_NEAR(page.State().rows().rows()[0].actual, 60.0, 1e-9);
  });
}

// An appended job's first batch is its first quantity, on the screen and on the scale alike.
TEST_F(TouchJobScreenTest, AnAppendedCandidateIsWeighedAtItsFirstQuantity) {
  Work().CoatType = 0;
  engine::BatchSize(Work()) = 1000;
  SetCandidateFormula(0, 2, 60.0, 3, 40.0);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    AppendFirstBatchOf100g(page);
    ASSERT_EQ(Work().CorrectionType, 1);
    platform::testkit::ModalAnswers answers;
    std::vector<double> targets;
    double batch = 0;
    answers.AnswerNext(362, [&] {
      const core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
      targets = {job.target[0], job.target[1]};
      batch = job.batchTotal;
      return platform::ui::IDCANCEL;
    });
    Press(page, kWeighing);  // WEIGHING
    ASSERT_EQ(answers.Answered().size(), 1u);
    EXPECT_EQ(targets, (std::vector<double>{60.0, 40.0})) << "not shares of the 1000 g target";
    EXPECT_DOUBLE_EQ(batch, 100.0);
    EXPECT_EQ(core::CurrentHistoryStep, -1);
  });
}

// A two-coat job on the synthetic colorants: the target made from a known formula, the
// candidate a little off.
class TouchJobEngineTest : public TouchJobScreenTest {
 protected:
  void SetUp() override {
    TouchJobScreenTest::SetUp();
    engine::synthetic::SetFiveAngleInstrument();
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = 1;
    engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(8));
    core::BaseDataReady.store(1);
    Work().CoatType = 0;
    core::FormulaTotal(Work()) = 100.0;
    core::GroupedFormula aim{};
    for (int s = 0; s < core::kGroupedSlots; ++s) aim.Ids[s] = -1;
    aim.Ids[0] = 2, aim.Amounts[0] = 4.0;
    aim.Ids[1] = 3, aim.Amounts[1] = 1.5;
    core::SlotFormula no_slots{};
    engine::SimulateStoredFormulaReflectance(0, aim, no_slots, Work().TargetSpectra, Work().SubstrateSpectra);
    SetCandidateFormula(2, 2, 3.0, 3, 1.5);
    engine::SimulateStoredFormulaReflectance(0, core::OutputTable[2].Formula, no_slots,
                                             core::OutputTable[2].PredictedSpectra, Work().SubstrateSpectra);
    core::OutputTable[0] = core::OutputTable[2];  // what a show without a step offers
    core::CurrentOutput = 2;
  }
};

TEST_F(TouchJobEngineTest, CalculationTakesTheChosenCandidateOverAndStoresTheCorrectedStep) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    // Showing the page with no step keeps the chosen candidate (no step names another).
    core::CurrentOutput = 2;
    page.OnReset();
    core::CurrentOutput = 2;
    Press(page, kCalculation);
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    const core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_EQ(h.TrialKind, 1);
    EXPECT_EQ(h.StepValue, 2) << "the step records the candidate it came from";
    EXPECT_NE(h.TrialSpectra[1][10], 0.0) << "the corrected formula is predicted";
    EXPECT_TRUE(page.State().form_edit());
    // The stored step is what the screen shows, and the file holds it.
    const double shown = page.State().rows().rows()[0].actual;
    EXPECT_NEAR(shown, h.Formula.Amounts[0] * engine::BatchSize(Work()) / 100.0, 1e-9);
    const core::HistoryRecord kept = h;
    core::HistoryTable[0] = {};
    ASSERT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].StepValue, 2);
    EXPECT_NEAR(core::HistoryTable[0].Formula.Amounts[0], kept.Formula.Amounts[0], 1e-6);
    EXPECT_NE(kept.Formula.Amounts[0], 3.0) << "the correction moved the blue towards the aim";
    // A calculated step is weighed next.
    EXPECT_EQ(page.GuidanceStep(), 2);
  });
}

// While the weighing simulation is on, screen three evaluates the job before the scale opens
// and, for a batch, again once it closes, OK or not; a cancelled final weighing evaluates
// nothing more, a weighed one at the next paint.
TEST_F(TouchJobEngineTest, AWeighingEvaluatesTheJobOnlyWithTheWeighingSimulationOn) {
  constexpr int kFinal = kFinalWeighing;
  struct Case {
    int simulation;
    int command;
    int answer;
    bool before, after;      // evaluated before the scale opens; after it, the next paint included
    bool no_target = false;  // the job's references need no target colour
  } cases[] = {
      {0, kWeighing, platform::ui::IDOK, true, true},       {0, kWeighing, platform::ui::IDCANCEL, true, true},
      {0, kFinal, platform::ui::IDOK, true, true},          {0, kFinal, platform::ui::IDCANCEL, true, false},
      {1, kWeighing, platform::ui::IDOK, false, false},     {1, kFinal, platform::ui::IDCANCEL, false, false},
      {0, kWeighing, platform::ui::IDOK, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.simulation << " " << c.command << " " << c.answer << " " << c.no_target);
    core::HistoryTable[0] = {};
    core::CurrentHistoryStep = -1;
    core::SettingsBlock.IndicatorSetting = static_cast<std::int16_t>(c.simulation);
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
      core::CurrentOutput = 2;
      d.Paint();
      MarkReferences();
      core::AngleSpectra& target = core::WorkTable[core::CurrentWork].TargetSpectra;
      const core::AngleSpectra kept_target = target;
      if (c.no_target) target = {};
      core::BaseDataReady.store(0);  // the primary data changed meanwhile
      bool before = false;
      platform::testkit::ModalAnswers answers;
      answers.AnswerNext(362, [&] {
        before = EvaluatedSinceMark();
        MarkReferences();
        core::TouchWeighingJob.actual[0] = 30.0;
        core::TouchWeighingJob.actual[1] = 15.0;
        return c.answer;
      });
      Press(page, c.command);
      ASSERT_EQ(answers.Answered().size(), 1u);
      EXPECT_EQ(core::CurrentHistoryStep, c.answer == platform::ui::IDOK ? 0 : -1);
      d.Paint();
      EXPECT_EQ(before, c.before);
      EXPECT_EQ(EvaluatedSinceMark(), c.after);
      EXPECT_EQ(core::BaseDataReady.load(), c.simulation == 0 ? 1 : 0) << "the optics readied for it";
      core::BaseDataReady.store(1);
      target = kept_target;
    });
  }
  core::SettingsBlock.IndicatorSetting = 0;
}

// A weighed batch is the colour of what the scale said, not of the formula before it.
// The first calculation of an appended job makes the first step at the first quantity.
TEST_F(TouchJobEngineTest, AnAppendedJobsFirstCalculationMakesItsFirstQuantity) {
  engine::BatchSize(Work()) = 1000;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    core::SettingsBlock.CorrectionMixSetting = 1;
    core::SettingsBlock.WorkScreenBytes[3] = 2;  // a first batch of 100 g
    core::CurrentOutput = 2;
    page.OnReset();
    ASSERT_EQ(Work().CorrectionType, 1);
    core::CurrentOutput = 2;
    Press(page, kCalculation);  // CALCULATION
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 100.0);
    EXPECT_NEAR(page.State().rows().rows()[0].actual, h.Formula.Amounts[0], 1e-6) << "percent of 100 g";
  });
}

TEST_F(TouchJobEngineTest, AWeighedBatchTakesTheColourPredictedForWhatWasWeighed) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    core::CurrentOutput = 2;
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] {
      core::TouchWeighingJob.actual[0] = 60.0;  // twice the blue of the recipe
      core::TouchWeighingJob.actual[1] = 15.0;
      return platform::ui::IDOK;
    });
    Press(page, kWeighing);  // WEIGHING
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    const core::HistoryRecord& h = core::HistoryTable[0];
    ASSERT_NEAR(h.Formula.Amounts[0] / h.Formula.Amounts[1], 4.0, 1e-6);
    core::AngleSpectra weighed{};
    PredictStep(StepFormulaOf(h), weighed);
    EXPECT_NEAR(h.TrialSpectra[1][10], weighed[1][10], 1e-9);
    EXPECT_GT(std::abs(h.TrialSpectra[1][10] - core::OutputTable[2].PredictedSpectra[1][10]), 1e-4)
        << "the candidate's colour";
  });
}

// Step 0 read a colour off its prediction, a reference that moves the predictions after it;
// step 1 mixes the same formula.
core::HistoryRecord& ReadFirstStepThenMixTheSecond() {
  core::HistoryRecord& h0 = core::HistoryTable[0];
  StoreStepFormula(StepFormulaOf(core::OutputTable[2]), h0);
  h0.TrialSpectra = core::OutputTable[2].PredictedSpectra;
  for (auto& geometry : h0.TrialSpectra)
    for (double& r : geometry) r *= 1.2;
  h0.TrialKind = 2;
  h0.StepValue = 2;
  h0.SideInt16[1] = 1;
  engine::FinalWeight(h0) = 1000;
  core::HistoryRecord& h1 = core::HistoryTable[1];
  StoreStepFormula(StepFormulaOf(core::OutputTable[2]), h1);
  h1.TrialKind = 1;
  return h1;
}

// A weighed batch is stored with the colour predicted once the job was evaluated for it: the
// step on file is the step the screen goes on showing, also after the next paint.
TEST_F(TouchJobEngineTest, AWeighedBatchIsStoredAsItIsShown) {
  ReadFirstStepThenMixTheSecond();
  core::CurrentHistoryStep = 1;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
    d.Paint();
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] {
      // Whatever the references stood at while the scale was open: none.
      core::ClearReferenceData();
      core::ReferenceCorrectionSwitch.store(0);
      core::TouchWeighingJob.actual[0] = 30.0;
      core::TouchWeighingJob.actual[1] = 15.0;
      return platform::ui::IDOK;
    });
    Press(page, kWeighing);  // WEIGHING
    ASSERT_EQ(answers.Answered().size(), 1u);
    d.Paint();
    const core::HistoryRecord shown = core::HistoryTable[1];
    ASSERT_EQ(shown.SideInt16[1], 1);
    ASSERT_EQ(core::AccessHistoryData(kJob, 1, core::kHistoryRead), 0);
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) ASSERT_EQ(core::HistoryTable[1].TrialSpectra[g][b], shown.TrialSpectra[g][b]);
    // It is the colour corrected by the read step, not the one predicted without it.
    ASSERT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
    core::ReferenceCorrectionSwitch.store(0);
    core::AngleSpectra uncorrected{};
    PredictStep(StepFormulaOf(shown), uncorrected);
    core::ReferenceCorrectionSwitch.store(1);
    EXPECT_GT(std::abs(uncorrected[1][10] - shown.TrialSpectra[1][10]), 1e-6);
  });
}

// An evaluation that finds references predicts the appearance values for every instrument,
// not only for those with image data.
TEST_F(TouchJobEngineTest, AnEvaluationThatFindsReferencesPredictsTheAppearanceForEveryInstrument) {
  core::HistoryRecord& h1 = ReadFirstStepThenMixTheSecond();
  std::fill(std::begin(h1.TextureValues), std::end(h1.TextureValues), 0.0f);
  core::CurrentHistoryStep = 1;
  core::CurrentInstrumentModel = 0;
  ASSERT_FALSE(instruments::DeliversSparkle(core::CurrentInstrumentModel)) << "an instrument without image data";
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
    d.Paint();
    ASSERT_EQ(page.PendingEvaluation(), -1);
    ASSERT_EQ(core::ReferenceCorrectionSwitch.load(), 1);
    const core::TextureValues& t = page.PredictedTexture();
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](float v) { return v != 0.0f; }));
    core::ReferenceCorrectionSwitch.store(0);
  });
}

// Each weighing line names its place within its group of the formula, not its table row.
TEST_F(TouchJobScreenTest, WeighingLinesNameTheirPlaceInTheirGroup) {
  Work().CoatType = 0;
  SetCandidateFormula(0, 2, 60.0, 3, 20.0);
  core::OutputRecord& o = core::OutputTable[0];
  o.Formula.Ids[core::kMetallicSlot0] = 5, o.Formula.Amounts[core::kMetallicSlot0] = 10.0;
  o.ExtraIds[0] = 7, o.ExtraAmounts[0] = 10.0f;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    std::vector<std::pair<int, int>> lines;  // class and place
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [&] {
      const core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
      for (int i = 0; i < core::WeighingPrimaryCount(job); ++i) lines.emplace_back(job.category[i], job.sourceSlot[i]);
      return platform::ui::IDCANCEL;
    });
    Press(page, kWeighing);  // WEIGHING
    EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {4, 0}}));
  });
}

TEST_F(TouchJobEngineTest, AFinalWeighingInSimulationShowsTheColourOfWhatWasWeighed) {
  core::SettingsBlock.IndicatorSetting = 1;  // no weighing simulation: no evaluation repaints it
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    core::CurrentOutput = 2;
    page.State().SetFormEdit(false);
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] {
      core::TouchWeighingJob.actual[0] = 60.0;  // twice the blue of the recipe
      core::TouchWeighingJob.actual[1] = 15.0;
      return platform::ui::IDOK;
    });
    Press(page, kFinalWeighing);  // FINAL WEIGHING
    ASSERT_EQ(answers.Answered(), std::vector<int>{362});
    const core::HistoryRecord& h = core::HistoryTable[0];
    ASSERT_EQ(h.SideInt16[1], 3) << "finally weighed";
    ASSERT_NEAR(h.Formula.Amounts[0] / h.Formula.Amounts[1], 4.0, 1e-6);
    core::AngleSpectra weighed{};
    PredictStep(StepFormulaOf(h), weighed);
    EXPECT_NEAR((*page.PanelData().sample)[1][10], weighed[1][10], 1e-9);
  });
  core::SettingsBlock.IndicatorSetting = 0;
}

TEST_F(TouchJobScreenTest, TheCanKeepsItsRemainsOnlyInTheAppendMode) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Work().CoatType = 0;
    Work().CorrectionType = mode;
    SetCandidateFormula(2, 2, 60.0, 3, 40.0);
    core::HistoryRecord& h0 = OneWeighedStep(2, 2, 500, 2);
    // Trial 1 computed, not weighed: 400 g of trial 0 left in the can.
    core::HistoryRecord& h1 = core::HistoryTable[1];
    h1.Formula = h0.Formula;
    h1.TrialKind = 1;
    h1.SideInt16[1] = 0;
    engine::WeightBeforeAdding(h1) = 400;
    engine::FinalWeight(h1) = 450;
    core::CurrentHistoryStep = 1;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      // A base paint loaded with the correction is in the can of an append job only: elsewhere
      // it may be deleted, after the question (No keeps it).
      platform::ui::Point row0 = NameColumnAt(page, page.Tables().row_cells[0].top + 2);
      page.ClientToScreen(&row0);
      if (mode != 1) prompter_->QueueAnswer(platform::prompt::IDNO);
      page.OnContextMenu(page, row0);
      EXPECT_EQ(
          Shown().back().rfind(mode == 1 ? "Cannot delete the existed primary color!" : "Do you want to delete ", 0),
          0u)
          << Shown().back();
      EXPECT_EQ(page.State().rows().rows()[0].colorant, 2);
      Press(page, kViewForward);  // the view's forward arrow: ADDITION to REMAIN
      ASSERT_EQ(page.State().view(), engine::AmountView::kRemain);
      const double remain = page.State().CanTotal(0);
      ASSERT_NEAR(remain, 400.0, 1e-9);
      const gui::ClickRect track = page.Tables().total_tracks[0];
      page.OnLButtonDown(0, {track.left, (track.top + track.bottom) / 2});  // the total slider's left arrow, held
      page.OnTimer(100);
      EXPECT_NEAR(page.State().CanTotal(0), mode == 1 ? remain - 0.2 : remain, 1e-9);
    });
  }
}

TEST_F(TouchJobScreenTest, CalculatingACandidateKeepsItsMeasuredAppearanceWithAnImageInstrument) {
  Work().CoatType = 0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    for (const int model : {41, 0}) {
      SCOPED_TRACE(model);
      core::CurrentInstrumentModel = model;
      // Values the candidate holds that the page did not load.
      core::OutputTable[0].TextureValues[0] = 5.0f;
      Press(page, kCalculation);  // CALCULATION: the table goes back first, then the refusal
      EXPECT_EQ(Shown().back(), "VUV or CCM not executed.");
      EXPECT_EQ(core::OutputTable[0].TextureValues[0] == 5.0f, model == 41);
    }
    core::CurrentInstrumentModel = 0;
  });
}

TEST_F(TouchJobScreenTest, TheBykMacIReadsTheTrialInTheMeasurementWindow) {
  // Trial 1 read before: it is read again, from its measured colour.
  core::HistoryRecord& h1 = core::HistoryTable[1];
  h1.TrialKind = 2;
  h1.Formula = core::OutputTable[2].Formula;
  for (auto& row : h1.TrialSpectra) row.fill(0.4);
  h1.TextureValues[0] = 3.0f;
  core::CurrentHistoryStep = 1;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    core::CurrentInstrumentModel = 12;
    platform::testkit::ModalAnswers answers;
    double handed = 0;
    float handed_texture = 0;
    answers.AnswerNext(gui::measurement::kMeasureDialogId, [&] {
      handed = core::MeasurementResult.Spectra[1][10];
      handed_texture = core::MeasurementResult.TextureValues[0];
      for (auto& row : core::MeasurementResult.Spectra) row.fill(0.45);
      core::MeasurementResult.TextureValues[0] = 7.0f;
      return platform::ui::IDOK;
    });
    Press(page, kReading);  // READING OF TRIAL COLOR
    core::CurrentInstrumentModel = 0;
    ASSERT_EQ(answers.Answered(), std::vector<int>{gui::measurement::kMeasureDialogId});
    EXPECT_DOUBLE_EQ(handed, 0.4) << "the window starts from the trial's colour";
    EXPECT_EQ(handed_texture, 3.0f);
    EXPECT_DOUBLE_EQ(h1.TrialSpectra[1][10], 0.45);
    EXPECT_EQ(h1.TextureValues[0], 7.0f);
    EXPECT_EQ(h1.StepInt16, 1);
    const core::ColourTriple trial = core::SpectrumToLab(h1.TrialSpectra[1], 99, 99),
                             target = core::SpectrumToLab(Work().TargetSpectra[1], 99, 99);
    EXPECT_NEAR(h1.ColourValues[1][0], trial[0] - target[0], 1e-9);

    // The tri-effect sensor screen stores the appearance values it read in the trial itself.
    core::CurrentInstrumentModel = 41;
    answers.AnswerNext(kMeasureDialogId, [&] {
      core::HistoryTable[1].TextureValues[0] = 9.0f;
      return platform::ui::IDOK;
    });
    Press(page, kReading);
    core::CurrentInstrumentModel = 0;
    EXPECT_EQ(h1.TextureValues[0], 9.0f);
  });
}

TEST_F(TouchJobScreenTest, MovingOntoAFirstTrialOfAnotherCandidateAsksFirst) {
  core::HistoryRecord& h0 = OneWeighedStep(2, 1, 480, 2);
  core::CurrentHistoryStep = -1;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    // The screen opens on the first trial's own candidate; another one is then shown.
    ASSERT_EQ(core::CurrentOutput, 2);
    core::CurrentOutput = 0;
    const std::size_t shown = Shown().size();
    prompter_->QueueAnswer(platform::prompt::IDNO);
    StepTrack(page, true);
    // No is a move refused, and told as one.
    ASSERT_EQ(Shown().size(), shown + 2);
    EXPECT_EQ(Shown()[shown], "Are you sure (Do you agree change candidate No.) ?");
    EXPECT_EQ(Shown().back(), "Can not perform this operation.");
    EXPECT_EQ(core::CurrentHistoryStep, -1) << "No stays on the candidate";
    prompter_->QueueAnswer(platform::prompt::IDYES);
    StepTrack(page, false);
    EXPECT_EQ(core::CurrentHistoryStep, 0);
    EXPECT_EQ(h0.StepValue, 2) << "a weighed first trial keeps its batch";
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h0), 480.0);
  });
}

TEST_F(TouchJobEngineTest, AReadingKeepsAWeighedFirstBatch) {
  Work().CorrectionType = 1;
  engine::BatchSize(Work()) = 1000;
  // Step 0 weighed at 480 g, step 1 weighed: reading step 1 leaves step 0's quantities.
  core::HistoryRecord& h0 = OneWeighedStep(2, 2, 480, 2);
  core::HistoryRecord& h1 = core::HistoryTable[1];
  h1.TrialKind = 1;
  h1.Formula = core::OutputTable[2].Formula;
  h1.SideInt16[1] = 1;
  h1.TrialSpectra = core::OutputTable[2].PredictedSpectra;
  core::CurrentHistoryStep = 1;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    // Without a measuring screen an existing step is not read: it keeps its state.
    Press(page, kReading);  // READING OF TRIAL COLOR
    EXPECT_EQ(h1.TrialKind, 1);
    EXPECT_EQ(h1.StepInt16, 0);
    core::CurrentInstrumentModel = 10;  // the sensor-memory screen
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(kMeasureDialogId, [] { return platform::ui::IDOK; });
    Press(page, kReading);
    core::CurrentInstrumentModel = 0;
    ASSERT_EQ(answers.Answered(), std::vector<int>{kMeasureDialogId});
    EXPECT_EQ(h1.TrialKind, 2);
    EXPECT_EQ(h1.StepInt16, 1);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h0), 480.0);
    // Weighed and read, the left-over not yet weighed: the band asks for it.
    EXPECT_EQ(page.GuidanceStep(), 4);
  });
}

TEST_F(TouchJobEngineTest, SavedEditsKeepTheColourPredictedForThemAndAReadStepItsMeasurement) {
  WithJobPage([&](COrbanthDlgZQ& window, TouchJobScreen& page, platform::testkit::Driver& d) {
    ASSERT_EQ(core::CurrentOutput, 0);
    const core::AngleSpectra offered = core::OutputTable[0].PredictedSpectra;
    page.ToggleFormEdit();  // simulation: an edit is predicted at once
    page.SetDlgItemText(page.Tables().row_edits[0], "80.0");
    page.OnKillFocusRow(page.Tables().row_edits[0]);
    const core::AngleSpectra edited = *page.PanelData().sample;
    ASSERT_NE(edited[1][10], offered[1][10]);
    prompter_->QueueAnswer(platform::prompt::IDYES);
    gui::testing::ClickCommand(d, kScreenTabRegions, 2);  // the SEARCH tab hides the page
    ASSERT_EQ(core::CurrentScreen, 2);
    EXPECT_EQ(core::OutputTable[0].PredictedSpectra[1][10], edited[1][10]) << "the candidate's colour follows its edit";

    // A read step saved by its left-over weighing keeps the colour that was measured.
    core::HistoryRecord& h0 = core::HistoryTable[0];
    h0.Formula = core::OutputTable[0].Formula;
    h0.TrialKind = 2;
    h0.SideInt16[1] = 1;
    engine::FinalWeight(h0) = 100;
    h0.TrialSpectra = offered;
    Work().CorrectionType = 1;
    core::CurrentHistoryStep = 0;
    window.ShowScreen(3, 0);
    d.Pump();
    ASSERT_FALSE(page.State().form_edit()) << "the simulation chosen before outlives the showing";
    page.OnReset();
    ASSERT_FALSE(page.State().form_edit()) << "and a RESET";
    page.ToggleFormEdit();
    page.ToggleFormEdit();
    EXPECT_EQ((*page.PanelData().sample)[1][10], offered[1][10]) << "a mode switch predicts nothing";
    page.PredictDisplayedFormulation();  // as a change in simulation predicts the read step
    ASSERT_NE((*page.PanelData().sample)[1][10], offered[1][10]);
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] { return platform::ui::IDCANCEL; });
    Press(page, kLeftOver);  // LEFT OVER, cancelled in the weighing screen
    EXPECT_EQ(h0.SideInt16[1], 1) << "the weighing ran and was cancelled";
    EXPECT_EQ(h0.TrialSpectra[1][10], offered[1][10]);
  });
}

TEST_F(TouchJobEngineTest, TheOverCoatThicknessShowsOnlyInSimulation) {
  Work().CoatType = 4;
  core::OutputTable[0].Formula.Ids[4] = 4, core::OutputTable[0].Formula.Amounts[4] = 2.0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    const core::AngleSpectra shown = *page.PanelData().sample;
    PressEnd(page, kThickness, true);  // the thickness track's right arrow, in form edit
    EXPECT_EQ(page.State().thickness(), 6);
    EXPECT_EQ((*page.PanelData().sample)[1][10], shown[1][10]) << "form edit predicts nothing";
    page.ToggleFormEdit();
    const core::AngleSpectra simulated = *page.PanelData().sample;
    PressEnd(page, kThickness, true);
    EXPECT_EQ(page.State().thickness(), 7);
    EXPECT_NE((*page.PanelData().sample)[1][10], simulated[1][10]) << "a thicker over-coat is predicted";
  });
}

// Form edit changes the rows without a prediction unless the caller wants one in either mode;
// each half of the prediction leaves the other as it was.
TEST_F(TouchJobEngineTest, ThePredictionOfTheRowsSkipsFormEditAndKeepsTheHalfNotAsked) {
  using Part = TouchJobScreen::PredictionPart;
  using Mode = TouchJobScreen::PredictionMode;
  Work().CoatType = 4;
  core::OutputTable[0].Formula.Ids[4] = 4, core::OutputTable[0].Formula.Amounts[4] = 2.0;
  core::OutputTable[0].TextureValues[0] = core::OutputTable[2].TextureValues[0] = 7.5;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
    core::CurrentOutput = 2;
    page.OnReset();
    d.Paint();  // an instrument without image data: the candidate's appearance values stay
    if (!page.State().form_edit()) page.ToggleFormEdit();
    ASSERT_EQ(page.PredictedTexture()[0], 7.5);
    const core::AngleSpectra shown = *page.PanelData().sample;
    PressEnd(page, kThickness, true);  // a thicker over-coat, predicted by nothing in form edit
    page.PredictDisplayedFormulation();
    EXPECT_EQ(*page.PanelData().sample, shown) << "form edit predicts nothing";
    EXPECT_EQ(page.PredictedTexture()[0], 7.5);
    page.PredictDisplayedFormulation(Part::kSpectra, Mode::kInEitherMode);
    const core::AngleSpectra thicker = *page.PanelData().sample;
    EXPECT_NE(thicker[1][10], shown[1][10]);
    EXPECT_EQ(page.PredictedTexture()[0], 7.5) << "the spectra alone";
    page.PredictDisplayedFormulation(Part::kTexture, Mode::kInEitherMode);
    EXPECT_NE(page.PredictedTexture()[0], 7.5);
    EXPECT_EQ(*page.PanelData().sample, thicker) << "the texture alone";
  });
}

// Step 0 made from candidate 0, weighed and read at its predicted colour.
core::HistoryRecord& WeighedFirstStep() {
  core::HistoryRecord& h0 = OneWeighedStep(2, 1, 100);
  h0.TrialSpectra = core::OutputTable[0].PredictedSpectra;
  return h0;
}

// Back from the job history the appearance values are those of the formula on the table, not
// what the step once stored; its colour stays the stored one.
TEST_F(TouchJobEngineTest, BackFromTheHistoryTheTableFormulasAppearanceIsPredicted) {
  core::HistoryRecord& h0 = WeighedFirstStep();
  h0.TrialSpectra[1][10] += 0.05;  // a measured colour
  std::fill(std::begin(h0.TextureValues), std::end(h0.TextureValues), 99.0f);
  core::CurrentHistoryStep = 0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(kHistoryDialogId, [] { return platform::ui::IDCANCEL; });
    Press(page, kHistory);  // HISTORY
    ASSERT_EQ(answers.Answered(), std::vector<int>{kHistoryDialogId});
    const ResultPanelData shown = page.PanelData();
    EXPECT_EQ((*shown.sample)[1][10], h0.TrialSpectra[1][10]);
    EXPECT_NE(shown.sample_texture[core::kTextureSg15], 99.0f);
  });
}

// A calculated step shows the appearance of its corrected formula at once, as the history
// shows it on return, also where the texture kind leaves the step's stored values alone.
TEST_F(TouchJobEngineTest, ACalculatedStepShowsTheAppearanceOfItsCorrectedFormula) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    core::CurrentOutput = 2;
    page.OnReset();
    core::CurrentOutput = 2;
    core::HistoryRecord& h0 = core::HistoryTable[0];
    std::fill(std::begin(h0.TextureValues), std::end(h0.TextureValues), 99.0f);  // from before
    Press(page, kCalculation);                                                   // CALCULATION
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    ASSERT_EQ(h0.TextureValues[core::kTextureSg15], 99.0f) << "this instrument's step stores no texture";
    const float shown = page.PanelData().sample_texture[core::kTextureSg15];
    EXPECT_NE(shown, 99.0f);
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(kHistoryDialogId, [] { return platform::ui::IDCANCEL; });
    Press(page, kHistory);  // HISTORY, back to the same step
    ASSERT_EQ(answers.Answered(), std::vector<int>{kHistoryDialogId});
    EXPECT_EQ(page.PanelData().sample_texture[core::kTextureSg15], shown);
  });
}

TEST_F(TouchJobEngineTest, BackFromTheHistoryTheBandPromptsForTheStepLeftCurrent) {
  // Step 0 weighed and read, step 1 made: the band asks for the next weighing.
  core::HistoryRecord& h0 = WeighedFirstStep();
  core::HistoryRecord& h1 = core::HistoryTable[1];
  h1.Formula = h0.Formula;
  h1.TrialKind = 1;
  core::CurrentHistoryStep = 1;
  WithJobPage([&](COrbanthDlgZQ& window, TouchJobScreen& page, platform::testkit::Driver&) {
    EXPECT_EQ(window.GuidanceStep(), 2);
    platform::testkit::ModalAnswers answers;
    // The history screen deletes step 1: step 0, weighed and read, is current again.
    answers.AnswerNext(kHistoryDialogId, [&] {
      h1 = core::HistoryRecord{};
      core::CurrentHistoryStep = 0;
      return platform::ui::IDCANCEL;
    });
    Press(page, kHistory);  // HISTORY
    ASSERT_EQ(answers.Answered(), std::vector<int>{kHistoryDialogId});
    EXPECT_EQ(window.GuidanceStep(), 5) << "go on to the next correction";
  });
}

// Stepping onto a calculated step shows the colour it stored; the repaint after the move
// writes no fresh prediction over it.
TEST_F(TouchJobEngineTest, AStepMoveKeepsTheColourTheStepStored) {
  core::HistoryRecord& h0 = WeighedFirstStep();
  core::HistoryRecord& h1 = core::HistoryTable[1];
  h1.Formula = h0.Formula;
  h1.TrialKind = 1;
  h1.TrialSpectra = h0.TrialSpectra;
  h1.TrialSpectra[1][10] += 0.05;  // stored by its calculation, off what the table predicts now
  const double stored = h1.TrialSpectra[1][10];
  core::CurrentHistoryStep = 0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
    d.Paint();
    StepTrack(page, true);  // the trial slider's forward arrow
    ASSERT_EQ(core::CurrentHistoryStep, 1);
    d.Paint();
    EXPECT_EQ(h1.TrialSpectra[1][10], stored);
    EXPECT_EQ((*page.PanelData().sample)[1][10], stored);
    StepTrack(page, false);  // back to the read first step, and forward again
    ASSERT_EQ(core::CurrentHistoryStep, 0);
    d.Paint();
    StepTrack(page, true);
    d.Paint();
    EXPECT_EQ(h1.TrialSpectra[1][10], stored);
  });
}

TEST_F(TouchJobEngineTest, AWeighedLeftOverOfAReadStepKeepsShowingTheReadColour) {
  Work().CoatType = 4;
  Work().CorrectionType = 1;
  core::HistoryRecord& h0 = core::HistoryTable[0];
  h0.Formula = core::OutputTable[2].Formula;
  h0.Formula.Ids[4] = 4, h0.Formula.Amounts[4] = 100.0;
  h0.TrialKind = 2;
  h0.SideInt16[0] = h0.SideInt16[1] = 1;
  engine::BaseFinalWeight(h0) = 500;
  engine::FinalWeight(h0) = 200;
  h0.TrialSpectra = core::OutputTable[2].PredictedSpectra;
  h0.TrialSpectra[1][10] += 0.05;  // the measured colour, off the prediction
  core::CurrentHistoryStep = 0;
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    const double read = h0.TrialSpectra[1][10];
    ASSERT_EQ((*page.PanelData().sample)[1][10], read);
    platform::testkit::ModalAnswers answers;
    answers.AnswerNext(362, [] {
      core::TouchWeighingJob.batchTotal = 120.0;
      return platform::ui::IDOK;
    });
    Press(page, kLeftOver);  // LEFT OVER (BASE), in form edit
    ASSERT_EQ(h0.SideInt16[1], 2);
    EXPECT_EQ((*page.PanelData().sample)[1][10], read);
    EXPECT_EQ(h0.TrialSpectra[1][10], read);
  });
}

// Screen three's total knob is drawn in the sixteenth slider's cell and is grabbed there, not
// in the band below it that crosses the seventeenth slider.
TEST_F(TouchJobEngineTest, TheTotalKnobIsGrabbedWhereItIsDrawn) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const engine::JobLayout& l = *page.Tables().layout;
    const gui::ClickRect track = page.Tables().total_tracks[0];
    ASSERT_EQ(track.top, 404);
    const auto grabs = [&](int y) {
      bool grabbed = false;
      for (int px = l.row_cell_left; px <= l.row_cell_right && !grabbed; ++px) {
        page.OnLButtonDown(0, {px, y});
        grabbed = page.PressedKnob() == 100;
        page.OnLButtonUp(0, {track.right + 100, y});  // outside every area: ends the press only
      }
      return grabbed;
    };
    for (const int y : {407 + 1, 407 + 8, 407 + 14}) EXPECT_TRUE(grabs(y)) << y;
    for (const int y : {427, 430}) EXPECT_FALSE(grabs(y)) << y;
  });
}

// Screen three's row knob is pressed only in the 16 pixels it is drawn in, a pixel higher from
// rows 3, 5 and 10 on; the rest of the row's cell presses no knob.
TEST_F(TouchJobEngineTest, ARowKnobIsPressedOnlyWhereItIsDrawn) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    const engine::JobLayout& l = *page.Tables().layout;
    const auto pressed = [&](int row, int y) {
      bool hit = false;
      for (int px = l.row_cell_left; px <= l.row_cell_right && !hit; ++px) {
        page.OnLButtonDown(0, {px, y});
        hit = page.PressedKnob() == row;
        page.OnLButtonUp(0, {l.row_cell_right + 100, y});  // outside every area: ends the press only
      }
      return hit;
    };
    struct Case {
      int row, top;  // the knob's drawn top
    };
    for (const Case c : {Case{0, 80}, Case{2, 124}, Case{3, 145}, Case{5, 188}, Case{10, 297}}) {
      SCOPED_TRACE(c.row);
      const gui::ClickRect cell = page.Tables().row_cells[static_cast<std::size_t>(c.row)];
      ASSERT_TRUE(cell.top <= c.top && c.top + 16 <= cell.bottom) << "the cell holds the knob's edges";
      EXPECT_TRUE(pressed(c.row, c.top + 1));
      EXPECT_TRUE(pressed(c.row, c.top + 15));
      EXPECT_FALSE(pressed(c.row, c.top));
      EXPECT_FALSE(pressed(c.row, c.top + 16));
    }
  });
}

TEST_F(TouchJobEngineTest, AThumbDragFollowsThePointerAndAnArrowEndRepeats) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    core::CurrentOutput = 2;
    page.OnReset();
    const double before = page.State().rows().rows()[0].actual;
    ASSERT_GT(before, 0);
    // Grab the first row's thumb in its middle, then move right.
    const engine::JobLayout& l = *page.Tables().layout;
    const gui::ClickRect cell = page.Tables().row_cells[0];
    int x = 0;
    for (int px = l.row_cell_left; px <= l.row_cell_right && page.PressedKnob() < 0; ++px) {
      page.OnLButtonDown(0, {px, cell.top + 5});
      x = px;
    }
    ASSERT_EQ(page.PressedKnob(), 0);
    // A move within the drag distance is no drag yet: the amount stays.
    ASSERT_FALSE(platform::ui::DragDetected({x, cell.top + 5}, {x + 2, cell.top + 5}));
    page.OnMouseMove(0, {x + 2, cell.top + 5});
    EXPECT_EQ(page.DragTarget(), -1);
    EXPECT_EQ(page.State().rows().rows()[0].actual, before);
    page.OnMouseMove(0, {x + 20, cell.top + 5});
    EXPECT_EQ(page.DragTarget(), 0);
    EXPECT_GT(page.State().rows().rows()[0].actual, before);
    EXPECT_EQ(page.GetDlgItemText(page.Tables().row_edits[0]),
              platform::text::Format("%.1f", page.State().rows().rows()[0].actual));
    page.OnLButtonUp(0, {x + 20, cell.top + 5});
    EXPECT_EQ(page.DragTarget(), -1);
    // The left arrow end of row 0 steps it down by 0.2 each tick.
    const double now = page.State().rows().rows()[0].actual;
    page.OnLButtonDown(0, {cell.left, cell.top + 5});
    page.OnTimer(1);
    EXPECT_NEAR(page.State().rows().rows()[0].actual, now - 0.2, 1e-9);
    page.OnTimer(17);  // beyond the rows: nothing
    EXPECT_NEAR(page.State().rows().rows()[0].actual, now - 0.2, 1e-9);
  });
}

// The recalculation of the shown trial reloads the page from the stored step and leaves it in
// form edit whatever it was in; without a trial it does nothing.
TEST_F(TouchJobEngineTest, ARecalculatedTrialIsShownAndLeavesThePageInFormEdit) {
  Work().CoatType = 4;
  SetWorkScreenCandidate();
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    core::CurrentHistoryStep = -1;
    page.RecalculateCurrentTrial(1, 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 0) << "no trial: nothing recalculated";
    core::HistoryRecord& h0 = OneWeighedStep(2, 1, 500, 2);
    h0.Formula.Ids[core::kFlopSlot0] = 4;
    h0.Formula.Amounts[core::kFlopSlot0] = 0;
    h0.Formula.Amounts[0] = 5.0;
    if (page.State().form_edit()) page.ToggleFormEdit();
    ASSERT_FALSE(page.State().form_edit());
    page.RecalculateCurrentTrial(1, 0);
    EXPECT_TRUE(page.State().form_edit());
    EXPECT_EQ(h0.TrialKind, 1);
    EXPECT_EQ(h0.Formula.Ids[core::kFlopSlot0], -1) << "the emptied flop control is dropped";
    const auto& rows = page.State().rows().rows();
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const engine::TouchRow& r) { return r.colorant == 4; }));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const engine::TouchRow& r) { return r.colorant == 1; }))
        << "the step's metallic is on the table";
  });
}

// A held arrow end and a dragged thumb show the colour of every new amount on every panel at
// once: the finger may leave the cell before it lets go, and nothing else brings them up to date.
TEST_F(TouchJobEngineTest, AHeldOrDraggedRowShowsTheColourOfEachNewAmount) {
  Work().CoatType = 4;
  SetWorkScreenCandidate();
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
    ASSERT_EQ(page.Tables().kind, engine::JobScreen::kWorkScreen);
    core::CurrentOutput = 2;
    page.OnReset();
    if (page.State().form_edit()) page.ToggleFormEdit();
    d.Paint();
    const gui::ClickRect cell = page.Tables().row_cells[0];
    ASSERT_GT(page.State().rows().rows()[0].actual, 0);
    core::AngleSpectra shown = *page.PanelData().sample;
    page.OnLButtonDown(0, {cell.left, cell.top + 5});
    page.OnTimer(1);
    EXPECT_NE(*page.PanelData().sample, shown) << "a held arrow end is predicted at each tick";

    // The colour-difference charts as the page shows them.
    const auto charts = [&] {
      d.Paint();
      platform::ui::Point origin;
      const platform::gfx::Image* shown_page = platform::ui::input::BackingImage(page, &origin);
      std::vector<platform::gfx::Color> pixels;
      for (int y = 350; shown_page && y < 500; y += 2)
        for (int x = 340; x < 780; x += 2) pixels.push_back(shown_page->GetPixel(origin.x + x, origin.y + y));
      return pixels;
    };
    const engine::JobLayout& l = *page.Tables().layout;
    int x = 0;
    for (int px = l.row_cell_left; px <= l.row_cell_right && page.PressedKnob() < 0; ++px) {
      page.OnLButtonDown(0, {px, cell.top + 5});
      x = px;
    }
    ASSERT_EQ(page.PressedKnob(), 0);
    const std::vector<platform::gfx::Color> before = charts();
    ASSERT_FALSE(before.empty());
    shown = *page.PanelData().sample;
    page.OnMouseMove(0, {x + 30, cell.top + 5});
    ASSERT_NE(*page.PanelData().sample, shown);
    EXPECT_NE(charts(), before) << "the charts follow the drag";
    page.OnLButtonUp(0, {x + 30, cell.top + 5});
  });
}

// The first paint's evaluation predicts the appearance values only for the instruments with
// image data; the others show those the candidate holds.
TEST_F(TouchJobEngineTest, TheFirstPaintPredictsAppearanceOnlyForImageInstruments) {
  Work().CoatType = 4;
  core::OutputTable[0].TextureValues[0] = core::OutputTable[2].TextureValues[0] = 7.5;
  for (const int model : {0, 41}) {
    SCOPED_TRACE(model);
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
      core::CurrentInstrumentModel = model;
      core::CurrentOutput = 2;
      page.OnReset();
      MarkReferences();
      d.Paint();
      ASSERT_TRUE(EvaluatedSinceMark());
      if (model == 0)
        EXPECT_EQ(page.PredictedTexture()[0], 7.5);
      else
        EXPECT_NE(page.PredictedTexture()[0], 7.5);
    });
  }
  core::CurrentInstrumentModel = 0;
}

// The installation's screen picture carries the sliders' tracks: over it the page draws only
// the knobs; over a drawn face it draws the tracks too.
TEST_F(TouchJobEngineTest, SliderTracksAreDrawnOnlyOverADrawnFace) {
  const platform::gfx::Color back = platform::gfx::RGB(20, 40, 60);
  platform::gfx::Image picture = platform::gfx::Image::Create(1280, 888);
  {
    platform::gfx::Canvas c(picture);
    c.FillSolidRect(platform::gfx::Rect{0, 0, 1280, 888}, back);
  }
  // Screen three, then the work screen with its over-coat thickness slider.
  for (int coat : {0, 4}) {
    Work().CoatType = coat;
    const bool work_screen = core::IsLayeredGrouped(coat);
    if (work_screen) {
      SetWorkScreenCandidate();
    }
    const char* screen = work_screen ? "CALCSIM2.bmp" : "CALCSIM1.bmp";
    // The window's settings choose the picture set: both generations' pictures are there.
    const std::filesystem::path files[2] = {platform::fs::HostPath(TouchPicturePath(std::string("HRW_") + screen)),
                                            platform::fs::HostPath(TouchPicturePath(std::string("HRW2_") + screen))};
    for (const bool installed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "coat " << coat << " installed " << installed);
      for (const std::filesystem::path& file : files) {
        std::filesystem::create_directories(file.parent_path());
        if (installed) {
          ASSERT_TRUE(picture.Save(file));
        } else {
          std::filesystem::remove(file);
        }
      }
      WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
        if (work_screen) {
          core::CurrentOutput = 2;
          page.OnReset();
        }
        platform::testkit::Driver on_page(page);
        // Row 5's track, right of its empty row's knob at the left end; the trial slider's
        // track; the thickness track right of its knob.
        const gui::ClickRect& cell = page.Tables().row_cells[5];
        std::vector<platform::gfx::Color> tracks = {on_page.Pixel(1110, (cell.top + cell.bottom) / 2),
                                                    on_page.Pixel(200, 431 + 11)};
        if (work_screen) {
          // Wherever the knob stands, some of the track shows beside it.
          platform::gfx::Color thickness = back;
          for (int x = 504; x < 597; ++x)
            if (on_page.Pixel(x, 615) == platform::gfx::RGB(150, 150, 150))
              thickness = platform::gfx::RGB(150, 150, 150);
          tracks.push_back(thickness);
        }
        // Without the picture the work's header texts get a light panel of their own.
        EXPECT_EQ(on_page.Pixel(20, 75), installed ? back : platform::gfx::RGB(200, 203, 206));
        for (std::size_t i = 0; i < tracks.size(); ++i)
          EXPECT_EQ(tracks[i], installed ? back : platform::gfx::RGB(150, 150, 150)) << "track " << i;
      });
    }
    for (const std::filesystem::path& file : files) std::filesystem::remove(file);
  }
}

TEST_F(TouchJobEngineTest, ScreenshotsOfBothPages) {
  for (int coat : {0, 4}) {
    Work().CoatType = coat;
    const bool work_screen = core::IsLayeredGrouped(coat);
    if (work_screen) {
      SetWorkScreenCandidate();
    }
    std::strncpy(JobColorCode(Work()), "R-123", sizeof JobColorCode(Work()));
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver& d) {
      core::CurrentOutput = 2;
      page.OnReset();
      MarkReferences();
      d.Paint();
      EXPECT_TRUE(EvaluatedSinceMark());
      MarkReferences();
      page.OnPaint();
      d.Paint();
      EXPECT_FALSE(EvaluatedSinceMark()) << "one evaluation per show, not one per paint";
      d.Screenshot(work_screen ? "touch_screen3b.png" : "touch_screen3.png");
      // The amounts stand under the amount view's heading, right of the sliders.
      platform::gfx::Rect edit = page.GetDlgItem(page.Tables().row_edits[0]).GetWindowRect();
      page.ScreenToClient(&edit);
      EXPECT_GE(edit.left, 1140);
      EXPECT_LE(edit.right, 1237);
      // Each can's total stands under its TOTAL line and covers no row's amount edit.
      for (int can = 0; can < (work_screen ? 2 : 1); ++can) {
        platform::gfx::Rect total = page.GetDlgItem(page.Tables().total_edits[can]).GetWindowRect();
        page.ScreenToClient(&total);
        for (std::size_t r = 0; r < page.Tables().row_cells.size(); ++r) {
          platform::gfx::Rect row = page.GetDlgItem(page.Tables().row_edits[0] + static_cast<int>(r)).GetWindowRect();
          page.ScreenToClient(&row);
          const bool apart =
              total.right <= row.left || row.right <= total.left || total.bottom <= row.top || row.bottom <= total.top;
          EXPECT_TRUE(apart) << "can " << can << " covers row " << r;
        }
        if (work_screen) {
          EXPECT_EQ(total.left, 720);
          EXPECT_EQ(total.top, can == 0 ? 537 : 602);
        }
      }
      // The first row's swatch shows its colorant's flake strips, not one flat colour.
      auto dc = platform::gfx::Canvas::Recording({1280, 768});
      page.DrawFormulationPanel(*dc);
      const int y = gui::panels::FormulaRowY(work_screen ? 2 : 1, 0);
      EXPECT_NE(dc->GetPixel(830, y + 1), dc->GetPixel(830, y + 16)) << "a flat swatch";
      // The work screen's amount column is ruled between its edits.
      if (work_screen) {
        EXPECT_EQ(dc->GetPixel(1200, 97), platform::gfx::RGB(110, 110, 110));
        EXPECT_EQ(dc->GetPixel(1200, 352 + 19), platform::gfx::RGB(110, 110, 110));
        EXPECT_EQ(dc->GetPixel(1200, 628), platform::gfx::RGB(55, 52, 52));
      } else {
        for (int i : {0, 1, 14, 18}) {
          const int line = 100 + static_cast<int>(static_cast<float>(i) * 21.65f);
          EXPECT_EQ(dc->GetPixel(1140, line), platform::gfx::RGB(110, 110, 110)) << i;
          EXPECT_EQ(dc->GetPixel(1236, line), platform::gfx::RGB(110, 110, 110)) << i;
        }
      }
    });
  }
}

// Every paint of a job page tells the tablet window the guidance step, whatever handler
// changed the job before it.
TEST_F(TouchJobEngineTest, EveryPaintSendsTheGuidanceStep) {
  for (int coat : {0, 4}) {
    SCOPED_TRACE(coat);
    Work().CoatType = coat;
    WithJobPage([&](COrbanthDlgZQ& window, TouchJobScreen& page, platform::testkit::Driver&) {
      core::CurrentOutput = 2;
      page.OnReset();
      window.SetGuidanceStep(7, 9);  // what another page left
      page.OnPaint();
      EXPECT_EQ(window.GuidanceSet(), coat == 4 ? 1 : 0);
      EXPECT_EQ(window.GuidanceStep(), page.GuidanceStep());
      EXPECT_NE(window.GuidanceStep(), 9);
      page.SendGuidanceStep(8);  // the value the caller hands, not the page's own
      EXPECT_EQ(window.GuidanceStep(), 8);
    });
  }
}

// A table repaint (a knob dragged) first brings back the table and its slider column from the
// screen picture: what was drawn there before leaves no trace.
TEST_F(TouchJobEngineTest, ATableRepaintLeavesNothingOfTheOldKnobs) {
  for (int coat : {0, 4}) {
    SCOPED_TRACE(coat);
    Work().CoatType = coat;
    WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
      core::CurrentOutput = 2;
      page.OnReset();
      auto fresh = platform::gfx::Canvas::Recording({1280, 768});
      auto smeared = platform::gfx::Canvas::Recording({1280, 768});
      const platform::gfx::Color magenta = platform::gfx::RGB(255, 0, 255);
      smeared->FillSolidRect(platform::gfx::Rect{796, 77, 1144, 562}, magenta);
      page.DrawFormulationPanel(*fresh);
      page.DrawFormulationPanel(*smeared);
      const engine::JobLayout& l = *page.Tables().layout;
      const int bottom = coat == 4 ? 535 : 482;
      int left_over = 0;
      for (int y = 80; y < bottom; y += 3)
        for (int x = l.row_cell_left; x < l.row_cell_right; x += 3)
          left_over += smeared->GetPixel(x, y) == magenta && fresh->GetPixel(x, y) != magenta;
      EXPECT_EQ(left_over, 0);
      EXPECT_EQ(smeared->GetPixel(900, 300), fresh->GetPixel(900, 300)) << "the table region";
    });
  }
}

// Screen three's picture has twenty row sliders: the four under the total's row have a knob at
// the left end, like an empty formula row's.
TEST_F(TouchJobEngineTest, ScreenThreeKnobsTheSlidersUnderTheFormulaRows) {
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    core::CurrentOutput = 2;
    page.OnReset();
    ASSERT_EQ(page.State().rows().rows()[14].colorant, -1);
    auto dc = platform::gfx::Canvas::Recording({1280, 768});
    dc->FillSolidRect(platform::gfx::Rect{0, 0, 1280, 768}, platform::gfx::RGB(255, 0, 255));
    page.DrawFormulationPanel(*dc);
    // The middle line of each row's knob; row 14's knob columns are where it differs from the
    // slider column's background just above it.
    const auto knob_y = [](int row) {
      return 80 + 22 * row - (row >= 3 ? 1 : 0) - (row >= 5 ? 1 : 0) - (row >= 10 ? 1 : 0) + 8;
    };
    const engine::JobLayout& l = *page.Tables().layout;
    int columns = 0;
    for (int x = l.row_cell_left; x < l.row_cell_right; ++x) {
      const platform::gfx::Color knob = dc->GetPixel(x, knob_y(14));
      if (knob == dc->GetPixel(x, knob_y(14) - 9)) continue;
      ++columns;
      for (int row = 16; row < 20; ++row) EXPECT_EQ(dc->GetPixel(x, knob_y(row)), knob) << row << " at " << x;
    }
    EXPECT_GT(columns, 0);
  });
}

#ifdef QRBMP_LIBRARY
TEST_F(TouchJobEngineTest, TheLabelAndSheetOfTheShownFormulaPrintToPdf) {
  std::strncpy(JobColorCode(Work()), "R-123", sizeof JobColorCode(Work()));
  std::strncpy(Work().HeaderText2, "A000012345", sizeof Work().HeaderText2);
  WithJobPage([&](COrbanthDlgZQ&, TouchJobScreen& page, platform::testkit::Driver&) {
    platform::testkit::Prompts prompts;
    const std::filesystem::path pdf = platform::testkit::ScreenshotDir() / "touch_job_label.pdf";
    std::filesystem::remove(pdf);
    platform::ui::PrintChoice choice;
    choice.print_to_file = true;
    choice.output_file = pdf.string();
    platform::dynlib::MapLibrary("QRBmp.dll", QRBMP_LIBRARY);
    prompts.AnswerPrinter(choice);
    Press(page, kPrintLabel);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // The formulation sheet of the same rows.
    const std::filesystem::path sheet = platform::testkit::ScreenshotDir() / "touch_job_sheet.pdf";
    std::filesystem::remove(sheet);
    choice.output_file = sheet.string();
    prompts.AnswerPrinter(choice);
    Press(page, kPrintSheet);
    EXPECT_TRUE(std::filesystem::exists(sheet));
    EXPECT_EQ(prompts.Count(), 0u) << "no message on the way";
  });
}
#endif

}  // namespace
}  // namespace app::touch
