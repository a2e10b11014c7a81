#pragma once
// CZQImage2 (dialog 185 "Laser Conforcal Microscope Image"): the data a laser confocal
// microscope leaves in a folder. "Read Image" lists the folder of a chosen file, lets the user
// confirm the recognised files (CFileList), loads the five bitmaps, imports the two spectral
// files, analyses the images and shows one of nine displays; "TOPS OUTPUT" writes the three
// CSV maps into that folder.

#include <string>
#include <string_view>

#include "gui/images/confocal_maps.h"
#include "gui/images/viewer_dialog.h"
#include "platform/gfx/image.h"

namespace gui::images::microscope {

inline constexpr int kConfocalDialogId = 185;
inline constexpr int kConfocalPicture = 1798;
inline constexpr int kConfocalLamp0 = 1469;        // 1469..1477, modes 0..8
inline constexpr int kConfocalModeButton0 = 1972;  // 1972..1980
inline constexpr int kColorGraph1 = 1981, kColorGraph2 = 1982, kTopsOutput = 1983, kConfocalReadImage = 1145;

// The folder of a chosen file with its closing separator; empty for a bare name.
std::string ConfocalFolderOf(std::string_view chosen);
// Lists the folder into core::ReadingFileList (the pattern, at most 500 names and their
// count); a folder that cannot be listed gives 0 names.
int ListConfocalFolder(std::string_view folder);

class CZQImage2 : public ViewerDialog {
 public:
  explicit CZQImage2(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void SetViewMode(int mode);
  void PaintModeLamps();
  void RedrawConfocalView();
  // Acts on every entry of the listing that the chooser left selected, in listing order,
  // each opened in `folder` (as ConfocalFolderOf gives it); the folder becomes the viewer's.
  void ReadConfocalFolder(std::string_view folder);
  // The pixel maps, the height map and the colour statistics of the loaded images.
  void AnalyseConfocalImages();
  const platform::gfx::Image& Picture(int kind) const { return images_[kind]; }

 private:
  void OnPaint();
  void OnMode(int id) { SetViewMode(id - kConfocalModeButton0); }
  void OnViewButton(int id);
  void OnReadImage();
  void OnColorGraph1();
  void OnColorGraph2();
  void OnTopsOutput();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar) { view_.HScroll(code, pos, bar); }
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar) { view_.VScroll(code, pos, bar); }

  platform::gfx::Image images_[kConfocalImageCount];
  std::string folder_;  // the folder of the last reading; empty before one
};

}  // namespace gui::images::microscope
