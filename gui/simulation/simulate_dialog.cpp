/*
 * Builds and runs the modal simulation dialog, where a user varies formula amounts and sees the
 * predicted colour, texture and gloss beside the target. The handlers turn a click, a scroll or a
 * typed amount into a call on core_, which owns the working state, and hand the repaint mask it
 * answers to Refresh. Refresh sets the bars, then redraws just the panels, texts and lamps named
 * in that mask. PaintPanel and its helpers fill input records for the graph painters from
 * core_.state(), the current job and the global history, output and measuring tables. Initialise
 * has to run before anything is drawn, and a successful Store is what ends the dialog with IDOK.
 */
#include "gui/simulation/simulate_dialog.h"

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/slot_classes.h"
#include "core/data/work_tables.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "gui/graphs/simulation_difference_graphs.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/primarydata/open.h"
#include "gui/simulation/companions.h"
#include "gui/simulation/formula_lines.h"
#include "gui/simulation/open.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/data_exchange.h"

namespace gui::simulation {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace sim;
using ui::ControlKind;

namespace {

// Must equal the number of entries BuildControls writes. Frames, buttons, lamps, view bars,
// captions and the hidden default button take 5 + 29 + 17 + 2 + 2 + 1 = 56, which leaves 63 for
// the amount boxes, their bars and the pick buttons. The table is built as a constant, so a count
// that is too small stops the compile, while one that is too large leaves blank controls at the
// end.
constexpr int kControlCount = 119;
constexpr std::uint32_t kEditStyle = ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;

// Amount rows 15 units apart from y 2; the coat rows below the class totals.
constexpr int RowY(int row) {
  constexpr int kCoatRowY[5] = {287, 301, 315, 329, 344};
  // Row 3 lands at 2 + 15 * 3 = 47. From kCmaRow on the spacing is uneven and comes from the
  // table, which holds five rows; a sixth would need a new entry there.
  return row < kCmaRow ? 2 + 15 * row : kCoatRowY[row - kCmaRow];
}

// The lamps beside their buttons, in the order they are filled, with the state that
// lights each.
struct Lamp {
  int id;
  int x, y, cx, cy;
  // A plain function pointer, so the lambdas in the table must stay without captures; that also
  // lets the table be a compile-time constant.
  bool (*lit)(const core::ManualSimulationState&);
  gfx::Color on;
  bool origin;  // one of the three formula-origin lamps: dim while the formula is edited by hand
};
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0);
// Lamps of one group test the same field for different values, so at most one of a group is lit. A
// value outside the listed ones, such as FormulaOrigin 0, leaves the whole group unlit.
constexpr Lamp kLamps[] = {
    {1041, 691, 2, 5, 21, [](const core::ManualSimulationState& s) { return s.BackgroundMode == 0; }, kYellow, false},
    {1042, 691, 24, 5, 21, [](const core::ManualSimulationState& s) { return s.BackgroundMode == 1; }, kYellow, false},
    {1044, 691, 46, 5, 21, [](const core::ManualSimulationState& s) { return s.BackgroundMode == 2; }, kYellow, false},
    {1048, 691, 68, 5, 21, [](const core::ManualSimulationState& s) { return s.BackgroundMode == 3; }, kYellow, false},
    {1050, 691, 178, 5, 21, [](const core::ManualSimulationState& s) { return s.AmountMode == 0; }, kYellow, false},
    {1054, 691, 200, 5, 21, [](const core::ManualSimulationState& s) { return s.AmountMode == 1; }, kYellow, false},
    {1055, 691, 222, 5, 21, [](const core::ManualSimulationState& s) { return s.AddOnly == 1; }, kYellow, false},
    {1069, 691, 244, 5, 21, [](const core::ManualSimulationState& s) { return s.RelativeFlag == 1; }, kYellow, false},
    {1061, 691, 266, 5, 21, [](const core::ManualSimulationState& s) { return s.FormulaOrigin == 1; },
     gfx::RGB(0, 220, 0), true},
    {1062, 691, 288, 5, 21, [](const core::ManualSimulationState& s) { return s.FormulaOrigin == 2; },
     gfx::RGB(0, 220, 0), true},
    {1063, 691, 310, 5, 21, [](const core::ManualSimulationState& s) { return s.FormulaOrigin == 3; },
     gfx::RGB(0, 220, 0), true},
    {1817, 691, 332, 5, 21, [](const core::ManualSimulationState& s) { return s.ShownCoat == 0; },
     gfx::RGB(0, 200, 200), false},
    {1819, 691, 353, 5, 21, [](const core::ManualSimulationState& s) { return s.ShownCoat == 1; },
     gfx::RGB(0, 200, 200), false},
    {1075, 691, 375, 5, 21, [](const core::ManualSimulationState& s) { return s.ImageGraphOn == 1; },
     gfx::RGB(50, 255, 50), false},
    {1076, 3, 502, 12, 11, [](const core::ManualSimulationState& s) { return s.GraphMode == 0; }, gfx::RGB(200, 200, 0),
     false},
    {1077, 68, 502, 12, 11, [](const core::ManualSimulationState& s) { return s.GraphMode == 1; },
     gfx::RGB(200, 200, 0), false},
    {1078, 133, 502, 12, 11, [](const core::ManualSimulationState& s) { return s.GraphMode == 2; },
     gfx::RGB(200, 200, 0), false},
};

// Fills the template in order through the running index n, so inserting a control shifts those
// after it but needs no renumbering. The kControlCount constant has to change with it.
constexpr std::array<ui::ControlTemplate, kControlCount> BuildControls() {
  std::array<ui::ControlTemplate, kControlCount> c{};
  int n = 0;
  c[n++] = {kGraphFrame, ControlKind::kFrame, "", 1, 0, 199, 502};
  c[n++] = {kColumnFrame, ControlKind::kFrame, "", 202, 0, 214, 513};
  c[n++] = {kFormulaFrame, ControlKind::kFrame, "", 418, 0, 159, 359};
  c[n++] = {kImageFrame, ControlKind::kFrame, "", 481, 361, 203, 152};
  c[n++] = {kBandFrame, ControlKind::kFrame, "", 418, 361, 61, 152};
  for (int row = 0; row < kAmountRows; ++row) {
    // Box and bar of a row share RowY, which keeps them level; the bar sits one unit lower because
    // it is two units less high.
    c[n++] = {kRowEdit[row], ControlKind::kEdit, "", 580, RowY(row), 30, 14, kEditStyle};
    // Slot rows get the shorter bar: 610 + 65 = 675 leaves room for the pick button at 677. The
    // other rows have no button and their bars run on to 685.
    c[n++] = {kRowBar[row],  ControlKind::kScrollBar,   "", 610,
              RowY(row) + 1, row < kSlotRows ? 65 : 75, 12, ui::SBS_HORZ};
  }
  // The pick ids run on from kFirstPick in row order, because OnCompanion recovers the row by
  // subtracting kFirstPick from the id.
  for (int row = 0; row < kSlotRows; ++row)
    c[n++] = {kFirstPick + row, ControlKind::kButton, "-", 677, RowY(row) + 1, 10, 12, ui::WS_TABSTOP};
  struct Button {
    int id;
    std::string_view text;
    int x, y, cx, cy;
  };
  constexpr Button kButtons[] = {
      {kOnMeasured, "On Measured", 699, 2, 46, 20},
      {kOnWhite, "On White", 699, 24, 46, 20},
      {kOnBlack, "On Black", 699, 46, 46, 20},
      {kWhiteBlack, "White/Black", 699, 68, 46, 20},
      {kPalette, "Base Data Paletto", 699, 90, 68, 20},
      {kDetail, "Base Data Detail", 699, 112, 68, 20},
      {kAccuracy, "Accuracy", 699, 134, 68, 20},
      {kRisk, "Correction  Risk", 699, 156, 68, 20},
      {kPercentMode, "% Mode", 699, 178, 68, 20},
      {kQuantityMode, "Quanity Mode", 699, 200, 68, 20},
      {kAddOnly, "Add Only", 699, 222, 68, 20},
      {kRelative, "Relative", 699, 244, 68, 20},
      {kReset, "RESET", 699, 266, 46, 20},
      {kMinimumDe, "MINIMUM DE", 699, 288, 68, 20},
      {kPrevious, "PREVIOUS", 699, 310, 68, 20},
      {kSort, "Sort", 747, 266, 20, 21},
      {kLowerCoat, "Lower Coat", 699, 332, 68, 20},
      {kUpperCoat, "Upper Coat", 699, 353, 68, 20},
      {kImageGraph, "Image Graph", 699, 375, 68, 20},
      // Each right of its lamp: a button over a lamp would hide it.
      {kSpectrum, "Spectrum", 16, 502, 50, 11},
      {kColour, "Color", 81, 502, 50, 11},
      {kTexture, "Texture", 146, 502, 50, 11},
      {kSubstrateA, "Sub. A", 735, 398, 32, 20},
      {kSubstrateB, "Sub. B", 735, 421, 32, 20},
      {kMeasure, "M", 751, 2, 16, 21},
      {kToCg, "to CG", 688, 445, 38, 20},
      {kShader, "Shader", 728, 445, 38, 20},
      {kStore, "OK", 688, 467, 78, 21},
      {ui::IDCANCEL, "Return", 688, 489, 78, 21},
  };
  for (const Button& b : kButtons) c[n++] = {b.id, ControlKind::kButton, b.text, b.x, b.y, b.cx, b.cy, ui::WS_TABSTOP};
  // Lamps are empty frames with no colour of their own; DrawIndicatorLamps fills them by these
  // ids.
  for (const Lamp& lamp : kLamps) c[n++] = {lamp.id, ControlKind::kFrame, "", lamp.x, lamp.y, lamp.cx, lamp.cy};
  c[n++] = {kGeometryBar, ControlKind::kScrollBar, "", 691, 412, 10, 29, ui::SBS_VERT};
  c[n++] = {kImageAngleBar, ControlKind::kScrollBar, "", 706, 412, 10, 29, ui::SBS_VERT};
  c[n++] = {-1, ControlKind::kStatic, "ANGL", 685, 402, 19, 9};
  c[n++] = {-1, ControlKind::kStatic, "IMG", 707, 402, 14, 9};
  // Gives Enter in an amount box a default command to go to. It is hidden and OnOK does nothing,
  // so its effect is limited to moving on from the box; the visible "OK" button has the separate
  // id kStore.
  c[n++] = {ui::IDOK, ControlKind::kDefButton, "", 691, 112, 6, 21, 0, 0, ui::kHidden};
  return c;
}

constexpr auto kControls = BuildControls();
constexpr ui::DialogTemplate kTemplate{kSimulateDialogId,
                                       "Simulation",
                                       771,
                                       513,
                                       "MS Shell Dlg",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// Searches the table rather than subtracting a first id, so the box ids need not be consecutive.
// The -1 for a foreign id is what PreTranslateMessage and OnKillFocusAmount test for.
int RowOfEdit(int id) {
  const auto* it = std::find(std::begin(kRowEdit), std::end(kRowEdit), id);
  return it == std::end(kRowEdit) ? -1 : static_cast<int>(it - std::begin(kRowEdit));
}
int RowOfBar(int id) {
  const auto* it = std::find(std::begin(kRowBar), std::end(kRowBar), id);
  return it == std::end(kRowBar) ? -1 : static_cast<int>(it - std::begin(kRowBar));
}

// A reference to the live job, not a copy: what the panels read through it is the work as it
// stands at that moment.
core::WorkRecord& Work() { return engine::CurrentJob(); }

// A slot formula is gauged as two coats only when the formula it started from uses the upper
// layer; one on the lower layer alone fills the single batch.
bool GaugeLayered(const core::WorkRecord& work) {
  // Coat types without work slots are decided by their layout alone, whatever formula is loaded.
  if (!core::IsWorkSlotCoatType(work.CoatType)) return core::CoatLayoutOf(work.CoatType).layers == 2;
  const int t = core::CurrentHistoryStep, o = core::CurrentOutput;
  // The start is the selected trial when the step lies within the history, or the selected
  // candidate when the step is exactly -1. Any other step, or an output index out of range, gives
  // no start.
  const core::SlotFormula* start = t >= 0 && t < core::kHistorySteps             ? &core::HistoryTable[t].Slots
                                   : t == -1 && o >= 0 && o < core::kOutputCount ? &core::OutputTable[o].Slots
                                                                                 : nullptr;
  // No start formula counts as a single batch. A layer mask of 1 is single as well, while 2 or 3
  // makes the gauge layered.
  return start && core::SlotLayerMask(start->Ids, start->Layers) >= 2;
}

// The batch gauge's four values for the shown coat, by the layered or single layout.
graphs::BatchGaugeValues GaugeValues(const core::ManualSimulationState& s) {
  graphs::BatchGaugeValues v;
  v.quantity_mode = s.AmountMode == 1;
  core::WorkRecord& work = Work();
  const bool layered = GaugeLayered(work);
  // A single batch is treated as lower whatever coat is shown, but the base batch size and base
  // final weight are read only when the gauge is layered too. A single batch therefore uses the
  // plain BatchSize and FinalWeight.
  const bool lower = !layered || s.ShownCoat == 0;
  // Index for the coat and dump quantities: a single batch keeps them in entry 0, even while
  // ShownCoat is 1. The clamp keeps an odd ShownCoat inside the two entries.
  const int c = layered ? std::clamp(s.ShownCoat, 0, 1) : 0;
  v.target = layered && lower ? engine::BaseBatchSize(work) : engine::BatchSize(work);
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[t];
    v.current = layered && lower ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
  } else {
    // With no trial weighed yet, the batch is taken to stand at its target size.
    v.current = v.target;
  }
  v.next = s.CoatQuantity[c];
  v.dump = s.DumpQuantity[c];
  const int shown = std::clamp(s.ShownCoat, 0, 1);
  // In Add Only mode the classes show what is added on top of the base formula: a class at 12.5
  // with a base of 10 shows 2.5. Otherwise the base counts as 0 and the full 12.5 is shown. The
  // other-materials total follows the same rule.
  const bool additions = s.AddOnly == 1;
  for (int k = 0; k < 4; ++k)
    v.classes[k] = s.ClassQuantity[shown][k] - (additions ? s.BaseClassQuantity[shown][k] : 0.0);
  v.other = s.OtherQuantity[shown] - (additions ? s.BaseOtherQuantity[shown] : 0.0);
  return v;
}

// Standard and sample of the difference pictures: the target against the prediction over the
// chosen background, or for White/Black the prediction over white against the one over black.
graphs::SimulationComparisonInput Comparison(const core::ManualSimulationState& s, int illuminant, int observer) {
  core::WorkRecord& work = Work();
  const core::AngleSpectra* shown[3] = {&s.PredictedOnMeasured, &s.PredictedOnWhite, &s.PredictedOnBlack};
  const bool pair = s.BackgroundMode == 3;
  graphs::SimulationComparisonInput in;
  // The input holds pointers into the state and the current work, so it has to be painted before
  // either is replaced. Both callers use it at once within PaintPanel.
  in.standard = pair ? &s.PredictedOnWhite : &work.TargetSpectra;
  // Mode 3 is settled by the pair test before the lookup; the clamp guards the three-entry array
  // against other values.
  in.sample = pair ? &s.PredictedOnBlack : shown[std::clamp(s.BackgroundMode, 0, 2)];
  in.geometries = core::MeasureConditions.GeometryCount;
  in.first_geometry = s.FirstShownGeometry;
  in.illuminant = illuminant;
  in.observer = observer;
  in.formula = work.Tolerance.DeltaEFormula;
  return in;
}

// The gloss of the formula the simulation started from: the trial's, else the candidate's.
double StartGloss() {
  // A valid history step wins over the selected candidate. With neither, the gloss is 0.
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) return core::HistoryTable[t].ImageValues[0];
  const int o = core::CurrentOutput;
  return o >= 0 && o < core::kOutputCount ? core::OutputTable[o].ImageValues[0] : 0.0;
}

}  // namespace

