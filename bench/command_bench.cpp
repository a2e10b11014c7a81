// Time of the command-file protocol's main job on the demo data folder: from a CCM command
// file's arrival in the command folder to "3:COMPLETED" in its status file, without the
// protocol's own waiting (the one-second ticks between polling and executing, and the pauses
// after each status that let the other program see it): the poll that reads and deletes the
// file, the formulation of the work's target, the result file and the status writes. The
// reference, measured the same way in the same process, is a SET_TARGET command (reading 31
// reflectance rows, expanding them to six geometries, storing the target). At the end the
// CCM answer is compared with itself without reuse (to the bit) and with the reference band
// kernels (its result file, the candidates as shown and stored).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/command_window.h"
#include "bench/ratio_reporter.h"
#include "core/data/work_tables.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/tests/reference_band_kernels.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"
#include "tools/demo_data/demo_data.h"

namespace {

app::COrbanthDlgTMB* window = nullptr;

// Drops COM007.txt with `text` and runs the poll and the execution that the timer would run
// one second apart; true when the status file then reads completed.
bool RunCommand(const std::string& text) {
  const std::string file = app::commandfile::CommandFolder() + "COM007.txt";
  if (!platform::fs::WriteFileAtomically(file, text)) return false;
  if (window->protocol().PollCommandFile() != 0) return false;
  if (window->protocol().ExecuteCommand() != 0) return false;
  const auto status = platform::fs::ReadWholeFile(app::commandfile::StatusFilePath(7));
  return status && std::string(status->begin(), status->end()) == "1:IDLE\r\n(3:COMPLETED)";
}

void BM_CcmCommand(benchmark::State& state) {
  for (auto _ : state)
    if (!RunCommand("CCM\r\n")) state.SkipWithError("CCM did not complete");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CcmCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_SetTargetCommand(benchmark::State& state) {
  const std::string text = demo_data::TargetCommandText();
  for (auto _ : state)
    if (!RunCommand(text)) state.SkipWithError("SET_TARGET did not complete");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetTargetCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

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
      std::filesystem::temp_directory_path() / ("orbanth_command_bench_" + std::to_string(::getpid()));
  std::string error;
  if (!demo_data::GenerateDemoData(root, error) || !app::commandfile::CreateProtocolFolders()) {
    std::fprintf(stderr, "command_bench: the demo data folder: %s\n", error.c_str());
    return 1;
  }
  app::COrbanthDlgTMB::Hooks hooks = app::COrbanthDlgTMB::DefaultHooks();
  hooks.status_pause_ms = 0;
  hooks.step_ms = 0;
  auto dlg = std::make_unique<app::COrbanthDlgTMB>(platform::ui::Window{}, hooks);
  dlg->protocol().set_status_pause_ms(0);
  dlg->protocol().set_step_ms(0);
  window = dlg.get();
  // The work's target first, as the other program sends it before CCM.
  if (!RunCommand(demo_data::TargetCommandText())) {
    std::fprintf(stderr, "command_bench: SET_TARGET did not complete\n");
    return 1;
  }

  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ccm = reporter.TimeOf("BM_CcmCommand"), target = reporter.TimeOf("BM_SetTargetCommand");
  if (ccm > 0.0)
    std::printf(
        "\nCCM on the demo data, command file to \"3:COMPLETED\" without the polling ticks: %.0f ms "
        "(goal under 200 ms)",
        ccm * 1e3);
  if (ccm > 0.0 && target > 0.0) std::printf(", %.0f x a SET_TARGET command (%.1f ms)", ccm / target, target * 1e3);
  if (ccm > 0.0) std::printf("\n");
  if (ccm > 0.0)
    bench::PrintGoal("CCM command on the demo data", ccm, 1.0 / reporter.BestRate("BM_CcmCommand"), "s", "<", 0.2);
  // The answer with reuse and with the full recomputation: the result file and the
  // candidates must be the same to the bit. Its checksum lets two builds be compared.
  const auto answer = [](bool reuse) {
    engine::SetPredictionReuse(reuse);
    const bool done = RunCommand("CCM\r\n");
    engine::SetPredictionReuse(true);
    const auto file = platform::fs::ReadWholeFile(app::commandfile::OutputFolder() + "DATA007.txt");
    std::string bytes = done && file ? std::string(file->begin(), file->end()) : std::string();
    for (int o = 0; o < core::kOutputCount; ++o) {
      const core::OutputRecord& r = core::OutputTable[o];
      bytes.append(reinterpret_cast<const char*>(&r.PredictedSpectra), sizeof r.PredictedSpectra);
      bytes.append(reinterpret_cast<const char*>(r.ColourValues), sizeof r.ColourValues);
      bytes.append(reinterpret_cast<const char*>(&r.Formula), sizeof r.Formula);
    }
    return bytes;
  };
  const std::string with_reuse = answer(true), full = answer(false);
  // The result file with the reference band kernels in place: the candidates as shown and
  // stored must be the program's.
  const auto result_file = [] {
    const auto file = platform::fs::ReadWholeFile(app::commandfile::OutputFolder() + "DATA007.txt");
    return file ? std::string(file->begin(), file->end()) : std::string();
  };
  const std::string shown = RunCommand("CCM\r\n") ? result_file() : std::string();
  std::string reference_shown;
  {
    const engine::detail::reference::ScopedBandKernels use_reference;
    reference_shown = RunCommand("CCM\r\n") ? result_file() : std::string();
  }
  const bool same_shown = !shown.empty() && shown == reference_shown;
  std::printf("CCM result file (%zu bytes) with the reference band kernels: %s\n", shown.size(),
              same_shown ? "the same" : "DIFFERENT");
  if (!same_shown) std::printf("program's:\n%s\nreference kernels':\n%s\n", shown.c_str(), reference_shown.c_str());
  std::uint64_t checksum = 1469598103934665603ULL;  // FNV-1a
  for (const char c : with_reuse) checksum = (checksum ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  std::printf("CCM answer with reuse and with the full recomputation: %s (checksum %016llx)\n",
              with_reuse == full ? "the same bits" : "DIFFERENT", static_cast<unsigned long long>(checksum));
  window = nullptr;
  dlg.reset();
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  return with_reuse == full && same_shown ? 0 : 1;
}
