// The passes shared by the layered and converted-formula searches: acceptance, repetition
// of an accepted step, the end rules and stop requests.

#include <gtest/gtest.h>

#include <stop_token>
#include <vector>

#include "core/data/tables/amount_search_tables.h"
#include "engine/optimise/layered_search_support.h"

namespace engine {
namespace {

struct Probe {
  int evaluations = 0;
  int accepted = 0;
};

TEST(CoordinatePassesTest, WithoutAnAcceptedTrialTwoPassesRun) {
  // The first pass counts as a change (the previous-pass score starts at 0); the second,
  // identical pass ends the search.
  const int components[3] = {0, 1, 2};
  Probe p;
  const double best = RunCoordinatePasses(
      components, 3, 10, 5.0, PassRules{}, [&](int, double) { return ++p.evaluations, 6.0; }, [&] { ++p.accepted; });
  EXPECT_EQ(best, 5.0);
  EXPECT_EQ(p.evaluations, 2 * 3 * 8);
  EXPECT_EQ(p.accepted, 0);
}

TEST(CoordinatePassesTest, EndRules) {
  const int components[2] = {0, 1};
  struct Case {
    int iteration_limit;
    double start;
    int expect_evaluations;
  };
  const Case cases[] = {
      {0, 5.0, 0},    // no pass at a limit of 0
      {1, 5.0, 16},   // one pass
      {-1, 5.0, 32},  // no limit: ends by the pass without change
      {10, 0.05, 0},  // already below the stopping score
  };
  for (const Case& c : cases) {
    Probe p;
    RunCoordinatePasses(
        components, 2, c.iteration_limit, c.start, PassRules{}, [&](int, double) { return ++p.evaluations, 9.0; },
        [] {});
    EXPECT_EQ(p.evaluations, c.expect_evaluations) << c.iteration_limit << " " << c.start;
  }
}

TEST(CoordinatePassesTest, AnAcceptedStepIsRepeatedUntilItStopsPaying) {
  // Component 0 at x = 1; the score is |x - 0.7| + 1, so the step -0.1 pays three times.
  double x = 1.0, trial_x = 1.0;
  const int components[1] = {0};
  std::vector<double> steps;
  const double best = RunCoordinatePasses(
      components, 1, 1, 1.3, PassRules{},
      [&](int, double step) {
        steps.push_back(step);
        trial_x = x + step;
        return (trial_x > 0.7 ? trial_x - 0.7 : 0.7 - trial_x) + 1.0;
      },
      [&] { x = trial_x; });
  EXPECT_NEAR(x, 0.7, 1e-12);
  EXPECT_NEAR(best, 1.0, 1e-12);
  // -0.1 three times accepted and once more rejected, then the other seven steps once each.
  ASSERT_GE(steps.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(steps[i], -0.1);
  EXPECT_EQ(steps.size(), 4u + 7u);
}

TEST(CoordinatePassesTest, GainThreshold) {
  const int components[1] = {0};
  // An improvement of 0.00005 is not enough under the usual rule, and enough when any
  // improvement counts.
  int calls = 0;
  auto tiny_gain = [&](int, double) { return ++calls == 1 ? 5.0 - 0.00005 : 6.0; };
  Probe p;
  RunCoordinatePasses(components, 1, 1, 5.0, PassRules{}, tiny_gain, [&] { ++p.accepted; });
  EXPECT_EQ(p.accepted, 0);
  calls = 0;
  PassRules any;
  any.min_gain = 0;
  RunCoordinatePasses(components, 1, 1, 5.0, any, tiny_gain, [&] { ++p.accepted; });
  EXPECT_EQ(p.accepted, 1);
}

TEST(CoordinatePassesTest, AStopRequestEndsTheSearchBetweenEvaluations) {
  std::stop_source source;
  core::ScopedSearchStop scope(source.get_token());
  const int components[2] = {0, 1};
  Probe p;
  RunCoordinatePasses(
      components, 2, 10, 5.0, PassRules{},
      [&](int, double) {
        if (++p.evaluations == 3) source.request_stop();
        return 4.0 - p.evaluations;  // every trial better
      },
      [&] { ++p.accepted; });
  EXPECT_EQ(p.evaluations, 3);
  EXPECT_EQ(p.accepted, 3);  // the trial scored before the stop is taken whole
}

TEST(CoordinatePassesTest, ThePreviousPassScoreCanBeCarriedOver) {
  // A carried-over score equal to the start ends the search after its first unchanged pass.
  const int components[1] = {0};
  double previous = 5.0;
  PassRules rules;
  rules.previous = &previous;
  Probe p;
  RunCoordinatePasses(
      components, 1, 10, 5.0, rules, [&](int, double) { return ++p.evaluations, 6.0; }, [] {});
  EXPECT_EQ(p.evaluations, 8);
}

}  // namespace
}  // namespace engine
