// The Set Mode dialog on a work's record buffer: its choices, switches, edits and sliders, the
// buffer it commits, and its drawn panels.

#include "gui/conditions/set_mode_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/conditions/set_mode_panels.h"
#include "platform/bytes/bytes.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/resources.h"
#include "platform/testkit/driver.h"
#include "platform/ui/controls.h"

namespace gui::conditions {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace set_mode;

// A demo work: a blue-green effect colour measured at five geometries, with a few limits.
void FillDemoWork(int work) {
  // Clears the whole buffer first, so every field not written below reads as 0 whatever the test
  // before left there. The fields are then written by byte offset, the same offsets the tests read
  // back after OK.
  std::memset(core::TargetRecordBuffer, 0, sizeof core::TargetRecordBuffer);
  platform::bytes::ByteWriter w(core::TargetRecordBuffer);
  w.Text(0, 64, "demo work");
  // Ten spectra of 31 doubles, geometry after geometry from byte 64. Bands 6 to 15 stand out: at
  // geometry 0 they are 0.55 * 1.2 = 0.66 against 0.06 elsewhere, and the factor drops by 0.15
  // with each geometry.
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) w.F64(64 + (31 * g + b) * 8, (0.05 + 0.5 * (b > 5 && b < 16)) * (1.2 - 0.15 * g));
  w.I32(5320, 99);
  w.I32(5324, 99);
  w.I32(5992, 0);  // Type-1
  w.I32(5996, 0);  // REMAKE
  w.I16(6000, 2);  // Up to Limit
  w.I8(5319, 0);   // Laboratory Refinishing
  for (int p = 0; p < 5; ++p) w.I16(6004 + 2 * p, 1);
  // The first weight is the 60 that the first priority edit must show; the fourth, 10, is the one
  // later typed over with 300.
  const std::uint8_t priority[10] = {60, 40, 30, 10, 20, 20, 30, 30, 70, 30};
  for (int i = 0; i < 10; ++i) w.U8(5973 + i, priority[i]);
  // Weights 1 to 10 in order, so the third starts at 3 and its move to 10 can be seen.
  for (int i = 0; i < 10; ++i) w.U8(5278 + i, static_cast<std::uint8_t>(i + 1));
  // Angle weights 100, 85, 70, 55 and 40. Just five are written, so geometry 6 and up keep the 0
  // of the cleared buffer, which the scrolling test relies on.
  for (int g = 0; g < 5; ++g) w.I16(5932 + 2 * g, static_cast<std::int16_t>(100 - 15 * g));
  // The dialog's values come from the work table too, not just from the buffer: the hiding power
  // of 2.5 set here is the one its edit shows.
  core::WorkRecord& rec = core::WorkTable[work];
  // A setting of 0 appears as 50 in the dumper edit.
  rec.DumperSetting = 0;
  rec.HidingPowerValue = 2.5;
  // Emptied before the limits are set, so that limits of geometries past the fifth cannot remain
  // from earlier use.
  rec.Tolerance = core::ToleranceRecord{};
  for (int g = 0; g < 5; ++g) {
    rec.Tolerance.DeltaEab[g] = 1.2f;
    rec.Tolerance.DeltaECmc[g] = 0.8f;
  }
}

// Fixture that makes work 3 the current one, fills the record buffer with the demo work and keeps
// a copy of it. The tests drive the dialog and then look at its condition, at the buffer or at the
// recorded prompts.
class SetModeDialogTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::CurrentWork = 3;
    // No trial on the work yet; with a step of 0 the dialog refuses to change the coat type.
    core::CurrentHistoryStep = -1;
    core::MeasureConditions.GeometryCount = 5;
    core::DeltaEVariant = 14;
    // The edited condition is shared by all dialogs of the process, so it is set back to its
    // defaults to keep one test's edits out of the next.
    engine::EditedJobCondition() = engine::JobCondition{};
    FillDemoWork(3);
    // Must follow the filling, since this copy is what BufferUnchanged compares with.
    std::copy(std::begin(core::TargetRecordBuffer), std::end(core::TargetRecordBuffer), before_.begin());
  }
  // Opens a new dialog on the current buffer each time, so a second call within a test starts from
  // whatever the first one committed. The script must end by closing the dialog.
  int Run(const std::function<void(testkit::Driver&)>& script) {
    CSetMode dlg;
    return testkit::RunModal(dlg, script);
  }
  bool BufferUnchanged() const {
    return std::equal(before_.begin(), before_.end(), std::begin(core::TargetRecordBuffer));
  }
  static bool Enabled(testkit::Driver& d, int id) { return d.Control(id).IsWindowEnabled(); }
  // Works out the lamps from the dialog's condition instead of reading pixels. An id that has no
  // lamp gives RGB(1, 2, 3), a colour no test expects, so a wrong id fails the comparison.
  static gfx::Color Lamp(const CSetMode& dlg, int id) {
    for (const SetModeLamp& l : SetModeLamps(dlg.Condition(), 0))
      if (l.id == id) return l.colour;
    return gfx::RGB(1, 2, 3);
  }

  std::array<std::uint8_t, core::kTargetRecordSize> before_{};
  testkit::Prompts prompts_;
};

