/*
 * Turns a pixel window into colour planes and measures them in two ways: by the colour spread
 * inside blocks of growing size, and by neighbour contrast on a pyramid of halved images. Both
 * analyses only read the planes, so they can run in either order once ImageToLabPlanes has filled
 * them. The block analysis first finds the colour box of a block and uses it to bound a pair
 * search, run over all pixels of small blocks and over a thinned set in large ones. The pyramid
 * outlives its call, and PyramidLevel exposes the one from the latest image. LookupGridParameters
 * uses none of this state.
 */
#include "engine/texture/image_texture_analysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/tristimulus.h"
#include "platform/gfx/image.h"

namespace engine {

namespace {

constexpr int kScales = 7;
constexpr int kLevels = 7;

// Module storage: every call overwrites it.
std::int32_t g_counts[20][20][20];

// Per scale the block values, [j][k][feature] with k fastest.
std::vector<float> g_feature_maps[kScales];

// The resolution pyramid; level 0 is a copy of the window.
std::vector<float> g_pyramid[kLevels];

// Pixels of one block that take part in the colour-distance search, row by row in
// ascending column, and for every grid position (column x, row y) the range box of the
// taking part pixels at or after it in both coordinates.
struct BlockRows {
  // A block of size q spans q + 1 pixels a side, so q = 64 needs 65 places. Entries of row y from
  // n[y] onwards are leftovers of earlier blocks and must not be read.
  int n[65];
  int x[65][65];
  float l[65][65], a[65][65], b[65][65];
  struct Box {
    float lo[3], hi[3];
    bool any;
  };
  Box quadrant[65][65];  // [y][x]
  int first[65][65];     // [y][x]: the first list entry of row y at or after column x
};
BlockRows g_block;

double Linear(int channel) {
  // Built on the first call, so that the nearly 600,000 channel values of a window cost a table
  // lookup instead of a power each.
  static const auto table = [] {
    std::vector<double> t(256);
    for (int i = 0; i < 256; ++i) t[i] = std::pow(i / 255.0, 2.2);
    return t;
  }();
  if (channel >= 0 && channel <= 255) return table[channel];
  return std::pow(channel / 255.0, 2.2);
}

// Splits the range into 20 equal bins. For 0 to 100, value 37 falls in bin 7; the largest value
// computes to 20 and is clamped to 19. A range of zero width puts everything in bin 0 and avoids a
// division by zero.
int Bin20(float value, float smallest, float largest) {
  if (largest - smallest == 0.0f) return 0;
  const int bin = static_cast<int>((value - smallest) / (largest - smallest) * 20.0f);
  return std::clamp(bin, 0, 19);
}

void BuildQuadrants(BlockRows& r, int size) {
  // One index walks left along with x, so a row is scanned once. With listed columns 2, 5 and 9,
  // first is 3 at x = 10 (an empty remainder), 2 at x = 6 and 1 at x = 5.
  for (int y = 0; y < size; ++y) {
    int i = r.n[y] - 1;
    for (int x = size - 1; x >= 0; --x) {
      while (i >= 0 && r.x[y][i] >= x) --i;
      r.first[y][x] = i + 1;
    }
  }
  // Rows run from the bottom up because the box at (x, y) joins the pixels of row y from x
  // rightwards with the finished box directly below.
  for (int y = size - 1; y >= 0; --y) {
    BlockRows::Box row{{0, 0, 0}, {0, 0, 0}, false};
    int i = r.n[y] - 1;
    for (int x = size - 1; x >= 0; --x) {
      // A row lists a column at most once and in ascending order, so a single test per x keeps the
      // index in step.
      if (i >= 0 && r.x[y][i] == x) {
        const float v[3] = {r.l[y][i], r.a[y][i], r.b[y][i]};
        for (int c = 0; c < 3; ++c) {
          if (!row.any || v[c] < row.lo[c]) row.lo[c] = v[c];
          if (!row.any || v[c] > row.hi[c]) row.hi[c] = v[c];
        }
        row.any = true;
        --i;
      }
      BlockRows::Box box = row;
      // A box without pixels holds zeros that are no colours; merging it would wrongly stretch the
      // range towards 0.
      if (y + 1 < size && r.quadrant[y + 1][x].any) {
        const BlockRows::Box& below = r.quadrant[y + 1][x];
        for (int c = 0; c < 3; ++c) {
          box.lo[c] = box.any ? std::min(box.lo[c], below.lo[c]) : below.lo[c];
          box.hi[c] = box.any ? std::max(box.hi[c], below.hi[c]) : below.hi[c];
        }
        box.any = true;
      }
      r.quadrant[y][x] = box;
    }
  }
}

// The largest squared distance between two pixels of the block where the second lies at
// or after the first in both coordinates. Rounding is monotonic, so no pair from a pixel
// can exceed the squared distance to the far corner of the range box of its quadrant: a
// pixel whose bound does not beat the best so far is passed over, and the search ends
// once a pair reaches the box of the whole block. The result is that of comparing every
// pair.
float LargestBlockDistance(BlockRows& r, int size, float bound) {
  float best = 0.0f;
  // A zero bound means the block has one single colour, so the search and its preparation can be
  // skipped.
  if (bound == 0.0f) return 0.0f;
  BuildQuadrants(r, size);
  for (int ay = 0; ay < size; ++ay) {
    for (int i = 0; i < r.n[ay]; ++i) {
      const int ax = r.x[ay][i];
      const float l = r.l[ay][i], a = r.a[ay][i], b = r.b[ay][i];
      const BlockRows::Box& q = r.quadrant[ay][ax];
      // Per channel, the distance to the farther side of the box: for l = 40 and a box from 30 to
      // 60 it is the larger of 10 and 20, so 20.
      const float sl = std::max(l - q.lo[0], q.hi[0] - l), sa = std::max(a - q.lo[1], q.hi[1] - a);
      const float sb = std::max(b - q.lo[2], q.hi[2] - b);
      if (sl * sl + sa * sa + sb * sb <= best) continue;
      // In the pixel's own row the later list entries are exactly those to its right; lower rows
      // start at the first entry not left of ax.
      for (int j = i + 1; j < r.n[ay]; ++j) {
        const float dl = r.l[ay][j] - l, da = r.a[ay][j] - a, db = r.b[ay][j] - b;
        const float d = dl * dl + da * da + db * db;
        best = d > best ? d : best;
      }
      for (int by = ay + 1; by < size; ++by) {
        const float* bl = r.l[by];
        const float* ba = r.a[by];
        const float* bb = r.b[by];
        for (int j = r.first[by][ax]; j < r.n[by]; ++j) {
          const float dl = bl[j] - l, da = ba[j] - a, db = bb[j] - b;
          const float d = dl * dl + da * da + db * db;
          best = d > best ? d : best;
        }
      }
      if (best >= bound) return best;
    }
  }
  return best;
}

// The same search for the small blocks (2 to 9 pixels a side), where every pixel takes
// part, directly over the planes.
float SmallBlockDistance(const ImagePlanes& planes, int x0, int y0, int size) {
  float best = 0.0f;
  for (int ax = 0; ax < size; ++ax)
    for (int ay = 0; ay < size; ++ay) {
      const float* a = planes.at(x0 + ax, y0 + ay);
      const float l = a[0], aa = a[1], b = a[2];
      for (int bx = ax; bx < size; ++bx) {
        const float* column = planes.at(x0 + bx, y0);
        // In the pixel's own column the search starts one row lower to skip the pixel itself. In a
        // 2 x 2 block this compares five of the six pairs; (1, 0) with (0, 1) is left out, as
        // neither lies at or after the other in both coordinates.
        for (int by = bx == ax ? ay + 1 : ay; by < size; ++by) {
          const float* v = column + by * 4;
          const float dl = v[0] - l, da = v[1] - aa, db = v[2] - b;
          const float d = dl * dl + da * da + db * db;
          best = d > best ? d : best;
        }
      }
    }
  return best;
}

}  // namespace

void CopyImageToPixels(const platform::gfx::Image& image, ImagePixels& pixels, int& width, int& height) {
  width = image.IsNull() ? 0 : image.Width();
  height = image.IsNull() ? 0 : image.Height();
  // Only the copy is capped: a 2000 x 1000 image fills 1024 x 768 pixels but still reports 2000
  // and 1000. For a smaller image, the pixels beyond its edge keep their earlier contents.
  const int w = std::min(width, kPixelColumns), h = std::min(height, kPixelRows);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const platform::gfx::Color c = image.GetPixel(x, y);
      std::int16_t* p = pixels.at(x, y);
      p[0] = static_cast<std::int16_t>(platform::gfx::GetRValue(c));
      p[1] = static_cast<std::int16_t>(platform::gfx::GetGValue(c));
      p[2] = static_cast<std::int16_t>(platform::gfx::GetBValue(c));
      p[3] = 0;
    }
}

