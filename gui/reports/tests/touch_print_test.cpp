/*
 * Follows a paint formula from its stored rows to two printed papers, a small label and a larger
 * sheet, checking each stage on its own. CollectFormulaLines turns rows into print lines closed by
 * an "END" mark, BuildLabelQrText packs such lines into the fixed-width text of the QR code, and
 * the layout functions accept or refuse a paper and give its measures. The drawing tests replay a
 * page on a recording canvas and look for exact calls, so a shifted coordinate or font size fails
 * by name. Lengths are tenths of a millimetre, with y negative going down the page. Tests that map
 * QRBmp.dll set the mapping before the call and clear it at the end.
 */
#include "gui/reports/touch_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "gui/reports/touch_print_run.h"
#include "platform/dynlib/dynlib.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/ui/print_dialog.h"

namespace gui::reports {
namespace {

namespace gfx = platform::gfx;

// Builds a line list as the print code receives it: the given lines, an "END" mark if there is
// room, then blank lines up to the capacity. A list that already fills the capacity gets no mark,
// and a longer one is cut.
std::vector<PrintLine> Lines(std::initializer_list<PrintLine> lines, int capacity = 20) {
  std::vector<PrintLine> out(lines);
  if (static_cast<int>(out.size()) < capacity) out.push_back({"END", "", "", 0});
  out.resize(capacity);
  return out;
}

// The cast keeps bytes of 0x80 and above positive where char is signed; without it they would
// lower the sum.
unsigned ByteSum(std::string_view text) {
  return std::accumulate(text.begin(), text.end(), 0u, [](unsigned s, char c) { return s + (unsigned char)c; });
}

// The two check characters are the hex value that lifts the byte sum to a multiple of 256. For
// "abc" the sum is 97 + 98 + 99 = 294, which leaves 38, and 256 - 38 = 218 is DA. A sum that is
// already a multiple gives 00.
TEST(TouchQrText, CheckCharactersBringTheByteSumToZero) {
  EXPECT_EQ(AppendQrCheckText("abc"), "DA");
  EXPECT_EQ(AppendQrCheckText(""), "00");
  const std::string text = BuildLabelQrText("WB", "R-123", "A000012345", Lines({{"C0101", "", "WHITE", 1000}}));
  // A 35-byte header, two records of 31 bytes (the line and END) and two check characters: 35 + 62
  // + 2 = 99.
  EXPECT_EQ(text.size(), 99u);
  EXPECT_EQ(text.substr(97), "6F");
  EXPECT_EQ(text.substr(0, 97),
            "S,WB      ,R-123  ,A000012345,    ,C0101,WHITE           ,1000.00,END  ,                ,       ,");
  // The check value is added as the number it spells, not as the bytes of its two hex digits.
  unsigned check = std::stoul(text.substr(97), nullptr, 16);
  EXPECT_EQ((ByteSum(text.substr(0, 97)) + check) % 256, 0u);
}

// 60 and 40 add up to 100, so they are written as 600 and 400 per mille, zero-padded to seven
// characters. The list holds 28 entries, but the text stops after the first END record.
TEST(TouchQrText, TwoLinesAreScaledToPerMilleOfTheirSum) {
  const std::string text = BuildLabelQrText(
      "WB", "1F7", "US-1234", Lines({{"AB001", "", "Red Oxide", 60}, {"CD002", "", "Deep Black", 40}}, 28));
  EXPECT_EQ(text,
            "S,WB      ,1F7    ,US-1234   ,    ,AB001,Red Oxide       ,0600.00,CD002,Deep Black      ,0400.00,"
            "END  ,                ,       ,26");
}

// The header has fields of 1, 8, 7, 10 and 4 bytes, each followed by a comma, which makes 35
// whatever the input. Longer values are cut and shorter ones padded with blanks, so a reader can
// find the fields by position.
TEST(TouchQrText, FieldsAreTrimmedCutAndPadded) {
  struct Case {
    const char* paint_line;
    const char* colour_code;
    const char* unique_code;
    const char* header;
  } cases[] = {
      {"WB", "  R-123  ", " U1 ", "S,WB      ,R-123  ,U1        ,    ,"},
      {"ABCDEFGHIJ", "123456789", "ABCDEFGHIJK", "S,ABCDEFGH,1234567,ABCDEFGHIJ,    ,"},
      {" WB", "", "", "S, WB     ,       ,          ,    ,"},  // the paint line is not trimmed
  };
  for (const Case& c : cases) {
    const std::string text = BuildLabelQrText(c.paint_line, c.colour_code, c.unique_code, Lines({}));
    SCOPED_TRACE(c.colour_code);
    EXPECT_EQ(text.size(), 68u);  // header, end record, check characters
    EXPECT_EQ(text.substr(0, 35), c.header);
  }
}

TEST(TouchQrText, FifteenLinesLeaveNoEndRecordAndZeroAmountsStayUnscaled) {
  std::vector<PrintLine> lines(20);
  // Sixteen lines are filled, one more than the text takes. The share shows which ones count: 10
  // of 150 is 66.67 per mille, while all sixteen would give 10 of 160, or 62.50.
  for (int i = 0; i < 16; ++i) lines[i] = {"C0" + std::to_string(100 + i), "", "NAME", 10};
  std::string text = BuildLabelQrText("WB", "X", "Y", lines);
  EXPECT_EQ(text.size(), 35u + 15 * 31 + 2);
  EXPECT_EQ(text.find("END"), std::string::npos);
  EXPECT_NE(text.find("C0100,NAME            ,0066.67,"), std::string::npos);  // of the first 15 only

  // With a sum of zero there is nothing to scale by, so the amounts are written as 0000.00. The
  // END mark at index 2 leaves two lines and the end record, three records in all, although filled
  // lines follow it.
  for (auto& line : lines) line.amount = 0;
  lines[2].code = "END";
  text = BuildLabelQrText("WB", "X", "Y", lines);
  EXPECT_EQ(text.size(), 35u + 3 * 31 + 2);
  EXPECT_NE(text.find("C0101,NAME            ,0000.00,"), std::string::npos);
  // A code longer than five bytes and a description longer than 16 are cut.
  lines = Lines({{"C01019", "", "ABCDEFGHIJKLMNOPQ", 1}});
  EXPECT_EQ(BuildLabelQrText("WB", "X", "Y", lines).substr(35, 31), "C0101,ABCDEFGHIJKLMNOP,1000.00,");
}

// Makes a filled row whose second text starts with five x in the place of the code. They are cut
// off with it, so category 3 ends up with the description "SECOND D".
TouchFormulaRow Row(int category, double amount, std::string name, int layer = 0) {
  return {1, category, layer, amount, std::move(name), "xxxxxSECOND " + std::string(1, 'A' + category)};
}

// Reads only the counted lines, so the END mark and the blanks behind it stay out of the
// comparison.
std::vector<std::string> Codes(const PrintLines& lines) {
  std::vector<std::string> out;
  for (int i = 0; i < lines.count; ++i) out.push_back(lines.lines[i].code);
  return out;
}

TEST(TouchFormulaLines, ColorantsByAmountThenAdditives) {
  using V = std::vector<std::string>;
  // The exchange moves A behind B when C is largest; equal amounts are never exchanged.
  EXPECT_EQ(
      Codes(CollectFormulaLines(std::vector{Row(0, 5, "AAAAA a"), Row(0, 5, "BBBBB b"), Row(1, 7, "CCCCC c")}, {})),
      (V{"CCCCC", "BBBBB", "AAAAA"}));
  EXPECT_EQ(
      Codes(CollectFormulaLines(std::vector{Row(0, 5, "AAAAA a"), Row(0, 5, "BBBBB b"), Row(1, 3, "CCCCC c")}, {})),
      (V{"AAAAA", "BBBBB", "CCCCC"}));
  // Two rows must vanish despite their large amounts: the one of category 99 and the one whose
  // first field is -1. Of the rest, the flop with 2 comes before the pearl with 1, and the
  // additive stays last although its 90 is the largest amount.
  std::vector rows{Row(4, 90, "ADD01 additive"), Row(99, 50, "NONE0"), Row(2, 1, "P0001 pearl"),
                   TouchFormulaRow{-1, 0, 0, 80, "EMPTY", ""}, Row(3, 2, "F0001 flop")};
  const PrintLines lines = CollectFormulaLines(rows, {});
  EXPECT_EQ(Codes(lines), (V{"F0001", "P0001", "ADD01"}));
  EXPECT_EQ(lines.lines[3].code, "END");
  EXPECT_EQ(lines.lines.size(), 20u);
  EXPECT_EQ(lines.lines[0].name, " flop");
  EXPECT_EQ(lines.lines[0].description, "SECOND D");
}

TEST(TouchFormulaLines, TheCodeIsTheFirstFiveBytesAndTheNameFollowsThem) {
  struct Case {
    const char* text;
    const char* code;
    const char* rest;
  } cases[] = {
      {"R-01 RED", "R-01 ", "RED"},  // a short code keeps its blank; the name starts at byte six
      {"AB001Red Oxide", "AB001", "Red Oxide"},
      {"AB", "AB", ""},
      {"ABCD\xC3\xA9X", "ABCD", "\xC3\xA9X"},  // a character across byte five stays whole in the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same text goes in as name and as second text, because both lose their first five bytes
    // by the same rule.
    const PrintLines lines = CollectFormulaLines(std::vector{TouchFormulaRow{1, 0, 0, 1, c.text, c.text}}, {});
    ASSERT_EQ(lines.count, 1);
    EXPECT_EQ(lines.lines[0].code, c.code);
    EXPECT_EQ(lines.lines[0].name, c.rest);
    EXPECT_EQ(lines.lines[0].description, c.rest);
  }
}

TEST(TouchFormulaLines, LayersOfTheTwoCanScreen) {
  using V = std::vector<std::string>;
  // The second option picks the layer. In layer 0 the additive with 9 stays behind the colorant
  // with 1; in layer 1 the additive with 7 stands before the colorant with 5.
  std::vector rows{Row(4, 9, "BADD0", 0), Row(0, 1, "BASE0", 0), Row(0, 5, "TOP00", 1), Row(4, 7, "TADD0", 1)};
  EXPECT_EQ(Codes(CollectFormulaLines(rows, {28, 0})), (V{"BASE0", "BADD0"}));
  EXPECT_EQ(Codes(CollectFormulaLines(rows, {28, 1})), (V{"TADD0", "TOP00"}));
  // A full list has no room for the end mark.
  std::vector<TouchFormulaRow> many(21, Row(0, 1, "MANY0"));
  // 21 rows meet a capacity of 20, so the last row is dropped. Code that reads such a list must
  // stop at its count or size and not rely on finding END. The layer option -1 still takes these
  // layer 0 rows.
  const PrintLines full = CollectFormulaLines(many, {20, -1});
  EXPECT_EQ(full.count, 20);
  EXPECT_EQ(std::count_if(full.lines.begin(), full.lines.end(), [](auto& l) { return l.code == "END"; }), 0);
}

TEST(TouchFormulaLines, PerMilleScalingAndTheEmptyFormula) {
  PrintLines lines = CollectFormulaLines(std::vector{Row(0, 30, "A0001"), Row(0, 10, "B0001")}, {});
  // Scaling changes the lines in place and returns the total after scaling, not the 40 it started
  // from: 30 of 40 becomes 750.
  EXPECT_FLOAT_EQ(ScaleToPerMille(lines), 1000.0f);
  EXPECT_FLOAT_EQ(lines.lines[0].amount, 750.0f);
  PrintLines none = CollectFormulaLines({}, {});
  EXPECT_EQ(none.lines[0].code, "END");
  // An empty formula returns 0, which tells it apart from a scaled one.
  EXPECT_EQ(ScaleToPerMille(none), 0.0f);
}

// Two folder names are replaced by "WB" and the others are kept as they are. The match is
// case-sensitive, so "hrwdln" passes through unchanged, and a path without a separator counts as
// its own last component.
TEST(TouchPaintLine, LastComponentAndTheWaterBorneLines) {
  EXPECT_EQ(PaintLineText("C:\\Corvane\\Data\\HRWDLN"), "WB");
  EXPECT_EQ(PaintLineText("C:\\Corvane\\Data\\WQBEWEB"), "WB");
  EXPECT_EQ(PaintLineText("C:\\Corvane\\Data\\hrwdln"), "hrwdln");
  EXPECT_EQ(PaintLineText("C:\\Corvane\\Data\\SOLV"), "SOLV");
  EXPECT_EQ(PaintLineText("SOLV"), "SOLV");
}

TEST(TouchLabelLayout, PaperCheckAndNominalGeometry) {
  struct Case {
    int w, l;
    bool ok;
    int laid_out_width;
  } cases[] = {{620, 998, true, 620},   {620, 1000, true, 620}, {618, 998, true, 620}, {580, 998, true, 620},
               {1000, 998, true, 1000}, {620, 500, true, 620},  {500, 500, false, 0},  {600, 900, false, 0}};
  for (const Case& c : cases) {
    // One fitting side is enough. 580 x 998 passes on its length and is laid out at the nominal
    // width of 620, and 620 x 500 passes on its width, while 600 x 900 fits on neither side and is
    // refused.
    const auto layout = LabelLayoutFor(c.w, c.l);
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.l));
    ASSERT_EQ(layout.has_value(), c.ok);
    if (layout) {
      EXPECT_EQ(layout->W, c.laid_out_width);
    }
  }
  const LabelLayout l = *LabelLayoutFor(620, 998);
  // The grid is sixteen rows of 34 starting at y1: one for the colour name and fifteen for the
  // lines. That gives -267 - 16 * 34 = -811, which is yE; the comment text takes the space from
  // there down to the frame's bottom at -912.
  EXPECT_EQ((std::vector{l.M, l.Wi, l.Li, l.B, l.y1, l.RH, l.yE}), (std::vector{15, 589, 923, -912, -267, 34, -811}));
  EXPECT_EQ(l.frame(), (gfx::Rect{15, -15, 585, -912}));
  EXPECT_EQ(l.qr(), (gfx::Rect{27, -27, 267, -267}));
}

