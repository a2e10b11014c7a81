#pragma once
// Platform-internal (Qt): the insides of an Image, shared with the canvas backends.

#include <QImage>
#include <vector>

#include "platform/gfx/image.h"

namespace platform::gfx {

class ImageSurface;

struct Image::Impl {
  QImage pixels;  // Format_RGB32, or Format_ARGB32 when alpha
  int bits_per_pixel = 0;
  bool alpha = false;
  std::vector<ImageSurface*> surfaces;  // canvases drawing into this image
  ImageSurface* painting = nullptr;     // the one holding a QPainter on `pixels`

  ~Impl();
  // Ends the QPainter of whichever canvas paints on `pixels`, before they are replaced.
  void ReleasePainting();
};

}  // namespace platform::gfx
