/*
 * Answers which image angles the current MeasureType has and copies seven band values per angle
 * out of stored row statistics.
 */
#include "engine/texture/image_band_values.h"

#include "core/data/settings_block.h"

namespace engine {

bool ImageAngleExists(int angle) {
  // Angles count from 0 here but from 1 in the core call.
  return core::MeasureTypeHasImageAngle(core::MeasureConditions.MeasureType, angle + 1);
}

int ExistingImageAngles() {
  int n = 0;
  while (n < kImageAngleCount && ImageAngleExists(n)) ++n;
  return n;
}

ImageBandValues ImageBandsFromRows(const float (&rows)[kImageAngleCount][4][8]) {
  ImageBandValues v{};
  for (int a = 0; a < kImageAngleCount; ++a)
    for (int b = 0; b < kImageBandCount; ++b) v[a][b] = rows[a][3][b];
  return v;
}

}  // namespace engine
