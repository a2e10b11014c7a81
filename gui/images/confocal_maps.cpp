/*
 * Turns the loaded bitmaps into plain pixel maps and the colour-coded height image into a cleaned
 * height map. AnalyseConfocalImages copies first, because the height steps read the copied
 * height-colour map rather than the bitmap. Heights are then decoded, scaled, stripped of isolated
 * outliers and flattened at the sharpest edges. The steps share one ConfocalMaps, and their order
 * matters: MarkOutliers fills the mark map that ReplaceOutliers reads, and FlattenEdges then
 * reuses the same map for its edge classes.
 */
#include "gui/images/confocal_maps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace gui::images::microscope {

namespace {

constexpr int W = core::kConfocalWidth;
constexpr int H = core::kConfocalHeight;

// Classes of an unscaled single-height map run past 100; they count in the top class.
int HeightClass(int h) {
  // Classes are 5 height units wide, so the scaled range 0..500 gives 0..100: height 12 falls in
  // class 2 and 500 in class 100.
  const int c = static_cast<int>(static_cast<float>(h) / 5.0f);
  return c < 0 ? 0 : c > 100 ? 100 : c;
}

void MarkOutliers(ConfocalMaps& m, int w, int h) {
  std::memset(m.marks, 0, sizeof(m.marks));
  // Windows of 16 x 16 advance by 8 and overlap by half. The bound keeps the last one inside: for
  // 1024 columns bx ends at 126, and 8 * 126 + 15 = 1023.
  for (int bx = 0; bx <= w / 8 - 2; ++bx) {
    for (int by = 0; by <= h / 8 - 2; ++by) {
      int count[101] = {};
      std::int16_t window[16][16] = {};
      int cls[16][16];
      for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
          cls[i][j] = HeightClass(m.height[8 * bx + i][8 * by + j]);
          ++count[cls[i][j]];
        }
      for (int k = 0; k <= 100; ++k) {
        const int above = k < 100 ? count[k + 1] : 0;
        // A class is isolated when it holds 1 to 3 of the window's 256 pixels and both
        // neighbouring classes hold fewer than 10.
        if (count[k] > 0 && count[k] < 4 && (k == 0 || count[k - 1] < 10) && above < 10)
          for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
              if (cls[i][j] == k) window[i][j] = static_cast<std::int16_t>(k + 1);
      }
      // The whole window is written back, zeros included, so the last window covering a pixel
      // decides its mark.
      for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) m.marks[8 * bx + i][8 * by + j] = window[i][j];
    }
  }
}

void ReplaceOutliers(ConfocalMaps& m, int w, int h) {
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      if (m.marks[x][y] == 0) continue;
      int sum = 0, n = 0;
      // Only unmarked neighbours count, and their heights are not changed here, so the visiting
      // order does not affect the result. With no unmarked neighbour the height becomes 0.
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if ((dx || dy) && m.marks[x + dx][y + dy] == 0) {
            sum += m.height[x + dx][y + dy];
            ++n;
          }
      m.height[x][y] = static_cast<std::int16_t>(n ? sum / n : 0);
    }
}

void FlattenEdges(ConfocalMaps& m, int w, int h) {
  std::memset(m.marks, 0, sizeof(m.marks));
  int e_max = 0;
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      int e = 0;
      // Second difference along x over three rows: an even slope gives 0, while 10, 10, 40 in each
      // row gives 3 * -30, taken as 90.
      for (int c = y - 1; c <= y + 1; ++c) e += 2 * m.height[x][c] - m.height[x - 1][c] - m.height[x + 1][c];
      e = std::abs(e);
      // The measure of 16-bit heights fits the map's cells.
      m.marks[x][y] = static_cast<std::int16_t>(e > 32767 ? 32767 : e);
      if (m.marks[x][y] > e_max) e_max = m.marks[x][y];
    }
  // A map without edges stops here, which also avoids dividing by zero below.
  if (e_max == 0) return;
  int count[101] = {};
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y) {
      // The root spreads the weak edges: a quarter of the maximum becomes class 50.
      const int q = static_cast<int>(100.0 * std::pow(static_cast<double>(m.marks[x][y]) / e_max, 0.5));
      m.marks[x][y] = static_cast<std::int16_t>(q);
      ++count[q];
    }
  const double interior = double{w - 2.0} * (h - 2.0);
  int threshold = 100, total = 0;
  // Takes the first class at which more than 92 % of the interior is covered, so fewer than 8 % of
  // the pixels lie above it.
  for (int k = 0; k <= 100; ++k) {
    total += count[k];
    if (total / interior > 0.92) {
      threshold = k;
      break;
    }
  }
  for (int x = 1; x <= w - 2; ++x)
    for (int y = 1; y <= h - 2; ++y)
      if (m.marks[x][y] > threshold) m.height[x][y] = m.height[x][y - 1];
}

}  // namespace

