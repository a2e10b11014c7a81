// The colour-difference viewer: the comparison data of a five-geometry work with two
// 512 x 384 sample images (prepared once per opening), and one repaint of the difference
// graph as a drag step makes it (768 x 742 picture, the view turned by one degree), and one
// paint of the pixel 3D distribution (four passes over both images' 196,608 pixels).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/pixel_distributions.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

// Times the colour-difference viewer's data preparation and two of its paints on synthetic spectra
// and images. A Pair supplies the target and trial spectra and sets the global measuring geometry;
// PrepareComparisonData then fills the shared core::ColorDiffData(), which the paints work from.
// Each paint benchmark therefore prepares that data and sets the global 3D view itself before its
// loop, and does not depend on which benchmark ran earlier. main inverts the rates into seconds
// for the goals.
core::AngleSpectra Spectra(double lift) {
  core::AngleSpectra s{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) s[g][b] = lift * (0.05 + 0.4 * std::exp(-0.3 * g) * (1 + std::sin(0.2 * b)) / 2);
  return s;
}

// The seed moves only the red channel, so two samples differ there alone. Masking with 255 wraps
// the values: at x = 36 red is 252 for seed 0, and 292 wraps to 36 for seed 40.
platform::gfx::Image SampleImage(int seed) {
  platform::gfx::Image image = platform::gfx::Image::Create(512, 384);
  for (int x = 0; x < 512; ++x)
    for (int y = 0; y < 384; ++y)
      image.SetPixel(x, y, platform::gfx::RGB((x * 7 + seed) & 255, (y * 5 + x) & 255, (x ^ y) & 255));
  return image;
}

void PrepareGeometry() {
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.BandCount = 31;
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    // Aspecular angles of 15, 35, 55, 75 and 95 degrees, which give detection angles of 30, 10,
    // -10, -30 and -50.
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - (15.0f + 20.0f * g);
  }
}

// A five-geometry pair, D65 and 10 degrees.
struct Pair {
  // The trial is the target raised by 3 % in every band, which gives the pair a small difference.
  core::AngleSpectra target = Spectra(1.0), trial = Spectra(1.03);
  gui::colordiff::ComparisonItem item;
  Pair() {
    PrepareGeometry();
    // The item points into this same object. A copied Pair would still point at the original's
    // spectra, and the Pair must outlive each use of its item.
    item.target = &target, item.trial = &trial;
    item.illuminant = 2, item.observer = 1, item.geometry_count = 5;
  }
};

void BM_ComparisonOpening(benchmark::State& state) {
  const Pair pair;
  const auto& item = pair.item;
  const platform::gfx::Image a = SampleImage(0), b = SampleImage(40);
  const platform::gfx::Image* images[2] = {&a, &b};
  // The images are made before the loop; each iteration prepares the same shared data anew, as one
  // opening does.
  for (auto _ : state) gui::colordiff::PrepareComparisonData(&item, images, core::ColorDiffData());
  state.SetItemsProcessed(state.iterations());
}

void BM_DifferenceGraphDragStep(benchmark::State& state) {
  const Pair pair;
  // No sample images for this case: the graph is timed on the spectra alone.
  const platform::gfx::Image* images[2] = {nullptr, nullptr};
  gui::colordiff::PrepareComparisonData(&pair.item, images, core::ColorDiffData());
  for (int& t : core::ColorDiffToggles) t = 1;
  // Positional values, so their order must follow the struct's members; turnAngle, which the loop
  // advances, starts at -45.
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
  platform::gfx::Image picture = platform::gfx::Image::Create(768, 742);
  platform::gfx::Canvas dc(picture);
  for (auto _ : state) {
    // Changes the view before each paint, so no iteration repeats the previous picture.
    core::View3DState.turnAngle += 1;
    gui::colordiff::PaintComparisonMode(dc, {0, 0, 768, 742}, 0);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PixelDistributionPaint(benchmark::State& state) {
  const Pair pair;
  const platform::gfx::Image a = SampleImage(0), b = SampleImage(40);
  const platform::gfx::Image* images[2] = {&a, &b};
  // Prepared again with both images, since the drag benchmark may have left the shared data
  // without them.
  gui::colordiff::PrepareComparisonData(&pair.item, images, core::ColorDiffData());
  core::View3DState = {0, 0, -1000, 1, 1, 1, 15, 0, -45, 5000};
  platform::gfx::Image picture = platform::gfx::Image::Create(768, 742);
  for (auto _ : state) gui::colordiff::PaintPixel3DDistribution(picture, 17, core::ColorDiffData(), 0, 0);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ComparisonOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferenceGraphDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelDistributionPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the texts
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // One item per iteration, so 1 / rate is the seconds for one opening or paint. A benchmark that
  // was filtered out is skipped by the tests for a positive rate.
  const double opening = reporter.Rate("BM_ComparisonOpening"), drag = reporter.Rate("BM_DifferenceGraphDragStep");
  if (opening > 0)
    bench::PrintGoal("Opening: comparison data with two images", 1 / opening, 1 / opening, "s", "<", 0.15);
  const double cloud = reporter.Rate("BM_PixelDistributionPaint");
  // 4 passes x 2 images x 196,608 pixels = 1,572,864 crosses.
  if (cloud > 0) bench::PrintGoal("Pixel 3D distribution, 1.57 M crosses", 1 / cloud, 1 / cloud, "s", "<", 0.25);
  if (drag > 0) bench::PrintGoal("Difference graph drag step, 768x742", 1 / drag, 1 / drag, "s", "<", 0.016);
  return 0;
}
