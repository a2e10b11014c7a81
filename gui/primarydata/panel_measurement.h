#pragma once
// The WH and BK buttons of the editor's rows as one table: which record fields each row has
// for each colorant kind (spectra, image statistics of the three image angles, texture and
// gloss values), handed to the measurement window and taken back on OK.

#include <cstdint>

#include "core/data/texture_values.h"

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
// suffix but the absorption EB rows.
bool UsesVexa(const MeasureRow& row);

// The stored image data of one row, one side and one image angle.
struct RowImageParts {
  std::int16_t histogram[20][20][20];
  float ranges[3][2];
  float stats[4][8];  // [3][0..6] are the seven image-band values in percent
};

// Reads the image data (image angle 0..2) or the texture values of a grid row (its row word)
// of `kind`; false, with the output zeroed, when that row of that kind keeps none.
bool ReadRowImage(int kind, int row_word, bool black, int angle, RowImageParts& out);
bool ReadRowTexture(int kind, int row_word, bool black, core::TextureValues& out);

}  // namespace gui::primarydata
