/*
 * Computes the gamut tables that the plot later draws without further prediction. CalculateGamut
 * samples every face of the mixing tetrahedron on a triangular grid, predicts each mixture over
 * white and black, and stores the colour with the hiding difference. From those points it fills
 * the mesh segments, and from the segments the crossings with each whole L* and their links. Each
 * stage reads the one before it, so the order within a face is fixed.
 */
#include "gui/images/gamut_calculation.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "core/data/state/gamut_state.h"

namespace gui::images {

namespace {

struct Segment {
  int i0, j0, i1, j1;
};

// The three directions in the order the segment numbers follow.
int FaceSegments(Segment (&out)[kGamutSegments]) {
  // Each direction gives 20 + 19 + ... + 1 = 210 segments, so the three fill `out` exactly. The
  // grid is the triangle i + j <= 20.
  int n = 0;
  for (int i = 0; i <= 19; ++i)
    for (int j = 0; j <= 19 - i; ++j) out[n++] = {i, j, i + 1, j};
  for (int j = 0; j <= 19; ++j)
    for (int i = 19 - j; i >= 0; --i) out[n++] = {i, j, i, j + 1};
  for (int t = 0; t <= 19; ++t)
    for (int i = 0; i <= 19 - t; ++i) out[n++] = {i, 20 - t - i, i + 1, 19 - t - i};
  return n;
}

int PointNumber(int i, int j) {
  // Points are numbered row by row, and row k holds 21 - k of them: (2, 3) is 21 + 20 + 3 = 44.
  int n = 0;
  for (int k = 0; k < i; ++k) n += kGamutGrid - k;
  return n + j;
}

// Corners of each face as indexes into the three absorption pigments; 3 is the effect pigment.
constexpr int kFaceCorners[kGamutFaces][3] = {{0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {0, 1, 2}};

}  // namespace

GamutResults& GamutTables() {
  static std::unique_ptr<GamutResults> tables = std::make_unique<GamutResults>();
  return *tables;
}

// The struct holds only arrays of double and int, so clearing its bytes sets every value to 0.
void ClearGamutTables() { std::memset(&GamutTables(), 0, sizeof(GamutResults)); }

bool IsGamutSelectionValid(const core::GamutSelection& s) {
  for (int p : s.absorption)
    if (p < 0) return false;
  // Comparing the two tests for inequality demands exactly one effect pigment: neither and both
  // are refused.
  return (s.metallic >= 0) != (s.pearl >= 0);
}

void GamutWeights(int i, int j, double& w1, double& w2, double& w3) {
  w1 = i / 20.0;
  w2 = j / 20.0;
  w3 = 1.0 - w1 - w2;
  // Where i + j = 20, rounding could leave a rest slightly below zero, which would become a
  // negative amount.
  if (w3 < 0) w3 = 0;
}

bool CalculateGamut(const core::GamutSelection& selection, const GamutAmounts& amounts, int geometry_count,
                    const GamutPredictor& predict, GamutResults& r) {
  if (!IsGamutSelectionValid(selection)) return false;
  // Geometries past the count and unused crossings are not written below, so they read as 0 only
  // because of this.
  std::memset(&r, 0, sizeof(GamutResults));
  if (geometry_count > kGamutGeometries) geometry_count = kGamutGeometries;
  if (geometry_count < 0) geometry_count = 0;

  core::GroupedFormula formula;
  for (int k = 0; k < core::kGroupedSlots; ++k) {
    // -1 marks a slot without a pigment.
    formula.Ids[k] = -1;
    formula.Amounts[k] = 0;
  }
  const int effect_slot = selection.metallic >= 0 ? core::kMetallicSlot0 : core::kPearlSlot0;
  formula.Ids[effect_slot] = selection.metallic >= 0 ? selection.metallic : selection.pearl;

  Segment segments[kGamutSegments];
  FaceSegments(segments);
  double white[kGamutGeometries][3], black[kGamutGeometries][3];

  for (int face = 0; face < kGamutFaces; ++face) {
    const int* corners = kFaceCorners[face];
    const bool with_effect = face < 3;
    formula.Ids[0] = selection.absorption[corners[0]];
    formula.Ids[1] = selection.absorption[corners[1]];
    // This face has no effect pigment. It is the last one, so the slots emptied here need not be
    // restored.
    if (!with_effect) {
      formula.Ids[2] = selection.absorption[corners[2]];
      formula.Ids[core::kMetallicSlot0] = formula.Ids[core::kPearlSlot0] = -1;
      formula.Amounts[core::kMetallicSlot0] = formula.Amounts[core::kPearlSlot0] = 0;
    }
    for (int i = 0; i < kGamutGrid; ++i) {
      // Only the triangle is filled; points with i + j > 20 stay 0.
      for (int j = 0; j <= 20 - i; ++j) {
        double w1, w2, w3;
        GamutWeights(i, j, w1, w2, w3);
        formula.Amounts[0] = amounts.absorption_full[corners[0]] * w1;
        formula.Amounts[1] = amounts.absorption_full[corners[1]] * w2;
        if (with_effect)
          formula.Amounts[effect_slot] = amounts.effect_full * w3;
        else
          formula.Amounts[2] = amounts.absorption_full[corners[2]] * w3;
        double sum = 0;
        for (double a : formula.Amounts) sum += a;
        core::GroupedFormula scaled = formula;
        // Mixtures up to 100 are predicted as they are. Above that the proportions are kept and
        // the sum becomes amounts.total: a sum of 250 with a total of 80 multiplies each amount by
        // 0.32.
        if (sum > 100)
          for (double& a : scaled.Amounts) a *= amounts.total / sum;
        predict(scaled, 0, white);
        predict(scaled, 1, black);
        for (int g = 0; g < geometry_count; ++g) {
          double* p = r.point[face][i][j][g];
          p[0] = white[g][0];
          p[1] = white[g][1];
          p[2] = white[g][2];
          const double dl = white[g][0] - black[g][0], da = white[g][1] - black[g][1], db = white[g][2] - black[g][2];
          // The distance is 0 when both substrates give the same colour, meaning the mixture hides
          // the substrate.
          p[3] = std::sqrt(dl * dl + da * da + db * db);
        }
      }
    }

    for (int s = 0; s < kGamutSegments; ++s) {
      const Segment& seg = segments[s];
      r.segment_points[face][s][0] = PointNumber(seg.i0, seg.j0);
      r.segment_points[face][s][1] = PointNumber(seg.i1, seg.j1);
      for (int g = 0; g < geometry_count; ++g)
        for (int k = 0; k < 4; ++k) {
          r.segment[face][0][s][g][k] = r.point[face][seg.i0][seg.j0][g][k];
          r.segment[face][1][s][g][k] = r.point[face][seg.i1][seg.j1][g][k];
        }
    }

    int crossing_segment[kGamutCrossings];
    for (int g = 0; g < geometry_count; ++g) {
      for (int level = 1; level < kGamutLevels; ++level) {
        int n = 0;
        // The second condition ends the search at the room for crossings, so later segments are
        // dropped rather than written past the array.
        for (int s = 0; s < kGamutSegments && n < kGamutCrossings; ++s) {
          const double* e0 = r.segment[face][0][s][g];
          const double* e1 = r.segment[face][1][s][g];
          const double lo = std::fmin(e0[0], e1[0]), hi = std::fmax(e0[0], e1[0]);
          if (!(level >= lo && level <= hi)) continue;
          // A segment lying on the level is taken at its middle.
          const double t = e1[0] == e0[0] ? 0.5 : (level - e0[0]) / (e1[0] - e0[0]);
          double* c = r.contour[face][level][n][0][g];
          c[0] = e0[1] + t * (e1[1] - e0[1]);
          c[1] = e0[2] + t * (e1[2] - e0[2]);
          c[2] = e0[3] + t * (e1[3] - e0[3]);
          // The source segment is remembered because the linking below compares end point numbers.
          crossing_segment[n++] = s;
        }
        r.crossing_count[face][level][g] = n;
        for (int a = 0; a < n; ++a) {
          const int* ends = r.segment_points[face][crossing_segment[a]];
          int slot = 1;
          for (int b = 0; b < n && slot < 4; ++b) {
            if (b == a) continue;
            const int* other = r.segment_points[face][crossing_segment[b]];
            // Two crossings are linked when their segments share a grid point. The first three
            // found are kept.
            if (ends[0] != other[0] && ends[0] != other[1] && ends[1] != other[0] && ends[1] != other[1]) continue;
            std::memcpy(r.contour[face][level][a][slot++][g], r.contour[face][level][b][0][g], 3 * sizeof(double));
          }
          for (; slot < 4; ++slot)
            std::memcpy(r.contour[face][level][a][slot][g], r.contour[face][level][a][0][g], 3 * sizeof(double));
        }
      }
    }
  }
  return true;
}

}  // namespace gui::images
