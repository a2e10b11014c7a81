/*
 * Works on a copy with one extra point at each end, both marked valid, so leading, trailing and
 * all-missing gaps go through the same interpolation as inner ones.
 */
#include "core/numeric/band_gap_filling.h"

namespace core {

void FillMissingBands(double spectrum[31], const int validity[31]) {
  // Positions 0 and 32 are virtual valid points beside bands 1 and 31.
  double v[33];
  int mark[33];
  for (int i = 0; i < 31; ++i) v[i + 1] = spectrum[i], mark[i + 1] = validity[i];
  mark[0] = mark[32] = 1;
  v[0] = spectrum[0];
  for (int i = 0; i < 31; ++i)
    if (validity[i] == 1) {
      v[0] = spectrum[i];
      break;
    }
  v[32] = spectrum[30];
  for (int i = 30; i >= 0; --i)
    if (validity[i] == 1) {
      v[32] = spectrum[i];
      break;
    }
  for (int p = 1; p <= 31; ++p)
    if (mark[p] != 1) v[p] = 0.0;
  int last = 0;
  for (int p = 0; p <= 31; ++p) {
    if (mark[p] == 1) {
      last = p;
    } else if (mark[p] == 0 && mark[p + 1] == 1) {
      // With last = 10, p = 12, v[10] = 0.4 and v[13] = 0.7 the step is 0.3 / 3, which gives 0.5
      // and 0.6.
      for (int j = last + 1; j <= p; ++j) v[j] = (v[p + 1] - v[last]) / (p + 1 - last) * (j - last) + v[last];
    }
  }
  for (int i = 0; i < 31; ++i) spectrum[i] = v[i + 1];
}

}  // namespace core
