/*
 * Shows the simulation in a modal dialog and passes edits, bar moves and button clicks on to the
 * model. After a change to the formula, Refresh copies bars and texts from the model into the
 * controls and repaints the panels; switches that alter only the view repaint just the parts
 * concerned. The controls come from a table built at compile time, and small functions translate
 * between control ids and the model's bar indices. The painters share the state's fullRepaint
 * flag, which is set before a complete repaint and cleared once they have run. OnInitDialog must
 * open the model before the controls can be filled.
 */
#include "gui/simulation/graph/appearance_simulate_dialog.h"

#include <algorithm>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/colourtools/open.h"
#include "gui/common/select_materials.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/primarydata/open.h"
#include "gui/simulation/graph/colour_space_graph.h"
#include "gui/simulation/graph/graph_panels.h"
#include "gui/simulation/graph/graph_support.h"
#include "gui/simulation/graph/reference_graphs.h"
#include "gui/simulation/open.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/data_exchange.h"

namespace gui::simulation {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace appearance_graph;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
// On the formula panel's own row pitch of 19.5 pixels, so each edit stays beside its name.
constexpr int RowY(int row) { return static_cast<int>(19.5 * row + 8); }
// The group rows and the total row continue straight below the fifteen amounts: k = 0 is row 15,
// at 19.5 * 15 + 8 = 300.5, cut to 300, and k = 4 is the total at 378.
constexpr int GroupY(int k) { return RowY(15 + k); }
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0);
constexpr int kAmountX = 189;  // the amount and total edits, right of the formula panel

// The test is a plain function pointer, so the table can hold captureless lambdas and still be a
// compile-time constant. The colour is the lit one only; an unlit lamp is painted black.
struct Lamp {
  int id;
  int x, y, cx, cy;
  bool (*lit)(const core::GraphSimState&);
  gfx::Color on;
  bool hidden = false;
};
constexpr gfx::Color kStyleOn = gfx::RGB(100, 200, 200), kViewOn = gfx::RGB(0, 0, 255);
// One instance per style, because a plain function pointer cannot carry the index with it.
template <int k>
constexpr bool StyleOn(const core::GraphSimState& s) {
  return s.plotStyle[k] == 1;
}
// The plot-style switches and their lamps stand hidden beside the total rows: nothing in the
// dialog shows them, so every style stays on as the opening sets it.
constexpr int StyleY(int k) { return 527 + 29 * k; }
// The backing and style tests read the state they are given, while the display-mode tests ignore
// it and read a global, so a change of mode shows only once PaintLamps runs again.
constexpr Lamp kLamps[] = {
    {1041, 184, 846, 7, 22, [](const core::GraphSimState& s) { return s.background == 0; }, kYellow},
    {1042, 266, 846, 7, 22, [](const core::GraphSimState& s) { return s.background == 1; }, kYellow},
    {1044, 348, 846, 7, 22, [](const core::GraphSimState& s) { return s.background == 2; }, kYellow},
    {1043, 16, StyleY(0), 7, 22, StyleOn<0>, kStyleOn, true},
    {1046, 16, StyleY(1), 7, 22, StyleOn<1>, kStyleOn, true},
    {1048, 16, StyleY(2), 7, 22, StyleOn<2>, kStyleOn, true},
    {1060, 16, StyleY(3), 7, 22, StyleOn<3>, kStyleOn, true},
    {1062, 16, StyleY(4), 7, 22, StyleOn<4>, kStyleOn, true},
    {1064, 16, StyleY(5), 7, 22, StyleOn<5>, kStyleOn, true},
    {1066, 120, 846, 7, 20, [](const core::GraphSimState&) { return core::GraphSimAppDisplayMode == 0; }, kViewOn},
    {1068, 120, 868, 7, 20, [](const core::GraphSimState&) { return core::GraphSimAppDisplayMode == 1; }, kViewOn},
    {1070, 120, 890, 7, 20, [](const core::GraphSimState&) { return core::GraphSimAppDisplayMode == 2; }, kViewOn},
    {1072, 120, 912, 7, 20, [](const core::GraphSimState&) { return core::GraphSimAppDisplayMode == 3; }, kViewOn},
};