ConfocalMaps& ConfocalMapTables() {
  // make_unique value-initialises the struct, so the maps start as zeros.
  static std::unique_ptr<ConfocalMaps> maps = std::make_unique<ConfocalMaps>();
  return *maps;
}

int DecodeHeightPixel(int r, int g, int b, int h) {
  // The tests overlap and the last match wins, so their order matters. Cyan (0, 255, 255) gives
  // 510 first and ends at 511; (0, 128, 255) gives 383; white matches none and keeps h.
  if (r == 0 && g == 0 && b == 0) h = 0;
  if (r == 0 && g == 0 && b != 0) h = b;
  if (r == 0 && g != 0 && b == 255) h = g + 255;
  if (r == 0 && g == 255 && b == 255) h = 511;
  if (r == 0 && g == 255 && b != 0) h = 766 - b;
  if (r == 0 && g == 255 && b == 0) h = 755;
  if (r != 0 && g == 255 && b == 0) h = r + 755;
  if (r == 255 && g == 255 && b == 0) h = 1023;
  if (r == 255 && g != 0 && b == 0) h = 1278 - g;
  if (r == 255 && g == 0 && b == 0) h = 1279;
  return h;
}

void CopyPixelMap(const platform::gfx::Image& image, PixelMap& map) {
  for (int y = 0; y < H; ++y) {
    const auto row = image.Row(y);
    for (int x = 0; x < W; ++x) {
      const std::uint32_t p = x < static_cast<int>(row.size()) ? row[x] : 0xFFFFFFFFu;
      map[x][y][0] = static_cast<std::int16_t>((p >> 16) & 0xFF);
      map[x][y][1] = static_cast<std::int16_t>((p >> 8) & 0xFF);
      map[x][y][2] = static_cast<std::int16_t>(p & 0xFF);
    }
  }
}

void AnalyseConfocalHeights(bool height_loaded, ConfocalMaps& m, int w, int h) {
  w = std::clamp(w, 0, W);
  h = std::clamp(h, 0, H);
  // Without a height image these start values stay unequal, so the scaling below runs with top 0
  // and clears the height map.
  m.height_max = 0;
  m.height_min = 10000;
  if (height_loaded)
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y) {
        const auto* c = m.height_colour[x][y];
        const int v = DecodeHeightPixel(c[0], c[1], c[2], m.height[x][y]);
        m.height[x][y] = static_cast<std::int16_t>(v);
        if (v > m.height_max) m.height_max = v;
        if (v < m.height_min) m.height_min = v;
      }
  if (m.height_min != m.height_max) {
    const float top = static_cast<float>(m.height_max);
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y)
        m.height[x][y] = static_cast<std::int16_t>(top == 0 ? 0.0f : m.height[x][y] / top * 500.0f);
  }
  MarkOutliers(m, w, h);
  ReplaceOutliers(m, w, h);
  FlattenEdges(m, w, h);
}

void AnalyseConfocalImages(const platform::gfx::Image* const (&images)[kConfocalImageCount]) {
  ConfocalMaps& m = ConfocalMapTables();
  // Must follow the order of the ConfocalImage enum, which also indexes `images`.
  PixelMap* maps[kConfocalImageCount] = {&m.optics, &m.laser, &m.optics_laser, &m.height_colour,
                                         &core::ConfocalScannerMap};
  for (int k = 0; k < kConfocalImageCount; ++k)
    if (images[k]) CopyPixelMap(*images[k], *maps[k]);
  AnalyseConfocalHeights(images[kHeight] != nullptr, m);
}

}  // namespace gui::images::microscope
