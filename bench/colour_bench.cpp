// Throughput of the colour science's hot paths (spectrum -> XYZ -> L*a*b*, CIEDE2000 one
// pair at a time and by the batch), each against Little CMS's cmsCIE2000DeltaE on the same
// inputs in the same run.

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"

namespace {

// Measures colour differences and spectrum-to-L*a*b* conversion, singly and in batches, against
// Little CMS as the yardstick. All benchmarks draw on one set of random inputs, built on first use
// and read-only afterwards, so that both libraries see the same pairs. The conversions also depend
// on the global SettingsBlock, which PrepareSettings sets before their loops. main divides the
// rates by the Little CMS rate and prints them against the goals, which works only because every
// benchmark counts single pairs or spectra as its items.
constexpr int kItems = 4096;

// Parallel arrays: lab1[i] with lab2[i] is the same pair as cms1[i] with cms2[i], only in the
// other library's type.
struct Inputs {
  std::vector<core::Spectrum31> spectra;
  std::vector<core::ColourTriple> lab1, lab2;
  std::vector<cmsCIELab> cms1, cms2;

  Inputs() {
    // A fixed seed repeats the same inputs from run to run. Each value depends on the draws before
    // it, so adding or moving a draw changes everything after it.
    std::mt19937_64 rng(20240601);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    spectra.resize(kItems);
    for (auto& s : spectra) {
      // Smooth, paint-like curves: a sigmoid edge plus a bump.
      const double edge = 400.0 + 300.0 * u(rng), width = 10.0 + 60.0 * u(rng);
      // lo lies in 0.02 to 0.32 and hi between lo and 0.95, so each curve stays within a physical
      // reflectance range.
      const double lo = 0.02 + 0.3 * u(rng), hi = lo + (0.95 - lo) * u(rng);
      for (int i = 0; i < 31; ++i) {
        const double nm = 400.0 + 10.0 * i;
        // Rises from lo to hi around the edge and passes halfway there: with lo 0.1, hi 0.5 and
        // edge 550, the value at 550 nm is 0.3.
        s[i] = lo + (hi - lo) / (1.0 + std::exp(-(nm - edge) / width));
      }
    }
    for (int i = 0; i < kItems; ++i) {
      const core::ColourTriple a = {100.0 * u(rng), 160.0 * u(rng) - 80.0, 160.0 * u(rng) - 80.0};
      // Each coordinate moves by at most 3, so pairs lie no more than about 5.2 apart, as in
      // colour matching; L* may slip slightly outside 0 to 100. Braces evaluate their elements
      // left to right, which keeps the order of the draws fixed.
      const core::ColourTriple b = {a[0] + 6.0 * u(rng) - 3.0, a[1] + 6.0 * u(rng) - 3.0, a[2] + 6.0 * u(rng) - 3.0};
      lab1.push_back(a);
      lab2.push_back(b);
      cms1.push_back({a[0], a[1], a[2]});
      cms2.push_back({b[0], b[1], b[2]});
    }
  }
};

// Each benchmark calls this before its loop, so building the inputs is never timed.
const Inputs& Data() {
  static const Inputs inputs;
  return inputs;
}

void PrepareSettings() {
  core::SettingsBlock.IlluminantIndexSetting = -1;  // codes 99: built-in D65
  core::SettingsBlock.ObserverSetting = 1;
  // 400 to 700 nm by 10 is 31 bands, the length of Spectrum31 and the grid on which the inputs
  // were made.
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
}

void BM_LcmsDeltaE2000(benchmark::State& state) {
  const Inputs& d = Data();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cmsCIE2000DeltaE(&d.cms1[i], &d.cms2[i], 1.0, 1.0, 1.0));
    // Wraps 4095 back to 0 without a division. This needs kItems to be a power of two; with
    // another size the mask would skip entries.
    i = (i + 1) & (kItems - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DeltaE2000(benchmark::State& state) {
  const Inputs& d = Data();
  core::ColourTriple w;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::ColourDifferenceCore(d.lab1[i], d.lab2[i], w, core::kDeltaE2000, 0, 0.0));
    i = (i + 1) & (kItems - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

// The whole set of pairs as one batch, as the hit scoring and the tolerance views ask for it.
void BM_DeltaE2000Batch(benchmark::State& state) {
  const Inputs& d = Data();
  std::vector<double> de(kItems);
  for (auto _ : state) {
    core::ColourDifferenceBatch(d.lab1.data(), d.lab2.data(), kItems, core::kDeltaE2000, 0, 0.0, de.data());
    // The pointer is made visible and memory is then clobbered, so the compiler must really store
    // the whole batch in each iteration.
    benchmark::DoNotOptimize(de.data());
    benchmark::ClobberMemory();
  }
  // Counts pairs, not batches, so the rate compares directly with the one-pair benchmarks.
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_SpectrumToLab(benchmark::State& state) {
  const Inputs& d = Data();
  PrepareSettings();
  core::ColourTriple xyz, lab;
  std::size_t i = 0;
  for (auto _ : state) {
    core::SpectrumToXYZ(d.spectra[i], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
    benchmark::DoNotOptimize(lab);
    i = (i + 1) & (kItems - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

// Codes 99/99 naming a row of the UserIlluminantTable: the SPD is weighted per call.
void BM_SpectrumToLabUserIlluminant(benchmark::State& state) {
  const Inputs& d = Data();
  PrepareSettings();
  // A rising ramp from 60, so the light differs from the built-in illuminant.
  for (int k = 0; k < core::kSpdPoints; ++k) core::UserIlluminantTable.Spd[3][k] = 60.0 + 0.5 * k;
  // The white points derive from the row's spectrum, so they are computed after it is filled and
  // before the first conversion.
  core::ComputeUserIlluminantWhitePoints(3);
  // Has to follow PrepareSettings, which sets the index to -1.
  core::SettingsBlock.IlluminantIndexSetting = 3;
  core::ColourTriple xyz, lab;
  std::size_t i = 0;
  for (auto _ : state) {
    core::SpectrumToXYZ(d.spectra[i], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
    benchmark::DoNotOptimize(lab);
    i = (i + 1) & (kItems - 1);
  }
  // The settings are shared by all benchmarks, so the built-in illuminant is put back for whatever
  // runs next.
  core::SettingsBlock.IlluminantIndexSetting = -1;
  state.SetItemsProcessed(state.iterations());
}

// The whole set of spectra as one batch: the codes and the white point resolved once.
void BM_SpectraToLabBatch(benchmark::State& state) {
  const Inputs& d = Data();
  PrepareSettings();
  // Allocated once outside the loop, so the timing holds conversions and no allocation.
  std::vector<core::ColourTriple> lab(kItems);
  for (auto _ : state) {
    core::SpectraToLab(d.spectra, lab, core::kIlluminantCurrent, core::kObserverCurrent);
    benchmark::DoNotOptimize(lab.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_LcmsDeltaE2000);
BENCHMARK(BM_DeltaE2000);
BENCHMARK(BM_DeltaE2000Batch);
BENCHMARK(BM_SpectrumToLab);
BENCHMARK(BM_SpectrumToLabUserIlluminant);
BENCHMARK(BM_SpectraToLabBatch);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto rate = [&](const char* n) { return reporter.Rate(n); };
  const double lcms = rate("BM_LcmsDeltaE2000");
  const double de = rate("BM_DeltaE2000");
  const double de_batch = rate("BM_DeltaE2000Batch");
  const double lab = rate("BM_SpectrumToLab");
  const double user = rate("BM_SpectrumToLabUserIlluminant");
  const double batch = rate("BM_SpectraToLabBatch");
  // Each line below divides by the Little CMS rate, so nothing is printed when that benchmark was
  // filtered out. Another benchmark left out would show as a zero rate.
  if (lcms > 0.0) {
    std::printf("\nCIEDE2000: %.2f M/s, Little CMS cmsCIE2000DeltaE %.2f M/s: ratio %.2f (goal >= 2.5)\n", de / 1e6,
                lcms / 1e6, de / lcms);
    std::printf("CIEDE2000 for a batch of %d pairs: %.2f M/s per core: ratio %.2f (goal >= 5)\n", kItems,
                de_batch / 1e6, de_batch / lcms);
    std::printf("31-band spectrum -> XYZ -> L*a*b*: %.2f M/s per core (goal >= 10): %.2f x cmsCIE2000DeltaE\n",
                lab / 1e6, lab / lcms);
    std::printf("the same under a user illuminant (codes 99 naming a row): %.2f M/s: %.2f x cmsCIE2000DeltaE\n",
                user / 1e6, user / lcms);
    std::printf("the same for a batch of %d spectra: %.2f M/s per core (goal >= 25): %.2f x cmsCIE2000DeltaE\n", kItems,
                batch / 1e6, batch / lcms);
  }
  // The best repetitions' ratio beside the medians'.
  auto best_ratio = [&](const char* n) {
    // Best is divided by best, so the ratio does not mix a best run with a median one; 0 stands
    // for no baseline.
    const double l = reporter.BestRate("BM_LcmsDeltaE2000");
    return l > 0.0 ? reporter.BestRate(n) / l : 0.0;
  };
  if (lcms > 0.0 && de > 0.0)
    bench::PrintGoal("CIEDE2000 over cmsCIE2000DeltaE", de / lcms, best_ratio("BM_DeltaE2000"), "x", ">=", 2.5);
  if (lcms > 0.0 && de_batch > 0.0)
    bench::PrintGoal("CIEDE2000 batch over cmsCIE2000DeltaE", de_batch / lcms, best_ratio("BM_DeltaE2000Batch"), "x",
                     ">=", 5.0);
  // This goal is an absolute rate, so unlike the two above it does not need the Little CMS run:
  // 30,000,000 spectra per second shows as 30 M/s.
  if (batch > 0.0)
    bench::PrintGoal("spectrum to L*a*b*, batch, per core", batch / 1e6,
                     reporter.BestRate("BM_SpectraToLabBatch") / 1e6, "M/s", ">=", 25.0);
  benchmark::Shutdown();
  return 0;
}
