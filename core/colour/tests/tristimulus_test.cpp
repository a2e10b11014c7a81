#include "core/colour/tristimulus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/colour_matching_tables.h"
#include "core/colour/tests/colour_test_support.h"

namespace core {
namespace {

using testing::ColourTest;

Spectrum31 Flat(double v) {
  Spectrum31 s;
  s.fill(v);
  return s;
}

// The 5 nm CIE functions as the colord-data package installs them (360..830 nm).
std::vector<std::vector<double>> ReadColordCmf(const char* path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto begin = text.find("BEGIN_DATA\n");
  const auto end = text.find("END_DATA", begin + 11);
  std::vector<std::vector<double>> rows;
  if (begin == std::string::npos || end == std::string::npos) return rows;
  std::istringstream data(text.substr(begin + 11, end - begin - 11));
  std::string line;
  while (std::getline(data, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    double v;
    while (fields >> v) row.push_back(v);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

TEST(ColourMatchingTablesTest, AgreeWithThePublishedCieFunctionsToFourDecimals) {
  const char* files[2] = {"/usr/share/colord/cmf/CIE1931-2deg-XYZ.cmf", "/usr/share/colord/cmf/CIE1964-10deg-XYZ.cmf"};
  for (int obs = 0; obs < 2; ++obs) {
    const auto cie = ReadColordCmf(files[obs]);
    ASSERT_EQ(cie.size(), 3u) << files[obs] << " (package colord-data) is needed as the reference";
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(cie[c].size(), 95u);
      for (int k = 0; k < kCmfRows; ++k) {
        // 360 nm is the first column: 380 nm is column 4.
        EXPECT_NEAR(ColourMatchingTables[obs][k][c], cie[c][4 + k], 0.00005 + 1e-12)
            << "observer " << obs << " function " << c << " at " << 380 + 5 * k << " nm";
      }
    }
  }
  const double* r555 = ColourMatchingTables[0][(555 - 380) / 5];
  EXPECT_EQ(r555[0], 0.5121);
  EXPECT_EQ(r555[1], 1.0000);
  EXPECT_EQ(r555[2], 0.0057);
  const double* r600 = ColourMatchingTables[1][(600 - 380) / 5];
  EXPECT_EQ(r600[0], 1.1240);
  EXPECT_EQ(r600[1], 0.6583);
  EXPECT_EQ(r600[2], 0.0000);
}

class TristimulusTest : public ColourTest {};

TEST_F(TristimulusTest, PerfectWhiteGivesEachTablesWhitePoint) {
  // The printed white points, except the two whose rows sum otherwise: D65 2° Z is
  // 108.876 and F10 2° X 96.390 by their rows (printed 108.879 and 96.385).
  const double printed[10][3] = {
      {109.851, 100.0, 35.582}, {98.072, 100.0, 118.225}, {95.043, 100.0, 108.876}, {97.343, 100.0, 60.262},
      {96.390, 100.0, 82.354},  {111.146, 100.0, 35.200}, {97.284, 100.0, 116.144}, {94.810, 100.0, 107.322},
      {102.180, 100.0, 62.109}, {98.956, 100.0, 83.286},
  };
  const Spectrum31 white = Flat(1.0);
  for (int obs = 0; obs < 2; ++obs) {
    for (int ill = 0; ill < 5; ++ill) {
      const int t = 5 * obs + ill;
      ColourTriple xyz, lab;
      SpectrumToXYZ(white, xyz, ill, obs);
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(xyz[c], WeightingWhitePoints[t][c]) << "table " << t;
        EXPECT_NEAR(xyz[c], printed[t][c], 5e-4) << "table " << t << " component " << c;
      }
      XYZToLab(xyz, lab, ill, obs);
      EXPECT_DOUBLE_EQ(lab[0], 100.0);
      EXPECT_DOUBLE_EQ(lab[1], 0.0);
      EXPECT_DOUBLE_EQ(lab[2], 0.0);
    }
  }
}

TEST_F(TristimulusTest, BlackGivesZeroOnEveryPath) {
  const Spectrum31 black = Flat(0.0);
  double spd[kSpdPoints];
  for (double& v : spd) v = 1.0;
  SetUserIlluminant(3, spd);
  SettingsBlock.IlluminantIndexSetting = 3;
  const int codes[] = {0, 1, 2, 3, 4, 99, 100, 101};
  for (int code : codes) {
    ColourTriple xyz = {1, 1, 1};
    SpectrumToXYZ(black, xyz, code, 99);
    EXPECT_EQ(xyz, (ColourTriple{0, 0, 0})) << code;
  }
  ColourTriple xyz = {1, 1, 1}, lab;
  SpectrumToXYZLabUnderSPD(0, spd, black, xyz, lab);
  EXPECT_EQ(xyz, (ColourTriple{0, 0, 0}));
}

TEST_F(TristimulusTest, CodesResolveThroughTheSettings) {
  Spectrum31 curve;
  for (int i = 0; i < 31; ++i) curve[i] = 0.2 + 0.02 * i;
  ColourTriple expect, got;

  // 99/99 with no user row and the 10° observer: the D65 10° table.
  SettingsBlock.ObserverSetting = 1;
  SpectrumToXYZ(curve, expect, kIlluminantD65, kObserver10);
  SpectrumToXYZ(curve, got, 99, 99);
  EXPECT_EQ(got, expect);

  // 99 naming row 5: the user SPD of that row.
  double spd[kSpdPoints];
  for (int k = 0; k < kSpdPoints; ++k) spd[k] = 50.0 + k;
  SetUserIlluminant(5, spd);
  SettingsBlock.IlluminantIndexSetting = 5;
  SpectrumToXYZUserSPD(1, curve.data(), spd, expect, 0);
  SpectrumToXYZ(curve, got, 99, 99);
  EXPECT_EQ(got, expect);

  // Code 2 stays D65 whatever the test slots hold; 100 and 101 fall back to A and F10.
  SpectrumToXYZ(curve, expect, kIlluminantD65, 0);
  SpectrumToXYZ(curve, got, 2, 0);
  EXPECT_EQ(got, expect);
  SpectrumToXYZ(curve, expect, kIlluminantA, 0);
  SpectrumToXYZ(curve, got, 100, 0);
  EXPECT_EQ(got, expect);
  SpectrumToXYZ(curve, expect, kIlluminantF10, 0);
  SpectrumToXYZ(curve, got, 101, 0);
  EXPECT_EQ(got, expect);
  SettingsBlock.TestIlluminant2Setting = 5;
  SpectrumToXYZUserSPD(0, curve.data(), spd, expect, 0);
  SpectrumToXYZ(curve, got, 101, 0);
  EXPECT_EQ(got, expect);

  // Invalid codes give (0, 0, 0).
  SpectrumToXYZ(curve, got, 7, 0);
  EXPECT_EQ(got, (ColourTriple{0, 0, 0}));
  SpectrumToXYZ(curve, got, 2, 2);
  EXPECT_EQ(got, (ColourTriple{0, 0, 0}));
}

TEST_F(TristimulusTest, RangeOffsetLocatesThe400nmBand) {
  // A curve from 380 nm: the 400 nm band is its third element, under built-in and user
  // illuminants alike.
  double from380[33];
  for (int i = 0; i < 33; ++i) from380[i] = i < 2 ? 9.0 : 0.1 + 0.01 * (i - 2);
  double spd[kSpdPoints];
  for (int k = 0; k < kSpdPoints; ++k) spd[k] = 100.0 - k * 0.5;
  SetUserIlluminant(0, spd);
  for (int code : {2, 99}) {
    SettingsBlock.IlluminantIndexSetting = code == 99 ? 0 : -1;
    SetRange(400, 700, 10);
    ColourTriple expect, got;
    SpectrumToXYZ({from380 + 2, 31}, expect, code, 0);
    SetRange(380, 700, 10);
    SpectrumToXYZ(from380, got, code, 0);
    EXPECT_EQ(got, expect) << code;
  }
  // A curve of 31 values under a range from 380 nm holds 380..680 nm: it is never read past
  // its end, the 690 and 700 nm bands take its last value.
  SettingsBlock.IlluminantIndexSetting = -1;
  SetRange(380, 780, 10);
  const Spectrum31 short_curve = [] {
    Spectrum31 c{};
    for (int i = 0; i < 31; ++i) c[static_cast<std::size_t>(i)] = 0.2 + 0.01 * i;
    return c;
  }();
  double extended[31];
  for (int i = 0; i < 31; ++i) extended[i] = short_curve[static_cast<std::size_t>(std::min(i + 2, 30))];
  ColourTriple expect, got;
  SpectrumToXYZFrom400(extended, expect, 2, 0);
  SpectrumToXYZ(short_curve, got, 2, 0);
  EXPECT_EQ(got, expect);
  // Ranges the import must refuse or resample never move the read before the array.
  for (auto range :
       {std::array<int, 3>{410, 700, 10}, std::array<int, 3>{400, 700, 5}, std::array<int, 3>{400, 700, 0}}) {
    SetRange(range[0], range[1], range[2]);
    EXPECT_EQ(SpectrumBandOffset(), 0);
  }
}

TEST_F(TristimulusTest, UserSpdNormalisesPerfectWhiteToY100) {
  double spd[kSpdPoints];
  for (int k = 0; k < kSpdPoints; ++k) spd[k] = 1e-3 * (1.0 + std::sin(0.1 * k));
  const Spectrum31 white = Flat(1.0);
  for (double scale : {1.0, 1000.0}) {
    double scaled[kSpdPoints];
    for (int k = 0; k < kSpdPoints; ++k) scaled[k] = spd[k] * scale;
    for (int obs = 0; obs < 2; ++obs) {
      ColourTriple xyz;
      SpectrumToXYZUserSPD(obs, white.data(), scaled, xyz, 0);
      EXPECT_DOUBLE_EQ(xyz[1], 100.0);
    }
  }
  // Mode 1 over 380..780 nm at 5 nm weights all 81 points: Spectrum81ToXYZ of the curve.
  double curve81[kSpdPoints];
  for (int k = 0; k < kSpdPoints; ++k) curve81[k] = 0.3 + 0.004 * k;
  SetRange(380, 780, 5);
  ColourTriple mode1, all81;
  SpectrumToXYZUserSPD(0, curve81, spd, mode1, 1);
  Spectrum81ToXYZ(0, curve81, spd, all81);
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(mode1[c], all81[c]);
  // An empty SPD has no normaliser: black rather than NaN.
  const double empty[kSpdPoints] = {};
  ColourTriple xyz;
  SpectrumToXYZUserSPD(0, white.data(), empty, xyz, 0);
  EXPECT_EQ(xyz, (ColourTriple{0, 0, 0}));
}

TEST_F(TristimulusTest, EqualEnergyUserIlluminantIsAboutTheEqualEnergyWhite) {
  double spd[kSpdPoints];
  for (double& v : spd) v = 1.0;
  SetUserIlluminant(7, spd);
  for (int obs = 0; obs < 2; ++obs) {
    const double* wp = UserIlluminantTable.WhitePoint[obs][7];
    EXPECT_NEAR(wp[0], 100.0, 0.3);
    EXPECT_EQ(wp[1], 100.0);
    EXPECT_NEAR(wp[2], 100.0, 0.3);
  }
  // A perfect white under it is its white point, so L* = 100, a* = b* = 0.
  SettingsBlock.IlluminantIndexSetting = 7;
  ColourTriple xyz, lab;
  SpectrumToXYZ(Flat(1.0), xyz, 99, 0);
  XYZToLab(xyz, lab, 99, 0);
  EXPECT_DOUBLE_EQ(lab[0], 100.0);
  EXPECT_NEAR(lab[1], 0.0, 1e-12);
  EXPECT_NEAR(lab[2], 0.0, 1e-12);
}

TEST_F(TristimulusTest, LabUnderSpdUsesTheSpdsOwnWhitePoint) {
  double spd[kSpdPoints];
  for (int k = 0; k < kSpdPoints; ++k) spd[k] = 20.0 + k;
  ColourTriple xyz, lab;
  SpectrumToXYZLabUnderSPD(1, spd, Flat(1.0), xyz, lab);
  EXPECT_DOUBLE_EQ(xyz[1], 100.0);
  EXPECT_NEAR(lab[0], 100.0, 1e-12);
  EXPECT_NEAR(lab[1], 0.0, 1e-12);
  EXPECT_NEAR(lab[2], 0.0, 1e-12);
  // A mid grey under any SPD is neutral with L* of its Y.
  SpectrumToXYZLabUnderSPD(0, spd, Flat(0.2), xyz, lab);
  EXPECT_NEAR(lab[0], 116.0 * std::cbrt(0.2) - 16.0, 1e-9);
  EXPECT_NEAR(lab[1], 0.0, 1e-9);
}

}  // namespace
}  // namespace core
