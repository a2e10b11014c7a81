/*
 * Draws seven views of the Vexa pane from core's shared state and works out the pan-bar ranges.
 * Slot() selects the data set for the readers of the primary and export records. Views 0, 1 and 2
 * are composed off screen and kept whole in a PaintCache, view 6 keeps its colour field there, and
 * the others draw straight onto the caller's canvas. A cached picture is reused only while its
 * key, the bytes of the inputs, is unchanged. Code that writes pixels directly into an image must
 * flush the canvas on that image first.
 */
#include "gui/measurement/vexa_views.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/data/records/appearance_export.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/state/vexa_view_state.h"
#include "gui/graphs/reflectance_graphs.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::measurement {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

constexpr int kSide = core::vexa::kImageSide;

// Clamped so that a stale or negative VexaDataSet still selects a slot inside the record.
int Slot() { return std::clamp<int>(core::VexaDataSet, 0, core::vexa::kSlots - 1); }

template <class T>
T RecordAt(std::size_t offset, std::size_t index) {
  // The record is a byte buffer, so memcpy avoids the alignment and aliasing trouble of a cast
  // pointer. The index is not checked; callers must keep it inside the field.
  T v;
  std::memcpy(
      &v,
      core::VexaPrimaryRecord + static_cast<std::size_t>(Slot()) * core::vexa::kSlotSize + offset + index * sizeof(T),
      sizeof v);
  return v;
}
// The views use `line` as the horizontal and `value` as the vertical position; swapping them would
// transpose the picture.
float LAt(int line, int value) {
  return RecordAt<float>(core::vexa::kLImage, static_cast<std::size_t>(line) * kSide + static_cast<std::size_t>(value));
}
int HueTotal(int k) { return RecordAt<std::int32_t>(core::vexa::kHueSliceTotal, static_cast<std::size_t>(k)); }
int HueCount(int g, int k) {
  return RecordAt<std::int32_t>(core::vexa::kHueSliceCount, static_cast<std::size_t>(g * 24 + k));
}
// Two bytes per (g, k) pair, the L* cell and then the C* cell. For g = 2, k = 5 they are bytes 106
// and 107. A byte can exceed the 20 cells of an axis, so the painter checks the range.
int HueCell(int g, int k, int which) {
  return RecordAt<std::uint8_t>(core::vexa::kHueSliceCell, static_cast<std::size_t>((g * 24 + k) * 2 + which));
}

gfx::Font Gothic(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

void Clear(gfx::Canvas& dc, gfx::Size size) { dc.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 0, 0)); }

void Text(gfx::Canvas& dc, int x, int y, gfx::Color colour, const std::string& text) {
  dc.SetTextColor(colour);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.TextOut(x, y, text);
}

void Line(gfx::Canvas& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

// Plot coordinates of views 1 and 2 to pixels of the pane; false for a point that cannot be
// placed.
struct PlotMap {
  gfx::Size size;
  int range_x, range_y;
  float origin_x, origin_y;
  bool operator()(double x, double y, gfx::Point& p) const {
    // Works on the by-value copies of x and y, which ToPixel then turns into a pixel or refuses.
    graphs::MapToPlotRect(gfx::Rect{0, 0, size.cx, size.cy}, range_x, range_y, 1, -1, origin_x, origin_y, 1, x, y);
    return graphs::ToPixel(x, y, p);
  }
};

// Plot y points up and pane y down, so min and max put the mapped corners in order. A cell with a
// corner that cannot be placed is dropped whole.
void FillPlotCell(gfx::Canvas& dc, const PlotMap& map, double x1, double y1, double x2, double y2, gfx::Color c) {
  gfx::Point a, b;
  if (!map(x1, y1, a) || !map(x2, y2, b)) return;
  dc.FillSolidRect(gfx::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, c);
}

// While true, PaintCache neither answers nor stores, and cells go through the canvas. A change to
// one drawing path needs the matching change in the other.
bool g_reference_paint = false;

// The buffered views write their many small cells straight into the image, past the per-call
// cost of the canvas; the reference paint draws each of them with its own canvas call.
// Pixels [x0, x1) x [y0, y1), normalised, inside `bounds`.
void FillImageRect(gfx::Image& image, gfx::Size bounds, int x0, int y0, int x1, int y1, gfx::Color c) {
  // Corners are ordered, then clipped to pane and image, so SetPixel gets only coordinates inside.
  // Right and bottom edges are exclusive: neighbours sharing an edge do not overlap, and a cell
  // from x = 10 to 10 sets no pixel.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min({x1, bounds.cx, image.Width()});
  y1 = std::min({y1, bounds.cy, image.Height()});
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) image.SetPixel(x, y, c);
}

// A plot cell as FillPlotCell draws it, written into the image.
void FillPlotCellDirect(gfx::Image& image, gfx::Size size, const PlotMap& map, double x1, double y1, double x2,
                        double y2, gfx::Color c) {
  gfx::Point a, b;
  if (!map(x1, y1, a) || !map(x2, y2, b)) return;
  FillImageRect(image, size, a.x, a.y, b.x, b.y, c);
}

