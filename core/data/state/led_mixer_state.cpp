/*
 * Defines the mixer's one state record; RaType starts at 2, the numbers beside it at zero.
 */
#include "core/data/state/led_mixer_state.h"

namespace core {

LedMixerStateRecord LedMixerState;

}  // namespace core
