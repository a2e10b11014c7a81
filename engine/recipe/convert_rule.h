#pragma once
// The convert-rule record and its editor's operations without the dialog: the colorant maps
// by category, storing and loading the edited row, the five-target limit, the source list's
// sorts, the folder a paint-system marker names, and the mapping of a formula's colorants
// that both the formulation set-up and the convert button use.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/records/record_buffers.h"
#include "core/data/state/colorant_selection_state.h"

namespace engine {

using ConvertRule = std::span<std::uint8_t, core::kConvertRuleRecordSize>;
using ConstConvertRule = std::span<const std::uint8_t, core::kConvertRuleRecordSize>;

inline constexpr std::size_t kRuleNameOffset = 0;
inline constexpr std::size_t kRuleNameWidth = 64;
inline constexpr std::size_t kRuleFolderOffset[2] = {64, 320};  // source, target
inline constexpr std::size_t kRuleFolderWidth = 256;
inline constexpr std::size_t kColorantMapOffset[4] = {976, 7376, 13776, 20176};
inline constexpr std::size_t kRuleReservedOffset[4] = {2976, 9376, 15776, 22176};
inline constexpr std::size_t kRuleReservedWidth = 4000;
inline constexpr int kColorantMapRows = 200;
inline constexpr int kRuleTargetsPerRow = 5;

// Entry k of map row `row` of category `category`; -1 outside the map.
int RuleTarget(ConstConvertRule rule, int category, int row, int k);
std::string RuleFolder(ConstConvertRule rule, int side);
void SetRuleFolder(ConvertRule rule, int side, std::string_view folder);

// Every map entry -1 and the reserved blocks zero.
void ClearConvertRule(ConvertRule rule);

// The target candidates of the used source colorants of `category` in the rule: every entry
// but -1, ascending, each once, at most 6 for absorption and 3 for the other categories (the
// lowest kept). Source ids out of 0..99 and targets out of 0..99 are passed over.
std::vector<int> MapConvertGroup(ConstConvertRule rule, int category, const std::vector<int>& source_ids);

// Scales `count` amounts to a sum of 100 when they sum to more.
void CapAmountsAt100(double* amounts, int count);

// The paint-system folder of a chosen marker file "<folder>/<one character>.pit": the parent
// directory; empty when the path does not end in such a marker.
std::string FolderOfPaintSystemMarker(std::string_view path);

// --- The editor's row, on core::ConvertRuleEditState and a rule record.

// Writes the selected targets of the current source colorant of the current category into
// its map row, ascending and filled up with -1.
void StoreEditedRow(ConvertRule rule);
// Clears the selection and marks the targets of row `row` of the current category.
void LoadEditedRow(ConstConvertRule rule, int row);
// Flips target `target`; a sixth selected target is refused (false) and stays off.
bool ToggleRuleTarget(int target);
// Picks the source colorant at list row `k`: stores the current row and loads the picked one.
// False when it is already current or has no name in the source paint system.
bool PickRuleSource(ConvertRule rule, int k);
// Stores the current row, then shows row 0 of `category`. False when it is the current one.
bool SwitchRuleCategory(ConvertRule rule, int category);
// "Save": stores the current row, takes the record's name into ConvertRuleNames and writes the
// shared record as the current rule. AccessConvertRule's result (it reports its own failures).
int SaveEditedRule();
// "Clear Rule" after its confirmation: the shared record cleared and written as the current
// rule, the selection cleared and source 0 current.
int ClearEditedRule();
// The editor's opening state: category 0, rule 0, source 0, zoom 0, identity orders.
void ResetConvertRuleEdit();

// The source list's "Seq." and "Name" sorts (their direction flags flip first).
void SortRuleSourcesBySequence();
void SortRuleSourcesByName(const char (*names)[64]);
// "Color": `lab[id]` the colorant's L*a*b*, `has_data[id]` false for colorants without
// spectra (they come last either way).
void SortRuleSourcesByColour(const double (*lab)[3], const bool* has_data);

}  // namespace engine
