#include "app/editions/command_folder/vld_window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/editions/command_folder/answer_files.h"
#include "app/editions/command_folder/database_search.h"
#include "app/editions/command_folder/dunmark_handover.h"
#include "app/editions/command_folder/instrument_memory.h"
#include "app/editions/command_folder/match_indicator.h"
#include "app/mainwindow/navigation_buttons.h"
#include "app/mainwindow/tools/copy_to.h"
#include "app/mainwindow/tools/correction_run.h"
#include "app/mainwindow/tools/data_folder_change.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "app/mainwindow/tools/formulation_sheet.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/panel_banner.h"
#include "app/mainwindow/tools/set_components.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "app/mainwindow/tools/trial_correction.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/measured_part.h"
#include "core/data/program_exit.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/startup_settings.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/state/command_folder_window.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/instrument_memory.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/report_type.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/maintenance/data_conversion.h"
#include "database/master_start.h"
#include "database/store/master_info.h"
#include "engine/recipe/correction_by_weight_policies.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/colourtools/open.h"
#include "gui/common/message.h"
#include "gui/conditions/open.h"
#include "gui/database/open.h"
#include "gui/panels/command_panels.h"
#include "gui/panels/progress_panel.h"
#include "gui/panels/qf_formula_panel.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "gui/tolerance/open.h"
#include "gui/weighing/open.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"
#include "platform/ui/window.h"

namespace app {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = vld_ids;
using platform::text::Format;
using platform::text::FromField;
using ui::ControlKind;

namespace {

// A reading over the geometries and bands of the measuring conditions (the edition's band
// count, the instrument's); what lies past them is left as it was.
void CopyMeasured(const core::AngleSpectra& from, core::AngleSpectra& to) {
  core::CopyMeasuredPart(from, to, core::MeasureConditions.GeometryCount, core::MeasureConditions.InstrumentBandCount);
}

constexpr std::uint32_t kHid = ui::kHidden;
constexpr gfx::Color kPanelColour = gfx::RGB(39, 37, 40);

constexpr ui::ControlTemplate kControls[] = {
    {id::kDataFolderLabel, ControlKind::kStatic, "", 1, 1, 119, 10},
    {id::kPreviousWork, ControlKind::kButton, "<", 145, 1, 13, 10, ui::WS_TABSTOP},
    {id::kNumber, ControlKind::kButton, "Number", 159, 1, 39, 10, ui::WS_TABSTOP},
    {id::kNextWork, ControlKind::kButton, ">", 200, 1, 13, 10, ui::WS_TABSTOP},
    {id::kCandidateHistory, ControlKind::kButton, "Candidate/History", 268, 1, 69, 10, ui::WS_TABSTOP},
    {id::kFormulaPanel, ControlKind::kFrame, "", 1, 13, 171, 196},
    {id::kSummaryPanel, ControlKind::kFrame, "", 173, 13, 97, 196},
    {id::kInstrumentPanel, ControlKind::kFrame, "", 271, 13, 66, 196},
    {id::kSearch, ControlKind::kButton, "Search", 1, 210, 42, 15, ui::WS_TABSTOP},
    {id::kSac, ControlKind::kButton, "SAC", 45, 210, 42, 15, ui::WS_TABSTOP},
    {id::kCalculation, ControlKind::kButton, "Correction", 89, 210, 42, 15, ui::WS_TABSTOP},
    {id::kCarMaker, ControlKind::kComboBox, "", 149, 212, 92, 72, ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST},
    {id::kColourCode, ControlKind::kComboBox, "", 244, 212, 92, 72, ui::WS_TABSTOP | ui::CBS_DROPDOWNLIST},
    {id::kSendToDunmark, ControlKind::kButton, "Sent to Dunmark", 149, 240, 92, 13, 0, 0, kHid},
    {id::kExit, ControlKind::kButton, "Exit", 296, 240, 40, 13, 0, 0, kHid},
    {id::kDataFolder, ControlKind::kEdit, "", 1, 254, 60, 12, 0, 0, kHid},
    {id::kColorMaterial, ControlKind::kEdit, "", 64, 254, 30, 12, 0, 0, kHid},
    {id::kBatchWeight, ControlKind::kEdit, "", 96, 254, 30, 12, 0, 0, kHid},
    {id::kHidingPower, ControlKind::kEdit, "", 128, 254, 30, 12, 0, 0, kHid},
    {id::kThickness, ControlKind::kEdit, "", 160, 254, 30, 12, 0, 0, kHid},
    {id::kHeaderText, ControlKind::kComboBox, "", 192, 254, 40, 72, ui::CBS_DROPDOWNLIST, 0, kHid},
    {id::kCbCode, ControlKind::kComboBox, "", 234, 254, 40, 72, ui::CBS_DROPDOWNLIST, 0, kHid},
    {id::kCopyTo, ControlKind::kButton, "Copy  To", 1, 268, 30, 10, 0, 0, kHid},
    {id::kHistory, ControlKind::kButton, "History", 33, 268, 30, 10, 0, 0, kHid},
    {id::kColorDifference, ControlKind::kButton, "Color Difference", 65, 268, 30, 10, 0, 0, kHid},
    {id::kType, ControlKind::kButton, "Type", 97, 268, 30, 10, 0, 0, kHid},
    {id::kSetMode, ControlKind::kButton, "Set Mode", 129, 268, 30, 10, 0, 0, kHid},
    {id::kDatabase, ControlKind::kButton, "DB", 161, 268, 30, 10, 0, 0, kHid},
    {id::kTolerance, ControlKind::kButton, "Tolerance", 193, 268, 30, 10, 0, 0, kHid},
    {id::kConfiguration, ControlKind::kButton, "Configration", 225, 268, 30, 10, 0, 0, kHid},
    {id::kManual, ControlKind::kButton, "MNL", 257, 268, 30, 10, 0, 0, kHid},
    {id::kAccuracy, ControlKind::kButton, "Accuracy", 289, 268, 30, 10, 0, 0, kHid},
    // Reached through the click regions and the command folder.
    {id::kWorkName, ControlKind::kEdit, "", 1, 230, 60, 12, 0, 0, kHid},
    {id::kWorkNumber, ControlKind::kStatic, "", 64, 230, 30, 12, 0, 0, kHid},
    {id::kPreviousCandidate, ControlKind::kButton, "<", 100, 230, 13, 10, 0, 0, kHid},
    {id::kNextCandidate, ControlKind::kButton, ">", 115, 230, 13, 10, 0, 0, kHid},
    {id::kPreviousStep, ControlKind::kButton, "<", 130, 230, 13, 10, 0, 0, kHid},
    {id::kNextStep, ControlKind::kButton, ">", 145, 230, 13, 10, 0, 0, kHid},
    {id::kMeasureTarget, ControlKind::kButton, "Measure of Target", 160, 230, 40, 10, 0, 0, kHid},
    {id::kMeasureTrial, ControlKind::kButton, "Measure of Trial", 200, 230, 40, 10, 0, 0, kHid},
    {id::kDataClear, ControlKind::kButton, "Data Clear", 240, 230, 40, 10, 0, 0, kHid},
    {id::kSolid, ControlKind::kButton, "Solid", 280, 230, 20, 10, 0, 0, kHid},
    {id::kMetallic, ControlKind::kButton, "Metallic", 300, 230, 20, 10, 0, 0, kHid},
    {id::kThreeCoat, ControlKind::kButton, "3-Coat", 320, 230, 18, 10, 0, 0, kHid},
    {id::kPrint, ControlKind::kButton, "Print", 1, 242, 20, 10, 0, 0, kHid},
    {id::kOption, ControlKind::kButton, "Option", 25, 242, 20, 10, 0, 0, kHid},
    {id::kSimulation3, ControlKind::kButton, "Simulation 3", 1, 280, 30, 10, 0, 0, kHid},
    {id::kIlluminant, ControlKind::kButton, "Illuminant", 33, 280, 30, 10, 0, 0, kHid},
    {id::kReInput, ControlKind::kButton, "Re-Input", 65, 280, 30, 10, 0, 0, kHid},
    {id::kWeighing, ControlKind::kButton, "Weighing", 161, 280, 30, 10, 0, 0, kHid},
    {id::kSimulation1, ControlKind::kButton, "Simulation 1", 97, 280, 30, 10, 0, 0, kHid},
    {id::kSimulation2, ControlKind::kButton, "Simulation 2", 129, 280, 30, 10, 0, 0, kHid},
    {id::kBrdf, ControlKind::kButton, "BRDF", 193, 280, 30, 10, 0, 0, kHid},
    {id::kPrimaryData, ControlKind::kButton, "Primary Data", 225, 280, 30, 10, 0, 0, kHid},
    {id::kSetComponents, ControlKind::kButton, "Set Components", 257, 280, 30, 10, 0, 0, kHid},
    {id::kSubstrate, ControlKind::kButton, "Substrate", 289, 280, 30, 10, 0, 0, kHid},
    {id::kPictureFrame, ControlKind::kFrame, "", 0, 0, 338, 227, 0, 0, kHid},
    // Statics the window keeps hidden: two caption texts, three panels that are never drawn and
    // a second picture frame.
    {id::kCaption1, ControlKind::kStatic, "", 1, 292, 30, 10, 0, 0, kHid},
    {id::kCaption2, ControlKind::kStatic, "", 33, 292, 30, 10, 0, 0, kHid},
    {id::kHiddenPanels[0], ControlKind::kFrame, "", 65, 292, 30, 10, 0, 0, kHid},
    {id::kHiddenPanels[1], ControlKind::kFrame, "", 97, 292, 30, 10, 0, 0, kHid},
    {id::kHiddenPanels[2], ControlKind::kFrame, "", 129, 292, 30, 10, 0, 0, kHid},
    {id::kHiddenFrame, ControlKind::kFrame, "", 161, 292, 30, 10, 0, 0, kHid},
};
constexpr std::uint32_t kStyle =
    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX | ui::DS_MODALFRAME;
constexpr ui::DialogTemplate kTemplate{kVldWindowId, "", 338, 227, "Arial Black", 10, kStyle, kControls};

core::WorkRecord& Work() { return core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)]; }

