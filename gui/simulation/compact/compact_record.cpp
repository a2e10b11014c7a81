// The compact simulation's record: the stored formula of the trial or output loaded into the
// working slots on opening, written back on OK, and the trial cleared by Data Clear.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/trial_additions.h"
#include "gui/simulation/compact/compact_core_parts.h"
#include "gui/simulation/compact/compact_simulation_core.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::simulation {

namespace prompt = platform::prompt;
using namespace compact_detail;

namespace {

constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// The layout's layer a slot of `layer` goes to: a single-layer grouped type holds every slot
// in its whole grouped layer.
const core::CoatLayer* GroupedLayer(int coat_type, int layer) {
  const core::CoatLayout& row = core::CoatLayoutOf(coat_type);
  if (row.form != core::CoatForm::kGrouped) return nullptr;
  if (row.layers == 1) return layer == 0 ? &core::kWholeGroupedLayer : nullptr;
  return &row.layer[layer];
}

// The stored formula of a trial or an output, as the three forms the records share.
struct RecordView {
  core::GroupedFormula* grouped = nullptr;
  core::SlotFormula* slots = nullptr;
  std::int16_t* additive_ids = nullptr;
  float* additive_percents = nullptr;
  double* grouped_additions = nullptr;  // trials only
  double* slot_additions = nullptr;
  float* additive_additions = nullptr;
};
RecordView ViewOf(core::HistoryRecord& h) {
  return {&h.Formula,
          &h.Slots,
          h.ExtraIds,
          h.ExtraAmounts,
          engine::GroupedAdditions(h),
          engine::SlotAdditions(h),
          engine::AdditiveAdditions(h)};
}
RecordView ViewOf(core::OutputRecord& o) { return {&o.Formula, &o.Slots, o.ExtraIds, o.ExtraAmounts}; }

struct EntryValue {
  int colorant = -1;
  int colorant_class = 0, layer = 0;
  double percent = 0.0, addition = 0.0;
};
EntryValue Read(const RecordView& r, const Entry& e) {
  EntryValue v;
  v.colorant_class = e.colorant_class;
  v.layer = e.layer;
  switch (e.kind) {
    case EntryKind::kGrouped:
      v.colorant = r.grouped->Ids[e.position];
      v.percent = r.grouped->Amounts[e.position];
      if (r.grouped_additions) v.addition = r.grouped_additions[e.position];
      break;
    case EntryKind::kSlot:
      v.colorant = r.slots->Ids[e.position];
      v.percent = r.slots->Amounts[e.position];
      v.colorant_class = r.slots->Classes[e.position];
      v.layer = r.slots->Layers[e.position];
      if (r.slot_additions) v.addition = r.slot_additions[e.position];
      break;
    case EntryKind::kAdditive:
      v.colorant = r.additive_ids[e.position];
      v.percent = r.additive_percents[e.position];
      if (r.additive_additions) v.addition = r.additive_additions[e.position];
      break;
  }
  return v;
}
void Clear(const RecordView& r, const Entry& e) {
  switch (e.kind) {
    case EntryKind::kGrouped:
      r.grouped->Ids[e.position] = -1;
      r.grouped->Amounts[e.position] = 0.0;
      if (r.grouped_additions) r.grouped_additions[e.position] = 0.0;
      break;
    case EntryKind::kSlot:
      r.slots->Ids[e.position] = -1;
      r.slots->Amounts[e.position] = 0.0;
      r.slots->Layers[e.position] = r.slots->Classes[e.position] = 0;
      if (r.slot_additions) r.slot_additions[e.position] = 0.0;
      break;
    case EntryKind::kAdditive:
      r.additive_ids[e.position] = -1;
      r.additive_percents[e.position] = 0.0f;
      if (r.additive_additions) r.additive_additions[e.position] = 0.0f;
      break;
  }
}
void Write(const RecordView& r, const Entry& e, int colorant, int colorant_class, int layer, double percent,
           double addition) {
  switch (e.kind) {
    case EntryKind::kGrouped:
      r.grouped->Ids[e.position] = colorant;
      r.grouped->Amounts[e.position] = percent;
      if (r.grouped_additions) r.grouped_additions[e.position] = addition;
      break;
    case EntryKind::kSlot:
      r.slots->Ids[e.position] = static_cast<std::int16_t>(colorant);
      r.slots->Amounts[e.position] = percent;
      r.slots->Layers[e.position] = static_cast<std::uint8_t>(layer);
      r.slots->Classes[e.position] = static_cast<std::uint8_t>(colorant_class);
      if (r.slot_additions) r.slot_additions[e.position] = addition;
      break;
    case EntryKind::kAdditive:
      r.additive_ids[e.position] = static_cast<std::int16_t>(colorant);
      r.additive_percents[e.position] = static_cast<float>(percent);
      if (r.additive_additions) r.additive_additions[e.position] = static_cast<float>(addition);
      break;
  }
}

// Asked in English and Japanese only; another language clears unasked.
constexpr core::LocalText kClearQuestion{"Are you sure？", "データを消去しますか？"};

}  // namespace

