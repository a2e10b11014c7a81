/*
 * Checks that SwapMeasuredDataSet carries one measured data set between the in-memory tables and a
 * flat byte record, both ways. The first argument is the direction, 0 to fill the record and 1 to
 * read it back; the second picks where the trial lives: 0 the current candidate, 1 the current
 * history step, 2 the database step buffers. The tests store, look at fixed byte offsets, and in
 * the round trips clear the tables before loading, so a returning value must have come through the
 * record. Tables, buffers and current indices are globals, so the fixture sets and clears them
 * around each test.
 */
#include "engine/recipe/measured_data_swap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/bytes/bytes.h"

namespace engine {
namespace {

class MeasuredDataSwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock.IlluminantIndexSetting = -1;
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasureType = 4;
    // These three indices select the entries the swap works on, so they must match the entries
    // filled below and cleared in Reset.
    core::CurrentWork = 0;
    core::CurrentOutput = 3;
    core::CurrentHistoryStep = 2;
    Reset();
    core::WorkRecord& w = core::WorkTable[0];
    std::strcpy(w.Name, "Target 7");
    std::strcpy(w.HeaderText5, "Line five");
    for (auto& curve : w.TargetSpectra) curve.fill(0.4);
    for (auto& curve : w.SubstrateSpectra) curve.fill(0.8);
    BatchSize(w) = 250;
    w.TextureValues[core::kTextureG] = 6.5f;
    w.ImageStats.Rows[0][3][2] = 1.5f;
    w.ImageStats.Histogram[2][1][2][3] = 99;  // image angle 2: the companion record
    core::HistoryRecord& h = core::HistoryTable[2];
    for (auto& curve : h.TrialSpectra) curve.fill(0.5);
    h.Formula.Ids[6] = 11, h.Formula.Amounts[6] = 12.5;
    h.Slots.Ids[1] = 4, h.Slots.Layers[1] = 1, h.Slots.Classes[1] = 2, h.Slots.Amounts[1] = 7.25;
    h.ExtraIds[3] = 8, h.ExtraAmounts[3] = 1.5f;
    h.StepInt16 = 1;
    FinalWeight(h) = 321;
    std::strcpy(h.Comment, "second correction");
    // The 0xEE fill makes untouched bytes recognisable: a field the swap skips still reads as 0xEE
    // rather than as a plausible zero.
    std::memset(core::MeasureDataRecordBuffer, 0xEE, sizeof core::MeasureDataRecordBuffer);
    std::memset(core::MeasureDataImageRecordBuffer, 0xEE, sizeof core::MeasureDataImageRecordBuffer);
  }
  void TearDown() override {
    Reset();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentOutput = -1;
    core::CurrentHistoryStep = -1;
  }
  // Clears just the three entries the fixture uses. The record buffers are left alone, so a test
  // can call this between storing and loading.
  static void Reset() {
    core::WorkTable[0] = core::WorkRecord{};
    core::HistoryTable[2] = core::HistoryRecord{};
    core::OutputTable[3] = core::OutputRecord{};
  }
  static platform::bytes::ByteReader Record() {
    return platform::bytes::ByteReader(std::span<const std::uint8_t>(core::MeasureDataRecordBuffer));
  }
};

