#pragma once
// The lists of the category pickers (the tablet editions' ten-row pickers with a strip of
// category squares): only the colorant slots that hold a named colorant, every work, or all
// named colorants of the four categories; built in the direction of the Seq. flag and then
// sorted by name (optionally past a three-character code prefix) or by colour.

#include <string_view>

#include "gui/pickers/picker_list.h"

namespace gui::pickers {

inline constexpr int kCategoryAll = 5;  // the all-bases list of these pickers

int CategorySlots(int kind);  // 100, 200 for the works, 400 for all bases, else 0
bool CategorySlotListed(int kind, int slot);
std::string_view CategoryEntryName(int kind, int entry);  // empty for -1
// Clears the table and, for the all-bases list, fills it from the colorant names.
void FillAllBaseTable(int kind);
// The opening state: every position -1, directions 1, no highlight.
void OpenCategoryList(ListState& s);
// The list in the Seq. flag's direction; the first row back at the top.
void BuildCategoryList(ListState& s, int kind);

void CategorySeqOrder(ListState& s, int kind);
// `skip_prefix`: names past that many characters of code (not the work names); kNoNameKeys
// gives every entry an empty key, so the list keeps the order it was built in.
inline constexpr int kNoNameKeys = -1;
void CategoryNameOrder(ListState& s, int kind, int skip_prefix);
// Nothing at all for the all-bases list.
void CategoryColorOrder(ListState& s, int kind, ColourRules rules = {});
// A row without an entry picks nothing; the all-bases list answers the colorant's own
// number and category.
Pick CategoryPick(int kind, int entry);

}  // namespace gui::pickers