// The pixels an Ellipse(x - r, y - r, x + r, y + r) outline with `pen` and no brush sets,
// relative to (x, y): learnt once from the canvas itself, so that stamping them is that call.
struct EllipseStamp {
  std::vector<gfx::Point> offsets;
  int reach = 0;
};
// Draws the outline in the middle of a 32 x 32 black image and records each pixel that is no
// longer black. The pen must therefore not be black, and the outline must fit within the scratch
// image. `reach` is the largest offset on either axis.
EllipseStamp LearnEllipseStamp(const gfx::Pen& pen, int r) {
  constexpr int kCentre = 16;
  gfx::Image scratch = gfx::Image::Create(2 * kCentre, 2 * kCentre);
  {
    gfx::Canvas c(scratch);
    c.FillSolidRect(0, 0, 2 * kCentre, 2 * kCentre, RGB(0, 0, 0));
    c.SelectStockObject(gfx::NULL_BRUSH);
    c.SelectPen(pen);
    c.Ellipse(kCentre - r, kCentre - r, kCentre + r, kCentre + r);
    c.Flush();
  }
  EllipseStamp stamp;
  for (int y = 0; y < 2 * kCentre; ++y)
    for (int x = 0; x < 2 * kCentre; ++x)
      if (scratch.GetPixel(x, y) != RGB(0, 0, 0)) {
        stamp.offsets.push_back({x - kCentre, y - kCentre});
        stamp.reach = std::max({stamp.reach, std::abs(x - kCentre), std::abs(y - kCentre)});
      }
  return stamp;
}

// A view's last picture with the inputs it was drawn from, byte for byte: painted again from
// the same inputs (an expose, a repaint of the window) the picture is copied, not drawn; any
// change of the record, the slot, the zoom, the pan, the 3-D view or the pane draws anew.
struct PaintCache {
  std::vector<unsigned char> key;
  gfx::Image picture;
  LImageFigures l_image;
  L3dFigures mesh;
  // Compares the full key bytes, not a hash, so different inputs cannot be taken for the same. A
  // null picture marks an entry not yet filled.
  bool Holds(const std::vector<unsigned char>& k) const { return !g_reference_paint && !picture.IsNull() && k == key; }
  void Keep(std::vector<unsigned char>&& k, const gfx::Image& p) {
    if (g_reference_paint) return;
    key = std::move(k);
    picture = p;
  }
};

// Views 0, 1, 2 and 6.
PaintCache g_paint_cache[4];

// Collects the raw bytes of a view's inputs. If a view reads something that is not added to its
// key, a change of it leaves the old picture on the pane.
class PaintKey {
 public:
  explicit PaintKey(gfx::Size size) { Add(size.cx).Add(size.cy).Add(Slot()); }
  template <class T>
  PaintKey& Add(const T& v) {
    // Padding bytes and pointer values would take part in the comparison too, so plain data
    // belongs here.
    return Bytes(&v, sizeof v);
  }
  PaintKey& Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
    return *this;
  }
  PaintKey& SlotRecord(std::size_t offset, std::size_t n) {
    return Bytes(core::VexaPrimaryRecord + static_cast<std::size_t>(Slot()) * core::vexa::kSlotSize + offset, n);
  }
  std::vector<unsigned char> Take() { return std::move(bytes_); }

 private:
  std::vector<unsigned char> bytes_;
};
constexpr std::size_t kLImageBytes = sizeof(float) * kSide * kSide;

// Views 3, 4, 6 and 7 plot in logical units with y upwards.
void Anisotropic(gfx::Canvas& dc, gfx::Size size, int ext_x, int ext_y, int org_x, int org_y) {
  // The mode comes first because the extents have no effect in MM_TEXT. The negative viewport
  // height makes y point up; the origin is in device pixels.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(ext_x, ext_y);
  dc.SetViewportExt(size.cx, -size.cy);
  dc.SetViewportOrg(org_x, org_y);
}
void EndAnisotropic(gfx::Canvas& dc) {
  dc.SetMapMode(gfx::MM_TEXT);
  dc.SetViewportOrg(0, 0);
}

double YOf(double l) {
  const double cut = 116.0 * std::cbrt(0.008856) - 16.0;
  const double y = l > cut ? std::pow((l + 16.0) / 116.0, 3.0) : l / 903.29;
  return 100.0 * y;
}

// Shared by views 3 and 7: the panel layout of hue range k and its cells.
template <class CellValue>
void DrawHueDistribution(gfx::Canvas& dc, gfx::Size size, CellValue cells) {
  // `cells` receives the hue range and a function that paints one cell, so views 3 and 7 differ
  // only in their source of values. Each panel paints cells first, then grid, frame and labels
  // over them.
  Clear(dc, size);
  for (int k = 0; k < 24; ++k) {
    // Six panels across and four down, 15 degrees of hue each. k = 7 gives u = 1, w = 1, with its
    // origin at 1200/6700 of the pane width and 2430/5172 of the height.
    const int u = k % 6, w = k / 6;
    Anisotropic(dc, size, 6700, 5172, static_cast<int>(static_cast<double>(size.cx) * (1100 * u + 100) / 6700),
                static_cast<int>(static_cast<double>(size.cy) * (1300 * w + 1130) / 5172));
    cells(k, [&](int l, int c, double v) {
      // The form !(v >= 2) also drops a value that is not a number. Indexes 0 to 19 are steps of
      // 10 in L* or C*, since 1000 units carry an axis from 0 to 200.
      if (!(v >= 2) || l < 0 || l > 19 || c < 0 || c > 19) return;
      dc.FillSolidRect(gfx::Rect{50 * c, 50 * l, 50 * (c + 1), 50 * (l + 1)}, VexaScaleColour(v));
    });
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(50, 50, 50)});
    for (int m = 1; m <= 19; ++m) {
      Line(dc, 50 * m, 0, 50 * m, 1000);
      Line(dc, 0, 50 * m, 1000, 50 * m);
    }
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(150, 150, 150)});
    dc.MoveTo(0, 0);
    for (gfx::Point p : {gfx::Point{1000, 0}, gfx::Point{1000, 1000}, gfx::Point{0, 1000}, gfx::Point{0, 0}})
      dc.LineTo(p);
    dc.SelectFont(Gothic(60));
    const gfx::Color label = RGB(200, 200, 100);
    Text(dc, -70, 1080, label, "L*");
    Text(dc, 980, -65, label, "C*");
    Text(dc, 380, 1080, label, Format("h deg.:%3d - %3d", 15 * k, 15 * k + 15));
    const int total = HueTotal(k);
    Text(dc, 20, 970, label, Format("F:%d", total));
    double sum = 0;
    // R is the share of the ten counts in the range's total: counts adding up to 30 with a total
    // of 40 print 0.750. A total below 1 prints dashes instead of dividing.
    for (int g = 0; g < 10; ++g) sum += HueCount(g, k);
    Text(dc, 20, 910, label, total < 1 ? std::string("R:-.---") : Format("R:%5.3f", sum / total));
    dc.SelectFont(Gothic(36));
    const gfx::Color axis = RGB(180, 180, 180);
    Text(dc, -70, 15, axis, "  0");
    Text(dc, -70, 515, axis, "100");
    Text(dc, -70, 1015, axis, "200");
    Text(dc, -10, -20, axis, "0");
    Text(dc, 470, -20, axis, "100");
    Text(dc, 970, -20, axis, "200");
  }
  EndAnisotropic(dc);
}

}  // namespace