CZQSimulate::CZQSimulate(ui::Window parent) : Dialog(kTemplate, parent) {
  // The core asks its questions and shows its messages through these two callbacks, which keeps
  // message boxes out of it. Both hold this dialog's address, so they are good only as long as
  // this very object lives. Anything but Yes counts as a refusal.
  core_.SetPrompts(
      [this](const char* q) { return MessageBox(q, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES; },
      [this](const char* m) { MessageBox(m, "", platform::prompt::MB_OK); });
}

// Serves both directions: UpdateData(true) reads all boxes into texts_, UpdateData(false) writes
// texts_ back to the boxes. The row order is that of kRowEdit.
void CZQSimulate::DoDataExchange(ui::DataExchange& dx) {
  for (int row = 0; row < kAmountRows; ++row) ui::DDX_Text(dx, kRowEdit[row], texts_[row]);
}

bool CZQSimulate::OnInitDialog() {
  Dialog::OnInitDialog();
  for (int row = 0; row < kAmountRows; ++row) {
    ui::ScrollInfo info;
    // Thickness and orientation have ranges of their own, and the remaining rows share one full
    // scale. The ranges must be set before the Refresh below, as a scroll bar clips a position to
    // the range it has.
    info.nMax = row == kThicknessRow ? kThicknessBarEnd : row == kOrientationRow ? kOrientationBarEnd : kBarFullScale;
    info.nPage = 100;
    GetDlgItem<ui::ScrollBar>(kRowBar[row]).SetScrollInfo(info);
  }
  // Loads the working state that the calls after it depend on: the enabling of the buttons, the
  // bar positions and the texts. The panels themselves are left to the first paint message.
  const OpenState open = core_.Initialise();
  ResetViewBars();
  GetDlgItem(kLowerCoat).EnableWindow(open.coat_buttons_enabled);
  GetDlgItem(kUpperCoat).EnableWindow(open.coat_buttons_enabled);
  GetDlgItem(1817).EnableWindow(open.coat_lamps_enabled);
  GetDlgItem(1819).EnableWindow(open.coat_lamps_enabled);
  GetDlgItem(kMinimumDe).EnableWindow(open.minimum_de_enabled);
  GetDlgItem(kAddOnly).EnableWindow(open.add_only_enabled);
  Refresh(kRepaintTexts);
  // A wrong substrate ends the dialog from within its own initialisation, so the caller gets
  // IDCANCEL as if the user had returned.
  if (open.substrate_wrong) EndDialog(ui::IDCANCEL);
  return true;
}

// The geometry bar pages five rows; the image bar spans the measure type's image angles. Both
// stand at 0, whatever geometry and image angle the graphs show.
void CZQSimulate::ResetViewBars() {
  ui::ScrollInfo geometry;
  // Positions count from 0, so the last one is the geometry count less one; the max keeps an empty
  // measuring set from giving -1.
  geometry.nMax = std::max(core::MeasureConditions.GeometryCount - 1, 0);
  geometry.nPage = 5;
  GetDlgItem<ui::ScrollBar>(kGeometryBar).SetScrollInfo(geometry);
  const int type = core::MeasureConditions.MeasureType;
  ui::ScrollInfo angle;
  // The highest image angle index by measure type: 0 to 2 give one angle, 6 and 8 give three, and
  // 3, 4, 5 and 7 give two. The test for 6 and 8 must stay ahead of the range 3 to 7, which would
  // otherwise take 6. Unlisted types fall back to the geometry range.
  angle.nMax = type >= 0 && type <= 2 ? 0 : type == 6 || type == 8 ? 2 : type >= 3 && type <= 7 ? 1 : geometry.nMax;
  angle.nPage = 1;
  GetDlgItem<ui::ScrollBar>(kImageAngleBar).SetScrollInfo(angle);
}

// Kept empty on purpose of the hidden default button: the standard handler would end the dialog
// with IDOK and nothing stored.
void CZQSimulate::OnOK() {}

// Enter never ends the dialog: from an amount box it commits the amount and goes to the hidden
// default command; from a focused button ("OK" among them) it does nothing, where the system
// would press that button.
bool CZQSimulate::PreTranslateMessage(ui::Msg& msg) {
  // Enter passes on only when the focus is in an amount box; RowOfEdit answers -1 for every other
  // control. Returning true marks the key as handled, so the dialog's own key handling never sees
  // it.
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN && RowOfEdit(ui::GetFocus().GetDlgCtrlID()) < 0)
    return true;
  return Dialog::PreTranslateMessage(msg);
}

