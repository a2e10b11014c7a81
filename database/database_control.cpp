/*
 * Carries out database commands on shared globals: DBControlState holds the choices, DBHitTable
 * the rows, and the selected set decides which records are reached. A search over several sets
 * reuses the one hit table, so rows are copied out with KeepHits after each set and written back
 * together by PutHits. Record functions work through the shared record buffers, so each entry has
 * to be read before its fields are used or changed. SelectDatabaseSet therefore comes before any
 * search, count, read or registration here.
 */
#include "database/database_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/store/control_state.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace database {

namespace {

// Works on whichever set was selected last, so the caller selects first. Searches involving text
// go through SearchDatabaseWithHeader3, the others through SearchDatabase; a value outside the
// enum counts as no hits.
int RunOne(ControlSearch search) {
  const DBControlStateRecord& s = DBControlState;
  switch (search) {
    case ControlSearch::kText:
      return SearchDatabaseWithHeader3(0, s.stepMode, s.coatFilter, s.classFilter, 1);
    case ControlSearch::kColour:
      return SearchDatabase(1, s.stepMode, s.coatFilter, s.classFilter);
    case ControlSearch::kTextAndColour:
      return SearchDatabaseWithHeader3(2, s.stepMode, s.coatFilter, s.classFilter, 1);
    case ControlSearch::kDeleted:
      return SearchDatabase(4, s.stepMode, s.coatFilter, s.classFilter);
    case ControlSearch::kAll:
      return SearchDatabase(5, s.stepMode, s.coatFilter, s.classFilter);
  }
  return 0;
}

}  // namespace

std::vector<KeptHit> KeepHits(int first, int count) {
  std::vector<KeptHit> rows;
  // A negative `first` skips the missing rows instead of shifting the range: first = -2 with count
  // = 5 gives rows 0 to 2.
  for (int i = std::max(first, 0); i < first + count && i < kHitCapacity; ++i)
    rows.push_back({DBHitTable.entry[i], DBHitTable.step[i], DBHitTable.set_code[i], DBHitTable.score[i],
                    DBHitTable.texture_distance[i], DBHitTable.metamerism[i]});
  return rows;
}

// Leaves DBHitTable.count alone, so the caller must set it from the returned number. Rows that do
// not fit are dropped from the end, and a negative `at` writes nothing.
int PutHits(const std::vector<KeptHit>& rows, int at) {
  int n = 0;
  for (const KeptHit& r : rows) {
    const int i = at + n;
    if (i < 0 || i >= kHitCapacity) break;
    DBHitTable.entry[i] = r.entry;
    DBHitTable.step[i] = r.step;
    DBHitTable.set_code[i] = r.set_code;
    DBHitTable.score[i] = r.score;
    DBHitTable.texture_distance[i] = r.texture_distance;
    DBHitTable.metamerism[i] = r.metamerism;
    // Selection marks are not part of KeptHit; clearing them keeps a row from inheriting the mark
    // of the hit that stood here before.
    DBHitTable.selected[i] = 0;
    ++n;
  }
  return n;
}

bool SelectDatabaseSet(int set) {
  if (set < kGeneralSet || set > kUserSet) return false;
  DBSearchScope = static_cast<std::int16_t>(set);
  return MakeSearchIndexCurrent(set);
}

// The rows in DBHitTable and hitsKept stay as they are; with DBAppendMode at 0 the next
// RunControlSearch ignores them and starts afresh.
void ClearAppendMode() {
  DBAppendMode = 0;
  DBReadingFolderCount = 0;
  std::memset(DBReadingFolderTable, 0, sizeof DBReadingFolderTable);
}

