#include "app/editions/weighing/wpx_window.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/weighing/wpx_click_areas.h"
#include "app/editions/weighing/wpx_print.h"
#include "app/editions/weighing/wpx_progress.h"
#include "app/editions/weighing/wpx_search.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "app/mainwindow/tools/copy_to.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/re_input_flow.h"
#include "app/mainwindow/tools/set_components.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/shown_simulation.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "app/mainwindow/tools/work_clear.h"
#include "app/mainwindow/work_context.h"
#include "core/data/edition.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/report_type.h"
#include "core/data/state/weighing_job.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/exchange/delimited_imports.h"
#include "database/store/search_types.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/conditions/open.h"
#include "gui/database/open.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/accuracy_data.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "gui/simulation/open.h"
#include "gui/splash/open.h"
#include "gui/tolerance/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace app {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = wpx_ids;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kPx = ui::kPixels;
constexpr std::uint32_t kHiddenPx = ui::kPixels | ui::kHidden;
constexpr std::uint32_t kTab = ui::WS_TABSTOP;

// The template's controls, laid out in client pixels (its dialog units at 2.5 x 2.4 pixels, the
// grid of the main picture the click areas are measured on).
constexpr ui::ControlTemplate kControls[] = {
    {id::kPictureFrame, ControlKind::kFrame, "", 0, 0, 10, 10, 0, 0, kPx},
    {id::kWorkName, ControlKind::kEdit, "", 62, 26, 228, 29, kTab | ui::ES_AUTOHSCROLL | ui::WS_BORDER, 0, kPx},
    {id::kMaker, ControlKind::kComboBox, "", 168, 79, 212, 173, kTab | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL, 0, kPx},
    {id::kColour, ControlKind::kComboBox, "", 168, 125, 212, 173, kTab | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL, 0, kPx},
    {id::kQuantity1, ControlKind::kEdit, "", 168, 221, 76, 29, kTab | ui::ES_RIGHT | ui::WS_BORDER, 0, kPx},
    {id::kQuantity2, ControlKind::kEdit, "", 168, 266, 76, 29, kTab | ui::ES_RIGHT | ui::WS_BORDER, 0, kPx},
    {id::kSummaryPanel, ControlKind::kFrame, "", 20, 322, 362, 295, 0, 0, kPx},
    {id::kGraphPanel, ControlKind::kFrame, "", 422, 84, 362, 238, 0, 0, kPx},
    {id::kHistoryPanel, ControlKind::kFrame, "", 422, 406, 362, 178, 0, 0, kPx},
    {id::kFormulaPanel, ControlKind::kFrame, "", 820, 74, 425, 631, 0, 0, kPx},
    {id::kVersionPanel, ControlKind::kFrame, "", 1125, 48, 125, 17, ui::SS_GRAYFRAME, 0, kPx},
    // Hidden: nothing shows them.
    {id::kDataFolder, ControlKind::kEdit, "", 0, 0, 200, 20, 0, 0, kHiddenPx},
    {id::kHiddenValue1, ControlKind::kEdit, "", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kHiddenValue2, ControlKind::kEdit, "", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kHiddenList1, ControlKind::kComboBox, "", 0, 0, 60, 100, ui::CBS_DROPDOWNLIST, 0, kHiddenPx},
    {id::kHiddenList2, ControlKind::kComboBox, "", 0, 0, 60, 100, ui::CBS_DROPDOWNLIST, 0, kHiddenPx},
    {id::kCaption1, ControlKind::kStatic, "", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kAuxiliaryPanel, ControlKind::kFrame, "", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kCaption2, ControlKind::kStatic, "", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kPanelText1, ControlKind::kStatic, "", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kFolderText, ControlKind::kStatic, "??????", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kCorrection, ControlKind::kButton, kWpxCorrectionCaption, 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kExit, ControlKind::kButton, "Exit", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kPreviousWork, ControlKind::kButton, "<", 0, 0, 20, 20, 0, 0, kHiddenPx},
    {id::kNextWork, ControlKind::kButton, ">", 0, 0, 20, 20, 0, 0, kHiddenPx},
    {id::kPreviousCandidate, ControlKind::kButton, "<", 0, 0, 20, 20, 0, 0, kHiddenPx},
    {id::kNextCandidate, ControlKind::kButton, ">", 0, 0, 20, 20, 0, 0, kHiddenPx},
    {id::kPreviousHistory, ControlKind::kButton, "<", 0, 0, 20, 20, 0, 0, kHiddenPx},
    {id::kNextHistory, ControlKind::kButton, ">", 0, 0, 20, 20, 0, 0, kHiddenPx},
    {id::kType, ControlKind::kButton, "Type", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kColorDifference, ControlKind::kButton, "Color Difference", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kWeighing, ControlKind::kButton, "Weighing", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kPrimaryData, ControlKind::kButton, "Primary Data", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSetComponents, ControlKind::kButton, "Set Components", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kMeasureTarget, ControlKind::kButton, "Measure of Target", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kMeasureTrial, ControlKind::kButton, "Measure of Trial", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSubstrate, ControlKind::kButton, "Substrate", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kNumber, ControlKind::kButton, "Number", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kDataClear, ControlKind::kButton, "Data Clear", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSimulation1, ControlKind::kButton, "Simulation 1", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSimulation2, ControlKind::kButton, "Simulation 2", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSetMode, ControlKind::kButton, "Set Mode", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kDb, ControlKind::kButton, "DB", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kReInput, ControlKind::kButton, "Re-Input", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kCandidate, ControlKind::kButton, "Candidate", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSearch, ControlKind::kButton, "Search", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSearchCorrection, ControlKind::kButton, "Search and Correction", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kIlluminant, ControlKind::kButton, "Illuminant", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kHistory, ControlKind::kButton, "History", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kTolerance, ControlKind::kButton, "Tolerance", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kUpdate, ControlKind::kButton, "Update", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kBrdf, ControlKind::kButton, "BRDF", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kConfiguration, ControlKind::kButton, "Configration", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kAccuracy, ControlKind::kButton, "Accuracy", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kCopyTo, ControlKind::kButton, "Copy  To", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSimulation3, ControlKind::kButton, "Simulation 3", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSolid, ControlKind::kButton, "Solid", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kMetallic, ControlKind::kButton, "Metallic", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kSendToDunmark, ControlKind::kButton, "Sent to Dunmark", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kPrint, ControlKind::kButton, "Print", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kOption, ControlKind::kButton, "Option", 0, 0, 60, 20, 0, 0, kHiddenPx},
    {id::kThreeCoat, ControlKind::kButton, "3-Coat", 0, 0, 60, 20, 0, 0, kHiddenPx},
};
constexpr ui::DialogTemplate kTemplate{
    kWpxWindowId,
    "",
    kWpxClientWidth,
    kWpxClientHeight,
    "MS UI Gothic",
    14,
    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX | ui::DS_MODALFRAME,
    kControls,
    true};

