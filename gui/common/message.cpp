/*
 * Shows the warning as a drawing inside a framed panel rather than as text controls. A paint
 * message leads from OnPaint to PaintWarning, which opens a canvas on the panel and passes it to
 * DrawWarning. DrawWarning is static and uses nothing of the dialog, so it can draw on another
 * canvas as well. FinalDeLevel is read at each paint, so it must be set before the dialog runs.
 */
#include "gui/common/message.h"

#include "platform/text/text.h"

namespace gui {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The panel is in pixels: the warning is drawn at fixed device positions in a 36-pixel font.
constexpr ui::ControlTemplate kControls[] = {
    {kMessagePanelId, ControlKind::kFrame, "", 10, 10, 560, 240, ui::SS_BLACKFRAME, 0, ui::kPixels},
    {ui::IDOK, ControlKind::kDefButton, "OK", 330, 161, 50, 14, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kMessageDialogId,
                                       "Initial Formulation Warnning",
                                       387,
                                       182,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

CMessage::CMessage() : Dialog(kTemplate) {}

bool CMessage::OnInitDialog() {
  Dialog::OnInitDialog();
  return true;
}

void CMessage::OnOK() { Dialog::OnOK(); }

void CMessage::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  // Ties panel_ to the frame control; PaintWarning needs this done before it can draw.
  ui::DDX_Control(dx, kMessagePanelId, panel_);
}

void CMessage::OnPaint() { PaintWarning(); }

void CMessage::PaintWarning() {
  {
    // The inner block ends the panel's canvas before the data exchange below runs.
    ui::ClientDC dc(panel_);
    DrawWarning(dc, panel_.GetClientRect(), FinalDeLevel);
  }
  UpdateData(false);
}

void CMessage::DrawWarning(gfx::Canvas& dc, const gfx::Rect& client, double level) {
  // The fill follows the size of client, but the texts below stand at fixed positions, so a
  // smaller panel would cut them off.
  dc.FillRect(client, gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
  const gfx::Font font =
      gfx::Font::Create(36, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
  // Kept so that the caller's canvas gets its own font back at the end.
  const gfx::Font old = dc.SelectFont(font);
  // The texts keep the canvas's own background: opaque white behind each line.
  dc.SetTextColor(gfx::RGB(255, 65, 40));
  dc.TextOut(150, 40, "WARNNING!!");
  dc.SetTextColor(gfx::RGB(255, 65, 255));
  dc.TextOut(40, 110, "NEED CHECK INITIAL CHARGE.");
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  // One decimal in at least four columns: 1.26 reads " 1.3" and 12.34 reads "12.3".
  dc.TextOut(45, 180, platform::text::Format("FINAL DE LEVEL is %4.1f", level));
  dc.SelectFont(old);
}

const ui::MessageMap* CMessage::GetMessageMap() const {
  using M = ui::MessageMapOf<CMessage>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Paint(&CMessage::OnPaint),
                                                               });
  return &map;
}

}  // namespace gui
