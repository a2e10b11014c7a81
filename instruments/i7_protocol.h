#pragma once
// The GretagMacbeth i7: two sphere curves per reading, spread over five geometries.

#include <string_view>

#include "core/data/spectra.h"

namespace instruments {

// The measurement answer (to its '>' or 'x'): lists at positions 18 and 397, values in
// fields 4..34. False, `curves` unchanged, when either list lacks its 31 values, or a field
// is no number or does not fit a 15-character cell.
bool ParseI7Answer(std::string_view answer, core::AngleSpectra& curves);
// The two lists of such an answer as fractions: list A (from 18) and list B (from 397).
bool ReadI7Lists(std::string_view answer, double (&first)[31], double (&second)[31]);

}  // namespace instruments
