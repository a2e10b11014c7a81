#pragma once
// The comma-separated exports (A: a header and one row per geometry for every record; B: one
// header and one line per record) of the marked records of the measure-data set, and the
// import of files in Export A's per-geometry layout, six geometries a record.
//
// Texts are written so that a re-import reads them back: carriage returns and line feeds in
// an ID or comment become blanks and commas become ';', since the import splits at every
// comma and line end.

#include <ctime>
#include <string>
#include <string_view>

namespace database {

// True when some record of the set (0 .. count - 1) carries a mark.
bool AnyMeasureRecordMarked();

// The CSV text of Export 'A' or 'B' of the marked records under the export name `name`
// (the chosen folder's last component) and local time `t`.
std::string MeasureSetExportText(char variant, std::string_view name, const std::tm& t);

// The geometry rows of Export A for the record in the measure-data buffers (`index` its
// number), switched by the measure-and-formulation list's items: 0 the ID, 1 the comment,
// 2 the sparkle group, 3 L*a*b*, 4 L*C*h, 5 XYZ, 6 RGB, 7 the spectrum. No header, no blocks.
std::string MatchListGeometryRows(int index);

// Export 'A' or 'B' into `folder`: "<folder>\CSV\<name><time>.csv", with item B the
// records' four images copied into "<folder>\BMP\BMP<time>"; then the item switches are
// stored in the settings. Returns the CSV path, or an empty text after a message.
std::string ExportMeasureSet(char variant, const std::string& folder, const std::tm& t);

// A text's leading decimal number (leading blanks skipped; 0 when there is none or it is
// beyond the range of a double).
double TextToDouble(std::string_view text);

// A field of an export cell: CR and LF become blanks, commas ';'.
std::string CsvCellText(std::string_view text);

// Appends the records of the CSV file `path` to the set (at most up to 20,000 records),
// with the images that lie beside the file. 0 when read to its end, -1 when the file does
// not open (after a message) or names none of the columns.
int ImportMeasureSetCsv(const std::string& path);

}  // namespace database
