/*
 * Runs the eight-language edition's guided weighing as a modal dialog over a full-size picture.
 * OnInitDialog loads core::WeighingJob into run_, which holds the steps and weights, and predicts
 * the colour of the complete job; the first paint starts the session, and from then on each scale
 * timer tick feeds a reading to run_, predicts the cup's present colour and repaints the panels
 * directly. Clicks on the picture become commands through kAreas and the message map. SAVE, Enter
 * and Esc write run_ back to the job, whereas CANCEL clears the job's weights, and each of them
 * stops the scale link before ending the dialog.
 */
#include "gui/weighing/rdm_weighing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "gui/weighing/open.h"
#include "instruments/scale_protocol.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::weighing {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

namespace {

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kPlain = gfx::RGB(220, 220, 220);

// In client pixels, unlike the control template's units. DrawnWeighingFace takes the first five by
// index for its captions, so their order matters. The last area covers the table's rows; OnRowArea
// finds the row from the click's height.
constexpr std::array<ClickArea, 6> kAreas{{{{40, 528, 188, 568}, kTareCommand},
                                           {{40, 593, 188, 631}, kNextCommand},
                                           {{40, 655, 188, 693}, kCorrectionCommand},
                                           {{215, 563, 354, 604}, kSaveCommand},
                                           {{215, 624, 354, 664}, kCancelCommand},
                                           {{35, 124, 539, 450}, kRowCommand}}};
// A double click in either rectangle leads to CompleteVirtually. DrawnWeighingFace draws nothing
// to mark them.
constexpr ClickRect kVirtualAreas[2] = {{802, 126, 1246, 380}, {36, 60, 73, 97}};

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  // The frames only reserve places: the paint methods look them up by id and draw into them. The
  // focus holder has no size and is there to take the keyboard focus.
  c.push_back({ids::kPictureOrigin, ControlKind::kFrame, "", 0, 0, 3, 7});
  c.push_back({ids::kStepTable, ControlKind::kFrame, "", 0, 36, 296, 161});
  c.push_back({ids::kEditionGauge, ControlKind::kFrame, "", 358, 6, 275, 191});
  c.push_back({ids::kDifferencePanel, ControlKind::kFrame, "", 202, 211, 129, 69});
  c.push_back({ids::kDifferenceChart, ControlKind::kFrame, "", 334, 204, 134, 84});
  c.push_back({ids::kEditionBanner, ControlKind::kFrame, "", 470, 204, 163, 84});
  c.push_back({ids::kFocusHolder, ControlKind::kEdit, "", 0, 0, 0, 0, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  // Declared before the template, so that the list is built first and lives as long as the
  // template that refers to it.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  // No caption text of its own: it carries that of the weighing it stands for, so that the
  // title bar does not show the program's name.
  static const ui::DialogTemplate t{kEditionWeighingDialogId,
                                    "Weighing",
                                    633,
                                    294,
                                    "メイリオ",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Without the installed picture the commands are drawn where the click areas lie, and the
// panels' places are black as on the installed pictures.
gfx::Image DrawnWeighingFace(int width, int height, std::span<const gfx::Rect> panels) {
  // Taking the rectangles from kAreas keeps each drawn button exactly where its click is accepted.
  const DrawnButton buttons[5] = {{kAreas[0].rect, "TARE", gfx::RGB(70, 110, 150)},
                                  {kAreas[1].rect, "NEXT", gfx::RGB(70, 110, 150)},
                                  {kAreas[2].rect, "CORRECTION", gfx::RGB(150, 110, 60)},
                                  {kAreas[3].rect, "SAVE", gfx::RGB(60, 140, 80)},
                                  {kAreas[4].rect, "CANCEL", gfx::RGB(150, 80, 70)}};
  gfx::Image image = DrawnFace(width, height, "WEIGHING", buttons);
  gfx::Canvas dc(image);
  for (const gfx::Rect& r : panels) dc.FillSolidRect(r, kBlack);
  dc.SelectFont(GothicFont(16, true));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  const char* heads[4] = {"ITEM", "TARGET", "MEASURE", "DELTA"};
  // The same x positions as PaintTable's columns. The table's frame starts at the dialog's left
  // edge, so headings and values line up.
  const int xs[4] = {96, 260, 360, 460};
  for (int i = 0; i < 4; ++i) dc.TextOut(xs[i], 72, heads[i]);
  return image;
}

// Where the colour-difference picture is not installed: the chart's axes on black, the size of
// the chart below the picture's corner.
gfx::Image ChartStandIn(gfx::Rect client) {
  // PaintDifferenceChart copies this image to (2, 31) of the panel, hence the size less 2 and 31.
  // A panel smaller than that still gets an image of one pixel.
  gfx::Image image = gfx::Image::Create(std::max(1, client.Width() - 2), std::max(1, client.Height() - 31));
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, image.Width(), image.Height()}, kBlack);
  // Shifts the panel's coordinates into the image: the panel's point (2, 31) falls on the image's
  // (0, 0), so the axes lie where the chart is later drawn over them.
  dc.SetViewportOrg(-2, -31);
  DrawChartAxes(dc, client, kEditionChart);
  return image;
}

// The frames of the panels in the dialog's client pixels.
gfx::Rect ClientRectOf(const ui::Dialog& dialog, int id) {
  gfx::Rect r = dialog.GetDlgItem(id).GetWindowRect();
  dialog.ScreenToClient(&r);
  return r;
}

// Eighteen ideographic spaces: the banner's line blanked before each prompt.
constexpr const char* kBlankBanner =
    "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000";

}  // namespace

std::string EditionWeighingPicture(int language) {
  return std::string("C:\\Corvane\\TL_RDM\\SCALE_") + core::LanguagePictureSuffix(language) + ".bmp";
}

RDMWeighing::RDMWeighing(ui::Window parent) : Dialog(Template(), parent), run_(kEightLanguageWeighing) {}

// Stops the link whichever way the dialog ended. The closing handlers have usually done so
// already, so stopping twice has to remain possible.
RDMWeighing::~RDMWeighing() { scale_.Run(*this, false); }

bool RDMWeighing::OnInitDialog() {
  Dialog::OnInitDialog();
  picture_.Load(EditionWeighingPicture(core::CurrentLanguage));
  if (picture_.image().IsNull()) {
    const gfx::Rect client = GetClientRect();
    const gfx::Rect panels[5] = {ClientRectOf(*this, ids::kStepTable), ClientRectOf(*this, ids::kEditionGauge),
                                 ClientRectOf(*this, ids::kDifferencePanel), ClientRectOf(*this, ids::kDifferenceChart),
                                 ClientRectOf(*this, ids::kEditionBanner)};
    picture_.Set(DrawnWeighingFace(client.right, client.bottom, panels));
  }
  // Starting from an empty image makes the IsNull test below answer for this load alone.
  difference_picture_ = gfx::Image();
  difference_picture_.Load(platform::fs::HostPath("C:\\Corvane\\TL_RDM\\COLORDIFF.bmp"));
  if (difference_picture_.IsNull())
    difference_picture_ = ChartStandIn(GetDlgItem(ids::kDifferenceChart).GetClientRect());
  // The run has to be open before either prediction, as both read it. expected_ is computed here
  // and then kept, while predicted_ follows the weighing; 0.0 means that no live reading is
  // counted yet.
  run_.Open(core::WeighingJob, 1, 0.0);
  PredictWhole(run_, expected_);
  Resimulate(0.0);
  scale_.Run(*this, false);
  // The session waits for the first paint, so that the dialog is visible before the scale is
  // contacted.
  first_paint_ = true;
  GotoDlgCtrl(GetDlgItem(ids::kFocusHolder));
  // False tells the dialog code that the focus has been set here and must not be moved to a
  // default control.
  return false;
}

std::string RDMWeighing::ComponentName(int c) const {
  if (c < 0) return "CUP";
  const core::WeighingComponent& k = run_.Component(c);
  // Kinds from 4 upwards share name table 3; kind 2, for example, uses table 2.
  const int category = std::clamp(k.kind, 0, 4) == 4 ? 3 : k.kind;
  // An unset or out-of-range colorant gets an empty name instead of an index outside the table.
  if (k.colorant < 0 || k.colorant >= core::kColorantSlots) return "";
  return std::string(core::ColorantName[category][k.colorant]);
}

void RDMWeighing::OnPaint() {
  {
    // The picture covers the whole face, so it comes first and the panels are drawn over it. The
    // inner scope ends this paint before the panels open device contexts of their own.
    ui::PaintDC dc(*this);
    picture_.Draw(dc);
  }
  PaintGauge(true);
  PaintTable();
  PaintColourPanels();
  PaintBanner();
  if (first_paint_) {
    // Cleared before the call, so that a paint arriving while the session starts does not start a
    // second one.
    first_paint_ = false;
    StartWeighingSession();
  }
}

void RDMWeighing::StartWeighingSession() {
  // The session is opened and its banner drawn before the connection is checked; a nonzero result
  // takes the session back and leaves the reader stopped.
  run_.StartSession();
  PaintBanner();
  if (instruments::CheckScaleConnection() != 0) {
    run_.StopSession();  // a click on the tare area starts the reader
    return;
  }
  // Stored before the link is started, so that the mode is already in place when reading begins.
  core::ScaleThreadMode.store(1, std::memory_order_release);
  scale_.Run(*this, true);
}

void RDMWeighing::OnTimer(std::uintptr_t id) {
  if (id != kScaleTimer) return;
  const double r = ScaleLink::Reading();
  // The tick comes first because it can change the phase and step tested next. The same reading
  // then serves the prediction, so weight and colour belong together.
  run_.Tick(r, false);
  // The colour panels are recomputed only while a component is being weighed; the cup has no
  // colour to predict. The banner and gauge follow every tick.
  if (run_.Phase() != kIdle && run_.StepComponent() >= 0) {
    Resimulate(r);
    PaintColourPanels();
  }
  PaintBanner();
  PaintGauge();
}

void RDMWeighing::Resimulate(double reading) { PredictCup(run_, reading, predicted_); }

void RDMWeighing::TareScale() {
  scale_.Tare(*this, run_, [this] { PaintBanner(); });
}

void RDMWeighing::GoToStep(int step) {
  // The run may refuse the step; then nothing is tared or repainted.
  if (!run_.GoToStep(step, ScaleLink::Reading())) return;
  // Invalidate only marks the window. The first call shows the new step if a paint comes during
  // the tare, the second shows what the tare left in run_.
  Invalidate();
  TareScale();
  Invalidate();
}

void RDMWeighing::StartCorrection() {
  double m = 0.0;
  // Up to two questions follow, one for a missing cup weight and one for a large multiple.
  // Declining either leaves the run as it was, because nothing is applied before both are passed.
  const CorrectionCheck check = run_.CheckCorrection(0.0, &m);
  if (check == CorrectionCheck::kNotNow) return;
  if (check == CorrectionCheck::kNoCup && MessageBox("No Measured Cup Weight Data. Is it OK?(Y/N)", "",
                                                     platform::prompt::MB_YESNO) != platform::prompt::IDYES)
    return;
  // The 1.5 in the question is fixed text, while the test reads correction_limit; a change to one
  // needs the other changed too.
  if (m > kEightLanguageWeighing.correction_limit &&
      MessageBox(Format("Correction Multiple is %3.1f and more than 1.5 Times.\r\n If you want to carry out weighing, "
                        "please click Yes.",
                        m),
                 "", platform::prompt::MB_YESNO) != platform::prompt::IDYES)
    return;
  run_.ApplyCorrection(m);
  Invalidate();
}

void RDMWeighing::SaveWeighing() {
  // The second button, No, is the default, so a stray Enter does not save.
  if (MessageBox("Do you want to save weighing result?", "",
                 platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION | platform::prompt::MB_DEFBUTTON2) !=
      platform::prompt::IDYES)
    return;
  // Read once, so that the amount in the question is the amount added.
  const double r = ScaleLink::Reading();
  if (r > 0.0) {
    const int c = run_.StepComponent();
    std::string question;
    // With no current step, or a step past the last component, the question stays empty and the
    // live reading is left out. Answering No also only leaves it out: saving goes on.
    if (run_.Step() >= 1 && c >= 0)
      question = Format("Do you agree %3.1f add to %s(Y/N)?", r, ComponentName(c).c_str());
    else if (run_.Step() == 0)
      question = Format("Do you agree %3.1f apply to Cup Weight(Y/N)?", r);
    if (!question.empty() && MessageBox(question, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES)
      run_.AddLiveReading(r);
  }
  // Settle completes the run's state before WriteBack copies it to the job; the order must stay.
  run_.Settle();
  run_.WriteBack(core::WeighingJob);
  scale_.Run(*this, false);
  EndDialog(ui::IDOK);
}

void RDMWeighing::CancelWeighing() {
  // Clears the job directly and skips WriteBack, which would put the committed weights back.
  for (core::WeighingComponent& c : core::WeighingJob.components) c.weighed = 0.0;
  scale_.Run(*this, false);
  EndDialog(ui::IDCANCEL);
}

void RDMWeighing::OnOK() {
  // Enter: what the steps committed so far, without the questions of saving.
  scale_.Run(*this, false);
  // Unlike SaveWeighing, this neither adds the live reading nor calls Settle.
  run_.WriteBack(core::WeighingJob);
  EndDialog(ui::IDOK);
}

void RDMWeighing::OnCancel() {
  // Esc: the job keeps what the steps committed, as after Enter; the opener takes nothing.
  scale_.Run(*this, false);
  run_.WriteBack(core::WeighingJob);
  EndDialog(ui::IDCANCEL);
}

void RDMWeighing::OnLButtonUp(unsigned, ui::Point pt) {
  // Stored before PressArea, because the row command carries no position and OnRowArea reads it
  // from here.
  released_at_ = pt;
  PressArea(*this, kAreas, pt);
}

// -1 leaves the choice of the next step to the run; a row click names its step, from 1 up.
void RDMWeighing::OnNextArea() { GoToStep(-1); }

void RDMWeighing::OnRowArea() {
  const int step = WeighingRun::RowStep(released_at_.y);
  // Clicks outside the filled rows are ignored, and the cup's row, step 0, cannot be chosen. The
  // limit of 14 matches PaintTable, so a later component is reached only with NEXT.
  if (step >= 1 && step <= std::min(run_.ComponentCount(), 14)) GoToStep(step);
}

void RDMWeighing::OnLButtonDblClk(unsigned, ui::Point pt) {
  if (!kVirtualAreas[0].Contains(pt) && !kVirtualAreas[1].Contains(pt)) return;
  run_.CompleteVirtually();
  // Predicts from the run's own weights alone, without a live reading.
  Resimulate(0.0);
  Invalidate();
}

// ---- Panels.

void RDMWeighing::PaintTable() {
  ui::Window table = GetDlgItem(ids::kStepTable);
  // Drawn over the picture, which every paint puts back first; the rows overwrite themselves.
  ui::ClientDC dc(table);
  const gfx::Font font = GothicFont(18, true, gfx::SHIFTJIS_CHARSET);
  dc.SelectFont(font);
  dc.SetBkColor(kBlack);
  const gfx::Color current = gfx::RGB(230, 180, 30);
  dc.SetTextColor(run_.Step() == 0 ? current : kPlain);
  dc.TextOut(96, 10, "CUP");
  dc.TextOut(260, 10, "--------");
  dc.TextOut(360, 10, Format("%7.2fg", run_.Cup()));
  dc.TextOut(460, 10, "--------");
  int rows = 0;
  for (int k = 1; k <= std::min(run_.ComponentCount(), 14); ++k) {
    // Rows follow the weighing order: row k shows position k - 1, and c is the component standing
    // there. A negative c ends the table, and `rows` then limits the total to the rows drawn.
    const int c = run_.OrderAt(k - 1);
    if (c < 0) break;
    rows = k;
    // The product is truncated, not the pitch, so rounding does not build up: rows 1, 2 and 14
    // start at 35, 59 and 342, the last just above the total at 364.
    const int top = 10 + static_cast<int>(k * 23.6) + 2;
    const core::WeighingComponent& comp = run_.Component(c);
    // The swatch is the colorant's flake image over the viewing angles; a balance material's is
    // that of all-zero spectra, black.
    static const core::AngleSpectra kNoSpectra{};
    const core::AngleSpectra* swatch = SwatchSpectra(comp.kind, comp.colorant);
    graphs::PaintFlakeChip(table, swatch ? *swatch : kNoSpectra, 36, 84, top, top + 19);
    dc.SetBkColor(kBlack);
    const gfx::Color row = run_.Step() == k ? current : kPlain;
    // Line takes the position in the order, not the component's index c.
    const WeighingRun::TableLine line = run_.Line(k - 1);
    const double delta = line.Delta();
    dc.SetTextColor(row);
    dc.TextOut(96, top + 2, Format("%-20s", ComponentName(c).c_str()));
    dc.TextOut(260, top + 2, Format("%7.2fg", line.target));
    dc.TextOut(360, top + 2, Format("%7.2fg", line.weighed));
    // The limit is a fixed 0.1 g: a delta of 0.15 is red, -0.15 yellow, and 0.05 keeps the row's
    // colour.
    dc.SetTextColor(delta > 0.1 ? gfx::RGB(250, 70, 70) : delta < -0.1 ? gfx::RGB(250, 250, 0) : row);
    dc.TextOut(460, top + 2, Format("%7.2fg", delta));
  }
  const WeighingRun::TableLine total = run_.TotalLine(rows);
  dc.SetTextColor(kPlain);
  dc.TextOut(170, 364, "TOTAL");
  dc.TextOut(260, 364, Format("%7.2fg", total.target));
  dc.TextOut(360, 364, Format("%7.2fg", total.weighed));
  dc.TextOut(460, 364, Format("%7.2fg", total.Delta()));
  // The work's name above the table, on the picture.
  ui::ClientDC face(*this);
  face.SelectFont(font);
  face.SetBkMode(gfx::TRANSPARENT);
  face.SetTextColor(kPlain);
  const gfx::Rect at = table.GetWindowRect();
  ui::Point origin{at.left, at.top};
  ScreenToClient(&origin);
  // An index outside the work table shows the nearest valid record; the precision in the format
  // below stops the name after 64 bytes.
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  face.TextOut(origin.x + 155, origin.y - 45, Format("%.64s", w.Name));
}

void RDMWeighing::PaintGauge(bool redraw) {
  ui::Window panel = GetDlgItem(ids::kEditionGauge);
  ui::ClientDC dc(panel);
  // Once weighing has started, every paint redraws the scale: a step or a correction changes it,
  // and the timer's paint must not leave the old scale's labels and ticks under the new one's.
  PaintWeightGauge(dc, run_.GaugeState(), run_.Step(), run_.StepComponent() >= 0, run_.SessionActive(),
                   redraw || run_.Phase() != kIdle, kEditionGauge, core::EditionGaugeMarks);
}

void RDMWeighing::PaintBanner() {
  ui::Window banner = GetDlgItem(ids::kEditionBanner);
  ui::ClientDC dc(banner);
  dc.SelectFont(GothicFont(24, false, gfx::SHIFTJIS_CHARSET));
  dc.SetBkColor(kBlack);
  dc.SetTextColor(kPlain);
  // Blanked on every call, so that a code without a text leaves the line empty and a short prompt
  // leaves no rest of a longer one.
  dc.TextOut(30, 30, kBlankBanner);
  const int code = run_.Banner();
  const gfx::Color colours[5] = {kPlain, gfx::RGB(230, 230, 230), gfx::RGB(30, 230, 230), gfx::RGB(230, 230, 230),
                                 gfx::RGB(230, 30, 30)};
  dc.SetTextColor(colours[std::clamp(code, 0, 4)]);
  // ComponentName turns any negative index into "CUP", so a step without a component is no
  // out-of-range access here.
  const std::string name = run_.Step() == 0 ? ComponentName(-1) : ComponentName(run_.StepComponent());
  if (code >= kTarePlease && code <= kOverWeighing) dc.TextOut(30, 30, run_.BannerText(name));
}

void RDMWeighing::PaintColourPanels() {
  PaintDifferenceChart();
  PaintDifferencePanel();
}

void RDMWeighing::PaintDifferenceChart() {
  ui::Window panel = GetDlgItem(ids::kDifferenceChart);
  ui::ClientDC dc(panel);
  const gfx::Rect rc = panel.GetClientRect();
  const ColourDifferences d = DifferencesOf(expected_.spectra, predicted_.spectra, EmptyPrediction::kNoDifferences);
  const double s = ChartScale(d);
  // The legend on the chart's world line 435.
  const DifferenceChart& chart = kEditionChart;
  // The chart's world is 640 by 470 units, and the smaller ratio keeps its proportions. In a panel
  // of 320 by 235 pixels a unit is 0.5 pixel, so x 310 lies 155 pixels right of the origin.
  const double unit = std::min(rc.Width() / 640.0, rc.Height() / 470.0);
  const auto X = [&](double x) { return static_cast<int>(rc.Width() * chart.origin_x + x * unit); };
  const int y = static_cast<int>(rc.Height() * chart.origin_y - 435 * unit);
  gfx::Font font = GothicFont(12, false, gfx::ANSI_CHARSET);
  dc.SelectFont(font);
  dc.SetBkColor(kBlack);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(X(0), y, Format("SCALE:%4.1f", s));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(X(310), y, "Da*-Db*");
  dc.TextOut(X(425), y, "DL*");
  dc.TextOut(X(563), y, "DFlp");
  // The picture's copy also wipes the last tick's lines and bars.
  dc.BitBlt(2, 31, difference_picture_.Width(), difference_picture_.Height(), difference_picture_, 0, 0, gfx::SRCCOPY);
  // Confines the chart to the area the copy restores. Anything drawn outside it would stay on the
  // panel at the next tick, and the legend above y 31 would be overwritten.
  dc.IntersectClipRect(2, 31, 2 + difference_picture_.Width(), 31 + difference_picture_.Height());
  // The flag is false for an all-zero prediction.
  DrawDifferenceChart(dc, rc, d, s, predicted_.spectra[0][0] != 0.0, chart);
}

void RDMWeighing::PaintDifferencePanel() {
  ui::Window panel = GetDlgItem(ids::kDifferencePanel);
  const gfx::Rect rc = panel.GetClientRect();
  const ColourDifferences d = DifferencesOf(expected_.spectra, predicted_.spectra, EmptyPrediction::kNoDifferences);
  const int horizontal[2] = {0, 160}, vertical[2] = {0, rc.Height()};
  // Expected first, predicted second; the textures below have to keep the same order.
  const core::AngleSpectra pair[2] = {expected_.spectra, predicted_.spectra};
  core::ColourTriple triples[2][10] = {};
  const core::TextureValues textures[2] = {expected_.texture, predicted_.texture};
  graphs::PaintAppearancePair(panel, gfx::Rect{0, rc.Height(), rc.Width(), 0}, 1, 1, 1, 1.0f, 1.0f, horizontal,
                              vertical, 500, pair, triples, 0, textures, 0, 0);
  // The labels and pointer lines go on top of the painted pair, so they are drawn after it.
  ui::ClientDC dc(panel);
  dc.SelectFont(GothicFont(14));
  dc.SetBkColor(kBlack);
  dc.SetTextColor(gfx::RGB(180, 180, 180));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(140, 140, 140)});
  constexpr const char* kLabels[3] = {"HILITE:%5.1f", "45 Deg:%5.1f", "SHADE :%5.1f"};
  // The three labels take the differences at angle indices 0, 2 and 4. Their marks stand at y 70,
  // 110 and 150, each a small circle with a line leading to its value.
  for (int i = 0; i < 3; ++i) {
    const int y = 70 + 40 * i;
    dc.Ellipse(117, y - 3, 123, y + 3);
    dc.MoveTo(120, y);
    dc.LineTo(170, y + 10);
    dc.LineTo(253, y + 10);
    dc.TextOut(168, y - 7, Format(kLabels[i], d.d[2 * i][3]));
  }
}

