/*
 * Runs the search variants and thins the shared hit table afterwards. A filter loads a hit's
 * record into the global record buffers, tests it there and marks a rejected row with -1; the
 * closing compaction then moves the remaining rows together in their old order. The two filters on
 * a single extra header item select the set stored with each hit before reading. The others read
 * from whichever set is already selected, so that must be the set just searched.
 */
#include "database/search/search_variants.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/data/records/record_buffers.h"
#include "core/data/state/database_set.h"
#include "core/data/work_tables.h"
#include "database/search/database_search.h"
#include "database/search/search_predicates.h"
#include "database/search/search_run.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/prompt/prompt.h"

namespace database {

int SelectedRegionIndex = 0;

namespace {

// Cuts at the first NUL, then strips white space from both ends. Without a NUL, find gives npos
// and substr takes the whole view. The cast is needed because isspace is undefined for negative
// char values.
std::string Trim(std::string_view s) {
  s = s.substr(0, s.find('\0'));
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// A stored field may fill its whole width without a closing NUL, so strnlen bounds the length. The
// view points into the buffer and shows other text once another record is loaded there.
std::string_view Field(const std::uint8_t* p, std::size_t width) {
  const char* c = reinterpret_cast<const char*>(p);
  return std::string_view(c, ::strnlen(c, width));
}

std::string_view Field(const char* c, std::size_t width) { return std::string_view(c, ::strnlen(c, width)); }

// Marks the row only. The count and the other rows stay put, so callers can drop rows while
// looping by index.
void Drop(int i) {
  DBHitTable.entry[i] = -1;
  DBHitTable.step[i] = -1;
}

// One compacted slot of the filters' own scratch tables.
struct ScratchHit {
  std::int32_t entry;
  std::int16_t step;
  std::int16_t set_code;
  double score, texture_distance, metamerism;
};
// Both colorant filters share this array, so a limit passed to CompactThroughScratch must not
// exceed 10000.
ScratchHit Scratch[10000];

// Keeps the slots whose entry and step are both set, at most `limit`; with `warn` a
// further kept hit shows the message once and ends the compaction.
void CompactThroughScratch(int limit, bool warn) {
  int kept = 0;
  const int count = std::clamp(DBHitTable.count, 0, kHitCapacity);
  for (int i = 0; i < count; ++i) {
    if (DBHitTable.entry[i] == -1 || DBHitTable.step[i] == -1) continue;
    // The test comes before the store, so 10,000 passing hits stay silent at that limit and the
    // 10,001st triggers the message and the break.
    if (kept == limit) {
      if (warn) platform::prompt::MessageBox("Search Results are more than 10,000.", "", platform::prompt::MB_OK);
      break;
    }
    Scratch[kept++] = {DBHitTable.entry[i],
                       DBHitTable.step[i],
                       DBHitTable.set_code[i],
                       DBHitTable.score[i],
                       DBHitTable.texture_distance[i],
                       DBHitTable.metamerism[i]};
  }
  // The kept rows are in Scratch by now, so the whole table can be wiped; slots from `kept` on
  // then hold -1 and zeros instead of old hits.
  std::fill(std::begin(DBHitTable.entry), std::end(DBHitTable.entry), -1);
  std::fill(std::begin(DBHitTable.step), std::end(DBHitTable.step), std::int16_t{-1});
  std::fill(std::begin(DBHitTable.set_code), std::end(DBHitTable.set_code), std::int16_t{-1});
  std::fill(std::begin(DBHitTable.score), std::end(DBHitTable.score), 0.0);
  std::fill(std::begin(DBHitTable.texture_distance), std::end(DBHitTable.texture_distance), 0.0);
  std::fill(std::begin(DBHitTable.metamerism), std::end(DBHitTable.metamerism), 0.0);
  for (int i = 0; i < kept; ++i) {
    DBHitTable.entry[i] = Scratch[i].entry;
    DBHitTable.step[i] = Scratch[i].step;
    DBHitTable.set_code[i] = Scratch[i].set_code;
    DBHitTable.score[i] = Scratch[i].score;
    DBHitTable.texture_distance[i] = Scratch[i].texture_distance;
    DBHitTable.metamerism[i] = Scratch[i].metamerism;
  }
  DBHitTable.count = kept;
}

// A used slot of a step's formula: class, id and amount.
struct UsedSlot {
  int cls;
  int id;
  float amount;
};

// The slots that the colorant filters look at: the slot view (id set, class 0..3) for
// coat codes from 100 on, else each group up to its first empty slot.
std::vector<UsedSlot> FormulaSlots() {
  std::vector<UsedSlot> slots;
  if (LoadedStepCoatCode() >= kSlotViewCoatCodes) {
    DBSlotView view;
    UnpackSlotView(core::DBStepRecordBuffer2, view);
    for (int i = 0; i < kDBSlots; ++i)
      if (view.slotIds[i] != -1 && view.slotClass[i] <= 3)
        slots.push_back({view.slotClass[i], view.slotIds[i], view.slotAmounts[i]});
    return slots;
  }
  DBStepRecord s;
  UnpackStepRecord(core::DBStepRecordBuffer, s);
  // An id of -1 ends the group: ids 12, -1, 7 give only 12. The class numbers passed below match
  // those of the slot view, so callers index their tables alike for both layouts.
  auto group = [&](int cls, const std::int32_t* ids, const float* amounts, int n) {
    for (int i = 0; i < n && ids[i] != -1; ++i) slots.push_back({cls, ids[i], amounts[i]});
  };
  group(0, s.absorptionIds, s.absorptionAmounts, 6);
  group(1, s.metallicIds, s.metallicAmounts, 3);
  group(2, s.pearlIds, s.pearlAmounts, 3);
  group(3, s.flopIds, s.flopAmounts, 3);
  return slots;
}

// Must be tested before an id is used as the second index of SelectionStates or
// DBSearchColorantFlags, since ids come straight from stored records.
bool ValidId(int id) { return id >= 0 && id < 100; }

// Reads from the buffer that the last header read filled. A width other than 16, 64 or 512 gives
// an empty string, which is then matched like a blank item.
std::string Header3Value(int width, int item) {
  const std::uint8_t* b = core::DBHeader3RecordBuffer;
  switch (width) {
    case 16:
      return Trim(Field(b + layout::Item16(item), 16));
    case 64:
      return Trim(Field(b + layout::Item64(item), 64));
    case 512:
      return Trim(Field(b + layout::Item512(item), 512));
    default:
      return std::string();
  }
}

template <class Matches>
int FilterByHeader3(int mode, int width, int item, Matches matches) {
  // Each hit is read from the set it was found in: the merged hits of several sets share entry
  // numbers.
  {
    const core::KeptDatabaseSet kept_set;
    const DatabaseReadSession session(true);
    const int count = DBHitTable.count;
    for (int i = 0; i < count; ++i) {
      core::DBSetSelector = DBHitTable.set_code[i];
      if (AccessDatabaseRecord(kDbRead, kPartHeader, DBHitTable.entry[i], DBHitTable.step[i]) != 0) {
        DBHitTable.entry[i] = -1;
        continue;
      }
      const bool match = matches(Header3Value(width, item));
      // Mode 0 drops the matches and mode 1 the rest; another mode drops only unreadable hits.
      // Setting the entry alone is enough, as CompactHitTable does not look at the step.
      if ((mode == 0 && match) || (mode == 1 && !match)) DBHitTable.entry[i] = -1;
    }
  }
  CompactHitTable();
  return DBHitTable.count;
}

}  // namespace

// Copies the rows out, wipes the hit table and copies them back, so whatever DBHitMergeTable held
// before is lost. Entries 5, -1, 9 become 5, 9 with a count of 2.
void CompactHitTable() {
  // The merge table is the scratch space, as the callers that merge sets expect.
  std::fill(std::begin(DBHitMergeTable.entry), std::end(DBHitMergeTable.entry), -1);
  std::fill(std::begin(DBHitMergeTable.step), std::end(DBHitMergeTable.step), std::int16_t{-1});
  std::fill(std::begin(DBHitMergeTable.set_code), std::end(DBHitMergeTable.set_code), std::int16_t{-1});
  std::fill(std::begin(DBHitMergeTable.score), std::end(DBHitMergeTable.score), 0.0);
  std::fill(std::begin(DBHitMergeTable.texture_distance), std::end(DBHitMergeTable.texture_distance), 0.0);
  std::fill(std::begin(DBHitMergeTable.metamerism), std::end(DBHitMergeTable.metamerism), 0.0);
  int kept = 0;
  const int count = std::clamp(DBHitTable.count, 0, kHitCapacity);
  for (int i = 0; i < count; ++i) {
    if (DBHitTable.entry[i] == -1) continue;
    CopyHitRow(DBHitMergeTable, kept, DBHitTable, i);
    ++kept;
  }
  std::fill(std::begin(DBHitTable.entry), std::end(DBHitTable.entry), -1);
  std::fill(std::begin(DBHitTable.step), std::end(DBHitTable.step), std::int16_t{-1});
  std::fill(std::begin(DBHitTable.set_code), std::end(DBHitTable.set_code), std::int16_t{-1});
  std::fill(std::begin(DBHitTable.score), std::end(DBHitTable.score), 0.0);
  std::fill(std::begin(DBHitTable.texture_distance), std::end(DBHitTable.texture_distance), 0.0);
  std::fill(std::begin(DBHitTable.metamerism), std::end(DBHitTable.metamerism), 0.0);
  DBHitTable.count = kept;
  for (int i = 0; i < kept; ++i) CopyHitRow(DBHitTable, i, DBHitMergeTable, i);
}

int SearchDatabaseWithTextList(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter) {
  return detail::RunSearch(type, stepMode, coatFilter, classFilter, true);
}

int SearchDatabaseWithHeader3(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter,
                              int foldCase) {
  const int count = SearchDatabase(type, stepMode, coatFilter, classFilter);
  if (count <= 0) return count;
  const DBHeader3Record& p = DBSearchCriteria.header3;
  // With only blank patterns the search result stands, and no entry has to be read again.
  bool any = !Trim(Field(DBSearchCriteria.comment_pattern, sizeof DBSearchCriteria.comment_pattern)).empty();
  for (int k = 0; k < 10 && !any; ++k)
    any = !Trim(Field(p.item16[k], 16)).empty() || !Trim(Field(p.item64[k], 64)).empty() ||
          !Trim(Field(p.item512[k], 512)).empty();
  if (!any) return count;

  const DatabaseReadSession session(true);
  const std::uint8_t* h3 = core::DBHeader3RecordBuffer;
  for (int i = 0; i < count; ++i) {
    // Part 7 at step 0 supplies both the extra header items and the comment, which the matches
    // below need.
    if (AccessDatabaseRecord(kDbRead, 7, DBHitTable.entry[i], 0) != 0) {
      DBHitTable.entry[i] = -1;
      continue;
    }
    bool keep = true;
    for (int k = 0; k < 10 && keep; ++k) {
      keep = MatchWildcard(Field(p.item16[k], 16), Field(h3 + layout::Item16(k), 16), foldCase) == 0 &&
             MatchWildcard(Field(p.item64[k], 64), Field(h3 + layout::Item64(k), 64), foldCase) == 0 &&
             MatchWildcard(Field(p.item512[k], 512), Field(h3 + layout::Item512(k), 512), foldCase) == 0;
    }
    if (keep)
      keep = MatchWildcard(Field(DBSearchCriteria.comment_pattern, sizeof DBSearchCriteria.comment_pattern),
                           Field(core::DBCommentRecordBuffer + layout::kCommentText, 128), foldCase) == 0;
    if (!keep) DBHitTable.entry[i] = -1;
  }
  CompactHitTable();
  return DBHitTable.count;
}

void FilterHitsByColorantState(int work) {
  if (DBHitTable.count <= 0) return;
  if (work < 0 || work >= core::kWorkCount) return;
  // The cut comes before the test: of 300 hits the last 100 are discarded unread, and fewer than
  // 200 can remain.
  if (DBHitTable.count > 200) DBHitTable.count = 200;
  const auto& states = core::WorkTable[work].SelectionStates;
  const DatabaseReadSession session(true);
  for (int i = 0; i < DBHitTable.count; ++i) {
    if (AccessDatabaseRecord(kDbRead, kPartStep, DBHitTable.entry[i], DBHitTable.step[i]) != 0) {
      Drop(i);
      continue;
    }
    for (const UsedSlot& s : FormulaSlots()) {
      // A slot of 0.0001 or less does not count as used, so its colorant may have any state. Among
      // the others, one id out of range or one state other than 1 or 2 drops the whole hit.
      if (s.amount <= 0.0001f) continue;
      if (!ValidId(s.id) || (states[s.cls][s.id] != 1 && states[s.cls][s.id] != 2)) {
        Drop(i);
        break;
      }
    }
  }
  CompactThroughScratch(200, false);
}

void FilterHitsBySelectedColorants() {
  if (DBHitTable.count <= 0) return;
  const DatabaseReadSession session(true);
  const int count = std::clamp(DBHitTable.count, 0, kHitCapacity);
  for (int i = 0; i < count; ++i) {
    if (AccessDatabaseRecord(kDbRead, kPartStep, DBHitTable.entry[i], DBHitTable.step[i]) != 0) {
      Drop(i);
      continue;
    }
    // One flagged colorant is enough, whatever its amount. A formula without slots never sets this
    // and is dropped.
    bool flagged = false;
    for (const UsedSlot& s : FormulaSlots()) {
      if (ValidId(s.id) && DBSearchColorantFlags[s.cls][s.id] == 1) {
        flagged = true;
        break;
      }
    }
    if (!flagged) Drop(i);
  }
  CompactThroughScratch(10000, true);
}

int FilterHitsByHeader3Text(int mode, int width, int item, const std::string& text) {
  if (DBHitTable.count <= 0 || item < 0 || item > 9) return DBHitTable.count;
  const std::string wanted = Trim(text);
  // A prefix test: with wanted "AB" the value "ABC" matches and "A" does not. An empty wanted text
  // matches every value, so mode 0 then drops all hits.
  return FilterByHeader3(mode, width, item,
                         [&](const std::string& value) { return value.compare(0, wanted.size(), wanted) == 0; });
}

int FilterHitsByHeader3Set(int mode, int width, int item, const std::map<std::string, std::string>& keys) {
  // An empty key set leaves the table untouched in both modes. Stored values are trimmed before
  // the lookup, so a key with outer blanks never matches.
  if (DBHitTable.count <= 0 || item < 0 || item > 9 || keys.empty()) return DBHitTable.count;
  return FilterByHeader3(mode, width, item, [&](const std::string& value) { return keys.count(value) > 0; });
}

}  // namespace database
