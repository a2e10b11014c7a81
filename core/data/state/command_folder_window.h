#pragma once
// The window-wide words of the five-language edition's command-folder window. Written and
// read on the user-interface thread.

#include <cstdint>

namespace core {

// The edition's paint line 0..3: its data folder, its main picture and the name of the
// balance line. Fixed for the installation; no operation of the window changes it.
extern std::int32_t PaintLineSelector;
// 1 solid finish, 0 effect finish: what the next search applies to the work's CoatType.
extern std::int32_t FinishKind;
// The wait text over the formula panel: 1 a search runs, 2 a search and correction runs,
// -1 after a search without hits, 0 none.
extern std::int32_t PanelMessageMode;
// 1: the window shrinks itself to nothing at start-up. Nothing in the program sets it.
extern std::int32_t StartHiddenFlag;
// 0 asks for the main picture to be drawn again into the picture frame: cleared by every
// paint and after the painted buttons that open a dialog over the picture.
extern std::int32_t PictureDrawnFlag;
// The identifier of the command-folder timer, as its start returned it.
extern std::uintptr_t CommandTimerId;

}  // namespace core
