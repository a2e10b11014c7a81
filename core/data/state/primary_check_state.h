#pragma once
// The working words of the primary-data check (dialog 141), which its graph painters read.
// The colorant under check is core::CheckKind / core::CheckNumber (angle_check_state.h);
// the flag the kernels read while the check is open is core::PrimaryDataCheckActive.
// User-interface thread.

#include <cstdint>

namespace core {

extern std::int32_t CheckScaleStep;        // the user's offset on the graphs' full-scale steps
extern std::int32_t CheckGraphNumber;      // 0..14
extern std::int32_t CheckBPMode;           // 0 or 1: the sparkle-scale forms
extern std::int32_t CheckPartnerNumber;    // 0..99 within CheckPartnerCategory
extern std::int32_t CheckPartnerCategory;  // 0 metallic, 1 pearl, 2 absorption
extern std::int32_t CheckRatioStep;        // 0..6, the concentration-range factor
extern std::int32_t CheckAngleIndex;       // first of the five geometries shown
extern std::int32_t CheckImageIndex;       // image angle 0..2
extern std::int32_t CheckSolidMode;        // 1: the "3-COAT SOLID MODE" forms

// The nine curve selectors W, B, S, C, 1, 2, 3, B1, B2, each 0 or 1.
inline constexpr int kCheckSelectorCount = 9;
extern std::int32_t CheckSelectors[kCheckSelectorCount];

}  // namespace core
