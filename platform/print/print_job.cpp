#include "platform/print/print_job.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <system_error>

#include "platform/gfx/qt_backend.h"
#include "platform/gfx/surface.h"
#include "platform/print/page_layout.h"

namespace platform::print {

struct PrintJob::Impl {
  std::unique_ptr<QPdfWriter> pdf;
  std::unique_ptr<QPrinter> printer;
  std::filesystem::path pdf_path;
  QPageLayout layout;
  int dpi = 600;
  QPainter painter;
  std::unique_ptr<gfx::Canvas> canvas;
  bool started = false;
  bool in_page = false;
  bool finished = false;  // ended or aborted
  int pages = 0;
  std::string error;

  QPagedPaintDevice* Device() {
    if (pdf) return pdf.get();
    return printer.get();
  }
};

namespace {

QString FileName(const std::filesystem::path& path) { return QFile::decodeName(QByteArray(path.c_str())); }

// The page's device answers over a private one-pixel image: drawing lands nowhere a page shows.
class InformationSurface final : public gfx::Surface {
 public:
  explicit InformationSurface(const gfx::DeviceInfo& info) : info_(info), image_(1, 1, QImage::Format_RGB32) {}
  ~InformationSurface() override {
    if (painter_.isActive()) painter_.end();
  }
  QPainter* Painter() override {
    if (!painter_.isActive() && !painter_.begin(&image_)) return nullptr;
    return &painter_;
  }
  QImage* Pixels() override { return nullptr; }
  gfx::DeviceInfo Info() const override { return info_; }
  int Generation() const override { return 1; }

 private:
  gfx::DeviceInfo info_;
  QImage image_;
  QPainter painter_;
};

}  // namespace

PrintJob::PrintJob(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PrintJob::~PrintJob() {
  if (impl_->started && !impl_->finished) Abort();
}

std::unique_ptr<PrintJob> PrintJob::ToPdf(const std::filesystem::path& path, const PageSetup& setup,
                                          std::string title) {
  gfx::EnsureGuiApplication();
  auto impl = std::make_unique<Impl>();
  impl->dpi = setup.dpi;
  if (auto layout = ToPageLayout(setup, &impl->error)) {
    impl->layout = *layout;
    impl->pdf_path = path;
    impl->pdf = std::make_unique<QPdfWriter>(FileName(path));
    impl->pdf->setResolution(setup.dpi);
    impl->pdf->setPageLayout(*layout);
    impl->pdf->setTitle(QString::fromStdString(title));
    impl->pdf->setCreator(QStringLiteral("Orbanth"));
  }
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
}

std::unique_ptr<PrintJob> PrintJob::ToPrinter(const std::string& printer_name, const PageSetup& setup,
                                              std::string title, int copies) {
  gfx::EnsureGuiApplication();
  auto impl = std::make_unique<Impl>();
  impl->dpi = setup.dpi;
  auto layout = ToPageLayout(setup, &impl->error);
  if (!layout) return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
  const QPrinterInfo info = printer_name.empty() ? QPrinterInfo::defaultPrinter()
                                                 : QPrinterInfo::printerInfo(QString::fromStdString(printer_name));
  if (info.isNull()) {
    impl->error = printer_name.empty() ? "there is no default printer" : "no printer named \"" + printer_name + "\"";
    return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
  }
  impl->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  QPrinter& p = *impl->printer;
  p.setResolution(setup.dpi);
  p.setFullPage(false);
  if (!p.setPageLayout(*layout)) {
    // The printer cannot print that close to the edge: keep the paper and its own margins.
    p.setPageSize(layout->pageSize());
    p.setPageOrientation(layout->orientation());
  }
  p.setCopyCount(std::max(1, copies));
  p.setDocName(QString::fromStdString(title));
  impl->layout = p.pageLayout();
  return std::unique_ptr<PrintJob>(new PrintJob(std::move(impl)));
}

gfx::Canvas* PrintJob::StartPage() {
  Impl& m = *impl_;
  if (m.in_page) return m.canvas.get();
  if (m.Device() == nullptr) return nullptr;  // the job could not be set up; Error() says why
  if (m.finished) {
    m.error = "the document has ended";
    return nullptr;
  }
  if (!m.started) {
    if (!m.painter.begin(m.Device())) {
      m.error = m.pdf ? "cannot write " + m.pdf_path.string() : "the printer cannot start the document";
      m.finished = true;
      return nullptr;
    }
    m.started = true;
  } else if (!m.Device()->newPage()) {
    m.error = "cannot start a new page";
    return nullptr;
  }
  m.canvas = gfx::MakePainterCanvas(m.painter, PageInfo(m.layout, m.dpi));
  m.in_page = true;
  return m.canvas.get();
}

bool PrintJob::EndPage() {
  Impl& m = *impl_;
  if (!m.in_page) return false;
  m.canvas.reset();
  m.in_page = false;
  ++m.pages;
  return true;
}

bool PrintJob::EndDoc() {
  Impl& m = *impl_;
  if (m.in_page) EndPage();
  if (!m.started || m.finished) {
    if (m.error.empty()) m.error = m.finished ? "the document has ended" : "nothing was printed";
    return false;
  }
  m.finished = true;
  if (!m.painter.end()) {
    m.error = "the document could not be finished";
    return false;
  }
  return true;
}

void PrintJob::Abort() {
  Impl& m = *impl_;
  m.canvas.reset();
  m.in_page = false;
  if (m.started && !m.finished) {
    if (m.printer) m.printer->abort();
    if (m.painter.isActive()) m.painter.end();
  }
  m.finished = true;
  if (m.pdf && m.started) {
    m.pdf.reset();  // closes the file before it goes
    std::error_code ec;
    std::filesystem::remove(m.pdf_path, ec);
  }
}

int PrintJob::PagesPrinted() const { return impl_->pages; }

std::unique_ptr<gfx::Canvas> PrintJob::InformationCanvas() const {
  gfx::DeviceInfo info = PageInfo(impl_->layout, impl_->dpi);
  info.printing = true;
  return gfx::CanvasAccess::Make(std::make_unique<InformationSurface>(info));
}

std::unique_ptr<gfx::Canvas> PageInformationCanvas(const PageSetup& setup) {
  gfx::EnsureGuiApplication();
  std::string error;
  gfx::DeviceInfo info;
  if (const auto layout = ToPageLayout(setup, &error)) info = PageInfo(*layout, setup.dpi);
  info.printing = true;
  return gfx::CanvasAccess::Make(std::make_unique<InformationSurface>(info));
}
std::string PrintJob::Error() const { return impl_->error; }

std::vector<std::string> PrinterNames() {
  gfx::EnsureGuiApplication();
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
  return names;
}

std::string DefaultPrinterName() {
  gfx::EnsureGuiApplication();
  return QPrinterInfo::defaultPrinterName().toStdString();
}

}  // namespace platform::print
