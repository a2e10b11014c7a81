/*
 * Reads, writes, counts, resizes and creates the files of two record families. The public routines
 * only work out a path and pick a buffer, a count variable and message texts; Access then carries
 * out the operation, taking the buffer's size as the record size. AccessMeasureDataFile and
 * AccessMeasureDataSet run one operation over a main file and its companions with the same record
 * number, so record n of each file belongs together. Data pass through the global buffers: a write
 * stores what they hold, and a read overwrites it.
 */
#include "core/data/records/measure_data_files.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/data/records/image_stores.h"
#include "core/data/records/record_io.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace core {

std::uint8_t MeasureDataImageRecordBuffer[kMeasureDataImageRecordSize];
std::uint8_t MeasureDataSetRecordBuffer4[kMeasureDataSetRecord4Size];
std::uint8_t MeasureDataSetRecordBuffer5[kMeasureDataSetRecord5Size];
std::int32_t MeasureDataRecordCount = 0;
std::int32_t MeasureDataSetRecordCount = 0;
MeasureBrowserListRecord MeasureBrowserList;

namespace {

using platform::fs::RecordFile;

struct Texts {
  std::string_view open, seek, read, write, create;
};
constexpr Texts kShown{"Can not Open Measure Data file.", "Measure Data File is incorrrect.",
                       "Can not Read Measure Data file.", "Can not Write Measure Data file.",
                       "Fail Cleate Measure Data File."};
constexpr Texts kSilent{};

// How a create treats a file: main files count (0 for a new one); the image companion of
// the measure-and-formulation file counts an existing file and leaves the main file's count
// when it makes a new one; the set's companions only create.
enum class CreateKind { kCountAlways, kCountExisting, kCreateOnly };

std::int32_t Access(const std::string& path, std::span<std::uint8_t> buffer, int op, std::int64_t n,
                    std::int32_t& count, const Texts& t, CreateKind kind) {
  const std::size_t size = buffer.size();
  if (op < kMeasureDataRead || op > kMeasureDataCreate) return 0;
  // Only these three operations use n as a position or length, so a count or a create accepts a
  // negative n.
  if (n < 0 && (op == kMeasureDataRead || op == kMeasureDataWrite || op == kMeasureDataSetLength)) {
    record_io::Report(t.seek);
    return -1;
  }
  const auto index = static_cast<std::uint64_t>(n);
  RecordFile file;
  switch (op) {
    case kMeasureDataRead:
      if (!record_io::OpenForRead(file, path, size, {t.open, "", ""})) return -1;
      return record_io::ReadAt(file, index, buffer, {"", t.seek, t.read}) ? 0 : -1;
    case kMeasureDataWrite:
      if (!record_io::OpenForWrite(file, path, size, false, {t.open, "", ""})) return -1;
      return record_io::WriteAt(file, index, buffer, {"", t.seek, t.write}) ? 0 : -1;
    case kMeasureDataCount: {
      // Cleared first, so a count that fails leaves 0 and not the figure of an earlier file.
      count = 0;
      const auto bytes = platform::fs::FileSize(path);
      if (!bytes) {
        record_io::Report(t.open);
        return -1;
      }
      // Whole records only: with 41,200-byte records a file of 100,000 bytes counts as 2, and the
      // incomplete tail is ignored.
      count = static_cast<std::int32_t>(*bytes / size);
      return 0;
    }
    case kMeasureDataSetLength:
      if (!record_io::OpenForWrite(file, path, size, false, {t.open, "", ""})) return -1;
      // The file was opened with the record size, and the length is given in records, not bytes; n
      // = 0 is accepted.
      if (!file.SetLength(index)) {
        record_io::Report(t.seek);
        return -1;
      }
      return 0;
    case kMeasureDataCreate: {
      // An existing file is never opened or changed by a create; at most its records are counted.
      if (const auto bytes = platform::fs::FileSize(path)) {
        if (kind != CreateKind::kCreateOnly) count = static_cast<std::int32_t>(*bytes / size);
        return 0;
      }
      if (!file.Open(path, size, RecordFile::Access::ReadWriteCreate)) {
        record_io::Report(t.create);
        return -1;
      }
      // For kCountExisting the count is left alone here: if the main file has 3 records and its
      // companion has just been made, the count stays 3.
      if (kind == CreateKind::kCountAlways) count = 0;
      return 0;
    }
  }
  return 0;
}

std::string SettingsPath(const char (&field)[256]) { return platform::text::FromField(field); }

std::string SetCompanion(std::string_view extension) {
  return CompanionPath(SettingsPath(SettingsBlock.MeasureDataSetPath), extension);
}

// 255 characters and a terminating zero just fill a 256-character field.
bool Fits(const std::string& companion) { return companion.size() <= kCompanionNameLimit; }

// Decides whether the ".mdat2" companions take part at all. It looks at the current
// MeasureConditions, not at the files, so the MeasureType must be set before a family routine is
// called.
bool SecondImageAngle() {
  const std::int32_t mt = MeasureConditions.MeasureType;
  return mt >= 3 && mt <= 8;
}

}  // namespace

