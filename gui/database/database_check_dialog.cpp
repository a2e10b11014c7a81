/*
 * Shows the database check window and turns its buttons, bars and limit field into calls on the
 * check core. Handlers change the shared state first, through CheckView() or EntryCheck(), and
 * then repaint the panels concerned from it; the dialog itself keeps little more than the limit
 * text and the unattended result. OnInitDialog resets that state before anything reads it. From
 * there the user steps through hits or presses START, which picks a consistency check, a single
 * step or an automatic run. When the merge asks for an automatic check, the same dialog does its
 * work during initialisation and closes itself.
 */
#include "gui/database/database_check_dialog.h"

#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/state/merge_state.h"
#include "database/maintenance/entry_check.h"
#include "database/store/search_types.h"
#include "gui/common/image_angle_bar.h"
#include "gui/common/panel_lamps.h"
#include "gui/database/database_check_core.h"
#include "gui/database/database_check_painters.h"
#include "gui/database/entry_editor.h"
#include "gui/database/entry_editor_core.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace check_id;

namespace {

// Caption k belongs to button kQuantityFirst + k, lamp kQuantityLampFirst + k and quantity[k] of
// the view, so the order must match in all of them.
constexpr const char* kQuantityCaptions[12] = {
    "Reflectance",   "O.D.",       "Scattering",  "Absorbing",    "Front Light Path", "Back Light Path",
    "Metallic Ref.", "Pearl Ref.", "Effect Ref.", "Orient Coef.", "Trransmitance",    "K/S"};

// The two lambdas fix the control kind and style, so that the list below is mostly ids and
// coordinates. Frames serve as drawing areas for the panels and lamps; buttons also become tab
// stops.
std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c;
  const auto frame = [&c](int id, int x, int y, int w, int h) {
    c.push_back({id, ControlKind::kFrame, "", x, y, w, h});
  };
  const auto button = [&c](int id, const char* text, int x, int y, int w, int h) {
    c.push_back({id, ControlKind::kButton, text, x, y, w, h, ui::WS_TABSTOP});
  };
  frame(kAppearance, 0, 0, 205, 190);
  frame(kImageBands, 205, 0, 180, 130);
  frame(kSparkle, 205, 130, 180, 160);
  frame(kColourDifference, 0, 190, 205, 100);
  frame(kRecordSheet, 385, 0, 187, 290);
  frame(kQuantityGraph, 0, 290, 572, 215);
  frame(kResultList, 573, 0, 135, 505);
  frame(kStatistics, 709, 122, 119, 128);
  frame(kLegend, 709, 371, 119, 113);
  // The order here must follow the run mode constants 0 to 3, because PaintLamps lights
  // kModeLamps[k] when run_mode equals k.
  const int mode_ids[4] = {kStepMode, kAutoMode, kAutoWithStop, kAutoWithList};
  const char* mode_texts[4] = {"Step Mode", "Auto Mode", "Auto with Stop", "Auto with List"};
  for (int k = 0; k < 4; ++k) {
    button(mode_ids[k], mode_texts[k], 718, 2 + 17 * k, 50, 15);
    frame(kModeLamps[k], 710, 2 + 17 * k, 6, 15);
  }
  c.push_back({kLimit, ControlKind::kEdit, "", 771, 19, 31, 15, ui::WS_TABSTOP | ui::WS_BORDER});
  button(kDuplicateCheck, "Duplicate Check", 778, 36, 50, 15);
  frame(kDuplicateLamp, 771, 36, 6, 15);
  button(kCoatCheck, "Coat Check", 778, 53, 50, 15);
  frame(kCoatLamp, 771, 53, 6, 15);
  button(kTop, "Top", 711, 71, 25, 15);
  button(kPrev, "Prev.", 711, 88, 25, 15);
  button(kNext, "Next", 711, 105, 25, 15);
  button(kStart, "START", 738, 71, 45, 49);
  button(kDataEdit, "Data Edit", 785, 71, 42, 49);
  c.push_back({-1, ControlKind::kStatic, "Angle", 711, 254, 36, 8});
  c.push_back({kAngleBar, ControlKind::kScrollBar, "", 711, 264, 53, 10, ui::SBS_HORZ});
  c.push_back({-1, ControlKind::kStatic, "Image", 769, 254, 36, 8});
  c.push_back({kImageBar, ControlKind::kScrollBar, "", 769, 264, 53, 10, ui::SBS_HORZ});
  // Fills two columns of six, the right one a unit lower. Index 2 goes to the left column at 280 +
  // 30 = 310, and index 8 to the right column in the same row at 281 + 30 = 311.
  for (int k = 0; k < 12; ++k) {
    const bool left = k < 6;
    const int row = k % 6;
    const int y = (left ? 280 : 281) + 15 * row;
    button(kQuantityFirst + k, kQuantityCaptions[k], left ? 716 : 776, y, 51, 14);
    frame(kQuantityLampFirst + k, left ? 710 : 770, y, 6, 14);
  }
  // Return carries the id IDCANCEL, so the Esc key and the close box reach OnReturn as well.
  button(ui::IDCANCEL, "Return", 709, 486, 119, 19);
  return c;
}

