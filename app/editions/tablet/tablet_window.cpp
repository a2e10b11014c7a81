#include "app/editions/tablet/tablet_window.h"

#include <algorithm>
#include <optional>

#include "app/editions/tablet/tablet_accuracy.h"
#include "app/editions/tablet/tablet_print.h"
#include "app/editions/tablet/tablet_window_shared.h"
#include "app/mainwindow/tools/copy_to.h"
#include "app/mainwindow/tools/data_folder_change.h"
#include "app/mainwindow/tools/data_folder_switch.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/sample_pictures.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "app/mainwindow/tools/work_clear.h"
#include "calc/calc_worker.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/startup_settings.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/report_type.h"
#include "core/data/state/startup_stage.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/conditions/open.h"
#include "gui/database/open.h"
#include "gui/gonio/open.h"
#include "gui/panels/spectral_graph_panel.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/accuracy_data.h"
#include "gui/primarydata/open.h"
#include "gui/tolerance/open.h"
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
using tablet::CurrentWorkIndex;
using tablet::Text;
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
    // Hidden, as the template has them.
    {id::kIlluminantText, ControlKind::kStatic, "", kColumnX, 2, 10, 10, ui::SS_CENTER | ui::WS_DISABLED, 0, kOff},
    {id::kTypeText, ControlKind::kStatic, "", kColumnX, 2, 10, 10, ui::SS_CENTER | ui::WS_DISABLED, 0, kOff},
    {id::kExtraValue, ControlKind::kEdit, "", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
    {id::kPreviousAlt, ControlKind::kButton, "<", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
    {id::kNextAlt, ControlKind::kButton, ">", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
    {-1, ControlKind::kStatic, "Car Maker", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
    {id::kMakerList, ControlKind::kComboBox, "", kColumnX, 2, 10, 60, ui::CBS_DROPDOWNLIST | ui::WS_DISABLED, 0, kOff},
    {-1, ControlKind::kStatic, "Color Code", kColumnX, 2, 10, 10, ui::WS_DISABLED, 0, kOff},
    {id::kColorCodeList, ControlKind::kComboBox, "", kColumnX, 2, 10, 60, ui::CBS_DROPDOWNLIST | ui::WS_DISABLED, 0,
     kOff},
    {id::kGeometryBar, ControlKind::kScrollBar, "", kColumnX, 2, 10, 40, ui::SBS_VERT | ui::WS_DISABLED, 0, kOff},
    {id::kImageBar, ControlKind::kScrollBar, "", kColumnX, 2, 40, 10, ui::SBS_HORZ | ui::WS_DISABLED, 0, kOff},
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
  ui::DDX_Text(dx, id::kIlluminantText, illuminant_text_);
  ui::DDX_Text(dx, id::kTypeText, type_text_);
  ui::DDX_Text(dx, id::kExtraValue, value_texts_[3]);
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
  core::CurrentLanguage = core::kLanguageEnglish;  // the window opens in English whatever the settings hold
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
  // The hidden bars: the geometries five to a page, the image angles of the measuring type;
  // each disabled when its range fits one page.
  ui::ScrollInfo bar;
  bar.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  bar.nMax = std::max(core::MeasureConditions.GeometryCount - 1, 0);
  bar.nPage = 5;
  GetDlgItem<ui::ScrollBar>(id::kGeometryBar).SetScrollInfo(bar);
  bar.nMax = gui::panels::LastImageAngle(core::MeasureConditions.MeasureType);
  bar.nPage = 1;
  GetDlgItem<ui::ScrollBar>(id::kImageBar).SetScrollInfo(bar);
  row_offset_ = image_index_ = 0;
  data_folder_ = core::DataFolder;
  GetDlgItem(id::kDataFolder).ShowWindow(ui::SW_SHOW);
  FillCoatTypeCombo();
  // The emptied current work's coat kind and amount show from the start, not only once the
  // loader has finished.
  SyncCoatTypeCombo();
  ShowWork();
  HideSwitchedOffButtons();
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
  // The first paint of each opening starts the loader; a repaint while it reads, or once it
  // has been taken over, starts no other.
  if (!startup_done_ && !loader_started_) StartLoader();
}

void COrbanthDlgKVRS::StartLoader() {
  if (calc::StartStartupLoader(hooks_.loads)) {
    loader_started_ = true;
    gate_.Enter(BusyActivity::kStartupLoader);
    SetTimer(kTabletPollTimer, kTabletStartupPollMs);
    return;
  }
  // Another run holds the one worker: the window goes on with the tables as they stand.
  startup_done_ = true;
  LoadMasterKeys();
  FillMasterCombos(0);
  SyncMasterCombos();
  ReloadCurrentWork();
  UpdateNavigation();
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

// --- EditionHooks

void COrbanthDlgKVRS::StartPollTimer(int period_ms) { SetTimer(kTabletPollTimer, static_cast<unsigned>(period_ms)); }
void COrbanthDlgKVRS::StopPollTimer() { KillTimer(kTabletPollTimer); }

// While a worker runs the button says that a press stops it, as in the other windows.
void COrbanthDlgKVRS::SetCalculationButtonText(std::string_view text) { SetDlgItemText(id::kCalculation, text); }
// A run that failed or was stopped from elsewhere says so in a box, as in the other windows:
// its text on the progress panel would be painted over at once by the reloaded work.
void COrbanthDlgKVRS::ShowMessage(std::string_view text) {
  // The refusal of a press without a target speaks this window's two languages, and no other.
  if (text == kTabletNoTargetRefusal.english) {
    if (const std::string_view said = kTabletNoTargetRefusal.Spoken(); !said.empty()) MessageBox(said);
    return;
  }
  // A run stopped from elsewhere says what the button's stop writes on the panel.
  if (text == kTabletStoppedCaption.english) {
    MessageBox(kTabletStoppedCaption.Current());
    return;
  }
  MessageBox(text);
}

void COrbanthDlgKVRS::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != id::kGeometryBar) return;
  const int g = core::MeasureConditions.GeometryCount;
  int next = ui::ScrollTarget(code, pos, row_offset_, 5, g - 1).value_or(row_offset_);
  next = std::clamp(next, 0, std::max(0, g - 5));
  if (next == row_offset_) return;
  row_offset_ = next;
  bar.SetScrollPos(next);
  DrawSummaryPanel();
}

void COrbanthDlgKVRS::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != id::kImageBar) return;
  if (code == ui::SB_LINERIGHT || code == ui::SB_PAGERIGHT)
    ++image_index_;
  else if (code == ui::SB_THUMBTRACK || code == ui::SB_THUMBPOSITION)
    image_index_ = pos;
  else
    image_index_ = std::max(image_index_ - 1, 0);
  bar.SetScrollPos(image_index_);
  DrawPicturePanel();
}

