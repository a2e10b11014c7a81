/*
 * Sorts measured rows into a grid of cells whose coordinates are the distinct angle values found
 * in the rows themselves. BuildGeometryCells passes over the rows twice: the first pass gathers
 * the axis values, which are then sorted, and the second turns a row's angles into a cell number
 * and a step within that cell. SpectralCellRows supplies such rows from the global spectral table.
 */
#include "appearance/geometry_cells.h"

#include <algorithm>

#include "core/data/records/delimited_text.h"

namespace appearance {

namespace {

// Matches by exact float equality, so 45 and 45.001 are two axis values.
int FindValue(const GeometryCellTable& t, int axis, float v) {
  for (int h = 0; h < t.AxisValueCounts[axis]; ++h)
    if (t.AxisValues[axis][h] == v) return h;
  return -1;
}

}  // namespace

void BuildGeometryCells(std::span<const CellRow> rows, const std::array<int, kCellAxes>& roles,
                        const CellLimits& limits, GeometryCellTable& t) {
  // Invalid roles return with the earlier cells still in the table; this flag tells that they are
  // no result for these roles.
  t.built = false;
  for (int g = 0; g < kCellAxes; ++g) {
    if (roles[g] < 0 || roles[g] >= kCellAxes) return;
    for (int k = g + 1; k < kCellAxes; ++k)
      if (roles[g] == roles[k]) return;
  }
  const std::int32_t last_cell = t.LastCell;
  t = GeometryCellTable{};
  t.LastCell = last_cell;
  t.CellMemberRows.assign(static_cast<std::size_t>(limits.cells), {});
  t.CellMemberSteps.assign(static_cast<std::size_t>(limits.cells), {});

  std::vector<bool> fits(rows.size(), false);
  int present = 0;
  for (std::size_t e = 0; e < rows.size(); ++e) {
    if (!rows[e].present) continue;
    ++present;
    bool room = true;
    for (int g = 0; g < kCellAxes; ++g)
      if (FindValue(t, g, rows[e].angles[g]) < 0 && t.AxisValueCounts[g] >= kCellAxisValues) room = false;
    // A row whose value finds no room on an axis cannot be placed; it adds no value elsewhere.
    if (!room) {
      ++t.SkippedRows;
      continue;
    }
    fits[e] = true;
    for (int g = 0; g < kCellAxes; ++g)
      if (FindValue(t, g, rows[e].angles[g]) < 0) t.AxisValues[g][t.AxisValueCounts[g]++] = rows[e].angles[g];
  }
  if (present <= 1) {
    t.SkippedRows = 0;
    return;
  }
  // Sorting moves the values, so positions seen while gathering no longer hold and the second pass
  // looks them up again.
  for (int g = 0; g < kCellAxes; ++g) {
    float* v = t.AxisValues[g];
    const int n = t.AxisValueCounts[g];
    for (int q = 0; q < n - 1; ++q)
      for (int k = q + 1; k < n; ++k)
        if (v[q] > v[k]) std::swap(v[q], v[k]);
  }
  int count_of_role[kCellAxes] = {};
  for (int g = 0; g < kCellAxes; ++g) count_of_role[roles[g]] = t.AxisValueCounts[g];

  t.LastCell = 0;
  for (std::size_t e = 0; e < rows.size(); ++e) {
    if (!fits[e]) continue;
    std::int64_t index_of_role[kCellAxes] = {};
    for (int g = 0; g < kCellAxes; ++g) index_of_role[roles[g]] = FindValue(t, g, rows[e].angles[g]);
    const bool two = limits.cell_axes == 2;
    // With 2, 3 and 4 values on roles 0, 1 and 2, the indices 1, 2, 3 give (1 * 3 + 2) * 4 + 3 =
    // 23, the last of 24 cells.
    const std::int64_t c =
        two ? index_of_role[0] * count_of_role[1] + index_of_role[1]
            : (index_of_role[0] * count_of_role[1] + index_of_role[1]) * count_of_role[2] + index_of_role[2];
    const std::int64_t step = two ? index_of_role[2] * count_of_role[3] + index_of_role[3] : index_of_role[3];
    // The cell number is tested first because the member list may be read only for a cell inside
    // the table.
    if (c >= limits.cells || static_cast<int>(t.CellMemberRows[static_cast<std::size_t>(c)].size()) >= limits.members) {
      ++t.SkippedRows;
      continue;
    }
    t.CellMemberRows[static_cast<std::size_t>(c)].push_back(static_cast<std::int32_t>(e));
    t.CellMemberSteps[static_cast<std::size_t>(c)].push_back(static_cast<std::int32_t>(step));
    t.LastCell = std::max(t.LastCell, static_cast<std::int32_t>(c));
  }
  for (std::size_t c = 0; c < t.CellMemberRows.size(); ++c) {
    auto& steps = t.CellMemberSteps[c];
    auto& members = t.CellMemberRows[c];
    const int n = static_cast<int>(steps.size());
    // Steps and rows swap together to stay parallel. Equal steps may lose their row order: steps
    // 2, 2, 1 of rows a, b, c become 1, 2, 2 of rows c, b, a.
    for (int q = 0; q < n - 1; ++q)
      for (int k = q + 1; k < n; ++k)
        if (steps[k] < steps[q]) {
          std::swap(steps[q], steps[k]);
          std::swap(members[q], members[k]);
        }
  }
  t.built = true;
}

std::vector<CellRow> SpectralCellRows() {
  const core::SpectralRowTableRecord& s = core::SpectralRowTable;
  std::vector<CellRow> rows(core::kSpectralRowCapacity);
  for (int e = 0; e < core::kSpectralRowCapacity; ++e) {
    // The row's fields are theta in, phai in, theta out, phai out.
    const float ti = s.Extra[0][e], pi = s.Extra[1][e], to = s.Extra[2][e], po = s.Extra[3][e];
    // Reordered to axis order; row e stays row e of the record, so the cells' member rows index it
    // directly.
    rows[e].angles = {ti, to, pi, po};
    rows[e].present = ti != 0 || to != 0 || pi != 0 || po != 0 || s.Colour[e][0] != 0;
  }
  return rows;
}

}  // namespace appearance
