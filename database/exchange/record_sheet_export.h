#pragma once
// The record sheet layout of the result text export (installation variant 12): a grid of
// tab-separated cells that a spreadsheet opens as one record per line, built from
// core::ResultExportRecord. Row 0 is the header; 18 data rows follow with the entry's
// texts, its formula components, its colour values per geometry and its texture values.
// User-interface thread only.

#include <string>

namespace database {

inline constexpr int kRecordSheetDataRows = 18;
inline constexpr int kRecordSheetCells = 55;
inline constexpr std::size_t kRecordSheetCellLength = 63;

// Appends the sheet to `file`: the header row when `header_flag` is not 0, then the data
// rows, each cell followed by a TAB and each row by CR LF. Cells longer than 63 bytes are
// cut. A formula or a geometry count that needs more than 18 rows gets further rows, so
// nothing of the result is dropped.
void WriteRecordSheet(std::string& file, int header_flag);

// The coat code of the record's coat kind ("2M", "1S", "2S", "3C", "CD", "CM", "3D", "3L");
// empty for an unknown kind.
std::string RecordSheetCoatCode();

}  // namespace database
