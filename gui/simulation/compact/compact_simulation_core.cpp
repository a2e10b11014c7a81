/*
 * Keeps a compact simulation's colorant slots, their bars and the predicted colour in step while
 * the user edits. The editing methods test the slot and a running correction first, change the
 * shared table t_, and end in RecomputePrediction, which derives percents from amounts, rebuilds
 * the engine's formula and calls the predictor. Changes of amount sum the layer totals before that
 * step, because percents may be divided by them. ArrangeSlots regroups the table by layer and
 * class after loading and deleting, and links each slot to its entry in the previous batch. The
 * stored record is not touched here: t_ is filled by Open and written back by Store.
 */
#include "gui/simulation/compact/compact_simulation_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "calc/calculation_launch.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/slot_list.h"
#include "gui/simulation/compact/compact_core_parts.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::simulation {

namespace prompt = platform::prompt;
using namespace compact_detail;

namespace {

// Bars count in ten-thousandths of their scale, so 25 g on a 100 g scale stands at 2500.
constexpr int kBarEnd = 10000;

// Limits per layer and class (absorption, metallic, pearl, flop control, additive); -1 none.
struct Limits {
  int per_class[2][5];
  int slot_total = -1;  // classes 0-3 of both layers together
};
// Reads the limits from the coat's layout. A coat that is neither grouped nor in slot form keeps
// -1 everywhere and is not limited at all.
Limits LimitsOf(int coat_type, const CompactPolicy& policy) {
  Limits l{};
  // Needed because the braces above zero this array, and a limit of 0 would forbid the class
  // instead of leaving it free.
  for (auto& layer : l.per_class) std::fill(std::begin(layer), std::end(layer), -1);
  const core::CoatLayout& row = core::CoatLayoutOf(coat_type);
  if (row.form == core::CoatForm::kGrouped) {
    for (int layer = 0; layer < row.layers; ++layer) {
      // The ranges are half open, so their difference is the number of places: from 2 to 5 allows
      // three colorants.
      for (int c = 0; c < 4; ++c) l.per_class[layer][c] = row.layer[layer].kinds[c].to - row.layer[layer].kinds[c].from;
      l.per_class[layer][4] = row.layer[layer].additives.to - row.layer[layer].additives.from;
    }
  } else if (IsSlotForm(coat_type, policy)) {
    // The ten additives are split five to a layer, as EntriesOf lists them. The other classes
    // share one pool of entries across both layers, hence a common total instead of limits per
    // class.
    l.per_class[0][4] = l.per_class[1][4] = 5;
    l.slot_total = core::kSlotCount;
  }
  return l;
}

const char* ColorantNameOf(int colorant_class, int colorant) {
  if (colorant < 0 || colorant >= core::kColorantSlots) return "";
  // Additives have no name table of their own; they are looked up among the flop controls, the
  // category Pick takes them from.
  const int category = colorant_class == core::kCompactAdditive ? 3 : colorant_class;
  if (category < 0 || category > 3) return "";
  return core::ColorantName[category][colorant];
}

// Tells additives from true flop controls within the same category. Pick uses it to file the
// colorant under class 4 instead of 3.
bool IsAdditiveColorant(int number) {
  if (number < 0 || number >= core::kColorantSlots) return false;
  const int type = core::ColorantType[core::kFlopControl][number];
  return type == 3 || type == 5;
}

// The typed text as the 64-character work buffer holds it (the dialogs refuse a text that is
// no number before it comes here; 0 for none).
double Parse(const std::string& text) { return platform::text::ParseNumber(text.substr(0, 63)).value_or(0.0); }

// The weighing editions have no Chinese texts: they speak English there.
std::string_view ForEdition(core::LocalText text, bool weighing) {
  // The text is a copy, so blanking its Chinese leaves the shared constant alone. Callers pass the
  // result's data() on as a C string, which relies on each text being a whole terminated literal.
  if (weighing) text.chinese = {};
  return text.Current();
}

constexpr core::LocalText kBasePaintLimit{.english = "Total Number of Base Paint is more than the prescribed.",
                                          .japanese = "登録原色の数が規定を超えています",
                                          .chinese = "注冊原色的数量超寸規定"};
// Delete uses these as printf formats with one string argument, so each translation must keep
// exactly one %s.
constexpr core::LocalText kDeleteQuestion{
    .english = "Do you want to delete %s?", .japanese = "%sを削除しますか？", .chinese = "%s 要冊除？"};
}  // namespace

