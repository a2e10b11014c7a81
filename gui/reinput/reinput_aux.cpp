/*
 * Lets the user edit the ten other-material rows of a re-input, as percents, quantities or
 * appended quantities. AuxRules works on its own copy: Load fills it from the exchange record, the
 * dialog's handlers change rows and totals in it, and Commit turns the rows back into percents and
 * stores them on OK. Until then the record stays unchanged. Data Clear is the exception: it
 * changes the record directly and closes the dialog. Load must run before the other rule calls,
 * and after an edit PushTexts and DrawList show what the rules now hold.
 */
#include "gui/reinput/reinput_aux.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/common/script_font.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/pickers/open.h"
#include "gui/reinput/open.h"
#include "gui/reinput/reinput_rules.h"
#include "instruments/model_traits.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::reinput {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

namespace {

// In row order. Id 1169 is missing because the list frame uses it, so a row is found by searching
// this table and not by subtracting the first id.
constexpr int kRowEdits[10] = {1163, 1164, 1165, 1166, 1167, 1168, 1170, 1171, 1172, 1173};
constexpr int kPick0 = 1054, kDelete0 = 1069;
constexpr int kList = 1169, kTotals = 1182, kCaption = 1216, kPercentLamp = 1086, kQuantityLamp = 1087;
constexpr int kPercent = 1084, kQuantity = 1085, kOtherTotal = 1184, kFinal = 1185, kColourTotal = 1779;
constexpr int kDataClear = 1151;
constexpr const char* kNumbers[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
// Indexed by layer code: odd codes are base layers, even codes from 2 up are top layers, and 0 is
// the single layer.
constexpr const char* kCaptions[7] = {"   2COAT/SOLID   ", "   3COAT   BASE  ", "   3COAT    TOP  ",
                                      "   CANDY   BASE  ", "   CANDY    TOP  ", " DBL.CMPLX. BASE ",
                                      " DBL.CMPLX.  TOP "};

std::string Text(double v) { return Format("%7.2f", v); }

}  // namespace

// Code 0 edits rows 0 to 9 with the weights at totals[0]; a base code such as 1 edits rows 0 to 4
// with those at totals[3]; a top code such as 2 edits rows 5 to 9 with those at totals[0]. Each
// group of three is the weight before adding, the other materials' weight and the final weight. A
// null `previous` counts as zero amounts.
void AuxRules::Load(const core::ReinputExchangeRecord& x, const core::ReinputAuxArgsRecord& args, bool append,
                    int trial, const float* previous) {
  code_ = std::clamp(args.layerCode, 0, 6);
  const bool base = code_ % 2 == 1;
  first_ = code_ == 0 ? 0 : base ? 0 : 5;
  last_ = code_ == 0 ? 10 : base ? 5 : 10;
  totals_at_ = base ? 3 : 0;
  append_ = append;
  trial_ = trial;
  // Appending works in quantities whatever input mode the caller asked for. Otherwise input mode 1
  // means quantities and any other value percents.
  mode_ = append ? 1 : args.inputMode == 1 ? 1 : 0;
  for (int m = 0; m < 10; ++m) {
    ids_[m] = x.additive_ids[m];
    percents_[m] = x.additive_amounts[m];
    appends_[m] = x.additive_additions[m];
    previous_[m] = previous ? previous[m] : 0.0f;
    // Rows 1-5 go with the base layer's final weight, 6-10 with the top's (all with it for code 0).
    const double final_weight = code_ != 0 && m < 5 ? x.totals[3 + 2] : x.totals[2];
    // This is the figure the row's edit shows. With 5 % and a final weight of 200 it is 10.00 in
    // quantity mode and 5.00 in percent mode; when appending it is the appended amount.
    values_[m] = append ? appends_[m] : mode_ == 1 ? percents_[m] * final_weight / 100.0 : percents_[m];
  }
  before_ = x.totals[totals_at_];
  other_ = x.totals[totals_at_ + 1];
  final_ = x.totals[totals_at_ + 2];
  colour_ = x.colour_totals[base ? 1 : 0];
}

// Rows of the other layer also have values, but they must not count towards this layer's total.
double AuxRules::LayerSum() const {
  double s = 0.0;
  for (int m = first_; m < last_; ++m) s += values_[m];
  return s;
}

// The full amount of a material when appending. From trial 1 on it is the previous share of the
// weight before adding, plus the new addition: 2 % of 150 is 3.0, and an addition of 0.5 makes
// 3.5. In trial 0 the addition is the whole amount, and an empty row gives 0.
double AuxRules::Quantity(int m, double value) const {
  if (ids_[m] == -1) return 0.0;
  return trial_ >= 1 ? previous_[m] * before_ / 100.0 + value : value;
}

double AuxRules::RowLimit() const { return mode_ == 0 ? 100.0 : kMaxQuantity; }

// The other-materials total is the sum of the row values, which when appending means only the
// additions. The final weight then needs the full quantities instead: with a colour weight of 100
// and the row of 3.0 plus 0.5, the total becomes 0.5 and the final weight 103.5.
void AuxRules::CommitRow(int row, double value) {
  values_[row] = value;
  other_ = LayerSum();
  if (append_ && trial_ >= 1) {
    double q = 0.0;
    for (int m = 0; m < 10; ++m) q += Quantity(m, values_[m]);
    final_ = colour_ + q;
  } else {
    final_ = colour_ + other_;
  }
}

// A typed total is not shared out among the rows, and the next CommitRow replaces it with their
// sum.
void AuxRules::CommitOtherTotal(double value) {
  other_ = value;
  final_ = colour_ + other_;
}

// Id -1 marks an empty row. Returning early for one also keeps a total that was typed by hand,
// since the sum is not taken again.
void AuxRules::DeleteRow(int row) {
  if (ids_[row] == -1) return;
  ids_[row] = -1;
  percents_[row] = 0.0f;
  values_[row] = 0.0;
  other_ = LayerSum();
  final_ = colour_ + other_;
}

// The record stores amounts as percents, so this reverses the conversion made in Load. Ids are
// written for all ten rows; without appending, amounts are written only for the edited layer, so
// the other layer keeps its own.
void AuxRules::Commit(core::ReinputExchangeRecord& x) const {
  for (int m = 0; m < 10; ++m) x.additive_ids[m] = ids_[m];
  if (!append_) {
    for (int m = first_; m < last_; ++m) {
      // Percents go back as typed. A quantity is divided by the current final weight: 10 of 200 is
      // stored as 5 %.
      if (mode_ == 0)
        x.additive_amounts[m] = static_cast<float>(values_[m]);
      else if (final_ != 0.0)  // a zero final weight keeps the percents
        x.additive_amounts[m] = static_cast<float>(values_[m] / final_ * 100.0);
      else
        x.additive_amounts[m] = percents_[m];
    }
  } else {
    // Percents are worked out anew over all ten rows, because an addition to one material changes
    // the share of the others. A full quantity of 3.5 with a colour weight of 96.5 makes a total
    // of 100 and so 3.5 %. The sum has to be complete before the first division, hence two loops.
    // A zero total keeps the loaded percents.
    double q[10], s = 0.0;
    for (int m = 0; m < 10; ++m) {
      x.additive_additions[m] = static_cast<float>(values_[m]);
      q[m] = Quantity(m, values_[m]);
      s += q[m];
    }
    const double t = s + colour_;
    for (int m = 0; m < 10; ++m) x.additive_amounts[m] = t != 0.0 ? static_cast<float>(q[m] / t * 100.0) : percents_[m];
  }
  // The weight before adding, first of the three, is left untouched.
  x.totals[totals_at_ + 1] = other_;
  x.totals[totals_at_ + 2] = final_;
}

// Acts on the record and not on the working copy, which still holds the old rows. A Commit
// afterwards would write those rows back, so the dialog has to close without one.
void AuxRules::DataClear(core::ReinputExchangeRecord& x) const {
  for (int m = first_; m < last_; ++m) {
    x.additive_ids[m] = -1;
    x.additive_amounts[m] = 0.0f;
    x.additive_additions[m] = 0.0f;
    x.additive_fix_flags[m] = 0;
  }
  // The layer loses its other materials from its final weight; the one layer of code 0 keeps
  // both weight triples alike.
  for (int at : {0, 3}) {
    if (code_ != 0 && at != totals_at_) continue;
    // The subtraction must come before the zeroing, which destroys the figure it needs: final 120
    // with 20 of other materials becomes 100 and 0.
    x.totals[at + 2] -= x.totals[at + 1];
    x.totals[at + 1] = 0.0;
  }
}

// ---- The dialog.

namespace {

// The rows are 13 units apart and the list frame is 137 high, about 10.5 rows; DrawList divides by
// 10.5 so that its lines meet the buttons and edits beside them. The two input mode buttons are
// created disabled, so the mode is shown but not switched here.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP | ui::WS_BORDER;
  c.push_back({kCaption, ControlKind::kFrame, "", 28, 4, 150, 14});
  c.push_back(
      {-1, ControlKind::kStatic,
       "                                    Name                                %              Qt         Append Qt",
       28, 20, 400, 10});
  c.push_back({kList, ControlKind::kFrame, "", 28, 32, 270, 137});
  for (int m = 0; m < 10; ++m) {
    const int y = 34 + 13 * m;
    c.push_back({kPick0 + m, ControlKind::kButton, kNumbers[m], 5, y, 20, 12, ui::WS_TABSTOP});
    c.push_back({kRowEdits[m], ControlKind::kEdit, "", 302, y, 45, 12, edit});
    c.push_back({kDelete0 + m, ControlKind::kButton, "Del", 350, y, 22, 12, ui::WS_TABSTOP});
  }
  c.push_back({kTotals, ControlKind::kFrame, "", 28, 172, 344, 14});
  c.push_back({-1, ControlKind::kStatic, " Total Color Apearance Materials ", 28, 194, 150, 10});
  // PushTexts replaces this caption with the colour total before the dialog is first shown.
  c.push_back({kColourTotal, ControlKind::kStatic, "CONVERT", 180, 194, 50, 10});
  c.push_back({-1, ControlKind::kStatic, "Total Aux Quontity", 28, 209, 150, 10});
  c.push_back({kOtherTotal, ControlKind::kEdit, "", 180, 207, 50, 12, edit});
  c.push_back({-1, ControlKind::kStatic, "Total Quontity", 28, 224, 150, 10});
  c.push_back({kFinal, ControlKind::kEdit, "", 180, 222, 50, 12, edit | ui::WS_DISABLED});
  c.push_back({-1, ControlKind::kGroupBox, "Input Mode", 385, 30, 70, 44});
  c.push_back({kPercentLamp, ControlKind::kFrame, "", 391, 43, 6, 10});
  c.push_back({kPercent, ControlKind::kButton, "%", 401, 42, 45, 12, ui::WS_DISABLED});
  c.push_back({kQuantityLamp, ControlKind::kFrame, "", 391, 57, 6, 10});
  c.push_back({kQuantity, ControlKind::kButton, "Qt.", 401, 56, 45, 12, ui::WS_DISABLED});
  c.push_back({kDataClear, ControlKind::kButton, "Data Clear", 385, 85, 70, 15, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kButton, "OK", 385, 200, 70, 16, ui::BS_DEFPUSHBUTTON | ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 385, 220, 70, 16, ui::WS_TABSTOP});
  return c;
}

// The controls and the template are static, built on the first call and shared by later dialogs.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kReinputAuxDialogId,
                                    "REINPUT",
                                    465,
                                    242,
                                    "MS Shell Dlg",
                                    8,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

}  // namespace

