#include "gui/images/confocal_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/data/state/confocal_maps.h"
#include "engine/recipe/captured_image_analysis.h"

namespace gui::images::microscope {

namespace {

constexpr int W = core::kConfocalWidth;
constexpr int H = core::kConfocalHeight;

// The gamma of the 256 channel values, computed once.
const std::array<double, 256>& Linear() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = std::pow(v / 255.0, 2.2);
    return t;
  }();
  return table;
}

core::ColourTriple CameraXYZ(int r, int g, int b) {
  const auto& lin = Linear();
  const double rl = lin[r], gl = lin[g], bl = lin[b];
  return {100.0 * (0.3933 * rl + 0.3651 * gl + 0.1903 * bl), 100.0 * (0.2123 * rl + 0.701 * gl + 0.0858 * bl),
          100.0 * (0.0182 * rl + 0.1117 * gl + 0.957 * bl)};
}

inline int Channel(std::int16_t v) { return std::clamp<int>(v, 0, 255); }
// A pure primary's chromaticity is 1, index 100: in the last cell, or not counted.
inline int Cell99(int v) { return std::clamp(v, 0, 99); }
void CountChromaticity(double r, double g, double total, PrimaryChromaticity primaries) {
  const int cr = static_cast<int>(100 * r / total), cg = static_cast<int>(100 * g / total);
  if (primaries == PrimaryChromaticity::kLeftOut && (cr > 99 || cg > 99)) return;
  ++engine::CapturedImageTables.Chromaticity[Cell99(cr)][Cell99(cg)];
}

void ClearSharedTables() {
  auto& t = engine::CapturedImageTables;
  std::memset(t.LaTable, 0, sizeof t.LaTable);
  std::memset(t.LbTable, 0, sizeof t.LbTable);
  std::memset(t.AbTable, 0, sizeof t.AbTable);
  std::memset(t.RgTable, 0, sizeof t.RgTable);
  std::memset(t.RbTable, 0, sizeof t.RbTable);
  std::memset(t.GbTable, 0, sizeof t.GbTable);
  std::memset(t.Histograms, 0, sizeof t.Histograms);
  std::memset(t.Profiles, 0, sizeof t.Profiles);
  std::memset(t.RgbCoarse, 0, sizeof t.RgbCoarse);
  std::memset(t.RgbCube, 0, sizeof t.RgbCube);
  std::memset(t.Chromaticity, 0, sizeof t.Chromaticity);
}

// The a* moments are taken about the first pixel's a*: one a* everywhere then sums to exactly 0,
// where the raw sums of squares leave rounding that passes for a spread and fits a false line.
struct Sums {
  bool started = false;
  double origin = 0, a = 0, b = 0, d = 0, dd = 0, db = 0;
};

