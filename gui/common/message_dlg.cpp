/*
 * Asks for a one-line comment under a label that the caller supplies. The caller fills label and
 * comment before running the dialog, and the data exchange carries them to the controls and back.
 * OnCtlColor paints the dialog and its controls in one grey with the brush that OnInitDialog
 * makes.
 */
#include "gui/common/message_dlg.h"

namespace gui {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr gfx::Color kGrey = gfx::RGB(157, 157, 150);

constexpr ui::ControlTemplate kControls[] = {
    {-1, ControlKind::kStatic, "Data Redistration in Palette", 10, 8, 200, 12},
    {kMessageLabelId, ControlKind::kStatic, "", 10, 24, 200, 12},
    {-1, ControlKind::kStatic, "Comment", 10, 42, 60, 12},
    {kMessageCommentId, ControlKind::kEdit, "", 10, 56, 200, 14, ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP},
    {ui::IDOK, ControlKind::kDefButton, "OK", 50, 82, 55, 16, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 115, 82, 55, 16, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kMessageDlgId,
                                       "Message",
                                       220,
                                       106,
                                       "Times New Roman",
                                       14,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

CMessageDlg::CMessageDlg(ui::Window parent) : Dialog(kTemplate, parent) {}

bool CMessageDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // Until this line brush_ is the null brush from the header, which is what an earlier colour
  // request would get.
  brush_ = gfx::Brush::Solid(kGrey);
  return true;
}

void CMessageDlg::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  // The label takes part in both directions, so an exchange that reads the controls also reads the
  // static's text back into label.
  ui::DDX_Text(dx, kMessageLabelId, label);
  ui::DDX_Text(dx, kMessageCommentId, comment);
}

gfx::Brush CMessageDlg::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  // The brush the base returns is dropped; one of the returns below replaces it.
  Dialog::OnCtlColor(dc, wnd, ctl_color);
  // The dialog's own background carries no text, so it needs no text colours.
  if (ctl_color == ui::CTLCOLOR_DLG) return brush_;
  // The same grey as the brush, so no box of another colour shows behind the letters.
  dc.SetBkColor(kGrey);
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  return brush_;
}

void CMessageDlg::OnKillFocusComment() {
  // Takes the edit's text into comment as soon as the focus leaves it, then writes the members
  // back to the controls. Moving to "Return" does this too, so a caller must go by the dialog's
  // result and not by a changed comment.
  UpdateData(true);
  UpdateData(false);
}

const ui::MessageMap* CMessageDlg::GetMessageMap() const {
  using M = ui::MessageMapOf<CMessageDlg>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::CtlColor(&CMessageDlg::OnCtlColor),
                                      M::KillFocus(kMessageCommentId, &CMessageDlg::OnKillFocusComment),
                                  });
  return &map;
}

}  // namespace gui
