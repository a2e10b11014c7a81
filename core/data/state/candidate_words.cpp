/*
 * Defines the words shared by the candidate lists. All start at zero, which selects the
 * reflectance view from the first entry until a list sets them.
 */
#include "core/data/state/candidate_words.h"

namespace core {

std::int32_t CandidatePageFirst = 0;
std::int32_t CandidateChosen = 0;
std::int32_t CandidateCount = 0;
std::int32_t CandidateStepMarks[kHistorySteps] = {};
std::int32_t TargetPictureLoaded = 0;
std::int32_t ColumnPictureLoaded = 0;
std::int32_t CandidateViewKind = 0;
std::int32_t CandidateAngleOffset = 0;
std::int32_t CandidateImageIndex = 0;
std::int32_t CandidateScrollLast[2] = {};
std::int32_t CandidateExportOptions[kCandidateExportOptions] = {};
std::int32_t CandidateExportSelection[kOutputCount] = {};
std::int32_t CandidatePanelMode[3] = {};
std::int32_t TabletOptionSwitches[kTabletOptionSwitches] = {};
std::int32_t TabletOptionA = 0;
std::int32_t TabletOptionB = 0;
// The combo code is the index, so type free, code 9, takes the last of the ten entries.
std::int32_t CoatTypeChoices[kCoatTypeChoices] = {};
std::int32_t TabletCalculationEnabled = 0;
std::int32_t AmountDisplayMode = 0;
std::int32_t DifferenceViewMode = 0;
std::int32_t WeighingMode = 0;

}  // namespace core
