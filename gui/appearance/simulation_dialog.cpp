/*
 * Runs the modal simulation dialog over one shared state block, which the painters read and the
 * model functions change. A handler typically updates that state, refills the member strings and
 * bars from it, sends the strings to the controls with UpdateData(false) and then repaints. Typed
 * edits, reset and the Set button also record a history step, while undo and redo move through the
 * steps and reload one. The edited layer comes from the layer mode and the painted one from the
 * display layer, so the two can differ. Opening loads the measurement and resets the values before
 * the first step is recorded, and OK closes the dialog only if the Final layer is accepted.
 */
#include "gui/appearance/simulation_dialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "appearance/layer_simulation.h"
#include "core/colour/cielab.h"
#include "core/colour/rgb_working_spaces.h"
#include "core/colour/tristimulus.h"
#include "core/data/colour_tool_exchange.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "gui/appearance/open.h"
#include "gui/appearance/simulation_dialog_parts.h"
#include "gui/appearance/simulation_graphs.h"
#include "gui/appearance/simulation_painters.h"
#include "gui/colourtools/open.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::appearance {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace model = ::appearance;
using platform::text::Format;
using ui::ControlKind;
using namespace sim;

namespace {

// A typed value as C's atof reads it, rounded through its display format.
float Rounded(const std::string& text, const char* format, double* typed = nullptr) {
  // The trip through the format makes the returned number equal to the one shown: with "%6.2f",
  // 12.347 comes back as 12.35, while `typed` receives 12.347. Only the first 63 characters are
  // read.
  const double v = platform::text::LeadingDouble(text.substr(0, 63));
  if (typed) *typed = v;
  return static_cast<float>(platform::text::LeadingDouble(Format(format, v)));
}

}  // namespace

namespace sim {

// Sets range, page and position in one call. Windows stops the position at max - page + 1, so a
// caller that needs the full value range has to pass a maximum that is larger by about one page.
void SetBar(ui::ScrollBar bar, int min, int max, int page, int position) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = min;
  info.nMax = max;
  info.nPage = static_cast<unsigned>(page);
  info.nPos = position;
  bar.SetScrollInfo(info);
}

// The smaller of the two band counts, each first held to 0..31: 31 and 16 give 16, and a negative
// count gives 0.
int FittedBands() {
  const int instrument = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  return std::min(instrument, std::clamp(core::MeasureConditions.BandCount, 0, 31));
}

// The position in the table doubles as the index of the parameter, angle or layer, so the order of
// each id table has to match the order of the values it stands for. An id that is not in the table
// gives -1.
int IndexOf(const int* ids, int count, int id) {
  for (int i = 0; i < count; ++i)
    if (ids[i] == id) return i;
  return -1;
}

// The result is not limited: 4990 with a page of 50 gives 5040, and the caller has to clamp it.
// `thumb` counts only for the two thumb codes. Any other code, the end of scrolling included,
// returns the position unchanged.
int StepPosition(int position, int code, int thumb, int line, int page, int home, int end) {
  switch (code) {
    case ui::SB_LINELEFT:
      return position - line;
    case ui::SB_LINERIGHT:
      return position + line;
    case ui::SB_PAGELEFT:
      return position - page;
    case ui::SB_PAGERIGHT:
      return position + page;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      return thumb;
    case ui::SB_LEFT:
      return home;
    case ui::SB_RIGHT:
      return end;
    default:
      return position;
  }
}

}  // namespace sim

DiagramPick PickOnDiagram(int x, int y, double scale, gfx::Size client) {
  // Read back through the painter's own stretched 2360 x 1100 space (a*b* square 0..1000 with
  // its centre at 500, the L*C* frame from 1175), not through pixel positions of a picture of
  // one fixed size: this dialog's picture is not that size, and fixed pixels pick beside the
  // colour drawn.
  if (client.cx <= 0 || client.cy <= 0) return {-1, 0, 0, 0};
  // For a client of 1180 x 550 the origin is at pixel (41, 522) and a pixel is 2 units. Pixel
  // (341, 322) is then X 600, Y 400, and at scale 100 (0.2 a unit) it reads as a* 20, b* -20. Y is
  // subtracted from the origin because pixels count downwards.
  const double X = (x - static_cast<int>(client.cx * 0.035)) * 2360.0 / client.cx;
  const double Y = (static_cast<int>(client.cy * 0.95) - y) * 1100.0 / client.cy;
  const double per_unit = scale / 500.0;
  if (0 < X && X < 1000 && 0 < Y && Y < 1000) return {model::kPlaneA, (X - 500) * per_unit, (Y - 500) * per_unit, 0};
  // The frame runs from 0 at the bottom to `scale` at the top, which is why the unit is halved: at
  // scale 100, Y 500 gives L* 50. Points on a border or between the two areas fall through to
  // plane -1.
  if (1175 < X && X < 1285 && 0 < Y && Y < 1000) return {model::kPlaneL, 0, 0, Y * per_unit / 2};
  return {-1, 0, 0, 0};
}

// The callbacks use this dialog's child windows, so the view is created in OnInitDialog and
// destroyed in OnDestroy, the span in which those windows exist.
CZQSimulate3::CZQSimulate3(ui::Window parent)
    : Dialog(Template(), parent),
      view_(*this, {15,
                    kViewH,
                    kViewV,
                    kMagnifyBar,
                    [this](ui::Point pt) { return OverGraph(pt); },
                    [this] { DrawGraph(); },
                    [this](const ui::Rect&) {
                      // Beside the graph: at its picture's top-right corner.
                      const ui::Rect graph = GetDlgItem(kGraph).GetWindowRect();
                      return ui::Point{graph.right, graph.top};
                    },
                    false,
                    true,
                    true,
                    // The turn follows the drag past what the angle bars show, and the wheel keeps
                    // moving the eye by a notch past the ends of the perspective bar.
                    {.turn_within_bars = false, .wheel_within_bar = false}}) {}

