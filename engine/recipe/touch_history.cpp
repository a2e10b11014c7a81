/*
 * Lays the chosen candidate and the filled history steps side by side against one list of
 * colorants, so that a column means the same colorant in every row. BuildStepColorantTable splits
 * each formula into a packed row, merges the rows into the list and aligns them to it; GroupTotals
 * and StepColorantAmount read the finished table. The Reference functions bypass the table and
 * search the records by colorant. For a deletion, PlanStepDeletion decides, StepDeletionQuestion
 * words the question, and DeleteHistoryStep changes the shared core::HistoryTable, the store, the
 * table row and the cursor.
 */
#include "engine/recipe/touch_history.h"

#include <algorithm>
#include <cmath>

#include "core/data/records/history_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace engine {

namespace {

// Where each class 0 to 3 begins in the flat Ids and Amounts arrays of a grouped formula. The
// additives, class 4, have arrays of their own and no entry here.
constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// Packs entries from position 0 without holes, since Add skips empty ids. BuildStepColorantTable
// relies on that when it stops reading a fresh row at the first empty position.
struct RowWriter {
  StepColorantRow row{};
  int n = 0;
  void Add(int id, int layer, int kind, float amount) {
    // A colorant past the last column is dropped silently, which keeps the index inside the row.
    if (id == -1 || n >= kHistoryColumns) return;
    row[static_cast<std::size_t>(n++)] = {static_cast<std::int16_t>(id), static_cast<std::uint8_t>(layer),
                                          static_cast<std::uint8_t>(kind), amount};
  }
};

// Orders by layer, then class, then id as long as ids stay below 200: layer 1, class 2, id 15
// gives 1000 + 400 + 15 = 1415, while the highest key of layer 0 is 800 + 199 = 999.
int Key(const HistoryColorantEntry& e) { return e.layer * 1000 + e.kind * 200 + e.id; }

bool RowEmpty(const StepColorantRow& row) { return row[0].Empty(); }

}  // namespace

bool HistoryStepPresent(const core::HistoryRecord& step) { return step.TrialSpectra[0][0] != 0.0; }

int LastFilledHistoryStep(const core::HistoryRecord (&steps)[core::kHistorySteps]) {
  for (int t = 0; t + 1 < core::kHistorySteps; ++t)
    if (HistoryStepPresent(steps[t]) && !HistoryStepPresent(steps[t + 1])) return t;
  // No filled step was followed by an empty one, so the last step alone tells a run that reaches
  // the end from a table with nothing filled.
  return HistoryStepPresent(steps[core::kHistorySteps - 1]) ? core::kHistorySteps - 1 : -1;
}

StepColorantRow SplitFormulaByCoat(int coat_type, const core::GroupedFormula& grouped, const core::SlotFormula& slots,
                                   const std::int16_t (&extra_ids)[core::kExtraMaterials],
                                   const float (&extra_amounts)[core::kExtraMaterials]) {
  RowWriter w;
  const core::CoatLayout& layout = core::CoatLayoutOf(coat_type);
  const bool slot_form = core::IsWorkSlotCoatType(coat_type);
  if (layout.form == core::CoatForm::kGrouped) {
    // The layout gives each layer a half-open slot range per class, counted from the class's own
    // start. One class can thus be shared out between the layers, and an empty range adds nothing.
    for (int l = 0; l < layout.layers; ++l) {
      const core::CoatLayer& layer = layout.layer[l];
      for (int k = 0; k < 4; ++k)
        for (int i = layer.kinds[k].from; i < layer.kinds[k].to; ++i) {
          const int g = kGroupStart[k] + i;
          w.Add(grouped.Ids[g], l, k, static_cast<float>(grouped.Amounts[g]));
        }
      for (int i = layer.additives.from; i < layer.additives.to; ++i)
        w.Add(extra_ids[i], l, kHistoryAdditiveClass, extra_amounts[i]);
    }
  } else if (slot_form) {
    // Each slot carries its own layer and class, so the layout's ranges are not needed.
    for (int s = 0; s < core::kSlotCount; ++s)
      w.Add(slots.Ids[s], slots.Layers[s], slots.Classes[s], static_cast<float>(slots.Amounts[s]));
    // Additives have no stored layer in this form: indexes 0 to 4 go to the first layer, the rest
    // to the second.
    for (int i = 0; i < core::kExtraMaterials; ++i)
      w.Add(extra_ids[i], i < 5 ? 0 : 1, kHistoryAdditiveClass, extra_amounts[i]);
  }
  for (int i = w.n; i < kHistoryColumns; ++i) w.row[static_cast<std::size_t>(i)] = {};
  return w.row;
}

