#pragma once
// The print run every touch print shares: the print dialog, the document and its pages, with
// the messages of the touch prints (title "Tavrin").

#include <cstddef>
#include <functional>

#include "platform/gfx/canvas.h"
#include "platform/print/print_job.h"
#include "platform/ui/print_dialog.h"

namespace gui::reports {

// The paper a print is laid out on: what the print dialog chose for a printer, else `setup`'s
// (a PDF file has no paper of its own, so it takes the print's).
platform::print::PageSetup ChosenPaper(const platform::print::PageSetup& setup,
                                       const platform::ui::PrintChoice& choice);

// `draw` draws page i on `paper` in tenths of a millimetre, y upwards, and returns the message
// of a failure that ends the document, or nullptr. False when nothing reached the printer.
bool RunTouchPrint(const platform::print::PageSetup& setup, std::size_t pages,
                   const std::function<const char*(platform::gfx::Canvas&, std::size_t,
                                                   const platform::print::PageSetup& paper)>& draw);

}  // namespace gui::reports
