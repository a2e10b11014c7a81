#include "appearance/layer_simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "appearance/tests/appearance_fixture.h"
#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"

namespace appearance {
namespace {

// The Spectra2 Profiler, the instrument whose surface grids the simulation scales.
constexpr int kSurfaceProfilerModel = 44;

using core::ColourTriple;

// A six-angle effect colour: a bluish metallic that darkens from the specular side on.
core::AngleSpectra SixAngleSample() {
  core::AngleSpectra s{};
  const double level[6] = {0.9, 0.7, 0.5, 0.25, 0.12, 0.08};
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 31; ++b) s[a][b] = level[a] * (0.4 + 0.6 * (30 - b) / 30.0);
  return s;
}

class LayerSimulationTest : public appearance_test::AppearanceTest {
 protected:
  void SetUp() override {
    AppearanceTest::SetUp();
    core::SettingsBlock.ObserverSetting = 1;
    core::MeasureConditions.GeometryCount = 6;
    core::CurrentWork = 0;
    core::WorkTable[0].Illuminant = core::kIlluminantD65;
    core::WorkTable[0].Observer = core::kObserver10;
    s_ = core::AppearanceSimulationState{};
    Open(SixAngleSample());
  }

  void Open(const core::AngleSpectra& spectra) {
    core::TextureValues effects{};
    effects[core::kTextureSa15] = 4.0f;
    effects[core::kTextureSi15] = 9.0f;
    effects[core::kTextureG] = 3.5f;
    LoadStartingMeasurement(s_, spectra, effects, 6, core::kIlluminantD65, core::kObserver10);
    ResetToStandard(s_, spectra, 6, core::kIlluminantD65, core::kObserver10, 0, 0);
    StartHistory(s_);
    RecordHistory(s_, 6);
  }

  // Every angle of the final layer the same colour.
  void Uniform(float L, float a, float b) {
    for (int g = 0; g < 6; ++g) {
      s_.SimLab[kPlaneL][0][g] = L;
      s_.SimLab[kPlaneA][0][g] = a;
      s_.SimLab[kPlaneB][0][g] = b;
      RecomputeLCh(s_, 0, g, true);
    }
  }

  static ColourTriple XyzOf(const SimState& s, int layer, int g) {
    ColourTriple lab = {s.SimLab[0][layer][g], s.SimLab[1][layer][g], s.SimLab[2][layer][g]}, xyz;
    core::LabToXYZ(lab, xyz, core::kIlluminantD65, core::kObserver10);
    return xyz;
  }

  core::AppearanceSimulationState& s_ = core::AppearanceSimulation;
};

TEST_F(LayerSimulationTest, ModelsSetTheirTransparencesAndTheAllMean) {
  struct Case {
    int model;
    float angles[6];
    const char* all;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 0}, "    0.0"},
      {1, {3, 4, 8, 12, 20, 25}, "   12.0"},
      {2, {50, 50, 50, 50, 50, 50}, "   50.0"},
      {3, {27, 30, 35, 52, 60, 65}, "   44.8"},
  };
  for (const Case& c : cases) {
    s_.SimLayerModel = c.model;
    SplitLayers(s_, 6);
    for (int a = 0; a < 6; ++a) EXPECT_EQ(s_.SimTransparence[1 + a], c.angles[a]) << c.model;
    EXPECT_EQ(platform::text::Format("%7.1f", s_.SimTransparence[0]), c.all) << c.model;
  }
}

TEST_F(LayerSimulationTest, TopOverBaseGivesTheFinishBackForEveryModel) {
  for (int model = 1; model <= 3; ++model) {
    Open(SixAngleSample());
    s_.SimLayerModel = model;
    SplitLayers(s_, 6);
    for (int g = 0; g < 6; ++g) {
      const double t = s_.SimTransparence[1 + g] / 100.0;
      const ColourTriple finish = XyzOf(s_, 0, g), base = XyzOf(s_, 1, g), top = XyzOf(s_, 2, g);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR((1 - t) * top[c] + t * base[c], finish[c], 2e-3 * finish[c]) << model << " " << g << " " << c;
    }
  }
}

