#pragma once
// The click areas of the weighing edition's main picture (client pixels, bounds included,
// first match wins): 27 for a released left button, 7 for a double click.

#include <iterator>

#include "gui/common/picture_face.h"

namespace app {

// Single-click areas; the action is the area's number.
inline constexpr gui::ClickArea kWpxClickAreas[] = {
    {{157, 162, 386, 203}, 1},  {{672, 655, 794, 703}, 2},  {{610, 336, 794, 383}, 3},  {{823, 640, 953, 690}, 4},
    {{7, 12, 36, 62}, 5},       {{315, 12, 348, 33}, 6},    {{315, 41, 348, 62}, 7},    {{14, 630, 190, 702}, 8},
    {{208, 630, 386, 702}, 9},  {{542, 594, 663, 642}, 10}, {{542, 670, 663, 718}, 11}, {{410, 594, 467, 642}, 12},
    {{477, 594, 530, 642}, 13}, {{672, 670, 794, 718}, 14}, {{1020, 9, 1087, 36}, 15},  {{1102, 9, 1169, 36}, 16},
    {{1186, 9, 1253, 36}, 17},  {{354, 12, 385, 62}, 18},   {{410, 655, 530, 703}, 19}, {{972, 640, 1126, 690}, 20},
    {{410, 336, 595, 383}, 21}, {{261, 212, 322, 247}, 22}, {{261, 256, 322, 292}, 23}, {{331, 212, 386, 247}, 24},
    {{331, 256, 386, 292}, 25}, {{672, 594, 794, 642}, 26}, {{1002, 45, 1094, 66}, 27},
};

// What each single-click area stands for, by its number - 1: drawn over the face when the main
// picture is missing, and on the demo data's picture.
inline constexpr const char* kWpxAreaCaptions[] = {
    "Type",    "Solid",     "Metallic", "SOLID CCM", "No.",     "<",        ">",        "Target", "Trial",
    "Correct", "Candidate", "<",        ">",         "Solid",   "Print",    "Option",   "Exit",   "Clear",
    "Search",  "HG WHITE",  "Update",   "Weigh 1",   "Weigh 2", "Weigh 1'", "Weigh 2'", "Remain", "Amounts",
};
static_assert(std::size(kWpxAreaCaptions) == std::size(kWpxClickAreas));

// Double-click areas: 1-4 the total boxes of the formula panel, 5 the graph panel, 6 the lower
// part of the history chart, 7 the summary panel.
inline constexpr gui::ClickArea kWpxDoubleClickAreas[] = {
    {{837, 382, 1231, 434}, 1}, {{837, 221, 1231, 273}, 2}, {{837, 432, 1231, 484}, 3}, {{837, 280, 1231, 332}, 4},
    {{423, 84, 784, 316}, 5},   {{423, 516, 784, 574}, 6},  {{20, 318, 381, 607}, 7},
};

// "Type": the coat type and solid variant after (coat_type, coat_variant): 0..2 -> solid;
// solid -> mono-coat and double-coat solid (paint system 2: straight on) -> three-coat ->
// candy -> multi-layer (variant 1) -> two-coat.
struct WpxCoatStep {
  int coat_type, coat_variant;
};
WpxCoatStep WpxNextCoatType(int coat_type, int coat_variant, int paint_system);

// "Amounts": REMAKE (mix 0) alternates 0 and 1, APPEND runs 0, 1, 2; a value at or above the
// last one returns to 0.
int WpxNextAmountMode(int mode, int mix);

// The weighing kind a double-click area starts for a coat type, -1 none.
int WpxDoubleClickWeighing(int area, int coat_type);

}  // namespace app
