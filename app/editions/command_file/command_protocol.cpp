#include "app/editions/command_file/command_protocol.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "app/editions/command_file/result_file.h"
#include "app/mainwindow/tools/status_details.h"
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

const char* const kCodeTexts[] = {"1:IDLE",  "2:PROGRESS",       "3:COMPLETED",      "4:WAKEUP",
                                  "5:ERROR", "6:COMMAND_ERROR1", "7:COMMAND_ERROR2", "8:EXIT"};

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

bool IsStatusFileName(std::string_view name) {
  return name.size() == 13 && name.starts_with("STATUS") && name.ends_with(".txt") &&
         std::all_of(name.begin() + 6, name.begin() + 9, [](char c) { return c >= '0' && c <= '9'; });
}

// The command folder on this machine, empty when the paint line has none.
std::filesystem::path HostCommandFolder() {
  const std::string folder = CommandFolder();
  return folder.empty() ? std::filesystem::path() : platform::fs::HostPath(folder);
}

// What a file the other program can also write holds, when it is a regular file of at most
// `limit` bytes: a FIFO or a link in its place is never opened.
std::optional<std::string> PeerText(const std::filesystem::path& path, std::size_t limit) {
  const platform::fs::PeerRead read = platform::fs::ReadPeerFile(path, limit);
  if (read.result != platform::fs::PeerOpen::kOpened || read.more) return std::nullopt;
  return std::string(read.bytes.begin(), read.bytes.end());
}

// Longer than any status file: a line of 255 characters, and another in brackets.
constexpr std::size_t kStatusFileMax = 2 * 255 + 4;

}  // namespace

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
  return platform::fs::CreateFolder(OutputFolder()) && command;
}

int CommandNumberOfName(std::string_view name) {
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
    std::memset(core::CommandTable[core::kCommandRows - 1], 0, core::kCommandColumns);
    core::CommandTable[core::kCommandRows - 1][0] = '1';
  }
  return overflow;
}

std::string StatusLine(int code, int detail) {
  std::string line;
  if (code >= 0 && code <= 7) line = kCodeTexts[code];
  if (detail >= 1 && detail <= 9) line += kStatusDetailTexts[detail];
  if (line.size() > 255) line.resize(255);
  return line;
}

std::string StatusFileText(int code, int detail, const std::string& remembered) {
  std::string text = StatusLine(code, detail);
  if (code == kStatusIdle && !remembered.empty()) text += "\r\n(" + remembered + ")";
  return text;
}

bool IsCommandFileName(std::string_view name) {
  return platform::fs::IsPeerName(name) && platform::fs::WildcardMatch("COM*.txt", name);
}

std::vector<CommandFolderAccess::Listed> CommandFolderAccess::List(const std::filesystem::path& folder) {
  return platform::fs::ListPeerFolder(folder, "COM*.txt");
}

CommandFolderAccess::Opened CommandFolderAccess::Open(const std::filesystem::path& path) {
  int fd = -1;
  const platform::fs::PeerOpen result = platform::fs::OpenPeerFile(path, fd);
  if (result != platform::fs::PeerOpen::kOpened) return {.gone = result == platform::fs::PeerOpen::kGone};
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return {.file = file};
}

bool CommandFolderAccess::Remove(const std::filesystem::path& path) { return platform::fs::RemoveHostFile(path); }

bool CommandFolderAccess::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return platform::fs::RenameHostDurably(from, to);
}

platform::fs::FolderWatch CommandFolderAccess::Watch(const std::filesystem::path& folder) {
  return platform::fs::FolderWatch(folder.string());
}

CommandProtocol::CommandProtocol(CommandOperations& operations) : CommandProtocol(operations, default_folder_) {}

CommandProtocol::CommandProtocol(CommandOperations& operations, CommandFolderAccess& folder)
    : ops_(operations), folder_(folder) {
  // Watched from the start where the folder is already there; otherwise from Start or the
  // first poll after it was made.
  WatchFolder(HostCommandFolder());
}

void CommandProtocol::WatchFolder(const std::filesystem::path& folder) {
  intake_.Watch(folder.empty() ? platform::fs::FolderWatch() : folder_.Watch(folder));
  if (news_) intake_.watch().NotifyOnNews(news_);
}

void CommandProtocol::NotifyOnNews(std::function<void()> news) {
  news_ = std::move(news);
  intake_.watch().NotifyOnNews(news_);
}

