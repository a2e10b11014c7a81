/*
 * Runs the command-file edition's window, which lets a user page through works, candidates and
 * trials while timers and posted news drive a command protocol beside it. Both sides work on the
 * same shared tables, with the current work, candidate and trial step as the cursor into them; a
 * step of -1 means that no trial is shown. A typical handler changes a record, writes it through
 * the matching Access call and repaints, and painting refills the edit texts from the record.
 * OnInitDialog loads the settings, tables and lists in a fixed order before it starts the timers,
 * and runs again after a change of folder.
 */
#include "app/editions/command_file/command_window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/editions/command_file/command_reinput.h"
#include "app/mainwindow/navigation_buttons.h"
#include "app/mainwindow/tools/copy_to.h"
#include "app/mainwindow/tools/data_folder_switch.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/match_search.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "core/colour/illuminant_file.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/startup_settings.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/command_window_state.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/instrument_memory.h"
#include "core/data/state/main_window_title.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/report_type.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/paint_line.h"
#include "core/data/work_tables.h"
#include "database/master_start.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/colourtools/open.h"
#include "gui/common/pass_word_check.h"
#include "gui/conditions/open.h"
#include "gui/config/open.h"
#include "gui/database/open.h"
#include "gui/panels/command_panels.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "gui/tolerance/open.h"
#include "gui/weighing/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace ui = platform::ui;
using platform::text::CopyToField;
using platform::text::Format;
using platform::text::FromField;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kHid = ui::kHidden;

// Hidden controls are created all the same. Handlers enable them, read their text and fill the
// combo boxes through GetDlgItem, so an id used there has to stay in this table even when its
// control is never seen. The rows from y 314 on lie below the template's height of 298.
constexpr ui::ControlTemplate kControls[] = {
    {tmb::kMainPanel, ControlKind::kFrame, "", 1, 13, 290, 196, ui::SS_BLACKFRAME},
    {tmb::kSummaryPanel, ControlKind::kFrame, "", 293, 13, 97, 196, ui::SS_BLACKFRAME},
    {tmb::kFrame1017, ControlKind::kFrame, "", 7, 7, 300, 120, 0, 0, kHid},
    {tmb::kFrame1024, ControlKind::kFrame, "", 7, 130, 150, 120, 0, 0, kHid},
    {tmb::kFrame1025, ControlKind::kFrame, "", 160, 130, 150, 120, 0, 0, kHid},
    {tmb::kFrame2090, ControlKind::kFrame, "", 320, 130, 80, 60, 0, 0, kHid},
    {tmb::kFrame2219, ControlKind::kFrame, "", 320, 195, 80, 60, 0, 0, kHid},
    {tmb::kStatusLine, ControlKind::kStatic, "", 7, 262, 300, 12},
    {tmb::kFolderText, ControlKind::kStatic, "", 312, 262, 320, 12},
    {tmb::kTypeText, ControlKind::kStatic, "", 7, 262, 60, 12, 0, 0, kHid},
    {tmb::kStatic1483, ControlKind::kStatic, "", 70, 262, 60, 12, 0, 0, kHid},
    {tmb::kDataFolder, ControlKind::kEdit, "", 7, 280, 200, 12, ui::WS_DISABLED, 0, kHid},
    {tmb::kWorkName, ControlKind::kEdit, "", 210, 280, 100, 12, ui::WS_TABSTOP, 0, kHid},
    {tmb::kTotalMaterial, ControlKind::kEdit, "", 312, 280, 50, 12, ui::WS_TABSTOP, 0, kHid},
    {tmb::kBatchWeight, ControlKind::kEdit, "", 364, 280, 50, 12, ui::WS_TABSTOP, 0, kHid},
    {tmb::kHidingPower, ControlKind::kEdit, "", 416, 280, 50, 12, ui::WS_TABSTOP, 0, kHid},
    {tmb::kThickness, ControlKind::kEdit, "", 468, 280, 50, 12, ui::WS_TABSTOP, 0, kHid},
    {ui::IDOK, ControlKind::kDefButton, "Correction", 520, 280, 50, 14, 0, 0, kHid},
    {ui::IDCANCEL, ControlKind::kButton, "Exit", 575, 280, 50, 14, 0, 0, kHid},
    {tmb::kColorDifference, ControlKind::kButton, "Color Difference", 7, 296, 60, 14, 0, 0, kHid},
    {tmb::kType, ControlKind::kButton, "Type", 70, 296, 40, 14, 0, 0, kHid},
    {tmb::kWeighing, ControlKind::kButton, "Weighing", 113, 296, 40, 14, 0, 0, kHid},
    {tmb::kPrimaryData, ControlKind::kButton, "Primary Data", 156, 296, 50, 14, 0, 0, kHid},
    {1012, ControlKind::kButton, "Set Components", 209, 296, 60, 14, 0, 0, kHid},
    {tmb::kMeasureTarget, ControlKind::kButton, "Measure of Target", 272, 296, 60, 14, 0, 0, kHid},
    {tmb::kMeasureTrial, ControlKind::kButton, "Measure of Trial", 335, 296, 60, 14, 0, 0, kHid},
    {tmb::kSubstrate, ControlKind::kButton, "Substrate", 398, 296, 40, 14, 0, 0, kHid},
    {tmb::kNumber, ControlKind::kButton, "Number", 7, 278, 40, 14, ui::WS_TABSTOP},
    {tmb::kPreviousWork, ControlKind::kButton, "<", 50, 278, 16, 14, ui::WS_TABSTOP},
    {tmb::kNextWork, ControlKind::kButton, ">", 68, 278, 16, 14, ui::WS_TABSTOP},
    {tmb::kPreviousCandidate, ControlKind::kButton, "<", 90, 278, 16, 14, ui::WS_TABSTOP},
    {tmb::kNextCandidate, ControlKind::kButton, ">", 108, 278, 16, 14, ui::WS_TABSTOP},
    {tmb::kPreviousTrial, ControlKind::kButton, "<", 130, 314, 16, 14, 0, 0, kHid},
    {tmb::kNextTrial, ControlKind::kButton, ">", 148, 314, 16, 14, 0, 0, kHid},
    {tmb::kDataClear, ControlKind::kButton, "Data Clear", 441, 296, 45, 14, 0, 0, kHid},
    {tmb::kReInput, ControlKind::kButton, "Re-Input", 489, 296, 40, 14, 0, 0, kHid},
    {1029, ControlKind::kButton, "Simulation 1", 532, 296, 50, 14, 0, 0, kHid},
    {1030, ControlKind::kButton, "Simulation 2", 585, 296, 50, 14, 0, 0, kHid},
    {tmb::kSetMode, ControlKind::kButton, "Set Mode", 7, 332, 40, 14, 0, 0, kHid},
    {tmb::kCandidateHistory, ControlKind::kButton, "Candidate/History", 170, 278, 70, 14, ui::WS_TABSTOP},
    {tmb::kDatabase, ControlKind::kButton, "DB", 50, 332, 30, 14, 0, 0, kHid},
    {1033, ControlKind::kButton, "Search", 83, 332, 35, 14, 0, 0, kHid},
    {tmb::kIlluminant, ControlKind::kButton, "Illuminant", 121, 332, 40, 14, 0, 0, kHid},
    {tmb::kHistory, ControlKind::kButton, "History", 164, 332, 35, 14, 0, 0, kHid},
    {tmb::kTolerance, ControlKind::kButton, "Tolerance", 202, 332, 40, 14, 0, 0, kHid},
    {1594, ControlKind::kButton, "MNL", 245, 332, 30, 14, 0, 0, kHid},
    {tmb::kBrdf, ControlKind::kButton, "BRDF", 278, 332, 30, 14, 0, 0, kHid},
    {tmb::kConfiguration, ControlKind::kButton, "Configration", 311, 332, 50, 14, 0, 0, kHid},
    {1037, ControlKind::kButton, "Accuracy", 364, 332, 40, 14, 0, 0, kHid},
    {tmb::kCopyTo, ControlKind::kButton, "Copy  To", 407, 332, 40, 14, 0, 0, kHid},
    {tmb::kSimulation, ControlKind::kButton, "Simulation", 245, 278, 50, 14, ui::WS_TABSTOP},
    {tmb::kProductIdList, ControlKind::kComboBox, "", 7, 350, 80, 100, ui::WS_VSCROLL, 0, kHid},
    {tmb::kProductNameList, ControlKind::kComboBox, "", 90, 350, 80, 100, ui::WS_VSCROLL, 0, kHid},
    {tmb::kColorCodeList, ControlKind::kComboBox, "", 173, 350, 80, 100, ui::WS_VSCROLL, 0, kHid},
    {tmb::kCarMakerList, ControlKind::kComboBox, "", 256, 350, 80, 100, ui::WS_VSCROLL, 0, kHid},
    {1039, ControlKind::kButton, "Search and Correction", 339, 350, 80, 14, 0, 0, kHid},
    {tmb::kSolid, ControlKind::kButton, "Solid", 422, 350, 35, 14, 0, 0, kHid},
    {tmb::kMetallic, ControlKind::kButton, "Metallic", 460, 350, 35, 14, 0, 0, kHid},
    {2052, ControlKind::kButton, "Sent to Dunmark", 498, 350, 60, 14, 0, 0, kHid},
    {2053, ControlKind::kButton, "Print", 561, 350, 30, 14, 0, 0, kHid},
    {2054, ControlKind::kButton, "Option", 594, 350, 30, 14, 0, 0, kHid},
    {2055, ControlKind::kButton, "3-Coat", 594, 332, 30, 14, 0, 0, kHid},
};
// The caption given here lasts only until the first OnPaint, which builds the title from
// kCommandWindowTitle and the database update time.
constexpr ui::DialogTemplate kTemplate{kCommandWindowId,
                                       "Orbanth",
                                       640,
                                       298,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX,
                                       kControls};

