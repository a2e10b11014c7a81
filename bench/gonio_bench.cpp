// The BRDF Measure window's hot paths: one 512 x 512 area of the L*a*b* plane (its 10,000
// background conversions, the lightness bar and 100 rows of both sides) into an image, as
// every view drag of the frame repaints it (goal: under 10 ms an area), and the LED mixer's
// Calc. search with all five light targets set (goal: under 2 s, run behind a wait window).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

#include "bench/ratio_reporter.h"
#include "core/colour/illuminant_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/led_mixer_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/gonio/gonio_painters.h"
#include "gui/gonio/led_mixer.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

void BM_GonioAreaPaint(benchmark::State& state) {
  platform::gfx::Image image = platform::gfx::Image::Create(512, 512);
  for (auto _ : state) {
    gui::gonio::PaintGonioArea(image, {static_cast<int>(state.range(0)), 2, 0, 0});
    benchmark::DoNotOptimize(image.GetPixel(256, 256));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LedCalc(benchmark::State& state) {
  auto& s = core::LedMixerState;
  s.TypedCct = 5000, s.TypedDuv = 0.002, s.TypedRa = 95, s.TypedX = 0.345, s.TypedY = 0.352;
  std::atomic<long> evaluations{0};
  for (auto _ : state) {
    const gui::gonio::MixTargets t = gui::gonio::PrepareCalc();
    benchmark::DoNotOptimize(gui::gonio::SearchCalc(t, &evaluations));
  }
  state.counters["evaluations"] = static_cast<double>(evaluations.load()) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  core::SettingsBlock.WavelengthRange[0] = 400, core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 1000; ++r) {
      double* c = core::SideColourValues[s][r];
      c[core::kSideL] = 30 + r % 50, c[core::kSideA] = -30 + r % 60, c[core::kSideB] = 20 - r % 45;
    }
  auto& led = core::LedMixerState;
  std::fill(std::begin(core::UserIlluminantTable.Spd[0]), std::end(core::UserIlluminantTable.Spd[0]), 1.0);
  core::SettingsBlock.IlluminantIndexSetting = 0;
  for (int c = 0; c < core::kLedChannels; ++c) led.HighBound[c] = 100;
  gui::gonio::ComputeSampleColours(led.ReferenceLight);
  benchmark::RegisterBenchmark("BM_GonioAreaPaint", BM_GonioAreaPaint)
      ->Arg(100)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3);
  // A long run of 1000 geometries, for comparison: each row adds two lines and two dots a side.
  benchmark::RegisterBenchmark("BM_GonioAreaPaint1000", BM_GonioAreaPaint)->Arg(1000)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_LedCalc", BM_LedCalc)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"evaluations"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintTimeGoal(reporter, "BM_GonioAreaPaint", "BRDF Measure area repaint, 512x512", 0.010);
  bench::PrintTimeGoal(reporter, "BM_LedCalc", "LED Cube Calc. search", 2.0);
  return 0;
}
