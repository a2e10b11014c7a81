/*
 * Compares the buttons drawn on screen with their picture resources, pixel by pixel; a picture
 * that fails to load or a wrong size ends the whole check at that button.
 */
#pragma once
// The four view-preset buttons of a 3-D view show their released pictures.

#include <gtest/gtest.h>

#include <utility>

#include "platform/gfx/resources.h"
#include "platform/testkit/driver.h"

namespace gui::testing {

inline void ExpectViewButtonPictures(platform::testkit::Driver& d, int tri, int ab, int la, int lb) {
  const std::pair<int, const char*> buttons[] = {{tri, "TRIU"}, {ab, "ABU"}, {la, "LAU"}, {lb, "LBU"}};
  for (const auto& [id, name] : buttons) {
    const auto picture = platform::gfx::LoadResource(name);
    ASSERT_TRUE(picture) << name;
    const platform::ui::Rect r = d.Control(id).GetWindowRect();
    // The sizes are asserted first because the pixel loop runs over the picture's bounds and reads
    // the control at the same coordinates.
    ASSERT_EQ(r.Width(), picture->Width()) << name;
    ASSERT_EQ(r.Height(), picture->Height()) << name;
    int differing = 0;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x) differing += d.Pixel(id, x, y) != picture->GetPixel(x, y);
    EXPECT_EQ(differing, 0) << name;
  }
}

}  // namespace gui::testing