// The sample pictures come with the work, although no panel shows them: the summary paints its
// appearance images from the spectra and the picture panel shows only the customer picture.
void COrbanthDlgKVRS::ReloadCurrentWork() { ReloadWork(true); }

void COrbanthDlgKVRS::ReloadWork(bool load_pictures) {
  core_.Work().Reload();
  core_.Work().PickShownStep();
  if (load_pictures)
    for (int panel = 0; panel < 3; ++panel) LoadWorkSamplePictures(panel, samples_, sample_loaded_);
  SyncCoatTypeCombo();
  ShowWork();
}

void COrbanthDlgKVRS::ShowWork() {
  core::WorkRecord& w = engine::CurrentJob();
  work_name_ = Text(w.Name);
  batch_amount_ = platform::text::Format(core::CurrentWeightDecimals == 1 ? "%6.2f" : "%6.1f", engine::BatchSize(w));
  UpdateData(false);
}

// --- handlers: the map gates those that change the work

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
  ReleaseDeletedWorkPictures(core::MeasureConditions.MeasureType, samples_, sample_loaded_);
  SyncMasterCombos();  // the emptied work names no car maker: both combos on their free entries
  ReloadWork(false);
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
  gui::database::RunUserDatabase(*this);  // what it loads into the work it has stored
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
          M::Gated(M::KillFocus(id::kExtraValue, &COrbanthDlgKVRS::OnKillFocusExtraValue)),
          M::VScroll(&COrbanthDlgKVRS::OnVScroll),
          M::HScroll(&COrbanthDlgKVRS::OnHScroll),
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

void ApplyTabletDefaults(const std::string& data_folder) {
  if (!data_folder.empty()) {
    platform::text::CopyToField(data_folder, core::SettingsBlock.DataFolderSetting);
    platform::text::CopyToField(data_folder, core::SettingsBlock.PrimaryDataFolderSetting);
  }
  core::TabletOptionA = 1;
  core::TabletOptionB = 1;
  core::ColourViewsEnabled = 1;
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