// The InitCondition.txt defaults: (row 0, row 1) for positions 0..9 of the four tables.
constexpr float kInitDefaults[4][2][10] = {
    {{0, 50, 0, 100, 0, 90, 0, 0, 0, 0}, {0, 50, 0, 100, 0, 90, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 10, 10, 0, 10, 10, 0, 0, 0, 0}},
    {{100, 100, 100, 100, 100, 100, 100, 100, 100, 0}, {50, 100, 100, 100, 100, 100, 100, 100, 0, 100}},
    {{0}, {0}},
};

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return platform::text::FromField(field);
}

}  // namespace

int COrbanthDlgWPX::Work() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }
bool COrbanthDlgWPX::CandidateShown() { return WpxCandidateShown(); }

std::string_view WpxStatusText(int activity, int language) {
  static constexpr core::LocalText kStatus[] = {{"", ""},
                                                {"Calculation Progress.", "計算中です。"},
                                                {"Search Progress.", "検索中です。"},
                                                {"Preparation Progress.", "計算準備中です。"}};
  if (activity < 0 || activity > 3) return {};
  return kStatus[activity].Own(language);
}

const char* WpxMainPicturePath(int language) {
  static constexpr core::LocalText kPicture{kWpxMainPictureEnglish, kWpxMainPicture};
  return kPicture.For(language).data();
}

void COrbanthDlgWPX::Hooks::RunWpxSplash() { gui::splash::RunWeighingSplash(); }

COrbanthDlgWPX::COrbanthDlgWPX(ui::Window parent, Hooks hooks)
    : Dialog(kTemplate, parent),
      hooks_(std::move(hooks)),
      core_(*this, {kWpxWorkPolicy, hooks_.preparations, hooks_.engine, kWpxTimerPeriods}),
      stage_listener_([this](std::string_view title, bool slot_form) {
        if (IsWindow()) DrawQfManualStage(GetDlgItem(id::kFormulaPanel), title, slot_form);
      }) {}

COrbanthDlgWPX::~COrbanthDlgWPX() = default;

void COrbanthDlgWPX::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, id::kDataFolder, data_folder_);
  ui::DDX_Text(dx, id::kWorkName, work_name_);
  ui::DDX_Text(dx, id::kHiddenValue1, hidden_value1_);
  ui::DDX_Text(dx, id::kQuantity1, quantity1_);
  ui::DDX_Text(dx, id::kQuantity2, quantity2_);
  ui::DDX_Text(dx, id::kHiddenValue2, hidden_value2_);
  ui::DDX_Text(dx, id::kCaption1, caption1_);
  ui::DDX_Text(dx, id::kCaption2, caption2_);
  ui::DDX_Text(dx, id::kPanelText1, panel_text1_);
  ui::DDX_Text(dx, id::kFolderText, folder_text_);
  ui::DDV_MaxChars(dx, work_name_, 100);
  ui::DDV_MaxChars(dx, quantity1_, kWpxFirstQuantityChars);
}