namespace compact_detail {

void Tell(const char* text, unsigned style) { prompt::MessageBox(text, "", style); }

// The edition's refusals have English and Japanese texts; other languages refuse silently.
void TellEdition(const char* english, const char* japanese) {
  const core::LocalText text{english, japanese};
  if (const std::string_view shown = text.Spoken(); !shown.empty())
    Tell(shown.data(), prompt::MB_OK | prompt::MB_ICONERROR);
}

}  // namespace compact_detail

// Rounds a difference up to the next step of the table: 6 gives 8, and 8 itself stays 8. Values
// outside the range above 0 up to 200 get the last step, 200. The loop bound and the last index
// must follow the table's length.
double DifferenceScale(double d) {
  static constexpr double kSteps[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100, 150, 200};
  for (int j = 0; j + 1 < 19; ++j)
    if (kSteps[j] < d && d <= kSteps[j + 1]) return kSteps[j + 1];
  return kSteps[18];
}

// Works like DifferenceScale on a shorter table: 31 gives 40, and anything above 80 gets 80.
double EditionSparkleScale(double d) {
  static constexpr double kSteps[] = {0, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80};
  for (int j = 0; j + 1 < 12; ++j)
    if (kSteps[j] < d && d <= kSteps[j + 1]) return kSteps[j + 1];
  return kSteps[11];
}

// Only the policy, the tables and the two default callables are set up here. Open decides the coat
// type and fills the slots, so it has to run before any edit.
CompactSimulationCore::CompactSimulationCore(const CompactPolicy& policy, core::CompactSimulationTables& tables)
    : t_(tables), policy_(policy), predict_(DefaultPredict), start_worker_([] { return calc::StartCorrection(); }) {}

// The answer depends on its use. For storing, the layout must have two layers and a form the
// record can hold; on screen a weighing edition treats every coat but the single-layer grouped
// ones as two-layered.
bool CompactSimulationCore::TwoLayers(bool for_store) const {
  const int c = coat_type_;
  // For multi-layer coats the stored formula decides, not the layout: the trial's if there is one,
  // otherwise the current output's. Results 0 and 1 of the count mean one layer.
  if (core::IsMultiLayer(c)) {
    int kinds[2] = {};
    const int r = Trial() >= 0 ? core::CountSlotsByClass(core::kSlotSourceHistory, Trial(), kinds)
                               : core::CountSlotsByClass(core::kSlotSourceOutput, core::CurrentOutput, kinds);
    return !(r == 0 || r == 1);
  }
  if (policy_.weighing && !for_store) return !core::IsSingleLayerGrouped(c);
  return core::CoatLayoutOf(c).layers == 2 && (core::IsGroupedCoatType(c) || IsSlotForm(c, policy_));
}

// The result is handed to snprintf with one double, so any format added must take exactly that.
// Without weighing, a setting of 1 prints two decimals, 2 prints three and anything else one.
const char* CompactSimulationCore::AmountFormat() const {
  if (policy_.weighing) return CompactEditionOf(core::EditionCode).amount_format;
  const int d = core::CurrentWeightDecimals;
  return d == 1 ? "%7.2f" : d == 2 ? "%7.3f" : "%7.1f";
}

std::string CompactSimulationCore::Format(double v) const {
  char text[64];
  std::snprintf(text, sizeof text, AmountFormat(), v);
  return text;
}

