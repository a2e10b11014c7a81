/*
 * Builds and sorts the position lists behind the category pickers. A ListState holds slot numbers
 * in DisplayOrder, and names, colours and picks are looked up from the shared tables through those
 * numbers. The order functions flip their own direction flag, rebuild the list in the Seq.
 * direction and, for name and colour, sort it afterwards. The all-bases list reads AllBaseTable,
 * so FillAllBaseTable has to run before that list is built.
 */
#include "gui/pickers/category_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"

namespace gui::pickers {

namespace {

// The view points into the table itself, so it shows later changes there and must not outlive them
// as a saved name.
std::string_view FixedName(const char* name) { return {name, ::strnlen(name, 64)}; }

template <class Key, class Before>
void SortPositions(ListState& s, std::array<Key, core::kPickerPositions>& keys, Before before) {
  // Keys and positions are swapped together, so keys[i] keeps describing DisplayOrder[i]. The
  // comparison gets the later row's key first, and equal keys cause no swap.
  for (int i = 0; i < s.EntryCount - 1; ++i)
    for (int j = i + 1; j < s.EntryCount; ++j)
      if (before(keys[static_cast<std::size_t>(j)], keys[static_cast<std::size_t>(i)])) {
        std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
        std::swap(s.DisplayOrder[i], s.DisplayOrder[j]);
      }
}

}  // namespace

int CategorySlots(int kind) {
  // The test needs the four colorant kinds to be consecutive. Any kind not handled here has 0
  // slots, which leads to an empty list and empty picks.
  if (kind >= core::kAbsorption && kind <= core::kFlopControl) return core::kColorantSlots;
  if (kind == core::kMasterPickTarget) return core::kWorkCount;
  return kind == kCategoryAll ? 400 : 0;
}

std::string_view CategoryEntryName(int kind, int entry) {
  if (entry < 0 || entry >= CategorySlots(kind)) return {};
  if (kind == core::kMasterPickTarget) return FixedName(core::WorkTable[entry].Name);
  if (kind == kCategoryAll) return FixedName(core::AllBaseTable.Name[entry]);
  return FixedName(core::ColorantName[kind][entry]);
}

bool CategorySlotListed(int kind, int slot) {
  // Works are listed even without a name; colorant slots need one.
  return kind == core::kMasterPickTarget || !CategoryEntryName(kind, slot).empty();
}

void FillAllBaseTable(int kind) {
  core::AllBaseTableRecord& t = core::AllBaseTable;
  std::fill(std::begin(t.Number), std::end(t.Number), -1);
  std::fill(std::begin(t.Category), std::end(t.Category), -1);
  std::memset(t.Name, 0, sizeof t.Name);
  if (kind != kCategoryAll) return;
  for (int c = 0; c < core::kColorantCategories; ++c)
    for (int i = 0; i < core::kColorantSlots; ++i) {
      // Slot 7 of category 2 lands in entry 207. Unnamed slots also get number and category; their
      // empty name keeps them out of the list.
      const int e = 100 * c + i;
      std::memcpy(t.Name[e], core::ColorantName[c][i], 64);  // all 64 characters: a full name has no NUL
      t.Number[e] = i;
      t.Category[e] = c;
    }
}

void OpenCategoryList(ListState& s) {
  std::fill(std::begin(s.DisplayOrder), std::end(s.DisplayOrder), -1);
  // The order functions flip before they build, so a flag of 1 makes the first press ascending.
  std::fill(std::begin(s.SortFlags), std::end(s.SortFlags), 1);
  s.HighlightEntry = -1;
  s.EntryCount = 0;
  s.TopRow = 0;
}

void BuildCategoryList(ListState& s, int kind) {
  const int slots = CategorySlots(kind);
  std::fill(std::begin(s.DisplayOrder), std::end(s.DisplayOrder), -1);
  s.EntryCount = 0;
  for (int j = 0; j < slots; ++j) {
    // With 100 slots and the flag at 1, j = 0 reads slot 99. HighlightEntry is left alone, since
    // it holds a slot number and not a row.
    const int b = s.SortFlags[0] == 0 ? j : slots - 1 - j;
    if (CategorySlotListed(kind, b)) s.DisplayOrder[s.EntryCount++] = b;
  }
  s.TopRow = 0;
}

void CategorySeqOrder(ListState& s, int kind) {
  s.SortFlags[0] = s.SortFlags[0] == 0 ? 1 : 0;
  BuildCategoryList(s, kind);
}

void CategoryNameOrder(ListState& s, int kind, int skip_prefix) {
  s.SortFlags[1] = s.SortFlags[1] == 0 ? 1 : 0;
  BuildCategoryList(s, kind);
  static std::array<std::string, core::kPickerPositions> keys;
  for (int i = 0; i < s.EntryCount; ++i) {
    std::string_view name =
        skip_prefix == kNoNameKeys ? std::string_view{} : CategoryEntryName(kind, s.DisplayOrder[i]);
    if (skip_prefix > 0 && kind != core::kMasterPickTarget)
      name = name.size() > static_cast<std::size_t>(skip_prefix) ? name.substr(static_cast<std::size_t>(skip_prefix))
                                                                 : std::string_view{};
    keys[static_cast<std::size_t>(i)] = std::string(name);
  }
  const bool ascending = s.SortFlags[1] == 0;
  SortPositions(s, keys, [ascending](const std::string& j, const std::string& i) { return ascending ? i > j : i < j; });
}

void CategoryColorOrder(ListState& s, int kind, ColourRules rules) {
  // Leaving before the flip keeps the flag in step with what the list shows.
  if (kind == kCategoryAll) return;
  s.SortFlags[2] = s.SortFlags[2] == 0 ? 1 : 0;
  BuildCategoryList(s, kind);
  const int flag = s.SortFlags[2];
  static std::array<double, core::kPickerPositions> keys;
  for (int i = 0; i < s.EntryCount; ++i)
    keys[static_cast<std::size_t>(i)] = ColourSortKey(kind, s.DisplayOrder[i], flag, rules);
  SortPositions(s, keys, [flag](double j, double i) { return flag == 0 ? j > i : i > j; });
}

Pick CategoryPick(int kind, int entry) {
  if (entry < 0 || entry >= CategorySlots(kind)) return {};
  if (kind == kCategoryAll) return {true, core::AllBaseTable.Number[entry], core::AllBaseTable.Category[entry]};
  return {true, entry, kind};
}

}  // namespace gui::pickers
