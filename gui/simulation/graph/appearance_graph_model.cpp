/*
 * Keeps an editable paint formula in a shared state object, together with twenty bar positions,
 * and predicts its appearance again after changes. The coat type of the current work decides
 * between two layouts, four colorant groups or slots on two layers. An edit or bar move that
 * affects the prediction writes one value, then a recompute step fits the dependent amounts,
 * clears the control-range points and predicts. Open has to run first, because it loads the stored
 * formula and fixes the reference totals that bar positions are measured against. Store writes
 * back the latest prediction without running a new one.
 */
#include "gui/simulation/graph/appearance_graph_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/flop_control_factor.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/slot_ordering.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "gui/simulation/graph/graph_simulation_view.h"
#include "gui/simulation/graph/graph_support.h"

namespace gui::simulation {

namespace {

using namespace graph_support;

// Any nonzero layer byte counts as layer 1, so the result can index the two-element layer arrays
// even for a value such as 2.
int LayerOf(std::uint8_t layer) { return layer == 0 ? 0 : 1; }

core::SlotFormula SlotsOf(const core::GraphSimState& s) {
  core::SlotFormula f{};
  for (int i = 0; i < core::kSlotCount; ++i) {
    f.Ids[i] = s.slotColorant[i];
    f.Layers[i] = s.slotLayer[i];
    f.Classes[i] = s.slotClass[i];
    f.Amounts[i] = s.slotAmount[i];
  }
  return f;
}

// Writes only the per-slot arrays. Layer totals still describe the previous slots afterwards, so
// callers follow with RescaleLayers(0).
void PutSlots(const core::SlotFormula& f, core::GraphSimState& s) {
  for (int i = 0; i < core::kSlotCount; ++i) {
    s.slotColorant[i] = f.Ids[i];
    s.slotLayer[i] = f.Layers[i];
    s.slotClass[i] = f.Classes[i];
    s.slotAmount[i] = f.Amounts[i];
  }
}

core::GroupedFormula GroupedOf(const core::GraphSimState& s) {
  core::GroupedFormula f{};
  std::copy(std::begin(s.colorant), std::end(s.colorant), std::begin(f.Ids));
  std::copy(std::begin(s.amount), std::end(s.amount), std::begin(f.Amounts));
  return f;
}

}  // namespace

AppearanceGraphModel::AppearanceGraphModel(core::GraphSimState& state) : s_(state) {}

void AppearanceGraphModel::SetPrompts(Confirm confirm, Message message) {
  confirm_ = std::move(confirm);
  message_ = std::move(message);
}

int AppearanceGraphModel::coat_type() const { return Work().CoatType; }
bool AppearanceGraphModel::slot_form() const { return core::IsWorkSlotCoatType(coat_type()); }

// Stops at the first id of -1, so amounts behind a gap do not count: ids 5, -1, 8 with amounts 10,
// 0, 20 give 10, where RebalanceGroups, which adds every entry, would count 30.
double AppearanceGraphModel::GroupSumToFirstEmpty(int k) const {
  double sum = 0.0;
  for (int i = kGroupStart[k]; i < kGroupEnd[k] && s_.colorant[i] != -1; ++i) sum += s_.amount[i];
  return sum;
}

// The flag affects only the group bars and the total bar; amount bars show each entry whatever
// stands before it. The total bar uses the sum gathered here, not s_.total.
void AppearanceGraphModel::SetGroupedBars(double divisor, bool to_first_empty) {
  double all = 0.0;
  for (int i = 0; i < core::kGroupedSlots; ++i) bars_[i] = {15000, Share(s_.amount[i], divisor, 15000)};
  for (int k = 0; k < 4; ++k) {
    double sum = 0.0;
    if (to_first_empty) {
      sum = GroupSumToFirstEmpty(k);
    } else {
      for (int i = kGroupStart[k]; i < kGroupEnd[k]; ++i) sum += s_.amount[i];
    }
    all += sum;
    bars_[kAppearanceGroupBar0 + k] = {10000, Share(sum, divisor, 10000)};
  }
  bars_[kAppearanceTotalBar] = {15000, Share(all, divisor, 15000)};
}

// The four group bars alternate here: 15 and 17 stand for the totals of layers 0 and 1, 16 and 18
// for their thicknesses. Thickness is counted in hundredths, so 20.0 stands at 2000 of 5000. The
// total bar is left alone.
void AppearanceGraphModel::SetSlotBars() {
  for (int i = 0; i < core::kSlotCount; ++i) {
    const int l = LayerOf(s_.slotLayer[i]);
    bars_[i] = {15000, s_.slotColorant[i] == -1 ? 0 : Share(s_.slotAmount[i], s_.layerTotal[l], 15000)};
  }
  for (int l = 0; l < 2; ++l) {
    bars_[kAppearanceGroupBar0 + 2 * l] = {15000, s_.layerTotal[l] == 0.0 ? 0 : 10000};
    bars_[kAppearanceGroupBar0 + 2 * l + 1] = {5000, Position(s_.layerThickness[l] * 100.0, 5000)};
  }
}

// --- Opening.

void AppearanceGraphModel::Open() {
  // Cleared first because Predict fills the bands only when the work has image data; otherwise
  // those of a formula opened earlier would remain.
  for (auto* bands : {&s_.predictedBands})
    for (auto& row : *bands) std::fill(std::begin(row), std::end(row), 0.0f);
  s_.background = 0;
  s_.fullRepaint = 1;
  // Only a candy's prediction sets the flop-control factor: another coat type shows and
  // exports 0, not the factor of the last candy opened.
  s_.flopFactor = 0.0f;
  if (slot_form()) {
    // An id of 0 counts as filled, so the ids must start at -1 for the form to open empty when
    // nothing is stored.
    core::SlotFormula f{};
    for (auto& id : f.Ids) id = -1;
    if (const core::SlotFormula* stored = StoredSlots()) f = *stored;
    engine::ArrangeSlotLayers(f.Ids, f.Layers, f.Classes, f.Amounts, 0, 1, 104);
    PutSlots(f, s_);
    // The totals are summed from the arranged slots and then kept as references. Later edits
    // change layerTotal, while layerReference holds the scale on which position 10000 means 100 %.
    RescaleLayers(0);
    s_.layerReference[0] = s_.layerTotal[0];
    s_.layerReference[1] = s_.layerTotal[1];
    const core::WorkRecord& work = Work();
    for (int l = 0; l < 2; ++l) s_.layerThickness[l] = work.JobFloats5240[l] == 0.0f ? 20.0f : work.JobFloats5240[l];
    const GraphBar total = bars_[kAppearanceTotalBar];
    SetSlotBars();
    bars_[kAppearanceTotalBar] = total;
  } else {
    std::fill(std::begin(s_.amount), std::end(s_.amount), 0.0);
    std::fill(std::begin(s_.colorant), std::end(s_.colorant), -1);
    if (const core::GroupedFormula* stored = StoredFormula()) {
      std::copy(std::begin(stored->Ids), std::end(stored->Ids), std::begin(s_.colorant));
      std::copy(std::begin(stored->Amounts), std::end(stored->Amounts), std::begin(s_.amount));
    }
    // The fixed yardstick of the grouped form: MoveBar and RecomputeGrouped measure against it,
    // and the model sets it nowhere else. It must be summed before any edit changes the amounts.
    s_.openingTotal = 0.0;
    for (int k = 0; k < 4; ++k) s_.openingTotal += GroupSumToFirstEmpty(k);
    RebalanceGroups(0, 0);
    SetGroupedBars(s_.total, true);
  }
  Predict();
  s_.bandImageAngle = 0;
  std::fill(std::begin(s_.plotStyle), std::end(s_.plotStyle), 1);
  core::GraphSimAppDisplayMode = 0;
  core::SampleImageWidth = core::SampleImageHeight = 0;
  core::ControlRangePoints.Count = 0;
}

// --- The prediction.

void AppearanceGraphModel::Predict() {
  // Counts every call, including those answered by an injected predictor. Such a predictor
  // replaces the whole engine path, so it has to fill whatever results its user wants to read from
  // the state.
  ++predictions_;
  if (predict_) {
    predict_(s_);
    return;
  }
  core::WorkRecord& work = Work();
  // The first image statistic serves as the presence flag: at 0 the band prediction is skipped and
  // predictedBands keeps what it held.
  const bool image_data = work.ImageStats.Rows[0][0][0] != 0.0f;
  const double* substrate = work.SubstrateSpectra[2].data();
  engine::ImageBandValues bands{};
  if (slot_form()) {
    const core::SlotFormula f = SlotsOf(s_);
    SlotReflectance(coat_type(), f, s_.predicted, work.SubstrateSpectra);
    SlotReflectance(coat_type(), f, s_.predictedOnWhite, core::StdSubstrateSpectraW);
    SlotReflectance(coat_type(), f, s_.predictedOnBlack, core::StdSubstrateSpectraB);
    if (image_data) {
      engine::PredictImageBandsSlots(f.Ids, f.Amounts, f.Layers, f.Classes, bands, substrate);
      CopyBands(bands, s_.predictedBands);
    }
    engine::PredictTextureSlots(f.Ids, f.Amounts, f.Layers, f.Classes, s_.predictedTexture, substrate);
    return;
  }
  const core::GroupedFormula stored = GroupedOf(s_);
  const engine::GroupedFormula f = engine::GroupsOf(stored);
  engine::SimulateFormulaReflectance(f, s_.predicted, work.SubstrateSpectra);
  engine::SimulateFormulaReflectance(f, s_.predictedOnWhite, core::StdSubstrateSpectraW);
  engine::SimulateFormulaReflectance(f, s_.predictedOnBlack, core::StdSubstrateSpectraB);
  if (image_data) {
    engine::PredictImageBands(f, bands, substrate);
    CopyBands(bands, s_.predictedBands);
  }
  engine::PredictTexture(f, s_.predictedTexture, substrate);
  if (core::IsCandy(coat_type())) s_.flopFactor = static_cast<float>(engine::FlopControlFactor(f));
}

// --- Grouped bookkeeping.

void AppearanceGraphModel::RebalanceGroups(int mode, int g) {
  // Brings amounts, shares and total back into agreement after one of them changed. Mode 0 derives
  // the shares from the amounts, mode 1 keeps the share of group g and fits the other shares and
  // the amounts to it, and mode 2 scales the amounts to s_.total. Any other input only sums the
  // total again.
  double s[4] = {};
  for (int i = 0; i < core::kGroupedSlots; ++i) s[ClassOfEntry(i)] += s_.amount[i];
  const core::GroupedFormula* stored = StoredFormula();
  // Asks the stored formula, not the edited one, so a group whose amounts were brought down to 0
  // can still be filled again.
  auto present = [&](int i) { return stored && stored->Ids[i] != -1; };
  auto group_present = [&](int k) {
    for (int i = kGroupStart[k]; i < kGroupEnd[k]; ++i)
      if (present(i)) return true;
    return false;
  };
  if (mode == 0) {
    const double all = s[0] + s[1] + s[2] + s[3];
    for (int k = 0; k < 4; ++k) s_.groupShare[k] = all == 0.0 ? 0.0 : s[k] / all * 100.0;
  } else if (mode == 1 && g >= 0 && g < 4) {
    // The other groups divide what is left in their old proportions. With shares 50, 30, 20, 0 and
    // the first now set to 60, others is 50 and rest is 40, which gives 24, 16 and 0, so the four
    // still add up to 100.
    double others = 0.0;
    for (int k = 0; k < 4; ++k)
      if (k != g) others += s_.groupShare[k];
    const double rest = 100.0 - s_.groupShare[g];
    if (others != 0.0) {
      for (int k = 0; k < 4; ++k)
        if (k != g) s_.groupShare[k] = rest * s_.groupShare[k] / others;
    } else {
      // With every other share at 0 there is no proportion to follow, so the rest is split evenly
      // among groups with a stored colorant: a share of 70 and two such groups gives 15 each. With
      // no such group, the edited one has to take 100.
      int t = 0;
      for (int k = 0; k < 4; ++k) t += k != g && group_present(k) ? 1 : 0;
      if (t > 0) {
        for (int k = 0; k < 4; ++k)
          if (k != g && group_present(k)) s_.groupShare[k] = rest / t;
      } else {
        s_.groupShare[g] = 100.0;
      }
    }
    // p is the group's share before the edit. Amounts adding up to 40 of 80 have p = 50; a new
    // share of 60 multiplies them by 1.2, giving 48, which is 60 % of the same 80.
    const double total = s[0] + s[1] + s[2] + s[3];
    for (int k = 0; k < 4; ++k) {
      const double p = total != 0.0 ? s[k] / total * 100.0 : s[k];
      if (p == 0.0) {
        // Multiplying cannot lift a group from 0, so its share is divided evenly over the entries
        // the stored formula fills: 30 over two entries puts 15 in each.
        int u = 0;
        for (int i = kGroupStart[k]; i < kGroupEnd[k]; ++i) u += present(i) ? 1 : 0;
        for (int i = kGroupStart[k]; i < kGroupEnd[k]; ++i) {
          if (u == 0)
            s_.amount[i] = 0.0;
          else if (present(i))
            s_.amount[i] = s_.groupShare[k] / u;
        }
      } else {
        for (int i = kGroupStart[k]; i < kGroupEnd[k]; ++i) s_.amount[i] *= s_.groupShare[k] / p;
      }
    }
  } else if (mode == 2) {
    const double all = s[0] + s[1] + s[2] + s[3];
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      if (all != 0.0)
        s_.amount[i] *= s_.total / all;
      else  // an empty formula takes the stored proportions; nothing stored leaves it empty
        s_.amount[i] = stored && s_.openingTotal != 0.0 ? stored->Amounts[i] * s_.total / s_.openingTotal : 0.0;
    }
    // Leaves before the sum below, so the requested total stays as set even when there was nothing
    // to scale.
    return;
  }
  s_.total = 0.0;
  for (double a : s_.amount) s_.total += a;
}

