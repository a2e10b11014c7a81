// The measured-data record codec against the byte positions of the two record families.

#include "core/data/records/measure_record_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/data/records/measure_data_layout.h"
#include "core/data/texture_values.h"
#include "platform/bytes/bytes.h"

namespace core::measure_codec {
namespace {

// The array probes take the last element of each array, so a wrong dimension or element order
// moves the value away from the expected byte.
TEST(MeasureRecordCodec, SetRecordFieldsSitAtTheirOffsets) {
  static MeasureSetRecord r{};
  r.id = "ID-1";
  r.comment = "a comment";
  r.spectra[9][30] = 0.5f;
  r.lab[9][2] = -3.0f;
  r.image.grid[3][6][13] = 1.0f;
  r.image.histogram[19][19][19] = 77;
  r.image.ranges[2][1] = 2.0f;
  r.instrument = 44;
  r.image_values[5] = 6.0f;
  for (int k = 0; k < 10; ++k) r.texture[k] = static_cast<float>(k);
  r.tail = 0;
  // The 0xEE fill stands in for leftover data: byte 63 and the tail read as zero below because
  // Pack writes them, not because the buffer began empty.
  std::vector<std::uint8_t> bytes(set::kSize, 0xEE);
  Pack(r, bytes);
  platform::bytes::ByteReader b(bytes);
  EXPECT_EQ(b.Text(0, 64), "ID-1");
  EXPECT_EQ(bytes[63], 0);
  // Angle 9, band 30 is float 9 * 31 + 30 = 309, at byte 64 + 1236 = 1300, the last one before the
  // Lab values at 1304.
  EXPECT_FLOAT_EQ(b.F32(64 + 4 * (9 * 31 + 30)), 0.5f);
  EXPECT_FLOAT_EQ(b.F32(1304 + 4 * 29), -3.0f);
  EXPECT_FLOAT_EQ(b.F32(1424 + 1564), 1.0f);
  // Cell [19][19][19] is 19 * 400 + 19 * 20 + 19 = 7999, two bytes each.
  EXPECT_EQ(b.I16(1424 + 1696 + 2 * 7999), 77);
  EXPECT_FLOAT_EQ(b.F32(1424 + 17696 + 20), 2.0f);
  EXPECT_EQ(b.Text(19144, 190), "a comment");
  EXPECT_EQ(b.I16(19334), 44);
  EXPECT_FLOAT_EQ(b.F32(19336 + 20), 6.0f);
  // Stored Sg, Sa, Si per angle: memory Si15 (1) at stored position 2.
  EXPECT_FLOAT_EQ(b.F32(19360 + 4 * 2), static_cast<float>(kTextureSi15));
  // Each texture value equals its index in memory, so the number found at a stored position names
  // the memory entry that was put there.
  EXPECT_FLOAT_EQ(b.F32(19360 + 4 * 1), static_cast<float>(kTextureSa15));
  EXPECT_EQ(b.I32(19400), 0);

  static MeasureSetRecord back{};
  Unpack(bytes, back);
  EXPECT_EQ(back.id, "ID-1");
  EXPECT_EQ(back.texture[kTextureSa75], r.texture[kTextureSa75]);
  EXPECT_EQ(back.image.histogram[19][19][19], 77);
}

TEST(MeasureRecordCodec, TextsStayInsideTheirFields) {
  std::vector<std::uint8_t> bytes(set::kSize, 0);
  // A record from outside with no NUL in its ID: the reader stops at the field's end.
  std::memset(bytes.data(), 'A', 64);
  // "next" follows the ID without a gap, so a reader running past 64 bytes would return it as part
  // of the ID.
  std::memcpy(bytes.data() + 64, "next", 4);
  MeasureSetSummary s;
  Unpack(bytes, s);
  EXPECT_EQ(s.id, std::string(64, 'A'));
  // A writer cuts to the width less one and clears the rest of the field.
  PutText(std::string(300, 'c'), bytes, set::kComment, set::kCommentWidth);
  EXPECT_EQ(GetText(bytes, set::kComment, set::kCommentWidth), std::string(189, 'c'));
  // Byte 1 is the terminator, so byte 2 still holds a 'c' from the longer text unless the whole
  // field is cleared.
  PutText("x", bytes, set::kComment, set::kCommentWidth);
  EXPECT_EQ(bytes[set::kComment + 2], 0);
}

TEST(MeasureRecordCodec, HalvesAndTheFormulationRecord) {
  static ImageAngle a{};
  a.rows[3][7] = 9.0f;
  a.histogram[0][0][1] = 5;
  std::vector<std::uint8_t> half(kHalfSize * 2, 0);
  PackHalf(a, 1, half, kHalfSize);
  platform::bytes::ByteReader b(half);
  // A half holds two angles side by side: angle 1's rows come after two grids (3136 bytes) and
  // angle 0's rows (128). Its histogram likewise skips 16000 bytes. The base of kHalfSize shows
  // that offsets count from the given start.
  EXPECT_FLOAT_EQ(b.F32(kHalfSize + 3136 + 128 + 4 * 31), 9.0f);
  EXPECT_EQ(b.I16(kHalfSize + 3392 + 16000 + 2), 5);
  static ImageAngle back{};
  UnpackHalf(half, kHalfSize, 1, back);
  EXPECT_EQ(back.rows[3][7], 9.0f);

  std::vector<std::uint8_t> mf(41200, 0);
  namespace off = core::measure_data_layout;
  PutText("TARGET", mf, off::kName, 64);
  PutText("H5", mf, off::kHeaderTexts[4], 32);
  PutText("note", mf, off::kComment, 256);
  platform::bytes::ByteWriter w(mf);
  // Float 31 is the first band of the second angle, hence trial[1][0] below.
  w.F32(off::kTrialSpectra + 4 * 31, 0.25f);
  w.F32(off::kTargetTexture + 4 * 2, 7.0f);  // stored Si15
  w.I16(off::kCoatCode, 104);
  MeasureFormulationSummary m;
  Unpack(mf, m);
  EXPECT_EQ(m.name, "TARGET");
  EXPECT_EQ(m.headers[4], "H5");
  EXPECT_EQ(m.comment, "note");
  EXPECT_FLOAT_EQ(m.trial[1][0], 0.25f);
  EXPECT_FLOAT_EQ(m.target_texture[kTextureSi15], 7.0f);
  EXPECT_EQ(m.coat_code, 104);
}

}  // namespace
}  // namespace core::measure_codec