// Compares only the start of a call, so a test can leave out trailing arguments such as the text
// alignment flags.
bool Has(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

// One page shared by the drawing tests. Its zero amount stands between two real lines, so a row
// left empty or a line not moved up shows in the coordinates, and some texts are longer than their
// fields to bring out cutting and narrowing.
struct LabelFixture : ::testing::Test {
  JobPrintTexts texts{"WB", "A MAKER NAME LONGER THAN 15", "ABCDEFGHIJKLMNOPQ", "R-123", "RED"};
  PrintLayerPage page{"(TOP)", "A000012345", "a comment", {}};
  gfx::Image qr = gfx::Image::Create(100, 100);
  gfx::Image logo = gfx::Image::Create(84, 42);
  LabelFixture() {
    page.lines.lines =
        Lines({{"C0101", " WHITE", "W", 700}, {"C0202", " ZERO", "Z", 0}, {"C0303", " BLACK", "B", 300}});
  }
};

TEST_F(LabelFixture, RecordedPageFramesGridQrLogosAndSkipsZeroLines) {
  auto dc = gfx::Canvas::Recording();
  // In this mapping mode y grows upwards, which is why positions below the top edge are negative.
  dc->SetMapMode(gfx::MM_LOMETRIC);
  const LabelLayout l = *LabelLayoutFor(620, 998);
  DrawJobLabelPage(*dc, l, texts, page, &qr, {&logo, nullptr}, {0, 600});
  const auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "Rectangle(15,-15,585,-912)"));
  EXPECT_TRUE(Has(calls, "MoveTo(135,-301)"));
  EXPECT_TRUE(Has(calls, "MoveTo(471,-301)"));
  EXPECT_TRUE(Has(calls, "LineTo(585,-811)"));
  EXPECT_TRUE(Has(calls, "Image.Draw(27,-27,267,-267,0,0,100,100)"));
  EXPECT_TRUE(Has(calls, "Image.Draw(15,-914,183,-998,0,0,84,42)"));  // 168 wide, 84 high
  // The maker is cut to its first 15 characters. The person text on the next line keeps all 17 and
  // gets a narrower font instead.
  EXPECT_TRUE(Has(calls, "DrawText(\"A MAKER NAME LO\",279,-15,570,-63,"));
  EXPECT_TRUE(Has(calls, "DrawText(\"ABCDEFGHIJKLMNOPQ\",279,-225,570,-255,"));
  EXPECT_TRUE(Has(calls, "DrawText(\"(TOP)RED\",32,-267,433,-301,"));
  // The zero line is left out and the rows close up.
  EXPECT_TRUE(Has(calls, "DrawText(\"C0101\",17,-301,118,-335,"));
  EXPECT_TRUE(Has(calls, "DrawText(\"C0303\",17,-335,118,-369,"));
  EXPECT_FALSE(Has(calls, "DrawText(\"C0202\""));
  EXPECT_TRUE(Has(calls, "DrawText(\"  300.0\",473,-335,568,-369,"));
  EXPECT_TRUE(Has(calls, "DrawText(\"a comment\",17,-813,583,-912,"));
  // A person text over 16 bytes is narrowed: 9 points at 600 dpi is 75 high, 0.27 of it wide,
  // with the weight of the page's current font (the bold System font).
  EXPECT_TRUE(Has(calls, "SelectFont(-75,20,0,0,700,"));
}

