/*
 * Runs the dialog that edits one formula entry. Opening loads the entry into the working copy
 * edit_, the handlers change that copy and repaint the panels concerned, and OK hands it back
 * through SaveEntryEdit, while Return skips that step. The member strings mirror the edit
 * controls: they are read after UpdateData(true) and reach the screen with UpdateData(false).
 * EditDatabaseHit surrounds the dialog with the database read and write of EditDatabaseEntry,
 * whereas RunMeasuredRecordEditor only runs it and returns the answer. Both depend on
 * EditImageMode being set before the dialog opens.
 */
#include "gui/database/entry_editor.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_entry_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measured_lists.h"
#include "core/data/tables/coat_layout.h"
#include "database/store/search_types.h"
#include "engine/recipe/slot_ordering.h"
#include "gui/common/image_angle_bar.h"
#include "gui/common/select_materials.h"
#include "gui/database/database_painters.h"
#include "gui/database/entry_edit_session.h"
#include "gui/database/entry_editor_views.h"
#include "gui/database/entry_images.h"
#include "gui/database/header_dialogs.h"
#include "gui/database/open.h"
#include "gui/images/open.h"
#include "gui/measurement/open.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/open.h"
#include "gui/reinput/open.h"
#include "gui/tolerance/open.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace text = platform::text;
using ui::ControlKind;
using namespace edit_id;