// Three passes over the same table: fill the rows packed, gather and sort the list, then rewrite
// each row at the list's positions. Gathering and the empty-row test need the packed form, so
// aligning comes last.
StepColorantTable BuildStepColorantTable(const core::OutputRecord* candidate, int candidate_coat_type,
                                         const core::HistoryRecord (&steps)[core::kHistorySteps], int work_coat_type) {
  StepColorantTable table{};
  if (candidate)
    table[0] = SplitFormulaByCoat(candidate_coat_type, candidate->Formula, candidate->Slots, candidate->ExtraIds,
                                  candidate->ExtraAmounts);
  for (int t = 0; t < core::kHistorySteps; ++t)
    if (HistoryStepPresent(steps[t]))
      table[static_cast<std::size_t>(t + 1)] = SplitFormulaByCoat(work_coat_type, steps[t].Formula, steps[t].Slots,
                                                                  steps[t].ExtraIds, steps[t].ExtraAmounts);

  // The common list in order of first appearance, at most 30 colorants.
  StepColorantRow list{};
  int n = 0;
  for (int r = 0; r < kColorantOrderRow; ++r) {
    const StepColorantRow& row = table[static_cast<std::size_t>(r)];
    for (const HistoryColorantEntry& e : row) {
      if (e.Empty()) break;
      bool known = false;
      for (int i = 0; i < n && !known; ++i) known = list[static_cast<std::size_t>(i)].SameColorant(e);
      // A colorant that finds the list full is left out of it and therefore disappears from the
      // aligned rows too.
      if (!known && n < kHistoryColumns) list[static_cast<std::size_t>(n++)] = {e.id, e.layer, e.kind, 0.0f};
    }
  }
  if (n >= 2) {
    // The exchange sort by key, as the stored lists order them.
    for (int i = 0; i + 1 < n; ++i)
      for (int j = i + 1; j < n; ++j)
        if (Key(list[static_cast<std::size_t>(j)]) < Key(list[static_cast<std::size_t>(i)]))
          std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    // Two empty positions between the layers; what the shift pushes past the table is lost.
    for (int i = 0; i + 1 < n; ++i) {
      if (list[static_cast<std::size_t>(i)].layer == 0 && list[static_cast<std::size_t>(i + 1)].layer == 1) {
        // With three entries in layer 0 and two in layer 1, i is 2 and at is 3: the second layer
        // moves to positions 5 and 6, and 3 and 4 become empty. The cap keeps at + 1 inside the
        // row.
        const int at = std::min(i + 1, kHistoryColumns - 3);
        // Runs from the back so that an entry is copied onward before its place is overwritten.
        for (int k = kHistoryColumns - 3; k >= at; --k)
          list[static_cast<std::size_t>(k + 2)] = list[static_cast<std::size_t>(k)];
        list[static_cast<std::size_t>(at)] = {-1, 0, 0, 0.0f};
        list[static_cast<std::size_t>(at + 1)] = {-1, 0, 0, 0.0f};
        // The list is sorted, so there is a single change from layer 0 to layer 1.
        break;
      }
    }
  }
  for (int r = 0; r < kColorantOrderRow; ++r) {
    StepColorantRow& row = table[static_cast<std::size_t>(r)];
    // This test holds only while the row is packed. Once aligned, an empty position 0 may just
    // mean that the row lacks the list's first colorant.
    if (RowEmpty(row)) {
      row = StepColorantRow{};
      continue;
    }
    StepColorantRow aligned{};
    for (const HistoryColorantEntry& e : row) {
      if (e.Empty()) break;
      for (int k = 0; k < kHistoryColumns; ++k) {
        HistoryColorantEntry& place = aligned[static_cast<std::size_t>(k)];
        if (!list[static_cast<std::size_t>(k)].Empty() && list[static_cast<std::size_t>(k)].SameColorant(e)) {
          // An amount of 12.5 is stored as 125. When a row names the same colorant twice, the
          // later entry replaces the earlier one.
          place = {e.id, e.layer, e.kind, e.amount * 10.0f};
          break;
        }
      }
    }
    row = aligned;
  }
  table[kColorantOrderRow] = list;
  return table;
}