// Both papers' fonts are the page's current font with their own face, size and width.
TEST_F(LabelFixture, FontsKeepThePagesCurrentFontsOtherAttributes) {
  const gfx::Font current = gfx::Font::Create(-30, 7, 0, 0, 600, true, false, false, 128, "Courier");
  auto label_dc = gfx::Canvas::Recording();
  label_dc->SetMapMode(gfx::MM_LOMETRIC);
  label_dc->SelectFont(current);
  DrawJobLabelPage(*label_dc, *LabelLayoutFor(620, 998), texts, page, &qr, {}, {0, 600});
  // Weight 600, italic and character set 128 come from the selected font; the width of 7 does not,
  // so the label's normal text gets its natural width. The sheet's title below sets its own weight
  // of 700.
  EXPECT_TRUE(Has(label_dc->Calls(), "SelectFont(-75,0,0,0,600,1,0,0,128,\"Arial\")"));
  auto sheet_dc = gfx::Canvas::Recording();
  sheet_dc->SetMapMode(gfx::MM_LOMETRIC);
  sheet_dc->SelectFont(current);
  DrawFormulationSheetPage(*sheet_dc, *SheetLayoutFor(2100, 2970, 0, 0), SheetTexts{texts, "MODEL X", "2 Coat"},
                           SheetPage{page, 1000}, &qr, {}, {0, 600});
  EXPECT_TRUE(Has(sheet_dc->Calls(), "SelectFont(-108,0,0,0,700,1,0,0,128,\"Arial\")"));  // the title, 13 points
}

