/*
 * Runs the modal check window: handlers change the check's state words in core and then repaint,
 * and painting reads those words afresh, so lamps and graph follow the state. PaintGraph picks the
 * painter from kind and graph number and draws straight onto the canvas control, with cache
 * members kept between repaints. Those caches have to be cleared when the primary data may have
 * been read again, as OnStep and OnDetail do. view_ takes the mouse and bar input of the 3-D
 * graphs and calls back to redraw. The reference correction stays off from OnInitDialog until the
 * destructor.
 */
#include "gui/primarydata/check_dialog.h"

#include <vector>

#include "core/data/records/primary_data.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/primary_check_state.h"
#include "gui/appearance/open.h"
#include "gui/common/panel_lamps.h"
#include "gui/primarydata/check_calibration.h"
#include "gui/primarydata/check_core.h"
#include "gui/primarydata/check_measured.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::primarydata {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace check_id;

namespace {

// The order is that of CheckSelectors: a caption's index is the i that CheckToggleSelector and
// CheckSelectorLampOn take.
constexpr const char* kSelectorCaptions[9] = {"W", "B", "S", "C", "1", "2", "3", "B1", "B2"};
constexpr const char* kPartnerRows[3] = {"Metallic", "Pearlescent", "Absorption"};

std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c;
  const auto frame = [&c](int id, int x, int y, int w, int h) {
    c.push_back({id, ControlKind::kFrame, "", x, y, w, h});
  };
  const auto button = [&c](int id, const char* text, int x, int y, int w, int h) {
    c.push_back({id, ControlKind::kButton, text, x, y, w, h, ui::WS_TABSTOP});
  };
  const auto label = [&c](const char* text, int x, int y, int w) {
    c.push_back({-1, ControlKind::kStatic, text, x, y, w, 8});
  };
  frame(kCanvas, 4, 4, 622, 499);
  // Kept static so the pointers taken with c_str() below stay valid after this function returns.
  static const std::vector<std::string> captions = [] {
    std::vector<std::string> v;
    for (int n = 1; n <= 15; ++n) v.push_back(platform::text::Format("Graph %d", n));
    return v;
  }();
  for (int k = 0; k < 15; ++k) {
    // Eight buttons fill the first column and seven the second: k = 9 lands at x = 694, y = 18.
    const int x = k < 8 ? 636 : 694, y = 4 + 14 * (k % 8);
    frame(kGraphLamps[k], x - 6, y, 5, 12);
    button(kGraphButtons[k], captions[static_cast<std::size_t>(k)].c_str(), x, y, 50, 12);
  }
  button(kUpScale, "Up Scale", 630, 122, 38, 13);
  button(kDownScale, "Down Scale", 670, 122, 38, 13);
  button(kNeutral, "Neutral", 710, 122, 36, 13);
  for (int r = 0; r < 3; ++r) {
    const int y = 140 + 14 * r;
    frame(kCategoryLamps[r], 630, y, 5, 12);
    label(kPartnerRows[r], 637, y + 2, 48);
    button(kPartnerUp[r], "UC", 688, y, 28, 12);
    button(kPartnerDown[r], "DC", 718, y, 28, 12);
  }
  button(kRatioDown, "<-", 630, 186, 38, 13);
  button(kRatioUp, "->", 670, 186, 38, 13);
  button(kRatioReset, "-", 710, 186, 36, 13);
  label("ANGL", 630, 206, 30);
  c.push_back({kAngleBar, ControlKind::kScrollBar, "", 660, 204, 86, 10, ui::SBS_HORZ});
  label("IMG", 630, 220, 30);
  c.push_back({kImageBar, ControlKind::kScrollBar, "", 660, 218, 86, 10, ui::SBS_HORZ});
  button(kBp, "BP", 630, 234, 38, 13);
  label("Colorant", 630, 254, 40);
  button(kPrevious, "UC", 676, 252, 34, 13);
  button(kNext, "DC", 712, 252, 34, 13);
  for (int i = 0; i < 9; ++i) {
    const int x = 636 + 38 * (i % 3), y = 272 + 15 * (i / 3);
    frame(kSelectorLampFirst + i, x - 6, y, 5, 12);
    button(kSelectorFirst + i, kSelectorCaptions[i], x, y, 30, 12);
  }
  button(kDetail, "Detail", 630, 330, 116, 15);
  const char* const views[4] = {"TRI", "AB", "LA", "LB"};
  // Ids are counted up from kViewTri, so the four view ids must stay consecutive and in this
  // order; OnViewPreset turns them back into an index.
  for (int v = 0; v < 4; ++v)
    c.push_back({kViewTri + v, ControlKind::kOwnerDrawButton, views[v], 630 + 26 * v, 352, 24, 18, ui::WS_TABSTOP});
  c.push_back({kViewV, ControlKind::kScrollBar, "", 736, 352, 10, 44, ui::SBS_VERT});
  c.push_back({kViewH, ControlKind::kScrollBar, "", 630, 374, 102, 9, ui::SBS_HORZ});
  c.push_back({kMagnify, ControlKind::kScrollBar, "", 630, 386, 102, 9, ui::SBS_HORZ});
  // Created disabled, then hidden in OnInitDialog; "Return" closes the window through IDCANCEL.
  c.push_back({ui::IDOK, ControlKind::kButton, "OK", 630, 466, 116, 15, ui::WS_DISABLED});
  button(ui::IDCANCEL, "Return", 630, 486, 116, 17);
  return c;
}

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = Controls();
  static const ui::DialogTemplate t{kCheckDialogId,
                                    "Primary Data Check",
                                    750,
                                    507,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

int IndexOf(const int* ids, int n, int id) {
  for (int i = 0; i < n; ++i)
    if (ids[i] == id) return i;
  return -1;
}

}  // namespace

