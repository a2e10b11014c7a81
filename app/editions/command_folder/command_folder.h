#pragma once
// The command folder of the five-language edition: another program drops a one-line request
// "Command.txt" into "C:\Corvane\Command\"; the window's one-second timer takes it on one tick
// and runs it on the next, and answers with "VLD_Status.txt", "VLD_ErroCmnd.txt", the work list
// and the result files with their pictures. The commands run the window's own handlers
// (CommandActions), synchronously, so a driven window behaves as one operated by hand.
//
// Requests are taken whole: a file without a line end is still being written and waits,
// however long its writer pauses; a complete one is renamed away before it is read, so the
// other program never has its next request read half-way or deleted unread. It stays under
// that name (platform::fs::TakenName) until its final status, so that a start after a kill
// answers a request taken and never answered. Every answer file is written to a temporary
// file and renamed, so the other program never reads half a file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/spectra.h"

namespace app::vld {

// "C:\Corvane\Command\"
std::string CommandFolderPath();

inline constexpr int kCommandFieldCount = 10;
inline constexpr std::size_t kCommandFieldMax = 29;  // a field of 30 characters makes the line too long

// The comma-separated fields of the last request line. A line that was too long carries '1'
// as the first character of field 9 (the invalid mark).
struct CommandFields {
  std::array<std::string, kCommandFieldCount> field;
  const std::string& operator[](int i) const { return field[static_cast<std::size_t>(i)]; }
  bool Invalid() const { return !field[9].empty() && field[9][0] == '1'; }
};

// Splits a request line: NUL or CR ends it, a comma starts the next field, anything else (a
// bare LF included) belongs to the field. A character that would open an eleventh field, or a
// field reaching 30 characters, makes the line too long: the split stops there and the
// invalid mark is set.
CommandFields SplitRequestLine(std::string_view line);

// A decimal number as the protocol reads it: leading blanks and a sign, digits up to the first
// other character, 0 without digits.
int FieldNumber(std::string_view field);

// CommandLoopState.
inline constexpr int kLoopPoll = 0;
inline constexpr int kLoopExecute = 1;
inline constexpr int kLoopExecuting = 2;
inline constexpr int kLoopReading = 9;

// States of WriteStatusFile ("1:Idling" .. "7:Terminate Proccess"; other values have no text).
inline constexpr int kStateIdling = 0;
inline constexpr int kStateStartProcess = 1;
inline constexpr int kStateExecuting = 2;
inline constexpr int kStateWakeUp = 3;
inline constexpr int kStateErrorCommand = 4;
inline constexpr int kStateErrorProcess = 5;
inline constexpr int kStateNoText = 7;

// Details ("=command invalidate" .. "=No Target Reflectance"; 0 and others have no text).
inline constexpr int kDetailInvalidate = 1;
inline constexpr int kDetailConnection = 2;
inline constexpr int kDetailCommunication = 3;
inline constexpr int kDetailMemoryEmpty = 4;
inline constexpr int kDetailReadEmpty = 5;
inline constexpr int kDetailSearchNothing = 6;
inline constexpr int kDetailNoCandidate = 7;
inline constexpr int kDetailNoHistory = 8;

std::string StatusLine(int state, int detail);
// "%d-%d:%s-...-%s" of the state, the detail and the ten fields.
std::string ErrorLine(int state, int detail, const CommandFields& fields);

// A sample's colour block against the target, per measuring geometry: dL*, da*, db* (sample
// minus target) and the job's colour difference.
void FillColourBlock(const core::AngleSpectra& sample, const core::AngleSpectra& target, double (&block)[10][4]);

// The instrument's readings pulled from its memory.
inline constexpr int kMemoryReadings = 30;
struct MemoryReading {
  core::AngleSpectra spectra{};
  std::string name;
  std::string date_time;
  std::array<float, 10> texture{};
  bool Empty() const { return spectra[0][0] == 0.0; }
};
using InstrumentMemoryTable = std::array<MemoryReading, kMemoryReadings>;

// What the commands run of the window. Instrument results are the instrument routines': 0 or
// more success, -1 a communication error, any other negative value a connection error.
class CommandActions {
 public:
  virtual ~CommandActions() = default;
  virtual void LoadCurrentWork() = 0;  // the current work's target, outputs and history from its files
  virtual void Paint() = 0;
  virtual void DrawInstrumentInfo() = 0;