bool COrbanthDlgWPX::OnInitDialog() {
  Dialog::OnInitDialog();
  if (const auto icon = platform::gfx::LoadResource(kWpxWindowIcon)) SetIcon(*icon, true);
  if (hooks_.splash) hooks_.splash();
  // A window started again on another data folder opens at the same work, candidate and step:
  // the pictures it still holds are the old folder's.
  target_pictures_.loaded.fill(0);
  trial_pictures_.loaded.fill(0);
  d_picture_loaded_ = false;
  pictures_key_ = kNoPictures;
  FillMakerColourLists(0);
  ReloadCurrentWork();
  UpdateNavigationButtons();
  folder_text_ = core::DataFolder.size() > 3 ? core::DataFolder.substr(3) : std::string{};
  data_folder_ = core::DataFolder;
  core::PrimaryDataCheckActive.store(0);
  core::ChildWindowCode = 0;
  picture_.Load(platform::fs::HostPath(WpxMainPicturePath(core::CurrentLanguage)).string());
  picture_language_ = core::CurrentLanguage;
  core::TextureKind = 0;
  // The colorant costs are read with the start-up dialog's loads, each time it runs: read here
  // again, a missing cost file would be reported twice.
  core::UserDbEditMode = 0;
  core::AmountDisplayMode = 0;
  core::CalcActivityState = 0;
  core::TabletSubMode = 0;       // the compact simulation's standard layout
  core::ColourViewsEnabled = 0;  // the weighing dialog's colour check stays black
  TakeDefaultBatchQuantities();
  if (database::ReadInitConditionFile() != 0) {
    for (int t = 0; t < 4; ++t) {
      std::copy_n(kInitDefaults[t][0], 10, core::InitConditionTables[t].First);
      std::copy_n(kInitDefaults[t][1], 10, core::InitConditionTables[t].Second);
    }
  }
  ReadDbUpdateTime();
  UpdateData(false);
  return true;
}

bool COrbanthDlgWPX::PreTranslateMessage(ui::Msg& msg) {
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN) {
    const ui::Window focus = ui::GetFocus();
    if (focus == GetDlgItem(id::kWorkName)) core_.RunGated([this] { OnKillFocusWorkName(); });
    if (focus == GetDlgItem(id::kQuantity1)) core_.RunGated([this] { OnKillFocusQuantity(); });
    return true;
  }
  return Dialog::PreTranslateMessage(msg);
}

// --- paint

void COrbanthDlgWPX::ReadDbUpdateTime() {
  char stamp[core::kDbTimeBufferSize] = {};
  core::AccessDbUpdateTime(core::kDbTimeRead, stamp);
  db_time_ = Text(stamp);
  db_time_ = db_time_.substr(0, db_time_.find_first_of("\r\n"));
}

void COrbanthDlgWPX::OnPaint() {
  ui::PaintDC paint(*this);
  // The title follows a database save at once. A missing stamp file was reported when the
  // window opened; it is not reported again on every paint, and the title keeps the time it had.
  if (platform::fs::FileExists(core::DbUpdateTimePath())) ReadDbUpdateTime();
  const std::string mode = core::UserDbEditMode == 1 ? "Edit Mode" : "Normal Mode";
  if (core::UserDbEditMode == 0 || core::UserDbEditMode == 1)
    SetWindowText(platform::text::Format("TOLBEK Glimsel Smart DB:%s PAINT:%s %s", db_time_.c_str(),
                                         core::DataFolder.c_str(), mode.c_str())
                      .substr(0, 255));
  // No exchange of the texts here: the edits are widgets of their own above the picture and
  // keep what is typed in them through a paint.
  DrawMainPicture(paint);
  // While a job runs its worker writes the outputs the formula panel reads, without a lock:
  // the paint draws the progress panel in its place until the job has been taken in.
  if (core_.Calc().Active())
    DrawProgress();
  else
    RefreshPanels();
}

// --- the commands

void COrbanthDlgWPX::OnExit() { OnCancel(); }

void COrbanthDlgWPX::OnColorDifference() {
  gui::colordiff::OpenFromMainWindow(
      [this] {
        core::ChildWindowCode = 3;
        DrawFormulaPanel(Work());
      },
      [this] {
        core::ChildWindowCode = 0;
        DrawFormulaPanel(Work());
      });
}

// The editor reloads the primary data itself; a refused password opens nothing.
void COrbanthDlgWPX::OnPrimaryData() {
  if (core::MeasureConditionsStarted()) gui::primarydata::RunLockedPrimaryDataEditor(*this);
}

void COrbanthDlgWPX::OnSetComponents() {
  if (!core::MeasureConditionsStarted()) return;
  // Either selection weighs texture as the target's sparkle asks; a correction sets it again.
  core::TextureKind = engine::CurrentJob().TextureValues[core::kTextureSg15] != 0.0f ? 3 : 0;
  RunSetComponents(Work(), core::CurrentHistoryStep, {.evaluate_trials = true},
                   [this] { MessageBox("Nothing Target Information."); });
}

void COrbanthDlgWPX::OnSubstrate() {
  if (!core::MeasureConditionsStarted()) return;
  if (!MeasureWorkSubstrate(Work(), hooks_.measure)) return;
  DrawSummaryPanel(Work());
  DrawAuxiliaryPanel(Work());
}

void COrbanthDlgWPX::OnReInput() {
  if (!core::MeasureConditionsStarted()) return;
  // The window's own mixing method, not the work's, says whether a trial keeps its additions.
  const ReinputOutcome out =
      FiveLanguageReInput(core::CurrentWork, hidden_value1_, core::CurrentCorrectionMix == 1 ? 1 : 0,
                          kWpxWorkPolicy.outputs_first_image_only);
  if (out.reentered) pictures_key_ = kNoPictures;
  RefreshPanels();
  if (out.ok) UpdateData(false);
}

