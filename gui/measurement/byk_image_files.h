#pragma once
// The pictures of the BYK instruments in the measurement windows: the bitmap files the
// BYK-mac dialog leaves in the image folder, the four display pictures made from the two
// micro TRI Effect image stores, and the copy of a held picture into the analysis buffer.
// User-interface thread only.

#include "gui/readings/analysis_image_buffer.h"
#include "platform/gfx/image.h"

namespace gui::measurement {

using ImageHolders = readings::AnalysisImageHolders;
using gui::readings::FillAnalysisImageBuffer;

// After a BYK-mac reading: by MeasureType, the sparkle pictures (3, 4) into holders 2..4
// and the diffuse picture (1, 3) into holder 1. The first file that fails to load ends the
// operation without a message; what was loaded stays.
void LoadBykMacImages(ImageHolders& holders);

// The contour and monochromatic pictures of the 15 and 45 degree MTE stores into holders
// 1..4, each written as a bitmap file in the image folder and loaded back from it. A
// missing template picture ends the operation with a message.
void RenderMteImages(ImageHolders& holders);

}  // namespace gui::measurement
