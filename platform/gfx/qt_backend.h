#pragma once
// Platform-internal: included only by platform/ .cpp files, never by a header outside
// platform/, because it brings in Qt. It lets the print module and the UI layer make canvases
// over their own Qt painters, reach the pixels of an Image, and share the font realisation.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/gfx/canvas.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/image.h"

namespace platform::gfx {

// Creates the process's QApplication when there is none yet (on the offscreen platform when
// no display is reachable). Fonts and printers need one; call it from the UI thread.
void EnsureGuiApplication();

// Qt adopts the user's locale for the C library when it starts; the system's own number and
// date formats (printf, atof, the files and the peers' protocols) are the C locale's, so each
// place that creates the application puts those two categories back right after.
void KeepCLocaleFormats();

// What GetDeviceCaps answers for a surface, in device pixels unless named otherwise.
struct DeviceInfo {
  int width = 0;   // HORZRES: the drawable (printable) area
  int height = 0;  // VERTRES
  int dpi_x = 96;
  int dpi_y = 96;
  int physical_width = 0;  // whole sheet; 0 for displays
  int physical_height = 0;
  int offset_x = 0;  // printable area from the sheet's edge
  int offset_y = 0;
  int technology = DT_RASDISPLAY;
  int bits_per_pixel = 32;
  bool printing = false;
};

// A canvas drawing through `painter`, which the caller has begun and keeps active while the
// canvas lives; the canvas changes the painter's pen, brush, font, clip and transform freely.
// Device pixel (0, 0) is painter coordinate (0, 0). Over a QImage the canvas writes thin lines
// and pixels itself, as on an Image.
std::unique_ptr<Canvas> MakePainterCanvas(QPainter& painter, const DeviceInfo& info);

// The Qt font that a logical font realises as at `pixels_per_unit_y` device pixels per logical
// unit (1 in MM_TEXT), with anti-aliasing off. `dpi_y` sizes the default (height 0) font.
QFont RealizeFont(const Font& font, double pixels_per_unit_y, double pixels_per_unit_x, int dpi_y = 96);

class Surface;

struct CanvasAccess {
  static std::unique_ptr<Canvas> Make(std::unique_ptr<Surface> surface);
  // Draws an image as the image class does: copied, or blended when it has alpha.
  static bool DrawImage(Canvas& canvas, const Image& image, const Rect& dest, const Rect& src);
};

struct ImageAccess {
  // The pixels: Format_RGB32, or Format_ARGB32 when HasAlpha().
  static const QImage& Pixels(const Image& image);
  // Replaces the picture; a 32-bit format with alpha keeps its transparency.
  static void Assign(Image& image, const QImage& pixels, int bits_per_pixel);
  static Image FromQImage(const QImage& pixels, int bits_per_pixel = 24);
  // Ends a canvas's QPainter on the image (the canvas takes it again when it next draws), so
  // that the caller may begin a QPainter of its own on Pixels().
  static void ReleasePainting(Image& image);
};

}  // namespace platform::gfx
