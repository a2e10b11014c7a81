#include "core/colour/colour_calculator.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(ColourCalculator, EverySpaceLeadsBackToTheSameColour) {
  const double lab[3] = {50.0, 20.0, -30.0};
  const CalculatorColour base = ConvertCalculatorColour(kCalcLab, lab);
  for (int space : {kCalcXYZ, kCalcLCh}) {
    double in[3];
    CalculatorSpaceValues(base, space, in);
    const CalculatorColour back = ConvertCalculatorColour(space, in);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.lab[k], lab[k], 1e-4) << space << " " << k;
  }
  // RGB inputs are cut to integers, so the colour comes back to within a unit's step.
  for (int space : {kCalcAdobeRgb, kCalcSrgb}) {
    double in[3];
    CalculatorSpaceValues(base, space, in);
    const CalculatorColour back = ConvertCalculatorColour(space, in);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.lab[k], lab[k], 1.0) << space << " " << k;
    const float* own = space == kCalcSrgb ? back.srgb : back.adobe;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(own[k], static_cast<float>(in[k]));  // shown as entered
  }
  const double white[3] = {255, 255, 255};
  const CalculatorColour w = ConvertCalculatorColour(kCalcSrgb, white);
  EXPECT_NEAR(w.xyz[1], 100.0, 0.5);
  EXPECT_NEAR(w.lab[0], 100.0, 0.5);
  // A negative component counts as black.
  const double negative[3] = {-1, 10, 10};
  EXPECT_EQ(ConvertCalculatorColour(kCalcAdobeRgb, negative).xyz, (ColourTriple{0, 0, 0}));
  // Far outside the display gamut the RGB values are capped at 255.
  const double bright[3] = {150.0, 150.0, 150.0};
  const CalculatorColour b = ConvertCalculatorColour(kCalcXYZ, bright);
  for (float v : b.srgb) EXPECT_EQ(v, 255.0f);
  for (float v : b.adobe) EXPECT_EQ(v, 255.0f);
}

}  // namespace
}  // namespace core
