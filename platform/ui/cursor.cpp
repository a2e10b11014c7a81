#include "platform/ui/cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPoint>
#include <QStyleHints>
#include <cstdlib>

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

bool DragDetected(gfx::Point from, gfx::Point now) {
  const int distance = QGuiApplication::instance() != nullptr ? QGuiApplication::styleHints()->startDragDistance() : 10;
  return std::abs(now.x - from.x) + std::abs(now.y - from.y) > distance;
}

}  // namespace platform::ui