TEST_F(LayerSimulationTest, BasesOfUniformAndNeutralColours) {
  // Mono: base and top copy the final layer exactly.
  s_.SimLayerModel = 0;
  SplitLayers(s_, 6);
  for (int p = 0; p < 5; ++p)
    for (int g = 0; g < 6; ++g) {
      EXPECT_EQ(s_.SimLab[p][1][g], s_.SimLab[p][0][g]);
      EXPECT_EQ(s_.SimLab[p][2][g], s_.SimLab[p][0][g]);
    }
  // 3-coat on one colour at every angle, double-effect on a neutral: the base is the colour.
  // (The neutral is one of the model's own white, 95.043, 100, 108.879.)
  ColourTriple neutral;
  core::XYZToLab({0.3 * 95.043, 30.0, 0.3 * 108.879}, neutral, core::kIlluminantD65, core::kObserver10);
  for (int model : {1, 3}) {
    model == 1
        ? Uniform(55, 20, -30)
        : Uniform(static_cast<float>(neutral[0]), static_cast<float>(neutral[1]), static_cast<float>(neutral[2]));
    s_.SimLayerModel = model;
    SplitLayers(s_, 6);
    for (int g = 0; g < 6; ++g)
      for (int p = 0; p < 3; ++p) {
        EXPECT_NEAR(s_.SimLab[p][1][g], s_.SimLab[p][0][g], 1e-3) << model;
        EXPECT_NEAR(s_.SimLab[p][2][g], s_.SimLab[p][0][g], 1e-3) << model;
      }
  }
  // Candy on a neutral grey of relative luminance y: a neutral base of y^0.9.
  Uniform(60, 0, 0);
  const double y = XyzOf(s_, 0, 0)[1] / 100.0;
  s_.SimLayerModel = 2;
  SplitLayers(s_, 6);
  EXPECT_NEAR(XyzOf(s_, 1, 0)[1] / 100.0, std::pow(y, 0.9), 1e-4);
  EXPECT_NEAR(XyzOf(s_, 2, 0)[1] / 100.0, (y - 0.5 * std::pow(y, 0.9)) / 0.5, 1e-4);
}

TEST_F(LayerSimulationTest, DarkSaturatedColoursSplitIntoFiniteLayers) {
  // Relative Z of 0 or below: a density of infinity unless it is floored.
  Uniform(2, 60, 90);
  for (int model = 1; model <= 3; ++model) {
    s_.SimLayerModel = model;
    SplitLayers(s_, 6);
    for (int l = 1; l < 3; ++l)
      for (int p = 0; p < 5; ++p)
        for (int g = 0; g < 6; ++g) EXPECT_TRUE(std::isfinite(s_.SimLab[p][l][g])) << model << " " << l;
  }
  // Three-coat needs the 25 and 45 degree angles: with three angles the base is the finish.
  s_.SimLayerModel = 1;
  Uniform(40, 10, 10);
  SplitLayers(s_, 3);
  EXPECT_NEAR(s_.SimLab[kPlaneL][1][0], 40, 1e-3);
}

