/*
 * Shows and edits one job condition, the record that Jc() returns, in a modal dialog. OnInitDialog
 * loads that record from the target record, plus the current work when the dialog is opened for a
 * work. Button clicks pass through OnRule or OnSwitch to the engine's rules, and Refresh then sets
 * which buttons can be used and which lamps are lit. Typed numbers arrive in OnKillFocusEdit and
 * slider moves in OnHScroll and OnVScroll; both change the record and keep text and slider in
 * step. OnOK commits the record, while the hiding power, the schedule flag and the shared 3D view
 * are written as soon as they change.
 */
#include "gui/conditions/set_mode_dialog.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/work_tables.h"
#include "gui/conditions/open.h"
#include "gui/conditions/set_mode_panels.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/view3d_presets.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/pickers/open.h"
#include "platform/bytes/bytes.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::conditions {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace set_mode;
using engine::JobCondition;
using platform::text::Format;
using ui::ControlKind;

namespace {

// Byte positions in core::TargetRecordBuffer. The spectra are 10 geometries of 31 doubles, so they
// fill bytes 64 to 2543; illuminant and observer are neighbouring 32-bit integers, and the hiding
// power is one double. The reads and writes here go by these numbers alone, so they must move
// together with the record's layout.
constexpr std::size_t kSpectraOffset = 64, kIlluminantOffset = 5320, kObserverOffset = 5324;
constexpr std::size_t kHidingPowerOffset = 5232;

// The order is that of priorityWeights: name i, slider kPriorityBar0 + i and weight i belong
// together.
const char* const kPriorityNames[10] = {
    "01:Color-Image",   "02:C.D.-Color Value",     "03:C.D. Intensity", "04:S.D. Intensity",  "05:Brightness Intensity",
    "06:Hue Intensity", "07:Saturation Intensity", "08:Flop Intensity", "09:Image Intensity", "10:BYK Image Intensity"};
// Index k here is also the index into sparkleWeights and the offset of the slider from
// kSparkleBar0.
const char* const kSparkleNames[10] = {"Sg 15", "Sa 15", "Si 15", "Sg 45", "Sa 45",
                                       "Si 45", "Sg 75", "Sa 75", "Si 75", "G"};
// Position 4, Clear, is the one ClassButton and AddButton treat apart. The first four positions
// follow the same order as kLimitNames, whose index goes into classMin and classMax.
const char* const kClassNames[5] = {"Absorption", "Metallic", "Pearl", "Flop", "Clear"};
const char* const kLimitNames[4] = {"Absorption MIN.", "Metallic MIN.", "Pearl MIN.", "Flop MIN."};

// The engine owns the record; this gives a reference to it, so what a handler changes is seen at
// once by the next paint or rule. The dialog keeps no copy of its own.
JobCondition& Jc() { return engine::EditedJobCondition(); }

// The class button of position p of a layer (Clear has ids of its own) and its Add button.
int ClassButton(bool top, int p) {
  // The ids go up by two because the lamp takes the number between: base position 2 is kBaseClass0
  // + 4 and its lamp kBaseClass0 + 5. OnRule finds a clicked button by calling these same
  // functions, so ids and handling can't drift apart.
  if (p == 4) return top ? kTopClear : kBaseClear;
  return (top ? kTopClass0 : kBaseClass0) + 2 * p;
}
int AddButton(bool top, int p) {
  if (p == 4) return top ? kTopClearAdd : kBaseClearAdd;
  return (top ? kTopAdd0 : kBaseAdd0) + 2 * p;
}
// The lamp of a method, class or Add button has the id after the button's.
int LampOf(int button) { return button + 1; }

// Lays out the whole dialog as a list of controls in dialog units. Controls that are addressed
// later have ids of their own; captions and group boxes share -1.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t tab = ui::WS_TABSTOP;
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::WS_TABSTOP | ui::WS_BORDER;
  // A lamp is just an empty 8 by 8 frame; PaintLamps fills in its colour. It sits one unit lower
  // so that it stands about level with the 11 units high button beside it.
  auto lamp = [&](int id, int x, int y) {
    c.push_back({id, ControlKind::kFrame, "", x, y + 1, 8, 8, ui::SS_BLACKFRAME});
  };
  auto button = [&](int id, const char* caption, int x, int y, int w) {
    c.push_back({id, ControlKind::kButton, caption, x, y, w, 11, tab});
  };
  auto text = [&](const char* caption, int x, int y, int w) {
    c.push_back({-1, ControlKind::kStatic, caption, x, y + 1, w, 9});
  };

  c.push_back({-1, ControlKind::kGroupBox, "Coating Type", 5, 2, 388, 84});
  text("Note", 68, 10, 60);
  text("Base Coat", 272, 10, 50);
  text("Top Coat", 330, 10, 50);
  // The rows come from the engine's table but the group box has a fixed height. It ends at y 86,
  // so there is room for six rows: the sixth starts at 72 and its button ends at 83, while a
  // seventh would end at 93.
  for (int i = 0; i < engine::kCoatTypeChoiceCount; ++i) {
    const int y = 22 + 10 * i;
    const engine::CoatTypeChoice& t = engine::kCoatTypeChoices[i];
    lamp(kTypeLamp0 + i, 10, y);
    button(kTypeButton0 + i, t.button, 20, y, 42);
    text(t.note, 68, y, 200);
    text(t.base_note, 272, y, 50);
    text(t.top_note, 330, y, 50);
  }

  c.push_back({-1, ControlKind::kGroupBox, "Correction Type", 5, 88, 190, 132});
  lamp(1159, 10, 100);
  button(kLaboratory, "Laboratory Refinishing", 20, 100, 80);
  lamp(1160, 105, 100);
  button(kBatch, "Batch Correction", 115, 100, 75);
  lamp(1106, 10, 116);
  button(kRemake, "REMAKE", 20, 116, 60);
  lamp(1107, 105, 116);
  button(kAppend, "APPEND", 115, 116, 60);
  const char* const kMethods[5] = {"Append with Limit", "Append without Limit", "Up to Limit", "Up to Limit with Dump",
                                   "Scale Up"};
  // Buttons take the even offsets from kMethodButton0 and lamps the odd ones. OnRule turns the
  // offset back into the method by halving it, and SetModeLamps counts on the same spacing.
  for (int m = 0; m < 5; ++m) {
    lamp(kMethodButton0 + 2 * m + 1, 10, 134 + 16 * m);
    button(kMethodButton0 + 2 * m, kMethods[m], 20, 134 + 16 * m, 100);
  }

