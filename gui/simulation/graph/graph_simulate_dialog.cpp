/*
 * Runs the modal window in which a formula's amounts, colorants and film thickness are changed by
 * hand while its predicted colour is drawn against the target. The handlers for edits, bars and
 * picks pass the change to the model, then Refresh redraws the panels and writes the model's bars
 * and texts back into the controls. Amounts, class sums, total and thickness share one index order
 * across bars, edits and texts. ImageRedraw in the model's state is a flag for one round of
 * painting: it is raised before the panels are drawn from scratch and dropped afterwards. The
 * chosen graph is held in a global and not in the window.
 */
#include "gui/simulation/graph/graph_simulate_dialog.h"

#include <algorithm>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/colordiff/common/view_control.h"
#include "gui/colourtools/open.h"
#include "gui/common/select_materials.h"
#include "gui/graphs/appearance_renderer.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "gui/primarydata/open.h"
#include "gui/simulation/companions.h"
#include "gui/simulation/graph/colour_space_graph.h"
#include "gui/simulation/graph/graph_panels.h"
#include "gui/simulation/graph/graph_support.h"
#include "gui/simulation/graph/reference_graphs.h"
#include "gui/simulation/open.h"
#include "instruments/model_traits.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::simulation {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace graph;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
constexpr int kColumnX = 890;
// Row 0 lies at 2 and row 14 at 254. The six sum rows begin 8 below the place of row 15, at 280,
// and the last ends at 386, just above the button grid at 392.
constexpr int RowY(int row) { return 2 + 18 * row; }

// The lamps beside their buttons and what lights each.
struct Lamp {
  // The test is a plain function pointer, so the lambdas of the table may capture nothing; that
  // lets the table be built at compile time. The graph mode lamps ignore the state passed in and
  // read the global mode.
  int id;
  int x, y, cx, cy;
  bool (*lit)(const core::GraphSimulationState&);
  gfx::Color on;
};
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0);
constexpr gfx::Color kPlotStyleOn = gfx::RGB(100, 200, 200);
constexpr gfx::Color kGraphModeOn = gfx::RGB(0, 0, 255);
constexpr int kButtonsY = 392;
// A cell is 56 wide: the lamp takes the first 5, the button starts at 6 and ends at 54. Column 1
// of row 3 lies at (946, 452).
constexpr int CellX(int column) { return kColumnX + 56 * column; }
constexpr int CellY(int row) { return kButtonsY + 20 * row; }

// Lamps that compare one variable with different values exclude each other, as with the
// backgrounds, layers and graph modes. The six plot options are independent switches, so several
// can be lit at once.
constexpr Lamp kLamps[] = {
    {1041, CellX(0), CellY(0), 5, 18, [](const core::GraphSimulationState& s) { return s.BackgroundMode == 0; },
     kYellow},
    {1042, CellX(1), CellY(0), 5, 18, [](const core::GraphSimulationState& s) { return s.BackgroundMode == 1; },
     kYellow},
    {1044, CellX(2), CellY(0), 5, 18, [](const core::GraphSimulationState& s) { return s.BackgroundMode == 2; },
     kYellow},
    {1043, CellX(0), CellY(1), 5, 18, [](const core::GraphSimulationState& s) { return s.PlotOptions[0] == 1; },
     kPlotStyleOn},
    {1046, CellX(1), CellY(1), 5, 18, [](const core::GraphSimulationState& s) { return s.PlotOptions[1] == 1; },
     kPlotStyleOn},
    {1048, CellX(2), CellY(1), 5, 18, [](const core::GraphSimulationState& s) { return s.PlotOptions[2] == 1; },
     kPlotStyleOn},
    {1060, CellX(0), CellY(2), 5, 18, [](const core::GraphSimulationState& s) { return s.PlotOptions[3] == 1; },
     kPlotStyleOn},
    {1062, CellX(1), CellY(2), 5, 18, [](const core::GraphSimulationState& s) { return s.PlotOptions[4] == 1; },
     kPlotStyleOn},
    {1064, CellX(2), CellY(2), 5, 18, [](const core::GraphSimulationState& s) { return s.PlotOptions[5] == 1; },
     kPlotStyleOn},
    {1817, CellX(0), CellY(3), 5, 18, [](const core::GraphSimulationState& s) { return s.SelectedLayer == 1; },
     gfx::RGB(0, 200, 200)},
    {1819, CellX(1), CellY(3), 5, 18, [](const core::GraphSimulationState& s) { return s.SelectedLayer == 0; },
     gfx::RGB(0, 200, 200)},
    {1810, 2, 626, 64, 5, [](const core::GraphSimulationState&) { return core::GraphSimDisplayMode == 0; },
     kGraphModeOn},
    {1811, 70, 626, 64, 5, [](const core::GraphSimulationState&) { return core::GraphSimDisplayMode == 1; },
     kGraphModeOn},
    {1812, 138, 626, 64, 5, [](const core::GraphSimulationState&) { return core::GraphSimDisplayMode == 2; },
     kGraphModeOn},
    {1813, 206, 626, 64, 5, [](const core::GraphSimulationState&) { return core::GraphSimDisplayMode == 3; },
     kGraphModeOn},
    {1820, 274, 626, 64, 5, [](const core::GraphSimulationState&) { return core::GraphSimDisplayMode == 4; },
     kGraphModeOn},
    {1814, 342, 626, 70, 5, [](const core::GraphSimulationState& s) { return s.ImageGraphOn != 0; },
     gfx::RGB(255, 50, 255)},
};

