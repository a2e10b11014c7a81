/*
 * Draws lines, shapes, text and image blocks in the manner of a Windows device context onto a
 * Surface, either by writing 32-bit pixels itself or through a QPainter. A typical drawing call
 * records itself as text if asked, maps its logical coordinates to target pixels, draws through
 * the helpers of Impl within the effective clip and then tells the on_draw callback. The
 * attributes sit in one DcState, which SaveDC and RestoreDC copy whole. The clip, the painter
 * settings and the realized font are derived from it and rebuilt when next needed. Code that
 * writes pixels must run EnsureClip first, because the clip rectangles are what keeps its writes
 * inside the picture.
 */
#include "platform/gfx/canvas.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <thread>
#include <utility>

#include "platform/gfx/image.h"
#include "platform/gfx/image_impl.h"
#include "platform/gfx/qt_backend.h"
#include "platform/gfx/surface.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace platform::gfx {
namespace {

using platform::text::Format;

// Device coordinates are kept within this range so that line stepping stays in 64 bits.
constexpr double kCoordLimit = double(1 << 28);
// Stands in for "no bound" on surfaces without pixels (printer pages).
constexpr int kUnbounded = 1 << 28;

// Halves go towards positive infinity: 2.5 gives 3, while -2.5 becomes t = -2.0 and stays -2. For
// -2.7, t = -2.2 truncates to -2 and steps down to -3. NaN has to be caught before the clamp,
// which would let it through to the cast; infinities end at the limit.
int Round(double v) {
  // floor(v + 0.5) without a library call: within the limit the truncation is exact and
  // only a negative fraction needs the step down.
  if (std::isnan(v)) return 0;
  const double t = std::clamp(v, -kCoordLimit, kCoordLimit) + 0.5;
  const int i = static_cast<int>(t);
  return i - (t < static_cast<double>(i) ? 1 : 0);
}

// qRgb sets the top byte to 0xFF, so the result can be stored in a 32-bit pixel as an opaque
// colour.
QRgb ToQRgb(Color c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
QColor ToQColor(Color c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
Color FromQRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

// Dash patterns of thin styled pens in device pixels (on, off, ...), close to what the
// painters' platform draws.
struct DashPattern {
  // Entries of lengths in use. The count is even, so a pattern starts with ink and ends with a
  // gap.
  int count;
  int lengths[6];
  // Must equal the sum of the used lengths, as 9 + 6 + 3 + 6 = 24 for kDashDot: PatternOn and
  // RasterLine both wrap positions by it.
  int period;
};
constexpr DashPattern kDash{2, {18, 6}, 24};
constexpr DashPattern kDot{2, {3, 3}, 6};
constexpr DashPattern kDashDot{4, {9, 6, 3, 6}, 24};
constexpr DashPattern kDashDotDot{6, {9, 3, 3, 3, 3, 3}, 24};

// Null means a line without gaps. PS_NULL gets null too, so callers have to test PenNull before
// they draw, or an absent pen would come out solid.
const DashPattern* PatternOf(int style) {
  switch (style) {
    case PS_DASH:
      return &kDash;
    case PS_DOT:
      return &kDot;
    case PS_DASHDOT:
      return &kDashDot;
    case PS_DASHDOTDOT:
      return &kDashDotDot;
    default:
      return nullptr;
  }
}

// Takes the lengths off the position until it falls inside one; even entries are ink. For
// kDashDot, position 16 becomes 7, then 1, which is inside the 3 at index 2: ink. Position 10
// becomes 1, inside the 6 at index 1: a gap. The position must not be negative, since % keeps the
// sign.
bool PatternOn(const DashPattern& p, int pos) {
  pos %= p.period;
  for (int i = 0; i < p.count; ++i) {
    if (pos < p.lengths[i]) return i % 2 == 0;
    pos -= p.lengths[i];
  }
  // Not reached while each period is the sum of its lengths.
  return true;
}

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return Qt::HorPattern;
    case HS_VERTICAL:
      return Qt::VerPattern;
    case HS_FDIAGONAL:
      return Qt::FDiagPattern;
    case HS_BDIAGONAL:
      return Qt::BDiagPattern;
    case HS_CROSS:
      return Qt::CrossPattern;
    case HS_DIAGCROSS:
      return Qt::DiagCrossPattern;
    default:
      return Qt::HorPattern;
  }
}

std::string C(Color c) { return Format("RGB(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c)); }
std::string I(long long v) { return std::to_string(v); }
// Quotes text for a recorded call. Quotes and backslashes get a backslash in front; line breaks
// and other characters pass through unchanged.
std::string Q(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}
// The table relies on the style values running from 0 to 6 in this order; a style outside that
// range is recorded as its number.
std::string PenStyleName(int style) {
  static const char* const kNames[] = {"PS_SOLID",      "PS_DASH", "PS_DOT",        "PS_DASHDOT",
                                       "PS_DASHDOTDOT", "PS_NULL", "PS_INSIDEFRAME"};
  return style >= 0 && style <= 6 ? kNames[style] : I(style);
}
std::string PointsArg(std::span<const Point> pts) {
  std::string out = "[";
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (i != 0) out += ',';
    out += Format("(%d,%d)", pts[i].x, pts[i].y);
  }
  return out + "]";
}

QString ToQ(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// What SaveDC pushes and RestoreDC brings back. An attribute added here is saved without further
// code, but whatever is derived from it must be marked stale in RestoreDC as well.
struct DcState {
  Pen pen = StockPen(BLACK_PEN);
  Brush brush = StockBrush(WHITE_BRUSH);
  Font font = StockFont(SYSTEM_FONT);
  Color text = RGB(0, 0, 0);
  Color bk = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  unsigned align = TA_LEFT | TA_TOP;
  int fill_mode = ALTERNATE;
  int stretch_mode = BLACKONWHITE;
  int map_mode = MM_TEXT;
  Point win_org, vp_org;
  // Neither extent may hold a 0: ToDevice divides by win_ext and ToLogical by a scale that has
  // vp_ext on top. The setters refuse 0 and FixIsotropic replaces it by 1 or -1.
  Size win_ext{1, 1}, vp_ext{1, 1};
  // Kept in logical units, so a change of mapping between MoveTo and LineTo also moves the point
  // the line starts from.
  Point pos;
  int style_pos = 0;  // place in the dash pattern, carried along a chain of lines
  bool has_clip = false;
  QRegion clip;  // device coordinates of this canvas
};

struct RealizedFont {
  QFont font;
  // QFontMetrics has no default constructor, so it starts from an empty font until Realized
  // assigns the real one.
  QFontMetrics metrics{QFont()};
};

// The pixels one ellipse of a box size sets, relative to the box's top-left target pixel, as
// runs of one row: what the single call draws there, found once by drawing it on a scratch
// picture with a pen and a brush of marker colours.
struct EllipseStamp {
  // Size, pen width and fill are the key Ellipses looks a stamp up by. Colours are left out,
  // because a run tells just pen from brush, so one stamp serves every pair of colours.
  int width = 0, height = 0, pen_width = 0;  // pen_width -1: no pen
  bool fill = false;
  struct Run {
    // Offsets from the box's corner; they are negative where a wide pen paints outside the box.
    int dy, x0, x1;  // x1 exclusive
    bool pen;
  };
  std::vector<Run> runs;
};

// A solid one-pixel line from a up to b (b left out), only its pixels inside `eff_bound`, which lies
// within the picture; the minor axis steps without a division per pixel. The pixels inside the
// bound are the same whatever the bound.
void RasterSolidIn(std::uint32_t* bits, qsizetype stride, QPoint a, QPoint b, QRgb pen, const QRect& eff_bound) {
  const std::int64_t dx = std::int64_t(b.x()) - a.x(), dy = std::int64_t(b.y()) - a.y();
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const std::int64_t n = std::max(adx, ady);
  // The single point of a zero-length line is its excluded end, so nothing is drawn. Leaving here
  // also keeps den from being 0 in the divisions below.
  if (n == 0) return;
  const bool x_major = adx >= ady;
  // amaj, smaj and m0 are the length, direction and start on the longer axis, amin, smin and n0
  // the same on the shorter one, so one loop serves all directions.
  const std::int64_t amaj = x_major ? adx : ady, amin = x_major ? ady : adx;
  const int smaj = (x_major ? dx : dy) < 0 ? -1 : 1;
  const int smin = (x_major ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t m0 = x_major ? a.x() : a.y(), n0 = x_major ? a.y() : a.x();
  const std::int64_t den = 2 * amaj, step = 2 * amin;
  std::int64_t k0 = 0, k1 = n - 1;
  // Most lines of a plot lie inside the clip: they need no clipping divisions.
  if (!eff_bound.contains(a) || !eff_bound.contains(b)) {
    // QRect::right() and bottom() name the last column and row inside, so these four limits are
    // inclusive.
    const std::int64_t lo_maj = x_major ? eff_bound.left() : eff_bound.top();
    const std::int64_t hi_maj = x_major ? eff_bound.right() : eff_bound.bottom();
    const std::int64_t lo_min = x_major ? eff_bound.top() : eff_bound.left();
    const std::int64_t hi_min = x_major ? eff_bound.bottom() : eff_bound.right();
    // The steps whose major coordinate lies inside the clip.
    k0 = smaj > 0 ? lo_maj - m0 : m0 - hi_maj;
    // In a bound of 0 to 9, a line going right from x = -5 gets k0 = 5 and k1 = 14; one going left
    // from x = 12 gets 3 and 12. Values before the start or past the end of the line are cut off
    // further down.
    k1 = smaj > 0 ? hi_maj - m0 : m0 - lo_maj;
    // And whose minor one does: step k has the minor offset q(k) = floor((2 k amin + amaj) /
    // (2 amaj)), which never falls as k grows.
    const std::int64_t q_lo = smin > 0 ? lo_min - n0 : n0 - hi_min;
    const std::int64_t q_hi = smin > 0 ? hi_min - n0 : n0 - lo_min;
    // Integer division cuts towards zero, but the limits need a true floor for negative numerators
    // as well: -7 / 2 is -3, and the correction makes it -4.
    auto floor_div = [](std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    // A line along an axis keeps the minor offset 0, so it lies wholly inside or wholly outside
    // the minor range. It must not reach the divisions by step, which is 0 here.
    if (amin == 0) {
      if (q_lo > 0 || q_hi < 0) return;
    } else {
      // The negated floor is a ceiling. With amaj = 4 and amin = 2 (den 8, step 4), q_lo = 1 gives
      // 4 / 4 = 1 and q_hi = 1 gives 11 / 4 = 2: steps 1 and 2 are those with offset 1, and step 3
      // is already at 2.
      k0 = std::max(k0, -floor_div(-(den * q_lo - amaj), step));        // q(k) >= q_lo
      k1 = std::min(k1, floor_div(den * (q_hi + 1) - amaj - 1, step));  // q(k) <= q_hi
    }
    k0 = std::max<std::int64_t>(k0, 0);
    k1 = std::min(k1, n - 1);
    // The write after the loop has no test of its own, so an empty range has to leave here.
    if (k0 > k1) return;
  }
  // r and q are the remainder and quotient of (2 k amin + amaj) / den. From (0,0) to (4,2), r
  // starts at 4 and grows by 4 a step, reaching den = 8 at steps 1 and 3, which sets (0,0), (1,1),
  // (2,1) and (3,2).
  std::int64_t r = amaj, q = 0;
  if (k0 > 0) {
    // Jumps to the state the loop would have had at step k0. A line cut by the bound therefore
    // sets the same pixels as the uncut line, which the bands of PolyPolylineColours depend on to
    // join without a seam.
    const std::int64_t num = 2 * k0 * amin + amaj;
    r = num % den;
    q = num / den;
  }
  const std::int64_t maj = m0 + smaj * k0, mn = n0 + smin * q;
  const std::int64_t x = x_major ? maj : mn, y = x_major ? mn : maj;
  std::uint32_t* at = bits + static_cast<qsizetype>(y) * stride + static_cast<qsizetype>(x);
  const qsizetype maj_step = x_major ? smaj : smaj * stride, min_step = x_major ? smin * stride : smin;
  // The pointer moves on only between pixels, so it never leaves the picture.
  for (std::int64_t k = k0; k < k1; ++k) {
    *at = pen;
    at += maj_step;
    r += step;
    // step is at most den, because amin is at most amaj, so one subtraction brings r back below
    // den.
    if (r >= den) {
      r -= den;
      at += min_step;
    }
  }
  *at = pen;
}

}  // namespace

// Three coordinate spaces meet here: logical (what callers pass), device (after the mapping) and
// target (device plus origin, the index into the surface's pixels). s.clip is kept in device
// coordinates, while base_clip and the eff_ members are in target pixels; mixing them shows only
// on a canvas whose origin is not 0.
struct Canvas::Impl {
  std::unique_ptr<Image> own_image;  // the private picture of a recording canvas
  std::unique_ptr<Surface> surface;
  Point origin;
  bool has_base_clip = false;
  QRect base_clip;  // target pixels

  DcState s;
  std::vector<DcState> saved;

  bool recording = false;
  std::vector<std::string> calls;
  std::function<void()> on_draw;

  // Derived from the state, rebuilt when it changes.
  bool clip_dirty = true;
  // Picture size the effective clip was built for, (-1,-1) for a surface without pixels. Comparing
  // it lets EnsureClip notice a picture that changed its size under the canvas.
  QSize clip_for_size{-1, -1};
  QRegion eff_clip;  // target pixels
  // The rectangles of eff_clip, which do not overlap. For a surface with pixels they lie inside
  // the picture, so loops over them need no bounds test of their own.
  std::vector<QRect> eff_rects;
  QRect eff_bound;
  bool eff_full = true;  // nothing but the surface bounds clips
  // Number of the painter that P last set up; another number from the surface makes P set the
  // hints and the clip again.
  int applied_generation = -1;
  bool painter_clip_dirty = true;

  std::optional<RealizedFont> font_cache;
  Font font_cache_key;
  std::vector<EllipseStamp> ellipse_stamps;  // kept across Ellipses calls; few sizes recur
  double font_cache_sx = 0, font_cache_sy = 0;

  // --- recording and notification (callers test `recording` first, so that an ordinary
  // canvas never formats the arguments)
  void Rec(const char* name, std::initializer_list<std::string> args) {
    if (!recording) return;
    // Gives text such as LineTo(10,20), without spaces; a call without arguments gives SaveDC().
    std::string line = name;
    line += '(';
    bool first = true;
    for (const auto& a : args) {
      if (!first) line += ',';
      line += a;
      first = false;
    }
    line += ')';
    calls.push_back(std::move(line));
  }
  void Drew() {
    if (on_draw) on_draw();
  }

  // --- mapping
  double Sx() const { return double(s.vp_ext.cx) / double(s.win_ext.cx); }
  double Sy() const { return double(s.vp_ext.cy) / double(s.win_ext.cy); }
  // The origin is added before rounding. With MM_LOMETRIC at 96 dpi and both origins at 0, logical
  // y = 254 gives 254 * (-96 / 254) = -96, one inch upwards.
  Point ToDevice(Point p) const {
    return {Round(double(p.x - s.win_org.x) * Sx() + s.vp_org.x), Round(double(p.y - s.win_org.y) * Sy() + s.vp_org.y)};
  }
  // Undoes ToDevice up to rounding: where several logical units share one pixel, the way there and
  // back returns just one of them.
  Point ToLogical(Point d) const {
    return {Round(double(d.x - s.vp_org.x) / Sx() + s.win_org.x), Round(double(d.y - s.vp_org.y) / Sy() + s.win_org.y)};
  }
  QPoint ToTarget(Point logical) const {
    const Point d = ToDevice(logical);
    return {d.x + origin.x, d.y + origin.y};
  }
  // A logical rectangle as target pixels, normalised; right and bottom exclusive.
  QRect TargetRect(int l, int t, int r, int b) const {
    // A flipped axis or swapped corners still give a rectangle with its top-left first. Equal
    // edges give width or height 0, which the shape calls refuse and the fills skip.
    const QPoint a = ToTarget({l, t});
    const QPoint c = ToTarget({r, b});
    const int x0 = std::min(a.x(), c.x()), x1 = std::max(a.x(), c.x());
    const int y0 = std::min(a.y(), c.y()), y1 = std::max(a.y(), c.y());
    return QRect(x0, y0, x1 - x0, y1 - y0);
  }
  QRect DeviceRect(int l, int t, int r, int b) const { return TargetRect(l, t, r, b).translated(-origin.x, -origin.y); }

  DeviceInfo Info() const { return surface->Info(); }

  // Sets the scale by the inch: the window extent holds the logical units in one inch, the
  // viewport extent the pixels in one. MM_TWIPS at 96 dpi thus maps 1440 units to 96 pixels. The
  // negative vertical extent makes logical y grow upwards. Any other mode gets one unit per pixel
  // with y downwards.
  void FixedExtents(int mode) {
    const DeviceInfo info = Info();
    int units = 0;
    switch (mode) {
      case MM_LOMETRIC:
        units = 254;
        break;
      case MM_HIMETRIC:
        units = 2540;
        break;
      case MM_LOENGLISH:
        units = 100;
        break;
      case MM_HIENGLISH:
        units = 1000;
        break;
      case MM_TWIPS:
        units = 1440;
        break;
      default:
        s.win_ext = {1, 1};
        s.vp_ext = {1, 1};
        return;
    }
    s.win_ext = {units, units};
    s.vp_ext = {info.dpi_x, -info.dpi_y};
  }

  // Shrinks the viewport extent on its larger scale so a logical unit has one physical length.
  void FixIsotropic() {
    const DeviceInfo info = Info();
    // Inches per logical unit on each axis. With equal dpi, a window of 100 x 100 and a viewport
    // of 200 x 100, xdim is twice ydim and cx shrinks from 200 to 100. The shrunk extent is what
    // stays stored, so a later SetWindowExt starts from it and not from the extent once asked for.
    const double xdim = std::fabs(double(s.vp_ext.cx) / (double(info.dpi_x) * s.win_ext.cx));
    const double ydim = std::fabs(double(s.vp_ext.cy) / (double(info.dpi_y) * s.win_ext.cy));
    if (xdim > ydim) {
      const int sign = s.vp_ext.cx >= 0 ? 1 : -1;
      s.vp_ext.cx = Round(s.vp_ext.cx * ydim / xdim);
      // Rounding can reach 0, which would make the scale 0 and ToLogical divide by it. The sign
      // keeps the direction of the axis.
      if (s.vp_ext.cx == 0) s.vp_ext.cx = sign;
    } else if (ydim > xdim) {
      const int sign = s.vp_ext.cy >= 0 ? 1 : -1;
      s.vp_ext.cy = Round(s.vp_ext.cy * xdim / ydim);
      if (s.vp_ext.cy == 0) s.vp_ext.cy = sign;
    }
  }
  // The font depends on the scale alone, so the setters of the origins do not call this.
  void MappingChanged() { font_cache.reset(); }

  // --- clip
  QRect SurfaceBounds() {
    if (QImage* px = surface->Pixels()) return QRect(0, 0, px->width(), px->height());
    const DeviceInfo info = Info();
    if (info.width > 0 && !info.printing) return QRect(0, 0, info.width, info.height);
    // About the range that Round allows, so these bounds cut nothing off a printed page. The
    // doubled extent, 2^29, still fits an int.
    return QRect(-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded);
  }
  // The whole drawable area in device coordinates of this canvas.
  QRegion DeviceArea() {
    // The region that IntersectClipRect and ExcludeClipRect start from while no clip has been
    // selected.
    QRect area = SurfaceBounds();
    if (has_base_clip) area &= base_clip;
    return QRegion(area.translated(-origin.x, -origin.y));
  }
  // Leaves a mark and no more; EnsureClip does the work at the next drawing, so several clip
  // changes in a row cost one rebuild.
  void ClipChanged() { clip_dirty = true; }
  // Brings the eff_ members up to date if the clip was marked or the picture has another size.
  // Visible, FillPixels, ForEachPixel and the line rasterizers read them without checking, so
  // their callers run this first.
  void EnsureClip() {
    QSize size(-1, -1);
    if (QImage* px = surface->Pixels()) size = px->size();
    if (!clip_dirty && size == clip_for_size) return;
    const QRect bounds = SurfaceBounds();
    // The surface bounds and the base clip are applied afresh at each rebuild, so a clip chosen by
    // the caller can narrow the drawable area but not widen it.
    QRegion r = has_base_clip ? QRegion(base_clip & bounds) : QRegion(bounds);
    if (s.has_clip) r &= s.clip.translated(origin.x, origin.y);
    eff_clip = r;
    eff_rects.assign(r.begin(), r.end());
    eff_bound = r.boundingRect();
    // When this holds, P switches clipping off, and text clipped to a box may replace the
    // painter's clip instead of intersecting it.
    eff_full = eff_rects.size() == 1 && eff_bound == bounds;
    clip_dirty = false;
    clip_for_size = size;
    painter_clip_dirty = true;
  }
  // Takes target pixels. The bound of several rectangles also spans the gaps between them, so a
  // point inside it still has to be found in one of them. An empty clip has an empty bound, which
  // contains no point.
  bool Visible(int x, int y) const {
    if (!eff_bound.contains(x, y)) return false;
    if (eff_rects.size() == 1) return true;
    for (const QRect& r : eff_rects) {
      if (r.contains(x, y)) return true;
    }
    return false;
  }
  int RegionKind(const QRegion& r) const {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
  }

  // --- painter
  QPainter* P() {
    // Hands out the surface's painter with the clip and hints in place, or null when there is
    // none. Helpers fetch it through here for each drawing rather than keep the pointer, so that a
    // changed clip or generation takes effect.
    QPainter* p = surface->Painter();
    if (p == nullptr) return nullptr;
    EnsureClip();
    if (applied_generation != surface->Generation()) {
      applied_generation = surface->Generation();
      // Without antialiasing a pixel is either painted in full or left alone. Ellipses counts on
      // that when it looks for exact marker colours in its scratch picture.
      p->setRenderHint(QPainter::Antialiasing, false);
      p->setRenderHint(QPainter::TextAntialiasing, false);
      p->setRenderHint(QPainter::SmoothPixmapTransform, false);
      painter_clip_dirty = true;
    }
    if (painter_clip_dirty) {
      if (eff_full) {
        p->setClipping(false);
      } else {
        p->setClipRegion(eff_clip);
      }
      painter_clip_dirty = false;
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Ties hatch patterns to the canvas origin, so a hatch keeps its phase relative to the canvas
    // wherever that lies in the target.
    p->setBrushOrigin(origin.x, origin.y);
    return p;
  }

  // --- pens
  bool PenNull() const { return s.pen.style == PS_NULL; }
  // A width of 0 or less means one pixel at any scale. Other widths follow the horizontal scale
  // but stay at least one pixel: width 3 at scale 0.1 rounds to 0 and becomes 1.
  int DevicePenWidth() const {
    if (s.pen.width <= 0) return 1;
    return std::max(1, Round(s.pen.width * std::fabs(Sx())));
  }
  // Styled pens are one device pixel wide; a pen wider than one logical unit is solid.
  const DashPattern* PenPattern() const { return s.pen.width <= 1 ? PatternOf(s.pen.style) : nullptr; }
  // A styled pen of width 1 counts as thin even where one logical unit covers several pixels.
  bool ThinPen() const { return PenPattern() != nullptr || DevicePenWidth() <= 1; }

  // Steps the pixels of a line from a to b (target pixels), leaving out b itself.
  void RasterLine(QImage& img, QPoint a, QPoint b) {
    const std::int64_t dx = std::int64_t(b.x()) - a.x(), dy = std::int64_t(b.y()) - a.y();
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const std::int64_t n = std::max(adx, ady);
    if (n == 0) return;
    const DashPattern* pattern = PenPattern();
    // With an opaque background the gaps of a styled pen are painted in the background colour;
    // otherwise they leave the picture as it was.
    const bool gaps = pattern != nullptr && s.bk_mode == OPAQUE;
    const QRgb pen = ToQRgb(s.pen.color), bk = ToQRgb(s.bk);
    const int start_style = s.style_pos;
    // Advances by the full length before any early return for clipping, so the next line of a
    // chain goes on with the pattern as if the clipped pixels had been drawn. A 30-pixel PS_DASH
    // line from position 0 leaves 30 % 24 = 6.
    if (pattern != nullptr) s.style_pos = static_cast<int>((s.style_pos + n) % pattern->period);
    if (eff_rects.empty()) return;

    const bool x_major = adx >= ady;
    const std::int64_t amaj = x_major ? adx : ady, amin = x_major ? ady : adx;
    const int smaj = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int smin = (x_major ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t m0 = x_major ? a.x() : a.y(), n0 = x_major ? a.y() : a.x();
    // Only the steps that can land inside the clip bound are walked.
    const std::int64_t lo_maj = x_major ? eff_bound.left() : eff_bound.top();
    const std::int64_t hi_maj = x_major ? eff_bound.right() : eff_bound.bottom();
    const std::int64_t lo_min = x_major ? eff_bound.top() : eff_bound.left();
    const std::int64_t hi_min = x_major ? eff_bound.bottom() : eff_bound.right();
    std::int64_t k0 = 0, k1 = n - 1;
    // The range may be a step too wide but not too narrow, since the loop tests each pixel with
    // Visible. For num = 2, den = 4 and o_lo = 3 it starts at step 4, though the offset first
    // reaches 3 at step 5. Setting k1 to -1 marks a line that misses the bound.
    auto clamp_range = [&](std::int64_t lo, std::int64_t hi, std::int64_t start, int sign, std::int64_t num,
                           std::int64_t den) {
      // offset(k) = k * num / den (approximately) from `start` in direction `sign`, within [lo, hi]
      std::int64_t o_lo = sign > 0 ? lo - start : start - hi;
      std::int64_t o_hi = sign > 0 ? hi - start : start - lo;
      if (o_hi < 0) {
        k1 = -1;
        return;
      }
      if (num == 0) {
        if (o_lo > 0) k1 = -1;
        return;
      }
      o_lo = std::max<std::int64_t>(o_lo, 0);
      // offset(k) rounds, so it reaches o_lo from k = (o_lo - 1/2) * den / num on.
      k0 = std::max(k0, (2 * o_lo - 1) * den / (2 * num) - 1);
      k1 = std::min(k1, (o_hi + 1) * den / num + 1);
    };
    clamp_range(lo_maj, hi_maj, m0, smaj, 1, 1);
    if (k0 <= k1) clamp_range(lo_min, hi_min, n0, smin, amin, amaj);
    k0 = std::max<std::int64_t>(k0, 0);
    k1 = std::min(k1, n - 1);
    if (k0 > k1) return;

    auto* bits = reinterpret_cast<std::uint32_t*>(img.bits());
    const qsizetype stride = img.bytesPerLine() / 4;
    for (std::int64_t k = k0; k <= k1; ++k) {
      const std::int64_t maj = m0 + smaj * k;
      // The same rounding as RasterSolidIn, and it has to stay so for the batch calls to match the
      // single ones. Device coordinates within 2^28 either way make k and amin at most 2^29, so
      // the product stays near 2^59 and fits 64 bits.
      const std::int64_t mn = n0 + smin * ((2 * k * amin + amaj) / (2 * amaj));
      const int x = static_cast<int>(x_major ? maj : mn), y = static_cast<int>(x_major ? mn : maj);
      QRgb color = pen;
      if (pattern != nullptr && !PatternOn(*pattern, static_cast<int>((start_style + k) % pattern->period))) {
        if (!gaps) continue;
        color = bk;
      }
      if (Visible(x, y)) bits[static_cast<qsizetype>(y) * stride + x] = color;
    }
  }

  // RasterLine for a solid pen and a one-rectangle clip, stepping the minor axis without a
  // division per pixel; the batch calls use it. The same pixels as RasterLine.
  void RasterSolidLine(QImage& img, QPoint a, QPoint b) {
    // eff_bound describes the clip exactly just for one rectangle. Several rectangles need the
    // test per pixel and a pattern needs its position tracked, and RasterLine does both.
    if (PenPattern() != nullptr || eff_rects.size() != 1) {
      RasterLine(img, a, b);
      return;
    }
    RasterSolidIn(reinterpret_cast<std::uint32_t*>(img.bits()), img.bytesPerLine() / 4, a, b, ToQRgb(s.pen.color),
                  eff_bound);
  }
  // Whether the batch calls may draw straight into the picture's pixels.
  bool SolidOneRect() const { return PenPattern() == nullptr && eff_rects.size() == 1; }

  QPen QtPen() const {
    QPen pen(ToQColor(s.pen.color));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (ThinPen()) {
      // Width 0 is Qt's cosmetic pen, one device pixel wide. Dash lengths count in pen widths, so
      // the pixel lengths of the table can be passed as they are.
      pen.setWidth(0);
      if (const DashPattern* p = PenPattern()) {
        QList<qreal> dashes;
        for (int i = 0; i < p->count; ++i) dashes << p->lengths[i];
        pen.setDashPattern(dashes);
        // Replaces the round cap set above, which would lengthen each dash into the gaps.
        pen.setCapStyle(Qt::FlatCap);
      }
    } else {
      pen.setWidth(DevicePenWidth());
    }
    return pen;
  }

  // Strokes a polyline of target pixels with the pen.
  void StrokePolyline(const QPolygon& pts, bool closed) {
    if (PenNull() || pts.size() < 2) return;
    EnsureClip();
    QImage* px = surface->Pixels();
    if (px != nullptr && ThinPen()) {
      // Each segment leaves out its end, which the next one paints as its start. An open line
      // therefore lacks its last point, while a closed one paints each corner once.
      for (qsizetype i = 0; i + 1 < pts.size(); ++i) RasterLine(*px, pts[i], pts[i + 1]);
      if (closed) RasterLine(*px, pts.back(), pts.front());
      return;
    }
    QPainter* p = P();
    if (p == nullptr) return;
    QPolygonF f;
    f.reserve(pts.size() + 1);
    // A painter coordinate names the corner of a pixel; the half moves the line onto the pixel
    // centres.
    for (const QPoint& q : pts) f << QPointF(q.x() + 0.5, q.y() + 0.5);
    if (closed) f << f.front();
    p->setBrush(Qt::NoBrush);
    // A solid line in the background colour goes underneath, so the gaps between the dashes show
    // that colour, as RasterLine does for pictures.
    if (PenPattern() != nullptr && s.bk_mode == OPAQUE) {
      QPen under(ToQColor(s.bk));
      under.setWidth(0);
      p->setPen(under);
      p->drawPolyline(f);
    }
    p->setPen(QtPen());
    p->drawPolyline(f);
  }

  // Strokes a path given in pixel-index coordinates (target pixels).
  void StrokePath(const QPainterPath& path) {
    if (PenNull()) return;
    EnsureClip();
    QImage* px = surface->Pixels();
    if (px != nullptr && ThinPen()) {
      for (const QPolygonF& poly : path.toSubpathPolygons()) {
        QPolygon pts;
        pts.reserve(poly.size());
        for (const QPointF& q : poly) {
          const QPoint r(Round(q.x()), Round(q.y()));
          // A flattened curve can put several vertices into one pixel; dropping the repeats spares
          // lines without length.
          if (pts.isEmpty() || pts.back() != r) pts << r;
        }
        // A shape that shrank to one pixel has no line to draw, and RasterLine would leave out its
        // only point, so the pixel is set here.
        if (pts.size() == 1) {
          const QRgb c = ToQRgb(s.pen.color);
          if (Visible(pts[0].x(), pts[0].y())) px->setPixel(pts[0], c);
          continue;
        }
        // A closed subpath already ends at its first point, so no closing line is added as in
        // StrokePolyline.
        for (qsizetype i = 0; i + 1 < pts.size(); ++i) RasterLine(*px, pts[i], pts[i + 1]);
      }
      return;
    }
    QPainter* p = P();
    if (p == nullptr) return;
    p->setBrush(Qt::NoBrush);
    p->setPen(QtPen());
    p->drawPath(path.translated(0.5, 0.5));
  }

  // Turns the pen off, because outlines are stroked separately. BS_NULL has to be filtered out by
  // the caller: here it would be painted as a solid colour.
  void ApplyBrush(QPainter* p, const Brush& b) {
    p->setPen(Qt::NoPen);
    if (b.style == BS_HATCHED) {
      p->setBrush(QBrush(ToQColor(b.color), HatchStyle(b.hatch)));
      // With an opaque background the space between hatch lines is filled with the background
      // colour; otherwise it stays as it was.
      p->setBackgroundMode(s.bk_mode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
      p->setBackground(QBrush(ToQColor(s.bk)));
    } else {
      p->setBrush(QBrush(ToQColor(b.color)));
      // The painter keeps its mode between calls, so the opaque mode of an earlier hatched fill
      // has to be undone.
      p->setBackgroundMode(Qt::TransparentMode);
    }
  }

  // Fills a path in edge coordinates: the pixels whose centres lie inside.
  void FillPath(const QPainterPath& path, const Brush& b) {
    if (b.style == BS_NULL) return;
    QPainter* p = P();
    if (p == nullptr) return;
    ApplyBrush(p, b);
    p->drawPath(path);
  }

  void FillTargetRect(const QRect& r, const Brush& b) {
    if (b.style == BS_NULL || r.isEmpty()) return;
    if (b.style == BS_SOLID) {
      EnsureClip();
      if (QImage* px = surface->Pixels()) {
        FillPixels(*px, r, ToQRgb(b.color));
        return;
      }
    }
    QPainter* p = P();
    if (p == nullptr) return;
    ApplyBrush(p, b);
    // Without a pen drawRect covers just width by height pixels, the same area FillPixels sets for
    // a solid brush.
    p->drawRect(r);
  }

  void FillPixels(QImage& img, const QRect& r, QRgb color) {
    bool first = true;
    std::uint32_t* bits = nullptr;
    qsizetype stride = 0;
    for (const QRect& c : eff_rects) {
      const QRect part = c & r;
      if (part.isEmpty()) continue;
      // QImage::bits() copies the pixel data if it is shared, so it is asked for once a part is
      // visible; a fill that is clipped away costs nothing.
      if (first) {
        bits = reinterpret_cast<std::uint32_t*>(img.bits());
        stride = img.bytesPerLine() / 4;
        first = false;
      }
      for (int y = part.top(); y <= part.bottom(); ++y) {
        std::fill_n(bits + static_cast<qsizetype>(y) * stride + part.left(), part.width(), color);
      }
    }
  }

  // Replaces each visible pixel of the rectangle by op(old value, x, y), with x and y in target
  // pixels. The clip rectangles do not overlap, so op sees a pixel once; inverting depends on
  // this, as a second visit would undo the first.
  template <typename Op>
  void ForEachPixel(QImage& img, const QRect& r, Op op) {
    auto* bits = reinterpret_cast<std::uint32_t*>(img.bits());
    const qsizetype stride = img.bytesPerLine() / 4;
    for (const QRect& c : eff_rects) {
      const QRect part = c & r;
      for (int y = part.top(); y <= part.bottom(); ++y) {
        std::uint32_t* row = bits + static_cast<qsizetype>(y) * stride;
        for (int x = part.left(); x <= part.right(); ++x) row[x] = op(row[x], x, y);
      }
    }
  }

  // --- fonts
  const RealizedFont& Realized() {
    // The cache is checked against the font and both scales on each call, so SelectFont need not
    // clear it. Scales are compared without sign, since a flipped axis does not mirror text. The
    // returned reference holds until a call with another font or scale, or until MappingChanged
    // clears the cache.
    const double sx = std::fabs(Sx()), sy = std::fabs(Sy());
    if (!font_cache || !(font_cache_key == s.font) || font_cache_sx != sx || font_cache_sy != sy) {
      // Qt's font classes need a QGuiApplication, so it has to exist before the first font is
      // made.
      EnsureGuiApplication();
      RealizedFont rf;
      // The vertical scale goes in before the horizontal one.
      rf.font = RealizeFont(s.font, sy, sx, Info().dpi_y);
      rf.metrics = QFontMetrics(rf.font);
      font_cache = std::move(rf);
      font_cache_key = s.font;
      font_cache_sx = sx;
      font_cache_sy = sy;
    }
    return *font_cache;
  }

  // Draws one run of text with its reference point at target pixel `ref`, placed by the
  // alignment flags; returns the advance in device pixels.
  int DrawRun(QPoint ref, const QString& text, unsigned align, const QRect* clip_to, bool opaque) {
    const RealizedFont& rf = Realized();
    const int w = rf.metrics.horizontalAdvance(text);
    const int asc = rf.metrics.ascent(), desc = rf.metrics.descent();
    QPainter* p = P();
    // The advance is returned even without a painter, so the current position still moves on.
    if (p == nullptr) return w;
    int dx = 0;
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. Masking with the
    // wider value and comparing all of it tells them apart; a plain bit test would take centred
    // text for right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
      dx = -w / 2;
    else if ((align & TA_CENTER) == TA_RIGHT)
      dx = -w;
    // QPainter::drawText takes the baseline, so text aligned at its top is moved down by the
    // ascent.
    int dy = asc;
    if ((align & TA_BASELINE) == TA_BASELINE)
      dy = 0;
    else if ((align & TA_BASELINE) == TA_BOTTOM)
      dy = -desc;
    p->save();
    // The box may stand alone when nothing else clips; otherwise it is intersected, or text would
    // paint over areas the canvas clip excludes. This comes before the translation and rotation
    // because the box is in target pixels.
    if (clip_to != nullptr) p->setClipRect(*clip_to, eff_full ? Qt::ReplaceClip : Qt::IntersectClip);
    p->translate(ref.x(), ref.y());
    // escapement counts tenths of a degree counter-clockwise, while rotate turns clockwise: 900
    // becomes -90 and the text runs upwards. The background is filled after this, so it turns with
    // the text.
    if (s.font.escapement != 0) p->rotate(-s.font.escapement / 10.0);
    if (opaque) p->fillRect(QRect(dx, dy - asc, w, asc + desc), ToQColor(s.bk));
    p->setFont(rf.font);
    p->setPen(ToQColor(s.text));
    p->drawText(QPoint(dx, dy), text);
    p->restore();
    return w;
  }

  bool TextOut(int x, int y, std::string_view utf8, const QRect* clip_to) {
    const QString text = ToQ(utf8);
    const bool update_cp = (s.align & TA_UPDATECP) != 0;
    // With TA_UPDATECP the text starts at the current position, and x and y are ignored.
    const Point ref_l = update_cp ? s.pos : Point{x, y};
    const QPoint ref = ToTarget(ref_l);
    const int w = DrawRun(ref, text, s.align, clip_to, s.bk_mode == OPAQUE);
    if (update_cp) {
      const double a = s.font.escapement / 10.0 * std::numbers::pi / 180.0;
      // Left-aligned text moves the position to its end, right-aligned text back to its start, and
      // centred text leaves it at the reference point. An advance of 40 with escapement 900 moves
      // it 40 pixels up, hence the minus on y below.
      int along = 0;
      if ((s.align & TA_CENTER) == TA_LEFT)
        along = w;
      else if ((s.align & TA_CENTER) == TA_RIGHT)
        along = -w;
      const Point end{ref.x() - origin.x + Round(along * std::cos(a)), ref.y() - origin.y - Round(along * std::sin(a))};
      s.pos = ToLogical(end);
    }
    return true;
  }

  int DrawText(std::string_view utf8, Rect& rect, unsigned format);

  // --- block transfers
  bool Blit(QRect dest, bool mirror_x, bool mirror_y, const QImage& src, QRect src_rect, unsigned rop, bool blend);

  void DoSetBkColor(Color c) { s.bk = c; }
};

// Lays out and draws text in a rectangle the way the painters' DrawText does.
int Canvas::Impl::DrawText(std::string_view utf8, Rect& rect, unsigned format) {
  // Works in passes over the text: prefixes, tabs, splitting into lines, ellipses and measuring,
  // and then either reports the size or draws. Widths are compared in device pixels, while the
  // rectangle and the returned height are in logical units.
  const RealizedFont& rf = Realized();
  const QFontMetrics& fm = rf.metrics;
  QString text = ToQ(utf8);
  const QRect box = TargetRect(rect.left, rect.top, rect.right, rect.bottom);
  const int width = box.width();

  // Prefix characters: "&x" underlines x, "&&" is a literal ampersand.
  std::vector<qsizetype> underlined;  // positions in `text` after removal
  if ((format & DT_NOPREFIX) == 0) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // "&File" becomes "File" with position 0 marked, and "A&&B" becomes "A&B" with no mark. An
      // ampersand at the very end has nothing to mark and stays in the text.
      if (text[i] == u'&' && i + 1 < text.size()) {
        ++i;
        if (text[i] != u'&') underlined.push_back(out.size());
      }
      out += text[i];
    }
    text = out;
  }
  if ((format & DT_EXPANDTABS) != 0) {
    QString out;
    for (QChar ch : text) {
      if (ch == u'\t') {
        do out += u' ';
        while (out.size() % 8 != 0);
      } else {
        out += ch;
      }
    }
    text = out;
  }

  struct Line {
    qsizetype start;  // index into text
    QString s;
  };
  std::vector<Line> lines;
  auto add_paragraph = [&](qsizetype start, const QString& para) {
    // Without wrapping a paragraph is one line. An empty one is kept too, so blank lines take up
    // their height.
    if ((format & DT_WORDBREAK) == 0 || (format & DT_SINGLELINE) != 0 || para.isEmpty()) {
      lines.push_back({start, para});
      return;
    }
    const qsizetype n = para.size();
    qsizetype i = 0;
    while (i < n) {
      // Words are added while the text from i still fits. If the box holds 8 equal letters, "one
      // two three" accepts "one" and "one two", finds the third word too wide, and stores "one
      // two" before going on at "three".
      qsizetype end = i;  // end of the text accepted on this line
      qsizetype j = i;
      while (true) {
        qsizetype k = j;
        while (k < n && para[k] == u' ') ++k;
        while (k < n && para[k] != u' ') ++k;
        if (fm.horizontalAdvance(para.mid(i, k - i)) <= width) {
          end = k;
          if (k >= n) break;
          j = k;
          continue;
        }
        if (end == i) {
          // A word wider than the box: the edit-control mode breaks it, otherwise it stands alone.
          if ((format & DT_EDITCONTROL) != 0) {
            // Takes at least one letter, even in a box narrower than that letter, so the line
            // still advances.
            qsizetype m = i + 1;
            while (m < k && fm.horizontalAdvance(para.mid(i, m + 1 - i)) <= width) ++m;
            end = m;
          } else {
            end = k;
          }
        }
        break;
      }
      // Each pass has to consume something, or the loop would not end.
      if (end <= i) end = i + 1;
      QString segment = para.mid(i, end - i);
      while (segment.endsWith(u' ')) segment.chop(1);
      lines.push_back({start + i, segment});
      // The spaces at the break belong to neither line, so the next one starts flush with its
      // first word.
      i = end;
      while (i < n && para[i] == u' ') ++i;
    }
  };
  if ((format & DT_SINGLELINE) != 0) {
    QString one = text;
    // Breaks are replaced one for one, which keeps the length of the text and with it the marked
    // positions.
    one.replace(u'\r', u' ');
    one.replace(u'\n', u' ');
    add_paragraph(0, one);
  } else {
    qsizetype start = 0;
    // Runs one past the last character to store the final paragraph. An empty text thus gives one
    // empty line, and a break at the end gives an empty line after it.
    for (qsizetype i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
        add_paragraph(start, text.mid(start, i - start));
        // A carriage return followed by a line feed counts as one break.
        if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
      }
    }
  }

  if ((format & DT_END_ELLIPSIS) != 0) {
    for (Line& line : lines) {
      if (fm.horizontalAdvance(line.s) <= width) continue;
      const QString dots = QStringLiteral("...");
      // Letters are dropped from the end until the rest fits together with the dots. In a very
      // narrow box keep reaches 0 and the dots alone remain, even if they are too wide.
      qsizetype keep = line.s.size();
      while (keep > 0 && fm.horizontalAdvance(line.s.left(keep) + dots) > width) --keep;
      line.s = line.s.left(keep) + dots;
    }
  }

  const int line_height = fm.height() + ((format & DT_EXTERNALLEADING) != 0 ? fm.leading() : 0);
  const int total = line_height * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, fm.horizontalAdvance(line.s));

  const double sy = std::fabs(Sy());
  const int logical_height = Round(total / sy);
  // Measuring moves right and bottom and draws nothing; left and top stay. Wrapped text keeps at
  // least the width it was given, while other text gets the width of its widest line.
  if ((format & DT_CALCRECT) != 0) {
    int right_px = box.left() + widest;
    if ((format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0) right_px = box.left() + std::max(width, widest);
    const Point br_dev{right_px - origin.x, box.top() + total - origin.y};
    const Point br = ToLogical(br_dev);
    rect.right = br.x;
    rect.bottom = br.y;
    return logical_height;
  }

  int y = box.top();
  // Vertical centring and bottom alignment apply to single-line text; several lines start at the
  // top whatever the flags say.
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0)
      y = box.top() + (box.height() - line_height) / 2;
    else if ((format & DT_BOTTOM) != 0)
      y = box.bottom() + 1 - line_height;
  }
  const bool clip = (format & DT_NOCLIP) == 0;
  for (const Line& line : lines) {
    // A line that would be cut at the bottom is left out whole. The first line is drawn even in a
    // box too low for it.
    if ((format & DT_EDITCONTROL) != 0 && y + line_height > box.bottom() + 1 && y != box.top()) break;
    const int w = fm.horizontalAdvance(line.s);
    int x = box.left();
    if ((format & DT_CENTER) != 0)
      x = box.left() + (width - w) / 2;
    else if ((format & DT_RIGHT) != 0)
      x = box.right() + 1 - w;
    DrawRun(QPoint(x, y), line.s, TA_LEFT | TA_TOP, clip ? &box : nullptr, s.bk_mode == OPAQUE);
    for (qsizetype u : underlined) {
      if (u < line.start || u >= line.start + line.s.size()) continue;
      const qsizetype at = u - line.start;
      // The width of the text before the marked letter gives the left end of the underline, and
      // the width including it gives the right end.
      const int ux0 = x + fm.horizontalAdvance(line.s.left(at));
      const int ux1 = x + fm.horizontalAdvance(line.s.left(at + 1));
      if (QPainter* p = P()) {
        p->save();
        if (clip) p->setClipRect(box, eff_full ? Qt::ReplaceClip : Qt::IntersectClip);
        p->fillRect(QRect(ux0, y + fm.ascent() + 1, ux1 - ux0, 1), ToQColor(s.text));
        p->restore();
      }
    }
    y += line_height;
  }
  return logical_height;
}

namespace {

// The pixels a block transfer covers from corner a towards corner b: a negative extent covers
// the pixels from a + extent + 1 up to a itself, so (x + w - 1, -w) mirrors onto x .. x + w - 1.
QRect SpanRect(QPoint a, QPoint b) {
  // With a.x = 9 and b.x = -1, an extent of -10 from x = 9, x0 is 0 and x1 is 10: ten pixels, 0 to
  // 9. Taking the smaller and the larger corner would be off by one pixel.
  const int x0 = b.x() < a.x() ? b.x() + 1 : a.x(), x1 = b.x() < a.x() ? a.x() + 1 : b.x();
  const int y0 = b.y() < a.y() ? b.y() + 1 : a.y(), y1 = b.y() < a.y() ? a.y() + 1 : b.y();
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

std::uint32_t Combine(unsigned rop, std::uint32_t src, std::uint32_t dst) {
  std::uint32_t out = 0;
  switch (rop) {
    case SRCPAINT:
      out = src | dst;
      break;
    case SRCAND:
      out = src & dst;
      break;
    case SRCINVERT:
      out = src ^ dst;
      break;
    case SRCERASE:
      out = src & ~dst;
      break;
    case NOTSRCCOPY:
      out = ~src;
      break;
    case NOTSRCERASE:
      out = ~(src | dst);
      break;
    case MERGEPAINT:
      out = ~src | dst;
      break;
    case DSTINVERT:
      out = ~dst;
      break;
    case BLACKNESS:
      out = 0;
      break;
    case WHITENESS:
      out = 0xFFFFFF;
      break;
    // SRCCOPY is handled here, and so is any code not listed above.
    default:
      out = src;
      break;
  }
  // The operations act on all 32 bits and the inverting ones turn the top byte around as well, so
  // it is set back to opaque.
  return 0xFF000000u | (out & 0x00FFFFFFu);
}

// Mixes by the source's alpha, whose colours are not premultiplied; the result is opaque. Adding
// 127 rounds to the nearest value: source 101 over 0 with alpha 128 gives (12928 + 127) / 255 =
// 51, where plain division would give 50.
std::uint32_t Blend(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24;
  if (a == 0xFF) return src;
  if (a == 0) return dst | 0xFF000000u;
  auto mix = [a](std::uint32_t s, std::uint32_t d) { return (s * a + d * (255 - a) + 127) / 255; };
  return 0xFF000000u | (mix((src >> 16) & 0xFF, (dst >> 16) & 0xFF) << 16) |
         (mix((src >> 8) & 0xFF, (dst >> 8) & 0xFF) << 8) | mix(src & 0xFF, dst & 0xFF);
}

}  // namespace

bool Canvas::Impl::Blit(QRect dest, bool mirror_x, bool mirror_y, const QImage& src, QRect src_rect, unsigned rop,
                        bool blend) {
  if (dest.isEmpty()) return true;
  EnsureClip();
  // These three operations take no source pixels, so they work even with a null source image.
  const bool needs_source = rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT;
  // Holds a copy of the source area, so a canvas can be transferred onto itself with overlapping
  // areas: the pixels read do not change while the destination is written.
  QImage part;
  if (needs_source) {
    if (src.isNull() || src_rect.isEmpty()) return false;
    // Outside the source reads as black.
    part = src.copy(src_rect).convertToFormat(blend ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  }
  QImage* px = surface->Pixels();
  if (px == nullptr) {
    QPainter* p = P();
    if (p == nullptr) return false;
    if (!needs_source) {
      p->fillRect(dest, rop == WHITENESS ? Qt::white : Qt::black);
    } else {
      if (mirror_x || mirror_y) part = part.mirrored(mirror_x, mirror_y);
      p->setRenderHint(QPainter::SmoothPixmapTransform, s.stretch_mode == HALFTONE);
      p->drawImage(dest, part);  // a printer page only copies
      p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return true;
  }
  // Smooth stretching scales the part once; the size is bounded so that a huge destination
  // rectangle of which little is visible falls back to sampling.
  const bool smooth = needs_source && s.stretch_mode == HALFTONE && part.size() != dest.size() &&
                      std::int64_t(dest.width()) * dest.height() <= (std::int64_t{1} << 24);
  // Mirroring is done on the part itself here, so both flags are cleared afterwards; the loop
  // below would otherwise turn it back. The limit of 2^24 pixels corresponds to a destination of
  // 4096 x 4096.
  if (smooth) {
    if (mirror_x || mirror_y) part = part.mirrored(mirror_x, mirror_y);
    part = part.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    mirror_x = mirror_y = false;
  }
  // An unscaled copy (the off-screen buffers every painter blits) goes row by row.
  if (needs_source && !blend && rop == SRCCOPY && !mirror_x && !mirror_y && part.size() == dest.size()) {
    auto* bits = reinterpret_cast<std::uint32_t*>(px->bits());
    const qsizetype stride = px->bytesPerLine() / 4;
    for (const QRect& c : eff_rects) {
      const QRect r = c & dest;
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(part.constScanLine(y - dest.top())) + (r.left() - dest.left());
        std::uint32_t* to = bits + static_cast<qsizetype>(y) * stride + r.left();
        for (int x = 0; x < r.width(); ++x) to[x] = 0xFF000000u | from[x];
      }
    }
    return true;
  }
  const std::int64_t sw = needs_source ? part.width() : 1, sh = needs_source ? part.height() : 1;
  const std::int64_t dw = dest.width(), dh = dest.height();
  ForEachPixel(*px, dest, [&](std::uint32_t d, int x, int y) {
    std::uint32_t sp = 0;
    if (needs_source) {
      // Samples at the centre of each destination pixel. Four source columns on two give 1 * 4 / 4
      // = 1 and 3 * 4 / 4 = 3; two columns on four give 0, 0, 1, 1. The result stays below sw, as
      // x lies inside the destination.
      std::int64_t sx = (2 * std::int64_t(x - dest.left()) + 1) * sw / (2 * dw);
      std::int64_t sy = (2 * std::int64_t(y - dest.top()) + 1) * sh / (2 * dh);
      if (mirror_x) sx = sw - 1 - sx;
      if (mirror_y) sy = sh - 1 - sy;
      sp = reinterpret_cast<const std::uint32_t*>(part.constScanLine(static_cast<int>(sy)))[sx];
    }
    return blend ? Blend(sp, d) : Combine(rop, sp, d);
  });
  return true;
}

// ---------------------------------------------------------------------------------------------

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Canvas::Canvas(Image& target) : impl_(std::make_unique<Impl>()) {
  impl_->surface = std::make_unique<ImageSurface>(target);
}

// A canvas for a part of the picture: origin is the target pixel of device point (0,0), and clip
// is in target pixels. Neither SelectClipRect nor ResetClip lifts this clip.
Canvas::Canvas(Image& target, Point origin, const Rect& clip) : impl_(std::make_unique<Impl>()) {
  impl_->surface = std::make_unique<ImageSurface>(target);
  impl_->origin = origin;
  impl_->has_base_clip = true;
  const Rect c = clip.Normalized();
  impl_->base_clip = QRect(c.left, c.top, c.Width(), c.Height());
}

// Draws for real on a private white picture as well as listing the calls, so reading pixels and
// measuring text work. Each side of the picture is at least one pixel.
std::unique_ptr<Canvas> Canvas::Recording(Size size) {
  auto impl = std::make_unique<Impl>();
  impl->own_image = std::make_unique<Image>(Image::Create(std::max(1, size.cx), std::max(1, size.cy)));
  impl->own_image->Fill(RGB(255, 255, 255));
  impl->surface = std::make_unique<ImageSurface>(*impl->own_image);
  impl->recording = true;
  return std::unique_ptr<Canvas>(new Canvas(std::move(impl)));
}

Canvas::~Canvas() {
  // The surface goes before a private image it draws into.
  impl_->surface.reset();
}

std::unique_ptr<Canvas> CanvasAccess::Make(std::unique_ptr<Surface> surface) {
  auto impl = std::make_unique<Canvas::Impl>();
  impl->surface = std::move(surface);
  return std::unique_ptr<Canvas>(new Canvas(std::move(impl)));
}

std::unique_ptr<Canvas> MakePainterCanvas(QPainter& painter, const DeviceInfo& info) {
  return CanvasAccess::Make(std::make_unique<PainterSurface>(painter, info));
}

bool CanvasAccess::DrawImage(Canvas& canvas, const Image& image, const Rect& dest, const Rect& src) {
  Canvas::Impl& m = *canvas.impl_;
  if (m.recording)
    m.Rec("Image.Draw", {I(dest.left), I(dest.top), I(dest.right), I(dest.bottom), I(src.left), I(src.top),
                         I(src.right), I(src.bottom)});
  const QPoint a = m.ToTarget({dest.left, dest.top});
  const QPoint b = m.ToTarget({dest.right, dest.bottom});
  const QRect d = SpanRect(a, b);
  const QRect sr = SpanRect({src.left, src.top}, {src.right, src.bottom});
  // The picture is mirrored when exactly one of the two rectangles is flipped; two flips cancel
  // out. A mapping with y upwards counts as a flip of the destination. The source is in image
  // pixels, without any mapping.
  const bool mx = (b.x() < a.x()) != (src.right < src.left);
  const bool my = (b.y() < a.y()) != (src.bottom < src.top);
  const bool ok = m.Blit(d, mx, my, ImageAccess::Pixels(image), sr, SRCCOPY, image.HasAlpha());
  m.Drew();
  return ok;
}

// --- recording and notification --------------------------------------------------------------

void Canvas::SetRecording(bool on) { impl_->recording = on; }
bool Canvas::IsRecording() const { return impl_->recording; }
std::vector<std::string> Canvas::Calls() const { return impl_->calls; }
void Canvas::ClearCalls() { impl_->calls.clear(); }
void Canvas::SetOnDraw(std::function<void()> callback) { impl_->on_draw = std::move(callback); }
void Canvas::Flush() { impl_->surface->Flush(); }
bool Canvas::IsPrinting() const { return impl_->Info().printing; }

int Canvas::GetDeviceCaps(int index) const {
  const DeviceInfo info = impl_->Info();
  switch (index) {
    case TECHNOLOGY:
      return info.technology;
    case HORZSIZE:
      // Millimetres: 960 pixels at 96 dpi give 960 * 25.4 / 96 = 254.
      return Round(info.width * 25.4 / info.dpi_x);
    case VERTSIZE:
      return Round(info.height * 25.4 / info.dpi_y);
    case HORZRES:
      return info.width;
    case VERTRES:
      return info.height;
    case BITSPIXEL:
      return info.bits_per_pixel;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case ASPECTX:
      return 36;
    case ASPECTY:
      return 36;
    // Diagonal of the two aspects above: the root of 36 * 36 + 36 * 36 is 50.9, rounded to 51.
    case ASPECTXY:
      return 51;
    case LOGPIXELSX:
      return info.dpi_x;
    case LOGPIXELSY:
      return info.dpi_y;
    case PHYSICALWIDTH:
      return info.physical_width;
    case PHYSICALHEIGHT:
      return info.physical_height;
    case PHYSICALOFFSETX:
      return info.offset_x;
    case PHYSICALOFFSETY:
      return info.offset_y;
    default:
      return 0;
  }
}

// --- objects and attributes ------------------------------------------------------------------

Pen Canvas::SelectPen(const Pen& pen) {
  if (impl_->recording) impl_->Rec("SelectPen", {PenStyleName(pen.style), I(pen.width), C(pen.color)});
  Pen old = impl_->s.pen;
  impl_->s.pen = pen;
  // A newly selected pen starts its dash pattern from the beginning.
  impl_->s.style_pos = 0;
  return old;
}

Brush Canvas::SelectBrush(const Brush& brush) {
  if (impl_->recording) {
    if (brush.style == BS_SOLID)
      impl_->Rec("SelectBrush", {"BS_SOLID", C(brush.color)});
    else if (brush.style == BS_HATCHED)
      impl_->Rec("SelectBrush", {"BS_HATCHED", I(brush.hatch), C(brush.color)});
    else
      impl_->Rec("SelectBrush", {"BS_NULL"});
  }
  Brush old = impl_->s.brush;
  impl_->s.brush = brush;
  return old;
}

Font Canvas::SelectFont(const Font& f) {
  if (impl_->recording)
    impl_->Rec("SelectFont", {I(f.height), I(f.width), I(f.escapement), I(f.orientation), I(f.weight), I(f.italic),
                              I(f.underline), I(f.strike_out), I(f.charset), Q(f.face)});
  Font old = impl_->s.font;
  impl_->s.font = f;
  return old;
}

void Canvas::SelectStockObject(int index) {
  if (impl_->recording) impl_->Rec("SelectStockObject", {I(index)});
  const bool rec = impl_->recording;
  // Recording pauses so that the selection made below is not listed a second time under another
  // name.
  impl_->recording = false;
  // Relies on the stock numbers forming one block each for brushes, pens and fonts. A number in
  // none of them selects nothing.
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
    SelectBrush(StockBrush(index));
  else if (index >= WHITE_PEN && index <= NULL_PEN)
    SelectPen(StockPen(index));
  else if (index >= OEM_FIXED_FONT && index <= DEFAULT_GUI_FONT)
    SelectFont(StockFont(index));
  impl_->recording = rec;
}

const Pen& Canvas::CurrentPen() const { return impl_->s.pen; }
const Brush& Canvas::CurrentBrush() const { return impl_->s.brush; }
const Font& Canvas::CurrentFont() const { return impl_->s.font; }

Color Canvas::SetTextColor(Color c) {
  if (impl_->recording) impl_->Rec("SetTextColor", {C(c)});
  return std::exchange(impl_->s.text, c);
}
Color Canvas::GetTextColor() const { return impl_->s.text; }
Color Canvas::SetBkColor(Color c) {
  if (impl_->recording) impl_->Rec("SetBkColor", {C(c)});
  return std::exchange(impl_->s.bk, c);
}
Color Canvas::GetBkColor() const { return impl_->s.bk; }
int Canvas::SetBkMode(int mode) {
  if (impl_->recording)
    impl_->Rec("SetBkMode", {mode == TRANSPARENT ? "TRANSPARENT" : mode == OPAQUE ? "OPAQUE" : I(mode)});
  // A refused mode returns 0 and changes nothing, yet it has been recorded: calls are listed
  // before their arguments are checked.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(impl_->s.bk_mode, mode);
}
int Canvas::GetBkMode() const { return impl_->s.bk_mode; }
unsigned Canvas::SetTextAlign(unsigned align) {
  if (impl_->recording) impl_->Rec("SetTextAlign", {I(align)});
  return std::exchange(impl_->s.align, align);
}
unsigned Canvas::GetTextAlign() const { return impl_->s.align; }
int Canvas::SetPolyFillMode(int mode) {
  if (impl_->recording) impl_->Rec("SetPolyFillMode", {I(mode)});
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(impl_->s.fill_mode, mode);
}
int Canvas::GetPolyFillMode() const { return impl_->s.fill_mode; }
int Canvas::SetStretchBltMode(int mode) {
  if (impl_->recording) impl_->Rec("SetStretchBltMode", {I(mode)});
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(impl_->s.stretch_mode, mode);
}
int Canvas::GetStretchBltMode() const { return impl_->s.stretch_mode; }

// --- mapping ---------------------------------------------------------------------------------

int Canvas::SetMapMode(int mode) {
  if (impl_->recording) impl_->Rec("SetMapMode", {I(mode)});
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  const int old = impl_->s.map_mode;
  impl_->s.map_mode = mode;
  // MM_ANISOTROPIC touches no extents, so the scale of the former mode stays in force until
  // SetWindowExt or SetViewportExt changes it.
  if (mode == MM_ISOTROPIC) {
    // Starts from the metric extents, as the free modes do when entered from a fixed one.
    impl_->FixedExtents(MM_LOMETRIC);
  } else if (mode != MM_ANISOTROPIC) {
    impl_->FixedExtents(mode);
  }
  impl_->MappingChanged();
  return old;
}
int Canvas::GetMapMode() const { return impl_->s.map_mode; }

Point Canvas::SetWindowOrg(int x, int y) {
  if (impl_->recording) impl_->Rec("SetWindowOrg", {I(x), I(y)});
  return std::exchange(impl_->s.win_org, Point{x, y});
}
Point Canvas::OffsetWindowOrg(int dx, int dy) {
  if (impl_->recording) impl_->Rec("OffsetWindowOrg", {I(dx), I(dy)});
  const Point old = impl_->s.win_org;
  impl_->s.win_org = {old.x + dx, old.y + dy};
  return old;
}
Point Canvas::GetWindowOrg() const { return impl_->s.win_org; }

Size Canvas::SetWindowExt(int cx, int cy) {
  if (impl_->recording) impl_->Rec("SetWindowExt", {I(cx), I(cy)});
  const Size old = impl_->s.win_ext;
  // The fixed modes own their extents, so the call changes nothing in them. The old extent is
  // returned in each case, so the result does not tell whether the new one was taken.
  if (impl_->s.map_mode != MM_ISOTROPIC && impl_->s.map_mode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return old;
  impl_->s.win_ext = {cx, cy};
  // Reads both extents, so it has to come after the new one is stored.
  if (impl_->s.map_mode == MM_ISOTROPIC) impl_->FixIsotropic();
  impl_->MappingChanged();
  return old;
}
Size Canvas::GetWindowExt() const { return impl_->s.win_ext; }

Point Canvas::SetViewportOrg(int x, int y) {
  if (impl_->recording) impl_->Rec("SetViewportOrg", {I(x), I(y)});
  return std::exchange(impl_->s.vp_org, Point{x, y});
}
Point Canvas::OffsetViewportOrg(int dx, int dy) {
  if (impl_->recording) impl_->Rec("OffsetViewportOrg", {I(dx), I(dy)});
  const Point old = impl_->s.vp_org;
  impl_->s.vp_org = {old.x + dx, old.y + dy};
  return old;
}
Point Canvas::GetViewportOrg() const { return impl_->s.vp_org; }

Size Canvas::SetViewportExt(int cx, int cy) {
  if (impl_->recording) impl_->Rec("SetViewportExt", {I(cx), I(cy)});
  const Size old = impl_->s.vp_ext;
  if (impl_->s.map_mode != MM_ISOTROPIC && impl_->s.map_mode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return old;
  impl_->s.vp_ext = {cx, cy};
  if (impl_->s.map_mode == MM_ISOTROPIC) impl_->FixIsotropic();
  impl_->MappingChanged();
  return old;
}
Size Canvas::GetViewportExt() const { return impl_->s.vp_ext; }

Point Canvas::LPtoDP(Point p) const { return impl_->ToDevice(p); }
Point Canvas::DPtoLP(Point p) const { return impl_->ToLogical(p); }
Rect Canvas::LPtoDP(const Rect& r) const {
  // The corners are mapped one by one and not sorted: a mapping with y upwards gives a rectangle
  // whose top is greater than its bottom.
  const Point a = impl_->ToDevice({r.left, r.top}), b = impl_->ToDevice({r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}
Rect Canvas::DPtoLP(const Rect& r) const {
  const Point a = impl_->ToLogical({r.left, r.top}), b = impl_->ToLogical({r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}
void Canvas::LPtoDP(std::span<Point> points) const {
  // The scales once for the batch; each point as ToDevice maps it.
  const Impl& m = *impl_;
  // The formula has to match ToDevice, since the batch calls map through here and must hit the
  // same pixels as the single calls.
  const double sx = m.Sx(), sy = m.Sy();
  for (Point& p : points)
    p = {Round(double(p.x - m.s.win_org.x) * sx + m.s.vp_org.x),
         Round(double(p.y - m.s.win_org.y) * sy + m.s.vp_org.y)};
}
void Canvas::DPtoLP(std::span<Point> points) const {
  for (Point& p : points) p = impl_->ToLogical(p);
}

// --- clipping --------------------------------------------------------------------------------

int Canvas::IntersectClipRect(int left, int top, int right, int bottom) {
  if (impl_->recording) impl_->Rec("IntersectClipRect", {I(left), I(top), I(right), I(bottom)});
  Impl& m = *impl_;
  // The clip is kept in device coordinates, so a later change of mapping does not move it. Without
  // a clip the whole drawable area is the starting point.
  const QRegion current = m.s.has_clip ? m.s.clip : m.DeviceArea();
  m.s.clip = current & m.DeviceRect(left, top, right, bottom);
  m.s.has_clip = true;
  m.ClipChanged();
  return m.RegionKind(m.s.clip);
}

int Canvas::ExcludeClipRect(int left, int top, int right, int bottom) {
  if (impl_->recording) impl_->Rec("ExcludeClipRect", {I(left), I(top), I(right), I(bottom)});
  Impl& m = *impl_;
  const QRegion current = m.s.has_clip ? m.s.clip : m.DeviceArea();
  m.s.clip = current.subtracted(QRegion(m.DeviceRect(left, top, right, bottom)));
  m.s.has_clip = true;
  m.ClipChanged();
  return m.RegionKind(m.s.clip);
}

int Canvas::SelectClipRect(const Rect& device_rect) {
  if (impl_->recording)
    impl_->Rec("SelectClipRect",
               {I(device_rect.left), I(device_rect.top), I(device_rect.right), I(device_rect.bottom)});
  const Rect r = device_rect.Normalized();
  // Takes device coordinates, unlike the two calls above, and replaces the clip instead of cutting
  // it down.
  impl_->s.clip = QRegion(QRect(r.left, r.top, r.Width(), r.Height()));
  impl_->s.has_clip = true;
  impl_->ClipChanged();
  return impl_->RegionKind(impl_->s.clip);
}

int Canvas::ResetClip() {
  if (impl_->recording) impl_->Rec("ResetClip", {});
  impl_->s.has_clip = false;
  impl_->s.clip = QRegion();
  impl_->ClipChanged();
  // Without a selected clip the surface and the base clip still limit the drawing, so the kind of
  // that area is reported.
  return impl_->RegionKind(impl_->DeviceArea());
}

int Canvas::GetClipBox(Rect& logical) const {
  Impl& m = *impl_;
  m.EnsureClip();
  const QRect b = m.eff_bound.translated(-m.origin.x, -m.origin.y);
  // An empty clip gives a rectangle of zeros instead of the mapped corner of an empty bound.
  if (m.eff_clip.isEmpty()) {
    logical = {};
    return NULLREGION;
  }
  const Point a = m.ToLogical({b.left(), b.top()});
  // Uses left plus width because QRect::right() would name the last pixel inside, while the
  // returned rectangle excludes its right and bottom edges.
  const Point c = m.ToLogical({b.left() + b.width(), b.top() + b.height()});
  logical = {a.x, a.y, c.x, c.y};
  return m.RegionKind(m.eff_clip);
}

bool Canvas::PtVisible(int x, int y) const {
  impl_->EnsureClip();
  const QPoint t = impl_->ToTarget({x, y});
  return impl_->Visible(t.x(), t.y());
}

// --- saved states ----------------------------------------------------------------------------

int Canvas::SaveDC() {
  if (impl_->recording) impl_->Rec("SaveDC", {});
  // The number returned is the new depth, counted from 1, and RestoreDC accepts it as it is.
  impl_->saved.push_back(impl_->s);
  return static_cast<int>(impl_->saved.size());
}

bool Canvas::RestoreDC(int saved) {
  if (impl_->recording) impl_->Rec("RestoreDC", {I(saved)});
  Impl& m = *impl_;
  const int levels = static_cast<int>(m.saved.size());
  // A negative number counts back from the newest: with three saved states, -1 is level 3 and -3
  // is level 1. Zero and anything out of range are refused.
  const int level = saved < 0 ? levels + 1 + saved : saved;
  if (level < 1 || level > levels) return false;
  // The state has to be copied before the list is cut, because the cut removes that level together
  // with the newer ones.
  m.s = m.saved[static_cast<std::size_t>(level - 1)];
  m.saved.resize(static_cast<std::size_t>(level - 1));
  // The restored clip and scale may differ from the current ones, so everything derived from them
  // has to be rebuilt.
  m.ClipChanged();
  m.MappingChanged();
  return true;
}

// --- lines and shapes ------------------------------------------------------------------------

Point Canvas::MoveTo(int x, int y) {
  if (impl_->recording) impl_->Rec("MoveTo", {I(x), I(y)});
  // A move starts a new chain of lines, so the dash pattern begins again.
  impl_->s.style_pos = 0;
  return std::exchange(impl_->s.pos, Point{x, y});
}

bool Canvas::LineTo(int x, int y) {
  if (impl_->recording) impl_->Rec("LineTo", {I(x), I(y)});
  Impl& m = *impl_;
  QPolygon pts;
  pts << m.ToTarget(m.s.pos) << m.ToTarget({x, y});
  m.StrokePolyline(pts, false);
  // The end itself was not painted; the next LineTo paints it as its start. The place in the dash
  // pattern also carries over, so a row of LineTo calls dashes like one line.
  m.s.pos = {x, y};
  m.Drew();
  return true;
}

Point Canvas::GetCurrentPosition() const { return impl_->s.pos; }

bool Canvas::Polyline(std::span<const Point> points) {
  // The points are formatted only for a recording canvas: long mesh polylines pay for it.
  if (impl_->recording) impl_->Rec("Polyline", {PointsArg(points)});
  if (points.size() < 2) return false;
  Impl& m = *impl_;
  QPolygon pts;
  for (const Point& p : points) pts << m.ToTarget(p);
  // The pattern starts afresh here, and the place of the LineTo chain is put back afterwards. The
  // current position is not touched either, unlike in PolylineTo.
  const int keep = m.s.style_pos;
  m.s.style_pos = 0;
  m.StrokePolyline(pts, false);
  m.s.style_pos = keep;
  m.Drew();
  return true;
}

bool Canvas::PolylineTo(std::span<const Point> points) {
  if (impl_->recording) impl_->Rec("PolylineTo", {PointsArg(points)});
  if (points.empty()) return false;
  Impl& m = *impl_;
  QPolygon pts;
  pts << m.ToTarget(m.s.pos);
  for (const Point& p : points) pts << m.ToTarget(p);
  m.StrokePolyline(pts, false);
  m.s.pos = points.back();
  m.Drew();
  return true;
}

bool Canvas::Polygon(std::span<const Point> points) {
  if (impl_->recording) impl_->Rec("Polygon", {PointsArg(points)});
  if (points.size() < 2) return false;
  Impl& m = *impl_;
  QPolygon pts;
  for (const Point& p : points) pts << m.ToTarget(p);
  QPainterPath path;
  path.addPolygon(QPolygonF(pts));
  path.closeSubpath();
  path.setFillRule(m.s.fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  // The fill goes first, so the outline covers the pixels along the border.
  m.FillPath(path, m.s.brush);
  const int keep = m.s.style_pos;
  m.s.style_pos = 0;
  m.StrokePolyline(pts, true);
  m.s.style_pos = keep;
  m.Drew();
  return true;
}

bool Canvas::PolyPolygon(std::span<const Point> points, std::span<const int> counts) {
  std::string counts_arg = "[";
  for (std::size_t i = 0; i < counts.size(); ++i) counts_arg += (i ? "," : "") + I(counts[i]);
  if (impl_->recording) impl_->Rec("PolyPolygon", {PointsArg(points), counts_arg + "]"});
  Impl& m = *impl_;
  std::size_t total = 0;
  for (int c : counts) {
    // Each count is checked before any drawing, so a refused call leaves the picture as it was.
    if (c < 2) return false;
    total += static_cast<std::size_t>(c);
  }
  if (total > points.size()) return false;
  // The polygons share one path, so the fill rule works across them: with ALTERNATE, a polygon
  // inside another cuts a hole.
  QPainterPath path;
  path.setFillRule(m.s.fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  std::vector<QPolygon> polys;
  std::size_t at = 0;
  for (int c : counts) {
    QPolygon pts;
    for (int i = 0; i < c; ++i) pts << m.ToTarget(points[at + static_cast<std::size_t>(i)]);
    at += static_cast<std::size_t>(c);
    path.addPolygon(QPolygonF(pts));
    path.closeSubpath();
    polys.push_back(std::move(pts));
  }
  m.FillPath(path, m.s.brush);
  const int keep = m.s.style_pos;
  for (const QPolygon& pts : polys) {
    m.s.style_pos = 0;
    m.StrokePolyline(pts, true);
  }
  m.s.style_pos = keep;
  m.Drew();
  return true;
}

bool Canvas::Rectangle(int left, int top, int right, int bottom) {
  if (impl_->recording) impl_->Rec("Rectangle", {I(left), I(top), I(right), I(bottom)});
  Impl& m = *impl_;
  const QRect r = m.TargetRect(left, top, right, bottom);
  if (r.width() < 1 || r.height() < 1) return false;
  // The interior stops one pixel short of the right and bottom edges; the outline lies on
  // left..right-1 and top..bottom-1.
  m.FillTargetRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1), m.s.brush);
  if (!m.PenNull()) {
    const int x0 = r.left(), y0 = r.top(), x1 = r.left() + r.width() - 1, y1 = r.top() + r.height() - 1;
    QPolygon pts;
    pts << QPoint(x0, y0) << QPoint(x1, y0) << QPoint(x1, y1) << QPoint(x0, y1);
    const int keep = m.s.style_pos;
    m.s.style_pos = 0;
    // With one row or column a closed outline would run over the same pixels there and back. One
    // line is drawn instead, a pixel longer because its end is left out: from (5,2) to (5,7) for
    // rows 2 to 6.
    if (x1 == x0 || y1 == y0) {
      pts.clear();
      pts << QPoint(x0, y0) << QPoint(x1 + (y1 == y0 ? 1 : 0), y1 + (x1 == x0 ? 1 : 0));
      m.StrokePolyline(pts, false);
    } else {
      m.StrokePolyline(pts, true);
    }
    m.s.style_pos = keep;
  }
  m.Drew();
  return true;
}

namespace {

// The outline ellipse of a bounding box in pixel-index coordinates, and the fill area in edge
// coordinates (one pixel smaller on the right and bottom without a pen).
struct EllipseBox {
  QRectF outline;
  QRectF fill;
};

EllipseBox BoxOf(const QRect& r, bool pen) {
  EllipseBox b;
  // A box ten pixels wide has columns 0 to 9, so its outline is 9 wide in pixel coordinates.
  b.outline = QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1);
  b.fill =
      pen ? QRectF(r.left(), r.top(), r.width(), r.height()) : QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1);
  return b;
}

// Dividing by the size of the box first turns the ellipse into a circle: in a box of 200 x 100,
// the direction to the upper right corner is 45 degrees. A side of 0 is replaced by 1 to avoid
// dividing by it.
double AngleOf(const QRectF& box, QPoint p) {
  const QPointF c = box.center();
  // Device y grows downwards; angles count counter-clockwise as seen.
  const double sx = box.width() > 0 ? box.width() : 1, sy = box.height() > 0 ? box.height() : 1;
  return std::atan2(-(p.y() - c.y()) / sy, (p.x() - c.x()) / sx) * 180.0 / std::numbers::pi;
}

}  // namespace

bool Canvas::RoundRect(int left, int top, int right, int bottom, int corner_width, int corner_height) {
  if (impl_->recording)
    impl_->Rec("RoundRect", {I(left), I(top), I(right), I(bottom), I(corner_width), I(corner_height)});
  Impl& m = *impl_;
  const QRect r = m.TargetRect(left, top, right, bottom);
  if (r.width() < 1 || r.height() < 1) return false;
  // The corner arguments are the full width and height of the corner ellipse, so the radii are
  // half of them.
  const double rx = std::fabs(corner_width * m.Sx()) / 2.0, ry = std::fabs(corner_height * m.Sy()) / 2.0;
  const EllipseBox b = BoxOf(r, !m.PenNull());
  QPainterPath fill;
  fill.addRoundedRect(b.fill, rx, ry);
  m.FillPath(fill, m.s.brush);
  QPainterPath outline;
  outline.addRoundedRect(b.outline, rx, ry);
  m.StrokePath(outline);
  m.Drew();
  return true;
}

bool Canvas::Ellipse(int left, int top, int right, int bottom) {
  if (impl_->recording) impl_->Rec("Ellipse", {I(left), I(top), I(right), I(bottom)});
  Impl& m = *impl_;
  const QRect r = m.TargetRect(left, top, right, bottom);
  if (r.width() < 1 || r.height() < 1) return false;
  const EllipseBox b = BoxOf(r, !m.PenNull());
  QPainterPath fill;
  fill.addEllipse(b.fill);
  m.FillPath(fill, m.s.brush);
  QPainterPath outline;
  outline.addEllipse(b.outline);
  m.StrokePath(outline);
  m.Drew();
  return true;
}

namespace {

enum class ArcKind { kArc, kPie, kChord };

bool DrawArcShape(Canvas::Impl& m, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  const QRect box = m.TargetRect(l, t, r, b);
  if (box.width() < 1 || box.height() < 1) return false;
  const EllipseBox eb = BoxOf(box, !m.PenNull());
  const double a1 = AngleOf(eb.outline, m.ToTarget({xs, ys}));
  const double a2 = AngleOf(eb.outline, m.ToTarget({xe, ye}));
  // The arc runs counter-clockwise from start to end, and the loops bring the sweep into the range
  // above 0 up to 360. From 170 to -170 degrees the difference of -340 becomes 20; equal angles
  // give the whole ellipse.
  double sweep = a2 - a1;
  while (sweep <= 0) sweep += 360.0;
  while (sweep > 360.0) sweep -= 360.0;
  auto shape = [&](const QRectF& rect, bool close) {
    QPainterPath path;
    if (kind == ArcKind::kPie) {
      // Starting at the centre makes arcTo draw the first straight side; closing the path draws
      // the second.
      path.moveTo(rect.center());
      path.arcTo(rect, a1, sweep);
    } else {
      // Moves to the start of the arc, since arcTo alone would first draw a line from the path's
      // origin.
      path.arcMoveTo(rect, a1);
      path.arcTo(rect, a1, sweep);
    }
    if (close) path.closeSubpath();
    return path;
  };
  if (kind != ArcKind::kArc) m.FillPath(shape(eb.fill, true), m.s.brush);
  m.StrokePath(shape(eb.outline, kind != ArcKind::kArc));
  m.Drew();
  return true;
}

}  // namespace

bool Canvas::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  if (impl_->recording) impl_->Rec("Arc", {I(l), I(t), I(r), I(b), I(xs), I(ys), I(xe), I(ye)});
  return DrawArcShape(*impl_, ArcKind::kArc, l, t, r, b, xs, ys, xe, ye);
}
bool Canvas::Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  if (impl_->recording) impl_->Rec("Pie", {I(l), I(t), I(r), I(b), I(xs), I(ys), I(xe), I(ye)});
  return DrawArcShape(*impl_, ArcKind::kPie, l, t, r, b, xs, ys, xe, ye);
}
bool Canvas::Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  if (impl_->recording) impl_->Rec("Chord", {I(l), I(t), I(r), I(b), I(xs), I(ys), I(xe), I(ye)});
  return DrawArcShape(*impl_, ArcKind::kChord, l, t, r, b, xs, ys, xe, ye);
}

// --- batches ---------------------------------------------------------------------------------

namespace {

std::string RectsArg(std::span<const Rect> boxes) {
  std::string out = "[";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (i != 0) out += ',';
    out += Format("(%d,%d,%d,%d)", boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom);
  }
  return out + "]";
}

std::string CountsArg(std::span<const int> counts) {
  std::string out = "[";
  for (std::size_t i = 0; i < counts.size(); ++i) out += (i ? "," : "") + I(counts[i]);
  return out + "]";
}

}  // namespace

bool Canvas::PolySegments(std::span<const Point> points) {
  if (impl_->recording) impl_->Rec("PolySegments", {PointsArg(points)});
  if (points.empty() || points.size() % 2 != 0) return false;
  Impl& m = *impl_;
  // LPtoDP converts in place, so the caller's points are copied first.
  std::vector<Point> device(points.begin(), points.end());
  LPtoDP(device);
  // RasterSolidLine reads the clip rectangles without refreshing them, so this must come before
  // the loop.
  m.EnsureClip();
  QImage* px = m.surface->Pixels();
  const bool direct = px != nullptr && m.ThinPen();
  for (std::size_t i = 0; i < device.size(); i += 2) {
    const QPoint a(device[i].x + m.origin.x, device[i].y + m.origin.y);
    const QPoint b(device[i + 1].x + m.origin.x, device[i + 1].y + m.origin.y);
    // Each segment stands alone and starts its dash pattern anew.
    m.s.style_pos = 0;
    if (m.PenNull()) continue;
    if (direct) {
      m.RasterSolidLine(*px, a, b);
    } else {
      QPolygon pts;
      pts << a << b;
      m.StrokePolyline(pts, false);
    }
  }
  // Kept in logical units, and moved even when a null pen drew nothing.
  m.s.pos = points.back();
  m.Drew();
  return true;
}

bool Canvas::PolyPolyline(std::span<const Point> points, std::span<const int> counts) {
  if (impl_->recording) impl_->Rec("PolyPolyline", {PointsArg(points), CountsArg(counts)});
  std::size_t total = 0;
  for (int c : counts) {
    if (c < 2) return false;
    total += static_cast<std::size_t>(c);
  }
  // Points beyond the sum of the counts are ignored; too few make the call fail before anything is
  // drawn.
  if (total > points.size()) return false;
  Impl& m = *impl_;
  std::vector<Point> device(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(total));
  LPtoDP(device);
  m.EnsureClip();
  QImage* px = m.surface->Pixels();
  const bool direct = px != nullptr && m.ThinPen();
  const int keep = m.s.style_pos;
  std::size_t at = 0;
  for (int c : counts) {
    // The pattern restarts for each polyline but runs on across the corners within one.
    m.s.style_pos = 0;
    if (!m.PenNull()) {
      if (direct) {
        for (int k = 0; k + 1 < c; ++k) {
          const Point& a = device[at + static_cast<std::size_t>(k)];
          const Point& b = device[at + static_cast<std::size_t>(k) + 1];
          m.RasterSolidLine(*px, QPoint(a.x + m.origin.x, a.y + m.origin.y),
                            QPoint(b.x + m.origin.x, b.y + m.origin.y));
        }
      } else {
        QPolygon pts;
        for (int k = 0; k < c; ++k) {
          const Point& p = device[at + static_cast<std::size_t>(k)];
          pts << QPoint(p.x + m.origin.x, p.y + m.origin.y);
        }
        m.StrokePolyline(pts, false);
      }
    }
    at += static_cast<std::size_t>(c);
  }
  m.s.style_pos = keep;
  m.Drew();
  return true;
}

bool Canvas::PolyPolylineColours(std::span<const Point> points, std::span<const int> counts,
                                 std::span<const Color> colours) {
  if (impl_->recording) impl_->Rec("PolyPolylineColours", {PointsArg(points), CountsArg(counts)});
  if (colours.size() != counts.size()) return false;
  std::size_t total = 0, segments = 0;
  for (int c : counts) {
    if (c < 2) return false;
    total += static_cast<std::size_t>(c);
    segments += static_cast<std::size_t>(c - 1);
  }
  if (total > points.size()) return false;
  Impl& m = *impl_;
  if (m.PenNull()) return true;
  std::vector<Point> device(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(total));
  LPtoDP(device);
  // The points become target pixels here, so nothing below adds the origin again.
  for (Point& p : device) p.x += m.origin.x, p.y += m.origin.y;
  m.EnsureClip();
  QImage* px = m.surface->Pixels();
  const Color pen_colour = m.s.pen.color;
  const int keep = m.s.style_pos;
  // Patterns, wide pens, clips of several rectangles and pages without pixels need the general
  // helpers. Those read the colour from the state, so it is swapped for each polyline and put back
  // at the end.
  if (px == nullptr || !m.ThinPen() || !m.SolidOneRect()) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      m.s.pen.color = colours[i];
      m.s.style_pos = 0;
      QPolygon pts;
      for (int k = 0; k < counts[i]; ++k) pts << QPoint(device[at + k].x, device[at + k].y);
      if (px != nullptr && m.ThinPen())
        for (qsizetype k = 0; k + 1 < pts.size(); ++k) m.RasterLine(*px, pts[k], pts[k + 1]);
      else
        m.StrokePolyline(pts, false);
      at += static_cast<std::size_t>(counts[i]);
    }
  } else {
    std::vector<QRgb> rgb(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) rgb[i] = ToQRgb(colours[i]);
    // Fetched once before any worker starts, since QImage::bits() may copy shared data; the
    // workers write through this pointer alone.
    auto* bits = reinterpret_cast<std::uint32_t*>(px->bits());
    const qsizetype stride = px->bytesPerLine() / 4;
    // Each band of rows draws every line in order, so a pixel ends in the colour of the last
    // line through it, as when the lines are drawn one after the other.
    auto draw_band = [&](const QRect& band) {
      std::size_t at = 0;
      for (std::size_t i = 0; i < counts.size(); ++i) {
        for (int k = 0; k + 1 < counts[i]; ++k) {
          const Point& a = device[at + static_cast<std::size_t>(k)];
          const Point& b = device[at + static_cast<std::size_t>(k) + 1];
          // Most useful with many bands: a line that misses the rows of this band costs two
          // comparisons.
          if (std::max(a.y, b.y) < band.top() || std::min(a.y, b.y) > band.bottom()) continue;
          RasterSolidIn(bits, stride, QPoint(a.x, a.y), QPoint(b.x, b.y), rgb[i], band);
        }
        at += static_cast<std::size_t>(counts[i]);
      }
    };
    // At most eight workers and no more than one per row. SolidOneRect has made sure the clip is
    // one rectangle, so the height is at least 1 and the limits given to clamp are in order.
    const QRect bound = m.eff_bound;
    const int threads =
        segments < 200000 ? 1 : std::clamp(platform::thread::MachineThreads(), 1, std::min(8, bound.height()));
    if (threads <= 1) {
      draw_band(bound);
    } else {
      std::vector<std::thread> workers;
      for (int t = 0; t < threads; ++t) {
        // Neighbouring bands share no row, so the workers need no lock. A height of 100 in three
        // bands gives rows 0 to 32, 33 to 65 and 66 to 99, counted from the top of the bound.
        const int top = bound.top() + bound.height() * t / threads;
        const int bottom = bound.top() + bound.height() * (t + 1) / threads - 1;
        workers.emplace_back(draw_band, QRect(QPoint(bound.left(), top), QPoint(bound.right(), bottom)));
      }
      // The workers use local data by reference, so they have to finish before this block ends.
      for (std::thread& w : workers) w.join();
    }
  }
  m.s.pen.color = pen_colour;
  m.s.style_pos = keep;
  m.Drew();
  return true;
}

bool Canvas::Ellipses(std::span<const Rect> boxes) {
  if (impl_->recording) impl_->Rec("Ellipses", {RectsArg(boxes)});
  Impl& m = *impl_;
  QImage* px = m.surface->Pixels();
  const bool solid_pen = m.s.pen.style == PS_SOLID || m.PenNull();
  const bool plain_brush = m.s.brush.style == BS_SOLID || m.s.brush.style == BS_NULL;
  if (px == nullptr || !solid_pen || !plain_brush) {
    // Styled pens, hatched brushes and pages without pixels take the single call's way.
    const bool keep = std::exchange(m.recording, false);
    // Each Ellipse call notifies on_draw by itself, so this way there is one notice per box drawn.
    for (const Rect& r : boxes) Ellipse(r);
    m.recording = keep;
    return true;
  }
  std::vector<Point> corners;
  corners.reserve(boxes.size() * 2);
  for (const Rect& r : boxes) {
    corners.push_back({r.left, r.top});
    corners.push_back({r.right, r.bottom});
  }
  LPtoDP(corners);
  const int pen_width = m.PenNull() ? 0 : m.DevicePenWidth();
  // Room around the box for a pen that paints outside it.
  const int margin = pen_width + 2;
  // -1 stands for no pen and 0 for a pen without a width; otherwise it is the width in pixels. The
  // scratch canvas has a scale of 1, so a pixel width can serve as its logical width.
  const int stamp_pen = m.PenNull() ? -1 : m.s.pen.width <= 0 ? 0 : pen_width;
  const bool fill = m.s.brush.style == BS_SOLID;
  std::vector<EllipseStamp>& stamps = m.ellipse_stamps;
  // Finds or makes the stamp for a size. The returned reference lasts until the next call, which
  // may empty or grow the list.
  auto stamp_of = [&](int w, int h) -> const EllipseStamp& {
    for (const EllipseStamp& s : stamps)
      if (s.width == w && s.height == h && s.pen_width == stamp_pen && s.fill == fill) return s;
    // The list is searched from the start each time, so it is kept short; when full it is emptied
    // rather than trimmed.
    if (stamps.size() >= 32) stamps.clear();
    // Two colours that differ from each other and from the black ground, so that each scratch
    // pixel can be told as pen, brush or untouched.
    constexpr Color kPenMark = RGB(255, 0, 0), kBrushMark = RGB(0, 0, 255);
    Image scratch = Image::Create(w + 2 * margin, h + 2 * margin);
    scratch.Fill(RGB(0, 0, 0));
    {
      Canvas sc(scratch);
      sc.SelectPen(stamp_pen < 0 ? Pen{PS_NULL, 0, 0} : Pen{PS_SOLID, stamp_pen, kPenMark});
      sc.SelectBrush(fill ? Brush::Solid(kBrushMark) : Brush::Null());
      sc.Ellipse(margin, margin, margin + w, margin + h);
    }
    EllipseStamp s;
    s.width = w;
    s.height = h;
    s.pen_width = stamp_pen;
    s.fill = fill;
    for (int y = 0; y < scratch.Height(); ++y) {
      int x = 0;
      while (x < scratch.Width()) {
        const Color c = scratch.GetPixel(x, y);
        if (c != kPenMark && c != kBrushMark) {
          ++x;
          continue;
        }
        int end = x + 1;
        while (end < scratch.Width() && scratch.GetPixel(end, y) == c) ++end;
        s.runs.push_back({y - margin, x - margin, end - margin, c == kPenMark});
        x = end;
      }
    }
    stamps.push_back(std::move(s));
    return stamps.back();
  };
  m.EnsureClip();
  const QRgb pen = ToQRgb(m.s.pen.color), brush = ToQRgb(m.s.brush.color);
  auto* bits = reinterpret_cast<std::uint32_t*>(px->bits());
  const qsizetype stride = px->bytesPerLine() / 4;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Point a = corners[2 * i], b = corners[2 * i + 1];
    const int x0 = std::min(a.x, b.x) + m.origin.x, y0 = std::min(a.y, b.y) + m.origin.y;
    const int w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    if (w < 1 || h < 1) continue;
    // Tested before a stamp is asked for, so a box outside the clip does not cause one to be made.
    if (x0 - margin > m.eff_bound.right() || y0 - margin > m.eff_bound.bottom() ||
        x0 + w + margin < m.eff_bound.left() || y0 + h + margin < m.eff_bound.top())
      continue;
    for (const EllipseStamp::Run& run : stamp_of(w, h).runs) {
      const int y = y0 + run.dy;
      const QRgb colour = run.pen ? pen : brush;
      for (const QRect& c : m.eff_rects) {
        if (y < c.top() || y > c.bottom()) continue;
        // Both ends are exclusive on the right, hence the + 1 on the clip's last column. from < to
        // then means at least one pixel is left.
        const int from = std::max(x0 + run.x0, c.left()), to = std::min(x0 + run.x1, c.right() + 1);
        if (from < to)
          std::fill(bits + static_cast<qsizetype>(y) * stride + from, bits + static_cast<qsizetype>(y) * stride + to,
                    colour);
      }
    }
  }
  m.Drew();
  return true;
}

void Canvas::FillRect(const Rect& r, const Brush& brush) {
  if (impl_->recording)
    impl_->Rec("FillRect",
               {I(r.left), I(r.top), I(r.right), I(r.bottom), brush.style == BS_NULL ? "BS_NULL" : C(brush.color)});
  impl_->FillTargetRect(impl_->TargetRect(r.left, r.top, r.right, r.bottom), brush);
  impl_->Drew();
}

void Canvas::FrameRect(const Rect& r, const Brush& brush) {
  if (impl_->recording) impl_->Rec("FrameRect", {I(r.left), I(r.top), I(r.right), I(r.bottom), C(brush.color)});
  Impl& m = *impl_;
  const QRect t = m.TargetRect(r.left, r.top, r.right, r.bottom);
  if (t.isEmpty()) return;
  // One logical unit wide, at least one pixel.
  const int wx = std::max(1, Round(std::fabs(m.Sx()))), wy = std::max(1, Round(std::fabs(m.Sy())));
  // The frame is four filled bars and uses the brush, not the pen. They overlap in the corners,
  // and the minimum keeps a bar no thicker than the rectangle.
  m.FillTargetRect(QRect(t.left(), t.top(), t.width(), std::min(wy, t.height())), brush);
  m.FillTargetRect(QRect(t.left(), t.bottom() + 1 - wy, t.width(), std::min(wy, t.height())), brush);
  m.FillTargetRect(QRect(t.left(), t.top(), std::min(wx, t.width()), t.height()), brush);
  m.FillTargetRect(QRect(t.right() + 1 - wx, t.top(), std::min(wx, t.width()), t.height()), brush);
  m.Drew();
}

void Canvas::InvertRect(const Rect& r) {
  if (impl_->recording) impl_->Rec("InvertRect", {I(r.left), I(r.top), I(r.right), I(r.bottom)});
  Impl& m = *impl_;
  m.EnsureClip();
  const QRect t = m.TargetRect(r.left, r.top, r.right, r.bottom);
  if (QImage* px = m.surface->Pixels()) {
    m.ForEachPixel(*px, t, [](std::uint32_t d, int, int) { return 0xFF000000u | (~d & 0x00FFFFFFu); });
  }
  // A printer page cannot invert what it has printed; nothing is drawn there.
  m.Drew();
}

void Canvas::FillSolidRect(const Rect& r, Color c) {
  if (impl_->recording) impl_->Rec("FillSolidRect", {I(r.left), I(r.top), I(r.right), I(r.bottom), C(c)});
  // The background colour stays changed after the call, which later opaque text and styled lines
  // will show.
  impl_->s.bk = c;
  impl_->FillTargetRect(impl_->TargetRect(r.left, r.top, r.right, r.bottom), Brush::Solid(c));
  impl_->Drew();
}

void Canvas::Draw3dRect(const Rect& r, Color top_left, Color bottom_right) {
  if (impl_->recording)
    impl_->Rec("Draw3dRect", {I(r.left), I(r.top), I(r.right), I(r.bottom), C(top_left), C(bottom_right)});
  const bool rec = impl_->recording;
  impl_->recording = false;
  const int x = r.left, y = r.top, cx = r.Width(), cy = r.Height();
  // The top and left bars stop one pixel short, so the right and bottom bars own the two corners
  // they share. The fills also leave bottom_right as the background colour.
  FillSolidRect(Rect{x, y, x + cx - 1, y + 1}, top_left);
  FillSolidRect(Rect{x, y, x + 1, y + cy - 1}, top_left);
  FillSolidRect(Rect{x + cx - 1, y, x + cx, y + cy}, bottom_right);
  FillSolidRect(Rect{x, y + cy - 1, x + cx, y + cy}, bottom_right);
  impl_->recording = rec;
}

Color Canvas::SetPixel(int x, int y, Color c) {
  if (impl_->recording) impl_->Rec("SetPixel", {I(x), I(y), C(c)});
  Impl& m = *impl_;
  m.EnsureClip();
  const QPoint t = m.ToTarget({x, y});
  // Being visible also means the point lies inside the picture, which the direct write below
  // relies on.
  if (!m.Visible(t.x(), t.y())) return CLR_INVALID;
  if (QImage* px = m.surface->Pixels()) {
    reinterpret_cast<std::uint32_t*>(px->scanLine(t.y()))[t.x()] = ToQRgb(c);
  } else if (QPainter* p = m.P()) {
    p->fillRect(QRect(t.x(), t.y(), 1, 1), ToQColor(c));
  }
  m.Drew();
  return c;
}

Color Canvas::GetPixel(int x, int y) const {
  Impl& m = *impl_;
  m.EnsureClip();
  const QPoint t = m.ToTarget({x, y});
  QImage* px = m.surface->Pixels();
  // The clip limits reading as well as drawing, and a surface without pixels has nothing to read.
  if (px == nullptr || !m.Visible(t.x(), t.y())) return CLR_INVALID;
  return FromQRgb(reinterpret_cast<const std::uint32_t*>(px->constScanLine(t.y()))[t.x()]);
}

bool Canvas::PatBlt(int x, int y, int width, int height, unsigned rop) {
  if (impl_->recording) impl_->Rec("PatBlt", {I(x), I(y), I(width), I(height), I(rop)});
  Impl& m = *impl_;
  // A negative width or height covers the area between the two edges; the mirrored span of the
  // block transfers is not used here.
  const QRect t = m.TargetRect(x, y, x + width, y + height);
  switch (rop) {
    case PATCOPY:
      m.FillTargetRect(t, m.s.brush);
      break;
    case BLACKNESS:
      m.FillTargetRect(t, Brush::Solid(RGB(0, 0, 0)));
      break;
    case WHITENESS:
      m.FillTargetRect(t, Brush::Solid(RGB(255, 255, 255)));
      break;
    case DSTINVERT:
    case PATINVERT: {
      m.EnsureClip();
      // Inverting is an exclusive-or with white, so both operations share one loop; PATINVERT uses
      // the brush colour in its place.
      const std::uint32_t mask = rop == DSTINVERT ? 0x00FFFFFFu : (ToQRgb(m.s.brush.color) & 0x00FFFFFFu);
      if (QImage* px = m.surface->Pixels()) {
        m.ForEachPixel(*px, t, [mask](std::uint32_t d, int, int) { return 0xFF000000u | ((d ^ mask) & 0x00FFFFFFu); });
      }
      break;
    }
    default:
      return false;
  }
  m.Drew();
  return true;
}

// --- text ------------------------------------------------------------------------------------

bool Canvas::TextOut(int x, int y, std::string_view text) {
  if (impl_->recording) impl_->Rec("TextOut", {I(x), I(y), Q(text)});
  const bool ok = impl_->TextOut(x, y, text, nullptr);
  impl_->Drew();
  return ok;
}

bool Canvas::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text) {
  if (rect != nullptr) {
    if (impl_->recording)
      impl_->Rec("ExtTextOut",
                 {I(x), I(y), I(options), I(rect->left), I(rect->top), I(rect->right), I(rect->bottom), Q(text)});
  } else {
    if (impl_->recording) impl_->Rec("ExtTextOut", {I(x), I(y), I(options), Q(text)});
  }
  Impl& m = *impl_;
  std::optional<QRect> box;
  if (rect != nullptr) box = m.TargetRect(rect->left, rect->top, rect->right, rect->bottom);
  // The box is filled even if the text is empty, and with the background colour whatever brush is
  // selected.
  if (box && (options & ETO_OPAQUE) != 0) m.FillTargetRect(*box, Brush::Solid(m.s.bk));
  bool ok = true;
  if (!text.empty()) ok = m.TextOut(x, y, text, box && (options & ETO_CLIPPED) != 0 ? &*box : nullptr);
  m.Drew();
  return ok;
}

