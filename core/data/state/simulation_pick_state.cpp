/*
 * Defines the one set of pick rectangles the diagram's users share.
 */
#include "core/data/state/simulation_pick_state.h"

namespace core {

DiagramPickRects SimDbPickRects;

}  // namespace core
