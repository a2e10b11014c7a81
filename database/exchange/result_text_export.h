#pragma once
// The result text export: one colour-matching result from core::ResultExportRecord as a
// tab-separated text file with CR LF line ends, either one file per result
// ("EXPT_%03d%02d_%s.txt") or many results collected in "Csv\EXPORT.txt".
//
// The collecting file is one process-wide object, so a caller opens it, appends results
// and closes it in separate calls. Its text is kept until it is closed and then written
// through a temporary file and a rename, so a reader never sees half an export.
// User-interface thread only.

#include <string>
#include <vector>

#include "core/data/state/result_export_record.h"

namespace database {

// Operations of ExportResultText.
inline constexpr int kResultExportSingleFile = 0;   // one result into its own EXPT_ file
inline constexpr int kResultExportOpen = 1;         // create or truncate Csv\EXPORT.txt and keep it open
inline constexpr int kResultExportAppend = 2;       // one result onto the open file
inline constexpr int kResultExportClose = 3;        // write and close the open file
inline constexpr int kResultExportSheetHeader = 4;  // record sheet with its header row onto the open file

// The installation variant whose result exports are record sheets (record_sheet_export.h).
inline constexpr int kRecordSheetCustomer = 12;

// Failures are reported in a message box ("Can't Open Result !!" when a file cannot be
// created, "Can't Write Result !!" when the collected text cannot be stored); success is
// silent. Appends and closes without an open file do nothing: its open already reported.
// True when the operation did its part: the file written or opened, the result added.
bool ExportResultText(const core::ExportOptions& options, int operation);

// An export's closing message: `done` when something was written or nothing failed, with the
// counts of the `what` that could not be written and of the entries that could not be read.
std::string ExportOutcome(const std::string& done, bool wrote, int failed, const char* what, int skipped);

// The coat kind of the record for a database entry's coat code (0..3 themselves; 104, 200,
// 203, 204 give 4; 105, 201, 202, 205 give 5) and for a work's CoatType (0-2 give 0, 3 gives
// 1, 4-5 give 2, 6-7 give 3, 108 gives 4); -1 for any other value.
int ResultCoatKindOfCoatCode(int coat_code);
int ResultCoatKindOfCoatType(int coat_type);

// The name of an operation-0 file for the current record, under `folder`. The work name is
// reduced to file-name characters.
std::string SingleResultFilePath(const std::string& folder);

// Lays one result of core::ResultExportRecord out at the end of `file`.
void WriteResultText(const core::ExportOptions& options, std::string& file);

// One printed component of a result's formula, in print order.
inline constexpr int kAdditiveCategory = 4;  // after the four colorant categories
struct FormulationEntry {
  int layer = 0;            // 0 lower (or the only) layer, 1 upper layer
  int category = 0;         // core::kAbsorption .. core::kFlopControl, or kAdditiveCategory
  bool slot_entry = false;  // from the 15-slot formula of the layered coat kinds
  bool marker = false;      // carries its category's total in this layer
  std::string name;         // additives are named from the flop-control list
  double amount = 0;        // percent
};

// The components of the record's formula for its coat kind, empty slots and ids outside
// 0..99 left out, and layered slots of a class outside 0..3. A layered slot of a layer other
// than 0 and 1 is listed in both layers by the text layout (`UnlayeredSlots::kInBoth`) and left
// out by the record sheet, which takes each layer's own slots only.
enum class UnlayeredSlots { kLeftOut, kInBoth };
std::vector<FormulationEntry> FormulationEntries(const core::ResultExportBlock& record,
                                                 UnlayeredSlots unlayered = UnlayeredSlots::kLeftOut);

}  // namespace database
