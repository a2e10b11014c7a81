/*
 * Checks how a work's target data is stored: an entry of the global work table goes out to a main
 * record, a complex record, up to three image records and a tolerance record, and comes back from
 * them. The tests fill an entry, call AccessTargetData with a mode, then compare raw bytes at
 * fixed offsets or the entry after a read. Reads and writes share global record buffers, so some
 * tests leave another work's bytes there to see whether they leak. Record 200 holds the defaults
 * for new works, reached through AccessDefaultTargetRecord. MeasureConditions decides how many
 * image files take part.
 */
#include "core/data/records/target_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace core {
namespace {

using testing::F32At;
using testing::F64At;
using testing::I16At;
using testing::I32At;

// Gives each test a known measuring setup and helpers that create the files and cut single records
// out of them. The files are only created when a test calls CreateFamily, because some tests
// depend on files being absent.
class TargetFilesTest : public testing::DataFolderTest {
 protected:
  // Type 8 brings all three image files into use, and a geometry count of 10 lets all ten angle
  // weights reach the record. Both are set after the base SetUp so that nothing done there can
  // replace them; tests that need other values change them before their first access.
  void SetUp() override {
    DataFolderTest::SetUp();
    MeasureConditions.MeasureType = 8;
    MeasureConditions.GeometryCount = 10;
  }
  // Every file of the family, 201 zero records each.
  void CreateFamily(int images = 3) {
    // Works use records 0 to 199 and the defaults use record 200, hence 201 records here. The
    // image files get only 200, as no image record belongs to the defaults.
    Zeros(DataPathTable.TDdataPath, kTargetRecordSize, 201);
    Zeros(DataPathTable.TDCdataPath, kTargetComplexRecordSize, 201);
    Zeros(DataPathTable.TLdataPath, kToleranceRecordSize, 201);
    const std::string* img[] = {&DataPathTable.TDdataImagePath, &DataPathTable.TDdataImage2Path,
                                &DataPathTable.TDdataImage3Path};
    // Image files are created in order, so images = 2 leaves the third one absent. The argument
    // must stay between 0 and 3, because the pointer array has three entries.
    for (int a = 0; a < images; ++a) Zeros(*img[a], kImageDataRecordSize, 200);
  }
  static std::vector<std::uint8_t> Record(const std::string& path, std::size_t size, int n) {
    // Loads the whole file and copies the bytes from n * size up to (n + 1) * size. The file must
    // hold at least n + 1 whole records; the iterators are not checked against its end.
    const auto all = Bytes(path);
    return std::vector<std::uint8_t>(all.begin() + n * size, all.begin() + (n + 1) * size);
  }
};

// Known values in every field group of a work.
void FillWork(WorkRecord& w, int seed) {
  // Zeroing the whole struct also clears its padding, so the round-trip test can compare whole
  // groups with memcmp. Fields not set below are therefore known to be zero.
  std::memset(&w, 0, sizeof w);
  const double s = seed;
  platform::text::CopyToField("Work " + std::to_string(seed), w.Name);
  // Each cell gets its own value because the column index stays below 100: with seed 199, row 9
  // and column 30 give 199 + 900 + 30 + 0.5 = 1129.5. The fractions used here are exact in binary,
  // so the tests can compare with plain equality.
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) w.TargetSpectra[g][b] = s + g * 100 + b + 0.5;
  w.SubstrateSpectra[9][30] = -1.25;
  // The ids depend on the seed, the amounts do not: with seed 199, slot 14 gets id 213 and amount
  // 14.25.
  for (int i = 0; i < kGroupedSlots; ++i) w.TargetFormula.Ids[i] = seed + i, w.TargetFormula.Amounts[i] = i + 0.25;
  w.SelectedOutput = 42;
  w.JobDouble5208 = 1.25, w.JobDouble5216 = 2.25, w.JobDouble5224 = 3.25, w.HidingPowerValue = 7.75;
  w.JobFloats5240[1] = 0.25f;
  w.JobDouble5248 = 9.5;
  w.MinimumPercent[3] = 3.0f;
  w.JobInt16_5272 = -2, w.DumperSetting = 50, w.DualCondition = 2, w.JobInt16_5288 = 77;
  // Here and below, the last element of an array is often the one that is set. Its offset in the
  // record then proves the array's length as well as its start.
  w.TextureWeights[9] = 99;
  w.JobInt16_5294[4] = -5;
  // Negative values in one-byte flags show whether the sign survives: -1 must be stored as 0xFF
  // and come back as -1, not 255.
  w.FormulaSlotFlags[0] = 1, w.FormulaSlotFlags[6] = -1, w.FormulaSlotFlags[14] = -7;
  w.JobMode = 1, w.Illuminant = 2, w.Observer = 1, w.SelfLearning = 1;
  w.OpenAtTrialOutput = 1, w.CalculationMode = 1000;
  w.AngleWeights[0] = 10, w.AngleWeights[9] = 100;
  w.WorkEditionFlag = 1, w.WorkListRows[0] = 17, w.WorkListRows[1] = 4321, w.SolidCoatKind = 2;
  w.PriorityOn = 1, w.PriorityIntensities[0] = 5, w.PriorityIntensities[18] = 200;
  w.CoatType = 108, w.CorrectionType = 3, w.AppendMode = 4, w.WarningMessage = 1;
  w.ClassLists[0][0] = 1, w.ClassLists[3][4] = 1;
  w.JobInt16_6044 = 6, w.MinimumDeOptimize = 1, w.HidingPowerOptimize = 1, w.JobInt16_6050 = -9;
  w.MaximumPercent[0] = 90.0f;
  w.KeepRatio = 12.5;
  platform::text::CopyToField("header one", w.HeaderText1);
  platform::text::CopyToField("h2", w.HeaderText2);
  platform::text::CopyToField("header three", w.HeaderText3);
  platform::text::CopyToField("h4", w.HeaderText4);
  platform::text::CopyToField("header five", w.HeaderText5);
  w.JobFlags[0] = 1, w.JobFlags[2] = 1;
  w.JobInt16_6302 = 302;
  w.Tolerance.DeltaEab[0] = 1.0f, w.Tolerance.Din6175[9] = 0.7f, w.Tolerance.DeltaEFormula = 3;
  w.Tolerance.GravFactor[9] = 150;
  w.ColorantCounts[7] = 8;
  w.SelectionStates[0][0] = 1, w.SelectionStates[7][99] = -1;
  platform::text::CopyToField("complex", w.ComplexText);
  w.TargetSlotFormula.Ids[14] = 99, w.TargetSlotFormula.Layers[0] = 1, w.TargetSlotFormula.Classes[14] = 3;
  w.TargetSlotFormula.Amounts[14] = 0.125;
  w.ComplexDouble31728 = 6.5;
  w.SlotFlags[14] = -1;
  w.ExtraIds[9] = 55, w.ExtraAmounts[0] = 0.5f, w.ExtraFlags[9] = 1;
  // 127 characters and the terminator fill the 128 bytes of this field, from 33414 up to the next
  // field at 33542. It is the longest text that fits.
  platform::text::CopyToField(std::string(127, 'L'), w.LongText);
  w.ComplexInt16_33542 = 1, w.ComplexBlock33544[47] = 0xAA, w.ComplexBlock33592[15] = 0xBB;
  w.ComplexInt32_33608 = -1, w.ComplexInt16_33612 = 12, w.ComplexInt16_33614 = 14;
  platform::text::CopyToField("short three", w.ShortTexts[2]);
  w.ComplexBytes[3] = 4;
  // The angle index is part of each value, so two image files that were swapped, or one written
  // twice, would show up. The indices are the last ones of each block.
  for (int a = 0; a < kImageAngles; ++a) {
    w.ImageStats.BandStats[a][3][6][13] = a + 0.5f;
    w.ImageStats.Rows[a][3][7] = a + 1.5f;
    w.ImageStats.Histogram[a][19][19][19] = static_cast<std::int16_t>(a + 100);
    w.ImageStats.HistogramRanges[a][2][1] = a + 2.5f;
  }
  w.ImageValues[0] = 88.5f, w.ImageValues[5] = 0.75f;
  w.TextureValues[kTextureG] = 0.9f;
  // The two values differ on purpose, since these fields change places between memory and record;
  // equal values would hide a missing swap.
  w.TextureValues[kTextureSa15] = 0.25f, w.TextureValues[kTextureSi15] = 0.5f;
}

