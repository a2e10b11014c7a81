/*
 * Builds three bodies in CIELAB and answers how much chroma they allow. BuildOptimalColourSolid
 * turns block spectra into L*a*b* points, joins them into triangles, solves a plane for each and
 * samples the surface into OptimalGamutBoundaryTable, which GamutChromaLimit interpolates.
 * BuildDisplayGamutSolid does the like for the RGB cube faces through GamutTrianglePoint, and
 * DisplayGamutChromaLimit reads its table. BuildModelColourGrid stands apart and feeds neither
 * limit. The tables are globals that start as zeros, so a builder has to run before the limit that
 * reads its table.
 */
#include "core/colour/gamut_solids.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/colour_matching_tables.h"
#include "core/colour/rgb_working_spaces.h"
#include "core/colour/spectrum_fit.h"
#include "core/colour/tristimulus.h"
#include "core/numeric/matrix_inversion.h"

namespace core {

double BlockColourTable[81][2][81][3];
OptimalSolidTriangle OptimalSolidTriangles[kMaxOptimalTriangles];
int OptimalSolidTriangleCount = 0;
float OptimalSolidPlanes[kMaxOptimalTriangles][3];
float OptimalGamutBoundaryTable[201][361];
double DisplayGamutFaces[6][65][65][3];
float DisplayGamutBoundaryTable[101][361];
float ModelColourGrid[2000][3];

namespace {

struct Vertex {
  double l, a, b, c, h;
};

// atan2 gives -180..180 degrees and negative results move up a turn, so stored hues start at 0.
// For a* = 0, b* = -10 it gives -90, stored as 270.
Vertex VertexOf(const double* lab) {
  double h = std::atan2(lab[2], lab[1]) * 180.0 / kPi;
  if (h < 0.0) h += 360.0;
  return {lab[0], lab[1], lab[2], std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]), h};
}

double Dist2(const Vertex& p, const Vertex& q) {
  return (p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b);
}

double Length(double dl, double da, double db) { return std::sqrt(dl * dl + da * da + db * db); }

