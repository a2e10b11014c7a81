/*
 * Runs the five-language main window, where a background picture carries hot spots that press
 * hidden command buttons, and two panels are painted by hand beside a few visible edits and lists.
 * State lives mainly in the shared core tables, addressed by the current work, history step and
 * candidate; LoadWorkResults copies what the window needs into members, and the painters and
 * UpdateData(false) put it on screen. Commands change a table, store the record, reload or redraw,
 * then refresh the arrow buttons. Long calculations are followed by a poll timer, while a busy
 * gate holds back the other commands. main_window_mode_ picks the banner, so code that sets it
 * must set it back to 0.
 */
#include "app/editions/five_language/qf_window.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "app/mainwindow/navigation_buttons.h"
#include "app/mainwindow/tools/copy_to.h"
#include "app/mainwindow/tools/correction_run.h"
#include "app/mainwindow/tools/data_folder_change.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "app/mainwindow/tools/formulation_sheet.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/match_search.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/panel_banner.h"
#include "app/mainwindow/tools/re_input_flow.h"
#include "app/mainwindow/tools/set_components.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "app/mainwindow/tools/trial_correction.h"
#include "app/mainwindow/work_context.h"
#include "core/colour/screen_colours.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/report_type.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/exchange/formula_csv_export.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/colourtools/open.h"
#include "gui/common/message.h"
#include "gui/conditions/open.h"
#include "gui/database/open.h"
#include "gui/panels/progress_panel.h"
#include "gui/panels/qf_formula_panel.h"
#include "gui/panels/qf_summary_panel.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "gui/splash/open.h"
#include "gui/tolerance/open.h"
#include "gui/weighing/open.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace app {

using gui::weighing::RunWeighing;

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = qf_ids;
using platform::text::Format;
using platform::text::FromField;
using ui::ControlKind;

namespace {

constexpr int kQfWindowIcon = 239;  // the window's icon resource

// Shorthand for the table below: kTab goes in the style column, kHide in the last column, which
// holds the template's own flags.
constexpr std::uint32_t kTab = ui::WS_TABSTOP;
constexpr std::uint32_t kHide = ui::kHidden;

// The hidden controls must exist even though nobody sees them: DoDataExchange binds some of them,
// UpdateNavigationButtons enables and disables others, and the hot spots work by pressing the
// buttons. Removing a row breaks the code that looks up its id.
constexpr ui::ControlTemplate kControls[] = {
    {id::kSurface, ControlKind::kFrame, "", 0, 0, 4, 4, ui::SS_BLACKFRAME, ui::WS_EX_TRANSPARENT, 0},
    {id::kWorkName, ControlKind::kEdit, "", 74, 155, 96, 12, kTab | ui::WS_BORDER, 0, 0},
    {id::kTargetVolume, ControlKind::kEdit, "", 73, 213, 120, 12, kTab | ui::WS_BORDER | ui::ES_RIGHT, 0, 0},
    {id::kIdList1, ControlKind::kComboBox, "", 73, 174, 120, 120, kTab | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL, 0, 0},
    {id::kIdList3, ControlKind::kComboBox, "", 73, 194, 120, 120, kTab | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL, 0, 0},
    {id::kFolderName, ControlKind::kStatic, "", 50, 113, 145, 12, ui::SS_CENTER, 0, 0},
    {id::kFormulaPanel, ControlKind::kFrame, "", 231, 89, 167, 196, 0, 0, 0},
    {id::kSummaryPanel, ControlKind::kFrame, "", 410, 89, 96, 196, 0, 0, 0},
    // Bound but hidden.
    {id::kDataFolder, ControlKind::kEdit, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kRatio, ControlKind::kEdit, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kDeLimit, ControlKind::kEdit, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kLayerValue, ControlKind::kEdit, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kWorkNumber, ControlKind::kStatic, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kCaption1, ControlKind::kStatic, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kCaption2, ControlKind::kStatic, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kIdList2, ControlKind::kComboBox, "", 0, 0, 10, 60, ui::CBS_DROPDOWNLIST, 0, kHide},
    {id::kIdList4, ControlKind::kComboBox, "", 0, 0, 10, 60, ui::CBS_DROPDOWNLIST, 0, kHide},
    {id::kHiddenFrames[0], ControlKind::kStatic, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kHiddenFrames[1], ControlKind::kStatic, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kHiddenFrames[2], ControlKind::kStatic, "", 0, 0, 10, 10, 0, 0, kHide},
    {id::kHiddenFrames[3], ControlKind::kStatic, "", 0, 0, 10, 10, 0, 0, kHide},
    // The command buttons, hidden: the picture's hot spots run them.
    {id::kCalculation, ControlKind::kDefButton, "Correction", 0, 0, 10, 10, 0, 0, kHide},
    {id::kExit, ControlKind::kButton, "Exit", 0, 0, 10, 10, 0, 0, kHide},
    {id::kColourDifference, ControlKind::kButton, "Color Difference", 0, 0, 10, 10, 0, 0, kHide},
    {id::kType, ControlKind::kButton, "Type", 0, 0, 10, 10, 0, 0, kHide},
    {id::kPrimaryData, ControlKind::kButton, "Primary Data", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSubstrate, ControlKind::kButton, "Substrate", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSimulation1, ControlKind::kButton, "Simulation 1", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSimulation2, ControlKind::kButton, "Simulation 2", 0, 0, 10, 10, 0, 0, kHide},
    {id::kWeighing, ControlKind::kButton, "Weighing", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSetComponents, ControlKind::kButton, "Set Components", 0, 0, 10, 10, 0, 0, kHide},
    {id::kMeasureTarget, ControlKind::kButton, "Measure of Target", 0, 0, 10, 10, 0, 0, kHide},
    {id::kMeasureTrial, ControlKind::kButton, "Measure of Trial", 0, 0, 10, 10, 0, 0, kHide},
    {id::kPreviousWork, ControlKind::kButton, "<", 0, 0, 10, 10, 0, 0, kHide},
    {id::kNextWork, ControlKind::kButton, ">", 0, 0, 10, 10, 0, 0, kHide},
    {id::kPreviousCandidate, ControlKind::kButton, "<", 0, 0, 10, 10, 0, 0, kHide},
    {id::kNextCandidate, ControlKind::kButton, ">", 0, 0, 10, 10, 0, 0, kHide},
    {id::kPreviousTrial, ControlKind::kButton, "<", 0, 0, 10, 10, 0, 0, kHide},
    {id::kNextTrial, ControlKind::kButton, ">", 0, 0, 10, 10, 0, 0, kHide},
    {id::kNumber, ControlKind::kButton, "Number", 0, 0, 10, 10, 0, 0, kHide},
    {id::kDataClear, ControlKind::kButton, "Data Clear", 0, 0, 10, 10, 0, 0, kHide},
    {id::kReInput, ControlKind::kButton, "Re-Input", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSetMode, ControlKind::kButton, "Set Mode", 0, 0, 10, 10, 0, 0, kHide},
    {id::kDatabase, ControlKind::kButton, "DB", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSearch, ControlKind::kButton, "Search", 0, 0, 10, 10, 0, 0, kHide},
    {id::kAccuracy, ControlKind::kButton, "Accuracy", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSearchAndCorrection, ControlKind::kButton, "Search and Correction", 0, 0, 10, 10, 0, 0, kHide},
    {id::kCandidate, ControlKind::kButton, "Candidate", 0, 0, 10, 10, 0, 0, kHide},
    {id::kCopyTo, ControlKind::kButton, "Copy  To", 0, 0, 10, 10, 0, 0, kHide},
    {id::kIlluminant, ControlKind::kButton, "Illuminant", 0, 0, 10, 10, 0, 0, kHide},
    {id::kConfiguration, ControlKind::kButton, "Configration", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSimulation3, ControlKind::kButton, "Simulation 3", 0, 0, 10, 10, 0, 0, kHide},
    {id::kBrdf, ControlKind::kButton, "BRDF", 0, 0, 10, 10, 0, 0, kHide},
    {id::kHistory, ControlKind::kButton, "History", 0, 0, 10, 10, 0, 0, kHide},
    {id::kTolerance, ControlKind::kButton, "Tolerance", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSolid, ControlKind::kButton, "Solid", 0, 0, 10, 10, 0, 0, kHide},
    {id::kMetallic, ControlKind::kButton, "Metallic", 0, 0, 10, 10, 0, 0, kHide},
    {id::kSendToDunmark, ControlKind::kButton, "Sent to Dunmark", 0, 0, 10, 10, 0, 0, kHide},
    {id::kPrint, ControlKind::kButton, "Print", 0, 0, 10, 10, 0, 0, kHide},
    {id::kOption, ControlKind::kButton, "Option", 0, 0, 10, 10, 0, 0, kHide},
};
// Position and size here and in the control table are dialog units, not pixels, so they scale with
// the font named in the template. Hot spots and picture strips are given separately and do not
// follow a change made here.
constexpr ui::DialogTemplate kTemplate{
    kQfWindowId, "", 532, 293, "Arial Black", 10, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX,
    kControls};

// The three text arrays share one order, the language code from 0 to 4: English, Italian, French,
// German, Spanish. A new language needs an entry at the same index in all of them.
constexpr const char* kSearchBanners[] = {"Please wait, search in progress...",
                                          "Per favore attendere, ricerca in corso...",
                                          "Attendez, s' il vous plait, recherche en cours...",
                                          "Bitte warten, laufende Suche...", "Esperar por favor, busqueda en curso..."};
constexpr const char* kCorrectionBanners[] = {
    "Please wait, correction in progress...", "Per favore attendere, correzione in corso...",
    "Attendez, s' il vous plait, correction en cours...", "Bitte warten, laufende Korrektur...",
    "Esperar por favor, correccion en curso..."};
constexpr const char* kClearQuestions[] = {
    "Warning - Data Delete !! Are you Sure ?", "Attenzione - cancellare i dati !! Sei sicuro ?",
    "Attention - Annuler les donnees !! Etes-vous surs ?", "Achtung - Die Daten loschen !! Sind Sie sicher ?",
    "Atencion - Anular los datos !! Esta seguro ?"};
// Entry i is loaded into pictures_[i], and LoadPictures loops over the size of pictures_, so this
// list must have at least as many names as that array has places.
constexpr const char* kPictureNames[] = {"WN.bmp", "W1.bmp", "W2.bmp", "W3.bmp"};
constexpr const char* kHandOverBase = "C:\\Corvane\\Information\\QVLDdata";

// Clamped because the result indexes a text array directly: a code of 7 gives the Spanish text, a
// code of -1 the English one. QfBanner handles such codes differently and returns no text.
int Language() { return std::clamp(core::CurrentLanguage, 0, 4); }
// A bounded copy of the current work for indexing; core::CurrentWork itself is left as it is.
int Work() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }
// Returns the table entry itself, so a write through it changes memory at once. It reaches storage
// when core::AccessTargetData is called with kTargetWrite, which is why handlers end with that
// call.
core::WorkRecord& CurrentJobRecord() { return core::WorkTable[Work()]; }
// A history step of -1 means that a candidate is on show instead of a trial, so the step must pass
// this test before it indexes HistoryTable.
bool StepShown() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }

