#pragma once
// The raw Vexa measurement record of every calibration panel (installations with
// DeltaEVariantSetting 20): one file per category and panel name,
// "<primary-data folder>\PrimaryData\mrtvxa\<cldata|emdata|epdata|ffdata><panel>.dat",
// record (colorant x 2 + side) of 5,781,232 bytes, side 0 over white and 1 over black.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::size_t kVexaPrimaryRecordSize = 5781232;

// The one record last read or about to be written, by the primary-data editor and the
// configuration's initialise commands on the user-interface thread.
extern std::uint8_t VexaPrimaryRecord[kVexaPrimaryRecordSize];

// The file of a category (0..3) and panel name ("1", "EB1", "C03" ...); empty for another
// category.
std::string VexaPrimaryPath(int category, std::string_view panel);

// 0 when the record was read, or when the file does not exist (the buffer is unchanged);
// -1 after a failure message.
std::int32_t ReadVexaPrimaryRecord(int category, int colorant, std::string_view panel, int side);
// 0 when the record was written, or when the file does not exist (nothing is created);
// -1 after a failure message.
std::int32_t WriteVexaPrimaryRecord(int category, int colorant, std::string_view panel, int side);

}  // namespace core
