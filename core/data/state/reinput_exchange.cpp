/*
 * Holds the Re-Input records and entry modes; each clear function prepares one record before a
 * caller fills it.
 */
#include "core/data/state/reinput_exchange.h"

#include <algorithm>
#include <iterator>

namespace core {

ReinputExchangeRecord ReinputExchange{};
ReinputAuxArgsRecord ReinputAuxArgs{};
ReinputSlotExchangeRecord ReinputSlotExchange{};
std::int32_t ReinputEntryMode = 0;
std::int32_t EditionReinputEntryMode = 0;

void ClearReinputExchange() {
  // Zeroing comes first, because done later it would overwrite the -1 identifiers. It also resets
  // the mark, so an earlier kReinputReentered does not linger.
  ReinputExchange = ReinputExchangeRecord{};
  std::fill(std::begin(ReinputExchange.ids), std::end(ReinputExchange.ids), -1);
  std::fill(std::begin(ReinputExchange.additive_ids), std::end(ReinputExchange.additive_ids), -1);
}

void ClearReinputSlotExchange() {
  ReinputSlotExchange = ReinputSlotExchangeRecord{};
  // The slot identifiers are 16-bit, unlike the 32-bit additive ones, hence the typed -1.
  std::fill(std::begin(ReinputSlotExchange.ids), std::end(ReinputSlotExchange.ids), std::int16_t{-1});
  std::fill(std::begin(ReinputSlotExchange.additive_ids), std::end(ReinputSlotExchange.additive_ids), -1);
}

}  // namespace core
