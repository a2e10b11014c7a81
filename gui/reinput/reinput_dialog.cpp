#include "gui/reinput/reinput_dialog.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/reinput_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/convert_rule.h"
#include "gui/colourtools/open.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/open.h"
#include "gui/reinput/open.h"
#include "gui/reinput/reinput_aux.h"
#include "gui/reinput/reinput_editions.h"
#include "gui/reinput/reinput_layouts.h"
#include "gui/selection/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::reinput {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

int RowOfEdit(int id) {
  const auto* it = std::find(std::begin(ids::kRowEdit), std::end(ids::kRowEdit), id);
  return it == std::end(ids::kRowEdit) ? -1 : static_cast<int>(it - std::begin(ids::kRowEdit));
}

int CurrentWorkIndex() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }

}  // namespace

ReinputDialog::ReinputDialog(const ReinputVariant& variant, ui::Window parent)
    : Dialog(variant.face ? *variant.face->dialog_template : TemplateOf(variant.dialog_id), parent),
      variant_(variant),
      rules_(*variant.policy) {}

bool ReinputDialog::OtherMaterialsHidden() const {
  const ReinputEditionFace* face = ReinputEditionFaceOf(core::EditionCode);
  return variant_.dialog_id == kEditionReinputDialogId && face &&
         face->paint_system_without_others == core::CurrentPaintSystem;
}

bool ReinputDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  work_ = CurrentWorkIndex();
  core::WorkRecord& w = core::WorkTable[work_];
  // The entry re-weighs the whole formula, so the work goes on as a remake, also after Return:
  // its trial holds no additions an APPEND correction could build on.
  if (variant_.policy->forces_remake) w.CorrectionType = 0;
  const ReinputJob job = JobFor(*variant_.policy, w, core::CurrentHistoryStep);
  const double* previous = nullptr;
  const float* previous_others = nullptr;
  double previous_slots[kRows] = {};
  if (job.append && job.reference_trial >= 0 && job.reference_trial < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[job.reference_trial];
    previous = h.Formula.Amounts;
    if (Slots()) {
      std::copy(std::begin(h.Slots.Amounts), std::end(h.Slots.Amounts), previous_slots);
      previous = previous_slots;
    }
    previous_others = h.ExtraAmounts;
  }
  if (Slots())
    rules_.LoadSlots(core::ReinputSlotExchange, job, previous, previous_others);
  else
    rules_.LoadGrouped(core::ReinputExchange, job, previous, previous_others);
  if (Convert()) {
    rules_.SetPercentEntry();
    opened_mode_ = w.CalculationMode;
    rule_ = ConvertRuleOfMode(opened_mode_);
    detached_ = false;
    if (rule_ >= 0) LoadRuleColorants(rule_);
  }
  // The slot forms enter an addition in quantities only; the others unless the work adds
  // onto the first batch.
  const bool lock = job.append && (job.mode_locked || variant_.policy->append_locks_units);
  GetDlgItem(ids::kPercent).EnableWindow(!lock);
  GetDlgItem(ids::kQuantity).EnableWindow(!lock);
  if (variant_.face) {
    dark_ = gfx::Brush::Solid(gfx::RGB(45, 45, 45));
    picture_.Load(variant_.face->picture(core::EditionCode, core::CurrentLanguage));
    if (picture_.image().IsNull()) {
      const gfx::Rect client = GetClientRect();
      picture_.Set(variant_.face->drawn(client.right, client.bottom));
    }
    if (OtherMaterialsHidden()) rules_.ClearOtherMaterials(0);
  }
  PushTexts();
  // The three-coat face keeps the amounts as they came until an entry or OK commits: a commit
  // here would give each amount back as its quantity over the layer's weight, which floating
  // point need not return to the same figure.
  if (!Convert() && !variant_.policy->forces_remake) rules_.Commit();
  return true;
}

