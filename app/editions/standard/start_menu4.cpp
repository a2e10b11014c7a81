/*
 * Describes a small dialog with a choice list and a start button as constant tables, which the
 * constructor hands to the base dialog class.
 */
#include "app/editions/standard/start_menu4.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/styles.h"

namespace app {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

// The combo box's height of 80 exceeds the dialog's 56, because in a dialog template it covers the
// dropped list too.
constexpr ui::ControlTemplate kControls[] = {
    {start4_ids::kChoice, ControlKind::kComboBox, "", 10, 10, 140, 80, ui::WS_TABSTOP | ui::WS_VSCROLL},
    {start4_ids::kStart, ControlKind::kButton, "Start", 50, 32, 60, 16, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kStartMenu4Id,
                                       "Start Menu",
                                       160,
                                       56,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

CStartMenu4::CStartMenu4(ui::Window parent) : Dialog(kTemplate, parent) {}

}  // namespace app
