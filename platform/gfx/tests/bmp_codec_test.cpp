#include "platform/gfx/bmp_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/bytes/bytes.h"

namespace platform::gfx {
namespace {

using platform::bytes::ByteWriter;

// The fields of a file with a 40-byte info header; Build() lays them out as given, however
// inconsistent, with the palette and the pixel bytes following the header.
struct BmpFields {
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t bpp = 1;
  std::uint32_t compression = 0;
  std::uint32_t colors_used = 0;
  std::vector<std::uint32_t> masks;    // written right after the header
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB, after the masks
  std::vector<std::uint8_t> pixels;
  std::uint32_t header_size = 40;
  std::int64_t data_offset = -1;  // -1: where the pixels are placed

  std::vector<std::uint8_t> Build() const {
    const std::size_t pixels_at = 54 + 4 * masks.size() + 4 * palette.size();
    std::vector<std::uint8_t> file(pixels_at + pixels.size(), 0);
    ByteWriter w(file);
    w.U8(0, 'B');
    w.U8(1, 'M');
    w.U32(2, static_cast<std::uint32_t>(file.size()));
    w.U32(10, static_cast<std::uint32_t>(data_offset >= 0 ? data_offset : static_cast<std::int64_t>(pixels_at)));
    w.U32(14, header_size);
    w.I32(18, width);
    w.I32(22, height);
    w.U16(26, 1);
    w.U16(28, bpp);
    w.U32(30, compression);
    w.U32(46, colors_used);
    std::size_t at = 54;
    for (std::uint32_t m : masks) w.U32((at += 4) - 4, m);
    for (std::uint32_t c : palette) w.U32((at += 4) - 4, c);
    for (std::uint8_t b : pixels) w.U8(at++, b);
    EXPECT_TRUE(w.ok());
    return file;
  }
};

// 1 x 1 at 1 bit whose header counts three palette entries where the depth allows two:
// the 70-byte file that once wrote past the palette.
BmpFields OnePixelThreeColours() {
  BmpFields f;
  f.colors_used = 3;
  f.palette = {0x000000, 0xFF0000, 0x00FF00};
  f.pixels = {0x80, 0, 0, 0};  // index 1
  return f;
}

TEST(DecodeBmp, PaletteCountsBeyondTheDepthAreNotBelieved) {
  const auto file = OnePixelThreeColours().Build();
  ASSERT_EQ(file.size(), 70u);
  const auto bmp = DecodeBmp(file);
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->pixels, std::vector<std::uint32_t>{0xFFFF0000u});

  // At 4 bits, 2^32 - 1 entries claimed with two present: the rest of the sixteen stay black.
  BmpFields f;
  f.width = 2;
  f.bpp = 4;
  f.colors_used = std::numeric_limits<std::uint32_t>::max();
  f.palette = {0x0000FF, 0x123456};
  f.pixels = {0x1F, 0, 0, 0};  // index 1, then index 15 which has no entry
  const auto four = DecodeBmp(f.Build());
  ASSERT_TRUE(four);
  EXPECT_EQ(four->pixels, (std::vector<std::uint32_t>{0xFF123456u, 0xFF000000u}));
}

TEST(DecodeBmp, DamagedHeadersAreRefused) {
  struct Case {
    const char* what;
    BmpFields fields;
  };
  std::vector<Case> cases;
  auto add = [&cases](const char* what, auto change) {
    BmpFields f = OnePixelThreeColours();
    change(f);
    cases.push_back({what, f});
  };
  add("header longer than the file", [](BmpFields& f) { f.header_size = 124; });
  add("pixels said to start past the end", [](BmpFields& f) { f.data_offset = 71; });
  add("pixels said to start inside the header", [](BmpFields& f) { f.data_offset = 20; });
  add("more rows than the file holds", [](BmpFields& f) { f.height = 3; });
  add("more rows top-down", [](BmpFields& f) { f.height = -3; });
  add("the most negative height", [](BmpFields& f) { f.height = std::numeric_limits<std::int32_t>::min(); });
  add("a row wider than the file", [](BmpFields& f) { f.width = 33; });
  add("the largest width and height", [](BmpFields& f) { f.width = f.height = 65535; });
  add("negative width", [](BmpFields& f) { f.width = -1; });
  add("no depth", [](BmpFields& f) { f.bpp = 0; });
  add("run-length", [](BmpFields& f) { f.compression = 1; });
  add("masks on a palette depth", [](BmpFields& f) { f.compression = 3; });
  add("masks running into the pixels", [](BmpFields& f) {
    f.bpp = 32;
    f.compression = 3;
    f.palette.clear();
    f.masks = {0xFF0000, 0xFF00};  // the third mask would be read from the pixel bytes
  });
  for (const Case& c : cases) EXPECT_FALSE(DecodeBmp(c.fields.Build())) << c.what;
}

TEST(DecodeBmp, EveryTruncationAndHeaderByteChangeIsReadSafely) {
  // A 3 x 2 picture at 8 bits with a core-sized palette of six entries; the sanitizer
  // catches any read or write outside the buffers, the checks catch inconsistent results.
  BmpFields f;
  f.width = 3;
  f.height = 2;
  f.bpp = 8;
  f.colors_used = 6;
  f.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  f.pixels = {3, 4, 5, 0, 0, 1, 2, 0};
  const auto good = f.Build();
  ASSERT_TRUE(DecodeBmp(good));

  auto check = [](const std::vector<std::uint8_t>& file, const std::string& what) {
    const auto bmp = DecodeBmp(file);
    if (!bmp) return;
    EXPECT_GT(bmp->width, 0) << what;
    EXPECT_GT(bmp->height, 0) << what;
    EXPECT_EQ(bmp->pixels.size(), static_cast<std::size_t>(bmp->width) * static_cast<std::size_t>(bmp->height)) << what;
  };
  for (std::size_t n = 0; n < good.size(); ++n) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(DecodeBmp(cut)) << "cut to " << n;
  }
  for (std::size_t at = 0; at < 54 + 4 * f.palette.size(); ++at) {
    for (std::uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      auto changed = good;
      changed[at] = v;
      check(changed, "byte " + std::to_string(at) + " = " + std::to_string(v));
    }
  }
}

TEST(DecodeBmp, MasksWithGapsStayInsideTheirChannel) {
  BmpFields f;
  f.bpp = 32;
  f.compression = 3;
  f.masks = {0x00810000, 0x0000FF00, 0x000000FF};  // red: two bits seven apart
  f.pixels = {0x00, 0x00, 0x81, 0x00};
  const auto bmp = DecodeBmp(f.Build());
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->pixels, std::vector<std::uint32_t>{0xFF810000u});
}

}  // namespace
}  // namespace platform::gfx
