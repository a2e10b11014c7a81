/*
 * Holds the process-wide edition number, preset to kDefaultEditionCode until start-up writes it.
 */
#include "core/data/edition.h"

namespace core {

std::int32_t EditionCode = kDefaultEditionCode;

}  // namespace core
