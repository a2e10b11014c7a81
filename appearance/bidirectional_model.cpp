/*
 * Builds the three appearance models of one measured side and answers colour queries from them by
 * data mode. BuildBidirectionalModel gathers the spectra into one work table, from which the
 * goniometric, five-angle and incidence-group tables are all derived. The last two live in the
 * returned model, but goniometric queries pass no table from it and so depend on shared state that
 * a build resets. The query functions mainly translate angles: the goniometric evaluation takes
 * degrees, the other two radians, and the five-angle lookup wants elevations instead of angles
 * from the normal.
 */
#include "appearance/bidirectional_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "appearance/five_angle_tables.h"
#include "core/colour/aspecular_rotation.h"
#include "core/colour/gonio_tables.h"
#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_sides.h"

namespace appearance {

namespace {

constexpr double kPi = core::kAppearancePi;
constexpr double kRad = kPi / 180.0;

// Truncates, so 254.9 becomes 254. The range is tested before the cast because an out-of-range
// double has no defined int value.
int Channel(double v) {
  if (!(v > 0)) return 0;  // NaN too
  return v >= 255 ? 255 : static_cast<int>(v);
}

NodeColour FromUnit(const float c[4], double factor) {
  return {Channel(c[0] * 255.0 * factor), Channel(c[1] * 255.0 * factor), Channel(c[2] * 255.0 * factor)};
}

NodeColour FromXYZ(const core::ColourTriple& xyz) {
  int rgb[3] = {};
  core::XYZToDisplayRGB(xyz, rgb);
  return {Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2])};
}

void Gonio(double ti, double pi, double to, double po, double s[kBidirectionalBands]) {
  double g[4] = {ti, pi, to, po};
  // Cleared first, so a band the evaluation leaves unwritten reads as 0.
  std::fill_n(s, kBidirectionalBands, 0.0);
  core::EvaluateGonioSpectrum(g, s, kBidirectionalBands);
}

void InPlaneColour(const BidirectionalModel& m, float ti, float pi, float to, float po, float out[4]) {
  EvaluateBrdfColor(ti, pi, to, po, m.group_colours, m.group_weights, m.group_incidence, m.group_count, out, 1);
}

}  // namespace

int MeasuredGeometryCount() {
  const auto& w = core::SettingsBlock.WorkingGeometry;
  // A row with four zero angles ends the list, so rows after it are not counted even if they are
  // filled. The bound is tested first, which keeps row 100 from being read.
  int n = 0;
  while (n < kBidirectionalRows &&
         (w.IncidenceTheta[n] != 0 || w.IncidencePhi[n] != 0 || w.DetectionTheta[n] != 0 || w.DetectionPhi[n] != 0))
    ++n;
  return n;
}

int BidirectionalBandCount() {
  // The measuring conditions hold the range's band count with a zero step repaired.
  return std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 2, kBidirectionalBands);
}

std::unique_ptr<BidirectionalModel> BuildBidirectionalModel(int side, const double (*coefficients)[35]) {
  auto model = std::make_unique<BidirectionalModel>();
  BidirectionalModel& m = *model;
  m.geometry_count = MeasuredGeometryCount();
  m.band_count = BidirectionalBandCount();
  // Keeps the side a valid index for SideSpectra below.
  side = std::clamp(side, 0, core::kSideCount - 1);

  m.calibration = core::BuildCalibrationTables(coefficients, m.calibration_set);

  static core::RowPlacement placement;  // user-interface thread only
  static core::ArcAspecularAngles aspecular;
  core::ArcRange ranges[core::kGonioSourceRows]{};
  // These statics still hold the previous build's values, so they must be cleared before the
  // geometries are collected.
  std::memset(placement, 0, sizeof placement);
  std::memset(aspecular, 0, sizeof aspecular);
  std::memset(&core::WorkingGonioTableSet, 0, sizeof core::WorkingGonioTableSet);
  core::CollectGonioGeometries(0, m.geometry_count, placement, aspecular, ranges);
  static double work[kBidirectionalRows][kBidirectionalBands];
  std::memset(work, 0, sizeof work);
  // Without data the work table stays zero and measured stays false; the tables below are still
  // built, from zeros.
  if (core::SideHoldsData(side)) {
    for (int r = 0; r < m.geometry_count; ++r)
      for (int b = 0; b < m.band_count; ++b) work[r][b] = core::SideSpectra[side][r][b];
    m.measured = core::BuildGonioSpectralTables(work, placement, aspecular, ranges, m.band_count);
  }
  core::GroupGonioGeometries();
  for (int r = 0; r < kBidirectionalRows; ++r) std::copy_n(work[r], kBidirectionalBands, m.rows[r].begin());

  core::ColourTriple five_xyz[5] = {};
  BuildFiveAngleColorTable(m.rows, five_xyz, 0, m.five_colours, m.five_weights);
  BuildFiveAngleSpectralTable(m.rows, m.five_spectra);

  static float group_aspecular[kMaxIncidenceGroups][kMaxGroupMembers];
  int counts[kMaxIncidenceGroups] = {};
  int order[kMaxGroupMembers] = {};
  int groups = 0;
  // order lists row numbers group after group, and listed marks where the current group starts:
  // with counts 5 and 3, group 0 reads order[0] to order[4] and group 1 order[5] to order[7].
  GroupGeometriesByIncidence(group_aspecular, counts, m.group_incidence, groups, order);
  static double member_spectra[kMaxGroupMembers][35];
  static double member_triples[kMaxGroupMembers][3];
  int listed = 0;
  for (int k = 0; k < groups && k < kEvaluatedGroupLimit; ++k) {
    const int count = std::min(counts[k], kMaxGroupMembers);
    if (count <= 0) break;
    std::memset(member_spectra, 0, sizeof member_spectra);
    std::memset(member_triples, 0, sizeof member_triples);
    for (int j = 0; j < count && listed + j < kMaxGroupMembers; ++j) {
      const int row = order[listed + j];
      // An invalid row number leaves that member's spectrum at zero.
      if (row >= 0 && row < kBidirectionalRows) std::copy_n(work[row], 35, member_spectra[j]);
    }
    listed += count;
    // Weights of 1 leave the group's values unscaled.
    std::fill_n(m.group_weights[k], kGroupTableSteps, 1.0f);
    BuildAspecularColorTables(member_spectra, member_triples, 0, m.group_colours[k], group_aspecular[k], count);
    BuildAspecularSpectralTables(member_spectra, m.group_spectra[k], group_aspecular[k], count);
    // Set after the group's tables are filled, so the count covers finished groups, without gaps,
    // even when the loop breaks early.
    m.group_count = k + 1;
  }
  return model;
}