void CZQSimulate::OnCancel() {
  // The core leaves the simulation first, while the dialog still exists; the base call then closes
  // it.
  core_.Leave();
  Dialog::OnCancel();
}

void CZQSimulate::Refresh(unsigned repaint) {
  // The bars are set on every call, whatever the mask, so a mask of 0 still brings them back in
  // line with the core.
  for (int row = 0; row < kAmountRows; ++row) GetDlgItem<ui::ScrollBar>(kRowBar[row]).SetScrollPos(core_.bar(row));
  if (repaint & kRepaintGraph) PaintPanel(kGraphFrame);
  if (repaint & kRepaintColumn) PaintPanel(kColumnFrame);
  if (repaint & kRepaintFormula) PaintPanel(kFormulaFrame);
  if ((repaint & kRepaintTexts) && core_.HasAmountRows()) {
    // Replaces all the texts, including one being typed and not yet committed. What is stored here
    // is also what OnKillFocusAmount later takes as the last shown text. A coat type without
    // amount rows keeps its boxes as they are.
    texts_ = core_.AmountTexts();
    UpdateData(false);
  }
  if (repaint & kRepaintLamps) DrawIndicatorLamps();
  if (repaint & kRepaintImage) PaintPanel(kImageFrame);
  if (repaint & kRepaintBands) PaintPanel(kBandFrame);
}

