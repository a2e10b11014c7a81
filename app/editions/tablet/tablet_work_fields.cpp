// The tablet window's work fields: the work list and "New", the coat-type, car-maker and
// colour-code combos, the work, candidate and trial pagers with the states of their buttons,
// the double-clicks on the graphs and the right-click deletion of the last trial.

#include <algorithm>
#include <initializer_list>
#include <span>

#include "app/editions/tablet/tablet_window.h"
#include "app/mainwindow/tools/trial_forward.h"
#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/graphs/enlarged_graph_window.h"
#include "gui/pickers/open.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace ui = platform::ui;
namespace id = kvrs_ids;
using platform::text::Format;

namespace {

// The work's search texts that the master combos read and fill, counted as the master
// information counts them (the window's defaults: the car maker the fifth, the colour code the
// first).
int CarMakerTerm() { return core::TabletOptionSwitches[19]; }
int ColorCodeTerm() { return core::TabletOptionSwitches[20]; }
constexpr int kMakerEntries = 1000, kCodeEntries = 3000;  // the index tables, their end entry included

std::span<char> WorkTerm(core::WorkRecord& w, int term) {
  switch (term) {
    case 0:
      return w.HeaderText3;
    case 1:
      return w.HeaderText1;
    case 2:
      return w.HeaderText2;
    case 3:
      return w.HeaderText4;
    case 4:
      return w.HeaderText5;
    default:
      return {};
  }
}

std::string TermText(core::WorkRecord& w, int term) { return platform::text::FromField(WorkTerm(w, term)); }

void SetTerm(core::WorkRecord& w, int term, std::string_view text) {
  const std::span<char> field = WorkTerm(w, term);
  std::fill(field.begin(), field.end(), '\0');
  std::copy_n(text.begin(), std::min(text.size(), field.empty() ? 0 : field.size() - 1), field.begin());
}

// The master combos' first entry, which leaves the work's search text free.
constexpr core::LocalText kFreeEntry{"=FREE=", "フリー"};

constexpr core::LocalText kDeleteQuestion{"Are you sure delete %s? (y/n)", "履歴%sを消去しますか？ (y/n)"};
constexpr core::LocalText kTrialNames[4] = {{"F", "Ｆ"}, {"C1", "Ｃ１"}, {"C2", "Ｃ２"}, {"C3", "Ｃ３"}};
constexpr core::LocalText kNotActualData{"This is not histry actual data. Operation Invalidate.",
                                         "実績データではないので、操作が無効です。"};
constexpr core::LocalText kNotLatestData{"This is not latest data. Operation Invalidate.",
                                         "最終データではないので、操作が無効です。"};

bool Yes(int answer) { return answer == platform::prompt::IDYES; }

}  // namespace

std::vector<MakerKeyPair> TabletMakerKeyPairs() { return LoadMakerKeyPairs(CarMakerTerm(), ColorCodeTerm(), 40000); }

int TabletCoatKindOf(int coat_type, int unchanged) {
  if (core::IsTwoCoat(coat_type)) return 1;
  if (core::IsSolid(coat_type)) return 0;
  if (core::IsThreeCoat(coat_type)) return 2;
  if (core::IsCandy(coat_type)) return 3;
  if (core::IsMultiLayer(coat_type)) return 4;
  if (core::IsCoatFree(coat_type)) return 9;
  return unchanged;
}

int TabletHitArea(ui::Point pt) {
  for (const TabletHitRect& a : kTabletHitAreas)
    if (pt.x >= a.left && pt.x <= a.right && pt.y >= a.top && pt.y <= a.bottom) return a.area;
  return -1;
}

// --- coat type and the master combos

void COrbanthDlgKVRS::FillCoatTypeCombo() {
  ui::ComboBox combo(GetDlgItem(id::kCoatType));
  combo.ResetContent();
  coat_kind_map_.fill(-1);
  std::size_t row = 0;
  for (const TabletCoatKind& k : kTabletCoatKinds) {
    if (core::CoatTypeChoices[k.code] != 1) continue;
    combo.InsertString(-1, k.text);
    coat_kind_map_[row++] = k.code;
  }
}

