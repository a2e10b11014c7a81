/*
 * Runs a modal dialog in which a formula's row amounts are edited by box or scroll bar and the
 * predicted result is redrawn beside the target. The compile-time tables at the top describe its
 * controls, and most handlers pass their input to core_, which owns the rules and answers with a
 * mask of repaint bits. Refresh turns that mask into calls to the painters, which read the working
 * state, the current job and the global measurement tables afresh. Initialise has to run before
 * anything is shown, and closing goes through Store or Leave. FullRedrawFlag is raised around
 * repaints that must also clear what the difference panel showed before.
 */
#include "gui/simulation/thickness/cost_dialog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/picture_face.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/graphs/thickness_painters.h"
#include "gui/simulation/companions.h"
#include "gui/simulation/formula_lines.h"
#include "gui/simulation/open.h"
#include "gui/simulation/thickness/cost_edition.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/data_exchange.h"

namespace gui::simulation::thickness {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace rdm;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kAmountStyle = ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
// Row tops in dialog units, alternately 16 and 15 apart. The edit box, bar and pick button of a
// row take their y from the same entry, so they stay aligned when one changes.
constexpr int kRowY[kRows] = {24,  40,  55,  71,  86,  102, 117, 133, 148, 164, 179, 195,
                              210, 226, 241, 257, 272, 288, 303, 319, 334, 349, 364};

// Ties a frame's id to the test that lights it. The lambdas in the table capture nothing, so they
// convert to plain function pointers and the table can stay constexpr.
struct Lamp {
  int id;
  bool (*lit)(const core::ManualSimulationState&);
};
using S = core::ManualSimulationState;
// The first four entries test one mode word and the next two another, so at most one lamp of each
// group is lit, and a value outside the listed ones lights none.
constexpr Lamp kLamps[] = {
    {1041, [](const S& s) { return s.BackgroundMode == 0; }}, {1042, [](const S& s) { return s.BackgroundMode == 1; }},
    {1044, [](const S& s) { return s.BackgroundMode == 2; }}, {1048, [](const S& s) { return s.BackgroundMode == 3; }},
    {1050, [](const S& s) { return s.AmountMode == 0; }},     {1054, [](const S& s) { return s.AmountMode == 1; }},
    {1055, [](const S& s) { return s.AddOnly == 1; }},        {1069, [](const S& s) { return s.RelativeFlag == 1; }},
};
// Kept apart from kLamps because these three have three colours and depend on their position in
// the array, which a yes-or-no test cannot express.
constexpr int kOriginLamps[3] = {1061, 1062, 1063};

struct Button {
  int id;
  std::string_view text;
  int x, y, cx, cy;
};
// Every button is hidden: the face's click areas and the keyboard reach them.
constexpr Button kButtons[] = {
    {ui::IDOK, "OK", 562, 418, 66, 42},
    {ui::IDCANCEL, "Return", 636, 418, 66, 42},
    {kReset, "RESET", 487, 418, 66, 42},
    {kOnMeasured, "On Measured", 600, 380, 40, 10},
    {kOnWhite, "On White", 600, 387, 40, 10},
    {kOnBlack, "On Black", 600, 397, 40, 10},
    {kWhiteBlack, "White/Black", 600, 407, 40, 10},
    {kAddOnly, "Add Only", 420, 380, 40, 10},
    {kPrevious, "PREVIOUS", 420, 390, 40, 10},
    {kCgOutput, "CG Output", 420, 400, 40, 10},
    {kMinimumDe, "MINIMUM DE", 420, 410, 40, 10},
    {kAccuracy, "Accuracy", 460, 380, 40, 10},
    {kPalette, "Base Data Paletto", 460, 390, 40, 10},
    {kDetail, "Base Data Detail", 460, 400, 40, 10},
    {kPercentMode, "% Mode", 500, 380, 40, 10},
    {kQuantityMode, "Quanity Mode", 500, 390, 40, 10},
    {kRelative, "Relative", 500, 400, 40, 10},
    {kRisk, "Correction  Risk", 500, 410, 40, 10},
};

// Must equal the number of entries BuildControls writes: the anchor and three frames, a box and a
// bar per row, the pick buttons, the button and lamp tables, three origin lamps, two small frames,
// two view bars and two labels. One too few stops the build, as the write past the array is not a
// constant expression; one too many compiles and leaves an empty control at the end.
constexpr int kControlCount = 4 + 2 * kRows + kSlotRows + static_cast<int>(std::size(kButtons)) +
                              static_cast<int>(std::size(kLamps)) + 3 + 2 + 2 + 2;

// Runs at compile time, with n as the next free entry. A control added here needs its share in
// kControlCount too.
constexpr std::array<ui::ControlTemplate, kControlCount> BuildControls() {
  std::array<ui::ControlTemplate, kControlCount> c{};
  int n = 0;
  c[n++] = {kFaceAnchor, ControlKind::kStatic, "", 0, 0, 6, 7};
  c[n++] = {kGraphFrame, ControlKind::kFrame, "", 0, 12, 218, 457};
  c[n++] = {kDifferenceFrame, ControlKind::kFrame, "", 225, 36, 188, 411};
  c[n++] = {kFormulaFrame, ControlKind::kFrame, "", 457, 22, 135, 361};
  for (int row = 0; row < kRows; ++row) {
    c[n++] = {kRowEdit[row], ControlKind::kEdit, "", 599, kRowY[row], 30, 14, kAmountStyle};
    c[n++] = {kRowBar[row], ControlKind::kScrollBar, "", 633, kRowY[row] + 1, 60, 12, ui::SBS_HORZ};
  }
  // Only the first kSlotRows rows get a pick button. Their ids run on from kFirstPick without
  // gaps, since OnCompanion finds the row by subtracting kFirstPick from the id.
  for (int row = 0; row < kSlotRows; ++row)
    c[n++] = {kFirstPick + row, ControlKind::kButton, "-", 694, kRowY[row] + 1, 10, 12, 0, 0, ui::kHidden};
  for (const Button& b : kButtons)
    c[n++] = {b.id,   b.id == ui::IDOK ? ControlKind::kDefButton : ControlKind::kButton,
              b.text, b.x,
              b.y,    b.cx,
              b.cy,   0,
              0,      ui::kHidden};
  for (int k = 0; k < static_cast<int>(std::size(kLamps)); ++k)
    c[n++] = {kLamps[k].id, ControlKind::kFrame, "", 420 + 6 * k, 460, 5, 6, 0, 0, ui::kHidden};
  for (int k = 0; k < 3; ++k)
    c[n++] = {kOriginLamps[k], ControlKind::kFrame, "", 480 + 6 * k, 460, 5, 6, 0, 0, ui::kHidden};
  c[n++] = {kBatchFrame, ControlKind::kFrame, "", 650, 397, 9, 10, 0, 0, ui::kHidden};
  c[n++] = {kBandFrame, ControlKind::kFrame, "", 650, 387, 9, 10, 0, 0, ui::kHidden};
  c[n++] = {kAngleBar, ControlKind::kScrollBar, "", 463, 423, 8, 24, ui::SBS_VERT, 0, ui::kHidden};
  c[n++] = {kImageBar, ControlKind::kScrollBar, "", 471, 423, 8, 24, ui::SBS_VERT, 0, ui::kHidden};
  c[n++] = {-1, ControlKind::kStatic, "ANGL", 460, 412, 16, 9, 0, 0, ui::kHidden};
  c[n++] = {-1, ControlKind::kStatic, "IMG", 472, 412, 16, 9, 0, 0, ui::kHidden};
  return c;
}

constexpr auto kControls = BuildControls();
constexpr ui::DialogTemplate kTemplate{kCostDialogId,
                                       "Simulation",
                                       705,
                                       482,
                                       "MS UI Gothic",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// Gives the position of an id in a row table, or -1 when it is not there; the handlers use that to
// ignore controls that are not amount rows.
int IndexOf(std::span<const int> ids, int id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Returns a reference to the current job and is called anew at each use, so no painter or handler
// keeps a job from an earlier event.
core::WorkRecord& Work() { return engine::CurrentJob(); }

// A client rectangle starts at 0,0, so its right and bottom are already the width and height.
gfx::Size ClientSize(ui::Window w) {
  const gfx::Rect r = w.GetClientRect();
  return {r.right, r.bottom};
}

}  // namespace

// Draws the stand-by picture from the same kClickAreas table that the clicks are meant for, so the
// drawn buttons follow any change to the areas. The table counts from 0 while the area numbers
// count from 1, hence the "- 1" on the named areas; the colorant loop starts at 0 and needs none.
gfx::Image DrawnCostFace(int width, int height) {
  auto rect = [](int area) {
    const ClickArea& a = kClickAreas[area];
    return ClickRect{a.left, a.top, a.right, a.bottom};
  };
  std::vector<DrawnButton> buttons;
  for (int k = 0; k < kColorantAreas; ++k) buttons.push_back({rect(k), "-", gfx::RGB(90, 96, 110)});
  buttons.push_back({rect(kResetArea - 1), "RESET", gfx::RGB(70, 110, 150)});
  buttons.push_back({rect(kOkArea - 1), "OK", gfx::RGB(60, 140, 80)});
  buttons.push_back({rect(kReturnArea - 1), "Return", gfx::RGB(150, 80, 70)});
  return DrawnFace(width, height, "SIMULATION", buttons);
}

// The predictor and the prompts are set here so that they are in place before OnInitDialog calls
// Initialise.
CZQSimulateRdm::CZQSimulateRdm(ui::Window parent)
    : Dialog(kTemplate, parent), core_(core::SimulationState, kCostEdition) {
  core_.SetPredictor(PredictCostEdition);
  // The edition asks nothing; a refused store still says why. Its boxes are the program's
  // warning boxes, with the program's name and the exclamation icon.
  core_.SetPrompts([](const char*) { return true; },
                   [](const char* m) { ui::AppMessageBox(m, platform::prompt::MB_OK); });
}

// Works in both directions: UpdateData(true) brings the boxes into texts_, and UpdateData(false)
// writes texts_ into the boxes. All rows move together, so texts_ must be right for every row
// before a write.
void CZQSimulateRdm::DoDataExchange(ui::DataExchange& dx) {
  for (int row = 0; row < kRows; ++row) ui::DDX_Text(dx, kRowEdit[row], texts_[row]);
}

// Also called by OnReset while the dialog is open, so everything here has to bear being run again.
// The bars get their ranges first, then Initialise sets up the state, and only then are texts and
// bar positions taken from it.
bool CZQSimulateRdm::OnInitDialog() {
  Dialog::OnInitDialog();
  for (int row = 0; row < kRows; ++row) {
    ui::ScrollInfo info;
    // The bar's range ends at the row's own end or at kBarFullScale, whichever is smaller. With a
    // full scale of 1000, for instance, a row end of 400 gives 400 and one of 2500 gives 1000.
    info.nMax = std::min(core_.BarEnd(row), kBarFullScale);
    info.nPage = 100;
    GetDlgItem<ui::ScrollBar>(kRowBar[row]).SetScrollInfo(info);
  }
  // The argument is true when a reset was requested, which is how OnReset gets a different opening
  // from the same call.
  const OpenState open = core_.Initialise(core_.state().ResetRequest == 1);
  GetDlgItem(kMinimumDe).EnableWindow(open.minimum_de_enabled);
  InitViewBars(GetDlgItem<ui::ScrollBar>(kAngleBar), GetDlgItem<ui::ScrollBar>(kImageBar));
  // The language's face; without it a drawn one with the same click areas.
  face_ = gfx::Image{};
  if (!face_.Load(platform::fs::HostPath(FacePath(core::CurrentLanguage)))) {
    const gfx::Rect client = GetClientRect();
    face_ = DrawnCostFace(client.right, client.bottom);
  }
  // The first paint writes the texts again; they are written here as well because leaving a box
  // compares it with its member, which must hold this opening's text from the start.
  ShowTexts();
  // Positions come last because core_.bar(row) has to reflect what Initialise has just set up.
  for (int row = 0; row < kRows; ++row) GetDlgItem<ui::ScrollBar>(kRowBar[row]).SetScrollPos(core_.bar(row));
  return true;
}

// Brings texts_ up to date from the state where the amounts can be shown, then writes the boxes.
// The write happens in every case, so where texts_ was left alone the boxes receive the texts it
// already held.
void CZQSimulateRdm::ShowTexts() {
  // A coat type without amount rows leaves the boxes as they stand, and so does a mode word
  // outside its two values; the paint line without "Other" still empties that box.
  if (core_.HasAmountRows()) {
    if (core_.AmountModesInRange()) {
      texts_ = core_.AmountTexts();
      // Applied after the plain amount texts are made, since it adjusts that finished set for the
      // state and coat type; in the other order AmountTexts would overwrite its work.
      ApplyCostTextRules(texts_, core_.state(), Work().CoatType);
    } else if (OtherRowHidden(Work().CoatType)) {
      texts_[kOtherRow].clear();
    }
  }
  UpdateData(false);
}

// The framework's OK and Cancel take the same path as the buttons and click areas, so the keyboard
// cannot close the dialog without Store or Leave.
void CZQSimulateRdm::OnOK() { OnOkButton(); }
void CZQSimulateRdm::OnCancel() { OnReturn(); }

// The dialog closes with IDOK only when the store succeeded. Any other outcome leaves it open with
// the edited state intact for another try.
void CZQSimulateRdm::OnOkButton() {
  if (core_.Store() == StoreOutcome::kStored) EndDialog(ui::IDOK);
}

// Leave has to come before the base class closes the dialog, so that the core finishes with its
// state first. Nothing is stored on this path.
void CZQSimulateRdm::OnReturn() {
  core_.Leave();
  Dialog::OnCancel();
}

// The bars are set on every call, whatever the mask holds, because changing one row may move
// others. The remaining work follows the bits, and one bit may serve two painters: kRepaintImage
// alone draws both the difference panel and the amount bars.
void CZQSimulateRdm::Refresh(unsigned repaint) {
  for (int row = 0; row < kRows; ++row) GetDlgItem<ui::ScrollBar>(kRowBar[row]).SetScrollPos(core_.bar(row));
  if (repaint & kRepaintGraph) PaintSpectralGraphs();
  if (repaint & (kRepaintColumn | kRepaintImage)) PaintDifferencePanel();
  if (repaint & kRepaintFormula) PaintFormulaPanel();
  if (repaint & kRepaintTexts) ShowTexts();
  if (repaint & kRepaintLamps) PaintOptionLamps();
  if (repaint & kRepaintImage) PaintAmountBars();
  if (repaint & kRepaintBands) PaintImageBandChart();
}

// Draws the face at most once per paint. face_drawn_ is set only after the copy, so a failed GetDC
// leaves the face due at the next call.
void CZQSimulateRdm::DrawFace() {
  if (face_drawn_ || face_.IsNull()) return;
  auto dc = GetDlgItem(kFaceAnchor).GetDC();
  if (!dc) return;
  dc->BitBlt(0, 0, face_.Width(), face_.Height(), face_, 0, 0, gfx::SRCCOPY);
  face_drawn_ = true;
}

void CZQSimulateRdm::PaintSpectralGraphs() {
  ui::Window panel = GetDlgItem(kGraphFrame);
  auto dc = panel.GetDC();
  if (!dc) return;
  const core::ManualSimulationState& s = core_.state();
  const int t = core::CurrentHistoryStep;
  // The starting curve is the trial of the current history step. If that index is out of range,
  // the prediction of the current output is used, and if that is out of range too there is no
  // starting curve. A step of -1 with output 0 therefore shows OutputTable[0].
  const core::AngleSpectra* start = t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t].TrialSpectra
                                    : core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount
                                        ? &core::OutputTable[core::CurrentOutput].PredictedSpectra
                                        : nullptr;
  // Indexed by BackgroundMode. Mode 3 shows two predictions: the one over white goes in as the
  // main curve and the one over black through in.black.
  const core::AngleSpectra* shown[4] = {&s.PredictedOnMeasured, &s.PredictedOnWhite, &s.PredictedOnBlack,
                                        &s.PredictedOnWhite};
  graphs::SpectralGraphInput in;
  in.target = &Work().TargetSpectra;
  in.start = start;
  in.prediction = shown[std::clamp(s.BackgroundMode, 0, 3)];
  in.black = s.BackgroundMode == 3 ? &s.PredictedOnBlack : nullptr;
  in.geometries = core::MeasureConditions.GeometryCount;
  in.bands = core::MeasureConditions.BandCount;
  in.first_geometry = s.FirstShownGeometry;
  in.angles = core::MeasureConditions.AspecularAngles;
  in.font_region = 1;  // "Dotumche" in every language
  in.layout = &graphs::kCostSpectralLayout;
  graphs::PaintSpectralGraph(*dc, ClientSize(panel), in);
}

// DifferencePanelKind picks the view: 2 is texture, 1 the colour plane and 0 the image panel; any
// other value leaves the panel untouched. Texture is handled first because it needs no pair of
// spectra.
void CZQSimulateRdm::PaintDifferencePanel() {
  ui::Window panel = GetDlgItem(kDifferenceFrame);
  const core::ManualSimulationState& s = core_.state();
  const core::WorkRecord& work = Work();
  const bool clear = s.FullRedrawFlag == 1;
  if (s.DifferencePanelKind == 2) {
    core::TextureValues target{};
    std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), target.begin());
    graphs::PaintCostTexturePanel(panel, target, s.PredictedTexture[0], clear);
    return;
  }
  if (s.DifferencePanelKind != 0 && s.DifferencePanelKind != 1) return;
  // The compared pair: the target against the prediction over the chosen background, or
  // the prediction over white against it over black.
  const int b = std::clamp(s.BackgroundMode, 0, 3);
  const core::AngleSpectra* samples[4] = {&s.PredictedOnMeasured, &s.PredictedOnWhite, &s.PredictedOnBlack,
                                          &s.PredictedOnBlack};
  // In mode 3 the target drops out: the prediction over white becomes the standard and samples[3],
  // the prediction over black, is measured against it. In modes 0 to 2 the standard is the job's
  // target.
  const core::AngleSpectra& standard = b == 3 ? s.PredictedOnWhite : work.TargetSpectra;
  const graphs::CostDifferenceFigures figures =
      graphs::CompareCostPair(standard, *samples[b], core::MeasureConditions.GeometryCount);
  if (s.DifferencePanelKind == 1) {
    graphs::PaintCostColourPlane(panel, figures, clear);
    return;
  }
  graphs::CostImageInput in;
  in.target = &work.TargetSpectra;
  in.on_white = &s.PredictedOnWhite;
  in.on_black = &s.PredictedOnBlack;
  in.white = &core::StdSubstrateSpectraW;
  in.black = &core::StdSubstrateSpectraB;
  in.geometries = core::MeasureConditions.GeometryCount;
  graphs::PaintCostImagePanel(panel, figures, in, clear);
}

