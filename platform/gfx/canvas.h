#pragma once
// Canvas plays the part of the device context: every painter draws through one. It keeps the
// selected pen, brush and font, the text and background colours and modes, the mapping mode
// with its window and viewport, the clip region and the current position, and rasterises as
// the painters expect: no anti-aliasing (text included), a line leaves out its last pixel, and
// fills and shapes leave out their right and bottom edges.
//
// Coordinates given to the drawing calls are logical units of the current mapping mode unless
// a call says "device". Backends: an Image, a printer page (see platform/print) and the
// recording canvas, which lists the calls it receives for tests.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/gdi.h"
#include "platform/gfx/types.h"

namespace platform::gfx {

class Image;
struct CanvasAccess;

class Canvas {
 public:
  // A canvas drawing into `target`; device pixel (0, 0) is target pixel (0, 0).
  explicit Canvas(Image& target);
  // Device pixel (0, 0) of this canvas is target pixel `origin`, and nothing is drawn outside
  // `clip`, given in target pixels. The client canvas of a control drawn into its parent's
  // image uses this: it may draw past the control's own edges, but not past the parent.
  Canvas(Image& target, Point origin, const Rect& clip);
  // A canvas over a private white image of `size` pixels that records every call (Calls()).
  static std::unique_ptr<Canvas> Recording(Size size = {640, 480});
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // --- recording: one entry per call, e.g. "LineTo(10,20)", "SetTextColor(RGB(255,0,0))",
  // "TextOut(14,14,\"Final\")"; arguments as the caller gave them (logical units).
  void SetRecording(bool on);
  bool IsRecording() const;
  std::vector<std::string> Calls() const;
  void ClearCalls();

  // Called after every call that may have changed pixels (the UI layer shows them at once).
  void SetOnDraw(std::function<void()> callback);
  // Finishes pending output so that the target holds every pixel drawn so far.
  void Flush();

  bool IsPrinting() const;
  int GetDeviceCaps(int index) const;

  // --- drawing objects and attributes. The Select calls return the object they replace.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  void SelectStockObject(int index);
  const Pen& CurrentPen() const;
  const Brush& CurrentBrush() const;
  const Font& CurrentFont() const;

  Color SetTextColor(Color c);
  Color GetTextColor() const;
  Color SetBkColor(Color c);
  Color GetBkColor() const;
  int SetBkMode(int mode);  // TRANSPARENT or OPAQUE; returns the previous mode, 0 when invalid
  int GetBkMode() const;
  unsigned SetTextAlign(unsigned align);
  unsigned GetTextAlign() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;

  // --- mapping. Setting a fixed mode resets the extents and keeps the origins; in
  // MM_ISOTROPIC the viewport extent is shrunk on its larger scale so that a logical unit is
  // as long in x as in y; extents can be set only in the two free modes (else false / unchanged).
  int SetMapMode(int mode);  // returns the previous mode, 0 when invalid
  int GetMapMode() const;
  Point SetWindowOrg(int x, int y);  // the Set and Offset calls return the previous value
  Point OffsetWindowOrg(int dx, int dy);
  Point GetWindowOrg() const;
  Size SetWindowExt(int cx, int cy);
  Size GetWindowExt() const;
  Point SetViewportOrg(int x, int y);  // device units
  Point OffsetViewportOrg(int dx, int dy);
  Point GetViewportOrg() const;
  Size SetViewportExt(int cx, int cy);
  Size GetViewportExt() const;
  Point LPtoDP(Point p) const;
  Point DPtoLP(Point p) const;
  Rect LPtoDP(const Rect& r) const;
  Rect DPtoLP(const Rect& r) const;
  void LPtoDP(std::span<Point> points) const;
  void DPtoLP(std::span<Point> points) const;

  // --- clipping; results are RGN_ERROR, NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const Rect& r) { return IntersectClipRect(r.left, r.top, r.right, r.bottom); }
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(const Rect& r) { return ExcludeClipRect(r.left, r.top, r.right, r.bottom); }
  int SelectClipRect(const Rect& device_rect);  // replaces the clip; device units
  int ResetClip();                              // no clip beyond the surface
  int GetClipBox(Rect& logical) const;
  bool PtVisible(int x, int y) const;

  // --- saved states: SaveDC returns the new level (from 1); RestoreDC(-1) restores the last
  // save, RestoreDC(n) the save of level n, dropping the later ones.
  int SaveDC();
  bool RestoreDC(int saved = -1);

