#pragma once
// COrbanthDlgAuto (dialog 398 "Tessaline Auto Mode Function"): the main window of the
// unattended database-merge edition. Driven by the files that Tessaline.ini names: it waits
// for a command file, starts the outside merge program, loads the paint line's data,
// waits for the program's "MC", then checks, re-tags and packs the merged user database
// into a cabinet, reporting each state in a one-character status file and the trace log.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kMergeWindowId = 398;
inline constexpr int kMergeStatePanelId = 2814;
inline constexpr int kMergeStateLampId = 2815;
inline constexpr std::uintptr_t kMergeTimerId = 1;
inline constexpr unsigned kMergeTimerMs = 1000;

// Status codes of WriteAutoStatus and the characters the peer reads.
inline constexpr int kAutoIdle = 0;             // "2"
inline constexpr int kAutoRunning = 1;          // "3"
inline constexpr int kAutoCabinetMade = 2;      // "6"
inline constexpr int kAutoStarted = 3;          // "1"
inline constexpr int kAutoFailed = 4;           // "5": a step failed; the run went back to waiting
inline constexpr int kAutoNoConditionFile = 5;  // "7"
inline constexpr int kAutoClosing = 7;          // "9"
char AutoStatusCharacter(int code);             // 0 for a code outside 0..7

// The values of Tessaline.ini, trailing backslashes removed; empty when missing.
struct MergeSettings {
  std::filesystem::path ini_file;  // host path of Tessaline.ini
  std::filesystem::path log_name;  // Tessaline.log beside it (never written)
  std::string command_file, condition_file, status_file, log_folder, dbu_folder, merge_process;
  std::string illegal_fallback, metallic_level, solid_level, tricoat_level, candy_level, deffect_level;
  std::string double_check_fallback;
};
MergeSettings ReadMergeSettings(const std::filesystem::path& ini_file);

// Paint-type codes of the installation and the data folders of their paint lines.
struct PaintTypeFolder {
  const char* code;
  const char* folder;
};
inline constexpr int kPaintTypeCount = 9;
extern const PaintTypeFolder PaintTypeFolderTable[kPaintTypeCount];
// The folder of `code`, empty when the code is not one of the table's.
std::string PaintTypeFolderOf(std::string_view code);

// Fills core::DBCheckAutoParams from core::ConditionTable and the settings' fallbacks.
void FillDBCheckAutoParams(const MergeSettings& settings);

// A command line split into an argument vector: blanks separate, double quotes group, as the
// Windows start-up code splits it (a backslash before a quote escapes it).
std::vector<std::string> SplitCommandLine(std::string_view line);

class COrbanthDlgAuto : public platform::ui::Dialog {
 public:
  // What the window calls outside itself; tests replace them.
  struct Hooks {
    std::function<void(int ms)> wait;                                       // busy wait
    std::function<bool(const std::vector<std::string>& argv)> start_merge;  // true when it started
    std::function<bool()> database_check;                                   // the modal database check
  };
  static Hooks DefaultHooks();

  // `ini_file` empty: Tessaline.ini in the running program's folder.
  explicit COrbanthDlgAuto(platform::ui::Window parent = {}, std::filesystem::path ini_file = {},
                           Hooks hooks = DefaultHooks());
  ~COrbanthDlgAuto() override;

  int ReadSettings();
  bool OnInitDialog() override;
  void OnTimer(std::uintptr_t id);
  void OnPaint();
  void RunMergeStep(int step);
  int ReadCommandFile();
  int ReadConditionFile();
  int WriteAutoStatus(int code);
  int MakeUserDatabaseCab(const std::string& folder);
  void DrawStatePanel();
  void DrawStateLamp();

  const MergeSettings& settings() const { return settings_; }
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void Log(const char* text);
  void Fail(const char* log_text);
  void StepWaitForCommand();
  void StepStartMerge();
  bool StepLoadPaintLine();
  void StepWaitForMerge();
  void StepReadUserDatabase();
  void StepFilterTagsAndPack();

  std::filesystem::path ini_file_;
  Hooks hooks_;
  MergeSettings settings_;
};

// The filter of the merged user database: the database check dialog, opened in its automatic
// mode over the hits the run loaded, deletes the entries whose coat code, copies,
// confirmation or re-simulation fail, logs each and closes itself. False when a deletion
// could not be written, so the run stops instead of packing a half-filtered database.
bool RunUnattendedDatabaseFilter();

}  // namespace app
