#pragma once
// The standard main window's test fixture: the main windows' data folder, the window's hooks
// with the colorant loads left out, and the start-up run to its end before a script.

#include <gtest/gtest.h>

#include <functional>

#include "app/editions/standard/standard_window.h"
#include "app/mainwindow/tests/window_data_fixture.h"
#include "calc/calc_worker.h"
#include "platform/testkit/driver.h"

namespace app::standard_testing {

// The data-folder helpers and aliases are this fixture's as well.
using namespace window_testing;
namespace id = std_ids;

class StandardWindowTest : public MainWindowTest {
 protected:
  COrbanthDlg::Hooks Hooks() {
    COrbanthDlg::Hooks h;
    h.loads = StartupLoads();
    h.pause = [] {};
    h.confirm = [] { return false; };
    return h;
  }

  // The loader the first paint started has ended and timer 1 has seen it.
  static void FinishStartup(testkit::Driver& d, COrbanthDlg& dlg) {
    ASSERT_TRUE(dlg.loader_started());
    calc::WaitCalcWorker();
    ASSERT_TRUE(d.FireTimer(kPollTimerId));
    ASSERT_TRUE(dlg.startup_done());
  }

  // Runs the window modally with `script` inside its loop after the start-up; Exit closes it.
  void Run(const std::function<void(testkit::Driver&, COrbanthDlg&)>& script) {
    COrbanthDlg dlg({}, Hooks());
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      FinishStartup(d, dlg);
      script(d, dlg);
      if (dlg.IsModalRunning()) d.Click(id::kExit);
    });
  }
};

}  // namespace app::standard_testing
