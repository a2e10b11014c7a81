#pragma once
// The calibration readings as the last finished base-data run conditioned them, kept apart
// from the colorant tables so that those always hold the primary data as loaded (a save
// writes them back to the files). The reflectance models read the readings through the
// accessors below: during a run they give the colorant tables themselves, which the run's
// stages condition in place and predict with; otherwise the conditioned copies, once a
// run has finished on the current load.

#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/optical_tables.h"

namespace engine {

// Every calibration reading a base-data run conditions, in the colorant tables' shapes.
struct ReadingTables {
  decltype(core::StdSubstrateSpectraW) substrate_w, substrate_b, clear_w, clear_b;
  decltype(core::ClLevelSpectraW) cl_level_w, cl_level_b;
  decltype(core::ClStepSpectraW) cl_step_w, cl_step_b;
  decltype(core::ClEbSpectraW) cl_mix_w, cl_mix_b;
  decltype(core::EffectColorantTables::LevelSpectraW) effect_level_w[2], effect_level_b[2];
  decltype(core::EffectColorantTables::EbSpectraW) effect_mix_w[2], effect_mix_b[2];
  decltype(core::FfLevelSpectraW) ff_level_w, ff_level_b;
  decltype(core::FfStepSpectraW) ff_step_w, ff_step_b;
};

// Static storage (some 16 MB), written only by the base-data run.
extern ReadingTables ConditionedReadings;
// True once a run finished (and until a stopped run or DiscardConditionedReadings).
extern bool ConditionedReadingsValid;

// Drops the conditioned copies, for callers that write new primary data into the tables
// and predict from them without a run.
inline void DiscardConditionedReadings() { ConditionedReadingsValid = false; }

inline bool ReadingsFromColorantTables() {
  return core::BaseDataInProgress.load(std::memory_order_relaxed) != 0 || !ConditionedReadingsValid;
}

#define ENGINE_CONDITIONED_READING(Name, member)                                   \
  inline const decltype(core::Name)& Conditioned##Name() {                         \
    return ReadingsFromColorantTables() ? core::Name : ConditionedReadings.member; \
  }
ENGINE_CONDITIONED_READING(StdSubstrateSpectraW, substrate_w)
ENGINE_CONDITIONED_READING(StdSubstrateSpectraB, substrate_b)
ENGINE_CONDITIONED_READING(ReferencePanelSpectraW, clear_w)
ENGINE_CONDITIONED_READING(ReferencePanelSpectraB, clear_b)
ENGINE_CONDITIONED_READING(ClLevelSpectraW, cl_level_w)
ENGINE_CONDITIONED_READING(ClLevelSpectraB, cl_level_b)
ENGINE_CONDITIONED_READING(ClStepSpectraW, cl_step_w)
ENGINE_CONDITIONED_READING(ClStepSpectraB, cl_step_b)
ENGINE_CONDITIONED_READING(ClEbSpectraW, cl_mix_w)
ENGINE_CONDITIONED_READING(ClEbSpectraB, cl_mix_b)
ENGINE_CONDITIONED_READING(FfLevelSpectraW, ff_level_w)
ENGINE_CONDITIONED_READING(FfLevelSpectraB, ff_level_b)
ENGINE_CONDITIONED_READING(FfStepSpectraW, ff_step_w)
ENGINE_CONDITIONED_READING(FfStepSpectraB, ff_step_b)
#undef ENGINE_CONDITIONED_READING

// The effect tables' readings; category 0 metallic, 1 pearl.
#define ENGINE_CONDITIONED_EFFECT_READING(Name, member)                                                             \
  inline const decltype(core::EffectColorantTables::Name)& ConditionedEffect##Name(int category) {                  \
    return ReadingsFromColorantTables() ? core::EffectTables[category].Name : ConditionedReadings.member[category]; \
  }
ENGINE_CONDITIONED_EFFECT_READING(LevelSpectraW, effect_level_w)
ENGINE_CONDITIONED_EFFECT_READING(LevelSpectraB, effect_level_b)
ENGINE_CONDITIONED_EFFECT_READING(EbSpectraW, effect_mix_w)
ENGINE_CONDITIONED_EFFECT_READING(EbSpectraB, effect_mix_b)
#undef ENGINE_CONDITIONED_EFFECT_READING

}  // namespace engine
