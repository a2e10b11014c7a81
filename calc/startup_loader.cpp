#include "calc/startup_loader.h"

#include <utility>

#include "appearance/colorant_mixing_loci.h"
#include "calc/calc_worker.h"
#include "core/colour/gamut_solids.h"
#include "core/data/records/cost_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/startup_stage.h"
#include "core/data/work_tables.h"
#include "database/store/entry_registration.h"
#include "engine/optics/basedata/base_data.h"

namespace calc {

namespace {

void Mark(int word, std::int32_t value) { core::StartupStage[word].store(value, std::memory_order_release); }

}  // namespace

StartupLoads SystemStartupLoads() {
  StartupLoads loads;
  loads.work_data = [](std::stop_token) { return core::AccessWorkFiles(core::kWorkFilesRead, core::CurrentWork) == 0; };
  // The optical constants are called current by the next stage as it finishes, not here: loaded
  // primary data alone do not make them so, and a failed calculation must leave them stale.
  loads.primary_data = [](std::stop_token) { return core::LoadAllPrimaryData() == 0; };
  loads.optical_constants = [](std::stop_token stop) { return engine::CalculateBaseData(stop); };
  // Without a standard metallic or black the loci keep their tables: that is no failure of
  // the stage, whose builds have nothing to report.
  loads.gamut = [](std::stop_token) {
    appearance::BuildColorantMixingLoci();
    core::BuildOptimalColourSolid();
    core::BuildDisplayGamutSolid();
    core::BuildModelColourGrid();
    return true;
  };
  loads.database_index = [](std::stop_token) {
    const bool index = database::ManageDatabaseEntry(4, 0, 0) == 0;
    return core::AccessCostData(core::kCostRead) == 0 && index;
  };
  return loads;
}

void RunStartupLoads(std::stop_token stop, const StartupLoads& loads) {
  for (int k = 0; k < core::kStartupStageWords; ++k) Mark(k, core::kStageWaiting);
  const std::function<bool(std::stop_token)>* stages[5] = {
      &loads.work_data, &loads.primary_data, &loads.optical_constants, &loads.gamut, &loads.database_index};
  for (int k = 0; k < 5; ++k) {
    if (stop.stop_requested()) return Mark(core::kStartupLoaderWord, core::kLoaderStopped);
    Mark(k, core::kStageRunning);
    const bool loaded = *stages[k] && (*stages[k])(stop);
    // A stage cut short by a stop is neither done nor failed: it did not finish.
    if (stop.stop_requested()) return Mark(core::kStartupLoaderWord, core::kLoaderStopped);
    Mark(k, loaded ? core::kStageDone : core::kStageFailed);
  }
  // The database master data are the window's to build once the loader has ended.
  Mark(5, core::kStageRunning);
  Mark(5, core::kStageDone);
  // Published with the loader's end: a window reads the flag once it has seen that word.
  core::MeasureConditions.Started = 1;
  Mark(core::kStartupLoaderWord, core::kStageDone);
}

void StartupLoadThread(std::stop_token stop, int /*threads*/) { RunStartupLoads(stop, SystemStartupLoads()); }

bool StartStartupLoader(StartupLoads loads) {
  if (!StartCalcWorker([loads = std::move(loads)](std::stop_token stop) { RunStartupLoads(stop, loads); }))
    return false;
  // The loader never writes CalcStatus: the window's 999 stays until the window ends start-up.
  core::CalcProgressBlock.CalcStatus.store(kCalcStartupLoading, std::memory_order_relaxed);
  return true;
}

}  // namespace calc