struct Button {
  int id;
  std::string_view text;
  int x, y, cx, cy;
};
// Starts 6 to the right of the cell's edge, which leaves room for the lamp there.
constexpr Button Cell(int id, std::string_view text, int column, int row) {
  return {id, text, CellX(column) + 6, CellY(row), 48, 18};
}
constexpr Button kButtons[] = {
    Cell(kOnMeasured, "On Measured", 0, 0),
    Cell(kOnWhite, "On White", 1, 0),
    Cell(kOnBlack, "On Black", 2, 0),
    Cell(kNumber, "Number", 0, 1),
    Cell(kDot, "Dot", 1, 1),
    Cell(kFlame, "Flame", 2, 1),
    Cell(kLine, "Line", 0, 2),
    Cell(kConnect, "Connect", 1, 2),
    Cell(kLimit, "Limit", 2, 2),
    Cell(kUpperLayer, "Upper Layer", 0, 3),
    Cell(kLowerLayer, "Lower Layer", 1, 3),
    Cell(kSort, "Sort", 2, 3),
    Cell(kControlRange, "Contorole Range", 0, 4),
    Cell(kStdReset, "Std Reset", 1, 4),
    Cell(kApproach, "Aproached CCM", 2, 4),
    Cell(kPrevious, "Previous", 0, 5),
    Cell(kSubstrate, "Substrate", 1, 5),
    Cell(kReset, "RESET", 2, 5),
    Cell(kShader, "Shader", 0, 6),
    Cell(kToCg, "to CG", 1, 6),
    Cell(kPalette, "Base Data Palett", 2, 6),
    Cell(kDetail, "Base Data Detail", 0, 7),
    {ui::IDOK, "OK", CellX(0) + 6, CellY(9), 76, 22},
    {ui::IDCANCEL, "Return", CellX(1) + 30, CellY(9), 76, 22},
    {kSingleDe, "Single DE", 2, 606, 64, 18},
    {kMultiDe, "Multi DE", 70, 606, 64, 18},
    {kRef1, "REF.1", 138, 606, 64, 18},
    {kRef2, "REF.2", 206, 606, 64, 18},
    {kShading, "Shading", 274, 606, 64, 18},
    {kImageGraph, "Image Graph", 342, 606, 70, 18},
};

// Has to match what BuildControls fills in: 4 frames, 45 controls in the amount rows, 12 in the
// sum rows, 30 buttons, 17 lamps, 4 view buttons, 3 view bars and 2 more bars make 117. Too small
// a count fails to compile, and too large a one leaves blank controls at the end.
constexpr int kControlCount = 4 + 15 * 3 + 6 * 2 + std::size(kButtons) + std::size(kLamps) + 4 + 3 + 2;

constexpr std::array<ui::ControlTemplate, kControlCount> BuildControls() {
  std::array<ui::ControlTemplate, kControlCount> c{};
  int n = 0;
  c[n++] = {kGraphFrame, ControlKind::kFrame, "", 2, 2, 600, 600};
  // The formula panel holds its 21 rows at their pitch and its lines at full width.
  c[n++] = {kFormulaFrame, ControlKind::kFrame, "", 606, 2, 280, 410};
  c[n++] = {kPatchFrame, ControlKind::kFrame, "", 606, 416, 280, 100};
  c[n++] = {kImageFrame, ControlKind::kFrame, "", 606, 520, 280, 162};
  for (int i = 0; i < 15; ++i) {
    // The edit spans x 890 to 942, the bar 944 to 1024 and the pick button 1026 to 1050. Edit and
    // bar ids run on from their first one, while the button ids come from a table.
    c[n++] = {kFirstAmountEdit + i, ControlKind::kEdit, "", kColumnX, RowY(i), 52, 16, kEditStyle};
    c[n++] = {kFirstAmountBar + i, ControlKind::kScrollBar, "", kColumnX + 54, RowY(i) + 1, 80, 14, ui::SBS_HORZ};
    c[n++] = {kPick[i], ControlKind::kButton, "-", kColumnX + 136, RowY(i), 24, 16, ui::WS_TABSTOP};
  }
  // Both lists keep the model's order after the slots: four classes, total, thickness.
  // ControlOfBar and EditOf follow the same order, so a row's edit and bar stand for the same
  // value.
  const int edits[6] = {kClassEdit[0], kClassEdit[1], kClassEdit[2], kClassEdit[3], kTotalEdit, kThicknessEdit};
  const int bars[6] = {kClassBar[0], kClassBar[1], kClassBar[2], kClassBar[3], kTotalBar, kThicknessBar};
  for (int r = 0; r < 6; ++r) {
    c[n++] = {edits[r], ControlKind::kEdit, "", kColumnX, RowY(15) + 8 + 18 * r, 52, 16, kEditStyle};
    c[n++] = {bars[r], ControlKind::kScrollBar, "", kColumnX + 54, RowY(15) + 9 + 18 * r, 80, 14, ui::SBS_HORZ};
  }
  for (const Button& b : kButtons) c[n++] = {b.id, ControlKind::kButton, b.text, b.x, b.y, b.cx, b.cy, ui::WS_TABSTOP};
  for (const Lamp& lamp : kLamps) c[n++] = {lamp.id, ControlKind::kFrame, "", lamp.x, lamp.y, lamp.cx, lamp.cy};
  const char* const kViews[4] = {"TRI", "AB", "LA", "LB"};
  // Relies on the four view button ids following each other in the order of these captions.
  for (int k = 0; k < 4; ++k)
    c[n++] = {graphs::kView3DButtonTri + k, ControlKind::kOwnerDrawButton, kViews[k], 420 + 41 * k, 604, 39, 38};
  c[n++] = {graphs::kView3DBarHorizontal, ControlKind::kScrollBar, "", kColumnX, 606, 100, 14, ui::SBS_HORZ};
  c[n++] = {graphs::kView3DBarMagnification, ControlKind::kScrollBar, "", kColumnX, 624, 100, 14, ui::SBS_HORZ};
  c[n++] = {graphs::kView3DBarVertical, ControlKind::kScrollBar, "", kColumnX + 106, 604, 14, 36, ui::SBS_VERT};
  c[n++] = {kGeometryBar, ControlKind::kScrollBar, "", kColumnX + 126, 604, 14, 36, ui::SBS_VERT};
  c[n++] = {kImageAngleBar, ControlKind::kScrollBar, "", kColumnX + 146, 604, 14, 36, ui::SBS_VERT};
  return c;
}

