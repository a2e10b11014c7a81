/*
 * Keeps the selection, scroll and option state of the two measured-data lists between dialogs, and
 * gives access to image paths stored inside MeasurementResult.
 */
#include "core/data/state/measured_lists.h"

#include <algorithm>
#include <cstring>

#include "core/data/state/measurement_exchange.h"

namespace core {

std::int8_t MeasureSetMarks[kMeasuredListMarkRoom];
std::int32_t MeasureListTop = 0;
std::int32_t MeasureListSelectMode = 0;
// Starts at -1 because 0 is a valid record position.
std::int32_t MeasureListAnchor = -1;
std::int8_t MeasureListItems[9];
std::int32_t MeasureListScrollMode = 1;
std::int32_t MeasureListLoaded = -1;

std::int8_t MatchFileMarks[kMeasuredListMarkRoom];
std::int32_t MatchListTop = 0;
std::int32_t MatchListSelectMode = 0;
std::int32_t MatchListScrollMode = 1;
std::int8_t MatchListItems[10];
std::int32_t MatchListSource = 0;
std::int32_t MatchListPicks[kMatchListPickCount];
std::int32_t MatchListPickSteps[kMatchListPickCount];

std::int32_t ExportTerms[20];
std::int32_t ExportContinuous = 0;
std::int32_t ExportOneLine = 0;
std::int32_t ExportBitmapTerms[5];

std::int32_t IdDialogMode = 0;
std::uint8_t IdDialogRecord[measure_codec::set::kSize];
std::int32_t IdDialogImageChanged = 0;

MeasurementAreasRecord MeasurementAreas;
ReadingFileListRecord ReadingFileList;
std::int32_t CategorySwitches[kFileCategories];

void ClearMeasurementAreas() { std::memset(&MeasurementAreas, 0, sizeof MeasurementAreas); }

char* MeasurementImagePath(int entry) {
  if (entry < 1 || entry > 5) return nullptr;
  // Each path spans two consecutive texts: entry 1 starts at text 0, entry 5 at text 8. The caller
  // gets a pointer into the result itself, so clearing the result empties the path.
  return &MeasurementResult.Texts[2 * (entry - 1)][0];
}

// The array reference carries the full size, so the ten spare marks are cleared too.
void ClearMarks(std::int8_t (&marks)[kMeasuredListMarkRoom]) { std::fill(std::begin(marks), std::end(marks), 0); }

}  // namespace core
