/*
 * Defines the state shared by the database control windows; it starts zeroed unless its type sets
 * defaults, and ClearSampleSnapshot empties the one sample kept for display and export.
 */
#include "database/store/control_state.h"

#include <algorithm>
#include <cstring>

namespace database {

DBControlStateRecord DBControlState;
std::int32_t DBAppendMode = 0;
std::int32_t DBReadingFolderCount = 0;
std::int32_t UserDbEditMode = 0;
std::int32_t DbOpenedFromMeasurement = 0;
std::int32_t DbBusyState = 0;
SampleSnapshotRecord SampleSnapshot;
std::int32_t MakerListIndex[1000];
char MakerListKeys[kMakerListKeys][13];
std::int32_t MakerListSelection = 0;
std::int16_t WorkMakerSelection[200];
std::int16_t WorkSolidKind[200];
std::int32_t CandidatesLoaded = 0;

void ClearSampleSnapshot() {
  std::memset(&SampleSnapshot, 0, sizeof SampleSnapshot);
  // Zero is a usable identifier, so after the memset the identifier arrays need -1; otherwise an
  // empty snapshot would name item 0 in every slot.
  std::fill(std::begin(SampleSnapshot.formula.Ids), std::end(SampleSnapshot.formula.Ids), -1);
  std::fill(std::begin(SampleSnapshot.additiveIds), std::end(SampleSnapshot.additiveIds), std::int16_t{-1});
  std::fill(std::begin(SampleSnapshot.slots.Ids), std::end(SampleSnapshot.slots.Ids), std::int16_t{-1});
}

}  // namespace database