namespace {

// Lays out the whole dialog. The frames are empty surfaces that the Paint functions below fill
// through their own device contexts, so resizing a frame changes the area its painter is given.
std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c;
  // Header texts and comment.
  for (int k = 0; k < 5; ++k) {
    // Rows are 14 apart, so the fifth starts at 61 and ends at 73, just above the difference panel
    // at 78. The two wide edits end at 66 + 170 = 236, clear of the comment column at 242.
    const int y = 5 + 14 * k;
    c.push_back({kHeaderCaptions[k], ControlKind::kStatic, "", 5, y + 2, 60, 10});
    c.push_back(
        {kHeaderEdits[k], ControlKind::kEdit, "", 66, y, k < 2 ? 170 : 110, 12, ui::WS_TABSTOP | ui::WS_BORDER});
  }
  // Labels whose text is fixed carry the id -1, as no handler looks them up.
  c.push_back({-1, ControlKind::kStatic, "Comment", 242, 7, 40, 10});
  c.push_back({kComment, ControlKind::kEdit, "", 242, 18, 190, 40,
               ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_MULTILINE | ui::ES_AUTOVSCROLL});
  c.push_back({kHistory, ControlKind::kStatic, "", 242, 63, 80, 10});
  // The height of 120 includes the dropped list; closed, the box takes one line and stays clear of
  // the appearance panel at 92.
  c.push_back({kCoatList, ControlKind::kComboBox, "", 242, 74, 190, 120, ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST});
  // Status flags and amount mode.
  c.push_back({kSelfLearning, ControlKind::kButton, "Self Learning", 440, 5, 62, 14, ui::WS_TABSTOP});
  // The lamps are bare frames whose colour comes from PaintStatusIndicators, not from the control.
  c.push_back({kSelfLearningLamp, ControlKind::kFrame, "", 505, 7, 10, 10});
  c.push_back({kFinalyPass, ControlKind::kButton, "Finaly Pass", 440, 22, 62, 14, ui::WS_TABSTOP});
  c.push_back({kFinalyPassLamp, ControlKind::kFrame, "", 505, 24, 10, 10});
  c.push_back({kDataDelete, ControlKind::kButton, "Data Delete", 440, 39, 62, 14, ui::WS_TABSTOP});
  c.push_back({kDataDeleteLamp, ControlKind::kFrame, "", 505, 41, 10, 10});
  c.push_back({kPercent, ControlKind::kButton, "%", 440, 60, 28, 14, ui::WS_TABSTOP});
  c.push_back({kPercentLamp, ControlKind::kFrame, "", 470, 62, 8, 10});
  c.push_back({kQuantity, ControlKind::kButton, "Qt.", 482, 60, 28, 14, ui::WS_TABSTOP});
  c.push_back({kQuantityLamp, ControlKind::kFrame, "", 512, 62, 8, 10});
  // Beside Header3, clear of the appearance view.
  c.push_back({-1, ControlKind::kStatic, "Lower THickness", 386, 264, 60, 10});
  c.push_back({kLowerThickness, ControlKind::kEdit, "", 446, 262, 30, 12, ui::WS_TABSTOP | ui::WS_BORDER});
  c.push_back({-1, ControlKind::kStatic, "Upper THickness", 386, 280, 60, 10});
  c.push_back({kUpperThickness, ControlKind::kEdit, "", 446, 278, 30, 12, ui::WS_TABSTOP | ui::WS_BORDER});
  // Panels.
  // Views: the difference under the header texts, the appearance beside it, the spectra in
  // a column of their own. At the designers' places (appearance (3, 115) 240 x 279, spectra
  // (243, 16), difference (373, 300) 312 x 115) the appearance view would cover the
  // formulation table, the difference view would reach below the dialog's foot, and under
  // this font the appearance view would end before the image rows its painter fixes at
  // 265-485 pixels.
  c.push_back({kAnglePanel, ControlKind::kFrame, "", 5, 78, 231, 110});
  c.push_back({-1, ControlKind::kStatic, "ANGL", 5, 190, 20, 8});
  c.push_back({kGeometryBar, ControlKind::kScrollBar, "ANGL", 26, 190, 210, 8, ui::SBS_HORZ});
  c.push_back({kAppearancePanel, ControlKind::kFrame, "", 242, 92, 290, 106});
  c.push_back({kHistogramPanel, ControlKind::kFrame, "", 545, 5, 150, 200});
  c.push_back({-1, ControlKind::kStatic, "IMG", 545, 207, 16, 8});
  c.push_back({kImageAngleBar, ControlKind::kScrollBar, "IMG", 562, 207, 133, 8, ui::SBS_HORZ});
  // Formulation table.
  c.push_back({kFormulaPanel, ControlKind::kFrame, "", 5, 202, 231, 150});
  c.push_back({kHiddenFrames[0], ControlKind::kFrame, "", 5, 202, 231, 150, 0, 0, ui::kHidden});
  for (int r = 0; r < kEditRows; ++r) {
    // Button, edit and Del of a row share one y that starts level with the formula panel: row 3
    // sits at 202 + 30 = 232. Pick and delete ids run on with the row, so their handlers subtract
    // the first id; the edit ids come from a table and need RowOf.
    const int y = 202 + 10 * r;
    c.push_back({kPickFirst + r, ControlKind::kButton, "...", 240, y, 14, 9, ui::WS_TABSTOP});
    c.push_back({kRowEdits[r], ControlKind::kEdit, "", 256, y, 44, 9, ui::WS_TABSTOP | ui::WS_BORDER});
    c.push_back({kDeleteFirst + r, ControlKind::kButton, "Del", 302, y, 20, 9, ui::WS_TABSTOP});
  }
  c.push_back({-1, ControlKind::kStatic, " Final Current Weight", 330, 204, 80, 10});
  c.push_back({kBaseTotal, ControlKind::kEdit, "", 412, 202, 44, 12, ui::WS_TABSTOP | ui::WS_BORDER});
  c.push_back({-1, ControlKind::kStatic, " Final Current Weight", 330, 220, 80, 10});
  c.push_back({kTopTotal, ControlKind::kEdit, "", 412, 218, 44, 12, ui::WS_TABSTOP | ui::WS_BORDER});
  // The layers' totals lines, under the table.
  c.push_back({kBaseLabel, ControlKind::kStatic, "Base", 5, 357, 24, 10});
  c.push_back({kHiddenFrames[1], ControlKind::kFrame, "", 30, 355, 305, 15, 0, 0, ui::kHidden});
  c.push_back({kBaseTotalLine, ControlKind::kFrame, "", 30, 355, 305, 15});
  c.push_back({kTopLabel, ControlKind::kStatic, "Top", 5, 373, 24, 10});
  c.push_back({kTopTotalLine, ControlKind::kFrame, "", 30, 371, 305, 15});
  c.push_back({kDataClear, ControlKind::kButton, "Data Clear", 330, 240, 50, 14, ui::WS_TABSTOP});
  c.push_back({kSort, ControlKind::kButton, "Sort", 384, 240, 40, 14, ui::WS_TABSTOP});
  c.push_back({kAuxBase, ControlKind::kButton, "AUX Base", 428, 240, 50, 14, ui::WS_TABSTOP});
  c.push_back({kAuxTop, ControlKind::kButton, "AUX Top", 482, 240, 50, 14, ui::WS_TABSTOP});
  c.push_back({kHeader3, ControlKind::kButton, "Header3", 330, 262, 50, 14, ui::WS_TABSTOP});
  // Measurements, images and the linked dialogs, under the spectra.
  c.push_back({kMeasureTarget, ControlKind::kButton, "TARGET", 545, 222, 48, 14, ui::WS_TABSTOP});
  c.push_back({kMeasureTrial, ControlKind::kButton, "TRIAL", 596, 222, 48, 14, ui::WS_TABSTOP});
  c.push_back({kMeasureSubstrate, ControlKind::kButton, "SUBSTRATE", 647, 222, 48, 14, ui::WS_TABSTOP});
  c.push_back({kCopyFromTrial, ControlKind::kButton, "COPY FROM TRIAL", 545, 240, 74, 14, ui::WS_TABSTOP});
  c.push_back({kCopyFromTarget, ControlKind::kButton, "COPY FROM TARGET", 621, 240, 74, 14, ui::WS_TABSTOP});
  c.push_back({kTargetImage, ControlKind::kButton, "TARGET IMAGE", 545, 258, 74, 14, ui::WS_TABSTOP});
  c.push_back({kTrialImage, ControlKind::kButton, "TRIAL IMAGE", 621, 258, 74, 14, ui::WS_TABSTOP});
  c.push_back({kTolerance, ControlKind::kButton, "Tolerance", 545, 276, 74, 14, ui::WS_TABSTOP});
  c.push_back({kAccuracy, ControlKind::kButton, "Accuracy", 621, 276, 74, 14, ui::WS_TABSTOP});
  c.push_back({kImagePanel, ControlKind::kFrame, "", 545, 296, 150, 88});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 430, 332, 50, 18, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 484, 332, 50, 18, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  // Built at the first opening and shared by later ones, so nothing entry-dependent may go in
  // here; OnInitDialog sets such texts.
  static const std::vector<ui::ControlTemplate> controls = Controls();
  static const ui::DialogTemplate t{kEntryEditorDialogId,
                                    "Data Base Edit",
                                    700,
                                    390,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The edit ids are not consecutive, so the row is searched for; -1 tells the caller that the id
// belongs to no row.
int RowOf(const int* ids, int id) {
  for (int r = 0; r < kEditRows; ++r)
    if (ids[r] == id) return r;
  return -1;
}

}  // namespace

CDBEdit::CDBEdit() : Dialog(Template()) {}

// UpdateData moves all of these texts together, in the direction held by dx. A handler that pushes
// one changed text therefore rewrites the other edits from their members too, which is why the
// members must be brought up to date first.
void CDBEdit::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  for (int k = 0; k < 5; ++k) {
    ui::DDX_Text(dx, kHeaderEdits[k], header_text_[k]);
    ui::DDX_Text(dx, kHeaderCaptions[k], caption_[k]);
  }
  ui::DDX_Text(dx, kComment, comment_text_);
  ui::DDX_Text(dx, kHistory, history_text_);
  ui::DDX_Text(dx, kLowerThickness, lower_text_);
  ui::DDX_Text(dx, kUpperThickness, upper_text_);
  ui::DDX_Text(dx, kBaseTotal, base_total_text_);
  ui::DDX_Text(dx, kTopTotal, top_total_text_);
  for (int r = 0; r < kEditRows; ++r) ui::DDX_Text(dx, kRowEdits[r], row_text_[static_cast<std::size_t>(r)]);
}

