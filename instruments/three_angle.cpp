/*
 * Fills in the angle rows that a three-angle instrument does not measure. The model number selects
 * a layout, the layout says which rows hold the measured parts, and the completion step smooths
 * the lowest of them in place before working out the rest at each of the 31 points. The sums are
 * done on absorbance and turned back into reflectance when stored.
 */
#include "instruments/three_angle.h"

#include <cmath>

#include "core/data/settings_block.h"

namespace instruments {
namespace {

enum class Layout { kNone, kA, kB, kC };

Layout LayoutOf(int model) {
  switch (model) {
    case 19:
    case 33:
    case 41:
      return Layout::kA;
    case 20:
    case 34:
    case 42:
      return Layout::kB;
    case 21:
      return Layout::kC;
    default:
      return Layout::kNone;
  }
}

// A reflectance of zero or less has no logarithm, so it counts as absorbance 10; 0.01 gives 2.
double Absorbance(double r) { return r > 0 ? -std::log10(r) : 10.0; }
double Reflectance(double t) { return std::pow(0.1, t); }

// Writes into a copy so that each mean uses unsmoothed neighbours. The first point is kept and the
// last averages two.
void Smooth(core::Spectrum31& v) {
  core::Spectrum31 n{};
  n[0] = v[0];
  for (int i = 1; i <= 29; ++i) n[i] = (v[i - 1] + v[i] + v[i + 1]) / 3;
  n[30] = (v[29] + v[30]) / 2;
  v = n;
}

}  // namespace

bool ThreeAngleRows(int model, int (&rows)[3]) {
  switch (LayoutOf(model)) {
    case Layout::kA:
      rows[0] = 1, rows[1] = 3, rows[2] = 5;
      return true;
    case Layout::kB:
      rows[0] = 0, rows[1] = 2, rows[2] = 4;
      return true;
    case Layout::kC:
      rows[0] = 2, rows[1] = 3, rows[2] = 4;
      return true;
    default:
      return false;
  }
}

int ThreeAngleRowCount(int model) { return LayoutOf(model) == Layout::kB ? 5 : 6; }

void CompleteThreeAngleSpectra(int model, core::AngleSpectra& r) {
  const Layout layout = LayoutOf(model);
  if (layout == Layout::kNone) return;
  int rows[3];
  ThreeAngleRows(model, rows);
  // Must run before the loop, which builds on this row; a second call on the same rows would
  // smooth it again.
  Smooth(r[rows[0]]);
  for (int i = 0; i < 31; ++i) {
    if (layout == Layout::kA) {
      const double a15 = Absorbance(r[1][i]), a45 = Absorbance(r[3][i]), a110 = Absorbance(r[5][i]);
      r[2][i] = Reflectance((a45 - a15) / 30 * 10 + a15);
      // With absorbance 1.0 at 45 degrees and 1.65 at 110 this gives 1.465.
      r[4][i] = Reflectance((a110 - a45) / 65 * 46.5 + a45);
      r[0][i] = Reflectance((a15 - a45) * 0.05 + a15);
    } else if (layout == Layout::kB) {
      const double a15 = Absorbance(r[0][i]), a45 = Absorbance(r[2][i]), a110 = Absorbance(r[4][i]);
      r[1][i] = Reflectance((a45 - a15) / 30 * 10 + a15);
      r[3][i] = Reflectance((a110 - a45) / 65 * 46.5 + a45);
    } else {
      const double a25 = Absorbance(r[2][i]), a45 = Absorbance(r[3][i]), a75 = Absorbance(r[4][i]);
      const double t15 = (a45 - a25) / 20 * (-10) + a25;
      r[1][i] = Reflectance(t15);
      r[0][i] = Reflectance((t15 - a45) * 0.05 + t15);
      r[5][i] = Reflectance((a75 - a45) / 65 * 30 + a45);
    }
  }
}

void CompleteThreeAngleSpectra(core::AngleSpectra& rows) {
  CompleteThreeAngleSpectra(core::CurrentInstrumentModel, rows);
}

}  // namespace instruments
