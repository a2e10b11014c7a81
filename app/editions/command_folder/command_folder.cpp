#include "app/editions/command_folder/command_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/editions/command_folder/answer_files.h"
#include "app/mainwindow/tools/match_search.h"
#include "app/mainwindow/tools/status_details.h"
#include "app/mainwindow/work_context.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/spectra.h"
#include "core/data/state/command_folder_window.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/fs/peer_folder.h"
#include "platform/text/text.h"

namespace app::vld {

namespace {

using platform::text::Format;

constexpr const char* kRequestName = "Command.txt";
constexpr const char* kStatusName = "VLD_Status.txt";
constexpr const char* kErrorName = "VLD_ErroCmnd.txt";
constexpr std::size_t kLineMax = 999;

bool IsEmpty(const core::AngleSpectra& spectra) { return spectra[0][0] == 0.0; }

// The first line as the request file holds it: at most 999 characters, up to and including
// the first line feed. Empty when the line is not complete yet (no CR or LF within it and
// shorter than the read).
std::optional<std::string> CompleteFirstLine(const std::vector<std::uint8_t>& bytes) {
  std::string line;
  for (std::size_t i = 0; i < bytes.size() && i < kLineMax; ++i) {
    const char c = static_cast<char>(bytes[i]);
    line += c;
    if (c == '\n' || c == '\r' || c == '\0') return line;
  }
  if (line.size() >= kLineMax) return line;
  return std::nullopt;
}

int WorkNumber(const std::string& field) {
  const int n = FieldNumber(field);
  return n >= 1 && n <= core::kWorkCount ? n : 0;
}

}  // namespace

std::string CommandFolderPath() { return "C:\\Corvane\\Command\\"; }

void FillColourBlock(const core::AngleSpectra& sample, const core::AngleSpectra& target, double (&block)[10][4]) {
  app::FillColourBlock(sample, target, block);
}

CommandFields SplitRequestLine(std::string_view line) {
  CommandFields out;
  std::size_t field = 0;
  bool too_long = false;
  for (const char c : line) {
    if (c == '\0' || c == '\r') break;
    if (c == ',') {
      if (field + 1 >= kCommandFieldCount) {
        // The comma alone is harmless; the character after it would open an eleventh field.
        field = kCommandFieldCount;
        continue;
      }
      ++field;
      continue;
    }
    if (field >= kCommandFieldCount) {
      too_long = true;
      break;
    }
    std::string& f = out.field[field];
    f += c;
    if (f.size() > kCommandFieldMax) {
      too_long = true;
      break;
    }
  }
  if (too_long) {
    std::string& mark = out.field[9];
    if (mark.empty())
      mark.push_back('1');
    else
      mark[0] = '1';
  }
  return out;
}

int FieldNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long long value = 0;
  for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > 1'000'000'000) break;  // far outside every range the commands accept
  }
  return static_cast<int>(negative ? -value : value);
}

std::string StatusLine(int state, int detail) {
  static constexpr const char* kStates[7] = {
      "1:Idling",        "2:Start Proccess", "3:Executing",         "4:During Wake Up",
      "5:Error Command", "6:Error Process",  "7:Terminate Proccess"};
  std::string line = state >= 0 && state < 7 ? kStates[state] : "";
  if (detail >= 1 && detail <= 9) line += kStatusDetailTexts[detail];
  return line;
}

std::string ErrorLine(int state, int detail, const CommandFields& f) {
  std::string line = Format("%d-%d:", state, detail);
  for (int i = 0; i < kCommandFieldCount; ++i) line += (i > 0 ? "-" : "") + f[i];
  return line;
}

CommandLoop::CommandLoop(CommandActions& actions, InstrumentMemoryTable& memory, std::string folder)
    : actions_(actions), memory_(memory), folder_(std::move(folder)) {}

void CommandLoop::OnTimer() {
  if (state_ == kLoopPoll)
    ReadCommandFile();
  else if (state_ == kLoopExecute)
    ExecuteCommand();
}