bool CDBEdit::OnInitDialog() {
  Dialog::OnInitDialog();
  // Everything below reads edit_, so the entry is loaded before any text, list or scroll bar is
  // set up. The step comes from EditedStepIndex, which the caller sets before opening the dialog.
  OpenEntryEdit(edit_, core::EditedStepIndex);
  for (int k = 0; k < 5; ++k) {
    caption_[k] = text::FromField(std::span<const char>(core::SettingsBlock.TermCaptions[k], 64));
    header_text_[k] = edit_.header[k];
  }
  comment_text_ = edit_.comment;
  history_text_ = HistoryLabel(edit_.step_index);
  ShowRowAmounts();
  ShowTotals("%7.3f");
  auto coat = GetDlgItem<ui::ComboBox>(kCoatList);
  for (int i = 0; i < kCoatListSize; ++i) coat.AddString(CoatListText(i));
  coat.SetCurSel(CoatListIndex(edit_.coat_code));
  // Sorting by layer has a meaning for slot formulas alone; SortSlotRows returns at once for the
  // other coat types.
  GetDlgItem(kSort).EnableWindow(IsSlotCoatCode(edit_.coat_code));
  // The geometry bar's thumb spans the five geometries the difference panel shows.
  auto set_bar = [this](int id, int last, unsigned page) {
    ui::ScrollInfo info;
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
    // The last position is inclusive, and the floor of 0 covers a geometry count of 0, which would
    // give -1. With 11 geometries and a page of 5 the range is 0 to 10 and Windows lets the thumb
    // reach 10 - 5 + 1 = 6, where the panel shows the last five.
    info.nMax = std::max(0, last);
    info.nPage = page;
    GetDlgItem<ui::ScrollBar>(id).SetScrollInfo(info, true);
  };
  set_bar(kGeometryBar, core::MeasureConditions.GeometryCount - 1, 5);
  set_bar(kImageAngleBar, ImageAngleBarLast(core::MeasureConditions.MeasureType), 1);
  geometry_position_ = image_angle_position_ = 0;
  lower_text_ = text::Format("%4.1f", edit_.lower_thickness);
  upper_text_ = text::Format("%4.1f", edit_.upper_thickness);
  // The mode tells where the pictures live, so the caller must have set EditImageMode by now;
  // OnSave passes the same value again.
  OpenEntryImages(edit_, core::EditImageMode);
  // The texts must reach the controls before the sort: SortSlotRows starts by reading the controls
  // back, and would otherwise replace the prepared members with the still empty edits.
  UpdateData(false);
  SortSlotRows();
  return true;
}

// Rebuilds the row texts from the form and amount mode now in edit_. It fills the members alone;
// the caller follows with UpdateData(false) to show them.
void CDBEdit::ShowRowAmounts() {
  for (int r = 0; r < kEditRows; ++r)
    row_text_[static_cast<std::size_t>(r)] = text::Format("%7.3f", RowAmount(edit_, r));
}

