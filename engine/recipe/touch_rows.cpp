/*
 * Turns a stored formula into rows of grams per can and back again, and checks edits and taps on
 * those rows. Load and Store take their places from the same CanEntries list, so where a colorant
 * lands follows from its can, its class and the row order. The formula holds percentages and the
 * rows hold grams, with the can totals as the factor between them. After a row's grams change,
 * RefreshTotals has to run before Store, RowValue or CanRange, which read the kept totals and do
 * not sum the rows themselves.
 */
#include "engine/recipe/touch_rows.h"

#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"

namespace engine {

namespace {

// First index of each class in the flat grouped arrays. Layer ranges count from 0 within a class,
// so CanEntries adds this start and Store subtracts it again for `positions`.
constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

// One entry of a formula a row stands for: a grouped position, a slot or an additive.
struct Entry {
  enum Kind { kGrouped, kSlot, kAdditive } kind;
  // Counts within the array that `kind` selects; for kGrouped it already includes the class start.
  int index;
  int category;
};

// The entries of can `can` in load order: the groups in class order (or the slots of the can's
// layer), then the can's additives. One can takes the whole formula.
std::vector<Entry> CanEntries(int coat_type, const JobLayout& layout, int can, const StepFormula* f) {
  // Without a formula (Store's call) every slot is listed for each can with class 0, so slot
  // entries tell nothing about can or class there; Store passes over them and counts free slots
  // itself.
  std::vector<Entry> out;
  const core::CoatLayout& coat = core::CoatLayoutOf(coat_type);
  const bool one_can = layout.cans == 1;
  if (coat.form == core::CoatForm::kSlots) {
    // A can holds the slots of its own layer: one can the base layer, a slot given to the top
    // layer is not its paint; a layer byte of neither can belongs to no row.
    for (int s = 0; s < core::kSlotCount; ++s)
      if (!f || f->slots.Layers[s] == can) out.push_back({Entry::kSlot, s, f ? f->slots.Classes[s] : 0});
  } else if (coat.form == core::CoatForm::kGrouped) {
    const core::CoatLayer& layer = one_can ? core::kWholeGroupedLayer : coat.layer[can];
    for (int k = 0; k < 4; ++k)
      for (int i = layer.kinds[k].from; i < layer.kinds[k].to; ++i)
        out.push_back({Entry::kGrouped, kGroupStart[k] + i, k});
  } else {
    return out;
  }
  // A slot formula's first five additives are its base layer's, also in one can.
  const core::CoatRange additives =
      one_can && coat.form == core::CoatForm::kGrouped ? core::CoatRange{0, 10} : coat.layer[can].additives;
  for (int i = additives.from; i < additives.to; ++i) out.push_back({Entry::kAdditive, i, 4});
  return out;
}

// Load and Store both ask this first: a refused coat type loads no rows and stores a cleared
// formula.
bool Supported(int coat_type, const JobLayout& layout) {
  if (layout.cans == 1) return core::IsSingleLayerGrouped(coat_type) || core::IsWorkSlotCoatType(coat_type);
  return core::IsLayeredGrouped(coat_type) || core::IsWorkSlotCoatType(coat_type);
}

int IdOf(const StepFormula& f, const Entry& e) {
  return e.kind == Entry::kGrouped ? f.grouped.Ids[e.index]
         : e.kind == Entry::kSlot  ? f.slots.Ids[e.index]
                                   : f.additive_ids[e.index];
}
double PercentOf(const StepFormula& f, const Entry& e) {
  return e.kind == Entry::kGrouped ? f.grouped.Amounts[e.index]
         : e.kind == Entry::kSlot  ? f.slots.Amounts[e.index]
                                   : double{f.additives[e.index]};
}
// Additions are grams already, unlike the percentages PercentOf gives.
double AdditionOf(const StepAdditions& a, const Entry& e) {
  return e.kind == Entry::kGrouped ? a.grouped[e.index]
         : e.kind == Entry::kSlot  ? a.slots[e.index]
                                   : a.additives[e.index];
}

}  // namespace

// Rows lie can after can, which Load and Store rely on: with two cans of 14, row 14 is the top
// can's first. Only a pointer to the layout is kept, so the layout must outlive this object.
TouchRows::TouchRows(const JobLayout& layout)
    : layout_(&layout), rows_(static_cast<std::size_t>(layout.cans * layout.rows_per_can)) {
  for (std::size_t r = 0; r < rows_.size(); ++r) rows_[r].can = static_cast<int>(r) / layout.rows_per_can;
}

void TouchRows::Load(int coat_type, const RowSource& src) {
  // The can is the one field that survives a reload; it was fixed by the constructor.
  for (TouchRow& row : rows_) row = TouchRow{-1, 99, row.can, 0, 0, 0, -1};
  totals_ = {};
  dropped_ = 0;
  for (int can = 0; can < layout_->cans; ++can) {
    // Until the closing RefreshTotals the totals hold the cans' nominal quantities, the factor
    // that turns percentages into grams.
    totals_.actual[can] = src.step < 0 || src.quantity[can] == 0 ? src.first_quantity[can] : src.quantity[can];
    totals_.remain[can] = src.step <= 0 ? totals_.actual[can] : src.quantity_before[can];
  }
  if (!src.formula || !Supported(coat_type, *layout_)) {
    RefreshTotals();
    return;
  }
  const StepFormula& f = *src.formula;
  for (int can = 0; can < layout_->cans; ++can) {
    int r = can * layout_->rows_per_can;
    const int end = r + layout_->rows_per_can;
    for (const Entry& e : CanEntries(coat_type, *layout_, can, &f)) {
      const int id = IdOf(f, e);
      // Empty places are skipped without using up a row, so the loaded rows of a can have no gaps.
      if (id == -1) continue;
      if (r >= end) {
        ++dropped_;
        continue;
      }
      TouchRow& row = rows_[r++];
      row.colorant = row.colorant_at_load = id;
      row.category = e.category;
      row.actual = PercentOf(f, e) * totals_.actual[can] / 100.0;
      if (src.step < 0 || !src.additions) {
        // A candidate has nothing in the can yet: its whole amount is the addition and the remain
        // stays 0.
        row.addition = row.actual;
      } else {
        row.addition = AdditionOf(*src.additions, e);
        // The previous step's share is read at the same place, not searched by colorant: 25 %
        // there with 800 g before the additions gives a remain of 200 g.
        row.remain =
            src.step == 0 || !src.previous ? row.actual : PercentOf(*src.previous, e) * totals_.remain[can] / 100.0;
      }
    }
  }
  // Replaces the nominal quantities by the row sums: with 1000 g and percentages adding up to 98,
  // the actual total becomes 980 g.
  RefreshTotals();
}

int TouchRows::Store(int coat_type, StepFormula& f, StepAdditions* additions, std::vector<int>* positions) const {
  f = StepFormula{};
  // Layer 99 matches no can, so a later Load leaves unused slots out.
  for (int s = 0; s < core::kSlotCount; ++s) f.slots.Layers[s] = f.slots.Classes[s] = 99;
  if (additions) *additions = StepAdditions{};
  if (positions) positions->assign(rows_.size(), -1);
  if (!Supported(coat_type, *layout_)) return 0;
  int dropped = 0;
  const bool slots = core::IsSlotCoatType(coat_type);
  // Runs on across the cans, because both share one set of slots.
  int next_slot = 0;
  for (int can = 0; can < layout_->cans; ++can) {
    const std::vector<Entry> entries = CanEntries(coat_type, *layout_, can, nullptr);
    std::vector<bool> used(entries.size(), false);
    for (int r = can * layout_->rows_per_can; r < (can + 1) * layout_->rows_per_can; ++r) {
      const TouchRow& row = rows_[r];
      if (row.colorant == -1) continue;
      // 200 g in a can totalling 800 g is stored as 25 %; an empty can would divide by zero and
      // stores 0.
      const double percent = totals_.actual[can] != 0 ? row.actual * 100.0 / totals_.actual[can] : 0.0;
      // Slot formulas take every colorant row into the next free slot, whatever its class.
      int at = -1;
      if (slots && row.category < 4) {
        if (next_slot < core::kSlotCount) at = -2;
      } else {
        // Takes the first unused place of the row's class, so rows of one class keep their order
        // but close up over gaps.
        for (std::size_t k = 0; k < entries.size() && at < 0; ++k)
          if (!used[k] && entries[k].category == row.category && entries[k].kind != Entry::kSlot)
            at = static_cast<int>(k);
      }
      // A dropped row's grams are still in the can total, so the percentages stored for that can
      // then add up to less than 100.
      if (at == -1) {
        ++dropped;
        continue;
      }
      if (at == -2) {
        const int s = next_slot++;
        f.slots.Ids[s] = static_cast<std::int16_t>(row.colorant);
        f.slots.Layers[s] = static_cast<std::uint8_t>(can);
        f.slots.Classes[s] = static_cast<std::uint8_t>(row.category);
        f.slots.Amounts[s] = percent;
        if (additions) additions->slots[s] = row.addition;
        if (positions) (*positions)[r] = s;
        continue;
      }
      used[at] = true;
      const Entry& e = entries[at];
      if (positions) (*positions)[r] = e.kind == Entry::kGrouped ? e.index - kGroupStart[e.category] : e.index;
      if (e.kind == Entry::kGrouped) {
        f.grouped.Ids[e.index] = row.colorant;
        f.grouped.Amounts[e.index] = percent;
        if (additions) additions->grouped[e.index] = row.addition;
      } else {
        f.additive_ids[e.index] = static_cast<std::int16_t>(row.colorant);
        f.additives[e.index] = static_cast<float>(percent);
        if (additions) additions->additives[e.index] = static_cast<float>(row.addition);
      }
    }
  }
  return dropped;
}

// Runs Store into a scratch formula, so the places cannot drift from what a real Store would give.
std::vector<int> TouchRows::Positions(int coat_type) const {
  StepFormula f;
  std::vector<int> positions;
  Store(coat_type, f, nullptr, &positions);
  return positions;
}

void TouchRows::RefreshTotals() {
  for (int can = 0; can < 2; ++can) totals_.addition[can] = 0;
  double actual[2]{}, remain[2]{};
  for (const TouchRow& row : rows_) {
    actual[row.can] += row.actual;
    totals_.addition[row.can] += row.addition;
    remain[row.can] += row.remain;
  }
  // Only the layout's cans are written; with one can the second entries keep the 0 that Load gave
  // them.
  for (int can = 0; can < layout_->cans; ++can) {
    totals_.actual[can] = actual[can];
    totals_.remain[can] = remain[can];
  }
}

double TouchRows::RowValue(int r, AmountView view) const {
  const TouchRow& row = rows_[r];
  switch (view) {
    case AmountView::kActual:
      return row.actual;
    case AmountView::kPerMille:
      // Relative to the row's own can, not to both: 250 g in a can of 1000 g shows 250.
      return totals_.actual[row.can] != 0 ? row.actual * 1000.0 / totals_.actual[row.can] : 0.0;
    case AmountView::kAddition:
      return row.addition;
    case AmountView::kRemain:
      return row.remain;
  }
  return 0;
}

TouchRows::Range TouchRows::CanRange(int can, AmountView view, const double (&target)[2]) const {
  switch (view) {
    case AmountView::kActual:
      return {100.0, target[can]};
    case AmountView::kPerMille:
      return {0, 1000.0};
    case AmountView::kAddition:
      return {0, target[can] - totals_.remain[can]};
    case AmountView::kRemain:
      return {totals_.remain[can] / 100.0, totals_.remain[can]};
  }
  return {};
}

// Expects `rows` to contain the new colorant at `row` already. A duplicate is reported before a
// lack of room, and the same colorant in the other can or in another class is no duplicate.
BasePaintCheck CheckBasePaintRow(int coat_type, const std::vector<TouchRow>& rows, int row) {
  const TouchRow& changed = rows[row];
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (static_cast<int>(r) != row && rows[r].can == changed.can && rows[r].category == changed.category &&
        rows[r].colorant == changed.colorant)
      return BasePaintCheck::kDuplicate;
  int count[2][5] = {};
  // The class test also guards the array: an empty row's 99 would index past its end.
  for (const TouchRow& r : rows)
    if (r.colorant != -1 && r.category >= 0 && r.category <= 4) ++count[r.can][r.category];
  const core::CoatLayout& coat = core::CoatLayoutOf(coat_type);
  if (coat.form == core::CoatForm::kSlots) {
    // The pigments of both cans share the 15 slots; each can has five additives. This holds for
    // every slot coat type, not only the two the work screen opens: their rows are stored into
    // the same slots, and a row past them would be dropped when the step is stored.
    int pigments = 0;
    for (int can = 0; can < 2; ++can)
      for (int c = 0; c < 4; ++c) pigments += count[can][c];
    // Nine pigments in the base and seven in the top can make 16 and are refused, though neither
    // can alone fills the slots.
    if (pigments > core::kSlotCount || count[0][4] > 5 || count[1][4] > 5) return BasePaintCheck::kTooMany;
    return BasePaintCheck::kAccepted;
  }
  if (coat.form != core::CoatForm::kGrouped) return BasePaintCheck::kAccepted;
  // One-layer coat types have no top can; their one layer is the whole formula's.
  for (int can = 0; can < 2; ++can) {
    if (can >= coat.layers) {
      for (int c = 0; c < 5; ++c)
        if (count[can][c] > 0) return BasePaintCheck::kTooMany;
      continue;
    }
    const core::CoatLayer& layer = coat.layer[can];
    // Ranges exclude `to`, so the difference is the number of places.
    for (int c = 0; c < 4; ++c)
      if (count[can][c] > layer.kinds[c].to - layer.kinds[c].from) return BasePaintCheck::kTooMany;
    if (count[can][4] > layer.additives.to - layer.additives.from) return BasePaintCheck::kTooMany;
  }
  return BasePaintCheck::kAccepted;
}

constexpr core::LocalText kDuplicateBasePaint{"Same Base Paint has alread been used.", "原色は既に使われています。",
                                              "Mau chinh da duoc su dung."};
// The work screen words the Vietnamese refusal shorter.
constexpr core::LocalText kTooManyBasePaints{"Total Number of Base Paint is more than the prescribed.",
                                             "登録原色の数が規定を超えています", "So MAU CHINH da het."};
constexpr core::LocalText kWorkTooManyBasePaints{"Total Number of Base Paint is more than the prescribed.",
                                                 "登録原色の数が規定を超えています", "So son da het."};

const char* BasePaintCheckMessage(BasePaintCheck check, int language, bool work_screen) {
  switch (check) {
    case BasePaintCheck::kAccepted:
      return "";
    case BasePaintCheck::kDuplicate:
      return kDuplicateBasePaint.For(language).data();
    case BasePaintCheck::kTooMany:
      return (work_screen ? kWorkTooManyBasePaints : kTooManyBasePaints).For(language).data();
  }
  return "";
}

int BasePaintRowAt(int y, bool context_menu) {
  // Above the table is no row: truncating toward zero would take y 58..76 for row 0.
  if (y < 77) return -1;
  // 19.5 is the row pitch: y 96 is still row 0 (19 / 19.5), y 97 is row 1 (20 / 19.5).
  if (y <= 350) return static_cast<int>((y - 77.0) / 19.5);
  if (y <= 353) return -1;
  // The two origins differ by 4, so near a row's edge the answers part: y 373 is row 14 for the
  // picker and row 15 for the context menu. The picker's last y is 626, the menu's 622.
  const int row = static_cast<int>((y - (context_menu ? 350.0 : 354.0)) / 19.5) + 14;
  return row <= 27 ? row : -1;
}

int ContextMenuRowAt(const JobLayout& layout, int y) {
  if (layout.cans == 2) return BasePaintRowAt(y, true);
  // Above the table is no row (the pitch would truncate y 56..76 into row 0).
  if (y < 77) return -1;
  // A single can has a taller pitch: with 15 rows y 402 is row 14 and y 403 is none.
  const int row = static_cast<int>((y - 77.0) / 21.7);
  return row < layout.rows_per_can ? row : -1;
}

}  // namespace engine
