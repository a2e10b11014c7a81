/*
 * Paints reflection curves, two emission matrices, a 512 x 512 surface map and a histogram from
 * raw readings. Both matrix builders start from the same twelve measured rows and interpolate the
 * rows between; one goes on to shape the diagonal from reflectance and fill gaps. In a matrix, the
 * row is the excitation and the column the emission wavelength, 360 + 5 x index nm. The maps bring
 * their values to the 0..70 range of RainbowScale before colouring. The painters call Begin first,
 * while the canvas is still in pixel coordinates, and set a mapping only afterwards.
 */
#include "gui/measurement/spectra2_views.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/records/image_stores.h"
#include "core/data/state/vendor_readings.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"

namespace gui::measurement {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

constexpr int kProfilerSide = 512;

// A little-endian float of the block; 0 past its end.
float BlockFloat(std::span<const std::uint8_t> block, std::size_t offset) {
  return platform::bytes::ByteReader(block).F32(offset);
}

// Value j of excitation row k (k 0..11, j 0..42).
float Emission(std::span<const std::uint8_t> block, int k, int j) { return BlockFloat(block, 5288 + 4 * (43 * k + j)); }

// Values 2..36 of a measured row land on the even columns 0..68, and each odd column gets the mean
// of its two neighbours: column 3 is the mean of values 3 and 4, which sit in columns 2 and 4.
// Rows other than the twelve keep what they held.
void MeasuredRows(std::span<const std::uint8_t> block, GuideMatrix& m) {
  for (int k = 0; k < 12; ++k) {
    auto& row = m[GuideExcitationRows[k]];
    for (int j = 0; j <= 34; ++j) row[2 * j] = Emission(block, k, 2 + j);
    for (int j = 0; j <= 33; ++j) row[2 * j + 1] = (Emission(block, k, 2 + j) + Emission(block, k, 3 + j)) / 2;
  }
}

// Interpolates linearly between neighbouring measured rows: with d = 4 and end values 2 and 6, the
// rows between get 3, 4 and 5. Zero stands for no value, so without every_column a column with a
// zero at either end is left empty for a later step to fill.
void RowsBetween(GuideMatrix& m, bool every_column) {
  for (int k = 0; k <= 10; ++k) {
    const int r0 = GuideExcitationRows[k], r1 = GuideExcitationRows[k + 1], d = r1 - r0;
    for (int c = 0; c < kGuideMatrixSize; ++c) {
      if (!every_column && (m[r0][c] == 0 || m[r1][c] == 0)) continue;
      for (int i = 1; i < d; ++i)
        m[r0 + i][c] = static_cast<float>(static_cast<double>(i) / d * (m[r1][c] - m[r0][c]) + m[r0][c]);
    }
  }
}

gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void Frame(gfx::Canvas& dc, int left, int top, int right, int bottom, gfx::Color c) {
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c});
  dc.MoveTo(left, top);
  dc.LineTo(right, top);
  dc.LineTo(right, bottom);
  dc.LineTo(left, bottom);
  dc.LineTo(left, top);
}

void Begin(gfx::Canvas& dc, gfx::Size size, int font_height) {
  // The graph and the maps have fixed sizes: in a smaller pane they stay inside it.
  dc.IntersectClipRect(0, 0, size.cx, size.cy);
  // The fill uses pane pixels, so it has to happen before a caller changes the mapping mode.
  dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
  dc.SelectFont(Gothic(font_height));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(RGB(240, 240, 60));
}

// The shared colour bar at left edge `left`; label i of 21 is `label(i)`, written at x `label_x`.
template <typename Label>
void ColourBar(gfx::Canvas& dc, int left, int label_x, Label label) {
  // Runs from 70 at the top to just above 0 at the bottom, one unit high per step; the labels 25
  // units apart are therefore 3.5 apart on the scale.
  for (int t = 0; t < 500; ++t) dc.FillSolidRect(left, 10 + t, 15, 1, RainbowScale((500 - t) * 70.0 / 500.0));
  Frame(dc, left, 10, left + 15, 510, RGB(170, 170, 170));
  // The ticks use the pen that Frame has just selected.
  for (int i = 0; i <= 20; ++i) Line(dc, left - 8, 10 + 25 * i, left - 2, 10 + 25 * i);
  dc.SetTextColor(RGB(160, 160, 160));
  for (int i = 0; i <= 20; ++i) dc.TextOut(label_x, 7 + 25 * i, label(i));
}