// Changes the two member strings and no control, so it too needs UpdateData(false) afterwards. The
// caller chooses the width: 7 characters at opening, 8 after an amount was edited.
void CDBEdit::ShowTotals(const char* format) {
  base_total_text_ = text::Format(format, edit_.base_total);
  top_total_text_ = text::Format(format, edit_.top_total);
}

// --- painting

void CDBEdit::PaintStatusIndicators() {
  // Paints straight into the control instead of invalidating it, so a flag change shows at once.
  // The colour is not remembered by the frame, hence the repeat on each OnPaint.
  auto fill = [&](int id, gfx::Color colour) {
    ui::Window w = GetDlgItem(id);
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), colour);
  };
  const gfx::Color grey = gfx::RGB(100, 100, 100);
  // One mode value drives both lamps, so they can never be lit together: 0 lights the percent lamp
  // and 1 the quantity lamp.
  fill(kPercentLamp, edit_.amount_mode == 0 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  fill(kQuantityLamp, edit_.amount_mode == 1 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  fill(kSelfLearningLamp, edit_.self_learning ? gfx::RGB(0, 200, 200) : grey);
  fill(kFinalyPassLamp, edit_.finaly_pass ? gfx::RGB(0, 255, 0) : grey);
  fill(kDataDeleteLamp, edit_.data_delete ? gfx::RGB(255, 0, 0) : grey);
}

void CDBEdit::PaintFormulation() {
  ui::Window rows = GetDlgItem(kFormulaPanel), base = GetDlgItem(kBaseTotalLine), top = GetDlgItem(kTopTotalLine);
  const auto size = [](ui::Window w) {
    const gfx::Rect r = w.GetClientRect();
    return gfx::Size{r.right - r.left, r.bottom - r.top};
  };
  FormulationLabels labels;
  {
    // One painter call fills the rows and both totals lines, so the three contexts are open
    // together. The inner block releases them before the label texts are set.
    ui::ClientDC rows_dc(rows), base_dc(base), top_dc(top);
    labels = PaintEntryFormulation(rows_dc, size(rows), base_dc, size(base), top_dc, size(top), edit_);
  }
  // Only the two labels go to the controls: this also runs on every repaint, where pushing all
  // the dialog's texts would replace what is being typed in an edit not yet committed.
  SetDlgItemText(kBaseLabel, labels.base);
  SetDlgItemText(kTopLabel, labels.top);
}

void CDBEdit::PaintSpectralAndDifference(bool difference) {
  {
    ui::Window w = GetDlgItem(kHistogramPanel);
    ui::ClientDC dc(w);
    const gfx::Rect r = w.GetClientRect();
    PaintEntrySpectralView(dc, {r.right - r.left, r.bottom - r.top}, edit_, image_angle_position_);
  }
  // Scrolling the image angle passes false here, because image_angle_position_ goes to the
  // spectral view alone and the difference view would be redrawn unchanged.
  if (!difference) return;
  ui::Window w = GetDlgItem(kAnglePanel);
  ui::ClientDC dc(w);
  const gfx::Rect r = w.GetClientRect();
  PaintEntryDifferenceView(dc, {r.right - r.left, r.bottom - r.top}, edit_, geometry_position_);
}

// Repaints each drawn surface from edit_, for changes that may touch more than one panel. Handlers
// with a narrower effect call the single painters instead.
void CDBEdit::PaintPanels() {
  PaintEntryAppearanceView(GetDlgItem(kAppearancePanel), edit_);
  PaintSpectralAndDifference();
  PaintFormulation();
  {
    ui::Window w = GetDlgItem(kImagePanel);
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), gfx::RGB(0, 0, 0));
  }
  PaintStatusIndicators();
}

void CDBEdit::OnPaint() {
  // The context is not drawn on, but it has to exist: on Windows, constructing it validates the
  // update region, and without that the paint message would come again without end.
  ui::PaintDC dc(*this);
  UpdateData(false);
  PaintPanels();
}

// --- texts

void CDBEdit::OnHeaderLeave(int id) {
  const int k = RowOf(kHeaderEdits, id);
  if (k < 0 || k > 4) return;
  UpdateData(true);
  const CutText cut = CutHeaderText(k, header_text_[k]);
  if (cut.message) MessageBox(*cut.message);
  // Field and working copy take the same cut text, so what stays on the screen is what will be
  // saved.
  header_text_[k] = edit_.header[k] = cut.text;
  UpdateData(false);
}

void CDBEdit::OnCommentLeave() {
  UpdateData(true);
  // The cut comment goes to the copy that is saved; comment_text_ and the control keep the text as
  // typed.
  edit_.comment = CutComment(comment_text_);
}

