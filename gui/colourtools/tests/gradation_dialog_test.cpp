// Gradation Management over a private settings file.

#include "gui/colourtools/gradation_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/gradation_state.h"
#include "core/data/state/graph_view_state.h"
#include "gui/colourtools/gradation_painters.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/graphs/tests/picture_digest.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/testkit/driver.h"

namespace gui::colourtools {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace grad;

TEST(GradationGraphScale, PicksTheStepAboveTheLargestValue) {
  const struct {
    double largest, scale;
  } cases[] = {{18, 20}, {20, 20}, {20.01, 30}, {0.15, 0.2}, {0.05, 300}, {301, 300}, {0, 300}, {250.5, 300}};
  // Below the first step no bracket holds, so the fallback 300 serves, as for an empty sample.
  for (const auto& c : cases) EXPECT_EQ(GradationGraphScale(c.largest), c.scale) << c.largest;
}

class GradationDialogTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataFolder = "C:\\Corvane\\RiVodi";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\WorkData"));
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                  std::string(core::kSettingsBlockSize, '\0')));
    core::ColourDiffDisplayMode = 0;
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    auto& b = core::SettingsBlock;
    for (int k = 0; k < kGradationRows; ++k) b.GradationFactors[k] = 0.5f + 0.03f * k;
    b.GradationAngle = 10.0f;
    b.IlluminantIndexSetting = -1;  // the built-in D65: no user light is loaded here
    // A five-angle instrument: the light at 45 degrees, views at aspecular 15, 25, 45, 75, 110.
    const float aspecular[5] = {15, 25, 45, 75, 110};
    for (int g = 0; g < 5; ++g) {
      b.WorkingGeometry.IncidenceTheta[g] = 45;
      b.WorkingGeometry.IncidencePhi[g] = 180;
      b.WorkingGeometry.DetectionTheta[g] = 45 - aspecular[g];
      b.WorkingGeometry.DetectionPhi[g] = 0;
    }
    for (int g = 0; g < 5; ++g)
      for (int j = 0; j < 31; ++j) b.GradationReferenceSpectra[g][j] = (0.6 - 0.1 * g) * (0.3 + 0.02 * j);
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  }
  static float Factor(int k) { return core::SettingsBlock.GradationFactors[k]; }
  static int Bar(testkit::Driver& d, int id) { return d.Get<ui::ScrollBar>(id).GetScrollPos(); }
};

TEST_F(GradationDialogTest, TheAllBarScalesEveryFactorByItsChangePlusOne) {
  float before[kGradationRows];
  std::copy_n(core::SettingsBlock.GradationFactors, kGradationRows, before);
  CGradation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kAllEdit), "1.00");
    EXPECT_EQ(d.Text(GradationRowEdit(10)), "0.80");
    d.Scroll(kAllBar, ui::SB_THUMBPOSITION, 110);
    EXPECT_EQ(d.Text(kAllEdit), "1.10");
    for (int k = 0; k < kGradationRows; ++k) EXPECT_NEAR(Factor(k), before[k] * 1.10f, 1e-5f) << k;
    EXPECT_EQ(d.Text(GradationRowEdit(10)), "0.88");
    EXPECT_EQ(Bar(d, GradationRowBar(10)), 88);
    // From 1.50 to 1.60 again by 1.10, each factor held inside 0.00 .. 2.00.
    d.Scroll(kAllBar, ui::SB_THUMBPOSITION, 150);
    float at150[kGradationRows];
    std::copy_n(core::SettingsBlock.GradationFactors, kGradationRows, at150);
    d.Scroll(kAllBar, ui::SB_THUMBPOSITION, 160);
    for (int k = 0; k < kGradationRows; ++k) EXPECT_NEAR(Factor(k), std::min(at150[k] * 1.10f, 2.0f), 1e-5f) << k;
    EXPECT_EQ(Factor(32), 2.0f);
    d.Scroll(kAllBar, ui::SB_LINERIGHT);
    EXPECT_EQ(d.Text(kAllEdit), "1.61");
    d.Click(ui::IDCANCEL);
  });
  // Return reads the file back: nothing of it stays.
  for (int k = 0; k < kGradationRows; ++k) EXPECT_EQ(Factor(k), before[k]) << k;
}

