/*
 * Turns one captured image into colour tables, block images and summary figures. The standard
 * image analyses run first and fill the shared measurement result, whose Lab histogram supplies
 * one of the cell counts. A pass over the pixels then fills the tables and the mean colour, and a
 * pass over 8 x 8 blocks gives the a*-b* line and the chroma gradient. The mean colour sets the
 * gradient threshold, and the finished histograms give the profile measures. Results go to global
 * records that the next call overwrites.
 */
#include "engine/recipe/captured_image_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/data/state/measurement_exchange.h"

namespace engine {

ImagePixels CapturedImagePixels;
CapturedImageStatsRecord CapturedImageStats;
CapturedImageTablesRecord CapturedImageTables;

namespace {

// One working buffer serves all calls, and the result records are global too, so two analyses must
// not run at the same time.
ImagePlanes g_planes;

// Takes channels from 0 to 1, undoes a gamma of 2.2 and scales XYZ to 100. White (1, 1, 1) gives
// about X 94.87, Y 99.91 and Z 108.69; the Lab values then depend on the current illuminant and
// observer.
core::ColourTriple LabOfRgb(double r, double g, double b) {
  const double rl = std::pow(r, 2.2), gl = std::pow(g, 2.2), bl = std::pow(b, 2.2);
  const core::ColourTriple xyz = {(0.3933 * rl + 0.3651 * gl + 0.1903 * bl) * 100.0,
                                  (0.2123 * rl + 0.701 * gl + 0.0858 * bl) * 100.0,
                                  (0.0182 * rl + 0.1117 * gl + 0.957 * bl) * 100.0};
  core::ColourTriple lab;
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  return lab;
}

// Pixel values outside 0..255 would index past the tables.
inline int Channel(std::int16_t v) { return std::clamp<int>(v, 0, 255); }
inline int Cell99(int v) { return std::clamp(v, 0, 99); }

// Measures the peak of one profile, its width at half height and the balance of the mass on both
// sides. The peak search leaves out cell 99, and on a tie the lowest cell wins. The peak's own
// cell counts for neither side.
void ProfileMeasures(const float (&p)[100], int slot) {
  CapturedImageStatsRecord& s = CapturedImageStats;
  int peak = 0;
  float maximum = p[0];
  for (int i = 1; i <= 98; ++i)
    if (p[i] > maximum) maximum = p[i], peak = i;
  const float h = maximum / 2.0f;
  float lower_mass = 0.0f, upper_mass = 0.0f;
  double lower = 0.0, upper = 0.0;
  for (int i = 0; i < peak; ++i) {
    lower_mass += p[i];
    // Interpolates between two cells: with h = 5, p[30] = 2 and p[31] = 6 the crossing is 30.75.
    // The strict test on p[i] keeps the divisor above 0. Later crossings overwrite earlier ones,
    // so the one nearest the peak stays.
    if (p[i] < h && p[i + 1] >= h) lower = static_cast<double>(h - p[i]) / static_cast<double>(p[i + 1] - p[i]) + i;
  }
  for (int i = peak; i <= 98; ++i) {
    if (i != peak) upper_mass += p[i];
    // Here the last crossing is the one farthest from the peak. A side without a crossing keeps 0.
    // The loop ends at 98 because it reads p[i + 1]; cell 99 joins the mass after the loop.
    if (p[i] > h && p[i + 1] <= h) upper = static_cast<double>(p[i] - h) / static_cast<double>(p[i] - p[i + 1]) + i;
  }
  upper_mass += p[99];
  s.PeakPosition[slot] = peak;
  s.HalfMaximum[slot] = h;
  s.HalfCrossings[slot][0] = static_cast<float>(lower);
  s.HalfCrossings[slot][1] = static_cast<float>(upper);
  s.HalfWidth[slot] = static_cast<float>(upper - lower);
  // With no mass below the peak, as when the peak is cell 0, the balance is set to the cap of 100
  // instead of dividing by 0.
  float balance = lower_mass == 0.0f ? 100.0f : upper_mass / lower_mass;
  s.Balance[slot] = std::min(balance, 100.0f);
}

}  // namespace

// The block tables are not cleared here, apart from Gradient. Only the blocks inside width / 8 by
// height / 8 belong to the current image; the others keep what an earlier call left.
int AnalyseCapturedImage(int mode, int width, int height) {
  if (width < kWindowWidth || height < kWindowHeight || width > kPixelColumns || height > kPixelRows) return -1;
  CapturedImageTablesRecord& t = CapturedImageTables;
  CapturedImageStatsRecord& s = CapturedImageStats;
  std::memset(t.LaTable, 0, sizeof t.LaTable);
  std::memset(t.LbTable, 0, sizeof t.LbTable);
  std::memset(t.AbTable, 0, sizeof t.AbTable);
  std::memset(t.RgTable, 0, sizeof t.RgTable);
  std::memset(t.RbTable, 0, sizeof t.RbTable);
  std::memset(t.GbTable, 0, sizeof t.GbTable);
  std::memset(t.Histograms, 0, sizeof t.Histograms);
  std::memset(t.Profiles, 0, sizeof t.Profiles);
  std::memset(t.RgbCube, 0, sizeof t.RgbCube);
  std::memset(t.Chromaticity, 0, sizeof t.Chromaticity);

  core::MeasurementResultRecord& m = core::MeasurementResult;
  ImageToLabPlanes(mode, CapturedImagePixels, g_planes, m.Histograms[0], m.Ranges[0]);
  AnalyseImageScales(g_planes, m.Grids[0]);
  AnalyseImageSparkle(g_planes, m.Rows[0]);

  s.LabCellCount = 0;
  for (const auto& plane : m.Histograms[0])
    for (const auto& row : plane)
      for (std::int16_t c : row) s.LabCellCount += c != 0;

  double sum_l = 0.0, sum_a = 0.0, sum_b = 0.0;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const std::int16_t* px = CapturedImagePixels.at(x, y);
      const int R = Channel(px[0]), G = Channel(px[1]), B = Channel(px[2]);
      ++t.RgbCube[R / 8][G / 8][B / 8];
      const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
      // Scaling by 99 keeps the index in 0 to 99: 255 gives 99 and 128 gives 49.
      const int ir = static_cast<int>(r * 99), ig = static_cast<int>(g * 99), ib = static_cast<int>(b * 99);
      const int igrey = static_cast<int>((r + g + b) / 3 * 99);
      ++t.RgTable[ir][ig];
      ++t.RbTable[ir][ib];
      ++t.GbTable[ig][ib];
      ++t.Histograms[3][ir];
      ++t.Histograms[4][ig];
      ++t.Histograms[5][ib];
      ++t.Histograms[6][igrey];
      const double total = r + g + b;
      // A pixel with only red (or green) gives index 100: it belongs in the last cell.
      if (total != 0.0)
        ++t.Chromaticity[Cell99(static_cast<int>(r / total * 100))][Cell99(static_cast<int>(g / total * 100))];
      const core::ColourTriple lab = LabOfRgb(r, g, b);
      sum_l += lab[0];
      sum_a += lab[1];
      sum_b += lab[2];
      const int il = static_cast<int>(lab[0]);
      // Each a* or b* cell is two units wide, so a* = 20 falls in cell 60.
      const int ia = static_cast<int>((lab[1] + 100) / 2), ibb = static_cast<int>((lab[2] + 100) / 2);
      // A pixel outside the range on one axis is left out of all six tables, yet it still counts
      // in the mean colour.
      if (il >= 0 && il <= 99 && ia >= 0 && ia <= 99 && ibb >= 0 && ibb <= 99) {
        ++t.LaTable[il][ia];
        ++t.LbTable[il][ibb];
        ++t.AbTable[ia][ibb];
        ++t.Histograms[0][il];
        ++t.Histograms[1][ia];
        ++t.Histograms[2][ibb];
      }
    }
  // The means are taken over the image's own pixels: a fixed divisor of 512 x 384 would
  // overstate them for the viewer's larger images and move the edge threshold with the size.
  const double pixels = static_cast<double>(width) * height;
  const double mean_l = sum_l / pixels, mean_a = sum_a / pixels, mean_b = sum_b / pixels;

