// The weighing main window: "Search" over a stored database of 40,000 entries against the
// colour search of the three sets alone; the database search's ranking of 40,000 hits down to the 100
// outputs (each hit checked, a failed read counted for one message; only the first 100 are
// ordered, so the exchange sort stops after 100 passes), and one repaint of the
// colour-difference graph with its hue field rendered once for the panel's size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "app/editions/weighing/wpx_search.h"
#include "app/mainwindow/tools/set_search.h"
#include "bench/ratio_reporter.h"
#include "bench/window_search_set.h"
#include "core/data/settings_block.h"
#include "core/data/state/weighing_window_state.h"
#include "gui/panels/weighing_formula_panel.h"
#include "gui/panels/weighing_summary_panels.h"
#include "gui/panels/wpx_difference_graph.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

constexpr int kHits = 40000;

// 40,000 hits with scores in a scrambled order.
const database::DBHitTableRecord& Hits() {
  static const auto table = [] {
    auto t = std::make_unique<database::DBHitTableRecord>();
    t->count = kHits;
    for (int i = 0; i < kHits; ++i) {
      t->entry[i] = i;
      t->step[i] = static_cast<std::int16_t>(i % 10);
      t->set_code[i] = static_cast<std::int16_t>(i % 3);
      t->score[i] = static_cast<double>((static_cast<long long>(i) * 7919) % 100003) / 1000.0;
    }
    return t;
  }();
  return *table;
}

// Every 50th hit unreadable, every 70th with a colorant of negative cost.
app::WpxHitCheck Check(int i) {
  return i % 50 == 0   ? app::WpxHitCheck::kReadFailed
         : i % 70 == 0 ? app::WpxHitCheck::kNegativeCost
                       : app::WpxHitCheck::kKeep;
}