// A hidden button is still created and keeps its entry in the message map; the flag only sets the
// style that hides it.
struct Button {
  int id;
  std::string_view text;
  int x, y, cx, cy;
  bool hidden = false;
};
constexpr Button kButtons[] = {
    {kOnMeasured, "On Measured", 192, 846, 70, 22},
    {kOnWhite, "On White", 274, 846, 70, 22},
    {kOnBlack, "On Black", 356, 846, 70, 22},
    {kSingleDe, "Single DE", 129, 846, 50, 20},
    {kMultiDe, "Multi DE", 129, 868, 50, 20},
    {kRef1, "REF.1", 129, 890, 50, 20},
    {kRef2, "REF.2", 129, 912, 50, 20},
    {kPalette, "BD Palett", 325, 300, 80, 20},
    {kDetail, "BD Detail", 325, 322, 80, 20},
    {kBrdf, "BRDF", 325, 346, 80, 22},
    {kReset, "RESET", 325, 372, 54, 20},
    {kSort, "Sort", 381, 372, 26, 20},
    // The template carries the whole-formula commands hidden: the dialog does not offer them.
    {kControlRange, "Contorole Range", 430, 846, 96, 22, true},
    {kStdReset, "Std Reset", 530, 846, 80, 22, true},
    {kApproach, "Aproached CCM", 614, 846, 96, 22, true},
    {ui::IDOK, "OK", 420, 876, 90, 26},
    {ui::IDCANCEL, "Return", 420, 916, 90, 26},
};
// Indexed like kPlotStyle and plotStyle, so the three must keep the same order.
constexpr std::string_view kStyleNames[6] = {"Number", "Dot", "Flame", "Line", "Connect", "Limit"};

// Must equal the number of entries BuildControls writes: 4 frames, 15 rows of 4, 5 rows of 2, the
// buttons, 6 style switches, the lamps, 4 view buttons and 3 view bars. A count too small makes
// the constant evaluation write past the array, which stops the build; one too large leaves blank
// controls at the end.
constexpr int kControlCount = 4 + 15 * 4 + 5 * 2 + std::size(kButtons) + 6 + std::size(kLamps) + 4 + 3;

constexpr std::array<ui::ControlTemplate, kControlCount> BuildControls() {
  std::array<ui::ControlTemplate, kControlCount> c{};
  int n = 0;
  // The panel holds a name right-aligned in 20 columns at x 40 whole, left of the amount edits.
  c[n++] = {kFormulaFrame, ControlKind::kFrame, "", 2, 2, 184, 838};
  // The flake panel of 105 x 170 units beside the formula's edits, the texture panel of 65 x 73
  // units in the bottom left corner, under the formula panel.
  c[n++] = {kFlakeFrame, ControlKind::kFrame, "", 412, 2, 184, 255};
  c[n++] = {kTextureFrame, ControlKind::kFrame, "", 2, 846, 114, 110};
  // Narrow enough for the colour-space graph's Multi DE places to show their DE row: a place
  // is a third of the height, and the row stands 1240 / 10800 of the width below its centre.
  c[n++] = {kGraphFrame, ControlKind::kFrame, "", 189, 400, 560, 440};
  for (int i = 0; i < 15; ++i) {
    // Edits and bars have consecutive ids, so a handler gets the row by subtraction. The two pick
    // buttons take theirs from tables, and OnPick searches those tables for the row.
    c[n++] = {kFirstAmountEdit + i, ControlKind::kEdit, "", kAmountX, RowY(i), 45, 18, kEditStyle};
    c[n++] = {kFirstAmountBar + i, ControlKind::kScrollBar, "", kAmountX + 47, RowY(i) + 1, 80, 16, ui::SBS_HORZ};
    c[n++] = {kPick[i], ControlKind::kButton, "-", 325, RowY(i), 37, 17, ui::WS_TABSTOP | ui::BS_MULTILINE};
    c[n++] = {kPickTen[i], ControlKind::kButton, "", 363, RowY(i), 37, 17, ui::WS_TABSTOP | ui::BS_MULTILINE};
  }
  for (int k = 0; k < 5; ++k) {
    // The fifth row is the total, whose ids are not in the group tables, so k = 4 is handled
    // apart.
    const int edit = k < 4 ? kGroupEdit[k] : kTotalEdit, bar = k < 4 ? kGroupBar[k] : kTotalBar;
    c[n++] = {edit, ControlKind::kEdit, "", kAmountX, GroupY(k), 45, 18, kEditStyle};
    c[n++] = {bar, ControlKind::kScrollBar, "", kAmountX + 47, GroupY(k) + 1, 80, 16, ui::SBS_HORZ};
  }
  for (const Button& b : kButtons)
    c[n++] = {b.id, ControlKind::kButton, b.text, b.x, b.y, b.cx, b.cy, ui::WS_TABSTOP, 0, b.hidden ? ui::kHidden : 0};
  for (int k = 0; k < 6; ++k)
    c[n++] = {kPlotStyle[k], ControlKind::kButton, kStyleNames[k], 25, StyleY(k), 60, 22, ui::WS_TABSTOP, 0,
              ui::kHidden};
  for (const Lamp& lamp : kLamps)
    c[n++] = {lamp.id, ControlKind::kFrame, "", lamp.x, lamp.y, lamp.cx, lamp.cy, 0, 0, lamp.hidden ? ui::kHidden : 0};
  const char* const kViews[4] = {"TRI", "AB", "LA", "LB"};
  // These ids run on from kView3DButtonTri in the order of kViews, and the message map covers them
  // as a single range.
  for (int k = 0; k < 4; ++k)
    c[n++] = {graphs::kView3DButtonTri + k, ControlKind::kOwnerDrawButton, kViews[k], 186 + 38 * k, 876, 33, 39};
  c[n++] = {graphs::kView3DBarHorizontal, ControlKind::kScrollBar, "", 186, 920, 146, 15, ui::SBS_HORZ};
  c[n++] = {graphs::kView3DBarMagnification, ControlKind::kScrollBar, "", 186, 938, 146, 15, ui::SBS_HORZ};
  c[n++] = {graphs::kView3DBarVertical, ControlKind::kScrollBar, "", 336, 876, 15, 78, ui::SBS_VERT};
  return c;
}

