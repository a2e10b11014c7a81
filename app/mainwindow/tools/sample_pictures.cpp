#include "app/mainwindow/tools/sample_pictures.h"

#include <string>

#include "core/data/records/sample_images.h"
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
  images[slot].Destroy();
  loaded[slot] = !path.empty() && images[slot].Load(platform::fs::HostPath(path)) ? 1 : 0;
}

void SamplePictures::Release() {
  for (int slot = 0; slot < 3; ++slot) {
    images[slot].Destroy();
    loaded[slot] = 0;
  }
}

}  // namespace app
