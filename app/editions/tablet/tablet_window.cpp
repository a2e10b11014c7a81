#include "app/editions/tablet/tablet_window.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "app/editions/tablet/tablet_accuracy.h"
#include "app/editions/tablet/tablet_correction.h"
#include "app/editions/tablet/tablet_print.h"
#include "app/mainwindow/navigation_buttons.h"
#include "app/mainwindow/tools/copy_to.h"
#include "app/mainwindow/tools/corrected_trial.h"
#include "app/mainwindow/tools/data_folder_change.h"
#include "app/mainwindow/tools/data_folder_switch.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/set_components.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/shown_simulation.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "app/mainwindow/tools/work_clear.h"
#include "app/mainwindow/work_context.h"
#include "calc/calc_worker.h"
#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/startup_settings.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/report_type.h"
#include "core/data/state/startup_stage.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/colourtools/open.h"
#include "gui/common/message.h"
#include "gui/common/pass_word_check.h"
#include "gui/conditions/open.h"
#include "gui/database/open.h"
#include "gui/gonio/open.h"
#include "gui/graphs/flake_painters.h"
#include "gui/measurement/open.h"
#include "gui/panels/progress_panel.h"
#include "gui/panels/tablet_difference_graph.h"
#include "gui/panels/tablet_panels.h"
#include "gui/panels/tablet_summary_panel.h"
#include "gui/panels/tablet_trial_graph.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/accuracy_data.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "gui/simulation/open.h"
#include "gui/tolerance/open.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/window.h"

namespace app {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = kvrs_ids;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kTab = ui::WS_TABSTOP;
constexpr std::uint32_t kOff = ui::kHidden;  // kept in the template, never shown
constexpr gfx::Color kGrey = gfx::RGB(105, 105, 105);
constexpr int kColumnX = 495, kColumnW = 45, kColumnH = 18;  // the command column

// Dialog units of Meiryo UI 12 points: 2.5 pixels each way.
constexpr ui::ControlTemplate kControls[] = {
    // Customer picture and the work row.
    {id::kPicturePanel, ControlKind::kFrame, "", 1, 2, 170, 44},
    {id::kWorkList, ControlKind::kButton, "Work List", 1, 47, 36, 14, kTab},
    {id::kWorkName, ControlKind::kEdit, "", 39, 47, 75, 14, kTab | ui::WS_BORDER | ui::ES_AUTOHSCROLL},
    {id::kPreviousWork, ControlKind::kButton, "<", 116, 47, 17, 14, kTab},
    {id::kNewWork, ControlKind::kButton, "New", 134, 47, 18, 14, kTab},
    {id::kNextWork, ControlKind::kButton, ">", 153, 47, 17, 14, kTab},
    {id::kCarMakerLabel, ControlKind::kStatic, "Car Maker", 4, 61, 39, 8},
    {id::kColorCodeLabel, ControlKind::kStatic, "Color Code", 77, 61, 39, 8},
    {id::kCoatTypeLabel, ControlKind::kStatic, "Coat Type", 128, 61, 37, 8},
    {id::kCarMaker, ControlKind::kComboBox, "", 2, 69, 73, 65, kTab | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL},
    {id::kColorCode, ControlKind::kComboBox, "", 76, 69, 50, 65, kTab | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL},
    {id::kCoatType, ControlKind::kComboBox, "", 127, 69, 44, 65, kTab | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL},
    // Panels.
    {id::kSummaryPanel, ControlKind::kFrame, "", 1, 82, 170, 195},
    {id::kGraphPanel1, ControlKind::kFrame, "", 172, 2, 151, 102},
    {id::kGraphPanel2, ControlKind::kFrame, "", 172, 105, 151, 156},
    {id::kInformationPanel, ControlKind::kFrame, "", 324, 2, 169, 259},
    // Trial and candidate pagers, the amount.
    {id::kHistory, ControlKind::kButton, "History", 172, 263, 48, 14, kTab},
    {id::kPreviousHistory, ControlKind::kButton, "<", 222, 263, 31, 14, kTab},
    {id::kNextHistory, ControlKind::kButton, ">", 254, 263, 31, 14, kTab},
    {id::kCandidate, ControlKind::kButton, "Candidate", 324, 263, 48, 14, kTab},
    {id::kPreviousCandidate, ControlKind::kButton, "<", 374, 263, 31, 14, kTab},
    {id::kNextCandidate, ControlKind::kButton, ">", 406, 263, 31, 14, kTab},
    {id::kBatchAmount, ControlKind::kEdit, "", 449, 263, 37, 13, kTab | ui::WS_BORDER | ui::ES_RIGHT},
    {-1, ControlKind::kStatic, "g", 486, 262, 8, 12},
    // The command column.
    {id::kTargetColor, ControlKind::kButton, "Target Color", kColumnX, 2, kColumnW, kColumnH, kTab},
    {id::kSearch, ControlKind::kButton, "Search", kColumnX, 21, kColumnW, kColumnH, kTab},
    {id::kSac, ControlKind::kButton, "S.A.C.", kColumnX, 41, kColumnW, kColumnH, kTab},
    {id::kCalculation, ControlKind::kButton, "Calculation", kColumnX, 60, kColumnW, kColumnH, kTab},
    {id::kSimulation, ControlKind::kButton, "Simulation", kColumnX, 79, kColumnW, kColumnH, kTab},
    {id::kOutput, ControlKind::kButton, "Out put", kColumnX, 98, kColumnW, kColumnH, kTab},
    {id::kTrialColor, ControlKind::kButton, "Trial Color", kColumnX, 117, kColumnW, kColumnH, kTab},
    {id::kFormulaEdit, ControlKind::kButton, "Formula Edit", kColumnX, 136, kColumnW, kColumnH, kTab},
    {id::kWeighingF, ControlKind::kButton, "Weighing(F)", kColumnX, 155, kColumnW, kColumnH, kTab},
    {id::kWeighingS, ControlKind::kButton, "Weighing(S)", kColumnX, 174, kColumnW, kColumnH, kTab},
    {id::kUserDb, ControlKind::kButton, "User DB", kColumnX, 193, kColumnW, kColumnH, kTab},
    {id::kConfig, ControlKind::kButton, "Config..", kColumnX, 221, kColumnW, kColumnH, kTab},
    {id::kDelete, ControlKind::kButton, "Delete.", kColumnX, 240, kColumnW, kColumnH, kTab},
    {id::kExit, ControlKind::kButton, "Exit.", kColumnX, 259, kColumnW, kColumnH, kTab},
    // The data folder: disabled, shown by the opening.
    {id::kDataFolder, ControlKind::kEdit, "", 338, 218, 9, 12, ui::WS_BORDER | ui::WS_DISABLED | ui::ES_AUTOHSCROLL, 0,
     kOff},
    // Kept in the template and hidden: nothing in the window shows them. The hidden statics,
    // the second master combos, the row and image scroll bars and the extra value edit are left
    // out: they can never be reached, and this window keeps no row offset or image index of its
    // own (the other windows keep theirs).
    {id::kAccuracyCheck, ControlKind::kButton, "!", 480, 263, 8, 14, ui::WS_DISABLED, 0, kOff},
    {id::kSubstrate, ControlKind::kButton, "Substrate", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kSetComponents, ControlKind::kButton, "Set Components", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kSimulation2, ControlKind::kButton, "Simulation 2", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kSimulation3, ControlKind::kButton, "Simulation 3", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kCopyTo, ControlKind::kButton, "Copy  To", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
    {id::kColorDifference, ControlKind::kButton, "Color Difference", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kRef, ControlKind::kButton, "Ref.", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kPrimaryData, ControlKind::kButton, "Primary Data", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kSetMode, ControlKind::kButton, "Set Mode", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kIlluminant, ControlKind::kButton, "Illuminant", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kTolerance, ControlKind::kButton, "Tolerance", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kMnl, ControlKind::kButton, "MNL", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kCgOutput, ControlKind::kButton, "CG Output", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kAccuracy, ControlKind::kButton, "Accuracy", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kBrdfMeasuring, ControlKind::kButton, "BRDF Measuring", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kShader, ControlKind::kButton, "Shader", kColumnX, 2, 10, 10, 0, 0, kOff},
    {id::kTotalColorMaterial, ControlKind::kEdit, "", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
    {id::kHidingPower, ControlKind::kEdit, "", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
    {id::kThickness, ControlKind::kEdit, "", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
};
constexpr ui::DialogTemplate kTemplate{
    kTabletWindowId,
    "Tessaline Tablet",
    542,
    278,
    "Meiryo UI",
    12,
    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX | ui::DS_MODALFRAME,
    kControls};

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return platform::text::FromField(field);
}

// The coat type of the sample on screen: a trial is the work's; a candidate is the one it was
// found or computed for, the work's when it carries none. A slot that no search or calculation
// has filled carries none, so a solid work shows as solid before its first result.
int ShownCoatType(const core::WorkRecord& w) {
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps) return w.CoatType;
  core::OutputRecord& out = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  const auto used = [](const auto& ids) {
    return std::any_of(std::begin(ids), std::end(ids), [](int i) { return i >= 0; });
  };
  if (!used(out.Formula.Ids) && !used(out.Slots.Ids) && out.PredictedSpectra[0][0] == 0.0f) return w.CoatType;
  const int own = database::OutputCoatType(out);
  return core::IsCoatFree(own) ? w.CoatType : own;
}

}  // namespace

COrbanthDlgKVRS::COrbanthDlgKVRS(ui::Window parent, Hooks hooks)
    : Dialog(kTemplate, parent),
      hooks_(std::move(hooks)),
      core_(*this, {kTabletWorkPolicy, hooks_.preparations, hooks_.engine, kTabletTimerPeriods}) {}

COrbanthDlgKVRS::~COrbanthDlgKVRS() {
  // A start-up loader still reading is stopped and joined; the core stops its own calculation.
  if (loader_started_ && !startup_done_) {
    calc::StopCalcWorker();
    calc::WaitCalcWorker();
  }
}

void COrbanthDlgKVRS::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, id::kDataFolder, data_folder_);
  ui::DDX_Text(dx, id::kWorkName, work_name_);
  ui::DDX_Text(dx, id::kBatchAmount, batch_amount_);
  ui::DDX_Text(dx, id::kTotalColorMaterial, value_texts_[0]);
  ui::DDX_Text(dx, id::kHidingPower, value_texts_[1]);
  ui::DDX_Text(dx, id::kThickness, value_texts_[2]);
}