void AppearanceGraphModel::RecomputeGrouped(int kind, int index) {
  // Kinds 0 to 3 mean an amount in that group changed, and index is not used; kind 4 means the
  // share of group index, kind 5 the total. The caller has already written the edited value and
  // its bar, so only dependent bars move here.
  if (kind >= 0 && kind <= 3) {
    RebalanceGroups(0, 0);
    for (int k = 0; k < 4; ++k) bars_[kAppearanceGroupBar0 + k].pos = Position(s_.groupShare[k] * 100.0, 10000);
  } else if (kind == 4 || kind == 5) {
    if (kind == 4)
      RebalanceGroups(1, index);
    else
      RebalanceGroups(2, 0);
    for (int i = 0; i < core::kGroupedSlots; ++i) bars_[i].pos = Share(s_.amount[i], s_.openingTotal, bars_[i].max);
    if (kind == 4)
      for (int k = 0; k < 4; ++k)
        if (k != index) bars_[kAppearanceGroupBar0 + k].pos = Position(s_.groupShare[k] * 100.0, 10000);
  }
  core::ControlRangePoints.Count = 0;
  Predict();
}

// --- Slot bookkeeping.

void AppearanceGraphModel::RescaleLayers(int mode) {
  // Slots without a colorant are left out, so an amount beside an id of -1 weighs nothing. Mode 0
  // makes the totals follow the amounts, mode 1 makes the amounts follow the totals.
  double sums[2] = {};
  for (int i = 0; i < core::kSlotCount; ++i)
    if (s_.slotColorant[i] != -1) sums[LayerOf(s_.slotLayer[i])] += s_.slotAmount[i];
  if (mode == 0) {
    s_.layerTotal[0] = sums[0];
    s_.layerTotal[1] = sums[1];
    return;
  }
  if (mode != 1) return;
  // A layer with amounts is scaled to its total; only a layer left empty is rebuilt from the
  // stored formula, so the edits of the other layer stay.
  for (int i = 0; i < core::kSlotCount; ++i) {
    // A layer holding 30 and 10 whose total is set to 60 is multiplied by 60 / 40 = 1.5 and
    // becomes 45 and 15.
    const int l = LayerOf(s_.slotLayer[i]);
    if (s_.slotColorant[i] != -1 && sums[l] != 0.0) s_.slotAmount[i] *= s_.layerTotal[l] / sums[l];
  }
  if (sums[0] != 0.0 && sums[1] != 0.0) return;
  if (const core::SlotFormula* stored = StoredSlots()) {
    for (int i = 0; i < core::kSlotCount; ++i) {
      if (stored->Ids[i] == -1) continue;
      const int l = LayerOf(stored->Layers[i]);
      // A stored amount of 30 with a reference of 50 and a new total of 20 comes back as 12. A
      // reference of 0 gives no proportion, so that layer is skipped.
      if (sums[l] == 0.0 && s_.layerReference[l] != 0.0)
        s_.slotAmount[i] = stored->Amounts[i] * s_.layerTotal[l] / s_.layerReference[l];
    }
  }
}

