// Fonts and text output of the canvas.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/fonts.h"
#include "platform/gfx/image.h"
#include "platform/gfx/qt_backend.h"

namespace platform::gfx {
namespace {

constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kBlack = RGB(0, 0, 0);

// A new image starts black, so it is filled before use; otherwise black text could not be told
// from its background.
Image Blank(int w, int h, Color c = kWhite) {
  Image img = Image::Create(w, h);
  img.Fill(c);
  return img;
}

// Bounds of the pixels that differ from `background`; empty when there are none.
Rect InkBounds(const Image& img, Color background) {
  // The rectangle starts inside out, with left and top at their maximum and right and bottom at
  // zero, so the first differing pixel sets all four sides. Without one it stays inside out and is
  // returned as an empty rectangle.
  Rect r{img.Width(), img.Height(), 0, 0};
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (img.GetPixel(x, y) != background) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        // The right and bottom edges are exclusive. A single pixel at (10, 4) gives {10, 4, 11,
        // 5}.
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  return r.IsEmpty() ? Rect{} : r;
}

// A negative height is the character height and a positive one the height of the whole cell. The
// character set is Shift-JIS unless the caller changes it, which matters because it affects the
// fallback families.
Font Face(const char* face, int height, int weight = FW_NORMAL) {
  Font f;
  f.face = face;
  f.height = height;
  f.weight = weight;
  f.charset = SHIFTJIS_CHARSET;
  return f;
}

TEST(Fonts, WindowsFacesMapToInstalledFamilies) {
  struct Case {
    const char* face;
    const char* family;
  };
  // The table covers full-width and lower-case spellings as well as the empty name, which falls
  // back to DejaVu Sans and still counts as available.
  const Case cases[] = {
      {"MS Gothic", "IPAGothic"},          {"ＭＳ ゴシック", "IPAGothic"},  {"ms gothic", "IPAGothic"},
      {"MS UI Gothic", "IPAPGothic"},      {"MS P Gothic", "IPAPGothic"},   {"Meiryo UI", "IPAPGothic"},
      {"メイリオ", "IPAPGothic"},          {"SimSun", "WenQuanYi Zen Hei"}, {"Dotum", "NanumGothic"},
      {"Dotumche", "NanumGothicCoding"},   {"Arial", "Liberation Sans"},    {"Times New Roman", "Liberation Serif"},
      {"MS Shell Dlg", "Liberation Sans"}, {"System", "DejaVu Sans"},       {"", "DejaVu Sans"},
  };
  // Qt needs its application object before fonts can be looked up, so this must come before the
  // first mapping or font call.
  EnsureGuiApplication();
  for (const Case& c : cases) {
    EXPECT_EQ(MappedFamily(c.face), c.family) << c.face;
    EXPECT_TRUE(FaceAvailable(c.face)) << c.face;
    // The font the canvas realises is really that family, not a fallback (with a character
    // set of no script of its own, which would name its family for an unknown face).
    Font f = Face(c.face, -20);
    f.charset = DEFAULT_CHARSET;
    // QFontInfo describes the font Qt actually matched, whereas the QFont itself would only repeat
    // the requested name. A family that is not installed therefore fails here.
    const QFontInfo info(RealizeFont(f, 1.0, 1.0));
    EXPECT_EQ(info.family().toStdString(), c.family) << c.face;
  }
}

// The character set names the script's family as the face's first fallback; a face the map
// does not know is drawn in that family, as the font mapper picks an installed font of the set.
TEST(Fonts, TheCharacterSetPicksTheScriptsFamily) {
  struct Case {
    const char* face;
    int charset;
    std::vector<std::string> families;
  };
  // When the face already maps to the script's family, that family is listed once, as for MS
  // Gothic with Shift-JIS. Arial with Hangul lists two, the face's own family first. Courier is
  // unknown to the map, so it gets the script's family alone, or DejaVu Sans when the set names no
  // script.
  const Case cases[] = {
      {"MS Gothic", SHIFTJIS_CHARSET, {"IPAGothic"}},
      {"MS Gothic", ANSI_CHARSET, {"IPAGothic"}},
      {"Arial", SHIFTJIS_CHARSET, {"Liberation Sans", "IPAGothic"}},
      {"Arial", HANGUL_CHARSET, {"Liberation Sans", "NanumGothic"}},
      {"MS Gothic", GB2312_CHARSET, {"IPAGothic", "WenQuanYi Zen Hei"}},
      {"Courier", SHIFTJIS_CHARSET, {"IPAGothic"}},
      {"Courier", CHINESEBIG5_CHARSET, {"WenQuanYi Zen Hei"}},
      {"Courier", DEFAULT_CHARSET, {"DejaVu Sans"}},
      {"Courier", ANSI_CHARSET, {"DejaVu Sans"}},
  };
  EnsureGuiApplication();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.face << " " << c.charset);
    EXPECT_EQ(MappedFamilies(c.face, c.charset), c.families);
    Font f = Face(c.face, -20);
    f.charset = c.charset;
    const QFont q = RealizeFont(f, 1.0, 1.0);
    QStringList want;
    for (const std::string& family : c.families) want << QString::fromStdString(family);
    // The order matters as well as the content: Qt tries the families from first to last, so
    // swapping them would draw Latin text in the script's font.
    EXPECT_EQ(q.families(), want);
    EXPECT_EQ(QFontInfo(q).family().toStdString(), c.families[0]);
  }
}