void ReinputDialog::PushTexts() {
  for (int r = 0; r < kRows; ++r) {
    SetDlgItemText(ids::kRowEdit[r], rules_.Text(rules_.Row(r).value));
    if (!Convert() && !variant_.face) {
      SetDlgItemText(ids::kMinMax0 + 2 * r, rules_.Text(rules_.Row(r).min));
      SetDlgItemText(ids::kMinMax0 + 2 * r + 1, rules_.Text(rules_.Row(r).max));
    }
  }
  const bool layered = rules_.Layers() == 2;
  // The single layer, or the top layer, takes the first triple.
  const int top = layered ? 1 : 0;
  // The three-coat face never shows the weights before adding: it enters no additions.
  const bool no_before = Convert() || LayeredFace();
  for (int f = 0; f < 3; ++f) {
    if (no_before && f == kBeforeAdding) continue;
    SetDlgItemText(ids::kTopWeights[f], rules_.Text(rules_.Weight(top, static_cast<WeightField>(f))));
    if (layered) SetDlgItemText(BaseWeight(f), rules_.Text(rules_.Weight(0, static_cast<WeightField>(f))));
  }
  if (variant_.form == ReinputForm::kSingle && !variant_.face)
    SetDlgItemText(ids::kLaboSize, rules_.Text(rules_.LaboSize()));
  if (OtherMaterialsHidden()) SetDlgItemText(ids::kTopWeights[kOtherMaterials], "");
  if (Convert()) SetDlgItemText(ids::kRuleName, rule_ >= 0 ? std::string(core::ConvertRuleNames[rule_], 0, 64) : "");
}

// The picture is drawn by every paint, not by the first alone: the platform repaints the whole
// client area, so a picture drawn once would be gone after the next repaint.
void ReinputDialog::OnPaint() {
  {
    ui::PaintDC dc(*this);
    if (variant_.face) picture_.Draw(dc);
  }
  DrawSheet();
  DrawIndicators();
  // The control texts are pushed by the handlers that change them: a repaint from outside must
  // not overwrite a number being typed and not yet taken.
}

void ReinputDialog::OnFaceClick(unsigned, ui::Point pt) {
  if (!variant_.face) return;
  int id = HitArea(variant_.face->clicks, pt, 0);
  if (id != 0 && variant_.face->row_command) id = variant_.face->row_command(id, pt.y);
  if (id == 0) return;
  if (id == ids::kPercent && rules_.Job().append) return;  // an addition is entered in quantities
  CommitFocusedEdit();
  SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(id));
}

gfx::Brush ReinputDialog::OnCtlColor(gfx::Canvas& dc, ui::Window window, int type) {
  if (!variant_.face) return Dialog::OnCtlColor(dc, window, type);
  if (type == ui::CTLCOLOR_DLG) return dark_;
  dc.SetBkMode(gfx::TRANSPARENT);
  if (type == ui::CTLCOLOR_STATIC) return Dialog::OnCtlColor(dc, window, type);
  // Buttons take the edits' colours too: the picture faces keep theirs hidden, and the slot
  // face's layer buttons stand on the dark face, where the default grey would not.
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  return dark_;
}

void ReinputDialog::OnKillFocusRow(int id) {
  const int r = RowOfEdit(id);
  if (r < 0) return;
  const std::string shown = rules_.Text(rules_.Row(r).value);
  // A face's command commits the focused edit first; an edit left as shown changes nothing.
  if (variant_.face && GetDlgItemText(id) == shown) return;
  const std::optional<double> v = Typed(id, shown, ui::kAmountRange.UpTo(rules_.RowLimit()));
  if (!v) return;
  rules_.CommitRow(r, *v);
  PushTexts();
  DrawSheet();
}

// Amounts, limits and weights are refused below 0 (and percents above 100) rather than kept:
// a negative amount would go into the stored trial and the next correction as a quantity no
// batch can be weighed to.
std::optional<double> ReinputDialog::Typed(int id, const std::string& shown, const ui::NumberRange& range) {
  return ui::TakeTypedNumber(GetDlgItem(id), shown, range);
}

void ReinputDialog::OnKillFocusLimit(int id) {
  if (variant_.face) {
    // The faces have no limits; the three-coat face's base weights share their ids.
    if (std::find(variant_.face->base_weights, variant_.face->base_weights + 3, id) != variant_.face->base_weights + 3)
      OnKillFocusWeight(id);
    return;
  }
  const int k = id - ids::kMinMax0;
  const ReinputRow& row = rules_.Row(k / 2);
  const std::optional<double> v =
      Typed(id, rules_.Text(k % 2 == 1 ? row.max : row.min), ui::kLimitRange.UpTo(rules_.RowLimit()));
  if (!v) return;
  rules_.CommitLimit(k / 2, k % 2 == 1, *v);
  PushTexts();
  DrawSheet();
}