void CZQSimulate::DrawIndicatorLamps() {
  const core::ManualSimulationState& s = core_.state();
  for (const Lamp& lamp : kLamps) {
    ui::Window control = GetDlgItem(lamp.id);
    auto dc = control.GetDC();
    if (!dc) continue;
    // The three origin lamps rest in a dull green while no origin applies, and go black once one
    // of them is lit. All other lamps rest in black.
    const gfx::Color idle = lamp.origin && s.FormulaOrigin == 0 ? gfx::RGB(50, 150, 130) : gfx::RGB(0, 0, 0);
    dc->FillSolidRect(control.GetClientRect(), lamp.lit(s) ? lamp.on : idle);
  }
}

// Draws one panel directly into its control's device context, outside the control's own painting.
// The picture is therefore lost when the window is covered or invalidated, and OnPaint has to
// bring it all back. The state decides which painter a frame gets: GraphMode for the graph frame,
// ImageGraphOn for the image frame.
void CZQSimulate::PaintPanel(int id) {
  ui::Window panel = GetDlgItem(id);
  auto dc = panel.GetDC();
  if (!dc) return;
  const gfx::Rect r = panel.GetClientRect();
  const gfx::Size size{r.right, r.bottom};
  const core::ManualSimulationState& s = core_.state();
  core::WorkRecord& work = Work();
  if (id == kGraphFrame && s.GraphMode == 0) {
    const int t = core::CurrentHistoryStep;
    const core::AngleSpectra* start = t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t].TrialSpectra
                                      : core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount
                                          ? &core::OutputTable[core::CurrentOutput].PredictedSpectra
                                          : nullptr;
    // The fourth entry repeats the prediction over white: in White/Black mode it is the main
    // curve, and the one over black goes in separately as in.black. In the other modes in.black
    // stays null.
    const core::AngleSpectra* shown[4] = {&s.PredictedOnMeasured, &s.PredictedOnWhite, &s.PredictedOnBlack,
                                          &s.PredictedOnWhite};
    graphs::SpectralGraphInput in;
    in.target = &work.TargetSpectra;
    in.start = start;
    in.prediction = shown[std::clamp(s.BackgroundMode, 0, 3)];
    in.black = s.BackgroundMode == 3 ? &s.PredictedOnBlack : nullptr;
    in.geometries = core::MeasureConditions.GeometryCount;
    in.bands = core::MeasureConditions.BandCount;
    in.first_geometry = s.FirstShownGeometry;
    in.angles = core::MeasureConditions.AspecularAngles;
    in.font_region = core::CurrentCharacterSet;
    graphs::PaintSpectralGraph(*dc, size, in);
  } else if (id == kGraphFrame && s.GraphMode == 1) {
    graphs::ColourDifferenceGraphInput in;
    // The colour graph compares under the current illuminant and observer, while the appearance
    // column below takes those stored in the work.
    in.compare = Comparison(s, core::kIlluminantCurrent, core::kObserverCurrent);
    in.shown = core::AngleToggles;
    in.target_gloss = work.ImageValues[0];
    in.start_gloss = StartGloss();
    in.delta_e_variant = core::DeltaEVariant;
    in.font_region = core::CurrentCharacterSet;
    graphs::PaintColourDifferenceGraph(*dc, size, in);
  } else if (id == kGraphFrame && s.GraphMode == 2) {
    graphs::TextureDifferenceGraphInput in;
    const bool pair = s.BackgroundMode == 3;
    if (pair) {
      // The predicted textures are indexed as the backgrounds are: 0 over the measured substrate,
      // 1 over white, 2 over black. White/Black therefore sets entry 1 against entry 2 and leaves
      // the target out.
      in.standard = s.PredictedTexture[1];
    } else {
      std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), in.standard.begin());
    }
    in.sample = s.PredictedTexture[pair ? 2 : std::clamp(s.BackgroundMode, 0, 2)];
    in.instrument_model = core::CurrentInstrumentModel;
    in.delta_e_variant = core::DeltaEVariant;
    in.font_region = core::CurrentCharacterSet;
    in.target_gloss = work.ImageValues[0];
    in.predicted_gloss = s.PredictedGloss[0];
    graphs::PaintTextureDifferenceGraph(*dc, size, in);
  } else if (id == kColumnFrame) {
    graphs::AppearanceColumnInput in;
    in.compare = Comparison(s, work.Illuminant, work.Observer);
    // Set only during OnPaint and FullRefresh. In a plain Refresh, as while a bar is dragged, the
    // column is drawn without this request to clear.
    in.clear = s.FullRedrawFlag == 1;
    in.bands = core::MeasureConditions.BandCount;
    in.target = &work.TargetSpectra;
    in.on_measured = &s.PredictedOnMeasured;
    in.on_white = &s.PredictedOnWhite;
    in.on_black = &s.PredictedOnBlack;
    in.substrate = &s.MeasuredSubstrate;
    in.substrate_a = &s.SubstrateA;
    in.substrate_b = &s.SubstrateB;
    in.black_panel = &core::StdSubstrateSpectraB;
    // A layered work shows its lower coat beside the prediction; a single coat its substrate.
    in.edge = core::IsSingleLayerGrouped(work.CoatType) ? &s.MeasuredSubstrate : &s.PredictedLayerSpectra;
    // Released first because this painter takes the window itself rather than a device context.
    dc.reset();
    graphs::PaintAppearanceColumn(panel, in);
  } else if (id == kBandFrame) {
    graphs::ImageBandPanelInput in;
    // The angle comes from the image bar and is clamped to the three rows held. The prediction is
    // always entry 0, so this panel does not change with the chosen background.
    const int a = std::clamp(s.ShownImageAngle, 0, 2);
    for (int b = 0; b < core::kImageBandCount; ++b) {
      in.target[b] = work.ImageStats.Rows[a][3][b];
      in.prediction[b] = s.PredictedImageBands[0][a][b];
    }
    in.target_gloss = work.ImageValues[0];
    in.predicted_gloss = s.PredictedGloss[0];
    graphs::PaintImageBandPanel(*dc, size, in);
  } else if (id == kFormulaFrame) {
    // Every change repaints the panel: its coat rows (thickness, orientation, dump, the shown
    // coat's totals) follow the working state, beside the starting formula's amounts.
    const graphs::FormulaPanelLines lines = SimulationFormulaLines(s, work.CoatType);
    if (lines.lines.empty()) return;  // a coat type without a layout leaves the panel as it stands
    graphs::PaintFormulaPanel(*dc, size, lines);
    PaintSimulationFormulaStrips(*dc, s, work.CoatType);
    // The rules are drawn twice on purpose, the second time after the strips have covered them;
    // the order of these three calls matters.
    graphs::PaintFormulaPanelRules(*dc, size, lines);  // the coat separators cross the strips
  } else if (id == kImageFrame && s.ImageGraphOn == 0) {
    graphs::PaintBatchGauge(*dc, size, GaugeValues(s));
  } else if (id == kImageFrame && s.ImageGraphOn == 1) {
    graphs::PaintSparkleDifference(*dc, size, SparkleDifferenceOf(s, work));
  }
  // A graph kind or image choice without a painter leaves the frame's last picture standing.
}

