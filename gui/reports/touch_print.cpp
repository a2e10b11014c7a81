/*
 * Turns formulation rows into printed can labels and formulation sheets, each page carrying a QR
 * code of the same recipe. CollectFormulaLines filters and orders the rows into a PrintLines list,
 * which the caller places in a page and hands to PrintJobLabel or PrintFormulationSheet. Both
 * leave the dialog, the job and the error messages to RunTouchPrint and pass it a callback that,
 * for each page, derives the layout from the chosen paper, makes the QR picture and draws. The
 * layouts are plain integers in tenths of a millimetre with y growing upwards, so positions on the
 * paper are negative and the canvas must be in MM_LOMETRIC before anything is drawn.
 */
#include "gui/reports/touch_print.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/data/records/delimited_text.h"
#include "core/data/tables/local_text.h"
#include "gui/reports/touch_print_run.h"
#include "platform/dynlib/dynlib.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/print_dialog.h"
#include "platform/vendor/qr_bitmap.h"

namespace gui::reports {

namespace gfx = platform::gfx;

namespace {

// The length of the first `width` bytes of `text`, moved back to a character boundary.
std::size_t PrefixLength(std::string_view text, std::size_t width) {
  std::size_t end = std::min(text.size(), width);
  // A UTF-8 continuation byte has the form 10xxxxxx. text[end] is the first byte left out, so
  // while it is a continuation byte the cut lies inside a character. With two three-byte
  // characters and width 5, end moves from 5 to 3.
  if (end < text.size())
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

// The texts are UTF-8 here: a field is cut on a character boundary at most `width` bytes long
// and padded with blanks to exactly `width` bytes.
std::string FitField(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, PrefixLength(text, width)));
  // PrefixLength never returns more than `width`, so this unsigned subtraction cannot wrap. A cut
  // that moved back is made up with blanks: 3 bytes kept in a field of 5 get 2 blanks.
  out.append(width - out.size(), ' ');
  return out;
}

// The bytes from `offset` on, moved forward to a character boundary.
std::string FromByte(std::string_view text, std::size_t offset) {
  // An offset past the end gives an empty text; substr would throw for it.
  if (offset >= text.size()) return {};
  while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
  return std::string(text.substr(offset));
}

// Unlike FitField this does not pad: a text that fits comes back unchanged, trailing blanks
// included. Once a text is cut, the padding is stripped again, and with it any blanks of its own
// at the cut.
std::string CutBytes(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  std::string cut = FitField(text, width);
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut;
}

// The code is the name's first five bytes as they stand, blanks included: a shorter code must
// not pull its blank into the name.
PrintLine LineOf(const TouchFormulaRow& row) {
  const std::size_t code = PrefixLength(row.name, 5);
  // The name starts exactly where the code stopped, so no byte is lost or doubled when the fifth
  // byte falls inside a character. "AB   Red" gives the code "AB   " and the name "Red".
  return {row.name.substr(0, code), FromByte(row.name, code),
          FromByte(row.second_name, PrefixLength(row.second_name, 5)), static_cast<float>(row.amount)};
}

// Largest first by exchange; equal amounts keep their places towards each other.
void ExchangeSortByAmount(std::vector<PrintLine>& lines) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    for (std::size_t j = i + 1; j < lines.size(); ++j)
      if (lines[j].amount > lines[i].amount) std::swap(lines[i], lines[j]);
}

// The lines printed on paper: every line with an amount, in list order, the rows closing up
// over the zero ones, until the grid's rows are filled. The whole list is walked: a line with
// an amount left off while rows are free would be a formula weighed short. The grid's end
// ends the list, so that no line prints over the comment or the footer below it.
std::vector<const PrintLine*> LinesOnPaper(std::span<const PrintLine> lines, std::size_t rows) {
  // The result points into the caller's lines, so it must not outlive them or be kept across a
  // change to them. The "END" entry carries no amount and therefore drops out here without a test
  // of its own.
  std::vector<const PrintLine*> shown;
  for (const PrintLine& line : lines) {
    if (shown.size() == rows) break;
    if (line.amount != 0) shown.push_back(&line);
  }
  return shown;
}

// `format` must take exactly one double. Results longer than 63 characters are cut to the buffer.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// One point is 1/72 inch. The negative sign asks for the height of the characters themselves,
// without the font's internal leading: 9 points at 203 dpi give 25.375, so -25.
int FontHeight(int points, int dpi) { return -static_cast<int>(std::lround(points * static_cast<double>(dpi) / 72.0)); }

void Text(gfx::Canvas& dc, const gfx::Font& font, std::string_view text, int left, int top, int right, int bottom,
          unsigned format) {
  dc.SelectFont(font);
  gfx::Rect r{left, top, right, bottom};
  // DT_NOPREFIX prints an ampersand in a name or comment as it stands; without it DrawText would
  // take it as an underline mark.
  dc.DrawText(text, r, format | gfx::DT_NOPREFIX);
}

