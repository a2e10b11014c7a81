#pragma once
// Repair of a 31-band reflectance curve (400..700 nm) whose bands carry validity marks.

namespace core {

// Every run of missing bands (mark 0) between two valid ones (mark 1) is interpolated
// linearly; missing bands before the first or after the last valid band take that band's
// value. With no valid band the curve runs linearly between its first and last input value.
void FillMissingBands(double spectrum[31], const int validity[31]);

}  // namespace core
