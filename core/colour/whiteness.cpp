/*
 * Computes CIE whiteness and tint from an XYZ, and the differences between two multi-angle samples
 * for up to ten geometries. The second function clears its output and then branches on the formula
 * code: the Audi 2000 and library branches make one call for the whole sample, while ordinary
 * codes loop over the measured geometries.
 */
#include "core/colour/whiteness.h"

#include "core/colour/audi2000.h"
#include "core/colour/delta_e.h"
#include "core/colour/difference_library.h"
#include "core/data/settings_block.h"

namespace core {

int WhitenessTint(const ColourTriple& xyz, int observer, double out[2]) {
  const double s = xyz[0] + xyz[1] + xyz[2];
  // x and y are divided by this sum, so a zero sum has to leave here.
  if (s == 0.0) {
    out[0] = out[1] = 0.0;
    return -1;
  }
  const double xn = observer == 1 ? 0.3138 : 0.3127;
  const double yn = observer == 1 ? 0.3309 : 0.3290;
  const double factor = observer == 1 ? 900.0 : 1000.0;
  const double x = xyz[0] / s;
  const double y = xyz[1] / s;
  const double w = xyz[1] + 800.0 * (xn - x) + 1700.0 * (yn - y);
  const double t = factor * (xn - x) - 650.0 * (yn - y);
  out[0] = w;
  out[1] = t;
  // W is tested first, so code 1 can hide a tint that is also out of range. The upper limit
  // depends on Y: at Y = 100 it is 220, at Y = 64 it is 40, so below 64 no W passes.
  if (w < 40.0 || w > 5.0 * xyz[1] - 280.0) return 1;
  if (t < -3.0 || t > 3.0) return 2;
  return 0;
}

int MultiAngleColourDifference(const ColourTriple* first, const ColourTriple* second, double differences[10],
                               int formula, int geometry) {
  for (int g = 0; g < 10; ++g) differences[g] = 0.0;
  if (formula == kDeltaEAudi2000) {
    // The multi-angle formula in its single-judgement mode, with no interpolation angle.
    double result[2];
    ColourTriple weights[10];
    ColourTriple at_angle = {0.0, 0.0, 0.0};
    DeltaEAudi2000(differences, result, first, second, weights, 0, 0.0, at_angle);
    return 0;
  }
  if (formula == kDeltaECustom) {
    ColourTriple lab1[6], lab2[6];
    // The order is turned round here: the second sample goes in as lab1, the first as lab2.
    for (int g = 0; g < 6; ++g) {
      lab1[g] = second[g];
      lab2[g] = first[g];
    }
    const Spectrum31 none[6] = {};
    const float s_inputs[30] = {};
    const float tolerance[10] = {};
    double geometry_results[6][6] = {};
    int group_results[3][3] = {};
    double values[4] = {};
    if (LibraryColourDifference(1, 100.0f, none, none, lab1, lab2, s_inputs, tolerance, tolerance, geometry_results,
                                group_results, values) == 0) {
      // Only row 0 is taken. Geometries 6 to 9, and all ten after a nonzero return, keep the zeros
      // set at the start.
      for (int g = 0; g < 6; ++g) differences[g] = geometry_results[0][g];
    }
    return 0;
  }
  if (formula == kDeltaEMaxRatio) return 0;
  // The output array has ten places, so a larger measured count is cut to fit.
  int n = MeasureConditions.MeasuredGeometryCount;
  if (n > 10) n = 10;
  for (int g = 0; g < n; ++g) {
    ColourTriple weights;
    differences[g] = ColourDifference(first[g], second[g], weights, formula, geometry);
  }
  return 0;
}

}  // namespace core
