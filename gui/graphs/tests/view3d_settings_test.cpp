// The 3D settings pop-up driven as a user would, with an owner that logs what it is sent,
// its view presets, and an owner's drags and wheel.

#include "gui/graphs/view3d_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/state/graph_view_state.h"
#include "platform/testkit/driver.h"

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using gui::graphs::ViewBarPositions;
using gui::graphs::ViewButton;

namespace {

constexpr ui::ControlTemplate kOwnerControls[] = {
    {1333, ui::ControlKind::kFrame, "", 2, 2, 200, 150, ui::SS_BLACKFRAME},
};
constexpr ui::DialogTemplate kOwnerTemplate{
    950, "Owner", 260, 180, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kOwnerControls};

// An owner of the pop-up that logs its messages and drags its view with the mouse.
class OwnerDlg : public ui::Dialog {
 public:
  OwnerDlg() : Dialog(kOwnerTemplate) {}
  std::vector<std::string> log;
  // Returned by both logging handlers. 1 stands for handled, and 0 makes the pop-up put up an
  // error box for the message.
  std::intptr_t answer = 1;
  // Null until a test attaches its own controller. The owner outlives a controller declared in a
  // test body, so the test must set this back to null before it ends, or a late mouse message
  // would reach a dead object.
  gui::graphs::View3DMouseControl* mouse = nullptr;
  int repaints = 0;

  // Writes the message as one line, "copy" and then its integers in order, so that tests can
  // compare whole sequences: bars at 0, 360, 100 and 200 give "copy 0 360 100 200".
  bool OnCopy(ui::Window, const ui::CopyData& data) {
    std::string s = "copy";
    for (std::size_t i = 0; i < data.IntCount(); ++i) s += " " + std::to_string(data.IntAt(i));
    log.push_back(s);
    return answer != 0;
  }
  // Goes into the same list as the copies, because the tests check the order of the two kinds of
  // message as well as their contents.
  std::intptr_t OnRedraw(std::uintptr_t, std::intptr_t lparam) {
    log.push_back("redraw " + std::to_string(lparam));
    return answer;
  }
  void OnLDown(unsigned, ui::Point pt) {
    if (mouse) mouse->LeftDown(pt);
  }
  void OnRDown(unsigned, ui::Point pt) {
    if (mouse) mouse->RightDown(pt);
  }
  void OnMove(unsigned, ui::Point pt) {
    if (mouse && mouse->Move(pt)) ++repaints;
  }
  void OnUp(unsigned, ui::Point) {
    if (mouse) mouse->ButtonUp();
  }
  bool OnWheel(unsigned, short delta, ui::Point) {
    // The controller asks its owner for the distance that belongs to a perspective position. This
    // owner uses the near rule, 6000 at position 200, and the wheel test works out its expected
    // distance from that.
    if (mouse && mouse->Wheel(delta, [](int p) { return gui::graphs::PerspectiveDistanceNear(p); })) ++repaints;
    return true;
  }
  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<OwnerDlg>;
    // Built on the first call and kept, with the base dialog's map as parent. The releases of both
    // buttons share one handler because ButtonUp takes no button.
    static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                    {
                                        M::CopyData(&OwnerDlg::OnCopy),
                                        M::Message(gui::graphs::kViewRedrawMessage, &OwnerDlg::OnRedraw),
                                        M::Mouse(ui::WM_LBUTTONDOWN, &OwnerDlg::OnLDown),
                                        M::Mouse(ui::WM_RBUTTONDOWN, &OwnerDlg::OnRDown),
                                        M::Mouse(ui::WM_MOUSEMOVE, &OwnerDlg::OnMove),
                                        M::Mouse(ui::WM_LBUTTONUP, &OwnerDlg::OnUp),
                                        M::Mouse(ui::WM_RBUTTONUP, &OwnerDlg::OnUp),
                                        M::MouseWheel(&OwnerDlg::OnWheel),
                                    });
    return &map;
  }
};

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The view state lives in globals of core. Without a reset here and in TearDown, the modes,
    // panes and view sets of one test would change the presets seen by the next.
    core::ResetGraphViewStateForTests();
    ASSERT_TRUE(owner_.Create());
    owner_.ShowWindow(ui::SW_SHOW);
    ASSERT_TRUE(popup_.CreatePopup());
    popup_.ShowWindow(ui::SW_SHOW);
  }
  void TearDown() override {
    popup_.DestroyWindow();
    owner_.DestroyWindow();
    core::ResetGraphViewStateForTests();
  }
  // The order is horizontal, vertical, magnification, perspective, the same as in ViewBarPositions
  // and in the integers of the copy message.
  std::vector<std::string> Edits() {
    return {d_.Text(gui::graphs::kView3DEditHorizontal), d_.Text(gui::graphs::kView3DEditVertical),
            d_.Text(gui::graphs::kView3DEditMagnification), d_.Text(gui::graphs::kView3DEditPerspective)};
  }
  // Formats positions exactly as OwnerDlg::OnCopy logs them; a change to one format needs the same
  // change to the other.
  std::string Sent(const ViewBarPositions& p) {
    return "copy " + std::to_string(p.h) + " " + std::to_string(p.v) + " " + std::to_string(p.m) + " " +
           std::to_string(p.p);
  }

  // The order of declaration matters: popup_ is built with the address of owner_, and d_ is bound
  // to popup_, so they must follow the object they use.
  OwnerDlg owner_;
  gui::graphs::C3DSettingDialog popup_{&owner_};
  testkit::Driver d_{popup_};
};

