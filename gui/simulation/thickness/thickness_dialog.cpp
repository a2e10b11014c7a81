/*
 * Runs the modal window in which a formula is tried out against three thickness variants. The
 * control list is built at compile time, and the message map sends each input to a handler that
 * passes it to core_ or writes the shared simulation state directly. Many core_ calls return a
 * mask of what changed; Refresh turns that mask into bar positions, box texts and repainted
 * panels. FullRedrawFlag in the state is raised around a Refresh that must also clear the images
 * and redraw a grouped formula, and is lowered right after. Limits and variants live in that state
 * until OK stores them with the work.
 */
#include "gui/simulation/thickness/thickness_dialog.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/graphs/thickness_painters.h"
#include "gui/simulation/companions.h"
#include "gui/simulation/formula_lines.h"
#include "gui/simulation/open.h"
#include "gui/simulation/thickness/thickness_edition.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/data_exchange.h"

namespace gui::simulation::thickness {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace mrt;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kAmountStyle = ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
constexpr std::uint32_t kCentredStyle = ui::ES_CENTER | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
// One top edge per amount row, 14 apart except for the step from 44 to 57. The pick buttons reuse
// these values, so a moved row takes its edit, bar and button along. If kAmountRows grew without
// new values here, the added rows would get 0 and lie above the first one.
constexpr int kRowY[kAmountRows] = {2,   16,  30,  44,  57,  71,  85,  99,  113, 127, 141, 155,
                                    169, 183, 197, 211, 225, 239, 253, 267, 281, 295, 309, 323};

// The lamps beside their buttons, each with the state that lights it.
struct Lamp {
  int id;
  int x, y;
  // A plain function pointer: the lambdas in the table capture nothing, so they convert to it and
  // the table can stay constexpr.
  bool (*lit)(const core::ManualSimulationState&);
  gfx::Color on;
  bool origin;  // a last-action lamp: dim while the formula is edited by hand
};
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0), kGreen = gfx::RGB(0, 220, 0);
using S = core::ManualSimulationState;
// Four positions are used twice, for example 728, 200 by lamps 1050 and 1075. Both lamps of each
// such pair are listed in kHiddenLamps, so they do not cover each other on screen. A lamp made
// visible needs its partner kept hidden.
constexpr Lamp kLamps[] = {
    {1041, 728, 2, [](const S& s) { return s.BackgroundMode == 0; }, kYellow, false},
    {1042, 728, 24, [](const S& s) { return s.BackgroundMode == 1; }, kYellow, false},
    {1044, 728, 46, [](const S& s) { return s.BackgroundMode == 2; }, kYellow, false},
    {1048, 728, 68, [](const S& s) { return s.BackgroundMode == 3; }, kYellow, false},
    {1050, 728, 200, [](const S& s) { return s.AmountMode == 0; }, kYellow, false},
    {1054, 728, 222, [](const S& s) { return s.AmountMode == 1; }, kYellow, false},
    {1055, 728, 244, [](const S& s) { return s.AddOnly == 1; }, kYellow, false},
    {1069, 728, 266, [](const S& s) { return s.RelativeFlag == 1; }, kYellow, false},
    {1061, 728, 134, [](const S& s) { return s.FormulaOrigin == 1; }, kGreen, true},
    {1062, 728, 288, [](const S& s) { return s.FormulaOrigin == 2; }, kGreen, true},
    {1063, 728, 310, [](const S& s) { return s.FormulaOrigin == 3; }, kGreen, true},
    {1817, 728, 156, [](const S& s) { return s.ShownCoat == 0; }, gfx::RGB(0, 200, 200), false},
    {1819, 728, 178, [](const S& s) { return s.ShownCoat == 1; }, gfx::RGB(0, 200, 200), false},
    {1075, 728, 200, [](const S& s) { return s.ImageGraphOn == 1; }, gfx::RGB(50, 255, 50), false},
    {1076, 728, 222, [](const S& s) { return s.GraphMode == 0; }, gfx::RGB(200, 200, 0), false},
    {1077, 728, 244, [](const S& s) { return s.GraphMode == 1; }, gfx::RGB(200, 200, 0), false},
    {1078, 728, 266, [](const S& s) { return s.GraphMode == 2; }, gfx::RGB(200, 200, 0), false},
};
// The lamps whose buttons the template keeps hidden.
constexpr int kHiddenLamps[] = {1050, 1054, 1055, 1062, 1063, 1069, 1075, 1076, 1077, 1078};

