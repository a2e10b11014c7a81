/*
 * Builds two modal dialogs for editing the colorant amounts of the current job, one in a tablet
 * layout and one in a weighing layout, and the functions that open them. A shared base class turns
 * typed text, bar moves, picks and right clicks into calls on core_, and repaints when core_
 * reports a change. The painting reads core_.tables(), the current job and global state such as
 * SimulationEditMode, which the openers set or leave before the dialog runs. FullRedraw in those
 * tables is raised around a complete repaint and dropped afterwards. In the tablet dialog a timer
 * also follows a background correction.
 */
#include "gui/simulation/compact/compact_dialogs.h"

#include <algorithm>

#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/owner_drawn_button.h"
#include "gui/common/picture_face.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/appearance_renderer.h"
#include "gui/graphs/flake_painters.h"
#include "gui/pickers/open.h"
#include "gui/simulation/compact/compact_painters.h"
#include "gui/simulation/open.h"
#include "instruments/model_traits.h"
#include "platform/ui/data_exchange.h"

namespace gui::simulation {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace compact;
using ui::ControlKind;

namespace {

// WS_BORDER stands for the amount boxes' static edge: it is the frame the platform's edit draws.
constexpr std::uint32_t kEditStyle = ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;

// --- Template 379: 568 x 290 units, the slot rows 14 units apart.
constexpr int kTabletControls = 13 + 5 * kSlots;
// The count has to match the entries written: 13 fixed controls plus five per slot. One entry too
// many would index past the array and stop the constant evaluation at compile time, while one too
// few would leave a blank control at the end. Slot rows start at y = 4 + 14 * i, so slot 2 sits at
// y = 32 and its box of height 12 ends two units above the next row.
constexpr std::array<ui::ControlTemplate, kTabletControls> TabletControls() {
  std::array<ui::ControlTemplate, kTabletControls> c{};
  int n = 0;
  c[n++] = {ui::IDOK, ControlKind::kOwnerDrawButton, "OK", 444, 272, 60, 17, ui::WS_TABSTOP};
  c[n++] = {ui::IDCANCEL, ControlKind::kOwnerDrawButton, "Cancel", 507, 272, 60, 17, ui::WS_TABSTOP};
  c[n++] = {kReset, ControlKind::kOwnerDrawButton, "Reset", 381, 272, 60, 17, ui::WS_TABSTOP};
  c[n++] = {kAutoCorrection, ControlKind::kOwnerDrawButton, "Data Clear", 318, 272, 60, 17, ui::WS_TABSTOP};
  c[n++] = {kWhiteBlack, ControlKind::kButton, "White/Black", 301, 214, 28, 15, 0, 0, ui::kHidden};
  c[n++] = {kGraphFrame, ControlKind::kFrame, "", 1, 2, 156, 268, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE};
  c[n++] = {kImageFrame, ControlKind::kFrame, "", 158, 2, 111, 268, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE};
  c[n++] = {kValueFrame, ControlKind::kFrame, "", 270, 2, 97, 268, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE};
  c[n++] = {kFormulaFrame, ControlKind::kFrame, "", 368, 2, 111, 268, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE};
  c[n++] = {kModeFrame, ControlKind::kFrame, "", 1, 272, 316, 17, ui::SS_BLACKFRAME, ui::WS_EX_STATICEDGE};
  c[n++] = {kBitmapFrame, ControlKind::kFrame, "", 0, 0, 4, 4, 0, 0, ui::kHidden};
  c[n++] = {-1, ControlKind::kStatic, "", 0, 0, 0, 0, 0, 0, ui::kHidden};
  c[n++] = {-1, ControlKind::kStatic, "", 0, 0, 0, 0, 0, 0, ui::kHidden};
  for (int i = 0; i < kSlots; ++i) {
    const int y = 4 + 14 * i;
    c[n++] = {kEdit[i], ControlKind::kEdit, "", 480, y, 30, 12, kEditStyle};
    c[n++] = {kBar[i], ControlKind::kScrollBar, "", 513, y, 41, 10, ui::SBS_HORZ};
    c[n++] = {kButton[i], ControlKind::kOwnerDrawButton, "-", 557, y, 10, 10, ui::WS_TABSTOP};
    // The second, hidden box and bar of the slot share the row of the visible pair. SlotOf maps
    // either set to the same slot index, so the handlers treat both alike.
    c[n++] = {kHiddenEdit[i], ControlKind::kEdit, "", 391, y, 30, 12, ui::ES_CENTER | ui::ES_AUTOHSCROLL, 0,
              ui::kHidden};
    c[n++] = {kHiddenBar[i], ControlKind::kScrollBar, "", 425, y, 41, 10, ui::SBS_HORZ, 0, ui::kHidden};
  }
  return c;
}
constexpr auto kTabletControlList = TabletControls();
constexpr ui::DialogTemplate kTabletTemplate{kCompactTabletDialogId,
                                             "",
                                             568,
                                             290,
                                             "Meiryo UI",
                                             11,
                                             ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                             kTabletControlList};

// --- Template 344: 507 x 288 units; the buttons are hidden, the title picture shows them.
constexpr int kWeighingControls = 13 + 3 * kSlots;
// Same counting rule as the tablet list, but with three controls per slot: there is no hidden box
// or bar, which is why DoDataExchange asks for the hidden box before exchanging it. Rows start at
// y = 16 + 12 * i and the boxes are 12 high, so they touch: slot 2 covers y = 40 to 52.
constexpr std::array<ui::ControlTemplate, kWeighingControls> WeighingControls() {
  std::array<ui::ControlTemplate, kWeighingControls> c{};
  int n = 0;
  c[n++] = {kBitmapFrame, ControlKind::kFrame, "", 0, 0, 507, 288, 0, 0, ui::kHidden};
  c[n++] = {kGraphFrame, ControlKind::kFrame, "", 0, 47, 180, 235};
  c[n++] = {kImageFrame, ControlKind::kFrame, "", 180, 47, 97, 235};
  c[n++] = {kFormulaFrame, ControlKind::kFrame, "", 300, 11, 104, 238};
  c[n++] = {kModeFrame, ControlKind::kFrame, "", 172, 23, 71, 12};
  c[n++] = {ui::IDOK, ControlKind::kDefButton, "OK", 0, 0, 10, 10, 0, 0, ui::kHidden};
  c[n++] = {ui::IDCANCEL, ControlKind::kButton, "Return", 0, 0, 10, 10, 0, 0, ui::kHidden};
  c[n++] = {kReset, ControlKind::kButton, "RESET", 0, 0, 10, 10, 0, 0, ui::kHidden};
  c[n++] = {kWhiteBlack, ControlKind::kButton, "White/Black", 0, 0, 10, 10, 0, 0, ui::kHidden};
  c[n++] = {kAutoCorrection, ControlKind::kButton, "Add Only", 0, 0, 10, 10, 0, 0, ui::kHidden};
  c[n++] = {kPercentMode, ControlKind::kButton, "% Mode", 0, 0, 10, 10, 0, 0, ui::kHidden};
  c[n++] = {kQuantityMode, ControlKind::kButton, "Quanity Mode", 0, 0, 10, 10, 0, 0, ui::kHidden};
  c[n++] = {-1, ControlKind::kStatic, "", 0, 0, 0, 0, 0, 0, ui::kHidden};
  for (int i = 0; i < kSlots; ++i) {
    const int y = 16 + 12 * i;
    c[n++] = {kEdit[i], ControlKind::kEdit, "", 410, y, 30, 12, kEditStyle};
    c[n++] = {kBar[i], ControlKind::kScrollBar, "", 442, y, 41, 10, ui::SBS_HORZ};
    c[n++] = {kButton[i], ControlKind::kButton, "-", 489, y, 10, 10, ui::WS_TABSTOP};
  }
  return c;
}
constexpr auto kWeighingControlList = WeighingControls();
constexpr ui::DialogTemplate kWeighingTemplate{
    kCompactWeighingDialogId, "", 507, 288, "Meiryo UI", 12, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU,
    kWeighingControlList};

// Looked up from the global edition code at each call, so nothing here holds on to a row of the
// edition table.
const CompactEdition& Edition() { return CompactEditionOf(core::EditionCode); }
// A function rather than a value because the click table is constexpr while the edition is only
// known at run time; the table stores the function as the condition of its area.
bool ModeArea() { return Edition().mode_area; }
const instruments::ModelTraits& Model() { return instruments::TraitsOf(core::CurrentInstrumentModel); }
// The tri-effect models have the shader view, the appearance renderer and the sparkle view.
bool SparkleModel() { return Model().texture == instruments::TextureFigures::kTriEffect; }

// The same pixels in both dialogs; the tablet dialog has no shader area among its clicks.
constexpr ClickArea kCompactClicks[] = {
    {{631, 51, 731, 90}, kWhiteBlack, ModeArea},  // only where the edition's face has the button
    {{744, 664, 858, 713}, kAutoCorrection},      // the correction, or the weighing dialog's data clear
    {{877, 664, 990, 713}, kReset},
    {{1010, 664, 1125, 713}, ui::IDOK},
    {{1141, 664, 1255, 713}, ui::IDCANCEL},
    {{268, 53, 369, 89}, kShaderCommand, SparkleModel},  // the weighing dialog's only
};
// Areas for the double clicks, in the coordinates the mouse handlers receive. The first two belong
// to the tablet dialog and leave a gap between x = 353 and x = 358, so a point never falls in
// both. The image area belongs to the weighing dialog.
constexpr ClickRect kGraphSwitchArea{3, 7, 353, 639}, kShaderArea{358, 7, 533, 639};
constexpr ClickRect kImageArea{448, 440, 669, 670};

// Searches the list instead of subtracting a first id, because the control ids are not one
// unbroken run. An id outside the list gives -1, and the handlers use that to ignore foreign
// controls or to try the other id set.
int SlotOf(const int (&ids)[kSlots], int id) {
  const auto* it = std::find(std::begin(ids), std::end(ids), id);
  return it == std::end(ids) ? -1 : static_cast<int>(it - std::begin(ids));
}

core::WorkRecord& Work() { return engine::CurrentJob(); }

// The stored colour of the trial (or, without one, the output) the dialog edits.
const core::AngleSpectra* ComparedSpectra() {
  // A valid trial index wins over the output. With CurrentHistoryStep = -1 and CurrentOutput = 0
  // the result is the prediction of output 0; with both out of range it is null. The pointer
  // refers to a row of a global table, so the caller does not own it and sees later changes to
  // that row.
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) return &core::HistoryTable[t].TrialSpectra;
  const int o = core::CurrentOutput;
  return o >= 0 && o < core::kOutputCount ? &core::OutputTable[o].PredictedSpectra : nullptr;
}
// Has to pick its row by the same order as ComparedSpectra, otherwise the texture of one sample
// would be shown with the colour of another.
const float* ComparedTexture() {
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) return core::HistoryTable[t].TextureValues;
  const int o = core::CurrentOutput;
  return o >= 0 && o < core::kOutputCount ? core::OutputTable[o].TextureValues : nullptr;
}

