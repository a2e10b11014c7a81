#include "gui/gonio/interface_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>

#include "core/data/global_objects.h"
#include "core/data/state/interface_test_state.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gonio = instruments::gonio;
using platform::text::Format;
using ui::ControlKind;

namespace {

constexpr const char* kDelimiterNames[4] = {"未使用", "CR＋LF", "CR", "LF"};

const ui::DialogTemplate& Template() {
  static const ui::ControlTemplate controls[] = {
      {-1, ControlKind::kStatic, "Machine Address", 8, 9, 56, 9},
      {ic::kMachineAddress, ControlKind::kComboBox, "", 66, 7, 40, 160, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP},
      {-1, ControlKind::kStatic, "My Address =", 116, 9, 46, 9},
      {ic::kOwnAddress, ControlKind::kEdit, "", 164, 7, 30, 12, ui::ES_RIGHT | ui::ES_READONLY | ui::WS_BORDER},
      {-1, ControlKind::kStatic, "Delimiter", 8, 25, 56, 9},
      {ic::kDelimiter, ControlKind::kComboBox, "", 66, 23, 60, 80, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP},
      {ic::kInitialize, ControlKind::kButton, "Initialize", 214, 7, 68, 14, ui::WS_TABSTOP},
      {ic::kPoll, ControlKind::kButton, "Poling", 214, 23, 68, 14, ui::WS_TABSTOP},
      {ic::kGet, ControlKind::kButton, "Get", 214, 39, 68, 14, ui::WS_TABSTOP},
      {-1, ControlKind::kStatic, "Send Data", 8, 44, 60, 9},
      {ic::kSendText, ControlKind::kEdit, "", 8, 55, 198, 34,
       ui::ES_MULTILINE | ui::ES_AUTOVSCROLL | ui::WS_BORDER | ui::WS_VSCROLL | ui::WS_TABSTOP},
      {ic::kSend, ControlKind::kButton, "Send", 214, 59, 68, 14, ui::WS_TABSTOP},
      {ic::kSendDelete, ControlKind::kButton, "Send Data Delete", 214, 75, 68, 14, ui::WS_TABSTOP},
      {-1, ControlKind::kStatic, "Data", 8, 94, 60, 9},
      {ic::kReceivedText, ControlKind::kEdit, "", 8, 105, 198, 34,
       ui::ES_MULTILINE | ui::ES_READONLY | ui::WS_BORDER | ui::WS_VSCROLL},
      {ic::kReceive, ControlKind::kButton, "Receive", 214, 109, 68, 14, ui::WS_TABSTOP},
      {-1, ControlKind::kStatic, "Recieve Data", 8, 144, 60, 9},
      {ic::kMessage, ControlKind::kEdit, "", 8, 155, 198, 24,
       ui::ES_MULTILINE | ui::ES_READONLY | ui::WS_BORDER | ui::WS_VSCROLL},
      {ic::kReceiveDelete, ControlKind::kButton, "Receive Data Delete", 214, 159, 68, 14, ui::WS_TABSTOP},
      {ic::kHelp, ControlKind::kButton, "Help", 150, 186, 60, 14, ui::WS_TABSTOP},
      {ic::kExit, ControlKind::kButton, "Exit", 214, 186, 68, 14, ui::WS_TABSTOP},
  };
  static const ui::DialogTemplate t{kInterfaceDialogId,
                                    "Interface Control",
                                    290,
                                    206,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The transfer's part of the address table.
std::span<const int> Addresses() {
  const int n = std::clamp(core::InterfaceTest.addresses[0], 0, 15);
  return {core::InterfaceTest.addresses + 1, static_cast<std::size_t>(n)};
}

void SetAddresses(std::initializer_list<int> addresses) {
  std::fill(std::begin(core::InterfaceTest.addresses), std::end(core::InterfaceTest.addresses), 0);
  core::InterfaceTest.addresses[0] = static_cast<int>(addresses.size());
  std::copy(addresses.begin(), addresses.end(), core::InterfaceTest.addresses + 1);
}

// GpibErrorText over the message line; 0 for a normal end.
int Report(const char* name, int code) { return gonio::GpibErrorText(name, code, core::GpibMessage); }

}  // namespace

CInterface::CInterface(ui::Window parent) : Dialog(Template(), parent) {}

void CInterface::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_CBStringExact(dx, ic::kMachineAddress, machine_text_);
  ui::DDX_Text(dx, ic::kOwnAddress, own_address_field_);
  ui::DDX_CBIndex(dx, ic::kDelimiter, delimiter_index_);
  ui::DDX_Text(dx, ic::kMessage, message_);
  ui::DDX_Text(dx, ic::kSendText, send_text_);
  ui::DDX_Text(dx, ic::kReceivedText, received_text_);
}

bool CInterface::OnInitDialog() {
  auto machine = GetDlgItem<ui::ComboBox>(ic::kMachineAddress);
  for (int a = 0; a <= 30; ++a) machine.InsertString(-1, Format("%d", a));
  auto delimiter = GetDlgItem<ui::ComboBox>(ic::kDelimiter);
  for (const char* name : kDelimiterNames) delimiter.InsertString(-1, name);
  GetDlgItem<ui::Edit>(ic::kSendText).LimitText(core::kInterfaceDataSize - 1);
  Dialog::OnInitDialog();
  CenterWindow();
  machine_text_ = "0";
  // The delimiter in use, CR+LF until another is chosen, so that what is shown is what is sent.
  delimiter_index_ = std::clamp(core::InterfaceTest.delimiter, 0, 3);
  UpdateData(false);
  return true;
}

bool CInterface::PreTranslateMessage(ui::Msg& msg) {
  // The panel is left with Exit only, so that the link is closed on the way out.
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_ESCAPE) return true;
  return Dialog::PreTranslateMessage(msg);
}

