#pragma once
// The print run every touch print shares: the print dialog, the document and its pages, with
// the messages of the touch prints (title "Tavrin").

#include <cstddef>
#include <functional>

#include "platform/gfx/canvas.h"
#include "platform/print/print_job.h"

namespace gui::reports {

// `draw` draws page i in tenths of a millimetre, y upwards, and returns the message of a
// failure that ends the document, or nullptr. False when nothing reached the printer.
bool RunTouchPrint(const platform::print::PageSetup& setup, std::size_t pages,
                   const std::function<const char*(platform::gfx::Canvas&, std::size_t)>& draw);

}  // namespace gui::reports
