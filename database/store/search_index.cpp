/*
 * Builds the in-memory rows that searches compare, and reads the remaining rows from the files
 * when a set outgrows them. WalkIndexRows turns index records into rows for both jobs: BuildSet
 * stores what it is offered, and ForEachRowBeyondIndex resumes the walk at the entry and step
 * where storing stopped. Searches work on the current copy, which BuildSearchIndex and
 * MakeSearchIndexCurrent overwrite from a set's own copy. A row appended to the current copy is
 * therefore gone after the next overwrite, unless that set was first rebuilt from files that hold
 * it.
 */
#include "database/store/search_index.h"

#include <cstring>

#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"

namespace database {

DBSearchIndexRecord DBSearchIndex;

namespace {

// Only the texts of a header record are needed here: its first 224 bytes.
constexpr std::size_t kHeaderTextsSize = 224;

DBSearchIndexCopy* CopyOf(int set) {
  switch (set) {
    case kGeneralSet:
      return &DBSearchIndex.general;
    case kPrivateSet:
      return &DBSearchIndex.private_set;
    case kUserSet:
      return &DBSearchIndex.user;
    default:
      return nullptr;
  }
}

// Mirrors one row into the columns and leaves colour.count alone; the callers raise it once the
// columns really match the rows.
void SetColumns(DBSearchIndexCopy& copy, int r) {
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) copy.colour.tag[a][c][r] = copy.rows[r].colour_tag[a][c];
}

// Copies only the first from.count rows, so older rows may remain in `to` past its count. The
// count must lie in 0..kIndexCapacity, as it sizes the memcpy. The overflow position travels
// along, or the tail of the set would be missed.
void CopyRows(const DBSearchIndexCopy& from, DBSearchIndexCopy& to) {
  const std::size_t n = static_cast<std::size_t>(from.count);
  std::memcpy(to.rows, from.rows, n * sizeof from.rows[0]);
  std::memcpy(to.texts, from.texts, n * sizeof from.texts[0]);
  to.count = from.count;
  to.overflowed = from.overflowed;
  to.rest_set = from.rest_set;
  to.rest_step = from.rest_step;
  to.rest_entry = from.rest_entry;
  RefreshColourColumns(to);
}

// Offers `emit` the index rows of `set` from entry `entry`, step `step` on, in index order. When
// `emit` refuses a row, `entry` and `step` name that row and the result is true; false when the
// rows ran out (or the files stopped reading).
template <class Emit>
bool WalkIndexRows(int set, int& entry, int& step, bool with_texts, Emit emit) {
  DBFilePaths paths;
  if (!ResolveDatabasePaths(set, 0, paths)) return false;
  // A failed count (-1) is treated as an empty set, so the walk ends without offering a row.
  int entries = AccessDatabaseFiles(kDbCount, kPartIndex, 0, 0, paths);
  if (entries < 0) entries = 0;

  platform::fs::RecordFile index, header;
  if (paths.index.size() > kMaxDatabasePath || paths.header.size() > kMaxDatabasePath) return false;
  if (!index.Open(paths.index, kDBIndexRecordSize, platform::fs::RecordFile::Access::Read)) return false;
  if (with_texts && !header.Open(paths.header, kDBHeaderRecordSize, platform::fs::RecordFile::Access::Read))
    return false;

  std::uint8_t index_bytes[kDBIndexRecordSize];
  std::uint8_t header_bytes[kHeaderTextsSize];
  DBIndexRecord record;
  // Only the first entry starts at the caller's step; each later one starts at 0. Resuming at
  // entry 7, step 3 offers 7/3, 7/4 and so on, then 8/0.
  for (; entry < entries; ++entry, step = 0) {
    const std::uint64_t n = static_cast<std::uint64_t>(entry);
    // A short read ends the walk with false, just like reaching the last entry; rows already
    // offered stay with the receiver.
    if (index.Read(n, index_bytes) != static_cast<long long>(sizeof index_bytes)) return false;
    if (with_texts &&
        header.ReadAt(n * kDBHeaderRecordSize, header_bytes) != static_cast<long long>(sizeof header_bytes))
      return false;
    UnpackIndexRecord(index_bytes, record);
    bool any_text = false;
    for (const auto& text : record.shortText) any_text = any_text || text[0] != 0;

    DBIndexTexts texts{};
    if (with_texts)
      for (std::size_t k = 0; k < 5; ++k)
        std::memcpy(texts.text[k], header_bytes + layout::kHeaderTextOffset[k], layout::kHeaderTextWidth[k]);

    for (; step < kDBSteps; ++step) {
      // A zero first tag value (L* at the first angle) marks the end of an entry's steps. Step 0
      // is still offered when the entry has a short text, so text searches can find an entry
      // without colour. With tags 3000, 2900, 0 the entry gives two rows; with 0 and a text, one.
      if (record.stepColourTag[step][0][0] == 0 && !(step == 0 && any_text)) break;
      DBIndexRow row{};
      row.entry = entry;
      row.step = static_cast<std::int16_t>(step);
      std::memcpy(row.colour_tag, record.stepColourTag[step], sizeof row.colour_tag);
      if (!emit(row, texts)) return true;
    }
  }
  return false;
}

void BuildSet(int set, DBSearchIndexCopy& copy) {
  core::DBSetSelector = static_cast<std::int16_t>(set);
  copy.count = 0;
  copy.colour.count = 0;
  copy.overflowed = false;
  std::memset(copy.rows, 0, sizeof copy.rows);
  std::memset(copy.texts, 0, sizeof copy.texts);

  int entry = 0, step = 0;
  // Refusing before storing leaves entry and step at the first row without room. A set of exactly
  // 40000 rows is never refused and so is not marked as overflowed; the 40001st row sets the mark.
  const bool full = WalkIndexRows(set, entry, step, true, [&copy](const DBIndexRow& row, const DBIndexTexts& texts) {
    if (copy.count >= kIndexCapacity) return false;
    copy.rows[copy.count] = row;
    copy.texts[copy.count] = texts;
    SetColumns(copy, copy.count);
    ++copy.count;
    return true;
  });
  if (full) {
    copy.overflowed = true;
    copy.rest_set = static_cast<std::int16_t>(set);
    copy.rest_entry = entry;
    copy.rest_step = static_cast<std::int16_t>(step);
  }
  copy.colour.count = copy.count;
}

}  // namespace