int CInterface::MachineAddressFromCombo() {
  // The text member follows, so that refreshing the controls keeps the address chosen.
  machine_text_ = GetDlgItem(ic::kMachineAddress).GetWindowText();
  core::InterfaceTest.machine_address = std::atoi(machine_text_.c_str());
  return core::InterfaceTest.machine_address;
}

void CInterface::ShowMessage() {
  message_ = core::GpibMessage;
  UpdateData(false);
}

void CInterface::ShowProgress(const char* text) {
  core::GpibMessage = text;
  ShowMessage();
  UpdateWindow();
}

template <class F>
bool CInterface::RunOnBoard(F operation) {
  auto activity = gonio::GonioActivity::TryBegin(gonio::GonioActivityKind::kMaintenance);
  if (!activity) {
    core::GpibMessage = gonio::GonioActivity::kBusyText;
    ShowMessage();
    return false;
  }
  int code;
  {
    std::lock_guard exchange(gonio::GpibExchangeMutex());
    code = operation();
  }
  if (code == gonio::kGpibNoBoard) {
    // Nothing was performed: no code to report, and none to keep.
    core::GpibMessage = gonio::kGpibNoBoardText;
    ShowMessage();
    return false;
  }
  core::InterfaceTest.last_code = code;
  return true;
}

void CInterface::OnInitialize() {
  auto& t = core::InterfaceTest;
  int own = 0, not_master = 0;
  if (!RunOnBoard([&] { return gonio::GpibInitialiseBoard(own, not_master); })) return;
  t.own_address = own;
  t.not_master = not_master;
  if (t.not_master == 1) {
    core::GpibMessage = "この機器はマスタではありません。";
    ShowMessage();
    return;
  }
  own_address_field_ = t.own_address;
  auto machine = GetDlgItem<ui::ComboBox>(ic::kMachineAddress);
  const int found = machine.FindStringExact(-1, Format("%d", t.own_address));
  t.last_code = found;
  if (found >= 0) {
    // The instrument cannot share the board's own address.
    machine.DeleteString(found);
    if (MachineAddressFromCombo() == t.own_address) {
      machine.SetCurSel(0);
    }
    MachineAddressFromCombo();
  }
  ShowMessage();
  OnDelimiterChange();
}

void CInterface::OnSend() {
  auto& t = core::InterfaceTest;
  UpdateData(true);
  const std::size_t n = std::min<std::size_t>(send_text_.size(), core::kInterfaceDataSize - 1);
  std::memcpy(t.data, send_text_.data(), n);
  t.data[n] = 0;
  t.length = static_cast<int>(n);
  if (t.length == 0) {
    core::GpibMessage = "送信データがありません。";
    ShowMessage();
    return;
  }
  ShowProgress("送信しています．．．");
  // The address shown is the one sent to, also after a selection made by the dialog itself.
  SetAddresses({t.own_address, MachineAddressFromCombo()});
  if (!RunOnBoard([&] { return gonio::GpibTalk(Addresses(), {t.data, n}, t.delimiter); })) return;
  Report("GpTalk", t.last_code & 0xFF);
  ShowMessage();
}