// The selection dialogs' convert modes start here.
constexpr int kConvertSelectionMode = 1000;

// The finish the panels and the search take from a work's coat type; other codes keep it.
void FinishKindOfWork(int coat) {
  if (core::IsSolid(coat))
    core::FinishKind = 1;
  else if (core::IsGroupedCoatType(coat))
    core::FinishKind = 0;
}

}  // namespace

bool VldSolidLineOnly() { return core::PaintLineSelector == 1; }
bool VldStepShown() { return core::CurrentHistoryStep != -1; }

COrbanthDlgVLD::COrbanthDlgVLD(ui::Window parent, Hooks hooks)
    : Dialog(kTemplate, parent),
      hooks_(std::move(hooks)),
      loop_(*this, memory_),
      core_(*this, {kVldWorkPolicy, hooks_.preparations, hooks_.engine, {}}),
      stage_listener_([this](std::string_view title, bool slot_form) {
        if (IsWindow()) DrawQfManualStage(GetDlgItem(id::kFormulaPanel), title, slot_form);
      }) {}

COrbanthDlgVLD::~COrbanthDlgVLD() = default;

void COrbanthDlgVLD::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, id::kDataFolderLabel, data_folder_);
  ui::DDX_Text(dx, id::kWorkNumber, work_number_);
  ui::DDX_Text(dx, id::kWorkName, work_name_);
  ui::DDX_Text(dx, id::kDataFolder, folder_entry_);
  ui::DDX_Text(dx, id::kColorMaterial, colour_material_);
  ui::DDX_Text(dx, id::kBatchWeight, batch_weight_);
  ui::DDX_Text(dx, id::kHidingPower, hiding_power_);
  ui::DDX_Text(dx, id::kThickness, thickness_);
  ui::DDX_Text(dx, id::kCaption1, caption1_);
  ui::DDX_Text(dx, id::kCaption2, caption2_);
}

void COrbanthDlgVLD::InitializeWorkData() {
  // This edition serves one fixed data folder per paint line, but those folders' names were
  // never set down for it: the folder its settings name stands in for paint line 0's, so on a
  // drive shared with other editions their option dialogs can move it.
  const auto paint_line = static_cast<std::int16_t>(
      core::PaintLineSelector >= 0 && core::PaintLineSelector <= 3 ? core::PaintLineSelector : 0);
  const core::StartupSettingsResult read = core::ReadStartupSettings(
      {.write_system_copy = true, .fill_term_captions = true, .before_step = [&](core::StartupStep s) {
         if (s == core::StartupStep::kWriteSystemCopy) core::SettingsBlock.PaintSystemSetting = paint_line;
       }});
  // The data-folder copy may have been written by another paint line; the live word follows
  // this one. No update-pending word is cleared: its place holds the customer name that the
  // network dialog keeps, and nothing here marks an update as pending.
  core::SettingsBlock.PaintSystemSetting = paint_line;
  // A selector outside the four lines falls back to line 0, in the live copy too.
  if (paint_line != core::PaintLineSelector) core::CurrentPaintSystem = paint_line;
  // This edition's colour pictures are made in the fallback working space, whatever space
  // another edition left in the settings.
  core::SettingsBlock.RgbWorkingSpaceSetting = -1;
  // A data-folder copy that could not be read gets no copy of the system settings in its
  // place; the user has been told and start-up goes on.
  if (read != core::StartupSettingsResult::kDataCopyUnreadable) core::AccessSettingsFile(core::kSettingsWriteData);
  ResetWorkTablesForStart();
  // Before the work and the primary data are read: with an image instrument both come with their images.
  core::MeasureConditions.MeasureType = instruments::IsTriEffect(core::CurrentInstrumentModel) ? 3 : 0;
  calc::RunStartupLoads(std::stop_token{}, hooks_.loads);
  core::BaseDataReady.store(1);
  core::ReferenceCorrectionSwitch.store(0);
  core::AccessDbMasterFile(core::kDbMasterRead);
  database::BuildDbMasterData();
}

