#pragma once

#include "platform/ui/window.h"
// The condition dialogs other areas and the main windows open.

#include "gui/conditions/option_rules.h"

namespace gui::conditions {

// The standard main window's "Option": the dialog for the car-maker configurations only.
void RunFormulaRecord();
// The weighing edition's "Option": modal; IDOK after the options were committed.
int RunWeighingEditionOptions(const PaintFolders& folders = {});
// The dialog on the record buffer as the caller filled it (the work's, or the default record the
// configuration reads); IDOK after a commit.
enum class SetModeUse { kWork, kDefaultRecord };
int RunSetMode(SetModeUse use = SetModeUse::kWork);

// The parameter table modally without a parent, as the primary-data editor's "Parameter" does.
int RunParameters();

// The options dialog modally on parent, on the paint folders as they stand.
int RunOption(platform::ui::Window parent = {});

}  // namespace gui::conditions
