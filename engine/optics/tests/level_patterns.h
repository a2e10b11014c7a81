#pragma once
// The level patterns the kernel tests run every scheme through: three levels, two, one, none,
// and three with a top far above, each with the top level its colorant is compressed toward.

#include "engine/optics/level_schemes.h"

namespace engine::testing {

struct Levels {
  double l0, l1, l2;
};
inline constexpr Levels kLevelPatterns[] = {{2, 5, 10}, {10, 25, 0}, {10, 0, 0}, {0, 0, 0}, {10, 25, 100}};

// The highest level given; a colorant without levels is compressed from 100.
inline detail::LogPosition TopOf(const detail::LevelSet& levels, const Levels& l) {
  double top_c = l.l2 != 0.0 ? l.l2 : l.l1 != 0.0 ? l.l1 : l.l0;
  if (l.l0 == 0.0) top_c = 100.0;
  return detail::MakeLogPosition(levels, top_c);
}

}  // namespace engine::testing
