#pragma once
// The formula CSV export: one formula of the current work as a small CSV file for use
// outside the system ("QVLDdata%03d-%03d.csv", work and formula numbered from 1), and beside
// it a bitmap of the same name that shows the colour of the current output or trial as an
// effect image. The candidate dialog calls it for every ticked candidate or history step
// when the installation's customer code asks for this layout.
//
// Both files go to the configured export folder, or to "C:\Corvane\Information" when none
// is set, and are written whole through a temporary file.

#include <ctime>
#include <string>

namespace database {

// Sources of the formula.
inline constexpr int kFormulaCsvOutput = 0;   // output a of the current work (OutputTable)
inline constexpr int kFormulaCsvHistory = 1;  // history step a of the current work (HistoryTable)

// The colorant code of the balance component that fills a formula up to 100 percent, per
// paint line (core::CurrentPaintSystem 0..2): two characters, a blank and three digits.
// Installation data, set at start-up; an unset code leaves the balance line's name empty.
extern std::string FormulaCsvBalanceCodes[3];

// The CSV and the bitmap of formula `a` of `source`. A source or number outside the tables
// writes nothing and says so; a CSV that cannot be written is reported and no bitmap is
// made; the bitmap's own failures are not reported. `now` is the time the first line shows.
void ExportFormulaCsv(int source, int a, std::time_t now);
void ExportFormulaCsv(int source, int a);

// The hand-over to a receiving program: formula `a` of `source` in the same layout under the
// fixed base path `base` (".csv", ".bmp"), `total` grams as its batch and `balance_code` naming
// the balance line. False, after its message, when nothing could be written.
bool ExportFormulaHandOver(int source, int a, double total, const std::string& balance_code, const std::string& base,
                           std::time_t now);

// The path of both files without their extension (".csv", ".bmp").
std::string FormulaCsvBasePath(int work, int a);

}  // namespace database
