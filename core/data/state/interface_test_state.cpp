/*
 * Defines the one test record, which starts with the CR+LF delimiter and no data.
 */
#include "core/data/state/interface_test_state.h"

namespace core {

InterfaceTestRecord InterfaceTest;

}  // namespace core