// Adapter between a capturing lambda and the plain function pointer that PaintFrame accepts: the
// lambda's address travels as the untyped context and is cast back to its own type here. The
// template argument must therefore be the type of the object whose address is passed.
template <class F>
void PaintWith(gfx::Canvas& dc, gfx::Size size, void* context) {
  (*static_cast<F*>(context))(dc, size);
}

}  // namespace

// Shown in English and Japanese only.
constexpr core::LocalText kOverTwenty{"O.P. more than 20%", "通常原色20％超過"};

// The path is returned as a string of its own, so it does not depend on the lifetime of the
// edition row's text.
std::string CompactTitlePath(int edition, int language) {
  const CompactEdition& row = CompactEditionOf(edition);
  return std::string(core::LocalText{row.title_english, row.title_japanese}.For(language));
}

// --- Shared slot handling.

CompactSimulationDialog::CompactSimulationDialog(const ui::DialogTemplate& t, const CompactPolicy& policy,
                                                 ui::Window parent)
    : Dialog(t, parent), core_(policy) {}

// One routine for both directions. UpdateData(true) brings the box contents into texts_, which
// OnKillFocusAmount relies on to see what was typed; UpdateData(false) writes texts_ back into the
// boxes.
void CompactSimulationDialog::DoDataExchange(ui::DataExchange& dx) {
  // The amounts are the visible texts, which both edit sets act on; the hidden set's own
  // strings go with their edits where the template has them.
  for (int i = 0; i < kSlots; ++i) ui::DDX_Text(dx, kEdit[i], texts_[i]);
  for (int i = 0; i < kSlots; ++i)
    if (GetDlgItem(kHiddenEdit[i])) ui::DDX_Text(dx, kHiddenEdit[i], hidden_texts_[i]);
}

// The core's amounts are the reference and texts_ is only a copy for display. Calling this
// discards any typed text that has not yet gone through EnterAmount.
void CompactSimulationDialog::RefreshAmountTexts() {
  for (int i = 0; i < kSlots; ++i) texts_[i] = core_.AmountText(i);
  UpdateData(false);
}

// Sets up the range and position of the visible bars and then the texts. It is needed wherever
// amounts may have changed in several slots at once, such as after opening, a deletion or a
// finished correction; moving a single bar sets just that bar.
void CompactSimulationDialog::RefreshAmountControls() {
  for (int i = 0; i < kSlots; ++i) {
    ui::ScrollInfo info;
    // Must agree with the upper limit of 10000 that OnHScroll passes to ScrollTarget, or a drag
    // and a stored position would be measured on different scales.
    info.nMax = 10000;
    info.nPage = 100;
    info.nPos = core_.BarPosition(i);
    GetDlgItem<ui::ScrollBar>(kBar[i]).SetScrollInfo(info);
  }
  RefreshAmountTexts();
}