void CountOptics(const PixelMap& optics, int w, int h, Sums& sums, PrimaryChromaticity primaries) {
  auto& t = engine::CapturedImageTables;
  core::ColourTriple column[H];
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const int R = Channel(optics[x][y][0]), G = Channel(optics[x][y][1]), B = Channel(optics[x][y][2]);
      ++t.RgbCube[R / 8][G / 8][B / 8];
      const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
      const int ir = static_cast<int>(99 * r), ig = static_cast<int>(99 * g), ib = static_cast<int>(99 * b);
      ++t.RgTable[ir][ig];
      ++t.RbTable[ir][ib];
      ++t.GbTable[ig][ib];
      const int cr = static_cast<int>(19 * r), cg = static_cast<int>(19 * g), cb = static_cast<int>(19 * b);
      ++t.RgbCoarse[0][cr][cg];
      ++t.RgbCoarse[1][cr][cb];
      ++t.RgbCoarse[2][cg][cb];
      ++t.Histograms[3][ir];
      ++t.Histograms[4][ig];
      ++t.Histograms[5][ib];
      ++t.Histograms[6][static_cast<int>(99 * (r + g + b) / 3)];
      const double total = r + g + b;
      if (total != 0) CountChromaticity(r, g, total, primaries);
      column[y] = CameraXYZ(R, G, B);
    }
    core::XYZToLabBatch(column, h, column, core::kIlluminantCurrent, core::kObserverCurrent);
    for (int y = 0; y < h; ++y) {
      const core::ColourTriple& lab = column[y];
      float* out = core::ConfocalLabMap[x][y];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(lab[c]);
      if (!sums.started) sums.started = true, sums.origin = lab[1];
      const double d = lab[1] - sums.origin;
      sums.a += lab[1];
      sums.b += lab[2];
      sums.d += d;
      sums.dd += d * d;
      sums.db += d * lab[2];
      const double il = std::trunc(lab[0]), ia = std::trunc((lab[1] + 100) / 2), ib = std::trunc((lab[2] + 100) / 2);
      if (!(il >= 0 && il <= 99 && ia >= 0 && ia <= 99 && ib >= 0 && ib <= 99)) continue;
      const int l = static_cast<int>(il), a = static_cast<int>(ia), b = static_cast<int>(ib);
      ++t.LaTable[l][a];
      ++t.LbTable[l][b];
      ++t.AbTable[a][b];
      ++t.Histograms[0][l];
      ++t.Histograms[1][a];
      ++t.Histograms[2][b];
    }
  }
}

void ChromaImage(ConfocalMaps& m, int w, int h) {
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const float* lab = core::ConfocalLabMap[x][y];
      const core::ColourTriple at50 = {50.0, lab[1], lab[2]};
      core::ColourTriple xyz;
      core::LabToXYZ(at50, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      float rgb[3];
      core::XYZToWorkingRGB(xyz, rgb);
      for (int c = 0; c < 3; ++c) {
        // Outside the working space the components leave 0..1; the words keep them bounded.
        const float v = std::isfinite(rgb[c]) ? std::clamp(255.0f * rgb[c], -32768.0f, 32767.0f) : 0.0f;
        m.chroma[x][y][c] = static_cast<std::int16_t>(v);
      }
    }
}

// The sums of four neighbours' squared differences run far past 16 bits; they are taken whole
// and only the scaled grey, at most 255, is stored.
int GradientImage(ConfocalMaps& m, int w, int h) {
  // Cleared first: a second analysis never adds to the first one's image.
  std::memset(m.gradient, 0, sizeof m.gradient);
  int contrast = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      long long sum = 0;
      if (x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2) {
        const int nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : nb)
          for (int c = 0; c < 3; ++c) {
            const long long d = m.chroma[x][y][c] - m.chroma[n[0]][n[1]][c];
            sum += d * d;
          }
      }
      const auto v = static_cast<std::int16_t>(std::min<long long>(sum / 50, 255));
      m.gradient[x][y][0] = m.gradient[x][y][1] = m.gradient[x][y][2] = v;
      if (v > 100) ++contrast;
    }
  return contrast;
}

void Occupancy() {
  const auto& t = engine::CapturedImageTables;
  auto& s = engine::CapturedImageStats;
  s.RgbCellCount = 0;
  for (const auto& plane : t.RgbCube)
    for (const auto& row : plane)
      for (std::int32_t c : row) s.RgbCellCount += c != 0;
  // No Lab cube is built of the optics image: the ratio is taken over all 20 x 20 x 20 cells.
  s.LabCellCount = 8000;
  s.AbCellCount = 0;
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) s.AbCellCount += t.AbTable[i][j] != 0;
  s.AbRatio = static_cast<float>(s.AbCellCount) / static_cast<float>(s.LabCellCount);
  s.ChromaticityCellCount = 0;
  for (const auto& row : t.Chromaticity)
    for (std::int32_t c : row) s.ChromaticityCellCount += c != 0;
  // Without optics pixels the ratio is 0 rather than the NaN of dividing by no cells.
  s.ChromaticityRatio =
      s.RgbCellCount != 0 ? static_cast<float>(s.ChromaticityCellCount) / static_cast<float>(s.RgbCellCount) : 0.0f;
}

}  // namespace