// The master table's texts: product ID, product name, colour code, car maker, car-maker colour code.
constexpr std::size_t kMasterText = 13;
constexpr std::size_t kProductIdOffset = 0;
// Each text takes 13 bytes, so the third one, the colour code, starts at 2 * 13 = 26.
constexpr std::size_t kColorCodeOffset = 26;

const char* MasterText(int record, std::size_t offset) {
  return reinterpret_cast<const char*>(core::DbMasterTable[record] + offset);
}
// A record counts as used when at least one of its five texts has a first byte other than zero;
// the bytes behind it are not looked at. For k = 2, for example, byte 26 is tested.
bool MasterRecordUsed(int record) {
  for (std::size_t k = 0; k < 5; ++k)
    if (core::DbMasterTable[record][k * kMasterText] != 0) return true;
  return false;
}
// Compares at most 12 characters and stops earlier at a terminator, so two texts that differ only
// in their thirteenth byte count as the same item.
bool SameFirst12(int a, int b, std::size_t offset) {
  return std::strncmp(MasterText(a, offset), MasterText(b, offset), 12) == 0;
}
// The span limits the read to the 13 bytes of this one text, so that the field behind it is never
// handed over.
std::string MasterField(int record, std::size_t offset) {
  return FromField(std::span<const char>(MasterText(record, offset), kMasterText));
}

int RunTargetPicker() { return gui::pickers::RunMasterPicker(); }

// The picker is a template argument, so each instance is a plain function without captures that
// fits a hook. The kind has to be set before the picker runs, and the picked number is read only
// after OK; any other ending gives no number, which callers take as no change.
template <int (*RunPicker)()>
std::optional<int> PickWork() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (RunPicker() != ui::IDOK) return std::nullopt;
  return core::MasterPickerArgs.PickedNumber;
}

// Looks the record up anew on every call, so after a change of CurrentWork it names the new work.
// The index is not checked here: CurrentWork must lie within the work table before this is called.
core::WorkRecord& Work() { return core::WorkTable[core::CurrentWork]; }

}  // namespace

COrbanthDlgTMB::Hooks COrbanthDlgTMB::DefaultHooks() {
  Hooks hooks;
  hooks.loads = calc::SystemStartupLoads();
  hooks.pick_work = PickWork<&gui::pickers::RunMasterPickerFiveLanguage>;
  hooks.pick_copy_destination = PickWork<&RunTargetPicker>;
  return hooks;
}

// The protocol gets its pauses here, ahead of its start in OnInitDialog. Both index tables begin
// at -1, which the list code reads as "no record behind this item".
COrbanthDlgTMB::COrbanthDlgTMB(ui::Window parent, Hooks hooks)
    : Dialog(kTemplate, parent), hooks_(std::move(hooks)), protocol_(*this), core_(*this) {
  protocol_.set_status_pause_ms(hooks_.status_pause_ms);
  protocol_.set_step_ms(hooks_.step_ms);
  product_id_index_.fill(-1);
  color_code_index_.fill(-1);
}

COrbanthDlgTMB::~COrbanthDlgTMB() = default;

// The numbers are exchanged as text, not as values. The members therefore hold just what the edits
// show, and EditChanged can tell a real change by comparing strings.
void COrbanthDlgTMB::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, tmb::kWorkName, work_name_);
  ui::DDX_Text(dx, tmb::kTotalMaterial, total_material_);
  ui::DDX_Text(dx, tmb::kBatchWeight, batch_weight_);
  ui::DDX_Text(dx, tmb::kHidingPower, hiding_power_);
  ui::DDX_Text(dx, tmb::kThickness, thickness_);
  ui::DDX_Text(dx, tmb::kStatusLine, status_text_);
  ui::DDX_Text(dx, tmb::kTypeText, type_text_);
  ui::DDX_Text(dx, tmb::kStatic1483, static_1483_);
  ui::DDX_Text(dx, tmb::kFolderText, folder_text_);
}

bool COrbanthDlgTMB::CreateModeless() { return Create(); }