void AppearanceGraphModel::RecomputeSlots(int mode) {
  RescaleLayers(mode);
  if (mode == 1)
    for (int i = 0; i < core::kSlotCount; ++i) {
      // The raw layer byte indexes the two-element layerReference below, without LayerOf, so
      // values above 1 must be ruled out first.
      const bool layered = s_.slotLayer[i] <= 1;
      bars_[i].pos = s_.slotColorant[i] == -1 || !layered
                         ? 0
                         : Share(s_.slotAmount[i], s_.layerReference[s_.slotLayer[i]], bars_[i].max);
    }
  core::ControlRangePoints.Count = 0;
  Predict();
}

// --- Edits and bars.

void AppearanceGraphModel::EnterAmount(int i, const std::string& text) {
  if (i < 0 || i >= core::kGroupedSlots) return;
  const double v = std::max(ReadNumber(text), 0.0);
  if (slot_form()) {
    if (s_.slotColorant[i] == -1) return;
    s_.slotAmount[i] = v;
    bars_[i].pos = Share(v, s_.layerTotal[LayerOf(s_.slotLayer[i])], bars_[i].max);
    RecomputeSlots(0);
    return;
  }
  s_.amount[i] = v;
  bars_[i].pos = Share(v, s_.total, bars_[i].max);
  const int k = ClassOfEntry(i);
  RecomputeGrouped(k, i - kGroupStart[k]);
}

