#pragma once
// The touch edition's additive ratio rules: after a formulation or correction has produced a
// trial's colorant amounts, the paint line's auxiliary materials (binders and clears,
// matting agents and other flop-control materials) are put into the formula's additive
// list in the proportions the line prescribes, and the colorants are rescaled so that each
// coat layer adds up to 100 percent again.
//
// The rule set follows the paint line (CurrentPaintSystem): 0 rule A (the top layer takes
// additives 6 and 12 from the reference formula and gives additive 10 the rest), 1 and 2
// rule B (additive 11 sized against the layer's second colorant group), 3 and 6 rule C
// (fixed shares of additives 4 to 7), 8 rule D (additive 11 held at 9.1 percent at the
// expense of the binder and auxiliary materials of the stored trial); other lines none.
// The reference formula is trial t - 1 for a current trial t of 1 or more, else the chosen
// candidate. Everything acts only in the touch edition (EditionCode 3).

#include <cstdint>

namespace engine {

// A grouped formula with its additive list (the coat type is the current work's).
void ApplyAdditiveRules(std::int32_t (&absorption_ids)[6], double (&absorption)[6], std::int32_t (&metallic_ids)[3],
                        double (&metallic)[3], std::int32_t (&pearl_ids)[3], double (&pearl)[3],
                        std::int32_t (&flop_ids)[3], double (&flop)[3], std::int16_t (&additive_ids)[10],
                        float (&additives)[10], int unused);

// A slot formula: kind 0 (the calculation screen) the one-layer variant, kind 1 (the work
// screen) the two-layer variant; other kinds do nothing.
void ApplySlotAdditiveRules(std::int16_t (&ids)[15], double (&amounts)[15], std::uint8_t (&layers)[15],
                            std::uint8_t (&classes)[15], std::int16_t (&additive_ids)[10], float (&additives)[10],
                            int kind);
// The base-layer slots with additive entries 0 to 9 as one layer.
void ApplySlotAdditiveRulesOneLayer(std::int16_t (&ids)[15], double (&amounts)[15], std::uint8_t (&layers)[15],
                                    std::uint8_t (&classes)[15], std::int16_t (&additive_ids)[10],
                                    float (&additives)[10]);
// The base-layer slots with entries 0 to 4 and the top-layer slots with entries 5 to 9.
void ApplySlotAdditiveRulesTwoLayers(std::int16_t (&ids)[15], double (&amounts)[15], std::uint8_t (&layers)[15],
                                     std::uint8_t (&classes)[15], std::int16_t (&additive_ids)[10],
                                     float (&additives)[10]);

}  // namespace engine
