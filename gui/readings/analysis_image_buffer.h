#pragma once
// The image analysis buffer the measurement windows fill before an image is analysed, and
// its filling from the windows' image holders or from the BYK micro TRI image store in
// memory (core::MteImageStoreBuffer). User-interface thread only.

#include <cstdint>

#include "engine/texture/image_texture_analysis.h"
#include "platform/gfx/image.h"

namespace gui::readings {

// The measurement windows' five image holders (1 the main picture, 2..4 the sparkle
// pictures or the further angles, 5 the third angle), held at index 0..4.
using AnalysisImageHolders = platform::gfx::Image[5];

// The one analysis buffer of the program (large, so in static storage).
engine::ImagePixels& ImageAnalysisBuffer();

// The image store in memory: the value at a column (0..639) and row (0..479), and the store's
// scale factor.
std::uint16_t MteStoreValue(int column, int row);
float MteStoreFactor();

// Kind 0..2 the picture of holder 1, 4 or 5 (its centre 512 x 384 when larger), red, green,
// blue; 3 the red component of the three sparkle pictures (holders 2..4) into channels 0..2;
// 4 the centre of the image store in memory as levels, unless `with_mte_store` is false (the
// Vexa window), when it writes nothing. Channels 0..2 of the cells covered are written,
// nothing else.
void FillAnalysisImageBuffer(int kind, const AnalysisImageHolders& holders, engine::ImagePixels& buffer,
                             bool with_mte_store = true);

}  // namespace gui::readings