bool COrbanthDlgVLD::OnInitDialog() {
  Dialog::OnInitDialog();
  // Also the picture the window shows while it is dragged minimised.
  if (const auto icon = platform::gfx::LoadResource(kVldWindowIcon)) SetIcon(*icon, true);
  loop_.AnswerCutOffRequest();
  loop_.WriteStatusFile(vld::kStateWakeUp, 0);
  InitializeWorkData();
  core::CurrentWork = 0;
  LoadCurrentWork();
  FillCombos(0);
  FinishKindOfWork(Work().CoatType);
  if (!core::IsFiveLanguageCode(core::CurrentLanguage)) core::CurrentLanguage = core::kLanguageEnglish;
  core::PanelMessageMode = 0;
  core::PrimaryDataCheckActive.store(0);  // a primary-data check left on must not bend the predictions
  data_folder_ = core::DataFolder.size() > 3 ? core::DataFolder.substr(3) : std::string();
  LoadMainPicture();
  static constexpr const char* kGrades[4] = {"WN.bmp", "W1.bmp", "W2.bmp", "W3.bmp"};
  // A missing grade picture leaves that grade without a picture.
  for (int g = 0; g < 4; ++g)
    if (!grade_pictures_[g].Load(platform::fs::HostPath(std::string("C:\\Corvane\\TL_OSD\\") + kGrades[g])))
      grade_pictures_[g] = gfx::Image{};
  background_ = gfx::Brush::Solid(kPanelColour);
  UpdateButtonStates();
  UpdateData(false);
  loop_.WriteStatusFile(vld::kStateStartProcess, 0);
  if (core::StartHiddenFlag == 1) MoveWindow(0, 0, 0, 0);
  loop_.set_state(vld::kLoopPoll);
  core::CommandTimerId = SetTimer(kVldCommandTimer, kVldCommandTimerMs);
  return true;
}

bool COrbanthDlgVLD::PreTranslateMessage(ui::Msg& msg) {
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN) {
    const int focused = ui::GetFocus().GetDlgCtrlID();
    if (focused == id::kWorkName) core_.RunGated([this] { OnKillFocusWorkName(); });
    if (focused == id::kBatchWeight) core_.RunGated([this] { OnKillFocusBatchWeight(); });
  }
  return Dialog::PreTranslateMessage(msg);
}

gfx::Brush COrbanthDlgVLD::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  return Dialog::OnCtlColor(dc, wnd, ctl_color);
}

void COrbanthDlgVLD::OnPaint() {
  char time_text[core::kDbTimeBufferSize] = {};
  core::AccessDbUpdateTime(core::kDbTimeRead, time_text);
  time_text[core::kDbTimeBufferSize - 1] = 0;
  std::string db(time_text);
  db = db.substr(0, db.find_first_of("\r\n"));
  SetWindowText("Dunmark 2 Ver.2.2.1.2 DB:" + db);
  Paint();
  core::PictureDrawnFlag = 0;
  Dialog::OnPaint();
}

void COrbanthDlgVLD::Paint() {
  DrawFormulaPanel();
  DrawFormulationSummary();
  DrawInstrumentInfo();
  UpdateButtonStates();
}

void COrbanthDlgVLD::OnTimer(std::uintptr_t timer) {
  if (timer == kVldCommandTimer) core_.RunCommandTick([this] { loop_.OnTimer(); });
  if (timer == kVldPollTimer) core_.OnPollTimer();
  Dialog::OnTimer(timer);
}

// --- panels

// The formula in grams with each colorant's change against the formula before it, in the
// user's language; a search or correction under way writes its wait text over the lower part.
void COrbanthDlgVLD::DrawFormulaPanel() {
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  const gfx::Rect r = panel.GetClientRect();
  gui::panels::PaintQfFormulaPanel(*dc, {r.right - r.left, r.bottom - r.top},
                                   VldFormulaViewOfShown(reference_, core::PaintLineSelector));
  const std::string wait = gui::panels::CommandWaitMessage(core::PanelMessageMode, core::CurrentLanguage);
  if (wait.empty()) return;
  dc->SelectFont(gfx::Font::Create(18, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS P Gothic"));
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(0, 0, 0));
  dc->TextOut(21, 354, wait);
  dc->SetTextColor(gfx::RGB(255, 255, 20));
  dc->TextOut(20, 355, wait);
}

void COrbanthDlgVLD::DrawFormulationSummary() {
  const gui::panels::CommandPanelDisplay display{.wait_panel_state = core::PanelMessageMode,
                                                 .solid_panel_mode = core::FinishKind,
                                                 .language = core::CurrentLanguage};
  ui::Window panel = GetDlgItem(id::kSummaryPanel);
  const gui::panels::SummaryTexts texts = gui::panels::DrawFormulationSummary(panel, core::CurrentWork, display);
  work_number_ = texts.work_number;
  work_name_ = texts.work_name;
  // The traffic-light style shows the grade picture where the percentage bar stands.
  if (core::CurrentIndicator != vld::kTrafficLight) return;
  const vld::MatchIndicator m = vld::ShownMatchIndicator();
  if (m.picture.empty()) return;
  const int index = m.state == 0 ? 0 : 3 - m.grade;  // WN, then W1 (far) .. W3 (close)
  const gfx::Image& picture = grade_pictures_[index];
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc || picture.IsNull()) return;
  dc->BitBlt(63, 276, picture.Width(), picture.Height(), picture, 0, 0, gfx::SRCCOPY);
}

void COrbanthDlgVLD::DrawInstrumentInfo() {
  ui::Window panel = GetDlgItem(id::kInstrumentPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  dc->FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SelectFont(
      gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, "MS Gothic"));
  dc->SetTextColor(gfx::RGB(100, 255, 100));
  dc->TextOut(10, 20, Format("SPECTRO = %d", core::CurrentInstrumentModel));
  dc->TextOut(10, 35, vld::InstrumentPanelName(core::CurrentInstrumentModel));
  dc->SetTextColor(gfx::RGB(100, 255, 255));
  const vld::CommandFields& f = loop_.fields();
  for (int i = 0; i < 4; ++i) dc->TextOut(10, 60 + 15 * i, Format("CMD%d:%s", i + 1, f[i].c_str()));
}

void COrbanthDlgVLD::UpdateButtonStates() {
  const NavigationButtonStates s = NavigationButtonsFor(core::CurrentHistoryStep, core::CurrentOutput);
  GetDlgItem(id::kReInput).EnableWindow(s.re_input);
  GetDlgItem(id::kPreviousStep).EnableWindow(s.previous_trial);
  GetDlgItem(id::kNextStep).EnableWindow(s.next_trial);
  GetDlgItem(id::kPreviousCandidate).EnableWindow(s.previous_candidate.value_or(false));
  GetDlgItem(id::kNextCandidate).EnableWindow(s.next_candidate.value_or(false));
  GetDlgItem(id::kCandidateHistory).EnableWindow(core::CurrentHistoryStep == -1);
}

