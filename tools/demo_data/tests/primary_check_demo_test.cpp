// The primary-data check on a colorant of the demo folder: its measured panels and the
// engine's predictions from them, with screenshots for a person to look at.

#include <gtest/gtest.h>

#include <stop_token>

#include "app/standard/tests/standard_window_fixture.h"
#include "calc/startup_loader.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/primarydata/check_dialog.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;
namespace check_id = gui::primarydata::check_id;

class PrimaryCheckDemoTest : public StandardWindowTest {};

TEST_F(PrimaryCheckDemoTest, GraphsOfADemoColorant) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  const calc::StartupLoads loads = calc::SystemStartupLoads();
  std::stop_source stop;
  ASSERT_TRUE(loads.primary_data(stop.get_token()));
  ASSERT_TRUE(loads.optical_constants(stop.get_token()));
  core::CheckKind = core::kAbsorption;
  core::CheckNumber = demo_data::kBlack;
  core::CheckSolidMode = 0;
  ASSERT_NE(core::ClLevelSpectraW[demo_data::kBlack][0][0][10], 0) << "the demo colorant has panels";
  gui::primarydata::CZQBaseCheck dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Paint();
    EXPECT_TRUE(d.Screenshot("primary_check_demo_measured.png"));
    d.Click(check_id::kGraphButtons[1]);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("primary_check_demo_ks.png"));
    d.Click(check_id::kGraphButtons[5]);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("primary_check_demo_constants.png"));
    d.Click(check_id::kGraphButtons[2]);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("primary_check_demo_reflectance.png"));
    EXPECT_EQ(dialog.ReflectanceCache().Computations(), 1);
    d.Click(check_id::kGraphButtons[3]);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("primary_check_demo_density.png"));
    d.Click(platform::ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace app
