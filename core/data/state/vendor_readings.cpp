#include "core/data/state/vendor_readings.h"

#include <cmath>

namespace core {

TextureValues SlotTextureValues[kMeasurementSlots] = {};
float ImageExposureTable[3][4] = {};
FinderImageRecord FinderImage;
SurfaceResultRecord SurfaceResult;
BykMacResultRecord BykMacResult;

}  // namespace core

namespace core {

Ra532hWorkRecordType Ra532hWorkRecord;
std::uint8_t Ra532hResultBlock[844] = {};
Ra532hRawBrdfRecord Ra532hRawBrdf;
Ra532hCameraFrameRecord Ra532hCameraFrame;

}  // namespace core

namespace core {

BykMacRunRecordType BykMacRunRecord;

}  // namespace core

namespace core {

float ImageLevelHistogram[256] = {};

int ProfilerLevelOf(float pixel) {
  // Capped before the conversion: a huge or infinite pixel has no integer part to take, and a
  // negative (or not-a-number) pixel would give a bin before the first, outside the table.
  const double level = std::trunc(pixel * 0.1);
  return level >= 255 ? 255 : level >= 0 ? static_cast<int>(level) : 0;
}

}  // namespace core
