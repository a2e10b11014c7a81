/*
 * Fills the measurement window's picture holders, either from bitmaps already lying in the image
 * folder or by colouring the micro TRI stores pixel by pixel, saving the result and loading it
 * back. One index ties together a holder, its SampleImageState and its path in the result's texts.
 * State 2 marks the picture as new, and the window's OK handler saves such pictures.
 */
#include "gui/measurement/byk_image_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace gui::measurement {

namespace gfx = platform::gfx;

namespace {

constexpr int kStoreWidth = 640, kStoreHeight = 480;

// ResultImagePaths: five texts of 128 characters over the result's text slots.
void WriteResultPath(const std::string& path, int slot) {
  // The texts are addressed as one block, so slot 2 starts at character 256. The slot is zeroed
  // first and at most 127 characters are copied, which keeps a closing zero and leaves no tail of
  // a longer old path.
  char* paths = &core::MeasurementResult.Texts[0][0];
  std::memset(paths + 128 * slot, 0, 128);
  std::memcpy(paths + 128 * slot, path.data(), std::min<std::size_t>(path.size(), 127));
}

bool Reload(gfx::Image& holder, const std::string& path) {
  // Emptied first, so a failed load leaves no earlier picture in the holder.
  holder.Destroy();
  return holder.Load(platform::fs::HostPath(path));
}

}  // namespace

void LoadBykMacImages(ImageHolders& holders) {
  const int type = core::MeasureConditions.MeasureType;
  // The image folder with its separator, as the BYK-mac dialog names its files.
  const std::string& folder = core::DataPathTable.ImageDataPrefix;
  if (type == 3 || type == 4) {
    static constexpr const char* kSparkle[3] = {"BYKMac_15.bmp", "BYKMac_45.bmp", "BYKMac_75.bmp"};
    // Holder 0 is kept for the diffuse picture, hence the shift by one. For type 3 a missing
    // sparkle file also ends the call before the diffuse picture is tried.
    for (int a = 0; a < 3; ++a) {
      const std::string path = folder + kSparkle[a];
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
  static constexpr Picture kPictures[4] = {
      {0, 1, "BYKMTE_15I.bmp"}, {-1, 3, "BYKMTE_15M.bmp"}, {1, 2, "BYKMTE_45I.bmp"}, {-1, 4, "BYKMTE_45M.bmp"}};
  const std::string blank = core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 1);
  // Kept outside the loop because pictures 1 and 3 have angle -1 and reuse the store and the
  // factor of the picture before them. The order of kPictures therefore matters.
  float factor = 0.0f;
  for (int p = 0; p < 4; ++p) {
    gfx::Image& holder = holders[p];
    if (!Reload(holder, blank)) {
      platform::prompt::MessageBox("Can not find BYK image file.", "", platform::prompt::MB_OK);
      return;
    }
    if (kPictures[p].angle >= 0) {
      core::AccessMteImageStore(core::kMteImageRead, kPictures[p].angle);  // reports its own failure
      factor = static_cast<float>(std::pow(readings::MteStoreFactor(), 0.8));
    }
    gfx::Image picture = gfx::Image::Create(kStoreWidth, kStoreHeight);
    for (int y = 0; y < kStoreHeight; ++y) {
      for (int x = 0; x < kStoreWidth; ++x) {
        // Mirrors the store from left to right: x = 0 reads column 639.
        const std::int32_t value = readings::MteStoreValue(kStoreWidth - 1 - x, y);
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

}  // namespace gui::measurement
