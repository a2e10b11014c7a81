/*
 * Exercises the image type from outside: decoding and encoding files, pixel access, value copies
 * and drawing through a canvas, plus the registry that hands out images by id or name. BMP input
 * is built byte by byte in memory, so a test controls each header field, and the result is
 * compared with one small reference picture whose six colours all differ, which makes a swapped
 * row, column or colour channel show up. Tests that need files work in their own temporary folder,
 * which is removed when the test returns, even after a failed assertion. The resource registry is
 * shared by the whole process, so its test clears it before and after use.
 */
#include "platform/gfx/image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bytes/bytes.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/resources.h"

namespace platform::gfx {
namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kBlack = RGB(0, 0, 0);

// The folder name joins the process id with a counter shared by the instances, so neither two
// objects in one run nor two runs at the same time collide. The folder lives only as long as the
// object, so declare it before anything that uses its files.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("orbanth_gfx_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector rather than an error, so callers must check
// the size before reading at fixed positions.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey (128).
const Color kPicture[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                              {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)}};

// Writes kPicture as a BMP of the given depth, rows bottom-up or top-down.
std::vector<std::uint8_t> MakeBmp(int bpp, bool top_down) {
  const int w = 3, h = 2;
  // The 8-bit form has one palette entry for each pixel, in reading order, so the index y * 3 + x
  // written below selects the right colour.
  const int palette_entries = bpp == 8 ? 6 : 0;
  // Rows are rounded up to a multiple of four bytes. With w = 3, 24 bits give (72 + 31) / 32 * 4 =
  // 12 bytes, 8 bits give 4 and 32 bits give 12.
  const std::size_t stride = (static_cast<std::size_t>(w) * bpp + 31) / 32 * 4;
  // The pixels follow 14 + 40 header bytes and the palette, so they start at 78 for 8 bits (54 + 4
  // * 6) and at 54 for the other depths.
  const std::size_t offset = 54 + 4 * static_cast<std::size_t>(palette_entries);
  std::vector<std::uint8_t> file(offset + stride * h, 0xEE);  // padding bytes are junk on purpose
  ByteWriter wr(file);
  wr.U8(0, 'B');
  wr.U8(1, 'M');
  wr.U32(2, static_cast<std::uint32_t>(file.size()));
  wr.U32(6, 0);
  wr.U32(10, static_cast<std::uint32_t>(offset));
  wr.U32(14, 40);
  wr.I32(18, w);
  // The sign of the height is the only header field that tells the reader the row order. It must
  // agree with file_row below, or the picture loads upside down.
  wr.I32(22, top_down ? -h : h);
  wr.U16(26, 1);
  wr.U16(28, static_cast<std::uint16_t>(bpp));
  wr.U32(30, 0);
  wr.U32(34, static_cast<std::uint32_t>(stride * h));
  wr.I32(38, 3780);
  wr.I32(42, 3780);
  wr.U32(46, static_cast<std::uint32_t>(palette_entries));
  wr.U32(50, 0);
  for (int i = 0; i < palette_entries; ++i) {
    const Color c = kPicture[i / 3][i % 3];
    wr.U8(54 + 4 * i, static_cast<std::uint8_t>(GetBValue(c)));
    wr.U8(55 + 4 * i, static_cast<std::uint8_t>(GetGValue(c)));
    wr.U8(56 + 4 * i, static_cast<std::uint8_t>(GetRValue(c)));
    wr.U8(57 + 4 * i, 0);
  }
  for (int y = 0; y < h; ++y) {
    // In a bottom-up file, picture row 0 goes to file row 1 and picture row 1 to file row 0.
    const int file_row = top_down ? y : h - 1 - y;
    const std::size_t row = offset + stride * static_cast<std::size_t>(file_row);
    for (int x = 0; x < w; ++x) {
      const Color c = kPicture[y][x];
      if (bpp == 8) {
        wr.U8(row + x, static_cast<std::uint8_t>(y * 3 + x));
      } else {
        const std::size_t at = row + static_cast<std::size_t>(x) * (bpp / 8);
        wr.U8(at, static_cast<std::uint8_t>(GetBValue(c)));
        wr.U8(at + 1, static_cast<std::uint8_t>(GetGValue(c)));
        wr.U8(at + 2, static_cast<std::uint8_t>(GetRValue(c)));
        // The fourth byte stays zero in this plain 32-bit form. The load test expects HasAlpha()
        // to be false for it, so a zero here must not be taken as full transparency.
        if (bpp == 32) wr.U8(at + 3, 0);
      }
    }
  }
  EXPECT_TRUE(wr.ok());
  return file;
}