TEST(Text, ExtentGrowsWithHeightAndHeightsFollowTheSignRule) {
  // A recording canvas measures text without an image to draw on, which is enough for tests that
  // look at sizes only.
  auto dc = Canvas::Recording();
  int previous = 0;
  for (int h : {-10, -20, -40}) {
    dc->SelectFont(Face("Arial", h));
    const Size ext = dc->GetTextExtent("Measured text");
    EXPECT_GT(ext.cx, previous) << h;
    previous = ext.cx;
    const TextMetrics tm = dc->GetTextMetrics();
    // Negative: the character height, the cell adds the internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -h) << h;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // The extent's height is that of the full cell, internal leading included, so for a height of
    // -20 it may be more than 20.
    EXPECT_EQ(ext.cy, tm.tmHeight);
  }
  dc->SelectFont(Face("MS Gothic", 20));
  const TextMetrics cell = dc->GetTextMetrics();
  EXPECT_NEAR(cell.tmHeight, 20, 1);  // positive: the cell height
  EXPECT_GT(cell.tmAveCharWidth, 0);
  EXPECT_GE(cell.tmMaxCharWidth, cell.tmAveCharWidth);
  EXPECT_EQ(dc->GetTextExtent("").cx, 0);
}

TEST(Text, HeightsAreLogicalUnitsOfTheMappingMode) {
  auto dc = Canvas::Recording();
  dc->SelectFont(Face("MS Gothic", -16));
  const Size pixels = dc->GetTextExtent("ABCDEFGH");
  // Font heights are read in logical units, so the font is chosen again with a new height once the
  // mode has changed.
  dc->SetMapMode(MM_TWIPS);
  dc->SelectFont(Face("MS Gothic", -240));  // 240 twips are 16 pixels at 96 dpi
  const Size twips = dc->GetTextExtent("ABCDEFGH");
  // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips. The tolerance of 15 therefore allows
  // one pixel of rounding.
  EXPECT_NEAR(twips.cx, pixels.cx * 15, 15);
  EXPECT_NEAR(twips.cy, pixels.cy * 15, 15);
  EXPECT_NEAR(dc->GetTextMetrics().tmHeight, pixels.cy * 15, 15);
}

TEST(Text, WidthStretchesTheFont) {
  auto dc = Canvas::Recording();
  Font narrow = Face("Arial", -20);
  dc->SelectFont(narrow);
  const int natural = dc->GetTextExtent("WWWWWWWWWW").cx;
  // The average width is read while the unstretched font is still selected, then doubled and set
  // as the requested width.
  narrow.width = dc->GetTextMetrics().tmAveCharWidth * 2;
  dc->SelectFont(narrow);
  // Doubling the average width should nearly double the text, but glyph widths are rounded, so
  // only one and a half times is required: 200 units must become more than 300.
  EXPECT_GT(dc->GetTextExtent("WWWWWWWWWW").cx, natural * 3 / 2);
}