int Canvas::DrawText(std::string_view text, Rect& rect, unsigned format) {
  if (impl_->recording)
    impl_->Rec("DrawText", {Q(text), I(rect.left), I(rect.top), I(rect.right), I(rect.bottom), I(format)});
  const int h = impl_->DrawText(text, rect, format);
  // Measuring paints nothing, so the callback is not told.
  if ((format & DT_CALCRECT) == 0) impl_->Drew();
  return h;
}

Size Canvas::GetTextExtent(std::string_view text) const {
  const RealizedFont& rf = impl_->Realized();
  const int w = rf.metrics.horizontalAdvance(ToQ(text));
  const int h = rf.metrics.height();
  // The text is measured in device pixels and then brought back to logical units; a turned font is
  // measured along its own baseline.
  return {Round(w / std::fabs(impl_->Sx())), Round(h / std::fabs(impl_->Sy()))};
}

TextMetrics Canvas::GetTextMetrics() const {
  const RealizedFont& rf = impl_->Realized();
  const QFontMetrics& fm = rf.metrics;
  const double sx = std::fabs(impl_->Sx()), sy = std::fabs(impl_->Sy());
  TextMetrics tm;
  tm.tmAscent = Round(fm.ascent() / sy);
  tm.tmDescent = Round(fm.descent() / sy);
  // Added from the rounded parts, so that height equals ascent plus descent exactly.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // What the cell is taller than the font's pixel size, held at 0 for fonts whose cell is smaller.
  tm.tmInternalLeading = std::max(0, Round((fm.ascent() + fm.descent() - rf.font.pixelSize()) / sy));
  tm.tmExternalLeading = std::max(0, Round(fm.leading() / sy));
  tm.tmAveCharWidth = Round(fm.averageCharWidth() / sx);
  tm.tmMaxCharWidth = Round(fm.maxWidth() / sx);
  const Font& f = impl_->s.font;
  tm.tmWeight = f.weight == FW_DONTCARE ? FW_NORMAL : f.weight;
  tm.tmItalic = f.italic;
  tm.tmUnderlined = f.underline;
  tm.tmStruckOut = f.strike_out;
  tm.tmCharSet = f.charset;
  return tm;
}

