// "Scale L" and "Scale U": the shown trial's layer weighed on the scale through the guided
// weighing dialog, and the weights actually put in taken back as the trial's percentages and
// batch totals.

#include "app/editions/standard/standard_window_access.h"
#include "app/mainwindow/busy_gate.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "core/data/settings_block.h"
#include "gui/weighing/open.h"

namespace app {

using gui::weighing::RunWeighing;

void WeighFromMainWindow(StandardWindowAccess& window, int layer) {
  if (!core::MeasureConditionsStarted()) return;
  LaunchWeighing(kStandardWeighing, layer, {&RunWeighing, [](std::string_view) {}, [&window] { window.Repaint(); }});
}

}  // namespace app
