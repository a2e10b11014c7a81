/*
 * Moves instrument pictures between bitmap files, the window's holders, the MTE store in memory
 * and the analysis buffer. The two loading routines fill holders and note each picture's path and
 * state in the shared measurement data; FillAnalysisImageBuffer later copies a centred window of a
 * holder, or of the store, into the buffer. The store is one shared buffer that holds whatever
 * AccessMteImageStore read last, so the wanted angle must be read before anything here uses it.
 */
#include "gui/measure/byk_image_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/data/data_paths.h"
#include "core/data/image_stores.h"
#include "core/data/measure_slots.h"
#include "core/data/measurement_exchange.h"
#include "core/data/sample_images.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace gui::measure {

namespace gfx = platform::gfx;

namespace {

constexpr int kStoreWidth = 640, kStoreHeight = 480;

// ResultImagePaths: five texts of 128 characters over the result's text slots.
void WriteResultPath(const std::string& path, int slot) {
  char* paths = &core::MeasurementResult.Texts[0][0];
  // The slot is cleared first, so a shorter path leaves no tail of the old one. Copying at most
  // 127 characters keeps the last byte as terminator; longer paths are cut.
  std::memset(paths + 128 * slot, 0, 128);
  std::memcpy(paths + 128 * slot, path.data(), std::min<std::size_t>(path.size(), 127));
}

bool Reload(gfx::Image& holder, const std::string& path) {
  // Destroying first means a failed load leaves the holder empty and not with its former picture.
  holder.Destroy();
  return holder.Load(platform::fs::HostPath(path));
}

std::uint16_t StoreValue(int column, int row) {
  std::uint16_t v;
  // Values are 16 bits wide and stored row by row: column 1 of row 2 is at byte 2 * 1281 = 2562.
  // memcpy avoids any demand on the alignment of the byte buffer.
  std::memcpy(&v, core::MteImageStoreBuffer + 2 * (static_cast<std::size_t>(row) * kStoreWidth + column), 2);
  return v;
}

float StoreFactor() {
  float f;
  // The scale factor follows directly after the 640 by 480 values, at byte 614400.
  std::memcpy(&f, core::MteImageStoreBuffer + 2 * kStoreWidth * kStoreHeight, 4);
  return f;
}

// The crop of a picture against the buffer's window: its first column (row) and count.
void Crop(int size, int window, int& first, int& count) {
  // A size of 640 against a window of 512 gives first 64 and count 512. A smaller picture isn't
  // centred: it starts at 0 and is used whole.
  first = size > window ? (size - window) / 2 : 0;
  count = std::min(size, window);
}

std::int16_t StoreLevel(std::uint16_t v, float factor) {
  // With factor 10, a value of 100 gives level 100 and a value of 200 gives 164. Levels above 100
  // are kept, up to the 16-bit limit below.
  const double level = 100.0 * std::pow(v * (10.0 / factor) / 100.0, 0.714);
  // A zero or garbled scale factor gives no level: such cells read 0 rather than an
  // undefined conversion.
  if (!std::isfinite(level)) return 0;
  return static_cast<std::int16_t>(std::clamp(level, 0.0, static_cast<double>(std::numeric_limits<std::int16_t>::max())));
}

}  // namespace

void LoadBykMacImages(ImageHolders& holders) {
  const int type = core::MeasureConditions.MeasureType;
  // The image folder with its separator, as the BYK-mac dialog names its files.
  const std::string& folder = core::DataPathTable.ImageDataPrefix;
  // Type 3 takes both branches, sparkle first, so a sparkle file that fails to load also keeps the
  // diffuse picture from being loaded.
  if (type == 3 || type == 4) {
    static constexpr const char* kSparkle[3] = {"BYKMac_15.bmp", "BYKMac_45.bmp", "BYKMac_75.bmp"};
    for (int a = 0; a < 3; ++a) {
      const std::string path = folder + kSparkle[a];
      // If the second file fails, holder index 1 has its new picture, index 2 is empty and index 3
      // still has what it held before.
      if (!Reload(holders[1 + a], path)) return;
      core::SampleImageState[1 + a] = 2;
      WriteResultPath(path, 1 + a);
    }
  }
  if (type == 1 || type == 3) {
    const std::string path = folder + "BYKMac_di.bmp";
    if (!Reload(holders[0], path)) return;
    core::SampleImageState[0] = 2;
    WriteResultPath(path, 0);
  }
}

