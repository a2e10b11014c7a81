/*
 * Writes a text twice into a panel's device context, black and then yellow one pixel up and left,
 * so the black is left showing as a shadow.
 */
#include "app/mainwindow/tools/panel_banner.h"

#include <memory>

#include "platform/gfx/canvas.h"

namespace app {

namespace gfx = platform::gfx;

void DrawPanelBanner(platform::ui::Window panel, std::string_view text) {
  const std::unique_ptr<platform::ui::ClientDC> dc = panel.GetDC();
  // Without a device context nothing is drawn.
  if (!dc) return;
  const gfx::Font font =
      gfx::Font::Create(36, 14, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS P Gothic");
  dc->SelectFont(font);
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(0, 0, 0));
  dc->TextOut(1, -64, text);
  dc->SetTextColor(gfx::RGB(255, 255, 20));
  dc->TextOut(0, -65, text);
}

}  // namespace app