  for (int layer = 0; layer < 2; ++layer) {
    const bool top = layer == 1;
    const int x = 200 + 97 * layer;
    c.push_back({-1, ControlKind::kGroupBox, top ? "Top Coat" : "Base Coat", x, 88, 95, 72});
    for (int p = 0; p < 5; ++p) {
      const int y = 100 + 12 * p;
      lamp(LampOf(ClassButton(top, p)), x + 4, y);
      button(ClassButton(top, p), kClassNames[p], x + 14, y, 42);
      lamp(LampOf(AddButton(top, p)), x + 60, y);
      button(AddButton(top, p), "Add", x + 70, y, 20);
    }
  }
  text("Relative TCAM keep Ratio", 200, 166, 90);
  c.push_back({kKeepRatioEdit, ControlKind::kEdit, "", 292, 165, 40, 11, edit});
  text("%", 335, 166, 10);

  c.push_back({-1, ControlKind::kGroupBox, "TCAM Automatic Calculation", 200, 180, 193, 50});
  lamp(1177, 205, 192);
  button(kMinDeOptimize, "Minimum DE* Optimize", 215, 192, 90);
  lamp(1179, 205, 204);
  button(kHidingPowerOptimize, "Hiding Power Optimize", 215, 204, 90);
  c.push_back({kHidingPowerEdit, ControlKind::kEdit, "", 310, 204, 40, 11, edit});
  lamp(1182, 205, 216);
  button(kDualCondition, "Dual Condition", 215, 216, 90);

  c.push_back({-1, ControlKind::kGroupBox, "Schedule Calculation", 5, 222, 190, 26});
  lamp(kScheduleLamp, 10, 233);
  button(kSchedule, "Caclculation Schedule", 20, 233, 100);

  c.push_back({-1, ControlKind::kGroupBox, "Other Condition", 5, 250, 190, 92});
  lamp(1155, 10, 262);
  button(kSelfLearning, "Self-Learning Activation", 20, 262, 100);
  lamp(1161, 10, 275);
  button(kConvertMode, "Convert Mode", 20, 275, 100);
  lamp(1152, 10, 288);
  button(kCalcInitial, "CALC INITIAL", 20, 288, 100);
  lamp(1172, 10, 301);
  button(kReuse, "RE-USE RE-PRODUCE", 20, 301, 100);
  lamp(1153, 10, 314);
  button(kWarning, "Warning Message", 20, 314, 100);
  lamp(1176, 10, 327);
  button(kHidingSimulation, "隠蔽力シミュレーション", 20, 327, 100);

  c.push_back({-1, ControlKind::kGroupBox, "Min. Max. Setting", 200, 234, 193, 64});
  for (int k = 0; k < 4; ++k) {
    const int y = 246 + 12 * k;
    text(kLimitNames[k], 205, y, 60);
    c.push_back({kMinEdit0 + k, ControlKind::kEdit, "", 266, y, 40, 11, edit});
    text("%", 308, y, 8);
    text("MAX.", 318, y, 20);
    c.push_back({kMaxEdit0 + k, ControlKind::kEdit, "", 340, y, 40, 11, edit});
    text("%", 382, y, 8);
  }

  c.push_back({-1, ControlKind::kGroupBox, "Dumper", 200, 302, 193, 30});
  c.push_back({kDumperBar, ControlKind::kScrollBar, "", 205, 315, 110, 10});
  c.push_back({kDumperEdit, ControlKind::kEdit, "", 320, 314, 30, 11, edit});
  button(kDumperReset, "R", 355, 314, 20);

  c.push_back({ui::IDOK, ControlKind::kButton, "OK", 5, 462, 60, 16, tab});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 70, 462, 60, 16, tab});

  // The right-hand area.
  c.push_back({-1, ControlKind::kGroupBox, "Priority", 398, 2, 370, 478});
  c.push_back({kChartPanel, ControlKind::kFrame, "", 403, 12, 100, 390, ui::SS_BLACKFRAME});
  c.push_back({kRowBar, ControlKind::kScrollBar, "", 505, 12, 8, 100, ui::SBS_VERT});
  // Five rows serve up to ten geometries. A row is a window onto geometry first_row_ + r, so a
  // row's number must not be taken for the index of a weight.
  for (int r = 0; r < 5; ++r) {
    const int y = 14 + 13 * r;
    c.push_back({kRowLabel0 + r, ControlKind::kStatic, "", 518, y + 1, 70, 9});
    c.push_back({kAngleBar0 + r, ControlKind::kScrollBar, "", 590, y, 100, 10});
    c.push_back({kAngleEdit0 + r, ControlKind::kEdit, "", 695, y, 65, 11, edit});
  }
  c.push_back({kWeightPanel, ControlKind::kFrame, "", 518, 82, 242, 90, ui::SS_BLACKFRAME});
  lamp(kEffectiveLamp, 518, 176);
  button(kEffective, "Effective", 528, 176, 45);
  for (int i = 0; i < 10; ++i) {
    const int y = 190 + 13 * i;
    text(kPriorityNames[i], 518, y, 100);
    c.push_back({kPriorityBar0 + i, ControlKind::kScrollBar, "", 620, y, 90, 10});
    c.push_back({PriorityEditId(i), ControlKind::kEdit, "", 715, y, 45, 11, edit});
  }
  c.push_back({kImagePanel, ControlKind::kFrame, "", 518, 324, 60, 150, ui::SS_BLACKFRAME});
  c.push_back({kSparklePanel, ControlKind::kFrame, "", 582, 324, 70, 150, ui::SS_BLACKFRAME});
  for (int k = 0; k < 10; ++k) {
    const int y = 326 + 15 * k;
    text(kSparkleNames[k], 656, y, 25);
    c.push_back({kSparkleBar0 + k, ControlKind::kScrollBar, "", 683, y, 77, 10});
  }
  const char* const kViews[4] = {"TRI", "AB", "LA", "LB"};
  // Picture buttons; the bars stand below the pictures' height.
  for (int v = 0; v < 4; ++v)
    c.push_back({kViewTri + v, ControlKind::kOwnerDrawButton, kViews[v], 403 + 25 * v, 406, 22, 11, tab});
  c.push_back({kTurnBar, ControlKind::kScrollBar, "", 403, 432, 95, 10});
  c.push_back({kZoomBar, ControlKind::kScrollBar, "", 403, 445, 95, 10});
  c.push_back({kTiltBar, ControlKind::kScrollBar, "", 503, 406, 8, 50, ui::SBS_VERT});
  button(kReset, "Reset", 403, 460, 45);
  button(kInitialise, "Initialise", 452, 460, 50);
  return c;
}