NodeColour IlluminantNodeColour(const BidirectionalModel& m, int mode, double ti, double to, double po) {
  // The sine of the elevation is the cosine of the incidence angle: ti = 60 gives 0.5. Each mode
  // applies this factor once: mode 0 to the spectrum, mode 1 inside the lookup, mode 2 in
  // FromUnit.
  const double cos_ti = std::sin((90 - ti) * kRad);
  if (mode == 0) {
    double s[kBidirectionalBands];
    Gonio(ti, 0, to, po, s);
    for (int b = 0; b < m.band_count; ++b) s[b] *= cos_ti;
    return FromXYZ(core::GonioRowXYZ(s));
  }
  float c[4] = {};
  if (mode == 1) {
    // Turning the viewing azimuth by 180 degrees makes the lookup measure from the mirror
    // direction: ti = to = 45 with po = 180 gives two equal directions and an aspecular angle of
    // 0.
    InterpolateColorByAspecular(static_cast<float>((90 - ti) * kRad), 0.0f, static_cast<float>((90 - to) * kRad),
                                static_cast<float>((po - 180) * kRad), m.five_colours, m.five_weights, c, 1);
    return FromUnit(c, 1.0);
  }
  if (mode == 2) {
    InPlaneColour(m, static_cast<float>(ti * kRad), 0.0f, static_cast<float>(to * kRad), static_cast<float>(po * kRad),
                  c);
    return FromUnit(c, cos_ti);
  }
  return {};
}

NodeColour MeasuredGeometryColour(const BidirectionalModel& m, int k) {
  if (k < 0 || k >= kBidirectionalRows) return {};
  return FromXYZ(core::GonioRowXYZ(m.rows[k].data()));
}

// Applies no cosine of the incidence angle, unlike IlluminantNodeColour, so the result can be set
// beside MeasuredGeometryColour, which has none either.
NodeColour MeasuredGeometryModelColour(const BidirectionalModel& m, int mode, int k) {
  if (k < 0 || k >= kBidirectionalRows) return {};
  const auto& w = core::SettingsBlock.WorkingGeometry;
  double ti = w.IncidenceTheta[k], zi = w.IncidencePhi[k], to = w.DetectionTheta[k], zo = w.DetectionPhi[k];
  float c[4] = {};
  if (mode == 0) {
    // Gonio is asked with the light at azimuth 0, so a negative ti is first made positive by a
    // half turn and zo then becomes relative to the light: ti = -45, zi = zo = 0 gives ti = 45, zo
    // = -180.
    if (ti < 0) {
      ti = -ti;
      zi += 180;
      if (zi > 180) zi -= 360;
    }
    zo -= zi;
    if (zo < -180) zo += 360;
    double s[kBidirectionalBands];
    Gonio(ti, 0, to, zo, s);
    return FromXYZ(core::GonioRowXYZ(s));
  }
  if (mode == 1) {
    const double ei = 90 - std::fabs(ti), eo = 90 - std::fabs(to);
    double ao = zo - zi;
    // The half turn towards the mirror direction is skipped for a negative ti, whose sign already
    // stands for one. With ti = 45, to = -45 and both azimuths 0, ao goes to -180 and then back to
    // 0, the mirror direction.
    if (ti >= 0) {
      ao -= 180;
      if (ao < -180) ao += 360;
    }
    if (to < 0) {
      ao += 180;
      if (ao > 180) ao -= 360;
    }
    InterpolateColorByAspecular(static_cast<float>(ei * kRad), 0.0f, static_cast<float>(eo * kRad),
                                static_cast<float>(ao * kRad), m.five_colours, m.five_weights, c, 2);
    return FromUnit(c, 1.0);
  }
  if (mode == 2) {
    InPlaneColour(m, static_cast<float>(ti * kRad), 0.0f, static_cast<float>(to * kRad),
                  static_cast<float>((zo - zi) * kRad), c);
    return FromUnit(c, 1.0);
  }
  return {};
}