// The 63 characters match what Parse reads of a typed text and what Format's buffer holds besides
// its terminator.
platform::ui::NumberRange CompactSimulationCore::TypedRange() const {
  return platform::ui::kAmountRange.Chars(63).Shown(AmountFormat(), 63);
}

// EnterAmount compares amounts through this text, so its precision decides how small a change
// still counts as an edit.
std::string CompactSimulationCore::CompareFormat(double v) const {
  if (!policy_.weighing) return Format(v);
  char text[64];
  std::snprintf(text, sizeof text, CompactEditionOf(core::EditionCode).compare_format, v);
  return text;
}

std::string CompactSimulationCore::AmountText(int slot) const {
  return Format(Filled(slot) ? t_.SlotAmount[slot] : 0.0);
}

// Measures the amount against its layer's full scale: 25 g of 200 g gives 1250. An empty slot or a
// zero scale gives 0.
int CompactSimulationCore::BarPosition(int slot) const {
  if (!Filled(slot)) return 0;
  const double scale = t_.LayerFullScale[LayerOf(slot)];
  if (!(scale != 0.0)) return 0;
  const double p = t_.SlotAmount[slot] / scale * kBarEnd;
  // Tested before the cast, since converting a non-finite or too large double to int is undefined.
  if (!std::isfinite(p) || p <= 0.0) return 0;
  return p >= kBarEnd ? kBarEnd : static_cast<int>(p);
}

// Same arithmetic and clamping as BarPosition, but on a scale chosen by the caller.
void CompactSimulationCore::SetBar(int slot, double amount, double scale) {
  const double p = scale != 0.0 ? amount / scale * kBarEnd : 0.0;
  bars_[slot] = !std::isfinite(p) || p <= 0.0 ? 0 : p >= kBarEnd ? kBarEnd : static_cast<int>(p);
}

// Also zeroes the amounts of empty slots, so no leftover grams reappear when a colorant is picked
// there.
void CompactSimulationCore::RefreshBars() {
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i)) t_.SlotAmount[i] = 0.0;
    bars_[i] = BarPosition(i);
  }
}