// The ASSERT macros return from this helper only, and the calling test goes on. They come first so
// that a null or wrongly sized image gives one clear message instead of six pixel mismatches.
void ExpectPicture(const Image& img, const std::string& what) {
  ASSERT_FALSE(img.IsNull()) << what;
  ASSERT_EQ(img.Width(), 3) << what;
  ASSERT_EQ(img.Height(), 2) << what;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(img.GetPixel(x, y), kPicture[y][x]) << what << " at " << x << "," << y;
}

TEST(ImageBmp, LoadsEachDepthInBothRowOrders) {
  TempDir dir;
  for (int bpp : {8, 24, 32}) {
    for (bool top_down : {false, true}) {
      // This label is passed to each check, because the same lines run for six combinations and a
      // bare failure would not say which one broke.
      const std::string what = std::to_string(bpp) + (top_down ? " top-down" : " bottom-up");
      const auto path = dir / ("p" + std::to_string(bpp) + (top_down ? "t" : "b") + ".bmp");
      WriteBytes(path, MakeBmp(bpp, top_down));
      Image img;
      ASSERT_TRUE(img.Load(path)) << what;
      EXPECT_EQ(img.BitsPerPixel(), bpp) << what;
      EXPECT_FALSE(img.HasAlpha()) << what;
      ExpectPicture(img, what);
    }
  }
}

