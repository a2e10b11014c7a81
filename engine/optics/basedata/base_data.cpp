#include "engine/optics/basedata/base_data.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "core/data/tables/colorant_tables.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/optical_tables.h"
#include "platform/thread/thread.h"

namespace engine {

namespace {

// The calibration readings a run rewrites, as the last load left them.
ReadingTables loaded;  // static storage: some 16 MB

struct Block {
  void* table;
  void* copy;
  std::size_t bytes;
};

template <typename T>
Block Pair(T& table, T& copy) {
  return {static_cast<void*>(&table), static_cast<void*>(&copy), sizeof(T)};
}

constexpr int kBlocks = 22;

// The colorant tables' readings paired with their places in `copy`.
void Blocks(Block (&out)[kBlocks], ReadingTables& copy) {
  int i = 0;
  out[i++] = Pair(core::StdSubstrateSpectraW, copy.substrate_w);
  out[i++] = Pair(core::StdSubstrateSpectraB, copy.substrate_b);
  out[i++] = Pair(core::ReferencePanelSpectraW, copy.clear_w);
  out[i++] = Pair(core::ReferencePanelSpectraB, copy.clear_b);
  out[i++] = Pair(core::ClLevelSpectraW, copy.cl_level_w);
  out[i++] = Pair(core::ClLevelSpectraB, copy.cl_level_b);
  out[i++] = Pair(core::ClStepSpectraW, copy.cl_step_w);
  out[i++] = Pair(core::ClStepSpectraB, copy.cl_step_b);
  out[i++] = Pair(core::ClEbSpectraW, copy.cl_mix_w);
  out[i++] = Pair(core::ClEbSpectraB, copy.cl_mix_b);
  for (int e = 0; e < 2; ++e) {
    out[i++] = Pair(core::EffectTables[e].LevelSpectraW, copy.effect_level_w[e]);
    out[i++] = Pair(core::EffectTables[e].LevelSpectraB, copy.effect_level_b[e]);
    out[i++] = Pair(core::EffectTables[e].EbSpectraW, copy.effect_mix_w[e]);
    out[i++] = Pair(core::EffectTables[e].EbSpectraB, copy.effect_mix_b[e]);
  }
  out[i++] = Pair(core::FfLevelSpectraW, copy.ff_level_w);
  out[i++] = Pair(core::FfLevelSpectraB, copy.ff_level_b);
  out[i++] = Pair(core::FfStepSpectraW, copy.ff_step_w);
  out[i++] = Pair(core::FfStepSpectraB, copy.ff_step_b);
  assert(i == kBlocks);
}

void SaveReadings(ReadingTables& copy) {
  Block blocks[kBlocks];
  Blocks(blocks, copy);
  for (const Block& block : blocks) std::memcpy(block.copy, block.table, block.bytes);
}

void RestoreReadings(ReadingTables& copy) {
  Block blocks[kBlocks];
  Blocks(blocks, copy);
  for (const Block& block : blocks) std::memcpy(block.table, block.copy, block.bytes);
}

// Moves the conditioned readings out of the colorant tables into the models' copies and
// puts the load back.
void KeepConditionedReadings() {
  SaveReadings(ConditionedReadings);
  ConditionedReadingsValid = true;
  RestoreReadings(loaded);
}

template <typename T>
void Zero(T& t) {
  std::memset(static_cast<void*>(&t), 0, sizeof t);
}

void ClearDriverTables() {
  Zero(ClearLayerScatterTable), Zero(ClearLayerAbsorbTable), Zero(ClearLayerDensityTable);
  Zero(AbsorptionScatterTable), Zero(AbsorptionAbsorbTable);
  Zero(SolidScatterTable), Zero(SolidAbsorbTable);
  Zero(AbsorptionDensityTable);
  Zero(SolidScatterOverWhiteTable), Zero(SolidAbsorbOverWhiteTable);
  Zero(SolidScatterOverBlackTable), Zero(SolidAbsorbOverBlackTable);
  Zero(MetallicMixDeviationOverWhiteTable), Zero(MetallicMixDeviationOverBlackTable);
}

// Raises core::BaseDataInProgress and switches the reference correction off for as long as it
// lives, whichever way the run ends.
class RunFlags {
 public:
  RunFlags() : saved_switch_(core::ReferenceCorrectionSwitch.load(std::memory_order_relaxed)) {
    core::ReferenceCorrectionSwitch.store(0, std::memory_order_relaxed);
    core::BaseDataInProgress.store(1, std::memory_order_relaxed);
  }
  ~RunFlags() {
    core::BaseDataInProgress.store(0, std::memory_order_relaxed);
    core::ReferenceCorrectionSwitch.store(saved_switch_, std::memory_order_relaxed);
  }
  RunFlags(const RunFlags&) = delete;
  RunFlags& operator=(const RunFlags&) = delete;

