#include "appearance/incidence_group_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "appearance/tests/appearance_fixture.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"

namespace {

using appearance_test::AppearanceTest;
using appearance_test::kRad;

class GroupTableTest : public AppearanceTest {
 protected:
  // Member m's spectrum flat at value[m].
  void Flat(int m, double value) {
    for (double& v : spectra_[m]) v = value;
  }
  void BuildSpectral(const std::vector<float>& angles) {
    appearance::BuildAspecularSpectralTables(spectra_, spectral_, angles.data(), static_cast<int>(angles.size()));
  }

  double spectra_[10][35] = {};
  double triples_[10][3] = {};
  appearance::IncidenceGroupSpectralTable spectral_{};
};

TEST_F(GroupTableTest, WithoutFarSideMembersTheTableIsItsOwnMirror) {
  Flat(0, 0.6);
  Flat(1, 0.3);
  Flat(2, 0.1);
  for (int b = 0; b < 31; ++b) spectra_[1][b] = 0.2 + 0.01 * b;
  BuildSpectral({15, 45, 75});
  for (int j = 0; j <= 90; ++j)
    for (int b = 0; b < 31; b += 10) ASSERT_FLOAT_EQ(spectral_[90 - j][b], spectral_[90 + j][b]) << j;
  // Band 0 holds 0.6, 0.2, 0.1: the anchor continues the straight line through the first two
  // to 0.8, and between members the values follow a line in log space.
  EXPECT_NEAR(spectral_[90][0], 0.8, 1e-6);
  EXPECT_NEAR(spectral_[90 + 15][0], std::sqrt(0.6 * 0.2), 1e-6);  // 30 degrees
}

TEST_F(GroupTableTest, TheAnchorIsExtrapolatedLinearlyAndFlooredAtZero) {
  // Members at 15, 25, 45, 75, 110 and none at 0: the anchor is the straight line through
  // the 15 and 25 degree values at 0.
  const std::vector<float> angles{15, 25, 45, 75, 110};
  const double values[5] = {0.5, 0.4, 0.3, 0.2, 0.1};
  for (int m = 0; m < 5; ++m) Flat(m, values[m]);
  BuildSpectral(angles);
  EXPECT_NEAR(spectral_[90][0], 0.65, 1e-6);
  EXPECT_NEAR(spectral_[90 + 55][0], 0.1, 1e-6);  // 110 degrees

  // Rising values extrapolate below 0: the anchor becomes 0 with log value 0, that is 1e-5.
  Flat(0, 0.1);
  Flat(1, 0.3);
  BuildSpectral(angles);
  EXPECT_NEAR(spectral_[90][0], 1e-5, 1e-12);

  // The colour builder extrapolates the spectra before turning them into XYZ.
  for (int m = 0; m < 5; ++m) Flat(m, values[m]);
  appearance::IncidenceGroupColorTable colour{};
  appearance::BuildAspecularColorTables(spectra_, triples_, 2, colour, angles.data(), 5);
  double anchor[31];
  for (double& v : anchor) v = 0.65;
  core::ColourTriple xyz{};
  core::SpectrumToXYZFrom400(anchor, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(colour[90][c], xyz[c], 1e-3 * xyz[c]) << c;
  // Mode 2 wrote each member's XYZ back, and the table meets the member at 110 degrees.
  core::SpectrumToXYZFrom400(spectra_[4], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  EXPECT_DOUBLE_EQ(triples_[4][1], xyz[1]);
  EXPECT_NEAR(colour[90 + 55][1], xyz[1], 1e-5 * xyz[1]);
}

// The 31 values begin (400 - start) / 10 whole bands into the measurement row; a start past
// 400 nm or more than four bands before it reads from the row's start.
TEST_F(GroupTableTest, TheValuesStartWholeBandsBefore400Nanometres) {
  for (int j = 0; j < 35; ++j) spectra_[0][j] = spectra_[1][j] = 0.1 + 0.01 * j;
  const struct { int start, offset; } cases[] = {{400, 0}, {380, 2}, {385, 1}, {395, 0}, {360, 4}, {350, 0}, {410, 0}};
  for (const auto& c : cases) {
    core::SettingsBlock.WavelengthRange[0] = c.start;
    EXPECT_EQ(appearance::MeasurementRow400Offset(), c.offset) << c.start;
    BuildSpectral({0, 30});
    EXPECT_NEAR(spectral_[90][0], 0.1 + 0.01 * c.offset, 1e-6) << c.start;
    EXPECT_NEAR(spectral_[90][30], 0.4 + 0.01 * c.offset, 1e-6) << c.start;
  }
}
TEST_F(GroupTableTest, AZeroMemberValueGivesZeroAlongItsStretches) {
  const std::vector<float> angles{0, 20, 40};
  Flat(0, 0.5);
  Flat(1, 0.5);
  Flat(2, 0.5);
  spectra_[1][3] = 0;  // band 3 of the member at 20
  BuildSpectral(angles);
  EXPECT_EQ(spectral_[90 + 5][3], 0.0f);   // 10 degrees, between 0 and 20
  EXPECT_EQ(spectral_[90 + 15][3], 0.0f);  // 30 degrees, between 20 and 40
  EXPECT_NEAR(spectral_[90][3], 0.5, 1e-6);
  EXPECT_NEAR(spectral_[90 + 15][4], 0.5, 1e-6);
}

TEST_F(GroupTableTest, FarSideMembersScaleTheMirroredSideByLimitedRatios) {
  // Flat on the near side at log value N; a far member at -30 of value V has the ratio
  // (log10 V + 5) / N, limited to 0..9, reached at -30 and falling back to 1 at -180 and 0.
  struct Case {
    double near, value;
    double at_member;
  };
  const Case cases[] = {
      {1.0, 1e30, 1e30},   // N 5, ratio 7
      {1e-3, 1e15, 1e13},  // N 2, ratio 10, limited to 9
      {1.0, 1e-6, 1e-5},   // ratio -0.2, limited to 0
      {1.0, 0, 1e-5},      // log value -10000: ratio limited to 0
  };
  for (const auto& c : cases) {
    Flat(0, c.value);
    Flat(1, c.near);
    Flat(2, c.near);
    BuildSpectral({-30, 15, 45});
    EXPECT_NEAR(std::log10(spectral_[75][7]), std::log10(c.at_member), 1e-4) << c.value;  // -30 degrees
    EXPECT_NEAR(spectral_[0][7], c.near, 1e-5 * c.near) << c.value;                       // -180
    EXPECT_NEAR(spectral_[90][7], c.near, 1e-5 * c.near) << c.value;
  }
  // Between two far members the ratio is interpolated: ratios 3 at -60 and 2 at -20.
  Flat(0, 1e10);
  Flat(1, 1e5);
  Flat(2, 1.0);
  Flat(3, 1.0);
  BuildSpectral({-60, -20, 15, 45});
  EXPECT_NEAR(std::log10(spectral_[50][0]) + 5, (3 - 2.0 / 6) * 5, 1e-3);  // -80: toward 1 at -180
  EXPECT_NEAR(std::log10(spectral_[70][0]) + 5, 2.5 * 5, 1e-3);            // -40: halfway between them
}

TEST_F(GroupTableTest, BuildModesChooseTheColoursAndWhatIsStored) {
  // A member at 0 whose triple differs from its spectrum's XYZ, and one at 30.
  const std::vector<float> angles{0, 30};
  Flat(0, 0.5);
  Flat(1, 0.2);
  core::ColourTriple spectrum_xyz{};
  core::SpectrumToXYZFrom400(spectra_[0], spectrum_xyz, core::kIlluminantCurrent, core::kObserverCurrent);
  auto reset = [&] {
    for (int m = 0; m < 2; ++m)
      for (int c = 0; c < 3; ++c) triples_[m][c] = 10.0 + m;
  };
  appearance::IncidenceGroupColorTable table{};
  struct Case {
    int mode;
    core::ColourTriple anchor;  // the XYZ at the specular entry
    bool rgb;
  };
  const Case cases[] = {
      {0, spectrum_xyz, true},
      {1, {10, 10, 10}, true},
      {2, spectrum_xyz, false},
      {3, spectrum_xyz, false},  // the caller's triples elsewhere, but the anchor from the spectra
  };
  for (const auto& c : cases) {
    reset();
    appearance::BuildAspecularColorTables(spectra_, triples_, c.mode, table, angles.data(), 2);
    float expected[3] = {static_cast<float>(c.anchor[0]), static_cast<float>(c.anchor[1]),
                         static_cast<float>(c.anchor[2])};
    if (c.rgb) core::XYZToWorkingRGB(c.anchor, expected);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(table[90][ch], expected[ch], 1e-4 * (1 + expected[ch])) << c.mode;
    // Modes 0 and 2 write the spectra's XYZ back; 1 and 3 leave the triples alone.
    EXPECT_EQ(triples_[0][1] == spectrum_xyz[1], c.mode == 0 || c.mode == 2) << c.mode;
  }
  // Mode 3 interpolates the caller's triples toward the member at 30 (11 there).
  EXPECT_NEAR(table[90 + 15][1], 11, 1e-4);
}

class EvaluateTest : public GroupTableTest {
 protected:
  float Evaluate(float ti_deg, float pi_deg, float td_deg, float pd_deg, int group_count, int mode = 0) {
    float out[4] = {-1, -1, -1, -1};
    appearance::EvaluateBrdfColor(static_cast<float>(ti_deg * kRad), static_cast<float>(pi_deg * kRad),
                                  static_cast<float>(td_deg * kRad), static_cast<float>(pd_deg * kRad), tables_,
                                  weights_, incidences_, group_count, out, mode);
    fourth_ = out[3];
    return out[0];
  }

  appearance::IncidenceGroupColorTable tables_[11] = {};
  appearance::IncidenceGroupWeights weights_[11] = {};
  float incidences_[11] = {-45};
  float fourth_ = 0;
};

TEST_F(EvaluateTest, InPlaneGeometriesReadTheirSideOfTheSpecularDirection) {
  tables_[0][97][0] = 1;
  tables_[0][98][0] = 3;
  tables_[0][82][0] = 10;
  tables_[0][83][0] = 30;
  // Light at -45, view at 30: aspecular +15, between entries 97 and 98.
  EXPECT_NEAR(Evaluate(-45, 0, 30, 0, 1), 2, 1e-4);
  EXPECT_EQ(fourth_, 1.0f);
  // View at 60, beyond the specular direction: -15, between entries 82 and 83.
  EXPECT_NEAR(Evaluate(-45, 0, 60, 0, 1), 20, 1e-3);
  // One group: the incidence plays no part.
  incidences_[0] = 70;
  EXPECT_NEAR(Evaluate(-45, 0, 30, 0, 1), 2, 1e-4);
}

TEST_F(EvaluateTest, OutOfPlaneGeometriesMixTheTwoSides) {
  for (int k = 0; k < 90; ++k) tables_[0][k][0] = 10;    // beyond the specular direction
  for (int k = 91; k <= 180; ++k) tables_[0][k][0] = 2;  // toward the light
  tables_[0][90][0] = 6;
  const float v = Evaluate(-45, 0, 30, 90, 1);
  EXPECT_GT(v, 2.5f);
  EXPECT_LT(v, 9.5f);
  EXPECT_NEAR(Evaluate(-45, 0, 30, -90, 1), v, 1e-4);
}

TEST_F(EvaluateTest, GroupsAreInterpolatedByIncidence) {
  incidences_[0] = -45;
  incidences_[1] = -15;
  for (int k = 0; k <= 180; ++k) {
    tables_[0][k][0] = 1;
    tables_[1][k][0] = 3;
  }
  EXPECT_NEAR(Evaluate(-30, 0, 15, 0, 2), 2, 1e-5);
  EXPECT_NEAR(Evaluate(-60, 0, 15, 0, 2), 1, 1e-6);  // below the first group
  EXPECT_NEAR(Evaluate(-5, 0, 15, 0, 2), 3, 1e-6);   // above the last
  // Modes 2 and 3 multiply by the sine of the folded illumination angle; 1 and 3 weight.
  for (int k = 0; k <= 180; ++k) weights_[0][k] = weights_[1][k] = 0.5f;
  EXPECT_NEAR(Evaluate(-30, 0, 15, 0, 2, 1), 1, 1e-5);
  EXPECT_NEAR(Evaluate(-30, 0, 15, 0, 2, 2), 2 * std::sin(30 * kRad), 1e-5);
  EXPECT_NEAR(Evaluate(-30, 0, 15, 0, 2, 3), std::sin(30 * kRad), 1e-5);
}

TEST_F(EvaluateTest, AGroupBeyondTheTenthOrNoGroupGivesZero) {
  for (int g = 0; g < 11; ++g) {
    incidences_[g] = -50.0f + 5.0f * g;
    for (int k = 0; k <= 180; ++k) tables_[g][k][0] = 1;
  }
  EXPECT_EQ(Evaluate(10, 0, 15, 0, 11), 0);  // above the eleventh group's incidence
  EXPECT_EQ(fourth_, 0);
  EXPECT_NEAR(Evaluate(-10, 0, 15, 0, 11), 1, 1e-6);  // between groups 8 and 9: fine
  EXPECT_EQ(Evaluate(-45, 0, 15, 0, 0), 0);
  EXPECT_EQ(fourth_, 0);
}

TEST_F(EvaluateTest, TheSpectralTwinReadsTheSameWay) {
  appearance::IncidenceGroupSpectralTable spectral[1] = {};
  for (int b = 0; b < 31; ++b) {
    spectral[0][97][b] = 1.0f * b;
    spectral[0][98][b] = 3.0f * b;
  }
  float out[31];
  appearance::EvaluateBrdfSpectrum(static_cast<float>(-45 * kRad), 0, static_cast<float>(30 * kRad), 0, spectral,
                                   weights_, incidences_, 1, out, 0);
  for (int b = 0; b < 31; ++b) EXPECT_NEAR(out[b], 2.0 * b, 1e-4 * (b + 1)) << b;
}

}  // namespace
