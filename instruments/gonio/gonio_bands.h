#pragma once
// The goniometer's band layout (band i at 390 + 10 i nm, 35 bands) as every goniometric row
// holds it, the colour of such a row, and the splitting of the goniometer's CSV files.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/colour/gonio_tables.h"

namespace instruments::gonio {

// The band of a wavelength, or -1 off the 390..730 nm / 10 nm grid.
int GonioBandOf(int nm);
// The bands of a range whose every wavelength is a goniometer band; 0 for any other range.
int GonioRangeBands(int start, int end, int interval);

using core::GonioRowXYZ;
// The twelve colour values of a side's row from its spectrum (x and y kept when X+Y+Z is 0).
void GonioRowColourValues(int side, int row);

// A CSV text split into lines of fields (commas; a line's text ends at its carriage return).
// Empty with `refusal` set when a line is longer than 1000 characters or has more than 100
// fields.
std::vector<std::vector<std::string>> SplitGonioCsv(std::string_view text, std::string& refusal);
const std::string& CsvField(const std::vector<std::string>& fields, std::size_t i);

// The Measure, CCM (Base), Ref. graph and Lab graph flags of a usage code (all 0 outside
// 0..8), and the code of four flags (-1 for a combination that names none).
std::array<int, 4> UsageFlags(int code);
int UsageCode(const int flags[4]);

// The column set of an appearance CSV column line (0..3), -1 when it names none, and the
// first spectral field of its data lines.
int CsvColumnSet(const std::vector<std::string>& column_line);
int CsvSpectrumField(int column_set);

}  // namespace instruments::gonio
