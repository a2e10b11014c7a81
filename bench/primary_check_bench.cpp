// The primary-data check and the base-data detail viewer on the synthetic colorant set:
// the simulated reflectance graph's first paint (122 predictions of 61 amounts over white
// and black, and the fits of a metallic colorant) and its repaint from the cached grid
// (goal under 10 ms), the let-down surfaces of "Graph 12" (1,922 predictions, first paint
// under 120 ms, repaint of a turned view under 10 ms), and the detail viewer's repaint of
// five columns with their 85 sample pictures loaded once (goal under 15 ms).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/ratio_reporter.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/base_detail_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "gui/primarydata/base_detail_core.h"
#include "gui/primarydata/base_detail_dialog.h"
#include "gui/primarydata/check_image_surfaces.h"
#include "gui/primarydata/check_panels.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

namespace pd = gui::primarydata;

// Puts the global state that the paints and their cache keys depend on into a fixed starting
// position. BuildKnownState runs first so that the settings after it are the ones that hold. Each
// benchmark of the check calls this again, directly or through SurfacesOnAluminium, so a graph
// number left by an earlier one does not carry over.
void CheckOnAluminium() {
  engine::testing::BuildKnownState();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::CheckKind = core::kMetallic;
  core::CheckNumber = engine::testing::kAluminium;
  core::CheckGraphNumber = 2;
  core::CheckSolidMode = 0;
  core::CheckScaleStep = 0;
}

// The size of the check's canvas on screen.
constexpr platform::gfx::Size kCanvas{1090, 750};

void BM_CheckReflectanceFirstPaint(benchmark::State& state) {
  CheckOnAluminium();
  platform::gfx::Image picture = platform::gfx::Image::Create(kCanvas.cx, kCanvas.cy);
  platform::gfx::Canvas dc(picture);
  int predictions = 0;
  for (auto _ : state) {
    // Declared inside the loop so that each iteration starts empty; outside it, the paints after
    // the first would measure the cached case instead.
    pd::CheckReflectanceCache cache;  // a new colorant or input: nothing cached
    pd::PaintCheckSimulatedReflectance(dc, kCanvas, cache);
    // The flush is part of the timing, so drawing that the canvas may have put off is counted too.
    dc.Flush();
    // The count is copied out here because the cache dies with the iteration. The key is built
    // from the same global state as the paint, which nothing changes in between.
    predictions = cache.For(pd::CurrentCheckReflectanceKey(false)).predictions;
  }
  // A plain figure beside the timing, taken from the last iteration: 61 amounts over 2 backgrounds
  // make 122.
  state.counters["predictions"] = predictions;
  state.SetItemsProcessed(state.iterations());
}

void BM_CheckReflectanceRepaint(benchmark::State& state) {
  CheckOnAluminium();
  platform::gfx::Image picture = platform::gfx::Image::Create(kCanvas.cx, kCanvas.cy);
  platform::gfx::Canvas dc(picture);
  pd::CheckReflectanceCache cache;
  // This untimed paint fills the cache, so the loop measures repaints only.
  pd::PaintCheckSimulatedReflectance(dc, kCanvas, cache);
  for (auto _ : state) {
    pd::PaintCheckSimulatedReflectance(dc, kCanvas, cache);
    dc.Flush();
  }
  // The total includes the untimed paint. It should not grow with the number of iterations; if it
  // does, the repaints are computing the grid again.
  state.counters["computations"] = cache.Computations();
  state.SetItemsProcessed(state.iterations());
}

// Ranges that keep every cell of the 31 x 31 grid: 1,922 predictions.
void SurfacesOnAluminium() {
  // This has to come first: it rebuilds the known state and selects graph 2, which the lines below
  // then replace.
  CheckOnAluminium();
  core::CheckGraphNumber = 13;
  core::MeasureConditions.MeasureType = 3;
  core::EffectTables[0].LevelConc[engine::testing::kAluminium][2] = 30;
  core::EffectTables[0].EbConc[engine::testing::kAluminium][3] = 5;
  // The whole view is set afresh because BM_CheckSurfacesTurnedRepaint changes the turn angle. The
  // library may call a benchmark several times while it settles the iteration count, and each call
  // then starts from the same view.
  core::View3DState = {-150, -150, -150, 0.6, 0.6, 0.6, 15, 0, -45, 2000};
}

void BM_CheckSurfacesFirstPaint(benchmark::State& state) {
  SurfacesOnAluminium();
  platform::gfx::Image picture = platform::gfx::Image::Create(kCanvas.cx, kCanvas.cy);
  platform::gfx::Canvas dc(picture);
  int predictions = 0;
  for (auto _ : state) {
    pd::CheckSurfaceCache cache;
    pd::PaintCheckImageSurfaces(dc, kCanvas, cache);
    dc.Flush();
    predictions = cache.For(pd::CurrentCheckSurfaceKey()).predictions;
  }
  // Two surfaces of 31 x 31 cells make 1,922; a lower figure means that the ranges set above no
  // longer keep every cell.
  state.counters["predictions"] = predictions;
  state.SetItemsProcessed(state.iterations());
}

