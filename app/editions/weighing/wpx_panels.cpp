/*
 * Turns the state of the weighing screen into the views that the panels paint. CurrentHistoryStep
 * picks the source: a step in range shows a history record, and any other value shows the
 * candidate in CurrentOutput. The work supplies the target, the coat kind and the batch
 * quantities. The coat code passed to the formula view decides the layering, which in turn decides
 * the weight bases of its blocks. Target and trial spectra are handed over as pointers into the
 * global tables and follow later changes there, while texture values are copied.
 */
#include "app/editions/weighing/wpx_panels.h"

#include <algorithm>

#include "app/editions/weighing/wpx_search.h"
#include "app/editions/weighing/wpx_window.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"

namespace app {

namespace {

// Guards the use of CurrentHistoryStep as an index into HistoryTable; a value such as -1 means the
// candidate view.
bool HistoryShown() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }
// Clamped so that the number can index OutputTable whatever it holds: -1 gives candidate 0.
int Candidate() { return std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1); }
// An out-of-range work number falls back to the nearest row instead of indexing outside the table.
core::WorkRecord& WorkOf(int work) { return core::WorkTable[std::clamp(work, 0, core::kWorkCount - 1)]; }

template <std::size_t N>
std::string Field(const char (&f)[N]) {
  return platform::text::FromField(f);
}

// The kind the searches take the work for; a coat type without one shows none rather than
// whatever work was drawn before.
std::string_view WpxStructureLabel(const core::WorkRecord& w) {
  return WpxStructureName(WpxPaintStructureKind(w.CoatType, w.SolidCoatKind, -1));
}

}  // namespace

int WpxShownCoatCode(int work) {
  // The two views differ in source: a candidate carries its own code in OutputMark1, while a
  // history step relies on the CoatType of its work.
  const int code = HistoryShown() ? WorkOf(work).CoatType : core::OutputTable[Candidate()].OutputMark1;
  return core::IsCoatFree(code) ? 0 : code;
}

bool WpxShownFormulaLayered(int /*work*/, int coat_code) {
  // These codes settle the answer by themselves. Only the multi-layer codes left after the next
  // test need a look at the slots.
  if (core::IsLayeredGrouped(coat_code) || core::IsThreeCoatVariant(coat_code)) return true;
  if (!core::IsMultiLayer(coat_code)) return false;
  // Required by the count but not read here; only the returned structure matters.
  int effects[2] = {};
  const int structure = HistoryShown()
                            ? core::CountSlotsByClass(core::kSlotSourceHistory, core::CurrentHistoryStep, effects)
                            : core::CountSlotsByClass(core::kSlotSourceOutput, Candidate(), effects);
  // Structures 0 and 1 count as one coat, any other value as two.
  return structure != 0 && structure != 1;
}

// The amount mode is tested first, so the 1000 g basis wins over history and APPEND alike. At a
// history step the step's own weights are used, even under APPEND.
std::array<double, 2> WpxBlockBases(int work, bool layered) {
  if (core::AmountDisplayMode == 1) return {1000.0, 1000.0};
  core::WorkRecord& w = WorkOf(work);
  double first = 0, second = 0;
  if (HistoryShown()) {
    core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
    first = engine::BaseFinalWeight(h);
    second = engine::FinalWeight(h);
  } else if (core::CurrentCorrectionMix == 1) {
    first = core::DefaultBatchQuantity[0];
    second = core::DefaultBatchQuantity[1];
  } else {
    first = engine::BaseBatchSize(w);
    second = engine::BatchSize(w);
  }
  // With a base batch size of 600 and a batch size of 400, a layered REMAKE candidate gets {600,
  // 400} and a single coat {400, 400}. Under APPEND with defaults 500 and 300, a single coat gets
  // {500, 300}.
  if (layered) return {first, second};
  // A single coat: the only quantity (the first default quantity under APPEND).
  const double only = !HistoryShown() && core::CurrentCorrectionMix == 1 ? first : second;
  return {only, second};
}

