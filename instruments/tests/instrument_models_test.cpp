// The instrument table, the loading of a model's geometries and the scale codes.

#include "instruments/instrument_models.h"

#include <gtest/gtest.h>

#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "instruments/gonio/gonio_angle_tables.h"

namespace instruments {
namespace {

class LoadGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_model_ = core::CurrentInstrumentModel; }
  void TearDown() override {
    core::CurrentInstrumentModel = saved_model_;
    core::SettingsBlock = core::SettingsRecord{};
    core::MeasureConditions = core::MeasureConditionsRecord{};
  }
  static int RowsWithKind8() {
    int n = 0;
    for (std::size_t i = 0; i < core::kGeometriesUsed; ++i) n += core::SettingsBlock.GeometryKinds[i] == 8;
    return n;
  }
  std::int32_t saved_model_ = 0;
};

int UsedRows(int model) {
  int n = 0;
  while (n < kGeometryRows && InstrumentGeometryTable[model][n] != GeometryRow{}) ++n;
  for (int i = n; i < kGeometryRows; ++i) EXPECT_EQ(InstrumentGeometryTable[model][i], GeometryRow{}) << model;
  return n;
}

TEST(InstrumentTable, EveryModelHasItsSetsRowCount) {
  // Rows per set: A 5, A105 5, B 6, C 4, S 2, M19 19, M11 11, M12 12, D12 12, L16 16, L24 24,
  // G19 19, T10 10, T6 6, T5 5.
  constexpr int kRows[kInstrumentModelCount] = {5,  5, 5, 5,  5, 4,  4,  4,  2,  2, 5, 5, 6,  5, 6, 19,
                                                11, 6, 5, 6,  5, 6,  16, 24, 19, 5, 5, 5, 10, 6, 5, 6,
                                                6,  6, 5, 12, 6, 12, 6,  5,  5,  6, 5, 6, 6,  5};
  for (int m = 0; m < kInstrumentModelCount; ++m) {
    EXPECT_EQ(UsedRows(m), kRows[m]) << InstrumentModelName(m);
    EXPECT_FALSE(InstrumentModelName(m).empty()) << m;
    EXPECT_LT(InstrumentModelName(m).size(), 64u) << m;
  }
  EXPECT_EQ(InstrumentModelName(9), "GretagMacbeth i7");
  EXPECT_EQ(InstrumentModelName(45), "Konica-Minolta CM36-dG");
  EXPECT_TRUE(InstrumentModelName(46).empty());
  EXPECT_TRUE(InstrumentModelName(-1).empty());
}

TEST(InstrumentTable, SetsAreBuiltFromTheirShapes) {
  const auto& t = InstrumentGeometryTable;
  EXPECT_EQ(t[0][4], (GeometryRow{-45, 0, -65, 0}));         // A: 110 degrees aspecular last
  EXPECT_EQ(t[10][4], (GeometryRow{-45, 0, -60, 0}));        // A105
  EXPECT_EQ(t[12][0], (GeometryRow{-45, 0, 60, 0}));         // B starts at -15 degrees
  EXPECT_EQ(t[12][1], t[0][0]);                              // then the rows of A
  EXPECT_EQ(t[15][6], (GeometryRow{-45, 0, 50.1f, 33.4f}));  // M19's out-of-plane rows
  EXPECT_EQ(t[15][18], (GeometryRow{-15, 0, 45, -90}));
  EXPECT_EQ(t[37][8], (GeometryRow{-15, 0, 20, 0}));        // M12's extra 15-degree row
  EXPECT_EQ(t[23][16], (GeometryRow{66.7f, 0, -8.3f, 0}));  // L24 after the 16 rows of L16
  EXPECT_EQ(t[30][0], (GeometryRow{-45, 0, 30, 0}));        // T5 = rows 2 to 6 of T10
  EXPECT_EQ(t[30][3], (GeometryRow{-45, 0, -25, 0}));
  EXPECT_EQ(t[29][5], t[28][5]);                                       // T6 = first six of T10
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[35][i + 6], t[35][i]) << i;  // D12: B twice
}

