// Loading the working block: the dialog's opening (also run by RESET and PREVIOUS), the formula,
// batches and scales of the current trial or candidate and of its base trial, and the arrangement
// of a slot formula.

#include <algorithm>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/slot_ordering.h"
#include "gui/simulation/core/core_support.h"
#include "gui/simulation/core/manual_simulation_core.h"

namespace gui::simulation {

using core_support::ClassOfSlot;
using core_support::EmptyControlRange;
using core_support::OutputRecordOf;
using core_support::Trial;
using core_support::TrialRecord;
using core_support::Work;

namespace {

constexpr double kDefaultBatch = 1000.0;

// A coat's quantity from its batch word: 1000 for a REMAKE work without one.
double BatchOrDefault(double batch) { return batch == 0.0 && Work().CorrectionType == 0 ? kDefaultBatch : batch; }

// The lower (or only) and upper coat's batch words of a trial: a two-layer build keeps its
// lower coat in the side words, the one coat and the upper coat in the step words.
double TrialBatch(core::HistoryRecord& h, bool two_layers, int coat) {
  return two_layers && coat == 0 ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
}
double TrialBaseBatch(core::HistoryRecord& h, bool two_layers, int coat) {
  return two_layers && coat == 0 ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h);
}

}  // namespace

// --- Loading.

OpenState ManualSimulationCore::Initialise(bool reset) {
  const int ct = coat_type();
  core::WorkRecord& work = Work();

  if (!reset) {
    s_.ShownCoat = 0;
    s_.ImageGraphOn = 0;
  }
  s_.ResetRequest = 0;

  if (s_.SimStateInitialised == 0) OpenFirstTime();

  LoadFormula();

  if (core::IsGroupedCoatType(ct))
    UpdateFormulaTotals(0);
  else if (SlotForm(ct))
    UpdateSlotFormulaTotals(0);

  for (int c = 0; c < core::kSimulationCoats; ++c) {
    const float thickness = work.JobFloats5240[c];
    s_.CoatThickness[c] = thickness == 0.0f ? 20.0f : thickness;
    s_.CoatOrientation[c] = 0.0f;
  }
  s_.FirstShownGeometry = 0;
  s_.ShownImageAngle = 0;
  // The bars start again at 0 with their pages; a last position kept from the previous
  // opening would swallow the first move back to it.
  s_.LastVerticalBarPosition[0] = s_.LastVerticalBarPosition[1] = 0;

  ++held_;  // the opening predicts once, with this opening's substrates
  if (core::IsGroupedCoatType(ct))
    InitAmountBars();
  else if (SlotForm(ct))
    Sort();
  --held_;

  std::fill(&s_.PredictedImageBands[0][0][0], &s_.PredictedImageBands[0][0][0] + 3 * core::kImageBandCount, 0.0f);

  LoadSubstrates();

  Recompute();
  s_.BackgroundMode = 0;
  s_.FullRedrawFlag = 1;
  return open_;
}

// The modes and buttons of the first opening of a simulation; RESET and PREVIOUS keep them.
void ManualSimulationCore::OpenFirstTime() {
  const int ct = coat_type();
  core::WorkRecord& work = Work();
  const int t = Trial();
  open_ = OpenState{};
  open_.coat_buttons_enabled = !core::IsSingleLayerCodeType(ct);
  open_.coat_lamps_enabled = open_.coat_buttons_enabled;
  // The correction search knows the grouped coat types only and starts from the trial
  // before the current one.
  open_.minimum_de_enabled = work.CorrectionType == 1 && work.AppendMode == 0 && core::IsGroupedCoatType(ct) && t >= 1;
  if (work.CorrectionType == 0) {
    s_.AmountMode = 0;
    s_.AddOnly = 0;
    open_.add_only_enabled = false;
  } else if (work.CorrectionType == 1) {
    s_.AmountMode = 1;
    s_.AddOnly = 1;
  }
  s_.FormulaOrigin = 1;
  s_.MinimumDeComputed = 0;
  s_.MinimumDeBatchTotal = 0.0;
  s_.MinimumDePercentSum = 0.0;
  std::fill(std::begin(s_.MinimumDePercent), std::end(s_.MinimumDePercent), 0.0);
  s_.SimStateInitialised = 1;
}

