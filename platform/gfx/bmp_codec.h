#pragma once
// Windows bitmap files, read and written by our own code so that bit depths, row order and
// the written layout are exactly what the system's files need.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::gfx {

struct DecodedBitmap {
  int width = 0;
  int height = 0;          // always positive; rows below are top-down
  int bits_per_pixel = 0;  // as stored in the file
  bool has_alpha = false;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first (alpha 0xFF unless has_alpha)
};

// Uncompressed bitmaps of 1, 4, 8, 16, 24 and 32 bits (plain or bit-field masks), bottom-up or
// top-down. Compressed (run-length) and malformed files give nullopt.
std::optional<DecodedBitmap> DecodeBmp(std::span<const std::uint8_t> file);

// A 24-bit bottom-up file of `width` x `height` pixels; `row(y)` gives the 0x??RRGGBB pixels of
// row y counted from the top.
template <typename RowFn>
std::vector<std::uint8_t> EncodeBmp24(int width, int height, RowFn row);

// Size of a 24-bit row in the file (padded to four bytes).
constexpr std::size_t Bmp24Stride(int width) { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }

void WriteBmp24Header(std::span<std::uint8_t> file, int width, int height);

template <typename RowFn>
std::vector<std::uint8_t> EncodeBmp24(int width, int height, RowFn row) {
  const std::size_t stride = Bmp24Stride(width);
  std::vector<std::uint8_t> file(54 + stride * static_cast<std::size_t>(height), 0);
  WriteBmp24Header(file, width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* src = row(y);
    std::uint8_t* out = file.data() + 54 + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = src[x];
      out[3 * x + 0] = static_cast<std::uint8_t>(p & 0xFF);          // blue
      out[3 * x + 1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);   // green
      out[3 * x + 2] = static_cast<std::uint8_t>((p >> 16) & 0xFF);  // red
    }
  }
  return file;
}

}  // namespace platform::gfx