// An image without pixels and a null pointer both count as no picture, and the rest of the page is
// drawn as usual.
TEST_F(LabelFixture, MissingBitmapsAreNotDrawn) {
  auto dc = gfx::Canvas::Recording();
  gfx::Image empty;
  DrawJobLabelPage(*dc, *LabelLayoutFor(620, 998), texts, page, &empty, {&empty, nullptr}, {});
  EXPECT_FALSE(Has(dc->Calls(), "Image.Draw"));
  EXPECT_TRUE(Has(dc->Calls(), "Rectangle(15,-15,585,-912)"));
}

// A zero amount among the first fifteen lines leaves its row to a later line, on the label and
// the sheet alike; lines past the grid's fifteen rows are not printed.
TEST_F(LabelFixture, LinesPastAZeroAmountFillTheGridOfBothPapers) {
  const SheetLayout s = *SheetLayoutFor(2100, 2970, 0, 0);
  const LabelLayout l = *LabelLayoutFor(620, 998);
  SheetTexts sheet{texts, "MODEL X", "2 Coat"};
  // With 16 lines the one at index 2 is zero, so fifteen remain and K115 gets the last row. With
  // 17 none is zero, the grid is full at K114, and K115 and K116 are dropped.
  for (const int count : {16, 17}) {
    std::vector<PrintLine> lines;
    for (int i = 0; i < count; ++i)
      lines.push_back({"K" + std::to_string(100 + i), " NAME", "N", i == 2 && count == 16 ? 0.0f : 20.0f - i});
    page.lines.lines = lines;
    auto sheet_dc = gfx::Canvas::Recording();
    sheet_dc->SetMapMode(gfx::MM_LOMETRIC);
    DrawFormulationSheetPage(*sheet_dc, s, sheet, SheetPage{page, 1000}, &qr, {}, {0, 600});
    auto label_dc = gfx::Canvas::Recording();
    label_dc->SetMapMode(gfx::MM_LOMETRIC);
    DrawJobLabelPage(*label_dc, l, texts, page, &qr, {}, {0, 600});
    SCOPED_TRACE(count);
    const std::string last = count == 16 ? "K115" : "K114";
    const auto on_sheet = sheet_dc->Calls();
    EXPECT_TRUE(Has(on_sheet, "DrawText(\"" + last + "\",361," + std::to_string(s.RowTop(32)) + ","));
    EXPECT_FALSE(Has(on_sheet, "DrawText(\"K116\""));
    const auto on_label = label_dc->Calls();
    EXPECT_TRUE(Has(on_label, "DrawText(\"" + last + "\",17," + std::to_string(l.y1 - 15 * l.RH) + ","));
    EXPECT_EQ(Has(on_label, "DrawText(\"K115\""), count == 16);
    EXPECT_FALSE(Has(on_label, "DrawText(\"K116\""));
  }
}