// Runs a work picker and hands back the chosen number, or nothing unless the picker ended with
// IDOK. The kind of pick is passed through shared arguments and has to be set before the picker
// opens. The number comes back as the picker left it; OnNumber tests its range before use.
std::optional<int> PickWork(int (*run_picker)()) {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (run_picker() != ui::IDOK) return std::nullopt;
  return core::MasterPickerArgs.PickedNumber;
}

}  // namespace

// An empty result means that no banner is due, and DrawFormulaPanel then restores the picture
// there. Modes 1 and 2 have texts; 0, 3 and 4 have none. The language is tested before it indexes
// the arrays: mode 2 with language 3 gives the German correction text, while a code outside the
// five gives nothing.
std::string_view QfBanner(int mode, int language) {
  if (!core::IsFiveLanguageCode(language)) return {};
  if (mode == 1) return kSearchBanners[language];
  if (mode == 2) return kCorrectionBanners[language];
  return {};
}

// Paint types 2 and 3 share the last code: type 3 becomes index min(3, 2) = 2. A type below 0 or
// above 3 gives an empty code.
std::string_view QfBalanceCode(int paint_type) {
  if (paint_type < 0 || paint_type > 3) return {};
  return database::kBalanceComponentCodes[std::min(paint_type, 2)];
}

// Sets the splash and the pause and leaves the remaining hooks as their defaults. The callers test
// both of these for being set, so a caller may pass hooks without them and get no splash and no
// waiting.
COrbanthDlgQF::Hooks COrbanthDlgQF::DefaultHooks() {
  Hooks h;
  h.startup = [] { gui::splash::RunFiveLanguageSplash(); };
  h.pause = [](int ms) { platform::thread::SleepMs(static_cast<std::uint32_t>(ms)); };
  return h;
}

// core_ is built from hooks_, not from the moved-from parameter, so hooks_ must be declared before
// core_ in the class: members are initialised in declaration order, whatever the order written
// here.
COrbanthDlgQF::COrbanthDlgQF(ui::Window parent, Hooks hooks)
    : Dialog(kTemplate, parent),
      hooks_(std::move(hooks)),
      core_(*this, {kQfWorkPolicy, hooks_.preparations, hooks_.engine, kQfTimerPeriods}),
      stage_listener_([this](std::string_view title, bool slot_form) {
        // The listener is registered for the whole life of the object, which is longer than that
        // of the window, so a stage reported before the window is created or after it is gone is
        // dropped here.
        if (IsWindow()) DrawQfManualStage(GetDlgItem(id::kFormulaPanel), title, slot_form);
      }) {}

COrbanthDlgQF::~COrbanthDlgQF() = default;

// UpdateData(true) copies the controls' texts into these members and UpdateData(false) writes the
// members to the controls. The kill-focus handlers depend on this: they keep the member's old
// text, read the control, and treat a difference as something typed. A member changed in code
// stays unseen until the next UpdateData(false).
void COrbanthDlgQF::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, id::kDataFolder, data_folder_);
  ui::DDX_Text(dx, id::kWorkName, work_name_);
  ui::DDX_Text(dx, id::kRatio, ratio_);
  ui::DDX_Text(dx, id::kTargetVolume, target_volume_);
  ui::DDX_Text(dx, id::kDeLimit, de_limit_);
  ui::DDX_Text(dx, id::kLayerValue, layer_value_);
  ui::DDX_Text(dx, id::kWorkNumber, work_number_);
  ui::DDX_Text(dx, id::kFolderName, folder_name_);
}

// The base call comes first because RunStartup fills combo boxes and sets texts, which needs the
// controls to exist. A missing icon resource just leaves the window without this icon.
bool COrbanthDlgQF::OnInitDialog() {
  Dialog::OnInitDialog();
  if (const auto icon = platform::gfx::LoadResource(kQfWindowIcon)) SetIcon(*icon, true);
  RunStartup();
  return true;
}

// Brings the whole window up from the data folder in use. It runs on opening and again when the
// folder or the paint system changes, so whatever depends on either must be refreshed here.
void COrbanthDlgQF::RunStartup() {
  if (hooks_.startup) hooks_.startup();
  FillIdentificationLists(0);
  // The buttons follow the step the loader settles on (at most the third correction), not the
  // last stored one, so that they never stand for a step that is not shown.
  LoadWorkResults();
  // Both calls read what LoadWorkResults has just settled, the shown step and the work's coat
  // type, so they cannot move ahead of it.
  UpdateNavigationButtons();
  UpdateSolidWorkFlag();
  // Drops the three characters of the drive prefix for display: "C:\Chosen" becomes "Chosen". A
  // path of three characters or fewer, such as "C:\", shows as empty. DrawFormulationSummary
  // repeats the rule.
  folder_name_ = core::DataFolder.size() > 3 ? core::DataFolder.substr(3) : std::string();
  data_folder_ = core::DataFolder;
  core::PrimaryDataCheckActive.store(0);
  main_window_mode_ = 0;
  LoadPictures();
  ReadDatabaseUpdateText();
  UpdateData(false);
}