TEST(ImageBmp, RejectsMalformedFiles) {
  std::vector<std::uint8_t> good = MakeBmp(24, false);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // The last three bytes of the 78-byte file are row padding, so cutting five also takes two bytes
  // of a real pixel. Cutting three or fewer would lose only padding.
  cases.push_back({"truncated pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 5)});
  // Thirty bytes end inside the 40-byte info header, which starts at 14 and runs to 54.
  cases.push_back({"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)});
  auto huge = good;
  // Both sides become 1,048,576, so the pixel count is 2^40 and does not fit in 32 bits. The
  // loader has to refuse the size rather than compute with a wrapped product.
  ByteWriter(huge).I32(18, 1 << 20);
  ByteWriter(huge).I32(22, 1 << 20);
  cases.push_back({"huge size", huge});
  auto zero = good;
  ByteWriter(zero).I32(18, 0);
  cases.push_back({"zero width", zero});
  auto depth = good;
  ByteWriter(depth).U16(28, 7);
  cases.push_back({"bad depth", depth});
  for (const Case& c : cases) {
    // Starting from a valid image proves that a failed load also drops the old picture. With a
    // default image the null check below would pass without testing anything.
    Image img = Image::Create(2, 2);
    EXPECT_FALSE(img.LoadFromMemory(c.bytes)) << c.what;
    EXPECT_TRUE(img.IsNull()) << c.what;
  }
}

TEST(ImageBmp, SavesTwentyFourBitBottomUp) {
  TempDir dir;
  Image img = Image::Create(3, -2, 32);  // top-down and 32-bit in memory: the file is still 24-bit bottom-up
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.SetPixel(x, y, kPicture[y][x]);
  // The extension is in capitals on purpose: the format must be found whatever its case.
  ASSERT_TRUE(img.Save(dir / "out.BMP"));
  const std::vector<std::uint8_t> file = ReadBytes(dir / "out.BMP");
  ASSERT_EQ(file.size(), 54u + 12u * 2u);  // rows of 9 bytes padded to 12
  ByteReader r(file);
  EXPECT_EQ(r.U8(0), 'B');
  EXPECT_EQ(r.U8(1), 'M');
  EXPECT_EQ(r.U32(2), file.size());
  EXPECT_EQ(r.U32(10), 54u);
  EXPECT_EQ(r.U32(14), 40u);
  EXPECT_EQ(r.I32(18), 3);
  EXPECT_EQ(r.I32(22), 2);  // positive: bottom-up
  EXPECT_EQ(r.U16(28), 24);
  EXPECT_EQ(r.U32(30), 0u);
  // The first stored row is the bottom one: white, black, grey as B, G, R bytes.
  EXPECT_EQ(r.U8(54), 255);
  // Offsets 57 and 60 are the blue bytes of the second and third pixels, at 54 + 3 and 54 + 6.
  EXPECT_EQ(r.U8(57), 0);
  EXPECT_EQ(r.U8(60), 128);
  // The second stored row is the top one: red first.
  EXPECT_EQ(r.U8(66), 0);
  // The second row starts at 54 + 12 = 66, so 68 is the red byte of its first pixel. Blue 0 and
  // red 255 together show the B, G, R order, which the grey tones of the other row cannot.
  EXPECT_EQ(r.U8(68), 255);

  Image back;
  ASSERT_TRUE(back.Load(dir / "out.BMP"));
  EXPECT_EQ(back.BitsPerPixel(), 24);
  ExpectPicture(back, "round trip");
}

// The code and text a failed Save is reported with: no folder to write into, or a file that
// cannot be written where the folder is.
TEST(ImageBmp, SaveFailureNamesItsCause) {
  TempDir dir;
  // A folder that already has the target's name makes the file impossible to create while its
  // parent exists, which separates this case from the missing parent.
  std::filesystem::create_directories(dir / "taken.bmp");
  const Image img = Image::Create(2, 2);
  struct Case {
    std::filesystem::path path;
    unsigned code;
    const char* text;
  } cases[] = {{dir / "missing" / "out.bmp", 0x80070003u, "The system cannot find the path specified."},
               {dir / "taken.bmp", 0x80004005u, "Unspecified error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    ASSERT_FALSE(img.Save(c.path));
    // The cause is asked for by path, not from the image, and only after Save has returned false.
    const auto failure = Image::SaveFailure(c.path);
    EXPECT_EQ(failure.first, c.code);
    EXPECT_STREQ(failure.second, c.text);
  }
}

TEST(ImageFormats, PngJpegTiffRoundTrips) {
  TempDir dir;
  Image img = Image::Create(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.SetPixel(x, y, kPicture[y][x]);
  // PNG and TIFF are lossless, so the pixels must match exactly; both spellings of the TIFF
  // extension have to be accepted.
  for (const char* name : {"p.png", "p.tif", "p.tiff"}) {
    ASSERT_TRUE(img.Save(dir / name)) << name;
    Image back;
    ASSERT_TRUE(back.Load(dir / name)) << name;
    ExpectPicture(back, name);
  }
  // JPEG is lossy: a flat picture keeps its colour closely.
  Image flat = Image::Create(16, 16);
  flat.Fill(RGB(200, 100, 50));
  ASSERT_TRUE(flat.Save(dir / "f.jpg"));
  Image back;
  ASSERT_TRUE(back.Load(dir / "f.jpg"));
  EXPECT_EQ(back.Width(), 16);
  const Color c = back.GetPixel(8, 8);
  // Each channel may move by up to 6, so red may come back as 194 to 206. The sample is taken in
  // the middle of the picture.
  EXPECT_NEAR(GetRValue(c), 200, 6);
  EXPECT_NEAR(GetGValue(c), 100, 6);
  EXPECT_NEAR(GetBValue(c), 50, 6);
  EXPECT_FALSE(flat.Save(dir / "f.gif"));  // no writer for GIF
  EXPECT_FALSE(Image().Save(dir / "null.bmp"));
}

TEST(ImageFormats, LoadsAHandMadeGif) {
  // 2 x 1 pixels, a two-colour table (red, blue), LZW codes clear, 0, 1, end.
  const std::vector<std::uint8_t> gif = {'G',  'I',  'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,   0,
                                         0xFF, 0x2C, 0,   0,   0,   0,   2, 0, 1, 0, 0,    2, 2, 0x44, 0x0A, 0, 0x3B};
  TempDir dir;
  WriteBytes(dir / "tiny.gif", gif);
  Image img;
  ASSERT_TRUE(img.Load(dir / "tiny.gif"));
  EXPECT_EQ(img.Width(), 2);
  EXPECT_EQ(img.Height(), 1);
  EXPECT_EQ(img.GetPixel(0, 0), kRed);
  EXPECT_EQ(img.GetPixel(1, 0), RGB(0, 0, 255));
  EXPECT_EQ(img.BitsPerPixel(), 8);
  // The image still holds the GIF from above, so this shows that a missing file, like a malformed
  // one, leaves it null.
  EXPECT_FALSE(img.Load(dir / "missing.gif"));
  EXPECT_TRUE(img.IsNull());
}

TEST(ImagePixels, CreateFillAndBounds) {
  // A negative height asks for top-down rows in memory, but Height() still reports 3 and
  // coordinates still count from the top.
  Image img = Image::Create(4, -3, 8);
  EXPECT_EQ(img.Width(), 4);
  EXPECT_EQ(img.Height(), 3);
  EXPECT_EQ(img.BitsPerPixel(), 8);
  EXPECT_EQ(img.GetPixel(0, 0), kBlack);
  img.Fill(kRed);
  EXPECT_EQ(img.GetPixel(3, 2), kRed);
  img.SetPixel(4, 0, kWhite);  // outside: ignored
  img.SetPixel(-1, 0, kWhite);
  EXPECT_EQ(img.GetPixel(4, 0), CLR_INVALID);
  EXPECT_EQ(img.GetPixel(0, -1), CLR_INVALID);
  EXPECT_TRUE(Image::Create(0, 5).IsNull());
  EXPECT_EQ(Image().BitsPerPixel(), 0);
}

TEST(ImagePixels, CopiesAreIndependentValues) {
  Image a = Image::Create(2, 2);
  Image b = a;
  // Writing to the copy must not reach the original, whichever of the two was made first.
  b.SetPixel(0, 0, kRed);
  EXPECT_EQ(a.GetPixel(0, 0), kBlack);
  EXPECT_EQ(b.GetPixel(0, 0), kRed);
  Image c = std::move(b);
  EXPECT_EQ(c.GetPixel(0, 0), kRed);
  EXPECT_TRUE(b.IsNull());  // NOLINT(bugprone-use-after-move): moved-from is null by contract
  // A copy taken while a canvas draws into the original does not follow later drawing.
  Image d = Image::Create(8, 8);
  Canvas dc(d);
  dc.SelectBrush(Brush::Solid(kRed));
  dc.Ellipse(0, 0, 8, 8);  // drawn through the canvas's painter, which stays active
  Image snapshot = d;
  dc.FillRect({0, 0, 8, 8}, Brush::Solid(kWhite));
  // This second ellipse lies within 2..6, so it touches neither (0, 0) nor (4, 1). Those two
  // points therefore show only the first ellipse and the white fill.
  dc.Ellipse(2, 2, 6, 6);
  EXPECT_EQ(d.GetPixel(0, 0), kWhite);
  EXPECT_EQ(snapshot.GetPixel(0, 0), kBlack);
  // (4, 1) is inside the first ellipse and (0, 0) is in the corner outside it, so the snapshot
  // must hold red and the initial black, while the original has turned white at both.
  EXPECT_EQ(snapshot.GetPixel(4, 1), kRed);
  EXPECT_EQ(d.GetPixel(4, 1), kWhite);
}

TEST(ImageDraw, DrawsAtAPointStretchedAndFromAPart) {
  Image pic = Image::Create(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) pic.SetPixel(x, y, kPicture[y][x]);
  Image screen = Image::Create(20, 10);
  screen.Fill(RGB(1, 2, 3));
  Canvas dc(screen);
  EXPECT_TRUE(pic.Draw(dc, 1, 1));
  EXPECT_EQ(screen.GetPixel(1, 1), kPicture[0][0]);
  // Drawn at (1, 1), the 3 x 2 picture covers x 1 to 3 and y 1 to 2. (3, 2) is its last pixel and
  // (4, 1) the first one beyond it, which must keep the background.
  EXPECT_EQ(screen.GetPixel(3, 2), kPicture[1][2]);
  EXPECT_EQ(screen.GetPixel(4, 1), RGB(1, 2, 3));
  EXPECT_TRUE(pic.Draw(dc, Rect{10, 0, 16, 4}));  // twice the size
  // Each source pixel now covers a 2 x 2 block, so (11, 1) still belongs to the first one and (15,
  // 3) to the last.
  EXPECT_EQ(screen.GetPixel(11, 1), kPicture[0][0]);
  EXPECT_EQ(screen.GetPixel(15, 3), kPicture[1][2]);
  // The first rectangle is the target and the second the part of the source. Here that part is the
  // single black pixel at (1, 1).
  EXPECT_TRUE(pic.Draw(dc, Rect{0, 8, 1, 9}, Rect{1, 1, 2, 2}));  // one source pixel
  EXPECT_EQ(screen.GetPixel(0, 8), kPicture[1][1]);
  EXPECT_FALSE(Image().Draw(dc, 0, 0));

  // Under a y-up mapping a downward rectangle has a negative height and draws upright.
  Image page = Image::Create(100, 100);
  Canvas pdc(page);
  pdc.SetMapMode(MM_LOMETRIC);
  // The units are tenths of a millimetre, so 254 is one inch, or 96 pixels at 96 dpi. Each source
  // pixel covers about 32 x 48 pixels, which puts (5, 5) in the first and (90, 90) in the last.
  EXPECT_TRUE(pic.Draw(pdc, Rect{0, 0, 254, -254}));
  EXPECT_EQ(page.GetPixel(5, 5), kPicture[0][0]);
  EXPECT_EQ(page.GetPixel(90, 90), kPicture[1][2]);
}

TEST(ImageDraw, AlphaPicturesBlend) {
  TempDir dir;
  // A 32-bit bitmap with an alpha mask: one opaque red pixel and one transparent one.
  std::vector<std::uint8_t> file(54 + 16 + 8, 0);
  ByteWriter w(file);
  w.U8(0, 'B');
  w.U8(1, 'M');
  w.U32(10, 54 + 16);
  // A header of 56 bytes is the usual 40 plus the four masks at 54 to 69, so the pixels begin at
  // 14 + 56 = 70, as the offset field says.
  w.U32(14, 56);
  w.I32(18, 2);
  w.I32(22, 1);
  w.U16(26, 1);
  w.U16(28, 32);
  w.U32(30, 3);  // bit fields
  w.U32(54, 0x00FF0000);
  w.U32(58, 0x0000FF00);
  w.U32(62, 0x000000FF);
  w.U32(66, 0xFF000000);
  w.U32(70, 0xFFFF0000);  // opaque red
  // The colour is blue rather than black or white so that ignoring the alpha would leave a visible
  // blue pixel on the white screen.
  w.U32(74, 0x000000FF);  // transparent blue
  Image pic;
  ASSERT_TRUE(pic.LoadFromMemory(file));
  EXPECT_TRUE(pic.HasAlpha());
  Image screen = Image::Create(2, 1);
  screen.Fill(kWhite);
  Canvas dc(screen);
  pic.Draw(dc, 0, 0);
  EXPECT_EQ(screen.GetPixel(0, 0), kRed);
  EXPECT_EQ(screen.GetPixel(1, 0), kWhite);
}

TEST(Resources, RegistryByIdAndName) {
  ClearResources();
  Image small = Image::Create(39, 38);
  RegisterResource(1052, small);
  RegisterResource("TRIU", Image::Create(39, 38));
  EXPECT_EQ(LoadResource(1052)->Width(), 39);
  // Registered in capitals and found in lower case: names are matched without regard to case.
  EXPECT_EQ(LoadResource("triu")->Height(), 38);
  EXPECT_FALSE(LoadResource(1053).has_value());
  EXPECT_FALSE(LoadResource("TRID").has_value());
  RegisterResource("TRIU", Image::Create(5, 5));  // a later registration replaces
  EXPECT_EQ(LoadResource("TRIU")->Width(), 5);
  ClearResources();
  EXPECT_FALSE(LoadResource(1052).has_value());
}

}  // namespace
}  // namespace platform::gfx

namespace platform::gfx {
namespace {

TEST(ImagePixels, FillRectIsSetPixelOverItsClippedRectangle) {
  Image filled = Image::Create(8, 6), set = Image::Create(8, 6);
  const Color c = RGB(10, 200, 30);
  // The corners are put in order first, giving x -2 to 6 and y 1 to 4 with the right and bottom
  // edges left out. Clipping then leaves x 0 to 5 and y 1 to 3, which is 18 pixels.
  filled.FillRect(6, 4, -2, 1, c);  // corners either way, clipped at the left
  for (int y = 1; y < 4; ++y)
    for (int x = -2; x < 6; ++x) set.SetPixel(x, y, c);
  // All 48 pixels are compared, not just the filled ones, so a fill that spills past its edges
  // fails too.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(filled.GetPixel(x, y), set.GetPixel(x, y)) << x << "," << y;
  // Left equals right, so the width is zero. The point (3, 3) was filled above and must keep that
  // colour.
  filled.FillRect(3, 3, 3, 5, RGB(1, 2, 3));  // empty: nothing
  EXPECT_EQ(filled.GetPixel(3, 3), c);
  Image().FillRect(0, 0, 4, 4, c);  // a null image: nothing
}

}  // namespace
}  // namespace platform::gfx
