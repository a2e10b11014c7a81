#include "appearance/geometry_cells.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/data/records/delimited_text.h"

namespace appearance {
namespace {

constexpr std::array<int, 4> kStartRoles = {2, 3, 0, 1};  // theta in 2, theta out 3, phai in 0, phai out 1

CellRow Row(float ti, float to, float pi, float po) { return {{ti, to, pi, po}, true}; }

// 2 phai-in x 3 phai-out x 4 theta-in values, two theta-out values each, in a scrambled order.
std::vector<CellRow> FullGrid() {
  std::vector<CellRow> rows;
  for (float to : {60.0f, -30.0f})
    for (float ti : {75.0f, 15.0f, 45.0f, 30.0f})
      for (float po : {90.0f, 0.0f, 180.0f})
        for (float pi : {180.0f, 0.0f}) rows.push_back(Row(ti, to, pi, po));
  return rows;
}

TEST(GeometryCells, FullGridFillsEveryCellInAngleOrder) {
  const std::vector<CellRow> grid = FullGrid();
  GeometryCellTable t;
  BuildGeometryCells(grid, kStartRoles, {}, t);
  ASSERT_TRUE(t.built);
  EXPECT_EQ(t.LastCell, 23);
  EXPECT_EQ(t.AxisValueCounts[0], 4);
  EXPECT_EQ(t.AxisValues[0][0], 15.0f);
  EXPECT_EQ(t.AxisValues[1][0], -30.0f);
  for (int c = 0; c <= 23; ++c) {
    ASSERT_EQ(t.CellMemberRows[c].size(), 2u) << c;
    EXPECT_EQ(t.CellMemberSteps[c][0], 0);  // -30 before 60
    EXPECT_EQ(t.CellMemberSteps[c][1], 1);
  }
  // Cell (phai in 1, phai out 2, theta in 3): phai in 180, phai out 180, theta in 75.
  const int c = (1 * 3 + 2) * 4 + 3;
  const CellRow& r = grid[static_cast<std::size_t>(t.CellMemberRows[c][0])];
  EXPECT_EQ(r.angles[0], 75.0f);
  EXPECT_EQ(r.angles[2], 180.0f);
  EXPECT_EQ(r.angles[3], 180.0f);
  EXPECT_EQ(r.angles[1], -30.0f);
}

TEST(GeometryCells, PresenceDuplicatesAndMissingCombinations) {
  std::vector<CellRow> rows = {Row(45, 15, 0, 0), Row(45, 15, 0, 0), Row(45, 30, 0, 0), Row(15, 30, 0, 0),
                               CellRow{{1, 2, 3, 4}, false}};
  GeometryCellTable t;
  BuildGeometryCells(rows, kStartRoles, {}, t);
  ASSERT_TRUE(t.built);
  EXPECT_EQ(t.AxisValueCounts[0], 2);  // the absent row adds nothing
  EXPECT_EQ(t.LastCell, 1);            // theta in 45 is the second value
  EXPECT_EQ(t.CellMemberRows[1].size(), 3u);
  EXPECT_EQ(t.CellMemberSteps[1][0], t.CellMemberSteps[1][1]);  // the duplicates share a step
  // One present row builds nothing and keeps LastCell; shared roles build nothing at all.
  GeometryCellTable one;
  one.LastCell = 7;
  BuildGeometryCells(std::vector<CellRow>{Row(45, 15, 0, 0)}, kStartRoles, {}, one);
  EXPECT_FALSE(one.built);
  EXPECT_EQ(one.LastCell, 7);
  BuildGeometryCells(rows, {0, 0, 1, 3}, {}, one);
  EXPECT_FALSE(one.built);
}

TEST(GeometryCells, SurplusRowsAreSkippedNotWrittenPastTheTables) {
  // 250 distinct theta-in values: 200 fit, the rest are skipped.
  std::vector<CellRow> rows;
  for (int i = 0; i < 250; ++i) rows.push_back(Row(static_cast<float>(i), 10, 0, 0));
  GeometryCellTable t;
  BuildGeometryCells(rows, kStartRoles, {}, t);
  EXPECT_EQ(t.AxisValueCounts[0], 200);
  EXPECT_EQ(t.SkippedRows, 50);
  // 30 theta-in x 10 phai-out values give cells 0..299: those from 200 on lie past a table of
  // 200; five more rows in cell 0 overfill it at three members.
  rows.clear();
  for (int po = 0; po < 10; ++po)
    for (int ti = 0; ti < 30; ++ti) rows.push_back(Row(static_cast<float>(ti), 10, 0, static_cast<float>(po)));
  for (int m = 0; m < 5; ++m) rows.push_back(Row(0, static_cast<float>(20 + m), 0, 0));
  BuildGeometryCells(rows, kStartRoles, {200, 3}, t);
  EXPECT_EQ(t.LastCell, 199);
  EXPECT_EQ(t.CellMemberRows[0].size(), 3u);
  EXPECT_EQ(t.SkippedRows, 100 + 3);
}

TEST(GeometryCells, SpectralRowsOfTheImport) {
  auto& s = core::SpectralRowTable;
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  s.Extra[0][0] = 45;   // theta in
  s.Extra[1][0] = 180;  // phai in
  s.Extra[2][0] = -30;  // theta out
  s.Colour[1][0] = 50;  // all angles 0 with a lightness: present
  s.Colour[2][1] = 5;   // only a*: absent
  const std::vector<CellRow> rows = SpectralCellRows();
  EXPECT_TRUE(rows[0].present);
  EXPECT_EQ(rows[0].angles[1], -30);
  EXPECT_EQ(rows[0].angles[2], 180);
  EXPECT_TRUE(rows[1].present);
  EXPECT_FALSE(rows[2].present);
  std::memset(static_cast<void*>(&s), 0, sizeof s);
}

}  // namespace
}  // namespace appearance