void ImageToLabPlanes(int mode, const ImagePixels& pixels, ImagePlanes& planes, std::int16_t (&histogram)[20][20][20],
                      float (&ranges)[3][2]) {
  // Read once before the loop, so every pixel of the window is converted against the same white.
  const core::ColourTriple white = core::IlluminantWhitePoint(core::kIlluminantCurrent, core::kObserver2);
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (int x = 0; x < kWindowWidth; ++x)
    for (int y = 0; y < kWindowHeight; ++y) {
      const std::int16_t* p = pixels.at(x, y);
      float* out = planes.at(x, y);
      if (mode == 0) {
        const double r = Linear(p[0]), g = Linear(p[1]), b = Linear(p[2]);
        // Linear RGB to XYZ on a scale of about 0 to 100: for white, with all three channels 255,
        // Y becomes 99.91.
        const core::ColourTriple xyz = {(0.3933 * r + 0.3651 * g + 0.1903 * b) * 100.0,
                                        (0.2123 * r + 0.701 * g + 0.0858 * b) * 100.0,
                                        (0.0182 * r + 0.1117 * g + 0.957 * b) * 100.0};
        core::ColourTriple lab;
        core::XYZToLabWhite(xyz, white, lab);
        for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(lab[c]);
      } else {
        for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(p[c] / 255.0 * 100.0);
      }
      for (int c = 0; c < 3; ++c) {
        // The first pixel sets both limits; starting from 0 would leave a false minimum of 0 in a
        // plane whose values are all positive.
        if (x == 0 && y == 0) {
          lo[c] = hi[c] = out[c];
        } else {
          if (out[c] < lo[c]) lo[c] = out[c];
          if (out[c] > hi[c]) hi[c] = out[c];
        }
      }
    }

  // The bins depend on the final limits, so counting needs this second pass over the planes. The
  // counts are cleared first because they persist between calls.
  std::fill(&g_counts[0][0][0], &g_counts[0][0][0] + 8000, 0);
  std::int32_t largest = 0;
  for (int x = 0; x < kWindowWidth; ++x)
    for (int y = 0; y < kWindowHeight; ++y) {
      const float* v = planes.at(x, y);
      std::int32_t& cell = g_counts[Bin20(v[0], lo[0], hi[0])][Bin20(v[1], lo[1], hi[1])][Bin20(v[2], lo[2], hi[2])];
      largest = std::max(largest, ++cell);
    }
  // Counts are reduced only when the fullest cell exceeds the 16-bit range. If all 196,608 pixels
  // share a cell, the divisor is about 6.0002; a cell of 600 would become 99 under that divisor,
  // as fractions are cut off.
  const double scale = largest <= 32767 ? 1.0 : largest / 32767.0;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      for (int k = 0; k < 20; ++k) histogram[i][j][k] = static_cast<std::int16_t>(g_counts[i][j][k] / scale);
  for (int c = 0; c < 3; ++c) ranges[c][0] = lo[c], ranges[c][1] = hi[c];
}

