#pragma once
// "Data Export" of the primary-data editor: the measured rows of one colorant as blocks of
// the goniometric measurement CSV, each row over white then over black, with a header that
// describes the draw-down as a formulation. The blocks pass through measurement side A.

#include <string>
#include <vector>

#include "database/exchange/gonio_csv.h"

namespace gui::primarydata {

// Row indexes: 0..2 levels 1 to 3, 3 and 4 EB1 and EB2, 5..11 C01 to C07.
inline constexpr int kExportRows = 12;

// The rows exported for colorant `number` of `kind` in panel mode `mode`, in file order; a
// loop over rows stops at the first empty row.
std::vector<int> PrimaryExportRows(int kind, int number, int mode);

// The name after "CODE NAME:": the characters after the last backslash before the first dot.
std::string ExportCodeName(const std::string& path);

// The header of row `row` over `substrate` (0 white, 1 black), and the row's spectra,
// colour values and texture values written into measurement side A.
database::GonioHeaderTable BuildExportBlock(int kind, int number, int row, int substrate, const std::string& path);

// Writes the file; false (reported by the writer) when it cannot be created or written.
bool ExportPrimaryRecord(const std::string& path, int kind, int number, int mode);

}  // namespace gui::primarydata
