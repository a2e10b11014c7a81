// The weighings of the touch job page: a can's batch, its final weighing and its remains, each
// handed to the weighing screen and what it weighed written into the step; the refusals that
// keep a weighing from starting; and the change of a row's base paint.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/editions/touch/hrw_master.h"
#include "app/editions/touch/hrw_weighing.h"
#include "app/editions/touch/touch_job_screen.h"
#include "app/editions/touch/touch_job_shared.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/touch_weighing_job.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/touch_weighing_start.h"

namespace app::touch {

namespace ui = platform::ui;
using job_page::ColorantText;
using job_page::FirstQuantity;
using job_page::Language;
using job_page::WeighState;
using job_page::WorkInDbEdit;

namespace {

// The message row of each refusal of a can's weighing: the first row that matches the screen,
// the weighing and the can says it (kAny matches every one).
constexpr int kAny = -1;
struct WeighingRefusalRow {
  engine::WeighingRefusal refusal;
  int screen, what, can;
  Text3 text;
  // Said only in the edition's three languages; the others say the English text.
  bool spoken_only = false;
};

constexpr int kThree = static_cast<int>(engine::JobScreen::kScreenThree);
constexpr int kWork = static_cast<int>(engine::JobScreen::kWorkScreen);
constexpr int kFinalStep = static_cast<int>(engine::CanWeighStep::kFinal);

using R = engine::WeighingRefusal;
constexpr std::string_view kReadAndRemainsWeighed =
    "Actual color is already measured and the remains are already weighed. Please go next step.";
constexpr std::string_view kRead = "Actual color is already measured. Please weigh the remains and go next step.";
constexpr std::string_view kRemainsWeighed =
    "The remains are already weighed. Please measure the actural color and go next step.";
constexpr Text3 kTopTargetZero{"Target Volume is Zero. Please set Target Volume.",
                               "目標量が設定されていません。設定してください。",
                               "Muc tieu chua duoc dat. Vui long dat muc tieu."};
constexpr Text3 kCannot{"Can not perform this operation.", "その操作はできません。", "Cac hoat dong la khong the."};
constexpr Text3 kNotWeighed{"Not weighed.", "計量されていません。計量または最終計量をしてください。", "Khong can."};
constexpr Text3 kAfterNine{"Cannot weigh the remains after 9 correction steps.",
                           "修正9回以降は残塗料計量ができません。", "Khong the can phan thua sau 9 buoc hieu chinh."};

constexpr WeighingRefusalRow kWeighingRefusals[] = {
    {R::kNoCandidate,
     kThree,
     kAny,
     kAny,
     {"Candidate selection was not completed.", "候補選択が完了していません。", "Chon CAND chua hoan thanh."}},
    // The work screen says its candidate and zero-target refusals in its three languages only.
    {R::kNoCandidate,
     kWork,
     kAny,
     kAny,
     {"Candidate selection was not completed.", "候補選択が完了していません。", "Viec chon CAND chua hoan thanh."},
     true},
    {R::kNoTargetVolume,
     kWork,
     kAny,
     0,
     {"Target Volume is Zero. Please set Target Volume.", "目標量が設定されていません。設定してください。",
      "Khoi luong muc tieu la Zero. Vui long dat Khoi luong Muc tieu."},
     true},
    {R::kNoTargetVolume, kWork, kAny, kAny, kTopTargetZero, true},
    {R::kNoTargetVolume, kAny, kAny, kAny, kTopTargetZero},
    // The step order: English alike for both weighings.
    {R::kReadAndRemainsWeighed,
     kAny,
     kFinalStep,
     kAny,
     {kReadAndRemainsWeighed, "次の回に進んでから最終計量してください。",
      "Vui long can phan con lai trong buoc tiep theo."}},
    {R::kReadAndRemainsWeighed,
     kAny,
     kAny,
     kAny,
     {kReadAndRemainsWeighed, "次の回に進んでから計量してください。", "Can phan con thua trong buoc tiep theo."}},
    {R::kRead,
     kAny,
     kFinalStep,
     kAny,
     {kRead, "残塗料計量し、次の回に進んでから最終計量してください。",
      "Hay can phan con lai va thuc hien buoc tiep theo."}},
    {R::kRead,
     kAny,
     kAny,
     kAny,
     {kRead, "残塗料計量し、次の回に進んでから計量してください。",
      "Can phan con lai va tinh toan trong buoc tiep theo."}},
    {R::kRemainsWeighed,
     kThree,
     kFinalStep,
     kAny,
     {kRemainsWeighed, "現在色読み込みし、次の回に進んでから最終計量してください。",
      "Da can. Vui long do mau thuc te va can trong buoc tiep theo."}},
    {R::kRemainsWeighed,
     kAny,
     kFinalStep,
     kAny,
     {kRemainsWeighed, "現在色読み込みし、次の回に進んでから最終計量してください。",
      "Vui long do mau thuc te va can trong buoc tiep theo."}},
    {R::kRemainsWeighed,
     kAny,
     kAny,
     kAny,
     {kRemainsWeighed, "現在色読み込みし、次の回に進んでから計量してください。",
      "Vui long do mau thuc te va can trong buoc tiep theo."}},
    {R::kWeighed,
     kAny,
     kAny,
     kAny,
     {"Already Weighed. Please measure the actural color and weigh the remains",
      "既に計量（または最終計量）されています。現在色読み込みと残塗料計量をしてください。",
      "Da can roi.Vui long do mau thuc te va can luong con lai trong buoc tiep theo."}},
    // The remains: the work screen says them in its three languages only.
    {R::kNotPossible, kThree, kAny, kAny, kCannot},
    {R::kNotPossible, kWork, kAny, kAny, kCannot, true},
    {R::kNotWeighed, kThree, kAny, kAny, kNotWeighed},
    {R::kNotWeighed, kWork, kAny, kAny, kNotWeighed, true},
    {R::kAfterLastCorrection, kThree, kAny, kAny, kAfterNine},
    {R::kAfterLastCorrection, kWork, kAny, kAny, kAfterNine, true},
    {R::kNothingInCan, kThree, kAny, kAny, {"Current weight is Zero.", "現在量が計量されていません。", "Khong can."}},
    {R::kNothingInCan,
     kWork,
     kAny,
     kAny,
     {"Current weight is Zero.", "現在量が計量されていません。", "Trong luong hien tai bang knong."},
     true},
};

}  // namespace

std::string_view WeighingRefusalMessage(engine::JobScreen screen, engine::CanWeighStep what, int can,
                                        engine::WeighingRefusal refusal) {
  const auto matches = [](int row, int value) { return row == kAny || row == value; };
  for (const WeighingRefusalRow& row : kWeighingRefusals) {
    if (row.refusal != refusal || !matches(row.screen, static_cast<int>(screen)) ||
        !matches(row.what, static_cast<int>(what)) || !matches(row.can, can))
      continue;
    return row.spoken_only ? row.text.Spoken() : row.text.Current();
  }
  return {};  // a silent refusal
}

namespace {
// The grouped solid coat type of the layout table.
constexpr int SolidCoatType() {
  for (const core::CoatLayout& row : core::kCoatLayouts)
    if (row.form == core::CoatForm::kGrouped && row.family == core::CoatFamily::kSolid) return row.coat_type;
  return core::kCoatFree;
}
}  // namespace

void TouchJobScreen::OnCanArea(int id) {
  const bool left_over = id == kLeftOver || id == kTopLeftOver;
  const int can = id == kTopWeighing || id == kTopFinalWeighing || id == kTopLeftOver ? 1 : 0;
  if (tables_.kind == engine::JobScreen::kWorkScreen && left_over) {
    WeighLeftOver(can);
    return;
  }
  WeighCan(can, id == kFinalWeighing || id == kTopFinalWeighing ? WeighStep::kFinal
                : left_over                                     ? WeighStep::kLeftOver
                                                                : WeighStep::kBatch);
}

engine::WeighingStart TouchJobScreen::WeighingStartOf(int can, WeighStep what) const {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  engine::WeighingStart s;
  s.screen = tables_.kind;
  s.what = what;
  s.can = can;
  s.database_edit = WorkInDbEdit();
  s.append = w.CorrectionType != 0;
  s.step = core::CurrentHistoryStep;
  s.candidate_chosen = core::CurrentOutput != -1;
  if (can < 0 || can >= tables_.layout->cans) return s;
  if (s.step >= 0 && s.step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[s.step];
    s.trial_kind = h.TrialKind;
    s.weigh_state = WeighState(h, can);
    s.quantity = tables_.layout->cans == 2 && can == 0 ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
  }
  s.target_volume = state_.TargetVolume(can);
  return s;
}

bool TouchJobScreen::RefusedToWeigh(int can, WeighStep what) const {
  const engine::WeighingRefusal refusal = engine::WeighingStartRefusal(WeighingStartOf(can, what));
  if (refusal == engine::WeighingRefusal::kNone) return false;
  if (const std::string_view text = WeighingRefusalMessage(tables_.kind, what, can, refusal); !text.empty())
    Message(text, true);
  return true;
}

// One weighing of a can as WeighCan runs it: what it weighs, into which step, and the lines it
// hands the scale.
struct TouchJobScreen::CanWeighingRun {
  int can = 0;
  WeighStep what = WeighStep::kBatch;
  bool work_screen = false, two = false, append = false;
  int step = -1;
  bool taken_over = false;  // the candidate became the first step for this weighing
  // With the weighing simulation on, the optics are readied for the prediction and evaluation
  // that follow the weighing.
  bool evaluate = false;
  int coat_type = 0;  // the job's own, while the base can is weighed as a solid
  std::vector<int> line_rows;
  std::vector<engine::CanLine> lines;
  engine::CanWeighing weighing;
  engine::WeighingPlan plan;