constexpr auto kControls = BuildControls();
constexpr ui::DialogTemplate kTemplate{kSimulateGraphDialogId,
                                       "Simulation",
                                       1054,
                                       686,
                                       "MS Shell Dlg",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls,
                                       true};

// Turns a scroll bar's id into the model's index: 0 to 14 for the amounts, then the four classes,
// the total and the thickness. The -1 tells the scroll handler that the bar is not one of the
// model's.
int ModelBarOf(int id) {
  if (id >= kFirstAmountBar && id < kFirstAmountBar + 15) return id - kFirstAmountBar;
  for (int c = 0; c < 4; ++c)
    if (id == kClassBar[c]) return kGraphClassBar0 + c;
  if (id == kTotalBar) return kGraphTotalBar;
  if (id == kThicknessBar) return kGraphThicknessBar;
  return -1;
}
// The reverse of ModelBarOf. It has no failure value: an index past the total comes out as the
// thickness bar, so callers must pass valid indexes.
int ControlOfBar(int bar) {
  if (bar < kGraphClassBar0) return kFirstAmountBar + bar;
  if (bar < kGraphTotalBar) return kClassBar[bar - kGraphClassBar0];
  return bar == kGraphTotalBar ? kTotalBar : kThicknessBar;
}
// Uses the bars' index order, so one number selects a value's bar, its edit and its text.
int EditOf(int index) {
  if (index < kGraphClassBar0) return kFirstAmountEdit + index;
  if (index < kGraphTotalBar) return kClassEdit[index - kGraphClassBar0];
  return index == kGraphTotalBar ? kTotalEdit : kThicknessEdit;
}

// A reference into the current job itself: what is assigned through it changes the work, not a
// copy.
core::WorkRecord& Work() { return engine::CurrentJob(); }

// The pick the characteristics chart centres on: a colorant of one class.
void MarkPick(int cls, int number) {
  // Class and number belong together, as a number alone does not tell which class's colorant is
  // meant.
  core::CharactorState.pick[0] = cls;
  core::MarkedColorant = number;
}

}  // namespace

