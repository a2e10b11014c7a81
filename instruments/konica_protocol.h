#pragma once
// The Konica Minolta CM-512m3 (three angles, 15 and 110 degrees derived) and CM-2600d (two
// sphere lines spread over five geometries) on a plain serial line.

#include <string_view>

#include "core/data/spectra.h"

namespace instruments {

// The 15- and 110-degree curves from the 25-, 45- and 75-degree ones in geometries 1..3, in
// the absorbance domain; a reflectance of 0 or below counts as absorbance 10.
void DeriveCm512Geometries(core::AngleSpectra& curves, int bands);

// One CM-512m3 data answer: the value of band b at 5 + 7 b (6 characters, percent) into
// `curve`; false, `curve` unchanged, when the answer is short or a field is no number.
bool ParseCm512DataAnswer(std::string_view answer, int bands, double* curve);

// The CM-2600d measurement answer (both lines, to the second carriage return): line 1 into
// geometry 0, line 2 into geometries 1..4; false, `curves` unchanged, when either line lacks
// its 31 values or carries a field that is no number or does not fit a 15-character cell.
bool ParseCm2600dAnswer(std::string_view answer, core::AngleSpectra& curves);

// The CM-2600d measurement condition, on the caller's thread with the port open: 0 done
// (also for another model), 1 the line cannot be prepared, -1 the exchange failed.
int SetCm2600dMeasurementCondition();

}  // namespace instruments
