#pragma once
// The drawn panels of the Set Mode dialog: the weight panel (a bar per geometry, the frame of
// the five visible geometries, five ratio bars of the priority weights) and the sparkle panel
// (ten bars). Both only read the job condition and fill `rect` black first.

#include "core/colour/colour_types.h"
#include "core/data/records/tolerance_record.h"
#include "engine/recipe/job_condition.h"
#include "platform/gfx/canvas.h"

namespace gui::conditions {

// `count`: geometries 1..10; `first_visible`: the first of the five visible rows.
void PaintWeightPanel(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const engine::JobCondition& jc,
                      int count, int first_visible);

// The tolerance chart: five small charts one above the other on one common scale, for the
// geometries first_visible .. first_visible + 4 (five whatever `count`), with the scale readout
// once above the top one. `lab` holds the target's colour at each of the ten geometries.
void PaintToleranceChart(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect,
                         const core::ToleranceRecord& record, const core::ColourTriple (&lab)[10], int count,
                         int first_visible);

void PaintSparkleWeights(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const engine::JobCondition& jc);

}  // namespace gui::conditions
