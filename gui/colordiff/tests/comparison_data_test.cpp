/*
 * Checks how the two samples of a comparison are chosen and what is computed from them. The
 * fixture tests set the global work, history step, output and external sample selectors, let
 * CurrentWorkComparison pick target and trial, and hand the result through Prepare to
 * PrepareComparisonData, which fills the one shared record with colorimetry, differences and image
 * statistics. Selectors and tables must therefore be set before Prepare is called. The density,
 * histogram and hue helpers are tested directly, without that state.
 */
#include "gui/colordiff/common/comparison_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gui/colordiff/tests/colour_diff_fixture.h"

namespace gui::colordiff {
namespace {

using testing::ColourDiffTest;

// An empty item becomes a null pointer, which leaves the record marked as not compared. The result
// is the shared record itself, so the next call changes what an earlier reference shows.
core::ColorDiffDataRecord& Prepare(const std::optional<ComparisonItem>& item,
                                   const platform::gfx::Image* target = nullptr,
                                   const platform::gfx::Image* trial = nullptr) {
  // Index 0 is the target and 1 the trial, the same order as Images and ImageLabMean in the
  // record.
  const platform::gfx::Image* images[2] = {target, trial};
  core::ColorDiffDataRecord& d = core::ColorDiffData();
  PrepareComparisonData(item ? &*item : nullptr, images, d);
  return d;
}

TEST_F(ColourDiffTest, TheTrialComesFromTheStepTheOutputOrTheMeasurementWindow) {
  core::OutputTable[3].PredictedSpectra = BlueMetallic(0.5);
  struct Case {
    int step, output, external;
    const core::AngleSpectra* target;
    const core::AngleSpectra* trial;
  } cases[] = {
      {0, -1, 0, &core::WorkTable[0].TargetSpectra, &core::HistoryTable[0].TrialSpectra},
      {-1, 3, 0, &core::WorkTable[0].TargetSpectra, &core::OutputTable[3].PredictedSpectra},
      {-1, -1, 1, &core::ColorDiffSamples[0], &core::ColorDiffSamples[1]},
  };
  for (const Case& c : cases) {
    // All three selectors are set on each pass, so no choice carries over from the case before.
    core::CurrentHistoryStep = c.step, core::CurrentOutput = c.output, core::ColorDiffExternalSamples = c.external;
    const auto item = CurrentWorkComparison();
    ASSERT_TRUE(item) << c.step << " " << c.output;
    // Addresses are compared, not spectra: the item points into the global tables, so a later
    // change to them shows through it.
    EXPECT_EQ(item->target, c.target);
    EXPECT_EQ(item->trial, c.trial);
    EXPECT_EQ(item->geometry_count, 5);
  }
  // Output 3 is the trial: its L* is what the record shows.
  core::CurrentHistoryStep = -1, core::CurrentOutput = 3, core::ColorDiffExternalSamples = 0;
  const auto& d = Prepare(CurrentWorkComparison());
  EXPECT_LT(d.TrialLabCh[2][0], d.TargetLabCh[2][0] - 5);
}

TEST_F(ColourDiffTest, NeitherTrialNorOutputComparesNothing) {
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = -1;
  EXPECT_FALSE(CurrentWorkComparison());
  const auto& d = Prepare(std::nullopt);
  EXPECT_FALSE(d.Compared);
  core::CurrentOutput = core::kOutputCount;  // beyond the table
  EXPECT_FALSE(CurrentWorkComparison());
}

TEST_F(ColourDiffTest, EqualSamplesDifferByNothing) {
  // Replaces the fixture's 1.04 trial with an exact copy, so the ratio can be checked as exactly
  // 100.
  core::HistoryTable[0].TrialSpectra = core::WorkTable[0].TargetSpectra;
  const auto& d = Prepare(CurrentWorkComparison());
  ASSERT_TRUE(d.Compared);
  for (int g = 0; g < 5; ++g) {
    EXPECT_DOUBLE_EQ(d.OdrValues[g], 100.0) << g;
    EXPECT_DOUBLE_EQ(d.DodValues[g], 0.0) << g;
    for (int f = 0; f < 5; ++f) EXPECT_NEAR(d.FormulaDifferences[f][g], 0.0, 1e-9) << f << " " << g;
    EXPECT_NEAR(d.TargetLabCh[g][0], d.TrialLabCh[g][0], 1e-12);
  }
  EXPECT_DOUBLE_EQ(d.FlopValues[0][0], d.FlopValues[0][1]);
}

TEST_F(ColourDiffTest, ColorimetryFollowsTheWorksConditions) {
  const auto& d = Prepare(CurrentWorkComparison());
  for (int g = 0; g < 5; ++g) {
    EXPECT_GT(d.TrialLabCh[g][0], d.TargetLabCh[g][0]);  // the trial is lighter
    const double* t = d.TargetLabCh[g];
    EXPECT_NEAR(t[3], std::hypot(t[1], t[2]), 1e-9);
    EXPECT_GT(t[4], 180.0);  // blue lies at negative b*
    // Formula 0 is the plain Euclidean distance in L*a*b*.
    EXPECT_NEAR(d.FormulaDifferences[0][g],
                std::sqrt(std::pow(d.TrialLabCh[g][0] - t[0], 2) + std::pow(d.TrialLabCh[g][1] - t[1], 2) +
                          std::pow(d.TrialLabCh[g][2] - t[2], 2)),
                1e-9);
    const double sum = d.TargetXYZxy[g][0] + d.TargetXYZxy[g][1] + d.TargetXYZxy[g][2];
    EXPECT_NEAR(d.TargetXYZxy[g][3], d.TargetXYZxy[g][0] / sum, 1e-12);
    // D65 with the 10 degree observer is [1][sample][2] of the metamerism block.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(d.MetamerismLabCh[1][0][2][g][c], t[c], 1e-9);
    EXPECT_NE(d.MetamerismLabCh[0][0][0][g][1], t[1]);  // illuminant A differs
  }
  EXPECT_GT(d.OdrValues[0], 0);
  EXPECT_LT(d.OdrValues[0], 100);  // lighter: less optical density
}

TEST(ComparisonValues, DensityRatiosGuardAgainstDarkBands) {
  core::Spectrum31 target{}, trial{};
  target.fill(0.5), trial.fill(0.5);
  double odr = -1, dod = -1;
  EXPECT_TRUE(OpticalDensityRatios(target, trial, 31, odr, dod));
  EXPECT_DOUBLE_EQ(odr, 100);
  EXPECT_DOUBLE_EQ(dod, 0);
  trial[0] = 0;  // band 0 empty: nothing is computed
  EXPECT_FALSE(OpticalDensityRatios(target, trial, 31, odr, dod));
  // odr still held 100 from the first call, so the 0 shows that a refused computation clears its
  // outputs.
  EXPECT_EQ(odr, 0);
  EXPECT_EQ(dod, 0);
  // Band 0 is restored first, since an empty one stops the computation. Neither 0 nor -0.1 has a
  // finite logarithm, so finite results show that later bands are guarded one by one.
  trial[0] = 0.5, trial[7] = 0, trial[8] = -0.1;  // black later bands stay finite
  EXPECT_TRUE(OpticalDensityRatios(target, trial, 31, odr, dod));
  EXPECT_TRUE(std::isfinite(odr) && std::isfinite(dod));
  EXPECT_GT(odr, 100);
}

TEST(ComparisonValues, HistogramBinsAndHues) {
  struct Case {
    int channel;
    double v;
    int bin;
  } cases[] = {{1, -0.5, 49}, {1, 0, 50},   {2, 59.9, 99}, {2, 200, 99}, {1, -61, 0},
               {0, 42.9, 42}, {0, 100, 99}, {0, -3, 0},    {1, NAN, 0}};
  // For channels 1 and 2 zero opens bin 50, and -0.5 falls into 49. Values beyond the range are
  // held to the end bins, 200 to 99 and -3 to 0. NAN needs its own case, as converting it to an
  // integer is undefined.
  for (const Case& c : cases) EXPECT_EQ(LabHistogramBin(c.channel, c.v), c.bin) << c.channel << " " << c.v;
  EXPECT_EQ(HueDegrees(0, 0), 0);
  // The hue runs from 0 up to 360, so negative b* gives 270 and not -90.
  EXPECT_NEAR(HueDegrees(0, -1), 270, 1e-5);
  EXPECT_NEAR(HueDegrees(-1, 0), 180, 1e-5);
}

TEST_F(ColourDiffTest, SampleImagesOfTheWrongSizeAreLeftOut) {
  platform::gfx::Image uniform = platform::gfx::Image::Create(512, 384);
  uniform.Fill(platform::gfx::RGB(120, 130, 140));
  platform::gfx::Image small = platform::gfx::Image::Create(256, 192);
  // The same colour as the large image, so only the size can cause the rejection.
  small.Fill(platform::gfx::RGB(120, 130, 140));
  const auto& d = Prepare(CurrentWorkComparison(), &uniform, &small);
  EXPECT_EQ(d.TargetImagePresent, 1);
  EXPECT_EQ(d.TrialImagePresent, 0);
  EXPECT_EQ(d.ImageLabMean[1][0], 0);  // the small one was not analysed
  const core::ColorDiffImage& t = d.Images[0];
  // One colour: every pixel in the first cell of the 3D histogram and in one bin per channel.
  EXPECT_EQ(t.LabHistogram3D[0][0][0], 512 * 384);
  for (int c = 0; c < 3; ++c) {
    EXPECT_FLOAT_EQ(static_cast<float>(d.ImageLabMean[0][c]), t.Lab[100][100][c]);
    EXPECT_EQ(t.LabHistogram[c][LabHistogramBin(c, t.Lab[0][0][c])], 512 * 384);
  }
  // 7.65 is 3 * 2.55, which turns the sum of three channels into a mean in percent: 390 / 7.65 is
  // about 50.98.
  EXPECT_FLOAT_EQ(t.Grey[5][5], static_cast<float>((120 + 130 + 140) / 7.65));
  // The last pixel, indexed by x, then y, then channel; 140 is its blue.
  EXPECT_EQ(t.Rgb[511][383][2], 140);
}

TEST_F(ColourDiffTest, ImageExtremesLandInTheEndBins) {
  platform::gfx::Image halves = platform::gfx::Image::Create(512, 384);
  for (int x = 0; x < 512; ++x)
    for (int y = 0; y < 384; ++y)
      halves.SetPixel(x, y, x < 256 ? platform::gfx::RGB(0, 0, 0) : platform::gfx::RGB(200, 60, 60));
  const auto& d = Prepare(CurrentWorkComparison(), &halves, &halves);
  for (int s = 0; s < 2; ++s) {
    const core::ColorDiffImage& im = d.Images[s];
    // Black is the minimum of every channel, the red the maximum, counted into the last bin.
    EXPECT_EQ(im.LabHistogram3D[0][0][0], 256 * 384) << s;
    // Each half has 98304 pixels, so the two end cells together account for the whole image and
    // none is lost at the upper edge.
    EXPECT_EQ(im.LabHistogram3D[49][49][49], 256 * 384) << s;
    EXPECT_NE(im.Sparkle[3][0], 0);  // an edge runs through the image
  }
}

}  // namespace
}  // namespace gui::colordiff
