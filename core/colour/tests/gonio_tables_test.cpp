/*
 * Checks the tables that turn a set of measured geometries into a reflectance spectrum at other
 * geometries. A test places rows in the settings block and in a local spectrum array, then
 * collects the geometries into arcs, builds a table for the arcs and groups them. The steps run in
 * that order because each reads what the one before left in the local arrays or in the global
 * working set. Lookups then read that global set, so it is zeroed before each test.
 */
#include "core/colour/gonio_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/data/settings_block.h"

namespace {

using core::kGonioBands;

class GonioTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SettingsBlock = core::SettingsRecord{};
    core::MeasureConditions = core::MeasureConditionsRecord{};
    std::memset(&core::WorkingGonioTableSet, 0, sizeof core::WorkingGonioTableSet);
    std::memset(spectra_, 0, sizeof spectra_);
    std::memset(aspecular_, 0, sizeof aspecular_);
  }
  void TearDown() override { core::SettingsBlock = core::SettingsRecord{}; }
  // Collection takes no geometry argument, so the angles have to be put into the settings block,
  // in degrees, before it runs.
  static void Geometry(int row, float ti, float pi, float td, float pd) {
    auto& w = core::SettingsBlock.WorkingGeometry;
    w.IncidenceTheta[row] = ti;
    w.IncidencePhi[row] = pi;
    w.DetectionTheta[row] = td;
    w.DetectionPhi[row] = pd;
  }
  // Band b holds value * (1 + 0.01 * b), so a lookup that mixes up bands shows: a value of 0.4
  // reads 0.4 in band 0 and 0.412 in band 3.
  void Row(int r, float ti, float pi, float to, float po, double value) {
    Geometry(r, ti, pi, to, po);
    for (int b = 0; b < kGonioBands; ++b) spectra_[r][b] = value * (1 + 0.01 * b);
  }
  // The && stops the sequence when the tables are refused, so grouping never runs on a set that
  // was not built.
  bool Build(int rows) {
    core::CollectGonioGeometries(0, rows, placement_, aspecular_, ranges_);
    return core::BuildGonioSpectralTables(spectra_, placement_, aspecular_, ranges_, kGonioBands) &&
           core::GroupGonioGeometries();
  }
  double At(double ti, double pi, double to, double po, int band = 0) {
    double g[4] = {ti, pi, to, po}, out[kGonioBands];
    core::EvaluateGonioSpectrum(g, out, kGonioBands);
    return out[band];
  }
  const core::GonioTableSet& set() const { return core::WorkingGonioTableSet; }

  double spectra_[100][kGonioBands];
  core::RowPlacement placement_{};
  core::ArcAspecularAngles aspecular_;
  core::ArcRange ranges_[100]{};
};

TEST_F(GonioTablesTest, CollectionRoundsAspecularAngleAndRotationAndSortsIntoArcs) {
  Row(0, -45, 0, 30, 0, 0.5);   // folded (45, 180, 30, 0): 15.00, 0.00
  Row(1, -45, 0, -30, 0, 0.3);  // (45, 180, 30, 180): 75.00, 0.00
  Row(2, -45, 0, 60, 0, 0.2);   // beyond the mirror direction: 15.00, -180.00
  // The third array of placement_ holds the source rows in sorted order: row 2 first for rotation
  // -180, then rows 0 and 1 of rotation 0 by rising aspecular angle. Arc 1 therefore starts at
  // sorted position 1, and position 2 is member 1 of its arc.
  core::CollectGonioGeometries(0, 3, placement_, aspecular_, ranges_);
  ASSERT_EQ(set().arc_count, 2);
  EXPECT_EQ(set().arcs[0].incidence, 45.0f);
  EXPECT_EQ(set().arcs[0].rotation, -180.0f);
  EXPECT_EQ(set().arcs[1].rotation, 0.0f);
  EXPECT_EQ(aspecular_[0][0], 15.0f);
  EXPECT_EQ(aspecular_[1][0], 15.0f);
  EXPECT_EQ(aspecular_[1][1], 75.0f);
  EXPECT_EQ(ranges_[1].count, 2);
  EXPECT_EQ(ranges_[1].first, 1);
  EXPECT_EQ(placement_[2][0], 2);
  EXPECT_EQ(placement_[2][1], 0);
  EXPECT_EQ(placement_[2][2], 1);
  EXPECT_EQ(placement_[1][2], 1);
}