  core::HistoryRecord& Step() const { return core::HistoryTable[step]; }
  double& Quantity() const { return two && can == 0 ? engine::BaseFinalWeight(Step()) : engine::FinalWeight(Step()); }
  double& Before() const {
    return two && can == 0 ? engine::BaseWeightBeforeAdding(Step()) : engine::WeightBeforeAdding(Step());
  }
  // What the next step starts from, until its remains are weighed.
  void StartNextStep(int job, double quantity) const {
    if (step + 1 >= core::kHistorySteps) return;
    core::HistoryRecord& next = core::HistoryTable[step + 1];
    (two && can == 0 ? engine::BaseWeightBeforeAdding(next) : engine::WeightBeforeAdding(next)) = quantity;
    core::AccessHistoryData(job, step + 1, core::kHistoryWrite);
  }
  // Screen three evaluates the job for the step it weighs (the first against its candidate)
  // before the scale opens, whose simulation predicts with what that found; again after a
  // cancelled batch, and before the weighed batch's colour is predicted. The references need no
  // target colour: a job without one is evaluated too, and keeps no references of the job
  // evaluated before it.
  bool ScreenThreeEvaluates() const { return !work_screen && evaluate; }
  // The work screen's top can's batch is evaluated before the scale, whose simulation predicts
  // with what that found; its base can's batch after it, as the job then stands.
  bool TopBatch() const { return work_screen && what == WeighStep::kBatch && can != 0; }
  bool BaseBatchEvaluates() const {
    return work_screen && what == WeighStep::kBatch && can == 0 && core::SettingsBlock.IndicatorSetting == 0;
  }
  // The base can of a three-coat or multi-layer job is a solid colour of its own.
  bool BaseCan() const { return work_screen && can == 0 && what != WeighStep::kLeftOver; }
};

void TouchJobScreen::WeighCan(int can, WeighStep what) {
  if (RefusedToWeigh(can, what)) return;
  CanWeighingRun run;
  run.can = can;
  run.what = what;
  run.work_screen = tables_.kind == engine::JobScreen::kWorkScreen;
  run.two = tables_.layout->cans == 2;
  run.append = core::WorkTable[core::CurrentWork].CorrectionType != 0;
  run.step = core::CurrentHistoryStep;
  run.evaluate = core::SettingsBlock.IndicatorSetting == 0 && (run.work_screen || what != WeighStep::kLeftOver);
  // A final weighing readies the optics once the can's volume is checked: a can already over its
  // target is refused before any of that work.
  if (what != WeighStep::kFinal) ReadyWeighingOptics(run);
  SaveStepFromScreen();
  if (run.step == -1) TakeOverCandidateToWeigh(run);
  PlanCanWeighing(run);
  if (RefusedOverTarget(run)) return;
  if (what == WeighStep::kFinal) ReadyWeighingOptics(run);
  if (run.ScreenThreeEvaluates()) EvaluateWeighedStep();
  // The work screen's final weighing evaluates the job for its step unmarked before the scale
  // opens, for either can (the base can then again as read); so does its top can's batch.
  if ((run.work_screen && what == WeighStep::kFinal) || run.TopBatch())
    if (core::SettingsBlock.IndicatorSetting == 0) EvaluateWeighedStep();
  FillWeighingJob(run);
  WeighBaseCanAsSolid(run);
  if (RunTouchWeighing(*this) != ui::IDOK) {
    CancelCanWeighing(run);
    return;
  }
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  w.CoatType = run.coat_type;
  if (run.BaseCan()) core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  TakeWeighedCan(run);
  core::AccessHistoryData(core::CurrentWork, run.step, core::kHistoryWrite);
  LoadStepIntoScreen();
  // Simulation shows the colour of what the can now holds; the step keeps the colour it stored.
  if (what != WeighStep::kBatch) PredictDisplayedFormulation();
  // The job is evaluated again only with the weighing simulation on (the first step against its
  // candidate); screen three's remains weighing changes no formula and evaluates nothing, its
  // batch was evaluated above. Screen three's final weighing is evaluated again too: its step's
  // predicted colour then follows the amounts the scale gave, not those planned before it. The
  // work screen's final weighing and top-can batch were evaluated before the scale, its base-can
  // batch after it; once more after the final one would give the step in memory another colour
  // than the one just stored for it.
  const bool evaluated = (what == WeighStep::kBatch && !run.work_screen) ||
                         (what == WeighStep::kFinal && run.work_screen) || run.TopBatch() || run.BaseBatchEvaluates();
  pending_evaluation_ = run.evaluate && !evaluated && HasSpectrum(w.TargetSpectra) ? (run.step <= 0 ? 5 : 0) : -1;
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::EvaluateWeighedStep() { EvaluateJob(core::CurrentHistoryStep <= 0 ? 5 : 0); }

void TouchJobScreen::ReadyWeighingOptics(const CanWeighingRun& run) const {
  // The work screen's final weighing of the base can readies them whatever the indicator.
  const bool final_base = run.work_screen && run.what == WeighStep::kFinal && run.can == 0;
  if ((run.evaluate || final_base) && core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
}

void TouchJobScreen::TakeOverCandidateToWeigh(CanWeighingRun& run) {
  // Weighing a candidate makes the first step of it, which says which candidate it holds. Its
  // can starts empty: a final weighing of it weighs the whole recipe, rather than list the
  // target's grams as already in the can.
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  run.taken_over = true;
  run.step = core::CurrentHistoryStep = 0;
  core::HistoryRecord& h0 = core::HistoryTable[0];
  const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  StoreStepFormula(StepFormulaOf(core::OutputTable[candidate]), h0);
  h0.TrialSpectra = core::OutputTable[candidate].PredictedSpectra;
  std::memcpy(h0.ColourValues, core::OutputTable[candidate].ColourValues, sizeof h0.ColourValues);
  h0.StepValue = candidate;
  h0.TrialKind = 1;
  LoadStepIntoScreen();
  // An appended batch of the new first step is weighed from the can's first quantity, which
  // the step holds on file while the scale runs.
  if (run.work_screen && run.what == WeighStep::kBatch && run.append)
    run.Quantity() = state_.rows().totals().actual[run.can];
  // The work screen's final weighing of a candidate starts from a can that already holds the
  // can's first quantity.
  if (run.work_screen && run.what == WeighStep::kFinal) {
    const bool base = run.two && run.can == 0;
    run.Quantity() = FirstQuantity(run.append, base ? engine::BaseBatchSize(w) : engine::BatchSize(w),
                                   core::SettingsBlock.WorkScreenBytes[run.two && run.can == 1 ? 4 : 3]);
  }
  // The first step is on file before the scale opens, as a move onto it leaves it: the batch's,
  // and screen three's final weighing's (the work screen's is stored once its volume is checked).
  if (run.what == WeighStep::kBatch || !run.work_screen)
    core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
}

void TouchJobScreen::ClearCandidateTakeOver(const CanWeighingRun& run) {
  // A candidate weighed for nothing is no step, nor one screen three refuses: its refusals
  // change nothing.
  if (!run.taken_over) return;
  core::ClearHistoryStep(core::HistoryTable[0]);
  core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
  core::CurrentHistoryStep = -1;
}

void TouchJobScreen::PlanCanWeighing(CanWeighingRun& run) {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int can = run.can;
  const bool work_screen = run.work_screen;
  core::HistoryRecord& h = run.Step();
  // The can's rows as weighing lines. Screen three's table holds fifteen rows and takes a
  // formula's entries in order until they are filled; the save before rebuilt the formula from
  // those rows, so the entries past the fifteenth are no longer in it and there is nothing of
  // them to put on the scale.
  const auto& rows = state_.rows().rows();
  const engine::CanTotals& totals = state_.rows().totals();
  // Screen three weighs what the formula holds; only a slot formula's batch lists its empty
  // base slots too. A solid's lines are all its rows, not its first flop control alone: its
  // formula may hold more (a correction or an edit puts them there), and leaving them off the
  // scale would weigh the can short of its formula. The work screen's batch weighs only what
  // the can's formula holds: an empty row would be a line of nothing to pour.
  const bool listed_empty =
      work_screen ? run.what != WeighStep::kBatch : run.what == WeighStep::kBatch && core::IsSlotCoatType(w.CoatType);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].colorant == -1 || rows[r].can != can) continue;
    // Of a slot formula's empty rows only the base slots are listed, not its additives.
    const bool empty_listed = listed_empty && (work_screen || rows[r].category != engine::kAdditiveRow);
    if (!empty_listed && rows[r].actual == 0) continue;
    engine::CanLine line;
    line.percent = totals.actual[can] > 0 ? rows[r].actual * 100.0 / totals.actual[can] : 0.0;
    line.previous_percent = totals.remain[can] > 0 ? rows[r].remain * 100.0 / totals.remain[can] : 0.0;
    line.addition = rows[r].addition;
    run.lines.push_back(line);
    run.line_rows.push_back(static_cast<int>(r));
    if (run.lines.size() == static_cast<std::size_t>(core::kWeighingPrimaries)) break;
  }
  engine::CanWeighing& weighing = run.weighing;
  weighing.target_volume = state_.TargetVolume(can);
  weighing.quantity = run.Quantity();
  weighing.quantity_before = run.Before();
  weighing.addition_total = totals.addition[can];
  weighing.remake = !run.append;
  weighing.first_weighing = run.step == 0 && WeighState(h, can) == 0;
  // Only an appended correction that was calculated and not yet weighed has additions pending.
  weighing.pending = run.append && run.step >= 1 && h.TrialKind == 1 && WeighState(h, can) == 0;
  weighing.kind = run.what == WeighStep::kFinal ? engine::WeighKind::kFinal
                  : !run.append                 ? engine::WeighKind::kRemakeBatch
                  : run.step == 0               ? engine::WeighKind::kFirstBatch
                                                : engine::WeighKind::kCorrection;
  // An appended job's first batch is what its can shows: the first quantity or a typed total.
  if (weighing.kind == engine::WeighKind::kFirstBatch) weighing.quantity = totals.actual[can];
  run.plan = engine::PlanCanWeighing(weighing, run.lines);
}

