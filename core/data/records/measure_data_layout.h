#pragma once
// Byte offsets of the measure-and-formulation record (MeasureDataRecordBuffer, 41,200
// bytes) and of its image companion (MeasureDataImageRecordBuffer, 70,880 bytes), for the
// routines that move one matching case between them and a working place. Bytes 40,200 to
// 41,199 and the 20 bytes at 39,836 are carried unread.

#include <cstddef>

namespace core::measure_data_layout {

inline constexpr std::size_t kName = 0;  // char[64]
inline constexpr std::size_t kHeaderTexts[5] = {64, 128, 160, 224, 256};
inline constexpr std::size_t kHeaderTextWidths[5] = {64, 32, 64, 32, 32};
inline constexpr std::size_t kTargetSpectra = 288;        // float[10][31]
inline constexpr std::size_t kTargetBlock = 1528;         // ImageStatBlock of image angle 0
inline constexpr std::size_t kTargetImageValues = 19248;  // float[6], the gloss first
inline constexpr std::size_t kTargetTexture = 19272;      // float[10]: Sg, Sa, Si per angle, then G
inline constexpr std::size_t kTrialSpectra = 19312;
inline constexpr std::size_t kTrialBlock = 20552;
inline constexpr std::size_t kTrialImageValues = 38272;  // float[6]
inline constexpr std::size_t kTrialTexture = 38296;      // float[10], as the target's
inline constexpr std::size_t kSubstrateSpectra = 38336;
inline constexpr std::size_t kAbsorption = 39576;  // int32[6] ids, then float[6] percents
inline constexpr std::size_t kMetallic = 39624;    // int32[3], float[3]
inline constexpr std::size_t kPearl = 39648;
inline constexpr std::size_t kFlop = 39672;
inline constexpr std::size_t kSlotIds = 39696;          // int16[15]
inline constexpr std::size_t kSlotLayers = 39726;       // uint8[15]
inline constexpr std::size_t kSlotClasses = 39741;      // uint8[15]
inline constexpr std::size_t kSlotPercents = 39756;     // float[15]
inline constexpr std::size_t kAdditiveIds = 39816;      // int16[10]
inline constexpr std::size_t kAdditiveAmounts = 39856;  // float[10]
inline constexpr std::size_t kStepValues = 39896;       // two 8-byte database step values
inline constexpr std::size_t kStepValuesSize = 16;
inline constexpr std::size_t kStepStatus = 39912;  // int16
inline constexpr std::size_t kCoatCode = 39914;    // int16, the record coat code
inline constexpr std::size_t kStepTail = 39916;    // int32, a database step value
inline constexpr std::size_t kComment = 39920;     // char[256]
inline constexpr std::size_t kCommentSize = 256;
inline constexpr std::size_t kJobValues = 40176;  // float[3]
inline constexpr std::size_t kWeights = 40188;    // float[3]

// The companion: the target half at 0 and the trial half at 35,440, each image angles 1
// and 2 part by part (the database image record's layout).
inline constexpr std::size_t kHalfSize = 35440;

}  // namespace core::measure_data_layout
