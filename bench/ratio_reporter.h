#pragma once
// The console reporter of the benchmark programs, keeping each benchmark's median
// throughput (and named counters) so a program can print ratios against a reference run
// measured in the same process: the machines are shared, absolute times are not stable.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::initializer_list<const char*> counters = {})
      : counter_names_(counters.begin(), counters.end()) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      auto it = r.counters.find("items_per_second");
      if (it == r.counters.end()) continue;
      // Kept by the function's name, and (for benchmarks with arguments) by the name with its
      // arguments, "BM_Name/0".
      std::vector<std::string> names = {r.run_name.function_name};
      if (!r.run_name.args.empty()) names.push_back(r.run_name.function_name + "/" + r.run_name.args);
      for (const std::string& name : names) {
        if (r.run_type == Run::RT_Aggregate || !seen_aggregate_[name]) rates_[name] = it->second.value;
        if (r.run_type == Run::RT_Aggregate) seen_aggregate_[name] = true;
        if (r.run_type != Run::RT_Aggregate && it->second.value > best_[name]) best_[name] = it->second.value;
        for (const std::string& c : counter_names_)
          if (auto k = r.counters.find(c); k != r.counters.end()) {
            counters_[name + "." + c] = k->second.value;
            if (r.run_type != Run::RT_Aggregate) {
              auto [best, fresh] = counter_best_.try_emplace(name + "." + c, k->second.value);
              if (!fresh) best->second = std::max(best->second, k->second.value);
            }
          }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Items per second of a benchmark, 0 when it did not run.
  double Rate(const std::string& name) const {
    auto it = rates_.find(name);
    return it == rates_.end() ? 0.0 : it->second;
  }
  // Seconds per item, 0 when it did not run.
  double TimeOf(const std::string& name) const {
    const double r = Rate(name);
    return r > 0.0 ? 1.0 / r : 0.0;
  }
  // The fastest single run's items per second (the repetitions' best), 0 when it did not run.
  double BestRate(const std::string& name) const {
    auto it = best_.find(name);
    return it == best_.end() ? 0.0 : it->second;
  }
  double Counter(const std::string& name) const {
    auto it = counters_.find(name);
    return it == counters_.end() ? 0.0 : it->second;
  }
  // The largest value of a counter over the repetitions, 0 when it did not run.
  double BestCounter(const std::string& name) const {
    auto it = counter_best_.find(name);
    return it == counter_best_.end() ? 0.0 : it->second;
  }

 private:
  std::vector<std::string> counter_names_;
  std::map<std::string, double> rates_, counters_, best_, counter_best_;
  std::map<std::string, bool> seen_aggregate_;
};

// One goal's line for the summary that bench/run prints at the end: the median figure (and
// the best repetition's), the goal with its comparison ("<", "<=" or ">="), and the ratio
// figure / goal.
inline void PrintGoal(const char* what, double median, double best, const char* unit, const std::string& op,
                      double goal) {
  const bool met = op == "<" ? median < goal : op == "<=" ? median <= goal : median >= goal;
  std::printf("GOAL %-40s %8.3g %-4s (best %8.3g)  goal %-2s %-5g  ratio %5.2f  %s\n", what, median, unit, best,
              op.c_str(), goal, goal != 0.0 ? median / goal : 0.0, met ? "met" : "MISSED");
}

// The goal line of benchmark `name`'s time per item in seconds, its best repetition beside it;
// nothing when it did not run.
inline void PrintTimeGoal(const RatioReporter& reporter, const std::string& name, const char* what, double goal) {
  const double t = reporter.TimeOf(name);
  if (t <= 0) return;
  const double best = reporter.BestRate(name);
  PrintGoal(what, t, best > 0 ? 1.0 / best : t, "s", "<", goal);
}

// The goal line of how many times faster benchmark `fast` runs than `slow` in this run (the
// ratio of their median times, and of their best repetitions beside it); nothing when either
// did not run.
inline void PrintSpeedUpGoal(const RatioReporter& reporter, const std::string& slow, const std::string& fast,
                             const char* what, double goal) {
  const double t_slow = reporter.TimeOf(slow), t_fast = reporter.TimeOf(fast);
  if (t_slow <= 0 || t_fast <= 0) return;
  const double best_slow = reporter.BestRate(slow), best_fast = reporter.BestRate(fast);
  const double best = best_slow > 0 && best_fast > 0 ? best_fast / best_slow : t_slow / t_fast;
  PrintGoal(what, t_slow / t_fast, best, "x", ">=", goal);
}

// The goal line of a benchmark that times the program's run and its reference by turns: the
// median of its repetitions' "ratio" counter (reference time over the program's), and the best
// repetition's beside it; nothing when it did not run.
inline void PrintPairedSpeedUpGoal(const RatioReporter& reporter, const std::string& name, const char* what,
                                   double goal) {
  const double ratio = reporter.Counter(name + ".ratio");
  if (ratio <= 0) return;
  PrintGoal(what, ratio, reporter.BestCounter(name + ".ratio"), "x", ">=", goal);
}

}  // namespace bench
