// The database place of the measured-data set swap.

#include "database/store/measured_data_place.h"

#include <cstring>

#include "core/data/records/measure_data_files.h"
#include "database/store/tests/db_test_support.h"

namespace database::testing {
namespace {

// Copies the whole record buffer, so a later swap or refill does not change what a test has
// already captured.
std::vector<std::uint8_t> RecordBytes() {
  return {core::MeasureDataRecordBuffer, core::MeasureDataRecordBuffer + core::kMeasureDataRecordSize};
}
std::vector<std::uint8_t> CompanionBytes() {
  return {core::MeasureDataImageRecordBuffer, core::MeasureDataImageRecordBuffer + core::kMeasureDataImageRecordSize};
}

class MeasuredDataPlaceTest : public DatabaseTest {
 protected:
  void SetUp() override {
    // The base setup has to come first, because it resets MeasureConditions and would undo the
    // type chosen here.
    DatabaseTest::SetUp();
    core::MeasureConditions.MeasureType = 4;  // the companion carries image angles 2 and 3
    // The 0xEE fill makes bytes that the swap did not write recognisable, which a zero fill could
    // not do.
    std::memset(core::MeasureDataRecordBuffer, 0xEE, sizeof core::MeasureDataRecordBuffer);
    std::memset(core::MeasureDataImageRecordBuffer, 0xEE, sizeof core::MeasureDataImageRecordBuffer);
    core::ClearDbHeaderBuffers();
    core::ClearDbStepBuffers();
    core::ClearDbCommentBuffer();
    std::memset(&DBEntryImageBlocks, 0, sizeof DBEntryImageBlocks);
    std::memset(&DBStepImageBlocks, 0, sizeof DBStepImageBlocks);
  }
  void TearDown() override {
    // The image blocks are globals that the base fixture does not reset, so they are emptied here
    // for the tests that follow.
    std::memset(&DBEntryImageBlocks, 0, sizeof DBEntryImageBlocks);
    std::memset(&DBStepImageBlocks, 0, sizeof DBStepImageBlocks);
    DatabaseTest::TearDown();
  }
  // An entry in the buffers as a read leaves it, with a step of `coat_code`.
  static void LoadedEntry(std::int16_t coat_code) {
    static DBHeaderRecord h;
    // Unpacking, changing and packing again keeps the buffer's values in every field not named
    // here. The buffers must be cleared beforehand, as SetUp does.
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
    std::strcpy(h.headerText3, "ENTRY THREE");
    // Each geometry has its own level, 0.30 for the first up to 0.39 for the tenth, so a copy of
    // the wrong geometry shows.
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) h.targetSpectra[g][b] = 0.3f + 0.01f * static_cast<float>(g);
    PackHeaderRecord(h, core::DBHeaderRecordBuffer);
    DBStepRecord s;
    UnpackStepRecord(core::DBStepRecordBuffer, s);
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) s.trialSpectra[g][b] = 0.4f, s.substrateSpectra[g][b] = 0.9f;
    // This is the grouped formula; the slot view in the second buffer gets different contents
    // below. A test can then tell from the packed ids, 7 or 9, which of the two was taken.
    s.metallicIds[1] = 7, s.metallicAmounts[1] = 12.5f;
    s.extraValues[1] = 250.0f;
    s.status = 1;
    s.coatCode = coat_code;
    // Four different bytes, so a change of byte order or a partial copy would be visible.
    s.tail = 0x01020304;
    PackStepRecord(s, core::DBStepRecordBuffer);
    DBSlotView v;
    UnpackSlotView(core::DBStepRecordBuffer2, v);
    v.slotIds[2] = 9, v.slotLayer[2] = 1, v.slotClass[2] = 2, v.slotAmounts[2] = 30.0f;
    PackSlotView(v, core::DBStepRecordBuffer2);
    DBCommentRecord c;
    UnpackCommentRecord(core::DBCommentRecordBuffer, c);
    std::strcpy(c.comment, "stored comment");
    // Distinct values at every position, fractional so that no integer reading passes.
    for (int i = 0; i < 10; ++i) c.targetTexture[i] = 1.5f + i, c.stepTexture[i] = 11.5f + i;
    // The four value groups cover separate ranges, from 1.5, 11.5, 80.25 and 90.75 upwards, so a
    // target value cannot pass for a step value.
    for (int i = 0; i < 6; ++i) c.targetImageValues[i] = 80.25f + i, c.stepImageValues[i] = 90.75f + i;
    c.auxMaterialIds[3] = 5, c.auxMaterialAmounts[3] = 1.5f;
    PackCommentRecord(c, core::DBCommentRecordBuffer);
    // Index 0 is the first image angle, which travels in the main record; index 2 is the third,
    // which does not.
    DBEntryImageBlocks.Rows[0][3][2] = 1.25f;
    DBStepImageBlocks.Histogram[2][1][2][3] = 99;  // image angle 3: the companion
  }
};

