#include "gui/simulation/core/manual_simulation_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optimise/correction_entry.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/slot_ordering.h"
#include "gui/simulation/core/core_support.h"

namespace gui::simulation {

using core_support::ClassOfSlot;
using core_support::EmptyControlRange;
using core_support::Format;
using core_support::OutputRecordOf;
using core_support::Trial;
using core_support::TrialRecord;
using core_support::Work;

bool SlotFormOf(int coat_type, bool database_slot_codes) {
  return core::IsWorkSlotCoatType(coat_type) || (database_slot_codes && core::IsSlotCoatType(coat_type));
}

namespace {

int DefaultOptimise(const std::int32_t* ids[4], double* percent[4], const int counts[4], double& total) {
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  // The measured trials of the work are the references the correction is fitted to.
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(core::CurrentWork, 0) != 0 ? 1 : 0);
  // The search's second figure stays here: no window reads it, so the state keeps no copy.
  double second = 0.0;
  return engine::OptimizeCorrection(core::CurrentWork, engine::JobRatioPercent(Work()), ids[0], percent[0], counts[0],
                                    ids[1], percent[1], counts[1], ids[2], percent[2], counts[2], ids[3], percent[3],
                                    counts[3], 500, 1, &total, &second);
}

}  // namespace

int BarPosition(double value, double scale, int end) {
  if (!(scale != 0.0) || !std::isfinite(scale) || !std::isfinite(value)) return 0;
  return BarPositionAt(value / scale * kBarFullScale, end);
}

int BarPositionAt(double position, int end) {
  if (!std::isfinite(position) || position <= 0.0) return 0;
  if (position >= end) return end;
  return static_cast<int>(position);
}

ManualSimulationCore::ManualSimulationCore(core::ManualSimulationState& state, const EditionPolicy& policy)
    : s_(state),
      policy_(policy),
      predict_([](core::ManualSimulationState& st, int ct) { PredictSimulation(st, ct); }),
      optimise_(DefaultOptimise) {
  s_.SimStateInitialised = 0;
}

// The work's coat type, also where the dialog opens on an output candidate: every row, bar and
// prediction of the simulation follows it, so the coat buttons go by it as well rather than
// by the candidate's stored code, which would let buttons and rows disagree.
int ManualSimulationCore::coat_type() const { return Work().CoatType; }

bool ManualSimulationCore::SlotForm(int coat_type) const { return SlotFormOf(coat_type, policy_.database_slot_codes); }

// The trial Add Only counts from and PREVIOUS returns to: the first batch of an APPEND work
// corrected from it, else the trial before; none from trial 0 or a candidate.
int ManualSimulationCore::BaseTrialIndex() const {
  const int t = Trial();
  if (t <= 0) return -1;
  core::WorkRecord& work = Work();
  return work.CorrectionType == 1 && engine::CorrectionBasis(work) == 0 ? 0 : t - 1;
}

double ManualSimulationCore::SlotBarScale(int slot) const {
  const bool upper = policy_.slot_bars_by_layer && slot >= 0 && slot < core::kSlotCount &&
                     s_.SlotFormulaLayer[slot] == 1 && SlotForm(coat_type());
  return upper ? s_.UpperPercentScale : s_.PercentScale;
}

double ManualSimulationCore::GroupedBarScale(int slot) const {
  if (!policy_.three_coat_bar_scales || !core::IsThreeCoat(coat_type())) return s_.PercentScale;
  return CoatOfSlot(slot) == 0 ? 100.0 : 2.0 * s_.PercentScale;
}

// An edition without a shown coat has class bars only where the class rows address one
// coat: a one-coat grouped formula, a slot formula on its lower layer alone.
bool ManualSimulationCore::ClassBarsShown() const {
  if (!UpperCoatRows()) return true;
  return SlotForm(coat_type()) && core::SlotLayerMask(s_.SlotFormulaIds, s_.SlotFormulaLayer) == 1;
}

double ManualSimulationCore::SlotLayerPercent(int layer) const {
  double sum = 0.0;
  for (int i = 0; i < core::kSlotCount; ++i)
    if (s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaLayer[i] == layer) sum += s_.SlotFormulaPercent[i];
  return sum;
}

