#include "app/standard/standard_dialogs.h"

#include <string>

#include "gui/database/database_control_dialog.h"
#include "gui/measure/measure_dialog.h"
#include "gui/measure/vexa_measure_dialog.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/styles.h"

namespace app {

namespace {

std::function<int()> NotInThisBuild(const char* what) {
  return [what] {
    platform::prompt::MessageBox(std::string(what) + " is not available in this build.");
    return static_cast<int>(platform::ui::IDCANCEL);
  };
}

StandardDialogs BuildDialogs() {
  StandardDialogs d;
  d.reinput = NotInThisBuild("The Re-Input dialog");
  d.reinput_convert = NotInThisBuild("The Re-Input dialog");
  d.reinput_three = NotInThisBuild("The Re-Input dialog");
  d.reinput_candy = NotInThisBuild("The Re-Input dialog");
  d.reinput_slots = NotInThisBuild("The Re-Input dialog");
  d.weighing = NotInThisBuild("The weighing dialog");
  d.simulate_graph = NotInThisBuild("The simulation");
  d.simulate_manual = NotInThisBuild("The simulation");
  d.simulate_mrt = NotInThisBuild("The simulation");
  d.simulate_image = NotInThisBuild("The simulation");
  d.set_mode = NotInThisBuild("The Set Mode dialog");
  d.candidate = NotInThisBuild("The candidate dialog");
  d.database = [] {
    gui::CDBctlDialog dialog;
    return dialog.DoModal();
  };
  d.measure = [] {
    gui::CZQMeasureDlg dialog;
    return dialog.DoModal();
  };
  d.measure_marrett = [] {
    gui::CZQMeasureDlgMarrett dialog;
    return dialog.DoModal();
  };
  d.measure_var = NotInThisBuild("The measure mode");
  d.data_convert = NotInThisBuild("The data conversion");
  d.tablet_window = NotInThisBuild("The tablet main window");
  return d;
}

}  // namespace

StandardDialogs& Dialogs() {
  static StandardDialogs dialogs = BuildDialogs();
  return dialogs;
}

void ResetDialogs() { Dialogs() = BuildDialogs(); }

}  // namespace app