TEST_F(GradationDialogTest, TypedValuesRoundAndLimitAsEachFieldDoes) {
  CGradation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // ALL typed multiplies by the value itself, capped at 2.00 and not below.
    d.Type(kAllEdit, "0.5");
    d.Leave(kAllEdit);
    EXPECT_FLOAT_EQ(Factor(10), 0.40f);
    EXPECT_EQ(Bar(d, kAllBar), 50);
    core::SettingsBlock.GradationFactors[3] = 1.90f;
    d.Type(kAllEdit, "1.50");
    d.Leave(kAllEdit);
    EXPECT_EQ(Factor(3), 2.0f);
    // A row keeps what was typed beyond the bar's end.
    d.Type(GradationRowEdit(5), "2.754");
    d.Leave(GradationRowEdit(5));
    EXPECT_FLOAT_EQ(Factor(5), 2.75f);
    EXPECT_EQ(d.Text(GradationRowEdit(5)), "2.75");
    EXPECT_GE(Bar(d, GradationRowBar(5)), 196);
    // A decimal comma reads as a point; a text that is no number is refused, the factor kept.
    d.Type(GradationRowEdit(6), "1,35");
    d.Leave(GradationRowEdit(6));
    EXPECT_FLOAT_EQ(Factor(6), 1.35f);
    // So is a number the float factor cannot keep, or a text past the 63 characters it is read
    // through.
    const std::string long_text = "1." + std::string(62, '0');
    const std::pair<std::string, const char*> refused[] = {
        {"abc", "Enter a number."},
        {"1.3x", "Enter a number."},
        {"-", "Enter a number."},
        {"1e308", "Enter a number."},
        {"3.4e39", "Enter a number."},
        {"1e15", "Enter a number."},  // 20 characters through "%4.2f"
        {long_text, "Enter no more than 63 characters."},
    };
    for (const auto& [typed, message] : refused) {
      SCOPED_TRACE(typed);
      testkit::Prompts prompts;
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts, GradationRowEdit(6), typed);
      EXPECT_FLOAT_EQ(Factor(6), 1.35f);
      EXPECT_EQ(e.shown, "1.35");
      EXPECT_EQ(e.said, testkit::Saying(message));
    }
    // The angle is held at 45 while its edit shows what was typed.
    d.Type(kAngleEdit, "60");
    d.Leave(kAngleEdit);
    EXPECT_EQ(core::SettingsBlock.GradationAngle, 45.0f);
    EXPECT_EQ(d.Text(kAngleEdit), " 60.00");
    EXPECT_EQ(Bar(d, kAngleBar), 0);
    d.Scroll(kAngleBar, ui::SB_THUMBPOSITION, 100);
    EXPECT_EQ(core::SettingsBlock.GradationAngle, -5.0f);

    d.Click(kResetToOne);
    for (int k = 0; k < kGradationRows; ++k) EXPECT_EQ(Factor(k), 1.0f);
    EXPECT_EQ(d.Text(kAllEdit), "1.00");
    EXPECT_EQ(core::SettingsBlock.GradationAngle, 30.0f);
    EXPECT_EQ(Bar(d, kAngleBar), 30);
    d.Click(kResetToInitial);
    EXPECT_FLOAT_EQ(Factor(10), 0.80f);
    EXPECT_EQ(core::SettingsBlock.GradationAngle, 10.0f);
    d.Type(GradationRowEdit(0), "1.25");
    d.Leave(GradationRowEdit(0));
    d.Click(ui::IDOK);
  });
  core::SettingsBlock.GradationFactors[0] = 0;
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  EXPECT_EQ(Factor(0), 1.25f);  // OK stored the block
}

