#pragma once
// The pictures of the BYK instruments in the measurement windows: the bitmap files the
// BYK-mac dialog leaves in the image folder, the four display pictures made from the two
// micro TRI Effect image stores, and the copy of a held picture into the analysis buffer.
// User-interface thread only.

#include "engine/texture/image_texture_analysis.h"
#include "platform/gfx/image.h"

namespace gui::measure {

// The window's five image holders (1 the main picture, 2..4 the sparkle pictures or the
// further angles, 5 the third angle), held at index 0..4.
using ImageHolders = platform::gfx::Image[5];

// After a BYK-mac reading: by MeasureType, the sparkle pictures (3, 4) into holders 2..4
// and the diffuse picture (1, 3) into holder 1. The first file that fails to load ends the
// operation without a message; what was loaded stays.
void LoadBykMacImages(ImageHolders& holders);

// The contour and monochromatic pictures of the 15 and 45 degree MTE stores into holders
// 1..4, each written as a bitmap file in the image folder and loaded back from it. A
// missing template picture ends the operation with a message.
void RenderMteImages(ImageHolders& holders);

// Kind 0..2 the picture of holder 1, 4 or 5; 3 the three sparkle pictures (red component
// each); 4 the MTE store in memory, unless `with_mte_store` is false (the Vexa window),
// when it writes nothing. Channels 0..2 of the cells covered are written, nothing else.
void FillAnalysisImageBuffer(int kind, const ImageHolders& holders, engine::ImagePixels& buffer,
                             bool with_mte_store = true);

}  // namespace gui::measure
