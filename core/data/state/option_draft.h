#pragma once
// The pending values of the option dialogs: loaded completely when one opens, committed only
// by its OK, so that an option an edition does not show stays as it was.

#include <cstdint>

namespace core {

struct OptionDraftRecord {
  std::int32_t instrumentModel = 0;  // -1 none
  std::int32_t scaleModel = 0;
  std::int32_t language = 0;
  std::int32_t paintSystem = 0;
  std::int32_t indicatorStyle = 0;
  std::int32_t instrumentPort = 0;  // 0 = COM 1
  std::int32_t scalePort = 0;
  std::int32_t decimals = 0;  // 0 one decimal, 1 two
  std::int32_t costPick[4] = {};
  std::int16_t addressOctets[4] = {};
  std::int16_t wifiOn = 0;
  std::int32_t availablePaintLines[4] = {};  // paint-line number + 1, 0 empty
  // The weighing edition's own: 0 REMAKE, 1 APPEND; the two start quantities; and per cost
  // list entry its (category, colorant), -1, -1 when free.
  std::int32_t correctionMethod = 0;
  std::int32_t quantity1 = 0;
  std::int32_t quantity2 = 0;
  std::int32_t costListMap[400][2] = {};
};
extern OptionDraftRecord OptionDraft;

}  // namespace core