struct Button {
  int id;
  std::string_view text;
  int x, y, cx, cy;
  bool hidden;
};
// From y 200 to 310 each place in this column holds two buttons, such as kPercentMode and
// kAccuracy at 737, 200. All twelve are hidden, and only one of a pair can be shown without
// overlap.
constexpr Button kButtons[] = {
    {kOnMeasured, "On Measured", 737, 2, 56, 20, false},
    {kSubstrate, "Sub.", 793, 2, 23, 20, false},
    {kOnWhite, "On White", 737, 24, 79, 20, false},
    {kOnBlack, "On Black", 737, 46, 79, 20, false},
    {kWhiteBlack, "White/Black", 737, 68, 79, 20, false},
    {kPalette, "Base Data Paletto", 737, 90, 79, 20, false},
    {kDetail, "Base Data Detail", 737, 112, 79, 20, false},
    {kReset, "RESET", 737, 134, 56, 20, false},
    {kSort, "Sort", 793, 134, 23, 20, false},
    {kLowerCoat, "Lower Coat", 737, 156, 79, 20, false},
    {kUpperCoat, "Upper Coat", 737, 178, 79, 20, false},
    {kPercentMode, "% Mode", 737, 200, 79, 20, true},
    {kQuantityMode, "Quanity Mode", 737, 222, 79, 20, true},
    {kAddOnly, "Add Only", 737, 244, 79, 20, true},
    {kRelative, "Relative", 737, 266, 79, 20, true},
    {kMinimumDe, "MINIMUM DE", 737, 288, 79, 20, true},
    {kPrevious, "PREVIOUS", 737, 310, 79, 20, true},
    {kAccuracy, "Accuracy", 737, 200, 79, 20, true},
    {kRisk, "Correction  Risk", 737, 222, 79, 20, true},
    {kImageGraph, "Image Graph", 737, 244, 79, 20, true},
    {kSpectrum, "Spectrum", 737, 266, 79, 20, true},
    {kColour, "Color", 737, 288, 79, 20, true},
    {kTexture, "Texture", 737, 310, 79, 20, true},
    {kWhiteSubstrate, "White Sub.", 771, 317, 45, 20, false},
    {kBlackSubstrate, "Black Sub.", 771, 339, 45, 20, false},
    {kToCg, "to CG", 725, 361, 45, 20, false},
    {kShader, "Shader", 771, 361, 45, 20, false},
    {ui::IDOK, "OK", 725, 382, 91, 23, false},
    {ui::IDCANCEL, " Return", 725, 406, 91, 18, false},
};

// Frames and labels, the amount rows, the colorant buttons, the buttons and lamps, the two
// vertical bars, the variant and limit boxes with the grid's labels, the IMG label and the
// hidden button 3.
constexpr int kControlCount = 8 + 2 * kAmountRows + kSlotRows + static_cast<int>(std::size(kButtons)) +
                              static_cast<int>(std::size(kLamps)) + 2 + 3 + 12 + 4 + 3 + 2;