TEST_F(SetModeDialogTest, ShowsTheDemoWorkAndCommitsOnlyOnOk) {
  const int result = Run([&](testkit::Driver& d) {
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    EXPECT_EQ(dlg.GetDlgItemText(kKeepRatioEdit), "  0.000");
    EXPECT_EQ(dlg.GetDlgItemText(kHidingPowerEdit), "  2.50");
    EXPECT_EQ(dlg.GetDlgItemText(kDumperEdit), "50");
    EXPECT_EQ(dlg.GetDlgItemText(kRowLabel0 + 1).substr(0, 6), " No. 2");
    EXPECT_EQ(dlg.GetDlgItemText(kAngleEdit0 + 1), "  85          ");
    EXPECT_EQ(dlg.GetDlgItemText(PriorityEditId(0)), "60  ");
    EXPECT_TRUE(d.Screenshot("set_mode_demo.png"));
    // A change made before Cancel, so that the unchanged buffer below means something.
    d.Click(kTypeButton0 + 2);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_TRUE(BufferUnchanged()) << "Return leaves the record buffer";

  // The cancelled run left the buffer alone, so this one starts from the demo work again.
  Run([&](testkit::Driver& d) {
    d.Click(kTypeButton0 + 2);
    d.Click(kAppend);
    d.Click(kBatch);
    d.Click(kMethodButton0 + 8);  // Scale Up
    d.Click(kConvertMode);
    EXPECT_TRUE(d.Screenshot("set_mode_changed.png"));
    d.Click(ui::IDOK);
  });
  platform::bytes::ByteReader r(core::TargetRecordBuffer);
  // The stored number is not the button's index: the third type button is stored as 4.
  EXPECT_EQ(r.I32(5992), 4);
  EXPECT_EQ(r.I32(5996), 1);
  // The method was 2, Up to Limit, and is now 4, Scale Up.
  EXPECT_EQ(r.I16(6000), 4);
  EXPECT_EQ(r.I8(5319), 1);
  EXPECT_EQ(r.I16(5334), 1000);
  EXPECT_EQ(r.I16(6024 + 2), 1);  // Type-3's top coat takes Metallic
  EXPECT_TRUE(prompts_.Texts().empty());
}

TEST_F(SetModeDialogTest, CorrectionTypeAndBatchEnableTheMethodsAndLightTheStoredOne) {
  Run([&](testkit::Driver& d) {
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    // Methods take two ids each, the button at an even offset and its lamp right after it, so
    // method 2 has its button at + 4 and its lamp at + 5.
    for (int m = 0; m < 5; ++m) EXPECT_FALSE(Enabled(d, kMethodButton0 + 2 * m)) << m;
    EXPECT_FALSE(Enabled(d, kWarning));
    // The stored method is Up to Limit from the start, but its lamp stays dark until the methods
    // can be used.
    EXPECT_EQ(Lamp(dlg, kMethodButton0 + 5), gfx::RGB(0, 0, 0));
    d.Click(kBatch);
    // Batch alone frees the first four methods; the fifth, Scale Up, and the warning switch also
    // need Append.
    for (int m = 0; m < 4; ++m) EXPECT_TRUE(Enabled(d, kMethodButton0 + 2 * m)) << m;
    EXPECT_FALSE(Enabled(d, kMethodButton0 + 8));
    EXPECT_FALSE(Enabled(d, kWarning));
    EXPECT_EQ(Lamp(dlg, kMethodButton0 + 5), gfx::RGB(255, 255, 0));  // Up to Limit
    EXPECT_EQ(Lamp(dlg, 1160), gfx::RGB(255, 0, 0));
    d.Click(kAppend);
    EXPECT_TRUE(Enabled(d, kMethodButton0 + 8));
    EXPECT_TRUE(Enabled(d, kWarning));
    // Type-2 offers no Metallic or Pearl in the base coat and nothing on top but Clear's row.
    d.Click(kTypeButton0 + 1);
    EXPECT_FALSE(Enabled(d, kBaseClass0 + 2));
    EXPECT_FALSE(Enabled(d, kBaseAdd0 + 4));
    EXPECT_TRUE(Enabled(d, kBaseClear));
    EXPECT_FALSE(Enabled(d, kTopClear));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SetModeDialogTest, ACoatTypeChangeOnAWorkWithATrialIsRefused) {
  // Set before the dialog opens: step 0 counts as a trial, unlike the fixture's -1.
  core::CurrentHistoryStep = 0;
  Run([&](testkit::Driver& d) {
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    // Clicking the type already chosen changes nothing, so it must pass without a message even on
    // this work.
    d.Click(kTypeButton0);  // the one chosen
    EXPECT_TRUE(prompts_.Texts().empty());
    d.Click(kTypeButton0 + 2);
    // The refused click leaves both the condition and the lit lamp on the first type.
    EXPECT_EQ(dlg.Condition().coat_index, 0);
    EXPECT_EQ(Lamp(dlg, kTypeLamp0), gfx::RGB(255, 255, 0));
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts_.Texts(),
            std::vector<std::string>{"Coat type can NOT be changed to a target in which data is already set"});
}

TEST_F(SetModeDialogTest, EditsAreRoundedThroughTheirFormatsAndWeightsKeptInRange) {
  Run([&](testkit::Driver& d) {
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    d.Type(kKeepRatioEdit, "12.34567");
    d.Type(kMaxEdit0 + 1, "abc");
    d.Type(PriorityEditId(3), "300");
    d.Type(kDumperEdit, "-20");
    d.Type(kAngleEdit0, "150");
    // Takes the focus off the last typed edit, so that all five entries have been handled before
    // the checks.
    d.Focus(kMinEdit0);
    EXPECT_EQ(dlg.GetDlgItemText(kKeepRatioEdit), " 12.346");
    // The value kept is the rounded one of the text, not the 12.34567 that was typed.
    EXPECT_DOUBLE_EQ(dlg.Condition().tcamKeepRatio, 12.346);
    EXPECT_EQ(dlg.GetDlgItemText(kMaxEdit0 + 1), "  0.000");  // refused: the old value stays
    EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{"Enter a number."});
    EXPECT_EQ(dlg.Condition().priorityWeights[3], 100);
    EXPECT_EQ(dlg.GetDlgItemText(PriorityEditId(3)), "100  ");
    // A typed weight moves its scroll bar too, and by the clamped 100 rather than the typed 300.
    EXPECT_EQ(d.Get<ui::ScrollBar>(kPriorityBar0 + 3).GetScrollPos(), 100);
    // The dumper is clamped from below: -20 becomes 0.
    EXPECT_EQ(dlg.Condition().dumper_shown, 0);
    EXPECT_EQ(dlg.Condition().angleWeights[0], 150);  // as typed; the next opening clamps it
    d.Scroll(kSparkleBar0 + 2, ui::SB_RIGHT);
    // The right end of a sparkle bar is 10, that of a priority bar 100.
    EXPECT_EQ(dlg.Condition().sparkleWeights[2], 10);
    d.Scroll(kPriorityBar0, ui::SB_RIGHT);
    EXPECT_EQ(dlg.GetDlgItemText(PriorityEditId(0)), "100  ");
    d.Click(kDumperReset);
    EXPECT_EQ(dlg.GetDlgItemText(kDumperEdit), "50");
    d.Type(kKeepRatioEdit, "11,5");  // a decimal comma reads as a point
    // Leave makes the edit take its text without moving on to a chosen control.
    d.Leave(kKeepRatioEdit);
    EXPECT_DOUBLE_EQ(dlg.Condition().tcamKeepRatio, 11.5);
    EXPECT_EQ(dlg.GetDlgItemText(kKeepRatioEdit), " 11.500");
    d.Click(ui::IDOK);
  });
  platform::bytes::ByteReader r(core::TargetRecordBuffer);
  EXPECT_EQ(r.U8(5973 + 3), 100);
  EXPECT_EQ(r.I16(5932), 150);
  // The reset put the shown value back to 50, which is stored as 0.
  EXPECT_EQ(r.I16(5274), 0);
  EXPECT_EQ(r.U8(5278 + 2), 10);
}

// The rule of typed numbers in every Set Mode edit: a number its field cannot keep (past a
// float, an int16, an int, or longer than 15 characters through its format) is refused with the
// message and the edit keeps its value, and so is a negative limit; a ratio may be negative.
TEST_F(SetModeDialogTest, EditsRefuseWhatTheirFieldsCannotKeep) {
  // One entry typed into one edit, with the text and the message expected once it is left.
  struct Case {
    int edit;
    const char* typed;
    const char* shown;    // nullptr: refused, the text before stays
    const char* message;  // the refusal's
  };
  const char* const kNoNumber = "Enter a number.";
  const char* const kNegative = "Enter a number of at least 0.";
  // All cases run in one dialog in this order, so a refusal falls back on the last accepted text.
  // The limits show in the numbers: 1e12 needs 17 characters with its three decimals, 99999999.5
  // only 12; 3.4e39 is past the largest float, 40000 past 32767 and 3e9 past 2147483647.
  const Case cases[] = {
      {kKeepRatioEdit, "1e308", nullptr, kNoNumber},  // 309 digits through "%7.3f"
      {kKeepRatioEdit, "1e12", nullptr, kNoNumber},
      {kKeepRatioEdit, "99999999,5", "99999999.500", ""},
      {kKeepRatioEdit, "-2", " -2.000", ""},
      {kMinEdit0, "1,5", "  1.500", ""},
      {kMinEdit0, "-2", nullptr, kNegative},
      {kMinEdit0, "3.4e39", nullptr, kNoNumber},
      {kMinEdit0, "0", "  0.000", ""},
      {kMaxEdit0, "abc", nullptr, kNoNumber},
      {kHidingPowerEdit, "-1", nullptr, kNegative},
      {kHidingPowerEdit, "1e308", nullptr, kNoNumber},
      {kHidingPowerEdit, "2,25", "  2.25", ""},
      {kAngleEdit0, "40000", nullptr, kNoNumber},
      {PriorityEditId(0), "1e308", nullptr, kNoNumber},  // read as an int it would be 1
      {PriorityEditId(0), "1e2", "100  ", ""},
      {kDumperEdit, "3e9", nullptr, kNoNumber},
  };
  Run([&](testkit::Driver& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.edit << " " << c.typed);
      // Read right before typing, as the text a refused entry must leave in place.
      const std::string before = d.Text(c.edit);
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts_, c.edit, c.typed);
      EXPECT_EQ(e.shown, c.shown ? c.shown : before);
      // An empty message in the table stands for an entry taken without a prompt.
      EXPECT_EQ(e.said, testkit::Saying(c.message));
    }
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    // The values left by the last accepted entry of each edit; the angle weight, whose one entry
    // was refused, is still the demo work's 100.
    EXPECT_DOUBLE_EQ(dlg.Condition().tcamKeepRatio, -2.0);
    EXPECT_FLOAT_EQ(dlg.Condition().classMin[0], 0.0f);
    EXPECT_DOUBLE_EQ(dlg.Condition().hidingPowerTarget, 2.25);
    EXPECT_EQ(dlg.Condition().angleWeights[0], 100);
    EXPECT_EQ(dlg.Condition().priorityWeights[0], 100);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SetModeDialogTest, DualConditionIsRefusedOnTheLastWorkAndLockedOnTheSecondOfAPair) {
  // The last work of the table has none after it to form a pair with.
  core::CurrentWork = 199;
  FillDemoWork(199);
  Run([&](testkit::Driver& d) {
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    d.Click(kDualCondition);
    EXPECT_EQ(dlg.Condition().dualCondition, 0);
    // A different switch still works on this work, so the refusal is about the pair alone.
    d.Click(kMinDeOptimize);
    EXPECT_EQ(dlg.Condition().minDeOptimize, 1);
    d.Click(ui::IDCANCEL);
  });
  // Exactly one message: the dual switch was refused and the other one raised nothing.
  ASSERT_EQ(prompts_.Texts().size(), 1u);

  core::CurrentWork = 3;
  FillDemoWork(3);
  // Marks the refilled work as the second of a pair by changing just this field; it must come
  // after the filling, which clears the buffer.
  platform::bytes::ByteWriter(core::TargetRecordBuffer).I16(5276, 2);
  Run([&](testkit::Driver& d) {
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    EXPECT_EQ(Lamp(dlg, 1182), gfx::RGB(0, 250, 0));
    d.Click(kHidingPowerOptimize);
    EXPECT_EQ(dlg.Condition().hidingPowerOptimize, 0);
    d.Click(ui::IDCANCEL);
  });
  // The list still holds the message of the first run, so the last one is compared.
  EXPECT_EQ(prompts_.Texts().back(), "Can not Change. Setting is already Dual Condition-2.");
}

TEST_F(SetModeDialogTest, TheRowWindowScrollsOverTenGeometriesAndThePresetsMoveTheView) {
  core::MeasureConditions.GeometryCount = 10;
  Run([&](testkit::Driver& d) {
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    d.Scroll(kRowBar, ui::SB_BOTTOM);
    // Five rows are in view, so with ten geometries the lowest position starts at 10 - 5 = 5,
    // whose label counts from 1 and reads No. 6.
    EXPECT_EQ(dlg.FirstVisibleRow(), 5);
    EXPECT_EQ(dlg.GetDlgItemText(kRowLabel0).substr(0, 6), " No. 6");
    d.Click(kInitialise);  // geometries 1..5 only
    EXPECT_EQ(dlg.Condition().angleWeights[0], 100);
    EXPECT_EQ(dlg.Condition().angleWeights[5], 0);  // geometry 6, in view, keeps its weight
    d.Click(kViewAb);
    // The preset sets the shared view angles, and both bars have to follow them.
    EXPECT_EQ(core::View3DState.tiltAngle, 90);
    EXPECT_EQ(core::View3DState.turnAngle, 90);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kTurnBar).GetScrollPos(), 495);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kTiltBar).GetScrollPos(), 435);
    d.Click(ui::IDCANCEL);
  });
  core::MeasureConditions.GeometryCount = 5;
  // Five geometries fill the five rows, leaving nothing to scroll, so the same move to the bottom
  // must stay at row 0.
  FillDemoWork(3);
  Run([&](testkit::Driver& d) {
    auto& dlg = static_cast<CSetMode&>(d.dialog());
    d.Scroll(kRowBar, ui::SB_BOTTOM);
    EXPECT_EQ(dlg.FirstVisibleRow(), 0);
    d.Click(ui::IDCANCEL);
  });
}

