#pragma once
// The X-Rite MA-68 family (MA-68II, MA-48, MA-68DL, SP64, MA-61NSJP and the BYK-mac layouts):
// one fixed-width text block of five reflectance columns per band.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/data/spectra.h"

namespace instruments {

inline constexpr std::size_t kMa68LineLength = 67;
inline constexpr int kMa68Columns = 5;

// The block length for `bands` bands (2,079 for 31).
constexpr std::size_t Ma68BlockLength(int bands) { return 2 + kMa68LineLength * static_cast<std::size_t>(bands); }

// Parses the five columns of the first `bands` bands into geometries 0..4 (percent / 100);
// false, with `curves` unchanged, when the block is short or a field is not a number.
bool ParseMa68Block(std::string_view block, int bands, core::AngleSpectra& curves);
// The BYK-mac layout: columns 0..4 move to geometries 1..5, geometry 0 keeps column 0.
void ApplyByk6Layout(core::AngleSpectra& curves, int bands);

// The four memory-naming commands for a position 0..19 and a name of up to 20 characters.
std::string Ma68NamingCommand(int step, int position, std::string_view name);

}  // namespace instruments