bool COrbanthDlgKVRS::OnInitDialog() {
  Dialog::OnInitDialog();
  if (const auto icon = gfx::LoadResource(kTabletWindowIcon)) SetIcon(*icon, true);
  // The defaults go in after the settings are read and before their folders are taken over.
  core::ReadStartupSettings({.all_live_values = true,
                             .open_trace_log = true,
                             .fill_term_captions = true,
                             .before_step = [this](core::StartupStep s) {
                               if (s == core::StartupStep::kFolders) ApplyTabletDefaults(hooks_.data_folder);
                             }});
  core::CurrentLanguage = 0;  // the window opens in English whatever the settings hold
  ResetWorkTablesForStart();
  // A formula edit another window left open does not carry into this one's simulations.
  core::SimulationEditMode = 0;
  startup_done_ = false;
  loader_started_ = false;
  for (auto& word : core::StartupStage) word.store(0);
  core::ProgressTick = 0;
  core::CalcLaunched = 0;
  background_ = gfx::Brush::Solid(kGrey);
  // A missing customer picture leaves the picture panel black.
  if (!customer_picture_.Load(platform::fs::HostPath(kCustomerPicture))) customer_picture_ = gfx::Image{};
  data_folder_ = core::DataFolder;
  GetDlgItem(id::kDataFolder).ShowWindow(ui::SW_SHOW);
  FillCoatTypeCombo();
  // The emptied current work's coat kind and amount show from the start, not only once the
  // loader has finished.
  SyncCoatTypeCombo();
  ShowWork();
  HideSwitchedOffButtons();
  // The loader starts with the opening rather than on the first paint, which follows at once
  // for this modal window; one loader per opening whatever the repaints.
  if (calc::StartStartupLoader(hooks_.loads)) {
    loader_started_ = true;
    gate_.Enter(BusyActivity::kStartupLoader);
    SetTimer(kTabletPollTimer, kTabletStartupPollMs);
  } else {
    startup_done_ = true;
    LoadMasterKeys();
    FillMasterCombos(0);
    SyncMasterCombos();
    ReloadCurrentWork();
  }
  UpdateNavigation();
  return true;
}

bool COrbanthDlgKVRS::PreTranslateMessage(ui::Msg& msg) {
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN) {
    // Enter commits the work name or the amount, and presses no button.
    const ui::Window focus = ui::GetFocus();
    if (focus == GetDlgItem(id::kWorkName)) core_.RunGated([this] { OnKillFocusWorkName(); });
    if (focus == GetDlgItem(id::kBatchAmount)) core_.RunGated([this] { OnKillFocusBatchAmount(); });
    return true;
  }
  return Dialog::PreTranslateMessage(msg);
}

gfx::Brush COrbanthDlgKVRS::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color != ui::CTLCOLOR_DLG) {
    dc.SetBkColor(kGrey);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
  }
  return background_;
}

std::string TabletCaption(int coat_type) {
  const char* coat = core::IsCoatFree(coat_type)    ? "Coat Free"
                     : core::IsTwoCoat(coat_type)   ? "2-Coat"
                     : core::IsSolid(coat_type)     ? "Solid Coat"
                     : core::IsThreeCoat(coat_type) ? "3-Coat"
                     : core::IsCandy(coat_type)     ? "Candy"
                                                    : "";
  return *coat ? std::string(kTabletVersionCaption) + "   " + coat : std::string(kTabletVersionCaption);
}

void COrbanthDlgKVRS::OnPaint() {
  ui::PaintDC paint(*this);
  SetWindowText(TabletCaption(core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType));
  // While a worker runs it writes the outputs and the progress block that the panels read
  // (they are handed over when its status says done): the formula panel shows the progress
  // instead, and the other panels keep what they showed when the run began.
  if (core_.Calc().Active())
    DrawProgress();
  else
    DrawFormulaList();
}