TEST_F(GonioTablesTest, OneRowGivesItsSpectrumEverywhere) {
  Row(0, -45, 0, 30, 0, 0.4);
  ASSERT_TRUE(Build(1));
  EXPECT_EQ(set().arc_count, 1);
  EXPECT_EQ(set().group_count, 1);
  for (int s : {0, 15, 90, 180}) EXPECT_NEAR(set().arc_tables[0][s][3], 0.4 * 1.03, 1e-12);
  EXPECT_NEAR(At(-30, 0, 10, 45, 3), 0.4 * 1.03, 1e-9);
  EXPECT_NEAR(At(0, 0, 0, 0, 3), 0.4 * 1.03, 1e-9);
}

TEST_F(GonioTablesTest, TwoMembersInterpolateInLogAndNeverRiseBeyondTheLast) {
  Row(0, -45, 0, 30, 0, 0.5);   // 15 degrees
  Row(1, -45, 0, -30, 0, 0.1);  // 75 degrees
  ASSERT_TRUE(Build(2));
  const auto& t = set().arc_tables[0];
  EXPECT_NEAR(t[15][0], 0.5, 1e-12);
  EXPECT_NEAR(t[75][0], 0.1, 1e-12);
  // 45 lies midway between 15 and 75, so the value is the geometric mean, sqrt(0.5 * 0.1) = 0.224,
  // not the arithmetic 0.3.
  EXPECT_NEAR(std::log10(t[45][0]), (std::log10(0.5) + std::log10(0.1)) / 2, 1e-12);
  // Below 15 toward the value extrapolated in reflectance to 0 degrees.
  const double z = 0.5 + (0.1 - 0.5) / 60 * -15;
  // z is 0.5 + 0.1 = 0.6. The 5 added to both sides cancels in the comparison.
  EXPECT_NEAR(std::log10(t[0][0]) + 5, std::log10(z) + 5, 1e-9);
  for (int s = 76; s <= 180; ++s) EXPECT_LE(t[s][0], t[s - 1][0]);
}

TEST_F(GonioTablesTest, AnArcAt180IsMirroredSoBothSidesOfTheSeamAgree) {
  Row(0, -45, 0, 60, 0, 0.2);   // rotation -180
  Row(1, -45, 0, 30, 0, 0.5);   // rotation 0
  Row(2, -45, 0, -30, 0, 0.1);  // rotation 0
  ASSERT_TRUE(Build(3));
  // The rows form two arcs, at -180 and 0; the third is the copy at +180. With it, rotations of
  // either sign lie between the 0 arc and the same far-side data. Without it, one sign would fall
  // back on the 0 arc alone.
  EXPECT_EQ(set().arc_count, 3);
  EXPECT_EQ(set().arcs[2].rotation, 180.0f);
  EXPECT_EQ(set().group_member_counts[0], 3);
  // Detection 20 degrees off the plane on either side of the far half.
  const double a = At(-45, 0, 50, 10), b = At(-45, 0, 50, -10);
  EXPECT_NEAR(a, b, 1e-12);
  // A rotation outside the group's rotations takes the end arc; H of 180 reads step 180.
  EXPECT_GT(At(-45, 0, 45, 180), 0);
}