 private:
  std::int32_t saved_switch_;
};

bool RunStages(detail::BaseDataRun& run) {
  using namespace detail;
  // "CLEAR LAYER CALCULATING."
  ConditionPrimaryData(run);
  if (run.Stop()) return false;
  ComputeClearLayerConstants(run);
  if (run.Stop()) return false;
  ComputeAbsorptionRInfinity(run);
  if (run.Stop()) return false;
  // "ABSORPTION DATA COLCULATING."
  ComputeAbsorptionLevelConstants(run);
  if (run.Stop()) return false;
  // "AbsorptionS DATA COLCULATING."
  ComputeFlopControlConstants(run);
  if (run.Stop()) return false;
  // "ABSORPTION SOLID DATA COLCULATING."
  ComputeSolidConstants(run);
  if (run.Stop()) return false;
  // "METALLIC DATA CALCULATING."
  ComputeMetallicConstants(run);
  if (run.Stop()) return false;
  // "PEARLE DATA CALCULATING."
  ComputePearlConstants(run);
  if (run.Stop()) return false;
  ComputeMixDeviation(run);
  if (run.Stop()) return false;
  ComputeFlopLevelCoefficients(run);
  if (run.Stop()) return false;
  TakePanelSnapshot(run);
  return true;
}

}  // namespace

namespace detail {

void ForEachColorant(const BaseDataRun& run, int n, const std::function<void(int)>& task) {
  const int threads = std::min(run.threads, n);
  if (threads <= 1) {
    for (int c = 0; c < n; ++c) task(c);
    return;
  }
  std::atomic<int> next{0};
  auto share = [&] {
    for (int c; (c = next.fetch_add(1, std::memory_order_relaxed)) < n;) task(c);
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (int t = 1; t < threads; ++t) {
      // A thread the system refuses leaves its share to the others.
      try {
        helpers.emplace_back(share);
      } catch (const std::system_error&) {
        break;
      }
    }
    share();
  }  // the joins order every task's writes before what follows
}

}  // namespace detail

bool RecalculateOpticalConstants(const BaseDataStopCheck& stop_requested, int threads) {
  // Outside a run the colorant tables always hold a load: the run starts from it.
  SaveReadings(loaded);
  ConditionedReadingsValid = false;
  ClearDriverTables();
  bool finished;
  {
    RunFlags flags;
    detail::BaseDataRun run;
    detail::PrepareBaseDataRun(run);
    run.threads = threads > 0 ? threads : platform::thread::MachineThreads();
    run.stop_check = &stop_requested;
    finished = RunStages(run);
  }
  if (finished) {
    KeepConditionedReadings();
  } else {
    // A stopped run leaves half-conditioned readings; the load is put back as it was.
    RestoreReadings(loaded);
  }
  return finished;
}

bool CalculateBaseData(const BaseDataStopCheck& stop_requested, int threads) {
  const bool finished = RecalculateOpticalConstants(stop_requested, threads);
  // The run's last store: a poller that sees it sees the finished tables.
  core::BaseDataReady.store(finished ? 1 : 0, std::memory_order_release);
  return finished;
}

bool CalculateBaseData(std::stop_token stop) {
  return CalculateBaseData(BaseDataStopCheck([&stop] { return stop.stop_requested(); }));
}

void CalculateBaseData() { CalculateBaseData(BaseDataStopCheck{}); }

void RecalculateSolidOpticalConstants() {
  // The pass works in the colorant tables on the conditioned readings of the last finished
  // run (or on the load when there is none); its result becomes the models' copies and the
  // load is put back.
  SaveReadings(loaded);
  if (ConditionedReadingsValid) RestoreReadings(ConditionedReadings);
  {
    RunFlags flags;
    detail::RunSecondSolidPass();
  }
  KeepConditionedReadings();
}

}  // namespace engine