void ManualSimulationCore::LoadSubstrates() {
  core::WorkRecord& work = Work();
  // Every edition takes this opening's substrates (as it takes a plain orientation): ones left
  // in the work area would be another dialog's or another work's.
  s_.SubstrateA = core::StdSubstrateSpectraW;
  s_.SubstrateB = core::StdSubstrateSpectraB;
  s_.MeasuredSubstrate = work.SubstrateSpectra[0][0] != 0.0 ? work.SubstrateSpectra : s_.SubstrateA;
  open_.substrate_wrong = false;
  if (work.DualCondition != 0 && policy_.paired_substrates) {
    const int partner = core::CurrentWork + (work.DualCondition == 1 ? 1 : -1);
    const bool paired = work.DualCondition == 1 || work.DualCondition == 2;
    // A pair at either end of the work table has no partner: a wrong setting.
    const bool partner_ok = !paired || (partner >= 0 && partner < core::kWorkCount &&
                                        core::WorkTable[partner].SubstrateSpectra[0][0] != 0.0);
    if (work.SubstrateSpectra[0][0] == 0.0 || !partner_ok) {
      open_.substrate_wrong = true;
      if (message_) message_("Substrate Setting is Wrong.");
    } else if (work.DualCondition == 1) {
      s_.SubstrateA = work.SubstrateSpectra;
      s_.SubstrateB = core::WorkTable[partner].SubstrateSpectra;
    } else if (work.DualCondition == 2) {
      s_.SubstrateA = core::WorkTable[partner].SubstrateSpectra;
      s_.SubstrateB = work.SubstrateSpectra;
    }
  }
}

void ManualSimulationCore::LoadFormula() {
  const int ct = coat_type();
  const int t = Trial();

  ClearFormulaBlock();
  const bool grouped = core::IsGroupedCoatType(ct), slot_form = SlotForm(ct);
  if (!grouped && !slot_form) return;

  core::HistoryRecord* trial = TrialRecord(t);
  core::OutputRecord* output = t == -1 ? OutputRecordOf(core::CurrentOutput) : nullptr;
  core::HistoryRecord* base = TrialRecord(BaseTrialIndex());
  CopyFormulas(trial, output, base);
  SumClassesAndScales();
  LoadBatchWeights(trial, base);
  LoadStartQuantities();
  // The base batch from the second trial on.
  if (base) LoadBaseBatch();
}

// The formula part of the block.
void ManualSimulationCore::ClearFormulaBlock() {
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    s_.SlotIds[i] = s_.StartSlotIds[i] = s_.BaseSlotIds[i] = -1;
    s_.SlotPercent[i] = s_.SlotQuantity[i] = s_.StartSlotPercent[i] = s_.StartSlotQuantity[i] = 0.0;
    s_.BaseSlotPercent[i] = s_.BaseSlotQuantity[i] = 0.0;
    s_.SlotFormulaIds[i] = s_.SlotFormulaStartIds[i] = s_.SlotFormulaBaseIds[i] = -1;
    s_.SlotFormulaLayer[i] = s_.SlotFormulaClass[i] = s_.SlotFormulaStartLayer[i] = s_.SlotFormulaStartClass[i] = 0;
    s_.SlotFormulaBaseLayer[i] = s_.SlotFormulaBaseClass[i] = 0;
    s_.SlotFormulaPercent[i] = s_.SlotFormulaQuantity[i] = s_.SlotFormulaStartPercent[i] = 0.0;
    s_.SlotFormulaStartQuantity[i] = s_.SlotFormulaBasePercent[i] = s_.SlotFormulaBaseQuantity[i] = 0.0;
  }
  for (int c = 0; c < core::kSimulationCoats; ++c) {
    for (int k = 0; k < core::kSimulationClasses; ++k)
      s_.ClassPercent[c][k] = s_.ClassQuantity[c][k] = s_.StartClassQuantity[c][k] = s_.BaseClassQuantity[c][k] = 0.0;
    s_.CoatCmaPercent[c] = s_.CoatQuantity[c] = s_.BaseCoatQuantity[c] = s_.OtherQuantity[c] = 0.0;
    s_.StartOtherQuantity[c] = s_.BaseOtherQuantity[c] = s_.DumpQuantity[c] = 0.0;
    s_.LayerPercent[c] = 0.0;
    s_.StartBatchWeight[c] = s_.StartBaseBatchWeight[c] = s_.PreviousBatchWeight[c] = 0.0;
  }
  s_.PercentScale = s_.UpperPercentScale = s_.BaseCmaPercent = s_.QuantityScale = 0.0;
}