  // Request 0 the latest stored reading, n stored reading n, each into table entry 0; -1
  // deletes every reading stored in the instrument.
  virtual int ReadInstrumentMemory(int request) = 0;
  virtual int CountStoredReadings() = 0;  // -1, -4 or another error; 0 none
  virtual int ReadStoredReading(int number, MemoryReading& into) = 0;
  virtual void CloseInstrument() = 0;  // the connection closed and the instrument given its pause
  // The memory reading MemorySlotIndex as the work's target or as history step CurrentHistoryStep;
  // -1 when the reading is empty (nothing stored).
  virtual int MeasureTarget() = 0;
  virtual int MeasureTrial() = 0;
  virtual void NoDataMessage() = 0;  // "There is no data."

  // The database search of the current work: the number of outputs it stored, 0 none.
  virtual int Search() = 0;
  // Search and correction of the current work: 0 when its outputs hold corrected formulas.
  virtual int SearchAndCorrect() = 0;
  // The correction of history step CurrentHistoryStep, run to its end: 0 corrected and stored.
  virtual int Correct() = 0;
  virtual void DataClear() = 0;
  // The instrument choice 1 (model 20) or 2 (model 34) with, for 2, the link 1 USB or 2 TCP/IP
  // and its address; stored in the settings.
  virtual void ChooseInstrument(int choice) = 0;
  virtual void SetInstrumentLink(int link, const std::array<int, 4>& address) = 0;
  virtual void Terminate() = 0;  // ends the program with exit code 1; need not return
};

class CommandLoop {
 public:
  CommandLoop(CommandActions& actions, InstrumentMemoryTable& memory, std::string folder = CommandFolderPath());

  // The timer's step: reads at state 0, executes at 1, nothing otherwise.
  void OnTimer();
  // 0 when a request was read (state 1), -1 when none was taken.
  int ReadCommandFile();
  // 0 done, -1 rejected or failed.
  int ExecuteCommand();
  // 0 written, -1 a file cannot be written.
  int WriteStatusFile(int state, int detail);
  // At start, before the wake-up status: a request that a kill cut off between its take and
  // its final status failed, "6:Error Process" with the error file naming its fields.
  void AnswerCutOffRequest();

  int state() const { return state_; }
  void set_state(int state) { state_ = state; }
  const CommandFields& fields() const { return fields_; }
  int memory_slot() const { return memory_slot_; }
  void set_memory_slot(int slot) { memory_slot_ = slot; }
  const std::string& folder() const { return folder_; }

 private:
  int Finish(bool paint = true);
  int Reject(int detail = 0);
  int Fail(int detail = 0);
  int InstrumentFailure(int result) { return Fail(result == -1 ? kDetailCommunication : kDetailConnection); }
  // The taken request's mark goes once its final status is written.
  void DropMark();
  bool TakeWork(int field);  // field is a work number 1..200: CurrentWork and its load
  void RemoveAnswer(const std::string& name);

  int ReadMeasurement();
  int ApplyMeasurement();
  int ReadAllStored();
  int SearchCommand();
  int CorrectionCommand();
  int DataClearCommand();
  int InstrumentCommand();

  CommandActions& actions_;
  InstrumentMemoryTable& memory_;
  std::string folder_;
  CommandFields fields_;
  int state_ = kLoopPoll;
  int memory_slot_ = 0;
  bool taken_ = false;  // the request read stands under its mark
};

}  // namespace app::vld
