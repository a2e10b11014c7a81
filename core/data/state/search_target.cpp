/*
 * Defines the one shared search target, unset at program start.
 */
#include "core/data/state/search_target.h"

namespace core {

SearchTargetRecord SearchTargetState;

}  // namespace core
