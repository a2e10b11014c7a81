/*
 * Writes the current work to an exchange file and reads such a file back, one fixed-size record
 * per history step. Both directions go through the shared buffer core::MeasureDataRecordBuffer:
 * CurrentHistoryStep is set to the step and SwapMeasuredDataSet then moves data between buffer and
 * work, with 0 on export and 1 on import. The export restores the step afterwards, while the
 * import leaves it at the last one read. An import checks the whole file before it changes the
 * work.
 */
#include "engine/recipe/work_data_exchange.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/data/records/history_files.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "engine/recipe/measured_data_swap.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"

namespace engine {

namespace {

namespace off = core::measure_data_layout;
constexpr std::size_t kRecord = core::kMeasureDataRecordSize;
constexpr int kPlaceHistoryStep = 1;

bool ValidWork() { return core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount; }

// The measured part of a curve set, by the current measuring conditions.
void CopyMeasured(const core::AngleSpectra& from, core::AngleSpectra& to) {
  // The counts are clamped so that a bad setting cannot index past 10 angles of 31 bands. Values
  // beyond the current counts stay as they were in the destination.
  const int g_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int b_count = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < g_count; ++g)
    for (int b = 0; b < b_count; ++b) to[g][b] = from[g][b];
}

std::string Folder(bool import) { return core::DataFolder + (import ? "\\WorkData\\Import" : "\\WorkData\\Export"); }

// Covers 310 consecutive floats, 10 curves of 31 values. The finite test is needed because NaN
// would pass both range comparisons.
bool SpectraInRange(platform::bytes::ByteReader& r, std::size_t at) {
  for (std::size_t i = 0; i < 310; ++i) {
    const float v = r.F32(at + 4 * i);
    if (!std::isfinite(v) || v < 0.0f || v > 100.0f) return false;
  }
  return true;
}

bool FiniteFloats(platform::bytes::ByteReader& r, std::size_t at, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!std::isfinite(r.F32(at + 4 * i))) return false;
  return true;
}

// A single bad field rejects the record. Ids may be -1, which marks an empty entry; amounts just
// have to be finite.
bool ValidRecord(std::span<const std::uint8_t> record) {
  platform::bytes::ByteReader r(record);
  if (!SpectraInRange(r, off::kTargetSpectra) || !SpectraInRange(r, off::kTrialSpectra) ||
      !SpectraInRange(r, off::kSubstrateSpectra))
    return false;
  // Each group is a run of 4-byte ids followed by as many floats, so the amounts of a group of 6
  // begin 24 bytes after its ids.
  const std::size_t groups[4][2] = {{off::kAbsorption, 6}, {off::kMetallic, 3}, {off::kPearl, 3}, {off::kFlop, 3}};
  for (const auto& g : groups) {
    for (std::size_t i = 0; i < g[1]; ++i)
      if (r.I32(g[0] + 4 * i) < -1) return false;
    if (!FiniteFloats(r, g[0] + 4 * g[1], g[1])) return false;
  }
  for (std::size_t i = 0; i < 15; ++i)
    if (r.I16(off::kSlotIds + 2 * i) < -1) return false;
  for (std::size_t i = 0; i < 10; ++i)
    if (r.I16(off::kAdditiveIds + 2 * i) < -1) return false;
  return FiniteFloats(r, off::kSlotPercents, 15) && FiniteFloats(r, off::kAdditiveAmounts, 10);
}

}  // namespace

// File numbers count from 1: with paint system 1 and CurrentWork 4 the name is S_WD005.dat. An
// empty result makes both transfers stop with kNoFileName.
std::string WorkDataExchangePath(bool import) {
  const int paint = core::CurrentPaintSystem;
  if ((paint != 0 && paint != 1) || !ValidWork()) return {};
  char name[32];
  std::snprintf(name, sizeof name, "\\%s_WD%03d.dat", paint == 0 ? "B" : "S", core::CurrentWork + 1);
  return Folder(import) + name;
}

bool ValidExchangeRecords(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() % kRecord != 0 || bytes.size() / kRecord > kExchangeMaxRecords) return false;
  for (std::size_t k = 0; k < bytes.size() / kRecord; ++k)
    if (!ValidRecord(bytes.subspan(k * kRecord, kRecord))) return false;
  return true;
}