// The paint system decides which solid coat kinds get labels: under system 2 kind 0 gives 2, under
// the others kinds 1 and 2 give 0. So kind 1 yields -1 under system 2 but 0 elsewhere.
int WpxCcmLabelSelector(int work) {
  const core::WorkRecord& w = WorkOf(work);
  if (!core::IsSolid(w.CoatType) || HistoryShown()) return -1;
  if (core::CurrentPaintSystem == 2) return w.SolidCoatKind == 0 ? 2 : -1;
  return w.SolidCoatKind == 1 || w.SolidCoatKind == 2 ? 0 : -1;
}

// The coat code must belong to the formula on display, as WpxShownCoatCode returns it, because the
// weight bases and the CCM labels depend on it.
gui::panels::WeighingFormulaView WpxFormulaView(int work, int coat_code) {
  gui::panels::WeighingFormulaView v;
  core::WorkRecord& w = WorkOf(work);
  const core::OutputRecord& c = core::OutputTable[Candidate()];
  v.step = HistoryShown() ? core::CurrentHistoryStep : -1;
  v.candidate = Candidate();
  v.language = core::CurrentLanguage;
  v.two_decimals = core::CurrentWeightDecimals == 1;
  v.amount_mode = std::clamp(core::AmountDisplayMode, 0, 2);
  // The layering is worked out again from the code and the current slots, so the bases match the
  // formula filled in below.
  v.basis = WpxBlockBases(work, WpxShownFormulaLayered(work, coat_code));
  v.solid_work = core::IsSolid(w.CoatType);
  v.geometry_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  if (HistoryShown()) {
    core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
    v.formula = h.Formula;
    v.slots = h.Slots;
    std::copy_n(h.ExtraIds, 10, v.additive_ids.begin());
    std::copy_n(h.ExtraAmounts, 10, v.additive_amounts.begin());
    // Additions exist only for a history step; the candidate branch leaves these three arrays as
    // the view initialises them.
    std::copy_n(engine::GroupedAdditions(h), core::kGroupedSlots, v.grouped_additions.begin());
    std::copy_n(engine::SlotAdditions(h), core::kSlotCount, v.slot_additions.begin());
    std::copy_n(engine::AdditiveAdditions(h), 10, v.additive_additions.begin());
  } else {
    v.formula = c.Formula;
    v.slots = c.Slots;
    std::copy_n(c.ExtraIds, 10, v.additive_ids.begin());
    std::copy_n(c.ExtraAmounts, 10, v.additive_amounts.begin());
  }
  // The texts are the candidate's, also at a history step.
  v.car_producer = Field(c.HeaderText4);
  v.colour_code = Field(c.HeaderText3);
  v.id_number = Field(c.HeaderText2);
  v.notes = Field(c.Comment);
  v.spray = WpxSprayFields(w);
  v.progress = std::string(WpxStatusText(core::CalcActivityState, core::CurrentLanguage));
  // For other coat codes the selector keeps the view's initial value.
  if (core::IsSingleLayerGrouped(coat_code)) v.ccm_labels = WpxCcmLabelSelector(work);
  return v;
}

gui::panels::WeighingColourSummaryView WpxColourSummaryView(int work) {
  gui::panels::WeighingColourSummaryView v;
  const core::WorkRecord& w = WorkOf(work);
  v.work = std::clamp(work, 0, core::kWorkCount - 1);
  v.language = core::CurrentLanguage;
  v.mixing_method = core::CurrentCorrectionMix;
  v.solid_work = core::IsSolid(w.CoatType);
  v.geometry_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // A pointer into WorkTable, not a copy: a view kept for later would show whatever target the
  // work has by then.
  v.target = &w.TargetSpectra;
  const int step = core::CurrentHistoryStep;
  v.trial = HistoryShown() ? &core::HistoryTable[step].TrialSpectra : &core::OutputTable[Candidate()].PredictedSpectra;
  const auto kind = [](int s) { return core::HistoryTable[s].TrialKind; };
  // True at step 1 or 2 when the step before has kind 2 and the step itself kind 1. Kinds 2, 1 in
  // steps 0 and 1 set it at step 1; step 0, step 3 and the candidate view never do.
  v.unmeasured_formula = (step == 1 && kind(0) == 2 && kind(1) == 1) || (step == 2 && kind(1) == 2 && kind(2) == 1);
  v.structure_label = WpxStructureLabel(w);
  return v;
}

