/*
 * Runs the command loop against a scripted window: a test drops a request file, ticks the loop,
 * then reads back the answer files, the core tables and the log of calls. LoggingActions plays the
 * window, and its public fields, set before a run, choose return codes and the spectra that a read
 * yields. The loop and the actions share one InstrumentMemoryTable, so a faked instrument read
 * lands in the table the loop was given. Lines and Cells cut answer files apart for comparison.
 */
#pragma once
// A private drive root with the command folder, the shared work tables cleared, and window
// actions that log what the commands ask of the window.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/editions/command_folder/command_folder.h"
#include "core/data/settings_block.h"
#include "core/data/state/command_folder_window.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace app::vld::testing {

// Writes angles 0 to 4, matching the GeometryCount of 5 that SetUp puts in force.
inline void Fill(core::AngleSpectra& s, double value) {
  for (int g = 0; g < 5; ++g)
    for (double& v : s[static_cast<std::size_t>(g)]) v = value;
}

class LoggingActions : public CommandActions {
 public:
  void LoadCurrentWork() override {
    // Logged one-based, as requests number the works: CurrentWork 11 gives "Load 12".
    log.push_back("Load " + std::to_string(core::CurrentWork + 1));
    if (on_load) on_load();
  }
  void Paint() override { log.push_back("Paint"); }
  void DrawInstrumentInfo() override {}
  int ReadInstrumentMemory(int request) override {
    log.push_back("Memory " + std::to_string(request));
    // Only slot 0 is filled, and only when both the request and the preset result are
    // non-negative; a failed read leaves the table as it was.
    if (request >= 0 && memory_result >= 0) Fill((*memory)[0].spectra, read_value);
    return memory_result;
  }
  int CountStoredReadings() override { return stored; }
  int ReadStoredReading(int number, MemoryReading& into) override {
    log.push_back("Stored " + std::to_string(number));
    Fill(into.spectra, 0.3);
    into.name = "Reading " + std::to_string(number);
    return 0;
  }
  void CloseInstrument() override {
    if (on_close) on_close();
  }
  int MeasureTarget() override { return Op("MeasureTarget"); }
  // The step is part of the name, so a test can fail one step alone, as with results["MeasureTrial
  // 1"] = -1.
  int MeasureTrial() override { return Op("MeasureTrial " + std::to_string(core::CurrentHistoryStep)); }
  void NoDataMessage() override { log.push_back("NoData"); }
  int Search() override {
    log.push_back("Search");
    // Fills as many candidates as it reports; with hits at 0 the output table is left untouched,
    // so a test must clear earlier candidates itself.
    for (int c = 0; c < hits; ++c) Fill(core::OutputTable[c].PredictedSpectra, 0.41);
    return hits;
  }
  int SearchAndCorrect() override { return Op("SearchAndCorrect"); }
  int Correct() override {
    const int r = Op("Correct " + std::to_string(core::CurrentHistoryStep));
    // The trial is written only on success. CurrentHistoryStep indexes the table here, so it must
    // have moved on from the -1 of SetUp.
    if (r == 0) Fill(core::HistoryTable[core::CurrentHistoryStep].TrialSpectra, 0.42);
    return r;
  }
  void DataClear() override { log.push_back("DataClear " + std::to_string(core::CurrentWork + 1)); }
  void ChooseInstrument(int choice) override { log.push_back("Instrument " + std::to_string(choice)); }
  void SetInstrumentLink(int link, const std::array<int, 4>& a) override {
    // Only the first address number is logged, so 192,168,1,20 on link 2 reads "Link 2 192".
    log.push_back("Link " + std::to_string(link) + " " + std::to_string(a[0]));
  }
  void Terminate() override { log.push_back("Terminate"); }

  // Compares whole entries: "Correct 1" does not match "Correct 12".
  bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

  InstrumentMemoryTable* memory = nullptr;
  int memory_result = 0;
  double read_value = 0.35;
  int stored = 0;
  int hits = 0;
  std::map<std::string, int> results;  // operations that return something other than 0
  std::function<void()> on_load;
  std::function<void()> on_close;
  std::vector<std::string> log;

 private:
  // Logs the call before looking up its result, so operations set to fail still show in the log.
  int Op(const std::string& name) {
    log.push_back(name);
    const auto it = results.find(name);
    return it == results.end() ? 0 : it->second;
  }
};

class CommandFolderTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    // The work tables are globals that outlive a test, so each test starts by resetting them.
    for (auto& w : core::WorkTable) w = core::WorkRecord{};
    for (auto& o : core::OutputTable) o = core::OutputRecord{};
    for (auto& h : core::HistoryTable) h = core::HistoryRecord{};
    core::CurrentWork = 0;
    // -1 means no history step is chosen, while 0 is already the first step.
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    core::PaintLineSelector = 0;
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.InstrumentBandCount = 31;
    core::MeasureConditions.BandCount = 31;
    actions_.memory = &memory_;
    loop_ = std::make_unique<CommandLoop>(actions_, memory_);
    folder_ = platform::fs::HostPath(CommandFolderPath());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    DriveRootTest::TearDown();
  }

  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next tick. Binary mode keeps the line end exactly as given.
  void Drop(const std::string& bytes) { std::ofstream(folder_ / "Command.txt", std::ios::binary) << bytes; }
  // Drops the request and runs the two ticks that take and execute it.
  void Run(const std::string& bytes) {
    Drop(bytes);
    loop_->OnTimer();
    loop_->OnTimer();
  }
  std::string File(const std::string& name) const {
    const auto bytes = platform::fs::ReadWholeFile((folder_ / name).string());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
  std::string Status() const { return File("VLD_Status.txt"); }
  std::string Error() const { return File("VLD_ErroCmnd.txt"); }

  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
  InstrumentMemoryTable memory_{};
  LoggingActions actions_;
  // Declared after memory_ and actions_, so it is destroyed before the objects it was built on.
  std::unique_ptr<CommandLoop> loop_;
  std::filesystem::path folder_;
};

// Text after the last line end is dropped: "a\r\nb" gives only "a", so an unterminated last line
// lowers the count.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

inline std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t at = 0;
  for (std::size_t end; (end = line.find('\t', at)) != std::string::npos; at = end + 1)
    cells.push_back(line.substr(at, end - at));
  // Inner empty cells are kept but a trailing one is not: "a\t\tb" gives three cells, "a\t" gives
  // one.
  if (at < line.size()) cells.push_back(line.substr(at));
  return cells;
}

}  // namespace app::vld::testing
