/*
 * Sorts the current instrument's in-plane measuring geometries into groups of equal signed
 * incidence and gives each member its aspecular angle. Rows come from the shared working geometry,
 * are folded onto one signed plane, sorted by incidence, cut into runs and sorted again inside
 * each run. The outputs get their unused values first, so an early return leaves a valid empty
 * result. The other entry points forward to the one that takes separate arrays.
 */
#include "appearance/incidence_groups.h"

#include <cmath>
#include <utility>

#include "core/data/settings_block.h"
#include "instruments/model_traits.h"

namespace appearance {

namespace {

struct GeometryRecord {
  float incidence;
  float incidence_azimuth;
  float detection;
  float detection_azimuth;
  // Index in the working geometry, carried along because sorting loses it and `row_order` must
  // report it.
  int row;
};

// The difference is taken in half turns, so 0, 1 and 2 pass: azimuths 180 and 0 give 1, while 90
// and 0 give 0.5 and fail.
bool InPlane(float incidence_azimuth, float detection_azimuth) {
  const double d = std::fabs(static_cast<double>(incidence_azimuth) - detection_azimuth) / 180.0;
  return d < 0.0001 || (d > 0.9999 && d < 1.0001) || (d > 1.9999 && d < 2.0001);
}

// Exchange sort over [first, last): swaps whenever `out_of_order(earlier, later)`.
template <class OutOfOrder>
void ExchangeSort(GeometryRecord* records, int first, int last, OutOfOrder out_of_order) {
  for (int i = first; i < last; ++i)
    for (int j = i + 1; j < last; ++j)
      if (out_of_order(records[i], records[j])) std::swap(records[i], records[j]);
}

}  // namespace

void ClassifyMeasurementGeometries(float aspecular[kMaxIncidenceGroups][kMaxGroupMembers],
                                   int row_counts[kMaxIncidenceGroups], float incidences[kMaxIncidenceGroups],
                                   int& group_count, int row_order[kMaxGroupMembers]) {
  for (int g = 0; g < kMaxIncidenceGroups; ++g) {
    for (int m = 0; m < kMaxGroupMembers; ++m) aspecular[g][m] = 0;
    row_counts[g] = -1;
    incidences[g] = 0;
  }
  for (int m = 0; m < kMaxGroupMembers; ++m) row_order[m] = -1;
  group_count = 0;

  const auto& geo = core::SettingsBlock.WorkingGeometry;
  if (instruments::IsLctfCamera(core::CurrentInstrumentModel)) {
    // Their built-in rows are given as illumination and detection angles about the normal.
    for (int i = 0; i < 8; ++i) {
      aspecular[0][i] = geo.IncidenceTheta[i] + geo.DetectionTheta[i];
      row_order[i] = i;
    }
    row_counts[0] = 8;
    incidences[0] = -45;
    group_count = 1;
    return;
  }

  GeometryRecord records[kMaxGroupMembers];
  int n = 0;
  for (int row = 0; row < kMaxGroupMembers; ++row) {
    GeometryRecord r{geo.IncidenceTheta[row], geo.IncidencePhi[row], geo.DetectionTheta[row], geo.DetectionPhi[row],
                     row};
    // A row with all four angles 0 ends the list, even if filled rows follow it.
    if (r.incidence == 0 && r.incidence_azimuth == 0 && r.detection == 0 && r.detection_azimuth == 0) break;
    if (!InPlane(r.incidence_azimuth, r.detection_azimuth)) continue;
    // With the sign carrying the side, 45 at azimuth 180 becomes -45 at azimuth 0.
    if (r.incidence_azimuth == 180.0f) {
      r.incidence = -r.incidence;
      r.incidence_azimuth = 0;
    }
    if (r.detection_azimuth == 180.0f) {
      r.detection = -r.detection;
      r.detection_azimuth = 0;
    }
    records[n++] = r;
  }
  if (n == 0) return;

  ExchangeSort(records, 0, n,
               [](const GeometryRecord& a, const GeometryRecord& b) { return a.incidence > b.incidence; });
  int groups = 0;
  for (int first = 0; first < n;) {
    // Equal incidences are neighbours after the sort, so one pass finds the groups. The comparison
    // is exact: 45 and 45.01 make two groups.
    int last = first + 1;
    while (last < n && records[last].incidence == records[first].incidence) ++last;
    // Detection must descend for the aspecular angle to ascend: at incidence -45, detection 30
    // gives 15 and detection 0 gives 45.
    ExchangeSort(records, first, last,
                 [](const GeometryRecord& a, const GeometryRecord& b) { return b.detection > a.detection; });
    incidences[groups] = records[first].incidence;
    row_counts[groups] = last - first;
    for (int r = first; r < last; ++r) {
      aspecular[groups][r - first] = -records[first].incidence - records[r].detection;
      // Indexed by the position over all groups, unlike `aspecular`, which restarts at 0 in each
      // group.
      row_order[r] = records[r].row;
    }
    ++groups;
    first = last;
  }
  group_count = groups;
}

void ClassifyMeasurementGeometries(IncidenceGroups& groups) {
  ClassifyMeasurementGeometries(groups.aspecular, groups.row_counts, groups.incidences, groups.group_count,
                                groups.row_order);
}

void GroupGeometriesByIncidence(float aspecular[kMaxIncidenceGroups][kMaxGroupMembers],
                                int row_counts[kMaxIncidenceGroups], float incidences[kMaxIncidenceGroups],
                                int& group_count, int row_order[kMaxGroupMembers]) {
  // Classified straight into the caller's arrays: the results are the same and two callers
  // may run at once.
  ClassifyMeasurementGeometries(aspecular, row_counts, incidences, group_count, row_order);
}

}  // namespace appearance