ReinputAux::ReinputAux(ui::Window parent, bool work_appends)
    : Dialog(Template(), parent), work_appends_(work_appends) {}

bool ReinputAux::OnInitDialog() {
  Dialog::OnInitDialog();
  // The work index is clamped so that a value outside the table still reads a valid record.
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  const int t = core::CurrentHistoryStep;
  // Both conditions are needed: a caller that passes false for work_appends gets plain entry even
  // when the current work has correction type 1.
  const bool append = work_appends_ && w.CorrectionType == 1;
  // The amounts come from the step before the current one, so step 3 reads HistoryTable[2]. Step 0
  // has no predecessor, and a step outside the history must not be used as an index; both give
  // null.
  const float* previous =
      append && t >= 1 && t < core::kHistorySteps ? core::HistoryTable[t - 1].ExtraAmounts : nullptr;
  rules_.Load(core::ReinputExchange, core::ReinputAuxArgs, append, t, previous);
  for (int m = 0; m < 10; ++m) {
    const bool on = rules_.Edited(m);
    GetDlgItem(kPick0 + m).EnableWindow(on);
    GetDlgItem(kRowEdits[m]).EnableWindow(on);
    GetDlgItem(kDelete0 + m).EnableWindow(on);
  }
  // When appending, the total can only follow from the rows, so it cannot be typed.
  GetDlgItem(kOtherTotal).EnableWindow(!append);
  PushTexts();
  return true;
}

