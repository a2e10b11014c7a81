/*
 * Prepares and orders the data of the detail viewer, held in shared core::Detail variables.
 * OpenBaseDetail fills the flop, image and colour tables that the sorts read as keys, so it has to
 * run before them. A sort writes the permutation DetailOrder, and BaseDetailColumnColorant turns
 * position plus column into a colorant through it.
 */
#include "gui/primarydata/base_detail_core.h"

#include <cmath>
#include <utility>

#include "core/colour/cielab.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/state/base_detail_state.h"
#include "core/data/tables/colorant_tables.h"

namespace gui::primarydata {

namespace {

constexpr int kColorants = core::kDetailColorants;

core::ColourTriple LabOf(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

// The exchange loop the viewer has always used: not stable, so equal keys keep no order.
template <typename Before>
void ExchangeSort(double (&key)[kColorants], Before before) {
  // Starting from number order ties key[i] to colorant i, whatever order was in force before. Keys
  // and order are then swapped together: descending keys 3, 7, 5 end as order 1, 2, 0.
  for (int i = 0; i < kColorants; ++i) core::DetailOrder[i] = i;
  for (int i = 0; i + 1 < kColorants; ++i)
    for (int j = i + 1; j < kColorants; ++j)
      if (before(key[j], key[i])) {
        std::swap(key[i], key[j]);
        std::swap(core::DetailOrder[i], core::DetailOrder[j]);
      }
}

void SortDescending(double (&key)[kColorants]) {
  ExchangeSort(key, [](double a, double b) { return a > b; });
}

// A value other than 1 counts as metallic, which keeps the index within the two categories.
int Shown() { return core::DetailCategory == 1 ? 1 : 0; }

}  // namespace

const core::AngleSpectra& BaseDetailSet(int category, int n, int set) {
  const core::EffectColorantTables& t = core::EffectTables[category == 1 ? 1 : 0];
  switch (set) {
    case 1:
      return t.LevelSpectraW[n][0];
    case 2:
      return t.LevelSpectraB[n][0];
    case 3:
      return t.LevelSpectraW[n][1];
    default:
      return t.EbSpectraW[n][1];
  }
}

// Row 3 reads level index 2, while set 3 of the spectra reads level index 1.
const std::array<float, 7>& BaseDetailImageRow(int category, int n, int row) {
  const core::EffectColorantTables& t = core::EffectTables[category == 1 ? 1 : 0];
  switch (row) {
    case 1:
      return t.LevelBands1W[n][0][3];
    case 2:
      return t.LevelBands1B[n][0][3];
    case 3:
      return t.LevelBands1B[n][2][3];
    default:
      return t.EbBands1W[n][1][3];
  }
}

void OpenBaseDetail() {
  core::DetailPosition = 0;
  core::DetailCategory = 0;
  for (int i = 0; i < kColorants; ++i) core::DetailOrder[i] = i;
  for (int c = 0; c < 2; ++c) {
    const core::EffectColorantTables& t = core::EffectTables[c];
    for (int n = 0; n < kColorants; ++n) {
      double sum = 0;
      for (int s = 1; s <= 4; ++s) {
        const core::AngleSpectra& a = BaseDetailSet(c, n, s);
        double flop = 0;
        // A first value of 0 marks a set without a measurement; its flop stays 0 and adds nothing
        // to the sum.
        if (a[0][0] != 0) {
          core::ColourTriple block[10] = {};
          for (int g = 0; g < 6; ++g) block[g] = LabOf(a[g]);
          flop = core::FlopIndex(block, 0);
        }
        core::DetailFlopValues[c][n][s - 1] = flop;
        sum += flop;
      }
      core::DetailFlopSum[c][n] = sum;
      for (int r = 1; r <= 4; ++r) core::DetailImageValues[c][n][r - 1] = BaseDetailImageRow(c, n, r)[0];
      core::ColourTriple lab{};
      // Without a measurement lab stays 0, which BaseDetailSortByColour recognises by its L* of 0.
      if (c == 0 && t.LevelSpectraW[n][2][1][0] != 0) lab = LabOf(t.LevelSpectraW[n][2][1]);
      if (c == 1 && t.LevelSpectraB[n][2][1][0] != 0) {
        lab = LabOf(t.LevelSpectraB[n][2][1]);
        // The pearl colour adds two Lab values component by component: 40, 5, 3 over black and 60,
        // -2, 1 over white give 100, 3, 4.
        const core::ColourTriple white = LabOf(t.LevelSpectraW[n][2][3]);
        for (int k = 0; k < 3; ++k) lab[k] += white[k];
      }
      core::DetailColourLab[c][n] = lab;
    }
  }
}

bool BaseDetailPrevious() {
  if (core::DetailPosition <= 0) return false;
  --core::DetailPosition;
  return true;
}

bool BaseDetailNext() {
  if (core::DetailPosition >= kColorants - 1) return false;
  ++core::DetailPosition;
  return true;
}

// Order and position stay as they are, so after a switch the columns keep the order last sorted
// until another is chosen.
bool BaseDetailCategory(int category) {
  if (core::DetailCategory == category || (category != 0 && category != 1)) return false;
  core::DetailCategory = category;
  return true;
}

void BaseDetailNumberOrder() {
  for (int i = 0; i < kColorants; ++i) core::DetailOrder[i] = i;
}

void BaseDetailSortByFlop(int set) {
  const int c = Shown();
  double key[kColorants];
  for (int i = 0; i < kColorants; ++i)
    key[i] = set >= 0 && set < 4 ? core::DetailFlopValues[c][i][set] : core::DetailFlopSum[c][i];
  SortDescending(key);
}

void BaseDetailSortByImage(int row) {
  const int c = Shown();
  double key[kColorants];
  for (int i = 0; i < kColorants; ++i) {
    const double* v = core::DetailImageValues[c][i];
    key[i] = row >= 0 && row < 4 ? v[row] : v[0] + v[1] + v[2] + v[3];
  }
  SortDescending(key);
}

void BaseDetailSortByDistribution() {
  double key[kColorants];
  for (int i = 0; i < kColorants; ++i) key[i] = core::DetailDistributionKey[Shown()][i];
  SortDescending(key);
}

void BaseDetailSortByColour() {
  const int c = Shown();
  double key[kColorants] = {};
  for (int i = 0; i < kColorants; ++i) {
    const core::ColourTriple& lab = core::DetailColourLab[c][i];
    if (lab[0] == 0) {
      // Real keys reach about 3600 plus the chroma, so 10000 goes last.
      key[i] = 10000;
      continue;
    }
    double h = std::atan2(lab[2], lab[1]) * 180 / 3.1415926;
    if (h < 0) h += 360;
    const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    // Pearls with a chroma below 10 come first, by chroma. From there on hue dominates: hue 90 and
    // chroma 20 give 920.
    key[i] = c == 0 ? h : chroma < 10 ? chroma : 10 * h + chroma;
  }
  ExchangeSort(key, [](double a, double b) { return a < b; });
}

int BaseDetailColumnColorant(int column) {
  // At position 98, column 1 is entry 99, the last one, and column 2 gives -1.
  const int entry = core::DetailPosition + column;
  // ">" reaches position 99 while five columns are shown: the ones past the order stay empty.
  if (entry < 0 || entry >= kColorants) return -1;
  return core::DetailOrder[entry];
}

}  // namespace gui::primarydata