namespace compact_detail {

// The stored entries in load order: the lower layer's groups and additives, then the upper
// layer's; the slot form's 15 entries, then additives 1-5 and 6-10.
EntryList EntriesOf(int coat_type, const CompactPolicy& policy) {
  EntryList list;
  if (IsSlotForm(coat_type, policy)) {
    for (int i = 0; i < core::kSlotCount; ++i) list.Add(EntryKind::kSlot, i, 0, 0);
    for (int k = 0; k < core::kExtraMaterials; ++k)
      list.Add(EntryKind::kAdditive, k, core::kCompactAdditive, k < 5 ? 0 : 1);
    return list;
  }
  for (int l = 0; l < 2; ++l) {
    const core::CoatLayer* layer = GroupedLayer(coat_type, l);
    if (layer == nullptr) continue;
    for (int c = 0; c < 4; ++c)
      for (int p = layer->kinds[c].from; p < layer->kinds[c].to; ++p)
        list.Add(EntryKind::kGrouped, kGroupStart[c] + p, c, l);
    for (int k = layer->additives.from; k < layer->additives.to; ++k)
      list.Add(EntryKind::kAdditive, k, core::kCompactAdditive, l);
  }
  return list;
}

// The entry a slot of (class, layer) takes next when the formula is written back: the first
// free entry of its group within the layer's range, -1 when the group is full or missing.
int NextEntry(const EntryList& list, const bool (&taken)[25], int colorant_class, int layer, bool slot_form) {
  for (int i = 0; i < list.count; ++i) {
    const Entry& e = list.entry[i];
    if (taken[i]) continue;
    if (colorant_class < 4) {
      if (slot_form ? e.kind != EntryKind::kSlot : e.kind != EntryKind::kGrouped || e.colorant_class != colorant_class)
        continue;
      if (!slot_form && e.layer != layer) continue;
    } else if (e.kind != EntryKind::kAdditive || e.layer != layer) {
      continue;
    }
    return i;
  }
  return -1;
}

// The engine's slot arguments emptied: the edition marks an empty entry with the no-class code,
// as its own slot table does; the tablet dialog leaves class 0 there.
void EmptySlotArguments(core::SlotFormula& s, const CompactPolicy& policy) {
  s = core::SlotFormula{};
  std::fill(std::begin(s.Ids), std::end(s.Ids), -1);
  if (policy.weighing) std::fill(std::begin(s.Classes), std::end(s.Classes), core::kCompactNoClass);
}

}  // namespace compact_detail