// The simulations weigh texture by the target and give the simulated formula its texture; the
// graph and manual ones also take a database candidate's own entry as a reference.
constexpr ShownSimulationPolicy kWpxSimulation{
    .untried_evaluation_kind = 5, .texture_from_target = true, .outputs_first_image = true};

void COrbanthDlgWPX::OnSimulation1() {
  if (!core::MeasureConditionsStarted()) return;
  core::ChildWindowCode = 4;
  DrawFormulaPanel(Work());
  const int coat = engine::CurrentJob().CoatType;
  RunShownSimulation(
      *this, Work(), [coat] { return gui::simulation::RunSimulateGraph(coat, coat); }, kWpxSimulation);
  core::ChildWindowCode = 0;
  RefreshPanels();
}

void COrbanthDlgWPX::OnSimulation2() {
  if (!core::MeasureConditionsStarted()) return;
  core::ChildWindowCode = 4;
  DrawFormulaPanel(Work());
  RunShownSimulation(
      *this, Work(), [] { return gui::simulation::RunSimulateManual(); }, kWpxSimulation);
  core::ChildWindowCode = 0;
  RefreshPanels();
}

void COrbanthDlgWPX::OnSetMode() {
  if (!core::MeasureConditionsStarted()) return;
  core::SettingsBlock.InstrumentLinkSetting = 0;  // the dialogs read it
  EditSetMode(core::CurrentWork);
  Invalidate();
}

void COrbanthDlgWPX::OnDatabase() {
  if (!core::MeasureConditionsStarted()) return;
  if (gui::database::RunWeighingRecords(*this) == ui::IDOK) pictures_key_ = kNoPictures;
  RefreshPanels();
}

void COrbanthDlgWPX::OnPrint() { PrintWpxFormula(); }

void COrbanthDlgWPX::EndUserDbEditMode(int work) {
  // The edited database record leaves nothing behind under the work's number.
  core::UserDbEditMode = 0;
  ClearStoredWork(work, 1000.0);
  core::WorkTable[work].SelectedOutput = 0;
  core::AccessTargetData(work, core::kTargetWrite);
  database::ClearHitTable();  // the hits were the edited record's search
}