const ui::MessageMap* RDMWeighing::GetMessageMap() const {
  using M = ui::MessageMapOf<RDMWeighing>;
  // Built once and chained to the base dialog's map, which gets whatever is not listed. Each
  // command in kAreas needs an entry here, or its area does nothing.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&RDMWeighing::OnPaint),
                                      M::Timer(&RDMWeighing::OnTimer),
                                      M::Mouse(ui::WM_LBUTTONUP, &RDMWeighing::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &RDMWeighing::OnLButtonDblClk),
                                      M::Clicked(kTareCommand, &RDMWeighing::TareScale),
                                      M::Clicked(kNextCommand, &RDMWeighing::OnNextArea),
                                      M::Clicked(kCorrectionCommand, &RDMWeighing::StartCorrection),
                                      M::Clicked(kSaveCommand, &RDMWeighing::SaveWeighing),
                                      M::Clicked(kCancelCommand, &RDMWeighing::CancelWeighing),
                                      M::Clicked(kRowCommand, &RDMWeighing::OnRowArea),
                                  });
  return &map;
}

int RunEditionWeighing() {
  RDMWeighing dialog;
  // IDOK after SAVE or Enter, IDCANCEL after CANCEL or Esc. The destructor stops the scale link
  // before the caller gets the result.
  return dialog.DoModal();
}

}  // namespace gui::weighing