bool ManualSimulationCore::TwoLayers() const { return core::CoatLayoutOf(coat_type()).layers == 2; }

int ManualSimulationCore::CoatOfSlot(int slot) const { return core::GroupedSlotLayer(coat_type(), slot); }

void ManualSimulationCore::Recompute() {
  if (held_ > 0) return;
  ++predictions_;
  if (predict_) predict_(s_, coat_type());
}

void ManualSimulationCore::SetBar(int row, double value, double scale, int end) {
  bars_[row] = BarPosition(value, scale, end);
}

// --- Buttons.

unsigned ManualSimulationCore::SetAmountMode(int mode) {
  if (mode != 0 && mode != 1) return 0;
  if (s_.AmountMode == mode) return 0;
  if (mode == 1) DeriveQuantitiesFromPercent();
  s_.AmountMode = mode;
  return ReapplyAll();
}

unsigned ManualSimulationCore::ToggleAddOnly() {
  s_.AddOnly = s_.AddOnly == 0 ? 1 : 0;
  return ReapplyAll();
}

// After the mode or Add Only changed: every slot, class, CMA and Other again, predicting
// once at the end: each step's prediction would be overwritten by the next, and the last one
// sees the same amounts.
unsigned ManualSimulationCore::ReapplyAll() {
  ++held_;
  if (core::IsGroupedCoatType(coat_type())) {
    static constexpr int kSlots[4] = {6, 3, 3, 3};
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < kSlots[g]; ++i) ApplyAmountChange(g, i);
    for (int k = 0; k < 4; ++k) ApplyAmountChange(4, k);
    ApplyAmountChange(5, 3);
    ApplyAmountChange(6, 3);
    // The lean table leaves the upper coat's rows to upper-coat changes; a mode switch
    // brings them to the new mode too, or they would show the old mode's figures.
    if (policy_.lean_bar_refresh) SetUpperCoatBars();
  } else if (SlotForm(coat_type())) {
    // The grouped change routine would set the bars from the grouped formula, which a slot
    // formula leaves unused: the slot form takes its own totals and bars.
    UpdateSlotFormulaTotals(0);
    InitAmountBars();
    if (policy_.slot_refresh_empties_control_range) EmptyControlRange();
  }
  --held_;
  Recompute();
  return kRepaintAll;
}

unsigned ManualSimulationCore::SetShownCoat(int coat) {
  if (coat != 0 && coat != 1) return 0;
  if (s_.ShownCoat == coat) return 0;
  s_.ShownCoat = coat;
  return core::InSlotCodeRange(coat_type()) ? ApplySlotAmountChange(0, 0) : ApplyAmountChange(0, 0);
}

unsigned ManualSimulationCore::SetBackground(int mode) {
  if (mode < 0 || mode > 3) return 0;
  s_.BackgroundMode = mode;
  return kRepaintGraph | kRepaintColumn | kRepaintLamps;
}

unsigned ManualSimulationCore::Reset() {
  s_.ResetRequest = 1;
  Initialise(true);
  return kRepaintAll;
}

std::optional<PickRow> PickRowOf(int coat_type, int row, bool database_slot_codes) {
  if (row < 0 || row >= kSlotRows) return std::nullopt;
  if (SlotFormOf(coat_type, database_slot_codes)) return PickRow{true, row, 0};
  if (!core::IsGroupedCoatType(coat_type)) return std::nullopt;
  const int slot = core::AmountRowSlot(coat_type, row);
  if (slot < 0) return std::nullopt;
  const int category = slot < core::kMetallicSlot0 ? 0 : slot < core::kPearlSlot0 ? 1 : slot < core::kFlopSlot0 ? 2 : 3;
  return PickRow{false, slot, category};
}

