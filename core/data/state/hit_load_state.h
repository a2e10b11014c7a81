#pragma once
// Where a database hit chosen in a database list goes, and the path of the last sample
// image a load wrote.

#include <cstdint>

namespace core {

// [0]: 0 the current work, 1 a side of the appearance measurement (measure_sides.h), 2 the
// appearance simulation (which reads the hit itself); [1]: the side for target 1, 0 A, 1 B.
extern std::int16_t HitLoadTarget[2];

// Shared with the measurement and measured-data dialogs; the loads put the path of the
// last image file they wrote into its first 128 characters.
extern char CurrentSampleFilePath[256];

}  // namespace core