// The view gets callbacks into this object: a hit test that accepts points only over a shown 3-D
// graph, and a redraw that does nothing for the flat graphs. They capture this, so they are tied
// to this very object.
CZQBaseCheck::CZQBaseCheck()
    : Dialog(Template()),
      view_(*this,
            {11, kViewH, kViewV, kMagnify, [this](ui::Point pt) { return OverGraph(pt); }, [this] { Redraw3d(); },
             [](const ui::Rect& own) {
               return ui::Point{own.right - 360, own.top};
             },
             true, true, true}) {}

// A value of -1 means OnInitDialog never saved the switch, so there's nothing to put back.
CZQBaseCheck::~CZQBaseCheck() {
  if (saved_correction_ >= 0) core::ReferenceCorrectionSwitch = saved_correction_;
}

bool CZQBaseCheck::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  GetDlgItem<ui::ScrollBar>(kMagnify).SetScrollPos(60, true);
  GetDlgItem(ui::IDOK).ShowWindow(ui::SW_HIDE);
  // Resets the state words before the first paint, so the bars, last_angle_ and last_image_ below
  // can start at 0 in step with CheckAngleIndex and CheckImageIndex.
  const CheckOpening o = OpenPrimaryCheck();
  SetWindowText(o.caption);
  SetPagedScrollBar(GetDlgItem<ui::ScrollBar>(kAngleBar), o.angle_last, 5, 0);
  SetPagedScrollBar(GetDlgItem<ui::ScrollBar>(kImageBar), o.image_last, 1, 0);
  // Predictions inside the check stay uncorrected by reference formulas.
  if (saved_correction_ < 0) saved_correction_ = core::ReferenceCorrectionSwitch.load();
  // The save above happens only while saved_correction_ is negative, so a second run can't
  // overwrite the opener's value with this 0.
  core::ReferenceCorrectionSwitch = 0;
  last_angle_ = last_image_ = 0;
  return true;
}

// Lamps are repainted from the state words rather than switched by the handlers, so a graph change
// turns the old lamp off and the new one on in the same pass.
void CZQBaseCheck::PaintLamps() {
  const gfx::Color yellow = gfx::RGB(255, 255, 0);
  for (int k = 0; k < 15; ++k) FillLamp(GetDlgItem(kGraphLamps[k]), CheckGraphLampOn(k), yellow);
  for (int r = 0; r < 3; ++r) FillLamp(GetDlgItem(kCategoryLamps[r]), CheckCategoryLampOn(r), yellow);
  for (int i = 0; i < 9; ++i) FillLamp(GetDlgItem(kSelectorLampFirst + i), CheckSelectorLampOn(i), yellow);
}

