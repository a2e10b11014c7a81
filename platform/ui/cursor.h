#pragma once
// The wait cursor: shown while a WaitCursor lives, the previous cursor back when it ends.
// Scopes nest. User-interface thread.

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

}  // namespace platform::ui