// The height of a bitmap drawn `width` wide with its own proportions; 0 for a missing one.
int ScaledHeight(int bitmap_width, int bitmap_height, int width) {
  // Multiplies before dividing to keep the precision of whole numbers: a 400 x 100 bitmap drawn
  // 200 wide is 100 * 200 / 400 = 50 high. The width test also keeps the division from meeting a
  // zero.
  return bitmap_width > 0 && bitmap_height > 0 ? bitmap_height * width / bitmap_width : 0;
}
int ScaledHeight(const gfx::Image* image, int width) {
  return image && !image->IsNull() ? ScaledHeight(image->Width(), image->Height(), width) : 0;
}

// A bitmap drawn `width` wide with its own proportions below (x, y); a missing one is not drawn.
void DrawScaled(gfx::Canvas& dc, const gfx::Image* image, int x, int y, int width) {
  const int height = ScaledHeight(image, width);
  if (height <= 0) return;
  // With y growing upwards the bottom edge is y minus the height.
  image->Draw(dc, gfx::Rect{x, y, x + width, y - height});
}

// The field captions of the sheet, by their number from 1; screen three's sheet has its own
// Vietnamese code caption.
constexpr core::LocalText kSheetCaptions[11] = {{"Maker Name", "メーカー名", "Ten nha San xuat"},
                                                {"Color Code", "色コード", "Ma mau"},
                                                {"Color Name", "色名", "Ten mau"},
                                                {"Coat Type", "コートタイプ", "Loai son"},
                                                {"Unique Code", "VOR番号", "vor"},
                                                {"Model", "車種", "Mau xe"},
                                                {"Comment", "コメント", "Mhan xet"},
                                                {"PrimaryCode", "原色番号", "SON SO"},
                                                {"PrimaryName", "使用原色", "Son"},
                                                {"Quantity", "配合量", "So luong pha tron"},
                                                {"Person", "担当", "Cong nhan"}};
constexpr core::LocalText kOneCanCodeCaption{"PrimaryCode", "原色番号", "Son so"};
// The caption number, counted from 1, that DrawFormulationSheetPage swaps for kOneCanCodeCaption
// on a one-can sheet. It has to follow the entry if kSheetCaptions is reordered.
constexpr int kCodeCaption = 8;

// The face of the label's and the sheet's main texts, and the label's colour code height in points.
constexpr core::LocalChoice<std::string_view> kFace{"Arial", "MS Gothic"};
constexpr core::LocalChoice<int> kColourCodePoints{8, 21};

constexpr const char* kTitle = "Tavrin";
constexpr const char* kPrinterSetup =
    "Cannot print due to a problem with the current printer setup.\nTry one or more of the following:\n* Check the "
    "printer by printing a test page from Windows.\n* Make sure the printer is turned on and online.\n* Reinstall "
    "the printer driver.\n";

}  // namespace

PrintLines CollectFormulaLines(std::span<const TouchFormulaRow> rows, const LineSelection& selection) {
  std::vector<PrintLine> colorants, additives;
  for (const TouchFormulaRow& row : rows) {
    // Empty rows are skipped before anything else of them is read, so their layer and category do
    // not matter.
    if (row.colorant == -1) continue;
    if (selection.layer >= 0 && row.layer != selection.layer) continue;
    // Category 4 joins the colorants only when the top layer is selected; for the base layer and
    // for layer -1 it goes to the second group. Categories above 4, such as the default 99, match
    // neither branch and are dropped.
    if (row.category < 4 || (row.category == 4 && selection.layer == 1))
      colorants.push_back(LineOf(row));
    else if (row.category == 4)
      additives.push_back(LineOf(row));
  }
  ExchangeSortByAmount(colorants);
  ExchangeSortByAmount(additives);
  PrintLines out;
  // The list gets its full size at once and unused entries stay blank with amount 0, so code that
  // walks all entries can sum them without looking at `count`. A negative capacity gives an empty
  // list.
  out.lines.resize(std::max(selection.capacity, 0));
  for (auto* group : {&colorants, &additives})
    for (PrintLine& line : *group)
      if (out.count < selection.capacity) out.lines[out.count++] = std::move(line);
  // The marker is not counted in `count`. A list filled to its capacity has no marker, so readers
  // must also stop at the end of the list.
  if (out.count < selection.capacity) out.lines[out.count].code = "END";
  return out;
}

// Amounts of 30 and 10 become 750 and 250. The sum runs over all entries, which is harmless for
// blank ones and for "END" because their amount is 0.
float ScaleToPerMille(PrintLines& lines) {
  float sum = 0;
  for (const PrintLine& line : lines.lines) sum += line.amount;
  // Leaves the amounts untouched when there is nothing to share out, and avoids a division by
  // zero.
  if (sum == 0) return 0;
  float total = 0;
  for (PrintLine& line : lines.lines) {
    line.amount = line.amount / sum * 1000.0f;
    total += line.amount;
  }
  // The total is added up from the scaled floats, so rounding can leave it a trace away from 1000.
  return total;
}