// Besides the first opening, this also runs after a change of folder, from OnKillFocusDataFolder
// and OnType. Every step in it has to bear being repeated on a window that already exists,
// including the start of the protocol and the setting of the timer.
bool COrbanthDlgTMB::OnInitDialog() {
  Dialog::OnInitDialog();
  if (const auto icon = platform::gfx::LoadResource(kCommandWindowIcon)) SetIcon(*icon, true);
  protocol_.ClearRememberedStatus();
  protocol_.Start();
  // The wakeup status goes out before the long load, and the idle status only once tables, lists
  // and the current work are in place. Writing idle earlier would announce readiness while the
  // data is still being read.
  protocol_.WriteStatus(commandfile::kStatusWakeup, 0);
  LoadStartupData();
  std::memcpy(core::SavedColorantNames, core::ColorantName, sizeof core::SavedColorantNames);
  core_.Work().PickShownStep();
  // Needs the master table, which LoadStartupData reads at its end. Level 0 builds both lists and
  // selects the blank product.
  FillMasterLists(0);
  UpdateNavigationButtons();
  ReloadCurrentWork();
  core::SetSolidPanelModeFromCoatType(Work().CoatType);
  // The first three characters are dropped from the shown folder: "C:\Work\" appears as "Work\". A
  // folder of three characters or fewer is shown as empty text.
  folder_text_ = core::DataFolder.size() > 3 ? core::DataFolder.substr(3) : std::string();
  core::PrimaryDataCheckActive.store(0);
  core::WaitPanelState = 0;
  core::CurrentLanguage = 5;
  // The instrument a command target assumes first.
  core::CurrentInstrumentModel = 33;
  UpdateData(false);
  protocol_.WriteStatus(commandfile::kStatusIdle, 0);
  if (hooks_.zero_size_window) {
    MoveWindow(0, 0, 0, 0, true);
    Invalidate();
  }
  core::CommandState = core::kCommandIdle;
  // The callback may outlast the window, so it holds a weak pointer and no bare "this"; once the
  // window's own pointer is gone, the posted step finds nothing and ends. The step is posted to
  // the UI thread and not run inside the callback, because it works with the window and with
  // tables that the handlers also change.
  protocol_.NotifyOnNews([alive = std::weak_ptr<COrbanthDlgTMB*>(alive_)] {
    platform::thread::PostToUi([alive] {
      if (const auto window = alive.lock()) (*window)->RunCommandStep();
    });
  });
  SetTimer(kCommandTimerId, kCommandTimerMs);
  // Files written before the start settle from now on: one step sets the timer of their turn.
  RunCommandStep();
  return true;
}

// Prepares the data in a fixed order: settings and folders first, then the reset of the work
// tables, then the loads that fill them, and the master data last. The folder rule is handed to
// ReadStartupSettings as a callback.
void COrbanthDlgTMB::LoadStartupData() {
  // The folders are the paint line's, whatever the system copy names.
  auto paint_line_folders = [] {
    const bool line_valid =
        core::PaintLine >= 0 && core::PaintLine < static_cast<std::int32_t>(core::PaintLineFolders.size());
    const int line = line_valid ? core::PaintLine : 0;
    core::SettingsBlock.PaintSystemSetting = static_cast<std::int16_t>(line);
    core::CurrentPaintSystem = static_cast<std::int16_t>(line);
    core::DataFolder = std::string(core::PaintLineFolders[line]);
    core::PrimaryDataFolder = core::DataFolder;
    if (!line_valid) {
      // This edition offers no paint-system list of its own: its first paint line stands for one.
      CopyToField(core::PaintLineFolders[0], core::SettingsBlock.PrimaryDataFolderSetting);
      CopyToField(core::PaintLineFolders[0], core::SettingsBlock.DataFolderSetting);
    }
    return true;
  };
  core::ReadStartupSettings(
      {.choose_folders = paint_line_folders, .write_system_copy = true, .fill_term_captions = true});

  // The reset has to come before the loads; done after them it would undo what they have just
  // filled in.
  ResetWorkTablesForStart();

  // The work files are read with the data folder's image variation; everything after them
  // with the command edition's. The shared loads also bring the costs and the colour solids:
  // the option dialog behind this window's controls reads the costs, and a measurement's
  // image analysis the model colour grid.
  calc::StartupLoads loads = hooks_.loads;
  if (loads.primary_data) {
    // The wrapper sets the measure type at the moment the primary data load begins, so loads that
    // run earlier still see the former value. The original function is copied into the capture: a
    // reference to loads.primary_data would name the wrapper itself after the assignment and call
    // it without end.
    loads.primary_data = [inner = loads.primary_data](std::stop_token stop) {
      core::MeasureConditions.MeasureType = 3;
      return inner(stop);
    };
  }
  // A default stop token has no stop source behind it, so the startup loads cannot be cancelled
  // through it.
  calc::RunStartupLoads(std::stop_token{}, loads);
  // Set once more here because the wrapper above exists only when the hooks supply a primary data
  // load.
  core::MeasureConditions.MeasureType = 3;
  core::BaseDataReady.store(1);
  core::ReferenceCorrectionSwitch.store(0);
  // The master file is read before the derived master data is built from the table;
  // FillMasterLists relies on both having been done.
  core::AccessDbMasterFile(core::kDbMasterRead);
  database::BuildDbMasterData();
}

// The step timer is used as a one-shot: it is killed as it fires, and RunCommandStep sets it again
// if the protocol asks for another turn. The other timer repeats by itself and keeps steps coming
// even when no turn has been asked for.
void COrbanthDlgTMB::OnTimer(std::uintptr_t id) {
  if (id == kCommandStepTimerId) KillTimer(kCommandStepTimerId);
  if (id == kCommandTimerId || id == kCommandStepTimerId) RunCommandStep();
  Dialog::OnTimer(id);
}

// Advances the protocol by one step and arranges the next one. It does nothing once an exit code
// is set or the window is gone, so a step still waiting in the message queue ends harmlessly.
void COrbanthDlgTMB::RunCommandStep() {
  if (exit_code_ || !IsWindow()) return;
  std::optional<std::chrono::milliseconds> next;
  // The tick calls the function at its own discretion, and the protocol answers with the time
  // until its next turn. When the tick reports false, no step timer is set and the repeating timer
  // brings the next attempt.
  if (!core_.RunCommandTick([&] { next = protocol_.OnTimer(); })) return;
  // A step inside a modal dialog of a command returns nothing; the outer step sets the timer.
  if (next && !exit_code_) SetTimer(kCommandStepTimerId, static_cast<unsigned>(next->count()));
}

// Besides answering paint messages, this is the common refresh that RedrawAll and Paint call
// directly. It rebuilds the title, both panels and the edit texts from the shared tables, so a
// handler has to store its change in the record before it asks for a repaint.
void COrbanthDlgTMB::OnPaint() {
  char time_text[core::kDbTimeBufferSize] = {};
  core::AccessDbUpdateTime(core::kDbTimeRead, time_text);
  // The last byte is forced to zero so that the buffer can be read as a C string whatever the read
  // has put in it.
  time_text[core::kDbTimeBufferSize - 1] = 0;
  std::string text(time_text);
  // Keeps the first line only. Without a line break find_first_of gives npos, and substr then
  // keeps the whole text.
  text = text.substr(0, text.find_first_of("\r\n"));
  std::string title = std::string(kCommandWindowTitle) + text;
  if (title.size() > 255) title.resize(255);
  SetWindowText(title);
  core::SetMainWindowTitle(title);
  // The unattended window is shrunk to nothing: its panels would be painted where no one
  // sees them, twice around every command.
  if (const ui::Rect client = GetClientRect(); client.Width() > 0 && client.Height() > 0) {
    const gui::panels::CommandPanelDisplay display{.wait_panel_state = core::WaitPanelState,
                                                   .solid_panel_mode = core::SolidPanelMode};
    gui::panels::DrawCommandMainPanel(GetDlgItem(tmb::kMainPanel), core::CurrentWork, display);
    // The summary's texts go through the members, which the exchange below shows.
    const gui::panels::SummaryTexts texts =
        gui::panels::DrawFormulationSummary(GetDlgItem(tmb::kSummaryPanel), core::CurrentWork, display);
    static_1483_ = texts.work_number;
    folder_text_ = texts.data_folder;
  }
  // The work's fields as the edits show them (one decimal in this window).
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount) {
    core::WorkRecord& w = Work();
    work_name_ = FromField(w.Name);
    total_material_ = Format("%6.1f", w.JobDouble5208);
    batch_weight_ = Format("%6.1f", database::WorkBatchQuantity(w));
    hiding_power_ = Format("%6.1f", w.HidingPowerValue);
    thickness_ = Format("%6.1f", static_cast<double>(w.JobFloats5240[0]));
    if (IsWindow()) UpdateData(false);
  }
  core::PanelFlag = 0;
  Dialog::OnPaint();
}

