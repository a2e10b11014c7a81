#include "platform/gfx/qt_backend.h"

#include <QApplication>
#include <QCoreApplication>
#include <clocale>
#include <cstdlib>

namespace platform::gfx {

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Without a display, the offscreen platform keeps fonts and printing working.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static int argc = 1;
  static char name[] = "orbanth";
  static char* argv[] = {name, nullptr};
  // A widgets application, so that the UI layer can run its dialogs on it.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  KeepCLocaleFormats();
}

void KeepCLocaleFormats() {
  std::setlocale(LC_NUMERIC, "C");
  std::setlocale(LC_TIME, "C");
}

}  // namespace platform::gfx