TEST_F(GradationDialogTest, TheMouseTurnsTheGraphOnlyOverIt) {
  CGradation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::View3DState.turnAngle, -45.0);  // the TRI view at opening
    EXPECT_EQ(Bar(d, kTiltBar), 375);
    const ui::Rect graph = d.Control(kGraphPicture).GetClientRect();
    const ui::Point inside{kGradationGraphHitOffset.x + graph.right / 2, kGradationGraphHitOffset.y + graph.bottom / 2};
    EXPECT_TRUE(dlg.OverGraph(inside));
    ui::Rect shown = d.Control(kGraphPicture).GetWindowRect();
    dlg.ScreenToClient(&shown);
    // The fixed hit offset lies where the picture is drawn (its frame is two pixels wide).
    EXPECT_NEAR(shown.left, kGradationGraphHitOffset.x, 2);
    EXPECT_NEAR(shown.top, kGradationGraphHitOffset.y, 2);
    EXPECT_FALSE(dlg.OverGraph({kGradationGraphHitOffset.x, inside.y}));  // the edge itself is outside

    d.Drag(inside, {inside.x + 25, inside.y}, 5);
    EXPECT_EQ(Bar(d, kTurnBar), 362);  // 25 pixels are two steps of 10
    EXPECT_EQ(core::View3DState.turnAngle, 362 - 405);
    EXPECT_FALSE(d.HasCapture());

    const auto view = core::View3DState;
    EXPECT_FALSE(dlg.OnMouseWheel(0, 120, {5, 5}));  // outside: nothing
    EXPECT_EQ(core::View3DState.viewerDistance, view.viewerDistance);
    core::ColourDiffDisplayMode = 5;
    d.Drag(inside, {inside.x, inside.y + 30}, 3, true);
    EXPECT_EQ(Bar(d, kZoomBar), 100);  // no zoom drag in this display mode

    d.Click(kLb);
    EXPECT_EQ(Bar(d, kTurnBar), 405);
    EXPECT_EQ(core::View3DState.turnAngle, 0.0);
    d.Scroll(kTiltBar, ui::SB_LINEDOWN);
    EXPECT_EQ(core::View3DState.tiltAngle, 1.0);
    d.Scroll(kTurnBar, ui::SB_ENDSCROLL);
    EXPECT_EQ(core::View3DState.turnAngle, 0.0);
    d.Click(ui::IDCANCEL);
  });
}

// A release ends both drags only when its own button's drag is on: a right click during a
// turn leaves the turn going, a left click during a zoom leaves the zoom going.
TEST_F(GradationDialogTest, AReleaseEndsOnlyTheDragOfItsButton) {
  CGradation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::ColourDiffDisplayMode = 0;
    const ui::Rect graph = d.Control(kGraphPicture).GetClientRect();
    const ui::Point inside{kGradationGraphHitOffset.x + graph.right / 2, kGradationGraphHitOffset.y + graph.bottom / 2};
    d.Mouse(ui::WM_LBUTTONDOWN, inside);
    d.Mouse(ui::WM_RBUTTONUP, inside);
    d.Mouse(ui::WM_MOUSEMOVE, {inside.x + 25, inside.y});
    EXPECT_EQ(Bar(d, kTurnBar), 362);
    d.Mouse(ui::WM_LBUTTONUP, {inside.x + 25, inside.y});
    EXPECT_FALSE(d.HasCapture());

    d.Mouse(ui::WM_RBUTTONDOWN, inside);
    d.Mouse(ui::WM_LBUTTONUP, inside);
    d.Mouse(ui::WM_MOUSEMOVE, {inside.x, inside.y + 30});
    EXPECT_EQ(Bar(d, kZoomBar), 110);
    d.Mouse(ui::WM_RBUTTONUP, {inside.x, inside.y + 30});
    EXPECT_FALSE(d.HasCapture());
    d.Mouse(ui::WM_MOUSEMOVE, {inside.x, inside.y + 60});
    EXPECT_EQ(Bar(d, kZoomBar), 110);
    d.Click(ui::IDCANCEL);
  });
}