// Redraws the main panel alone, without touching title, summary or edit texts. OnLaunch uses it to
// show a changed WaitPanelState around the colour difference viewer. A window shrunk to nothing is
// skipped, as in OnPaint.
void COrbanthDlgTMB::DrawMainPanel() {
  if (!IsWindow()) return;
  if (const ui::Rect client = GetClientRect(); client.Width() <= 0 || client.Height() <= 0) return;
  gui::panels::DrawCommandMainPanel(
      GetDlgItem(tmb::kMainPanel), core::CurrentWork,
      {.wait_panel_state = core::WaitPanelState, .solid_panel_mode = core::SolidPanelMode});
}

void COrbanthDlgTMB::RedrawAll() {
  OnPaint();
  Invalidate();
}

// Enter in the name or weight edit stores the text as a loss of focus would, through the same gate
// as the mapped handlers. When the focus is lost later, EditChanged finds the text equal to the
// member and nothing is stored twice. The key is then passed on, so the dialog's own handling of
// Enter still takes place.
bool COrbanthDlgTMB::PreTranslateMessage(ui::Msg& msg) {
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN) {
    const int focused = msg.hwnd ? msg.hwnd.GetDlgCtrlID() : 0;
    if (focused == tmb::kWorkName) core_.RunGated([this] { OnKillFocusWorkName(); });
    if (focused == tmb::kBatchWeight) core_.RunGated([this] { OnKillFocusBatchWeight(); });
  }
  return Dialog::PreTranslateMessage(msg);
}

void COrbanthDlgTMB::OnOK() { OnCorrection(); }

// Every history step is read, not only the shown one: the pager and the history commands
// read the other steps too, which would otherwise still hold the previous work's.
void COrbanthDlgTMB::ReloadCurrentWork() { core_.Work().Reload(); }

// Brings the paging buttons in line with the shown step and candidate, so it has to follow every
// change of either. Some handlers call it even when they have changed nothing, which is harmless.
void COrbanthDlgTMB::UpdateNavigationButtons() {
  const auto enable = [this](int id, bool on) { GetDlgItem(id).EnableWindow(on); };
  const NavigationButtonStates states = NavigationButtonsFor(core::CurrentHistoryStep, core::CurrentOutput);
  enable(tmb::kReInput, states.re_input);
  enable(tmb::kPreviousTrial, states.previous_trial);
  enable(tmb::kNextTrial, states.next_trial);
  // The candidate states are optional; one without a value counts as off.
  enable(tmb::kPreviousCandidate, states.previous_candidate.value_or(false));
  enable(tmb::kNextCandidate, states.next_candidate.value_or(false));
  enable(tmb::kCandidateHistory, core::CurrentHistoryStep == -1);
}

// Level 0 fills the product list and then the colour codes, level 1 only the colour codes of the
// selected product; other levels do nothing. Each index table holds the first record of every
// item, and the entry behind it marks where the group ends. Groups starting at records 0, 4 and 9
// give entries 1 to 3 the values 0, 4 and 9, and entry 4 the end of the scan.
void COrbanthDlgTMB::FillMasterLists(int level) {
  if (level != 0 && level != 1) return;
  if (level == 0) {
    list_selection_[0] = 0;
    product_id_index_.fill(-1);
    std::memset(product_id_names_, 0, sizeof product_id_names_);
    ui::ComboBox list = GetDlgItem<ui::ComboBox>(tmb::kProductIdList);
    list.ResetContent();
    list.InsertString(-1, "");
    int items = 0;  // item 0 is the empty one
    int scan_end = core::kDbMasterEntries;
    for (int record = 0; record < core::kDbMasterEntries; ++record) {
      if (!MasterRecordUsed(record)) continue;
      // A record is compared only with the item listed last, so equal product IDs are merged when
      // they follow each other. The grouping relies on the table keeping records of one product
      // together.
      if (items > 0 && SameFirst12(record, product_id_index_[items], kProductIdOffset)) continue;
      // The names table is the limit; the last group then ends where the next would start.
      if (items + 1 >= kProductIdListNames) {
        scan_end = record;
        break;
      }
      ++items;
      product_id_index_[items] = record;
      std::memcpy(product_id_names_[items], MasterText(record, kProductIdOffset), kMasterText);
      list.InsertString(-1, MasterField(record, kProductIdOffset));
    }
    // Closes the last group: with the usual full scan this is the table's size, after a stop at
    // the limit the first record left out. Without it the last product would have no end to read.
    product_id_index_[items + 1] = scan_end;
    list.SetCurSel(0);
  }
  list_selection_[2] = 0;
  color_code_index_.fill(-1);
  ui::ComboBox codes = GetDlgItem<ui::ComboBox>(tmb::kColorCodeList);
  codes.ResetContent();
  codes.InsertString(-1, "");
  const int group = list_selection_[0];
  // The blank product, or an item without a record, has no group, so the colour list keeps nothing
  // but its blank item.
  if (group < 1 || group + 1 >= kProductIdListEntries || product_id_index_[group] < 0) return;
  const int first = product_id_index_[group];
  // The end is exclusive: with entries 4 and 9, group 2 covers records 4 to 8. An entry of -1
  // stands for the table's end, and the minimum keeps any other value within the table.
  const int end = std::min(product_id_index_[group + 1] < 0 ? core::kDbMasterEntries : product_id_index_[group + 1],
                           core::kDbMasterEntries);
  int items = 0;
  int record = first;
  for (; record < end; ++record) {
    // An empty record (the last group runs to the table's end) holds no colour code to pick.
    if (!MasterRecordUsed(record)) continue;
    if (items > 0 && SameFirst12(record, color_code_index_[items], kColorCodeOffset)) continue;
    if (items >= kColorCodeListItems) break;
    ++items;
    color_code_index_[items] = record;
    codes.InsertString(-1, MasterField(record, kColorCodeOffset));
  }
  // The entry behind the last colour code notes where the scan stopped: the end of the product's
  // group, or the first record that no longer fitted in the list.
  color_code_index_[items + 1] = record;
  codes.SetCurSel(0);
}

// Kind 1 follows the view: part 1 with the candidate number while no trial is shown, part 2 with
// the trial number otherwise. It therefore has to be loaded again whenever either number changes.
// Kinds 0 and 2 both belong to part 0 of the work and do not depend on candidate or trial.
void COrbanthDlgTMB::LoadSampleImage(int kind) {
  if (kind < 0 || kind > 2) return;
  std::string path;
  if (kind == 1) {
    path =
        core::CurrentHistoryStep == -1
            ? core::BuildSampleImagePath(core::kImageSourceWork, 1, core::CurrentWork, core::CurrentOutput, 0, 0)
            : core::BuildSampleImagePath(core::kImageSourceWork, 2, core::CurrentWork, core::CurrentHistoryStep, 0, 0);
  } else {
    path = core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, kind == 0 ? 0 : 2, 0);
  }
  // The old image is dropped first, so a missing file or a failed load cannot leave the previous
  // picture in place. The flag is true only when there was a path and the load succeeded.
  images_[kind] = platform::gfx::Image();
  image_loaded_[kind] = !path.empty() && images_[kind].Load(platform::fs::HostPath(path));
}

