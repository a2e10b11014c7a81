#include "engine/optics/basedata/base_data.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "core/data/colorant_tables.h"
#include "engine/optics/basedata/base_data_stages.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/reference_correction.h"

namespace engine {

std::int32_t BaseDataReady = 0;

namespace {

// The calibration readings a run rewrites, as the last load left them.
struct LoadedReadings {
  core::AngleSpectra substrate_w, substrate_b, clear_w, clear_b;
  core::AngleSpectra cl_level_w[core::kColorantSlots][3], cl_level_b[core::kColorantSlots][3];
  core::AngleSpectra cl_step_w[core::kColorantSlots][7], cl_step_b[core::kColorantSlots][7];
  core::AngleSpectra cl_mix_w[core::kColorantSlots][2], cl_mix_b[core::kColorantSlots][2];
  core::AngleSpectra effect_level_w[2][core::kColorantSlots][3], effect_level_b[2][core::kColorantSlots][3];
  core::AngleSpectra effect_mix_w[2][core::kColorantSlots][2], effect_mix_b[2][core::kColorantSlots][2];
  core::AngleSpectra ff_level_w[core::kColorantSlots][3], ff_level_b[core::kColorantSlots][3];
  core::AngleSpectra ff_step_w[core::kColorantSlots][7], ff_step_b[core::kColorantSlots][7];
};

LoadedReadings loaded;  // static storage: some 16 MB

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

void Blocks(Block (&out)[kBlocks]) {
  int i = 0;
  out[i++] = Pair(core::StdSubstrateSpectraW, loaded.substrate_w);
  out[i++] = Pair(core::StdSubstrateSpectraB, loaded.substrate_b);
  out[i++] = Pair(core::ReferencePanelSpectraW, loaded.clear_w);
  out[i++] = Pair(core::ReferencePanelSpectraB, loaded.clear_b);
  out[i++] = Pair(core::ClLevelSpectraW, loaded.cl_level_w);
  out[i++] = Pair(core::ClLevelSpectraB, loaded.cl_level_b);
  out[i++] = Pair(core::ClStepSpectraW, loaded.cl_step_w);
  out[i++] = Pair(core::ClStepSpectraB, loaded.cl_step_b);
  out[i++] = Pair(core::ClEbSpectraW, loaded.cl_mix_w);
  out[i++] = Pair(core::ClEbSpectraB, loaded.cl_mix_b);
  for (int e = 0; e < 2; ++e) {
    out[i++] = Pair(core::EffectTables[e].LevelSpectraW, loaded.effect_level_w[e]);
    out[i++] = Pair(core::EffectTables[e].LevelSpectraB, loaded.effect_level_b[e]);
    out[i++] = Pair(core::EffectTables[e].EbSpectraW, loaded.effect_mix_w[e]);
    out[i++] = Pair(core::EffectTables[e].EbSpectraB, loaded.effect_mix_b[e]);
  }
  out[i++] = Pair(core::FfLevelSpectraW, loaded.ff_level_w);
  out[i++] = Pair(core::FfLevelSpectraB, loaded.ff_level_b);
  out[i++] = Pair(core::FfStepSpectraW, loaded.ff_step_w);
  out[i++] = Pair(core::FfStepSpectraB, loaded.ff_step_b);
  assert(i == kBlocks);
}

// A 64-bit fingerprint of the readings in the colorant tables.
std::uint64_t HashReadings() {
  Block blocks[kBlocks];
  Blocks(blocks);
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const Block& block : blocks) {
    const unsigned char* p = static_cast<const unsigned char*>(block.table);
    for (std::size_t i = 0; i + 8 <= block.bytes; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      h ^= w;
      h *= 0x100000001b3ULL;
      h ^= h >> 29;
    }
  }
  return h;
}

void SaveLoadedReadings() {
  Block blocks[kBlocks];
  Blocks(blocks);
  for (const Block& block : blocks) std::memcpy(block.copy, block.table, block.bytes);
}

void RestoreLoadedReadings() {
  Block blocks[kBlocks];
  Blocks(blocks);
  for (const Block& block : blocks) std::memcpy(block.table, block.copy, block.bytes);
}

// Whether `loaded` holds a load, and the fingerprint of the readings as the last finished
// run left them (valid only with `conditioned_valid`).
bool loaded_valid = false;
bool conditioned_valid = false;
std::uint64_t conditioned_hash = 0;

// Puts the readings as loaded into the colorant tables: from the copy when the tables
// still hold what the last run left (no reload since), else the tables are a new load
// and become the copy.
void StartFromLoadedReadings() {
  if (loaded_valid && conditioned_valid && HashReadings() == conditioned_hash) {
    RestoreLoadedReadings();
  } else {
    SaveLoadedReadings();
    loaded_valid = true;
  }
  conditioned_valid = false;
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

// Raises BaseDataInProgress and switches the reference correction off for as long as it
// lives, whichever way the run ends.
class RunFlags {
 public:
  RunFlags() : saved_switch_(ReferenceCorrectionSwitch) {
    ReferenceCorrectionSwitch = 0;
    BaseDataInProgress = 1;
  }
  ~RunFlags() {
    BaseDataInProgress = 0;
    ReferenceCorrectionSwitch = saved_switch_;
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

bool RecalculateOpticalConstants(const BaseDataStopCheck& stop_requested) {
  StartFromLoadedReadings();
  ClearDriverTables();
  bool finished;
  {
    RunFlags flags;
    detail::BaseDataRun run;
    detail::PrepareBaseDataRun(run);
    run.stop_check = &stop_requested;
    finished = RunStages(run);
  }
  if (finished) {
    conditioned_hash = HashReadings();
    conditioned_valid = true;
  } else {
    // A stopped run leaves half-conditioned readings; the load is put back as it was.
    RestoreLoadedReadings();
  }
  return finished;
}

bool CalculateBaseData(const BaseDataStopCheck& stop_requested) {
  const bool finished = RecalculateOpticalConstants(stop_requested);
  BaseDataReady = finished ? 1 : 0;
  return finished;
}

bool CalculateBaseData(std::stop_token stop) {
  return CalculateBaseData(BaseDataStopCheck([&stop] { return stop.stop_requested(); }));
}

void CalculateBaseData() { CalculateBaseData(BaseDataStopCheck{}); }

void RecalculateSolidOpticalConstants() {
  // The pass changes the conditioned readings a little (dips smoothed, floors): when they
  // were a finished run's, they are recorded again so the next run still starts from the load.
  const bool was_conditioned = conditioned_valid && loaded_valid && HashReadings() == conditioned_hash;
  {
    RunFlags flags;
    detail::RunSecondSolidPass();
  }
  if (was_conditioned) conditioned_hash = HashReadings();
}

}  // namespace engine