#ifdef QRBMP_LIBRARY
TEST_F(LabelFixture, QrPictureThroughTheLibraryAndAScreenshotOfTheLabel) {
  // Points the library name used by the print code at the library of this build. The mapping is
  // cleared at the end so that it does not reach later tests.
  platform::dynlib::MapLibrary("QRBmp.dll", QRBMP_LIBRARY);
  const std::string text = BuildLabelQrText("WB", "R-123", "A000012345", page.lines.lines);
  const std::optional<gfx::Image> picture = MakeQrImage(text);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), picture->Height());
  EXPECT_GT(picture->Width(), 100);
  // A plain image of 620 x 998 pixels, one pixel a tenth of a millimetre, y upwards.
  gfx::Image sheet = gfx::Image::Create(620, 998);
  sheet.Fill(gfx::RGB(255, 255, 255));
  {
    gfx::Canvas dc(sheet);
    // The 1 to -1 extents map one unit to one pixel and flip y, so the page's negative positions
    // land inside the image.
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(1, -1);
    // The last number is the resolution used for font sizes: 240 dpi makes a 9 point font 30
    // pixels high, in proportion to the 620 pixel page.
    DrawJobLabelPage(dc, *LabelLayoutFor(620, 998), texts, page, &*picture, {&logo, &logo}, {0, 72 * 10 / 3});
    dc.Flush();
  }
  // The QR box starts at 27, so pixel 40 lies 13 pixels inside it, in the white border that the
  // library puts around the code.
  EXPECT_EQ(sheet.GetPixel(40, 40), gfx::RGB(255, 255, 255));           // the quiet zone
  EXPECT_EQ(sheet.GetPixel(15, 500) != gfx::RGB(255, 255, 255), true);  // the frame's left edge
  EXPECT_TRUE(sheet.Save(platform::testkit::ScreenshotDir() / "touch_label.png"));
  platform::dynlib::MapLibrary("QRBmp.dll", {});
}
#endif

