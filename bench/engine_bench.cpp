// Time per appearance prediction and per image analysis.
//
// - the image-band plus texture prediction of a two-coat formula with one metallic and one
//   pearl colorant (and two absorption colorants and a flop-control colorant), on the
//   synthetic calibration set of the appearance tests, against one two-coat reflectance
//   prediction of a formula of the same make (three absorption colorants, a metallic and a
//   pearl) on the optics tests' colorant set, the step every optimiser trial pairs it with;
// - the texture analysis of a 512 x 384 noise image (L*a*b* planes with histogram, block
//   scales, neighbour contrast), against its first stage alone, the conversion to planes;
//   and the row spectrum of the image filters;
// - one two-coat amount optimisation (three absorption colorants and a metallic, five
//   geometries, 31 bands) and solid ones (three and four absorption colorants with the
//   white) on the optics tests' colorant set, each from the same perturbed start against a
//   target predicted from known amounts, with the reflectance predictions per optimisation;
// - one two-coat formulation (eight absorption colorants three per formula, three metallics
//   one per formula, two flop controls one per formula; 56 absorption combinations, 30
//   metallic and 60 flop-control screenings, 40 final matches) on the synthetic colorant
//   set with eight colorants per category, on one thread and on the evaluation pool;
// - the two-coat prediction and optimisation and every coat type's formulation (on one
//   thread and on the pool) again with the reference band kernels in place of the
//   program's, each goal a ratio of the two in the same run (on the pool, of runs taken by
//   turns);
// - one two-coat correction of a trial of that job mixed with one colorant 10 % short
//   (add-only, nine tries and their final re-optimisation), on one thread and on the pool.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "bench/engine_jobs.h"
#include "bench/ratio_reporter.h"
#include "calc/calculation_launch.h"
#include "calc/calculation_setup.h"
#include "calc/two_coat_correction_thread.h"
#include "calc/two_coat_formulation.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/synthetic_colorants.h"
#include "engine/optics/tests/reference_band_kernels.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/recipe/job_fields.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/image_filters.h"
#include "engine/texture/image_texture_analysis.h"
#include "engine/texture/tests/calibration_set.h"
#include "engine/texture/texture_prediction.h"
#include "platform/crt/crt.h"

namespace {

namespace at = engine::texture_testing;
using bench::CoatJob;
using bench::kCoatJobs;
using bench::RunOptimisation;
using bench::Select;
using bench::SetUpCoatJob;
using bench::SetUpCorrectionJob;
using bench::SetUpFormulationJob;
using bench::SolidFormula;
using bench::TwoCoatFormula;

struct Formula {
  std::int32_t abs_ids[6] = {at::kTintId, at::kBlackId, -1, -1, -1, -1};
  double abs_amounts[6] = {3.0, 0.5, 0, 0, 0, 0};
  std::int32_t met_ids[3] = {at::kMetalId, -1, -1};
  double met_amounts[3] = {12.0, 0, 0};
  std::int32_t pearl_ids[3] = {at::kPearlId, -1, -1};
  double pearl_amounts[3] = {6.0, 0, 0};
  std::int32_t flop_ids[3] = {at::kFlopId, -1, -1};
  double flop_amounts[3] = {3.0, 0, 0};