CZQSimulate3::~CZQSimulate3() = default;

// One exchange covers every edit in both directions. UpdateData(false) therefore overwrites all
// the edits with the member strings, so a handler has to refresh the strings it changed before
// calling it.
void CZQSimulate3::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < 5; ++i) ui::DDX_Text(dx, kColourEdits[i], colour_text_[i]);
  for (int i = 0; i < 3; ++i) {
    ui::DDX_Text(dx, kSaEdits[i], sa_text_[i]);
    ui::DDX_Text(dx, kSiEdits[i], si_text_[i]);
  }
  ui::DDX_Text(dx, kGEdit, g_text_);
  for (int i = 0; i < 7; ++i) ui::DDX_Text(dx, kTransparenceEdits[i], transparence_text_[i]);
  ui::DDX_Text(dx, kReflectEdit, reflect_text_);
  ui::DDX_Text(dx, kTopoEdit, topo_text_);
}

ui::Rect CZQSimulate3::ChildRect(int id) const {
  ui::Rect r = GetDlgItem(id).GetWindowRect();
  ScreenToClient(&r);
  return r;
}

// The display layer goes through the same mapping as the layer mode, so painters and bars work on
// the same row only while both indexes map to it.
int CZQSimulate3::DisplayRow() const { return model::WorkingLayer(S().SimDisplayLayer); }

// The order matters: the bars need the angle count and picture size, the reset needs the loaded
// measurement, and the history starts from the state that the reset leaves.
bool CZQSimulate3::OnInitDialog() {
  Dialog::OnInitDialog();
  core::AppearanceSimulationState& s = S();
  const int n = N();
  view_.Create();

  core::AppearanceSimDisplayMode = 0;
  s.SimAngleSelection = 0;
  s.SimPaintPass = 1;
  s.SimAutoScale = 0;
  s.SimLayerMode = 0;
  s.SimDisplayLayer = 0;
  s.SimAngleScroll = 0;
  SetBar(GetDlgItem<ui::ScrollBar>(kAngleBar), 0, std::max(0, n - 1), 5, 0);
  const float angle = core::SettingsBlock.GradationAngle;
  // The inverse of what the bar's handler does: an angle of 15 gives position 60, and 45 - 60 / 2
  // is 15 again.
  SetBar(GetDlgItem<ui::ScrollBar>(kIlluminationBar), 0, 185, 5, static_cast<int>((45 - angle) * 2));
  s.SimIlluminationAngle = angle;

  // The picture size stays 0 while the view is set up. It becomes 512 x 512 before
  // OnMagnificationChange, which sizes the pan bars from it and draws.
  core::SampleImageWidth = core::SampleImageHeight = 0;
  OnViewTri();
  ui::ComboBox models = GetDlgItem<ui::ComboBox>(kModelCombo);
  for (const char* m : {"Mono-Layer Model", "3-Coat Model", "Candy Model", "Double-Effect Model"}) models.AddString(m);
  s.SimLayerModel = 0;
  s.SimLayersSplit = 0;
  models.SetCurSel(0);
  core::SampleImageWidth = core::SampleImageHeight = 512;
  ui::ComboBox magnification = GetDlgItem<ui::ComboBox>(kMagnificationCombo);
  for (const char* m : {"X1", "X2", "X4", "X8", "X16", "X32"}) magnification.AddString(m);
  s.SimMagnification = 0;
  magnification.SetCurSel(0);
  // Called directly because SetCurSel sends no selection-change notification.
  OnMagnificationChange();

  const int illuminant = core::WorkTable[core::CurrentWork].Illuminant;
  const int observer = core::WorkTable[core::CurrentWork].Observer;
  model::LoadStartingMeasurement(s, core::MeasurementResult.Spectra, core::MeasurementResult.TextureValues, n,
                                 illuminant, observer);
  ResetToStandard();
  s.SimScaleMode = 1;
  s.SimAutoScale = 1;
  // The history is started only after the reset and the scale settings, so the first recorded step
  // is the standard state.
  model::StartHistory(s);
  RecordHistory();
  s.SimDbPointCount = 0;
  std::fill(std::begin(s.SimDbPoints), std::end(s.SimDbPoints), core::SimDbPoint{});
  s.SimDbHoverState = 0;
  s.SimDbHoverX = s.SimDbHoverY = 0;
  s.SimDbSelected = -1;
  core::PickupExchange = core::PickupExchangeRecord{};
  // Dropping the bitmap and its flag makes the first diagram drawing of this opening try the load
  // again.
  background_.reset();
  background_tried_ = false;
  return true;
}

// Selection 0 shows the means over the angles, and a higher one shows angle `selection` - 1. The
// bars hold hundredths cut to a whole number, so 45.678 shows as 45.68 but puts its bar at 4567.
// The texts reach the edits only when the caller runs UpdateData(false).
void CZQSimulate3::ShowColourValues(int layer, int selection) {
  const core::AppearanceSimulationState& s = S();
  for (int p = 0; p < 5; ++p) {
    const float v = selection == 0 ? s.SimLabMean[layer][p] : s.SimLab[p][layer][selection - 1];
    colour_text_[p] = Format("%6.2f", v);
    GetDlgItem<ui::ScrollBar>(kColourBars[p]).SetScrollPos(static_cast<int>(v * 100), true);
  }
}

