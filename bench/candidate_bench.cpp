// The candidate lists' paints over a full candidate table on a five-angle instrument: the
// standard list's five list panels with the page's metamerism figures held (every scroll
// step and repaint) against the same paint that computes them again, and one paint of the
// eight-language list, which draws its face once. Goals: the list panels under 5 ms, the
// eight-language paint under 20 ms.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/state/dialog_words.h"
#include "core/data/work_tables.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/candidates/eight_language_dialog.h"
#include "platform/ui/application.h"

namespace {

// Fills the global work and output tables with synthetic spectra and formulas, then times the
// paints of two candidate dialogs over them. The dialogs are created on first use and kept for
// later calls, and the two list-panel benchmarks share one dialog, differing only in whether its
// metamerism figures are forgotten before each paint. The application has to exist and the tables
// have to be filled before a benchmark runs, which is why main does both first.
void FillTables() {
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.BandCount = 31;
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CandidateDialogMode = 0;
  core::ClearOutputData(0);
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) core::WorkTable[0].TargetSpectra[g][b] = 0.05 + 0.3 * std::exp(-0.2 * g) * b / 31.0;
  // Each row strays further from the target: row 0 equals it, row 100 differs by up to 20 %. The
  // rows therefore do not share one set of figures.
  for (int r = 0; r < core::kOutputCount; ++r) {
    core::OutputRecord& o = core::OutputTable[r];
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b)
        o.PredictedSpectra[g][b] = core::WorkTable[0].TargetSpectra[g][b] * (1.0 + 0.002 * r * std::sin(0.3 * b));
    // Four neighbouring ids that shift with the row: row 23 gets ids 3 to 6 with amounts 10 to 13.
    for (int s = 0; s < 4; ++s) o.Formula.Ids[s] = s + r % 10, o.Formula.Amounts[s] = 10.0 + s;
    o.OutputMark1 = 0;
  }
}

// Created on the first call, not at program start, because the application must exist by then. The
// dialog is never deleted, so no destructor runs after main's application has gone.
gui::candidates::CZQCandidate& StandardList() {
  static gui::candidates::CZQCandidate* dlg = nullptr;
  if (!dlg) {
    dlg = new gui::candidates::CZQCandidate();
    dlg->Create();
  }
  return *dlg;
}

void BM_ListPanelsHeld(benchmark::State& state) {
  gui::candidates::CZQCandidate& dlg = StandardList();
  // An untimed paint first, so that the figures are already held when timing starts.
  dlg.PaintListPanels();
  for (auto _ : state) dlg.PaintListPanels();
  state.SetItemsProcessed(state.iterations());
}

void BM_ListPanelsRecomputed(benchmark::State& state) {
  gui::candidates::CZQCandidate& dlg = StandardList();
  for (auto _ : state) {
    // Must come before every paint; otherwise only the first iteration would compute the figures.
    dlg.ForgetMetamerism();
    dlg.PaintListPanels();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_EightLanguagePaint(benchmark::State& state) {
  static gui::candidates::CZQCandidate2* dlg = nullptr;
  if (!dlg) {
    dlg = new gui::candidates::CZQCandidate2();
    dlg->Create();
  }
  // The dialog outlives this call, so its counter may already stand above zero; only the increase
  // counts. One face drawing over 200 paints reports 0.005.
  const int before = dlg->full_paints();
  for (auto _ : state) dlg->OnPaint();
  state.counters["face_drawings_per_paint"] =
      static_cast<double>(dlg->full_paints() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);
  FillTables();
  benchmark::RegisterBenchmark("BM_ListPanelsHeld", BM_ListPanelsHeld)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ListPanelsRecomputed", BM_ListPanelsRecomputed)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_EightLanguagePaint", BM_EightLanguagePaint)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Goals are in seconds. The recomputing paint has none: it is there to be compared with the held
  // one.
  bench::PrintTimeGoal(reporter, "BM_ListPanelsHeld", "Candidate list panels, one page", 0.005);
  bench::PrintTimeGoal(reporter, "BM_EightLanguagePaint", "Eight-language candidate list paint", 0.020);
  return 0;
}
