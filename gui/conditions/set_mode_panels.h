#pragma once
// The drawn panels of the Set Mode dialog: the weight panel (a bar per geometry, the frame of
// the five visible geometries, five ratio bars of the priority weights) and the sparkle panel
// (ten bars). Both only read the job condition and fill `rect` black first.

#include "engine/recipe/job_condition.h"
#include "platform/gfx/canvas.h"

namespace gui::conditions {

// `count`: geometries 1..10; `first_visible`: the first of the five visible rows.
void PaintWeightPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const engine::JobCondition& jc,
                      int count, int first_visible);

void PaintSparkleWeights(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const engine::JobCondition& jc);

}  // namespace gui::conditions
