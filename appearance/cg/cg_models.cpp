/*
 * Builds lookup tables from measured spectra in the constructors and interpolates in them for a
 * pair of directions given in radians. The five-angle and incidence models own their tables. The
 * goniometric model passes none to its evaluation, so it relies on what core keeps from the
 * constructor's calls. Settings and working geometry are read from core during construction, so
 * they have to be in place before a model is created.
 */
#include "appearance/cg/cg_models.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "appearance/five_angle_tables.h"
#include "core/colour/gonio_tables.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace appearance {

// spectra must point to kCgRows rows. The builder needs five triples in every mode, so a caller
// without its own gets a zeroed local set.
FiveAngleCgModel::FiveAngleCgModel(const MeasurementRow* spectra, int build_mode, int lookup_mode,
                                   core::ColourTriple* triples)
    : lookup_mode_(lookup_mode) {
  core::ColourTriple scratch[5]{};
  if (triples == nullptr) triples = scratch;
  BuildFiveAngleColorTable(std::span(spectra, kCgRows), triples, build_mode, table_, weights_);
}

void FiveAngleCgModel::Colour(float ti, float pi, float to, float po, float out[4]) const {
  InterpolateColorByAspecular(ti, pi, to, po, table_, weights_, out, lookup_mode_);
}

FiveAngleSpectralModel::FiveAngleSpectralModel(const MeasurementRow* spectra) {
  BuildFiveAngleSpectralTable(std::span(spectra, kCgRows), table_);
  // The spectral builder yields no weights, so all are set to 1 for the interpolation call that
  // expects them.
  std::fill(std::begin(weights_), std::end(weights_), 1.0f);
}

void FiveAngleSpectralModel::Spectrum(float ti, float pi, float to, float po, int mode, float out[31]) const {
  InterpolateSpectrumByAspecular(ti, pi, to, po, table_, weights_, out, mode);
}

// Held through a shared pointer, so copies of a model share one set of tables; the constructor
// fills it and the evaluation only reads it.
struct IncidenceCgModel::Tables {
  IncidenceGroups groups{};
  IncidenceGroupColorTable colour[kMaxIncidenceGroups]{};
  IncidenceGroupSpectralTable spectral[kMaxIncidenceGroups]{};
  IncidenceGroupWeights weights[kMaxIncidenceGroups]{};
};

IncidenceCgModel::IncidenceCgModel(const MeasurementRow* spectra, int evaluate_mode)
    : tables_(std::make_shared<Tables>()), evaluate_mode_(evaluate_mode) {
  IncidenceGroups& g = tables_->groups;
  GroupGeometriesByIncidence(g.aspecular, g.row_counts, g.incidences, g.group_count, g.row_order);
  const int bands = std::clamp(core::WavelengthRangeBands(core::SettingsBlock.WavelengthRange), 0, kCgRowValues);
  // Static storage keeps these arrays off the stack. They survive from one group and one model to
  // the next, which is why each used row is cleared before its bands are copied in.
  static thread_local double rows[kMaxGroupMembers][kCgRowValues];
  static thread_local double triples[kMaxGroupMembers][3];
  // Groups lie one after another in row_order: with groups of 3 and 2 members, the second starts
  // at position 3.
  int next = 0;  // one running position over every group's rows
  for (int k = 0; k < g.group_count && k < kMaxIncidenceGroups; ++k) {
    const int members = std::min(g.row_counts[k], kMaxGroupMembers);
    if (members <= 0) break;
    for (int m = 0; m < members; ++m) {
      // A position or row number out of range leaves a row of zeros instead of reading outside the
      // arrays.
      const int row = next < kMaxGroupMembers ? g.row_order[next] : -1;
      ++next;
      std::memset(rows[m], 0, sizeof rows[m]);
      if (row >= 0 && row < kCgRows) std::copy_n(spectra[row].data(), bands, rows[m]);
      triples[m][0] = triples[m][1] = triples[m][2] = 0.0;
    }
    std::fill(std::begin(tables_->weights[k]), std::end(tables_->weights[k]), 1.0f);
    BuildAspecularColorTables(rows, triples, 0, tables_->colour[k], g.aspecular[k], members);
    BuildAspecularSpectralTables(rows, tables_->spectral[k], g.aspecular[k], members);
    // Counts only groups whose tables are built, so Colour does not look at the empty ones behind
    // them.
    group_count_ = k + 1;
  }
}

