// Frames per second of the ray-traced appearance picture at its own size (768 x 768), and
// the blit that a paint does with the traced picture into a 384 x 384 span.

#include <benchmark/benchmark.h>

#include <cmath>

#include "core/data/settings_block.h"
#include "gui/graphs/appearance_renderer.h"
#include "platform/gfx/canvas.h"

namespace {

// Both benchmarks start from this scene: the settings are filled first, then the renderer is
// initialised, then samples 0 and 1 get the same spectra and parameters.
void PrepareScene() {
  core::SettingsBlock.IlluminantIndexSetting = -1;
  // 400 to 700 nm in steps of 10 gives 31 bands, the count the spectra loop below fills; change
  // them together.
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  core::SettingsBlock.RgbWorkingSpaceSetting = 14;
  const float angles[5] = {15, 25, 45, 75, 110};
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    // Light comes in at -45, so its mirror direction is +45 and each angle counts back from there:
    // 15 gives 30, 110 gives -65.
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - angles[g];
  }
  core::MeasureConditions.GeometryCount = 5;
  gui::graphs::InitAppearanceRenderer();
  for (int sample = 0; sample < 2; ++sample) {
    core::AngleSpectra spectra{};
    for (int g = 0; g < 5; ++g) {
      for (int b = 0; b < 31; ++b) {
        // The first factor falls with the angle, from about 0.76 at 15 to 0.06 at 110; the second
        // peaks at 0.9 in band 6 (460 nm).
        spectra[g][b] =
            (1.2 * std::exp(-angles[g] / 30.0) + 0.03) * (0.3 + 0.6 * std::exp(-std::pow((b - 6) / 6.0, 2)));
      }
    }
    core::ColourTriple triples[10] = {};
    gui::graphs::BuildAngleColourTables(spectra, triples, sample);
    gui::graphs::AppearanceRenderParameters p{};
    p[0] = 0.2, p[1] = 0.4, p[2] = 2.0, p[3] = 0.35, p[4] = 0.3, p[9] = 0.1171875;
    gui::graphs::SetAppearanceRenderParameters(p, sample);
  }
}

void BM_TraceAppearancePicture(benchmark::State& state) {
  PrepareScene();
  std::uint32_t seed = 1;
  for (auto _ : state) {
    gui::graphs::SetAppearanceNoiseSeed(++seed);  // new inputs: a full trace
    benchmark::DoNotOptimize(gui::graphs::RenderAppearanceImage());
  }
  state.SetItemsProcessed(state.iterations());
  // kIsRate divides the count by the elapsed time, so 50 pictures in 2 seconds read as 25.
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TraceAppearancePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintTracedPicture(benchmark::State& state) {
  PrepareScene();
  // Traced once before the loop, so the timing holds only showing the picture and the flush.
  gui::graphs::RenderAppearanceImage();
  platform::gfx::Image target = platform::gfx::Image::Create(384, 384);
  platform::gfx::Canvas canvas(target);
  const int h[2] = {0, 384}, v[2] = {0, 384};
  for (auto _ : state) {
    gui::graphs::ShowAppearanceImage(canvas, h, v);
    canvas.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintTracedPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