  // --- lines and shapes: lines use the pen, shapes are outlined with the pen and filled with
  // the brush.
  Point MoveTo(int x, int y);  // returns the previous position
  Point MoveTo(Point p) { return MoveTo(p.x, p.y); }
  bool LineTo(int x, int y);
  bool LineTo(Point p) { return LineTo(p.x, p.y); }
  Point GetCurrentPosition() const;
  bool Polyline(std::span<const Point> points);
  bool PolylineTo(std::span<const Point> points);
  bool Polygon(std::span<const Point> points);
  bool PolyPolygon(std::span<const Point> points, std::span<const int> counts);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const Rect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  bool RoundRect(int left, int top, int right, int bottom, int corner_width, int corner_height);
  bool Ellipse(int left, int top, int right, int bottom);
  bool Ellipse(const Rect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
  // Counter-clockwise on the device from the radial through start to the radial through end.
  bool Arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);
  bool Pie(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);
  bool Chord(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);

  // --- batches: what a run of single calls draws, in one call, with the points mapped once
  // for the batch (graphs of thousands of lines and dots use them).
  // Segments from points[2i] to points[2i + 1], each drawn as MoveTo and LineTo draw it (a
  // dash pattern starts again at each); the current position ends at the last point. False
  // for an odd or empty list.
  bool PolySegments(std::span<const Point> points);
  // counts[i] points per polyline, one after the other in `points`, each drawn as Polyline
  // draws it; the current position is kept. False, drawing nothing, when a count is below 2
  // or the counts ask for more points than there are.
  bool PolyPolyline(std::span<const Point> points, std::span<const int> counts);
  // PolyPolyline with colours[i] as the pen's colour of polyline i (the pen otherwise as
  // selected). Large batches onto a picture are drawn in bands of rows on several threads;
  // the pixels are those of the polylines drawn one after the other. False, drawing nothing,
  // as PolyPolyline, or when there is not one colour per polyline.
  bool PolyPolylineColours(std::span<const Point> points, std::span<const int> counts, std::span<const Color> colours);
  // An ellipse in each box, as Ellipse draws it; empty boxes are skipped.
  bool Ellipses(std::span<const Rect> boxes);

  void FillRect(const Rect& r, const Brush& brush);
  void FrameRect(const Rect& r, const Brush& brush);  // one device pixel wide
  void InvertRect(const Rect& r);
  // Fills with one colour; like the framework's helper it leaves that colour as the
  // background colour.
  void FillSolidRect(const Rect& r, Color c);
  void FillSolidRect(int x, int y, int cx, int cy, Color c) { FillSolidRect(Rect{x, y, x + cx, y + cy}, c); }
  // Top and left edges in one colour, bottom and right in the other, one pixel wide.
  void Draw3dRect(const Rect& r, Color top_left, Color bottom_right);
  void Draw3dRect(int x, int y, int cx, int cy, Color top_left, Color bottom_right) {
    Draw3dRect(Rect{x, y, x + cx, y + cy}, top_left, bottom_right);
  }
  Color SetPixel(int x, int y, Color c);  // returns the colour set, CLR_INVALID when outside
  Color GetPixel(int x, int y) const;     // CLR_INVALID outside the surface or the clip
  bool PatBlt(int x, int y, int width, int height, unsigned rop);

  // --- text (UTF-8)
  bool TextOut(int x, int y, std::string_view text);
  bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text);
  // Returns the height of the text in logical units; with DT_CALCRECT only measures, widening
  // or narrowing rect's right and bottom to fit the text.
  int DrawText(std::string_view text, Rect& rect, unsigned format);
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;

  // --- block transfers. Positions and sizes are logical units of each side (pixels for an
  // Image); BitBlt uses the same width and height on both sides. Where the device extents of
  // the two sides differ in sign the picture is mirrored, and a negative extent covers the
  // pixels from x + width + 1 up to x. Rops: SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, SRCERASE,
  // NOTSRCCOPY, NOTSRCERASE, MERGEPAINT, DSTINVERT, BLACKNESS, WHITENESS; a printer page only
  // copies.
  bool BitBlt(int x, int y, int width, int height, const Canvas& source, int x_src, int y_src, unsigned rop);
  bool BitBlt(int x, int y, int width, int height, const Image& source, int x_src, int y_src, unsigned rop);
  bool StretchBlt(int x, int y, int width, int height, const Canvas& source, int x_src, int y_src, int width_src,
                  int height_src, unsigned rop);
  bool StretchBlt(int x, int y, int width, int height, const Image& source, int x_src, int y_src, int width_src,
                  int height_src, unsigned rop);

  struct Impl;

 private:
  friend struct CanvasAccess;
  explicit Canvas(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::gfx
