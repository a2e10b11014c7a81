#pragma once
// The base-data detail viewer without its window: the summary tables built at opening, the
// paging and category buttons, the orders, and what each column shows.

#include <array>
#include <string>

#include "core/data/spectra.h"

namespace gui::primarydata {

// Resets the viewer (metallic, number order, first column on colorant 1) and fills the
// summary tables of both categories from the ColorantTables.
void OpenBaseDetail();

// "<" / ">": false at 0 / 99 (no redraw).
bool BaseDetailPrevious();
bool BaseDetailNext();
// "Metallic" (0) / "Pearlescent" (1): false when that category is on show already.
bool BaseDetailCategory(int category);

void BaseDetailNumberOrder();
// "Flop-1".."Flop-4" (0..3) and "Flop" (4, the sum); descending, by the exchange loop.
void BaseDetailSortByFlop(int set);
// "Image-1".."Image-4" (0..3) and "Image" (4, the sum of the four); descending.
void BaseDetailSortByImage(int row);
void BaseDetailSortByDistribution();
// "Color": ascending by hue (metallic) or by chroma below 10, else 10 hue + chroma (pearl);
// colorants without the measurement last.
void BaseDetailSortByColour();

// The colorant of column c (0..4), or -1 past the hundredth entry of the order.
int BaseDetailColumnColorant(int column);

// The measured sets 1..4 of colorant n of category (0 metallic, 1 pearl): level 1 over
// white, level 1 over black, level 2 over white, EB2 over white.
const core::AngleSpectra& BaseDetailSet(int category, int n, int set);
// The first image angle's band values (percent) of image rows 1..4: level 1 over white,
// level 1 over black, level 3 over black, EB2 over white.
const std::array<float, 7>& BaseDetailImageRow(int category, int n, int row);

}  // namespace gui::primarydata
