#pragma once
// Progress (dialog 338 "PROGRESS"): a modal progress window that starts one appearance-file
// writer thread, chosen by the settings' CG output type, and follows its progress 0 to 1000
// on a 50 ms timer. "Cansel" closes the window; the writer is not stopped and finishes its file.

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kProgressDialogId = 338;
inline constexpr int kProgressBarId = 1480;
inline constexpr std::uintptr_t kProgressTimerId = 1;

// The writers of the appearance files, installed by the appearance export that owns them:
// thread entries without argument, and the progress word they set (0 when a writer starts,
// 1000 once it has closed its file).
struct ExportWriters {
  std::function<void()> psbrdf;        // output type 2: WritePsbrdfFile
  std::function<void()> sbrdf;         // output type 5: WriteSbrdfFile
  std::function<void()> brdf_surface;  // output type 6: WriteBrdfSurfaceFile
  std::atomic<std::int32_t>* position = nullptr;
};
void InstallExportWriters(ExportWriters writers);
// Waits for a writer that is still running (the program does so before it ends).
void JoinExportWriter();

class Progress : public platform::ui::Dialog {
 public:
  explicit Progress(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void OnTimer(std::uintptr_t id);
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
};

}  // namespace gui