// The sheet has 33 rows in a height of 2220, so a row is 67 after the fraction is dropped. Letter
// is accepted although it is shorter than A4, and its measures are scaled separately by width and
// by height.
TEST(TouchSheetLayout, A4MeasuresPaperCheckAndScaling) {
  const SheetLayout a4 = *SheetLayoutFor(2100, 2970, 0, 0);
  EXPECT_EQ((std::vector{a4.X0, a4.Y0, a4.PW, a4.RH, a4.U, a4.U3, a4.QB, a4.p}),
            (std::vector{90, 150, 2, 67, 10, 30, 270, 1}));
  EXPECT_EQ((std::vector{a4.QX, a4.BX, a4.TW, a4.xm, a4.xa, a4.xb}), (std::vector{91, 361, 1378, 1187, 644, 1475}));
  EXPECT_FALSE(SheetLayoutFor(2000, 2970, 0, 0));
  EXPECT_FALSE(SheetLayoutFor(1480, 2100, 0, 0));
  const SheetLayout letter = *SheetLayoutFor(2159, 2794, 0, 0);
  EXPECT_EQ(letter.QB, static_cast<int>(270.0 * (2159.0f / 2100.0f)));
  EXPECT_EQ(letter.RH, static_cast<int>(2220.0 * (2794.0f / 2970.0f) / 33));
  // The QR box starts a quarter of the header's height below its top: 1920 wide, 400 high.
  const SheetLayout with_header = *SheetLayoutFor(2100, 2970, 960, 200);
  EXPECT_EQ(with_header.header_height, 400);
  // A header picture of 960 x 200 is stretched to the usable width of 1920, which makes it 400
  // high. A quarter of that, 100, is added to the top margin of 150.
  EXPECT_EQ(with_header.QY, -150 - 100);
}

