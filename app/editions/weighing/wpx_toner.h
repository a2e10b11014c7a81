#pragma once
// The weighing edition's automatic toner addition ("Update"): a correction of the shown step
// that may add colorants the formula does not hold yet. Which colorants may be added comes
// from each colorant's usage string (its "Info." attribute) at the position of the work's
// coat type and layer; a colorant whose linked colorant ("Parent") is already in the formula
// is not added. The correction worker of the work's coat type does the rest.

#include <functional>
#include <string_view>

#include "core/data/work_tables.h"

namespace app {

// The refusals before the addition starts, in their order.
enum class WpxTonerRefusal { kNone, kNotFromC1, kNotCalculated };
WpxTonerRefusal WpxTonerRefusalAt(int step);
std::string_view WpxTonerRefusalText(WpxTonerRefusal refusal, int language);

// The work's eight selection tables from the usage strings: cleared, then 1 where the
// colorant's usage character at the position of the work's coat type is '1' or '2'.
void WpxSelectTonerColorants(int work);
// The linked-colorant tables from the primary data (-1 none).
void WpxLoadLinkedColorants();
// Occupied places of a step's formula: the 15 slots for the slot coat types, else the six
// absorption places and the three of each effect group.
int WpxOccupiedPlaces(const core::HistoryRecord& h, int coat_type);

// The shown candidate's identification texts and level-code block, which the correction
// overwrites and output 0 takes back.
struct WpxSavedHeader {
  char texts[5][64] = {};
  std::uint8_t level[20] = {};
};
WpxSavedHeader WpxSaveHeader(const core::OutputRecord& o);
void WpxRestoreHeader(const WpxSavedHeader& saved, core::OutputRecord& o);

enum class WpxTonerPrepared { kReady, kNoSpace, kNoToner };
// The addition of the current work up to the worker's start: its correction type, the
// selection, the correction set-up (`prepare`, mode 1) and the room check; when there is room
// the initial conditions, "Append with Limit" and the cleared additions of the shown step.
WpxTonerPrepared WpxPrepareToner(int work, const std::function<bool(int)>& prepare);
std::string_view WpxTonerNoRoomText(WpxTonerPrepared prepared, int language);

// After the worker: output 0 becomes the shown candidate with its saved header, and the
// shown step (above the first batch) takes output 0's formula, prediction and batch weights.
// True when the step holds more colorants than the trial before it.
bool WpxFinishToner(int work, const WpxSavedHeader& saved);
std::string_view WpxTonerNotAppendedText(int language);

}  // namespace app