const ui::DialogTemplate& Template() {
  // Both statics are built on the first call, in this order, and the list must come first because
  // the template is made from it.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kSetModeDialogId,
                                    "Set Mode",
                                    772,
                                    483,
                                    "MS UI Gothic",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Sets range, page and position in one call. On a Win32 bar the thumb stops at max - page + 1, so
// the row bar with ten geometries (max 9, page 5) stops at 5, the first row at which five rows are
// still filled.
void SetBar(ui::ScrollBar bar, int max, int page, int position) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = static_cast<unsigned>(page);
  info.nPos = position;
  bar.SetScrollInfo(info);
}

// Lets OnHScroll clamp each slider to its own range, 10 for sparkle, 100 for weights and 720 for
// the turn, without a second table of limits.
int BarMax(ui::ScrollBar bar) {
  int lo = 0, hi = 0;
  bar.GetScrollRange(&lo, &hi);
  return hi;
}

// A standard view as angles and as the slider positions that mean the same. The first angle is
// tilt_bar - 345 and the third is turn_bar - 405, the offsets used by the scroll handlers: the
// first preset has 360 - 345 = 15 and 360 - 405 = -45. Change a preset and both halves have to
// change, or the view jumps at the next slider move.
struct ViewPreset {
  double first, second, third;
  int turn_bar, tilt_bar;
};
constexpr ViewPreset kPresets[4] = {
    {15, 0, -45, 360, 360}, {90, 0, 90, 495, 435}, {0, 0, 90, 495, 345}, {0, 0, 0, 405, 345}};

}  // namespace

// The first edit has an id apart and the other nine run on from kPriorityEdit1, so i = 9 gives
// kPriorityEdit1 + 8, which is the end of the kill-focus range in GetMessageMap.
int PriorityEditId(int i) { return i == 0 ? kPriorityEdit0 : kPriorityEdit1 + i - 1; }

// Works out the colour of the lamps from the record and the schedule flag alone, without touching
// a window. Unlit lamps are returned too, in black, because painting them is what puts out a lamp
// that was lit before.
std::vector<SetModeLamp> SetModeLamps(const JobCondition& jc, int schedule_flag) {
  const gfx::Color yellow = gfx::RGB(255, 255, 0), red = gfx::RGB(255, 0, 0), off = gfx::RGB(0, 0, 0);
  const gfx::Color cyan = gfx::RGB(100, 230, 230), tcam = gfx::RGB(250, 250, 0);
  std::vector<SetModeLamp> lamps;
  auto lit = [&](int id, bool on, gfx::Color c) { lamps.push_back({id, on ? c : off}); };
  for (int i = 0; i < engine::kCoatTypeChoiceCount; ++i) lit(kTypeLamp0 + i, jc.coat_index == i, yellow);
  // Pairs of lamp id and correctionType. OnRule gives the same numbers to REMAKE, APPEND, CALC
  // INITIAL and RE-USE.
  const int types[4][2] = {{1106, 0}, {1107, 1}, {1152, 2}, {1172, 3}};
  for (const auto& t : types) lit(t[0], jc.correctionType == t[1], yellow);
  // A method lamp is lit for an append, or for a remake done as a batch correction. With
  // correctionType 0, batchCorrection 1 and appendMethod 2 the third lamp is lit; with
  // batchCorrection 0 none of them is, though appendMethod keeps its value. The fifth method needs
  // append and batch together.
  const bool append = jc.correctionType == 1, batch = jc.batchCorrection == 1;
  const bool methods = append || (jc.correctionType == 0 && batch);
  for (int m = 0; m < 4; ++m) lit(kMethodButton0 + 2 * m + 1, methods && jc.appendMethod == m, yellow);
  lit(kMethodButton0 + 9, append && batch && jc.appendMethod == 4, yellow);
  lit(1153, append && jc.warningMessage == 1, red);
  for (int p = 0; p < engine::kJobClassPositions; ++p) {
    lit(LampOf(ClassButton(false, p)), jc.baseClasses[p] == 1, yellow);
    lit(LampOf(AddButton(false, p)), jc.baseAdd[p] == 1, yellow);
    lit(LampOf(ClassButton(true, p)), jc.topClasses[p] == 1, yellow);
    lit(LampOf(AddButton(true, p)), jc.topAdd[p] == 1, yellow);
  }
  // The stored flag is inverted: 0 means that self-learning is on, so the lamp is lit at 0.
  lit(1155, jc.selfLearningOff == 0, gfx::RGB(0, 255, 0));
  lit(1161, jc.convert_mode, cyan);
  lit(1176, jc.hiding_simulation, cyan);
  lit(1159, jc.batchCorrection == 0, red);
  lit(1160, batch, red);
  lit(kEffectiveLamp, jc.priorityEffective == 1, gfx::RGB(100, 230, 100));
  lit(1177, jc.minDeOptimize == 1, tcam);
  lit(1179, jc.hidingPowerOptimize == 1, tcam);
  // This switch has three states, so it can't go through lit: 1 shows the TCAM yellow, 2 shows
  // green and other values show black.
  lamps.push_back({1182, jc.dualCondition == 1 ? tcam : jc.dualCondition == 2 ? gfx::RGB(0, 250, 0) : off});
  lit(kScheduleLamp, schedule_flag == 1, tcam);
  return lamps;
}