void COrbanthDlgTMB::ReleaseSampleImages() {
  for (int k = 0; k < 3; ++k) {
    images_[k] = platform::gfx::Image();
    image_loaded_[k] = false;
  }
}

// --- edits

// Only this edit's text is taken: taking every control's data here would make a pending
// change of another edit look unchanged when its own focus loss comes.
bool COrbanthDlgTMB::EditChanged(int id, std::string& member) {
  std::string text = GetDlgItemText(id);
  if (text == member) return false;
  member = std::move(text);
  return true;
}

void COrbanthDlgTMB::OnKillFocusWorkName() {
  if (!EditChanged(tmb::kWorkName, work_name_)) return;
  CopyToField(work_name_.substr(0, 63), Work().Name);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

// Common path of the number edits: detect a change, check the typed number, round it, hand it to
// the caller's store function and write the target record. An unchanged text ends at once; a
// refused one stores and writes nothing and only refreshes the edits.
void COrbanthDlgTMB::OnKillFocusNumber(int id, std::string& member, const ui::NumberRange& kind,
                                       const std::function<void(double)>& store) {
  // Kept before EditChanged runs, since that overwrites the member with the typed text and
  // TakeTypedNumber is given both the new and the former one.
  const std::string before = member;
  if (!EditChanged(id, member)) return;
  const std::optional<double> v = ui::TakeTypedNumber(member, before, kind.Shown("%6.1f"));
  if (!v) return UpdateData(false), void();
  // The value is rounded by way of its shown text, so record and edit agree: a typed 12.34 becomes
  // "  12.3", and 12.3 is stored. Storing the raw number would leave a hidden difference behind
  // the display.
  const std::string shown = Format("%6.1f", *v);
  store(std::strtod(shown.c_str(), nullptr));
  member = shown;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgTMB::OnKillFocusTotalMaterial() {
  OnKillFocusNumber(tmb::kTotalMaterial, total_material_, ui::kAmountRange, [](double v) { Work().JobDouble5208 = v; });
}

// A new batch weight also becomes the weight of the trial on show, if there is one, both before
// adding and as the final weight. The store function runs only for an accepted number, so
// "changed" tells whether a repaint is needed. The trial is written inside it, ahead of the target
// record.
void COrbanthDlgTMB::OnKillFocusBatchWeight() {
  bool changed = false;
  OnKillFocusNumber(tmb::kBatchWeight, batch_weight_, ui::kWeightRange, [&](double v) {
    changed = true;
    database::WorkBatchQuantity(Work()) = v;
    const int trial = core::CurrentHistoryStep;
    if (trial >= 0 && trial < core::kHistorySteps) {
      core::HistoryRecord& h = core::HistoryTable[trial];
      h.StepDoubles[0] = v;  // weight before adding
      h.StepDoubles[2] = v;  // final weight
      core::AccessHistoryData(core::CurrentWork, trial, core::kHistoryWrite);
    }
  });
  if (changed) Invalidate();
}

void COrbanthDlgTMB::OnKillFocusHidingPower() {
  OnKillFocusNumber(tmb::kHidingPower, hiding_power_, ui::kLimitRange, [](double v) { Work().HidingPowerValue = v; });
}

// The record keeps this value as a float, so the accepted range is narrowed to float before the
// cast in the store function.
void COrbanthDlgTMB::OnKillFocusThickness() {
  OnKillFocusNumber(tmb::kThickness, thickness_, ui::kAnyNumber.InFloat(),
                    [](double v) { Work().JobFloats5240[0] = static_cast<float>(v); });
}

// --- navigation

void COrbanthDlgTMB::AfterWorkChange() {
  // The product selection belongs to the work just left. It goes back to the blank item before
  // FillMasterLists(1), which reads list_selection_[0] and so empties the colour codes. The coat
  // type is read only after the reload, and the redraw comes last because it shows all of this.
  list_selection_[0] = 0;
  GetDlgItem<ui::ComboBox>(tmb::kProductIdList).SetCurSel(0);
  FillMasterLists(1);
  ReloadCurrentWork();
  core::SetSolidPanelModeFromCoatType(Work().CoatType);
  RedrawAll();
}

// No hook, a cancelled picker and a number outside the work table all leave the current work as it
// is.
void COrbanthDlgTMB::OnNumber() {
  const std::optional<int> picked = hooks_.pick_work ? hooks_.pick_work() : std::nullopt;
  if (picked && *picked >= 0 && *picked < core::kWorkCount) {
    core::CurrentWork = *picked;
    AfterWorkChange();
  }
  UpdateNavigationButtons();
}

void COrbanthDlgTMB::OnPreviousWork() {
  if (core::CurrentWork > 0) {
    --core::CurrentWork;
    AfterWorkChange();
  }
  UpdateNavigationButtons();
}

void COrbanthDlgTMB::OnNextWork() {
  if (core::CurrentWork < core::kWorkCount - 1) {
    ++core::CurrentWork;
    AfterWorkChange();
  }
  UpdateNavigationButtons();
}

// Paging stops at the first candidate and does not wrap round. The work itself stays the same, so
// nothing is read again except the image of kind 1, which belongs to the candidate.
void COrbanthDlgTMB::OnPreviousCandidate() {
  if (core::CurrentOutput > 0) {
    --core::CurrentOutput;
    LoadSampleImage(1);
    RedrawAll();
  }
  UpdateNavigationButtons();
}

void COrbanthDlgTMB::OnNextCandidate() {
  if (core::CurrentOutput < core::kOutputCount - 1) {
    ++core::CurrentOutput;
    LoadSampleImage(1);
    RedrawAll();
  }
  UpdateNavigationButtons();
}

// From trial 0 this steps to -1, which leaves the trials and shows the candidate again. Nothing is
// written, so going back does not alter any trial.
void COrbanthDlgTMB::OnPreviousTrial() {
  if (core::CurrentHistoryStep != -1) {
    if (core::CurrentHistoryStep == core::kHistorySteps - 1) GetDlgItem(tmb::kNextTrial).EnableWindow(true);
    --core::CurrentHistoryStep;
    LoadSampleImage(1);
    RedrawAll();
  }
  UpdateNavigationButtons();
}

// Shows the next trial and prepares it when it has not been used yet. Steps start only from a
// position below 3, so 3 is the highest trial reached. Kind 0 marks an unused trial, -1 a prepared
// one and 2 a measured one.
void COrbanthDlgTMB::OnNextTrial() {
  if (core::CurrentHistoryStep < 3) {
    const int shown = core::CurrentHistoryStep;
    // Trial 0 remembers which candidate it was made from, with -1 for none. This is read before
    // the step, because preparing trial 0 overwrites it.
    const int source = StepSourceCandidate(core::HistoryTable[0]);
    bool step = false;
    if (shown == -1) {
      if (source == -1 || source == core::CurrentOutput) {
        GetDlgItem(tmb::kPreviousTrial).EnableWindow(true);
        step = true;
      } else {
        // The existing trial 0 came from another candidate, and stepping on will replace its
        // formula with that of the candidate on show, hence the question. Any answer but yes
        // leaves the step where it is.
        step = MessageBox("Are you sure (Do you change candidate No.) ?", {}, platform::prompt::MB_YESNO) ==
               platform::prompt::IDYES;
      }
    } else {
      // From a shown trial the way on is open only once that trial has been measured, as
      // OnMeasureTrial marks it with kind 2.
      step = core::HistoryTable[shown].TrialKind == 2;
    }
    if (step) {
      const int next = ++core::CurrentHistoryStep;
      core::HistoryRecord& h = core::HistoryTable[next];
      // An unused trial carries on from the one before: same formula, with the former final weight
      // as its starting weight. StepDoubles of 100, 5 and 105 lead to 105, 0 and 105. A trial
      // whose kind is not 0 keeps its data and is only shown.
      if (next > 0 && h.TrialKind == 0) {
        const core::HistoryRecord& previous = core::HistoryTable[next - 1];
        h.Formula = previous.Formula;
        h.StepDoubles[0] = previous.StepDoubles[2];
        h.StepDoubles[1] = 0.0;
        h.StepDoubles[2] = h.StepDoubles[0];
        h.TrialKind = -1;
        core::AccessHistoryData(core::CurrentWork, next, core::kHistoryWrite);
      }
      // Trial 0 already made from the shown candidate is only shown again: preparing it anew
      // would turn a measured trial back into an unmeasured one.
      if (next == 0 && !(h.TrialKind != 0 && source == core::CurrentOutput)) {
        h.Formula = core::OutputTable[core::CurrentOutput].Formula;
        h.StepDoubles[0] = database::WorkBatchQuantity(Work());
        h.StepDoubles[1] = 0.0;
        h.StepDoubles[2] = h.StepDoubles[0];
        // Recorded so that the next step from the candidate view finds the source equal to the
        // shown candidate; it then asks no question and does not prepare the trial again.
        StepSourceCandidate(h) = core::CurrentOutput;
        h.TrialKind = -1;
        core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
      }
    }
    RedrawAll();
  }
  UpdateNavigationButtons();
}

// --- Data Clear and Copy To

void COrbanthDlgTMB::OnDataClearButton() { OnDataClear(); }

// Empties the current work in memory first and then writes the emptied records over its files, so
// the clearing calls must come before the Access calls. Sample images are deleted along the way.
// It gives 0 when every write succeeded and -1 for a work out of range or at least one failed
// write.
int COrbanthDlgTMB::OnDataClear() {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return -1;
  core::ClearWorkSlot(work);
  core::ClearTargetData(1);
  core::ClearOutputData(0);
  core::ClearOutputData(1);
  core::ClearHistoryData(0);
  core::ClearHistoryData(1);
  const auto remove_image = [work](int part, int sub) {
    const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, part, work, sub, 0, 0);
    if (!path.empty() && platform::fs::FileExists(path)) platform::fs::DeleteFile(path);
  };
  bool ok = core::AccessTargetData(work, core::kTargetWrite) == 0;
  remove_image(0, 0);
  // The write stands before "&& ok" on purpose: the other way round, one failure would skip all
  // later writes through short-circuit evaluation.
  ok = core::AccessOutputData(work, core::kOutputWriteAll, 0) == 0 && ok;
  for (int candidate = 0; candidate < core::kOutputCount; ++candidate) remove_image(1, candidate);
  for (int step = 0; step < core::kHistorySteps; ++step) {
    ok = core::AccessHistoryData(work, step, core::kHistoryWrite) == 0 && ok;
    remove_image(2, step);
  }
  // The old position may point at a trial or candidate that is now empty, so the view goes back to
  // no trial and candidate 0, and the loaded images are released with it.
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  ReleaseSampleImages();
  return ok ? 0 : -1;
}

// Without a hook the destination is passed on as "none", just as after a cancelled picker.
void COrbanthDlgTMB::OnCopyTo() {
  const auto& pick = hooks_.pick_copy_destination;
  AskAndCopyWork(*this, core::CurrentWork, pick ? pick() : std::nullopt, {.failure_as_error = true});
  UpdateNavigationButtons();
}

// --- identification lists

void COrbanthDlgTMB::OnSelectProductId() {
  // GetCurSel gives -1 when nothing is selected; the stored selection then becomes 0, the blank
  // item. Both cases lead to record -1 below and so to an empty product ID in the work.
  const int sel = GetDlgItem<ui::ComboBox>(tmb::kProductIdList).GetCurSel();
  list_selection_[0] = std::max(sel, 0);
  const int record = sel > 0 && sel < kProductIdListEntries ? product_id_index_[sel] : -1;
  CopyToField(record >= 0 ? MasterField(record, kProductIdOffset).substr(0, 12) : std::string(), Work().HeaderText3);
  // Has to follow the update of list_selection_[0], from which it takes the product whose colour
  // codes are listed.
  FillMasterLists(1);
  Invalidate();
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

void COrbanthDlgTMB::OnSelectColorCode() {
  const int sel = GetDlgItem<ui::ComboBox>(tmb::kColorCodeList).GetCurSel();
  list_selection_[2] = std::max(sel, 0);
  // The first record of the item stands for all that were merged into it, since they share the 12
  // characters that are stored here.
  const int record = sel > 0 && sel < kColorCodeListEntries ? color_code_index_[sel] : -1;
  CopyToField(record >= 0 ? MasterField(record, kColorCodeOffset).substr(0, 12) : std::string(), Work().HeaderText2);
  Invalidate();
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

// Lists 1601 and 1603 are never filled in this window: there is no item that stands for a
// record, so a selection changes no field.
void COrbanthDlgTMB::OnSelectProductName() {
  list_selection_[1] = GetDlgItem<ui::ComboBox>(tmb::kProductNameList).GetCurSel();
  // Level 2 matches neither list, so this call returns at once and refills nothing.
  FillMasterLists(2);
}

void COrbanthDlgTMB::OnSelectCarMaker() {
  list_selection_[3] = GetDlgItem<ui::ComboBox>(tmb::kCarMakerList).GetCurSel();
}

// Works only in the candidate view; with a trial on show the click is ignored. The chosen panel
// mode is a setting of the view: a change of work or a new start derives it again from the work's
// coat type.
void COrbanthDlgTMB::OnSolid() {
  if (core::CurrentHistoryStep != -1) return;
  core::SolidPanelMode = 1;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgTMB::OnMetallic() {
  if (core::CurrentHistoryStep != -1) return;
  core::SolidPanelMode = 0;
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  Invalidate();
}

// --- data folder and guarded dialogs

void COrbanthDlgTMB::OnKillFocusDataFolder() {
  // The folder edit has no entry in DoDataExchange, so its text is read straight from the control.
  // The switch comes before OnInitDialog, which then runs the whole start again, and the redraw
  // follows.
  UpdateData(true);
  SwitchDataFolder(GetDlgItemText(tmb::kDataFolder).substr(0, 255));
  OnInitDialog();
  RedrawAll();
}

// Derives the folder from the picked marker file by cutting off the last 6 characters:
// "D:\Lab\A.pit" gives "D:\Lab". A path of 6 characters or fewer gives an empty folder, and a
// cancelled picker changes nothing.
void COrbanthDlgTMB::OnType() {
  platform::prompt::FileRequest request;
  request.filter = "Data Folder Marker (*.pit)|*.pit||";
  request.default_extension = "pit";
  request.initial_name = "*.pit";
  request.initial_folder = FromField(core::SettingsBlock.DataFolderSetting);
  const std::optional<std::string> chosen = platform::prompt::PickFile(request);
  if (!chosen) return;
  // The marker file "A.pit" and the separator before it.
  core::DataFolder = chosen->size() > 6 ? chosen->substr(0, chosen->size() - 6) : std::string();
  SetDlgItemText(tmb::kDataFolder, core::DataFolder);
  // The settings are stored before OnInitDialog runs, because that reads the startup settings
  // again.
  CopyToField(core::DataFolder, core::SettingsBlock.DataFolderSetting);
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  OnInitDialog();
  RedrawAll();
}

namespace {

// The prompt before a guarded dialog: true when it may open.
bool PasswordAccepted(const char (&field)[32], ui::Window parent) {
  // Only a field beginning with '*' leads to the prompt; with any other first character the dialog
  // opens without a question.
  if (field[0] != '*') return true;
  gui::CPassWordCheck check(parent);
  return check.DoModal() == ui::IDOK;
}

}  // namespace

void COrbanthDlgTMB::OnPrimaryData() {
  // The lock is checked against the configuration password; with none set it never opens.
  gui::primarydata::RunLockedPrimaryDataEditor(*this);
}

void COrbanthDlgTMB::OnConfiguration() {
  if (!PasswordAccepted(core::SettingsBlock.ConfigurationPassword, *this)) return;
  gui::config::RunConfiguration(*this);
}

void COrbanthDlgTMB::OnTolerance() { gui::tolerance::EditWorkTolerance(core::CurrentWork); }

void COrbanthDlgTMB::OnCandidateHistory() {
  gui::candidates::RunCommandFileCandidates();
  // The mode is looked at after the dialog has closed, and only 0 has the work read again. The
  // repaint follows in either case.
  if (core::CandidateDialogMode == 0) ReloadCurrentWork();
  Paint();
}

void COrbanthDlgTMB::OnHistory() {
  OnHistoryCommand(core::CurrentWork, HistoryList::kCandidate);
  Paint();
}

// One handler for several ranges of button ids in the message map. A range can take in ids that
// have no branch here; those fall through to the end and do nothing.
void COrbanthDlgTMB::OnLaunch(int id) {
  if (id == tmb::kIlluminant) return EditIlluminant();
  if (id == tmb::kColorDifference) {
    // While the viewer is open the panel shows no waiting text of a run.
    gui::colordiff::OpenFromMainWindow(
        [this] {
          core::WaitPanelState = 3;
          DrawMainPanel();
        },
        [this] {
          core::WaitPanelState = 0;
          DrawMainPanel();
        });
    return;
  }
  if (id == tmb::kSetMode) {
    // The buffers are read afresh: whatever another editor left in them is not this work's.
    const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
    // Set Mode opens only when the target record could be read, which a result of 0 reports.
    if (core::AccessTargetData(work, core::kTargetReadBuffers) == 0) EditSetMode(work);
    Paint();
    return;
  }
  if (id == tmb::kWeighing) {
    gui::weighing::RunWeighing();  // nothing is read back
    return;
  }
  if (id == tmb::kReInput) {
    const CommandReinputResult r = ReInputFromCommandWindow();
    // By now the shown step has already moved back by one, so the image of kind 1 must be loaded
    // for the new position before the repaint.
    if (r.trial_cleared) LoadSampleImage(1);
    Paint();
    if (r.ok) {
      // Has to come after Paint: OnPaint fills the same member from JobDouble5208 and would
      // overwrite a total set earlier.
      total_material_ = platform::text::Format("%6.1f", database::WorkLayerTotal1(Work()));
      SetDlgItemText(tmb::kTotalMaterial, total_material_);
    }
    return;
  }
  if (id == tmb::kMeasureTarget) return OnMeasureTarget();
  if (id == tmb::kMeasureTrial) return OnMeasureTrial();
  if (id == tmb::kSubstrate) return OnSubstrate();
  if (id == tmb::kDatabase) return OnDatabase();
  if (id == tmb::kBrdf) return OnBrdf();
}

// --- measurements, the database and the CG output

namespace {

// Reading 0 of the instrument's memory over the measuring geometries and bands; nothing when
// it holds no value there (taking it would overwrite the work's sample with zeros).
std::optional<core::AngleSpectra> FirstReceivedReading() {
  // The counts are clamped to 10 geometries and 31 bands before they serve as loop limits. A
  // single value other than zero is enough to accept the reading; a count of 0 in either direction
  // gives none.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  const core::AngleSpectra& reading = core::ReceivedSpectra[0];
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      if (reading[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] != 0.0) return reading;
  return std::nullopt;
}

// Copies only the measured part. With 5 geometries and 16 bands, for example, everything beyond
// them in the destination keeps its former value.
void CopyMeasured(const core::AngleSpectra& from, core::AngleSpectra& to) {
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    std::copy_n(from[static_cast<std::size_t>(g)].begin(), bands, to[static_cast<std::size_t>(g)].begin());
}

constexpr const char* kNoReading = "No reading has been taken from the instrument.";

}  // namespace

void COrbanthDlgTMB::OnMeasureTarget() {
  const std::optional<core::AngleSpectra> reading = FirstReceivedReading();
  if (!reading) {
    MessageBox(kNoReading);
    return;
  }
  CopyMeasured(*reading, Work().TargetSpectra);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  Paint();
}

// Stores the received reading as the measurement of the shown trial. From the candidate view it
// first moves to trial 0, so a measurement always has a trial to go into. Without a reading it
// reports this and changes nothing.
void COrbanthDlgTMB::OnMeasureTrial() {
  const std::optional<core::AngleSpectra> reading = FirstReceivedReading();
  if (!reading) {
    MessageBox(kNoReading);
    return;
  }
  if (core::CurrentHistoryStep == -1) {
    core::CurrentHistoryStep = 0;
    core::HistoryRecord& first = core::HistoryTable[0];
    // An unused trial 0 takes over the formula of the current candidate and notes its number. A
    // trial already in use keeps both, and only its weights are set again below.
    if (first.TrialKind == 0) {
      first.Formula = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].Formula;
      StepSourceCandidate(first) = core::CurrentOutput;
    }
    first.StepDoubles[0] = database::WorkBatchQuantity(Work());
    first.StepDoubles[2] = first.StepDoubles[0];
    // The view has just changed from candidate to trial, and this handler does not call
    // UpdateNavigationButtons, so the buttons are switched here one by one.
    for (int id : {tmb::kPreviousCandidate, tmb::kNextCandidate, tmb::kCandidateHistory})
      GetDlgItem(id).EnableWindow(false);
    GetDlgItem(tmb::kReInput).EnableWindow(true);
  }
  const int step = std::clamp(core::CurrentHistoryStep, 0, core::kHistorySteps - 1);
  core::HistoryRecord& h = core::HistoryTable[step];
  CopyMeasured(*reading, h.TrialSpectra);
  // Works from the trial's and the work's spectra, so it has to follow the copy of the reading;
  // run earlier, it would evaluate the previous measurement.
  FillColourBlock(h.TrialSpectra, Work().TargetSpectra, h.ColourValues);
  // Kind 2 marks the trial as measured, which is what OnNextTrial requires before it goes on to
  // the next one.
  h.TrialKind = 2;
  core::TrialMeasuredMark(h) = 1;
  core::AccessHistoryData(core::CurrentWork, step, core::kHistoryWrite);
  Paint();
}

void COrbanthDlgTMB::OnSubstrate() {
  // The measuring dialog is passed in as a function, so the shared substrate code can open this
  // edition's version of it. A repaint follows only when the call reports a result.
  if (MeasureWorkSubstrate(core::CurrentWork, [this] { return gui::readings::RunCompactMeasureFiveLanguage(*this); }))
    Paint();
}

void COrbanthDlgTMB::OnDatabase() {
  // Opened from a main window: a pick loads the work, never an appearance side.
  database::DBSearchCriteria.DBControlSource = 0;
  database::DBSearchCriteria.DBControlSlot = 0;
  if (gui::database::RunDatabaseControl() == ui::IDOK) {
    if (core::CurrentHistoryStep >= 0) GetDlgItem(tmb::kPreviousTrial).EnableWindow(true);
    // A pick can bring in another target as well as another candidate or trial, so all three
    // images are loaded again.
    for (int kind = 0; kind < 3; ++kind) LoadSampleImage(kind);
  }
  RedrawAll();
}

void COrbanthDlgTMB::OnBrdf() {
  ExportShownMaterial(core::CurrentHistoryStep, core::CurrentOutput, core::MeasureConditions.BandCount, 0);
}

// --- the command operations

bool COrbanthDlgTMB::Busy() { return core_.BusyBesideCommand(); }

// Does the same as RedrawAll but first checks that the window exists, so it can also be called
// when there is none.
void COrbanthDlgTMB::Paint() {
  if (!IsWindow()) return;
  OnPaint();
  Invalidate();
}

// The line is kept in the member as well as shown, because OnPaint writes all exchanged members
// back to their controls and would otherwise bring the former status back.
void COrbanthDlgTMB::ShowStatus(const std::string& line) {
  status_text_ = line;
  if (IsWindow()) SetDlgItemText(tmb::kStatusLine, line);
}

// The exit code is set first: RunCommandStep tests it, so a step that is still running when this
// is called sets no new timer. EndDialog then ends the modal loop in RunCommandFileWindow, which
// reads the code from the window.
void COrbanthDlgTMB::ExitProgram(int exit_code) {
  exit_code_ = exit_code;
  KillTimer(kCommandTimerId);
  KillTimer(kCommandStepTimerId);
  EndDialog(exit_code);
}

const ui::MessageMap* COrbanthDlgTMB::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgTMB>;
  // Built once, on the first call, and shared by all windows of this class, so no entry may depend
  // on the state of one window. Timer and paint are entered without the gate, while the edits,
  // buttons and lists all pass through it; a new user action belongs inside the gate too.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Timer(&COrbanthDlgTMB::OnTimer),
          M::Paint(&COrbanthDlgTMB::OnPaint),
          M::Gated(M::KillFocus(tmb::kDataFolder, &COrbanthDlgTMB::OnKillFocusDataFolder)),
          M::Gated(M::KillFocus(tmb::kWorkName, &COrbanthDlgTMB::OnKillFocusWorkName)),
          M::Gated(M::KillFocus(tmb::kTotalMaterial, &COrbanthDlgTMB::OnKillFocusTotalMaterial)),
          M::Gated(M::KillFocus(tmb::kBatchWeight, &COrbanthDlgTMB::OnKillFocusBatchWeight)),
          M::Gated(M::KillFocus(tmb::kHidingPower, &COrbanthDlgTMB::OnKillFocusHidingPower)),
          M::Gated(M::KillFocus(tmb::kThickness, &COrbanthDlgTMB::OnKillFocusThickness)),
          M::Gated(M::Clicked(tmb::kNumber, &COrbanthDlgTMB::OnNumber)),
          M::Gated(M::Clicked(tmb::kPreviousWork, &COrbanthDlgTMB::OnPreviousWork)),
          M::Gated(M::Clicked(tmb::kNextWork, &COrbanthDlgTMB::OnNextWork)),
          M::Gated(M::Clicked(tmb::kPreviousCandidate, &COrbanthDlgTMB::OnPreviousCandidate)),
          M::Gated(M::Clicked(tmb::kNextCandidate, &COrbanthDlgTMB::OnNextCandidate)),
          M::Gated(M::Clicked(tmb::kPreviousTrial, &COrbanthDlgTMB::OnPreviousTrial)),
          M::Gated(M::Clicked(tmb::kNextTrial, &COrbanthDlgTMB::OnNextTrial)),
          M::Gated(M::Clicked(tmb::kDataClear, &COrbanthDlgTMB::OnDataClearButton)),
          M::Gated(M::Clicked(tmb::kCopyTo, &COrbanthDlgTMB::OnCopyTo)),
          M::Gated(M::SelChange(tmb::kProductIdList, &COrbanthDlgTMB::OnSelectProductId)),
          M::Gated(M::SelChange(tmb::kProductNameList, &COrbanthDlgTMB::OnSelectProductName)),
          M::Gated(M::SelChange(tmb::kColorCodeList, &COrbanthDlgTMB::OnSelectColorCode)),
          M::Gated(M::SelChange(tmb::kCarMakerList, &COrbanthDlgTMB::OnSelectCarMaker)),
          M::Gated(M::Clicked(tmb::kSolid, &COrbanthDlgTMB::OnSolid)),
          M::Gated(M::Clicked(tmb::kMetallic, &COrbanthDlgTMB::OnMetallic)),
          M::Gated(M::Clicked(tmb::kType, &COrbanthDlgTMB::OnType)),
          M::Gated(M::Clicked(tmb::kPrimaryData, &COrbanthDlgTMB::OnPrimaryData)),
          M::Gated(M::Clicked(tmb::kConfiguration, &COrbanthDlgTMB::OnConfiguration)),
          M::Gated(M::ClickedRange(tmb::kColorDifference, tmb::kColorDifference, &COrbanthDlgTMB::OnLaunch)),
          M::Gated(M::ClickedRange(tmb::kWeighing, tmb::kWeighing, &COrbanthDlgTMB::OnLaunch)),
          M::Gated(M::ClickedRange(tmb::kMeasureTarget, tmb::kMeasureTarget, &COrbanthDlgTMB::OnLaunch)),
          M::Gated(M::ClickedRange(tmb::kMeasureTrial, tmb::kSubstrate, &COrbanthDlgTMB::OnLaunch)),
          M::Gated(M::ClickedRange(tmb::kReInput, tmb::kReInput, &COrbanthDlgTMB::OnLaunch)),
          M::Gated(M::ClickedRange(tmb::kSetMode, tmb::kDatabase, &COrbanthDlgTMB::OnLaunch)),
          M::Gated(M::ClickedRange(tmb::kIlluminant, tmb::kBrdf, &COrbanthDlgTMB::OnLaunch)),
          M::Gated(M::Clicked(tmb::kSimulation, &COrbanthDlgTMB::OnSimulationButton)),
          M::Gated(M::Clicked(tmb::kCandidateHistory, &COrbanthDlgTMB::OnCandidateHistory)),
          M::Gated(M::Clicked(tmb::kHistory, &COrbanthDlgTMB::OnHistory)),
          M::Gated(M::Clicked(tmb::kTolerance, &COrbanthDlgTMB::OnTolerance)),
      });
  return &map;
}

// Blocks until the window closes. The result comes from the window's stored exit code, not from
// DoModal; if ExitProgram never set one, it is 0.
int RunCommandFileWindow() {
  COrbanthDlgTMB window;
  window.DoModal();
  return window.exit_code().value_or(0);
}

}  // namespace app
