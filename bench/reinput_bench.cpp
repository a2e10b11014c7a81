// The Re-Input of a work entered under a convert rule, opened and left by "Return" on the demo
// colorants (the rule's folder is the demo folder itself, so the rule's colorants are loaded
// and the own ones loaded again), and one weighing tick with a new reading on the scale: the
// gauge, the percents of the cup and the prediction of what is in it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/recipe/convert_rule.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/weighing/colour_check_painter.h"
#include "gui/weighing/gauge_painter.h"
#include "gui/weighing/weighing_run.h"
#include "gui/weighing/weighing_session.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"
#include "tools/demo_data/demo_data.h"

namespace {

void BM_ConvertReinputOpenReturn(benchmark::State& state) {
  for (auto _ : state) {
    core::ClearReinputExchange();
    core::WorkTable[0].CalculationMode = 1000;
    gui::reinput::Reinput2 dlg;
    dlg.Create();    // opening attaches rule 0 and loads its colorants
    dlg.OnCancel();  // "Return" loads the own colorants again
    dlg.DestroyWindow();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertReinputOpenReturn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_WeighingTick(benchmark::State& state) {
  core::ClearWeighingJob();
  const int kinds[4] = {0, 0, 3, core::kWeighAdditive};
  const double grams[4] = {12.0, 3.5, 60.0, 24.5};
  for (int i = 0; i < 4; ++i) {
    core::WeighingComponent& c = core::WeighingJob.components[i];
    c.kind = kinds[i], c.colorant = i, c.slot = i, c.target_weight = grams[i];
  }
  core::WeighingJob.batch_quantity = 100.0;
  gui::weighing::WeighingRun run(gui::weighing::kStandardWeighing);
  run.Open(core::WeighingJob, 0, 0.0);
  run.StartSession();
  run.GoToStep(-1, 8.0);  // the cup
  run.AfterTare();
  run.GoToStep(-1, 24.5);  // the additive
  run.AfterTare();
  double reading = 0.0;
  gui::weighing::CupColour predicted{};
  for (auto _ : state) {
    reading += 0.01;  // a new reading at every tick
    run.Tick(reading, false);
    gui::weighing::PredictCup(run, reading, predicted);  // spectra and texture
    benchmark::DoNotOptimize(predicted);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WeighingTick)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same tick as the eight-language dialog paints it: the cup's prediction, the gauge
// repainted over its last paint and the colour-difference chart, into an image of the
// panels' size.
void BM_EditionWeighingPaintedTick(benchmark::State& state) {
  core::ClearWeighingJob();
  const int kinds[3] = {0, 0, 3};
  const int ids[3] = {4, 22, 2};
  const double grams[3] = {12.0, 30.5, 150.0};
  for (int i = 0; i < 3; ++i) {
    core::WeighingComponent& c = core::WeighingJob.components[i];
    c.kind = kinds[i], c.colorant = ids[i], c.slot = i == 2 ? core::kFlopSlot0 : i, c.target_weight = grams[i];
  }
  core::WeighingJob.batch_quantity = 200.0;
  core::WorkTable[0].CoatType = 0;
  gui::weighing::WeighingRun run(gui::weighing::kEightLanguageWeighing);
  run.Open(core::WeighingJob, 1, 0.0);
  gui::weighing::CupColour expected{}, predicted{};
  gui::weighing::PredictWhole(run, expected);
  run.StartSession();
  run.GoToStep(-1, 8.0);  // the cup
  run.AfterTare();
  platform::gfx::Image gauge = platform::gfx::Image::Create(550, 477);
  platform::gfx::Image chart = platform::gfx::Image::Create(268, 210);
  platform::gfx::Canvas gauge_dc(gauge), chart_dc(chart);
  gui::weighing::GaugeMemory memory;
  double reading = 0.0;
  for (auto _ : state) {
    reading += 0.05;  // a new reading at every tick
    run.Tick(reading, false);
    gui::weighing::PredictCup(run, reading, predicted);
    gui::weighing::PaintWeightGauge(gauge_dc, run.GaugeState(), run.Step(), run.StepComponent() >= 0, true, false,
                                    gui::weighing::kEditionGauge, memory);
    const gui::weighing::ColourDifferences d = gui::weighing::DifferencesOf(
        expected.spectra, predicted.spectra, gui::weighing::EmptyPrediction::kNoDifferences);
    chart_dc.FillSolidRect(platform::gfx::Rect{0, 0, 268, 210}, 0);
    gui::weighing::DrawDifferenceChart(chart_dc, platform::gfx::Rect{0, 0, 268, 210}, d, gui::weighing::ChartScale(d),
                                       true, gui::weighing::kEditionChart);
    gauge_dc.Flush();
    chart_dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditionWeighingPaintedTick)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::ui::Application::Options ui;
  ui.headless = true;
  ui.install_prompter = false;
  int qt_argc = 1;
  platform::ui::Application application(qt_argc, argv, ui);
  platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>([](std::string_view line) {
    std::fprintf(stderr, "prompt: %.*s\n", static_cast<int>(line.size()), line.data());
  }));
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_reinput_bench_" + std::to_string(::getpid()));
  std::string error;
  if (!demo_data::GenerateDemoData(root, error)) {
    std::fprintf(stderr, "reinput_bench: the demo data folder: %s\n", error.c_str());
    return 1;
  }
  // Rule 0 names the demo folder as the colorants of its source paint system; the demo data
  // have no rule file yet.
  const std::filesystem::path rules = platform::fs::HostPath(core::DataPathTable.ConvertPath);
  std::filesystem::create_directories(rules.parent_path());
  std::ofstream{rules, std::ios::binary | std::ios::app};
  engine::ClearConvertRule(core::ConvertRuleRecordBuffer);
  engine::SetRuleFolder(core::ConvertRuleRecordBuffer, 0, core::PrimaryDataFolder);
  std::snprintf(core::ConvertRuleNames[0], 64, "DEMO RULE");
  if (core::AccessConvertRule(core::kConvertRuleWrite, 0) != 0) {
    std::fprintf(stderr, "reinput_bench: the convert rule could not be stored\n");
    return 1;
  }
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;

  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintTimeGoal(reporter, "BM_ConvertReinputOpenReturn", "convert-rule Re-Input open and Return", 1.5);
  bench::PrintTimeGoal(reporter, "BM_WeighingTick", "weighing tick with a new reading", 0.010);
  bench::PrintTimeGoal(reporter, "BM_EditionWeighingPaintedTick", "edition weighing tick, painted", 0.010);
  benchmark::Shutdown();
  std::filesystem::remove_all(root);
  return 0;
}