// The four view buttons show their pictures at the pictures' size, clear of the view bars.
TEST_F(SetModeDialogTest, TheViewButtonsArePicturesClearOfTheViewBars) {
  Run([&](testkit::Driver& d) {
    const auto picture = gfx::LoadResource("TRIU");
    // Stops here when the picture cannot be loaded, as its size is read through the pointer below.
    ASSERT_TRUE(picture);
    for (const int id : {kViewTri, kViewAb, kViewLa, kViewLb}) {
      const ui::Rect r = d.Control(id).GetWindowRect();
      EXPECT_EQ(r.Width(), picture->Width()) << id;
      EXPECT_EQ(r.Height(), picture->Height()) << id;
      for (const int bar : {kTurnBar, kZoomBar, kTiltBar}) {
        const ui::Rect b = d.Control(bar).GetWindowRect();
        // Two rectangles are apart when one ends at or before the start of the other in either
        // direction; edges that just touch count as apart.
        const bool apart = r.right <= b.left || b.right <= r.left || r.bottom <= b.top || b.bottom <= r.top;
        EXPECT_TRUE(apart) << id << " overlaps " << bar;
      }
    }
    d.Click(ui::IDCANCEL);
  });
}

// The calls of a recording canvas that draw a text.
std::vector<std::string> Texts(const gfx::Canvas& dc) {
  // Keeps the calls whole, with position and text, so that the tests can compare both at once.
  // Searching backwards from position 0 matches only at the start of the string.
  std::vector<std::string> out;
  for (const std::string& c : dc.Calls())
    if (c.rfind("TextOut(", 0) == 0) out.push_back(c);
  return out;
}
// Looks for an exact match, so a text drawn one unit off counts as not found.
bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(SetModePanels, WeightPanelSharesWithZeroSums) {
  engine::JobCondition jc;  // every weight 0
  auto dc = gfx::Canvas::Recording({242, 90});
  PaintWeightPanel(*dc, {0, 0, 242, 90}, jc, 3, 0);
  const std::vector<std::string> calls = dc->Calls();
  // d = 666: three bars of 33, the middle one at 666 + 333 - 133.
  EXPECT_TRUE(Has(calls, "Rectangle(866,200,1132,233)"));
  // A sum of zero must not be divided by: the shares fall back on fixed splits, 100 to 0 here,
  // four times 25 and 50 to 50 below.
  const std::vector<std::string> texts = Texts(*dc);
  EXPECT_TRUE(Has(texts, "TextOut(1030,105,\"S.D. = 100\")"));
  EXPECT_TRUE(Has(texts, "TextOut(30,88,\"C.D. = 0\")"));
  EXPECT_TRUE(Has(texts, "TextOut(1030,48,\"25 : 25 : 25 : 25\")"));
  EXPECT_TRUE(Has(texts, "TextOut(1030,25,\"Image:I.BYK=50:50\")"));

  // Now there is a sum to share: 30 of 40 gives C.D. 75 and 10 of 40 gives S.D. 25.
  jc.priorityWeights[2] = 30;
  jc.priorityWeights[3] = 10;
  // Drops the first painting's calls, so the texts found next can only come from the second.
  dc->ClearCalls();
  PaintWeightPanel(*dc, {0, 0, 242, 90}, jc, 3, 0);
  EXPECT_TRUE(Has(Texts(*dc), "TextOut(1030,105,\"S.D. = 25\")"));
  EXPECT_TRUE(Has(Texts(*dc), "TextOut(780,88,\"C.D. = 75\")"));
}