void CZQBaseCheck::PaintGraph() {
  PaintPainter(CheckPainterFor(core::CheckKind, core::CheckGraphNumber));
  // The pop-up's axes follow every redraw, the view's turns included.
  view_.DrawAxes();
}

void CZQBaseCheck::PaintPainter(CheckPainter painter) {
  // Leaves before touching the canvas, so the last picture stays, for example on graph 13 of an
  // absorption colorant.
  if (painter == CheckPainter::kNothing) return;
  ui::Window canvas = GetDlgItem(kCanvas);
  ui::ClientDC dc(canvas);
  const gfx::Rect r = canvas.GetClientRect();
  const gfx::Size client{r.right - r.left, r.bottom - r.top};
  switch (painter) {
    case CheckPainter::kMeasuredData:
      PaintCheckMeasured(dc, client);
      break;
    case CheckPainter::kCalibrationPanels:
    case CheckPainter::kOpticalQuantities:
      PaintCheckPanels(dc, client, core::CheckGraphNumber);
      break;
    case CheckPainter::kCurvesByGeometry3d:
      PaintCheckCurvesByGeometry(dc, client, curves_);
      break;
    case CheckPainter::kImageBandSurfaces3d:
      PaintCheckImageSurfaces(dc, client, surfaces_);
      break;
    case CheckPainter::kEffectReflectance:
      PaintCheckEffectMixture(dc, client, mixtures_);
      break;
    case CheckPainter::kOpticalConstants:
      PaintCheckOpticalConstants(dc, client, constants_);
      break;
    case CheckPainter::kSimulatedReflectance:
      PaintCheckSimulatedReflectance(dc, client, reflectance_);
      break;
    case CheckPainter::kParticleImages:
      PaintCheckParticleImages(dc, client, particles_);
      break;
    case CheckPainter::kNothing:
      break;
  }
}

// The lamps depend on graph number, partner category and selectors; a handler that changes none of
// these can call PaintGraph alone, as OnBp and OnStep do.
void CZQBaseCheck::PaintAll() {
  PaintLamps();
  PaintGraph();
}

void CZQBaseCheck::OnPaint() {
  // Nothing is drawn through it, but its lifetime brackets the painting and marks the window as
  // painted; without it Windows would keep sending WM_PAINT.
  ui::PaintDC dc(*this);
  PaintAll();
}

void CZQBaseCheck::OnGraphButton(int id) {
  const int k = IndexOf(kGraphButtons, 15, id);
  if (k < 0) return;
  // Set before Shows3d is asked, since that reads the new number. Button "Graph 12", k = 11,
  // stores 13 and so gets the preset.
  core::CheckGraphNumber = CheckGraphOfButton(k + 1);
  // The 3-D graphs start from the "TRI" view.
  if (Shows3d()) Preset(0);
  PaintAll();
}

void CZQBaseCheck::OnScale(int id) {
  CheckScaleButton(id == kUpScale ? 1 : id == kDownScale ? -1 : 0);
  PaintAll();
}

// Looks among the "UC" ids first, and a miss there means down: id 1341 is found in kPartnerDown at
// 1, so the pearlescent row steps down. Here "UC" adds one to the number, while in OnStep it
// subtracts one.
void CZQBaseCheck::OnPartner(int id) {
  int r = IndexOf(kPartnerUp, 3, id);
  const bool up = r >= 0;
  if (!up) r = IndexOf(kPartnerDown, 3, id);
  if (r >= 0 && CheckPartnerStep(r, up)) PaintAll();
}

void CZQBaseCheck::OnRatio(int id) {
  if (CheckRatioButton(id == kRatioUp ? 1 : id == kRatioDown ? -1 : 0)) PaintAll();
}

void CZQBaseCheck::OnSelector(int id) {
  if (CheckToggleSelector(id - kSelectorFirst)) PaintAll();
}