// The edited formula of the trial or candidate, the base trial's beside it, and the start copies.
void ManualSimulationCore::CopyFormulas(core::HistoryRecord* trial, core::OutputRecord* output,
                                        core::HistoryRecord* base) {
  const int ct = coat_type();
  const bool grouped = core::IsGroupedCoatType(ct), slot_form = SlotForm(ct);
  const core::GroupedFormula* source = trial ? &trial->Formula : output ? &output->Formula : nullptr;
  const core::SlotFormula* source_slots = trial ? &trial->Slots : output ? &output->Slots : nullptr;
  if (grouped && source) {
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      s_.SlotIds[i] = source->Ids[i];
      if (s_.SlotIds[i] != -1) s_.SlotPercent[i] = source->Amounts[i];
      // The base batch's absorption slots only where the edited formula uses them.
      if (base && (ClassOfSlot(i) != 0 || s_.SlotIds[i] != -1)) {
        s_.BaseSlotIds[i] = base->Formula.Ids[i];
        s_.BaseSlotPercent[i] = base->Formula.Ids[i] != -1 ? base->Formula.Amounts[i] : 0.0;
      }
    }
  }
  if (slot_form && source_slots) {
    for (int i = 0; i < core::kSlotCount; ++i) {
      s_.SlotFormulaIds[i] = source_slots->Ids[i];
      s_.SlotFormulaLayer[i] = source_slots->Layers[i];
      s_.SlotFormulaClass[i] = source_slots->Classes[i];
      s_.SlotFormulaPercent[i] = source_slots->Amounts[i];
      if (base) {
        s_.SlotFormulaBaseIds[i] = base->Slots.Ids[i];
        s_.SlotFormulaBaseLayer[i] = base->Slots.Layers[i];
        s_.SlotFormulaBaseClass[i] = base->Slots.Classes[i];
        s_.SlotFormulaBasePercent[i] = base->Slots.Amounts[i];
      }
    }
  }
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    s_.StartSlotIds[i] = s_.SlotIds[i];
    s_.StartSlotPercent[i] = s_.SlotPercent[i];
    s_.SlotFormulaStartIds[i] = s_.SlotFormulaIds[i];
    s_.SlotFormulaStartLayer[i] = s_.SlotFormulaLayer[i];
    s_.SlotFormulaStartClass[i] = s_.SlotFormulaClass[i];
    s_.SlotFormulaStartPercent[i] = s_.SlotFormulaPercent[i];
  }
}