// Heron's formula for the triangle of three points (L*, a*, b*).
double HeronArea(const double* p, const double* q, const double* r) {
  const double x = Length(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
  const double y = Length(q[0] - r[0], q[1] - r[1], q[2] - r[2]);
  const double z = Length(r[0] - p[0], r[1] - p[1], r[2] - p[2]);
  const double s = (x + y + z) / 2.0;
  // For points nearly on a line, rounding can push this product just below zero, and the square
  // root would then be NaN; such a triangle counts as area 0.
  const double v = s * (s - x) * (s - y) * (s - z);
  return v > 0.0 ? std::sqrt(v) : 0.0;
}

// Appends the vertices in the order given. Callers pass them in ascending L*, because
// BoundaryChroma takes v[0] as the darkest and v[2] as the lightest without looking further. A
// full table drops the triangle, and the builder does not look at the result.
bool AddTriangle(const Vertex& p, const Vertex& q, const Vertex& r) {
  if (OptimalSolidTriangleCount >= kMaxOptimalTriangles) return false;
  OptimalSolidTriangle& t = OptimalSolidTriangles[OptimalSolidTriangleCount++];
  const Vertex* vs[3] = {&p, &q, &r};
  for (int i = 0; i < 3; ++i) {
    t.v[i][0] = static_cast<float>(vs[i]->l);
    t.v[i][1] = static_cast<float>(vs[i]->a);
    t.v[i][2] = static_cast<float>(vs[i]->b);
    t.v[i][3] = static_cast<float>(vs[i]->c);
    t.v[i][4] = static_cast<float>(vs[i]->h);
  }
  return true;
}

void SortByLightness(Vertex* v, int n) {
  std::stable_sort(v, v + n, [](const Vertex& x, const Vertex& y) { return x.l < y.l; });
}

// Fills each run of zero columns that has a non-zero column after it by linear
// interpolation between its neighbours (0 before a run that starts the row).
void FillRow(float* row, int columns) {
  int k = 0;
  while (k < columns) {
    if (row[k] != 0.0f) {
      ++k;
      continue;
    }
    int end = k;
    while (end < columns && row[end] == 0.0f) ++end;
    // A run that reaches the end of the row has no right-hand neighbour and stays zero.
    if (end >= columns) break;
    const double first = k > 0 ? row[k - 1] : 0.0;
    const double last = row[end];
    const int n = end - k;
    // The step is split into n + 1 parts so that neither neighbour is repeated: three zeros
    // between 10 and 50 become 20, 30 and 40.
    for (int m = 1; m <= n; ++m) row[k + m - 1] = static_cast<float>(first + (last - first) * m / (n + 1));
    k = end;
  }
}

// The plane of a triangle through the matrix inversion: [a_i, b_i, 1]·(α, β, γ) = L_i.
bool PlaneOf(const OptimalSolidTriangle& t, float plane[3]) {
  // InvertMatrix6 is given 36-element buffers with a stride of 6 for each order, so the 3 × 3
  // system occupies the first three cells of the first three rows.
  double m[36] = {};
  for (int i = 0; i < 3; ++i) {
    m[6 * i] = t.v[i][1];
    m[6 * i + 1] = t.v[i][2];
    m[6 * i + 2] = 1.0;
  }
  double inv[36] = {};
  // The inversion fails when the three (a*, b*) pairs lie on one line, as in a plane parallel to
  // the L* axis: L* is then no function of a* and b*.
  if (InvertMatrix6(3, m, inv) != 0) return false;
  for (int r = 0; r < 3; ++r) {
    plane[r] = static_cast<float>(inv[6 * r] * t.v[0][0] + inv[6 * r + 1] * t.v[1][0] + inv[6 * r + 2] * t.v[2][0]);
  }
  return true;
}

// Puts b* = a*·tan(hue) into each candidate plane at the given lightness and tests whether the
// resulting point lies in the triangle. The first triangle that passes ends the search, so table
// order decides when several would. A result of 0 means that none passed, which FillRow later
// treats as a gap.
double BoundaryChroma(double lightness, double hue, const bool* usable) {
  const double tn = std::tan(hue * kPi / 180.0);
  for (int n = 0; n < OptimalSolidTriangleCount; ++n) {
    if (!usable[n]) continue;
    const OptimalSolidTriangle& t = OptimalSolidTriangles[n];
    if (lightness < t.v[0][0] || lightness > t.v[2][0]) continue;
    // Black has no hue and its vertex carries a stored 0, which would stretch the hue range
    // falsely. Sorting puts it at index 0, so the range starts from the next vertex.
    const int from = t.v[0][0] == 0.0f ? 1 : 0;
    double lo = t.v[from][4], hi = t.v[from][4];
    for (int i = from + 1; i < 3; ++i) {
      lo = std::min<double>(lo, t.v[i][4]);
      hi = std::max<double>(hi, t.v[i][4]);
    }
    // A spread above 180 degrees is taken as crossing hue 0, and the range continues past 360: a
    // smallest hue of 5 and a largest of 355 give 355..365. A caller therefore has to ask for 363,
    // not 3, to match it.
    if (hi - lo > 180.0) {
      const double nl = hi;
      hi = lo + 360.0;
      lo = nl;
    }
    if (hue < lo || hue > hi) continue;
    const float* pl = OptimalSolidPlanes[n];
    // From L* = α·a* + β·a*·tan(h) + γ follows a* = (L* - γ) / (α + β·tan(h)). A zero divisor
    // means that the plane does not change along this hue line, so there is no single crossing.
    const double den = pl[1] * tn + pl[0];
    if (den == 0.0) continue;
    const double a = (lightness - pl[2]) / den;
    const double b = tn * a;
    const double p[3] = {lightness, a, b};
    double v[3][3];
    for (int i = 0; i < 3; ++i) {
      v[i][0] = t.v[i][0];
      v[i][1] = t.v[i][1];
      v[i][2] = t.v[i][2];
    }
    const double own = HeronArea(v[0], v[1], v[2]);
    // The three triangles from the point to the edges add up to the whole area when it lies inside
    // and to more when it lies outside. The slack of 0.01 is absolute: with an area of 10, a sum
    // of 10.005 passes and 10.02 does not.
    const double parts = HeronArea(p, v[0], v[1]) + HeronArea(p, v[1], v[2]) + HeronArea(p, v[2], v[0]);
    if (parts <= own + 0.01) return std::sqrt(a * a + b * b);
  }
  return 0.0;
}

}  // namespace

