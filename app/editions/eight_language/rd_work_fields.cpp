// The eight-language window's work fields: the weight, colour-material, hiding-power,
// thickness and name edits, the car-maker and colour-code combos, and the data folder with its
// paint-line list, whose changes start the window over.

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/editions/eight_language/rd_window.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "app/mainwindow/tools/data_folder_change.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "engine/recipe/job_fields.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/controls.h"

namespace app {

namespace ui = platform::ui;
namespace id = rd_ids;
using rd::PaintLine;
using rd::Policy;
using rd::Text;
using rd::Work;

std::optional<double> COrbanthDlgRD::TakeTwoDecimals(std::string& text, const ui::NumberRange& kind) {
  const std::string before = text;
  UpdateData(true);
  const std::optional<double> v = ui::TakeTypedNumberShown(text, before, kind.Chars(15).Shown("%6.2f", 15));
  if (!v) UpdateData(false);
  return v;
}

void COrbanthDlgRD::OnKillFocusBatchQuantity() {
  // Focus leaving the edit with nothing typed keeps what the shown step weighed: only a typed
  // weight sets its totals.
  const std::string shown = batch_quantity_;
  UpdateData(true);
  const bool typed_anything = batch_quantity_ != shown;
  batch_quantity_ = shown;
  if (!typed_anything) return;
  const std::optional<double> typed = TakeTwoDecimals(batch_quantity_, ui::kWeightRange);
  if (!typed) return;
  const double value = *typed;
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  engine::BatchSize(w) = value;
  const int kind = RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType);
  if (Policy().batch_weighs_step && kind != 3) {
    // The shown step weighs the new quantity: its one or base layer, and the top layer too
    // when there is one.
    const int step = std::max(core::CurrentHistoryStep, 0);
    core::HistoryRecord& h = core::HistoryTable[step];
    engine::WeightBeforeAdding(h) = engine::FinalWeight(h) = value;
    if (kind != 0) engine::BaseWeightBeforeAdding(h) = engine::BaseFinalWeight(h) = value;
    core::AccessHistoryData(work, step, core::kHistoryWrite);
  }
  core::AccessTargetData(work, core::kTargetWrite);
  UpdateData(false);
  DrawFormulaPanel();
}

void COrbanthDlgRD::OnKillFocusWorkName() {
  UpdateData(true);
  platform::text::CopyToField(std::string_view(work_name_).substr(0, platform::text::FitOnBoundary(work_name_, 63)),
                              core::WorkTable[Work()].Name);
  core::AccessTargetData(Work(), core::kTargetWrite);
  DrawSpectralGraph();
}