constexpr auto kControls = BuildControls();
// Laid out by hand in pixels, larger than a 273 x 515-unit template (478 x 773 pixels in this
// font): the formula panel with its edits, bars and picker columns and the flake panel stand
// side by side above a 560 x 440 colour-space graph, which does not fit in that size. The flake
// and texture panels keep their sizes in units, 184 x 255 and 114 x 110 pixels.
constexpr ui::DialogTemplate kTemplate{kSimulateAppearanceDialogId,
                                       "Simulation",
                                       820,
                                       960,
                                       "MS UI Gothic",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       true};

// Turns a scroll bar's id into the model's index: the first amount bar gives 0, the second group
// bar 16, the total bar 19. The group ids are not consecutive, so they are searched one by one.
// Any other id gives -1, which OnHScroll ignores.
int ModelBarOf(int id) {
  if (id >= kFirstAmountBar && id < kFirstAmountBar + 15) return id - kFirstAmountBar;
  for (int k = 0; k < 4; ++k)
    if (id == kGroupBar[k]) return kAppearanceGroupBar0 + k;
  return id == kTotalBar ? kAppearanceTotalBar : -1;
}
// Undoes ModelBarOf for 0 to 19. A larger index would also name the total bar, so callers have to
// stay in range.
int ControlOfBar(int bar) {
  if (bar < kAppearanceGroupBar0) return kFirstAmountBar + bar;
  return bar < kAppearanceTotalBar ? kGroupBar[bar - kAppearanceGroupBar0] : kTotalBar;
}
// Edits follow the same order as the bars and ValueTexts, so one index names a value's edit, bar
// and text.
int EditOf(int index) {
  if (index < kAppearanceGroupBar0) return kFirstAmountEdit + index;
  return index < kAppearanceTotalBar ? kGroupEdit[index - kAppearanceGroupBar0] : kTotalEdit;
}

// Asked for anew at each use, so the painters follow the current job and do not hold on to an
// earlier record.
core::WorkRecord& Work() { return engine::CurrentJob(); }

}  // namespace

