// The ten-row colorant picker on the demo colorants: the first page of an opening (every
// row's columns and 26 mixture predictions computed) against a scroll step of the same
// opening, whose rows come from the colours kept for it; and a first page of the category
// picker's work list, whose rows read four history steps each.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "core/data/state/master_picker.h"
#include "gui/pickers/category_picker.h"
#include "gui/pickers/colorant_picker.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"
#include "tools/demo_data/demo_data.h"

namespace {

// The benchmarks receive nothing but their State, so main passes them the two dialogs through
// these pointers. They own nothing: main's unique_ptrs do, and main sets both pointers before the
// run and clears them before it destroys the dialogs.
gui::pickers::CZQMaster2* picker = nullptr;
gui::pickers::CZQMasterWpx* works = nullptr;

void BM_FirstPage(benchmark::State& state) {
  for (auto _ : state) {
    // Reopening is timed together with the paint, and one item is one opened page, so the
    // reporter's time per item is the time per page.
    picker->OnInitDialog();  // a new opening: nothing kept
    picker->PaintGrid();
  }
  state.SetItemsProcessed(state.iterations());
}
// With real time the rate rests on the wall clock, which also counts waiting and work on other
// threads; the CPU time of the main thread would miss both.
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollStep(benchmark::State& state) {
  picker->OnInitDialog();
  int top = 0;
  for (auto _ : state) {
    // The modulo keeps the top row between 0 and the colorant count less one: three colorants
    // would give 1, 2, 0, 1 and so on.
    top = (top + 1) % demo_data::kAbsorptionColorants;
    core::ColorantPickerListState.TopRow = top;
    picker->PaintGrid();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorkListPage(benchmark::State& state) {
  for (auto _ : state) {
    // Both dialogs share this one argument block, so the kind has to be set before OnInitDialog.
    // It goes back to absorption after the loop, because BM_FirstPage and BM_ScrollStep reopen
    // their dialog without setting it.
    core::MasterPickerArgs.Kind = core::kMasterPickTarget;
    works->OnInitDialog();
    works->PaintGrid();
  }
  core::MasterPickerArgs.Kind = core::kMasterPickAbsorption;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorkListPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::ui::Application::Options ui;
  ui.headless = true;
  ui.install_prompter = false;
  // The application is shown the program name alone, so it never sees the benchmark flags.
  int qt_argc = 1;
  platform::ui::Application application(qt_argc, argv, ui);
  platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>([](std::string_view line) {
    std::fprintf(stderr, "prompt: %.*s\n", static_cast<int>(line.size()), line.data());
  }));
  // The process id keeps simultaneous runs apart, and the folder is deleted whole at the end.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_picker_bench_" + std::to_string(::getpid()));
  std::string error;
  if (!demo_data::GenerateDemoData(root, error)) {
    std::fprintf(stderr, "picker_bench: the demo data folder: %s\n", error.c_str());
    return 1;
  }
  core::MasterPickerArgs.Kind = core::kMasterPickAbsorption;
  auto dlg = std::make_unique<gui::pickers::CZQMaster2>();
  dlg->Create();
  picker = dlg.get();
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  auto work_dlg = std::make_unique<gui::pickers::CZQMasterWpx>();
  work_dlg->Create();
  works = work_dlg.get();
  core::MasterPickerArgs.Kind = core::kMasterPickAbsorption;

  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double first = reporter.TimeOf("BM_FirstPage"), step = reporter.TimeOf("BM_ScrollStep");
  // TimeOf gives 0 for a benchmark that a filter left out, so this also guards the division. A
  // first page of 40 ms and a step of 2 ms print as 20 x.
  if (first > 0.0 && step > 0.0)
    std::printf(
        "\nTen-row colorant picker: first page %.1f ms, scroll step %.2f ms (%.0f x faster with the kept rows)\n",
        first * 1e3, step * 1e3, first / step);
  if (first > 0.0)
    bench::PrintGoal("colorant picker first page", first * 1e3, 1e3 / reporter.BestRate("BM_FirstPage"), "ms", "<",
                     50.0);
  if (step > 0.0)
    bench::PrintGoal("colorant picker scroll step", step * 1e3, 1e3 / reporter.BestRate("BM_ScrollStep"), "ms", "<",
                     5.0);
  if (const double page = reporter.TimeOf("BM_WorkListPage"); page > 0.0)
    bench::PrintGoal("category picker work-list page", page * 1e3, 1e3 / reporter.BestRate("BM_WorkListPage"), "ms",
                     "<", 20.0);
  // The borrowed pointers are cleared first, then the dialogs go while the application still
  // exists, and the data folder last.
  picker = nullptr;
  works = nullptr;
  dlg.reset();
  work_dlg.reset();
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  return 0;
}
