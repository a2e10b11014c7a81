/*
 * Checks how measured rows are grouped by incidence into log colour tables and how a colour is
 * read back for a light and view direction. Build fills the fixture's counts, incidences and row
 * lists, and writes the colours to the shared core::GeometryLogColorTables as log10 plus 5.
 * EvaluateGeometryLogTables is given the counts and incidences but takes the colours from that
 * shared table, so it has to follow the Build whose colours it should return.
 */
#include "appearance/geometry_log_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "appearance/tests/appearance_fixture.h"
#include "core/colour/screen_colours.h"

namespace {

using appearance_test::AppearanceTest;
using appearance_test::kRad;

class LogTableTest : public AppearanceTest {
 protected:
  void SetUp() override {
    AppearanceTest::SetUp();
    // The first spectrum value must not be 0, or mode 0 would leave the tables alone.
    for (auto& row : spectra_) row.fill(0.5);
  }
  void Build(int mode) {
    // Mode 1 reads the colours from triples_; mode 0 computes them from spectra_ and overwrites
    // triples_.
    appearance::BuildGeometryLogTables(spectra_, triples_, mode, aspecular_, counts_, incidences_, order_, table_);
  }
  // Indexed by channel, incidence group and position, where the position is the aspecular angle
  // plus 45: -15 degrees is at 30 and 75 degrees at 120.
  static double Entry(int c, int g, int p) { return core::GeometryLogColorTables[c][g][p]; }

  std::vector<appearance::MeasurementRow> spectra_ = std::vector<appearance::MeasurementRow>(30);
  std::vector<core::ColourTriple> triples_ = std::vector<core::ColourTriple>(30);
  float aspecular_[100][100] = {};
  int counts_[100] = {};
  float incidences_[100] = {};
  int order_[100] = {};
  int table_[100][100] = {};
};

TEST_F(LogTableTest, EntriesFollowTheDetectionAngleInLogSpace) {
  // Aspecular -15, 0, 15 and 45 under incidence -45.
  const float detection[4] = {60, 45, 30, 0};
  const double y[4] = {2, 40, 10, 5};
  for (int r = 0; r < 4; ++r) {
    Geometry(r, 45, 180, detection[r], 0);
    triples_[r] = {y[r], y[r], y[r]};
  }
  Build(1);
  ASSERT_EQ(counts_[0], 4);
  EXPECT_NEAR(Entry(1, 0, 45), std::log10(40) + 5, 1e-12);  // aspecular 0
  EXPECT_NEAR(Entry(1, 0, 60), std::log10(10) + 5, 1e-12);  // aspecular 15
  EXPECT_NEAR(Entry(1, 0, 30), std::log10(2) + 5, 1e-12);   // detection 60
  // Below the first member: the line through the first two continues (-30 degrees aspecular).
  EXPECT_NEAR(Entry(1, 0, 15), std::log10(2) + 5 - (std::log10(40) - std::log10(2)), 1e-12);
  // Past the last: the line through the last two (aspecular 75).
  EXPECT_NEAR(Entry(1, 0, 120), std::log10(5) + 5 + (std::log10(5) - std::log10(10)), 1e-12);

  // The evaluator meets a measured geometry: light at 45 degrees elevation, view 15 degrees
  // from the mirror direction.
  float out[4];
  // Light at elevation 45 and azimuth 0 mirrors to elevation 45 at azimuth 180. The view at 60 is
  // 15 degrees from that, which meets the row with value 10.
  appearance::EvaluateGeometryLogTables(static_cast<float>(45 * kRad), 0, static_cast<float>(60 * kRad),
                                        static_cast<float>(180 * kRad), counts_, incidences_, out);
  float expected[3];
  core::XYZToWorkingRGB(core::ColourTriple{10, 10, 10}, expected);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], expected[c], 1e-4) << c;
  // The fourth value is 1 when a group was evaluated and 0 when there was none.
  EXPECT_EQ(out[3], 1.0f);

  // Mode 0 takes the colours from the spectra and writes them back.
  Build(0);
  // This triple held 2 before, so a Y above 20 can only have come from the spectrum.
  EXPECT_GT(triples_[0][1], 20);
  EXPECT_NEAR(Entry(1, 0, 45), std::log10(triples_[1][1]) + 5, 1e-12);
}

