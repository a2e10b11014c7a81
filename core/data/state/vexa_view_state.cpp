/*
 * Defines the Vexa view pane's state, starting at view 5 with factor 1 and no pan.
 */
#include "core/data/state/vexa_view_state.h"

namespace core {

std::int16_t VexaView = 5;
std::int32_t VexaDataSet = 0;
std::int32_t VexaZoomLevel = 0;
std::int32_t VexaPanX = 0, VexaPanY = 0;
std::int32_t VexaPanMaxX = 0, VexaPanMaxY = 0;
std::int32_t PictureWidth = 0, PictureHeight = 0;
std::int16_t LProjectionHistogram[201][600] = {};

}  // namespace core
