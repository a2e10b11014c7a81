// The COLOR MANAGEMENT sheet: its page geometry by paper, the chart scale, the dots on the
// recording canvas, and an A4 PDF.

#include "gui/reports/touch_colour_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/print/print_job.h"
#include "platform/testkit/driver.h"
#include "platform/ui/print_dialog.h"

namespace gui::reports {
namespace {

namespace gfx = platform::gfx;

TEST(ColourSheet, LayoutByPaperAndScale) {
  ColourSheetLayout a4, a3, narrow;
  ASSERT_TRUE(ColourSheetLayoutFor(2100, 2970, a4));
  EXPECT_EQ(a4.w, 1410);  // 141 mm header box
  EXPECT_EQ(a4.bw, 700);
  EXPECT_EQ(a4.bh, 800);
  EXPECT_EQ(a4.x0, 345);
  EXPECT_EQ(a4.y0, -820);
  ASSERT_TRUE(ColourSheetLayoutFor(2970, 4200, a3));
  EXPECT_EQ(a3.bw, 700);  // the boxes keep their A4 size
  EXPECT_EQ(a3.x0, 780);  // centred on the wider page
  EXPECT_FALSE(ColourSheetLayoutFor(2099, 2970, narrow));
  EXPECT_FALSE(ColourSheetLayoutFor(2159, 2794, narrow));  // Letter: no whole-number length factor

  const std::pair<double, double> scales[] = {{0, 2}, {2, 2}, {2.01, 5}, {50, 50}, {199, 200}, {1000, 200}};
  for (auto [m, s] : scales) EXPECT_EQ(ColourSheetScale(m), s) << m;
}

TEST(ColourSheet, DotsSitOnTheMiddleLineWithoutDifferences) {
  ColourSheetLayout s;
  ASSERT_TRUE(ColourSheetLayoutFor(2100, 2970, s));
  ColourSheetInput in;
  in.pictureFolder = "C:\\nowhere";  // no pictures: nothing drawn in their place
  for (int k = 0; k < 3; ++k) in.standard[k] = in.compare[k] = {50.0, 1.0, -2.0};
  auto dc = gfx::Canvas::Recording({2480, 3508});
  PaintColourSheet(*dc, s, in, 300);
  const auto calls = dc->Calls();
  // Box B starts at x0 + bw + g = 1055; picture width 586, offset 57; middle line -820 - 400.
  const int left = 1055 + (700 - 586) / 2, lx = left + 586 * 556 / 572, cx = left + 586 * 225 / 572;
  auto has = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) != calls.end(); };
  EXPECT_TRUE(has("Ellipse(" + std::to_string(lx - 10) + ",-1210," + std::to_string(lx + 10) + ",-1230)"));
  EXPECT_TRUE(has("Ellipse(" + std::to_string(cx - 10) + ",-1210," + std::to_string(cx + 10) + ",-1230)"));
  EXPECT_TRUE(has("SetMapMode(2)"));
}

// The three fonts are the page's current font with the sheet's face, height and weight.
TEST(ColourSheet, FontsKeepThePagesCurrentFontsOtherAttributes) {
  ColourSheetLayout s;
  ASSERT_TRUE(ColourSheetLayoutFor(2100, 2970, s));
  ColourSheetInput in;
  in.pictureFolder = "C:\\nowhere";
  auto dc = gfx::Canvas::Recording({2480, 3508});
  dc->SelectFont(gfx::Font::Create(-30, 7, 0, 0, 400, true, false, false, 128, "Courier"));
  dc->ClearCalls();
  PaintColourSheet(*dc, s, in, 300);
  std::vector<std::string> fonts;
  for (const std::string& c : dc->Calls())
    if (c.rfind("SelectFont(", 0) == 0) fonts.push_back(c);
  ASSERT_GE(fonts.size(), 3u);
  EXPECT_EQ(fonts[0], "SelectFont(-54,0,0,0,700,1,0,0,128,\"Arial\")");  // the title, 13 points at 300 dpi
  EXPECT_NE(std::find(fonts.begin(), fonts.end(), "SelectFont(-21,0,0,0,200,1,0,0,128,\"Arial\")"), fonts.end());
  EXPECT_EQ(fonts.back(), "SelectFont(-30,7,0,0,400,1,0,0,128,\"Courier\")");  // given back
}

