// The appearance views. The bidirectional display's reflectance relief: its first paint (7,381
// goniometric evaluations and about 14,600 projected lines) and a drag repaint from the kept
// heights, against one evaluation of the goniometric model; goals 80 ms and 16 ms (a 60 Hz
// frame). The appearance simulation's surface at X1 (2 x 512 polylines of 512 points), goal
// 30 ms, and its particle image (about 240,000 pixels written into an image), goal 10 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "appearance/bidirectional_model.h"
#include "bench/ratio_reporter.h"
#include "core/colour/gonio_tables.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "gui/appearance/illuminant_painters.h"
#include "gui/appearance/simulation_graphs.h"
#include "gui/appearance/simulation_painters.h"
#include "platform/bytes/bytes.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

namespace gfx = platform::gfx;
using namespace gui::appearance;

// Times the reflectance relief, the simulated surface and the particle image, drawing into
// off-screen images rather than windows. SetUpModel fills the global settings, side spectra and 3D
// view and returns the goniometric model; Height then evaluates that model for the relief grid.
// The relief cases keep the returned model alive for their whole run, although they pass it to
// nothing. main creates the application first, runs the benchmarks, then turns the reporter's
// rates into milliseconds and compares them with the goals.
constexpr gfx::Rect kFrame{0, 0, 1137, 847};  // the graph frame at the dialog's font

// A five-angle side (light at -45 degrees), unit calibration, the "TRI" view.
std::unique_ptr<appearance::BidirectionalModel> SetUpModel() {
  // Starts from a blank record, so nothing an earlier benchmark set carries over. The range must
  // agree with the band count below: 390 to 730 nm by 10 gives 35 bands.
  core::SettingsBlock = core::SettingsRecord{};
  core::SettingsBlock.WavelengthRange[0] = 390;
  core::SettingsBlock.WavelengthRange[1] = 730;
  core::SettingsBlock.WavelengthRange[2] = 10;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::MeasureConditions.InstrumentBandCount = 35;
  const float aspecular[5] = {15, 25, 45, 75, 110};
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45;
    // Aspecular angles count from the mirror direction, +45 degrees for light at -45: 15 becomes a
    // detection angle of 30, and 110 becomes -65.
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45 - aspecular[g];
    // Reflectance falls off away from the gloss, the same in each band: about 0.64 at 15 degrees
    // and 0.05 at 110.
    for (int b = 0; b < 35; ++b) core::SideSpectra[0][g][b] = 1.1 * std::exp(-aspecular[g] / 25.0) + 0.04;
  }
  static double ones[40][35];
  for (auto& row : ones)
    for (double& v : row) v = 1.0;
  // The view is global and the paints take it from there, so each paint benchmark sets it through
  // SetUpModel first.
  auto& v = core::View3DState;
  v.viewerDistance = 5000;
  v.offsetX = v.offsetY = 0;
  v.offsetZ = -500;
  v.tiltAngle = 15;
  v.rollAngle = 0;
  v.turnAngle = -45;
  v.scaleX = v.scaleY = v.scaleZ = 1;
  return appearance::BuildBidirectionalModel(0, ones);
}

// Height of the relief for one detection direction, with the light fixed at 45 degrees. It takes
// no model argument, so SetUpModel must have run before. One band stands for the spectrum: s[10]
// is 390 + 10 x 10 = 490 nm.
float Height(double to, double po) {
  double g[4] = {45, 0, to, po};
  double s[35] = {};
  core::EvaluateGonioSpectrum(g, s, 35);
  return appearance::LogReflectanceHeight(s[10]);
}