void COrbanthDlgVLD::WorkChanged() {
  ClearMakerChoice();
  LoadCurrentWork();
  FinishKindOfWork(Work().CoatType);
  Paint();
  UpdateData(false);
}

// --- the work

void COrbanthDlgVLD::LoadCurrentWork() {
  core_.Work().Reload();
  core_.Work().PickShownStep();
  for (int p = 0; p < 3; ++p) DrawStatusImage(p);
  reference_ = ReadReferenceFormula(core::CurrentOutput, &reference_slots_);
  core::WorkRecord& w = Work();
  colour_material_ = Format("%6.1f", engine::JobRatioPercent(w));
  batch_weight_ = Format("%7.1f", engine::BatchSize(w));  // "%6.1f" once typed
  hiding_power_ = Format("%6.1f", w.HidingPowerValue);
  thickness_ = Format("%6.1f", static_cast<double>(w.JobFloats5240[0]));
  folder_entry_ = core::DataFolder;
}

void COrbanthDlgVLD::DrawStatusImage(int picture) { pictures_.Load(picture); }

// A work in convert mode is not formulated from this window. A flop-control agent's primary
// data are read in its second curve. A layered work is counted layer by layer, as the selection
// dialogs fill its two formulas, rather than by one count per kind.
int COrbanthDlgVLD::ChooseFormulationMode(int job) {
  if (core::WorkTable[job].CalculationMode >= kConvertSelectionMode) return -1;
  finish_from_coat_ = true;
  const int mode = StandardFormulationMode(job, 1);
  // A formula the selection fixes is computed and stored at once.
  if (mode == kCalcModeOneCombination) reload_after_run_ = true;
  return mode;
}

void COrbanthDlgVLD::StoreOutputsForReload(int job) {
  core::AccessOutputData(job, core::kOutputWriteAll, 0);
  reload_after_run_ = true;
}

void COrbanthDlgVLD::StartPollTimer(int period_ms) { SetTimer(kVldPollTimer, static_cast<unsigned>(period_ms)); }

void COrbanthDlgVLD::StopPollTimer() { KillTimer(kVldPollTimer); }

void COrbanthDlgVLD::SetCalculationButtonText(std::string_view text) { SetDlgItemText(id::kCalculation, text); }

void COrbanthDlgVLD::DrawProgress() {
  const std::int32_t status = core::CalcProgressBlock.CalcStatus.load();
  if (status == core::kCalcStopped)
    gui::panels::DrawCommandCalcProgress(GetDlgItem(id::kFormulaPanel), "Terminate Calculation!!");
  else if (status == core::kCalcRunning)
    gui::panels::DrawCommandCalcProgress(GetDlgItem(id::kFormulaPanel), "");
}

// --- handlers: the map gates those that change the work

void COrbanthDlgVLD::OnLButtonUp(unsigned /*flags*/, ui::Point pt) {
  painted_button_busy_ = 1;
  const int pressed = gui::PressArea(*this, kVldClickAreas, pt);
  // The buttons that open a dialog over the main picture ask for it to be drawn again.
  if (pressed == id::kMeasureTarget || pressed == id::kMeasureTrial || pressed == id::kCandidateHistory ||
      pressed == id::kOption)
    core::PictureDrawnFlag = 0;
  painted_button_busy_ = 0;
}

void COrbanthDlgVLD::OnCalculation() {
  const bool starts = !core_.Calc().Active() && core_.MayAct();
  if (starts) {
    PrepareCalculation();
    // The wait text stays on the formula panel while the calculation is prepared and launched.
    core::PanelMessageMode = 2;
    DrawFormulaPanel();
  }
  finish_from_coat_ = false;
  reload_after_run_ = false;
  const bool acted = core_.OnCalculation(core::CurrentWork);
  // The stored outputs are what the panels show next, and the reference formula the formula
  // panel compares with follows the candidate the reload shows.
  if (reload_after_run_) LoadCurrentWork();
  // A formulation or a worker's correction shows the finish of the work's coat type again,
  // whatever finish the user picked for the panel.
  if (finish_from_coat_) FinishKindOfWork(Work().CoatType);
  if (starts) core::PanelMessageMode = 0;
  if (acted || starts) Paint();
}

// Every calculation, from the button or a command, first writes the edition's job presets.
void COrbanthDlgVLD::PrepareCalculation() {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return;
  PrepareFiveLanguageJob(work, kVldCalculationPresets);
  core::AccessTargetData(work, core::kTargetWrite);
}

// Painted also after a target that was not searched: the formula panel would keep the wait
// text of a search that is not running.
void COrbanthDlgVLD::OnSearch() {
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  Search();
  Paint();
}

void COrbanthDlgVLD::OnSearchAndCorrection() {
  SearchAndCorrect();
  Paint();
}

void COrbanthDlgVLD::OnSolid() {
  if (core::CurrentHistoryStep != -1) return;
  core::FinishKind = 1;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  DrawFormulaPanel();
  DrawFormulationSummary();
}

void COrbanthDlgVLD::OnMetallic() {
  if (core::CurrentHistoryStep != -1) return;
  core::FinishKind = 0;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  DrawFormulaPanel();
  DrawFormulationSummary();
}

// The finish kinds know solid and effect alone: a three-coat work keeps its coat type.
void COrbanthDlgVLD::OnThreeCoat() {}

void COrbanthDlgVLD::OnPreviousWork() {
  if (core::CurrentWork > 0) {
    --core::CurrentWork;
    WorkChanged();
  }
  UpdateButtonStates();
}

void COrbanthDlgVLD::OnNextWork() {
  if (core::CurrentWork < core::kWorkCount - 1) {
    ++core::CurrentWork;
    WorkChanged();
  }
  UpdateButtonStates();
}

void COrbanthDlgVLD::OnPreviousCandidate() {
  if (core::CurrentHistoryStep == -1 && core::CurrentOutput > 0) {
    --core::CurrentOutput;
    // The changes shown are against the database formula of the candidate on show, not of the
    // one the work was loaded with.
    reference_ = ReadReferenceFormula(core::CurrentOutput, &reference_slots_);
    DrawStatusImage(1);
    Paint();
  }
  UpdateButtonStates();
}

void COrbanthDlgVLD::OnNextCandidate() {
  if (core::CurrentHistoryStep == -1 && core::CurrentOutput < core::kOutputCount - 1) {
    ++core::CurrentOutput;
    reference_ = ReadReferenceFormula(core::CurrentOutput, &reference_slots_);
    DrawStatusImage(1);
    Paint();
  }
  UpdateButtonStates();
}

void COrbanthDlgVLD::OnPreviousStep() {
  if (core::CurrentHistoryStep != -1) {
    --core::CurrentHistoryStep;  // step 0 goes back to the candidate view
    DrawStatusImage(1);
    Paint();
  }
  UpdateButtonStates();
}

// From the candidate view to the first batch, or on from a measured step, preparing the step
// it comes to; at most the first batch and three corrections.
void COrbanthDlgVLD::OnNextStep() {
  const NextTrialAnswer answer = NextTrialCase();
  bool go = answer == NextTrialAnswer::kProceed;
  if (answer == NextTrialAnswer::kAsk)
    go = MessageBox("Are you sure (Do you change candidate No.) ?", "", platform::prompt::MB_YESNO) == ui::IDYES;
  if (go) AdvanceTrial(core::CurrentWork);
  Paint();
}