// Painted after every change, not only from the paint message: the panel's Dump, thickness
// and totals rows and its cost line follow the working state, so a skipped repaint would leave
// them stale.
void CZQSimulateRdm::PaintFormulaPanel() {
  const core::ManualSimulationState& s = core_.state();
  const int ct = Work().CoatType;
  const std::optional<graphs::FormulaPanelLines> lines = CostFormulaPanelLines(s, ct);
  // Without lines for this coat type the panel keeps what it shows; nothing is cleared.
  if (!lines) return;
  ui::Window panel = GetDlgItem(kFormulaFrame);
  auto dc = panel.GetDC();
  if (!dc) return;
  graphs::PaintFormulaPanel(*dc, ClientSize(panel), *lines);
  // The strips go on the same device context after the panel, because the panel's own drawing
  // would otherwise cover them.
  PaintSimulationFormulaStrips(*dc, s, ct, kCostFormulaPanel);
}

void CZQSimulateRdm::PaintOptionLamps() {
  const core::ManualSimulationState& s = core_.state();
  for (const Lamp& lamp : kLamps) {
    ui::Window control = GetDlgItem(lamp.id);
    if (auto dc = control.GetDC())
      dc->FillSolidRect(control.GetClientRect(), lamp.lit(s) ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
  for (int k = 0; k < 3; ++k) {
    ui::Window control = GetDlgItem(kOriginLamps[k]);
    // Origin 0 gives all three lamps the same muted green. Otherwise the lamp whose number matches
    // is bright green and the rest black: origin 2 lights 1062 only, and a value above 3 lights
    // none.
    const gfx::Color c = s.FormulaOrigin == 0       ? gfx::RGB(50, 150, 130)
                         : s.FormulaOrigin == k + 1 ? gfx::RGB(0, 220, 0)
                                                    : gfx::RGB(0, 0, 0);
    if (auto dc = control.GetDC()) dc->FillSolidRect(control.GetClientRect(), c);
  }
}

void CZQSimulateRdm::PaintAmountBars() {
  ui::Window panel = GetDlgItem(kBatchFrame);
  auto dc = panel.GetDC();
  if (!dc) return;
  const core::ManualSimulationState& s = core_.state();
  core::WorkRecord& work = Work();
  graphs::BatchGaugeValues v;
  v.quantity_mode = s.AmountMode == 1;
  v.target = engine::BatchSize(work);
  v.target_format = "Target = %8.2f";
  // Without a valid history step there is no earlier batch to show, so the current bar falls back
  // to the target size.
  const int t = core::CurrentHistoryStep;
  // The trial's batch before the additions the simulation is about.
  v.current = t >= 0 && t < core::kHistorySteps ? engine::WeightBeforeAdding(core::HistoryTable[t]) : v.target;
  v.next = s.CoatQuantity[0];
  v.dump = s.DumpQuantity[0];
  // With Add Only the class and Other bars show what is added; the dump stays the amount.
  const bool additions = s.AddOnly == 1;
  // With Add Only a class now at 120 whose base is 100 is shown as 20; without it, as 120. An
  // amount below its base gives a negative value, which is passed on as it is.
  for (int k = 0; k < 4; ++k) v.classes[k] = s.ClassQuantity[0][k] - (additions ? s.BaseClassQuantity[0][k] : 0.0);
  v.other = s.OtherQuantity[0] - (additions ? s.BaseOtherQuantity[0] : 0.0);
  v.other_shown = !OtherHidden();
  graphs::PaintBatchGauge(*dc, ClientSize(panel), v);
}

void CZQSimulateRdm::PaintImageBandChart() {
  ui::Window panel = GetDlgItem(kBandFrame);
  auto dc = panel.GetDC();
  if (!dc) return;
  const core::ManualSimulationState& s = core_.state();
  core::WorkRecord& work = Work();
  graphs::ImageBandPanelInput in;
  // The clamp keeps the angle inside the three used here, as it indexes both the job's statistics
  // and the prediction.
  const int a = std::clamp(s.ShownImageAngle, 0, 2);
  for (int b = 0; b < core::kImageBandCount; ++b) {
    in.target[b] = work.ImageStats.Rows[a][3][b];
    in.prediction[b] = s.PredictedImageBands[0][a][b];
  }
  in.bands_only = true;
  graphs::PaintImageBandPanel(*dc, ClientSize(panel), in);
}

// The scroll bars' colour requests do not repaint the dialog: the sliders are widgets above
// the face, which they never wipe, and a paint per request would run the whole panel chain
// again for each of the 25 bars.
void CZQSimulateRdm::OnPaint() {
  // Constructing the paint context marks the window as painted. The panels draw through their own
  // contexts, so without this object the system would keep sending paint messages.
  ui::PaintDC dc(*this);
  // Raised before the first painter and lowered at the very end, so the difference panel clears
  // itself during this pass but not during the smaller updates between paints.
  core_.state().FullRedrawFlag = 1;
  DrawFace();
  Refresh(kRepaintAll);
  // The controls draw themselves again over the face.
  for (int row = 0; row < kRows; ++row) {
    GetDlgItem(kRowEdit[row]).EnableWindow(false);
    GetDlgItem(kRowEdit[row]).EnableWindow(true);
  }
  for (int row = 0; row < kRows; ++row) {
    GetDlgItem(kRowBar[row]).EnableWindow(false);
    GetDlgItem(kRowBar[row]).EnableWindow(true);
  }
  // Re-arms DrawFace. Without this the next paint would find the flag still set and leave the face
  // out.
  face_drawn_ = false;
  core_.state().FullRedrawFlag = 0;
}

// Turns a click on the face into the matching command. Area 0 is no hit. Colorant areas count from
// 1, so area 1 becomes kFirstPick and area 3 kFirstPick + 2. Any area other than these and the
// three named ones switches the difference panel to its next view.
void CZQSimulateRdm::OnLButtonUp(unsigned, gfx::Point pt) {
  const int area = HitArea(pt.x, pt.y);
  if (area == 0) return;
  if (area <= kColorantAreas) {
    OnCompanion(kFirstPick + area - 1);
  } else if (area == kResetArea) {
    OnReset();
  } else if (area == kOkArea) {
    OnOkButton();
  } else if (area == kReturnArea) {
    OnReturn();
  } else {
    core::ManualSimulationState& s = core_.state();
    s.DifferencePanelKind = NextDifferenceView(s.DifferencePanelKind, Work().CoatType, core::CurrentInstrumentModel);
    // The new view shares its frame with the old one, so the frame must be cleared or the earlier
    // picture would remain around the new one.
    s.FullRedrawFlag = 1;
    PaintDifferencePanel();
    s.FullRedrawFlag = 0;
  }
}

// The request has to be set before OnInitDialog, which reads it to choose the reset opening. The
// full paint follows because texts, bars and panels may all have changed.
void CZQSimulateRdm::OnReset() {
  core_.state().ResetRequest = 1;
  OnInitDialog();
  OnPaint();
}

void CZQSimulateRdm::OnPrevious() {
  const unsigned repaint = core_.Previous();
  // An empty mask means there was nothing to go back to, so the view bars keep their positions.
  if (repaint == 0) return;
  // The reload put the shown rows and the bars' last positions back to 0; the bars follow,
  // or the next step would start from where they stood before.
  InitViewBars(GetDlgItem<ui::ScrollBar>(kAngleBar), GetDlgItem<ui::ScrollBar>(kImageBar));
  core_.state().FullRedrawFlag = 1;
  Refresh(repaint);
  core_.state().FullRedrawFlag = 0;
}

// Serves all four background buttons; whatever is not one of the first three ids counts as
// White/Black, mode 3. Only the graphs, the difference panel and the lamps are redrawn, because
// the choice of background does not alter the amounts.
void CZQSimulateRdm::OnBackground(int id) {
  const int mode = id == kOnMeasured ? 0 : id == kOnWhite ? 1 : id == kOnBlack ? 2 : 3;
  core_.SetBackground(mode);
  PaintSpectralGraphs();
  PaintDifferencePanel();
  PaintOptionLamps();
}

void CZQSimulateRdm::OnAddOnly() {
  core_.ToggleAddOnly();
  OnPaint();
}
// SetAmountMode answers 0 when there is nothing to redraw, so the costly full paint is skipped.
// OnQuantityMode works the same way.
void CZQSimulateRdm::OnPercentMode() {
  if (core_.SetAmountMode(0) != 0) OnPaint();
}
void CZQSimulateRdm::OnQuantityMode() {
  if (core_.SetAmountMode(1) != 0) OnPaint();
}
// Any value other than 0 goes back to 0, so the flag is 0 or 1 after the click, which is what its
// lamp tests for.
void CZQSimulateRdm::OnRelativeMode() {
  core_.state().RelativeFlag = core_.state().RelativeFlag == 0 ? 1 : 0;
  OnPaint();
}
// Only a loaded result changes what is on screen; after any other outcome the panels are left
// alone.
void CZQSimulateRdm::OnMinimumDe() {
  if (core_.MinimumDe() == MinimumDeOutcome::kLoaded) Refresh(kRepaintAll);
}

// Runs whenever an amount box loses the focus, also when nothing was typed. The old text is saved
// before UpdateData(true) overwrites it, as it is needed both to detect a change and to restore
// the box after a refused entry.
void CZQSimulateRdm::OnAmountEdited(int id) {
  const int row = IndexOf(kRowEdit, id);
  if (row < 0) return;
  const std::string shown = texts_[row];
  UpdateData(true);
  // A row this edition does not offer takes nothing and refreshes nothing. A slot formula
  // keeps its Other on the paint line without one: its text and its bar stay live there, so
  // its box takes an entry as the bar does.
  const bool class_row = row >= kClassRow0 && row < kClassRow0 + 4;
  if ((class_row && !ClassRowsAvailable(core_.state(), Work().CoatType)) ||
      (row == kOtherRow && OtherRowHidden(Work().CoatType))) {
    ShowTexts();
    return;
  }
  // A text that is no number, or none the row takes (a negative amount), is refused; the box
  // shows its amount again.
  if (core_.HasAmountRows() && texts_[row] != shown && !ui::TakeTypedNumber(texts_[row], shown, core_.TypedRange(row)))
    return ShowTexts();
  // The texts bit is added even if EnterAmount asks for nothing, so the box goes from the typed
  // form back to the program's own format.
  Refresh(core_.EnterAmount(row, texts_[row]) | kRepaintTexts);
}

// Moves an amount by its bar. The checks come before MoveBar so that a row that is unavailable or
// locked never reaches the state. The thumb is placed by Refresh from the core's value, not from
// the requested one, so it shows what was accepted.
void CZQSimulateRdm::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int row = IndexOf(kRowBar, bar.GetDlgCtrlID());
  if (row < 0) return;
  const auto target = AmountBarTarget(code, pos, bar, core_.BarEnd(row));
  if (!target) return;
  const int ct = Work().CoatType;
  if (row >= kClassRow0 && row < kClassRow0 + 4 && !ClassRowsAvailable(core_.state(), ct)) return;
  if (RestBarLocked(row, ct)) {
    // A locked bar is put back to 0 explicitly, since this path returns before Refresh could place
    // it.
    bar.SetScrollPos(0);
    return;
  }
  Refresh(core_.MoveBar(row, *target) | kRepaintTexts);
}

void CZQSimulateRdm::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  const auto target = ViewBarTargetOf(id == kImageBar, code, pos, bar);
  // The image bar's chart is drawn after every event of that bar, also one that moves nothing.
  if (id == kImageBar && !target) return PaintImageBandChart();
  if ((id != kAngleBar && id != kImageBar) || !target) return;
  const int k = id == kAngleBar ? 0 : 1;
  ui::ScrollInfo info;
  bar.GetScrollInfo(&info);
  // The last angle position leaves five geometries from there to the end: with 8 geometries it is
  // 3, covering 3 to 7, and with 5 it is 0, so the view cannot move. The image bar uses the range
  // it was given.
  const int last = k == 0 ? core::MeasureConditions.GeometryCount - 5 : info.nMax;
  if (core_.MoveViewBar(k, *target, last)) {
    // The position is read back from the state after the move, so the thumb agrees with the value
    // the core will compare the next step against.
    bar.SetScrollPos(core_.state().LastVerticalBarPosition[k]);
    PaintSpectralGraphs();
  }
  if (k == 1) PaintImageBandChart();
}

