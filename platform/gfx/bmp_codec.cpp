#include "platform/gfx/bmp_codec.h"

#include <array>
#include <bit>

#include "platform/bytes/bytes.h"

namespace platform::gfx {
namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
// Larger pictures are refused rather than allocated: the files come from outside.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// A colour channel described by a bit mask, widened to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    // The span from the lowest to the highest set bit, so that a mask with gaps still
    // yields at most 8 bits and never spills into the neighbouring channel.
    bits = std::bit_width(m >> shift);
  }
  std::uint32_t Get(std::uint32_t v) const {
    if (mask == 0) return 0;
    std::uint32_t c = (v & mask) >> shift;
    if (bits >= 8) return c >> (bits - 8);
    // Replicate the high bits so that full scale stays full scale (5 bits 31 -> 255).
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
      out = (out << bits) | c;
      filled += bits;
    }
    return out >> (filled - 8);
  }
};

}  // namespace

std::optional<DecodedBitmap> DecodeBmp(std::span<const std::uint8_t> file) {
  ByteReader r(file);
  if (file.size() < 26 || r.U8(0) != 'B' || r.U8(1) != 'M') return std::nullopt;
  const std::uint32_t data_offset = r.U32(10);
  const std::uint32_t header_size = r.U32(14);

  std::int64_t width = 0, height = 0;
  int bpp = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t colors_used = 0;
  std::size_t palette_offset = 0;
  std::size_t palette_entry = 4;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  bool have_masks = false;

  if (header_size == 12) {  // the old core header
    width = r.U16(18);
    height = r.I16(20);
    bpp = r.U16(24);
    palette_offset = 14 + 12;
    palette_entry = 3;
  } else if (header_size >= 40 && header_size <= 124) {
    width = r.I32(18);
    height = r.I32(22);
    bpp = r.U16(28);
    compression = r.U32(30);
    colors_used = r.U32(46);
    palette_offset = 14 + header_size;
    if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
      have_masks = true;
      const std::size_t count = compression == kBiAlphaBitfields ? 4 : 3;
      // The masks follow a 40-byte header, or sit at the same place inside the longer ones.
      for (std::size_t i = 0; i < count; ++i) masks[i] = r.U32(54 + 4 * i);
      if (header_size >= 56) masks[3] = r.U32(54 + 12);
      if (header_size == 40) palette_offset += 4 * count;
    }
  } else {
    return std::nullopt;
  }
  if (!r.ok()) return std::nullopt;
  // The header, its masks and the palette come before the pixels, all inside the file.
  if (14 + std::size_t{header_size} > file.size() || data_offset > file.size() || data_offset < palette_offset) {
    return std::nullopt;
  }
  if (compression != kBiRgb && !have_masks) return std::nullopt;  // run-length: not ours
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;
  if (have_masks && bpp != 16 && bpp != 32) return std::nullopt;

  const bool top_down = height < 0;
  if (top_down) height = -height;
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || width * height > kMaxPixels) {
    return std::nullopt;
  }
  const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
  if ((file.size() - data_offset) / stride < static_cast<std::size_t>(height)) {
    return std::nullopt;
  }

  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    // A pixel can only index 2^bpp entries; a larger count in the header is not believed.
    const std::size_t entries = std::size_t{1} << bpp;
    const std::size_t count = colors_used != 0 && colors_used < entries ? colors_used : entries;
    palette.assign(entries, 0xFF000000u);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = palette_offset + palette_entry * i;
      if (at + 3 > data_offset) break;  // a short palette leaves the rest black
      palette[i] = 0xFF000000u | (std::uint32_t{r.U8(at + 2)} << 16) | (std::uint32_t{r.U8(at + 1)} << 8) | r.U8(at);
    }
  }

  if (!have_masks) {
    if (bpp == 16) {
      masks[0] = 0x7C00;
      masks[1] = 0x03E0;
      masks[2] = 0x001F;
    } else if (bpp == 32) {
      masks[0] = 0x00FF0000;
      masks[1] = 0x0000FF00;
      masks[2] = 0x000000FF;
    }
  }
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);

  DecodedBitmap out;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.bits_per_pixel = bpp;
  out.pixels.resize(static_cast<std::size_t>(width * height));
  bool any_alpha = false;    // some pixel not fully transparent
  bool any_partial = false;  // some pixel not fully opaque
  for (std::int64_t y = 0; y < height; ++y) {
    const std::size_t file_row = top_down ? static_cast<std::size_t>(y) : static_cast<std::size_t>(height - 1 - y);
    const std::uint8_t* row = file.data() + data_offset + stride * file_row;
    std::uint32_t* dst = out.pixels.data() + y * width;
    for (std::int64_t x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      switch (bpp) {
        case 1:
          p = palette[(row[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          p = palette[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
          break;
        case 8:
          p = palette[row[x]];
          break;
        case 24:
          p = 0xFF000000u | (std::uint32_t{row[3 * x + 2]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
          break;
        case 16:
        case 32: {
          std::uint32_t v = 0;
          if (bpp == 16) {
            v = std::uint32_t{row[2 * x]} | (std::uint32_t{row[2 * x + 1]} << 8);
          } else {
            v = std::uint32_t{row[4 * x]} | (std::uint32_t{row[4 * x + 1]} << 8) |
                (std::uint32_t{row[4 * x + 2]} << 16) | (std::uint32_t{row[4 * x + 3]} << 24);
          }
          const std::uint32_t a = masks[3] != 0 ? alpha.Get(v) : 0xFF;
          any_alpha |= a != 0;
          any_partial |= a != 0xFF;
          p = (a << 24) | (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
          break;
        }
      }
      dst[x] = p;
    }
  }
  // An alpha mask whose channel is zero everywhere is an opaque picture written by a tool
  // that left the byte unused.
  if (masks[3] != 0) {
    if (any_alpha && any_partial) {
      out.has_alpha = true;
    } else {
      for (auto& p : out.pixels) p |= 0xFF000000u;
    }
  }
  return out;
}

void WriteBmp24Header(std::span<std::uint8_t> file, int width, int height) {
  ByteWriter w(file);
  const std::size_t image_size = Bmp24Stride(width) * static_cast<std::size_t>(height);
  w.U8(0, 'B');
  w.U8(1, 'M');
  w.U32(2, static_cast<std::uint32_t>(54 + image_size));
  w.U32(6, 0);
  w.U32(10, 54);
  w.U32(14, 40);
  w.I32(18, width);
  w.I32(22, height);  // positive: bottom-up
  w.U16(26, 1);
  w.U16(28, 24);
  w.U32(30, kBiRgb);
  w.U32(34, static_cast<std::uint32_t>(image_size));
  w.I32(38, 3780);  // 96 dpi in pixels per metre
  w.I32(42, 3780);
  w.U32(46, 0);
  w.U32(50, 0);
}

}  // namespace platform::gfx
