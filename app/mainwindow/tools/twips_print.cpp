#include "app/mainwindow/tools/twips_print.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/gfx/canvas.h"
#include "platform/print/print_job.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/print_dialog.h"

namespace app {

namespace {

constexpr const char* kTitle = "PRINT OUT";
constexpr const char* kPrinterSetup =
    "Cannot print due to a problem with the current printer setup.\nTry one or more of the following:\n* Check the "
    "printer by printing a test page from Windows.\n* Make sure the printer is turned on and online.\n* Reinstall the "
    "printer driver.\n";

}  // namespace

std::string PadToColumns(const std::string& text, std::size_t width) {
  const std::optional<std::string> cp932 = platform::text::Utf8ToCp932(text);
  const std::size_t columns = cp932 ? cp932->size() : text.size();
  return columns >= width ? text : text + std::string(width - columns, ' ');
}

bool PrintTwipsSheet(const std::vector<TwipsPrintLine>& lines, const char* document) {
  namespace gfx = platform::gfx;
  namespace prompt = platform::prompt;
  const unsigned error = prompt::MB_OK | prompt::MB_ICONERROR;
  // A PDF file stays offered beside the printers: a machine without one still gets the sheet.
  const std::optional<platform::ui::PrintChoice> choice = platform::ui::ChoosePrinter({});
  if (!choice) return false;
  const platform::print::PageSetup setup;
  std::unique_ptr<platform::print::PrintJob> job =
      choice->print_to_file && !choice->output_file.empty()
          ? platform::print::PrintJob::ToPdf(choice->output_file, setup, document)
          : platform::print::PrintJob::ToPrinter(choice->printer_name, setup, document, std::max(1, choice->copies));
  if (!job) {
    prompt::MessageBox(kPrinterSetup, kTitle, error);
    return false;
  }
  gfx::Canvas* dc = job->StartPage();
  if (!dc) {
    // The job opens the printer and starts its document with the first page, and the sheet is
    // one page: a page that cannot start is a printer or a document that cannot, so the
    // printer-setup advice is the message ("Could not start page" has no case left here).
    prompt::MessageBox(kPrinterSetup, kTitle, error);
    job->Abort();
    return false;
  }
  dc->SetMapMode(gfx::MM_TWIPS);
  // The base font is the page's current font: the hidden main frame carries no font of its own,
  // and a page always has a current font, so "Can not get current font" never arises. Only face,
  // height and width are replaced.
  gfx::Font fonts[2] = {dc->CurrentFont(), {}};
  fonts[0].face = "MS Gothic", fonts[0].height = 400, fonts[0].width = 0;
  fonts[1] = fonts[0];
  fonts[1].height = 280;
  int pitch[2] = {};
  for (int i = 0; i < 2; ++i) {
    dc->SelectFont(fonts[i]);
    const gfx::TextMetrics tm = dc->GetTextMetrics();
    pitch[i] = tm.tmHeight + tm.tmExternalLeading + (i == 0 ? 100 : 80);
  }
  dc->SetBkMode(gfx::TRANSPARENT);
  for (const TwipsPrintLine& line : lines) {
    dc->SelectFont(fonts[std::clamp(line.font, 0, 1)]);
    dc->TextOut(line.x, -line.k * pitch[std::clamp(line.font, 0, 1)], line.text);
  }
  bool ok = true;
  if (!job->EndPage()) prompt::MessageBox("Error EndPage", kTitle, error);
  if (!job->EndDoc()) {
    prompt::MessageBox("Error EndDoc", kTitle, error);
    ok = false;
  }
  return ok;
}

}  // namespace app
