#pragma once
// The touch edition's pictures drawn by the program, for installations whose picture folder
// lacks them: the eight menu pictures of both generations (whole 1280 x 768 window faces with
// the top band, the seven tabs with the current one lit, and the frame of the screen, with the
// panels and button faces of the colour, data and configuration pages), the faces of the
// weighing and sensor-memory screens, the base-paint master's background and the two scroll
// thumbs. They are registered under their
// file names without ".bmp" (platform/gfx resources), where LoadTouchPicture finds them; a
// name already registered is left alone. Safe to call more than once.

namespace app::touch {

void RegisterTouchBitmaps();

}  // namespace app::touch
