#pragma once
// The price of one unit of a formula from the colorants' unit prices: each paint layer is
// priced as one unit of its own mixture, and a layer without additives has the part its
// colorants leave free priced as the base (when the loaded data name a base).

#include <cstdint>

#include "engine/optics/grouped_formula.h"

namespace engine {

// A grouped formula of the stored form (amounts in percent) with its ten additives
// (flop-control ids, percents), priced by coat type (0..7; above 7 costs 0).
double FormulaCost(const GroupedFormula& formula, const std::int16_t* additive_ids, const float* additive_amounts,
                   unsigned coat_type);

// A slot formula: the base layer (layer byte not 1, additives 1..5) and the top layer
// (layer byte not 0, additives 6..10), each priced as one unit.
double SlotFormulaCost(const std::int16_t* ids, const std::uint8_t* layers, const std::uint8_t* classes,
                       const double* percents, const std::int16_t* additive_ids, const float* additive_amounts);

}  // namespace engine