// --- block transfers -------------------------------------------------------------------------

// A block transfer is a stretch with the same logical extents in both contexts, so a source
// under another mapping is scaled as the mappings differ.
bool Canvas::BitBlt(int x, int y, int width, int height, const Canvas& source, int xs, int ys, unsigned rop) {
  if (impl_->recording) impl_->Rec("BitBlt", {I(x), I(y), I(width), I(height), "canvas", I(xs), I(ys), I(rop)});
  const bool rec = impl_->recording;
  // StretchBlt would list itself as a second call, so recording pauses around it.
  impl_->recording = false;
  const bool ok = StretchBlt(x, y, width, height, source, xs, ys, width, height, rop);
  impl_->recording = rec;
  return ok;
}

bool Canvas::BitBlt(int x, int y, int width, int height, const Image& source, int xs, int ys, unsigned rop) {
  if (impl_->recording) impl_->Rec("BitBlt", {I(x), I(y), I(width), I(height), "image", I(xs), I(ys), I(rop)});
  const bool rec = impl_->recording;
  impl_->recording = false;
  const bool ok = StretchBlt(x, y, width, height, source, xs, ys, width, height, rop);
  impl_->recording = rec;
  return ok;
}

bool Canvas::StretchBlt(int x, int y, int width, int height, const Canvas& source, int xs, int ys, int ws, int hs,
                        unsigned rop) {
  if (impl_->recording)
    impl_->Rec("StretchBlt", {I(x), I(y), I(width), I(height), "canvas", I(xs), I(ys), I(ws), I(hs), I(rop)});
  Impl& m = *impl_;
  Impl& src = *source.impl_;
  const QImage* px = src.surface->Pixels();
  // A source that has no pixels, such as a printed page, cannot be read.
  if (px == nullptr) return false;
  const QPoint a = m.ToTarget({x, y}), b = m.ToTarget({x + width, y + height});
  // Source corners go through the source canvas's own mapping and origin. Its clip plays no part,
  // so pixels it excludes are copied too.
  const QPoint sa = src.ToTarget({xs, ys}), sb = src.ToTarget({xs + ws, ys + hs});
  const QRect d = SpanRect(a, b);
  const QRect sr = SpanRect(sa, sb);
  const bool mx = (b.x() < a.x()) != (sb.x() < sa.x());
  const bool my = (b.y() < a.y()) != (sb.y() < sa.y());
  const bool ok = m.Blit(d, mx, my, *px, sr, rop, false);
  m.Drew();
  return ok;
}

bool Canvas::StretchBlt(int x, int y, int width, int height, const Image& source, int xs, int ys, int ws, int hs,
                        unsigned rop) {
  if (impl_->recording)
    impl_->Rec("StretchBlt", {I(x), I(y), I(width), I(height), "image", I(xs), I(ys), I(ws), I(hs), I(rop)});
  Impl& m = *impl_;
  const QPoint a = m.ToTarget({x, y}), b = m.ToTarget({x + width, y + height});
  const QRect d = SpanRect(a, b);
  // The source area is in image pixels; a negative ws or hs flips it, as it does for the
  // destination.
  const QRect sr = SpanRect({xs, ys}, {xs + ws, ys + hs});
  const bool mx = (b.x() < a.x()) != (ws < 0);
  const bool my = (b.y() < a.y()) != (hs < 0);
  // Passes false for blending, so an alpha channel in the image is ignored here;
  // CanvasAccess::DrawImage is the call that honours it.
  const bool ok = m.Blit(d, mx, my, ImageAccess::Pixels(source), sr, rop, false);
  m.Drew();
  return ok;
}

}  // namespace platform::gfx