// Fills the array in order through n, which has to end exactly at kControlCount. The call is
// evaluated at compile time, so one control too many fails to build; one too few goes unnoticed
// and leaves an empty entry at the end. A control added here must therefore be added to the sum as
// well.
constexpr std::array<ui::ControlTemplate, kControlCount> BuildControls() {
  std::array<ui::ControlTemplate, kControlCount> c{};
  int n = 0;
  c[n++] = {kHiddenFrame, ControlKind::kFrame, "", 1, 2, 6, 6, 0, 0, ui::kHidden};
  c[n++] = {kPictureFrame, ControlKind::kFrame, "", 1, 2, 407, 264};
  c[n++] = {-1, ControlKind::kStatic, "Thickness", 3, 268, 40, 12};
  c[n++] = {-1, ControlKind::kStatic, "Thickness", 365, 268, 40, 12};
  c[n++] = {kTableFrame, ControlKind::kFrame, "", 1, 282, 407, 142};
  c[n++] = {kFormulaFrame, ControlKind::kFrame, "", 410, 2, 185, 334};
  c[n++] = {1060, ControlKind::kFrame, "", 1, 2, 6, 6, 0, 0, ui::kHidden};
  c[n++] = {-1, ControlKind::kStatic, "ANGL", 600, 340, 20, 10, 0, 0, ui::kHidden};
  for (int row = 0; row < kAmountRows; ++row) {
    c[n++] = {kRowEdit[row], ControlKind::kEdit, "", 599, kRowY[row], 35, 13, kAmountStyle};
    // A bar starts at x 634, so the width of 76 ends at 710 and leaves room for the pick button at
    // 712. From row 15 on the bar is 87 wide and ends at 721, across the place a pick button would
    // take.
    c[n++] = {kRowBar[row], ControlKind::kScrollBar, "", 634, kRowY[row] + 1, row < 15 ? 76 : 87, 11, ui::SBS_HORZ};
  }
  // The id carries the row: OnCompanion gets it back by subtracting kFirstPick, so these ids must
  // stay consecutive.
  for (int row = 0; row < kSlotRows; ++row)
    c[n++] = {kFirstPick + row, ControlKind::kButton, "-", 712, kRowY[row] + 1, 12, 11, ui::WS_TABSTOP};
  for (const Button& b : kButtons)
    c[n++] = {b.id,   b.id == ui::IDOK ? ControlKind::kDefButton : ControlKind::kButton,
              b.text, b.x,
              b.y,    b.cx,
              b.cy,   ui::WS_TABSTOP,
              0,      b.hidden ? ui::kHidden : 0u};
  for (const Lamp& lamp : kLamps) {
    const bool hidden = std::find(std::begin(kHiddenLamps), std::end(kHiddenLamps), lamp.id) != std::end(kHiddenLamps);
    c[n++] = {lamp.id, ControlKind::kFrame, "", lamp.x, lamp.y, 6, 20, 0, 0, hidden ? ui::kHidden : 0u};
  }
  c[n++] = {kAngleBar, ControlKind::kScrollBar, "", 600, 350, 8, 24, ui::SBS_VERT, 0, ui::kHidden};
  c[n++] = {kImageBar, ControlKind::kScrollBar, "", 610, 350, 8, 24, ui::SBS_VERT, 0, ui::kHidden};
  // Keeps the three x positions below and the loops over three variants in step with the id table.
  static_assert(std::size(kVariantEdit) == 3);
  constexpr int kVariantX[3] = {48, 178, 310};
  for (int v = 0; v < 3; ++v)
    c[n++] = {kVariantEdit[v], ControlKind::kEdit, "", kVariantX[v], 268, 52, 12, kCentredStyle};
  constexpr int kColumnX[4] = {485, 531, 576, 622}, kCellY[3] = {362, 377, 391};
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 4; ++k)
      c[n++] = {kLimitEdit[a][k], ControlKind::kEdit, "", kColumnX[k], kCellY[a], 42, 12, kCentredStyle};
  // The Greek capital delta, not the right-triangle sign.
  constexpr std::string_view kHeaders[4] = {"\xCE\x94L*",
                                            "\xCE\x94"
                                            "a*",
                                            "\xCE\x94"
                                            "b*",
                                            "\xCE\x94"
                                            "E*"};
  // The header texts are split after the delta because a \x escape takes in each hex digit that
  // follows. Unsplit, the letters a, b and E would become part of the escape; L is no hex digit,
  // so the first header needs no split.
  for (int k = 0; k < 4; ++k) c[n++] = {-1, ControlKind::kStatic, kHeaders[k], kColumnX[k] + 12, 348, 30, 12};
  constexpr std::string_view kAngles[3] = {"25\xC2\xB0", "45\xC2\xB0", "75\xC2\xB0"};
  for (int a = 0; a < 3; ++a) c[n++] = {-1, ControlKind::kStatic, kAngles[a], 460, kCellY[a] + 1, 20, 12};
  c[n++] = {-1, ControlKind::kStatic, "IMG", 610, 340, 20, 10, 0, 0, ui::kHidden};
  c[n++] = {3, ControlKind::kButton, "", 1, 2, 6, 6, 0, 0, ui::kHidden};
  return c;
}

