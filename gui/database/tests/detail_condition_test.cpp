// The detail-condition dialog: what its edits store, geometry stepping, toggles and layouts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/detail_conditions.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "database/store/tests/db_test_support.h"
#include "gui/common/tests/view_button_pictures.h"
#include "gui/database/detail_condition_dialog.h"
#include "gui/graphs/tests/picture_digest.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace condition_id;

TEST(DetailConditionValues, RoundedThroughTwoDecimals) {
  struct Case {
    const char* text;
    bool whole;
    float stored;
  };
  for (const Case c : {Case{"1.006", false, 1.01f}, Case{"abc", false, 0.0f}, Case{"-3", false, -3.0f},
                       Case{"2.7", true, 2.0f}, Case{"2.996", true, 3.0f}})
    EXPECT_FLOAT_EQ(CommittedConditionValue(c.text, c.whole), c.stored) << c.text;
}

class DetailConditionTest : public ::testing::Test {
 protected:
  // The graph's picture depends on the settings (the band range the target is read over, the
  // illuminant, the geometry), which tests before this one may have left changed.
  void SetUp() override {
    kept_settings_ = core::SettingsBlock;
    core::SettingsBlock = core::SettingsRecord{};
    core::DetailConditionSet = core::DetailConditionRecord{};
    core::MeasureConditions.GeometryCount = 10;
    core::CurrentWork = 0;
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::WorkTable[0].Illuminant = 99;  // the current settings
    core::WorkTable[0].Observer = 99;
    core::WorkTable[0].TargetSpectra = ::database::testing::Sample(0.1, 0.5, 20.0);
  }
  void TearDown() override {
    core::MeasureConditions.GeometryCount = 0;
    core::SettingsBlock = kept_settings_;
  }
  core::SettingsRecord kept_settings_;
};

TEST_F(DetailConditionTest, EditsStorePerGeometryAndSurviveReopening) {
  core::SampleImageWidth = 640, core::SampleImageHeight = 480;  // an image the viewer showed before
  CDBctlDialogSub dialog;
  testkit::RunModal(dialog, [](testkit::Driver& d) {
    EXPECT_EQ(core::SampleImageWidth, 0);
    EXPECT_EQ(core::SampleImageHeight, 0);
    // The column of limits runs from "DE*ab" at 43 down to "G" at 449 dialog units, against
    // the graph's 361.
    const ui::Rect first = d.Control(kLimitEdits[0]).GetWindowRect(), last = d.Control(kGraininess).GetWindowRect();
    const ui::Rect graph = d.Control(kGraph).GetWindowRect();
    EXPECT_NEAR(static_cast<double>(last.top - first.top) / (graph.bottom - graph.top), 406.0 / 361.0, 0.02);
    d.Type(kLimitEdits[0], "1.006");
    d.Leave(kLimitEdits[0]);
    EXPECT_EQ(d.Text(kLimitEdits[0]), "  1.01");
    d.Type(kGraininess, "2.7");
    d.Leave(kGraininess);
    EXPECT_EQ(d.Text(kGraininess), "  2.70");
    d.Click(kNext);
    EXPECT_EQ(core::DetailGeometryIndex, 1);
    EXPECT_EQ(d.Text(kLimitEdits[0]), "  0.00");  // geometry 1's own value
    EXPECT_EQ(d.Text(kGraininess), "  2.00");
    d.Click(kCoatButtons[0]);
    d.Click(kCoatButtons[0]);
    d.Click(kCoatButtons[1]);
    // Bodies to look at: a sphere, a box and the chroma-hue box on every panel.
    for (int g = 1; g < 10; ++g)
      for (int f : {core::kDetailDEab, core::kDetailDEcmc, core::kDetailDL, core::kDetailDa, core::kDetailDb,
                    core::kDetailDC, core::kDetailDH})
        core::DetailConditionSet.per_geometry[f][g] = f == core::kDetailDEab ? 1.0f : 0.6f;
    d.Click(kMulti);
    EXPECT_EQ(core::DetailGraphLayout, 1);
    EXPECT_TRUE(d.Screenshot("detail_condition_multi.png"));
    d.Click(ui::IDOK);
  });
  const auto& s = core::DetailConditionSet;
  EXPECT_FLOAT_EQ(s.per_geometry[core::kDetailDEab][0], 1.01f);
  EXPECT_FLOAT_EQ(s.graininess, 2.0f);
  EXPECT_EQ(s.coat_types[0], 0);
  EXPECT_EQ(s.coat_types[1], 1);

  CDBctlDialogSub again;
  testkit::RunModal(again, [](testkit::Driver& d) {
    EXPECT_EQ(core::DetailGeometryIndex, 0);
    EXPECT_EQ(core::DetailGraphLayout, 0);
    EXPECT_EQ(d.Text(kLimitEdits[0]), "  1.01");
    d.Click(kPrev);  // at the first geometry: nothing
    EXPECT_EQ(core::DetailGeometryIndex, 0);
    EXPECT_TRUE(d.Screenshot("detail_condition_single.png"));
    d.Click(ui::IDCANCEL);
  });
}