// Runs through black, blue, cyan, green, yellow, red, magenta and white, with one channel moving
// in each band of ten. With factor 256, v = 5 gives blue 128 and v = 45 gives (255, 128, 0).
gfx::Color VexaScaleColour(double v, int factor) {
  auto c = [factor](double x) { return std::min(static_cast<int>(x * factor / 10), 255); };
  // Factor 256 colours any value above zero, other factors start at 2. The negated tests send a
  // value that is not a number to black before it could be cast to int.
  if (factor == 256 ? !(v > 0) : !(v >= 2)) return RGB(0, 0, 0);
  if (v < 10) return RGB(0, 0, c(v));
  if (v < 20) return RGB(0, c(v - 10), 255);
  if (v < 30) return RGB(0, 255, c(30 - v));
  if (v < 40) return RGB(c(v - 30), 255, 0);
  if (v < 50) return RGB(255, c(50 - v), 0);
  if (v < 60) return RGB(255, 0, c(v - 50));
  if (v < 70) return RGB(255, c(v - 60), 255);
  return RGB(255, 255, 255);
}

// Draws each L* value as a grey block and returns mean and deviation of L* and Y. The figures
// cover only the blocks drawn, so they change with zoom and pan.
LImageFigures DrawLImageView(gfx::Canvas& dc, gfx::Size size) {
  // Set before the cache can return early, so the size from which SetVexaZoom computes the bars is
  // right on either path.
  core::PictureWidth = core::PictureHeight = kSide;
  PaintCache& cache = g_paint_cache[0];
  std::vector<unsigned char> key = PaintKey(size)
                                       .Add(core::VexaZoomLevel)
                                       .Add(core::VexaPanX)
                                       .Add(core::VexaPanY)
                                       .SlotRecord(core::vexa::kLImage, kLImageBytes)
                                       .Take();
  if (cache.Holds(key)) {
    dc.BitBlt(0, 0, size.cx, size.cy, cache.picture, 0, 0, gfx::SRCCOPY);
    return cache.l_image;
  }
  gfx::Image bitmap = gfx::Image::Create(std::max(size.cx, 1), std::max(size.cy, 1));
  gfx::Canvas mem(bitmap);
  Clear(mem, size);
  const int z = 1 << std::clamp<int>(core::VexaZoomLevel, 0, core::kVexaZoomLevels - 1);
  // Centres the picture. For 600 values in an 800-pixel pane, z = 1 gives x0 = 100 and z = 4 gives
  // x0 = -800, so without pan column 200 lands on pixel 0.
  const int x0 = (size.cx - kSide * z) / 2, y0 = (size.cy - kSide * z) / 2;
  std::vector<float> drawn;
  drawn.reserve(static_cast<std::size_t>(kSide) * kSide);
  for (int i = 0; i < kSide; ++i) {
    const int left = x0 + z * (i + core::VexaPanX);
    // A block the pane would cut is neither drawn nor counted.
    if (left < 0 || left + z > size.cx) continue;
    for (int j = 0; j < kSide; ++j) {
      const int top = y0 + z * (j + core::VexaPanY);
      if (top < 0 || top + z > size.cy) continue;
      const float l = LAt(i, j);
      // Below black and above white saturate; a value that is not a number draws black.
      const int g = std::isfinite(l) ? static_cast<int>(std::clamp(l, 0.0f, 255.0f)) : 0;
      if (!g_reference_paint)
        FillImageRect(bitmap, size, left, top, left + z, top + z, RGB(g, g, g));
      else if (z == 1)
        mem.SetPixel(left, top, RGB(g, g, g));
      else
        mem.FillSolidRect(left, top, z, z, RGB(g, g, g));
      drawn.push_back(l);
    }
  }
  LImageFigures f;
  f.drawn = static_cast<int>(drawn.size());
  if (f.drawn > 0) {
    float sum_l = 0, sum_y = 0;
    for (float l : drawn) {
      sum_l += static_cast<float>(static_cast<double>(l));
      sum_y += static_cast<float>(YOf(l));
    }
    f.l_average = sum_l / static_cast<float>(f.drawn);
    f.y_average = sum_y / static_cast<float>(f.drawn);
    float dev_l = 0, dev_y = 0;
    for (float l : drawn) {
      dev_l += static_cast<float>((l - f.l_average) * (l - f.l_average));
      dev_y += static_cast<float>((YOf(l) - f.y_average) * (YOf(l) - f.y_average));
    }
    // Divides by the count itself, not by count - 1; the test on f.drawn keeps an empty pane from
    // dividing by zero.
    f.l_deviation = std::sqrt(dev_l / static_cast<float>(f.drawn));
    f.y_deviation = std::sqrt(dev_y / static_cast<float>(f.drawn));
  }
  mem.SelectFont(Gothic(24));
  Text(mem, 300, 50, RGB(250, 250, 180), Format("L*average = %6.2f  L*deviation = %6.2f", f.l_average, f.l_deviation));
  Text(mem, 300, 80, RGB(250, 250, 180), Format("Y average = %6.2f  Y deviation = %6.2f", f.y_average, f.y_deviation));
  mem.Flush();
  dc.BitBlt(0, 0, size.cx, size.cy, bitmap, 0, 0, gfx::SRCCOPY);
  cache.Keep(std::move(key), bitmap);
  cache.l_image = f;
  return f;
}

