#pragma once
// The edition the program runs as. What it switches (the main window at start, and the places
// where shared routines differ by edition) is its profile: CurrentEdition() in
// edition_profile.h. Written by start-up only, from the command line.

#include <cstdint>

namespace core {

inline constexpr std::int32_t kDefaultEditionCode = 17;  // the command-file main window

extern std::int32_t EditionCode;

}  // namespace core