void AnalyseImageScales(const ImagePlanes& planes, float (&grid)[4][7][14]) {
  double log_q[kScales], log_n[4][kScales];
  for (int p = 0; p < kScales; ++p) {
    const int q = 1 << p;
    // One block fewer than fits is used in each direction, because a block reaches one pixel into
    // the next. For q = 64 that is 7 x 5 = 35 blocks, for q = 1 it is 511 x 383 = 195,713.
    const int nx = kWindowWidth / q, ny = kWindowHeight / q;
    const int bx = nx - 1, by = ny - 1, blocks = bx * by;
    std::vector<float>& map = g_feature_maps[p];
    map.assign(static_cast<std::size_t>(blocks) * 4, 0.0f);
    double sum[4] = {0, 0, 0, 0};
    float vmin[4] = {}, vmax[4] = {};
    const int size = q + 1;
    for (int j = 0; j < bx; ++j)
      for (int k = 0; k < by; ++k) {
        const int x0 = j * q, y0 = k * q;
        float mn[3], mx[3];
        const float* first = planes.at(x0, y0);
        for (int c = 0; c < 3; ++c) mn[c] = mx[c] = first[c];
        for (int dx = 0; dx < size; ++dx) {
          const float* col = planes.at(x0 + dx, y0);
          for (int dy = 0; dy < size; ++dy) {
            const float* v = col + dy * 4;
            for (int c = 0; c < 3; ++c) {
              if (v[c] < mn[c]) mn[c] = v[c];
              if (v[c] > mx[c]) mx[c] = v[c];
            }
          }
        }
        // Squared diagonal of the block's colour box, which no pair of its pixels can exceed. Zero
        // means a block of one colour.
        float bound = 0.0f;
        for (int c = 0; c < 3; ++c) {
          const float span = mx[c] - mn[c];
          bound = c == 0 ? span * span : bound + span * span;
        }
        float largest_pair;
        // Up to q = 8, at most 81 pixels, comparing directly is cheap enough; from q = 16 on the
        // pixels are thinned out first.
        if (q < 16) {
          largest_pair = bound == 0.0f ? 0.0f : SmallBlockDistance(planes, x0, y0, size);
        } else {
          // Large blocks compare only the pixels in an outer band of some plane's range.
          for (int dy = 0; dy < size; ++dy) {
            int n = 0;
            for (int dx = 0; dx < size; ++dx) {
              const float* v = planes.at(x0 + dx, y0 + dy);
              bool marked = false;
              for (int c = 0; c < 3 && !marked; ++c) {
                // A plane without any range has no outer band, so it marks every pixel, which also
                // avoids dividing by zero below.
                if (mx[c] == mn[c]) {
                  marked = true;
                  break;
                }
                // Cuts the plane's range into sevenths and keeps the lowest and the highest: for a
                // range of 0 to 70, values 9 and 60 are marked, while 35 is not unless another
                // plane marks it.
                const int e =
                    static_cast<int>(static_cast<double>(v[c] - mn[c]) * 7.0 / static_cast<double>(mx[c] - mn[c]));
                marked = e < 1 || e > 5;
              }
              if (!marked) continue;
              // Entries are added with dx rising, which gives the ascending columns BuildQuadrants
              // relies on.
              g_block.x[dy][n] = dx;
              g_block.l[dy][n] = v[0];
              g_block.a[dy][n] = v[1];
              g_block.b[dy][n] = v[2];
              ++n;
            }
            g_block.n[dy] = n;
          }
          largest_pair = LargestBlockDistance(g_block, size, bound);
        }
        const float distance = std::sqrt(largest_pair);
        const float fq = static_cast<float>(q);
        float v[4];
        // Spread per pixel of block size; elements 10 to 12 of the grid multiply by q again and so
        // return to plain colour units.
        for (int c = 0; c < 3; ++c) v[c] = (mx[c] - mn[c]) / fq;
        v[3] = distance / fq;
        float* cell = &map[(static_cast<std::size_t>(j) * by + k) * 4];
        for (int f = 0; f < 4; ++f) {
          sum[f] += static_cast<double>(v[f]);
          cell[f] = v[f];
          if (j == 0 && k == 0) {
            vmin[f] = vmax[f] = v[f];
          } else {
            if (v[f] < vmin[f]) vmin[f] = v[f];
            if (v[f] > vmax[f]) vmax[f] = v[f];
          }
        }
      }
    log_q[p] = std::log10(static_cast<double>(q));
    for (int f = 0; f < 4; ++f) {
      const double mean = sum[f] / blocks;
      const double n = static_cast<double>(blocks) * mean;
      // Sum of the block values at this scale. A sum of zero has no logarithm; the infinite mark
      // is picked up by the isfinite test before the line is fitted.
      log_n[f][p] = n > 0.0 ? std::log10(n) : -HUGE_VAL;
      // Cumulative histogram of the block values.
      float h[10] = {};
      const float span = vmax[f] - vmin[f];
      for (int b = 0; b < blocks; ++b) {
        const float value = map[static_cast<std::size_t>(b) * 4 + f];
        // A featureless scale (all blocks alike) puts every block in the first bin.
        int bin = span == 0.0f ? 0 : static_cast<int>((value - vmin[f]) / span * 10.0f);
        // The largest value computes to bin 10 and belongs in the last bin, 9.
        bin = std::clamp(bin, 0, 9);
        h[bin] += 1.0f;
      }
      const float count = static_cast<float>(blocks);
      float c = 0.0f;
      for (int b = 0; b < 10; ++b) {
        // Running share of the blocks up to and including bin b, so element 9 ends at 1 apart from
        // rounding.
        c = b == 0 ? h[0] / count : h[b] / count + c;
        grid[f][p][b] = c;
      }
      grid[f][p][10] = static_cast<float>(q) * vmin[f];
      grid[f][p][11] = static_cast<float>(q) * vmax[f];
      grid[f][p][12] = static_cast<float>(q * mean);
    }
  }
  for (int f = 0; f < 4; ++f) {
    double xm = 0.0, ym = 0.0;
    bool finite = true;
    for (int p = 0; p < kScales; ++p) {
      xm += log_q[p];
      ym += log_n[f][p];
      finite = finite && std::isfinite(log_n[f][p]);
    }
    // A feature without any spread at some scale (N = 0) has no scaling exponent.
    if (!finite) {
      grid[f][0][13] = 0.0f;
      continue;
    }
    xm /= kScales;
    ym /= kScales;
    // Least-squares slope of log N against log q, with its sign turned. On a smooth gradient the
    // spread per pixel stays constant while the block count falls roughly with q², so the exponent
    // comes out near 2; texture that varies strongly at small scales raises it.
    double sxy = 0.0, sxx = 0.0;
    for (int p = 0; p < kScales; ++p) {
      sxy += (log_q[p] - xm) * (log_n[f][p] - ym);
      sxx += (log_q[p] - xm) * (log_q[p] - xm);
    }
    grid[f][0][13] = static_cast<float>(-sxy / sxx);
  }
}