bool CommandProtocol::Start() {
  const bool made = CreateProtocolFolders();
  // Watched afresh: the folder may have been made just now. What was written before is taken
  // once it has stayed the same for the settle time.
  WatchFolder(HostCommandFolder());
  intake_.Reset();
  taken_.clear();
  if (!PaintLineValid()) return made;
  AnswerCutOffCommands();
  // A command cut off while it ran stays "2:PROGRESS" for ever (or, a CCM between its own
  // idle line and its end, "1:IDLE" with "(2:PROGRESS)"), one cut off after it finished
  // "3:COMPLETED": the other program waiting on either learns from the idle status whether
  // the command is lost or done.
  const std::string progress = StatusLine(kStatusProgress, 0);
  const std::string formulated = StatusFileText(kStatusIdle, 0, progress);
  const std::string completed = StatusLine(kStatusCompleted, 0);
  const std::filesystem::path output = platform::fs::HostPath(OutputFolder());
  for (const auto& found : platform::fs::FindFiles((output / "STATUS*.txt").string())) {
    if (found.is_folder || !IsStatusFileName(found.name)) continue;
    const std::filesystem::path path = output / found.name;
    // The other program can write here too: a FIFO or a link in a status file's place is
    // never opened.
    const std::optional<std::string> text = PeerText(path, kStatusFileMax);
    if (text == progress || text == formulated)
      platform::fs::WriteFileAtomically(path.string(), StatusFileText(kStatusIdle, 0, StatusLine(kStatusError, 0)));
    else if (text == completed)
      platform::fs::WriteFileAtomically(path.string(), StatusFileText(kStatusIdle, 0, completed));
  }
  return made;
}

void CommandProtocol::AnswerCutOffCommands() {
  const std::filesystem::path folder = HostCommandFolder();
  for (const auto& mark : platform::fs::ListPeerFolder(folder, platform::fs::TakenName("COM*.txt"))) {
    // Only what this program made: a regular file, named after a command it could take.
    if (!mark.regular) continue;
    const std::string name = platform::fs::NameOfTaken(mark.name);
    const int number = CommandNumberOfName(name);
    if (!IsCommandFileName(name) || number < 1 || number > core::kWorkCount) continue;
    const std::string status_path = StatusFilePath(number);
    const std::optional<std::string> status = PeerText(platform::fs::HostPath(status_path), kStatusFileMax);
    // A status of its own that the status rule answers, or the EXIT it had answered; anything
    // else is what stood before the command was taken.
    bool answered = status == StatusLine(kStatusProgress, 0) || status == StatusLine(kStatusCompleted, 0) ||
                    status == StatusFileText(kStatusIdle, 0, StatusLine(kStatusProgress, 0));
    if (status == StatusLine(kStatusExit, 0)) {
      const platform::fs::PeerRead read = platform::fs::ReadPeerFile(folder / mark.name, core::kCommandColumns);
      const std::string first(read.bytes.begin(), read.bytes.end());
      answered = first.substr(0, first.find_first_of(std::string_view("\r\0", 2))) == "EXIT";
    }
    if (!answered)
      platform::fs::WriteFileAtomically(status_path, StatusFileText(kStatusIdle, 0, StatusLine(kStatusError, 0)));
    folder_.Remove(folder / mark.name);
  }
}

std::optional<std::chrono::milliseconds> CommandProtocol::OnTimer() {
  if (ops_.Busy()) return std::nullopt;
  const Clock::time_point started = now_();
  const auto until = [this](Clock::time_point at) {
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(at - now_()), std::chrono::milliseconds(0));
  };
  // News or a step timer may come sooner than the tick: the read and the run keep a tick apart.
  if (next_step_ && started < *next_step_) return until(*next_step_);
  // A tick after a read, the execution; a tick after a run began, the files waiting behind it.
  if (core::CommandState == core::kCommandIdle) {
    if (PollCommandFile() == 0) {
      next_step_ = started + step_;
      return until(*next_step_);
    }
  } else if (core::CommandState == core::kCommandReadDone) {
    next_step_ = started + step_;
    ExecuteCommand();
    if (core::CommandState == core::kCommandIdle) return until(*next_step_);
    return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!intake_.next_complete()) return std::nullopt;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*intake_.next_complete() - now_());
  return std::max(wait, std::chrono::milliseconds(0));
}

std::vector<CommandFolderAccess::Listed> CommandProtocol::ListComplete(const std::filesystem::path& folder) {
  intake_.TakeNews();
  // A watch that ended (the folder went), or one of another paint line's folder, is made
  // again; the files it has no news of are judged by staying the same.
  if (!folder.empty() && (!intake_.watch().Watching() || intake_.watch().folder() != folder.string())) {
    WatchFolder(folder);
    intake_.ForgetNews();
  }
  std::vector<CommandFolderAccess::Listed> listed = folder_.List(folder);
  std::erase_if(listed, [](const CommandFolderAccess::Listed& f) { return !IsCommandFileName(f.name); });
  // An out-of-range number is refused by its name alone, however far it was written, and
  // what is no regular file by its kind: it will never be a command.
  return intake_.Complete(std::move(listed), [](const CommandFolderAccess::Listed& file) {
    const int number = CommandNumberOfName(file.name);
    return number < 1 || number > core::kWorkCount || !file.regular;
  });
}

