#include "gui/config/unbuilt_dialogs.h"

#include "gui/common/not_built.h"

namespace gui::config {

int RunConvertRuleEditor() { return ReportNotBuilt("The convert-rule editor"); }
int RunSetModeDialog() { return ReportNotBuilt("The Set Mode dialog"); }
int RunToleranceDialog() { return ReportNotBuilt("The Tolerance dialog"); }
int RunGradationManagement() { return ReportNotBuilt("Gradation Management"); }
int RunMeasureDefine() { return ReportNotBuilt("Measure Define"); }
int RunColorManagement() { return ReportNotBuilt("Color Management"); }

}  // namespace gui::config
