/*
 * Runs commands handed over as files, one step per timer tick. One tick picks a complete file,
 * loads its rows into core::CommandTable and removes it; a later tick takes row 0 as the command
 * name, checks the rows that command needs and calls the matching CommandOperations method.
 * core::CommandState carries the turn between the two ticks. core::CommandNumber, taken from the
 * file name, decides which status file is written and which job is worked on. Start comes before
 * the first tick, as it answers the commands an earlier run left in progress.
 */
#include "app/commandfile/command_protocol.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/commandfile/result_file.h"
#include "core/data/state/command_loop.h"
#include "core/data/work_tables.h"
#include "database/store/search_index.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace app::commandfile {
namespace {

constexpr int kReadChars = 3999;  // per read; a longer line goes on in the next read, as a new row

bool PaintLineValid() { return core::PaintLine >= 0 && core::PaintLine <= 4; }

// Indexed by status code, while the number inside the text is one higher: code 0 is "1:IDLE" and
// code 7 is "8:EXIT".
const char* const kCodeTexts[] = {"1:IDLE",  "2:PROGRESS",       "3:COMPLETED",      "4:WAKEUP",
                                  "5:ERROR", "6:COMMAND_ERROR1", "7:COMMAND_ERROR2", "8:EXIT"};
// Indexed by detail; the empty entry 0 keeps detail 1 at index 1.
const char* const kDetailTexts[] = {"",
                                    "=command invalidate",
                                    "=Spectrophotometer connection error",
                                    "=Spectrophotometer communication error",
                                    "=Spectrophotometer memory empty",
                                    "=Spectrophotometer read data empty",
                                    "=Search Data Nothing",
                                    "=No Candidate Reflectance",
                                    "=No History Reflectance",
                                    "=No Target Reflectance"};

std::string Row(int row) { return platform::text::FromField(core::CommandTable[row]); }

// A row that holds a whole number and nothing else but blanks. A step or entry number that
// does not parse is refused rather than read as 0, which would address step 0 or entry 0.
std::optional<int> RowInteger(int row) {
  const std::string text = Row(row);
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::size_t digits = i;
  if (digits < text.size() && (text[digits] == '-' || text[digits] == '+')) ++digits;
  std::size_t end = digits;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // A blank row or a lone sign has no digits and is refused. At most nine digits pass, leading
  // zeros included, so the value fits an int: 999999999 is read, 1000000000 is not.
  if (end == digits || end - digits > 9) return std::nullopt;
  for (std::size_t j = end; j < text.size(); ++j)
    if (text[j] != ' ' && text[j] != '\t') return std::nullopt;
  return platform::text::LeadingInt(text);
}

// Commands that answer in the result file: its old copy is removed before they run, so the
// other program never takes a previous answer for this one.
bool AnswersInResultFile(const std::string& name) {
  return name == "SEARCH" || name == "CCM" || name == "READ_HISTORY" || name == "CORRECTION";
}

}  // namespace

// The trailing backslash matters, because callers append file names directly. PaintLine 0 gives
// Command_1.
std::string CommandFolder() {
  if (!PaintLineValid()) return {};
  return platform::text::Format("C:\\Corvane\\Connection\\Command_%d\\", core::PaintLine + 1);
}

std::string OutputFolder() {
  if (!PaintLineValid()) return {};
  return platform::text::Format("C:\\Corvane\\Connection\\Output_%d\\", core::PaintLine + 1);
}

std::string StatusFilePath(int command_number) {
  return OutputFolder() + platform::text::Format("STATUS%03d.txt", command_number);
}

bool CreateProtocolFolders() {
  if (!PaintLineValid()) return true;
  const bool command = platform::fs::CreateFolder(CommandFolder());
  // The output folder comes first in this condition, so it is tried even when the command folder
  // could not be made.
  return platform::fs::CreateFolder(OutputFolder()) && command;
}

int CommandNumberOfName(std::string_view name) {
  // substr throws when its start lies beyond the end, which a name of fewer than three characters
  // would cause; with exactly three it yields an empty text.
  if (name.size() < 3) return 0;
  return platform::text::LeadingInt(name.substr(3, 3));
}

