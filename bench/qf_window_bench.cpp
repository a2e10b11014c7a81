// The five-language main window's redraw: the formula panel of a full two-coat formula with
// its colour bars and the formulation summary with both appearance images and the percentage
// band, painted as one redraw after each command. The reference is the same two panels only
// filled, so the ratio shows what the drawing itself costs on this machine.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "gui/panels/qf_formula_panel.h"
#include "gui/panels/qf_summary_panel.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

namespace gfx = platform::gfx;
// Both benchmarks use these sizes, so the ratio compares equal areas.
constexpr gfx::Size kFormula{376, 441}, kSummary{216, 441};

core::AngleSpectra Metallic(double lift) {
  core::AngleSpectra s{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b)
      s[g][b] = std::min(1.5, (1.2 * std::exp(-(15.0 + 20 * g) / 30.0) + 0.03) * (0.3 + 0.02 * b) * lift);
  return s;
}

gui::panels::QfFormulaView FullFormula() {
  gui::panels::QfFormulaView v;
  // Slots that the loop does not fill keep -1 as their id.
  v.ids.fill(-1);
  for (int s = 0; s < 15; ++s) {
    v.ids[s] = s + 1;
    // The amounts run from 5.0 to 9.2 against a previous 5.0, so all slots but the first show a
    // change.
    v.amounts[s] = 5.0 + s * 0.3;
    v.previous[s] = 5.0;
    v.names[s] = "COL" + std::to_string(s);
    // The modulo keeps red within a byte: slot 11 gives 220 and slot 12 starts again at 0, where
    // 20 * 14 would be 280. Blue falls from 200 to 60.
    v.bar_colours[s].fill(gfx::RGB(20 * (s % 12), 120, 200 - 10 * s));
  }
  v.batch = v.target_volume = 1000.0;
  v.rest_name = "QZ 739";
  v.car_maker = "ORBANTH MOTORS";
  v.note = "a note long enough to run onto the second line of the identification texts";
  return v;
}

void SetUpInstrument() {
  core::MeasureConditions.GeometryCount = 5;
  for (int g = 0; g < 5; ++g) {
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    // The detection angles come out as 30, 10, -10, -30 and -50.
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 30.0f - 20 * g;
  }
  // 400 to 700 in steps of 10 makes 31 bands, the number that Metallic fills.
  core::SettingsBlock.WavelengthRange[0] = 400;
  core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
}

void BM_QfRedraw(benchmark::State& state) {
  SetUpInstrument();
  gfx::Image formula = gfx::Image::Create(kFormula.cx, kFormula.cy),
             summary = gfx::Image::Create(kSummary.cx, kSummary.cy);
  gfx::Canvas f(formula), s(summary);
  const gui::panels::QfFormulaView view = FullFormula();
  // The sample is 4 % brighter than the target, so the two appearance images differ. The view
  // holds only pointers to these locals, which must outlive the loop.
  const core::AngleSpectra target = Metallic(1.0), sample = Metallic(1.04);
  gui::panels::QfSummaryView sv;
  sv.geometry_count = 5;
  sv.target = &target;
  sv.sample = &sample;
  sv.indicator_mode = gui::panels::kQfPercentage;
  sv.de[0] = 0.8, sv.de[2] = 0.5, sv.de[4] = 0.9;
  // One item is both panels painted and flushed, as in BM_FillReference; the ratio needs the two
  // loops to stay alike.
  for (auto _ : state) {
    gui::panels::PaintQfFormulaPanel(f, kFormula, view);
    gui::panels::PaintQfSummaryPanel(s, kSummary, sv);
    f.Flush();
    s.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FillReference(benchmark::State& state) {
  gfx::Image formula = gfx::Image::Create(kFormula.cx, kFormula.cy),
             summary = gfx::Image::Create(kSummary.cx, kSummary.cy);
  gfx::Canvas f(formula), s(summary);
  for (auto _ : state) {
    f.FillSolidRect(gfx::Rect{0, 0, kFormula.cx, kFormula.cy}, gfx::RGB(39, 37, 40));
    s.FillSolidRect(gfx::Rect{0, 0, kSummary.cx, kSummary.cy}, gfx::RGB(39, 37, 40));
    f.Flush();
    s.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_QfRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillReference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the texts
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double redraw = reporter.Rate("BM_QfRedraw"), fill = reporter.Rate("BM_FillReference");
  // A rate of 0 means that the benchmark did not run, so the check also guards the divisions.
  if (redraw > 0) {
    bench::PrintGoal("Five-language redraw, formula panel and summary", 1 / redraw,
                     1 / reporter.BestRate("BM_QfRedraw"), "s", "<", 0.05);
    // Rates are the inverse of times, so fill goes on top: 2000 fills and 100 redraws per second
    // print 20.0, a redraw costing twenty fills.
    if (fill > 0) std::printf("Redraw / filled panels: %.1f\n", fill / redraw);
  }
  return 0;
}
