#include "gui/config/unbuilt_dialogs.h"

#include <string>
#include <string_view>

#include "platform/prompt/prompt.h"
#include "platform/ui/dialog.h"

namespace gui::config {

namespace {

int NotBuilt(std::string_view what) {
  platform::prompt::MessageBox(std::string(what) + " is not available in this build.", "",
                               platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  return platform::ui::IDCANCEL;
}

}  // namespace

int RunConvertRuleEditor() { return NotBuilt("The convert-rule editor"); }
int RunSetModeDialog() { return NotBuilt("The Set Mode dialog"); }
int RunToleranceDialog() { return NotBuilt("The Tolerance dialog"); }
int RunGradationManagement() { return NotBuilt("Gradation Management"); }
int RunMeasureDefine() { return NotBuilt("Measure Define"); }
int RunColorManagement() { return NotBuilt("Color Management"); }

}  // namespace gui::config
