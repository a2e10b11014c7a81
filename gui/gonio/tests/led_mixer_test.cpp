// The LED mixer: mixing, gamut-area index, hue shifts and the coordinate search.

#include "gui/gonio/led_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/led_mixer_state.h"

namespace gui::gonio {
namespace {

// Checks the calculations behind the LED mixer without opening a dialog: mixing channel spectra,
// scoring a mix against a reference light and searching for channel intensities. The functions
// share core::LedMixerState, so their order counts: ComputeSampleColours fills the Reference and
// Mix rows, PrepareCalc gathers the targets, SearchCalc works on them and FinishCalc stores the
// result. The fixture resets that state, selects a flat light and bounds each channel at 100. Only
// the table of user lights is put back afterwards; the other globals keep what a test left in
// them.
class LedMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::LedMixerState = core::LedMixerStateRecord{};
    // The copy must be taken before the fill below, as it is what TearDown restores; one test also
    // overwrites record 7.
    saved_lights_ = core::UserIlluminantTable;
    core::SettingsBlock.IlluminantIndexSetting = 0;
    std::fill(std::begin(core::UserIlluminantTable.Spd[0]), std::end(core::UserIlluminantTable.Spd[0]),
              1.0);  // an equal-energy light
    for (int c = 0; c < core::kLedChannels; ++c) core::LedMixerState.HighBound[c] = 100;
  }
  void TearDown() override { core::UserIlluminantTable = saved_lights_; }
  core::UserIlluminantTableRecord saved_lights_;
};

TEST_F(LedMixerTest, MixesAreRelativeToTheirPeak) {
  const double zero[core::kLedChannels] = {};
  const core::Spectrum81 flat = MixChannelSpectra(zero);
  // With all channels at zero there is no peak to divide by, so the mix is defined as 1.0
  // throughout instead of a division of zero by zero.
  EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](double v) { return v == 1.0; }));
  // Sets the first channel only and leaves the rest at zero. Its intensity of 50 cancels out, so
  // the mix is the channel's curve divided by its own peak of 99.41.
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
  // The fine grid starts at 380 nm in steps of 5, so index 8 is 420 nm; the coarse one starts at
  // 400 nm in steps of 10, so index 2 is the same wavelength.
  EXPECT_EQ(ResampleTo31(mix)[2], mix[8]);  // 420 nm in both grids
}

TEST_F(LedMixerTest, ChannelsPeakWhereTheirTableSays) {
  const struct {
    int channel, nm;
    double peak;
  } cases[] = {{0, 420, 99.41}, {6, 440, 100}, {8, 610, 99.96}, {10, 660, 99.95}};
  for (const auto& c : cases) {
    const core::Spectrum81& s = LedChannelSpectra()[c.channel];
    // For example, 610 nm lies at index (610 - 380) / 5 = 46.
    EXPECT_EQ(s[(c.nm - 380) / 5], c.peak);
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), c.peak) << c.channel;
  }
}

// A channel is known by its values at 440, 550 and 650 nm, its half-maximum band and its
// extent above 1 % of the peak; every mix is made of these curves.
TEST_F(LedMixerTest, ChannelsHaveTheirKnownValuesBandsAndExtents) {
  const struct {
    double at440, at550, at650;
    int half_lo, half_hi, extent_lo, extent_hi;
  } channels[core::kLedChannels] = {
      {15.05, 0.04, 0, 410, 425, 395, 460},     {68.43, 0, 0, 440, 455, 410, 490},
      {2.63, 0.29, 0.03, 465, 485, 435, 530},   {0.22, 6.55, 0, 490, 520, 455, 570},
      {0.12, 30.43, 0, 505, 540, 470, 595},     {0.61, 99.06, 23.09, 510, 610, 410, 735},
      {100, 90.57, 33.7, 425, 625, 405, 780},   {0, 0.17, 0, 590, 600, 560, 625},
      {30.66, 61.2, 71.13, 535, 665, 410, 780}, {0, 0, 13.76, 625, 640, 585, 665},
      {0.02, 0, 54.26, 650, 665, 615, 690},
  };
  const auto nm = [](int i) { return 380 + 5 * i; };
  for (int c = 0; c < core::kLedChannels; ++c) {
    const core::Spectrum81& s = LedChannelSpectra()[c];
    const auto& k = channels[c];
    // Indexes 12, 34 and 54 are 440, 550 and 650 nm. The tolerance is half a unit of the second
    // decimal, to which the known values are given.
    EXPECT_NEAR(s[12], k.at440, 0.005) << "channel " << c + 1;
    EXPECT_NEAR(s[34], k.at550, 0.005) << "channel " << c + 1;
    EXPECT_NEAR(s[54], k.at650, 0.005) << "channel " << c + 1;
    const double peak = *std::max_element(s.begin(), s.end());
    // The value -1 means not found yet. The first point above the threshold sets the lower end and
    // each later one moves the upper end, so a dip between two humps does not split a band.
    int half[2] = {-1, -1}, extent[2] = {-1, -1};
    for (int i = 0; i < core::kLedPoints; ++i) {
      if (s[i] >= peak / 2) {
        if (half[0] < 0) half[0] = i;
        half[1] = i;
      }
      if (s[i] >= peak / 100) {
        if (extent[0] < 0) extent[0] = i;
        extent[1] = i;
      }
    }
    EXPECT_EQ(nm(half[0]), k.half_lo) << "channel " << c + 1;
    EXPECT_EQ(nm(half[1]), k.half_hi) << "channel " << c + 1;
    EXPECT_EQ(nm(extent[0]), k.extent_lo) << "channel " << c + 1;
    EXPECT_EQ(nm(extent[1]), k.extent_hi) << "channel " << c + 1;
  }
}

