#include "platform/print/page_layout.h"

#include <QMarginsF>
#include <QPageSize>
#include <QString>

namespace platform::print {
namespace {

std::optional<QPageSize::PageSizeId> PaperId(const std::string& name) {
  struct Paper {
    const char* name;
    QPageSize::PageSizeId id;
  };
  static const Paper kPapers[] = {
      {"A3", QPageSize::A3},           {"A4", QPageSize::A4},         {"A5", QPageSize::A5},
      {"A6", QPageSize::A6},           {"B4", QPageSize::JisB4},      {"B5", QPageSize::JisB5},
      {"Letter", QPageSize::Letter},   {"Legal", QPageSize::Legal},   {"Executive", QPageSize::Executive},
      {"Tabloid", QPageSize::Tabloid}, {"Ledger", QPageSize::Ledger},
  };
  const QString wanted = QString::fromStdString(name).trimmed();
  for (const Paper& p : kPapers) {
    if (wanted.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return p.id;
  }
  return std::nullopt;
}

}  // namespace

std::optional<QPageLayout> ToPageLayout(const PageSetup& setup, std::string* error) {
  if (setup.dpi < 72 || setup.dpi > 4800) {
    *error = "unsupported resolution " + std::to_string(setup.dpi) + " dpi";
    return std::nullopt;
  }
  QPageSize size;
  if (setup.width_mm > 0 && setup.height_mm > 0) {
    size = QPageSize(QSizeF(setup.width_mm, setup.height_mm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  } else if (auto id = PaperId(setup.paper)) {
    size = QPageSize(*id);
  } else {
    *error = "unknown paper \"" + setup.paper + "\"";
    return std::nullopt;
  }
  const QMarginsF margins(setup.margin_left_mm, setup.margin_top_mm, setup.margin_right_mm, setup.margin_bottom_mm);
  if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) {
    *error = "negative margins";
    return std::nullopt;
  }
  QPageLayout layout(size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
  const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
  if (margins.left() + margins.right() >= sheet.width() || margins.top() + margins.bottom() >= sheet.height()) {
    *error = "margins leave no printable area";
    return std::nullopt;
  }
  layout.setMode(QPageLayout::FullPageMode);  // margins exactly as asked, not clamped to a printer's
  layout.setMargins(margins);
  layout.setMode(QPageLayout::StandardMode);
  return layout;
}

gfx::DeviceInfo PageInfo(const QPageLayout& layout, int dpi) {
  const QRect full = layout.fullRectPixels(dpi);
  const QRect paint = layout.paintRectPixels(dpi);
  gfx::DeviceInfo info;
  info.width = paint.width();
  info.height = paint.height();
  info.dpi_x = dpi;
  info.dpi_y = dpi;
  info.physical_width = full.width();
  info.physical_height = full.height();
  info.offset_x = paint.left() - full.left();
  info.offset_y = paint.top() - full.top();
  info.technology = gfx::DT_RASPRINTER;
  info.bits_per_pixel = 24;
  info.printing = true;
  return info;
}

}  // namespace platform::print
