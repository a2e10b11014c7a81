// The touch screens on the demo data folder: screen 1's repaint while the list is dragged
// (each work's card read once and kept) against a repaint that reads the five cards again, the
// base-paint master list's repaint on a drag move (each entry's colours and mixture
// predictions kept) against the first page of an opening, and the weighing screen's 100 ms
// tick while a primary is poured (the colour check's prediction and both panels, the gauge
// and the status line repainted).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/editions/touch/hrw_dialog01.h"
#include "app/editions/touch/hrw_master.h"
#include "app/editions/touch/hrw_weighing.h"
#include "app/editions/touch/touch_bitmaps.h"
#include "bench/ratio_reporter.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/master_picker.h"
#include "core/data/touch_weighing_job.h"
#include "core/data/work_tables.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"
#include "tools/demo_data/demo_data.h"

namespace {

// Stands in for the program's own access object. Acting is allowed at any time, and the two empty
// overrides keep the screen's calls from loading or changing a work inside a timed loop.
class BenchAccess : public app::touch::TouchWorkAccess {
 public:
  bool MayAct() const override { return true; }
  void LoadCurrentWork() override {}
  void WorkChanged() override {}
};

// Borrowed pointers: main owns the three screens, sets these before the benchmarks run and clears
// them before the screens are destroyed. The benchmark functions use them without a null check.
app::touch::HRWDialog01* screen1 = nullptr;
app::touch::HRW_Master* master = nullptr;
app::touch::HRWWeighing* weighing = nullptr;

void BM_Screen1DragRepaint(benchmark::State& state) {
  int position = 0;
  for (auto _ : state) {
    // Runs 1, 2 ... 15, 0 and round again, so no two passes in a row paint the same list position.
    position = (position + 1) % 16;
    app::touch::HRWDialog01::WorkListTop = position;
    screen1->PaintWorkCards();
  }
  // One item per pass, so the item rate reads as repaints per second.
  state.SetItemsProcessed(state.iterations());
}
// Real time makes the result wall-clock time instead of the CPU time of the thread.
BENCHMARK(BM_Screen1DragRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Screen1ReadAndPaint(benchmark::State& state) {
  for (auto _ : state) {
    // Dropping the kept cards is what sets this apart from the drag benchmark; without it both
    // would time the same repaint.
    screen1->ForgetCards();
    screen1->PaintWorkCards();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Screen1ReadAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MasterDragMove(benchmark::State& state) {
  short delta = -120;
  for (auto _ : state) {
    // The sign of delta holds between the ends and turns at each of them, so the list travels to
    // and fro. In a list of one entry both tests are true and the second wins, leaving 120.
    if (master->TopIndex() == 0) delta = -120;
    if (master->TopIndex() + 1 >= core::PickerListState.EntryCount) delta = 120;
    master->OnMouseWheel(0, delta, {300, 300});
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MasterDragMove)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MasterFirstPage(benchmark::State& state) {
  for (auto _ : state) {
    master->OnInitDialog();  // a new opening: nothing kept
    master->DrawList();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MasterFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WeighingScreenTick(benchmark::State& state) {
  double grams = 0.0;
  for (auto _ : state) {
    // The weight climbs 0.1, 0.2, 0.3 and so on, and falls back to 0.0 on the tick after it has
    // passed 30, about 300 ticks later.
    grams = grams > 30.0 ? 0.0 : grams + 0.1;  // a new reading at every tick
    core::ScaleReadingRecord reading;
    reading.Weight = grams;
    reading.Status = 1;
    // The reading goes out before the timer call, so that the tick already finds the new weight.
    core::WriteScaleReading(reading);
    weighing->OnTimer(1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WeighingScreenTick)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demo target's formula as a first batch of 500 g, weighed at its first row.
void OpenWeighing(const platform::ui::Dialog& host, std::unique_ptr<app::touch::HRWWeighing>& screen) {
  core::CurrentWork = 0;
  core::WorkTable[0].CoatType = 3;
  core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
  // The job is a global record, so it is emptied before its rows are filled.
  core::ClearTouchWeighingJob(job);
  job.mode = core::kWeighFirstBatch;
  job.batchTotal = 500.0;
  const demo_data::SolidFormula& f = demo_data::TargetFormula();
  int p = 0;
  for (const auto& [id, percent] : f.absorption) {
    job.category[p] = 0;
    job.colorantIndex[p] = id;
    // A percentage of a 500 g batch: 500 / 100 = 5 g for each percent, so 12 % becomes 60 g. The
    // factor must change together with batchTotal.
    job.target[p] = percent * 5.0;
    ++p;
  }
  // After the loop p is the first free row, so white follows the last absorption colorant.
  job.category[p] = 3;
  job.colorantIndex[p] = demo_data::kWhite;
  job.target[p] = f.white * 5.0;
  screen = std::make_unique<app::touch::HRWWeighing>(host);
  screen->Create(host);
  // The state is written straight into the session, after Create, so no operator input is needed
  // to reach the weighing.
  instruments::WeighingScreenState& s = screen->Session().mutable_state();
  s.function = instruments::kFunctionWeighing;
  s.step = 1;
  s.phase = 3;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::ui::Application::Options ui;
  ui.headless = true;
  ui.install_prompter = false;
  // With a count of 1 the application sees only the program name, not the benchmark's arguments.
  int qt_argc = 1;
  platform::ui::Application application(qt_argc, argv, ui);
  // Takes the place of the prompter switched off in the options: prompts become lines on stderr.
  // The length is passed to the format because a string_view need not end in a null character.
  platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>([](std::string_view line) {
    std::fprintf(stderr, "prompt: %.*s\n", static_cast<int>(line.size()), line.data());
  }));
  // The process id keeps two runs at the same time out of each other's folder.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_touch_bench_" + std::to_string(::getpid()));
  std::string error;
  if (!demo_data::GenerateDemoData(root, error)) {
    std::fprintf(stderr, "touch_screens_bench: the demo data folder: %s\n", error.c_str());
    return 1;
  }
  app::touch::RegisterTouchBitmaps();
  static const platform::ui::DialogTemplate kHost{
      1, "", app::touch::kScreenWidth, app::touch::kScreenHeight, "MS UI Gothic", 9, platform::ui::WS_POPUP, {}, true};
  platform::ui::Dialog host(kHost);
  host.Create();
  // The page is given both access and host, so they are declared before it and outlive it.
  BenchAccess access;
  auto page = std::make_unique<app::touch::HRWDialog01>(access, host);
  page->Create(host);
  page->ShowWindow(platform::ui::SW_SHOW);
  // An untimed first paint reads the cards, so the drag benchmark starts with them already kept.
  page->PaintWorkCards();
  screen1 = page.get();
  // The list's constructor takes no arguments; the picker arguments are global and are set before
  // it is created.
  core::MasterPickerArgs.Kind = 5;
  auto list = std::make_unique<app::touch::HRW_Master>();
  list->Create();
  master = list.get();
  std::unique_ptr<app::touch::HRWWeighing> weighing_screen;
  OpenWeighing(host, weighing_screen);
  weighing = weighing_screen.get();

  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double drag = reporter.TimeOf("BM_Screen1DragRepaint"), read = reporter.TimeOf("BM_Screen1ReadAndPaint");
  // Both times must be above zero, which also guards the division.
  if (drag > 0.0 && read > 0.0)
    std::printf("\nTouch screen 1: drag repaint %.2f ms, repaint reading the cards %.2f ms (%.1f x)\n", drag * 1e3,
                read * 1e3, read / drag);
  // Seconds become milliseconds: a time of 0.004 prints as 4, and a best rate of 250 per second
  // gives 1e3 / 250 = 4 as well.
  if (drag > 0.0)
    bench::PrintGoal("touch screen 1 drag repaint", drag * 1e3, 1e3 / reporter.BestRate("BM_Screen1DragRepaint"), "ms",
                     "<", 16.0);
  const double move = reporter.TimeOf("BM_MasterDragMove"), first = reporter.TimeOf("BM_MasterFirstPage");
  if (move > 0.0 && first > 0.0)
    std::printf("Base-paint master: drag move %.2f ms, first page %.2f ms (%.1f x)\n", move * 1e3, first * 1e3,
                first / move);
  if (move > 0.0)
    bench::PrintGoal("base-paint master drag move", move * 1e3, 1e3 / reporter.BestRate("BM_MasterDragMove"), "ms", "<",
                     16.0);
  bench::PrintTimeGoal(reporter, "BM_WeighingScreenTick", "weighing screen tick with the colour check", 0.020);
  // A tick that predicted nothing would be cheap for the wrong reason.
  std::printf("weighed prediction at 45 degrees, 550 nm: %.4f\n", weighing->WeighedSpectra()[3][15]);
  // The borrowed pointers go first, then the screens in reverse order of creation, while host,
  // access and application still exist. The data folder is deleted only after that.
  screen1 = nullptr;
  master = nullptr;
  weighing = nullptr;
  weighing_screen.reset();
  list.reset();
  page.reset();
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  return 0;
}
