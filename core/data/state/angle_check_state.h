#pragma once
// The colorant under check and the working words of the base-data angle check (dialog 301).
// The graph kind is core::BrdfImageDisplayMode (the 3D pop-up reads it); the scale words are
// the appearance simulation's SimScaleMode and SimScaleIndex, which the two dialogs share.
// User-interface thread.

#include <cstdint>

#include "core/data/spectra.h"

namespace core {

// Category (0 absorption, 1 metallic, 2 pearl, 3 flop agent) and number of the colorant the
// primary-data check shows.
extern std::int32_t CheckKind;
extern std::int32_t CheckNumber;

extern std::int32_t AngleCheckTypeIndex;      // the "Type" list: the partner's category, 0 or 1
extern std::int32_t AngleCheckPartnerNumber;  // 0..99
extern std::int32_t AngleCheckSubstrate;      // 0 white, 1 black
extern std::int32_t AngleCheckIlluminantTheta;
extern std::int32_t AngleCheckWavelengthIndex;
extern std::int32_t AngleCheckAngleIndex;

// The predicted spectra of the mixtures: [i][j] holds i/20 of the colorant under check and
// j/20 of the partner (i + j <= 20). The value at the shown geometry and band is in percent.
extern AngleSpectra MixedReflectanceTable[21][21];

}  // namespace core
