// Dialog 174 headless: target toggles with the five-target limit, rows stored when another
// source is picked, Save and Clear Rule, zoom; and a screenshot for a person to look at.

#include "gui/selection/convert_rule_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/data/capture_scores.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/state/colorant_selection_state.h"
#include "engine/recipe/convert_rule.h"
#include "gui/selection/tests/selection_fixture.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"

namespace gui::selection {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
namespace gfx = platform::gfx;

class ConvertRuleDialogTest : public testing::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    std::filesystem::create_directories(platform::fs::HostPath(core::DataPathTable.ConvertPath).parent_path());
    {
      platform::fs::RecordFile f;
      ASSERT_TRUE(f.Open(core::DataPathTable.ConvertPath, core::kConvertRuleRecordSize,
                         platform::fs::RecordFile::Access::ReadWriteCreate));
      ASSERT_TRUE(f.SetLength(100));
    }
    // Both systems as if loaded: names, colours, reflectances and fanned loci.
    for (int side = 0; side < 2; ++side) {
      core::PaintSystemCopyRecord& s = core::ConvertPaintSystems[side];
      std::memset(&s, 0, sizeof s);
      for (int c = 0; c < 4; ++c)
        for (int id = 0; id < 12; ++id) {
          std::snprintf(s.name[c][id], 64, "%s%d", side == 0 ? "Solvent " : "Water ", id);
          const double angle = 0.5 * id + side;
          for (int g = 0; g < 10; ++g) {
            for (int k = 0; k < 3; ++k) s.rgb[c][id][g][k] = (40 * (id + k) + 20 * g) % 256;
            for (int b = 0; b < 31; ++b) {
              s.reflectance[c][id][0][g][b] = 0.1 + 0.02 * id + 0.01 * b / (g + 1);
              s.reflectance[c][id][1][g][b] = 0.05 + 0.01 * id;
            }
            for (int k = 0; k < 51; ++k) {
              s.lab[c][id][g][0][k] = 20 + k;
              s.lab[c][id][g][1][k] = k * std::cos(angle) * (1.0 - 0.1 * g);
              s.lab[c][id][g][2][k] = k * std::sin(angle) * (1.0 - 0.1 * g);
            }
          }
          for (int k = 0; k < 51; ++k) s.flop[c][id][k] = 2 + 0.4 * k * (id + 1) / 4.0;
        }
    }
  }
  int Run(const std::function<void(testkit::Driver&)>& script) {
    CZQSelectDlg3 dialog;
    return testkit::RunModal(dialog, script);
  }
  static int Target(int row) { return row < 23 ? 1078 + row : 1071 + row - 23; }
  testkit::Prompts prompts_;
};

TEST_F(ConvertRuleDialogTest, TargetsAreLimitedToFiveAndRowsAreStoredAndSaved) {
  Run([&](testkit::Driver& d) {
    // The zeroed rule 0 maps source 0 to target 0.
    EXPECT_EQ(core::ConvertRuleEditState.targetSelected[0], 1);
    d.Click(Target(0));
    for (int t : {7, 3, 12}) d.Click(Target(t));
    d.Click(1041 + 4);  // source colorant 4
    EXPECT_EQ(core::ConvertRuleEditState.currentSource, 4);
    d.Click(Target(0));  // its zeroed row named target 0 as well
    for (int t : {1, 2, 3, 4, 5}) d.Click(Target(t));
    d.Click(Target(6));
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Total Selection Number is more than 5."});
    EXPECT_EQ(core::ConvertRuleEditState.targetSelected[6], 0);
    d.Type(1777, "Solvent to water");
    d.Leave(1777);
    d.Click(ui::IDOK);
    EXPECT_EQ(prompts_.Texts().back(), "Save Completed.");
    for (int i = 0; i < 9; ++i) d.Click(1321);  // "▲" nine times
    EXPECT_EQ(core::ConvertRuleEditState.LocusChartZoom, 4);
    d.Click(1774);  // metallic
    EXPECT_TRUE(d.Screenshot("convert_rule_174.png"));
    d.Click(ui::IDCANCEL);
  });
  const auto file = platform::fs::ReadWholeFile(core::DataPathTable.ConvertPath).value();
  platform::bytes::ByteReader r(file);
  const int row0[5] = {3, 7, 12, -1, -1}, row4[5] = {1, 2, 3, 4, 5};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(r.I16(engine::kColorantMapOffset[0] + k * 2), row0[k]) << k;
    EXPECT_EQ(r.I16(engine::kColorantMapOffset[0] + (4 * 5 + k) * 2), row4[k]) << k;
  }
  EXPECT_EQ(r.Text(0, 64), "Solvent to water");
  EXPECT_STREQ(core::ConvertRuleNames[0], "Solvent to water");
}