void COrbanthDlgVLD::OnCandidateHistory() {
  gui::candidates::RunCommandFileCandidates();
  if (core::CandidateDialogMode == 0) LoadCurrentWork();  // the history list keeps the shown step
  Paint();
}

void COrbanthDlgVLD::OnMeasureTarget() {
  if (MeasureTarget() < 0) MessageBox("There is no data.");
  Paint();
}

void COrbanthDlgVLD::OnMeasureTrial() {
  if (MeasureTrial() < 0) MessageBox("There is no data.");
  Paint();
}

void COrbanthDlgVLD::OnDataClear() {
  DataClear();
  Paint();
}

void COrbanthDlgVLD::OnSendToDunmark() {
  DrawPanelBanner(GetDlgItem(id::kFormulaPanel), DunmarkWaitText(core::CurrentLanguage));
  ShowWindow(ui::SW_SHOW);
  if (vld::SendToDunmark(hooks_.now(nullptr)) != 0) return;  // the banner stays: nothing was handed over
  if (hooks_.pause) hooks_.pause(1000);
  // The main picture's strip under the banner wipes it.
  if (const std::unique_ptr<ui::ClientDC> dc = GetDlgItem(id::kPictureFrame).GetDC())
    face_.DrawStrip(*dc, 400, 130, 780, 50);
}

void COrbanthDlgVLD::LoadMainPicture() {
  face_.Set(gfx::Image{});
  if (core::PaintLineSelector >= 0 && core::PaintLineSelector <= 3 && core::IsFiveLanguageCode(core::CurrentLanguage))
    face_.Load(QfBackgroundPath(core::PaintLineSelector, core::CurrentLanguage));
}

void COrbanthDlgVLD::OnExit() {
  KillTimer(kVldCommandTimer);
  OnCancel();
}

void COrbanthDlgVLD::OnWorkNumber() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  const int picked = gui::pickers::RunMasterPickerFiveLanguage() == ui::IDOK ? core::MasterPickerArgs.PickedNumber : -1;
  if (picked >= 0 && picked < core::kWorkCount) {
    core::CurrentWork = picked;
    WorkChanged();
  }
  UpdateButtonStates();
}

void COrbanthDlgVLD::OnOption() {
  const int paint_line = core::PaintLineSelector, language = core::CurrentLanguage;
  if (gui::conditions::RunOption() != ui::IDOK) return;
  // A new paint line is a new data folder: the whole start-up again.
  if (core::PaintLineSelector != paint_line) {
    KillTimer(kVldCommandTimer);
    OnInitDialog();
  } else if (core::CurrentLanguage != language) {
    LoadMainPicture();
  }
  Invalidate();
}

void COrbanthDlgVLD::OnPrint() {
  const core::WorkRecord& w = Work();
  const int step = core::CurrentHistoryStep;
  const bool trial = step >= 0 && step < core::kHistorySteps;
  const core::OutputRecord& candidate = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  const core::GroupedFormula& f = trial ? core::HistoryTable[step].Formula : candidate.Formula;
  FormulationSheetInput in;
  in.coat_type = w.CoatType;
  in.language = core::CurrentLanguage;
  in.shown_step = trial ? step : -1;
  in.candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  for (int s = 0; s < core::kGroupedSlots; ++s) {
    in.ids[s] = f.Ids[s], in.amounts[s] = f.Amounts[s];
    const int category = s < core::kMetallicSlot0 ? 0 : s < core::kPearlSlot0 ? 1 : s < core::kFlopSlot0 ? 2 : 3;
    if (f.Ids[s] >= 0 && f.Ids[s] < core::kColorantSlots)
      in.names[s] = platform::text::FromField(core::ColorantName[category][f.Ids[s]]);
  }
  in.batch =
      trial ? engine::FinalWeight(core::HistoryTable[step]) : engine::BatchSize(core::WorkTable[core::CurrentWork]);
  in.balance_name = std::string(vld::BalanceColorantCode(core::PaintLineSelector));
  // The work's own texts while it has no candidates; the notes are always the candidate's.
  const bool own = !trial && core::OutputTable[0].PredictedSpectra[0][0] == 0.0;
  in.car_maker = platform::text::FromField(own ? w.HeaderText3 : candidate.HeaderText3);
  in.colour_code = platform::text::FromField(own ? w.HeaderText2 : candidate.HeaderText2);
  in.cb_code = platform::text::FromField(own ? w.HeaderText4 : candidate.HeaderText4);
  in.notes = std::string_view(candidate.Comment, sizeof candidate.Comment);
  PrintFormulationSheet(BuildFormulationSheet(in, core::CurrentWork));
}

// --- what the commands run

int COrbanthDlgVLD::ReadInstrumentMemory(int request) {
  // Every read or delete starts from an empty table, so a later request by memory number never
  // takes a reading an earlier read left. A failed read leaves reading 1 empty rather than
  // holding whatever the instrument's slot held before.
  memory_ = {};
  const int r = app::commandfile::ReadInstrumentMemoryEveryModel(request);
  if (r < 0 || request < 0) return r;
  vld::MemoryReading& into = memory_[0];
  CopyMeasured(core::ReceivedSpectra[0], into.spectra);
  into.texture = core::ReceivedTextureValues[0];
  into.name = FromField(core::ReceivedNames[0]);
  into.date_time = FromField(core::ReceivedDateTimes[0]);
  return r;
}

int COrbanthDlgVLD::CountStoredReadings() {
  const int model = core::CurrentInstrumentModel;
  if (!instruments::HasBykReadingMemory(model)) return 0;
  if (instruments::IsBykThreeAngle(model)) return instruments::BykMacCountStored();
  std::vector<std::string> names, ids;
  return instruments::BykXmlRetrieveMeasurementIds(names, ids);
}

int COrbanthDlgVLD::ReadStoredReading(int number, vld::MemoryReading& into) {
  const int model = core::CurrentInstrumentModel;
  core::SlotTextureValues[0] = {};  // only the effect models deliver texture values
  const int r = instruments::IsBykThreeAngle(model) ? instruments::BykMacMeasure(0, number)
                                                    : instruments::MeasureBykXml(0, number);
  if (r < 0) return r;
  CopyMeasured(core::MeasurementBuffer.Slots[0], into.spectra);
  into.texture = core::SlotTextureValues[0];
  const core::MeasuredSampleLabelRecord& label = core::MeasuredSampleLabel;
  into.name = FromField(label.Label);
  into.date_time = FromField(label.Date) + " " + FromField(label.Time);
  return r;
}

void COrbanthDlgVLD::CloseInstrument() {
  instruments::BykXmlConnection(1);
  platform::thread::SleepMs(200);
}