// Builds a new order of slot indices first and moves the data afterwards. Within a layer, slots go
// by class, with additives last; the empty slots are spread between and behind the groups.
void CompactSimulationCore::ArrangeSlots() {
  int lists[2][kSlots], sizes[2] = {0, 0}, empty[kSlots], empties = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i))
      empty[empties++] = i;
    else
      lists[LayerOf(i)][sizes[LayerOf(i)]++] = i;
  }
  // Shared by both layers and by the filling below, so each empty slot is handed out once.
  int next_empty = 0;
  auto order_list = [&](int(&list)[kSlots], int& size) {
    if (size == 0 || (!policy_.weighing && size < 2)) return;
    int buckets[5][kSlots], counts[5] = {};
    for (int k = 0; k < size; ++k) {
      // A class above 4 lands in no bucket; the order then comes out short and is dropped as a
      // whole further down.
      const int c = t_.SlotClass[list[k]];
      if (c <= 4) buckets[c][counts[c]++] = list[k];
    }
    if (policy_.sort_by_colorant) {
      // Exchange sort by colorant number; equal numbers keep their order.
      for (auto c = 0; c < 5; ++c)
        for (int a = 0; a + 1 < counts[c]; ++a)
          for (int b = 0; b + 1 < counts[c] - a; ++b)
            if (t_.SlotColorant[buckets[c][b]] > t_.SlotColorant[buckets[c][b + 1]])
              std::swap(buckets[c][b], buckets[c][b + 1]);
    }
    // The list can be rewritten in place because the buckets already hold its indices.
    size = 0;
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < counts[c]; ++k) list[size++] = buckets[c][k];
    // One empty row separates the additives from the other colorants, but only if the layer has
    // both and an empty slot is left.
    if (size > 0 && counts[4] > 0 && next_empty < empties) list[size++] = empty[next_empty++];
    for (int k = 0; k < counts[4]; ++k) list[size++] = buckets[4][k];
  };
  order_list(lists[0], sizes[0]);
  const bool one_layer = core::IsSingleLayerGrouped(coat_type_);
  if (!one_layer) order_list(lists[1], sizes[1]);

  int order[kSlots], n = 0, lower_block = kSlots;
  for (int k = 0; k < sizes[0]; ++k) order[n++] = lists[0][k];
  if (one_layer) {
    while (next_empty < empties) order[n++] = empty[next_empty++];
  } else {
    const int e = empties - next_empty;
    // The remaining empties are halved between the layers, and an odd one goes below unless the
    // upper list is longer. With 5 left and lists of 4 and 3, three follow the lower layer and two
    // the upper.
    const int h = e / 2 + (e % 2 == 1 && sizes[0] >= sizes[1] ? 1 : 0);
    for (int k = 0; k < h; ++k) order[n++] = empty[next_empty++];
    // Marks where the lower layer ends, its empty rows included. Below, a slot's layer is set by
    // its position, so a colorant picked in an empty row joins the layer around it.
    lower_block = n;
    for (int k = 0; k < sizes[1]; ++k) order[n++] = lists[1][k];
    while (next_empty < empties) order[n++] = empty[next_empty++];
  }
  if (n != kSlots) return;  // an order that does not cover every slot leaves the table as it was

  // The moves read from a copy, as writing in place would overwrite slots that are still to be
  // moved.
  const core::CompactSimulationTables old = t_;
  for (int i = 0; i < kSlots; ++i) {
    const int o = order[i];
    t_.SlotColorant[i] = old.SlotColorant[o];
    t_.SlotClass[i] = old.SlotClass[o];
    // The percent goes with its slot as well: every caller predicts next, which recomputes it
    // from the amounts, and until then no slot shows another slot's share.
    t_.SlotPercent[i] = old.SlotPercent[o];
    t_.SlotAmount[i] = old.SlotAmount[o];
    t_.SlotAmountAtOpen[i] = old.SlotAmountAtOpen[o];
    t_.SlotAddition[i] = old.SlotAddition[o];
    t_.SlotLayer[i] = i < lower_block ? 0 : 1;
  }
  // The slots have moved but the previous batch's table has not, so the links are found anew by
  // colorant, class and layer. The first match wins; -1 means the colorant was not in that batch.
  for (int i = 0; i < kSlots; ++i) {
    t_.PrevMatch[i] = -1;
    if (!Filled(i)) continue;
    for (int j = 0; j < kSlots && t_.PrevMatch[i] == -1; ++j)
      if (t_.PrevColorant[j] != -1 && t_.PrevColorant[j] == t_.SlotColorant[i] && t_.PrevClass[j] == t_.SlotClass[i] &&
          t_.PrevLayer[j] == LayerOf(i))
        t_.PrevMatch[i] = j;
  }
  RefreshBars();
}

// Has to run after an amount changes and before RecomputePrediction, which divides by these
// totals.
void CompactSimulationCore::SumLayerTotals() {
  t_.LayerTotal[0] = t_.LayerTotal[1] = 0.0;
  for (int i = 0; i < kSlots; ++i)
    if (Filled(i)) t_.LayerTotal[LayerOf(i)] += t_.SlotAmount[i];
}

