#pragma once
// CZQImage (dialog 166 "Image Capture"): one sample image and what the image analysis makes
// of it: the image or one of three block mosaics on the left, the distribution graph the mode
// buttons choose on the right. "OK" writes a newly chosen image to the sample-image path, or
// deletes that file after "Clear"; "Return" writes nothing.

#include <string>

#include "gui/images/open.h"
#include "gui/images/viewer_dialog.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::images {

inline constexpr int kImageCaptureDialogId = 166;
inline constexpr int kImagePicture = 1723, kGraphPicture = 1724, kInfoLeft = 1725, kInfoRight = 1726;
inline constexpr int kChooseImage = 1145, kOriginal = 1146, kClearImage = 1147, kMicroscope = 1151;

// The sample-image path of ImageViewerArgs: a work's target image or a primary-data image;
// empty where the arguments name none.
std::string SampleImagePathOf(int source, int path_from_source, int colorant_kind, int image_number,
                              int colorant_number);
// The code of a primary-data image number for a colorant kind; -1 for none.
int PrimaryImageCode(int colorant_kind, int image_number);
// The caption for an image source; null keeps the template's.
const char* ImageCaptureCaption(int source);

class CZQImage : public ViewerDialog {
 public:
  explicit CZQImage(int close_on_init = 0, platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // mode 0 load, 1 save, 2 delete, at the sample-image path.
  void AccessSampleImage(int mode);
  // False (and a message) when the analysis refuses the image's size.
  bool AnalyseLoadedImage();
  void DrawImageArea();
  void DrawModeIndicators();
  void RedrawImageGraph();
  void PaintDistributionMap();
  void PaintInfoPanels();
  const platform::gfx::Image& Picture() const { return image_; }

 private:
  void OnPaint();
  void OnChooseImage();
  void OnProcess(int id);
  void OnClear();
  void OnDisplayKind(int id);
  void OnMicroscope();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar) { view_.HScroll(code, pos, bar); }
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar) { view_.VScroll(code, pos, bar); }
  std::string SamplePath() const;

  platform::gfx::Image image_;
  int file_type_index_ = 0;
  int close_on_init_ = 0;
};

}  // namespace gui::images
