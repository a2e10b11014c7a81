// Time per appearance prediction and per image analysis.
//
// - the image-band plus texture prediction of a two-coat formula with one metallic and one
//   pearl colorant (and two absorption colorants and a flop-control colorant), on the
//   synthetic calibration set of the appearance tests, against one two-coat reflectance
//   prediction of a formula of the same make (three absorption colorants, a metallic and a
//   pearl) on the optics tests' colorant set, the step every optimiser trial pairs it with;
// - the texture analysis of a 512 x 384 noise image (L*a*b* planes with histogram, block
//   scales, neighbour contrast), against its first stage alone, the conversion to planes;
//   and the row spectrum of the image filters.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/data/colorant_tables.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/image_filters.h"
#include "engine/texture/image_texture_analysis.h"
#include "engine/texture/tests/calibration_set.h"
#include "engine/texture/texture_prediction.h"
#include "platform/crt/crt.h"

namespace {

namespace at = engine::texture_testing;

struct Formula {
  std::int32_t abs_ids[6] = {at::kTintId, at::kBlackId, -1, -1, -1, -1};
  double abs_amounts[6] = {3.0, 0.5, 0, 0, 0, 0};
  std::int32_t met_ids[3] = {at::kMetalId, -1, -1};
  double met_amounts[3] = {12.0, 0, 0};
  std::int32_t pearl_ids[3] = {at::kPearlId, -1, -1};
  double pearl_amounts[3] = {6.0, 0, 0};
  std::int32_t flop_ids[3] = {at::kFlopId, -1, -1};
  double flop_amounts[3] = {3.0, 0, 0};

  engine::GroupedFormula Groups() const {
    return {{abs_ids, abs_amounts, 6},
            {met_ids, met_amounts, 3},
            {pearl_ids, pearl_amounts, 3},
            {flop_ids, flop_amounts, 3}};
  }
};

// The two calibration sets share the colorant tables: each benchmark installs its own
// before it starts timing.
void Prepare() { at::InstallCalibrationSet(); }

// Amounts vary slightly from call to call, as they do in an amount search.
double Vary(int& i) {
  i = (i + 1) & 63;
  return 1.0 + 0.002 * i;
}

void BM_ImageBandsAndTexture(benchmark::State& state) {
  Prepare();
  Formula f;
  core::Spectrum31 substrate;
  substrate.fill(0.5);
  engine::ImageBandValues bands;
  core::TextureValues texture;
  int i = 0;
  for (auto _ : state) {
    f.met_amounts[0] = 12.0 * Vary(i);
    engine::PredictImageBands(f.Groups(), bands, substrate.data());
    engine::PredictTexture(f.Groups(), texture, substrate.data());
    benchmark::DoNotOptimize(bands);
    benchmark::DoNotOptimize(texture);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TwoCoatReflectance(benchmark::State& state) {
  engine::testing::BuildKnownState();
  engine::testing::Formula f;
  const int ids[3] = {engine::testing::kBlue, engine::testing::kRed, engine::testing::kBlack};
  const double amounts[3] = {3.0, 1.5, 0.4};
  for (int k = 0; k < 3; ++k) f.abs_ids[k] = ids[k], f.abs_amounts[k] = amounts[k];
  f.met_ids[0] = engine::testing::kAluminium, f.met_amounts[0] = 6.0;
  f.prl_ids[0] = engine::testing::kPearlId, f.prl_amounts[0] = 3.0;
  const core::AngleSpectra substrate = engine::testing::Filled(0.5);
  core::AngleSpectra result;
  int i = 0;
  for (auto _ : state) {
    f.met_amounts[0] = 6.0 * Vary(i);
    engine::SimulateTwoCoatReflectance(f.Groups(), result, substrate, 0);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}

engine::ImagePlanes g_planes;
core::ImageStatFields g_stats;

void NoiseImage() {
  static bool done = false;
  if (done) return;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  platform::crt::CrtSrand(20240601);
  for (int x = 0; x < engine::kWindowWidth; ++x)
    for (int y = 0; y < engine::kWindowHeight; ++y) {
      std::int16_t* p = engine::CapturedImagePixels.at(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::int16_t>(platform::crt::CrtRand() % 256);
      p[3] = 0;
    }
  done = true;
}

void BM_ImageAnalysis(benchmark::State& state) {
  NoiseImage();
  for (auto _ : state) {
    engine::ImageToLabPlanes(0, engine::CapturedImagePixels, g_planes, g_stats.Histogram[0],
                             g_stats.HistogramRanges[0]);
    engine::AnalyseImageScales(g_planes, g_stats.BandStats[0]);
    engine::AnalyseImageSparkle(g_planes, g_stats.Rows[0]);
    benchmark::DoNotOptimize(g_stats);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ImageToLabPlanes(benchmark::State& state) {
  NoiseImage();
  for (auto _ : state) {
    engine::ImageToLabPlanes(0, engine::CapturedImagePixels, g_planes, g_stats.Histogram[0],
                             g_stats.HistogramRanges[0]);
    benchmark::DoNotOptimize(g_stats);
  }
  state.SetItemsProcessed(state.iterations());
}

// The row spectrum of the image filters, with the analysis's own radix-2 transform.
void BM_RowSpectrum(benchmark::State& state) {
  static std::vector<float> image(engine::kFilterImageFloats);
  platform::crt::CrtSrand(7);
  for (float& v : image) v = static_cast<float>(platform::crt::CrtRand() % 100);
  float out[4][8];
  for (auto _ : state) {
    engine::AnalyseRowSpectrum(image.data(), out);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ImageBandsAndTexture);
BENCHMARK(BM_TwoCoatReflectance);
BENCHMARK(BM_ImageAnalysis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageToLabPlanes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowSpectrum)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto time_of = [&](const char* n) { return reporter.TimeOf(n); };
  const double predict = time_of("BM_ImageBandsAndTexture"), reflect = time_of("BM_TwoCoatReflectance");
  const double analyse = time_of("BM_ImageAnalysis"), planes = time_of("BM_ImageToLabPlanes");
  if (predict > 0.0 && reflect > 0.0)
    std::printf("\nimage bands + texture, two-coat metallic and pearl: %.2f us, %.2f x one two-coat reflectance\n",
                predict * 1e6, predict / reflect);
  if (analyse > 0.0 && planes > 0.0)
    std::printf("image analysis of a 512 x 384 noise image: %.1f ms, %.2f x its L*a*b* planes alone\n", analyse * 1e3,
                analyse / planes);
  const double spectrum = time_of("BM_RowSpectrum");
  if (spectrum > 0.0 && planes > 0.0)
    std::printf("row spectrum of a 512 x 384 image (1,152 transforms of 512): %.1f ms, %.2f x the L*a*b* planes\n",
                spectrum * 1e3, spectrum / planes);
  benchmark::Shutdown();
  return 0;
}