void CZQSimulate::OnPaint() {
  // Has to exist although nothing draws through it: it validates the window's update region,
  // without which the system would go on sending paint messages.
  ui::PaintDC dc(*this);
  core_.state().FullRedrawFlag = 1;
  Refresh(kRepaintAll);
  core_.state().FullRedrawFlag = 0;
}

void CZQSimulate::OnKillFocusAmount(int id) {
  const int row = RowOfEdit(id);
  if (row < 0) return;
  // Taken before UpdateData overwrites every text from the boxes, as it is both the value to
  // compare with and the one to fall back on.
  const std::string shown = texts_[row];
  UpdateData(true);
  // A text that is no number, or none the row takes (a negative amount), is refused; the box
  // shows its amount again (a coat type without amount rows takes nothing from its boxes).
  if (core_.HasAmountRows() && texts_[row] != shown && !ui::TakeTypedNumber(texts_[row], shown, core_.TypedRange(row)))
    return UpdateData(false), void();
  // The texts are redrawn whatever the core answers, so the box shows the amount as the core holds
  // it and not as it was typed.
  Refresh(core_.EnterAmount(row, texts_[row]) | kRepaintTexts);
}

void CZQSimulate::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int row = RowOfBar(bar.GetDlgCtrlID());
  if (row < 0) return;
  // Pages of 10 positions; the right end is the row's limit, past the thumb for a slot row.
  const auto target = AmountBarTarget(code, pos, bar, core_.BarEnd(row));
  // No target means the scroll code asks for no move, so neither the state nor the screen changes.
  if (!target) return;
  Refresh(core_.MoveBar(row, *target) | kRepaintTexts);
}

