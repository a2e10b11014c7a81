#pragma once
// The cells of the two tolerance editors: which field of the tolerance record (or of its
// texture extension) a row and geometry name, how a cell shows its value and how a typed
// text is committed. Both editors commit every cell the same way: the leading number of the
// text, in single precision, rounded through its "%6.2f" text; weighting factors are kept in
// hundredths.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/records/tolerance_record.h"
#include "platform/ui/data_exchange.h"

namespace gui::tolerance {

// Rows of the record. 0..15 and 20, 21, 23, 24 are float rows of ten geometries; 16..19
// hold hundredths in int16; 22 the two flop limits (slot 0 Dupont, slot 1 colour flop).
enum ToleranceRow : int {
  kRowDeltaEab = 0,
  kRowDeltaECmc,
  kRowDeltaE94,
  kRowDeltaL,
  kRowDeltaA,
  kRowDeltaB,
  kRowDeltaAb,
  kRowDeltaC,
  kRowDeltaH,
  kRowOdr,
  kRowDod,
  kRowOffsetL,
  kRowOffsetA,
  kRowOffsetB,
  kRowOffsetC,
  kRowOffsetH,
  kRowLightnessFactor,
  kRowChromaFactor,
  kRowHueFactor,
  kRowGravFactor,
  kRowDeltaE2000,
  kRowDin6175,
  kRowFlops,
  kRowCustom,    // "DE Custom/Factor"
  kRowAudi2000,  // "Audi 2000"
  kToleranceRowCount
};

// The fields of the texture extension: three geometries each, but "DG" one value for all.
enum TextureField : int { kTextureSi = 0, kTextureSa, kTextureG, kTextureTall, kTextureCustom, kTextureFieldCount };

// A typed factor is kept within what the int16 hundredths can hold.
inline constexpr double kFactorLimit = 327.67;

// The cell's float or int16, or null when the row and slot name none.
float* FloatCell(core::ToleranceRecord& record, int row, int slot);
std::int16_t* FactorCell(core::ToleranceRecord& record, int row, int slot);
float* TextureCell(core::ToleranceExtension& extension, int field, int geometry);

// "%6.2f" of the cell's value (a factor divided by 100); "" when the cell does not exist.
std::string CellText(core::ToleranceRecord& record, int row, int slot);
std::string TextureText(core::ToleranceExtension& extension, int field, int geometry);

// What a cell takes typed: a limit of a colour difference or a component (and a texture
// tolerance) is not negative, an offset may be; a float keeps no more than its range and a
// factor no more than its hundredths; the text is read through 63 characters and shown "%6.2f".
platform::ui::NumberRange CellRange(int row);
platform::ui::NumberRange TextureRange();

// Commits `typed` (its first 63 characters) into the cell and returns the text the cell then
// shows. A cell that does not exist changes nothing and gives "".
std::string CommitCell(core::ToleranceRecord& record, int row, int slot, std::string_view typed);
std::string CommitTexture(core::ToleranceExtension& extension, int field, int geometry, std::string_view typed);

// The value a typed text commits to: leading number, single precision, "%6.2f" round trip;
// `factor` clamps to +-kFactorLimit first.
double CommittedValue(std::string_view typed, bool factor);

}  // namespace gui::tolerance
