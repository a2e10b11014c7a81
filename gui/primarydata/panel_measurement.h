#pragma once
// The WH and BK buttons of the editor's rows: each names a row of the colorant's primary data
// (core/data/records/primary_rows.h), handed to the measurement window and taken back on OK.

namespace gui::primarydata {

// A row of the grid: its buttons, the row word the measurement window names it by and its
// Vexa file suffix ("" for none).
struct MeasureRow {
  int wh, bk;
  int row_word;
  const char* suffix;
};

// The row of a WH or BK button, nullptr for another control; `black` tells which side.
const MeasureRow* FindMeasureRow(int button, bool& black);

// Puts the row's present data over white or black of the colorant on show into the
// measurement result and sets the viewer words (kind, number, row) after it.
void PutRowSide(const MeasureRow& row, bool black);
// After the window's OK: takes the result back into exactly the fields the put read.
void TakeRowSide(const MeasureRow& row, bool black);
// Whether the row's measurement may go through the Vexa window and record: every row with a
// suffix but the absorption EB rows of the solid panels.
bool UsesVexa(const MeasureRow& row);

}  // namespace gui::primarydata
