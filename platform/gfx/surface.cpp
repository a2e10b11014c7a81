/*
 * Gives canvases a QPainter and pixels to draw on. An ImageSurface begins its painter on demand
 * and records it in the Impl, so that surfaces on one image can take turns. A PainterSurface
 * borrows a painter that its caller began.
 */
#include "platform/gfx/surface.h"

#include <algorithm>

#include "platform/gfx/image_impl.h"

namespace platform::gfx {

ImageSurface::ImageSurface(Image& image) : impl_(image.impl()) { impl_->surfaces.push_back(this); }

ImageSurface::~ImageSurface() {
  EndPainting();
  if (impl_ != nullptr) std::erase(impl_->surfaces, this);
}

QPainter* ImageSurface::Painter() {
  if (impl_ == nullptr || impl_->pixels.isNull()) return nullptr;
  if (!painter_.isActive()) {
    // Ends another surface's painter first: Qt allows one active painter per image.
    impl_->ReleasePainting();
    if (!painter_.begin(&impl_->pixels)) return nullptr;
    impl_->painting = this;
    ++generation_;
  }
  return &painter_;
}

void ImageSurface::EndPainting() {
  if (painter_.isActive()) painter_.end();
  if (impl_ != nullptr && impl_->painting == this) impl_->painting = nullptr;
}

// With impl_ cleared, the destructor skips the dying Impl's list, and Painter and Pixels return
// null.
void ImageSurface::TargetGone() {
  EndPainting();
  impl_ = nullptr;
}

QImage* ImageSurface::Pixels() {
  if (impl_ == nullptr || impl_->pixels.isNull()) return nullptr;
  return &impl_->pixels;
}

DeviceInfo ImageSurface::Info() const {
  DeviceInfo info;
  if (impl_ != nullptr) {
    info.width = impl_->pixels.width();
    info.height = impl_->pixels.height();
  }
  return info;
}

PainterSurface::PainterSurface(QPainter& painter, const DeviceInfo& info) : painter_(painter), info_(info) {
  QPaintDevice* device = painter.device();
  if (device != nullptr && device->devType() == QInternal::Image) {
    auto* image = static_cast<QImage*>(device);
    // For other formats image_ stays null, so Pixels offers no direct access.
    if (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32) image_ = image;
  }
}

}  // namespace platform::gfx
