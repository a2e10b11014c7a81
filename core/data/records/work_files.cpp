/*
 * Loads, saves and creates the work files as a set. AccessWorkFiles runs the target, output and
 * history routines in turn and merges their results. CreateEmptyWorkFiles first clears the tables
 * and buffers, then WriteEmptyWorkFiles repeats those cleared buffers through FillRecords until
 * each file has its full number of records. The clearing must come first, because the buffers
 * themselves are the source of what is written.
 */
#include "core/data/records/work_files.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/target_files.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"

namespace core {

namespace {

std::string ParentOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// Writes `count` copies of `record` from the start of the file, creating it when missing.
bool FillRecords(const std::string& path, std::span<const std::uint8_t> record, std::uint64_t count) {
  const std::string folder = ParentOf(path);
  // The result is not looked at: if the folder is still absent, the open below fails and reports
  // it.
  if (!folder.empty()) platform::fs::CreateFolder(folder);
  platform::fs::RecordFile file;
  if (!file.Open(path, record.size(), platform::fs::RecordFile::Access::ReadWriteCreate)) return false;
  // The shortcut needs both an all-zero record and an empty file. A file that already has content
  // may hold old data, so it is overwritten even with zeros.
  const bool zero = std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; });
  const auto size = file.SizeInBytes();
  if (!size) return false;
  // A new file of empty image records needs no writing: extending it gives zero bytes.
  if (zero && *size == 0) return file.SetLength(count);
  // Copies are grouped into writes of about 1 MiB, with at least one record each; `record` must
  // not be empty, as its size is the divisor. A 300,000-byte record gives 3 per chunk, so 200
  // records take 66 full writes and a last one of 2.
  const std::uint64_t per_chunk = std::max<std::uint64_t>(1, (1u << 20) / record.size());
  std::vector<std::uint8_t> chunk;
  chunk.reserve(per_chunk * record.size());
  for (std::uint64_t i = 0; i < per_chunk; ++i) chunk.insert(chunk.end(), record.begin(), record.end());
  for (std::uint64_t n = 0; n < count; n += per_chunk) {
    const std::uint64_t k = std::min(per_chunk, count - n);
    if (!file.WriteAt(n * record.size(), std::span<const std::uint8_t>(chunk).first(k * record.size()))) return false;
  }
  return true;
}

}  // namespace

int AccessWorkFiles(int mode, int work) {
  if (mode != kWorkFilesRead && mode != kWorkFilesWrite) return -1;
  const bool write = mode == kWorkFilesWrite;
  // A save is flushed to disk once, at its end.
  platform::fs::DurableOperation durable;
  bool ok = true;
  // The call stands before `&& ok`, so it still runs after an earlier failure; the other order
  // would skip the remaining records.
  for (int i = 0; i < kWorkCount; ++i) ok = AccessTargetData(i, write ? kTargetWrite : kTargetRead) == 0 && ok;
  ok = AccessOutputData(work, write ? kOutputWriteAll : kOutputReadAll, 0) == 0 && ok;
  for (int step = 0; step < kHistorySteps; ++step)
    ok = AccessHistoryData(work, step, write ? kHistoryWrite : kHistoryRead) == 0 && ok;
  return ok ? 0 : -1;
}

namespace {

std::atomic<EmptyWorkFilesStandIn> empty_files_stand_in{nullptr};

// The files of an empty set, from the cleared buffers.
int WriteEmptyWorkFiles() {
  const DataPathTableRecord& t = DataPathTable;
  // Counts are for the whole set: 200 works with 10 history steps each make 2,000 history records.
  const std::uint64_t works = kWorkCount;
  const std::uint64_t outputs = works * OutputCountOfKind(0);
  const std::uint64_t corrections = works * OutputCountOfKind(1);
  const std::uint64_t steps = works * kHistorySteps;
  // A job refers to the path and the live buffer without copying them, so neither may change until
  // the loop has finished.
  struct Job {
    const std::string& path;
    std::span<const std::uint8_t> record;
    std::uint64_t count;
  };
  const Job jobs[] = {
      {t.TDdataPath, TargetRecordBuffer, works},
      {t.TDCdataPath, TargetComplexRecordBuffer, works},
      {t.TDdataImagePath, TargetImageBuffers[0], works},
      {t.TDdataImage2Path, TargetImageBuffers[1], works},
      {t.TDdataImage3Path, TargetImageBuffers[2], works},
      {t.TLdataPath, ToleranceEditBuffer, works},
      {t.OPTdataPath, OutputRecordBuffers[0], outputs},
      {t.OPTCMPLXdataPath, OutputComplexRecordBuffers[0], outputs},
      {t.OPTdataImagePath, OutputImageBuffers[0][0], outputs},
      {t.OPTdataImage2Path, OutputImageBuffers[0][1], outputs},
      {t.OPTdataImage3Path, OutputImageBuffers[0][2], outputs},
      {t.OPT_CdataPath, OutputRecordBuffers[1], corrections},
      {t.OPTCMPLX_CdataPath, OutputComplexRecordBuffers[1], corrections},
      {t.OPT_CdataImagePath, OutputImageBuffers[1][0], corrections},
      {t.OPT_CdataImage2Path, OutputImageBuffers[1][1], corrections},
      {t.OPT_CdataImage3Path, OutputImageBuffers[1][2], corrections},
      {t.HSTdataPath, HistoryRecordBuffer, steps},
      {t.HSTSdataPath, HistorySideRecordBuffer, steps},
      {t.HSTdataImagePath, HistoryImageBuffers[0], steps},
      {t.HSTdataImage2Path, HistoryImageBuffers[1], steps},
      {t.HSTdataImage3Path, HistoryImageBuffers[2], steps},
  };
  std::vector<std::string> failed;
  // A failed file does not stop the others; the paths are gathered for a single message.
  for (const Job& job : jobs)
    if (!FillRecords(job.path, job.record, job.count)) failed.push_back(job.path);
  if (!CreateEmptyPrimaryDataFiles()) failed.push_back("PrimaryData");
  if (failed.empty()) return 0;
  std::string text = "Can not create the empty data files:";
  for (const std::string& path : failed) text.append("\n").append(path);
  record_io::Report(text);
  return -1;
}

}  // namespace

int CreateEmptyWorkFiles() {
  ClearTargetData(0);
  ClearTargetData(1);
  ClearOutputData(0);
  ClearOutputData(1);
  ClearHistoryData(0);
  ClearHistoryData(1);
  // The pointer is loaded once, so the test and the call use the same value. The acquire pairs
  // with the release in SetEmptyWorkFilesStandIn, making what the setting thread prepared
  // beforehand visible here.
  const EmptyWorkFilesStandIn stand_in = empty_files_stand_in.load(std::memory_order_acquire);
  return stand_in != nullptr ? stand_in(&WriteEmptyWorkFiles) : WriteEmptyWorkFiles();
}

void SetEmptyWorkFilesStandIn(EmptyWorkFilesStandIn stand_in) {
  empty_files_stand_in.store(stand_in, std::memory_order_release);
}

}  // namespace core
