/*
 * Builds the modeless wait window from a static template and wraps it as the progress window that
 * long core operations ask for. WaitDlgProgressWindows::Open makes a wrapper that owns its dialog;
 * SetProgress updates the controls and then pumps messages, which is how a close by the user takes
 * effect between two calls.
 */
#include "gui/common/wait_dlg.h"

#include <algorithm>

#include "platform/gfx/resources.h"
#include "platform/ui/controls.h"

namespace gui {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {kWaitMessageId, ControlKind::kStatic, "", 10, 9, 200, 10, ui::SS_LEFTNOWORDWRAP},
    {kWaitProgressId, ControlKind::kProgress, "", 10, 24, 200, 12},
};
constexpr ui::DialogTemplate kTemplate{kWaitDialogId,
                                       "Processing...",
                                       220,
                                       46,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

CWaitDlg::CWaitDlg(std::string_view caption, ui::Window parent) : Dialog(kTemplate, parent) {
  // If creation fails the object stays without a window, and SetProgress then answers 0 as it does
  // after a close.
  if (!Create(parent)) return;
  if (const auto icon = platform::gfx::LoadResource(kProgramIconId)) SetIcon(*icon, false);
  SetWindowPos(ui::ZOrder::kTop, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_SHOWWINDOW);
  CenterWindow();
  SetWindowText(caption);
}

CWaitDlg::~CWaitDlg() { Close(); }

int CWaitDlg::SetProgress(std::string_view message, int position) {
  if (!IsWindow()) return 0;
  message_ = std::string(message);
  SetDlgItemText(kWaitMessageId, message_);
  GetDlgItem(kWaitMessageId).ShowWindow(ui::SW_SHOW);
  const int pos = std::clamp(position, 0, 100);
  // last_pos_ starts at -1, so the first position is sent even when it is 0. After 150, clamped to
  // 100, a call with 120 leaves the bar alone.
  if (pos != last_pos_) {
    GetDlgItem<ui::ProgressBar>(kWaitProgressId).SetPos(pos);
    last_pos_ = pos;
  }
  // The pump stops at once when the program is asked to quit; the request stays for the
  // program's own loop.
  ui::PumpWaitingMessages();
  // The pump may just have destroyed the window; the caller learns of it from the 0 of its next
  // call.
  return 1;
}

void CWaitDlg::Close() {
  if (IsWindow()) DestroyWindow();
}

void CWaitDlg::OnCancel() { Close(); }

namespace {

class WaitDlgProgressWindow final : public core::ProgressWindow {
 public:
  explicit WaitDlgProgressWindow(std::string_view text) : dialog_(text) {}
  bool SetProgress(std::string_view text, int percent) override { return dialog_.SetProgress(text, percent) != 0; }
  void Close() override { dialog_.Close(); }

 private:
  CWaitDlg dialog_;
};

}  // namespace

std::unique_ptr<core::ProgressWindow> WaitDlgProgressWindows::Open(std::string_view text) {
  return std::make_unique<WaitDlgProgressWindow>(text);
}

}  // namespace gui