unsigned ManualSimulationCore::PickColorant(const PickRow& row, int number, int category) {
  if (row.slot < 0 || row.slot >= kSlotRows) return 0;
  category = row.slot_form ? category : row.category;
  if (category < 0 || category >= core::kColorantCategories) return 0;
  const bool named = number >= 0 && number < core::kColorantSlots && core::ColorantName[category][number][0] != 0;
  const int id = named ? number : -1;
  if (row.slot_form) {
    s_.SlotFormulaIds[row.slot] = static_cast<std::int16_t>(id);
    // Flop-control colorants of these kinds are additives, counted in no class total.
    const int role = id >= 0 ? core::FfLayerRole[id] : 0;
    const bool additive = category == core::kFlopControl && (role == 3 || role == 5);
    s_.SlotFormulaClass[row.slot] = static_cast<std::uint8_t>(additive ? 4 : category);
    if (id == -1) s_.SlotFormulaQuantity[row.slot] = 0.0;
  } else {
    s_.SlotIds[row.slot] = id;
    if (id == -1) s_.SlotPercent[row.slot] = 0.0;
  }
  Recompute();
  return kRepaintGraph | kRepaintColumn | kRepaintFormula | kRepaintTexts | kRepaintImage;
}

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

  if (s_.MinimumDeComputed == 0) {
    std::int32_t ids[core::kGroupedSlots];
    double percent[core::kGroupedSlots];
    int counts[4] = {};
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      ids[i] = trial->Formula.Ids[i];
      percent[i] = ids[i] == -1 ? 0.0 : start->Formula.Amounts[i];
      if (ids[i] != -1) ++counts[ClassOfSlot(i)];
    }
    const std::int32_t* id_groups[4] = {ids, ids + core::kMetallicSlot0, ids + core::kPearlSlot0,
                                        ids + core::kFlopSlot0};
    double* percent_groups[4] = {percent, percent + core::kMetallicSlot0, percent + core::kPearlSlot0,
                                 percent + core::kFlopSlot0};
    // A search that writes no total has failed as surely as one that says so.
    double total = std::numeric_limits<double>::quiet_NaN();
    const int rc = optimise_ ? optimise_(id_groups, percent_groups, counts, total) : -1;
    if (rc != 0 || !std::isfinite(total) || total <= 0.0) {
      if (message_) message_("Weight Setting is Wrong!");
      return MinimumDeOutcome::kWeightsWrong;
    }
    s_.MinimumDeBatchTotal = total;
    s_.MinimumDePercentSum = 0.0;
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      s_.MinimumDePercent[i] = percent[i];
      s_.MinimumDePercentSum += percent[i];
    }
    s_.MinimumDeComputed = 1;
  }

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

  // Which grouped slots the coat type stores: a solid its absorption and first flop slot.
  auto stored = [&](int i) { return !core::IsSolid(ct) || i < core::kMetallicSlot0 || i == core::kFlopSlot0; };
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

  if (quantities) {
    double sum_additions[2] = {0.0, 0.0};
    double* target = slot_form ? engine::SlotAdditions(*trial) : engine::GroupedAdditions(*trial);
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      if (grouped && stored(i)) {
        target[i] = s_.SlotQuantity[i] - s_.BaseSlotQuantity[i];
        sum_additions[coat_of(i)] += target[i];
      }
      // Every slot is rewritten: a slot the sort left empty must not keep an addition of the
      // trial's earlier formula.
      if (slot_form) {
        target[i] = additions[i];
        if (s_.SlotFormulaIds[i] != -1 && s_.SlotFormulaLayer[i] < 2)
          sum_additions[s_.SlotFormulaLayer[i]] += target[i];
      }
    }
    // Each coat's batch takes its own Other change: the lower coat's Other is not in the upper cup.
    const double other_change[2] = {s_.OtherQuantity[0] - s_.BaseOtherQuantity[0],
                                    s_.OtherQuantity[1] - s_.BaseOtherQuantity[1]};
    core::WorkRecord& work = Work();
    if (two) {
      engine::BaseFinalWeight(*trial) = engine::BaseWeightBeforeAdding(*trial) + sum_additions[0] + other_change[0];
      engine::FinalWeight(*trial) = engine::WeightBeforeAdding(*trial) + sum_additions[1] + other_change[1];
    } else {
      engine::FinalWeight(*trial) = engine::WeightBeforeAdding(*trial) + sum_additions[0] + other_change[0];
    }
    if (work.CorrectionType == 0 && work.AppendMode == 0) {
      engine::BatchSize(work) = engine::FinalWeight(*trial);
      if (two) engine::BaseBatchSize(work) = engine::BaseFinalWeight(*trial);
    }
  }
  return StoreOutcome::kStored;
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

