// The byte layout of the database records, checked against the offsets of the file format.

#include <cstring>
#include <string>
#include <string_view>

#include "database/store/db_records.h"
#include "database/store/tests/db_test_support.h"

namespace database::testing {
namespace {

// Sets fields at the far ends of the record, packs them over a buffer of 0xEE and looks them up at
// literal offsets. A byte that packing skips keeps 0xEE, which a zeroed buffer would not show.
TEST(DatabaseRecordLayout, IndexRecordOffsets) {
  DBIndexRecord r{};
  r.entryId = 0x01020304;
  std::strcpy(r.shortText[4], "TEXT5");
  r.stepColourTag[9][2][2] = -160;
  r.stepColourTag[0][1][0] = 2283;
  std::vector<std::uint8_t> b(240, 0xEE);
  PackIndexRecord(r, b);
  EXPECT_EQ(I32At(b, 0), 0x01020304);
  // Short texts are 11 bytes apart from offset 4, ten characters and the NUL, so text index 4
  // starts at 4 + 4 * 11 = 48.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4 + 44])), "TEXT5");
  EXPECT_EQ(I16At(b, 60 + (0 * 9 + 1 * 3 + 0) * 2), 2283);
  // The last tag: step 9, angle 2, component 2 gives 60 + (9 * 9 + 2 * 3 + 2) * 2 = 238, which
  // fills the record to its 240 bytes.
  EXPECT_EQ(I16At(b, 238), -160);
  EXPECT_EQ(b[59], 0xEE);  // the alignment byte is neither set nor read
  DBIndexRecord back{};
  UnpackIndexRecord(b, back);
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
}

TEST(DatabaseRecordLayout, HeaderRecordOffsets) {
  static DBHeaderRecord r{};
  std::strcpy(r.headerText2, "T2");
  std::strcpy(r.headerText5, "T5");
  r.targetSpectra[9][30] = 0.75f;
  r.substrateSpectra[0][0] = 0.125f;
  r.targetLab[9][2] = -3.5f;
  r.tolerance[899] = 7;
  std::vector<std::uint8_t> b(21444, 0);
  PackHeaderRecord(r, b);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[64])), "T2");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[192])), "T5");
  // Row 9, column 30 of a table 31 wide is float 9 * 31 + 30 = 309, the last one. It ends at 224 +
  // 4 * 310 = 1464, exactly where the substrate spectra begin.
  EXPECT_FLOAT_EQ(F32At(b, 224 + 4 * 309), 0.75f);
  EXPECT_FLOAT_EQ(F32At(b, 1464), 0.125f);
  EXPECT_FLOAT_EQ(F32At(b, 2704 + 4 * 29), -3.5f);
  // The last tolerance byte is also the last byte of the record: 20544 + 900 = 21444.
  EXPECT_EQ(b[20544 + 899], 7);
  EXPECT_EQ(layout::kHeaderTargetImage + kImageStatBlockSize, layout::kHeaderTolerance);
}

TEST(DatabaseRecordLayout, StepAndSlotViewOffsets) {
  DBStepRecord r{};
  r.trialLab[0][0] = 45.5f;
  r.absorptionIds[5] = 42;
  r.flopAmounts[2] = 1.5f;
  r.extraIds[1] = -1;
  r.extraValues[1] = 250.0f;
  r.status = 9;
  r.coatCode = 104;
  r.tail = 5;
  std::vector<std::uint8_t> b(20584, 0);
  PackStepRecord(r, b);
  EXPECT_FLOAT_EQ(F32At(b, 2480), 45.5f);
  EXPECT_EQ(I32At(b, 2600 + 20), 42);
  EXPECT_FLOAT_EQ(F32At(b, 2816 + 8), 1.5f);
  EXPECT_EQ(I32At(b, 2844), -1);
  EXPECT_FLOAT_EQ(F32At(b, 2852), 250.0f);
  EXPECT_EQ(I16At(b, 20576), 9);
  EXPECT_EQ(I16At(b, 20578), 104);
  EXPECT_EQ(I32At(b, 20580), 5);

  DBSlotView v{};
  v.slotIds[14] = 77;
  v.slotLayer[14] = 1;
  v.slotClass[14] = 3;
  v.slotAmounts[14] = 2.5f;
  // Packs over the step record already in the buffer. Both layouts use the bytes from 2600 on, so
  // this order shows how far the slot view reaches: the extra id at 2844 has to survive it.
  PackSlotView(v, b);
  EXPECT_EQ(I16At(b, 2600 + 28), 77);
  EXPECT_EQ(b[2660 + 14], 1);
  EXPECT_EQ(b[2690 + 14], 3);
  EXPECT_FLOAT_EQ(F32At(b, 2720 + 56), 2.5f);
  EXPECT_EQ(I32At(b, 2844), -1);  // the slot view ends at 2,840
}

