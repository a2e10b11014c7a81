// The time of one reflectance-graph paint (561 x 532 pixels, six angles, target and trial)
// against one plain fill of the same image in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "bench/ratio_reporter.h"
#include "core/data/graph_view_state.h"
#include "core/data/settings_block.h"
#include "gui/graphs/reflectance_graphs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

constexpr int kWidth = 561, kHeight = 532;

struct Inputs {
  core::AngleSpectra spectra[2];
  float angles[6] = {-15, 15, 25, 45, 75, 110};
  Inputs() {
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 31; ++k)
          spectra[s][i][k] = 0.05 + 0.4 * std::exp(-0.3 * i) * (1 + std::sin(0.2 * k + s)) / 2;
  }
};

void PrepareView() {
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  auto& v = core::View3DState;
  v = {};
  v.offsetX = v.offsetY = v.offsetZ = -150;
  v.scaleX = v.scaleY = v.scaleZ = 1;
  v.tiltAngle = 15;
  v.turnAngle = -45;
  v.viewerDistance = 1500;
}

void BM_ImageFill(benchmark::State& state) {
  platform::gfx::Image image = platform::gfx::Image::Create(kWidth, kHeight);
  platform::gfx::Canvas dc(image);
  int shade = 0;
  for (auto _ : state) {
    dc.FillSolidRect(platform::gfx::Rect{0, 0, kWidth, kHeight}, platform::gfx::RGB(shade & 255, 0, 0));
    dc.Flush();
    ++shade;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ReflectanceGraphPaint(benchmark::State& state) {
  static const Inputs d;
  PrepareView();
  platform::gfx::Image image = platform::gfx::Image::Create(kWidth, kHeight);
  platform::gfx::Canvas dc(image);
  for (auto _ : state) {
    gui::PaintReflectanceGraph(dc, {kWidth, kHeight}, d.spectra, d.angles, 6, 1);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ImageFill);
BENCHMARK(BM_ReflectanceGraphPaint);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double fill = reporter.Rate("BM_ImageFill");
  const double paint = reporter.Rate("BM_ReflectanceGraphPaint");
  if (fill > 0 && paint > 0) {
    std::printf("\nOne reflectance-graph paint: %.3f ms, %.1f x one fill of the same image (a frame is 16.7 ms)\n",
                1e3 / paint, fill / paint);
  }
  return 0;
}