void AppearanceGraphModel::EnterGroup(int n, const std::string& text) {
  if (n < 0 || n > 3) return;
  // In the slot form 1 and 3 are the thickness edits, which take no typed value; 0 and 2 select
  // layers 0 and 1 through n / 2.
  if (slot_form() && (n == 1 || n == 3)) return;
  const double v = std::clamp(ReadNumber(text), 0.0, 100.0);
  if (slot_form()) {
    s_.layerTotal[n / 2] = v;
    RecomputeSlots(1);
    return;
  }
  s_.groupShare[n] = v;
  bars_[kAppearanceGroupBar0 + n].pos = Position(v * 100.0, 10000);
  RecomputeGrouped(4, n);
}

// Returns false when nothing was changed, as for an index out of range, an empty slot or the slot
// form's total bar, so the caller can skip the redraw.
bool AppearanceGraphModel::MoveBar(int bar, int position) {
  if (bar < 0 || bar >= kAppearanceBars) return false;
  const int p = std::clamp(position, 0, bars_[bar].max);
  if (slot_form()) {
    if (bar < core::kSlotCount) {
      if (s_.slotColorant[bar] == -1) return false;
      bars_[bar].pos = p;
      // Position 10000 stands for the whole reference: with a reference of 50, position 5000 gives
      // 25 and the end at 15000 gives 75. A fixed reference keeps the scale steady while the bar
      // is dragged; the running total would shift with each step.
      s_.slotAmount[bar] = p * s_.layerReference[LayerOf(s_.slotLayer[bar])] / 10000.0;
      RecomputeSlots(0);
    } else if (bar < kAppearanceTotalBar) {
      bars_[bar].pos = p;
      const int n = bar - kAppearanceGroupBar0;
      if (n % 2 == 0) {
        s_.layerTotal[n / 2] = p * s_.layerReference[n / 2] / 10000.0;
        RecomputeSlots(1);
      } else {  // the thickness enters no prediction
        s_.layerThickness[n / 2] = static_cast<float>(p / 100.0);
      }
    } else {
      return false;
    }
    return true;
  }
  bars_[bar].pos = p;
  if (bar < core::kGroupedSlots) {
    s_.amount[bar] = p * s_.openingTotal / 10000.0;
    const int k = ClassOfEntry(bar);
    RecomputeGrouped(k, bar - kGroupStart[k]);
  } else if (bar < kAppearanceTotalBar) {
    s_.groupShare[bar - kAppearanceGroupBar0] = p / 100.0;
    RecomputeGrouped(4, bar - kAppearanceGroupBar0);
  } else {
    s_.total = p * s_.openingTotal / 10000.0;
    RecomputeGrouped(5, 0);
  }
  return true;
}