TEST_F(LayerSimulationTest, ModeButtonsSplitOnceAndRefuseWithoutADoubleModel) {
  EXPECT_EQ(SetDoubleLayerMode(s_, 1, 6), ModeChange::kNeedModel);
  EXPECT_EQ(s_.SimLayerMode, 0);
  ASSERT_TRUE(SelectLayerModel(s_, 3));
  ASSERT_EQ(SetDoubleLayerMode(s_, 1, 6), ModeChange::kChanged);
  EXPECT_EQ(s_.SimLayersSplit, 1);
  EXPECT_EQ(s_.SimHistoryCount, 2);
  EXPECT_EQ(SetDoubleLayerMode(s_, 1, 6), ModeChange::kNone);
  // In a double mode the list takes only the mono-layer entry.
  EXPECT_FALSE(SelectLayerModel(s_, 2));
  EXPECT_EQ(s_.SimLayerModel, 3);
  // Switching to the top edits without a second split: the base stays as edited.
  s_.SimLab[kPlaneL][1][0] = 12;
  ASSERT_EQ(SetDoubleLayerMode(s_, 2, 6), ModeChange::kChanged);
  EXPECT_EQ(s_.SimLab[kPlaneL][1][0], 12);
  // Mono: one layer again, base and top equal to the final layer.
  ASSERT_EQ(SetMonoLayerMode(s_, 6), ModeChange::kChanged);
  EXPECT_EQ(s_.SimLayerModel, 0);
  EXPECT_EQ(s_.SimLayersSplit, 0);
  EXPECT_EQ(s_.SimLab[kPlaneL][1][0], s_.SimLab[kPlaneL][0][0]);
  EXPECT_EQ(s_.SimLab[kPlaneH][2][5], s_.SimLab[kPlaneH][0][5]);
  EXPECT_EQ(SetMonoLayerMode(s_, 6), ModeChange::kNone);
}

TEST_F(LayerSimulationTest, AllAngleEditsShiftEveryAngle) {
  Uniform(50, 10, 0);
  s_.SimLab[kPlaneL][0][3] = 40;
  s_.SimLab[kPlaneL][0][4] = 60;
  RecomputeMeans(s_, 0, 6);
  ApplyColourEdit(s_, 0, kPlaneL, 52.0, 52.0f, 6);
  EXPECT_FLOAT_EQ(s_.SimLab[kPlaneL][0][0], 52);
  EXPECT_FLOAT_EQ(s_.SimLab[kPlaneL][0][3], 42);
  EXPECT_FLOAT_EQ(s_.SimLabMean[0][kPlaneL], 52);

  // Hue +20 with one hue at 350: it wraps to 10, and every a*, b* turns by 20 degrees.
  s_.SimLab[kPlaneA][0][2] = static_cast<float>(10 * std::cos(-10 * kSimPi / 180));
  s_.SimLab[kPlaneB][0][2] = static_cast<float>(10 * std::sin(-10 * kSimPi / 180));
  for (int g = 0; g < 6; ++g) RecomputeLCh(s_, 0, g, true);
  RecomputeMeans(s_, 0, 6);
  const float mean = s_.SimLabMean[0][kPlaneH];
  ApplyColourEdit(s_, 0, kPlaneH, mean + 20.0, mean + 20.0f, 6);
  EXPECT_NEAR(s_.SimLab[kPlaneH][0][2], 10, 1e-3);
  EXPECT_NEAR(s_.SimLab[kPlaneH][0][0], 20, 1e-3);
  EXPECT_NEAR(s_.SimLab[kPlaneB][0][0], 10 * std::sin(20 * kSimPi / 180), 1e-4);
}

TEST_F(LayerSimulationTest, OneAngleEdits) {
  Uniform(50, 30, 40);
  RecomputeMeans(s_, 0, 6);
  s_.SimAngleSelection = 3;  // 25 degrees
  ApplyColourEdit(s_, 0, kPlaneC, 10.0, 10.0f, 6);
  EXPECT_NEAR(s_.SimLab[kPlaneA][0][2], 6, 1e-4);
  EXPECT_NEAR(s_.SimLab[kPlaneB][0][2], 8, 1e-4);
  EXPECT_FLOAT_EQ(s_.SimLab[kPlaneC][0][1], 50);
  EXPECT_NEAR(s_.SimLabMean[0][kPlaneC], (5 * 50 + 10) / 6.0, 1e-4);
  // A chroma of 0 whatever the hue: a*, b* 0 and a hue that reads 0, not 180.
  s_.SimLab[kPlaneH][0][2] = 170;
  ApplyColourEdit(s_, 0, kPlaneC, 0.0, 0.0f, 6);
  EXPECT_EQ(s_.SimLab[kPlaneA][0][2], 0);
  EXPECT_EQ(s_.SimLab[kPlaneB][0][2], 0);
  EXPECT_EQ(s_.SimLab[kPlaneH][0][2], 0);
}