// The reference side is the current user light source, read when the colours are computed:
// choosing another light source changes nothing until then.
TEST_F(LedMixerTest, TheReferenceSideIsTheCurrentLightSource) {
  double* record = core::UserIlluminantTable.Spd[7];
  for (int i = 0; i < core::kSpdPoints; ++i) record[i] = 20.0 + i;  // a warm light
  core::SettingsBlock.IlluminantIndexSetting = 7;
  const double equal[core::kLedChannels] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  ComputeSampleColours(MixChannelSpectra(equal));
  for (int q = 0; q < 5; ++q) {
    core::ColourTriple xyz{}, lab{};
    // Works out the expected colours directly from the light record, independently of the mixer's
    // state.
    core::SpectrumToXYZLabUnderSPD(1, record, SolidTestSamples[q], xyz, lab);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(core::LedMixerState.Reference[q].lab[k], lab[k]) << q;
  }
  const MixTargets t = PrepareCalc();
  EXPECT_TRUE(std::equal(t.reference_light.begin(), t.reference_light.end(), record));
  // Kept by value, because the next computation overwrites the row it comes from.
  const double red_a = core::LedMixerState.Reference[0].lab[1];
  core::SettingsBlock.IlluminantIndexSetting = 0;
  EXPECT_EQ(core::LedMixerState.Reference[0].lab[1], red_a);
  ComputeSampleColours(MixChannelSpectra(equal));
  EXPECT_NE(core::LedMixerState.Reference[0].lab[1], red_a);
}

TEST_F(LedMixerTest, GamutAreaIndexComparesRingAreas) {
  const double ring[5][2] = {{40, 10}, {5, 50}, {-30, 20}, {-20, -30}, {10, -40}};
  EXPECT_DOUBLE_EQ(GamutAreaIndex(ring, ring), 100);
  const double point[5][2] = {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}};
  // The second ring is the one divided by. Here it has no area, and the index is 0 rather than a
  // division by zero.
  EXPECT_EQ(GamutAreaIndex(ring, point), 0);
  // Scaling both coordinates by the root of 0.5 halves the area, which gives an index of 50.
  double half[5][2];
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 2; ++k) half[i][k] = ring[i][k] * std::sqrt(0.5);
  EXPECT_NEAR(GamutAreaIndex(half, ring), 50, 1e-9);
}

TEST_F(LedMixerTest, AHueShiftMovesTheMixSideAndKeepsTheGridConsistent) {
  ComputeSampleColours(core::LedMixerState.ReferenceLight);
  // The reference row is copied, while mix below is bound to the live row and shows what the shift
  // did.
  const core::SampleColourRow ref = core::LedMixerState.Reference[0];
  ApplyHueShift(0, 0, 5);
  const core::SampleColourRow& mix = core::LedMixerState.Mix[0];
  EXPECT_DOUBLE_EQ(mix.lab[1], ref.lab[1] + 5);
  // Chroma has to follow a*. With a* 30 and b* 40 it is 50; a* 35 makes it about 53.15, so the
  // third shift column would read 3.15.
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
  // With no target there is nothing to improve, so the search stops after costing its start of 50
  // in each channel.
  EXPECT_EQ(evaluations.load(), 1);  // the start only
  for (double v : result) EXPECT_EQ(v, 50.0);
}

TEST_F(LedMixerTest, ACromaticityTargetIsReachedAndFixedChannelsKeepTheirStart) {
  ComputeSampleColours(core::LedMixerState.ReferenceLight);
  core::LedMixerState.TypedX = 0.40;
  core::LedMixerState.TypedY = 0.40;
  // Pins the fourth channel, which must come out of the search at exactly its start value while
  // the others move.
  core::LedMixerState.Fixed[3] = 1;
  const MixTargets t = PrepareCalc();
  const MixTerms terms = EnabledTerms(t, core::LedMixerState.HueShift);
  EXPECT_TRUE(terms.on[kTermChromaticity]);
  EXPECT_FALSE(terms.on[kTermRendering]);
  const auto result = SearchCalc(t);
  double figures[6] = {};
  // The cost is worked out again from the result, which also fills the figures; FinishCalc must
  // later store the same x value.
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