// BuildSet moves DBSetSelector to the set it reads, hence the reset to the general set afterwards,
// even when only another set was rebuilt.
int BuildSearchIndex(int which) {
  const bool all = which == 0;
  if (all || which == 1) BuildSet(kGeneralSet, DBSearchIndex.general);
  if (all || which == 2) BuildSet(kPrivateSet, DBSearchIndex.private_set);
  if (all || which == 3) BuildSet(kUserSet, DBSearchIndex.user);
  core::DBSetSelector = kGeneralSet;
  CopyRows(DBSearchIndex.general, DBSearchIndex.current);
  return 0;
}

bool MakeSearchIndexCurrent(int set) {
  const DBSearchIndexCopy* copy = CopyOf(set);
  if (copy == nullptr) return false;
  core::DBSetSelector = static_cast<std::int16_t>(set);
  CopyRows(*copy, DBSearchIndex.current);
  return true;
}

void ForEachRowBeyondIndex(const DBSearchIndexCopy& copy, bool with_texts,
                           const std::function<bool(const DBIndexRow&, const DBIndexTexts&)>& visit) {
  if (!copy.overflowed) return;
  int entry = copy.rest_entry, step = copy.rest_step;
  WalkIndexRows(copy.rest_set, entry, step, with_texts, visit);
}

bool AppendCurrentIndexRow(std::int32_t entry, std::int16_t step, const std::int16_t (&tag)[3][3],
                           const DBIndexTexts& texts) {
  DBSearchIndexCopy& current = DBSearchIndex.current;
  if (current.overflowed) return false;  // the row lies beyond the rest's start already
  if (current.count < 0 || current.count >= kIndexCapacity) {
    // A registration into a full copy: its rows are read from the files from here on.
    current.overflowed = true;
    // The rest is read from the set selected now, so DBSetSelector must still name the set that
    // the current copy holds.
    current.rest_set = core::DBSetSelector;
    current.rest_entry = entry;
    current.rest_step = step;
    return false;
  }
  DBIndexRow& row = current.rows[current.count];
  row.entry = entry;
  row.step = step;
  std::memcpy(row.colour_tag, tag, sizeof row.colour_tag);
  current.texts[current.count] = texts;
  // If the columns already lagged behind the rows, their count stays different, so the colour
  // search still sees that a refresh is due.
  const bool columns_current = current.colour.count == current.count;
  SetColumns(current, current.count);
  ++current.count;
  if (columns_current) current.colour.count = current.count;
  return true;
}

void RefreshColourColumns(DBSearchIndexCopy& copy) {
  // The clamp keeps the loop inside the arrays whatever the count says.
  const int n = copy.count < 0 ? 0 : copy.count > kIndexCapacity ? kIndexCapacity : copy.count;
  for (int r = 0; r < n; ++r) SetColumns(copy, r);
  copy.colour.count = copy.count;
}

}  // namespace database
