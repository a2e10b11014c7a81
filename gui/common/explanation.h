#pragma once
// Explanation (dialog 332): the help picture of one region of the window that opened it.
//
// An opener copies the picture's file name into ExplanationFileName ("MAIN-1.bmp"), runs the
// dialog modally and destroys it. The picture comes from "C:\Corvane\Data\Explanation\" and is
// shown one to one, its top-left 960 x 720 pixels, in the framed static 1798. The dialog closes
// with Esc or its close box.

#include "platform/gfx/image.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kExplanationDialogId = 332;
inline constexpr int kExplanationPictureId = 1798;

class Explanation : public platform::ui::Dialog {
 public:
  Explanation();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnPaint();
  void PaintImage();
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  platform::gfx::Image image_;
  platform::ui::Static picture_;
};

}  // namespace gui