// Always reads the row it is given and ignores the angle selection, since these values are kept
// once for each layer. As with the colours, the caller still has to send the texts to the edits.
void CZQSimulate3::ShowEffectValues(int layer) {
  const core::AppearanceSimulationState& s = S();
  for (int i = 0; i < 3; ++i) {
    sa_text_[i] = Format("%6.2f", s.SimSa[layer][i]);
    si_text_[i] = Format("%6.2f", s.SimSi[layer][i]);
    GetDlgItem<ui::ScrollBar>(kSaBars[i]).SetScrollPos(static_cast<int>(s.SimSa[layer][i] * 100), true);
    GetDlgItem<ui::ScrollBar>(kSiBars[i]).SetScrollPos(static_cast<int>(s.SimSi[layer][i] * 100), true);
  }
  g_text_ = Format("%6.2f", s.SimGraininess[layer]);
  GetDlgItem<ui::ScrollBar>(kGBar).SetScrollPos(static_cast<int>(s.SimGraininess[layer] * 100), true);
}

// These bars count tenths, not hundredths: 37.5 puts the bar at 375. The caller chooses the
// format, which changes only the padding of the text.
void CZQSimulate3::ShowTransparences(const char* format) {
  for (int i = 0; i < 7; ++i) {
    transparence_text_[i] = Format(format, S().SimTransparence[i]);
    GetDlgItem<ui::ScrollBar>(kTransparenceBars[i]).SetScrollPos(static_cast<int>(S().SimTransparence[i] * 10), true);
  }
}

// The state keeps the raw bar position and the text shows a factor on a logarithmic scale: 0 gives
// 0.10, 1000 gives 1.00 and 2000 gives 10.00.
void CZQSimulate3::ShowGains() {
  const auto factor = [](float gain) { return std::pow(10.0, (gain - 1000.0) / 1000.0); };
  reflect_text_ = Format("%6.2f", factor(S().SimSurfaceGain[0]));
  topo_text_ = Format("%6.2f", factor(S().SimSurfaceGain[1]));
  GetDlgItem<ui::ScrollBar>(kReflectBar).SetScrollPos(static_cast<int>(S().SimSurfaceGain[0]), true);
  GetDlgItem<ui::ScrollBar>(kTopoBar).SetScrollPos(static_cast<int>(S().SimSurfaceGain[1]), true);
}

// Resets the state first and then rebuilds every bar from it. It neither records a step nor
// repaints, so OnInitDialog and OnReset do that afterwards.
void CZQSimulate3::ResetToStandard() {
  core::AppearanceSimulationState& s = S();
  const int illuminant = core::WorkTable[core::CurrentWork].Illuminant;
  const int observer = core::WorkTable[core::CurrentWork].Observer;
  model::ResetToStandard(s, core::MeasurementResult.Spectra, N(), illuminant, observer, core::SampleImageWidth,
                         core::SampleImageHeight);
  const int layer = DisplayRow();
  // The ranges have to be in place before the Show calls below set the real positions, because
  // Windows cuts a position to the current range. The maxima include room for the page: 20100 with
  // a page of 100 lets the bar reach 20001, enough for 200.00.
  SetBar(GetDlgItem<ui::ScrollBar>(kColourBars[0]), 0, 20100, 100, 0);
  SetBar(GetDlgItem<ui::ScrollBar>(kColourBars[1]), -10000, 10100, 100, 0);
  SetBar(GetDlgItem<ui::ScrollBar>(kColourBars[2]), -10000, 10100, 100, 0);
  SetBar(GetDlgItem<ui::ScrollBar>(kColourBars[3]), 0, 10100, 100, 0);
  SetBar(GetDlgItem<ui::ScrollBar>(kColourBars[4]), -18100, 18200, 100, 0);
  for (int i = 0; i < 3; ++i) {
    SetBar(GetDlgItem<ui::ScrollBar>(kSaBars[i]), 0, 5050, 50, 0);
    SetBar(GetDlgItem<ui::ScrollBar>(kSiBars[i]), 0, 5050, 50, 0);
  }
  SetBar(GetDlgItem<ui::ScrollBar>(kGBar), 0, 2020, 20, 0);
  for (int i = 0; i < 7; ++i) SetBar(GetDlgItem<ui::ScrollBar>(kTransparenceBars[i]), 0, 1010, 10, 0);
  SetBar(GetDlgItem<ui::ScrollBar>(kReflectBar), 0, 2020, 20, 1000);
  SetBar(GetDlgItem<ui::ScrollBar>(kTopoBar), 0, 2020, 20, 1000);
  ShowColourValues(layer, 0);
  ShowEffectValues(layer);
  ShowTransparences("%6.1f");
  ShowGains();
  // The lower bound gives the bar a full strip's range even while few steps are recorded, and the
  // upper bound stops it at the number of slots.
  const int c = std::clamp(s.SimHistoryCount, core::kSimHistoryShown, core::kSimHistorySlots);
  SetBar(GetDlgItem<ui::ScrollBar>(kHistoryBar), 0, c - 1, 30, 0);
  UpdateData(false);
}

// The bar is set again after every recording because its range and position depend on the new
// count. Callers do this before they redraw the strip.
void CZQSimulate3::RecordHistory() {
  model::RecordHistory(S(), N());
  const model::HistoryBarRange r = model::HistoryBar(S().SimHistoryCount);
  SetBar(GetDlgItem<ui::ScrollBar>(kHistoryBar), 0, r.maximum, 30, r.position);
}

// Expects UndoHistory or RedoHistory to have succeeded just before. It records nothing itself, so
// moving through the history adds no steps. The controls are refilled before the painting.
void CZQSimulate3::RestoreHistory() {
  core::AppearanceSimulationState& s = S();
  model::RestoreHistory(s, N());
  const int layer = DisplayRow();
  ShowColourValues(layer, s.SimAngleSelection);
  ShowEffectValues(layer);
  ShowTransparences("%7.1f");
  UpdateData(false);
  s.SimPaintPass = 1;
  DrawGraph();
  GraphRepaint();
  DrawSparkleMap(GetDlgItem(kSparkleMap), s, layer);
  DrawSelectionMarks();
  DrawColorScales();
  DrawHistoryStrip();
  s.SimPaintPass = 0;
}