// Counts how many values of each picture column fall in each L* row and draws the counts as a
// colour map. The histogram is shared state in core, so it is rebuilt before the cache is asked,
// even if the picture is then just copied.
void DrawLProjectionView(gfx::Canvas& dc, gfx::Size size) {
  std::memset(core::LProjectionHistogram, 0, sizeof core::LProjectionHistogram);
  for (int x = 0; x < kSide; ++x)
    for (int j = 0; j < kSide; ++j) {
      const float l = LAt(x, j);
      // L* outside the histogram's rows is not counted.
      if (!(l >= 0.0f && l < 201.0f)) continue;
      // L* is cut to a whole number, so 57.8 counts in row 57. The count stops at the 16-bit
      // maximum instead of wrapping to a negative one.
      auto& cell = core::LProjectionHistogram[static_cast<int>(l)][x];
      if (cell < INT16_MAX) ++cell;
    }
  PaintCache& cache = g_paint_cache[1];
  std::vector<unsigned char> key = PaintKey(size).SlotRecord(core::vexa::kLImage, kLImageBytes).Take();
  if (cache.Holds(key)) {
    dc.BitBlt(0, 0, size.cx, size.cy, cache.picture, 0, 0, gfx::SRCCOPY);
    return;
  }
  gfx::Image bitmap = gfx::Image::Create(std::max(size.cx, 1), std::max(size.cy, 1));
  gfx::Canvas mem(bitmap);
  Clear(mem, size);
  mem.IntersectClipRect(0, 0, size.cx, size.cy);
  const PlotMap map{size, 1600, 1400, 0.07f, 6.0f / 7.0f};
  mem.SelectFont(Gothic(14));
  for (int e = 6; e <= 210; ++e) FillPlotCell(mem, map, 1300, e + 890, 1350, e + 892, VexaScaleColour(e / 3.0));
  auto poly = [&](std::initializer_list<std::pair<int, int>> points) {
    bool first = true;
    for (auto [x, y] : points) {
      gfx::Point p;
      if (!map(x, y, p)) return;
      if (first)
        mem.MoveTo(p);
      else
        mem.LineTo(p);
      first = false;
    }
  };
  mem.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(150, 150, 150)});
  poly({{1300, 1100}, {1350, 1100}, {1350, 890}, {1300, 890}, {1300, 1100}});
  for (int y : {1100, 995, 890}) poly({{1355, y}, {1375, y}});
  auto text = [&](int x, int y, const char* s) {
    gfx::Point p;
    if (map(x, y, p)) Text(mem, p.x, p.y, RGB(255, 255, 255), s);
  };
  text(1385, 1115, "0.5%");
  text(1385, 1010, "0.05%");
  text(1385, 910, "0");
  // Cells may be written straight into the bitmap from here on, so earlier canvas work has to be
  // in it first.
  mem.Flush();
  for (int b = 0; b < 199; ++b)
    for (int d = 0; d < kSide - 1; ++d) {
      const int k1 = core::LProjectionHistogram[b][d], k2 = core::LProjectionHistogram[b + 1][d];
      const int k3 = core::LProjectionHistogram[b][d + 1], k4 = core::LProjectionHistogram[b + 1][d + 1];
      if (k1 == 0 && k2 == 0 && k3 == 0 && k4 == 0) continue;
      // The fourth root makes small counts visible beside large ones: 1, 16 and 81 give 10, 20 and
      // 30.
      const double v1 = 10 * std::pow(k1, 0.25), v2 = 10 * std::pow(k2, 0.25);
      const double v3 = 10 * std::pow(k3, 0.25), v4 = 10 * std::pow(k4, 0.25);
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
          // Bilinear blend: p and q follow L* in the two columns, and v goes across from p to q.
          // With v1 = 10, v2 = 20, v3 = v4 = 0, i = 2 and j = 1, p = 14, q = 0 and v = 11.2.
          const double p = v1 + (v2 - v1) * i / 5, q = v3 + (v4 - v3) * i / 5, v = p + (q - p) * j / 5;
          if (v < 2) continue;
          // A column is 2 plot units wide and an L* step 5 high, each cut in five: d = 100, j = 1
          // starts at 100.2 * 2 = 200.4.
          const double x1 = (d + 0.2 * j) * 2, y1 = (b + 0.2 * i) * 5;
          const double x2 = (d + 0.2 * (j + 1)) * 2, y2 = (b + 0.2 * (i + 1)) * 5;
          if (g_reference_paint)
            FillPlotCell(mem, map, x1, y1, x2, y2, VexaScaleColour(v));
          else
            FillPlotCellDirect(bitmap, size, map, x1, y1, x2, y2, VexaScaleColour(v));
        }
    }
  for (int k = 1; k <= 14; ++k) poly({{80 * k, 0}, {80 * k, 1000}});
  for (int k = 1; k <= 19; ++k) poly({{0, 50 * k}, {1200, 50 * k}});
  poly({{0, 0}, {1200, 0}, {1200, 1000}, {0, 1000}, {0, 0}});
  text(-60, 562, "\u2191");
  text(-60, 462, "\u2193");
  text(-75, 512, " L*");
  text(-55, 15, "  0");
  text(-55, 1015, "200");
  text(-10, -15, "0");
  text(1180, -15, "600");
  text(570, -20, "\u2190 X \u2192");
  mem.Flush();
  dc.BitBlt(0, 0, size.cx, size.cy, bitmap, 0, 0, gfx::SRCCOPY);
  cache.Keep(std::move(key), bitmap);
}

