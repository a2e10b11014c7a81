// The measurement exchange: putting a sample into the measurement result and the first
// slot of the measurement buffer, taking it back, and clearing both.

#include "core/data/state/measurement_exchange.h"

#include <gtest/gtest.h>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_buffer.h"

namespace core {
namespace {

class MeasurementExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MeasureConditions = MeasureConditionsRecord{};
    MeasureConditions.GeometryCount = 5;
    MeasureConditions.InstrumentBandCount = 31;
    ClearMeasurementResult();
  }
  void TearDown() override {
    ClearMeasurementResult();
    MeasureConditions = MeasureConditionsRecord{};
  }
  // Readings an instrument left in every slot.
  static void FillSlots(double value) {
    for (int s = 0; s < kMeasurementSlots; ++s) {
      for (auto& curve : MeasurementBuffer.Slots[s]) curve.fill(value);
      MeasurementBuffer.SlotFilled[s] = 3;
    }
  }
  AngleSpectra spectra{};
  std::int16_t histogram[20][20][20] = {};
  float ranges[3][2] = {}, grid[4][7][14] = {}, rows[4][8] = {};
  char name[64] = "Panel 7";
};

TEST_F(MeasurementExchangeTest, APutClearsTheBufferAndFillsItsFirstSlot) {
  FillSlots(0.9);
  for (auto& curve : spectra) curve.fill(0.5);
  histogram[1][2][3] = 44;
  rows[3][6] = 2.5f;
  ExchangeMeasurementData(1, spectra, histogram, ranges, grid, rows, name, 0, 0);
  EXPECT_EQ(MeasurementBuffer.Slots[0][4][30], 0.5);
  EXPECT_EQ(MeasurementBuffer.Slots[0][5][0], 0.0);  // beyond the matching geometries
  EXPECT_EQ(MeasurementBuffer.SlotFilled[0].load(), 1);
  for (int s = 1; s < kMeasurementSlots; ++s) {
    EXPECT_EQ(MeasurementBuffer.Slots[s][0][0], 0.0) << s;
    EXPECT_EQ(MeasurementBuffer.SlotFilled[s].load(), 0) << s;
  }
  EXPECT_EQ(MeasurementResult.Spectra[4][30], 0.5);
  EXPECT_EQ(MeasurementResult.ViewerArgs[0], 1);
  EXPECT_STREQ(MeasurementResult.Texts[0], "Panel 7");
  EXPECT_EQ(MeasurementResult.Histograms[0][1][2][3], 44);

  // Copy 2 alone touches that image angle, the kind and the name, and clears nothing.
  FillSlots(0.9);
  rows[3][6] = 9.0f;
  char other[64] = "Other";
  ExchangeMeasurementData(5, spectra, histogram, ranges, grid, rows, other, 0, 2);
  EXPECT_EQ(MeasurementResult.Rows[2][3][6], 9.0f);
  EXPECT_EQ(MeasurementResult.Rows[0][3][6], 2.5f);
  EXPECT_EQ(MeasurementResult.Spectra[0][0], 0.5);
  EXPECT_EQ(MeasurementBuffer.Slots[6][0][0], 0.9);
  EXPECT_EQ(MeasurementBuffer.SlotFilled[0].load(), 3);

  // Taking back returns what was put; values beyond the counts stay the caller's, and the
  // buffer is left as it is.
  AngleSpectra back{};
  for (auto& curve : back) curve.fill(-1.0);
  std::int16_t h[20][20][20] = {};
  float r[3][2], g[4][7][14], w[4][8];
  char n[64] = {};
  ExchangeMeasurementData(0, back, h, r, g, w, n, 1, 0);
  EXPECT_EQ(back[0][0], 0.5);
  EXPECT_EQ(back[6][0], -1.0);
  EXPECT_EQ(h[1][2][3], 44);
  EXPECT_STREQ(n, "Other");
  EXPECT_EQ(MeasurementBuffer.Slots[3][0][0], 0.9);

  // Another direction or copy does nothing.
  ExchangeMeasurementData(2, spectra, histogram, ranges, grid, rows, name, 0, 3);
  ExchangeMeasurementData(2, spectra, histogram, ranges, grid, rows, name, 2, 0);
  EXPECT_EQ(MeasurementResult.ViewerArgs[0], 5);
  EXPECT_EQ(MeasurementBuffer.Slots[0][0][0], 0.9);
}

TEST_F(MeasurementExchangeTest, SurfaceAndTextureValuesTravelWithTheImages) {
  float surface[6] = {33.0f}, s_back[6] = {};
  TextureValues texture{}, t_back{};
  texture[kTextureG] = 4.0f;
  std::int16_t hs[3][20][20][20] = {};
  float rs[3][3][2] = {}, gs[3][4][7][14] = {}, ws[3][4][8] = {};
  hs[2][0][0][1] = 7;
  for (auto& curve : spectra) curve.fill(0.25);
  ExchangeMeasurementDataEx(0, spectra, hs, rs, gs, ws, surface, texture, name, 0);
  EXPECT_EQ(MeasurementBuffer.Slots[0][0][0], 0.25);
  AngleSpectra back{};
  std::int16_t h_back[3][20][20][20] = {};
  char n[64] = {};
  ExchangeMeasurementDataEx(0, back, h_back, rs, gs, ws, s_back, t_back, n, 1);
  EXPECT_EQ(back[2][3], 0.25);
  EXPECT_EQ(h_back[2][0][0][1], 7);
  EXPECT_EQ(s_back[0], 33.0f);
  EXPECT_EQ(t_back[kTextureG], 4.0f);
  ClearMeasurementResult();
  EXPECT_EQ(MeasurementResult.SurfaceValues[0], 0.0f);
  EXPECT_EQ(MeasurementBuffer.Slots[0][0][0], 0.0);
  EXPECT_EQ(MeasurementBuffer.SlotFilled[0].load(), 0);
}

}  // namespace
}  // namespace core
