/*
 * Keeps the viewer's settings and maps its five pigment picks onto places in the shared Re-Input
 * record. The picks have no storage of their own, so a get returns what the last set stored only
 * while nothing else has written that record.
 */
#include "core/data/state/gamut_state.h"

#include "core/data/formula_types.h"
#include "core/data/state/reinput_exchange.h"

namespace core {

GamutViewStateRecord GamutViewState;

GamutSelection GamutPigments() {
  const std::int32_t* ids = ReinputExchange.ids;
  return {{ids[0], ids[1], ids[2]}, ids[kMetallicSlot0], ids[kPearlSlot0]};
}

void SetGamutPigments(const GamutSelection& selection) {
  // Only these five places are written; the other ids in the record keep their values.
  std::int32_t* ids = ReinputExchange.ids;
  for (int k = 0; k < 3; ++k) ids[k] = selection.absorption[k];
  ids[kMetallicSlot0] = selection.metallic;
  ids[kPearlSlot0] = selection.pearl;
}

}  // namespace core
