#pragma once
// Two of the standard list's view panels: the Delta L*a*b* view (a*-b* differences as points
// on a colour plane, L* differences and the lightness-flop difference as bars, on one stepped
// scale) and the value view (the differences as text).

#include <string>
#include <vector>

#include "core/colour/texture_difference.h"
#include "platform/gfx/canvas.h"

namespace gui::candidates {

// The stepped scale of the Delta L*a*b* view for the largest difference `m`.
double DeltaLabScale(double m);

void PaintDeltaLabView(platform::gfx::Canvas& dc, platform::gfx::Size client, int e);

// The value view's lines (empty when the target or the entry has no spectrum), top to bottom.
std::vector<std::string> ValueViewLines(int e);
// The texture-difference line the custom colour-difference variant adds; empty otherwise.
std::string ValueViewTextureLine(int e);
void PaintValueView(platform::gfx::Canvas& dc, platform::gfx::Size client, int e);

// The Delta Sa Si G view: the sparkle differences of each angle class (15 and 45 degrees,
// with the 75-degree class and graininess on the BYK mac i) as points in a ΔSa-ΔSi plane, the
// sparkle grades' and the graininess' differences as bars, the texture tolerances of the 15-
// and 45-degree classes as contours. Its full scale for the largest |ΔSa|, |ΔSi|, |ΔSg| of the
// active classes (sample minus target, texture values in record order), and where a
// difference lands on it.
double TextureDeltaScale(const float target[10], const float sample[10], bool third_class);
int TextureDeltaPosition(double d, double scale);
// The tolerance contour of class c about the target, as offsets along the view's two axes.
void TextureDeltaContour(const float target[10], double tolerance, int c, core::ContourPoint points[180]);
void PaintTextureDeltaView(platform::gfx::Canvas& dc, platform::gfx::Size client, int e);

}  // namespace gui::candidates