constexpr auto kControls = BuildControls();
// The template's caption is the placeholder "Dialog"; the window takes the name of the
// manual simulation it is a form of.
constexpr ui::DialogTemplate kTemplate{kThicknessDialogId,
                                       "Simulation",
                                       817,
                                       425,
                                       "Meiryo UI",
                                       11,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// Gives the position of the first match, or -1 when the id is not listed. The message map passes
// whole id ranges, so the handlers use the -1 to drop an id that lies inside a range but belongs
// to no box or bar.
int IndexOf(std::span<const int> ids, int id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Looks the job up at each call instead of keeping a reference, so the handlers read the coat type
// of the job that is current at that moment.
core::WorkRecord& Work() { return engine::CurrentJob(); }

}  // namespace

CZQSimulateMrt::CZQSimulateMrt(ui::Window parent)
    : Dialog(kTemplate, parent), core_(core::SimulationState, kThicknessEdition) {
  // The predictor and the prompts have to be in place before OnInitDialog calls Initialise, which
  // already predicts. The substrate handlers call the same predictor directly after they change
  // the state.
  core_.SetPredictor(PredictWithThicknessVariants);
  // Only an explicit Yes counts as consent; another result of the question is passed on as false.
  // Both lambdas hold this, so they are valid only as long as the dialog object is.
  core_.SetPrompts(
      [this](const char* q) { return MessageBox(q, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES; },
      [this](const char* m) { MessageBox(m, "", platform::prompt::MB_OK); });
}

// One list serves both directions: UpdateData(true) reads all boxes into the members and
// UpdateData(false) writes all members back. A handler for one box therefore moves the others too,
// and members and boxes must agree before a transfer. The members are texts, so numbers are
// checked in the edit handlers and not here.
void CZQSimulateMrt::DoDataExchange(ui::DataExchange& dx) {
  for (int row = 0; row < kAmountRows; ++row) ui::DDX_Text(dx, kRowEdit[row], texts_[row]);
  for (int v = 0; v < 3; ++v) ui::DDX_Text(dx, kVariantEdit[v], variant_texts_[v]);
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 4; ++k) ui::DDX_Text(dx, kLimitEdit[a][k], limit_texts_[a][k]);
}

// Runs at the opening and again from OnReset while the window is already up, so each step has to
// work on controls that already hold values.
bool CZQSimulateMrt::OnInitDialog() {
  Dialog::OnInitDialog();
  for (int row = 0; row < kAmountRows; ++row) {
    ui::ScrollInfo info;
    info.nMax = std::min(core_.BarEnd(row), kBarFullScale);
    // The page sets the length of the thumb. By the Win32 scroll bar rule the thumb then stops at
    // nMax - nPage + 1, which is 99 below nMax here.
    info.nPage = 100;
    GetDlgItem<ui::ScrollBar>(kRowBar[row]).SetScrollInfo(info);
  }
  core::ManualSimulationState& s = core_.state();
  // The work's limits and substrate name are in place before the opening predicts.
  LoadWorkSettings(s);
  // ResetRequest tells the two uses apart: OnReset sets it to 1 before it calls this method, and
  // Initialise receives that as true.
  const OpenState open = core_.Initialise(s.ResetRequest == 1);
  InitViewBars(GetDlgItem<ui::ScrollBar>(kAngleBar), GetDlgItem<ui::ScrollBar>(kImageBar));
  GetDlgItem(kLowerCoat).EnableWindow(open.coat_buttons_enabled);
  GetDlgItem(kUpperCoat).EnableWindow(open.coat_buttons_enabled);
  GetDlgItem(1817).EnableWindow(open.coat_lamps_enabled);
  GetDlgItem(1819).EnableWindow(open.coat_lamps_enabled);
  GetDlgItem(kMinimumDe).EnableWindow(open.minimum_de_enabled);
  GetDlgItem(kAddOnly).EnableWindow(open.add_only_enabled);
  // Comes before Refresh, whose UpdateData(false) also writes the variant and limit members into
  // their boxes. In the other order that transfer would put out texts that do not yet match the
  // loaded settings.
  ShowSettingTexts();
  Refresh(kRepaintTexts);
  // Ends the modal loop with IDCANCEL but does not leave this method, so the dialog is completely
  // set up before it closes.
  if (open.substrate_wrong) EndDialog(ui::IDCANCEL);
  return true;
}

// Formats the variants and limits from the state into both the members and the boxes. The member
// is needed because a later UpdateData(false) writes it out again. The box is set directly because
// Refresh transfers nothing for a coat type without amount rows.
void CZQSimulateMrt::ShowSettingTexts() {
  const core::ManualSimulationState& s = core_.state();
  // The shown coat's variants, also when RESET keeps the upper coat shown: a box writes the
  // shown coat's variant, so it must not show the other coat's.
  const int c = std::clamp(s.ShownCoat, 0, 1);
  for (int v = 0; v < 3; ++v) {
    // std::to_string writes six decimals, so 12.5 becomes "12.500000" before ReadOneDecimal turns
    // it into the text for the box.
    variant_texts_[v] = ReadOneDecimal(std::to_string(s.ThicknessVariants[c][v])).text;
    SetDlgItemText(kVariantEdit[v], variant_texts_[v]);
  }
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 4; ++k) {
      limit_texts_[a][k] = ReadOneDecimal(std::to_string(s.AngleDeltaLimits[a][k])).text;
      SetDlgItemText(kLimitEdit[a][k], limit_texts_[a][k]);
    }
}

// These overrides take the route of the two buttons, so the keyboard cannot close the window past
// Store or Leave.
void CZQSimulateMrt::OnOK() { OnOkButton(); }
void CZQSimulateMrt::OnCancel() { OnReturn(); }

void CZQSimulateMrt::OnReturn() {
  core_.Leave();
  // Calls the base class by name. The dialog's own OnCancel leads back to OnReturn and would
  // recurse without end.
  Dialog::OnCancel();
}

void CZQSimulateMrt::OnOkButton() {
  // With an outcome other than kStored the dialog stays open and the work's settings are left as
  // they were. The settings are written only once the formula itself has been stored.
  if (core_.Store() != StoreOutcome::kStored) return;
  StoreWorkSettings(core_.state());
  EndDialog(ui::IDOK);
}