TEST_F(TargetFilesTest, GoldenOffsetsAndRoundTripOfWorks0And199) {
  CreateFamily();
  // 0 and 199 are the first and last valid works, so an error in computing the record position
  // shows at one end or the other.
  for (int work : {0, 199}) {
    FillWork(WorkTable[work], work);
    ASSERT_EQ(AccessTargetData(work, kTargetWrite), 0);
    const auto r = Record(DataPathTable.TDdataPath, kTargetRecordSize, work);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data())), "Work " + std::to_string(work));
    EXPECT_EQ(F64At(r, 64), work + 0.5);
    // Last cell of the block: 31 * 9 + 30 = 309 doubles after 64 is offset 2536, directly before
    // the substrate block at 2544.
    EXPECT_EQ(F64At(r, 64 + (31 * 9 + 30) * 8), work + 930.5);
    EXPECT_EQ(F64At(r, 2544 + (31 * 9 + 30) * 8), -1.25);
    EXPECT_EQ(I32At(r, 5024), 42);
    EXPECT_EQ(I32At(r, 5028), work);
    // Ids take 4 bytes each from 5028, so slot 6 lies at 5028 + 24 = 5052. Fifteen of them end at
    // 5088, where the 8-byte amounts begin; slot 6 of those is at 5088 + 48 = 5136.
    EXPECT_EQ(I32At(r, 5052), work + 6);
    EXPECT_EQ(I32At(r, 5064), work + 9);
    EXPECT_EQ(I32At(r, 5076), work + 12);
    EXPECT_EQ(F64At(r, 5088), 0.25);
    EXPECT_EQ(F64At(r, 5136), 6.25);
    EXPECT_EQ(F64At(r, 5160), 9.25);
    EXPECT_EQ(F64At(r, 5184 + 16), 14.25);
    EXPECT_EQ(F64At(r, 5208), 1.25);
    EXPECT_EQ(F64At(r, 5216), 2.25);
    EXPECT_EQ(F64At(r, 5224), 3.25);
    EXPECT_EQ(F64At(r, 5232), 7.75);
    EXPECT_EQ(F32At(r, 5244), 0.25f);
    EXPECT_EQ(F64At(r, 5248), 9.5);
    EXPECT_EQ(F32At(r, 5268), 3.0f);
    EXPECT_EQ(I16At(r, 5272), -2);
    EXPECT_EQ(I16At(r, 5274), 50);
    EXPECT_EQ(I16At(r, 5276), 2);
    EXPECT_EQ(r[5287], 99);
    EXPECT_EQ(I16At(r, 5288), 77);
    EXPECT_EQ(I16At(r, 5302), -5);
    EXPECT_EQ(r[5304], 1);
    EXPECT_EQ(r[5310], 0xFF);  // -1 as a signed byte
    EXPECT_EQ(static_cast<std::int8_t>(r[5318]), -7);
    EXPECT_EQ(r[5319], 1);
    EXPECT_EQ(I32At(r, 5320), 2);
    EXPECT_EQ(I32At(r, 5324), 1);
    EXPECT_EQ(I32At(r, 5328), 1);
    EXPECT_EQ(I16At(r, 5332), 1);
    EXPECT_EQ(I16At(r, 5334), 1000);
    EXPECT_EQ(I16At(r, 5932), 10);
    EXPECT_EQ(I16At(r, 5950), 100);
    EXPECT_EQ(I16At(r, 5952), 1);
    EXPECT_EQ(I16At(r, 5954), 17);
    EXPECT_EQ(I16At(r, 5956), 4321);
    EXPECT_EQ(I16At(r, 5958), 2);
    EXPECT_EQ(r[5972], 1);
    EXPECT_EQ(r[5973], 5);
    EXPECT_EQ(r[5991], 200);
    EXPECT_EQ(I32At(r, 5992), 108);
    EXPECT_EQ(I32At(r, 5996), 3);
    EXPECT_EQ(I16At(r, 6000), 4);
    EXPECT_EQ(I16At(r, 6002), 1);
    EXPECT_EQ(I16At(r, 6004), 1);
    // Rows hold five 16-bit values, so element [3][4] is number 19 and lies at 6004 + 38 = 6042.
    EXPECT_EQ(I16At(r, 6042), 1);
    EXPECT_EQ(I16At(r, 6044), 6);
    EXPECT_EQ(I16At(r, 6046), 1);
    EXPECT_EQ(I16At(r, 6048), 1);
    EXPECT_EQ(I16At(r, 6050), -9);
    EXPECT_EQ(F32At(r, 6052), 90.0f);
    EXPECT_EQ(F64At(r, 6072), 12.5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[6080])), "header one");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[6144])), "h2");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[6176])), "header three");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[6240])), "h4");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[6272])), "header five");
    EXPECT_EQ(r[6298], 1);
    EXPECT_EQ(r[6300], 1);
    EXPECT_EQ(I16At(r, 6302), 302);
    EXPECT_EQ(F32At(r, 6304), 1.0f);
    // The tolerance block inside the main record has the same inner layout as a TLdata record, so
    // offset 896 within it is the formula number in both files.
    EXPECT_EQ(I16At(r, 6304 + 718), 150);
    EXPECT_EQ(F32At(r, 6304 + 884), 0.7f);
    EXPECT_EQ(I16At(r, 6304 + 896), 3);

    const auto c = Record(DataPathTable.TDCdataPath, kTargetComplexRecordSize, work);
    EXPECT_EQ(I32At(c, 28), 8);
    EXPECT_EQ(c[32], 1);
    // Rows are 200 bytes apart, which puts row 7 at 32 + 7 * 200 = 1432. The stored -1 reads as
    // 0xFF because the vector holds unsigned bytes.
    EXPECT_EQ(c[1432 + 99], 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c[1634])), "complex");
    EXPECT_EQ(I16At(c, 1698 + 28), 99);
    EXPECT_EQ(c[1728], 1);
    // The record spaces these arrays for 3000 entries although only 15 slots are filled in memory:
    // one-byte arrays start at 1728 and 4728, and the doubles run from 7728 to 7728 + 3000 * 8 =
    // 31728. Packing them to 15 entries would move every later field.
    EXPECT_EQ(c[4728 + 14], 3);
    EXPECT_EQ(F64At(c, 7728 + 112), 0.125);
    EXPECT_EQ(F64At(c, 31728), 6.5);
    EXPECT_EQ(c[33328 + 14], 0xFF);
    EXPECT_EQ(I16At(c, 33344 + 18), 55);
    EXPECT_EQ(F32At(c, 33364), 0.5f);
    EXPECT_EQ(c[33404 + 9], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c[33414])), std::string(127, 'L'));
    EXPECT_EQ(I16At(c, 33542), 1);
    EXPECT_EQ(c[33544 + 47], 0xAA);
    EXPECT_EQ(c[33592 + 15], 0xBB);
    EXPECT_EQ(I32At(c, 33608), -1);
    EXPECT_EQ(I16At(c, 33612), 12);
    EXPECT_EQ(I16At(c, 33614), 14);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&c[33680])), "short three");
    EXPECT_EQ(c[33715], 4);

    const std::string* img[] = {&DataPathTable.TDdataImagePath, &DataPathTable.TDdataImage2Path,
                                &DataPathTable.TDdataImage3Path};
    for (int a = 0; a < kImageAngles; ++a) {
      const auto im = Record(*img[a], kImageDataRecordSize, work);
      // Each file holds one angle, so the angle index is not part of the offset. Element
      // [3][6][13] is number (3 * 7 + 6) * 14 + 13 = 391, at byte 1564. The last histogram cell is
      // number 7999 of the 16-bit values from 1696, at byte 17694.
      EXPECT_EQ(F32At(im, 1564), a + 0.5f);
      EXPECT_EQ(F32At(im, 1692), a + 1.5f);
      EXPECT_EQ(I16At(im, 17694), a + 100);
      EXPECT_EQ(F32At(im, 17716), a + 2.5f);
    }
    const auto im1 = Record(*img[0], kImageDataRecordSize, work);
    EXPECT_EQ(F32At(im1, 17720), 88.5f);
    EXPECT_EQ(F32At(im1, 17740), 0.75f);
    EXPECT_EQ(F32At(im1, 17780), 0.9f);
    // The record stores Sg, Sa, Si per angle; memory holds Sg, Si, Sa.
    EXPECT_EQ(F32At(im1, 17744 + 4), 0.25f);
    EXPECT_EQ(F32At(im1, 17744 + 8), 0.5f);
    // TLdata receives the work's own tolerance.
    const auto tl = Record(DataPathTable.TLdataPath, kToleranceRecordSize, work);
    EXPECT_EQ(F32At(tl, 0), 1.0f);
    EXPECT_EQ(I16At(tl, 896), 3);
  }
  // Read back: every stored field returns, the illuminant and observer become 99.
  for (int work : {0, 199}) {
    // Without clearing the slot first, a field that the read forgets would still hold the value
    // written above and the comparison would pass.
    ClearWorkSlot(work);
    ASSERT_EQ(AccessTargetData(work, kTargetRead), 0);
    WorkRecord expected;
    FillWork(expected, work);
    const WorkRecord& w = WorkTable[work];
    EXPECT_STREQ(w.Name, expected.Name);
    EXPECT_EQ(std::memcmp(w.TargetSpectra.data(), expected.TargetSpectra.data(), sizeof w.TargetSpectra), 0);
    EXPECT_EQ(std::memcmp(&w.TargetFormula, &expected.TargetFormula, sizeof w.TargetFormula), 0);
    EXPECT_EQ(w.FormulaSlotFlags[6], -1);
    EXPECT_EQ(w.FormulaSlotFlags[14], -7);
    EXPECT_EQ(w.SelectionStates[7][99], -1);
    // FillWork set 2 and 1 and the record holds them, yet the read does not hand them back. Code
    // that needs the stored values cannot take them from the entry after a read.
    EXPECT_EQ(w.Illuminant, 99);
    EXPECT_EQ(w.Observer, 99);
    EXPECT_EQ(w.CoatType, 108);
    EXPECT_EQ(w.KeepRatio, 12.5);
    EXPECT_EQ(w.JobInt16_6050, -9);
    EXPECT_EQ(w.WorkEditionFlag, 1);
    EXPECT_EQ(w.WorkListRows[1], 4321);
    EXPECT_EQ(std::memcmp(&w.Tolerance, &expected.Tolerance, sizeof w.Tolerance), 0);
    EXPECT_EQ(std::memcmp(&w.TargetSlotFormula, &expected.TargetSlotFormula, sizeof w.TargetSlotFormula), 0);
    EXPECT_STREQ(w.LongText, expected.LongText);
    EXPECT_EQ(w.ExtraFlags[9], 1);
    EXPECT_EQ(w.ComplexInt32_33608, -1);
    EXPECT_EQ(std::memcmp(&w.ImageStats, &expected.ImageStats, sizeof w.ImageStats), 0);
    EXPECT_EQ(w.ImageValues[0], 88.5f);
    EXPECT_EQ(w.TextureValues[kTextureG], 0.9f);
    EXPECT_EQ(w.TextureValues[kTextureSa15], 0.25f);
    EXPECT_EQ(w.TextureValues[kTextureSi15], 0.5f);
  }
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TargetFilesTest, MeasureTypeChoosesTheImageFiles) {
  struct Case {
    int measure_type, images;
  };
  for (const Case& c :
       {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{5, 2}, Case{6, 3}, Case{7, 2}, Case{8, 3}}) {
    // Files left by the preceding case would satisfy the next one, so each case starts from an
    // emptied folder.
    std::filesystem::remove_all(Host(DataFolder + "\\WorkData"));
    MeasureConditions.MeasureType = c.measure_type;
    if (c.images > 0) {
      // Creating one file fewer proves that the last expected image file is needed; the success
      // below, with exactly c.images files, proves that no further one is. Type 3, for example,
      // fails with one image file and works with two.
      CreateFamily(c.images - 1);
      EXPECT_EQ(AccessTargetData(5, kTargetRead), -1) << c.measure_type;  // one image file short
    }
    CreateFamily(c.images);
    EXPECT_EQ(AccessTargetData(5, kTargetRead), 0) << c.measure_type;
    EXPECT_EQ(AccessTargetData(5, kTargetWrite), 0) << c.measure_type;
  }
  EXPECT_TRUE(Shown().empty());  // an open failure shows nothing
}