void ReinputDialog::OnKillFocusWeight(int id) {
  if (OtherMaterialsHidden() && id == ids::kTopWeights[kOtherMaterials]) {
    SetDlgItemText(id, "");  // this paint system has no other materials
    return;
  }
  if (id == ids::kLaboSize) {
    const std::optional<double> v = Typed(id, rules_.Text(rules_.LaboSize()), ui::kWeightRange.UpTo(kMaxQuantity));
    if (!v) return;
    rules_.CommitLaboSize(*v);
  } else {
    const bool base = id >= BaseWeight(0) && id <= BaseWeight(2);
    const auto field = static_cast<WeightField>(id - (base ? BaseWeight(0) : ids::kTopWeights[0]));
    const int layer = base ? 0 : rules_.Layers() == 2 ? 1 : 0;
    const std::optional<double> v =
        Typed(id, rules_.Text(rules_.Weight(layer, field)), ui::kWeightRange.UpTo(kMaxQuantity));
    if (!v) return;
    rules_.CommitWeight(layer, field, *v);
  }
  PushTexts();
  DrawSheet();
}

void ReinputDialog::OnPick(int id) {
  if (Slots()) return OnClassPick(id);  // the class buttons share these ids
  const int r = id - ids::kPicker0;
  core::MasterPickerArgs.Kind = Slots() ? rules_.Row(r).cls : GroupOf(r);
  if (pickers::RunMasterPicker() != ui::IDOK) return;
  rules_.PickColorant(r, core::MasterPickerArgs.PickedNumber);
  DrawSheet();
}

// The slot face's class buttons: the row takes a colorant of that class.
void ReinputDialog::OnClassPick(int id) {
  if (!Slots()) return;
  for (int cls = 0; cls < 4; ++cls) {
    const int* column = ids::kClassPick[cls];
    const int* at = std::find(column, column + kRows, id);
    if (at == column + kRows) continue;
    core::MasterPickerArgs.Kind = cls;
    if (pickers::RunMasterPicker() != ui::IDOK) return;
    const int r = static_cast<int>(at - column);
    rules_.PickColorant(r, core::MasterPickerArgs.PickedNumber);
    rules_.MutableRow(r).cls = cls;
    DrawSheet();
    DrawIndicators();
    return;
  }
}

void ReinputDialog::OnDelete(int id) {
  const int r = id - ids::kDelete0;
  if (Convert() && rule_ < 0) {
    MessageBox("Please Set Convert Rule", "", platform::prompt::MB_OK);
    return;
  }
  if (rules_.Row(r).id == -1) return;
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  rules_.DeleteRow(r);
  // The emptied row's edit shows its new value at once: left later, it must not enter the old
  // amount again into a row without a colorant.
  PushTexts();
  DrawSheet();
}

void ReinputDialog::OnFix(int id) {
  rules_.ToggleFix(id - ids::kFix0);
  DrawIndicators();
}

void ReinputDialog::OnException(int id) {
  rules_.ToggleException(id - ids::kException0);
  DrawIndicators();
}

void ReinputDialog::OnFixControl(int id) {
  const int k = id - ids::kFixControl0;
  rules_.SetFixControl(k / 3, k % 3 + 1);
  DrawIndicators();
}

void ReinputDialog::OnLayerToggle(int id) {
  const int r = id - ids::kLayerToggle0;
  // The row's edit was committed when the click took the focus; what it shows stands.
  rules_.CommitRow(r, platform::text::ParseNumber(GetDlgItemText(ids::kRowEdit[r])).value_or(rules_.Row(r).value));
  rules_.MoveRowToOtherLayer(r);
  PushTexts();
  Invalidate();
}

void ReinputDialog::OnSort() {
  if (!rules_.SortByLayer()) return;
  PushTexts();
  Invalidate();
}

void ReinputDialog::OnPercent() {
  if (rules_.SetPercentEntry()) PushTexts();
  Invalidate();
}

void ReinputDialog::OnQuantity() {
  if (rules_.SetQuantityEntry()) PushTexts();
  Invalidate();
}

void ReinputDialog::OnLaboOrRule() {
  if (!Convert()) {
    core::LaboSizeDisplay = core::LaboSizeDisplay == 1 ? 0 : 1;
    DrawIndicators();
    return;
  }
  core::MasterPickerArgs.Kind = 5;
  if (pickers::RunMasterPicker() != ui::IDOK) return;
  rule_ = std::clamp(core::MasterPickerArgs.PickedNumber, 0, 99);
  LoadRuleColorants(rule_);
  PushTexts();
  Invalidate();
}

void ReinputDialog::OnEditConvertRule() {
  selection::RunConvertRuleDialog();
  rule_loaded_ = false;  // the editor leaves the own colorants loaded
}

