#pragma once
// The exports of the database list windows over the marked hits of DBHitTable, in recording
// order whatever the list's sort: each entry as result text (one file each, or all into
// Csv\EXPORT.txt with continuous output), the one-line table, and one flake bitmap each.
// Every hit is read in its own set; a hit whose records cannot be read is left out, never
// written from what an earlier read left in the buffers, and the closing message says how
// many were left out or could not be written. The result goes through
// core::ResultExportRecord, the exports' own record, so no view's target sample is touched.
// User-interface thread only.

#include <string>

namespace database {

// What the two list windows do differently.
struct HitExportVariant {
  std::string caption;         // of the message boxes ("" the application's)
  bool one_line_style = true;  // term L writes the one-line table
  bool extended_codes = true;  // coat codes 200-205 give their coat kinds
  bool save_terms = true;      // the terms go to the settings after an export
  const char* text_done = "Data Text Out Completed.";
};

// core::ResultExportRecord of hit j from the records just read into the buffers, numbered
// j + 1; a coat code without a kind keeps `coat_kind` as it was.
void FillHitExportRecord(int j, bool extended_codes, int& coat_kind);

// The export right (byte 2 of AuthorityFlags); when withheld it says so and gives false.
bool HitExportAllowed(const std::string& caption);

// Text terms A..L (12 flags, K continuous output, L one-line style). The count written.
int ExportHitListText(const int (&terms)[12], const HitExportVariant& variant);

// Bitmap terms A..E name header texts 1..5 (bytes 96, 0, 64, 160 and 192 of the header
// record). The count of bitmaps written; "No Selected." when nothing was marked.
int ExportHitListBitmaps(const int (&bitmap_terms)[5], const HitExportVariant& variant);

}  // namespace database