int CommandLoop::ReadCommandFile() {
  state_ = kLoopReading;
  fields_ = {};
  // The folder is the other program's: only a regular file is read, never through a link and
  // never more than the line the request can be; a FIFO or a device in its place is left.
  const std::filesystem::path folder = platform::fs::HostPath(folder_);
  // The other program's system does not tell names apart by case: its "COMMAND.TXT" is the
  // request too.
  const std::vector<platform::fs::PeerEntry> found = platform::fs::ListPeerFolder(folder, kRequestName);
  if (found.empty()) {
    state_ = kLoopPoll;
    return -1;
  }
  const std::filesystem::path request = folder / found.front().name;
  const platform::fs::PeerRead first = platform::fs::ReadPeerFile(request, kLineMax);
  // Missing, empty, no file, or a line still being written: looked at again on the next tick.
  if (first.result != platform::fs::PeerOpen::kOpened || first.bytes.empty() || !CompleteFirstLine(first.bytes)) {
    state_ = kLoopPoll;
    return -1;
  }
  // Renamed away before it is read: what is read is the request as the other program left
  // it, and its next request can never be deleted unread. The request stays under that name,
  // on disk, until its final status: the mark of a request taken, which a start after a kill
  // answers.
  const std::filesystem::path taken = folder / platform::fs::TakenName(kRequestName);
  if (!platform::fs::RenameHostDurably(request, taken)) {
    state_ = kLoopPoll;
    return -1;
  }
  taken_ = true;
  const platform::fs::PeerRead read = platform::fs::ReadPeerFile(taken, kLineMax);
  const std::optional<std::string> line = CompleteFirstLine(read.bytes);
  fields_ = SplitRequestLine(line.value_or(std::string()));
  state_ = kLoopExecute;
  return 0;
}

int CommandLoop::WriteStatusFile(int state, int detail) {
  // The window makes its folder: the other program then finds the first status, and drops
  // its requests into a folder that is there. A file that still cannot be written gives -1.
  platform::fs::CreateFolder(folder_);
  if (!platform::fs::WriteFileAtomically(folder_ + kStatusName, StatusLine(state, detail))) return -1;
  if (state == kStateErrorCommand || state == kStateErrorProcess) {
    // The fields are bounded to 29 characters, so the line is at most 10 x 30 + 6 long.
    if (!platform::fs::WriteFileAtomically(folder_ + kErrorName, ErrorLine(state, detail, fields_))) return -1;
  }
  return 0;
}

// After the final status: a kill in the moment between the two reports a request that had
// finished as failed, never one that failed as finished or one cut off as nothing.
void CommandLoop::DropMark() {
  if (!taken_) return;
  platform::fs::RemoveHostFile(platform::fs::HostPath(folder_) / platform::fs::TakenName(kRequestName));
  taken_ = false;
}

void CommandLoop::AnswerCutOffRequest() {
  const std::filesystem::path mark = platform::fs::HostPath(folder_) / platform::fs::TakenName(kRequestName);
  // Only what this program made: a regular file, never opened through a link.
  const platform::fs::PeerRead read = platform::fs::ReadPeerFile(mark, kLineMax);
  if (read.result != platform::fs::PeerOpen::kOpened) return;
  fields_ = SplitRequestLine(CompleteFirstLine(read.bytes).value_or(std::string()));
  WriteStatusFile(kStateErrorProcess, 0);
  fields_ = {};
  platform::fs::RemoveHostFile(mark);
}

int CommandLoop::Finish(bool paint) {
  WriteStatusFile(kStateIdling, 0);
  DropMark();
  if (paint) actions_.Paint();
  state_ = kLoopPoll;
  return 0;
}

int CommandLoop::Reject(int detail) {
  WriteStatusFile(kStateErrorCommand, detail);
  DropMark();
  state_ = kLoopPoll;
  return -1;
}

int CommandLoop::Fail(int detail) {
  WriteStatusFile(kStateErrorProcess, detail);
  DropMark();
  state_ = kLoopPoll;
  return -1;
}

bool CommandLoop::TakeWork(int field) {
  const int n = WorkNumber(fields_[field]);
  if (n == 0) return false;
  core::CurrentWork = n - 1;
  actions_.LoadCurrentWork();
  return true;
}

void CommandLoop::RemoveAnswer(const std::string& name) { platform::fs::DeleteFile(folder_ + name); }

int CommandLoop::ExecuteCommand() {
  state_ = kLoopExecuting;
  if (fields_.Invalid()) return Reject();
  actions_.DrawInstrumentInfo();
  const char word = fields_[0].empty() ? '\0' : fields_[0][0];
  switch (word) {
    case '1':
      return ReadMeasurement();
    case '2':
      WriteStatusFile(kStateExecuting, 0);
      WriteWorkList(folder_, [this] { actions_.LoadCurrentWork(); });
      return Finish();
    case '3':
      return SearchCommand();
    case '4':
      return CorrectionCommand();
    case '5':
      return DataClearCommand();
    case '6':
      return InstrumentCommand();
    case '9':
      WriteStatusFile(kStateNoText, 0);
      DropMark();
      actions_.Terminate();
      state_ = kLoopPoll;
      return 0;
    default:
      return Finish();
  }
}

