// CTolerance2 headless: geometry stepping, the texture cells, the default factors and the
// colour-difference setting, on a five-angle blue metallic.

#include "gui/tolerance/tolerance2_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/tolerance_editor_state.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/graphs/tests/graph_test_support.h"
#include "gui/tolerance/sparkle_judge_chart.h"
#include "gui/tolerance/visual_data_chart.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/testkit/driver.h"
#include "platform/ui/user_input.h"

namespace gui::tolerance {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

class Tolerance2DialogTest : public gui::testing::FiveAngleTest {
 protected:
  void SetUp() override {
    FiveAngleTest::SetUp();
    core::ResetGraphViewStateForTests();
    target_ = BlueMetallic();
    for (int g = 0; g < 5; ++g) {
      record_.DeltaEab[g] = 1.0f + g;
      record_.DeltaECmc[g] = 1.2f;
      record_.FlopLimit2[g] = 0.9f;  // Audi 2000
      record_.FlopLimit1[g] = 0.7f;  // custom
    }
    record_.EditorValues[0] = 2.5f;
    record_.DeltaEFormula = 3;
    texture_.Values[6] = 4.0f;  // DG
    texture_.Values[0] = 0.5f;  // DSi of the first geometry
  }
  void TearDown() override { core::ResetGraphViewStateForTests(); }

  int Run(const std::function<void(testkit::Driver&, CTolerance2&)>& script) {
    CTolerance2 dlg(record_, texture_, {&target_, 99, 99});
    return testkit::RunModal(dlg, [&](testkit::Driver& d) { script(d, dlg); });
  }