void COrbanthDlgKVRS::OnTimer(std::uintptr_t timer) {
  if (timer == kTabletPollTimer) {
    if (!startup_done_ && loader_started_)
      PollStartup();
    else
      core_.OnPollTimer();
  }
  Dialog::OnTimer(timer);
}

void COrbanthDlgKVRS::PollStartup() {
  DrawStartupPanel();
  if (core::StartupStage[core::kStartupLoaderWord].load(std::memory_order_acquire) == core::kStageWaiting) return;
  calc::WaitCalcWorker();
  if (hooks_.pause) hooks_.pause(1000);  // the completed start-up panel stays on show a moment
  gate_.Leave(BusyActivity::kStartupLoader);
  LoadMasterKeys();
  KillTimer(kTabletPollTimer);
  startup_done_ = true;
  FillMasterCombos(0);
  SyncMasterCombos();
  ReloadCurrentWork();
  UpdateNavigation();
  Invalidate();
}

// --- panels

gfx::Rect COrbanthDlgKVRS::PanelRect(int control) const { return GetDlgItem(control).GetClientRect(); }

void COrbanthDlgKVRS::DrawStartupPanel() {
  ui::Window panel = GetDlgItem(id::kInformationPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  gui::panels::StartupPanelState state;
  for (int i = 0; i < 10; ++i) state.stages[static_cast<std::size_t>(i)] = core::StartupStage[i].load();
  gui::panels::PaintTabletStartupPanel(*dc, panel.GetClientRect(), state, phase_);
}

void COrbanthDlgKVRS::DrawStageProgress(std::string_view title, bool slot_form) {
  if (!IsWindow()) return;
  ui::Window panel = GetDlgItem(id::kInformationPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  const gui::panels::ProgressCombination c = gui::panels::ReadProgressCombination(core::CalcProgressBlock);
  const gfx::Font font = gui::panels::TabletPanelFont(14);
  if (slot_form)
    gui::panels::PaintSlotCombinationPanel(*dc, panel.GetClientRect(), font, c.ids, c.layers, c.classes, title, 1, 1);
  else
    gui::panels::PaintCombinationPanel(*dc, panel.GetClientRect(), font, c.absorption, c.metallic, c.pearl, c.flop,
                                       title, 1, 1);
}

void COrbanthDlgKVRS::DrawBusyText(int kind) {
  const std::unique_ptr<ui::ClientDC> dc = GetDlgItem(id::kInformationPanel).GetDC();
  if (dc) gui::panels::PaintTabletBusyText(*dc, kind, core::CurrentLanguage);
}

void COrbanthDlgKVRS::DrawFormulaList() {
  if (!startup_done_) {
    // The loader is still writing the tables the summary and the graphs read; the customer
    // picture needs none of them.
    DrawStartupPanel();
    DrawPicturePanel();
    return;
  }
  const gui::panels::TabletFormulaView v = FormulaListView();
  ui::Window panel = GetDlgItem(id::kInformationPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (dc) gui::panels::PaintTabletFormulaPanel(*dc, panel.GetClientRect(), v);
  DrawSummaryPanel();
  DrawPicturePanel();
  DrawDifferenceGraph();
  DrawTrialProgressGraph();
}

gui::panels::TabletFormulaView COrbanthDlgKVRS::FormulaListView() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& w = core::WorkTable[work];
  gui::panels::TabletFormulaView v;
  v.shown_step = core::CurrentHistoryStep;
  // No candidate chosen (-1) is shown as such: another candidate's formula or database texts
  // would pass for the chosen one.
  const bool chosen = core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount;
  v.candidate = chosen ? core::CurrentOutput : -1;
  v.decimal_mode = core::CurrentWeightDecimals;
  v.language = core::CurrentLanguage;
  // A work without a coat type shows its candidate's panel (the painter takes a negative one as two-coat).
  v.coat_type =
      core::IsCoatFree(w.CoatType) && chosen ? database::OutputCoatType(core::OutputTable[v.candidate]) : w.CoatType;
  if (v.shown_step >= 0 && v.shown_step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[v.shown_step];
    v.formula = h.Formula;
    v.slots = h.Slots;
    std::copy_n(h.ExtraIds, 10, v.additive_ids.begin());
    std::copy_n(h.ExtraAmounts, 10, v.additive_amounts.begin());
    v.batch = engine::FinalWeight(h);
  } else if (!chosen) {
    v.shown_step = -1;
    std::fill(std::begin(v.formula.Ids), std::end(v.formula.Ids), -1);
    std::fill(std::begin(v.slots.Ids), std::end(v.slots.Ids), -1);
    v.batch = engine::BatchSize(w);
  } else {
    core::OutputRecord& out = core::OutputTable[v.candidate];
    v.shown_step = -1;
    v.formula = out.Formula;
    v.slots = out.Slots;
    std::copy_n(out.ExtraIds, 10, v.additive_ids.begin());
    std::copy_n(out.ExtraAmounts, 10, v.additive_amounts.begin());
    v.batch = engine::BatchSize(w);
    v.has_reflectance = out.PredictedSpectra[0][0] != 0.0f;
    v.origin_mark = out.OutputMark5 == 1 ? 0 : 1;
    v.terms = TabletTerms(out);
    for (int k = 0; k < 5; ++k) v.term_labels[static_cast<std::size_t>(k)] = Text(core::SettingsBlock.TermCaptions[k]);
    // The shown comment is left clean past its end.
    std::fill(std::find(std::begin(out.Comment), std::end(out.Comment), '\0'), std::end(out.Comment), '\0');
    v.comment = Text(out.Comment);
  }
  return v;
}

void COrbanthDlgKVRS::DrawPicturePanel() {
  ui::Window panel = GetDlgItem(id::kPicturePanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  dc->FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  if (!customer_picture_.IsNull())
    dc->BitBlt(0, 0, customer_picture_.Width(), customer_picture_.Height(), customer_picture_, 0, 0, gfx::SRCCOPY);
}

void COrbanthDlgKVRS::DrawTrialProgressGraph() {
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  auto lab = [](const core::Spectrum31& s) {
    core::ColourTriple xyz{}, out{};
    core::SpectrumToXYZ(s, xyz, 2, 1);  // D65, 10 degrees
    core::XYZToLab(xyz, out, 2, 1);
    return out;
  };
  gui::panels::TabletTrialView v;
  v.indicator = core::CurrentIndicator;
  v.current_trial = core::CurrentHistoryStep;
  v.solid = core::IsSolid(ShownCoatType(w));
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 6);
  for (int g = 0; g < n; ++g) v.target[static_cast<std::size_t>(g)] = lab(w.TargetSpectra[g]);
  for (int k = 0; k < 4; ++k) {
    const core::HistoryRecord& h = core::HistoryTable[k];
    auto& step = v.steps[static_cast<std::size_t>(k)];
    step.has_data = h.TrialSpectra[0][0] != 0.0;
    step.kind = h.TrialKind;
    // The record keeps the step's mark in the word that holds, at step 0, the candidate the
    // first batch came from; so only the corrections' bars read it.
    step.selected = k >= 1 && h.StepValue == 1;
    for (int g = 0; g < n; ++g) step.lab[static_cast<std::size_t>(g)] = lab(h.TrialSpectra[g]);
  }
  ui::Window panel = GetDlgItem(id::kGraphPanel2);
  const gfx::Rect r = panel.GetClientRect();
  {
    const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
    if (!dc) return;
    gui::panels::PaintTabletTrialGraph(*dc, {r.right - r.left, r.bottom - r.top}, v);
  }
  // Under each step the target and the step's trial as flake strips in the graph's mapping;
  // steps without a trial are painted too.
  const auto strip = [&](const core::AngleSpectra& sample, int x0, int x1) {
    std::array<core::ColourTriple, 10> xyz{};
    for (int g = 0; g < 10; ++g) core::SpectrumToXYZ(sample[g], xyz[g], 99, 99);
    gui::graphs::PaintFlakeImage(panel, gui::graphs::FlakeStripLayout(r, 450, 400, 0.05f, 0.97f, x0, x1, 240, 360, 400),
                                 sample, xyz, 1, 0);
  };
  for (int k = 0; k < 4; ++k) {
    strip(w.TargetSpectra, 100 * k, 100 * k + 47);
    strip(core::HistoryTable[k].TrialSpectra, 100 * k + 47, 100 * k + 94);
  }
}

// The work's name and the other fields go to their edits when the work changes (ShowWork), not
// at every paint: a transfer here would put back the stored name over one being typed.
void COrbanthDlgKVRS::DrawSummaryPanel() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& w = core::WorkTable[work];
  const int step = core::CurrentHistoryStep;
  const bool trial = step >= 0 && step < core::kHistorySteps;
  const core::OutputRecord& out = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  gui::panels::TabletSummaryView v;
  v.work = work;
  v.work_coat_type = w.CoatType;
  v.shown_coat_type = ShownCoatType(w);
  v.language = core::CurrentLanguage;
  v.data_folder = core::DataFolder;
  v.geometry_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  v.target = &w.TargetSpectra;
  v.sample = trial ? &core::HistoryTable[step].TrialSpectra : &out.PredictedSpectra;
  for (int g = 0; g < v.geometry_count; ++g)
    v.stored_de[g] = trial ? core::HistoryTable[step].ColourValues[g][3] : out.ColourValues[g][3];
  v.graininess = out.TextureValues[9];
  v.show_graininess = !trial && core::TabletOptionSwitches[7] == 1;
  ui::Window panel = GetDlgItem(id::kSummaryPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  const gfx::Rect r = panel.GetClientRect();
  if (dc) gui::panels::PaintTabletSummaryPanel(*dc, {r.right - r.left, r.bottom - r.top}, v);
}

static core::ColourTriple LabOfSpectrum(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

void COrbanthDlgKVRS::DrawDifferenceGraph() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& w = core::WorkTable[work];
  const int step = core::CurrentHistoryStep;
  const bool trial = step >= 0 && step < core::kHistorySteps;
  const core::AngleSpectra& sample =
      trial ? core::HistoryTable[step].TrialSpectra
            : core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].PredictedSpectra;
  gui::panels::TabletDifferenceInput in;
  in.geometry_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < in.geometry_count; ++g) {
    in.target[g] = LabOfSpectrum(w.TargetSpectra[g]);
    in.sample[g] = LabOfSpectrum(sample[g]);
  }
  in.solid = core::IsSolid(ShownCoatType(w));
  in.work_solid = core::IsSolid(w.CoatType);
  in.language = core::CurrentLanguage;
  ui::Window panel = GetDlgItem(id::kGraphPanel1);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  const gfx::Rect r = panel.GetClientRect();
  if (dc) gui::panels::PaintTabletDifferenceGraph(*dc, {r.right - r.left, r.bottom - r.top}, in, difference_field_);
}

