#pragma once
// The image-band values of a sample: for each of the three image angles, the mean colour
// distance between neighbouring pixels at seven resolution levels, from the full image
// down to an 8 x 6 reduction (row 3 of the rows part of the image statistics).

#include <array>

namespace engine {

inline constexpr int kImageAngleCount = 3;
inline constexpr int kImageBandCount = 7;

// [image angle][band], 21 floats row by row.
using ImageBandValues = std::array<std::array<float, kImageBandCount>, kImageAngleCount>;

// Whether image angle 0, 1 or 2 exists for the current MeasureType: angle 0 for types 1..8,
// angle 1 for 3..8, angle 2 for 6 and 8.
bool ImageAngleExists(int angle);

// The number of leading image angles that exist (loops stop at the first missing one).
int ExistingImageAngles();

// The measured image-band values held in a rows part of the image statistics
// (float[angle][4 features][8 levels]): row 3, levels 0..6 of each angle.
ImageBandValues ImageBandsFromRows(const float (&rows)[kImageAngleCount][4][8]);

}  // namespace engine
