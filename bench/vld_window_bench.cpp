// The five-language window: the database search's ranking of 40,000 hits (each scored by its
// match percent against the target, then the best three ordered: the exchange sort stops
// after three passes), and the work-list command, which loads all 200 works from their files
// and writes "WorkList.txt".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "app/editions/command_folder/answer_files.h"
#include "app/editions/command_folder/database_search.h"
#include "app/mainwindow/work_context.h"
#include "bench/ratio_reporter.h"
#include "core/colour/delta_e.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "engine/recipe/match_grades.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace {

constexpr int kHits = 40000;

// The stored trials' L*a*b* at the three geometries the match reads, one row per hit, and the
// target's: what the search reads from each hit's step record.
struct StoredLab {
  std::vector<core::ColourTriple> rows;
  core::ColourTriple target[3] = {{50.0, 5.0, -3.0}, {42.0, 6.0, -4.0}, {35.0, 6.5, -4.5}};
};
const StoredLab& Lab() {
  static const StoredLab lab = [] {
    StoredLab l;
    l.rows.resize(3 * kHits);
    for (int i = 0; i < kHits; ++i)
      for (int g = 0; g < 3; ++g) {
        const double spread = static_cast<double>((static_cast<long long>(i) * 7919 + g * 31) % 1009) / 100.0;
        l.rows[static_cast<std::size_t>(3 * i + g)] = {l.target[g][0] + spread, l.target[g][1] - spread / 3,
                                                       l.target[g][2] + spread / 5};
      }
    return l;
  }();
  return lab;
}

bool Differences(int hit, double (&d)[10]) {
  const StoredLab& lab = Lab();
  for (int g = 0; g < 3; ++g) {
    core::ColourTriple weights{};
    d[2 * g] =
        core::JobColourDifference(lab.rows[static_cast<std::size_t>(3 * hit + g)], lab.target[g], weights, 2 * g);
  }
  return true;
}

void FreshHits(database::DBHitTableRecord& t) {
  t.count = kHits;
  for (int i = 0; i < kHits; ++i) {
    t.entry[i] = i;
    t.step[i] = static_cast<std::int16_t>(i % 10);
    t.score[i] = 0.0;
  }
}

void BM_SearchRanking(benchmark::State& state) {
  auto hits = std::make_unique<database::DBHitTableRecord>();
  for (auto _ : state) {
    FreshHits(*hits);
    app::vld::RankHitsByMatch(*hits, kHits, 0, app::vld::kSearchBest, Differences);
    benchmark::DoNotOptimize(hits->entry[0]);
  }
  state.SetItemsProcessed(state.iterations());
}

// The same scoring and the best three by a library partial sort: the least a ranking can do.
void BM_PartialSortReference(benchmark::State& state) {
  auto hits = std::make_unique<database::DBHitTableRecord>();
  std::vector<int> order(kHits);
  for (auto _ : state) {
    FreshHits(*hits);
    for (int i = 0; i < kHits; ++i) {
      double d[10] = {};
      Differences(i, d);
      hits->score[i] = engine::MatchPercent(d, 0);
    }
    std::iota(order.begin(), order.end(), 0);
    std::partial_sort(order.begin(), order.begin() + 3, order.end(),
                      [&](int a, int b) { return hits->score[a] > hits->score[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations());
}

std::filesystem::path BenchRoot() { return std::filesystem::temp_directory_path() / "orbanth_vld_bench"; }

// A data folder of empty work files under a private drive root, as a new installation has.
std::string WorkListFolder() {
  static const std::string folder = [] {
    const auto root = BenchRoot();
    std::filesystem::remove_all(root);
    platform::fs::SetDriveRoot(root);
    core::DataFolder = "C:\\Bench\\Data";
    core::PrimaryDataFolder = core::DataFolder;
    platform::text::CopyToField(core::DataFolder, core::SettingsBlock.DataFolderSetting);
    core::MeasureConditions.GeometryCount = 5;
    core::BuildDataPaths();
    core::CreateEmptyWorkFiles();
    return std::string("C:\\Bench\\Command\\");
  }();
  return folder;
}

void BM_WorkList(benchmark::State& state) {
  const std::string folder = WorkListFolder();
  app::WorkContext work;
  for (auto _ : state) {
    app::vld::WriteWorkList(folder, [&] { work.Reload(); });
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SearchRanking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartialSortReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double search = reporter.Rate("BM_SearchRanking"), reference = reporter.Rate("BM_PartialSortReference");
  if (search > 0) {
    bench::PrintGoal("Search ranking, 40,000 hits to the best 3", 1 / search, 1 / reporter.BestRate("BM_SearchRanking"),
                     "s", "<", 0.2);
    if (reference > 0) std::printf("Search ranking / partial-sort reference: %.2f\n", reference / search);
  }
  if (const double list = reporter.Rate("BM_WorkList"); list > 0)
    bench::PrintGoal("Work-list command, 200 works", 1 / list, 1 / reporter.BestRate("BM_WorkList"), "s", "<", 0.3);
  std::filesystem::remove_all(BenchRoot());
  return 0;
}