TEST_F(LogTableTest, AZeroFirstSpectrumValueOrTooManyRowsLeavesEverythingAsItWas) {
  Geometry(0, 45, 180, 30, 0);
  Geometry(1, 45, 180, 0, 0);
  // The marker values 123 and 77 would be overwritten by a run that got as far as filling its
  // tables.
  core::GeometryLogColorTables[0][0][0] = 123;
  counts_[0] = 77;
  spectra_[0][0] = 0;
  Build(0);
  EXPECT_EQ(Entry(0, 0, 0), 123);
  EXPECT_EQ(counts_[0], 77);
  EXPECT_EQ(triples_[0][0], 0);

  spectra_[0][0] = 0.5;
  // 101 rows are refused and 100 are accepted, which fixes the limit from both sides.
  core::MeasurementRowCount = 101;
  Build(0);
  EXPECT_EQ(Entry(0, 0, 0), 123);
  core::MeasurementRowCount = 100;
  Build(0);
  EXPECT_NE(Entry(0, 0, 0), 123);
}

TEST_F(LogTableTest, GroupsComeOutFromTheHighestIncidenceAndKeepTenMembers) {
  // Group -45 with 12 members (rows 0..11), group -15 with 2 (rows 12, 13).
  for (int r = 0; r < 12; ++r) {
    // Detection falls from 60 to -50, so the aspecular angles run from -15 to 95. Rows 10 and 11
    // come after the tenth member and are dropped.
    Geometry(r, 45, 180, 60.0f - 10.0f * r, 0);
    triples_[r] = {1, 1, 1};
  }
  Geometry(12, 15, 180, 10, 0);
  Geometry(13, 15, 180, 0, 0);
  triples_[12] = {7, 7, 7};
  triples_[13] = {7, 7, 7};
  Build(1);
  EXPECT_EQ(incidences_[0], -15);
  EXPECT_EQ(counts_[0], 2);
  EXPECT_EQ(incidences_[1], -45);
  EXPECT_EQ(counts_[1], 10);
  // Incidence -15 mirrors to 15, and 15 minus detection 10 is 5.
  EXPECT_EQ(aspecular_[0][0], 5);
  EXPECT_EQ(aspecular_[1][0], -15);
  EXPECT_EQ(table_[0][0], 12);
  EXPECT_EQ(table_[0][1], 13);
  EXPECT_EQ(table_[1][9], 9);
  // A row list ends with -1. The overall order joins the groups' lists, without the dropped rows,
  // and ends the same way.
  EXPECT_EQ(table_[1][10], -1);
  EXPECT_EQ((std::vector<int>(order_, order_ + 13)), (std::vector<int>{12, 13, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}));
  EXPECT_NEAR(Entry(0, 0, 90), std::log10(7) + 5, 1e-12);
  // The second group's colour is 1, whose log is 0, leaving just the offset of 5.
  EXPECT_NEAR(Entry(0, 1, 90), 5, 1e-12);

  // Evaluation picks the group by the light's elevation in degrees against the incidences.
  float out[4], low[4], high[4];
  core::XYZToWorkingRGB(core::ColourTriple{1, 1, 1}, low);
  core::XYZToWorkingRGB(core::ColourTriple{7, 7, 7}, high);
  // An elevation of -60 lies below both incidences and selects the -45 group, whose colour is 1.
  // The +30 in the next call lies above both and selects the -15 group, whose colour is 7.
  appearance::EvaluateGeometryLogTables(static_cast<float>(-60 * kRad), 0, static_cast<float>(-30 * kRad), 0, counts_,
                                        incidences_, out);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], low[c], 1e-4) << c;
  appearance::EvaluateGeometryLogTables(static_cast<float>(30 * kRad), 0, static_cast<float>(30 * kRad), 0, counts_,
                                        incidences_, out);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], high[c], 1e-4) << c;
}

TEST_F(LogTableTest, NoLeadingGroupEvaluatesToZero) {
  float out[4] = {9, 9, 9, 9};
  counts_[0] = 0;
  // The second group has members, yet the result is still zero: an empty first group is enough to
  // stop the evaluation.
  counts_[1] = 3;
  appearance::EvaluateGeometryLogTables(0.7f, 0, 0.9f, 1, counts_, incidences_, out);
  EXPECT_EQ((std::vector<float>(out, out + 4)), (std::vector<float>{0, 0, 0, 0}));
  // A negative count is treated like an empty group. The 9 put back into the fourth value shows
  // that it is written again.
  counts_[0] = -1;
  out[3] = 9;
  appearance::EvaluateGeometryLogTables(0.7f, 0, 0.9f, 1, counts_, incidences_, out);
  EXPECT_EQ(out[3], 0);
}

}  // namespace
