#pragma once
// The appearance models of the bidirectional display, built once per opening from the current
// side's measured spectra and the goniometer's calibration coefficients: the free-geometry
// goniometric tables (measured in the working set, calibration in a set of its own), the
// five-angle tables and the incidence-group tables. And the colours and spectra the
// illuminant-angle views ask of them for one light and one viewing direction.

#include <memory>

#include "appearance/aspecular_lookups.h"
#include "appearance/geometry_log_tables.h"
#include "appearance/incidence_group_tables.h"
#include "appearance/incidence_groups.h"
#include "core/data/state/gonio_table_sets.h"

namespace appearance {

inline constexpr int kBidirectionalRows = 100;
inline constexpr int kBidirectionalBands = 35;

struct BidirectionalModel {
  // The measured spectra of the side, one row per WorkingGeometry row (zero beyond the count).
  MeasurementRow rows[kBidirectionalRows] = {};
  int geometry_count = 0;
  int band_count = 2;
  bool measured = false;     // the side held spectra and the working set was built from them
  bool calibration = false;  // the calibration set was built

  core::GonioTableSet calibration_set = {};

  AspecularColorTable five_colours = {};
  AspecularWeights five_weights = {};
  AspecularSpectralTable five_spectra = {};

  int group_count = 0;  // groups with tables (at most the ten an evaluation reads)
  float group_incidence[kMaxIncidenceGroups] = {};
  IncidenceGroupColorTable group_colours[kEvaluatedGroupLimit] = {};
  IncidenceGroupSpectralTable group_spectra[kEvaluatedGroupLimit] = {};
  IncidenceGroupWeights group_weights[kEvaluatedGroupLimit] = {};
};

// Leading WorkingGeometry rows (at most 100) before the first row whose four angles are 0.
int MeasuredGeometryCount();
// Bands of the measuring range as the measuring conditions hold them, 2 .. 35.
int BidirectionalBandCount();

// Builds every table from side `side` of the side data and the 40 x 35 calibration
// coefficients; the working goniometric set is rebuilt (its incidence index always).
std::unique_ptr<BidirectionalModel> BuildBidirectionalModel(int side, const double (*coefficients)[35]);

// A display colour, channels 0 .. 255.
struct NodeColour {
  int r = 0, g = 0, b = 0;
};

// The colour of the viewing direction (theta out, phi out) under the light at (ti, 0), in
// degrees, by data mode 0 BRDF, 1 5Angle, 2 InPlane; another mode gives black.
NodeColour IlluminantNodeColour(const BidirectionalModel& m, int mode, double ti, double to, double po);

// The model's colour at measured geometry k (its WorkingGeometry angles).
NodeColour MeasuredGeometryModelColour(const BidirectionalModel& m, int mode, int k);
// The measured colour of geometry k.
NodeColour MeasuredGeometryColour(const BidirectionalModel& m, int k);

// One sample of the curved panel (k = 0 .. 900, tilt +45 down to -45 degrees) lit
// `lighting_angle` degrees off the view: its colour, and when `spectrum` is given its
// reflectance in `bands` values (35 goniometric bands for BRDF, 31 from 400 nm otherwise).
NodeColour PanelSampleColour(const BidirectionalModel& m, int mode, int k, double lighting_angle,
                             double* spectrum = nullptr, int* bands = nullptr);

// 5 (log10 v + 2) with v floored at 1e-4, so that no height is infinite.
float LogReflectanceHeight(double v);

}  // namespace appearance
