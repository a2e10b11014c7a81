// Time per reflectance prediction of the optics engine, on the synthetic colorant set of
// the optics tests with a five-angle instrument and 31 bands: a solid colour of four
// colorants, a two-coat formula of three absorption colorants and one metallic, and a full
// fifteen-colorant two-coat formula. Each is also given per geometry·band·colorant, and
// against one Kubelka-Munk film per geometry·band computed in the same run. And the band
// kernels alone (a film over five geometries' lanes, a colorant's Kubelka step from prepared
// lanes and without), the program's against the reference kernels.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/reference_band_kernels.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace {

using engine::testing::Formula;

// Times whole predictions, single films and band kernels, then relates them to each other in main.
// Prepare sets up the engine's shared state for the film and formula benchmarks, while the lane
// benchmarks work on their own KernelLanes. BM_BaseData100 overwrites the shared state and must
// put it back. The benchmarks count one item per iteration, so main divides by geometries, bands
// and colorants itself; these two constants must match the instrument that is set up.
constexpr int kGeometries = 5;
constexpr int kBands = 31;

// Builds the known state once; later calls do nothing, even if something has replaced that state
// in between.
void Prepare() {
  static bool done = false;
  if (done) return;
  engine::testing::BuildKnownState();
  done = true;
}

// Amounts vary slightly from call to call, as they do in an amount search.
struct Variation {
  // Steps through 64 factors: 1.002 on the first call, up to 1.126 on the 63rd, then 1.0 and round
  // again.
  int i = 0;
  double Next() {
    i = (i + 1) & 63;
    return 1.0 + 0.002 * i;
  }
};

// The amounts add up to 100: 4 + 6 + 0.5 in the absorption group and 89.5 of white, which goes
// into the flop group.
Formula SolidFormula() {
  Formula f;
  const int ids[3] = {engine::testing::kBlue, engine::testing::kYellow, engine::testing::kBlack};
  const double amounts[3] = {4.0, 6.0, 0.5};
  for (int i = 0; i < 3; ++i) f.abs_ids[i] = ids[i], f.abs_amounts[i] = amounts[i];
  f.flop_ids[0] = engine::testing::kWhite;
  f.flop_amounts[0] = 89.5;
  return f;
}

// Three absorption colorants and one metallic, the four that main divides by.
Formula MetallicFormula() {
  Formula f;
  const int ids[3] = {engine::testing::kBlue, engine::testing::kRed, engine::testing::kBlack};
  const double amounts[3] = {3.0, 1.5, 0.4};
  for (int i = 0; i < 3; ++i) f.abs_ids[i] = ids[i], f.abs_amounts[i] = amounts[i];
  f.met_ids[0] = engine::testing::kAluminium;
  f.met_amounts[0] = 6.0;
  return f;
}

// Six absorption, three metallic, three pearl and three flop entries make the fifteen that main
// divides by. The third entry of the last three groups repeats the id of the first with another
// amount, so there are fewer different colorants than entries.
Formula FullFormula() {
  Formula f;
  const int ids[6] = {
      engine::testing::kBlue, engine::testing::kYellow, engine::testing::kRed, engine::testing::kBlack, 10, 11};
  for (int i = 0; i < 6; ++i) f.abs_ids[i] = ids[i], f.abs_amounts[i] = 0.5 + 0.4 * i;
  for (int i = 0; i < 2; ++i) f.met_ids[i] = engine::testing::kAluminium + i, f.met_amounts[i] = 3.0 + i;
  f.met_ids[2] = engine::testing::kAluminium, f.met_amounts[2] = 1.0;
  for (int i = 0; i < 2; ++i) f.prl_ids[i] = engine::testing::kPearlId + i, f.prl_amounts[i] = 1.0 + i;
  f.prl_ids[2] = engine::testing::kPearlId, f.prl_amounts[2] = 0.5;
  f.flop_ids[0] = engine::testing::kFlop, f.flop_amounts[0] = 1.5;
  f.flop_ids[1] = engine::testing::kWhite, f.flop_amounts[1] = 0.5;
  f.flop_ids[2] = engine::testing::kFlop, f.flop_amounts[2] = 0.7;
  return f;
}

