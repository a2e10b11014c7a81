// Time of the parameter accuracy check over 200 works of ten history steps each, on the
// optics tests' colorant set: half the works with a measured history (their first batch is
// predicted), half without (their first candidate is). The check reads each work's ten step
// records and its output 0 only; against one two-coat reflectance prediction.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/state/calculation_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "engine/recipe/parameter_accuracy.h"

namespace {

namespace st = engine::testing;

// Times engine::CheckParameterAccuracy beside one SimulateReflectanceByCoatType call and prints
// the ratio. The check takes no arguments, so its input is global state: BuildWorks fills
// core::WorkTable, writes a history and an output file to a temporary folder and points
// DataPathTable at them. Both benchmarks call BuildWorks before their timed loop, so whichever
// runs first pays for the setup, untimed. main reads the times back from the reporter after the
// runs.
constexpr std::size_t kHistoryBytes = core::kHistoryRecordSize, kOutputBytes = core::kOutputRecordSize;

// Id -1 marks a slot as empty, so the slots are filled with it before three are set. The amounts
// cycle with periods 7 and 5, so works repeat a formula only every 35: work 8 gets 3.0 blue and
// 4.0 yellow.
core::GroupedFormula FormulaOf(int w) {
  core::GroupedFormula f{};
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  f.Ids[0] = st::kBlue, f.Amounts[0] = 2.0 + w % 7;
  f.Ids[1] = st::kYellow, f.Amounts[1] = 1.0 + w % 5;
  f.Ids[core::kMetallicSlot0] = st::kAluminium, f.Amounts[core::kMetallicSlot0] = 10.0;
  return f;
}

// Writes one fixed-size record at index x size, zero except for the formula and, in a history
// record, the status.
void Put(std::fstream& file, std::size_t size, std::uint64_t index, const core::GroupedFormula& f, int status) {
  std::vector<char> record(size, 0);
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    // The byte offsets must agree with the record layout that the check reads: 4-byte ids from
    // 2800, 8-byte amounts from 2864. Slot 1 lands at 2804 and 2872.
    std::memcpy(record.data() + 2800 + 4 * i, &f.Ids[i], 4);
    std::memcpy(record.data() + 2864 + 8 * i, &f.Amounts[i], 8);
  }
  if (size == kHistoryBytes) std::memcpy(record.data() + 2988, &status, 4);
  file.seekp(static_cast<std::streamoff>(index * size));
  file.write(record.data(), static_cast<std::streamsize>(size));
}

// 200 works in a folder of their own.
void BuildWorks() {
  // The library may call a benchmark function several times while it settles the iteration count;
  // the flag keeps the files and works from being built again.
  static bool built = false;
  if (built) return;
  built = true;
  st::BuildKnownState();
  core::BaseDataReady.store(1);
  const auto folder = std::filesystem::temp_directory_path() / ("orbanth_accuracy_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  core::DataPathTable.HSTdataPath = (folder / "HSTdata.dat").string();
  core::DataPathTable.OPTdataPath = (folder / "OPTdata.dat").string();
  std::ofstream(core::DataPathTable.HSTdataPath, std::ios::binary).close();
  // Room for 200 works x 10 steps. The empty file is created first because resize_file, and later
  // the in|out open, need one that exists; the added bytes read as zero.
  std::filesystem::resize_file(core::DataPathTable.HSTdataPath, 2000 * kHistoryBytes);
  std::ofstream(core::DataPathTable.OPTdataPath, std::ios::binary).close();
  // Room for 200 works x 100 outputs each.
  std::filesystem::resize_file(core::DataPathTable.OPTdataPath, 20000ull * kOutputBytes);
  std::fstream history(core::DataPathTable.HSTdataPath, std::ios::binary | std::ios::in | std::ios::out);
  std::fstream outputs(core::DataPathTable.OPTdataPath, std::ios::binary | std::ios::in | std::ios::out);
  for (int w = 0; w < core::kWorkCount; ++w) {
    core::WorkRecord& work = core::WorkTable[w];
    std::snprintf(work.Name, sizeof work.Name, "demo %03d", w);
    work.CoatType = 0;
    work.SubstrateSpectra = core::WorkTable[0].SubstrateSpectra;
    const core::GroupedFormula f = FormulaOf(w);
    engine::SimulateReflectanceByCoatType(engine::GroupsOf(f), work.TargetSpectra, work.SubstrateSpectra, 0);
    // Lifts the target 2 % above the formula's own prediction, so the two spectra being compared
    // are not identical.
    for (auto& s : work.TargetSpectra)
      for (double& v : s) v *= 1.02;
    // Even works get all ten steps: work 4 fills history records 40 to 49. Odd works leave their
    // history zeroed and get output 0 only: work 3 writes output record 300.
    if (w % 2 == 0) {
      for (int s = 0; s < 10; ++s) Put(history, kHistoryBytes, w * 10 + s, f, 2);
    } else {
      Put(outputs, kOutputBytes, static_cast<std::uint64_t>(w) * 100, f, 0);
    }
  }
}

void BM_AccuracyCheck(benchmark::State& state) {
  BuildWorks();
  int compared = 0;
  for (auto _ : state) {
    const engine::AccuracyCheckResult r = engine::CheckParameterAccuracy();
    compared = r.count;
    benchmark::DoNotOptimize(r.total);
  }
  state.counters["works"] = compared;
  state.SetItemsProcessed(state.iterations());
}

void BM_TwoCoatReflectance(benchmark::State& state) {
  BuildWorks();
  const core::GroupedFormula f = FormulaOf(3);
  core::AngleSpectra out{};
  for (auto _ : state) {
    engine::SimulateReflectanceByCoatType(engine::GroupsOf(f), out, core::WorkTable[0].SubstrateSpectra, 0);
    benchmark::DoNotOptimize(out[0][0]);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AccuracyCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoCoatReflectance);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"works"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double check = reporter.TimeOf("BM_AccuracyCheck"), reflect = reporter.TimeOf("BM_TwoCoatReflectance");
  // An upper bound worked out from the record sizes, not a measured figure: ten history records
  // and one output for each of 200 works.
  const double read_mb = (200.0 * 10 * kHistoryBytes + 200.0 * kOutputBytes) / 1e6;
  // A benchmark filter can leave either time out; both must be positive before the division. The
  // times are in seconds, hence the factor 1e3 for milliseconds.
  if (check > 0.0 && reflect > 0.0)
    std::printf(
        "\naccuracy check over 200 works of ten steps: %.1f ms (goal under 1 s: %s), %.0f x one two-coat "
        "reflectance; at most %.1f MB read\n",
        check * 1e3, check < 1.0 ? "met" : "missed", check / reflect, read_mb);
  benchmark::Shutdown();
  return 0;
}