void CZQSimulate::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  // Only the two view bars scroll vertically; they change what is shown and leave the amounts
  // alone.
  if (id != kGeometryBar && id != kImageAngleBar) return;
  ui::ScrollInfo info;
  bar.GetScrollInfo(&info);
  const int k = id == kGeometryBar ? 0 : 1;
  // The geometry bar pages two geometries and ends at the last one; the image bar steps one
  // angle either way and has no top or bottom key.
  const bool keeps = k == 1 && (code == ui::SB_TOP || code == ui::SB_BOTTOM);
  const auto target =
      keeps ? std::optional<int>(info.nPos) : ui::ScrollTarget(code, pos, info.nPos, k == 0 ? 2 : 1, info.nMax);
  if (!target) return;
  core::ManualSimulationState& s = core_.state();
  // Stops the geometry bar where the last five rows fill the page: 12 geometries allow first rows
  // 0 to 7, and five or fewer allow only 0. This also cuts back a target that ran up to nMax.
  const int last = id == kGeometryBar ? std::max(core::MeasureConditions.GeometryCount - 5, 0) : info.nMax;
  const int position = std::clamp(*target, 0, last);
  // Compared with the position kept in the state, so repeated messages at one place, or at the end
  // of the bar, cause no repainting.
  if (position != s.LastVerticalBarPosition[k]) {
    // A scroll bar does not move its thumb by itself; without this call it would spring back after
    // the drag.
    bar.SetScrollPos(position);
    (k == 0 ? s.FirstShownGeometry : s.ShownImageAngle) = position;
    Refresh(k == 0 ? kRepaintGraph | kRepaintColumn : kRepaintGraph | kRepaintBands);
  }
  s.LastVerticalBarPosition[k] = position;
}