// Group borders come from the colorant list, not from the row, so each row yields the same groups.
// A list filled at positions 0 to 2 and 5 to 6 gives [0, 3) and [5, 7). The row index is not
// checked and must lie within the table.
int GroupTotals(const StepColorantTable& table, int row, GroupTotal (&out)[kHistoryColumns]) {
  const StepColorantRow& list = table[kColorantOrderRow];
  int groups = 0;
  int k = 0;
  while (k < kHistoryColumns) {
    if (list[static_cast<std::size_t>(k)].Empty()) {
      ++k;
      continue;
    }
    GroupTotal g{k, k, 0.0};
    while (k < kHistoryColumns && !list[static_cast<std::size_t>(k)].Empty()) {
      const HistoryColorantEntry& e = table[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)];
      if (!e.Empty()) g.total += e.amount;
      ++k;
    }
    g.last = k;
    // Groups are at least one empty position apart, so thirty columns give at most fifteen of them
    // and out cannot overflow.
    out[groups++] = g;
  }
  return groups;
}

double StepColorantAmount(const StepColorantTable& table, int row, int id, int layer, int kind) {
  if (row < 0 || row >= kHistoryRows) return 0.0;
  // Reads on past empty positions, because an aligned row has holes where it lacks a colorant.
  for (const HistoryColorantEntry& e : table[static_cast<std::size_t>(row)])
    if (!e.Empty() && e.id == id && e.layer == layer && e.kind == kind) return e.amount;
  return 0.0;
}

// Since -1 also marks an empty slot, it is refused as a search id. A negative start is raised to
// 0, but count is used as given, so the caller must keep it within the list.
int FindIdInList(int start, int count, const std::int32_t* list, int id) {
  if (id == -1) return -1;
  for (int i = std::max(start, 0); i < count; ++i)
    if (list[i] != -1 && list[i] == id) return i;
  return -1;
}

int FindShortIdInList(int start, int count, const std::int16_t* list, int id) {
  if (id == -1) return -1;
  for (int i = std::max(start, 0); i < count; ++i)
    if (list[i] != -1 && list[i] == id) return i;
  return -1;
}

int FindSlotEntry(const core::SlotFormula& f, int kind, int layer, int id) {
  if (id == -1) return -1;
  for (int i = 0; i < core::kSlotCount; ++i)
    if (f.Layers[i] == layer && f.Classes[i] == kind && f.Ids[i] == id) return i;
  return -1;
}

namespace {

// The class's identifiers and amounts of a formula.
struct ClassView {
  // Either this pair is set (classes 0 to 3) or the short and float pair (additives); readers
  // choose by testing for null. The pointers lead into the record, which must outlive the view.
  const std::int32_t* ids = nullptr;
  const double* amounts = nullptr;
  const std::int16_t* short_ids = nullptr;
  const float* float_amounts = nullptr;
  int size = 0;
};
ClassView ClassOf(const core::GroupedFormula& g, const std::int16_t* extra_ids, const float* extra_amounts, int kind) {
  if (kind == kHistoryAdditiveClass) return {nullptr, nullptr, extra_ids, extra_amounts, core::kExtraMaterials};
  const int size = kind == 0 ? core::kAbsorptionSlots : core::kEffectSlots;
  return {g.Ids + kGroupStart[kind], g.Amounts + kGroupStart[kind], nullptr, nullptr, size};
}
ClassView ColumnClass(const JobFormulas& job, int column, int kind) {
  // A missing candidate gives a view of size 0 with null pointers, so callers must test the size
  // before reading.
  if (column == 0)
    return job.candidate ? ClassOf(job.candidate->Formula, job.candidate->ExtraIds, job.candidate->ExtraAmounts, kind)
                         : ClassView{};
  const core::HistoryRecord& h = job.steps[column - 1];
  return ClassOf(h.Formula, h.ExtraIds, h.ExtraAmounts, kind);
}
const core::SlotFormula* ColumnSlots(const JobFormulas& job, int column) {
  if (column == 0) return job.candidate ? &job.candidate->Slots : nullptr;
  return &job.steps[column - 1].Slots;
}

}  // namespace

