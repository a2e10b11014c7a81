#pragma once
// The click regions of the eight-language main window: 25 rectangles of its page picture in
// client pixels, bounds included, tested in order (the first that holds the point wins). The
// two weighing regions follow the formula panel's layer blocks; a few regions act only in one
// edition or with one instrument family.

#include "platform/ui/dialog.h"

namespace app::rd {

inline constexpr int kRegionCount = 25;

// Region numbers (1..25) with an action of their own.
enum Region : int {
  kNoRegion = 0,
  kWorkNumberRegion = 1,
  kPrevWorkRegion = 2,
  kNextWorkRegion = 3,
  kPrevTrialRegion = 4,
  kNextTrialRegion = 5,
  kDatabaseRegion = 6,
  kPrintRegion = 7,
  kMeasureTargetRegion = 8,
  kMeasureTrialRegion = 9,
  kDeleteWorkRegion = 10,
  kSearchRegion = 11,
  kCandidateRegion = 12,
  kCalculationRegion = 13,
  kSimulationRegion = 14,
  kReinputRegion = 15,
  kSolidCcmRegion = 16,
  kExitRegion = 17,
  kConfigurationRegion = 18,
  kCoatKindRegion = 19,
  kSetModeRegion = 20,
  kImportRegion = 21,
  kExportRegion = 22,
  kWeighFirstRegion = 23,
  kWeighSecondRegion = 24,
  kDifferenceViewRegion = 25,
};

struct RegionRect {
  int left, top, right, bottom;
};

// The table; regions 23 and 24 hold 0 for their top and bottom, which the layer blocks set.
extern const RegionRect kClickRegions[kRegionCount];

// The layer blocks of the formula panel: the y of the first and of the second (0: none).
struct LayerBlocks {
  int first_y = 370;
  int second_y = 0;
};

// Rectangle of region `region` (1..25) with the weighing regions placed on `blocks`.
RegionRect RegionRectOf(int region, LayerBlocks blocks);

// The region that holds `p`, kNoRegion for none.
int HitRegion(platform::ui::Point p, LayerBlocks blocks);

// What the window runs for a hit: the region itself, or kNoRegion when the click ends there
// without default processing (region 16 in edition 13, the CSV regions outside edition 13,
// the difference view without a BYK Micro Tri Effect instrument, models 41 and 42).
int RegionAction(int region, int edition, int instrument_model);

}  // namespace app::rd
