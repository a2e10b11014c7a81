#pragma once
// Progress (dialog 338 "PROGRESS"): a modal progress window that starts one appearance-file
// writer thread, chosen by the settings' CG output type, and follows its progress 0 to 1000
// on a 50 ms timer. "Cansel" closes the window; the writer is not stopped and finishes its file.

#include <cstdint>
#include <memory>

#include "gui/common/export_writer_service.h"
#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kProgressDialogId = 338;
inline constexpr int kProgressBarId = 1480;
inline constexpr std::uintptr_t kProgressTimerId = 1;

// Waits for a writer that is still running (the program does so before it ends).
void JoinExportWriter();

class Progress : public platform::ui::Dialog {
 public:
  // `writers`: whose entry the dialog starts (never null).
  explicit Progress(std::shared_ptr<ExportWriterService> writers, platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void OnTimer(std::uintptr_t id);
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  std::shared_ptr<ExportWriterService> writers_;
};

}  // namespace gui
