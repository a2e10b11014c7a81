#pragma once
// The rules of a colorant selection that do not depend on a dialog: the largest Combination
// numbers by coat type, the check of one coat's selection, the check of a work's whole
// selection before a formulation starts, and the colour key of the lists' "Color" sort.

#include <cstdint>

namespace engine {

inline constexpr int kSelectionCategories = 4;  // absorption, metallic, pearl, flop control
inline constexpr int kSelectionLayers = 2;      // lower (or only) coat, upper coat

// MaxCombination of `coat_type` per layer and category; false, with `limits` untouched, for a
// type that has none.
bool SelectionLimitsFor(int coat_type, int limits[kSelectionLayers][kSelectionCategories]);

// Whether the upper coat is edited for `coat_type` (the coat buttons are shown).
bool HasUpperCoat(int coat_type);

// Refusal codes of a layer, the later winning over the earlier: 1 fewer selected than the
// Combination, 2 more essentials than the Combination, 3 nothing selected, 4 a Combination
// above its limit, 5 two or more top-coat flop-control colorants. 0 passes.
int ValidateSelectionLayer(const std::int32_t states[kSelectionCategories][100],
                           const int combination[kSelectionCategories], const int limits[kSelectionCategories]);

// The caution text of a refusal code; empty for 0.
const char* SelectionRefusalText(int code);

// Every coat `coat_type` uses, the lower before the upper: the first refusal found, or 0.
// Coats the formulation reads without requiring them (the lower coat of 5 and 7, both coats of
// 108 and 109) may be left entirely empty, every count 0.
int ValidateSelection(int coat_type, const std::int32_t states[kSelectionLayers][kSelectionCategories][100],
                      const int combination[kSelectionLayers][kSelectionCategories]);

// The same check of a stored work's selection (its SelectionStates and ColorantCounts);
// 0 for a work number out of range or a coat type without limits.
int ValidateWorkSelection(int work);

// The colour group of the "Color" sort by chroma and hue (degrees, 0..360): 9 below chroma
// 11, else 5, 4, 3, 2, 1, 5 over the hue bands (0, 60], (60, 120], (120, 230], (230, 300],
// (300, 340], (340, 360]; a hue of exactly 0 gives `zero_hue_group`.
int ColourSortGroup(double chroma, double hue, int zero_hue_group);

// The colour key of a colorant from its L*a*b*: group x 100 + L*, hue from atan2(b*, a*).
double ColourSortKey(double l, double a, double b, int zero_hue_group);

// The lists' plain exchange sort of `count` keys carried with `order`: for each position i
// and each later j, the entries swap when j's key belongs strictly before i's (descending:
// greater, else smaller). Equal keys never swap.
void ExchangeSortByKey(double* keys, std::int32_t* order, int count, bool descending);

}  // namespace engine
