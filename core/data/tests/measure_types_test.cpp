// What each image variation carries, row by row, and where each image kind goes.

#include "core/data/tables/measure_types.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/records/lctf_files.h"
#include "core/data/records/measurement_files.h"
#include "core/data/settings_block.h"

namespace core {
namespace {

TEST(MeasureTypes, EachTypeCarriesItsAnglesViewsKindsAndMeasurementFile) {
  struct Row {
    int type;
    int angles;
    std::vector<int> views, kinds;
    int angle_images;
  };
  const Row rows[] = {
      {0, 0, {}, {}, 0},
      {1, 1, {1}, {1}, 0},
      {2, 1, {0}, {0}, 0},
      {3, 2, {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
      {4, 2, {0, 2, 3, 4}, {0, 2, 3, 4}, 0},
      {5, 2, {0, 5}, {0, 5}, 2},
      {6, 3, {0, 5, 6}, {0, 5, 6}, 3},
      // The spectral-image types have the pictures of 5 and 6 and the measurement file besides.
      {7, 2, {0, 5}, {0, 5, 7}, 2},
      {8, 3, {0, 5, 6}, {0, 5, 6, 7}, 3},
      {-1, 0, {}, {}, 0},
      {9, 0, {}, {}, 0},
  };
  for (const Row& r : rows) {
    const std::span<const int> views = MeasureTypeViews(r.type);
    EXPECT_EQ(std::vector<int>(views.begin(), views.end()), r.views) << r.type;
    EXPECT_EQ(MeasureTypeKinds(r.type), r.kinds) << r.type;
    EXPECT_EQ(MeasureTypeOf(r.type).measurement_file, r.type == 7 || r.type == 8) << r.type;
    for (int angle = 0; angle <= 4; ++angle)
      EXPECT_EQ(MeasureTypeHasImageAngle(r.type, angle), angle >= 1 && angle <= r.angles) << r.type << " " << angle;
    EXPECT_EQ(LctfAngleFileCount(r.type), r.angle_images) << r.type;
    MeasureConditions.MeasureType = r.type;
    EXPECT_EQ(MeasurementImageCount(), r.angle_images) << r.type;
  }
  MeasureConditions = MeasureConditionsRecord{};
}

TEST(MeasureTypes, ImageKindsGoToTheirHolderAndPathEntry) {
  // Kinds 0..6 are pictures, 7 the measurement file (named by path entry 2), 8 and 9 the
  // instrument's image stores.
  const ImageKindPlace expected[kImageKindCount] = {{1, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                                    {4, 3}, {5, 4}, {0, 2}, {0, 0}, {0, 0}};
  for (int kind = 0; kind < kImageKindCount; ++kind) {
    EXPECT_EQ(ImageKindPlaceOf(kind).holder, expected[kind].holder) << kind;
    EXPECT_EQ(ImageKindPlaceOf(kind).path_entry, expected[kind].path_entry) << kind;
  }
  for (int kind : {-1, kImageKindCount}) EXPECT_EQ(ImageKindPlaceOf(kind).holder, 0) << kind;
  // No two pictures of one type share a holder.
  for (int type = 0; type < kMeasureTypeCount; ++type) {
    std::vector<int> holders;
    for (int view : MeasureTypeViews(type)) holders.push_back(ImageKindPlaceOf(view).holder);
    for (std::size_t i = 0; i < holders.size(); ++i)
      for (std::size_t j = i + 1; j < holders.size(); ++j) EXPECT_NE(holders[i], holders[j]) << type;
  }
}

}  // namespace
}  // namespace core
