#include "platform/print/preview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <cstdlib>

#include "platform/gfx/qt_backend.h"
#include "platform/print/page_layout.h"

namespace platform::print {

bool HeadlessRun() {
  QString platform;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    platform = QGuiApplication::platformName();
  } else if (const char* env = std::getenv("QT_QPA_PLATFORM")) {
    platform = QString::fromLocal8Bit(env);
  } else if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    return true;
  }
  return platform.startsWith(QLatin1String("offscreen"), Qt::CaseInsensitive) ||
         platform.startsWith(QLatin1String("minimal"), Qt::CaseInsensitive);
}

bool ShowPreview(const PageSetup& setup, int page_count, const std::function<void(gfx::Canvas&, int)>& draw_page,
                 std::string title) {
  if (HeadlessRun() || page_count <= 0) return false;
  gfx::EnsureGuiApplication();
  std::string error;
  const auto layout = ToPageLayout(setup, &error);
  if (!layout) return false;
  QPrinter printer(QPrinter::HighResolution);
  printer.setResolution(setup.dpi);
  printer.setFullPage(false);
  if (!printer.setPageLayout(*layout)) {
    printer.setPageSize(layout->pageSize());
    printer.setPageOrientation(layout->orientation());
  }
  printer.setDocName(QString::fromStdString(title));
  QPrintPreviewDialog dialog(&printer);
  if (!title.empty()) dialog.setWindowTitle(QString::fromStdString(title));
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
    QPainter painter;
    if (!painter.begin(target)) return;
    const gfx::DeviceInfo info = PageInfo(target->pageLayout(), target->resolution());
    for (int i = 0; i < page_count; ++i) {
      if (i > 0 && !target->newPage()) break;
      auto canvas = gfx::MakePainterCanvas(painter, info);
      draw_page(*canvas, i);
    }
    painter.end();
  });
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform::print