// When spectrum is given, bands must be valid too, and spectrum needs room for 35 values.
NodeColour PanelSampleColour(const BidirectionalModel& m, int mode, int k, double lighting_angle, double* spectrum,
                             int* bands) {
  // Samples are evenly spaced in the sine of the tilt, not in the tilt: k = 0 gives 45 degrees, k
  // = 225 about 20.7 and k = 450 gives 0. Here a is the view's angle from the local normal and b
  // the light's.
  const double t = (450 - k) / 900.0;
  const double a = std::asin(std::clamp(t * std::sqrt(2.0), -1.0, 1.0));
  const double b = a - lighting_angle * kPi / 180;
  float c[4] = {};
  if (mode == 0) {
    double s[kBidirectionalBands];
    Gonio(b / kRad, 0, a / kRad, 0, s);
    if (spectrum) {
      std::copy_n(s, kBidirectionalBands, spectrum);
      *bands = kBidirectionalBands;
    }
    float rgb[3] = {};
    core::XYZToWorkingRGB(core::GonioRowXYZ(s), rgb);
    const float unit[4] = {rgb[0], rgb[1], rgb[2], 1};
    // With the light more than 90 degrees off the normal the cosine is negative and Channel turns
    // the sample black. The spectrum above is handed out without this factor.
    return FromUnit(unit, std::cos(b));
  }
  if (mode == 1) {
    double ei = kPi / 2 - std::fabs(b), eo = kPi / 2 - std::fabs(a);
    double ai = a > 0 ? 0 : kPi, ao = b > 0 ? kPi : 0;
    if (ei < 0) {
      ei = -ei;
      ai += kPi;
      if (ai > kPi) ai -= 2 * kPi;
    }
    // The lookup depends on the difference of the azimuths alone, so the light can be turned to 0.
    if (ai != 0) {
      ao -= ai;
      if (ao < -kPi) ao += 2 * kPi;
      ai = 0;
    }
    if (eo < 0) {
      eo = -eo;
      ao += kPi;
      if (ao > kPi) ao -= 2 * kPi;
    }
    const float fei = static_cast<float>(ei), fai = static_cast<float>(ai), feo = static_cast<float>(eo),
                fao = static_cast<float>(ao);
    if (spectrum) {
      float s[31] = {};
      InterpolateSpectrumByAspecular(fei, fai, feo, fao, m.five_spectra, m.five_weights, s, 1);
      std::copy_n(s, 31, spectrum);
      *bands = 31;
    }
    // Lookup mode 1 already multiplies by the sine of the light's elevation, hence the factor 1.0
    // below.
    InterpolateColorByAspecular(fei, fai, feo, fao, m.five_colours, m.five_weights, c, 1);
    return FromUnit(c, 1.0);
  }
  if (mode == 2) {
    if (spectrum) {
      float s[31] = {};
      EvaluateBrdfSpectrum(static_cast<float>(b), 0.0f, static_cast<float>(a), 0.0f, m.group_spectra, m.group_weights,
                           m.group_incidence, m.group_count, s, 1);
      std::copy_n(s, 31, spectrum);
      *bands = 31;
    }
    InPlaneColour(m, static_cast<float>(b), 0.0f, static_cast<float>(a), 0.0f, c);
    return FromUnit(c, std::cos(b));
  }
  // A band count of 0 tells the caller that the spectrum was not filled.
  if (spectrum) *bands = 0;
  return {};
}

// The result runs from -10 to 30: v = 0.01 gives 0, v = 1 gives 10, and NaN gives -10.
float LogReflectanceHeight(double v) {
  if (!(v > 1e-4)) v = 1e-4;  // NaN too
  if (v > 1e4) v = 1e4;
  return static_cast<float>(5 * (std::log10(v) + 2));
}

}  // namespace appearance