namespace {

// Without the installation's picture its hot spots are drawn and named, so that the window
// stays usable.
platform::gfx::Image DrawnQfFace(int width, int height) {
  // Spots without a caption get no drawn button, but they stay in kQfHotSpots, which OnLButtonUp
  // uses, so this affects the drawing and not the clicking.
  std::vector<gui::DrawnButton> buttons;
  for (const gui::ClickArea& spot : kQfHotSpots)
    if (!spot.caption.empty()) buttons.push_back({spot.rect, spot.caption, platform::gfx::RGB(70, 96, 130)});
  return gui::DrawnFace(width, height, "", buttons);
}

}  // namespace

// The picture depends on paint system and language, so a change of either calls for this again;
// OnOption does so. The fallback face takes its size from the client area and therefore needs the
// window to exist.
void COrbanthDlgQF::LoadFace() {
  face_.Load(QfBackgroundPath(core::CurrentPaintSystem, core::CurrentLanguage));
  if (face_.image().IsNull()) {
    const platform::gfx::Rect client = GetClientRect();
    face_.Set(DrawnQfFace(client.right, client.bottom));
  }
}

void COrbanthDlgQF::LoadPictures() {
  LoadFace();
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    // The old picture is released first, and a failed load leaves an empty image in its place, so
    // that a picture from an earlier load is not shown as if it were current.
    pictures_[i].Destroy();
    if (!pictures_[i].Load(platform::fs::HostPath(std::string(kFiveLanguagePictureFolder) + kPictureNames[i])))
      pictures_[i] = {};
  }
}

// The title shows the database's update time; read after start-up and after each database
// change rather than at every paint, so that a missing stamp file is reported once.
void COrbanthDlgQF::ReadDatabaseUpdateText() {
  // The buffer starts zeroed and is measured with strnlen, so a stamp that fills it without a
  // terminator is not read past its end.
  char buffer[core::kDbTimeBufferSize] = {};
  core::AccessDbUpdateTime(core::kDbTimeRead, buffer);
  std::string text(buffer, strnlen(buffer, sizeof buffer));
  // Keeps the first line only, because the text goes into the window title: "12:30\r\nabc" gives
  // "12:30", and a text without a line break is kept whole.
  const std::size_t end = text.find_first_of("\r\n");
  db_update_text_ = end == std::string::npos ? text : text.substr(0, end);
}

// The accuracy key is swallowed by returning true, so the focused control does not see it. Both
// shortcuts go through the gate like the buttons do, since keys caught here do not pass the
// message map's gated entries.
bool COrbanthDlgQF::PreTranslateMessage(ui::Msg& msg) {
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == kQfAccuracyKey) {
    core_.RunGated([this] { ShowAccuracySummary(); });
    return true;
  }
  // Return does not move the focus, so the kill-focus handler would not run by itself and is
  // called directly. When the edit is left later, its text equals the member and nothing is stored
  // twice. The message still goes on to the dialog, where the default button is Calculation, which
  // ignores it without a hot-spot press.
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN) {
    const int focused = ui::GetFocus().GetDlgCtrlID();
    if (focused == id::kWorkName) core_.RunGated([this] { OnKillFocusWorkName(); });
    if (focused == id::kTargetVolume) core_.RunGated([this] { OnKillFocusTargetVolume(); });
  }
  return Dialog::PreTranslateMessage(msg);
}

// --- painting

// The controls' texts are not read back at a paint: a typed value would then pass for the
// stored one and its kill-focus handler would store nothing.
void COrbanthDlgQF::OnPaint() {
  // The paint object must be created even though the drawing goes through other device contexts:
  // it marks the window's area as painted, and without it Windows would keep sending paint
  // messages. The order below matters too: the picture first, the panels over it, and then the
  // visible controls are invalidated so that they come out on top.
  ui::PaintDC paint(*this);
  SetWindowText(Format("Dunmark 2 Ver.2.2.2.3 DB:%s", db_update_text_.c_str()));
  DrawBackground();
  DrawFormulaPanel();
  DrawFormulationSummary();
  for (int control : {id::kWorkName, id::kTargetVolume, id::kFolderName, id::kIdList1, id::kIdList3})
    GetDlgItem(control).Invalidate();
  // The flag is cleared so that the next paint message draws the picture again.
  background_drawn_ = false;
}

// Draws the picture through the surface control's device context. If no context can be had, the
// flag stays false and a later call tries again.
void COrbanthDlgQF::DrawBackground() {
  if (background_drawn_) return;
  const std::unique_ptr<ui::ClientDC> dc = GetDlgItem(id::kSurface).GetDC();
  if (!dc) return;
  face_.Draw(*dc);
  background_drawn_ = true;
}

// last_banner_ keeps the text last drawn, here and in DrawProgress.
void COrbanthDlgQF::DrawPanelText(std::string_view text) {
  DrawPanelBanner(GetDlgItem(id::kFormulaPanel), text);
  last_banner_ = std::string(text);
}

// Shows or clears the banner for the current mode and then paints the formula, in either case. It
// draws at once and waits for no paint message, so a caller can show a banner just before work
// that blocks the window.
void COrbanthDlgQF::DrawFormulaPanel() {
  const std::string_view banner = QfBanner(main_window_mode_, core::CurrentLanguage);
  if (!banner.empty()) {
    DrawPanelText(banner);
  } else if (const std::unique_ptr<ui::ClientDC> dc = GetDlgItem(id::kSurface).GetDC()) {
    // Without a banner this piece of the background picture is copied back, which wipes an earlier
    // one. OnSendToDunmark clears its wait text with the same rectangle, so the two must change
    // together.
    face_.DrawStrip(*dc, 400, 130, 780, 50);
  }
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  const gfx::Rect r = panel.GetClientRect();
  gui::panels::PaintQfFormulaPanel(*dc, {r.right - r.left, r.bottom - r.top}, QfFormulaViewOfShown(reference_));
}