// The order matches bars_: amounts first, four group values from index 15, the total at 19. The
// dialog pairs texts with edits by this index.
std::array<std::string, 20> AppearanceGraphModel::ValueTexts() const {
  std::array<std::string, 20> texts;
  const bool slots = slot_form();
  for (int i = 0; i < core::kGroupedSlots; ++i) texts[i] = FormatAmount(slots ? s_.slotAmount[i] : s_.amount[i]);
  for (int n = 0; n < 4; ++n)
    texts[kAppearanceGroupBar0 + n] =
        FormatAmount(slots ? (n % 2 == 0 ? s_.layerTotal[n / 2] : s_.layerThickness[n / 2]) : s_.groupShare[n]);
  // The slot form has no single total: its edit shows 0.
  texts[kAppearanceTotalBar] = FormatAmount(slots ? 0.0 : s_.total);
  return texts;
}

// --- Commands.

void AppearanceGraphModel::Reset() {
  if (slot_form()) {
    core::SlotFormula f{};
    for (auto& id : f.Ids) id = -1;
    if (const core::SlotFormula* stored = StoredSlots()) f = *stored;
    PutSlots(f, s_);
    RescaleLayers(0);
    s_.layerReference[0] = s_.layerTotal[0];
    s_.layerReference[1] = s_.layerTotal[1];
    SetSlotBars();
  } else {
    if (const core::GroupedFormula* stored = StoredFormula()) {
      std::copy(std::begin(stored->Ids), std::end(stored->Ids), std::begin(s_.colorant));
      std::copy(std::begin(stored->Amounts), std::end(stored->Amounts), std::begin(s_.amount));
    }
    // The amount bars stand against the opening total, the group and total bars against the
    // total the rebalance then sums.
    s_.total = s_.openingTotal;
    // Worked out while s_.total is still the opening total, then copied back over the first bars,
    // because SetGroupedBars rewrites all of them against the new sum.
    GraphBar amounts[core::kGroupedSlots];
    for (int i = 0; i < core::kGroupedSlots; ++i) amounts[i] = {15000, Share(s_.amount[i], s_.total, 15000)};
    RebalanceGroups(0, 0);
    SetGroupedBars(s_.total, true);
    std::copy(std::begin(amounts), std::end(amounts), bars_.begin());
  }
  core::ControlRangePoints.Count = 0;
  Predict();
}

