/*
 * Checks which bytes each clear function resets and which it leaves alone, and where the fields of
 * a tolerance record lie when packed. The tables and record buffers are globals, so a test first
 * fills them with a known byte pattern, calls a clear and then looks at both sides of the edges of
 * the cleared ranges. The selector passed to a clear chooses between the table and the record
 * buffers, which is why the order of calls within a test matters: a part checked as untouched must
 * not have been cleared before.
 */
#include "core/data/work_tables.h"

#include <cstring>

#include "core/data/records/record_buffers.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/touch_state.h"

namespace core {
namespace {

class WorkTablesTest : public testing::DataFolderTest {};

// Fills an object with bytes that follow from their offset, so the expected value of an untouched
// byte can be worked out later: byte 10 with seed 5 is 10 * 13 + 5 = 135. Since 13 is odd, 256
// bytes in a row are all different, and a shifted write shows up. It also writes padding, and is
// meant for plain data only.
template <class T>
void Scribble(T& object, int seed) {
  auto* p = reinterpret_cast<unsigned char*>(&object);
  for (std::size_t i = 0; i < sizeof object; ++i) p[i] = static_cast<unsigned char>(i * 13 + seed);
}

TEST_F(WorkTablesTest, ClearWorkSlotClearsOneWorkWithItsExceptions) {
  // The clear resets as many angle weights as there are geometries, so 5 of the 10 go to 0 and 5
  // keep the pattern.
  MeasureConditions.GeometryCount = 5;
  Scribble(WorkTable[6], 1);
  Scribble(WorkTable[7], 2);
  Scribble(WorkTable[8], 3);
  const WorkRecord before = WorkTable[7];
  for (int work : {6, 7, 8}) WorkDbMode[work] = 2, WorkCoatTypeChosen[work] = 1;
  WorkRecord neighbour6, neighbour8;
  // Copied as raw bytes because memcmp below compares padding too, which a plain assignment need
  // not copy.
  std::memcpy(&neighbour6, &WorkTable[6], sizeof neighbour6);
  std::memcpy(&neighbour8, &WorkTable[8], sizeof neighbour8);

  ClearWorkSlot(7);
  const WorkRecord& w = WorkTable[7];
  EXPECT_EQ(w.Illuminant, 99);
  EXPECT_EQ(w.Observer, 99);
  EXPECT_EQ(w.CoatType, 0);
  for (int i = 0; i < kGroupedSlots; ++i) EXPECT_EQ(w.TargetFormula.Ids[i], -1);
  for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(w.TargetSlotFormula.Ids[i], -1);
  for (int i = 0; i < kExtraMaterials; ++i) EXPECT_EQ(w.ExtraIds[i], -1);
  EXPECT_EQ(w.ComplexInt32_33608, -1);
  EXPECT_EQ(w.Name[0], 0);
  EXPECT_EQ(w.TargetSpectra[9][30], 0.0);
  EXPECT_EQ(w.Tolerance.DeltaEFormula, 0);
  EXPECT_EQ(w.MemoryInt32B, 0);
  // Kept: the weights past the matching geometries, priority bytes past the ten bars,
  // the fifth class-list entry, the warning switch.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.AngleWeights[i], 0);
  for (int i = 5; i < 10; ++i) EXPECT_EQ(w.AngleWeights[i], before.AngleWeights[i]);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(w.PriorityIntensities[i], 0);
  for (int i = 10; i < 19; ++i) EXPECT_EQ(w.PriorityIntensities[i], before.PriorityIntensities[i]);
  for (int list = 0; list < 4; ++list) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.ClassLists[list][i], 0);
    EXPECT_EQ(w.ClassLists[list][4], before.ClassLists[list][4]);
  }
  EXPECT_EQ(w.WarningMessage, before.WarningMessage);
  // The touch open mode and coat choice go with the work: an ordinary job again.
  EXPECT_EQ(WorkDbMode[7], 0);
  EXPECT_EQ(WorkCoatTypeChosen[7], 0);
  EXPECT_EQ(WorkDbMode[6], 2);
  EXPECT_EQ(WorkCoatTypeChosen[8], 1);
  // Both arrays are global and still hold the values of works 6 and 8, so they are reset for the
  // tests that follow.
  WorkDbMode = {};
  WorkCoatTypeChosen = {};
  EXPECT_EQ(std::memcmp(&WorkTable[6], &neighbour6, sizeof neighbour6), 0);
  EXPECT_EQ(std::memcmp(&WorkTable[8], &neighbour8, sizeof neighbour8), 0);

  ClearWorkSlot(200);  // out of range: nothing, and no write past the table
  ClearWorkSlot(-1);
}

