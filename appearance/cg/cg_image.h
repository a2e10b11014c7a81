/*
 * Holds a zero-filled byte buffer of fixed size and places values in it by absolute offset,
 * directly or from a table of CgField entries. Put does the copying for the other Put functions
 * and for Fill. It copies the values as they lie in memory, so the little-endian layout relies on
 * a little-endian machine.
 */
#pragma once
// A file image in memory, little-endian, and the header of each file type as a table of
// fields: the layouts are data, the loops that fill them are shared.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace appearance {

struct CgField {
  enum Kind { kInt32, kFloat32, kTag, kText } kind;
  std::uint32_t offset;
  // 64 bits wide so that both negative numbers and masks such as 0xFF000000 fit; Fill narrows it
  // to 32 bits.
  std::int64_t integer = 0;
  float real = 0.0f;
  const char* text = nullptr;
};
constexpr CgField I32(std::uint32_t offset, std::int64_t value) { return {CgField::kInt32, offset, value}; }
constexpr CgField F32(std::uint32_t offset, float value) { return {CgField::kFloat32, offset, 0, value}; }
// Fill copies exactly four bytes, so the string must have at least four characters.
constexpr CgField Tag(std::uint32_t offset, const char* four) { return {CgField::kTag, offset, 0, 0.0f, four}; }
constexpr CgField Text(std::uint32_t offset, const char* text) { return {CgField::kText, offset, 0, 0.0f, text}; }

class CgImage {
 public:
  explicit CgImage(std::size_t size) : bytes_(size, 0) {}
  std::uint8_t* data() { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  void Clear() { std::memset(bytes_.data(), 0, bytes_.size()); }

  void PutInt32(std::size_t offset, std::int32_t v) { Put(offset, &v, 4); }
  void PutUint32(std::size_t offset, std::uint32_t v) { Put(offset, &v, 4); }
  void PutFloat(std::size_t offset, float v) { Put(offset, &v, 4); }
  void PutUint16(std::size_t offset, std::uint16_t v) { Put(offset, &v, 2); }
  void PutFloats(std::size_t offset, const float* v, std::size_t count) { Put(offset, v, 4 * count); }
  // There is no bounds check: offset + n must stay within size(), which never changes after
  // construction.
  void Put(std::size_t offset, const void* v, std::size_t n) { std::memcpy(bytes_.data() + offset, v, n); }
  void Fill(std::initializer_list<CgField> fields) { Fill(std::span(fields.begin(), fields.size())); }
  void Fill(std::span<const CgField> fields) {
    for (const CgField& f : fields) {
      switch (f.kind) {
        case CgField::kInt32:
          PutUint32(f.offset, static_cast<std::uint32_t>(f.integer));
          break;
        case CgField::kFloat32:
          PutFloat(f.offset, f.real);
          break;
        case CgField::kTag:
          Put(f.offset, f.text, 4);
          break;
        case CgField::kText:
          // The terminator is not copied; the text ends in a zero only if the bytes behind it are
          // still clear.
          Put(f.offset, f.text, std::strlen(f.text));
          break;
      }
    }
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace appearance