// All texts are rewritten together, because a change to one row also moves the totals, and a typed
// figure is shown again with two decimals.
void ReinputAux::PushTexts() {
  for (int m = 0; m < 10; ++m) SetDlgItemText(kRowEdits[m], Text(rules_.Value(m)));
  SetDlgItemText(kOtherTotal, Text(rules_.OtherTotal()));
  SetDlgItemText(kFinal, Text(rules_.FinalWeight()));
  SetDlgItemText(kColourTotal, Text(rules_.ColourTotal()));
}

// The paint context has its own scope so that it is finished before DrawList opens contexts on the
// child windows.
void ReinputAux::OnPaint() {
  { ui::PaintDC dc(*this); }
  DrawList();
}

void ReinputAux::DrawList() {
  ui::Window list = GetDlgItem(kList);
  // The line height comes from the frame's real pixel size; a frame 210 high gives 20 per row,
  // with row 0's text at 8 and row 1's at 28.
  const double h = list.GetClientRect().Height() / 10.5;
  double sums[4] = {0, 0, 0, 0};
  {
    ui::ClientDC dc(list);
    dc.FillSolidRect(list.GetClientRect(), gfx::RGB(0, 0, 0));
    dc.SelectFont(ScriptFont(14));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    for (int m = 0; m < 10; ++m) {
      const bool edited = rules_.Edited(m);
      dc.SetTextColor(edited ? gfx::RGB(210, 210, 90) : gfx::RGB(130, 130, 130));
      const std::int32_t id = rules_.Id(m);
      // This line stays for an empty row and for an id outside the colorant table, which must not
      // be used as an index.
      std::string line = ": ------------------------    0.00%     0.00     0.00";
      if (id >= 0 && id < core::kColorantSlots) {
        // Turns the percent into the weight it stands for: when appending, of the weight before
        // adding, so 2 % of 150 shows 3.00; in quantity mode, of the final weight. In percent mode
        // the column repeats the percent.
        const double qt = rules_.Appending()        ? rules_.Percent(m) * rules_.BeforeAdding() / 100.0
                          : rules_.EntryMode() == 1 ? rules_.Percent(m) * rules_.FinalWeight() / 100.0
                                                    : rules_.Percent(m);
        // The index 3 is the same number that OnPick sets as the picker's Kind.
        line = Format(": %-24s  %6.2f%%  %7.2f  %7.2f", core::ColorantName[3][id], rules_.Percent(m), qt,
                      rules_.Append(m));
        // Rows that cannot be edited are still listed, in grey, but stay out of the Total line.
        if (edited)
          sums[0] += rules_.Percent(m), sums[1] += qt, sums[2] += rules_.Append(m), sums[3] += rules_.Value(m);
      }
      dc.TextOut(32, static_cast<int>((m + 0.4) * h), line);
    }
    // Every filled row's colour strip, the highlight in the middle and out to the far angle.
    static constexpr int kMiddleOut[6][2] = {{2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
    panels::FormulaStripStyle style;
    style.pitch = h;
    style.left = 4;
    style.right = 30;
    style.first_geometry = instruments::FirstStandardGeometry(core::CurrentInstrumentModel);
    // The strip takes the geometries from the first standard one on, five at most: a count of 6
    // with the first at 1 gives 5. The lower bound keeps a count smaller than the first index from
    // turning negative.
    style.geometries = std::clamp(core::MeasureConditions.GeometryCount - style.first_geometry, 0, 5);
    style.background = gfx::RGB(0, 0, 0);
    style.top = 10;
    style.segments = kMiddleOut;
    for (int m = 0; m < 10; ++m) {
      const std::int32_t id = rules_.Id(m);
      if (id >= 0 && id < core::kColorantSlots)
        panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(core::kFlopControl, id, false), m, style);
    }
  }
  {
    // Drawn after the list because it prints the sums gathered there, and it uses the list's row
    // height to place its text.
    ui::Window totals = GetDlgItem(kTotals);
    ui::ClientDC dc(totals);
    dc.FillSolidRect(totals.GetClientRect(), gfx::RGB(0, 0, 0));
    dc.SelectFont(ScriptFont(14));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(50, 230, 50));
    dc.TextOut(
        32, static_cast<int>(0.4 * h),
        Format("                     Total  %6.2f%%  %7.2f  %7.2f          %7.2f", sums[0], sums[1], sums[2], sums[3]));
  }
  {
    ui::Window caption = GetDlgItem(kCaption);
    ui::ClientDC dc(caption);
    dc.FillSolidRect(caption.GetClientRect(), gfx::RGB(0, 0, 0));
    dc.SelectFont(ScriptFont(16));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(50, 230, 230));
    // Load limits the layer code to 0 to 6, so it always fits the seven captions.
    dc.TextOut(0, 12, kCaptions[rules_.LayerCode()]);
  }
  for (int lamp : {kPercentLamp, kQuantityLamp}) {
    ui::Window w = GetDlgItem(lamp);
    ui::ClientDC dc(w);
    // Exactly one lamp is lit: the quantity lamp in entry mode 1, the percent lamp otherwise.
    const bool on = (lamp == kQuantityLamp) == (rules_.EntryMode() == 1);
    dc.FillSolidRect(w.GetClientRect(), on ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

// Serves all ten row edits and finds the row by the control's id; an id not in the table is
// ignored.
void ReinputAux::OnKillFocusRow(int id) {
  const int m = static_cast<int>(std::find(std::begin(kRowEdits), std::end(kRowEdits), id) - std::begin(kRowEdits));
  if (m >= 10) return;
  // A negative amount of a material cannot be weighed and no share exceeds 100 %: such a figure
  // is refused here rather than stored with the trial.
  const std::optional<double> v =
      ui::TakeTypedNumber(GetDlgItem(id), Text(rules_.Value(m)), ui::kAmountRange.UpTo(rules_.RowLimit()));
  // Without an accepted number neither the rules nor the display change.
  if (!v) return;
  rules_.CommitRow(m, *v);
  PushTexts();
  DrawList();
}

void ReinputAux::OnKillFocusOther() {
  // The total is held to the quantity limit in either input mode, whereas a row in percent mode
  // stops at 100.
  const std::optional<double> v =
      ui::TakeTypedNumber(GetDlgItem(kOtherTotal), Text(rules_.OtherTotal()), ui::kAmountRange.UpTo(kMaxQuantity));
  if (!v) return;
  rules_.CommitOtherTotal(*v);
  PushTexts();
  DrawList();
}

// The picker exchanges its data through the global arguments: Kind must be set before it runs, and
// PickedNumber is read only after IDOK. Only the drawn list is refreshed, as the edits keep their
// texts.
void ReinputAux::OnPick(int id) {
  core::MasterPickerArgs.Kind = 3;
  if (pickers::RunMasterPicker() != ui::IDOK) return;
  rules_.PickMaterial(id - kPick0, core::MasterPickerArgs.PickedNumber);
  DrawList();
}

// An empty row returns before the question, so the user is not asked to confirm a deletion that
// would do nothing.
void ReinputAux::OnDelete(int id) {
  const int m = id - kDelete0;
  if (rules_.Id(m) == -1) return;
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  rules_.DeleteRow(m);
  PushTexts();
  DrawList();
}

// Closes with IDOK so that the caller takes the cleared record, and bypasses OnOK because its
// Commit would bring the old rows back.
void ReinputAux::OnDataClear() {
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  rules_.DataClear(core::ReinputExchange);
  EndDialog(ui::IDOK);
}

void ReinputAux::OnOK() {
  rules_.Commit(core::ReinputExchange);
  EndDialog(ui::IDOK);
}

const ui::MessageMap* ReinputAux::GetMessageMap() const {
  using M = ui::MessageMapOf<ReinputAux>;
  // The row edits need two ranges, since the list frame's id 1169 lies between them. The pick and
  // delete buttons have unbroken ids, so their handlers get the row by subtraction.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&ReinputAux::OnPaint),
                                      M::CommandRange(ui::Notify::kKillFocus, 1163, 1168, &ReinputAux::OnKillFocusRow),
                                      M::CommandRange(ui::Notify::kKillFocus, 1170, 1173, &ReinputAux::OnKillFocusRow),
                                      M::KillFocus(kOtherTotal, &ReinputAux::OnKillFocusOther),
                                      M::ClickedRange(kPick0, kPick0 + 9, &ReinputAux::OnPick),
                                      M::ClickedRange(kDelete0, kDelete0 + 9, &ReinputAux::OnDelete),
                                      M::Clicked(kDataClear, &ReinputAux::OnDataClear),
                                  });
  return &map;
}

int RunReinputAux(bool work_appends) {
  ReinputAux dialog({}, work_appends);
  return dialog.DoModal();
}

// Passing false also means that no amounts are read from the history.
int RunStoredFormulaAux() { return RunReinputAux(false); }

}  // namespace gui::reinput
