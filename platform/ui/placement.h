#pragma once
// Where a top-level window opens on the screen, and how much of its client it shows there.
// The layouts were drawn for larger screens than many in use: a window keeps its client
// size in pixels (its painting and hit areas depend on it) and, where the screen's available
// area cannot hold it, shows its client through a scrolling view as large as the area allows.

#include <optional>

#include "platform/ui/dialog_template.h"

namespace platform::ui {

struct WindowFit {
  Rect frame{};           // the window's outer rectangle on the screen, scroll bars included
  Size view{};            // the part of the client shown at once
  bool scroll_x = false;  // the client is wider than the view
  bool scroll_y = false;  // the client is taller than the view
};

struct FitRequest {
  Size client{};              // the window's client size
  Size frame{};               // what the frame adds to the client (borders, title bar)
  Rect area{};                // the screen's available area
  Rect owner{};               // the owner's outer rectangle; empty: none, or none shown
  std::optional<Point> at{};  // the top-left the program gave; none: centred on the owner
  bool scrollable = true;     // false: a resizable window, made smaller instead
  int bar = 0;                // the thickness of a scroll bar
};

// The window is centred on its owner, or on the area without one, or stays where the program
// put it; then it is moved just far enough to lie inside the area, its title bar first.
WindowFit FitWindow(const FitRequest& request);

}  // namespace platform::ui
