// The database list over 40,000 hits (4,000 entries of ten steps, written through the store):
// opening the window, the first press of "Sort DE" (the keys of every hit read and one order
// sorted), a scroll step with the graph panels, and the sort itself against the exchange loop
// it reproduces, all in the same run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/work_tables.h"
#include "core/numeric/exchange_sort.h"
#include "database/hit_list.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/database/database_list.h"
#include "platform/fs/fs.h"
#include "platform/ui/application.h"

namespace {

// Times the database list on a synthetic set and prints the results beside their goals. BuildSet
// writes the records below a temporary drive root and fills the shared hit table and work slot 0.
// Window calls it before creating the one dialog, so the first list benchmark to run does the
// setup outside its timed loop. The two sort benchmarks need no database; they share the keys from
// SortKeys. main finds the rates by benchmark name, so a renamed benchmark must be renamed there
// too, and deletes the folder at the end.
constexpr int kEntries = 4000, kSteps = 10, kHits = kEntries * kSteps;

// Stays empty until BuildSet assigns it; main reads an empty path as a sign that there is no
// folder to delete.
std::filesystem::path& Root() {
  static std::filesystem::path root;
  return root;
}

// A straight line over 31 bands, from level at band 0 to level + slope at band 30: Curve(0.3, 0.1)
// starts at 0.3, passes 0.35 at band 15 and ends at 0.4.
core::Spectrum31 Curve(double level, double slope) {
  core::Spectrum31 s{};
  for (int b = 0; b < 31; ++b) s[static_cast<std::size_t>(b)] = level + slope * b / 30.0;
  return s;
}

// Runs once per process; later calls return at once, so the benchmarks can run in any order or
// alone. The fixed seed below gives the same data on every run with the same standard library.
void BuildSet() {
  static bool built = false;
  if (built) return;
  built = true;
  // The process id keeps two runs on one machine out of each other's files.
  Root() = std::filesystem::temp_directory_path() / ("orbanth_list_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(Root());
  std::filesystem::create_directories(Root());
  // Paths on drive C resolve below the temporary folder from here on, so this has to come before
  // the first file is written.
  platform::fs::SetDriveRoot(Root());
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.MeasuredGeometryCount = 5;
  core::MeasureConditions.BandCount = 31;
  core::DataFolder = "C:\\Corvane\\RiVodi";
  core::PrimaryDataFolder = core::DataFolder;
  core::BuildDataPaths();
  const std::string folder = core::DataFolder + "\\DataBase\\";
  std::filesystem::create_directories(platform::fs::HostPath(folder));
  // Created empty, so that the record writes below start from files that exist and hold nothing.
  for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
    platform::fs::WriteFileAtomically(folder + file, std::string_view());
  core::DBSetSelector = database::kGeneralSet;
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0.05, 0.6);
  for (int e = 0; e < kEntries; ++e) {
    database::DBHeaderRecord h{};
    std::snprintf(h.headerText1, sizeof h.headerText1, "PRODUCT %05u", static_cast<unsigned>(rng() % 50000));
    // The codes repeat every 700 entries: entries 5, 705 and 1405 share C-0005.
    std::snprintf(h.headerText3, sizeof h.headerText3, "C-%04d", e % 700);
    // AccessDatabaseRecord gets only the part and the position, no data, so the record has to be
    // packed into the shared buffer before the call. Clearing it first keeps out bytes of the
    // entry before.
    std::memset(core::DBHeaderRecordBuffer, 0, sizeof core::DBHeaderRecordBuffer);
    database::PackHeaderRecord(h, core::DBHeaderRecordBuffer);
    database::AccessDatabaseRecord(database::kDbWrite, database::kPartHeader, e, 0);
    for (int s = 0; s < kSteps; ++s) {
      // Unpacking the cleared buffers gives step and comment a defined start, so fields not set
      // below carry nothing over from the previous step.
      core::ClearDbStepBuffers();
      core::ClearDbCommentBuffer();
      database::DBStepRecord step;
      database::DBCommentRecord comment;
      database::UnpackStepRecord(core::DBStepRecordBuffer, step);
      database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
      // level lies between 0.05 and 0.6 and slope between -0.25 and 0.3, which gives both rising
      // and falling curves.
      const double level = u(rng), slope = u(rng) - 0.3;
      // Each further angle takes 5 % of the first angle's level off, down to 55 % at g = 9; the
      // slope is the same at every angle.
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b)
          step.trialSpectra[g][b] = static_cast<float>(Curve(level * (1 - 0.05 * g), slope)[b]);
      step.status = 1;
      for (float& t : comment.stepTexture) t = static_cast<float>(u(rng) * 10.0);
      database::PackStepRecord(step, core::DBStepRecordBuffer);
      database::PackCommentRecord(comment, core::DBCommentRecordBuffer);
      database::AccessDatabaseRecord(database::kDbWrite, database::kPartStep, e, s);
      database::AccessDatabaseRecord(database::kDbWrite, database::kPartComment, e, s);
    }
    database::DBIndexRecord index{};
    index.entryId = e;
    database::PackIndexRecord(index, core::DBIndexRecordBuffer);
    database::AccessDatabaseRecord(database::kDbWrite, database::kPartIndex, e, 0);
  }
  database::ClearHitTable();
  // Hits run in entry and step order: hit 12345 is entry 1234, step 5.
  for (int i = 0; i < kHits; ++i) {
    database::DBHitTable.entry[i] = i / kSteps;
    database::DBHitTable.step[i] = static_cast<std::int16_t>(i % kSteps);
    database::DBHitTable.set_code[i] = database::kGeneralSet;
  }
  database::DBHitTable.count = kHits;
  core::CurrentWork = 0;
  core::ClearWorkSlot(0);
  // The target in work slot 0 falls off over the angles by the same rule as the steps.
  for (int g = 0; g < 10; ++g)
    core::WorkTable[0].TargetSpectra[static_cast<std::size_t>(g)] = Curve(0.3 * (1 - 0.05 * g), 0.1);
  for (int k = 0; k < 10; ++k) core::WorkTable[0].TextureValues[static_cast<std::size_t>(k)] = 3.0f + k;
}

