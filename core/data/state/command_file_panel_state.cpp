/*
 * Holds three zero-filled names, each with room for six characters and the NUL.
 */
#include "core/data/state/command_file_panel_state.h"

namespace core {

char BalanceColorantCodes[3][7] = {};

}  // namespace core