// Runs when an amount box loses the focus. The id may come from the visible or the hidden set, but
// the amount is taken from texts_, which is exchanged with the visible box.
void CompactSimulationDialog::OnKillFocusAmount(int id) {
  int slot = SlotOf(kEdit, id);
  if (slot < 0) slot = SlotOf(kHiddenEdit, id);
  if (slot < 0) return;
  // Kept from before the exchange, because UpdateData(true) overwrites texts_. Comparing the two
  // tells a typed text from a box that was merely visited.
  const std::string shown = texts_[slot];
  UpdateData(true);
  // A text that is no amount (no number, a negative one, one the work buffer cannot hold) is
  // refused; the box shows its amount again. A cleared box is the amount 0.
  const bool cleared = texts_[slot].find_first_not_of(" \t") == std::string::npos;
  // The number check applies only to a changed, non-blank text in a slot that has a colorant while
  // no correction runs. The other cases skip it and go to EnterAmount as they are. A box holding
  // two spaces, for example, counts as cleared and is not refused here.
  if (core_.tables().SlotColorant[slot] != -1 && !CompactSimulationCore::CorrectionRunning() && texts_[slot] != shown &&
      !cleared && !ui::TakeTypedNumber(texts_[slot], shown, core_.TypedRange())) {
    // Leaves before EnterAmount, so a refused text never reaches the core and no picture is
    // redrawn.
    RefreshAmountTexts();
    return;
  }
  // The core decides whether the entry counts as a change. Only then are the pictures redrawn, and
  // the bar follows the position the core worked out for the new amount.
  const CompactEdit edit = core_.EnterAmount(slot, texts_[slot]);
  if (edit == CompactEdit::kChanged) {
    GetDlgItem<ui::ScrollBar>(kBar[slot]).SetScrollPos(core_.bar(slot));
    RefreshAfterChange();
  } else if (core_.tables().SlotColorant[slot] == -1) {
    // A slot without a colorant has no amount to stand for, so its bar goes back to the start.
    GetDlgItem<ui::ScrollBar>(kBar[slot]).SetScrollPos(0);
  }
  // Done whether or not the amount changed, so the box ends up with the core's own text for it
  // instead of what was typed.
  RefreshAmountTexts();
}

// Serves the bars of both sets. The end-of-scroll notice is skipped because it only closes a
// scroll whose requests have already been handled.
void CompactSimulationDialog::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  int slot = SlotOf(kBar, id);
  if (slot < 0) slot = SlotOf(kHiddenBar, id);
  if (slot < 0 || code == ui::SB_ENDSCROLL) return;
  // A page is ten positions here, whatever the bar's page size; any other request takes the
  // amount from where the bar stands.
  const int target = ui::ScrollTarget(code, pos, bar.GetScrollPos(), 10, 10000).value_or(bar.GetScrollPos());
  const CompactEdit edit = core_.MoveBar(slot, target);
  // The position is read back from the core rather than taken from target, so a move the core did
  // not accept in full puts the thumb where the amount really stands.
  bar.SetScrollPos(core_.bar(slot));
  if (edit == CompactEdit::kChanged) {
    RefreshAfterChange();
    RefreshAmountTexts();
  }
}

// A right click on a colorant button empties that slot. The message brings the point in screen
// coordinates, so it is compared with window rectangles, which are in screen coordinates too.
void CompactSimulationDialog::OnContextMenu(ui::Window, ui::Point pt) {
  for (int i = 0; i < kSlots; ++i) {
    const gfx::Rect r = GetDlgItem(kButton[i]).GetWindowRect();
    // Left and top edges belong to the button, right and bottom do not: a button from x = 10 to x
    // = 20 takes clicks at 10 to 19.
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
    // Bars and texts are renewed first, then the pictures. When the core reports no change nothing
    // is redrawn, and the search ends in both cases because the button under the point has been
    // found.
    if (core_.Delete(i) == CompactEdit::kChanged) {
      RefreshAmountControls();
      RefreshAfterColorants();
    }
    return;
  }
}

// Lets the user choose the colorant of a slot. PickColorant is supplied by the derived dialog, so
// each layout opens its own picker while the handling of the result stays common.
void CompactSimulationDialog::OnColorantButton(int id) {
  const int slot = SlotOf(kButton, id);
  if (slot < 0 || CompactSimulationCore::CorrectionRunning()) return;
  // Request and answer share the global MasterPickerArgs: the kind is set before the picker opens,
  // and the picked number and kind are read from it afterwards. They are read only after OK, so
  // cancelling leaves the slot as it was.
  core::MasterPickerArgs.Kind = 5;
  if (PickColorant() != ui::IDOK) return;
  if (core_.Pick(slot, core::MasterPickerArgs.PickedNumber, core::MasterPickerArgs.PickedKind) == CompactEdit::kChanged)
    RefreshAfterColorants();
}

// Draws straight into a frame control and calls paint before returning, which is why callers may
// pass the address of a local lambda. The drawing is not stored anywhere; PaintAll has to repeat
// it when the window is repainted. Without a device context the call does nothing.
void CompactSimulationDialog::PaintFrame(int id, void (*paint)(gfx::Canvas&, gfx::Size, void*), void* context) {
  ui::Window frame = GetDlgItem(id);
  auto dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect r = frame.GetClientRect();
  paint(*dc, gfx::Size{r.right, r.bottom}, context);
}

// Both dialogs paint the same tables; only the list style passed to the painter differs.
void CompactSimulationDialog::DrawFormulaList() {
  const bool weighing = core_.policy().weighing;
  auto paint = [&](gfx::Canvas& dc, gfx::Size size) {
    PaintFormulaList(dc, size, weighing ? kEditionFormulaList : kTabletFormulaList, core_.tables(), core_.coat_type());
  };
  PaintFrame(kFormulaFrame, PaintWith<decltype(paint)>, &paint);
}

// Compares the job's target with either a stored colour or the live simulation. The input keeps
// pointers to the job and the tables, not copies, so it is valid only for the immediate paint
// below.
void CompactSimulationDialog::DrawAngleDifferenceGraph() {
  const bool weighing = core_.policy().weighing;
  const core::CompactSimulationTables& t = core_.tables();
  AngleGraphInput in;
  in.target = &Work().TargetSpectra;
  const bool stored =
      (Edition().stored_in_tablet_mode && core::TabletSubMode == 0) || (!weighing && Edition().tablet_compares_stored);
  // The stored colour is used in either dialog when the edition asks for it in tablet mode and
  // TabletSubMode is 0, or in the tablet dialog when the edition compares stored colours in
  // general. Otherwise the graph follows the amounts as they are edited.
  in.trial = stored ? ComparedSpectra() : &t.SimSpectra;
  in.geometries = core::MeasureConditions.GeometryCount;
  in.x_range = weighing ? 1050 : 950;
  in.y_origin = weighing ? 0.323f : 0.31f;
  in.texts =
      weighing ? EditionAngleTexts(core::CurrentLanguage) : TabletAngleTexts(core::CurrentLanguage, core::EditionCode);
  // All conditions must hold together: weighing dialog, solid coat of kind 1, the flag in the
  // tables set, simulation mode, and a text in the current language. The last test keeps an empty
  // warning from being handed to the painter.
  if (weighing && core::IsSolid(core_.coat_type()) && Work().SolidCoatKind == 1 && t.OverTwentyFlag == 1 &&
      core::SimulationEditMode == 0 && !kOverTwenty.Spoken().empty())
    in.warning = kOverTwenty.Spoken();
  auto paint = [&](gfx::Canvas& dc, gfx::Size size) { PaintAngleDifferenceGraph(dc, size, in); };
  PaintFrame(kGraphFrame, PaintWith<decltype(paint)>, &paint);
}

