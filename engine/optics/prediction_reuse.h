#pragma once
// Reuse within one search of what a prediction computes again: each colorant's level values
// in lanes with the logarithms of their ratios, its curves at the top calibration level, the
// effect panels' shapes, and each colorant's S·X and K·X at every geometry at its last
// amounts (a colorant whose amount did not move is not computed again). A search opens a
// PredictionReuseScope on its thread; while one is open the curve operations keep these per
// colorant and apply the amount late, with the same operations on the same values, so that
// every result is bit for bit the one of the full computation. The tables they come from
// must not change while a scope is open (a search never writes them).
//
// The kept values live per thread (as the layer tables do), never in a shared global.

#include <cstdint>

namespace engine {

// The switch of every later scope (default on); off, predictions compute everything again,
// as benchmarks and tests compare. Thread-safe.
void SetPredictionReuse(bool on);
bool PredictionReuseOn();

// Opens reuse on this thread until the outermost scope closes; what an earlier scope kept is
// dropped when an outermost one opens.
class PredictionReuseScope {
 public:
  PredictionReuseScope();
  ~PredictionReuseScope();
  PredictionReuseScope(const PredictionReuseScope&) = delete;
  PredictionReuseScope& operator=(const PredictionReuseScope&) = delete;
};

namespace detail {

// The stamp of this thread's open reuse scope, 0 when none is open (or reuse is off). Stamps
// are never reused on a thread, so a kept value carries the stamp it was formed under.
std::uint64_t PredictionReuseStamp();

}  // namespace detail

}  // namespace engine