void COrbanthDlgKVRS::HideSwitchedOffButtons() {
  const auto hide_unless = [this](std::int32_t on, std::initializer_list<int> buttons) {
    if (on == 0)
      for (int b : buttons) GetDlgItem(b).ShowWindow(ui::SW_HIDE);
  };
  const std::int32_t* sw = core::TabletOptionSwitches;
  hide_unless(core::TabletCalculationEnabled, {id::kCalculation, id::kSac});
  hide_unless(sw[0], {id::kOutput});
  hide_unless(sw[1], {id::kTrialColor});
  hide_unless(sw[2], {id::kFormulaEdit});
  hide_unless(sw[3], {id::kWeighingF, id::kWeighingS});
  hide_unless(sw[4], {id::kUserDb});
  hide_unless(sw[18], {id::kSimulation});
}

void COrbanthDlgKVRS::SyncCoatTypeCombo() {
  coat_kind_ = TabletCoatKindOf(engine::CurrentJob().CoatType, coat_kind_);
  const auto at = std::find(coat_kind_map_.begin(), coat_kind_map_.end(), coat_kind_);
  ui::ComboBox(GetDlgItem(id::kCoatType))
      .SetCurSel(at == coat_kind_map_.end() ? 0 : static_cast<int>(at - coat_kind_map_.begin()));
}

void COrbanthDlgKVRS::LoadMasterKeys() {
  master_keys_ = hooks_.maker_pairs ? hooks_.maker_pairs() : std::vector<MakerKeyPair>{};
}

void COrbanthDlgKVRS::FillMasterCombos(int part) {
  if (part != 0 && part != 1) return;
  if (part == 0) {
    selected_maker_ = 0;
    ui::ComboBox makers(GetDlgItem(id::kCarMaker));
    makers.ResetContent();
    makers.InsertString(-1, kFreeEntry.Current());
    for (const std::string& m : ListMakers(master_keys_, kMakerEntries - 1, master_lists_)) makers.InsertString(-1, m);
    makers.SetCurSel(selected_maker_ + 1);
  }
  selected_code_ = 0;
  ui::ComboBox codes(GetDlgItem(id::kColorCode));
  codes.ResetContent();
  codes.InsertString(-1, kFreeEntry.Current());
  for (const std::string& c : ListCodes(master_keys_, selected_maker_, kCodeEntries - 1, master_lists_))
    codes.InsertString(-1, c);
  codes.SetCurSel(selected_code_ + 1);
}

void COrbanthDlgKVRS::SyncMasterCombos() {
  core::WorkRecord& w = engine::CurrentJob();
  selected_maker_ = FindListedMaker(master_keys_, master_lists_, TermText(w, CarMakerTerm()));
  FillMasterCombos(1);
  // The work's colour code is looked for among the maker's first thousand codes only.
  selected_code_ =
      selected_maker_ < 0 ? -1 : FindListedCode(master_keys_, master_lists_, TermText(w, ColorCodeTerm()), 1000);
  ui::ComboBox(GetDlgItem(id::kCarMaker)).SetCurSel(selected_maker_ + 1);
  ui::ComboBox(GetDlgItem(id::kColorCode)).SetCurSel(selected_code_ + 1);
}