// The condition edits follow the rule of typed numbers: a decimal comma reads as a point; a
// text that is no number, a negative limit and a number the float field (or "G"'s 16-bit whole
// number, or the "%6.2f" text) cannot keep are refused with the message, the edit and the
// condition as they were. An offset moves the body either way.
TEST_F(DetailConditionTest, TypedConditionsTakeADecimalCommaAndRefuseWhatTheFieldCannotKeep) {
  const auto& s = core::DetailConditionSet;
  const float* const de_ab = &s.per_geometry[core::kDetailDEab][0];
  const float* const offset_l = &s.per_geometry[core::kDetailOffsetL][0];
  struct Case {
    int edit;
    const char* typed;
    const char* shown;    // nullptr: refused, the text before stays
    const char* message;  // the refusal's
    const float* field;
    float stored;
  };
  const char* const kNoNumber = "Enter a number.";
  const char* const kNegative = "Enter a number of at least 0.";
  const Case cases[] = {
      {kLimitEdits[0], "1,25", "  1.25", "", de_ab, 1.25f},
      {kLimitEdits[0], "abc", nullptr, kNoNumber, de_ab, 1.25f},
      {kLimitEdits[0], "-", nullptr, kNoNumber, de_ab, 1.25f},
      {kLimitEdits[0], "-1", nullptr, kNegative, de_ab, 1.25f},
      {kLimitEdits[0], "1e308", nullptr, kNoNumber, de_ab, 1.25f},
      {kLimitEdits[0], "3.4e39", nullptr, kNoNumber, de_ab, 1.25f},
      {kLimitEdits[0], "1e12", nullptr, kNoNumber, de_ab, 1.25f},  // 16 characters through "%6.2f"
      {kLimitEdits[0], "0", "  0.00", "", de_ab, 0.0f},
      {kLimitEdits[14], "-3", " -3.00", "", offset_l, -3.0f},
      {kLimitEdits[14], "-1e308", nullptr, kNoNumber, offset_l, -3.0f},
      {kDupontFlop, "0,5", "  0.50", "", &s.dupont_flop, 0.5f},
      {kDupontFlop, "0.5.1", nullptr, kNoNumber, &s.dupont_flop, 0.5f},
      {kDupontFlop, "-0,5", nullptr, kNegative, &s.dupont_flop, 0.5f},
      {kGraininess, "3,6", "  3.60", "", &s.graininess, 3.0f},
      {kGraininess, "3 4", nullptr, kNoNumber, &s.graininess, 3.0f},
      {kGraininess, "40000", nullptr, kNoNumber, &s.graininess, 3.0f},
      {kGraininess, "32767", "32767.00", "", &s.graininess, 32767.0f},
  };
  testkit::Prompts prompts;
  CDBctlDialogSub dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const std::string before = d.Text(c.edit);
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts, c.edit, c.typed);
      EXPECT_EQ(e.shown, c.shown ? c.shown : before);
      EXPECT_EQ(e.said, testkit::Saying(c.message));
      EXPECT_FLOAT_EQ(*c.field, c.stored);
    }
    d.Click(ui::IDCANCEL);
  });
}

// The tolerance graph after a drag, the wheel, a view preset and the tilt bar, as it has always been.
TEST_F(DetailConditionTest, ViewChangesDrawTheirKnownPictures) {
  // The graph shows the working geometry's angles and turns the shared view.
  core::SettingsBlock.WorkingGeometry = core::SettingsRecord{}.WorkingGeometry;
  core::View3DState = core::View3DStateRecord{};
  CDBctlDialogSub dialog;
  testkit::RunModal(dialog, [](testkit::Driver& d) {
    gui::testing::ExpectViewButtonPictures(d, graphs::kView3DButtonTri, graphs::kView3DButtonAb,
                                           graphs::kView3DButtonLa, graphs::kView3DButtonLb);
    ui::Rect r = d.Control(kGraph).GetWindowRect();
    ui::Window(d.dialog()).ScreenToClient(&r);
    const ui::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    d.Drag(centre, {centre.x + 60, centre.y + 30}, 3);
    EXPECT_EQ(gui::testing::PictureDigest(d, kGraph), 13793486147541550686ull);
    d.Wheel(centre, -120);
    EXPECT_EQ(gui::testing::PictureDigest(d, kGraph), 1110915602846839558ull);
    d.Click(graphs::kView3DButtonAb);
    d.Scroll(kBarTilt, ui::SB_PAGEDOWN);
    EXPECT_EQ(gui::testing::PictureDigest(d, kGraph), 5326446000947321636ull);
    d.Click(ui::IDOK);
  });
}