void IsotropicMatrixMapping(gfx::Canvas& dc, gfx::Size size) {
  dc.SetMapMode(gfx::MM_ISOTROPIC);
  // In isotropic mode the window extent has to be set before the viewport extent, because setting
  // the viewport is what adjusts the scale to keep cells square.
  dc.SetWindowExt(590, 540);
  dc.SetViewportExt(size.cx, size.cy);
  dc.SetViewportOrg(0, 0);
}

// The label of a wavelength line, for the five labelled wavelengths.
const char* WavelengthLabel(int nm) {
  switch (nm) {
    case 360:
      return "360nm";
    case 400:
      return "400nm";
    case 500:
      return "500nm";
    case 600:
      return "600nm";
    case 700:
      return "700nm";
    default:
      return nullptr;
  }
}

// Row 0 is at the bottom. Both edges are truncated from the same 7.5 unit steps, so neighbours
// meet without a gap or overlap: from left = 80, column 0 covers 80 to 87 and column 1 covers 87
// to 95.
void FillCell(gfx::Canvas& dc, double left, int r, int c, gfx::Color colour) {
  dc.FillSolidRect(gfx::Rect{static_cast<int>(left + 7.5 * c), static_cast<int>(5 + 7.5 * (68 - r)),
                             static_cast<int>(left + 7.5 * c + 7.5), static_cast<int>(5 + 7.5 * (69 - r))},
                   colour);
}

void DrawReflectionGraph(gfx::Canvas& dc, gfx::Size size, std::span<const std::uint8_t> block) {
  const int x0 = (size.cx - 600) / 2, y0 = (size.cy - 480) / 2;
  dc.TextOut(15, 3, "Reflection(SCI)");
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(110, 110, 110)});
  for (int i = 1; i <= 29; ++i) Line(dc, x0 + 20 * i, y0, x0 + 20 * i, y0 + 480);
  for (int a = 1; a <= 15; ++a) Line(dc, x0, y0 + 30 * a, x0 + 600, y0 + 30 * a);
  dc.SetTextColor(RGB(180, 180, 180));
  for (int i = 0; i <= 30; i += 5) dc.TextOut(x0 + 20 * i - 11, y0 + 484, Format("%dnm", 400 + 10 * i));
  for (int a = 0; a <= 16; a += 2) dc.TextOut(x0 - 20, y0 + 30 * a - 5, Format("%3d", 160 - 10 * a));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(50, 250, 10)});
  for (int row = 0; row < 19; ++row) {
    // Rows are 62 floats apart and the first 31 are drawn. Three pixels stand for one unit, so a
    // value of 50 lies 150 pixels above the base, on the grid line labelled 50.
    const auto v = [&](int n) { return static_cast<int>(3 * BlockFloat(block, 576 + 4 * (62 * row + n))); };
    for (int n = 0; n < 30; ++n) Line(dc, x0 + 20 * n, y0 + 480 - v(n), x0 + 20 * (n + 1), y0 + 480 - v(n + 1));
  }
  Frame(dc, x0, y0, x0 + 600, y0 + 480, RGB(200, 220, 220));
}

void DrawLogMatrix(gfx::Canvas& dc, gfx::Size size, std::span<const std::uint8_t> block) {
  IsotropicMatrixMapping(dc, size);
  const GuideMatrix m = CompleteGuideMatrix(block);
  for (int c = 0; c < kGuideMatrixSize; ++c) {
    for (int r = 0; r < kGuideMatrixSize; ++r) {
      const float v = m[r][c];
      if (v == 0) continue;
      // Two decades either side of 1 fill the scale: 0.01 gives 0, 1 gives 35 and 100 gives 70.
      // The logarithm of a negative value is NaN, which is why the sign of v is tested before z.
      const double z = (std::log10(static_cast<double>(v)) + 2) * 17.5;
      const gfx::Color colour = v < 0 ? RGB(0, 0, 0) : z < 0 ? RGB(50, 50, 50) : RainbowScale(z);
      FillCell(dc, 80, r, c, colour);
    }
  }
  for (int b = 0; b <= 34; ++b) {
    const int emission = 360 + 10 * b, excitation = 700 - 10 * b;
    const auto major = [](int nm) { return nm == 400 || nm == 500 || nm == 600; };
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, major(emission) ? RGB(50, 180, 50) : RGB(110, 110, 110)});
    // 84 is the middle of column 0 (80 + 3.75, rounded), and 15 units are two columns, or 10 nm.
    // Excitation falls as y grows, because row 68 is at the top.
    Line(dc, 84 + 15 * b, 5, 84 + 15 * b, 523);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, major(excitation) ? RGB(50, 180, 50) : RGB(110, 110, 110)});
    Line(dc, 80, 9 + 15 * b, 598, 9 + 15 * b);
  }
  for (int b = 0; b <= 34; ++b) {
    if (const char* t = WavelengthLabel(360 + 10 * b)) dc.TextOut(15 * b - 4 + 80, 527, t);
    if (const char* t = WavelengthLabel(700 - 10 * b)) dc.TextOut(40, 15 * b - 4 + 5, t);
  }
  Frame(dc, 80, 5, 598, 523, RGB(170, 170, 170));
  ColourBar(dc, 643, 610, [](int i) { return Format("%4.1f", (20 - i) * 0.5); });
}

}  // namespace

