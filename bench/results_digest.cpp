// Digests of the engine's results, one line per job: predictions of random formulas of every
// coat type (outside and inside a reuse scope), the amount optimisations of the benchmarks,
// every coat type's formulation candidates on one, four and all threads, and the two-coat
// correction's; the candidates must not depend on the number of threads. Every job runs with reuse, without, and with
// the reference band kernels in place of the program's. A line gives the digest of the bits, which reuse must not
// change, and the digest of what is shown and stored (amounts to 0.01 %, colour differences to 0.01), which the
// reference kernels must not change; its predictions stay within 1e-9 relative of the reference's. The program fails
// where one of these does not hold, and prints both sides of a shown value that differs. Beside each digest stands the
// reference kernels' own.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "bench/engine_jobs.h"
#include "calc/calculation_launch.h"
#include "calc/calculation_setup.h"
#include "calc/two_coat_correction_thread.h"
#include "core/data/state/calc_progress.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/tests/reference_band_kernels.h"

namespace {

struct Digest {
  std::uint64_t value = 1469598103934665603ULL;  // FNV-1a
  std::vector<double> predicted;                 // every predicted value, for the comparison
  std::vector<long long> shown;                  // every value as shown, in hundredths
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ULL;
  }
  template <typename T>
  void Add(const T& v) {
    Add(&v, sizeof v);
  }
  void AddPrediction(const core::AngleSpectra& a) {
    Add(a);
    for (const auto& row : a) predicted.insert(predicted.end(), row.begin(), row.end());
  }
  // An amount or a colour difference as shown: to 0.01.
  void AddShown(double v) { shown.push_back(std::llround(v * 100.0)); }
  std::uint64_t ShownDigest() const {
    Digest d;
    d.Add(shown.data(), shown.size() * sizeof(long long));
    return d.value;
  }
};

bool all_same = true, all_shown = true, all_close = true;

// The largest difference of two runs' predictions relative to the reference's; values below
// 1e-12 are compared as 1e-12 in size.
double WorstRelative(const Digest& fast, const Digest& reference) {
  double worst = fast.predicted.size() == reference.predicted.size() ? 0.0 : HUGE_VAL;
  const std::size_t n = std::min(fast.predicted.size(), reference.predicted.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double a = fast.predicted[i], b = reference.predicted[i];
    if (a == b) continue;
    worst = std::max(worst, std::fabs(a - b) / std::max(std::fabs(b), 1e-12));
  }
  return worst;
}

// Runs `job` with reuse and without, then with the reference kernels; prints the digests of
// the bits and of the shown values, whether reuse kept the bits, and the predictions' largest
// relative difference from the reference's.
// Returns the digest of the shown values with reuse.
template <typename Job>
std::uint64_t Report(const std::string& name, Job job) {
  engine::SetPredictionReuse(true);
  Digest with_reuse;
  job(with_reuse);
  engine::SetPredictionReuse(false);
  Digest full;
  job(full);
  engine::SetPredictionReuse(true);
  Digest reference;
  {
    const engine::detail::reference::ScopedBandKernels use_reference;
    job(reference);
  }
  const bool same = with_reuse.value == full.value;
  const bool shown = with_reuse.shown == reference.shown;
  const double worst = WorstRelative(with_reuse, reference);
  all_same = all_same && same;
  all_shown = all_shown && shown;
  all_close = all_close && worst <= 1e-9;
  // The reference kernels' bits are the previous build's: the line holds the digest before
  // and after the program's kernels.
  std::printf("%-44s %016llx (reference %016llx)", name.c_str(), static_cast<unsigned long long>(with_reuse.value),
              static_cast<unsigned long long>(reference.value));
  if (!with_reuse.shown.empty())
    std::printf(" shown %016llx (reference %016llx)", static_cast<unsigned long long>(with_reuse.ShownDigest()),
                static_cast<unsigned long long>(reference.ShownDigest()));
  if (!with_reuse.predicted.empty()) std::printf("  predictions within %.1e", worst);
  std::printf("%s%s\n", same ? "" : "  DIFFERENT without reuse",
              shown ? "" : "  SHOWN VALUES DIFFER from the reference");
  if (!shown) {
    const std::size_t n = std::min(with_reuse.shown.size(), reference.shown.size());
    for (std::size_t i = 0, listed = 0; i < n && listed < 8; ++i) {
      if (with_reuse.shown[i] == reference.shown[i]) continue;
      std::printf("    value %zu: %.2f, reference %.2f\n", i, with_reuse.shown[i] / 100.0, reference.shown[i] / 100.0);
      ++listed;
    }
  }
  return with_reuse.ShownDigest();
}

bool all_threads_same = true;