bool TouchJobScreen::RefusedOverTarget(const CanWeighingRun& run) {
  // A can less than a thousandth of a gram over its target goes through, in either mode; the
  // work screen tells, rather than warns, that the can is full.
  if (run.what != WeighStep::kFinal || run.Quantity() - run.weighing.target_volume < 0.001) return false;
  // The work screen says it in its three languages only.
  const Text3 full{"Current Volume is bigger than Target Volume.",
                   "現在量が目標量を超えています。正しい値を設定してください。",
                   "Khoi luong hien tai lon hon muc tieu."};
  if (const std::string_view said = run.work_screen ? full.Spoken() : full.Current(); !said.empty())
    Message(said, !run.work_screen);
  // On the work screen the candidate stays taken over, as a move onto the first step takes
  // it: the first step holds nothing but the candidate and its first quantity.
  if (run.work_screen && run.taken_over) {
    core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
  } else {
    ClearCandidateTakeOver(run);
    if (run.taken_over) LoadStepIntoScreen();
  }
  return true;
}

void TouchJobScreen::FillWeighingJob(const CanWeighingRun& run) const {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const auto& rows = state_.rows().rows();
  const double quantity = run.Quantity();
  // Each line is named by its place in its group of the formula; the work screen's final
  // weighing by its row of the can.
  const std::vector<int> positions = state_.rows().Positions(w.CoatType);
  core::TouchWeighingJobRecord& record = core::TouchWeighingJob;
  core::ClearTouchWeighingJob(record);
  record.mode = run.what == WeighStep::kLeftOver                      ? core::kWeighLeftOver
                : run.what == WeighStep::kFinal                       ? core::kWeighFinal
                : run.weighing.kind == engine::WeighKind::kCorrection ? core::kWeighCorrectionAdditions
                                                                      : core::kWeighFirstBatch;
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    const std::size_t row = static_cast<std::size_t>(run.line_rows[i]);
    const engine::TouchRow& r = rows[row];
    record.category[i] = r.category;
    record.colorantIndex[i] = r.colorant;
    record.layer[i] = run.can;
    record.sourceSlot[i] = run.work_screen && run.what != WeighStep::kBatch ? run.line_rows[i] : positions[row];
    // The remains are weighed against the recipe's share of what the can held, from an empty scale.
    const bool left_over = run.what == WeighStep::kLeftOver;
    record.target[i] = left_over ? run.lines[i].percent * quantity / 100.0 : run.plan.targets[i];
    record.actual[i] = record.inCan[i] = left_over ? 0.0 : run.plan.in_can[i];
    record.recipePercent[i] = run.lines[i].percent;
  }
  record.batchTotal = run.what == WeighStep::kLeftOver ? quantity : run.plan.batch;
  // The can's weight goes with the step, so a later weighing of the same can need not ask again.
  record.containerWeight = run.Step().CupGrams[run.can];
  // Only the work screen's additions of a correction may be confirmed with nothing weighed:
  // the step then keeps what the can held before.
  record.allowZeroResult = run.work_screen && run.what == WeighStep::kBatch ? 1 : 0;
}