bool ReadCommandRows(std::FILE* file) {
  std::memset(core::CommandTable, 0, sizeof core::CommandTable);
  char line[kReadChars + 2];
  bool overflow = false;
  int row = 0;
  while (row < core::kCommandRows && std::fgets(line, kReadChars + 1, file) != nullptr) {
    int column = 0;
    for (const char* c = line; *c != '\0' && *c != '\r'; ++c) {
      // The last column is left alone, so the cleared table keeps a NUL behind the text of a full
      // row. The 128th character of a row therefore counts as overflow.
      if (column < core::kCommandColumns - 1)
        core::CommandTable[row][column] = *c;
      else
        overflow = true;
      ++column;
    }
    ++row;
  }
  // Anything left after sixty rows is a 61st line.
  if (row == core::kCommandRows && std::fgetc(file) != EOF) overflow = true;
  if (overflow) {
    // PollCommandFile does not use the return value, so this mark in the table is what carries the
    // overflow to ExecuteCommand on a later tick.
    std::memset(core::CommandTable[core::kCommandRows - 1], 0, core::kCommandColumns);
    core::CommandTable[core::kCommandRows - 1][0] = '1';
  }
  return overflow;
}

// Code 4 with detail 7 gives "5:ERROR=No Candidate Reflectance". A code or detail out of range
// adds no text, and the arrays are not indexed with it.
std::string StatusLine(int code, int detail) {
  std::string line;
  if (code >= 0 && code <= 7) line = kCodeTexts[code];
  if (detail >= 1 && detail <= 9) line += kDetailTexts[detail];
  if (line.size() > 255) line.resize(255);
  return line;
}

std::string StatusFileText(int code, int detail, const std::string& remembered) {
  std::string text = StatusLine(code, detail);
  // After a failed command the file holds "1:IDLE" and, on a second line, "(5:ERROR)", so the
  // outcome can still be read once the state is back to idle.
  if (code == kStatusIdle && !remembered.empty()) text += "\r\n(" + remembered + ")";
  return text;
}

std::vector<platform::fs::FoundFile> CommandFolderAccess::List(const std::string& folder) {
  std::vector<platform::fs::FoundFile> files;
  if (folder.empty()) return files;
  for (auto& found : platform::fs::FindFiles(folder + "COM*.txt"))
    if (!found.is_folder) files.push_back(std::move(found));
  return files;
}

std::FILE* CommandFolderAccess::Open(const std::string& path) {
  return std::fopen(platform::fs::HostPath(path).c_str(), "rb");
}

bool CommandFolderAccess::Remove(const std::string& path) { return platform::fs::DeleteFile(path); }

bool CommandFolderAccess::Rename(const std::string& from, const std::string& to) {
  return platform::fs::MoveFile(from, to);
}

platform::fs::FolderWatch CommandFolderAccess::Watch(const std::string& folder) {
  return platform::fs::FolderWatch(folder);
}

// Only a reference to default_folder_ is passed on here. The other constructor initialises the
// members in declaration order, so the object exists by the time its body calls Watch on it.
CommandProtocol::CommandProtocol(CommandOperations& operations) : CommandProtocol(operations, default_folder_) {}

CommandProtocol::CommandProtocol(CommandOperations& operations, CommandFolderAccess& folder)
    : ops_(operations), folder_(folder) {
  // Watched from the start where the folder is already there; otherwise from Start or the
  // first poll after it was made.
  watch_ = folder_.Watch(CommandFolder());
}

bool CommandProtocol::Start() {
  const bool made = CreateProtocolFolders();
  // Watched afresh: the folder may have been made just now. What was written before is taken
  // once it has stayed the same for a poll.
  watch_ = folder_.Watch(CommandFolder());
  seen_.clear();
  // A command cut off while it ran stays "2:PROGRESS" for ever; the other program waiting on
  // it learns from the failed command's last status that it is lost.
  const std::string progress = StatusLine(kStatusProgress, 0);
  const std::string lost = StatusFileText(kStatusIdle, 0, StatusLine(kStatusError, 0));
  for (const auto& found : platform::fs::FindFiles(OutputFolder() + "STATUS*.txt")) {
    if (found.is_folder) continue;
    const std::string path = OutputFolder() + found.name;
    const auto bytes = platform::fs::ReadWholeFile(path);
    // Only the start is compared, so a progress line with a detail text behind it is found as
    // well.
    if (bytes && std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()).starts_with(progress))
      platform::fs::WriteFileAtomically(path, lost);
  }
  return made;
}

void CommandProtocol::OnTimer() {
  if (ops_.Busy()) return;
  if (core::CommandState == core::kCommandIdle)
    PollCommandFile();
  else if (core::CommandState == core::kCommandReadDone)
    ExecuteCommand();
}

