/*
 * Defines the merge run's shared words, starting idle at step 0 with empty texts.
 */
#include "core/data/state/merge_state.h"

namespace core {

std::int16_t MergeStep = 0;
std::int16_t MergeBusy = 0;
char MergeCommandText[kMergeCommandTextSize] = {};
char ConditionTable[kConditionRows][kConditionRowSize] = {};
DBCheckAutoParamsRecord DBCheckAutoParams;

}  // namespace core
