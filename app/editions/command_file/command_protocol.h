#pragma once
// The command-file protocol: another program writes COMnnn.txt into the command folder; the
// main window's loop alternately polls for such a file (reading it into the CommandTable and
// deleting it) and executes the command it read, keeping STATUSnnn.txt in the output folder
// up to date. The folder's news wakes the loop; a one-second tick catches what no news told.
// The commands' own work is the window's (CommandOperations).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/folder_watch.h"
#include "platform/fs/fs.h"
#include "platform/fs/peer_folder.h"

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

// Access to the command folder, by host paths: a name the other program chose is joined to
// the folder as it is and never mapped, so nothing in it can reach outside the folder. The
// protocol's default works on the real files.
class CommandFolderAccess {
 public:
  virtual ~CommandFolderAccess() = default;
  using Listed = platform::fs::PeerEntry;
  // What the pattern "COM*.txt" finds in the folder (a host path) beside sub-folders and names
  // with a path separator, sorted by name ignoring case. Links are not followed.
  virtual std::vector<Listed> List(const std::filesystem::path& folder);
  struct Opened {
    std::FILE* file = nullptr;  // for reading as bytes
    bool gone = false;          // not there any more; neither: there, but it cannot be read
  };
  // Only a regular file is opened, and without blocking: a FIFO, a link, a folder or a
  // device under a command file's name is not read.
  virtual Opened Open(const std::filesystem::path& path);
  virtual bool Remove(const std::filesystem::path& path);
  // Replaces `to`, and is on disk when it returns (the folder flushed).
  virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // The news of the folder's files. Without a watch every file is judged by staying the same.
  virtual platform::fs::FolderWatch Watch(const std::filesystem::path& folder);
};

// A command file's name: whatever the pattern "COM*.txt" finds, the letters in either case;
// its number is what CommandNumberOfName reads, so "COMX.txt" is a command of number 0 and is
// refused. A name holding a path separator is passed over.
bool IsCommandFileName(std::string_view name);

// The suffix a command file is renamed with when it is rejected (a number outside 1 to 200,
// or no regular file), so that the pattern no longer finds it.
inline constexpr const char* kRejectedSuffix = ".rejected";
// A command file from the moment it is taken until its command's final status is renamed to
// its platform::fs::TakenName, which the pattern does not find either: the mark that the
// command was taken. One that a kill left standing is answered at the next start. (The file
// is deleted then, not when it is read: the other program no longer sees it under its name.)

// How long a file written in place must stay closed and unchanged before it is taken, and a
// file without news unchanged: a writer that closes between pieces for less than this is not
// read half done (one that holds the file open may pause as long as it likes).
inline constexpr std::uint32_t kDefaultSettleMs = platform::fs::kDefaultPeerSettleMs;
// The pause after each status other than idle: the other program may look at the status file
// only that often, and must see every state before the next one replaces it.
inline constexpr std::uint32_t kDefaultStatusPauseMs = 300;
// The loop's tick. A command read in one step runs one tick later, and the next poll comes a
// tick after that run began (at once when the run took longer): the other program may count
// on that spacing, whatever woke the loop.
inline constexpr std::uint32_t kDefaultStepMs = 1000;

class CommandProtocol {
 public:
  using Clock = std::chrono::steady_clock;

  explicit CommandProtocol(CommandOperations& operations);
  CommandProtocol(CommandOperations& operations, CommandFolderAccess& folder);

  // Start-up, before the wake-up status: creates the command and output folders, watches the
  // command folder, and gives every command that a crash or a kill cut off its final status:
  // one left at "3:COMPLETED" had finished (its result file was written whole before that
  // status) and reads "1:IDLE" with "3:COMPLETED" in brackets; one left at "2:PROGRESS", and
  // one taken whose mark still stands with no status of its own after it, failed: "1:IDLE"
  // with "5:ERROR" in brackets. False when a folder cannot be made.
  bool Start();

  // `news` is called from the watch's thread when something happened in the command folder;
  // it should have OnTimer run soon on the user-interface thread. Kept for every later watch.
  void NotifyOnNews(std::function<void()> news);