void COrbanthDlgKVRS::OnSelChangeCoatType() {
  ui::ComboBox combo(GetDlgItem(id::kCoatType));
  if (core::CurrentHistoryStep >= 0) {
    MessageBox("Can not change coat type during correction step.");
    const auto at = std::find(coat_kind_map_.begin(), coat_kind_map_.end(), coat_kind_);
    combo.SetCurSel(at == coat_kind_map_.end() ? 0 : static_cast<int>(at - coat_kind_map_.begin()));
    return;
  }
  const int row = combo.GetCurSel();
  if (row < 0 || row >= static_cast<int>(coat_kind_map_.size()) || coat_kind_map_[static_cast<std::size_t>(row)] < 0)
    return;
  coat_kind_ = coat_kind_map_[static_cast<std::size_t>(row)];
  for (const TabletCoatKind& k : kTabletCoatKinds)
    if (k.code == coat_kind_) engine::CurrentJob().CoatType = k.coat_type;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgKVRS::OnSelChangeCarMaker() {
  core::WorkRecord& w = engine::CurrentJob();
  selected_maker_ = ui::ComboBox(GetDlgItem(id::kCarMaker)).GetCurSel() - 1;
  if (selected_maker_ >= 0 && selected_maker_ < static_cast<int>(master_lists_.maker_rows.size())) {
    const MakerKeyPair& pair = master_keys_[static_cast<std::size_t>(master_lists_.maker_rows[selected_maker_])];
    SetTerm(w, CarMakerTerm(), std::string_view(pair.maker).substr(0, 20));
  } else {
    SetTerm(w, CarMakerTerm(), {});
    SetTerm(w, ColorCodeTerm(), {});
  }
  FillMasterCombos(1);
  selected_code_ = 0;
  ui::ComboBox(GetDlgItem(id::kColorCode)).SetCurSel(0);
  DrawFormulaList();
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

void COrbanthDlgKVRS::OnSelChangeColorCode() {
  core::WorkRecord& w = engine::CurrentJob();
  selected_code_ = ui::ComboBox(GetDlgItem(id::kColorCode)).GetCurSel() - 1;
  if (selected_code_ >= 0 && selected_code_ < static_cast<int>(master_lists_.code_rows.size()))
    SetTerm(w, ColorCodeTerm(),
            std::string_view(master_keys_[static_cast<std::size_t>(master_lists_.code_rows[selected_code_])].code)
                .substr(0, 20));
  else
    SetTerm(w, ColorCodeTerm(), {});
  DrawFormulaList();
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

// --- works

void COrbanthDlgKVRS::ShowReloadedWork() {
  SyncMasterCombos();
  ReloadCurrentWork();
  Invalidate();
}

void COrbanthDlgKVRS::OnWorkList() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (gui::pickers::RunMasterPickerByk(*this) == ui::IDOK && core::MasterPickerArgs.PickedNumber >= 0 &&
      core::MasterPickerArgs.PickedNumber < core::kWorkCount) {
    core::CurrentWork = core::MasterPickerArgs.PickedNumber;
    ShowReloadedWork();
  }
  UpdateNavigation();
}

int TabletFreeWorkSlot(int current) {
  const auto free = [](int slot) {
    const core::WorkRecord& w = core::WorkTable[slot];
    return w.Name[0] == '\0' && w.TargetSpectra[0][0] == 0.0;
  };
  // From the slot after the current one to the end (all of them from the last slot), then the
  // slots before it.
  const int from = current >= core::kWorkCount - 1 ? 0 : current + 1;
  for (int slot = from; slot < core::kWorkCount; ++slot)
    if (free(slot)) return slot;
  for (int slot = 0; slot < current; ++slot)
    if (free(slot)) return slot;
  return -1;
}

void COrbanthDlgKVRS::OnNewWork() {
  const int slot = TabletFreeWorkSlot(core::CurrentWork);
  if (slot < 0) {
    MessageBox("All Work Area are Occupied.");
  } else {
    core::CurrentWork = slot;
    core::CurrentOutput = 0;
    core::CurrentHistoryStep = -1;
    ReloadCurrentWork();  // the master combos keep their selection
    Invalidate();
  }
  UpdateNavigation();
}

void COrbanthDlgKVRS::OnKillFocusWorkName() {
  UpdateData(true);
  platform::text::CopyToField(work_name_.substr(0, platform::text::FitOnBoundary(work_name_, 63)),
                              engine::CurrentJob().Name);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  DrawPicturePanel();
}

void COrbanthDlgKVRS::CommitValue(int k, const ui::NumberRange& kind, const std::function<void(double)>& store) {
  const std::string before = value_texts_[k];
  UpdateData(true);
  // Kept with two decimals; a text that is no number of its kind is refused and the value stays.
  if (const std::optional<double> v = ui::TakeTypedNumberShown(value_texts_[k], before, kind.Shown("%6.2f"))) {
    store(*v);
    core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  }
  UpdateData(false);
}

void COrbanthDlgKVRS::OnKillFocusTotalColorMaterial() {
  CommitValue(0, ui::kAmountRange, [](double v) { database::WorkLayerTotal1(engine::CurrentJob()) = v; });
}

void COrbanthDlgKVRS::OnKillFocusHidingPower() {
  CommitValue(1, ui::kLimitRange, [](double v) { engine::CurrentJob().HidingPowerValue = v; });
}

void COrbanthDlgKVRS::OnKillFocusThickness() {
  CommitValue(2, ui::kAnyNumber.InFloat(),
              [](double v) { engine::CurrentJob().JobFloats5240[0] = static_cast<float>(v); });
}

// --- the pagers

void COrbanthDlgKVRS::UpdateNavigation() {
  const TabletButtonStates s =
      TabletButtonStatesFor(core::CurrentHistoryStep, core::CurrentOutput, engine::CurrentJob().CorrectionAutoMode);
  const auto set = [this](int control, std::optional<bool> on) {
    if (on) GetDlgItem(control).EnableWindow(*on);
  };
  set(id::kCoatType, s.coat_type);
  set(id::kFormulaEdit, s.formula_edit);
  set(id::kPreviousHistory, s.previous_trial);
  set(id::kNextHistory, s.next_trial);
  set(id::kPreviousCandidate, s.previous_candidate);
  set(id::kNextCandidate, s.next_candidate);
  set(id::kCandidate, s.candidate_list);
}

TabletButtonStates TabletButtonStatesFor(int step, int candidate, int correction_kind) {
  TabletButtonStates s;
  if (step < 0) {
    s.coat_type = s.formula_edit = s.next_trial = s.candidate_list = true;
    s.previous_trial = false;
    s.previous_candidate = candidate != 0;
    s.next_candidate = candidate != core::kOutputCount - 1;
    return s;
  }
  s.coat_type = false;
  s.formula_edit = s.previous_trial = true;
  s.next_trial = step < core::kHistorySteps - 1;
  // A work corrected through its formula may go back to the candidates from the last step or
  // while the first candidate is shown; otherwise the candidate buttons keep their state.
  if (correction_kind != 1 || step == core::kHistorySteps - 1 || candidate == 0) {
    s.previous_candidate = s.next_candidate = false;
    s.candidate_list = correction_kind == 1;
  }
  return s;
}

// The pagers refresh the button states also where they stop. The candidate pager also moves
// while a trial is shown, where a work corrected through its formula keeps its buttons.
void COrbanthDlgKVRS::OnPreviousWork() {
  if (core::CurrentWork > 0) {
    --core::CurrentWork;
    ShowReloadedWork();
  }
  UpdateNavigation();
}

void COrbanthDlgKVRS::OnNextWork() {
  if (core::CurrentWork < core::kWorkCount - 1) {
    ++core::CurrentWork;
    ShowReloadedWork();
  }
  UpdateNavigation();
}

void COrbanthDlgKVRS::OnPreviousCandidate() {
  if (core::CurrentOutput > 0) {
    --core::CurrentOutput;
    DrawFormulaList();
  }
  UpdateNavigation();
}

void COrbanthDlgKVRS::OnNextCandidate() {
  if (core::CurrentOutput < core::kOutputCount - 1) {
    ++core::CurrentOutput;
    DrawFormulaList();
  }
  UpdateNavigation();
}

void COrbanthDlgKVRS::OnPreviousHistory() {
  if (core::CurrentHistoryStep >= 0) {
    // Below the first batch the candidate it was made from is shown.
    --core::CurrentHistoryStep;
    DrawFormulaList();
  }
  UpdateNavigation();
}

// The unlabelled value: the work's second layer's colorant total.
void COrbanthDlgKVRS::OnKillFocusExtraValue() {
  CommitValue(3, ui::kAmountRange, [](double v) { database::WorkLayerTotal2(engine::CurrentJob()) = v; });
}

void COrbanthDlgKVRS::OnNextHistory() {
  if (core::CurrentHistoryStep < kTabletWorkPolicy.last_pager_step) {
    StepToNextTrial(core::CurrentWork, core::CurrentOutput, {kTabletWorkPolicy.last_pager_step, false, true}, [this] {
      return Yes(MessageBox("Are you sure (Do you change candidate No.) ?", "", platform::prompt::MB_YESNO));
    });
    Invalidate();
  }
  UpdateNavigation();
}

// --- the mouse

void COrbanthDlgKVRS::OnLButtonDblClk(unsigned /*flags*/, ui::Point pt) {
  const int area = TabletHitArea(pt);
  if (area < 0) return;
  if (area == kTabletColourGraphArea) {
    // The colour graph area promises the colour differences; left to the last opening's kind it
    // would show whatever another window opened last, the spectral graph before any.
    core::ExGraphKind = 2;
    gui::graphs::ExGraph graph;
    graph.DoModal();
    Invalidate();
    return;
  }
  core::WorkRecord& w = engine::CurrentJob();
  core::TextureValues target_texture{}, sample_texture{};
  std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), target_texture.begin());
  const core::AngleSpectra* sample = nullptr;
  float sample_extra = 0.0f;
  const int step = area == kTabletSummaryArea ? core::CurrentHistoryStep : area - kTabletTrialBarArea;
  if (step >= 0 && step < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    sample = &h.TrialSpectra;
    std::copy(std::begin(h.TextureValues), std::end(h.TextureValues), sample_texture.begin());
    sample_extra = h.ImageValues[0];
  } else {
    const core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
    sample = &o.PredictedSpectra;
    std::copy(std::begin(o.TextureValues), std::end(o.TextureValues), sample_texture.begin());
    sample_extra = o.ImageValues[0];
  }
  // Of each side's six further image values the viewer's render parameters read the first
  // alone, so that is all the launcher takes.
  database::LaunchShaderViewer(w.TargetSpectra, *sample, target_texture, sample_texture, w.ImageValues[0],
                               sample_extra);
}