std::string PaintLineText(std::string_view data_folder) {
  const std::size_t slash = data_folder.find_last_of('\\');
  // A folder without a backslash is taken whole, and one that ends in a backslash gives an empty
  // text. The comparison below is exact, upper and lower case included.
  std::string last(slash == std::string_view::npos ? data_folder : data_folder.substr(slash + 1));
  // Screen three and the work screen name the water-borne lines differently; both print "WB".
  for (const char* water : {"HRWDLN", "WQBTOLK", "HRWGWB", "WQBEWEB"})
    if (last == water) return "WB";
  return last;
}

// Returns the two digits alone; the caller appends them. For "AB" the bytes add up to 65 + 66 =
// 131, and 256 - 131 = 125 gives "7D".
std::string AppendQrCheckText(std::string_view text) {
  unsigned sum = 0;
  // The cast matters where char is signed: bytes of UTF-8 characters from 0x80 up would otherwise
  // count as negative numbers.
  for (const char c : text) sum = (sum + static_cast<unsigned char>(c)) & 0xFF;
  char out[3];
  // The mask turns 256 into 0 when the sum is already 0, which keeps the result at two digits and
  // inside the three-byte buffer.
  std::snprintf(out, sizeof out, "%02X", (256 - sum) & 0xFF);
  return out;
}

std::string BuildLabelQrText(std::string_view paint_line, std::string_view colour_code, std::string_view unique_code,
                             std::span<const PrintLine> lines) {
  // 15 is both the limit of records in the text and the size of `amounts`; the two must change
  // together.
  const std::size_t n = std::min<std::size_t>(lines.size(), 15);
  float amounts[15] = {};
  float sum = 0;
  // Copies each amount and adds it up in one step. The shares are worked out on this copy, so the
  // caller's lines stay as they are, and grams or already scaled amounts lead to the same
  // proportions.
  for (std::size_t i = 0; i < n; ++i) sum += amounts[i] = lines[i].amount;
  if (sum != 0)
    for (std::size_t i = 0; i < n; ++i) amounts[i] = amounts[i] / sum * 1000.0f;
  // The header is always 35 bytes, because FitField cuts or pads each text to its width. Readers
  // can thus find fields by position as well as by comma, and the fourth field is left as four
  // blanks.
  std::string text = "S," + FitField(paint_line, 8) + "," + FitField(core::TrimText(colour_code), 7) + "," +
                     FitField(core::TrimText(unique_code), 10) + ",    ,";
  for (std::size_t i = 0; i < n; ++i) {
    // The code is trimmed before the comparison and padded again below, so blanks around it change
    // neither the "END" test nor the field width.
    const std::string code = core::TrimText(lines[i].code);
    if (code == "END") {
      text += "END  ,                ,       ,";
      break;
    }
    // Each record takes 5 + 16 + 7 bytes and three commas, 31 in all. The amount is filled up with
    // zeros, so 750 prints as 0750.00, and the largest share, 1000.00, still fits the seven
    // places.
    text += FitField(code, 5) + "," + FitField(core::TrimText(lines[i].description), 16) + "," +
            Format("%07.2f", amounts[i]) + ",";
  }
  // The check digits cover every byte before them, commas and padding included, so they have to be
  // worked out last.
  return text + AppendQrCheckText(text);
}

int MakeQrBitmap(const std::string& text, const std::string& path) {
  // `library` stays in scope until the call below has returned, because `make` points into it.
  std::optional<platform::dynlib::Library> library = platform::dynlib::Library::Open(platform::vendor::kQrBmpLibrary);
  if (!library) return -1;
  auto* make = library->Function<QrBmpMakeFn>(platform::vendor::kQrBmpOrdinal3);
  if (!make) return -1;
  return make(text.c_str(), path.c_str());
}

std::optional<gfx::Image> MakeQrImage(const std::string& text) {
  // A private folder rather than a fixed name in the current folder: nobody's QR.bmp is
  // overwritten, and a read-only working folder does not stop the labels.
  std::string folder = (platform::fs::TempFolder() / "orbanth-qr-XXXXXX").string();
  // mkdtemp writes the real folder name over the six X characters in place, so the string must be
  // writable and must end in them. From here on `folder` holds the created name; on failure there
  // is nothing to remove.
  if (!mkdtemp(folder.data())) return std::nullopt;
  const std::filesystem::path file = std::filesystem::path(folder) / "QR.bmp";
  std::optional<gfx::Image> image;
  if (MakeQrBitmap(text, file.string()) == 0) {
    gfx::Image loaded;
    if (loaded.Load(file)) image = std::move(loaded);
  }
  std::error_code ignored;
  // Runs whether or not the picture was made, and after the load has finished with the file. The
  // error_code overload keeps a failed removal from throwing away a good picture.
  std::filesystem::remove_all(folder, ignored);
  return image;
}

std::optional<LabelLayout> LabelLayoutFor(int paper_width, int paper_length) {
  int W = paper_width;
  const int L = paper_length;
  // Narrower paper of the right length is laid out at full label width, so the positions match
  // those of a 62 mm label.
  if (W < 620 && L == 998) W = 620;
  if (W != 620 && L != 998) return std::nullopt;
  // For 620 x 998 this gives M = 15, Wi = 589, Li = 923 and B = -912, then y1 = -252 - 15 = -267,
  // RH = (923 - 267) / 19 = 34 and yE = -267 - 544 = -811. The 101 units between yE and B hold the
  // comment. Each step uses the ones before it, so their order counts.
  LabelLayout l;
  l.W = W;
  l.L = L;
  l.M = W / 40;
  l.Wi = 38 * W / 40;
  l.Li = 37 * L / 40;
  l.B = -(L / 40) * 38;
  l.y1 = -l.c(21) - l.M;
  l.RH = (l.Li + l.y1) / 19;
  l.yE = l.y1 - 16 * l.RH;
  return l;
}