// Turns amounts into percents, then fills either the slot formula or the grouped one. Additives
// get a percent but enter neither; the formula loops take classes 0 to 3 only.
void CompactSimulationCore::BuildEngineFormula() {
  const bool append = policy_.weighing && t_.SimAmountMode == core::kAmountAppend;
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i)) continue;
    const int l = LayerOf(i);
    if (!policy_.weighing) {
      // Shares of what is in the layer: 30 g in a layer of 120 g is 25 percent.
      t_.SlotPercent[i] = Ratio(t_.SlotAmount[i], t_.LayerTotal[l]);
    } else if (append) {
      const int m = t_.PrevMatch[i];
      // The amounts here are additions, so the previous batch is counted in. 10 g added to 40 g,
      // in a batch of 100 g that grows by 25 g in all, gives 50 of 125, or 40 percent.
      t_.SlotPercent[i] =
          Ratio(t_.SlotAmount[i] + (m >= 0 ? t_.PrevAmount[m] : 0.0), t_.PrevBatchTotal[l] + t_.LayerTotal[l]);
    } else {
      // Measured against the full scale, not the sum, so the percents need not add up to 100: 30 g
      // on 1000 g is 3 percent.
      t_.SlotPercent[i] = Ratio(t_.SlotAmount[i], t_.LayerFullScale[l]);
    }
  }
  // Both formulas are emptied first, or a deleted colorant would stay in the prediction.
  std::fill(std::begin(t_.SimGrouped.Ids), std::end(t_.SimGrouped.Ids), -1);
  std::fill(std::begin(t_.SimGrouped.Amounts), std::end(t_.SimGrouped.Amounts), 0.0);
  EmptySlotArguments(t_.SimSlotFormula, policy_);
  if (IsSlotForm(coat_type_, policy_)) {
    int n = 0;
    // Entries are packed without gaps, since each one carries its own class and layer.
    for (int i = 0; i < kSlots && n < core::kSlotCount; ++i) {
      if (!Filled(i) || t_.SlotClass[i] > 3) continue;
      t_.SimSlotFormula.Ids[n] = t_.SlotColorant[i];
      t_.SimSlotFormula.Classes[n] = t_.SlotClass[i];
      t_.SimSlotFormula.Layers[n] = static_cast<std::uint8_t>(LayerOf(i));
      t_.SimSlotFormula.Amounts[n] = t_.SlotPercent[i];
      ++n;
    }
    return;
  }
  if (!core::IsGroupedCoatType(coat_type_)) return;
  const EntryList entries = EntriesOf(coat_type_, policy_);
  bool taken[25] = {};
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i) || t_.SlotClass[i] > 3) continue;
    // Position carries the meaning in the grouped form, so each slot takes the first free place of
    // its class and layer. When the group is full, the slot is left out of the prediction.
    const int e = NextEntry(entries, taken, t_.SlotClass[i], MappedLayer(coat_type_, LayerOf(i)), false);
    if (e < 0) continue;
    taken[e] = true;
    t_.SimGrouped.Ids[entries.entry[e].position] = t_.SlotColorant[i];
    t_.SimGrouped.Amounts[entries.entry[e].position] = t_.SlotPercent[i];
  }
}

// The formula is rebuilt before the predictor runs, and the flag after it is cleared each time, so
// it reflects the current amounts only.
void CompactSimulationCore::RecomputePrediction() {
  BuildEngineFormula();
  predict_(t_, coat_type_, policy_, core::SimulationEditMode);
  t_.OverTwentyFlag = 0;
  if (policy_.weighing && core::IsSolid(coat_type_) && Work().SolidCoatKind == 1) {
    const core::GroupedFormula& f = t_.SimGrouped;
    engine::SlotListSums sums{};
    std::int32_t a[6], m[3], p[3], fl[3];
    double av[6], mv[3], pv[3], fv[3];
    // The grouped formula is one flat array; the engine call wants it split into its groups of
    // six, three, three and three.
    for (int i = 0; i < 6; ++i) a[i] = f.Ids[i], av[i] = f.Amounts[i];
    for (int i = 0; i < 3; ++i) {
      m[i] = f.Ids[core::kMetallicSlot0 + i], mv[i] = f.Amounts[core::kMetallicSlot0 + i];
      p[i] = f.Ids[core::kPearlSlot0 + i], pv[i] = f.Amounts[core::kPearlSlot0 + i];
      fl[i] = f.Ids[core::kFlopSlot0 + i], fv[i] = f.Amounts[core::kFlopSlot0 + i];
    }
    engine::FormulaToSlotList(engine::kSlotListPercent, coat_type_, a, av, m, mv, p, pv, fl, fv, sums, {}, 0.0);
    // Exactly 20 does not raise the flag. Store refuses a simulation of such a solid coat while it
    // is set.
    if (sums.shares[0][0][0] + sums.shares[0][3][0] > 20.0) t_.OverTwentyFlag = 1;
  }
}

