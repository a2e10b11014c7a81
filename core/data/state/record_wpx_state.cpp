/*
 * Static storage for 100 candidate kind words, zero until a search fills them.
 */
#include "core/data/state/record_wpx_state.h"

namespace core {

std::int16_t CandidateKindWord[100];

}  // namespace core