// The square of image points shown in 3-D. It fills about 1000 units, so a wider step means fewer
// points. For a picture of 600 without pan, levels 0 and 1 give step 2, n = 501, x0 = 300 - 250 =
// 50; level 3 gives step 8, n = 126, x0 = 237. The square may reach past the image.
L3dWindow VexaL3dWindow() {
  L3dWindow w;
  const int level = std::clamp<int>(core::VexaZoomLevel, 0, core::kVexaZoomLevels - 1);
  w.step = level <= 1 ? 2 : 1 << level;
  w.n = static_cast<int>(1000.0 / w.step + 1);
  w.x0 = core::PictureWidth / 2 - w.n / 2 - core::VexaPanX;
  w.y0 = core::PictureHeight / 2 - w.n / 2 - core::VexaPanY;
  return w;
}

// Draws L* as a height mesh with a mark on each point, peaks in their own colour. Besides the
// image, the key holds the 3-D view state and the peak map, because mesh and marks depend on them.
L3dFigures DrawL3dView(gfx::Canvas& dc, gfx::Size size) {
  core::PictureWidth = core::PictureHeight = kSide;
  PaintCache& cache = g_paint_cache[2];
  std::vector<unsigned char> key =
      PaintKey(size)
          .Add(core::VexaZoomLevel)
          .Add(core::VexaPanX)
          .Add(core::VexaPanY)
          .Add(core::View3DState)
          .SlotRecord(core::vexa::kLImage, kLImageBytes)
          .Bytes(core::AppearanceExportRecord.PeakMap[Slot()], sizeof core::AppearanceExportRecord.PeakMap[0])
          .Take();
  if (cache.Holds(key)) {
    dc.BitBlt(0, 0, size.cx, size.cy, cache.picture, 0, 0, gfx::SRCCOPY);
    return cache.mesh;
  }
  gfx::Image bitmap = gfx::Image::Create(std::max(size.cx, 1), std::max(size.cy, 1));
  gfx::Canvas mem(bitmap);
  Clear(mem, size);
  mem.IntersectClipRect(0, 0, size.cx, size.cy);
  mem.SelectFont(Gothic(14));
  const PlotMap map{size, 1300, 800, 0.5f, 0.5f};
  auto at = [&](double x, double y, double z, gfx::Point& p) {
    double u = 0, v = 0;
    graphs::ProjectViewPoint(x, y, z, u, v);
    return map(u, v, p);
  };
  auto line3 = [&](std::initializer_list<std::array<double, 3>> points) {
    bool first = true;
    for (const auto& q : points) {
      gfx::Point p;
      if (!at(q[0], q[1], q[2], p)) return;
      if (first)
        mem.MoveTo(p);
      else
        mem.LineTo(p);
      first = false;
    }
  };
  mem.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(50, 50, 200)});
  for (int k = 0; k <= 62; ++k) {
    const double g = 16 * k;
    line3({{g, 0, 0}, {g, 1000, 0}});
    line3({{g, 0, 0}, {g, 0, 500}});
    line3({{0, g, 0}, {1000, g, 0}});
    line3({{0, g, 0}, {0, g, 500}});
  }
  for (int k = 0; k <= 19; ++k) {
    const double z = 25 * k;
    line3({{0, 0, z}, {0, 1000, z}});
    line3({{0, 0, z}, {1000, 0, z}});
  }
  mem.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(0, 255, 255)});
  line3({{0, 0, 0}, {0, 1000, 0}, {1000, 1000, 0}, {1000, 0, 0}, {0, 0, 0}});
  line3({{0, 0, 0}, {0, 0, 500}, {0, 1000, 500}, {0, 1000, 0}});
  line3({{0, 0, 0}, {0, 0, 500}, {1000, 0, 500}, {1000, 0, 0}});

  const L3dWindow w = VexaL3dWindow();
  const int slot = Slot();
  // Each window point once: whether it lies in the image with a finite height, and where it
  // projects; the two line passes and the marks reuse it.
  struct MeshPoint {
    bool taken = false, placed = false;
    float height = 0;
    gfx::Point p;
  };
  const std::size_t n = static_cast<std::size_t>(std::max(w.n, 0));
  std::vector<MeshPoint> mesh(n * n);
  for (int i = 0; i < w.n; ++i)
    for (int j = 0; j < w.n; ++j) {
      const int x = w.x0 + i, y = w.y0 + j;
      MeshPoint& m = mesh[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)];
      // Points outside the image keep taken = false; the PeakMap access further down relies on
      // this for its index range.
      if (x < 0 || x >= kSide || y < 0 || y >= kSide) continue;
      m.height = LAt(x, y);
      m.taken = std::isfinite(m.height);
      // One L* is 2.5 units high, so L* 200 reaches the top of the 500-unit walls. Positions count
      // from the window's corner, which keeps the mesh inside the box while panning.
      if (m.taken)
        m.placed = at(static_cast<double>(i) * w.step, static_cast<double>(j) * w.step, m.height * 500.0 / 200.0, m.p);
    }
  auto point_at = [&](int i, int j) -> const MeshPoint& {
    return mesh[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)];
  };
  mem.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(100, 100, 0)});
  std::vector<gfx::Point> run;
  run.reserve(n);
  // Pass 0 joins points along j, pass 1 along i. A skipped point does not break a line: the points
  // on either side of it are joined directly.
  for (int pass = 0; pass < 2; ++pass)
    for (int a = 0; a < w.n; ++a) {
      bool first = true;
      run.clear();
      for (int b = 0; b < w.n; ++b) {
        const MeshPoint& m = pass == 0 ? point_at(a, b) : point_at(b, a);
        if (!m.taken || !m.placed) continue;
        if (!g_reference_paint) {
          run.push_back(m.p);
          continue;
        }
        if (first)
          mem.MoveTo(m.p);
        else
          mem.LineTo(m.p);
        first = false;
      }
      // A thin solid pen strokes a polyline segment by segment, as the line calls do.
      if (!g_reference_paint && run.size() >= 2) mem.Polyline(run);
    }
  mem.SelectStockObject(gfx::NULL_BRUSH);
  const gfx::Pen peak{gfx::PS_SOLID, 1, RGB(255, 50, 255)}, plain{gfx::PS_SOLID, 1, RGB(230, 230, 0)};
  static const EllipseStamp peak_stamp = LearnEllipseStamp(peak, 2), plain_stamp = LearnEllipseStamp(plain, 1);
  const gfx::Size bounds{std::min(size.cx, bitmap.Width()), std::min(size.cy, bitmap.Height())};
  // Marks are set directly in the bitmap below; lines still pending in the canvas could otherwise
  // land on top of them.
  mem.Flush();
  double sum_z = 0;
  int count = 0;
  for (int i = 0; i < w.n; ++i)
    for (int j = 0; j < w.n; ++j) {
      const MeshPoint& m = point_at(i, j);
      if (!m.taken) continue;
      sum_z += m.height * 500.0 / 200.0;
      ++count;
      if (!m.placed) continue;
      const gfx::Point p = m.p;
      const bool is_peak = core::AppearanceExportRecord.PeakMap[slot][w.x0 + i][w.y0 + j] == 1;
      const int r = is_peak ? 2 : 1;
      const EllipseStamp& stamp = is_peak ? peak_stamp : plain_stamp;
      // With one pixel of slack, a mark wholly outside is skipped, one wholly inside is stamped,
      // and one across the border goes to the canvas, which clips it.
      const int reach = stamp.reach + 1;
      // A mark wholly outside the pane draws nothing.
      if (!g_reference_paint &&
          (p.x + reach < 0 || p.y + reach < 0 || p.x - reach >= bounds.cx || p.y - reach >= bounds.cy))
        continue;
      if (!g_reference_paint && p.x - reach >= 0 && p.y - reach >= 0 && p.x + reach < bounds.cx &&
          p.y + reach < bounds.cy) {
        const gfx::Color c = (is_peak ? peak : plain).color;
        for (gfx::Point o : stamp.offsets) bitmap.SetPixel(p.x + o.x, p.y + o.y, c);
        continue;
      }
      mem.SelectPen(is_peak ? peak : plain);
      mem.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
      // Flushed for each mark, so canvas marks and stamped marks overlap in loop order.
      mem.Flush();
    }
  // S.I. is the mean height in drawing units, so a mean L* of 40 gives 100. Points that have a
  // height but no pixel are included; without any point it is 0.
  const L3dFigures figures{w, count, count > 0 ? sum_z / count : 0.0};
  const gfx::Color yellow = RGB(255, 255, 0);
  Text(mem, 10, 10, yellow, Format("S.I. = %5.2f", figures.si));
  Text(mem, 10, 25, yellow, Format("X = %3d - %3d  DX = %d", w.x0, w.x0 + w.n, w.n));
  Text(mem, 10, 40, yellow, Format("Y = %3d - %3d  DY = %d", w.y0, w.y0 + w.n, w.n));
  mem.Flush();
  dc.BitBlt(0, 0, size.cx, size.cy, bitmap, 0, 0, gfx::SRCCOPY);
  cache.Keep(std::move(key), bitmap);
  cache.mesh = figures;
  return figures;
}

