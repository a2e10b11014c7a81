// The command loop as the other program sees it: the real command-file window runs modally on
// the demo data folder, and a peer thread in the same process writes each command file as the
// README asks (under another name, then renamed into the command folder) and times it until
// its status file reads "1:IDLE" with "3:COMPLETED" in brackets: SET_TARGET, and CCM, whose
// formulation (the window's FormulateCommand inside that very command, timed around it) is
// taken from its round trip. The loop's share is what remains beyond the protocol's own
// timing (the tick between read and run, the pause of each status but idle), its floor. The
// window keeps its own status pauses and ticks; nothing is called behind its back.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/command_window.h"
#include "bench/ratio_reporter.h"
#include "core/data/state/command_loop.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"
#include "tools/demo_data/demo_data.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window as it is, with its formulation timed.
class TimedWindow : public app::COrbanthDlgTMB {
 public:
  int FormulateCommand() override {
    const auto start = Clock::now();
    const int result = COrbanthDlgTMB::FormulateCommand();
    formulation_s.store(std::chrono::duration<double>(Clock::now() - start).count());
    return result;
  }
  std::atomic<double> formulation_s{0.0};
};
TimedWindow* window = nullptr;
constexpr int kNumber = 7;

std::string StatusText() {
  const auto bytes = platform::fs::ReadWholeFile(app::commandfile::StatusFilePath(kNumber));
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Writes `text` under a name the pattern does not find and renames it to COM007.txt, after
// removing the status file so that only the answer to this command can make it.
bool Drop(const std::string& text) {
  const std::string folder = app::commandfile::CommandFolder();
  platform::fs::DeleteFile(app::commandfile::StatusFilePath(kNumber));
  const std::string part = folder + "tmp007";
  std::FILE* file = std::fopen(platform::fs::HostPath(part).c_str(), "wb");
  if (file == nullptr) return false;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return platform::fs::MoveFile(part, folder + "COM007.txt");
}

// The protocol's own timing, which no loop can beat: a command runs a tick after it was read,
// and each status but idle stands for its pause. `statuses` counts those of the command.
double FloorSeconds(int statuses) {
  return (app::commandfile::kDefaultStepMs + statuses * app::commandfile::kDefaultStatusPauseMs) / 1000.0;
}

// Drops `text` and waits (at most 60 s) for the idle status that ends it; the seconds from
// the drop to that status, or nothing when it did not say completed. The drop comes a tick
// after the last command ended: the next poll may come no sooner than a tick after the last
// run began, and a drop that waits for it would time the protocol's spacing, not the loop.
std::optional<double> RoundTrip(const std::string& text) {
  std::this_thread::sleep_for(std::chrono::milliseconds(app::commandfile::kDefaultStepMs));
  const auto start = Clock::now();
  if (!Drop(text)) return std::nullopt;
  const auto give_up = start + std::chrono::seconds(60);
  while (Clock::now() < give_up) {
    // CCM passes an idle status with "2:PROGRESS" in brackets before it completes.
    const std::string status = StatusText();
    if (status.starts_with("1:IDLE") && status != "1:IDLE\r\n(2:PROGRESS)") {
      if (status != "1:IDLE\r\n(3:COMPLETED)") return std::nullopt;
      return std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return std::nullopt;
}

// The counter: the round trip beyond the floor (3:COMPLETED's pause).
void BM_SetTargetRoundTrip(benchmark::State& state) {
  const std::string text = demo_data::TargetCommandText();
  double loop = 0.0;
  for (auto _ : state) {
    const auto seconds = RoundTrip(text);
    if (!seconds) {
      state.SkipWithError("SET_TARGET did not complete");
      break;
    }
    state.SetIterationTime(*seconds);
    loop = *seconds - FloorSeconds(1);
  }
  state.counters["loop_s"] = loop;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetTargetRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(10);

// The counters: the formulation inside each command, and the rest of its round trip beyond
// the floor (the pauses of 2:PROGRESS and 3:COMPLETED).
void BM_CcmRoundTrip(benchmark::State& state) {
  double formulation = 0.0, loop = 0.0;
  for (auto _ : state) {
    window->formulation_s.store(0.0);
    const auto seconds = RoundTrip("CCM\r\n");
    if (!seconds) {
      state.SkipWithError("CCM did not complete");
      break;
    }
    state.SetIterationTime(*seconds);
    formulation = window->formulation_s.load();
    loop = *seconds - formulation - FloorSeconds(2);
  }
  state.counters["formulation_s"] = formulation;
  state.counters["loop_s"] = loop;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CcmRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::ui::Application::Options ui;
  ui.headless = true;
  ui.install_prompter = false;
  int qt_argc = 1;
  platform::ui::Application application(qt_argc, argv, ui);
  platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>([](std::string_view line) {
    std::fprintf(stderr, "prompt: %.*s\n", static_cast<int>(line.size()), line.data());
  }));

  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_round_trip_bench_" + std::to_string(::getpid()));
  std::string error;
  if (!demo_data::GenerateDemoData(root, error)) {
    std::fprintf(stderr, "command_round_trip_bench: the demo data folder: %s\n", error.c_str());
    return 1;
  }
  auto dlg = std::make_unique<TimedWindow>();
  window = dlg.get();

  bench::RatioReporter reporter({"formulation_s", "loop_s"});
  bool ran = false;
  std::thread peer([&] {
    // The window is up once its start has answered "1:IDLE" after "4:WAKEUP".
    const auto up = [] {
      const auto bytes = platform::fs::ReadWholeFile(app::commandfile::StatusFilePath(0));
      return bytes && std::string(bytes->begin(), bytes->end()) == "1:IDLE\r\n(4:WAKEUP)";
    };
    const auto give_up = Clock::now() + std::chrono::seconds(120);
    while (!up() && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The work's target first, as the other program sends it before CCM.
    if (up() && RoundTrip(demo_data::TargetCommandText()).has_value()) {
      benchmark::RunSpecifiedBenchmarks(&reporter);
      ran = true;
    } else {
      std::fprintf(stderr, "command_round_trip_bench: the window did not answer SET_TARGET\n");
    }
    Drop("EXIT\r\n");  // ends the window
  });
  dlg->DoModal();
  peer.join();
  window = nullptr;
  dlg.reset();

  const double target = reporter.TimeOf("BM_SetTargetRoundTrip"), ccm = reporter.TimeOf("BM_CcmRoundTrip");
  const double target_loop = reporter.Counter("BM_SetTargetRoundTrip.loop_s");
  const double formulation = reporter.Counter("BM_CcmRoundTrip.formulation_s");
  const double loop = reporter.Counter("BM_CcmRoundTrip.loop_s");
  if (ran && ccm > 0.0) {
    std::printf("\nRound trips through the running window, renamed command file to the idle status (median of 10):\n");
    std::printf("  SET_TARGET %.0f ms, floor %.0f ms, the loop %.0f ms beyond it\n", target * 1e3,
                FloorSeconds(1) * 1e3, target_loop * 1e3);
    std::printf("  CCM %.0f ms, floor %.0f ms, the formulation %.0f ms and the loop %.0f ms beyond both\n", ccm * 1e3,
                FloorSeconds(2) * 1e3, formulation * 1e3, loop * 1e3);
    std::printf("  (the floor: a command runs a tick, %u ms, after it is read; each status but idle stands %u ms)\n",
                app::commandfile::kDefaultStepMs, app::commandfile::kDefaultStatusPauseMs);
    // Beyond the protocol's own timing, the loop's allowance: the poll on the folder's news, the
    // command's work and the status files.
    bench::PrintGoal("SET_TARGET round trip beyond its floor", target_loop, target_loop, "s", "<", 0.5);
    bench::PrintGoal("CCM round trip beyond its floor and formulation", loop, loop, "s", "<", 0.5);
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  return ran ? 0 : 1;
}