void BM_SearchRanking(benchmark::State& state) {
  auto hits = std::make_unique<database::DBHitTableRecord>();
  int messages = 0;
  for (auto _ : state) {
    *hits = Hits();
    const app::WpxRanking r = app::WpxRankSearchHits(*hits, Check);
    if (r.failed_reads > 0) ++messages;  // one message for all of them
    benchmark::DoNotOptimize(r.kept);
  }
  state.counters["messages_per_search"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// The least a ranking can do: the same copy and checks, the 100 best by a library partial sort.
void BM_PartialSortReference(benchmark::State& state) {
  auto hits = std::make_unique<database::DBHitTableRecord>();
  std::vector<int> order(kHits);
  for (auto _ : state) {
    *hits = Hits();
    for (int i = 0; i < kHits; ++i)
      if (Check(i) != app::WpxHitCheck::kKeep) hits->score[i] = app::kWpxDroppedScore;
    std::iota(order.begin(), order.end(), 0);
    std::partial_sort(order.begin(), order.begin() + app::kWpxSearchOutputs, order.end(),
                      [&](int a, int b) { return hits->score[a] < hits->score[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations());
}

gui::panels::WpxColourInput Pair() {
  gui::panels::WpxColourInput in;
  in.geometry_count = 6;
  for (int g = 0; g < 6; ++g) {
    in.target[g] = {50.0 - 4 * g, 3.0, -2.0};
    in.sample[g] = {51.0 - 4 * g, 4.5, -1.0 + 0.3 * g};
  }
  return in;
}

// The graph panel's size in the window.
constexpr int kWidth = 362, kHeight = 238;

void BM_DifferenceRepaint(benchmark::State& state) {
  gui::panels::TabletDifferenceField field;
  platform::gfx::Image panel = platform::gfx::Image::Create(kWidth, kHeight);
  platform::gfx::Canvas dc(panel);
  const auto in = Pair();
  for (auto _ : state) {
    gui::panels::PaintWpxColourDifferenceGraph(dc, {kWidth, kHeight}, in, field);
    dc.Flush();
  }
  state.counters["field_renders"] = field.renders();
  state.SetItemsProcessed(state.iterations());
}

// The repaint with the field rendered again each time (40,000 Lab conversions).
void BM_DifferenceRepaintUncached(benchmark::State& state) {
  platform::gfx::Image panel = platform::gfx::Image::Create(kWidth, kHeight);
  platform::gfx::Canvas dc(panel);
  const auto in = Pair();
  for (auto _ : state) {
    gui::panels::TabletDifferenceField field;
    gui::panels::PaintWpxColourDifferenceGraph(dc, {kWidth, kHeight}, in, field);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

// "Search" over a stored database of 40,000 entries: the three sets searched, every hit's
// step checked for colorants of negative cost, the best 100 written as outputs once.
void BM_DatabaseSearch(benchmark::State& state) {
  const bench::WindowSearchSet& set = bench::BuildWindowSearchSet();
  int messages = 0;
  for (auto _ : state) {
    core::WorkTable[0].TargetSpectra = set.target;
    core::CurrentHistoryStep = -1;
    app::WpxSearchTarget(0, {[&messages](std::string_view) { ++messages; }, {}, {}, {}, {}});
  }
  state.counters["hits"] = database::DBHitTable.count;
  state.counters["messages_per_search"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// The colour search of the same three sets alone.
void BM_SetSearchReference(benchmark::State& state) {
  const bench::WindowSearchSet& set = bench::BuildWindowSearchSet();
  for (auto _ : state) {
    core::WorkTable[0].TargetSpectra = set.target;
    benchmark::DoNotOptimize(app::SearchAllSets({1, app::WpxSearchFilter(0, 0, 0, false), 1, -1}));
  }
  state.SetItemsProcessed(state.iterations());
}

// The rest of the panel refresh: the formula panel of four colorants, the colour summary with
// its two flake images of 600 bands, and the history chart with its eight of 200.
void BM_PanelRefresh(benchmark::State& state) {
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.BandCount = 31;
  core::SettingsBlock.WavelengthRange[0] = 400, core::SettingsBlock.WavelengthRange[1] = 700;
  core::SettingsBlock.WavelengthRange[2] = 10;
  for (int g = 0; g < 6; ++g) {  // an in-plane instrument, so that the flake images have colours
    core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
    core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 30.0f - 15.0f * static_cast<float>(g);
  }
  core::AngleSpectra target{}, trial{};
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b) {
      target[g][b] = 0.1 + 0.02 * b - 0.01 * g;
      trial[g][b] = 0.11 + 0.02 * b - 0.01 * g;
    }
  gui::panels::WeighingFormulaView formula;
  formula.geometry_count = 6;
  formula.basis = {1000, 1000};
  for (int& id : formula.formula.Ids) id = -1;
  for (auto& id : formula.slots.Ids) id = -1;
  formula.additive_ids.fill(-1);
  for (int i : {0, 1, 6, 12}) formula.formula.Ids[i] = i % 10, formula.formula.Amounts[i] = 25.0;
  gui::panels::WeighingColourSummaryView summary;
  summary.geometry_count = 6;
  summary.target = &target;
  summary.trial = &trial;
  gui::panels::WeighingHistoryView history;
  history.geometry_count = 6;
  history.target = &target;
  history.shown_step = 1;
  for (auto& c : history.columns) c.trial = &trial, c.kind = 2, c.measured = 1;
  platform::gfx::Image formula_panel = platform::gfx::Image::Create(425, 631);
  platform::gfx::Image summary_panel = platform::gfx::Image::Create(362, 295);
  platform::gfx::Image history_panel = platform::gfx::Image::Create(362, 178);
  platform::gfx::Canvas f(formula_panel), s(summary_panel), h(history_panel);
  for (auto _ : state) {
    gui::panels::PaintWeighingFormulaPanel(f, {0, 0, 425, 631}, gui::panels::kWeighingTwoCoatLayout, formula);
    gui::panels::PaintWeighingColourSummary(s, {362, 295}, summary);
    gui::panels::PaintWeighingHistoryChart(h, {362, 178}, history);
    f.Flush(), s.Flush(), h.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SearchRanking)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetSearchReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartialSortReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferenceRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferenceRepaintUncached)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the texts
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::RemoveWindowSearchSet();
  const double search = reporter.Rate("BM_SearchRanking"), reference = reporter.Rate("BM_PartialSortReference");
  if (search > 0) {
    bench::PrintGoal("Weighing search ranking, 40,000 hits to 100 outputs", 1 / search,
                     1 / reporter.BestRate("BM_SearchRanking"), "s", "<", 0.3);
    if (reference > 0) std::printf("Weighing search ranking / partial-sort reference: %.2f\n", reference / search);
  }
  const double db = reporter.Rate("BM_DatabaseSearch"), sets = reporter.Rate("BM_SetSearchReference");
  if (db > 0) {
    bench::PrintGoal("Weighing database search, 40,000 entries to 100 outputs", 1 / db,
                     1 / reporter.BestRate("BM_DatabaseSearch"), "s", "<", 0.3);
    if (sets > 0) std::printf("Weighing database search / colour search of the sets alone: %.2f\n", sets / db);
  }
  if (const double panels = reporter.Rate("BM_PanelRefresh"); panels > 0)
    std::printf("Weighing formula, summary and history panels, one refresh: %.2f ms\n", 1000 / panels);
  const double repaint = reporter.Rate("BM_DifferenceRepaint"),
               uncached = reporter.Rate("BM_DifferenceRepaintUncached");
  if (repaint > 0) {
    bench::PrintGoal("Weighing difference graph repaint, 362x238", 1 / repaint,
                     1 / reporter.BestRate("BM_DifferenceRepaint"), "s", "<", 0.01);
    if (uncached > 0)
      std::printf("Weighing difference graph repaint, rendered field / cached field: %.2f\n", repaint / uncached);
  }
  benchmark::Shutdown();
  return 0;
}
