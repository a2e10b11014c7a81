#pragma once
// The column-per-geometry CSV of one measured or simulated sample (geometry, spectra,
// colour values, texture values), its file names by measurement kind, and the sample
// sheet CSV.
//
// Every line ends with CR LF; files are written whole through a temporary file. A file
// that cannot be written shows "Can't Open Result !!" and the routine returns false.

#include <span>
#include <string>
#include <string_view>

#include "core/data/spectra.h"

namespace database {

// Kinds of measurement and the file names ExportMeasurementCsv gives them.
inline constexpr int kMeasuredTarget = 0;      // "Csv\CD<work+1><trial+1><kind>_<work name>.csv"
inline constexpr int kMeasuredTrial = 1;       // the same
inline constexpr int kMeasuredSubstrate = 2;   // the same
inline constexpr int kMeasuredWhitePanel = 3;  // "Csv\B%04d%03d_W.csv"
inline constexpr int kMeasuredBlackPanel = 4;  // "Csv\B%04d%03d_B.csv"
inline constexpr int kMeasuredDataRecord = 5;  // "Csv\<measured-data file base name>_%05d.csv"
inline constexpr int kMeasuredSample = 6;      // "Csv\<name>.csv"
inline constexpr int kMeasureMode = 7;         // "Csv\MeasureMode.csv", name line "Measure Mode"
inline constexpr int kShaderInputA = 8;        // "C:\Corvane\Information\Rlzd_A.csv", empty name line
inline constexpr int kShaderInputB = 9;        // "C:\Corvane\Information\Rlzd_B.csv", empty name line

// The file ExportMeasurementCsv writes for a kind, under DataFolder; names from users and
// the measured-data file are reduced to file-name characters. Empty for a kind outside
// 0..9, and for kinds 0..2 with a work index outside the work table.
std::string MeasurementCsvPath(int index, int kind, int sub, std::string_view name);

// One spectrum a geometry row, 400..700 nm; a measurement's AngleSpectra or a goniometer's
// block of up to 100 rows.
using MeasurementRows = std::span<const core::Spectrum31>;

// `texture`: for kinds 0..7 the ten TextureValues in their in-memory order (Sg, Si, Sa per
// angle, then G); for kinds 8 and 9 the ten shader values in the order they are written.
// `spectra`: reflectance fractions, 400..700 nm.
bool ExportMeasurementCsv(MeasurementRows spectra, std::span<const double, 10> texture, int index, int kind, int sub,
                          std::string_view name);

// Writes the file at `path`: one column per measuring geometry (the measured geometries of
// MeasureConditions, at most the rows of `spectra` and 100; exactly eight for instrument
// models 22 and 23), one wavelength row per band of the calculation range (at most 31).
bool ExportGonioCsv(MeasurementRows spectra, std::span<const double, 10> texture, int kind, std::string_view name,
                    std::string_view path);

// The formula of a sample sheet, as the output tables hold it (id -1 empty).
struct SampleSheetFormula {
  int absorption_ids[6];
  double absorption_amounts[6];
  int metallic_ids[3];
  double metallic_amounts[3];
  int pearl_ids[3];
  double pearl_amounts[3];
  int flop_ids[3];
  double flop_amounts[3];
};

// Sections of a sample sheet, indexes into `sections`.
inline constexpr int kSheetGeometry = 0;
inline constexpr int kSheetSpectra = 1;
inline constexpr int kSheetLab = 2;
inline constexpr int kSheetXyz = 3;
inline constexpr int kSheetDisplayRgb = 4;
inline constexpr int kSheetFormula = 5;
inline constexpr int kSheetTexts = 6;

// A sample sheet with the sections whose flag is 1. `layout`: 0 "2 Coat/Solid", 1 "3 Coat",
// 2 "3 Candy". Columns: the matching geometries of MeasureConditions (at most ten).
bool ExportSampleSheetCsv(const core::AngleSpectra& spectra, const SampleSheetFormula& formula, int layout,
                          const std::string (&titles)[5], const std::string (&texts)[5], std::string_view path,
                          const int (&sections)[7]);

}  // namespace database