void TouchJobScreen::WeighBaseCanAsSolid(CanWeighingRun& run) {
  // The weighing screen and the evaluation it reads see the job as solid while the base can is
  // weighed, the evaluation with the step taken as read.
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  run.coat_type = w.CoatType;
  if (!run.BaseCan()) return;
  if (core::IsThreeCoat(run.coat_type) || core::IsThreeCoatVariant(run.coat_type)) w.CoatType = SolidCoatType();
  if (core::SettingsBlock.IndicatorSetting != 0) return;
  core::HistoryRecord& h = run.Step();
  const std::int32_t kind = h.TrialKind;
  h.TrialKind = 2;
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(core::CurrentWork, run.step < 1 ? 5 : 0) != 0 ? 1 : 0);
  h.TrialKind = kind;
}

void TouchJobScreen::CancelCanWeighing(const CanWeighingRun& run) {
  ClearCandidateTakeOver(run);
  // A cancelled base weighing evaluates the job again as the weighing saw it, a solid base,
  // now with no step taken as read (a cancelled final weighing evaluates nothing).
  if (run.BaseCan() && run.what == WeighStep::kBatch && core::SettingsBlock.IndicatorSetting == 0)
    core::ReferenceCorrectionSwitch.store(
        database::EvaluateSlot(core::CurrentWork, core::CurrentHistoryStep < 1 ? 5 : 0) != 0 ? 1 : 0);
  core::WorkTable[core::CurrentWork].CoatType = run.coat_type;
  if (run.taken_over) LoadStepIntoScreen();
  if (run.ScreenThreeEvaluates() && run.what == WeighStep::kBatch) EvaluateWeighedStep();
  // The page shows the step as the cancel left it, a candidate given back among others.
  Invalidate(false);
}

