#pragma once
// Builds the appearance export record (core/data/records/appearance_export.h) from a measurement:
// the sample's name and comment, its colour at every geometry of the instrument and its
// texture values, and from images 1 to 3 of the Vexa primary record (20, 40 and 60 degrees)
// the peak maps, peak counts, peak height and width distributions and the colour
// distributions completed by random draws from the runtime's generator.

#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace appearance {

// Clears the whole record and fills it. Bin numbers and counts read from the instrument's
// data are bounded to their tables (a negative count is an empty entry), and a peak class
// of a negative or undefined pixel value is class 0.
void BuildAppearanceExportRecord(const char (&name)[64], const char (&comment)[256], const core::AngleSpectra& spectra,
                                 const core::TextureValues& texture);

}  // namespace appearance
