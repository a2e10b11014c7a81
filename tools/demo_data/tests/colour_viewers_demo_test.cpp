// The multi-angle and the trend viewer on the demo folder: a database set of demo colours,
// each entry's steps a little off its standard, every step a hit. Screenshots of modes A and
// D, the colour image, and the trend graphs for a person to look at.

#include <gtest/gtest.h>

#include <stop_token>
#include <string>
#include <vector>

#include "app/editions/standard/tests/standard_window_fixture.h"
#include "calc/startup_loader.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/report_type.h"
#include "database/store/search_types.h"
#include "database/store/tests/db_entries.h"
#include "gui/colordiff/multi_angle_dialog.h"
#include "gui/colordiff/trend_dialog.h"
#include "gui/reports/tests/report_frame.h"
#include "tools/demo_data/demo_data.h"

namespace app {
namespace {

using namespace standard_testing;

class ColourViewersDemoTest : public StandardWindowTest {
 protected:
  // Eight demo colours around the target, three steps each, every step a hit of set 0.
  void PutDemoSet() {
    std::string error;
    ASSERT_TRUE(demo_data::GenerateDemoData(root_, error)) << error;
    const calc::StartupLoads loads = calc::SystemStartupLoads();
    std::stop_source stop;
    ASSERT_TRUE(loads.primary_data(stop.get_token()));
    ASSERT_TRUE(loads.optical_constants(stop.get_token()));
    core::DBSetSelector = 0;
    database::ClearHitTable();
    const demo_data::SolidFormula& target = demo_data::TargetFormula();
    int hit = 0;
    for (int e = 0; e < 8; ++e) {
      demo_data::SolidFormula standard = target;
      standard.absorption[1].second *= 0.6 + 0.1 * e;  // the yellow, entry by entry
      std::vector<database::testing::StepSpec> steps;
      for (int s = 0; s < 3; ++s) {
        demo_data::SolidFormula sample = standard;
        sample.absorption[0].second *= 1.0 + 0.04 * (s - 1) + 0.01 * e;  // the black
        sample.absorption[2].second *= 1.0 + 0.02 * s;                   // the red
        database::testing::StepSpec step;
        step.spectra = demo_data::PredictSolid(sample);
        steps.push_back(step);
      }
      database::testing::PutEntry(e, {"DEMO-" + std::to_string(e + 1), "R", "Demo " + std::to_string(e + 1), "B", "MK"},
                                  steps);
      ASSERT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartHeader, e, 0), 0);
      static database::DBHeaderRecord h;
      database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, h);
      const core::AngleSpectra spectra = demo_data::PredictSolid(standard);
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b)
          h.targetSpectra[g][b] = static_cast<float>(spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
      database::PackHeaderRecord(h, core::DBHeaderRecordBuffer);
      ASSERT_EQ(database::AccessDatabaseRecord(database::kDbWrite, database::kPartHeader, e, 0), 0);
      for (int s = 0; s < 3; ++s, ++hit) {
        database::DBHitTable.entry[hit] = e;
        database::DBHitTable.step[hit] = static_cast<std::int16_t>(s);
        database::DBHitTable.set_code[hit] = 0;
      }
    }
    database::DBHitTable.count = hit;
    core::ToleranceRecord limits{};
    for (int g = 0; g < 10; ++g) limits.DeltaEab[g] = 1.5f, limits.Odr[g] = 5.0f;
    core::WorkTable[0].Tolerance = limits;
  }
  void TearDown() override {
    database::ClearHitTable();
    core::WorkTable[0].Tolerance = core::ToleranceRecord{};
    StandardWindowTest::TearDown();
  }
};

TEST_F(ColourViewersDemoTest, MultiAngleAndTrendViewersOnDemoColours) {
  PutDemoSet();
  for (int& t : core::ColorDiffToggles) t = 1;
  gui::colordiff::CColorDiff2 viewer;
  testkit::RunModal(viewer, [&](testkit::Driver& d) {
    EXPECT_EQ(core::MultiAngleDataSet().RecordCount, 24);
    for (const auto& [button, name] :
         {std::pair{1479, "demo_multi_angle_mode_a.png"}, std::pair{1484, "demo_multi_angle_mode_d.png"},
          std::pair{1488, "demo_multi_angle_mode_f.png"}, std::pair{1486, "demo_multi_angle_mode_e.png"},
          std::pair{1510, "demo_multi_angle_mode_n.png"}, std::pair{1516, "demo_multi_angle_mode_o.png"},
          std::pair{1496, "demo_multi_angle_mode_h.png"}}) {
      d.Click(button);
      d.Paint();
      EXPECT_TRUE(d.Screenshot(name));
    }
    d.Click(platform::ui::IDOK);
  });

  core::ColorDiff3Source = core::kTrendFromHits;
  gui::colordiff::CColorDiff3 trend;
  testkit::RunModal(trend, [&](testkit::Driver& d) {
    EXPECT_EQ(core::TrendDataSet().SetCount, 24);
    d.Click(gui::colordiff::kTrendSetMode);  // the 24 sets one after another
    d.Click(1095);                           // page size 30
    for (const auto& [button, name] :
         {std::pair{1518, "demo_trend_mode_p.png"}, std::pair{1500, "demo_trend_mode_i.png"}}) {
      d.Click(button);
      d.Paint();
      EXPECT_TRUE(d.Screenshot(name));
    }
    d.Click(platform::ui::IDOK);
  });
}

// The trend viewer's Print Out of a few graph modes, each printed from the print frame into a
// PDF for a person to look at: the layout follows the mode on show, and the paged value lists
// of the 24 sets run to five pages.
TEST_F(ColourViewersDemoTest, TrendViewerPrintsItsGraphsFromThePrintFrame) {
  PutDemoSet();
  gui::testing::ReportFrame print;
  ASSERT_NO_FATAL_FAILURE(print.Open());
  core::ColorDiff3Source = core::kTrendFromHits;
  gui::colordiff::CColorDiff3 trend;
  testkit::RunModal(trend, [&](testkit::Driver& d) {
    d.Click(gui::colordiff::kTrendSetMode);
    struct Case {
      int type, pages;
    };
    for (const Case& c :
         {Case{2, 1}, Case{9, 5}, Case{11, 5}, Case{13, 1}, Case{16, 5}, Case{5, 1}, Case{4, 1}, Case{17, 1}}) {
      for (const auto& m : gui::colordiff::kTrendModes)
        if (m.report == c.type) d.Click(m.button);
      d.Paint();
      d.Click(gui::colordiff::kTrendPrintOut);
      EXPECT_EQ(core::ReportType, c.type);
      EXPECT_FALSE(platform::ui::Window(trend).IsWindowEnabled()) << c.type;
      EXPECT_EQ(print.PrintToPdf(testkit::ScreenshotDir() / ("demo_report_type" + std::to_string(c.type) + ".pdf")),
                c.pages)
          << c.type;
      testkit::Driver frame(print.frame());
      ASSERT_TRUE(frame.CloseBox());
      EXPECT_TRUE(platform::ui::Window(trend).IsWindowEnabled()) << c.type;
    }
    d.Click(platform::ui::IDOK);
  });
  print.Close();
}

}  // namespace
}  // namespace app
