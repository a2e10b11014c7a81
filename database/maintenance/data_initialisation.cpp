/*
 * Resets the installation's data files by clearing shared record buffers in core and then writing
 * those buffers out once per work, step, colorant or rule. The buffers link a clear to the writes
 * that follow it, so a clear has to come before them. The two default-record editors start from
 * buffers that are already filled: they trim the contents and store the rest as the default
 * record. InitialiseDatabase works on files instead: it deletes and recreates the set, then fills
 * the comment file with zeros.
 */
#include "database/maintenance/data_initialisation.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/records/history_files.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "platform/fs/fs.h"

namespace database {

namespace {

constexpr int kCustomerWithVexaRecords = 20;

// The Vexa panels written per category, each as sub-record 0 and 1.
const std::vector<std::string_view>& VexaPanels(int category) {
  static const std::vector<std::string_view> kPanels[4] = {
      {"EB2"},
      {"1", "2", "3", "EB1", "EB2", "EB3"},
      {"1", "2", "3", "EB1", "EB2", "EB3", "EB4"},
      {"C01", "C02", "C03", "C04", "C05", "C06", "C07"},
  };
  // The index is not checked here; InitialisePrimaryData turns away categories outside 0..3 before
  // it asks for the panels.
  return kPanels[category];
}

constexpr const char* kDatabaseFiles[] = {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBSM.dat"};

// 2,000 comment records a write: a full disk shows within the first chunks, not after the
// whole 204.8 MB were handed to the system.
constexpr std::size_t kCommentChunkRecords = 2000;

}  // namespace

void InitialiseTargetData() {
  core::ClearTargetData(0);
  core::ClearTargetData(1);
  // Read after the clears and before the loop, so that the works are written with the default
  // record's values; a clear placed after this read could wipe them again.
  core::AccessDefaultTargetRecord(core::kDefaultTargetRead);
  for (int work = 0; work < core::kWorkCount; ++work) {
    core::AccessTargetData(work, core::kTargetWriteBuffers);
    core::AccessTargetData(work, core::kTargetRead);
  }
}

void InitialiseOutputData() {
  core::ClearOutputData(1);
  core::ClearOutputData(0);
  for (int work = 0; work < core::kWorkCount; ++work) {
    core::AccessOutputData(work, core::kOutputWriteAll, 0);
    core::AccessOutputData(work, core::kOutputWriteAll, 1);
  }
}

void InitialiseHistoryData() {
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  for (int work = 0; work < core::kWorkCount; ++work) {
    for (int step = 0; step < core::kHistorySteps; ++step) core::AccessHistoryData(work, step, core::kHistoryWrite);
  }
}

void InitialisePrimaryData(int category) {
  if (category < 0 || category > 3) return;
  core::ClearPrimaryBuffers(category);
  for (int colorant = 0; colorant < 100; ++colorant) {
    // The write mode is the base plus the category, 2 giving kPrimaryWriteTaken + 2, so the four
    // write modes must stay consecutive and in category order.
    core::WritePrimaryData(core::kPrimaryWriteTaken + category, colorant);
  }
  if (core::DeltaEVariant != kCustomerWithVexaRecords) return;
  // One zeroed record serves all the writes below. Category 0 makes 100 x 1 x 2 = 200 of them,
  // category 3 makes 100 x 7 x 2 = 1,400.
  std::memset(core::VexaPrimaryRecord, 0, sizeof core::VexaPrimaryRecord);
  for (int colorant = 0; colorant < 100; ++colorant) {
    for (std::string_view panel : VexaPanels(category)) {
      core::WriteVexaPrimaryRecord(category, colorant, panel, 0);
      core::WriteVexaPrimaryRecord(category, colorant, panel, 1);
    }
  }
}

void InitialiseConvertData() {
  std::memset(core::ConvertRuleRecordBuffer, 0, sizeof core::ConvertRuleRecordBuffer);
  for (int rule = 0; rule < 100; ++rule) {
    std::memset(core::ConvertRuleNames[rule], 0, sizeof core::ConvertRuleNames[rule]);
    core::AccessConvertRule(core::kConvertRuleWrite, rule);
  }
}

namespace {

// Offsets in the target and complex target records (their layout is the target files').
constexpr std::size_t kTargetTolerance = core::kTargetToleranceOffset;
constexpr std::size_t kComplexToleranceExtension = core::kTargetComplexToleranceOffset;
constexpr std::size_t kTargetSpectra = 64;
// The two spectra blocks lie back to back: 64 + 2480 = 2544. A change to one offset or to the size
// must keep them from overlapping.
constexpr std::size_t kTargetSubstrateSpectra = 2544;
constexpr std::size_t kSpectraBytes = 2480;
// These two checks keep the copies in StoreDefaultTolerance within the record buffers if a layout
// constant changes.
static_assert(kTargetTolerance + core::kToleranceRecordSize <= core::kTargetRecordSize);
static_assert(kComplexToleranceExtension + core::kToleranceExtensionSize <= core::kTargetComplexRecordSize);

}  // namespace

void StoreDefaultTolerance() {
  std::uint8_t tolerance[core::kToleranceRecordSize];
  std::uint8_t extension[core::kToleranceExtensionSize];
  std::memcpy(tolerance, core::TargetRecordBuffer + kTargetTolerance, sizeof tolerance);
  std::memcpy(extension, core::TargetComplexRecordBuffer + kComplexToleranceExtension, sizeof extension);
  // This clear empties the target buffers, the tolerance parts included, which is why both parts
  // are copied aside first and put back afterwards.
  core::ClearTargetData(2);
  std::memcpy(core::TargetRecordBuffer + kTargetTolerance, tolerance, sizeof tolerance);
  std::memcpy(core::TargetComplexRecordBuffer + kComplexToleranceExtension, extension, sizeof extension);
  core::AccessDefaultTargetRecord(core::kDefaultTargetWrite);
}

// Works directly on the loaded buffer: the two spectra are zeroed in place, and whatever else the
// buffer holds goes into the default record unchanged.
void StoreDefaultJobConditions() {
  std::memset(core::TargetRecordBuffer + kTargetSpectra, 0, kSpectraBytes);
  std::memset(core::TargetRecordBuffer + kTargetSubstrateSpectra, 0, kSpectraBytes);
  core::AccessDefaultTargetRecord(core::kDefaultTargetWrite);
}

bool InitialiseDatabase(const InitialiseProgress& progress) {
  bool ok = true;
  // Zeroed whole, as the comment records of the emptied database are written.
  std::memset(core::DBCommentRecordBuffer, 0, sizeof core::DBCommentRecordBuffer);
  const std::string folder = core::DataFolder + "\\DataBase";
  // Logs the failure and makes the final result false, but does not stop the run; the caller of
  // the lambda decides whether to go on.
  auto fail = [&](const char* what, const std::string& path) {
    core::WriteUserOperationLog("Data Base Initialise: cannot %s %s", what, path.c_str());
    ok = false;
  };

  for (const platform::fs::FoundFile& found : platform::fs::FindFiles(folder + "\\*.dat")) {
    if (found.is_folder) continue;
    const std::string path = folder + "\\" + found.name;
    // The files are opened without truncation below, so one left in place keeps its entries.
    if (!platform::fs::DeleteFile(path)) fail("delete", path);
  }
  if (!platform::fs::CreateFolder(folder)) fail("create the folder", folder);
  // DBCM.dat is created here with the others and opened a second time below, then with its real
  // record size, to be filled.
  for (const char* name : kDatabaseFiles) {
    const std::string path = folder + "\\" + name;
    platform::fs::RecordFile file;
    if (!file.Open(path, 1, platform::fs::RecordFile::Access::ReadWriteCreate)) fail("create", path);
  }

  const std::string comment_path = folder + "\\DBCM.dat";
  platform::fs::RecordFile comments;
  if (!comments.Open(comment_path, kDBCommentRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate)) {
    fail("open", comment_path);
    // Without the open comment file there is nothing left to do, so this failure ends the run
    // instead of being passed over.
    return false;
  }
  const std::vector<std::uint8_t> chunk(kCommentChunkRecords * kDBCommentRecordSize, 0);
  constexpr std::uint64_t kRecords = kDatabaseCommentFileSize / kDBCommentRecordSize;
  if (progress) progress(0);
  for (std::uint64_t record = 0; record < kRecords; record += kCommentChunkRecords) {
    // The last chunk may be shorter. With 5,000 records the counts would be 2,000, 2,000 and
    // 1,000, so the file never grows past kRecords records.
    const std::uint64_t count = std::min<std::uint64_t>(kCommentChunkRecords, kRecords - record);
    if (!comments.WriteAt(record * kDBCommentRecordSize,
                          std::span<const std::uint8_t>(chunk).first(count * kDBCommentRecordSize))) {
      fail("write", comment_path);
      break;  // the verdict is made; a disk that refused one chunk refuses the rest
    }
    // Integer division rounds down, so 100 is reported only once the last chunk is written; after
    // a failed write the progress stays below it.
    if (progress) progress(static_cast<int>((record + count) * 100 / kRecords));
  }
  return ok;
}

}  // namespace database