void ReinputDialog::LoadRuleColorants(int rule) {
  core::AccessConvertRule(core::kConvertRuleRead, rule);
  const std::string folder = engine::RuleFolder(core::ConvertRuleRecordBuffer, 0);
  if (folder.empty()) return;  // the colorants loaded before stay
  const std::string own = core::PrimaryDataFolder;
  core::PrimaryDataFolder = folder;
  core::BuildDataPaths();
  core::LoadAllPrimaryData();
  engine::CalculateBaseData();
  core::PrimaryDataFolder = own;
  rule_loaded_ = true;
}

void ReinputDialog::ReloadOwnColorants() {
  core::BuildDataPaths();
  core::LoadAllPrimaryData();
  engine::CalculateBaseData();
  rule_loaded_ = false;
}

void ReinputDialog::OnDataClear() {
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  if (Convert()) {
    // The formula goes; the dialog stays open with the rule detached.
    for (int r = 0; r < kRows; ++r) {
      ReinputRow& row = rules_.MutableRow(r);
      row.id = -1, row.percent = row.formula = 0.0, row.append = 0.0, row.fix = 0;
    }
    if (rule_ >= 0) {
      if (rule_loaded_) ReloadOwnColorants();
      rule_ = -1;
      detached_ = true;
    }
    SetDlgItemText(ids::kRuleName, "");
    Invalidate();
    return;
  }
  rules_.DataClear();
  const int t = core::CurrentHistoryStep;
  if (t >= 0) {
    const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 2, work_, t, 0, 0);
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(platform::fs::HostPath(path), ec);
  }
  Store();
  EndDialog(ui::IDOK);
}

void ReinputDialog::OnOToT() {
  core::WorkRecord& w = core::WorkTable[work_];
  for (int k = 0; k < kRows; ++k) {
    if (Slots()) {
      // A slot work's own formula is its slot formula; its layer and class bytes stay. An
      // addition's rows show what was added, not the formula.
      const ReinputRow& r = rules_.Row(k);
      w.TargetSlotFormula.Ids[k] = static_cast<std::int16_t>(r.id);
      w.TargetSlotFormula.Amounts[k] = rules_.Job().append ? r.formula : r.value;
      continue;
    }
    w.TargetFormula.Ids[k] = rules_.Row(k).id;
    w.TargetFormula.Amounts[k] = rules_.Row(k).percent;
  }
  core::AccessTargetData(work_, core::kTargetWrite);
}

void ReinputDialog::OnPalett() { colourtools::RunColourPalette(-1); }

void ReinputDialog::OnDetail() { primarydata::RunBaseDataDetail(); }

void ReinputDialog::OnAux(int id) {
  const bool layered = rules_.Layers() == 2;
  const int layer = id == ids::kAuxBase || id == ids::kFaceAuxBase ? 0 : layered ? 1 : 0;
  const int at = layered && layer == 0 ? 3 : 0;
  rules_.PrepareOthers(layer);
  Store();
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  if (Slots()) {
    // The other-materials dialog edits the grouped record: the slot form lends it its layer.
    const core::ReinputSlotExchangeRecord& s = core::ReinputSlotExchange;
    std::copy(std::begin(s.additive_ids), std::end(s.additive_ids), x.additive_ids);
    std::copy(std::begin(s.additive_amounts), std::end(s.additive_amounts), x.additive_amounts);
    std::copy(std::begin(s.additive_additions), std::end(s.additive_additions), x.additive_additions);
    std::copy(s.totals + at, s.totals + at + 3, x.totals + at);
  }
  // The other-materials dialog shares the layer's colour over its rows.
  x.colour_totals[at == 3 ? 1 : 0] = rules_.Layer(layer).colour_total;
  core::ReinputAuxArgs.inputMode = rules_.EntryMode();
  const int base_code = !layered ? 0 : variant_.dialog_id == kReinputThreeDialogId ? 1 : 3;
  core::ReinputAuxArgs.layerCode = !layered ? 0 : layer == 0 ? base_code : base_code + 1;
  if (RunReinputAux() == ui::IDOK) {
    rules_.TakeOthers(x);
    rules_.ApplyOthers(layer, x.totals[at + kOtherMaterials], x.totals[at + kFinalWeight]);
    Store();
    PushTexts();
    if (Slots()) ShowOthersWrittenBack(layer, x.totals[at + kFinalWeight]);
  }
  Invalidate();
}

