/*
 * Asks which parts of an update to install and turns the choice into a number. Each way out calls
 * EndDialog with its own code, which DoModal returns and ChooseNewOrAll passes on.
 */
#include "gui/common/new_or_all.h"

#include "platform/prompt/prompt.h"

namespace gui {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {kUpdateOnlyNewId, ControlKind::kDefButton, "Update Only New", 38, 20, 110, 23, ui::WS_TABSTOP},
    {kForceUpdateAllId, ControlKind::kButton, "Force Update All", 38, 54, 110, 23, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kNewOrAllDialogId,
                                       "Please choose",
                                       186,
                                       97,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

CNewOrAll::CNewOrAll(ui::Window parent) : Dialog(kTemplate, parent) {}

// Does not call the base's OnOK, so that Enter ends the dialog with 100, just as a click on
// "Update Only New" does.
void CNewOrAll::OnOK() { OnUpdateOnlyNew(); }

void CNewOrAll::OnCancel() {
  using namespace platform::prompt;
  // MB_DEFBUTTON2 makes No the default, so a hasty Enter does not cancel the update. With an
  // answer other than Yes, EndDialog is not reached and the choice stays open.
  if (MessageBox("Are you sure you want to cancel update?", "Confirmation",
                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    EndDialog(kUpdateCancelled);
}

void CNewOrAll::OnUpdateOnlyNew() { EndDialog(kUpdateOnlyNew); }
void CNewOrAll::OnForceUpdateAll() { EndDialog(kForceUpdateAll); }

const ui::MessageMap* CNewOrAll::GetMessageMap() const {
  using M = ui::MessageMapOf<CNewOrAll>;
  // OK and Cancel have no entries here, because the overrides OnOK and OnCancel take them.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(kUpdateOnlyNewId, &CNewOrAll::OnUpdateOnlyNew),
                                      M::Clicked(kForceUpdateAllId, &CNewOrAll::OnForceUpdateAll),
                                  });
  return &map;
}

// Callers should compare the result with the three constants: the cancel code 2 is also the value
// of IDCANCEL, while neither choice returns IDOK.
int ChooseNewOrAll() {
  CNewOrAll dialog;
  return dialog.DoModal();
}

}  // namespace gui