TEST_F(DetailConditionTest, ComponentListMarksNamedColorantsPerCategory) {
  std::memset(::database::DBSearchColorantFlags, 0, sizeof ::database::DBSearchColorantFlags);
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  std::strcpy(core::ColorantName[1][0], "Silver fine");
  ::database::DBSearchColorantFlags[0][5] = 1;
  CDBctlDialogSub dialog;
  testkit::RunModal(dialog, [](testkit::Driver& d) {
    d.Click(kClassButtons + 1);
    EXPECT_EQ(core::DetailMaterialClass, 1);
    platform::gfx::Rect r = d.Control(kColorantList).GetWindowRect();
    d.dialog().ScreenToClient(&r);
    const int row = (r.bottom - r.top) / 12;
    d.LeftClickAt({r.left + 20, r.top + row / 2});        // row 0: a named colorant
    d.LeftClickAt({r.left + 20, r.top + row + row / 2});  // row 1: no name, no mark
    EXPECT_EQ(::database::DBSearchColorantFlags[1][0], 1);
    EXPECT_EQ(::database::DBSearchColorantFlags[1][1], 0);
    EXPECT_TRUE(d.Screenshot("detail_condition_component.png"));
    // During a magnifying drag of the graph a left click is still the list's.
    platform::gfx::Rect g = d.Control(kGraph).GetWindowRect();
    d.dialog().ScreenToClient(&g);
    ASSERT_TRUE(d.Mouse(ui::WM_RBUTTONDOWN, {(g.left + g.right) / 2, (g.top + g.bottom) / 2}));
    d.LeftClickAt({r.left + 20, r.top + row / 2});
    EXPECT_EQ(::database::DBSearchColorantFlags[1][0], 0) << "the click took the mark off";
    d.LeftClickAt({r.left + 20, r.top + row / 2});
    EXPECT_EQ(::database::DBSearchColorantFlags[1][0], 1);
    d.Mouse(ui::WM_RBUTTONUP, {(g.left + g.right) / 2, (g.top + g.bottom) / 2});
    d.Click(kClear);
    EXPECT_EQ(::database::DBSearchColorantFlags[1][0], 0);
    EXPECT_EQ(::database::DBSearchColorantFlags[0][5], 1);  // another category keeps its marks
    d.Click(ui::IDCANCEL);
  });
  std::memset(::database::DBSearchColorantFlags, 0, sizeof ::database::DBSearchColorantFlags);
}

// Display colours under D65 on a known wavelength grid and working space with 31 bands,
// whatever an earlier test left; the working geometry and the rest come back afterwards.
struct DisplaySettings {
  core::SettingsRecord settings = core::SettingsBlock;
  int bands = core::MeasureConditions.BandCount;
  DisplaySettings() {
    const auto geometry = core::SettingsBlock.WorkingGeometry;
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.WorkingGeometry = geometry;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    core::MeasureConditions.BandCount = 31;
  }
  ~DisplaySettings() {
    core::SettingsBlock = settings;
    core::MeasureConditions.BandCount = bands;
  }
};

TEST_F(DetailConditionTest, TargetPanelShowsTheTargetsFlakeImage) {
  const DisplaySettings display;  // it also brings the working geometry back
  // Light at -45 degrees, viewed at 15 to 110 degrees from the gloss, and no other geometry
  // an earlier test's instrument left.
  core::SettingsBlock.WorkingGeometry = decltype(core::SettingsBlock.WorkingGeometry){};
  constexpr float kAspecular[5] = {15, 25, 45, 75, 110};
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - kAspecular[g];
  }
  CDBctlDialogSub dialog;
  testkit::RunModal(dialog, [](testkit::Driver& d) {
    const platform::gfx::Rect c = d.Control(kTargetPanel).GetClientRect();
    const int w = c.right - c.left, h = c.bottom - c.top;
    // Within the image's span (0.03 to about 0.36 of the width, 0.1 to 0.9 of the height),
    // clear of the L*a*b* texts at x 160.
    const platform::gfx::Color flake = d.Pixel(kTargetPanel, static_cast<int>(w * 0.2), h / 2);
    EXPECT_NE(flake, platform::gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(kTargetPanel, static_cast<int>(w * 0.2), h - 3), platform::gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("detail_condition_target.png"));
    d.Click(ui::IDCANCEL);
  });
}