gui::panels::WeighingTextureSummaryView WpxTextureSummaryView(int work) {
  gui::panels::WeighingTextureSummaryView v;
  const core::WorkRecord& w = WorkOf(work);
  v.work = std::clamp(work, 0, core::kWorkCount - 1);
  v.language = core::CurrentLanguage;
  v.measure_type = core::MeasureConditions.MeasureType;
  v.instrument_model = core::CurrentInstrumentModel;
  std::copy_n(w.TextureValues, 10, v.target_texture.begin());
  // The pointer serves only the copy below, so the view holds its own ten values.
  const float* trial = HistoryShown() ? core::HistoryTable[core::CurrentHistoryStep].TextureValues
                                      : core::OutputTable[Candidate()].TextureValues;
  std::copy_n(trial, 10, v.trial_texture.begin());
  v.structure_label = WpxStructureLabel(w);
  return v;
}

gui::panels::WeighingHistoryView WpxHistoryView(int work) {
  gui::panels::WeighingHistoryView v;
  const core::WorkRecord& w = WorkOf(work);
  v.language = core::CurrentLanguage;
  v.view_mode = core::DifferenceViewMode;
  v.shown_step = HistoryShown() ? core::CurrentHistoryStep : -1;
  v.geometry_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  v.target = &w.TargetSpectra;
  v.shown_trial = HistoryShown() ? &core::HistoryTable[core::CurrentHistoryStep].TrialSpectra
                                 : &core::OutputTable[Candidate()].PredictedSpectra;
  std::copy_n(w.TextureValues, 10, v.target_texture.begin());
  // Takes the fourth value of each geometry's row, the stored colour difference, and drops the
  // first three.
  const auto stored = [](const double(&values)[10][4], std::array<double, 10>& de) {
    for (int g = 0; g < 10; ++g) de[static_cast<std::size_t>(g)] = values[g][3];
  };
  // The strips under the step labels follow the steps in either view.
  for (int s = 0; s < 4; ++s) {
    // Filled before the candidate branch returns, so column 0 can carry the kind of history step 0
    // next to the candidate's data.
    v.columns[static_cast<std::size_t>(s)].kind = core::HistoryTable[s].TrialKind;
    v.columns[static_cast<std::size_t>(s)].measured = core::HistoryTable[s].StepInt16;
  }
  // A candidate occupies the first column alone; the trial pointers of the other three stay as the
  // view initialises them.
  if (v.shown_step < 0) {
    const core::OutputRecord& c = core::OutputTable[Candidate()];
    auto& column = v.columns[0];
    column.trial = &c.PredictedSpectra;
    stored(c.ColourValues, column.stored_de);
    std::copy_n(c.TextureValues, 10, column.texture.begin());
    return v;
  }
  // At a history step the four columns are filled whichever step is shown; shown_step tells the
  // panel which one is current.
  for (int s = 0; s < 4; ++s) {
    const core::HistoryRecord& h = core::HistoryTable[s];
    auto& column = v.columns[static_cast<std::size_t>(s)];
    column.trial = &h.TrialSpectra;
    stored(h.ColourValues, column.stored_de);
    std::copy_n(h.TextureValues, 10, column.texture.begin());
  }
  return v;
}

}  // namespace app
