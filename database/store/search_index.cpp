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

void SetColumns(DBSearchIndexCopy& copy, int r) {
  for (int a = 0; a < 3; ++a)
    for (int c = 0; c < 3; ++c) copy.colour.tag[a][c][r] = copy.rows[r].colour_tag[a][c];
}

void CopyRows(const DBSearchIndexCopy& from, DBSearchIndexCopy& to) {
  const std::size_t n = static_cast<std::size_t>(from.count);
  std::memcpy(to.rows, from.rows, n * sizeof from.rows[0]);
  std::memcpy(to.texts, from.texts, n * sizeof from.texts[0]);
  to.count = from.count;
  RefreshColourColumns(to);
}

void BuildSet(int set, DBSearchIndexCopy& copy) {
  core::DBSetSelector = static_cast<std::int16_t>(set);
  copy.count = 0;
  copy.colour.count = 0;
  std::memset(copy.rows, 0, sizeof copy.rows);
  std::memset(copy.texts, 0, sizeof copy.texts);

  DBFilePaths paths;
  if (!ResolveDatabasePaths(set, 0, paths)) return;
  int entries = AccessDatabaseFiles(kDbCount, kPartIndex, 0, 0, paths);
  if (entries < 0) entries = 0;

  platform::fs::RecordFile index, header;
  if (paths.index.size() > kMaxDatabasePath || paths.header.size() > kMaxDatabasePath) return;
  if (!index.Open(paths.index, kDBIndexRecordSize, platform::fs::RecordFile::Access::Read)) return;
  if (!header.Open(paths.header, kDBHeaderRecordSize, platform::fs::RecordFile::Access::Read)) return;

  std::uint8_t index_bytes[kDBIndexRecordSize];
  std::uint8_t header_bytes[kHeaderTextsSize];
  DBIndexRecord record;
  for (int e = 0; e < entries && copy.count < kIndexCapacity; ++e) {
    const std::uint64_t n = static_cast<std::uint64_t>(e);
    if (index.Read(n, index_bytes) != static_cast<long long>(sizeof index_bytes)) break;
    if (header.ReadAt(n * kDBHeaderRecordSize, header_bytes) != static_cast<long long>(sizeof header_bytes)) break;
    UnpackIndexRecord(index_bytes, record);
    bool any_text = false;
    for (const auto& text : record.shortText) any_text = any_text || text[0] != 0;

    DBIndexTexts texts{};
    for (std::size_t k = 0; k < 5; ++k)
      std::memcpy(texts.text[k], header_bytes + layout::kHeaderTextOffset[k], layout::kHeaderTextWidth[k]);

    for (int t = 0; t < kDBSteps && copy.count < kIndexCapacity; ++t) {
      if (record.stepColourTag[t][0][0] == 0 && !(t == 0 && any_text)) break;
      DBIndexRow& row = copy.rows[copy.count];
      row.entry = e;
      row.step = static_cast<std::int16_t>(t);
      std::memcpy(row.colour_tag, record.stepColourTag[t], sizeof row.colour_tag);
      copy.texts[copy.count] = texts;
      SetColumns(copy, copy.count);
      ++copy.count;
    }
  }
  copy.colour.count = copy.count;
}

}  // namespace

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

bool AppendCurrentIndexRow(std::int32_t entry, std::int16_t step, const std::int16_t (&tag)[3][3],
                           const DBIndexTexts& texts) {
  DBSearchIndexCopy& current = DBSearchIndex.current;
  if (current.count < 0 || current.count >= kIndexCapacity) return false;
  DBIndexRow& row = current.rows[current.count];
  row.entry = entry;
  row.step = step;
  std::memcpy(row.colour_tag, tag, sizeof row.colour_tag);
  current.texts[current.count] = texts;
  const bool columns_current = current.colour.count == current.count;
  SetColumns(current, current.count);
  ++current.count;
  if (columns_current) current.colour.count = current.count;
  return true;
}

void RefreshColourColumns(DBSearchIndexCopy& copy) {
  const int n = copy.count < 0 ? 0 : copy.count > kIndexCapacity ? kIndexCapacity : copy.count;
  for (int r = 0; r < n; ++r) SetColumns(copy, r);
  copy.colour.count = copy.count;
}

}  // namespace database
