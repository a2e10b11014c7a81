// The weighing edition's main window on the demo data folder: a solid formulation of the demo
// work from the picture on the real worker, then its weighing screen on a simulated scale, with
// screenshots for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "app/editions/weighing/wpx_click_areas.h"
#include "app/editions/weighing/wpx_search.h"
#include "app/editions/weighing/wpx_window.h"
#include "calc/calc_worker.h"
#include "calc/startup_loader.h"
#include "core/data/records/target_files.h"
#include "core/data/scale_link.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/weighing/weighing_dialog.h"
#include "instruments/device_ports.h"
#include "instruments/scale_protocol.h"
#include "instruments/sim/instrument_simulators.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/serial/serial.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;

constexpr int kScale = 101;
constexpr platform::ui::Point kSolidCcm{880, 660}, kWeighFirst{290, 230}, kExitArea{1200, 20};

class WpxWindowDemoTest : public StandardWindowTest {
 protected:
  void TearDown() override {
    instruments::StopScaleReaderThread();
    instruments::CloseScalePort();
    platform::serial::SetComPortPath(2, "");
    core::CurrentScaleModel = 0;
    core::CurrentPaintSystem = 0;
    core::CcmSecondPass = 0;
    StandardWindowTest::TearDown();
  }
  instruments::sim::ScaleSimulator scale_{kScale};
};

TEST_F(WpxWindowDemoTest, FormulatesTheDemoWorkThenWeighsItOnTheScale) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  for (int n = 0; n < 2; ++n) {
    core::ClearTargetData(n);
    core::ClearOutputData(n);
    core::ClearHistoryData(n);
  }
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  core::WorkTable[0].SolidCoatKind = 1;  // a mono-coat solid: "SOLID CCM" is offered
  // Stored with the work, since the window reads the work back when it opens.
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::CurrentWork = 0;
  scale_.Start();
  platform::serial::SetComPortPath(2, scale_.path());
  core::SettingsBlock.ScalePortSetting = 1;
  gui::weighing::CWeighingDlg::SetTareWaits(10, 10);

  COrbanthDlgWPX::Hooks hooks;
  // The folder is loaded above; the start-up's loads would start the data model as well.
  hooks.splash = [] { core::MeasureConditions.Started = 1; };
  hooks.confirm = [] { return true; };
  COrbanthDlgWPX dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::CurrentScaleModel = kScale;
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_TRUE(d.Screenshot("wpx_window_demo_work.png"));
    d.LeftClickAt(kSolidCcm);
    ASSERT_TRUE(dlg.Core().Calc().Active()) << ::testing::PrintToString(prompts_.Texts());
    for (int tick = 0; tick < 40 && dlg.Core().Calc().Active(); ++tick) {
      calc::WaitCalcWorker();
      d.FireTimer(kWpxPollTimer);
    }
    EXPECT_FALSE(dlg.Core().Calc().Active());
    EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcDone);
    EXPECT_EQ(core::OutputTable[0].OutputMark1, 3) << "the outputs were completed as solid formulas";
    EXPECT_TRUE(d.Screenshot("wpx_window_demo_candidates.png"));

    bool weighed = false;
    testkit::OnNextModal([&](testkit::Driver& screen) {
      weighed = true;
      EXPECT_TRUE(screen.Screenshot("wpx_weighing_screen_demo.png"));
      screen.CloseBox();
    });
    d.LeftClickAt(kWeighFirst);
    EXPECT_TRUE(weighed) << ::testing::PrintToString(prompts_.Texts());
    d.LeftClickAt(kExitArea);
  });
}

// The edition copy of the demo folder holds database entries near the demo target: Search on
// the demo work finds one, without the "Nothing Data." an empty database gives.
TEST_F(WpxWindowDemoTest, SearchFindsTheEditionCopysDatabaseEntry) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  ASSERT_TRUE(demo_data::CopyToEditionFolders(error)) << error;
  core::DataFolder = "C:\\WPX_Plastic";
  core::BuildDataPaths();
  core::CurrentLanguage = 0;
  // Outside Japanese the weighing edition lists the colorants by their second names.
  core::SettingsBlock.MaterialNameSetting = 1;
  const calc::StartupLoads loads = calc::SystemStartupLoads();
  ASSERT_TRUE(loads.work_data(std::stop_token{}));
  ASSERT_TRUE(loads.primary_data(std::stop_token{}));
  ASSERT_TRUE(loads.database_index(std::stop_token{}));
  EXPECT_STRNE(core::ColorantName[core::kAbsorption][21], "");
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  std::vector<std::string> said;
  WpxSearchWindow window;
  window.message = [&](std::string_view m) { said.emplace_back(m); };
  EXPECT_EQ(WpxSearchTarget(0, window), WpxSearchEnd::kStored) << ::testing::PrintToString(said);
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[1], 21) << "the entry's yellow";
}

// The face's Type button stands right of the grey coat-kind label the summary panel draws
// above itself, so the label covers none of it.
TEST_F(WpxWindowDemoTest, TheFacesTypeButtonStandsRightOfTheCoatKindLabel) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  ASSERT_TRUE(demo_data::CopyToEditionFolders(error)) << error;
  platform::gfx::Image face;
  ASSERT_TRUE(face.Load(platform::fs::HostPath(kWpxMainPictureEnglish)));
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  core::WorkTable[0].CoatType = 3;  // "Solid" on the label
  core::WorkTable[0].SolidCoatKind = 0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::CurrentWork = 0;
  COrbanthDlgWPX::Hooks hooks;
  hooks.splash = nullptr;
  COrbanthDlgWPX window({}, hooks);
  testkit::RunModal(window, [&](testkit::Driver& d) {
    d.Paint();
    const platform::gfx::Color grey = platform::gfx::RGB(192, 192, 192);
    // The label's box, from the summary panel's left edge to x 246, on the Type area's rows.
    int label_right = 0;
    for (int x = 0; x < 400; ++x)
      if (d.Pixel(x, 180) == grey) label_right = x;
    EXPECT_GT(label_right, 157) << "the label reaches into the Type area";
    EXPECT_LT(label_right, demo_data::kWpxTypeButtonLeft);
    const gui::ClickRect type = kWpxClickAreas[0].rect;
    ASSERT_EQ(kWpxClickAreas[0].action, wpx_ids::kType);
    EXPECT_EQ(face.GetPixel(label_right, 185), face.GetPixel(10, 185)) << "no button under the label";
    EXPECT_NE(face.GetPixel((demo_data::kWpxTypeButtonLeft + type.right) / 2, type.top + 5), face.GetPixel(10, 185));
    window.EndDialog(0);
  });
}

}  // namespace
}  // namespace app
