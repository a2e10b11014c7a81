#include "core/data/progress_window.h"

namespace core {

namespace {

ProgressWindowFactory& Factory() {
  static ProgressWindowFactory factory;
  return factory;
}

}  // namespace

void SetProgressWindowFactory(ProgressWindowFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<ProgressWindow> OpenProgressWindow(std::string_view text) {
  return Factory() ? Factory()(text) : nullptr;
}

}  // namespace core
