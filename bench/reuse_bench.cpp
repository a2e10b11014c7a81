// What a search's reuse gains: the two-coat amount optimisation of engine_bench (three
// absorption colorants and a metallic, five geometries, 31 bands) and its two-coat
// formulation job (one thread and the pool), each with reuse on and with the full
// recomputation (every colorant's curves from its tables on every prediction, every score
// computed again), in the same process. Both ways must give the same amounts and candidates
// to the bit; the program says so, and prints the ratios against their goals.
//
// A gain is the product of two factors, printed apart: the scorings that reuse answers without
// a prediction (the full recomputation's predictions over reuse's, counted, so independent of
// the machine's load) and what reuse saves of each prediction it makes. What the Parts'
// searches allow bounds both. Every trial of the two-coat search rescales every amount to the
// formula total, so no colorant's curves come back from one trial to the next: what a
// prediction can keep is what does not depend on the amounts (the curve lanes, the levels'
// logarithms, the effect panels' shapes, the target's objective terms), about a fifth of a
// full prediction. And a search scores few amounts twice: trials clamped to a bound, a sweep's
// move that starts where the ranking's did, a second run's first trials; reuse answers every
// such scoring (of the formulation job's 122,789 scorings, 96,081 are predicted, 172 of them
// amounts the optimisation had scored). Together that allows about 1.45 x for the
// optimisation and 1.55 x for the formulation; the goals stand a tenth below, for the noise of
// a shared machine. Gains of 5 and 3 would need searches that come back to their amounts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stop_token>
#include <string>

#include "bench/engine_jobs.h"
#include "bench/ratio_reporter.h"
#include "core/data/state/calc_progress.h"
#include "engine/optics/prediction_reuse.h"

namespace {

void TwoCoatOptimisation(benchmark::State& state, bool reuse) {
  engine::SetPredictionReuse(reuse);
  bench::RunOptimisation(state, 0, bench::TwoCoatFormula(3.0, 1.5, 0.4, 6.0),
                         bench::TwoCoatFormula(2.2, 2.0, 0.6, 6.1));
  engine::SetPredictionReuse(true);
}

// threads: 1 one thread, 0 the machine.
void TwoCoatFormulation(benchmark::State& state, bool reuse, int threads) {
  bench::SetUpFormulationJob();
  engine::SetPredictionReuse(reuse);
  const std::int64_t before = engine::ScorePredictionCountAllThreads();
  for (auto _ : state) {
    core::ClearCalcProgress();
    calc::FormulateTwoCoatThread(std::stop_token{}, threads);
    benchmark::DoNotOptimize(core::OutputTable[0].ImageValues[1]);
  }
  engine::SetPredictionReuse(true);
  state.counters["predictions"] = benchmark::Counter(
      static_cast<double>(engine::ScorePredictionCountAllThreads() - before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}

// The formulation's candidates (spectra, colour differences and formulas of every output).
struct Candidates {
  core::AngleSpectra spectra[core::kOutputCount];
  double colour[core::kOutputCount][10][4];
  core::GroupedFormula formulas[core::kOutputCount];
  bool operator==(const Candidates& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

Candidates FormulateOnce(bool reuse, int threads) {
  bench::SetUpFormulationJob();
  engine::SetPredictionReuse(reuse);
  core::ClearCalcProgress();
  calc::FormulateTwoCoatThread(std::stop_token{}, threads);
  engine::SetPredictionReuse(true);
  Candidates c;
  std::memset(&c, 0, sizeof c);
  for (int o = 0; o < core::kOutputCount; ++o) {
    c.spectra[o] = core::OutputTable[o].PredictedSpectra;
    std::memcpy(c.colour[o], core::OutputTable[o].ColourValues, sizeof c.colour[o]);
    c.formulas[o] = core::OutputTable[o].Formula;
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  // The ratio reporter tells runs apart by name: one name per way.
  benchmark::RegisterBenchmark("BM_TwoCoatOptimisationReuse", TwoCoatOptimisation, true)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_TwoCoatOptimisationFull", TwoCoatOptimisation, false)->Unit(benchmark::kMicrosecond);
  for (const int threads : {1, 0}) {
    const char* reuse_name = threads == 1 ? "BM_TwoCoatFormulationOneThreadReuse" : "BM_TwoCoatFormulationPoolReuse";
    const char* full_name = threads == 1 ? "BM_TwoCoatFormulationOneThreadFull" : "BM_TwoCoatFormulationPoolFull";
    benchmark::RegisterBenchmark(reuse_name, TwoCoatFormulation, true, threads)
        ->Iterations(2)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(full_name, TwoCoatFormulation, false, threads)
        ->Iterations(2)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"predictions"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const bool same_one = FormulateOnce(true, 1) == FormulateOnce(false, 1);
  const bool same_pool = FormulateOnce(true, 4) == FormulateOnce(false, 4);
  std::printf(
      "\ntwo-coat formulation candidates, reuse against the full recomputation: %s (1 thread), %s (4 threads)\n",
      same_one ? "the same bits" : "DIFFERENT", same_pool ? "the same bits" : "DIFFERENT");

  // Ratio goals: the full recomputation's time over reuse's, median and best repetitions.
  const auto ratio_goal = [&](const char* what, const std::string& reuse, const std::string& full, double goal) {
    const double t_reuse = reporter.TimeOf(reuse), t_full = reporter.TimeOf(full);
    if (t_reuse <= 0.0 || t_full <= 0.0) return;
    const double best_reuse = reporter.BestRate(reuse), best_full = reporter.BestRate(full);
    const double best = best_reuse > 0.0 && best_full > 0.0 ? best_reuse / best_full : t_full / t_reuse;
    std::printf("%s: %.4g ms with reuse, %.4g ms without: %.2f x\n", what, t_reuse * 1e3, t_full * 1e3,
                t_full / t_reuse);
    const double p_reuse = reporter.Counter(reuse + ".predictions"), p_full = reporter.Counter(full + ".predictions");
    if (p_reuse > 0.0 && p_full > 0.0)
      std::printf("  %.0f predictions with reuse, %.0f without (%.2f x), %.2f us a prediction against %.2f (%.2f x)\n",
                  p_reuse, p_full, p_full / p_reuse, t_reuse * 1e6 / p_reuse, t_full * 1e6 / p_full,
                  (t_full / p_full) / (t_reuse / p_reuse));
    bench::PrintGoal(what, t_full / t_reuse, best, "x", ">=", goal);
  };
  // At what the searches allow (above), a tenth below.
  ratio_goal("two-coat optimisation, reuse gain", "BM_TwoCoatOptimisationReuse", "BM_TwoCoatOptimisationFull", 1.3);
  ratio_goal("two-coat formulation 1 thread, reuse gain", "BM_TwoCoatFormulationOneThreadReuse",
             "BM_TwoCoatFormulationOneThreadFull", 1.4);
  ratio_goal("two-coat formulation pool, reuse gain", "BM_TwoCoatFormulationPoolReuse", "BM_TwoCoatFormulationPoolFull",
             1.4);
  return same_one && same_pool ? 0 : 1;
}