// The dialog is held by a pointer and not deleted, so no destructor of it runs after main has
// destroyed the Application.
gui::database::CDBDisp& Window() {
  static gui::database::CDBDisp* dlg = nullptr;
  if (!dlg) {
    BuildSet();
    dlg = new gui::database::CDBDisp();
    dlg->Create();
  }
  return *dlg;
}

// The opening: list state, bars, export terms, then the first paint of five rows.
void BM_OpenList(benchmark::State& state) {
  // Fetched before the loop, which keeps writing the set and creating the window out of the time.
  gui::database::CDBDisp& dlg = Window();
  for (auto _ : state) {
    dlg.OnInitDialog();
    dlg.RefreshListPage();
    dlg.PaintListIndicators();
  }
  state.SetItemsProcessed(state.iterations());
}

// The first "Sort DE" after an opening: every hit's keys read, then the colour order sorted.
void BM_FirstSortPress(benchmark::State& state) {
  // Called only for its side effect, the set and the hit table.
  Window();
  for (auto _ : state) {
    database::OpenHitList();
    benchmark::DoNotOptimize(database::PrepareSortColumn(0));
  }
  state.SetItemsProcessed(state.iterations());
}

// One scroll step in the sorted list with the colour and texture planes of five rows.
void BM_ScrollStep(benchmark::State& state) {
  gui::database::CDBDisp& dlg = Window();
  dlg.OnInitDialog();
  database::PrepareSortColumn(0);
  database::ListSortState = database::kSortColour;
  database::ListPanelMode = 2;
  std::mt19937 rng(3);
  for (auto _ : state) {
    // The top row is at most 39,994, so five rows still fit before the end of the list.
    database::ListPagePosition = static_cast<int>(rng() % (kHits - 5));
    dlg.RefreshListPage();
    dlg.PaintListIndicators();
  }
  state.SetItemsProcessed(state.iterations());
}

// 40,000 keys drawn from 20,000 possible values (0.00 to 199.99) must contain ties, and ties are
// where an exchange sort's order differs from a stable sort's.
std::vector<float> SortKeys() {
  std::mt19937 rng(5);
  std::vector<float> keys(kHits);
  for (float& k : keys) k = static_cast<float>(rng() % 20000) / 100.0f;
  return keys;
}

// Keys and order are made afresh in each pass, since sorting the already sorted result again would
// be a different task. BM_ExchangeLoop does the same, so the copying weighs on both.
void BM_ExactExchangeSort(benchmark::State& state) {
  const std::vector<float> keys = SortKeys();
  for (auto _ : state) {
    std::vector<float> k = keys;
    std::vector<int> order(k.size());
    std::iota(order.begin(), order.end(), 0);
    core::ExchangeSortNumbers<float>(k, order);
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// The double loop as the sort is described, for the same keys.
void BM_ExchangeLoop(benchmark::State& state) {
  const std::vector<float> keys = SortKeys();
  for (auto _ : state) {
    std::vector<float> k = keys;
    std::vector<int> order(k.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal keys are not exchanged with each other, but a swap can carry one past another: keys 2,
    // 2, 1 end in the order 2, 1, 0, where a stable sort gives 2, 0, 1.
    for (std::size_t i = 0; i + 1 < k.size(); ++i)
      for (std::size_t j = i + 1; j < k.size(); ++j)
        if (k[i] > k[j]) {
          std::swap(k[i], k[j]);
          std::swap(order[i], order[j]);
        }
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSortPress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactExchangeSort)->Unit(benchmark::kMillisecond);
// One pass makes about 800 million comparisons, so the count is fixed at one.
BENCHMARK(BM_ExchangeLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Each benchmark counts one item per iteration, so the rate is iterations per second: 25 per
  // second gives 40 ms. A rate of zero gives 0.0 instead of a division by zero.
  auto ms = [&](const char* name) {
    const double rate = reporter.Rate(name);
    return rate > 0.0 ? 1e3 / rate : 0.0;
  };
  std::printf(
      "\nDatabase list over %d hits: opening %.1f ms (goal 500), first Sort DE %.0f ms (goal 2000), "
      "scroll step with the planes %.1f ms (goal 30)\n",
      kHits, ms("BM_OpenList"), ms("BM_FirstSortPress"), ms("BM_ScrollStep"));
  // Needs both times, because the ratio divides by the first.
  if (ms("BM_ExchangeLoop") > 0.0 && ms("BM_ExactExchangeSort") > 0.0)
    std::printf("Exchange order of %d keys: %.1f ms, the double loop %.0f ms (%.0f x)\n", kHits,
                ms("BM_ExactExchangeSort"), ms("BM_ExchangeLoop"), ms("BM_ExchangeLoop") / ms("BM_ExactExchangeSort"));
  benchmark::Shutdown();
  if (!Root().empty()) std::filesystem::remove_all(Root());
  return 0;
}
