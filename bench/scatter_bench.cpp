// The coordinate scatter view over 20,000 plotted points: one repaint as every drag move
// draws it (the L*-a*-b* graph and the L*-h-C* graph), with all points but one crowded into one depth bucket (goal:
// under a 16 ms frame), the depth order alone, and the colour values computed at opening for 20,000 hits (goal: under 1
// s; the records' reads come on top).

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "core/data/work_tables.h"
#include "gui/database/coordinate_scatter_types.h"
#include "gui/database/scatter_points.h"
#include "gui/database/scatter_view_core.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

// Times the redraw of a crowded scatter view in an off-screen image, the depth ordering on its own
// and the colour computation on its own, then prints the times against fixed goals. The view
// angles, zoom, offsets and band counts are process-wide state that main sets before any benchmark
// runs. The two repaint benchmarks refill the shared point table outside the timed loop, then turn
// the shared view a little before each drawing. The ordering and colour benchmarks take their
// input from local arrays, so they do not need the point table.
constexpr int kPoints = 20000;

// Points on a small sphere far from the eye, one far outlier: every other point lands in the
// nearest depth bucket.
void FillCrowdedPoints() {
  // The loop below writes only the Lab and RGB values of set b, so every other field of a point
  // keeps what this call leaves in it.
  gui::database::ClearScatterPoints();
  for (int e = 0; e < kPoints; ++e) {
    auto& p = core::ScatterPoints[static_cast<std::size_t>(e)];
    // t runs from 0 to 19.999, and the factors 1, 3 and 7 keep the three coordinates from moving
    // together. Point 1000 has t = 1 and lands near (50.42, -0.49, 0.33). All points but point 0
    // stay within 0.5 of (50, 0, 0) on each axis.
    const double t = e * 0.001;
    p.b.lab[0][0] = static_cast<float>(e == 0 ? 99.0 : 50.0 + 0.5 * std::sin(t));
    p.b.lab[0][1] = static_cast<float>(e == 0 ? -90.0 : 0.5 * std::cos(3 * t));
    p.b.lab[0][2] = static_cast<float>(e == 0 ? -90.0 : 0.5 * std::sin(7 * t));
    // The colour is filled for all ten angles, but Lab only for angle 0, the one main selects with
    // ScatterAngleIndex.
    for (int g = 0; g < 10; ++g) p.b.rgb[g][0] = p.b.rgb[g][1] = p.b.rgb[g][2] = 128;
  }
  core::ScatterEntryCount = core::ScatterDataCount = kPoints;
}

void BM_ScatterDragRepaint(benchmark::State& state) {
  FillCrowdedPoints();
  platform::gfx::Image image = platform::gfx::Image::Create(735, 450);
  for (auto _ : state) {
    // The angle is never reset, so a repetition goes on from where the last one stopped, and no
    // repaint shows the same view as the one just before it.
    core::View3DState.turnAngle += 0.1;  // a drag step
    platform::gfx::Canvas dc(image);
    gui::database::DrawLabScatter(dc, {735, 450});
    benchmark::DoNotOptimize(image.GetPixel(300, 200));
  }
  state.SetItemsProcessed(state.iterations());
}

// The same drag over the L*-h-C* graph, whose box the crowded points sit in as well.
void BM_CoordinateDragRepaint(benchmark::State& state) {
  FillCrowdedPoints();
  for (int e = 0; e < kPoints; ++e) {
    auto& p = core::ScatterPoints[static_cast<std::size_t>(e)];
    // FillCrowdedPoints does not write hue and chroma. Here they stay within 0.5 of 120 and 30,
    // while point 0 at 350 and 90 is again the outlier.
    p.b.hue[0] = static_cast<float>(e == 0 ? 350.0 : 120.0 + 0.5 * std::sin(e * 0.003));
    p.b.chroma[0] = static_cast<float>(e == 0 ? 90.0 : 30.0 + 0.5 * std::cos(e * 0.005));
  }
  platform::gfx::Image image = platform::gfx::Image::Create(735, 450);
  core::ScatterGraphType = 0;
  core::ScatterZoomX = 0;
  for (auto _ : state) {
    core::View3DState.turnAngle += 0.1;
    platform::gfx::Canvas dc(image);
    gui::database::DrawCoordinateScatter(dc, {735, 450});
    benchmark::DoNotOptimize(image.GetPixel(300, 200));
  }
  // Puts back the zoom main set, so that whatever runs later in the process does not inherit the 0
  // used here.
  core::ScatterZoomX = 3;
  state.SetItemsProcessed(state.iterations());
}

