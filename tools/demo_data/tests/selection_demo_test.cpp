// The detail colorant selection and the weighing edition's options on the demo folder, with
// screenshots for a person to look at.

#include <gtest/gtest.h>

#include <stop_token>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "appearance/colorant_mixing_loci.h"
#include "calc/startup_loader.h"
#include "core/data/records/target_files.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/work_tables.h"
#include "gui/conditions/option_wpx_dialog.h"
#include "gui/selection/detail_selection_dialog.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;

// The test prepares the shared core tables and then opens two dialogs on them in turn. The demo
// folder is generated under root_ first, because the loads and the read of work 0 take their data
// from it. The dialogs get no work as an argument, so CurrentWork and SelectionDetailArgs are set
// before the first one is built.
class SelectionDemoTest : public StandardWindowTest {};

TEST_F(SelectionDemoTest, DetailSelectionAndOptionsOfTheDemoWork) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  const calc::StartupLoads loads = calc::SystemStartupLoads();
  // Nobody requests a stop; the source only supplies the tokens that the loads take.
  std::stop_source stop;
  ASSERT_TRUE(loads.primary_data(stop.get_token()));
  ASSERT_TRUE(loads.optical_constants(stop.get_token()));
  appearance::BuildColorantMixingLoci();
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  core::CurrentWork = 0;
  core::SelectionDetailArgs = {0, 0};
  gui::selection::CZQSelectDlg2 detail;
  testkit::RunModal(detail, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_EQ(d.Text(1752), "Absorption");
    // Reading work 0 above has to bring its colorants along, or this count would stay at zero.
    EXPECT_NE(d.Text(1140), "0") << "the demo work's colorants are chosen";
    EXPECT_TRUE(d.Screenshot("detail_selection_167_demo.png"));
    d.Click(platform::ui::IDCANCEL);
  });
  gui::conditions::CZQOptionWpx options;
  testkit::RunModal(options, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("option_wpx_347_demo.png"));
    d.Click(platform::ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace app
