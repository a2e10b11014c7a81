/*
 * Measures the line pitch of each font, draws text rows at those pitches, and wraps a caller's
 * drawing in a one-page print job. PrintOnePage sets the twips mapping before it calls draw,
 * because text metrics and coordinates both follow the mapping in force.
 */
#include "app/mainwindow/tools/twips_sheet.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/print/print_job.h"
#include "platform/ui/print_dialog.h"

namespace app {

namespace gfx = platform::gfx;

namespace {

gfx::Font SheetFont(const TwipsSheetFont& f) {
  return gfx::Font::Create(f.height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, f.face);
}

}  // namespace

std::vector<int> TwipsSheetPitches(gfx::Canvas& dc, std::span<const TwipsSheetFont> fonts) {
  std::vector<int> pitches;
  for (const TwipsSheetFont& f : fonts) {
    dc.SelectFont(SheetFont(f));
    const gfx::TextMetrics tm = dc.GetTextMetrics();
    // A measured height of 400 with no leading and an extra 100 gives -500, so row 3 lands at y =
    // -1500.
    pitches.push_back(-(tm.tmHeight + tm.tmExternalLeading + f.extra_lead));
  }
  return pitches;
}

std::vector<int> DrawTwipsSheet(gfx::Canvas& dc, std::span<const TwipsSheetLine> lines,
                                std::span<const TwipsSheetFont> fonts) {
  const std::vector<int> pitches = TwipsSheetPitches(dc, fonts);
  std::vector<gfx::Font> made;
  for (const TwipsSheetFont& f : fonts) made.push_back(SheetFont(f));
  dc.SetBkMode(gfx::TRANSPARENT);
  // No font index equals -1, so the first line always selects its font, whatever the measuring
  // left selected.
  int selected = -1;
  for (const TwipsSheetLine& line : lines) {
    // An index out of range takes the nearest font; fonts must not be empty when there are lines.
    const int font = std::clamp(line.font, 0, static_cast<int>(fonts.size()) - 1);
    if (font != selected) dc.SelectFont(made[static_cast<std::size_t>(font)]);
    selected = font;
    dc.TextOut(line.x, line.row * pitches[static_cast<std::size_t>(font)], line.text);
  }
  return pitches;
}

SheetPrint PrintOnePage(const std::string& document, const std::function<void(gfx::Canvas&)>& draw) {
  const std::optional<platform::ui::PrintChoice> choice = platform::ui::ChoosePrinter({});
  if (!choice) return SheetPrint::kCancelled;
  const platform::print::PageSetup setup;
  std::unique_ptr<platform::print::PrintJob> job =
      choice->print_to_file && !choice->output_file.empty()
          ? platform::print::PrintJob::ToPdf(choice->output_file, setup, document)
          : platform::print::PrintJob::ToPrinter(choice->printer_name, setup, document, std::max(1, choice->copies));
  if (!job) return SheetPrint::kFailed;
  gfx::Canvas* dc = job->StartPage();
  if (!dc) {
    job->Abort();
    return SheetPrint::kFailed;
  }
  dc->SetMapMode(gfx::MM_TWIPS);
  draw(*dc);
  const bool page = job->EndPage();
  // EndDoc stands first so that the document is ended even after a failed EndPage; kPrinted needs
  // both to succeed.
  return job->EndDoc() && page ? SheetPrint::kPrinted : SheetPrint::kFailed;
}

}  // namespace app
