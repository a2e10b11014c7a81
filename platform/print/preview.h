#pragma once
// Print preview, and how to tell whether a person can see one.

#include <functional>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/print/print_job.h"

namespace platform::print {

// True under the offscreen or minimal platforms, or when no display is reachable: nobody can
// look at a preview, so callers print to PDF instead.
bool HeadlessRun();

// Shows a modal print preview of `page_count` pages; `draw_page(canvas, index)` draws each page
// (again whenever the preview or the printer needs it). Returns true when the user printed
// from the preview. In a headless run it shows nothing and returns false at once.
bool ShowPreview(const PageSetup& setup, int page_count, const std::function<void(gfx::Canvas&, int)>& draw_page,
                 std::string title = {});

}  // namespace platform::print