  // The loop's step, run by the one-second tick and whenever the folder's news or the step's
  // own answer asks for it: polls at CommandState 0, executes at 1, nothing at 2 or 9 (a
  // nested call) or while the operations are busy. A step that comes before the tick since the
  // last read or run does nothing. Returns how soon the next step is wanted: a tick after a
  // command was read or began to run, after the settle time of a file that is not yet
  // complete; nothing when only news or the tick can bring work.
  std::optional<std::chrono::milliseconds> OnTimer();

  // 0 when a command was read into the CommandTable (CommandState 1), -1 otherwise. Only a
  // complete file is taken, by the peer-folder intake's rule (platform/fs/peer_folder.h): at
  // once when moved in, once closed and unchanged for the settle time, a file written to only
  // after its close however long its writer pauses, one linked in once its creation mark
  // expired. The file taken is renamed to its TakenName (on disk before the command runs) and
  // removed with the command's final status. A number outside 1 to 200, or what is no regular
  // file, is answered "5:ERROR" and "1:IDLE" and set aside; a regular file that cannot be
  // opened is left for the next poll without an answer. Either way the poll goes on with the
  // next file.
  int PollCommandFile();
  // 0 after a successful command, -1 after a rejected or failed one.
  int ExecuteCommand();

  // Rewrites STATUSnnn.txt (CommandNumber) whole, by a temporary file and a rename. 0, or
  // -1 when it cannot be written (then nothing else changes).
  int WriteStatus(int code, int detail);

  const std::string& remembered_status() const { return remembered_; }
  void ClearRememberedStatus() { remembered_.clear(); }

  void set_status_pause_ms(std::uint32_t ms) { status_pause_ms_ = ms; }
  void set_settle_ms(std::uint32_t ms) { intake_.set_settle(std::chrono::milliseconds(ms)); }
  void set_writing_expiry_ms(std::uint32_t ms) { intake_.set_writing_expiry(std::chrono::milliseconds(ms)); }
  void set_step_ms(std::uint32_t ms) { step_ = std::chrono::milliseconds(ms); }
  // The clock of the settle time and of the tick; tests step it by hand.
  void set_clock(std::function<Clock::time_point()> now) {
    now_ = std::move(now);
    intake_.set_clock(now_);
  }

 private:
  int Fail();     // "5:ERROR" then "1:IDLE"
  int Refuse();   // "5:ERROR" only
  int Succeed();  // "3:COMPLETED", "1:IDLE", paint
  // The mark of the command taken goes with its final status: before the idle line that
  // follows "3:COMPLETED" or "5:ERROR" (the line before it tells the outcome already), after
  // a final status that stands alone.
  void DropMark();
  // At start: the marks a kill left, each answered by what its status file shows.
  void AnswerCutOffCommands();
  bool JobCheck();
  bool StepCheck(int first, int last);
  void Progress() { WriteStatus(kStatusProgress, 0); }
  // "5:ERROR" and "1:IDLE" under the file's number, and the file out of the pattern's way.
  void RejectFile(const std::filesystem::path& folder, const std::string& name, int number);
  // Takes the folder's news and the listing; returns the listed command files that are
  // complete, and notes when the first of the others will have settled.
  std::vector<CommandFolderAccess::Listed> ListComplete(const std::filesystem::path& folder);
  void WatchFolder(const std::filesystem::path& folder);

  CommandOperations& ops_;
  CommandFolderAccess default_folder_;
  CommandFolderAccess& folder_;
  std::string remembered_;
  std::filesystem::path taken_;  // the mark of the command read and not yet answered
  std::uint32_t status_pause_ms_ = kDefaultStatusPauseMs;
  std::chrono::milliseconds step_{kDefaultStepMs};
  std::optional<Clock::time_point> next_step_;  // no poll or run before this
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
  std::function<void()> news_;
  platform::fs::PeerIntake intake_;  // the command folder's watch and what it told
};

}  // namespace app::commandfile