  engine::GroupedFormula Groups() const {
    return {{abs_ids, abs_amounts, 6},
            {met_ids, met_amounts, 3},
            {pearl_ids, pearl_amounts, 3},
            {flop_ids, flop_amounts, 3}};
  }
};

// The two calibration sets share the colorant tables: each benchmark installs its own
// before it starts timing.
void Prepare() { at::InstallCalibrationSet(); }

// Amounts vary slightly from call to call, as they do in an amount search.
double Vary(int& i) {
  i = (i + 1) & 63;
  return 1.0 + 0.002 * i;
}

void BM_ImageBandsAndTexture(benchmark::State& state) {
  Prepare();
  Formula f;
  core::Spectrum31 substrate;
  substrate.fill(0.5);
  engine::ImageBandValues bands;
  core::TextureValues texture;
  int i = 0;
  for (auto _ : state) {
    f.met_amounts[0] = 12.0 * Vary(i);
    engine::PredictImageBands(f.Groups(), bands, substrate.data());
    engine::PredictTexture(f.Groups(), texture, substrate.data());
    benchmark::DoNotOptimize(bands);
    benchmark::DoNotOptimize(texture);
  }
  state.SetItemsProcessed(state.iterations());
}

using engine::detail::reference::ScopedBandKernels;

// Argument of the benchmarks run both ways: 1 with the reference band kernels.
bool Reference(const benchmark::State& state) { return state.range(0) == 1; }

void BM_TwoCoatReflectance(benchmark::State& state) {
  const ScopedBandKernels kernels(Reference(state));
  engine::testing::BuildKnownState();
  engine::testing::Formula f;
  const int ids[3] = {engine::testing::kBlue, engine::testing::kRed, engine::testing::kBlack};
  const double amounts[3] = {3.0, 1.5, 0.4};
  for (int k = 0; k < 3; ++k) f.abs_ids[k] = ids[k], f.abs_amounts[k] = amounts[k];
  f.met_ids[0] = engine::testing::kAluminium, f.met_amounts[0] = 6.0;
  f.prl_ids[0] = engine::testing::kPearlId, f.prl_amounts[0] = 3.0;
  const core::AngleSpectra substrate = engine::testing::Filled(0.5);
  core::AngleSpectra result;
  int i = 0;
  for (auto _ : state) {
    f.met_amounts[0] = 6.0 * Vary(i);
    engine::SimulateTwoCoatReflectance(f.Groups(), result, substrate, 0);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

engine::ImagePlanes g_planes;
core::ImageStatFields g_stats;

void NoiseImage() {
  static bool done = false;
  if (done) return;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  platform::crt::CrtSrand(20240601);
  for (int x = 0; x < engine::kWindowWidth; ++x)
    for (int y = 0; y < engine::kWindowHeight; ++y) {
      std::int16_t* p = engine::CapturedImagePixels.at(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::int16_t>(platform::crt::CrtRand() % 256);
      p[3] = 0;
    }
  done = true;
}

void BM_ImageAnalysis(benchmark::State& state) {
  NoiseImage();
  for (auto _ : state) {
    engine::ImageToLabPlanes(0, engine::CapturedImagePixels, g_planes, g_stats.Histogram[0],
                             g_stats.HistogramRanges[0]);
    engine::AnalyseImageScales(g_planes, g_stats.BandStats[0]);
    engine::AnalyseImageSparkle(g_planes, g_stats.Rows[0]);
    benchmark::DoNotOptimize(g_stats);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ImageToLabPlanes(benchmark::State& state) {
  NoiseImage();
  for (auto _ : state) {
    engine::ImageToLabPlanes(0, engine::CapturedImagePixels, g_planes, g_stats.Histogram[0],
                             g_stats.HistogramRanges[0]);
    benchmark::DoNotOptimize(g_stats);
  }
  state.SetItemsProcessed(state.iterations());
}

// The row spectrum of the image filters, with the analysis's own radix-2 transform.
void BM_RowSpectrum(benchmark::State& state) {
  static std::vector<float> image(engine::kFilterImageFloats);
  platform::crt::CrtSrand(7);
  for (float& v : image) v = static_cast<float>(platform::crt::CrtRand() % 100);
  float out[4][8];
  for (auto _ : state) {
    engine::AnalyseRowSpectrum(image.data(), out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TwoCoatOptimisation(benchmark::State& state) {
  const ScopedBandKernels kernels(Reference(state));
  RunOptimisation(state, 0, TwoCoatFormula(3.0, 1.5, 0.4, 6.0), TwoCoatFormula(2.2, 2.0, 0.6, 6.1));
}

// Three absorption colorants and the white: the Newton step.
void BM_SolidOptimisation(benchmark::State& state) {
  RunOptimisation(state, 3, SolidFormula({2.0, 1.0, 0.3, 0.0}, 3), SolidFormula({1.5, 1.4, 0.5, 0.0}, 3));
}

// Four absorption colorants and the white: the coordinate search.
void BM_SolidSearchOptimisation(benchmark::State& state) {
  RunOptimisation(state, 3, SolidFormula({2.0, 1.0, 0.6, 0.3}, 4), SolidFormula({1.5, 1.4, 0.4, 0.5}, 4));
}

BENCHMARK(BM_ImageBandsAndTexture);
BENCHMARK(BM_TwoCoatReflectance)->Arg(0)->Arg(1);
BENCHMARK(BM_ImageAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageToLabPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowSpectrum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoCoatOptimisation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolidOptimisation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolidSearchOptimisation)->Unit(benchmark::kMicrosecond);

// Argument: the evaluation threads (1 one thread, 0 the machine).
void BM_TwoCoatFormulation(benchmark::State& state) {
  SetUpFormulationJob();
  for (auto _ : state) {
    core::ClearCalcProgress();
    calc::FormulateTwoCoatThread(std::stop_token{}, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(core::OutputTable[0].ImageValues[1]);
  }
  state.counters["combinations"] = core::CalcProgressBlock.calculationsDone.load();
}
BENCHMARK(BM_TwoCoatFormulation)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// threads: the evaluation threads (1 one thread, 0 the machine).
void RunTwoCoatCorrection(benchmark::State& state, int threads) {
  SetUpCorrectionJob();
  for (auto _ : state) {
    calc::PrepareCalculation(1);
    calc::CorrectTwoCoatThread(std::stop_token{}, threads);
    const double best = core::OutputTable[0].ColourValues[0][3];
    benchmark::DoNotOptimize(best);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["tries"] = core::CalcProgressBlock.calculationsDone.load();
  state.counters["worst dE"] = [] {
    double worst = 0.0;
    for (int g = 0; g < 5; ++g) worst = std::max(worst, core::OutputTable[0].ColourValues[g][3]);
    return worst;
  }();
}
void BM_TwoCoatCorrection(benchmark::State& state) { RunTwoCoatCorrection(state, 1); }
void BM_TwoCoatCorrectionPool(benchmark::State& state) { RunTwoCoatCorrection(state, 0); }
BENCHMARK(BM_TwoCoatCorrection)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoCoatCorrectionPool)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// job: the index in kCoatJobs; threads: the evaluation threads (1 one, 0 the machine);
// reference: with the reference band kernels.
void RunFormulation(benchmark::State& state, int job_index, int threads, bool reference) {
  const ScopedBandKernels kernels(reference);
  const CoatJob& job = kCoatJobs[job_index];
  state.SetLabel(job.name);
  SetUpCoatJob(job);
  const calc::CalcThreadBody body = calc::FormulationThreadFor(job.coat_type, job.joint).body;
  for (auto _ : state) {
    core::ClearCalcProgress();
    core::CalcProgressBlock.workIndex = 0;  // the solid thread's job
    body(std::stop_token{}, threads);
    benchmark::DoNotOptimize(core::OutputTable[0].ImageValues[1]);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["evaluations"] = core::CalcProgressBlock.calculationsDone.load();
  state.counters["status"] = core::CalcProgressBlock.CalcStatus.load();
}

// The pool's runs of a coat job: the program's kernels and the reference kernels by turns,
// each iteration one of each in alternating order, so that both see the same load of a shared
// machine. The benchmark's time is the program's run; "ratio" is the reference's fastest run
// over the program's fastest within the repetition, since a run whose thread was preempted
// only ever gains time. Each run sets its job up again under its own kernels, untimed.
void RunFormulationPaired(benchmark::State& state, int job_index) {
  const CoatJob& job = kCoatJobs[job_index];
  state.SetLabel(job.name);
  const calc::CalcThreadBody body = calc::FormulationThreadFor(job.coat_type, job.joint).body;
  double evaluations = 0.0;
  auto run = [&](bool reference) {
    const ScopedBandKernels kernels(reference);
    SetUpCoatJob(job);
    core::ClearCalcProgress();
    core::CalcProgressBlock.workIndex = 0;  // the solid thread's job
    const auto start = std::chrono::steady_clock::now();
    body(std::stop_token{}, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(core::OutputTable[0].ImageValues[1]);
    if (!reference) evaluations = static_cast<double>(core::CalcProgressBlock.calculationsDone.load());
    return took.count();
  };
  double fast_best = 0.0, reference_best = 0.0;
  bool fast_first = true;
  for (auto _ : state) {
    double fast = 0.0, reference = 0.0;
    if (fast_first) {
      fast = run(false);
      reference = run(true);
    } else {
      reference = run(true);
      fast = run(false);
    }
    fast_first = !fast_first;
    state.SetIterationTime(fast);
    fast_best = fast_best > 0.0 ? std::min(fast_best, fast) : fast;
    reference_best = reference_best > 0.0 ? std::min(reference_best, reference) : reference;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["evaluations"] = evaluations;
  state.counters["ratio"] = fast_best > 0.0 ? reference_best / fast_best : 0.0;
}

// Argument: the coat job (index of kCoatJobs), on one thread; the pool's runs are registered
// by name in main, one name per job, so that the goal lines find each.
void BM_FormulationByCoatType(benchmark::State& state) {
  RunFormulation(state, static_cast<int>(state.range(0)), 1, false);
}
void BM_FormulationByCoatTypeReference(benchmark::State& state) {
  RunFormulation(state, static_cast<int>(state.range(0)), 1, true);
}
BENCHMARK(BM_FormulationByCoatType)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulationByCoatTypeReference)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// The base-data calculation of a synthetic set of 100 colorants per category on `threads`
// (0 the machine), in wall time. It replaces the primary data of the other benchmarks, so it
// runs last.
void RunBaseData100(benchmark::State& state, int threads) {
  engine::synthetic::SetFiveAngleInstrument();
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(100));
  for (auto _ : state) benchmark::DoNotOptimize(engine::CalculateBaseData({}, threads));
  state.SetItemsProcessed(state.iterations());
  engine::testing::BuildKnownState();
}
void BM_BaseData100OneThread(benchmark::State& state) { RunBaseData100(state, 1); }
void BM_BaseData100(benchmark::State& state) { RunBaseData100(state, 0); }

// How the two-coat formulation's cost grows with the laboratory: `colorants` synthetic
// colorants per category, every one selected (two absorption, one metallic and one flop
// control per formula), on the machine's cores, in wall time; the target is a formula of the
// set (14.7 % pigment). It replaces the primary data of the other benchmarks, so it runs last;
// one repetition. The job has no pigment ratio of its own, so its combinations are brought to
// 100 %; the second series gives it the target formula's ratio.
//
// What one combination costs depends on its stage. The absorption stage optimises every pair
// of absorption colorants from start amounts brought to the ratio, whose line searches then
// walk most of the way to the target's proportions in steps of at most 0.1: about 2,200
// predictions a combination at 100 %, under 400 at the target's ratio. The later stages start
// from optimised bases and take 20 to 220. The absorption stage grows with the square of the
// colorants and the others with the colorants, so the time per combination grows with the
// absorption stage's share even where no prediction costs more. The goal sets the time's
// growth against the growth of the predictions the search makes (every thread's): what one
// prediction costs must not grow with the set.
constexpr int kGrowthColorants[] = {20, 50, 100, 200};
constexpr int kGrowthAtRatioColorants[] = {50, 100};
void RunFormulationGrowth(benchmark::State& state, int colorants, bool target_ratio) {
  SetUpFormulationJob();
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(colorants));
  engine::CalculateBaseData({}, 0);
  core::ClearWorkSlot(0);
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  Select(w, 0, core::kAbsorption, 2, 0, colorants - 1);
  Select(w, 0, core::kMetallic, 1, 0, colorants - 1);
  Select(w, 0, core::kFlopControl, 1, 1, colorants - 1);
  calc::TwoCoatFormula known;
  known.ids[0][0] = 2, known.amounts[0][0] = 3.0;
  known.ids[0][1] = 4, known.amounts[0][1] = 1.5;
  known.counts[0] = 2;
  known.ids[1][0] = 1, known.amounts[1][0] = 9.0, known.counts[1] = 1;
  known.ids[3][0] = 2, known.amounts[3][0] = 1.2, known.counts[3] = 1;
  core::FormulaTotal(w) = known.Sum(0) + known.Sum(1) + known.Sum(3);
  if (target_ratio) w.KeepRatio = core::FormulaTotal(w);
  engine::SimulateFormulaReflectance(known.View(), w.TargetSpectra, w.SubstrateSpectra);
  const std::int64_t before = engine::ScorePredictionCountAllThreads();
  const std::clock_t processors_before = std::clock();  // every thread's processor time
  for (auto _ : state) {
    core::ClearCalcProgress();
    calc::FormulateTwoCoatThread(std::stop_token{}, 0);
    benchmark::DoNotOptimize(core::OutputTable[0].ImageValues[1]);
  }
  state.counters["processors"] = benchmark::Counter(
      static_cast<double>(std::clock() - processors_before) / CLOCKS_PER_SEC, benchmark::Counter::kAvgIterations);
  state.counters["evaluations"] = core::CalcProgressBlock.calculationsDone.load();
  state.counters["absorption"] = core::CalcProgressBlock.stageCount[core::AbsorptionLower].done.load();
  state.counters["predictions"] = benchmark::Counter(
      static_cast<double>(engine::ScorePredictionCountAllThreads() - before), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
  engine::testing::BuildKnownState();
}

std::string GrowthName(int colorants, bool target_ratio) {
  return (target_ratio ? "BM_FormulationGrowthAtRatio/" : "BM_FormulationGrowth/") + std::to_string(colorants);
}

// The growth lines of one series, from each size to the next: the wall time, the optimised
// combinations and the predictions (with those a carried stage makes again when a value it
// guessed moved), the last two independent of the machine's load but for the few that the
// thread showing its search makes to show a line search's end again; the goal line of a doubling.
void PrintGrowth(const bench::RatioReporter& reporter, std::span<const int> sizes, bool target_ratio) {
  const char* series = target_ratio ? "at the target's pigment ratio" : "per category";
  double previous_time = 0.0, previous_evaluations = 0.0, previous_predictions = 0.0;
  int previous_colorants = 0;
  for (const int colorants : sizes) {
    if (colorants > core::kColorantSlots) {
      std::printf("two-coat formulation, %d colorants %s: not run, the colorant tables hold %d colorants a category\n",
                  colorants, series, core::kColorantSlots);
      continue;
    }
    const std::string name = GrowthName(colorants, target_ratio);
    const double t = reporter.TimeOf(name);
    if (t <= 0.0) break;
    const double evaluations = reporter.Counter(name + ".evaluations");
    const double predictions = reporter.Counter(name + ".predictions");
    // The processors' time a prediction, which a shared machine's load changes less than the wall time.
    std::printf(
        "two-coat formulation, %d colorants %s: %.0f ms, %.0f combinations optimised (%.0f absorption), %.3f ms a "
        "combination, %.0f predictions, %.3f us a prediction (%.1f us of the processors')\n",
        colorants, series, t * 1e3, evaluations, reporter.Counter(name + ".absorption"), t * 1e3 / evaluations,
        predictions, t * 1e6 / predictions, reporter.Counter(name + ".processors") * 1e6 / predictions);
    if (previous_time > 0.0 && previous_evaluations > 0.0 && previous_predictions > 0.0) {
      const double growth = t / previous_time, combinations = evaluations / previous_evaluations;
      const double prediction_growth = predictions / previous_predictions;
      std::printf(
          "  growth factor %.2f for %.1f x the colorants: combinations %.2f (%.2f x), predictions %.2f (%.2f x)\n",
          growth, static_cast<double>(colorants) / previous_colorants, combinations, growth / combinations,
          prediction_growth, growth / prediction_growth);
      if (colorants == 2 * previous_colorants) {
        const char* what =
            target_ratio ? "growth / predictions' growth, at ratio" : "formulation growth / predictions' growth";
        bench::PrintGoal(what, growth / prediction_growth, growth / prediction_growth, "x", "<=", 1.1);
      }
    }
    previous_time = t, previous_evaluations = evaluations, previous_predictions = predictions;
    previous_colorants = colorants;
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int job = 0; job < static_cast<int>(std::size(kCoatJobs)); ++job) {
    benchmark::RegisterBenchmark((std::string("BM_FormulationPool/") + kCoatJobs[job].name).c_str(),
                                 RunFormulationPaired, job)
        ->Iterations(4)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  // The base data of 100 colorants replaces the others' primary data: registered last.
  benchmark::RegisterBenchmark("BM_BaseData100OneThread", BM_BaseData100OneThread)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_BaseData100", BM_BaseData100)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  for (const bool target_ratio : {false, true})
    for (const int colorants : target_ratio ? std::span<const int>(kGrowthAtRatioColorants) : kGrowthColorants) {
      if (colorants > core::kColorantSlots) continue;  // its line says why
      benchmark::RegisterBenchmark(GrowthName(colorants, target_ratio).c_str(), RunFormulationGrowth, colorants,
                                   target_ratio)
          ->Iterations(1)
          ->Repetitions(1)  // the largest takes a minute and more
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"evaluations", "ratio", "absorption", "predictions", "processors"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto time_of = [&](const char* n) { return reporter.TimeOf(n); };
  const double predict = time_of("BM_ImageBandsAndTexture"), reflect = time_of("BM_TwoCoatReflectance/0");
  const double analyse = time_of("BM_ImageAnalysis"), planes = time_of("BM_ImageToLabPlanes");
  if (predict > 0.0 && reflect > 0.0)
    std::printf("\nimage bands + texture, two-coat metallic and pearl: %.2f us, %.2f x one two-coat reflectance\n",
                predict * 1e6, predict / reflect);
  if (analyse > 0.0 && planes > 0.0)
    std::printf("image analysis of a 512 x 384 noise image: %.1f ms, %.2f x its L*a*b* planes alone\n", analyse * 1e3,
                analyse / planes);
  const double spectrum = time_of("BM_RowSpectrum");
  if (spectrum > 0.0 && planes > 0.0)
    std::printf("row spectrum of a 512 x 384 image (1,152 transforms of 512): %.1f ms, %.2f x the L*a*b* planes\n",
                spectrum * 1e3, spectrum / planes);
  const double two_coat = time_of("BM_TwoCoatOptimisation/0");
  if (two_coat > 0.0 && reflect > 0.0)
    std::printf("two-coat amount optimisation: %.3f ms, %.0f x one two-coat reflectance\n", two_coat * 1e3,
                two_coat / reflect);
  const double correction = time_of("BM_TwoCoatCorrection");
  if (correction > 0.0) std::printf("two-coat correction, one thread: %.1f ms (goal under 200 ms)\n", correction * 1e3);
  bench::PrintTimeGoal(reporter, "BM_TwoCoatOptimisation/0", "two-coat optimisation", 1.5e-3);
  // The program's kernels against the reference kernels, in the same run.
  bench::PrintSpeedUpGoal(reporter, "BM_TwoCoatReflectance/1", "BM_TwoCoatReflectance/0",
                          "two-coat prediction x reference", 2.5);
  bench::PrintSpeedUpGoal(reporter, "BM_TwoCoatOptimisation/1", "BM_TwoCoatOptimisation/0",
                          "two-coat optimisation x reference", 2.0);
  for (int job = 0; job < static_cast<int>(std::size(kCoatJobs)); ++job) {
    if (core::IsSolid(kCoatJobs[job].coat_type)) continue;  // the solid job is no goal of these kernels
    const std::string name = kCoatJobs[job].name;
    bench::PrintPairedSpeedUpGoal(reporter, "BM_FormulationPool/" + name,
                                  (name + " formulation, pool x reference").c_str(), 2.0);
    const std::string arg = "/" + std::to_string(job);
    bench::PrintSpeedUpGoal(reporter, "BM_FormulationByCoatTypeReference" + arg, "BM_FormulationByCoatType" + arg,
                            (name + " formulation, 1 thread x reference").c_str(), 1.0);
  }
  bench::PrintTimeGoal(reporter, "BM_SolidOptimisation", "solid optimisation (Newton)", 0.25e-3);
  bench::PrintTimeGoal(reporter, "BM_TwoCoatCorrectionPool", "two-coat correction with the pool", 15e-3);
  // Formulations by coat type with the pool: a third of the times measured before the
  // searches reused anything (the upper figure where they varied), the multi-layer one under 0.3 s.
  static constexpr double kFormulationGoals[] = {0.6 / 3, 0.27 / 3, 0.0, 0.24 / 3, 0.4 / 3, 0.3, 0.7 / 3};
  for (int job = 0; job < static_cast<int>(std::size(kCoatJobs)); ++job) {
    if (kFormulationGoals[job] == 0.0) continue;
    const std::string name = std::string("BM_FormulationPool/") + kCoatJobs[job].name;
    bench::PrintTimeGoal(reporter, name, (std::string(kCoatJobs[job].name) + " formulation, pool").c_str(),
                         kFormulationGoals[job]);
  }
  const double base_data = time_of("BM_BaseData100"), base_data_one = time_of("BM_BaseData100OneThread");
  if (base_data > 0.0) {
    std::printf("base data, 100 colorants per category: %.2f s on the machine's cores (goal under 1 s: %s)", base_data,
                base_data < 1.0 ? "met" : "missed");
    if (base_data_one > 0.0) std::printf(", %.2f s on one thread: %.1f x", base_data_one, base_data_one / base_data);
    std::printf("\n");
  }
  PrintGrowth(reporter, kGrowthColorants, false);
  PrintGrowth(reporter, kGrowthAtRatioColorants, true);
  benchmark::Shutdown();
  return 0;
}
