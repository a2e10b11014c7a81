// MINIMUM DE, OK and Return: the correction search's formula taken into the simulation, the
// edited formula stored into the trial or output, and the start batch given back.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/slot_ordering.h"
#include "gui/simulation/core/core_support.h"
#include "gui/simulation/core/manual_simulation_core.h"

namespace gui::simulation {

using core_support::ClassOfSlot;
using core_support::OutputRecordOf;
using core_support::Trial;
using core_support::TrialRecord;
using core_support::Work;

namespace {

// Which grouped slots the coat type stores: a solid its absorption and first flop slot.
bool StoredSlot(int coat_type, int i) {
  return !core::IsSolid(coat_type) || i < core::kMetallicSlot0 || i == core::kFlopSlot0;
}

}  // namespace

// --- MINIMUM DE.

MinimumDeOutcome ManualSimulationCore::MinimumDe() {
  if (!open_.minimum_de_enabled) return MinimumDeOutcome::kUnavailable;
  const int t = Trial();
  core::HistoryRecord* trial = TrialRecord(t);
  const int reference = policy_.minimum_de_from_base             ? BaseTrialIndex()
                        : policy_.minimum_de_from_previous_trial ? t - 1
                                                                 : 0;
  core::HistoryRecord* start = TrialRecord(reference);
  if (!trial || !start) return MinimumDeOutcome::kUnavailable;

  if (s_.MinimumDeComputed == 0 && !SearchMinimumDe(*trial, *start)) return MinimumDeOutcome::kWeightsWrong;

  const double total = s_.MinimumDeBatchTotal;
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    s_.SlotPercent[i] = s_.MinimumDePercent[i];
    if (Quantity()) s_.SlotQuantity[i] = std::max(total * s_.SlotPercent[i] / 100.0, s_.BaseSlotQuantity[i]);
  }
  s_.CoatCmaPercent[0] = s_.MinimumDePercentSum;
  if (Quantity()) {
    s_.DumpQuantity[0] = 0.0;
    s_.CoatQuantity[0] = total;
    s_.OtherQuantity[0] = (1.0 - s_.MinimumDePercentSum / 100.0) * total;
  }
  // The bars as every refresh sets them, row by row and on the same scales, so that the
  // next move of a bar starts from the amount it shows.
  UpdateFormulaTotals(0);
  SetSlotBars();
  SetClassBars(-1, true);
  SetCmaBar();
  SetOtherBar(0);
  if (Quantity()) bars_[kDumpRow] = 0;
  SetUpperCoatBars();
  Recompute();
  s_.FormulaOrigin = 2;
  return MinimumDeOutcome::kLoaded;
}

// The correction search from the start trial's amounts over the trial's colorants, kept for
// the next press; false (and the message) where it found no batch.
bool ManualSimulationCore::SearchMinimumDe(const core::HistoryRecord& trial, const core::HistoryRecord& start) {
  std::int32_t ids[core::kGroupedSlots];
  double percent[core::kGroupedSlots];
  int counts[4] = {};
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    ids[i] = trial.Formula.Ids[i];
    percent[i] = ids[i] == -1 ? 0.0 : start.Formula.Amounts[i];
    if (ids[i] != -1) ++counts[ClassOfSlot(i)];
  }
  const std::int32_t* id_groups[4] = {ids, ids + core::kMetallicSlot0, ids + core::kPearlSlot0, ids + core::kFlopSlot0};
  double* percent_groups[4] = {percent, percent + core::kMetallicSlot0, percent + core::kPearlSlot0,
                               percent + core::kFlopSlot0};
  // A search that writes no total has failed as surely as one that says so.
  double total = std::numeric_limits<double>::quiet_NaN(), second = 0.0;
  const int rc = optimise_ ? optimise_(id_groups, percent_groups, counts, total, second) : -1;
  if (rc != 0 || !std::isfinite(total) || total <= 0.0) {
    if (message_) message_("Weight Setting is Wrong!");
    return false;
  }
  s_.MinimumDeBatchTotal = total;
  s_.MinimumDeAuxResult = second;
  s_.MinimumDePercentSum = 0.0;
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    s_.MinimumDePercent[i] = percent[i];
    s_.MinimumDePercentSum += percent[i];
  }
  s_.MinimumDeComputed = 1;
  return true;
}

// --- OK.