ControlSearchResult RunControlSearch(ControlSearch search) {
  DBControlStateRecord& s = DBControlState;
  if (s.useGeneral == 0 && s.usePrivate == 0 && s.useUser == 0) return ControlSearchResult::kNoSet;
  // The window's own merge rows: the kept hits of the previous search, then each set's.
  std::vector<KeptHit> merged;
  if (s.hitsKept == 1 && DBAppendMode == 1) {
    // Refused before anything is changed, so the earlier hits stay in place. With 9 folders kept
    // the search still runs and can fill folder index 9.
    if (DBReadingFolderCount > 9) return ControlSearchResult::kTooManyFolders;
    // This copy has to be made before the first RunOne, which reuses DBHitTable.
    merged = KeepHits(0, std::clamp(DBHitTable.count, 0, kHitCapacity));
  } else {
    // A fresh result holds no rows from earlier folders, so folder numbering starts again at 0.
    std::memset(DBReadingFolderTable, 0, sizeof DBReadingFolderTable);
    DBReadingFolderCount = 0;
  }
  // Indexed by set code, so the order must stay general, private, user to match kGeneralSet to
  // kUserSet.
  const int uses[3] = {s.useGeneral, s.usePrivate, s.useUser};
  for (int set = kGeneralSet; set <= kUserSet; ++set) {
    if (uses[set] == 0) continue;
    SelectDatabaseSet(set);
    const int found = std::clamp(RunOne(search), 0, kHitCapacity);
    // Rows carry their set so that their records can be found later. The private code uses the
    // folder count before it is raised, so it matches the table row filled below: with two folders
    // kept, the hits get kReadingFolderSet0 + 2 and the path goes to row 2.
    std::int16_t code = static_cast<std::int16_t>(set);
    if (set == kPrivateSet && DBAppendMode == 1)
      code = static_cast<std::int16_t>(kReadingFolderSet0 + DBReadingFolderCount);
    // The merged rows have the hit table's room; what does not fit is left out.
    const int taken = std::min(found, kHitCapacity - static_cast<int>(merged.size()));
    // With 39,990 rows merged and 25 found, only the first 10 of this set are taken.
    for (KeptHit& r : KeepHits(0, taken)) {
      r.set_code = code;
      merged.push_back(r);
    }
    // A private search without hits uses up no folder number; the next one gets the same code.
    if (set == kPrivateSet && DBAppendMode == 1 && found > 0) {
      platform::text::CopyToField(platform::text::FromField(core::SettingsBlock.PrivateDatabaseFolder),
                                  DBReadingFolderTable[DBReadingFolderCount]);
      ++DBReadingFolderCount;
    }
  }
  const int k = PutHits(merged, 0);
  DBHitTable.count = k;
  s.hitsKept = 1;
  // Runs after the count is set, because it works on the merged table rather than on one set's
  // hits.
  if (search == ControlSearch::kAll && AnyColorantFlagged()) FilterHitsBySelectedColorants();
  return ControlSearchResult::kDone;
}

bool AnyColorantFlagged() {
  for (const auto& kind : DBSearchColorantFlags)
    for (const std::int16_t flag : kind)
      if (flag != 0) return true;
  return false;
}

// A refused registration returns before the index step, and the result of that step does not
// affect the return value.
int RegisterIntoSet(int set, int op) {
  if (!SelectDatabaseSet(set)) return -1;
  if (ManageDatabaseEntry(op, 0, core::CurrentWork) == -1) return -1;
  // This operation takes the set counted from 1: the user set, code 2, is passed as 3.
  ManageDatabaseEntry(4, set + 1, 0);
  SelectDatabaseSet(set);
  return 0;
}

// Samples are 0 and 1. Type 3, for example, removes views 1 to 4 of both samples, while type 8
// removes view 0 of both but views 5, 6 and 7 of sample 1 only. A type outside 1 to 8 removes
// nothing.
void DeleteMeasurementToolImages(int t) {
  // View suffixes: 0 none, 1 "_M", 2-4 "_S15" .. "_S75", 5 "_C2", 6 "_C3", 7 "_LAB".
  const auto remove = [](int sample, int view) {
    const std::string path = core::BuildSampleImagePath(6, sample, 0, 0, 0, view);
    if (!path.empty() && platform::fs::FileExists(path)) platform::fs::DeleteFile(path);
  };
  const auto both = [&](int view) { remove(0, view), remove(1, view); };
  if (t == 2 || t == 4 || (t >= 5 && t <= 8)) both(0);
  if (t == 1 || t == 3) both(1);
  if (t == 3 || t == 4) both(2), both(3), both(4);
  if (t >= 5 && t <= 8) remove(1, 5);
  if (t == 6 || t == 8) remove(1, 6);
  if (t == 7 || t == 8) remove(1, 7);
}