// Class percentages and the scales. Every used slot counts, not only those before a group's
// first empty one: picking "none" empties a slot and keeps the ones after it, which would
// otherwise drop out of the sums.
void ManualSimulationCore::SumClassesAndScales() {
  const int ct = coat_type();
  const bool grouped = core::IsGroupedCoatType(ct), slot_form = SlotForm(ct);
  double sums[2] = {0.0, 0.0};
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (grouped && s_.SlotIds[i] != -1) {
      const int coat = CoatOfSlot(i);
      s_.ClassPercent[coat][ClassOfSlot(i)] += s_.SlotPercent[i];
      sums[coat] += s_.SlotPercent[i];
    }
    if (slot_form && s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaLayer[i] < 2 && s_.SlotFormulaClass[i] < 4) {
      s_.ClassPercent[s_.SlotFormulaLayer[i]][s_.SlotFormulaClass[i]] += s_.SlotFormulaPercent[i];
      sums[s_.SlotFormulaLayer[i]] += s_.SlotFormulaPercent[i];
    }
  }
  s_.PercentScale = std::min(sums[0], 100.0);
  s_.CoatCmaPercent[0] = s_.PercentScale;
  s_.CoatCmaPercent[1] = s_.UpperPercentScale = sums[1];
}

// Batch weights: each coat its own batch words (one coat: the step words).
void ManualSimulationCore::LoadBatchWeights(core::HistoryRecord* trial, core::HistoryRecord* base) {
  core::WorkRecord& work = Work();
  const bool two = TwoLayers();
  const int coats = two ? 2 : 1;
  for (int c = 0; c < coats; ++c) {
    if (trial) {
      s_.StartBatchWeight[c] = BatchOrDefault(TrialBatch(*trial, two, c));
      s_.StartBaseBatchWeight[c] = BatchOrDefault(TrialBaseBatch(*trial, two, c));
    } else {
      // A candidate has no batch words of its own: the work's batch quantity, which the
      // formula panels show for it too.
      s_.StartBatchWeight[c] = BatchOrDefault(two && c == 0 ? engine::BaseBatchSize(work) : engine::BatchSize(work));
      s_.StartBaseBatchWeight[c] = BatchOrDefault(0.0);
    }
    if (base) s_.PreviousBatchWeight[c] = BatchOrDefault(TrialBatch(*base, two, c));
  }
}

// Quantities: each coat against its own batch and Other.
void ManualSimulationCore::LoadStartQuantities() {
  const int ct = coat_type();
  const bool grouped = core::IsGroupedCoatType(ct), slot_form = SlotForm(ct);
  const int coats = TwoLayers() ? 2 : 1;
  const double scales[2] = {s_.PercentScale, s_.UpperPercentScale};
  for (int c = 0; c < coats; ++c) {
    s_.CoatQuantity[c] = s_.StartBatchWeight[c];
    s_.OtherQuantity[c] = s_.StartOtherQuantity[c] = (100.0 - scales[c]) * s_.StartBatchWeight[c] / 100.0;
  }
  s_.QuantityScale = s_.StartBatchWeight[0];
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (grouped && s_.SlotIds[i] != -1) {
      const int coat = CoatOfSlot(i);
      s_.SlotQuantity[i] = s_.StartSlotQuantity[i] = s_.CoatQuantity[coat] * s_.SlotPercent[i] / 100.0;
      s_.ClassQuantity[coat][ClassOfSlot(i)] += s_.SlotQuantity[i];
    }
    if (slot_form && s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaLayer[i] < 2) {
      const int layer = s_.SlotFormulaLayer[i];
      s_.SlotFormulaQuantity[i] = s_.SlotFormulaStartQuantity[i] =
          s_.CoatQuantity[layer] * s_.SlotFormulaPercent[i] / 100.0;
      if (s_.SlotFormulaClass[i] < 4) s_.ClassQuantity[layer][s_.SlotFormulaClass[i]] += s_.SlotFormulaQuantity[i];
    }
  }
  for (int k = 0; k < core::kSimulationClasses; ++k) s_.StartClassQuantity[0][k] = s_.ClassQuantity[0][k];
}