// `job` at one, four and all threads (the machine's), each through Report; the shown values
// must be those of one thread.
template <typename Job>
void ReportByThreads(const std::string& name, Job job) {
  const int all = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  std::uint64_t one = 0;
  for (int threads : {1, 4, all}) {
    const std::string label = threads == 1 ? "1 thread" : threads == 4 ? "4 threads" : "all threads";
    const std::uint64_t shown = Report(name + ", " + label, [&](Digest& d) { job(threads, d); });
    if (threads == 1) one = shown;
    if (shown != one) {
      all_threads_same = false;
      std::printf("    %s: OTHER CANDIDATES THAN ON 1 THREAD\n", label.c_str());
    }
  }
}

// Random formulas on the optics tests' colorant set, amounts from nothing to well above the
// top calibration levels, some entries empty.
std::vector<engine::testing::Formula> RandomFormulas(int count, std::uint32_t seed) {
  namespace et = engine::testing;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> amount(0.0, 1.0);
  std::vector<et::Formula> formulas;
  for (int n = 0; n < count; ++n) {
    et::Formula f;
    auto value = [&](double top) { return rng() % 8 == 0 ? 0.0 : top * amount(rng); };
    const int absorption = static_cast<int>(rng() % 5);
    for (int k = 0; k < absorption; ++k) f.abs_ids[k] = 1 + static_cast<int>(rng() % 4), f.abs_amounts[k] = value(60);
    if (rng() % 3 != 0) f.met_ids[0] = et::kAluminium, f.met_amounts[0] = value(15);
    if (rng() % 2 != 0) f.prl_ids[0] = et::kPearlId, f.prl_amounts[0] = value(15);
    const int flop = static_cast<int>(rng() % 3);
    for (int k = 0; k < flop; ++k) f.flop_ids[k] = k == 0 ? et::kWhite : et::kFlop, f.flop_amounts[k] = value(50);
    formulas.push_back(f);
  }
  return formulas;
}

void Predictions(int coat_type, Digest& d) {
  engine::testing::BuildKnownState();
  core::WorkTable[0].CoatType = coat_type;
  const std::vector<engine::testing::Formula> formulas =
      RandomFormulas(300, 58 + static_cast<std::uint32_t>(coat_type));
  const core::AngleSpectra substrate = engine::testing::Filled(0.35);
  auto predict = [&](std::size_t i) {
    core::AngleSpectra out{};
    engine::SimulateFormulaReflectance(formulas[i].Groups(), out, i % 2 ? substrate : core::AngleSpectra{});
    d.AddPrediction(out);
  };
  for (std::size_t i = 0; i < formulas.size(); ++i) predict(i);
  const engine::PredictionReuseScope reuse;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < formulas.size(); ++i) predict(i);
}

void SlotPredictions(bool three_coat, Digest& d) {
  engine::testing::BuildKnownState();
  std::mt19937 rng(three_coat ? 9 : 8);
  std::uniform_real_distribution<double> amount(0.0, 40.0);
  const engine::PredictionReuseScope reuse;
  for (int n = 0; n < 200; ++n) {
    std::int16_t ids[15];
    double amounts[15] = {};
    std::uint8_t layers[15] = {}, classes[15] = {};
    std::fill(std::begin(ids), std::end(ids), std::int16_t{-1});
    for (int s = 0; s < 5; ++s) {
      classes[s] = static_cast<std::uint8_t>(s == 2 ? 1 : s == 4 ? 3 : 0);
      ids[s] = static_cast<std::int16_t>(classes[s] == 1   ? engine::testing::kAluminium
                                         : classes[s] == 3 ? engine::testing::kWhite
                                                           : 1 + static_cast<int>(rng() % 4));
      layers[s] = static_cast<std::uint8_t>(s >= 3 ? 1 : 0);
      amounts[s] = classes[s] == 1 ? amount(rng) / 3.0 : amount(rng);
    }
    core::AngleSpectra out{};
    if (three_coat)
      engine::SimulateSlotsReflectanceThreeCoat(ids, amounts, layers, classes, out, core::AngleSpectra{});
    else
      engine::SimulateSlotsReflectance(ids, amounts, layers, classes, out, core::AngleSpectra{});
    d.AddPrediction(out);
  }
}

void Optimisation(int coat_type, const engine::testing::Formula& known, const engine::testing::Formula& start,
                  Digest& d) {
  bench::PrepareOptimisation(coat_type, known);
  const engine::testing::Formula f = bench::OptimiseOnce(start);
  d.Add(f);
  for (double a : f.abs_amounts) d.AddShown(a);
  for (double a : f.met_amounts) d.AddShown(a);
  for (double a : f.prl_amounts) d.AddShown(a);
  for (double a : f.flop_amounts) d.AddShown(a);
}