void COrbanthDlgRD::OnKillFocusColorMaterial() {
  const std::optional<double> v = TakeTwoDecimals(colorant_total_, ui::kAmountRange);
  if (!v) return;
  engine::JobRatioPercent(core::WorkTable[Work()]) = *v;
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgRD::OnKillFocusHidingPower() {
  const std::optional<double> v = TakeTwoDecimals(hiding_power_, ui::kLimitRange);
  if (!v) return;
  core::WorkTable[Work()].HidingPowerValue = *v;
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgRD::OnKillFocusThickness() {
  const std::optional<double> v = TakeTwoDecimals(thickness_, ui::kAnyNumber.InFloat());
  if (!v) return;
  core::WorkTable[Work()].JobFloats5240[0] = static_cast<float>(*v);
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgRD::OnKillFocusColorMaterialRest() {
  if (PaintLine().no_binder) {
    UpdateData(true);
    binder_.clear();
    UpdateData(false);
    return;
  }
  const std::optional<double> v = TakeTwoDecimals(binder_, ui::kAmountRange);
  if (!v) return;
  engine::JobRatioPercent(core::WorkTable[Work()]) = 100.0 - *v;
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
  DrawFormulaPanel();
}

void COrbanthDlgRD::FillCarMakerCombos(int part) {
  static constexpr int kMakers = 1000, kCodes = 3000;
  if (part == 0) {
    ui::ComboBox makers(GetDlgItem(id::kCarMaker));
    makers.ResetContent();
    makers.AddString("");
    for (const std::string& m : ListMakers(maker_table_, kMakers, maker_lists_)) makers.AddString(m);
    makers.SetCurSel(maker_index_ + 1);
  }
  if (part == 0 || part == 1) {
    ui::ComboBox codes(GetDlgItem(id::kColourCode));
    codes.ResetContent();
    codes.AddString("");
    for (const std::string& c : ListCodes(maker_table_, maker_index_, kCodes, maker_lists_)) codes.AddString(c);
    codes.SetCurSel(code_index_ + 1);
  }
}

void COrbanthDlgRD::SelectWorkCarMaker(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  maker_index_ = FindListedMaker(maker_table_, maker_lists_, Text(w.HeaderText4));
  // The refill selects the code index as it stands: a maker just chosen shows its first code.
  FillCarMakerCombos(1);
  code_index_ = maker_index_ < 0 ? -1 : FindListedCode(maker_table_, maker_lists_, Text(w.HeaderText2));
}

void COrbanthDlgRD::OnSelchangeCarMaker() {
  const int row = ui::ComboBox(GetDlgItem(id::kCarMaker)).GetCurSel();
  core::WorkRecord& w = core::WorkTable[Work()];
  maker_index_ = row - 1;
  if (row > 0 && maker_index_ < static_cast<int>(maker_lists_.maker_rows.size())) {
    // The work keeps its colour code until one is chosen in the code list.
    const std::string& maker = maker_table_[static_cast<std::size_t>(maker_lists_.maker_rows[maker_index_])].maker;
    platform::text::CopyToField(maker, w.HeaderText4);
    code_index_ = 0;
    FillCarMakerCombos(1);
    ui::ComboBox(GetDlgItem(id::kColourCode)).SetCurSel(0);
  } else {
    std::fill(std::begin(w.HeaderText4), std::end(w.HeaderText4), '\0');
    std::fill(std::begin(w.HeaderText2), std::end(w.HeaderText2), '\0');
  }
  SelectWorkCarMaker(Work());
  core::AccessTargetData(Work(), core::kTargetWrite);
}

void COrbanthDlgRD::OnSelchangeColorCode() {
  const int row = ui::ComboBox(GetDlgItem(id::kColourCode)).GetCurSel();
  core::WorkRecord& w = core::WorkTable[Work()];
  code_index_ = row - 1;
  if (row > 0 && code_index_ < static_cast<int>(maker_lists_.code_rows.size()))
    platform::text::CopyToField(maker_table_[static_cast<std::size_t>(maker_lists_.code_rows[code_index_])].code,
                                w.HeaderText2);
  else
    std::fill(std::begin(w.HeaderText2), std::end(w.HeaderText2), '\0');
  SelectWorkCarMaker(Work());
  ui::ComboBox(GetDlgItem(id::kColourCode)).SetCurSel(code_index_ + 1);
  core::AccessTargetData(Work(), core::kTargetWrite);
}

void COrbanthDlgRD::Reinitialise() {
  OnInitDialog();
  Invalidate();
}

void COrbanthDlgRD::OnSelchangePaintType() {
  const int row = ui::ComboBox(GetDlgItem(id::kPaintType)).GetCurSel();
  if (row == core::CurrentPaintSystem || row < 0) return;
  if (gate_.Busy()) {  // the line's folder cannot change under a run; the list shows it again
    ui::ComboBox(GetDlgItem(id::kPaintType)).SetCurSel(core::CurrentPaintSystem);
    return;
  }
  const int last = static_cast<int>(Policy().paint_lines.size()) - 1;
  const int line = row > last ? 0 : row;
  core::CurrentPaintSystem = line;
  StoreSystemPaintSystem(line);
  for (core::WorkRecord& w : core::WorkTable)
    for (int kind = 0; kind < 4; ++kind)
      std::fill(std::begin(w.SelectionStates[kind]), std::end(w.SelectionStates[kind]), 1);
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  // The start-up splash of the new initialisation takes the line's folder and reloads its data.
  Reinitialise();
}

void COrbanthDlgRD::OnKillFocusDataFolder() {
  UpdateData(true);
  const std::string folder = data_folder_.substr(0, 255);
  // The same folder again starts nothing over: re-initialising would only reload what is
  // shown and put the window back on its first step.
  if (folder == core::DataFolder) return;
  // The copies come from the folder last chosen here, which the settings keep; the folder in
  // use is the paint line's. Settings that never had one give the folder in use.
  std::string previous = platform::text::FromField(core::SettingsBlock.DataFolderSetting);
  if (previous.empty()) previous = core::DataFolder;
  const DataFolderPrompts prompts{
      [this](std::string_view q) { return MessageBox(q, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES; },
      [this](std::string_view t) { MessageBox(t); }};
  // A folder refused changes nothing, since nothing was stored before the check: starting over
  // would only reload what is shown and put the window back on its first work.
  if (gate_.Busy() || !TakeTypedDataFolder(folder, previous, prompts)) {
    data_folder_ = core::DataFolder;
    UpdateData(false);
    return;
  }
  Reinitialise();
}

void COrbanthDlgRD::OnPaintType() {
  const std::optional<std::string> folder = PickMarkedDataFolder();
  if (!folder) return;
  data_folder_ = *folder;
  UpdateData(false);
  WriteSystemDataFolder(data_folder_);
  Reinitialise();
}

}  // namespace app
