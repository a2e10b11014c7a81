#pragma once
// Where the appearance simulation's diagram drew its database points, for the click handling.
// User-interface thread.

#include "core/data/state/appearance_simulation.h"
#include "platform/gfx/types.h"

namespace core {

// Pick rectangles of the database points in the diagram, per point and angle, in client
// pixels of the diagram picture.
struct DiagramPickRects {
  platform::gfx::Rect ab[kSimDbPointsMax][kSimAngles];
  platform::gfx::Rect lc[kSimDbPointsMax][kSimAngles];
};
extern DiagramPickRects SimDbPickRects;

}  // namespace core