TEST(DatabaseRecordLayout, CommentRecordOffsets) {
  DBCommentRecord r{};
  std::strcpy(r.comment, "note");
  r.targetImageValues[5] = 1.0f;
  r.targetTexture[9] = 2.0f;
  r.stepImageValues[0] = 3.0f;
  r.stepTexture[0] = 4.0f;
  r.auxMaterialIds[9] = -1;
  r.auxMaterialAmounts[9] = 5.0f;
  r.filmThickness[1] = 6.0f;
  std::vector<std::uint8_t> b(512, 0xAB);
  PackCommentRecord(r, b);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "note");
  EXPECT_FLOAT_EQ(F32At(b, 128 + 20), 1.0f);
  EXPECT_FLOAT_EQ(F32At(b, 152 + 36), 2.0f);
  EXPECT_FLOAT_EQ(F32At(b, 192), 3.0f);
  EXPECT_FLOAT_EQ(F32At(b, 216), 4.0f);
  EXPECT_EQ(I16At(b, 256 + 18), -1);
  EXPECT_FLOAT_EQ(F32At(b, 276 + 36), 5.0f);
  // Ten aux amounts of four bytes from 276 end at 316, so the two film thicknesses lie at 316 and
  // 320 and the written part ends at 324.
  EXPECT_FLOAT_EQ(F32At(b, 320), 6.0f);
  EXPECT_EQ(b[324], 0xAB);  // the rest of the record is not written
}

// The record alternates the angles field by field: band statistics of angle 1, then of angle 2,
// then rows 1 and 2, and so on. The single-angle block holds the same four fields for one angle
// without gaps: 1568 + 128 + 16000 + 24 = 17720, half of 35440. Angles are indexed from 1 here.
TEST(DatabaseRecordLayout, ImageRecordInterleavesTheTwoAngles) {
  static core::ImageStatFields f{};
  f.BandStats[1][0][0][0] = 1.0f;
  f.BandStats[2][0][0][0] = 2.0f;
  f.Rows[1][0][0] = 3.0f;
  f.Rows[2][3][7] = 4.0f;
  f.Histogram[2][19][19][19] = 5;
  f.HistogramRanges[1][0][0] = 6.0f;
  f.HistogramRanges[2][2][1] = 7.0f;
  std::vector<std::uint8_t> b(35440, 0);
  PackImageRecord(f, b);
  EXPECT_FLOAT_EQ(F32At(b, 0), 1.0f);
  EXPECT_FLOAT_EQ(F32At(b, 1568), 2.0f);
  EXPECT_FLOAT_EQ(F32At(b, 3136), 3.0f);
  EXPECT_FLOAT_EQ(F32At(b, 3136 + 128 + 124), 4.0f);
  EXPECT_EQ(I16At(b, 3392 + 16000 + 15998), 5);
  EXPECT_FLOAT_EQ(F32At(b, 35392), 6.0f);
  EXPECT_FLOAT_EQ(F32At(b, 35392 + 24 + 20), 7.0f);

  std::vector<std::uint8_t> block(17720, 0);
  PackImageStatBlock(f, 2, block);
  EXPECT_FLOAT_EQ(F32At(block, 0), 2.0f);
  EXPECT_FLOAT_EQ(F32At(block, 1568 + 124), 4.0f);
  EXPECT_EQ(I16At(block, 1696 + 15998), 5);
  EXPECT_FLOAT_EQ(F32At(block, 17696 + 20), 7.0f);
}

// The expected values fit a scale of 50 with the fraction dropped: 45.678 * 50 = 2283.9 gives
// 2283, and -3.21 * 50 = -160.5 gives -160. Values beyond int16 stop at its limit, and NaN needs
// its own answer because converting it to an integer is undefined.
TEST(DatabaseRecordLayout, ColourTagTruncatesTowardZero) {
  EXPECT_EQ(ColourTagValue(45.678), 2283);
  EXPECT_EQ(ColourTagValue(-3.21), -160);
  EXPECT_EQ(ColourTagValue(-0.019), 0);
  EXPECT_EQ(ColourTagValue(1e9), 32767);
  EXPECT_EQ(ColourTagValue(std::nan("")), 0);
}

// A name of many-byte characters keeps its whole characters in the index, never a broken
// last one; other texts keep their first ten bytes.
TEST(DatabaseRecordLayout, IndexShortTextEndsOnACharacter) {
  // The header is a std::string rather than a C string so that the case with an embedded NUL keeps
  // its full 14 bytes on the way in.
  const struct {
    std::string header, kept;
  } cases[] = {
      {"METALLIC-BLUE", "METALLIC-B"},
      {"\xE3\x83\x96\xE3\x83\xAB\xE3\x83\xBC\xE3\x83\xA1", "\xE3\x83\x96\xE3\x83\xAB\xE3\x83\xBC"},  // 3 of 4 kana
      {"RED-PEARL\xC3\xA9", "RED-PEARL"},           // a two-byte letter across the tenth byte
      {std::string("RED\0PEARL-GOLD", 14), "RED"},  // the text ends at its NUL
      {"", ""},
  };
  for (const auto& c : cases) {
    char field[11];
    // Filled with a non-zero byte so that the zeros checked after the kept text must have been
    // written by the call. In the kana case nine bytes stay, since a fourth three-byte character
    // would need twelve, and bytes 9 and 10 must be zero.
    std::memset(field, 0x7F, sizeof field);
    SetIndexShortText(field, c.header);
    EXPECT_EQ(std::string(field), c.kept) << c.header;
    for (std::size_t i = c.kept.size(); i < sizeof field; ++i) EXPECT_EQ(field[i], 0) << c.header << " " << i;
  }
  // A full field without its NUL: its first ten bytes.
  const char full[32] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
                         'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '0', '1', '2', '3', '4', '5'};
  EXPECT_EQ(IndexShortText(std::string_view(full, sizeof full)), "ABCDEFGHIJ");
}

}  // namespace
}  // namespace database::testing
