#pragma once
// CRdmExGraph (dialog 325, "INFORMATION"): the eight-language edition's enlarged result
// window. One fixed page: a status line, the flake strips of target and sample, and three
// panels for the "Hilight", "Face" and "Shade" geometries with their colour differences,
// the edition's colour index and, on the texture instruments (models 41 and 42), the
// texture differences and index, each with a difference plot; a flop-index bar completes
// the colour view. A click on the panel strip switches the plots between the colour plane
// and the sparkle plane (DifferencePlotMode), on texture instruments and non-solid works only.

#include "platform/gfx/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::graphs {

inline constexpr int kRdmExGraphDialogId = 325;
inline constexpr int kRdmExGraphFrameId = 1798;

inline constexpr double kDifferenceScaleSteps[14] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 50};

// The scale index into kDifferenceScaleSteps: two steps above the step that holds the largest
// difference m (13 when none does), at least 3 in colour mode on non-solid works and at
// least 6 in texture mode.
int EditionScaleIndex(double m, int mode, bool solid);

// The whole page into a frame of the given size.
void PaintEditionGraphs(platform::gfx::Canvas& canvas, platform::gfx::Size frame);

class CRdmExGraph : public platform::ui::Dialog {
 public:
  CRdmExGraph();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void PaintGraphs();
  void OnZoomOut();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);

 private:
  platform::ui::Static frame_;
};

}  // namespace gui::graphs