// The display mode is handed to the base class as a function, so the base can read the mode in
// force at that moment and not the one at construction.
CZQSimulate4::CZQSimulate4(ui::Window parent)
    : GraphViewDialog(kTemplate, parent,
                      {graphs::kOwnerGraphSimulationAppearance,
                       kGraphFrame,
                       {189, 400},
                       false,
                       [] { return core::GraphSimAppDisplayMode; },
                       2,
                       1500.0,
                       -0.5}) {
  // The model has no window and asks through these two functions. Only Yes counts as consent; any
  // other answer makes Store return kDeclined. Both capture this, which holds because model_ is a
  // member and goes with the dialog.
  model_.SetPrompts(
      [this](const char* q) { return MessageBox(q, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES; },
      [this](const char* m) { MessageBox(m, "", platform::prompt::MB_OK); });
}

// Serves both directions: UpdateData(true) reads the twenty edits into texts_, UpdateData(false)
// writes texts_ into the edits.
void CZQSimulate4::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < kAppearanceBars; ++i) ui::DDX_Text(dx, EditOf(i), texts_[static_cast<std::size_t>(i)]);
}

// Sort is enabled for the slot form alone, as the model ignores it otherwise; slot_form can be
// asked before Open because it depends only on the coat type. Open must come before ApplyBars,
// which copies the bars and texts that Open prepares.
bool CZQSimulate4::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  GetDlgItem(kSort).EnableWindow(model_.slot_form());
  model_.Open();
  view_.Preset(graphs::ViewButton::kTri);
  ApplyBars();
  return true;
}

// Closes only when the model reports kStored. After a refusal or a declined question the dialog
// stays open with the formula still there to edit.
void CZQSimulate4::OnOK() {
  UpdateData(true);
  if (model_.Store() == GraphStoreOutcome::kStored) EndDialog(ui::IDOK);
}

// The model's values replace whatever was typed, so limits become visible: a group share typed as
// 120 comes back as 100.
void CZQSimulate4::ApplyBars() {
  MirrorBars(model_.bars(), ControlOfBar);
  texts_ = model_.ValueTexts();
  UpdateData(false);
}

// The flag must stay set until the last painter has run, because the formula panel, the flake
// panel and the spectral maps all read it. With full false, a flag that is already set is kept, so
// the complete repaint that Open asks for still takes place.
void CZQSimulate4::Refresh(bool full, bool lamps) {
  core::GraphSimState& s = model_.state();
  if (full) s.fullRepaint = 1;
  ApplyBars();
  DrawGraph();
  PaintFormulaPanel();
  PaintFlakePanel();
  if (lamps) PaintLamps();
  PaintTexturePanel();
  s.fullRepaint = 0;
}

void CZQSimulate4::OnPaint() {
  // Nothing is drawn on this context: it spans the handler, while the panels paint through the
  // contexts of their own frames.
  ui::PaintDC dc(*this);
  Refresh(true);
}