  // Integer division drops an incomplete last block: a width of 1004 gives 125 blocks and leaves 4
  // columns out.
  const int bw = width / 8, bh = height / 8;
  double sa = 0.0, sb = 0.0, saa = 0.0, sab = 0.0;
  for (int bx = 0; bx < bw; ++bx)
    for (int by = 0; by < bh; ++by) {
      int sum[3] = {0, 0, 0};
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
          const std::int16_t* px = CapturedImagePixels.at(8 * bx + i, 8 * by + j);
          for (int c = 0; c < 3; ++c) sum[c] += Channel(px[c]);
        }
      int mean[3];
      for (int c = 0; c < 3; ++c) mean[c] = static_cast<int>(sum[c] / 64.0), t.BlockColour[bx][by][c] = mean[c];
      const core::ColourTriple lab = LabOfRgb(mean[0] / 255.0, mean[1] / 255.0, mean[2] / 255.0);
      t.BlockAb[bx][by][0] = static_cast<float>(lab[1]);
      t.BlockAb[bx][by][1] = static_cast<float>(lab[2]);
      sa += lab[1];
      sb += lab[2];
      saa += lab[1] * lab[1];
      sab += lab[1] * lab[2];
    }
  const double n = static_cast<double>(bw) * bh;
  const double denominator = n * saa - sa * sa;
  // All blocks of one a* leave the line undefined: the previous values stay.
  if (saa != 0.0 && denominator != 0.0) {
    const double slope = (n * sab - sa * sb) / denominator;
    s.AbSlope = static_cast<float>(slope);
    s.AbIntercept = static_cast<float>((sb - slope * sa) / n);
  }

  for (int bx = 0; bx < bw; ++bx)
    for (int by = 0; by < bh; ++by) {
      // Giving every block the same L* of 50 removes lightness, so the gradient below responds to
      // differences in a* and b* only.
      const core::ColourTriple lab = {50.0, t.BlockAb[bx][by][0], t.BlockAb[bx][by][1]};
      core::ColourTriple xyz;
      core::LabToXYZ(lab, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      float rgb[3];
      core::XYZToWorkingRGB(xyz, rgb);
      for (int c = 0; c < 3; ++c) t.BlockChroma[bx][by][c] = static_cast<std::int32_t>(rgb[c] * 255);
    }

  std::memset(t.Gradient, 0, sizeof t.Gradient);
  // Border blocks lack one or more neighbours. They are skipped and keep the 0 from the clearing
  // above.
  for (int bx = 1; bx <= bw - 2; ++bx)
    for (int by = 1; by <= bh - 2; ++by) {
      const int neighbours[4][2] = {{bx - 1, by}, {bx + 1, by}, {bx, by - 1}, {bx, by + 1}};
      // BlockChroma is not clamped, so the squares are summed in 64 bits and capped before they
      // are stored in 32.
      long long g = 0;
      for (const auto& nb : neighbours)
        for (int c = 0; c < 3; ++c) {
          const long long d = t.BlockChroma[bx][by][c] - t.BlockChroma[nb[0]][nb[1]][c];
          g += d * d;
        }
      t.Gradient[bx][by][0] = static_cast<std::int32_t>(std::min<long long>(g, INT32_MAX));
    }
  const double lightness = std::clamp(mean_l, 10.0, 80.0);
  const double chroma = std::clamp(std::sqrt(mean_a * mean_a + mean_b * mean_b), 5.0, 50.0);
  // The clamps keep the threshold between 12 and 1000. Lightness 40 and chroma 10 give 100, so a
  // block counts from a squared sum of 5050, which scales to 101.
  const int threshold = static_cast<int>(lightness * chroma / 4);
  s.EdgeBlockCount = 0;
  for (int bx = 0; bx < bw; ++bx)
    for (int by = 0; by < bh; ++by) {
      std::int32_t* g = t.Gradient[bx][by];
      const std::int32_t v = std::min(g[0] / 50, 255);
      g[0] = g[1] = g[2] = v;
      if (v > threshold) ++s.EdgeBlockCount;
    }

  s.RgbCellCount = 0;
  for (const auto& plane : t.RgbCube)
    for (const auto& row : plane)
      for (std::int32_t c : row) s.RgbCellCount += c != 0;
  s.AbCellCount = 0;
  // AbTable is larger than its used part, so the count covers cells 0 to 99 only.
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) s.AbCellCount += t.AbTable[i][j] != 0;
  s.ChromaticityCellCount = 0;
  for (const auto& row : t.Chromaticity)
    for (std::int32_t c : row) s.ChromaticityCellCount += c != 0;
  s.AbRatio = s.LabCellCount != 0 ? static_cast<float>(s.AbCellCount) / static_cast<float>(s.LabCellCount) : 0.0f;
  s.ChromaticityRatio =
      s.RgbCellCount != 0 ? static_cast<float>(s.ChromaticityCellCount) / static_cast<float>(s.RgbCellCount) : 0.0f;

  // The profiles must be filled before they are measured. Because of the square root, half the
  // profile's height is a quarter of the pixel count: a peak of 400 pixels gives 20, and its half,
  // 10, stands for 100 pixels.
  for (int h = 0; h < 7; ++h)
    for (int i = 0; i < 100; ++i) t.Profiles[h][i] = std::sqrt(static_cast<float>(t.Histograms[h][i]));
  ProfileMeasures(t.Profiles[0], 0);
  ProfileMeasures(t.Profiles[6], 1);
  return 0;
}

}  // namespace engine