void COrbanthDlgWPX::OnNumber() {
  if (!core::MeasureConditionsStarted()) return;
  if (core::UserDbEditMode == 1) {
    static constexpr core::LocalText kEndEditMode{"User DB Edit Mode Completed.(Y/N)",
                                                  "ユーザーDB 編集モードを終了します。(Y/N)"};
    if (MessageBox(kEndEditMode.Current(), "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
    EndUserDbEditMode(Work());
  }
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  const bool picked = hooks_.pick_work && hooks_.pick_work() == ui::IDOK && core::MasterPickerArgs.PickedNumber >= 0 &&
                      core::MasterPickerArgs.PickedNumber < core::kWorkCount;
  if (picked) core::CurrentWork = core::MasterPickerArgs.PickedNumber;
  ReloadCurrentWork();
  if (picked) RefreshPanels();
  Invalidate();
}

int COrbanthDlgWPX::Hooks::RunWorkPicker() { return gui::pickers::RunCategoryPicker(); }

void COrbanthDlgWPX::OnType() {
  if (!CandidateShown()) return;
  core::WorkRecord& w = engine::CurrentJob();
  const WpxCoatStep next = WpxNextCoatType(w.CoatType, w.SolidCoatKind, core::CurrentPaintSystem);
  w.CoatType = next.coat_type;
  w.SolidCoatKind = static_cast<std::int16_t>(next.coat_variant);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  DrawFormulaPanel(Work());
  DrawSummaryPanel(Work());
  ShowWork(true);
}

void COrbanthDlgWPX::LeaveEditedWork() {
  if (core::UserDbEditMode != 1) return;
  static constexpr core::LocalText kEditModeEnded{"User DB Edit Mode Completed.",
                                                  "ユーザーDB 編集モードを終了します。"};
  Say(kEditModeEnded);
  EndUserDbEditMode(Work());
}

void COrbanthDlgWPX::OnPreviousWork() {
  if (core::CurrentWork <= 0) return;
  LeaveEditedWork();
  --core::CurrentWork;
  ReloadCurrentWork();
  RefreshPanels();
}

void COrbanthDlgWPX::OnNextWork() {
  if (core::CurrentWork >= core::kWorkCount - 1) return;
  LeaveEditedWork();
  ++core::CurrentWork;
  ReloadCurrentWork();
  RefreshPanels();
}

void COrbanthDlgWPX::OnPreviousCandidate() {
  if (!CandidateShown() || core::CurrentOutput <= 0) return;
  --core::CurrentOutput;
  RefreshPanels();
}

void COrbanthDlgWPX::OnNextCandidate() {
  if (!CandidateShown() || core::CurrentOutput >= core::kOutputCount - 1) return;
  ++core::CurrentOutput;
  RefreshPanels();
}

void COrbanthDlgWPX::OnPreviousHistory() {
  if (CandidateShown()) return;
  --core::CurrentHistoryStep;  // below the first batch the candidate view
  RefreshPanels();
}

void COrbanthDlgWPX::OnNextHistory() {
  const WpxForward result = WpxStepForward(Work(), core::CurrentOutput, [this] {
    return MessageBox("Are you sure (Do you change candidate No.) ?", "", platform::prompt::MB_YESNO) ==
           platform::prompt::IDYES;
  });
  const std::string_view text = WpxForwardText(result, core::CurrentLanguage);
  if (!text.empty()) MessageBox(text);
  if (result != WpxForward::kStepped) return;
  pictures_key_ = kNoPictures;
  RefreshPanels();
}

void COrbanthDlgWPX::OnSolid() {
  if (core::WorkTable[Work()].WorkEditionFlag == 1) {
    static constexpr core::LocalText kRadarLocked{"Can not use this function.",
                                                  "規定周波数対応配合の為、調色機能は使用できません。"};
    Say(kRadarLocked);
    return;
  }
  const bool ok = gui::database::RunWeighingRecords(*this) == ui::IDOK;
  ReloadCurrentWork();
  if (ok) {
    pictures_key_ = kNoPictures;
    if (core::UserDbEditMode == 1) FindWorkListRows(Work());
  }
  // The panels label the coat type from the work's CoatType itself: no copy is kept that the
  // dialog's change would have to reach.
  RefreshPanels();
  Invalidate();
}

void COrbanthDlgWPX::Say(const core::LocalText& text) {
  if (const std::string_view spoken = text.Spoken(); !spoken.empty()) MessageBox(spoken);
}

int COrbanthDlgWPX::Hooks::RunWpxMeasurement() { return gui::readings::RunCompactMeasureWeighing(); }

int COrbanthDlgWPX::Hooks::RunRemainWpx(WpxRemainEntry& entry) { return RunRemainEntry(entry); }

void COrbanthDlgWPX::OnMetallic() {
  core::ChildWindowCode = 4;
  gui::simulation::RunWeighingSimulation(hooks_.simulate);
  core::ChildWindowCode = 0;
  RefreshPanels();  // a cancelled dialog may still have changed the shown record's fields
  Invalidate();
}

void COrbanthDlgWPX::OnMeasureTarget() {
  if (!core::MeasureConditionsStarted()) return;
  const int work = Work();
  core::SettingsBlock.InstrumentLinkSetting = 0;  // the measurement dialogs read it
  char measured[64] = {};
  // The weighing sheet's trials are only ever weighed and measured here, so a new target
  // leaves step 0 as it was whatever the work's correction type.
  if (!MeasureWorkTarget(work, hooks_.measure, false, measured, false, false)) return;
  core::AccessTargetData(work, core::kTargetWrite);
  pictures_key_ = kNoPictures;
  DrawSummaryPanel(work);
  DrawGraphPanel(work);
  DrawHistoryChart(work);
  DrawVersionPanel();
  Invalidate();
}

void COrbanthDlgWPX::OnMeasureTrial() {
  if (!core::MeasureConditionsStarted()) return;
  const int work = Work();
  // The measuring window keeps the trial's pictures under the shown step's or candidate's
  // picture name. A step 0 that keeps its own formula keeps the coat type it was made for,
  // rather than taking the shown candidate's.
  const std::string picture = ShownSamplePicturePath(work);
  const TrialMeasure taken = MeasureShownTrial(work, hooks_.measure, {.sample_name = picture});
  if (taken == TrialMeasure::kCancelled) return;
  pictures_key_ = kNoPictures;
  if (taken == TrialMeasure::kTakenAsFirstBatch) WpxStartFirstBatch(work);
  RefreshPanels();
  Invalidate();
}

WpxSearchWindow COrbanthDlgWPX::SearchWindow() {
  return {[this](std::string_view text) { MessageBox(text); }, [this] { DrawFormulaPanel(Work()); },
          [this] {
            RefreshPanels();
            Invalidate();
          },
          // A search's new candidate 0 keeps the key of the one it replaced; dropping the key
          // makes the next draw load its pictures.
          [this] { pictures_key_ = {}; }, [this](std::string_view text) { DrawProgressPanel(text); }};
}

void COrbanthDlgWPX::OnSearchAndCorrection() {
  if (core_.Calc().Active()) return;
  const int work = Work();
  int hits = 0;
  WpxSacEnd end = WpxSacEnd::kRefused;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    end = WpxPrepareSearchAndCorrection(work, SearchWindow(), hits);
  }
  if (end == WpxSacEnd::kRadar) {
    // The uncorrected outputs were written: shown at once, not under a finished progress panel.
    RefreshPanels();
    return;
  }
  if (end != WpxSacEnd::kLaunch) return;
  if (!core_.Calc().StartSearchAndCorrectionThread(work)) {
    core::ProgressPanelMode = kWpxProgressCorrection;
    RefreshPanels();
  }
}

// A running job keeps the search out because the search clears and rewrites the outputs the
// worker writes.
void COrbanthDlgWPX::OnSearch() {
  if (!core::MeasureConditionsStarted() || core_.Calc().Active()) return;
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  WpxSearchTarget(Work(), SearchWindow());
}

int COrbanthDlgWPX::Hooks::RunCandidateList() { return gui::candidates::RunCandidateWeighing(); }

void COrbanthDlgWPX::OnCandidate() {
  core::CandidateDialogMode = CandidateShown() ? 0 : 1;  // at a history step the history list
  if (hooks_.candidates && hooks_.candidates() == ui::IDOK) {
    const int work = Work();
    core::WorkRecord& w = core::WorkTable[work];
    if (core::UserDbEditMode == 1) FindWorkListRows(work);
    WpxSprayFromOutputEntry(w, std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1));
    w.SelectedOutput = core::CurrentOutput;
    pictures_key_ = kNoPictures;
    core::AccessTargetData(work, core::kTargetWrite);
  }
  RefreshPanels();
  Invalidate();
}

