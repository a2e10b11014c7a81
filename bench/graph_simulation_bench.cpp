// The coat-wise graph simulation: one amount edit carried to the painted "Multi DE" graph (the
// totals, the bars, the prediction over three backgrounds and the five graphs with their
// tolerance bodies), and "Contorole Range" on a first trial of fifteen colorants (91
// predictions), each against one two-coat prediction of the same formula. The goals: an edit
// within a 60 Hz frame (16 ms) and the control range within 150 ms.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/ratio_reporter.h"
#include "bench/simulation_work.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "gui/simulation/graph/colour_space_graph.h"
#include "gui/simulation/graph/graph_simulation_model.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

namespace gfx = platform::gfx;

// A two-coat work at trial 0 with every entry of the grouped form filled, its target a little
// off the trial and a full set of tolerance limits.
void SetUpWork() {
  core::HistoryRecord& h = SimulationBenchWork(0);
  core::WorkRecord& w = core::WorkTable[0];
  w.SubstrateSpectra = core::StdSubstrateSpectraW;
  for (int i = 0; i < core::kGroupedSlots; ++i) {
    h.Formula.Ids[i] = i < 6 ? i : (i - 6) % 3;
    h.Formula.Amounts[i] = 1.0 + 0.5 * i;
  }
  core::GroupedFormula target = h.Formula;
  target.Amounts[0] *= 1.1;
  engine::SimulateReflectanceByCoatType(engine::GroupsOf(target), w.TargetSpectra, w.SubstrateSpectra, 0);
  for (int g = 0; g < 10; ++g) {
    w.Tolerance.DeltaEab[g] = 1.0f;
    w.Tolerance.DeltaECmc[g] = 1.2f;
    w.Tolerance.DeltaE94[g] = 0.9f;
    w.Tolerance.DeltaL[g] = w.Tolerance.DeltaA[g] = w.Tolerance.DeltaB[g] = 0.8f;
    w.Tolerance.DeltaAbRadius[g] = 0.7f;
  }
  core::ResetGraphSimulationStateForTests();
  core::View3DState.viewerDistance = 6000;
  core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 1;
}

void Paint(gfx::Image& image, const core::GraphSimulationState& s) {
  gfx::Canvas dc(image);
  gui::simulation::PaintWorkColourSpaceGraph(dc, {600, 600}, {&s.SimSpectra, s.SimTexture.data(), s.SimGloss[0], 0},
                                             true, 0, s.PlotOptions);
  dc.Flush();
}

void BM_OnePrediction(benchmark::State& state) {
  SetUpWork();
  core::AngleSpectra result{};
  for (auto _ : state) {
    engine::SimulateReflectanceByCoatType(engine::GroupsOf(core::HistoryTable[0].Formula), result,
                                          core::WorkTable[0].SubstrateSpectra, 0);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_EditToPaintedGraph(benchmark::State& state) {
  SetUpWork();
  gui::simulation::GraphSimulationModel model(0);
  model.Open();
  core::GraphSimDisplayMode = 1;
  gfx::Image image = gfx::Image::Create(600, 600);
  int position = 0;
  for (auto _ : state) {
    position = (position + 137) % 1000;
    model.MoveBar(0, position);
    Paint(image, model.state());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ControlRange(benchmark::State& state) {
  SetUpWork();
  gui::simulation::GraphSimulationModel model(0);
  model.Open();
  for (auto _ : state) {
    model.ControlRange();
    benchmark::DoNotOptimize(core::ControlRangePoints.Count);
  }
  state.counters["entries"] = core::ControlRangePoints.Count;
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_OnePrediction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditToPaintedGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlRange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"entries"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double one = reporter.Rate("BM_OnePrediction");
  if (one > 0.0) {
    const double edit = reporter.Rate("BM_EditToPaintedGraph"), range = reporter.Rate("BM_ControlRange");
    if (edit > 0.0) std::printf("\nedit to painted graph: %.1f predictions' time\n", one / edit);
    if (range > 0.0)
      std::printf("control range of %.0f entries: %.1f predictions' time\n",
                  reporter.Counter("BM_ControlRange.entries"), one / range);
  }
  bench::PrintTimeGoal(reporter, "BM_EditToPaintedGraph", "graph simulation edit to painted graph", 0.016);
  bench::PrintTimeGoal(reporter, "BM_ControlRange", "graph simulation control range", 0.150);
  return 0;
}