TEST_F(MeasuredDataSwapTest, HistoryPlaceRoundTrip) {
  core::WorkTable[0].CoatType = 5;
  ASSERT_EQ(SwapMeasuredDataSet(0, 1), 0);
  auto r = Record();
  EXPECT_EQ(r.Text(0, 64), "Target 7");
  // The record holds spectra as 4-byte floats, 31 bands to a geometry, so geometry g begins at 288
  // + g * 124.
  EXPECT_EQ(r.F32(288), 0.4f);
  // The expected number is the bit pattern 0xEEEEEEEE read as a float, that is, the fill from
  // SetUp. With GeometryCount 5 the stored curves are 0 to 4, and the one at 288 + 620 = 908 is
  // not written.
  EXPECT_EQ(r.F32(288 + (5 * 31) * 4), -0x1.dddddcp+94f);  // geometry 5: beyond the count, kept
  // Slot 6 of the in-memory formula is the fourth float here (12 / 4 = 3), so the record's slot
  // numbering differs from the table's.
  EXPECT_EQ(r.F32(39624 + 12), 12.5f);                     // metallic 1 percent
  EXPECT_EQ(r.I16(39914), 2);                              // three-coat
  EXPECT_EQ(r.I16(39912), 1);
  EXPECT_EQ(r.F32(40188 + 8), 321.0f);
  EXPECT_EQ(r.F32(40176 + 4), 250.0f);

  Reset();
  ASSERT_EQ(SwapMeasuredDataSet(1, 1), 0);
  const core::WorkRecord& w = core::WorkTable[0];
  const core::HistoryRecord& h = core::HistoryTable[2];
  EXPECT_STREQ(w.Name, "Target 7");
  EXPECT_STREQ(w.HeaderText5, "Line five");
  EXPECT_EQ(w.CoatType, 4);  // 5 comes back as 4
  // The value went through a float, so the comparison is with 0.4f widened to double; plain 0.4
  // would not be equal. The other amounts checked here, such as 12.5 and 7.25, are exact in a
  // float.
  EXPECT_EQ(w.TargetSpectra[4][30], static_cast<double>(0.4f));
  EXPECT_EQ(w.TextureValues[core::kTextureG], 6.5f);
  EXPECT_EQ(w.ImageStats.Rows[0][3][2], 1.5f);
  EXPECT_EQ(w.ImageStats.Histogram[2][1][2][3], 99);
  EXPECT_EQ(h.Formula.Amounts[6], 12.5);
  EXPECT_EQ(h.Slots.Layers[1], 1);
  EXPECT_EQ(h.Slots.Amounts[1], 7.25);
  EXPECT_EQ(h.ExtraAmounts[3], 1.5f);
  EXPECT_STREQ(h.Comment, "second correction");
  EXPECT_EQ(h.TrialKind, 2);  // status 1: made by a calculation
  // The colour rows: the trial against the target, lighter.
  EXPECT_GT(h.ColourValues[0][0], 0.0);
  // The fourth colour value is the length of the difference formed by the first three, so it must
  // agree with them and not be stale.
  EXPECT_NEAR(h.ColourValues[0][3],
              std::sqrt(h.ColourValues[0][0] * h.ColourValues[0][0] + h.ColourValues[0][1] * h.ColourValues[0][1] +
                        h.ColourValues[0][2] * h.ColourValues[0][2]),
              1e-12);
}

TEST_F(MeasuredDataSwapTest, TexturesLieInTheRecordsOrderByMeaning) {
  // In memory Sg, Si, Sa per angle; the record stores Sg, Sa, Si per angle, then G.
  for (int k = 0; k < 10; ++k) {
    // Work values run from 1 to 10 and trial values from 21 to 30, so a wrong position or a mix-up
    // of the two sets shows in the number itself.
    core::WorkTable[0].TextureValues[k] = 1.0f + static_cast<float>(k);
    core::HistoryTable[2].TextureValues[k] = 21.0f + static_cast<float>(k);
  }
  ASSERT_EQ(SwapMeasuredDataSet(0, 1), 0);
  auto r = Record();
  // For each record position, the in-memory index it must hold. Position 1 (byte 19276) takes Sa15
  // and position 2 takes Si15, the reverse of their order in memory.
  const int stored[10] = {core::kTextureSg15, core::kTextureSa15, core::kTextureSi15, core::kTextureSg45,
                          core::kTextureSa45, core::kTextureSi45, core::kTextureSg75, core::kTextureSa75,
                          core::kTextureSi75, core::kTextureG};
  for (std::size_t p = 0; p < 10; ++p) {
    EXPECT_EQ(r.F32(19272 + 4 * p), 1.0f + static_cast<float>(stored[p])) << p;
    EXPECT_EQ(r.F32(38296 + 4 * p), 21.0f + static_cast<float>(stored[p])) << p;
  }
  Reset();
  ASSERT_EQ(SwapMeasuredDataSet(1, 1), 0);
  // Loading has to undo the exchange, so each value is back at its own index in both tables.
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(core::WorkTable[0].TextureValues[k], 1.0f + static_cast<float>(k)) << k;
    EXPECT_EQ(core::HistoryTable[2].TextureValues[k], 21.0f + static_cast<float>(k)) << k;
  }
}

