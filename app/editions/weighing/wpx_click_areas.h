#pragma once
// The click areas of the weighing edition's main picture (client pixels, bounds included,
// first match wins): for a released left button and for a double click.

#include <iterator>

#include "app/editions/weighing/wpx_ids.h"
#include "core/data/settings_block.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/picture_face.h"
#include "instruments/model_traits.h"

namespace app {

// Guards of the rows: a candidate (not a trial) shown; the user-database edit mode on; an
// instrument that delivers sparkle images; the coat types whose total boxes weigh a layer.
// Inline, as the demo data draw the face from the same table.
inline bool WpxCandidateShown() {
  return core::CurrentHistoryStep < 0 || core::CurrentHistoryStep >= core::kHistorySteps;
}
inline bool WpxInEditMode() { return core::UserDbEditMode == 1; }
inline bool WpxTextureViewModel() { return instruments::IsTriEffect(core::CurrentInstrumentModel); }
inline bool WpxWeighsSingleLayer() { return core::IsSingleLayerGrouped(engine::CurrentJob().CoatType); }
inline bool WpxWeighsThreeCoat() { return core::IsThreeCoat(engine::CurrentJob().CoatType); }
inline bool WpxWeighsLayered() {
  const int coat = engine::CurrentJob().CoatType;
  return core::IsLayeredGrouped(coat) || core::IsWorkSlotCoatType(coat);
}
inline bool WpxWeighsCandy() {
  const int coat = engine::CurrentJob().CoatType;
  return core::IsCandy(coat) || core::IsWorkSlotCoatType(coat);
}

// Single-click areas, each pressing its command. "Correct" searches and corrects a candidate and
// corrects a trial; the history pager says no during the user-database edit mode.
inline constexpr gui::ClickArea kWpxClickAreas[] = {
    {{157, 162, 386, 203}, wpx_ids::kType, nullptr, "Type"},
    {{672, 655, 794, 703}, wpx_ids::kSolid, nullptr, "Solid"},
    {{610, 336, 794, 383}, wpx_ids::kMetallic, nullptr, "Metallic"},
    {{823, 640, 953, 690}, wpx_ids::kSolidCcm, nullptr, "SOLID CCM"},
    {{7, 12, 36, 62}, wpx_ids::kNumber, nullptr, "No."},
    {{315, 12, 348, 33}, wpx_ids::kPreviousWork, nullptr, "<"},
    {{315, 41, 348, 62}, wpx_ids::kNextWork, nullptr, ">"},
    {{14, 630, 190, 702}, wpx_ids::kMeasureTarget, nullptr, "Target"},
    {{208, 630, 386, 702}, wpx_ids::kMeasureTrial, nullptr, "Trial"},
    {{542, 594, 663, 642}, wpx_ids::kSearchCorrection, &WpxCandidateShown, "Correct"},
    {{542, 594, 663, 642}, wpx_ids::kCorrection},
    {{542, 670, 663, 718}, wpx_ids::kCandidate, nullptr, "Candidate"},
    {{410, 594, 467, 642}, wpx_ids::kEditModeRefusal, &WpxInEditMode},
    {{410, 594, 467, 642}, wpx_ids::kPreviousHistory, nullptr, "<"},
    {{477, 594, 530, 642}, wpx_ids::kEditModeRefusal, &WpxInEditMode},
    {{477, 594, 530, 642}, wpx_ids::kNextHistory, nullptr, ">"},
    {{672, 670, 794, 718}, wpx_ids::kSolid, nullptr, "Solid"},
    {{1020, 9, 1087, 36}, wpx_ids::kPrint, nullptr, "Print"},
    {{1102, 9, 1169, 36}, wpx_ids::kOption, nullptr, "Option"},
    {{1186, 9, 1253, 36}, wpx_ids::kExit, nullptr, "Exit"},
    {{354, 12, 385, 62}, wpx_ids::kDataClear, nullptr, "Clear"},
    {{410, 655, 530, 703}, wpx_ids::kSearch, nullptr, "Search"},
    {{972, 640, 1126, 690}, wpx_ids::kHgWhite, nullptr, "HG WHITE"},
    {{410, 336, 595, 383}, wpx_ids::kUpdate, nullptr, "Update"},
    {{261, 212, 322, 247}, wpx_ids::kWeighFirst, nullptr, "Weigh 1"},
    {{261, 256, 322, 292}, wpx_ids::kWeighSecond, nullptr, "Weigh 2"},
    {{331, 212, 386, 247}, wpx_ids::kWeighFirstCorrected, nullptr, "Weigh 1'"},
    {{331, 256, 386, 292}, wpx_ids::kWeighSecondCorrected, nullptr, "Weigh 2'"},
    {{672, 594, 794, 642}, wpx_ids::kWeighRemaining, nullptr, "Remain"},
    {{1002, 45, 1094, 66}, wpx_ids::kAmountMode, nullptr, "Amounts"},
};

// Double-click areas: the four total boxes of the formula panel weigh the layer the work's coat
// type has there (the strip of box 1 over box 3 stays box 1's: a row without a command); the
// graph panel, the lower part of the history chart and the summary panel switch the colour and
// texture views of an instrument that has one.
inline constexpr gui::ClickArea kWpxDoubleClickAreas[] = {
    {{837, 382, 1231, 434}, wpx_ids::kWeighFirst, &WpxWeighsSingleLayer},
    {{837, 382, 1231, 434}, 0},
    {{837, 221, 1231, 273}, wpx_ids::kWeighFirst, &WpxWeighsThreeCoat},
    {{837, 432, 1231, 484}, wpx_ids::kWeighSecond, &WpxWeighsLayered},
    {{837, 280, 1231, 332}, wpx_ids::kWeighFirst, &WpxWeighsCandy},
    {{423, 84, 784, 316}, wpx_ids::kDifferenceView, &WpxTextureViewModel},
    {{423, 516, 784, 574}, wpx_ids::kDifferenceView, &WpxTextureViewModel},
    {{20, 318, 381, 607}, wpx_ids::kDifferenceView, &WpxTextureViewModel},
};

// "Type": the coat type and solid variant after (coat_type, coat_variant): 0..2 -> solid;
// solid -> mono-coat and double-coat solid (paint system 2: straight on) -> three-coat ->
// candy -> multi-layer (variant 1) -> two-coat.
struct WpxCoatStep {
  int coat_type, coat_variant;
};
WpxCoatStep WpxNextCoatType(int coat_type, int coat_variant, int paint_system);

// "Amounts": REMAKE (mix 0) alternates 0 and 1, APPEND runs 0, 1, 2; a value at or above the
// last one returns to 0.
int WpxNextAmountMode(int mode, int mix);

}  // namespace app