void CZQSimulate4::DrawGraph() {
  ui::Window frame = GetDlgItem(kGraphFrame);
  const core::GraphSimState& s = model_.state();
  const int mode = core::GraphSimAppDisplayMode;
  // The angle graph takes the window itself and plots the prediction on the work's own substrate
  // whatever backing is chosen. The other modes draw on a device context and follow the chosen
  // backing.
  if (mode == 2) {
    PaintAngleGraph(frame, Work().TargetSpectra, s.predicted);
  } else if (auto dc = frame.GetDC()) {
    const gfx::Rect r = frame.GetClientRect();
    if (mode == 0 || mode == 1) {
      const core::AngleSpectra* spectra[3] = {&s.predicted, &s.predictedOnWhite, &s.predictedOnBlack};
      PaintWorkColourSpaceGraph(
          *dc, {r.right, r.bottom},
          {spectra[std::clamp(s.background, 0, 2)], s.predictedTexture.data(), s.flopFactor, model_.coat_type()},
          mode == 1, 0, s.plotStyle, true);
    } else if (mode == 3) {
      const core::AngleSpectra* spectra[3] = {&s.predicted, &s.predictedOnWhite, &s.predictedOnBlack};
      PaintDegreeSpectralMaps(*dc, {r.right, r.bottom}, Work().TargetSpectra, *spectra[std::clamp(s.background, 0, 2)],
                              s.fullRepaint == 1);
    }
  }
  // Runs in every display mode, but only while the popup window exists.
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

void CZQSimulate4::PaintFormulaPanel() {
  const core::GraphSimState& s = model_.state();
  // The panel changes only with the colorants: amount edits refresh the edits beside it.
  if (s.fullRepaint != 1) return;
  ui::Window frame = GetDlgItem(kFormulaFrame);
  auto dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect r = frame.GetClientRect();
  PaintAppearanceFormulaPanel(*dc, {r.right, r.bottom}, s, model_.slot_form());
}

void CZQSimulate4::PaintFlakePanel() {
  const core::GraphSimState& s = model_.state();
  const core::WorkRecord& work = Work();
  const int b = std::clamp(s.background, 0, 2);
  // This array and the next must keep the same order, because b picks one entry from each: b = 1
  // pairs the white substrate with the prediction over white.
  const core::AngleSpectra* backing[3] = {&work.SubstrateSpectra, &core::StdSubstrateSpectraW,
                                          &core::StdSubstrateSpectraB};
  const core::AngleSpectra* trial[3] = {&s.predicted, &s.predictedOnWhite, &s.predictedOnBlack};
  PaintFlakePair(GetDlgItem(kFlakeFrame), work.TargetSpectra, *trial[b], *backing[b], s.fullRepaint == 1);
}

void CZQSimulate4::PaintTexturePanel() {
  ui::Window frame = GetDlgItem(kTextureFrame);
  auto dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect r = frame.GetClientRect();
  const core::GraphSimState& s = model_.state();
  core::WorkRecord& work = Work();
  graphs::ImageBandPanelInput in;
  // One index selects the row for both target and prediction, so the two belong to the same angle;
  // the clamp keeps it between 0 and 2.
  const int a = std::clamp(s.bandImageAngle, 0, 2);
  for (int k = 0; k < core::kGraphImageBands; ++k) {
    in.target[k] = work.ImageStats.Rows[a][3][k];
    in.prediction[k] = s.predictedBands[a][k];
  }
  in.target_gloss = work.ImageValues[0];
  // The engine prediction sets this factor only for a candy, so for other coat types the panel
  // gets the 0 that Open wrote.
  in.predicted_gloss = s.flopFactor;
  in.graph_simulation = true;
  in.origin_x_fraction = 0.0625f;
  in.caption_height = 24;
  graphs::PaintImageBandPanel(*dc, {r.right, r.bottom}, in);
}

void CZQSimulate4::PaintLamps() {
  const core::GraphSimState& s = model_.state();
  for (const Lamp& lamp : kLamps) {
    ui::Window control = GetDlgItem(lamp.id);
    auto dc = control.GetDC();
    if (dc) dc->FillSolidRect(control.GetClientRect(), lamp.lit(s) ? lamp.on : gfx::RGB(0, 0, 0));
  }
}

// --- Edits and bars.

void CZQSimulate4::OnKillFocusAmount(int id) {
  // The message map sends only the fifteen amount edits here, so i lies between 0 and 14 and can
  // index texts_ directly.
  const int i = id - kFirstAmountEdit;
  // A false result ends the handler before the model is touched, so that loss of focus costs no
  // new prediction.
  if (!TakeTypedBox(texts_[static_cast<std::size_t>(i)], kAmountBox)) return;
  model_.EnterAmount(i, texts_[static_cast<std::size_t>(i)]);
  Refresh(false);
}

// In the slot form the model ignores the two thickness edits, and the Refresh at the end writes
// its own value back into the box.
void CZQSimulate4::OnKillFocusGroup(int id) {
  for (int k = 0; k < 4; ++k) {
    if (id != kGroupEdit[k]) continue;
    const auto box = static_cast<std::size_t>(kAppearanceGroupBar0 + k);
    if (!TakeTypedBox(texts_[box], kShareBox)) return;
    model_.EnterGroup(k, texts_[box]);
  }
  Refresh(false);
}

// The 3D view is asked first, as its bars stand in the same dialog. For a formula bar the target
// is worked out from the position the control holds now, which ApplyBars last set from the model.
// If MoveBar returns false, nothing changed and no repaint follows.
void CZQSimulate4::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.HScroll(code, pos, bar)) return;
  const int index = ModelBarOf(bar.GetDlgCtrlID());
  if (index < 0 || code == ui::SB_ENDSCROLL) return;
  ui::ScrollInfo info;
  bar.GetScrollInfo(&info);
  const auto target = ui::ScrollTarget(code, pos, info.nPos, 10, info.nMax);
  if (!target) return;
  if (model_.MoveBar(index, *target)) Refresh(false);
}

// The only vertical bar in the template belongs to the 3D view, so no model bar has to be looked
// up.
void CZQSimulate4::OnVScroll(int code, int pos, ui::ScrollBar bar) { view_.VScroll(code, pos, bar); }

