#pragma once
// The text files of the RUDU parameter dialog: calibration reference files (appearance
// measurement main files whose rows are the calibration geometries) read into the reference
// sets of the machine parameters, the ND filter file, and the calibration output files.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace instruments::gonio {

// Set 0 BaSO4Value, 1 BaSO4Measure, 2 PtbValue, 3 PtbMeasure, 4 Std4046InPlane,
// 5 Std4046Spatial. The file's wavelength columns go to the goniometer bands they name; a
// file whose range is off those bands, or that is not an appearance file, is refused and the
// set kept. Rows beyond the set's 36 or 40 are not read. XYZ and L*a*b* are recomputed.
void ReadCalibrationReferenceCsv(std::string_view path, int set);

// The ND filter file: lines 3..6 the sample factors, 9..12 the reference factors, 15 G1.
// Returns the texts of those nine lines as read (for the dialog's edits); nothing when the
// file cannot be read or is refused, and then the factors are unchanged.
std::optional<std::array<std::string, 9>> ReadNdFilterFile(std::string_view path);

// "%s\Csv\<name>.csv": a reference set as an appearance main file (header version 2, Normal
// angle columns, the first 40 geometry rows).
void WriteCalibrationCsv(const double (*spectra)[35], std::string_view name);
// "PTB_VALUE", "PTB_MEASURE" and "VORNHALT_CARIB", in this order.
void WriteCalibrationOutputs();

}  // namespace instruments::gonio