void RenderMteImages(ImageHolders& holders) {
  struct Picture {
    int angle;  // the store read before the picture, or -1 for the store as read
    int kind;   // MteValueToRgb's scale
    const char* file;
  };
  // The order matters: an entry with -1 uses the store and factor of the entry before it, so each
  // store is read once for two pictures.
  static constexpr Picture kPictures[4] = {
      {0, 1, "BYKMTE_15I.bmp"}, {-1, 3, "BYKMTE_15M.bmp"}, {1, 2, "BYKMTE_45I.bmp"}, {-1, 4, "BYKMTE_45M.bmp"}};
  const std::string blank = core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 1);
  float factor = 0.0f;
  for (int p = 0; p < 4; ++p) {
    gfx::Image& holder = holders[p];
    // The template only has to load: the pixels go into a new picture, and the holder is reloaded
    // from the saved file at the end.
    if (!Reload(holder, blank)) {
      platform::prompt::MessageBox("Can not find BYK image file.", "", platform::prompt::MB_OK);
      return;
    }
    if (kPictures[p].angle >= 0) {
      core::AccessMteImageStore(core::kMteImageRead, kPictures[p].angle);  // reports its own failure
      factor = static_cast<float>(std::pow(StoreFactor(), 0.8));
    }
    gfx::Image picture = gfx::Image::Create(kStoreWidth, kStoreHeight);
    for (int y = 0; y < kStoreHeight; ++y) {
      for (int x = 0; x < kStoreWidth; ++x) {
        // The store is mirrored left to right for display: x = 0 takes column 639.
        const std::int32_t value = StoreValue(kStoreWidth - 1 - x, y);
        std::int32_t rgb[3] = {0, 0, 0};
        core::MteValueToRgb(kPictures[p].kind, &value, rgb, factor);
        picture.SetPixel(x, y, gfx::RGB(rgb[0], rgb[1], rgb[2]));
      }
    }
    const std::string path = core::DataPathTable.ImageDataPrefix + kPictures[p].file;
    picture.Save(platform::fs::HostPath(path));  // a failed save leaves the holder empty below
    WriteResultPath(path, p);
    core::SampleImageState[p] = 2;
    Reload(holder, path);
  }
}

void FillAnalysisImageBuffer(int kind, const ImageHolders& holders, engine::ImagePixels& buffer,
                             bool with_mte_store) {
  if (kind >= 0 && kind <= 2) {
    // Indexes into the holders for kinds 0, 1 and 2.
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
    const gfx::Image& first = holders[1];
    if (first.IsNull()) return;
    // The crop comes from the first sparkle picture and serves all three, so a cell's channels
    // refer to the same picture position.
    int x0, nx, y0, ny;
    Crop(first.Width(), engine::kWindowWidth, x0, nx);
    Crop(first.Height(), engine::kWindowHeight, y0, ny);
    for (int ch = 0; ch < 3; ++ch) {
      const gfx::Image& image = holders[1 + ch];
      // An empty holder leaves its channel as it was, and the other channels are still filled.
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
    const float factor = StoreFactor();
    for (int x = 0; x < engine::kWindowWidth; ++x) {
      for (int y = 0; y < engine::kWindowHeight; ++y) {
        // Columns start at 64 and rows at 48, without the mirroring that RenderMteImages applies.
        const std::int16_t level = StoreLevel(StoreValue(64 + x, 48 + y), factor);
        std::int16_t* cell = buffer.at(x, y);
        cell[0] = cell[1] = cell[2] = level;
      }
    }
  }
}

}  // namespace gui::measure
