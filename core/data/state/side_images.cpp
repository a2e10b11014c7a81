/*
 * Ties each side's image files to its picture slots. Loading asks SideImageSlotOf for the slot of
 * each index under the current MeasureType and sets the present flag; clearing empties slots and
 * flags, and deleting touches only files.
 */
#include "core/data/state/side_images.h"

#include <algorithm>

#include "core/data/global_objects.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"

namespace core {

std::int32_t SideImagePresent[kSideCount][kSideImageSlots];

std::string SideImagePath(int side, int index) { return BuildSampleImagePath(kImageSourceSide, side, 0, 0, 0, index); }

// Type 4 keeps index 0 in slot 0 and indexes 2, 3, 4 in slots 1, 2, 3; type 8 keeps 0, 5, 6 in
// slots 0, 1, 2, then 7 in slot 1 again.
int SideImageSlotOf(int t, int index) {
  switch (index) {
    case 0:
      return t == 2 || (t >= 4 && t <= 8) ? 0 : -1;
    case 1:
      return t == 1 || t == 3 ? 0 : -1;
    case 2:
    case 3:
    case 4:
      return t == 3 || t == 4 ? index - 1 : -1;
    case 5:
    case 7:
      return t >= 5 && t <= 8 && (index == 5 || t >= 7) ? 1 : -1;
    case 6:
      return t == 6 || t == 8 ? 2 : -1;
    default:
      return -1;
  }
}

void LoadSideImages(int side) {
  if (side < 0 || side >= kSideCount) return;
  const int type = MeasureConditions.MeasureType;
  // In index order, so that the "_LAB" image replaces the "_C2" image of its slot.
  for (int index = 0; index <= 7; ++index) {
    const int slot = SideImageSlotOf(type, index);
    if (slot < 0) continue;
    platform::gfx::Image& image = SideImages[side][slot];
    image.Destroy();
    // Cleared before the load, so an empty path or a failed load leaves the flag at 0 beside the
    // emptied image.
    SideImagePresent[side][slot] = 0;
    const std::string path = SideImagePath(side, index);
    if (!path.empty() && image.Load(platform::fs::HostPath(path))) SideImagePresent[side][slot] = 1;
  }
}

void ClearSideImageSlots() {
  for (int side = 0; side < kSideCount; ++side)
    for (int slot = 0; slot < kSideImageSlots; ++slot) {
      SideImages[side][slot].Destroy();
      SideImagePresent[side][slot] = 0;
    }
}

void DeleteSideImageFiles(int side, int last) {
  // The cap holds a larger `last` to index 7; a negative one deletes nothing.
  for (int index = 0; index <= std::min(last, 7); ++index) {
    const std::string path = SideImagePath(side, index);
    if (!path.empty()) platform::fs::DeleteFile(path);
  }
}

}  // namespace core
