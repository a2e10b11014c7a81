// The touch database and history screens: the search's exchange sort of 40,000 hits (kept as
// it is, for the tie order of the text searches) against a stable sort of the same scores, and
// the job-history screen's repaint on a drag move with every sample picture on disk (decoded
// pictures kept by path and time).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/editions/touch/hrw_history.h"
#include "app/editions/touch/touch_bitmaps.h"
#include "bench/ratio_reporter.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "database/hit_ranking.h"
#include "database/store/search_types.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"

namespace {

// The code times two ways to order the same scores, then replays a thumb drag on a history window
// by calling its mouse handlers directly. The benchmarks take their input from file-level
// variables: main fills the score vector, writes the sample pictures and points `history` at a
// live dialog, and all of that has to happen before RunSpecifiedBenchmarks. The sort under test
// works in place on the shared hit table, while the reference sorts a private index list and
// leaves that table alone.
constexpr int kHits = 40000;
std::vector<double> scores;

// Puts the hit table back into its unsorted state, with entry i standing for hit i; hit 12345, for
// example, gets step 5 and scores[12345]. It reads kHits scores, so the vector must already be
// full.
void Fill() {
  for (int i = 0; i < kHits; ++i) {
    database::DBHitTable.entry[i] = i;
    database::DBHitTable.step[i] = static_cast<std::int16_t>(i % 10);
    database::DBHitTable.set_code[i] = 1;
    database::DBHitTable.score[i] = scores[static_cast<std::size_t>(i)];
  }
  database::DBHitTable.count = kHits;
}

void BM_SearchExchangeSort(benchmark::State& state) {
  for (auto _ : state) {
    // The sort leaves the table ordered, so it is refilled before each pass with the clock
    // stopped. Without the refill, the second pass would time input that is already sorted.
    state.PauseTiming();
    Fill();
    state.ResumeTiming();
    database::OrderHitsByScore(kHits);
    benchmark::DoNotOptimize(database::DBHitTable.entry[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
// The iteration count is fixed because a pairwise exchange sort grows with the square of the hits:
// 40,000 of them make about 800 million pairs.
BENCHMARK(BM_SearchExchangeSort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_StableSortReference(benchmark::State& state) {
  std::vector<int> order(kHits);
  for (auto _ : state) {
    // Resetting the indices is part of the timed work here. Equal scores then keep ascending index
    // order, because the sort is stable.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
      return scores[static_cast<std::size_t>(a)] < scores[static_cast<std::size_t>(b)];
    });
    benchmark::DoNotOptimize(order[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StableSortReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// Borrowed from the unique_ptr in main, which keeps the dialog alive until the benchmarks have
// run.
app::touch::HRWHistory* history = nullptr;

void BM_HistoryDragRepaint(benchmark::State& state) {
  int x = 35;
  // The press inside the thumb where it stands (the generated thumb is 48 x 24).
  const int thumb = app::touch::HistoryTrack::ForThumb(48, 24).ThumbPosition(history->FirstShownStep());
  // The library may call this function several times with growing iteration counts, so the thumb
  // is located afresh for each press. The press stays outside the loop, which times moves alone.
  history->OnLButtonDown(0, {thumb + 5, 560});
  for (auto _ : state) {
    // From 35 the pointer goes 65, 95 and on to 305, then wraps to 40 and cycles 40, 70 ... 280.
    // Every move therefore lands on a new x.
    x = x >= 280 ? 40 : x + 30;
    history->OnMouseMove(0, {x, 560});
  }
  history->OnLButtonUp(0, {0, 0});
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryDragRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes one plain 240 x 240 picture at the host location of a program path, so the drive root
// must be set first. A shade from 0 to 200 keeps the blue part, 200 - shade, from going negative.
void WritePicture(const std::string& path, int shade) {
  platform::gfx::Image image = platform::gfx::Image::Create(240, 240);
  platform::gfx::Canvas dc(image);
  dc.FillSolidRect(platform::gfx::Rect{0, 0, 240, 240}, platform::gfx::RGB(shade, 80, 200 - shade));
  const auto host = platform::fs::HostPath(path);
  std::filesystem::create_directories(host.parent_path());
  image.Save(host);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::ui::Application::Options ui;
  ui.headless = true;
  ui.install_prompter = false;
  // The application is given a count of 1, so it sees just the program name and none of the
  // benchmark arguments.
  int qt_argc = 1;
  platform::ui::Application application(qt_argc, argv, ui);
  // Prompts go to stderr instead of waiting for an answer. A string_view need not end in a null,
  // hence the explicit length in the format.
  platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>([](std::string_view line) {
    std::fprintf(stderr, "prompt: %.*s\n", static_cast<int>(line.size()), line.data());
  }));

  // Scores with many ties, as colour scores rounded by the search.
  std::mt19937 random(7);
  // The 2,001 possible values, 0.00 to 20.00, are shared by 40,000 hits, about 20 hits to a value.
  // The fixed seed repeats the same scores on each run of a given build.
  std::uniform_int_distribution<int> score(0, 2000);
  for (int i = 0; i < kHits; ++i) scores.push_back(score(random) / 100.0);

  // A work of nine steps whose every sample picture is on disk.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_touchdb_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  // The C: paths below resolve under this per-process folder, so the root is set before any
  // picture is written.
  platform::fs::SetDriveRoot(root);
  core::DataFolder = "C:\\Corvane\\RiVodi";
  core::PrimaryDataFolder = core::DataFolder;
  core::BuildDataPaths();
  core::CurrentWork = 0;
  core::CurrentInstrumentModel = 41;
  // Both records are cleared before the spectra and formulas are filled in; clearing later would
  // wipe them.
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  core::WorkRecord& w = core::WorkTable[0];
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) w.TargetSpectra[g][b] = 0.3 + 0.01 * g;
  core::CurrentOutput = 0;
  core::OutputTable[0].PredictedSpectra = w.TargetSpectra;
  // Each trial lies slightly further above the target: trial 0 by 0.01 and trial 8 by 0.026 in
  // every band. The picture shade rises by 20 a trial, so the nine steps have different pictures.
  for (int t = 0; t < 9; ++t) {
    core::HistoryRecord& h = core::HistoryTable[t];
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) h.TrialSpectra[g][b] = 0.31 + 0.002 * t + 0.01 * g;
    for (int i = 0; i < 6; ++i) h.Formula.Ids[i] = i, h.Formula.Amounts[i] = 10.0 + i + t;
    for (int view : {2, 3}) WritePicture(core::BuildSampleImagePath(core::kImageSourceWork, 2, 0, t, 0, view), 20 * t);
  }
  for (int view : {2, 3}) {
    WritePicture(core::BuildSampleImagePath(core::kImageSourceWork, 0, 0, 0, 0, view), 200);
    WritePicture(core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, 0, 0, view), 100);
  }
  app::touch::RegisterTouchBitmaps();
  auto dialog = std::make_unique<app::touch::HRWHistory>();
  dialog->Create();
  dialog->ShowWindow(platform::ui::SW_SHOW);
  dialog->OnPaint();
  dialog->OnLButtonUp(0, {700, 400});  // the picture view
  history = dialog.get();

  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double sort = reporter.TimeOf("BM_SearchExchangeSort"), stable = reporter.TimeOf("BM_StableSortReference");
  // TimeOf gives seconds. A benchmark left out by a filter gives no positive time, and its lines
  // are then skipped.
  if (sort > 0.0 && stable > 0.0)
    std::printf("\nTouch search sort of %d hits: exchange sort %.0f ms, stable sort %.2f ms (%.0f x)\n", kHits,
                sort * 1e3, stable * 1e3, sort / stable);
  if (sort > 0.0)
    bench::PrintGoal("touch search exchange sort of 40,000 hits", sort * 1e3,
                     1e3 / reporter.BestRate("BM_SearchExchangeSort"), "ms", "<", 1200.0);
  const double drag = reporter.TimeOf("BM_HistoryDragRepaint");
  if (drag > 0.0)
    bench::PrintGoal("touch history drag repaint", drag * 1e3, 1e3 / reporter.BestRate("BM_HistoryDragRepaint"), "ms",
                     "<", 16.0);
  // The dialog goes first, while the application still exists and before its picture folder is
  // deleted.
  dialog.reset();
  std::filesystem::remove_all(root);
  return 0;
}
