#pragma once
// The candidate lists' shared words (every edition's list uses the same ones; the painters
// read them directly). core::CandidateDialogMode beside them is the opener's. Set by the
// list when it opens and kept after it closes. User-interface thread only.

#include <cstdint>

#include "core/data/work_tables.h"

namespace core {

extern std::int32_t CandidatePageFirst;                 // entry of the first panel
extern std::int32_t CandidateChosen;                    // the entry OK adopts (a candidate row or a history step)
extern std::int32_t CandidateCount;                     // rows listed, for the editions that bound paging by it
extern std::int32_t CandidateStepMarks[kHistorySteps];  // history mode: working copy of the step marks
extern std::int32_t TargetPictureLoaded;                // the image view's last target and column loads: 1 loaded
extern std::int32_t ColumnPictureLoaded;
extern std::int32_t CandidateViewKind;       // 0 reflectance, 1 delta L*a*b*, 2 image, 3 delta Sa Si G, 4 value
extern std::int32_t CandidateAngleOffset;    // first geometry of the per-geometry lists
extern std::int32_t CandidateImageIndex;     // image variant of the views
extern std::int32_t CandidateScrollLast[2];  // last angle and image bar positions handled
inline constexpr int kCandidateExportOptions = 21;
extern std::int32_t CandidateExportOptions[kCandidateExportOptions];  // 0..6 and 20 are toggles
extern std::int32_t CandidateExportSelection[kOutputCount];           // 1 = framed for the exports
extern std::int32_t CandidatePanelMode[3];  // command-file edition: display mode of each panel
// The tablet edition's words, 0 in every run until the tablet window opens and sets them.
// Switches 0-4 and 18 show the window's buttons; 5 the cost line, 6 the Graph buttons, 7 the
// texture line of the lists; 15 the tablet master picker's figure; 19 and 20 the work's search
// texts that take the chosen car maker and colour code. The coat-type choices are by combo
// code (0 solid .. 4 multi-layer, 9 type free).
inline constexpr int kTabletOptionSwitches = 21;
extern std::int32_t TabletOptionSwitches[kTabletOptionSwitches];
extern std::int32_t TabletOptionA;  // the weighing painter and other edition-8 dialogs
extern std::int32_t TabletOptionB;  // the option dialog; the database and picker dialogs of edition 10
inline constexpr int kCoatTypeChoices = 10;
extern std::int32_t CoatTypeChoices[kCoatTypeChoices];
extern std::int32_t TabletCalculationEnabled;  // "Calculation" and "S.A.C." shown
// The weighing edition's list: 0 "Total", 1 per 1000 g, 2 "Append" amounts; the difference
// view of its panels; the edition's weighing mode (0 REMAKE, 1 APPEND).
extern std::int32_t AmountDisplayMode;
extern std::int32_t DifferenceViewMode;
extern std::int32_t WeighingMode;

}  // namespace core