TEST_F(LayerSimulationTest, ColourBars) {
  Uniform(50, 30, 40);
  RecomputeMeans(s_, 0, 6);
  // All angles: L* scales by new / old mean.
  s_.SimLab[kPlaneL][0][0] = 100;
  RecomputeMeans(s_, 0, 6);
  const float mean = s_.SimLabMean[0][kPlaneL];
  ApplyColourBar(s_, 0, kPlaneL, static_cast<int>(mean * 200), 6);
  EXPECT_NEAR(s_.SimLab[kPlaneL][0][0], 200, 0.05);
  EXPECT_NEAR(s_.SimLab[kPlaneL][0][1], 100, 0.05);
  // A layer whose chroma mean is 0 takes the new chroma at every angle, along each hue.
  Uniform(50, 0, 0);
  RecomputeMeans(s_, 0, 6);
  ApplyColourBar(s_, 0, kPlaneC, 1500, 6);
  for (int g = 0; g < 6; ++g) EXPECT_NEAR(s_.SimLab[kPlaneC][0][g], 15, 1e-4);
  EXPECT_TRUE(std::isfinite(s_.SimLabMean[0][kPlaneL]));
  // One angle: chroma raised from 0 comes back on the angle's last hue.
  Uniform(50, 0, 20);
  RememberHues(s_, 0, 6);
  s_.SimAngleSelection = 2;
  ApplyColourBar(s_, 0, kPlaneC, 0, 6);
  EXPECT_EQ(s_.SimLab[kPlaneC][0][1], 0);
  ApplyColourBar(s_, 0, kPlaneC, 1000, 6);
  EXPECT_NEAR(s_.SimLab[kPlaneB][0][1], 10, 1e-4);
  EXPECT_NEAR(s_.SimLab[kPlaneH][0][1], 90, 1e-3);
  // Limits: with all angles L* and C* stop at 0.01; a* never wraps.
  EXPECT_EQ(LimitColourBar(kPlaneL, -5, true), 1);
  EXPECT_EQ(LimitColourBar(kPlaneL, -5, false), 0);
  EXPECT_EQ(LimitColourBar(kPlaneA, -10001, true), -10000);
}

TEST_F(LayerSimulationTest, TransparenceBars) {
  ApplyTransparenceBar(s_, 0, 500);
  for (int a = 1; a <= 6; ++a) EXPECT_EQ(s_.SimTransparence[a], 50);
  ApplyTransparenceBar(s_, 2, 700);
  EXPECT_NEAR(s_.SimTransparence[0], (5 * 50 + 70) / 6.0, 1e-4);
  ApplyTransparenceBar(s_, 0, 1000);  // from 53.3 to 100: each scaled and held at 100
  EXPECT_EQ(s_.SimTransparence[2], 100);
  EXPECT_NEAR(s_.SimTransparence[1], 50 * 100 / ((5 * 50 + 70) / 6.0), 1e-3);
}

TEST_F(LayerSimulationTest, BarsInADoubleModeRecomposeTheFinish) {
  s_.SimLayerModel = 3;
  ASSERT_EQ(SetDoubleLayerMode(s_, 2, 6), ModeChange::kChanged);
  const float before = s_.SimLab[kPlaneL][0][3];
  s_.SimAngleSelection = 4;
  ApplyColourBar(s_, 2, kPlaneL, static_cast<int>((s_.SimLab[kPlaneL][2][3] + 10) * 100), 6);
  EXPECT_GT(s_.SimLab[kPlaneL][0][3], before + 1);
  // The finish is again top over base by the transparence.
  const double t = s_.SimTransparence[4] / 100.0;
  EXPECT_NEAR((1 - t) * XyzOf(s_, 2, 3)[1] + t * XyzOf(s_, 1, 3)[1], XyzOf(s_, 0, 3)[1], 1e-3);
}

