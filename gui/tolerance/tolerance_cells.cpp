/*
 * Maps a row and slot to a member of a tolerance record or texture extension, and moves values
 * between that cell and its text. Reading and committing a record cell both try the float rows
 * first and the factor rows second, and a pair that names neither gives an empty text. A commit
 * stores what the cell's own two-decimal text reads back as, so the number shown is the number
 * kept. No state is held between calls.
 */
#include "gui/tolerance/tolerance_cells.h"

#include <algorithm>
#include <cmath>

#include "platform/text/text.h"

namespace gui::tolerance {

namespace {

// A cell's text is read from a 64-byte buffer.
constexpr std::size_t kCellTextLimit = 63;

using FloatRow = float (core::ToleranceRecord::*)[10];
using FactorRow = std::int16_t (core::ToleranceRecord::*)[10];

// Null marks a row that is not a float row of ten geometries: the factors 16..19, the flops 22 and
// numbers outside the enum.
FloatRow FloatRowOf(int row) {
  // Indexed by row number, so the order must follow rows 0..15 of ToleranceRow; row 7, for
  // example, gives DeltaC.
  static constexpr FloatRow kRows[] = {
      &core::ToleranceRecord::DeltaEab,      &core::ToleranceRecord::DeltaECmc, &core::ToleranceRecord::DeltaE94,
      &core::ToleranceRecord::DeltaL,        &core::ToleranceRecord::DeltaA,    &core::ToleranceRecord::DeltaB,
      &core::ToleranceRecord::DeltaAbRadius, &core::ToleranceRecord::DeltaC,    &core::ToleranceRecord::DeltaH,
      &core::ToleranceRecord::Odr,           &core::ToleranceRecord::Dod,       &core::ToleranceRecord::OffsetL,
      &core::ToleranceRecord::OffsetA,       &core::ToleranceRecord::OffsetB,   &core::ToleranceRecord::OffsetC,
      &core::ToleranceRecord::OffsetH,
  };
  if (row >= kRowDeltaEab && row <= kRowOffsetH) return kRows[row];
  if (row == kRowDeltaE2000) return &core::ToleranceRecord::DeltaE00;
  if (row == kRowDin6175) return &core::ToleranceRecord::Din6175;
  if (row == kRowCustom) return &core::ToleranceRecord::FlopLimit1;
  if (row == kRowAudi2000) return &core::ToleranceRecord::FlopLimit2;
  return nullptr;
}

FactorRow FactorRowOf(int row) {
  switch (row) {
    case kRowLightnessFactor:
      return &core::ToleranceRecord::LightnessFactor;
    case kRowChromaFactor:
      return &core::ToleranceRecord::ChromaFactor;
    case kRowHueFactor:
      return &core::ToleranceRecord::HueFactor;
    case kRowGravFactor:
      return &core::ToleranceRecord::GravFactor;
    default:
      return nullptr;
  }
}

std::string Shown(double value) { return platform::text::Format("%6.2f", value); }

}  // namespace

float* FloatCell(core::ToleranceRecord& record, int row, int slot) {
  // The flops sit in EditorValues and have two slots, so they are settled before the bound of ten
  // applies.
  if (row == kRowFlops) return slot == 0 || slot == 1 ? &record.EditorValues[slot] : nullptr;
  const FloatRow r = FloatRowOf(row);
  if (!r || slot < 0 || slot >= 10) return nullptr;
  return &(record.*r)[slot];
}

std::int16_t* FactorCell(core::ToleranceRecord& record, int row, int slot) {
  const FactorRow r = FactorRowOf(row);
  if (!r || slot < 0 || slot >= 10) return nullptr;
  return &(record.*r)[slot];
}

float* TextureCell(core::ToleranceExtension& extension, int field, int geometry) {
  // The shared value is returned before the geometry is checked, so any geometry number reaches
  // it.
  if (field == kTextureG) return &extension.Values[6];
  if (field < 0 || field >= kTextureFieldCount || geometry < 0 || geometry > 2) return nullptr;
  // First index of each field in Values: kTextureTall at geometry 2 is 7 + 2 = 9.
  static constexpr int kBase[] = {0, 3, 6, 7, 10};
  return &extension.Values[kBase[field] + geometry];
}

std::string CellText(core::ToleranceRecord& record, int row, int slot) {
  if (const float* f = FloatCell(record, row, slot)) return Shown(*f);
  if (const std::int16_t* w = FactorCell(record, row, slot)) return Shown(*w / 100.0);
  return {};
}

std::string TextureText(core::ToleranceExtension& extension, int field, int geometry) {
  const float* f = TextureCell(extension, field, geometry);
  return f ? Shown(*f) : std::string();
}

platform::ui::NumberRange CellRange(int row) {
  namespace ui = platform::ui;
  if (FactorRowOf(row)) return ui::kAnyNumber.Holds(kFactorLimit).Chars(kCellTextLimit).Shown("%6.2f");
  // Among the float rows only the offsets, 11..15, take the signed range; the flops share
  // kToleranceRange with the limits.
  const bool offset = row >= kRowOffsetL && row <= kRowOffsetH;
  return (offset ? ui::kAnyNumber : ui::kToleranceRange).InFloat().Chars(kCellTextLimit).Shown("%6.2f");
}

platform::ui::NumberRange TextureRange() { return CellRange(kRowDeltaEab); }

// A typed "2.346" is shown as "  2.35" and read back as 2.35, so committing the shown text again
// changes nothing.
double CommittedValue(std::string_view typed, bool factor) {
  double read = platform::text::LeadingDouble(typed.substr(0, kCellTextLimit));
  // "inf" and "nan" commit 0; an int16 of hundredths holds no more than the limit.
  if (!std::isfinite(read)) read = 0.0;
  // Clamping follows the test for non-finite input, so "inf" gives a factor of 0 and not the
  // limit. A typed 400 becomes 327.67, which is 32767 hundredths, the top of int16.
  if (factor) read = std::clamp(read, -kFactorLimit, kFactorLimit);
  const auto single = static_cast<float>(read);
  return platform::text::LeadingDouble(Shown(single));
}

std::string CommitCell(core::ToleranceRecord& record, int row, int slot, std::string_view typed) {
  if (float* f = FloatCell(record, row, slot)) {
    *f = static_cast<float>(CommittedValue(typed, false));
    return Shown(*f);
  }
  // Rounding matters here: 1.15 * 100.0 is 114.99999999999999 in double, which a plain cast would
  // store as 114.
  if (std::int16_t* w = FactorCell(record, row, slot)) {
    *w = static_cast<std::int16_t>(std::lround(CommittedValue(typed, true) * 100.0));
    return Shown(*w / 100.0);
  }
  return {};
}

std::string CommitTexture(core::ToleranceExtension& extension, int field, int geometry, std::string_view typed) {
  float* f = TextureCell(extension, field, geometry);
  if (!f) return {};
  *f = static_cast<float>(CommittedValue(typed, false));
  return Shown(*f);
}

}  // namespace gui::tolerance