TEST_F(WorkTablesTest, ClearPartsTouchOnlyWhatTheyName) {
  Scribble(WorkTable[3], 4);
  Scribble(TargetRecordBuffer, 5);
  Scribble(OutputTable[0], 6);
  Scribble(OutputImageBuffers, 7);
  Scribble(OutputRecordBuffers, 8);

  ClearTargetData(0);  // the works only
  EXPECT_EQ(WorkTable[3].Illuminant, 99);
  EXPECT_EQ(TargetRecordBuffer[10], static_cast<std::uint8_t>(10 * 13 + 5));
  ClearTargetData(1);  // the buffers only
  EXPECT_EQ(testing::I32At(std::vector<std::uint8_t>(TargetRecordBuffer, TargetRecordBuffer + kTargetRecordSize), 5320),
            99);
  // An identifier of -1 is 0xFF in each of its bytes. The run covers bytes 5028 to 5087, 60 in
  // all, and the byte after it is 0.
  EXPECT_EQ(TargetRecordBuffer[5028], 0xFF);
  EXPECT_EQ(TargetRecordBuffer[5087], 0xFF);
  EXPECT_EQ(TargetRecordBuffer[5088], 0);
  EXPECT_EQ(TargetComplexRecordBuffer[1698 + 29], 0xFF);
  EXPECT_EQ(TargetComplexRecordBuffer[33344 + 19], 0xFF);
  EXPECT_EQ(TargetComplexRecordBuffer[33364], 0);

  // Both values are taken before any output clear: one must survive the clear of the table, the
  // other shows that the buffer clear leaves the table alone.
  const double kept440 = OutputTable[0].ComplexValue440;
  const std::uint8_t table_byte = reinterpret_cast<const std::uint8_t*>(&OutputTable[0])[0];
  ClearOutputData(2);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&OutputTable[0])[0], table_byte);  // table untouched
  // Kind 1, angle 2 is image record 1 * 3 + 2 = 5, so its byte 100 still has the pattern of offset
  // 5 * kImageDataRecordSize + 100. Selector 2 resets the record buffers but not the images.
  EXPECT_EQ(OutputImageBuffers[1][2][100], static_cast<std::uint8_t>((5 * kImageDataRecordSize + 100) * 13 + 7));
  for (int kind = 0; kind < 2; ++kind) {
    const std::vector<std::uint8_t> cx(OutputComplexRecordBuffers[kind],
                                       OutputComplexRecordBuffers[kind] + kOutputComplexRecordSize);
    EXPECT_EQ(testing::I32At(cx, 828), -1);
    EXPECT_EQ(testing::I16At(cx, 832), -1);
    // The two bytes at 832 are -1 and the next two are 0, so the marks end exactly here.
    EXPECT_EQ(testing::I16At(cx, 834), 0);
    EXPECT_EQ(cx[0], 0xFF);
    EXPECT_EQ(cx[783], 0xFF);
    EXPECT_EQ(OutputRecordBuffers[kind][2859], 0xFF);
    EXPECT_EQ(OutputRecordBuffers[kind][2860], 0);
  }
  // Selector 3 is the one for the images, which still held the pattern up to this point.
  ClearOutputData(3);
  for (int kind = 0; kind < 2; ++kind)
    for (int a = 0; a < kImageAngles; ++a) EXPECT_EQ(OutputImageBuffers[kind][a][17847], 0);
  ClearOutputData(0);
  EXPECT_EQ(OutputTable[0].ComplexValue440, kept440);
  EXPECT_EQ(OutputTable[0].OutputMark2, -1);
  EXPECT_EQ(OutputTable[0].OutputMark4, 0);
  // The last identifier of the last output, so the clear must run through the whole table.
  EXPECT_EQ(OutputTable[99].Formula.Ids[14], -1);

  ClearHistoryData(2);
  const std::vector<std::uint8_t> h(HistoryRecordBuffer, HistoryRecordBuffer + kHistoryRecordSize);
  EXPECT_EQ(testing::I16At(h, 2984), -1);
  // Bytes 264 and 707 are both 0xFF, checked as the two ends of one range.
  EXPECT_EQ(HistorySideRecordBuffer[264], 0xFF);
  EXPECT_EQ(HistorySideRecordBuffer[707], 0xFF);
  ClearHistoryData(0);
  EXPECT_EQ(HistoryTable[9].StepValue, -1);
}