void CZQSimulate::OnBackground(int id) {
  // The message map routes just the four background buttons here, so what is left after three
  // tests is White/Black, mode 3. These numbers are also what the lamps and PaintPanel test.
  const int mode = id == kOnMeasured ? 0 : id == kOnWhite ? 1 : id == kOnBlack ? 2 : 3;
  Refresh(core_.SetBackground(mode));
}

// The mode and Add Only switches, Relative and RESET end in a full repaint: the grouped
// formula panel lists its amounts in the active mode and is drawn only then.
void CZQSimulate::OnPercentMode() {
  // An answer of 0 means there is nothing to redraw, and the full repaint is skipped.
  if (const unsigned repaint = core_.SetAmountMode(0)) FullRefresh(repaint);
}
void CZQSimulate::OnQuantityMode() {
  if (const unsigned repaint = core_.SetAmountMode(1)) FullRefresh(repaint);
}
void CZQSimulate::OnAddOnly() { FullRefresh(core_.ToggleAddOnly()); }
void CZQSimulate::OnRelative() {
  // The flag is changed directly in the state with no call for a new prediction; only the display
  // is drawn again.
  core_.state().RelativeFlag = core_.state().RelativeFlag == 0 ? 1 : 0;
  FullRefresh(kRepaintAll);
}
// Both reload the working state, whose first geometry and image angle start again at 0: the
// view bars go back with them.
void CZQSimulate::OnReset() {
  const unsigned repaint = core_.Reset();
  // The bars go back after the core has reloaded and before the repaint, so thumbs and panels
  // agree once the handler ends.
  ResetViewBars();
  FullRefresh(repaint);
}
void CZQSimulate::OnPrevious() {
  const unsigned repaint = core_.Previous();
  // An answer of 0 means that nothing was loaded, so the view and its bars keep their place.
  if (repaint != 0) ResetViewBars();
  Refresh(repaint);
}
void CZQSimulate::OnSort() {
  const unsigned repaint = core_.Sort();
  if (repaint != 0) ResetViewBars();
  FullRefresh(repaint);
}
void CZQSimulate::OnLowerCoat() { FullRefresh(core_.SetShownCoat(0)); }
void CZQSimulate::OnUpperCoat() { FullRefresh(core_.SetShownCoat(1)); }

// Raises the redraw flag for the length of one Refresh. PaintPanel reads it for the appearance
// column, so it matters only when the mask includes that panel, and it must be lowered again or
// later plain refreshes would clear the column too.
void CZQSimulate::FullRefresh(unsigned repaint) {
  core_.state().FullRedrawFlag = 1;
  Refresh(repaint);
  core_.state().FullRedrawFlag = 0;
}
void CZQSimulate::OnImageGraph() {
  core_.state().ImageGraphOn = core_.state().ImageGraphOn == 0 ? 1 : 0;
  Refresh(kRepaintLamps | kRepaintImage);
}
void CZQSimulate::OnGraphKind(int id) {
  // Relies on the three ids being consecutive in the order Spectrum, Color, Texture, which gives
  // modes 0, 1 and 2. Clicking the active kind does nothing.
  const int mode = id - kSpectrum;
  if (core_.state().GraphMode == mode) return;
  core_.state().GraphMode = mode;
  Refresh(kRepaintLamps | kRepaintGraph);
}

void CZQSimulate::ComputeMinimumDe() {
  // Every other outcome leaves the screen untouched, as no new formula was loaded.
  if (core_.MinimumDe() == MinimumDeOutcome::kLoaded) Refresh(kRepaintAll);
}

void CZQSimulate::StoreSimulationResult() {
  // Any other outcome keeps the dialog open with the working state as it is, so the user can go on
  // from there.
  if (core_.Store() == StoreOutcome::kStored) EndDialog(ui::IDOK);
}

