/*
 * Both functions pass NotBuilt a view's title and dialog number, then return its answer.
 */
#include "gui/readings/unbuilt_dialogs.h"

#include "gui/common/not_built.h"

namespace gui::readings {

int RunColourCoordinate3d() { return NotBuilt("The 3D colour coordinate view", 192); }
int RunColourDifference3d() { return NotBuilt("The 3D colour difference view", 373); }

}  // namespace gui::readings