TEST_F(LayerSimulationTest, HistoryUndoRedo) {
  EXPECT_EQ(s_.SimHistoryCount, 1);
  EXPECT_EQ(s_.SimHistoryCursor, 0);
  EXPECT_FALSE(UndoHistory(s_, 6));
  EXPECT_FALSE(RedoHistory(s_, 6));
  for (float v : {61.0f, 62.0f, 63.0f}) {
    ApplyColourEdit(s_, 0, kPlaneL, v, v, 6);
    RecordHistory(s_, 6);
  }
  ASSERT_TRUE(UndoHistory(s_, 6));
  ASSERT_TRUE(UndoHistory(s_, 6));
  EXPECT_NEAR(s_.SimLabMean[0][kPlaneL], 61, 1e-3);
  ApplyColourEdit(s_, 0, kPlaneL, 64.0, 64.0f, 6);
  RecordHistory(s_, 6);
  EXPECT_EQ(s_.SimHistoryCount, 5);
  EXPECT_EQ(s_.SimHistoryCursor, 4);
  EXPECT_FALSE(RedoHistory(s_, 6));
  // Restoring sets All to the mean of the angles whatever the step held.
  s_.SimTransparence[1] = 60;
  s_.SimTransparence[0] = 3;
  RecordHistory(s_, 6);
  UndoHistory(s_, 6);
  RedoHistory(s_, 6);
  EXPECT_FLOAT_EQ(s_.SimTransparence[0], 10);
}

TEST_F(LayerSimulationTest, HistoryRingAndBar) {
  struct Case {
    int count, maximum, position;
  };
  for (const Case& c : {Case{1, 29, 0}, Case{45, 44, 15}, Case{600, 499, 470}}) {
    EXPECT_EQ(HistoryBar(c.count).maximum, c.maximum);
    EXPECT_EQ(HistoryBar(c.count).position, c.position);
  }
  for (int i = 1; i < 600; ++i) {
    s_.SimLab[kPlaneL][0][0] = static_cast<float>(i);
    RecordHistory(s_, 6);
  }
  EXPECT_EQ(s_.SimHistoryWrite, 100);
  EXPECT_EQ(s_.SimHistoryFirstShown, 470);
  // Un Do reaches back 499 steps and no further: the slot before holds step 600 by now.
  int undone = 0;
  while (UndoHistory(s_, 6)) ++undone;
  EXPECT_EQ(undone, 499);
  EXPECT_EQ(s_.SimHistoryCursor, 100);
  EXPECT_EQ(s_.SimLab[kPlaneL][0][0], 100);
}

TEST_F(LayerSimulationTest, OpeningWithoutAMeasurementSimulatesAWhite) {
  Open(core::AngleSpectra{});
  EXPECT_EQ(s_.SimStandardSpectra[5][30], 1.0);
  EXPECT_NEAR(s_.SimLab[kPlaneL][0][0], 100, 1e-3);
  EXPECT_NEAR(s_.SimLabMean[2][kPlaneL], 100, 1e-3);
  EXPECT_EQ(s_.SimActive, 0);
}

