// The primary-data check on a colorant of the demo folder: its measured panels and the
// engine's predictions from them, with screenshots for a person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "calc/startup_loader.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/primarydata/check_core.h"
#include "gui/primarydata/check_dialog.h"
#include "gui/primarydata/check_panels.h"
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
  // "Graph 3": the colorant alone over each substrate follows its amount and meets its
  // measured level panels, darker over black than over white.
  namespace pd = gui::primarydata;
  core::CheckGraphNumber = 2;
  pd::CheckReflectanceGrid grid;
  pd::ComputeCheckReflectanceGrid(pd::CurrentCheckReflectanceKey(false), grid);
  const int g = 2, b = 10, n = demo_data::kBlack;
  for (int level = 0; level < 3; ++level) {
    const double c = core::ClLevelConc[n][level];
    const int s = static_cast<int>(std::lround(60 * c / (grid.concentration * grid.factor)));
    if (s > 60) continue;
    EXPECT_NEAR(grid.white[s][g][b], core::ClLevelSpectraW[n][level][g][b], 0.1) << "level " << level;
    EXPECT_NEAR(grid.black[s][g][b], core::ClLevelSpectraB[n][level][g][b], 0.01) << "level " << level;
  }
  for (int s = 1; s < 60; ++s) {
    EXPECT_LT(grid.white[s + 1][g][b], grid.white[s][g][b]) << s;
    EXPECT_LT(grid.black[s][g][b], grid.white[s][g][b]) << s;
  }
  // "Graph 6": the complete hiding from K/S, drawn as a fraction, is the engine's own in percent.
  core::CheckGraphNumber = 5;
  pd::CheckConstantGrid constants;
  pd::ComputeCheckConstantGrid(pd::CurrentCheckConstantKey(), constants);
  for (int s : {10, 60}) EXPECT_NEAR(100 * constants.lower[s][g][b], constants.upper_grey[s][g][b], 1e-6) << s;
  core::CheckGraphNumber = 0;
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