// Runs in fixed stages: block colours, triangles, planes, boundary rows. The tables are cleared
// first because later stages read zero as "nothing here", and values from an earlier run would
// pass for results.
int BuildOptimalColourSolid() {
  std::memset(BlockColourTable, 0, sizeof BlockColourTable);
  std::memset(OptimalSolidTriangles, 0, sizeof OptimalSolidTriangles);
  std::memset(OptimalSolidPlanes, 0, sizeof OptimalSolidPlanes);
  std::memset(OptimalGamutBoundaryTable, 0, sizeof OptimalGamutBoundaryTable);
  OptimalSolidTriangleCount = 0;

  // The 10° functions whatever the observer setting.
  const double(&cmf)[kCmfRows][3] = ColourMatchingTables[1];
  // Each colour matching function is later divided by its own sum, so a block over the whole range
  // gives 100 in X, Y and Z, and the pass and stop parts of one block add up to 100.
  double total[3] = {0, 0, 0};
  for (int k = 0; k < kCmfRows; ++k) {
    for (int c = 0; c < 3; ++c) total[c] += cmf[k][c];
  }
  for (int w = 0; w <= 80; ++w) {
    // The last sample of a block is s + w - 1 and may not pass index 80, so width 80 has only
    // starts 0 and 1. Width 0 selects no sample: its band-pass sum is empty and its band-stop sum
    // is the full spectrum.
    for (int s = 0; s + w - 1 <= 80 && s <= 80; ++s) {
      double pass[3] = {0, 0, 0}, stop[3] = {0, 0, 0};
      for (int k = 0; k < kCmfRows; ++k) {
        double* sum = (k >= s && k <= s + w - 1) ? pass : stop;
        for (int c = 0; c < 3; ++c) sum[c] += cmf[k][c];
      }
      ColourTriple xyz_stop, xyz_pass, lab;
      for (int c = 0; c < 3; ++c) {
        xyz_stop[c] = stop[c] / total[c] * 100.0;
        xyz_pass[c] = pass[c] / total[c] * 100.0;
      }
      XYZToLab(xyz_stop, lab, kIlluminantCurrent, kObserverCurrent);
      for (int c = 0; c < 3; ++c) BlockColourTable[w][0][s][c] = lab[c];
      XYZToLab(xyz_pass, lab, kIlluminantCurrent, kObserverCurrent);
      for (int c = 0; c < 3; ++c) BlockColourTable[w][1][s][c] = lab[c];
    }
  }

  for (int kind = 0; kind < 2; ++kind) {
    // Neighbouring widths and starts form a quad. Filled corners need s + w <= 79, which leaves at
    // most 3240 quads per kind; at two triangles each, plus the 80 of the black fan below, the
    // most is 13040, within kMaxOptimalTriangles.
    for (int w = 0; w < 80; ++w) {
      for (int s = 0; s < 80; ++s) {
        const double* q[4] = {BlockColourTable[w][kind][s], BlockColourTable[w][kind][s + 1],
                              BlockColourTable[w + 1][kind][s], BlockColourTable[w + 1][kind][s + 1]};
        // An L* of zero marks a cell the loop above did not fill, so quads that reach past the
        // last wavelength are left out, as are quads with a black corner.
        if (q[0][0] == 0.0 || q[1][0] == 0.0 || q[2][0] == 0.0 || q[3][0] == 0.0) continue;
        Vertex v[4] = {VertexOf(q[0]), VertexOf(q[1]), VertexOf(q[2]), VertexOf(q[3])};
        // After sorting, both triangles share the edge from the darkest to the lightest corner,
        // and each is already in ascending L*.
        SortByLightness(v, 4);
        const double d01 = Dist2(v[0], v[1]), d02 = Dist2(v[0], v[2]), d03 = Dist2(v[0], v[3]);
        const double d12 = Dist2(v[1], v[2]), d13 = Dist2(v[1], v[3]), d23 = Dist2(v[2], v[3]);
        // The distances are squared, so 1e-6 stands for corners 0.001 apart; closer ones would
        // give a triangle without area.
        if (d01 >= 1e-6 && d03 >= 1e-6 && d13 >= 1e-6) AddTriangle(v[0], v[1], v[3]);
        // The extra test of d12 matters when the two middle corners coincide: this triangle would
        // then repeat the one just added.
        if (d02 >= 1e-6 && d03 >= 1e-6 && d12 >= 1e-6 && d23 >= 1e-6) AddTriangle(v[0], v[2], v[3]);
      }
    }
  }
  // Closes the dark end of the solid: neighbouring band-pass colours of width 1 are joined to
  // black at (0, 0, 0). The quads above cannot do this, since they skip corners of zero lightness.
  for (int s = 0; s < 80; ++s) {
    const double* p = BlockColourTable[1][1][s];
    const double* q = BlockColourTable[1][1][s + 1];
    if (p[0] == 0.0 || q[0] == 0.0) continue;
    Vertex v[3] = {VertexOf(p), VertexOf(q), Vertex{0, 0, 0, 0, 0}};
    SortByLightness(v, 3);
    if (Dist2(v[0], v[1]) >= 1e-6 && Dist2(v[0], v[2]) >= 1e-6 && Dist2(v[1], v[2]) >= 1e-6) {
      AddTriangle(v[0], v[1], v[2]);
    }
  }

  // A triangle whose plane cannot be solved takes no part in the boundary.
  static bool usable[kMaxOptimalTriangles];
  for (int n = 0; n < OptimalSolidTriangleCount; ++n) {
    usable[n] = PlaneOf(OptimalSolidTriangles[n], OptimalSolidPlanes[n]);
  }

  // Row 0 and the rows above 50 keep their zeros; row 50 stands for L* = 100.
  for (int r = 1; r <= 50; ++r) {
    const double lightness = 2.0 * r;
    float* row = OptimalGamutBoundaryTable[r];
    // The hues run from 5 to 365 rather than from 0 because BoundaryChroma stores ranges across
    // hue 0 as values above 360. Hues 361 to 365 fill columns 1 to 5; column 5 is written at both
    // ends of the loop and keeps the later value.
    for (int hue = 5; hue <= 365; ++hue) {
      const float c = static_cast<float>(BoundaryChroma(lightness, hue, usable));
      if (hue <= 359) {
        row[hue] = c;
      } else if (hue == 360) {
        row[360] = c;
        row[0] = c;
      } else {
        row[hue - 360] = c;
      }
    }
    // Columns for which no triangle answered still hold 0 and are bridged here, once the whole row
    // is written.
    FillRow(row, 361);
  }
  return 0;
}