  core::ToleranceRecord record_{};
  core::ToleranceExtension texture_{};
  core::AngleSpectra target_{};
};

TEST_F(Tolerance2DialogTest, ArrowsStepTheGeometryAndTextureCellsEndAtTheThird) {
  Run([&](testkit::Driver& d, CTolerance2&) {
    EXPECT_EQ(d.Text(1385), "  1.00");
    EXPECT_EQ(d.Text(1541), "  0.50");
    d.Click(kStepBack);  // at the first geometry: nothing
    EXPECT_EQ(core::ToleranceChartGeometry, 0);
    for (int i = 0; i < 3; ++i) d.Click(kStepForward);
    EXPECT_EQ(core::ToleranceChartGeometry, 3);
    EXPECT_EQ(d.Text(1385), "  4.00");
    EXPECT_EQ(d.Text(1541), "------");
    EXPECT_EQ(d.Text(1543), "------");
    EXPECT_EQ(d.Text(1491), "  2.50") << "the flops are one value for all geometries";
    d.Click(kStepForward);
    d.Click(kStepForward);  // past the last: nothing
    EXPECT_EQ(core::ToleranceChartGeometry, 4);
    d.Type(1541, "9");
    d.Focus(1385);
    EXPECT_EQ(d.Text(1541), "------");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(texture_.Values[0], 0.5f);
}

TEST_F(Tolerance2DialogTest, OkStoresTheEditsAndTheSettingCancelKeepsTheRecord) {
  const core::ToleranceRecord before = record_;
  Run([&](testkit::Driver& d, CTolerance2& dlg) {
    d.Click(kStepForward);
    d.Type(1532, "1.234");  // Audi 2000 at the second geometry
    d.Focus(1385);
    EXPECT_EQ(dlg.Draft().FlopLimit2[1], 1.23f);
    d.Click(1627);  // "Audi2000"
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(std::memcmp(&record_, &before, sizeof before), 0);

  Run([&](testkit::Driver& d, CTolerance2&) {
    d.Click(kStepForward);
    d.Type(1466, "0.29");  // "Kl"
    d.Focus(1385);
    d.Click(1630);         // "DEcomb"
    d.Type(1542, "0.75");  // "DSa"
    d.Enter();             // commits first
  });
  EXPECT_EQ(record_.LightnessFactor[1], 29);
  EXPECT_EQ(record_.DeltaEFormula, 6);
  EXPECT_EQ(texture_.Values[4], 0.75f);
}

TEST_F(Tolerance2DialogTest, DefaultButtonsSetTheFactorsOfEveryGeometryBySetting) {
  struct Case {
    int setting;
    bool product;
    std::int16_t kl, kc, kh;
  };
  const Case cases[] = {{0, true, 0, 0, 0},
                        {2, false, 100, 100, 100},
                        {5, true, 200, 200, 200},
                        {7, false, 120, 180, 120},
                        {8, true, 55, 55, 55}};  // 8 keeps them
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "setting " << c.setting << (c.product ? " product" : " material"));
    for (int g = 0; g < 5; ++g) record_.LightnessFactor[g] = record_.ChromaFactor[g] = record_.HueFactor[g] = 55;
    record_.GravFactor[0] = 77;
    record_.DeltaEFormula = static_cast<std::int16_t>(c.setting);
    Run([&](testkit::Driver& d, CTolerance2&) {
      d.Click(c.product ? kDefaultProduct : kDefaultMaterial);
      d.Click(ui::IDOK);
    });
    for (int g = 0; g < 5; ++g) {
      EXPECT_EQ(record_.LightnessFactor[g], c.kl);
      EXPECT_EQ(record_.ChromaFactor[g], c.kc);
      EXPECT_EQ(record_.HueFactor[g], c.kh);
    }
    EXPECT_EQ(record_.GravFactor[0], 77);
  }
}

TEST_F(Tolerance2DialogTest, ChartParametersFollowTypingBarsPresetsAndReset) {
  Run([&](testkit::Driver& d, CTolerance2&) {
    auto bar = [&](int id) { return d.Get<ui::ScrollBar>(id).GetScrollPos(); };
    EXPECT_EQ(d.Text(1520), " 45.00");
    d.Type(1517, "0");
    d.Leave(1517);
    EXPECT_EQ(d.Text(1517), " 0.10");
    EXPECT_EQ(bar(1056), 1);
    EXPECT_FLOAT_EQ(core::ToleranceWeightFactors[0], 0.1f);
    d.Type(1520, "200");
    d.Leave(1520);
    EXPECT_EQ(d.Text(1520), "110.00");
    // The section bar keeps its place when the plane changes; the edit keeps its text.
    d.Type(1521, "75");
    d.Leave(1521);
    EXPECT_EQ(bar(1061), 180);
    d.Click(1613);
    EXPECT_FLOAT_EQ(core::ToleranceChartValues[1], 180.0f);
    EXPECT_EQ(d.Text(1521), "75.00");
    d.Scroll(1062, ui::SB_PAGEDOWN);
    EXPECT_EQ(bar(1062), 102);
    EXPECT_EQ(d.Text(1533), "  0.02");
    d.Click(1632);  // "DIN-2"
    EXPECT_EQ(bar(1056), 20);
    EXPECT_EQ(bar(1057), 18);
    EXPECT_EQ(bar(1059), 12);
    EXPECT_EQ(d.Text(1518), "  1.80");
    d.Click(1620);  // "Reset"
    EXPECT_EQ(bar(1061), 120);
    EXPECT_EQ(d.Text(1520), " 45.00");
    EXPECT_FLOAT_EQ(core::ToleranceChartValues[2], 0.0f);
    EXPECT_FLOAT_EQ(core::ToleranceWeightFactors[1], 1.0f);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(Tolerance2DialogTest, PageTermTargetOptionAndScaleButtonsLightTheirLamps) {
  const int variant = core::DeltaEVariant;
  core::ToleranceOptionChart = 0;
  Run([&](testkit::Driver& d, CTolerance2&) {
    d.Paint();
    const gfx::Color yellow = gfx::RGB(255, 255, 0), black = gfx::RGB(0, 0, 0);
    EXPECT_EQ(d.Pixel(1513, 3, 3), yellow) << "SL at opening";
    EXPECT_EQ(d.Pixel(1528, 3, 3), yellow) << "the target shown at opening";
    d.Click(1618);  // "SH"
    EXPECT_EQ(core::ToleranceChartFlags[0], 2);
    EXPECT_EQ(d.Pixel(1515, 3, 3), yellow);
    EXPECT_EQ(d.Pixel(1513, 3, 3), black);
    d.Click(1626);  // "Target"
    EXPECT_EQ(core::ToleranceChartFlags[1], 0);
    EXPECT_EQ(d.Pixel(1528, 3, 3), black);
    // "Option" waits for the RDM colour difference.
    core::DeltaEVariant = 0;
    d.Click(1625);
    EXPECT_EQ(core::ToleranceChartPage, 0);
    core::DeltaEVariant = 3;
    d.Click(1625);
    EXPECT_EQ(core::ToleranceChartPage, 4);
    d.Click(1765);  // "D": a chart of its own with nothing drawn
    d.Paint();
    EXPECT_EQ(core::ToleranceOptionChart, 3);
    EXPECT_EQ(d.Pixel(1538, 3, 3), gfx::RGB(0, 250, 250));
    d.Click(1767);  // "Log"
    EXPECT_EQ(core::ToleranceScaleLog, 1);
    EXPECT_EQ(d.Pixel(1540, 3, 3), gfx::RGB(250, 0, 0));
    EXPECT_EQ(d.Pixel(1539, 3, 3), black);
    d.Click(1766);
    d.Click(ui::IDCANCEL);
  });
  core::DeltaEVariant = variant;
  core::ToleranceOptionChart = 0;
  core::ToleranceScaleLog = 0;
}

// The pages drawn by plane have painters for a*-b* and L*-C* only: any other plane leaves the
// picture as it was.
TEST_F(Tolerance2DialogTest, APlaneWithoutAPainterLeavesTheChartAsItWas) {
  Run([&](testkit::Driver& d, CTolerance2& dlg) {
    const gfx::Color mark = gfx::RGB(255, 0, 255);
    auto marked_points = [&] {
      int n = 0;
      for (int x = 20; x < 1200; x += 90)
        for (int y = 20; y < 500; y += 60) n += d.Pixel(1380, x, y) == mark;
      return n;
    };
    auto mark_chart = [&] {
      ui::Window picture = dlg.GetDlgItem(1380);
      ui::ClientDC dc(picture);
      dc.FillSolidRect(picture.GetClientRect(), mark);
    };
    for (const int page_button : {1615, 1624}) {  // "DE", "Simulation"
      d.Click(page_button);
      mark_chart();
      core::ToleranceChartPlane = 2;
      dlg.DrawToleranceChart();
      EXPECT_EQ(marked_points(), 14 * 8) << page_button;
      core::ToleranceChartPlane = 0;
      dlg.DrawToleranceChart();
      EXPECT_LT(marked_points(), 14 * 8) << page_button;
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(Tolerance2DialogTest, ADoubleClickOnTheChartShowsThePopupAtItsTopRightCorner) {
  Run([&](testkit::Driver& d, CTolerance2& dlg) {
    graphs::C3DSettingDialog* popup = dlg.SettingsPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsWindowVisible());
    d.DoubleClickAt({5, 5});  // left of the chart's hit area: nothing
    EXPECT_FALSE(popup->IsWindowVisible());
    d.DoubleClickAt({300, 200});
    EXPECT_TRUE(popup->IsWindowVisible());
    const gfx::Rect chart = dlg.GetDlgItem(1380).GetWindowRect(), at = popup->GetWindowRect();
    EXPECT_EQ(at.left, chart.right);
    EXPECT_EQ(at.top, chart.top);
    d.Click(ui::IDCANCEL);
  });
}

// The Option page's judged pairs are read as the editor opens: a line that is no pair is
// named in one message, the good pairs are the charts'.
TEST_F(Tolerance2DialogTest, OpeningReadsTheJudgedPairsAndNamesALineThatIsNoPair) {
  const std::filesystem::path root = gui::testing::UniqueTempFolder("tol2pairs");
  std::filesystem::remove_all(root);
  platform::fs::SetDriveRoot(root);
  ASSERT_TRUE(platform::fs::CreateFolder(core::kVisualPairFolder));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(core::kColourPairFile,
                                                "V,L*,a*,b*,dL*,da*,db*\n"
                                                "0.5,50,0,0,1,0,0\n"
                                                "0.5,50,0,0,1\n"));
  auto prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
  platform::prompt::InstallPrompter(prompter);
  const int variant = core::DeltaEVariant;
  core::DeltaEVariant = 3;
  Run([&](testkit::Driver& d, CTolerance2&) {
    const std::vector<std::string> texts = prompter->Texts();
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_NE(texts.empty() ? std::string::npos : texts[0].find("ColourPairs.csv line 3: not a pair"),
              std::string::npos);
    EXPECT_EQ(VisualDifferencePairs().size(), 1u);
    EXPECT_EQ(TextureVisualPairs(1).size(), core::ExampleTexturePairs(1).size());
    d.Click(ui::IDCANCEL);
  });
  core::DeltaEVariant = variant;
  platform::prompt::InstallPrompter(nullptr);
  ASSERT_TRUE(platform::fs::DeleteFile(core::kColourPairFile));
  ReloadVisualDifferencePairs();
  std::filesystem::remove_all(root);
}

// On a screen 1600 pixels wide the editor shows whole with its frame: no scrolling, and
// the value column and the commands lie inside the client beside the chart.
TEST_F(Tolerance2DialogTest, FitsAScreen1600PixelsWide) {
  ui::input::SetScreenArea(ui::Rect{0, 0, 1600, 1000});
  Run([&](testkit::Driver& d, CTolerance2& dlg) {
    const ui::Rect client = dlg.GetClientRect();
    EXPECT_LE(client.Width(), 1600 - 8) << "room for the frame's borders";
    const auto shown = ui::input::Shown(dlg);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->view, client);
    const auto rect_of = [&](int id) {
      ui::Rect r = dlg.GetDlgItem(id).GetWindowRect();
      dlg.ScreenToClient(&r);
      return r;
    };
    const ui::Rect chart = rect_of(1380);
    std::vector<int> ids = {ui::IDOK, ui::IDCANCEL, 1597, 1599, 1635, kStepForward};
    for (const Tolerance2Cell& c : kTolerance2Cells) ids.push_back(c.id);
    for (int id : kTextureEditIds) ids.push_back(id);
    for (int id : ids) {
      const ui::Rect r = rect_of(id);
      EXPECT_GE(r.left, chart.right) << id;
      EXPECT_LE(r.right, client.right) << id;
      EXPECT_LE(r.bottom, client.bottom) << id;
    }
    d.Click(ui::IDCANCEL);
  });
  ui::input::SetScreenArea(std::nullopt);
}

TEST_F(Tolerance2DialogTest, Screenshot) {
  record_.DeltaL[0] = 0.8f, record_.DeltaAbRadius[0] = 0.6f;
  Run([&](testkit::Driver& d, CTolerance2&) {
    d.Paint();
    // The chart of the first geometry with the captions of its formula bodies, the geometry
    // labels; on the right the cells of that geometry and the DE-setting lamps (DE*2000 lit).
    EXPECT_TRUE(d.Screenshot("tolerance_extended_editor.png"));
    EXPECT_EQ(d.Pixel(1496, 3, 3), gfx::RGB(255, 255, 0));
    // Page DE, then DE(Ratio) of DE*ab against CMC, in both planes.
    d.Click(1615);
    EXPECT_EQ(core::ToleranceChartPage, 1);
    EXPECT_EQ(core::View3DState.viewerDistance, 1500) << "the box's view";
    EXPECT_EQ(d.Pixel(1512, 3, 3), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(1511, 3, 3), gfx::RGB(0, 0, 0));
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_de.png"));
    d.Click(1613);  // "L*-C*"
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_de_lc.png"));
    d.Click(1612);
    d.Click(1623);  // "DE(Ratio)": no Audi 2000 there
    EXPECT_FALSE(d.Enabled(1621));
    EXPECT_FALSE(d.Enabled(1622));
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_ratio.png"));
    // Simulation: CMC's chroma term against CIE 1976, the target marked; views A and D.
    d.Click(1624);
    d.Click(1617);
    core::ToleranceOptionChart = 0;
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_simulation_a.png"));
    d.Click(1765);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_simulation_d.png"));
    d.Click(1762);
    d.Click(1613);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_simulation_lc.png"));
    d.Click(1612);
    // The Option page's texture chart C, the target moved by a flop of 0.5.
    const int variant = core::DeltaEVariant;
    core::DeltaEVariant = 3;
    d.Click(1625);
    d.Click(1764);
    d.Type(1533, "0.5");
    d.Leave(1533);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_texture.png"));
    d.Click(1762);  // A: the visual-data pairs against CMC
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_visual_data.png"));
    for (int press = 0; press < 5; ++press) d.Click(1763);  // B, then through its modes to the equation's
    EXPECT_EQ(core::ToleranceOptionJudgeMode, 4);
    d.Paint();
    EXPECT_TRUE(d.Screenshot("tolerance_chart_sparkle.png"));
    core::DeltaEVariant = variant;
    d.Click(1614);
    EXPECT_TRUE(d.Enabled(1621));
    EXPECT_EQ(core::View3DState.viewerDistance, 6000);
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::tolerance