void BM_GonioEvaluation(benchmark::State& state) {
  const auto model = SetUpModel();
  double po = 0;
  for (auto _ : state) {
    // Steps the azimuth through 0 to 357 by 3, so successive evaluations never get the same
    // direction.
    po = po >= 357 ? 0 : po + 3;
    benchmark::DoNotOptimize(Height(30, po));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ReliefFirstPaint(benchmark::State& state) {
  const auto model = SetUpModel();
  gfx::Image image = gfx::Image::Create(kFrame.Width(), kFrame.Height());
  auto grid = std::make_unique<ReliefGrid>();
  for (auto _ : state) {
    // Filling the grid inside the loop is what makes this the first paint: each iteration pays for
    // the model evaluations as well as the drawing.
    FillReliefGrid(*grid, Height);
    gfx::Canvas dc(image);
    PaintReliefView(dc, kFrame, *grid, 45);
    // Flushing within the iteration charges any drawing the canvas still holds to the paint that
    // asked for it.
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ReliefRepaint(benchmark::State& state) {
  const auto model = SetUpModel();
  gfx::Image image = gfx::Image::Create(kFrame.Width(), kFrame.Height());
  auto grid = std::make_unique<ReliefGrid>();
  // Filled once, outside the timing, so the loop measures projection and drawing from heights
  // already held.
  FillReliefGrid(*grid, Height);
  int turn = 0;
  for (auto _ : state) {
    // Runs through 20 angles, -45 to -26, then starts again, which keeps long runs within the same
    // range of views.
    core::View3DState.turnAngle = -45 + (turn++ % 20);  // a drag step turns the view
    gfx::Canvas dc(image);
    PaintReliefView(dc, kFrame, *grid, 45);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SurfaceX1(benchmark::State& state) {
  SetUpModel();  // the view
  platform::bytes::ByteWriter grid(core::DaBBuffer);
  // Stores 32-bit floats with x as the slow index: point (1, 2) is at byte 4 x 514 = 2056 with
  // height 50 x 3 = 150. The xor makes a rugged surface between 0 and 12,750.
  for (int x = 0; x < 512; ++x)
    for (int y = 0; y < 512; ++y) grid.F32(4u * static_cast<std::size_t>(x * 512 + y), 50.0f * ((x ^ y) & 255));
  core::AppearanceSimulationState s;
  s.SimMagnification = 0;
  gfx::Image image = gfx::Image::Create(920, 600);
  for (auto _ : state) {
    gfx::Canvas dc(image);
    PaintSurface3D(dc, {0, 0, 920, 600}, s, 0);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ParticleImage(benchmark::State& state) {
  core::AppearanceSimulationState s;
  for (int q = 0; q < 3; ++q) {
    s.SimSa[0][q] = 6.0f;
    s.SimSi[0][q] = 10.0f;
  }
  s.SimGraininess[0] = 5.0f;
  for (auto _ : state) benchmark::DoNotOptimize(RenderParticleImage(s, 0, 650, 440));  // 4 x 310 x 205 pixels
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_GonioEvaluation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReliefFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReliefRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceX1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Each iteration counts as one item, so a rate is paints or evaluations per second and 1e3 /
  // rate is milliseconds: 50 per second is 20 ms.
  const double one = reporter.Rate("BM_GonioEvaluation"), first = reporter.Rate("BM_ReliefFirstPaint"),
               repaint = reporter.Rate("BM_ReliefRepaint");
  // Dividing the rates tells how many evaluations fit into one paint: 1,000,000 per second over 20
  // per second is 50,000. Both must have run.
  if (one > 0.0 && first > 0.0) {
    const double ms = 1e3 / first;
    std::printf("\nrelief first paint: %.2f ms, %.0f evaluations' time%s\n", ms, one / first,
                ms <= 80.0 ? "  goal <= 80 ms: met" : "  goal <= 80 ms: missed");
  }
  if (repaint > 0.0) {
    const double ms = 1e3 / repaint;
    std::printf("relief repaint: %.2f ms%s\n", ms, ms <= 16.0 ? "  goal <= 16 ms: met" : "  goal <= 16 ms: missed");
  }
  // These two have only a time goal, in milliseconds, and no comparison with the model. name + 3
  // drops the "BM_" prefix from the printed label.
  for (const auto& [name, goal] : {std::pair{"BM_SurfaceX1", 30.0}, std::pair{"BM_ParticleImage", 10.0}}) {
    const double rate = reporter.Rate(name);
    if (rate <= 0.0) continue;
    const double ms = 1e3 / rate;
    std::printf("%s: %.2f ms  goal <= %.0f ms: %s\n", name + 3, ms, goal, ms <= goal ? "met" : "missed");
  }
  return 0;
}