// The base batch's quantities, each coat's against its own batch and Other.
void ManualSimulationCore::LoadBaseBatch() {
  const int ct = coat_type();
  const bool grouped = core::IsGroupedCoatType(ct), slot_form = SlotForm(ct);
  const int coats = TwoLayers() ? 2 : 1;
  double base_cma[2] = {0.0, 0.0};
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (grouped && s_.SlotIds[i] != -1 && s_.BaseSlotIds[i] != -1) base_cma[CoatOfSlot(i)] += s_.BaseSlotPercent[i];
    if (slot_form && s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaLayer[i] < 2)
      base_cma[s_.SlotFormulaLayer[i]] += s_.SlotFormulaBasePercent[i];
  }
  s_.BaseCmaPercent = base_cma[0];
  for (int c = 0; c < coats; ++c) {
    s_.BaseCoatQuantity[c] = s_.StartBaseBatchWeight[c] != 0.0 ? s_.StartBaseBatchWeight[c] : s_.PreviousBatchWeight[c];
    s_.BaseOtherQuantity[c] = (100.0 - base_cma[c]) * s_.BaseCoatQuantity[c] / 100.0;
  }
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (grouped && s_.BaseSlotIds[i] != -1) {
      const int coat = CoatOfSlot(i);
      s_.BaseSlotQuantity[i] = s_.BaseCoatQuantity[coat] * s_.BaseSlotPercent[i] / 100.0;
      s_.BaseClassQuantity[coat][ClassOfSlot(i)] += s_.BaseSlotQuantity[i];
    }
    if (slot_form && s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaLayer[i] < 2) {
      const int layer = s_.SlotFormulaLayer[i];
      s_.SlotFormulaBaseQuantity[i] = s_.BaseCoatQuantity[layer] * s_.SlotFormulaBasePercent[i] / 100.0;
      if (s_.SlotFormulaClass[i] < 4)
        s_.BaseClassQuantity[layer][s_.SlotFormulaClass[i]] += s_.SlotFormulaBaseQuantity[i];
    }
  }
}

unsigned ManualSimulationCore::Previous() {
  const int t = Trial();
  if (t == -1 || t == 0) return 0;
  const int ct = coat_type();
  s_.ResetRequest = 0;
  ++held_;
  Initialise(false);
  --held_;
  if (core::IsGroupedCoatType(ct)) {
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      s_.SlotPercent[i] = s_.BaseSlotPercent[i];
      if (Quantity()) s_.SlotQuantity[i] = s_.BaseSlotQuantity[i];
    }
  } else if (SlotForm(ct)) {
    for (int i = 0; i < core::kSlotCount; ++i) {
      if (s_.SlotFormulaIds[i] == -1) continue;
      s_.SlotFormulaPercent[i] = s_.SlotFormulaBasePercent[i];
      if (Quantity()) s_.SlotFormulaQuantity[i] = s_.SlotFormulaBaseQuantity[i];
    }
  }
  s_.CoatCmaPercent[0] = s_.BaseCmaPercent;
  // Every slot just took its base quantity, so each coat's totals return to its base batch
  // too, the upper coat's against its own batch.
  if (Quantity()) {
    for (int c = 0; c < core::kSimulationCoats; ++c) {
      s_.DumpQuantity[c] = 0.0;
      s_.CoatQuantity[c] = s_.BaseCoatQuantity[c];
      s_.OtherQuantity[c] = s_.BaseOtherQuantity[c];
    }
  }
  if (core::IsGroupedCoatType(ct))
    UpdateFormulaTotals(0);
  else
    UpdateSlotFormulaTotals(0);
  SetBaseBatchBars();
  Recompute();
  s_.FormulaOrigin = 3;
  return kRepaintAll;
}