// --- Buttons.

void CZQSimulate4::OnBackground(int id) {
  core::GraphSimState& s = model_.state();
  // The model has already predicted over all three backings, so switching needs no new prediction.
  // The repaint flag is raised just around the flake panel, whose backing changes; the formula
  // panel does not depend on it and is not called.
  s.background = id == kOnMeasured ? 0 : id == kOnWhite ? 1 : 2;
  DrawGraph();
  s.fullRepaint = 1;
  PaintFlakePanel();
  s.fullRepaint = 0;
  PaintLamps();
  PaintTexturePanel();
}

void CZQSimulate4::OnDisplayMode(int id) {
  // Needs the four mode buttons to have ids two apart in mode order: an id of kSingleDe + 4 gives
  // mode 2.
  const int mode = (id - kSingleDe) / 2;
  if (core::GraphSimAppDisplayMode == mode) return;
  core::GraphSimAppDisplayMode = mode;
  model_.state().fullRepaint = 1;
  // Modes 0 to 2 start from the TRI view; mode 3 leaves the view as it was.
  if (mode <= 2) view_.Preset(graphs::ViewButton::kTri);
  DrawGraph();
  model_.state().fullRepaint = 0;
  PaintLamps();
}

void CZQSimulate4::OnPlotStyle(int id) {
  for (int k = 0; k < 6; ++k) {
    if (id != kPlotStyle[k]) continue;
    core::GraphSimState& s = model_.state();
    // Styles change only how the graph is drawn, so a redraw is enough and nothing is predicted
    // again.
    s.plotStyle[k] = s.plotStyle[k] == 1 ? 0 : 1;
    DrawGraph();
    PaintLamps();
  }
}

void CZQSimulate4::OnReset() {
  model_.Reset();
  // A reset can bring back other colorants, and the formula panel paints only when the full
  // repaint is asked for.
  Refresh(true);
}

void CZQSimulate4::OnSort() {
  model_.Sort();
  Refresh(true);
}

void CZQSimulate4::OnPick(int id) {
  const int* found = std::find(std::begin(kPick), std::end(kPick), id);
  const int* ten = std::find(std::begin(kPickTen), std::end(kPickTen), id);
  const bool ten_rows = ten != std::end(kPickTen);
  if (found == std::end(kPick) && !ten_rows) return;
  // Both button columns cover the same fifteen rows, so the position of the id within its own
  // table is the row. The column decides only the ten_rows argument given to the picker.
  const int row = static_cast<int>(ten_rows ? ten - std::begin(kPickTen) : found - std::begin(kPick));
  core::GraphSimState& s = model_.state();
  if (model_.slot_form()) {
    // A slot's class is not tied to its row, so the user is asked first, and a negative answer
    // ends the pick. In the grouped form the row alone gives the class.
    const int cls = AskColorantClass();
    if (cls < 0) return;
    s.slotClass[row] = static_cast<std::uint8_t>(cls);
    const auto picked = PickColorantOfClass(cls, std::nullopt, ten_rows);
    if (!picked) return;
    model_.PickColorant(row, *picked, cls);
  } else {
    const auto picked = PickColorantOfClass(graph_support::ClassOfEntry(row), std::nullopt, ten_rows);
    if (!picked) return;
    model_.PickColorant(row, *picked);
  }
  Refresh(true);
}

void CZQSimulate4::OnControlRange() {
  model_.ControlRange();
  Refresh(false);
}

void CZQSimulate4::OnStdReset() {
  model_.StdReset();
  Refresh(false);
}

void CZQSimulate4::OnApproachedCcm() {
  model_.Approach();
  // Only the amounts change: the formula panel and the flake backing keep their picture.
  Refresh(false, true);
}

void CZQSimulate4::OnCompanion(int id) {
  const core::GraphSimState& s = model_.state();
  if (id == kPalette)
    colourtools::RunColourPalette(0);  // the primary colorants
  else if (id == kDetail)
    primarydata::RunBaseDataDetail();
  else  // "BRDF": the prediction on the work's own substrate, whatever backing is shown
    ExportToCg(s.predicted, s.predictedBands, s.flopFactor, s.predictedTexture);
}