std::string CompanionPath(std::string_view path, std::string_view extension) {
  const auto separator = path.find_last_of("\\/");
  const auto dot = path.find_last_of('.');
  // A dot counts only after the last separator, so a dot in a folder name is not taken for an
  // extension: "C:\a.b\job" becomes "C:\a.b\job.mdat2", and "C:\a.b\job.mdat" gives the same name.
  const bool in_name = dot != std::string_view::npos && (separator == std::string_view::npos || dot > separator);
  std::string out(in_name ? path.substr(0, dot) : path);
  out.append(".").append(extension);
  return out;
}

std::int32_t AccessMeasureDataRecord(std::string_view path, int part, int op, std::int64_t n) {
  if (part == kMeasureDataMainPart)
    return Access(std::string(path), MeasureDataRecordBuffer, op, n, MeasureDataRecordCount, kShown,
                  CreateKind::kCountAlways);
  if (part == kMeasureDataImagePart)
    return Access(std::string(path), MeasureDataImageRecordBuffer, op, n, MeasureDataRecordCount, kShown,
                  CreateKind::kCountExisting);
  return 0;
}

std::int32_t AccessMeasureDataFile(int op, std::int64_t n) {
  const std::string main = SettingsPath(SettingsBlock.MeasureDataFilePath);
  const std::int32_t first = AccessMeasureDataRecord(main, kMeasureDataMainPart, op, n);
  // The companion shares MeasureDataRecordCount, so going on would replace the main file's count.
  if (op == kMeasureDataCount) return first;
  std::int32_t second = 0;
  if (SecondImageAngle()) {
    const std::string companion = CompanionPath(main, "mdat2");
    // The companion is tried even when the main file failed, so after a -1 one of the two may
    // still have been read or changed.
    second = Fits(companion) ? AccessMeasureDataRecord(companion, kMeasureDataImagePart, op, n) : -1;
  }
  return first == -1 || second == -1 ? -1 : 0;
}

std::int32_t AccessMeasureSetMainFile(int op, std::int64_t n) {
  return Access(SettingsPath(SettingsBlock.MeasureDataSetPath), MeasureDataSetRecordBuffer, op, n,
                MeasureDataSetRecordCount, kShown, CreateKind::kCountAlways);
}

std::int32_t AccessMeasureSetImageFile(int op, std::int64_t n) {
  const std::string companion = SetCompanion("mdat2");
  if (!Fits(companion)) return -1;
  return Access(companion, MeasureDataSetRecordBuffer2, op, n, MeasureDataSetRecordCount, kShown,
                CreateKind::kCreateOnly);
}

std::int32_t AccessMeasureSetFile3(int op, std::int64_t n) {
  const std::string companion = SetCompanion("mdat3");
  if (!Fits(companion)) return -1;
  return Access(companion, MeasureDataSetRecordBuffer3, op, n, MeasureDataSetRecordCount, kSilent,
                CreateKind::kCreateOnly);
}