void CZQBaseCheck::OnBp() {
  core::CheckBPMode = core::CheckBPMode ? 0 : 1;
  PaintGraph();
}

void CZQBaseCheck::OnStep(int id) {
  const auto number = CheckColorantStep(id == kPrevious ? -1 : 1);
  if (!number) return;
  // A failed read reports itself; the graph shows what the tables then hold.
  core::ReadPrimaryData(core::kPrimaryReadUnpack + core::CheckKind, *number);
  ClearGrids();
  PaintGraph();
}

// Covers all six cache members; a new cache has to be added here too, or its contents would
// outlive a change of colorant.
void CZQBaseCheck::ClearGrids() {
  reflectance_.Clear();
  constants_.Clear();
  mixtures_.Clear();
  curves_.Clear();
  surfaces_.Clear();
  particles_.Clear();
}

void CZQBaseCheck::OnDetail() {
  appearance::RunAngleCheck();
  ClearGrids();  // the angle check may have read other data
}

// The first two bars belong to the check, any other to the 3-D view. For the check's bars an empty
// target means the position is already applied, so repeated thumb-track messages don't paint the
// same graph again.
void CZQBaseCheck::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id == kAngleBar) {
    const auto p =
        CheckAngleBarTarget(code, pos, bar.GetScrollPos(), last_angle_, core::MeasureConditions.GeometryCount);
    if (!p) return;
    bar.SetScrollPos(*p);
    core::CheckAngleIndex = last_angle_ = *p;
    PaintGraph();
  } else if (id == kImageBar) {
    int low = 0, high = 0;
    bar.GetScrollRange(&low, &high);
    const auto p = CheckImageBarTarget(code, pos, bar.GetScrollPos(), last_image_, high);
    if (!p) return;
    bar.SetScrollPos(*p);
    core::CheckImageIndex = last_image_ = *p;
    PaintGraph();
  } else {
    view_.Scroll(code, pos, bar);
  }
}

void CZQBaseCheck::OnVScroll(int code, int pos, ui::ScrollBar bar) { view_.Scroll(code, pos, bar); }

// These numbers must agree with the two 3-D painters in CheckPainterFor. The kind isn't looked at,
// so graph 13 counts as 3-D for an absorption colorant too, though no painter runs then.
bool CZQBaseCheck::Shows3d() const { return core::CheckGraphNumber == 6 || core::CheckGraphNumber == 13; }

bool CZQBaseCheck::OverGraph(ui::Point pt) const {
  if (!Shows3d()) return false;
  const ui::Rect r = GetDlgItem(kCanvas).GetClientRect();
  // Keeps the low 16 bits as signed numbers, so 65530 counts as -6 and lies outside.
  const auto x = static_cast<std::int16_t>(pt.x), y = static_cast<std::int16_t>(pt.y);
  return 6 < x && x < r.Width() + 6 && 6 < y && y < r.Height() + 6;
}

void CZQBaseCheck::Redraw3d() {
  if (Shows3d()) PaintGraph();
}

void CZQBaseCheck::Preset(int button) {
  // Within a row the bar positions follow the angles: the eighth number is the fifth plus 360, and
  // the seventh is the sixth plus 405, less 360 where the angle is 270. Row 0 has 15 + 360 = 375
  // and -45 + 405 = 360; row 1 has 270 + 405 - 360 = 315. Change an angle and its bar position
  // together.
  static constexpr appearance::ViewPreset kPresets[4] = {{2000, -150, -150, -150, 15, -45, 360, 375, 60},
                                                         {2000, -150, -150, -150, 90, 270, 315, 450, 60},
                                                         {2000, -150, -150, -150, 0, 270, 315, 360, 60},
                                                         {2000, -150, -150, -150, 0, 0, 405, 360, 60}};
  if (button < 0 || button > 3) return;
  view_.Apply(kPresets[button], 0.6);
}

void CZQBaseCheck::OnViewPreset(int id) {
  Preset(id - kViewTri);
  Redraw3d();
}

