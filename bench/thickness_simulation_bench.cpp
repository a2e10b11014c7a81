// The thickness simulation's refresh: one bar move of a three-coat formula through the whole
// dialog (the totals, the prediction over three substrates with the lower coat, image bands
// and texture, the three thickness variants over three substrates, every panel painted)
// beside one two-coat prediction of 15 colorants, and the mode switch, which re-applies 21
// amount changes but predicts and paints once. The goals: a refresh within a 60 Hz frame
// (16 ms), the switch within 20 ms.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/ratio_reporter.h"
#include "bench/simulation_work.h"
#include "core/data/settings_block.h"
#include "core/data/state/simulation_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "gui/simulation/thickness/thickness_dialog.h"
#include "gui/simulation/thickness/thickness_edition.h"
#include "platform/ui/application.h"
#include "platform/ui/styles.h"

namespace {

namespace ui = platform::ui;

// A three-coat work at trial 0 with image data, so that every prediction runs: four lower
// absorption colorants and the flop-control one, two upper absorption, metallic and pearl.
void SetUpWork() {
  core::HistoryRecord& h = SimulationBenchWork(4);
  core::WorkRecord& w = core::WorkTable[0];
  w.ImageStats.Rows[0][0][0] = 1.0f;
  const int slots[11] = {0, 1, 2, 3, 12, 4, 5, 6, 7, 9, 13};
  for (int k = 0; k < 11; ++k) {
    h.Formula.Ids[slots[k]] = k % 6;
    h.Formula.Amounts[slots[k]] = 1.0 + k;
  }
  w.TargetSpectra = h.TrialSpectra;
  core::ResetSimulationStateForTests();
}

core::GroupedFormula Fifteen() {
  core::GroupedFormula f{};
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    f.Ids[i] = i % 6;
    f.Amounts[i] = 1.0 + i;
  }
  return f;
}

void BM_TwoCoat15(benchmark::State& state) {
  SetUpWork();
  const core::GroupedFormula stored = Fifteen();
  const engine::GroupedFormula f = engine::GroupsOf(stored);
  core::AngleSpectra result{};
  const core::AngleSpectra substrate{};
  for (auto _ : state) {
    engine::SimulateReflectanceByCoatType(f, result, substrate, 0);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ThicknessBarMoveRefresh(benchmark::State& state) {
  SetUpWork();
  gui::simulation::thickness::CZQSimulateMrt dlg;
  dlg.Create();
  auto bar = dlg.GetDlgItem<ui::ScrollBar>(gui::simulation::thickness::mrt::kRowBar[0]);
  int position = 0;
  const int before = dlg.core().predictions();
  for (auto _ : state) {
    position = (position + 137) % 10000;
    dlg.OnHScroll(ui::SB_THUMBTRACK, position, bar);
  }
  state.counters["core_predictions_per_refresh"] =
      static_cast<double>(dlg.core().predictions() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  dlg.DestroyWindow();
}

// The same change without a window: what of the refresh is the core's and the prediction's.
void BM_ThicknessBarMoveCore(benchmark::State& state) {
  SetUpWork();
  gui::simulation::ManualSimulationCore sim(core::SimulationState, gui::simulation::kThicknessEdition);
  sim.SetPredictor(gui::simulation::thickness::PredictWithThicknessVariants);
  sim.Initialise();
  int position = 0;
  for (auto _ : state) {
    position = (position + 137) % 10000;
    sim.MoveBar(0, position);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ThicknessModeSwitch(benchmark::State& state) {
  SetUpWork();
  gui::simulation::thickness::CZQSimulateMrt dlg;
  dlg.Create();
  int mode = 0;
  for (auto _ : state) {
    mode = 1 - mode;
    if (mode == 1)
      dlg.OnQuantityMode();
    else
      dlg.OnPercentMode();
  }
  state.SetItemsProcessed(state.iterations());
  dlg.DestroyWindow();
}

BENCHMARK(BM_TwoCoat15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThicknessBarMoveRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThicknessBarMoveCore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThicknessModeSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ui::Application::Options options;
  options.headless = true;
  ui::Application app(argc, argv, options);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"core_predictions_per_refresh"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double one = reporter.Rate("BM_TwoCoat15"), refresh = reporter.Rate("BM_ThicknessBarMoveRefresh");
  const double core_only = reporter.Rate("BM_ThicknessBarMoveCore");
  if (one > 0.0 && refresh > 0.0)
    std::printf("\nthickness refresh: %.2f ms, %.1f two-coat predictions' time\n", 1e3 / refresh, one / refresh);
  if (one > 0.0 && core_only > 0.0)
    std::printf("of which the change and its predictions: %.2f ms, %.1f two-coat predictions' time\n", 1e3 / core_only,
                one / core_only);
  bench::PrintTimeGoal(reporter, "BM_ThicknessBarMoveRefresh", "Thickness simulation refresh (407)", 0.016);
  bench::PrintTimeGoal(reporter, "BM_ThicknessModeSwitch", "Thickness simulation mode switch (407)", 0.020);
  return 0;
}