// Puts the bars at the core's positions whatever the mask says, so even a mask of 0 corrects a
// bar. SetScrollPos sends no scroll message in Win32, so this does not lead back into OnHScroll.
// The remaining parts are updated only when their bits are set.
void CZQSimulateMrt::Refresh(unsigned repaint) {
  for (int row = 0; row < kAmountRows; ++row) GetDlgItem<ui::ScrollBar>(kRowBar[row]).SetScrollPos(core_.bar(row));
  // Three bits lead to the same picture, since the graph, column and image share one frame here.
  // The table at the end follows only the graph and column bits, so a change of the image alone
  // leaves its numbers standing.
  if (repaint & (kRepaintGraph | kRepaintColumn | kRepaintImage)) PaintThicknessImages();
  if (repaint & kRepaintFormula) PaintFormulaPanel();
  // A coat type without amount rows changes no text and transfers nothing.
  if ((repaint & kRepaintTexts) && core_.HasAmountRows()) {
    // Replaces the texts of all rows, not just the changed one, because one amount can shift the
    // figures of others. The transfer after it writes the variant and limit boxes too.
    texts_ = core_.AmountTexts();
    UpdateData(false);
  }
  if (repaint & kRepaintLamps) PaintOptionLamps();
  if (repaint & (kRepaintGraph | kRepaintColumn)) PaintTrialStandardTable();
}

void CZQSimulateMrt::PaintThicknessImages() {
  const core::ManualSimulationState& s = core_.state();
  graphs::ThicknessImagesInput in;
  in.variants = s.ThicknessSpectra;
  in.substrate = &s.MeasuredSubstrate;
  in.white = &s.SubstrateA;
  in.black = &s.SubstrateB;
  // The name is a fixed-size array that may be filled to its last character. strnlen stops at the
  // array's size, so the copy does not depend on a terminating zero.
  in.substrate_name = std::string(s.SubstrateName, strnlen(s.SubstrateName, sizeof s.SubstrateName));
  in.geometries = core::MeasureConditions.GeometryCount;
  in.bands = core::MeasureConditions.BandCount;
  // Only a full redraw asks for clearing; a partial repaint draws over the picture that is already
  // there.
  in.clear = s.FullRedrawFlag == 1;
  graphs::PaintThicknessImages(GetDlgItem(kPictureFrame), in);
}

void CZQSimulateMrt::PaintFormulaPanel() {
  const core::ManualSimulationState& s = core_.state();
  // The coat type decides how often the panel is drawn: a slot form on each kRepaintFormula, a
  // grouped one only while FullRedrawFlag is up.
  const int ct = Work().CoatType;
  const bool slot_form = core::IsWorkSlotCoatType(ct);
  if (!slot_form && !core::IsGroupedCoatType(ct)) return;  // a type with no listing leaves the panel as it is
  if (!slot_form && s.FullRedrawFlag != 1) return;         // the grouped listing is the loaded formula
  ui::Window panel = GetDlgItem(kFormulaFrame);
  auto dc = panel.GetDC();
  if (!dc) return;
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height handed on
  // as the size.
  const gfx::Rect r = panel.GetClientRect();
  graphs::PaintFormulaPanel(*dc, gfx::Size{r.right, r.bottom}, SimulationFormulaLines(s, ct, kThicknessFormulaPanel));
  PaintSimulationFormulaStrips(*dc, s, ct, kThicknessFormulaPanel);
}

void CZQSimulateMrt::PaintTrialStandardTable() {
  ui::Window panel = GetDlgItem(kTableFrame);
  auto dc = panel.GetDC();
  if (!dc) return;
  const gfx::Rect r = panel.GetClientRect();
  // The table values are derived from the state at each paint and not kept, so the state must be
  // predicted before this is called.
  graphs::PaintTrialStandardTable(*dc, gfx::Size{r.right, r.bottom},
                                  VariantLabValues(core_.state(), core::CurrentInstrumentModel));
}

void CZQSimulateMrt::PaintOptionLamps() {
  const core::ManualSimulationState& s = core_.state();
  for (const Lamp& lamp : kLamps) {
    ui::Window control = GetDlgItem(lamp.id);
    auto dc = control.GetDC();
    // Skips just this lamp, so one control without a drawing context does not keep the others from
    // being painted.
    if (!dc) continue;
    // With FormulaOrigin 0 none of the three last-action lamps is lit and all get the dim colour.
    // With 2, lamp 1062 is green and 1061 and 1063 are black. Lamps without the origin mark are
    // black whenever they are unlit.
    const gfx::Color idle = lamp.origin && s.FormulaOrigin == 0 ? gfx::RGB(50, 150, 130) : gfx::RGB(0, 0, 0);
    dc->FillSolidRect(control.GetClientRect(), lamp.lit(s) ? lamp.on : idle);
  }
}

void CZQSimulateMrt::OnPaint() {
  // Must exist although nothing is drawn through it: in Win32 it validates the window's update
  // region, and without that the paint message would keep coming back. The panels draw through
  // contexts of their own.
  ui::PaintDC dc(*this);
  // Raised so that the images are cleared and a grouped formula is listed again, then lowered so
  // that the next small change does not repeat this. Several handlers call OnPaint directly to get
  // this full redraw.
  core_.state().FullRedrawFlag = 1;
  Refresh(kRepaintAll);
  core_.state().FullRedrawFlag = 0;
}

void CZQSimulateMrt::OnReset() {
  // Has to be set before OnInitDialog, which reads it. That method refreshes only the texts, so
  // OnPaint follows to draw the panels and lamps.
  core_.state().ResetRequest = 1;
  OnInitDialog();
  OnPaint();
}

