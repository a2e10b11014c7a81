#include "database/store/master_info.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/records/master_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace database {

std::int32_t DBMasterColumnCounts[5];
std::string AppendSourceFolder;
std::string AppendDestinationFolder;

namespace {

std::string FieldText(const std::uint8_t* p, std::size_t width) {
  const char* c = reinterpret_cast<const char*>(p);
  return std::string(c, ::strnlen(c, width));
}

// The header text a selector names (0 text 3, 1 text 1, 2 text 2, 3 text 4, 4 text 5).
std::string SelectedText(const std::uint8_t* header, int selector) {
  static constexpr int kText[5] = {3, 1, 2, 4, 5};
  if (selector < 0 || selector > 4) return std::string();
  const auto f = HeaderTextField(header, kText[selector]);
  return std::string(f.data(), f.size());
}

std::string MasterInfoPath() { return core::DataFolder + "\\Information\\DBMasterInfo.txt"; }

int Mode0() {
  std::string text;
  const DBSearchIndexCopy& index = DBSearchIndex.general;
  for (int r = 0; r < std::clamp(index.count, 0, kIndexCapacity); ++r) {
    const DBIndexRow& row = index.rows[r];
    if (AccessDatabaseRecord(kDbRead, kPartStep, row.entry, row.step) != 0) continue;
    if (LoadedStepStatus() == kStatusDeleted) continue;
    if (AccessDatabaseRecord(kDbRead, kPartHeader, row.entry, row.step) != 0) continue;
    const std::uint8_t* h = core::DBHeaderRecordBuffer;
    const std::uint8_t* h3 = core::DBHeader3RecordBuffer;
    std::string fields[15];
    fields[0] = SelectedText(h, 0), fields[1] = SelectedText(h, 1), fields[2] = SelectedText(h, 2);
    fields[3] = SelectedText(h, 3), fields[4] = SelectedText(h, 4);
    for (int k = 0; k < 5; ++k) {
      fields[5 + k] = FieldText(h3 + layout::Item16(k), 16);
      fields[10 + k] = FieldText(h3 + layout::Item64(k), 64);
    }
    for (int f = 0; f < 15; ++f) text += fields[f] + (f < 14 ? "\t" : "\r\n");
  }
  return platform::fs::WriteFileAtomically(MasterInfoPath(), text) ? 0 : -1;
}

struct KeyPair {
  char key1[21];
  char key2[21];
};

int ComparePair(const KeyPair& a, const KeyPair& b) {
  const int c = std::memcmp(a.key1, b.key1, 21);
  return c != 0 ? c : std::memcmp(a.key2, b.key2, 21);
}

// The exchange sort of the lists: for i < j, rows i and j change places when row i
// compares greater.
template <class Row, class Compare>
void ExchangeSort(Row* rows, int n, Compare greater) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (greater(rows[i], rows[j])) std::swap(rows[i], rows[j]);
}

std::vector<KeyPair> Pairs;

int Mode1(int first, int second) {
  DBFilePaths paths;
  ResolveDatabasePaths(kGeneralSet, 0, paths);
  platform::fs::RecordFile header;
  if (paths.header.size() > kMaxDatabasePath ||
      !header.Open(paths.header, kDBHeaderRecordSize, platform::fs::RecordFile::Access::Read))
    return -1;
  int entries = AccessDatabaseFiles(kDbCount, kPartIndex, 0, 0, paths);
  if (entries < 0) entries = 0;
  Pairs.clear();
  std::uint8_t texts[224];
  for (int e = 0; e < entries; ++e) {
    if (header.ReadAt(static_cast<std::uint64_t>(e) * kDBHeaderRecordSize, texts) !=
        static_cast<long long>(sizeof texts))
      return -1;
    KeyPair p{};
    const std::string k1 = SelectedText(texts, first), k2 = SelectedText(texts, second);
    std::memcpy(p.key1, k1.data(), std::min<std::size_t>(k1.size(), 20));
    std::memcpy(p.key2, k2.data(), std::min<std::size_t>(k2.size(), 20));
    const bool known =
        std::any_of(Pairs.begin(), Pairs.end(), [&](const KeyPair& q) { return ComparePair(p, q) == 0; });
    if (!known && Pairs.size() < 50000) Pairs.push_back(p);
  }
  header.Close();
  ExchangeSort(Pairs.data(), static_cast<int>(Pairs.size()),
               [](const KeyPair& a, const KeyPair& b) { return ComparePair(a, b) > 0; });
  std::string text;
  for (const KeyPair& p : Pairs) text += platform::text::Format("%s\t%s\r\n", p.key1, p.key2);
  return platform::fs::WriteFileAtomically(MasterInfoPath(), text) ? 0 : -1;
}

