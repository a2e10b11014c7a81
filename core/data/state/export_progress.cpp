/*
 * Defines the one atomic progress counter, which reads 0 at program start.
 */
#include "core/data/state/export_progress.h"

namespace core {

std::atomic<std::int32_t> ExportProgressPosition{0};

}  // namespace core