TEST_F(PopupTest, StartsAtTheStartPositionsWithEmptyEditsAndKindZero) {
  EXPECT_EQ(popup_.OwnerKind(), 0);
  EXPECT_EQ(popup_.Positions(), (ViewBarPositions{360, 360, 100, 200}));
  EXPECT_EQ(Edits(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(popup_.GetWindowText(), "3DControl");
  popup_.SetOwnerKind(5);
  d_.Click(gui::graphs::kView3DButtonTri);  // a row exists for mode 0
  // Bar positions count from a zero of 405 for the turn and 360 for the tilt, so 360 and 375 read
  // as a turn of -45 and a tilt of 15.
  EXPECT_EQ(Edits(), (std::vector<std::string>{"360", "375", "100", "200"}));
  // The indicator follows the TRI view: the z axis (white) stands above the picture's centre.
  popup_.Invalidate();
  const ui::Rect pic = popup_.GetDlgItem(gui::graphs::kView3DAxesPicture).GetClientRect();
  EXPECT_EQ(d_.Pixel(gui::graphs::kView3DAxesPicture, pic.Width() / 2, pic.Height() / 2 - 5),
            platform::gfx::RGB(255, 255, 255));
  EXPECT_EQ(d_.Pixel(gui::graphs::kView3DAxesPicture, 2, pic.Height() - 3), platform::gfx::RGB(0, 0, 0));
  d_.Screenshot("view3d_popup.png");
}

TEST_F(PopupTest, BarsWriteTheViewAndTellTheOwner) {
  auto& view = core::View3DState;
  // The turn is the position less 405, so the left end, 0, gives -405.
  d_.Scroll(gui::graphs::kView3DBarHorizontal, ui::SB_LEFT);
  EXPECT_EQ(view.turnAngle, -405);
  // The right end sends and writes 720, hence 720 - 405 = 315, although the bar comes to rest at
  // 716.
  d_.Scroll(gui::graphs::kView3DBarHorizontal, ui::SB_RIGHT);
  EXPECT_EQ(view.turnAngle, 315);
  // The bar itself stops at 716 (its page is 5), so the next steps start from there.
  EXPECT_EQ(popup_.Positions().h, 716);
  d_.Scroll(gui::graphs::kView3DBarHorizontal, ui::SB_PAGELEFT);
  d_.Scroll(gui::graphs::kView3DBarHorizontal, ui::SB_LINELEFT);
  EXPECT_EQ(view.turnAngle, 305);
  // A scroll sends the four positions first and asks for the redraw second. The second pair
  // carries the requested 720, not the 716 that the bar reports.
  EXPECT_EQ(owner_.log,
            (std::vector<std::string>{"copy 0 360 100 200", "redraw 1", "copy 720 360 100 200", "redraw 1",
                                      "copy 711 360 100 200", "redraw 1", "copy 710 360 100 200", "redraw 1"}));
  EXPECT_EQ(Edits(), (std::vector<std::string>{"710", "360", "100", "200"}));

  d_.Scroll(gui::graphs::kView3DBarVertical, ui::SB_TOP);
  EXPECT_EQ(view.tiltAngle, -360);
  d_.Scroll(gui::graphs::kView3DBarVertical, ui::SB_THUMBTRACK, 9999);  // clamped to 720
  EXPECT_EQ(view.tiltAngle, 360);
  // Magnification is in hundredths: position 0 gives a scale of 0, and 250 gives 2.5.
  d_.Scroll(gui::graphs::kView3DBarMagnification, ui::SB_LEFT);
  EXPECT_EQ(view.scaleX, 0);
  EXPECT_EQ(view.scaleZ, 0);
  d_.Scroll(gui::graphs::kView3DBarMagnification, ui::SB_THUMBPOSITION, 250);
  EXPECT_EQ(view.scaleY, 2.5);

  // Releases: the horizontal, magnification and perspective bars send nothing; the vertical
  // bar redraws, then sends the copy and a redraw again.
  owner_.log.clear();
  d_.Scroll(gui::graphs::kView3DBarHorizontal, ui::SB_ENDSCROLL);
  d_.Scroll(gui::graphs::kView3DBarMagnification, ui::SB_ENDSCROLL);
  d_.Scroll(gui::graphs::kView3DBarPerspective, ui::SB_ENDSCROLL);
  d_.Scroll(1056, ui::SB_LINERIGHT);  // the axis-scale bars do nothing
  EXPECT_TRUE(owner_.log.empty());
  // The release reads the bar again. Tracking to 9999 wrote a tilt of 360 from position 720, but
  // the bar rests at 716, so the copy carries 716 and the tilt becomes 356.
  d_.Scroll(gui::graphs::kView3DBarVertical, ui::SB_ENDSCROLL);
  EXPECT_EQ(owner_.log, (std::vector<std::string>{"redraw 1", "copy 710 716 250 200", "redraw 1"}));
  EXPECT_EQ(view.tiltAngle, 356);
}

// The expected scales follow ((p + 200) / 400) ^ 0.3: 0.5 ^ 0.3 is 0.8123 at the left end, 0, and
// 1.5 ^ 0.3 is 1.1293 at the right end, 400.
TEST_F(PopupTest, PerspectiveBarSetsScalesAndDistanceByDisplayMode) {
  struct Case {
    int mode, code;
    double scale, distance;
  };
  // The display mode picks the rule for the distance. The near rule gives 6000 * 0.5 ^ (200 / 120)
  // = 1889.88 at the left end. The far values are 5000 or 15000 times 0.5 ^ 5 or 1.5 ^ 5, such as
  // 5000 / 32 = 156.25 for mode 2.
  const Case cases[] = {
      {0, ui::SB_LEFT, 0.8123, 1889.88},  {22, ui::SB_LEFT, 0.8123, 1889.88},   {2, ui::SB_LEFT, 0.8123, 156.25},
      {20, ui::SB_LEFT, 0.8123, 156.25},  {3, ui::SB_LEFT, 0.8123, 468.75},     {16, ui::SB_LEFT, 0.8123, 468.75},
      {1, ui::SB_RIGHT, 1.1293, 45562.5}, {17, ui::SB_RIGHT, 1.1293, 37968.75}, {8, ui::SB_RIGHT, 1.1293, 113906.25},
      {5, ui::SB_RIGHT, 1.1293, 777},  // unchanged
  };
  for (const Case& c : cases) {
    core::ColourDiffDisplayMode = c.mode;
    // A marker that none of the rules gives here, so that mode 5 can be seen to leave the distance
    // alone while the scales are still written.
    core::View3DState.viewerDistance = 777;
    d_.Scroll(gui::graphs::kView3DBarPerspective, c.code);
    EXPECT_NEAR(core::View3DState.scaleX, c.scale, 5e-5) << c.mode;
    EXPECT_NEAR(core::View3DState.viewerDistance, c.distance, 0.005) << c.mode;
  }
  // The start position gives scales 1 and the three distances 6000, 5000 and 15000.
  EXPECT_DOUBLE_EQ(gui::graphs::PerspectiveScale(200), 1.0);
  EXPECT_DOUBLE_EQ(gui::graphs::PerspectiveDistanceNear(200), 6000);
  EXPECT_DOUBLE_EQ(gui::graphs::PerspectiveDistanceFar(200, 15000), 15000);

  // Magnification and perspective replace each other's scales; neither moves the other bar.
  d_.Scroll(gui::graphs::kView3DBarMagnification, ui::SB_THUMBTRACK, 150);
  EXPECT_EQ(core::View3DState.scaleX, 1.5);
  d_.Scroll(gui::graphs::kView3DBarPerspective, ui::SB_THUMBTRACK, 200);
  EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 1.0);
  EXPECT_EQ(popup_.Positions().m, 150);
}

TEST_F(PopupTest, PerspectiveAlsoChangesTheAppearanceWindowsCurrentPaneSetOnly) {
  core::AppearanceGraphPane = 3;  // graph kind 8: row 3
  d_.Scroll(gui::graphs::kView3DBarPerspective, ui::SB_LEFT);
  EXPECT_NEAR(core::AppearanceViewSets[3][3].viewerDistance, 1889.88, 0.005);
  EXPECT_NEAR(core::AppearanceViewSets[3][3].scaleY, 0.8123, 5e-5);
  // The reset leaves the other distances at 0, so a stray write to a neighbouring row or pane
  // shows up here.
  for (int row = 0; row < core::kAppearanceViewRows; ++row) {
    for (int pane = 0; pane < core::kAppearancePanes; ++pane) {
      if (row != 3 || pane != 3) {
        EXPECT_EQ(core::AppearanceViewSets[row][pane].viewerDistance, 0) << row << pane;
      }
    }
  }
  // The far rule with base 15000 gives 15000 * 0.5 ^ 5 = 468.75.
  core::AppearancePaneGraphKinds[3] = 16;  // row 6, the far rule
  d_.Scroll(gui::graphs::kView3DBarPerspective, ui::SB_LEFT);
  EXPECT_NEAR(core::AppearanceViewSets[6][3].viewerDistance, 468.75, 1e-9);
  core::AppearancePaneGraphKinds[3] = 2;  // no view set: nothing written
  d_.Scroll(gui::graphs::kView3DBarPerspective, ui::SB_RIGHT);
  EXPECT_NEAR(core::AppearanceViewSets[6][3].viewerDistance, 468.75, 1e-9);
}

TEST_F(PopupTest, AnOwnerAnsweringZeroGetsOneErrorBoxPerMessage) {
  testkit::Prompts prompts;
  owner_.answer = 0;
  d_.Scroll(gui::graphs::kView3DBarHorizontal, ui::SB_LINERIGHT);
  // The horizontal bar sends a copy and a redraw, so two boxes. The vertical bar sends a redraw, a
  // copy and another redraw, and these three make five.
  EXPECT_EQ(prompts.Count(), 2u);
  d_.Scroll(gui::graphs::kView3DBarVertical, ui::SB_LINERIGHT);
  EXPECT_EQ(prompts.Count(), 5u);
  EXPECT_EQ(prompts.Texts()[0], "Dialog Message Error");
  EXPECT_EQ(core::View3DState.tiltAngle, 1);  // the sequence went on
}

TEST_F(PopupTest, ViewButtonsWriteThePresetMoveTheBarsAndSend) {
  struct Case {
    int kind;
    // The global whose value selects the preset within the owner's kind. The loop puts it back to
    // 0, so that the next row starts from a known mode.
    std::int32_t* selector;
    int value;
    int button;
    double ox, oy, oz, scale, tilt, turn, distance;
    // Where the bars should stand after the click, and what the copy message should carry. The two
    // can differ, because the pop-up sometimes sends positions without moving its bars, as the
    // next test shows.
    ViewBarPositions bars, sent;
  };
  // Some rows have bars that match the view: a turn of -90 is 315 - 405, and a scale of 0.5 is 50.
  // That is no general rule: kind 9 writes a turn of -50 and a tilt of 6 with both bars at 360,
  // and kind 19 a scale of 0.9 with the bar at 60. So a row has to state both.
  const Case cases[] = {
      {5,
       &core::ColourDiffDisplayMode,
       2,
       gui::graphs::kView3DButtonTri,
       0,
       0,
       -1000,
       1,
       15,
       -45,
       5000,
       {360, 375, 100, 200},
       {360, 375, 100, 200}},
      {3,
       &core::MeasureGraphMode,
       1,
       gui::graphs::kView3DButtonAb,
       0,
       0,
       -1000,
       1,
       90,
       90,
       5000,
       {495, 450, 100, 200},
       {495, 450, 100, 200}},
      {2,
       &core::GraphSimAppDisplayMode,
       2,
       gui::graphs::kView3DButtonLa,
       -150,
       -150,
       -150,
       0.5,
       0,
       -90,
       1500,
       {315, 360, 50, 200},
       {315, 360, 50, 200}},
      {5,
       &core::ColourDiffDisplayMode,
       17,
       gui::graphs::kView3DButtonLb,
       0,
       0,
       -1000,
       1,
       0,
       0,
       5000,
       {405, 360, 100, 200},
       {405, 360, 100, 200}},
      {19,
       &core::TopographyImageKind,
       7,
       gui::graphs::kView3DButtonLb,
       -640,
       -480,
       -300,
       0.9,
       0,
       0,
       3000,
       {405, 360, 60, 200},
       {405, 360, 60, 200}},
      {9,
       &core::MeasureGraphMode,
       0,
       gui::graphs::kView3DButtonTri,
       -1800,
       -1000,
       -1000,
       0.7,
       6,
       -50,
       6000,
       {360, 360, 70, 200},
       {360, 360, 70, 200}},
      {18,
       &core::MeasureGraphMode,
       0,
       gui::graphs::kView3DButtonAb,
       0,
       0,
       0,
       1,
       90,
       90,
       6000,
       {495, 435, 100, 200},
       {495, 435, 100, 200}},
  };
  for (const Case& c : cases) {
    // Starting from zeros, a field that the preset fails to write differs from its expected value
    // unless that is 0.
    core::View3DState = {};
    *c.selector = c.value;
    popup_.SetOwnerKind(c.kind);
    popup_.SetBarPosition(gui::graphs::kView3DBarPerspective, 200);
    owner_.log.clear();
    d_.Click(c.button);
    const auto& v = core::View3DState;
    EXPECT_EQ(v.offsetX, c.ox) << c.kind;
    EXPECT_EQ(v.offsetY, c.oy) << c.kind;
    EXPECT_EQ(v.offsetZ, c.oz) << c.kind;
    EXPECT_EQ(v.scaleX, c.scale) << c.kind;
    EXPECT_EQ(v.scaleZ, c.scale) << c.kind;
    EXPECT_EQ(v.tiltAngle, c.tilt) << c.kind;
    EXPECT_EQ(v.rollAngle, 0) << c.kind;
    EXPECT_EQ(v.turnAngle, c.turn) << c.kind;
    EXPECT_EQ(v.viewerDistance, c.distance) << c.kind;
    EXPECT_EQ(popup_.Positions(), c.bars) << c.kind;
    EXPECT_EQ(owner_.log, (std::vector<std::string>{Sent(c.sent), "redraw 1"})) << c.kind;
    *c.selector = 0;
  }
}

TEST_F(PopupTest, UnlistedSelectorsSendTheOwnersDefaults) {
  // Graph simulation on "REF.2": scales to 1 only; LA sends the perspective bar as it stands.
  core::GraphSimDisplayMode = 3;
  popup_.SetOwnerKind(1);
  core::View3DState.turnAngle = 33;
  // A position other than 200 tells a fixed perspective from the bar's own: TRI sends 200, LA
  // sends 123.
  popup_.SetBarPosition(gui::graphs::kView3DBarPerspective, 123);
  d_.Click(gui::graphs::kView3DButtonTri);
  EXPECT_EQ(core::View3DState.scaleX, 1);
  EXPECT_EQ(core::View3DState.turnAngle, 33);
  d_.Click(gui::graphs::kView3DButtonLa);
  EXPECT_EQ(owner_.log,
            (std::vector<std::string>{"copy 360 375 100 200", "redraw 1", "copy 315 360 100 123", "redraw 1"}));
  EXPECT_EQ(popup_.Positions(), (ViewBarPositions{360, 360, 100, 123}));  // bars untouched

  // The multi-angle viewer in mode 5, an unknown kind and kind 0 do nothing at all.
  owner_.log.clear();
  core::View3DState = {};
  core::ColourDiffDisplayMode = 5;
  for (int kind : {8, 0, 20}) {
    popup_.SetOwnerKind(kind);
    d_.Click(gui::graphs::kView3DButtonTri);
  }
  EXPECT_TRUE(owner_.log.empty());
  EXPECT_EQ(core::View3DState.scaleX, 0);

  // Modes the viewers' own buttons have a view for but the pop-up does not: the viewer in
  // mode 24 only gets unit scales and the defaults, the multi-angle viewer in mode 21 nothing.
  core::ColourDiffDisplayMode = 24;
  core::View3DState.turnAngle = 33;
  popup_.SetOwnerKind(5);
  d_.Click(gui::graphs::kView3DButtonAb);
  EXPECT_EQ(core::View3DState.scaleX, 1);
  EXPECT_EQ(core::View3DState.turnAngle, 33);
  EXPECT_EQ(owner_.log, (std::vector<std::string>{"copy 315 450 100 200", "redraw 1"}));
  // The table behind ViewPresetFor does hold a full view for this kind, mode and button, so the
  // pop-up's narrower result above is a separate rule and not a gap in the table.
  ASSERT_TRUE(gui::graphs::ViewPresetFor(5, gui::graphs::ViewButton::kAb, 200));
  EXPECT_EQ(gui::graphs::ViewPresetFor(5, gui::graphs::ViewButton::kAb, 200)->write,
            gui::graphs::ViewPresetAction::Write::kView);
  owner_.log.clear();
  core::ColourDiffDisplayMode = 21;
  popup_.SetOwnerKind(8);
  d_.Click(gui::graphs::kView3DButtonTri);
  EXPECT_TRUE(owner_.log.empty());
}

TEST_F(PopupTest, AppearanceWindowButtonsWriteOnlyTheCurrentPaneSet) {
  popup_.SetOwnerKind(6);
  core::AppearanceGraphPane = 2;  // graph kind 6: row 2
  // Marked with 3, so that TRI's scale of 1 can be told from one that was left alone.
  core::AppearanceViewSets[2][2].scaleX = 3;
  d_.Click(gui::graphs::kView3DButtonTri);
  const auto& set = core::AppearanceViewSets[2][2];
  EXPECT_EQ(set.turnAngle, 105);
  EXPECT_EQ(set.offsetZ, -1000);
  EXPECT_EQ(set.scaleX, 1);
  // The shared view keeps its zero from the reset: for this owner the presets go to the pane's set
  // instead.
  EXPECT_EQ(core::View3DState.viewerDistance, 0);
  EXPECT_EQ(core::AppearancePaneRedraw, 1);
  core::AppearanceViewSets[2][2].scaleX = 3;
  d_.Click(gui::graphs::kView3DButtonLb);  // LB keeps the set's scales
  EXPECT_EQ(set.scaleX, 3);
  EXPECT_EQ(set.turnAngle, 0);

  core::AppearancePaneGraphKinds[2] = 16;  // row 6: magnification 70 for LA and LB, shown 70
  d_.Click(gui::graphs::kView3DButtonLa);
  // Bar and view do not follow the usual offset here: position 495 would be a turn of 90, while
  // the set gets 270.
  EXPECT_EQ(popup_.Positions(), (ViewBarPositions{495, 360, 70, 200}));
  EXPECT_EQ(core::AppearanceViewSets[6][2].turnAngle, 270);

  owner_.log.clear();
  // The earlier clicks raised the flag, so it is lowered to see this click raise it by itself.
  core::AppearancePaneRedraw = 0;
  core::AppearancePaneGraphKinds[2] = 2;  // no view set: the flag and the defaults only
  d_.Click(gui::graphs::kView3DButtonAb);
  EXPECT_EQ(core::AppearancePaneRedraw, 1);
  EXPECT_EQ(owner_.log, (std::vector<std::string>{"copy 315 450 100 200", "redraw 1"}));
}

TEST_F(PopupTest, DragsAndTheWheelMoveTheBarsAndTheView) {
  gui::graphs::View3DMouseControl mouse(owner_, popup_);
  owner_.mouse = &mouse;
  testkit::Driver od(owner_);

  // A left drag measures from the press point, not from the last move, and takes one step per
  // whole 10 pixels.
  od.Mouse(ui::WM_LBUTTONDOWN, {50, 50}, ui::MK_LBUTTON);
  EXPECT_TRUE(od.HasCapture());
  od.Mouse(ui::WM_MOUSEMOVE, {59, 50}, ui::MK_LBUTTON);  // 9 pixels: no step
  EXPECT_EQ(popup_.Positions().h, 360);
  od.Mouse(ui::WM_MOUSEMOVE, {60, 50}, ui::MK_LBUTTON);  // 10: one step
  EXPECT_EQ(popup_.Positions().h, 361);
  EXPECT_EQ(core::View3DState.turnAngle, -44);
  // 30 - 50 = -20 is two steps left and 20 - 50 = -30 three steps up, so 360 becomes 358 and 357,
  // the latter a tilt of -3.
  od.Mouse(ui::WM_MOUSEMOVE, {30, 20}, ui::MK_LBUTTON);  // back and up: H 358, V 357
  EXPECT_EQ(popup_.Positions(), (ViewBarPositions{358, 357, 100, 200}));
  EXPECT_EQ(core::View3DState.tiltAngle, -3);
  EXPECT_EQ(d_.Text(gui::graphs::kView3DEditVertical), "357");
  od.Mouse(ui::WM_MOUSEMOVE, {50, 50}, ui::MK_LBUTTON);  // at the press point the bars return
  EXPECT_EQ(popup_.Positions(), (ViewBarPositions{360, 360, 100, 200}));
  od.Mouse(ui::WM_LBUTTONUP, {50, 50});
  EXPECT_FALSE(od.HasCapture());
  EXPECT_FALSE(mouse.Dragging());
  const int repaints = owner_.repaints;
  od.Mouse(ui::WM_MOUSEMOVE, {90, 90});  // no drag: nothing
  EXPECT_EQ(owner_.repaints, repaints);

  // A long drag stops at the ends of the bars.
  ASSERT_TRUE(od.Drag({0, 0}, {10000, 0}, 4));
  EXPECT_EQ(popup_.Positions().h, 716);
  EXPECT_EQ(core::View3DState.turnAngle, 315);

  // Right drag: every 3 pixels down one magnification step; the scales follow.
  ASSERT_TRUE(od.Drag({20, 20}, {20, 50}, 3, true));
  EXPECT_EQ(popup_.Positions().m, 110);
  EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 1.1);
  // 4980 / 3 = 1660 steps are cut at position 400, so the scale is 4 while the bar rests at 396.
  ASSERT_TRUE(od.Drag({20, 20}, {20, 5000}, 2, true));
  EXPECT_EQ(popup_.Positions().m, 396);
  EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 4.0);  // not past the end: the graph stays before the eye

  // The wheel: 10 perspective steps a notch, with the perspective's scales and distance.
  od.Wheel({40, 40}, 120);
  EXPECT_EQ(popup_.Positions().p, 210);
  // Position 210 gives the base (210 + 200) / 400 = 1.025; the power is 0.3 for the scales and 410
  // / 120 for the near distance.
  EXPECT_DOUBLE_EQ(core::View3DState.scaleX, std::pow(410 / 400.0, 0.3));
  EXPECT_DOUBLE_EQ(core::View3DState.viewerDistance, 6000 * std::pow(410 / 400.0, 410 / 120.0));
  // A delta of -240 takes the position from 210 to 200, the same 10 as a single notch: its sign
  // counts here, not its size.
  od.Wheel({40, 40}, -240);
  EXPECT_EQ(d_.Text(gui::graphs::kView3DEditPerspective), "200");
  // The controller goes out of scope now, while owner_ lives on through TearDown.
  owner_.mouse = nullptr;
}

