#pragma once
// The edition the program runs as: it chooses the main window at start and the few places
// where shared routines differ by edition (5 loads database hits in their basic form, 3
// searches the database by region). Written by start-up only, from the command line.

#include <cstdint>

namespace core {

inline constexpr std::int32_t kDefaultEditionCode = 17;  // the command-file main window

extern std::int32_t EditionCode;

}  // namespace core
