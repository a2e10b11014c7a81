#include "engine/optimise/optimizer_entry.h"

#include "core/data/work_tables.h"

namespace engine {

void OptimizeFormula(int job, double total, const std::int32_t* absIds, double* absAmounts, int absCount,
                     const std::int32_t* metIds, double* metAmounts, int metCount, const std::int32_t* pearlIds,
                     double* pearlAmounts, int pearlCount, const std::int32_t* flopIds, double* flopAmounts,
                     int flopCount, int iterationLimit) {
  const int w = core::CurrentWork;
  if (w < 0 || w >= core::kWorkCount) return;
  static_cast<void>(job), static_cast<void>(total), static_cast<void>(iterationLimit);
  static_cast<void>(absIds), static_cast<void>(absAmounts), static_cast<void>(absCount);
  static_cast<void>(metIds), static_cast<void>(metAmounts), static_cast<void>(metCount);
  static_cast<void>(pearlIds), static_cast<void>(pearlAmounts), static_cast<void>(pearlCount);
  static_cast<void>(flopIds), static_cast<void>(flopAmounts), static_cast<void>(flopCount);
  switch (core::WorkTable[w].CoatType) {
    default:
      // The wrappers of codes 0..7 join here as their searches land; other codes leave
      // the amounts as passed.
      return;
  }
}

}  // namespace engine