TEST_F(WorkTablesTest, ClearsOfOtherRecordBuffers) {
  Scribble(DBStepRecordBuffer2, 1);
  Scribble(DBIndexRecordBuffer, 2);
  Scribble(MeasureDataSetRecordBuffer, 3);
  Scribble(ConvertRuleRecordBuffer, 4);
  Scribble(ConvertRuleNames, 5);
  // The bytes that must survive are saved before the clears. They lie beside cleared ones: index
  // byte 59 stays while byte 58 goes to 0, and set byte 19335 stays while 19336 goes to 0.
  const std::uint8_t step_kept = DBStepRecordBuffer2[2850];
  const std::uint8_t index_kept[2] = {DBIndexRecordBuffer[3], DBIndexRecordBuffer[59]};
  const std::uint8_t set_kept = MeasureDataSetRecordBuffer[19335];

  ClearDbStepBuffers();
  EXPECT_EQ(DBStepRecordBuffer[2600], 0xFF);
  EXPECT_EQ(DBStepRecordBuffer[2648], 0);
  EXPECT_EQ(DBStepRecordBuffer[2847], 0xFF);
  EXPECT_EQ(DBStepRecordBuffer2[2659], 0xFF);
  EXPECT_EQ(DBStepRecordBuffer2[2850], step_kept);
  ClearDbIndexBuffer();
  EXPECT_EQ(DBIndexRecordBuffer[3], index_kept[0]);
  EXPECT_EQ(DBIndexRecordBuffer[59], index_kept[1]);
  EXPECT_EQ(DBIndexRecordBuffer[58], 0);
  EXPECT_EQ(DBIndexRecordBuffer[239], 0);
  ClearDbCommentBuffer();
  EXPECT_EQ(DBCommentRecordBuffer[275], 0xFF);
  EXPECT_EQ(DBCommentRecordBuffer[276], 0);
  ClearMeasureDataRecord();
  EXPECT_EQ(MeasureDataRecordBuffer[39903], 0xFF);
  EXPECT_EQ(MeasureDataRecordBuffer[39904], 0);
  ClearMeasureSetBuffers();
  EXPECT_EQ(MeasureDataSetRecordBuffer[19335], set_kept);
  EXPECT_EQ(MeasureDataSetRecordBuffer[19336], 0);

  ClearConvertRuleBuffers(3);  // nothing
  // The pattern gives this byte 1 * 13 + 4 = 17, so a value other than 0 means the buffer was not
  // cleared.
  EXPECT_NE(ConvertRuleRecordBuffer[1], 0);
  // Selector 1 clears the names and leaves the rule record; selector 0 below clears the record.
  ClearConvertRuleBuffers(1);
  EXPECT_EQ(ConvertRuleNames[99][63], 0);
  EXPECT_NE(ConvertRuleRecordBuffer[1], 0);
  ClearConvertRuleBuffers(0);
  EXPECT_EQ(ConvertRuleRecordBuffer[1], 0);
}

TEST_F(WorkTablesTest, ToleranceRecordRowsLieAtTheirOffsets) {
  ToleranceRecord t{};
  float* rows[] = {t.DeltaEab, t.DeltaECmc, t.DeltaE94, t.DeltaL,  t.DeltaA,  t.DeltaB,  t.DeltaAbRadius, t.DeltaC,
                   t.DeltaH,   t.Odr,       t.Dod,      t.OffsetL, t.OffsetA, t.OffsetB, t.OffsetC,       t.OffsetH};
  // Element 9 is the last of its row. A row of ten floats takes 40 bytes, so row r has it at 40 *
  // r + 36; for row 15 that is byte 636, just before the factors start at 640.
  for (int r = 0; r < 16; ++r) rows[r][9] = r + 0.5f;
  std::int16_t* factors[] = {t.LightnessFactor, t.ChromaFactor, t.HueFactor, t.GravFactor};
  for (int f = 0; f < 4; ++f) factors[f][9] = static_cast<std::int16_t>(100 + f);
  // Each value is a tenth of the offset where its field starts: 72.0 for the row at 720, 84.4 for
  // the single float at 844, 88.0 for the row at 888 - 40 + 36 + 4 = 888, its end.
  t.FlopLimit1[9] = 72.0f, t.FlopLimit2[9] = 76.0f, t.DeltaE00[9] = 80.0f;
  t.EditorValues[0] = 84.0f, t.EditorValues[1] = 84.4f, t.Din6175[9] = 88.0f;
  t.Reserved888[7] = 0x88, t.DeltaEFormula = 5, t.Reserved898[1] = 0x99;
  std::vector<std::uint8_t> b(kToleranceRecordSize);
  PackTolerance(t, b);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(testing::F32At(b, 40 * r + 36), r + 0.5f) << r;
  // The factors are rows of ten 16-bit integers, 20 bytes each, so factor 3 has its last element
  // at 640 + 60 + 18 = 718.
  for (int f = 0; f < 4; ++f) EXPECT_EQ(testing::I16At(b, 640 + 20 * f + 18), 100 + f);
  EXPECT_EQ(testing::F32At(b, 756), 72.0f);
  EXPECT_EQ(testing::F32At(b, 796), 76.0f);
  EXPECT_EQ(testing::F32At(b, 836), 80.0f);
  EXPECT_EQ(testing::F32At(b, 840), 84.0f);
  EXPECT_EQ(testing::F32At(b, 844), 84.4f);
  EXPECT_EQ(testing::F32At(b, 884), 88.0f);
  EXPECT_EQ(b[895], 0x88);
  EXPECT_EQ(testing::I16At(b, 896), 5);
  // The second byte of the reserved pair at 898, so the record reaches at least 900 bytes.
  EXPECT_EQ(b[899], 0x99);
  ToleranceRecord back{};
  UnpackTolerance(b, back);
  std::vector<std::uint8_t> again(kToleranceRecordSize);
  // Packing the unpacked record again must give the same bytes. This shows that unpacking takes
  // back every field set above, the reserved bytes included.
  PackTolerance(back, again);
  EXPECT_EQ(again, b);
}

}  // namespace
}  // namespace core