void CDBEdit::OnThicknessLeave(int id) {
  std::string& t = id == kLowerThickness ? lower_text_ : upper_text_;
  // A text that is no number is refused and the edit shows its value again.
  if (!ui::UpdateTypedMember(*this, t, ui::kAnyNumber.InFloat().Shown("%4.1f"))) return;
  // The text is rounded to its shown form first and parsed again for the store, so the record
  // holds what the user sees: 12.34 becomes "12.3" and 12.3 is kept.
  t = text::Format("%4.1f", text::LeadingDouble(t));
  (id == kLowerThickness ? edit_.lower_thickness : edit_.upper_thickness) = static_cast<float>(text::LeadingDouble(t));
  UpdateData(false);
}

// --- flags and coat type

void CDBEdit::OnSelfLearning() {
  // The flag changes in edit_ alone and is lost if the dialog is left with Return; the same holds
  // for the two flags below.
  edit_.self_learning = !edit_.self_learning;
  PaintStatusIndicators();
}
void CDBEdit::OnFinalyPass() {
  edit_.finaly_pass = !edit_.finaly_pass;
  PaintStatusIndicators();
}
void CDBEdit::OnDataDelete() {
  // Only marks the entry; no record or image is removed here, and a second click takes the mark
  // back.
  edit_.data_delete = !edit_.data_delete;
  PaintStatusIndicators();
}

void CDBEdit::OnCoatChange() {
  const int index = GetDlgItem<ui::ComboBox>(kCoatList).GetCurSel();
  // The combo box answers a negative index while nothing is selected, and that must not reach
  // CoatListCode.
  if (index < 0) return;
  SetEditCoatCode(edit_, CoatListCode(index));
  // Choosing the same coat type again must not reorder the rows, so the sort runs on a real change
  // only. The previous code is updated here, which makes the next comparison start from the type
  // now shown.
  if (edit_.coat_code != edit_.previous_coat_code) {
    edit_.previous_coat_code = edit_.coat_code;
    SortSlotRows();
    GetDlgItem(kSort).EnableWindow(core::IsWorkSlotCoatCode(edit_.coat_code));
  }
  // The row edits follow the form now shown: leaving one must not write the other form's
  // amount into this one.
  ShowRowAmounts();
  UpdateData(false);
  PaintPanels();
}

// --- formulation table

void CDBEdit::OnPercentMode() {
  // The slot rows keep percent and quantity side by side, so switching converts nothing. The row
  // texts are rebuilt at once, so that leaving an edit afterwards does not commit a figure from
  // the mode just left.
  edit_.amount_mode = 0;
  ShowRowAmounts();
  UpdateData(false);
  PaintStatusIndicators();
}

void CDBEdit::OnQuantityMode() {
  edit_.amount_mode = 1;
  ShowRowAmounts();
  UpdateData(false);
  PaintStatusIndicators();
}

void CDBEdit::OnRowLeave(int id) {
  const int row = RowOf(kRowEdits, id);
  if (row < 0) return;
  if (!ui::UpdateTypedMember(*this, row_text_[static_cast<std::size_t>(row)],
                             ui::kAmountRange.InFloat().Shown("%7.3f")))
    return;  // refused: no amount
  SetRowAmount(edit_, row, text::LeadingDouble(row_text_[static_cast<std::size_t>(row)]));
  // The order matters: the amount is stored, the formula balanced around it, and only then are the
  // totals formatted and painted. Formatting earlier would show the totals from before the change.
  BalanceFormula(edit_);
  ShowTotals("%8.3f");
  PaintFormulation();
  UpdateData(false);
}

void CDBEdit::OnTotalLeave(int id) {
  // The reference lets one path serve both edits: it names the member that is checked, read and
  // rewritten in the shown format.
  std::string& t = id == kBaseTotal ? base_total_text_ : top_total_text_;
  // A text that is no number is refused and the edit shows its value again.
  if (!ui::UpdateTypedMember(*this, t, ui::kAmountRange.InFloat().Shown("%8.3f"))) return;
  const double v = text::LeadingDouble(t);
  t = text::Format("%8.3f", v);
  if (id == kBaseTotal) {
    edit_.base_total = v;
  } else if (edit_.amount_mode == 0) {
    edit_.top_total = v;
  } else {
    // In quantity mode the typed total does not replace top_total; its difference goes into the
    // remainder. With a total of 100 and a remainder of 20, typing 110 gives 110 - 100 + 20 = 30,
    // and BalanceFormula then works from that.
    edit_.top_remainder = v - edit_.top_total + edit_.top_remainder;
  }
  BalanceFormula(edit_);
  PaintFormulation();
  UpdateData(false);
}