CSetMode::CSetMode(SetModeUse use, ui::Window parent) : Dialog(Template(), parent), use_(use) {}

// The fixed arrays for spectra, Lab values and XYZ hold ten entries, and the row bar's range is
// count - 1. Clamping to 1..10 keeps every user of the count within both, even if the measuring
// conditions hold 0 or a larger number.
int CSetMode::GeometryCount() const { return std::clamp(core::MeasureConditions.GeometryCount, 1, 10); }

// Fills the record first, since the texts, sliders and lamps below are all taken from it. The
// texts are gathered in members and reach the edits only with the UpdateData(false) near the end;
// Refresh then sets the buttons and lamps.
bool CSetMode::OnInitDialog() {
  Dialog::OnInitDialog();
  graphs::EnsureViewButtonPictures();
  for (int id = kViewTri; id <= kViewLb; ++id) GetDlgItem<ui::Button>(id).AutoLoad();
  JobCondition& jc = Jc();
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  // The defaults for new targets keep their own damping and hiding-power values: editing them
  // shows and changes nothing of the current work.
  engine::LoadJobCondition(jc, core::TargetRecordBuffer, use_ == SetModeUse::kWork ? &core::WorkTable[work] : nullptr,
                           core::MeasureConditions.GeometryCount);
  ShowLimits();
  hiding_text_ = Format("%6.2f", jc.hidingPowerTarget);
  dumper_text_ = Format("%d", jc.dumper_shown);

  // The target the charts and the image show, from the record being edited.
  platform::bytes::ByteReader r(core::TargetRecordBuffer);
  // Row by row: band b of geometry g is double number 31 * g + b. The second geometry therefore
  // begins at byte 64 + 31 * 8 = 312.
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) target_spectra_[g][b] = r.F64(kSpectraOffset + (31 * g + b) * 8);
  const int illuminant = r.I32(kIlluminantOffset), observer = r.I32(kObserverOffset);
  for (int g = 0; g < 10; ++g) {
    // The chart's Lab values use the illuminant and observer stored in the record, in both steps;
    // mixing two pairs would shift the white point between XYZ and Lab.
    core::ColourTriple xyz{};
    core::SpectrumToXYZ(target_spectra_[g], xyz, illuminant, observer);
    core::XYZToLab(xyz, target_lab_[g], illuminant, observer);
  }
  // The work's own tolerance, or the default record's as read with it.
  if (use_ == SetModeUse::kWork)
    tolerance_ = core::WorkTable[work].Tolerance;
  else
    core::UnpackTolerance(core::ToleranceEditBuffer, tolerance_);

  const int n = GeometryCount();
  first_row_ = 0;
  // With fewer than five geometries the page is larger than the range, so there is nothing to
  // scroll and first_row_ stays 0.
  SetBar(GetDlgItem<ui::ScrollBar>(kRowBar), n - 1, 5, 0);
  for (int r5 = 0; r5 < 5; ++r5) SetBar(GetDlgItem<ui::ScrollBar>(kAngleBar0 + r5), 100, 1, jc.angleWeights[r5]);
  // Priority weights run from 0 to 100 on their sliders, sparkle weights from 0 to 10. The sparkle
  // weights have no edit, so the slider is their only input.
  for (int i = 0; i < 10; ++i) {
    SetBar(GetDlgItem<ui::ScrollBar>(kPriorityBar0 + i), 100, 1, jc.priorityWeights[i]);
    SetBar(GetDlgItem<ui::ScrollBar>(kSparkleBar0 + i), 10, 1, jc.sparkleWeights[i]);
  }
  SetBar(GetDlgItem<ui::ScrollBar>(kDumperBar), 100, 1, jc.dumper_shown);
  SetBar(GetDlgItem<ui::ScrollBar>(kTurnBar), 720, 5, 360);
  SetBar(GetDlgItem<ui::ScrollBar>(kTiltBar), 720, 5, 360);
  SetBar(GetDlgItem<ui::ScrollBar>(kZoomBar), 400, 5, 100);
  ShowWeights();
  // Sets the shared 3D view as well as the three sliders, so the chart starts from the first
  // preset whatever view was used before.
  ApplyView(0);

  // The button and its lamp are hidden as a pair. PaintLamps leaves out lamps that are not
  // visible, so a later Refresh doesn't draw a colour where the hidden lamp was.
  if (core::DeltaEVariant != 14) {
    GetDlgItem(kHidingSimulation).ShowWindow(ui::SW_HIDE);
    GetDlgItem(1176).ShowWindow(ui::SW_HIDE);
  }
  UpdateData(false);
  Refresh();
  return true;
}

// Moves text only, in both directions; turning it into numbers is left to OnKillFocusEdit. One
// UpdateData call covers all these edits, so a member text that is out of date would overwrite
// what its edit shows.
void CSetMode::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, kKeepRatioEdit, keep_ratio_text_);
  for (int k = 0; k < 4; ++k) {
    ui::DDX_Text(dx, kMaxEdit0 + k, max_texts_[k]);
    ui::DDX_Text(dx, kMinEdit0 + k, min_texts_[k]);
  }
  for (int r = 0; r < 5; ++r) ui::DDX_Text(dx, kAngleEdit0 + r, angle_texts_[r]);
  for (int i = 0; i < 10; ++i) ui::DDX_Text(dx, PriorityEditId(i), priority_texts_[i]);
  ui::DDX_Text(dx, kHidingPowerEdit, hiding_text_);
  ui::DDX_Text(dx, kDumperEdit, dumper_text_);
}

// Fills the member texts but doesn't send them to the edits; the caller does that with
// UpdateData(false).
void CSetMode::ShowLimits() {
  const JobCondition& jc = Jc();
  keep_ratio_text_ = Format("%7.3f", jc.tcamKeepRatio);
  for (int k = 0; k < 4; ++k) {
    max_texts_[k] = Format("%7.3f", jc.classMax[k]);
    min_texts_[k] = Format("%7.3f", jc.classMin[k]);
  }
}

