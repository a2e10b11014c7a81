#pragma once
// The image bar of the windows that show a measurement's sample images: one position per
// image angle the measure type records beyond the first.

namespace gui {

// The bar's last position for a measure type (0: one image angle).
int ImageAngleBarLast(int measure_type);

// Where a scroll code moves the bar: a line or a page is one angle; the thumb where it is
// dropped; within 0..last.
int ImageAngleScroll(int code, int thumb, int current, int last);

}  // namespace gui