// Searches by id because a colorant may sit in different slots in different steps. If slot 3 of
// the current step holds id 17 and the asked column has 17 in slot 5 with 12.5, a factor of 10
// gives 125.
double ReferenceAmountInColumn(const JobFormulas& job, int kind, int column, int slot, int start, int count,
                               double factor, int& id) {
  id = -1;
  if (kind < 0 || kind > 4 || column < 0 || column > core::kHistorySteps) return -1;
  // With the candidate as reference only column 0 can answer: the slot is read directly and start
  // and count play no part.
  if (job.current_step == -1) {
    if (column != 0 || !job.candidate) return -1;
    const ClassView c = ColumnClass(job, 0, kind);
    if (slot < 0 || slot >= c.size) return -1;
    if (c.ids ? c.ids[slot] == -1 : c.short_ids[slot] == -1) return -1;
    return (c.amounts ? c.amounts[slot] : c.float_amounts[slot]) * factor;
  }
  if (job.current_step < 0 || job.current_step >= core::kHistorySteps) return -1;
  const core::HistoryRecord& r = job.steps[job.current_step];
  const ClassView ref = ClassOf(r.Formula, r.ExtraIds, r.ExtraAmounts, kind);
  if (slot < 0 || slot >= ref.size) return -1;
  // Set before the search, so the caller learns the reference colorant even when the column lacks
  // it and the result is -1.
  id = ref.ids ? ref.ids[slot] : ref.short_ids[slot];
  const ClassView c = ColumnClass(job, column, kind);
  if (c.size == 0) return -1;
  // Keeps the search inside the class, whatever count the caller passes.
  count = std::min(count, c.size);
  // An empty reference slot needs no test of its own: its id is -1, which both finders refuse.
  const int i = c.ids ? FindIdInList(start, count, c.ids, id) : FindShortIdInList(start, count, c.short_ids, id);
  if (i == -1) return -1;
  return (c.amounts ? c.amounts[i] : c.float_amounts[i]) * factor;
}

double ReferenceSlotAmountInColumn(const JobFormulas& job, int kind, int layer, int column, int slot, double factor,
                                   int& id) {
  id = -1;
  if (slot < 0 || slot >= core::kSlotCount || column < 0 || column > core::kHistorySteps) return -1;
  if (job.current_step == -1) {
    if (column != 0 || !job.candidate) return -1;
    const core::SlotFormula& s = job.candidate->Slots;
    if (s.Classes[slot] != kind || s.Layers[slot] != layer || s.Ids[slot] == -1) return -1;
    return s.Amounts[slot] * factor;
  }
  if (job.current_step < 0 || job.current_step >= core::kHistorySteps) return -1;
  const core::SlotFormula& ref = job.steps[job.current_step].Slots;
  // A slot of this form may hold any class and layer, so the reference slot must match both before
  // its id is used.
  if (ref.Classes[slot] != kind || ref.Layers[slot] != layer) return -1;
  id = ref.Ids[slot];
  const core::SlotFormula* col = ColumnSlots(job, column);
  if (!col) return -1;
  const int i = FindSlotEntry(*col, kind, layer, id);
  return i == -1 ? -1 : col->Amounts[i] * factor;
}