std::vector<platform::fs::FoundFile> CommandProtocol::ListComplete(const std::string& folder) {
  const auto forget_completion = [this] {
    for (auto& [name, seen] : seen_) seen.completion = Completion::kUnknown;
  };
  // The events are applied in order, so the last news of a file counts: written then completed
  // makes it ready, completed then written makes it wait again.
  for (const auto& event : watch_.Take()) {
    using Change = platform::fs::FolderWatch::Change;
    switch (event.change) {
      case Change::kLost:
        forget_completion();
        break;
      case Change::kGone:
        // The remembered size and time go too, so a new file of this name is not compared with the
        // old one.
        seen_.erase(event.name);
        break;
      case Change::kWritten:
        seen_[event.name].completion = Completion::kWriting;
        break;
      case Change::kCompleted:
        seen_[event.name].completion = Completion::kComplete;
        break;
    }
  }
  // A watch that ended (the folder went), or one of another paint line's folder, is made
  // again; the files it has no news of are judged by staying the same.
  if (!folder.empty() && (!watch_.Watching() || watch_.folder() != folder)) {
    watch_ = folder_.Watch(folder);
    // Only the completion is dropped. Size and time from the previous poll stay, so a file that
    // has not changed since can still be taken in this same poll.
    forget_completion();
  }
  std::vector<platform::fs::FoundFile> listed = folder_.List(folder);
  // Names no longer listed are forgotten, so a new file of that name starts afresh (and one
  // set aside is served again).
  const auto is_listed = [&](const std::string& n) {
    return std::any_of(listed.begin(), listed.end(), [&](const platform::fs::FoundFile& f) { return f.name == n; });
  };
  std::erase_if(unmovable_, [&](const std::string& n) { return !is_listed(n); });
  std::erase_if(seen_, [&](const auto& entry) { return !is_listed(entry.first); });
  std::vector<platform::fs::FoundFile> complete;
  for (auto& file : listed) {
    SeenFile& seen = seen_[file.name];
    // Must be worked out before the next line stores the new values. A file listed for the first
    // time has listed false and is not steady. One with 40 bytes at the first poll and 60 at the
    // second waits; if size and time are unchanged at the third, it is steady.
    const bool steady = seen.listed && seen.size == file.size && seen.modified == file.modified;
    seen.listed = true, seen.size = file.size, seen.modified = file.modified;
    // An out-of-range number is refused by its name alone, however far it was written.
    const int number = CommandNumberOfName(file.name);
    const bool refused = number < 1 || number > core::kWorkCount;
    // A file marked kWriting waits however steady it looks, unless its number is refused.
    if (refused || seen.completion == Completion::kComplete || (seen.completion == Completion::kUnknown && steady))
      complete.push_back(std::move(file));
  }
  return complete;
}

int CommandProtocol::PollCommandFile() {
  // OnTimer does nothing in this state, so each return below has to set the next one; a return
  // that left it here would stop the loop for good.
  core::CommandState = core::kCommandPolling;
  const std::string folder = CommandFolder();
  std::string name;
  for (const auto& candidate : ListComplete(folder)) {
    if (unmovable_.count(candidate.name) == 0) {
      name = candidate.name;
      break;
    }
  }
  if (name.empty()) {
    core::CommandState = core::kCommandIdle;
    return -1;
  }
  const std::string path = folder + name;
  // Set before a status is written, because WriteStatus builds the file name from it: COM000.txt
  // is refused in STATUS000.txt.
  core::CommandNumber = CommandNumberOfName(name);
  if (core::CommandNumber < 1 || core::CommandNumber > core::kWorkCount) {
    WriteStatus(kStatusError, 0);
    WriteStatus(kStatusIdle, 0);
    RejectFile(path, name);
    core::CommandState = core::kCommandIdle;
    return -1;
  }

  // Works are counted from 0, so COM007.txt selects index 6.
  core::CurrentWork = core::CommandNumber - 1;
  ops_.ReloadCurrentWork();
  ops_.Paint();

  // Not there any more, or not readable yet (the other program still writing it): the
  // next poll tries again.
  std::FILE* file = folder_.Open(path);
  if (file == nullptr) {
    std::memset(core::CommandTable, 0, sizeof core::CommandTable);
    core::CommandState = core::kCommandIdle;
    return -1;
  }
  ReadCommandRows(file);
  // Closed before the removal, since Windows normally refuses to delete or rename a file that is
  // still open. The removal in turn comes before the command runs, so a removed file is not run a
  // second time after a crash.
  std::fclose(file);
  // A file that stays would be read and run again at every other tick.
  if (!folder_.Remove(path) && !folder_.Rename(path, path + kDoneSuffix)) unmovable_.insert(name);
  core::CommandState = core::kCommandReadDone;
  return 0;
}

