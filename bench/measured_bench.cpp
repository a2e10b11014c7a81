// The measured-data list over a synthetic set of 20,000 records (with its four companions):
// one page paint of the list dialog and a keyword search, which read the main records only,
// against reading whole records of every file of the set in the same run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "database/measure_sets/measure_set_list.h"
#include "database/measure_sets/measured_support.h"
#include "gui/readings/measure_data_dialog.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/application.h"

namespace {

namespace codec = core::measure_codec;
constexpr int kRecords = 20000;
constexpr const char* kSet = "C:\\m\\Bench.mdat";

struct SyntheticSet {
  std::filesystem::path root;
  bool built = false;
};

// Main records with an ID, a comment and five geometries of spectra; the companions are
// full-length files (holes read as zeros), as a set stored by the instruments has them.
SyntheticSet& Set() {
  static SyntheticSet s;
  if (s.built) return s;
  s.root = std::filesystem::temp_directory_path() / ("orbanth_measured_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(s.root);
  std::filesystem::create_directories(s.root / "C" / "m");
  platform::fs::SetDriveRoot(s.root);
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.MeasuredGeometryCount = 5;
  core::MeasureConditions.MeasureType = 3;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  core::SettingsBlock.RgbWorkingSpaceSetting = 14;
  platform::text::CopyToField(kSet, core::SettingsBlock.MeasureDataSetPath);
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<float> u(0.02f, 0.9f);
  {
    platform::fs::RecordFile main;
    main.Open(kSet, codec::set::kSize, platform::fs::RecordFile::Access::ReadWriteCreate);
    main.SetLength(kRecords);
    std::vector<std::uint8_t> head(codec::set::kBlock);
    std::vector<std::uint8_t> tail(codec::set::kSize - codec::set::kComment);
    for (int i = 0; i < kRecords; ++i) {
      std::fill(head.begin(), head.end(), 0);
      codec::PutText(platform::text::Format("LOT-%05d", i), head, codec::set::kId, codec::set::kIdWidth);
      const float level = u(rng);
      for (std::size_t k = 0; k < 5 * 31; ++k) {
        const float v = level * (1.0f - 0.1f * static_cast<float>(k / 31));
        std::memcpy(head.data() + codec::set::kSpectra + 4 * k, &v, 4);
      }
      std::fill(tail.begin(), tail.end(), 0);
      codec::PutText("measured on line 3", tail, 0, codec::set::kCommentWidth);
      main.WriteAt(static_cast<std::uint64_t>(i) * codec::set::kSize, head);
      main.WriteAt(static_cast<std::uint64_t>(i) * codec::set::kSize + codec::set::kComment, tail);
    }
  }
  for (const auto& f : database::MeasureSetFamily(kSet)) {
    if (f.main) continue;
    platform::fs::RecordFile c;
    c.Open(f.path, f.record_size, platform::fs::RecordFile::Access::ReadWriteCreate);
    c.SetLength(kRecords);
  }
  s.built = true;
  return s;
}

gui::readings::CMeasureData& Dialog() {
  static gui::readings::CMeasureData* dlg = nullptr;
  if (!dlg) {
    Set();
    dlg = new gui::readings::CMeasureData();
    dlg->Create();
  }
  return *dlg;
}

// One repaint of the ten rows and marks, at pages spread over the set.
void BM_ListPagePaint(benchmark::State& state) {
  gui::readings::CMeasureData& dlg = Dialog();
  std::mt19937 rng(3);
  for (auto _ : state) {
    core::MeasureListTop = static_cast<int>(rng() % (kRecords - 10));
    dlg.Redraw();
  }
  state.SetItemsProcessed(state.iterations());
}

// The same page read as whole records of all five files (2.33 MB a record).
void BM_PageAllFiles(benchmark::State& state) {
  Set();
  std::mt19937 rng(3);
  for (auto _ : state) {
    const int top = static_cast<int>(rng() % (kRecords - 10));
    for (int r = 0; r < 10; ++r) benchmark::DoNotOptimize(core::AccessMeasureDataSet(core::kMeasureDataRead, top + r));
  }
  state.SetItemsProcessed(state.iterations());
}

// A keyword search over the 20,000 IDs.
void BM_SearchMainRecords(benchmark::State& state) {
  Set();
  core::MeasureDataSetRecordCount = kRecords;
  int hits = 0;
  for (auto _ : state) hits = database::SearchMeasureSet("LOT-1234?,LOT-0000*");
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations());
}

// One whole record of all files: a search that read records this way costs 20,000 of these.
void BM_ReadOneRecordAllFiles(benchmark::State& state) {
  Set();
  std::mt19937 rng(5);
  for (auto _ : state)
    benchmark::DoNotOptimize(core::AccessMeasureDataSet(core::kMeasureDataRead, static_cast<int>(rng() % kRecords)));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ListPagePaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageAllFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMainRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneRecordAllFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"hits"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double paint = reporter.Rate("BM_ListPagePaint"), all = reporter.Rate("BM_PageAllFiles");
  const double search = reporter.Rate("BM_SearchMainRecords"), one = reporter.Rate("BM_ReadOneRecordAllFiles");
  if (paint > 0.0 && all > 0.0)
    std::printf(
        "\nList page (10 rows) of a %d-record set: paint %.2f ms; reading the page's records of all files "
        "alone %.2f ms (%.1f x the whole paint)\n",
        kRecords, 1e3 / paint, 1e3 / all, paint / all);
  if (search > 0.0 && one > 0.0)
    std::printf(
        "Search over %d IDs: %.1f ms (%.0f hits); reading every record of all files would take %.1f s "
        "(%.0f x)\n",
        kRecords, 1e3 / search, reporter.Counter("BM_SearchMainRecords.hits"), kRecords / one, kRecords * search / one);
  benchmark::Shutdown();
  if (paint > 0.0 || all > 0.0 || search > 0.0 || one > 0.0) std::filesystem::remove_all(Set().root);
  return 0;
}
