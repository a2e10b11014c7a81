#pragma once
// The rating marks of the command-file and weighing editions' candidate panels: the colour
// of the match-percent bar, the sparkle class letter and the traffic-light picture.

#include <string>

#include "platform/gfx/canvas.h"

namespace gui::candidates {

// The bar colour of a match percent (raised to 60 first): red through yellow at 80 to green.
platform::gfx::Color PercentBarColour(double percent);

// The sparkle class letter of the sparkle intensity at 15 degrees. The command-file panels
// use four classes (N, A, B, C), the three-coat and candy layouts five (N, F, M, C, X).
enum class SparkleScale { kFour, kFive };
const char* SparkleClass(double intensity, SparkleScale scale);

// The traffic-light rating 0 (best) .. 2 of the colour differences at geometries 0, 2 and 4,
// and the picture file that shows it ("W3S.bmp", "W2S.bmp", "W1S.bmp").
int TrafficLightRating(const double (&delta_e)[10], int coat_type);
const char* TrafficLightPicture(int rating);

}  // namespace gui::candidates
