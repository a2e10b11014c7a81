/*
 * Moves one whole measurement record between the shared VexaPrimaryRecord buffer and its panel
 * file. Both directions build the path, open the file, turn colorant and side into a record number
 * and leave the transfer and its messages to record_io. There is a single buffer, so a read
 * replaces whatever was waiting in it to be written.
 */
#include "core/data/records/vexa_primary.h"

#include "core/data/records/record_io.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"

namespace core {

std::uint8_t VexaPrimaryRecord[kVexaPrimaryRecordSize];

namespace {

using platform::fs::RecordFile;

// Sides of a colorant lie next to each other: colorant 3, side 1 is record 7. `side` must be 0 or
// 1, since 2 would name the next colorant's first record.
bool RecordIndex(int colorant, int side, std::uint64_t& index) {
  if (colorant < 0 || side < 0) return false;
  index = static_cast<std::uint64_t>(colorant) * 2 + static_cast<std::uint64_t>(side);
  return true;
}

}  // namespace

std::string VexaPrimaryPath(int category, std::string_view panel) {
  static constexpr const char* kStem[4] = {"cldata", "emdata", "epdata", "ffdata"};
  if (category < 0 || category > 3) return {};
  std::string path = PrimaryDataFolder;
  path.append("\\PrimaryData\\mrtvxa\\").append(kStem[category]).append(panel).append(".dat");
  return path;
}

std::int32_t ReadVexaPrimaryRecord(int category, int colorant, std::string_view panel, int side) {
  const std::string path = VexaPrimaryPath(category, panel);
  RecordFile file;
  // The open comes before the index check, so an absent file gives 0 even for a negative colorant
  // or side.
  if (path.empty() || !file.Open(path, kVexaPrimaryRecordSize, RecordFile::Access::Read)) return 0;
  const record_io::Messages m{"", "Illigal Absorption Primary Data.", "Can not read Absorption Primary Data."};
  std::uint64_t index = 0;
  if (!RecordIndex(colorant, side, index)) {
    record_io::Report(m.seek);
    return -1;
  }
  return record_io::ReadAt(file, index, VexaPrimaryRecord, m) ? 0 : -1;
}

std::int32_t WriteVexaPrimaryRecord(int category, int colorant, std::string_view panel, int side) {
  const std::string path = VexaPrimaryPath(category, panel);
  RecordFile file;
  if (path.empty() || !file.Open(path, kVexaPrimaryRecordSize, RecordFile::Access::ReadWrite)) return 0;
  const record_io::Messages m{"", "Illigal mrtvxa Primary Data.", "Can not write mrtvxa Primary Data."};
  std::uint64_t index = 0;
  if (!RecordIndex(colorant, side, index)) {
    record_io::Report(m.seek);
    return -1;
  }
  return record_io::WriteAt(file, index, VexaPrimaryRecord, m) ? 0 : -1;
}

}  // namespace core