void DrawJobLabelPage(gfx::Canvas& dc, const LabelLayout& l, const JobPrintTexts& texts, const PrintLayerPage& page,
                      const gfx::Image* qr, const LabelBitmaps& bitmaps, const LabelFonts& fonts) {
  const int M = l.M;
  constexpr int p = 2;
  const gfx::Pen old_pen = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, p, gfx::RGB(150, 150, 150)});
  // A null brush draws the frame as an outline and leaves what is inside it alone.
  const gfx::Brush old_brush = dc.SelectBrush(gfx::Brush{gfx::BS_NULL});
  dc.Rectangle(l.frame());
  dc.MoveTo(M, l.y1);
  dc.LineTo(39 * M, l.y1);
  // Sixteen rows: the first, directly below y1, takes the colour name and the paint line, and the
  // other fifteen take the formulation lines. The last rule lies on yE.
  for (int k = 1; k <= 16; ++k) {
    dc.MoveTo(M, l.y1 - k * l.RH);
    dc.LineTo(39 * M, l.y1 - k * l.RH);
  }
  // The column lines start one row down, since the first row is not divided into columns.
  for (const int x : {M + l.c(10), M + l.c(38)}) {
    dc.MoveTo(x, l.y1 - l.RH);
    dc.LineTo(x, l.yE);
  }
  dc.SelectPen(old_pen);
  dc.SelectBrush(old_brush);
  if (qr && !qr->IsNull()) qr->Draw(dc, l.qr());
  DrawScaled(dc, bitmaps.left_logo, M, l.B - p, l.c(14));
  DrawScaled(dc, bitmaps.right_logo, 39 * M - l.c(18), l.B - p, l.c(18));

  // The fonts are the page's current font with their own face, height and width: the hidden
  // main frame carries no font of its own, and a page always has a current font, so there is
  // never a font missing to report.
  gfx::Font f1 = dc.CurrentFont();
  f1.face = kFace.For(fonts.language);
  // Width 0 lets the face keep its natural proportions, whatever width the page's current font
  // has.
  f1.width = 0;
  gfx::Font f2 = f1, f3 = f1, f4 = f1;
  f1.height = f2.height = FontHeight(9, fonts.dpi);
  // size() counts bytes, not characters. A long name is squeezed to 0.27 of the font height: at
  // 203 dpi the height is 25 and the width 6.
  if (texts.person.size() > 16) f2.width = static_cast<int>(0.27 * std::abs(f2.height));
  f3.height = FontHeight(kColourCodePoints.For(fonts.language), fonts.dpi);
  f4.height = FontHeight(6, fonts.dpi);
  const gfx::Font old_font = dc.CurrentFont();
  dc.SetBkMode(gfx::TRANSPARENT);
  constexpr unsigned kRight = gfx::DT_RIGHT | gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  constexpr unsigned kLeft = gfx::DT_LEFT | gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  const int tl = M + l.c(22), tr = 38 * M;
  Text(dc, f1, CutBytes(texts.maker_name, 15), tl, -M, tr, -M - l.c(4), kRight);
  Text(dc, f1, page.unique_code, tl, -M - l.c(13), tr, -M - l.c(16), kRight);
  // The 17.5 steps lie between two whole ones, so the position is written out here instead of
  // going through c(), which takes an int.
  Text(dc, f2, texts.person, tl, static_cast<int>(-M - 17.5 * l.Wi / 49), tr, -M - l.c(20), kRight);
  Text(dc, f3, texts.colour_code, tl, -M - l.c(5), tr, -M - l.c(12), kRight);
  Text(dc, f4, page.prefix + texts.colour_name, 2 * M + p, l.y1, M + l.c(35) - p, l.y1 - l.RH, kLeft);
  Text(dc, f4, texts.paint_line, M + l.c(30) + p, l.y1, 38 * M - p, l.y1 - l.RH, kRight);
  int row = 1;
  // 15 is the number of rows left under the first one; with more, lines would run past yE into the
  // comment.
  for (const PrintLine* line : LinesOnPaper(page.lines.lines, 15)) {
    const int top = l.y1 - row * l.RH, bottom = top - l.RH;
    Text(dc, f4, line->code, M + p, top, l.c(10) - p, bottom, kRight);
    Text(dc, f4, line->name, 2 * M + l.c(10) + p, top, M + l.c(38) - p, bottom, kLeft);
    Text(dc, f4, Format("%7.1f", line->amount), M + l.c(38) + p, top, 38 * M - p, bottom, kRight);
    ++row;
  }
  Text(dc, f4, page.comment, M + p, l.yE - p, 39 * M - p, l.B, gfx::DT_LEFT | gfx::DT_TOP | gfx::DT_WORDBREAK);
  dc.SelectFont(old_font);
}

