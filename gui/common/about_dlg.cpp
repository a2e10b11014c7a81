#include "gui/common/about_dlg.h"

namespace gui {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {-1, ControlKind::kStatic, "Orbanth", 40, 10, 119, 8},
    {-1, ControlKind::kStatic, "Colour matching system", 40, 25, 119, 8},
    {ui::IDOK, ControlKind::kDefButton, "OK", 178, 7, 50, 14, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kAboutDialogId,
                                       "About Orbanth",
                                       235,
                                       55,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

CAboutDlg::CAboutDlg(ui::Window parent) : Dialog(kTemplate, parent) {}

}  // namespace gui