// Besides painting, this refreshes the number, name and folder texts and writes the bound members
// to their controls. That part runs even when the panel gives no device context.
void COrbanthDlgQF::DrawFormulationSummary() {
  ui::Window panel = GetDlgItem(id::kSummaryPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (dc) {
    gui::panels::QfSummaryView v = QfSummaryViewOfShown(solid_work_flag_);
    // The view holds pointers to the window's own pictures, not copies, so it must not be kept
    // beyond this call.
    for (std::size_t i = 0; i < pictures_.size(); ++i) v.pictures[i] = &pictures_[i];
    const gfx::Rect r = panel.GetClientRect();
    gui::panels::PaintQfSummaryPanel(*dc, {r.right - r.left, r.bottom - r.top}, v);
  }
  // Works are counted from 0 inside and from 1 on screen: work 0 shows as "001", work 11 as "012".
  work_number_ = Format("%03d", Work() + 1);
  work_name_ = FromField(CurrentJobRecord().Name);
  folder_name_ = core::DataFolder.size() > 3 ? core::DataFolder.substr(3) : std::string();
  UpdateData(false);
}

// Draws directly and leaves out the title and the background picture. Where a dialog has covered
// the picture, Invalidate is needed instead.
void COrbanthDlgQF::RedrawAll() {
  DrawFormulaPanel();
  DrawFormulationSummary();
  DrawHiddenFrames();
}

// Each hidden frame's painter opens its device context and closes it again.
void COrbanthDlgQF::DrawHiddenFrames() {
  for (const int frame : id::kHiddenFrames) static_cast<void>(GetDlgItem(frame).GetDC());
}

// --- the work on show

void COrbanthDlgQF::LoadWorkResults() {
  // The work is loaded before its step is picked, and the step before the default weight is
  // applied, because each of these acts on what the one before it left in the shared tables. The
  // samples and the texts below then read the settled state.
  core_.Work().Load(Work());
  core_.Work().PickShownStep();
  core_.Work().ApplyDefaultWeight(Work());
  samples_.LoadAll();
  // These texts also serve as the old values the kill-focus handlers compare with, so the padding
  // counts: a batch of 7.5 becomes "    7.5", seven characters wide. Nothing reaches the controls
  // here; that needs a later UpdateData(false).
  target_volume_ = Format("%7.1f", engine::BatchSize(CurrentJobRecord()));
  ratio_ = Format("%6.1f", engine::JobRatioPercent(CurrentJobRecord()));
  de_limit_ = Format("%6.1f", CurrentJobRecord().HidingPowerValue);
  layer_value_ = Format("%6.1f", static_cast<double>(CurrentJobRecord().JobFloats5240[0]));
  // The reference formula belongs to the current candidate, so the candidate arrows read it again
  // whenever they change core::CurrentOutput.
  reference_ = ReadReferenceFormula(core::CurrentOutput, &reference_slots_);
}

// Refreshes members and buttons without painting. A caller that wants the new figures on screen
// has to follow with RedrawAll or Invalidate, as OnTimer does.
void COrbanthDlgQF::ReloadCurrentWork() {
  LoadWorkResults();
  UpdateSolidWorkFlag();
  UpdateNavigationButtons();
}

// A coat type outside the grouped ones keeps the flag it found.
void COrbanthDlgQF::UpdateSolidWorkFlag() {
  const int coat = CurrentJobRecord().CoatType;
  if (core::IsGroupedCoatType(coat)) solid_work_flag_ = core::IsSolid(coat) ? 1 : 0;
}

// Expects core::CurrentWork to be set already. Level 1 refills just the third-key list, from the
// row chosen in the first, so the first list is put back to row 0 here beforehand. The arrow
// buttons are left to the callers, which refresh them whether or not the work changed.
void COrbanthDlgQF::WorkChanged() {
  id_selection_[0] = 0;
  GetDlgItem<ui::ComboBox>(id::kIdList1).SetCurSel(0);
  FillIdentificationLists(1);
  LoadWorkResults();
  UpdateSolidWorkFlag();
  RedrawAll();
}

// Call this after a change of step or candidate. The candidate arrows may come without a value,
// which counts as disabled, and the Candidate button needs step -1, that is, a candidate on show.
void COrbanthDlgQF::UpdateNavigationButtons() {
  const NavigationButtonStates s = NavigationButtonsFor(core::CurrentHistoryStep, core::CurrentOutput);
  GetDlgItem(id::kReInput).EnableWindow(true);
  GetDlgItem(id::kPreviousTrial).EnableWindow(s.previous_trial);
  GetDlgItem(id::kNextTrial).EnableWindow(s.next_trial);
  GetDlgItem(id::kPreviousCandidate).EnableWindow(s.previous_candidate.value_or(false));
  GetDlgItem(id::kNextCandidate).EnableWindow(s.next_candidate.value_or(false));
  GetDlgItem(id::kCandidate).EnableWindow(core::CurrentHistoryStep == -1);
}

// Level 0 fills both lists; level 1 fills the third-key list alone, for the row chosen in the
// first. Row p of a list belongs to entry p of its record array, and inserting at -1 appends,
// which keeps the two in step. The selection handlers treat row 0 as no choice.
void COrbanthDlgQF::FillIdentificationLists(int level) {
  ui::ComboBox list1 = GetDlgItem<ui::ComboBox>(id::kIdList1);
  ui::ComboBox list3 = GetDlgItem<ui::ComboBox>(id::kIdList3);
  if (level == 0) {
    id_selection_[0] = 0;
    const QfIdentificationList groups = FirstKeyGroups();
    id_list1_start_ = groups.records;
    list1.ResetContent();
    for (const std::string& text : groups.texts) list1.InsertString(-1, text);
    list1.SetCurSel(0);
  }
  if (level == 0 || level == 1) {
    id_selection_[2] = 0;
    const QfIdentificationList items = ThirdKeyItems(id_list1_start_, id_selection_[0]);
    id_list3_record_ = items.records;
    list3.ResetContent();
    for (const std::string& text : items.texts) list3.InsertString(-1, text);
    list3.SetCurSel(0);
  }
}

// --- EditionHooks

void COrbanthDlgQF::StartPollTimer(int period_ms) { SetTimer(kQfTimer, static_cast<unsigned>(period_ms)); }
// The banner mode ends together with the timer, since without ticks nothing would make the banner
// blink or take it away.
void COrbanthDlgQF::StopPollTimer() {
  KillTimer(kQfTimer);
  main_window_mode_ = 0;
}

// A stopped run leaves its formula and stages on the panel for the second of the pause; while
// it runs, the blinking banner is all the window shows.
void COrbanthDlgQF::DrawProgress() {
  if (core::CalcProgressBlock.CalcStatus.load() != core::kCalcStopped) return;
  last_banner_ = "Terminate Calculation!!";
  gui::panels::DrawCommandCalcProgress(GetDlgItem(id::kFormulaPanel), last_banner_);
}

void COrbanthDlgQF::SetCalculationButtonText(std::string_view text) {
  GetDlgItem(id::kCalculation).SetWindowText(text);
}
void COrbanthDlgQF::ShowMessage(std::string_view text) { MessageBox(text); }
void COrbanthDlgQF::PauseAfterStop() {
  if (hooks_.pause) hooks_.pause(1000);
}

namespace {

// The initial-charge warning is dialog 160, which shows the level the run left in FinalDeLevel.
void ShowInitialChargeWarning(std::string_view, std::string_view) {
  gui::CMessage warning;
  warning.DoModal();
}

}  // namespace

// Corrects the shown step by weight inside the window, for the job it is given. The gate is held
// during the run because message boxes can open in it and let other commands arrive. The result is
// true whatever the run itself reports.
bool COrbanthDlgQF::CorrectByWeightInWindow(int job) {
  // A correction asked for straight from the measured batch corrects the step after it as
  // the trial ">" would have made it, so the batch in the can is its start weight.
  const int t = core::CurrentHistoryStep;
  // Step 0 and the candidate view (-1) are left out, and so is a step that already has a trial
  // kind. Step 2 with TrialKind 0, for instance, is prepared first.
  if (t >= 1 && t < core::kHistorySteps && core::HistoryTable[t].TrialKind == 0) PrepareStep(job, t);
  core_.Gate().Enter(BusyActivity::kInWindowRun);
  RunCorrectionInWindow(
      job, kQfCorrectionPolicy,
      {[this](std::string_view text) { MessageBox(text); }, [this] { RedrawAll(); }, &ShowInitialChargeWarning},
      {.appearance_by_texture_kind = true, .reformulation_aims_at_ratio = true});
  core_.Gate().Leave(BusyActivity::kInWindowRun);
  return true;
}

// --- timer and hot spots

void COrbanthDlgQF::OnTimer(std::uintptr_t timer) {
  // Whether a run was active is noted before the poll, because the poll may end it. Active before
  // and not after means that it has just finished: the banner goes and panels and arrows are
  // refreshed. While it is still active, the mode alternates between 1 and 0 on successive ticks,
  // which makes the banner blink.
  if (timer == kQfTimer) {
    // The run's poll first: a finished run is stored and reloaded before the banner goes.
    const bool was_active = core_.Calc().Active();
    core_.OnPollTimer();
    if (was_active && !core_.Calc().Active()) {
      main_window_mode_ = 0;
      RedrawAll();
      UpdateNavigationButtons();
    } else if (core_.Calc().Active()) {
      main_window_mode_ = main_window_mode_ == 1 ? 0 : 1;
      DrawFormulaPanel();
    }
  }
  Dialog::OnTimer(timer);
}

bool QfSolidOnly() { return core::CurrentPaintSystem == 1; }
// Step -1 stands for the candidate itself, before any trial of it is on show.
bool QfCandidateShown() { return core::CurrentHistoryStep == -1; }

// The flag is up just while PressArea runs, so OnCalculation depends on the spot's command being
// carried out before PressArea returns. A posted click would arrive with the flag down and be
// ignored.
void COrbanthDlgQF::OnLButtonUp(unsigned /*flags*/, ui::Point pt) {
  // Calculation acts only from a spot, not from Return on its hidden button.
  panel_click_active_ = true;
  gui::PressArea(*this, kQfHotSpots, pt);
  panel_click_active_ = false;
}

// --- commands

bool COrbanthDlgQF::PrepareCalculation() {
  // A zero first value in the target spectrum is the mark of an unmeasured target; the calculation
  // is then refused without a message. Otherwise the job is prepared in memory first and stored
  // second, so that the stored record carries the new settings.
  core::WorkRecord& w = CurrentJobRecord();
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;  // nothing measured: nothing to say either
    return false;
  }
  PrepareFiveLanguageJob(Work());
  core::AccessTargetData(Work(), core::kTargetWrite);
  return true;
}

