#pragma once
// The BYK-Gardner three-angle instruments measure at three aspecular angles; the system
// works with the five- or six-angle lists of the instruments they are compatible with. The
// missing angles come from linear inter- and extrapolation of the absorbance over the angle.

#include "core/data/spectra.h"

namespace instruments {

// Geometry rows (reflectance fractions) of the model's layout: models 19, 33, 41 measure
// rows 1, 3, 5 (15/45/110 of a six-row list); 20, 34, 42 rows 0, 2, 4 (of five); 21 rows
// 2, 3, 4 (25/45/75 of six). Smooths the lowest measured row and computes the others; any
// other model leaves the rows as they are.
void CompleteThreeAngleSpectra(int model, core::AngleSpectra& rows);
// The same for core::CurrentInstrumentModel.
void CompleteThreeAngleSpectra(core::AngleSpectra& rows);

// The rows the three measured parts (lowest angle, 45, highest angle) go to; false for a
// model without a three-angle layout.
bool ThreeAngleRows(int model, int (&rows)[3]);
// Rows the drivers copy into a slot: 6 for the six-row layouts, 5 for the five-row one.
int ThreeAngleRowCount(int model);

}  // namespace instruments
