#pragma once
// The colour that the database searches look for, kept for the windows that show it
// beside their hits (the palette's maps mark it). Set by the search dialogs on the
// user-interface thread; zero at program start.

#include <cstdint>

#include "core/data/spectra.h"

namespace core {

struct SearchTargetRecord {
  std::int32_t flag = 0;  // 1 when a target is set
  AngleSpectra first{};   // its first and second spectral sets, fractions
  AngleSpectra second{};
};
extern SearchTargetRecord SearchTargetState;

}  // namespace core
