#pragma once
// CZQCms (dialog 293): the CIELAB colour space with the Munsell renotation grid, the
// optimal-colour solid and every absorption colorant's tint and shade locus in a turnable
// 3D view cut by a lightness slice, or the density maps of the last analysed sample image,
// with its particle and fractal curves.

#include "gui/images/open.h"
#include "gui/images/viewer_dialog.h"
#include "platform/ui/dialog.h"

namespace gui::images {

inline constexpr int kColourSpaceDialogId = 293;
inline constexpr int kCmsGraph = 1723, kCmsImagePanel = 1724, kCmsParticle = 1725, kCmsFractal = 1726;
inline constexpr int kCmsSliceBar = 1056, kCmsBackground = 1602;

class CZQCms : public ViewerDialog {
 public:
  explicit CZQCms(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void RedrawColourSpace();
  void PaintColourSpace3D();
  void PaintIndicators();
  void PaintTexturePanel(bool particle);

 private:
  void OnPaint();
  void OnViewKind(int id);
  void OnDisplayMode(int id);
  void OnBackground();
  void OnNothing() {}
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void PaintImagePanel();
};

}  // namespace gui::images
