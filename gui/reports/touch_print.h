#pragma once
// The touch edition's can label and its QR text: the formulation lines gathered from a job
// screen's rows, the fixed-width QR text with its check characters, the QR picture drawn by
// the QR library, and the 62 x 99.8 mm label of one or two layer pages.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/print/print_job.h"

namespace gui::reports {

// One formulation row of a job screen, as the screens keep it.
struct TouchFormulaRow {
  int colorant = -1;        // -1: an empty row
  int category = 99;        // 0-3 colorants, 4 additives, 99 none
  int layer = 0;            // 0 base, 1 top (the two-can screen)
  double amount = 0;        // grams
  std::string name;         // the first five bytes are the primary code
  std::string second_name;  // from its sixth byte the name written into the QR text
};

struct PrintLine {
  std::string code, name, description;
  float amount = 0;
};

// A line list of a fixed capacity: used lines first, "END" after them when there is room.
struct PrintLines {
  std::vector<PrintLine> lines;  // `capacity` entries
  int count = 0;                 // used lines
};

// Which rows a list takes: every row (one can), or the rows of one layer. The base layer and
// the one-can list put their additives last, sorted among themselves; the top layer sorts its
// additives in with its colorants.
struct LineSelection {
  int capacity = 20;
  int layer = -1;  // -1: every row
};

// The used lines (colorants by amount, largest first, then additives the same way) and "END"
// after them when there is room. Amounts are grams as the rows hold them.
PrintLines CollectFormulaLines(std::span<const TouchFormulaRow> rows, const LineSelection& selection);
// Scales the amounts to parts per thousand of their sum (none when it is 0) and returns the
// new sum: 1000 for a formula, 0 for an empty one.
float ScaleToPerMille(PrintLines& lines);

// The paint-line text of a data folder: its last component, "WB" for the water-borne lines.
std::string PaintLineText(std::string_view data_folder);

// Two upper-case hex digits that bring the byte sum of `text` to 0 modulo 256.
std::string AppendQrCheckText(std::string_view text);
// The QR text of one page: header, up to 15 component records or up to an "END" entry, then
// the check characters. Reads the first 15 lines only.
std::string BuildLabelQrText(std::string_view paint_line, std::string_view colour_code, std::string_view unique_code,
                             std::span<const PrintLine> lines);
// Has the QR library draw `text` into a bitmap at `path`: 0 when written, -1 when the library or
// its call is missing, else the library's own result.
int MakeQrBitmap(const std::string& text, const std::string& path);
// The QR picture of `text`, drawn through a private temporary file that is removed at once;
// nullopt when the library fails or the picture does not load.
std::optional<platform::gfx::Image> MakeQrImage(const std::string& text);

struct JobPrintTexts {
  std::string paint_line, maker_name, person, colour_code, colour_name;
};
struct PrintLayerPage {
  std::string prefix;  // "", "(BASE)" or "(TOP)"
  std::string unique_code, comment;
  PrintLines lines;
};

// The label's geometry in tenths of a millimetre, y upwards, for paper W x L.
struct LabelLayout {
  int W = 0, L = 0;
  int M = 0, Wi = 0, Li = 0, B = 0, y1 = 0, RH = 0, yE = 0;
  int c(int k) const { return k * Wi / 49; }
  platform::gfx::Rect frame() const { return {M, -M, 39 * M, B}; }
  platform::gfx::Rect qr() const { return {M + c(1), -M - c(1), M + c(1) + c(20), -M - c(1) - c(20)}; }
};
// nullopt when the paper is neither 62 mm wide nor 99.8 mm long; a narrower 99.8 mm paper is
// laid out 62 mm wide.
std::optional<LabelLayout> LabelLayoutFor(int paper_width, int paper_length);

struct LabelBitmaps {
  const platform::gfx::Image* left_logo = nullptr;
  const platform::gfx::Image* right_logo = nullptr;
};
struct LabelFonts {
  int language = 0;  // CurrentLanguage: the face of the texts and the captions' language
  int dpi = 600;     // the printer's vertical dots per inch
};

// One page of the label in the canvas's mapping (tenths of a millimetre, y upwards, on paper);
// a null or empty `qr` leaves its square empty.
void DrawJobLabelPage(platform::gfx::Canvas& dc, const LabelLayout& layout, const JobPrintTexts& texts,
                      const PrintLayerPage& page, const platform::gfx::Image* qr, const LabelBitmaps& bitmaps,
                      const LabelFonts& fonts);

// The edition's logos of the label for bitmap set 0 or 1 (missing files give null images).
struct LabelLogoImages {
  platform::gfx::Image left, right;
};
LabelLogoImages LoadLabelLogos(int bitmap_set);

// The label print of one or two pages: print dialog, paper check, pages, messages (title
// "Tavrin"). `setup` is the label paper; false when nothing reached the printer.
bool PrintJobLabel(const JobPrintTexts& texts, std::span<const PrintLayerPage> pages, int bitmap_set, int language,
                   const platform::print::PageSetup& setup);
// The label paper: 62 x 99.8 mm without margins, at a label printer's resolution.
platform::print::PageSetup LabelPaper();

// --- The formulation sheet: one A4 page (or wider paper, scaled) per layer.

struct SheetTexts {
  JobPrintTexts job;
  std::string model, coat_type;
  bool one_can = false;  // screen three's sheet: its Vietnamese code caption is "Son so"
};
struct SheetPage {
  PrintLayerPage page;
  float quantity = 0;  // the page's amounts summed: 1000, or 0 without lines
};

// The sheet's measures in tenths of a millimetre for paper W x L and the header bitmap's size
// (0 x 0 without it: its height as drawn is then 0); nullopt when the paper is narrower than
// 210 mm.
struct SheetLayout {
  int W = 0, L = 0;
  float sx = 0, sy = 0;
  int X0 = 0, Y0 = 0, PW = 0, RH = 0, U = 0, U3 = 0, QB = 0, p = 0;
  int header_height = 0;
  int QX = 0, QY = 0, BX = 0, BY = 0, TW = 0;
  int xm = 0, xa = 0, xb = 0, xr = 0;
  // Row r of the grid: top BY - r x RH.
  int RowTop(int r) const { return BY - r * RH; }
};
std::optional<SheetLayout> SheetLayoutFor(int paper_width, int paper_length, int header_width, int header_height);

struct SheetBitmaps {
  const platform::gfx::Image *header = nullptr, *brand = nullptr, *product = nullptr, *footer = nullptr;
};
void DrawFormulationSheetPage(platform::gfx::Canvas& dc, const SheetLayout& layout, const SheetTexts& texts,
                              const SheetPage& page, const platform::gfx::Image* qr, const SheetBitmaps& bitmaps,
                              const LabelFonts& fonts);
// The edition's sheet bitmaps for bitmap set 0 or 1 (missing files give null images).
struct SheetImages {
  platform::gfx::Image header, brand, product, footer;
};
SheetImages LoadSheetImages(int bitmap_set);
// The sheet print of one or two pages, as the label's; false when nothing reached the printer.
bool PrintFormulationSheet(const SheetTexts& texts, std::span<const SheetPage> pages, int bitmap_set, int language,
                           const platform::print::PageSetup& setup);

}  // namespace gui::reports