TEST_F(LoadGeometryTest, SmallSetClearsEverythingAfterIt) {
  // Rows a previous instrument left, and ranges that are not the default.
  for (int i = 0; i < 30; ++i) {
    core::SettingsBlock.WorkingGeometry.DetectionTheta[i] = 12;
    core::SettingsBlock.GeometryKinds[i] = 8;
  }
  core::SettingsBlock.WavelengthRange[0] = 380;
  core::SettingsBlock.WavelengthRange[2] = 5;
  core::SettingsBlock.DataWavelengthRange[1] = 780;
  // A goniometer definition in arm and stage settings came before.
  core::SettingsBlock.GeometryCoordinateSetting = 1;
  core::CurrentGeometryCoordinates = 1;
  core::CurrentInstrumentModel = 8;  // X-Rite SP64: two geometries
  LoadInstrumentGeometry();
  const auto& g = core::SettingsBlock.WorkingGeometry;
  EXPECT_EQ(g.IncidenceTheta[0], -8);
  EXPECT_EQ(g.DetectionTheta[0], 8);
  // The rows are polar angles, and the goniometer's tables take them as such.
  EXPECT_EQ(core::SettingsBlock.GeometryCoordinateSetting, 0);
  EXPECT_EQ(core::CurrentGeometryCoordinates, 0);
  gonio::RebuildAngleTables();
  EXPECT_EQ(core::NormAngleTable[0][0], -8);
  EXPECT_EQ(core::NormAngleTable[0][2], 8);
  EXPECT_EQ(g.DetectionTheta[1], 0);
  EXPECT_EQ(RowsWithKind8(), 2);
  for (int i = 2; i < 30; ++i) {
    EXPECT_EQ(g.DetectionTheta[i], 0) << i;
    EXPECT_EQ(core::SettingsBlock.GeometryKinds[i], 0) << i;
  }
  for (const auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange}) {
    EXPECT_EQ(range[0], 400);
    EXPECT_EQ(range[1], 700);
    EXPECT_EQ(range[2], 10);
  }
  EXPECT_EQ(core::MeasureConditions.InstrumentBandCount, 31);
  EXPECT_EQ(core::MeasureConditions.BandCount, 31);
}

TEST_F(LoadGeometryTest, LargeSetsLoadEveryRowWhileOnlyTenCount) {
  core::CurrentInstrumentModel = 23;  // DUVI-Ziza(20,45,70): 24 rows
  LoadInstrumentGeometry();
  EXPECT_EQ(RowsWithKind8(), 24);
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.IncidenceTheta[23], 72.5f);
  EXPECT_LE(core::MeasureConditions.GeometryCount, 10);
  EXPECT_LE(core::MeasureConditions.MeasuredGeometryCount, 10);

  core::CurrentInstrumentModel = 35;  // CM-M6: the six B rows twice, both copies loaded
  LoadInstrumentGeometry();
  EXPECT_EQ(RowsWithKind8(), 12);
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[6], 60);
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[11], -65);
}

TEST_F(LoadGeometryTest, ModelOutsideTheTableLoadsNoRows) {
  core::SettingsBlock.GeometryKinds[0] = 8;
  core::CurrentInstrumentModel = 46;
  LoadInstrumentGeometry();
  EXPECT_EQ(RowsWithKind8(), 0);
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[1], 700);
}

TEST(ScaleCodes, NamesAndTheConfigurationList) {
  EXPECT_EQ(ScaleModelName(100), "A&D (ANDO)");
  EXPECT_EQ(ScaleModelName(108), "CAS(XE)");
  EXPECT_EQ(ScaleModelName(199), "NO USE");
  EXPECT_TRUE(ScaleModelName(109).empty());
  for (int code = kFirstScaleModel; code <= kNoScale; ++code)
    EXPECT_EQ(ScaleExtraTareSettleMs(code), code == 100 ? 500 : 0) << code;
  constexpr int kCodes[] = {100, 101, 102, 104, 105, 103, 106};
  for (int p = 0; p < 7; ++p) {
    EXPECT_EQ(ScaleCodeForListPosition(p), kCodes[p]) << p;
    EXPECT_EQ(ScaleListPositionForCode(kCodes[p]), p) << p;
  }
  EXPECT_EQ(ScaleCodeForListPosition(7), -1);
  EXPECT_EQ(ScaleListPositionForCode(107), -1);
  EXPECT_EQ(SurfaceAnalyzerName(0), "Canon RA-532H");
  EXPECT_TRUE(SurfaceAnalyzerName(2).empty());
}

}  // namespace
}  // namespace instruments