// Two coat types are kept apart: the model simulates with the first, and the work's own code is
// held back for saving the substrate.
CZQSimulate2::CZQSimulate2(int coat_type, int own_coat_type, ui::Window parent)
    : GraphViewDialog(kTemplate, parent,
                      {graphs::kOwnerGraphSimulation,
                       kGraphFrame,
                       {2, 2},
                       true,
                       [] { return core::GraphSimDisplayMode; },
                       2,
                       5000.0,
                       0.0}),
      model_(coat_type),
      own_coat_type_(own_coat_type) {
  // The model puts its questions and messages through these two callbacks. Both hold this window's
  // address, so the object must stay where it is for as long as the model may call them.
  model_.SetPrompts(
      [this](const char* q) { return MessageBox(q, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES; },
      [this](const char* m) { MessageBox(m, "", platform::prompt::MB_OK); });
}

CZQSimulate2::~CZQSimulate2() {
  // The renderer is released only if this window obtained it, so a failed start is not followed by
  // a release.
  if (renderer_) graphs::ReleaseAppearanceRenderer();
}

void CZQSimulate2::DoDataExchange(ui::DataExchange& dx) {
  // The same list serves both directions: UpdateData(true) reads the 21 edits into the texts and
  // UpdateData(false) writes them out.
  for (int i = 0; i < 21; ++i) ui::DDX_Text(dx, EditOf(i), texts_[static_cast<std::size_t>(i)]);
}

bool CZQSimulate2::OnInitDialog() {
  Dialog::OnInitDialog();
  // The flag keeps the start of the renderer to one success, to be matched by the one release in
  // the destructor.
  if (!renderer_) renderer_ = graphs::InitAppearanceRenderer();
  view_.Create();
  GetDlgItem(kSort).EnableWindow(false);
  // Opening the model comes before the bars and the first Refresh, since those draw from the state
  // it sets up.
  const GraphOpenState open = model_.Open();
  GetDlgItem(kUpperLayer).EnableWindow(open.layer_buttons);
  GetDlgItem(kLowerLayer).EnableWindow(open.layer_buttons);
  const int geometries = std::max(core::MeasureConditions.GeometryCount - 1, 0);
  // The maximum is the last geometry's index and the page is the five shown, so the furthest
  // position is the count less 5. With 6 geometries the maximum is 5 and the bar can stand at 0 or
  // 1, the same limit OnVScroll works out.
  colordiff::SetBarRange(GetDlgItem<ui::ScrollBar>(kGeometryBar), geometries, 5, 0);
  const int type = core::MeasureConditions.MeasureType;
  // The value is the last angle's index, not the number of angles: 0 leaves a single angle, 1 two
  // and 2 three.
  colordiff::SetBarRange(GetDlgItem<ui::ScrollBar>(kImageAngleBar),
                         type <= 2                ? 0
                         : type == 6 || type == 8 ? 2
                                                  : 1,
                         1, 0);
  view_.Preset(graphs::ViewButton::kTri);
  Refresh(true);
  // The window is set up and drawn before it is closed. EndDialog ends the modal loop, not this
  // function, so the normal return still follows.
  if (open.substrate_wrong) EndDialog(ui::IDCANCEL);
  return true;
}

// Enter runs OK as the button does.
void CZQSimulate2::OnOK() {
  // Text still standing in the edits is read first. With an outcome other than stored the window
  // stays open and the work on the formula can go on.
  UpdateData(true);
  if (model_.Store() == GraphStoreOutcome::kStored) EndDialog(ui::IDOK);
}

void CZQSimulate2::ApplyBars() {
  MirrorBars(model_.bars(), ControlOfBar);
  // Without a formula form the slot edits keep what they hold.
  const auto texts = model_.AmountTexts();
  // The slot texts come first in the array, so starting behind them updates the class, total and
  // thickness texts alone.
  const std::size_t first = model_.grouped_form() || model_.slot_form() ? 0 : kGraphSlotBars;
  std::copy(texts.begin() + static_cast<std::ptrdiff_t>(first), texts.end(),
            texts_.begin() + static_cast<std::ptrdiff_t>(first));
  // Writes all 21 edits, so the texts have to be up to date before this. Typing that was not taken
  // over by the model is replaced here.
  UpdateData(false);
}

// Each panel is drawn from the model's state, so a handler has to finish its change before calling
// this. The flag raised for a full redraw is read by several of the painters and must stay up
// until the last has run.
void CZQSimulate2::Refresh(bool full) {
  core::GraphSimulationState& s = model_.state();
  if (full) s.ImageRedraw = 1;
  DrawGraph();
  DrawFormulaPanel();
  PaintPatchPanel();
  ApplyBars();
  PaintIndicators();
  PaintImagePanel();
  // Dropped at the end so that a later small change paints over the picture instead of starting on
  // a cleared one.
  s.ImageRedraw = 0;
}

void CZQSimulate2::OnPaint() {
  // Nothing is drawn through this object, but creating it marks the window's area as painted;
  // without it Windows would keep sending paint messages. The panels draw through the frames' own
  // device contexts.
  ui::PaintDC dc(*this);
  Refresh(true);
}

void CZQSimulate2::DrawGraph() {
  ui::Window frame = GetDlgItem(kGraphFrame);
  const core::GraphSimulationState& s = model_.state();
  const core::WorkRecord& work = Work();
  // The clamp keeps the background a valid index into the lists below, which are ordered measured,
  // white, black.
  const int b = std::clamp(s.BackgroundMode, 0, 2);
  const core::AngleSpectra* spectra[3] = {&s.SimSpectra, &s.SimOnWhiteSpectra, &s.SimOnBlackSpectra};
  const int mode = core::GraphSimDisplayMode;
  // Modes 2 and 4 are handed the frame window itself and the prediction over the measured
  // substrate, so the background choice does not affect them. Modes 0, 1 and 3 draw on a device
  // context taken here and follow the background.
  if (mode == 2) {
    PaintAngleGraph(frame, work.TargetSpectra, s.SimSpectra);
  } else if (mode == 4) {
    core::TextureValues target{};
    std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), target.begin());
    PaintShadingPair(frame, work.TargetSpectra, s.SimSpectra, target, s.SimTexture, s.ImageRedraw == 1);
  } else if (auto dc = frame.GetDC()) {
    const gfx::Rect r = frame.GetClientRect();
    if (mode == 0 || mode == 1) {
      // The sparkle rows follow the background like every other value of the graph: a background
      // changes every value, label and table there, and a sparkle over the substrate beside
      // colours over white would compare two different samples.
      const core::TextureValues* texture[3] = {&s.SimTexture, &s.SimTextureOnWhite, &s.SimTextureOnBlack};
      PaintWorkColourSpaceGraph(*dc, {r.right, r.bottom},
                                {spectra[b], texture[b]->data(), s.SimGloss[0], model_.coat_type()}, mode == 1,
                                s.FirstGeometryShown, s.PlotOptions);
    } else if (mode == 3) {
      PaintSpectralMaps(*dc, {r.right, r.bottom}, work.TargetSpectra, *spectra[b], s.FirstGeometryShown,
                        s.ImageRedraw == 1);
    }
  }
  // Done after the graph in every mode, so an open view popup shows the axes of the view just
  // drawn.
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