void CZQSimulateMrt::OnPrevious() {
  const unsigned repaint = core_.Previous();
  // A mask of 0 means no reload took place, so the bars and settings on screen still hold.
  if (repaint == 0) return;
  // The reload put the shown rows and the bars' last positions back to 0; the bars follow,
  // or the next step would start from where they stood before.
  InitViewBars(GetDlgItem<ui::ScrollBar>(kAngleBar), GetDlgItem<ui::ScrollBar>(kImageBar));
  // The settings must be loaded before ShowSettingTexts formats them, and both must precede
  // Refresh, which transfers the members to the boxes.
  LoadWorkSettings(core_.state());
  ShowSettingTexts();
  core_.state().FullRedrawFlag = 1;
  Refresh(repaint);
  core_.state().FullRedrawFlag = 0;
}

void CZQSimulateMrt::OnBackground(int id) {
  // The numbers 0 to 3 are those the lamps 1041, 1042, 1044 and 1048 compare BackgroundMode with.
  // An id that is none of the three named ones gives 3.
  const int mode = id == kOnMeasured ? 0 : id == kOnWhite ? 1 : id == kOnBlack ? 2 : 3;
  core_.SetBackground(mode);
  PaintThicknessImages();
  PaintOptionLamps();
}

void CZQSimulateMrt::OnAddOnly() {
  core_.ToggleAddOnly();
  OnPaint();
}
// 0 and 1 are the values of AmountMode that light lamps 1050 and 1054.
void CZQSimulateMrt::OnPercentMode() { Refresh(core_.SetAmountMode(0)); }
void CZQSimulateMrt::OnQuantityMode() { Refresh(core_.SetAmountMode(1)); }
void CZQSimulateMrt::OnRelativeMode() {
  // Flips the flag in the state without a prediction, so the lamp is all there is to repaint.
  core_.state().RelativeFlag = core_.state().RelativeFlag == 0 ? 1 : 0;
  Refresh(kRepaintLamps);
}
void CZQSimulateMrt::OnMinimumDe() {
  if (core_.MinimumDe() == MinimumDeOutcome::kLoaded) Refresh(kRepaintAll);
}

void CZQSimulateMrt::OnSort() {
  // Raised before Sort runs, so the flag is up during the sorting as well as the repaint.
  core_.state().FullRedrawFlag = 1;
  Refresh(core_.Sort());
  core_.state().FullRedrawFlag = 0;
}

void CZQSimulateMrt::OnLowerCoat() {
  const unsigned repaint = core_.SetShownCoat(0);
  // A mask of 0 leaves the boxes and panels alone. Otherwise the variant boxes must be refilled,
  // since each coat has its own three values: after a switch to coat 0 they show
  // ThicknessVariants[0].
  if (repaint == 0) return;
  ShowSettingTexts();
  core_.state().FullRedrawFlag = 1;
  Refresh(repaint);
  core_.state().FullRedrawFlag = 0;
}

void CZQSimulateMrt::OnUpperCoat() {
  const unsigned repaint = core_.SetShownCoat(1);
  if (repaint == 0) return;
  // Here the boxes change over to ThicknessVariants[1], and from then on an edit in them writes to
  // that coat.
  ShowSettingTexts();
  core_.state().FullRedrawFlag = 1;
  Refresh(repaint);
  core_.state().FullRedrawFlag = 0;
}

void CZQSimulateMrt::OnImageGraph() {
  core_.state().ImageGraphOn = core_.state().ImageGraphOn == 0 ? 1 : 0;
  PaintOptionLamps();
  PaintTrialStandardTable();
}

void CZQSimulateMrt::OnGraphKind(int id) {
  // The offset is stored as the mode, so the three button ids must stay consecutive: kSpectrum
  // gives 0, the next id 1 and the one after it 2, the values lamps 1076 to 1078 test.
  const int kind = id - kSpectrum;
  if (core_.state().GraphMode == kind) return;
  core_.state().GraphMode = kind;
  PaintOptionLamps();
}

void CZQSimulateMrt::OnAmountEdited(int id) {
  const int row = IndexOf(kRowEdit, id);
  if (row < 0) return;
  // The boxes show percentages whatever the mode while quantity mode takes Other, Dump and the
  // CMA total as grams: a box passed through untouched must not turn its percentage into grams.
  const std::string shown = texts_[row];
  // Overwrites texts_, which is why the shown text was copied beforehand. The comparison that
  // follows is between texts, so typing "5" over "5.0" counts as an edit.
  UpdateData(true);
  if (texts_[row] == shown) return;
  // A text that is no number, or none the row takes (a negative amount), is refused; the box
  // shows its amount again.
  if (core_.HasAmountRows() && !ui::TakeTypedNumber(texts_[row], shown, core_.TypedRange(row))) {
    // Writes the members back so that the refused entry disappears from the box.
    UpdateData(false);
    return;
  }
  // The texts bit is added even if the core reports no change, so the box ends up with the core's
  // own form of the amount and not the characters typed.
  Refresh(core_.EnterAmount(row, texts_[row]) | kRepaintTexts);
}

