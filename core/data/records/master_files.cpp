/*
 * Moves master records between disk files and the static arrays DbMasterTable and
 * ColorantMasterBuffers. The database master travels as one record the size of the whole table, a
 * colorant master as one record per id. A colorant write stores whatever the category's buffer
 * holds at that moment, so the buffer must be filled first, and a read into it replaces what was
 * there. The rebuild runs through the same buffers and leaves the last slot's record in them.
 */
#include "core/data/records/master_files.h"

#include <cstring>
#include <span>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_io.h"
#include "core/data/tables/colorant_tables.h"
#include "platform/fs/fs.h"

namespace core {

std::uint8_t DbMasterTable[kDbMasterEntries][kDbMasterEntrySize];
std::uint8_t ColorantMasterBuffers[4][kColorantMasterRecordSize];

namespace {

struct MasterTexts {
  const char *open, *seek, *read, *write;
};
constexpr MasterTexts kColorantTexts[4] = {
    {"Can not Open Colorrant Master File.", "着色材マスターデータファイルが異常です。",
     "着色材マスターデータファイルを読み込めません。", "着色材マスターデータファイルを書き込めません。"},
    {"Can not Open Metallic Master File.", "メタリックマスターデータファイルが異常です。",
     "メタリックマスターデータファイルを読み込めません。", "メタリックマスターデータファイルを書き込めません。"},
    {"Can not Open Pearl Master File.", "パールマスターデータファイルが異常です。",
     "パールマスターデータファイルを読み込めません。", "パールマスターデータファイルを書き込めません。"},
    {"Can not Open Flop Master File.", "FFマスターデータファイルが異常です。",
     "FFマスターデータファイルを読み込めません。", "FFマスターデータファイルを書き込めません。"}};

// Needs a category of 0 to 3, which AccessColorantMasterFile checks before it calls. The order of
// the pointers must match kColorantTexts, or a message would name another category's file.
const std::string& MasterPath(int category) {
  const DataPathTableRecord& t = DataPathTable;
  const std::string* paths[4] = {&t.CL_mPath, &t.EM_mPath, &t.EP_mPath, &t.FF_mPath};
  return *paths[category];
}

}  // namespace

std::int32_t AccessDbMasterFile(int mode) {
  // The rows lie without gaps, so 40,000 x 126 bytes can pass as a single record with index 0.
  const std::span<std::uint8_t> table(&DbMasterTable[0][0], kDbMasterTableSize);
  if (mode == kDbMasterRead)
    return record_io::ReadOne(DataPathTable.DB_mPath, 0, table,
                              {"Can not Open Data Base Master File.", "Can not Seek Data Base Master File.",
                               "Can not Read Data Base Master File."})
               ? 0
               : -1;
  if (mode == kDbMasterWrite)
    return record_io::WriteOne(DataPathTable.DB_mPath, 0, table, false,
                               {"Can not Open Data Base Master File.", "Can not Seek Data Base Master File.",
                                "Can not Write Data Base Master File."})
               ? 0
               : -1;
  return 0;
}

std::int32_t AccessColorantMasterFile(int id, int category, int mode) {
  if (category < 0 || category > 3 || (mode != kColorantMasterRead && mode != kColorantMasterWrite)) return 0;
  const MasterTexts& t = kColorantTexts[category];
  // Tested before the cast below, which would turn -1 into a huge unsigned index.
  if (id < 0) {
    record_io::Report(t.seek);
    return -1;
  }
  const auto index = static_cast<std::uint64_t>(id);
  if (mode == kColorantMasterRead)
    return record_io::ReadOne(MasterPath(category), index, ColorantMasterBuffers[category], {t.open, t.seek, t.read})
               ? 0
               : -1;
  return record_io::WriteOne(MasterPath(category), index, ColorantMasterBuffers[category], false,
                             {t.open, t.seek, t.write})
             ? 0
             : -1;
}

void ClearColorantMasterBuffer(int category) {
  if (category < 0 || category > 3) return;
  std::memset(ColorantMasterBuffers[category], 0, kColorantMasterRecordSize);
}

void RebuildColorantMasterFiles() {
  for (int category = 0; category < 4; ++category)
    for (int id = 0; id < kColorantSlots; ++id) {
      ClearColorantMasterBuffer(category);
      // The name takes the first 64 bytes and the other 149 stay zero from the clear, so the
      // fields after the name are lost from the file's record.
      std::memcpy(ColorantMasterBuffers[category], ColorantName[category][id], 64);
      // The result is not used: a record that fails does not stop the ones after it.
      AccessColorantMasterFile(id, category, kColorantMasterWrite);
    }
}

}  // namespace core