// Writes the plane as n·(L*, a*, b*) = 1 and solves it for the given lightness and hue. On success
// or a miss, the point is left in v[3]; when the matrix cannot be inverted, as for a plane through
// the origin, v[3] stays as it was and chroma is 0. The chroma is set even for a point outside the
// triangle, so the return value has to be checked before using it.
int GamutTrianglePoint(GamutTriangle& triangle, double lightness, double hue, double& chroma) {
  double m[36] = {};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[6 * i + j] = triangle.v[i][j];
  }
  double inv[36] = {};
  if (InvertMatrix6(3, m, inv) != 0) {
    chroma = 0.0;
    return -1;
  }
  double n[3];
  // n is the inverse times (1, 1, 1), which comes down to the row sums of the inverse.
  for (int r = 0; r < 3; ++r) n[r] = inv[6 * r] + inv[6 * r + 1] + inv[6 * r + 2];
  const double theta = hue * kPi / 180.0;
  const double den = std::tan(theta) * n[2] + n[1];
  const double a = den != 0.0 ? (1.0 - n[0] * lightness) / den : 0.0;
  // b* comes from the plane equation rather than from a*·tan(h), which near 90 degrees would
  // multiply a tiny a* by a huge tangent.
  const double b = n[2] != 0.0 ? (1.0 - n[0] * lightness - n[1] * a) / n[2] : 0.0;
  triangle.v[3][0] = lightness;
  triangle.v[3][1] = a;
  triangle.v[3][2] = b;
  chroma = std::sqrt(a * a + b * b);
  const double own = HeronArea(triangle.v[0], triangle.v[1], triangle.v[2]);
  const double parts = HeronArea(triangle.v[3], triangle.v[0], triangle.v[1]) +
                       HeronArea(triangle.v[3], triangle.v[1], triangle.v[2]) +
                       HeronArea(triangle.v[3], triangle.v[2], triangle.v[0]);
  // The tolerance here is relative, about one part in a million, unlike the fixed slack in
  // BoundaryChroma. The strict comparisons also turn away a triangle of zero area, where both sums
  // may be 0.
  return own > 0.999999 * parts && own < 1.000001 * parts ? 1 : -1;
}

