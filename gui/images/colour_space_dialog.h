#pragma once
// CZQCms (dialog 293): the CIELAB colour space with the Munsell renotation grid, the
// optimal-colour solid and every absorption colorant's tint and shade locus in a turnable
// 3D view cut by a lightness slice, or the density maps of the last analysed sample image,
// with its particle and fractal curves.

#include <cstdint>

#include "gui/images/open.h"
#include "gui/images/viewer_dialog.h"
#include "platform/ui/dialog.h"

namespace gui::images {

inline constexpr int kColourSpaceDialogId = 293;
inline constexpr int kCmsGraph = 1723, kCmsImagePanel = 1724, kCmsParticle = 1725, kCmsFractal = 1726;
inline constexpr int kCmsSliceBar = 1056, kCmsBackground = 1602;

// The viewer's words, kept for the program run.
extern std::int32_t CmsViewKind;     // 0 Lab, 1 La, 2 Lb, 3 ab, 4 RGB, 5 RG, 6 RB, 7 GB; not reset
extern std::int32_t CmsDisplayMode;  // 0 "CMS", 1 "CMS with Data", 2 "Gamut"
extern std::int32_t CmsSliceLevel;   // 0..200, the slice at L* = value / 2
extern std::int32_t CmsBackground;   // 0 black, 1 grey, 2 white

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