// Seven bands of ten, each moving one colour channel in steps of 16. For v = 25, band 2 starts at
// 20 and fall = level(5) = 128, giving (0, 255, 128). The cap at 255 is needed because level(10)
// comes to 256.
gfx::Color RainbowScale(double v) {
  if (!(v >= 0)) return RGB(0, 0, 0);  // below 0 and NaN
  if (v >= 70) return RGB(255, 255, 255);
  const int band = static_cast<int>(v / 10);
  const double start = 10.0 * band;
  const auto level = [](double d) { return std::min(255, 16 * static_cast<int>(16 * d / 10)); };
  const int rise = level(v - start), fall = level(start + 10 - v);
  switch (band) {
    case 0:
      return RGB(0, 0, rise);
    case 1:
      return RGB(0, rise, 255);
    case 2:
      return RGB(0, 255, fall);
    case 3:
      return RGB(rise, 255, 0);
    case 4:
      return RGB(255, fall, 0);
    case 5:
      return RGB(255, 0, rise);
    default:
      return RGB(255, rise, 255);
  }
}

// The order of steps matters: gaps are recognised by zeros left from interpolation, and the cells
// beside the diagonal are overwritten last, from the finished diagonal.
GuideMatrix CompleteGuideMatrix(std::span<const std::uint8_t> block) {
  GuideMatrix m{};
  MeasuredRows(block, m);
  RowsBetween(m, false);
  // The reflectance diagonal: the smaller of the two reflectance spectra per band, eased
  // where they cross.
  float P[31], Q[31], D[31];
  for (int n = 0; n <= 30; ++n) {
    P[n] = BlockFloat(block, 80 + 4 * (31 + n));
    Q[n] = BlockFloat(block, 328 + 4 * (31 + n));
    D[n] = Q[n] < P[n] ? Q[n] : P[n];
  }
  // Finds the last band where P passes from at or below Q to at or above it; x stays 0 when there
  // is none. The bounds below keep x - 1 and x + 2 inside the 31 bands.
  int x = 0;
  for (int n = 0; n <= 29; ++n)
    if (Q[n] >= P[n] && P[n + 1] >= Q[n + 1]) x = n;
  if (x > 0 && x < 29) {
    const double a = std::fabs(P[x] - Q[x]), b = std::fabs(P[x + 1] - Q[x + 1]);
    // t is where between the two bands the curves cross: gaps of 1 and 3 give 0.25, near x, so
    // D[x] is eased. If both gaps are 0, t is NaN, both tests fail and D stays as it is.
    const double t = a / (a + b);
    if (t < 0.3) D[x] = (P[x - 1] + Q[x + 1]) / 2;
    if (t >= 0.7) D[x + 1] = (P[x] + Q[x + 2]) / 2;
  }
  // Index 8 is 400 nm and the bands are two cells apart, so the 31 bands reach index 68; the odd
  // cells between take the mean.
  for (int n = 0; n <= 30; ++n) m[8 + 2 * n][8 + 2 * n] = D[n];
  for (int n = 0; n <= 29; ++n) m[9 + 2 * n][9 + 2 * n] = (D[n] + D[n + 1]) / 2;
  const float a = m[8][8], b = m[10][10];
  // Extends the diagonal below 400 nm with the slope of its first two bands: a = 50 and b = 48
  // give 50 at index 7, rising to 57 at index 0.
  for (int i = 0; i <= 7; ++i) m[7 - i][7 - i] = a + i * (a - b) / 2;
  // Gaps along the lines parallel to the diagonal, filled in place.
  for (int i = 2; i <= 66; ++i) {
    // Walks one parallel above the diagonal, where column minus row is 68 - i, from 66 down to 2.
    // Filled cells are seen by the following j.
    const auto cell = [&](int k) -> float& { return m[k][68 - i + k]; };
    for (int j = 0; j <= i - 2; ++j) {
      const float first = cell(j), second = cell(j + 1);
      if ((first == 0) == (second == 0)) continue;
      if (first == 0) {
        // Only the zero directly before the first value is filled; those ahead of it have already
        // been passed and stay 0.
        cell(j) = second / 2;
        continue;
      }
      int f = -1;
      for (int k = j + 1; k <= i - 1; ++k) {
        if (cell(k) != 0) {
          f = k;
          break;
        }
      }
      if (f < 0) {
        // With no further value on the line, the next pass sees this half as its first value, so
        // the tail fades by halves: 8, 4, 2, 1.
        cell(j + 1) = first / 2;
      } else {
        const float w = cell(f);
        // Linear between the two known ends: 4 at j and 10 at j + 3 give 6 and 8.
        for (int k = j + 1; k < f; ++k) cell(k) = ((f - k) * first + (k - j) * w) / (f - j);
      }
    }
  }
  for (int i = 0; i <= 67; ++i) {
    m[i][i + 1] = 0.1f * m[i][i];
    m[i + 1][i] = 0.1f * m[i][i];
  }
  // Blends outward from the diagonal, so k must ascend: each cell is averaged from its inner
  // neighbour, already set by the previous pass, and its outer one. At index 68 there is no outer
  // neighbour and the cell's own value is used.
  for (int k = 1; k <= 5; ++k) {
    for (int i = 0; i <= 67 - k; ++i) {
      const int c = i + k + 1;
      m[i][c] = (m[i][c - 1] + (c == 68 ? m[i][c] : m[i][c + 1])) / 2;
      const int r = i + k + 1;
      m[r][i] = (m[r - 1][i] + (r == 68 ? m[r][i] : m[r + 1][i])) / 2;
    }
  }
  return m;
}

