/*
 * Edits the customer id, group id, password and customer name used for the network exchange, and
 * starts the updater for an upload or an update. OnInitDialog loads the settings into members and
 * edits, and the kill-focus handlers carry later typing into the members. The two launch buttons
 * work from the members, whereas OnOK reads the edits again and writes the settings. The password
 * is kept sealed in the settings, and the plain copies made here are overwritten after use.
 */
#include "gui/config/network_dialog.h"

#include <algorithm>

#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "database/maintenance/updater_start.h"
#include "gui/config/open.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::config {

namespace ui = platform::ui;
using ui::ControlKind;
using namespace net;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;

// The captions are the starting texts; OnInitDialog replaces those listed in kLabels. OK is not in
// that list and reads the same in every language.
constexpr ui::ControlTemplate kControls[] = {
    {kCustomerIdLabel, ControlKind::kStatic, "Customer ID", 10, 12, 60, 10},
    {kCustomerIdEdit, ControlKind::kEdit, "", 75, 10, 130, 12, kEditStyle},
    {kGroupIdLabel, ControlKind::kStatic, "Groupe ID", 10, 28, 60, 10},
    {kGroupIdEdit, ControlKind::kEdit, "", 75, 26, 130, 12, kEditStyle},
    {kPasswordLabel, ControlKind::kStatic, "Pass Word", 10, 44, 60, 10},
    {kPasswordEdit, ControlKind::kEdit, "", 75, 42, 130, 12, kEditStyle | ui::ES_PASSWORD},
    {kCustomerNameLabel, ControlKind::kStatic, "Customer Name", 10, 60, 60, 10},
    {kCustomerNameEdit, ControlKind::kEdit, "", 75, 58, 130, 12, kEditStyle},
    {kUpload, ControlKind::kButton, "Upload", 10, 80, 45, 14, ui::WS_TABSTOP},
    {kUpdate, ControlKind::kButton, "Update", 60, 80, 45, 14, ui::WS_TABSTOP},
    {ui::IDOK, ControlKind::kDefButton, "OK", 110, 80, 45, 14, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 160, 80, 45, 14, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kNetworkDialogId,
                                       "Network",
                                       215,
                                       102,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

struct Label {
  int id;
  core::LocalText text;
};
constexpr Label kLabels[] = {
    {kCustomerIdLabel, {"Customer ID", "ユーザーＩＤ"}},
    {kGroupIdLabel, {"Groupe ID", "グループＩＤ"}},
    {kPasswordLabel, {"Pass Word", "パスワード"}},
    {kCustomerNameLabel, {"Customer Name", "ユーザー名"}},
    {kUpload, {"Upload", "アップロード"}},
    {kUpdate, {"Update", "更新"}},
    {ui::IDCANCEL, {"Cancel", "戻る"}},
};
// Shown in English and Japanese only.
constexpr core::LocalText kNotThirty{"Total string length is not 30.", "文字数が30ではありません。"};
// Shown by OnOK when sealing fails, in which case the dialog stays open.
constexpr core::LocalText kNotStored{"The password could not be stored.", "パスワードを保存できませんでした。"};
constexpr core::LocalText kRestart{
    "Please Restart Software to Activate Share Data Base.",
    "アップデート完了後、共用データベースを有効にする為に、プログラムを再起動して下さい。"};

// Overwrites the characters before emptying the string, because clear alone only resets the length
// and would leave the password in the buffer.
void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

// Limits a text to n bytes, not characters: a 40-byte id cut to 31 loses its last 9 bytes, and a
// shorter one is returned unchanged.
std::string Cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

}  // namespace

Update::Update(ui::Window parent) : Dialog(kTemplate, parent) {}

// Covers every way of closing, as password_ lives as long as the dialog object.
Update::~Update() { Wipe(password_); }

bool Update::OnInitDialog() {
  Dialog::OnInitDialog();
  for (const Label& label : kLabels) SetDlgItemText(label.id, label.text.Current());

  // The system part is read first, so the fields below come from the file and not from an older
  // state of the block.
  core::AccessSettingsFile(core::kSettingsReadSystem);
  const core::SettingsRecord& b = core::SettingsBlock;
  customer_id_ = platform::text::FromField(b.UploadCustomerId);
  group_id_ = platform::text::FromField(b.UploadGroupId);
  customer_name_ = platform::text::FromField(b.UploadCustomerName);
  // A password that cannot be unsealed (another user's key, a lost side file) shows empty.
  Wipe(password_);
  if (auto plain = core::UploadPasswordText()) {
    password_ = *plain;
    // The unsealed text is a second plain copy, so it is wiped as soon as the member holds it.
    Wipe(*plain);
  }
  SetDlgItemText(kCustomerIdEdit, customer_id_);
  SetDlgItemText(kGroupIdEdit, group_id_);
  SetDlgItemText(kPasswordEdit, password_);
  SetDlgItemText(kCustomerNameEdit, customer_name_);
  return true;
}

// Leaves the password out, since that one is accepted only after the length check in
// OnKillFocusPassword.
void Update::ReadTexts() {
  customer_id_ = GetDlgItemText(kCustomerIdEdit);
  group_id_ = GetDlgItemText(kGroupIdEdit);
  customer_name_ = GetDlgItemText(kCustomerNameEdit);
}

void Update::OnKillFocusText() { ReadTexts(); }

void Update::OnKillFocusPassword() {
  ReadTexts();
  std::string typed = GetDlgItemText(kPasswordEdit);
  // Only a text of the exact length replaces password_. After typing 29 characters the message
  // appears, the edit keeps the typed text and password_ keeps its earlier value, which is what
  // Launch would send.
  if (typed.size() == kNetworkPasswordLength) {
    Wipe(password_);
    password_ = typed;
  } else if (const std::string_view text = kNotThirty.Spoken(); !text.empty()) {
    // Reached only when the current language has a text for this message; in the others the
    // refusal is silent.
    MessageBox(text, "", platform::prompt::MB_OK);
  }
  // Runs on both paths, accepted or not.
  Wipe(typed);
}

void Update::OnOK() {
  std::string typed = Cut(GetDlgItemText(kPasswordEdit), 31);
  // Sealing comes before any field is changed, because it is the step that can fail. The text is
  // taken from the edit and not from password_, so the length check on leaving the edit does not
  // apply here.
  const bool sealed = core::SetUploadPassword(typed);
  Wipe(typed);
  // Without a usable key the password cannot be kept: closing would pretend it was stored.
  // The dialog stays open with every text as typed, and nothing is written.
  if (!sealed) {
    MessageBox(kNotStored.Current(), "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    return;
  }
  core::SettingsRecord& b = core::SettingsBlock;
  // The edits are read directly, so a text counts even if its edit never lost the focus. Each is
  // cut first to the limit for its field, 15 bytes for the group id and 31 for the others.
  platform::text::CopyToField(Cut(GetDlgItemText(kCustomerIdEdit), 31), b.UploadCustomerId);
  platform::text::CopyToField(Cut(GetDlgItemText(kGroupIdEdit), 15), b.UploadGroupId);
  platform::text::CopyToField(Cut(GetDlgItemText(kCustomerNameEdit), 31), b.UploadCustomerName);
  // The fields must be in the block by now, as this call writes the system part of it to the file.
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  core::AccessSettingsFile(core::kSettingsReadData);
  EndDialog(ui::IDOK);
}

// Starts the updater with the members, so it can run without OK having been pressed. The mode
// letter is 'U' from OnUpload and 'R' from OnUpdate.
void Update::Launch(char mode) {
  // The group id stays in the settings: the updater takes only the id and the password.
  database::UpdaterCredentials credentials{customer_id_, password_};
  database::StartUpdater(mode, credentials);
  // Only the copy is wiped; password_ stays, since the dialog remains open and may launch again.
  Wipe(credentials.password);
}

void Update::OnUpload() {
  // The stored id and password are checked, not texts typed since the dialog opened; the
  // entries are stamped before the paint type is checked, as the upload always did.
  if (!database::StampPrivateSetForUpload()) return;
  Launch('U');
}

void Update::OnUpdate() {
  // The notice comes before the start, so the user has read about the restart when the updater
  // begins.
  MessageBox(kRestart.Current(), "", platform::prompt::MB_OK);
  Launch('R');
}

const ui::MessageMap* Update::GetMessageMap() const {
  using M = ui::MessageMapOf<Update>;
  // The three plain texts share one handler that rereads them all; the password has its own
  // because of its length check.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::KillFocus(kCustomerIdEdit, &Update::OnKillFocusText),
                                      M::KillFocus(kGroupIdEdit, &Update::OnKillFocusText),
                                      M::KillFocus(kCustomerNameEdit, &Update::OnKillFocusText),
                                      M::KillFocus(kPasswordEdit, &Update::OnKillFocusPassword),
                                      M::Clicked(kUpload, &Update::OnUpload),
                                      M::Clicked(kUpdate, &Update::OnUpdate),
                                  });
  return &map;
}

// The dialog object is local, so its destructor wipes the password before the caller gets the
// result.
int RunNetworkUpdate() {
  Update update;
  return update.DoModal();
}

}  // namespace gui::config