void CZQSimulateMrt::OnThicknessVariantEdited(int id) {
  const int v = IndexOf(kVariantEdit, id);
  if (v < 0) return;
  // A text that is no number, or none the float keeps, is refused and the edit shows its value
  // again; a thickness may be negative.
  if (!ui::UpdateTypedMember(*this, variant_texts_[v], ui::kAnyNumber.InFloat().Chars(255).Shown("%4.1f"))) return;
  core::ManualSimulationState& s = core_.state();
  const OneDecimal d = ReadOneDecimal(variant_texts_[v]);
  // The text and the stored number come from the same reading, so the box shows what the state
  // holds.
  variant_texts_[v] = d.text;
  // Uses the same clamp as ShowSettingTexts, so a value goes to the coat whose variants are on
  // display. With ShownCoat 1, an edit in the second box sets ThicknessVariants[1][1].
  s.ThicknessVariants[std::clamp(s.ShownCoat, 0, 1)][v] = static_cast<float>(d.value);
  // Only the variants changed: the rest of the prediction stands.
  PredictThicknessVariants(s, Work().CoatType);
  // Calls the two painters that show variants directly, because the formula, the amounts and the
  // lamps do not change with a thickness.
  PaintThicknessImages();
  PaintTrialStandardTable();
  UpdateData(false);
}

// Searches the grid for the id because the twelve ids are not consecutive: the message map names
// them in four ranges of 6, 3, 1 and 2. Row a is the angle and k the column, so a = 1, k = 3 is
// the total difference limit at 45 degrees. An id that is not in the grid changes nothing.
void CZQSimulateMrt::OnAngleDeltaLimitEdited(int id) {
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 4; ++k) {
      if (kLimitEdit[a][k] != id) continue;
      // The work keeps the limit as a float; a negative one is no limit.
      if (!ui::UpdateTypedMember(*this, limit_texts_[a][k], ui::kLimitRange.InFloat().Chars(255).Shown("%4.1f")))
        return;
      const OneDecimal d = ReadOneDecimal(limit_texts_[a][k]);
      limit_texts_[a][k] = d.text;
      // The limit is only stored; no prediction or repaint follows, and the transfer after it
      // shows the one-decimal text.
      core_.state().AngleDeltaLimits[a][k] = d.value;
      UpdateData(false);
      return;
    }
}

void CZQSimulateMrt::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int row = IndexOf(kRowBar, bar.GetDlgCtrlID());
  if (row < 0) return;
  const auto target = AmountBarTarget(code, pos, bar, core_.BarEnd(row));
  if (!target) return;
  // The bar is not moved here. Refresh places it at the position the core holds after MoveBar,
  // which need not be the target asked for.
  Refresh(core_.MoveBar(row, *target) | kRepaintTexts);
}

void CZQSimulateMrt::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  const auto target = ViewBarTargetOf(id == kImageBar, code, pos, bar);
  // The target is worked out before the id is checked, so a bar that is neither of the two is
  // turned away here and its target is dropped.
  if ((id != kAngleBar && id != kImageBar) || !target) return;
  const int k = id == kAngleBar ? 0 : 1;
  ui::ScrollInfo info;
  bar.GetScrollInfo(&info);
  // The angle bar's end follows from the instrument and not from the control: 7 geometries give 2
  // as the last position, and 5 give 0. The image bar uses the range set on the control.
  const int last = k == 0 ? core::MeasureConditions.GeometryCount - 5 : info.nMax;
  if (!core_.MoveViewBar(k, *target, last)) return;
  // Takes the position the core recorded, so the thumb and the state cannot drift apart. Only the
  // angle bar then repaints the images.
  bar.SetScrollPos(core_.state().LastVerticalBarPosition[k]);
  if (k == 0) PaintThicknessImages();
}

void CZQSimulateMrt::OnSubstrate() {
  // The library choice comes first and the measurement second, so an accepted measurement replaces
  // what was chosen.
  core::ManualSimulationState& s = core_.state();
  ChooseLibrarySubstrate(s);
  // A measurement on top of the chosen substrate is accepted into the work at once.
  if (MeasureSubstrate(s.MeasuredSubstrate)) StoreWorkSubstrate(s);
  // Also after a cancelled measurement: the substrate chosen from the library is the one shown.
  PredictWithThicknessVariants(s, Work().CoatType);
  OnPaint();
}

void CZQSimulateMrt::OnSubstrateMeasure(int id) {
  core::ManualSimulationState& s = core_.state();
  // The white button measures into SubstrateA and the other into SubstrateB, which
  // PaintThicknessImages passes on as white and black. Without a measurement nothing is predicted
  // again and the panels stay as they are.
  if (!MeasureSubstrate(id == kWhiteSubstrate ? s.SubstrateA : s.SubstrateB)) return;
  // The panels follow the new substrate at once rather than at the next edit.
  PredictWithThicknessVariants(s, Work().CoatType);
  OnPaint();
}