LabelLogoImages LoadLabelLogos(int bitmap_set) {
  LabelLogoImages logos;
  // The result of Load is not looked at: DrawScaled skips a null image, so a missing logo leaves a
  // gap on the label and does not stop the print. Any set other than 1 gets the first edition's
  // logo.
  logos.left.Load(platform::fs::HostPath(bitmap_set == 1 ? "C:\\Corvane\\TL_HRW\\lable_Tavrin2.bmp"
                                                         : "C:\\Corvane\\TL_HRW\\lable_Tavrin.bmp"));
  logos.right.Load(platform::fs::HostPath("C:\\Corvane\\TL_HRW\\lable_ZQ.bmp"));
  return logos;
}

platform::print::PageSetup LabelPaper() {
  platform::print::PageSetup setup;
  setup.width_mm = 62.0;
  setup.height_mm = 99.8;
  // Font heights are the printer's points in dots used as tenths of a millimetre: the label's
  // sizes fit its rows at a label printer's 203 dots per inch.
  setup.dpi = 203;
  return setup;
}

platform::print::PageSetup ChosenPaper(const platform::print::PageSetup& setup,
                                       const platform::ui::PrintChoice& choice) {
  platform::print::PageSetup paper = setup;
  // This must stay the same condition as the choice between ToPdf and ToPrinter in RunTouchPrint,
  // so that a PDF keeps the paper of `setup` and a printer gets the paper picked for it. Print to
  // file without a file name counts as a printer.
  const bool to_file = choice.print_to_file && !choice.output_file.empty();
  if (!to_file && choice.paper_width_mm > 0 && choice.paper_length_mm > 0) {
    paper.width_mm = choice.paper_width_mm;
    paper.height_mm = choice.paper_length_mm;
  }
  return paper;
}

// `draw` gets the canvas, the page's index from 0 and the paper in use, and returns nullptr when
// the page is drawn or the message to show when it is not. The message must still be valid after
// the return, as a string literal is. Closing the dialog without a choice returns false with no
// message.
bool RunTouchPrint(
    const platform::print::PageSetup& setup, std::size_t pages,
    const std::function<const char*(gfx::Canvas&, std::size_t, const platform::print::PageSetup&)>& draw) {
  namespace prompt = platform::prompt;
  const unsigned error = prompt::MB_OK | prompt::MB_ICONERROR;
  const std::optional<platform::ui::PrintChoice> choice = platform::ui::ChoosePrinter({});
  if (!choice) return false;
  const platform::print::PageSetup paper = ChosenPaper(setup, *choice);
  constexpr const char* kDocument = "Customer Server Configuration Information";
  std::unique_ptr<platform::print::PrintJob> job =
      choice->print_to_file && !choice->output_file.empty()
          ? platform::print::PrintJob::ToPdf(choice->output_file, paper, kDocument)
          : platform::print::PrintJob::ToPrinter(choice->printer_name, paper, kDocument, std::max(1, choice->copies));
  if (!job) {
    prompt::MessageBox(kPrinterSetup, kTitle, error);
    return false;
  }
  // Every page the print job gives draws images (a printer's and a PDF file's alike), so the
  // refusal of a printer that cannot take bitmaps has no case to answer here.
  for (std::size_t i = 0; i < pages; ++i) {
    gfx::Canvas* dc = job->StartPage();
    if (!dc) {
      // The job opens the printer and its document with the first page: a first page that
      // cannot start is a printer that cannot print.
      prompt::MessageBox(i == 0 ? kPrinterSetup : "Could not start page", kTitle, error);
      job->Abort();
      return false;
    }
    // Set before each call of `draw`, since the layouts give their positions in this mapping.
    dc->SetMapMode(gfx::MM_LOMETRIC);
    // The page has already been started when `draw` refuses it, for instance over the paper size,
    // so the whole job is aborted.
    if (const char* failure = draw(*dc, i, paper)) {
      prompt::MessageBox(failure, kTitle, error);
      job->Abort();
      return false;
    }
    if (!job->EndPage()) prompt::MessageBox("Error EndPage", kTitle, error);
  }
  if (!job->EndDoc()) {
    prompt::MessageBox("Error EndDoc", kTitle, error);
    return false;
  }
  return true;
}

namespace {

// Rounds instead of truncating, because LabelLayoutFor compares with exactly 620 and 998: a
// product a hair below 998 would otherwise become 997 and the paper would be turned down.
int TenthsOfMillimetre(double mm) { return static_cast<int>(std::lround(mm * 10)); }

}  // namespace

