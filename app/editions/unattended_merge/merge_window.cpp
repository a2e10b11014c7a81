/*
 * Runs an unattended database merge as a state machine driven by a window timer. Each tick runs at
 * most one step, chosen by core::MergeStep: wait for a command file, start the merge program, load
 * the paint line's data while it works, wait for its completion text, read the user database, then
 * filter it, recalculate its tags and pack it into a cabinet. core::MergeBusy keeps ticks from
 * overlapping, and core::ConditionTable carries the job's conditions from the first step to the
 * later ones. Progress goes out as a one-character status file, a trace log and the painted panel.
 */
#include "app/editions/unattended_merge/merge_window.h"

#include <cstring>
#include <ctime>
#include <optional>

#include "core/colour/illuminant_file.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/cabinet_packing.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/startup_settings.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/merge_state.h"
#include "core/data/work_tables.h"
#include "database/maintenance/database_record_checks.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "engine/optics/basedata/base_data.h"
#include "gui/database/database_check_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/ini/ini.h"
#include "platform/process/process.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"
#include "platform/ui/controls.h"

namespace app {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// Values are read with room for one character more and then cut to this length by Trimmed.
constexpr std::size_t kIniValueLimit = 1024;
constexpr std::size_t kLineLimit = 4000;

constexpr ui::ControlTemplate kControls[] = {
    {kMergeStatePanelId, ControlKind::kFrame, "", 7, 7, 470, 150},
    {kMergeStateLampId, ControlKind::kFrame, "", 483, 7, 20, 14},
    {ui::IDOK, ControlKind::kDefButton, "OK", 400, 166, 50, 14, 0, 0, ui::kHidden},
    {ui::IDCANCEL, ControlKind::kButton, "EXIT", 453, 166, 50, 14, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kMergeWindowId,
                                       "Tessaline Auto Mode Function",
                                       510,
                                       186,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr gfx::Color kPanel = gfx::RGB(39, 37, 40);

struct StateLine {
  const char* text;
  bool lamp;  // steps 7 and 8 leave the lamp as it was
  gfx::Color colour;
};
// Indexed by core::MergeStep, 0 to 8. A new step needs a row here and a change to the range tests
// in both drawing methods. The colour of a row whose lamp is false is not used.
constexpr StateLine kStates[] = {
    {"IDLE. WAITING COMMAND", true, gfx::RGB(0, 0, 0)},
    {"CATCH COMMAND FILE. START MERGE PROCESS", true, gfx::RGB(0, 0, 128)},
    {"READ PRIMARY DATA.", true, gfx::RGB(0, 128, 128)},
    {"READ PRIMARY COMPLETED.", true, gfx::RGB(0, 0, 0)},
    {"MERGE PROCESS COMPLETED. READ DATABASE-U", true, gfx::RGB(0, 0, 128)},
    {"READ DATABASE-U COMPLETED. START FILTER PROCESS", true, gfx::RGB(0, 0, 0)},
    {"RECALC TAG INFORMATION START", true, gfx::RGB(150, 150, 150)},
    {"CAB FILE MAKING START", false, 0},
    {"COMPLETE ALL PROCESS", false, 0},
};

std::string Trimmed(std::string value) {
  if (value.size() > kIniValueLimit) value.resize(kIniValueLimit);
  // One trailing backslash goes, so a folder set as "C:\DATA\" becomes "C:\DATA"; code that
  // appends a name has to add the separator itself.
  if (!value.empty() && value.back() == '\\') value.pop_back();
  return value;
}

// The file's lines as a line reader of `limit` characters takes them: each ends after its
// line feed (or at the limit); the text of a line is what precedes its carriage return, so
// a line feed without one stays part of the text.
std::vector<std::string> LineTexts(std::string_view all, std::size_t limit) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < all.size()) {
    const std::size_t lf = all.find('\n', at);
    std::size_t end = lf == std::string_view::npos ? all.size() : lf + 1;
    // One character of the limit is held back, so with 4000 a longer line is split into pieces of
    // 3999. The limit must be at least 2, or the loop would not advance.
    end = std::min(end, at + limit - 1);
    const std::string_view chunk = all.substr(at, end - at);
    // "A\r\nB\n" gives "A" and "B" followed by its line feed.
    lines.emplace_back(chunk.substr(0, std::min(chunk.find('\r'), chunk.size())));
    at = end;
  }
  return lines;
}

std::optional<std::string> ReadText(const std::string& path) {
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// strtol stops at the first character that is no digit, so a trailing line feed does no harm, and
// an empty or non-numeric row reads as 0.
int RowNumber(const char* row) { return static_cast<int>(std::strtol(row, nullptr, 10)); }

}  // namespace

char AutoStatusCharacter(int code) {
  // The position in this list is the status code, so the order is part of the contract with
  // whoever reads the status file. A result of 0 means that the code has no character.
  static constexpr char kCharacters[] = {'2', '3', '6', '1', '5', '7', '8', '9'};
  return code >= 0 && code < 8 ? kCharacters[code] : 0;
}

MergeSettings ReadMergeSettings(const std::filesystem::path& ini_file) {
  MergeSettings s;
  s.ini_file = ini_file;
  s.log_name = ini_file.parent_path() / "Tessaline.log";
  const auto get = [&](const char* section, const char* key) {
    return Trimmed(platform::ini::ReadString(ini_file, section, key, "", kIniValueLimit + 1));
  };
  // A missing key gives an empty string. The key spellings, odd ones included, must match the
  // settings file, or the value silently reads as empty.
  s.command_file = get("AUTOFILEPATH", "COMMAND_FILE_PATH");
  s.condition_file = get("AUTOFILEPATH", "CONDITION_FILE_PATH");
  s.status_file = get("AUTOFILEPATH", "STATUS_FILE_PATH");
  s.log_folder = get("AUTOFILEPATH", "LOG_FILE_PATH");
  s.dbu_folder = get("AUTOFILEPATH", "DBU_FILE_PATH");
  s.merge_process = get("AUTOFILEPATH", "MERGE_PROCESS_PATH");
  s.illegal_fallback = get("CONDITION", "ILLIGAL");
  // The settings file has no key of its own for the double check's fallback.
  s.double_check_fallback = get("CONDITION", "ILLIGAL");
  s.metallic_level = get("CONDITION", "METALLIC_LEVEL");
  s.solid_level = get("CONDITION", "SOLID_LEVEL");
  s.tricoat_level = get("CONDITION", "TRICOAT_LEVEL");
  s.candy_level = get("CONDITION", "CANDY_LEVEL");
  s.deffect_level = get("CONDITION", "DEFFECT_LEVEL");
  return s;
}

// Installation data: the paint lines this merge station serves.
const PaintTypeFolder PaintTypeFolderTable[kPaintTypeCount] = {
    {"AU", "C:\\AU"},   {"BM", "C:\\BM"},   {"DC", "C:\\DC"},   {"FD", "C:\\FD"}, {"GM", "C:\\GM"},
    {"HND", "C:\\HND"}, {"NIS", "C:\\NIS"}, {"TYT", "C:\\TYT"}, {"VW", "C:\\VW"},
};

std::string PaintTypeFolderOf(std::string_view code) {
  for (const PaintTypeFolder& entry : PaintTypeFolderTable) {
    // The match is exact and case-sensitive: "AU" is found, "au" or "AU" with a line feed left on
    // it is not, and the caller then gets an empty folder.
    if (code == entry.code) return entry.folder;
  }
  return {};
}

void FillDBCheckAutoParams(const MergeSettings& settings) {
  core::DBCheckAutoParamsRecord& p = core::DBCheckAutoParams;
  const auto flag = [](const char* row, const std::string& fallback) -> std::int16_t {
    // The fallback serves only numbers other than 0 and 1: a row of "2" with the fallback "1"
    // gives 1. A blank row already reads as 0 and turns the check off without asking the fallback.
    // If the fallback is neither "0" nor "1", the row's number is kept.
    const int value = RowNumber(row);
    if (value == 0 || value == 1) return static_cast<std::int16_t>(value);
    if (fallback == "0") return 0;
    if (fallback == "1") return 1;
    return static_cast<std::int16_t>(value);
  };
  p.automatic = 1;
  p.double_check = flag(core::ConditionTable[1], settings.double_check_fallback);
  p.illegal_check = flag(core::ConditionTable[2], settings.illegal_fallback);
  const std::string* fallbacks[5] = {&settings.metallic_level, &settings.solid_level, &settings.tricoat_level,
                                     &settings.candy_level, &settings.deffect_level};
  for (int k = 0; k < 5; ++k) {
    // Rows 3 to 7 hold the levels in the order of the fallbacks above. A row of "35" is kept,
    // while "5" or a blank row is below 10 and takes the level from the settings file, which is
    // not tested again.
    int level = RowNumber(core::ConditionTable[3 + k]);
    if (level < 10) level = RowNumber(fallbacks[k]->c_str());
    p.level[k] = static_cast<std::int16_t>(level);
  }
  p.further[0] = p.further[1] = 0;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      const char c = line[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      // Only a backslash directly before a quote is special and yields a literal quote, inside
      // quotes as well as outside. Other backslashes stay, so the path C:\m.exe comes through
      // unchanged.
      if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
        arg.push_back('"');
        ++i;
      } else if (c == '"') {
        // Quotes are dropped and only switch the meaning of blanks: "a b" is one argument, and an
        // empty pair gives an empty argument. An unclosed quote runs to the end of the line.
        quoted = !quoted;
      } else {
        arg.push_back(c);
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

bool RunUnattendedDatabaseFilter() { return gui::database::RunUnattendedDatabaseCheck() >= 0; }

COrbanthDlgAuto::Hooks COrbanthDlgAuto::DefaultHooks() {
  Hooks hooks;
  hooks.wait = [](int ms) { platform::thread::SleepMs(static_cast<std::uint32_t>(ms)); };
  hooks.start_merge = [](const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::string error;
    // The merge program outlives the window if need be; it reports through the command file.
    const std::vector<std::string> rest(argv.begin() + 1, argv.end());
    // True means only that the program was started; its completion is learnt in StepWaitForMerge.
    // The error text is not passed on.
    return platform::process::Process::Start(platform::fs::HostPath(argv[0]), rest, {}, &error).has_value();
  };
  hooks.database_check = RunUnattendedDatabaseFilter;
  return hooks;
}

COrbanthDlgAuto::COrbanthDlgAuto(ui::Window parent, std::filesystem::path ini_file, Hooks hooks)
    : Dialog(kTemplate, parent), ini_file_(std::move(ini_file)), hooks_(std::move(hooks)) {
  // Without a given path the settings are looked for beside the executable.
  if (ini_file_.empty()) ini_file_ = platform::process::CurrentExecutable().parent_path() / "Tessaline.ini";
}

COrbanthDlgAuto::~COrbanthDlgAuto() { WriteAutoStatus(kAutoClosing); }

int COrbanthDlgAuto::ReadSettings() {
  settings_ = ReadMergeSettings(ini_file_);
  return 1;
}

bool COrbanthDlgAuto::OnInitDialog() {
  Dialog::OnInitDialog();
  // The settings come first because they hold the paths of the status file and the log folder used
  // next.
  ReadSettings();
  WriteAutoStatus(kAutoStarted);
  core::WriteTraceLog(core::kTraceOpen, 0, 0, 0, settings_.log_folder.c_str());
  Log("Wake Up");
  // Step and busy mark are shared globals, so they are reset before the timer can deliver its
  // first tick.
  core::MergeStep = 0;
  core::MergeBusy = 0;
  Log("Process Start");
  core::WriteTraceLog(core::kTraceClose, 0, 0, 0, "");
  SetTimer(kMergeTimerId, kMergeTimerMs);
  return true;
}

void COrbanthDlgAuto::OnTimer(std::uintptr_t id) {
  // Steps 6 to 8 pass within the run of step 5, and 9 marks the reading of the condition file, so
  // none of them is started from here. The busy test drops a tick that arrives while a step is
  // still running, for instance from a message loop inside it.
  if (core::MergeStep >= 0 && core::MergeStep <= 5 && core::MergeBusy == 0) RunMergeStep(core::MergeStep);
  Dialog::OnTimer(id);
}

// The steps also call this directly after changing core::MergeStep, so that the panel shows the
// new state while the step still holds the thread.
void COrbanthDlgAuto::OnPaint() {
  Dialog::OnPaint();
  DrawStatePanel();
  DrawStateLamp();
}

void COrbanthDlgAuto::Log(const char* text) { core::WriteTraceLog(core::kTraceAppend, 0, 0, 0, text); }

// A step that cannot go on ends the run with a failure status instead of carrying on with
// missing data or reporting a cabinet that was never made.
void COrbanthDlgAuto::Fail(const char* log_text) {
  Log(log_text);
  core::WriteTraceLog(core::kTraceClose, 0, 0, 0, "");
  // The run's log is closed here, so a caller returns at once and logs nothing more. With the step
  // back at 0 the next tick polls for a command again, and a poll that finds none replaces the
  // failure status with idle.
  core::MergeStep = 0;
  WriteAutoStatus(kAutoFailed);
  OnPaint();
}

// The waits block the window's thread. A step sets its own successor in core::MergeStep; one that
// leaves it unchanged is run again on the next tick.
void COrbanthDlgAuto::RunMergeStep(int step) {
  core::MergeBusy = 1;
  hooks_.wait(500);
  switch (step) {
    case 0:
      StepWaitForCommand();
      break;
    case 1:
      StepStartMerge();
      break;
    case 2:
      StepLoadPaintLine();
      break;
    case 3:
      StepWaitForMerge();
      break;
    case 4:
      StepReadUserDatabase();
      break;
    case 5:
      StepFilterTagsAndPack();
      break;
    default:
      break;
  }
  core::MergeBusy = 0;
}

void COrbanthDlgAuto::StepWaitForCommand() {
  // A command file that can be read starts a run whatever its text says. A poll that finds none
  // takes about 1.8 seconds when the status is written: 500 ms before the step, 300 after the
  // status and 1000 at the end.
  if (ReadCommandFile() != 0) {
    core::MergeStep = 0;
    WriteAutoStatus(kAutoIdle);
  } else {
    core::MergeStep = 1;
    WriteAutoStatus(kAutoRunning);
    core::WriteTraceLog(core::kTraceOpen, 0, 0, 0, settings_.log_folder.c_str());
    Log("Catch Command File");
    // ReadConditionFile sets core::MergeStep itself, to 1 when it succeeds, so the value assigned
    // above does not outlast this call.
    if (ReadConditionFile() != 0) {
      core::MergeStep = 0;
      WriteAutoStatus(kAutoNoConditionFile);
      Log("Condition File Reading Fail");
    }
    Log("Read Condition File");
  }
  OnPaint();
  hooks_.wait(1000);
}

void COrbanthDlgAuto::StepStartMerge() {
  // Started with an argument vector: the configured line is never handed to a shell.
  if (!hooks_.start_merge(SplitCommandLine(settings_.merge_process))) {
    Fail("Merge Process Start Fail");
    return;
  }
  core::MergeStep = 2;
  OnPaint();
  WriteAutoStatus(kAutoRunning);
  Log("Merge Process Start");
  hooks_.wait(2000);
}

// Runs while the merge program is at work, which is why the command file is left alone here: a
// completion text that arrives early stays on disk for StepWaitForMerge. The result repeats what
// core::MergeStep already says, and RunMergeStep does not use it.
bool COrbanthDlgAuto::StepLoadPaintLine() {
  // The folder is the paint line's that the merge condition names.
  auto condition_folder = [] {
    const std::string folder = PaintTypeFolderOf(core::ConditionTable[0]);
    if (folder.empty()) return false;
    // Both folders are set from within ReadStartupSettings, through its choose_folders callback;
    // an unknown paint type returns false and changes neither.
    core::PrimaryDataFolder = folder;
    core::DataFolder = folder;
    return true;
  };
  auto log = [this](core::StartupStep step) {
    if (step == core::StartupStep::kWriteSystemCopy) Log("Operation Data Reading Start");
    if (step == core::StartupStep::kGeometry) Log("Measure Define Start");
    if (step == core::StartupStep::kDataPaths) Log("Primary Path Set Start");
  };
  switch (core::ReadStartupSettings({.read_system_copy = false,
                                     .choose_folders = condition_folder,
                                     .write_system_copy = true,
                                     .stop_without_data_copy = true,
                                     .before_step = log})) {
    case core::StartupSettingsResult::kNoFolder:
      Fail("Paint Type Unknown");
      return false;
    case core::StartupSettingsResult::kDataCopyUnreadable:
      Fail("Operation Data Reading Fail");
      return false;
    case core::StartupSettingsResult::kRead:
    // An unreadable system copy does not stop the run, unlike an unreadable data copy.
    case core::StartupSettingsResult::kSystemCopyUnreadable:
      break;
  }
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  Log("Illuminant Master Reading Start");
  core::LoadUserIlluminants();
  Log("Primary Data Reading Start");
  // Success is 0 here, whereas the tag and cabinet calls of the last step report it as 1.
  if (core::LoadAllPrimaryData() != 0) {
    Fail("Primary Data Reading Fail");
    return false;
  }
  engine::CalculateBaseData();
  // Set only once the calculation has finished, so that whoever sees 1 finds the base data
  // complete.
  core::BaseDataReady.store(1);
  core::MergeStep = 3;
  OnPaint();
  WriteAutoStatus(kAutoRunning);
  return true;
}

void COrbanthDlgAuto::StepWaitForMerge() {
  // The result is not needed: the text is cleared before reading, so a missing file leaves it
  // empty and cannot repeat an old "MC". Any other text is consumed and ignored, and the step
  // stays at 3 until "MC" comes.
  ReadCommandFile();
  if (std::strcmp(core::MergeCommandText, "MC") == 0) {
    core::MergeStep = 4;
    Log("Catch Merge Complete");
    OnPaint();
  }
  WriteAutoStatus(kAutoRunning);
}

void COrbanthDlgAuto::StepReadUserDatabase() {
  Log("DB Tag Info Reading Start");
  core::BuildDatabasePaths(settings_.dbu_folder);
  database::ManageDatabaseEntry(4, 0, 0);
  database::MakeSearchIndexCurrent(2);
  WriteAutoStatus(kAutoRunning);
  Log("DBU Reading Start");
  const int hits = database::SearchDatabase(5, 0, database::DBCoatTypeFilter{}, 1);
  // An empty database ends the run without the failure status; the next poll for a command reports
  // idle and repaints the panel.
  if (hits <= 0) {
    Log("DBU Data Nothing");
    core::WriteTraceLog(core::kTraceClose, 0, 0, 0, "");
    core::MergeStep = 0;
    return;
  }
  core::MergeStep = 5;
  OnPaint();
  WriteAutoStatus(kAutoRunning);
}

// Goes through steps 5 to 8 in one tick, each stage starting only if the one before succeeded. The
// check parameters are filled first, from the condition rows and the settings.
void COrbanthDlgAuto::StepFilterTagsAndPack() {
  FillDBCheckAutoParams(settings_);
  WriteAutoStatus(kAutoRunning);
  Log("Filter Process Start");
  if (!hooks_.database_check()) {
    Fail("Filter Process Fail");
    return;
  }
  core::MergeStep = 6;
  WriteAutoStatus(kAutoRunning);
  OnPaint();
  Log("Re-Calculate Tag Start");
  core::CurrentInstrumentModel = 12;
  if (database::RecalculateDatabaseTags(2) != 1) {
    Fail("Re-Calculate Tag Fail");
    return;
  }
  core::MergeStep = 7;
  WriteAutoStatus(kAutoRunning);
  OnPaint();
  Log("Compress Make Cab File Start");
  if (MakeUserDatabaseCab(settings_.dbu_folder) != 1) {
    Fail("Compress Make Cab File Fail");
    return;
  }
  core::MergeStep = 8;
  OnPaint();
  WriteAutoStatus(kAutoCabinetMade);
  // Together with the 300 ms inside WriteAutoStatus this keeps the cabinet status readable for
  // about 2.3 seconds before idle replaces it.
  hooks_.wait(2000);
  Log("Process Complete");
  core::WriteTraceLog(core::kTraceClose, 0, 0, 0, "");
  core::MergeStep = 0;
  core::MergeBusy = 0;
  WriteAutoStatus(kAutoIdle);
  OnPaint();
}

int COrbanthDlgAuto::ReadCommandFile() {
  core::MergeBusy = 1;
  std::memset(core::MergeCommandText, 0, sizeof core::MergeCommandText);
  const std::optional<std::string> text = ReadText(settings_.command_file);
  if (!text) return -1;
  std::string joined;
  // Line ends are lost only with their carriage return: "MC\r\n" gives "MC", but after a bare "\n"
  // the line feed stays and the comparison with "MC" fails.
  for (const std::string& line : LineTexts(*text, kLineLimit)) joined += line;
  // What does not fit the 32 characters is dropped.
  std::memcpy(core::MergeCommandText, joined.data(),
              std::min(joined.size(), static_cast<std::size_t>(core::kMergeCommandTextSize - 1)));
  // Deleting the file consumes the command, so that the next poll does not take it for a new one.
  // The condition file, by contrast, is left in place.
  platform::fs::DeleteFile(settings_.command_file);
  return 0;
}

int COrbanthDlgAuto::ReadConditionFile() {
  // A value outside both the timer's range and the state table, so while the file is read no step
  // can start and no state text is drawn.
  core::MergeStep = 9;
  std::memset(core::ConditionTable, 0, sizeof core::ConditionTable);
  const std::optional<std::string> text = ReadText(settings_.condition_file);
  if (!text) {
    core::MergeStep = 0;
    return -1;
  }
  const std::vector<std::string> lines = LineTexts(*text, kLineLimit);
  // Set when there are more lines than rows or when a line is longer than its row. The surplus is
  // dropped, and the row after the last usable one is marked "1" below.
  bool overflow = lines.size() > static_cast<std::size_t>(core::kConditionOverflowRow);
  for (std::size_t n = 0; n < lines.size() && n < static_cast<std::size_t>(core::kConditionOverflowRow); ++n) {
    const std::size_t fit = std::min(lines[n].size(), static_cast<std::size_t>(core::kConditionRowSize - 1));
    overflow = overflow || fit < lines[n].size();
    // The table was zeroed above and at most the row size less one is copied, so each row stays
    // terminated and rows without a line are empty.
    std::memcpy(core::ConditionTable[n], lines[n].data(), fit);
  }
  if (overflow) std::strcpy(core::ConditionTable[core::kConditionOverflowRow], "1");
  core::MergeStep = 1;
  return 0;
}

int COrbanthDlgAuto::WriteAutoStatus(int code) {
  const char c = AutoStatusCharacter(code);
  // An unknown code, an unset path or a failed write returns -1 at once, without the wait. The
  // file holds the single character with no line end and is replaced as a whole.
  if (c == 0 || settings_.status_file.empty() ||
      !platform::fs::WriteFileAtomically(settings_.status_file, std::string_view(&c, 1))) {
    return -1;
  }
  // The destructor also writes a status, at a time when the window may already be gone.
  if (IsWindow()) UpdateData(false);
  hooks_.wait(300);
  return 0;
}

int COrbanthDlgAuto::MakeUserDatabaseCab(const std::string& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Local time as yyyymmdd: tm_year 131, tm_mon 2 and tm_mday 5 give 20310305 and the file
  // DBU_20310305.cab. A second run on the same day uses the same name.
  const std::string date = std::to_string((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
  const std::string base = !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
  if (core::CompressToCab(base + "DataBaseU", base + "DBU_" + date + ".cab") != 1) {
    platform::prompt::MessageBox("DataBaseU Commpression failed!", "", platform::prompt::MB_ICONERROR);
    return 0;
  }
  return 1;
}

void COrbanthDlgAuto::DrawStatePanel() {
  ui::Window panel = GetDlgItem(kMergeStatePanelId);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  dc->FillSolidRect(panel.GetClientRect(), kPanel);
  dc->SetBkColor(kPanel);
  dc->SetBkMode(gfx::OPAQUE);
  const int step = core::MergeStep;
  dc->SelectFont(
      gfx::Font::Create(28, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetTextColor(gfx::RGB(250, 250, 250));
  // Step 9 has no row in the table and shows no state text.
  if (step >= 0 && step <= 8) dc->TextOut(20, 10, kStates[step].text);

  dc->SelectFont(gfx::Font::Create(20, 0, 0, 0, gfx::FW_BOLD, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetTextColor(gfx::RGB(230, 230, 160));
  const auto& row = core::ConditionTable;
  dc->TextOut(60, 50, platform::text::Format("PAINT TYPE:    %s", row[0]));
  if (row[1][0] == '1') dc->TextOut(60, 72, "Double Check:  ON");
  // The levels appear only with this check on, at y = 116 to 204 in steps of 22. They are the raw
  // rows of the condition file, so a level taken from the settings instead is not shown.
  if (row[2][0] == '1') {
    dc->TextOut(60, 94, "Illigal Check: ON");
    static constexpr const char* kLevels[5] = {"2 Coat   Check Levle:%s", "Solid    Check Levle:%s",
                                               "3 Coat   Check Levle:%s", "Candy    Check Levle:%s",
                                               "D Effect Check Levle:%s"};
    for (int k = 0; k < 5; ++k) dc->TextOut(60, 116 + 22 * k, platform::text::Format(kLevels[k], row[3 + k]));
  }
}

void COrbanthDlgAuto::DrawStateLamp() {
  const int step = core::MergeStep;
  // On steps 7 and 8 this returns before touching the lamp, which keeps the colour of step 6.
  if (step < 0 || step > 8 || !kStates[step].lamp) return;
  ui::Window lamp = GetDlgItem(kMergeStateLampId);
  const std::unique_ptr<ui::ClientDC> dc = lamp.GetDC();
  if (!dc) return;
  dc->FillSolidRect(lamp.GetClientRect(), kStates[step].colour);
  dc->SelectFont(
      gfx::Font::Create(20, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetTextColor(gfx::RGB(250, 250, 250));
  dc->SetBkColor(kPanel);
  dc->TextOut(10, 5, "*");
}

const ui::MessageMap* COrbanthDlgAuto::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgAuto>;
  // Built once on first use and chained to the Dialog's own map, which handles the messages not
  // listed here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Timer(&COrbanthDlgAuto::OnTimer),
                                                                   M::Paint(&COrbanthDlgAuto::OnPaint),
                                                               });
  return &map;
}

}  // namespace app