// Arranging moves amounts to other slots, so totals and bars are rebuilt, and the present totals
// become the new scale for position 10000.
void AppearanceGraphModel::Sort() {
  if (!slot_form()) return;
  core::SlotFormula f = SlotsOf(s_);
  engine::ArrangeSlotLayers(f.Ids, f.Layers, f.Classes, f.Amounts, 0, 1, 104);
  PutSlots(f, s_);
  RescaleLayers(0);
  s_.layerReference[0] = s_.layerTotal[0];
  s_.layerReference[1] = s_.layerTotal[1];
  SetSlotBars();
  core::ControlRangePoints.Count = 0;
  Predict();
}

// An id of -1 empties the entry and zeroes its amount; any other id keeps the amount already
// there. In the slot form a class outside 0 to 3, such as the default -1, leaves the slot's class
// alone.
void AppearanceGraphModel::PickColorant(int entry, int id, int cls) {
  if (entry < 0 || entry >= core::kGroupedSlots) return;
  if (slot_form()) {
    if (cls >= 0 && cls <= 3) s_.slotClass[entry] = static_cast<std::uint8_t>(cls);
    s_.slotColorant[entry] = static_cast<std::int16_t>(id);
    if (id == -1) s_.slotAmount[entry] = 0.0;
  } else {
    s_.colorant[entry] = id;
    if (id == -1) s_.amount[entry] = 0.0;
  }
  Predict();
}