TEST_F(TargetFilesTest, NameAnglesAndToleranceRules) {
  CreateFamily();
  // A name of 64 non-zero bytes reads as 63 characters.
  std::vector<std::uint8_t> record(kTargetRecordSize, 0);
  // The name fills its 64 bytes without a terminator. The read has to give up the last character
  // for one, or the string would run on into the next field.
  std::fill_n(record.begin(), 64, 'N');
  platform::fs::RecordFile td;
  ASSERT_TRUE(td.Open(DataPathTable.TDdataPath, kTargetRecordSize, platform::fs::RecordFile::Access::ReadWrite));
  ASSERT_TRUE(td.Write(4, record));
  td.Close();
  ASSERT_EQ(AccessTargetData(4, kTargetRead), 0);
  EXPECT_EQ(std::string(WorkTable[4].Name), std::string(63, 'N'));

  // Five matching geometries: the weights 6 to 10 of the buffer stay as they were.
  MeasureConditions.GeometryCount = 5;
  for (int i = 0; i < 10; ++i) WorkTable[4].AngleWeights[i] = static_cast<std::int16_t>(i + 1);
  // Weights are 16-bit values from 5932, so the sixth starts at 5932 + 5 * 2 = 5942. The 0x5A
  // pattern marks the last five; bytes that keep it were not touched by the write.
  std::memset(TargetRecordBuffer + 5942, 0x5A, 10);
  ASSERT_EQ(AccessTargetData(4, kTargetWrite), 0);
  EXPECT_EQ(I16At(std::vector<std::uint8_t>(TargetRecordBuffer, TargetRecordBuffer + kTargetRecordSize), 5940), 5);
  for (int i = 5942; i < 5952; ++i) EXPECT_EQ(TargetRecordBuffer[i], 0x5A);

  // A write puts the work's own tolerance into TLdata even when the edit buffer was last
  // filled from another work.
  WorkTable[9].Tolerance.DeltaEab[0] = 9.0f;
  ASSERT_EQ(AccessTargetData(9, kTargetWrite), 0);
  // 7.0 and 9.0 tell the two works apart. If the write of work 7 took its tolerance from the edit
  // buffer, record 7 would come out as 9.0.
  WorkTable[7].Tolerance.DeltaEab[0] = 7.0f;
  ASSERT_EQ(AccessTargetData(9, kTargetReadBuffers), 0);  // the edit buffer now holds work 9's record
  ASSERT_EQ(AccessTargetData(7, kTargetWrite), 0);
  EXPECT_EQ(F32At(Record(DataPathTable.TLdataPath, kToleranceRecordSize, 7), 0), 7.0f);
  EXPECT_EQ(F32At(Record(DataPathTable.TLdataPath, kToleranceRecordSize, 9), 0), 9.0f);
}