// Every candidate: its prediction, colour values and formula; shown, its ids with amounts
// and each geometry's colour difference.
void AddOutputs(Digest& d) {
  for (int o = 0; o < core::kOutputCount; ++o) {
    const core::OutputRecord& r = core::OutputTable[o];
    d.AddPrediction(r.PredictedSpectra);
    d.Add(r.ColourValues);
    d.Add(r.Formula);
    d.Add(r.Slots.Ids);
    d.Add(r.Slots.Amounts);
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      d.shown.push_back(r.Formula.Ids[i]);
      d.AddShown(r.Formula.Amounts[i]);
    }
    for (int i = 0; i < core::kSlotCount; ++i) {
      d.shown.push_back(r.Slots.Ids[i]);
      d.AddShown(r.Slots.Amounts[i]);
    }
    for (const auto& g : r.ColourValues) d.AddShown(g[3]);
  }
}

void Formulation(const bench::CoatJob& job, int threads, Digest& d) {
  bench::SetUpCoatJob(job);
  core::ClearCalcProgress();
  core::CalcProgressBlock.workIndex = 0;
  calc::FormulationThreadFor(job.coat_type, job.joint).body(std::stop_token{}, threads);
  AddOutputs(d);
}

void Correction(int threads, Digest& d) {
  bench::SetUpCorrectionJob();
  calc::PrepareCalculation(1);
  calc::CorrectTwoCoatThread(std::stop_token{}, threads);
  AddOutputs(d);
}

}  // namespace

int main() {
  for (int coat : {0, 1, 2, 3, 4, 5, 6, 7})
    Report("predictions, coat type " + std::to_string(coat), [&](Digest& d) { Predictions(coat, d); });
  Report("predictions, multi-layer slots", [](Digest& d) { SlotPredictions(false, d); });
  Report("predictions, three-coat variant slots", [](Digest& d) { SlotPredictions(true, d); });
  using bench::SolidFormula, bench::TwoCoatFormula;
  Report("optimisation, two-coat",
         [](Digest& d) { Optimisation(0, TwoCoatFormula(3.0, 1.5, 0.4, 6.0), TwoCoatFormula(2.2, 2.0, 0.6, 6.1), d); });
  Report("optimisation, solid Newton", [](Digest& d) {
    Optimisation(3, SolidFormula({2.0, 1.0, 0.3, 0.0}, 3), SolidFormula({1.5, 1.4, 0.5, 0.0}, 3), d);
  });
  Report("optimisation, solid search", [](Digest& d) {
    Optimisation(3, SolidFormula({2.0, 1.0, 0.6, 0.3}, 4), SolidFormula({1.5, 1.4, 0.4, 0.5}, 4), d);
  });
  for (int coat : {4, 6}) {
    Report("optimisation, coat type " + std::to_string(coat), [&](Digest& d) {
      engine::testing::Formula known = TwoCoatFormula(3.0, 1.5, 0.4, 6.0), start = TwoCoatFormula(2.2, 2.0, 0.6, 6.1);
      known.abs_ids[4] = engine::testing::kYellow, known.abs_amounts[4] = 0.8;
      start.abs_ids[4] = engine::testing::kYellow, start.abs_amounts[4] = 1.1;
      known.flop_ids[0] = start.flop_ids[0] = engine::testing::kWhite;
      known.flop_amounts[0] = 1.0, start.flop_amounts[0] = 1.4;
      Optimisation(coat, known, start, d);
    });
  }
  Report("formulation, two-coat job, 1 thread", [](Digest& d) {
    bench::SetUpFormulationJob();
    core::ClearCalcProgress();
    calc::FormulateTwoCoatThread(std::stop_token{}, 1);
    AddOutputs(d);
  });
  for (const bench::CoatJob& job : bench::kCoatJobs)
    ReportByThreads(std::string("formulation, ") + job.name,
                    [&](int threads, Digest& d) { Formulation(job, threads, d); });
  ReportByThreads("correction, two-coat", [](int threads, Digest& d) { Correction(threads, d); });
  std::printf("%s\n", all_same ? "every job: the same bits with reuse and without" : "SOME JOB DIFFERS WITHOUT REUSE");
  std::printf("%s\n", all_shown ? "every job: the shown values of the reference kernels"
                                : "SOME JOB SHOWS OTHER VALUES THAN THE REFERENCE KERNELS");
  std::printf("%s\n", all_close ? "every job: predictions within 1e-9 relative of the reference kernels"
                                : "SOME PREDICTION LEAVES 1e-9 RELATIVE OF THE REFERENCE KERNELS");
  std::printf("%s\n", all_threads_same ? "every job: the same candidates at 1, 4 and all threads"
                                       : "SOME JOB GIVES OTHER CANDIDATES ON MORE THREADS");
  return all_same && all_shown && all_close && all_threads_same ? 0 : 1;
}