TEST(Text, NoAntiAliasingLeavesOnlyTextAndBackgroundColours) {
  struct Case {
    const char* face;
    Color text, background;
    int weight;
  };
  const Case cases[] = {{"Arial", kBlack, kWhite, FW_NORMAL},
                        {"MS Gothic", RGB(255, 0, 0), kBlack, FW_BOLD},
                        {"Times New Roman", RGB(50, 250, 10), RGB(0, 0, 128), FW_NORMAL}};
  for (const Case& c : cases) {
    Image img = Blank(160, 40, c.background);
    Canvas dc(img);
    dc.SelectFont(Face(c.face, -22, c.weight));
    dc.SetTextColor(c.text);
    // With an opaque mode the cell would be filled in the canvas's background colour, which is not
    // set here and could be counted as a stray colour.
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(3, 5, "Rasgo 12.5% ゴ");
    int ink = 0, other = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        const Color p = img.GetPixel(x, y);
        // Smoothed glyph edges would be a blend of the two colours, equal to neither, and would be
        // counted in `other`.
        if (p == c.text)
          ++ink;
        else if (p != c.background)
          ++other;
      }
    // Without this check, text that was not drawn at all would pass, since it leaves no stray
    // colours either.
    EXPECT_GT(ink, 50) << c.face;
    EXPECT_EQ(other, 0) << c.face;
  }
}

TEST(Text, OpaqueBackgroundFillsTheCellAndTransparentDoesNot) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    Image img = Blank(120, 40);
    Canvas dc(img);
    dc.SelectFont(Face("MS Gothic", 14));
    // The background colour is set for both modes, so a cell painted by mistake in transparent
    // mode would show as black on white.
    dc.SetBkColor(kBlack);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkMode(mode);
    dc.TextOut(10, 10, "AB");
    const Size ext = dc.GetTextExtent("AB");
    if (mode == OPAQUE) {
      // In opaque mode the changed area must be exactly the measured cell with its corner at the
      // reference point, so this also ties GetTextExtent to what TextOut paints.
      EXPECT_EQ(InkBounds(img, kWhite), (Rect{10, 10, 10 + ext.cx, 10 + ext.cy}));
    } else {
      EXPECT_EQ(img.GetPixel(10, 10), kWhite);
      const Rect ink = InkBounds(img, kWhite);
      EXPECT_GE(ink.left, 10);
      EXPECT_GE(ink.top, 10);
      EXPECT_LE(ink.bottom, 10 + ext.cy);
    }
  }
}

TEST(Text, TabsInAPlainTextOutStillDrawTheRest) {
  // A report line may start with tabs; the text after them must still reach the page.
  Image img = Blank(300, 40);
  Canvas dc(img);
  dc.SelectFont(Face("MS Gothic", 14));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kBlack);
  dc.TextOut(10, 10, "\t\tAB");
  const Rect ink = InkBounds(img, kWhite);
  // Only the letters can leave ink, as the mode is transparent. An empty result means the text
  // after the tabs was lost.
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GT(ink.left, 10);
}

TEST(Text, AlignmentPlacesTheReferencePointAndUpdatesThePosition) {
  struct Case {
    unsigned align;
    int ink_right_at_most, ink_left_at_least;
  };
  Image probe = Blank(1, 1);
  Canvas measure(probe);
  // The text is measured on a separate canvas with the same font, so the limits in the table are
  // known before anything is drawn.
  measure.SelectFont(Face("Arial", -20));
  const Size ext = measure.GetTextExtent("Wide");
  // With an extent of 40, text at x = 100 must stay within 100 to 140 for left, 60 to 100 for
  // right and 79 to 121 for centre. The extra pixel for centre covers an odd width being halved.
  const Case cases[] = {{TA_LEFT | TA_TOP, 100 + ext.cx, 100},
                        {TA_RIGHT | TA_TOP, 100, 100 - ext.cx},
                        {TA_CENTER | TA_TOP, 100 + ext.cx / 2 + 1, 100 - ext.cx / 2 - 1}};
  for (const Case& c : cases) {
    Image img = Blank(200, 60);
    Canvas dc(img);
    dc.SelectFont(Face("Arial", -20));
    // Opaque mode makes the ink bounds follow the whole cell rather than the glyph shapes, so they
    // can be compared with the extent.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetTextAlign(c.align);
    dc.TextOut(100, 10, "Wide");
    const Rect ink = InkBounds(img, kWhite);
    EXPECT_LE(ink.right, c.ink_right_at_most) << c.align;
    EXPECT_GE(ink.left, c.ink_left_at_least) << c.align;
  }
  // Baseline and bottom put the cell above the reference point.
  Image img = Blank(200, 60);
  Canvas dc(img);
  dc.SelectFont(Face("Arial", -20));
  dc.SetBkColor(RGB(0, 0, 255));
  dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
  dc.TextOut(10, 40, "Wide");
  // The bottom edge is exclusive, so the last painted row is 39. This canvas never sets a
  // background mode, so the result also depends on opaque being the default: the letters of the
  // word alone would end higher.
  EXPECT_EQ(InkBounds(img, kWhite).bottom, 40);
  // TA_UPDATECP draws at the current position and moves it by the extent.
  dc.SetTextAlign(TA_UPDATECP);
  // The new alignment replaces the earlier flags, so the text hangs from its top left corner
  // again. The position must be set first, because the 0, 0 given to TextOut is ignored in this
  // mode.
  dc.MoveTo(5, 45);
  dc.TextOut(0, 0, "Wide");
  // Only x advances, by the full extent, so a following TextOut would continue on the same line.
  EXPECT_EQ(dc.GetCurrentPosition(), (Point{5 + ext.cx, 45}));
  EXPECT_EQ(img.GetPixel(5, 45), RGB(0, 0, 255));
}