// Samples the cube faces, rasterises their triangles onto whole L* and hue values, then closes
// gaps around hue 0. `flagged` records which cells hold a result, so that a genuine chroma of 0 is
// not mistaken for an empty cell. It is static, so two runs must not overlap.
int BuildDisplayGamutSolid() {
  std::memset(DisplayGamutFaces, 0, sizeof DisplayGamutFaces);
  std::memset(DisplayGamutBoundaryTable, 0, sizeof DisplayGamutBoundaryTable);
  static bool flagged[101][361];
  std::memset(flagged, 0, sizeof flagged);

  // The 65 samples end exactly on full drive: index 0 is clamped to 0, index 1 gives 3/255 and
  // index 64 gives 255/255.
  auto v = [](int i) { return std::max(0.0, (4.0 * i - 1.0) / 255.0); };
  for (int p = 0; p <= 64; ++p) {
    for (int q = 0; q <= 64; ++q) {
      const double vp = v(p), vq = v(q);
      // The first three faces hold one channel at 0, the last three hold one at 1; p and q drive
      // the other two.
      const double rgb[6][3] = {{vp, vq, 0}, {0, vp, vq}, {vq, 0, vp}, {vp, vq, 1}, {1, vp, vq}, {vq, 1, vp}};
      for (int f = 0; f < 6; ++f) {
        ColourTriple xyz, lab;
        DisplayUnitRGBToXYZ(rgb[f][0], rgb[f][1], rgb[f][2], xyz);
        XYZToLab(xyz, lab, kIlluminantCurrent, kObserverCurrent);
        for (int c = 0; c < 3; ++c) DisplayGamutFaces[f][p][q][c] = lab[c];
      }
    }
  }

  for (int f = 0; f < 6; ++f) {
    for (int p = 0; p < 64; ++p) {
      for (int q = 0; q < 64; ++q) {
        // Both triangles of a cell use the diagonal from (p + 1, q) to (p, q + 1), so they meet
        // without a gap or an overlap in the grid.
        const double* corners[2][3] = {
            {DisplayGamutFaces[f][p][q], DisplayGamutFaces[f][p + 1][q], DisplayGamutFaces[f][p][q + 1]},
            {DisplayGamutFaces[f][p + 1][q + 1], DisplayGamutFaces[f][p + 1][q], DisplayGamutFaces[f][p][q + 1]},
        };
        for (const auto& tri : corners) {
          GamutTriangle t{};
          double lmin = 1e300, lmax = -1e300, hmin = 1e300, hmax = -1e300;
          for (int i = 0; i < 3; ++i) {
            for (int c = 0; c < 3; ++c) t.v[i][c] = tri[i][c];
            ColourTriple lab = {tri[i][0], tri[i][1], tri[i][2]}, lch;
            LabToLCh(lab, lch);
            lmin = std::min(lmin, lch[0]);
            lmax = std::max(lmax, lch[0]);
            hmin = std::min(hmin, lch[2]);
            hmax = std::max(hmax, lch[2]);
          }
          // Here the range across hue 0 is moved below zero instead of above 360: a smallest hue
          // of 5 and a largest of 355 give -5..5. Negative hues are turned back into columns when
          // stored, so -5 lands in column 355.
          if (hmax - hmin > 180.0) {
            const double lo = hmax - 360.0;
            hmax = hmin;
            hmin = lo;
          }
          // Only whole lightness and hue values within the bounds are tried, so a triangle between
          // L* 40.2 and 40.8 contributes nothing.
          for (int l = static_cast<int>(std::ceil(lmin)); l <= static_cast<int>(std::floor(lmax)); ++l) {
            if (l < 0 || l > 100) continue;
            for (int h = static_cast<int>(std::ceil(hmin)); h <= static_cast<int>(std::floor(hmax)); ++h) {
              double chroma = 0.0;
              if (GamutTrianglePoint(t, l, h, chroma) != 1) continue;
              int column = h;
              if (column < 0) column += 360;
              if (column > 360) column -= 360;
              // When several triangles reach the same cell, the last one visited stays.
              DisplayGamutBoundaryTable[l][column] = static_cast<float>(chroma);
              flagged[l][column] = true;
            }
          }
        }
      }
    }
  }

  // Gaps between flagged hues from -90 to 90 degrees (columns 270..360 and 0..90).
  auto column_of = [](int h) { return h < 0 ? h + 360 : h; };
  for (int l = 1; l <= 99; ++l) {
    int last = -1000;  // hue of the last flagged cell
    for (int h = -90; h <= 90; ++h) {
      const int c = column_of(h);
      if (!flagged[l][c]) continue;
      // Nothing is filled before the first flagged hue or after the last, since a gap needs a
      // result on both sides.
      if (last > -1000 && h - last > 1) {
        const double from = DisplayGamutBoundaryTable[l][column_of(last)];
        const double to = DisplayGamutBoundaryTable[l][c];
        for (int g = last + 1; g < h; ++g) {
          const int gc = column_of(g);
          // With 40 at hue 2 and 46 at hue 5, hues 3 and 4 receive 42 and 44.
          DisplayGamutBoundaryTable[l][gc] = static_cast<float>(from + (to - from) * (g - last) / (h - last));
          // The flag matters for column 0: when hue 0 itself was bridged, the copy to column 360
          // below still has to happen.
          flagged[l][gc] = true;
        }
      }
      last = h;
    }
    if (flagged[l][0]) {
      DisplayGamutBoundaryTable[l][360] = DisplayGamutBoundaryTable[l][0];
      flagged[l][360] = true;
    }
  }
  return 0;
}

