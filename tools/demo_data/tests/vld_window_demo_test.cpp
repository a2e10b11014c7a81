// The five-language window on the demo data folder: work 1 with three candidates around the
// demo target, the summary's match and the hand-over to Dunmark, and a screenshot for a
// person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/editions/command_folder/dunmark_handover.h"
#include "app/editions/command_folder/vld_window.h"
#include "app/editions/standard/tests/standard_window_fixture.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

namespace testkit = platform::testkit;

class VldWindowDemoTest : public standard_testing::StandardWindowTest {};

// Three candidates of work 0, each a little off the demo target.
void DemoCandidates() {
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  core::WorkRecord& w = core::WorkTable[0];
  engine::BatchSize(w) = 500.0;
  const int geometries = core::MeasureConditions.GeometryCount;
  for (int c = 0; c < 3; ++c) {
    demo_data::SolidFormula f = demo_data::TargetFormula();
    for (auto& [id, amount] : f.absorption) amount *= 1.0 + 0.05 * (c + 1);
    core::OutputRecord& o = core::OutputTable[c];
    std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
    for (std::size_t i = 0; i < f.absorption.size() && i < 6; ++i) {
      o.Formula.Ids[i] = f.absorption[i].first;
      o.Formula.Amounts[i] = f.absorption[i].second;
    }
    o.Formula.Ids[12] = demo_data::kWhite;
    o.Formula.Amounts[12] = f.white;
    o.PredictedSpectra = demo_data::PredictSolid(f);
    for (int g = 0; g < geometries; ++g) {
      const core::ColourTriple t = core::SpectrumToLab(w.TargetSpectra[g]);
      const core::ColourTriple s = core::SpectrumToLab(o.PredictedSpectra[g]);
      for (int k = 0; k < 3; ++k) o.ColourValues[g][k] = s[k] - t[k];
      o.ColourValues[g][3] =
          std::sqrt(o.ColourValues[g][0] * o.ColourValues[g][0] + o.ColourValues[g][1] * o.ColourValues[g][1] +
                    o.ColourValues[g][2] * o.ColourValues[g][2]);
    }
    database::OutputCoatType(o) = 3;
  }
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
}

TEST_F(VldWindowDemoTest, ShowsTheDemoWorkHandsItOverAndTakesAScreenshot) {
  std::string error;
  ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
  DemoCandidates();
  COrbanthDlgVLD::Hooks hooks;
  hooks.loads = Hooks().loads;
  hooks.loads.work_data = calc::SystemStartupLoads().work_data;
  COrbanthDlgVLD dlg({}, hooks);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::CurrentHistoryStep, -1);
    EXPECT_EQ(core::CurrentOutput, 0);
    EXPECT_EQ(platform::text::FromField(core::WorkTable[0].Name), "Demo beige");
    EXPECT_TRUE(d.Screenshot("vld_window_demo.png"));

    d.LeftClickAt({60, 620});  // the hand-over region (the button itself is hidden)
    const auto csv = platform::fs::ReadWholeFile(vld::DunmarkBasePath() + ".csv");
    ASSERT_TRUE(csv);
    const std::string text(csv->begin(), csv->end());
    EXPECT_NE(text.find("Demo beige\r\n"), std::string::npos);
    // The demo folder holds no picture template: the text is handed over without a picture.
    EXPECT_FALSE(platform::fs::FileExists(vld::DunmarkBasePath() + ".bmp"));

    // The first batch of the demo work was never measured: no correction runs against it.
    std::ofstream(platform::fs::HostPath(vld::CommandFolderPath()) / "Command.txt", std::ios::binary) << "4,1,C1,1\r\n";
    ASSERT_TRUE(d.FireTimer(kVldCommandTimer));
    ASSERT_TRUE(d.FireTimer(kVldCommandTimer));
    const auto status = platform::fs::ReadWholeFile(vld::CommandFolderPath() + "VLD_Status.txt");
    ASSERT_TRUE(status);
    EXPECT_EQ(std::string(status->begin(), status->end()), "5:Error Command=No History Reflectance");
    d.LeftClickAt({400, 620});  // the Exit region
  });
}

}  // namespace
}  // namespace app