// --- EditionHooks

void COrbanthDlgKVRS::StartPollTimer(int period_ms) { SetTimer(kTabletPollTimer, static_cast<unsigned>(period_ms)); }
void COrbanthDlgKVRS::StopPollTimer() { KillTimer(kTabletPollTimer); }

void COrbanthDlgKVRS::DrawProgress() {
  ui::Window panel = GetDlgItem(id::kInformationPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  const int status = core::CalcProgressBlock.CalcStatus.load();
  gui::panels::ProgressView view;
  view.title = TabletProgressCaption(status, core::CurrentLanguage);
  const int coat = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType;
  gui::panels::PaintProgressPanel(*dc, panel.GetClientRect(), gui::panels::TabletPanelFont(16),
                                  gui::panels::TabletProgressTable(coat), core::CalcProgressBlock, view);
}

void COrbanthDlgKVRS::PostProcessResults(int job) {
  const int trial = corrected_trial_;
  corrected_trial_ = -1;
  MarkCorrectedTrialMade(job, trial);
}

bool COrbanthDlgKVRS::CorrectByWeightInWindow(int job) {
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  RunTabletCorrection(job, engine::kTabletCorrectionPolicy,
                      {[this](std::string_view text) { MessageBox(text); }, [this] { DrawFormulaList(); },
                       // Dialog 160, which shows the level the run left in FinalDeLevel.
                       [](std::string_view, std::string_view) {
                         gui::CMessage warning;
                         warning.DoModal();
                       }});
  return true;
}

// While a worker runs the button says that a press stops it, as in the other windows.
void COrbanthDlgKVRS::SetCalculationButtonText(std::string_view text) { SetDlgItemText(id::kCalculation, text); }
// A run that failed or was stopped from elsewhere says so in a box, as in the other windows:
// its text on the progress panel would be painted over at once by the reloaded work.
void COrbanthDlgKVRS::ShowMessage(std::string_view text) {
  // The refusal of a press without a target speaks this window's two languages, and no other.
  if (text == "Nothing Target Information.") {
    if (core::CurrentLanguage == core::kLanguageJapanese) MessageBox("ターゲット情報が設定されていません.");
    if (core::CurrentLanguage == core::kLanguageEnglish) MessageBox(text);
    return;
  }
  // A run stopped from elsewhere says what the button's stop writes on the panel.
  if (text == TabletProgressCaption(core::kCalcStopped, core::kLanguageEnglish)) {
    MessageBox(TabletProgressCaption(core::kCalcStopped, core::CurrentLanguage));
    return;
  }
  MessageBox(text);
}

// No sample pictures are loaded with the work: the summary paints its appearance images from the
// spectra and the picture panel shows only the customer picture, so nothing here would show them.
void COrbanthDlgKVRS::ReloadCurrentWork() {
  core_.Work().Reload();
  core_.Work().PickShownStep();
  SyncCoatTypeCombo();
  ShowWork();
}

void COrbanthDlgKVRS::ShowWork() {
  core::WorkRecord& w = engine::CurrentJob();
  work_name_ = Text(w.Name);
  batch_amount_ = platform::text::Format(core::CurrentWeightDecimals == 1 ? "%6.2f" : "%6.1f", engine::BatchSize(w));
  UpdateData(false);
}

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

// --- handlers: the map gates those that change the work

void COrbanthDlgKVRS::OnCalculation() {
  if (!startup_done_) return;
  const bool running = core_.Calc().Active();
  if (!running && gate_.Busy()) return;  // only a running calculation is reached while busy
  if (!running && !StepPastMeasuredTrial()) return;
  // Only a correction's worker makes the step it runs into; a formulation leaves the step shown alone.
  const bool formulation = !running && FormulatesOnly(core::CurrentWork);
  core_.OnCalculation(core::CurrentWork);
  if (!running && !formulation && core_.Calc().Active()) corrected_trial_ = core::CurrentHistoryStep;
  if (!core_.Calc().Active()) {
    DrawBusyText(0);
    DrawFormulaList();
  }
  UpdateNavigation();
}

std::string_view TabletProgressCaption(int status, int language) {
  const bool japanese = language == core::kLanguageJapanese;
  switch (status) {
    case core::kCalcRunning:
      return japanese ? "修正計算実行中..." : "Correction Progressing...";
    case core::kCalcDone:
      return japanese ? "計算完了" : "Calculate Completed";
    case core::kCalcStopped:
      // One text for a stopped run, whether the button or the poll finds it.
      return japanese ? "計算中断!!" : "Terminate Calculation!!";
    case core::kCalcFailed:
      return "Can not Calculation!!";
    default:
      return {};
  }
}

// A measured step is corrected into the step after it, never into itself: the press first
// moves on, unless the next step is measured too or the pager can go no further.
bool COrbanthDlgKVRS::StepPastMeasuredTrial() {
  const int t = core::CurrentHistoryStep;
  if (t < 0 || t >= core::kHistorySteps || core::HistoryTable[t].TrialKind != 2) return true;
  if (t + 1 < core::kHistorySteps && core::HistoryTable[t + 1].TrialSpectra[0][0] == 0.0) OnNextHistory();
  if (core::CurrentHistoryStep != t) return true;
  // The refusal speaks this window's two languages and no other.
  if (core::CurrentLanguage == core::kLanguageJapanese)
    MessageBox("指定の履歴位置は既に計測データが存在します. 履歴位置を変更して下さい.");
  else if (core::CurrentLanguage == core::kLanguageEnglish)
    MessageBox("Your histry position already measured. Please move to right history position.");
  return false;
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

void COrbanthDlgKVRS::OnKillFocusBatchAmount() {
  const std::string before = batch_amount_;
  UpdateData(true);
  // Focus leaving the edit with nothing typed keeps what the shown step weighed.
  if (batch_amount_ == before) return;
  std::string typed = batch_amount_;
  // The kept value has the decimals the amount is shown with.
  const char* const format = core::CurrentWeightDecimals == 1 ? "%6.2f" : "%6.1f";
  // A text that is no weight (no number, a negative one, longer than the edit's 15 characters)
  // is refused and the batch stays.
  if (batch_amount_ != before && !ui::TakeTypedNumber(typed, before, ui::kWeightRange.Chars(15).Shown(format))) {
    batch_amount_ = before;
    return UpdateData(false), void();
  }
  batch_amount_ = platform::text::Format(format, platform::text::ParseNumber(typed).value_or(0.0));
  const double v = platform::text::LeadingDouble(batch_amount_);
  engine::BatchSize(engine::CurrentJob()) = v;
  const int step = core::CurrentHistoryStep;
  if (step >= 0 && step < core::kHistorySteps) engine::FinalWeight(core::HistoryTable[step]) = v;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  if (step >= 0 && step < core::kHistorySteps) core::AccessHistoryData(core::CurrentWork, step, core::kHistoryWrite);
  UpdateData(false);
  DrawFormulaList();
}

void COrbanthDlgKVRS::OnWeighingF() { Weigh(0); }
void COrbanthDlgKVRS::OnWeighingS() { Weigh(1); }

void COrbanthDlgKVRS::Weigh(int coat) {
  if (!startup_done_) return;
  DrawBusyText(4);
  LaunchWeighing(kTabletWeighing, coat,
                 {hooks_.weigh, [this](std::string_view text) { MessageBox(text); }, [this] { Invalidate(); }});
  DrawBusyText(0);
  DrawFormulaList();
  UpdateNavigation();
  // The weighing itself repaints only when it weighed or gave a candidate back; a missing scale
  // or a cancel would leave the window as the busy text drew it.
  Invalidate();
}

TabletSearchView COrbanthDlgKVRS::SearchView() {
  return {[this] { DrawFormulaList(); }, [this](int kind) { DrawBusyText(kind); },
          [this](std::string_view text) { MessageBox(text); },
          [this](double amount) {
            batch_amount_ = platform::text::Format("%6.1f", amount);
            UpdateData(false);
          }};
}

// Both searches write the outputs a worker also writes: not while one runs.
void COrbanthDlgKVRS::OnSearch() {
  if (!startup_done_ || core_.Calc().Active()) return;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    TabletSearchToOutputs(core::CurrentWork, SearchView());
  }
  // Also after an unreadable hit: the outputs were cleared and partly refilled, on file too,
  // and a window still showing the old ones would offer candidates that no longer exist.
  DrawBusyText(0);
  Invalidate();
  UpdateNavigation();
}

void COrbanthDlgKVRS::OnSearchAndCorrect() {
  if (!startup_done_ || core_.Calc().Active()) return;
  int hits = 0;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    hits = TabletSearchForCorrection(core::CurrentWork, SearchView());
  }
  if (hits == 0 || !core_.Calc().StartSearchAndCorrectionThread(core::CurrentWork)) {
    DrawBusyText(0);
    return;
  }
  DrawProgress();
}