// The flake rows of the image frame: the upper row with the white panel, target, formula and
// first layer; the lower row with the formula over white and black (or, in FORMULA EDIT,
// the stored colour).
void CompactSimulationDialog::DrawFlakeRows(int frame_id, bool weighing) {
  ui::Window frame = GetDlgItem(frame_id);
  const gfx::Rect client = frame.GetClientRect();
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  const core::CompactSimulationTables& t = core_.tables();
  // Only a complete repaint blanks the frame first. After a single amount change the panels are
  // painted over the old ones in place, without a black picture in between.
  if (t.FullRedraw == 1) {
    if (auto dc = frame.GetDC()) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  }
  // Ten is the size of the local arrays in strip, and the spans passed on are cut to this count,
  // so the clamp keeps them inside the arrays whatever the measuring conditions say.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // The tablet edition compares the target with the stored colour in a layout of its own.
  const bool tablet = Edition().stored_in_tablet_mode && core::TabletSubMode == 0;
  // Size of the logical drawing area, with a as the horizontal origin as a fraction of the width.
  // With X = 200 and a = 0.1, x = -20 falls on the left edge and x = 180 on the right; with X =
  // 240 and a = 0.125 the left edge is x = -30.
  const int X = weighing || tablet ? 200 : 240, Y = weighing || tablet ? 1800 : 2180;
  const float a = weighing || tablet ? 0.1f : 0.125f;
  const bool edit = core::SimulationEditMode == 1;
  const core::AngleSpectra* compared = ComparedSpectra();
  // Paints one sample as a vertical strip between x0 and x1, in the row whose origin is the
  // fraction f of the height. Colour values are computed for the geometries in use; the rest stay
  // zero and are outside the spans given to the painter.
  auto strip = [&](float f, int x0, int x1, const core::AngleSpectra& s) {
    core::Spectrum31 spectra[10];
    core::ColourTriple xyz[10];
    for (int g = 0; g < 10; ++g) {
      spectra[g] = s[g];
      xyz[g] = {};
      if (g < geometries) core::SpectrumToXYZ(s[g], xyz[g], 99, 99);
    }
    graphs::FlakeImageLayout layout;
    layout.target = client;
    layout.logical_width = X;
    layout.logical_height = Y;
    layout.placement = 0;
    layout.origin_x = a;
    layout.origin_y = f;
    layout.x_left = x0;
    layout.x_right = x1;
    layout.y0 = 100;
    layout.y1 = 700;
    layout.band_count = 500;
    graphs::PaintFlakeImage(frame, layout, std::span<const core::Spectrum31>(spectra, geometries),
                            std::span<const core::ColourTriple>(xyz, geometries), 1, 0);
  };
  // Fills a rectangle given in logical units, with y growing upwards, so y1 becomes the top edge.
  // For w = 400, X = 200 and a = 0.1, x = 100 lands at 40 + 200 = 240. For h = 900, Y = 1800 and f
  // = 0.45, y = 100 to 700 covers pixel rows 355 up to 55. The mapping has to stay in step with
  // the layout in strip, or blocks and strips would no longer meet.
  auto fill = [&](float f, int x0, int y0, int x1, int y1, gfx::Color c) {
    auto dc = frame.GetDC();
    if (!dc) return;
    auto px = [&](int x) { return static_cast<int>(static_cast<int>(a * w) + static_cast<double>(x) * w / X); };
    auto py = [&](int y) { return static_cast<int>(static_cast<int>(f * h) - static_cast<double>(y) * h / Y); };
    dc->FillSolidRect(gfx::Rect{px(x0), py(y1), px(x1), py(y0)}, c);
  };
  // A flat area in the display colour of one spectrum, used for the borders above and below the
  // strips and for the single-geometry fields.
  auto block = [&](float f, int x0, int y0, int x1, int y1, const core::Spectrum31& s) {
    int rgb[3];
    core::SpectrumToDisplayRGB(s.data(), rgb);
    fill(f, x0, y0, x1, y1, gfx::RGB(rgb[0], rgb[1], rgb[2]));
  };
  // The rendered picture of the target beside a sample, always at the same pixels.
  auto appearance = [&](const core::AngleSpectra& sample, const float* sample_texture, bool textures_given) {
    const core::AngleSpectra pair[2] = {Work().TargetSpectra, sample};
    core::TextureValues textures[2] = {};
    // Either both textures are filled in or both stay zero, so a textured target is never set
    // beside an untextured sample. The sample pointer must give access to ten values.
    if (textures_given && sample_texture != nullptr) {
      std::copy(std::begin(Work().TextureValues), std::end(Work().TextureValues), textures[0].begin());
      std::copy(sample_texture, sample_texture + 10, textures[1].begin());
    }
    core::ColourTriple triples[2][10] = {};
    const int xs[2] = {0, 218}, ys[2] = {303, 551};
    graphs::PaintAppearancePair(frame, gfx::Rect{0, 768, 1280, 0}, 200, 1800, 1, 0.1f, 0.95f, xs, ys, 500, pair,
                                triples, 0, textures, 1, 0);
  };
  const int model = core::CurrentInstrumentModel;
  // The textures go into the picture for the sparkle models; the weighing dialog's own
  // prediction only for those in the BYK mac geometries.
  const bool sparkle = instruments::DeliversSparkle(model);
  const bool bykmac_sparkle = sparkle && Model().layout != instruments::GeometryLayout::kMa68;
  // This layout is complete in itself and returns before the usual rows. In the upper row the
  // target takes x = 0 to 70 and the stored sample 70 to 140, inside a border 20 units wide.
  if (tablet) {
    // The border colour is a flat spectrum of 0.3 over the bands in use. The clamp to 31 keeps the
    // fill within a row; bands beyond the count stay zero.
    core::AngleSpectra grey{};
    for (auto& row : grey)
      std::fill(row.begin(), row.begin() + std::clamp(core::MeasureConditions.BandCount, 0, 31), 0.3);
    // Stands in when neither a trial nor an output is selected, so the sample half is drawn from
    // an all-zero spectrum instead of through a null pointer.
    const core::AngleSpectra none{};
    const core::AngleSpectra& sample = compared ? *compared : none;
    const core::AngleSpectra& target = Work().TargetSpectra;
    block(0.45f, -20, 20, 160, 100, grey[0]);
    block(0.45f, -20, 700, 160, 780, grey[0]);
    strip(0.45f, -20, 0, grey);
    strip(0.45f, 140, 160, grey);
    strip(0.45f, 0, 70, target);
    strip(0.45f, 70, 140, sample);
    // Only the weighing dialog can switch its views; the tablet dialog stays with the colour
    // fields whatever the table holds.
    const int view = weighing ? t.ImageViewMode : 0;
    if (view == 0) {
      block(0.95f, -20, 20, 160, 100, grey[0]);
      block(0.95f, -20, 700, 160, 780, grey[0]);
      block(0.95f, -20, 100, 0, 700, grey[0]);
      block(0.95f, 140, 100, 160, 700, grey[0]);
      for (int k = 0; k < 3; ++k) {
        // Fields for geometries 1, 3 and 5, from top to bottom: y0 is 500, 300 and 100, and with a
        // height of 200 they fill 100 to 700 without gaps. Geometries that were not measured are
        // left out, so with three of them only the top field appears.
        const int g = 1 + 2 * k, y0 = 500 - 200 * k;
        if (g >= geometries) continue;
        block(0.95f, 0, y0, 70, y0 + 200, target[g]);
        block(0.95f, 70, y0, 140, y0 + 200, sample[g]);
      }
    } else if (view == 1) {
      // Blanks the lower row from edge to edge, so that nothing remains there from the view shown
      // before.
      fill(0.95f, -20, 0, 180, 780, gfx::RGB(0, 0, 0));
    } else if (view == 2) {
      appearance(sample, ComparedTexture(), sparkle);
    }
    return;
  }
  const core::AngleSpectra& white = core::StdSubstrateSpectraW;
  const core::AngleSpectra& black = core::StdSubstrateSpectraB;
  // In the tablet dialog's FORMULA EDIT the stored colour takes the place of the simulation,
  // provided there is one. The weighing dialog shows the simulation in both modes.
  const core::AngleSpectra& shown = edit && compared && !weighing ? *compared : t.SimSpectra;
  // Edges of the strips, chosen to join without gaps. The weighing row runs -20, 0, 70, 140, 160
  // and the tablet row 0, 20, 90, 160, 180; m is the middle edge where the upper and lower border
  // blocks change colour.
  const int l = weighing ? -20 : 0, m = weighing ? 70 : 90, r = weighing ? 160 : 180;
  const int s0 = weighing ? 0 : 20, s1 = weighing ? 70 : 90, s2 = weighing ? 140 : 160;
  const float upper = 0.45f, lower = weighing ? 0.95f : 0.9f;
  // The upper row is drawn before the view is examined, so the three weighing views share this
  // code and differ in what follows it.
  block(upper, l, 20, m, 100, white[2]);
  block(upper, l, 700, m, 780, white[2]);
  block(upper, m, 20, r, 100, t.SimBaseSpectra[3]);
  block(upper, m, 700, r, 780, t.SimBaseSpectra[1]);
  strip(upper, l, s0, white);
  strip(upper, s0, s1, Work().TargetSpectra);
  strip(upper, s1, s2, shown);
  strip(upper, s2, r, t.SimBaseSpectra);
  if (weighing && t.ImageViewMode == 1) {
    core::TextureValues target{};
    std::copy(std::begin(Work().TextureValues), std::end(Work().TextureValues), target.begin());
    auto paint = [&](gfx::Canvas& dc, gfx::Size size) { PaintEditionSparkleGraph(dc, size, target, t.SimTexture); };
    // Paints into the same frame through a device context of its own, then leaves, because the
    // lower flake row belongs to view 0.
    PaintFrame(frame_id, PaintWith<decltype(paint)>, &paint);
    return;
  }
  if (weighing && t.ImageViewMode == 2) {
    // What the other views left below the upper row goes first: the lower half holds the lower
    // row and the difference graph's value table, and nothing else is drawn there, so one fill
    // blanks both.
    if (auto dc = frame.GetDC()) dc->FillSolidRect(gfx::Rect{0, static_cast<int>(0.5f * h), w, h}, gfx::RGB(0, 0, 0));
    appearance(t.SimSpectra, t.SimTexture.data(), bykmac_sparkle);
    return;
  }
  // Views 1 and 2 have already returned, so this stops any other nonzero value from drawing the
  // lower row.
  if (weighing && t.ImageViewMode != 0) return;
  block(lower, l, 20, m, 100, white[2]);
  block(lower, l, 700, m, 780, white[2]);
  block(lower, m, 20, r, 100, black[2]);
  block(lower, m, 700, r, 780, black[2]);
  strip(lower, l, s0, white);
  // Both middle strips of the lower row show the same stored colour in the tablet dialog's FORMULA
  // EDIT. Otherwise they show the simulation over white on the left and over black on the right,
  // each next to its own substrate.
  strip(lower, s0, s1, edit && compared && !weighing ? *compared : t.SimSpectraOverWhite);
  strip(lower, s1, s2, edit && compared && !weighing ? *compared : t.SimSpectraOverBlack);
  strip(lower, s2, r, black);
}

