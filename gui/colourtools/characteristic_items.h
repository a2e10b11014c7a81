#pragma once
// The colours that the colorant-characteristics chart shows: every measured panel of the
// primary data over white and black, the database hits, or the marked records of the
// measure-and-formulation file, each with its colour figures at every geometry.

#include "core/data/spectra.h"

namespace gui::colourtools {

inline constexpr int kCharacteristicPrimaryTable = 10000;
inline constexpr int kCharacteristicListTable = 40000;
inline constexpr int kCharacteristicPrimaryItems = 8200;

// Where an item of the primary-data layout lies: category, colorant number, panel level and
// variant (0 over white, 1 over black).
struct PrimaryItemPlace {
  int category = -1, number = -1, level = -1, variant = -1;
};
inline constexpr int kPrimaryItemFirst[4] = {0, 2400, 4200, 6200};
inline constexpr int kPrimaryItemLevels[4] = {12, 9, 10, 10};
int PrimaryItemIndex(int category, int number, int level, int variant);
// False past the 8,200 primary items.
bool PrimaryItemPlaceOf(int index, PrimaryItemPlace& place);
// The level shown per colorant in the 2-D chart: 1 for absorption, 2 for the others.
inline int PrimaryChartLevel(int category) { return category == 0 ? 1 : 2; }
// The panel of a level and variant in the colorant tables; nullptr for an index outside.
const core::AngleSpectra* PrimaryPanelSpectra(int category, int number, int level, int variant);

// Source 0: the 8,200 panel items, and the focus colorant's figures.
void BuildPrimaryItems(int focus_category, int focus_number);
// Source 1: each (selected) hit read from its own set into the item at its hit index; an
// entry that cannot be read stays empty.
void BuildDatabaseItems();
// Source 2: the selected records of the measure-and-formulation file, one item after the
// other, each remembering its record; the count is the items built.
void BuildMeasuredItems();

}  // namespace gui::colourtools
