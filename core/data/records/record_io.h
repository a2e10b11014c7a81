#pragma once
// Shared steps of the fixed-record file routines: one record in or out of a file with the
// message texts of the file's family, and the image-statistics record of every family.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/data/work_tables.h"
#include "platform/fs/fs.h"

namespace core::record_io {

// The texts a family shows; an empty text shows nothing.
struct Messages {
  std::string_view open;
  std::string_view seek;
  std::string_view transfer;  // the read or write failure
};

void Report(std::string_view text);

// Opens `path` for the routine. Writes never truncate; `create` makes a missing file.
bool OpenForRead(platform::fs::RecordFile& file, const std::string& path, std::size_t size, const Messages& m);
bool OpenForWrite(platform::fs::RecordFile& file, const std::string& path, std::size_t size, bool create,
                  const Messages& m);

// Record `index` of an open file into `buffer`. A short read is no failure; what was not
// read is zero-filled, so no earlier record's bytes stay behind.
bool ReadAt(platform::fs::RecordFile& file, std::uint64_t index, std::span<std::uint8_t> buffer, const Messages& m);
bool WriteAt(platform::fs::RecordFile& file, std::uint64_t index, std::span<const std::uint8_t> buffer,
             const Messages& m);

// Open, one record, close. A record before the file fails with the seek message.
bool ReadOne(const std::string& path, std::int64_t index, std::span<std::uint8_t> buffer, const Messages& m);
bool WriteOne(const std::string& path, std::int64_t index, std::span<const std::uint8_t> buffer, bool create,
              const Messages& m);

// The ImageStatBlock of image angle `angle` (0..2) between a 17,848-byte record and the
// entry's fields; and the image values and texture values of the angle-1 record.
void UnpackImageStats(std::span<const std::uint8_t> record, ImageStatFields& fields, int angle);
void PackImageStats(const ImageStatFields& fields, int angle, std::span<std::uint8_t> record);
void UnpackImageExtras(std::span<const std::uint8_t> record, float (&values)[6], float (&texture)[10]);
void PackImageExtras(const float (&values)[6], const float (&texture)[10], std::span<std::uint8_t> record);

// Ten TextureValues at byte `at` of a record that stores them Sg, Sa, Si per angle (the
// image records and the measure-and-formulation record), each value by its meaning.
void UnpackStoredTexture(std::span<const std::uint8_t> record, std::size_t at, float (&texture)[10]);
void PackStoredTexture(const float (&texture)[10], std::span<std::uint8_t> record, std::size_t at);

// The image angles (0..2) that the current MeasureType selects.
bool ImageAngleInUse(int angle);

}  // namespace core::record_io
