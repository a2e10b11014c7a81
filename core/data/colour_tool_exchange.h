#pragma once
// What the appearance simulation exchanges with the colour value calculator and the colour
// pick-up, and the calculator's input, kept for the process (user-interface thread only).

#include <cstdint>

namespace core {

// L*, a*, b* (D65, 10°): read when the calculator opens, written by its OK.
extern float CalculatorLab[3];
// 0 XYZ, 1 L*a*b*, 2 L*C*h, 3 Adobe RGB, 4 sRGB, 5 Munsell (hue number 0..100, value, chroma).
extern int CalculatorInputSpace;
extern double CalculatorInput[3];

struct PickupExchangeRecord {
  std::int32_t red = 0, green = 0, blue = 0;  // handed back by the pick-up's OK
  char path[256] = {};                        // the image chosen last; empty: none
};
extern PickupExchangeRecord PickupExchange;

}  // namespace core
