// The tablet main window on the demo data's edition copy: a formulation of the demo work on the real
// worker, then Formula Edit and Simulation on the first candidate, with screenshots of the window and of
// the compact simulation dialog for a person to look at.

#include <gtest/gtest.h>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "app/editions/tablet/tablet_window.h"
#include "calc/calc_worker.h"
#include "core/data/state/dialog_words.h"
#include "core/data/work_tables.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;
namespace id = kvrs_ids;

TEST_F(StandardWindowTest, TabletWindowEditsAndSimulatesTheDemoWorksCandidate) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  // The tablet opens on its own fixed folder, which the edition copies of the demo fill.
  ASSERT_TRUE(demo_data::CopyToEditionFolders(error)) << error;
  COrbanthDlgKVRS::Hooks hooks;
  hooks.confirm = [] { return true; };
  COrbanthDlgKVRS dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    calc::WaitCalcWorker();  // the start-up loader
    ASSERT_TRUE(d.FireTimer(kTabletPollTimer));
    ASSERT_TRUE(dlg.startup_done());
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    d.Click(id::kCalculation);
    for (int tick = 0; tick < 100 && dlg.Core().Calc().Active(); ++tick) {
      calc::WaitCalcWorker();
      d.FireTimer(kTabletPollTimer);
    }
    ASSERT_FALSE(dlg.Core().Calc().Active());
    EXPECT_NE(core::OutputTable[0].Formula.Ids[0], -1) << "the formulation made candidates";
    EXPECT_TRUE(d.Screenshot("tablet_window_demo_candidates.png"));
    int modes[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
      testkit::OnNextModal([&, k](testkit::Driver& s) {
        modes[k] = core::SimulationEditMode;
        EXPECT_TRUE(s.Screenshot(k == 0 ? "tablet_window_demo_formula_edit.png" : "tablet_window_demo_simulation.png"));
        s.dialog().EndDialog(platform::ui::IDCANCEL);
      });
      d.Click(k == 0 ? id::kFormulaEdit : id::kSimulation);
    }
    EXPECT_EQ(modes[0], 1);
    EXPECT_EQ(modes[1], 0);
    EXPECT_TRUE(d.Screenshot("tablet_window_demo_after_simulation.png"));
    d.Click(id::kExit);
  });
}

}  // namespace
}  // namespace app
