/*
 * Fills the pixel buffer for image analysis with three 16-bit values per cell, taken either from
 * loaded pictures or from the raw MTE store. Pictures larger than the analysis window are cropped
 * around their centre, while the store is read from a fixed offset and scaled by the factor kept
 * behind its pixels. Cells without a source pixel are not cleared, so the buffer keeps what an
 * earlier fill left there.
 */
#include "gui/readings/analysis_image_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/data/records/image_stores.h"

namespace gui::readings {

namespace gfx = platform::gfx;

namespace {

constexpr int kStoreWidth = 640, kStoreHeight = 480;

// The crop of a picture against the buffer's window: its first column (row) and count.
void Crop(int size, int window, int& first, int& count) {
  // A size of 10 against a window of 4 starts at 3 and takes 4; a size of 3 starts at 0 and takes
  // 3.
  first = size > window ? (size - window) / 2 : 0;
  count = std::min(size, window);
}

// With a factor of 10, a value of 100 gives 100 * 1^0.714 = 100.
std::int16_t StoreLevel(std::uint16_t v, float factor) {
  const double level = 100.0 * std::pow(v * (10.0 / factor) / 100.0, 0.714);
  // A zero or garbled scale factor gives no level: such cells read 0 rather than an
  // undefined conversion.
  if (!std::isfinite(level)) return 0;
  // The limit is reachable: 65535 with a factor of 1 gives about 53000, which does not fit in 16
  // signed bits.
  return static_cast<std::int16_t>(
      std::clamp(level, 0.0, static_cast<double>(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

// Created at the first call and never freed, so the reference stays valid until the program ends
// and all callers share one buffer.
engine::ImagePixels& ImageAnalysisBuffer() {
  static auto* pixels = new engine::ImagePixels();
  return *pixels;
}

// The store is row by row; the caller must keep column below 640 and row below 480, as neither is
// checked.
std::uint16_t MteStoreValue(int column, int row) {
  std::uint16_t v;
  std::memcpy(&v, core::MteImageStoreBuffer + 2 * (static_cast<std::size_t>(row) * kStoreWidth + column), 2);
  return v;
}

// The factor follows the last pixel, at byte 2 * 640 * 480 = 614400.
float MteStoreFactor() {
  float f;
  std::memcpy(&f, core::MteImageStoreBuffer + 2 * kStoreWidth * kStoreHeight, 4);
  return f;
}

void FillAnalysisImageBuffer(int kind, const AnalysisImageHolders& holders, engine::ImagePixels& buffer,
                             bool with_mte_store) {
  if (kind >= 0 && kind <= 2) {
    static constexpr int kHolder[3] = {0, 3, 4};
    const gfx::Image& image = holders[kHolder[kind]];
    if (image.IsNull()) return;
    int x0, nx, y0, ny;
    Crop(image.Width(), engine::kWindowWidth, x0, nx);
    Crop(image.Height(), engine::kWindowHeight, y0, ny);
    for (int x = 0; x < nx; ++x) {
      for (int y = 0; y < ny; ++y) {
        const gfx::Color c = image.GetPixel(x0 + x, y0 + y);
        std::int16_t* cell = buffer.at(x, y);
        cell[0] = static_cast<std::int16_t>(gfx::GetRValue(c));
        cell[1] = static_cast<std::int16_t>(gfx::GetGValue(c));
        cell[2] = static_cast<std::int16_t>(gfx::GetBValue(c));
      }
    }
  } else if (kind == 3) {
    // The first sparkle picture sets the crop for all three channels, so without it nothing is
    // filled, even if the others are loaded.
    const gfx::Image& first = holders[1];
    if (first.IsNull()) return;
    int x0, nx, y0, ny;
    Crop(first.Width(), engine::kWindowWidth, x0, nx);
    Crop(first.Height(), engine::kWindowHeight, y0, ny);
    for (int ch = 0; ch < 3; ++ch) {
      const gfx::Image& image = holders[1 + ch];
      // A missing later picture leaves its channel at the old values.
      if (image.IsNull()) continue;
      for (int x = 0; x < nx; ++x) {
        for (int y = 0; y < ny; ++y) {
          // Outside a smaller sparkle picture GetPixel answers CLR_INVALID: those cells keep
          // their value, as the picture has no pixel there.
          const gfx::Color c = image.GetPixel(x0 + x, y0 + y);
          if (c == gfx::CLR_INVALID) continue;
          buffer.at(x, y)[ch] = static_cast<std::int16_t>(gfx::GetRValue(c));
        }
      }
    }
  } else if (kind == 4 && with_mte_store) {
    const float factor = MteStoreFactor();
    for (int x = 0; x < engine::kWindowWidth; ++x) {
      for (int y = 0; y < engine::kWindowHeight; ++y) {
        const std::int16_t level = StoreLevel(MteStoreValue(64 + x, 48 + y), factor);
        std::int16_t* cell = buffer.at(x, y);
        cell[0] = cell[1] = cell[2] = level;
      }
    }
  }
}

}  // namespace gui::readings
