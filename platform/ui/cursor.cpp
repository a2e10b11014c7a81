#include "platform/ui/cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

namespace {
int depth = 0;
}

WaitCursor::WaitCursor() {
  ++depth;
  if (QGuiApplication::instance() != nullptr) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
  --depth;
  if (QGuiApplication::instance() != nullptr) QGuiApplication::restoreOverrideCursor();
}

int WaitCursorDepth() { return depth; }

}  // namespace platform::ui