// The slot form shows what the other-materials dialog wrote back with one column less than
// the values typed: the layer's two totals and, where they were rescaled, its rows' amounts.
void ReinputDialog::ShowOthersWrittenBack(int layer, double final_weight) {
  auto text = [](double v) { return platform::text::Format("%7.3f", v); };
  const bool top = rules_.Layers() == 2 && layer == 1;
  for (const WeightField f : {kOtherMaterials, kFinalWeight})
    SetDlgItemText(top || rules_.Layers() == 1 ? ids::kTopWeights[f] : BaseWeight(f), text(rules_.Weight(layer, f)));
  const bool rescaled = (rules_.Job().append || rules_.EntryMode() != 0) && final_weight != 0.0;
  if (!rescaled) return;
  for (int r = 0; r < kRows; ++r)
    if (rules_.Row(r).layer == layer && rules_.Row(r).id != -1)
      SetDlgItemText(ids::kRowEdit[r], text(rules_.Row(r).value));
}

void ReinputDialog::Store() {
  if (Slots())
    rules_.StoreSlots(core::ReinputSlotExchange);
  else
    rules_.StoreGrouped(core::ReinputExchange);
}

void ReinputDialog::OnOK() {
  if (Convert()) {
    rules_.Commit();
    Store();
    core::WorkRecord& w = core::WorkTable[work_];
    w.CalculationMode = static_cast<std::int16_t>(CalculationModeAfterConvert(opened_mode_, rule_, detached_));
    core::AccessTargetData(work_, core::kTargetWrite);
    if (rule_loaded_ || rule_ >= 0) ReloadOwnColorants();
    EndDialog(ui::IDOK);
    return;
  }
  if (slot_check_) {
    core::ReinputSlotExchangeRecord committed = core::ReinputSlotExchange;
    ReinputRules rules = rules_;
    rules.CommitForOk();
    rules.StoreSlots(committed);
    const std::string refusal = slot_check_(committed);
    if (!refusal.empty()) {
      MessageBox(refusal, "", platform::prompt::MB_OK | platform::prompt::MB_ICONWARNING);
      return;
    }
  }
  if (rules_.RefusesZeroBeforeAdding()) {
    MessageBox("Current Volume before adding is Zero.", "", platform::prompt::MB_OK | platform::prompt::MB_ICONWARNING);
    // The grouped forms also send the colourist back to the trial before; the slot forms and
    // the picture entry stop at the warning.
    if (!Slots() && !variant_.face)
      MessageBox("Please go back previous histry and check final total weight.", "", platform::prompt::MB_OK);
    return;
  }
  rules_.CommitForOk();
  Store();
  EndDialog(ui::IDOK);
}

void ReinputDialog::OnCancel() {
  if (Convert() && rule_loaded_) ReloadOwnColorants();
  EndDialog(ui::IDCANCEL);
}

const ui::MessageMap* ReinputDialog::GetMessageMap() const {
  using M = ui::MessageMapOf<ReinputDialog>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&ReinputDialog::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, 1163, 1168, &ReinputDialog::OnKillFocusRow),
          M::CommandRange(ui::Notify::kKillFocus, 1171, 1173, &ReinputDialog::OnKillFocusRow),
          M::CommandRange(ui::Notify::kKillFocus, 1176, 1181, &ReinputDialog::OnKillFocusRow),
          M::CommandRange(ui::Notify::kKillFocus, ids::kMinMax0, ids::kMinMax0 + 29, &ReinputDialog::OnKillFocusLimit),
          M::CommandRange(ui::Notify::kKillFocus, 1183, 1185, &ReinputDialog::OnKillFocusWeight),
          M::CommandRange(ui::Notify::kKillFocus, 1219, 1221, &ReinputDialog::OnKillFocusWeight),
          M::CommandRange(ui::Notify::kKillFocus, ids::kLaboSize, ids::kLaboSize, &ReinputDialog::OnKillFocusWeight),
          M::ClickedRange(ids::kPicker0, ids::kPicker0 + 14, &ReinputDialog::OnPick),
          M::ClickedRange(ids::kDelete0, ids::kDelete0 + 14, &ReinputDialog::OnDelete),
          M::ClickedRange(ids::kFix0, ids::kFix0 + 14, &ReinputDialog::OnFix),
          M::ClickedRange(ids::kException0, ids::kException0 + 14, &ReinputDialog::OnException),
          M::ClickedRange(ids::kFixControl0, ids::kFixControl0 + 14, &ReinputDialog::OnFixControl),
          M::ClickedRange(ids::kLayerToggle0, ids::kLayerToggle0 + 14, &ReinputDialog::OnLayerToggle),
          M::ClickedRange(2408, 2467, &ReinputDialog::OnClassPick),
          M::Clicked(ids::kSort, &ReinputDialog::OnSort),
          M::Clicked(ids::kPercent, &ReinputDialog::OnPercent),
          M::Clicked(ids::kQuantity, &ReinputDialog::OnQuantity),
          M::Clicked(ids::kLaboDisplay, &ReinputDialog::OnLaboOrRule),
          M::Clicked(ids::kEditConvertRule, &ReinputDialog::OnEditConvertRule),
          M::Clicked(ids::kDataClear, &ReinputDialog::OnDataClear),
          M::Clicked(ids::kOToT, &ReinputDialog::OnOToT),
          M::Clicked(ids::kPalett, &ReinputDialog::OnPalett),
          M::Clicked(ids::kDetail, &ReinputDialog::OnDetail),
          M::ClickedRange(ids::kAux, ids::kAux, &ReinputDialog::OnAux),
          M::ClickedRange(ids::kAuxBase, ids::kAuxTop, &ReinputDialog::OnAux),
          M::ClickedRange(ids::kFaceAuxBase, ids::kFaceAuxTop, &ReinputDialog::OnAux),
          M::Mouse(ui::WM_LBUTTONUP, &ReinputDialog::OnFaceClick),
          M::CtlColor(&ReinputDialog::OnCtlColor),
      });
  return &map;
}