void COrbanthDlgKVRS::OnAccuracyCheck() { ShowAccuracyCheck(); }

int COrbanthDlgKVRS::ShowAccuracyCheck() {
  const int ready = core::ReferenceCorrectionSwitch.load();
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    MessageBox(TabletAccuracyText(TabletAccuracySurvey([](const core::GroupedFormula& f, core::AngleSpectra& result,
                                                          const core::AngleSpectra& substrate, int coat_type) {
      engine::SimulateReflectanceByCoatType(engine::GroupsOf(f), result, substrate, coat_type);
    })));
  }
  core::ReferenceCorrectionSwitch.store(ready);
  return ready;
}

void COrbanthDlgKVRS::OnKillFocusDataFolder() {
  UpdateData(true);
  const std::string folder = data_folder_.substr(0, 255);
  // The same folder again starts nothing over: opening again would only reload what is shown
  // and put the window back on its first work.
  if (folder == core::DataFolder) return;
  SwitchDataFolder(folder);
  OnInitDialog();
  Invalidate();
}

void COrbanthDlgKVRS::OnDelete() {
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  ClearStoredWork(work);
  // The edition's delete switch makes an emptied work a solid one (off in the tablet defaults).
  if (core::TabletOptionSwitches[9] == 1) {
    core::WorkTable[work].CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
    core::AccessTargetData(work, core::kTargetWrite);
  }
  SyncMasterCombos();  // the emptied work names no car maker: both combos on their free entries
  ReloadCurrentWork();
  DrawFormulaList();
  UpdateNavigation();
  Invalidate();
}