const IncidenceGroupSpectralTable& IncidenceCgModel::spectral_table(int group) const {
  return tables_->spectral[std::clamp(group, 0, kMaxIncidenceGroups - 1)];
}

void IncidenceCgModel::Colour(float ti, float pi, float to, float po, float out[4]) const {
  EvaluateBrdfColor(ti, pi, to, po, tables_->colour, tables_->weights, tables_->groups.incidences, group_count_, out,
                    evaluate_mode_);
}

namespace {
constexpr double kPi = 3.1415926;

// Counts the leading rows up to the first one whose four angles are all zero, so such a geometry
// ends the list even if others follow.
int WorkingGeometryRows() {
  const auto& w = core::SettingsBlock.WorkingGeometry;
  int n = 0;
  while (n < kCgRows && (w.IncidenceTheta[n] != 0.0f || w.IncidencePhi[n] != 0.0f || w.DetectionTheta[n] != 0.0f ||
                         w.DetectionPhi[n] != 0.0f))
    ++n;
  return n;
}
}  // namespace

GonioCgModel::GonioCgModel(const MeasurementRow* spectra, bool as_elevations) : as_elevations_(as_elevations) {
  static thread_local core::RowPlacement placement;
  static thread_local core::ArcAspecularAngles aspecular;
  static thread_local core::ArcRange ranges[core::kGonioSourceRows];
  std::memset(&placement, 0, sizeof placement);
  std::memset(&aspecular, 0, sizeof aspecular);
  std::memset(ranges, 0, sizeof ranges);
  core::CollectGonioGeometries(0, WorkingGeometryRows(), placement, aspecular, ranges);
  // The cast requires a MeasurementRow to be exactly kGonioBands contiguous doubles.
  const auto* rows = reinterpret_cast<const double(*)[core::kGonioBands]>(spectra);
  // Grouping runs only after the tables were built; a failure of either step leaves ready_ false.
  ready_ = core::BuildGonioSpectralTables(rows, placement, aspecular, ranges) && core::GroupGonioGeometries();
}

void GonioCgModel::ColourAt(double geometry[4], double incidence_degrees, float out[4]) const {
  double spectrum[core::kGonioBands]{};
  core::EvaluateGonioSpectrum(geometry, spectrum);
  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, core::kGonioBands);
  // The spectrum is scaled by the sine of the incidence angle before conversion: 0 at 0 degrees,
  // which blacks out that slice, 0.5 at 30 and 1 at 90.
  const double factor = std::sin(incidence_degrees * kPi / 180.0);
  for (int k = 0; k < bands; ++k) spectrum[k] *= factor;
  core::ColourTriple xyz{};
  core::SpectrumToXYZ(std::span<const double>(spectrum, bands), xyz, 99, 99);
  core::XYZToWorkingRGB(xyz, out);
  out[3] = 1.0f;
}

// The grids hand every model the same float radians; converted back, the degrees of this model
// lie within 1e-5 of i/63 x 90 (and k/63 x 180), far below what an 8-bit or 16-bit cell shows,
// so the goniometric writers share the grid loop of the others.
void GonioCgModel::Colour(float ti, float /*pi*/, float to, float po, float out[4]) const {
  const double t = ti * 180.0 / kPi;
  // The grid's 0..180 degrees become -180..0, so 90 turns into -90; the wrap below matters only
  // for a negative po.
  double phi = po * 180.0 / kPi - 180.0;
  if (phi < -180.0) phi += 360.0;
  const double viewing = to * 180.0 / kPi;
  // Elevations count from the surface, so 30 degrees becomes 60 here, while ColourAt still gets
  // the unconverted t for its sine factor.
  double geometry[4] = {as_elevations_ ? 90.0 - t : t, 0.0, as_elevations_ ? 90.0 - viewing : viewing, phi};
  ColourAt(geometry, t, out);
}

}  // namespace appearance
