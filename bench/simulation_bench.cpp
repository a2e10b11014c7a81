// The manual simulation's refresh: one bar move (totals, bars, the prediction over three
// substrates, the spectral graph and the batch gauge painted) against one two-coat prediction
// of the same formula, and a mode switch, which re-applies 21 amount changes but predicts and
// paints once. The goal: a refresh within a 60 Hz frame (16 ms).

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
#include "gui/graphs/simulation_painters.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "gui/simulation/simulate_dialog.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace {

namespace gfx = platform::gfx;

// A two-coat work at trial 0: six absorption colorants, two metallic, one pearl.
void SetUpWork() {
  // This call must come first: it rebuilds the colorants, replaces history record 0 with a fresh
  // one and sets its ids to -1. The reference it returns is that global record, so the writes
  // below go straight into the table the benchmarks read.
  core::HistoryRecord& h = SimulationBenchWork(0);
  core::WorkRecord& w = core::WorkTable[0];
  // Slot 8 is passed over and keeps the id -1 that marks it empty.
  const int slots[9] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
  for (int k = 0; k < 9; ++k) {
    // Ids start again at 0 after the six absorption colorants: k = 6 and 7 put ids 0 and 1 in
    // slots 6 and 7, and k = 8 puts id 2 in slot 9. The amounts run from 2 to 10, 54 in all.
    h.Formula.Ids[slots[k]] = k < 6 ? k : k - 6;
    h.Formula.Amounts[slots[k]] = 2.0 + k;
  }
  // The trial's spectra come from the freshly initialised record, so target and trial start out
  // equal.
  w.TargetSpectra = h.TrialSpectra;
  // The simulation state outlives a benchmark, so it is reset here to give each run the same
  // start.
  core::ResetSimulationStateForTests();
}

// Holds the two off-screen pictures across iterations, so that their creation stays out of the
// timed loops. Paint draws both from the simulation state it is given and must follow the change
// it is to show.
struct Panels {
  gfx::Image graph = gfx::Image::Create(300, 760);
  gfx::Image gauge = gfx::Image::Create(300, 230);
  void Paint(const core::ManualSimulationState& s) {
    gfx::Canvas g(graph), b(gauge);
    // The input holds addresses of the global tables and of s, not copies, so it is good only
    // while they stay in place, here for the one call below.
    gui::graphs::SpectralGraphInput in{&core::WorkTable[0].TargetSpectra,
                                       &core::HistoryTable[0].TrialSpectra,
                                       &s.PredictedOnMeasured,
                                       nullptr,
                                       5,
                                       31,
                                       0,
                                       core::MeasureConditions.AspecularAngles,
                                       0};
    gui::graphs::PaintSpectralGraph(g, {300, 760}, in);
    gui::graphs::BatchGaugeValues v;
    v.quantity_mode = s.AmountMode == 1;
    v.target = v.current = 1000.0;
    v.next = s.CoatQuantity[0];
    gui::graphs::PaintBatchGauge(b, {300, 230}, v);
    // Flushing both canvases before returning keeps the drawing inside the iteration that asked
    // for it.
    g.Flush();
    b.Flush();
  }
};

// The yardstick for main's ratio: one prediction of the same nine-colorant formula, over a single
// all-zero substrate and with nothing painted.
void BM_OnePrediction(benchmark::State& state) {
  SetUpWork();
  core::AngleSpectra result{};
  const core::AngleSpectra substrate{};
  for (auto _ : state) {
    engine::SimulateReflectanceByCoatType(engine::GroupsOf(core::HistoryTable[0].Formula), result, substrate, 0);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BarMoveRefresh(benchmark::State& state) {
  SetUpWork();
  gui::simulation::ManualSimulationCore sim;
  sim.Initialise();
  Panels panels;
  int position = 0;
  for (auto _ : state) {
    // 137 shares no factor with 10,000, so the bar visits every position before one comes back,
    // and each move is a real change. The 72nd step reaches 9,864 and the 73rd wraps from 10,001
    // to 1.
    position = (position + 137) % 10000;
    sim.MoveBar(0, position);
    panels.Paint(sim.state());
  }
  state.SetItemsProcessed(state.iterations());
}

// The whole dialog: every panel a bar move repaints, the difference column's sixteen flake
// strips among them.
void BM_DialogBarMoveRefresh(benchmark::State& state) {
  SetUpWork();
  gui::simulation::CZQSimulate dlg;
  dlg.Create();
  auto bar = dlg.GetDlgItem<platform::ui::ScrollBar>(gui::simulation::sim::kRowBar[0]);
  int position = 0;
  for (auto _ : state) {
    position = (position + 137) % 10000;
    // The handler is called directly with the code of a thumb being dragged, so no message queue
    // is involved in the timing.
    dlg.OnHScroll(platform::ui::SB_THUMBTRACK, position, bar);
  }
  state.SetItemsProcessed(state.iterations());
  dlg.DestroyWindow();
}

void BM_ModeSwitch(benchmark::State& state) {
  SetUpWork();
  gui::simulation::ManualSimulationCore sim;
  sim.Initialise();
  Panels panels;
  int mode = 0;
  // Read after Initialise, so that predictions made while setting up are not charged to the
  // switches.
  const int before = sim.predictions();
  for (auto _ : state) {
    // Alternating between 1 and 0 makes each call ask for the other mode than the call before it.
    mode = 1 - mode;
    sim.SetAmountMode(mode);
    panels.Paint(sim.state());
  }
  // Already an average per iteration: 1.0 means that a switch, with all the amounts it applies
  // again, predicted once. main hands this counter's name to the reporter.
  state.counters["predictions_per_switch"] =
      static_cast<double>(sim.predictions() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// The macro registers each benchmark under its function's name, and main looks the results up by
// those strings, so a renamed function needs its lookup changed too.
BENCHMARK(BM_OnePrediction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarMoveRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogBarMoveRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"predictions_per_switch"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double one = reporter.Rate("BM_OnePrediction"), refresh = reporter.Rate("BM_BarMoveRefresh"),
               mode = reporter.Rate("BM_ModeSwitch");
  if (one > 0.0 && refresh > 0.0) {
    // Rates are per second, so their inverse is a time: 125 refreshes a second give 8 ms, and
    // against 2,500 predictions a second one refresh costs the time of 20.
    const double ms = 1e3 / refresh;
    std::printf("\nbar move: %.2f ms per refresh, %.1f predictions' time%s\n", ms, one / refresh,
                ms <= 16.0 ? "  goal <= 16 ms: met" : "  goal <= 16 ms: missed");
  }
  if (const double dialog = reporter.Rate("BM_DialogBarMoveRefresh"); dialog > 0.0)
    std::printf("bar move in the dialog: %.2f ms per refresh%s\n", 1e3 / dialog,
                1e3 / dialog <= 16.0 ? "  goal <= 16 ms: met" : "  goal <= 16 ms: missed");
  // A ratio of times is the inverse ratio of rates, so the switch's rate is the divisor: 120 moves
  // against 40 switches a second make a switch worth 3 moves.
  if (mode > 0.0 && refresh > 0.0)
    std::printf("mode switch: %.2f ms, %.1f bar moves' time\n", 1e3 / mode, refresh / mode);
  return 0;
}