StepDeletionPlan PlanStepDeletion(int column, int first_shown, int last_filled, bool append_mode,
                                  const core::HistoryRecord& step) {
  StepDeletionPlan plan;
  if (last_filled == -1) return plan;
  const int n = column + first_shown;
  // Job-step numbers count the candidate as 0 and step s as s + 1. With last_filled 3 and
  // first_shown 2, column 2 gives 4 and may delete; columns 0 and 1 may not.
  if (n != last_filled + 1) return plan;
  plan.allowed = true;
  plan.step = last_filled;
  plan.number = n;
  if (append_mode && last_filled >= 1) {
    // The warning is read from the record passed in, so that has to be the record of last_filled.
    // A step both measured and weighed reports the measurement.
    if (step.TrialKind == 2)
      plan.warning = DeletionWarning::kMeasured;
    else if (step.SideInt16[0] > 0 || step.SideInt16[1] > 0)
      plan.warning = DeletionWarning::kWeighed;
  }
  return plan;
}

std::string StepDeletionQuestion(const StepDeletionPlan& plan, int language) {
  static constexpr core::LocalText kQuestion{"No.%d data will be delete. Are you OK(Y/N)?\n",
                                             "No.%d のデータは削除されます。よろしいですか(Y/N)?\n",
                                             "Ban co xoa %d khong?"};
  static constexpr core::LocalText kMeasured{"Please note that the actual color has ALREADY been measured!",
                                             "実績色が既に登録されています！", "Mau thuc te da duoc dang ky!"};
  static constexpr core::LocalText kWeighed{"Please note that it has ALREADY been weighted!", "既に計量されています！",
                                            "Da co trong luong!"};
  // The question exists in the edition's three languages only.
  if (!core::IsTouchLanguage(language)) return {};
  // The chosen text serves as the format, so each translation must keep exactly one %d for the
  // number.
  std::string text = platform::text::Format(kQuestion.For(language).data(), plan.number);
  if (plan.warning == DeletionWarning::kMeasured) text += kMeasured.For(language);
  if (plan.warning == DeletionWarning::kWeighed) text += kWeighed.For(language);
  return text;
}

void RemoveHistoryStepPictures(int work, int step) { RemoveWorkPictures(2, work, step); }

void RemoveWorkPictures(int part, int work, int index) {
  // Every picture type (T, S, D) and view; views a screen never wrote are simply absent.
  for (int variant = 0; variant <= 2; ++variant)
    for (int view = 0; view <= 9; ++view) {
      const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, work, index, variant, view);
      if (path.empty()) continue;
      // The result is not looked at, so a picture that is not there does not stop the loop.
      platform::fs::DeleteFile(path);
    }
}

int DeleteHistoryStep(int work, int step, bool with_pictures, StepColorantTable& table, HistoryCursor& cursor) {
  if (step < 0 || step >= core::kHistorySteps) return -1;
  // Cleared before the write call below, so that the old step is no longer in the shared table
  // when the store is accessed.
  core::ClearHistoryStep(core::HistoryTable[step]);
  // Step s lives in row s + 1. The common list is not rebuilt, so a colorant used by this step
  // alone keeps its column.
  table[static_cast<std::size_t>(step + 1)] = StepColorantRow{};
  const int stored = core::AccessHistoryData(work, step, core::kHistoryWrite);
  // Pictures and cursor are updated whatever the store returned; a failed write shows in the
  // return value only.
  if (with_pictures) RemoveHistoryStepPictures(work, step);
  // Expects step to be the last filled one. Deleting step 0 leaves both cursor fields at -1, the
  // value that makes the candidate the reference in JobFormulas.
  cursor.last_filled = step - 1;
  if (cursor.current > cursor.last_filled) cursor.current = cursor.last_filled;
  return stored;
}

double StepTrendScale(double m) {
  static constexpr double kSeries[15] = {0, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40, 50, 80, 100};
  // An interval excludes its lower end and includes its upper one: 5 gives 5, and 5.1 gives 8.
  // Negative values fit no interval either and fall through to 100.
  for (int j = 0; j < 14; ++j)
    if (kSeries[j] < m && m <= kSeries[j + 1]) return kSeries[j + 1];
  return 100.0;
}

}  // namespace engine
