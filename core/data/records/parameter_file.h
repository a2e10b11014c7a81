#pragma once
// The calculation parameter file ("%s\PrimaryData\prdata.dat", 12,800 bytes of floats)
// and its image companion ("%s\PrimaryData\prdataImg.dat", 619,200 bytes), each read and
// written whole.

#include <cstddef>
#include <cstdint>

#include "core/data/tables/colorant_tables.h"

namespace core {

inline constexpr std::size_t kParameterFileSize = 12800;
inline constexpr std::size_t kParameterImageFileSize = 619200;
inline constexpr int kAmountFactorIds = 200;

struct ParameterTableRecord {
  // C1..C20 at up to ten geometry positions; positions 0..5 are -15, 15, 25, 45, 75 and
  // 110 degrees in the parameter dialog, 6..9 are kept.
  float CalcParameters[20][10];   // 0
  std::uint8_t Reserved800[800];  // 800, kept as read
  // The multiplier of each colorant's amount in the predictions, by category and colorant
  // id; 1.0 leaves the amount as it is, 0 makes it count as 0.
  float AmountFactorTables[kColorantCategories][kAmountFactorIds];  // 1,600
  std::uint8_t Reserved4800[8000];                                  // 4,800, kept as read
};

// Read by the full primary-data load (start-up loader or user-interface thread) and changed
// by the parameter dialog; the calculation threads only read it.
extern ParameterTableRecord ParameterTable;
inline auto& AmountFactorTables = ParameterTable.AmountFactorTables;

// The image part, written only by the reads of AccessParameterData: no operation reads or
// changes it in memory; it is carried whole.
extern std::uint8_t ParameterImageTable[kParameterImageFileSize];

// Operations of AccessParameterData.
inline constexpr int kParameterRead = 0;   // prdata.dat into the ParameterTable, then prdataImg.dat
inline constexpr int kParameterWrite = 1;  // both into the existing files

// Another op returns 0. When the first file fails the second is not touched. 0, or -1
// after a message box.
std::int32_t AccessParameterData(int op);

// The table's 12,800 file bytes, and back.
void PackParameterTable(const ParameterTableRecord& table, std::uint8_t (&bytes)[kParameterFileSize]);
void UnpackParameterTable(const std::uint8_t (&bytes)[kParameterFileSize], ParameterTableRecord& table);

}  // namespace core
