/*
 * Defines the start-up stage words, all waiting (0) at first.
 */
#include "core/data/state/startup_stage.h"

namespace core {

std::atomic<std::int32_t> StartupStage[kStartupStageWords] = {};
std::int32_t StartupBandPhase = 0;

}  // namespace core