void CZQSimulate3::DrawLabDiagram() {
  if (!background_tried_) {
    // Once per opening: the bitmap does not change while the dialog is open.
    background_tried_ = true;
    // The flag is already set when the load runs, because the message box handles messages while
    // it is open and a paint among them comes back here. With the flag set later, each such paint
    // would try the load and show the message again.
    auto image = std::make_unique<gfx::Image>();
    if (image->Load(platform::fs::HostPath(kCielabDiagramBitmap))) {
      background_ = std::move(image);
    } else {
      MessageBox("Load image failed", "", platform::prompt::MB_OK);
    }
  }
  // Without its background the panel stays as it is, and the pick rectangles with it.
  if (!background_) return;
  // The namespace is needed because inside the class the plain name finds this member, which hides
  // the free painter. The strip and scale wrappers below qualify their calls for the same reason.
  appearance::DrawLabDiagram(GetDlgItem(kDiagram), S(), DisplayRow(), N(), background_.get());
}

void CZQSimulate3::DrawColorScales() {
  ui::Window strips[5] = {GetDlgItem(kColourStrips[0]), GetDlgItem(kColourStrips[1]), GetDlgItem(kColourStrips[2]),
                          GetDlgItem(kColourStrips[3]), GetDlgItem(kColourStrips[4])};
  appearance::DrawColorScales(strips, S(), DisplayRow(), N());
}

void CZQSimulate3::DrawHistoryStrip() {
  appearance::DrawHistoryStrip(GetDlgItem(kHistoryStrip), S(), DisplayRow(), N());
}

// The mode picks one painter. Modes 4 and 5 share the surface painter, which gets 0 or 1 to tell
// them apart, and a mode outside 0..5 draws no picture. The axes follow in every case.
void CZQSimulate3::DrawGraph() {
  const int kind = core::AppearanceSimDisplayMode;
  if (kind == 0) {
    DrawColorImage(GetDlgItem(kGraph), S(), DisplayRow(), N());
  } else if (kind == 1) {
    DrawLabGraph(GetDlgItem(kGraph), S(), DisplayRow(), N());
  } else if (kind == 2) {
    DrawParticleImage(GetDlgItem(kGraph), S(), DisplayRow());
  } else if (kind == 3) {
    DrawTotalImage(GetDlgItem(kGraph), S(), DisplayRow(), N());
  } else if (kind == 4 || kind == 5) {
    DrawSurface3D(GetDlgItem(kGraph), S(), kind - 4);
  }
  view_.DrawAxes();
}

// The value table, the strip, the plot and the diagram, in the order every repaint has them.
void CZQSimulate3::GraphRepaint() {
  const core::AppearanceSimulationState& s = S();
  const int layer = DisplayRow();
  DrawLabTable(GetDlgItem(kLabTable), s, layer, N());
  DrawColorTravelStrip(GetDlgItem(kTravelStrip), s, layer, core::CurrentInstrumentModel);
  DrawAnglePlot(GetDlgItem(kAnglePlot), s, layer, N());
  DrawLabDiagram();
}

// The paint-pass flag sits in the state that the painters receive, so it has to be raised before
// the first of them and lowered only after the last. The marks are painted straight onto their
// controls and have to be redrawn here as well.
void CZQSimulate3::FullRepaint() {
  core::AppearanceSimulationState& s = S();
  s.SimPaintPass = 1;
  DrawGraph();
  GraphRepaint();
  DrawSparkleMap(GetDlgItem(kSparkleMap), s, DisplayRow());
  DrawSelectionMarks();
  DrawColorScales();
  s.SimHistoryPaint = 1;
  DrawHistoryStrip();
  s.SimPaintPass = 0;
  view_.DrawAxes();
}

// Handlers also call this directly to force a full repaint. The PaintDC is not drawn on, but
// creating it marks the window as painted; without it Windows would go on sending paint messages.
void CZQSimulate3::OnPaint() {
  ui::PaintDC dc(*this);
  FullRepaint();
}

void CZQSimulate3::RepaintAfterEdit() {
  DrawGraph();
  GraphRepaint();
  DrawSparkleMap(GetDlgItem(kSparkleMap), S(), DisplayRow());
  DrawHistoryStrip();
}

// Differs from RepaintAfterEdit in drawing the colour scales and leaving out the sparkle map.
void CZQSimulate3::RepaintColour() {
  DrawGraph();
  GraphRepaint();
  DrawColorScales();
  DrawHistoryStrip();
}

void CZQSimulate3::RepaintSparkle() { RepaintAfterEdit(); }

// Draws at once on the control's own device context, so the colour lasts only until that control
// is painted again. If no context is available the mark is left as it is.
void CZQSimulate3::FillMark(int id, unsigned colour) {
  ui::Window w = GetDlgItem(id);
  if (auto dc = w.GetDC()) dc->FillSolidRect(w.GetClientRect(), colour);
}

