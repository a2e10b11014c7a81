#pragma once
// How far the appearance-file writer that the Progress dialog runs has come: 0 to 1000, 1000
// once it has closed the file. Written by the writer thread (and reset to 0 by the dialog
// before it starts one), read by the dialog's timer on the user-interface thread.

#include <atomic>
#include <cstdint>

namespace core {

extern std::atomic<std::int32_t> ExportProgressPosition;

}  // namespace core
