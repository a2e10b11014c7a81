// One repaint of the extended tolerance editor's DE page (plane a*-b*, CMC against CIEDE2000):
// 3,362 colour differences, the two surfaces, 40,000 map sub-cells and the colour bar into a
// 1220 x 530 chart, as every drag move and wheel notch redraws it. Goal: under a 16 ms frame.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "gui/graphs/surface_map.h"
#include "gui/tolerance/delta_e_chart.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

gui::tolerance::DeltaEChartInput Input(core::ColourTriple (&lab)[5]) {
  for (int g = 0; g < 5; ++g) lab[g] = {60.0 - 8 * g, 10.0 - g, -25.0 + 2 * g};
  gui::tolerance::DeltaEChartInput in;
  in.page = gui::tolerance::kPageDeltaE;
  in.std_formula = 1;
  in.cmp_formula = 3;
  in.standard = lab[0];
  in.per_geometry = lab;
  in.geometry_count = 5;
  return in;
}

// The differences alone, to tell the evaluation from the drawing.
void BM_DeltaEGrids(benchmark::State& state) {
  core::ColourTriple lab[5];
  const gui::tolerance::DeltaEChartInput in = Input(lab);
  static gui::graphs::SurfaceGrid cmp, std_grid;
  for (auto _ : state) {
    gui::tolerance::ComputeDeltaEChartGrids(in, cmp, std_grid);
    benchmark::DoNotOptimize(cmp[3][3]);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DeltaEPageRepaint(benchmark::State& state) {
  core::ColourTriple lab[5];
  const gui::tolerance::DeltaEChartInput in = Input(lab);
  platform::gfx::Image image = platform::gfx::Image::Create(1220, 530);
  static gui::graphs::SurfaceGrid cmp, std_grid;
  for (auto _ : state) {
    gui::tolerance::ComputeDeltaEChartGrids(in, cmp, std_grid);
    platform::gfx::Canvas dc(image);
    gui::graphs::DrawSurfaceMapChart(dc, {0, 0, 1220, 530}, gui::tolerance::DeltaEChart(in, cmp, &std_grid, {}));
    benchmark::DoNotOptimize(image.GetPixel(700, 100));
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  core::MeasureConditions.GeometryCount = 5;
  auto& v = core::View3DState;
  v.scaleX = v.scaleY = v.scaleZ = 0.8;
  v.offsetX = v.offsetY = v.offsetZ = -200;
  v.tiltAngle = 15, v.turnAngle = -45, v.viewerDistance = 1500;
  benchmark::RegisterBenchmark("BM_DeltaEGrids", BM_DeltaEGrids)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_DeltaEPageRepaint", BM_DeltaEPageRepaint)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintTimeGoal(reporter, "BM_DeltaEPageRepaint", "Tolerance DE page repaint, 1220x530", 0.016);
  return 0;
}
