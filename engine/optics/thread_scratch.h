#pragma once
// The per-thread work area of a model: allocated once on a thread's first prediction and
// reused by every later one, so that no prediction allocates and no large array lives on
// a thread's stack. A model's work area is not reentrant; no model calls itself.

#include <memory>

namespace engine::detail {

template <typename WorkArea>
WorkArea& ThreadWorkArea() {
  thread_local std::unique_ptr<WorkArea> area;
  if (!area) area = std::make_unique<WorkArea>();
  return *area;
}

}  // namespace engine::detail