// In each group one mark turns yellow and the others black. A selection outside the group leaves
// all its marks untouched, and so does a SimActive outside 0..2 for its own mark.
void CZQSimulate3::DrawSelectionMarks() {
  const core::AppearanceSimulationState& s = S();
  const auto group = [&](const int* ids, int count, int selected) {
    if (selected < 0 || selected >= count) return;
    for (int i = 0; i < count; ++i) FillMark(ids[i], i == selected ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  };
  group(kGraphMarks, 6, core::AppearanceSimDisplayMode);
  FillMark(kAutoMark, s.SimAutoScale == 1 ? gfx::RGB(0, 255, 0) : gfx::RGB(0, 0, 0));
  group(kAngleMarks, 7, s.SimAngleSelection);
  group(kLayerMarks, 4, s.SimDisplayLayer);
  group(kModeMarks, 3, s.SimLayerMode);
  const gfx::Color active[3] = {gfx::RGB(0, 0, 0), gfx::RGB(0, 50, 230), gfx::RGB(100, 100, 70)};
  if (s.SimActive >= 0 && s.SimActive <= 2) FillMark(kActiveMark, active[s.SimActive]);
}

// `kind` is 5 for a colour value, 6 for Sa, 7 for Si, 8 for graininess, 9 for a transparence, and
// 10 or 11 for the gains. For kind 5, index 9 means plane a* without a history step or repaint,
// which lets a pick on the diagram set a* and b* as one step.
void CZQSimulate3::ApplyParameterEdit(int kind, int index) {
  core::AppearanceSimulationState& s = S();
  const int n = N();
  const int layer = DisplayRow();
  // Points at the one member string this edit fills, so the text check below looks at that field
  // alone. The gains have none and get a null pointer.
  std::string* const typed = kind == 5                ? &colour_text_[index == 9 ? model::kPlaneA : index]
                             : kind == 6 || kind == 7 ? &(kind == 6 ? sa_text_ : si_text_)[index]
                             : kind == 8              ? &g_text_
                             : kind == 9              ? &transparence_text_[index]
                                                      : nullptr;
  // A text that is no number, or one past what its slider's int position (the value times 100,
  // or 10 for a transparence) holds, is refused and the value stays.
  const ui::NumberRange range = kind == 9 ? ui::kAnyNumber.Holds(INT_MAX / 10.0).Chars(63).Shown("%7.1f")
                                          : ui::kAnyNumber.Holds(INT_MAX / 100.0).Chars(63).Shown("%6.2f");
  if (typed && !ui::UpdateTypedMember(*this, *typed, range)) return;
  if (!typed) UpdateData(true);
  if (kind == 5) {
    const int plane = index == 9 ? model::kPlaneA : index;
    double typed = 0;
    // The model receives both numbers: the value as typed and the one rounded to what the edit
    // shows.
    const float r = Rounded(colour_text_[plane], "%6.2f", &typed);
    colour_text_[plane] = Format("%6.2f", typed);
    model::ApplyColourEdit(s, layer, plane, typed, r, n);
    // Every colour text is refreshed, not only the edited one, because the five values depend on
    // each other: C* and h are another form of a* and b*.
    ShowColourValues(layer, s.SimAngleSelection);
  } else if (kind == 6 || kind == 7) {
    std::string& text = (kind == 6 ? sa_text_ : si_text_)[index];
    const float r = Rounded(text, "%6.2f");
    model::ApplyEffectEdit(s, kind, layer, index, r);
    GetDlgItem<ui::ScrollBar>((kind == 6 ? kSaBars : kSiBars)[index]).SetScrollPos(static_cast<int>(r * 100), true);
    text = Format("%6.2f", r);
  } else if (kind == 8) {
    const float r = Rounded(g_text_, "%6.2f");
    model::ApplyEffectEdit(s, 8, layer, 0, r);
    GetDlgItem<ui::ScrollBar>(kGBar).SetScrollPos(static_cast<int>(r * 100), true);
    g_text_ = Format("%6.2f", r);
  } else if (kind == 9) {
    const float r = Rounded(transparence_text_[index], "%7.1f");
    model::ApplyTransparenceEdit(s, index, r);
    transparence_text_[index] = Format("%7.1f", r);
    GetDlgItem<ui::ScrollBar>(kTransparenceBars[index]).SetScrollPos(static_cast<int>(r * 10), true);
  } else if (kind == 10 || kind == 11) {
    // The gains follow their bars alone; a typed factor is shown back as the bar has it.
    ShowGains();
  }
  UpdateData(false);
  // Leaves before the recording and the repaint; the b* edit that follows does both for the pair.
  if (kind == 5 && index == 9) return;
  RecordHistory();
  RepaintAfterEdit();
}

// The message map sends a whole id range here, so an id that is in none of the tables falls
// through and does nothing.
void CZQSimulate3::OnParameterEditKillFocus(int id) {
  int i;
  if ((i = IndexOf(kColourEdits, 5, id)) >= 0) return ApplyParameterEdit(5, i);
  if ((i = IndexOf(kSaEdits, 3, id)) >= 0) return ApplyParameterEdit(6, i);
  if ((i = IndexOf(kSiEdits, 3, id)) >= 0) return ApplyParameterEdit(7, i);
  if (id == kGEdit) return ApplyParameterEdit(8, 0);
  if ((i = IndexOf(kTransparenceEdits, 7, id)) >= 0) return ApplyParameterEdit(9, i);
  if (id == kReflectEdit) return ApplyParameterEdit(10, 0);
  if (id == kTopoEdit) return ApplyParameterEdit(11, 0);
}

// Changes which values are shown, not the values, so no step is recorded. The texts come from the
// working layer while the painters use the displayed one.
void CZQSimulate3::SelectAngle(int selection) {
  core::AppearanceSimulationState& s = S();
  s.SimAngleSelection = selection;
  ShowColourValues(model::WorkingLayer(s.SimLayerMode), selection);
  UpdateData(false);
  s.SimPaintPass = 1;
  DrawGraph();
  GraphRepaint();
  DrawSparkleMap(GetDlgItem(kSparkleMap), s, DisplayRow());
  DrawSelectionMarks();
  DrawColorScales();
  s.SimPaintPass = 0;
}

void CZQSimulate3::PickColourOnGraph(int x, int y) {
  core::AppearanceSimulationState& s = S();
  const double scale = kSimDiagramScaleSteps[std::clamp(s.SimScaleIndex, 1, 14)];
  const gfx::Rect client = GetDlgItem(kDiagram).GetClientRect();
  const DiagramPick pick = PickOnDiagram(x, y, scale, {client.Width(), client.Height()});
  if (pick.plane < 0) return;
  if (pick.plane == model::kPlaneA) {
    // The picked value is written into the edit first, because ApplyParameterEdit takes its number
    // from the typed text. Without the UpdateData(false) the edit's old text would be applied
    // instead of the pick.
    colour_text_[1] = Format("%6.2f", pick.a);
    UpdateData(false);
    ApplyParameterEdit(5, 9);
    colour_text_[2] = Format("%6.2f", pick.b);
    UpdateData(false);
    ApplyParameterEdit(5, 2);
  } else {
    colour_text_[0] = Format("%6.2f", pick.L);
    UpdateData(false);
    ApplyParameterEdit(5, 0);
  }
  OnPaint();
}

void CZQSimulate3::PickColourFromImage(int selection) {
  // The angle is selected before the pickup opens so that the colour lands on it. Cancelling the
  // pickup leaves that angle selected.
  SelectAngle(selection);
  if (colourtools::RunColourPickup() != ui::IDOK) return;
  core::ColourTriple xyz, lab;
  // The picked screen colour is turned into XYZ and then into L*a*b* under the current illuminant
  // and observer, the form the edits take.
  core::DisplayRGBToXYZ(core::PickupExchange.red, core::PickupExchange.green, core::PickupExchange.blue, xyz);
  core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  // L*, a* and b* go in one after another as typed edits, so RecordHistory runs up to three times
  // for one pickup.
  for (int p = 0; p < 3; ++p) {
    colour_text_[p] = Format("%6.2f", lab[p]);
    UpdateData(false);
    ApplyParameterEdit(5, p);
  }
}

// Modes 0 and 1 switch the automatic scale off, and the other modes keep the scale as it is. The
// new mode is stored before the marks and the view are refreshed, since both read it. Pressing the
// button of the current mode does nothing.
void CZQSimulate3::OnGraphKindButton(int id) {
  const int kind = IndexOf(kGraphButtons, 6, id);
  if (kind < 0 || core::AppearanceSimDisplayMode == kind) return;
  core::AppearanceSimulationState& s = S();
  if (kind <= 1) {
    s.SimAutoScale = 0;
    s.SimScaleMode = 0;
  }
  core::AppearanceSimDisplayMode = kind;
  DrawSelectionMarks();
  if (kind != 1) s.SimPaintPass = 1;
  OnViewTri();
  if (kind != 1) s.SimPaintPass = 0;
}

void CZQSimulate3::OnAngleButton(int id) {
  const int selection = IndexOf(kAngleButtons, 7, id);
  if (selection >= 0) SelectAngle(selection);
}

void CZQSimulate3::OnPickButton(int id) {
  const int selection = IndexOf(kPickButtons, 7, id);
  if (selection >= 0) PickColourFromImage(selection);
}

void CZQSimulate3::OnDisplayLayerButton(int id) {
  const int layer = IndexOf(kLayerButtons, 4, id);
  if (layer < 0 || S().SimDisplayLayer == layer) return;
  S().SimDisplayLayer = layer;
  DrawSelectionMarks();
  OnPaint();
}

// In the scale handlers, mode 2 uses the stepped index, 1 is automatic and 0 is neither.
// SimAutoScale is 1 only together with mode 1, because the Auto mark is painted from it. The index
// stops at 15 here and at 1 in OnScaleDown.
void CZQSimulate3::OnScaleUp() {
  core::AppearanceSimulationState& s = S();
  s.SimScaleMode = 2;
  if (s.SimScaleIndex < 15) ++s.SimScaleIndex;
  s.SimAutoScale = 0;
  DrawSelectionMarks();
  DrawGraph();
  GraphRepaint();
}

void CZQSimulate3::OnScaleNt() {
  S().SimScaleMode = 0;
  S().SimAutoScale = 0;
  DrawSelectionMarks();
  DrawGraph();
  GraphRepaint();
}

void CZQSimulate3::OnScaleDown() {
  core::AppearanceSimulationState& s = S();
  s.SimScaleMode = 2;
  if (s.SimScaleIndex > 1) --s.SimScaleIndex;
  s.SimAutoScale = 0;
  DrawSelectionMarks();
  DrawGraph();
  GraphRepaint();
}

// Works as a toggle: a second press returns to mode 0, not to the stepped scale used before. The
// step index is kept, so the next Up or Down continues from it.
void CZQSimulate3::OnScaleAuto() {
  core::AppearanceSimulationState& s = S();
  if (s.SimAutoScale == 0) {
    s.SimAutoScale = 1;
    s.SimScaleMode = 1;
  } else {
    s.SimAutoScale = 0;
    s.SimScaleMode = 0;
  }
  DrawSelectionMarks();
  DrawGraph();
  GraphRepaint();
}

// The fit parameters are cleared for the N() angles in use before the step is recorded. Recording
// comes last so that the entry holds the finished reset.
void CZQSimulate3::OnReset() {
  ResetToStandard();
  for (int g = 0; g < N(); ++g) std::fill(std::begin(S().SimFitParameters[g]), std::end(S().SimFitParameters[g]), 0.0);
  RecordHistory();
  FullRepaint();
}

void CZQSimulate3::OnSet() {
  model::MakeStandard(S(), N());
  RecordHistory();
  FullRepaint();
}

// The model moves to the earlier step and reports whether there was one; RestoreHistory then loads
// it. With nothing to undo, the values and the picture stay untouched.
void CZQSimulate3::OnUndo() {
  if (!model::UndoHistory(S(), N())) return;
  RestoreHistory();
}

void CZQSimulate3::OnRedo() {
  if (!model::RedoHistory(S(), N())) return;
  RestoreHistory();
}

// The model combo is put back to its first item to match the single layer, and the transparences
// are read again from the state. Any result other than a real change leaves the controls alone.
void CZQSimulate3::OnMonoLayerMode() {
  if (model::SetMonoLayerMode(S(), N()) != model::ModeChange::kChanged) return;
  GetDlgItem<ui::ComboBox>(kModelCombo).SetCurSel(0);
  ShowTransparences("%7.1f");
  UpdateData(false);
  DrawSelectionMarks();
  OnPaint();
}

void CZQSimulate3::OnDoubleLayerBaseMode() {
  const int n = N();
  core::AppearanceSimulationState& s = S();
  // The mode change can itself alter the number of steps in the model, past this class's
  // RecordHistory. Comparing the counts tells whether the history bar needs a new range.
  const int history_before = s.SimHistoryCount;
  const model::ModeChange change = model::SetDoubleLayerMode(s, 1, n);
  if (change == model::ModeChange::kNeedModel)
    MessageBox("Please Select Double Layer Model", "", platform::prompt::MB_OK);
  if (change != model::ModeChange::kChanged) return;
  if (s.SimHistoryCount != history_before) {
    const model::HistoryBarRange r = model::HistoryBar(s.SimHistoryCount);
    SetBar(GetDlgItem<ui::ScrollBar>(kHistoryBar), 0, r.maximum, 30, r.position);
  }
  ShowColourValues(1, 0);
  ShowTransparences("%7.1f");
  UpdateData(false);
  OnPaint();
  DrawSelectionMarks();
}

void CZQSimulate3::OnDoubleLayerTopMode() {
  const int n = N();
  core::AppearanceSimulationState& s = S();
  const model::ModeChange change = model::SetDoubleLayerMode(s, 2, n);
  if (change == model::ModeChange::kNeedModel)
    MessageBox("Please Select Double Layer Model", "", platform::prompt::MB_OK);
  // Also ends the case in which the message has just been shown, so nothing is refreshed unless
  // the mode really changed.
  if (change != model::ModeChange::kChanged) return;
  const model::HistoryBarRange r = model::HistoryBar(s.SimHistoryCount);
  SetBar(GetDlgItem<ui::ScrollBar>(kHistoryBar), 0, r.maximum, 30, r.position);
  ShowColourValues(2, 0);
  ShowTransparences("%7.1f");
  UpdateData(false);
  OnPaint();
  DrawSelectionMarks();
}

// When the notification arrives the combo already shows the new choice. A refused choice is
// therefore set back to the model in the state, so that the two stay equal.
void CZQSimulate3::OnLayerModelChange() {
  ui::ComboBox combo = GetDlgItem<ui::ComboBox>(kModelCombo);
  if (!model::SelectLayerModel(S(), combo.GetCurSel())) {
    MessageBox("Convert Mode Selection need Single-Layer Stage", "", platform::prompt::MB_OK);
    combo.SetCurSel(S().SimLayerModel);
  }
}

void CZQSimulate3::OnMagnificationChange() {
  core::AppearanceSimulationState& s = S();
  // No selection reads as -1 in a combo, and the clamp turns it into X1.
  const int m = std::clamp(GetDlgItem<ui::ComboBox>(kMagnificationCombo).GetCurSel(), 0, 5);
  s.SimMagnification = m;
  s.SimSurfaceOffsetX = s.SimSurfaceOffsetY = 0;
  const auto pan = [&](int bar_id, int size, std::int32_t& largest) {
    if (m == 0 || size <= 0) {
      SetBar(GetDlgItem<ui::ScrollBar>(bar_id), 0, std::max(0, size - 1), std::max(size, 1), 0);
      largest = 0;
      return;
    }
    // For 512 pixels at X2 the visible part is 257, the furthest position 255 and the start 128;
    // at X32 they are 17, 495 and 248. The range 0..511 with that page makes Windows stop the
    // thumb at exactly `largest`. At X1, or for an empty picture, the page fills the range and
    // nothing can be panned.
    const int w = size / (1 << m) + 1;
    SetBar(GetDlgItem<ui::ScrollBar>(bar_id), 0, size - 1, w, size / 2 - w / 2);
    largest = size - w;
  };
  pan(kPanX, core::SampleImageWidth, s.SimSurfaceMaxX);
  pan(kPanY, core::SampleImageHeight, s.SimSurfaceMaxY);
  DrawGraph();
}

void CZQSimulate3::OnActive() {
  core::AppearanceSimulationState& s = S();
  // State 0 has no counterpart to switch to, so the button works only once SimActive is something
  // else; it then alternates between 1 and 2.
  if (s.SimActive == 0) return;
  s.SimActive = s.SimActive == 1 ? 2 : 1;
  DrawSelectionMarks();
}

void CZQSimulate3::OnColorValueCalculator() {
  core::AppearanceSimulationState& s = S();
  const int n = N();
  const int layer = DisplayRow();
  const int selection = s.SimAngleSelection;
  for (int p = 0; p < 3; ++p)
    core::CalculatorLab[p] = selection > 0 ? s.SimLab[p][layer][selection - 1] : s.SimLabMean[layer][p];
  // Owned by this window, so that it opens over it and cannot fall behind it.
  if (colourtools::RunColourCalculator(*this) != ui::IDOK) return;
  // For a single angle the three values are replaced, its C* and h are recomputed from them, and
  // then the layer's means, which would otherwise still hold the old angle.
  if (selection > 0) {
    const int g = selection - 1;
    for (int p = 0; p < 3; ++p) s.SimLab[p][layer][g] = core::CalculatorLab[p];
    model::RecomputeLCh(s, layer, g, false);
    model::RecomputeMeans(s, layer, n);
  } else {
    for (int p = 0; p < 3; ++p) {
      // The difference is taken before the mean is overwritten and is added to every angle, which
      // keeps the angles' distances from each other: raising a mean from 50 to 53 moves an angle
      // at 70 to 73.
      const float d = core::CalculatorLab[p] - s.SimLabMean[layer][p];
      s.SimLabMean[layer][p] = core::CalculatorLab[p];
      for (int g = 0; g < n; ++g) s.SimLab[p][layer][g] += d;
    }
    const double ma = s.SimLabMean[layer][1], mb = s.SimLabMean[layer][2];
    // The mean's C* and h are derived from the mean a* and b*, not averaged over the angles: 3 and
    // 4 give a C* of 5.
    s.SimLabMean[layer][3] = static_cast<float>(std::sqrt(ma * ma + mb * mb));
    s.SimLabMean[layer][4] = static_cast<float>(model::HueDegrees(ma, mb, false));
    for (int g = 0; g < n; ++g) model::RecomputeLCh(s, layer, g, true);
  }
  ShowColourValues(layer, selection);
  UpdateData(false);
  OnPaint();
}

// A refused hand-over shows the message and keeps the dialog open with its values, so the user can
// correct them or cancel. IDOK is returned only after the layer was accepted.
void CZQSimulate3::OnOK() {
  if (!model::HandFinalLayerBack(S(), N(), FittedBands(), core::CurrentInstrumentModel)) {
    MessageBox("The simulated colour is not a valid colour at every angle.", "", platform::prompt::MB_OK);
    return;
  }
  EndDialog(ui::IDOK);
}

void CZQSimulate3::OnCancel() { EndDialog(ui::IDCANCEL); }

void CZQSimulate3::SetTransparenceBars() { ShowTransparences("%7.1f"); }

void CZQSimulate3::OnDestroy() { view_.Destroy(); }

const ui::MessageMap* CZQSimulate3::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulate3>;
  // Built once on the first call and shared by all instances, which works because it holds member
  // pointers and no object. The range entries pass on every id between their ends, and their
  // handlers look the id up in a table and ignore it if it is not there.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSimulate3::OnPaint),
          M::HScroll(&CZQSimulate3::OnHScroll),
          M::VScroll(&CZQSimulate3::OnVScroll),
          // Per-angle L*, a*, b*, C* and h edits would never be shown, so nothing could focus
          // them; the template leaves them out.
          M::CommandRange(ui::Notify::kKillFocus, 1439, 1530, &CZQSimulate3::OnParameterEditKillFocus),
          M::ClickedRange(1463, 1468, &CZQSimulate3::OnGraphKindButton),
          M::ClickedRange(1495, 1501, &CZQSimulate3::OnAngleButton),
          M::ClickedRange(1506, 1512, &CZQSimulate3::OnPickButton),
          M::ClickedRange(2843, 2846, &CZQSimulate3::OnDisplayLayerButton),
          M::Clicked(kUp, &CZQSimulate3::OnScaleUp),
          M::Clicked(kNt, &CZQSimulate3::OnScaleNt),
          M::Clicked(kDown, &CZQSimulate3::OnScaleDown),
          M::Clicked(kAuto, &CZQSimulate3::OnScaleAuto),
          M::Clicked(kReset, &CZQSimulate3::OnReset),
          M::Clicked(kSet, &CZQSimulate3::OnSet),
          M::Clicked(kUndo, &CZQSimulate3::OnUndo),
          M::Clicked(kRedo, &CZQSimulate3::OnRedo),
          M::Clicked(kMono, &CZQSimulate3::OnMonoLayerMode),
          M::Clicked(kDoubleBase, &CZQSimulate3::OnDoubleLayerBaseMode),
          M::Clicked(kDoubleTop, &CZQSimulate3::OnDoubleLayerTopMode),
          M::SelChange(kModelCombo, &CZQSimulate3::OnLayerModelChange),
          M::SelChange(kMagnificationCombo, &CZQSimulate3::OnMagnificationChange),
          M::Clicked(kActive, &CZQSimulate3::OnActive),
          M::Clicked(kCalculator, &CZQSimulate3::OnColorValueCalculator),
          M::Clicked(kDataFile, &CZQSimulate3::OnDataFile),
          M::Clicked(kColorReading, &CZQSimulate3::OnColorReading),
          M::Clicked(kFlopReading, &CZQSimulate3::OnFlopReading),
          M::Clicked(kImageReading, &CZQSimulate3::OnImageReading),
          M::Clicked(kDatabaseReading, &CZQSimulate3::OnDatabaseReading),
          M::Clicked(kDbDisplay3D, &CZQSimulate3::OnDbDisplay3D),
          M::Clicked(kDbDisplay2D, &CZQSimulate3::OnDbDisplay2D),
          M::Clicked(kCgOutput, &CZQSimulate3::OnCgOutput),
          M::Clicked(kShader, &CZQSimulate3::OnShader),
          M::Clicked(kTri, &CZQSimulate3::OnViewTri),
          M::Clicked(kAb, &CZQSimulate3::OnViewAb),
          M::Clicked(kLa, &CZQSimulate3::OnViewLa),
          M::Clicked(kLb, &CZQSimulate3::OnViewLb),
          M::Mouse(ui::WM_LBUTTONDOWN, &CZQSimulate3::OnLButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &CZQSimulate3::OnLButtonUp),
          M::Mouse(ui::WM_RBUTTONDOWN, &CZQSimulate3::OnRButtonDown),
          M::Mouse(ui::WM_RBUTTONUP, &CZQSimulate3::OnRButtonUp),
          M::Mouse(ui::WM_MOUSEMOVE, &CZQSimulate3::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQSimulate3::OnLButtonDblClk),
          M::MouseWheel(&CZQSimulate3::OnMouseWheel),
          M::CopyData(&CZQSimulate3::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &CZQSimulate3::OnViewSettingsChanged),
          M::Destroy(&CZQSimulate3::OnDestroy),
      });
  return &map;
}

int RunSimulation3() {
  CZQSimulate3 dlg;
  return dlg.DoModal();
}

}  // namespace gui::appearance
