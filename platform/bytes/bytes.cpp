/*
 * Reads and writes numbers, text and raw bytes at given offsets of a caller's buffer, which must
 * outlive the reader or writer because only a span is held. Each access first passes Fits, which
 * refuses a field that does not lie wholly inside and clears the ok flag for good. The integer and
 * floating-point methods then all go through Little, which handles the byte order, so the result
 * does not depend on the host's endianness or on alignment.
 */
#include "platform/bytes/bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/text/text.h"

namespace platform::bytes {

bool ByteReader::Fits(std::size_t offset, std::size_t width) {
  // Subtracting from the size avoids the overflow that offset + width could have: an offset two
  // below 2^64 with width 4 would wrap to 2 and seem to fit. The first test keeps the subtraction
  // from going below zero.
  if (offset > data_.size() || width > data_.size() - offset) {
    ok_ = false;
    return false;
  }
  return true;
}

std::uint64_t ByteReader::Little(std::size_t offset, std::size_t width) {
  if (!Fits(offset, width)) return 0;
  std::uint64_t v = 0;
  // The byte is widened to 64 bits before the shift, as shifts reach 56 for an eight-byte field.
  // Width must not exceed 8. Bytes 44 33 22 11 give 0x11223344.
  for (std::size_t i = 0; i < width; ++i) v |= std::uint64_t{data_[offset + i]} << (8 * i);
  return v;
}

std::int8_t ByteReader::I8(std::size_t o) { return static_cast<std::int8_t>(Little(o, 1)); }
std::uint8_t ByteReader::U8(std::size_t o) { return static_cast<std::uint8_t>(Little(o, 1)); }
// Narrowing to the signed type restores the sign: FE FF is read as 0xFFFE and becomes -2.
std::int16_t ByteReader::I16(std::size_t o) { return static_cast<std::int16_t>(Little(o, 2)); }
std::uint16_t ByteReader::U16(std::size_t o) { return static_cast<std::uint16_t>(Little(o, 2)); }
std::int32_t ByteReader::I32(std::size_t o) { return static_cast<std::int32_t>(Little(o, 4)); }
std::uint32_t ByteReader::U32(std::size_t o) { return static_cast<std::uint32_t>(Little(o, 4)); }
std::int64_t ByteReader::I64(std::size_t o) { return static_cast<std::int64_t>(Little(o, 8)); }
std::uint64_t ByteReader::U64(std::size_t o) { return Little(o, 8); }
// The bit pattern is reinterpreted, not converted, so negative zero and NaN survive.
float ByteReader::F32(std::size_t o) { return std::bit_cast<float>(static_cast<std::uint32_t>(Little(o, 4))); }
double ByteReader::F64(std::size_t o) { return std::bit_cast<double>(Little(o, 8)); }

std::string ByteReader::Text(std::size_t offset, std::size_t width) {
  if (!Fits(offset, width)) return {};
  const auto* begin = reinterpret_cast<const char*>(data_.data() + offset);
  const auto* end = static_cast<const char*>(std::memchr(begin, 0, width));
  // Without a NUL the text ends at the field's width, so bytes of the next field are never taken
  // in.
  return std::string(begin, end ? end : begin + width);
}

std::vector<std::uint8_t> ByteReader::Raw(std::size_t offset, std::size_t width) {
  if (!Fits(offset, width)) return {};
  return {data_.begin() + static_cast<std::ptrdiff_t>(offset),
          data_.begin() + static_cast<std::ptrdiff_t>(offset + width)};
}

void ByteReader::RawInto(std::size_t offset, std::span<std::uint8_t> out) {
  if (!Fits(offset, out.size())) {
    // Zeroing the output keeps a failed read from leaving the caller's earlier bytes in place.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    return;
  }
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
}

bool ByteWriter::Fits(std::size_t offset, std::size_t width) {
  if (offset > data_.size() || width > data_.size() - offset) {
    ok_ = false;
    return false;
  }
  return true;
}

void ByteWriter::Little(std::size_t offset, std::size_t width, std::uint64_t v) {
  // The whole field is checked before the first byte is stored, so a refused write leaves no
  // partial value.
  if (!Fits(offset, width)) return;
  for (std::size_t i = 0; i < width; ++i) data_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void ByteWriter::I8(std::size_t o, std::int8_t v) { Little(o, 1, static_cast<std::uint8_t>(v)); }
void ByteWriter::U8(std::size_t o, std::uint8_t v) { Little(o, 1, v); }
void ByteWriter::I16(std::size_t o, std::int16_t v) { Little(o, 2, static_cast<std::uint16_t>(v)); }
void ByteWriter::U16(std::size_t o, std::uint16_t v) { Little(o, 2, v); }
void ByteWriter::I32(std::size_t o, std::int32_t v) { Little(o, 4, static_cast<std::uint32_t>(v)); }
void ByteWriter::U32(std::size_t o, std::uint32_t v) { Little(o, 4, v); }
void ByteWriter::I64(std::size_t o, std::int64_t v) { Little(o, 8, static_cast<std::uint64_t>(v)); }
void ByteWriter::U64(std::size_t o, std::uint64_t v) { Little(o, 8, v); }
void ByteWriter::F32(std::size_t o, float v) { Little(o, 4, std::bit_cast<std::uint32_t>(v)); }
void ByteWriter::F64(std::size_t o, double v) { Little(o, 8, std::bit_cast<std::uint64_t>(v)); }

void ByteWriter::Text(std::size_t offset, std::size_t width, std::string_view text) {
  if (!Fits(offset, width)) return;
  auto field = data_.subspan(offset, width);
  platform::text::CopyToField(text, std::span<char>(reinterpret_cast<char*>(field.data()), field.size()));
}

void ByteWriter::TextNoNul(std::size_t offset, std::size_t width, std::string_view text) {
  if (!Fits(offset, width)) return;
  auto field = data_.subspan(offset, width);
  // Clearing the field first leaves zeros behind a shorter text and removes what the field held
  // before.
  std::fill(field.begin(), field.end(), std::uint8_t{0});
  // The copy below relies on n being no larger than width; no byte is reserved for a NUL.
  const std::size_t n = platform::text::FitOnBoundary(text, width);
  std::memcpy(field.data(), text.data(), n);
}

void ByteWriter::Raw(std::size_t offset, std::span<const std::uint8_t> bytes) {
  if (!Fits(offset, bytes.size())) return;
  std::copy(bytes.begin(), bytes.end(), data_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void ByteWriter::Fill(std::size_t offset, std::size_t width, std::uint8_t value) {
  if (!Fits(offset, width)) return;
  std::fill_n(data_.begin() + static_cast<std::ptrdiff_t>(offset), width, value);
}

}  // namespace platform::bytes