void CZQSimulateMrt::OnCompanion(int id) {
  // Two kinds of button share this handler. An id outside the pick range starts a tool; one inside
  // it names a row, so kFirstPick + 2 stands for row 2.
  if (id < kFirstPick || id > kLastPick) return RunTool(id, core_.state());
  // A result of 0 means there is nothing to repaint, and FullRedrawFlag is then not touched.
  if (const unsigned repaint = PickRowColorant(core_, id - kFirstPick, SlotPicker::kClassFirst)) {
    core_.state().FullRedrawFlag = 1;
    Refresh(repaint);
    core_.state().FullRedrawFlag = 0;
  }
}

const ui::MessageMap* CZQSimulateMrt::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulateMrt>;
  // Built at the first call and shared by all instances, which works because it holds member
  // function pointers and no object. The kill-focus ranges run from the first to the last id of a
  // table, so those ids must not fall outside these ends.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSimulateMrt::OnPaint),
          M::Clicked(kReset, &CZQSimulateMrt::OnReset),
          M::Clicked(ui::IDOK, &CZQSimulateMrt::OnOkButton),
          M::Clicked(ui::IDCANCEL, &CZQSimulateMrt::OnReturn),
          M::ClickedRange(kOnMeasured, kOnWhite, &CZQSimulateMrt::OnBackground),
          M::ClickedRange(kOnBlack, kOnBlack, &CZQSimulateMrt::OnBackground),
          M::ClickedRange(kWhiteBlack, kWhiteBlack, &CZQSimulateMrt::OnBackground),
          M::Clicked(kAddOnly, &CZQSimulateMrt::OnAddOnly),
          M::HScroll(&CZQSimulateMrt::OnHScroll),
          M::VScroll(&CZQSimulateMrt::OnVScroll),
          M::CommandRange(ui::Notify::kKillFocus, kRowEdit[0], kRowEdit[kAmountRows - 1],
                          &CZQSimulateMrt::OnAmountEdited),
          M::CommandRange(ui::Notify::kKillFocus, kVariantEdit[0], kVariantEdit[2],
                          &CZQSimulateMrt::OnThicknessVariantEdited),
          M::CommandRange(ui::Notify::kKillFocus, 2844, 2849, &CZQSimulateMrt::OnAngleDeltaLimitEdited),
          M::CommandRange(ui::Notify::kKillFocus, 2094, 2096, &CZQSimulateMrt::OnAngleDeltaLimitEdited),
          M::CommandRange(ui::Notify::kKillFocus, 1730, 1730, &CZQSimulateMrt::OnAngleDeltaLimitEdited),
          M::CommandRange(ui::Notify::kKillFocus, 1777, 1778, &CZQSimulateMrt::OnAngleDeltaLimitEdited),
          M::Clicked(kPrevious, &CZQSimulateMrt::OnPrevious),
          M::Clicked(kMinimumDe, &CZQSimulateMrt::OnMinimumDe),
          M::Clicked(kPercentMode, &CZQSimulateMrt::OnPercentMode),
          M::Clicked(kQuantityMode, &CZQSimulateMrt::OnQuantityMode),
          M::Clicked(kRelative, &CZQSimulateMrt::OnRelativeMode),
          M::Clicked(kSort, &CZQSimulateMrt::OnSort),
          M::Clicked(kLowerCoat, &CZQSimulateMrt::OnLowerCoat),
          M::Clicked(kUpperCoat, &CZQSimulateMrt::OnUpperCoat),
          M::Clicked(kImageGraph, &CZQSimulateMrt::OnImageGraph),
          M::ClickedRange(kSpectrum, kTexture, &CZQSimulateMrt::OnGraphKind),
          M::Clicked(kSubstrate, &CZQSimulateMrt::OnSubstrate),
          M::ClickedRange(kWhiteSubstrate, kBlackSubstrate, &CZQSimulateMrt::OnSubstrateMeasure),
          M::ClickedRange(kFirstPick, kLastPick, &CZQSimulateMrt::OnCompanion),
          M::ClickedRange(kAccuracy, kRisk, &CZQSimulateMrt::OnCompanion),
          M::ClickedRange(kToCg, kToCg, &CZQSimulateMrt::OnCompanion),
          M::ClickedRange(kShader, kShader, &CZQSimulateMrt::OnCompanion),
      });
  return &map;
}

// Blocks until the dialog closes and returns the code it ended with: IDOK after a successful
// store, IDCANCEL when the user returns or the opening finds the substrate wrong.
int RunSimulateMrt() {
  CZQSimulateMrt dlg;
  return dlg.DoModal();
}

}  // namespace gui::simulation::thickness
