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

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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

// Values a reuse scope keeps by key (0..Keys-1), each formed on its first use under a scope;
// one per thread, as a work area.
template <typename Value, int Keys>
class ScopeKept {
 public:
  // The value of `key` under `stamp` (not 0); `fresh` is set where the caller has to form it.
  Value& At(int key, std::uint64_t stamp, bool* fresh) {
    *fresh = stamps_[key] != stamp;
    if (!*fresh) return *values_[key];
    if (store_stamp_ != stamp) store_stamp_ = stamp, used_ = 0;
    if (used_ == store_.size()) store_.push_back(std::make_unique<Value>());
    values_[key] = store_[used_++].get();
    stamps_[key] = stamp;
    return *values_[key];
  }

 private:
  std::uint64_t stamps_[Keys] = {};
  Value* values_[Keys] = {};
  std::vector<std::unique_ptr<Value>> store_;
  std::uint64_t store_stamp_ = 0;
  std::size_t used_ = 0;
};

}  // namespace detail

}  // namespace engine