// The pictures a drag, the wheel, the tilt bar (its end of scrolling too) and a view button
// leave, as they have always been.
TEST_F(GradationDialogTest, ViewChangesDrawTheirKnownPictures) {
  CGradation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Rect graph = d.Control(kGraphPicture).GetClientRect();
    const ui::Point inside{kGradationGraphHitOffset.x + graph.right / 2, kGradationGraphHitOffset.y + graph.bottom / 2};
    d.Drag(inside, {inside.x + 40, inside.y + 30}, 3);
    EXPECT_EQ(gui::testing::PictureDigest(d, kGraphPicture), 5408490967091275999ull);
    d.Wheel(inside, -120);
    EXPECT_EQ(gui::testing::PictureDigest(d, kGraphPicture), 10474119123922067271ull);
    d.Scroll(kTiltBar, ui::SB_PAGEDOWN);
    d.Scroll(kTiltBar, ui::SB_ENDSCROLL);
    EXPECT_EQ(gui::testing::PictureDigest(d, kGraphPicture), 16680959237244897537ull);
    d.Click(kAb);
    EXPECT_EQ(gui::testing::PictureDigest(d, kGraphPicture), 5831958118775419345ull);
    d.Click(ui::IDCANCEL);
  });
}

// The four view buttons are picture buttons, each the size of its released picture.
// The dialog's copies, the 3D graph's scale and its angle profiles run over the instrument's band
// count; the second (calculation) band count plays no part.
TEST_F(GradationDialogTest, TheGraphRunsOverTheInstrumentsBandCount) {
  const auto conditions = core::MeasureConditions;
  // Opening copies the instrument's bands of the sample and of the white reference.
  struct Case {
    int instrument, second;
  };
  for (const Case c : {Case{16, 31}, Case{31, 16}}) {
    core::MeasureConditions.InstrumentBandCount = c.instrument;
    core::MeasureConditions.BandCount = c.second;
    core::GradationState = {};
    CGradation opened;
    testkit::RunModal(opened, [&](testkit::Driver& d) { d.Click(ui::IDCANCEL); });
    const auto& unit = core::GradationState.GradationUnitSpectra;
    EXPECT_EQ(unit[4][c.instrument - 1], 1.0) << c.instrument;
    if (c.instrument < 31) {
      EXPECT_EQ(unit[4][c.instrument], 0.0) << c.instrument;
    }
    EXPECT_EQ(core::GradationState.GradationWorkingSpectra[4][c.instrument - 1],
              core::SettingsBlock.GradationReferenceSpectra[4][c.instrument - 1]);
  }
  CGradation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    auto picture = [&](int instrument, int second) {
      core::MeasureConditions.InstrumentBandCount = instrument;
      core::MeasureConditions.BandCount = second;
      d.Click(kTri);
      return gui::testing::PictureDigest(d, kGraphPicture);
    };
    const std::uint64_t sixteen = picture(16, 16), all = picture(31, 31);
    EXPECT_NE(sixteen, all);
    EXPECT_EQ(picture(16, 31), sixteen);
    EXPECT_EQ(picture(31, 16), all);
    d.Click(ui::IDCANCEL);
  });
  core::MeasureConditions = conditions;
}

TEST_F(GradationDialogTest, TheViewButtonsShowTheirPictures) {
  CGradation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto picture = platform::gfx::LoadResource("LBU");
    ASSERT_TRUE(picture);
    for (const int id : {kTri, kAb, kLa, kLb}) {
      const ui::Rect r = d.Control(id).GetWindowRect();
      EXPECT_EQ(r.Width(), picture->Width()) << id;
      EXPECT_EQ(r.Height(), picture->Height()) << id;
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(GradationDialogTest, Screenshot) {
  CGradation dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("gradation_dialog.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::colourtools
