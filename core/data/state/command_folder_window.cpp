/*
 * Starts the command-folder window's words at 0: effect finish, no wait text, and a main picture
 * that still has to be drawn.
 */
#include "core/data/state/command_folder_window.h"

namespace core {

std::int32_t PaintLineSelector = 0;
std::int32_t FinishKind = 0;
std::int32_t PanelMessageMode = 0;
std::int32_t StartHiddenFlag = 0;
std::int32_t PictureDrawnFlag = 0;
std::uintptr_t CommandTimerId = 0;

}  // namespace core