// Runs through all combinations of ten values for three parameters, the last changing fastest, and
// stores each colour 1000 rows before its parameters. Value indices 1, 2 and 3 (0.05, 0.07, 0.1)
// give row 123 for the colour and row 1123 for the parameters.
int BuildModelColourGrid() {
  std::memset(ModelColourGrid, 0, sizeof ModelColourGrid);
  constexpr double kValues[10] = {0.03, 0.05, 0.07, 0.1, 0.3, 0.5, 0.7, 1.0, 2.0, 3.0};
  double ones[31];
  for (double& v : ones) v = 1.0;
  int n = 0;
  for (double p0 : kValues) {
    for (double p1 : kValues) {
      for (double p2 : kValues) {
        Spectrum31 curve = {};
        BasisSpectrumFromParameters(p0, p1, p2, curve.data(), ones);
        ColourTriple xyz, lab;
        SpectrumToXYZFrom400(curve.data(), xyz, kIlluminantCurrent, kObserverCurrent);
        XYZToLab(xyz, lab, kIlluminantCurrent, kObserverCurrent);
        for (int c = 0; c < 3; ++c) ModelColourGrid[n][c] = static_cast<float>(lab[c]);
        ModelColourGrid[1000 + n][0] = static_cast<float>(p0);
        ModelColourGrid[1000 + n][1] = static_cast<float>(p1);
        ModelColourGrid[1000 + n][2] = static_cast<float>(p2);
        ++n;
      }
    }
  }
  return 0;
}

namespace {

// The boundary chroma of the optimal solid at lightness `l` in hue column `k`: rows at
// L*/2, blended from row 48 towards 0.0001 at L* = 100 above L* = 96.
double OptimalChromaAt(double l, int k) {
  // Needs a lightness of at least 0, which the caller ensures. L* = 33 falls halfway between row
  // 16 (L* 32) and row 17 (L* 34); below L* = 2 the limit shrinks towards the zeros of row 0.
  const int r = static_cast<int>(std::floor(l / 2.0));
  const float(&t)[201][361] = OptimalGamutBoundaryTable;
  if (r >= 48) return t[48][k] + (0.0001 - t[48][k]) * (l - 96.0) / 4.0;
  return t[r][k] + (t[r + 1][k] - t[r][k]) * (l / 2.0 - r);
}

}  // namespace