TEST(Text, EscapementRotatesTheText) {
  Image img = Blank(80, 120);
  Canvas dc(img);
  Font f = Face("Arial", -16);
  // Escapement is counted in tenths of a degree, anticlockwise, so 900 turns the baseline by 90
  // degrees.
  f.escapement = 900;  // upwards
  dc.SelectFont(f);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(20, 110, "Upwards text");
  const Rect ink = InkBounds(img, kWhite);
  EXPECT_GT(ink.Height(), ink.Width() * 3);
  // The text starts at y = 110 and runs upwards; the limit of 111 leaves one pixel for rounding.
  EXPECT_LE(ink.bottom, 111);
}

TEST(DrawText, CalcRectMeasuresSingleAndWrappedText) {
  auto dc = Canvas::Recording();
  dc->SelectFont(Face("Arial", -14));
  const Size one = dc->GetTextExtent("one two three");
  // The box is one pixel in size on purpose. Measuring must keep its top left corner and replace
  // the other two sides, whatever they were.
  Rect r{10, 20, 11, 21};
  const int h = dc->DrawText("one two three", r, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(r, (Rect{10, 20, 10 + one.cx, 20 + one.cy}));
  EXPECT_EQ(h, one.cy);

  const int word = dc->GetTextExtent("three").cx;
  // The width just fits one of the words, so the three cannot share a line and at least two lines
  // must result.
  Rect wrapped{0, 0, word + 2, 0};
  const int wh = dc->DrawText("one two three", wrapped, DT_WORDBREAK | DT_CALCRECT);
  const int lines = wh / one.cy;
  EXPECT_GE(lines, 2);
  // The returned height is a whole number of lines, which makes the division above exact.
  EXPECT_EQ(wh % one.cy, 0);
  EXPECT_EQ(wrapped.bottom, wh);

  Rect breaks{0, 0, 200, 0};
  // The pair \r\n counts as one break; treating its two characters separately would give four
  // lines instead of three.
  EXPECT_EQ(dc->DrawText("a\nb\r\nc", breaks, DT_CALCRECT), 3 * one.cy);
  EXPECT_TRUE(dc->Calls().size() >= 4);
}

TEST(DrawText, EditControlModeBreaksLongWordsAndDropsCutLines) {
  auto dc = Canvas::Recording();
  dc->SelectFont(Face("MS Gothic", -12));
  // The face has a fixed pitch, so twelve letters are exactly three times as wide as these four,
  // which gives the three lines expected below.
  const Size w = dc->GetTextExtent("MMMM");
  Rect plain{0, 0, w.cx, 0};
  Rect edit{0, 0, w.cx, 0};
  // Word breaking alone splits only between words, so the single long word stays on one line and
  // the rectangle grows to hold it.
  const int plain_h = dc->DrawText("MMMMMMMMMMMM", plain, DT_WORDBREAK | DT_CALCRECT);
  const int edit_h = dc->DrawText("MMMMMMMMMMMM", edit, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
  EXPECT_EQ(plain_h, w.cy);      // one overlong line
  EXPECT_EQ(edit_h, 3 * w.cy);   // broken into three
  EXPECT_GT(plain.right, w.cx);  // widened to the long word

  // Drawing in a box with room for one and a half lines shows the first only.
  Image img = Blank(100, 100);
  Canvas c(img);
  c.SelectFont(Face("MS Gothic", -12));
  c.SetBkMode(TRANSPARENT);
  // The two words need a line each, but half of the second would be cut off. In edit control mode
  // such a line is left out rather than clipped.
  Rect box{0, 0, w.cx, w.cy + w.cy / 2};
  c.DrawText("MMMM MMMM", box, DT_WORDBREAK | DT_EDITCONTROL);
  EXPECT_LE(InkBounds(img, kWhite).bottom, w.cy);
}

TEST(DrawText, AlignsAndClipsToTheRectangle) {
  Image img = Blank(200, 60);
  Canvas dc(img);
  dc.SelectFont(Face("Arial", -16));
  dc.SetBkMode(TRANSPARENT);
  Rect centred{0, 0, 200, 60};
  dc.DrawText("Mid", centred, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const Rect ink = InkBounds(img, kWhite);
  // The tolerance is needed because the cell is centred, not the ink: the space around the letters
  // is uneven, more so vertically.
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 4);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 30, 5);

  Image clipped = Blank(200, 60);
  Canvas cdc(clipped);
  cdc.SelectFont(Face("Arial", -16));
  Rect small{10, 10, 30, 20};
  cdc.DrawText("Clipped long text", small, DT_LEFT | DT_SINGLELINE);
  // The ink bounds equal their own intersection with the box only if nothing was painted outside
  // it.
  EXPECT_EQ(InkBounds(clipped, kWhite).Intersected(small), InkBounds(clipped, kWhite));
  Image loose = Blank(200, 60);
  Canvas ldc(loose);
  ldc.SelectFont(Face("Arial", -16));
  Rect same = small;
  ldc.DrawText("Clipped long text", same, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
  // This is the counterpart of the clipped case: the same text without clipping runs well past the
  // box's right edge at 30, which shows that the earlier check had something to cut.
  EXPECT_GT(InkBounds(loose, kWhite).right, 60);
}

TEST(DrawText, EndEllipsisAndPrefixes) {
  auto dc = Canvas::Recording();
  dc->SelectFont(Face("Arial", -14));
  // The box holds only the first two words, so the full string is too long and has to be shortened
  // to fit, ellipsis included.
  const int box = dc->GetTextExtent("Long text").cx;
  Rect r{0, 0, box, 20};
  dc->DrawText("Long text that does not fit", r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(r.right, box);
  Rect amp{0, 0, 10, 10}, raw{0, 0, 10, 10};
  dc->DrawText("&Save", amp, DT_SINGLELINE | DT_CALCRECT);
  dc->DrawText("Save", raw, DT_SINGLELINE | DT_CALCRECT);
  // The ampersand marks the next letter as a shortcut and takes no width, so both strings measure
  // the same. With DT_NOPREFIX below it is an ordinary character and adds its own.
  EXPECT_EQ(amp.right, raw.right);
  Rect literal{0, 0, 10, 10};
  dc->DrawText("&Save", literal, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_GT(literal.right, raw.right);
}

TEST(Text, ExtTextOutOpaqueRectAndClip) {
  Image img = Blank(100, 40);
  Canvas dc(img);
  dc.SetBkColor(RGB(0, 0, 255));
  const Rect r{5, 5, 25, 15};
  // With an empty string only the rectangle is painted, in the background colour, and the
  // reference point at 0, 0 plays no part.
  dc.ExtTextOut(0, 0, ETO_OPAQUE, &r, "");
  EXPECT_EQ(InkBounds(img, kWhite), r);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectFont(Face("Arial", -20));
  // The text starts at 30, left of this box, and four wide letters run past 50, so both ends are
  // cut.
  const Rect clip{40, 0, 50, 40};
  dc.ExtTextOut(30, 5, ETO_CLIPPED, &clip, "WWWW");
  const Rect ink = InkBounds(img, kWhite);
  // Only the right edge is checked, because the rectangle painted earlier is still in the image
  // and sets the left, top and bottom limits in part.
  EXPECT_LE(ink.right, 50);
}

}  // namespace
}  // namespace platform::gfx
