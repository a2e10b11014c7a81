#pragma once
// The command-file protocol: another program writes COMnnn.txt into the command folder; the
// main window's one-second timer alternately polls for such a file (reading it into the
// CommandTable and deleting it) and executes the command it read, keeping STATUSnnn.txt in
// the output folder up to date. The commands' own work is the window's (CommandOperations).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/folder_watch.h"
#include "platform/fs/fs.h"

namespace app::commandfile {

// Folders of the paint line (number PaintLine + 1). Outside 0..4 there is no command folder
// (empty: nothing is found) and the output folder is empty (files in the working directory).
std::string CommandFolder();
std::string OutputFolder();
std::string StatusFilePath(int command_number);  // "STATUS%03d.txt" in the output folder
// Creates the command and output folders when they are missing; false when one cannot be made.
bool CreateProtocolFolders();

// The decimal value of the (up to) three characters after "COM", as atoi reads them:
// "COM007.txt" 7, "COM7.txt" 7, no digits there 0.
int CommandNumberOfName(std::string_view name);

// Fills the CommandTable from an open command file (cleared first): reads of at most 3,999
// characters, each read one row whose text ends at its first CR or NUL (a bare LF stays in
// the row). Returns true on overflow (a 61st read, or a row of 128 characters or more), in
// which case row 59 column 0 is '1'; reading stops once the outcome is settled.
bool ReadCommandRows(std::FILE* file);

// Status codes of WriteStatus and their texts.
inline constexpr int kStatusIdle = 0;           // "1:IDLE"
inline constexpr int kStatusProgress = 1;       // "2:PROGRESS"
inline constexpr int kStatusCompleted = 2;      // "3:COMPLETED"
inline constexpr int kStatusWakeup = 3;         // "4:WAKEUP"
inline constexpr int kStatusError = 4;          // "5:ERROR"
inline constexpr int kStatusCommandError1 = 5;  // "6:COMMAND_ERROR1"
inline constexpr int kStatusCommandError2 = 6;  // "7:COMMAND_ERROR2"
inline constexpr int kStatusExit = 7;           // "8:EXIT"
// Details 1..9 ("=command invalidate" ... "=No Target Reflectance"); others add nothing.
inline constexpr int kDetailNoCandidateReflectance = 7;

// The status line of a code and detail: the code's text (empty above 7) and the detail's.
std::string StatusLine(int code, int detail);
// What the status file holds: the line, and after an idle line the remembered one in brackets.
std::string StatusFileText(int code, int detail, const std::string& remembered);

// What the commands do, implemented by the command-file main window. Each command returns 0
// or -1; -1 is reported as "5:ERROR". Commands that answer in a result file return -1 when
// it cannot be written.
class CommandOperations {
 public:
  virtual ~CommandOperations() = default;

  // True while a calculation or another run owns the work tables: the loop does nothing.
  virtual bool Busy() = 0;
  virtual void ReloadCurrentWork() = 0;
  virtual void Paint() = 0;
  virtual void ShowStatus(const std::string& line) = 0;  // the window's status line
  virtual void ExitProgram(int exit_code) = 0;           // ends the process; need not return

  virtual int SetSampleFromCommand(int mode) = 0;        // SET_TARGET 0, SET_TRIAL 1
  virtual int SetTrialFormulaFromCommand(int mode) = 0;  // SET_TRIAL 0, SET_HISTORY_DATA 1
  virtual int SearchCommand(int mode) = 0;
  virtual int CorrectionCommand(int mode) = 0;
  virtual int SetHistoryDatabase() = 0;
  virtual int SetCommandDatabase() = 0;
  virtual int OnDataClear() = 0;
  virtual int DeleteHistoryStep() = 0;
  virtual int DeleteDatabaseEntry() = 0;
  virtual int ReadHistoryCommand() = 0;
  virtual int FormulateCommand() = 0;
  virtual int SimulationCommand() = 0;  // writes its own progress status
};

// Access to the command folder; the protocol's default works on the real files.
class CommandFolderAccess {
 public:
  virtual ~CommandFolderAccess() = default;
  // The command files ("COM*.txt") of the folder, in listing order.
  virtual std::vector<platform::fs::FoundFile> List(const std::string& folder);
  virtual std::FILE* Open(const std::string& path);  // for reading as bytes; null on failure
  virtual bool Remove(const std::string& path);
  virtual bool Rename(const std::string& from, const std::string& to);
  // The news of the folder's files. Without a watch every file is judged by staying the same.
  virtual platform::fs::FolderWatch Watch(const std::string& folder);
};

// The suffixes a command file is renamed with when it is rejected, or when it cannot be
// deleted after it was read, so that the pattern no longer finds it.
inline constexpr const char* kRejectedSuffix = ".rejected";
inline constexpr const char* kDoneSuffix = ".done";

class CommandProtocol {
 public:
  explicit CommandProtocol(CommandOperations& operations);
  CommandProtocol(CommandOperations& operations, CommandFolderAccess& folder);

  // Start-up, before the wake-up status: creates the command and output folders, watches the
  // command folder, and answers every command that a crash or a kill cut off (its status file
  // left at "2:PROGRESS") as failed. False when a folder cannot be made.
  bool Start();

  // The timer's step: polls at CommandState 0, executes at 1, nothing at 2 or 9 (a nested
  // call) or while the operations are busy.
  void OnTimer();

  // 0 when a command was read into the CommandTable (CommandState 1), -1 otherwise. Only a
  // complete file is taken: one that was closed after writing or renamed into the folder
  // since the watch began, or, without such news (a file there before, no watch), one whose
  // size and last write stayed the same from the previous poll to this one. A file known to
  // be still open for writing waits for its close.
  int PollCommandFile();
  // 0 after a successful command, -1 after a rejected or failed one.
  int ExecuteCommand();

  // Rewrites STATUSnnn.txt (CommandNumber) whole, by a temporary file and a rename. 0, or
  // -1 when it cannot be written (then nothing else changes).
  int WriteStatus(int code, int detail);

  const std::string& remembered_status() const { return remembered_; }
  void ClearRememberedStatus() { remembered_.clear(); }

  // The pause after each status other than idle, so that the other program can see every
  // state before the next one replaces it. 300 ms by default.
  void set_status_pause_ms(std::uint32_t ms) { status_pause_ms_ = ms; }

 private:
  int Fail();     // "5:ERROR" then "1:IDLE"
  int Refuse();   // "5:ERROR" only
  int Succeed();  // "3:COMPLETED", "1:IDLE", paint
  bool JobCheck();
  bool StepCheck(int first, int last);
  void Progress() { WriteStatus(kStatusProgress, 0); }
  void RejectFile(const std::string& path, const std::string& name);
  // Takes the folder's news and the listing; returns the listed files that are complete.
  std::vector<platform::fs::FoundFile> ListComplete(const std::string& folder);

  CommandOperations& ops_;
  CommandFolderAccess default_folder_;
  CommandFolderAccess& folder_;
  std::string remembered_;
  std::uint32_t status_pause_ms_ = 300;
  std::set<std::string> unmovable_;  // files that could be neither renamed nor deleted: passed over

  // What is known of each listed command file: whether it is complete, from the watch, and its
  // size and last write at the previous poll.
  enum class Completion { kUnknown, kWriting, kComplete };
  struct SeenFile {
    Completion completion = Completion::kUnknown;
    bool listed = false;  // seen by a previous poll: the size and time below are its
    std::uint64_t size = 0;
    std::filesystem::file_time_type modified{};
  };
  std::map<std::string, SeenFile> seen_;
  platform::fs::FolderWatch watch_;
};

}  // namespace app::commandfile
