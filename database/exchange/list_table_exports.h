#pragma once
// The list table exports: the marked entries of a list as one tab-separated table, one line
// per entry, in the fixed file "Csv\EXPORT.txt" under the data folder, for a spreadsheet.
// ExportHitListTable serves the formula-database hit list (DBHitTable and its selection
// flags), ExportMeasureListTable the measure-and-formulation file browser's list
// (core::MeasureBrowserList). Both run on the user-interface thread and report in message
// boxes.
//
// Every line starts with the entry's 1-based position in the whole list under "Number", so
// the columns stay in line whichever options are on. An entry whose record cannot be read is
// left out (never written from what the buffers held before) and the completion message
// says how many were left out. The file is written whole through a temporary file, so an
// existing table is replaced, never extended or left half written.

#include <array>
#include <cstdint>

namespace database {

// Flags, 1 = on: the header texts after the number, the colour values of every geometry
// (L*, a*, b*, C*, h), the ten texture values. The database lists pass the first three of
// their export check boxes.
inline constexpr int kListExportHeaderTexts = 0;
inline constexpr int kListExportColourValues = 1;
inline constexpr int kListExportTexture = 2;
using ListExportOptions = std::array<std::int32_t, 3>;

void ExportHitListTable(const ListExportOptions& options);
void ExportMeasureListTable(const ListExportOptions& options);

}  // namespace database