bool ManualSimulationCore::MoveViewBar(int bar, int target, int last) {
  if (bar != 0 && bar != 1) return false;
  const int position = std::clamp(target, 0, std::max(last, 0));
  const bool moved = position != s_.LastVerticalBarPosition[bar];
  if (moved) (bar == 0 ? s_.FirstShownGeometry : s_.ShownImageAngle) = position;
  s_.LastVerticalBarPosition[bar] = position;
  return moved;
}

// --- Amount texts.

bool ManualSimulationCore::AmountModesInRange() const {
  return s_.AmountMode == 0 || (s_.AmountMode == 1 && (s_.AddOnly == 0 || s_.AddOnly == 1));
}

bool ManualSimulationCore::HasAmountRows() const {
  const int ct = coat_type();
  return SlotForm(ct) || core::IsGroupedCoatType(ct);
}

std::array<std::string, kAmountRows> ManualSimulationCore::AmountTexts() const {
  std::array<std::string, kAmountRows> texts;
  const int ct = coat_type();
  const bool slot_form = SlotForm(ct);
  if (!slot_form && !core::IsGroupedCoatType(ct)) return texts;
  // The mode words and the shown coat only ever hold 0 or 1; should one hold another value, the
  // boxes read as percent and the coat stays in range instead of keeping texts of another state
  // (the cost simulation asks AmountModesInRange first and then writes none).
  const bool percent = !Quantity() || policy_.texts_in_percent;
  for (int row = 0; row < kSlotRows; ++row) {
    const int i = slot_form ? row : core::AmountRowSlot(ct, row);
    const double p = slot_form ? s_.SlotFormulaPercent[i] : s_.SlotPercent[i];
    const double q = slot_form ? s_.SlotFormulaQuantity[i] : s_.SlotQuantity[i];
    const double b = slot_form ? s_.SlotFormulaBaseQuantity[i] : s_.BaseSlotQuantity[i];
    texts[row] = Format(percent ? p : Additions() ? q - b : q);
  }
  const int shown = std::clamp(s_.ShownCoat, 0, 1);
  auto coat_texts = [&](int c, int class_row0, int cma_row, int other_row) {
    double shown_sum = 0.0;
    for (int k = 0; k < 4; ++k) {
      // A class the coat cannot hold reads 0.
      const bool held = slot_form || !TwoLayers() || !core::CoatLayoutOf(ct).layer[c].kinds[k].Empty();
      const double v = !held     ? 0.0
                       : percent ? s_.ClassPercent[c][k]
                                 : s_.ClassQuantity[c][k] - (Additions() ? s_.BaseClassQuantity[c][k] : 0.0);
      shown_sum += v;
      if (class_row0 >= 0) texts[class_row0 + k] = Format(v);
    }
    // Under Add Only the CMA row reads the colorants' addition, as its bar, which moving sets,
    // unless the edition shows a grouped coat's whole addition there, the Other's included.
    const bool whole_coat = Additions() && !percent && !slot_form && policy_.cma_addition_whole_coat;
    texts[cma_row] = Format(percent      ? s_.CoatCmaPercent[c]
                            : whole_coat ? s_.CoatQuantity[c] - s_.BaseCoatQuantity[c]
                                         : shown_sum);
    texts[other_row] = Format(percent       ? 100.0 - s_.CoatCmaPercent[c]
                              : Additions() ? s_.OtherQuantity[c] - s_.BaseOtherQuantity[c]
                                            : s_.OtherQuantity[c]);
  };
  if (UpperCoatRows()) {
    coat_texts(0, kClassRow0, kCmaRow, kOtherRow);
    coat_texts(1, -1, kDumpRow, kThicknessRow);
    return texts;
  }
  const int c = !slot_form && !TwoLayers() ? 0 : shown;
  coat_texts(c, kClassRow0, kCmaRow, kOtherRow);
  texts[kDumpRow] = Format(s_.DumpQuantity[c]);
  texts[kThicknessRow] = Format(s_.CoatThickness[policy_.one_coat_thickness_text ? c : shown]);
  texts[kOrientationRow] = Format(s_.CoatOrientation[shown]);
  return texts;
}

}  // namespace gui::simulation