constexpr std::size_t kColumnOffset[5] = {0, 13, 26, 39, 52};

// One 12-character key cell of the master table, as a 13-byte value for the sort.
struct KeyCell {
  char key[13];
};
KeyCell Column[core::kDbMasterEntries];

int Mode2() {
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  std::fill(std::begin(DBMasterColumnCounts), std::end(DBMasterColumnCounts), 0);
  const DBSearchIndexCopy& index = DBSearchIndex.general;
  std::int32_t last_entry = -1;
  for (int r = 0; r < std::clamp(index.count, 0, kIndexCapacity); ++r) {
    // The rows of one entry carry its one header.
    if (index.rows[r].entry == last_entry) continue;
    last_entry = index.rows[r].entry;
    if (AccessDatabaseRecord(kDbRead, kPartHeader, last_entry, 0) != 0) continue;
    for (int l = 0; l < 5; ++l) {
      std::string key = SelectedText(core::DBHeaderRecordBuffer, l).substr(0, 12);
      if (key.empty()) continue;
      char cell[13] = {};
      std::memcpy(cell, key.data(), key.size());
      std::int32_t& n = DBMasterColumnCounts[l];
      bool known = false;
      for (int i = 0; i < n && !known; ++i)
        known = std::memcmp(core::DbMasterTable[i] + kColumnOffset[l], cell, 12) == 0;
      if (known || n >= core::kDbMasterEntries) continue;
      std::memcpy(core::DbMasterTable[n] + kColumnOffset[l], cell, 13);
      ++n;
    }
  }
  for (int l = 0; l < 5; ++l) {
    const int n = DBMasterColumnCounts[l];
    if (n <= 1) continue;
    for (int i = 0; i < n; ++i) std::memcpy(Column[i].key, core::DbMasterTable[i] + kColumnOffset[l], 13);
    ExchangeSort(Column, n, [](const KeyCell& a, const KeyCell& b) { return std::memcmp(a.key, b.key, 12) > 0; });
    for (int i = 0; i < n; ++i) std::memcpy(core::DbMasterTable[i] + kColumnOffset[l], Column[i].key, 13);
  }
  return 0;
}

DBFilePaths FolderPaths(const std::string& folder, int entry) {
  DBFilePaths p;
  const std::string number = platform::text::Format("%09d.dat", entry);
  p.header = folder + "\\DBH.dat";
  p.header_image = folder + "\\DBH2.dat";
  p.header3 = folder + "\\DBH3.dat";
  p.index = folder + "\\DBT.dat";
  p.comment = folder + "\\DBCM.dat";
  p.spare = folder + "\\DBSM.dat";
  p.step = folder + "\\DB" + number;
  p.step_image = folder + "\\DB2" + number;
  return p;
}

// The flop-control renumbering of AppendFolderDatabase: 5 becomes 7, then 6 becomes 5.
template <class T>
void Renumber(T& id) {
  if (id == 5) id = 7;
  if (id == 6) id = 5;
}

}  // namespace

int WriteDatabaseMasterInfo(int mode, int firstSelector, int secondSelector) {
  switch (mode) {
    case 0:
      return Mode0();
    case 1:
      return Mode1(firstSelector, secondSelector);
    case 2:
      return Mode2();
    default:
      return -1;
  }
}

void RearrangeHeaderTexts(const std::int32_t (&mapping)[5]) {
  const int entries = AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0);
  if (entries <= 0) return;
  for (int e = 0; e < entries; ++e) {
    if (AccessDatabaseRecord(kDbRead, kPartHeader, e, 0) != 0) continue;
    char slots[5][64] = {};
    for (int k = 0; k < 5; ++k) {
      const auto f = HeaderTextField(core::DBHeaderRecordBuffer, k + 1);
      std::memcpy(slots[k], f.data(), f.size());
    }
    char destination[5][64] = {};
    for (int k = 0; k < 5; ++k) {
      const int to = mapping[k];
      if (to < 0 || to > 4) continue;
      std::memcpy(destination[to], slots[k], layout::kHeaderTextWidth[to]);
    }
    for (int k = 0; k < 5; ++k) {
      destination[k][layout::kHeaderTextWidth[k] - 1] = '\0';
      std::memcpy(core::DBHeaderRecordBuffer + layout::kHeaderTextOffset[k], destination[k],
                  layout::kHeaderTextWidth[k]);
    }
    AccessDatabaseRecord(kDbWrite, kPartHeader, e, 0);
  }
}