const ui::DialogTemplate& Template() {
  // Made on the first call and kept for the whole program, as both the attended and the unattended
  // dialog use it. The control list must be complete before the template takes it.
  static const std::vector<ui::ControlTemplate> controls = Controls();
  static const ui::DialogTemplate t{kDatabaseCheckDialogId,
                                    "Data Base Check",
                                    829,
                                    506,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

}  // namespace

CDBCheck::CDBCheck() : Dialog(Template()) {}

// The limit is the one field exchanged as text; its number is kept in EntryCheck().error_limit and
// is converted by hand in OnKillFocusLimit.
void CDBCheck::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, kLimit, limit_text_);
}

bool CDBCheck::OnInitDialog() {
  Dialog::OnInitDialog();
  // Has to run before the bars are set up, since it works out angle_page and image_last for the
  // present measuring conditions, and before the limit text, since it puts the limit back.
  OpenDatabaseCheck();
  const DatabaseCheckView& v = CheckView();
  const int geometries = core::MeasureConditions.GeometryCount;
  // The bar covers geometry indexes, with as many per page as the graphs show. With 11 geometries
  // the last index is 10. The maximum keeps that last index at 0 when there are no geometries.
  SetPagedScrollBar(GetDlgItem<ui::ScrollBar>(kAngleBar), std::max(geometries - 1, 0), v.angle_page, 0);
  SetPagedScrollBar(GetDlgItem<ui::ScrollBar>(kImageBar), v.image_last, 1, 0);
  // Uses the same format as ReadCheckLimit, so the field looks the same on opening as after an
  // edit.
  limit_text_ = platform::text::Format("%4.1f", ::database::EntryCheck().error_limit);
  UpdateData(false);
  // Comes last because the unattended run paints the panels and needs the reset state. It ends the
  // dialog from within the initialisation, so the user never gets to operate it.
  if (core::DBCheckAutoParams.automatic == 1) RunUnattendedChecks();
  return true;
}

// Setting the switch and the run mode only lights the matching lamps; OnStart is not involved. The
// work is done by the function of the same name in ::database, and the qualifier is needed because
// the plain name would find this method. The coat switch was cleared on opening, so still only one
// switch is on.
void CDBCheck::RunUnattendedChecks() {
  PaintAll();
  DatabaseCheckView& v = CheckView();
  v.duplicate_switch = 1;
  v.run_mode = kCheckAutoWithList;
  PaintLamps();
  // The result goes into a member because the dialog's return code is IDCANCEL here, just as after
  // an ordinary Return.
  unattended_result_ = ::database::RunUnattendedChecks(core::DBCheckAutoParams.double_check == 1);
  EndDialog(ui::IDCANCEL);
}

// Draws one panel at once from the shared state, outside the paint message too, so handlers can
// refresh single panels. An id that is not a panel draws nothing.
void CDBCheck::PaintPanel(int id) {
  ui::Window w = GetDlgItem(id);
  // The appearance painter takes the window itself and not a device context, so it is served
  // before one is opened for the others.
  if (id == kAppearance) {
    PaintCheckAppearanceStrips(w);
    return;
  }
  ui::ClientDC dc(w);
  const gfx::Rect r = w.GetClientRect();
  // Painters receive only a width and a height and draw from the panel's own origin.
  const gfx::Size size{r.right - r.left, r.bottom - r.top};
  switch (id) {
    case kLegend:
      PaintCheckQuantityLegend(dc, size);
      break;
    case kQuantityGraph:
      PaintCheckQuantityGraph(dc, size);
      break;
    case kSparkle:
      PaintCheckSparkleDifference(dc, size);
      break;
    case kImageBands:
      PaintCheckImageBands(dc, size);
      break;
    case kColourDifference:
      PaintCheckColourDifference(dc, size);
      break;
    case kRecordSheet:
      PaintCheckRecordSheet(dc, size);
      break;
    case kResultList:
      PaintCheckResultList(dc, size);
      break;
    case kStatistics:
      PaintCheckStatistics(dc, size);
      break;
    default:
      break;
  }
}