void COrbanthDlgQF::OnCalculation() {
  // This command is not gated in the message map, because a second press has to reach it during a
  // run in order to stop it. It therefore makes its own checks: hot spot, active run, then busy
  // gate.
  if (!panel_click_active_) return;
  // The press that stops a running calculation is the only one the gate lets through.
  if (core_.Calc().Active()) {
    core_.OnCalculation(Work());
    main_window_mode_ = 0;
    Invalidate();
    return;
  }
  // The busy test stands first so that PrepareCalculation, which rewrites and stores the work's
  // record, is not reached while something else is using it.
  if (core_.Gate().Busy() || !PrepareCalculation()) return;
  // The job's settings are rewritten and stored even when the step asks for no calculation.
  main_window_mode_ = 2;
  // Drawn before the start, as a run that works inside the window would otherwise go by without a
  // banner.
  DrawFormulaPanel();
  if (QfCalculationWanted(Work())) core_.OnCalculation(Work());
  // Reached without an active run when no calculation was wanted or when the run has already
  // ended, so the banner is cleared here. For a run still going, OnTimer does it.
  if (!core_.Calc().Active()) {
    main_window_mode_ = 0;
    RedrawAll();
  }
  UpdateNavigationButtons();
}

namespace {

// The edition's two entries: a convert-mode or hiding-power work without a trial enters its own
// formula, everything else the shown trial or candidate.

}  // namespace

void COrbanthDlgQF::OnReInput() {
  const ReinputOutcome out = FiveLanguageReInput(Work(), ratio_);
  // The pictures are reloaded before the redraw so that the summary panel draws the new ones.
  if (out.reentered) LoadPictures();
  RedrawAll();
  if (!out.ok) return;
  UpdateData(false);
  UpdateNavigationButtons();
}

// The sheet is built from the same view that DrawFormulaPanel paints, so paper and screen show the
// same step and candidate. The arrays are copied for kGroupedSlots entries, which both view and
// sheet must be able to hold.
void COrbanthDlgQF::OnPrint() {
  const gui::panels::QfFormulaView v = QfFormulaViewOfShown(reference_);
  const core::OutputRecord& candidate = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  FormulationSheetInput in;
  in.coat_type = v.coat_type, in.language = v.language, in.shown_step = v.shown_step, in.candidate = v.candidate;
  std::copy_n(v.ids.begin(), core::kGroupedSlots, in.ids.begin());
  std::copy_n(v.amounts.begin(), core::kGroupedSlots, in.amounts.begin());
  std::copy_n(v.names.begin(), core::kGroupedSlots, in.names.begin());
  in.batch = v.batch;
  in.balance_name = v.rest_name;
  in.car_maker = v.car_maker, in.colour_code = v.colour_code, in.cb_code = v.cb_code;
  // The comment is passed at its full field width, so it needs no terminator; whatever follows the
  // text within the field goes along.
  in.notes = std::string_view(candidate.Comment, sizeof candidate.Comment);  // always the candidate's
  PrintFormulationSheet(BuildFormulationSheet(in, Work()));
}

void COrbanthDlgQF::OnSearch() { RunDatabaseSearch(false); }
void COrbanthDlgQF::OnSearchAndCorrection() { RunDatabaseSearch(true); }

// Searches the database for the current work and, if asked, corrects each hit. The steps are:
// banner, texture kind, an early end for an unmeasured target, the search under the gate, then the
// coat type and a reload.
void COrbanthDlgQF::RunDatabaseSearch(bool correct) {
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  main_window_mode_ = correct ? 2 : 1;
  DrawFormulaPanel();
  CompleteSparkleGrades(work);
  // Remembered for a search that yields no coat type; it is put back near the end.
  const int saved_coat = w.CoatType;
  // The kind the search matches by (a solid work by colour alone) stays the window's; each hit
  // of the search and correction sets its own.
  const bool sparkle = w.TextureValues[core::kTextureSg15] != 0.0f &&
                       (!correct || instruments::IsTriEffect(core::CurrentInstrumentModel));
  // A plain search of a work that is not solid, with a nonzero grade at 15 degrees, gives 3. The
  // same work as a solid gives 0. With correction, the grade counts only if the instrument is an
  // effect model.
  core::TextureKind = sparkle && !core::IsSolid(w.CoatType) ? 3 : 0;
  // An unmeasured target still takes the search's presets and finish kind with the work; its
  // candidates stay in memory as they are, since the next write of all outputs would store an
  // emptied table over the stored ones.
  if (w.TargetSpectra[0][0] == 0.0) {
    ApplyMatchConditions(w, kQfSearchPolicy, sparkle);
    ApplyFinishKind(w, solid_work_flag_);
    core::AccessTargetData(work, core::kTargetWrite);
    MessageBox("Target Color not Measure.");
    main_window_mode_ = 0;
    RedrawAll();
    return;
  }
  int found = 0;
  {
    // The block limits the hold: the gate is free again before the result message appears and the
    // work is reloaded.
    BusyGate::Hold hold(core_.Gate(), BusyActivity::kInWindowRun);
    // Each hit is corrected here to its end by the work's route, as the command folder does.
    auto run_correction = [this, work] {
      // A hit's stored trial is corrected in texture only where both it and the target carry
      // a sparkle grade at 15 degrees from an effect instrument.
      const bool texture = instruments::IsTriEffect(core::CurrentInstrumentModel) &&
                           core::WorkTable[work].TextureValues[core::kTextureSg15] != 0.0f &&
                           core::HistoryTable[0].TextureValues[core::kTextureSg15] != 0.0f;
      core::TextureKind = texture ? 3 : 0;
      // The work's own setting picks the route for each hit: 0 corrects in the window, 1 corrects
      // as a trial, and anything else reports false.
      switch (core::WorkTable[work].CorrectionAutoMode) {
        case 0:
          // The redraw callback is left empty, unlike in CorrectByWeightInWindow, so the panels
          // are not repainted for each hit; the Invalidate at the end shows the outcome.
          return RunCorrectionInWindow(work, kQfCorrectionPolicy,
                                       {[this](std::string_view t) { MessageBox(t); }, {}, &ShowInitialChargeWarning},
                                       {.appearance_by_texture_kind = true, .reformulation_aims_at_ratio = true});
        case 1:
          return CorrectTrial(work);
        default:  // a work set to no correction: its hits give no corrected candidate
          return false;
      }
    };
    found = correct ? MatchSearchAndCorrectCurrentWork(kQfSearchPolicy, solid_work_flag_, true, run_correction)
                    : MatchSearchCurrentWork(kQfSearchPolicy, solid_work_flag_);
  }
  if (found == 0) MessageBox("Nothing Data.     ");
  main_window_mode_ = 0;
  // The first hit decides the work's coat type. With no hit, or a hit whose mark is negative, the
  // type saved before the search is restored: found = 0 gives mark -1 and thus saved_coat.
  const int mark = found > 0 ? database::OutputCoatType(core::OutputTable[0]) : -1;
  w.CoatType = mark >= 0 ? mark : saved_coat;
  LoadWorkResults();  // without a hit the stored candidates come back
  UpdateNavigationButtons();
  Invalidate();
}

