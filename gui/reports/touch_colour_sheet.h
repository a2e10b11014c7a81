#pragma once
// The COLOR MANAGEMENT sheet of the touch colour-management screen: header and footer
// pictures, the title, a box with maker, colour code and note, the table of the standard's
// and the compare's L*a*b* with differences and DE*ab at HILITE, 45 degrees and SHADE, and
// three chart pictures with the differences as dots. One painter, on 0.1 mm units with y up,
// for any page canvas; a printer or a PDF file.

#include <filesystem>
#include <string>

#include "core/colour/colour_types.h"
#include "platform/gfx/canvas.h"
#include "platform/print/print_job.h"

namespace gui::reports {

// The page's geometry from its paper size (0.1 mm); whole-number factors as the sheet has
// always been laid out (A4 and A3 give 1).
struct ColourSheetLayout {
  int W = 0, L = 0;
  double sx = 0, sy = 0;
  int M = 0, T = 0, p = 0, g = 0, w = 0, x0 = 0, h = 0, t0 = 0, bw = 0, bh = 0, y0 = 0, r = 0;
};
// False for paper narrower than 210 mm or shorter than 297 mm, where the layout collapses.
bool ColourSheetLayoutFor(int width, int length, ColourSheetLayout& layout);

struct ColourSheetInput {
  int language = 0;  // 0 English, 5 Japanese, 12 Vietnamese
  int layoutVersion = 0;
  std::string maker, colourCode, note;
  core::ColourTriple standard[3]{}, compare[3]{};
  double deltaE[3]{};
  std::filesystem::path pictureFolder = "C:\\Corvane\\TL_HRW";  // system path of the pictures
};

// The chart scale of the largest difference: 2, 5, 10, 20, 50, 100 or 200.
double ColourSheetScale(double largest);

// Draws the page; the canvas is set to 0.1 mm with y up. `dpi` is the page's vertical
// resolution, for the font heights.
void PaintColourSheet(platform::gfx::Canvas& dc, const ColourSheetLayout& layout, const ColourSheetInput& in, int dpi);

// Lays the sheet out on `paper` and draws it; the failure message (paper too small), or nullptr.
const char* DrawColourSheetPage(platform::gfx::Canvas& dc, const platform::print::PageSetup& paper,
                                const ColourSheetInput& in);

// Prints the sheet on A4 through the print dialog; false when nothing reached the printer.
bool PrintColourSheet(const ColourSheetInput& in);
// Prints the sheet on A4 into a PDF file; false with the sheet's message on failure.
bool PrintColourSheetToPdf(const std::filesystem::path& pdf, const ColourSheetInput& in);

}  // namespace gui::reports
