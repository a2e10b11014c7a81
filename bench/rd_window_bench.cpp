// The eight-language main window on the demo data folder: a full repaint of the window (page,
// formula panel with its cost, colour-difference panel, difference and trend graphs, judgement
// and lamps) against the formula panel alone, and how many paints one invalidation costs; then a
// screenshot of each edition's window on the demo data.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/editions/eight_language/rd_window.h"
#include "bench/ratio_reporter.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/startup_settings.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/testkit/driver.h"
#include "platform/ui/application.h"
#include "platform/ui/user_input.h"
#include "tools/demo_data/demo_data.h"

namespace {

app::COrbanthDlgRD* window = nullptr;

// A shown first batch with a measured trial, so that every panel has something to draw.
void ShownWork() {
  core::CurrentWork = 0;
  core::WorkRecord& w = core::WorkTable[0];
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) w.TargetSpectra[g][b] = 0.3 + 0.01 * g;
  engine::BatchSize(w) = 500.0;
  core::HistoryRecord& h = core::HistoryTable[0];
  for (int s = 0; s < core::kGroupedSlots; ++s) h.Formula.Ids[s] = s < 4 ? s : -1, h.Formula.Amounts[s] = 10.0;
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) h.TrialSpectra[g][b] = 0.31 + 0.01 * g;
  h.TrialKind = 2;
  core::CurrentHistoryStep = 0;
}

void BM_FullRepaint(benchmark::State& state) {
  ShownWork();
  const int renders = window->DifferenceFieldRenders();
  for (auto _ : state) window->OnPaint();
  // The difference field is drawn once for its size and page, not on each repaint.
  state.counters["difference_field_renders"] = window->DifferenceFieldRenders() - renders;
  state.SetItemsProcessed(state.iterations());
}

void BM_FormulaPanelOnly(benchmark::State& state) {
  ShownWork();
  for (auto _ : state) window->DrawFormulaPanel();
  state.SetItemsProcessed(state.iterations());
}

void BM_InvalidateAndPump(benchmark::State& state) {
  ShownWork();
  for (auto _ : state) {
    window->Invalidate();
    platform::ui::input::ProcessEvents();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaPanelOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvalidateAndPump)->Unit(benchmark::kMillisecond);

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
      std::filesystem::temp_directory_path() / ("orbanth_rd_bench_" + std::to_string(::getpid()));
  std::string error;
  if (!demo_data::GenerateDemoData(root, error)) {
    std::fprintf(stderr, "rd_window_bench: the demo data folder: %s\n", error.c_str());
    return 1;
  }
  platform::fs::SetDriveRoot(root);
  core::EditionCode = 5;
  app::COrbanthDlgRD::Hooks hooks;
  hooks.startup = [] { core::ReadStartupSettings({.all_live_values = true}); };
  auto dlg = std::make_unique<app::COrbanthDlgRD>(platform::ui::Window{}, hooks);
  dlg->Create();
  dlg->ShowWindow(platform::ui::SW_SHOW);
  window = dlg.get();

  bench::RatioReporter reporter({"paints_per_invalidation", "difference_field_renders"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double full = reporter.TimeOf("BM_FullRepaint"), formula = reporter.TimeOf("BM_FormulaPanelOnly");
  if (full > 0.0) {
    bench::PrintGoal("eight-language window full repaint", full * 1e3, 1e3 / reporter.BestRate("BM_FullRepaint"), "ms",
                     "<", 16.0);
    if (formula > 0.0) std::printf("Full repaint / formula panel alone: %.2f\n", full / formula);
  }
  window = nullptr;
  dlg->DestroyWindow();
  dlg.reset();
  // The window as its users see it on the demo data, in both editions.
  struct Shot {
    int edition, language;
    const char* file;
  };
  for (const Shot& shot : {Shot{5, 0, "rd-demo-edition5-english.png"}, Shot{13, 6, "rd-demo-edition13-korean.png"}}) {
    core::EditionCode = shot.edition;
    core::SettingsBlock.LanguageSetting = static_cast<std::int16_t>(shot.language);
    app::COrbanthDlgRD::Hooks shown = hooks;
    shown.startup = [language = shot.language] {
      core::ReadStartupSettings({.all_live_values = true});
      core::CurrentLanguage = language;
    };
    app::COrbanthDlgRD view(platform::ui::Window{}, shown);
    view.Create();
    view.ShowWindow(platform::ui::SW_SHOW);
    platform::ui::input::ProcessEvents();
    const std::filesystem::path path = platform::testkit::ScreenshotDir() / shot.file;
    std::printf("%s %s\n", platform::testkit::Screenshot(view, path) ? "Screenshot" : "No screenshot", path.c_str());
    view.DestroyWindow();
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  return 0;
}