void CZQSimulate2::DrawFormulaPanel() {
  const core::GraphSimulationState& s = model_.state();
  const int coat = model_.coat_type();
  // Repainted after every change: the amounts stay those the dialog opened with, but the
  // colorants, the shown layer's totals and its thickness follow the working formula.
  ui::Window frame = GetDlgItem(kFormulaFrame);
  auto dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect r = frame.GetClientRect();
  int entry_of_row[15], layer_of_entry[15];
  // The two lists are indexed differently: the first by the row on screen, the second by the
  // formula's entry. If row 0 shows entry 5, that row's layer is found at layer_of_entry[5].
  for (int i = 0; i < 15; ++i) {
    entry_of_row[i] = model_.grouped_form() ? model_.EntryOfSlot(i) : i;
    layer_of_entry[i] = model_.grouped_form() ? model_.LayerOfEntry(i) : 0;
  }
  PaintCoatWiseFormulaPanel(*dc, {r.right, r.bottom}, s, coat, entry_of_row, layer_of_entry);
}

// The target's and the trial's flake pictures side by side over the backing's colour.
void CZQSimulate2::PaintPatchPanel() {
  const core::GraphSimulationState& s = model_.state();
  const core::WorkRecord& work = Work();
  const int b = std::clamp(s.BackgroundMode, 0, 2);
  // Backing and trial are picked with the same index, so the order of the two lists must agree: a
  // prediction over white has to lie on the white backing. The target is the same for all three.
  const core::AngleSpectra* backing[3] = {&work.SubstrateSpectra, &core::StdSubstrateSpectraW,
                                          &core::StdSubstrateSpectraB};
  const core::AngleSpectra* trial[3] = {&s.SimSpectra, &s.SimOnWhiteSpectra, &s.SimOnBlackSpectra};
  PaintFlakePair(GetDlgItem(kPatchFrame), work.TargetSpectra, *trial[b], *backing[b], s.ImageRedraw == 1);
}

void CZQSimulate2::PaintImagePanel() {
  ui::Window frame = GetDlgItem(kImageFrame);
  auto dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect r = frame.GetClientRect();
  const core::GraphSimulationState& s = model_.state();
  core::WorkRecord& work = Work();
  // Any value other than 0 and 1 leaves the frame as it was.
  if (s.ImageGraphOn == 1) {
    core::TextureValues target{};
    std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), target.begin());
    // The models that report the full texture figures have the 75 degree values.
    const bool full = instruments::TraitsOf(core::CurrentInstrumentModel).texture == instruments::TextureFigures::kFull;
    PaintTextureChart(*dc, {r.right, r.bottom}, target, s.SimTexture, full, s.ImageRedraw == 1);
  } else if (s.ImageGraphOn == 0) {
    graphs::ImageBandPanelInput in;
    // The bands of the film over the measured substrate, whatever background the graph shows.
    const int a = std::clamp(s.ImageAngleIndex, 0, 2);
    for (int k = 0; k < core::kGraphImageBands; ++k) {
      in.target[k] = work.ImageStats.Rows[a][3][k];
      in.prediction[k] = s.SimImageBands[a][k];
    }
    in.target_gloss = work.ImageValues[0];
    in.predicted_gloss = s.SimGloss[0];
    in.graph_simulation = true;
    in.origin_x_fraction = 1.0f / 15.0f;
    in.caption_height = 24;
    in.band_caption = "Laplacian Filter";
    in.gloss_caption = "Gloss";
    graphs::PaintImageBandPanel(*dc, {r.right, r.bottom}, in);
  }
}

void CZQSimulate2::PaintIndicators() {
  const core::GraphSimulationState& s = model_.state();
  // The lamps are plain frames coloured by hand, so they do not follow the state on their own: a
  // handler that changes a mode, option or layer has to lead here. An unlit lamp is painted black.
  for (const Lamp& lamp : kLamps) {
    ui::Window control = GetDlgItem(lamp.id);
    auto dc = control.GetDC();
    if (dc) dc->FillSolidRect(control.GetClientRect(), lamp.lit(s) ? lamp.on : gfx::RGB(0, 0, 0));
  }
}

// --- Edits and bars.

void CZQSimulate2::OnKillFocusAmount(int id) {
  // The edit ids are consecutive, so the difference is the row, which also indexes the texts
  // because the amounts come first.
  const int slot = id - kFirstAmountEdit;
  // An empty slot of the slot form takes nothing: what was typed stays until the edits are
  // written again.
  if (model_.slot_form() && model_.state().SimSlots.Ids[slot] == -1) return;
  // A text that is not taken ends here, with neither the model nor the picture changed.
  if (!TakeTypedBox(texts_[static_cast<std::size_t>(slot)], kAmountBox)) return;
  model_.EnterAmount(slot, texts_[static_cast<std::size_t>(slot)]);
  // This also writes the edits anew, so the box ends up showing the model's own text for the
  // amount.
  Refresh(false);
}

void CZQSimulate2::OnKillFocusClass(int id) {
  for (int c = 0; c < 4; ++c) {
    // The loop finds the class whose edit lost the focus, so the class ids need not follow each
    // other.
    if (id != kClassEdit[c]) continue;
    const auto box = static_cast<std::size_t>(kGraphClassBar0 + c);
    if (!TakeTypedBox(texts_[box], kShareBox)) return;
    model_.EnterClassSum(c, texts_[box]);
  }
  Refresh(false);
}

void CZQSimulate2::OnKillFocusTotal() {
  if (!TakeTypedBox(texts_[kGraphTotalBar], kShareBox)) return;
  model_.EnterLayerTotal(texts_[kGraphTotalBar]);
  Refresh(false);
}

void CZQSimulate2::OnKillFocusThickness() {
  // The thickness has a box description of its own, unlike the total, which shares one with the
  // class sums.
  if (!TakeTypedBox(texts_[kGraphThicknessBar], kThicknessBox)) return;
  model_.EnterThickness(texts_[kGraphThicknessBar]);
  Refresh(false);
}