// The base batch's bars stand against its own colorant share. Each bar shows its own
// row's slot (the coat type's row order) on the scale every other set-up gives that row:
// set in the formula's memory order, the rows of a layered formula would show other
// slots' amounts.
void ManualSimulationCore::SetBaseBatchBars() {
  const int ct = coat_type();
  const double cma = s_.CoatCmaPercent[0];
  for (int row = 0; row < kSlotRows; ++row) {
    const int i = SlotForm(ct) ? row : core::AmountRowSlot(ct, row);
    const double p = SlotForm(ct) ? s_.SlotFormulaPercent[i] : s_.SlotPercent[i];
    const double q = SlotForm(ct) ? s_.SlotFormulaQuantity[i] : s_.SlotQuantity[i];
    const double b = SlotForm(ct) ? s_.SlotFormulaBaseQuantity[i] : s_.BaseSlotQuantity[i];
    const bool by_coat = policy_.three_coat_bar_scales && core::IsThreeCoat(ct);
    if (!Quantity())
      SetBar(row, p, by_coat ? (CoatOfSlot(i) == 0 ? 100.0 : 2.0 * cma) : cma);
    else
      SetBar(row, Additions() ? q - b : q, s_.QuantityScale);
  }
  // A class bar shows the class's whole sum, as every refresh sets it, so that the next move
  // of the bar starts from the amount it shows (a sum that stopped at an empty slot would make
  // that move drop the class's later slots).
  for (int k = 0; k < 4; ++k) {
    if (!Quantity())
      SetBar(kClassRow0 + k, s_.ClassPercent[0][k], cma);
    else
      SetBar(kClassRow0 + k, s_.ClassQuantity[0][k] - (Additions() ? s_.BaseClassQuantity[0][k] : 0.0),
             s_.QuantityScale);
  }
  if (!Quantity()) {
    SetBar(kCmaRow, s_.ClassPercent[0][0] + s_.ClassPercent[0][1] + s_.ClassPercent[0][2] + s_.ClassPercent[0][3], cma);
  } else {
    // A grouped coat's CMA bar shows its colorants, a slot formula's its batch.
    if (SlotForm(ct))
      SetBar(kCmaRow, s_.CoatQuantity[0] - (Additions() ? s_.BaseCoatQuantity[0] : 0.0), s_.QuantityScale);
    else
      SetCmaBar();
    // The Other bar keeps the quantity scale it has at opening and after every change, so
    // its next step starts from the amount it shows.
    SetBar(kOtherRow, s_.OtherQuantity[0] - (Additions() ? s_.BaseOtherQuantity[0] : 0.0), s_.QuantityScale);
    bars_[kDumpRow] = 0;
  }
  // The upper coat's rows show the base batch's upper coat, not the trial's left from the
  // reload.
  SetUpperCoatBars();
}

unsigned ManualSimulationCore::Sort() {
  if (!SlotForm(coat_type())) return 0;
  // The quantities move with their slots too, or quantity mode would read another slot's.
  std::int16_t order[core::kSlotCount];
  const int keep = policy_.arrange_in_entry_order ? 1 : 0;
  const int split =
      engine::OrderSlotFormula(s_.SlotFormulaIds, s_.SlotFormulaLayer, s_.SlotFormulaClass, order, 1, 104, keep);
  if (split >= 0 && split < core::kSlotCount) {
    double quantity[core::kSlotCount], base[core::kSlotCount];
    for (int k = 0; k < core::kSlotCount; ++k) {
      quantity[k] = s_.SlotFormulaQuantity[order[k]];
      base[k] = s_.SlotFormulaBaseQuantity[order[k]];
    }
    std::copy(std::begin(quantity), std::end(quantity), s_.SlotFormulaQuantity);
    std::copy(std::begin(base), std::end(base), s_.SlotFormulaBaseQuantity);
  }
  engine::ArrangeSlotLayers(s_.SlotFormulaIds, s_.SlotFormulaLayer, s_.SlotFormulaClass, s_.SlotFormulaPercent, keep, 1,
                            104);
  std::copy(std::begin(s_.SlotFormulaPercent), std::end(s_.SlotFormulaPercent), s_.SlotFormulaStartPercent);
  UpdateSlotFormulaTotals(0);
  s_.LayerPercentScale[0] = s_.LayerPercent[0];
  s_.LayerPercentScale[1] = s_.LayerPercent[1];
  InitAmountBars();
  if (policy_.arrange_empties_control_range) EmptyControlRange();
  Recompute();
  return kRepaintGraph | kRepaintColumn | kRepaintFormula | kRepaintTexts | kRepaintLamps | kRepaintImage;
}

}  // namespace gui::simulation