// The dL*/dab cylinder is closed at both ends by the diameters of its two upright rectangles:
// seen from above, the diameter across b* crosses the circle's inside in red.
TEST_F(DetailConditionTest, CylinderEndsCarryTheDiametersOfItsRectangles) {
  core::View3DStateRecord& v = core::View3DState;
  v = core::View3DStateRecord{};
  v.scaleX = v.scaleY = v.scaleZ = 1;
  v.viewerDistance = 6000;
  v.tiltAngle = 90, v.turnAngle = 90;  // "AB": along the lightness axis
  core::DetailGeometryIndex = 0, core::DetailGraphLayout = 0;
  core::DetailConditionSet.per_geometry[core::kDetailDL][0] = 1;
  core::DetailConditionSet.per_geometry[core::kDetailDab][0] = 2;
  double lab[10][3] = {};  // a grey target: no hue plane
  const platform::gfx::Size size{400, 400};
  auto image = platform::gfx::Image::Create(size.cx, size.cy);
  {
    platform::gfx::Canvas dc(image);
    DrawToleranceGraph(dc, size, lab);
  }
  // Scale 2.5 for the limit 2: the radius is 800 units; a point half way out on the diameter
  // across b*, at the cylinder's top.
  double u = 0, w = 0;
  graphs::ProjectViewPoint(400, 0, 400, u, w);
  graphs::MapToPlotRect(platform::gfx::Rect{0, 0, size.cx, size.cy}, 3600, 3600, 1, -1, 0.5f, 0.5f, 1, u, w);
  ui::Point p;
  ASSERT_TRUE(graphs::ToPixel(u, w, p));
  EXPECT_EQ(image.GetPixel(p.x, p.y), platform::gfx::RGB(255, 0, 0));
  v = core::View3DStateRecord{};
}

TEST(DetailConditionList, RowStripRunsFrom110DegreesOverTheUpperSixtyOfSixtyFive) {
  std::memset(core::ColorantName, 0, sizeof core::ColorantName);
  const DisplaySettings display;
  struct Restore {
    ~Restore() { core::ClLevelSpectraW[0][0] = {}, core::ClStepSpectraW[0][2] = {}; }
  } restore;
  core::CurrentInstrumentModel = 0;
  core::DetailMaterialClass = 0, core::DetailListTop = 0;
  auto& level = core::ClLevelSpectraW[0][0];
  auto& step = core::ClStepSpectraW[0][2];
  for (std::size_t g = 0; g < 10; ++g) level[g].fill(0.1 + 0.08 * static_cast<double>(g)), step[g].fill(0.9);
  level[0][20] = 0;  // an empty band of the first level comes from the series' third step
  core::Spectrum31 c0 = level[0];
  c0[20] = 0.9;
  int want0[3], want1[3], want4[3];
  core::SpectrumToDisplayRGB(c0.data(), want0);
  core::SpectrumToDisplayRGB(level[1].data(), want1);
  core::SpectrumToDisplayRGB(level[4].data(), want4);
  const auto rgb = [](const int(&c)[3]) { return platform::gfx::RGB(c[0], c[1], c[2]); };
  ASSERT_NE(rgb(want4), platform::gfx::RGB(0, 0, 0));
  ASSERT_NE(rgb(want4), rgb(want1));

  auto image = platform::gfx::Image::Create(300, 1210);  // rows of 100 pixels
  {
    platform::gfx::Canvas dc(image);
    DrawColorantList(dc, {300, 1210});
  }
  EXPECT_EQ(image.GetPixel(245, 0), rgb(want4));                    // band 0: 110 degrees
  EXPECT_EQ(image.GetPixel(245, 46), rgb(want1));                   // band 30: 25 degrees
  EXPECT_EQ(image.GetPixel(245, 61), rgb(want0));                   // band 40: 15 degrees
  EXPECT_NE(image.GetPixel(245, 90), platform::gfx::RGB(0, 0, 0));  // band 58 of 60
  EXPECT_EQ(image.GetPixel(245, 95), platform::gfx::RGB(0, 0, 0));  // below the strip
  EXPECT_EQ(image.GetPixel(265, 10), platform::gfx::RGB(0, 0, 0));  // right of it
}

}  // namespace
}  // namespace gui::database