// Counts filled slots per layer and class and skips limits of -1. In slot form, 9 colorants below
// and 7 above are refused as 16 of 15, though neither layer has a limit of its own for them.
bool CompactSimulationCore::WithinBasePaintLimit() const {
  const Limits limits = LimitsOf(coat_type_, policy_);
  int counts[2][5] = {};
  int slot_total = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i) || t_.SlotClass[i] > 4) continue;
    ++counts[LayerOf(i)][t_.SlotClass[i]];
    if (t_.SlotClass[i] < 4) ++slot_total;
  }
  for (int l = 0; l < 2; ++l)
    for (int c = 0; c < 5; ++c)
      if (limits.per_class[l][c] >= 0 && counts[l][c] > limits.per_class[l][c]) return false;
  return limits.slot_total < 0 || slot_total <= limits.slot_total;
}

// The variant with a message. It judges the table as it stands, so Pick has to enter the new
// colorant before asking.
bool CompactSimulationCore::CheckBasePaintLimit() const {
  if (WithinBasePaintLimit()) return true;
  Tell(ForEdition(kBasePaintLimit, policy_.weighing).data(), prompt::MB_OK | prompt::MB_ICONERROR);
  return false;
}

CompactEdit CompactSimulationCore::EnterAmount(int slot, const std::string& text) {
  if (slot < 0 || slot >= kSlots || CorrectionRunning()) return CompactEdit::kNone;
  if (!Filled(slot)) {
    t_.SlotAmount[slot] = 0.0;
    bars_[slot] = 0;
    return CompactEdit::kNone;
  }
  // Text that is no number counts as 0, and negative amounts are raised to 0.
  const double value = std::max(Parse(text), 0.0);
  // Amounts are compared as displayed, so leaving a field unchanged keeps the stored digits: 12.34
  // shown as 12.3 is not cut to 12.3.
  if (CompareFormat(t_.SlotAmount[slot]) == CompareFormat(value)) return CompactEdit::kNone;
  // The limit is enforced on each edit in mode 0 only; in the other mode Store checks it on OK.
  if (core::SimulationEditMode == 0 && !CheckBasePaintLimit()) return CompactEdit::kRefused;
  t_.SlotAmount[slot] = value;
  // The layer total is still the one from before this edit, because SumLayerTotals runs
  // afterwards.
  SetBar(slot, value, t_.LayerTotal[LayerOf(slot)]);
  SumLayerTotals();
  RecomputePrediction();
  return CompactEdit::kChanged;
}

CompactEdit CompactSimulationCore::MoveBar(int slot, int position) {
  if (slot < 0 || slot >= kSlots || CorrectionRunning()) return CompactEdit::kNone;
  if (!Filled(slot)) {
    bars_[slot] = 0;
    return CompactEdit::kNone;
  }
  if (core::SimulationEditMode == 0 && !CheckBasePaintLimit()) return CompactEdit::kRefused;
  const int p = std::clamp(position, 0, kBarEnd);
  bars_[slot] = p;
  // The inverse of BarPosition: position 2500 on a 400 g scale gives 100 g.
  t_.SlotAmount[slot] = p * t_.LayerFullScale[LayerOf(slot)] / kBarEnd;
  SumLayerTotals();
  RecomputePrediction();
  return CompactEdit::kChanged;
}