int AppendFolderDatabase() {
  if (AppendSourceFolder.empty() || AppendDestinationFolder.empty()) return -1;
  const int sources = AccessDatabaseFiles(kDbCount, kPartIndex, 0, 0, FolderPaths(AppendSourceFolder, 0));
  const int c = AccessDatabaseFiles(kDbCount, kPartIndex, 0, 0, FolderPaths(AppendDestinationFolder, 0));
  if (sources <= 0 || c <= 0) return -1;
  for (int i = 0; i < sources; ++i) {
    if (AccessDatabaseFiles(kDbRead, kPartAll, i, 0, FolderPaths(AppendSourceFolder, i)) != 0) continue;
    DBStepRecord step;
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    if (step.coatCode < kSlotViewCoatCodes) {
      for (int k = 0; k < 3; ++k) Renumber(step.flopIds[k]);
      PackStepRecord(step, core::DBStepRecordBuffer);
    } else {
      // The slot view keeps its flop-control colorants among the slots of class 3.
      DBSlotView view;
      UnpackSlotView(core::DBStepRecordBuffer2, view);
      for (int k = 0; k < kDBSlots; ++k)
        if (view.slotClass[k] == 3) Renumber(view.slotIds[k]);
      PackSlotView(view, core::DBStepRecordBuffer2);
    }
    DBCommentRecord comment;
    UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    for (auto& id : comment.auxMaterialIds) Renumber(id);
    PackCommentRecord(comment, core::DBCommentRecordBuffer);
    // Only step 0 arrives, so only its colour tag may stand in the index record.
    DBIndexRecord index;
    UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    for (int s = 1; s < kDBSteps; ++s) std::memset(index.stepColourTag[s], 0, sizeof index.stepColourTag[s]);
    PackIndexRecord(index, core::DBIndexRecordBuffer);
    AccessDatabaseFiles(kDbWrite, kPartAll, c + i, 0, FolderPaths(AppendDestinationFolder, c + i));
  }
  return 0;
}

int AccessSecondIndexRecord(int op, int /*spare1*/, int entry, int /*spare2*/) {
  DBFilePaths paths;
  std::string path;
  const int set = core::DBSetSelector;
  if (set >= 0 && set <= 2 && ResolveDatabasePaths(set, entry, paths)) path = paths.index2;
  return AccessSecondIndexFile(op, path, entry);
}

int AccessSecondIndexFile(int op, const std::string& path, int entry) {
  if ((op != 0 && op != 1) || path.empty() || path.size() > kMaxDatabasePath || entry < 0) return -1;
  platform::fs::RecordFile file;
  const std::uint64_t n = static_cast<std::uint64_t>(entry);
  if (op == 0) {
    if (!file.Open(path, kDBIndexRecordSize, platform::fs::RecordFile::Access::Read)) return -1;
    if (file.Read(n, core::DBIndexRecordBuffer) != static_cast<long long>(kDBIndexRecordSize)) return -1;
    return 0;
  }
  if (!file.Open(path, kDBIndexRecordSize, platform::fs::RecordFile::Access::ReadWrite)) return -1;
  return file.Write(n, core::DBIndexRecordBuffer) ? 0 : -1;
}