// Fills the five rows for the current first_row_: label, slider and text. The edits change only
// when the caller then calls UpdateData(false).
void CSetMode::RefreshAngleRows() {
  const JobCondition& jc = Jc();
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < 5; ++r) {
    const int g = first_row_ + r;
    // The sum's sign is turned: an incidence of 45 and a detection of -60 give -(45 - 60) = 15,
    // shown as "AS 15.0". Past the tenth geometry the arrays end, so the row shows 0 instead of
    // reading on.
    const double aspecular = g < 10 ? -(wg.IncidenceTheta[g] + wg.DetectionTheta[g]) : 0.0;
    SetDlgItemText(kRowLabel0 + r, Format(" No.%2d AS%5.1f", g + 1, aspecular));
    const int weight = g < 10 ? jc.angleWeights[g] : 0;
    GetDlgItem<ui::ScrollBar>(kAngleBar0 + r).SetScrollPos(weight, true);
    angle_texts_[r] = Format("  %d          ", weight);
  }
}

// Brings sliders and texts into line with the record after the weights were changed as a whole. As
// with RefreshAngleRows, the texts still need UpdateData(false).
void CSetMode::ShowWeights() {
  const JobCondition& jc = Jc();
  RefreshAngleRows();
  for (int i = 0; i < 10; ++i) {
    GetDlgItem<ui::ScrollBar>(kPriorityBar0 + i).SetScrollPos(jc.priorityWeights[i], true);
    priority_texts_[i] = Format("%d  ", jc.priorityWeights[i]);
    GetDlgItem<ui::ScrollBar>(kSparkleBar0 + i).SetScrollPos(jc.sparkleWeights[i], true);
  }
}

// Brings buttons and lamps into line with the record. The rule call has to come first, because
// jc.available is read right after it. Each button is enabled together with its lamp.
void CSetMode::Refresh() {
  JobCondition& jc = Jc();
  engine::ApplyJobConditionRule(jc, engine::kRuleRefresh, 0, false);
  const engine::JobChoiceAvailability& a = jc.available;
  auto enable = [&](int button, bool on) {
    GetDlgItem(button).EnableWindow(on);
    GetDlgItem(LampOf(button)).EnableWindow(on);
  };
  for (int m = 0; m < 4; ++m) enable(kMethodButton0 + 2 * m, a.methods);
  enable(kMethodButton0 + 8, a.scale_up);
  GetDlgItem(kWarning).EnableWindow(a.warning);
  GetDlgItem(1153).EnableWindow(a.warning);
  for (int p = 0; p < 5; ++p) {
    if (p < 4) {  // the base coat's Clear is always there
      enable(ClassButton(false, p), a.base_classes[p]);
      enable(AddButton(false, p), a.base_classes[p]);
    }
    enable(ClassButton(true, p), a.top_classes[p]);
    enable(AddButton(true, p), a.top_classes[p]);
  }
  PaintLamps();
}

// Paints straight into the lamps' own windows. The colour isn't kept by those windows, so it must
// be painted again whenever they are redrawn, which is why OnPaint comes through Refresh.
void CSetMode::PaintLamps() {
  for (const SetModeLamp& l : SetModeLamps(Jc(), core::ScheduleCalculationFlag)) {
    ui::Window lamp = GetDlgItem(l.id);
    if (!lamp.IsWindowVisible()) continue;
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), l.colour);
  }
}

// The PaintDC draws nothing, but making and releasing it marks the window as painted; without it
// Windows would go on sending paint messages. It is closed before the panels are drawn through
// device contexts of their own.
void CSetMode::OnPaint() {
  { ui::PaintDC dc(*this); }
  // The edits are not rewritten from their texts here: a repaint while a number is being
  // typed would throw the typing away before the edit loses the focus.
  Refresh();
  PaintToleranceChart();
  PaintWeightPanel();
  PaintAppearanceImage();
  PaintSparkleWeights();
}

// Draws into an image in memory and copies it in one step, so the chart doesn't flicker while a
// slider is dragged. An empty panel is left before an image of zero size would be created.
void CSetMode::PaintToleranceChart() {
  ui::Window panel = GetDlgItem(kChartPanel);
  const gfx::Rect rc = panel.GetClientRect();
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  gfx::Image image = gfx::Image::Create(rc.Width(), rc.Height());
  {
    // The inner block ends the canvas, and with it the drawing, before the image is copied to the
    // screen.
    gfx::Canvas dc(image);
    // The namespace has to be written out: inside the class the plain name finds the member
    // function, which hides the free one. The other two panel painters do the same.
    conditions::PaintToleranceChart(dc, rc, tolerance_, target_lab_, GeometryCount(), first_row_);
  }
  ui::ClientDC dc(panel);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), image, 0, 0, gfx::SRCCOPY);
}

void CSetMode::PaintWeightPanel() {
  ui::Window panel = GetDlgItem(kWeightPanel);
  ui::ClientDC dc(panel);
  conditions::PaintWeightPanel(dc, panel.GetClientRect(), Jc(), GeometryCount(), first_row_);
}

void CSetMode::PaintSparkleWeights() {
  ui::Window panel = GetDlgItem(kSparklePanel);
  ui::ClientDC dc(panel);
  conditions::PaintSparkleWeights(dc, panel.GetClientRect(), Jc());
}