// Puts a colorant into a slot and keeps the slot's amount. The weighing edition tests the choice
// before the table is touched.
CompactEdit CompactSimulationCore::Pick(int slot, int number, int category) {
  if (slot < 0 || slot >= kSlots || CorrectionRunning()) return CompactEdit::kNone;
  if (number < 0 || number >= core::kColorantSlots || category < 0 || category > 3) return CompactEdit::kNone;
  const bool named = core::ColorantName[category][number][0] != '\0';
  if (policy_.weighing) {
    if (!named) {
      TellEdition("Your selected number is not usable.", "登録されていない原色が選択されました。");
      return CompactEdit::kRefused;
    }
    if (Filled(slot) && t_.SlotClass[slot] != category) {
      TellEdition("Can not change different category.", "異なる種別の原色への変更はできません。");
      return CompactEdit::kRefused;
    }
    // Counts the filled slots as they would be after the pick, this slot included, so 15 pass and
    // a sixteenth is refused.
    int pairs = 0;
    for (int i = 0; i < kSlots; ++i) {
      const bool here = i == slot;
      if (!here && !Filled(i)) continue;
      ++pairs;
      const int colorant = here ? number : t_.SlotColorant[i];
      const int colorant_class = here ? category : t_.SlotClass[i];
      for (int j = i + 1; j < kSlots; ++j) {
        const bool there = j == slot;
        // Only slots of the same layer are compared; the same colorant may be used once in each
        // layer.
        if ((!there && !Filled(j)) || LayerOf(i) != LayerOf(j)) continue;
        if ((there ? number : t_.SlotColorant[j]) == colorant &&
            (there ? category : t_.SlotClass[j]) == colorant_class) {
          TellEdition("Your selected number is already used.", "選択した原色は既に使われています。");
          return CompactEdit::kRefused;
        }
      }
    }
    if (pairs > 15) {
      TellEdition("Total selected number is more than 15.", "合計選択数が許容値15を超えています。");
      return CompactEdit::kRefused;
    }
  }
  // Kept so that a pick refused by the limit check below can be undone.
  const std::int16_t old_colorant = t_.SlotColorant[slot];
  const std::uint8_t old_class = t_.SlotClass[slot];
  // Reached with an unnamed number only outside the weighing edition, where it empties the slot.
  t_.SlotColorant[slot] = static_cast<std::int16_t>(named ? number : -1);
  t_.SlotClass[slot] = static_cast<std::uint8_t>(category == 3 && IsAdditiveColorant(number) ? 4 : category);
  if (core::SimulationEditMode == 0 && !CheckBasePaintLimit()) {
    t_.SlotColorant[slot] = old_colorant;
    t_.SlotClass[slot] = old_class;
    return CompactEdit::kRefused;
  }
  if (!Filled(slot)) t_.SlotAmount[slot] = 0.0;
  RecomputePrediction();
  return CompactEdit::kChanged;
}

// Asks first, and any answer but yes leaves the table unchanged.
CompactEdit CompactSimulationCore::Delete(int slot) {
  if (slot < 0 || slot >= kSlots || !Filled(slot) || CorrectionRunning()) return CompactEdit::kNone;
  const char* name = ColorantNameOf(t_.SlotClass[slot], t_.SlotColorant[slot]);
  const char* format = ForEdition(kDeleteQuestion, policy_.weighing).data();
  char question[160];
  std::snprintf(question, sizeof question, format, name);
  if (prompt::MessageBox(question, "", prompt::MB_YESNO) != prompt::IDYES) return CompactEdit::kNone;
  t_.SlotColorant[slot] = -1;
  t_.SlotAmount[slot] = 0.0;
  t_.SlotClass[slot] = core::kCompactNoClass;
  bars_[slot] = 0;
  // Runs after the slot is cleared, so that the slot is dealt out again among the empty ones.
  ArrangeSlots();
  RecomputePrediction();
  return CompactEdit::kChanged;
}

// The mode is shared program state that Store reads too, and the predictor receives it, so the
// prediction is renewed at once.
CompactEdit CompactSimulationCore::ToggleMode() {
  if (CorrectionRunning()) return CompactEdit::kNone;
  core::SimulationEditMode = core::SimulationEditMode == 0 ? 1 : 0;
  RecomputePrediction();
  return CompactEdit::kChanged;
}

}  // namespace gui::simulation
