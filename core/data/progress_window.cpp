/*
 * Opens progress windows through a replaceable factory slot whose default factory answers null, so
 * a caller must test the returned pointer before using it.
 */
#include "core/data/progress_window.h"

namespace core {

namespace {

class NoProgressWindows final : public ProgressWindowFactory {
 public:
  std::unique_ptr<ProgressWindow> Open(std::string_view) override { return nullptr; }
};

ServiceSlot<ProgressWindowFactory> g_windows("the progress window", std::make_shared<NoProgressWindows>());

}  // namespace

ServiceSlot<ProgressWindowFactory>& ProgressWindows() { return g_windows; }

std::unique_ptr<ProgressWindow> OpenProgressWindow(std::string_view text) { return g_windows.Get()->Open(text); }

}  // namespace core