// --- CZQSimulateByk.

CZQSimulateByk::CZQSimulateByk(ui::Window parent) : CompactSimulationDialog(kTabletTemplate, kTabletCompact, parent) {}

// Replaces the template's button captions by those of the current language.
void CZQSimulateByk::SetLanguageTexts() {
  // The captions are in English, Japanese and Chinese; another language keeps the template's.
  struct Caption {
    int id;
    core::LocalText text;
  };
  const Caption captions[] = {
      {ui::IDOK, {.english = "OK", .japanese = "ＯＫ", .chinese = "ＯＫ"}},
      {ui::IDCANCEL, {.english = "Cancel", .japanese = "キャンセル", .chinese = "返回"}},
      {kReset, {.english = "Reset", .japanese = "リセット", .chinese = "重置"}},
      {kAutoCorrection, {.english = "Auto Corr.", .japanese = "原色追加計算", .chinese = "額外計算"}},
  };
  const int language = core::CurrentLanguage;
  // Testing the first caption is enough because the four entries carry the same three languages. A
  // language added to one entry has to be added to all of them, or this test would speak for
  // captions that do not exist.
  if (captions[0].text.Own(language).data() == nullptr) return;
  for (const Caption& c : captions) SetDlgItemText(c.id, c.text.Own(language));
}

// Also called by OnReset to load the job anew, so its steps must bear being repeated. If the core
// finds too many entries, the dialog is ended with the cancel result before any amounts are put
// into the controls.
bool CZQSimulateByk::OnInitDialog() {
  Dialog::OnInitDialog();
  SetLanguageTexts();
  if (core_.Open() == CompactOpen::kTooManyEntries) {
    EndDialog(ui::IDCANCEL);
    return true;
  }
  RefreshAmountControls();
  return true;
}

// Full repaint of all panels. FullRedraw must be back at 0 on leaving, or later small refreshes
// would blank the image frame each time. While a correction runs only its progress is drawn, since
// the tables behind the other panels are being written.
void CZQSimulateByk::PaintAll() {
  core::CompactSimulationTables& t = core_.tables();
  t.FullRedraw = 1;
  if (CompactSimulationCore::CorrectionRunning()) {
    // Zero makes DrawCorrectionProgress ask for a cleared panel, which a repaint needs because the
    // earlier drawing may be lost.
    core::ProgressFirstTick = 0;
    DrawCorrectionProgress();
  } else {
    DrawDifferenceGraph();
    DrawFlakeImagePanels();
    DrawFormulaList();
    RefreshAmountTexts();
    DrawAmountBars();
    DrawModeTitle();
  }
  t.FullRedraw = 0;
}