CompactOpen CompactSimulationCore::Open() {
  core::WorkRecord& work = Work();
  core::HistoryRecord* trial = TrialRecord();
  core::OutputRecord* output = trial ? nullptr : OutputRecordOf();
  coat_type_ = work.CoatType;
  // A candidate without a coat code of its own is the work's coat: it opens, and stores its
  // formula and its batch totals, by the work's layers, so a two-layer work keeps both totals.
  if (output != nullptr && database::OutputCoatType(*output) != -1) coat_type_ = database::OutputCoatType(*output);

  // What the caller hands in and the view words outlive the reset. The block is reset from an
  // empty one in static storage: a copy of its size does not belong on the stack.
  core::AngleSpectra edit_spectra[3];
  double edit_texture[3][10];
  float record_texture[6];
  std::copy(std::begin(t_.FormulaEditSpectra), std::end(t_.FormulaEditSpectra), std::begin(edit_spectra));
  std::memcpy(edit_texture, t_.FormulaEditTexture, sizeof edit_texture);
  std::copy(std::begin(t_.SimRecordTexture), std::end(t_.SimRecordTexture), std::begin(record_texture));
  const std::int32_t amount_mode = t_.SimAmountMode, image_view = t_.ImageViewMode;
  static const core::CompactSimulationTables kEmptyTables{};
  t_ = kEmptyTables;
  std::copy(std::begin(edit_spectra), std::end(edit_spectra), std::begin(t_.FormulaEditSpectra));
  std::memcpy(t_.FormulaEditTexture, edit_texture, sizeof t_.FormulaEditTexture);
  t_.SimAmountMode = amount_mode;
  t_.ImageViewMode = image_view;
  std::copy(std::begin(record_texture), std::end(record_texture), std::begin(t_.SimRecordTexture));
  std::fill(std::begin(t_.SlotColorant), std::end(t_.SlotColorant), -1);
  std::fill(std::begin(t_.PrevColorant), std::end(t_.PrevColorant), -1);
  std::fill(std::begin(t_.PrevMatch), std::end(t_.PrevMatch), -1);
  if (policy_.weighing) {
    std::fill(std::begin(t_.SlotClass), std::end(t_.SlotClass), core::kCompactNoClass);
    std::fill(std::begin(t_.PrevClass), std::end(t_.PrevClass), core::kCompactNoClass);
  }
  std::fill(std::begin(t_.SimGrouped.Ids), std::end(t_.SimGrouped.Ids), -1);
  EmptySlotArguments(t_.SimSlotFormula, policy_);
  t_.DiffGraphKind = 0;
  if (trial == nullptr && output == nullptr) return CompactOpen::kOpened;

  const RecordView record = trial ? ViewOf(*trial) : ViewOf(*output);
  const EntryList entries = EntriesOf(coat_type_, policy_);
  int filled = 0;
  for (int i = 0; i < entries.count; ++i) filled += Read(record, entries.entry[i]).colorant != -1 ? 1 : 0;
  if (filled > kSlots) {
    // The refusal has no text of its own in the other languages; an empty box would say nothing.
    Tell("The formula has more colorants than this dialog can edit.", prompt::MB_OK);
    return CompactOpen::kTooManyEntries;
  }

  // Full scales: the batch totals of the trial (a 0 replaced by the total after adding) or
  // of the work; the edition opens on the totals after adding and a 1000 g default.
  const bool two = TwoLayers(false);
  const int t = Trial();
  if (trial != nullptr) {
    double single = engine::WeightBeforeAdding(*trial), base = engine::BaseWeightBeforeAdding(*trial);
    if (policy_.weighing || single == 0.0) single = engine::FinalWeight(*trial);
    if (policy_.weighing || base == 0.0) base = engine::BaseFinalWeight(*trial);
    t_.LayerFullScale[0] = two ? base : single;
    t_.LayerFullScale[1] = two ? single : 0.0;
    if (policy_.weighing && t >= 1) {
      core::HistoryRecord& prev = core::HistoryTable[t - 1];
      if (two) {
        t_.PrevBatchTotal[0] = engine::BaseFinalWeight(prev);
        t_.PrevBatchTotal[1] = engine::FinalWeight(prev);
      } else if (t_.SimAmountMode == core::kAmountAppend) {
        t_.PrevBatchTotal[0] = engine::FinalWeight(prev);
      }
    }
  } else {
    t_.LayerFullScale[0] = two ? engine::BaseBatchSize(work) : engine::BatchSize(work);
    t_.LayerFullScale[1] = two ? engine::BatchSize(work) : 0.0;
  }
  if (policy_.weighing) {
    if (t_.SimAmountMode == core::kAmountThousand) t_.LayerFullScale[0] = t_.LayerFullScale[1] = 1000.0;
    for (double& f : t_.LayerFullScale)
      if (f == 0.0) f = 1000.0;
  } else if (two) {
    if (t_.LayerFullScale[0] == 0.0) t_.LayerFullScale[0] = t_.LayerFullScale[1];
    if (t_.LayerFullScale[1] == 0.0) t_.LayerFullScale[1] = t_.LayerFullScale[0];
  }

  const bool append = policy_.weighing && trial != nullptr && t_.SimAmountMode == core::kAmountAppend;
  const RecordView previous = policy_.weighing && t >= 1 ? ViewOf(core::HistoryTable[t - 1]) : RecordView{};
  // The previous step's entry at the same group position, with its grams in that batch.
  auto keep_previous = [this](int n, const EntryValue& p) {
    if (p.colorant == -1) return;
    const int prev_layer = p.layer != 0 ? 1 : 0;
    t_.PrevColorant[n] = static_cast<std::int16_t>(p.colorant);
    t_.PrevClass[n] = static_cast<std::uint8_t>(p.colorant_class);
    t_.PrevLayer[n] = static_cast<std::uint8_t>(prev_layer);
    t_.PrevPercent[n] = p.percent;
    t_.PrevAmount[n] = t_.PrevBatchTotal[prev_layer] * p.percent / 100.0;
  };
  int n = 0;
  for (int i = 0; i < entries.count && n < kSlots; ++i) {
    const EntryValue v = Read(record, entries.entry[i]);
    if (v.colorant == -1) continue;
    const int layer = v.layer != 0 ? 1 : 0;
    t_.SlotColorant[n] = static_cast<std::int16_t>(v.colorant);
    t_.SlotClass[n] = static_cast<std::uint8_t>(v.colorant_class);
    t_.SlotLayer[n] = static_cast<std::uint8_t>(layer);
    t_.SlotPercent[n] = v.percent;
    t_.SlotAmount[n] = append ? v.addition : t_.LayerFullScale[layer] * v.percent / 100.0;
    if (policy_.weighing && t >= 1) {
      t_.SlotAddition[n] = v.addition;
      keep_previous(n, Read(previous, entries.entry[i]));
    }
    t_.SlotAmountAtOpen[n] = t_.SlotAmount[n];
    ++n;
  }
  // A trial step's previous entries that the current formula no longer holds still belong to
  // the batch: they stay in the previous-step table behind the loaded slots.
  if (policy_.weighing && t >= 1) {
    for (int i = 0; i < entries.count && n < kSlots; ++i) {
      const EntryValue p = Read(previous, entries.entry[i]);
      if (p.colorant == -1 || Read(record, entries.entry[i]).colorant != -1) continue;
      keep_previous(n++, p);
    }
  }
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i)) continue;
    bool counts = true;
    if (append) {
      counts = false;
      for (int j = 0; j < kSlots; ++j)
        counts = counts || (t_.PrevColorant[j] == t_.SlotColorant[i] && t_.PrevClass[j] == t_.SlotClass[i] &&
                            t_.PrevLayer[j] == LayerOf(i));
    }
    if (counts) t_.LayerTotal[LayerOf(i)] += t_.SlotAmount[i];
  }
  ArrangeSlots();

  const bool substrate = work.SubstrateSpectra[0][0] != 0.0;
  CopySpectra(substrate ? work.SubstrateSpectra : core::StdSubstrateSpectraW, t_.SimBaseSpectra);
  RecomputePrediction();
  t_.FullRedraw = 1;
  t_.SimRecordTexture[0] = trial ? trial->ImageValues[0] : output->ImageValues[0];
  return CompactOpen::kOpened;
}

