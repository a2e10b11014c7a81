#pragma once
// A spectral power distribution read from a two-column CSV file (wavelength in nm, value)
// and resampled linearly onto the 1 nm and 5 nm grids from 280 nm to 780 nm, in single
// precision, and the four check tables the light-source editor writes beside the import.

#include <string>
#include <string_view>
#include <vector>

#include "core/colour/illuminant_file.h"

namespace core {

inline constexpr int kSpdImportRows = 3000;         // the header line counts
inline constexpr std::size_t kSpdImportField = 19;  // characters kept of each field
inline constexpr int kSpdImportFirstNm = 280;
inline constexpr int kSpdImportLastNm = 780;
inline constexpr int kSpdImport1nmPoints = 501;
inline constexpr int kSpdImport5nmPoints = 101;

struct SpdCsvTable {
  std::vector<float> wavelength;
  std::vector<float> value;  // negative values read as 0
};

// The data rows of `text`: the first line is a header and is skipped. A line ends at a
// carriage return or a line feed (a last line without either counts too); a comma starts
// the second field; further commas restart it. Rows past kSpdImportRows and characters past
// kSpdImportField of a field are dropped.
SpdCsvTable ParseSpdCsv(std::string_view text);

// The value at `nm`: linear between the first pair of rows in file order that brackets it,
// skipping pairs of equal wavelength; outside the rows' range the nearer end value is held.
// A table without rows gives 0.
float ResampleSpd(const SpdCsvTable& table, float nm);

struct SpdImport {
  float at_1nm[kSpdImport1nmPoints] = {};  // 280..780 nm
  float at_5nm[kSpdImport5nmPoints] = {};  // 280..780 nm
  double spd[kSpdPoints] = {};             // 380..780 nm at 5 nm, from at_5nm
};
SpdImport ResampleSpdCsv(const SpdCsvTable& table);

// The four tables under c:\temp, in order: ILdata1.csv (1 nm), ILdata5.csv (5 nm), GC_02.csv
// and GC_10.csv (the SPD and its products with the 2° and 10° colour-matching functions),
// CR LF line ends, each file replaced. Returns the number of files written; it stops at the
// first one that cannot be written.
inline constexpr const char* kSpdImportTableFiles[4] = {"c:\\temp\\ILdata1.csv", "c:\\temp\\ILdata5.csv",
                                                        "c:\\temp\\GC_02.csv", "c:\\temp\\GC_10.csv"};
std::string SpdImportTableText(const SpdImport& import, int table);
int WriteSpdImportTables(const SpdImport& import);

}  // namespace core