void BM_DepthOrder(benchmark::State& state) {
  std::vector<float> base(kPoints);
  // Past the outlier there are only 97 distinct depths, from 1.0 to 1.0096, so each is shared by
  // about 206 entries: i = 98 gives 98 % 97 = 1 and a depth of 1.0001. The ordering therefore
  // meets many ties.
  for (int i = 0; i < kPoints; ++i) base[static_cast<std::size_t>(i)] = i == 0 ? 100.0f : 1.0f + 1e-4f * (i % 97);
  std::vector<float> d(kPoints);
  std::vector<std::int16_t> o(kPoints);
  for (auto _ : state) {
    // Depths and indices are written afresh on every pass, so that each ordering starts from the
    // same input and not from the last result. This refill is part of the measured time.
    d = base;
    // Indices are 16-bit: the highest, 19,999, fits below 32,767, but a kPoints above 32,768 would
    // not.
    for (int i = 0; i < kPoints; ++i) o[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    gui::database::OrderByDepth(d, o);
    benchmark::DoNotOptimize(o[100]);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_OpeningColourSets(benchmark::State& state) {
  core::AngleSpectra spectra{};
  // Fills the five angles and 31 bands that main declares. The slope flattens with the angle: band
  // 30 is 0.1 + 0.6 = 0.7 at angle 0 and 0.1 + 0.6 / 5 = 0.22 at angle 4.
  for (std::size_t g = 0; g < 5; ++g)
    for (std::size_t b = 0; b < 31; ++b) spectra[g][b] = 0.1 + 0.02 * static_cast<double>(b) / (1.0 + g);
  const float texture[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  core::ScatterPoint p;
  for (auto _ : state) {
    // One iteration covers all 20,000 hits with two colour sets each, so the reported time is that
    // of a whole opening and not of one hit.
    for (int e = 0; e < kPoints; ++e) {
      gui::database::ComputeScatterColourSet(spectra, texture, p.a);
      gui::database::ComputeScatterColourSet(spectra, texture, p.b, &p);
    }
    benchmark::DoNotOptimize(p.b.lab[0][0]);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.BandCount = 31;
  core::WorkTable[0].Illuminant = -1;
  core::WorkTable[0].Observer = 1;
  auto& v = core::View3DState;
  v.scaleX = v.scaleY = v.scaleZ = 1.0;
  // The turn angle is only a starting value, which the drag benchmarks advance by 0.1 a frame.
  v.tiltAngle = 6, v.turnAngle = -50, v.viewerDistance = 6000;
  core::ScatterZoomX = core::ScatterZoomY = core::ScatterZoomZ = 3;
  core::ScatterOffsetY = core::ScatterOffsetZ = 1000;
  core::ScatterPointSize = 5;
  core::ScatterAngleIndex = 0;
  benchmark::RegisterBenchmark("BM_DepthOrder", BM_DepthOrder)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ScatterDragRepaint", BM_ScatterDragRepaint)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3);
  benchmark::RegisterBenchmark("BM_CoordinateDragRepaint", BM_CoordinateDragRepaint)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3);
  benchmark::RegisterBenchmark("BM_OpeningColourSets", BM_OpeningColourSets)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double order = reporter.TimeOf("BM_DepthOrder");
  // The time is in seconds whatever display unit the benchmark was registered with, hence 0.016
  // for 16 ms. The single figure serves as both the value and the best.
  if (order > 0) bench::PrintGoal("Scatter depth order, 20,000 points in one bucket", order, order, "s", "<", 0.016);
  bench::PrintTimeGoal(reporter, "BM_ScatterDragRepaint", "Scatter drag repaint, 20,000 points in one bucket", 0.016);
  bench::PrintTimeGoal(reporter, "BM_CoordinateDragRepaint",
                       "Coordinate graph drag repaint, 20,000 points in one bucket", 0.016);
  const double open = reporter.TimeOf("BM_OpeningColourSets");
  if (open > 0) bench::PrintGoal("Scatter opening colour values, 20,000 hits", open, open, "s", "<", 1.0);
  return 0;
}
