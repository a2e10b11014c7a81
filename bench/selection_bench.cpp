// The correction selection's candidate effects before dialog 187 shows: 4 categories x 100
// named colorants x 20 steps, 8,000 two-coat predictions with their colour conversions and
// flop index, recomputed at every opening (nothing is cached). Against one prediction of the
// same formula, the step it repeats. Goal: under 0.3 s.
//
// The correction risk's fifteen panels: drawn once when the dialog opens (up to 900,000
// map squares and 7,500 bar rectangles), then copied at each repaint. Goal: a repaint under
// 20 ms.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "engine/recipe/candidate_effects.h"
#include "gui/selection/correction_risk_dialog.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

namespace t = engine::testing;

void Prepare() {
  t::BuildKnownState();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 0;
  for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
    range[0] = 400, range[1] = 700, range[2] = 10;
  for (int c = 0; c < 4; ++c)
    for (int id = 0; id < 100; ++id) std::snprintf(core::ColorantName[c][id], 64, "C%d-%d", c, id);
  core::WorkRecord& w = core::WorkTable[0];
  w.SubstrateSpectra = t::Filled(0.8);
  w.TargetSpectra = t::Filled(0.3);
  core::FormulaTotal(w) = 100.0;
  core::GroupedFormula& f = core::CorrectionTrialFormula;
  for (int s = 0; s < core::kGroupedSlots; ++s) f.Ids[s] = -1, f.Amounts[s] = 0.0;
  f.Ids[0] = t::kBlue, f.Amounts[0] = 4.0;
  f.Ids[1] = t::kYellow, f.Amounts[1] = 1.0;
  f.Ids[core::kMetallicSlot0] = t::kAluminium, f.Amounts[core::kMetallicSlot0] = 8.0;
  core::TextureKind = 0;
}

void BM_OnePrediction(benchmark::State& state) {
  Prepare();
  core::AngleSpectra out{};
  for (auto _ : state) {
    engine::SimulateFormulaReflectance(engine::GroupsOf(core::CorrectionTrialFormula), out,
                                       core::WorkTable[0].SubstrateSpectra);
    benchmark::DoNotOptimize(out[2][10]);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CandidateEffects(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    engine::ComputeCandidateEffects();
    benchmark::DoNotOptimize(core::ColorantEffectTable[0][50][2][1][15]);
  }
  state.SetItemsProcessed(state.iterations());
}

// Every node of every map at a level of the ramp, so that every square is filled.
void FillRiskMaps() {
  for (int p = 0; p < 3; ++p)
    for (int g = 0; g < 10; ++g)
      for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j) core::RiskMaps[p][g][i][j] = static_cast<float>(20 + 40 * i + 20 * j);
  core::RiskScale = 2.0;
  core::RiskTrialShown = true;
}

constexpr int kPanelWidth = 1195, kPanelHeight = 824;  // dialog 186's picture in pixels

void BM_RiskPanelsDrawn(benchmark::State& state) {
  FillRiskMaps();
  platform::gfx::Image image = platform::gfx::Image::Create(kPanelWidth, kPanelHeight);
  for (auto _ : state) {
    platform::gfx::Canvas dc(image);
    gui::selection::DrawRiskPanels(dc, kPanelWidth, kPanelHeight);
    benchmark::DoNotOptimize(image.GetPixel(300, 300));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RiskRepaint(benchmark::State& state) {
  FillRiskMaps();
  platform::gfx::Image panels = platform::gfx::Image::Create(kPanelWidth, kPanelHeight);
  {
    platform::gfx::Canvas dc(panels);
    gui::selection::DrawRiskPanels(dc, kPanelWidth, kPanelHeight);
  }
  platform::gfx::Image window = platform::gfx::Image::Create(kPanelWidth, kPanelHeight);
  for (auto _ : state) {
    platform::gfx::Canvas dc(window);
    dc.BitBlt(0, 0, kPanelWidth, kPanelHeight, panels, 0, 0, platform::gfx::SRCCOPY);
    benchmark::DoNotOptimize(window.GetPixel(300, 300));
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the labels
  core::MeasureConditions.GeometryCount = 5;
  benchmark::RegisterBenchmark("BM_OnePrediction", BM_OnePrediction);
  // Wall time: the candidates run on several threads.
  benchmark::RegisterBenchmark("BM_CandidateEffects", BM_CandidateEffects)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_RiskPanelsDrawn", BM_RiskPanelsDrawn)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RiskRepaint", BM_RiskRepaint)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double effects = reporter.TimeOf("BM_CandidateEffects");
  const double one = reporter.TimeOf("BM_OnePrediction");
  if (effects > 0 && one > 0) {
    std::printf("candidate effects / 8,000 predictions: %.2f\n", effects / (8000 * one));
    bench::PrintTimeGoal(reporter, "BM_CandidateEffects", "Candidate effects, 8,000 predictions", 0.3);
  }
  const double repaint = reporter.TimeOf("BM_RiskRepaint");
  if (repaint > 0) {
    bench::PrintTimeGoal(reporter, "BM_RiskRepaint", "Correction risk repaint", 0.020);
    std::printf("correction risk panels drawn once: %.1f ms\n", reporter.TimeOf("BM_RiskPanelsDrawn") * 1e3);
  }
  return 0;
}
