#pragma once
// CChildFrame: the child frame of the print document inside the print frame. It cannot be
// closed, and Exit does nothing while it is active.

#include <memory>

#include "platform/ui/frame_wnd.h"

namespace gui {

class CChildFrame : public platform::ui::MdiChildWnd {
 public:
  // The document template's factory.
  static std::unique_ptr<platform::ui::MdiChildWnd> CreateObject();

  bool PreCreateWindow(platform::ui::CreateStruct& cs) override;
  void OnClose();
  void OnAppExit();
  const platform::ui::MessageMap* GetMessageMap() const override;
};

}  // namespace gui
