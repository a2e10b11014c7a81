/*
 * Loads sample pictures from files for the work, trial step or candidate currently shown, and
 * frees them again. One set of functions keeps three pictures, the other nine in caller-owned
 * arrays; both pair each picture with a flag that is 1 only after a successful load. The current
 * work, step and candidate are read from shared state, so they must be set before loading.
 */
#include "app/mainwindow/tools/sample_pictures.h"

#include <cstdint>
#include <string>

#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "gui/graphs/view3d_state.h"
#include "platform/fs/fs.h"

namespace app {

void SamplePictures::Load(int slot) {
  if (slot < 0 || slot > 2) return;
  const int work = core::CurrentWork, step = core::CurrentHistoryStep;
  std::string path;
  if (slot == 0) path = gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 0, work, 0, 0);
  if (slot == 1)
    path = step == -1 ? gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 1, work, core::CurrentOutput, 0)
                      : gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 2, work, step, 0);
  if (slot == 2) path = gui::graphs::BuildSampleImageBasePath(core::kImageSourceWork, 0, work, 0, 2);
  // The old picture goes first, so an empty path or a failed load leaves no stale image behind.
  images[slot].Destroy();
  loaded[slot] = !path.empty() && images[slot].Load(platform::fs::HostPath(path)) ? 1 : 0;
}

void SamplePictures::Release() {
  for (int slot = 0; slot < 3; ++slot) {
    images[slot].Destroy();
    loaded[slot] = 0;
  }
}

void LoadWorkSamplePictures(int panel, WorkPictureSlots& images, std::array<int, 9>& loaded) {
  const auto load = [&](int slot, const std::string& path) {
    loaded[slot] = 0;
    images[slot] = platform::gfx::Image();
    if (!path.empty() && images[slot].Load(platform::fs::HostPath(path))) loaded[slot] = 1;
  };
  const int work = core::CurrentWork;
  if (panel == 2) {
    load(8, core::BuildSampleImagePath(core::kImageSourceWork, 0, work, 0, 2, 0));
    return;
  }
  if (panel != 0 && panel != 1) return;
  int part = 0, sub = 0;
  if (panel == 1) {
    part = core::CurrentHistoryStep == -1 ? 1 : 2;
    sub = core::CurrentHistoryStep == -1 ? core::CurrentOutput : core::CurrentHistoryStep;
  }
  const std::array<int, 4> views = core::SampleImageViews(core::MeasureConditions.MeasureType);
  // Panel 1 with k 2 fills slot 6. A negative view is skipped, and its slot keeps its earlier
  // picture and flag.
  for (int k = 0; k < 4; ++k)
    if (views[k] >= 0)
      load(panel * 4 + k, core::BuildSampleImagePath(core::kImageSourceWork, part, work, sub, 0, views[k]));
}

void ReleaseDeletedWorkPictures(int measure_type, WorkPictureSlots& images, std::array<int, 9>& loaded) {
  static constexpr std::uint16_t kReleased[9] = {0,     0x103, 0x103, 0x1ff, 0x1ff,
                                                 0x155, 0x1dd, 0x155, 0x1dd};  // bit i: slot i
  if (measure_type < 0 || measure_type > 8) return;
  for (int slot = 0; slot < 9; ++slot) {
    // Measure type 1 has mask 0x103, so slots 0, 1 and 8 are emptied; type 0 empties none.
    if ((kReleased[measure_type] >> slot & 1) == 0) continue;
    images[slot] = platform::gfx::Image();
    loaded[slot] = 0;
  }
}

}  // namespace app