// The header box and the grid are filled white, as the page context's own brush fills them: a
// tall header picture does not show through the box.
TEST(ColourSheet, TheBoxesAreFilledWhite) {
  ColourSheetLayout s;
  ASSERT_TRUE(ColourSheetLayoutFor(2100, 2970, s));
  ColourSheetInput in;
  in.pictureFolder = "C:\\nowhere";
  auto dc = gfx::Canvas::Recording({2480, 3508});
  PaintColourSheet(*dc, s, in, 300);
  std::string brush;
  std::vector<std::string> filled;
  for (const std::string& c : dc->Calls()) {
    if (c.rfind("SelectBrush(", 0) == 0) brush = c;
    if (c.rfind("Rectangle(", 0) == 0) filled.push_back(c + " " + brush);
  }
  const std::string white = " SelectBrush(BS_SOLID,RGB(255,255,255))";
  ASSERT_EQ(filled.size(), 5u);
  EXPECT_EQ(filled[0], "Rectangle(345,-520,1755,-800)" + white);  // the header box
  for (std::size_t i = 1; i < filled.size(); ++i) EXPECT_TRUE(filled[i].ends_with(white)) << filled[i];
  // The title, the first text, stands on the opaque white; the texts after it are transparent.
  std::string mode = "OPAQUE";
  std::vector<std::string> modes;
  for (const std::string& c : dc->Calls()) {
    if (c.rfind("SetBkMode(", 0) == 0) mode = c.substr(10, c.size() - 11);
    if (c.rfind("DrawText(", 0) == 0) modes.push_back(mode);
  }
  ASSERT_GE(modes.size(), 2u);
  EXPECT_EQ(modes[0], "OPAQUE");
  for (std::size_t i = 1; i < modes.size(); ++i) EXPECT_EQ(modes[i], "TRANSPARENT") << i;
}

// A printer reaches only part of the paper; the sheet is laid out on the paper itself, so an
// A4 page inside a printer's margins still prints, and only narrower paper is refused.
TEST(ColourSheet, LaidOutOnThePaperInsideAPrintersMargins) {
  ColourSheetInput in;
  in.pictureFolder = "C:\\nowhere";
  auto dc = gfx::Canvas::Recording({760, 1090});  // about 201 x 288 mm within the margins
  dc->SetMapMode(gfx::MM_LOMETRIC);
  platform::print::PageSetup a4;
  a4.width_mm = 210.0;
  a4.height_mm = 297.0;
  EXPECT_EQ(DrawColourSheetPage(*dc, a4, in), nullptr);
  const auto calls = dc->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Rectangle(345,-820,1045,-1620)"), calls.end());  // box A

  platform::print::PageSetup narrow = a4;
  narrow.width_mm = 209.9;
  ASSERT_NE(DrawColourSheetPage(*dc, narrow, in), nullptr);
  EXPECT_STREQ(DrawColourSheetPage(*dc, narrow, in), "Wrong Paper size");
}

TEST(ColourSheet, APrinterThatCannotPrintIsSaidSoBeforeAnyPage) {
  platform::testkit::Prompts prompts;
  platform::ui::PrintChoice choice;
  choice.printer_name = "no printer of this name";
  prompts.AnswerPrinter(choice);
  EXPECT_FALSE(PrintColourSheet(ColourSheetInput{}));
  // A PDF file that cannot be written is the same failure.
  EXPECT_FALSE(PrintColourSheetToPdf("/nonexistent-folder/sheet.pdf", ColourSheetInput{}));
  ASSERT_EQ(prompts.Count(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(prompts.Texts()[i].rfind("Cannot print due to a problem with the current printer setup.\n", 0), 0u) << i;
    EXPECT_EQ(prompts.Captions()[i], "Tavrin");
  }
}

TEST(ColourSheet, PrintsAnA4Pdf) {
  ColourSheetInput in;
  in.maker = "TOYOTA";
  in.colourCode = "1F7";
  in.note = "Door panel";
  in.pictureFolder = "C:\\nowhere";
  const core::ColourTriple std3[3] = {{62.1, -1.2, -3.4}, {45.0, -0.8, -2.9}, {30.2, -0.4, -2.1}};
  for (int k = 0; k < 3; ++k) {
    in.standard[k] = std3[k];
    in.compare[k] = {std3[k][0] + 1.5 - k, std3[k][1] + 0.8, std3[k][2] - 0.6};
    in.deltaE[k] = 1.8;
  }
  const auto pdf = platform::testkit::ScreenshotDir() / "touch_colour_sheet.pdf";
  ASSERT_TRUE(PrintColourSheetToPdf(pdf, in));
  std::ifstream f(pdf, std::ios::binary);
  char head[5] = {};
  f.read(head, 4);
  EXPECT_EQ(std::string(head), "%PDF");
}

}  // namespace
}  // namespace gui::reports
