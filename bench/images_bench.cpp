// The image viewers' heavy openings: the topography viewer's Lab analysis of three 720 x 520
// Lab images with every window entropy (goal: under 1 s), the confocal viewer's pixel maps of
// five 1024 x 768 bitmaps with the height map (goal: under 100 ms), the optics image's colour
// statistics that follow them in the same reading (no goal of its own), and the Munsell viewer's
// colorant loci, 51 solid-colour predictions per colorant (goal for the whole opening, with
// the grid's 13,200 conversions, under 300 ms; the grid needs the renotation pages, which a
// bench machine may not have, so the loci alone are timed).

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/ratio_reporter.h"
#include "core/data/records/measurement_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/munsell_space_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "gui/images/confocal_colours.h"
#include "gui/images/confocal_maps.h"
#include "gui/images/lab_analysis.h"
#include "gui/images/munsell_space.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

namespace topography = gui::images::topography;
namespace microscope = gui::images::microscope;

// Lab images with a spread of colours much like a metallic panel's: lightness down the rows,
// hue and chroma across them, a fine texture on top.
void FillLabImages() {
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < core::kMeasureImageRows; ++y)
      for (int x = 0; x < core::kMeasureImageColumns; ++x) {
        float* px = core::MeasurementImageTable[i][y][x];
        const float grain = static_cast<float>(((x * 7919 + y * 104729 + i * 31) % 97) - 48) / 12.0f;
        px[0] = 25.0f + 50.0f * y / 720 + grain + 8.0f * i;
        px[1] = 30.0f * std::sin(x / 60.0f) + grain;
        px[2] = 25.0f * std::cos(y / 90.0f + x / 200.0f) - grain;
      }
}

void BM_TopographyLabAnalysis(benchmark::State& state) {
  FillLabImages();
  auto& t = topography::LabTables();
  for (auto _ : state) {
    topography::AnalyseLabImages(core::MeasurementImageTable, 3, t);
    benchmark::DoNotOptimize(t.WindowColourEntropy[2][630]);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ConfocalImages(benchmark::State& state) {
  static platform::gfx::Image images[5];
  for (int k = 0; k < 5; ++k) {
    images[k] = platform::gfx::Image::Create(1024, 768);
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        // The height image runs along the colour scale; the others carry some texture.
        const int h = (x + y) % 1280;
        const int r = k == 3 ? (h > 766 ? 255 : 0) : (x * 3 + y) & 0xFF;
        const int g = k == 3 ? (h > 255 && h < 1023 ? 255 : 0) : (x ^ y) & 0xFF;
        const int b = k == 3 ? (h < 511 ? std::min(h, 255) : 0) : (y * 5) & 0xFF;
        images[k].SetPixel(x, y, platform::gfx::RGB(r, g, b));
      }
  }
  const platform::gfx::Image* loaded[5] = {&images[0], &images[1], &images[2], &images[3], &images[4]};
  for (auto _ : state) {
    microscope::AnalyseConfocalImages(loaded);
    benchmark::DoNotOptimize(microscope::ConfocalMapTables().height[512][384]);
  }
  state.SetItemsProcessed(state.iterations());
}

// The second half of a confocal reading: the optics image's colour statistics, its Lab,
// chroma and gradient images.
void BM_ConfocalColours(benchmark::State& state) {
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  auto& maps = microscope::ConfocalMapTables();
  for (int x = 0; x < 1024; ++x)
    for (int y = 0; y < 768; ++y) {
      maps.optics[x][y][0] = static_cast<std::int16_t>((x * 3 + y) & 0xFF);
      maps.optics[x][y][1] = static_cast<std::int16_t>((x ^ y) & 0xFF);
      maps.optics[x][y][2] = static_cast<std::int16_t>((y * 5) & 0xFF);
    }
  for (auto _ : state) {
    microscope::AnalyseConfocalColours(true, maps);
    benchmark::DoNotOptimize(maps.gradient[512][384][0]);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_MunsellViewerLoci(benchmark::State& state) {
  engine::testing::BuildKnownState();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  core::StdBlackIndex = engine::testing::kBlack;
  core::StdTiO2Index = engine::testing::kWhite;
  int filled = 0;
  for (int n = 0; n < core::kColorantSlots; ++n)
    if (core::ClLevelConc[n][0] != 0) core::ClLevelSpectraW[n][0][0][0] = 0.3;
  for (auto _ : state) {
    filled = gui::images::BuildColorantLoci();
    benchmark::DoNotOptimize(core::ColorantLoci[0][25][0]);
  }
  state.counters["colorants"] = filled;
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);
  core::MeasureConditions.MeasureType = 8;
  benchmark::RegisterBenchmark("BM_TopographyLabAnalysis", BM_TopographyLabAnalysis)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ConfocalImages", BM_ConfocalImages)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ConfocalColours", BM_ConfocalColours)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MunsellViewerLoci", BM_MunsellViewerLoci)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintTimeGoal(reporter, "BM_TopographyLabAnalysis", "Topography viewer Lab analysis, 3 images", 1.0);
  bench::PrintTimeGoal(reporter, "BM_ConfocalImages", "Confocal pixel and height maps, 5 x 1024x768", 0.1);
  bench::PrintTimeGoal(reporter, "BM_MunsellViewerLoci", "Munsell viewer colorant loci", 0.3);
  return 0;
}