void CZQBaseCheck::OnLButtonDown(unsigned flags, ui::Point pt) {
  // The view gets the click first; a true result hands it on to the base class, and the same holds
  // for RightDown and DoubleClick.
  if (view_.LeftDown(pt)) Dialog::OnLButtonDown(flags, pt);
}

void CZQBaseCheck::OnRButtonDown(unsigned flags, ui::Point pt) {
  if (view_.RightDown(pt)) Dialog::OnRButtonDown(flags, pt);
}

void CZQBaseCheck::OnMouseMove(unsigned flags, ui::Point pt) {
  Dialog::OnMouseMove(flags, pt);
  view_.Move(pt);
}

void CZQBaseCheck::OnLButtonUp(unsigned flags, ui::Point pt) {
  view_.ButtonUp();
  Dialog::OnLButtonUp(flags, pt);
}

void CZQBaseCheck::OnRButtonUp(unsigned flags, ui::Point pt) {
  view_.ButtonUp();
  Dialog::OnRButtonUp(flags, pt);
}

bool CZQBaseCheck::OnMouseWheel(unsigned, short delta, ui::Point pt) { return view_.Wheel(delta, pt); }

void CZQBaseCheck::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (view_.DoubleClick(pt)) Dialog::OnLButtonDblClk(flags, pt);
}

bool CZQBaseCheck::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

void CZQBaseCheck::OnDestroy() { view_.Destroy(); }

// Receives clicks from ids 1317 to 1373, a range in which lamp frames are mixed with the buttons;
// ids that match no group fall through without effect. A new button with an id in this range needs
// a line here.
void CZQBaseCheck::OnButton(int id) {
  if (IndexOf(kGraphButtons, 15, id) >= 0) return OnGraphButton(id);
  if (id == kUpScale || id == kDownScale || id == kNeutral) return OnScale(id);
  if (IndexOf(kPartnerUp, 3, id) >= 0 || IndexOf(kPartnerDown, 3, id) >= 0) return OnPartner(id);
  if (id == kRatioDown || id == kRatioUp || id == kRatioReset) return OnRatio(id);
  if (id == kPrevious || id == kNext) return OnStep(id);
  if (id == kDetail) return OnDetail();
}

// The 3D settings pop-up asks for a redraw with lParam 1.
std::intptr_t CZQBaseCheck::OnRedrawRequest(std::uintptr_t, std::intptr_t lparam) {
  if (lparam == 1) PaintGraph();
  return 1;
}

const ui::MessageMap* CZQBaseCheck::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQBaseCheck>;
  // Static because the caller gets a pointer to it. Upper ids of the ranges are inclusive, so
  // kSelectorFirst + 8 is "B2", the ninth selector.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQBaseCheck::OnPaint),
                                      M::ClickedRange(kGraphButtons[0], kDetail, &CZQBaseCheck::OnButton),
                                      M::ClickedRange(kSelectorFirst, kSelectorFirst + 8, &CZQBaseCheck::OnSelector),
                                      M::Clicked(kBp, &CZQBaseCheck::OnBp),
                                      M::HScroll(&CZQBaseCheck::OnHScroll),
                                      M::VScroll(&CZQBaseCheck::OnVScroll),
                                      M::ClickedRange(kViewTri, kViewLb, &CZQBaseCheck::OnViewPreset),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CZQBaseCheck::OnLButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQBaseCheck::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CZQBaseCheck::OnRButtonDown),
                                      M::Mouse(ui::WM_RBUTTONUP, &CZQBaseCheck::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CZQBaseCheck::OnMouseMove),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQBaseCheck::OnLButtonDblClk),
                                      M::MouseWheel(&CZQBaseCheck::OnMouseWheel),
                                      M::CopyData(&CZQBaseCheck::OnCopyData),
                                      M::Destroy(&CZQBaseCheck::OnDestroy),
                                      M::Message(ui::WM_USER + 1, &CZQBaseCheck::OnRedrawRequest),
                                  });
  return &map;
}

int RunPrimaryDataCheck() {
  // A local on purpose of its destructor, which runs after DoModal returns and puts the reference
  // correction back.
  CZQBaseCheck dialog;
  return dialog.DoModal();
}

}  // namespace gui::primarydata
