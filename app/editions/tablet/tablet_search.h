#pragma once
// The tablet window's database searches: "Search" stores the 20 closest database steps as the
// work's outputs, "S.A.C." hands the 10 closest to the search-and-correction worker. Both
// search the private, user and general sets, score every hit again by MatchScore against the
// target and keep the best. Only the first 20 (10) positions are read, so the sorts stop
// after that many passes. User-interface thread only.

#include <functional>
#include <string_view>

#include "database/store/search_types.h"

namespace app {

inline constexpr int kTabletSearchOutputs = 20;
inline constexpr int kTabletSacHits = 10;
inline constexpr const char* kTabletNoHits = "Nothing Data.     ";
inline constexpr const char* kTabletNoTarget = "Nothing Target Information.";

// The coat-type filter of a work CoatType: -1 every kind; codes without a row none.
database::DBCoatTypeFilter TabletSearchFilter(int coat_type);
// SearchDatabase's type: header texts only without a target; else colour (with the texts when
// one was copied), with the texture distance when the target carries texture.
int TabletSearchType(bool has_target, bool header_text, bool texture);
// The angle weights of the geometries in use (`count`) for `model`: each geometry's share of
// the model's default weights, in percent (integer part); 100 each when they sum to 0.
void TabletAngleWeights(int model, int count, std::int16_t (&weights)[10]);

// What the searches show while they run.
struct TabletSearchView {
  std::function<void()> draw_formula_list;
  std::function<void(int kind)> busy_text;  // 1 searching, 0 cleared
  std::function<void(std::string_view)> message;
  std::function<void(double amount)> show_amount;  // the work amount set to 1000 g
};

// "Search" of `work`: the outputs filled from the best hits, written once. The number stored;
// 0 without a hit (the outputs stay cleared), or the number stored before a step could not be
// read (the outputs made so far are written).
int TabletSearchToOutputs(int work, const TabletSearchView& view);

// "S.A.C." of `work` up to the worker's start: the weights, the target check, the search and
// the progress block for the best 10, which stay at the front of DBHitTable. The number of hits
// handed over; 0 when nothing is to start (the message was shown).
int TabletSearchForCorrection(int work, const TabletSearchView& view);

}  // namespace app
