#pragma once
// The start-up sequence panel of the standard main window: while the start-up loader runs, the
// window's panel area shows one line per loading stage, coloured by its word in
// core::StartupStage (waiting grey, running yellow, done green, failed red), a closing line once
// the loader has finished, and a grey wave under a white frame that moves at every drawing so
// the user sees the program is alive. The window's start-up timer calls DrawStartupPanel at
// every tick; the panel only reads the stage words.

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::panels {

// The panel control of the standard main window that the start-up panel draws into.
inline constexpr int kStartupPanelControlId = 1010;

// Paints the whole panel onto `canvas` over `client` (the control's client rectangle) from the
// current stage words and core::StartupBandPhase, then advances the phase by one step.
void PaintStartupPanel(platform::gfx::Canvas& canvas, const platform::gfx::Rect& client);

// Opens the client canvas of `panel` (the window's control 1010) and paints the panel there.
void DrawStartupPanel(platform::ui::Window panel);

}  // namespace gui::panels
