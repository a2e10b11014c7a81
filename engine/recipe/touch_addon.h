#pragma once
// The toner add-on correction of the touch job screens: the previous step's formula is tried
// unchanged and with each allowed colorant added to one of its groups, every try optimised and
// given a quick score, the best 20 optimised again and given a fine score, and one of them
// adopted. The optimiser, the scores and the progress panel are hooks; the groups come from
// the layer plan (one can: the four classes; two cans: four classes per layer, or slots).

#include <chrono>
#include <functional>
#include <vector>

#include "engine/recipe/layer_plan.h"
#include "engine/recipe/touch_correction.h"

namespace engine {

inline constexpr int kAddOnRows = 20;
inline constexpr double kAddOnSmallestAmount = 0.05;  // percent of an added colorant that counts

// One group a colorant may be added to: positions [from, to) of the grouped form, or the slots
// of a layer and class.
struct AddOnGroup {
  int layer = 0;
  int category = 0;  // 0 absorption .. 3 flop control
  int from = 0, to = 0;
};

// The groups of a coat type on a screen: screen three's four classes over the whole grouped
// form (a solid only its absorption); the work screen's eight by layer and class.
std::vector<AddOnGroup> AddOnGroups(int coat_type, JobScreen screen);

// A colorant id (0..99) is offered when its state is 1, it is not a member already and (with
// a pairing table) its paired colorant is not a member either.
std::vector<int> AddOnCandidates(const int (&state)[100], const std::vector<int>& members, const std::int16_t* pairing);

// Whether a class's candidates leave out the partners of its members: absorption on either
// screen, flop control on screen three too; screen three's solid list has no pairs at all.
bool AddOnPairingApplies(JobScreen screen, int coat_type, int category);

struct AddOnTry {
  StepFormula formula;
  StepVolumes volumes;  // each try keeps its own batch totals
  int added = -1;       // the entry (position or slot) that took the added colorant; -1 none
  double score = 0;
};

struct AddOnRequest {
  int coat_type = 0;
  JobScreen screen = JobScreen::kScreenThree;
  StepFormula base;                          // the previous step's formula
  StepVolumes volumes;                       // the step's batch, the seed of every try
  std::vector<std::vector<int>> candidates;  // one list per group of AddOnGroups
};

// optimise, quick_score and fine_score are required: without them nothing is tried (the run is
// refused, never scored as 0). show and parallel are optional.
// The calculation poll's stage from the fine phase on, which the run sets as the twenty best
// tries go into it.
inline constexpr int kAddOnFineStage = 6;

struct AddOnHooks {
  // Optimises a try in place (10 iterations); false when the search found no solution, which
  // drops the try.
  std::function<bool(StepFormula&, StepVolumes&)> optimise;
  // Predicts and scores a try: the quick score of the search, the fine score of the candidates.
  std::function<double(const StepFormula&)> quick_score;
  std::function<double(const StepFormula&)> fine_score;
  // The progress panel: cycle (1.. per stage, the fine phase last) and the count within it.
  std::function<void(int cycle, int count, const StepFormula&)> show;
  // Runs task(i) for every i below n, on several threads where it may (optimise and the scores
  // must then be safe to call concurrently). Without it the tries run one after the other. The
  // tries are shown and ranked in their own order either way, so the result is the same.
  std::function<void(std::size_t n, const std::function<void(std::size_t)>& task)> parallel;
};

struct AddOnResult {
  bool refused = false;              // the optimiser or a score was not given: nothing tried
  bool ran = false;                  // false: refused, a coat type screen three does not correct,
                                     // or every group full or without candidates
  int tries = 0;                     // tries optimised
  int scored = 0;                    // tries that reached the ranking
  std::vector<AddOnTry> candidates;  // by fine score, best first
  int chosen = -1;                   // the candidate to adopt
};

AddOnResult RunTonerAddOn(const AddOnRequest& request, const AddOnHooks& hooks);

// Paces the progress panel of a long run: a repaint is due when `interval` has passed since the
// last one (the first is always due), so hundreds of tries cost a few paints, not hundreds.
class PanelThrottle {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit PanelThrottle(std::chrono::milliseconds interval = std::chrono::milliseconds(100),
                         Clock clock = &std::chrono::steady_clock::now)
      : interval_(interval), clock_(std::move(clock)) {}
  // True when the caller should repaint now; `force` for the last state of a run.
  bool Due(bool force = false);
  int repaints() const { return repaints_; }

 private:
  std::chrono::milliseconds interval_;
  Clock clock_;
  std::chrono::steady_clock::time_point last_{};
  int repaints_ = 0;
};

// Orders rows by score, ascending, by exchange (equal scores keep their order).
void SortAddOnRows(std::vector<AddOnTry>& rows);

}  // namespace engine