void SplitFormulaLayers(LayerSplitFormula& in, LayerSplitFormula& out, SlotList& slots, double& layer1Total,
                        double& layer2Total, int direction, int kind) {
  layer1Total = layer2Total = 0.0;
  if ((direction != 0 && direction != 1) || kind < 0 || kind > 4) return;
  LayerSplitFormula& from = direction == 0 ? in : out;
  LayerSplitFormula& to = direction == 0 ? out : in;
  if (kind == 4) {
    if (direction == 0) {
      for (int i = 0; i < 6; ++i) slots.ids[i] = from.absorption_ids[i], slots.amounts[i] = from.absorption_amounts[i];
      for (int i = 0; i < 3; ++i) {
        slots.ids[6 + i] = from.metallic_ids[i], slots.amounts[6 + i] = from.metallic_amounts[i];
        slots.ids[9 + i] = from.pearl_ids[i], slots.amounts[9 + i] = from.pearl_amounts[i];
        slots.ids[12 + i] = from.flop_ids[i], slots.amounts[12 + i] = from.flop_amounts[i];
      }
    } else {
      for (int i = 0; i < 6; ++i) to.absorption_ids[i] = slots.ids[i], to.absorption_amounts[i] = slots.amounts[i];
      for (int i = 0; i < 3; ++i) {
        to.metallic_ids[i] = slots.ids[6 + i], to.metallic_amounts[i] = slots.amounts[6 + i];
        to.pearl_ids[i] = slots.ids[9 + i], to.pearl_amounts[i] = slots.amounts[9 + i];
        to.flop_ids[i] = slots.ids[12 + i], to.flop_amounts[i] = slots.amounts[12 + i];
      }
    }
    std::copy(std::begin(from.layer_flags), std::end(from.layer_flags), to.layer_flags);
    std::copy(std::begin(from.class_codes), std::end(from.class_codes), to.class_codes);
    for (int i = 0; i < 15; ++i) {
      if (slots.ids[i] == -1) continue;
      (from.layer_flags[i] == 0 ? layer1Total : layer2Total) += slots.amounts[i];
    }
    return;
  }
  if (kind == 1) {
    std::copy(std::begin(from.absorption_ids), std::end(from.absorption_ids), to.absorption_ids);
    std::copy(std::begin(from.absorption_amounts), std::end(from.absorption_amounts), to.absorption_amounts);
    to.flop_ids[0] = from.flop_ids[0], to.flop_amounts[0] = from.flop_amounts[0];
  } else {
    std::copy(std::begin(from.absorption_ids), std::end(from.absorption_ids), to.absorption_ids);
    std::copy(std::begin(from.absorption_amounts), std::end(from.absorption_amounts), to.absorption_amounts);
    std::copy(std::begin(from.metallic_ids), std::end(from.metallic_ids), to.metallic_ids);
    std::copy(std::begin(from.metallic_amounts), std::end(from.metallic_amounts), to.metallic_amounts);
    std::copy(std::begin(from.pearl_ids), std::end(from.pearl_ids), to.pearl_ids);
    std::copy(std::begin(from.pearl_amounts), std::end(from.pearl_amounts), to.pearl_amounts);
    std::copy(std::begin(from.flop_ids), std::end(from.flop_ids), to.flop_ids);
    std::copy(std::begin(from.flop_amounts), std::end(from.flop_amounts), to.flop_amounts);
  }
  auto sum = [](const std::int32_t* ids, const double* amounts, int a, int b) {
    double t = 0.0;
    for (int i = a; i <= b; ++i)
      if (ids[i] != -1) t += amounts[i];
    return t;
  };
  const LayerSplitFormula& f = from;
  switch (kind) {
    case 0:
      layer1Total = sum(f.absorption_ids, f.absorption_amounts, 0, 5) + sum(f.metallic_ids, f.metallic_amounts, 0, 2) +
                    sum(f.pearl_ids, f.pearl_amounts, 0, 2) + sum(f.flop_ids, f.flop_amounts, 0, 2);
      break;
    case 1:
      layer1Total = sum(f.absorption_ids, f.absorption_amounts, 0, 5) + sum(f.flop_ids, f.flop_amounts, 0, 0);
      break;
    case 2:
      layer1Total = sum(f.absorption_ids, f.absorption_amounts, 0, 3) + sum(f.flop_ids, f.flop_amounts, 0, 0);
      layer2Total = sum(f.absorption_ids, f.absorption_amounts, 4, 5) + sum(f.metallic_ids, f.metallic_amounts, 0, 2) +
                    sum(f.pearl_ids, f.pearl_amounts, 0, 2) + sum(f.flop_ids, f.flop_amounts, 1, 2);
      break;
    case 3:
      layer1Total = sum(f.absorption_ids, f.absorption_amounts, 0, 3) + sum(f.metallic_ids, f.metallic_amounts, 0, 2) +
                    sum(f.pearl_ids, f.pearl_amounts, 0, 2) + sum(f.flop_ids, f.flop_amounts, 0, 1);
      layer2Total = sum(f.absorption_ids, f.absorption_amounts, 4, 5) + sum(f.flop_ids, f.flop_amounts, 2, 2);
      break;
    default:
      break;
  }
}

}  // namespace database
