// The time of one reflectance-graph paint (561 x 532 pixels, six angles, target and trial)
// against one plain fill of the same image in the same run, and one paint of each Vexa view
// over a full record (600 x 600 pane) with its goal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/ratio_reporter.h"
#include "core/data/records/appearance_export.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/vexa_view_state.h"
#include "gui/graphs/reflectance_graphs.h"
#include "gui/measurement/vexa_views.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

// Both the fill and the graph paint use this one size, so their ratio compares equal pixel counts.
constexpr int kWidth = 561, kHeight = 532;

// The 31 points match the 400 to 700 in steps of 10 that PrepareView sets: (700 - 400) / 10 + 1 =
// 31. The second curve's sine is shifted by one radian, so the two don't coincide. The sine term
// stays within 0 to 1, so values lie between 0.05 and 0.45 at the first angle, and exp(-1.5)
// lowers that ceiling to about 0.14 at the sixth.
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
  // The whole shared view state is cleared before its fields are set, so a benchmark doesn't
  // depend on what an earlier one left there.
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
    // The red value changes with each fill and wraps after 255.
    dc.FillSolidRect(platform::gfx::Rect{0, 0, kWidth, kHeight}, platform::gfx::RGB(shade & 255, 0, 0));
    dc.Flush();
    ++shade;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ReflectanceGraphPaint(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the spectra are built once.
  static const Inputs d;
  PrepareView();
  platform::gfx::Image image = platform::gfx::Image::Create(kWidth, kHeight);
  platform::gfx::Canvas dc(image);
  for (auto _ : state) {
    gui::graphs::PaintReflectanceGraph(dc, {kWidth, kHeight}, d.spectra, d.angles, 6, 1);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ImageFill);
BENCHMARK(BM_ReflectanceGraphPaint);

// Slot 0 of the Vexa record filled throughout: a wavy L* surface with noise, peaks on one
// point in twenty, a peak-height distribution and hue slices.
void FillVexaRecord() {
  // The fixed seed makes every run paint the same record. The order of the draws matters too:
  // adding one shifts all later values.
  std::uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The unsigned product above wraps modulo 2^64 by definition. Dropping 11 bits leaves 53,
    // which a double holds exactly, and dividing by 2^53 gives a value from 0 up to but not
    // including 1.
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  // The offset is in bytes but the index counts elements of v's own type, so callers must pass
  // exactly the stored type: a double in place of a float would double both the stride and the
  // bytes written.
  auto put = [](std::size_t offset, std::size_t index, auto v) {
    std::memcpy(core::VexaPrimaryRecord + offset + index * sizeof v, &v, sizeof v);
  };
  for (int line = 0; line < 600; ++line)
    for (int v = 0; v < 600; ++v) {
      put(core::vexa::kLImage, static_cast<std::size_t>(line * 600 + v),
          static_cast<float>(45 + 25 * std::sin(line / 37.0) * std::cos(v / 23.0) + 10 * next()));
      core::AppearanceExportRecord.PeakMap[0][line][v] = next() < 0.05 ? 1 : 0;
    }
  for (auto& row : core::AppearanceExportRecord.PeakDistribution[0])
    for (float& d : row) d = static_cast<float>(3 * next());
  for (int k = 0; k < 24; ++k) {
    put(core::vexa::kHueSliceTotal, static_cast<std::size_t>(k), std::int32_t{100});
    for (int g = 0; g < 10; ++g)
      put(core::vexa::kHueSliceCount, static_cast<std::size_t>(g * 24 + k), std::int32_t{900});
  }
  core::VexaDataSet = 0;
  core::VexaZoomLevel = 0;
  core::VexaPanX = core::VexaPanY = 0;
}

using VexaPainter = void (*)(platform::gfx::Canvas&, platform::gfx::Size);
// Each name is both the registered benchmark name and the key main looks its times up by. It must
// begin with the 13 characters "BM_VexaPaint_", which main skips when printing.
const struct {
  const char* name;
  VexaPainter paint;
} kVexaViews[] = {
    {"BM_VexaPaint_LImage",
     [](platform::gfx::Canvas& dc, platform::gfx::Size s) { gui::measurement::DrawLImageView(dc, s); }},
    {"BM_VexaPaint_LProjection", gui::measurement::DrawLProjectionView},
    {"BM_VexaPaint_LMesh",
     [](platform::gfx::Canvas& dc, platform::gfx::Size s) { gui::measurement::DrawL3dView(dc, s); }},
    {"BM_VexaPaint_ActDistribution", gui::measurement::DrawActDistributionView},
    {"BM_VexaPaint_Frequency", gui::measurement::DrawFrequencyView},
    {"BM_VexaPaint_PeakProfile", gui::measurement::DrawPeakProfileView},
    {"BM_VexaPaint_CalDistribution", gui::measurement::DrawCalDistributionView},
};

// How a paint is measured: drawn from the record (the picture kept by the last paint
// dropped first), copied from the kept picture, or every pixel drawn with its own call.
enum class VexaPaintMode { kDrawn, kKept, kCallByCall };

void BM_VexaPaint(benchmark::State& state, VexaPainter paint, VexaPaintMode mode) {
  // Filled on the first call only; later modes, views and repetitions share the record.
  static const bool filled = (FillVexaRecord(), true);
  (void)filled;
  PrepareView();
  platform::gfx::Image image = platform::gfx::Image::Create(600, 600);
  platform::gfx::Canvas dc(image);
  // This switch is global and outlasts the call, so it is turned off again after the loop;
  // otherwise the next benchmark would inherit it.
  gui::measurement::SetVexaReferencePaint(mode == VexaPaintMode::kCallByCall);
  // One untimed paint comes first, so that in the kept mode a picture already exists when timing
  // starts.
  paint(dc, {600, 600});
  for (auto _ : state) {
    // Dropping the picture happens inside the timed loop, so its cost counts towards the drawn
    // time.
    if (mode == VexaPaintMode::kDrawn) gui::measurement::ForgetVexaViewPictures();
    paint(dc, {600, 600});
    dc.Flush();
  }
  gui::measurement::SetVexaReferencePaint(false);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  // Each view drawn, repainted from its kept picture, and drawn call by call for comparison.
  for (const auto& v : kVexaViews) {
    benchmark::RegisterBenchmark(v.name, BM_VexaPaint, v.paint, VexaPaintMode::kDrawn)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
    benchmark::RegisterBenchmark((std::string(v.name) + "_Kept").c_str(), BM_VexaPaint, v.paint, VexaPaintMode::kKept)
        ->Unit(benchmark::kMillisecond);
    // Fixed at one iteration, so this slow comparison is not repeated to reach a minimum time; its
    // figure is a single sample.
    benchmark::RegisterBenchmark((std::string(v.name) + "_CallByCall").c_str(), BM_VexaPaint, v.paint,
                                 VexaPaintMode::kCallByCall)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Each iteration counts as one item, so these are paints per second: 2000 fills and 50 graph
  // paints a second would print 20 ms and 40 fills.
  const double fill = reporter.Rate("BM_ImageFill");
  const double paint = reporter.Rate("BM_ReflectanceGraphPaint");
  if (fill > 0 && paint > 0) {
    std::printf("\nOne reflectance-graph paint: %.3f ms, %.1f x one fill of the same image (a frame is 16.7 ms)\n",
                1e3 / paint, fill / paint);
  }
  double slowest = 0, slowest_best = 0;
  for (const auto& v : kVexaViews) {
    const double t = reporter.TimeOf(v.name);
    // A view without a positive time, such as one left out by a benchmark filter, is neither
    // printed nor considered for the slowest.
    if (t <= 0) continue;
    std::printf(
        "Vexa view paint %-16s drawn %8.2f ms, repainted from the kept picture %6.2f ms, call by call %8.2f ms\n",
        v.name + 13, 1e3 * t, 1e3 * reporter.TimeOf(std::string(v.name) + "_Kept"),
        1e3 * reporter.TimeOf(std::string(v.name) + "_CallByCall"));
    if (t > slowest) {
      slowest = t;
      // The best time is taken from the same view as the slowest time, not from the fastest view;
      // without a usable best rate, the ordinary time stands in.
      const double best = reporter.BestRate(v.name);
      slowest_best = best > 0 ? 1.0 / best : t;
    }
  }
  if (slowest > 0)
    bench::PrintGoal("Vexa view paint drawn, slowest view, 600x600", slowest, slowest_best, "s", "<", 0.25);
  return 0;
}
