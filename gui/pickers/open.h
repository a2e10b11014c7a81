#pragma once
// The colorant pickers other areas and the main windows open.

#include "platform/ui/window.h"

namespace gui::pickers {

// Each picker modally over core::MasterPickerArgs as the caller set it (the kind, the list);
// after IDOK the pick is in core::MasterPickerArgs. The dialog's result.
int RunMasterPicker(platform::ui::Window parent = {});       // CZQMaster
int RunMasterPickerMulti(platform::ui::Window parent = {});  // CZQMasterMulti, the picks in core::MultiPickFlags
int RunMasterPickerByk(platform::ui::Window parent = {});    // CZQMasterByk
int RunColorantPicker(platform::ui::Window parent = {});     // CZQMaster2
int RunCategoryPicker(platform::ui::Window parent = {});     // CZQMasterWpx
int RunAllBasesPicker(platform::ui::Window parent = {});     // CZQMasterKvrs

int RunMasterPickerFiveLanguage();                                   // CZQMasterQd
int RunMasterPickerEightLanguage(platform::ui::Window parent = {});  // CZQMasterRd

}  // namespace gui::pickers