void CSetMode::PaintAppearanceImage() {
  ui::Window panel = GetDlgItem(kImagePanel);
  const gfx::Rect rc = panel.GetClientRect();
  {
    ui::ClientDC dc(panel);
    dc.FillSolidRect(rc, gfx::RGB(0, 0, 0));
  }
  const int count = GeometryCount();
  core::ColourTriple xyz[10]{};
  // These XYZ values are computed with 99 for both arguments, not with the record's illuminant and
  // observer, so they must not be exchanged for the ones behind target_lab_.
  for (int g = 0; g < count; ++g) core::SpectrumToXYZ(target_spectra_[g], xyz[g], 99, 99);
  // The drawing is laid out on a sheet of 300 by 800 units, with a margin of one tenth on each
  // side: 30 to 270 across and 80 to 720 down. Only the first count geometries are passed on, as
  // the spans are cut to that length.
  graphs::FlakeImageLayout layout;
  layout.target = rc;
  layout.logical_width = 300;
  layout.logical_height = 800;
  layout.placement = 0;
  layout.origin_x = 0.0f;
  layout.origin_y = 1.0f;
  layout.x_left = 30;
  layout.x_right = 270;
  layout.y0 = 80;
  layout.y1 = 720;
  layout.band_count = 500;
  graphs::PaintFlakeImage(panel, layout, std::span<const core::Spectrum31>(target_spectra_.data(), count),
                          std::span<const core::ColourTriple>(xyz, count), 1, 0);
}

// Receives the clicks of a whole range of ids and sorts them into a rule group and a value. The
// group starts as kRuleRefresh, which stands for "no rule found"; such an id goes on to OnSwitch.
void CSetMode::OnRule(int id) {
  JobCondition& jc = Jc();
  int group = engine::kRuleRefresh, value = 0;
  if (id >= kTypeButton0 && id < kTypeButton0 + engine::kCoatTypeChoiceCount) {
    group = engine::kRuleCoatType, value = id - kTypeButton0;
  } else if (id == kRemake || id == kAppend || id == kCalcInitial || id == kReuse) {
    // The values are those SetModeLamps compares with correctionType, so both places must change
    // together.
    group = engine::kRuleCorrectionType, value = id == kRemake ? 0 : id == kAppend ? 1 : id == kCalcInitial ? 2 : 3;
  } else if (id >= kMethodButton0 && id <= kMethodButton0 + 8 && (id - kMethodButton0) % 2 == 0) {
    // Even offsets are buttons: kMethodButton0 + 4 gives method 2. Odd offsets belong to the lamps
    // and are left out.
    group = engine::kRuleAppendMethod, value = (id - kMethodButton0) / 2;
  } else if (id == kWarning) {
    group = engine::kRuleWarning;
  } else if (id == kLaboratory || id == kBatch) {
    group = engine::kRuleBatch, value = id == kBatch ? 1 : 0;
  } else {
    // The ids are compared one position at a time, since Clear doesn't follow the spacing of the
    // other four. At most one comparison can match as long as the ids are distinct.
    for (int p = 0; p < 5; ++p) {
      if (id == ClassButton(false, p)) group = engine::kRuleBaseClass, value = p;
      if (id == AddButton(false, p)) group = engine::kRuleBaseAdd, value = p;
      if (id == ClassButton(true, p)) group = engine::kRuleTopClass, value = p;
      if (id == AddButton(true, p)) group = engine::kRuleTopAdd, value = p;
    }
  }
  if (group == engine::kRuleRefresh) return OnSwitch(id);
  // A history step of -1 means that there is no current trial. The rule is told so, and only when
  // it returns true are the buttons and lamps refreshed.
  const bool has_trial = core::CurrentHistoryStep != -1;
  if (engine::ApplyJobConditionRule(jc, group, value, has_trial)) Refresh();
}

// Handles the switches that stand outside the rule groups. Ids that are no switch end in the
// default branch and change nothing.
void CSetMode::OnSwitch(int id) {
  JobCondition& jc = Jc();
  // Holds only when a work is being edited and it is the last in the table; for the default record
  // it is false whatever CurrentWork is.
  const bool last_work = use_ == SetModeUse::kWork && core::CurrentWork >= core::kWorkCount - 1;
  switch (id) {
    case kSelfLearning:
      engine::ToggleSelfLearning(jc);
      break;
    case kConvertMode:
      engine::ToggleConvertMode(jc);
      break;
    case kHidingSimulation:
      engine::ToggleHidingSimulation(jc);
      break;
    case kMinDeOptimize:
      // False means that the toggle was not carried out, so the function leaves without a refresh.
      // The two cases below work the same way.
      if (!engine::ToggleTcamSwitch(jc, engine::TcamSwitch::kMinDeOptimize, last_work)) return;
      break;
    case kHidingPowerOptimize:
      if (!engine::ToggleTcamSwitch(jc, engine::TcamSwitch::kHidingPowerOptimize, last_work)) return;
      break;
    case kDualCondition:
      if (!engine::ToggleTcamSwitch(jc, engine::TcamSwitch::kDualCondition, last_work)) return;
      break;
    case kEffective:
      engine::ToggleEffective(jc);
      break;
    default:
      return;
  }
  Refresh();
}

// The message entry for a single button passes no id, so this supplies it.
void CSetMode::OnEffective() { OnSwitch(kEffective); }

// The kind must be set before the picker opens, as it reads its arguments from there. OK with
// nothing picked sets the flag to 0, while leaving the picker in another way keeps the old flag.
// The flag is global and doesn't wait for this dialog's OK.
void CSetMode::OnSchedule() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (pickers::RunMasterPickerMulti() != ui::IDOK) return;
  core::ScheduleCalculationFlag = std::any_of(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags),
                                              [](std::int16_t f) { return f == 1; })
                                      ? 1
                                      : 0;
  Refresh();
}

// Setting a slider's position by code sends no scroll message, so the view itself has to be set
// separately. Zoom position 100 is a scale of 1.0 in OnHScroll.
void CSetMode::ApplyView(int preset) {
  const ViewPreset& p = kPresets[std::clamp(preset, 0, 3)];
  graphs::SetStandardView(p.first, p.second, p.third);
  GetDlgItem<ui::ScrollBar>(kTurnBar).SetScrollPos(p.turn_bar, true);
  GetDlgItem<ui::ScrollBar>(kTiltBar).SetScrollPos(p.tilt_bar, true);
  GetDlgItem<ui::ScrollBar>(kZoomBar).SetScrollPos(100, true);
}

// Relies on the four view buttons having consecutive ids in the order of kPresets.
void CSetMode::OnView(int id) {
  ApplyView(id - kViewTri);
  PaintToleranceChart();
}

