#pragma once
// The wait cursor: shown while a WaitCursor lives, the previous cursor back when it ends.
// Scopes nest. User-interface thread. And the system's drag detection.

#include "platform/gfx/types.h"

namespace platform::ui {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// How many wait cursors are shown now (0 when the ordinary cursor is back).
int WaitCursorDepth();

// Drag detection, as DragDetect decides it: whether the pointer pressed at `from` and now at
// `now` has moved past the system's start-drag distance. A smaller move (a trembling finger)
// is still a press. Without a running application the distance is Qt's default.
bool DragDetected(gfx::Point from, gfx::Point now);

}  // namespace platform::ui