TEST_F(LabelFixture, SheetPageCellsAndLines) {
  auto dc = gfx::Canvas::Recording();
  dc->SetMapMode(gfx::MM_LOMETRIC);
  const SheetLayout s = *SheetLayoutFor(2100, 2970, 0, 0);
  SheetTexts sheet{texts, "MODEL X", "2 Coat"};
  SheetPage sheet_page{page, 1000};
  DrawFormulationSheetPage(*dc, s, sheet, sheet_page, &qr, {}, {5, 600});
  const auto calls = dc->Calls();
  // The box is one row higher than it is wide: the code's square of 270 sits below a row of 67.
  // The picture is then set in by 10 on each side, from 101 to 351.
  EXPECT_TRUE(Has(calls, "Rectangle(91,-150,361,-487)"));  // the QR box, RH 67 + 270
  EXPECT_TRUE(Has(calls, "Image.Draw(101,-227,351,-477,"));
  EXPECT_TRUE(Has(calls, "DrawText(\"メーカー名\","));
  EXPECT_TRUE(Has(calls, "DrawText(\"1000.0g\",1475,"));
  // Lines from row 18; the zero line closes up.
  const int row18 = s.RowTop(18), row19 = s.RowTop(19);
  EXPECT_TRUE(Has(calls, "DrawText(\"C0101\",361," + std::to_string(row18) + ",614,"));
  EXPECT_TRUE(Has(calls, "DrawText(\"C0303\",361," + std::to_string(row19) + ","));
  EXPECT_FALSE(Has(calls, "DrawText(\"C0202\""));
  EXPECT_TRUE(Has(calls, "SelectFont(-50,0,0,0,200,0,0,0,1,\"MS Gothic\")"));
  EXPECT_TRUE(Has(calls, "SelectFont(-42,11,"));  // the person's narrowed font: 5 points, 0.27 of it

  // In Vietnamese the code column is "Son so" on screen three's sheet, "SON SO" on the two-can one.
  for (const bool one_can : {true, false}) {
    auto vi = gfx::Canvas::Recording();
    vi->SetMapMode(gfx::MM_LOMETRIC);
    SheetTexts vietnamese{texts, "MODEL X", "2 Coat", one_can};
    DrawFormulationSheetPage(*vi, s, vietnamese, sheet_page, &qr, {}, {12, 600});
    EXPECT_TRUE(Has(vi->Calls(), one_can ? "DrawText(\"Son so\"," : "DrawText(\"SON SO\",")) << one_can;
  }
}

// The label and the sheet are laid out on the paper chosen in the print dialog, so a printer
// loaded with other paper refuses; a PDF file keeps the print's own paper.
TEST(TouchPrintPaper, ThePaperChosenForAPrinterIsTheOneLaidOut) {
  // These measures end up in the layout check: 50 x 50 mm is the 500 x 500 that LabelLayoutFor
  // refuses, and 62 x 100 mm is the 620 x 1000 it accepts.
  struct Case {
    bool to_file;
    double width, length;  // chosen, mm
    double expect_width, expect_length;
  };
  const Case cases[] = {
      {false, 50, 50, 50, 50},     // a printer with other paper
      {false, 62, 100, 62, 100},   // a 62 mm label printer
      {false, 0, 0, 62, 99.8},     // the dialog gave no paper
      {true, 210, 297, 62, 99.8},  // a PDF file
  };
  for (const Case& c : cases) {
    platform::ui::PrintChoice choice;
    choice.print_to_file = c.to_file;
    if (c.to_file) choice.output_file = "/tmp/label.pdf";
    choice.paper_width_mm = c.width;
    choice.paper_length_mm = c.length;
    const platform::print::PageSetup paper = ChosenPaper(LabelPaper(), choice);
    EXPECT_DOUBLE_EQ(paper.width_mm, c.expect_width) << c.width;
    EXPECT_DOUBLE_EQ(paper.height_mm, c.expect_length) << c.width;
    // Only the size comes from the dialog; the resolution stays that of the print's own paper.
    EXPECT_EQ(paper.dpi, LabelPaper().dpi);
  }
  // The sheet's named A4 gives way to the measures of the chosen Letter paper.
  platform::ui::PrintChoice letter;
  letter.paper_width_mm = 215.9;
  letter.paper_length_mm = 279.4;
  const platform::print::PageSetup sheet = ChosenPaper(platform::print::PageSetup{}, letter);
  EXPECT_DOUBLE_EQ(sheet.width_mm, 215.9);
  EXPECT_DOUBLE_EQ(sheet.height_mm, 279.4);
}

