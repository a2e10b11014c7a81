// The sample-picture slots a deleted work gives up, by MeasureType.

#include "app/mainwindow/tools/sample_pictures.h"

#include <gtest/gtest.h>

#include <array>

namespace app {
namespace {

TEST(DeletedWorkPictures, EachMeasureTypeReleasesItsOwnSlots) {
  struct Case {
    int measure_type;
    // A 0 marks a released slot: types 1 and 2 give up 0, 1 and 8, types 6 and 8 all but 1 and 5,
    // while 0, 9 and -1 release nothing.
    std::array<int, 9> left;  // the loaded flags after the release, all 1 before
  } const cases[] = {
      {0, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, {1, {0, 0, 1, 1, 1, 1, 1, 1, 0}},  {2, {0, 0, 1, 1, 1, 1, 1, 1, 0}},
      {3, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, {4, {0, 0, 0, 0, 0, 0, 0, 0, 0}},  {5, {0, 1, 0, 1, 0, 1, 0, 1, 0}},
      {7, {0, 1, 0, 1, 0, 1, 0, 1, 0}}, {6, {0, 1, 0, 0, 0, 1, 0, 0, 0}},  {8, {0, 1, 0, 0, 0, 1, 0, 0, 0}},
      {9, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, {-1, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // Pictures and flags are rebuilt for each case, so one type's releases cannot hide in the
    // next.
    WorkPictureSlots images;
    std::array<int, 9> loaded;
    loaded.fill(1);
    for (auto& image : images) image = platform::gfx::Image::Create(2, 2);
    ReleaseDeletedWorkPictures(c.measure_type, images, loaded);
    EXPECT_EQ(loaded, c.left) << c.measure_type;
    // Flag and picture must agree both ways: a slot is null exactly when its flag was cleared.
    for (int slot = 0; slot < 9; ++slot)
      EXPECT_EQ(images[slot].IsNull(), c.left[slot] == 0) << c.measure_type << " " << slot;
  }
}

}  // namespace
}  // namespace app