void CZQSimulate2::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  // Without a formula form of its own the window has no bar to move, the view's included.
  if (!model_.grouped_form() && !model_.slot_form()) return;
  // The 3-D view gets the message first and reports whether the bar was one of its own; the
  // model's bars are looked up after that.
  if (view_.HScroll(code, pos, bar)) return;
  const int index = ModelBarOf(bar.GetDlgCtrlID());
  if (index < 0) return;
  ui::ScrollInfo info;
  // The position before the move is read from the control, as the message carries a code and a
  // thumb position but not where the bar stood.
  bar.GetScrollInfo(&info);
  // The amount bars step by 10 in the trough, a tenth of their page.
  const auto target = ui::ScrollTarget(code, pos, info.nPos, 10, model_.HandlerBound(index));
  if (!target) return;
  const bool moved = model_.MoveBar(index, *target);
  // A locked bar snaps back to 0 and the slot form's thickness waits for the next refresh:
  // either way only the bar itself changes.
  if (!moved || (model_.slot_form() && index == kGraphThicknessBar)) {
    // The position comes from the model and not from the mouse, so the bar shows what was really
    // accepted.
    bar.SetScrollPos(model_.bars()[static_cast<std::size_t>(index)].pos, true);
    return;
  }
  Refresh(false);
}

void CZQSimulate2::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.VScroll(code, pos, bar)) return;
  const int id = bar.GetDlgCtrlID();
  // Both bars share the rest of the function, so any other vertical bar has to be turned away
  // here.
  if (id != kGeometryBar && id != kImageAngleBar) return;
  ui::ScrollInfo info;
  bar.GetScrollInfo(&info);
  // A page of the geometry bar is two geometries, of the image bar one angle; the image bar
  // has no ends to jump to. A code that does not move the bar keeps its position, and the
  // rest runs as for any other.
  const int target = ViewBarTarget(id == kImageAngleBar, code, pos, info.nPos, info.nMax).value_or(info.nPos);
  core::GraphSimulationState& s = model_.state();
  const int k = id == kGeometryBar ? 0 : 1;
  // Five geometries are shown at once, so with 6 the first one shown may be 0 or 1, and with 5 or
  // fewer it stays 0. The image bar runs to its own last angle.
  const int last = k == 0 ? std::max(core::MeasureConditions.GeometryCount - 5, 0) : info.nMax;
  const int position = std::clamp(target, 0, last);
  // Scrolling sends further codes without a new position, such as the one at the end of a drag;
  // for those the bar and its panel are left alone.
  if (position != s.GraphScrollLast[k]) {
    bar.SetScrollPos(position, true);
    (k == 0 ? s.FirstGeometryShown : s.ImageAngleIndex) = position;
    if (k == 0)
      DrawGraph();
    else
      PaintImagePanel();
  }
  s.GraphScrollLast[k] = position;
  if (k == 1) DrawGraph();
}

// --- Buttons.

void CZQSimulate2::OnBackground(int id) {
  core::GraphSimulationState& s = model_.state();
  // No new prediction is needed: the state holds the spectra over all three backgrounds, and this
  // merely selects among them.
  s.BackgroundMode = id == kOnMeasured ? 0 : id == kOnWhite ? 1 : 2;
  DrawGraph();
  // Raised after the graph is drawn and dropped again before the image panel. It is meant for the
  // patch, whose backing colour changes with the background and is laid down on a full repaint
  // alone.
  s.ImageRedraw = 1;
  PaintPatchPanel();
  s.ImageRedraw = 0;
  PaintIndicators();
  PaintImagePanel();
}

void CZQSimulate2::OnPlotOption(int id) {
  // The order of the ids is the index into the plot options, and the lamps and the graph use the
  // same numbering. A new option has to be added in all these places.
  const int ids[6] = {kNumber, kDot, kFlame, kLine, kConnect, kLimit};
  for (int k = 0; k < 6; ++k)
    if (ids[k] == id) model_.state().PlotOptions[k] = model_.state().PlotOptions[k] == 1 ? 0 : 1;
  DrawGraph();
  PaintIndicators();
}

void CZQSimulate2::OnGraphMode(int id) {
  // Single DE, Multi DE, REF.1 and REF.2 need consecutive ids to give modes 0 to 3; Shading lies
  // outside that run and is set to 4 by hand.
  const int mode = id == kShading ? 4 : id - kSingleDe;
  // Pressing the current mode's button changes nothing, so a view the user has turned is not set
  // back.
  if (core::GraphSimDisplayMode == mode) return;
  core::GraphSimDisplayMode = mode;
  // A new view starts on a cleared picture. The spectral and shading graphs keep the 3-D view
  // as it stands, so a turned or magnified view survives a look at them.
  model_.state().ImageRedraw = 1;
  // For modes 0 to 2 the redraw is left to the preset; the other two call DrawGraph themselves.
  // The flag has to be up before either.
  if (mode <= 2)
    view_.Preset(graphs::ViewButton::kTri);
  else
    DrawGraph();
  model_.state().ImageRedraw = 0;
  PaintIndicators();
}

void CZQSimulate2::OnImageGraph() {
  core::GraphSimulationState& s = model_.state();
  s.ImageGraphOn = s.ImageGraphOn == 0 ? 1 : 0;
  // The two pictures share one frame, so the new one must start cleared or parts of the other
  // would remain around it.
  s.ImageRedraw = 1;
  PaintImagePanel();
  s.ImageRedraw = 0;
  PaintIndicators();
}

