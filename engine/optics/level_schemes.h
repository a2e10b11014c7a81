#pragma once
// The per-band interpolation schemes of a colorant's three calibration levels, shared by
// the single-band and whole-curve operations and by the kernels' hot loops, so that every
// path computes a value the same way. Everything that depends only on the level
// concentrations is formed once per colorant in a LevelSet.

#include <cmath>
#include <limits>

namespace engine::detail {

struct LevelSet {
  double L0 = 0, L1 = 0, L2 = 0;
  int constant_levels = 1;  // R-infinity scheme: 1, 2 or 3 levels
  int density_levels = 1;   // density scheme: 0 (none), 1, 2 or 3 levels
  double log_l1_l0 = 0;     // ln(L1 / L0)
  double log_l2_l1 = 0;     // ln(L2 / L1)
};

inline LevelSet MakeLevelSet(double l0, double l1, double l2) {
  LevelSet s;
  s.L0 = l0, s.L1 = l1, s.L2 = l2;
  if (l0 != 0.0 && l1 != 0.0 && l2 != 0.0) {
    s.constant_levels = 3;
  } else if (l0 != 0.0 && l1 != 0.0) {
    s.constant_levels = 2;
  } else {
    s.constant_levels = 1;
  }
  if (l0 == 0.0 && l1 == 0.0 && l2 == 0.0) {
    s.density_levels = 0;
  } else if (l0 != 0.0 && l1 == 0.0 && l2 == 0.0) {
    s.density_levels = 1;
  } else if (l0 != 0.0 && l1 != 0.0 && l2 == 0.0) {
    s.density_levels = 2;
  } else if (l0 != 0.0 && l1 != 0.0 && l2 != 0.0) {
    s.density_levels = 3;
  } else {
    s.density_levels = 1;
  }
  if (l0 > 0.0 && l1 > 0.0) s.log_l1_l0 = std::log(l1 / l0);
  if (l1 > 0.0 && l2 > 0.0) s.log_l2_l1 = std::log(l2 / l1);
  return s;
}

// The straight line through (la, ya) and (lb, yb) at c.
inline double Line(double la, double ya, double lb, double yb, double c) {
  return ya + (yb - ya) / (lb - la) * (c - la);
}

// R-infinity of an absorption (selector 0) or flop-control (selector 1) colorant at c.
inline double ConstantScheme(const LevelSet& s, double y0, double y1, double y2, double c, int selector) {
  if (c > 100.0) c = 100.0;
  if (s.constant_levels == 1) return y0;
  if (s.constant_levels == 2) {
    if (selector == 0) {
      const double m = (y0 + y1) / 2.0;
      const double a = 0.2 * y0 + 0.8 * m;
      const double b = 0.2 * y1 + 0.8 * m;
      return b + (a - b) * (c - s.L1) * (c - s.L1) / ((s.L0 - s.L1) * (s.L0 - s.L1));
    }
    if (c < s.L0) return y0;
    if (c < s.L1) return Line(s.L0, y0, s.L1, y1, c);
    return y1;
  }
  const double d0 = (s.L0 - s.L2) * (s.L0 - s.L2);
  const double d1 = (s.L1 - s.L2) * (s.L1 - s.L2);
  if (c < s.L1) {
    const double k = (y0 - y1) / (d0 - d1);
    return k * (c - s.L2) * (c - s.L2) + y0 - k * d0;
  }
  if (c <= s.L2) {
    const double k = (y1 - y2) / d1;
    return k * (c - s.L2) * (c - s.L2) + y2;
  }
  return y2;
}

// A concentration's place on the logarithmic scales of the levels: k01 = ln(c / L0) /
// ln(L1 / L0) and k12 = ln(c / L1) / ln(L2 / L1). The power law through (La, ya) and
// (Lb, yb), (ya / La^p) c^p with p = ln(yb / ya) / ln(Lb / La), is then ya (yb / ya)^k:
// one exponential per band instead of two powers.
struct LogPosition {
  double c = 0, k01 = 0, k12 = 0;
};

inline LogPosition MakeLogPosition(const LevelSet& s, double c) {
  LogPosition p;
  p.c = c;
  const double log_c = std::log(c);
  if (s.log_l1_l0 != 0.0) p.k01 = (log_c - std::log(s.L0)) / s.log_l1_l0;
  if (s.log_l2_l1 != 0.0) p.k12 = (log_c - std::log(s.L1)) / s.log_l2_l1;
  return p;
}

// The same from ln L0 and ln L1 formed earlier.
inline LogPosition MakeLogPosition(const LevelSet& s, double c, double log_l0, double log_l1) {
  LogPosition p;
  p.c = c;
  // ln 0 is minus infinity, which the library reaches by its slow division-by-zero path.
  const double log_c = c == 0.0 ? -std::numeric_limits<double>::infinity() : std::log(c);
  if (s.log_l1_l0 != 0.0) p.k01 = (log_c - log_l0) / s.log_l1_l0;
  if (s.log_l2_l1 != 0.0) p.k12 = (log_c - log_l1) / s.log_l2_l1;
  return p;
}

// ya (c / La)^p for p = log_ratio / ln(Lb / La), from the position k.
inline double PowerLaw(double ya, double log_ratio, double k) {
  return log_ratio == 0.0 ? ya : ya * std::exp(log_ratio * k);
}

// Optical density of an absorption or flop-control colorant at c, at most 15.
inline double DensityScheme(const LevelSet& s, double y0, double y1, double y2, const LogPosition& at) {
  const double c = at.c;
  double r;
  switch (s.density_levels) {
    case 0:
      r = y0 * c / 100.0;
      break;
    case 2: {
      const double slope = ((y0 + y1) / 2.0) / ((s.L0 + s.L1) / 2.0);
      const double a = 0.3 * y0 + 0.7 * slope * s.L0;
      const double b = 0.3 * y1 + 0.7 * slope * s.L1;
      // Densities that are not both positive have no power law; their proportional line
      // through the mean stands in for it.
      r = (a > 0.0 && b > 0.0) ? PowerLaw(a, std::log(b / a), at.k01) : slope * c;
      break;
    }
    case 3:
      if (c < s.L1) {
        const double log_ratio = std::log(y1 / y0);
        if (log_ratio / s.log_l1_l0 >= 0.0) {
          r = PowerLaw(y0, log_ratio, at.k01);
        } else {
          r = c < s.L0 ? y0 * c / s.L0 : Line(s.L0, y0, s.L1, y1, c);
        }
      } else {
        const double log_ratio = std::log(y2 / y1);
        // A falling (or undefined) exponent takes the line through levels 1 and 2 on both
        // sides of the top level.
        r = log_ratio / s.log_l2_l1 >= 0.0 ? PowerLaw(y1, log_ratio, at.k12) : Line(s.L1, y1, s.L2, y2, c);
      }
      break;
    default:
      // One level; a pattern without level 0 takes it as 100 percent.
      r = s.L0 != 0.0 ? y0 * c / s.L0 : y0 * c / 100.0;
      break;
  }
  return r > 15.0 ? 15.0 : r;
}

// The piecewise-linear scheme: y0 below L0, the lines through levels 0-1 and 1-2, the
// last one continued above L2.
inline double LinearScheme(const LevelSet& s, double y0, double y1, double y2, double c) {
  if (c < s.L0) return y0;
  if (c < s.L1) return Line(s.L0, y0, s.L1, y1, c);
  if (c < s.L2) return Line(s.L1, y1, s.L2, y2, c);
  return y2 + (y2 - y1) / (s.L2 - s.L1) * (c - s.L2);
}

}  // namespace engine::detail
