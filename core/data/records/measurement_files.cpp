/*
 * Moves single records between the measured-data, tolerance and convert-rule files and shared
 * global buffers. The caller fills or reads the buffer itself, so a write sends whatever the
 * buffer holds at that moment. Failures are reported either through Fail or by record_io with the
 * texts passed to it, and come back as -1. An op outside the listed ones returns 0 without opening
 * a file.
 */
#include "core/data/records/measurement_files.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/settings_block.h"
#include "core/data/tables/measure_types.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"

namespace core {

// Each image takes 720 x 520 x 3 x 4 = 4,492,800 bytes, about 27 MB for both tables, so they need
// static storage and are far too large for a stack.
MeasurementImage MeasurementImageTable[3];
MeasurementImage MeasurementImageXyzTable[3];

namespace {

using platform::fs::RecordFile;

std::int32_t Fail(std::string_view text) {
  record_io::Report(text);
  return -1;
}

}  // namespace

std::int32_t AccessMdFile(std::string_view path_view, int op, std::int64_t n) {
  const std::string path(path_view);
  const std::size_t size = kMeasureDataSetRecordSize;
  const std::span<std::uint8_t> buffer(MeasureDataSetRecordBuffer);
  RecordFile file;
  switch (op) {
    case kMdRead:
    case kMdWrite: {
      if (!file.Open(path, size, op == kMdRead ? RecordFile::Access::Read : RecordFile::Access::ReadWrite))
        return Fail("MD File Open Faile.");
      // Checked before the cast to unsigned, where -1 would turn into a huge record number.
      if (n < 0) return Fail("MD File Seek Faile.");
      if (op == kMdRead) return file.Read(static_cast<std::uint64_t>(n), buffer) < 0 ? Fail("MD File Read Faile.") : 0;
      return file.Write(static_cast<std::uint64_t>(n), buffer) ? 0 : Fail("MD File Write Faile.");
    }
    case kMdCount: {
      const auto bytes = platform::fs::FileSize(path);
      if (!bytes) return Fail("MD File Stat Faile.");
      // The division drops an incomplete last record: 40,000 bytes give 2, since 2 x 19,404 =
      // 38,808.
      return static_cast<std::int32_t>(*bytes / size);
    }
    case kMdSetLength:
      if (!file.Open(path, size, RecordFile::Access::ReadWrite)) return Fail("MD File Open Faile.");
      if (n < 0 || !file.SetLength(static_cast<std::uint64_t>(n))) return Fail("MD File Change Size Faile.");
      return 0;
    case kMdCountOrCreate:
      // An existing file is only measured; the creating open is reached when no size can be had.
      if (const auto bytes = platform::fs::FileSize(path)) return static_cast<std::int32_t>(*bytes / size);
      if (!file.Open(path, size, RecordFile::Access::ReadWriteCreate)) return Fail("MD File Open Faile.");
      return 0;
    default:
      return 0;
  }
}

std::string TolerancePath(std::string_view path) {
  const auto end = path.find('\0');
  if (end != std::string_view::npos) path = path.substr(0, end);
  const auto separator = path.find_last_of("\\/");
  // The dot is looked for in the file name alone, so a dotted folder does not count as an
  // extension: "data.v2\sample" gives "data.v2\sample.tld", and "a.b.mdat" gives "a.b.tld".
  const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  if (name.empty()) return {};
  const auto dot = name.find_last_of('.');
  // A name that is only an extension (".mdat") has no stem to put the tolerance beside.
  if (dot == 0) return {};
  std::string out(path.substr(0, path.size() - name.size()));
  out.append(dot == std::string_view::npos ? name : name.substr(0, dot)).append(".tld");
  // The name is kept in a 256-character field: a longer one is refused rather than cut.
  if (out.size() > kToleranceNameLimit) return {};
  return out;
}

std::int32_t AccessTldFile(std::string_view path, int op) {
  if (op < kTldRead || op > kTldCreate) return 0;
  const std::string tld = TolerancePath(path);
  if (tld.empty()) return Fail("Path Name Faile.");
  const std::span<std::uint8_t> buffer(ToleranceEditBuffer);
  RecordFile file;
  const auto access = op == kTldRead    ? RecordFile::Access::Read
                      : op == kTldWrite ? RecordFile::Access::ReadWrite
                                        : RecordFile::Access::ReadWriteCreate;
  // The record size is the buffer's size, so the whole tolerance file is record 0.
  if (!file.Open(tld, buffer.size(), access)) return Fail("TLD File Open Faile.");
  if (op == kTldRead) return file.Read(0, buffer) < 0 ? Fail("TLD File Read Faile.") : 0;
  return file.Write(0, buffer) ? 0 : Fail("TLD File Write Faile.");
}

std::int32_t AccessConvertRule(int op, int n) {
  if (op != kConvertRuleRead && op != kConvertRuleWrite) return 0;
  const record_io::Messages read{"Can not Open CTB File.", "CTB File Seek Error.", "Can not Read CTB File."};
  const record_io::Messages write{"Can not Open CTB File.", "CTB File Seek Error.", "Can not Write CTB File."};
  // n also indexes ConvertRuleNames, so the range is checked before either the file or the table
  // is touched.
  if (n < 0 || n >= 100) return Fail("CTB File Seek Error.");
  if (op == kConvertRuleRead) {
    if (!record_io::ReadOne(DataPathTable.ConvertPath, static_cast<std::uint64_t>(n), ConvertRuleRecordBuffer, read))
      return -1;
    // Reached only after a successful read, so a failed one leaves the listed name as it was.
    std::memcpy(ConvertRuleNames[n], ConvertRuleRecordBuffer, 64);
    return 0;
  }
  // Replaces the name alone. The rest of the record goes out as the buffer holds it, so rule n
  // must already be there, or another rule's values are stored under this name.
  std::memcpy(ConvertRuleRecordBuffer, ConvertRuleNames[n], 64);
  return record_io::WriteOne(DataPathTable.ConvertPath, static_cast<std::uint64_t>(n), ConvertRuleRecordBuffer, false,
                             write)
             ? 0
             : -1;
}

// Follows the MeasureType set at the moment of the call, not the images the tables happen to hold.
int MeasurementImageCount() { return MeasureTypeOf(MeasureConditions.MeasureType).angle_images; }

}  // namespace core