void COrbanthDlgKVRS::OnCandidate() {
  core::CandidateDialogMode = 0;
  gui::candidates::RunCandidateTablet();
  DrawFormulaList();
  UpdateNavigation();
  Invalidate();
}

void COrbanthDlgKVRS::OnHistory() {
  OnHistoryCommand(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1), HistoryList::kTablet);
  DrawTrialProgressGraph();
}

void COrbanthDlgKVRS::OnUserDb() {
  gui::db::RunUserDatabase(*this);  // what it loads into the work it has stored
  // Every pager button, not the trial "<" alone: the dialog can give the work another step or
  // candidate, and a button left as it was would page to one that is not there.
  DrawFormulaList();
  UpdateNavigation();
  Invalidate();
}

void COrbanthDlgKVRS::OnConfig() {
  gui::conditions::RunOption(*this);
  Invalidate();
}

void COrbanthDlgKVRS::OnOutput() { PrintTabletFormulation(); }

// --- measurement, colorant selection, formula edit and simulation

namespace {

int CurrentWorkIndex() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }

// The instruments the compact measure dialog reads.
bool CompactInstrument(int model) { return instruments::IsThreeAngleModel(model) || instruments::IsTriEffect(model); }

constexpr int kBusyPreparing = 3, kBusyCommunicating = 4;

}  // namespace

// The measurement window for instrument 12, the compact measure dialog for the ones it reads;
// any other instrument measures nothing.
int COrbanthDlgKVRS::RunMeasurementDialog() {
  const int model = core::CurrentInstrumentModel;
  if (instruments::IsBykMacI(model)) {
    return gui::measurement::RunMeasureDialog(*this);
  }
  if (CompactInstrument(model)) {
    return gui::readings::RunCompactMeasureTablet(*this);
  }
  return ui::IDCANCEL;
}

// Every stored step is compared with the new target under D65 and 10 degrees; with the
// correction type 2 the reading is the first trial as well. No sample pictures are loaded after
// a reading, here or in Trial Color: no panel of this window shows them (its picture panel
// holds the customer picture) and no other window reads this window's.
void COrbanthDlgKVRS::OnTargetColor() {
  if (!startup_done_) return;
  const int work = CurrentWorkIndex();
  DrawBusyText(kBusyCommunicating);
  char measured[64] = {};
  bool taken = false;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    taken = MeasureWorkTarget(
        work, [this] { return RunMeasurementDialog(); }, true, measured);
  }
  if (taken) core::AccessTargetData(work, core::kTargetWrite);
  DrawBusyText(0);
  UpdateNavigation();
  Invalidate();
}

// A reading of the candidate view makes the first batch: the work takes the candidate's coat
// type when it has none, an empty step 0 its formula, and step 0 the work's amount.
void COrbanthDlgKVRS::OnTrialColor() {
  if (!startup_done_) return;
  const int work = CurrentWorkIndex();
  const std::string name = ShownSamplePicturePath(work);
  DrawBusyText(kBusyCommunicating);
  TrialMeasure taken = TrialMeasure::kCancelled;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    taken = MeasureShownTrial(
        work, [this] { return RunMeasurementDialog(); },
        {.coat_type_only_when_unset = true, .first_batch_amount_from_work = true, .sample_name = name});
  }
  DrawBusyText(0);
  if (taken == TrialMeasure::kTakenAsFirstBatch) {
    UpdateNavigation();
    GetDlgItem(id::kPreviousCandidate).EnableWindow(false);
    GetDlgItem(id::kNextCandidate).EnableWindow(false);
    GetDlgItem(id::kCandidate).EnableWindow(false);
    GetDlgItem(id::kFormulaEdit).EnableWindow(true);
  }
  if (taken != TrialMeasure::kCancelled) DrawFormulaList();
  Invalidate();
}

// The substrate is read with the compact dialog, which stays the instrument in use.
void COrbanthDlgKVRS::OnSubstrate() {
  if (!startup_done_) return;
  bool taken = false;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    taken = MeasureWorkSubstrate(CurrentWorkIndex(), [this] {
      core::CurrentInstrumentModel = 19;
      return gui::readings::RunCompactMeasureTablet(*this);
    });
  }
  if (!taken) return;
  DrawSummaryPanel();
  DrawPicturePanel();
}

void COrbanthDlgKVRS::OnSetComponents() {
  if (!startup_done_) return;
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  // A correction's selection works with the base data and the appearance data the target holds.
  if (core::CurrentHistoryStep >= 1) {
    if (core::BaseDataReady.load() == 0) {
      engine::CalculateBaseData();
      core::BaseDataReady.store(1);
    }
    const int kind = TabletTextureKind(CurrentWorkIndex(), core::CurrentOutput);
    if (kind >= 0) core::TextureKind = kind;
  }
  RunSetComponents(CurrentWorkIndex(), core::CurrentHistoryStep,
                   {.evaluate_trials = true,
                    .trial_textures = true,
                    .coat_type = TabletCoatType(CurrentWorkIndex(), core::CurrentOutput)},
                   [this] {
                     if (core::CurrentLanguage == core::kLanguageEnglish) MessageBox("Nothing Target Information.");
                     if (core::CurrentLanguage == core::kLanguageJapanese)
                       MessageBox("ターゲット情報が設定されていません.");
                   });
}

void COrbanthDlgKVRS::OnFormulaEdit() { RunShownSimulationButton(id::kFormulaEdit); }
void COrbanthDlgKVRS::OnSimulation() { RunShownSimulationButton(id::kSimulation); }
void COrbanthDlgKVRS::OnSimulation2() { RunShownSimulationButton(id::kSimulation2); }
void COrbanthDlgKVRS::OnSimulation3() { RunShownSimulationButton(id::kSimulation3); }

// The compact simulation dialog on the shown candidate or step. Formula Edit stores the edited
// formula as it is; the simulations predict it again. Simulation 2 and 3 open the dialog in
// whichever mode it was left; Simulation 3 predicts a candidate in the work's own coat type and
// keeps the window out of sight meanwhile.
void COrbanthDlgKVRS::RunShownSimulationButton(int button) {
  if (!startup_done_) return;
  const bool edit = button == id::kFormulaEdit;
  const bool first = edit || button == id::kSimulation;  // busy text, amount shown
  DrawFormulaList();
  if (first) DrawBusyText(kBusyPreparing);
  const ShownSimulationPolicy policy{.hide_window = button == id::kSimulation3,
                                     .candidate_coat_type = button != id::kSimulation3,
                                     .evaluate = !edit,
                                     .appearance = true,
                                     .repredict = !edit,
                                     .step_amount_to_work = first};
  const std::function<int()> run = edit ? &gui::simulation::RunCompactFormulaEdit
                                   : button == id::kSimulation
                                       ? &gui::simulation::RunCompactSimulation
                                       : std::function<int()>(&gui::simulation::RunCompactSimulationAsSet);
  const bool candidate = core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps;
  int answer = ui::IDCANCEL;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    answer = RunShownSimulation(*this, CurrentWorkIndex(), run, policy);
  }
  // The dialog leaves a candidate's new batch in the work: it is stored with the candidate, so
  // that the grams typed are still the grams shown when the work is opened again.
  if (answer == ui::IDOK && candidate) core::AccessTargetData(CurrentWorkIndex(), core::kTargetWrite);
  if (first) {
    // The amount after these dialogs has one decimal, whatever the amount format.
    batch_amount_ = platform::text::Format("%6.1f", engine::BatchSize(engine::CurrentJob()));
    UpdateData(false);
  }
  DrawBusyText(0);
  DrawFormulaList();
}

