#include "gui/common/progress.h"

#include <utility>

#include "core/data/settings_block.h"
#include "core/data/state/export_progress.h"
#include "platform/thread/thread.h"
#include "platform/ui/controls.h"

namespace gui {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {kProgressBarId, ControlKind::kProgress, "", 10, 10, 200, 12},
    {ui::IDCANCEL, ControlKind::kButton, "Cansel", 85, 30, 50, 14, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kProgressDialogId,
                                       "PROGRESS",
                                       220,
                                       52,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// The writer outlives the dialog: "Cansel" leaves it writing its file.
platform::thread::Worker& WriterThread() {
  static platform::thread::Worker worker;
  return worker;
}

}  // namespace

void JoinExportWriter() { WriterThread().Join(); }

Progress::Progress(std::shared_ptr<ExportWriterService> writers, ui::Window parent)
    : Dialog(kTemplate, parent), writers_(std::move(writers)) {}

bool Progress::OnInitDialog() {
  Dialog::OnInitDialog();
  GetDlgItem<ui::ProgressBar>(kProgressBarId).SetRange(0, 1000);
  SetTimer(kProgressTimerId, 50);
  void (ExportWriterService::*entry)() = nullptr;
  switch (core::SettingsBlock.CgOutputTypeSetting) {
    case 2:
      entry = &ExportWriterService::WritePsbrdfFile;
      break;
    case 5:
      entry = &ExportWriterService::WriteSbrdfFile;
      break;
    case 6:
      entry = &ExportWriterService::WriteBrdfSurfaceFile;
      break;
    default:
      break;
  }
  if (entry) {
    // An earlier writer still at work finishes first: the writers share their tables.
    WriterThread().Join();
    // The finished writer left 1000 behind: the first tick must not read it as this one's end.
    core::ExportProgressPosition.store(0, std::memory_order_release);
    // The thread keeps its writers alive: "Cansel" may close the dialog long before the file is done.
    // It runs at the default priority: an unprivileged process cannot raise a thread above it
    // here, and the priority changes only how soon the file is done, never what it holds.
    WriterThread() = platform::thread::Worker([writers = writers_, entry](std::stop_token) { ((*writers).*entry)(); });
  }
  return true;
}

void Progress::OnTimer(std::uintptr_t id) {
  if (id != kProgressTimerId) return;
  const int pos = core::ExportProgressPosition.load(std::memory_order_acquire);
  if (pos == 1000) {
    WriterThread().Join();
    KillTimer(kProgressTimerId);
    OnCancel();
    return;
  }
  GetDlgItem<ui::ProgressBar>(kProgressBarId).SetPos(pos);
}

void Progress::OnCancel() {
  KillTimer(kProgressTimerId);
  Dialog::OnCancel();
}

const ui::MessageMap* Progress::GetMessageMap() const {
  using M = ui::MessageMapOf<Progress>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Timer(&Progress::OnTimer),
                                                               });
  return &map;
}

}  // namespace gui