TEST_F(GonioTablesTest, BelowTheLowestIncidenceTheNormalValueIsTheMeanOfItsEndArcs) {
  Row(0, 15, 0, 40, 90, 0.2);  // incidence 15, out of the plane on either side
  Row(1, 15, 0, 40, -90, 0.5);
  ASSERT_TRUE(Build(2));
  ASSERT_EQ(set().group_count, 1);
  ASSERT_EQ(set().group_member_counts[0], 2);
  const double n = At(0, 0, 45, 0);  // aspecular 45
  const int lo = set().group_arcs[0][0], hi = set().group_arcs[0][1];
  const double p0 = 5 - std::log10(set().arc_tables[lo][45][0]), p1 = 5 - std::log10(set().arc_tables[hi][45][0]);
  // The mean is taken of 5 - log10(R), which makes it geometric in reflectance: 0.2 and 0.5 give
  // sqrt(0.1) = 0.316.
  EXPECT_NEAR(n, std::pow(10.0, 5 - (p0 + p1) / 2), 1e-9);
  // The end arcs must differ clearly, here by about 0.4, or taking either one alone would pass
  // too.
  EXPECT_GT(std::fabs(p0 - p1), 0.1);
}

TEST_F(GonioTablesTest, MoreArcsThanTablesAreRefused) {
  // Detection azimuths 1, 6, ... 151 give every row a rotation of its own, hence 31 arcs. The
  // steps are called one by one so that the count can be read before the refusal resets it to 0.
  for (int r = 0; r < 31; ++r) Row(r, -45, 0, 40, static_cast<float>(5 * r + 1), 0.3);
  core::CollectGonioGeometries(0, 31, placement_, aspecular_, ranges_);
  EXPECT_EQ(set().arc_count, 31);
  EXPECT_FALSE(core::BuildGonioSpectralTables(spectra_, placement_, aspecular_, ranges_, kGonioBands));
  EXPECT_EQ(set().arc_count, 0);
  EXPECT_EQ(At(-45, 0, 30, 0), 0.0);
}

TEST_F(GonioTablesTest, ZeroMembersAreLeftOutRatherThanTakenToMinusInfinity) {
  Row(0, -45, 0, 30, 0, 0.5);
  // This row sits at 45 degrees, between the other two, where a log of zero would spread into the
  // steps on both sides.
  Row(1, -45, 0, 0, 0, 0.0);  // skipped row: all zero
  Row(2, -45, 0, -30, 0, 0.1);
  ASSERT_TRUE(Build(3));
  for (int s = 0; s <= 180; ++s) ASSERT_TRUE(std::isfinite(set().arc_tables[0][s][0])) << s;
  EXPECT_NEAR(set().arc_tables[0][75][0], 0.1, 1e-12);
}

TEST_F(GonioTablesTest, TheStoredCalibrationTablesAnswerAtTheCalibrationGeometries) {
  static double values[core::kCalibrationGeometries][kGonioBands];
  for (int r = 0; r < core::kCalibrationGeometries; ++r) {
    // With one value everywhere, any interpolation between the calibration geometries must also
    // return 0.8.
    for (int b = 0; b < kGonioBands; ++b) values[r][b] = 0.8;
  }
  ASSERT_TRUE(core::BuildStoredCalibrationTables(values));
  EXPECT_EQ(set().arc_count, 0);  // the working set is cleared
  EXPECT_GT(core::StoredGonioTableSet.group_count, 0);
  double g[4] = {-45, 0, 30, 0}, out[kGonioBands];
  core::EvaluateStoredGonioSpectrum(g, out, kGonioBands);
  EXPECT_NEAR(out[34], 0.8, 1e-9);
}

TEST(SpecularFrameTest, TheMirrorDirectionOfTheLight) {
  // Light at 45 degrees in the x-z plane has x = +0.707; its mirror direction flips x and keeps z.
  double g[4] = {45, 0, 45, 180}, dir[3], angles[3];
  core::SpecularFrameAngles(g, dir, angles);
  EXPECT_NEAR(dir[0], -std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(dir[2], std::sqrt(0.5), 1e-6);
}

}  // namespace
