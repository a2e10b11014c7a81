/*
 * Fixed thresholds turn a match percent, a sparkle intensity or a set of colour differences into a
 * bar colour, a class letter or a picture name.
 */
#include "gui/candidates/match_indicators.h"

#include <algorithm>

#include "core/data/tables/coat_layout.h"

namespace gui::candidates {

platform::gfx::Color PercentBarColour(double percent) {
  const double p = std::max(percent, 60.0);
  // At 70 percent green is 109 + 37 = 146; at 80 the next formula starts with red at 216 + 39 =
  // 255, so the two meet in yellow.
  if (p < 80.0) return platform::gfx::RGB(255, static_cast<int>((p - 60.0) / 20.0 * 218.0) + 37, 40);
  const double q = std::min(p, 100.0);
  return platform::gfx::RGB(static_cast<int>((1.0 - (q - 80.0) / 20.0) * 216.0) + 39, 255, 40);
}

const char* SparkleClass(double intensity, SparkleScale scale) {
  if (intensity < 2.0) return "N";
  if (scale == SparkleScale::kFour) return intensity < 9.5 ? "A" : intensity < 25.0 ? "B" : "C";
  return intensity < 9.5 ? "F" : intensity < 19.5 ? "M" : intensity < 25.0 ? "C" : "X";
}

int TrafficLightRating(const double (&delta_e)[10], int coat_type) {
  if (core::IsSolid(coat_type)) {
    const double mean = (delta_e[0] + delta_e[2] + delta_e[4]) / 3.0;
    return mean < 0.6 ? 0 : mean < 1.5 ? 1 : 2;
  }
  const auto grade = [](double v, double first, double second) { return v < first ? 0 : v < second ? 1 : 2; };
  // The worst angle decides: differences 1.5, 2.0 and 0.5 grade 0, 1 and 0, giving 1.
  return std::max({grade(delta_e[0], 2, 5), grade(delta_e[2], 1, 3), grade(delta_e[4], 1, 3)});
}

const char* TrafficLightPicture(int rating) {
  switch (rating) {
    case 0:
      return "W3S.bmp";
    case 1:
      return "W2S.bmp";
    default:
      return "W1S.bmp";
  }
}

}  // namespace gui::candidates