int CommandLoop::ReadMeasurement() {
  const char source = fields_[1].empty() ? '\0' : fields_[1][0];
  const bool needs_sample = source == 'L' || source == 'R';
  if (WorkNumber(fields_[2]) != 0)
    TakeWork(2);
  else if (needs_sample)
    return Reject();
  if (needs_sample) {
    const std::string& sample = fields_[3];
    const int k = FieldNumber(sample);
    if (!(sample.rfind('T', 0) == 0 || (k >= 1 && k <= 3))) return Reject();
  }
  WriteStatusFile(kStateExecuting, 0);
  switch (source) {
    case 'L': {
      if (const int r = actions_.ReadInstrumentMemory(0); r < 0) return InstrumentFailure(r);
      WriteM1File(folder_, memory_, fields_, 0, 999);
      actions_.CloseInstrument();
      return ApplyMeasurement();
    }
    case 'A':
      return ReadAllStored();
    case 'D':
      if (const int r = actions_.ReadInstrumentMemory(-1); r < 0) return InstrumentFailure(r);
      return Finish(false);
    case 'R': {
      const int n = FieldNumber(std::string_view(fields_[1]).substr(1));
      if (n < 1 || n > kMemoryReadings) return Reject(kDetailInvalidate);
      memory_slot_ = n - 1;
      if (memory_[static_cast<std::size_t>(n - 1)].Empty()) return Fail(kDetailReadEmpty);
      return ApplyMeasurement();
    }
    default: {
      const int n = FieldNumber(fields_[1]);
      if (n < 1 || n > kMemoryReadings) return Reject();
      if (const int r = actions_.ReadInstrumentMemory(n); r < 0) return InstrumentFailure(r);
      const core::AngleSpectra& read = memory_[0].spectra;
      if (read[0][0] == 0.0 && read[1][0] == 0.0) {
        actions_.NoDataMessage();
        return Reject(kDetailInvalidate);
      }
      WriteM1File(folder_, memory_, fields_, 0, 999);
      return ApplyMeasurement();
    }
  }
}

int CommandLoop::ReadAllStored() {
  int c = actions_.CountStoredReadings();
  if (c <= 0) {
    if (c == -1) return Fail(kDetailCommunication);
    return Fail(c == 0 ? kDetailMemoryEmpty : kDetailConnection);
  }
  c = std::min(c, kMemoryReadings);
  RemoveAnswer(Format("M1_%03d.txt", core::CurrentWork + 1));
  for (int i = 0; i < c; ++i) {
    MemoryReading reading;
    if (const int r = actions_.ReadStoredReading(i + 1, reading); r < 0) return InstrumentFailure(r);
    memory_[static_cast<std::size_t>(i)] = std::move(reading);
    WriteM1File(folder_, memory_, fields_, i, c);
    actions_.CloseInstrument();
  }
  WriteM1File(folder_, memory_, fields_, c - 1, 999);
  return Finish();
}

int CommandLoop::ApplyMeasurement() {
  if (!TakeWork(2)) return Reject();
  const std::string& sample = fields_[3];
  const int k = FieldNumber(sample);
  int stored = 0;
  if (sample.rfind('T', 0) == 0) {
    core::CurrentHistoryStep = -1;
    stored = actions_.MeasureTarget();
  } else if (k >= 1 && k <= 3) {
    core::CurrentHistoryStep = k - 1;
    stored = actions_.MeasureTrial();
  } else {
    return Reject();
  }
  memory_slot_ = 0;
  // An empty reading is never stored as a measurement.
  if (stored < 0) return Fail(kDetailReadEmpty);
  return Finish();
}

int CommandLoop::SearchCommand() {
  if (!TakeWork(1)) return Reject();
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  if (IsEmpty(work.TargetSpectra)) return Reject();
  struct FinishLetter {
    char letter;
    int coat_type;
    int finish_kind;
  };
  static constexpr FinishLetter kFinishes[] = {{'M', 0, 0}, {'S', 3, 1}, {'P', 4, 0}, {'C', 6, 0}};
  const char letter = fields_[2].empty() ? '\0' : fields_[2][0];
  const auto* finish = std::find_if(std::begin(kFinishes), std::end(kFinishes),
                                    [letter](const FinishLetter& f) { return f.letter == letter; });
  if (finish == std::end(kFinishes)) return Reject();
  work.CoatType = finish->coat_type;
  core::FinishKind = finish->finish_kind;
  // The car maker and colour code the request names, their first 16 characters.
  platform::text::CopyToField(std::string(), work.HeaderText3);
  platform::text::CopyToField(std::string(), work.HeaderText2);
  if (!fields_[3].empty()) platform::text::CopyToField(fields_[3].substr(0, 16), work.HeaderText3);
  if (!fields_[4].empty()) platform::text::CopyToField(fields_[4].substr(0, 16), work.HeaderText2);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  actions_.Paint();
  WriteStatusFile(kStateExecuting, 0);
  // A search without hits must not leave the previous answer behind.
  RemoveAnswer(Format("M3_%03d.txt", core::CurrentWork + 1));
  if (actions_.Search() <= 0)
    WriteStatusFile(kStateNoText, kDetailSearchNothing);
  else
    WriteM3File(folder_, fields_, core::PaintLineSelector);
  core::CurrentHistoryStep = -1;
  return Finish();
}