void COrbanthDlgQF::OnExit() { OnCancel(); }

void COrbanthDlgQF::OnPreviousWork() {
  // There is no wrap-around: at work 0 nothing is reloaded and only the arrow buttons are
  // refreshed. OnNextWork does the same at the last work.
  if (core::CurrentWork > 0) {
    --core::CurrentWork;
    WorkChanged();
  }
  UpdateNavigationButtons();
}

void COrbanthDlgQF::OnNextWork() {
  if (core::CurrentWork < core::kWorkCount - 1) {
    ++core::CurrentWork;
    WorkChanged();
  }
  UpdateNavigationButtons();
}

void COrbanthDlgQF::OnNumber() {
  const std::optional<int> picked = PickWork(&gui::pickers::RunMasterPickerFiveLanguage);
  // The picked number is a work index counted from 0. One outside the table is ignored, like a
  // cancelled picker.
  if (picked && *picked >= 0 && *picked < core::kWorkCount) {
    core::CurrentWork = *picked;
    WorkChanged();
  }
  background_drawn_ = false;
  UpdateNavigationButtons();
}

// The candidate arrows are disabled while a step is shown; a spot pressed then leaves the
// candidate alone, so that the shown step keeps the candidate it came from.
void COrbanthDlgQF::OnPreviousCandidate() {
  if (core::CurrentHistoryStep == -1 && core::CurrentOutput > 0) {
    --core::CurrentOutput;
    // The reference formula and the sample follow the candidate, so both are read again before the
    // redraw. The other candidates are already in OutputTable, and the work need not be loaded
    // again.
    reference_ = ReadReferenceFormula(core::CurrentOutput, &reference_slots_);
    samples_.Load(1);
    RedrawAll();
  }
  UpdateNavigationButtons();
}

void COrbanthDlgQF::OnNextCandidate() {
  if (core::CurrentHistoryStep == -1 && core::CurrentOutput < core::kOutputCount - 1) {
    ++core::CurrentOutput;
    reference_ = ReadReferenceFormula(core::CurrentOutput, &reference_slots_);
    samples_.Load(1);
    RedrawAll();
  }
  UpdateNavigationButtons();
}

void COrbanthDlgQF::OnPreviousTrial() {
  // Going back from step 0 gives -1, the candidate view, where it ends: 2, 1, 0, -1. The candidate
  // number does not change, so the reference formula stays as it is.
  if (core::CurrentHistoryStep != -1) {
    --core::CurrentHistoryStep;
    samples_.Load(1);
    RedrawAll();
  }
  UpdateNavigationButtons();
}

void COrbanthDlgQF::OnNextTrial() {
  // There are three cases: proceed at once, ask first, or do neither. In the last one, and after
  // an answer other than yes, the step stays and the window is merely redrawn.
  const NextTrialAnswer answer = NextTrialCase();
  bool go = answer == NextTrialAnswer::kProceed;
  if (answer == NextTrialAnswer::kAsk)
    go = MessageBox("Are you sure (Do you change candidate No.) ?", "", platform::prompt::MB_YESNO) == ui::IDYES;
  if (go) AdvanceTrial(Work());
  RedrawAll();
  UpdateNavigationButtons();
}

void COrbanthDlgQF::OnDataClear() {
  // Any answer but yes leaves before anything is touched. The clamped language keeps the index
  // inside the five questions.
  if (MessageBox(kClearQuestions[Language()], "", platform::prompt::MB_YESNO) != ui::IDYES) return;
  ClearWorkData(Work());
  // The emptied work is shown as any work is on opening, so that its edits and lists show what
  // it now holds rather than the figures typed before.
  WorkChanged();
  UpdateNavigationButtons();
}

void COrbanthDlgQF::OnMeasureTarget() {
  // The panel is redrawn only when the measurement reports success; the background flag is cleared
  // either way.
  if (MeasureTarget(Work())) DrawFormulationSummary();
  background_drawn_ = false;
}

void COrbanthDlgQF::OnMeasureTrial() {
  if (MeasureTrial(Work())) RedrawAll();
  UpdateNavigationButtons();
  background_drawn_ = false;
}

void COrbanthDlgQF::OnCandidate() {
  // The mode tells the candidate window whether a trial step is on show (1) or a candidate (0), so
  // it must be set before that window opens. It is tested again afterwards to decide whether step
  // 0 needs its source recorded.
  core::CandidateDialogMode = core::CurrentHistoryStep != -1 ? 1 : 0;
  gui::candidates::RunCandidateFiveLanguage();
  if (core::CandidateDialogMode == 0) {
    core::HistoryRecord& first = core::HistoryTable[0];
    // Step 0 is read from storage before one field is changed, so that the write puts its other
    // fields back as they were stored. The reload afterwards brings the members into line with the
    // candidate now chosen.
    core::AccessHistoryData(Work(), 0, core::kHistoryRead);
    StepSourceCandidate(first) = core::CurrentOutput;
    core::AccessHistoryData(Work(), 0, core::kHistoryWrite);
    LoadWorkResults();
  }
  Invalidate();
  UpdateNavigationButtons();
  background_drawn_ = false;
}

void COrbanthDlgQF::OnSetComponents() {
  RunSetComponents(Work(), core::CurrentHistoryStep,
                   {.image_counts_as_target = true, .evaluate_trials = true, .texture_kind_by_spectrum = true},
                   [this] { MessageBox("Nothing Target Information."); });
}

void COrbanthDlgQF::OnSolid() {
  // The coat kind can be switched only while a candidate is on show; with a trial step the press
  // does nothing. The same holds for OnMetallic.
  if (core::CurrentHistoryStep != -1) return;
  // The flag and the record's coat type are set together, so that the summary panel, which is
  // drawn from the flag, agrees with what is stored. OnMetallic is the counterpart and must follow
  // any change here.
  solid_work_flag_ = 1;
  CurrentJobRecord().CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  core::AccessTargetData(Work(), core::kTargetWrite);
  RedrawAll();
}

void COrbanthDlgQF::OnMetallic() {
  if (core::CurrentHistoryStep != -1) return;
  solid_work_flag_ = 0;
  CurrentJobRecord().CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
  core::AccessTargetData(Work(), core::kTargetWrite);
  RedrawAll();
}

void COrbanthDlgQF::OnSendToDunmark() {
  // Only the five languages have a wait text.
  if (const std::string_view wait = DunmarkWaitText(core::CurrentLanguage); !wait.empty()) DrawPanelText(wait);
  if (!HandOverShown(kHandOverBase, QfBalanceCode(core::CurrentPaintSystem), std::time(nullptr))) {
    MessageBox("Can't Open Export File !!");  // the wait text stays until the next paint
    return;
  }
  // Leaves the wait text readable for a second before the strip is restored over it. Without a
  // pause hook it is cleared at once.
  if (hooks_.pause) hooks_.pause(1000);
  if (const std::unique_ptr<ui::ClientDC> dc = GetDlgItem(id::kSurface).GetDC())
    face_.DrawStrip(*dc, 400, 130, 780, 50);
}

void COrbanthDlgQF::OnCopyTo() {
  const std::optional<int> d = PickWork([] { return gui::pickers::RunMasterPicker(); });
  if (AskAndCopyWork(*this, Work(), d, {.say_completed = true}) == CopyToOutcome::kFailed) return;
  UpdateNavigationButtons();
}

// The hidden Accuracy button does nothing; the summary is on its key.
void COrbanthDlgQF::OnAccuracy() {}

void COrbanthDlgQF::ShowAccuracySummary() { MessageBox(AccuracySummaryText(ComputeAccuracySummary())); }

