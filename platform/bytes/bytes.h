#pragma once
// Little-endian packing and unpacking of fixed records at explicit byte offsets.
// Every file record of the system goes through these; a struct is never cast onto bytes.
//
// An access outside the buffer does nothing (a read yields 0 or an empty text), and marks
// the reader or writer as failed; the flag stays set, so a caller packs or unpacks a whole
// record and checks ok() once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::bytes {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  std::int8_t I8(std::size_t offset);
  std::uint8_t U8(std::size_t offset);
  std::int16_t I16(std::size_t offset);
  std::uint16_t U16(std::size_t offset);
  std::int32_t I32(std::size_t offset);
  std::uint32_t U32(std::size_t offset);
  std::int64_t I64(std::size_t offset);
  std::uint64_t U64(std::size_t offset);
  float F32(std::size_t offset);
  double F64(std::size_t offset);

  // A fixed text field of `width` bytes: up to the first NUL, or the whole field.
  std::string Text(std::size_t offset, std::size_t width);
  // The raw bytes of a field.
  std::vector<std::uint8_t> Raw(std::size_t offset, std::size_t width);
  // Copies a field into caller storage (for example a fixed char array of a table).
  void RawInto(std::size_t offset, std::span<std::uint8_t> out);

  bool ok() const { return ok_; }
  std::size_t size() const { return data_.size(); }

 private:
  bool Fits(std::size_t offset, std::size_t width);
  std::uint64_t Little(std::size_t offset, std::size_t width);

  std::span<const std::uint8_t> data_;
  bool ok_ = true;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::span<std::uint8_t> data) : data_(data) {}

  void I8(std::size_t offset, std::int8_t v);
  void U8(std::size_t offset, std::uint8_t v);
  void I16(std::size_t offset, std::int16_t v);
  void U16(std::size_t offset, std::uint16_t v);
  void I32(std::size_t offset, std::int32_t v);
  void U32(std::size_t offset, std::uint32_t v);
  void I64(std::size_t offset, std::int64_t v);
  void U64(std::size_t offset, std::uint64_t v);
  void F32(std::size_t offset, float v);
  void F64(std::size_t offset, double v);

  // Writes `text` into a field of `width` bytes: truncated on a UTF-8 character boundary
  // so that a NUL always fits, the rest of the field zero-filled.
  void Text(std::size_t offset, std::size_t width, std::string_view text);
  // Same, but a text of exactly `width` bytes is kept without a terminator (fields the
  // record layout defines as full-width byte arrays).
  void TextNoNul(std::size_t offset, std::size_t width, std::string_view text);
  void Raw(std::size_t offset, std::span<const std::uint8_t> bytes);
  void Fill(std::size_t offset, std::size_t width, std::uint8_t value);

  bool ok() const { return ok_; }
  std::size_t size() const { return data_.size(); }

 private:
  bool Fits(std::size_t offset, std::size_t width);
  void Little(std::size_t offset, std::size_t width, std::uint64_t v);

  std::span<std::uint8_t> data_;
  bool ok_ = true;
};

}  // namespace platform::bytes
