#pragma once
// The five-language command-folder edition's database search: the current work's target
// searched in the general set, every hit scored by its match percent against the target, and
// the three best stored formulas written as the work's outputs 0..2 (the shared match search
// with this edition's presets). Runs on the user-interface thread.

#include <functional>

#include "app/mainwindow/tools/match_search.h"

namespace app::vld {

inline constexpr int kSearchBest = kMatchSearchBest;
using app::HitDifferences;
using app::RankHitsByMatch;
using app::StoredHitDifferences;

// The edition's presets: the 15, 45 and 110 degree curves, every colour priority, and the
// sparkle values only when the target carries them (not mixed into the scores).
extern const MatchSearchPolicy kVldSearchPolicy;

// Whether the current work's target is measured (the first value of its first geometry set):
// neither search runs without it.
bool CurrentTargetMeasured();

// The search of the current work: FinishKind applied to its CoatType, the job condition set
// for the search, the hits ranked, the best three stored as outputs 0..2 and written.
// PanelMessageMode ends 0, or -1 without a hit (the outputs are then left as stored). The
// number of outputs stored; 0 also when the target is not measured.
int SearchCurrentWork();

// Search and correction of the current work (MatchSearchAndCorrectCurrentWork; `indicator_style`
// 2 grades all alike). PanelMessageMode is 2 while it runs. The number of outputs stored.
int SearchAndCorrectCurrentWork(int indicator_style, const std::function<bool()>& correct);

}  // namespace app::vld
