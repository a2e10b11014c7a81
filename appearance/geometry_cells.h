#pragma once
// Geometry cells of appearance rows measured at arbitrary geometries: three of the four angle
// axes (theta in, theta out, phai in, phai out) hold one value each within a cell, the fourth
// varies and orders the cell's members. Axis roles 0, 1, 2 address the cell as
// c = (i0 * N1 + i1) * N2 + i2 over the axes' distinct values; role 3 is the varying axis.
// With two cell axes, roles 0 and 1 address the cell (c = i0 * N1 + i1) and roles 2 and 3 order
// its members (step = i2 * N3 + i3).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace appearance {

inline constexpr int kCellAxes = 4;  // 0 Theta In, 1 Theta Out, 2 Phai In, 3 Phai Out
inline constexpr int kCellAxisValues = 200;

// One row: its four axis values in axis order and whether it is present.
struct CellRow {
  std::array<float, kCellAxes> angles{};
  bool present = false;
};

struct CellLimits {
  int cells = 1000;
  int members = 200;
  int cell_axes = 3;  // 3 or 2
};

struct GeometryCellTable {
  float AxisValues[kCellAxes][kCellAxisValues] = {};
  std::int32_t AxisValueCounts[kCellAxes] = {};
  // Per cell its members' rows and their steps (the index of the varying value), ascending.
  std::vector<std::vector<std::int32_t>> CellMemberRows;
  std::vector<std::vector<std::int32_t>> CellMemberSteps;
  std::int32_t LastCell = 0;
  // Present rows left out because an axis had no room for another value, the cell lay past
  // the table or the cell was full.
  std::int32_t SkippedRows = 0;
  bool built = false;  // false: the roles were not a permutation or fewer than two rows are present
};

// Builds the cells of `rows` for `roles` (roles[g] of axis g). With two axes sharing a role,
// or fewer than two present rows, nothing is built and `table` keeps LastCell.
void BuildGeometryCells(std::span<const CellRow> rows, const std::array<int, kCellAxes>& roles,
                        const CellLimits& limits, GeometryCellTable& table);

// The rows of the spectral-row import as cell rows: present when an angle or L* is not 0.
std::vector<CellRow> SpectralCellRows();

}  // namespace appearance