bool CompactSimulationCore::ComputeAddOnlyAdditions() {
  // Both formulas as 15 entries of classes 0-3 and ten additives (1-5 lower, 6-10 upper; all
  // ten in the one layer of a one-layer formula).
  struct Lists {
    std::int16_t ids[15], additive_ids[10];
    std::uint8_t layers[15], classes[15];
    double percents[15];
    float additive_percents[10];
    int index[15], additive_index[10];
  };
  const bool two = TwoLayers(true);
  auto build = [&](const std::int16_t* colorant, const std::uint8_t* cls, const std::uint8_t* layer,
                   const double* percent, bool current, Lists& l) {
    std::fill(std::begin(l.ids), std::end(l.ids), -1);
    std::fill(std::begin(l.additive_ids), std::end(l.additive_ids), -1);
    std::fill(std::begin(l.layers), std::end(l.layers), 0);
    std::fill(std::begin(l.classes), std::end(l.classes), 0);
    std::fill(std::begin(l.percents), std::end(l.percents), 0.0);
    std::fill(std::begin(l.additive_percents), std::end(l.additive_percents), 0.0f);
    std::fill(std::begin(l.index), std::end(l.index), -1);
    std::fill(std::begin(l.additive_index), std::end(l.additive_index), -1);
    int n = 0, a[2] = {0, 5};
    for (int i = 0; i < kSlots; ++i) {
      if (colorant[i] == -1) continue;
      const int lay = current ? LayerOf(i) : (layer[i] != 0 ? 1 : 0);
      if (cls[i] < 4 && n < 15) {
        l.ids[n] = colorant[i], l.layers[n] = static_cast<std::uint8_t>(lay), l.classes[n] = cls[i];
        l.percents[n] = percent[i], l.index[n] = i;
        ++n;
      } else if (const int list = two ? lay : 0; cls[i] == 4 && a[list] < (two ? 5 * (list + 1) : 10)) {
        l.additive_ids[a[list]] = colorant[i], l.additive_percents[a[list]] = static_cast<float>(percent[i]);
        l.additive_index[a[list]] = i;
        ++a[list];
      }
    }
  };
  // The first batch has no batch before it in the can: it takes no additions and nothing in
  // it can be refused.
  if (Trial() < 1) {
    for (int i = 0; i < kSlots; ++i)
      if (Filled(i)) t_.SlotAddition[i] = 0.0;
    return true;
  }
  // A colorant of the previous batch that the new formula drops would have to come out of
  // the can: the additions cannot describe it.
  for (int j = 0; j < kSlots; ++j) {
    if (t_.PrevColorant[j] == -1 || t_.PrevPercent[j] == 0.0) continue;
    bool kept = false;
    for (int i = 0; i < kSlots && !kept; ++i)
      kept = Filled(i) && t_.SlotColorant[i] == t_.PrevColorant[j] && t_.SlotClass[i] == t_.PrevClass[j] &&
             LayerOf(i) == t_.PrevLayer[j];
    if (!kept) return false;
  }
  Lists old_lists{}, new_lists{};
  build(t_.PrevColorant, t_.PrevClass, t_.PrevLayer, t_.PrevPercent, false, old_lists);
  build(t_.SlotColorant, t_.SlotClass, t_.SlotLayer, t_.SlotPercent, true, new_lists);
  double slot_additions[15] = {}, additive_additions[10] = {}, weight0 = 0.0, weight1 = 0.0;
  // The colourist's own correction may let the batch grow as far as it needs; refused is
  // only what would have to come out of the can, or a can with nothing in it.
  const int r = engine::ComputeSplitLayerAdditions(
      two ? 1 : 0, old_lists.ids, old_lists.layers, old_lists.classes, old_lists.percents, old_lists.additive_ids,
      old_lists.additive_percents, t_.PrevBatchTotal[0], t_.PrevBatchTotal[1], new_lists.ids, new_lists.layers,
      new_lists.classes, new_lists.percents, new_lists.additive_ids, new_lists.additive_percents, slot_additions,
      additive_additions, weight0, weight1, std::numeric_limits<double>::infinity());
  if (r != 0) return false;
  for (int k = 0; k < 15; ++k)
    if (new_lists.index[k] >= 0) t_.SlotAddition[new_lists.index[k]] = slot_additions[k];
  for (int k = 0; k < 10; ++k)
    if (new_lists.additive_index[k] >= 0) t_.SlotAddition[new_lists.additive_index[k]] = additive_additions[k];
  return true;
}

