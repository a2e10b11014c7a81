#pragma once
// The sample pictures a main window keeps with the work on show.

#include <array>

#include "platform/gfx/image.h"

namespace app {

// The three sample pictures the five- and eight-language windows keep with the work on show,
// and their loaded flags: 0 the target, 1 the shown candidate (no step shown) or step, 2 the
// target's variant 2. None of these windows' panels draws them.
struct SamplePictures {
  platform::gfx::Image images[3];
  int loaded[3] = {};
  // Picture `slot` released and loaded again from its file; another slot does nothing.
  void Load(int slot);
  void LoadAll() {
    for (int slot = 0; slot < 3; ++slot) Load(slot);
  }
  void Release();
};

// The nine sample-picture slots of the standard and tablet windows: 0..3 the target's views,
// 4..7 the shown candidate's (no step shown) or step's, 8 the target's variant-2 picture; the
// views follow the MeasureType. `panel` 0, 1 or 2 reloads its slots and their flags (1 when the
// picture loaded); another panel does nothing.
using WorkPictureSlots = std::array<platform::gfx::Image, 9>;
void LoadWorkSamplePictures(int panel, WorkPictureSlots& images, std::array<int, 9>& loaded);
// After a work is deleted: the slots a MeasureType keeps pictures in released and their flags
// cleared (1, 2: 0, 1, 8; 3, 4: all; 5, 7: 0, 2, 4, 6, 8; 6, 8: 0, 2, 3, 4, 6, 7, 8; others none).
void ReleaseDeletedWorkPictures(int measure_type, WorkPictureSlots& images, std::array<int, 9>& loaded);

}  // namespace app
