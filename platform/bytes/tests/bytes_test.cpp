/*
 * Checks the byte reader and writer against each other and against literal bytes, so that a
 * mistake made the same way in both would still show. The cases cover byte order, extreme values,
 * fields that cross the buffer's end, and text that is cut or fills its field. Buffers are often
 * prefilled with nonzero values, so that zeroing can be told from bytes left untouched.
 */
#include "platform/bytes/bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace platform::bytes {
namespace {

TEST(ByteWriter, PacksLittleEndianAtOffsets) {
  std::array<std::uint8_t, 40> buf{};
  ByteWriter w(buf);
  // The fields follow one another without padding, which puts the 32-bit value at offset 2 and the
  // first double at 18, where a struct would not place them.
  w.I16(0, -2);
  w.U32(2, 0x11223344u);
  w.I64(6, -0x0102030405060708LL);
  w.F32(14, 1.5f);
  w.F64(18, -2.25);
  w.I8(26, -1);
  w.U16(27, 0xBEEF);
  ASSERT_TRUE(w.ok());

  const std::array<std::uint8_t, 29> expected{0xFE, 0xFF,                                      // -2
                                              0x44, 0x33, 0x22, 0x11,                          // 0x11223344
                                              0xF8, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE,  // -0x0102030405060708
                                              0x00, 0x00, 0xC0, 0x3F,                          // 1.5f
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xC0,  // -2.25
                                              0xFF,                                            // -1
                                              0xEF, 0xBE};
  // The literal bytes fix the stored format itself; the read-back below would also pass if both
  // sides used the wrong order.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(buf[i], expected[i]) << "offset " << i;

  ByteReader r(buf);
  EXPECT_EQ(r.I16(0), -2);
  EXPECT_EQ(r.U32(2), 0x11223344u);
  EXPECT_EQ(r.I64(6), -0x0102030405060708LL);
  EXPECT_EQ(r.F32(14), 1.5f);
  EXPECT_EQ(r.F64(18), -2.25);
  EXPECT_EQ(r.I8(26), -1);
  // The same byte 0xFF reads as -1 signed and 255 unsigned.
  EXPECT_EQ(r.U8(26), 0xFF);
  EXPECT_EQ(r.U16(27), 0xBEEF);
  EXPECT_TRUE(r.ok());
}

TEST(ByteReader, ExtremesAndSpecialFloatsRoundTrip) {
  std::array<std::uint8_t, 32> buf{};
  ByteWriter w(buf);
  w.I32(0, std::numeric_limits<std::int32_t>::min());
  w.U64(4, std::numeric_limits<std::uint64_t>::max());
  w.F64(12, std::numeric_limits<double>::quiet_NaN());
  w.F32(20, -0.0f);
  ByteReader r(buf);
  EXPECT_EQ(r.I32(0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r.U64(4), std::numeric_limits<std::uint64_t>::max());
  // NaN compares unequal to itself, so equality cannot be used here.
  EXPECT_TRUE(std::isnan(r.F64(12)));
  // Negative zero equals positive zero, so only the sign bit shows that it was kept.
  EXPECT_TRUE(std::signbit(r.F32(20)));
}

TEST(ByteReader, OutOfRangeIsReportedAndSticky) {
  std::array<std::uint8_t, 8> buf{1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char* what;
    std::size_t offset;
    std::size_t width;
  };
  // In eight bytes, 6 + 4 ends at 10 and offset 9 is already outside. The huge offset plus 4 wraps
  // round to 2, which a check on the plain sum would accept.
  for (const Case c : {Case{"past the end", 6, 4}, Case{"offset beyond size", 9, 1},
                       Case{"huge offset", std::numeric_limits<std::size_t>::max() - 1, 4}}) {
    ByteReader r(buf);
    EXPECT_EQ(r.U32(0), 0x04030201u);
    EXPECT_TRUE(r.ok());
    if (c.width == 4)
      EXPECT_EQ(r.U32(c.offset), 0u) << c.what;
    else
      EXPECT_EQ(r.U8(c.offset), 0u) << c.what;
    EXPECT_FALSE(r.ok()) << c.what;
    // This read is valid, yet it must not clear the earlier failure.
    r.U8(0);
    EXPECT_FALSE(r.ok()) << "flag must stay set: " << c.what;
  }
  ByteReader r(buf);
  EXPECT_EQ(r.U64(0), 0x0807060504030201u);
  EXPECT_TRUE(r.ok()) << "a field ending exactly at the end fits";
  // Bytes 4 to 8 are asked for and the last index is 7, so even the part that exists is not
  // returned.
  EXPECT_EQ(r.Text(4, 5), "");
  EXPECT_FALSE(r.ok());

  std::array<std::uint8_t, 3> out{9, 9, 9};
  ByteReader r2(buf);
  r2.RawInto(7, out);
  EXPECT_FALSE(r2.ok());
  EXPECT_EQ(out, (std::array<std::uint8_t, 3>{0, 0, 0})) << "a failed copy leaves no stale bytes";
}

TEST(ByteWriter, OutOfRangeWritesNothing) {
  std::array<std::uint8_t, 4> buf{};
  ByteWriter w(buf);
  // Three of the four bytes would fit, but none may be written.
  w.U32(1, 0xFFFFFFFFu);
  EXPECT_FALSE(w.ok());
  EXPECT_EQ(buf, (std::array<std::uint8_t, 4>{}));
  ByteWriter w2(buf);
  w2.Text(2, 3, "abc");
  // Both calls run one byte past the end, and the buffer check below shows that neither wrote its
  // fitting part.
  w2.Fill(0, 5, 1);
  EXPECT_FALSE(w2.ok());
  EXPECT_EQ(buf, (std::array<std::uint8_t, 4>{}));
}

TEST(ByteFields, TextFieldsTruncateAndTerminate) {
  std::array<std::uint8_t, 12> buf;
  // The filler makes the zero padding visible; a zeroed buffer would hide missing padding.
  buf.fill(0xAA);
  ByteWriter w(buf);
  w.Text(0, 6, "abcdefgh");                  // truncated to 5 + NUL
  // Five bytes remain beside the NUL. The first character takes three, and the second would need
  // six in all, so bytes 9 to 11 become zero.
  w.Text(6, 6, "\xE6\x97\xA5\xE6\x9C\xAC");  // two 3-byte characters: only the first fits
  ASSERT_TRUE(w.ok());
  // The explicit length 6 brings the NUL into the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()), 6), std::string("abcde\0", 6));
  EXPECT_EQ(buf[9], 0) << "the cut character is not split";
  EXPECT_EQ(buf[11], 0) << "rest of the field zero-filled";
  ByteReader r(buf);
  EXPECT_EQ(r.Text(0, 6), "abcde");
  EXPECT_EQ(r.Text(6, 6), "\xE6\x97\xA5");

  ByteWriter full(buf);
  // Offset 4 still holds the "e" written earlier, so the read below must stop at the width, not at
  // a NUL.
  full.TextNoNul(0, 4, "wxyz");
  EXPECT_EQ(ByteReader(buf).Text(0, 4), "wxyz") << "a full-width field needs no NUL";
}

}  // namespace
}  // namespace platform::bytes