void AnalyseImageSparkle(const ImagePlanes& planes, float (&rows)[4][8]) {
  // Levels must be built in rising order, since from level 2 on each one averages 2 x 2 pixels of
  // the level before.
  for (int l = 0; l < kLevels; ++l) {
    const int w = PyramidWidth(l), h = PyramidHeight(l);
    std::vector<float>& level = g_pyramid[l];
    // The size of a level never changes, so after the first call the storage stays in place and
    // later calls overwrite its values.
    level.resize(static_cast<std::size_t>(w) * h * 4);
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        float* out = &level[(static_cast<std::size_t>(x) * h + y) * 4];
        if (l == 0) {
          const float* v = planes.at(x, y);
          for (int c = 0; c < 3; ++c) out[c] = v[c];
        } else if (l == 1) {
          const float *a = planes.at(2 * x, 2 * y), *b = planes.at(2 * x + 1, 2 * y);
          const float *c0 = planes.at(2 * x, 2 * y + 1), *d = planes.at(2 * x + 1, 2 * y + 1);
          for (int c = 0; c < 3; ++c) out[c] = (a[c] + b[c] + c0[c] + d[c]) / 4.0f;
        } else {
          const std::vector<float>& below = g_pyramid[l - 1];
          const int hb = PyramidHeight(l - 1);
          auto at = [&](int xx, int yy) { return &below[(static_cast<std::size_t>(xx) * hb + yy) * 4]; };
          const float *a = at(2 * x, 2 * y), *b = at(2 * x + 1, 2 * y);
          const float *c0 = at(2 * x, 2 * y + 1), *d = at(2 * x + 1, 2 * y + 1);
          for (int c = 0; c < 3; ++c) out[c] = (a[c] + b[c] + c0[c] + d[c]) / 4.0f;
        }
        out[3] = 0.0f;
      }
  }
  for (int l = 0; l < kLevels; ++l) {
    const int w = PyramidWidth(l), h = PyramidHeight(l);
    const float* level = g_pyramid[l].data();
    auto at = [&](int x, int y) { return level + (static_cast<std::size_t>(x) * h + y) * 4; };
    float sum[4] = {0, 0, 0, 0};
    int count = 0;
    // The outermost pixels lack a neighbour and are left out. Even the 8 x 6 level keeps 6 x 4 =
    // 24 inner pixels, so the count is never zero.
    for (int x = 1; x <= w - 2; ++x)
      for (int y = 1; y <= h - 2; ++y) {
        const float* centre = at(x, y);
        const float* n[4] = {at(x, y - 1), at(x - 1, y), at(x + 1, y), at(x, y + 1)};
        for (int c = 0; c < 3; ++c)
          sum[c] += std::fabs(n[0][c] - centre[c]) + std::fabs(n[1][c] - centre[c]) + std::fabs(n[2][c] - centre[c]) +
                    std::fabs(n[3][c] - centre[c]);
        float d[4];
        for (int k = 0; k < 4; ++k) {
          const float dl = n[k][0] - centre[0], da = n[k][1] - centre[1], db = n[k][2] - centre[2];
          d[k] = std::sqrt(dl * dl + da * da + db * db);
        }
        // The four distances are added, not averaged, so a row value is the sum over a pixel's
        // four neighbours, averaged over the inner pixels.
        sum[3] += d[0] + d[1] + d[2] + d[3];
        ++count;
      }
    for (int f = 0; f < 4; ++f) rows[f][l] = sum[f] / static_cast<float>(count);
  }
  for (int f = 0; f < 4; ++f) rows[f][7] = 0.0f;
}

void LookupGridParameters(double parameters[3], const double lab[3]) {
  const float c[3] = {static_cast<float>(lab[0]), static_cast<float>(lab[1]), static_cast<float>(lab[2])};
  // Compares squared distances, which rank the entries as the distances would and save the root.
  int best = 0;
  float best_distance = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    const float* g = core::ModelColourGrid[i];
    const float dl = c[0] - g[0], da = c[1] - g[1], db = c[2] - g[2];
    const float d = dl * dl + da * da + db * db;
    if (i == 0 || d < best_distance) best = i, best_distance = d;
  }
  // The grid holds 1000 colours followed by their parameter triples in the same order: the triple
  // of colour 42 is row 1042.
  for (int k = 0; k < 3; ++k) parameters[k] = core::ModelColourGrid[1000 + best][k];
}

int PyramidWidth(int level) { return kWindowWidth >> level; }
int PyramidHeight(int level) { return kWindowHeight >> level; }
const float* PyramidLevel(int level) {
  // Gives null for a level outside 0 to 6 and before the first AnalyseImageSparkle call; callers
  // must test for it.
  if (level < 0 || level >= kLevels || g_pyramid[level].empty()) return nullptr;
  return g_pyramid[level].data();
}

}  // namespace engine
