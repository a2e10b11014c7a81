#include "platform/ui/print_dialog.h"

#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/detail.h"

namespace platform::ui {

using namespace detail;

void InstallPrinterChooser(PrinterChooser chooser) { G().printer_chooser = std::move(chooser); }
bool PrinterChooserInstalled() { return static_cast<bool>(G().printer_chooser); }

std::optional<PrintChoice> ChoosePrinter(const PrintRequest& request, Window owner) {
  if (G().printer_chooser) return G().printer_chooser(request);
  EnsureQt();
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return std::nullopt;
  QPrinter printer(QPrinter::HighResolution);
  if (!request.printer_name.empty()) printer.setPrinterName(QString::fromStdString(request.printer_name));
  printer.setCopyCount(std::max(1, request.copies));
  // Without a printer the PDF file is the only destination: offer it where the program keeps
  // its data rather than in the working or the home folder.
  std::string file = request.default_file;
  if (const std::string folder = prompt::StartFolder(); file.empty() && !folder.empty())
    file = (fs::HostPath(folder) / (AppName() + ".pdf")).string();
  if (!file.empty() && QPrinterInfo::availablePrinters().isEmpty())
    printer.setOutputFileName(QString::fromStdString(file));
  QWidget* parent = nullptr;
  if (auto n = Access::NodeOf(owner.IsWindow() ? owner.GetTopLevel() : GetActiveWindow())) parent = n->widget;
  ShowDriveFormsInFileDialogs();  // its "Print To File" picker
  QPrintDialog dlg(&printer, parent);
  QAbstractPrintDialog::PrintDialogOptions opts = QAbstractPrintDialog::PrintShowPageSize;
  // A PDF file is offered whatever the request says: where the old print-to-file check box
  // made a printer's raw file, this is the one destination a machine without a printer has.
  opts |= QAbstractPrintDialog::PrintToFile;
  if (!(request.flags & PD_NOSELECTION)) opts |= QAbstractPrintDialog::PrintSelection;
  if (!(request.flags & PD_NOPAGENUMS)) {
    opts |= QAbstractPrintDialog::PrintPageRange;
    dlg.setMinMax(request.min_page, request.max_page);
  }
  opts |= QAbstractPrintDialog::PrintCollateCopies;
  dlg.setOptions(opts);
  const bool ok = dlg.exec() == QDialog::Accepted;
  PromptClosed();
  if (!ok) return std::nullopt;
  PrintChoice c;
  c.printer_name = printer.printerName().toStdString();
  c.copies = printer.copyCount();
  c.collate = printer.collateCopies();
  c.output_file = printer.outputFileName().toStdString();
  c.print_to_file = !c.output_file.empty();
  c.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  c.paper_width_mm = paper.width();
  c.paper_length_mm = paper.height();
  if (printer.printRange() == QPrinter::PageRange) {
    c.from_page = printer.fromPage();
    c.to_page = printer.toPage();
  }
  return c;
}

}  // namespace platform::ui