ExchangeResult ExportWorkData(int measure_kind, int* records) {
  if (records) *records = 0;
  const std::string path = WorkDataExchangePath(false);
  if (path.empty()) return ExchangeResult::kNoFileName;
  // The folders before anything else: an export that cannot write its file leaves the work
  // as it was.
  platform::fs::CreateFolder(Folder(false));
  platform::fs::CreateFolder(Folder(true));
  if (!platform::fs::FolderExists(Folder(false))) return ExchangeResult::kFileError;
  const int work = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[work];
  const core::AngleSpectra& result = core::MeasurementResult.Spectra;
  // A first value of exactly 0 stands for a curve set that is not there; the target and the trials
  // are tested the same way.
  const bool measured = result[0][0] != 0.0;

  // A stored target is never replaced here. Without one, a trial measurement serves as the target
  // as well as the trial.
  if (w.TargetSpectra[0][0] == 0.0) {
    if (!measured) return ExchangeResult::kNoTarget;
    CopyMeasured(result, w.TargetSpectra);
    if (core::AccessTargetData(work, core::kTargetWrite) != 0) return ExchangeResult::kFileError;
  }
  if (measured && measure_kind == 1) {
    if (core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps) core::CurrentHistoryStep = 0;
    CopyMeasured(result, core::HistoryTable[core::CurrentHistoryStep].TrialSpectra);
    if (core::AccessHistoryData(work, core::CurrentHistoryStep, core::kHistoryWrite) != 0)
      return ExchangeResult::kFileError;
  }

  // Remembered because the loop below moves the global through the steps.
  const int current = core::CurrentHistoryStep;
  std::vector<std::uint8_t> bytes;
  for (int k = 0; k < core::kHistorySteps; ++k) {
    // Step 0 is exempt, so the file has at least one record. The test looks at the step in memory,
    // before its work file is read.
    if (k >= 1 && core::HistoryTable[k].TrialSpectra[0][0] == 0.0) break;
    // A step missing from the work files keeps what memory holds.
    core::AccessHistoryData(work, k, core::kHistoryRead);
    // Emptied for each step, so nothing of the previous record is carried into this one.
    core::ClearMeasureDataRecord();
    core::CurrentHistoryStep = k;
    SwapMeasuredDataSet(0, kPlaceHistoryStep);
    bytes.insert(bytes.end(), core::MeasureDataRecordBuffer, core::MeasureDataRecordBuffer + kRecord);
  }
  core::CurrentHistoryStep = current;
  // Written whole, so no record of an older and longer export survives.
  if (!platform::fs::WriteFileAtomically(path, bytes)) return ExchangeResult::kFileError;
  if (records) *records = static_cast<int>(bytes.size() / kRecord);
  return ExchangeResult::kDone;
}

ExchangeResult ImportWorkData(int measure_kind, int* records) {
  if (records) *records = 0;
  const std::string path = WorkDataExchangePath(true);
  if (path.empty()) return ExchangeResult::kNoFileName;
  // Counted by the record routine first, which tells the user when it cannot open the file.
  if (core::AccessMeasureDataRecord(path, core::kMeasureDataMainPart, core::kMeasureDataCount, 0) != 0)
    return ExchangeResult::kMissing;
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) return ExchangeResult::kMissing;
  // Nothing of the work has changed up to here, so a rejected file leaves it intact. Passing also
  // guarantees at least one record, which the n - 1 below relies on.
  if (!ValidExchangeRecords(*bytes)) return ExchangeResult::kInvalid;

  const int work = core::CurrentWork;
  const int n = static_cast<int>(bytes->size() / kRecord);
  // Collects failures without stopping: the remaining steps are still unpacked and written, and
  // the result is reported at the end.
  bool written = true;
  for (int i = 0; i < n; ++i) {
    std::memcpy(core::MeasureDataRecordBuffer, bytes->data() + i * kRecord, kRecord);
    // The file carries no image companion: the later image angles come in empty.
    std::memset(core::MeasureDataImageRecordBuffer, 0, core::kMeasureDataImageRecordSize);
    core::CurrentHistoryStep = i;
    SwapMeasuredDataSet(1, kPlaceHistoryStep);
    if (i == 0) {
      // The write stands left of && so that it runs even after an earlier failure.
      written = core::AccessTargetData(work, core::kTargetWrite) == 0 && written;
      if (measure_kind == 0) CopyMeasured(core::WorkTable[work].TargetSpectra, core::MeasurementResult.Spectra);
    }
    written = core::AccessHistoryData(work, i, core::kHistoryWrite) == 0 && written;
  }
  core::CurrentHistoryStep = n - 1;
  // The result spectra follow the kind of measurement: kind 0 took the target after the first
  // record, kind 1 takes the last trial.
  if (measure_kind == 1) CopyMeasured(core::HistoryTable[n - 1].TrialSpectra, core::MeasurementResult.Spectra);
  if (records) *records = n;
  return written ? ExchangeResult::kDone : ExchangeResult::kWorkFilesError;
}

}  // namespace engine
