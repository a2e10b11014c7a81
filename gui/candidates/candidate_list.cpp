#include "gui/candidates/candidate_list.h"

#include <algorithm>

#include "core/data/edition.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/control_state.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/styles.h"

namespace gui::candidates {

namespace {

constexpr int kLastFixedPage = core::kOutputCount - 5;  // 95

bool Filled(const core::OutputRecord& row) { return row.PredictedSpectra[0][0] != 0.0; }

// The listed rows: 1 + the last row with a prediction, or the run of leading such rows.
int CountListedRows(bool all_rows) {
  int count = 0;
  for (int r = 0; r < core::kOutputCount; ++r) {
    if (Filled(core::OutputTable[r]))
      count = r + 1;
    else if (!all_rows)
      break;
  }
  return count;
}

int ClampedGeometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int ClampedBands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// The whole formula of a row: grouped, slot form and additives. A row of a grouped coat
// type leaves no slots behind: its slot block is no part of its formula, and what an earlier
// slot-form run left there would otherwise be stored with the work as its slot formula.
template <class To>
void CopyFormula(const core::OutputRecord& row, int coat, core::GroupedFormula& grouped, core::SlotFormula& slots,
                 To& to) {
  grouped = row.Formula;
  slots = row.Slots;
  if (core::HoldsGroupedFormula(coat)) {
    std::fill(std::begin(slots.Ids), std::end(slots.Ids), std::int16_t{-1});
    std::fill(std::begin(slots.Amounts), std::end(slots.Amounts), 0.0);
  }
  std::copy(std::begin(row.ExtraIds), std::end(row.ExtraIds), std::begin(to.ExtraIds));
  std::copy(std::begin(row.ExtraAmounts), std::end(row.ExtraAmounts), std::begin(to.ExtraAmounts));
}

void CopyHeaderTexts(const core::OutputRecord& row, core::WorkRecord& w) {
  using platform::text::CopyToField;
  using platform::text::FromField;
  CopyToField(FromField(row.HeaderText1), w.HeaderText1);
  CopyToField(FromField(row.HeaderText2), w.HeaderText2);
  CopyToField(FromField(row.HeaderText3), w.HeaderText3);
  CopyToField(FromField(row.HeaderText4), w.HeaderText4);
  CopyToField(FromField(row.HeaderText5), w.HeaderText5);
}

Adoption IntoStep(const AdoptionRule& rule, int c, bool edit) {
  const int w = core::CurrentWork;
  core::WorkRecord& work = core::WorkTable[w];
  const core::OutputRecord& row = core::OutputTable[c];
  const int coat = RowCoatType(row, w);
  core::CurrentOutput = c;
  if (rule.step_zero_records_output) core::HistoryTable[0].StepValue = c;
  if (edit) {
    // The edited entry's database step stays with its row (OutputMark3), where the record
    // dialog takes it when the edit is saved; no second word keeps a copy of it.
    for (auto& h : core::HistoryTable) h.TrialKind = 0;
    // The entry's own step, which the load stored with the row, not a hit-table position.
    const int own = row.OutputMark3;
    core::CurrentHistoryStep = rule.edit_step_from_entry && own >= 0 && own < core::kHistorySteps ? own : 0;
  }
  if (core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps) core::CurrentHistoryStep = 0;
  const int t = core::CurrentHistoryStep;
  core::HistoryRecord& step = core::HistoryTable[t];
  const int geometries = ClampedGeometries(), bands = ClampedBands();
  for (int g = 0; g < geometries; ++g) {
    std::copy_n(row.PredictedSpectra[g].begin(), bands, step.TrialSpectra[g].begin());
    if (edit) std::copy_n(core::CandidateTargetSpectra[c][g].begin(), bands, work.TargetSpectra[g].begin());
    std::copy_n(row.ColourValues[g], 4, step.ColourValues[g]);
  }
  if (rule.step_takes_texture) {
    std::copy_n(row.TextureValues, 6, step.TextureValues);
    if (edit) std::copy_n(core::CandidateTargetTexture[c].begin(), 6, work.TextureValues);
  }
  CopyFormula(row, coat, step.Formula, step.Slots, step);
  if (rule.step_takes_texture) std::copy(std::begin(row.Comment), std::end(row.Comment), std::begin(step.Comment));
  // As in the adoption into the work: the formula's coat type goes with it.
  work.CoatType = coat;
  if (!edit) {
    core::AccessHistoryData(w, t, core::kHistoryWrite);
    return Adoption::kIntoStep;
  }
  // The entry becomes the work's marked calculated trial; the window stores the work after the list.
  step.TrialKind = 2;
  HistoryStepMark(step) = 1;
  // Both coats start and end on the work's batch; the weight of other materials stays as it was.
  const double batch = database::WorkBatchQuantity(work);
  engine::WeightBeforeAdding(step) = engine::FinalWeight(step) = batch;
  engine::BaseWeightBeforeAdding(step) = engine::BaseFinalWeight(step) = batch;
  CopyHeaderTexts(row, work);
  return Adoption::kIntoStep;
}

}  // namespace

int CategoryOfSlot(int s) {
  return s < core::kMetallicSlot0 ? core::kAbsorption
         : s < core::kPearlSlot0  ? core::kMetallic
         : s < core::kFlopSlot0   ? core::kPearl
                                  : core::kFlopControl;
}

bool ValidColorant(int category, int id) {
  return category >= 0 && category < core::kColorantCategories && id >= 0 && id < core::kColorantSlots;
}

std::vector<int> PanelLayerAdditives(int coat_type, int layer) {
  std::vector<int> additives;
  for (int a = 0; a < core::kExtraMaterials; ++a)
    if (core::AdditiveLayer(coat_type, a) == layer) additives.push_back(a);
  return additives;
}

bool RowIsEmpty(const core::OutputRecord& row) {
  if (!Filled(row)) return true;
  const bool grouped =
      std::any_of(std::begin(row.Formula.Ids), std::end(row.Formula.Ids), [](int id) { return id >= 0; });
  const bool slots = std::any_of(std::begin(row.Slots.Ids), std::end(row.Slots.Ids), [](int id) { return id >= 0; });
  return !grouped && !slots;
}

const CandidateEditionRules& CurrentCandidateRules() { return CandidateRulesFor(core::EditionCode); }

int RowCoatType(const core::OutputRecord& row, int work) {
  const int own = database::OutputCoatType(const_cast<core::OutputRecord&>(row));
  if (own != -1) return own;
  return work >= 0 && work < core::kWorkCount ? core::WorkTable[work].CoatType : 0;
}

Adoption AdoptCandidate(const AdoptionRule& rule, int c) {
  const int w = core::CurrentWork;
  if (c < 0 || c >= core::kOutputCount || w < 0 || w >= core::kWorkCount) return Adoption::kRefused;
  const core::OutputRecord& row = core::OutputTable[c];
  if (RowIsEmpty(row)) return Adoption::kRefused;
  core::WorkRecord& work = core::WorkTable[w];
  const bool edit = rule.edit_mode_applies && database::UserDbEditMode == 1;
  const bool correction = work.CorrectionAutoMode != 0;
  const bool into_step = edit || (correction && !(rule.step_needs_trial && core::CurrentHistoryStep == -1));
  if (into_step) return IntoStep(rule, c, edit);
  const int coat = RowCoatType(row, w);
  work.SelectedOutput = c;
  core::CurrentOutput = c;
  CopyFormula(row, coat, work.TargetFormula, work.TargetSlotFormula, work);
  // The work takes the coat type of the formula it now holds: a hit of another family read
  // under the old type would be shown, predicted and stored in the wrong layout (a multi-layer
  // hit's slot formula under a two-coat type is ignored). A row without one keeps the work's.
  work.CoatType = coat;
  core::AccessTargetData(w, core::kTargetWrite);
  return Adoption::kIntoWork;
}

int AngleScrollTarget(int code, int pos, int current, int geometries) {
  const int last = std::max(0, geometries - 1);
  const int next = platform::ui::ScrollTarget(code, pos, current, 2, last).value_or(current);
  return std::clamp(next, 0, std::max(0, geometries - 6));
}

bool CandidateListBase::HistoryMode() { return core::CandidateDialogMode == 1; }

void CandidateListBase::OpenList() {
  core::CandidatePageFirst = 0;
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  if (HistoryMode()) {
    core::CandidateChosen = core::CurrentHistoryStep;
    for (int s = 0; s < core::kHistorySteps; ++s) core::CandidateStepMarks[s] = HistoryStepMark(core::HistoryTable[s]);
    return;
  }
  const core::WorkRecord& work = core::WorkTable[w];
  core::CandidateChosen =
      work.CorrectionAutoMode == 1 && core::CurrentHistoryStep != -1 ? core::CurrentOutput : work.SelectedOutput;
  core::CandidateCount = CountListedRows(edition_.count_all_rows);
}

bool CandidateListBase::Page(int command) {
  const bool history = HistoryMode();
  const bool single = command == kPageBack1 || command == kPageForward1;
  if (history && single && !edition_.single_steps_in_history) return false;
  int& first = core::CandidatePageFirst;
  const int listed_last = std::max(0, core::CandidateCount - edition_.panels);
  const int fixed_last = history ? edition_.history_last_page : kLastFixedPage;
  switch (command) {
    case kPageBack5:
      first = std::max(0, first - edition_.page_jump);
      return true;
    case kPageBack1:
      first = std::max(0, first - 1);
      return true;
    case kPageForward1:
      first =
          std::min(first + 1, !history && edition_.single_bound == ForwardBound::kListed ? listed_last : fixed_last);
      return true;
    case kPageForward5:
      first = std::min(first + edition_.page_jump,
                       !history && edition_.jump_bound == ForwardBound::kListed ? listed_last : fixed_last);
      return true;
    default:
      return false;
  }
}

bool CandidateListBase::Select(int k) {
  if (k < 0 || k >= edition_.panels) return false;
  const int e = Entry(k);
  core::CandidateChosen = e;
  if (HistoryMode() && e >= 0 && e < core::kHistorySteps && core::HistoryTable[e].TrialKind == 2)
    core::CandidateStepMarks[e] = core::CandidateStepMarks[e] == 0 ? 1 : 0;
  return edition_.select_adopts;
}

Adoption CandidateListBase::Accept() const {
  if (!HistoryMode()) return AdoptCandidate(edition_.adoption, core::CandidateChosen);
  for (int s = 0; s < core::kHistorySteps; ++s)
    HistoryStepMark(core::HistoryTable[s]) = static_cast<std::int16_t>(core::CandidateStepMarks[s]);
  return Adoption::kMarksKept;
}

int CandidateListBase::Entry(int k) const { return core::CandidatePageFirst + k; }

}  // namespace gui::candidates
