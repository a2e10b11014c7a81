/*
 * Moves one fixed-size record between a file and a caller's buffer, and maps image-angle records
 * to and from their fields. ReadOne and WriteOne chain the open, the sign check and the transfer;
 * a step that fails reports its own text and returns false, so the chain stops after one report at
 * most. The unpack and pack functions touch no file: they hand an Unpack or Pack visitor to a
 * shared walk, which holds the byte offsets. A caller therefore unpacks after reading and packs
 * before writing.
 */
#include "core/data/records/record_io.h"

#include <limits>

#include "core/data/records/record_walk.h"
#include "core/data/settings_block.h"
#include "core/data/texture_values.h"
#include "platform/bytes/bytes.h"
#include "platform/prompt/prompt.h"

namespace core::record_io {

using platform::fs::RecordFile;

void Report(std::string_view text) {
  if (!text.empty()) platform::prompt::MessageBox(text, "", platform::prompt::MB_OK);
}

bool OpenForRead(RecordFile& file, const std::string& path, std::size_t size, const Messages& m) {
  if (file.Open(path, size, RecordFile::Access::Read)) return true;
  Report(m.open);
  return false;
}

bool OpenForWrite(RecordFile& file, const std::string& path, std::size_t size, bool create, const Messages& m) {
  if (file.Open(path, size, create ? RecordFile::Access::ReadWriteCreate : RecordFile::Access::ReadWrite)) return true;
  Report(m.open);
  return false;
}

namespace {

// Keeps index times record size within a signed 64-bit offset. Dividing the limit, rather than
// multiplying the index, avoids the very overflow being tested for, and size 0 is let through
// first because it would be the divisor. With 100-byte records the highest index accepted is
// 92,233,720,368,547,758.
bool Positionable(const RecordFile& file, std::uint64_t index) {
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return file.record_size() == 0 || index <= limit / file.record_size();
}

}  // namespace

bool ReadAt(RecordFile& file, std::uint64_t index, std::span<std::uint8_t> buffer, const Messages& m) {
  if (!Positionable(file, index)) {
    Report(m.seek);
    return false;
  }
  if (file.Read(index, buffer) < 0) {
    Report(m.transfer);
    return false;
  }
  return true;
}

bool WriteAt(RecordFile& file, std::uint64_t index, std::span<const std::uint8_t> buffer, const Messages& m) {
  if (!Positionable(file, index)) {
    Report(m.seek);
    return false;
  }
  if (!file.Write(index, buffer)) {
    Report(m.transfer);
    return false;
  }
  return true;
}

namespace {

// The sign has to be tested while the index is still signed: the cast in the callers would turn -1
// into 18,446,744,073,709,551,615.
bool Positioned(std::int64_t index, const Messages& m) {
  if (index >= 0) return true;
  Report(m.seek);
  return false;
}

}  // namespace

bool ReadOne(const std::string& path, std::int64_t index, std::span<std::uint8_t> buffer, const Messages& m) {
  RecordFile file;
  // The buffer's length is taken as the record size, so it must be exactly one record long;
  // another length would move the place `index` stands for. With 3208 bytes, index 2 starts at
  // byte 6416.
  return OpenForRead(file, path, buffer.size(), m) && Positioned(index, m) &&
         ReadAt(file, static_cast<std::uint64_t>(index), buffer, m);
}

bool WriteOne(const std::string& path, std::int64_t index, std::span<const std::uint8_t> buffer, bool create,
              const Messages& m) {
  RecordFile file;
  return OpenForWrite(file, path, buffer.size(), create, m) && Positioned(index, m) &&
         WriteAt(file, static_cast<std::uint64_t>(index), buffer, m);
}

namespace {

// The ImageStatBlock of one angle: band statistics, rows, histogram and its ranges, back
// to back from offset 0.
template <class Io, class F>
void WalkImageStats(Io& io, F& f, int a) {
  // `o` runs on through all the loops, so their order and the array bounds are the file layout: a
  // change to one moves everything behind it. Histogram cells take 2 bytes, the other values 4.
  std::size_t o = 0;
  for (auto& row : f.BandStats[a])
    for (auto& band : row)
      for (auto& v : band) io.F32(o, v), o += 4;
  for (auto& row : f.Rows[a])
    for (auto& v : row) io.F32(o, v), o += 4;
  for (auto& plane : f.Histogram[a])
    for (auto& row : plane)
      for (auto& v : row) io.I16(o, v), o += 2;
  for (auto& axis : f.HistogramRanges[a])
    for (auto& v : axis) io.F32(o, v), o += 4;
}

// The records store Sg, Sa, Si per angle; memory holds the TextureValues order.
template <class Io, class T>
void WalkStoredTexture(Io& io, std::size_t at, T& texture) {
  // `i` counts in memory order and the table gives the slot in the record; a stored position of 3
  // lands at `at` + 12.
  for (std::size_t i = 0; i < 10; ++i) io.F32(at + 4 * static_cast<std::size_t>(kTextureStoredPosition[i]), texture[i]);
}

// The six image values are kept as floats: the first is the gloss, whose decimals an int32
// would drop, and the database records and the measurement result hold all six as floats.
template <class Io, class V, class T>
void WalkImageExtras(Io& io, V& values, T& texture) {
  // Six floats fill bytes 17720 to 17743, so the texture values follow directly at 17744 and end
  // before 17784.
  for (std::size_t i = 0; i < 6; ++i) io.F32(17720 + 4 * i, values[i]);
  WalkStoredTexture(io, 17744, texture);
}

}  // namespace

void UnpackImageStats(std::span<const std::uint8_t> record, ImageStatFields& f, int a) {
  record_walk::Unpack io{platform::bytes::ByteReader(record)};
  WalkImageStats(io, f, a);
}

void PackImageStats(const ImageStatFields& f, int a, std::span<std::uint8_t> record) {
  // Pack writes just the walked fields; the other bytes of the record stay as the caller left
  // them.
  record_walk::Pack io{platform::bytes::ByteWriter(record)};
  WalkImageStats(io, f, a);
}

void UnpackImageExtras(std::span<const std::uint8_t> record, float (&values)[6], float (&texture)[10]) {
  record_walk::Unpack io{platform::bytes::ByteReader(record)};
  WalkImageExtras(io, values, texture);
}

void PackImageExtras(const float (&values)[6], const float (&texture)[10], std::span<std::uint8_t> record) {
  record_walk::Pack io{platform::bytes::ByteWriter(record)};
  WalkImageExtras(io, values, texture);
}

void UnpackStoredTexture(std::span<const std::uint8_t> record, std::size_t at, float (&texture)[10]) {
  record_walk::Unpack io{platform::bytes::ByteReader(record)};
  WalkStoredTexture(io, at, texture);
}

void PackStoredTexture(const float (&texture)[10], std::span<std::uint8_t> record, std::size_t at) {
  record_walk::Pack io{platform::bytes::ByteWriter(record)};
  WalkStoredTexture(io, at, texture);
}

// Angles count from 0 here but from 1 in MeasureTypeHasImageAngle. The answer follows the current
// settings, so it can change between calls.
bool ImageAngleInUse(int angle) { return MeasureTypeHasImageAngle(MeasureConditions.MeasureType, angle + 1); }

}  // namespace core::record_io