void DrawActDistributionView(gfx::Canvas& dc, gfx::Size size) {
  DrawHueDistribution(dc, size, [](int k, auto cell) {
    // The fourth root lifts small counts: 225 gives 40 * (225 / 3600)^0.25 = 20. Negative counts
    // become 0, since their root would not be a number.
    for (int g = 0; g < 10; ++g)
      cell(HueCell(g, k, 0), HueCell(g, k, 1), 40 * std::pow(std::max(HueCount(g, k), 0) / 3600.0, 0.25));
  });
}

void DrawCalDistributionView(gfx::Canvas& dc, gfx::Size size) {
  const int slot = Slot();
  DrawHueDistribution(dc, size, [slot](int k, auto cell) {
    for (int l = 0; l < 20; ++l)
      for (int c = 0; c < 20; ++c) {
        const double d = core::AppearanceExportRecord.ColourDistribution[slot][l][c][k];
        // The stored value goes under the root without a divisor: 0.0625 gives 40 * 0.5 = 20.
        if (d > 0) cell(l, c, 40 * std::pow(d, 0.25));
      }
  });
}

// Plots 298 samples 4 units apart, the last at 1188 inside a frame of 1192, and marks the highest
// with a dotted upright line.
void DrawFrequencyView(gfx::Canvas& dc, gfx::Size size) {
  Clear(dc, size);
  Anisotropic(dc, size, 1430, 1200, static_cast<int>(static_cast<double>(size.cx) * 100 / 1430),
              static_cast<int>(static_cast<double>(size.cy) * 1150 / 1200));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(110, 110, 110)});
  dc.MoveTo(0, 0);
  for (gfx::Point p : {gfx::Point{1192, 0}, gfx::Point{1192, 1000}, gfx::Point{0, 1000}, gfx::Point{0, 0}})
    dc.LineTo(p);
  for (int m = 1; m <= 11; ++m) Line(dc, 99 * m, 1000, 99 * m, 0);
  for (int m = 1; m <= 9; ++m) Line(dc, 1192, 100 * m, 0, 100 * m);
  float f[298];
  for (int i = 0; i < 298; ++i) f[i] = RecordAt<float>(core::vexa::kFrequencyCurve, static_cast<std::size_t>(i));
  // Starting at zero, a curve without a positive sample keeps max = 0 and at = 0. Of equal peaks
  // the first wins.
  float max = 0;
  int at = 0;
  for (int i = 0; i < 298; ++i)
    if (f[i] > max) {
      max = f[i];
      at = i;
    }
  // Leaves headroom above the peak: a maximum of 0.5 gives a scale of 0.6, the peak at height 833
  // and labels 0.06 apart. A maximum of zero uses 1 to avoid dividing by zero.
  const double scale = max == 0 ? 1.0 : 1.2 * max;
  auto y = [scale](float v) {
    const double d = 1000.0 * v / scale;
    // Casting a value outside the range of int is undefined, so it is clamped first, and a
    // non-finite one goes to 0.
    return std::isfinite(d) ? static_cast<int>(std::clamp(d, -1e6, 1e6)) : 0;
  };
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(220, 220, 0)});
  for (int i = 0; i < 297; ++i) Line(dc, 4 * i, y(f[i]), 4 * i + 4, y(f[i + 1]));
  dc.SelectPen(gfx::Pen{gfx::PS_DOT, 1, RGB(250, 50, 250)});
  Line(dc, 4 * at, 0, 4 * at, 1000);
  dc.SelectFont(Gothic(32));
  Text(dc, 0, 1050, RGB(220, 220, 100), Format("MAX. = %5.3f", max));
  Text(dc, 300, 1050, RGB(220, 220, 100), Format("P.P. = %3d", at));
  Text(dc, 600, 1090, RGB(150, 220, 220), Format("PARTICLE. = %6.2f", RecordAt<float>(core::vexa::kMmValues, 3)));
  Text(dc, 600, 1050, RGB(150, 220, 220), Format("PARTICLE. = %6.2f", RecordAt<float>(core::vexa::kMmValues, 4)));
  dc.SelectFont(Gothic(24));
  for (int m = 0; m <= 10; ++m) Text(dc, -70, 100 * m + 10, RGB(180, 180, 180), Format("%5.3f", m * scale / 10));
  EndAnisotropic(dc);
}