// The paint context is not drawn on, but it must exist: creating it marks the window as painted,
// and without it the system would keep sending paint messages. The panels get their own contexts
// in PaintFrame.
void CZQSimulateByk::OnPaint() {
  ui::PaintDC dc(*this);
  PaintAll();
}

// Shows one of two graphs in the same frame, chosen by DiffGraphKind, which a double click
// switches. Without a stored sample the compared texture keeps its initial values.
void CZQSimulateByk::DrawDifferenceGraph() {
  if (core_.tables().DiffGraphKind == 0) {
    DrawAngleDifferenceGraph();
    return;
  }
  SparkleGraphInput in;
  std::copy(std::begin(Work().TextureValues), std::end(Work().TextureValues), in.target.begin());
  if (const float* compared = ComparedTexture()) std::copy(compared, compared + 10, in.compared.begin());
  in.language = core::CurrentLanguage;
  in.edition = core::EditionCode;
  auto paint = [&](gfx::Canvas& dc, gfx::Size size) { PaintSparkleDifferenceGraph(dc, size, in); };
  PaintFrame(kGraphFrame, PaintWith<decltype(paint)>, &paint);
}

void CZQSimulateByk::DrawFlakeImagePanels() { DrawFlakeRows(kImageFrame, false); }

// The panel's scale is derived from the coat type and the two batch sizes of the current job, read
// afresh at each drawing.
void CZQSimulateByk::DrawAmountBars() {
  core::WorkRecord& w = Work();
  const double scale = ValuePanelScale(core_.coat_type(), engine::BatchSize(w), engine::BaseBatchSize(w));
  auto paint = [&](gfx::Canvas& dc, gfx::Size size) {
    PaintAmountBars(dc, size, core_.tables(), scale, core::CurrentWeightDecimals);
  };
  PaintFrame(kValueFrame, PaintWith<decltype(paint)>, &paint);
}

void CZQSimulateByk::DrawModeTitle() {
  auto paint = [&](gfx::Canvas& dc, gfx::Size size) { PaintModeTitle(dc, size, core::SimulationEditMode); };
  PaintFrame(kModeFrame, PaintWith<decltype(paint)>, &paint);
  // The template has no caption text: the title bar names the mode as the mode panel does,
  // where it would show the program's name.
  SetWindowText(core::SimulationEditMode == 0 ? "SIMULATION" : "FORMULA EDIT");
}

// Uses the frame of the difference graph, so the graph disappears during a correction and returns
// with the PaintAll that follows its end.
void CZQSimulateByk::DrawCorrectionProgress() {
  ProgressPanelInput in;
  in.coat_type = core_.coat_type();
  in.trial = core::CurrentHistoryStep;
  in.clear = core::ProgressFirstTick == 0;
  in.language = core::CurrentLanguage;
  in.font_script = core::CurrentCharacterSet;
  in.target = &Work().TargetSpectra;
  in.geometries = core::MeasureConditions.GeometryCount;
  in.bands = core::MeasureConditions.BandCount;
  auto paint = [&](gfx::Canvas& dc, gfx::Size size) { PaintCorrectionProgress(dc, size, in); };
  PaintFrame(kGraphFrame, PaintWith<decltype(paint)>, &paint);
}

// The light refresh after an amount change: FullRedraw stays 0, and the amount texts are left to
// the callers, which renew them right afterwards.
void CZQSimulateByk::RefreshAfterChange() {
  DrawDifferenceGraph();
  DrawFlakeImagePanels();
  DrawFormulaList();
  DrawAmountBars();
}

// A changed colorant can alter more than an amount does, so the image frame is cleared first by
// raising FullRedraw around the drawing.
void CZQSimulateByk::RefreshAfterColorants() {
  core_.tables().FullRedraw = 1;
  DrawDifferenceGraph();
  DrawFlakeImagePanels();
  DrawFormulaList();
  RefreshAmountTexts();
  core_.tables().FullRedraw = 0;
}

int CZQSimulateByk::PickColorant() { return pickers::RunAllBasesPicker(); }

// The dialog closes only when the core reports the result as stored; otherwise it stays open with
// the amounts as they are.
void CZQSimulateByk::OnOK() {
  if (core_.Store() == CompactStore::kStored) Dialog::OnOK();
}

void CZQSimulateByk::OnCancel() {
  // A running correction is stopped and collected before the dialog goes.
  if (CompactSimulationCore::CorrectionRunning()) {
    core_.StopAutoCorrection();
    KillTimer(1);
  }
  Dialog::OnCancel();
}

// Refused during a correction, because loading the job again would change the tables under the
// worker. Otherwise it reloads through OnInitDialog and repaints, as the loading itself draws no
// panels.
void CZQSimulateByk::OnReset() {
  if (CompactSimulationCore::CorrectionRunning()) return;
  OnInitDialog();
  PaintAll();
}

// Nothing is redrawn when the core does not change the mode. The mode title is included because
// the other small refreshes leave it alone.
void CZQSimulateByk::OnModeToggle() {
  if (core_.ToggleMode() != CompactEdit::kChanged) return;
  DrawDifferenceGraph();
  DrawFlakeImagePanels();
  DrawFormulaList();
  DrawModeTitle();
}

void CZQSimulateByk::EnableButtons(bool enable) {
  for (int id : std::array<int, 4>{ui::IDOK, ui::IDCANCEL, kReset, kAutoCorrection})
    GetDlgItem(id).EnableWindow(enable);
}

// The timer is started only after the worker has been started, so a refused start leaves no timer
// behind. The buttons stay enabled until the first tick, half a second later, and a second press
// in that time is caught by the first test.
void CZQSimulateByk::OnAutoCorrection() {
  if (CompactSimulationCore::CorrectionRunning()) return;
  if (!core_.StartAutoCorrection(core::CurrentWork)) return;
  SetTimer(1, 500);
}

// Polls the correction from the window's own message handling, so the drawing and the controls are
// handled here and not by the worker.
void CZQSimulateByk::OnTimer(std::uintptr_t) {
  switch (core_.Tick()) {
    case CompactTick::kRunning:
      EnableButtons(false);
      DrawCorrectionProgress();
      core::ProgressFirstTick = 0;
      break;
    case CompactTick::kFailed:
      // The timer goes first so that no further tick arrives for a correction that is over.
      // PaintAll then replaces the progress panel with the usual graph.
      KillTimer(1);
      EnableButtons(true);
      PaintAll();
      break;
    case CompactTick::kFinished:
      KillTimer(1);
      DrawCorrectionProgress();
      // The correction may have changed any amount. PaintAll renews the texts but not the scroll
      // bars, so they are set here.
      RefreshAmountControls();
      EnableButtons(true);
      PaintAll();
      break;
    case CompactTick::kIdle:
      break;
  }
}