void CZQSimulate2::OnReset() {
  model_.Reset();
  Refresh(true);
}

void CZQSimulate2::OnPrevious() {
  // A false answer from the model means that nothing changed, and the repaint is saved.
  if (model_.Previous()) Refresh(true);
}

void CZQSimulate2::OnLayer(int id) {
  if (model_.SelectLayer(id == kUpperLayer ? 1 : 0)) Refresh(true);
}

void CZQSimulate2::OnPick(int id) {
  // The button's place in the id table is its row. An id that is not in the table gives the
  // table's length, and the next line turns it away.
  const int slot = static_cast<int>(std::find(std::begin(kPick), std::end(kPick), id) - std::begin(kPick));
  if (slot >= 15) return;
  core::GraphSimulationState& s = model_.state();
  if (model_.slot_form()) {
    // A slot may hold any class, so the class is asked for first. In the grouped form the entry
    // fixes the class and the question falls away.
    const int cls = AskColorantClass();
    if (cls < 0) return;
    s.SimSlots.Classes[slot] = static_cast<std::uint8_t>(cls);
    // The picker opens at, and marks, the colorant the button stands for; the chart its
    // Option opens centres on it, so it needs the class as well as the number.
    MarkPick(cls, s.SimSlots.Ids[slot]);
    const auto picked = PickColorantOfClass(cls, std::nullopt);
    if (!picked) return;
    // The number may be -1, for a choice without a name, and is passed on as it is; leaving the
    // picker without a choice has already returned above.
    model_.PickColorant(slot, *picked, cls);
  } else {
    const int entry = model_.EntryOfSlot(slot);
    // A coat type without formula rows has no entry the pick could change: the picker is not
    // opened for a choice that would be dropped.
    if (entry < 0) return;
    MarkPick(graph_support::ClassOfEntry(entry), s.SimFormula.Ids[entry]);
    const auto picked = PickColorantOfClass(graph_support::ClassOfEntry(entry), s.SimFormula.Ids[entry]);
    if (!picked) return;
    model_.PickColorant(slot, *picked);
  }
  Refresh(true);
}

void CZQSimulate2::OnControlRange() {
  model_.ControlRange();
  Refresh(false);
}

void CZQSimulate2::OnStdReset() {
  model_.StdReset();
  Refresh(false);
}

void CZQSimulate2::OnApproach() {
  model_.Approach();
  Refresh(false);
}

// The geometry and image-angle bars keep their places: they stand for the geometry and the
// angle the graphs still show.
void CZQSimulate2::OnSort() {
  model_.Sort();
  view_.ResetBars();
  Refresh(true);
}

void CZQSimulate2::OnCompanion(int id) {
  const core::GraphSimulationState& s = model_.state();
  const int b = std::clamp(s.BackgroundMode, 0, 2);
  switch (id) {
    case kPalette:
      colourtools::RunColourPalette(0);  // the primary colorants
      break;
    // The background's spectra and texture are chosen with one index so that they describe the
    // same sample. The gloss is a single value for all backgrounds.
    case kShader: {
      const core::AngleSpectra* spectra[3] = {&s.SimSpectra, &s.SimOnWhiteSpectra, &s.SimOnBlackSpectra};
      // The sparkle rows follow the background like every other value of the graph: a background
      // changes every value, label and table there, and a sparkle over the substrate beside
      // colours over white would compare two different samples.
      const core::TextureValues* texture[3] = {&s.SimTexture, &s.SimTextureOnWhite, &s.SimTextureOnBlack};
      ShowInShaderViewer(*spectra[b], *texture[b], s.SimGloss[0]);
      break;
    }
    case kToCg:
      // Always the prediction over the measured substrate.
      ExportToCg(s.SimSpectra, s.SimImageBands, s.SimGloss[0], s.SimTexture);
      break;
    // Reached by the detail button, and by any other id that lies in the range from palette to
    // detail in the message map.
    default:
      primarydata::RunBaseDataDetail();
      break;
  }
}

// "Substrate": the work's substrate measured again. An accepted measurement is saved with the
// work under its own coat code and brings back the view the measurement window may have
// changed; the substrate predicted over stays the one of the opening.
void CZQSimulate2::OnSubstrate() {
  // The measurement window shares the global 3-D view state, so a copy is taken before it opens,
  // along with the positions of the three view bars.
  const core::View3DStateRecord view = core::View3DState;
  const int bars[3] = {graphs::kView3DBarHorizontal, graphs::kView3DBarVertical, graphs::kView3DBarMagnification};
  int positions[3];
  for (int k = 0; k < 3; ++k) positions[k] = GetDlgItem<ui::ScrollBar>(bars[k]).GetScrollPos();
  core::WorkRecord& w = Work();
  // The exchange takes a complete measurement; apart from the substrate's spectra, zeroed buffers
  // and an empty name are handed over.
  std::int16_t histogram[20][20][20] = {};
  float ranges[3][2] = {}, grid[4][7][14] = {}, rows[4][8] = {};
  char name[64] = {};
  constexpr int kSubstrateKind = 2, kPut = 0;
  core::ExchangeMeasurementData(kSubstrateKind, w.SubstrateSpectra, histogram, ranges, grid, rows, name, kPut, 0);
  int answer = ui::IDCANCEL;
  // Both measuring windows answer with OK or Cancel and leave their result in the same global, so
  // the rest does not depend on which one ran.
  if (core::DeltaEVariant == 20) {
    measurement::CZQMeasureDlgMarrett dialog;
    answer = dialog.DoModal();
  } else {
    measurement::CZQMeasureDlg dialog;
    answer = dialog.DoModal();
  }
  if (answer != ui::IDOK) return;
  // The new spectra and name go into the work before the write below, which saves the work as it
  // stands then.
  w.SubstrateSpectra = core::MeasurementResult.Spectra;
  platform::text::CopyToField(platform::text::FromField(core::MeasurementResult.Texts[0]), w.SubstrateName);
  {
    // The work carries its own coat type for the length of this block; the inner braces end that
    // before anything is redrawn.
    const graph_support::ScopedWorkCoatType own(own_coat_type_);
    core::AccessTargetData(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1), core::kTargetWrite);
  }
  // The view state and bars are put back before Refresh, so the graph is drawn from the angle it
  // had before the measurement.
  core::View3DState = view;
  for (int k = 0; k < 3; ++k) GetDlgItem<ui::ScrollBar>(bars[k]).SetScrollPos(positions[k], true);
  Refresh(true);
}