// Sends a button to its tool. CG output is taken out first because it needs an extra argument, ids
// outside the pick range go to RunTool, and the rest are pick buttons whose row is the id minus
// kFirstPick. A pick that returns 0 changed nothing and repaints nothing.
void CZQSimulateRdm::OnCompanion(int id) {
  // This edition's CG output carries the texture of the last measurement, not a predicted one.
  if (id == kToolCg) return ExportSimulationToCg(core_.state(), &core::MeasurementResult.TextureValues);
  if (id < kFirstPick || id > kLastPick) return RunTool(id, core_.state());
  if (const unsigned repaint = PickRowColorant(core_, id - kFirstPick, SlotPicker::kEveryKind)) {
    core_.state().FullRedrawFlag = 1;
    Refresh(repaint);
    core_.state().FullRedrawFlag = 0;
  }
}

const ui::MessageMap* CZQSimulateRdm::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulateRdm>;
  // Built once, on the first call, and shared by all instances. Some ranges hold a single id
  // because OnBackground and OnCompanion need the id as an argument. The kill-focus range relies
  // on the first and last entries of kRowEdit enclosing the others; an id in between that is no
  // row is dropped by OnAmountEdited.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSimulateRdm::OnPaint),
          M::Clicked(kReset, &CZQSimulateRdm::OnReset),
          M::Clicked(ui::IDOK, &CZQSimulateRdm::OnOkButton),
          M::Clicked(ui::IDCANCEL, &CZQSimulateRdm::OnReturn),
          M::ClickedRange(kOnMeasured, kOnWhite, &CZQSimulateRdm::OnBackground),
          M::ClickedRange(kOnBlack, kOnBlack, &CZQSimulateRdm::OnBackground),
          M::ClickedRange(kWhiteBlack, kWhiteBlack, &CZQSimulateRdm::OnBackground),
          M::Clicked(kAddOnly, &CZQSimulateRdm::OnAddOnly),
          M::Clicked(kPrevious, &CZQSimulateRdm::OnPrevious),
          M::HScroll(&CZQSimulateRdm::OnHScroll),
          M::VScroll(&CZQSimulateRdm::OnVScroll),
          M::CommandRange(ui::Notify::kKillFocus, kRowEdit[0], kRowEdit[kRows - 1], &CZQSimulateRdm::OnAmountEdited),
          M::Clicked(kMinimumDe, &CZQSimulateRdm::OnMinimumDe),
          M::Clicked(kPercentMode, &CZQSimulateRdm::OnPercentMode),
          M::Clicked(kQuantityMode, &CZQSimulateRdm::OnQuantityMode),
          M::Clicked(kRelative, &CZQSimulateRdm::OnRelativeMode),
          M::ClickedRange(kFirstPick, kLastPick, &CZQSimulateRdm::OnCompanion),
          M::ClickedRange(kAccuracy, kRisk, &CZQSimulateRdm::OnCompanion),
          M::ClickedRange(kCgOutput, kCgOutput, &CZQSimulateRdm::OnCompanion),
          M::Mouse(ui::WM_LBUTTONUP, &CZQSimulateRdm::OnLButtonUp),
      });
  return &map;
}

// Opens the dialog with the default parent and returns the modal result, which is IDOK only after
// a successful store.
int RunSimulateRdm() {
  CZQSimulateRdm dlg;
  return dlg.DoModal();
}

// The same dialog and the same result, but owned by the window the caller passes.
int RunSimulateCost(platform::ui::Window parent) {
  CZQSimulateRdm dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::simulation::thickness