int COrbanthDlgVLD::MeasureTarget() {
  const vld::MemoryReading& reading = memory_[static_cast<std::size_t>(std::clamp(loop_.memory_slot(), 0, 29))];
  loop_.set_memory_slot(0);
  if (reading.Empty()) return -1;
  core::WorkRecord& w = Work();
  CopyMeasured(reading.spectra, w.TargetSpectra);
  std::copy(reading.texture.begin(), reading.texture.end(), w.TextureValues);
  // The store shows its own failure; a negative result here would add "There is no data.".
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  return 0;
}

int COrbanthDlgVLD::MeasureTrial() {
  const vld::MemoryReading& reading = memory_[static_cast<std::size_t>(std::clamp(loop_.memory_slot(), 0, 29))];
  loop_.set_memory_slot(0);
  if (reading.Empty() || core::CurrentHistoryStep < -1 || core::CurrentHistoryStep >= core::kHistorySteps) return -1;
  // Measured from the candidate view, the reading is the first batch of the shown candidate.
  if (core::CurrentHistoryStep == -1) TakeFirstBatch(core::CurrentWork);
  const int step = core::CurrentHistoryStep;
  core::HistoryRecord& h = core::HistoryTable[step];
  CopyMeasured(reading.spectra, h.TrialSpectra);
  std::copy(reading.texture.begin(), reading.texture.end(), h.TextureValues);
  vld::FillColourBlock(h.TrialSpectra, Work().TargetSpectra, h.ColourValues);
  h.TrialKind = 2;
  core::TrialMeasuredMark(h) = 1;
  core::AccessHistoryData(core::CurrentWork, step, core::kHistoryWrite);
  return 0;
}

int COrbanthDlgVLD::Search() {
  // The formula panel shows the search's wait text while it runs.
  core::PanelMessageMode = 1;
  DrawFormulaPanel();
  const bool measured = vld::CurrentTargetMeasured();
  const int stored = vld::SearchCurrentWork();
  const int message = core::PanelMessageMode;
  // A target not measured ends the search before it reads anything: the work stays as it is
  // in memory.
  if (measured) LoadCurrentWork();
  if (stored > 0) core::CurrentHistoryStep = -1;
  core::PanelMessageMode = message;
  return stored;
}

int COrbanthDlgVLD::SearchAndCorrect() {
  core::PanelMessageMode = 2;
  DrawFormulaPanel();
  const bool measured = vld::CurrentTargetMeasured();
  const int made = vld::SearchAndCorrectCurrentWork(core::CurrentIndicator, [this] { return Correct() == 0; });
  if (measured) LoadCurrentWork();
  if (made > 0) core::CurrentHistoryStep = -1;
  return made > 0 ? 0 : -1;
}

int COrbanthDlgVLD::Correct() {
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  // A command's correction runs here to its end by either route, never on a worker whose
  // results would arrive after the answer was written.
  const int work = core::CurrentWork;
  PrepareCalculation();
  core::TextureKind = std::max(0, FiveLanguageTargetDataKind(work));
  if (Work().CorrectionAutoMode == 0) return CorrectByWeight(work) ? 0 : -1;
  return app::CorrectTrial(work) ? 0 : -1;
}

bool COrbanthDlgVLD::CorrectByWeight(int job) {
  // A box would hold the command loop until someone answers it; a request's refusal is its
  // error status.
  const auto message = [this](std::string_view text) {
    if (loop_.state() != vld::kLoopExecuting) MessageBox(text);
  };
  // The initial-charge warning is dialog 160, which shows the level the run left in FinalDeLevel.
  const auto warning = [this](std::string_view, std::string_view) {
    if (loop_.state() == vld::kLoopExecuting) return;
    gui::CMessage dialog;
    dialog.DoModal();
  };
  return RunCorrectionInWindow(job, engine::kVldCorrectionPolicy, {message, [this] { Paint(); }, warning},
                               {.evaluate_by_self_learning = true,
                                .predict_image_bands = true,
                                .quiet_refusals = true,
                                .store_unknown_kinds = true});
}

bool COrbanthDlgVLD::CorrectByWeightInWindow(int job) {
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  CorrectByWeight(job);
  return true;
}

// The work emptied in memory and in its files, its sample pictures with it.
void COrbanthDlgVLD::DataClear() {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return;
  ClearWorkData(work);
  pictures_.Release();
}

void COrbanthDlgVLD::ChooseInstrument(int choice) {
  core::AccessSettingsFile(core::kSettingsReadData);
  core::CurrentInstrumentModel = choice == 1 ? 20 : 34;
  core::SettingsBlock.InstrumentModelSetting = static_cast<std::int16_t>(core::CurrentInstrumentModel);
  if (choice == 2) core::MeasureConditions.MeasureType = 0;
  core::AccessSettingsFile(core::kSettingsWriteData);
}

void COrbanthDlgVLD::SetInstrumentLink(int link, const std::array<int, 4>& address) {
  instruments::BykXmlConnection(1);
  core::SettingsBlock.InstrumentLinkSetting = static_cast<std::int16_t>(link == 2 ? 1 : 0);
  if (link == 2)
    for (std::size_t i = 0; i < 4; ++i)
      core::SettingsBlock.InstrumentIpAddress[i] = static_cast<std::int16_t>(address[i]);
  core::AccessSettingsFile(core::kSettingsWriteData);
}

void COrbanthDlgVLD::Terminate() {
  if (hooks_.exit) {
    hooks_.exit(1);
    return;
  }
  core::ProgramExitService().Get()->Exit(1);
}

// --- entry fields, lists and Copy To