bool PrintJobLabel(const JobPrintTexts& texts, std::span<const PrintLayerPage> pages, int bitmap_set, int language,
                   const platform::print::PageSetup& setup) {
  const LabelLogoImages logos = LoadLabelLogos(bitmap_set);
  // The resolution can come from `setup` although the paper may be another one, since ChosenPaper
  // replaces the width and height only.
  const LabelFonts fonts{language, setup.dpi};
  // The callback holds references to the locals here. That works because RunTouchPrint calls it
  // before returning and does not keep it.
  return RunTouchPrint(
      setup, pages.size(), [&](gfx::Canvas& dc, std::size_t i, const platform::print::PageSetup& paper) -> const char* {
        const std::optional<LabelLayout> layout =
            LabelLayoutFor(TenthsOfMillimetre(paper.width_mm), TenthsOfMillimetre(paper.height_mm));
        if (!layout) return "Paper size is not [62 * 99.8]";
        const PrintLayerPage& page = pages[i];
        const std::optional<gfx::Image> qr =
            MakeQrImage(BuildLabelQrText(texts.paint_line, texts.colour_code, page.unique_code, page.lines.lines));
        // A label without its QR picture is not printed: the message ends the job, although
        // DrawJobLabelPage itself could draw the page without one.
        if (!qr) return "Could not create QR image";
        DrawJobLabelPage(dc, *layout, texts, page, &*qr, {&logos.left, &logos.right}, fonts);
        return nullptr;
      });
}

bool PrintFormulationSheet(const SheetTexts& texts, std::span<const SheetPage> pages, int bitmap_set, int language,
                           const platform::print::PageSetup& setup) {
  const SheetImages images = LoadSheetImages(bitmap_set);
  const LabelFonts fonts{language, setup.dpi};
  return RunTouchPrint(
      setup, pages.size(), [&](gfx::Canvas& dc, std::size_t i, const platform::print::PageSetup& paper) -> const char* {
        // A named size has no custom measures: the page information gives them.
        const std::unique_ptr<gfx::Canvas> info = platform::print::PageInformationCanvas(paper);
        // HORZSIZE and VERTSIZE are whole millimetres, hence the factor of 10. Width and length
        // are decided separately, so either can come from the page information.
        const int W = paper.width_mm > 0 ? TenthsOfMillimetre(paper.width_mm) : info->GetDeviceCaps(gfx::HORZSIZE) * 10;
        const int L =
            paper.height_mm > 0 ? TenthsOfMillimetre(paper.height_mm) : info->GetDeviceCaps(gfx::VERTSIZE) * 10;
        // A header that did not load is passed as 0 x 0, which moves the blocks below it up
        // instead of failing the page.
        const std::optional<SheetLayout> layout =
            SheetLayoutFor(W, L, images.header.IsNull() ? 0 : images.header.Width(),
                           images.header.IsNull() ? 0 : images.header.Height());
        if (!layout) return "Wrong Paper size";
        const SheetPage& page = pages[i];
        const std::optional<gfx::Image> qr = MakeQrImage(BuildLabelQrText(
            texts.job.paint_line, texts.job.colour_code, page.page.unique_code, page.page.lines.lines));
        if (!qr) return "Could not create QR image";
        DrawFormulationSheetPage(dc, *layout, texts, page, &*qr,
                                 {&images.header, &images.brand, &images.product, &images.footer}, fonts);
        return nullptr;
      });
}

}  // namespace gui::reports