const ui::MessageMap* CZQSimulate4::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulate4>;
  // Built once on first use and shared by all instances. It chains to Dialog's map and not to
  // GraphViewDialog's, so the view handlers inherited from GraphViewDialog have to be listed here.
  // The group edits are registered one at a time because the ids between them belong to the group
  // bars. The two literal ranges must go on covering the ids in kPick and kPickTen.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSimulate4::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, kFirstAmountEdit, kFirstAmountEdit + 14,
                          &CZQSimulate4::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, kGroupEdit[0], kGroupEdit[0], &CZQSimulate4::OnKillFocusGroup),
          M::CommandRange(ui::Notify::kKillFocus, kGroupEdit[1], kGroupEdit[1], &CZQSimulate4::OnKillFocusGroup),
          M::CommandRange(ui::Notify::kKillFocus, kGroupEdit[2], kGroupEdit[2], &CZQSimulate4::OnKillFocusGroup),
          M::CommandRange(ui::Notify::kKillFocus, kGroupEdit[3], kGroupEdit[3], &CZQSimulate4::OnKillFocusGroup),
          M::HScroll(&CZQSimulate4::OnHScroll),
          M::VScroll(&CZQSimulate4::OnVScroll),
          M::ClickedRange(kOnMeasured, kOnWhite, &CZQSimulate4::OnBackground),
          M::ClickedRange(kOnBlack, kOnBlack, &CZQSimulate4::OnBackground),
          M::ClickedRange(graphs::kView3DButtonTri, graphs::kView3DButtonLb, &GraphViewDialog::OnViewButton),
          M::ClickedRange(kSingleDe, kSingleDe, &CZQSimulate4::OnDisplayMode),
          M::ClickedRange(kMultiDe, kMultiDe, &CZQSimulate4::OnDisplayMode),
          M::ClickedRange(kRef1, kRef1, &CZQSimulate4::OnDisplayMode),
          M::ClickedRange(kRef2, kRef2, &CZQSimulate4::OnDisplayMode),
          M::ClickedRange(kPlotStyle[0], kPlotStyle[0], &CZQSimulate4::OnPlotStyle),
          M::ClickedRange(kPlotStyle[1], kPlotStyle[1], &CZQSimulate4::OnPlotStyle),
          M::ClickedRange(kPlotStyle[2], kPlotStyle[2], &CZQSimulate4::OnPlotStyle),
          M::ClickedRange(kPlotStyle[3], kPlotStyle[3], &CZQSimulate4::OnPlotStyle),
          M::ClickedRange(kPlotStyle[4], kPlotStyle[4], &CZQSimulate4::OnPlotStyle),
          M::ClickedRange(kPlotStyle[5], kPlotStyle[5], &CZQSimulate4::OnPlotStyle),
          M::Clicked(kReset, &CZQSimulate4::OnReset),
          M::Clicked(kSort, &CZQSimulate4::OnSort),
          M::ClickedRange(1843, 1857, &CZQSimulate4::OnPick),
          M::ClickedRange(1752, 1766, &CZQSimulate4::OnPick),
          M::Clicked(kControlRange, &CZQSimulate4::OnControlRange),
          M::Clicked(kStdReset, &CZQSimulate4::OnStdReset),
          M::Clicked(kApproach, &CZQSimulate4::OnApproachedCcm),
          M::ClickedRange(kPalette, kDetail, &CZQSimulate4::OnCompanion),
          M::ClickedRange(kBrdf, kBrdf, &CZQSimulate4::OnCompanion),
          M::Mouse(ui::WM_LBUTTONDOWN, &GraphViewDialog::OnLButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &GraphViewDialog::OnLButtonUp),
          M::Mouse(ui::WM_RBUTTONDOWN, &GraphViewDialog::OnRButtonDown),
          M::Mouse(ui::WM_RBUTTONUP, &GraphViewDialog::OnRButtonUp),
          M::Mouse(ui::WM_MOUSEMOVE, &GraphViewDialog::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &GraphViewDialog::OnLButtonDblClk),
          M::MouseWheel(&GraphViewDialog::OnMouseWheel),
          M::CopyData(&GraphViewDialog::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &GraphViewDialog::OnViewChanged),
          M::Destroy(&GraphViewDialog::OnDestroy),
      });
  return &map;
}

// Blocks until the dialog closes and hands back its result; OnOK ends it with IDOK only after a
// successful store.
int RunSimulateAppearance() {
  CZQSimulate4 dlg;
  return dlg.DoModal();
}

}  // namespace gui::simulation
