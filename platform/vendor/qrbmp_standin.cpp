// Stand-in of QRBmp.dll on libqrencode: a black-on-white 24-bit bitmap, 4 pixels a module and
// a quiet zone of 4 modules, error-correction level M, byte mode (the texts are code-page bytes).
#include <qrencode.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/vendor/qr_bitmap.h"

namespace {

constexpr int kModulePixels = 4;
constexpr int kQuietModules = 4;
constexpr int kNoText = 1, kEncodeFailed = 2, kWriteFailed = 3;

// Stores `v` low byte first, as bitmap headers expect: 54 becomes the bytes 54, 0, 0, 0. The
// vector must already reach `at + 3`.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

}  // namespace

extern "C" int QRBmpOrdinal3(const char* text, const char* path) {
  if (!text || !path) return kNoText;
  // Version 0 lets the library choose the smallest symbol that holds the text. A null result, as
  // for a text too long for the largest symbol, returns before the file is touched.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(text, 0, QR_ECLEVEL_M), &QRcode_free);
  if (!code) return kEncodeFailed;
  const int modules = code->width + 2 * kQuietModules;
  const int side = modules * kModulePixels;
  // Bitmap rows fill whole groups of 4 bytes. A symbol 21 modules wide makes 29 with its quiet
  // zone, a side of 116 pixels and a stride of 348.
  const std::size_t stride = (static_cast<std::size_t>(side) * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> file(54 + stride * side, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<std::uint32_t>(file.size()));
  Put32(file, 10, 54);
  Put32(file, 14, 40);
  Put32(file, 18, static_cast<std::uint32_t>(side));
  Put32(file, 22, static_cast<std::uint32_t>(side));  // bottom-up
  file[26] = 1;
  file[28] = 24;
  Put32(file, 34, static_cast<std::uint32_t>(stride * side));
  for (int y = 0; y < side; ++y) {
    const int my = y / kModulePixels - kQuietModules;
    std::uint8_t* row = file.data() + 54 + stride * (side - 1 - y);
    for (int x = 0; x < side; ++x) {
      const int mx = x / kModulePixels - kQuietModules;
      // The range tests must precede the read of `data`: in the quiet zone the indexes fall
      // outside the symbol, as x = 15 gives 15 / 4 - 4 = -1.
      const bool dark =
          mx >= 0 && my >= 0 && mx < code->width && my < code->width && (code->data[my * code->width + mx] & 1) != 0;
      const std::uint8_t v = dark ? 0 : 255;
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
    }
  }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return kWriteFailed;
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // Closing comes first in the condition, so the file is closed after a short write too, and a
  // failed final flush counts as a failure.
  return std::fclose(f) == 0 && written ? 0 : kWriteFailed;
}