namespace gui::reports {

namespace {

// `base` with its face, height, width and weight replaced.
gfx::Font SheetFont(const gfx::Font& base, std::string_view face, int points, int weight, int dpi) {
  gfx::Font f = base;
  f.face = face;
  f.height = FontHeight(points, dpi);
  f.width = 0;
  f.weight = weight;
  return f;
}

}  // namespace

// For A4, 2100 x 2970, both scales are 1: X0 = 90, RH = 67, BX = 361, TW = 1378, xm = 1187, xa =
// 644, xb = 1475 and xr = 1739. Only the width is checked; a shorter or longer paper just changes
// sy, and with it the row height.
std::optional<SheetLayout> SheetLayoutFor(int W, int L, int header_width, int header_height) {
  if (W < 2100) return std::nullopt;
  SheetLayout s;
  s.W = W;
  s.L = L;
  s.sx = static_cast<float>(W) / 2100.0f;
  s.sy = static_cast<float>(L) / 2970.0f;
  const auto t = [](double v) { return static_cast<int>(v); };
  s.X0 = t(90.0 * s.sx);
  s.Y0 = t(150.0 * s.sy);
  s.PW = t(2.0 * s.sy);
  // The grid has 33 rows, counting the blank ones between its blocks. Truncating the height keeps
  // their sum within the planned 2220 units.
  s.RH = t(2220.0 * s.sy / 33);
  s.U = t(10.0 * s.sx);
  s.U3 = 3 * s.U;
  s.QB = t(270.0 * s.sx);
  s.p = s.PW / 2;
  s.header_height = ScaledHeight(header_width, header_height, W - 2 * s.X0);
  s.QX = s.X0 + s.p;
  // Only a quarter of the header's height is left above the QR frame, so the frame lies over the
  // lower part of the header picture.
  s.QY = -s.Y0 - s.header_height / 4;
  s.BX = s.QX + s.QB;
  // The grid starts at the bottom of the QR frame, which is one caption row and a QB square high.
  s.BY = s.QY - s.RH - s.QB;
  // Taking BX off on both sides centres the grid on the paper, and xr equals W - BX.
  s.TW = W - 2 * s.BX;
  s.xm = s.BX + 3 * s.TW / 5;
  s.xa = s.BX + 7 * s.TW / 34;
  s.xb = s.BX + 55 * s.TW / 68;
  s.xr = s.BX + s.TW;
  return s;
}

void DrawFormulationSheetPage(gfx::Canvas& dc, const SheetLayout& s, const SheetTexts& texts, const SheetPage& page,
                              const gfx::Image* qr, const SheetBitmaps& bitmaps, const LabelFonts& fonts) {
  const int p = s.p, PW = s.PW, U = s.U, U3 = s.U3, RH = s.RH;
  const gfx::Pen old_pen = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, PW, gfx::RGB(202, 202, 202)});
  // A solid white brush means every Rectangle below wipes what it covers. Frames therefore have to
  // be drawn before the rules, captions and texts inside them.
  const gfx::Brush old_brush = dc.SelectBrush(gfx::Brush{gfx::BS_SOLID, gfx::RGB(255, 255, 255)});
  const gfx::Brush caption_brush{gfx::BS_SOLID, gfx::RGB(186, 220, 255)};
  const gfx::Font old_font = dc.CurrentFont();
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  // As on the label, the fonts are the page's current font with their own face and size.
  const gfx::Font title = SheetFont(old_font, "Arial", 13, 700, fonts.dpi);
  const gfx::Font text = SheetFont(old_font, kFace.For(fonts.language), 6, 200, fonts.dpi);
  const gfx::Font small = SheetFont(old_font, "Arial", 5, 100, fonts.dpi);
  gfx::Font person = small;
  if (texts.job.person.size() > 16) person.width = static_cast<int>(0.27 * std::abs(person.height));

  // The header comes first because the QR frame is painted over part of it.
  DrawScaled(dc, bitmaps.header, s.X0, -s.Y0, s.W - 2 * s.X0);
  dc.Rectangle(s.QX, s.QY, s.BX, s.BY);
  dc.MoveTo(s.QX, s.QY - RH);
  dc.LineTo(s.BX, s.QY - RH);
  if (qr && !qr->IsNull()) {
    // The code is a square with a margin of U on each side; on A4 it is 270 - 20 = 250 wide.
    const int side = s.QB - 2 * U;
    qr->Draw(dc, gfx::Rect{s.QX + U, s.QY - RH - U, s.QX + U + side, s.QY - RH - U - side});
  }
  const int wv = static_cast<int>(210.0 * s.sx), wp = static_cast<int>(410.0 * s.sx);
  DrawScaled(dc, bitmaps.brand, s.BX + 3 * U, s.QY - 3 * U, wv);
  DrawScaled(dc, bitmaps.product, s.BX + 6 * U + wv, s.QY - 5 * U, wp);
  const int hp = ScaledHeight(bitmaps.product, wp);
  constexpr unsigned kCentred = gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  constexpr unsigned kLeft = gfx::DT_LEFT | gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  constexpr unsigned kRight = gfx::DT_RIGHT | gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  // The title follows the product picture at a distance of 3 U, as the picture's top is at QY - 5
  // U. Without that picture hp is 0 and the title moves up.
  const int title_top = s.QY - 8 * U - hp;
  Text(dc, title, "COLOR INFORMATION", s.BX + 6 * U + wv, title_top, s.W - U,
       title_top - static_cast<int>(100.0 * s.sy), kLeft);
  const int wf = static_cast<int>(700.0 * s.sx);
  const int hf = ScaledHeight(bitmaps.footer, wf);
  // The top edge is worked back from the picture's height, so that the footer ends Y0 above the
  // lower paper edge whatever its proportions.
  DrawScaled(dc, bitmaps.footer, s.W / 2 - wf / 2, -(s.L - s.Y0 - hf), wf);

  // The grid: three framed blocks with their row and column lines.
  const auto rule = [&](int x0, int x1, int y) {
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
  };
  const auto column = [&](int x, int r0, int r1) {
    dc.MoveTo(x, s.RowTop(r0));
    dc.LineTo(x, s.RowTop(r1));
  };
  dc.Rectangle(s.BX, s.RowTop(0), s.xr, s.RowTop(8));
  for (int k = 1; k <= 7; ++k) rule(s.BX, s.xr, s.RowTop(k));
  // The middle line leaves out rows 2 and 3, where the colour name and its caption take the full
  // width.
  column(s.xm, 0, 2);
  column(s.xm, 4, 8);
  dc.Rectangle(s.BX, s.RowTop(9), s.xr, s.RowTop(15));
  rule(s.BX, s.xr, s.RowTop(10));
  // Row 17 holds the captions and rows 18 to 32 the fifteen formulation lines. Rows 8, 15 and 16
  // belong to no block; the paint line and the quantity are written in row 16.
  dc.Rectangle(s.BX, s.RowTop(17), s.xr, s.RowTop(33));
  for (int k = 18; k <= 32; ++k) rule(s.BX, s.xr, s.RowTop(k));
  column(s.xa, 17, 33);
  column(s.xb, 17, 33);

  const int language = fonts.language;
  const auto caption = [&](const gfx::Font& font, std::string_view label, int left, int right, int top, int bottom) {
    // The coloured fill comes after the rules, so the callers draw the sides in and caption_row
    // ends p above the next row's line; a fill of the full cell would cover the lines.
    dc.FillRect(gfx::Rect{left, top, right, bottom}, caption_brush);
    Text(dc, font, label, left, top, right, bottom, kCentred);
  };
  const auto caption_row = [&](int number, int left, int right, int r, const gfx::Font& font) {
    // `number` runs from 1 to 11 and is not checked, hence the minus 1 for the array.
    const core::LocalText& label =
        number == kCodeCaption && texts.one_can ? kOneCanCodeCaption : kSheetCaptions[number - 1];
    caption(font, label.For(language), left, right, s.RowTop(r), s.RowTop(r + 1) + p);
  };
  const auto value_row = [&](std::string_view value, int left, int right, int r, const gfx::Font& font) {
    Text(dc, font, value, left + U3, s.RowTop(r), right, s.RowTop(r + 1) + p, kLeft);
  };
  caption(text, texts.job.paint_line, s.QX + p, s.BX - p, s.QY, s.QY - RH + p);
  caption_row(1, s.BX + p, s.xm - PW, 0, text);
  value_row(texts.job.maker_name, s.BX + p, s.xm - PW, 1, text);
  caption_row(2, s.xm + p, s.xr - p, 0, text);
  value_row(texts.job.colour_code, s.xm + p, s.xr - p, 1, text);
  caption_row(3, s.BX + p, s.xr - p, 2, text);
  value_row(texts.job.colour_name, s.BX + p, s.xr - p, 3, text);
  caption_row(4, s.BX + p, s.xm - PW, 4, text);
  value_row(texts.coat_type, s.BX + p, s.xm - PW, 5, text);
  caption_row(5, s.xm + p, s.xr - p, 4, text);
  value_row(page.page.unique_code, s.xm + p, s.xr - p, 5, text);
  caption_row(6, s.BX + p, s.xm - PW, 6, text);
  value_row(texts.model, s.BX + p, s.xm - PW, 7, text);
  // The caption shares the person's font, so a long name narrows both.
  caption_row(11, s.xm + p, s.xr - p, 6, person);
  value_row(texts.job.person, s.xm + p, s.xr - p, 7, person);
  caption_row(7, s.BX + p, s.xr - p, 9, text);
  Text(dc, small, page.page.comment, s.BX + p + U3, s.RowTop(10), s.xr - p, s.RowTop(15) + p,
       gfx::DT_LEFT | gfx::DT_TOP | gfx::DT_WORDBREAK);
  Text(dc, text, texts.job.paint_line, s.BX + p + U3, s.RowTop(16), s.xa, s.RowTop(17) + p,
       gfx::DT_LEFT | gfx::DT_TOP | gfx::DT_SINGLELINE);
  Text(dc, text, Format("%.1fg", page.quantity), s.xb, s.RowTop(16), s.xr - U3, s.RowTop(17) + p, kRight);
  caption_row(8, s.BX + p, s.xa - PW, 17, text);
  caption_row(9, s.xa + PW, s.xb - PW, 17, text);
  caption_row(10, s.xb + PW, s.xr - PW, 17, text);

  int row = 18;
  // At most 15 lines, so `row` ends at 32 and the last text stays above the grid's lower edge,
  // RowTop(33).
  for (const PrintLine* line : LinesOnPaper(page.page.lines.lines, 15)) {
    const int top = s.RowTop(row), bottom = s.RowTop(row + 1);
    Text(dc, text, line->code, s.BX, top, s.xa - U3, bottom, kRight);
    Text(dc, text, line->name, s.xa + U3, top, s.xb, bottom, kLeft);
    Text(dc, text, Format("%7.1f", line->amount), s.xb, top, s.xr - U3, bottom, kRight);
    ++row;
  }
  // The canvas belongs to the print job, so it gets back the mode, font, pen and brush it came
  // with.
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
  dc.SelectPen(old_pen);
  dc.SelectBrush(old_brush);
}

// Set 1 has its own brand and product pictures; the header and the footer are the same for every
// set. A picture that does not load is skipped when drawn, and ScaledHeight counts it as 0 high.
SheetImages LoadSheetImages(int bitmap_set) {
  SheetImages images;
  images.header.Load(platform::fs::HostPath("C:\\Corvane\\TL_HRW\\haigo_header.bmp"));
  images.brand.Load(
      platform::fs::HostPath(bitmap_set == 1 ? "C:\\Corvane\\TL_HRW\\vor2.bmp" : "C:\\Corvane\\TL_HRW\\vor.bmp"));
  images.product.Load(platform::fs::HostPath(bitmap_set == 1 ? "C:\\Corvane\\TL_HRW\\haigo_Tavrin2.bmp"
                                                             : "C:\\Corvane\\TL_HRW\\haigo_Tavrin.bmp"));
  images.footer.Load(platform::fs::HostPath("C:\\Corvane\\TL_HRW\\footer.bmp"));
  return images;
}

}  // namespace gui::reports
