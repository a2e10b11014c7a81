// The navigation button states of the main windows, row by row.

#include "app/mainwindow/navigation_buttons.h"

#include <gtest/gtest.h>

#include <optional>

namespace app {
namespace {

struct Row {
  int trial, candidate;
  bool keep;
  bool previous_trial, next_trial;
  std::optional<bool> previous_candidate, next_candidate;
};

TEST(NavigationButtons, FollowTheShownCandidateOrStep) {
  const std::optional<bool> kept;
  const Row rows[] = {
      {-1, 0, false, false, true, false, true},   // the first candidate
      {-1, 99, false, false, true, true, false},  // the last candidate
      {-1, 42, true, false, true, true, true},    // another candidate; the keep flag is for steps
      {9, 3, true, true, false, false, false},    // the last step: nothing further, no candidates
      {4, 3, true, true, true, kept, kept},       // a correction through another candidate
      {4, 3, false, true, true, false, false},   {0, 0, false, true, true, false, false},
  };
  for (const Row& r : rows) {
    const NavigationButtonStates s = NavigationButtonsFor(r.trial, r.candidate, r.keep);
    EXPECT_TRUE(s.re_input);
    EXPECT_EQ(s.previous_trial, r.previous_trial) << r.trial << " " << r.candidate;
    EXPECT_EQ(s.next_trial, r.next_trial) << r.trial << " " << r.candidate;
    EXPECT_EQ(s.previous_candidate, r.previous_candidate) << r.trial << " " << r.candidate;
    EXPECT_EQ(s.next_candidate, r.next_candidate) << r.trial << " " << r.candidate;
  }
}

}  // namespace
}  // namespace app