void COrbanthDlgKVRS::OnRButtonUp(unsigned /*flags*/, ui::Point pt) {
  const int area = TabletHitArea(pt);
  if (area < kTabletTrialBarArea) return;
  DeleteLastTrial(area - kTabletTrialBarArea);
}

void COrbanthDlgKVRS::DeleteLastTrial(int k) {
  if (k < 0 || k > 3) return;
  const std::string question = Format(kDeleteQuestion.Current().data(), kTrialNames[k].Current().data());
  if (!Yes(MessageBox(question, "", platform::prompt::MB_YESNO))) return;
  if (core::CurrentHistoryStep == -1) {
    MessageBox(kNotActualData.Current());
    return;
  }
  if (core::HistoryTable[k + 1].TrialSpectra[0][0] != 0.0) {
    MessageBox(kNotLatestData.Current());
    return;
  }
  core::HistoryRecord& h = core::HistoryTable[k];
  core::ClearHistoryStep(h);
  StepSourceCandidate(h) = -1;
  // The Re-Input's weight entries belonged to the deleted trial; a later correction by weight
  // must not take them up.
  std::fill(std::begin(core::FixFlags(engine::CurrentJob())), std::end(core::FixFlags(engine::CurrentJob())), 0);
  core::AccessHistoryData(core::CurrentWork, k, core::kHistoryWrite);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  --core::CurrentHistoryStep;
  Invalidate();
}

}  // namespace app