CompactStore CompactSimulationCore::Store() {
  if (CorrectionRunning()) return CompactStore::kRefused;
  core::WorkRecord& work = Work();
  core::HistoryRecord* trial = TrialRecord();
  core::OutputRecord* output = trial ? nullptr : OutputRecordOf();
  if (trial == nullptr && output == nullptr) return CompactStore::kRefused;
  // A coat code without a layout opened empty and predicted nothing, so OK leaves the record
  // as it was rather than storing an empty prediction and zero batch totals over it.
  if (EntriesOf(coat_type_, policy_).count == 0) return CompactStore::kStored;
  const bool simulation = core::SimulationEditMode == 0;
  const bool append = policy_.weighing && t_.SimAmountMode == core::kAmountAppend;

  // Every check runs before anything is written, so a refusal leaves the record whole.
  if (!simulation && !CheckBasePaintLimit()) return CompactStore::kRefused;
  if (policy_.weighing && simulation && core::IsSolid(coat_type_) && work.SolidCoatKind == 1 &&
      t_.OverTwentyFlag == 1) {
    TellEdition("Primary colors other than CL exceed 20%", "CL原色以外の原色が20％を超えています");
    return CompactStore::kRefused;
  }
  double totals[2] = {0.0, 0.0};
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i)) continue;
    const int m = append ? t_.PrevMatch[i] : -1;
    totals[LayerOf(i)] += t_.SlotAmount[i] + (m >= 0 ? t_.PrevAmount[m] : 0.0);
  }
  const core::CompactSimulationTables before = t_;
  t_.LayerTotal[0] = totals[0];
  t_.LayerTotal[1] = totals[1];
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i)) continue;
    const int m = append ? t_.PrevMatch[i] : -1;
    t_.SlotPercent[i] = Ratio(t_.SlotAmount[i] + (m >= 0 ? t_.PrevAmount[m] : 0.0), totals[LayerOf(i)]);
  }
  if (policy_.weighing && trial != nullptr && core::CurrentCorrectionMix == 1 && !ComputeAddOnlyAdditions()) {
    t_ = before;
    TellEdition("Invalidate Formulation. (0g) ", "追加調色で無効な処方があります。(0g)");
    return CompactStore::kRefused;
  }

  if (simulation) {
    CopySpectra(t_.SimSpectra, trial ? trial->TrialSpectra : output->PredictedSpectra);
    if (policy_.weighing && (core::TextureKind == 2 || core::TextureKind == 3)) {
      float* texture = trial ? trial->TextureValues : output->TextureValues;
      std::copy(t_.SimTexture.begin(), t_.SimTexture.end(), texture);
    }
  }
  const bool two = TwoLayers(true);
  if (!(policy_.weighing && t_.SimAmountMode == core::kAmountThousand)) {
    if (trial == nullptr) {
      (two ? engine::BaseBatchSize(work) : engine::BatchSize(work)) = totals[0];
      if (two) engine::BatchSize(work) = totals[1];
    } else {
      (two ? engine::BaseFinalWeight(*trial) : engine::FinalWeight(*trial)) = totals[0];
      if (two) engine::FinalWeight(*trial) = totals[1];
    }
  }

  const RecordView record = trial ? ViewOf(*trial) : ViewOf(*output);
  const EntryList entries = EntriesOf(coat_type_, policy_);
  for (int i = 0; i < entries.count; ++i) Clear(record, entries.entry[i]);
  const bool slot_form = IsSlotForm(coat_type_, policy_);
  bool taken[25] = {};
  for (int i = 0; i < kSlots; ++i) {
    if (!Filled(i) || t_.SlotClass[i] > 4) continue;
    // The slot form stores additives by their own layer, as it loads them, whatever its layer count.
    const int layer = slot_form ? LayerOf(i) : MappedLayer(coat_type_, LayerOf(i));
    const int e = NextEntry(entries, taken, t_.SlotClass[i], layer, slot_form);
    if (e < 0) continue;
    taken[e] = true;
    const double addition = append ? t_.SlotAmount[i] : t_.SlotAddition[i];
    Write(record, entries.entry[e], t_.SlotColorant[i], t_.SlotClass[i], LayerOf(i), t_.SlotPercent[i], addition);
  }
  return CompactStore::kStored;
}