namespace {
constexpr ReinputVariant kSingle{kReinputDialogId, ReinputForm::kSingle, &kSingleLayerPolicy};
constexpr ReinputVariant kThree{kReinputThreeDialogId, ReinputForm::kLayered, &kLayeredPolicy, nullptr,
                                &kThreeLayerSheet};
constexpr ReinputVariant kCandy{kReinputCandyDialogId, ReinputForm::kLayered, &kCandyPolicy, nullptr,
                                &kCandyLayerSheet};
constexpr ReinputVariant kSlotForm{kReinputSlotsDialogId, ReinputForm::kSlots, &kSlotPolicy};
constexpr ReinputVariant kConvertForm{kReinputConvertDialogId, ReinputForm::kConvert, &kConvertPolicy};
const ReinputVariant kEditionForm{kEditionReinputDialogId, ReinputForm::kSingle, &kEditionPicturePolicy, &kEditionFace};
const ReinputVariant kThreeCoatForm{kEditionThreeCoatDialogId, ReinputForm::kLayered, &kEditionThreeCoatPolicy,
                                    &kThreeCoatFace};
const ReinputVariant kSlotFaceForm{kEditionSlotDialogId, ReinputForm::kSlots, &kEditionSlotPolicy, &kSlotFace};
}  // namespace

CReinput::CReinput(ui::Window parent) : ReinputDialog(kSingle, parent) {}
CReinput4::CReinput4(ui::Window parent) : ReinputDialog(kThree, parent) {}
CReinput5::CReinput5(ui::Window parent) : ReinputDialog(kCandy, parent) {}
CReinput6::CReinput6(ui::Window parent) : ReinputDialog(kSlotForm, parent) {}
Reinput2::Reinput2(ui::Window parent) : ReinputDialog(kConvertForm, parent) {}
CReinput3::CReinput3(ui::Window parent) : ReinputDialog(kEditionForm, parent) {}
Reinput3C::Reinput3C(ui::Window parent) : ReinputDialog(kThreeCoatForm, parent) {}
CReinput7::CReinput7(ui::Window parent) : ReinputDialog(kSlotFaceForm, parent) {}

int RunReinput() {
  CReinput d;
  return d.DoModal();
}
int RunReinputThree() {
  CReinput4 d;
  return d.DoModal();
}
int RunReinputCandy() {
  CReinput5 d;
  return d.DoModal();
}
int RunReinputSlots() {
  CReinput6 d;
  return d.DoModal();
}
int RunReinputConvert() {
  Reinput2 d;
  return d.DoModal();
}
int RunEditionReinput() {
  CReinput3 d;
  return d.DoModal();
}
int RunEditionReinputThree() {
  Reinput3C d;
  return d.DoModal();
}
int RunEditionReinputSlots(ReinputDialog::SlotCheck check) {
  CReinput7 d;
  d.SetSlotCheck(check);
  return d.DoModal();
}

}  // namespace gui::reinput