void COrbanthDlgKVRS::OnCopyTo() {
  if (!startup_done_) return;
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  const std::optional<int> destination = gui::pickers::RunMasterPickerByk() == ui::IDOK
                                             ? std::optional<int>(core::MasterPickerArgs.PickedNumber)
                                             : std::nullopt;
  if (AskAndCopyWork(*this, CurrentWorkIndex(), destination, {.say_completed = true}) == CopyToOutcome::kFailed) return;
  UpdateNavigation();
}

// --- the tool buttons the template keeps hidden

void COrbanthDlgKVRS::OnColorDifference() {
  if (!startup_done_) return;
  core::AccessTargetData(CurrentWorkIndex(), core::kTargetReadBuffers);
  DrawFormulaList();
  gui::colordiff::RunColourDifferenceViewer();
  core::ReportType = core::kFormulaReport;
  DrawFormulaList();
}

// The folder of a chosen data-folder marker; the window starts again on it.
void COrbanthDlgKVRS::OnBrowseDataFolder() {
  const std::optional<std::string> folder = PickMarkedDataFolder();
  // As with the typed folder: the one in use again would only reload what is shown and put
  // the window back on its first work.
  if (!folder || *folder == core::DataFolder) return;
  SwitchDataFolder(*folder);
  OnInitDialog();
  Invalidate();
}

void COrbanthDlgKVRS::OnPrimaryData() {
  if (!startup_done_) return;
  // The editor reloads the primary data and clears the base data after itself.
  gui::primarydata::RunLockedPrimaryDataEditor(*this);
}

void COrbanthDlgKVRS::OnSetMode() {
  if (!startup_done_) return;
  const int work = CurrentWorkIndex();
  core::AccessTargetData(work, core::kTargetReadBuffers);
  EditSetMode(work);
  Invalidate();
}

void COrbanthDlgKVRS::OnIlluminant() { EditIlluminant(); }

void COrbanthDlgKVRS::OnTolerance() {
  if (startup_done_) gui::tolerance::EditStoredWorkTolerance(CurrentWorkIndex());
}

void COrbanthDlgKVRS::OnCgOutput() {
  if (!startup_done_) return;
  ExportShownMaterial(core::CurrentHistoryStep, core::CurrentOutput, core::MeasureConditions.InstrumentBandCount, 0);
}

// Compares the target with the measured trial of the shown step; without one there is nothing
// to compare.
void COrbanthDlgKVRS::OnAccuracy() {
  if (!startup_done_) return;
  const int step = core::CurrentHistoryStep;
  if (step < 0 || step >= core::kHistorySteps || core::HistoryTable[step].TrialKind != 2) return;
  // The check draws no pictures and reads no histograms, so only the band values of the images
  // go with it. A multi-layer work hands its own slot structure: a code left from an earlier
  // work would run its formula through another model.
  gui::primarydata::FillAccuracyFromWork();
  // A work of no coat type yet is judged as the two-coat structure here, which the
  // grouped formula it holds is.
  if (core::WorkTable[core::CurrentWork].CoatType == core::kNoCoatType)
    core::AccuracyInput.StructureCode = core::CoatCodeFromCoatType(core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat));
  gui::primarydata::RunAccuracyCheck();
}

void COrbanthDlgKVRS::OnBrdfMeasuring() { gui::gonio::RunMeasureVarDialog(); }

void COrbanthDlgKVRS::OnShader() {
  if (startup_done_) ShowShownInShader();
}

void COrbanthDlgKVRS::OnExit() { OnCancel(); }