#ifdef QRBMP_LIBRARY
TEST_F(LabelFixture, PrintsTwoLabelPagesToPdfAndRefusesWithoutTheQrLibrary) {
  platform::testkit::Prompts prompts;
  const std::filesystem::path pdf = platform::testkit::ScreenshotDir() / "touch_label.pdf";
  // A file left by an earlier run would make the exists check below pass without any printing.
  std::filesystem::remove(pdf);
  platform::ui::PrintChoice choice;
  choice.print_to_file = true;
  choice.output_file = pdf.string();
  platform::dynlib::MapLibrary("QRBmp.dll", QRBMP_LIBRARY);
  PrintLayerPage base = page;
  base.prefix = "(BASE)";
  const PrintLayerPage pages[2] = {base, page};
  // Each print call asks for a printer, so an answer is set before every one.
  prompts.AnswerPrinter(choice);
  EXPECT_TRUE(PrintJobLabel(texts, pages, 0, 0, LabelPaper()));
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(prompts.Count(), 0u);

  // Without the library: one message, nothing printed.
  choice.output_file = (platform::testkit::ScreenshotDir() / "touch_label_refused.pdf").string();
  std::filesystem::remove(choice.output_file);
  // A path that does not exist makes loading fail on any machine, even one that has the library
  // installed.
  platform::dynlib::MapLibrary("QRBmp.dll", "/nonexistent/libqrbmp.so");
  prompts.AnswerPrinter(choice);
  EXPECT_FALSE(PrintJobLabel(texts, pages, 0, 0, LabelPaper()));
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Could not create QR image"}));
  EXPECT_FALSE(std::filesystem::exists(choice.output_file));
  // A cancelled dialog prints nothing and says nothing; sheet paper narrower than A4 is refused.
  prompts.Clear();
  prompts.AnswerPrinter(std::nullopt);
  EXPECT_FALSE(PrintJobLabel(texts, pages, 0, 0, LabelPaper()));
  EXPECT_EQ(prompts.Count(), 0u);
  // The library is back, so the next refusal can come only from the paper. The choice still prints
  // to a file, which keeps the A5 passed in: 1480 x 2100, narrower than the sheet accepts.
  platform::dynlib::MapLibrary("QRBmp.dll", QRBMP_LIBRARY);
  platform::print::PageSetup a5;
  a5.paper = "A5";
  prompts.AnswerPrinter(choice);
  const SheetPage sheets[1] = {{page, 1000}};
  EXPECT_FALSE(PrintFormulationSheet({texts, "M", "C"}, sheets, 0, 0, a5));
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Wrong Paper size"}));
  const std::filesystem::path sheet_pdf = platform::testkit::ScreenshotDir() / "touch_sheet.pdf";
  choice.output_file = sheet_pdf.string();
  prompts.AnswerPrinter(choice);
  EXPECT_TRUE(PrintFormulationSheet({texts, "M", "C"}, sheets, 0, 0, platform::print::PageSetup{}));
  EXPECT_TRUE(std::filesystem::exists(sheet_pdf));
  platform::dynlib::MapLibrary("QRBmp.dll", {});
}
#endif

// Both entry points report a missing library through their result, -1 or no image, so the caller
// decides on the message, as PrintJobLabel does with "Could not create QR image".
TEST(TouchQrBitmap, MissingLibraryIsMinusOne) {
  platform::dynlib::MapLibrary("QRBmp.dll", "/nonexistent/libqrbmp.so");
  EXPECT_EQ(MakeQrBitmap("S,", "/tmp/never.bmp"), -1);
  EXPECT_FALSE(MakeQrImage("S,"));
  platform::dynlib::MapLibrary("QRBmp.dll", {});
}

}  // namespace
}  // namespace gui::reports
