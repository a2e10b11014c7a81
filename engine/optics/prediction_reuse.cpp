/*
 * Holds a process-wide switch and a per-thread nesting depth, from which scopes draw the stamps
 * that mark kept values as current.
 */
#include "engine/optics/prediction_reuse.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<bool> reuse_on{true};

struct ThreadReuse {
  int depth = 0;
  std::uint64_t stamp = 0;  // of the open scope, 0 none
  std::uint64_t last = 0;   // the last stamp handed out
};
thread_local ThreadReuse thread_reuse;

}  // namespace

void SetPredictionReuse(bool on) { reuse_on.store(on, std::memory_order_relaxed); }
bool PredictionReuseOn() { return reuse_on.load(std::memory_order_relaxed); }

PredictionReuseScope::PredictionReuseScope() {
  ThreadReuse& t = thread_reuse;
  // Only the outermost scope reads the switch, so nested scopes share its stamp and a change of
  // the switch waits for the next outermost one.
  if (t.depth++ == 0) t.stamp = PredictionReuseOn() ? ++t.last : 0;
}

PredictionReuseScope::~PredictionReuseScope() {
  ThreadReuse& t = thread_reuse;
  if (--t.depth == 0) t.stamp = 0;
}

std::uint64_t detail::PredictionReuseStamp() { return thread_reuse.stamp; }

}  // namespace engine
