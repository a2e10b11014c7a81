#pragma once
// The frame the image, gamut, Munsell and topography viewers share: a dialog owning the 3D
// view controls, whose message table takes the view buttons, drags, wheel, double click,
// the pop-up's two messages and the destruction. A viewer's own table comes first and may
// take any of them over.

#include <cstdint>

#include "gui/images/image_view_3d.h"
#include "platform/ui/dialog.h"

namespace gui::images {

class ViewerDialog : public platform::ui::Dialog {
 public:
  ViewerDialog(const platform::ui::DialogTemplate& dialog_template, platform::ui::Window parent, ViewParams params);

  ImageView3D& View() { return view_; }
  const platform::ui::MessageMap* GetMessageMap() const override;
  static const platform::ui::MessageMap* GetThisMessageMap();

 protected:
  void OnView(int id) { view_.PresetButton(id); }
  void OnLButtonDown(unsigned, platform::ui::Point pt) { view_.LeftDown(pt); }
  void OnRButtonDown(unsigned, platform::ui::Point pt) { view_.RightDown(pt); }
  void OnLButtonUp(unsigned, platform::ui::Point) { view_.Release(true); }
  void OnRButtonUp(unsigned, platform::ui::Point) { view_.Release(false); }
  void OnMouseMove(unsigned, platform::ui::Point pt) { view_.Move(pt); }
  bool OnMouseWheel(unsigned, short delta, platform::ui::Point pt) { return view_.Wheel(delta, pt); }
  void OnLButtonDblClk(unsigned, platform::ui::Point pt) { view_.DoubleClick(pt); }
  bool OnCopyData(platform::ui::Window, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t, std::intptr_t lparam) { return view_.ViewChanged(lparam); }
  void OnDestroy() { view_.Destroy(); }

  ImageView3D view_;
};

}  // namespace gui::images
