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

// The record is four slots of one image angle each (slot 0 the 20 degree, 1 the 40 degree,
// 2 the 60 degree image; slot 3 is never filled by the folder reader). Byte offsets within
// a slot; little-endian, no gaps.
namespace vexa {
inline constexpr std::size_t kSlotSize = 1445308;
inline constexpr int kSlots = 4;
inline constexpr int kImageSide = 600;
inline constexpr std::size_t kLImage = 0;                // float32[600][600], L* per pixel by row
inline constexpr std::size_t kFrequencyCurve = 1440000;  // float32[298]
inline constexpr std::size_t kMmValues = 1441192;        // float32[5]
inline constexpr std::size_t kLSliceTotal = 1441212;     // int32[20]: pixels per L* bin
inline constexpr std::size_t kCSliceTotal = 1441292;     // int32[20]: pixels per C* bin
inline constexpr std::size_t kHueSliceTotal = 1441372;   // int32[24]: pixels per hue bin
// Ten clusters per bin of each section: [cluster][bin] counts, [cluster][bin][2] the bins of
// the other two quantities (L* section: C*, hue; C* section: L*, hue; hue section: L*, C*).
inline constexpr std::size_t kLSliceCount = 1441468;    // int32[10][20]
inline constexpr std::size_t kLSliceCell = 1442268;     // uint8[10][20][2]
inline constexpr std::size_t kCSliceCount = 1442668;    // int32[10][20]
inline constexpr std::size_t kCSliceCell = 1443468;     // uint8[10][20][2]
inline constexpr std::size_t kHueSliceCount = 1443868;  // int32[10][24]
inline constexpr std::size_t kHueSliceCell = 1444828;   // uint8[10][24][2]
static_assert(kLImage + 4 * 600 * 600 == kFrequencyCurve);
static_assert(kFrequencyCurve + 4 * 298 == kMmValues && kMmValues + 4 * 5 == kLSliceTotal);
static_assert(kLSliceTotal + 80 == kCSliceTotal && kCSliceTotal + 80 == kHueSliceTotal);
static_assert(kHueSliceTotal + 96 == kLSliceCount && kLSliceCount + 800 == kLSliceCell);
static_assert(kLSliceCell + 400 == kCSliceCount && kCSliceCount + 800 == kCSliceCell);
static_assert(kCSliceCell + 400 == kHueSliceCount && kHueSliceCount + 960 == kHueSliceCell);
static_assert(kHueSliceCell + 480 == kSlotSize && kSlots * kSlotSize == kVexaPrimaryRecordSize);
}  // namespace vexa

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