TEST_F(MeasuredDataPlaceTest, PackingCopiesTheEntryAndLeavesTheRecordsOwnFields) {
  LoadedEntry(kCoatTwoCoat);
  // Operation 0 goes from the database buffers to the measured-data record, operation 1 goes back.
  ASSERT_EQ(SwapMeasuredDataWithDatabase(0), 0);
  const auto r = RecordBytes();
  EXPECT_EQ(r.at(0), 0xEE);  // the target name stays
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()) + 160), "ENTRY THREE");
  // Geometry 9, band 30 is float number 309, so its offset is 288 + 1236 = 1524. It is the last
  // float before the image block at 1528.
  EXPECT_FLOAT_EQ(F32At(r, 288 + 4 * (31 * 9 + 30)), 0.39f);  // every geometry: a straight copy
  EXPECT_FLOAT_EQ(F32At(r, 19312), 0.4f);
  EXPECT_FLOAT_EQ(F32At(r, 38336), 0.9f);
  // The rows are eight floats wide, so cell [3][2] is element 26, 104 bytes after the start of the
  // rows.
  EXPECT_FLOAT_EQ(F32At(r, 1528 + 1568 + 4 * (3 * 8 + 2)), 1.25f);
  // The record stores Sg, Sa, Si per angle; the comment record Sg, Si, Sa.
  const int comment_position[10] = {0, 2, 1, 3, 5, 4, 6, 8, 7, 9};
  for (int k = 0; k < 10; ++k) {
    EXPECT_FLOAT_EQ(F32At(r, 19272 + 4 * k), 1.5f + comment_position[k]) << k;
    EXPECT_FLOAT_EQ(F32At(r, 38296 + 4 * k), 11.5f + comment_position[k]) << k;
  }
  for (int i = 0; i < 6; ++i) {  // the six image values as floats
    EXPECT_FLOAT_EQ(F32At(r, 19248 + 4 * i), 80.25f + i) << i;
    EXPECT_FLOAT_EQ(F32At(r, 38272 + 4 * i), 90.75f + i) << i;
  }
  // Three four-byte ids are followed by their float amounts 12 bytes later; index 1 is the
  // metallic set in LoadedEntry.
  EXPECT_EQ(I32At(r, 39624 + 4), 7);
  EXPECT_FLOAT_EQ(F32At(r, 39624 + 12 + 4), 12.5f);
  EXPECT_EQ(I16At(r, 39696 + 4), -1);  // a grouped step has no slot formula
  EXPECT_EQ(I16At(r, 39816 + 6), 5);
  EXPECT_FLOAT_EQ(F32At(r, 39856 + 12), 1.5f);
  EXPECT_FLOAT_EQ(F32At(r, 39896 + 8 + 4), 250.0f);  // the step values, carried whole
  EXPECT_EQ(I16At(r, 39912), 1);
  EXPECT_EQ(I16At(r, 39914), 0);
  EXPECT_EQ(I32At(r, 39916), 0x01020304);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()) + 39920), "stored comment");
  // Only the first 128 bytes of the comment area are written.
  EXPECT_EQ(r.at(39920 + 128), 0xEE);  // the comment's second half stays
  EXPECT_EQ(r.at(40176), 0xEE);        // no job values
  const auto c = CompanionBytes();
  // Histogram cell [1][2][3] is element (1 * 20 + 2) * 20 + 3 = 443, at two bytes each 886 bytes
  // into the array.
  EXPECT_EQ(I16At(c, 35440 + 3392 + 16000 + ((1 * 20 + 2) * 20 + 3) * 2), 99);

  core::MeasureConditions.MeasureType = 2;  // no companion
  // The companion is refilled because the first swap wrote to it; with this type it must stay
  // untouched from end to end.
  std::memset(core::MeasureDataImageRecordBuffer, 0xEE, sizeof core::MeasureDataImageRecordBuffer);
  ASSERT_EQ(SwapMeasuredDataWithDatabase(0), 0);
  EXPECT_EQ(CompanionBytes(), std::vector<std::uint8_t>(core::kMeasureDataImageRecordSize, 0xEE));
  EXPECT_EQ(SwapMeasuredDataWithDatabase(2), -1);
}

TEST_F(MeasuredDataPlaceTest, SlotViewStepsPackTheirSlots) {
  LoadedEntry(kCoatMultiLayer);
  ASSERT_EQ(SwapMeasuredDataWithDatabase(0), 0);
  const auto r = RecordBytes();
  // The slot areas follow one another for 15 slots: two-byte ids at 39696, one-byte layers at
  // 39726, one-byte classes at 39741 and float amounts at 39756. Slot 2 therefore lies 4, 2, 2 and
  // 8 bytes into them.
  EXPECT_EQ(I16At(r, 39696 + 4), 9);
  EXPECT_EQ(r.at(39726 + 2), 1);
  EXPECT_EQ(r.at(39741 + 2), 2);
  EXPECT_FLOAT_EQ(F32At(r, 39756 + 8), 30.0f);
  // The step buffer still holds id 7 in its grouped view, but the coat code selects the slot view,
  // so that id must not be packed.
  EXPECT_EQ(I32At(r, 39624 + 4), -1);  // the formula area holds no grouped formula
  EXPECT_EQ(I16At(r, 39914), 104);
}