void CommandProtocol::RejectFile(const std::string& path, const std::string& name) {
  // Left in place, the file would be taken first at every poll and block the files behind it.
  if (folder_.Rename(path, path + kRejectedSuffix)) return;
  if (folder_.Remove(path)) return;
  unmovable_.insert(name);
}

// For a command that was not begun: too long, or with an unknown name. No idle status follows, so
// "5:ERROR" stays the first line of the file until another status is written for this number.
// Fail, by contrast, ends at idle with the error in brackets.
int CommandProtocol::Refuse() {
  WriteStatus(kStatusError, 0);
  core::CommandState = core::kCommandIdle;
  return -1;
}

int CommandProtocol::Fail() {
  WriteStatus(kStatusError, 0);
  WriteStatus(kStatusIdle, 0);
  core::CommandState = core::kCommandIdle;
  return -1;
}

int CommandProtocol::Succeed() {
  WriteStatus(kStatusCompleted, 0);
  WriteStatus(kStatusIdle, 0);
  ops_.Paint();
  core::CommandState = core::kCommandIdle;
  return 0;
}

// The range is one shorter than the poll's. Number kWorkCount is read from the folder and can
// serve EXIT, SET_COMMAND_DB and DELETE_DB, which do not call this, but it fails for the commands
// that work on a job. CurrentWork is set again so that the command gets its own job even if the
// selection changed since the poll.
bool CommandProtocol::JobCheck() {
  if (core::CommandNumber < 1 || core::CommandNumber > core::kWorkCount - 1) return false;
  core::CurrentWork = core::CommandNumber - 1;
  return true;
}

bool CommandProtocol::StepCheck(int first, int last) {
  const auto step = RowInteger(1);
  if (!step || *step < first || *step > last) return false;
  // Reached only by a step in range, so a refused one leaves the earlier selection in place.
  core::CurrentHistoryStep = *step;
  return true;
}

