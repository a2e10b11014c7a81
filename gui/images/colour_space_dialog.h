#pragma once
// CZQCms (dialog 293): the CIELAB colour space with the Munsell renotation grid, the
// optimal-colour solid and every absorption colorant's tint and shade locus in a turnable
// 3D view cut by a lightness slice, or the density maps of the last analysed sample image,
// with its particle and fractal curves.

#include <cstdint>

#include "gui/images/image_view_3d.h"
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

class CZQCms : public platform::ui::Dialog {
 public:
  explicit CZQCms(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void RedrawColourSpace();
  void PaintColourSpace3D();
  void PaintIndicators();
  void PaintTexturePanel(bool particle);
  ImageView3D& View() { return view_; }

 private:
  void OnPaint();
  void OnViewKind(int id);
  void OnDisplayMode(int id);
  void OnBackground();
  void OnNothing() {}
  void OnView(int id) { view_.PresetButton(id); }
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned, platform::ui::Point pt) { view_.LeftDown(pt); }
  void OnRButtonDown(unsigned, platform::ui::Point pt) { view_.RightDown(pt); }
  void OnButtonUp(unsigned, platform::ui::Point) { view_.ButtonUp(); }
  void OnMouseMove(unsigned, platform::ui::Point pt) { view_.Move(pt); }
  bool OnMouseWheel(unsigned, short delta, platform::ui::Point pt) { return view_.Wheel(delta, pt); }
  void OnLButtonDblClk(unsigned, platform::ui::Point pt) { view_.DoubleClick(pt); }
  bool OnCopyData(platform::ui::Window, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
  void OnDestroy() { view_.Destroy(); }
  void PaintImagePanel();

  ImageView3D view_;
};

// Opens the viewer modally, as the configuration's "Color Management" does.
int RunColourSpaceViewer();

}  // namespace gui::images