int COrbanthDlgWPX::Hooks::RunOptions() {
  return gui::conditions::RunWeighingEditionOptions(gui::conditions::InstallationPaintFolders(core::EditionCode));
}

void COrbanthDlgWPX::TakeDefaultBatchQuantities() {
  core::DefaultBatchQuantity[0] = core::SettingsBlock.DefaultQuantity;
  core::DefaultBatchQuantity[1] = core::SettingsBlock.SecondDefaultQuantity;
}

void COrbanthDlgWPX::OnOption() {
  const int paint_system = core::CurrentPaintSystem;
  if (!hooks_.options || hooks_.options() != platform::ui::IDOK) return;
  TakeDefaultBatchQuantities();
  // Another paint system is another data folder: the window starts again on it.
  if (core::CurrentPaintSystem != paint_system) OnInitDialog();
  RefreshPanels();
  Invalidate();
}

void COrbanthDlgWPX::OnDataClear() {
  // Other languages are asked in English: nothing is emptied without a question.
  static constexpr core::LocalText kDeleteWarning{"Warning - Data Delete !! Are you Sure ?",
                                                  "警告！　データを消去します。よろしいですか？"};
  if (MessageBox(kDeleteWarning.Current(), "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  const int work = Work();
  // Every image angle's records are emptied too: none of the deleted candidates' pictures may
  // come back with the work.
  ClearStoredWork(work, 1000.0, true);
  // The emptied work shows no target or trial pictures until the next move loads them: what
  // was on screen belonged to the data just deleted.
  target_pictures_.loaded.fill(0);
  trial_pictures_.loaded.fill(0);
  pictures_key_ = {core::CurrentWork, core::CurrentOutput, core::CurrentHistoryStep};
  core::UserDbEditMode = 0;
  ShowWork();
  // The emptied work has one batch of its single coat until a coat type is chosen.
  quantity1_ = platform::text::Format("%6.1f", engine::BatchSize(engine::CurrentJob()));
  quantity2_ = "-----.-";
  UpdateData(false);
  RefreshPanels();
  Invalidate();
}

void COrbanthDlgWPX::OnIlluminant() {
  if (core::MeasureConditionsStarted()) EditIlluminant();
}

void COrbanthDlgWPX::OnHistory() {
  if (OnHistoryCommand(core::CurrentWork, HistoryList::kCandidate)) DrawHistoryChart(Work());
}

void COrbanthDlgWPX::OnTolerance() {
  if (core::MeasureConditionsStarted()) gui::tolerance::EditWorkTolerance(core::CurrentWork);
}

void COrbanthDlgWPX::OnBrdf() {
  if (!core::MeasureConditionsStarted()) return;
  ExportShownMaterial(core::CurrentHistoryStep, core::CurrentOutput, core::MeasureConditions.InstrumentBandCount, 0);
}

void COrbanthDlgWPX::OnConfiguration() { EditConfiguration(*this, ConfigurationLock::kWhenStarred); }

void COrbanthDlgWPX::OnAccuracy() {
  if (!core::MeasureConditionsStarted()) return;
  gui::primarydata::FillAccuracyFromWork();
  gui::primarydata::RunAccuracyCheck();
}

void COrbanthDlgWPX::OnCopyTo() {
  if (!core::MeasureConditionsStarted()) return;
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  std::optional<int> picked;
  if (hooks_.pick_work && hooks_.pick_work() == ui::IDOK) picked = core::MasterPickerArgs.PickedNumber;
  if (AskAndCopyWork(*this, core::CurrentWork, picked, CopyToPrompts{.say_completed = true}) != CopyToOutcome::kFailed)
    UpdateNavigationButtons();
}

void COrbanthDlgWPX::OnSimulation3() {
  if (!core::MeasureConditionsStarted()) return;
  core::ChildWindowCode = 4;
  DrawFormulaPanel(Work());
  ShownSimulationPolicy policy = kWpxSimulation;
  policy.hide_window = true;
  policy.untried_evaluation_kind = 1;
  policy.measured_trial_only = true;
  RunShownSimulation(*this, core::CurrentWork, &gui::simulation::RunSimulateAppearance, policy);
  core::ChildWindowCode = 0;
  RefreshPanels();
  Invalidate();
}

void COrbanthDlgWPX::OnSentToDunmark() { RunWeighing(kWpxWeighFirst); }

void COrbanthDlgWPX::RunWeighing(int kind) {
  const WpxWeighingPrompts prompts{
      [this](std::string_view text) { return MessageBox(text, {}, platform::prompt::MB_YESNO) == ui::IDYES; },
      [this](std::string_view text) { MessageBox(text); }};
  if (!WpxWeighingMayStart(kind, prompts)) return;
  if (kind == kWpxWeighRemaining) {
    // Without a scale the cups are typed in; with one the scale dialog weighs them in its
    // remaining-paint mode, the empty cups being those the step keeps.
    WpxRemainEntry entry = WpxRemainStart(Work());
    const bool typed = WpxRemainTypedIn(core::CurrentScaleModel);
    if ((typed ? hooks_.remain(entry) : RunRemainJob(entry, hooks_.weigh)) != ui::IDOK) return;
    // The scale takes whatever lies on it: less than the empty cup would store a negative batch.
    if (const std::string_view refusal = WpxRemainBelowCupRefusal(entry, core::CurrentLanguage);
        !typed && !refusal.empty()) {
      MessageBox(refusal);
      return;
    }
    WpxTakeRemainingPaint(Work(), entry);
    RefreshPanels();
    Invalidate();
    return;
  }
  WeighingPolicy policy = kWpxWeighing;
  policy.fill_up_above_grams = WpxSmallestWeight(core::CurrentWeightDecimals);
  const int work = Work();
  LaunchWeighing(policy, kind % 2,
                 {hooks_.weigh, [this](std::string_view text) { MessageBox(text); }, [this] { Invalidate(); }},
                 [work, kind](core::HistoryRecord& h, int t, int coat, int /*layer*/, bool from_candidate) {
                   return WpxWeighingBatch(work, kind, h, t, coat, from_candidate);
                 });
  RefreshPanels();
}

void COrbanthDlgWPX::CycleAmountDisplayMode() {
  core::AmountDisplayMode = WpxNextAmountMode(core::AmountDisplayMode, core::CurrentCorrectionMix);
  DrawVersionPanel();
  DrawFormulaPanel(Work());
}

// --- the mouse

void COrbanthDlgWPX::OnLButtonUp(unsigned /*flags*/, ui::Point pt) { gui::PressArea(*this, kWpxClickAreas, pt); }

void COrbanthDlgWPX::OnLButtonDblClk(unsigned /*flags*/, ui::Point pt) {
  gui::PressArea(*this, kWpxDoubleClickAreas, pt);
}

void COrbanthDlgWPX::OnEditModeRefusal() {
  static constexpr core::LocalText kEditModeRefusal{"Can't operate during Edit Mode.",
                                                    "編集モード中は、履歴操作はできません。"};
  Say(kEditModeRefusal);
}

void COrbanthDlgWPX::OnWeighCup(int id) { RunWeighing(id - id::kWeighFirst); }

// Only the instruments that deliver sparkle images have a texture view (the rows' guard).
void COrbanthDlgWPX::OnDifferenceView() {
  core::DifferenceViewMode = core::DifferenceViewMode == 0 ? 1 : 0;
  DrawSummaryPanel(Work());
  DrawGraphPanel(Work());
  DrawHistoryChart(Work());
}

// A correction tick draws no formula panel under its progress: the progress panel clears the
// whole frame before it draws.
void COrbanthDlgWPX::OnTimer(std::uintptr_t timer) {
  if (timer == kWpxPollTimer) core_.OnPollTimer();
  Dialog::OnTimer(timer);
}

const ui::MessageMap* COrbanthDlgWPX::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgWPX>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&COrbanthDlgWPX::OnPaint),
          M::Timer(&COrbanthDlgWPX::OnTimer),
          M::Mouse(ui::WM_LBUTTONUP, &COrbanthDlgWPX::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &COrbanthDlgWPX::OnLButtonDblClk),
          // The solid formulations reach a running calculation to stop it; the amount display
          // only redraws, and the edit mode's refusal only says so.
          M::Clicked(id::kSolidCcm, &COrbanthDlgWPX::OnSolidCcm),
          M::Clicked(id::kHgWhite, &COrbanthDlgWPX::OnHgWhite),
          M::Clicked(id::kAmountMode, &COrbanthDlgWPX::CycleAmountDisplayMode),
          M::Clicked(id::kEditModeRefusal, &COrbanthDlgWPX::OnEditModeRefusal),
          M::Gated(M::ClickedRange(id::kWeighFirst, id::kWeighRemaining, &COrbanthDlgWPX::OnWeighCup)),
          M::Gated(M::Clicked(id::kDifferenceView, &COrbanthDlgWPX::OnDifferenceView)),
          M::Gated(M::KillFocus(id::kDataFolder, &COrbanthDlgWPX::OnKillFocusDataFolder)),
          M::Gated(M::KillFocus(id::kWorkName, &COrbanthDlgWPX::OnKillFocusWorkName)),
          M::Gated(M::KillFocus(id::kQuantity1, &COrbanthDlgWPX::OnKillFocusQuantity)),
          M::Gated(M::KillFocus(id::kQuantity2, &COrbanthDlgWPX::OnKillFocusSecondQuantity)),
          M::Gated(M::KillFocus(id::kHiddenValue1, &COrbanthDlgWPX::OnKillFocusColorantTotal)),
          M::Gated(M::KillFocus(id::kHiddenValue2, &COrbanthDlgWPX::OnKillFocusThickness)),
          // The hidden lists 1601 and 1603 are never filled or shown: nothing can be chosen in
          // them, so no handler is bound to either.
          M::Gated(M::SelChange(id::kMaker, &COrbanthDlgWPX::OnSelChangeMaker)),
          M::Gated(M::SelChange(id::kColour, &COrbanthDlgWPX::OnSelChangeColour)),
          M::Clicked(id::kCorrection, &COrbanthDlgWPX::OnCorrection),
          M::Gated(M::Clicked(id::kColorDifference, &COrbanthDlgWPX::OnColorDifference)),
          M::Gated(M::Clicked(id::kType, &COrbanthDlgWPX::OnType)),
          M::Gated(M::Clicked(id::kPrimaryData, &COrbanthDlgWPX::OnPrimaryData)),
          M::Gated(M::Clicked(id::kSetComponents, &COrbanthDlgWPX::OnSetComponents)),
          M::Gated(M::Clicked(id::kMeasureTarget, &COrbanthDlgWPX::OnMeasureTarget)),
          M::Gated(M::Clicked(id::kMeasureTrial, &COrbanthDlgWPX::OnMeasureTrial)),
          M::Gated(M::Clicked(id::kSubstrate, &COrbanthDlgWPX::OnSubstrate)),
          M::Gated(M::Clicked(id::kNumber, &COrbanthDlgWPX::OnNumber)),
          M::Gated(M::Clicked(id::kDataClear, &COrbanthDlgWPX::OnDataClear)),
          M::Gated(M::Clicked(id::kReInput, &COrbanthDlgWPX::OnReInput)),
          M::Gated(M::Clicked(id::kSimulation1, &COrbanthDlgWPX::OnSimulation1)),
          M::Gated(M::Clicked(id::kSimulation2, &COrbanthDlgWPX::OnSimulation2)),
          M::Gated(M::Clicked(id::kSetMode, &COrbanthDlgWPX::OnSetMode)),
          M::Gated(M::Clicked(id::kCandidate, &COrbanthDlgWPX::OnCandidate)),
          M::Gated(M::Clicked(id::kDb, &COrbanthDlgWPX::OnDatabase)),
          M::Gated(M::Clicked(id::kExit, &COrbanthDlgWPX::OnExit)),
          M::Gated(M::Clicked(id::kSearch, &COrbanthDlgWPX::OnSearch)),
          M::Gated(M::Clicked(id::kSearchCorrection, &COrbanthDlgWPX::OnSearchAndCorrection)),
          M::Gated(M::Clicked(id::kPreviousWork, &COrbanthDlgWPX::OnPreviousWork)),
          M::Gated(M::Clicked(id::kNextWork, &COrbanthDlgWPX::OnNextWork)),
          M::Gated(M::Clicked(id::kPreviousCandidate, &COrbanthDlgWPX::OnPreviousCandidate)),
          M::Gated(M::Clicked(id::kNextCandidate, &COrbanthDlgWPX::OnNextCandidate)),
          M::Gated(M::Clicked(id::kPreviousHistory, &COrbanthDlgWPX::OnPreviousHistory)),
          M::Gated(M::Clicked(id::kNextHistory, &COrbanthDlgWPX::OnNextHistory)),
          M::Gated(M::Clicked(id::kUpdate, &COrbanthDlgWPX::OnUpdate)),
          M::Gated(M::Clicked(id::kIlluminant, &COrbanthDlgWPX::OnIlluminant)),
          M::Gated(M::Clicked(id::kHistory, &COrbanthDlgWPX::OnHistory)),
          M::Gated(M::Clicked(id::kTolerance, &COrbanthDlgWPX::OnTolerance)),
          M::Gated(M::Clicked(id::kBrdf, &COrbanthDlgWPX::OnBrdf)),
          M::Gated(M::Clicked(id::kConfiguration, &COrbanthDlgWPX::OnConfiguration)),
          M::Gated(M::Clicked(id::kAccuracy, &COrbanthDlgWPX::OnAccuracy)),
          M::Gated(M::Clicked(id::kCopyTo, &COrbanthDlgWPX::OnCopyTo)),
          M::Gated(M::Clicked(id::kSimulation3, &COrbanthDlgWPX::OnSimulation3)),
          M::Gated(M::Clicked(id::kSolid, &COrbanthDlgWPX::OnSolid)),
          M::Gated(M::Clicked(id::kMetallic, &COrbanthDlgWPX::OnMetallic)),
          M::Gated(M::Clicked(id::kSendToDunmark, &COrbanthDlgWPX::OnSentToDunmark)),
          M::Gated(M::Clicked(id::kPrint, &COrbanthDlgWPX::OnPrint)),
          M::Gated(M::Clicked(id::kOption, &COrbanthDlgWPX::OnOption)),
          M::Gated(M::Clicked(id::kThreeCoat, &COrbanthDlgWPX::On3Coat)),
      });
  return &map;
}

int RunWpxMainWindow() {
  COrbanthDlgWPX window;
  return window.DoModal();
}

}  // namespace app