// Unlike the complete matrix, zeros here count as real values when interpolating. The fixed 20 on
// the diagonal becomes 140 after the painter's factor of 7, above the scale's top, so it shows as
// a white line.
GuideMatrix LinearGuideMatrix(std::span<const std::uint8_t> block) {
  GuideMatrix m{};
  MeasuredRows(block, m);
  RowsBetween(m, true);
  for (int i = 0; i < kGuideMatrixSize; ++i) m[i][i] = 20;
  return m;
}

void ProfilerHistogramOf(std::span<const float> reflection, float (&histogram)[256]) {
  std::fill(std::begin(histogram), std::end(histogram), 0.0f);
  // The level is used directly as an index, so it has to lie within 0..255.
  for (const float v : reflection) histogram[core::ProfilerLevelOf(v)] += 1;
}

// Any mode other than 0 and 1 leaves the pane black.
void DrawGuideView(gfx::Canvas& dc, gfx::Size size, int mode, std::span<const std::uint8_t> block) {
  Begin(dc, size, 12);
  if (mode == 0) {
    DrawReflectionGraph(dc, size, block);
  } else if (mode == 1) {
    DrawLogMatrix(dc, size, block);
  }
}

void DrawGuideMatrix(gfx::Canvas& dc, gfx::Size size, std::span<const std::uint8_t> block) {
  Begin(dc, size, 14);
  IsotropicMatrixMapping(dc, size);
  const GuideMatrix m = LinearGuideMatrix(block);
  for (int c = 0; c < kGuideMatrixSize; ++c) {
    for (int r = 0; r < kGuideMatrixSize; ++r) {
      // A value of 10 reaches the top of the scale, matching the bar's top label; negative values
      // come out black.
      const double z = 7.0 * m[r][c];
      if (z == 0) continue;
      FillCell(dc, 200, r, c, RainbowScale(z));
    }
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(110, 110, 110)});
  for (int i = 0; i <= 34; ++i) {
    Line(dc, 204 + 15 * i, 5, 204 + 15 * i, 515);
    Line(dc, 200, 9 + 15 * i, 710, 9 + 15 * i);
  }
  for (int i = 0; i <= 34; ++i) {
    if (const char* t = WavelengthLabel(360 + 10 * i)) dc.TextOut(15 * i - 4 + 200, 525, t);
    if (const char* t = WavelengthLabel(700 - 10 * i)) dc.TextOut(160, 15 * i - 4 + 5, t);
  }
  Frame(dc, 200, 5, 710, 515, RGB(170, 170, 170));
  ColourBar(dc, 755, 722, [](int i) { return Format("%4.1f", (20 - i) * 0.5); });
}

