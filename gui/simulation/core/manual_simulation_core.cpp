#include "gui/simulation/core/manual_simulation_core.h"

#include <algorithm>
#include <cmath>

#include "core/data/state/calculation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optimise/correction_entry.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/core/core_support.h"

namespace gui::simulation {

using core_support::EmptyControlRange;
using core_support::Trial;
using core_support::Work;

bool SlotFormOf(int coat_type, bool database_slot_codes) {
  return core::IsWorkSlotCoatType(coat_type) || (database_slot_codes && core::IsSlotCoatType(coat_type));
}

namespace {

int DefaultOptimise(const std::int32_t* ids[4], double* percent[4], const int counts[4], double& total,
                    double& second) {
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  // The measured trials of the work are the references the correction is fitted to.
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(core::CurrentWork, 0) != 0 ? 1 : 0);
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

// After the mode or Add Only changed: every slot, class, CMA and Other again, each change
// with its own prediction, as an amount change has it.
unsigned ManualSimulationCore::ReapplyAll() {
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
    return kRepaintAll;
  }
  if (SlotForm(coat_type())) {
    // The grouped change routine would set the bars from the grouped formula, which a slot
    // formula leaves unused: the slot form takes its own totals and bars.
    UpdateSlotFormulaTotals(0);
    InitAmountBars();
    if (policy_.slot_refresh_empties_control_range) EmptyControlRange();
  }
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

bool ManualSimulationCore::MoveViewBar(int bar, int target, int last) {
  if (bar != 0 && bar != 1) return false;
  const int position = std::clamp(target, 0, std::max(last, 0));
  const bool moved = position != s_.LastVerticalBarPosition[bar];
  if (moved) (bar == 0 ? s_.FirstShownGeometry : s_.ShownImageAngle) = position;
  s_.LastVerticalBarPosition[bar] = position;
  return moved;
}

}  // namespace gui::simulation