void COrbanthDlgQF::OnWeighing() { RunWeighing(); }

void COrbanthDlgQF::OnSetMode() {
  EditSetMode(Work());
  Invalidate();
}

void COrbanthDlgQF::OnOption() {
  // Copied before the window opens, because the option window changes these shared values and the
  // comparison below needs the old ones.
  const int paint = core::CurrentPaintSystem, language = core::CurrentLanguage;
  // The option window lay over the picture, which is drawn again with the next paint.
  if (gui::conditions::RunOption() != ui::IDOK) {
    background_drawn_ = false;
    return;
  }
  // A new paint system needs the full start-up, which loads the picture as well. A new language
  // alone changes just the picture, so no splash or reload is run for it.
  if (paint != core::CurrentPaintSystem)
    RunStartup();
  else if (language != core::CurrentLanguage)
    LoadFace();
  // Set after every accepted option window, since the instrument model may have been changed
  // there: 3 for an effect instrument, 0 for another.
  core::MeasureConditions.MeasureType = instruments::IsTriEffect(core::CurrentInstrumentModel) ? 3 : 0;
  Invalidate();
  background_drawn_ = false;
}

void COrbanthDlgQF::OnDatabase() {
  // An entry taken from the database comes in as step 0, which the trial "<" leaves again.
  if (gui::database::RunDatabaseControl() == ui::IDOK) {
    // The arrow is enabled here by hand, as UpdateNavigationButtons is not called in this handler.
    if (StepShown()) GetDlgItem(id::kPreviousTrial).EnableWindow(true);
    samples_.LoadAll();
  }
  ReadDatabaseUpdateText();
  RedrawAll();
  Invalidate();
}