// Draws the peak distribution as a colour field under a grid, with a colour scale and labels. Only
// the field is cached. It is copied from the cache, computed into `cells` or, in reference paint,
// filled on `dc` cell by cell.
void DrawPeakProfileView(gfx::Canvas& dc, gfx::Size size) {
  Clear(dc, size);
  auto map = [&size](gfx::Canvas& c) {
    Anisotropic(c, size, 1200, 1000, static_cast<int>(static_cast<double>(size.cx) * 100 / 1200),
                static_cast<int>(static_cast<double>(size.cy) * 900 / 1000));
  };
  // The cells go first onto the cleared pane and nothing else overlaps them before the grid:
  // they are drawn into a black image under the same mapping and copied in one transfer.
  gfx::Image cells;
  // The mapping is separable: the device column of each logical x and row of each logical y
  // of the cells, from the canvas's own mapping.
  std::vector<int> column(801), row(801);
  PaintCache& cache = g_paint_cache[3];
  const auto& d = core::AppearanceExportRecord.PeakDistribution[Slot()];
  std::vector<unsigned char> key = PaintKey(size).Bytes(d, sizeof d).Take();
  const bool cached = cache.Holds(key);
  if (cached) cells = cache.picture;
  if (!g_reference_paint && !cached) {
    cells = gfx::Image::Create(std::max(size.cx, 1), std::max(size.cy, 1));
    gfx::Canvas cell_map(cells);
    map(cell_map);
    // Mapping 801 positions per axis once replaces mapping the corners of up to 39 * 39 * 400 =
    // 608,400 cells.
    for (int k = 0; k <= 800; ++k) {
      column[static_cast<std::size_t>(k)] = cell_map.LPtoDP(gfx::Point{k, 0}).x;
      row[static_cast<std::size_t>(k)] = cell_map.LPtoDP(gfx::Point{0, k}).y;
    }
  }
  map(dc);
  dc.SelectFont(Gothic(15));
  for (int a = 0; a < 39 && !cached; ++a)
    for (int b = 0; b < 39; ++b) {
      const double A = d[b][a], B = d[b][a + 1], C = d[b + 1][a], E = d[b + 1][a + 1];
      if (A == 0 && B == 0 && C == 0 && E == 0) continue;  // all black, as the cleared pane
      for (int s = 0; s < 20; ++s)
        for (int t = 0; t < 20; ++t) {
          // Each square is split along the diagonal A to E, where the value is p. Above it v runs
          // from p to the edge C-E, below it from the edge A-B to p; the two conditions keep both
          // divisors at 1 or more. For A = 0, B = 8, E = 4, s = 10, t = 5: p = 2, q = 4 and v = 4
          // - 2 * 5 / 10 = 3.
          const double p = A + (E - A) * s / 20;
          double v = p;
          if (s < t) {
            const double q = C + (E - C) * s / 20;
            v = p + (q - p) * (t - s) / (20 - s);
          } else if (t < s) {
            const double q = A + (B - A) * s / 20;
            v = q + (p - q) * t / s;
          }
          // Square-root scale: 3 gives 34.6, and 12.25 gives 70, the top of the scale.
          const double c = v > 0 ? 20 * std::sqrt(v) : 0;
          if (!(c > 0)) continue;
          const gfx::Rect cell{20 * a + s, 20 * b + t, 20 * a + s + 1, 20 * b + t + 1};
          if (g_reference_paint) {
            dc.FillSolidRect(cell, VexaScaleColour(c, 256));
          } else {
            auto at = [](const std::vector<int>& device, int k) { return device[static_cast<std::size_t>(k)]; };
            FillImageRect(cells, size, at(column, cell.left), at(row, cell.top), at(column, cell.right),
                          at(row, cell.bottom), VexaScaleColour(c, 256));
          }
        }
    }
  if (!g_reference_paint) {
    if (!cached) cache.Keep(std::move(key), cells);
    // The copy works in pixels, so the upward mapping is lifted for it and set again for the grid
    // and labels.
    dc.SetMapMode(gfx::MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.BitBlt(0, 0, size.cx, size.cy, cells, 0, 0, gfx::SRCCOPY);
    map(dc);
  }
  for (int k = 0; k < 800; ++k) {
    gfx::Color c = RGB(0, 0, 0);
    // The strip agrees with its labels: label m shows (0.35 * m)^2, whose colour value 20 * 0.35 *
    // m = 7 * m is the one painted at height 80 * m.
    graphs::RainbowColour(70.0 * k / 800, c);
    dc.FillSolidRect(gfx::Rect{950, k, 980, k + 1}, c);
  }
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(100, 100, 100)});
  for (int m = 1; m <= 39; ++m) {
    Line(dc, 20 * m, 0, 20 * m, 800);
    Line(dc, 0, 20 * m, 800, 20 * m);
  }
  Line(dc, 0, 0, 800, 800);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(180, 180, 180)});
  dc.MoveTo(0, 0);
  for (gfx::Point p : {gfx::Point{800, 0}, gfx::Point{800, 800}, gfx::Point{0, 800}, gfx::Point{0, 0}}) dc.LineTo(p);
  dc.MoveTo(950, 0);
  for (gfx::Point p : {gfx::Point{980, 0}, gfx::Point{980, 800}, gfx::Point{950, 800}, gfx::Point{950, 0}})
    dc.LineTo(p);
  for (int m = 0; m <= 10; ++m) {
    Line(dc, 80 * m, 0, 80 * m, 10);
    Line(dc, 0, 80 * m, 10, 80 * m);
    Line(dc, 980, 80 * m, 990, 80 * m);
  }
  for (int m = 0; m <= 10; ++m) {
    Text(dc, 80 * m - 14, -10, RGB(120, 120, 150), Format("%4.1f", 20.0 * m));
    Text(dc, -43, 80 * m + 5, RGB(120, 120, 150), Format("%4.1f", 20.0 * m));
    Text(dc, 1005, 80 * m + 5, RGB(120, 120, 150), Format("%5.2f(%%)", (0.35 * m) * (0.35 * m)));
  }
  const gfx::Color green = RGB(150, 240, 150);
  Text(dc, 652, -40, green, "Peak Profile Distribution");
  Text(dc, -50, 850, green, "Peak Hight");
  Text(dc, -50, 830, green, "Distribution");
  Text(dc, 930, 830, green, "Distribution(%)");
  Text(dc, 660, 820, RGB(240, 240, 150), Format("Peak Count = %5d", core::AppearanceExportRecord.PeakCount[Slot()]));
  EndAnisotropic(dc);
}

void SetVexaReferencePaint(bool on) { g_reference_paint = on; }

// Empties the entries, so the next paint of views 0, 1, 2 and 6 draws anew even from unchanged
// inputs.
void ForgetVexaViewPictures() {
  for (PaintCache& c : g_paint_cache) c = PaintCache{};
}

// Pan range of one axis in picture pixels. Level 0 has a page as long as the picture. Above it the
// page is the visible stretch plus one: level 2, picture 600 and client 800 give page 201,
// position 300 - 100 = 200, which is the middle, and max 399.
VexaPanBar VexaPanBarAt(int level, int picture, int client) {
  VexaPanBar bar;
  if (level <= 0) {
    bar.page = picture;
    return bar;
  }
  bar.page = client / (1 << std::min(level, core::kVexaZoomLevels - 1)) + 1;
  // A pane wider than the zoomed picture leaves nothing to pan.
  bar.position = std::max(picture / 2 - bar.page / 2, 0);
  bar.max = std::max(picture - bar.page, 0);
  return bar;
}

}  // namespace gui::measurement