void ConfocalPixelLab(int r, int g, int b, float lab[3]) {
  core::ColourTriple v = CameraXYZ(Channel(static_cast<std::int16_t>(r)), Channel(static_cast<std::int16_t>(g)),
                                   Channel(static_cast<std::int16_t>(b)));
  core::XYZToLab(v, v, core::kIlluminantCurrent, core::kObserverCurrent);
  for (int c = 0; c < 3; ++c) lab[c] = static_cast<float>(v[c]);
}

void AnalyseConfocalProfiles() {
  auto& s = engine::CapturedImageStats;
  const auto& t = engine::CapturedImageTables;
  int peak = -1;
  for (int slot = 0; slot < 2; ++slot) {
    const float* p = t.Profiles[slot == 0 ? 0 : 6];
    // The brightness profile starts from the L* profile's peak; class 99 is never a peak.
    float m = 0;
    for (int k = 0; k <= 98; ++k)
      if (p[k] > m) m = p[k], peak = k;
    // An empty brightness profile under a non-empty L* one comes only from a window of pure
    // white pixels: its statistics then start from the L* peak, as the folder viewer's do.
    if (slot == 0 && peak < 0) return;
    const float half = m / 2;
    double sum_left = 0, x_left = 0;
    for (int k = 0; k < peak; ++k) {
      sum_left += p[k];
      if (p[k] < half && half <= p[k + 1]) x_left = k + (half - p[k]) / (p[k + 1] - p[k]);
    }
    double sum_right = 0, x_right = 0;
    for (int k = peak; k <= 98; ++k) {
      if (k != peak) sum_right += p[k];
      if (p[k] > half && half >= p[k + 1]) x_right = k + (p[k] - half) / (p[k] - p[k + 1]);
    }
    sum_right += p[99];
    s.PeakPosition[slot] = peak;
    s.HalfWidth[slot] = static_cast<float>(x_right - x_left);
    s.Balance[slot] = static_cast<float>(std::min(sum_left == 0 ? 100.0 : sum_right / sum_left, 100.0));
    s.HalfCrossings[slot][0] = static_cast<float>(x_left);
    s.HalfCrossings[slot][1] = static_cast<float>(x_right);
    s.HalfMaximum[slot] = half;
  }
}

void AnalyseConfocalColours(bool optics_loaded, ConfocalMaps& m, int w, int h, PrimaryChromaticity primaries) {
  w = std::clamp(w, 0, W);
  h = std::clamp(h, 0, H);
  ClearSharedTables();
  Sums sums;
  if (optics_loaded && w > 0 && h > 0) {
    CountOptics(m.optics, w, h, sums, primaries);
    const double N = double{1.0 * w} * h;
    const double denominator = N * sums.dd - sums.d * sums.d;
    // One a* everywhere leaves the line undefined: the previous one stays, as it does for a
    // line too steep for the stored words.
    if (denominator > 0) {
      const double slope = (N * sums.db - sums.d * sums.b) / denominator;
      const double intercept = (sums.b - slope * sums.a) / N;
      const double limit = std::numeric_limits<float>::max();
      if (std::abs(slope) <= limit && std::abs(intercept) <= limit) {
        engine::CapturedImageStats.AbSlope = static_cast<float>(slope);
        engine::CapturedImageStats.AbIntercept = static_cast<float>(intercept);
      }
    }
  }
  ChromaImage(m, w, h);
  engine::CapturedImageStats.EdgeBlockCount = GradientImage(m, w, h);
  Occupancy();
  auto& t = engine::CapturedImageTables;
  for (int h = 0; h < 7; ++h)
    for (int i = 0; i < 100; ++i) t.Profiles[h][i] = std::sqrt(static_cast<float>(t.Histograms[h][i]));
  AnalyseConfocalProfiles();
}

}  // namespace gui::images::microscope