// One iteration computes 5 x 31 = 155 films; main divides by that number to get the time of one.
void BM_KubelkaMunkFilms(benchmark::State& state) {
  Prepare();
  core::AngleSpectra r{};
  Variation v;
  for (auto _ : state) {
    const double x = v.Next();
    for (int g = 0; g < kGeometries; ++g)
      for (int b = 0; b < kBands; ++b)
        r[g][b] = engine::LayerReflectanceOverBackground(1.0 + 0.01 * b, 0.2 * x, x, 0.5);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Solid4(benchmark::State& state) {
  Prepare();
  Formula f = SolidFormula();
  core::AngleSpectra result{}, substrate{};
  Variation v;
  for (auto _ : state) {
    // Only the first amount moves, between 4.0 and about 4.5. It is set before Groups() is called,
    // so the prediction gets the new value.
    f.abs_amounts[0] = 4.0 * v.Next();
    engine::SimulateSolidReflectance(f.Groups(), result, substrate);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

// Takes the formula by value and scales from the saved first amount. Scaling the current amount
// instead would let the factors pile up from call to call; this way 3.0 becomes 3.006, then 3.012,
// and returns to 3.0.
void RunTwoCoat(benchmark::State& state, Formula f) {
  Prepare();
  core::AngleSpectra result{}, substrate{};
  Variation v;
  const double first = f.abs_amounts[0];
  for (auto _ : state) {
    f.abs_amounts[0] = first * v.Next();
    engine::SimulateTwoCoatReflectance(f.Groups(), result, substrate, 0);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

// main finds these by name and also tests the first letter after BM_, so renaming them affects the
// report.
void BM_TwoCoat3Absorption1Metallic(benchmark::State& state) { RunTwoCoat(state, MetallicFormula()); }
void BM_TwoCoat15(benchmark::State& state) { RunTwoCoat(state, FullFormula()); }

// The whole base-data calculation on a synthetic set of 100 colorants in each category,
// written as primary data, in wall time (it runs on every core). It replaces the state of the other benchmarks, so it
// runs last and puts their state back.
void BM_BaseData100(benchmark::State& state) {
  // Instrument first, then the primary data; both stay outside the timed loop, which holds only
  // the calculation.
  engine::synthetic::SetFiveAngleInstrument();
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(100));
  for (auto _ : state) engine::CalculateBaseData();
  state.SetItemsProcessed(state.iterations());
  // Calls BuildKnownState directly, because Prepare would return at once if it has already run.
  engine::testing::BuildKnownState();
}

// Lanes of five geometries with values of paints' films; argument 1: the reference kernels.
struct KernelLanes {
  // Each of the five blocks holds one geometry's lanes, so block b starts at b * kLanes.
  static constexpr int kBlocks = 5, kCount = kBlocks * engine::detail::kLanes;
  // The alignment applies to every array in this declaration, not just to the first.
  alignas(64) double s[kCount], k[kCount], amount[kCount], rg[kCount], out[kCount], out2[kCount];
  engine::detail::KubelkaLaneSet set;
  engine::detail::LevelSet levels = engine::detail::MakeLevelSet(2.0, 5.0, 10.0);
  // The fixed seed gives every benchmark the same lanes. s runs from about 0.14 to 7.4 and k / s
  // from about 0.02 to 55, both spread evenly in the logarithm; s stays above zero, which the
  // logarithm benchmark needs. d0, d1 and d2 do not decrease, because each adds a non-negative
  // step to the one before.
  KernelLanes() {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < kCount; ++i) {
      s[i] = std::exp(4.0 * u(rng) - 2.0), k[i] = s[i] * std::exp(8.0 * u(rng) - 4.0);
      amount[i] = 0.1 + 2.0 * u(rng), rg[i] = u(rng);
      set.r0[i] = 0.05 + 0.9 * u(rng), set.r1[i] = 0.05 + 0.9 * u(rng), set.r2[i] = 0.05 + 0.9 * u(rng);
      set.d0[i] = 0.05 + u(rng), set.d1[i] = set.d0[i] + u(rng), set.d2[i] = set.d1[i] + u(rng);
      set.gw[i] = 0.8 + 0.15 * u(rng);
    }
  }
};
// Argument 1 picks the reference kernels and any other value the fast ones; the argument also
// becomes the /0 or /1 that main looks for in the name.
const engine::detail::BandKernelSet& KernelsOf(const benchmark::State& state) {
  return state.range(0) == 1 ? engine::detail::reference::ReferenceBandKernels() : engine::detail::FastBandKernels();
}

void BM_FilmLanes(benchmark::State& state) {
  // Static, so the runs with argument 0 and 1 work on the same memory and the same inputs.
  static KernelLanes lanes;
  const engine::detail::BandKernelSet& kernels = KernelsOf(state);
  for (auto _ : state) {
    kernels.film_by_amount(lanes.s, lanes.k, lanes.amount, lanes.rg, lanes.out, KernelLanes::kCount);
    benchmark::DoNotOptimize(lanes.out);
  }
  state.SetItemsProcessed(state.iterations());
}

// ln of five geometries' lanes, as the band forms take them.
void BM_LogLanes(benchmark::State& state) {
  static KernelLanes lanes;
  const engine::detail::BandKernelSet& kernels = KernelsOf(state);
  for (auto _ : state) {
    kernels.log(lanes.s, lanes.out, KernelLanes::kCount);
    benchmark::DoNotOptimize(lanes.out);
  }
  state.SetItemsProcessed(state.iterations());
}

// A colorant of three levels at a concentration between the upper two, and above the top.
void BM_KubelkaPreparedLanes(benchmark::State& state) {
  static KernelLanes lanes;
  const engine::detail::BandKernelSet& kernels = KernelsOf(state);
  const engine::detail::LogPosition top = engine::detail::MakeLogPosition(lanes.levels, 10.0);
  // Preparation writes into lanes.set and is not timed. It is repeated on each call, so the
  // kernels under test use lanes they prepared themselves.
  kernels.prepare_kubelka(lanes.levels, 0, top, lanes.set, KernelLanes::kBlocks);
  const engine::detail::LogPosition at = engine::detail::MakeLogPosition(lanes.levels, 7.0);
  const engine::detail::LogPosition above = engine::detail::MakeLogPosition(lanes.levels, 14.0);
  for (auto _ : state) {
    // Two steps per iteration: 7.0 lies between the levels 5 and 10, 14.0 above the top level. The
    // second call overwrites the first one's output, which is not read.
    kernels.prepared_kubelka(lanes.levels, 0, at, top, lanes.set, 0, KernelLanes::kBlocks, lanes.out, lanes.out2);
    kernels.prepared_kubelka(lanes.levels, 0, above, top, lanes.set, 0, KernelLanes::kBlocks, lanes.out, lanes.out2);
    benchmark::DoNotOptimize(lanes.out);
  }
  state.SetItemsProcessed(state.iterations());
}

// The same step without prepared lanes, one block per call. It does only the concentration 7.0, so
// an iteration holds one step where BM_KubelkaPreparedLanes has two; keep that in mind when
// comparing their times.
void BM_KubelkaLanes(benchmark::State& state) {
  static KernelLanes lanes;
  const engine::detail::BandKernelSet& kernels = KernelsOf(state);
  const engine::detail::LogPosition top = engine::detail::MakeLogPosition(lanes.levels, 10.0);
  const engine::detail::LogPosition at = engine::detail::MakeLogPosition(lanes.levels, 7.0);
  const engine::detail::KubelkaLaneSet& p = lanes.set;
  for (auto _ : state) {
    for (int b = 0; b < KernelLanes::kBlocks; ++b) {
      const int o = b * engine::detail::kLanes;
      kernels.kubelka_curve(lanes.levels, 0, at, top, p.r0 + o, p.r1 + o, p.r2 + o, p.d0 + o, p.d1 + o, p.d2 + o,
                            p.gw + o, lanes.out + o, lanes.out2 + o);
    }
    benchmark::DoNotOptimize(lanes.out);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_KubelkaMunkFilms);
BENCHMARK(BM_FilmLanes)->Arg(0)->Arg(1);
BENCHMARK(BM_LogLanes)->Arg(0)->Arg(1);
BENCHMARK(BM_KubelkaPreparedLanes)->Arg(0)->Arg(1);
BENCHMARK(BM_KubelkaLanes)->Arg(0)->Arg(1);
BENCHMARK(BM_Solid4);
BENCHMARK(BM_TwoCoat3Absorption1Metallic);
BENCHMARK(BM_TwoCoat15);
// UseRealTime bases the rate on elapsed time; the default, the main thread's CPU time, would miss
// work done on other threads.
BENCHMARK(BM_BaseData100)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto rate = [&](const char* n) { return reporter.Rate(n); };
  const double films = rate("BM_KubelkaMunkFilms");
  // Nanoseconds per iteration divided by 155 films: a million iterations per second means 1000 ns,
  // or about 6.5 ns a film. It stays 0 if the films were not run, and later code tests for that.
  const double film_ns = films > 0.0 ? 1e9 / films / (kGeometries * kBands) : 0.0;
  std::printf("\n%d geometries x %d bands; one Kubelka-Munk film per geometry·band: %.1f ns\n", kGeometries, kBands,
              film_ns);
  // colorants is the divisor for the time per colorant and has to match the number of entries in
  // the formula behind name.
  struct Case {
    const char* name;
    const char* label;
    int colorants;
  };
  const Case cases[] = {{"BM_Solid4", "solid, 4 colorants", 4},
                        {"BM_TwoCoat3Absorption1Metallic", "two-coat, 3 absorption + 1 metallic", 4},
                        {"BM_TwoCoat15", "two-coat, 15 colorants", 15}};
  for (const Case& c : cases) {
    const double r = rate(c.name);
    if (r <= 0.0) continue;
    const double ns = 1e9 / r;
    // At 50,000 predictions per second a prediction takes 20,000 ns; over 5 x 31 x 4 = 620 that is
    // about 32 ns.
    const double per = ns / (kGeometries * kBands * c.colorants);
    // The character after BM_ is T for the two-coat cases only, so the solid case prints no goal.
    std::printf("%-38s %9.2f us per prediction, %6.1f ns per geometry·band·colorant (%.1f films)%s\n", c.label,
                ns / 1e3, per, film_ns > 0.0 ? per / film_ns : 0.0,
                c.name[3] == 'T' ? (per <= 35.0 ? "  goal <= 35 ns: met" : "  goal <= 35 ns: missed") : "");
  }
  const double base_data = rate("BM_BaseData100");
  const double two_coat = rate("BM_TwoCoat3Absorption1Metallic");
  if (base_data > 0.0) {
    // Predictions per second divided by calculations per second gives the predictions that fit
    // into one calculation: 50,000 against 2 makes 25,000.
    std::printf(
        "base-data calculation, 100 colorants per category: %.2f s wall (%.0f two-coat predictions of "
        "3 absorption + 1 metallic)\n",
        1.0 / base_data, two_coat > 0.0 ? two_coat / base_data : 0.0);
  }
  if (two_coat > 0.0) {
    // The 4 stands for the formula's three absorption colorants and one metallic.
    const double per = kGeometries * kBands * 4;
    bench::PrintGoal("two-coat kernel, 3 absorption + 1 metallic", 1e9 / two_coat / per,
                     1e9 / reporter.BestRate("BM_TwoCoat3Absorption1Metallic") / per, "ns", "<=", 35.0);
  }
  // Compares /0 with /1 for each kernel and skips a pair unless both ran. Dividing the rates gives
  // the speed-up, so 2.00 x means that the fast kernels take half the time. kernel + 3 drops the
  // BM_ prefix.
  for (const char* kernel : {"BM_FilmLanes", "BM_KubelkaPreparedLanes", "BM_KubelkaLanes"}) {
    const double fast = rate((std::string(kernel) + "/0").c_str()), ref = rate((std::string(kernel) + "/1").c_str());
    if (fast > 0.0 && ref > 0.0)
      std::printf("%-24s %8.1f ns, reference kernels %8.1f ns: %.2f x\n", kernel + 3, 1e9 / fast, 1e9 / ref,
                  fast / ref);
  }
  if (base_data > 0.0)
    bench::PrintGoal("base data, 100 colorants per category", 1.0 / base_data,
                     1.0 / reporter.BestRate("BM_BaseData100"), "s", "<", 1.0);
  benchmark::Shutdown();
  return 0;
}