void COrbanthDlgVLD::OnKillFocusWorkName() {
  const std::string before = work_name_;
  UpdateData(true);
  if (work_name_ == before) return;
  platform::text::CopyToField(std::string_view(work_name_).substr(0, platform::text::FitOnBoundary(work_name_, 63)),
                              Work().Name);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgVLD::OnKillFocusColorMaterial() {
  const std::string before = colour_material_;
  UpdateData(true);
  if (colour_material_ == before) return;
  const std::optional<double> v = TakeOneDecimal(colour_material_, before, ui::kAmountRange);
  if (!v) return UpdateData(false), void();
  engine::JobRatioPercent(Work()) = *v;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgVLD::OnKillFocusBatchWeight() {
  const std::string before = batch_weight_;
  UpdateData(true);
  if (batch_weight_ == before) return;
  const std::optional<double> typed = TakeOneDecimal(batch_weight_, before, ui::kWeightRange);
  if (!typed) return UpdateData(false), void();
  const double v = *typed;
  engine::BatchSize(Work()) = v;
  const int step = core::CurrentHistoryStep;
  if (step >= 0 && step < core::kHistorySteps) {  // the shown step weighs the new batch
    core::HistoryRecord& h = core::HistoryTable[step];
    engine::WeightBeforeAdding(h) = engine::FinalWeight(h) = v;
    core::AccessHistoryData(core::CurrentWork, step, core::kHistoryWrite);
  }
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
  DrawFormulaPanel();
}

void COrbanthDlgVLD::OnKillFocusHidingPower() {
  const std::string before = hiding_power_;
  UpdateData(true);
  if (hiding_power_ == before) return;
  const std::optional<double> v = TakeOneDecimal(hiding_power_, before, ui::kLimitRange);
  if (!v) return UpdateData(false), void();
  Work().HidingPowerValue = *v;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgVLD::OnKillFocusThickness() {
  const std::string before = thickness_;
  UpdateData(true);
  if (thickness_ == before) return;
  const std::optional<double> v = TakeOneDecimal(thickness_, before, ui::kAnyNumber.InFloat());
  if (!v) return UpdateData(false), void();
  Work().JobFloats5240[0] = static_cast<float>(*v);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgVLD::OnKillFocusDataFolder() {
  const std::string before = folder_entry_;
  UpdateData(true);
  const std::string folder = folder_entry_.substr(0, 255);
  const std::string previous = core::DataFolder;
  if (folder_entry_ == before || folder == previous) return;
  const DataFolderPrompts prompts{
      [this](std::string_view q) { return MessageBox(q, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES; },
      [this](std::string_view t) { MessageBox(t); }};
  if (gate_.Busy() || !TakeTypedDataFolder(folder, previous, prompts)) {
    folder_entry_ = previous;
    UpdateData(false);
    return;
  }
  KillTimer(kVldCommandTimer);
  OnInitDialog();
  Invalidate();
}

void COrbanthDlgVLD::FillCombos(int mode) {
  if (mode == 0) {
    maker_selection_ = 0;
    const QfIdentificationList makers = FirstKeyGroups();
    maker_starts_ = makers.records;
    ui::ComboBox list = GetDlgItem<ui::ComboBox>(id::kCarMaker);
    list.ResetContent();
    for (const std::string& text : makers.texts) list.InsertString(-1, text);
    list.SetCurSel(0);
  }
  if (mode == 0 || mode == 1) {
    const QfIdentificationList codes = ThirdKeyItems(maker_starts_, maker_selection_);
    code_records_ = codes.records;
    ui::ComboBox list = GetDlgItem<ui::ComboBox>(id::kColourCode);
    list.ResetContent();
    for (const std::string& text : codes.texts) list.InsertString(-1, text);
    // Without a car maker the blank code is on the list but not chosen.
    list.SetCurSel(maker_selection_ >= 1 ? 0 : -1);
  }
}

void COrbanthDlgVLD::ClearMakerChoice() {
  maker_selection_ = 0;
  GetDlgItem<ui::ComboBox>(id::kCarMaker).SetCurSel(0);
  FillCombos(1);
}

void COrbanthDlgVLD::TakeListedKey(int list, int key, const std::vector<int>& rows) {
  const int p = GetDlgItem<ui::ComboBox>(list).GetCurSel();
  core::WorkRecord& w = Work();
  // The master rows list car maker, first text, colour code and CB code; the work keeps its
  // texts in the database header's order: first text, colour code, car maker, CB code.
  const std::span<char> field = key == 1   ? std::span<char>(w.HeaderText3)
                                : key == 2 ? std::span<char>(w.HeaderText1)
                                : key == 3 ? std::span<char>(w.HeaderText2)
                                           : std::span<char>(w.HeaderText4);
  // The blank item empties the text; a selection that names no listed row leaves it as it is.
  if (p == 0)
    platform::text::CopyToField(std::string(), field);
  else if (p > 0 && p < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(p)] >= 0)
    platform::text::CopyToField(MasterKeyText(rows[static_cast<std::size_t>(p)], key), field);
  if (list == id::kCarMaker) {
    maker_selection_ = std::max(p, 0);
    FillCombos(1);
  }
  DrawFormulaPanel();
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

void COrbanthDlgVLD::OnSelChangeCarMaker() { TakeListedKey(id::kCarMaker, 1, maker_starts_); }

// The first-text and CB-code lists are never filled, so their row tables stay empty.
void COrbanthDlgVLD::OnSelChangeHeaderText() { TakeListedKey(id::kHeaderText, 2, {}); }

void COrbanthDlgVLD::OnSelChangeColorCode() { TakeListedKey(id::kColourCode, 3, code_records_); }

void COrbanthDlgVLD::OnSelChangeCbCode() { TakeListedKey(id::kCbCode, 4, {}); }

void COrbanthDlgVLD::OnCopyTo() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (gui::pickers::RunMasterPicker() == ui::IDOK)
    AskAndCopyWork(*this, core::CurrentWork, core::MasterPickerArgs.PickedNumber);
  UpdateButtonStates();
}

// --- the dialog buttons

void COrbanthDlgVLD::OnHistory() {
  OnHistoryCommand(core::CurrentWork, HistoryList::kCandidate);  // the window is not repainted
}

void COrbanthDlgVLD::OnColorDifference() {
  gui::colordiff::OpenFromMainWindow(
      [this] {
        core::PanelMessageMode = 3;
        DrawFormulaPanel();
      },
      [this] {
        core::PanelMessageMode = 0;
        DrawFormulaPanel();
      });
}

void COrbanthDlgVLD::OnType() {
  const std::optional<std::string> folder = PickMarkedDataFolder();
  if (!folder) return;
  folder_entry_ = *folder;
  WriteSystemDataFolder(folder_entry_);
  KillTimer(kVldCommandTimer);
  OnInitDialog();
  Invalidate();
}

void COrbanthDlgVLD::OnSetMode() {
  EditSetMode(core::CurrentWork);
  Invalidate();
}

void COrbanthDlgVLD::OnDatabase() {
  if (gui::database::RunDatabaseControl() == ui::IDOK) {
    GetDlgItem(id::kPreviousStep).EnableWindow(core::CurrentHistoryStep >= 0);
    for (int p = 0; p < 3; ++p) DrawStatusImage(p);
  }
  Paint();
}

void COrbanthDlgVLD::OnTolerance() { gui::tolerance::EditWorkTolerance(core::CurrentWork); }

void COrbanthDlgVLD::OnConfiguration() { EditConfiguration(*this, ConfigurationLock::kWhenStarred); }

void COrbanthDlgVLD::OnSimulation1() { RunSimulation(1); }
void COrbanthDlgVLD::OnSimulation2() { RunSimulation(2); }
void COrbanthDlgVLD::OnSimulation3() { RunSimulation(3); }

// The shown formula as a CG material, every band of its spectra; the second image angle's
// first band value carries the sample's first image value.
void COrbanthDlgVLD::OnBrdf() { ExportShownMaterial(core::CurrentHistoryStep, core::CurrentOutput, 31, 1); }

void COrbanthDlgVLD::RunSimulation(int which) {
  core::PanelMessageMode = 4;  // no wait text while a simulation is open
  DrawFormulaPanel();
  RunFiveLanguageSimulation(*this, core::CurrentWork, which);
  core::PanelMessageMode = 0;
  Invalidate();
  Paint();
}

void COrbanthDlgVLD::OnIlluminant() { EditIlluminant(); }

void COrbanthDlgVLD::OnWeighing() { gui::weighing::RunWeighing(); }

void COrbanthDlgVLD::OnReInput() {
  const ReinputOutcome out = FiveLanguageReInput(core::CurrentWork, colour_material_);
  Paint();
  if (out.ok) UpdateData(false);
}

void COrbanthDlgVLD::OnPrimaryData() {
  // The editor reloads the primary data itself; a refused password opens nothing.
  gui::primarydata::RunLockedPrimaryDataEditor(*this);
}

// A candidate or the first batch shown: the colorants of a new formulation; a correction step:
// the colorants of the correction, of the trial before it. The dialogs save what they change.
void COrbanthDlgVLD::OnSetComponents() {
  RunSetComponents(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1), core::CurrentHistoryStep,
                   {.image_counts_as_target = true, .evaluate_trials = true, .texture_kind_by_spectrum = true}, {});
}

// The work's substrate measured again in the compact measurement dialog.
void COrbanthDlgVLD::OnSubstrate() {
  const bool measured = MeasureWorkSubstrate(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1),
                                             [this] { return gui::readings::RunCompactMeasureFiveLanguage(*this); });
  if (measured) Paint();
}

const ui::MessageMap* COrbanthDlgVLD::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgVLD>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&COrbanthDlgVLD::OnPaint),
          M::Timer(&COrbanthDlgVLD::OnTimer),
          M::CtlColor(&COrbanthDlgVLD::OnCtlColor),
          M::Mouse(ui::WM_LBUTTONUP, &COrbanthDlgVLD::OnLButtonUp),
          // Reaches a running calculation to stop it; otherwise it waits for the gate itself.
          M::Clicked(id::kCalculation, &COrbanthDlgVLD::OnCalculation),
          M::Gated(M::Clicked(id::kExit, &COrbanthDlgVLD::OnExit)),
          M::Gated(M::Clicked(id::kSearch, &COrbanthDlgVLD::OnSearch)),
          M::Gated(M::Clicked(id::kSac, &COrbanthDlgVLD::OnSearchAndCorrection)),
          M::Gated(M::Clicked(id::kSolid, &COrbanthDlgVLD::OnSolid)),
          M::Gated(M::Clicked(id::kMetallic, &COrbanthDlgVLD::OnMetallic)),
          M::Gated(M::Clicked(id::kThreeCoat, &COrbanthDlgVLD::OnThreeCoat)),
          M::Gated(M::Clicked(id::kPreviousWork, &COrbanthDlgVLD::OnPreviousWork)),
          M::Gated(M::Clicked(id::kNextWork, &COrbanthDlgVLD::OnNextWork)),
          M::Gated(M::Clicked(id::kPreviousCandidate, &COrbanthDlgVLD::OnPreviousCandidate)),
          M::Gated(M::Clicked(id::kNextCandidate, &COrbanthDlgVLD::OnNextCandidate)),
          M::Gated(M::Clicked(id::kPreviousStep, &COrbanthDlgVLD::OnPreviousStep)),
          M::Gated(M::Clicked(id::kNextStep, &COrbanthDlgVLD::OnNextStep)),
          M::Gated(M::Clicked(id::kCandidateHistory, &COrbanthDlgVLD::OnCandidateHistory)),
          M::Gated(M::Clicked(id::kMeasureTarget, &COrbanthDlgVLD::OnMeasureTarget)),
          M::Gated(M::Clicked(id::kMeasureTrial, &COrbanthDlgVLD::OnMeasureTrial)),
          M::Gated(M::Clicked(id::kDataClear, &COrbanthDlgVLD::OnDataClear)),
          M::Gated(M::Clicked(id::kSendToDunmark, &COrbanthDlgVLD::OnSendToDunmark)),
          M::Gated(M::Clicked(id::kPrint, &COrbanthDlgVLD::OnPrint)),
          M::Gated(M::Clicked(id::kOption, &COrbanthDlgVLD::OnOption)),
          M::Gated(M::Clicked(id::kNumber, &COrbanthDlgVLD::OnWorkNumber)),
          M::Gated(M::KillFocus(id::kWorkName, &COrbanthDlgVLD::OnKillFocusWorkName)),
          M::Gated(M::KillFocus(id::kColorMaterial, &COrbanthDlgVLD::OnKillFocusColorMaterial)),
          M::Gated(M::KillFocus(id::kBatchWeight, &COrbanthDlgVLD::OnKillFocusBatchWeight)),
          M::Gated(M::KillFocus(id::kHidingPower, &COrbanthDlgVLD::OnKillFocusHidingPower)),
          M::Gated(M::KillFocus(id::kThickness, &COrbanthDlgVLD::OnKillFocusThickness)),
          M::KillFocus(id::kDataFolder, &COrbanthDlgVLD::OnKillFocusDataFolder),
          M::Gated(M::SelChange(id::kCarMaker, &COrbanthDlgVLD::OnSelChangeCarMaker)),
          M::Gated(M::SelChange(id::kHeaderText, &COrbanthDlgVLD::OnSelChangeHeaderText)),
          M::Gated(M::SelChange(id::kColourCode, &COrbanthDlgVLD::OnSelChangeColorCode)),
          M::Gated(M::SelChange(id::kCbCode, &COrbanthDlgVLD::OnSelChangeCbCode)),
          M::Gated(M::Clicked(id::kCopyTo, &COrbanthDlgVLD::OnCopyTo)),
          M::Gated(M::Clicked(id::kHistory, &COrbanthDlgVLD::OnHistory)),
          M::Gated(M::Clicked(id::kColorDifference, &COrbanthDlgVLD::OnColorDifference)),
          M::Gated(M::Clicked(id::kType, &COrbanthDlgVLD::OnType)),
          M::Gated(M::Clicked(id::kSetMode, &COrbanthDlgVLD::OnSetMode)),
          M::Gated(M::Clicked(id::kDatabase, &COrbanthDlgVLD::OnDatabase)),
          M::Gated(M::Clicked(id::kTolerance, &COrbanthDlgVLD::OnTolerance)),
          M::Gated(M::Clicked(id::kConfiguration, &COrbanthDlgVLD::OnConfiguration)),
          M::Gated(M::Clicked(id::kSimulation1, &COrbanthDlgVLD::OnSimulation1)),
          M::Gated(M::Clicked(id::kSimulation2, &COrbanthDlgVLD::OnSimulation2)),
          M::Gated(M::Clicked(id::kSimulation3, &COrbanthDlgVLD::OnSimulation3)),
          M::Gated(M::Clicked(id::kBrdf, &COrbanthDlgVLD::OnBrdf)),
          M::Gated(M::Clicked(id::kPrimaryData, &COrbanthDlgVLD::OnPrimaryData)),
          M::Gated(M::Clicked(id::kSetComponents, &COrbanthDlgVLD::OnSetComponents)),
          M::Gated(M::Clicked(id::kSubstrate, &COrbanthDlgVLD::OnSubstrate)),
          M::Gated(M::Clicked(id::kIlluminant, &COrbanthDlgVLD::OnIlluminant)),
          M::Gated(M::Clicked(id::kReInput, &COrbanthDlgVLD::OnReInput)),
          M::Gated(M::Clicked(id::kWeighing, &COrbanthDlgVLD::OnWeighing)),
      });
  return &map;
}

int RunVldMainWindow() {
  COrbanthDlgVLD window;
  return window.DoModal();
}

}  // namespace app