// Pressed past either end the zoom stays at that end, so one press of the other button zooms back.
TEST_F(ConvertRuleDialogTest, ZoomStopsAtItsEndsAndTheOtherButtonActsAtOnce) {
  const struct {
    int button, presses, back, at_end, after_back;
  } cases[] = {{1321, 9, 1322, 4, 3}, {1322, 12, 1321, -9, -8}};
  for (const auto& c : cases) {
    Run([&](testkit::Driver& d) {
      for (int i = 0; i < c.presses; ++i) d.Click(c.button);
      EXPECT_EQ(core::ConvertRuleEditState.LocusChartZoom, c.at_end) << c.button;
      d.Click(c.back);
      EXPECT_EQ(core::ConvertRuleEditState.LocusChartZoom, c.after_back) << c.button;
      d.Click(1327);  // "■"
      EXPECT_EQ(core::ConvertRuleEditState.LocusChartZoom, 0);
      d.Click(ui::IDCANCEL);
    });
  }
}

TEST_F(ConvertRuleDialogTest, SaveClaimsSuccessOnlyWhenTheRuleReachedTheFile) {
  Run([&](testkit::Driver& d) {
    // The rule file's folder is gone: the write fails and reports itself.
    std::filesystem::remove_all(platform::fs::HostPath(core::DataPathTable.ConvertPath).parent_path());
    d.Click(ui::IDOK);
    ASSERT_FALSE(prompts_.Texts().empty());
    EXPECT_NE(prompts_.Texts().back(), "Save Completed.");
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ConvertRuleDialogTest, TheSwatchPanelPairsTheSourceWithEachSelectedTarget) {
  Run([&](testkit::Driver& d) {
    d.Click(Target(3));  // targets 0 and 3 for source 0
    const gfx::Rect r = d.Control(1727).GetClientRect();
    auto at = [&](int x, int y) {  // logical units: 450 x 200, y upwards from 3 % above the bottom
      return d.Pixel(1727, static_cast<int>(0.05 * r.right + x * r.right / 450.0),
                     static_cast<int>(0.97 * r.bottom - y * r.bottom / 200.0));
    };
    const gfx::Color black = gfx::RGB(0, 0, 0);
    const gfx::Color over_white = at(10, 150), over_black = at(10, 50);
    EXPECT_NE(over_white, black);
    EXPECT_NE(over_black, black);
    EXPECT_GT(gfx::GetGValue(over_white), gfx::GetGValue(over_black)) << "the white substrate is the lighter";
    EXPECT_NE(at(80 + 45, 150), black) << "the second target";
    EXPECT_EQ(at(160 + 45, 150), black) << "no third target";
    EXPECT_EQ(at(160 + 10, 150), over_white) << "the source in every column";
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ConvertRuleDialogTest, FlopChartOnlyForEffectsOnItsScaleAndTargetRowsColouredBySelection) {
  for (int k = 0; k < 51; ++k) core::ConvertPaintSystems[0].flop[1][0][k] = 27.0;  // flat source curve
  Run([&](testkit::Driver& d) {
    const gfx::Rect r = d.Control(1723).GetClientRect();
    // Whether `colour` is drawn within a pixel of logical (x, y): 530 x 440, y upwards.
    auto near = [&](double x, double y, gfx::Color colour) {
      const int px = static_cast<int>(0.05 * r.right + x * r.right / 530.0);
      const int py = static_cast<int>(0.95 * r.bottom - y * r.bottom / 440.0);
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (d.Pixel(1723, px + dx, py + dy) == colour) return true;
      return false;
    };
    const gfx::Color cyan = gfx::RGB(0, 255, 255), black = gfx::RGB(0, 0, 0);
    EXPECT_EQ(d.Pixel(1723, r.right / 2, r.bottom / 2), black) << "absorption: no flop chart";
    EXPECT_FALSE(near(0, 400, cyan)) << "absorption: not even the frame";
    d.Click(1774);  // metallic
    // The source's curve over the third geometry's L* is drawn last (the fixture's L* is the same).
    const gfx::Color source_third = gfx::RGB(80, 150, 150);
    EXPECT_TRUE(near(190, 27 * 400 / 30.0, source_third)) << "a largest flop index of 27 is drawn on the scale 30";
    EXPECT_FALSE(near(190, 27 * 400 / 150.0, source_third));

    // Target row 3 of the list: green while selected, grey once deselected.
    const gfx::Rect list = d.Control(1133).GetClientRect();
    const double h = list.bottom / 30.0;
    auto row_has = [&](int row, gfx::Color colour) {
      for (int x = 4; x < 190; ++x)
        for (int y = static_cast<int>(row * h); y < static_cast<int>((row + 1) * h); ++y)
          if (d.Pixel(1133, x, y) == colour) return true;
      return false;
    };
    const gfx::Color green = gfx::RGB(50, 255, 50), grey = gfx::RGB(150, 150, 150);
    d.Click(Target(3));
    EXPECT_TRUE(row_has(3, green));
    EXPECT_FALSE(row_has(3, grey));
    d.Click(Target(3));
    EXPECT_TRUE(row_has(3, grey));
    EXPECT_FALSE(row_has(3, green));
    d.Click(ui::IDCANCEL);
  });
}

// A chosen folder without primary data stays in the rule and in its edit, and leaving the edit
// tries it again.
TEST_F(ConvertRuleDialogTest, AFolderWithoutDataIsShownAndTriedAgainWhenItsEditIsLeft) {
  auto refusals = [&] {
    const std::vector<std::string> texts = prompts_.Texts();
    return std::count(texts.begin(), texts.end(), std::string("Please Set Data file Path."));
  };
  prompts_.AnswerFile(std::string("C:\\Empty\\A.pit"));
  Run([&](testkit::Driver& d) {
    d.Click(1157);  // source "Ref."
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(engine::RuleFolder(engine::ConvertRule(core::ConvertRuleRecordBuffer), 0), "C:\\Empty");
    EXPECT_EQ(d.Text(1771), "C:\\Empty");
    EXPECT_STREQ(core::ConvertPaintSystems[0].name[0][3], "Solvent 3");  // the copy stays as it was
    d.Focus(1771);
    d.Leave(1771);
    EXPECT_EQ(refusals(), 2);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ConvertRuleDialogTest, ClearRuleAskedNoKeepsEverything) {
  Run([&](testkit::Driver& d) {
    d.Click(Target(9));
    prompts_.Answer(platform::prompt::IDNO);
    d.Click(1292);
    EXPECT_EQ(core::ConvertRuleEditState.targetSelected[9], 1);
    prompts_.Answer(platform::prompt::IDYES);
    d.Click(1292);
    EXPECT_EQ(core::ConvertRuleEditState.targetSelected[9], 0);
    EXPECT_EQ(engine::RuleTarget(core::ConvertRuleRecordBuffer, 0, 0, 0), -1);
    d.Click(ui::IDCANCEL);
  });
  const auto file = platform::fs::ReadWholeFile(core::DataPathTable.ConvertPath).value();
  EXPECT_EQ(platform::bytes::ByteReader(file).I16(engine::kColorantMapOffset[2] + 10), -1);
}

TEST_F(ConvertRuleDialogTest, ScoreSortsTakeTheTotalAndTheDetailListsN0) {
  std::memset(&core::CaptureScores, 0, sizeof core::CaptureScores);
  core::CaptureScores.absorptionTotal[4] = 0.5, core::CaptureScores.absorptionTotal[2] = 0.7;
  // N0 is the geometries' total (entry 5); entry 0 is the first geometry and sorts nothing here.
  core::CaptureScores.absorptionDirection[6][5] = 0.2, core::CaptureScores.absorptionDirection[3][5] = 0.4;
  core::CaptureScores.absorptionDirection[9][0] = 0.1;
  Run([&](testkit::Driver& d) {
    const std::int32_t* order = core::ConvertRuleEditState.sourceOrder;
    d.Click(1602);  // "Total"
    EXPECT_EQ(order[0], 4);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 0);  // unscored colorants follow in number order
    d.Click(1603);           // "N0"
    EXPECT_EQ(order[0], 6);
    EXPECT_EQ(order[1], 3);
    EXPECT_EQ(order[2], 2);
    d.Click(ui::IDCANCEL);
  });
  std::memset(&core::CaptureScores, 0, sizeof core::CaptureScores);
}

}  // namespace
}  // namespace gui::selection
