/*
 * Asks for a colorant class in a modal pop-up and hands the answer back as an index.
 * AskColorantClass runs the dialog; a click goes through the message map to its handler, which
 * ends the dialog with kClassChoiceBase plus the class, and AskColorantClass takes the base off
 * again. The order of the handlers' offsets is therefore the class numbering that callers receive.
 */
#include "gui/common/select_materials.h"

namespace gui {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {kAbsorptionChoiceId, ControlKind::kButton, "Absorption", 5, 5, 60, 14, ui::WS_TABSTOP},
    {kMetallicChoiceId, ControlKind::kButton, "Metallic", 5, 22, 60, 14, ui::WS_TABSTOP},
    {kPearlChoiceId, ControlKind::kButton, "Pearl", 5, 39, 60, 14, ui::WS_TABSTOP},
    {kFlopControlChoiceId, ControlKind::kButton, "Flop CTRL.", 5, 56, 60, 14, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kSelectMaterialsDialogId,
                                       "Sel",
                                       70,
                                       75,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

CSelectMaterials::CSelectMaterials(ui::Window parent) : Dialog(kTemplate, parent) {}

bool CSelectMaterials::OnInitDialog() {
  Dialog::OnInitDialog();
  // At the pointer as it stands, even near a screen edge: the pop-up sits where the user clicked.
  const ui::Point at = ui::GetCursorPos();
  // SWP_NOSIZE makes the two zeros count for nothing, so the window keeps its template size.
  SetWindowPos(ui::ZOrder::kTopMost, at.x, at.y, 0, 0, ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
  return true;
}

bool CSelectMaterials::PreTranslateMessage(ui::Msg& msg) {
  // No button is the default, so Enter is the dialog's OK, whichever button has the focus: a
  // class is chosen by a click only.
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN) {
    // Returning true ends the key's handling here, so the focused button does not see it.
    OnOK();
    return true;
  }
  return Dialog::PreTranslateMessage(msg);
}

// The base keeps classes apart from the standard results: a bare 1 or 2 would read as IDOK or
// IDCANCEL.
void CSelectMaterials::OnAbsorption() { EndDialog(kClassChoiceBase + 0); }
void CSelectMaterials::OnMetallic() { EndDialog(kClassChoiceBase + 1); }
void CSelectMaterials::OnPearl() { EndDialog(kClassChoiceBase + 2); }
void CSelectMaterials::OnFlopControl() { EndDialog(kClassChoiceBase + 3); }

const ui::MessageMap* CSelectMaterials::GetMessageMap() const {
  using M = ui::MessageMapOf<CSelectMaterials>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(kAbsorptionChoiceId, &CSelectMaterials::OnAbsorption),
                                      M::Clicked(kMetallicChoiceId, &CSelectMaterials::OnMetallic),
                                      M::Clicked(kPearlChoiceId, &CSelectMaterials::OnPearl),
                                      M::Clicked(kFlopControlChoiceId, &CSelectMaterials::OnFlopControl),
                                  });
  return &map;
}

int AskColorantClass() {
  CSelectMaterials chooser;
  const int result = chooser.DoModal();
  // 102 gives 2, while IDCANCEL (2) gives -1. A further class needs this upper bound raised too.
  return result >= kClassChoiceBase && result <= kClassChoiceBase + 3 ? result - kClassChoiceBase : -1;
}

}  // namespace gui