const ui::MessageMap* CZQSimulate2::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulate2>;
  // The chain goes on to Dialog and not to GraphViewDialog, so the view's mouse, wheel, redraw and
  // destroy handlers have to be listed here to be reached. Ranges of a single id are used where
  // the handler needs the id as an argument; Clicked handlers get none. A new button needs an
  // entry here as well as in the button table.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSimulate2::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, kFirstAmountEdit, kFirstAmountEdit + 14,
                          &CZQSimulate2::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, kClassEdit[0], kClassEdit[0], &CZQSimulate2::OnKillFocusClass),
          M::CommandRange(ui::Notify::kKillFocus, kClassEdit[1], kClassEdit[1], &CZQSimulate2::OnKillFocusClass),
          M::CommandRange(ui::Notify::kKillFocus, kClassEdit[2], kClassEdit[2], &CZQSimulate2::OnKillFocusClass),
          M::CommandRange(ui::Notify::kKillFocus, kClassEdit[3], kClassEdit[3], &CZQSimulate2::OnKillFocusClass),
          M::KillFocus(kTotalEdit, &CZQSimulate2::OnKillFocusTotal),
          M::KillFocus(kThicknessEdit, &CZQSimulate2::OnKillFocusThickness),
          M::HScroll(&CZQSimulate2::OnHScroll),
          M::VScroll(&CZQSimulate2::OnVScroll),
          M::ClickedRange(kOnMeasured, kOnWhite, &CZQSimulate2::OnBackground),
          M::ClickedRange(kOnBlack, kOnBlack, &CZQSimulate2::OnBackground),
          M::ClickedRange(graphs::kView3DButtonTri, graphs::kView3DButtonLb, &GraphViewDialog::OnViewButton),
          M::ClickedRange(kNumber, kNumber, &CZQSimulate2::OnPlotOption),
          M::ClickedRange(kDot, kDot, &CZQSimulate2::OnPlotOption),
          M::ClickedRange(kFlame, kFlame, &CZQSimulate2::OnPlotOption),
          M::ClickedRange(kLine, kLine, &CZQSimulate2::OnPlotOption),
          M::ClickedRange(kConnect, kConnect, &CZQSimulate2::OnPlotOption),
          M::ClickedRange(kLimit, kLimit, &CZQSimulate2::OnPlotOption),
          M::ClickedRange(kSingleDe, kRef2, &CZQSimulate2::OnGraphMode),
          M::ClickedRange(kShading, kShading, &CZQSimulate2::OnGraphMode),
          M::Clicked(kImageGraph, &CZQSimulate2::OnImageGraph),
          M::Clicked(kReset, &CZQSimulate2::OnReset),
          M::Clicked(kPrevious, &CZQSimulate2::OnPrevious),
          M::ClickedRange(kUpperLayer, kUpperLayer, &CZQSimulate2::OnLayer),
          M::ClickedRange(kLowerLayer, kLowerLayer, &CZQSimulate2::OnLayer),
          M::ClickedRange(kFirstPick, kFirstPick + 14, &CZQSimulate2::OnPick),
          M::Clicked(kControlRange, &CZQSimulate2::OnControlRange),
          M::Clicked(kStdReset, &CZQSimulate2::OnStdReset),
          M::Clicked(kApproach, &CZQSimulate2::OnApproach),
          M::Clicked(kSort, &CZQSimulate2::OnSort),
          M::ClickedRange(kPalette, kDetail, &CZQSimulate2::OnCompanion),
          M::ClickedRange(kShader, kShader, &CZQSimulate2::OnCompanion),
          M::ClickedRange(kToCg, kToCg, &CZQSimulate2::OnCompanion),
          M::Clicked(kSubstrate, &CZQSimulate2::OnSubstrate),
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

// Returns how the window was left: OK after the formula was stored, Cancel otherwise. The first
// coat type is the one simulated, the second the code the work is saved under.
int RunSimulateGraph(int coat_type, int own_coat_type) {
  CZQSimulate2 dlg(coat_type, own_coat_type);
  return dlg.DoModal();
}

// Simulates under the coat type the current work carries at the time of the call.
int RunSimulateGraph(int own_coat_type) { return RunSimulateGraph(engine::CurrentJob().CoatType, own_coat_type); }

}  // namespace gui::simulation