TEST_F(MeasuredDataPlaceTest, UnpackingRestoresTheEntryWithItsColourValues) {
  LoadedEntry(kCoatMultiLayer);
  ASSERT_EQ(SwapMeasuredDataWithDatabase(0), 0);
  // Taken before the buffers are cleared, since the image bytes of the step record are compared
  // with it at the end.
  const std::vector<std::uint8_t> step_before(core::DBStepRecordBuffer, core::DBStepRecordBuffer + kDBStepRecordSize);
  // Everything the entry consists of is emptied, so each value found after the second swap must
  // have come from the measured-data record and its companion.
  core::ClearDbHeaderBuffers();
  core::ClearDbStepBuffers();
  core::ClearDbCommentBuffer();
  std::memset(&DBEntryImageBlocks, 0, sizeof DBEntryImageBlocks);
  std::memset(&DBStepImageBlocks, 0, sizeof DBStepImageBlocks);

  ASSERT_EQ(SwapMeasuredDataWithDatabase(1), 0);
  static DBHeaderRecord h;
  DBStepRecord s;
  DBSlotView v;
  DBCommentRecord c;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
  UnpackStepRecord(core::DBStepRecordBuffer, s);
  UnpackSlotView(core::DBStepRecordBuffer2, v);
  UnpackCommentRecord(core::DBCommentRecordBuffer, c);
  EXPECT_STREQ(h.headerText3, "ENTRY THREE");
  EXPECT_FLOAT_EQ(h.targetSpectra[9][30], 0.39f);
  EXPECT_FLOAT_EQ(s.substrateSpectra[4][0], 0.9f);
  // The coat code must come back with the slots, because it decides whether a step's formula is
  // read from the slot view.
  EXPECT_EQ(s.coatCode, kCoatMultiLayer);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.tail, 0x01020304);
  EXPECT_FLOAT_EQ(s.extraValues[1], 250.0f);
  EXPECT_EQ(v.slotIds[2], 9);
  EXPECT_FLOAT_EQ(v.slotAmounts[2], 30.0f);
  EXPECT_STREQ(c.comment, "stored comment");
  // The values are in the comment record's own order again, so the reordering done when packing
  // has to be reversed exactly when unpacking.
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(c.targetTexture[i], 1.5f + i) << i;
    EXPECT_FLOAT_EQ(c.stepTexture[i], 11.5f + i) << i;
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(c.targetImageValues[i], 80.25f + i) << i;
    EXPECT_FLOAT_EQ(c.stepImageValues[i], 90.75f + i) << i;
  }
  EXPECT_EQ(c.auxMaterialIds[3], 5);
  EXPECT_FLOAT_EQ(DBEntryImageBlocks.Rows[0][3][2], 1.25f);
  EXPECT_EQ(DBStepImageBlocks.Histogram[2][1][2][3], 99);
  // The first image angle is also in the step record, as a write would store it.
  EXPECT_EQ(std::vector<std::uint8_t>(core::DBStepRecordBuffer + layout::kStepImage,
                                      core::DBStepRecordBuffer + layout::kStepImage + kImageStatBlockSize),
            std::vector<std::uint8_t>(step_before.begin() + layout::kStepImage,
                                      step_before.begin() + layout::kStepImage + kImageStatBlockSize));

  // L*a*b* of the stored spectra for the five geometries in use; the others as the buffers held them.
  for (int g = 0; g < 5; ++g) {
    core::Spectrum31 target{}, trial{};
    for (int b = 0; b < 31; ++b) target[b] = h.targetSpectra[g][b], trial[b] = s.trialSpectra[g][b];
    // The expected values come from the floats in the unpacked records, in double precision, and
    // are narrowed only for the comparison.
    const core::ColourTriple t = Lab(target.data()), p = Lab(trial.data());
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(h.targetLab[g][k], static_cast<float>(t[k])) << g;
      EXPECT_FLOAT_EQ(s.trialLab[g][k], static_cast<float>(p[k])) << g;
    }
  }
  // Guards against a comparison in which both sides are zero.
  EXPECT_GT(h.targetLab[0][0], 0.0f);
  // GeometryCount is 5, so index 5 is the first geometry not computed. Its spectrum was restored
  // as 0.35, yet its colour stays at the zero of the cleared buffer.
  EXPECT_EQ(h.targetLab[5][0], 0.0f);
}

}  // namespace
}  // namespace database::testing
