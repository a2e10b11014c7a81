#include "gui/common/child_frame.h"

namespace gui {

namespace ui = platform::ui;

std::unique_ptr<ui::MdiChildWnd> CChildFrame::CreateObject() { return std::make_unique<CChildFrame>(); }

bool CChildFrame::PreCreateWindow(ui::CreateStruct& cs) { return MdiChildWnd::PreCreateWindow(cs); }

void CChildFrame::OnClose() {}

void CChildFrame::OnAppExit() {}

const ui::MessageMap* CChildFrame::GetMessageMap() const {
  using M = ui::MessageMapOf<CChildFrame>;
  static const ui::MessageMap map(MdiChildWnd::GetThisMessageMap(),
                                  {
                                      M::Clicked(ui::ID_APP_EXIT, &CChildFrame::OnAppExit),
                                      M::Close(&CChildFrame::OnClose),
                                  });
  return &map;
}

}  // namespace gui
