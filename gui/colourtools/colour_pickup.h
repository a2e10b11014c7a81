#pragma once
// Color Pick Up (dialog 394): an image file viewed at one of twenty zoom factors; a click
// takes a pixel's colour, which OK hands to the opener through core::PickupExchange.

#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::colourtools {

inline constexpr int kColourPickupDialogId = 394;

namespace pickup {
inline constexpr int kImage = 2130;
inline constexpr int kReference = 1970;
inline constexpr int kZoomIn = 1971;
inline constexpr int kZoomOne = 2114;
inline constexpr int kZoomOut = 2113;
inline constexpr int kUp = 1972;
inline constexpr int kDown = 1973;
inline constexpr int kLeft = 1974;
inline constexpr int kRight = 1975;
inline constexpr int kCentre = 1976;
inline constexpr int kSwatch = 2131;
inline constexpr int kClear = 2677;
}  // namespace pickup

inline constexpr int kPickupZoomLevels = 20;
inline constexpr int kPickupUnitZoom = 9;
inline constexpr double kPickupZoomFactors[kPickupZoomLevels] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                                                                 1.2, 1.5, 1.8, 2.0, 2.5, 3.0, 4.0, 5.0, 7.5, 10.0};

// The image pixel under client pixel (x, y) at zoom `factor`; false outside the image,
// also left of or above its first pixel.
bool PickupPixelAt(int x, int y, double factor, int width, int height, int& column, int& row);

class ColorPickup : public platform::ui::Dialog {
 public:
  explicit ColorPickup(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnReference();
  void OnZoomIn();
  void OnZoomOne();
  void OnZoomOut();
  void OnUp();
  void OnDown();
  void OnLeft();
  void OnRight();
  void OnCentre();
  void OnClear();
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);

  int zoom_level() const { return zoom_level_; }
  const int* picked() const { return picked_; }
  bool image_loaded() const { return image_loaded_; }
  int file_type() const { return file_type_; }

 private:
  void PaintImage();
  void PaintSwatch();

  int picked_[3] = {};  // PickedColour
  int zoom_level_ = kPickupUnitZoom;
  bool image_loaded_ = false;
  int file_type_ = 0;  // 0-based, of the last file dialog of this opening
  int pan_[2] = {};    // moved by the cursor buttons, as the window keeps it
  platform::gfx::Image image_;
};

// Opens the pick-up modally without a parent, as the appearance simulation does.
int RunColourPickup();

}  // namespace gui::colourtools