void TouchJobScreen::TakeWeighedCan(CanWeighingRun& run) {
  const int job = core::CurrentWork;
  const core::TouchWeighingJobRecord& record = core::TouchWeighingJob;
  core::HistoryRecord& h = run.Step();
  if (run.what == WeighStep::kLeftOver) {
    // The paint left in the can is what the next correction starts from.
    WeighState(h, run.can) = 2;
    run.StartNextStep(job, record.batchTotal);
    return;
  }
  h.CupGrams[run.can] = record.containerWeight;
  for (std::size_t i = 0; i < run.lines.size(); ++i) run.lines[i].weighed = record.actual[i];
  const double result = engine::ApplyCanWeighing(run.weighing, run.plan, run.lines);
  const bool correction = run.weighing.kind == engine::WeighKind::kCorrection;
  if (correction) run.Before() = run.weighing.quantity_before;
  run.Quantity() = result;
  run.StartNextStep(job, result);
  auto& rows = state_.rows().rows();
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    engine::TouchRow& r = rows[static_cast<std::size_t>(run.line_rows[i])];
    r.actual = run.lines[i].percent * result / 100.0;
    if (correction) r.addition = run.lines[i].addition;
  }
  state_.rows().RefreshTotals();
  WeighState(h, run.can) = run.what == WeighStep::kFinal ? 3 : 1;
  if (run.what == WeighStep::kBatch && !run.work_screen) {
    // Screen three stores the weighed formula, and the colour and appearance predicted for
    // it after the evaluation: the step on file is the step shown.
    if (run.ScreenThreeEvaluates()) EvaluateWeighedStep();
    SaveStepFromScreen();
    // A two-coat formula weighed whole keeps its percentages to single precision.
    if (core::IsTwoCoat(run.coat_type) && !correction)
      for (double& a : h.Formula.Amounts) a = static_cast<float>(a);
    LoadStepIntoScreen();
    PredictDisplayedFormulation(PredictionPart::kAll, PredictionMode::kInEitherMode);
    // A read trial keeps the colour the instrument measured on its panel: a prediction for the
    // weighed amounts would overwrite a measurement, and the next reading replaces it anyway.
    if (h.TrialKind != 2) {
      h.TrialSpectra = predicted_;
      std::copy(texture_.begin(), texture_.end(), std::begin(h.TextureValues));
    }
    return;
  }
  // The work screen's weighed base batch is evaluated again as the job now stands (its own coat
  // type, the step not taken as read) before its colour is predicted and stored: the references
  // of the solid evaluation made for the scale would colour the stored step.
  if (run.BaseBatchEvaluates()) EvaluateWeighedStep();
  // A weighed batch takes the colour and appearance predicted for what was weighed. A final
  // weighing predicts nothing first: the save writes the weighed rows as the step's formula and
  // quantities, with the colour the step was given before the scale opened.
  if (run.what == WeighStep::kBatch) PredictDisplayedFormulation(PredictionPart::kAll, PredictionMode::kInEitherMode);
  SaveStepFromScreen();
}