void CDBEdit::OnPick(int id) {
  const int row = id - kPickFirst;
  int kind = RowPickKind(edit_, row);
  // A negative kind means that this row takes no pick in the present layout, so the button does
  // nothing.
  if (kind < 0) return;
  std::optional<int> chooser;
  if (IsSlotCoatCode(edit_.coat_code)) {
    // A slot row is not tied to a colorant class, unlike a grouped row whose position settles it.
    // The user is therefore asked first, and backing out of that question leaves the row as it
    // was.
    const int cls = AskColorantClass();
    if (cls < 0) return;
    // Offsetting the class by kClassChoiceBase gives ApplyRowPick the chosen class; for grouped
    // rows chooser stays empty.
    chooser = kClassChoiceBase + cls;
    kind = cls;
  }
  // The picker takes its input from and leaves its result in this shared block: Kind is set before
  // the call, PickedNumber read after it.
  core::MasterPickerArgs.Kind = kind;
  const int answer = pickers::RunMasterPicker();
  if (ApplyRowPick(edit_, row, chooser, answer, core::MasterPickerArgs.PickedNumber)) PaintFormulation();
}

void CDBEdit::OnDelete(int id) {
  const int row = id - kDeleteFirst;
  const EditLayout layout = LayoutOfCoatCode(edit_.coat_code);
  // -1 stands for an empty row. The number is looked up only to decide whether there is something
  // to confirm; DeleteFormulaRow finds the row again by itself.
  int number = -1;
  if (layout == EditLayout::kSlot) {
    number = edit_.slot_ids[static_cast<std::size_t>(row)];
  } else if (const RowColorant c = GroupedRow(layout, row); c.cls >= 0) {
    // Grouped colorants lie in one array, class after class, so the place is the start of the
    // class plus the rank within it. A row with a negative class holds no colorant and keeps the
    // -1.
    number = edit_.grouped_ids[static_cast<std::size_t>(kGroupedFirst[c.cls] + c.rank)];
  }
  if (number != -1) {
    if (MessageBox("Are you Sure?", {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
    DeleteFormulaRow(edit_, row);
  }
  PaintFormulation();
}

void CDBEdit::OnDataClear() {
  ClearFormula(edit_);
  // The row texts are copies of their own and must be zeroed along with the formula, or the next
  // UpdateData(false) would put the old amounts back into the edits.
  for (auto& t : row_text_) t = text::Format("%7.3f", 0.0);
  UpdateData(false);
  PaintPanels();
}

// Brings the base layer's rows before the top layer's. Ids, classes, both amounts and the shown
// texts move together, as a row is defined by its index across all these arrays.
void CDBEdit::SortSlotRows() {
  if (!IsSlotCoatCode(edit_.coat_code)) return;
  // Fetches the edits first, so that an amount still being typed travels with its row instead of
  // being overwritten by the closing UpdateData(false).
  UpdateData(true);
  std::int16_t order[kEditRows];
  const int base =
      engine::OrderSlotsByLayer(edit_.slot_ids.data(), edit_.slot_layer.data(), edit_.slot_class.data(), order, 1, 104);
  // A count outside 0 to 14 leaves the formula in its old order, before anything has been moved.
  if (base < 0 || base > 14) return;
  // Rows are read from copies, because writing in place would overwrite rows still to be moved.
  // With an order starting 2, 0, 1, new row 0 takes old row 2, and new row 1 still needs the old
  // row 0.
  const EntryEditBuffer before = edit_;
  const auto texts = row_text_;
  for (std::size_t i = 0; i < kEditRows; ++i) {
    // The clamp keeps the index inside the arrays whatever the ordering left in this place.
    const auto from = static_cast<std::size_t>(std::clamp<int>(order[i], 0, kEditRows - 1));
    edit_.slot_ids[i] = before.slot_ids[from];
    edit_.slot_class[i] = before.slot_class[from];
    edit_.slot_percent[i] = before.slot_percent[from];
    edit_.slot_quantity[i] = before.slot_quantity[from];
    // The layer is set again from the position: with base = 3, rows 0 to 2 become layer 0 and all
    // later rows layer 1.
    edit_.slot_layer[i] = static_cast<std::uint8_t>(static_cast<int>(i) < base ? 0 : 1);
    row_text_[i] = texts[from];
  }
  UpdateData(false);
}

void CDBEdit::OnSort() {
  // The sort refreshes the row edits only, so the painted table beside them has to be redrawn to
  // match.
  SortSlotRows();
  PaintPanels();
}

void CDBEdit::EditAuxMaterials(int layer) {
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  if (!FillAuxExchange(edit_, layer, x, core::ReinputAuxArgs)) return;  // two-coat and solid: no top
  // Anything but OK returns before TakeAuxExchange, so edit_ keeps its materials; the dialog works
  // on the exchange record alone.
  if (reinput::RunStoredFormulaAux() != ui::IDOK) return;
  TakeAuxExchange(edit_, x);
  PaintFormulation();
}

// The items travel through the extra-header area, which is left cleared.
void CDBEdit::OnHeader3() {
  auto& area = ::database::DBSearchCriteria.header3;
  area = edit_.header3;
  CDBEditHeader3 dialog;
  dialog.DoModal();
  // The area is taken back whatever DoModal answered, so the texts the dialog leaves there count,
  // not its result.
  edit_.header3 = area;
  // The area is part of the search criteria; left filled, this entry's texts would remain there as
  // search patterns.
  std::memset(&area, 0, sizeof area);
}

void CDBEdit::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id == kGeometryBar) {
    const int p = StepGeometryWindow(geometry_position_, code, pos, core::MeasureConditions.GeometryCount);
    // An unchanged position, for instance at the end of the range, ends here and spares a needless
    // repaint.
    if (p == geometry_position_) return;
    geometry_position_ = p;
    // Windows does not move the thumb of a scroll bar by itself; without this call it would spring
    // back when released.
    bar.SetScrollPos(p);
    PaintSpectralAndDifference();
  } else if (id == kImageAngleBar) {
    int lo = 0, hi = 0;
    // The upper limit is read from the bar, where OnInitDialog set it for the measurement type, so
    // the two cannot differ.
    bar.GetScrollRange(&lo, &hi);
    const int p = ImageAngleScroll(code, pos, image_angle_position_, hi);
    if (p == image_angle_position_) return;
    image_angle_position_ = p;
    bar.SetScrollPos(p);
    PaintSpectralAndDifference(false);
  }
}

// --- closing

void CDBEdit::OnSave() {
  // Without the right to change the database, OK acts as Return: the message is shown, the view
  // images are dropped and the dialog answers Cancel, which makes the caller write nothing.
  if (core::SettingsBlock.AuthorityFlags[1] != 0) {
    MessageBox("This Tessaline setting not permissibly Database Authority.");
    OnReturn();
    return;
  }
  UpdateData(true);
  // Entry and images must be handed over before the dialog ends, because the answer IDOK makes
  // EditDatabaseEntry take the record buffers and write them.
  SaveEntryEdit(edit_);
  SaveEntryImages(edit_, core::EditImageMode);
  EndDialog(ui::IDOK);
}

void CDBEdit::OnReturn() {
  // The record buffers are not touched on this path; only the images kept for viewing need
  // clearing away.
  DiscardEntryViewImages(edit_);
  EndDialog(ui::IDCANCEL);
}

// --- measurements, images and the linked dialogs

void CDBEdit::MeasureSide(int side) {
  // The same right is needed as for saving, but here a refusal keeps the dialog open for viewing.
  if (core::SettingsBlock.AuthorityFlags[1] != 0) {
    MessageBox("This Tessaline setting not permissibly Database Authority.");
    return;
  }
  // The measurement window is passed as a function, so MeasureEntrySide can prepare the side
  // before and take the result after it. A cancelled measurement needs no repaint.
  if (MeasureEntrySide(edit_, side, [] { return measurement::RunMeasurementWindow(); }) == ui::IDOK) PaintPanels();
}

void CDBEdit::OnCopyFromTrial() {
  CopyEntrySide(edit_, kTrialSide);
  PaintPanels();
}

void CDBEdit::OnCopyFromTarget() {
  CopyEntrySide(edit_, kTargetSide);
  PaintPanels();
}

// The viewer works on the side's first image through its view file, which the editor
// reloads after OK; each button shows its own side. The viewer's own path choice would show
// the current work's target image, not this entry's, and the trial button the target's.
void CDBEdit::ViewImage(int side) {
  // The picture is written out first, so the viewer opens the state held in the editor, including
  // changes not yet saved.
  ManageEntryImages(edit_, kImageSave, kViewFileSet, side);
  char* path = core::MeasurementImagePath(1);
  // The path slot is shared with the rest of the program. Its 128 bytes are kept and lent to the
  // viewer for the length of this call.
  char kept[128];
  std::memcpy(kept, path, sizeof kept);
  text::CopyToField(EntryImagePath(kViewFileSet, side, 0), std::span<char>(path, 128));
  core::ImageViewerArgs.source = side;
  core::ImageViewerArgs.flag = 0;  // the path above
  const int answer = images::RunImageCapture();
  // Restored before the answer is tested, so a cancelled view also leaves the shared path as it
  // was.
  std::memcpy(path, kept, sizeof kept);
  if (answer != ui::IDOK) return;
  ManageEntryImages(edit_, kImageLoad, kViewFileSet, side);
  PaintPanels();
}

// The tolerance editor edits the entry's record; the edit buffer keeps it afterwards.
void CDBEdit::OnTolerance() {
  auto& bytes = edit_.records.header.tolerance;
  std::memcpy(core::ToleranceEditBuffer, bytes, sizeof bytes);
  core::ToleranceRecord record;
  core::UnpackTolerance(bytes, record);
  // Starting from zeros leaves a defined value in any element that the stored geometries and bands
  // do not fill.
  core::AngleSpectra target{};
  for (int g = 0; g < ::database::kDBGeometries; ++g)
    for (int b = 0; b < ::database::kDBBands; ++b) target[g][b] = edit_.records.header.targetSpectra[g][b];
  // The dialog edits the unpacked record, so a cancel drops it and the packed bytes in edit_ stay
  // as they were.
  if (tolerance::RunToleranceEditor(record, {&target, core::kIlluminantCurrent, core::kObserverCurrent}) != ui::IDOK)
    return;
  core::PackTolerance(record, bytes);
  // The shared buffer is refreshed with the packed result; otherwise it would still hold the
  // tolerance from before the edit.
  std::memcpy(core::ToleranceEditBuffer, bytes, sizeof bytes);
}

void CDBEdit::OnAccuracy() {
  UpdateData(true);
  // The check is fed from the working copy, so it judges the formula as edited so far and not as
  // stored.
  FillAccuracyFromEntryEdit(edit_);
  primarydata::RunAccuracyCheck();
}

const ui::MessageMap* CDBEdit::GetMessageMap() const {
  using M = ui::MessageMapOf<CDBEdit>;
  // Typed texts are committed when their edit loses the focus, so no handler reacts to single
  // keystrokes. The range entries pass the control id on, and the handler works out the row or
  // field from it.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CDBEdit::OnPaint),
          M::Clicked(ui::IDOK, &CDBEdit::OnSave),
          M::Clicked(ui::IDCANCEL, &CDBEdit::OnReturn),
          M::KillFocus(kComment, &CDBEdit::OnCommentLeave),
          M::Clicked(kSelfLearning, &CDBEdit::OnSelfLearning),
          M::Clicked(kFinalyPass, &CDBEdit::OnFinalyPass),
          M::Clicked(kDataDelete, &CDBEdit::OnDataDelete),
          M::SelChange(kCoatList, &CDBEdit::OnCoatChange),
          M::Clicked(kPercent, &CDBEdit::OnPercentMode),
          M::Clicked(kQuantity, &CDBEdit::OnQuantityMode),
          M::Clicked(kDataClear, &CDBEdit::OnDataClear),
          M::Clicked(kSort, &CDBEdit::OnSort),
          M::Clicked(kAuxBase, &CDBEdit::OnAuxBase),
          M::Clicked(kAuxTop, &CDBEdit::OnAuxTop),
          M::Clicked(kHeader3, &CDBEdit::OnHeader3),
          M::Clicked(kMeasureTarget, &CDBEdit::OnTarget),
          M::Clicked(kMeasureTrial, &CDBEdit::OnTrial),
          M::Clicked(kMeasureSubstrate, &CDBEdit::OnSubstrate),
          M::Clicked(kCopyFromTrial, &CDBEdit::OnCopyFromTrial),
          M::Clicked(kCopyFromTarget, &CDBEdit::OnCopyFromTarget),
          M::Clicked(kTargetImage, &CDBEdit::OnTargetImage),
          M::Clicked(kTrialImage, &CDBEdit::OnTrialImage),
          M::Clicked(kTolerance, &CDBEdit::OnTolerance),
          M::Clicked(kAccuracy, &CDBEdit::OnAccuracy),
          M::ClickedRange(kPickFirst, kPickLast, &CDBEdit::OnPick),
          M::ClickedRange(kDeleteFirst, kDeleteLast, &CDBEdit::OnDelete),
          M::HScroll(&CDBEdit::OnHScroll),
          M::CommandRange(ui::Notify::kKillFocus, kHeaderEdits[0], kHeaderEdits[4], &CDBEdit::OnHeaderLeave),
          M::CommandRange(ui::Notify::kKillFocus, kLowerThickness, kUpperThickness, &CDBEdit::OnThicknessLeave),
          M::CommandRange(ui::Notify::kKillFocus, kBaseTotal, kTopTotal, &CDBEdit::OnTotalLeave),
          // The row edits lie between 2423 and 2473; ids between them that are no row edit are ignored.
          M::CommandRange(ui::Notify::kKillFocus, kRowEdits[0], kRowEdits[kEditRows - 1], &CDBEdit::OnRowLeave),
      });
  return &map;
}

bool EditDatabaseHit(int set_code, int entry, int step) {
  // The editor is constructed inside the callback because its opening needs the record buffers
  // filled; EditDatabaseEntry calls it only after the read succeeded.
  const EntryEditResult r = EditDatabaseEntry(set_code, entry, step, [] {
    CDBEdit editor;
    return editor.DoModal();
  });
  // True only for an OK whose write succeeded. A failed read, a cancel and a failed write all give
  // false, so a caller knows whether the stored entry changed.
  return r.written;
}

int RunMeasuredRecordEditor() {
  core::EditedEntryNumber = 0;
  core::EditedStepIndex = 0;
  // Must be set before the dialog runs: OnInitDialog and OnSave both use it to choose where the
  // pictures are read and put.
  core::EditImageMode = kEditImagesViewFiles;
  int answer;
  {
    // The inner block ends the editor's life before the mode is switched back, so it sees the view
    // files from opening to closing.
    CDBEdit editor;
    answer = editor.DoModal();
  }
  // The database lists' editor works on the entries' own pictures again.
  core::EditImageMode = kEditImagesDatabase;
  // No database record is read or written here; on IDOK the caller finds the edited data in the
  // buffers and decides what to do with it.
  return answer;
}

}  // namespace gui::database
