#pragma once
// A digest of what a control shows, to pin a picture that a change must leave as it was.

#include <cstdint>

#include "platform/testkit/driver.h"

namespace gui::testing {

// FNV-1a over every `step`-th pixel of the control's client area, row by row.
inline std::uint64_t PictureDigest(platform::testkit::Driver& d, int id, int step = 2) {
  const platform::ui::Rect r = d.Control(id).GetClientRect();
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < r.Height(); y += step)
    for (int x = 0; x < r.Width(); x += step) h = (h ^ d.Pixel(id, x, y)) * 1099511628211ull;
  return h;
}

}  // namespace gui::testing