int CommandProtocol::ExecuteCommand() {
  core::CommandState = core::kCommandExecuting;
  if (core::CommandTable[core::kCommandRows - 1][0] == '1') return Refuse();
  const std::string name = Row(0);
  const auto step = [](int result) { return result == 0; };
  const auto job_step = [&] { return JobCheck() && StepCheck(0, 9); };

  if (name == "EXIT") {
    // Written first because ExitProgram need not return. The lines after the call serve an
    // implementation that does.
    WriteStatus(kStatusExit, 0);
    ops_.ExitProgram(1);
    core::CommandState = core::kCommandIdle;
    return 0;
  }

  // Must agree with the chain of names below. A command missing here is refused before its branch
  // is reached; one listed here without a branch leaves ok false and ends in Fail.
  static const char* const kKnown[] = {"SET_TARGET",     "SET_TRIAL",        "SEARCH",         "CORRECTION",
                                       "SET_HISTORY_DB", "SET_HISTORY_DATA", "SET_COMMAND_DB", "DELETE_ALL",
                                       "DELETE",         "DELETE_DB",        "READ_HISTORY",   "CCM",
                                       "SIM_POPUP"};
  bool known = false;
  for (const char* k : kKnown) known = known || name == k;
  if (!known) return Refuse();
  if (AnswersInResultFile(name) && core::CommandNumber >= 1) platform::fs::DeleteFile(ResultFilePath());

  bool ok = false;
  if (name == "SET_TARGET") {
    ok = JobCheck();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      ok = step(ops_.SetSampleFromCommand(0));
      if (ok) ops_.Paint();
    }
  } else if (name == "SET_TRIAL") {
    ok = job_step();
    if (ok) {
      ops_.ReloadCurrentWork();
      ok = step(ops_.SetSampleFromCommand(1));
      if (ok) {
        ops_.ReloadCurrentWork();
        ops_.Paint();
        // The formula is applied after the sample has been set, reloaded and painted. If it fails,
        // the command answers "5:ERROR" although the sample call has already succeeded.
        ok = step(ops_.SetTrialFormulaFromCommand(0));
        if (ok) ops_.Paint();
      }
    }
  } else if (name == "SEARCH") {
    ok = JobCheck();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      // Written before the work starts, so a run cut off from here on leaves "2:PROGRESS" in the
      // file, which is what Start looks for.
      Progress();
      ok = step(ops_.SearchCommand(0));
      if (ok) ops_.Paint();
    }
  } else if (name == "CORRECTION") {
    // The order of the tests matters: JobCheck and StepCheck set the two indexes that the table
    // lookups then use. Steps start at 1 here because step n is read from entry n - 1: step 3
    // looks at HistoryTable[2], and step 0 would reach before the table. A first value of 0.0
    // counts as no spectrum.
    ok = JobCheck() && StepCheck(1, 9) && core::WorkTable[core::CurrentWork].TargetSpectra[0][0] != 0.0 &&
         core::HistoryTable[core::CurrentHistoryStep - 1].TrialSpectra[0][0] != 0.0;
    if (ok) {
      ops_.ReloadCurrentWork();
      Progress();
      ok = step(ops_.CorrectionCommand(0));
    }
  } else if (name == "SET_HISTORY_DB") {
    ok = job_step();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      ok = step(ops_.SetHistoryDatabase());
    }
  } else if (name == "SET_HISTORY_DATA") {
    ok = job_step();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      ok = step(ops_.SetTrialFormulaFromCommand(1));
      if (ok) ops_.Paint();
    }
  } else if (name == "SET_COMMAND_DB") {
    ok = step(ops_.SetCommandDatabase());
  } else if (name == "DELETE_ALL") {
    ok = JobCheck();
    if (ok) {
      // Reset before the reload and the clearing, so both run without a selected step; -1 lies
      // below the 0 to 9 that StepCheck accepts. The reset stays even when the clearing fails.
      core::CurrentHistoryStep = -1;
      core::CurrentOutput = 0;
      ops_.ReloadCurrentWork();
      Progress();
      ok = step(ops_.OnDataClear());
      if (ok) {
        ops_.ReloadCurrentWork();
        ops_.Paint();
      }
    }
  } else if (name == "DELETE") {
    ok = job_step();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      ok = step(ops_.DeleteHistoryStep());
      if (ok) {
        ops_.ReloadCurrentWork();
        ops_.Paint();
      }
    }
  } else if (name == "DELETE_DB") {
    // An entry of the private set: 0 up to (not including) its index row count.
    const auto entry = RowInteger(1);
    // With a count of 5, entries 0 to 4 pass and 5 fails; with a count of 0 none passes. The
    // number is only checked here and is not handed to the operation.
    ok = entry && *entry >= 0 && *entry < database::DBSearchIndex.private_set.count;
    if (ok) ok = step(ops_.DeleteDatabaseEntry());
  } else if (name == "READ_HISTORY") {
    ok = job_step();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      ok = step(ops_.ReadHistoryCommand());
    }
  } else if (name == "CCM") {
    ok = JobCheck();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      Progress();
      ok = step(ops_.FormulateCommand());
      if (ok) ops_.Paint();
    }
  } else if (name == "SIM_POPUP") {
    ok = JobCheck();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      const auto names = RowInteger(2);
      const auto mode = RowInteger(3);
      // Row 1 holds the step, row 2 must be 0 or 1 and row 3 must be 1 to 3. Rows "2", "1", "3"
      // pass; a 4 in row 3 fails, by which time StepCheck has already selected the step.
      ok = StepCheck(0, 9) && names && (*names == 0 || *names == 1) && mode && *mode >= 1 && *mode <= 3;
      if (ok) {
        ok = step(ops_.SimulationCommand());
        if (ok) ops_.Paint();
      }
    }
  }
  return ok ? Succeed() : Fail();
}

int CommandProtocol::WriteStatus(int code, int detail) {
  const std::string line = StatusLine(code, detail);
  // The file comes first: if it cannot be written, the window's line and the remembered status
  // stay as they were.
  if (!platform::fs::WriteFileAtomically(StatusFilePath(core::CommandNumber),
                                         StatusFileText(code, detail, remembered_)))
    return -1;
  ops_.ShowStatus(line);
  // Idle is not remembered, as its own text would then replace the outcome shown in brackets. The
  // pause blocks the caller: a successful SEARCH waits 600 ms at the default setting, 300 each for
  // progress and completed.
  if (code != kStatusIdle) {
    remembered_ = line;
    if (status_pause_ms_ > 0) platform::thread::SleepMs(status_pause_ms_);
  }
  return 0;
}

}  // namespace app::commandfile
