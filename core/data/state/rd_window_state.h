#pragma once
// The eight-language main window's state word that the dialogs it opens read. Set and read on
// the user-interface thread only.

#include <cstdint>

namespace core {

// 4 while a simulation dialog opened from the window runs, 2 after a search start, 0 otherwise.
extern std::int32_t RdWindowCode;

}  // namespace core