namespace {

std::string Trimmed(const char* field, std::size_t width) {
  // The length is bounded by the field width because a full field may have no terminating zero.
  std::string t(field, ::strnlen(field, width));
  const std::size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

// Points into the shared header buffer, so the text belongs to the entry read last and is replaced
// by the next read.
char* SerialCode() { return reinterpret_cast<char*>(core::DBHeader3RecordBuffer + layout::Item16(3)); }

}  // namespace

int NextSerialNumber() {
  SelectDatabaseSet(kGeneralSet);
  // A negative result is treated as an empty set, so the loop does not run.
  const int count = std::max(AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0), 0);
  int largest = -1;
  for (int e = 0; e < count; ++e) {
    if (AccessDatabaseRecord(kDbRead, kPartHeader, e, 0) != 0) continue;
    const std::string code = Trimmed(SerialCode(), 16);
    if (code.size() != 13) continue;
    int n = 0;
    // The number starts after six characters and ends at the first non-digit: "ABCXYZ0000042"
    // gives 42, and a tail of "12X0000" gives 12. Without any digit it gives 0.
    for (char c : code.substr(6)) {
      if (c < '0' || c > '9') break;
      n = n * 10 + (c - '0');
    }
    largest = std::max(largest, n);
  }
  // Starting from -1 makes the first number 0 when no code qualifies.
  return largest + 1;
}

int AssignSerialNumbers(const std::string& prefix, const std::string& text, int first) {
  SelectDatabaseSet(kGeneralSet);
  const int count = std::max(AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0), 0);
  int n = first;
  for (int e = 0; e < count; ++e) {
    if (AccessDatabaseRecord(kDbRead, kPartHeader, e, 0) != 0) continue;
    // A code of blanks counts as empty; existing codes are never overwritten.
    if (!Trimmed(SerialCode(), 16).empty()) continue;
    char code[64];
    // The text takes exactly three places, cut or padded with spaces on the left. With prefix
    // "ABC", text "XYZW" and n = 42 the code is "ABCXYZ0000042", the 13 characters
    // NextSerialNumber looks for.
    std::snprintf(code, sizeof code, "%s%3.3s%07d", prefix.c_str(), text.c_str(), n);
    std::memset(SerialCode(), 0, 16);
    // At most 15 bytes are copied into the cleared field, so the last byte stays zero.
    std::memcpy(SerialCode(), code, std::min<std::size_t>(std::strlen(code), 15));
    // The header is changed in its buffer and written back whole. A failed write keeps n, so the
    // next entry gets that number and no gap arises.
    if (AccessDatabaseRecord(kDbWrite, kPartHeader, e, 0) == 0) ++n;
  }
  return n;
}

// The settings are changed and saved before any file is tried, and the paths are set even when
// files could not be made. A caller has to look at `failures`, since `created` is already true
// once creation is attempted.
FolderPreparation PreparePrivateFolder(const std::string& folder) {
  FolderPreparation result;
  platform::text::CopyToField(folder, core::SettingsBlock.PrivateDatabaseFolder);
  core::AccessSettingsFile(core::kSettingsWriteData);
  const auto in = [&folder](const char* name) { return folder + "\\" + name; };
  if (!platform::fs::FileExists(in("DBT.dat"))) {
    result.created = true;
    // Opened for appending: an existing file is never truncated.
    for (const char* name : {"DBCM.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBHB.dat", "DBT.dat", "DBTB.dat"})
      if (!platform::fs::AppendToFile(in(name), "")) result.failures.emplace_back("DBCM File Creation Fail.");
    if (!platform::fs::AppendToFile(in("A.dat"), "")) result.failures.emplace_back("ImageData File Creation Fail.");
  }
  core::DataPathTableRecord& t = core::DataPathTable;
  t.DBCMPathP = in("DBCM.dat");
  t.DBHPathP = in("DBH.dat");
  t.DBH2PathP = in("DBH2.dat");
  t.DBH3PathP = in("DBH3.dat");
  t.DBTPathP = in("DBT.dat");
  t.DBPrefixP = in("DB");
  t.DB2PrefixP = in("DB2");
  t.ImageDataBasePFolder = folder;
  return result;
}

}  // namespace database