TEST_F(LayerSimulationTest, OkHandsTheFittedFinalLayerBack) {
  core::MeasurementResult = core::MeasurementResultRecord{};
  core::CurrentInstrumentModel = 0;
  ApplyColourEdit(s_, 0, kPlaneL, s_.SimLabMean[0][kPlaneL] + 5.0, s_.SimLabMean[0][kPlaneL] + 5.0f, 6);
  ASSERT_TRUE(HandFinalLayerBack(s_, 6, 31, 0));
  for (int g = 0; g < 6; ++g) {
    const ColourTriple lab =
        core::SpectrumToLab(core::MeasurementResult.Spectra[g], core::kIlluminantD65, core::kObserver10);
    EXPECT_NEAR(lab[0], s_.SimLab[kPlaneL][0][g], 0.05) << g;
    EXPECT_EQ(core::MeasurementBuffer.Slots[0][g][10], core::MeasurementResult.Spectra[g][10]);
  }
  EXPECT_EQ(core::MeasurementResult.TextureValues[core::kTextureSi15], 9.0f);
  EXPECT_EQ(core::SlotEffectValues[0][core::kTextureG], 3.5f);

  // A colour that is not finite is refused and nothing is handed back.
  core::MeasurementResult.Spectra[0][0] = 0.5;
  s_.SimLab[kPlaneA][0][2] = std::nanf("");
  EXPECT_FALSE(HandFinalLayerBack(s_, 6, 31, 0));
  EXPECT_EQ(core::MeasurementResult.Spectra[0][0], 0.5);
}

TEST_F(LayerSimulationTest, OkScalesTheProfilerGridsOnlyWhileTheGainsAreOn) {
  platform::bytes::ByteWriter(core::DaBBuffer).F32(0, 100.0f);
  platform::bytes::ByteWriter(core::DaCBuffer).F32(0, 8.0f);
  s_.SimSurfaceGain[0] = 2000;
  s_.SimSurfaceGain[1] = 500;
  s_.SimActive = 2;
  ASSERT_TRUE(HandFinalLayerBack(s_, 6, 31, kSurfaceProfilerModel));
  EXPECT_EQ(platform::bytes::ByteReader(core::DaBBuffer).F32(0), 100.0f);
  s_.SimActive = 1;
  ASSERT_TRUE(HandFinalLayerBack(s_, 6, 31, kSurfaceProfilerModel));
  EXPECT_EQ(platform::bytes::ByteReader(core::DaBBuffer).F32(0), 200.0f);
  EXPECT_EQ(platform::bytes::ByteReader(core::DaCBuffer).F32(0), 4.0f);
  EXPECT_NE(ReflectionGridMean(512, 512), 0.0f);
  std::memset(core::DaBBuffer, 0, core::kDaImageSize);
  std::memset(core::DaCBuffer, 0, core::kDaImageSize);
}

TEST_F(LayerSimulationTest, Readings) {
  const core::AngleSpectra record = SixAngleSample();
  core::AngleSpectra grey{};
  for (auto& row : grey) row.fill(0.3);
  // Flop: the record's lightness, the layer's a*, b*.
  Uniform(50, 20, -10);
  ApplyFlopReading(s_, 0, grey, 6);
  EXPECT_NEAR(s_.SimLab[kPlaneL][0][4], core::SpectrumToLab(grey[4])[0], 1e-3);
  EXPECT_FLOAT_EQ(s_.SimLab[kPlaneA][0][4], 20);
  // Colour: the record's chromaticity at the simulated lightness; a dark angle stays.
  Uniform(50, 20, -10);
  core::AngleSpectra dark = record;
  dark[1].fill(0.0);
  ApplyColourReading(s_, 0, dark, 6, 31);
  EXPECT_NEAR(s_.SimLab[kPlaneL][0][0], 50, 1e-3);
  ColourTriple rec_lch;
  core::LabToLCh(core::SpectrumToLab(record[0]), rec_lch);
  EXPECT_NEAR(s_.SimLab[kPlaneH][0][0], rec_lch[2], 0.01);
  EXPECT_FLOAT_EQ(s_.SimLab[kPlaneA][0][1], 20);
  EXPECT_TRUE(std::isfinite(s_.SimLabMean[0][kPlaneA]));
}

}  // namespace
}  // namespace appearance
