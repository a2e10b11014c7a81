/*
 * Reads and edits the fixed-offset bytes of a convert rule and maps a formula's colorants through
 * it. The editor functions share one global edit state, where the targets of the current source
 * are held as flags and reach the record through StoreEditedRow. Picking a source or switching
 * category therefore stores the old row before loading the new one. Saving and clearing work on
 * the shared record buffer; the sorts reorder the source list and leave the record alone.
 */
#include "engine/recipe/convert_rule.h"

#include <algorithm>
#include <cstring>

#include "core/data/records/measurement_files.h"
#include "core/data/state/colorant_selection_state.h"
#include "engine/recipe/colorant_selection.h"
#include "platform/bytes/bytes.h"

namespace engine {

namespace {

// Entries are 16-bit, five to a row: category 1, row 3, k 2 gives 7376 + (3 x 5 + 2) x 2 = 7410.
// Nothing is range-checked here, so callers must keep the indices valid.
std::size_t EntryOffset(int category, int row, int k) {
  return kColorantMapOffset[category] + static_cast<std::size_t>(row * kRuleTargetsPerRow + k) * 2;
}

int GroupCap(int category) { return category == 0 ? 6 : 3; }

core::ConvertRuleEditRecord& Edit() { return core::ConvertRuleEditState; }

}  // namespace

int RuleTarget(ConstConvertRule rule, int category, int row, int k) {
  if (category < 0 || category > 3 || row < 0 || row >= kColorantMapRows || k < 0 || k >= kRuleTargetsPerRow) return -1;
  return platform::bytes::ByteReader(rule).I16(EntryOffset(category, row, k));
}

std::string RuleFolder(ConstConvertRule rule, int side) {
  return platform::bytes::ByteReader(rule).Text(kRuleFolderOffset[side & 1], kRuleFolderWidth);
}

void SetRuleFolder(ConvertRule rule, int side, std::string_view folder) {
  platform::bytes::ByteWriter(rule).Text(kRuleFolderOffset[side & 1], kRuleFolderWidth, folder);
}

// The rule's name and folders are left as they are.
void ClearConvertRule(ConvertRule rule) {
  platform::bytes::ByteWriter w(rule);
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < kColorantMapRows; ++row)
      for (int k = 0; k < kRuleTargetsPerRow; ++k) w.I16(EntryOffset(c, row, k), -1);
    w.Fill(kRuleReservedOffset[c], kRuleReservedWidth, 0);
  }
}

std::vector<int> MapConvertGroup(ConstConvertRule rule, int category, const std::vector<int>& source_ids) {
  std::vector<int> out;
  if (category < 0 || category > 3) return out;
  for (int id : source_ids) {
    if (id < 0 || id >= 100) continue;
    for (int k = 0; k < kRuleTargetsPerRow; ++k) {
      const int target = RuleTarget(rule, category, id, k);
      if (target >= 0 && target < 100) out.push_back(target);
    }
  }
  // Sorting first lets unique drop the repeats and makes the cut below keep the lowest ids: 9, 2,
  // 2, 5, 30 in category 1 becomes 2, 5, 9.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  if (out.size() > static_cast<std::size_t>(GroupCap(category)))
    out.resize(static_cast<std::size_t>(GroupCap(category)));
  return out;
}

void CapAmountsAt100(double* amounts, int count) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += amounts[i];
  if (sum <= 100.0) return;
  for (int i = 0; i < count; ++i) amounts[i] *= 100.0 / sum;
}

std::string FolderOfPaintSystemMarker(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string_view::npos) return {};
  const std::string_view file = path.substr(slash + 1);
  // One character (of any UTF-8 length) before ".pit".
  if (file.size() < 5 || file.substr(file.size() - 4) != ".pit") return {};
  const std::string_view stem = file.substr(0, file.size() - 4);
  // The size test above leaves at least one byte in the stem, so stem[0] exists. Its value gives
  // the character's length: lead byte 0xC3 means a stem of exactly 2 bytes.
  const auto lead = static_cast<unsigned char>(stem[0]);
  const std::size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (stem.size() != width) return {};
  return std::string(path.substr(0, slash));
}

void StoreEditedRow(ConvertRule rule) {
  core::ConvertRuleEditRecord& e = Edit();
  if (e.category < 0 || e.category > 3 || e.currentSource < 0 || e.currentSource >= kColorantMapRows) return;
  platform::bytes::ByteWriter w(rule);
  int k = 0;
  // A flag set at or beyond listCount is not stored. Targets 3 and 8 give the row 3, 8, -1, -1,
  // -1.
  for (int t = 0; t < e.listCount && t < 200 && k < kRuleTargetsPerRow; ++t)
    if (e.targetSelected[t] == 1) w.I16(EntryOffset(e.category, e.currentSource, k++), static_cast<std::int16_t>(t));
  for (; k < kRuleTargetsPerRow; ++k) w.I16(EntryOffset(e.category, e.currentSource, k), -1);
}

// Takes the category from the edit state but leaves currentSource alone; the caller sets it
// afterwards.
void LoadEditedRow(ConstConvertRule rule, int row) {
  core::ConvertRuleEditRecord& e = Edit();
  std::fill(std::begin(e.targetSelected), std::end(e.targetSelected), 0);
  for (int k = 0; k < kRuleTargetsPerRow; ++k) {
    const int t = RuleTarget(rule, e.category, row, k);
    if (t >= 0 && t < 200) e.targetSelected[t] = 1;
  }
}