void CZQSimulateByk::OnLButtonUp(unsigned, ui::Point pt) {
  if (CompactSimulationCore::CorrectionRunning()) return;
  PressArea(*this, kCompactClicks, pt);  // the shader area has no entry here
}

void CZQSimulateByk::OnLButtonDblClk(unsigned, ui::Point pt) {
  // The graph and the shader viewer read the simulation tables the correction worker is writing.
  if (CompactSimulationCore::CorrectionRunning()) return;
  core::CompactSimulationTables& t = core_.tables();
  if (kGraphSwitchArea.Contains(pt)) {
    // Only the tri-effect model in the BYK mac geometries has the sparkle graph.
    if (!SparkleModel() || Model().layout != instruments::GeometryLayout::kBykMac) return;
    // Switches between 0 and 1; the amounts and the other panels are not affected, so only the
    // graph is redrawn.
    t.DiffGraphKind = t.DiffGraphKind == 0 ? 1 : 0;
    DrawDifferenceGraph();
  } else if (kShaderArea.Contains(pt)) {
    core::TextureValues white = t.SimTextureWhite, black = t.SimTextureBlack;
    // Passes the simulation over white and over black as the pair to compare, whereas the weighing
    // dialog passes target and simulation.
    database::LaunchShaderViewer(t.SimSpectraOverWhite, t.SimSpectraOverBlack, white, black, Work().ImageValues[0],
                                 t.SimRecordTexture[0]);
  }
}

// Without a device context the base class handles the item. The face is filled before the text is
// drawn, and the caption is read from the control, so the texts set by SetLanguageTexts appear.
// Only editions with tablet dialogs set a text colour of their own.
void CZQSimulateByk::OnDrawItem(int id, ui::DrawItemStruct& item) {
  if (item.hDC == nullptr) return Dialog::OnDrawItem(id, item);
  gfx::Canvas& dc = *item.hDC;
  dc.FillSolidRect(item.rcItem, gfx::RGB(240, 240, 240));
  if (const core::EditionProfile& edition = core::CurrentEdition(); edition.tablet_dialogs) {
    const core::Rgb text = edition.dialog_colours.button_text;
    dc.SetTextColor(gfx::RGB(text.r, text.g, text.b));
  }
  gui::DrawButtonTextAndEdges(dc, item, GetDlgItemText(id));
}

// The base class runs first in all cases, so whatever it sets on the context still applies; only
// the brush of the dialog background is replaced by dark grey.
gfx::Brush CZQSimulateByk::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  const gfx::Brush standard = Dialog::OnCtlColor(dc, wnd, ctl_color);
  return ctl_color == ui::CTLCOLOR_DLG ? gfx::Brush::Solid(gfx::RGB(105, 105, 105)) : standard;
}

// The map is built at the first call and shared by all instances, so the returned pointer stays
// valid. The kill-focus ranges may span ids that are no amount boxes; OnKillFocusAmount drops
// those when SlotOf finds no slot.
const ui::MessageMap* CZQSimulateByk::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulateByk>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSimulateByk::OnPaint),
          M::Clicked(kReset, &CZQSimulateByk::OnReset),
          M::Clicked(kWhiteBlack, &CZQSimulateByk::OnModeToggle),
          M::Clicked(kAutoCorrection, &CZQSimulateByk::OnAutoCorrection),
          M::ClickedRange(kButton[0], kButton[14], &CZQSimulateByk::OnColorantButton),
          M::ClickedRange(kButton[15], kButton[18], &CZQSimulateByk::OnColorantButton),
          M::CommandRange(ui::Notify::kKillFocus, 2289, 2309, &CZQSimulateByk::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, 2330, 2330, &CZQSimulateByk::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, 2346, 2347, &CZQSimulateByk::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, 2353, 2369, &CZQSimulateByk::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, 2371, 2376, &CZQSimulateByk::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, 1072, 1072, &CZQSimulateByk::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, 1074, 1074, &CZQSimulateByk::OnKillFocusAmount),
          M::HScroll(&CZQSimulateByk::OnHScroll),
          M::Timer(&CZQSimulateByk::OnTimer),
          M::ContextMenu(&CZQSimulateByk::OnContextMenu),
          M::Mouse(ui::WM_LBUTTONUP, &CZQSimulateByk::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQSimulateByk::OnLButtonDblClk),
          M::DrawItem(&CZQSimulateByk::OnDrawItem),
          M::CtlColor(&CZQSimulateByk::OnCtlColor),
      });
  return &map;
}

// --- CZQSimulateWpx.

CZQSimulateWpx::CZQSimulateWpx(ui::Window parent)
    : CompactSimulationDialog(kWeighingTemplate, kWeighingCompact, parent) {}

// Also run by OnReset, which loads the picture again and restarts the timer. Too many entries end
// the dialog before the picture, the renderer or the timer is set up.
bool CZQSimulateWpx::OnInitDialog() {
  Dialog::OnInitDialog();
  if (core_.Open() == CompactOpen::kTooManyEntries) {
    EndDialog(ui::IDCANCEL);
    return true;
  }
  RefreshAmountControls();
  // A missing picture leaves the face drawn in its place; the click areas act either way.
  title_.Load(CompactTitlePath(core::EditionCode, core::CurrentLanguage));
  // The test of renderer_ keeps a reset from acquiring the renderer a second time, as the
  // destructor releases it just once.
  if (SparkleModel() && !renderer_) renderer_ = graphs::InitAppearanceRenderer();
  // Used for a single repaint shortly after opening; OnTimer stops it at its first tick.
  SetTimer(1, 200);
  return true;
}

// Releases only what was obtained: for other models, or when initialising gave no renderer,
// renderer_ is false and nothing is released.
CZQSimulateWpx::~CZQSimulateWpx() {
  if (renderer_) graphs::ReleaseAppearanceRenderer();
}

// The title picture or the drawn face goes first because it is the background for the whole client
// area; painted later it would cover the panels. FullRedraw is raised for the panels and dropped
// at the end.
void CZQSimulateWpx::PaintAll() {
  core::CompactSimulationTables& t = core_.tables();
  t.FullRedraw = 1;
  if (auto dc = GetDC()) {
    if (!title_.image().IsNull()) {
      title_.Draw(*dc);
    } else {
      const gfx::Rect r = GetClientRect();
      PaintEditionFace(*dc, gfx::Size{r.right, r.bottom}, ModeArea(), SparkleModel());
    }
  }
  DrawAngleDifferenceGraph();
  DrawImageArea();
  DrawFormulaList();
  RefreshAmountTexts();
  DrawModeTitle();
  t.FullRedraw = 0;
}

void CZQSimulateWpx::OnPaint() {
  ui::PaintDC dc(*this);
  PaintAll();
}

// Repeats the graph, image and formula panels once after opening. The image is drawn with
// FullRedraw set, so its frame is cleared before the rows are painted again.
void CZQSimulateWpx::OnTimer(std::uintptr_t) {
  DrawAngleDifferenceGraph();
  core_.tables().FullRedraw = 1;
  DrawImageArea();
  DrawFormulaList();
  core_.tables().FullRedraw = 0;
  KillTimer(1);
}