// Quantities are independent, so several of these lamps may be lit, whereas the comparison with
// run_mode lights a single mode lamp. Modes are green to set them apart from the yellow switches.
void CDBCheck::PaintLamps() {
  const DatabaseCheckView& v = CheckView();
  const gfx::Color yellow = gfx::RGB(255, 255, 0);
  for (int k = 0; k < kCheckQuantities; ++k)
    FillLamp(GetDlgItem(kQuantityLampFirst + k), v.quantity[static_cast<std::size_t>(k)] == 1, yellow);
  for (int k = 0; k < 4; ++k) FillLamp(GetDlgItem(kModeLamps[k]), v.run_mode == k, gfx::RGB(0, 255, 0));
  FillLamp(GetDlgItem(kDuplicateLamp), v.duplicate_switch == 1, yellow);
  FillLamp(GetDlgItem(kCoatLamp), v.coat_switch == 1, yellow);
}

void CDBCheck::PaintAll() {
  for (int id : {kLegend, kAppearance, kQuantityGraph, kSparkle, kImageBands, kColourDifference, kRecordSheet,
                 kResultList, kStatistics})
    PaintPanel(id);
  PaintLamps();
}

void CDBCheck::OnPaint() {
  // Needed although nothing is drawn on it: it tells Windows that the window has been painted,
  // which stops further paint messages. The panels draw on their own windows.
  ui::PaintDC dc(*this);
  PaintAll();
}

void CDBCheck::OnReturn() { EndDialog(ui::IDCANCEL); }

void CDBCheck::OnQuantityButton(int id) {
  // The id is turned into an index by subtraction, which works because the message map sends only
  // the range kQuantityFirst to kQuantityLast here. The reference makes the toggle change the
  // shared view directly.
  int& flag = CheckView().quantity[static_cast<std::size_t>(id - kQuantityFirst)];
  flag = flag ? 0 : 1;
  PaintAll();
}

// Choosing a mode starts nothing; it is read when START is pressed, so only the lamps change.
void CDBCheck::OnStepMode() {
  CheckView().run_mode = kCheckStepMode;
  PaintLamps();
}
void CDBCheck::OnAutoMode() {
  CheckView().run_mode = kCheckAutoMode;
  PaintLamps();
}
void CDBCheck::OnAutoWithStop() {
  CheckView().run_mode = kCheckAutoWithStop;
  PaintLamps();
}
void CDBCheck::OnAutoWithList() {
  CheckView().run_mode = kCheckAutoWithList;
  PaintLamps();
}

// Any move to another hit can change each panel, including the list position and the counts, so
// everything is repainted.
void CDBCheck::OnPrev() {
  CheckPrevious();
  PaintAll();
}

void CDBCheck::OnNext() {
  CheckNext();
  PaintAll();
}

void CDBCheck::OnTop() {
  CheckTop();
  PaintAll();
}

void CDBCheck::OnStart() {
  const DatabaseCheckView& v = CheckView();
  CheckOutcome outcome;
  // A lit switch takes precedence over the run mode: with Duplicate Check on, START runs that
  // check even if Auto Mode is selected.
  if (v.duplicate_switch == 1 || v.coat_switch == 1) {
    outcome = RunConsistencyCheck(v.duplicate_switch == 1);
  } else if (v.run_mode == kCheckStepMode) {
    // In step mode START does the same as Next, with no message and no closing.
    OnNext();
    return;
  } else {
    CheckRun run(v.run_mode);
    // Only Auto Mode can fail here, as it alone creates the results file before the first hit.
    if (!run.Ready()) {
      MessageBox("Can't Open Result !!");
      return;
    }
    // Painting inside the loop is what makes progress visible, because no paint messages are
    // handled while the handler runs. The hit on which a run stops is painted too, since Step
    // still returns true for it.
    while (run.Step()) {
      PaintAll();
      // A short pause lets the colourist follow the run entry by entry.
      if (v.run_mode == kCheckAutoWithStop) platform::thread::SleepMs(10);
    }
    outcome = run.Finish();
  }
  // Runs with stop end with an empty message and stay open. The others show their message first
  // and close afterwards, so the box still has its window behind it.
  if (!outcome.message.empty()) MessageBox(outcome.message.c_str());
  if (outcome.close) EndDialog(ui::IDCANCEL);
}

void CDBCheck::OnDataEdit() {
  const ::database::EntryCheckState& s = ::database::EntryCheck();
  const int hit = s.current_entry;
  // An empty list has no current entry, and the hit table must not be read then.
  if (hit < 0 || hit >= s.entry_count) return;
  // The entry is read and written whole and in its own set, the check's set selected again
  // after: without its comment record the comment, additive and thickness edits would be
  // dropped on OK, and in a merged list the check's set may hold another entry of that number.
  bool written = false;
  {
    // The block ends before the colour table is rebuilt, so that the check's own set is selected
    // again by the time the table and the check read their data.
    const core::KeptDatabaseSet kept;
    written = EditDatabaseHit(::database::DBHitTable.set_code[hit], ::database::DBHitTable.entry[hit],
                              ::database::DBHitTable.step[hit]);
  }
  // A cancelled edit changes nothing, so the check is not repeated and the entry is not counted
  // again.
  if (!written) return;
  ::database::BuildEntryColourTable();
  ::database::CheckEntry();
  PaintAll();
}

