/*
 * Connects a dialog window to the view object it holds: the message map routes button, mouse,
 * wheel, redraw and destroy messages to the dialog's handlers, and copied data goes straight on to
 * the view.
 */
#include "gui/images/viewer_dialog.h"

namespace gui::images {

namespace ui = platform::ui;

// The Dialog base is complete before the view receives `*this`, but the rest of this object is
// not.
ViewerDialog::ViewerDialog(const ui::DialogTemplate& dialog_template, ui::Window parent, ViewParams params)
    : Dialog(dialog_template, parent), view_(*this, std::move(params)) {}

bool ViewerDialog::OnCopyData(ui::Window, const ui::CopyData& data) {
  // The view's outcome is not consulted; the message is reported as handled either way.
  view_.CopyData(data);
  return true;
}

const ui::MessageMap* ViewerDialog::GetThisMessageMap() {
  using M = ui::MessageMapOf<ViewerDialog>;
  // Built once, on the first call, and shared by all instances. It links to the base class's map.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::ClickedRange(kButtonTri, kButtonLb, &ViewerDialog::OnView),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &ViewerDialog::OnLButtonDown),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &ViewerDialog::OnRButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &ViewerDialog::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONUP, &ViewerDialog::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &ViewerDialog::OnMouseMove),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &ViewerDialog::OnLButtonDblClk),
                                      M::MouseWheel(&ViewerDialog::OnMouseWheel),
                                      M::CopyData(&ViewerDialog::OnCopyData),
                                      M::Message(graphs::kViewRedrawMessage, &ViewerDialog::OnViewChanged),
                                      M::Destroy(&ViewerDialog::OnDestroy),
                                  });
  return &map;
}

// The virtual call gives the map of the object's own class.
const ui::MessageMap* ViewerDialog::GetMessageMap() const { return GetThisMessageMap(); }

}  // namespace gui::images