StoreOutcome ManualSimulationCore::Store() {
  const int ct = coat_type();
  const int t = Trial();
  core::HistoryRecord* trial = TrialRecord(t);
  core::OutputRecord* output = t == -1 ? OutputRecordOf(core::CurrentOutput) : nullptr;
  if (!trial && !output) return StoreOutcome::kRefused;
  const bool grouped = core::IsGroupedCoatType(ct), slot_form = SlotForm(ct);
  const bool two = TwoLayers();
  const bool quantities = trial && Quantity();

  auto stored = [&](int i) { return StoredSlot(ct, i); };
  auto coat_of = [&](int i) { return two ? CoatOfSlot(i) : 0; };

  // Checks first, so that a refused OK writes nothing.
  double sums[2] = {0.0, 0.0};
  double additions[core::kGroupedSlots] = {};
  bool negative = false;
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (grouped && stored(i) && s_.SlotIds[i] != -1) {
      sums[coat_of(i)] += s_.SlotPercent[i];
      additions[i] = s_.SlotQuantity[i] - s_.BaseSlotQuantity[i];
    }
    // An emptied slot keeps its old percentage; only a slot with a colorant fills its coat.
    if (slot_form && s_.SlotFormulaLayer[i] < 2 && s_.SlotFormulaIds[i] != -1) {
      sums[s_.SlotFormulaLayer[i]] += s_.SlotFormulaPercent[i];
      additions[i] = s_.SlotFormulaQuantity[i] - s_.SlotFormulaBaseQuantity[i];
    }
    // A base colorant dropped from the trial would have to come out of the batch it is in.
    const double dropped = grouped && stored(i) && s_.SlotIds[i] == -1 ? s_.BaseSlotQuantity[i]
                           : slot_form && s_.SlotFormulaLayer[i] < 2 && s_.SlotFormulaIds[i] == -1
                               ? s_.SlotFormulaBaseQuantity[i]
                               : 0.0;
    negative = negative || additions[i] < -1e-9 || dropped > 1e-9;
  }
  if (sums[0] > 100.0 + 1e-9 || sums[1] > 100.0 + 1e-9) {
    if (message_) message_("A coat holds more than 100 % of colorants.");
    return StoreOutcome::kRefused;
  }
  if (quantities && negative) {
    if (message_) message_("A colorant would have to be taken out of the batch.");
    return StoreOutcome::kRefused;
  }

  if (policy_.store_asks && trial && trial->TrialSpectra[0][0] != 0.0 && confirm_ &&
      !confirm_("This Data will be store VIRTUAL DATA. Is it OK?"))
    return StoreOutcome::kDeclined;

  if (slot_form && trial) {
    engine::SortSlotFormula(s_.SlotFormulaIds, s_.SlotFormulaLayer, s_.SlotFormulaClass, s_.SlotFormulaPercent,
                            s_.SlotFormulaQuantity, s_.SlotFormulaBaseQuantity, policy_.store_sort_mode);
    for (int i = 0; i < core::kSlotCount; ++i)
      additions[i] = s_.SlotFormulaIds[i] != -1 ? s_.SlotFormulaQuantity[i] - s_.SlotFormulaBaseQuantity[i] : 0.0;
  }

  WriteFormula(trial, output, sums);
  WritePrediction(trial, output);
  if (quantities) WriteBatchWeights(*trial, additions);
  return StoreOutcome::kStored;
}

// The edited formula into the trial or output, and each coat's additives after it.
void ManualSimulationCore::WriteFormula(core::HistoryRecord* trial, core::OutputRecord* output, const double sums[2]) {
  const int ct = coat_type();
  const bool grouped = core::IsGroupedCoatType(ct), slot_form = SlotForm(ct);
  const bool two = TwoLayers();
  auto stored = [&](int i) { return StoredSlot(ct, i); };
  core::GroupedFormula& formula = trial ? trial->Formula : output->Formula;
  core::SlotFormula& slots = trial ? trial->Slots : output->Slots;
  std::int16_t* additive_ids = trial ? trial->ExtraIds : output->ExtraIds;
  float* additive_amounts = trial ? trial->ExtraAmounts : output->ExtraAmounts;
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (grouped && stored(i)) {
      formula.Ids[i] = s_.SlotIds[i];
      formula.Amounts[i] = s_.SlotPercent[i];
    }
    if (slot_form) {
      slots.Ids[i] = s_.SlotFormulaIds[i];
      slots.Layers[i] = s_.SlotFormulaLayer[i];
      slots.Classes[i] = s_.SlotFormulaClass[i];
      slots.Amounts[i] = s_.SlotFormulaPercent[i];
    }
  }

  // Each coat's additives fill what its colorants leave of 100 %, in their old proportions.
  if (grouped || slot_form) {
    const int ranges[2][2] = {{0, two ? 5 : core::kExtraMaterials}, {5, core::kExtraMaterials}};
    for (int l = 0; l < (two ? 2 : 1); ++l) {
      double total = 0.0;
      for (int k = ranges[l][0]; k < ranges[l][1]; ++k)
        if (additive_ids[k] != -1) total += additive_amounts[k];
      if (total == 0.0) continue;
      for (int k = ranges[l][0]; k < ranges[l][1]; ++k)
        if (additive_ids[k] != -1)
          additive_amounts[k] = static_cast<float>(additive_amounts[k] * ((100.0 - sums[l]) / total));
    }
  }
}