void COrbanthDlgQF::OnKillFocusWorkName() {
  const std::string before = work_name_;
  UpdateData(true);
  // An unchanged text ends here, so moving through the edit does not write the record. This also
  // makes the direct call on Return harmless when the focus is lost later.
  if (work_name_ == before) return;
  platform::text::CopyToField(work_name_, CurrentJobRecord().Name);
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgQF::OnKillFocusTargetVolume() {
  const std::string before = target_volume_;
  UpdateData(true);
  if (target_volume_ == before) return;
  const std::optional<double> typed = TakeOneDecimal(target_volume_, before, ui::kWeightRange);
  // A refused number stores nothing, and the member is written back to the edit. The trailing
  // void() discards UpdateData's result, which lets this stand as a return in a void function.
  if (!typed) return UpdateData(false), void();
  const double v = *typed;
  engine::BatchSize(CurrentJobRecord()) = v;
  core::AccessTargetData(Work(), core::kTargetWrite);
  if (StepShown()) {
    core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
    // Both weights of the shown step get the batch size, which means that nothing has been added
    // to it yet. Typing 250 sets the work's batch and the step's weights before and after adding
    // to 250.0.
    engine::WeightBeforeAdding(h) = engine::FinalWeight(h) = v;
    core::AccessHistoryData(Work(), core::CurrentHistoryStep, core::kHistoryWrite);
  }
  UpdateData(false);
  // The batch is part of the view the formula is painted from, so the panel is drawn again at
  // once.
  DrawFormulaPanel();
}

// The common course of the hidden number edits: read, compare, check, store, save, show. The text
// passed in must be a member bound in DoDataExchange, since UpdateData(true) is what changes it
// between the two comparisons. The store callback runs for an accepted value only, and before the
// record is written.
void COrbanthDlgQF::CommitNumber(std::string& text, const ui::NumberRange& kind,
                                 const std::function<void(double)>& store) {
  const std::string before = text;
  UpdateData(true);
  if (text == before) return;
  const std::optional<double> v = TakeOneDecimal(text, before, kind);
  if (!v) return UpdateData(false), void();
  store(*v);
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgQF::OnKillFocusRatio() {
  CommitNumber(ratio_, ui::kAmountRange, [](double v) { engine::JobRatioPercent(CurrentJobRecord()) = v; });
}

// The colour-difference limit is the work's 5,232 double, which the other windows' edit 1005
// edits as the hiding-power limit.
void COrbanthDlgQF::OnKillFocusDeLimit() {
  CommitNumber(de_limit_, ui::kLimitRange, [](double v) { CurrentJobRecord().HidingPowerValue = v; });
}

void COrbanthDlgQF::OnKillFocusLayerValue() {
  // The field is a float while the typed value is a double, so the range is narrowed through
  // InFloat before the cast.
  CommitNumber(layer_value_, ui::kAnyNumber.InFloat(),
               [](double v) { CurrentJobRecord().JobFloats5240[0] = static_cast<float>(v); });
}

// A typed folder is checked (and built on the user's word) before the settings take it.
void COrbanthDlgQF::OnKillFocusDataFolder() {
  const std::string before = data_folder_;
  UpdateData(true);
  // Only the first 255 characters of a typed path are used.
  const std::string folder = data_folder_.substr(0, 255);
  const std::string previous = core::DataFolder;
  // The folder in use is loaded already: checking it again and re-running the start-up (with
  // its splash) would only repeat what the screen shows.
  if (data_folder_ == before || folder == previous) return;
  const DataFolderPrompts prompts{
      [this](std::string_view q) { return MessageBox(q, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES; },
      [this](std::string_view t) { MessageBox(t); }};
  // If the folder is not taken, the edit goes back to the folder in use and nothing is reloaded.
  // If it is, the full start-up follows, because lists, work and texts are read afresh for the new
  // folder.
  if (!TakeTypedDataFolder(folder, previous, prompts)) {
    data_folder_ = previous;
    UpdateData(false);
    return;
  }
  RunStartup();
  Invalidate();
}

void COrbanthDlgQF::OnType() {
  // Nothing changes when no folder is picked. Otherwise the folder is stored before the start-up,
  // which sets data_folder_ again from core::DataFolder.
  const std::optional<std::string> folder = PickMarkedDataFolder();
  if (!folder) return;
  data_folder_ = *folder;
  StoreSystemDataFolder(data_folder_);
  RunStartup();
  Invalidate();
}

void COrbanthDlgQF::OnColourDifference() {
  // One callback puts the window in mode 3 and the other back in mode 0. QfBanner has no text for
  // either, so both restore the picture strip and repaint the formula.
  gui::colordiff::OpenFromMainWindow(
      [this] {
        main_window_mode_ = 3;
        DrawFormulaPanel();
      },
      [this] {
        main_window_mode_ = 0;
        DrawFormulaPanel();
      });
}

void COrbanthDlgQF::OnPrimaryData() {
  // The editor reloads the primary data itself; a refused password opens nothing.
  gui::primarydata::RunLockedPrimaryDataEditor(*this);
}

void COrbanthDlgQF::OnSubstrate() {
  if (MeasureWorkSubstrate(Work(), [this] { return gui::readings::RunCompactMeasureFiveLanguage(*this); }))
    DrawFormulationSummary();
}

void COrbanthDlgQF::OnSimulation1() { RunSimulation(1); }
void COrbanthDlgQF::OnSimulation2() { RunSimulation(2); }

// Mode 4 has no banner text, so the first draw clears the strip before the simulation starts. The
// mode must go back to 0 before RedrawAll.
void COrbanthDlgQF::RunSimulation(int which) {
  main_window_mode_ = 4;
  DrawFormulaPanel();
  RunFiveLanguageSimulation(*this, Work(), which);
  main_window_mode_ = 0;
  RedrawAll();
}

void COrbanthDlgQF::OnSelchangeIdList1() {
  const int p = GetDlgItem<ui::ComboBox>(id::kIdList1).GetCurSel();
  // Row 0 and "no selection" (-1) both count as no choice: the selection becomes 0 and record -1
  // is passed on. With five rows, row 2 passes id_list1_start_[2]. The selection is set before the
  // refill below, which uses it to find the third-key items.
  id_selection_[0] = std::max(p, 0);
  SetIdentificationText(CurrentJobRecord(), 1,
                        p > 0 && p < static_cast<int>(id_list1_start_.size()) ? id_list1_start_[p] : -1);
  FillIdentificationLists(1);
  DrawFormulaPanel();
  core::AccessTargetData(Work(), core::kTargetWrite);
}

void COrbanthDlgQF::OnSelchangeIdList3() {
  const int p = GetDlgItem<ui::ComboBox>(id::kIdList3).GetCurSel();
  // id_selection_ is indexed by key number less one, so the third key uses place 2. Row 0 again
  // means no choice and passes -1.
  id_selection_[2] = std::max(p, 0);
  SetIdentificationText(CurrentJobRecord(), 3,
                        p > 0 && p < static_cast<int>(id_list3_record_.size()) ? id_list3_record_[p] : -1);
  DrawFormulaPanel();
  core::AccessTargetData(Work(), core::kTargetWrite);
}

void COrbanthDlgQF::OnIlluminant() { EditIlluminant(); }

void COrbanthDlgQF::OnHistory() {
  OnHistoryCommand(Work(), HistoryList::kCandidate);  // the window is not repainted
}

void COrbanthDlgQF::OnTolerance() { gui::tolerance::EditWorkTolerance(Work()); }

// Owned by the window, so that the password and the settings stay above the picture face.
void COrbanthDlgQF::OnConfiguration() { EditConfiguration(*this, ConfigurationLock::kWhenStarred); }

void COrbanthDlgQF::OnSimulation3() { RunSimulation(3); }

// The shown candidate or trial as a CG material; the first image angle's first band value
// carries the sample's first image value.
void COrbanthDlgQF::OnBrdf() {
  ExportShownMaterial(core::CurrentHistoryStep, core::CurrentOutput, core::MeasureConditions.BandCount, 0);
}

const ui::MessageMap* COrbanthDlgQF::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgQF>;
  // Built once and shared by all instances of the window; messages without an entry go on to the
  // base dialog's map. Paint, timer, mouse and Calculation stand outside the gate: the poll must
  // go on during a run, and a press must be able to stop it. A new command belongs inside M::Gated
  // unless it has to work during a run.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&COrbanthDlgQF::OnPaint),
          M::Timer(&COrbanthDlgQF::OnTimer),
          M::Mouse(ui::WM_LBUTTONUP, &COrbanthDlgQF::OnLButtonUp),
          M::Clicked(id::kCalculation, &COrbanthDlgQF::OnCalculation),
          M::Gated(M::Clicked(id::kExit, &COrbanthDlgQF::OnExit)),
          M::Gated(M::Clicked(id::kPreviousWork, &COrbanthDlgQF::OnPreviousWork)),
          M::Gated(M::Clicked(id::kNextWork, &COrbanthDlgQF::OnNextWork)),
          M::Gated(M::Clicked(id::kNumber, &COrbanthDlgQF::OnNumber)),
          M::Gated(M::Clicked(id::kPreviousCandidate, &COrbanthDlgQF::OnPreviousCandidate)),
          M::Gated(M::Clicked(id::kNextCandidate, &COrbanthDlgQF::OnNextCandidate)),
          M::Gated(M::Clicked(id::kPreviousTrial, &COrbanthDlgQF::OnPreviousTrial)),
          M::Gated(M::Clicked(id::kNextTrial, &COrbanthDlgQF::OnNextTrial)),
          M::Gated(M::Clicked(id::kMeasureTarget, &COrbanthDlgQF::OnMeasureTarget)),
          M::Gated(M::Clicked(id::kMeasureTrial, &COrbanthDlgQF::OnMeasureTrial)),
          M::Gated(M::Clicked(id::kDataClear, &COrbanthDlgQF::OnDataClear)),
          M::Gated(M::Clicked(id::kCandidate, &COrbanthDlgQF::OnCandidate)),
          M::Gated(M::Clicked(id::kSolid, &COrbanthDlgQF::OnSolid)),
          M::Gated(M::Clicked(id::kMetallic, &COrbanthDlgQF::OnMetallic)),
          M::Gated(M::Clicked(id::kSendToDunmark, &COrbanthDlgQF::OnSendToDunmark)),
          M::Gated(M::Clicked(id::kCopyTo, &COrbanthDlgQF::OnCopyTo)),
          M::Gated(M::Clicked(id::kAccuracy, &COrbanthDlgQF::OnAccuracy)),
          M::Gated(M::Clicked(id::kIlluminant, &COrbanthDlgQF::OnIlluminant)),
          M::Gated(M::Clicked(id::kConfiguration, &COrbanthDlgQF::OnConfiguration)),
          M::Gated(M::Clicked(id::kSimulation3, &COrbanthDlgQF::OnSimulation3)),
          M::Gated(M::Clicked(id::kBrdf, &COrbanthDlgQF::OnBrdf)),
          M::Gated(M::Clicked(id::kHistory, &COrbanthDlgQF::OnHistory)),
          M::Gated(M::Clicked(id::kTolerance, &COrbanthDlgQF::OnTolerance)),
          M::Gated(M::Clicked(id::kWeighing, &COrbanthDlgQF::OnWeighing)),
          M::Gated(M::Clicked(id::kSetMode, &COrbanthDlgQF::OnSetMode)),
          M::Gated(M::Clicked(id::kOption, &COrbanthDlgQF::OnOption)),
          M::Gated(M::Clicked(id::kDatabase, &COrbanthDlgQF::OnDatabase)),
          M::Gated(M::Clicked(id::kSearch, &COrbanthDlgQF::OnSearch)),
          M::Gated(M::Clicked(id::kSearchAndCorrection, &COrbanthDlgQF::OnSearchAndCorrection)),
          M::Gated(M::Clicked(id::kPrint, &COrbanthDlgQF::OnPrint)),
          M::Gated(M::Clicked(id::kSetComponents, &COrbanthDlgQF::OnSetComponents)),
          M::Gated(M::Clicked(id::kReInput, &COrbanthDlgQF::OnReInput)),
          M::Gated(M::KillFocus(id::kWorkName, &COrbanthDlgQF::OnKillFocusWorkName)),
          M::Gated(M::KillFocus(id::kTargetVolume, &COrbanthDlgQF::OnKillFocusTargetVolume)),
          M::Gated(M::KillFocus(id::kRatio, &COrbanthDlgQF::OnKillFocusRatio)),
          M::Gated(M::KillFocus(id::kDeLimit, &COrbanthDlgQF::OnKillFocusDeLimit)),
          M::Gated(M::KillFocus(id::kLayerValue, &COrbanthDlgQF::OnKillFocusLayerValue)),
          M::Gated(M::KillFocus(id::kDataFolder, &COrbanthDlgQF::OnKillFocusDataFolder)),
          M::Gated(M::Clicked(id::kColourDifference, &COrbanthDlgQF::OnColourDifference)),
          M::Gated(M::Clicked(id::kType, &COrbanthDlgQF::OnType)),
          M::Gated(M::Clicked(id::kPrimaryData, &COrbanthDlgQF::OnPrimaryData)),
          M::Gated(M::Clicked(id::kSubstrate, &COrbanthDlgQF::OnSubstrate)),
          M::Gated(M::Clicked(id::kSimulation1, &COrbanthDlgQF::OnSimulation1)),
          M::Gated(M::Clicked(id::kSimulation2, &COrbanthDlgQF::OnSimulation2)),
          // Lists 1601 and 1603 stay hidden and empty, so no selection of theirs can come.
          M::Gated(M::SelChange(id::kIdList1, &COrbanthDlgQF::OnSelchangeIdList1)),
          M::Gated(M::SelChange(id::kIdList3, &COrbanthDlgQF::OnSelchangeIdList3)),
      });
  return &map;
}

// Opens the window with its default arguments and returns its modal result once it is closed; the
// window object lives just as long as this call.
int RunFiveLanguageMainWindow() {
  COrbanthDlgQF window;
  return window.DoModal();
}

}  // namespace app