// A drag writes the texts of the bars it moves and the wheel the perspective's only: texts
// that an owner wrote from its view (a double click leaves the bars as they are) stay.
TEST_F(PopupTest, DragsAndTheWheelRewriteOnlyTheTextsOfTheBarsTheyMove) {
  gui::graphs::View3DMouseControl mouse(owner_, popup_);
  owner_.mouse = &mouse;
  testkit::Driver od(owner_);
  popup_.SetBarPosition(gui::graphs::kView3DBarPerspective, 240);
  popup_.ShowPositions({374, 371, 123, 200});  // the view's values; the bars stay 360, 360, 100, 240
  const auto texts = [&] {
    return std::vector<std::string>{
        d_.Text(gui::graphs::kView3DEditHorizontal), d_.Text(gui::graphs::kView3DEditVertical),
        d_.Text(gui::graphs::kView3DEditMagnification), d_.Text(gui::graphs::kView3DEditPerspective)};
  };
  // Steps start from the bars, not from the shown texts: 360 + 2 = 362 and 360 - 1 = 359, where
  // the texts 374 and 371 would have led to 376 and 370.
  ASSERT_TRUE(od.Drag({50, 50}, {70, 40}, 2));  // H 362, V 359
  EXPECT_EQ(texts(), (std::vector<std::string>{"362", "359", "123", "200"}));
  ASSERT_TRUE(od.Drag({50, 50}, {50, 59}, 1, true));  // M 103
  EXPECT_EQ(texts(), (std::vector<std::string>{"362", "359", "103", "200"}));
  // Likewise 240 + 10 = 250, although the text said 200.
  od.Wheel({40, 40}, 120);  // P 250
  EXPECT_EQ(texts(), (std::vector<std::string>{"362", "359", "103", "250"}));
  owner_.mouse = nullptr;
}

}  // namespace
