#pragma once
// Goniometric spectral tables over free geometries (core/data/state/gonio_table_sets.h): the
// collection of geometries into aspecular arcs, the arc tables, the incidence groups and the
// evaluation of a spectrum at any geometry. Calling order: CollectGonioGeometries,
// BuildGonioSpectralTables, GroupGonioGeometries, then any number of evaluations.
// Geometries are theta-in, phi-in, theta-out, phi-out in degrees.

#include <cstdint>

#include "core/colour/colour_types.h"
#include "core/data/state/gonio_table_sets.h"

namespace core {

// The 40 calibration geometries of the goniometer (also the multi-angle PTB geometries).
inline constexpr int kCalibrationGeometries = 40;
extern const float CalibrationGeometryTable[kCalibrationGeometries][4];

// For each sorted row position p: [0][p] arc index, [1][p] position in the arc, [2][p] source row.
using RowPlacement = std::int16_t[3][kGonioSourceRows];
using ArcAspecularAngles = float[kGonioSourceRows][kGonioSourceRows];
struct ArcRange {
  std::int32_t count;
  std::int32_t first;
};

// Source 0: rows of WorkingGeometry; 1: rows of CalibrationGeometryTable (at most 40); any
// other source collects nothing. At most 100 rows are taken. Writes the caller's arrays and
// the working set's arc list.
void CollectGonioGeometries(int source, int count, RowPlacement& placement, ArcAspecularAngles& aspecular,
                            ArcRange ranges[kGonioSourceRows]);

// Builds the working set's arc tables from `spectra` (row r = source row r; the first
// `bands` values are used, 0 = the band count of the measuring conditions) and appends the
// mirrored copies of arcs at rotation +-180. Members whose value of a band is not positive
// are left out of that band, and members at the same aspecular angle are merged. Returns
// false, with the working set emptied, when the arcs with tables would exceed 30.
bool BuildGonioSpectralTables(const double (*spectra)[kGonioBands], RowPlacement& placement,
                              ArcAspecularAngles& aspecular, ArcRange ranges[kGonioSourceRows], int bands = 0);

// Groups the working set's arcs by incidence. Returns false, with the groups emptied, when
// there would be more than 30 groups or more than 30 arcs in one.
bool GroupGonioGeometries();

// The spectrum at `geometry` (normalised in place) from the working or the stored set;
// `bands` values (0 = the measuring conditions' band count). All zero when the set has no group.
void EvaluateGonioSpectrum(double geometry[4], double* result, int bands = 0);
void EvaluateStoredGonioSpectrum(double geometry[4], double* result, int bands = 0);

// The same from any table set.
void EvaluateGonioSpectrumIn(const GonioTableSet& set, double geometry[4], double* result, int bands = 0);

// The mirror direction of the light, and the polar and azimuth angles of the detection
// direction about it with the tilt of their plane against the surface (degrees).
void SpecularFrameAngles(double geometry[4], double direction[3], double angles[3]);

// Fills the stored set from one row of calibration values per calibration geometry (35
// bands) and clears the working set. False when the build was refused.
bool BuildStoredCalibrationTables(const double (*values)[kGonioBands]);
// The same into `into` (which keeps what it held when the build was refused), for a viewer
// that must leave the measurement's stored set alone.
bool BuildCalibrationTables(const double (*values)[kGonioBands], GonioTableSet& into);

// X, Y, Z of a goniometric row's 400..700 nm bands (1..31 of the 390..730 nm layout), current
// illuminant and observer.
ColourTriple GonioRowXYZ(const double row[35]);

}  // namespace core