// The order matters: the engine changes the weights, ShowWeights puts them into sliders and texts,
// UpdateData sends the texts, and the panels are then painted from the new weights.
void CSetMode::OnReset() {
  engine::ResetJobWeights(Jc());
  ShowWeights();
  UpdateData(false);
  PaintWeightPanel();
  PaintSparkleWeights();
  Refresh();
}

void CSetMode::OnInitialise() {
  engine::InitialiseJobWeights(Jc());
  ShowWeights();
  UpdateData(false);
  PaintWeightPanel();
  Refresh();
}

// The shown value is the damping plus 50, so 50 in the middle of the slider is a damping of 0.
void CSetMode::OnDumperReset() {
  engine::SetDumperShown(Jc(), 50);
  GetDlgItem<ui::ScrollBar>(kDumperBar).SetScrollPos(50, true);
  dumper_text_ = Format("%d", 50);
  UpdateData(false);
}

// Gives the member text behind an edit and the range its number must keep to, or null for an id
// that holds no number. The range is set before each group of tests, so the one in force at the
// return belongs to the edit found; a new edit must be tested below its own range.
std::string* CSetMode::NumberText(int id, ui::NumberRange& range) {
  // The class MIN. and MAX. and the hiding power are limits, the first kept as floats; the angle
  // weights go to 16-bit words, the dumper and the priority weights to ints.
  range = ui::kLimitRange.InFloat().Shown("%7.3f");
  if (id >= kMaxEdit0 && id < kMaxEdit0 + 4) return &max_texts_[id - kMaxEdit0];
  if (id >= kMinEdit0 && id < kMinEdit0 + 4) return &min_texts_[id - kMinEdit0];
  range = ui::kAnyNumber.Shown("%7.3f");
  if (id == kKeepRatioEdit) return &keep_ratio_text_;
  range = ui::kLimitRange.Shown("%6.2f");  // the hiding power the optimisation holds to
  if (id == kHidingPowerEdit) return &hiding_text_;
  range = ui::kAnyNumber.InShort();
  if (id >= kAngleEdit0 && id < kAngleEdit0 + 5) return &angle_texts_[id - kAngleEdit0];
  range = ui::kAnyNumber.InInt();
  if (id == kDumperEdit) return &dumper_text_;
  for (int i = 0; i < 10; ++i)
    if (id == PriorityEditId(i)) return &priority_texts_[i];
  return nullptr;
}

// Takes over one edit when it loses the focus: check the text, store the number, then show what
// was stored.
void CSetMode::OnKillFocusEdit(int id) {
  JobCondition& jc = Jc();
  ui::NumberRange range;
  std::string* const typed = NumberText(id, range);
  // Copied before UpdateData(true), which replaces the member texts with what the edits hold now.
  // Afterwards the last accepted text would be gone.
  const std::string before = typed ? *typed : std::string();
  UpdateData(true);
  // A text that is no number, or none the field keeps, is refused and the value stays.
  if (typed && !ui::TakeTypedText(*typed, before, range)) {
    UpdateData(false);
    return;
  }
  if (id == kKeepRatioEdit) {
    // Number and text come from one call, with the format ShowLimits uses, so the stored value and
    // the shown one agree to three decimals. The limits and the hiding power below are handled the
    // same way.
    jc.tcamKeepRatio = engine::RoundedThrough(keep_ratio_text_, "%7.3f", &keep_ratio_text_);
  } else if (id >= kMaxEdit0 && id < kMaxEdit0 + 4) {
    jc.classMax[id - kMaxEdit0] =
        static_cast<float>(engine::RoundedThrough(max_texts_[id - kMaxEdit0], "%7.3f", &max_texts_[id - kMaxEdit0]));
  } else if (id >= kMinEdit0 && id < kMinEdit0 + 4) {
    jc.classMin[id - kMinEdit0] =
        static_cast<float>(engine::RoundedThrough(min_texts_[id - kMinEdit0], "%7.3f", &min_texts_[id - kMinEdit0]));
  } else if (id == kHidingPowerEdit) {
    jc.hidingPowerTarget = engine::RoundedThrough(hiding_text_, "%6.2f", &hiding_text_);
    // Written into the target record immediately, so the record holds the new value without
    // waiting for OK.
    platform::bytes::ByteWriter(core::TargetRecordBuffer).F64(kHidingPowerOffset, jc.hidingPowerTarget);
    // A work's value is saved at once; the default record's goes with the default record.
    if (use_ == SetModeUse::kWork) {
      const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
      core::WorkTable[work].HidingPowerValue = jc.hidingPowerTarget;
      engine::SaveHidingPowerValue(work, jc.hidingPowerTarget);
    }
  } else if (id == kDumperEdit) {
    // Kept within the slider's 0..100, so that a typed value stores (as shown - 50) only a
    // damping of -50..50, as the slider can set it, and slider and text always agree.
    engine::SetDumperShown(jc, platform::text::LeadingInt(dumper_text_));
    dumper_text_ = Format("%d", jc.dumper_shown);
    GetDlgItem<ui::ScrollBar>(kDumperBar).SetScrollPos(jc.dumper_shown, true);
  } else if (id >= kAngleEdit0 && id < kAngleEdit0 + 5) {
    // The row is turned into a geometry through first_row_: with first_row_ 3 the second edit sets
    // weight 4. Text and slider are then set from the stored weight, or to 0 for a row past the
    // last weight.
    const int r = id - kAngleEdit0, g = first_row_ + r;
    if (g < engine::kJobWeightCount) jc.angleWeights[g] = platform::text::LeadingInt(angle_texts_[r]);
    angle_texts_[r] = Format("  %d          ", g < engine::kJobWeightCount ? jc.angleWeights[g] : 0);
    GetDlgItem<ui::ScrollBar>(kAngleBar0 + r).SetScrollPos(g < engine::kJobWeightCount ? jc.angleWeights[g] : 0, true);
    PaintWeightPanel();
  } else {
    for (int i = 0; i < 10; ++i) {
      if (id != PriorityEditId(i)) continue;
      engine::SetPriorityWeight(jc, i, platform::text::LeadingInt(priority_texts_[i]));
      // Read back from the record and not taken from the typed number, so text and slider show
      // what the setter kept.
      priority_texts_[i] = Format("%d  ", jc.priorityWeights[i]);
      GetDlgItem<ui::ScrollBar>(kPriorityBar0 + i).SetScrollPos(jc.priorityWeights[i], true);
      PaintWeightPanel();
    }
  }
  // Sends the rewritten texts to the edits, so that the field shows the number in its standard
  // form.
  UpdateData(false);
}