TEST_F(MeasuredDataSwapTest, CandidatePlaceAndCoatCodes) {
  core::OutputTable[3].Formula.Ids[0] = 9;
  core::WorkTable[0].CoatType = 2;
  ASSERT_EQ(SwapMeasuredDataSet(0, 0), 0);
  EXPECT_EQ(Record().I16(39912), 0);  // a candidate carries status 0
  EXPECT_EQ(Record().I32(39576), 9);
  core::HistoryTable[2].TrialKind = 0;
  // A record stored from a candidate can be loaded into the history place; coat type 2 returns as
  // 0, and the trial kind becomes 2 although the stored status is 0.
  ASSERT_EQ(SwapMeasuredDataSet(1, 1), 0);
  EXPECT_EQ(core::WorkTable[0].CoatType, 0);
  EXPECT_EQ(core::HistoryTable[2].TrialKind, 2);

  // Each row is the coat type in memory, the code in the record and the coat type after loading.
  // Several types can share a code, so the way back is not always the identity: 7 is stored as 3
  // and returns as 6.
  for (const auto& [coat, code, back] : {std::tuple{7, 3, 6}, std::tuple{3, 1, 3}, std::tuple{108, 104, 108},
                                         std::tuple{109, 105, 109}, std::tuple{201, 201, 201}}) {
    core::WorkTable[0].CoatType = coat;
    ASSERT_EQ(SwapMeasuredDataSet(0, 0), 0);
    EXPECT_EQ(Record().I16(39914), code) << coat;
    ASSERT_EQ(SwapMeasuredDataSet(1, 0), 0);
    EXPECT_EQ(core::WorkTable[0].CoatType, back) << coat;
  }
}

TEST_F(MeasuredDataSwapTest, CompanionAndRefusals) {
  core::MeasureConditions.MeasureType = 2;
  ASSERT_EQ(SwapMeasuredDataSet(0, 1), 0);
  EXPECT_EQ(core::MeasureDataImageRecordBuffer[0], 0xEE);  // no companion for this measure type
  core::MeasureConditions.MeasureType = 8;
  ASSERT_EQ(SwapMeasuredDataSet(0, 1), 0);
  platform::bytes::ByteReader c{std::span<const std::uint8_t>(core::MeasureDataImageRecordBuffer)};
  // One histogram is 20 * 20 * 20 two-byte counts, 16000 bytes, and one lies ahead of this one.
  // Cell [1][2][3] is number 443, so its offset is 3392 + 16000 + 886 = 20278.
  EXPECT_EQ(c.I16(3392 + 16000 + ((1 * 20 + 2) * 20 + 3) * 2), 99);  // angle 2's histogram

  std::uint8_t before[64];
  std::memcpy(before, core::MeasureDataRecordBuffer, 64);
  // An unknown direction, an unknown place and a missing current candidate each return -1, and the
  // memcmp below shows that the start of the record was not touched on the way.
  EXPECT_EQ(SwapMeasuredDataSet(2, 0), -1);
  EXPECT_EQ(SwapMeasuredDataSet(0, 3), -1);
  EXPECT_EQ(SwapMeasuredDataSet(2, 2), -1);
  core::CurrentOutput = -1;
  EXPECT_EQ(SwapMeasuredDataSet(0, 0), -1);
  EXPECT_EQ(std::memcmp(before, core::MeasureDataRecordBuffer, 64), 0);
}

TEST_F(MeasuredDataSwapTest, TheDatabasePlaceIsTheStoresEntryBuffers) {
  // These buffers are global and outside Reset, so the test clears them before and after its own
  // use.
  core::ClearDbStepBuffers();
  platform::bytes::ByteWriter(std::span<std::uint8_t>(core::DBStepRecordBuffer)).I16(20578, 201);  // the coat code
  ASSERT_EQ(SwapMeasuredDataSet(0, 2), 0);
  EXPECT_EQ(Record().I16(39914), 201);                // copied unchanged, not mapped
  EXPECT_EQ(core::MeasureDataRecordBuffer[0], 0xEE);  // the target name is not the database's
  // A different code than the 201 stored before, so the value read from the step buffer below can
  // only come from this load.
  platform::bytes::ByteWriter(std::span<std::uint8_t>(core::MeasureDataRecordBuffer)).I16(39914, 104);
  core::WorkTable[0].CoatType = 5;
  ASSERT_EQ(SwapMeasuredDataSet(1, 2), 0);
  EXPECT_EQ(platform::bytes::ByteReader(std::span<const std::uint8_t>(core::DBStepRecordBuffer)).I16(20578), 104);
  EXPECT_EQ(core::WorkTable[0].CoatType, 5);  // the work is no part of this place
  core::ClearDbStepBuffers();
}

}  // namespace
}  // namespace engine
