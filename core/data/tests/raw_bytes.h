#pragma once
// Little-endian reads of raw file bytes for the record tests of every folder, written
// independently of the packing code they check.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace core::testing {

inline std::int16_t I16At(const std::vector<std::uint8_t>& b, std::size_t o) {
  return static_cast<std::int16_t>(b.at(o) | (b.at(o + 1) << 8));
}
inline std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t o) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(b.at(o)) | (static_cast<std::uint32_t>(b.at(o + 1)) << 8) |
      (static_cast<std::uint32_t>(b.at(o + 2)) << 16) | (static_cast<std::uint32_t>(b.at(o + 3)) << 24));
}
inline float F32At(const std::vector<std::uint8_t>& b, std::size_t o) {
  const std::uint32_t bits = static_cast<std::uint32_t>(I32At(b, o));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline double F64At(const std::vector<std::uint8_t>& b, std::size_t o) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b.at(o + i);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

}  // namespace core::testing
