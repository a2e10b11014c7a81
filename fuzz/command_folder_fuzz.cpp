// A "Command.txt" of any bytes as the five-language window's command folder takes it: the loop
// reads it on one tick and runs it on the next against window actions that succeed and find
// nothing. The loop must come back to polling, the request must be gone once it was taken
// and its mark once it was answered, and the status file must hold one of the protocol's lines.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/editions/command_folder/command_folder.h"
#include "core/data/settings_block.h"
#include "fuzz/fuzz_support.h"
#include "platform/fs/fs.h"
#include "platform/fs/peer_folder.h"

namespace {

class QuietActions : public app::vld::CommandActions {
 public:
  void LoadCurrentWork() override {}
  void Paint() override {}
  void DrawInstrumentInfo() override {}
  int ReadInstrumentMemory(int) override { return 0; }
  int CountStoredReadings() override { return 0; }
  int ReadStoredReading(int, app::vld::MemoryReading&) override { return 0; }
  void CloseInstrument() override {}
  int MeasureTarget() override { return -1; }
  int MeasureTrial() override { return -1; }
  void NoDataMessage() override {}
  int Search() override { return 0; }
  int SearchAndCorrect() override { return -1; }
  int Correct() override { return -1; }
  void DataClear() override {}
  void ChooseInstrument(int) override {}
  void SetInstrumentLink(int, const std::array<int, 4>&) override {}
  void Terminate() override {}
};

app::vld::CommandLoop& Loop() {
  static app::vld::CommandLoop* const loop = [] {
    fuzz::PrivateRoot();
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    platform::fs::CreateFolder(app::vld::CommandFolderPath());
    static QuietActions actions;
    static app::vld::InstrumentMemoryTable memory{};
    return new app::vld::CommandLoop(actions, memory);
  }();
  return *loop;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::vld::CommandLoop& loop = Loop();
  const std::string folder = app::vld::CommandFolderPath();
  platform::fs::DeleteFile(folder + "VLD_Status.txt");
  fuzz::PutFile(folder + "Command.txt", fuzz::Bytes(data, size));
  loop.set_state(app::vld::kLoopPoll);
  loop.OnTimer();
  const bool taken = loop.state() == app::vld::kLoopExecute;
  if (!taken && loop.state() != app::vld::kLoopPoll) std::abort();
  if (taken == platform::fs::FileExists(folder + "Command.txt")) std::abort();
  loop.OnTimer();
  if (loop.state() != app::vld::kLoopPoll) std::abort();
  if (!taken) {
    platform::fs::DeleteFile(folder + "Command.txt");
    return 0;
  }
  // Answered: its mark is gone with its final status.
  if (platform::fs::FileExists(folder + platform::fs::TakenName("Command.txt"))) std::abort();
  // A request of 9 terminates with a status that has no text.
  const auto status = platform::fs::ReadWholeFile(folder + "VLD_Status.txt");
  if (!status) std::abort();
  if (!status->empty() && ((*status)[0] < '1' || (*status)[0] > '7' || status->size() < 2 || (*status)[1] != ':'))
    std::abort();
  return 0;
}
