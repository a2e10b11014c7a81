/*
 * Reads maker and colour code pairs from an exported text file and builds the two dependent choice
 * lists from them. LoadMakerKeyPairs makes the table, ListMakers lists the makers, and ListCodes
 * then lists the codes of one maker. MakerLists links them by keeping the table row behind each
 * list item, so it is valid only with the table it was built from. The two find functions turn a
 * text back into its list position.
 */
#include "app/mainwindow/tools/maker_lists.h"

#include <algorithm>
#include <optional>

#include "core/data/settings_block.h"
#include "database/store/master_info.h"
#include "platform/fs/fs.h"

namespace app {

namespace {

std::string_view First20(std::string_view s) { return s.substr(0, 20); }

// The rows of listed maker `maker`: from its first row up to the next listed maker's.
std::pair<int, int> MakerSpan(const std::vector<MakerKeyPair>& table, const MakerLists& lists, int maker) {
  // With maker rows 0, 3 and 5 in a table of 9, maker 1 spans rows 3 and 4 and maker 2 spans rows
  // 5 to 8. A maker outside the list gives an empty span.
  if (maker < 0 || maker >= static_cast<int>(lists.maker_rows.size())) return {0, 0};
  const int from = lists.maker_rows[static_cast<std::size_t>(maker)];
  const int to = maker + 1 < static_cast<int>(lists.maker_rows.size())
                     ? lists.maker_rows[static_cast<std::size_t>(maker) + 1]
                     : static_cast<int>(table.size());
  return {from, to};
}

}  // namespace

std::vector<MakerKeyPair> LoadMakerKeyPairs(int first_selector, int second_selector, int capacity) {
  std::vector<MakerKeyPair> table;
  // The export must succeed before the file is read; otherwise the table stays empty.
  if (database::WriteDatabaseMasterInfo(1, first_selector, second_selector) != 0) return table;
  const std::optional<std::vector<std::uint8_t>> bytes =
      platform::fs::ReadWholeFile(core::DataFolder + "\\Information\\DBMasterInfo.txt");
  if (!bytes) return table;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  std::size_t at = 0;
  while (at < text.size() && static_cast<int>(table.size()) < capacity) {
    std::size_t end = text.find('\n', at);
    // The last line may lack its newline; it then runs to the end of the text.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    // A line without a tab is skipped and does not count towards the capacity.
    if (tab == std::string_view::npos) continue;
    MakerKeyPair p{std::string(First20(line.substr(0, tab))), std::string(First20(line.substr(tab + 1)))};
    // Empty rows stay out of the table: scanned to the end of the table, they would give the
    // last maker one empty colour code, a choice that names nothing.
    if (p.maker.empty() && p.code.empty()) continue;
    table.push_back(std::move(p));
  }
  return table;
}

std::vector<std::string> ListMakers(const std::vector<MakerKeyPair>& table, int maker_capacity, MakerLists& lists) {
  lists.maker_rows.clear();
  // The code rows belong to a maker of the previous list, so they go as well until ListCodes is
  // called again.
  lists.code_rows.clear();
  std::vector<std::string> texts;
  for (int j = 0; j < static_cast<int>(table.size()); ++j) {
    const MakerKeyPair& p = table[static_cast<std::size_t>(j)];
    if (p.maker.empty() && p.code.empty()) continue;
    // Compared with the last listed maker only, so equal makers must stand together in the table:
    // A, A, B, A would list A, B, A.
    if (!texts.empty() && First20(p.maker) == First20(texts.back())) continue;
    if (static_cast<int>(texts.size()) >= maker_capacity) break;
    texts.push_back(p.maker);
    lists.maker_rows.push_back(j);
  }
  return texts;
}

std::vector<std::string> ListCodes(const std::vector<MakerKeyPair>& table, int maker, int code_capacity,
                                   MakerLists& lists) {
  lists.code_rows.clear();
  std::vector<std::string> texts;
  const auto [from, to] = MakerSpan(table, lists, maker);
  for (int j = from; j < to && static_cast<int>(texts.size()) < code_capacity; ++j) {
    const std::string& code = table[static_cast<std::size_t>(j)].code;
    // The first row of the span is taken without a comparison, as there is no last text yet; an
    // empty code there is listed too.
    if (j != from && First20(code) == First20(texts.back())) continue;
    texts.push_back(code);
    lists.code_rows.push_back(j);
  }
  return texts;
}

// Returns a position in the maker list, not a table row, or -1 for an empty or unlisted maker. The
// whole text must match, whereas the listing compares 20 characters.
int FindListedMaker(const std::vector<MakerKeyPair>& table, const MakerLists& lists, std::string_view maker) {
  if (maker.empty()) return -1;
  for (std::size_t i = 0; i < lists.maker_rows.size(); ++i)
    if (table[static_cast<std::size_t>(lists.maker_rows[i])].maker == maker) return static_cast<int>(i);
  return -1;
}

int FindListedCode(const std::vector<MakerKeyPair>& table, const MakerLists& lists, std::string_view code,
                   std::size_t searched) {
  if (code.empty()) return -1;
  // Looks at no more than the first `searched` items, so a code listed further down counts as not
  // found.
  for (std::size_t i = 0; i < std::min(lists.code_rows.size(), searched); ++i)
    if (table[static_cast<std::size_t>(lists.code_rows[i])].code == code) return static_cast<int>(i);
  return -1;
}

}  // namespace app
