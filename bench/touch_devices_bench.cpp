// The touch edition's device and data work: the formula matching of a restore or an MZ-R
// import over a full private set (40,000 entries x 10 steps, keys indexed), the deletion of
// all user data (the comment file set to its 204,800,000-byte length), and one 100 ms tick of
// the weighing screen's live flow. Goals: under 5 s, 50 ms and 20 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/ratio_reporter.h"
#include "core/data/program_exit.h"
#include "core/data/settings_block.h"
#include "database/maintenance/touch_data_management.h"
#include "instruments/touch_weighing.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace {

// A key of entry e, step s: three colorants whose ids and amounts depend on both.
database::FormulaKey KeyOf(int e, int s) {
  database::FormulaKey key{};
  for (int i = 0; i < database::kFormulaKeyPlaces; ++i) key.ids[i] = -1, key.classes[i] = database::kKeyClassEmpty;
  const int n = e * 10 + s;
  static constexpr std::int16_t kCoats[] = {0, 1, 2, 3, 104, 105};
  key.coat_code = kCoats[n % 6];
  for (int i = 0; i < 3; ++i) {
    key.ids[i] = static_cast<std::int16_t>((n / 7 + 13 * i) % 100);
    key.classes[i] = static_cast<std::uint8_t>(i);
    key.amounts[i] = static_cast<float>((n % 997) / 10.0 + i);
  }
  return key;
}

// The set's 400,000 keys indexed, then as many backup steps looked up and added, half of them
// already present.
void BM_RestoreKeyMatching(benchmark::State& state) {
  database::FormulaKeyList keys;
  keys.reserve(400000);
  for (int e = 0; e < 40000; ++e)
    for (int s = 0; s < 10; ++s) keys.push_back(KeyOf(e, s));
  for (auto _ : state) {
    database::FormulaKeyIndex index(keys);
    int added = 0;
    for (int e = 20000; e < 60000; ++e)
      for (int s = 0; s < 10; ++s) {
        const database::FormulaKey key = KeyOf(e, s);
        if (!index.Contains(key)) index.Add(key), ++added;
      }
    benchmark::DoNotOptimize(added);
  }
  state.SetItemsProcessed(state.iterations());
}

class NoExit final : public core::ProgramExit {
 public:
  void Exit(int) override {}
};

void BM_DeleteAllUserData(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / ("orbanth_touch_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "C" / "Corvane" / "RiVodi" / "DataBaseP");
  platform::fs::SetDriveRoot(root);
  core::DataFolder = "C:\\Corvane\\RiVodi";
  for (auto _ : state) benchmark::DoNotOptimize(database::InitializeUserData());
  state.SetItemsProcessed(state.iterations());
  platform::fs::SetDriveRoot({});
  std::filesystem::remove_all(root);
}

// The tick of a primary step: status, gauge target and limits; the prediction belongs to the
// screen's hook and is not part of this figure.
void BM_WeighingTick(benchmark::State& state) {
  core::TouchWeighingJobRecord job;
  core::ClearTouchWeighingJob(job);
  job.mode = core::kWeighFirstBatch;
  for (int p = 0; p < 15; ++p) job.colorantIndex[p] = p, job.target[p] = 10 + p, job.recipePercent[p] = 1 + p;
  instruments::WeighingSession::Hooks hooks;
  hooks.primaryName = [](int, int index) { return "COLORANT " + std::to_string(index); };
  instruments::WeighingSession session(job, hooks);
  session.Open();
  auto& s = session.mutable_state();
  s.function = instruments::kFunctionWeighing;
  s.step = 3;
  s.phase = 3;
  for (auto _ : state) {
    session.Tick();
    benchmark::DoNotOptimize(session.TakeRepaints());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>([](std::string_view) {}));
  core::ProgramExitService().Install(std::make_shared<NoExit>());
  benchmark::RegisterBenchmark("BM_RestoreKeyMatching", BM_RestoreKeyMatching)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_DeleteAllUserData", BM_DeleteAllUserData)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WeighingTick", BM_WeighingTick)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintTimeGoal(reporter, "BM_RestoreKeyMatching", "Restore/MZ-R key matching, 400,000 keys", 5.0);
  bench::PrintTimeGoal(reporter, "BM_DeleteAllUserData", "Delete all user data", 0.050);
  bench::PrintTimeGoal(reporter, "BM_WeighingTick", "Weighing tick (without prediction)", 0.020);
  return 0;
}