void AppearanceGraphModel::ControlRange() { FirstTrialControlRange(coat_type()); }

void AppearanceGraphModel::StdReset() {
  const core::HistoryRecord& first = core::HistoryTable[0];
  if (slot_form()) {
    PutSlots(first.Slots, s_);
    for (int i = 0; i < core::kSlotCount; ++i) {
      const int l = LayerOf(s_.slotLayer[i]);
      // Measured against the existing reference, so the restored amounts appear on the scale that
      // MoveBar also uses.
      bars_[i] = {15000, s_.slotColorant[i] == -1 ? 0 : Share(s_.slotAmount[i], s_.layerReference[l], 15000)};
    }
    RescaleLayers(0);
    for (int l = 0; l < 2; ++l) {
      bars_[kAppearanceGroupBar0 + 2 * l] = {15000, s_.layerTotal[l] == 0.0 ? 0 : 10000};
      bars_[kAppearanceGroupBar0 + 2 * l + 1] = {5000, Position(s_.layerThickness[l] * 100.0, 5000)};
    }
  } else {
    // The colorants stay; the first trial's amounts come back.
    std::copy(std::begin(first.Formula.Amounts), std::end(first.Formula.Amounts), std::begin(s_.amount));
    RebalanceGroups(0, 0);
    // Passing false adds the amounts whatever the ids, since the colorants now on screen need not
    // match the trial the amounts came from.
    SetGroupedBars(s_.openingTotal, false);
  }
  Predict();
}