// Serves all horizontal sliders. ScrollTarget gives the wanted position, or nothing for a code
// that moves nothing, and the result is clamped to the slider's own range. The view sliders go in
// steps of 5, the others in steps of 1.
void CSetMode::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  const bool view = id == kTurnBar || id == kZoomBar;
  const int last = BarMax(bar);
  const std::optional<int> target = ui::ScrollTarget(code, pos, bar.GetScrollPos(), view ? 5 : 1, last);
  if (!target) return;
  const int p = std::clamp(*target, 0, last);
  bar.SetScrollPos(p, true);
  JobCondition& jc = Jc();
  if (id == kTurnBar) {
    // Position 405 is an angle of 0, so the opening position 360 gives -45, as in the first
    // preset.
    core::View3DState.turnAngle = p - 405;
  } else if (id == kZoomBar) {
    auto& v = core::View3DState;
    // The position is a percentage: 0 to 400 gives scales from 0 to 4, the same along all three
    // axes.
    v.scaleX = v.scaleY = v.scaleZ = p / 100.0;
  } else if (id >= kAngleBar0 && id < kAngleBar0 + 5) {
    const int r = id - kAngleBar0, g = first_row_ + r;
    if (g < engine::kJobWeightCount) jc.angleWeights[g] = p;
    // The text must be set before UpdateData(false), which would otherwise put the old number back
    // into the edit.
    angle_texts_[r] = Format("  %d          ", p);
    UpdateData(false);
    PaintWeightPanel();
  } else if (id >= kPriorityBar0 && id < kPriorityBar0 + 10) {
    engine::SetPriorityWeight(jc, id - kPriorityBar0, p);
    priority_texts_[id - kPriorityBar0] = Format("%d  ", p);
    UpdateData(false);
    PaintWeightPanel();
  } else if (id == kDumperBar) {
    engine::SetDumperShown(jc, p);
    dumper_text_ = Format("%d", p);
    UpdateData(false);
  } else if (id >= kSparkleBar0 && id < kSparkleBar0 + 10) {
    engine::SetSparkleWeight(jc, id - kSparkleBar0, p);
    PaintSparkleWeights();
  }
  PaintToleranceChart();
}

// Serves the tilt slider and the row bar; another bar leaves without a repaint.
void CSetMode::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id == kTiltBar) {
    const std::optional<int> target = ui::ScrollTarget(code, pos, bar.GetScrollPos(), 5, 720);
    if (!target) return;
    const int p = std::clamp(*target, 0, 720);
    bar.SetScrollPos(p, true);
    // Position 345 is an angle of 0, matching the tilt positions in kPresets.
    core::View3DState.tiltAngle = p - 345;
  } else if (id == kRowBar) {
    const int n = GeometryCount();
    const std::optional<int> target = ui::ScrollTarget(code, pos, bar.GetScrollPos(), 1, n - 1);
    if (!target) return;
    // Stops early enough to keep all five rows filled: with 8 geometries the first row goes up to
    // 3, which shows numbers 4 to 8. With five or fewer it stays at 0, where n - 5 alone could be
    // negative.
    const int p = std::clamp(*target, 0, std::max(n - 5, 0));
    bar.SetScrollPos(p, true);
    // Must be set before RefreshAngleRows and the painters, which all count their rows from it.
    first_row_ = p;
    RefreshAngleRows();
    UpdateData(false);
    PaintWeightPanel();
  } else {
    return;
  }
  PaintToleranceChart();
}

// Commits to the same record and the same work that OnInitDialog loaded from, or to no work for
// the default record. This comes before Dialog::OnOK, which ends the dialog.
void CSetMode::OnOK() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  engine::CommitJobCondition(Jc(), core::TargetRecordBuffer,
                             use_ == SetModeUse::kWork ? &core::WorkTable[work] : nullptr,
                             core::MeasureConditions.GeometryCount);
  Dialog::OnOK();
}

const ui::MessageMap* CSetMode::GetMessageMap() const {
  using M = ui::MessageMapOf<CSetMode>;
  // Built once, on the first call. The ranges depend on the order of the ids: a new rule button or
  // switch needs an id between kTypeButton0 and kDualCondition to reach OnRule, and a new edit one
  // between kKeepRatioEdit and kPriorityEdit1 + 8 as well as a place in NumberText.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CSetMode::OnPaint),
          M::ClickedRange(kTypeButton0, kDualCondition, &CSetMode::OnRule),
          M::ClickedRange(kViewTri, kViewLb, &CSetMode::OnView),
          M::Clicked(kEffective, &CSetMode::OnEffective),
          M::Clicked(kReset, &CSetMode::OnReset),
          M::Clicked(kInitialise, &CSetMode::OnInitialise),
          M::Clicked(kDumperReset, &CSetMode::OnDumperReset),
          M::Clicked(kSchedule, &CSetMode::OnSchedule),
          M::CommandRange(ui::Notify::kKillFocus, kKeepRatioEdit, kPriorityEdit1 + 8, &CSetMode::OnKillFocusEdit),
          M::HScroll(&CSetMode::OnHScroll),
          M::VScroll(&CSetMode::OnVScroll),
      });
  return &map;
}

// Returns the result of the modal loop, so the caller can tell OK from Return. The dialog object
// lives only for this call; the edited record stays with the engine.
int RunSetMode(SetModeUse use) {
  CSetMode dialog(use);
  return dialog.DoModal();
}

}  // namespace gui::conditions
