/*
 * Defines the shared exchange values; the input space starts as L*a*b*.
 */
#include "core/data/colour_tool_exchange.h"

namespace core {

float CalculatorLab[3] = {};
int CalculatorInputSpace = 1;
double CalculatorInput[3] = {};
PickupExchangeRecord PickupExchange;

}  // namespace core