void CInterface::OnReceive() {
  auto& t = core::InterfaceTest;
  UpdateData(true);
  ShowProgress("受信しています．．．");
  SetAddresses({MachineAddressFromCombo(), t.own_address});
  t.length = core::kInterfaceDataSize;
  int received = 0;
  if (!RunOnBoard([&] { return gonio::GpibListen(Addresses(), t.data, received, t.delimiter); })) return;
  t.length = std::clamp(received, 0, core::kInterfaceDataSize - 1);
  if (Report("GpListen", t.last_code & 0xFF) == 0) {
    t.data[t.length] = 0;
    received_text_ = t.data;
    core::GpibMessage = Format("データを [ %d ] バイト取得しました。", t.length);
  }
  ShowMessage();
}

void CInterface::OnGet() {
  auto& t = core::InterfaceTest;
  const int address = MachineAddressFromCombo();
  if (!RunOnBoard([&] { return gonio::GpibDeviceGet(address); })) return;
  t.last_code = Report("GpGet", t.last_code);
  ShowMessage();
}

void CInterface::OnPoll() {
  auto& t = core::InterfaceTest;
  UpdateData(true);
  const int address = MachineAddressFromCombo();
  ShowProgress("ポーリングしています．．．");
  std::fill(std::begin(t.poll), std::end(t.poll), 0);
  SetAddresses({address});
  if (!RunOnBoard([&] { return gonio::GpibSerialPoll(Addresses(), t.poll); })) return;
  const int answered = std::clamp(t.poll[0], 0, 15);
  const int talker = t.addresses[answered], status = t.poll[answered];
  switch (t.last_code & 0xFF) {
    case 0:
      core::GpibMessage = Format("[SRQ] を認識しました。トーカ=[ %x ]:ステータスバイト=[ %x ]H", talker, status);
      break;
    case 1:
      core::GpibMessage = Format("[SRQ] を [EOI]付きで確認。トーカ=[ %x ]:ステータスバイト=[ %x ]H", talker, status);
      break;
    case 0x80:
      core::GpibMessage = "[SRQ] を確認できませんでした。";
      break;
    default:
      Report("GpPoll", t.last_code);
      break;
  }
  ShowMessage();
}

void CInterface::OnSendDelete() {
  UpdateData(true);
  send_text_.clear();
  received_text_.clear();
  UpdateData(false);
}

void CInterface::OnReceiveDelete() {
  UpdateData(true);
  message_.clear();
  UpdateData(false);
}

void CInterface::OnMachineAddressChange() { MachineAddressFromCombo(); }

void CInterface::OnDelimiterChange() {
  UpdateData(true);
  core::InterfaceTest.delimiter_changed = 1;
  core::InterfaceTest.delimiter = delimiter_index_;
}

void CInterface::OnExit() {
  gonio::GpibClose();
  EndDialog(ui::IDCANCEL);
}

const ui::MessageMap* CInterface::GetMessageMap() const {
  using M = ui::MessageMapOf<CInterface>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(ic::kInitialize, &CInterface::OnInitialize),
                                      M::Clicked(ic::kSend, &CInterface::OnSend),
                                      M::Clicked(ic::kReceive, &CInterface::OnReceive),
                                      M::Clicked(ic::kGet, &CInterface::OnGet),
                                      M::Clicked(ic::kPoll, &CInterface::OnPoll),
                                      M::Clicked(ic::kSendDelete, &CInterface::OnSendDelete),
                                      M::Clicked(ic::kReceiveDelete, &CInterface::OnReceiveDelete),
                                      M::SelChange(ic::kMachineAddress, &CInterface::OnMachineAddressChange),
                                      M::SelChange(ic::kDelimiter, &CInterface::OnDelimiterChange),
                                      M::Clicked(ic::kExit, &CInterface::OnExit),
                                      M::Clicked(ic::kHelp, &CInterface::OnHelp),
                                  });
  return &map;
}

int RunInterfaceDialog() {
  CInterface dlg;
  return dlg.DoModal();
}

}  // namespace gui::gonio