void ManualSimulationCore::WritePrediction(core::HistoryRecord* trial, core::OutputRecord* output) {
  const int ct = coat_type();
  core::AngleSpectra& spectra = trial ? trial->TrialSpectra : output->PredictedSpectra;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // The prediction at the formula's own thickness over the bands the engine computes: bands
  // past the calculation range would be stale, and a thickness variant's curve filling the
  // bands the instrument does not reach would mix two film thicknesses in one trial.
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) spectra[g][b] = s_.PredictedOnMeasured[g][b];
  if (!policy_.texture_by_instrument || TexturePredicted(ct)) {
    float* texture = trial ? trial->TextureValues : output->TextureValues;
    std::copy(s_.PredictedTexture[0].begin(), s_.PredictedTexture[0].end(), texture);
  }
  if (policy_.store_appearance) {
    float* gloss = trial ? trial->ImageValues : output->ImageValues;
    std::copy(std::begin(s_.PredictedGloss), std::end(s_.PredictedGloss), gloss);
  }
}

// A trial's additions of each slot, and each coat's batch after them.
void ManualSimulationCore::WriteBatchWeights(core::HistoryRecord& trial, const double* additions) {
  const int ct = coat_type();
  const bool grouped = core::IsGroupedCoatType(ct), slot_form = SlotForm(ct);
  const bool two = TwoLayers();
  auto stored = [&](int i) { return StoredSlot(ct, i); };
  auto coat_of = [&](int i) { return two ? CoatOfSlot(i) : 0; };
  double sum_additions[2] = {0.0, 0.0};
  double* target = slot_form ? engine::SlotAdditions(trial) : engine::GroupedAdditions(trial);
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (grouped && stored(i)) {
      target[i] = s_.SlotQuantity[i] - s_.BaseSlotQuantity[i];
      sum_additions[coat_of(i)] += target[i];
    }
    // Every slot is rewritten: a slot the sort left empty must not keep an addition of the
    // trial's earlier formula.
    if (slot_form) {
      target[i] = additions[i];
      if (s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaLayer[i] < 2) sum_additions[s_.SlotFormulaLayer[i]] += target[i];
    }
  }
  // Each coat's batch takes its own Other change: the lower coat's Other is not in the upper cup.
  const double other_change[2] = {s_.OtherQuantity[0] - s_.BaseOtherQuantity[0],
                                  s_.OtherQuantity[1] - s_.BaseOtherQuantity[1]};
  core::WorkRecord& work = Work();
  if (two) {
    engine::BaseFinalWeight(trial) = engine::BaseWeightBeforeAdding(trial) + sum_additions[0] + other_change[0];
    engine::FinalWeight(trial) = engine::WeightBeforeAdding(trial) + sum_additions[1] + other_change[1];
  } else {
    engine::FinalWeight(trial) = engine::WeightBeforeAdding(trial) + sum_additions[0] + other_change[0];
  }
  if (work.CorrectionType == 0 && work.AppendMode == 0) {
    engine::BatchSize(work) = engine::FinalWeight(trial);
    if (two) engine::BaseBatchSize(work) = engine::BaseFinalWeight(trial);
  }
}

void ManualSimulationCore::Leave() {
  // A layered trial keeps one start weight per coat, each read from that coat's own word (1000
  // when it was 0 in a REMAKE), so both words go back: restoring one coat alone would leave the
  // other word at 0 although the editing ran with the 1000 default.
  core::HistoryRecord* trial = TrialRecord(Trial());
  if (!trial || !Quantity()) return;
  if (TwoLayers()) {
    engine::BaseFinalWeight(*trial) = s_.StartBatchWeight[0];
    engine::FinalWeight(*trial) = s_.StartBatchWeight[1];
  } else {
    engine::FinalWeight(*trial) = s_.StartBatchWeight[0];
  }
}

}  // namespace gui::simulation