// All four selectors share MeasureDataSetRecordBuffer4 and MeasureDataSetRecordCount, so reading a
// work-folder file replaces the set's ".mdat4" record in memory. An unknown selector gives -1,
// unlike an unknown operation, which gives 0.
std::int32_t AccessMeasureSetFile4(int op, std::int64_t n, int selector) {
  std::string path;
  switch (selector) {
    case 0:
      path = SetCompanion("mdat4");
      break;
    case 1:
      path = DataFolder + "\\WorkData\\TDdataM4.dat";
      break;
    case 2:
      path = DataFolder + "\\WorkData\\OPTdataM4.dat";
      break;
    case 3:
      path = DataFolder + "\\WorkData\\HSTdataM4.dat";
      break;
    default:
      return -1;
  }
  if (!Fits(path)) return -1;
  return Access(path, MeasureDataSetRecordBuffer4, op, n, MeasureDataSetRecordCount, kSilent, CreateKind::kCreateOnly);
}

std::int32_t AccessMeasureSetFile5(int op, std::int64_t n) {
  const std::string companion = SetCompanion("mdat5");
  if (!Fits(companion)) return -1;
  return Access(companion, MeasureDataSetRecordBuffer5, op, n, MeasureDataSetRecordCount, kSilent,
                CreateKind::kCreateOnly);
}

std::int32_t AccessMeasureDataSet(int op, std::int64_t n) {
  const std::int32_t main = AccessMeasureSetMainFile(op, n);
  // Each companion routine would write its own figure, or 0 on failure, to the same
  // MeasureDataSetRecordCount.
  if (op == kMeasureDataCount) return main;
  std::int32_t image = 0;
  if (SecondImageAngle()) image = AccessMeasureSetImageFile(op, n);
  // The results of the next three files are dropped, so without this a missing companion would
  // leave an earlier record's data looking like this one's. It must come before those reads, and
  // must not happen for a write, which stores these buffers.
  if (op == kMeasureDataRead) {
    std::fill(std::begin(MeasureDataSetRecordBuffer3), std::end(MeasureDataSetRecordBuffer3), std::uint8_t{0});
    std::fill(std::begin(MeasureDataSetRecordBuffer4), std::end(MeasureDataSetRecordBuffer4), std::uint8_t{0});
    std::fill(std::begin(MeasureDataSetRecordBuffer5), std::end(MeasureDataSetRecordBuffer5), std::uint8_t{0});
  }
  AccessMeasureSetFile3(op, n);
  AccessMeasureSetFile4(op, n, 0);
  AccessMeasureSetFile5(op, n);
  return main == -1 || image == -1 ? -1 : 0;
}

// The two bits work independently, but the order of the steps matters: the spectrum step zeroes
// the whole block, so the further values have to be copied after it. With bit 0 alone they end up
// zero; with bit 1 alone the spectrum already in the block is kept.
void FillAppearanceBlock(int mask) {
  constexpr std::size_t kSpectrumValues = 31;
  constexpr std::size_t kFurtherValues = 16;
  // Ties the layout to the block size: (31 + 16) x 4 = 188 bytes, the further values starting at
  // byte 124.
  static_assert((kSpectrumValues + kFurtherValues) * 4 == kDaASize);
  if (mask & kFillDaASpectrum) {
    std::fill(std::begin(DaABuffer), std::end(DaABuffer), std::uint8_t{0});
    platform::bytes::ByteWriter w(DaABuffer);
    // The clamp keeps the writes inside the spectrum part. With 29 bands the last value goes to
    // byte 112, and bytes 116 to 123 stay zero.
    const auto bands = static_cast<std::size_t>(std::clamp(MeasureConditions.BandCount, 0, 31));
    // The result holds fractions; the block, like the programs that write it, percent.
    for (std::size_t b = 0; b < bands; ++b) w.F32(4 * b, static_cast<float>(MeasurementResult.Spectra[0][b] * 100.0));
  }
  // Copies bytes as they stand, without the percent scaling, so the ".mdat4" buffer must already
  // hold the wanted record.
  if (mask & kFillDaAFurtherValues)
    std::memcpy(DaABuffer + 4 * kSpectrumValues, MeasureDataSetRecordBuffer4, 4 * kFurtherValues);
}

}  // namespace core