TEST_F(TargetFilesTest, ShortReadsNeverKeepAnotherWorksBytes) {
  CreateFamily();
  FillWork(WorkTable[0], 3);
  ASSERT_EQ(AccessTargetData(0, kTargetWrite), 0);
  ASSERT_EQ(AccessTargetData(0, kTargetRead), 0);  // the buffers now hold work 0's records
  // TDdata ends half-way into record 5; TDCdata holds only four records.
  std::filesystem::resize_file(Host(DataPathTable.TDdataPath), 5 * kTargetRecordSize + 3000);
  std::filesystem::resize_file(Host(DataPathTable.TDCdataPath), 4 * kTargetComplexRecordSize);
  ASSERT_EQ(AccessTargetData(5, kTargetRead), 0);  // a short read is no failure
  const WorkRecord& w = WorkTable[5];
  // The buffers held 108 here from work 0. A zero shows that the part the file could not supply
  // was cleared instead of being left over.
  EXPECT_EQ(w.CoatType, 0);
  EXPECT_EQ(w.KeepRatio, 0.0);
  EXPECT_EQ(w.Tolerance.DeltaEab[0], 0.0f);
  EXPECT_EQ(w.ColorantCounts[7], 0);
  EXPECT_EQ(w.LongText[0], 0);
  EXPECT_EQ(w.TargetSpectra[0][0], 0.0);  // inside the part that was read: the file's zeros
}

