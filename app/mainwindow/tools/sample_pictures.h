#pragma once
// The sample pictures a main window keeps with the work on show.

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

}  // namespace app
