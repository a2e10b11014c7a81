#pragma once
// Where each row of a colorant's primary data keeps its fields in the record buffers (spectra
// over white and black, image statistics of the three image angles, texture and gloss values),
// and the moves of one row between the buffers and the measurement result. The primary-data
// editor's WH and BK buttons and Master Input both measure through it.

#include <cstdint>
#include <span>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"

namespace core {

// The record parts of one colorant (PrimaryRecordBuffers of its kind).
enum class RecordPart : std::uint8_t {
  kNone,    // the field has no value for this kind
  kMain,    // cldata / emdata / epdata / ffdata
  kMix,     // cldata_A (absorption)
  kSecond,  // emdata_A / epdata_A (metallic, pearl)
  kExtra,   // emdataEx / epdataEx (metallic, pearl)
  kSide,    // the 208-byte attribute record of every kind
};

// The bytes of a record part of a kind's buffers; empty for kNone, a part the kind does not
// have, or a kind outside 0..3.
std::span<std::uint8_t> RecordPartBytes(int kind, RecordPart part);

// Row words: 0 the standard panel, 1..3 the levels, 4..5 EB1/EB2 (mixing panels of a solid
// absorption colorant), 6..7 EB3/EB4, 10..16 C01..C07.

// Puts the row's data over white or black of colorant `kind` (its buffers as they are) into
// the measurement result, measurement kind 3 or 4: spectra, the three image angles' statistics
// where the row keeps them, and its texture and gloss values where it keeps those. False (and
// nothing put) for a row the kind does not have.
bool PutPrimaryRow(int kind, int row_word, bool black);
// After the measurement window's OK: takes the result back into exactly the fields the put read.
void TakePrimaryRow(int kind, int row_word, bool black);
// The row's spectra from the buffers; false, with the output zeroed, for a row the kind does
// not have.
bool ReadPrimaryRowSpectra(int kind, int row_word, bool black, AngleSpectra& out);

// The stored image data of one row, one side and one image angle.
struct PrimaryRowImage {
  std::int16_t histogram[20][20][20];
  float ranges[3][2];
  float stats[4][8];  // [3][0..6] are the seven image-band values in percent
};

// Reads the image data (image angle 0..2) or the texture values of a row of `kind`; false,
// with the output zeroed, when that row of that kind keeps none.
bool ReadPrimaryRowImage(int kind, int row_word, bool black, int angle, PrimaryRowImage& out);
bool ReadPrimaryRowTexture(int kind, int row_word, bool black, TextureValues& out);

}  // namespace core
