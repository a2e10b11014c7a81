#pragma once
// The formula CSV export: one formula of the current work as a small CSV file for use
// outside the system ("QVLDdata%03d-%03d.csv", work and formula numbered from 1), and beside
// it a bitmap of the same name that shows the colour of the current output or trial as an
// effect image. The candidate dialog calls it for every ticked candidate or history step
// when the installation's customer code asks for this layout.
//
// Both files go to the configured export folder, or to "C:\Corvane\Information" when none
// is set, and are written whole through a temporary file.

#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace database {

// Sources of the formula.
inline constexpr int kFormulaCsvOutput = 0;   // output a of the current work (OutputTable)
inline constexpr int kFormulaCsvHistory = 1;  // history step a of the current work (HistoryTable)

// The colorant code of the balance component that fills a formula up to 100 percent, per
// paint line (core::CurrentPaintSystem 0..2): two characters, a blank and three digits. Every
// hand-over of a formula names its balance line by these.
inline constexpr std::string_view kBalanceComponentCodes[3] = {"QZ 739", "R9 111", "37 465"};
// The codes this CSV writes, the installation's own (kBalanceComponentCodes unless changed);
// an empty code leaves the balance line's name empty.
extern std::string FormulaCsvBalanceCodes[3];

// The CSV and the bitmap of formula `a` of `source`. A source or number outside the tables
// writes nothing and says so; a CSV that cannot be written is reported and no bitmap is
// made; the bitmap's own failures are not reported. `now` is the time the first line shows.
void ExportFormulaCsv(int source, int a, std::time_t now);
void ExportFormulaCsv(int source, int a);

// A hand-over of one formula in the same layout under a name of the caller's: the notes of
// output `notes_output`, the weights from `batch_weight` and the balance line named
// `balance_code`. Both files are written whole; nothing is shown. False, with no picture,
// when the CSV cannot be written or the source or number is outside the tables.
struct FormulaCsvHandOver {
  int source = kFormulaCsvOutput;
  int a = 0;
  int notes_output = 0;
  double batch_weight = 0.0;
  std::string balance_code;
  std::string base;  // the path of both files without their extension
  // Which of the work's header texts (1..5) stands on lines 3 to 7: a window that keeps its
  // texts in the database's order names the car maker (its third) first.
  std::array<int, 5> text_lines = {1, 2, 3, 4, 5};
  // A language without coat headings of its own gets the English ones, or empty lines.
  bool english_headings = true;
};
bool WriteFormulaCsvHandOver(const FormulaCsvHandOver& handover, std::time_t now);

// The path of both files without their extension (".csv", ".bmp").
std::string FormulaCsvBasePath(int work, int a);

}  // namespace database