// Brings its own copy of the colour into table range, then compares its chroma with the boundary
// between two neighbouring hue columns. The colour also counts as outside when a tristimulus value
// is not above 0 or reaches 330.
int GamutChromaLimit(ColourTriple lch, double out[2], int mode) {
  if (lch[0] <= 0.0) lch[0] = lch[1] = 0.0;
  if (lch[0] > 162.0) lch[0] = 162.0;
  // One turn at most is added, so the hue must not be below -360. Values from 360 up to 361 are
  // kept because the table has a column 360; 365 becomes 5.
  if (lch[2] < 0.0) lch[2] += 360.0;
  if (lch[2] >= 361.0) lch[2] = std::fmod(lch[2], 360.0);
  ColourTriple lab, xyz;
  LChToLab(lch, lab);
  LabToXYZ(lab, xyz, kIlluminantCurrent, kObserverCurrent);
  bool outside = false;
  for (double v : xyz) {
    if (v <= 0.0 || v >= 330.0) outside = true;
  }
  const double l = lch[0], c = lch[1], h = lch[2];
  const int k = static_cast<int>(std::floor(h));
  const int k1 = k == 360 ? 0 : k + 1;
  const double ck = OptimalChromaAt(l, k);
  const double ck1 = OptimalChromaAt(l, k1);
  // Where the boundary segment P1-P2 meets the colour's hue direction (cos h, sin h):
  // the direction is taken from the hue, so that hues of 90 and 270 degrees (a* = 0) meet
  // the boundary on the b* axis.
  const double p1x = ck * std::cos(k * kPi / 180.0), p1y = ck * std::sin(k * kPi / 180.0);
  const double p2x = ck1 * std::cos((k + 1) * kPi / 180.0), p2y = ck1 * std::sin((k + 1) * kPi / 180.0);
  const double dx = std::cos(h * kPi / 180.0), dy = std::sin(h * kPi / 180.0);
  const double ex = p2x - p1x, ey = p2y - p1y;
  // Solves P1 + t·E = s·D for s by crossing both sides with E. D has unit length, so s is the
  // chroma itself. For equal limits of 50 in both columns and a hue halfway, the chord gives
  // 50·cos(0.5°), about 49.998, where the interpolation of the other modes gives 50.
  const double det = ex * dy - ey * dx;
  double limit = ck;
  // The determinant is zero when both ends of the segment coincide, for instance when both columns
  // are 0; the limit of column k then stands.
  if (det != 0.0) limit = std::fabs((ex * p1y - ey * p1x) / det);
  out[0] = limit;
  out[1] = h;
  // This changes only the reported limit; the verdict below compares with the segment crossing in
  // each mode.
  if (mode != 0 && mode != 1) out[0] = ck + (ck1 - ck) * (h - k);
  return outside || c > limit ? -1 : 0;
}

// Draws a straight line from a point on the neutral axis through the colour and finds where it
// leaves the display gamut. The reported lightness therefore usually differs from that of the
// colour.
int DisplayGamutChromaLimit(ColourTriple lch, double out[2]) {
  if (lch[0] <= 0.0) lch[0] = lch[1] = 0.0;
  if (lch[0] > 162.0) lch[0] = 162.0;
  if (lch[2] < 0.0) lch[2] += 360.0;
  if (lch[2] >= 361.0) lch[2] = std::fmod(lch[2], 360.0);
  const double l = lch[0], c = lch[1], h = lch[2];
  // The anchor on the L* axis depends on the colour's own lightness: L* = 25 gives (0.4·0.5 +
  // 0.35)·100 = 55, and L* = 100 gives 75.
  const double d = (0.4 * std::sqrt(l / 100.0) + 0.35) * 100.0;
  if (d > 100.0) {
    out[0] = 100.0;
    out[1] = 0.0;
    return -1;
  }
  // A neutral colour gives no slope, as the division below would be by zero. It is judged by
  // lightness alone and reported against white.
  if (c == 0.0) {
    out[0] = 100.0;
    out[1] = 0.0;
    return l <= 100.0 ? 1 : -1;
  }
  // For L* = 25 and C* = 20 the anchor is 55 and the slope (25 - 55)/20 = -1.5. A boundary chroma
  // of 30 at row 10 lies on that line, since -1.5·30 + 55 = 10.
  const double e = (l - d) / c;
  const int k = static_cast<int>(std::floor(h));
  const int k1 = k >= 360 ? 0 : k + 1;
  const double frac = h - k;
  const float(&t)[101][361] = DisplayGamutBoundaryTable;
  for (int i = 0; i < 100; ++i) {
    // The boundary segment from (B_i, i) to (B_i+1, i + 1) against L = e·C + d.
    const double bi = t[i][k], db = t[i + 1][k] - t[i][k];
    const double den = 1.0 - e * db;
    if (den == 0.0) continue;
    const double u = (e * bi + d - i) / den;
    // Only a crossing between the two rows counts. The rows are scanned from dark to light and the
    // first crossing is taken.
    if (u < 0.0 || u > 1.0) continue;
    const double ck = bi + u * db;
    // The crossing is found in column k alone; the next column is read at the same lightness and
    // blended in by the fraction of the hue.
    const double ck1 = t[i][k1] + u * (t[i + 1][k1] - t[i][k1]);
    out[0] = i + u;
    out[1] = ck + (ck1 - ck) * frac;
    return c > out[1] ? -1 : 1;
  }
  // Without any crossing the colour counts as inside and `out` keeps what the caller had in it.
  return 1;
}

}  // namespace core