TEST(SetModePanels, SparkleBarsFollowTheirWeights) {
  engine::JobCondition jc;
  jc.sparkleWeights[1] = 7;
  auto dc = gfx::Canvas::Recording({70, 150});
  PaintSparkleWeights(*dc, {0, 0, 70, 150}, jc);
  const std::vector<std::string> texts = Texts(*dc);
  EXPECT_TRUE(Has(texts, "TextOut(-10,69,\"0\")"));
  // A step of weight is 20 units wide, so 7 ends its bar at 140; the number is drawn 10 to the
  // left of that end, at 130, just as the 0 above stands at -10. Rows are 100 apart.
  EXPECT_TRUE(Has(texts, "TextOut(130,169,\"7\")"));
  EXPECT_TRUE(Has(dc->Calls(), "Rectangle(0,137,140,167)"));
}

TEST(SetModePanels, ToleranceChartStacksFivePanelsUnderOneScaleReadout) {
  // The chart depends on view state shared by the whole process, so it is reset before painting
  // for a known scale and view, and again at the end for the tests that follow.
  core::ResetGraphViewStateForTests();
  core::ToleranceRecord record{};
  record.DeltaEab[4] = 1.2f;  // set at one geometry only, it scales all five
  // Only five colours are given, matching the count of 5 passed to the chart; the other entries
  // are zero.
  const core::ColourTriple lab[10] = {{50, 20, -30}, {45, 18, -28}, {40, 15, -25}, {35, 12, -20}, {30, 10, -18}};
  auto dc = gfx::Canvas::Recording({150, 600});
  PaintToleranceChart(*dc, {0, 0, 150, 600}, record, lab, 5, 0);
  // Five panels but a single text, so the scale is not repeated per panel. The check must stop the
  // test, because the first element is read next.
  const std::vector<std::string> texts = Texts(*dc);
  // Once, above and left of the top cube: (-1800, 1900) with the origin at 0.12 of the height.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "TextOut(15,8,\"SCALE: 2.5\")");
  // Filled once, so the upper panels survive the lower ones.
  const std::vector<std::string> calls = dc->Calls();
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("FillSolidRect", 0) == 0; }),
      1);
  core::ResetGraphViewStateForTests();
}

}  // namespace
}  // namespace gui::conditions