void TouchJobScreen::WeighLeftOver(int can) {
  if (RefusedToWeigh(can, WeighStep::kLeftOver)) return;
  const int job = core::CurrentWork;
  const int step = core::CurrentHistoryStep;
  core::HistoryRecord& h = core::HistoryTable[step];
  double& quantity = can == 0 ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
  SaveStepFromScreen();
  // The can's lines in the step's proportions of what the can holds: the weighing screen
  // shares the weighed remains over them.
  core::TouchWeighingJobRecord& record = core::TouchWeighingJob;
  core::ClearTouchWeighingJob(record);
  record.batchTotal = quantity;
  // Each line is named by its place in its group of the step's formula; a row the formula does
  // not hold gives no line. Only a job split over two cans has lines: a two-coat or solid job's
  // remains are weighed as one quantity, with no coat type set for the weighing as a batch has.
  const int coat_type = core::WorkTable[job].CoatType;
  const bool split = core::IsLayeredGrouped(coat_type) || core::IsWorkSlotCoatType(coat_type);
  const auto& rows = state_.rows().rows();
  const std::vector<int> positions = state_.rows().Positions(coat_type);
  const double can_total = state_.rows().totals().actual[can];
  int line = 0;
  for (std::size_t r = 0; split && r < rows.size() && line < core::kWeighingPrimaries; ++r) {
    if (rows[r].colorant == -1 || rows[r].can != can || rows[r].actual == 0 || !(can_total > 0)) continue;
    if (positions[r] < 0) continue;
    record.category[line] = rows[r].category;
    record.colorantIndex[line] = rows[r].colorant;
    record.layer[line] = can;
    record.sourceSlot[line] = positions[r];
    record.target[line] = rows[r].actual * 100.0 / can_total * record.batchTotal / 100.0;
    ++line;
  }
  record.mode = core::kWeighLeftOver;
  record.containerWeight = h.CupGrams[can];  // the remains are weighed in the can weighed before
  if (RunTouchWeighing(*this) != ui::IDOK) {
    Invalidate(false);
    return;
  }
  core::HistoryRecord& next = core::HistoryTable[step + 1];
  (can == 0 ? engine::BaseWeightBeforeAdding(next) : engine::WeightBeforeAdding(next)) = record.batchTotal;
  core::AccessHistoryData(job, step + 1, core::kHistoryWrite);
  WeighState(h, can) = 2;
  core::AccessHistoryData(job, step, core::kHistoryWrite);
  LoadStepIntoScreen();
  // Form edit, where a reading leaves the screen, keeps showing the colour that was read.
  PredictDisplayedFormulation();
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::ChangeBasePaint(int y) {
  // Screen three's rows lie on its table's pitch, with no gap between them: the same rows its
  // context menu finds.
  const int row =
      tables_.layout->cans == 2 ? engine::BasePaintRowAt(y, false) : engine::ContextMenuRowAt(*tables_.layout, y);
  auto& rows = state_.rows().rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  // Base paints change where amounts may be edited: the view and step that take edits.
  if (!state_.Editable()) return;
  const int step = core::CurrentHistoryStep;
  // A correction is added to the paint in the can: what is already in it stays.
  if (core::WorkTable[core::CurrentWork].CorrectionType == 1 && step > 0 &&
      rows[static_cast<std::size_t>(row)].colorant_at_load != -1) {
    Message(
        Text3{"Cannot change the existed primary color!", "既存の原色は変更できない", "Khong the thay doi son hien co!"}
            .Current(),
        false);
    return;
  }
  // The picker is not told the row: it lists every base paint, and the row is this page's. A
  // cancelled picker leaves everything as it was but the row remembered.
  base_paint_row_ = row;
  core::MasterPickerArgs.Kind = 5;
  HRW_Master picker;
  if (picker.DoModal() != ui::IDOK) return;
  engine::TouchRow& r = rows[static_cast<std::size_t>(row)];
  const engine::TouchRow before = r;
  r.category = core::MasterPickerArgs.PickedKind;
  // An entry without a name is no base paint; a replaced one hands its amounts on.
  const int picked = core::MasterPickerArgs.PickedNumber;
  r.colorant = ColorantText(r.category, picked).empty() ? -1 : picked;
  // Other materials of the additive kinds go into the formula's additives. The kind is the
  // colorant table's material type (the attribute record's), which the data model keeps apart
  // from the flop-control role that the refits read; the simulation and correction windows
  // test the same field.
  if (r.category == core::kFlopControl && r.colorant != -1) {
    const int material = core::ColorantType[core::kFlopControl][r.colorant];
    if (material == 3 || material == 5) r.category = 4;
  }
  const engine::BasePaintCheck check =
      engine::CheckBasePaintRow(core::WorkTable[core::CurrentWork].CoatType, rows, row);
  if (check != engine::BasePaintCheck::kAccepted) {
    r = before;
    Message(engine::BasePaintCheckMessage(check, Language(), tables_.kind == engine::JobScreen::kWorkScreen), true);
    return;
  }
  if (r.colorant == -1) r.actual = 0;
  state_.rows().RefreshTotals();
  RefreshAmountTexts();
  AfterEdit();
}

}  // namespace app::touch
