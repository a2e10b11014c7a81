#pragma once
// The trend viewer's data set: a series of sets, each measured at the same geometries, one
// row per set and geometry, and the comparison of every set with a standard set (or, with a
// single set, of every geometry with a reference geometry). The viewer judges with its own
// copy of the limits (TrendDataSet().Tolerance): a measured-data file's ".tld" replaces that
// copy, never the work's.

#include <string_view>

#include "core/data/state/colour_diff_state.h"

namespace gui::colordiff {

// The geometries of the current geometry list: the first of its 5,000 entries whose four
// angles and use code are 0 ends it.
int DefinedGeometryCount();

// Rebuilds TrendDataSet() from `source` (core::kTrendFrom*), compares the sets and resets the
// page. Source 1 reads the file in PickedDataFilePath: every record, or only the marked ones
// when that file is the measured-data list's own; records that cannot be read are skipped
// and each set remembers its record. "Reading Data is too Large." stops at 5,000 rows.
void LoadTrendData(int source);

// Every set against TrendStandardSet, geometry by geometry.
void CompareTrendSets();
// A single set: geometry g of set 0 (as standard) against row G + g, the reference copy.
void CompareTrendGeometries();
// The comparison that fits the set count.
void CompareTrend();

// Copies the spectra and colour values of geometry `g` of set 0 into every row of set 1;
// with `cam` also the four CIECAM02 blocks.
void BuildTrendReference(int g, bool cam);

// Fills the rows of set `sample` from a spectral CSV file (colour values and spectra per
// line from line 8); false after "Can't Open Target !!".
bool ReadSpectralCsv(int sample, std::string_view path);

// The rows of a trend position: position `a` of the page in the axis mode of the set.
struct TrendRows {
  bool valid = false;
  int standard = 0, sample = 0, geometry = 0;
};
// A position holds data only while a set is loaded, unless `without_set` takes an Angle Mode
// geometry as it stands (its rows are the table's zeros before a load).
TrendRows TrendPositionRows(const core::TrendDataSetRecord& t, int a, bool without_set = false);

}  // namespace gui::colordiff
