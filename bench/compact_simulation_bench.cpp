// The compact simulation's angle difference graph: three panels of the a*b* plane (10,000
// cells each), the grey ramps, 5,430 circle chords and the values, painted into a frame of the
// dialog's size. The plane and ramp colours (31,200 per paint before they were converted once)
// come from their cache after the first paint. The goal: a paint within 5 ms.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "gui/simulation/compact/compact_painters.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

namespace gfx = platform::gfx;

core::AngleSpectra Curve(double level) {
  core::AngleSpectra a{};
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b)
      a[g][b] = level * (0.12 + 0.4 * std::exp(-std::pow((b - 8) / 6.0, 2))) / (1.0 + 0.5 * g);
  return a;
}

void BM_AngleDifferencePaint(benchmark::State& state) {
  core::SettingsBlock.IlluminantIndexSetting = -1;
  const core::AngleSpectra target = Curve(1.0), trial = Curve(1.1);
  gui::simulation::AngleGraphInput in;
  in.target = &target;
  in.trial = &trial;
  in.geometries = 6;
  gfx::Image frame = gfx::Image::Create(350, 632);
  for (auto _ : state) {
    gfx::Canvas dc(frame);
    gui::simulation::PaintAngleDifferenceGraph(dc, {350, 632}, in);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_AngleDifferencePaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintTimeGoal(reporter, "BM_AngleDifferencePaint", "Compact angle difference graph paint", 0.005);
  return 0;
}