bool CompactSimulationCore::ClearTrialData() {
  core::HistoryRecord* trial = TrialRecord();
  if (trial == nullptr) {
    TellEdition("This is not histry actual data. Operation Invalidate.", "実績データではないので、操作が無効です。");
    return false;
  }
  if (const std::string_view question = kClearQuestion.Spoken(); !question.empty()) {
    if (prompt::MessageBox(question, "", prompt::MB_YESNO) != prompt::IDYES) return false;
  }
  core::HistoryRecord& h = *trial;
  std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
  std::fill(std::begin(h.Formula.Amounts), std::end(h.Formula.Amounts), 0.0);
  std::fill(std::begin(h.SecondAmounts), std::end(h.SecondAmounts), 0.0);
  h.Slots = core::SlotFormula{};
  std::fill(std::begin(h.Slots.Ids), std::end(h.Slots.Ids), -1);
  std::fill(std::begin(h.SecondSlotAmounts), std::end(h.SecondSlotAmounts), 0.0);
  std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), -1);
  std::fill(std::begin(h.ExtraAmounts), std::end(h.ExtraAmounts), 0.0f);
  std::fill(std::begin(h.ExtraValues), std::end(h.ExtraValues), 0.0f);
  std::fill(std::begin(h.StepDoubles), std::end(h.StepDoubles), 0.0);
  std::fill(std::begin(h.SideDoubles), std::end(h.SideDoubles), 0.0);
  h.TrialKind = 0;
  h.StepValue = -1;
  h.TrialSpectra = core::AngleSpectra{};
  h.ImageStats = core::ImageStatFields{};
  // The step's image values and texture figures go with its image, or the cleared step would
  // still show the sparkle and graininess of the sample it no longer has.
  std::fill(std::begin(h.ImageValues), std::end(h.ImageValues), 0.0f);
  std::fill(std::begin(h.TextureValues), std::end(h.TextureValues), 0.0f);
  std::memset(h.ColourValues, 0, sizeof h.ColourValues);
  const int work = core::CurrentWork;
  std::fill(std::begin(core::FixFlags(Work())), std::end(core::FixFlags(Work())),
            0);  // the Re-Input's per-colorant marks
  core::AccessHistoryData(work, Trial(), core::kHistoryWrite);
  core::AccessTargetData(work, core::kTargetWrite);
  core::CurrentHistoryStep = Trial() - 1;
  return true;
}

}  // namespace gui::simulation