void CZQSimulate::OnCompanion(int id) {
  core::ManualSimulationState& s = core_.state();
  switch (id) {
    case kSubstrateA:
    case kSubstrateB:
      // The predictions over them follow at the next change.
      if (MeasureSubstrate(id == kSubstrateA ? s.SubstrateA : s.SubstrateB)) OnPaint();
      break;
    case kMeasure:
      // A measurement that does not succeed changes nothing on screen. After a successful one the
      // predictions must be computed before painting, or the panels would show the new substrate
      // with the old colours.
      if (MeasureSubstrate(s.MeasuredSubstrate)) {
        core_.Repredict();
        OnPaint();
      }
      break;
    case kToCg:
      ExportSimulationToCg(s);
      break;
    case kShader:
      LaunchSimulationShader(s);
      break;
    case kPalette:
      OpenBaseDataPalette();
      break;
    case kDetail:
      primarydata::RunBaseDataDetail();
      break;
    case kAccuracy:
      OpenAccuracyCheck(s);
      break;
    case kRisk:
      OpenCorrectionRisk(s);
      break;
    default:
      // Every id without a case above is taken for a pick button and turned into a row. A new
      // button routed to this handler needs its own case, or its id would be read as a row number.
      if (const unsigned repaint = PickRowColorant(core_, id - kFirstPick, SlotPicker::kAllMaterials))
        FullRefresh(repaint);
      break;
  }
}

const ui::MessageMap* CZQSimulate::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulate>;
  // Built once, on first use, and chained to the base dialog's map, which handles what has no
  // entry here. The amount boxes are registered as an id range; an id inside that range that is no
  // amount box is dropped by RowOfEdit.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQSimulate::OnPaint),
                                      M::CommandRange(ui::Notify::kKillFocus, kRowEdit[0], kRowEdit[kAmountRows - 1],
                                                      &CZQSimulate::OnKillFocusAmount),
                                      M::HScroll(&CZQSimulate::OnHScroll),
                                      M::VScroll(&CZQSimulate::OnVScroll),
                                      M::ClickedRange(kOnMeasured, kOnMeasured, &CZQSimulate::OnBackground),
                                      M::ClickedRange(kOnWhite, kOnWhite, &CZQSimulate::OnBackground),
                                      M::ClickedRange(kOnBlack, kOnBlack, &CZQSimulate::OnBackground),
                                      M::ClickedRange(kWhiteBlack, kWhiteBlack, &CZQSimulate::OnBackground),
                                      M::Clicked(kPercentMode, &CZQSimulate::OnPercentMode),
                                      M::Clicked(kQuantityMode, &CZQSimulate::OnQuantityMode),
                                      M::Clicked(kAddOnly, &CZQSimulate::OnAddOnly),
                                      M::Clicked(kRelative, &CZQSimulate::OnRelative),
                                      M::Clicked(kReset, &CZQSimulate::OnReset),
                                      M::Clicked(kMinimumDe, &CZQSimulate::ComputeMinimumDe),
                                      M::Clicked(kPrevious, &CZQSimulate::OnPrevious),
                                      M::Clicked(kSort, &CZQSimulate::OnSort),
                                      M::Clicked(kLowerCoat, &CZQSimulate::OnLowerCoat),
                                      M::Clicked(kUpperCoat, &CZQSimulate::OnUpperCoat),
                                      M::Clicked(kImageGraph, &CZQSimulate::OnImageGraph),
                                      M::ClickedRange(kSpectrum, kTexture, &CZQSimulate::OnGraphKind),
                                      M::Clicked(kStore, &CZQSimulate::StoreSimulationResult),
                                      M::ClickedRange(kFirstPick, kLastPick, &CZQSimulate::OnCompanion),
                                      M::ClickedRange(kAccuracy, kRisk, &CZQSimulate::OnCompanion),
                                      M::ClickedRange(kSubstrateA, kSubstrateB, &CZQSimulate::OnCompanion),
                                      M::ClickedRange(kMeasure, kMeasure, &CZQSimulate::OnCompanion),
                                      M::ClickedRange(kToCg, kToCg, &CZQSimulate::OnCompanion),
                                      M::ClickedRange(kShader, kShader, &CZQSimulate::OnCompanion),
                                  });
  return &map;
}

int RunSimulateManual() {
  CZQSimulate dlg;
  // IDOK tells the caller that the result was stored; Return and a wrong substrate both give
  // IDCANCEL.
  return dlg.DoModal();
}

graphs::SparkleDifferenceInput SparkleDifferenceOf(const core::ManualSimulationState& s, const core::WorkRecord& work) {
  graphs::SparkleDifferenceInput in;
  // Always the prediction over the measured substrate, whichever background the dialog shows.
  in.predicted = s.PredictedTexture[0];
  std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), in.target.begin());
  // Needs both texture sets filled in, so it has to follow the two copies above.
  in.distance = engine::TextureValuesDistance(in.target, in.predicted);
  in.tolerance[0] = work.ToleranceExt.Values[0];
  in.tolerance[1] = work.ToleranceExt.Values[1];
  for (int a = 0; a < 3; ++a) in.angle_shown[a] = core::AngleToggles[a] != 0;
  return in;
}

}  // namespace gui::simulation