void CZQSimulateWpx::DrawImageArea() { DrawFlakeRows(kImageFrame, true); }

void CZQSimulateWpx::DrawModeTitle() {
  auto paint = [&](gfx::Canvas& dc, gfx::Size size) {
    PaintEditionTitle(dc, size, core::SimulationEditMode, core::CurrentLanguage);
  };
  PaintFrame(kModeFrame, PaintWith<decltype(paint)>, &paint);
  // The template has no title text: the title bar names the mode as the title panel does.
  SetWindowText(EditionTitleText(core::SimulationEditMode, core::CurrentLanguage));
}

void CZQSimulateWpx::RefreshAfterChange() {
  DrawAngleDifferenceGraph();
  DrawImageArea();
  DrawFormulaList();
}

// Like the tablet version it clears the image frame through FullRedraw, and it renews the texts
// too because a new or removed colorant changes what the boxes show.
void CZQSimulateWpx::RefreshAfterColorants() {
  core_.tables().FullRedraw = 1;
  DrawAngleDifferenceGraph();
  DrawImageArea();
  DrawFormulaList();
  RefreshAmountTexts();
  core_.tables().FullRedraw = 0;
}

int CZQSimulateWpx::PickColorant() { return pickers::RunCategoryPicker(*this); }

void CZQSimulateWpx::OnOK() {
  if (core_.Store() == CompactStore::kStored) Dialog::OnOK();
}

void CZQSimulateWpx::OnCancel() { Dialog::OnCancel(); }

// Loads the job again through OnInitDialog and repaints at once; the timer restarted there brings
// one more repaint.
void CZQSimulateWpx::OnReset() {
  OnInitDialog();
  PaintAll();
}

void CZQSimulateWpx::OnModeToggle() {
  if (core_.ToggleMode() != CompactEdit::kChanged) return;
  DrawAngleDifferenceGraph();
  DrawImageArea();
  DrawFormulaList();
  DrawModeTitle();
}

// After a successful clearing the dialog leaves by the cancel path, so Store is not called and the
// edited amounts are not written by OnOK. If nothing was cleared it stays open.
void CZQSimulateWpx::OnDataClear() {
  if (core_.ClearTrialData()) Dialog::OnCancel();
}

// Compares the job's target with the current simulation. The job's texture is copied first to
// bring it into the same type as SimTexture.
void CZQSimulateWpx::LaunchShaderView() {
  core::WorkRecord& w = Work();
  core::TextureValues target{};
  std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), target.begin());
  const core::CompactSimulationTables& t = core_.tables();
  database::LaunchShaderViewer(w.TargetSpectra, t.SimSpectra, target, t.SimTexture, w.ImageValues[0],
                               t.SimRecordTexture[0]);
}

void CZQSimulateWpx::OnLButtonUp(unsigned, ui::Point pt) { PressArea(*this, kCompactClicks, pt); }

void CZQSimulateWpx::OnLButtonDblClk(unsigned, ui::Point pt) {
  if (!kImageArea.Contains(pt)) return;
  // A reference into the tables, so the assignment below is what DrawFlakeRows reads. Tri-effect
  // models step through 0, 1, 2 and back to 0. Other models go from 0 to 2 and back, leaving out
  // the sparkle graph of view 1; for them any nonzero value returns to 0.
  std::int32_t& mode = core_.tables().ImageViewMode;
  if (SparkleModel())
    mode = mode >= 2 ? 0 : mode + 1;
  else
    mode = mode == 0 ? 2 : 0;
  DrawImageArea();
}

// Differs from the tablet map where the dialog does: the correction button's id clears the trial
// data, the shader command has a handler, and there is no owner drawing or background colour. Ids
// in the kill-focus ranges that belong to no slot are ignored by the handler.
const ui::MessageMap* CZQSimulateWpx::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSimulateWpx>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSimulateWpx::OnPaint),
          M::Clicked(kReset, &CZQSimulateWpx::OnReset),
          M::Clicked(kWhiteBlack, &CZQSimulateWpx::OnModeToggle),
          M::Clicked(kAutoCorrection, &CZQSimulateWpx::OnDataClear),
          M::Clicked(kShaderCommand, &CZQSimulateWpx::LaunchShaderView),
          M::ClickedRange(kButton[0], kButton[14], &CZQSimulateWpx::OnColorantButton),
          M::ClickedRange(kButton[15], kButton[18], &CZQSimulateWpx::OnColorantButton),
          M::CommandRange(ui::Notify::kKillFocus, 2289, 2306, &CZQSimulateWpx::OnKillFocusAmount),
          M::CommandRange(ui::Notify::kKillFocus, 1072, 1072, &CZQSimulateWpx::OnKillFocusAmount),
          M::HScroll(&CZQSimulateWpx::OnHScroll),
          M::Timer(&CZQSimulateWpx::OnTimer),
          M::ContextMenu(&CZQSimulateWpx::OnContextMenu),
          M::Mouse(ui::WM_LBUTTONUP, &CZQSimulateWpx::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQSimulateWpx::OnLButtonDblClk),
      });
  return &map;
}

// --- Openers.

int RunCompactSimulation() {
  // The mode is global and keeps its value between dialogs, so it is set before the dialog is
  // built. The result is that of DoModal.
  core::SimulationEditMode = 0;
  CZQSimulateByk dialog;
  return dialog.DoModal();
}

namespace {
// Prepares FORMULA EDIT: copies the stored colour into the three FormulaEditSpectra entries and
// switches the mode. Without a stored sample the spectra become zero, so nothing remains from an
// earlier edit. It has to run before the dialog is opened, as the openers below do.
void StoredColourForEdit(bool texture) {
  core::CompactSimulationTables& t = core::CompactSimulation;
  const core::AngleSpectra* stored = ComparedSpectra();
  const float* values = ComparedTexture();
  for (int k = 0; k < 3; ++k) {
    t.FormulaEditSpectra[k] = stored ? *stored : core::AngleSpectra{};
    // Textures are zeroed, not left alone, when the caller wants none or the sample has none.
    for (int v = 0; v < 10; ++v) t.FormulaEditTexture[k][v] = texture && values ? values[v] : 0.0;
  }
  core::SimulationEditMode = 1;
}
}  // namespace

// Opens the tablet dialog in FORMULA EDIT with colour only; the textures are set to zero.
int RunCompactFormulaEdit() {
  StoredColourForEdit(false);
  CZQSimulateByk dialog;
  return dialog.DoModal();
}

// The weighing counterpart also takes over the stored texture values.
int RunWeighingFormulaEdit() {
  StoredColourForEdit(true);
  CZQSimulateWpx dialog;
  return dialog.DoModal();
}

// Leaves SimulationEditMode as it stands, so the caller decides beforehand which mode the dialog
// opens in.
int RunCompactSimulationAsSet() {
  CZQSimulateByk dialog;
  return dialog.DoModal();
}

}  // namespace gui::simulation
