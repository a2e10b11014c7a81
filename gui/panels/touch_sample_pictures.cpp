/*
 * Reloads the slots a measurement type uses, each with the view its table row names; a type
 * outside the table changes nothing.
 */
#include "gui/panels/touch_sample_pictures.h"

#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "platform/fs/fs.h"

namespace gui::panels {

void LoadSamplePictures(SamplePictures& pictures, PictureSource source, int work, int index, int measure_type,
                        const PictureViewTable& views) {
  if (measure_type < 0 || measure_type >= static_cast<int>(views.size())) return;
  for (int k = 0; k < 4; ++k) {
    const int view = views[measure_type][k];
    if (view < 0) continue;
    // Flag and image are cleared before the path is tried, so a failed load cannot leave the
    // former picture marked as loaded.
    pictures.loaded[k] = 0;
    pictures.images[k].Destroy();
    const std::string path =
        core::BuildSampleImagePath(core::kImageSourceWork, static_cast<int>(source), work, index, 0, view);
    if (!path.empty() && pictures.images[k].Load(platform::fs::HostPath(path))) pictures.loaded[k] = 1;
  }
}

}  // namespace gui::panels
