// The LED mixer: mixing, gamut-area index, hue shifts and the coordinate search.

#include "gui/gonio/led_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/data/settings_block.h"
#include "core/data/state/led_mixer_state.h"

namespace gui::gonio {
namespace {

class LedMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::LedMixerState = core::LedMixerStateRecord{};
    core::LedMixerState.ReferenceLight.fill(1.0);  // an equal-energy light
    for (int c = 0; c < core::kLedChannels; ++c) core::LedMixerState.HighBound[c] = 100;
  }
};

TEST_F(LedMixerTest, MixesAreRelativeToTheirPeak) {
  const double zero[core::kLedChannels] = {};
  const core::Spectrum81 flat = MixChannelSpectra(zero);
  EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](double v) { return v == 1.0; }));
  const double one[core::kLedChannels] = {50};
  const core::Spectrum81 mix = MixChannelSpectra(one);
  const core::Spectrum81& ch1 = LedChannelSpectra()[0];
  EXPECT_EQ(ch1[8], 99.41);  // 420 nm
  for (int i = 0; i < core::kLedPoints; ++i) EXPECT_DOUBLE_EQ(mix[i], ch1[i] / 99.41) << i;
  const double a[core::kLedChannels] = {10, 0, 20, 0, 5, 0, 30, 0, 0, 1, 2};
  double b[core::kLedChannels];
  for (int c = 0; c < core::kLedChannels; ++c) b[c] = 2 * a[c];
  const core::Spectrum81 ma = MixChannelSpectra(a), mb = MixChannelSpectra(b);
  for (int i = 0; i < core::kLedPoints; ++i) EXPECT_DOUBLE_EQ(ma[i], mb[i]);
  EXPECT_EQ(ResampleTo31(mix)[2], mix[8]);  // 420 nm in both grids
}

TEST_F(LedMixerTest, ChannelsPeakWhereTheirTableSays) {
  const struct {
    int channel, nm;
    double peak;
  } cases[] = {{0, 420, 99.41}, {6, 440, 100}, {8, 610, 99.96}, {10, 660, 99.95}};
  for (const auto& c : cases) {
    const core::Spectrum81& s = LedChannelSpectra()[c.channel];
    EXPECT_EQ(s[(c.nm - 380) / 5], c.peak);
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), c.peak) << c.channel;
  }
}

TEST_F(LedMixerTest, GamutAreaIndexComparesRingAreas) {
  const double ring[5][2] = {{40, 10}, {5, 50}, {-30, 20}, {-20, -30}, {10, -40}};
  EXPECT_DOUBLE_EQ(GamutAreaIndex(ring, ring), 100);
  const double point[5][2] = {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}};
  EXPECT_EQ(GamutAreaIndex(ring, point), 0);
  double half[5][2];
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 2; ++k) half[i][k] = ring[i][k] * std::sqrt(0.5);
  EXPECT_NEAR(GamutAreaIndex(half, ring), 50, 1e-9);
}

TEST_F(LedMixerTest, AHueShiftMovesTheMixSideAndKeepsTheGridConsistent) {
  ComputeSampleColours(core::LedMixerState.ReferenceLight);
  const core::SampleColourRow ref = core::LedMixerState.Reference[0];
  ApplyHueShift(0, 0, 5);
  const core::SampleColourRow& mix = core::LedMixerState.Mix[0];
  EXPECT_DOUBLE_EQ(mix.lab[1], ref.lab[1] + 5);
  EXPECT_DOUBLE_EQ(mix.lch[0], std::hypot(mix.lab[1], mix.lab[2]));
  EXPECT_DOUBLE_EQ(core::LedMixerState.HueShift[0][2], mix.lch[0] - ref.lch[0]);
  EXPECT_NE(core::LedMixerState.HueShift[0][2], 0);
  EXPECT_EQ(mix.lab[0], ref.lab[0]);  // L* is never shifted
}

TEST_F(LedMixerTest, CalcWithoutTargetsGivesFiftyEverywhere) {
  ComputeSampleColours(core::LedMixerState.ReferenceLight);
  const MixTargets t = PrepareCalc();
  std::atomic<long> evaluations{0};
  const auto result = SearchCalc(t, &evaluations);
  EXPECT_EQ(evaluations.load(), 1);  // the start only
  for (double v : result) EXPECT_EQ(v, 50.0);
}

TEST_F(LedMixerTest, ACromaticityTargetIsReachedAndFixedChannelsKeepTheirStart) {
  ComputeSampleColours(core::LedMixerState.ReferenceLight);
  core::LedMixerState.TypedX = 0.40;
  core::LedMixerState.TypedY = 0.40;
  core::LedMixerState.Fixed[3] = 1;
  const MixTargets t = PrepareCalc();
  const MixTerms terms = EnabledTerms(t, core::LedMixerState.HueShift);
  EXPECT_TRUE(terms.on[kTermChromaticity]);
  EXPECT_FALSE(terms.on[kTermRendering]);
  const auto result = SearchCalc(t);
  double figures[6] = {};
  const double cost = MixCost(terms, MixChannelSpectra(result.data()), t, figures);
  EXPECT_LT(cost, 0.1);  // within 0.01 of the target chromaticity
  EXPECT_NEAR(figures[3], 0.40, 0.01);
  EXPECT_EQ(result[3], 50.0);
  for (double v : result) {
    EXPECT_GT(v, 0);
    EXPECT_LE(v, 100);
  }
  FinishCalc(result, t);
  EXPECT_EQ(core::LedMixerState.Intensity[3], 50.0);
  EXPECT_EQ(core::LedMixerState.ResultFigures[3], figures[3]);
}

}  // namespace
}  // namespace gui::gonio