TEST_F(TargetFilesTest, WritesNeverTruncateAndRefuseOutOfRangeWorks) {
  CreateFamily();
  FillWork(WorkTable[10], 10);
  ASSERT_EQ(AccessTargetData(10, kTargetWrite), 0);
  // Writes a lower record after a higher one. If opening for writing cut the file, or the write
  // ended it after record 3, record 10 and the defaults in record 200 would be lost.
  ASSERT_EQ(AccessTargetData(3, kTargetWrite), 0);
  EXPECT_EQ(*platform::fs::FileSize(DataPathTable.TDdataPath), 201 * kTargetRecordSize);
  EXPECT_EQ(I32At(Record(DataPathTable.TDdataPath, kTargetRecordSize, 10), 5992), 108);

  const auto before = Bytes(DataPathTable.TDdataPath);
  // Work 200 is refused even though the files have such a record, because it holds the defaults
  // and must not be overwritten as if it were a work.
  for (int work : {-1, 200, 100000}) {
    for (int mode : {kTargetRead, kTargetWrite, kTargetReadBuffers, kTargetWriteBuffers})
      EXPECT_EQ(AccessTargetData(work, mode), -1) << work << " " << mode;
  }
  EXPECT_EQ(Bytes(DataPathTable.TDdataPath), before);
  // With a valid work, a mode outside the four known ones returns 0 rather than an error, so a 0
  // alone does not prove that data was moved.
  EXPECT_EQ(AccessTargetData(3, 4), 0);
  EXPECT_EQ(AccessTargetData(3, -1), 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(TargetFilesTest, BufferWriteCreatesOnlyTheRecordFiles) {
  MeasureConditions.MeasureType = 0;
  ClearTargetData(1);
  ASSERT_EQ(AccessTargetData(2, kTargetWriteBuffers), 0);
  // Writing record 2 into a new file makes it three records long, as the position is counted from
  // the start.
  EXPECT_EQ(*platform::fs::FileSize(DataPathTable.TDdataPath), 3 * kTargetRecordSize);
  EXPECT_TRUE(platform::fs::FileExists(DataPathTable.TLdataPath));
  // A write creates nothing.
  std::filesystem::remove_all(Host(DataFolder + "\\WorkData"));
  std::filesystem::create_directories(Host(DataFolder + "\\WorkData"));
  EXPECT_EQ(AccessTargetData(2, kTargetWrite), -1);
  EXPECT_FALSE(platform::fs::FileExists(DataPathTable.TDdataPath));
  // With image angle 1 in use and no image file, the buffer write stops before TLdata.
  MeasureConditions.MeasureType = 1;
  // The result shows the order of the steps: main and complex files are created first, then the
  // image file is missing, and the tolerance file is not reached. Files created before the failure
  // remain.
  EXPECT_EQ(AccessTargetData(2, kTargetWriteBuffers), -1);
  EXPECT_TRUE(platform::fs::FileExists(DataPathTable.TDdataPath));
  EXPECT_TRUE(platform::fs::FileExists(DataPathTable.TDCdataPath));
  EXPECT_FALSE(platform::fs::FileExists(DataPathTable.TLdataPath));
}

// A restart must not lose a database-edit job's guards: the open mode and the coat choice go
// out with the target and come back from it, each work its own.
TEST_F(TargetFilesTest, ATouchJobsOpenModeAndCoatChoiceGoWithItsTarget) {
  CreateFamily();
  WorkDbMode.fill(0);
  WorkCoatTypeChosen.fill(0);
  // These two values live in global arrays beside the work table, not in the work entry, so the
  // complex record must carry them separately. Works 7 and 8 get different modes to show that each
  // keeps its own.
  WorkDbMode[7] = 2;
  WorkCoatTypeChosen[7] = 1;
  WorkDbMode[8] = 1;
  for (int work : {7, 8}) ASSERT_EQ(AccessTargetData(work, kTargetWrite), 0);
  const auto c = Record(DataPathTable.TDCdataPath, kTargetComplexRecordSize, 7);
  EXPECT_EQ(c[kTargetComplexOpenModeOffset], 2);
  EXPECT_EQ(c[kTargetComplexCoatChosenOffset], 1);
  EXPECT_EQ(c[33715], 0) << "the fourth complex byte stays its own";
  WorkDbMode.fill(0);
  // Filled with the opposite of what most records hold, so a 0 for works 8 and 9 can only come
  // from the read. A read that copied only non-zero bytes would leave the 1 in place.
  WorkCoatTypeChosen.fill(1);
  for (int work : {7, 8, 9}) ASSERT_EQ(AccessTargetData(work, kTargetRead), 0);
  EXPECT_EQ(WorkDbMode[7], 2);
  EXPECT_EQ(WorkCoatTypeChosen[7], 1);
  EXPECT_EQ(WorkDbMode[8], 1);
  EXPECT_EQ(WorkCoatTypeChosen[8], 0);
  EXPECT_EQ(WorkCoatTypeChosen[9], 0) << "a record of zeros has nothing chosen";
  // The arrays are global and outlive this test, so they are put back to zero for the tests after
  // it.
  WorkDbMode.fill(0);
  WorkCoatTypeChosen.fill(0);
}

TEST_F(TargetFilesTest, DefaultRecordStartsANewWork) {
  CreateFamily();
  FillWork(WorkTable[0], 1);
  WorkDbMode[0] = 2;  // a database-edit job's bytes must not reach every new work
  WorkCoatTypeChosen[0] = 1;
  WorkTable[0].SubstrateSpectra[2][5] = 0.66;
  ASSERT_EQ(AccessTargetData(0, kTargetWrite), 0);  // buffers hold a full work...
  // Marks the stretch between the calculation mode and the angle weights, 5336 to 5931, which the
  // work entry does not supply. This shows whether the default record takes it from the buffer.
  std::memset(TargetRecordBuffer + 5336, 0x77, 5932 - 5336);
  ASSERT_EQ(AccessDefaultTargetRecord(kDefaultTargetWrite), 0);  // ...written as the default, without target or name
  const auto d = Record(DataPathTable.TDdataPath, kTargetRecordSize, 200);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(F64At(d, 64), 0.0);
  // An empty formula slot is marked by id -1, not 0, so clearing the target must not simply zero
  // the ids.
  EXPECT_EQ(I32At(d, 5028), -1);
  EXPECT_EQ(F64At(d, 5088), 0.0);
  EXPECT_EQ(d[5400], 0x77);  // record-only fields kept by the write

  // New work: clear, read the default, write it as the work, read the work.
  CurrentWork = 12;
  ClearWorkSlot(CurrentWork);
  // The buffers still hold work 0's data; clearing them ensures that what work 12 receives came
  // from the default record.
  ClearTargetData(1);
  ASSERT_EQ(AccessDefaultTargetRecord(kDefaultTargetRead), 0);
  EXPECT_EQ(TargetRecordBuffer[5400], 0);  // and cleared by the read
  ASSERT_EQ(AccessTargetData(CurrentWork, kTargetWriteBuffers), 0);
  ASSERT_EQ(AccessTargetData(CurrentWork, kTargetRead), 0);
  const WorkRecord& w = WorkTable[CurrentWork];
  EXPECT_EQ(w.Name[0], 0);
  EXPECT_EQ(w.TargetSpectra[0][0], 0.0);
  EXPECT_EQ(w.TargetFormula.Ids[0], -1);
  // The substrate, coat type and tolerance are carried over from the defaults, while name, target
  // spectra and formula start empty.
  EXPECT_EQ(w.SubstrateSpectra[2][5], 0.66);
  EXPECT_EQ(w.CoatType, 108);
  EXPECT_EQ(w.Tolerance.DeltaEab[0], 1.0f);
  EXPECT_EQ(WorkDbMode[12], 0);
  EXPECT_EQ(WorkCoatTypeChosen[12], 0);
  WorkDbMode[0] = WorkCoatTypeChosen[0] = 0;

  EXPECT_EQ(AccessDefaultTargetRecord(5), 0);
  std::filesystem::remove(Host(DataPathTable.TDCdataPath));
  EXPECT_EQ(AccessDefaultTargetRecord(kDefaultTargetWrite), -1);  // never creates
  EXPECT_FALSE(platform::fs::FileExists(DataPathTable.TDCdataPath));
}

}  // namespace
}  // namespace core
