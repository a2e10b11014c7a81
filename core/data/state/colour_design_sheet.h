#pragma once
// The colour-design sheet of the formula record dialog: the sample's formula as entries of
// coat, class, colorant and amount with their remarks, the texts typed for it and the applied
// film thicknesses. Rebuilt at every opening of the dialog; its painters and its printout read it.

#include <cstdint>

namespace core {

inline constexpr int kSheetEntries = 25;

struct ColourDesignSheetRecord {
  std::int16_t colorantId[kSheetEntries];     // -1 empty
  std::uint8_t layer[kSheetEntries];          // 0 first coat, 1 second coat
  std::uint8_t colorantClass[kSheetEntries];  // 0..3 the colorant categories, 4 additive
  float amount[kSheetEntries];
  char remark[kSheetEntries][256];
  std::int32_t twoLayer;
  float classTotals[2][5];
  char colourCode[64];
  char colourName[64];
  char typeText[64];
  char comment[256];
  float filmThickness[4];  // BC1, BC2 1st, BC2 2nd, C.C.
};
extern ColourDesignSheetRecord ColourDesignSheet;

// The CoatType of the sample the sheet shows.
extern std::int32_t SampleCoatType;

}  // namespace core
