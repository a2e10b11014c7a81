#pragma once
// Print jobs onto a printer (through the system's print spooler) or into a PDF file. A job
// gives one Canvas per page: MM_TEXT at the job's resolution, its origin at the top-left of
// the printable area, and GetDeviceCaps answering for the page.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace platform::print {

struct PageSetup {
  // "A3", "A4", "A5", "A6", "B4", "B5" (the Japanese B sizes), "Letter", "Legal", "Executive",
  // "Tabloid"/"Ledger"; ignored when both custom sizes below are set.
  std::string paper = "A4";
  double width_mm = 0, height_mm = 0;  // custom paper, portrait
  bool landscape = false;
  double margin_left_mm = 0, margin_top_mm = 0, margin_right_mm = 0, margin_bottom_mm = 0;
  int dpi = 600;
};

class PrintJob {
 public:
  static std::unique_ptr<PrintJob> ToPdf(const std::filesystem::path& path, const PageSetup& setup,
                                         std::string title = {});
  // An empty name is the default printer.
  static std::unique_ptr<PrintJob> ToPrinter(const std::string& printer_name, const PageSetup& setup,
                                             std::string title = {}, int copies = 1);
  // A job destroyed before EndDoc is aborted.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Starts the next page and returns its canvas, valid until EndPage; nullptr on failure (see
  // Error()). Calling it again inside a page returns the same canvas.
  gfx::Canvas* StartPage();
  bool EndPage();
  // Ends the last page if one is open and finishes the document (the PDF is complete, or the
  // job is handed to the spooler). False when it fails or nothing was printed.
  bool EndDoc();
  // Drops the job: nothing reaches the printer, and a PDF file is removed.
  void Abort();
  int PagesPrinted() const;
  std::string Error() const;
  // A canvas that answers for the job's pages (GetDeviceCaps, IsPrinting) and draws nowhere:
  // the printer's attribute context before the first page and between pages.
  std::unique_ptr<gfx::Canvas> InformationCanvas() const;

  struct Impl;

 private:
  explicit PrintJob(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// A canvas that answers for pages of `setup` and draws nowhere (an information context).
std::unique_ptr<gfx::Canvas> PageInformationCanvas(const PageSetup& setup);

std::vector<std::string> PrinterNames();
std::string DefaultPrinterName();  // empty when there is none

}  // namespace platform::print