const ui::MessageMap* COrbanthDlgKVRS::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgKVRS>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&COrbanthDlgKVRS::OnPaint),
          M::Timer(&COrbanthDlgKVRS::OnTimer),
          M::CtlColor(&COrbanthDlgKVRS::OnCtlColor),
          M::Gated(M::Clicked(id::kExit, &COrbanthDlgKVRS::OnExit)),
          M::Gated(M::Clicked(id::kPreviousWork, &COrbanthDlgKVRS::OnPreviousWork)),
          M::Gated(M::Clicked(id::kNextWork, &COrbanthDlgKVRS::OnNextWork)),
          M::Gated(M::Clicked(id::kPreviousCandidate, &COrbanthDlgKVRS::OnPreviousCandidate)),
          M::Gated(M::Clicked(id::kNextCandidate, &COrbanthDlgKVRS::OnNextCandidate)),
          M::Gated(M::Clicked(id::kPreviousHistory, &COrbanthDlgKVRS::OnPreviousHistory)),
          M::Gated(M::Clicked(id::kNextHistory, &COrbanthDlgKVRS::OnNextHistory)),
          M::Gated(M::KillFocus(id::kBatchAmount, &COrbanthDlgKVRS::OnKillFocusBatchAmount)),
          M::Gated(M::KillFocus(id::kDataFolder, &COrbanthDlgKVRS::OnKillFocusDataFolder)),
          M::Gated(M::Clicked(id::kWeighingF, &COrbanthDlgKVRS::OnWeighingF)),
          M::Gated(M::Clicked(id::kWeighingS, &COrbanthDlgKVRS::OnWeighingS)),
          M::Gated(M::Clicked(id::kTargetColor, &COrbanthDlgKVRS::OnTargetColor)),
          M::Gated(M::Clicked(id::kTrialColor, &COrbanthDlgKVRS::OnTrialColor)),
          M::Gated(M::Clicked(id::kSubstrate, &COrbanthDlgKVRS::OnSubstrate)),
          M::Gated(M::Clicked(id::kSetComponents, &COrbanthDlgKVRS::OnSetComponents)),
          M::Gated(M::Clicked(id::kFormulaEdit, &COrbanthDlgKVRS::OnFormulaEdit)),
          M::Gated(M::Clicked(id::kSimulation, &COrbanthDlgKVRS::OnSimulation)),
          M::Gated(M::Clicked(id::kSimulation2, &COrbanthDlgKVRS::OnSimulation2)),
          M::Gated(M::Clicked(id::kSimulation3, &COrbanthDlgKVRS::OnSimulation3)),
          M::Gated(M::Clicked(id::kCopyTo, &COrbanthDlgKVRS::OnCopyTo)),
          M::Gated(M::Clicked(id::kColorDifference, &COrbanthDlgKVRS::OnColorDifference)),
          M::Gated(M::Clicked(id::kRef, &COrbanthDlgKVRS::OnBrowseDataFolder)),
          M::Gated(M::Clicked(id::kPrimaryData, &COrbanthDlgKVRS::OnPrimaryData)),
          M::Gated(M::Clicked(id::kSetMode, &COrbanthDlgKVRS::OnSetMode)),
          M::Gated(M::Clicked(id::kIlluminant, &COrbanthDlgKVRS::OnIlluminant)),
          M::Gated(M::Clicked(id::kTolerance, &COrbanthDlgKVRS::OnTolerance)),
          M::Clicked(id::kMnl, &COrbanthDlgKVRS::OnMnl),
          M::Gated(M::Clicked(id::kCgOutput, &COrbanthDlgKVRS::OnCgOutput)),
          M::Gated(M::Clicked(id::kAccuracy, &COrbanthDlgKVRS::OnAccuracy)),
          M::Gated(M::Clicked(id::kBrdfMeasuring, &COrbanthDlgKVRS::OnBrdfMeasuring)),
          M::Gated(M::Clicked(id::kShader, &COrbanthDlgKVRS::OnShader)),
          M::Gated(M::Clicked(id::kUserDb, &COrbanthDlgKVRS::OnUserDb)),
          M::Gated(M::Clicked(id::kSearch, &COrbanthDlgKVRS::OnSearch)),
          M::Gated(M::Clicked(id::kSac, &COrbanthDlgKVRS::OnSearchAndCorrect)),
          M::Gated(M::Clicked(id::kAccuracyCheck, &COrbanthDlgKVRS::OnAccuracyCheck)),
          M::Gated(M::Clicked(id::kConfig, &COrbanthDlgKVRS::OnConfig)),
          M::Gated(M::Clicked(id::kCandidate, &COrbanthDlgKVRS::OnCandidate)),
          M::Gated(M::Clicked(id::kHistory, &COrbanthDlgKVRS::OnHistory)),
          M::Gated(M::Clicked(id::kOutput, &COrbanthDlgKVRS::OnOutput)),
          M::Gated(M::Clicked(id::kDelete, &COrbanthDlgKVRS::OnDelete)),
          M::Gated(M::Clicked(id::kWorkList, &COrbanthDlgKVRS::OnWorkList)),
          M::Gated(M::KillFocus(id::kTotalColorMaterial, &COrbanthDlgKVRS::OnKillFocusTotalColorMaterial)),
          M::Gated(M::KillFocus(id::kHidingPower, &COrbanthDlgKVRS::OnKillFocusHidingPower)),
          M::Gated(M::KillFocus(id::kThickness, &COrbanthDlgKVRS::OnKillFocusThickness)),
          M::Gated(M::Clicked(id::kNewWork, &COrbanthDlgKVRS::OnNewWork)),
          M::Gated(M::KillFocus(id::kWorkName, &COrbanthDlgKVRS::OnKillFocusWorkName)),
          M::Gated(M::SelChange(id::kCoatType, &COrbanthDlgKVRS::OnSelChangeCoatType)),
          M::Gated(M::SelChange(id::kCarMaker, &COrbanthDlgKVRS::OnSelChangeCarMaker)),
          M::Gated(M::SelChange(id::kColorCode, &COrbanthDlgKVRS::OnSelChangeColorCode)),
          M::Gated(M::Mouse(ui::WM_LBUTTONDBLCLK, &COrbanthDlgKVRS::OnLButtonDblClk)),
          M::Gated(M::Mouse(ui::WM_RBUTTONUP, &COrbanthDlgKVRS::OnRButtonUp)),
      });
  return &map;
}

int TabletCoatType(int job, int candidate) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(job, 0, core::kWorkCount - 1)];
  return core::IsCoatFree(w.CoatType)
             ? database::OutputCoatType(core::OutputTable[std::clamp(candidate, 0, core::kOutputCount - 1)])
             : w.CoatType;
}

int TabletTextureKind(int job, int candidate) {
  if (job < 0 || job >= core::kWorkCount) return -1;
  const core::WorkRecord& w = core::WorkTable[job];
  if (core::IsSolid(TabletCoatType(job, candidate))) return 0;
  if (w.TargetSpectra[0][0] == 0.0) return -1;
  const bool image = w.ImageStats.Rows[0][0][0] != 0.0f;
  const bool texture = w.TextureValues[core::kTextureSg15] != 0.0f;
  return image ? (texture ? 2 : 1) : (texture ? 3 : 0);
}

int TabletFormulationMode(int job, int candidate) {
  if (job < 0 || job >= core::kWorkCount) return -1;
  if (!core::IsCoatFree(core::WorkTable[job].CoatType)) return StandardFormulationMode(job);
  const int shown = database::OutputCoatType(core::OutputTable[std::clamp(candidate, 0, core::kOutputCount - 1)]);
  return StandardFormulationMode(
      job, 0, core::GroupedCoatTypeOf(core::IsSolid(shown) ? core::CoatFamily::kSolid : core::CoatFamily::kTwoCoat));
}

int COrbanthDlgKVRS::ChooseFormulationMode(int job) { return TabletFormulationMode(job, core::CurrentOutput); }

// A press that neither corrects nor converts formulates from the candidates again, as the
// window's launch rules have it, rather than ending in a repaint: a press always does something
// the colourist can see, and only the candidates are remade, the steps stay as they are.
bool COrbanthDlgKVRS::FormulatesOnly(int /*job*/) {
  const int t = core::CurrentHistoryStep;
  if (t < 0 || t >= core::kHistorySteps) return false;
  return core::HistoryTable[t > 0 ? t - 1 : 0].TrialKind != 2;
}

void COrbanthDlgKVRS::StoreDeclinedRun(int job) {
  core::WriteOutputsFirstImageOnly(job);
  ReloadCurrentWork();
}

// This window matches what the target carries, whatever the trial before it carries.
int COrbanthDlgKVRS::TextureKindOf(int job, int /*trial*/) { return TabletTextureKind(job, core::CurrentOutput); }

void ApplyTabletDefaults(const std::string& data_folder) {
  if (!data_folder.empty()) {
    platform::text::CopyToField(data_folder, core::SettingsBlock.DataFolderSetting);
    platform::text::CopyToField(data_folder, core::SettingsBlock.PrimaryDataFolderSetting);
  }
  core::TabletOptionA = 1;
  core::TabletOptionB = 1;
  std::fill(std::begin(core::TabletOptionSwitches), std::end(core::TabletOptionSwitches), 1);
  core::TabletOptionSwitches[9] = 0;
  core::TabletOptionSwitches[15] = 200;
  core::TabletOptionSwitches[19] = 4;  // the car maker goes to the fifth search text
  core::TabletOptionSwitches[20] = 0;  // the colour code to the first
  std::fill(std::begin(core::CoatTypeChoices), std::end(core::CoatTypeChoices), 0);
  for (int code : {0, 1, 2, 3, 4, 9}) core::CoatTypeChoices[code] = 1;
  core::TabletCalculationEnabled = 1;
}

int RunTabletMainWindow() {
  COrbanthDlgKVRS window;
  return window.DoModal();
}

}  // namespace app
