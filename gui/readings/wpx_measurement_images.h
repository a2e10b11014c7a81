#pragma once
// The images that belong to a measurement of the weighing edition's compact window: by
// MeasureType a monochrome or colour image, sparkle images at 15, 45 and 75 degrees, two- or
// three-angle colour images and the measurement image data, and for the BYK micro TRI effect
// instruments (models 41 and 42) the images made from their two image stores. Loaded from the
// measured thing's sample image files when the window opens, taken from a measured-data
// record, and written back (or deleted) on OK. The states are core::SampleImageState; the
// path of the image loaded last is core::LastImagePath.

#include <string>

#include "gui/readings/analysis_image_buffer.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::readings {

// Sample image kinds: the view kinds of the sample image paths ("", "_M", "_S15", "_S45",
// "_S75", "_C2", "_C3", "_LAB", "_15D", "_45D").
inline constexpr int kWpxImageKinds = 10;
inline constexpr int kWpxMteWidth = 640, kWpxMteHeight = 480;

class WpxMeasurementImages {
 public:
  // Image 1..5.
  platform::gfx::Image& image(int n) { return images_[n - 1]; }
  const AnalysisImageHolders& holders() const { return images_; }

  // Mode 0 loads, 1 writes, 2 deletes the sample image file of `kind` (0..9) of the thing
  // being measured; another kind or mode does nothing.
  void AccessSampleImage(int mode, int kind);
  // The window's opening: states, LastImagePath and the deviations cleared, then the kinds
  // of the MeasureType loaded.
  void LoadInitial(int measure_type);
  // The images of measured-data record `record` by MeasureType, each one taken marked new.
  void TakeFromRecord(int record, int measure_type);
  // OK: new images written, cleared ones deleted, by MeasureType; the image stores of
  // models 41 and 42 with their images.
  void WriteOnAccept(int measure_type, int model);
  // The four images of the two MTE image stores, each painted over the blank picture,
  // saved into the image-data folder and marked new. False after "Can not find BYK image
  // file." (images built before stay).
  bool BuildMteImages();
  // Images 1 and 3 (their centre 340 x 110) in the status panel `panel`.
  void DrawMteImages(platform::gfx::Canvas& dc, const platform::gfx::Rect& panel) const;

 private:
  bool LoadBlank(int n);
  void PaintStore(int n, int scale);
  platform::gfx::Image images_[5];
};

}  // namespace gui::readings