// The switch is only remembered here, and the check itself waits for START. The core turns the
// other switch off, so both lamps need repainting.
void CDBCheck::OnDuplicateCheck() {
  ToggleDuplicateCheck();
  PaintLamps();
}

void CDBCheck::OnCoatCheck() {
  ToggleCoatCheck();
  PaintLamps();
}

void CDBCheck::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  DatabaseCheckView& v = CheckView();
  const int id = bar.GetDlgCtrlID();
  // Each step starts from where the bar stands: the last positions outlive the window, which
  // opens with both bars at 0.
  const int from = bar.GetScrollPos();
  if (id == kAngleBar) {
    // The position is the first geometry of the visible window, angle_page geometries wide.
    const int p = StepGeometryWindow(from, code, pos, core::MeasureConditions.GeometryCount, v.angle_page);
    if (p != v.last_angle) {
      bar.SetScrollPos(p);
      v.first_geometry = p;
      // Only the panels that depend on the first geometry are redrawn, which keeps dragging the
      // bar quick. The record sheet is also redrawn for the image bar.
      PaintPanel(kQuantityGraph);
      PaintPanel(kColourDifference);
      PaintPanel(kRecordSheet);
    }
    v.last_angle = p;
  } else if (id == kImageBar) {
    const int p = ImageAngleScroll(code, pos, from, v.image_last);
    if (p != v.last_image) {
      bar.SetScrollPos(p);
      v.image_index = p;
      PaintPanel(kImageBands);
      PaintPanel(kRecordSheet);
    }
    v.last_image = p;
  }
}

// Runs when the field loses the focus. A mouse click on START takes the focus first, so a limit
// just typed already applies to that run. Hits checked earlier keep their class, because nothing
// is checked again here.
void CDBCheck::OnKillFocusLimit() {
  // No number, or a negative one: refused, the limit stays.
  if (!ui::UpdateTypedMember(*this, limit_text_, ui::kLimitRange.Shown("%4.1f"))) return;
  std::string shown;
  ::database::EntryCheck().error_limit = ReadCheckLimit(limit_text_, shown);
  // The rounded text goes back into the field, so typing 79.96 shows 80.0, the value now in force.
  limit_text_ = shown;
  UpdateData(false);
}

const ui::MessageMap* CDBCheck::GetMessageMap() const {
  using M = ui::MessageMapOf<CDBCheck>;
  // Built once and shared by all instances. The quantity buttons are bound as a range with one
  // handler that receives the id, and anything not listed goes to the map of Dialog.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CDBCheck::OnPaint),
                                      M::Clicked(ui::IDCANCEL, &CDBCheck::OnReturn),
                                      M::ClickedRange(kQuantityFirst, kQuantityLast, &CDBCheck::OnQuantityButton),
                                      M::Clicked(kStepMode, &CDBCheck::OnStepMode),
                                      M::Clicked(kAutoMode, &CDBCheck::OnAutoMode),
                                      M::Clicked(kAutoWithStop, &CDBCheck::OnAutoWithStop),
                                      M::Clicked(kAutoWithList, &CDBCheck::OnAutoWithList),
                                      M::Clicked(kPrev, &CDBCheck::OnPrev),
                                      M::Clicked(kNext, &CDBCheck::OnNext),
                                      M::Clicked(kTop, &CDBCheck::OnTop),
                                      M::Clicked(kStart, &CDBCheck::OnStart),
                                      M::Clicked(kDataEdit, &CDBCheck::OnDataEdit),
                                      M::Clicked(kDuplicateCheck, &CDBCheck::OnDuplicateCheck),
                                      M::Clicked(kCoatCheck, &CDBCheck::OnCoatCheck),
                                      M::HScroll(&CDBCheck::OnHScroll),
                                      M::KillFocus(kLimit, &CDBCheck::OnKillFocusLimit),
                                  });
  return &map;
}

int RunDatabaseCheck() {
  CDBCheck dialog;
  return dialog.DoModal();
}

// The dialog object outlives its window, so the result can still be read after DoModal returns. It
// is meaningful only if DBCheckAutoParams.automatic was set to 1 beforehand; otherwise the window
// opens for normal use.
int RunUnattendedDatabaseCheck() {
  CDBCheck dialog;
  dialog.DoModal();
  return dialog.unattended_result();
}

}  // namespace gui::database