int CommandLoop::CorrectionCommand() {
  if (!TakeWork(1)) return Reject();
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  if (core::IsSolid(work.CoatType))
    core::FinishKind = 1;
  else if (core::IsGroupedCoatType(work.CoatType))
    core::FinishKind = 0;
  if (IsEmpty(work.TargetSpectra)) return Reject();
  actions_.Paint();
  WriteStatusFile(kStateExecuting, 0);
  const std::string& kind = fields_[2];
  const std::string code = kind.rfind("C1", 0) == 0   ? "C1"
                           : kind.rfind("C2", 0) == 0 ? "C2"
                           : kind.rfind('A', 0) == 0  ? "A"
                                                      : "";
  if (code.empty()) return Reject();
  const std::string answer = Format("M4_%03d_%s.txt", core::CurrentWork + 1, code.c_str());
  RemoveAnswer(answer);

  if (code == "A") {
    if (actions_.SearchAndCorrect() != 0) return Fail();
    WriteM4File(folder_, fields_, core::PaintLineSelector, code);
    return Finish(false);
  }
  if (code == "C1") {
    const char digit = fields_[3].empty() ? '\0' : fields_[3][0];
    if (digit < '1' || digit > '3') return Reject(kDetailInvalidate);
    const int candidate = digit - '1';
    const core::OutputRecord& output = core::OutputTable[candidate];
    if (IsEmpty(output.PredictedSpectra)) return Fail(kDetailNoCandidate);
    core::HistoryRecord& first = core::HistoryTable[0];
    // The first batch must have been measured: a correction against no trial is no correction.
    if (IsEmpty(first.TrialSpectra)) return Reject(kDetailNoHistory);
    core::CurrentOutput = candidate;
    first.Formula = output.Formula;
    StepSourceCandidate(first) = candidate;
    engine::WeightBeforeAdding(first) = engine::BatchSize(work);
    engine::FinalWeight(first) = engine::BatchSize(work);
    FillColourBlock(first.TrialSpectra, work.TargetSpectra, first.ColourValues);
    first.TrialKind = 2;
    core::TrialMeasuredMark(first) = 1;
    core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
    core::CurrentHistoryStep = 1;
  } else {
    const core::HistoryRecord& second = core::HistoryTable[1];
    if (IsEmpty(second.TrialSpectra) || second.TrialKind != 2) return Reject();
    core::CurrentHistoryStep = 2;
  }
  const int t = core::CurrentHistoryStep;
  core::HistoryRecord& step = core::HistoryTable[t];
  core::HistoryRecord& before = core::HistoryTable[t - 1];
  step.Formula = before.Formula;
  StepSourceCandidate(step) = core::CurrentOutput;
  engine::WeightBeforeAdding(step) = engine::BatchSize(work);
  engine::FinalWeight(step) = engine::WeightBeforeAdding(before);
  core::AccessHistoryData(core::CurrentWork, t, core::kHistoryWrite);
  // The correction runs here to its end; one that did not succeed is reported, not answered.
  if (actions_.Correct() != 0) return Fail();
  WriteM4File(folder_, fields_, core::PaintLineSelector, code);
  return Finish();
}

int CommandLoop::DataClearCommand() {
  if (!TakeWork(1)) return Reject();
  actions_.Paint();
  WriteStatusFile(kStateExecuting, 0);
  actions_.DataClear();
  return Finish();
}

int CommandLoop::InstrumentCommand() {
  const int choice = FieldNumber(fields_[1]);
  if (choice != 1 && choice != 2) return Reject();
  actions_.ChooseInstrument(choice);
  if (choice == 2) {
    const int link = FieldNumber(fields_[2]);
    if (link == 1) {
      actions_.SetInstrumentLink(1, {});
    } else if (link == 2) {
      std::array<int, 4> address{};
      for (int i = 0; i < 4; ++i) {
        address[static_cast<std::size_t>(i)] = FieldNumber(fields_[3 + i]);
        if (address[static_cast<std::size_t>(i)] < 0 || address[static_cast<std::size_t>(i)] > 255) {
          // A link change drops the old connection first, also when its new address is refused.
          actions_.CloseInstrument();
          return Reject();
        }
      }
      actions_.SetInstrumentLink(2, address);
    }
  }
  actions_.LoadCurrentWork();
  actions_.Paint();
  WriteStatusFile(kStateExecuting, 0);
  return Finish();
}

}  // namespace app::vld