void BM_CheckSurfacesTurnedRepaint(benchmark::State& state) {
  SurfacesOnAluminium();
  platform::gfx::Image picture = platform::gfx::Image::Create(kCanvas.cx, kCanvas.cy);
  platform::gfx::Canvas dc(picture);
  pd::CheckSurfaceCache cache;
  pd::PaintCheckImageSurfaces(dc, kCanvas, cache);
  for (auto _ : state) {
    // Each repaint gets a view it has not just drawn, while the computed grid should stay valid.
    // The angle is not wrapped here: after 400 iterations it stands 400 above its start.
    core::View3DState.turnAngle += 1;
    pd::PaintCheckImageSurfaces(dc, kCanvas, cache);
    dc.Flush();
  }
  state.counters["computations"] = cache.Computations();
  state.SetItemsProcessed(state.iterations());
}

// 85 sample pictures of colorants 1 to 5 (MeasureType 3: 4 rows of 4 tiles and the capture
// picture per colorant) in a folder of the bench's own.
std::filesystem::path WritePictures() {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_primary_check_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  // The drive root must be set before save asks for a host path, so that the C: paths below land
  // inside the temporary folder.
  platform::fs::SetDriveRoot(root);
  core::DataFolder = "C:\\Corvane\\RiVodi";
  core::PrimaryDataFolder = core::DataFolder;
  // The paths are built from the two folders, so these are assigned first.
  core::BuildDataPaths();
  core::MeasureConditions.MeasureType = 3;
  platform::gfx::Image image = platform::gfx::Image::Create(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      image.SetPixel(x, y, platform::gfx::RGB((x * 3) & 0xFF, (y * 5) & 0xFF, (x ^ y) & 0xFF));
  int written = 0;
  const auto save = [&](const std::string& path) {
    // An empty path is skipped without being counted, so it shows up in the total checked below.
    if (path.empty()) return;
    const std::filesystem::path host = platform::fs::HostPath(path);
    std::filesystem::create_directories(host.parent_path());
    written += image.Save(host) ? 1 : 0;
  };
  // Each pair supplies the two arguments before the view number. Four pairs with four views, plus
  // the single picture saved after them, make 17 per colorant and 85 for five.
  const int sets[4][2] = {{0, 0}, {0, 1}, {1, 0}, {11, 0}};
  for (int n = 0; n < 5; ++n) {
    for (const auto& s : sets)
      for (int view : {1, 2, 3, 4}) save(core::BuildSampleImagePath(core::kImageSourcePrimary, 1, n, s[0], s[1], view));
    save(core::BuildSampleImagePath(core::kImageSourcePrimary, 1, n, 0, 2, 0));
  }
  // A shortfall is only reported; the benchmark still runs, but its time then stands for fewer
  // pictures than the goal line names.
  if (written != 85) std::fprintf(stderr, "only %d of 85 pictures written\n", written);
  return root;
}

void BM_DetailRepaint(benchmark::State& state) {
  engine::testing::BuildKnownState();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  // The pictures and data paths must be in place before the viewer is opened and painted.
  const std::filesystem::path root = WritePictures();
  pd::OpenBaseDetail();
  platform::gfx::Image picture = platform::gfx::Image::Create(1120, 820);
  platform::gfx::Canvas dc(picture);
  pd::DetailPictures pictures;
  // The first paint loads the pictures outside the timing. The "loads" counter includes it, so 85
  // means that no repaint loaded a picture again.
  pd::PaintBaseDetail(dc, {1120, 820}, pictures);
  for (auto _ : state) {
    pd::PaintBaseDetail(dc, {1120, 820}, pictures);
    dc.Flush();
  }
  state.counters["loads"] = pictures.Loads();
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);
  // Registration must come before the run, and the names must match the strings in the goal lines
  // below, since the reporter finds its figures by name. Without UseRealTime the rates rest on CPU
  // time.
  benchmark::RegisterBenchmark("BM_CheckReflectanceFirstPaint", BM_CheckReflectanceFirstPaint)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CheckReflectanceRepaint", BM_CheckReflectanceRepaint)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CheckSurfacesFirstPaint", BM_CheckSurfacesFirstPaint)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CheckSurfacesTurnedRepaint", BM_CheckSurfacesTurnedRepaint)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_DetailRepaint", BM_DetailRepaint)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // These goals are in seconds, so 0.010 is 10 ms. A benchmark left out by a filter prints no
  // line. The first paint of the reflectance graph has no goal and appears only in the table.
  bench::PrintTimeGoal(reporter, "BM_CheckReflectanceRepaint", "Check reflectance graph, cached repaint", 0.010);
  bench::PrintTimeGoal(reporter, "BM_CheckSurfacesFirstPaint", "Check image-band surfaces, first paint", 0.120);
  bench::PrintTimeGoal(reporter, "BM_CheckSurfacesTurnedRepaint", "Check image-band surfaces, turned repaint", 0.010);
  bench::PrintTimeGoal(reporter, "BM_DetailRepaint", "Base-data detail viewer repaint, 85 pictures", 0.015);
  return 0;
}