void DrawProfilerMap(gfx::Canvas& dc, gfx::Size size, int mode, std::span<const float> reflection,
                     std::span<const float> topography) {
  Begin(dc, size, 12);
  const int x0 = (size.cx - kProfilerSide) / 2, y0 = (size.cy - kProfilerSide) / 2;
  if (mode == 0) {
    dc.TextOut(5, 10, "Reflection");
  } else {
    dc.TextOut(5, 10, "3D");
    dc.TextOut(5, 25, "TopoGraph");
  }
  const std::span<const float> data = mode == 0 ? reflection : topography;
  const std::size_t cells = static_cast<std::size_t>(kProfilerSide) * kProfilerSide;
  // Data shorter than the full square is not drawn at all, leaving the frame and the colour bar.
  if (data.size() >= cells) {
    for (int i = 0; i < kProfilerSide; ++i) {
      for (int j = 0; j < kProfilerSide; ++j) {
        // i is the horizontal position, so consecutive values run down a column of the map.
        const double raw = data[static_cast<std::size_t>(i) * kProfilerSide + j];
        const double v = mode == 0 ? 0.025 * raw : 0.35 * raw + 35;
        dc.FillSolidRect(x0 + i, y0 + j, 1, 1, RainbowScale(v));
      }
    }
  }
  Frame(dc, x0, y0, x0 + kProfilerSide, y0 + kProfilerSide, RGB(170, 170, 170));
  ColourBar(dc, x0 + 557, x0 + 520,
            [mode](int i) { return Format("%4.0f", mode == 0 ? (20 - i) * 140.0 : (10 - i) * 35.0); });
}

void DrawProfilerHistogram(gfx::Canvas& dc, gfx::Size size, const float (&histogram)[256]) {
  Begin(dc, size, 14);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(size.cx, size.cy);
  // The negative extent turns the y axis upwards at one pixel per unit; y = -10 below therefore
  // lies under the base line.
  dc.SetViewportExt(size.cx, -size.cy);
  dc.SetViewportOrg(static_cast<int>(0.22 * size.cx), static_cast<int>(0.85 * size.cy));
  int n = 0;
  // Levels 0 and 255 are left out of the peak, so a large count at either end cannot flatten the
  // rest; their columns are cut off at 150 instead.
  for (int h = 1; h <= 254; ++h) n = std::max(n, static_cast<int>(histogram[h]));
  // The peak becomes 120 of the 150 units: n = 600 gives s = 0.2, and the top label reads 150 /
  // 0.2 = 750. Without counts s is 1, since the labels divide by it.
  const double s = n != 0 ? 150.0 / n * 0.8 : 1.0;
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(50, 50, 200)});
  for (int x = 32; x <= 224; x += 32) Line(dc, x, 0, x, 150);
  for (int y = 15; y <= 135; y += 15) Line(dc, 0, y, 256, y);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(220, 220, 0)});
  for (int h = 0; h <= 255; ++h) {
    const double height = histogram[h] * s;
    Line(dc, h, 0, h, height >= 150 ? 150 : static_cast<int>(height));
  }
  Frame(dc, 0, 0, 256, 150, RGB(0, 255, 255));
  dc.SetTextColor(RGB(150, 150, 150));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  for (int l = 0; l <= 8; ++l) dc.TextOut(32 * l - 5, -10, Format("%d", 32 * l));
  for (int m = 0; m <= 5; ++m) dc.TextOut(-35, 30 * m + 5, Format("%4.0f", 30 * m / s));
  dc.SetTextColor(RGB(250, 100, 100));
  dc.TextOut(100, 170, "Histogram");
}

}  // namespace gui::measurement
