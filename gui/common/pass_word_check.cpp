/*
 * Runs the password prompt. OnOK reads the edit itself and leaves the comparison to
 * core::CheckConfigurationPassword; password_ only mirrors the field through the data exchange.
 * Both copies are overwritten once they have served.
 */
#include "gui/common/pass_word_check.h"

#include <algorithm>

#include "core/data/settings_passwords.h"

namespace gui {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {-1, ControlKind::kStatic, "Pass Word", 10, 12, 45, 10},
    {kPassWordEditId, ControlKind::kEdit, "", 58, 10, 112, 13,
     ui::ES_PASSWORD | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP},
    {ui::IDOK, ControlKind::kDefButton, "OK", 40, 32, 50, 14, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 100, 32, 50, 14, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kPassWordDialogId,
                                       "Pass Word Check",
                                       180,
                                       54,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// The fill must come first: clear() alone need not overwrite the characters, and after it the
// range to fill would be empty.
void Wipe(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

}  // namespace

CPassWordCheck::CPassWordCheck(ui::Window parent) : Dialog(kTemplate, parent) {}

// Covers the ways out that do not pass through a successful OnOK, such as Cancel.
CPassWordCheck::~CPassWordCheck() { Wipe(password_); }

void CPassWordCheck::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, kPassWordEditId, password_);
}

void CPassWordCheck::OnOK() {
  // Read from the control, because password_ is only as recent as the last exchange, and Enter can
  // arrive while the focus is still in the field.
  std::string typed = GetDlgItemText(kPassWordEditId);
  // A longer text can never be the stored password, and is not cut down until it matches one.
  // With no password set nothing matches, an empty text neither.
  const bool match = typed.size() <= kPassWordMaxBytes && core::CheckConfigurationPassword(typed);
  // Done before the result is acted on, so the typed text is not held while the message box waits.
  Wipe(typed);
  if (!match) {
    MessageBox("Pass Word is not Correct.", {}, platform::prompt::MB_OK);
    // Without EndDialog the prompt stays open for another attempt.
    return;
  }
  Wipe(password_);
  // Ends the dialog directly, since a data exchange after the wipe would fill password_ again.
  EndDialog(ui::IDOK);
}

void CPassWordCheck::OnKillFocusPassword() {
  // Copies the field into password_ when the focus leaves it, then writes it back.
  UpdateData(true);
  UpdateData(false);
}

const ui::MessageMap* CPassWordCheck::GetMessageMap() const {
  using M = ui::MessageMapOf<CPassWordCheck>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::KillFocus(kPassWordEditId, &CPassWordCheck::OnKillFocusPassword),
                                  });
  return &map;
}

}  // namespace gui