int CommandProtocol::PollCommandFile() {
  core::CommandState = core::kCommandPolling;
  const std::filesystem::path folder = HostCommandFolder();
  for (const auto& candidate : ListComplete(folder)) {
    const std::string& name = candidate.name;
    const int number = CommandNumberOfName(name);
    // A FIFO, a link or a device under a command's name will never be a command.
    if (number < 1 || number > core::kWorkCount || !candidate.regular) {
      RejectFile(folder, name, number);
      continue;
    }
    const std::filesystem::path path = folder / name;
    const CommandFolderAccess::Opened opened = folder_.Open(path);
    if (opened.gone) {
      intake_.Forget(name);
      continue;
    }
    // A file that cannot be opened yet stays where it is, unanswered, and is tried again at
    // the next poll; the files behind it are served meanwhile.
    if (opened.file == nullptr) continue;
    // Only now does the work turn current: a file passed over above must not leave the window
    // showing a work that no command reached.
    core::CommandNumber = number;
    core::CurrentWork = number - 1;
    ops_.ReloadCurrentWork();
    ops_.Paint();
    ReadCommandRows(opened.file);
    std::fclose(opened.file);
    intake_.Forget(name);
    // Taken: out of the pattern's way under its mark, on disk before the command runs, so a
    // kill from here on leaves a trace that the next start answers. A file that stays would be
    // read and run again at every other step.
    const std::filesystem::path mark = folder / platform::fs::TakenName(name);
    if (folder_.Rename(path, mark))
      taken_ = mark;
    else if (!folder_.Remove(path))
      intake_.PassOver(name);
    core::CommandState = core::kCommandReadDone;
    return 0;
  }
  core::CommandState = core::kCommandIdle;
  return -1;
}

void CommandProtocol::RejectFile(const std::filesystem::path& folder, const std::string& name, int number) {
  core::CommandNumber = number;
  WriteStatus(kStatusError, 0);
  WriteStatus(kStatusIdle, 0);
  intake_.Forget(name);
  // Left in place, the file would be taken first at every poll and block the files behind it.
  const std::filesystem::path path = folder / name;
  if (folder_.Rename(path, folder / (name + kRejectedSuffix))) return;
  if (folder_.Remove(path)) return;
  intake_.PassOver(name);
}

void CommandProtocol::DropMark() {
  if (taken_.empty()) return;
  folder_.Remove(taken_);
  taken_.clear();
}

int CommandProtocol::Refuse() {
  WriteStatus(kStatusError, 0);
  DropMark();
  core::CommandState = core::kCommandIdle;
  return -1;
}

int CommandProtocol::Fail() {
  WriteStatus(kStatusError, 0);
  DropMark();
  WriteStatus(kStatusIdle, 0);
  core::CommandState = core::kCommandIdle;
  return -1;
}

int CommandProtocol::Succeed() {
  WriteStatus(kStatusCompleted, 0);
  DropMark();
  WriteStatus(kStatusIdle, 0);
  ops_.Paint();
  core::CommandState = core::kCommandIdle;
  return 0;
}

bool CommandProtocol::JobCheck() {
  if (core::CommandNumber < 1 || core::CommandNumber > core::kWorkCount - 1) return false;
  core::CurrentWork = core::CommandNumber - 1;
  return true;
}

bool CommandProtocol::StepCheck(int first, int last) {
  const auto step = RowInteger(1);
  if (!step || *step < first || *step > last) return false;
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
    WriteStatus(kStatusExit, 0);
    DropMark();
    ops_.ExitProgram(1);
    core::CommandState = core::kCommandIdle;
    return 0;
  }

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
        ok = step(ops_.SetTrialFormulaFromCommand(0));
        if (ok) ops_.Paint();
      }
    }
  } else if (name == "SEARCH") {
    ok = JobCheck();
    if (ok) {
      ops_.ReloadCurrentWork();
      ops_.Paint();
      Progress();
      ok = step(ops_.SearchCommand(0));
      if (ok) ops_.Paint();
    }
  } else if (name == "CORRECTION") {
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
  if (!platform::fs::WriteFileAtomically(StatusFilePath(core::CommandNumber),
                                         StatusFileText(code, detail, remembered_)))
    return -1;
  ops_.ShowStatus(line);
  if (code != kStatusIdle) {
    remembered_ = line;
    if (status_pause_ms_ > 0) platform::thread::SleepMs(status_pause_ms_);
  }
  return 0;
}

}  // namespace app::commandfile
