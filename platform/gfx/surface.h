#pragma once
// Platform-internal (Qt): the backends a Canvas draws through.

#include <QImage>
#include <QPainter>

#include "platform/gfx/image.h"
#include "platform/gfx/qt_backend.h"

namespace platform::gfx {

class Surface {
 public:
  virtual ~Surface() = default;
  // The painter in target pixel coordinates, begun on first use; nullptr without a target.
  virtual QPainter* Painter() = 0;
  // Direct pixel access for pixel-exact work; nullptr for printers.
  virtual QImage* Pixels() = 0;
  virtual DeviceInfo Info() const = 0;
  // Counts painter (re)starts: painter state must be applied again when it changes.
  virtual int Generation() const = 0;
  virtual void Flush() {}
};

// Draws into an Image. Several canvases may share one image: only one holds a QPainter on it
// at a time, and a canvas that needs one takes it over from the other.
class ImageSurface final : public Surface {
 public:
  explicit ImageSurface(Image& image);
  ~ImageSurface() override;
  QPainter* Painter() override;
  QImage* Pixels() override;
  DeviceInfo Info() const override;
  int Generation() const override { return generation_; }
  void Flush() override { EndPainting(); }

  void EndPainting();
  void TargetGone();  // the image is being destroyed

 private:
  Image::Impl* impl_;
  QPainter painter_;
  int generation_ = 0;
};

class PainterSurface final : public Surface {
 public:
  PainterSurface(QPainter& painter, const DeviceInfo& info);
  QPainter* Painter() override { return painter_.isActive() ? &painter_ : nullptr; }
  QImage* Pixels() override { return image_; }
  DeviceInfo Info() const override { return info_; }
  int Generation() const override { return 1; }

 private:
  QPainter& painter_;
  DeviceInfo info_;
  QImage* image_ = nullptr;
};

}  // namespace platform::gfx