bool ToggleRuleTarget(int target) {
  core::ConvertRuleEditRecord& e = Edit();
  if (target < 0 || target >= 200) return false;
  e.targetSelected[target] ^= 1;
  // The flip comes before the count, so a count of six includes the new target, which is then
  // switched off again.
  int selected = 0;
  for (int t = 0; t < e.listCount && t < 200; ++t) selected += e.targetSelected[t] == 1;
  if (selected >= 6) {
    e.targetSelected[target] = 0;
    return false;
  }
  return true;
}

bool PickRuleSource(ConvertRule rule, int k) {
  core::ConvertRuleEditRecord& e = Edit();
  const int position = e.sourceFirst + k;
  if (position < 0 || position >= 200) return false;
  const int id = e.sourceOrder[position];
  if (id == e.currentSource || id < 0 || id >= 100 || core::ConvertPaintSystems[0].name[e.category][id][0] == '\0')
    return false;
  // Storing must come before currentSource changes, or the old targets would be written into the
  // picked source's row.
  StoreEditedRow(rule);
  LoadEditedRow(rule, id);
  e.currentSource = id;
  return true;
}

bool SwitchRuleCategory(ConvertRule rule, int category) {
  core::ConvertRuleEditRecord& e = Edit();
  if (category == e.category || category < 0 || category > 3) return false;
  // The old row goes out under the old category; LoadEditedRow then needs the new category already
  // set to read the right map.
  StoreEditedRow(rule);
  e.category = category;
  LoadEditedRow(rule, 0);
  e.currentSource = 0;
  e.listCount = 100;
  e.sourceFirst = e.targetFirst = 0;
  return true;
}

int SaveEditedRule() {
  core::ConvertRuleEditRecord& e = Edit();
  // Done before the number check, so the record buffer holds the edits even when -1 is returned.
  StoreEditedRow(core::ConvertRuleRecordBuffer);
  const int n = e.CurrentRuleNumber;
  if (n < 0 || n >= 100) return -1;
  std::memcpy(core::ConvertRuleNames[n], core::ConvertRuleRecordBuffer + kRuleNameOffset, kRuleNameWidth);
  core::ConvertRuleNames[n][kRuleNameWidth - 1] = '\0';
  return core::AccessConvertRule(core::kConvertRuleWrite, n);
}

int ClearEditedRule() {
  core::ConvertRuleEditRecord& e = Edit();
  ClearConvertRule(core::ConvertRuleRecordBuffer);
  const int n = e.CurrentRuleNumber;
  const int result = n >= 0 && n < 100 ? core::AccessConvertRule(core::kConvertRuleWrite, n) : -1;
  // Without this, the next StoreEditedRow would write the old targets back into the cleared
  // record.
  std::fill(std::begin(e.targetSelected), std::end(e.targetSelected), 0);
  e.currentSource = 0;
  return result;
}

void ResetConvertRuleEdit() {
  core::ConvertRuleEditRecord& e = Edit();
  e.category = 0;
  e.CurrentRuleNumber = 0;
  e.LocusChartZoom = 0;
  e.currentSource = 0;
  e.listCount = 100;
  e.sourceFirst = e.targetFirst = 0;
  for (int i = 0; i < 200; ++i) e.sourceOrder[i] = e.targetOrder[i] = i;
  // Each sort flips its flag before using it. Starting from 1, the first sequence and name sorts
  // run ascending, but the first colour sort runs descending because it reads the flag the other
  // way round.
  std::fill(std::begin(e.sortDirection), std::end(e.sortDirection), 1);
  std::fill(std::begin(e.geometrySwitches), std::end(e.geometrySwitches), 1);
  std::fill(std::begin(e.targetSelected), std::end(e.targetSelected), 0);
}

void SortRuleSourcesBySequence() {
  core::ConvertRuleEditRecord& e = Edit();
  e.sortDirection[0] ^= 1;
  for (int i = 0; i < e.listCount; ++i) e.sourceOrder[i] = e.sortDirection[0] == 0 ? i : e.listCount - 1 - i;
}

void SortRuleSourcesByName(const char (*names)[64]) {
  core::ConvertRuleEditRecord& e = Edit();
  e.sortDirection[1] ^= 1;
  const bool ascending = e.sortDirection[1] == 0;
  const int n = std::min(e.listCount, 100);
  auto key = [&](int id) -> std::string {
    std::string s(names[id], strnlen(names[id], 64));
    // strcmp compares bytes as unsigned, so 0xff puts nameless colorants after ordinary names when
    // ascending; when descending, the empty string already comes last.
    if (s.empty() && ascending) s.assign(1, static_cast<char>(0xff));
    return s;
  };
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j) {
      const int cmp = std::strcmp(key(e.sourceOrder[j]).c_str(), key(e.sourceOrder[i]).c_str());
      if (ascending ? cmp < 0 : cmp > 0) std::swap(e.sourceOrder[i], e.sourceOrder[j]);
    }
}

void SortRuleSourcesByColour(const double (*lab)[3], const bool* has_data) {
  core::ConvertRuleEditRecord& e = Edit();
  e.sortDirection[2] ^= 1;
  const bool ascending = e.sortDirection[2] == 1;
  const int n = std::min(e.listCount, 100);
  double keys[100];
  for (int i = 0; i < n; ++i) {
    const int id = e.sourceOrder[i];
    const bool valid = id >= 0 && id < 100 && has_data[id];
    // Real keys reach about 1000 at most (group 9 x 100 + L* 100), so 10000 comes last ascending
    // and 0 comes last descending.
    keys[i] = valid ? ColourSortKey(lab[id][0], lab[id][1], lab[id][2], 0) : (ascending ? 10000.0 : 0.0);
  }
  ExchangeSortByKey(keys, e.sourceOrder, n, !ascending);
}

}  // namespace engine
