/*
 * Checks how measurement rows are sorted into incidence groups, and how one geometry is turned
 * into an aspecular angle and a rotation. The grouping tests first write rows through the
 * fixture's Geometry helper, then classify them into a shared result structure and compare its
 * parallel arrays. Row order is one flat list holding the groups back to back, while aspecular
 * angles are kept per group. The rotation tests use no fixture and pass plain arrays of
 * illumination angle and azimuth, then detection angle and azimuth, in degrees.
 */
#include "appearance/incidence_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "appearance/aspecular_rotation.h"
#include "appearance/tests/appearance_fixture.h"

namespace {

using appearance_test::AppearanceTest;

class GroupingTest : public AppearanceTest {
 protected:
  void Classify() { appearance::ClassifyMeasurementGeometries(groups_); }
  std::vector<float> Aspecular(int g) const {
    // Unused groups carry a count of -1, which would put the range's end before its start, so it
    // is clamped to an empty range.
    return {groups_.aspecular[g], groups_.aspecular[g] + std::max(groups_.row_counts[g], 0)};
  }
  // Callers pass one more than the number of grouped rows when they also want to check the closing
  // -1.
  std::vector<int> Order(int n) const { return {groups_.row_order, groups_.row_order + n}; }

  // Not cleared between calls within a test, so a later Classify has to overwrite the counts and
  // the terminator of the earlier one.
  appearance::IncidenceGroups groups_{};
};

TEST_F(GroupingTest, DetectionAnglesInAnyOrderComeOutAscendingByAspecular) {
  // Rows in a shuffled order: detection 0, -65, 30, 60, -30, 20 under the light at 45 on the far side.
  const float detection[6] = {0, -65, 30, 60, -30, 20};
  for (int r = 0; r < 6; ++r) Geometry(r, 45, 180, detection[r], 0);
  Classify();
  ASSERT_EQ(groups_.group_count, 1);
  EXPECT_EQ(groups_.incidences[0], -45);
  EXPECT_EQ(groups_.row_counts[0], 6);
  EXPECT_EQ(groups_.row_counts[1], -1);
  // With the light folded to -45, aspecular is 45 minus detection: 60 gives -15 and -65 gives 110.
  // Row 3 held the 60, so it leads the order below.
  EXPECT_EQ(Aspecular(0), (std::vector<float>{-15, 15, 25, 45, 75, 110}));
  EXPECT_EQ(Order(7), (std::vector<int>{3, 2, 5, 0, 4, 1, -1}));
}

TEST_F(GroupingTest, RowsOutsideThePlaneOrPastTheEndAreLeftOut) {
  Geometry(0, 45, 0, 45, 90);  // out of plane
  Classify();
  EXPECT_EQ(groups_.group_count, 0);
  for (int g = 0; g < appearance::kMaxIncidenceGroups; ++g) ASSERT_EQ(groups_.row_counts[g], -1) << g;
  EXPECT_EQ(groups_.row_order[0], -1);

  Geometry(1, 45, 180, 30, 0);    // after a skipped row: kept
  Geometry(2, 45, 180, 15, 360);  // azimuths 360 apart: in plane, but never folded
  Geometry(4, 45, 180, 0, 0);     // after the all-zero row 3: never read
  Classify();
  ASSERT_EQ(groups_.group_count, 1);
  EXPECT_EQ(groups_.row_counts[0], 2);
  // Row 2 keeps its detection angle of 15 and gives 45 - 15 = 30, so it sorts after row 1 at 15.
  EXPECT_EQ(Aspecular(0), (std::vector<float>{15, 30}));
  EXPECT_EQ(Order(3), (std::vector<int>{1, 2, -1}));
}

TEST_F(GroupingTest, OneRowIsOneGroupOfOne) {
  Geometry(0, 45, 180, 0, 0);
  Classify();
  ASSERT_EQ(groups_.group_count, 1);
  EXPECT_EQ(groups_.row_counts[0], 1);
  EXPECT_EQ(Aspecular(0), (std::vector<float>{45}));
}

TEST_F(GroupingTest, OnlyAnAzimuthOfExactly180IsFolded) {
  Geometry(0, 45, 180, 0, 0);
  // Already signed at azimuth 0, this row shares incidence -45 with the folded row 0.
  Geometry(1, -45, 0, 30, 0);
  Geometry(2, 45, -180, 0, 0);  // 180 degrees apart, so in plane, but stays at +45
  Classify();
  ASSERT_EQ(groups_.group_count, 2);
  EXPECT_EQ(groups_.incidences[0], -45);
  EXPECT_EQ(groups_.row_counts[0], 2);
  EXPECT_EQ(groups_.incidences[1], 45);
  EXPECT_EQ(groups_.row_counts[1], 1);
  // An incidence of +45 puts the mirror direction at -45, so a detection angle of 0 gives -45 - 0
  // = -45.
  EXPECT_EQ(Aspecular(1), (std::vector<float>{-45}));
}

// Incidences are matched exactly, without a tolerance.
TEST_F(GroupingTest, IncidencesOneFloatStepApartAreSeparateGroups) {
  Geometry(0, 45, 180, 0, 0);
  Geometry(1, std::nextafter(45.0f, 50.0f), 180, 0, 0);
  Classify();
  EXPECT_EQ(groups_.group_count, 2);
  EXPECT_EQ(groups_.row_counts[0], 1);
  EXPECT_EQ(groups_.row_counts[1], 1);
}

TEST_F(GroupingTest, GroupsAscendByIncidenceAndTheirMembersFollowOneAnother) {
  int row = 0;
  // The rows at 15 are split around those at 45, so members of a group need not be adjacent in the
  // input.
  for (float d : {30, -15, 60}) Geometry(row++, 15, 180, d, 0);
  for (float d : {60, 30, 20, 0, -30, -65}) Geometry(row++, 45, 180, d, 0);
  for (float d : {10, 5}) Geometry(row++, 15, 180, d, 0);
  Classify();
  ASSERT_EQ(groups_.group_count, 2);
  EXPECT_EQ(groups_.incidences[0], -45);
  EXPECT_EQ(groups_.row_counts[0], 6);
  EXPECT_EQ(groups_.incidences[1], -15);
  EXPECT_EQ(groups_.row_counts[1], 5);
  EXPECT_EQ(Aspecular(1), (std::vector<float>{-45, -15, 5, 10, 30}));
  // The second group's members begin at position 6.
  EXPECT_EQ(Order(12), (std::vector<int>{3, 4, 5, 6, 7, 8, 2, 0, 9, 10, 1, -1}));

  // The other entry point gives the same arrays.
  appearance::IncidenceGroups other{};
  // The nonzero fill makes the byte comparison fail if unused entries are left unwritten; groups_
  // started from zeros.
  std::memset(&other, 0x55, sizeof other);
  appearance::GroupGeometriesByIncidence(other.aspecular, other.row_counts, other.incidences, other.group_count,
                                         other.row_order);
  EXPECT_EQ(std::memcmp(&other, &groups_, sizeof other), 0);
}

TEST_F(GroupingTest, Models22And23TakeTheirFirstEightRowsAsOneGroup) {
  const float illumination[8] = {11.8f, 14.2f, 16.6f, 18.9f, 21.1f, 23.3f, 25.4f, 27.4f};
  const float detection[8] = {-8.3f, -5.9f, -3.6f, -1.2f, 1.2f, 3.6f, 5.9f, 8.3f};
  // Here aspecular is illumination plus detection: 11.8 - 8.3 = 3.5, and 27.4 + 8.3 = 35.7.
  const float expected[8] = {3.5f, 8.3f, 13.0f, 17.7f, 22.3f, 26.9f, 31.3f, 35.7f};
  for (int r = 0; r < 8; ++r) Geometry(r, illumination[r], 0, detection[r], 90);  // not in plane: taken anyway
  // A ninth row that is in plane would normally form a group; these models must ignore it.
  Geometry(8, 45, 180, 0, 0);
  for (int model : {22, 23}) {
    core::CurrentInstrumentModel = model;
    Classify();
    ASSERT_EQ(groups_.group_count, 1) << model;
    EXPECT_EQ(groups_.incidences[0], -45);
    EXPECT_EQ(groups_.row_counts[0], 8);
    EXPECT_EQ(groups_.row_counts[1], -1);
    for (int i = 0; i < 8; ++i) {
      EXPECT_NEAR(groups_.aspecular[0][i], expected[i], 1e-5) << i;
      EXPECT_EQ(groups_.row_order[i], i);
    }
    EXPECT_EQ(groups_.row_order[8], -1);
  }
  // Whatever the rows hold, even all zero.
  std::memset(&core::SettingsBlock.WorkingGeometry, 0, sizeof core::SettingsBlock.WorkingGeometry);
  // The model is still 23 from the loop above.
  Classify();
  EXPECT_EQ(groups_.group_count, 1);
  EXPECT_EQ(groups_.row_counts[0], 8);
}

TEST(AspecularRotationTest, InPlaneAndAlongTheMirrorDirection) {
  struct Case {
    double geometry[4];
    double aspecular, rotation;
  };
  const Case cases[] = {
      {{45, 180, 30, 0}, 15, 0},      // between the mirror direction and the light
      {{45, 180, 30, 180}, 75, 0},    // the light's side of the normal
      {{45, 180, 60, 0}, 15, -180},   // beyond the mirror direction
      {{45, 180, 45, 0}, 0, 0},       // along it: no rotation can be told
      {{405, -180, 30, 360}, 15, 0},  // wrapped once each
  };
  for (const auto& c : cases) {
    // The function writes wrapped angles back into its input, so the constant case is copied
    // first.
    double geometry[4] = {c.geometry[0], c.geometry[1], c.geometry[2], c.geometry[3]};
    double result[2] = {};
    appearance::AspecularAngleAndRotation(geometry, result);
    EXPECT_NEAR(result[0], c.aspecular, 1e-4) << c.geometry[0] << " " << c.geometry[2] << " " << c.geometry[3];
    EXPECT_NEAR(result[1], c.rotation, 1e-4) << c.geometry[0] << " " << c.geometry[2] << " " << c.geometry[3];
  }
  // -190 + 360 = 170, so a negative azimuth wraps upward, while 405 and 360 each lose one turn.
  double wrapped[4] = {405, -190, 30, 360};
  double result[2];
  appearance::AspecularAngleAndRotation(wrapped, result);
  EXPECT_EQ(wrapped[0], 45);
  EXPECT_EQ(wrapped[1], 170);
  EXPECT_EQ(wrapped[3], 0);

  // Out of the plane the rotation lies between and carries the azimuth difference's sign.
  double left[4] = {45, 180, 30, 90}, right[4] = {45, 180, 30, -90};
  double l[2], r[2];
  appearance::AspecularAngleAndRotation(left, l);
  appearance::AspecularAngleAndRotation(right, r);
  EXPECT_GT(std::fabs(l[1]), 1);
  // The bounds exclude 0 and 180, the magnitudes that in-plane geometries give.
  EXPECT_LT(std::fabs(l[1]), 179);
  EXPECT_NEAR(l[1], -r[1], 1e-9);
  EXPECT_NEAR(l[0], r[0], 1e-9);
}

}  // namespace