void AppearanceGraphModel::Approach() {
  core::WorkRecord& work = Work();
  const int job = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(job, 0) != 0 ? 1 : 0);
  if (slot_form()) {
    core::SlotFormula f = SlotsOf(s_);
    for (int i = 0; i < core::kSlotCount; ++i)
      if (f.Ids[i] == -1) f.Amounts[i] = 0.0;
    engine::OptimizeSlotFormula(job, engine::JobRatioPercent(work), engine::LayerRatioOf(job), f.Ids, f.Layers,
                                f.Classes, f.Amounts, 100);
    PutSlots(f, s_);
    RescaleLayers(0);
    s_.layerReference[0] = s_.layerTotal[0];
    s_.layerReference[1] = s_.layerTotal[1];
    SetSlotBars();
  } else {
    // Each group is compacted, so the optimiser's first `count` entries are the filled ones.
    core::GroupedFormula scratch{};
    // where remembers the original entry of each packed one. Entries 6 to 8 with ids -1, 12, 30
    // are packed as 12, 30 at 6 and 7; where then holds 7 and 8 there, and counts[1] is 2.
    int counts[4] = {};
    int where[core::kGroupedSlots];
    for (int k = 0; k < 4; ++k) {
      int n = kGroupStart[k];
      for (int i = kGroupStart[k]; i < kGroupEnd[k]; ++i) scratch.Ids[i] = -1, where[i] = -1;
      for (int i = kGroupStart[k]; i < kGroupEnd[k]; ++i)
        if (s_.colorant[i] != -1) scratch.Ids[n] = s_.colorant[i], scratch.Amounts[n] = s_.amount[i], where[n++] = i;
      counts[k] = n - kGroupStart[k];
    }
    double* a = scratch.Amounts;
    const std::int32_t* id = scratch.Ids;
    // The literal offsets 6, 9 and 12 are the starts of the groups and must change together with
    // kGroupStart.
    engine::OptimizeFormula(job, engine::JobRatioPercent(work), &id[0], &a[0], counts[0], &id[6], &a[6], counts[1],
                            &id[9], &a[9], counts[2], &id[12], &a[12], counts[3], 100);
    // Clearing first leaves entries without a colorant at 0; the results then return through where
    // to their old places, gaps included.
    for (int i = 0; i < core::kGroupedSlots; ++i) s_.amount[i] = 0.0;
    for (int i = 0; i < core::kGroupedSlots; ++i)
      if (where[i] >= 0) s_.amount[where[i]] = scratch.Amounts[i];
    s_.total = 0.0;
    for (double v : s_.amount) s_.total += v;
    SetGroupedBars(s_.total, true);
  }
  Predict();
}

// Writes to the trial when there is one, otherwise to the output candidate. All checks come before
// the first write, so a refusal or a declined question leaves the record untouched.
GraphStoreOutcome AppearanceGraphModel::Store() {
  core::HistoryRecord* trial = TrialRecord();
  core::OutputRecord* candidate = CandidateRecord();
  if (!trial && !candidate) return GraphStoreOutcome::kRefused;
  const bool slots = slot_form();
  // A layer above 100 % or a negative amount has no paint to weigh.
  double layers[2] = {};
  bool negative = false;
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    if (slots) {
      negative = negative || s_.slotAmount[i] < 0.0;
      if (s_.slotColorant[i] != -1) layers[LayerOf(s_.slotLayer[i])] += s_.slotAmount[i];
    } else {
      negative = negative || s_.amount[i] < 0.0;
      // A negative layer number is counted as layer 0, so it cannot index before the array.
      if (s_.colorant[i] != -1) layers[std::max(core::StructureSlotLayer(coat_type(), i), 0)] += s_.amount[i];
    }
  }
  if (negative || LayerAboveFull(layers[0]) || LayerAboveFull(layers[1])) {
    if (message_) message_("The total of a layer is more than 100 %.");
    return GraphStoreOutcome::kRefused;
  }
  // A nonzero first value marks a trial that already holds spectra, and only then is the question
  // asked.
  if (trial && trial->TrialSpectra[0][0] != 0.0 && confirm_ &&
      !confirm_("This Data will be store VIRTUAL DATA. Is it OK?"))
    return GraphStoreOutcome::kDeclined;
  if (slots) {
    core::SlotFormula f = SlotsOf(s_);
    engine::ArrangeSlotLayers(f.Ids, f.Layers, f.Classes, f.Amounts, 0, 1, 104);
    (trial ? trial->Slots : candidate->Slots) = f;
  } else {
    (trial ? trial->Formula : candidate->Formula) = GroupedOf(s_);
  }
  core::AngleSpectra& spectra = trial ? trial->TrialSpectra : candidate->PredictedSpectra;
  // The clamps hold the copy to 10 geometries and 31 bands; values beyond the counts keep what the
  // record held. The spectra stored are those on the work's own substrate, whatever backing is on
  // display.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) spectra[g][b] = s_.predicted[g][b];
  return GraphStoreOutcome::kStored;
}

}  // namespace gui::simulation
