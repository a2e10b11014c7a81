/*
 * Gives the shared texture, exposure, image and instrument results their single static definition.
 */
#include "core/data/vendor_readings.h"

namespace core {

TextureValues SlotTextureValues[kMeasurementSlots] = {};
float ImageExposureTable[3][4] = {};
FinderImageRecord FinderImage;
SurfaceResultRecord SurfaceResult;
BykMacResultRecord BykMacResult;

}  // namespace core
